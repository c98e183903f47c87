#pragma once

// A container that shows a small close button in its top-right corner while the
// pointer is over it, and sends its delete action with itself when that button is
// clicked. The button is hidden until the pointer first moves over the view, and a
// hidden button takes no clicks: nothing can be deleted by a click on a spot that
// shows nothing. It can fill its bounds inset by 10 with a background colour.

#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>
#include <editor/widgets/wells/QVEWindowMovingImageView.h>

#include <QColor>
#include <QWidget>

#include <optional>

class QVEButton;

// An image view by which its window can be dragged.
using QVEWindowDraggableImageView = QVEWindowMovingImageView;

class QVEHoverDeleteView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEHoverDeleteView(QWidget* parent = nullptr);

    QVEButton* deleteButton() const { return deleteButton_; }
    bool showDeleteButton() const { return showDeleteButton_; }
    // NO hides a showing button at once; YES shows it at the next movement over the view.
    void setShowDeleteButton(bool on);
    // 0 (hidden, takes no clicks) or 1.
    double deleteButtonAlpha() const { return deleteButtonAlpha_; }
    std::optional<QColor> backgroundColor() const { return backgroundColor_; }
    // Stored only.
    void setBackgroundColor(std::optional<QColor> color) { backgroundColor_ = color; }
    // Sent with the view when the button is clicked.
    appkit::TargetAction& deleteAction() { return deleteAction_; }

    void deletePressed(QObject* sender);

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseMoved(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    struct DeferSetup {};
    // For subclasses that build their content first and then run setup() last, so the
    // button lies above it.
    QVEHoverDeleteView(QWidget* parent, DeferSetup);
    void setup();
    void paintEvent(QPaintEvent* event) override;

private:
    void setDeleteButtonAlpha(double alpha);
    void track();

    QVEButton* deleteButton_;
    bool showDeleteButton_ = true;
    double deleteButtonAlpha_ = 0;
    std::optional<QColor> backgroundColor_;
    appkit::TargetAction deleteAction_;
};
