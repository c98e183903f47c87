#pragma once

// A small swatch in a synced colour slot: a circle, or a diamond whose corners touch
// the middles of the view's sides, outlined in dark grey. Not flipped.

#include <platform/appkit/view.h>
#include <editor/widgets/theme/QVEColorsSpace.h>

#include <QWidget>

#include <numbers>

class QVEColorSyncedView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    QVEColorSyncedView(QVEColorsSpace space, const QSizeF& size, QWidget* parent = nullptr);

    QVEColorsSpace colorSpace() const { return colorSpace_; }
    // The next drawing uses it; whoever changes it asks for the redraw.
    void setColorSpace(QVEColorsSpace space) { colorSpace_ = space; }
    bool isDimondShaped() const { return isDimondShaped_; }
    void setIsDimondShaped(bool on) { isDimondShaped_ = on; }
    double rotateAngle() const { return std::numbers::pi / 4; }

    // The outline in the view's own coordinates (y up): four corners or the circle's box.
    QPolygonF diamondCorners() const;
    QRectF circleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVEColorsSpace colorSpace_;
    bool isDimondShaped_ = false;
};
