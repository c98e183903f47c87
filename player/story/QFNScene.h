#pragma once

// The story page: a page controller that narrates its scene. On top of the page
// it adds
//   - autoplay: queued dialogue triggers narrated one after another when the page
//     shows, the interface non-interactable and node dialogue locked meanwhile, the
//     simulated camera brought back to rest at the end;
//   - the reading text: while a line plays, the words spoken so far, one per frame,
//     posted for the reading overlay in time with the narration;
//   - prompts: 2 s after the page went quiet, the prompt controller's hint and its
//     dialogue;
//   - completion: when the last completion requirement is removed the page is
//     complete, the chaperone flies in and the player is told;
//   - visits recorded in the reading progress.
// Autoplay, prompts, requirements and the chaperone are started by the host app;
// without it a page only plays the dialogue its interactions trigger.
//
// Triggers are compared with QFNAutoplayTrigger and QFNPromptTrigger by identity:
// the very constant, not a string of the same text. Main thread only.

#include <platform/animation/animatable.h>
#include <player/page/QFNViewController.h>
#include <player/story/QFNReadingChaperone.h>

#include <QSet>
#include <QStringList>

#include <memory>

extern const QString QFNAutoplayTrigger; // "QFNAutoplayTrigger"
extern const QString QFNPromptTrigger;   // "QFNPromptTrigger"

class QFNPromptController;

class QFNScene : public QFNViewController, public QFNReadingChaperoneDelegate {
    Q_OBJECT
public:
    Q_INVOKABLE QFNScene();
    ~QFNScene() override;

    // The experiments' defaults, read once per process: "dialogue is interruptable"
    // and "autoplay with camera crane" (zoom 1.5 when on, else 1.0).
    static bool defaultAutoplayIsInterruptible();
    static double defaultAutoplayZoom();
    static bool isTrigger(const QString& trigger, const QString& constant) {
        return trigger.constData() == constant.constData() && !constant.isEmpty();
    }

