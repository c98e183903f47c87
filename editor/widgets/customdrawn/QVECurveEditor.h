#pragma once

// Edits a timing curve: a cubic Bezier from (0, 0) to (1, 1) of the unit square,
// shaped by two control points. The author drags the points' round handles over a
// grid (clamped to the square; the report comes at mouse-up) or picks one of four
// presets under it (reported at once). Points given as the value are stored as they
// are, even outside the square; no value (a null variant) hides the curve and its
// handles, while the presets still work and report. The value is the list of the two
// points.

#include <platform/graphics/path.h>
#include <platform/appkit/view.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QPointF>
#include <QWidget>

#include <array>

class QVECurveEditorGridView;
class QVEIconButton;
class QVELabelTextField;

class QVECurveEditor : public appkit::View<QWidget>, public QVEObservableControl, public QVEClickViewDelegate {
    Q_OBJECT
public:
    enum Preset { Linear, Ease, EaseIn, EaseOut };
    // The grid view starts with this frame; the editor itself starts empty until its
    // owner sizes it.
    explicit QVECurveEditor(const QRectF& frame = {}, QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }

    // Stored only; the drawing follows at the next updateCurve.
    QPointF startControlPoint() const { return startControlPoint_; }
    void setStartControlPoint(QPointF p) { startControlPoint_ = p; }
    QPointF endControlPoint() const { return endControlPoint_; }
    void setEndControlPoint(QPointF p) { endControlPoint_ = p; }

    QVEClickView* startControlView() const { return startControlView_; }
    QVEClickView* endControlView() const { return endControlView_; }
    QVECurveEditorGridView* gridView() const { return gridView_; }
    QVEIconButton* presetButton(Preset preset) const { return buttons_[preset]; }
    QVELabelTextField* presetLabel(Preset preset) const { return labels_[preset]; }
    // Whether the curve, its lines and handles are shown (a value was given).
    bool isCurveShown() const { return curveShown_; }

    // The height at which the grid is square, and the room under it for the presets.
    double suggestedHeightForWidth(double width) const { return width + controlsSectionHeight(); }
    double controlsSectionHeight() const;

    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;
    // Places the handles on the points and redraws the curve and its lines.
    void updateCurve();
    // Between the grid view's coordinates and the unit square (clamped into it).
    QPointF normalizePoint(QPointF gridPoint) const;
    QPointF pointFromNormalizedPoint(QPointF unitPoint) const;
    // Stores both points, redraws and reports.
    void updateToStartPoint(QPointF start, QPointF end);
    void updateToLinear(QObject* sender);
    void updateToEase(QObject* sender);
    void updateToEaseIn(QObject* sender);
    void updateToEaseOut(QObject* sender);

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    void didMouseDragInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                            std::uint64_t flags) override;
    void didMouseUpInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                          std::uint64_t flags) override;

private:
    class ShapeLayer;
    void layoutParts();

    QPointF startControlPoint_{0.25, 0.1};
    QPointF endControlPoint_{0.25, 1.0};
    QVECurveEditorGridView* gridView_ = nullptr;
    ShapeLayer* startControlLine_ = nullptr;
    QVEClickView* startControlView_ = nullptr;
    ShapeLayer* endControlLine_ = nullptr;
    QVEClickView* endControlView_ = nullptr;
    ShapeLayer* curve_ = nullptr;
    std::array<QVEIconButton*, 4> buttons_{};
    std::array<QVELabelTextField*, 4> labels_{};
    bool curveShown_ = true;
};
