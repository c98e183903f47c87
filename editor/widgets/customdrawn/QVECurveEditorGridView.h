#pragma once

// The curve editor's background: the content square on the button colour with a
// 10 x 10 grid over it, inset 5 points on every side (the inset stays clear).

#include <platform/appkit/view.h>

#include <QWidget>

class QVECurveEditorGridView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    static constexpr double Inset = 5;

    explicit QVECurveEditorGridView(QWidget* parent = nullptr);
    // The area the unit square maps onto, in the view's own coordinates (y up).
    QRectF contentRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
