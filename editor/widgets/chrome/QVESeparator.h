#pragma once

// A view that paints its whole bounds in one colour: by default a dark grey line.

#include <platform/appkit/view.h>

#include <QColor>
#include <QWidget>

#include <optional>

class QVESeparator : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVESeparator(QWidget* parent = nullptr);
    std::optional<QColor> color() const { return color_; }
    // Stored only; shows at the next redraw. None fills black.
    void setColor(std::optional<QColor> color) { color_ = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color_;
};
