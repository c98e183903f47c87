#pragma once

// A small borderless button with an embossed rounded face of its own, a light image and
// an optional bold centred title. It never changes its look on hover or press.

#include <editor/widgets/controls/QVEButton.h>

#include <optional>

class QVESimpleImageButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVESimpleImageButton(QWidget* parent = nullptr);

    // None or a clear colour draws no face. Shows at the next redraw.
    const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<QColor> color) { backgroundColor_ = std::move(color); }

    // Image and title side by side with 13 points each side; always 23 high.
    QSizeF intrinsicContentSize() const override;

protected:
    void drawBezel(appkit::Painter& p) override;
    QFont displayedFont() const override;
    QColor displayedTextColor() const override;

private:
    std::optional<QColor> backgroundColor_;
};
