#pragma once

// An inviting start button made of a picture: tinted purple under the pointer and after
// a press, and, once woken from its window's description, nudging a companion arrow 6
// points to the right and back every 3.3 seconds. Compact (202 x 30) by default, large
// (234 x 45) outside the splash screen.

#include <editor/widgets/controls/QVEButton.h>

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

class QVESplashScreenButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVESplashScreenButton(QWidget* parent = nullptr);
    ~QVESplashScreenButton() override;

    QWidget* arrow() const { return arrow_; }
    void setArrow(QWidget* arrow) { arrow_ = arrow; }
    const QTimer& timer() const { return timer_; }
    bool isInSplashScreen() const { return isInSplashScreen_; }
    void setIsInSplashScreen(bool on) { isInSplashScreen_ = on; }

    // The picture at the present size, washed with half-transparent purple.
    std::shared_ptr<appkit::Image> hoverImage() const;
    // The shared plain picture.
    static std::shared_ptr<appkit::Image> plainImage();

    // The window description's last step: starts the nudges.
    void awakeFromNib();
    // One nudge; a nudge still running is replaced.
    void moveArrowRight();
    // The running nudge, if any.
    QVariantAnimation* nudge() const { return nudge_; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSizeF pictureSize() const;
    void endNudge();
    void showPicture(std::shared_ptr<appkit::Image> picture);

    QPointer<QWidget> arrow_;
    QTimer timer_;
    bool isInSplashScreen_ = true;
    bool awake_ = false;
    QPointer<QWidget> watchedWindow_;
    QPointer<QVariantAnimation> nudge_;
    QPointF arrowRest_;
};
