/*
 * Turns Qt's clicked signal into a state change and a report, and sizes and paints the button. A
 * click moves the state by nextState and then sends the target-action, which points at the
 * button's own controlDidUpdate unless it has been replaced or cleared. The natural size comes
 * from the title, the image and the padding, and sizeToFit applies it to the frame. Painting goes
 * from paintEvent through drawFace to bezel, image and title, placed by imageRect and titleRect.
 * These two share their padding and spacing with intrinsicContentSize, so the three must change
 * together.
 */
#include <platform/foundation/numbers.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/path.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Gap between image and title, counted only when both are there.
constexpr double kSpacing = 4;

double horizontalPadding(bool bordered) { return bordered ? 12 : 2; }

} // namespace

QVEButton::QVEButton(QWidget* parent) : View(parent) {
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &QVEButton::click);
    // Named with its class because a virtual call here could not reach a subclass anyway;
    // subclasses run their own version from their constructors.
    QVEButton::configureButton();
}

QVEButton::QVEButton(const QRectF& frame, QWidget* parent) : QVEButton(parent) {
    appkit::setFrame(this, frame);
    // Has to follow configureButton, which resets the preferred size to unset.
    setPreferredContentSize(frame.size());
}

// Defined here, where QVEHoverButtonCell is a complete type, as the unique_ptr needs that to
// delete it.
QVEButton::~QVEButton() = default;

// Clears a preferred size set earlier and points the target back at the button, so a fixed size,
// another target or a hover cell must be set after this runs.
void QVEButton::configureButton() {
    preferredContentSize_ = {-1, -1};
    targetAction_.set(this, &QVEButton::controlDidUpdate);
    sizeToFit();
}

QFont QVEButton::displayedFont() const {
    // WA_SetFont is set only by an explicit font on this widget, so a font inherited from the
    // parent is not used.
    return testAttribute(Qt::WA_SetFont) ? font() : QVESystemMetrics::systemFont();
}

void QVEButton::click() {
    // The state moves first, so whoever receives the action reads the new one. The action goes out
    // even when the state stays the same, as with momentary buttons.
    setState(nextState());
    targetAction_.send(this);
}

// With mixed allowed, clicks from off run 0, -1, 1, 0; without it, 0, 1, 0.
int QVEButton::nextState() const {
    switch (buttonType_) {
    case PushOnPushOff:
    case Toggle:
    case Switch:
    case OnOff:
        // On goes off; off goes mixed when allowed, else on; mixed goes on.
        if (state_ == On) return Off;
        if (state_ == Off) return allowsMixedState_ ? Mixed : On;
        return On;
    // A click never turns a radio button off, and nothing here turns its neighbours off.
    case Radio:
        return On;
    default:
        return state_;
    }
}

void QVEButton::setState(int state) {
    // Any other non-zero number means on: 5 becomes 1, and -1 becomes 1 too when mixed is not
    // allowed. No report is sent from here.
    const int s = state == Mixed ? (allowsMixedState_ ? Mixed : On) : (state != 0 ? On : Off);
    if (s == state_) return;
    state_ = s;
    update();
}

void QVEButton::controlDidUpdate(QObject*) {
    reportUpdate();
    reportActivation();
}

QVariant QVEButton::standardizedValue() const { return state_; }

void QVEButton::setStandardizedValue(const QVariant& value) {
    // Several differing values show as off, whatever value came in. Otherwise a value that is not
    // a number leaves the state alone.
    if (hasMultipleValues()) {
        setState(Off);
        return;
    }
    if (foundation::isNumber(value)) setState(value.toDouble() != 0 ? On : Off);
}

void QVEButton::setImagePosition(ImagePosition position) {
    imagePosition_ = position;
    update();
}

void QVEButton::setBordered(bool on) {
    bordered_ = on;
    update();
}

void QVEButton::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void QVEButton::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

// Unlike setImage, this does not refit the frame; sizeToFit makes room for a longer title.
void QVEButton::setTitle(const QString& title) {
    setText(title);
    update();
}

void QVEButton::setImage(std::shared_ptr<appkit::Image> image) {
    image_ = std::move(image);
    sizeToFit();
    update();
}

