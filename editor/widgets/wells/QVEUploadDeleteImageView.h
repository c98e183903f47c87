#pragma once

// An image well with two small buttons in its bottom corners: the right one opens a
// panel to choose an image file, the left one (like the Delete key) asks the delegate
// to remove the image. The delete button hides while the well is empty.

#include <editor/widgets/wells/QVEImageView.h>

class QVEIconButton;

class QVEUploadDeleteImageView : public QVEImageView {
    Q_OBJECT
public:
    explicit QVEUploadDeleteImageView(QWidget* parent = nullptr);

    QVEIconButton* uploadButton() const { return uploadButton_; }
    QVEIconButton* deleteButton() const { return deleteButton_; }
    void setImage(std::shared_ptr<appkit::Image> image) override;

    void uploadButtonPressed(QObject* sender);
    void deleteButtonPressed(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVEIconButton* uploadButton_;
    QVEIconButton* deleteButton_;
};
