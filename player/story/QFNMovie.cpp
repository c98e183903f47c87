/*
 * Plays a movie from the bundle as a page and turns to the next page when it ends. Loading creates
 * the player and places its layer, while playback and the optional narration line wait until the
 * page is shown. The player belongs to the load and is held weakly here, so each step checks that
 * it still exists. A page without a movie file still loads and then moves on as soon as it is
 * shown.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/problems.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/story/QFNMovie.h>

#include <QDebug>

#include <cmath>

const QString QFNMovie::NarrationBinName = QStringLiteral("QFNBookContentViewControllerNarrationControllerBin");
const QString QFNMovie::NarrationTrigger = QStringLiteral("Narration");

QFNMovie::QFNMovie() = default;

std::shared_ptr<QFNMovie> QFNMovie::movieNamed(const QString& movieName, const QString& trackedName,
                                               const QString& movieTrackedName, const QString& stringFile,
                                               const QString& thumbName) {
    (void)thumbName;
    auto movie = std::make_shared<QFNMovie>();
    movie->setReadable(false);
    movie->setTrackedName(trackedName);
    movie->movieTrackedName_ = movieTrackedName;
    movie->movieName_ = movieName;
    movie->stringFileName_ = stringFile;
    return movie;
}

void QFNMovie::initWithParameters(const QVariantMap& parameters) {
    QFNScene::initWithParameters(parameters);
    // No reading text over a movie.
    setReadable(false);
    setTrackedName(parameters.value(QFNConfigurationTrackedName).toString());
    movieTrackedName_ = parameters.value(QFNConfigurationMovieTrackedName).toString();
    movieName_ = parameters.value(QFNConfigurationMovieName).toString();
    stringFileName_ = parameters.value(QFNConfigurationStringFileName).toString();
}

QString QFNMovie::moviePath() const {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    if (!bundle || !foundation::Bundle::isPlainFileName(movieName_)) return {};
    return bundle->pathForResource(movieName_, QStringLiteral("mp4"));
}

void QFNMovie::loadWithCompletion(Completion completion) {
    auto player = addLoadManagedObject(std::make_shared<QFNMoviePlayerController>());
    // Must be set before placeMovie, which finds the player through this pointer.
    moviePlayer_ = player;
    player->setTrackedName(movieTrackedName_);
    const QString path = moviePath();
    if (path.isEmpty())
        foundation::Problems::report(foundation::ProblemSeverity::Warning, QStringLiteral("movie ") + movieName_,
                                     QStringLiteral("no movie file in the bundle for %1").arg(movieName_));
    else
        player->setContentURL(QUrl::fromLocalFile(path));

    if (const auto layer = player->layer()) {
        placeMovie();
        view()->insertSubview(layer, 0);
    }
    // Reports success even without a file, so the page is still shown and startMovie can turn it.
    if (completion) completion(true);
}

// The movie covers the page in the design's 4 : 3 frame, moved by the page's alignment.
void QFNMovie::placeMovie() {
    const auto player = moviePlayer_.lock();
    const auto layer = player ? player->layer() : nullptr;
    if (!layer) return;
    const double s = deviceAssetRelativeScale();
    const double w0 = 1024 * s, h0 = 768 * s;
    const QRectF page = presentingBounds();
    const double wp = page.width(), hp = page.height();
    // The larger ratio covers the page: at scale 1, a page of 1366 x 768 gives about 1.334 and 1,
    // so the movie becomes 1366 x 1024.5. The asset scale cancels out of the final size.
    const double f = std::max(wp / w0, hp / h0);
    const double w = w0 * f, h = h0 * f;
    double x = page.x() + wp / 2.0, y = page.y() + hp / 2.0;
    const QPointF shift = offset();
    // With y growing downwards, 1 moves the movie by half its overflow so that the top edges meet,
    // and 3 makes the bottom edges meet. An overflow of 256.5 on a page 768 high moves the centre
    // from 384 to 512.25 for 1. 4 applies the page's own offset unless it is not finite, and other
    // values stay centred.
    switch (verticalAlignment()) {
    case 1:
        y += (h - hp) * 0.5;
        break;
    case 3:
        y -= (h - hp) * 0.5;
        break;
    case 4:
        if (std::isfinite(shift.y())) y += shift.y();
        break;
    default:
        break;
    }
    // Here 1 moves the movie left until the right edges meet, and 3 moves it right until the left
    // edges meet.
    switch (horizontalAlignment()) {
    case 1:
        x -= (w - wp) * 0.5;
        break;
    case 3:
        x += (w - wp) * 0.5;
        break;
    case 4:
        if (std::isfinite(shift.x())) x += shift.x();
        break;
    default:
        break;
    }
    layer->setBounds(QRectF(0, 0, w, h));
    layer->setCenter(QPointF(x, y));
}

bool QFNMovie::updateForScreen() {
    if (!QFNScene::updateForScreen()) return false;
    placeMovie();
    return true;
}

void QFNMovie::didShowPage() {
    QFNScene::didShowPage();
    startMovie();
    startNarration();
}

void QFNMovie::startMovie() {
    const auto player = moviePlayer_.lock();
    // Without a movie nothing would ever turn the page.
    if (!player || player->contentURL().isEmpty()) {
        transitionToNextViewController();
        return;
    }
    player->play();
}

// The narration is optional: a missing controller, script or line ends this quietly and leaves the
// movie playing.
void QFNMovie::startNarration() {
    const QFNDiscourseControllerRef controller = narrationController();
    if (!controller) return;
    const std::shared_ptr<QFNDiscourseScript> script = scriptForScene();
    if (!script) return;
    if (const QFNDiscourseLineRef line = script->nextDiscourseLineForLine(nullptr, NarrationTrigger, NarrationBinName))
        controller->playDiscourseLines({line}, NarrationTrigger);
}

// Builds a new script on each call, with a single bin holding a single line. The bin name and
// trigger must be the ones startNarration looks up, or the line would not be found.
std::shared_ptr<QFNDiscourseScript> QFNMovie::scriptForScene() {
    if (stringFileName_.isEmpty()) return nullptr;
    auto script = std::make_shared<QFNDiscourseScript>();
    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->setComponent(
        discourseLineFromStringFile(stringFileName_, QStringLiteral("NARRATION"), foundation::ObjectRef()),
        NarrationTrigger, 0);
    script->addBin(bin, NarrationBinName);
    return script;
}

// The page turns whether or not playback succeeded, so a movie that fails midway doesn't leave the
// reader stuck on it.
void QFNMovie::moviePlayerDidFinishPlaying(QFNMoviePlayerController* player, bool successfully) {
    QFNScene::moviePlayerDidFinishPlaying(player, successfully);
    transitionToNextViewController();
}
