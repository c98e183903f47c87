/*
 * Holds three detail views of which at most one is active, and swaps them as the side panel hides
 * and shows sections. The editor's calls go down to the matching view; the views' reports come
 * back up through the relays at the end, either as generic focus, selection and value reports or
 * through an interface looked up on the editor's delegate. activeDetailView_ ties the parts
 * together: showing, hiding, the minimum height and the layout all go by it. A section change is
 * expected as a hide followed by a show.
 */
#include <editor/hub/QVEAnimationPreviewDelegate.h>
#include <editor/hub/QVEDialoguePreviewDelegate.h>
#include <editor/hub/details/QVEDetailsView.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QSplitter>

namespace {

QVEDetailsView::DetailViewFactory& detailViewFactory() {
    // A static inside the function is built on first use, so a factory can be registered during
    // static initialisation of another source file without depending on the order.
    static QVEDetailsView::DetailViewFactory factory;
    return factory;
}

const QString kEventRuleTutorial = QStringLiteral("tutorial-interaction-creation");

} // namespace

// Affects only areas constructed afterwards. A later call replaces the earlier factory, and an
// empty function brings back the base views.
void QVEDetailsView::setDetailViewFactory(DetailViewFactory factory) { detailViewFactory() = std::move(factory); }

QVEDetailsView::QVEDetailsView(QWidget* parent) : QVEDetailsViewBase(parent) {
    // The factory runs while the area is still being constructed and its view pointers are null,
    // so it should use its argument only as a parent.
    setup(detailViewFactory() ? detailViewFactory()(this) : DetailViews());
}

QVEDetailsView::QVEDetailsView(const DetailViews& views, QWidget* parent) : QVEDetailsViewBase(parent) { setup(views); }

void QVEDetailsView::setup(const DetailViews& views) {
    setObjectName(QStringLiteral("detailsView"));
    setMinimumHeight(MinimumHeight);
    // Each view falls back on its own, so a caller may supply just one of the three and leave the
    // others null.
    timelineView_ = views.timeline ? views.timeline : new QVEAnimationTimelineView(QStringLiteral("Animations"), this);
    discourseGrid_ =
        views.discourseGrid ? views.discourseGrid : new QVEDiscourseGridView(QStringLiteral("Dialogue"), this);
    eventGrid_ = views.eventGrid ? views.eventGrid : new QVEEventRuleDetail(QStringLiteral("Interactions"), this);
    timelineView_->setDelegate(this);
    discourseGrid_->setGridDelegate(this);
    eventGrid_->setEventRuleFormationDelegate(this);
    // Created before the loop below, which gives every view this same header.
    headerView_ = new QVEDetailHeaderView(this);
    headerView_->hide();
    for (QVEDetailsChildView* view : childViews()) {
        // Views passed in may have another parent or none; from here Qt deletes them with the
        // area.
        view->setParent(this);
        // An explicit hide keeps Qt from showing the child together with its parent; without it
        // all three views would appear at once, one over another.
        view->hide();
        view->setHeaderView(headerView_);
    }
}

QList<QVEDetailsChildView*> QVEDetailsView::childViews() const {
    // Read from the guarded pointers on each call, so setup must have filled them first.
    return {timelineView_.data(), discourseGrid_.data(), eventGrid_.data()};
}

// ---- The editor's calls ----

void QVEDetailsView::setAnimationTimelinePlaying(bool playing, double beginTime) {
    timelineView_->setPlaying(playing, beginTime);
}
void QVEDetailsView::reloadAnimationTimeline() { timelineView_->reloadData(); }
void QVEDetailsView::updateScrubbedAnimations() { timelineView_->updateScrubbedAnimations(); }
QList<QFNAnimationRef> QVEDetailsView::currentAnimations() const { return timelineView_->currentAnimations(); }
void QVEDetailsView::reloadDiscourseGrid() {
    // The editor adopts this area as its view; the grid asks the same source.
    discourseGrid_->setDataSource(editorChildViewDataSource());
    // The source is refreshed just before the reload, so the grid never reloads from one set
    // earlier and since replaced.
    discourseGrid_->reloadData();
}

void QVEDetailsView::setDataSource(QVEEditorChildViewDataSource* dataSource) {
    setEditorChildViewDataSource(dataSource);
    discourseGrid_->setDataSource(dataSource);
}

// ---- Sections ----

void QVEDetailsView::showDetail(QVEDetailsChildView* view) {
    // Showing the active view again changes nothing: its hooks do not run twice, and a title
    // changed meanwhile is not picked up.
    if (!view || view == activeDetailView_) return;
    // The old view's hide hook runs before the new view's show hook, so the two are never active
    // together.
    if (activeDetailView_) hideDetail(activeDetailView_);
    activeDetailView_ = view;
    headerView_->setTitle(view->title());
    // The hook runs before the view becomes visible, so it can prepare its content, and before its
    // minimum size is asked for.
    view->willShowDetailsChildView();
    view->show();
    fitMinimumHeight();
    // Needed even after the minimum height was set: if the area's size stays the same, no resize
    // event comes to place the new view.
    layoutDetail();
    // The header lies above the detail.
    headerView_->raise();
}

