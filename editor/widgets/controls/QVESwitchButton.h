#pragma once

// An on/off switch drawn as a black-framed square with a black mark (a bar when mixed).

#include <editor/widgets/controls/QVEButton.h>

class QVESwitchButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVESwitchButton(QWidget* parent = nullptr);
    void configureButton() override;

    // The check square, the face inside its border and the mark, in an image frame.
    static QRectF frameSquare(const QRectF& imageFrame) { return imageFrame.adjusted(3, 3, -3, -3); }
    static QRectF faceSquare(const QRectF& imageFrame) { return imageFrame.adjusted(4, 4, -4, -4); }
    static QRectF markSquare(const QRectF& imageFrame) { return imageFrame.adjusted(6, 6, -6, -6); }

    // The mixed-state bar across a mark rectangle, in a colour.
    static void drawMixedBar(appkit::Painter& p, const QRectF& mark, const QColor& color);

protected:
    QSizeF imageSize() const override { return {16, 16}; }
    void drawImage(appkit::Painter& p, const QRectF& frame) override;
};
