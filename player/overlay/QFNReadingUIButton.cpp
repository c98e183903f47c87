/*
 * Runs a fixed-size transparent sprite that takes the touches, with a child sprite that carries
 * the picture. Pictures are applied from the main queue, where the child is made, given a new
 * texture or removed.
 */
#include <platform/foundation/mainqueue.h>
#include <player/base/QFNPageSupport.h>
#include <player/overlay/QFNReadingUIButton.h>

#include <algorithm>

QSizeF QFNReadingUIButton::initialFrame() {
    static const double side = qfnPerIdiom<double>(48, 192, 96);
    return QSizeF(side, side);
}

QFNReadingUIButton::QFNReadingUIButton() {
    setSize(initialFrame());
    setColor(Qt::transparent);
    setAnchorPoint(QPointF(0, 0));
    setUserInteractionEnabled(true);
}

QFNReadingUIButtonRef QFNReadingUIButton::buttonWithImage(const graphics::Image& image, Action action) {
    // The image is set once make_shared has returned, because setIconImage needs a shared
    // reference to the button.
    auto button = std::make_shared<QFNReadingUIButton>();
    button->setButtonAction(std::move(action));
    if (!image.isNull()) button->setIconImage(image);
    return button;
}

void QFNReadingUIButton::setIconImage(const graphics::Image& image) {
    // A weak reference keeps a waiting picture from prolonging the button's life; if the button
    // goes first, the picture is dropped.
    const std::weak_ptr<QFNReadingUIButton> weak = refAs<QFNReadingUIButton>();
    foundation::dispatchAsyncMain([weak, image] {
        if (auto button = weak.lock()) button->applyIconImage(image);
    });
}

void QFNReadingUIButton::applyIconImage(const graphics::Image& image) {
    if (image.isNull()) {
        if (iconView_) iconView_->removeFromParent();
        iconView_.reset();
        return;
    }
    const scene::TextureRef texture = scene::Texture::withImage(qfnViewImage(image));
    if (iconView_) {
        iconView_->setTexture(texture);
    } else {
        iconView_ = scene::SpriteNode::withTexture(texture);
        iconView_->setUserInteractionEnabled(false);
        addChild(iconView_);
    }
    const QSizeF button = size(), picture = image.size();
    // In a 96 x 96 button a 192 x 96 picture gets scale 0.5 and becomes 96 x 48; a 48 x 48 one
    // gets 2 and keeps its size. An empty picture takes 1.0 to avoid dividing by zero.
    const double scale =
        picture.isEmpty() ? 1.0 : std::min(button.width() / picture.width(), button.height() / picture.height());
    iconView_->setSize(scale >= 1.0 ? picture : picture * scale);
    const QSizeF frame = initialFrame();
    iconView_->setPosition(QPointF(frame.width() / 2.0, frame.height() / 2.0));
}

void QFNReadingUIButton::touchesBegan(const std::vector<scene::Touch>& touches) {
    scene::SpriteNode::touchesBegan(touches);
    if (action_) action_(this);
}
