/*
 * Stacks four sections in a column, keeps at most one of them open and carries selections and
 * edits between them and the editor. Each change of the open section goes through setCurrentIndex
 * into switchSections, which marks the height rules, lays the column out and moves the focus. The
 * rules are rebuilt when a section is shown or hidden, so they list the visible sections alone.
 * Selections travel both ways past one flag, shouldForward_, which is off while one is being
 * passed on so that its echo stops here.
 */
#include <library/model/QFNAction.h>
#include <library/model/QFNModel.h>
#include <library/runtime/QFNEvent.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/panel/QVEAnimationsSection.h>
#include <editor/panel/QVEDiscourseSection.h>
#include <editor/panel/QVEEventSection.h>
#include <editor/panel/QVEPanelView.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

QVEPanelView::QVEPanelView(QWidget* parent) : QVEPanelViewBase(parent) {
    // The order is fixed: layersList, animationsList, eventList and discourseList cast by position
    // without a check, and the indexes taken by setCurrentIndex are positions in this list.
    sections_ = {new QVESceneLayersSection(this), new QVEAnimationsSection(this), new QVEEventSection(this),
                 new QVEDiscourseSection(this)};
    for (QVEPanelSection* section : sections_) {
        section->setSectionDelegate(this);
        section->installEventFilter(this);
        addShowConstraintsForContent(section);
    }
    // currentIndex_ is still -1 here, so this opens section 0 instead of toggling it shut. The
    // rules must exist by now, because the switch marks and lays out those it finds.
    setToContentAtIndex(0);
}

QVEPanelView::~QVEPanelView() {
    // The sections are child widgets, deleted by the QWidget base destructor after sections_ is
    // gone. Taking the filter off first keeps their last events out of eventFilter.
    for (QVEPanelSection* section : sections_) section->removeEventFilter(this);
}

QVESceneLayersSection* QVEPanelView::layersList() const { return static_cast<QVESceneLayersSection*>(sections_[0]); }
QVEAnimationsSection* QVEPanelView::animationsList() const { return static_cast<QVEAnimationsSection*>(sections_[1]); }
QVEEventSection* QVEPanelView::eventList() const { return static_cast<QVEEventSection*>(sections_[2]); }
QVEDiscourseSection* QVEPanelView::discourseList() const { return static_cast<QVEDiscourseSection*>(sections_[3]); }

QVEPanelSection* QVEPanelView::currentSectionView() const {
    return currentIndex_ >= 0 && currentIndex_ < sections_.size() ? sections_[currentIndex_] : nullptr;
}

void QVEPanelView::setCurrentIndex(int index) {
    // The old index is kept because currentIndex_ already holds the new one when switchSections
    // tells the old section that it is closing.
    const qsizetype old = currentIndex_;
    currentIndex_ = index;
    switchSections(old);
}

void QVEPanelView::setToContentAtIndex(int index) { setCurrentIndex(index == currentIndex_ ? -1 : index); }

quint64 QVEPanelView::sectionTypeForSectionView(const QVEPanelSection* section) {
    // qobject_cast gives null for a null section, so a closed panel falls through every test to
    // QVEPanelSectionTypeNone.
    if (qobject_cast<const QVESceneLayersSection*>(section)) return QVEPanelSectionTypeLayers;
    if (qobject_cast<const QVEAnimationsSection*>(section)) return QVEPanelSectionTypeActions;
    if (qobject_cast<const QVEEventSection*>(section)) return QVEPanelSectionTypeInteractions;
    if (qobject_cast<const QVEDiscourseSection*>(section)) return QVEPanelSectionTypeDialogue;
    return QVEPanelSectionTypeNone;
}

qsizetype QVEPanelView::visibleSectionsCount() const {
    // isHidden, not isVisible, is asked: a section inside a panel that is not on screen yet is not
    // visible, but it still takes its place in the column.
    return std::count_if(sections_.begin(), sections_.end(), [](QVEPanelSection* s) { return !s->isHidden(); });
}

void QVEPanelView::addShowConstraintsForContent(QVEPanelSection* section) {
    section->sectionHeader();
    // The constant is what the other headers take from the panel's height. With four visible
    // sections it is -(4 - 1) * 44 = -132; with Dialogue hidden it is -88. It is fixed when the
    // rule is made, so a change in the number of visible sections calls for new rules.
    rules_ << HeightRule{section, -double(visibleSectionsCount() - 1) * QVEPanelSection::sectionHeaderHeight};
}

