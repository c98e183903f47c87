/*
 * Works out a new frame origin for a view, one axis at a time, as offset plus the view's own share
 * plus the reference's share. alignView decodes the rule's four 2-bit fields, brings the
 * reference's frame into the view's superview and writes the rounded origin. alignSubtitle is a
 * call to it with a fixed rule.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/aligner/QVEControlAligner.h>

#include <QWidget>

namespace {

// The moved view's share: keep, minimum, maximum or centre.
double ownPart(std::int64_t field, double origin, double size) {
    switch (field) {
    case 3:
        return -0.5 * size;
    case 2:
        return -size;
    case 1:
        return 0;
    default:
        // With field 0 the view's origin stays in the sum, so raw 0 simply moves the view by the
        // offset.
        return origin;
    }
}

// The reference's share: nothing, minimum, maximum or middle.
double referencePart(std::int64_t field, double origin, double size) {
    switch (field) {
    case 3:
        return origin + 0.5 * size;
    case 2:
        return origin + size;
    case 1:
        return origin;
    default:
        return 0;
    }
}

} // namespace

void QVEControlAligner::alignView(QWidget* view, QWidget* reference, QVEControlAlignmentRule rule, double dx,
                                  double dy) {
    if (!view || !reference) return;
    QWidget* superview = view->isWindow() ? nullptr : view->parentWidget();
    if (!superview) return;
    QRectF f = appkit::frame(reference);
    if (!reference->isWindow() && reference->parentWidget())
        f = appkit::convertRect(f, reference->parentWidget(), superview);
    const QRectF v = appkit::frame(view);
    const std::int64_t raw = rule.rawValue;
    // Subtitle, 159 or binary 10 01 11 11, has x fields 3 and 3: view width 40, reference x 100
    // and width 60 give dx - 20 + 130.
    double x = dx + ownPart(raw & 0x03, v.x(), v.width()) + referencePart((raw >> 2) & 0x03, f.x(), f.width());
    double y = dy + ownPart((raw >> 4) & 0x03, v.y(), v.height()) + referencePart((raw >> 6) & 0x03, f.y(), f.height());
    appkit::setFrameOrigin(view, QPointF(appkit::roundHalfAway(x), appkit::roundHalfAway(y)));
}

void QVEControlAligner::alignSubtitle(QWidget* subtitle, QWidget* reference, QPointF offset) {
    alignView(subtitle, reference, QVEControlAlignmentRule::Subtitle, offset.x(), offset.y());
}
