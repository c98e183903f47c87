#pragma once

// Views: a tree of rectangles painted with QPainter, in points, origin top-left, y down.
//
// Geometry follows the usual view model: a view's bounds (its own coordinate space:
// origin and size) sit in its superview around center, turned by transform about the
// anchor point (a fraction of the bounds, default the middle). frame() is the
// superview-space box of the transformed bounds.
//
// Changes of alpha, center, bounds, transform and background colour inside
// View::animate() become animations on the animation layer (so they run on the
// foundation clock); the view paints its presentation values while they run.
//
// Every change marks the window region the view covers, so a window repaints only
// what changed. Main thread only.

#include <platform/animation/animatable.h>
#include <platform/animation/timingfunction.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace ui {

class View;
class ViewController;
class Window;
class GestureRecognizer;
using ViewRef = std::shared_ptr<View>;
using GestureRecognizerRef = std::shared_ptr<GestureRecognizer>;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Anything with a place on screen and a time: touches, and the remote's cursor.
class ScreenInput {
public:
    virtual ~ScreenInput() = default;
    // In view's coordinates; null: window coordinates.
    virtual QPointF locationInView(const View* view) const = 0;
    virtual QPointF previousLocationInView(const View* view) const = 0;
    virtual double timestamp() const = 0;
};

// One finger (or mouse button) from touch-down to lift-off; the same object is handed
// to every phase.
class Touch : public ScreenInput {
public:
    TouchPhase phase() const { return phase_; }
    // Seconds of the foundation clock at the latest change.
    double timestamp() const override { return timestamp_; }
    int tapCount() const { return tapCount_; }
    int identifier() const { return id_; }
    // The view hit when the touch began (null once it is gone).
    ViewRef view() const { return view_.lock(); }
    Window* window() const { return window_; }
    // Location in view's coordinates; null: window coordinates.
    QPointF locationInView(const View* view) const override;
    QPointF previousLocationInView(const View* view) const override;
    QPointF windowLocation() const { return location_; }

    // Used by the window.
    void update(TouchPhase phase, const QPointF& windowPoint, double timestamp);
    Touch(int id, Window* window, const QPointF& windowPoint, double timestamp);
    void setView(const ViewRef& v) { view_ = v; }
    void setTapCount(int n) { tapCount_ = n; }

private:
    int id_;
    Window* window_;
    std::weak_ptr<View> view_;
    TouchPhase phase_ = TouchPhase::Began;
    QPointF location_, previous_;
    double timestamp_ = 0;
    int tapCount_ = 1;
};
using TouchRef = std::shared_ptr<Touch>;
using Touches = std::vector<TouchRef>;

// Remote-control buttons.
enum class PressType { UpArrow, DownArrow, LeftArrow, RightArrow, Select, Menu, PlayPause };
struct Press {
    PressType type;
    double timestamp = 0;
};

// Receives touches and presses; what it does not handle goes to nextResponder().
class Responder {
public:
    virtual ~Responder() = default;
    virtual Responder* nextResponder() const { return nullptr; }
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);
    virtual void pressesBegan(const std::vector<Press>& presses);
    virtual void pressesEnded(const std::vector<Press>& presses);
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, TopLeft };

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    // Start from what is on screen now instead of from the old model value.
    bool beginFromCurrentState = false;
    bool allowUserInteraction = false;
};

