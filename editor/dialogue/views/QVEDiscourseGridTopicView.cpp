/*
 * Turns one topic of a bin into rows for an outline and turns actions on those rows into addresses
 * for the item delegate. reloadData collects the trigger records and their stanzas, buildRows
 * flattens them into trigger, sequence and line rows with their views, and the panel then takes
 * its height from the result. In the other direction, the hooks set in the constructor bring
 * selections and drags back here, and locationForItem works out where an item sits. The rows and
 * the stanza table must come from the same reload, since addresses are looked up in both.
 */
#include <library/model/QFNModel.h>
#include <editor/dialogue/views/QVEDiscourseGridTopicHeaderView.h>
#include <editor/dialogue/views/QVEDiscourseGridTopicView.h>
#include <editor/dialogue/views/QVEDiscourseTopicLineTableCellView.h>
#include <editor/dialogue/views/QVEDiscourseTopicTriggerTableCellView.h>
#include <editor/dialogue/views/QVEDiscourseTopicTriggerTableRowView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCollator>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kPanelColor(0x8B, 0x8E, 0x95);

// Empty text counts as ASCII.
bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Two ASCII names compare by character code, so "Zed" comes before "alpha". The collator is used
// as soon as either name has another character. Null metadata compares as an empty name.
bool sortsBefore(const QFNElementMetaDataRef& a, const QFNElementMetaDataRef& b) {
    const QString left = a ? a->displayName() : QString(), right = b ? b->displayName() : QString();
    if (isAscii(left) && isAscii(right)) return QString::compare(left, right, Qt::CaseSensitive) < 0;
    static const QCollator root{QLocale::c()};
    return root.compare(left, right) < 0;
}

// Gives null for a null item as well as for one of another type, so callers can test the result
// alone.
template <class T> std::shared_ptr<T> as(const foundation::ObjectRef& item) {
    return std::dynamic_pointer_cast<T>(item);
}

} // namespace

QString QVEDiscourseGridTopicView::dragType() {
    static const QString type = QStringLiteral("com.quillon.Vistamo.QVEDiscourseTopicLineItemDrag");
    return type;
}

QVEDiscourseGridTopicView::QVEDiscourseGridTopicView(QWidget* parent)
    : QWidget(parent), outline_(new QVEDiscourseTopicOutlineView(this)),
      header_(new QVEDiscourseGridTopicHeaderView(this)) {
    setObjectName(QStringLiteral("QVEDiscourseGridTopicView"));
    header_->setDeleteTarget(this, [this] { topicDeletePressed(); });
    QVEDiscourseTopicOutlineView::Hooks hooks;
    hooks.filterSelection = [this](const QList<int>& rows) { return selectionIndexesForProposedSelection(rows); };
    hooks.selectionDidChange = [this] { outlineSelectionDidChange(); };
    hooks.writeItem = [this](const foundation::ObjectRef& item) { return writeItems({item}); };
    hooks.validateDrop = [this](const QMimeData*, const QVEDiscourseTopicOutlineView::DropPlace& place) {
        return validateDrop(place.item, place.childIndex);
    };
    hooks.acceptDrop = [this](const QMimeData* payload, const QVEDiscourseTopicOutlineView::DropPlace& place) {
        return acceptDrop(payload, place.item, place.childIndex);
    };
    hooks.dragEnded = [this](Qt::DropAction action) { draggingSessionEnded(action); };
    outline_->setHooks(std::move(hooks));
    // A provisional height; the first reload with a bin replaces it.
    setFixedHeight(150);
    refreshTitle();
}

QLabel* QVEDiscourseGridTopicView::topicTitle() const { return header_->titleLabel(); }

void QVEDiscourseGridTopicView::setTopicIndex(qint64 index) {
    topicIndex_ = index;
    refreshTitle();
}

void QVEDiscourseGridTopicView::refreshTitle() {
    // The check for a negative index comes before the cast to unsigned, which would turn it into a
    // huge number. Without a name, index 0 reads "Topic 1".
    QString title = bin_ && topicIndex_ >= 0 ? bin_->nameForStageAtIndex(quint64(topicIndex_)) : QString();
    if (title.isEmpty()) title = QStringLiteral("Topic %1").arg(topicIndex_ + 1);
    topicTitle()->setText(title);
}

