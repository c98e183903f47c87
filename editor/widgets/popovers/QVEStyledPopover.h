#pragma once

// A transient popover that frames any content view: the content sits 22 points in from
// every edge on the tutorial-message background, a small close button in the top-right
// corner, and a 4-point band of the logo gradient along the bottom edge.

#include <platform/appkit/popover.h>
#include <platform/appkit/view.h>

#include <QPointer>

class QVEButton;

// The frame the popover shows; it owns the close button and holds the content.
class QVEStyledPopoverView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEStyledPopoverView(QWidget* parent = nullptr);

    QVEButton* closeButton() const { return closeButton_; }
    QWidget* contentView() const { return content_; }
    // Takes the current content out (it goes back to the caller), then puts this one in
    // (nothing for none): the view becomes 44 points wider and higher than it, with the
    // content in the middle.
    void setContentView(QWidget* content);

protected:
    void viewDidMoveToWindow() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpCloseButton();
    void fitContent();
    void placeCloseButton();

    QVEButton* closeButton_;
    QPointer<QWidget> content_;
};

class QVEStyledPopover : public appkit::Popover {
    Q_OBJECT
public:
    explicit QVEStyledPopover(QWidget* parent = nullptr);

    QVEStyledPopoverView* styledView() const { return styledView_; }
    // The content inside the frame (the popover's own content view is the frame).
    QWidget* contentView() const { return styledView_->contentView(); }
    void setContentView(QWidget* content);

private:
    void closeClicked(QObject* sender);

    QVEStyledPopoverView* styledView_;
};
