#pragma once

// The scene picker: a panel that slides down from the top edge with the pages of
// the current book as a strip of thumbnails and a home button at its left end.
// Closed, only its tab shows, hanging from the top edge; a touch on the tab opens
// or closes it, a touch on the dimmed page behind it closes it. A thumbnail, the
// home button and the tab post notifications the root controller answers.
//
// Notifications (default centre): QFNSceneSelectHomePressedNotification;
// QFNSceneSelectScenePressedNotification, object the entry, user info
// QFNNotificationContentConfigurationKey the entry's configuration;
// QFNSceneSelectTabPressedNotification, user info QFNNotificationObjectKey the
// tab's new selected state (true: opening). Main thread only.

#include <platform/ui/imageview.h>
#include <platform/ui/scrollview.h>
#include <platform/ui/view.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>
#include <player/overlay/QFNOverlayControls.h>
#include <player/overlay/QFNSceneSelectScene.h>
#include <player/overlay/QFNSceneSelectTab.h>

#include <memory>
#include <vector>

class QFNSceneSelect : public ui::View, public ui::ScrollViewDelegate, public QFNScenePickerControl {
public:
    // Per-idiom sizes, fixed on first use.
    static double contentHeight();
    static double homeCenterX();
    static double scrollMarginLeft();
    static double sceneCellSize();

    // Built open, the dimming button shown, until the first close.
    QFNSceneSelect();
    ~QFNSceneSelect() override;
    // Made on first use as the class the theme's "scene select interface class" names:
    // a host registers its subclass under that name; an unknown name makes this class.
    static std::shared_ptr<QFNSceneSelect> mainInstance();
    using Factory = std::function<std::shared_ptr<QFNSceneSelect>()>;
    static void registerInterfaceClass(const QString& name, Factory factory);
    // A new picker of the theme's class (what mainInstance makes once).
    static std::shared_ptr<QFNSceneSelect> makeForTheme();

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // Never the picker itself: touches that meet none of its parts go below it.
    ui::ViewRef hitTest(const QPointF& point) override;

    QFNContentGroupRef contentGroup() const { return contentGroup_.lock(); }
    // Rebuilds the strip when the book changes. Its entries (a thumbnail each) are made
    // when the picker first opens, or when asked for: a long book costs nothing at start.
    void setContentGroup(const QFNContentGroupRef& group) override;
    // Closes at once; not interactable also hides the tab.
    void makeInteractable(bool interactable) override;
    void makeReadable(bool readable) override { (void)readable; }
    // Marks the page shown (selected and visited); one without an entry leaves nothing selected.
    void selectSceneForContentConfiguration(const QFNContentConfigurationRef& configuration) override;
    QFNContentConfigurationRef contentConfigurationForSelectedScene() const;
    ui::ViewRef pickerView() override { return ref(); }
    // Open: the selected entry, else home. Closed: none.
    ui::ViewRef preferredFocusedView() const;

    // Opens over 0.5 s or closes over 0.25 s (at once when not animated).
    void slideOpen(bool open, bool animated);
    bool isOpen() const { return open_; }
    // What a press of the tab does, for a key: nothing while the tab is hidden.
    void pressTab();

    // A free layer above the strip for hosts and subclasses, made on first use.
    const ui::ViewRef& contentAboveScroll();
    // After every scroll of the strip; nothing here.
    virtual void didScrollToOffset(double offset) { (void)offset; }

    // ---- Parts (read-only) ----
    const std::shared_ptr<QFNSceneSelectTab>& tab() const { return tab_; }
    const std::shared_ptr<ui::Button>& home() const { return home_; }
    const std::shared_ptr<ui::Button>& overlay() const { return overlay_; }
    const ui::ViewRef& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ScrollView>& scroll() const { return scroll_; }
    const std::shared_ptr<ui::ImageView>& scrollShadowLeft() const { return shadowLeft_; }
    const std::shared_ptr<ui::ImageView>& scrollShadowRight() const { return shadowRight_; }
    const std::shared_ptr<ui::ImageView>& scrollCapLeft() const { return capLeft_; }
    const std::shared_ptr<ui::ImageView>& scrollCapRight() const { return capRight_; }
    // The thumbnail entries in strip order, made now if they are not yet.
    std::vector<std::shared_ptr<QFNSceneSelectScene>> sceneEntries();
    // Whether the current book's entries are made.
    bool hasSceneEntries() const { return entriesMade_; }
    std::shared_ptr<QFNSceneSelectScene> selectedScene() const { return selected_.lock(); }
    double contentViewTop() const { return top_; }

    void _handleScene(QFNSceneSelectScene& entry);
    void _handleHome(ui::Control& sender);
    void _handleTab(ui::Control& sender);
    void _handleOverlay(ui::Control& sender);

private:
    void _updateScenes();
    void makeEntries();
    std::vector<std::shared_ptr<QFNSceneSelectScene>> madeEntries() const;
    void layoutStrip();

    std::weak_ptr<QFNContentGroup> contentGroup_;
    ui::ViewRef contentAboveScroll_;
    std::shared_ptr<QFNSceneSelectTab> tab_;
    struct Entry {
        std::weak_ptr<QFNContentConfiguration> configuration;
        std::weak_ptr<QFNSceneSelectScene> scene;
    };
    // One per page with a thumbnail; the scene is none until the entries are made.
    std::vector<Entry> sceneConfigurations_;
    bool entriesMade_ = false;
    std::weak_ptr<QFNContentConfiguration> selectedConfiguration_;
    std::vector<std::weak_ptr<QFNContentConfiguration>> visitedConfigurations_;
    std::weak_ptr<QFNSceneSelectScene> selected_;
    ui::ViewRef contentView_;
    std::shared_ptr<ui::Button> home_;
    ui::ViewRef scrollOverlayMask_;
    ui::ViewRef scrollOverlay_;
    std::shared_ptr<ui::ImageView> capLeft_, capRight_;
    std::shared_ptr<ui::ImageView> shadowLeft_, shadowRight_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<ui::Button> overlay_;
    double top_ = 0;
    bool open_ = true;
};
