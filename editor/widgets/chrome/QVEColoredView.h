#pragma once

// A container that fills what it redraws with its background colour, or shows what
// lies behind it when it has none.

#include <platform/appkit/view.h>

#include <QColor>
#include <QWidget>

#include <optional>

class QVEColoredView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEColoredView(QWidget* parent = nullptr) : View(parent) {}
    std::optional<QColor> backgroundColor() const { return backgroundColor_; }
    // Stored only; shows at the next redraw.
    void setBackgroundColor(std::optional<QColor> color) { backgroundColor_ = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> backgroundColor_;
};
