#pragma once

#include <platform/graphics/image.h>
#include <platform/scene/overlay.h>

#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class QFNReadingUIButton;
using QFNReadingUIButtonRef = std::shared_ptr<QFNReadingUIButton>;

// A square overlay button that acts on touch down. Its rectangle starts at its
// position (anchor at the bottom-left corner); the icon sits in its middle.
class QFNReadingUIButton : public scene::SpriteNode {
    Q_OBJECT
public:
    using Action = std::function<void(QFNReadingUIButton* sender)>;

    // 48 x 48 on a phone, 192 x 192 on a TV, 96 x 96 elsewhere.
    static QSizeF initialFrame();

    QFNReadingUIButton();
    static QFNReadingUIButtonRef buttonWithImage(const graphics::Image& image, Action action);

    // On the main queue's next turn: the icon shows the image, fitted into the
    // button without being enlarged. A null image removes the icon.
    void setIconImage(const graphics::Image& image);
    const std::shared_ptr<scene::SpriteNode>& iconView() const { return iconView_; }
    const std::shared_ptr<scene::SpriteNode>& glowView() const { return glowView_; }
    void setGlowView(std::shared_ptr<scene::SpriteNode> glow) { glowView_ = std::move(glow); }
    const Action& buttonAction() const { return action_; }
    void setButtonAction(Action action) { action_ = std::move(action); }

    // Performs the action with the button, once per touch down.
    void touchesBegan(const std::vector<scene::Touch>& touches) override;

private:
    void applyIconImage(const graphics::Image& image);
    std::shared_ptr<scene::SpriteNode> glowView_;
    std::shared_ptr<scene::SpriteNode> iconView_;
    Action action_;
};