void QVEButton::setAlternateImage(std::shared_ptr<appkit::Image> image) {
    alternateImage_ = std::move(image);
    update();
}

void QVEButton::setPreferredContentSize(const QSizeF& size) {
    preferredContentSize_ = size;
    const QSizeF current = appkit::frame(this).size();
    // An unset side keeps its current length: {80, -1} on a 60 by 22 button gives 80 by 22.
    appkit::setFrameSize(this, QSizeF(size.width() != -1 ? size.width() : current.width(),
                                      size.height() != -1 ? size.height() : current.height()));
    invalidateIntrinsicContentSize();
}

const appkit::Image* QVEButton::displayedImage() const {
    // A momentary-change button shows its alternate picture while it is held down.
    const bool alternate = state_ == On || (buttonType_ == MomentaryChange && isDown());
    // Without an alternate picture the normal one stays, and the result is null when that is
    // missing too. The button keeps ownership, so the pointer must not outlive a change of image.
    return alternate && alternateImage_ ? alternateImage_.get() : image_.get();
}

QSizeF QVEButton::imageSize() const {
    const appkit::Image* image = displayedImage();
    if (!image || imagePosition_ == NoImage) return {0, 0};
    return image->size();
}

QSizeF QVEButton::intrinsicContentSize() const {
    // A size fixed both ways needs no font: a list's eye buttons ask on every row they show.
    if (preferredContentSize_.width() != -1 && preferredContentSize_.height() != -1) return preferredContentSize_;
    const QFontMetricsF metrics(graphics::layoutFont(displayedFont()));
    const QString text = imagePosition_ == ImageOnly ? QString() : displayedTitle();
    const QSizeF image = imageSize();
    const double textWidth = text.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(text));
    // A bordered button with a title 40.3 wide, rounded up to 41, and a 16 by 16 image on its left
    // needs 2 * 12 + 41 + 16 + 4 = 85. With text 15 high its height is max(15, 16) + 8 = 24.
    double width = 2 * horizontalPadding(bordered_) + textWidth + image.width();
    if (textWidth > 0 && image.width() > 0) width += kSpacing;
    double height = std::max(text.isEmpty() ? 0.0 : std::ceil(metrics.height()), image.height()) + (bordered_ ? 8 : 2);
    if (preferredContentSize_.width() != -1) width = preferredContentSize_.width();
    if (preferredContentSize_.height() != -1) height = preferredContentSize_.height();
    return {width, height};
}

QSize QVEButton::sizeHint() const { return intrinsicContentSize().toSize(); }

void QVEButton::sizeToFit() {
    const QSizeF fit = intrinsicContentSize();
    // Asked on every new picture: a button of a fixed size that has it already is left as it
    // is, without walking its superviews' frames.
    if (fit == QSizeF(size())) return;
    appkit::setFrameSize(this, fit);
}

// The image keeps its natural size and is never scaled to the button. In a bordered button 24
// high, a 16 by 16 image on the left sits at x 12, y 4. The y axis runs downwards, so ImageAbove
// is measured from 0.
QRectF QVEButton::imageRect() const {
    const QSizeF box = size();
    const QSizeF image = imageSize();
    const double pad = horizontalPadding(bordered_);
    const double y = (box.height() - image.height()) / 2;
    switch (imagePosition_) {
    case ImageOnly:
        return {(box.width() - image.width()) / 2, y, image.width(), image.height()};
    case ImageLeft:
        return {pad, y, image.width(), image.height()};
    case ImageRight:
        return {box.width() - pad - image.width(), y, image.width(), image.height()};
    case ImageAbove:
        return {(box.width() - image.width()) / 2, pad, image.width(), image.height()};
    case ImageBelow:
        return {(box.width() - image.width()) / 2, box.height() - pad - image.height(), image.width(), image.height()};
    default:
        return {};
    }
}