class View : public Responder, public animation::Animatable, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const QRectF& frame);
    ~View() override;
    static ViewRef make(const QRectF& frame = {}) { return std::make_shared<View>(frame); }
    ViewRef ref() { return shared_from_this(); }

    // ---- Geometry (model values) ----
    QRectF frame() const;
    // Sets center and bounds size so that the untransformed box is rect.
    virtual void setFrame(const QRectF& rect);
    QRectF bounds() const { return bounds_; }
    virtual void setBounds(const QRectF& bounds);
    QPointF center() const { return center_; }
    virtual void setCenter(const QPointF& center);
    const QTransform& transform() const { return transform_; }
    void setTransform(const QTransform& t);
    // Changing it moves the view (as the layer does); setAnchorPointInPlace keeps it where it is.
    QPointF anchorPoint() const { return anchor_; }
    void setAnchorPoint(const QPointF& anchor);
    void setAnchorPointInPlace(const QPointF& anchor);

    // ---- Appearance ----
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    std::optional<QColor> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<QColor> c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool c);
    // Content and subviews show only where the mask is opaque: a view (laid out in this
    // view's bounds space by its frame) or an image stretched over the bounds.
    const ViewRef& maskView() const { return maskView_; }
    void setMaskView(ViewRef mask);
    const QImage& maskImage() const { return maskImage_; }
    void setMaskImage(const QImage& image);
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool on) { interaction_ = on; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // ---- Presentation (what is on screen now, animations applied) ----
    double presentationAlpha() const { return pAlpha_ ? *pAlpha_ : alpha_; }
    QPointF presentationCenter() const { return pCenter_ ? *pCenter_ : center_; }
    QRectF presentationBounds() const { return pBounds_ ? *pBounds_ : bounds_; }
    QTransform presentationTransform() const { return pTransform_ ? *pTransform_ : transform_; }
    std::optional<QColor> presentationBackgroundColor() const;
    QRectF presentationFrame() const;

    // ---- Tree ----
    View* superview() const { return superview_; }
    const std::vector<ViewRef>& subviews() const { return subviews_; }
    // The view leaves its former superview first; a view cannot hold itself or an ancestor.
    void addSubview(const ViewRef& view);
    void insertSubview(const ViewRef& view, size_t index);
    void insertSubviewBelow(const ViewRef& view, const View* sibling);
    void insertSubviewAbove(const ViewRef& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOf(const View* ancestor) const;
    ViewRef viewWithTag(int tag);
    // The window whose tree holds this view, or null.
    Window* window() const;
    // Called before the view joins or leaves a superview / window (null: leaves).
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}

    // The controller whose view this is (responder chain).
    ViewController* viewController() const { return controller_; }
    Responder* nextResponder() const override;

    // ---- Layout ----
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view (when marked) and then its subviews, top down.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    // Frames follow the superview's bounds size: each set field takes that fraction of it.
    struct Proportions {
        std::optional<double> x, y, width, height; // of the superview's width / height
        std::optional<double> centerX, centerY;
    };
    void setProportions(std::optional<Proportions> p);
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();

    // ---- Coordinates ----
    // This view's bounds space -> its superview's space (presentation values when asked).
    QTransform transformToSuperview(bool presentation = false) const;
    // Bounds space -> window (root) space.
    QTransform transformToWindow(bool presentation = false) const;
    QPointF convertPointToView(const QPointF& p, const View* other) const; // other null: window
    QPointF convertPointFromView(const QPointF& p, const View* other) const;
    QRectF convertRectToView(const QRectF& r, const View* other) const;
    QRectF convertRectFromView(const QRectF& r, const View* other) const;

    // ---- Hit testing ----
    // Whether a point of the bounds space counts as on the view.
    virtual bool pointInside(const QPointF& point) const;
    // The deepest shown, interactive view under the point (bounds space), front first.
    virtual ViewRef hitTest(const QPointF& point);

    // ---- Gestures ----
    void addGestureRecognizer(const GestureRecognizerRef& g);
    void removeGestureRecognizer(const GestureRecognizer* g);
    const std::vector<GestureRecognizerRef>& gestureRecognizers() const { return gestures_; }

    // ---- Drawing ----
    // Paints the content in bounds space (after the background, before the subviews);
    // it leaves the painter's state (clip, transform, opacity) as it found it.
    virtual void draw(QPainter& painter, const QRectF& rect) const;
    // Marks the region the view covers for repainting.
    void setNeedsDisplay();
    // The view and its subviews painted into an image of its bounds size; null when empty.
    QImage snapshot(double scale = 1.0) const;
    // Paints this view (presentation values) into a painter set to its superview's space.
    void paint(QPainter& painter, double scale, const QRectF* windowClip = nullptr) const;
    // The window-space box this view and its subviews cover (presentation values).
    QRectF windowCoverage() const;

    // ---- Animations ----
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    // Changes made by animations to animatable properties run over duration after delay.
    // The completion runs once, on a later main-queue turn, when the last of them stopped.
    static void animate(double duration, double delay, AnimationOptions options, const Animations& animations,
                        Completion completion = nullptr);
    static void animate(double duration, const Animations& animations, Completion completion = nullptr) {
        animate(duration, 0, {}, animations, std::move(completion));
    }
    // Changes inside happen at once, also inside an animation block.
    static void performWithoutAnimation(const Animations& changes);
    // A cross-dissolve: the view's old picture fades out while the new one fades in.
    // A dissolve still running on the view is ended first (endTransition), so each
    // completion belongs to its own transition and runs before the next one's changes.
    static void transition(const ViewRef& view, double duration, const Animations& changes,
                           Completion completion = nullptr);
    // Ends the cross-dissolve running on the view, if any: the old picture goes and its
    // completion runs now, with finished false.
    void endTransition();
    // Stops every animation on the view; it shows its model values.
    void removeAllViewAnimations();

    // Animatable.
    QVariant modelValueForKeyPath(const QString& keyPath) const override;
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override;
    void presentationValueCleared(const QString& keyPath) override;

    // Empties the view: subviews unloaded and removed, then it leaves its superview.
    virtual void unload();

protected:
    // Hooks for subclasses: the bounds changed (scroll views move their content).
    virtual void boundsDidChange(const QRectF& oldBounds) { (void)oldBounds; }
    void invalidateCoverage();
    // Set by subclasses whose draw() paints nothing, so painting passes them quickly;
    // a subclass of those that draws clears it again.
    bool drawsNothing_ = false;
    // Records the change of an animatable key path; inside an animation block it animates.
    void animatableChange(const char* keyPath, const QVariant& from, const std::function<void()>& apply);

private:
    friend class Window;
    friend class ViewController;
    friend QRectF localCoverage(const View& v);
    // deviceClip: the repainted region's box in the painter's device pixels.
    void paintContent(QPainter& painter, double scale, const QRectF* deviceClip, const QTransform& world,
                      double opacity) const;
    void paintTree(QPainter& painter, double scale, const QRectF* deviceClip, const QTransform& outerWorld,
                   double outerOpacity) const;
    // Paints the shown subviews whose box meets deviceClip; world: this view's bounds space.
    void paintSubviews(QPainter& painter, double scale, const QRectF* deviceClip, const QTransform& world,
                       double opacity) const;
    // localCoverage in the superview's space, kept between changes.
    const QRectF& superCoverage() const {
        if (!superCoverage_) keepSuperCoverage();
        return *superCoverage_;
    }
    void keepSuperCoverage() const;
    // The anchor point's place in a box of the bounds space.
    QPointF anchorIn(const QRectF& b) const {
        return QPointF(b.x() + anchor_.x() * b.width(), b.y() + anchor_.y() * b.height());
    }
    void setWindowRoot(Window* w) { rootWindow_ = w; }
    void notifyWindowChange(Window* newWindow);
    void applyProportions();

    QRectF bounds_;
    QPointF center_;
    QTransform transform_;
    QPointF anchor_{0.5, 0.5};
    double alpha_ = 1;
    bool hidden_ = false;
    std::optional<QColor> background_;
    double cornerRadius_ = 0;
    bool clips_ = false;
    bool interaction_ = true;
    int tag_ = 0;
    ViewRef maskView_;
    QImage maskImage_;
    std::optional<double> pAlpha_;
    std::optional<QPointF> pCenter_;
    std::optional<QRectF> pBounds_;
    std::optional<QTransform> pTransform_;
    std::optional<QColor> pBackground_;
    std::optional<QImage> transitionImage_;            // the old picture during a cross-dissolve
    std::optional<double> transitionFade_;             // its opacity
    uint64_t transitionSerial_ = 0;                    // which dissolve the fade belongs to
    std::shared_ptr<Completion> transitionCompletion_; // the running dissolve's, until it runs
    View* superview_ = nullptr;
    Window* rootWindow_ = nullptr;
    ViewController* controller_ = nullptr;
    std::vector<ViewRef> subviews_;
    std::vector<GestureRecognizerRef> gestures_;
    std::optional<Proportions> proportions_;
    bool needsLayout_ = true;
    bool descendantNeedsLayout_ = false; // some view below waits for layout
    // The box of this view and its subviews in its bounds space, kept between changes
    // because painting asks for it every frame.
    mutable std::optional<QRectF> coverage_;
    mutable std::optional<QRectF> superCoverage_; // the same in the superview's space
};

// Timing curve of an animation curve.
animation::TimingFunction timingFunctionFor(AnimationCurve curve);

} // namespace ui
