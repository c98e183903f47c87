// The desktop layer: compositing on a view's own pixels, shadows in flipped and
// unflipped views, even-odd fills, tinted images and hover tracking.
//
// Every sample is a 120 x 120 view at (20 + 140 * column, 20) on the backdrop (the
// backdrop shows through where a view leaves its pixels transparent); the hover
// sample is at (20, 160).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/view.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <functional>

namespace {

class Sketch : public appkit::View<QWidget> {
public:
    Sketch(QWidget* parent, bool flipped, std::function<void(appkit::Painter&)> draw)
        : View(parent), flipped_(flipped), draw_(std::move(draw)) {}
    bool isFlipped() const override { return flipped_; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        draw_(p);
    }

private:
    bool flipped_;
    std::function<void(appkit::Painter&)> draw_;
};

class HoverSketch : public appkit::View<QWidget> {
public:
    using View::View;
    bool hovering = false;

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillPath(graphics::Path::roundedRect(QRectF(10, 40, 100, 40), 8),
                   hovering ? QVEStyle::highlightColor() : QVEStyle::mainButtonColor());
        p.drawText(hovering ? QStringLiteral("inside") : QStringLiteral("hover me"), QVEStyle::mediumFont(),
                   hovering ? QVEStyle::darkestColor() : QVEStyle::brightestColorText(), QRectF(10, 40, 100, 40),
                   Qt::AlignCenter);
    }
    void viewDidMoveToWindow() override { setTrackingArea(appkit::TrackingArea{}); }
    void mouseEntered(const appkit::MouseEvent&) override {
        hovering = true;
        update();
    }
    void mouseExited(const appkit::MouseEvent&) override {
        hovering = false;
        update();
    }
};

std::shared_ptr<appkit::Image> sampleImage() {
    // A white disc on transparency, shared under a name so the tint shows in place.
    auto image = std::make_shared<appkit::Image>(QSizeF(60, 60), 2.0);
    appkit::Painter p(&image->pixels(), image->size(), false);
    p.fillPath(graphics::Path::ellipse(QRectF(5, 5, 50, 50)), QColor(Qt::white));
    return image;
}

class DesktopPage : public QWidget {
public:
    DesktopPage() {
        setFixedSize(740, 300);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
        setPalette(palette);
        const QRectF inner(20, 20, 80, 80);
        auto place = [&](int column, Sketch* s) { appkit::setFrame(s, QRectF(20 + 140 * column, 20, 120, 120)); };
        // A translucent copy fill keeps the backdrop visible beneath the view.
        place(0, new Sketch(this, false, [inner](appkit::Painter& p) {
                  p.fillRect(p.bounds(), QColor(255, 0, 0, 255));
                  p.fillRect(inner, QColor(0, 0, 255, 128));
              }));
        // The outer shadow (0, -2) falls below the shape in both views.
        for (int i = 0; i < 2; ++i)
            place(1 + i, new Sketch(this, i == 1, [inner](appkit::Painter& p) {
                      p.setShadow(appkit::Shadow{QPointF(0, -6), 4, QColor(0, 0, 0, 200)});
                      p.fillPath(graphics::Path::rect(inner), QVEStyle::selectionColor());
                  }));
        // An even-odd ring keeps its centre clear.
        place(3, new Sketch(this, false, [](appkit::Painter& p) {
                  graphics::Path ring;
                  ring.addEllipse(QRectF(10, 10, 100, 100));
                  ring.addEllipse(QRectF(35, 35, 50, 50));
                  ring.setUsesEvenOddFill(true);
                  p.fillPath(ring, QVEStyle::highlightColor());
              }));
        // A named image tinted in place, drawn by the next user of the name.
        appkit::Image::setNamed(QStringLiteral("GallerySampleDisc"), sampleImage());
        tintWithColor(*appkit::Image::named(QStringLiteral("GallerySampleDisc")), QVEStyle::openRecentColor());
        place(4, new Sketch(this, false, [](appkit::Painter& p) {
                  if (auto image = appkit::Image::named(QStringLiteral("GallerySampleDisc")))
                      p.drawImage(*image, QRectF(30, 30, 60, 60));
              }));
        // Hover: the view lights up while the pointer is inside.
        appkit::setFrame(new HoverSketch(this), QRectF(20, 160, 120, 120));
    }
};

const gallery::Registration kPage{"desktop", "Desktop layer", [] { return new DesktopPage; }, 1};

} // namespace
