#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVETextView.h>
#include <editor/widgets/steps/QVEScroller.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

QVETextView::QVETextView(QWidget* parent) : View(parent) {
    setFrameShape(QFrame::NoFrame);
    setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QVEStyle::primaryTextBoxColor());
    pal.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    // Disabled, it dims as the kit's text fields do.
    pal.setColor(QPalette::Disabled, QPalette::Base, disabledFaceColor(QVEStyle::primaryTextBoxColor()));
    pal.setColor(QPalette::Disabled, QPalette::Text, disabledMarkColor(QVEStyle::secondaryTextColor()));
    useThemeTextSelection(pal);
    setPalette(pal);
    // The desktop's own bars are light; the kit's scroller matches the dark panels.
    setVerticalScrollBar(new QVEScroller(Qt::Vertical));
    setHorizontalScrollBar(new QVEScroller(Qt::Horizontal));
    // Made inside a window it is there from the start.
    viewDidMoveToWindow();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingValue_) textDidChange();
    });
}

QVETextView::QVETextView(const QRectF& frame, QWidget* parent) : QVETextView(parent) { appkit::setFrame(this, frame); }

void QVETextView::viewDidMoveToWindow() {
    if (window() != this) isOwnDelegate_ = true;
}

QVariant QVETextView::standardizedValue() const { return toPlainText(); }

void QVETextView::setStandardizedValue(const QVariant& value) {
    // Setting a value is no edit: nothing is reported.
    settingValue_ = true;
    setPlainText(value.typeId() == QMetaType::QString ? value.toString() : QString());
    settingValue_ = false;
}

void QVETextView::report() {
    if (isOwnDelegate_) reportUpdate();
}

void QVETextView::textDidChange() { report(); }

void QVETextView::controlTextDidEndEditing() { report(); }

void QVETextView::focusOutEvent(QFocusEvent* event) {
    View::focusOutEvent(event);
    if (document()->isModified()) {
        document()->setModified(false);
        controlTextDidEndEditing();
    }
}
