#pragma once

// The outline the canvas draws over one highlighted layer: a thin light border and the
// layer's name in its lower left corner, narrowed to fit inside the outline. It lets
// every mouse event through to the canvas below.

#include <QPainterPath>
#include <QString>
#include <QWidget>

class QVECanvasFocusLayer : public QWidget {
    Q_OBJECT
public:
    explicit QVECanvasFocusLayer(const QString& name, QWidget* parent = nullptr);

    QString name() const { return name_; }
    // Width of the whole label text (-1 until measured).
    double textWidth() const { return textWidth_; }
    // The label's rectangle in the outline (empty when there is no name).
    QRectF labelFrame() const { return labelFrame_; }
    // Sizes the outline; the label keeps its origin and is cut to the width minus 8.
    void setBounds(const QSizeF& size);
    // Places the outline so that the anchor (fractions of its size, y up) lies on the point.
    void place(const QPointF& position, const QPointF& anchor);
    QSizeF bounds() const { return bounds_; }

    static QColor borderColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double textWidth_ = -1;
    QSizeF bounds_;
    QRectF labelFrame_;
    // The name's letters, kept between paints: laid out for the label where it stood then.
    QPainterPath labelPath_;
    QPointF labelPathAt_;
};
