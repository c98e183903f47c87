/*
 * Shows a glyph button that opens a popover with a wrapped help text. A click reaches pressed
 * through the button's target-action, and handleButtonPress then builds a fresh popover around a
 * MessageView, which takes its size from the measured text. The glyph's look goes through light,
 * driven both by the pointer and by the popover's willShow and willClose signals, with
 * popOverIsOpen_ as the state they share.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/popover.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/ListImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetricsF>

namespace {

constexpr double kSide = 11;
constexpr double kGap = 6;
constexpr double kMessageWidth = 250;
constexpr double kLabelInset = 14;

// The help text, centred in a 222-point column 14 points in from every edge, on the
// darkest colour.
class MessageView : public appkit::View<QWidget> {
public:
    explicit MessageView(const QString& message) : message_(message) {
        // Measured with the column width and word wrap that paintEvent uses, so the lines break
        // alike; the 10000 only leaves the height free. Text 40.3 points high rounds up to 41 and
        // makes the view 250 by 69.
        const QFontMetricsF metrics(graphics::layoutFont(QVEStyle::mediumFont()));
        const QRectF text = metrics.boundingRect(QRectF(0, 0, kMessageWidth - 2 * kLabelInset, 10000),
                                                 int(Qt::AlignHCenter | Qt::TextWordWrap), message_);
        labelHeight_ = std::ceil(text.height());
        resize(int(kMessageWidth), int(labelHeight_ + 2 * kLabelInset));
    }
    double labelHeight() const { return labelHeight_; }
    bool isFlipped() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect(p.bounds(), QVEStyle::darkestColor());
        p.drawText(message_, QVEStyle::mediumFont(), QVEStyle::secondaryTextColor(),
                   p.bounds().adjusted(kLabelInset, kLabelInset, -kLabelInset, -kLabelInset),
                   int(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap));
    }

private:
    QString message_;
    double labelHeight_ = 0;
};

} // namespace

QVEToolTip::QVEToolTip(QWidget* parent) : QVEButton(parent) { configure(); }

QVEToolTip::QVEToolTip(const QString& messageText, QWidget* parent) : QVEButton(parent), message_(messageText) {
    configure();
    appkit::setFrameOrigin(this, {0, 0});
}

std::shared_ptr<appkit::Image> QVEToolTip::normalImage() {
    const auto glyph = list_images::named(QStringLiteral("QVEToolTip"));
    // A missing glyph gives a blank picture of the same size rather than null, since litImage
    // dereferences the result.
    if (!glyph) return std::make_shared<appkit::Image>(QSizeF(kSide, kSide));
    return recoloredImage(*glyph, {kSide, kSide}, QVEStyle::secondaryTextColor());
}

std::shared_ptr<appkit::Image> QVEToolTip::litImage() {
    const auto normal = normalImage();
    return recoloredImage(*normal, normal->size(), QVEStyle::brightestColor());
}

void QVEToolTip::configure() {
    // Fixed, so a new picture never resizes the button.
    setPreferredContentSize({kSide, kSide});
    setBordered(false);
    setButtonType(MomentaryChange);
    setImagePosition(ImageOnly);
    light(false);
    targetAction().set(this, &QVEToolTip::pressed);
    setTrackingArea(appkit::TrackingArea{QRectF(), appkit::DefaultHoverTracking});
}

// The alternate image is the opposite of the shown one in both states, so the two are set
// together.
void QVEToolTip::light(bool lit) {
    setImage(lit ? litImage() : normalImage());
    setAlternateImage(lit ? normalImage() : litImage());
}

void QVEToolTip::pressed(QObject*) { handleButtonPress(); }

// The button's upper edge is the frame's top() where the superview's y grows downwards, and its
// bottom(), the greater y, where it grows upwards. For an 11 by 11 frame at (20, 100) the spot
// starts at (25.5, 94) in the first case and at (25.5, 117) in the second. preferredEdge may be
// null.
QRectF QVEToolTip::anchorRect(int* preferredEdge) const {
    const QRectF f = appkit::frame(this);
    const bool flipped = parentWidget() && appkit::isFlipped(parentWidget());
    if (preferredEdge) *preferredEdge = int(flipped ? appkit::Popover::Edge::MinY : appkit::Popover::Edge::MaxY);
    return flipped ? QRectF(f.center().x(), f.top() - kGap, 1, 1) : QRectF(f.center().x(), f.bottom() + kGap, 1, 1);
}

void QVEToolTip::handleButtonPress() {
    QWidget* superview = parentWidget();
    if (!superview) return;
    // Every press gets a popover of its own; it goes away once it has closed.
    auto* popover = new appkit::Popover(this);
    popover->setBehavior(appkit::Popover::Behavior::Transient);
    // Connected before showRelativeTo, so that the showing itself can set the flag and light the
    // glyph.
    connect(popover, &appkit::Popover::willShow, this, [this] {
        popOverIsOpen_ = true;
        light(true);
    });
    connect(popover, &appkit::Popover::willClose, this, [this] {
        popOverIsOpen_ = false;
        light(false);
    });
    // Deletion is deferred because the popover is still sending this signal.
    connect(popover, &appkit::Popover::didClose, popover, &QObject::deleteLater);
    auto* message = new MessageView(message_);
    popover->setContentSize(message->size());
    popover->setContentView(message);
    int edge = 0;
    const QRectF anchor = anchorRect(&edge);
    popover->showRelativeTo(anchor, superview, appkit::Popover::Edge(edge));
    emit popoverOpened(popover);
}

void QVEToolTip::mouseEntered(const appkit::MouseEvent&) { light(true); }

void QVEToolTip::mouseExited(const appkit::MouseEvent&) {
    // With the popover open, the willClose handler does the darkening instead.
    if (!popOverIsOpen_) light(false);
}
