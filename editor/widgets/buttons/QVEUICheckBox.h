#pragma once

// The editor's themed check box: a thin square outline, an optional fill and, when on,
// a bold tick that overshoots the box towards its upper right; the title in the bright
// text colour and the medium bold font.

#include <editor/widgets/controls/QVEButton.h>

#include <array>

class QVEUICheckBox : public QVEButton {
    Q_OBJECT
public:
    explicit QVEUICheckBox(QWidget* parent = nullptr);

    // Installs the look and restyles the title; safe to run again.
    void setup();

    // Invalid means none. Shows at the next redraw.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }

    void setTitle(const QString& title) override;

    // The outline and the tick's three points for an image frame; the title rectangle
    // for the bounds.
    static QRectF boxRect(const QRectF& imageFrame);
    static std::array<QPointF, 3> tickPoints(const QRectF& imageFrame);
    QRectF titleRectForBounds(const QRectF& bounds) const;

protected:
    QSizeF imageSize() const override { return {16, 16}; }
    void drawImage(appkit::Painter& p, const QRectF& frame) override;
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;
    QFont displayedFont() const override;
    QColor displayedTextColor() const override;

private:
    QColor backgroundColor_;
    Qt::Alignment titleAlignment_ = Qt::AlignLeft;
};