void QVEDiscourseGridTopicView::setTriggersMetaData(const QList<QFNElementMetaDataRef>& triggers) {
    triggers_ = triggers;
    // The stable sort keeps triggers with equal names, such as several deleted ones, in the order
    // they were given.
    std::stable_sort(triggers_.begin(), triggers_.end(), sortsBefore);
}

void QVEDiscourseGridTopicView::reloadData() {
    if (!bin_) return;
    refreshTitle();
    QList<QFNElementMetaDataRef> triggers;
    stanzas_.clear();
    for (const QString& id : bin_->allTriggerIDs()) {
        auto record = QFNElementMetaData::metaDataWithID(id, QStringLiteral(""));
        if (QVEEditorChildViewDataSource* source = dataSource()) {
            QString name;
            // The name is read straight after this request, so the code relies on the source
            // answering before requestItemWithID returns. An item that is no model, or a model
            // without a name, leaves the name empty and the trigger is labelled as deleted.
            source->requestItemWithID(id, 1, [&name](const foundation::ObjectRef& item) {
                if (auto model = as<QFNModel>(item); model && !model->name().isEmpty()) name = model->name();
            });
            record->setName(name.isEmpty() ? QStringLiteral("<Trigger Deleted>") : name);
        }
        triggers << record;
        // The repeat stage stands in where this topic has no stanza of its own.
        if (QFNDiscourseStanzaRef stanza = bin_->nextStanzaForTriggerID(id, topicIndex_)) stanzas_.insert(id, stanza);
    }
    // buildRows walks the sorted triggers and the stanza table, so both must be complete first.
    // The height comes last because it is measured from the new rows.
    setTriggersMetaData(triggers);
    outline_->setRows(buildRows());
    updateHeight();
}

std::vector<QVEDiscourseTopicOutlineView::Row> QVEDiscourseGridTopicView::buildRows() {
    std::vector<QVEDiscourseTopicOutlineView::Row> rows;
    int triggerIndex = 0;
    for (const QFNElementMetaDataRef& trigger : triggers_) {
        const QFNDiscourseStanzaRef stanza = stanzas_.value(trigger->documentID());
        const QList<QFNDiscourseSequenceRef> sequences =
            stanza ? stanza->sequences() : QList<QFNDiscourseSequenceRef>();
        rows.push_back({trigger, nullptr, triggerIndex++, int(sequences.size()), 0, nullptr, {}});
        int sequenceIndex = 0;
        for (const QFNDiscourseSequenceRef& sequence : sequences) {
            const QList<QFNDiscourseLineRef> lines = sequence->lines();
            // A sequence's first line is shown by the sequence's own row, so only the further
            // lines count as children. Three lines give a child count of 2 and line rows with
            // child indexes 0 and 1; an empty sequence gives 0, not -1.
            rows.push_back(
                {sequence, trigger, sequenceIndex++, int(std::max<qsizetype>(0, lines.size() - 1)), 0, nullptr, {}});
            for (qsizetype i = 1; i < lines.size(); ++i)
                rows.push_back({lines[i], sequence, int(i - 1), 0, 0, nullptr, {}});
        }
    }
    // Extra space goes above a trigger that follows a sequence or line row. If trigger A has one
    // single-line sequence and B and C have none, the heights are 20, 20, 35 and 20: C follows a
    // trigger directly and gets no gap.
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool trigger = bool(as<QFNElementMetaData>(rows[r].item));
        rows[r].height = trigger && r > 0 && !as<QFNElementMetaData>(rows[r - 1].item)
                             ? TriggerRowHeight + TriggerRowSpace
                             : TriggerRowHeight;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        QWidget* view = viewForItem(rows[r].item, int(r));
        rows[r].view = view;
        // Only line cells show a highlight; the cast fails for trigger rows. The QPointer covers a
        // cell destroyed before its row's function is called.
        if (auto* cell = qobject_cast<QVEDiscourseTopicLineTableCellView*>(view))
            rows[r].showSelected = [cell = QPointer(cell)](bool on) {
                if (cell) cell->setHighlighted(on);
            };
    }
    return rows;
}

