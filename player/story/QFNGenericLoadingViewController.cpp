/*
 * Shows the theme's loading picture with a glinting label under it. The constructor builds the
 * views once, and each appearance refreshes the picture and colours before laying them out again.
 * The members are weak pointers, so every later step locks them first. Layout runs after the
 * picture is sized, since the label's place depends on the picture's height.
 */
#include <platform/graphics/fonts.h>
#include <player/base/QFNPageSupport.h>
#include <player/story/QFNGenericLoadingViewController.h>
#include <player/theme/QFNSettings.h>
#include <player/theme/QFNUIKitExtensions.h>

#include <cmath>
#include <mutex>

QFNGenericLoadingViewController::QFNGenericLoadingViewController() {
    view()->setBackgroundColor(QFNSettings::loadingBackgroundColor().toQColor());
    viewDidLoad();
}

std::shared_ptr<QFNGenericLoadingViewController> QFNGenericLoadingViewController::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNGenericLoadingViewController> instance;
    // The parameters are applied inside the once-block too, so later callers get the same instance
    // without resetting its state.
    std::call_once(once, [] {
        instance = std::make_shared<QFNGenericLoadingViewController>();
        instance->initWithParameters({});
    });
    return instance;
}

QPointF QFNGenericLoadingViewController::pageMiddle() const {
    const QRectF bounds = sceneBounds();
    // Only the size counts, not the origin, and abs allows for a rectangle with negative extents:
    // 1024 x -768 gives (512, 384).
    return QPointF(std::abs(bounds.width()) / 2.0, std::abs(bounds.height()) / 2.0);
}

void QFNGenericLoadingViewController::viewDidLoad() {
    auto sprite = std::make_shared<ui::ImageView>(qfnViewImage(QFNSettings::loadingImage()));
    sprite->sizeToFit();
    sprite->setCenter(pageMiddle());
    view()->addSubview(sprite);
    sprite_ = sprite;

    auto label = std::make_shared<ui::Label>();
    const double fontSize = 24.0 * deviceAssetRelativeScale();
    label->setFont(QFNFontExtensions::customFontWithName(QStringLiteral("Gotham-Light"), fontSize)
                       .value_or(graphics::systemFont(fontSize)));
    label->setTextColor(QFNSettings::loadingTextColor().toQColor());
    label->setPreferredMaxLayoutWidth(view()->bounds().width());
    label->setNumberOfLines(0);
    label->setLineBreakMode(graphics::LineBreakMode::TruncateTail);
    label->setText(QStringLiteral("LOADING"));
    // Must come before the glint takes its frame from the label's bounds.
    label->sizeToFit();
    label_ = label;

    auto glint = std::make_shared<QFNGlintView>();
    glint->setFrame(label->bounds());
    // The label is shown as the glint's content and is not added to the page itself, so moving the
    // container moves the label.
    glint->setContentView(label);
    glint->setPause(QFNGlintView::DefaultPause / 2.0);
    glint->setSpeed(QFNGlintView::DefaultSpeed * 2.0);
    glint->setGlinting(true);
    view()->insertSubview(glint, 0);
    labelContainer_ = glint;
}

void QFNGenericLoadingViewController::viewWillAppear(bool animated) {
    QFNLoadingViewController::viewWillAppear(animated);
    if (const auto sprite = sprite_.lock()) {
        const QImage image = qfnViewImage(QFNSettings::loadingImage());
        sprite->setImage(image);
        // With no image the sprite keeps its old size, and placeContent then ignores it and
        // centres the label alone.
        if (!image.isNull()) sprite->sizeToFit();
    }
    placeContent();
    if (const auto label = label_.lock()) label->setTextColor(QFNSettings::loadingTextColor().toQColor());
    view()->setBackgroundColor(QFNSettings::loadingBackgroundColor().toQColor());
}

bool QFNGenericLoadingViewController::updateForScreen() {
    if (!QFNLoadingViewController::updateForScreen()) return false;
    placeContent();
    return true;
}

void QFNGenericLoadingViewController::placeContent() {
    const auto sprite = sprite_.lock();
    const QPointF middle = pageMiddle();
    const bool hasImage = sprite && !sprite->image().isNull();
    if (hasImage) sprite->setCenter(middle);
    if (const auto container = labelContainer_.lock()) {
        // Half of each height puts the label's top edge on the picture's bottom edge: a middle of
        // 384, a picture 200 high and a label 30 high give 384 + 100 + 15 = 499.
        const double y =
            hasImage ? middle.y() + sprite->bounds().height() / 2.0 + container->bounds().height() / 2.0 : middle.y();
        container->setCenter(QPointF(middle.x(), y));
    }
}
