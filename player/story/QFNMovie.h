#pragma once

// A movie page: a story page whose content is a movie of the app's bundle instead
// of a scene. The movie fills a 4:3 frame that covers the page, placed by the
// page's alignment; it plays when the page shows and turns to the next page when
// it ends (also when it fails). A string file gives it a one-line narration
// script, played by a narration controller when the host attaches one.

#include <player/story/QFNScene.h>

class QFNMovie : public QFNScene {
    Q_OBJECT
public:
    Q_INVOKABLE QFNMovie();
    // thumbName is not used.
    static std::shared_ptr<QFNMovie> movieNamed(const QString& movieName, const QString& trackedName,
                                                const QString& movieTrackedName, const QString& stringFile,
                                                const QString& thumbName = QString());

    // The story page's set-up, not readable, then the movie's keys.
    void initWithParameters(const QVariantMap& parameters) override;
    // Lays out the movie instead of loading a scene; always succeeds.
    void loadWithCompletion(Completion completion) override;
    // The movie placed again for the resized screen.
    bool updateForScreen() override;
    void didShowPage() override;
    void startMovie();
    void startNarration();
    // The narration line of the string file in a script of one bin, or null without one.
    std::shared_ptr<QFNDiscourseScript> scriptForScene();
    void moviePlayerDidFinishPlaying(QFNMoviePlayerController* player, bool successfully) override;

    QString movieName() const { return movieName_; }
    QString movieTrackedName() const { return movieTrackedName_; }
    QString stringFileName() const { return stringFileName_; }
    std::shared_ptr<QFNMoviePlayerController> moviePlayerController() const { return moviePlayer_.lock(); }
    QFNDiscourseControllerRef narrationController() const { return narrationController_.lock(); }
    void setNarrationController(const QFNDiscourseControllerRef& controller) { narrationController_ = controller; }
    // The bundle's movie file, or empty when the name is no plain name or the file is missing.
    QString moviePath() const;

    static const QString NarrationBinName; // "QFNBookContentViewControllerNarrationControllerBin"
    static const QString NarrationTrigger; // "Narration"

private:
    QString movieName_;
    QString movieTrackedName_;
    QString stringFileName_;
    std::weak_ptr<QFNMoviePlayerController> moviePlayer_;
    void placeMovie();
    std::weak_ptr<QFNDiscourseController> narrationController_;
};
