#pragma once

// The Dialogue Manager: one column per conversation of the edited scene, stacked in a
// scroll area. It holds no dialogue of its own; it reads the conversations from its
// data source, passes every request of its columns up to its grid delegate, and
// remembers the selected line to announce it again when it is shown.

#include <editor/dialogue/views/QVEDiscourseGridConversationView.h>
#include <editor/hub/details/QVEDiscourseGridView.h>

#include <QList>

class QScrollArea;
class QVBoxLayout;

class QVEDiscourseGrid : public QVEDiscourseGridView, public QVEDiscourseGridConversationViewDelegate {
    Q_OBJECT
public:
    explicit QVEDiscourseGrid(QWidget* parent = nullptr);

    const QList<QVEDiscourseGridConversationView*>& conversationViews() const { return conversationViews_; }
    QScrollArea* contentScrollView() const { return scroll_; }
    const QFNDiscourseLineRef& selectedLine() const { return selectedLine_; }
    void setSelectedLine(const QFNDiscourseLineRef& line) { selectedLine_ = line; }

    void reloadData() override;
    void selectDiscourseLine(const QFNDiscourseLineRef& line);
    void willShowDetailsChildView() override;
    // The editor's selection: a dialogue line shows as selected.
    void selectItems(const QVEItemList& items, bool extendingSelection) override;

    void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                              bool createNewSequence) override;
    void didSelectLine(const QFNDiscourseLineRef& line) override;
    void didPressAddTopicInConversation(qint64 conversationIndex) override;
    void didPressDeleteLine(const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location) override;
    void didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* stack_;
    QList<QVEDiscourseGridConversationView*> conversationViews_;
    QFNDiscourseLineRef selectedLine_;
};
