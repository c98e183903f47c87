#pragma once

// The remote's cursor: a glass globe with a refraction picture and a shine that moves
// against the cursor's place on screen. It shows fully while used and dims to 0.7
// after 2.5 s without a move or press; pages take it as their input, since it answers
// where it is, where it was and a time stamp.

#include <platform/ui/imageview.h>

#include <memory>
#include <optional>

class QFNCursor : public ui::View, public ui::ScreenInput {
public:
    static const std::shared_ptr<QFNCursor>& mainInstance();
    QFNCursor();
    ~QFNCursor() override;

    static constexpr double IdleDelay = 2.5;

    void setCenter(const QPointF& center) override;
    bool wasRecentlyActive() const { return recentlyActive_; }
    void setRecentlyActive(bool active);
    unsigned cursorType() const { return cursorType_; }
    // 0 normal, 1 target; any other value leaves the globe without a picture.
    void setCursorType(unsigned type);
    unsigned state() const { return state_; }
    // 0 released (starts the idle delay), anything else pressed (records the press).
    void setState(unsigned state);

    QPointF locationInView(const ui::View* view) const override;
    QPointF previousLocationInView(const ui::View* view) const override;
    // While pressed the press position, else the current one.
    QPointF originalLocationInView(const ui::View* view) const;
    // Seconds since the last press; 0 before the first.
    double timestamp() const override;

    const std::shared_ptr<ui::ImageView>& shine() const { return shine_; }
    const std::shared_ptr<ui::ImageView>& refraction() const { return refraction_; }
    const std::shared_ptr<ui::ImageView>& globe() const { return globe_; }
    std::optional<double> lastPressDownDate() const { return lastPressDown_; }
    std::optional<double> lastUpdatedDate() const { return lastUpdated_; }
    QPointF previousLocation() const { return previousLocation_; }
    QPointF lastPressDownLocation() const { return lastPressDownLocation_; }

private:
    void queueRecentUpdateFade();
    void setInactive() { setRecentlyActive(false); }
    QPointF fromSuperview(const QPointF& p, const ui::View* view) const;

    bool recentlyActive_ = false;
    unsigned cursorType_ = 0;
    unsigned state_ = 0;
    std::shared_ptr<ui::ImageView> shine_, refraction_, globe_;
    std::optional<double> lastPressDown_, lastUpdated_;
    QPointF previousLocation_, lastPressDownLocation_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
