#pragma once

// A compact chip: an optional icon on the left and a one-line caption on a dark
// translucent background. While the pointer is over it, a 14-point close button shows
// at its right end. A click on the chip sends action, a click on the close button
// deleteAction, both to the same target with the chip.

#include <platform/appkit/image.h>
#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>

#include <QFont>
#include <QWidget>

#include <memory>

class KitImageView;
class QLabel;
class QVEButton;

class QVEHoverDeleteLabel : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEHoverDeleteLabel(QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    KitImageView* iconView() const { return iconView_; }
    QVEButton* deleteButton() const { return deleteButton_; }
    bool isMouseHovering() const { return mouseHovering_; }

    bool showDeleteButton() const { return showDeleteButton_; }
    // Honoured at the next layout.
    void setShowDeleteButton(bool on) { showDeleteButton_ = on; }
    const std::shared_ptr<appkit::Image>& image() const { return image_; }
    // Shows at once; the caption moves at the next layout.
    void setImage(std::shared_ptr<appkit::Image> image);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QString stringValue() const { return text_; }
    void setStringValue(const QString& text);

    appkit::TargetAction& action() { return action_; }
    appkit::TargetAction& deleteAction() { return deleteAction_; }

    // Places the icon, the close button and the caption for the current size and hover.
    void layout();
    void deleteButtonPressed(QObject* sender);

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;
    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showCaption();

    QLabel* label_;
    KitImageView* iconView_;
    QVEButton* deleteButton_;
    bool mouseHovering_ = false;
    bool showDeleteButton_ = true;
    std::shared_ptr<appkit::Image> image_;
    QFont font_;
    QString text_;
    appkit::TargetAction action_;
    appkit::TargetAction deleteAction_;
};