QRectF QVEButton::titleRect() const {
    const double pad = horizontalPadding(bordered_);
    QRectF r(pad, 0, std::max(0.0, width() - 2 * pad), height());
    const double imageWidth = imageSize().width();
    // In the bordered button 85 wide with a 16 wide image, the title starts at 12 + 16 + 4 = 32
    // and ends at 73, which leaves exactly the 41 that intrinsicContentSize counted for it.
    if (imageWidth > 0 && imagePosition_ == ImageLeft) r.setLeft(r.left() + imageWidth + kSpacing);
    if (imageWidth > 0 && imagePosition_ == ImageRight) r.setRight(r.right() - imageWidth - kSpacing);
    const double imageHeight = imageSize().height();
    // The bounds here and below stop the rectangle from turning inside out when the image is
    // taller than the room left.
    if (imageHeight > 0 && imagePosition_ == ImageAbove) r.setTop(std::min(r.bottom(), pad + imageHeight + kSpacing));
    if (imageHeight > 0 && imagePosition_ == ImageBelow)
        r.setBottom(std::max(r.top(), height() - pad - imageHeight - kSpacing));
    return r;
}

void QVEButton::installHoverCell(std::unique_ptr<QVEHoverButtonCell> cell) {
    hoverCell_ = std::move(cell);
    // From here on a click still changes the state, but controlDidUpdate is not called until a
    // target is set again.
    targetAction_.clear();
}

QColor QVEButton::displayedTextColor() const {
    // Being disabled wins over a text colour set by the owner.
    if (!isEnabled()) return QVESystemMetrics::disabledControlTextColor();
    return textColor_.isValid() ? textColor_ : QVESystemMetrics::controlTextColor();
}

void QVEButton::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    drawFace(p);
}

// Order matters: the bezel fills the background, so it has to come before the image and the title.
void QVEButton::drawFace(appkit::Painter& p) {
    drawBezel(p);
    if (imagePosition_ != NoImage) drawImage(p, imageRect());
    if (imagePosition_ != ImageOnly) drawTitle(p, titleRect());
}

void QVEButton::drawBezel(appkit::Painter& p) {
    if (!bordered_) return;
    // Square bezels (2) have sharp corners; the others are rounded.
    const double radius = bezelStyle_ == 2 ? 0 : 4;
    // Held down, the face lightens: the theme's down-state colour is too close to see.
    const QColor fill = isHighlighted() ? QVEStyle::brighterButtonColor() : QVEStyle::mainButtonColor();
    p.fillPath(
        graphics::Path::roundedRect(QRectF(QPointF(0, 0), size()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius),
        isEnabled() ? fill : QVEStyle::disabledButtonColor());
}

void QVEButton::drawImage(appkit::Painter& p, const QRectF& frame) {
    const appkit::Image* image = displayedImage();
    // Save and restore confine the disabled alpha to the image; the title is drawn next with the
    // same painter and has its own disabled colour.
    p.save();
    if (!isEnabled()) p.setAlpha(disabledFaceAlpha);
    if (hoverCell_)
        hoverCell_->drawImage(p, image, frame, isHighlighted());
    else if (image && !image->isEmpty())
        p.drawImage(*image, frame);
    p.restore();
}

void QVEButton::drawTitle(appkit::Painter& p, const QRectF& frame) {
    const QString text = displayedTitle();
    if (text.isEmpty()) return;
    // alignment_ only decides the horizontal place; the title is centred vertically in its
    // rectangle.
    p.drawText(text, displayedFont(), displayedTextColor(), frame, int(alignment_ | Qt::AlignVCenter));
}

void QVEButton::mousePressEvent(QMouseEvent* event) {
    // menu_ is a QPointer, so once the menu is deleted it reads as null and clicks work normally
    // again. Other mouse buttons go to the base class even with a menu set.
    if (menu_ && event->button() == Qt::LeftButton) {
        // A contextual menu takes the click: no tracking, no state change, no report.
        menu_->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    View::mousePressEvent(event);
}

void QVEButton::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The tracking area holds a fixed rectangle, so it is rebuilt at the new size with the same
    // options; otherwise it would keep covering the old bounds.
    if (trackingArea()) setTrackingArea(appkit::TrackingArea{QRectF(QPointF(0, 0), size()), trackingArea()->options});
}
