/*
 * Dresses a new field in the theme and returns it owned by the parent widget passed in, so a
 * caller that gives no parent must delete it.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace inspector_views {

QVELabelTextField* caption(const QString& text, const QFont& font, QWidget* parent) {
    auto* field = new QVELabelTextField(parent);
    field->setFont(font);
    field->setTextColor(QVEStyle::secondaryTextColor());
    field->setText(text);
    // It comes last because the fitted size depends on the font and the text set above.
    field->sizeToFit();
    return field;
}

QVENumberTextField* numberField(const QSizeF& size, QWidget* parent) {
    auto* field = new QVENumberTextField(parent);
    field->setThemeFont(QVEStyle::mediumFont());
    field->setTextColor(QVEStyle::secondaryTextColor());
    field->setBackgroundColor(QVEStyle::primaryTextBoxColor());
    field->setPreferredContentSize(size);
    appkit::setFrameSize(field, size);
    return field;
}

} // namespace inspector_views
