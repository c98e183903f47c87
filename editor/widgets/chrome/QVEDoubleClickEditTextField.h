#pragma once

// A label that becomes an editable field on a double click (or makeEditable, the
// rename command). When the edit ends (Return, or the focus leaving) it is a label
// again and sends textDidFinishEditingAction to its target with itself, changed or
// not. resignFirstResponder alone only ends the editable state and sends nothing.
// As a label it takes no clicks, selection or keys.

#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>

#include <QLineEdit>

class QVEDoubleClickEditTextField : public appkit::View<QLineEdit> {
    Q_OBJECT
public:
    explicit QVEDoubleClickEditTextField(QWidget* parent = nullptr);

    appkit::TargetAction& textDidFinishEditingAction() { return textDidFinishEditingAction_; }

    bool isEditable() const { return editable_; }
    bool isSelectable() const { return false; }
    void makeEditable();
    // Always agrees; the edit ends without a report.
    bool resignFirstResponder();
    // The end of an edit: a label again, then the action.
    void textDidEndEditing();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setEditable(bool on);

    appkit::TargetAction textDidFinishEditingAction_;
    bool editable_ = false;
    bool resigning_ = false;
};
