/*
 * Edits a cubic curve whose two control points are kept in unit coordinates and mapped into the
 * grid's content rectangle for display. Dragging a handle, pressing a preset button or setting a
 * value changes those points, and updateCurve then places the handles and the three line layers
 * from them. A preset reports at once, a drag when the mouse is released, and a value set from
 * outside not at all. Resizing runs the same updateCurve, so the points stay and only their
 * drawing moves.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/customdrawn/QVECurveEditorGridView.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <algorithm>

namespace {

constexpr double kHandleSize = 10;
constexpr double kButtonSize = 24;
constexpr double kInset = QVECurveEditorGridView::Inset;

// start and end are the two control points; the curve itself runs from (0, 0) to (1, 1) in every
// preset.
struct PresetInfo {
    const char* title;
    const char* image;
    QPointF start, end;
};
// The order matters: the constructor pairs each entry with the action and button of the same
// index, and Linear, Ease, EaseIn and EaseOut index it too.
constexpr std::array<PresetInfo, 4> kPresets{{
    {"Linear", "QVELinearCurveIcon", {0, 0}, {1, 1}},
    {"Ease", "QVEEaseCurveIcon", {0.42, 0}, {0.58, 1}},
    {"Ease-In", "QVEEaseInCurveIcon", {0.42, 0}, {1, 1}},
    {"Ease-Out", "QVEEaseOutCurveIcon", {0, 0}, {0.58, 1}},
}};

// The preset's image by its name; one the resources lack is drawn from the preset's
// own curve and registered under that name.
std::shared_ptr<appkit::Image> presetImage(const PresetInfo& preset) {
    const QString name = QString::fromLatin1(preset.image);
    if (auto image = appkit::Image::named(name)) return image;
    // As big as the button, which fills the image's area with its background.
    const QSizeF size(kButtonSize, kButtonSize);
    auto image = std::make_shared<appkit::Image>(size, 2.0);
    {
        // The enclosing block finishes the painting before the image is registered and handed out.
        appkit::Painter p(&image->pixels(), size, false);
        const QRectF box(6, 6, 12, 12);
        // Maps a unit point into the 12-point box: (0.42, 0) lands at x = 6 + 0.42 * 12 = 11.04
        // and y = 6.
        const auto at = [&](QPointF u) {
            return QPointF(box.left() + u.x() * box.width(), box.top() + u.y() * box.height());
        };
        graphics::Path curve;
        // curveTo takes the end point first and the two control points after it.
        curve.moveTo(box.topLeft()).curveTo(box.bottomRight(), at(preset.start), at(preset.end));
        curve.setLineWidth(1.5);
        p.strokePath(curve, Qt::white);
    }
    appkit::Image::setNamed(name, image);
    return image;
}

} // namespace

// A stroked path over the whole grid, drawn between the grid's other children by the
// order it was added in; the mouse goes through it to the handles beneath.
class QVECurveEditor::ShapeLayer : public appkit::View<QWidget> {
public:
    explicit ShapeLayer(QWidget* grid) : View(grid) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setPath(graphics::Path path) {
        path_ = std::move(path);
        // The width is set on the stored path, so callers pass bare geometry.
        path_.setLineWidth(2);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.strokePath(path_, QVEStyle::secondaryTextColor());
    }

private:
    graphics::Path path_;
};

namespace {

// A round handle the author drags: a click view filled as a circle.
class Handle : public QVEClickView {
public:
    explicit Handle(QWidget* parent) : QVEClickView(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillPath(graphics::Path::ellipse(p.bounds()), QVEStyle::secondaryTextColor());
    }
};

} // namespace

QVECurveEditor::QVECurveEditor(const QRectF& frame, QWidget* parent) : View(parent) {
    gridView_ = new QVECurveEditorGridView(this);
    appkit::setFrame(gridView_, frame);
    appkit::setFrameSize(this, {0, 0});
    // Set again after the editor's own size has changed, so the grid ends up with the given frame
    // whatever that resize did to it.
    appkit::setFrame(gridView_, frame);
    const auto makeHandle = [this] {
        auto* handle = new Handle(gridView_);
        appkit::setFrame(handle, {0, 0, kHandleSize, kHandleSize});
        // Both handles report to this editor, and the mouse callbacks tell them apart by pointer.
        handle->setDelegate(static_cast<QVEClickViewDelegate*>(this));
        return handle;
    };
    // The grid's children in drawing order: each line under its handle, the curve on top.
    startControlLine_ = new ShapeLayer(gridView_);
    startControlView_ = makeHandle();
    endControlLine_ = new ShapeLayer(gridView_);
    endControlView_ = makeHandle();
    curve_ = new ShapeLayer(gridView_);

    using Action = void (QVECurveEditor::*)(QObject*);
    const std::array<Action, 4> actions{&QVECurveEditor::updateToLinear, &QVECurveEditor::updateToEase,
                                        &QVECurveEditor::updateToEaseIn, &QVECurveEditor::updateToEaseOut};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QVEIconButton(this);
        appkit::setFrame(button, {0, 0, kButtonSize, kButtonSize});
        button->setImage(presetImage(kPresets[i]));
        button->setBackgroundColor(QVEStyle::mainButtonColor());
        button->targetAction().set(this, actions[i]);
        appkit::setFrameSize(button, {kButtonSize, kButtonSize});
        buttons_[i] = button;
    }
    for (int i = 0; i < 4; ++i) {
        auto* label = new QVELabelTextField(this);
        label->setThemeFont(QVEStyle::smallFont());
        label->setTextColor(QVEStyle::secondaryTextColor());
        label->setText(QString::fromLatin1(kPresets[i].title));
        label->sizeToFit();
        // The last label is also the sign that construction is complete: resizeSubviewsWithOldSize
        // lays nothing out until it exists, and by then the buttons do too.
        labels_[i] = label;
    }
    updateCurve();
}

double QVECurveEditor::controlsSectionHeight() const {
    // 36 equals the 6-point gap above the buttons, their 24 points and the 6-point label offset in
    // layoutParts; with labels 14 high the section takes 50.
    return (labels_[Linear] ? appkit::frame(labels_[Linear]).height() : 0) + 36;
}

void QVECurveEditor::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    View::resizeSubviewsWithOldSize(oldSize);
    // Nothing to place while the constructor is still making the parts.
    if (labels_.back()) layoutParts();
}

void QVECurveEditor::layoutParts() {
    const QSizeF size = appkit::frame(this).size();
    // The grid is sized first, because the buttons, the labels and the curve are all placed from
    // its frame.
    appkit::setFrame(gridView_, {0, 0, size.width(), size.height() - controlsSectionHeight()});
    const QRectF g = appkit::frame(gridView_);
    const double m = g.center().x();
    const double y0 = g.bottom() + 6;
    // Linear, Ease, Ease-In, Ease-Out with 24-point gaps, centred on the grid.
    appkit::setFrameOrigin(buttons_[Ease], {m - 12 - kButtonSize, y0});
    appkit::setFrameOrigin(buttons_[EaseIn], {m + 12, y0});
    appkit::setFrameOrigin(buttons_[Linear], {appkit::frame(buttons_[Ease]).left() - 24 - kButtonSize, y0});
    appkit::setFrameOrigin(buttons_[EaseOut], {appkit::frame(buttons_[EaseIn]).right() + 24, y0});
    for (int i = 0; i < 4; ++i) QVEControlAligner::alignSubtitle(labels_[i], buttons_[i], QPointF(0, 6));
    updateCurve();
}

QPointF QVECurveEditor::pointFromNormalizedPoint(QPointF unit) const {
    const QRectF c = gridView_->contentRect();
    // Undoes normalizePoint as long as the content rectangle starts at kInset in both directions.
    // In one 200 wide, a unit x of 0.25 gives 50 + kInset.
    return {unit.x() * c.width() + kInset, unit.y() * c.height() + kInset};
}

QPointF QVECurveEditor::normalizePoint(QPointF point) const {
    // Dragging needs a grid with room; an empty one pins the point to its corner.
    const QRectF c = gridView_->contentRect();
    const auto fraction = [](double offset, double length) {
        // In a length of 200, an offset of 50 gives 0.25, -10 gives 0 and 250 gives 1, so a drag
        // cannot leave the unit square.
        return length > 0 ? std::clamp(offset / length, 0.0, 1.0) : 0.0;
    };
    return {fraction(point.x() - c.left(), c.width()), fraction(point.y() - c.top(), c.height())};
}

void QVECurveEditor::updateCurve() {
    setCenter(startControlView_, pointFromNormalizedPoint(startControlPoint_));
    setCenter(endControlView_, pointFromNormalizedPoint(endControlPoint_));
    // Read back from the placed handles, so that the lines meet them where they actually sit.
    const QPointF p1 = center(startControlView_);
    const QPointF p2 = center(endControlView_);
    const QRectF c = gridView_->contentRect();
    const QPointF start(kInset, kInset);
    const QPointF end(c.right(), c.bottom());
    const QRectF whole = appkit::bounds(gridView_);
    // Each layer covers the whole grid, so grid coordinates serve as layer coordinates without
    // conversion.
    for (ShapeLayer* layer : {startControlLine_, endControlLine_, curve_}) appkit::setFrame(layer, whole);
    graphics::Path curve;
    curve.moveTo(start).curveTo(end, p1, p2);
    curve_->setPath(curve);
    startControlLine_->setPath(graphics::Path::line(start, p1));
    endControlLine_->setPath(graphics::Path::line(end, p2));
}

void QVECurveEditor::updateToStartPoint(QPointF start, QPointF end) {
    startControlPoint_ = start;
    endControlPoint_ = end;
    // The points are stored and drawn before the report, so a standardizedValue read during it
    // already gives the new curve.
    updateCurve();
    reportUpdate();
}

void QVECurveEditor::updateToLinear(QObject*) { updateToStartPoint(kPresets[Linear].start, kPresets[Linear].end); }
void QVECurveEditor::updateToEase(QObject*) { updateToStartPoint(kPresets[Ease].start, kPresets[Ease].end); }
void QVECurveEditor::updateToEaseIn(QObject*) { updateToStartPoint(kPresets[EaseIn].start, kPresets[EaseIn].end); }
void QVECurveEditor::updateToEaseOut(QObject*) { updateToStartPoint(kPresets[EaseOut].start, kPresets[EaseOut].end); }

QVariant QVECurveEditor::standardizedValue() const { return QVariantList{startControlPoint_, endControlPoint_}; }

void QVECurveEditor::setStandardizedValue(const QVariant& value) {
    // An invalid value hides the curve, its lines and handles but keeps the stored points; the
    // grid and the preset buttons stay visible.
    curveShown_ = value.isValid();
    for (QWidget* part : {static_cast<QWidget*>(startControlLine_), static_cast<QWidget*>(endControlLine_),
                          static_cast<QWidget*>(curve_), static_cast<QWidget*>(startControlView_),
                          static_cast<QWidget*>(endControlView_)})
        part->setVisible(curveShown_);
    // A valid value of another shape still shows the parts, at the points they had before.
    if (value.typeId() != QMetaType::QVariantList) return;
    const QVariantList points = value.toList();
    if (points.size() != 2) return;
    const auto isPoint = [](const QVariant& v) {
        return v.typeId() == QMetaType::QPointF || v.typeId() == QMetaType::QPoint;
    };
    // Each point is checked on its own, so one of the wrong type keeps its old position while the
    // other is taken. No clamping happens here, unlike in a drag.
    if (isPoint(points[0])) startControlPoint_ = points[0].toPointF();
    if (isPoint(points[1])) endControlPoint_ = points[1].toPointF();
    updateCurve();
}

void QVECurveEditor::didMouseDragInView(QVEClickView* view, QPointF point, QPointF, double, std::uint64_t) {
    if (view != startControlView_ && view != endControlView_) return;
    // Converted before the handle moves, because the point is relative to the handle's current
    // position.
    const QPointF q = appkit::convertPoint(point, view, gridView_);
    appkit::setFrameOrigin(view, q);
    (view == startControlView_ ? startControlPoint_ : endControlPoint_) = normalizePoint(q);
    // Centres the handle on the clamped point, replacing the origin set above, so dragging past
    // the edge leaves it on the edge.
    updateCurve();
}

void QVECurveEditor::didMouseUpInView(QVEClickView* view, QPointF, QPointF, double, std::uint64_t) {
    // Reports on release whether or not the handle was moved.
    if (view == startControlView_ || view == endControlView_) reportUpdate();
}
