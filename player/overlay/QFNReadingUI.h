#pragma once

// The reading overlay: the 2D scene over every page with a previous-page button at
// the bottom-left corner, a next-page button at the bottom-right corner and the
// highlighted reading text between them. One overlay serves the whole process; the
// root controller attaches it to each page's scene view, feeds it the text being
// read and switches its parts on and off. A press posts a notification the root
// turns into a page transition. Main thread only.

#include <platform/foundation/device.h>
#include <platform/foundation/values.h>
#include <platform/graphics/image.h>
#include <platform/scene/overlay.h>
#include <library/runtime/QFNReadingUIText.h>
#include <player/overlay/QFNReadingUIButton.h>
#include <player/theme/QFNSettings.h>

#include <QSizeF>

#include <functional>
#include <memory>

class QFNReadingUI : public scene::OverlayScene, public QFNReadingInterfaceImages {
    Q_OBJECT
public:
    // The overlay's height of content: 48 on a phone, 192 on a TV, 96 elsewhere.
    static double contentHeight();

    // The overlay's size in its own points: a device's screen turned to landscape; a
    // desktop window's shape at the scale that fits the 1024 x 768 design into it.
    static QSizeF sizeForScreen(const foundation::DeviceProfile& device);
    // Builds the overlay from the settings' images; it shows nothing until it is
    // made readable, interactable and visible.
    Q_INVOKABLE QFNReadingUI();
    // The shared overlay, made on first use as the settings' reading interface class.
    static std::shared_ptr<QFNReadingUI> mainInstance();

    bool canBecomeFocused() const { return false; }
    // After a desktop window changed size: sized and laid out as an overlay made at the new size.
    void updateForScreen();

    quint64 visibility() const { return visibility_; }
    void setVisibility(quint64 visibility);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool readable() const { return readable_; }
    void setReadable(bool readable);
    // Alpha 1 for a part when readable, interactable and its bit is set; else 0.
    virtual void updateUIVisibility();

    virtual void updateText(const QString& text, foundation::Range highlightedRange);
    void setPreviousButtonImage(const graphics::Image& image) override;
    void setNextButtonImage(const graphics::Image& image) override;
    void setTextInterfaceBackgroundImage(const graphics::Image& image) override;
    // Nothing here; subclasses show the page as completed.
    virtual void markCompleted(bool completed) { (void)completed; }

    // The buttons' actions: post the press notification when the sender is the button.
    void _handlePrevious(QFNReadingUIButton* sender);
    void _handleNext(QFNReadingUIButton* sender);

    qint32 counter() const { return counter_; }
    void setCounter(qint32 counter) { counter_ = counter; }
    const std::shared_ptr<scene::SpriteNode>& readingUIContentArea() const { return contentArea_; }
    void setReadingUIContentArea(std::shared_ptr<scene::SpriteNode> area) { contentArea_ = std::move(area); }
    const QFNReadingUIButtonRef& previousButton() const { return previousButton_; }
    const QFNReadingUIButtonRef& nextButton() const { return nextButton_; }
    const QFNReadingUITextRef& displayedText() const { return displayedText_; }

private:
    bool interactable_ = false;
    bool readable_ = false;
    qint32 counter_ = 0;
    quint64 visibility_ = 0;
    std::shared_ptr<scene::SpriteNode> contentArea_;
    QFNReadingUIButtonRef previousButton_;
    QFNReadingUIButtonRef nextButton_;
    QFNReadingUITextRef displayedText_;
};

using QFNReadingUIRef = std::shared_ptr<QFNReadingUI>;