QWidget* QVEDiscourseGridTopicView::viewForItem(const foundation::ObjectRef& item, int row) {
    const QColor background = row % 2 ? QVEStyle::dialogueHeaderColor() : QVEStyle::dialogueSectionBackground();
    if (auto trigger = as<QFNElementMetaData>(item)) {
        auto* rowView = new QVEDiscourseTopicTriggerTableRowView;
        rowView->setBackgroundColor(background);
        // The row view keeps the plain height of 20 even where the row is 35 high.
        rowView->setRowHeight(TriggerRowHeight);
        rowView->setRowColor(QVEStyle::brighterButtonColor());
        QVEDiscourseTopicTriggerTableCellView* cell = rowView->cell();
        cell->setTitle(trigger->displayName());
        // The image ID is set before the request, because the callback compares against it and may
        // run at once.
        cell->setImageID(trigger->documentID());
        requestThumbnailFor(trigger->documentID(),
                            [cell = QPointer(cell), id = trigger->documentID()](const QImage& image) {
                                // A cell made again for another row keeps its own picture.
                                if (cell && cell->imageID() == id) cell->setImage(image);
                            });
        return rowView;
    }
    auto* cell = new QVEDiscourseTopicLineTableCellView;
    cell->setBackgroundColor(background);
    cell->setIndent(0);
    QFNDiscourseLineRef line = as<QFNDiscourseLine>(item);
    // A sequence row stands for its first line and is indented by 24. An indent still at 0 further
    // down marks a further line, which gets 42.
    if (auto sequence = as<QFNDiscourseSequence>(item)) {
        line = sequence->lineAtIndex(0);
        cell->setIndent(24);
    }
    if (!line) return cell;
    QString speaker;
    const QFNElementMetaDataRef speaking = line->speakingMetaData();
    if (speaking && dataSource())
        dataSource()->requestItemWithID(speaking->documentID(), 1, [&speaker](const foundation::ObjectRef& found) {
            if (auto model = as<QFNModel>(found); model && !model->name().isEmpty()) speaker = model->name();
        });
    cell->setBoldString(speaker.isEmpty() ? QStringLiteral("Unknown: ") : speaker + QStringLiteral(": "));
    // Keeps the text on one row: a line break between "Hi" and "there" shows as "Hi / there".
    cell->setNormalString(line->text().replace(QStringLiteral("\n"), QStringLiteral(" / ")));
    if (cell->indent() == 0) cell->setIndent(42);
    if (speaking) {
        cell->setImageID(speaking->documentID());
        requestThumbnailFor(speaking->documentID(),
                            [cell = QPointer(cell), id = speaking->documentID()](const QImage& image) {
                                if (cell && cell->imageID() == id) cell->setImage(image);
                            });
    }
    cell->setLine(line);
    cell->setDeleteTarget(this, [this](const QFNDiscourseLineRef& l) { deletePressed(l); });
    return cell;
}

int QVEDiscourseGridTopicView::heightOfRow(int row) const {
    const auto* r = outline_->rowAt(row);
    return r ? r->height : 0;
}

int QVEDiscourseGridTopicView::panelHeight() const {
    const QRect last = outline_->rectOfRow(outline_->numberOfRows() - 1);
    // QRect::bottom() is one less than the true edge, hence the 1. Of the 30 added, 18 make up for
    // the header above the outline and 12 stay free below the rows. A last row ending at 80 gives
    // a panel of 110.
    return std::max(last.bottom() + 1 + 30, MinimumHeight);
}

void QVEDiscourseGridTopicView::updateHeight() {
    setFixedHeight(panelHeight());
    // Called directly because an unchanged height brings no resize event, and Qt can delay one for
    // a hidden widget. The handler ignores its argument, so null is fine.
    resizeEvent(nullptr);
}

void QVEDiscourseGridTopicView::resizeEvent(QResizeEvent*) {
    header_->setGeometry(0, 0, width(), HeaderHeight);
    // The outline keeps 7 pixels free on the left and 16 on the right, so a panel 300 wide gives
    // it 277. The lower bound stops a very narrow panel from yielding a negative width.
    outline_->setGeometry(7, HeaderHeight, std::max(0, width() - 7 - 16), height() - HeaderHeight);
}