void QVEPanelView::reloadConstrains() {
    // The new rules start with both flags false, so layoutSections leaves each section at its
    // present height until switchSections marks one as open and the others as shut.
    rules_.clear();
    for (QVEPanelSection* section : sections_)
        if (!section->isHidden()) addShowConstraintsForContent(section);
}

void QVEPanelView::switchSections(qsizetype old) {
    QVEPanelSection* before = old >= 0 && old < sections_.size() ? sections_[old] : nullptr;
    // The closing section hears of it first, while the old layout still stands. The panel's
    // delegate is told next, also when nothing was open, and then gets type None.
    if (before) before->willHideSection();
    if (auto* d = panelDelegate()) d->panelWillHideSection(sectionTypeForSectionView(before));
    // Rules follow the visible sections; only the last one (Dialogue) is ever hidden,
    // so position i is section i.
    for (qsizetype i = 0; i < rules_.size(); ++i) {
        rules_[i].hideActive = i != currentIndex_;
        rules_[i].showActive = i == currentIndex_;
    }
    layoutSections();
    for (qsizetype i = 0; i < sections_.size(); ++i) sections_[i]->sectionHeader()->setSelected(i == currentIndex_);
    focusCurrentSection();
    if (auto* d = panelDelegate()) d->panelDidShowSection(sectionTypeForSectionView(currentSectionView()));
}

void QVEPanelView::layoutSections() {
    int y = 0;
    for (const HeightRule& rule : rules_) {
        QVEPanelSection* section = rule.section;
        if (section->isHidden()) continue;
        int h = section->height();
        // In a panel 800 high with four visible sections the open one gets 800 - 132 = 668 and the
        // three shut ones 44 each, which fills the column. In a panel 100 high the sum is -32, and
        // the open section is held at the 44 of its header.
        if (rule.showActive)
            h = std::max(int(QVEPanelSection::sectionHeaderHeight), int(height() + rule.showConstant));
        else if (rule.hideActive)
            h = int(QVEPanelSection::sectionHeaderHeight);
        section->setGeometry(0, y, width(), h);
        y += h;
    }
}

void QVEPanelView::focusCurrentSection() {
    auto* section = qobject_cast<QVEOutlinePanelSection*>(currentSectionView());
    QVEOutlineView* outline = section ? section->outlineView() : nullptr;
    if (!outline) return;
    // The selected rows are read before the selection is cleared below. With none selected row 0
    // is proposed; the section may alter the proposal, and rows outside the outline are dropped,
    // so an empty outline ends with no selection.
    QList<int> proposed = outline->selectedRowIndexes();
    if (proposed.isEmpty()) proposed = {0};
    outline->selectRowIndexes({}, false);
    QList<int> accepted;
    for (int row : section->selectionIndexesForProposedSelection(proposed))
        if (row >= 0 && row < outline->numberOfRows()) accepted << row;
    outline->selectRowIndexes(accepted, false);
    // Focus is taken only in a window on screen. For a panel filled before that, showEvent runs
    // this method again the first time.
    if (window() && window()->isVisible()) outline->setFocus(Qt::OtherFocusReason);
}

void QVEPanelView::reloadData() {
    if (auto* section = qobject_cast<QVEOutlinePanelSection*>(currentSectionView())) section->reloadData();
}

void QVEPanelView::selectItems(const QVEItemList& items, bool extending) {
    // A call that comes back while a selection is being passed on ends here. An empty list is
    // ignored too, so it does not clear the sections' selection.
    if (items.isEmpty() || !shouldForward_) return;
    shouldForward_ = false;
    // The first item's type picks the section for the whole list. The section is not opened by
    // this, and items of other types select nothing.
    const foundation::ObjectRef& first = items.first();
    QVEOutlinePanelSection* picked = nullptr;
    if (std::dynamic_pointer_cast<QFNModel>(first))
        picked = layersList();
    else if (std::dynamic_pointer_cast<QFNAction>(first))
        picked = animationsList();
    else if (std::dynamic_pointer_cast<QFNEvent>(first))
        picked = eventList();
    if (picked) {
        QVariantList boxed;
        for (const foundation::ObjectRef& item : items) boxed << foundation::boxObject(item);
        picked->selectItems(boxed, extending);
    }
    shouldForward_ = true;
}