void QVEDetailsView::hideDetail(QVEDetailsChildView* view) {
    // A view that is not active is left alone, which lets panelWillHideSection pass a view without
    // checking whether it is open.
    if (!view || view != activeDetailView_) return;
    view->willHideDetailsChildView();
    view->hide();
    // Cleared before the height is worked out, so the minimum falls back to 100.
    activeDetailView_ = nullptr;
    fitMinimumHeight();
}

// The shown detail may need more than the area's least height (a whole row of tiles);
// the divider above then stops there.
void QVEDetailsView::fitMinimumHeight() {
    // A detail asking for 130 gives 20 + 130 = 150, which wins over 100; one asking for 60 gives
    // 80, so 100 stays. A plain widget without a layout reports -1, giving 19, and again 100
    // stays.
    const int needed = activeDetailView_ ? HeaderHeight + activeDetailView_->minimumSizeHint().height() : 0;
    setMinimumHeight(std::max(MinimumHeight, needed));
}

void QVEDetailsView::panelWillHideSection(quint64 section) {
    if (section == QVEPanelSectionTypeActions) hideDetail(timelineView_);
    if (section == QVEPanelSectionTypeInteractions) hideDetail(eventGrid_);
    if (section == QVEPanelSectionTypeDialogue) hideDetail(discourseGrid_);
    // Hidden whatever the section, so the show call for the next section has to come after this
    // one to bring the header back.
    headerView_->hide();
}

void QVEDetailsView::panelDidShowSection(quint64 section) {
    if (section == QVEPanelSectionTypeActions) showDetail(timelineView_);
    if (section == QVEPanelSectionTypeDialogue) showDetail(discourseGrid_);
    if (section == QVEPanelSectionTypeInteractions) {
        showDetail(eventGrid_);
        // Runs each time the section is shown, even if its detail was already active; with no
        // presenter set the step is skipped.
        if (tutorials_)
            tutorials_(kEventRuleTutorial, QStringLiteral("Drag a trigger to a layer in the canvas to add an input"),
                       eventGrid_, 0.2);
    }
    // Relies on the section constants being ordered, with Interactions between Actions and
    // Dialogue. A new section numbered inside this range would get the header too, with no detail
    // unless one is added above.
    if (section >= QVEPanelSectionTypeActions && section <= QVEPanelSectionTypeDialogue) {
        headerView_->show();
        layoutDetail();
    }
}

void QVEDetailsView::selectItems(const QVEItemList& items, bool extendingSelection) {
    // Hidden views are told as well, so one that is shown later has already received the current
    // selection.
    for (QVEDetailsChildView* view : childViews()) view->selectItems(items, extendingSelection);
}

void QVEDetailsView::focusItems(const QVEItemList& items, bool extendingSelection) {
    for (QVEDetailsChildView* view : childViews()) view->focusItems(items, extendingSelection);
}

void QVEDetailsView::layoutDetail() {
    headerView_->setGeometry(0, 0, width(), HeaderHeight);
    // At a height of 160 the detail starts at 20 and gets 140. The lower bound of 0 keeps the
    // height from going negative while the area is smaller than the header.
    if (activeDetailView_)
        activeDetailView_->setGeometry(0, HeaderHeight, width(), std::max(0, height() - HeaderHeight));
}

void QVEDetailsView::resizeEvent(QResizeEvent* event) {
    QVEDetailsViewBase::resizeEvent(event);
    layoutDetail();
}

void QVEDetailsView::showEvent(QShowEvent* event) {
    QVEDetailsViewBase::showEvent(event);
    // The area may sit several widgets below the splitter, so every ancestor is checked by type
    // and name. This repeats on each show, which does no harm as the rule gives the same result.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* splitter = qobject_cast<QSplitter*>(w);
            splitter && splitter->objectName() == QLatin1String("splitView"))
            applyDividerRule(splitter);
}

void QVEDetailsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QVEStyle::backgroundDarkestColor());
}

// ---- Divider rule ----

QRect QVEDetailsView::splitViewEffectiveRect(const QRect& proposed, int dividerIndex) {
    // An empty rectangle means there is nothing to grab, and applyDividerRule reads it that way.
    return dividerIndex == 1 ? QRect() : proposed;
}

void QVEDetailsView::applyDividerRule(QSplitter* splitter) {
    if (!splitter) return;
    // Qt's handle 0 is hidden and unused, so the count starts at 1. With three panes, handle 1 is
    // divider 0 and stays enabled, while handle 2 is divider 1 and is disabled. The 1 by 1
    // rectangle is only a non-empty probe.
    for (int i = 1; i < splitter->count(); ++i)
        if (QSplitterHandle* handle = splitter->handle(i))
            handle->setEnabled(!splitViewEffectiveRect(QRect(0, 0, 1, 1), i - 1).isEmpty());
}

