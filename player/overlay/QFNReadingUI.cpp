/*
 * Builds the reading overlay and keeps its parts in step with the page. Visibility, interactable
 * and readable are three separate flags; each setter stores its own and calls updateUIVisibility,
 * which works out the alphas from all three, so the setters can be called in any order. A touch
 * runs from a button's action through the button's scene to a handler here, which checks the
 * sender and posts a notification. Sizes are in the overlay's own points, from sizeForScreen.
 */
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/registry.h>
#include <player/base/QFNPageSupport.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/overlay/QFNReadingUI.h>

#include <algorithm>
#include <mutex>

// The idiom is looked up on the first call and the result kept for the life of the process.
double QFNReadingUI::contentHeight() {
    static const double height = qfnPerIdiom<double>(48, 192, 96);
    return height;
}

QSizeF QFNReadingUI::sizeForScreen(const foundation::DeviceProfile& device) {
    QSizeF size = device.orientedScreenSize();
    if (device.assetScale > 0) {
        // A window keeps its shape; its panel and buttons fit it as they fit the
        // 1024 x 768 design, never wider than the window nor drawn out of proportion.
        const double fit = std::min(size.width() / 1024.0, size.height() / 768.0);
        // Dividing by the smaller ratio makes one side match the design and the other at least as
        // long. A 512 x 768 window has ratios 0.5 and 1, so fit is 0.5 and the overlay 1024 x
        // 1536. A window with an empty side gives fit 0 and keeps its size, which avoids a
        // division by zero.
        return fit > 0 ? size / fit : size;
    }
    if (size.width() < size.height()) size.transpose();
    return size;
}

QFNReadingUI::QFNReadingUI() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    setSize(sizeForScreen(foundation::Device::current()));
    const QSizeF size = this->size();
    // This already runs updateUIVisibility while the buttons and text are still null, which is why
    // that method tests each part.
    setVisibility(0);
    setInteractable(false);
    setUserInteractionEnabled(false);

    // The actions find the overlay through the button's scene: buttons live in it.
    auto previous = [](QFNReadingUIButton* sender) {
        // The lambda captures nothing, so a button does not hold the overlay that owns it. A
        // button outside any overlay of this class gives null here and the press does nothing.
        if (auto* overlay = dynamic_cast<QFNReadingUI*>(sender ? sender->scene() : nullptr))
            overlay->_handlePrevious(sender);
    };
    auto next = [](QFNReadingUIButton* sender) {
        if (auto* overlay = dynamic_cast<QFNReadingUI*>(sender ? sender->scene() : nullptr))
            overlay->_handleNext(sender);
    };
    previousButton_ = QFNReadingUIButton::buttonWithImage(QFNSettings::navigationGoToPreviousImage(), previous);
    previousButton_->setName(QStringLiteral("Previous Button"));
    previousButton_->setPosition(QPointF(0, 0));
    addChild(previousButton_);

    nextButton_ = QFNReadingUIButton::buttonWithImage(QFNSettings::navigationGoToNextImage(), next);
    // The button's anchor is its bottom-left corner, so its own width is taken off: 1024 - 96 puts
    // it at x = 928. Its size is fixed at construction and does not wait for the picture.
    nextButton_->setPosition(QPointF(size.width() - nextButton_->size().width(), 0));
    nextButton_->setName(QStringLiteral("Next Button"));
    addChild(nextButton_);

    const graphics::Image mask = QFNSettings::textAreaMask();
    // Without its picture the text takes the theme's text area (or the library's default size).
    displayedText_ = QFNReadingUIText::readingText(mask.isNull() ? QFNSettings::textAreaSize() : mask.size(), mask);
    // Words keep off the panel's rounded border.
    displayedText_->setHorizontalInset(QFNReadingUIButton::initialFrame().width() / 4.0);
    displayedText_->setPosition(QPointF(size.width() / 2.0, nextButton_->size().height() / 2.0));
    addChild(displayedText_);
    // The parts exist now and get their first alphas, all 0. Called from a constructor, this runs
    // the version of this class even when a subclass overrides it.
    updateUIVisibility();
}

