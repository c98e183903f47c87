/*
 * Adds upload and delete buttons to the image well and passes both wishes to the delegate. Neither
 * button changes the image itself: the upload button reports the chosen file and the delete button
 * or key reports the removal, and the picture changes when setImage is called. That override also
 * keeps the delete button's visibility in step with the image.
 */
#include <platform/foundation/dialogs.h>
#include <platform/appkit/constraints.h>
#include <platform/appkit/events.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEUploadDeleteImageView.h>

#include <QKeyEvent>
#include <QPointer>

using appkit::LayoutAttribute;
using appkit::LayoutConstraint;
using appkit::LayoutRelation;

namespace {

// Ties the button to the bottom edge and to one side of the well, at a fixed 20 by 20. The mask
// translation is turned off first so that these four constraints alone place the button.
void pinToBottomCorner(QWidget* button, QWidget* well, LayoutAttribute side) {
    appkit::setTranslatesAutoresizingMaskIntoConstraints(button, false);
    LayoutConstraint::activate({
        LayoutConstraint::make(button, side, LayoutRelation::Equal, well, side, 1, 0),
        LayoutConstraint::make(button, LayoutAttribute::Bottom, LayoutRelation::Equal, well, LayoutAttribute::Bottom, 1,
                               0),
        LayoutConstraint::make(button, LayoutAttribute::Width, 20),
        LayoutConstraint::make(button, LayoutAttribute::Height, 20),
    });
}

} // namespace

// This well's own set-up replaces the base one: no rounded corners of its own.
QVEUploadDeleteImageView::QVEUploadDeleteImageView(QWidget* parent)
    : QVEImageView(parent, DeferSetup{}), uploadButton_(new QVEIconButton(this)),
      deleteButton_(new QVEIconButton(this)) {
    uploadButton_->targetAction().set(this, &QVEUploadDeleteImageView::uploadButtonPressed);
    uploadButton_->setImage(button_images::named(QStringLiteral("QVEUploadIcon")));
    uploadButton_->setIconSize({12, 12});
    uploadButton_->setTitle(QString());
    uploadButton_->setImagePosition(QVEButton::ImageOnly);
    // The icon keeps one colour in all three states; the background colours below show hovering
    // and pressing.
    uploadButton_->setNormalIconColor(QVEStyle::gridLineColor());
    uploadButton_->setHoveringIconColor(QVEStyle::gridLineColor());
    uploadButton_->setHighlightedIconColor(QVEStyle::gridLineColor());
    uploadButton_->setBackgroundColor(QVEStyle::brightestColorText());
    uploadButton_->setHoveringBackgroundColor(QVEStyle::uploadButtonHoverColor());
    uploadButton_->setHighlightedBackgroundColor(QVEStyle::secondaryTextColor());
    pinToBottomCorner(uploadButton_, this, LayoutAttribute::Trailing);

    deleteButton_->setImage(button_images::named(QStringLiteral("QVETrashIcon")));
    deleteButton_->setImagePosition(QVEButton::ImageOnly);
    deleteButton_->targetAction().set(this, &QVEUploadDeleteImageView::deleteButtonPressed);
    pinToBottomCorner(deleteButton_, this, LayoutAttribute::Leading);
    // Without a focus policy a click would not give the well the keyboard, and keyPressEvent would
    // not see the Delete key.
    setFocusPolicy(Qt::ClickFocus);
}

void QVEUploadDeleteImageView::setImage(std::shared_ptr<appkit::Image> image) {
    // Read before the move, which leaves the pointer null.
    const bool has = image != nullptr;
    QVEImageView::setImage(std::move(image));
    deleteButton_->setVisible(has);
}

void QVEUploadDeleteImageView::uploadButtonPressed(QObject*) {
    foundation::FilePanel panel;
    // The same type list that takeDrop checks, so the panel and a drop agree on what is an image
    // file.
    panel.allowedTypes = importableImageTypes();
    panel.allowsMultipleSelection = false;
    // The well may be destroyed before the panel answers. The guarded pointer then turns null and
    // the answer is dropped.
    QPointer<QVEUploadDeleteImageView> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, nullptr, [self](const foundation::PanelResponse& r) {
        if (!self || r.code != foundation::ModalResponseOK || r.urls.isEmpty()) return;
        if (auto* d = self->delegate()) d->didRecieveNewFileForImageView(self, r.url(), false);
    });
}

void QVEUploadDeleteImageView::deleteButtonPressed(QObject*) {
    if (auto* d = delegate()) d->didDeleteImageForImageView(this);
}

// The Delete key removes through the delegate and goes no further.
void QVEUploadDeleteImageView::keyPressEvent(QKeyEvent* event) {
    // The Delete key is known by its text, the DEL character; Backspace produces another text and
    // is matched by its key code.
    const bool deleteKey = event->text() == QStringLiteral("\x7f") || event->key() == Qt::Key_Backspace;
    if (!deleteKey) return QVEImageView::keyPressEvent(event);
    deleteButtonPressed(this);
    event->accept();
}
