#pragma once

// Loading screens: pages the root controller shows between two pages. Each holds
// for its holding time after beginTransitionWithCompletion and then calls the
// root's continuation, while the next page loads behind it.
//
//   QFNGenericLoadingViewController      the theme's loading image and a glinting
//                                        "LOADING" label; one shared instance
//   QFNFadingArtLoadingViewController    an artwork revealed through a growing,
//                                        turned mask, with an optional narration
//   QFNMovieLoadingViewController        a movie, holding for its length
//
// Main thread only.

#include <ui/imageview.h>
#include <ui/label.h>
#include <player/QFNTransitionLoading.h>
#include <player/QFNViewController.h>

#include <QColor>

#include <functional>
#include <memory>

class QFNGlintView;

class QFNLoadingViewController : public QFNViewController, public QFNTransitionLoading {
    Q_OBJECT
public:
    using TransitionCompletion = std::function<void()>;

    Q_INVOKABLE QFNLoadingViewController();

    // The page's set-up, then untracked, holding time 0 and no interface part.
    void initWithParameters(const QVariantMap& parameters) override;

    bool doesAllowTransitionMusic() const override { return true; }
    // Keeps the completion and calls it holdingTime seconds later (read now) on the
    // main queue, when the view is still in a window. Each call holds for its own
    // time: an earlier call's timer never runs a later call's completion.
    void beginTransitionWithCompletion(TransitionCompletion completion) override;
    // Calls the stored completion when the view is in a window, drops it otherwise.
    void finishTransition();

    double holdingTime() const { return holdingTime_; }
    void setHoldingTime(double seconds) { holdingTime_ = seconds; }
    const TransitionCompletion& completion() const { return completion_; }
    void setCompletion(TransitionCompletion completion);

private:
    TransitionCompletion completion_;
    // Which call of beginTransitionWithCompletion the stored completion came from.
    quint64 holdSerial_ = 0;
    double holdingTime_ = 0;
};

class QFNFadingArtLoadingViewController : public QFNLoadingViewController {
    Q_OBJECT
public:
    // No art, no narration.
    Q_INVOKABLE QFNFadingArtLoadingViewController();
    // Holding time 2.0 and the warm default background.
    explicit QFNFadingArtLoadingViewController(const QString& artName, const QString& narrationName = QString());
    static std::shared_ptr<QFNFadingArtLoadingViewController> withArtName(const QString& artName,
                                                                          const QString& narrationName = QString());

    // Art and narration names from the configuration keys; holding time 0 and the
    // page's own background.
    void initWithParameters(const QVariantMap& parameters) override;
    // Builds the artwork and its mask anew; a narration sets the holding time to
    // its length + 0.5 s.
    void viewWillAppear(bool animated) override;
    // Plays the narration.
    void viewDidAppear(bool animated) override;
    void unload() override;

    void _fillDeviceScreenWithBackground();
    void _configureMaskTile(const std::shared_ptr<ui::ImageView>& tile, const QPointF& point, double delay,
                            double finalOpacity, double rotation, double finalScale);

    QString artName() const { return artName_; }
    void setArtName(const QString& name) { artName_ = name; }
    QString narrationName() const { return narrationName_; }
    void setNarrationName(const QString& name) { narrationName_ = name; }
    // The artwork view of the current appearance, or null.
    std::shared_ptr<ui::ImageView> background() const { return background_.lock(); }

    // FCE4C0.
    static QColor defaultBackgroundColor();
    // The bundle's "caf" file of the narration, or empty when the name is no plain name.
    QString narrationPath() const;

private:
    QString artName_;
    QString narrationName_;
    std::weak_ptr<ui::ImageView> background_;
};

class QFNGenericLoadingViewController : public QFNLoadingViewController {
    Q_OBJECT
public:
    Q_INVOKABLE QFNGenericLoadingViewController();
    // The shared instance, made once.
    static std::shared_ptr<QFNGenericLoadingViewController> mainInstance();

    // The theme's current image and colours, at every appearance.
    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::ImageView> sprite() const { return sprite_.lock(); }
    std::shared_ptr<ui::Label> label() const { return label_.lock(); }
    std::shared_ptr<QFNGlintView> labelContainer() const { return labelContainer_.lock(); }

private:
    void viewDidLoad();
    QPointF pageMiddle() const;
    // The views belong to the page's view, not to the load: they survive unload.
    std::weak_ptr<ui::ImageView> sprite_;
    std::weak_ptr<ui::Label> label_;
    std::weak_ptr<QFNGlintView> labelContainer_;
};

class QFNMovieLoadingViewController : public QFNLoadingViewController {
    Q_OBJECT
public:
    Q_INVOKABLE QFNMovieLoadingViewController();
    // Black, the movie filling the page; holds for the movie's length (0 when it
    // cannot be read).
    QFNMovieLoadingViewController(const QString& movieName, const QString& path);
    static std::shared_ptr<QFNMovieLoadingViewController> withMovieName(const QString& movieName, const QString& path);

    void viewDidAppear(bool animated) override;
    const std::shared_ptr<QFNMoviePlayerController>& moviePlayerController() const { return moviePlayer_; }

private:
    std::shared_ptr<QFNMoviePlayerController> moviePlayer_;
};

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

FOUNDATION_DECLARE_OBJECT_TYPE(QFNLoadingViewController)