    // ---- Page overrides ----
    // Visibility QFNInterfaceVisibilityDefault unless the parameters give a number; readable; home button 0.
    void initWithParameters(const QVariantMap& parameters) override;
    void preloadWillComplete(bool success) override;
    void viewWillAppear(bool animated) override;
    void didShowPage() override;
    void unload() override;
    void updateWithInterval(double interval) override;
    void discourseBeganFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                   const QFNDiscourseLineRef& previousLine, bool successfully) override;
    void discourseEndedFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                   const QFNDiscourseLineRef& nextLine, bool successfully) override;
    bool discourseIsLocked() const override { return isAutoplaying_; }
    // Any touch or cursor press restarts the prompt wait.
    void touchesBegan(const ui::Touches& touches) override;
    void cursorInputBegan(const std::shared_ptr<ui::ScreenInput>& cursor) override;
    // Touching the chaperone turns to the next page.
    void inputBegan(const QFNInputRecognizerRef& recognizer) override;
    using QFNViewController::loadRenderedLayersFromDocument;
    // Adds the autoplay zoom to the node-building parameters.
    void loadRenderedLayersFromDocument(const QFNDocumentRef& document, const QVariantMap& parameters,
                                        const NodeConfiguration& configuration, Completion completion) override;

    // ---- Autoplay and camera ----
    void addAutoplaySequenceForTriggerID(const QString& triggerID);
    QStringList autoplayQueue() const;
    bool isAutoplaying() const { return isAutoplaying_; }
    bool autoplayIsInterruptible() const { return autoplayIsInterruptible_; }
    void setAutoplayIsInterruptible(bool interruptible) { autoplayIsInterruptible_ = interruptible; }
    double autoplayZoom() const { return autoplayZoom_; }
    void setAutoplayZoom(double zoom) { autoplayZoom_ = zoom; }
    double autoplayDrawScaleForScale(double scale) const { return std::min(autoplayZoom_ * scale, 1.0); }
    double autoplayPaneTransformScaleForScale(double scale) const { return scale / autoplayDrawScaleForScale(scale); }
    void _playAutoplayDiscourse();
    void _finishAutoplay(const QString& trigger, const QFNDiscourseLineRef& line, bool successfully);
    // Hooks for subclasses.
    virtual void autoplayEndedDiscourse(const QString& trigger, const QFNDiscourseLineRef& line, bool successfully) {
        (void)trigger, (void)line, (void)successfully;
    }
    virtual void _zoomForLine(const QFNDiscourseLineRef& line, double maximumDuration) {
        (void)line, (void)maximumDuration;
    }
    // Moves the simulated camera: the scene shown scaled, moved by the offset (kept
    // inside the scaled picture) and turned, eased out over the duration (at once
    // for 0 or less).
    void _simulateCameraMoveToOffset(const QPointF& offset, double scale, double angle, double duration);
    // The camera's transform as a transform of the page's picture (identity at rest).
    QTransform sublayerTransform() const;

    // ---- Prompts ----
    std::shared_ptr<QFNPromptController> promptController() const { return promptController_.lock(); }
    // The page owns the controller until it unloads; its view goes into the page's view.
    void attachPromptController(const std::shared_ptr<QFNPromptController>& controller);
    virtual void loadPrompts(const QVariant& prompts) { (void)prompts; }
    void startPrompts();
    void _playPromptForLine(const QFNDiscourseLineRef& line);
    // Restarts the 2 s wait and stops a showing or playing hint.
    void resetPrompts();
    void removePromptForInteraction(const QString& promptKey);

    // ---- Completion and progress ----
    QSet<QString> completionRequirements() const;
    void addCompletionRequirement(const QString& requirement);
    // Removes the requirement (none: nothing removed); an empty set completes the page.
    void checkCompletionAfterRemovingRequirement(const QString& requirement = QString());
    bool isCompleted() const { return complete_; }
    void setComplete(bool complete);
    void markBookCompleted();
    std::shared_ptr<QFNReadingChaperone> readingChaperone() const { return readingChaperone_.lock(); }
    void setReadingChaperone(const std::shared_ptr<QFNReadingChaperone>& chaperone) { readingChaperone_ = chaperone; }

    // ---- Reading text and navigation ----
    void _updateReadingInterfaceWithDiscourseLine(const QFNDiscourseLineRef& line);
    void _resetInterface();
    void readingInterfaceSkipButtonPressed();
    // Ask the player's navigator (the root controller) for the next or the default
    // content; nothing while the page's view is not in a window.
    void transitionToNextViewController();
    void transitionToHomeViewController();
    void _setCachedCharacterDocument(const foundation::ObjectRef& document, const QString& key);
    foundation::ObjectRef cachedCharacterDocument(const QString& key) const;

    quint64 currentTextTimingIndex() const { return textTimingIndex_; }
    quint64 currentTextCharacterIndex() const { return textCharacterIndex_; }

private:
    class Holder;
    class CameraRig;
    std::shared_ptr<Holder> holder(std::weak_ptr<Holder>& slot);
    void postRead(const QFNDiscourseLineRef& line, const QString& text, foundation::Range range);
    void postInteractable(bool interactable);

    bool complete_ = false;
    bool autoplayIsInterruptible_ = false;
    bool isAutoplaying_ = false;
    double autoplayZoom_ = 1.0;
    std::weak_ptr<QFNReadingChaperone> readingChaperone_;
    std::weak_ptr<QFNPromptController> promptController_;
    std::weak_ptr<Holder> requirements_;
    std::weak_ptr<Holder> autoplayQueue_;
    std::weak_ptr<Holder> cachedDocuments_;
    quint64 textTimingIndex_ = 0;
    quint64 textCharacterIndex_ = 0;
    std::unique_ptr<CameraRig> camera_;
};

using QFNSceneRef = std::shared_ptr<QFNScene>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNScene)
