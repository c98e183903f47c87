#pragma once

#include <platform/ui/view.h>

#include <QString>
#include <QVariant>

#include <memory>

// A view that shows a content view and now and then sweeps a bright band across
// the content's opaque pixels.
class QFNGlintView : public ui::View {
public:
    static constexpr double DefaultPause = 2.0;   // seconds between sweeps
    static constexpr double DefaultSpeed = 160.0; // points per second
    static constexpr double DefaultGlintWidth = 36.0;

    QFNGlintView();
    const ui::ViewRef& contentView() const { return content_; }
    void setContentView(const ui::ViewRef& view);
    double pause() const { return pause_; }
    void setPause(double seconds);
    double speed() const { return speed_; }
    void setSpeed(double pointsPerSecond);
    double glintWidth() const { return glintWidth_; }
    bool isGlinting() const { return glinting_; }
    void setGlinting(bool glinting);
    // The band's left edge now, in bounds points (negative while it waits).
    double glintPosition() const;

    QVariant modelValueForKeyPath(const QString& keyPath) const override;
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override;
    void presentationValueCleared(const QString& keyPath) override;
    void unload() override;

private:
    class Band;
    void restartSweep();
    ui::ViewRef content_;
    std::shared_ptr<ui::View> band_;
    double pause_ = DefaultPause;
    double speed_ = DefaultSpeed;
    double glintWidth_ = DefaultGlintWidth;
    bool glinting_ = false;
};
