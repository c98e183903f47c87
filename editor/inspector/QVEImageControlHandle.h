#pragma once

// A draggable point on an image control: a 16-point swatch in its slot's colour whose
// value is a point of the picture, each coordinate -0.5 ... 0.5 from the centre, y up.
// The handle is a bound control of its own; it reports once, when a drag ends.

#include <editor/inspector/QVEColorSyncedView.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QPointF>
#include <QPointer>

class QVEImageControlHandle;

// The image control that owns handles: where values are laid out, and what a drag does.
class QVEImageControlHandleDelegate {
public:
    virtual ~QVEImageControlHandleDelegate() = default;
    // In the coordinates of the handle's superview (y up).
    virtual QRectF contentRect() const = 0;
    // Points in the handle's own coordinates (y up).
    virtual void didDragHandle(QVEImageControlHandle* handle, QPointF point) = 0;
    virtual void didReleaseHandle(QVEImageControlHandle* handle, QPointF point) = 0;
};

class QVEImageControlHandle : public QVEColorSyncedView, public QVEObservableControl {
    Q_OBJECT
public:
    QVEImageControlHandle(QVEColorsSpace space, const QSizeF& size, QWidget* parent = nullptr);

    QVEImageControlHandleDelegate* delegate() const { return delegate_; }
    void setDelegate(QVEImageControlHandleDelegate* delegate) { delegate_ = delegate; }
    QPointF boundedPointValue() const { return value_; }
    // Clamped into -0.5 ... 0.5; no report and no move.
    void setBoundedPointValue(QPointF value);
    // Centres the handle on its value over the delegate's content rectangle.
    void place();

    // A point; anything else leaves the value as it is. Never reports.
    QVariant standardizedValue() const override { return value_; }
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }
    void report() { reportUpdate(); }

    static QPointF pointClampedToRect(QPointF point, const QRectF& rect);

protected:
    // Handles only store the flag.
    void multipleValuesChanged() override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QVEImageControlHandleDelegate* delegate_ = nullptr;
    QPointF value_;
    bool pressed_ = false;
    bool moved_ = false;
};