QList<int> QVEDiscourseGridTopicView::selectionIndexesForProposedSelection(const QList<int>& proposed) const {
    QList<int> allowed;
    for (int row : proposed)
        if (!as<QFNElementMetaData>(outline_->itemAtRow(row))) allowed << row;
    return allowed;
}

void QVEDiscourseGridTopicView::outlineSelectionDidChange() {
    const foundation::ObjectRef item = outline_->itemAtRow(outline_->selectedRow());
    QFNDiscourseLineRef line = as<QFNDiscourseLine>(item);
    if (auto sequence = as<QFNDiscourseSequence>(item)) line = sequence->lineAtIndex(0);
    // An item that is neither a line nor a sequence is reported as a null line, so the delegate
    // also hears when no line is selected.
    if (QVEDiscourseGridTopicViewItemDelegate* d = delegate()) d->didSelectLine(line, this);
}

bool QVEDiscourseGridTopicView::selectDiscourseLine(const QFNDiscourseLineRef& line) {
    if (!line) return false;
    int row = outline_->rowForItem(line);
    // A sequence's first line has no row of its own, so the search falls back to the sequence.
    if (row < 0) row = outline_->rowForItem(line->parentSequence());
    if (row < 0) return false;
    outline_->selectRow(row);
    return true;
}

void QVEDiscourseGridTopicView::topicDeletePressed() {
    if (QVEDiscourseGridTopicViewItemDelegate* d = delegate()) d->didPressDeleteTopicAtIndex(topicIndex_);
}

void QVEDiscourseGridTopicView::deletePressed(const QFNDiscourseLineRef& line) {
    if (!line) return;
    QVEDiscourseLineLocationRef location = locationForItem(line);
    // The same fallback as in selection: the address of the sequence is that of its first line.
    // Without an address nothing is reported.
    if (!location) location = locationForItem(line->parentSequence());
    if (!location) return;
    if (QVEDiscourseGridTopicViewItemDelegate* d = delegate()) d->didPressDeleteLine(line, *location);
}

void QVEDiscourseGridTopicView::requestThumbnailFor(const QString& documentID,
                                                    const std::function<void(const QImage&)>& completion) {
    QVEEditorChildViewDataSource* source = dataSource();
    if (!source || !completion) return;
    // The answer may come after this panel is gone, so the callback holds a QPointer and asks the
    // panel for its data source again. An answer that is not a model completes with a null image;
    // a lost panel or source ends the request without calling completion.
    QPointer<QVEDiscourseGridTopicView> self(this);
    source->requestItemWithID(documentID, 1, [self, completion](const foundation::ObjectRef& item) {
        const QFNModelRef model = as<QFNModel>(item);
        if (!model) return completion(QImage());
        if (!self || !self->dataSource()) return;
        self->dataSource()->requestThumbnailForModel(model, 20, true, completion);
    });
}

QVEDiscourseLineLocationRef QVEDiscourseGridTopicView::locationForItem(const foundation::ObjectRef& item) const {
    QFNDiscourseSequenceRef sequence = as<QFNDiscourseSequence>(item);
    qint64 lineIndex = 0;
    if (!sequence) {
        const auto line = as<QFNDiscourseLine>(item);
        sequence = as<QFNDiscourseSequence>(outline_->parentForItem(item));
        if (!line || !sequence) return nullptr;
        // The index is taken from the sequence, not from the row, whose child index is one lower:
        // the third line has child index 1 but line index 2.
        lineIndex = sequence->lines().indexOf(line);
        if (lineIndex < 0) return nullptr;
    }
    const auto trigger = as<QFNElementMetaData>(outline_->parentForItem(sequence));
    if (!trigger) return nullptr;
    const QFNDiscourseStanzaRef stanza = stanzas_.value(trigger->documentID());
    // A trigger without a stanza, or a sequence no longer in it, gives -1 and so no address.
    const qint64 sequenceIndex = stanza ? stanza->sequences().indexOf(sequence) : -1;
    if (sequenceIndex < 0) return nullptr;
    return QVEDiscourseLineLocation::make(conversationIndex_, trigger->documentID(), topicIndex_, sequenceIndex,
                                          lineIndex);
}
