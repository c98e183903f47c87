/*
 * Builds the asset library window: a column of section buttons, a stack with one page per section,
 * and OK and Cancel. A caller limits the sections with a bit mask, then shows the window beside
 * its own or as a modal sheet, and learns the outcome through a handler. The selected ID and type
 * are held by the window, follow the page on show, and are checked again on OK. Buttons, pages,
 * titles and bits share one section index, so their orders must match.
 */
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerAppIconViewController.h>
#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>
#include <editor/assets/QVEAssetManagerDialogueViewController.h>
#include <editor/assets/QVEAssetManagerImagesViewController.h>
#include <editor/assets/QVEAssetManagerLinkedObjectsViewController.h>
#include <editor/assets/QVEAssetManagerMusicViewController.h>
#include <editor/assets/QVEAssetManagerSoundEffectViewController.h>
#include <editor/assets/QVEAssetManagerUIElementsViewController.h>
#include <editor/assets/QVEAssetManagerVideosViewController.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/chrome/QVESectionHeader.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Section index -> selection bit; the bits do not follow the section order.
constexpr std::array<quint64, QVEAssetManagerWindow::SectionCount> kSectionBits = {
    QVEAssetSelectionImages,  QVEAssetSelectionVideos,           QVEAssetSelectionLinkedObjects,
    QVEAssetSelectionMusic,   QVEAssetSelectionSoundEffects,     QVEAssetSelectionDialogue,
    QVEAssetSelectionAppIcon, QVEAssetSelectionInterfaceElements};
// Same order as kSectionBits. Each title is also the object name of its button.
const std::array<QString, QVEAssetManagerWindow::SectionCount> kSectionTitles = {
    QStringLiteral("Images"),   QStringLiteral("Videos"),        QStringLiteral("Linked Objects"),
    QStringLiteral("Music"),    QStringLiteral("Sound Effects"), QStringLiteral("Dialogue"),
    QStringLiteral("App Icon"), QStringLiteral("UI Elements")};
// These three masks decide when a group's header is shown. They must cover the same bits as the
// sections below that header, because updateSections tests them apart from kSectionBits.
constexpr quint64 kVisualGroup = 0x07;
constexpr quint64 kAudioGroup = 0x38;
constexpr quint64 kInterfaceGroup = 0xC0;
// The chevron, in its second form, shown only while selected.
constexpr unsigned kIndicatorStyle = 7;

// Section headers share their look and a fixed height; the caller places them in the column.
QVESectionHeader* header(const QString& text, QWidget* parent) {
    auto* h = new QVESectionHeader(parent);
    h->setStringValue(text);
    h->setTextColor(QVEStyle::secondaryTextColor());
    h->setFixedHeight(20);
    return h;
}

} // namespace

