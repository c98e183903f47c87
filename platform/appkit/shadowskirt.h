#pragma once

// What a view's shadow casts beyond the view's own bounds. A widget clips its painting
// to itself, so the outside part is drawn by this sibling: stacked just under the view,
// a margin larger all round, following its place, visibility and stacking, and passing
// the mouse through to whatever lies beneath.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace appkit {

class ShadowSkirt : public QWidget {
public:
    // Hands over the shadow the view cast, drawn at origin in the view's coordinates, and
    // reaching margin points past the view on every side; made on the first cast.
    static void cast(QWidget* view, const QImage& image, int margin, QPointF origin);
    // The view casts no shadow any more.
    static void clear(QWidget* view);
    // The view's skirt, or none before its first cast.
    static ShadowSkirt* of(const QWidget* view);

    QWidget* view() const { return view_; }
    int margin() const { return margin_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ShadowSkirt(QWidget* view);
    void setCast(const QImage& image, int margin, QPointF origin);
    void follow();

    QPointer<QWidget> view_;
    QImage cast_;
    int margin_ = 0;
    QPointF origin_;
};

} // namespace appkit
