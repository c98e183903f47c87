// The click view: a 300 x 200 flipped click view at (20, 20) whose delegate shows the
// last mouse, key or flag call below it. Click it to give it the keyboard.

#include "gallery.h"

#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>

namespace {

// A view that acts as its own delegate: the click view's calls come back to the overrides here,
// which write them to a label the pad is given and does not delete, while paintEvent marks the
// last pressed or dragged point.
class TouchPad : public QVEClickView, public QVEClickViewDelegate {
public:
    explicit TouchPad(QWidget* parent, QLabel* log) : QVEClickView(parent), log_(log) {
        setFocusPolicy(Qt::ClickFocus);
        // Passes the object's own delegate half, so the callbacks need no second object that has
        // to be kept alive.
        setDelegate(static_cast<QVEClickViewDelegate*>(this));
    }

    void didMouseDownInView(QVEClickView*, QPointF point, QPointF delta, double interval,
                            std::uint64_t flags) override {
        // show() only schedules a repaint, so storing the point after it still puts the dot at the
        // new place.
        show("down", point, delta, interval, flags);
        last_ = point;
    }
    void didMouseDragInView(QVEClickView*, QPointF point, QPointF delta, double interval,
                            std::uint64_t flags) override {
        show("drag", point, delta, interval, flags);
        last_ = point;
    }
    void didMouseUpInView(QVEClickView*, QPointF point, QPointF delta, double interval, std::uint64_t flags) override {
        // The release is logged but last_ is left alone, so the dot stays at the last press or
        // drag.
        show("up", point, delta, interval, flags);
    }
    void didKeyDownInView(QVEClickView*, std::uint16_t key, std::uint64_t flags) override {
        showKey("key down", key, flags);
    }
    void didKeyRepeatInView(QVEClickView*, std::uint16_t key, std::uint64_t flags) override {
        showKey("key repeat", key, flags);
    }
    void didKeyUpInView(QVEClickView*, std::uint16_t key, std::uint64_t flags) override {
        showKey("key up", key, flags);
    }
    void didChangeFlagsInView(QVEClickView*, std::uint64_t flags) override {
        log_->setText(QStringLiteral("flags 0x%1").arg(flags, 0, 16));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect(p.bounds(), hasFocus() ? QVEStyle::brighterPanelColor() : QVEStyle::darkerSecondaryPanelColor());
        // The dot is 10 across and centred on last_: a press at (50, 40) fills x 45 to 55 and y 35
        // to 45.
        p.fillPath(graphics::Path::ellipse(QRectF(last_.x() - 5, last_.y() - 5, 10, 10)), QVEStyle::highlightColor());
        p.drawText(QStringLiteral("click view (flipped)"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(8, 16));
    }

private:
    void show(const char* what, QPointF point, QPointF delta, double interval, std::uint64_t flags) {
        // A drag at (12, 30) with delta (2, 0), 0.016 s and flags 256 reads "drag at (12, 30)
        // delta (2, 0) after 0.016 s, flags 0x100".
        log_->setText(QStringLiteral("%1 at (%2, %3) delta (%4, %5) after %6 s, flags 0x%7")
                          .arg(QString::fromLatin1(what))
                          .arg(point.x())
                          .arg(point.y())
                          .arg(delta.x())
                          .arg(delta.y())
                          .arg(interval, 0, 'f', 3)
                          .arg(flags, 0, 16));
        update();
    }
    // Asks for no repaint of the pad, since a key call does not move the dot; the key code is
    // written in decimal and the flags in hexadecimal.
    void showKey(const char* what, std::uint16_t key, std::uint64_t flags) {
        log_->setText(
            QStringLiteral("%1 code %2, flags 0x%3").arg(QString::fromLatin1(what)).arg(key).arg(flags, 0, 16));
    }

    QLabel* log_;
    // Starts outside the view, with a dot that would span -25 to -15, so none shows before the
    // first press.
    QPointF last_{-20, -20};
};

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(340, 270));
    // The label comes first because the pad's constructor takes it; both are children of the page,
    // which deletes them.
    auto* log = new QLabel(page);
    log->setGeometry(20, 230, 320, 24);
    QPalette palette = log->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::secondaryTextColor());
    log->setPalette(palette);
    log->setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    log->setText(QStringLiteral("press, drag, type"));
    appkit::setFrame(new TouchPad(page, log), QRectF(20, 20, 300, 200));
    return page;
}

const gallery::Registration kPage{"clickview", "Click view", makePage, 2};

} // namespace