// ---- Relays ----

namespace {
template <class Protocol> Protocol* as(QVEEditorChildViewDelegate* delegate) {
    // The interfaces are unrelated types, so only a dynamic cast can get from one to the other on
    // the same object. It gives null when the delegate is null or does not implement the protocol,
    // and the relays then drop the event silently.
    return dynamic_cast<Protocol*>(delegate);
}
} // namespace

void QVEDetailsView::animationTimelineDidSelectKeyframes(QVEAnimationTimelineView*,
                                                         const QList<QFNAnimationKeyframe::Ref>& keyframes) {
    QVEItemList items;
    for (const auto& keyframe : keyframes) items.append(keyframe);
    // An empty choice is reported as well, as an empty list.
    reportFocus(items, false);
}

void QVEDetailsView::animationTimelineUpdatedKeyframe(QVEAnimationTimelineView*,
                                                      const QFNAnimationKeyframe::Ref& keyframe, double keyTime) {
    // Goes out as a general value edit, with the new time, the property's name and the keyframe it
    // belongs to; nothing is changed here.
    reportUpdatedValue(keyTime, QStringLiteral("keyTime"), keyframe);
}

void QVEDetailsView::animationTimelineDidPressReload(QVEAnimationTimelineView*) {
    if (auto* preview = as<QVEAnimationPreviewDelegate>(editorChildViewDelegate()))
        preview->animationPreviewDidPressReload();
}

void QVEDetailsView::animationTimelineDidPressAddKeyframeForAnimations(QVEAnimationTimelineView*,
                                                                       const QList<QFNAnimationRef>& animations) {
    if (auto* preview = as<QVEAnimationPreviewDelegate>(editorChildViewDelegate()))
        preview->animationPreviewDidPressAddKeyframeForAnimations(animations);
}

void QVEDetailsView::animationTimelineDidUpdateAnimationPlaying(QVEAnimationTimelineView*, bool playing,
                                                                const QList<QFNAnimationRef>& animations,
                                                                double beginTime) {
    if (auto* preview = as<QVEAnimationPreviewDelegate>(editorChildViewDelegate()))
        preview->animationPreviewDidUpdateAnimationPlaying(playing, animations, beginTime);
}

void QVEDetailsView::animationTimelineScrubbedToTime(QVEAnimationTimelineView*, double time,
                                                     const QList<QFNAnimationRef>& animations) {
    if (auto* preview = as<QVEAnimationPreviewDelegate>(editorChildViewDelegate()))
        preview->animationPreviewDidScrubToTime(time, animations);
}

void QVEDetailsView::moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                          bool createNewSequence) {
    if (auto* dialogue = as<QVEDialoguePreviewDelegate>(editorChildViewDelegate()))
        dialogue->dialoguePreviewMoveLineFromLocation(from, to, createNewSequence);
}

void QVEDetailsView::didSelectLine(const foundation::ObjectRef& line) {
    // A null line becomes an empty list and not a list holding a null entry, so receivers can take
    // an empty list as nothing selected.
    reportSelection(line ? QVEItemList{line} : QVEItemList{}, false);
}

void QVEDetailsView::didPressAddTopicInConversation(qint64 conversationIndex) {
    if (auto* dialogue = as<QVEDialoguePreviewDelegate>(editorChildViewDelegate()))
        dialogue->dialoguePreviewDidPressAddTopicInConversationIndex(conversationIndex);
}

void QVEDetailsView::didPressDeleteLine(const foundation::ObjectRef& line, const QVEDiscourseLineLocation& location) {
    if (auto* dialogue = as<QVEDialoguePreviewDelegate>(editorChildViewDelegate()))
        dialogue->dialoguePreviewDidPressDeleteLine(line, location);
}

void QVEDetailsView::didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) {
    // Topic first, then conversation, in the same order on both sides of the relay.
    if (auto* dialogue = as<QVEDialoguePreviewDelegate>(editorChildViewDelegate()))
        dialogue->dialoguePreviewDidPressDeleteTopicAtIndex(topicIndex, conversationIndex);
}

void QVEDetailsView::addNewEventRule(const QFNEventRuleRef& rule) {
    // The editor's delegate must be another object than this area, which implements the same
    // interface and would otherwise call itself without end.
    if (auto* formation = as<QVEEventRuleFormationDelegate>(editorChildViewDelegate()))
        formation->addNewEventRule(rule);
}

void QVEDetailsView::removeEventRule(const QFNEventRuleRef& rule) {
    if (auto* formation = as<QVEEventRuleFormationDelegate>(editorChildViewDelegate()))
        formation->removeEventRule(rule);
}
