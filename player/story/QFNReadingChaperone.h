#pragma once

// The reading chaperone: the story's mascot, a small sprite-sheet character that
// flies in when a page has been completed and waves to prompt the reader on. It
// is a layer node holding two sprites, the entrance (a flight) and the prompt (a
// wave); their sheets come from the theme settings when the host set them, and
// from the library's resource bundle otherwise. It reports the end of each
// animation to its delegate and never chains them itself. Main thread only.

#include <library/runtime/QFNNode.h>

#include <memory>

class QFNReadingChaperone;

class QFNReadingChaperoneDelegate {
public:
    virtual ~QFNReadingChaperoneDelegate() = default;
    virtual void chaperoneEndedEntranceAnimation(QFNReadingChaperone* chaperone, bool finished) {
        (void)chaperone;
        (void)finished;
    }
    virtual void chaperoneEndedPromptAnimation(QFNReadingChaperone* chaperone, bool finished) {
        (void)chaperone;
        (void)finished;
    }
};

class QFNReadingChaperone : public QFNNode, public QFNNodeAnimationDelegate {
    Q_OBJECT
public:
    // The built-in sheets.
    static constexpr uint64_t BuiltInEntranceTiles = 10, BuiltInEntranceRows = 2, BuiltInEntranceColumns = 5;
    static constexpr uint64_t BuiltInPromptTiles = 8, BuiltInPromptRows = 3, BuiltInPromptColumns = 3;

    // Hidden, with both sprites hidden; the sheets are read from the settings now.
    Q_INVOKABLE QFNReadingChaperone();
    static std::shared_ptr<QFNReadingChaperone> chaperone();

    // Shows the chaperone and the entrance sprite and plays the flight once; it
    // then rests on the sheet's last tile.
    void animateEntrance();
    // Hides the entrance sprite, shows the prompt sprite and plays the wave once.
    void animatePrompt();
    // The prompt sprite's size.
    QSizeF size() const;

    void nodeAnimationDidStart(QFNNode* node) override;
    void nodeAnimationDidStop(QFNNode* node, bool successfully) override;
    void unload() override;
    // It plays its flight and its wave when the page asks.
    bool drivesItsSheets() const override { return true; }

    const QFNNodeRef& entranceSprite() const { return entranceSprite_; }
    const QFNNodeRef& promptSprite() const { return promptSprite_; }
    std::shared_ptr<QFNReadingChaperoneDelegate> chaperoneDelegate() const { return delegate_.lock(); }
    void setChaperoneDelegate(std::weak_ptr<QFNReadingChaperoneDelegate> delegate) { delegate_ = std::move(delegate); }

    // The entrance sprite's offset from the chaperone's origin on this device.
    static QPointF entranceOffset();

private:
    // Adds the sprites and makes them report to the chaperone, once it is held by a shared pointer.
    void listenToSprites();
    QFNNodeRef entranceSprite_;
    QFNNodeRef promptSprite_;
    std::weak_ptr<QFNReadingChaperoneDelegate> delegate_;
};

using QFNReadingChaperoneRef = std::shared_ptr<QFNReadingChaperone>;
