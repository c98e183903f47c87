// The control aligner: in an unflipped container (left, at (20, 20)) and a flipped one
// (right, at (300, 20)), each 260 x 200, a 60 x 24 reference at (100, 88) of its
// container and four 30 x 12 views aligned to it: rule 9 with offset (4, 0) (right of
// it), 15 (centred on it in x), 159 with offset (0, 2) (a subtitle: above it in the
// unflipped container, below it in the flipped one) and 0 with offset (5, 0) from
// (10, 10) (moved right).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/view.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

class Box : public appkit::View<QWidget> {
public:
    Box(QWidget* parent, QColor color, bool flipped = false) : View(parent), color_(color), flipped_(flipped) {}
    bool isFlipped() const override { return flipped_; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect(p.bounds(), color_);
    }

private:
    QColor color_;
    bool flipped_;
};

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(580, 240));
    for (int i = 0; i < 2; ++i) {
        auto* container = new Box(page, QVEStyle::darkerSecondaryPanelColor(), i == 1);
        appkit::setFrame(container, QRectF(20 + 280 * i, 20, 260, 200));
        auto* reference = new Box(container, QVEStyle::brighterButtonColor());
        appkit::setFrame(reference, QRectF(100, 88, 60, 24));
        const struct {
            std::int64_t rule;
            QPointF offset;
            QColor color;
        } samples[] = {{9, {4, 0}, QVEStyle::highlightColor()},
                       {15, {0, 0}, QVEStyle::openRecentColor()},
                       {159, {0, 2}, QVEStyle::sliderBarColor()},
                       {0, {5, 0}, QVEStyle::animationScrubberColor()}};
        for (const auto& s : samples) {
            auto* moved = new Box(container, s.color);
            appkit::setFrame(moved, QRectF(10, 10, 30, 12));
            QVEControlAligner::alignView(moved, reference, s.rule, s.offset.x(), s.offset.y());
        }
    }
    return page;
}

const gallery::Registration kPage{"aligner", "Control aligner", makePage, 3};

} // namespace
