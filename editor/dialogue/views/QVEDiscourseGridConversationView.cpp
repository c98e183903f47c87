/*
 * Lays out the topic panels of one conversation bin and keeps the button for new topics last in
 * the stack. reloadData does the matching of panels to topics and hands each panel its bin and
 * indexes before refreshing it. What the panels report arrives through the item delegate methods,
 * which add the conversation index where the report lacks it and call the grid delegate if it
 * still exists.
 */
#include <editor/dialogue/views/QVEDiscourseGridConversationView.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QVBoxLayout>

QVEDiscourseGridConversationView::QVEDiscourseGridConversationView(QWidget* parent)
    : QWidget(parent), stack_(new QVBoxLayout(this)), addTopicButton_(new QVEAddButton(34, this)) {
    setObjectName(QStringLiteral("QVEDiscourseGridConversationView"));
    stack_->setSpacing(16);
    stack_->setContentsMargins(0, 0, 0, 20);
    // Ties the widget's minimum and maximum size to the layout's, so the column grows and shrinks
    // with its panels.
    stack_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    addTopicButton_->setObjectName(QStringLiteral("addTopicButton"));
    addTopicButton_->setTitle(QStringLiteral("Add Topic"));
    addTopicButton_->setTextColor(QVEStyle::brightestColorText());
    addTopicButton_->setFixedSize(AddTopicWidth, AddTopicHeight);
    addTopicButton_->targetAction().set(this, &QVEDiscourseGridConversationView::addTopic);
    // The button stays hidden and outside the layout until the first reload that has a bin.
    addTopicButton_->hide();
}

QList<QWidget*> QVEDiscourseGridConversationView::stackedViews() const {
    QList<QWidget*> views;
    // Layout items without a widget, such as spacers, are left out.
    for (int i = 0; i < stack_->count(); ++i)
        if (QWidget* w = stack_->itemAt(i)->widget()) views << w;
    return views;
}

void QVEDiscourseGridConversationView::reloadData() {
    if (!bin_) return;
    const qsizetype n = bin_->count();
    const qsizetype m = topicViews_.size();
    const bool buttonInStack = stack_->indexOf(addTopicButton_) >= 0;
    // New panels are appended with addWidget, so the button has to leave first or they would land
    // below it. Going from two topics to three, the stack runs panel, panel, button; then panel,
    // panel; then three panels and the button again. removeWidget only takes it out of the layout;
    // it stays a child of this view.
    if (n != m && buttonInStack) stack_->removeWidget(addTopicButton_);
    while (topicViews_.size() > n) {
        QVEDiscourseGridTopicView* gone = topicViews_.takeLast();
        stack_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (i == topicViews_.size()) {
            auto* view = new QVEDiscourseGridTopicView(this);
            view->setDelegate(this);
            view->setDataSource(dataSource_);
            topicViews_ << view;
            stack_->addWidget(view);
            view->show();
        }
        QVEDiscourseGridTopicView* view = topicViews_[i];
        // The bin goes in before the topic index because setTopicIndex reads the title from it,
        // and all three values must be set before reloadData uses them.
        view->setDiscourseBin(bin_);
        view->setTopicIndex(i);
        view->setConversationIndex(conversationIndex_);
        view->reloadData();
    }
    if (stack_->indexOf(addTopicButton_) < 0) {
        stack_->addWidget(addTopicButton_, 0, Qt::AlignHCenter);
        addTopicButton_->show();
    }
}

// Stops at the first panel that can select the line. When none can, or the line is null, the
// panels are reloaded to clear their selection and the caller gets false.
bool QVEDiscourseGridConversationView::selectDiscourseLine(const QFNDiscourseLineRef& line) {
    for (QVEDiscourseGridTopicView* view : topicViews_)
        if (view->parentWidget() && line && view->selectDiscourseLine(line)) return true;
    for (QVEDiscourseGridTopicView* view : topicViews_)
        if (view->parentWidget()) view->reloadData();
    return false;
}

void QVEDiscourseGridConversationView::addTopic(QObject*) {
    if (auto* d = gridDelegate_.get()) d->didPressAddTopicInConversation(conversationIndex_);
}

void QVEDiscourseGridConversationView::moveLineFromLocation(const QVEDiscourseLineLocation& from,
                                                            const QVEDiscourseLineLocation& to,
                                                            bool createNewSequence) {
    if (auto* d = gridDelegate_.get()) d->moveLineFromLocation(from, to, createNewSequence);
}

void QVEDiscourseGridConversationView::didSelectLine(const QFNDiscourseLineRef& line,
                                                     QVEDiscourseGridTopicView* sender) {
    // One selection in the column: the other panels drop theirs.
    for (QVEDiscourseGridTopicView* view : topicViews_)
        if (view != sender && view->parentWidget()) view->reloadData();
    if (auto* d = gridDelegate_.get()) d->didSelectLine(line);
}

void QVEDiscourseGridConversationView::didPressDeleteLine(const QFNDiscourseLineRef& line,
                                                          const QVEDiscourseLineLocation& location) {
    if (auto* d = gridDelegate_.get()) d->didPressDeleteLine(line, location);
}

// A panel reports only its topic index here, so the conversation index is added on the way up.
void QVEDiscourseGridConversationView::didPressDeleteTopicAtIndex(qint64 topicIndex) {
    if (auto* d = gridDelegate_.get()) d->didPressDeleteTopicAtIndex(topicIndex, conversationIndex_);
}
