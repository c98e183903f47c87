#include <platform/graphics/path.h>
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/sections/QVEShapeView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QTransform>

#include <cmath>

namespace {

constexpr double kTitleIndent = 14;

// A plain view that shows its colour, or nothing without one.
class SelectionBar : public appkit::View<QWidget> {
public:
    using View::View;
    void setColor(const QColor& c) {
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!color_.isValid()) return;
        appkit::Painter p(this);
        p.fillRect(p.bounds(), color_);
    }

private:
    QColor color_;
};

SelectionBar* bar(QWidget* view) { return static_cast<SelectionBar*>(view); }

} // namespace

QVESectionButton::QVESectionButton(QWidget* parent)
    : QVEButton(parent), alternateIndicatorColor_(QVEStyle::dialogueHeaderColor()), indicator_(new QVEShapeView(this)),
      normalColor_(QVEStyle::mainButtonColor()), highlightColor_(QVEStyle::mainButtonDownstateColor()),
      selectedColor_(QVEStyle::mainButtonColor()), selectedBarColor_(QVEStyle::highlightColor()),
      selectedBarView_(new SelectionBar(this)) {
    cell_.normalColor = QVEStyle::mainButtonColor();
    cell_.highlightColor = QVEStyle::mainButtonDownstateColor();
    QVESectionButton::setup();
}

QVESectionButton::QVESectionButton(const QRectF& frame, QWidget* parent) : QVESectionButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize({-1, frame.height()});
}

void QVESectionButton::setup() {
    setFont(QVEStyle::largeFont());
    setAlignment(Qt::AlignLeft);
    setBezelStyle(2);
    setBordered(false);
    bar(selectedBarView_)->setColor(QVEStyle::highlightColor());
    indicator_->setStrokeColor(Qt::white);
    indicator_->setPathShadow(appkit::Shadow{QPointF(0, -2), 3, QColor::fromRgbF(0, 0, 0, 0.95f)});
    setSelected(false);
    appkit::setTranslatesAutoresizingMaskIntoConstraints(this, false);
}

void QVESectionButton::setIndicatorStyle(QVESectionButtonIndicatorStyle style) {
    indicatorStyle_ = style;
    updateIndicator();
}

void QVESectionButton::setIndicatorInset(double inset) {
    indicatorInset_ = inset;
    updateIndicator();
}

void QVESectionButton::setAlternateIndicatorColor(const QColor& color) {
    alternateIndicatorColor_ = color;
    indicator_->setStrokeColor(color);
}

void QVESectionButton::setNormalColor(const QColor& color) {
    normalColor_ = color;
    updateCellColor();
}

void QVESectionButton::setHighlightColor(const QColor& color) {
    highlightColor_ = color;
    cell_.highlightColor = color;
}

void QVESectionButton::setSelectedColor(const QColor& color) {
    selectedColor_ = color;
    updateCellColor();
}

void QVESectionButton::setSelectionBarStyle(QVESectionButtonSelectionBarStyle style) {
    selectionBarStyle_ = style;
    updateSelectionBar();
}

void QVESectionButton::setSelected(bool selected) {
    selected_ = selected;
    updateCellColor();
    updateIndicator();
    cell_.selected = selected;
    update();
    updateSelectionBar();
}

void QVESectionButton::setSelectedBarColor(const QColor& color) {
    selectedBarColor_ = color;
    bar(selectedBarView_)->setColor(color);
}

void QVESectionButton::setShowPressedIn(bool on) {
    cell_.showPressedIn = on;
    update();
}

void QVESectionButton::updateCellColor() {
    cell_.normalColor = selected_ ? selectedColor_ : normalColor_;
    update();
}

QSizeF QVESectionButton::intrinsicContentSize() const { return {-1, QVEButton::intrinsicContentSize().height()}; }

void QVESectionButton::updateIndicator() {
    const unsigned s = indicatorStyle_;
    if (!(s & 1) || ((s & 4) && !selected_)) {
        indicator_->setPath(nullptr);
        return;
    }
    const double b = std::ceil(height() * 0.25);
    const double m = b * 0.5;
    auto path = std::make_shared<graphics::Path>();
    path->setLineWidth(1);
    if (s & 2) {
        path->moveTo({0, 0}).lineTo({m, m}).lineTo({0, b});
    } else if (selected_) {
        path->moveTo({0, 0}).lineTo({m, m}).lineTo({b, 0});
    } else {
        path->moveTo({0, m}).lineTo({m, 0}).lineTo({b, m});
    }
    indicator_->setPath(std::move(path));
    indicator_->sizeToFit();
    setCenter(indicator_, {width() - indicator_->width() / 2.0 - indicatorInset_, height() / 2.0});
}

void QVESectionButton::updateSelectionBar() {
    const unsigned t = selectionBarStyle_;
    if (t == 0) {
        selectedBarView_->hide();
        return;
    }
    selectedBarView_->setVisible((t & 8) || selected_);
    const double w = width();
    const double h = height();
    if (t & 4) {
        appkit::setFrame(selectedBarView_, {w / 3, h - 4, w / 3, 2});
    } else {
        appkit::setFrame(selectedBarView_, {0, 1, 4, h - 3});
    }
}

void QVESectionButton::layout() {
    updateSelectionBar();
    updateIndicator();
}

void QVESectionButton::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    QVEButton::resizeSubviewsWithOldSize(oldSize);
    layout();
}

void QVESectionButton::drawBezel(appkit::Painter& p) {
    const QRectF f = p.bounds();
    const QColor fill = isHighlighted() ? cell_.highlightColor : cell_.normalColor;
    p.fillRect(f, fill);
    // The edge lies just outside the bounds: only its sharp shadows show, as the bevel
    // lines. With no blur a shadow is the edge itself moved by the offset (y up), so the
    // lines are stroked there directly: the painter's shadows start from what lies inside.
    graphics::Path edge = graphics::Path::rect(f.adjusted(-1, -1, 1, 1));
    auto bevel = [&](QPointF offset, const QColor& color) {
        graphics::Path line(QTransform::fromTranslate(offset.x(), -offset.y()).map(edge.qpath()));
        line.setLineWidth(1);
        p.strokePath(line, color);
    };
    const bool pressedIn = cell_.selected && cell_.showPressedIn;
    const bool dark = pressedIn || isHighlighted();
    bevel({0, -1}, dark ? QColor::fromRgbF(0, 0, 0, 0.6f) : QColor::fromRgbF(1, 1, 1, 0.4f));
    if (pressedIn) {
        QColor grey(0x60, 0x60, 0x60);
        grey.setAlphaF(0.75f);
        bevel({0, 1}, grey);
    } else {
        bevel({0, 2}, QColor::fromRgbF(0, 0, 0, 0.6f));
    }
}

QColor QVESectionButton::displayedTextColor() const { return QVEStyle::brightestColorText(); }

void QVESectionButton::drawTitle(appkit::Painter& p, const QRectF& frame) {
    QVEButton::drawTitle(p, frame.adjusted(kTitleIndent, 0, 0, 0));
}
