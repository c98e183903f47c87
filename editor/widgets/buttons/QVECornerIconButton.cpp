#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/buttons/QVECornerIconButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

constexpr double kBadgeSide = 20;

// The badge: a plain unflipped square filled with its colour.
class Badge : public appkit::View<QWidget> {
public:
    explicit Badge(QWidget* parent) : View(parent) {}
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect(p.bounds(), color);
    }
};

// The icon inside the badge.
class IconView : public appkit::View<QWidget> {
public:
    IconView(QWidget* parent, std::shared_ptr<appkit::Image> image) : View(parent), image_(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!image_) return;
        appkit::Painter p(this);
        p.drawImage(*image_, p.bounds());
    }

private:
    std::shared_ptr<appkit::Image> image_;
};

} // namespace

QVECornerIconButton::QVECornerIconButton(QWidget* parent) : QVEButton(parent) {
    setup();
    // Qt tells of no move for a widget made inside its parent.
    QVECornerIconButton::viewDidMoveToWindow();
}

QVECornerIconButton::QVECornerIconButton(const QRectF& frame, QWidget* parent) : QVEButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
    setup();
    QVECornerIconButton::viewDidMoveToWindow();
}

void QVECornerIconButton::setup() {
    auto* badge = new Badge(this);
    imageContainer_ = badge;
    const QSizeF size = appkit::frame(this).size();
    // The bounds' corner of greatest x and y: bottom right, since the button is flipped.
    appkit::setFrame(badge, {size.width() - kBadgeSide, size.height() - kBadgeSide, kBadgeSide, kBadgeSide});
    auto* icon = new IconView(badge, button_images::named(QStringLiteral("QVEUploadIcon")));
    appkit::setFrame(icon, {3, 6, 12, 12});
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    setBadgeColor(QVEStyle::brightestColor());
}

QColor QVECornerIconButton::badgeColor() const { return static_cast<Badge*>(imageContainer_)->color; }

void QVECornerIconButton::setBadgeColor(const QColor& color) {
    static_cast<Badge*>(imageContainer_)->color = color;
    imageContainer_->update();
}

void QVECornerIconButton::viewDidMoveToWindow() {
    // One area per view: moving again replaces it rather than adding another.
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
}

void QVECornerIconButton::mouseEntered(const appkit::MouseEvent&) { setBadgeColor(QVEStyle::uploadButtonHoverColor()); }

void QVECornerIconButton::mouseExited(const appkit::MouseEvent&) { setBadgeColor(QVEStyle::brightestColorText()); }

void QVECornerIconButton::mousePressEvent(QMouseEvent* event) {
    setBadgeColor(QVEStyle::secondaryTextColor());
    QVEButton::mousePressEvent(event);
}

void QVECornerIconButton::mouseReleaseEvent(QMouseEvent* event) {
    setBadgeColor(QVEStyle::uploadButtonHoverColor());
    QVEButton::mouseReleaseEvent(event);
}
