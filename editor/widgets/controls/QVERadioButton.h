#pragma once

// A choice button drawn as a square in the theme's text-box colour with a mark in the
// secondary text colour (a bar when mixed).

#include <editor/widgets/controls/QVEButton.h>

class QVERadioButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVERadioButton(QWidget* parent = nullptr);
    void configureButton() override;

    static QRectF faceSquare(const QRectF& imageFrame) { return imageFrame.adjusted(2, 2, -2, -2); }
    static QRectF markSquare(const QRectF& imageFrame) { return imageFrame.adjusted(5, 5, -5, -5); }

protected:
    QSizeF imageSize() const override { return {16, 16}; }
    void drawImage(appkit::Painter& p, const QRectF& frame) override;
};
