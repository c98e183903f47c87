/*
 * Lays out, paints and tracks a row of segments whose titles, images and sizes are kept in maps
 * keyed by segment index. The sizes are turned into a cached set of frames that painting and hit
 * testing share, and writeSize drops that cache whenever a size is written. Selection and hover
 * are two separate indexes, -1 meaning none, and setting either one recolours the stored titles.
 * Pointer moves set the hover index; a left release sets the selection and calls sendAction if the
 * index changed.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetricsF>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Entered, exited and moved, active in the active application, over the visible rect.
constexpr unsigned kHoverOptions = appkit::TrackingMouseEnteredAndExited | appkit::TrackingMouseMoved |
                                   appkit::TrackingActiveInActiveApp | appkit::TrackingInVisibleRect;

// Origin rounded down, far edges up.
QRectF integral(const QRectF& r) {
    // A rectangle from x 10.2 to 30.7 becomes 10 to 31: the width is taken from the rounded edges,
    // so the result covers the whole input.
    const double x = std::floor(r.left()), y = std::floor(r.top());
    return {x, y, std::ceil(r.right()) - x, std::ceil(r.bottom()) - y};
}

// Measures with the layout version of the font that paintEvent draws titles in; another font here
// would size segments wrongly for their text.
QSizeF titleSize(const QString& text) {
    const QFontMetricsF metrics(graphics::layoutFont(QVEStyle::mediumBoldFont()));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace

QVESegmentedControl::QVESegmentedControl(QWidget* parent)
    : View(parent), backgroundColor_(QVEStyle::segmentedControlSectionColor()),
      selectedColor_(QVEStyle::secondaryTextColor()), highlightColor_(QVEStyle::segmentedControlSectionColor()),
      seperatorColor_(QVEStyle::secondaryTextColor()), textColor_(QVEStyle::segmentedControlImageColor()),
      // Titles sit on light fills: dark colours keep them readable when selected and hovered.
      selectedTextColor_(QVEStyle::mainButtonColor()), highlightTextColor_(QVEStyle::darkestColor()),
      imageColor_(QVEStyle::segmentedControlImageColor()) {
    appkit::setFrameSize(this, {0, 0});
    setShadow(QVEStyle::outerShadow());
    setTrackingArea(appkit::TrackingArea{{}, kHoverOptions});
}

// Each setText sizes its own segment, so the last call finds nothing left to size unless the list
// is empty; then the count becomes 1 and segment 0 gets the default size.
QVESegmentedControl::QVESegmentedControl(const QStringList& labels, QWidget* parent) : QVESegmentedControl(parent) {
    segmentCount_ = int(labels.size());
    for (int i = 0; i < labels.size(); ++i) setText(labels[i], i);
    setSegmentCount(std::max(1, segmentCount_));
}

// Lowering the count removes nothing from the maps: titles, images and sizes of the dropped
// segments stay stored and serve again if the count grows.
void QVESegmentedControl::setSegmentCount(int count) {
    segmentCount_ = std::max(0, count);
    for (int i = 0; i < segmentCount_; ++i)
        if (!segmentSizes_.contains(i)) writeSize(i, DefaultSegmentSize);
}

void QVESegmentedControl::setImage(std::shared_ptr<appkit::Image> image, int segment) {
    segmentImages_[segment] = std::move(image);
    update();
}

// The title starts in the normal colour, and the closing updateTextColors corrects it if the
// segment is selected or hovered. A text measuring 40 x 15 gives 56 x 23 with padding; one
// measuring 10 x 15 keeps the default width of 32. This overwrites an earlier setWidth or setSize,
// so a custom size has to be set after the text.
void QVESegmentedControl::setText(const QString& text, int segment) {
    segmentTexts_[segment] = Title{text, textColor_};
    update();
    const QSizeF measured = titleSize(text);
    writeSize(segment, QSizeF(std::max(DefaultSegmentSize.width(), measured.width() + 2 * TextPadding.width()),
                              std::max(DefaultSegmentSize.height(), measured.height() + 2 * TextPadding.height())));
    updateTextColors();
}

// Keeps the segment's height, or takes the default height if it has no size yet.
void QVESegmentedControl::setWidth(double width, int segment) {
    writeSize(segment, QSizeF(width, segmentSizes_.value(segment, DefaultSegmentSize).height()));
}

void QVESegmentedControl::setSize(const QSizeF& size, int segment) { writeSize(segment, size); }

// The one place where sizes are stored. The frames are derived from them and must be dropped here;
// the last two calls tell the constraint layout and Qt's own layouts that the wanted size changed.
void QVESegmentedControl::writeSize(int segment, const QSizeF& size) {
    segmentSizes_[segment] = size;
    cachedFrames_.reset();
    update();
    invalidateIntrinsicContentSize();
    updateGeometry();
}

// Makes no report, so code can set the selection without triggering the action. The index is not
// checked: one that matches no segment simply leaves nothing filled.
void QVESegmentedControl::setSelectedSegment(int segment) {
    selectedSegment_ = segment;
    update();
    updateTextColors();
}

void QVESegmentedControl::setHighlightedSegment(int segment) {
    highlightedSegment_ = segment;
    update();
    updateTextColors();
}

// Hover is tested first, so a segment both hovered and selected gets the highlight colour. Titles
// carry their own copy of the colour, which is why a new text colour shows only after this has
// run.
void QVESegmentedControl::updateTextColors() {
    for (auto it = segmentTexts_.begin(); it != segmentTexts_.end(); ++it) {
        const int i = it.key();
        it->color =
            i == highlightedSegment_ ? highlightTextColor_ : (i == selectedSegment_ ? selectedTextColor_ : textColor_);
    }
}

// Widths add up and the tallest segment sets the height: 32 x 22 beside 56 x 23 gives 88 x 23.
QSizeF QVESegmentedControl::intrinsicContentSize() const {
    QSizeF size(0, 0);
    for (int i = 0; i < segmentCount_; ++i) {
        const QSizeF s = segmentSizes_.value(i, DefaultSegmentSize);
        size.rwidth() += s.width();
        size.setHeight(std::max(size.height(), s.height()));
    }
    return size;
}

QSize QVESegmentedControl::sizeHint() const { return intrinsicContentSize().toSize(); }

// Built on first use and kept until writeSize resets it, so the returned reference must not be
// held across a size change. For sizes 32 x 22 and 56 x 23 the segments run from 0 to 32 and 32 to
// 88, and the separator from 31 to 33. The shorter segment is centred at y 0.5 and rounded out to
// the full height of 23.
const QVESegmentedControl::Frames& QVESegmentedControl::frames() const {
    if (cachedFrames_) return *cachedFrames_;
    Frames f;
    const double h = intrinsicContentSize().height();
    for (int i = 0; i < segmentCount_; ++i) {
        // Starting from the rounded right edge of the previous segment, not from a running sum of
        // raw widths, leaves no gap or overlap between neighbours.
        const double x = f.segments.isEmpty() ? 0 : f.segments.last().right();
        const QSizeF s = segmentSizes_.value(i, DefaultSegmentSize);
        f.segments << integral(QRectF(x, (h - s.height()) * 0.5, s.width(), s.height()));
        if (i < segmentCount_ - 1) {
            const double boundary = f.segments.last().right();
            f.seperators << integral(QRectF(boundary - SeperatorWidth / 2, 0.1 * h, SeperatorWidth, 0.8 * h));
        }
    }
    cachedFrames_ = std::move(f);
    return *cachedFrames_;
}

QList<QRectF> QVESegmentedControl::segmentFrames() const { return frames().segments; }
QList<QRectF> QVESegmentedControl::seperatorFrames() const { return frames().seperators; }

int QVESegmentedControl::segmentAtPosition(const QPointF& point) const {
    // The far edges lie outside, as they belong to whatever is next.
    const QRectF b = appkit::bounds(this);
    if (!(point.x() >= b.left() && point.x() < b.right() && point.y() >= b.top() && point.y() < b.bottom())) return -1;
    const QList<QRectF>& segments = frames().segments;
    if (segments.isEmpty() || point.x() < segments.first().left()) return -1;
    // The last segment starting at or before the point wins. With segments at 0 to 32 and 32 to
    // 88, x = 32 gives 1, and so does x = 95 in a control 100 wide.
    int found = -1;
    for (int i = 0; i < segments.size(); ++i)
        if (segments[i].left() <= point.x()) found = i;
    return found;
}

// Frames are used at their natural size and are not stretched to the bounds; in a wider control
// only the background fills the rest.
void QVESegmentedControl::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const Frames& f = frames();
    p.clipToPath(graphics::Path::roundedRect(p.bounds(), CornerRadius));
    p.fillRect(p.bounds(), backgroundColor_);
    const QFont font = QVEStyle::mediumBoldFont();
    for (int i = 0; i < segmentCount_ && i < f.segments.size(); ++i) {
        const QRectF r = f.segments[i];
        // Selection wins the fill; hover fills a segment that is not selected.
        if (i == selectedSegment_)
            p.fillPath(graphics::Path::roundedRect(r, CornerRadius), selectedColor_);
        else if (i == highlightedSegment_)
            p.fillPath(graphics::Path::roundedRect(r, CornerRadius), highlightColor_);
        // Drawn before the next segment's fill, so a filled right-hand neighbour covers the half
        // of the separator that lies on its side.
        if (i + 1 < segmentCount_) p.fillRect(f.seperators[i], seperatorColor_);
        if (const auto image = segmentImages_.value(i); image && !image->isEmpty()) {
            const std::optional<QColor> tint =
                isEnabled() ? imageColor_ : std::optional<QColor>(QVEStyle::segmentedControlDisabledImageColor());
            // The stored image is shared with whoever supplied it, so the tint goes on a copy.
            // While disabled the disabled tint applies even if no image colour is set.
            const auto drawn = image->copy();
            if (tint) drawn->tint(*tint);
            const QSizeF s = drawn->size();
            p.drawImage(*drawn,
                        QRectF(r.left() + (r.width() - s.width()) * 0.5, r.top() + (r.height() - s.height()) * 0.5,
                               s.width(), s.height()),
                        appkit::Compositing::SourceAtop);
        }
        // The contains test matters: operator[] on this non-const map would insert an empty title
        // for an image-only segment.
        if (segmentTexts_.contains(i)) {
            const Title& title = segmentTexts_[i];
            p.drawText(title.text, font, title.color, r, Qt::AlignCenter);
        }
    }
}

// Entering counts as a move, so the highlight appears without waiting for further motion.
void QVESegmentedControl::mouseEntered(const appkit::MouseEvent& event) { mouseMoved(event); }

void QVESegmentedControl::mouseMoved(const appkit::MouseEvent& event) {
    if (!isEnabled()) return;
    setHighlightedSegment(segmentAtPosition(appkit::convertPoint(event.locationInWindow, nullptr, this)));
}

// Cleared even while disabled, so no highlight outlives the pointer.
void QVESegmentedControl::mouseExited(const appkit::MouseEvent&) { setHighlightedSegment(-1); }

// The segment under the release decides, wherever the press began. A release outside the bounds
// changes nothing, and releasing on the selected segment sends no action.
void QVESegmentedControl::mouseUp(const appkit::MouseEvent& event) {
    if (!isEnabled()) return;
    const int s = segmentAtPosition(appkit::convertPoint(event.locationInWindow, nullptr, this));
    if (s < 0) return;
    // The old index is read before it is overwritten, and the selection is set before the action
    // goes out, so a receiver that asks for the value gets the new title.
    const int old = selectedSegment_;
    setSelectedSegment(s);
    if (s != old) sendAction();
}

void QVESegmentedControl::mousePressEvent(QMouseEvent* event) {
    // Taken, so the release comes here; a press itself changes nothing.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        View::mousePressEvent(event);
}

void QVESegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mouseReleaseEvent(event);
    event->accept();
    mouseUp(appkit::MouseEvent::fromQt(event, this));
}

bool QVESegmentedControl::sendAction() {
    if (targetAction_.hasTarget()) return targetAction_.send(this);
    reportUpdate();
    return true;
}

QVariant QVESegmentedControl::standardizedValue() const {
    if (!segmentTexts_.contains(selectedSegment_)) return {};
    return segmentTexts_[selectedSegment_].text;
}

// With duplicate titles the highest index wins, as the map is walked in ascending order without
// stopping. A string matching no title clears the selection, while a null variant is ignored and
// leaves it alone.
void QVESegmentedControl::setStandardizedValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return;
    setSelectedSegment(-1);
    for (auto it = segmentTexts_.cbegin(); it != segmentTexts_.cend(); ++it)
        if (it->text == value.toString()) setSelectedSegment(it.key());
}
