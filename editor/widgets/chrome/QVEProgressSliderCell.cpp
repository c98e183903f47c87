/*
 * Replaces the slider's bar drawing: the track geometry becomes a thin bar, and the part up to the
 * current value is painted over it.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVEProgressSliderCell.h>
#include <editor/widgets/theme/QVEStyle.h>

QRectF QVEProgressSliderCell::barRect(const QRectF& platformBar) {
    // A platform bar at y 8, 4 high, has its middle at 10, so the bar spans 9 to 11.
    return {platformBar.x(), platformBar.center().y() - 1, platformBar.width(), 2};
}

double QVEProgressSliderCell::filledWidth(const QRectF& bar, double value, double minValue, double maxValue,
                                          double controlWidth) {
    if (maxValue == minValue) return 0;
    // With an inset of 10 in a control 220 wide, 25 on a 0 to 100 scale fills 200 * 0.25 = 50.
    return (controlWidth - 2 * bar.x()) * (value - minValue) / (maxValue - minValue);
}

void QVEProgressSliderCell::drawBarInside(appkit::Painter& p, const TrackGeometry& track) {
    const QRectF platformBar(track.minBounds, track.knobTrackPosition - 2, track.maxBounds - track.minBounds, 4);
    const QRectF bar = barRect(platformBar);
    p.fillRect(bar, QVEStyle::sliderTrackColor());
    const double f = filledWidth(bar, doubleValue(), minValue(), maxValue(), appkit::frame(this).width());
    if (f > 0) p.fillRect(QRectF(bar.x(), bar.y(), f, bar.height()), QVEStyle::sliderBarColor());
}
