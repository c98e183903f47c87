/*
 * Builds and lays out a vertical column of sections whose controls a panel reads and updates. The
 * building calls work on a cursor: addStackSection makes a section the latest one, and the later
 * row, column, label and view calls go into it. Afterwards selectionUpdated reapplies locks, lets
 * each section react, recolours the visible ones and runs one layoutForWidth pass, which a
 * section's needsLayout signal can also start. The receivers and control lists gathered from the
 * sections are cached until dropKeptKeyedReceivers clears them and moves the generation that
 * callers compare.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEControlStackView.h>
#include <editor/inspector/QVEStackWrapperView.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVEObservableControl.h>
#include <editor/widgets/controls/QVEToggleButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QAbstractButton>
#include <QApplication>

QVEControlStackView::QVEControlStackView(QWidget* parent) : appkit::View<QWidget>(parent) {}

QColor QVEControlStackView::rowColorForIndex(int index) {
    return index % 2 == 0 ? QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.f) : QColor(Qt::white);
}

// The section is set up before addStackSection connects its signals, so nothing set here can start
// a layout of this stack. The colour is provisional: selectionUpdated assigns it again, counting
// visible sections only.
QVEControlStackSection* QVEControlStackView::addStackSectionWithTitle(const QString& title, bool collapsible) {
    auto* section = new QVEControlStackSection(this);
    section->setRowColor(rowColorForIndex(currentSectionIndex_++));
    section->setTitle(title);
    section->setCollapsible(collapsible);
    addStackSection(section);
    return section;
}

// Null is ignored, but a repeated section is not filtered out: each call connects its signals and
// appends it again, so pass a section once.
void QVEControlStackView::addStackSection(QVEControlStackSection* section) {
    if (!section) return;
    section->setParent(this);
    section->show();
    // Layout requests are held back while selectionUpdated runs, which lays out once itself, and
    // while the stack has no width yet.
    connect(section, &QVEControlStackSection::needsLayout, this, [this] {
        if (!updating_ && width() > 0) layoutForWidth(width());
    });
    connect(section, &QVEControlStackSection::keyedReceiversChanged, this,
            &QVEControlStackView::dropKeptKeyedReceivers);
    dropKeptKeyedReceivers();
    latestSection_ = section;
    lastTextField_ = nullptr;
    sections_ << section;
}

// Call this after the stack is built: the empty section becomes the latest one, so any view added
// later would land in it.
void QVEControlStackView::addEmptySpaceSection() {
    if (emptySpace_) return;
    auto* section = new QVEControlStackSection(this);
    section->setTitle(QString());
    section->setCollapsible(false);
    // The proposed height is ignored, so the content reports 100 points at any width.
    section->setResizeOverride([](double width, double) { return QSizeF(width, emptySpaceHeight); });
    emptySpace_ = section;
    addStackSection(section);
}

void QVEControlStackView::addStackRowWithDividerAbove(bool divider) {
    if (latestSection_) latestSection_->addRowWithDividerAbove(divider);
}

void QVEControlStackView::addStackColumn() {
    if (latestSection_) latestSection_->addColumn();
}

// Does nothing before the first section exists.
void QVEControlStackView::addStackLabelWithString(const QString& text) {
    if (!latestSection_) return;
    auto* label = new QVELabelTextField();
    label->setText(text);
    QFont font(QStringLiteral("Gotham"));
    font.setBold(true);
    font.setPointSizeF(QVEStyle::fontSizeSmall());
    label->setFont(font);
    // Black would vanish on the panel's dark ground.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    label->setPalette(palette);
    // Measured after the font is set, since the fitting size depends on it.
    label->sizeToFit();
    addStackView(label, false);
}

// The lock applies to buttons and observable controls. Any other view passed with locked set is
// added plainly, without a toggle.
void QVEControlStackView::addStackView(QWidget* view, bool locked) {
    if (!latestSection_ || !view) return;
    if (locked && (qobject_cast<QAbstractButton*>(view) || dynamic_cast<QVEObservableControl*>(view))) {
        // The control is enabled only while its lock toggle is on.
        auto* toggle = new QVEToggleButton();
        auto image = button_images::named(QStringLiteral("QVELockOffTemplate"));
        if (!image) image = button_images::named(QStringLiteral("QVEUnlockedIcon"));
        if (image) {
            // Sized on a copy, so the image that named() returned keeps its own size.
            auto shown = image->copy();
            shown->setSize({10, 10});
            toggle->setImage(shown);
        }
        toggle->targetAction().set(this, &QVEControlStackView::lockButtonPressed);
        appkit::setFrameSize(toggle, {16, 16});
        auto* wrapper = new QVEStackWrapperView(toggle, view);
        // Registering the pair also gives the control its first enabled state, so it matches the
        // toggle before any click.
        setLock(toggle, view);
        latestSection_->addView(wrapper);
        return;
    }
    if (auto* field = qobject_cast<QVETextField*>(view)) {
        // One Tab chain per section, in the order the fields were added.
        if (lastTextField_) QWidget::setTabOrder(lastTextField_, field);
        lastTextField_ = field;
    }
    latestSection_->addView(view);
}

// One lock may govern several controls: a second call with the same lock extends its entry. Any
// state other than Off counts as on, and the control follows it at once.
void QVEControlStackView::setLock(QVEButton* lock, QWidget* control) {
    if (!lock || !control) return;
    auto it = std::find_if(locks_.begin(), locks_.end(), [&](const Lock& l) { return l.lock == lock; });
    if (it == locks_.end()) {
        locks_.push_back({lock, {}});
        it = std::prev(locks_.end());
    }
    it->controls << control;
    control->setEnabled(lock->state() != QVEButton::Off);
}

void QVEControlStackView::lockButtonPressed(QObject* sender) { handleLockButton(qobject_cast<QVEButton*>(sender)); }

// Pushes the lock's state to its controls, but only inside a QVEControlsView, found by walking up
// the parents. In a stack that is not in a panel the call changes nothing, and the states set by
// setLock stand.
void QVEControlStackView::handleLockButton(QVEButton* lock) {
    if (!lock) return;
    QWidget* panel = lock->parentWidget();
    while (panel && !panel->inherits("QVEControlsView")) panel = panel->parentWidget();
    if (!panel) return;
    const bool on = lock->state() != QVEButton::Off;
    for (const Lock& l : locks_) {
        if (l.lock != lock) continue;
        for (const QPointer<QWidget>& control : l.controls) {
            if (!control) continue;
            control->setEnabled(on);
            // If the lock holds the keyboard focus, switching on hands it to a control and
            // switching off hands it to the panel, as a disabled control cannot keep it.
            if (QApplication::focusWidget() == lock) (on ? control.data() : panel)->setFocus();
        }
    }
}

// Reads the live child list, not sections_, so it covers any section parented to this stack, in
// child order, and leaves out those deleted or moved elsewhere.
QList<QVEControlStackSection*> QVEControlStackView::controlSections() const {
    QList<QVEControlStackSection*> sections;
    for (QObject* child : children())
        if (auto* section = qobject_cast<QVEControlStackSection*>(child)) sections << section;
    return sections;
}

// Stacks visible sections from y = 0 and takes their summed height. At width 323 the inner width
// is 323 - 8 - 15 = 300, and sections 40, 240 and 100 high start at 0, 40 and 280, giving a height
// of 380. The delegate is told before and after.
void QVEControlStackView::layoutForWidth(double width) {
    // Resizing a section can ask for another layout; the flag stops that from re-entering the
    // loop.
    if (laying_) return;
    laying_ = true;
    if (layoutDelegate_) layoutDelegate_->didLayoutControlStackView(this);
    const double inner = std::max(0.0, width - leftInset - rightInset);
    double y = 0;
    for (QVEControlStackSection* section : controlSections()) {
        if (section->isHidden()) continue;
        const double h = section->heightForWidth(inner);
        appkit::setFrame(section, QRectF(leftInset, y, inner, h));
        // Must follow heightForWidth for the same section, which keeps its measurement for this
        // step.
        section->layoutContents();
        y += h;
    }
    appkit::setFrameSize(this, QSizeF(width, y));
    laying_ = false;
    if (layoutDelegate_) layoutDelegate_->didLayoutControlStackView(this);
}

// The result is the stack's current frame size, not a sum over the sections; layoutForWidth is
// what changes the height.
QSizeF QVEControlStackView::resizeInSize(const QSizeF& size) {
    for (QVEControlStackSection* section : controlSections()) section->resizeInSize(size);
    return appkit::frame(this).size();
}

QVEKeyedReceivers QVEControlStackView::keyedReceivers() const {
    QVEKeyedReceivers receivers;
    for (QVEControlStackSection* section : controlSections()) receivers.insert(section->keyedReceivers());
    return receivers;
}

// Filled on first use. The reference holds until dropKeptKeyedReceivers, so do not keep it across
// a change to the sections.
const QVEKeyedReceivers& QVEControlStackView::keptKeyedReceivers() const {
    if (!keptReceivers_) keptReceivers_ = keyedReceivers();
    return *keptReceivers_;
}

const QVEControlList& QVEControlStackView::keptThumbnailDisplayingControls() const {
    if (!keptThumbnailControls_) keptThumbnailControls_ = thumbnailDisplayingControls();
    return *keptThumbnailControls_;
}

const QVEControlList& QVEControlStackView::keptLinkedImageDisplayingControls() const {
    if (!keptLinkedImageControls_) keptLinkedImageControls_ = linkedImageDisplayingControls();
    return *keptLinkedImageControls_;
}

// The three caches come from the same controls and are dropped together. Moving the generation
// tells holders of tables derived from them, such as the panel's bindings, to rebuild.
void QVEControlStackView::dropKeptKeyedReceivers() {
    keptReceivers_.reset();
    keptThumbnailControls_.reset();
    keptLinkedImageControls_.reset();
    ++receiversGeneration_;
}

QVEControlList QVEControlStackView::thumbnailDisplayingControls() const {
    QVEControlList controls;
    for (QVEControlStackSection* section : controlSections()) controls << section->thumbnailDisplayingControls();
    return controls;
}

QVEControlList QVEControlStackView::linkedImageDisplayingControls() const {
    QVEControlList controls;
    for (QVEControlStackSection* section : controlSections()) controls << section->linkedImageDisplayingControls();
    return controls;
}

// Locks are reapplied first, as a stack may have entered a panel since they were set.
void QVEControlStackView::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    for (const Lock& l : locks_) handleLockButton(l.lock);
    int visible = 0;
    // One layout for all sections at the end, not one for each section that changed.
    updating_ = true;
    for (QVEControlStackSection* section : controlSections()) {
        section->selectionUpdated(items, dataSource);
        // Counting visible sections keeps the stripes alternating: with the second of three
        // hidden, the first is grey and the third white.
        if (!section->isHidden()) section->setRowColor(rowColorForIndex(visible++));
    }
    updating_ = false;
    if (width() > 0) layoutForWidth(width());
}

void QVEControlStackView::focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    for (QVEControlStackSection* section : controlSections()) section->focusUpdated(items, dataSource);
}
