/*
 * Builds each tile as a button whose image is the thumbnail, with up to three themed pictures
 * behind it and three in front, stacked once in the constructor. Highlighting and selecting then
 * only shift alpha between those pictures, through updateStateImages, while setVisited replaces
 * the thumbnail itself.
 */
#include <platform/foundation/device.h>
#include <player/overlay/QFNSceneSelectScene.h>
#include <player/theme/QFNSettings.h>

namespace {
// One provider shared by all tiles; while it is empty, appImage falls back to the settings. A new
// provider reaches an existing tile only at its next setVisited.
QFNSceneSelectScene::ImageProvider& provider() {
    static QFNSceneSelectScene::ImageProvider p;
    return p;
}
graphics::Image appImage(const QString& name) {
    if (provider()) return provider()(name);
    return QFNSettings::imageNamed(name, {});
}
} // namespace

QSizeF QFNSceneSelectScene::tileSize() {
    static const QSizeF size = [] {
        switch (foundation::Device::idiom()) {
        case foundation::DeviceIdiom::Phone:
            return QSizeF(64, 48);
        case foundation::DeviceIdiom::TV:
            return QSizeF(256, 192);
        default:
            return QSizeF(128, 96);
        }
    }();
    return size;
}

void QFNSceneSelectScene::setImageProvider(ImageProvider p) { provider() = std::move(p); }

QFNSceneSelectScene::QFNSceneSelectScene(const QString& thumbName,
                                         const std::shared_ptr<QFNContentConfiguration>& configuration)
    : ui::Button(QRectF(QPointF(0, 0), tileSize())), thumbName_(thumbName) {
    // Sets the image before layoutIfNeeded, so the image view's frame is laid out with it when its
    // centre is read for the state views.
    setVisited(false);
    configuration_ = configuration;
    setAdjustsImageWhenHighlighted(false);
    layoutIfNeeded();
    const QPointF middle = imageView()->frame().center();
    auto make = [&](const graphics::Image& image) -> std::shared_ptr<ui::ImageView> {
        if (image.isNull()) return nullptr;
        auto v = std::make_shared<ui::ImageView>(ui::ImageView::fromImage(image));
        v->setUserInteractionEnabled(false);
        v->setCenter(middle);
        return v;
    };
    // Behind the thumbnail, back to front: selected, highlighted, normal.
    for (auto* slot : {&underNormal_, &underHighlighted_, &underSelected_}) {
        const graphics::Image image = slot == &underNormal_ ? QFNSettings::sceneSelectSceneUnderneathNormal()
                                      : slot == &underHighlighted_
                                          ? QFNSettings::sceneSelectSceneUnderneathHighlighted()
                                          : QFNSettings::sceneSelectSceneUnderneathSelected();
        *slot = make(image);
        // Each insert at index 0 goes beneath the one before, so normal, inserted first, ends
        // nearest the thumbnail.
        if (*slot) insertSubview(*slot, 0);
    }
    // In front, back to front: selected, highlighted, normal.
    for (auto* slot : {&overSelected_, &overHighlighted_, &overNormal_}) {
        const graphics::Image image = slot == &overNormal_        ? QFNSettings::sceneSelectSceneOverlayNormal()
                                      : slot == &overHighlighted_ ? QFNSettings::sceneSelectSceneOverlayHighlighted()
                                                                  : QFNSettings::sceneSelectSceneOverlaySelected();
        *slot = make(image);
        if (*slot) addSubview(*slot);
    }
    updateStateImages(false);
}

// With the name "page3", an unvisited tile asks for "page3-bw" and a visited one for "page3"; an
// empty name gives a null image without a lookup. setThumbName loads nothing, so a new name shows
// only after a call here.
void QFNSceneSelectScene::setVisited(bool visited) {
    visited_ = visited;
    const QString name = visited ? thumbName_ : thumbName_ + QStringLiteral("-bw");
    setImage(ui::ImageView::fromImage(thumbName_.isEmpty() ? graphics::Image() : appImage(name)));
}

void QFNSceneSelectScene::setHighlighted(bool h) {
    // The base class must store the state first, because updateStateImages reads it back from the
    // button.
    Button::setHighlighted(h);
    updateStateImages(true);
}

void QFNSceneSelectScene::setSelected(bool s) {
    Button::setSelected(s);
    updateStateImages(true);
}

void QFNSceneSelectScene::updateStateImages(bool animated) {
    // Selected outranks highlighted: a selected tile under a finger still gets look 2. A state
    // without a themed image has a null view, which is skipped below.
    const int look = isSelected() ? 2 : isHighlighted() ? 1 : 0;
    ui::View::animate(animated ? 0.25 : 0, 0, {ui::AnimationCurve::Linear, true, false}, [&] {
        const std::shared_ptr<ui::ImageView>* views[2][3] = {{&underNormal_, &underHighlighted_, &underSelected_},
                                                             {&overNormal_, &overHighlighted_, &overSelected_}};
        for (auto& row : views)
            for (int i = 0; i < 3; ++i)
                if (*row[i]) (*row[i])->setAlpha(i == look ? 1.0 : 0.0);
    });
}
