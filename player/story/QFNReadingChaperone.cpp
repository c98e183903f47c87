/*
 * Drives a node with two sprites, one played once as an entrance and the other once as a prompt,
 * and tells a delegate when either ends. Each sprite's sheet comes from the settings or, without a
 * name there, from a built-in image. The node and both sprites start hidden; the entrance reveals
 * the node, while the prompt only swaps the sprites, so the entrance has to run first for the
 * prompt to be seen. The constructor prepares the sprites, and a later step attaches them and
 * routes their events and touches here.
 */
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNRuntimeExtensions.h>
#include <player/base/QFNPageSupport.h>
#include <player/story/QFNReadingChaperone.h>
#include <player/theme/QFNSettings.h>

namespace {

struct Sheet {
    QFNTextureRef texture;
    uint64_t tiles, rows, columns;
};

// A set name takes the settings' sheet (its counts as stored, 0 when absent).
Sheet sheetFor(const QString& name, qint64 tiles, qint64 rows, qint64 columns, const QString& builtIn,
               uint64_t builtInTiles, uint64_t builtInRows, uint64_t builtInColumns) {
    // A negative count becomes 0; cast straight to unsigned, -1 would turn into a huge number.
    auto count = [](qint64 n) { return n > 0 ? uint64_t(n) : 0; };
    // Stored counts are used only together with a stored name, so they never describe the built-in
    // image.
    if (!name.isEmpty()) return {QFNTexture::textureWithImageNamed(name), count(tiles), count(rows), count(columns)};
    return {QFNTexture::textureWithImage(qfnViewImage(qfnResourceImageNamed(builtIn))), builtInTiles, builtInRows,
            builtInColumns};
}

} // namespace

QPointF QFNReadingChaperone::entranceOffset() { return qfnPerIdiom<QPointF>({-5, -10}, {-20, -40}, {-10, -20}); }

QFNReadingChaperone::QFNReadingChaperone() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    setTrackedName(QStringLiteral("Chaperone Pellow Marmot"));

    const Sheet prompt = sheetFor(
        QFNSettings::readingChaperonePromptImageName(), QFNSettings::readingChaperonePromptTiles(),
        QFNSettings::readingChaperonePromptRows(), QFNSettings::readingChaperonePromptColumns(),
        QStringLiteral("ui-chaperone-marmot-wave"), BuiltInPromptTiles, BuiltInPromptRows, BuiltInPromptColumns);
    promptSprite_ = QFNNode::node();
    promptSprite_->updateTextureWithTexture(prompt.texture, prompt.tiles, prompt.rows, prompt.columns);
    promptSprite_->setHidden(true);

    const Sheet entrance =
        sheetFor(QFNSettings::readingChaperoneEntranceImageName(), QFNSettings::readingChaperoneEntranceTiles(),
                 QFNSettings::readingChaperoneEntranceRows(), QFNSettings::readingChaperoneEntranceColumns(),
                 QStringLiteral("ui-chaperone-marmot-flight"), BuiltInEntranceTiles, BuiltInEntranceRows,
                 BuiltInEntranceColumns);
    entranceSprite_ = QFNNode::node();
    entranceSprite_->updateTextureWithTexture(entrance.texture, entrance.tiles, entrance.rows, entrance.columns);
    entranceSprite_->setHidden(true);
    const QPointF offset = entranceOffset();
    const foundation::Vector3 at = entranceSprite_->position();
    // The offset is added to the sprite's own position and z is kept, so its depth does not
    // change.
    entranceSprite_->setPosition({at.x + float(offset.x()), at.y + float(offset.y()), at.z});

    // Touchable once it shows: a touch on it moves the story on.
    setInteractable(true);
    setHidden(true);
}

std::shared_ptr<QFNReadingChaperone> QFNReadingChaperone::chaperone() {
    auto made = std::make_shared<QFNReadingChaperone>();
    // The wiring needs a shared pointer to this object, which exists only after make_shared
    // returns, so the constructor cannot do it.
    made->listenToSprites();
    return made;
}

// Runs from the factory and again before each animation, so a chaperone made without the factory
// gets wired too. The parent tests keep a repeated run from attaching a sprite twice; the other
// steps just set the same values again.
void QFNReadingChaperone::listenToSprites() {
    // A node takes children only once a shared pointer owns it.
    if (!promptSprite_->parentNode()) addChildNode(promptSprite_);
    if (!entranceSprite_->parentNode()) addChildNode(entranceSprite_);
    const auto chaperone = refAs<QFNReadingChaperone>();
    const auto self = std::dynamic_pointer_cast<QFNNodeAnimationDelegate>(chaperone);
    // Touches on either sprite are touches on the chaperone.
    for (const QFNNodeRef& sprite : {promptSprite_, entranceSprite_}) {
        sprite->setAnimationDelegate(self);
        sprite->setInteractable(true);
        sprite->setDeferredHitNode(chaperone);
    }
}

void QFNReadingChaperone::animateEntrance() {
    listenToSprites();
    setHidden(false);
    entranceSprite_->setHidden(false);
    // Tile indexes start at 0, so a sheet of 24 tiles rests on 23. A stored count of 0 or less
    // would give a negative index, which wraps to a huge unsigned value; the lower bound makes it
    // 0.
    const bool themed = !QFNSettings::readingChaperoneEntranceImageName().isEmpty();
    const qint64 tiles = QFNSettings::readingChaperoneEntranceTiles();
    // The sheet ends on its last tile and rests there.
    entranceSprite_->setDefaultTileIndex(themed ? uint64_t(std::max<qint64>(tiles - 1, 0)) : BuiltInEntranceTiles - 1);
    entranceSprite_->startAnimationWithLoopCount(1);
}

void QFNReadingChaperone::animatePrompt() {
    listenToSprites();
    entranceSprite_->setHidden(true);
    promptSprite_->setHidden(false);
    promptSprite_->startAnimationWithLoopCount(1);
}

QSizeF QFNReadingChaperone::size() const {
    // The size is that of the prompt sprite alone. Without a plane the result is an invalid
    // QSizeF, whose sides are -1 and not 0.
    const std::shared_ptr<scene::Plane> plane = promptSprite_->plane();
    return plane ? QSizeF(plane->width(), plane->height()) : QSizeF();
}

void QFNReadingChaperone::nodeAnimationDidStart(QFNNode* node) { (void)node; }

void QFNReadingChaperone::nodeAnimationDidStop(QFNNode* node, bool successfully) {
    // The delegate is held weakly; the locked pointer keeps it alive until the call returns.
    const auto delegate = delegate_.lock();
    if (!delegate || !node) return;
    // Both sprites report here, so the node's address tells which animation ended. Any other node
    // is ignored.
    if (node == entranceSprite_.get())
        delegate->chaperoneEndedEntranceAnimation(this, successfully);
    else if (node == promptSprite_.get())
        delegate->chaperoneEndedPromptAnimation(this, successfully);
}

void QFNReadingChaperone::unload() {
    QFNNode::unload();
    // The sprites become children only in listenToSprites, so they may still be unattached and are
    // unloaded here directly.
    entranceSprite_->unload();
    promptSprite_->unload();
}
