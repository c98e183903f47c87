/*
 * One flag, editable_, decides whether the mouse and key handlers pass events on to QLineEdit. A
 * double click or makeEditable turns it on. Return, Enter, Tab or a loss of focus turns it off
 * through textDidEndEditing, which then sends the action.
 */
#include <platform/graphics/fonts.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QKeyEvent>
#include <QMouseEvent>

QVEDoubleClickEditTextField::QVEDoubleClickEditTextField(QWidget* parent) : View(parent) {
    setFrame(false);
    setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, QVEStyle::brightestColorText());
    useThemeTextSelection(pal);
    setPalette(pal);
    setEditable(false);
}

void QVEDoubleClickEditTextField::setEditable(bool on) {
    editable_ = on;
    setReadOnly(!on);
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    if (!on) deselect();
}

void QVEDoubleClickEditTextField::makeEditable() {
    setEditable(true);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool QVEDoubleClickEditTextField::resignFirstResponder() {
    resigning_ = true;
    // clearFocus below runs focusOutEvent before it returns; with editable_ already off and
    // resigning_ set, that handler reports nothing.
    setEditable(false);
    clearFocus();
    resigning_ = false;
    return true;
}

void QVEDoubleClickEditTextField::textDidEndEditing() {
    // Must precede clearFocus: focusOutEvent would otherwise find editable_ still on and end the
    // same edit a second time.
    setEditable(false);
    clearFocus();
    textDidFinishEditingAction_.send(this);
}

void QVEDoubleClickEditTextField::mousePressEvent(QMouseEvent* event) {
    if (editable_) QLineEdit::mousePressEvent(event);
}

// Qt reports the second press of a double click here: exactly a click count of 2.
void QVEDoubleClickEditTextField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (editable_)
        QLineEdit::mouseDoubleClickEvent(event);
    else
        makeEditable();
}

void QVEDoubleClickEditTextField::mouseMoveEvent(QMouseEvent* event) {
    if (editable_) QLineEdit::mouseMoveEvent(event);
}

void QVEDoubleClickEditTextField::mouseReleaseEvent(QMouseEvent* event) {
    if (editable_) QLineEdit::mouseReleaseEvent(event);
}

void QVEDoubleClickEditTextField::keyPressEvent(QKeyEvent* event) {
    if (!editable_) {
        // An ignored key travels on to the parent widget.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab) {
        textDidEndEditing();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QVEDoubleClickEditTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The focus reason is not examined, so switching to another window ends the edit as well.
    if (editable_ && !resigning_) textDidEndEditing();
}
