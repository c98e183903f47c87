#pragma once

// A borderless image-only button whose icon takes the hover cell's state tints; the
// hover tint shows only while the button is enabled. Also used as a plain themed
// button with its own target and action.

#include <editor/widgets/controls/QVEBorderlessButton.h>

#include <optional>

class QVEIconButton : public QVEBorderlessButton {
    Q_OBJECT
public:
    explicit QVEIconButton(QWidget* parent = nullptr);
    void configureButton() override;

    bool isCurrentlyHighlighted() const { return isCurrentlyHighlighted_; }
    void setCurrentlyHighlighted(bool on) { isCurrentlyHighlighted_ = on; }

    // The hover cell's properties.
    std::optional<QColor> normalIconColor() const;
    void setNormalIconColor(std::optional<QColor> color);
    std::optional<QColor> hoveringIconColor() const;
    void setHoveringIconColor(std::optional<QColor> color);
    std::optional<QColor> highlightedIconColor() const;
    void setHighlightedIconColor(std::optional<QColor> color);
    std::optional<QColor> backgroundColor() const;
    void setBackgroundColor(std::optional<QColor> color);
    std::optional<QColor> highlightedBackgroundColor() const;
    void setHighlightedBackgroundColor(std::optional<QColor> color);
    std::optional<QColor> hoveringBackgroundColor() const;
    void setHoveringBackgroundColor(std::optional<QColor> color);
    QSizeF iconSize() const;
    void setIconSize(const QSizeF& size);

    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;
    void setVisible(bool visible) override;

private:
    bool isCurrentlyHighlighted_ = false;
};
