#pragma once

// Synthetic mouse and key input sent straight to a widget.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace test_input {

inline void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void click(QWidget* w, QPointF pos = {-1, -1}) {
    if (pos.x() < 0) pos = QRectF(w->rect()).center();
    mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

inline void key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

inline void type(QWidget* w, const QString& text) {
    for (QChar c : text) key(w, c.toUpper().unicode(), QString(c));
}

// The widget and its children drawn onto a transparent image.
inline QImage render(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The widget drawn over a backdrop colour, as it sits on a panel.
inline QImage renderOver(QWidget& w, const QColor& backdrop) {
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(backdrop);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// The contrast ratio of two opaque colours, 1 (same) to 21 (black on white): 3 and
// above reads as text.
inline double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between any pixel of the rectangle and the colour given.
inline double strongestContrast(const QImage& img, const QRect& r, const QColor& against) {
    double best = 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) best = std::max(best, contrast(img.pixelColor(x, y), against));
    return best;
}

// Shows a window and lets it settle.
inline void present(QWidget& window) {
    window.show();
    QApplication::processEvents();
}

} // namespace test_input
