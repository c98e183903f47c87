#pragma once

// Controls and buttons. A control tracks a touch: touch down highlights it, moving
// out of it unhighlights it, lifting inside sends TouchUpInside (outside:
// TouchUpOutside). Disabled controls take no touches.
//
// A button shows a background image, an image and a title per state; a state
// without its own falls back to the normal state's.

#include <platform/ui/imageview.h>
#include <platform/ui/label.h>

#include <functional>
#include <map>
#include <vector>

namespace ui {

enum ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    PrimaryActionTriggered = 1u << 13,
    AllTouchEvents = 0x0FFFu,
};

// Bits of a state; Normal is none of them.
enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1, StateDisabled = 2, StateSelected = 4 };

class Control : public View {
public:
    using Action = std::function<void(Control&)>;
    Control() = default;
    explicit Control(const QRectF& frame) : View(frame) {}

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    unsigned state() const;
    bool isTracking() const { return tracking_; }

    // Returns an id for removeTarget. target: an identity for removal by owner (may be null).
    int addTarget(const void* owner, unsigned events, Action action);
    void removeTarget(const void* owner, unsigned events = ~0u);
    void removeTarget(int id);
    void sendActions(unsigned events);

    ViewRef hitTest(const QPointF& point) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    // A press of the remote's select button over a focused control.
    void pressesEnded(const std::vector<Press>& presses) override;

protected:
    // Called after any of enabled / highlighted / selected changed.
    virtual void stateDidChange() {}

private:
    struct Target {
        int id;
        const void* owner;
        unsigned events;
        Action action;
    };
    std::vector<Target> targets_;
    int nextId_ = 1;
    bool enabled_ = true, highlighted_ = false, selected_ = false, tracking_ = false;
};

class Button : public Control {
public:
    Button();
    explicit Button(const QRectF& frame);

    void setImage(const QImage& image, unsigned state = StateNormal);
    QImage imageForState(unsigned state) const;
    void setBackgroundImage(const QImage& image, unsigned state = StateNormal);
    QImage backgroundImageForState(unsigned state) const;
    void setTitle(const QString& title, unsigned state = StateNormal);
    QString titleForState(unsigned state) const;
    void setTitleColor(const QColor& color, unsigned state = StateNormal);
    QColor titleColorForState(unsigned state) const;
    // Images drawn darker while highlighted (default on).
    bool adjustsImageWhenHighlighted() const { return adjustsHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool a) {
        adjustsHighlighted_ = a;
        refresh();
    }
    bool adjustsImageWhenDisabled() const { return adjustsDisabled_; }
    void setAdjustsImageWhenDisabled(bool a) {
        adjustsDisabled_ = a;
        refresh();
    }

    // What is shown now.
    QImage currentImage() const { return imageForState(state()); }
    QString currentTitle() const { return titleForState(state()); }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) const override;

protected:
    void stateDidChange() override { refresh(); }
    void refresh();

private:
    template <typename T> static T lookup(const std::map<unsigned, T>& m, unsigned state);
    std::map<unsigned, QImage> images_, backgrounds_;
    std::map<unsigned, QString> titles_;
    std::map<unsigned, QColor> colors_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<Label> titleLabel_;
    bool adjustsHighlighted_ = true;
    bool adjustsDisabled_ = true;
};

} // namespace ui
