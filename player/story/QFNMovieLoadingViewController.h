#pragma once

#include <player/content/QFNMoviePlayerController.h>
#include <player/story/QFNLoadingViewController.h>

#include <QString>

#include <memory>

class QFNMovieLoadingViewController : public QFNLoadingViewController {
    Q_OBJECT
public:
    Q_INVOKABLE QFNMovieLoadingViewController();
    // Black, the movie filling the page; holds for the movie's length (0 when it
    // cannot be read).
    QFNMovieLoadingViewController(const QString& movieName, const QString& path);
    static std::shared_ptr<QFNMovieLoadingViewController> withMovieName(const QString& movieName, const QString& path);

    void viewDidAppear(bool animated) override;
    // The movie fills the resized screen.
    bool updateForScreen() override;
    const std::shared_ptr<QFNMoviePlayerController>& moviePlayerController() const { return moviePlayer_; }

private:
    std::shared_ptr<QFNMoviePlayerController> moviePlayer_;
};
