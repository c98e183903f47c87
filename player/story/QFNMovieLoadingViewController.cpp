/*
 * Shows a movie over a black loading page and lengthens the page's hold by the movie's running
 * time. The constructor does all the set-up, so the player exists before the page appears;
 * appearing starts it and a screen change refits its layer. A page made by the default constructor
 * has no player, which is why the later steps test for one.
 */
#include <player/story/QFNMovieLoadingViewController.h>

#include <QUrl>

#include <cmath>

QFNMovieLoadingViewController::QFNMovieLoadingViewController() = default;

QFNMovieLoadingViewController::QFNMovieLoadingViewController(const QString& movieName, const QString& path) {
    initWithParameters({});
    view()->setBackgroundColor(QColor(Qt::black));
    moviePlayer_ = std::make_shared<QFNMoviePlayerController>();
    moviePlayer_->setTrackedName(movieName);
    moviePlayer_->setContentURL(QUrl::fromLocalFile(path));
    if (const auto layer = moviePlayer_->layer()) {
        layer->setFrame(presentingBounds());
        view()->addSubview(layer);
    }
    // The length is added to the hold the page already has: a 12 s movie on a page holding 2 s
    // gives 14. NaN, infinity or a negative length would spoil the sum, so each counts as 0.
    const double length = moviePlayer_->duration();
    setHoldingTime((std::isfinite(length) && length > 0 ? length : 0.0) + holdingTime());
}

std::shared_ptr<QFNMovieLoadingViewController> QFNMovieLoadingViewController::withMovieName(const QString& movieName,
                                                                                            const QString& path) {
    return std::make_shared<QFNMovieLoadingViewController>(movieName, path);
}

bool QFNMovieLoadingViewController::updateForScreen() {
    if (!QFNLoadingViewController::updateForScreen()) return false;
    if (const auto layer = moviePlayer_ ? moviePlayer_->layer() : nullptr) layer->setFrame(presentingBounds());
    return true;
}

void QFNMovieLoadingViewController::viewDidAppear(bool animated) {
    QFNLoadingViewController::viewDidAppear(animated);
    if (moviePlayer_) moviePlayer_->play();
}
