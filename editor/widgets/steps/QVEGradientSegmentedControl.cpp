#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/steps/QVEGradientSegmentedControl.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

using appkit::LayoutAttribute;
using appkit::LayoutConstraint;
using appkit::LayoutRelation;

QVEGradientSegmentedControl::QVEGradientSegmentedControl(QWidget* parent)
    : View(parent),
      gradient_(graphics::Gradient({graphics::Color::fromHex(0xEC4273), graphics::Color::fromHex(0xEFFF5C)}, {0, 1})),
      backgroundColor_(QVEStyle::transparentButtonColor()), highlightColor_(QVEStyle::transparentButtonColor()),
      normalTextColor_(QVEStyle::secondaryTextColor()), highlightTextColor_(QVEStyle::brightestColor()),
      titleFont_(QVEStyle::mediumBoldFont()), identifierColor_(QFNColorExtensions::colorWithHex(0x0D1023, 1)),
      indentifierFont_(fontWithConditionalName(QStringLiteral("Futura-Bold"), 12)) {
    highlightColor_.setAlphaF(0.66);
}

QLabel* QVEGradientSegmentedControl::makeLabel(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(graphics::layoutFont(font));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->adjustSize();
    label->show();
    appkit::setTranslatesAutoresizingMaskIntoConstraints(label, false);
    return label;
}

void QVEGradientSegmentedControl::colourTitle(int index, const QColor& color) {
    if (index < 0 || index >= segmentCount()) return;
    QPalette pal = segments_[size_t(index)]->palette();
    pal.setColor(QPalette::WindowText, color);
    segments_[size_t(index)]->setPalette(pal);
}

void QVEGradientSegmentedControl::addSegmentWithTitle(const QString& title) {
    const int n = segmentCount();
    QLabel* titleLabel = makeLabel(title, titleFont_, n == selectedIndex_ ? highlightTextColor_ : normalTextColor_);
    segments_.push_back(titleLabel);
    QLabel* number = makeLabel(QString::number(n + 1), indentifierFont_.value_or(QVEStyle::mediumBoldFont()),
                               identifierColor_.value_or(QColor(Qt::black)));
    identifierLabels_.push_back(number);
    auto centreX = LayoutConstraint::make(titleLabel, LayoutAttribute::CenterX, LayoutRelation::Equal, this,
                                          LayoutAttribute::Leading, 1, 0);
    LayoutConstraint::activate({
        LayoutConstraint::make(number, LayoutAttribute::Bottom, LayoutRelation::Equal, this, LayoutAttribute::Bottom, 1,
                               3 - sectionHeight_),
        LayoutConstraint::make(number, LayoutAttribute::CenterX, LayoutRelation::Equal, titleLabel,
                               LayoutAttribute::CenterX, 1, 0),
        LayoutConstraint::make(titleLabel, LayoutAttribute::CenterY, LayoutRelation::Equal, this,
                               LayoutAttribute::Bottom, 1, -0.5 * sectionHeight_),
        centreX,
    });
    segmentLabelContraints_.push_back(centreX);
    update();
    setNeedsUpdateConstraints(true);
}

void QVEGradientSegmentedControl::addSegmentsWithTitles(const QStringList& titles) {
    for (const QString& title : titles) addSegmentWithTitle(title);
    appkit::LayoutEngine::layoutIfNeeded(this);
    setSelectedIndex(selectedIndex_);
}

void QVEGradientSegmentedControl::setSelectedIndex(int index) {
    colourTitle(selectedIndex_, normalTextColor_);
    selectedIndex_ = index;
    colourTitle(selectedIndex_, highlightTextColor_);
    if (auto* d = delegate_.get()) d->segmentedControl(this, index);
    update();
}

QSizeF QVEGradientSegmentedControl::intrinsicContentSize() const {
    return {-1, sectionHeight_ + (barHeight_ + identifierDiameter_) * 0.5};
}

void QVEGradientSegmentedControl::updateConstraints() {
    if (segments_.empty()) return;
    const double w = appkit::bounds(this).width() / segmentCount();
    for (size_t i = 0; i < segmentLabelContraints_.size(); ++i) segmentLabelContraints_[i]->setConstant(i * w + w / 2);
}

void QVEGradientSegmentedControl::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    View::resizeSubviewsWithOldSize(oldSize);
    setNeedsUpdateConstraints(true);
}

int QVEGradientSegmentedControl::indexAt(const QPointF& p) const {
    const QRectF b = appkit::bounds(this);
    if (!b.contains(p)) return -1;
    const int n = segmentCount();
    if (n == 0) return 0; // each section unboundedly wide
    return std::clamp(int(std::floor(p.x() / (b.width() / n))), 0, n - 1);
}

void QVEGradientSegmentedControl::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const double W = p.bounds().width();
    const int n = segmentCount();
    const QRectF bar(0, sectionHeight_, W, barHeight_);
    QPainterPath shape;
    shape.addRect(bar);
    const double w = n > 0 ? W / n : 0;
    for (int i = 0; i < n; ++i) {
        const QRectF section(i * w, 0, w, sectionHeight_);
        const QRectF integral(QPointF(std::floor(section.left()), std::floor(section.top())),
                              QPointF(std::ceil(section.right()), std::ceil(section.bottom())));
        p.fillRect(integral, i == selectedIndex_ ? highlightColor_ : backgroundColor_);
        QPainterPath circle;
        const double r = identifierDiameter_ / 2;
        circle.addEllipse(QPointF(integral.center().x(), bar.center().y()), r, r);
        shape = shape.united(circle);
    }
    if (gradient_) p.fillGradient(graphics::Path(shape), *gradient_, 0);
}

void QVEGradientSegmentedControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const int index = indexAt(appkit::fromQt(this, event->position()));
    if (index < 0 || index == selectedIndex_) return;
    setSelectedIndex(index);
}
