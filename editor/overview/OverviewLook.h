#pragma once

// The overview's look for Qt's plain widgets: fills, text colours and the theme's fonts
// at a size, in one place for every page and tile.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace detail {

inline void fillWith(QWidget* widget, const QColor& background, const QColor& text = QColor(0xDF, 0xDF, 0xDF)) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(background.alpha() > 0);
}

inline QFont sized(const QFont& font, double points) {
    QFont f(font);
    f.setPointSizeF(points);
    return f;
}

} // namespace detail
