#pragma once

// A square well showing a picture of the selected layer over a checkered backdrop, with
// handles that mark points on the picture. The picture is fitted into the canvas (the
// bounds less an 8-point margin), up or down, and the handles lie on what is drawn, so
// the point a handle reports is the picture point under it. Not flipped: y up.

#include <platform/appkit/geometry.h>
#include <platform/appkit/view.h>
#include <editor/inspector/QVEImageControlHandle.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QImage>
#include <QList>
#include <QWidget>

class QVEImageControl : public appkit::View<QWidget>,
                        public QVEObservableControl,
                        public QVEImageControlHandleDelegate {
    Q_OBJECT
public:
    explicit QVEImageControl(QWidget* parent = nullptr);
    QVEImageControl(const QRectF& frame, QWidget* parent);

    virtual double drawMargin() const { return 8; }
    virtual QRectF canvasRect(const QRectF& rect) const;
    QRectF canvasRect() const { return canvasRect(appkit::bounds(this)); }
    QRectF contentRect() const override;
    const QImage& image() const { return image_; }

    // Takes the handle, becomes its delegate and places it; a handle is added once.
    void addHandle(QVEImageControlHandle* handle);
    const QList<QVEImageControlHandle*>& handles() const { return handles_; }
    // The value a pointer position (own coordinates) stands for.
    QPointF valueForPoint(QPointF point) const;

    // An image shows it; anything else removes it. Every handle is placed again.
    void setStandardizedValue(const QVariant& value) override;
    QVariant standardizedValue() const override { return {}; }
    QWidget* controlView() override { return this; }

    void didDragHandle(QVEImageControlHandle* handle, QPointF point) override;
    void didReleaseHandle(QVEImageControlHandle* handle, QPointF point) override;

protected:
    void multipleValuesChanged() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    // The handle's point in this control's coordinates.
    QPointF inControl(QVEImageControlHandle* handle, QPointF point) const;

    QImage image_;
    QList<QVEImageControlHandle*> handles_;
};
