#pragma once

// Paints a button's image tinted by its state (pressed, hovering, otherwise) over a
// state background, at an icon size centred in the image frame. Unset colours fall
// back to the theme's button icon colours. A state without a background of its own
// keeps the resting one (held down, it lightens); with none at all the frame stays
// clear, and a held icon then darkens halfway to the theme's held colour rather than
// vanish into the panel.

#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QVEHoverButtonCell {
public:
    bool isHovering() const { return isHovering_; }
    void setHovering(bool on) { isHovering_ = on; }
    std::optional<QColor> highlightedColor() const { return highlightedColor_; }
    void setHighlightedColor(std::optional<QColor> c) { highlightedColor_ = c; }
    std::optional<QColor> hoveringColor() const { return hoveringColor_; }
    void setHoveringColor(std::optional<QColor> c) { hoveringColor_ = c; }
    std::optional<QColor> normalColor() const { return normalColor_; }
    void setNormalColor(std::optional<QColor> c) { normalColor_ = c; }
    std::optional<QColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<QColor> c) { backgroundColor_ = c; }
    std::optional<QColor> highlightedBackgroundColor() const { return highlightedBackgroundColor_; }
    void setHighlightedBackgroundColor(std::optional<QColor> c) { highlightedBackgroundColor_ = c; }
    std::optional<QColor> hoveringBackgroundColor() const { return hoveringBackgroundColor_; }
    void setHoveringBackgroundColor(std::optional<QColor> c) { hoveringBackgroundColor_ = c; }
    // A negative component means the whole image frame in that direction.
    QSizeF iconSize() const { return iconSize_; }
    void setIconSize(const QSizeF& size) { iconSize_ = size; }

    // Where the icon goes in an image frame.
    QRectF iconRect(const QRectF& frame) const;
    // The tint and background for the current state.
    QColor tintColor(bool highlighted) const;
    std::optional<QColor> fillColor(bool highlighted) const;

    // Nothing but the background for a missing image or one without area.
    void drawImage(appkit::Painter& p, const appkit::Image* image, const QRectF& frame, bool highlighted) const;

private:
    bool isHovering_ = false;
    std::optional<QColor> highlightedColor_;
    std::optional<QColor> hoveringColor_;
    std::optional<QColor> normalColor_;
    std::optional<QColor> backgroundColor_;
    std::optional<QColor> highlightedBackgroundColor_;
    std::optional<QColor> hoveringBackgroundColor_;
    QSizeF iconSize_{0, 0};
};
