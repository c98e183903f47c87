/*
 * Declares a button whose look comes from two colours and four opacities, kept beside the views
 * they apply to. The constructors range from a bare frame to an icon, font, caption and
 * background, and the private build takes the same parts as the fullest of them. The state setters
 * are overridden so that a change of state can reach the look, for which updateColorsAndAlphas is
 * the entry point. Icon, caption and background are held strongly, the two lists of views weakly.
 */
#pragma once

// The player's interface button: an icon drawn as a one-colour silhouette, an optional
// upper-case caption beside it and an optional background picture; colour and opacity
// follow the state (normal, highlighted, selected, disabled). Sized from its parts
// when given QFNInterfaceButtonAutoResizingSize.

#include <platform/foundation/notifications.h>
#include <platform/graphics/color.h>
#include <platform/graphics/image.h>
#include <platform/ui/control.h>

#include <QFont>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

extern const QSizeF QFNInterfaceButtonAutoResizingSize;

class QFNInterfaceButton : public ui::Button {
public:
    using Action = ui::Control::Action;

    QFNInterfaceButton();
    explicit QFNInterfaceButton(const QRectF& frame);
    QFNInterfaceButton(const graphics::Image& icon, Action action);
    QFNInterfaceButton(const graphics::Image& icon, const graphics::Image& background, Action action);
    // The font may be left out with nullopt, whereas size, caption text and both images must be
    // passed, if only as empty values.
    QFNInterfaceButton(const QSizeF& size, const graphics::Image& icon, const std::optional<QFont>& font,
                       const QString& text, const graphics::Image& background, Action action);
    ~QFNInterfaceButton() override;

    static graphics::Color defaultColorNormal();
    static graphics::Color defaultColorSelected();

    void setEnabled(bool e) override;
    void setHighlighted(bool h) override;
    void setSelected(bool s) override;

    void replaceIconWithIcon(const graphics::Image& icon);
    void replaceBackgroundWithBackground(const graphics::Image& background);
    void updateColorsAndAlphas(bool animated);
    void willEnterForeground(const foundation::Notification& notification);

    graphics::Color colorNormal() const { return colorNormal_; }
    void setColorNormal(const graphics::Color& c);
    graphics::Color colorSelected() const { return colorSelected_; }
    void setColorSelected(const graphics::Color& c);
    double alphaNormal() const { return alphaNormal_; }
    void setAlphaNormal(double a);
    double alphaHighlighted() const { return alphaHighlighted_; }
    void setAlphaHighlighted(double a);
    double alphaSelected() const { return alphaSelected_; }
    void setAlphaSelected(double a);
    double alphaDisabled() const { return alphaDisabled_; }
    // Shows at the next refresh.
    void setAlphaDisabled(double a) { alphaDisabled_ = a; }

    const ui::ViewRef& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    // Both lists are handed out by value, so a caller can go through its copy while the button
    // changes its own.
    std::vector<ui::ViewRef> foregroundViews() const;
    std::vector<ui::ViewRef> highlightingViews() const;

private:
    void build(const QSizeF& size, const graphics::Image& icon, const std::optional<QFont>& font, const QString& text,
               const graphics::Image& background, Action action);

    graphics::Color colorNormal_, colorSelected_;
    // The defaults rise from disabled 0.2 through normal 0.4 and highlighted 0.6 to selected 1.0,
    // so a more active state is also a more opaque one.
    double alphaNormal_ = 0.4, alphaHighlighted_ = 0.6, alphaSelected_ = 1.0, alphaDisabled_ = 0.2;
    ui::ViewRef iconView_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    // Weak references: a listed view can be gone while its entry remains, so lock each one and
    // test it before use.
    std::vector<std::weak_ptr<ui::View>> foreground_, highlighting_;
    foundation::ObserverHandle observer_;
};
