#pragma once

// The desktop-toolkit side of a widget: frames in the superview's coordinates with y
// up unless the superview is flipped, autoresizing, resize hooks that receive the old
// size, intrinsic size, a view shadow and one hover tracking area.
//
// A kit view derives from View<SomeQtWidget>. Plain Qt widgets without these hooks
// count as flipped (their children's frames are Qt's own geometry), so a kit view can
// sit in any Qt container. All conversion to and from Qt's y-down geometry happens in
// geometry.cpp; no view converts for itself.

#include <platform/appkit/events.h>
#include <platform/appkit/shadow.h>

#include <QEvent>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <utility>

namespace appkit {

// Autoresizing mask bits, as the original toolkit numbers them.
enum Autoresizing : unsigned {
    ViewNotSizable = 0,
    ViewMinXMargin = 1,
    ViewWidthSizable = 2,
    ViewMaxXMargin = 4,
    ViewMinYMargin = 8,
    ViewHeightSizable = 16,
    ViewMaxYMargin = 32,
};

// Tracking-area options, as the original toolkit numbers them.
enum TrackingOption : unsigned {
    TrackingMouseEnteredAndExited = 0x01,
    TrackingMouseMoved = 0x02,
    TrackingCursorUpdate = 0x04,
    TrackingActiveWhenFirstResponder = 0x10,
    TrackingActiveInKeyWindow = 0x20,
    TrackingActiveInActiveApp = 0x40,
    TrackingActiveAlways = 0x80,
    TrackingAssumeInside = 0x100,
    TrackingInVisibleRect = 0x200,
    TrackingEnabledDuringMouseDrag = 0x400,
};
// Entered and exited, active in the active application, in the visible rectangle.
constexpr unsigned DefaultHoverTracking = 0x241;

struct TrackingArea {
    QRectF rect; // in the view's coordinates; ignored with TrackingInVisibleRect
    unsigned options = DefaultHoverTracking;
};

class ViewHooks {
public:
    virtual ~ViewHooks();

    virtual bool isFlipped() const { return false; }
    // True promises that the view covers its whole bounds with opaque colour and leaves
    // every pixel opaque (no translucent copy or clear); the view then paints straight
    // onto the window, without a layer of its own, since nothing beneath shows through.
    virtual bool isOpaque() const { return false; }
    // Called with the old size after the frame size changed; the default resizes every
    // subview by its autoresizing mask (when autoresizesSubviews is on).
    virtual void resizeSubviewsWithOldSize(const QSizeF& oldSize);
    // Called on each subview by the default resizeSubviewsWithOldSize; the default
    // applies the autoresizing mask.
    virtual void resizeWithOldSuperviewSize(const QSizeF& oldSuperviewSize);
    // The frame the view takes when its owner places it at the given one (setFrame, or a
    // layout pass through setQtGeometry); moving or resizing a placed frame keeps it as is.
    virtual QRectF placedFrame(const QRectF& given) const { return given; }
    // -1 in a component means no intrinsic metric.
    virtual QSizeF intrinsicContentSize() const { return {-1, -1}; }
    // The update-constraints pass runs this on views that asked for it.
    virtual void updateConstraints() {}
    virtual void viewDidMoveToSuperview() {}
    virtual void viewDidMoveToWindow() {}
    // Hover, from the tracking area (see setTrackingArea).
    virtual void mouseEntered(const MouseEvent&) {}
    virtual void mouseExited(const MouseEvent&) {}
    virtual void mouseMoved(const MouseEvent&) {}

    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    bool needsUpdateConstraints() const { return needsUpdateConstraints_; }
    void setNeedsUpdateConstraints(bool on);
    void invalidateIntrinsicContentSize();

    // The view's shadow: cast by everything it draws, inside its own bounds.
    const std::optional<Shadow>& shadow() const { return shadow_; }
    void setShadow(std::optional<Shadow> s);

    // One tracking area per view: setting one replaces the previous; none stops hover.
    const std::optional<TrackingArea>& trackingArea() const { return trackingArea_; }
    void setTrackingArea(std::optional<TrackingArea> area);
    bool isMouseInside() const { return mouseInside_; }

    QWidget* widget() const { return widget_; }
    // Runs the resize hooks for a size Qt changed without telling yet (a hidden
    // widget's resize); frames are read and set against the settled size.
    void settleSize();

protected:
    explicit ViewHooks(QWidget* self);
    // The View template shows every event here before its own handling.
    void noteViewEvent(QEvent* event);

private:
    friend void applyQtGeometry(QWidget*, const QRect&);
    void sizeChanged(const QSizeF& oldSize);
    void updateHover(const QPointF& qtPos, const QMouseEvent* event, bool leaving);

    QWidget* widget_;
    QSizeF lastSize_;
    unsigned autoresizingMask_ = ViewNotSizable;
    bool autoresizesSubviews_ = true;
    bool needsUpdateConstraints_ = false;
    bool mouseInside_ = false;
    std::optional<Shadow> shadow_;
    std::optional<TrackingArea> trackingArea_;
};

// A Qt widget class with the hooks above. Base is any QWidget subclass whose
// constructor takes the parent.
template <class Base = QWidget> class View : public Base, public ViewHooks {
public:
    explicit View(QWidget* parent = nullptr) : Base(parent), ViewHooks(this) {}

protected:
    bool event(QEvent* event) override {
        noteViewEvent(event);
        return Base::event(event);
    }
};

// The hooks of a widget, or none for a plain Qt widget.
ViewHooks* hooks(const QWidget* widget);

} // namespace appkit