QVEAssetManagerWindow::QVEAssetManagerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QVEAssetManagerWindow"));
    setWindowTitle(QStringLiteral("Asset Library"));
    // Closed only through okay and cancel.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    setPalette(palette);
    resize(900, 560);

    // A page's place here is its section index, used for the button, title, bit and stack position
    // alike. Moving one page means moving its entry in the other tables too.
    sections_ = {
        new QVEAssetManagerImagesViewController(this),        new QVEAssetManagerVideosViewController(this),
        new QVEAssetManagerLinkedObjectsViewController(this), new QVEAssetManagerMusicViewController(this),
        new QVEAssetManagerSoundEffectViewController(this),   new QVEAssetManagerDialogueViewController(this),
        new QVEAssetManagerAppIconViewController(this),       new QVEAssetManagerUIElementsViewController(this)};

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* titleBar = new QWidget(this);
    titleBar->setFixedHeight(8);
    titleBar->setAutoFillBackground(true);
    QPalette barPalette = titleBar->palette();
    barPalette.setColor(QPalette::Window, QVEStyle::titleBarColor());
    titleBar->setPalette(barPalette);
    root->addWidget(titleBar);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto* left = new QWidget(this);
    left->setFixedWidth(170);
    auto* stack = new QVBoxLayout(left);
    stack->setContentsMargins(8, 10, 8, 10);
    stack->setSpacing(0);
    visualHeader_ = header(QStringLiteral("VISUAL"), left);
    audioHeader_ = header(QStringLiteral("AUDIO"), left);
    uiHeader_ = header(QStringLiteral("INTERFACE"), left);
    for (int i = 0; i < SectionCount; ++i) {
        // Each header goes in just before the first section of its group, so the group boundaries
        // depend on these three indexes.
        if (i == imagesIndex) stack->addWidget(visualHeader_);
        if (i == musicIndex) stack->addWidget(audioHeader_);
        if (i == appIconIndex) stack->addWidget(uiHeader_);
        auto* b = new QVESectionButton(left);
        b->setObjectName(kSectionTitles[size_t(i)]);
        b->setTitle(kSectionTitles[size_t(i)]);
        b->setSelectedColor(QVEStyle::sidePanelColor());
        b->setIndicatorStyle(kIndicatorStyle);
        b->setShowPressedIn(true);
        b->setIndicatorInset(4);
        b->setFixedHeight(30);
        // All section buttons share one handler, which finds the section by comparing the sender
        // with buttons_.
        b->targetAction().set(this, &QVEAssetManagerWindow::selectSection);
        buttons_[size_t(i)] = b;
        stack->addWidget(b);
        // A little air between the groups.
        if (i == linkedObjectsIndex || i == dialogueIndex) stack->addSpacing(4);
    }
    stack->addStretch(1);
    middle->addWidget(left);

    contentTabViewController_ = new QStackedWidget(this);
    for (auto* page : sections_) {
        page->setParentController(this);
        // Added in section order, so that the stack's current index can serve as the selected
        // section index.
        contentTabViewController_->addWidget(page);
    }
    middle->addWidget(contentTabViewController_, 1);
    root->addLayout(middle, 1);

    auto* bottom = new QWidget(this);
    bottom->setAutoFillBackground(true);
    QPalette bottomPalette = bottom->palette();
    bottomPalette.setColor(QPalette::Window, QVEStyle::primaryTextBoxColor());
    bottom->setPalette(bottomPalette);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch(1);
    cancelButton_ = new QVERoundedRectButton(bottom);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setFont(graphics::layoutFont(fontWithConditionalName(QStringLiteral("Gotham-Medium"), 12)));
    cancelButton_->setBackgroundColor(QVEStyle::assetManagerUploadButtonColor());
    cancelButton_->setTitle(QStringLiteral("Cancel"));
    cancelButton_->setFixedSize(90, 26);
    cancelButton_->targetAction().set(this, &QVEAssetManagerWindow::cancelPressed);
    okayButton_ = new QVERoundedRectButton(bottom);
    okayButton_->setObjectName(QStringLiteral("okayButton"));
    okayButton_->setFont(graphics::layoutFont(fontWithConditionalName(QStringLiteral("Gotham-Medium"), 12)));
    okayButton_->setBackgroundColor(QVEStyle::assetManagerMainButtonColor());
    okayButton_->setTitle(QStringLiteral("OK"));
    okayButton_->setFixedSize(90, 26);
    okayButton_->targetAction().set(this, &QVEAssetManagerWindow::okayPressed);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okayButton_);
    root->addWidget(bottom);

    // The last three steps need the pages, buttons and headers in place: load the lists, open the
    // first section, then hide what the selection mask leaves out.
    for (auto* page : sections_) page->reloadData();
    updateToSectionAtIndex(imagesIndex);
    updateSections();
}

QVEAssetManagerWindow::~QVEAssetManagerWindow() = default;

// The pages are reloaded after the project is stored, so that they ask the new one for their
// assets.
void QVEAssetManagerWindow::setProject(const QVEProjectDocumentRef& project) {
    project_ = project;
    for (auto* page : sections_) page->reloadData();
}

// Null when no project is set.
QVEDesktopAssetManagerRef QVEAssetManagerWindow::assetManagerSource() const {
    const auto document = project();
    return document ? document->assetManager() : nullptr;
}

// Tests the mask against each section's bit. A mask with the image and music bits gives the
// indexes 0 and 3; a mask of 0 gives an empty set.
QSet<int> QVEAssetManagerWindow::validSectionIndexesForSelectionType(quint64 selectionType) {
    QSet<int> indexes;
    for (int i = 0; i < SectionCount; ++i)
        if (selectionType & kSectionBits[size_t(i)]) indexes.insert(i);
    return indexes;
}