void QVEPanelView::panelHeaderDidClick(QVEPanelSection* section) {
    const qsizetype index = sections_.indexOf(section);
    // A click on the open section's header closes it: with section 1 open, a click on 1 gives -1
    // and a click on 2 gives 2.
    setCurrentIndex(index == currentIndex_ ? -1 : int(index));
}

void QVEPanelView::panelSectionDidUpdateSelection(QVEPanelSection*, const std::optional<QVariantList>& selection) {
    if (!shouldForward_) return;
    shouldForward_ = false;
    if (auto* d = editorChildViewDelegate()) {
        QVEItemList items;
        // No selection and an empty one both reach the editor as an empty list; the difference
        // ends here.
        for (const QVariant& item : selection.value_or(QVariantList())) items << foundation::unboxObject(item);
        d->editorChildViewDidSelect(this, items, false);
    }
    shouldForward_ = true;
}

void QVEPanelView::panelSectionDidUpdateItem(QVEPanelSection*, const QVariant& item, const QVariant& value,
                                             const QString& key) {
    if (auto* d = editorChildViewDelegate())
        d->editorChildViewUpdatedValue(this, value, key, foundation::unboxObject(item));
}

void QVEPanelView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QVEStyle::sidePanelColor());
}

void QVEPanelView::resizeEvent(QResizeEvent* event) {
    QVEPanelViewBase::resizeEvent(event);
    layoutSections();
}

void QVEPanelView::showEvent(QShowEvent* event) {
    QVEPanelViewBase::showEvent(event);
    // The first time the panel is in a shown window its open section takes the focus.
    if (!wasInWindow_ && window()->isVisible()) {
        wasInWindow_ = true;
        focusCurrentSection();
    }
}

bool QVEPanelView::eventFilter(QObject* watched, QEvent* event) {
    // A section shown or hidden by the editor: the rules follow the visible sections.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        sections_.contains(static_cast<QVEPanelSection*>(watched)))
        reloadConstrains();
    // The event is not swallowed, so the section still handles its own show or hide. Qt changes
    // the hidden flag before sending these events, so the rebuilt rules see the new state.
    return QVEPanelViewBase::eventFilter(watched, event);
}

QVEPanelView* QVEPanelView::forEditor(QWidget* editor) {
    auto* panel = new QVEPanelView(editor);
    // The hub serves as all three formation delegates. For any other widget the panel is still
    // made, as its child, but these delegates are not set.
    if (auto* hub = qobject_cast<QVEEditorViewController*>(editor)) {
        panel->layersList()->setLayerFormationDelegate(static_cast<QVELayerFormationDelegate*>(hub));
        panel->animationsList()->setActionFormationDelegate(static_cast<QVEActionFormationDelegate*>(hub));
        panel->eventList()->setEventRuleFormationDelegate(static_cast<QVEEventRuleFormationDelegate*>(hub));
    }
    return panel;
}

void QVEPanelView::reloadLayersList() { layersList()->reloadData(); }

// A property edit changes no row's place: the edited rows alone are drawn again, and the
// selection (with the inspector behind it) stays as it is.
void QVEPanelView::reloadLayerRows(const QFNModelRef& model, bool reloadParent) {
    layersList()->refreshRowsOfModel(model, reloadParent);
}

void QVEPanelView::reloadActionsList() { animationsList()->reloadData(); }

void QVEPanelView::reloadEventsList() { eventList()->reloadData(); }

void QVEPanelView::expandModelInLayers(const QFNModelRef& model) {
    if (model) layersList()->outlineView()->expandItem(QVESceneLayersSection::itemFor(model));
}

void QVEPanelView::revealEventRule(const QFNEventRuleRef& rule, const QString&) {
    if (rule) eventList()->selectItems({foundation::boxObject(rule)}, false);
}

void QVEPanelView::setDialogueSectionHidden(bool hidden) { discourseList()->setHidden(hidden); }

QWidget* QVEPanelView::addButtonForSection(quint64 section) const {
    // Interactions has no case here, so it yields null like None does; callers must be ready for
    // that.
    switch (section) {
    case QVEPanelSectionTypeLayers:
        return layersList()->addButton();
    case QVEPanelSectionTypeActions:
        return animationsList()->addButton();
    case QVEPanelSectionTypeDialogue:
        return discourseList()->addButton();
    default:
        return nullptr;
    }
}

bool QVEPanelView::isModelVisible(const QFNModelRef& model) const { return !layersList()->isHidden(model); }

void QVEPanelView::setModelVisible(const QFNModelRef& model, bool visible) {
    layersList()->setModelHidden(model, !visible);
}
