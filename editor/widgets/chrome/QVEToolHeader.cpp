/*
 * Overwrites the inherited field's look in one call, so a setter used afterwards wins over the
 * value given here.
 */
#include <editor/widgets/chrome/QVEToolHeader.h>
#include <editor/widgets/theme/QVEStyle.h>

void QVEToolHeader::awakeFromNib() {
    setBackgroundColor(QColor(0, 0, 0));
    setThemeFont(QVEStyle::smallFont());
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setTextColor(QColor(255, 255, 255));
    setBorderWidth(0);
    setBorderColor(std::nullopt);
}
