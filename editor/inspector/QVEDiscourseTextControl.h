#pragma once

// A dialogue line's subtitle: the heading, the caption and a text area that reports
// every change at once.

#include <editor/inspector/QVEResizingContainer.h>

class QVELabelTextField;
class QVETextView;

class QVEDiscourseTextControl : public QVEResizingContainer {
    Q_OBJECT
public:
    explicit QVEDiscourseTextControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    QVELabelTextField* subtitleLabel() const { return subtitleLabel_; }
    QVELabelTextField* lineTextLabel() const { return lineTextLabel_; }
    QVETextView* lineTextView() const { return lineTextView_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVELabelTextField* subtitleLabel_;
    QVELabelTextField* lineTextLabel_;
    QVETextView* lineTextView_;
};
