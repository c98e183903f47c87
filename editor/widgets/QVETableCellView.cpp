/*
 * Shows one table row: an eye button, a picture, a title field and a smart object badge. The eye's
 * pictures come by name from list_images, and its hover and pressed colours are made by
 * recolouring whatever picture the button holds at that moment, so the order of those calls
 * matters. Positions are computed from the cell's size and set again after a resize or a new eye
 * picture. A change in the title arrives through updatedControl() and is sent on with the cell as
 * its argument.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/ImageAdditions.h>
#include <editor/widgets/ListImages.h>
#include <editor/widgets/QVEButton.h>
#include <editor/widgets/QVEStyle.h>
#include <editor/widgets/QVETableCellView.h>
#include <editor/widgets/QVETextField.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QLabel>
#include <QPixmap>

const QString QVETableCellViewIdentifier = QStringLiteral("QVETableCellView");

namespace {
constexpr double kEyeSide = 16;
constexpr double kBadgeSide = 14;
} // namespace

// The four parts are children of the cell, so Qt deletes them with it.
QVETableCellView::QVETableCellView(QWidget* parent)
    : View(parent), textField_(new QVETextField(this)), imageView_(new QLabel(this)),
      visibleButton_(new QVEButton(this)), smartObjectImageView_(new QLabel(this)) {
    textField_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Makes title changes arrive at updatedControl().
    textField_->setControlDelegate(this);
    imageView_->setScaledContents(true);
    visibleButton_->setBordered(false);
    visibleButton_->setButtonType(QVEButton::MomentaryChange);
    visibleButton_->setImagePosition(QVEButton::ImageOnly);
    const auto badge = list_images::named(QStringLiteral("QVESmartObjectIcon"));
    // Without the icon the badge label just stays empty.
    if (badge) smartObjectImageView_->setPixmap(QPixmap::fromImage(badge->pixels()));
    smartObjectImageView_->setScaledContents(true);
    smartObjectImageView_->hide();
    // Gives the eye its first picture, so it has to follow the button's setup.
    setLayerVisible(false);
    // Needed here as well, because setLayerVisible() returns before any layout when the eye
    // picture is not found.
    layoutParts();
}

void QVETableCellView::setLayerVisible(bool visible) {
    // Stored before the picture is looked up, so the state is right even when there is none.
    visible_ = visible;
    auto image = list_images::named(visible ? QStringLiteral("QVEVisibleIcon") : QStringLiteral("QVEInvisibleIcon"));
    if (!image) return;
    // Set before the button gets the picture, since recolored() reuses the current size for the
    // hover and pressed versions.
    image->setSize(visible ? QSizeF(12, 12) : QSizeF(13, 13));
    setEyeImage(image);
    // Has to follow setEyeImage(): downStateImage() recolours the button's present picture, and
    // run earlier it would start from the previous eye.
    visibleButton_->setAlternateImage(downStateImage());
}

void QVETableCellView::setIsSmartObject(bool on) {
    smartObject_ = on;
    smartObjectImageView_->setVisible(on);
}

std::shared_ptr<appkit::Image> QVETableCellView::recolored(const QColor& color) const {
    const auto& current = visibleButton_->image();
    // Null when the button has no picture; the hover handlers then leave the button alone.
    if (!current) return nullptr;
    return recoloredImage(*current, current->size(), color);
}

std::shared_ptr<appkit::Image> QVETableCellView::downStateImage() const {
    return recolored(QFNColorExtensions::colorWithHex(0x292A30, 1));
}

std::shared_ptr<appkit::Image> QVETableCellView::unhighlightImage() const {
    return recolored(QFNColorExtensions::colorWithHex(0x989BA1, 1));
}

std::shared_ptr<appkit::Image> QVETableCellView::highlightImage() const {
    return recolored(QFNColorExtensions::colorWithHex(0xDFDFDF, 1));
}

void QVETableCellView::setEyeImage(std::shared_ptr<appkit::Image> image) {
    // The button sizes itself to a new picture; its place in the cell stays put.
    visibleButton_->setImage(std::move(image));
    layoutParts();
}

void QVETableCellView::mouseEntered(const appkit::MouseEvent&) {
    if (auto image = highlightImage()) setEyeImage(image);
}

void QVETableCellView::mouseExited(const appkit::MouseEvent&) {
    if (auto image = unhighlightImage()) setEyeImage(image);
}

void QVETableCellView::updatedControl(QVEObservableControl* control, const QVariant&, const QString&) {
    // Changes from any other control are ignored.
    if (control == textField_) titleUpdated_.send(this);
}

void QVETableCellView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // Hover is tracked over the whole cell as it is now.
    setTrackingArea(appkit::TrackingArea{appkit::bounds(this),
                                         appkit::TrackingMouseEnteredAndExited | appkit::TrackingActiveAlways});
    layoutParts();
}

void QVETableCellView::layoutParts() {
    const double w = width();
    const double h = height();
    // In a cell 40 high the eye's top is at 12.
    appkit::setFrame(visibleButton_, {6, (h - kEyeSide) / 2, kEyeSide, kEyeSide});
    // The picture is half as wide again as it is high: 45 by 30 in a cell 40 high. Below a height
    // of 10 it shrinks to nothing instead of going negative.
    appkit::setFrame(imageView_, {28, 5, std::max(0.0, (h - 10) * 1.5), std::max(0.0, h - 10)});
    // The picture's left edge at 28 and a gap of 6, plus its width: 79 in a cell 40 high.
    const double titleX = 34 + std::max(0.0, (h - 10) * 1.5);
    // The title takes what is left before the badge, with 6 points on either side of the badge. In
    // a cell of 200 by 40 it is 95 wide and ends at 174, and the badge starts at 180.
    appkit::setFrame(textField_, {titleX, (h - 20) / 2, std::max(0.0, w - titleX - kBadgeSide - 12), 20});
    appkit::setFrame(smartObjectImageView_, {w - kBadgeSide - 6, (h - kBadgeSide) / 2, kBadgeSide, kBadgeSide});
}