void QFNReadingUI::updateForScreen() {
    const QSizeF size = sizeForScreen(foundation::Device::current());
    // A window resized in proportion ends here: 1024 x 768 and 2048 x 1536 both give an overlay of
    // 1024 x 768. The previous button stays at the origin, so the code below has no need to move
    // it.
    if (size == this->size()) return;
    setSize(size);
    if (nextButton_) nextButton_->setPosition(QPointF(size.width() - nextButton_->size().width(), 0));
    if (displayedText_)
        displayedText_->setPosition(
            QPointF(size.width() / 2.0, nextButton_ ? nextButton_->size().height() / 2.0 : 0.0));
}

std::shared_ptr<QFNReadingUI> QFNReadingUI::mainInstance() {
    static std::mutex lock;
    static std::shared_ptr<QFNReadingUI> instance;
    // Held while the overlay is built, so two first callers can't make two. The class is read from
    // the settings at that moment; a later change there does not replace the instance.
    const std::lock_guard<std::mutex> guard(lock);
    if (!instance) {
        instance = foundation::makeObjectAs<QFNReadingUI>(QFNSettings::readingInterfaceClass());
        if (!instance) instance = std::make_shared<QFNReadingUI>();
    }
    return instance;
}

void QFNReadingUI::setVisibility(quint64 visibility) {
    visibility_ = visibility;
    updateUIVisibility();
}

void QFNReadingUI::setInteractable(bool interactable) {
    interactable_ = interactable;
    updateUIVisibility();
}

void QFNReadingUI::setReadable(bool readable) {
    readable_ = readable;
    updateUIVisibility();
}

void QFNReadingUI::updateUIVisibility() {
    // With both button bits set but interactable false, both buttons get 0, while the text, which
    // skips this test, can still get 1.
    auto shown = [this](quint64 bit) { return readable_ && interactable_ && (visibility_ & bit) ? 1.0 : 0.0; };
    if (nextButton_) nextButton_->setAlpha(shown(QFNInterfaceVisibilityNextButton));
    if (previousButton_) previousButton_->setAlpha(shown(QFNInterfaceVisibilityPreviousButton));
    // The text stays while the page is not interactable: that is when a page narrates
    // itself, and its lit words would otherwise never be seen.
    if (displayedText_)
        displayedText_->setAlpha(readable_ && (visibility_ & QFNInterfaceVisibilityReadingText) ? 1.0 : 0.0);
}

void QFNReadingUI::updateText(const QString& text, foundation::Range highlightedRange) {
    if (displayedText_) displayedText_->setText(text, highlightedRange, true, 0);
}

// The change goes through the button's queue, so the picture is not yet in place on return. A null
// image takes the icon away and leaves the button itself.
void QFNReadingUI::setPreviousButtonImage(const graphics::Image& image) {
    if (previousButton_) previousButton_->setIconImage(image);
}

void QFNReadingUI::setNextButtonImage(const graphics::Image& image) {
    if (nextButton_) nextButton_->setIconImage(image);
}

void QFNReadingUI::setTextInterfaceBackgroundImage(const graphics::Image& image) {
    if (displayedText_) displayedText_->setBackgroundImage(image);
}

// The handler is public, so it compares the sender's address with its own button; null or the
// other button posts nothing.
void QFNReadingUI::_handlePrevious(QFNReadingUIButton* sender) {
    if (!sender || sender != previousButton_.get()) return;
    foundation::NotificationCenter::defaultCenter().post(QFNReadingUIPreviousPressedNotification);
}

void QFNReadingUI::_handleNext(QFNReadingUIButton* sender) {
    if (!sender || sender != nextButton_.get()) return;
    foundation::NotificationCenter::defaultCenter().post(QFNReadingUINextPressedNotification);
}
