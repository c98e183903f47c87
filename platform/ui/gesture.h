#pragma once

// Gesture recognizers: they see the touches of their view (and its subviews) before
// the views do. Discrete ones (tap, swipe) go Possible -> Recognized (or Failed);
// continuous ones (long press, pan) Possible -> Began -> Changed... -> Ended (or
// Cancelled). Once one begins or is recognized its view's touches are cancelled
// (cancelsTouchesInView). Targets hear every state change but Possible and Failed.

#include <platform/ui/view.h>

#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    virtual ~GestureRecognizer() = default;

    GestureState state() const { return state_; }
    View* view() const { return view_; }
    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool c) { cancelsTouches_ = c; }
    // The centroid of the current touches (or of the last ones) in view's space; null: window.
    QPointF locationInView(const View* view) const;
    int numberOfTouches() const { return int(touches_.size()); }

    // Delivery from the window.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);
    // Back to Possible once every touch is gone and the gesture is over.
    virtual void reset();
    void setView(View* v) { view_ = v; }

protected:
    void setState(GestureState s);
    void track(const Touches& touches, bool remove);
    Touches touches_;
    QPointF lastWindowLocation_;

private:
    View* view_ = nullptr;
    GestureState state_ = GestureState::Possible;
    std::vector<Action> actions_;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    int numberOfTapsRequired = 1;
    double allowableMovement = 10;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

private:
    QPointF start_;
    int taps_ = 0;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    ~LongPressGestureRecognizer() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    void reset() override;

private:
    void cancelTimer();
    QPointF start_;
    unsigned long long timer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    // Movement before the pan begins.
    double threshold = 10;
    QPointF translationInView(const View* view) const;
    void setTranslation(const QPointF& translation, const View* view);
    // Points per second, from the latest moves.
    QPointF velocityInView(const View* view) const;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    void reset() override;

private:
    QPointF start_;    // window space
    QPointF velocity_; // window points per second
    double lastTime_ = 0;
    QPointF lastPoint_;
};

enum SwipeDirection { SwipeRight = 1, SwipeLeft = 2, SwipeUp = 4, SwipeDown = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    int direction = SwipeRight;
    double minimumDistance = 50;
    double maximumDuration = 0.5;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;

private:
    QPointF start_;
    double startTime_ = 0;
};

} // namespace ui