void QVEAssetManagerWindow::setAssetSelectionType(quint64 selectionType) {
    assetSelectionType_ = selectionType;
    updateSections();
}

// Hides the buttons and headers that the mask leaves out, and moves away from the page on show
// when it is no longer allowed.
void QVEAssetManagerWindow::updateSections() {
    const QSet<int> allowed = validSectionIndexesForSelectionType(assetSelectionType_);
    for (int i = 0; i < SectionCount; ++i) buttons_[size_t(i)]->setVisible(allowed.contains(i));
    visualHeader_->setVisible(assetSelectionType_ & kVisualGroup);
    audioHeader_->setVisible(assetSelectionType_ & kAudioGroup);
    uiHeader_->setVisible(assetSelectionType_ & kInterfaceGroup);
    if (!allowed.contains(selectedSectionIndex())) {
        int lowest = 0;
        // Counting down leaves the smallest allowed index in place. With sections 3 and 6 allowed,
        // lowest becomes 6 and then 3. With none allowed it stays 0.
        for (int i = SectionCount - 1; i >= 0; --i)
            if (allowed.contains(i)) lowest = i;
        updateToSectionAtIndex(lowest);
    }
}

int QVEAssetManagerWindow::selectedSectionIndex() const { return contentTabViewController_->currentIndex(); }

QList<QVESectionButton*> QVEAssetManagerWindow::menuButtons() const { return {buttons_.begin(), buttons_.end()}; }

void QVEAssetManagerWindow::selectSection(QObject* sender) {
    // A sender that is not one of the section buttons changes nothing.
    for (int i = 0; i < SectionCount; ++i)
        if (buttons_[size_t(i)] == sender) {
            updateToSectionAtIndex(i);
            return;
        }
}

// Switches the page, the highlighted button and the window's selection together. An index outside
// the sections is ignored.
void QVEAssetManagerWindow::updateToSectionAtIndex(int index) {
    if (index < 0 || index >= SectionCount) return;
    const int shown = selectedSectionIndex();
    // A preview on the page left behind stops.
    if (shown >= 0 && shown != index) sections_[size_t(shown)]->pageWillDisappear();
    contentTabViewController_->setCurrentIndex(index);
    // All buttons are cleared first, so one at most is highlighted whatever the earlier state.
    for (auto* b : buttons_) b->setSelected(false);
    buttons_[size_t(index)]->setSelected(true);
    // The window's selection becomes that of the new page. Without this, OK would still refer to
    // the asset chosen on the page left behind.
    const auto* page = sections_[size_t(index)];
    selectedAssetID_ = page->currentAssetID();
    selectedAssetType_ = page->assetType();
}

// Pages report their selection here, passing themselves so that the window can tell who is
// speaking.
void QVEAssetManagerWindow::updateCurrentSelectionWithSelectedID(
    const QString& identifier, quint64 type, const QVEAssetManagerAssetSelectionViewController* page) {
    // Each page may change its selection while hidden, for example during a reload; the report
    // counts just when it comes from the page on show.
    if (page != sections_[size_t(selectedSectionIndex())]) return;
    selectedAssetID_ = identifier;
    selectedAssetType_ = type;
}

// Looks for the held asset ID in the allowed sections, in section order, and opens the first page
// that has it. Returns false without changing the page when the ID is empty or found nowhere.
bool QVEAssetManagerWindow::selectPreset() {
    if (selectedAssetID_.isEmpty()) return false;
    // Only the sections the caller allows: an asset of a kind it excludes is never shown.
    const QSet<int> allowed = validSectionIndexesForSelectionType(assetSelectionType_);
    for (int s = 0; s < SectionCount; ++s) {
        if (!allowed.contains(s)) continue;
        auto* page = sections_[size_t(s)];
        const auto row = page->rowForAssetID(selectedAssetID_);
        if (!row) continue;
        // The page must be on show before its row is selected, because reports from a hidden page
        // are dropped.
        contentTabViewController_->setCurrentIndex(s);
        page->selectRowAtIndex(*row, true);
        // Called again to move the button highlight and to take ID and type from the page.
        updateToSectionAtIndex(s);
        return true;
    }
    return false;
}

