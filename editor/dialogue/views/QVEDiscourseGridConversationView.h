#pragma once

// One conversation in the Dialogue Manager: a panel per topic, in topic order, and an
// "Add Topic" button below them. It keeps its panels in step with the conversation's
// topics (reusing them by position) and passes everything they report, and the button,
// on to its grid delegate with its conversation index. It never scrolls: the grid does.

#include <platform/appkit/weak.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>
#include <editor/dialogue/views/QVEDiscourseGridTopicView.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>

#include <QList>
#include <QWidget>

class QVBoxLayout;
class QVEAddButton;

class QVEDiscourseGridConversationViewDelegate {
public:
    virtual ~QVEDiscourseGridConversationViewDelegate() = default;
    virtual void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                      bool createNewSequence) = 0;
    virtual void didSelectLine(const QFNDiscourseLineRef& line) = 0;
    virtual void didPressAddTopicInConversation(qint64 conversationIndex) = 0;
    virtual void didPressDeleteLine(const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location) = 0;
    virtual void didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) = 0;
};

class QVEDiscourseGridConversationView : public QWidget, public QVEDiscourseGridTopicViewItemDelegate {
    Q_OBJECT
public:
    static constexpr int AddTopicWidth = 194;
    static constexpr int AddTopicHeight = 34;

    explicit QVEDiscourseGridConversationView(QWidget* parent = nullptr);

    qint64 conversationIndex() const { return conversationIndex_; }
    void setConversationIndex(qint64 index) { conversationIndex_ = index; }
    const QFNDiscourseBinRef& discourseBin() const { return bin_; }
    void setDiscourseBin(const QFNDiscourseBinRef& bin) { bin_ = bin; }
    void setGridDelegate(appkit::Weak<QVEDiscourseGridConversationViewDelegate> delegate) { gridDelegate_ = delegate; }
    void setDataSource(appkit::Weak<QVEEditorChildViewDataSource> source) { dataSource_ = source; }

    const QList<QVEDiscourseGridTopicView*>& topicViews() const { return topicViews_; }
    QVEAddButton* addTopicButton() const { return addTopicButton_; }
    // The panels and then the button, top to bottom.
    QList<QWidget*> stackedViews() const;

    void reloadData();
    bool selectDiscourseLine(const QFNDiscourseLineRef& line);
    void addTopic(QObject* sender = nullptr);

    // As the topic panels' item delegate.
    void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                              bool createNewSequence) override;
    void didSelectLine(const QFNDiscourseLineRef& line, QVEDiscourseGridTopicView* sender) override;
    void didPressDeleteLine(const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location) override;
    void didPressDeleteTopicAtIndex(qint64 topicIndex) override;

private:
    QVBoxLayout* stack_;
    QList<QVEDiscourseGridTopicView*> topicViews_;
    QVEAddButton* addTopicButton_;
    qint64 conversationIndex_ = 0;
    QFNDiscourseBinRef bin_;
    appkit::Weak<QVEDiscourseGridConversationViewDelegate> gridDelegate_;
    appkit::Weak<QVEEditorChildViewDataSource> dataSource_;
};
