#pragma once

// The dialogue grid of the details area, as the details area holds it until the grid's
// own screen exists (its calls do nothing), and what it reports.

#include <platform/foundation/object.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>
#include <editor/hub/details/QVEDetailsChildView.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>

#include <QString>

class QVEDiscourseGridViewDelegate {
public:
    virtual ~QVEDiscourseGridViewDelegate() = default;
    virtual void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                      bool createNewSequence) = 0;
    // line: none when the selection became empty.
    virtual void didSelectLine(const foundation::ObjectRef& line) = 0;
    virtual void didPressAddTopicInConversation(qint64 conversationIndex) = 0;
    virtual void didPressDeleteLine(const foundation::ObjectRef& line, const QVEDiscourseLineLocation& location) = 0;
    virtual void didPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) = 0;
};

class QVEDiscourseGridView : public QVEDetailsChildView {
    Q_OBJECT
public:
    using QVEDetailsChildView::QVEDetailsChildView;
    QVEDiscourseGridViewDelegate* gridDelegate() const { return gridDelegate_; }
    void setGridDelegate(QVEDiscourseGridViewDelegate* delegate) { gridDelegate_ = delegate; }
    QVEEditorChildViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(QVEEditorChildViewDataSource* dataSource) { dataSource_ = dataSource; }
    virtual void reloadData() {}

private:
    QVEDiscourseGridViewDelegate* gridDelegate_ = nullptr;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};
