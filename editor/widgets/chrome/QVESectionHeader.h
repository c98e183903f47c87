#pragma once

// A group's heading: its text centred vertically on a dark tab whose two top corners
// are rounded (radius 5), in Gotham-Medium at 6 points. The text, its colour and its
// alignment are the owner's.

#include <platform/appkit/view.h>

#include <QColor>
#include <QRectF>
#include <QWidget>

class QVESectionHeader : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVESectionHeader(QWidget* parent = nullptr);

    // The text's rectangle in a frame: as tall as the font's point size, centred in the
    // frame's height; the frame's own y is not added.
    static QRectF centeredRectForRect(const QRectF& rect, double pointSize);

    QString stringValue() const { return text_; }
    void setStringValue(const QString& text);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    QFont font() const { return font_; }
    void setFont(const QFont& font);

    QRectF titleRect() const;
    bool isFlipped() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor textColor_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QFont font_;
};
