/*
 * Keeps one column widget per conversation bin of the data source and relays between those columns
 * and the grid delegate. Data comes down through reloadData, which fits the list of columns to the
 * bins and refreshes them in order. Requests come up through the delegate overrides and are
 * dropped when there is no grid delegate. Selection runs both ways: didSelectLine records what a
 * column reports, while selectDiscourseLine looks for the column that can show a given line.
 */
#include <editor/dialogue/views/QVEDiscourseGrid.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

QVEDiscourseGrid::QVEDiscourseGrid(QWidget* parent)
    : QVEDiscourseGridView(QStringLiteral("Dialogue Manager"), parent), scroll_(new QScrollArea(this)),
      content_(new QWidget), stack_(new QVBoxLayout(content_)) {
    setObjectName(QStringLiteral("QVEDiscourseGridView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // Child widgets inherit this palette, so one that fills its own background does so in the
    // panel colour. QScrollArea::setWidget turns that filling on for the widget it receives.
    QPalette palette = scroll_->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    scroll_->setPalette(palette);
    scroll_->viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    // The columns start at the top; what is left over stays below them.
    stack_->setSpacing(16);
    stack_->setContentsMargins(0, 16, 0, 0);
    stack_->addStretch(1);
    // The layout must already be on content_ here. The scroll area takes ownership of content_,
    // which was made without a parent.
    scroll_->setWidget(content_);
}

void QVEDiscourseGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QVEStyle::sidePanelColor());
}

void QVEDiscourseGrid::reloadData() {
    QVEEditorChildViewDataSource* source = dataSource();
    if (!source) return;
    const auto bins = source->discourseBins();
    if (!bins) return;
    const qsizetype n = bins->size();
    // Columns are matched to bins by position, so surplus ones leave from the end. deleteLater
    // keeps a column alive until control returns to the event loop, in case one of its own
    // handlers led to this reload.
    while (conversationViews_.size() > n) {
        QVEDiscourseGridConversationView* gone = conversationViews_.takeLast();
        stack_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < n; ++i) {
        // With two columns the stack holds them at 0 and 1 and the stretch at 2; a third column
        // goes in at 2 and moves the stretch to 3.
        if (i == conversationViews_.size()) {
            auto* view = new QVEDiscourseGridConversationView(content_);
            view->setGridDelegate(this);
            view->setDataSource(source);
            conversationViews_ << view;
            // Before the stretch at the end; 16 points from either side.
            stack_->insertWidget(int(i), view);
            view->setContentsMargins(16, 0, 16, 0);
            view->show();
        }
        QVEDiscourseGridConversationView* view = conversationViews_[i];
        view->setDiscourseBin(std::dynamic_pointer_cast<QFNDiscourseBin>(bins->at(i)));
        view->setConversationIndex(i);
        view->reloadData();
    }
}

// Columns that do not hold the line are reloaded to drop their old selection. A null line has no
// holder, so it clears them all.
void QVEDiscourseGrid::selectDiscourseLine(const QFNDiscourseLineRef& line) {
    QVEDiscourseGridConversationView* holder = nullptr;
    for (QVEDiscourseGridConversationView* view : conversationViews_)
        if (view->selectDiscourseLine(line)) holder = view;
    for (QVEDiscourseGridConversationView* view : conversationViews_)
        if (view != holder) view->reloadData();
}

void QVEDiscourseGrid::willShowDetailsChildView() {
    QVEDiscourseGridView::willShowDetailsChildView();
    didSelectLine(selectedLine_);
}

// Only the first item counts. An empty list or an item that is not a dialogue line leaves the
// present selection alone.
void QVEDiscourseGrid::selectItems(const QVEItemList& items, bool) {
    const auto line = items.isEmpty() ? nullptr : std::dynamic_pointer_cast<QFNDiscourseLine>(items.first());
    if (line) selectDiscourseLine(line);
}

void QVEDiscourseGrid::moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                            bool createNewSequence) {
    if (auto* d = gridDelegate()) d->moveLineFromLocation(from, to, createNewSequence);
}

// The line is stored before the delegate hears of it, so selectedLine() is already current during
// that call. It may be null.
void QVEDiscourseGrid::didSelectLine(const QFNDiscourseLineRef& line) {
    selectedLine_ = line;
    if (auto* d = gridDelegate()) d->didSelectLine(line);
}

void QVEDiscourseGrid::didPressAddTopicInConversation(qint64 conversationIndex) {
    if (auto* d = gridDelegate()) d->didPressAddTopicInConversation(conversationIndex);
}

void QVEDiscourseGrid::didPressDeleteLine(const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location) {
    if (auto* d = gridDelegate()) d->didPressDeleteLine(line, location);
}

void QVEDiscourseGrid::didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) {
    if (auto* d = gridDelegate()) d->didPressDeleteTopicAtIndex(topicIndex, conversationIndex);
}
