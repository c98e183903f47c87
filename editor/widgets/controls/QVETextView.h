#pragma once

// A multi-line text view for one string key that reports on every change of its text
// (with the text so far) and at the end of editing, once it has been put into a
// window. The multiple-values flag is only stored.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QPlainTextEdit>

class QVETextView : public appkit::View<QPlainTextEdit>, public QVEObservableControl {
    Q_OBJECT
public:
    explicit QVETextView(QWidget* parent = nullptr);
    explicit QVETextView(const QRectF& frame, QWidget* parent = nullptr);

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    void viewDidMoveToWindow() override;
    // The view's own text delegate, from its first move into a window on.
    bool isOwnDelegate() const { return isOwnDelegate_; }

    void textDidChange();
    void controlTextDidEndEditing();

protected:
    void multipleValuesChanged() override {}
    void focusOutEvent(QFocusEvent* event) override;

private:
    void report();

    bool isOwnDelegate_ = false;
    bool settingValue_ = false;
};
