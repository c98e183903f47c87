#pragma once

// One topic of a conversation in the Dialogue Manager: a grey panel with a header (the
// topic's title and a trash button) over an outline of every trigger of the
// conversation, each with the sequences of lines it starts in this topic (a sequence's
// row shows its first line; its further lines are rows below it). It reads the model
// and never changes it: selections, deletions and dropped lines go to its item
// delegate. The panel is as high as its rows need, and never lower than 100 points.

#include <platform/appkit/weak.h>
#include <library/model/QFNElementMetaData.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>
#include <editor/dialogue/views/QVEDiscourseTopicOutlineView.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QMimeData;
class QVEDiscourseGridTopicHeaderView;
class QVEDiscourseGridTopicView;

class QVEDiscourseGridTopicViewItemDelegate {
public:
    virtual ~QVEDiscourseGridTopicViewItemDelegate() = default;
    virtual void moveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                      bool createNewSequence) = 0;
    virtual void didSelectLine(const QFNDiscourseLineRef& line, QVEDiscourseGridTopicView* sender) = 0;
    virtual void didPressDeleteLine(const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location) = 0;
    virtual void didPressDeleteTopicAtIndex(qint64 topicIndex) = 0;
};

class QVEDiscourseGridTopicView : public QWidget {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 18;
    static constexpr int TriggerRowHeight = 20;
    static constexpr int TriggerRowSpace = 15;
    static constexpr int MinimumHeight = 100;

    // The pasteboard type of dragged lines.
    static QString dragType();

    explicit QVEDiscourseGridTopicView(QWidget* parent = nullptr);

    QVEDiscourseTopicOutlineView* outlineView() const { return outline_; }
    QVEDiscourseGridTopicHeaderView* topicHeader() const { return header_; }
    QLabel* topicTitle() const;

    QVEDiscourseGridTopicViewItemDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEDiscourseGridTopicViewItemDelegate> delegate) { delegate_ = delegate; }
    QVEEditorChildViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(appkit::Weak<QVEEditorChildViewDataSource> source) { dataSource_ = source; }
    const QFNDiscourseBinRef& discourseBin() const { return bin_; }
    void setDiscourseBin(const QFNDiscourseBinRef& bin) { bin_ = bin; }
    qint64 topicIndex() const { return topicIndex_; }
    void setTopicIndex(qint64 index);
    qint64 conversationIndex() const { return conversationIndex_; }
    void setConversationIndex(qint64 index) { conversationIndex_ = index; }
    // Sorted by display name, plain text comparison for ASCII names.
    const QList<QFNElementMetaDataRef>& triggersMetaData() const { return triggers_; }
    void setTriggersMetaData(const QList<QFNElementMetaDataRef>& triggers);
    const QHash<QString, QFNDiscourseStanzaRef>& triggersToStanzas() const { return stanzas_; }

    // Reads the topic from the bin again and rebuilds the rows.
    void reloadData();
    // Selects the line's row, or its sequence's row for a first line; false when neither shows.
    bool selectDiscourseLine(const QFNDiscourseLineRef& line);
    void topicDeletePressed();
    void deletePressed(const QFNDiscourseLineRef& line);
    // The thumbnail of the model with that identifier, later; never for an unknown one.
    void requestThumbnailFor(const QString& documentID, const std::function<void(const QImage&)>& completion);

    // The address of a sequence's row (its first line) or a further line's row; none otherwise.
    QVEDiscourseLineLocationRef locationForItem(const foundation::ObjectRef& item) const;
    // The rows a click may select: no trigger rows.
    QList<int> selectionIndexesForProposedSelection(const QList<int>& proposed) const;
    int heightOfRow(int row) const;
    // max(bottom of the last row + 30, 100).
    int panelHeight() const;

    // Drags: the payload of the rows' items (none for a trigger row or an item without
    // an address), whether a place may take a drop, and the drop itself.
    QMimeData* writeItems(const QList<foundation::ObjectRef>& items) const;
    bool validateDrop(const foundation::ObjectRef& item, int childIndex) const;
    bool acceptDrop(const QMimeData* payload, const foundation::ObjectRef& item, int childIndex);
    void draggingSessionEnded(Qt::DropAction operation);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void outlineSelectionDidChange();
    void refreshTitle();
    void updateHeight();
    QWidget* viewForItem(const foundation::ObjectRef& item, int row);
    std::vector<QVEDiscourseTopicOutlineView::Row> buildRows();

    QVEDiscourseTopicOutlineView* outline_;
    QVEDiscourseGridTopicHeaderView* header_;
    appkit::Weak<QVEDiscourseGridTopicViewItemDelegate> delegate_;
    appkit::Weak<QVEEditorChildViewDataSource> dataSource_;
    QFNDiscourseBinRef bin_;
    qint64 topicIndex_ = 0;
    qint64 conversationIndex_ = 0;
    QList<QFNElementMetaDataRef> triggers_;
    QHash<QString, QFNDiscourseStanzaRef> stanzas_;
};