// Selects the held asset and opens the window if it is hidden. A window already open is neither
// raised nor given a new window to return to.
void QVEAssetManagerWindow::updateSelection() {
    selectPreset();
    if (!isVisible()) {
        rememberReturn(nullptr);
        show();
        raise();
        activateWindow();
    }
}

// The window stays owned by the project window (one per project, reused); it is shown
// above the asking window.
void QVEAssetManagerWindow::showAsChildOf(QWidget* window) {
    // Noted before show, while the asking window is still the one to go back to.
    rememberReturn(window);
    setWindowModality(Qt::NonModal);
    show();
    raise();
    activateWindow();
}

// Opens the window as a modal sheet; the handler later gets 1 for OK or 0 for Cancel from
// endSheet.
void QVEAssetManagerWindow::beginSheet(QWidget* window, SheetHandler handler) {
    rememberReturn(window);
    sheetHandler_ = std::move(handler);
    // Set before show, since Qt applies a change of modality when a window is next shown.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void QVEAssetManagerWindow::endSheet(int code) {
    // The handler is taken out of the member before it runs, so it can begin another sheet without
    // its new handler being cleared here.
    SheetHandler handler = std::move(sheetHandler_);
    sheetHandler_ = nullptr;
    hide();
    // Modality is dropped once the window is hidden, so the next plain opening does not block the
    // rest of the application.
    setWindowModality(Qt::NonModal);
    if (handler) handler(code);
}

// The common end of OK, Cancel and the window manager's close. A sheet reports a code and leaves
// here; otherwise the selection is checked, the window hidden and the completion called.
void QVEAssetManagerWindow::finish(bool okay) {
    if (isSheet()) {
        endSheet(okay ? 1 : 0);
        return;
    }
    // What the caller gets back is an asset an allowed page holds, with that page's type.
    if (okay && !selectedAssetID_.isEmpty()) {
        const int shown = selectedSectionIndex();
        const bool allowed = validSectionIndexesForSelectionType(assetSelectionType_).contains(shown);
        const auto* page = sections_[size_t(shown)];
        // The held ID may have been deleted, or may belong to a page that the mask excludes. In
        // both cases the caller finds an empty ID and type 0, though the completion still gets
        // true.
        if (!allowed || !page->rowForAssetID(selectedAssetID_)) {
            selectedAssetID_.clear();
            selectedAssetType_ = 0;
        } else {
            // The type is read again from the page, so that ID and type agree.
            selectedAssetType_ = page->assetType();
        }
    }
    hide();
    // Moved out and cleared before the call, so it runs once and may itself set a new completion.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(okay);
}

void QVEAssetManagerWindow::okayPressed(QObject*) { finish(true); }

void QVEAssetManagerWindow::cancelPressed(QObject*) { finish(false); }

void QVEAssetManagerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Lists may have changed while the window was hidden, so each page reloads before the held
    // asset is looked up.
    for (auto* page : sections_) page->reloadData();
    selectPreset();
}

// Remembers the top-level window to return to. Without an asking widget the active window is
// taken; if there is none, or it is this one, the earlier value stays.
void QVEAssetManagerWindow::rememberReturn(QWidget* asking) {
    QWidget* active = asking ? asking->window() : QApplication::activeWindow();
    if (active && active != this) returnTo_ = active;
}

// Runs on each way of hiding the window, so previews stop and focus goes back after OK, Cancel and
// a plain hide alike.
void QVEAssetManagerWindow::hideEvent(QHideEvent* event) {
    // Nothing goes on playing behind a closed window.
    for (auto* page : sections_) page->pageWillDisappear();
    QWidget::hideEvent(event);
    // Without a window manager nothing else gives the focus back to the window it came from.
    QWidget* active = QApplication::activeWindow();
    // Focus is handed back just when no other window has taken it. The window to return to must
    // still exist and be visible.
    if (returnTo_ && returnTo_->isVisible() && (!active || active == this)) {
        returnTo_->raise();
        returnTo_->activateWindow();
    }
}

void QVEAssetManagerWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close counts as cancel.
    event->ignore();
    // The event was ignored, so Qt does not close the window itself; finish hides it and the
    // caller hears 0 or false, as with the Cancel button.
    cancelPressed();
}
