// Dragging lines between topic outlines. The payload is an archive of line addresses;
// it is read back only from a drag of this program, only as an array of addresses,
// and the editor checks every index against the scene before it moves anything.

#include <platform/appkit/pasteboard.h>
#include <editor/dialogue/views/QVEDiscourseGridTopicView.h>
#include <editor/widgets/lists/QVEListView.h>

#include <QMimeData>

namespace {

template <class T> std::shared_ptr<T> as(const foundation::ObjectRef& item) {
    return std::dynamic_pointer_cast<T>(item);
}

QString payloadType() { return appkit::Pasteboard::mimeTypeFor(QVEDiscourseGridTopicView::dragType()); }

} // namespace

QMimeData* QVEDiscourseGridTopicView::writeItems(const QList<foundation::ObjectRef>& items) const {
    QList<QVEDiscourseLineLocationRef> locations;
    for (const foundation::ObjectRef& item : items) {
        if (!as<QFNDiscourseLine>(item) && !as<QFNDiscourseSequence>(item)) return nullptr;
        QVEDiscourseLineLocationRef location = locationForItem(item);
        if (!location) return nullptr;
        locations << location;
    }
    if (locations.isEmpty()) return nullptr;
    auto* payload = new QMimeData;
    payload->setData(payloadType(), QVEDiscourseLineLocation::archivedLocations(locations));
    QVEListView::markAsLocalDrag(payload);
    return payload;
}

bool QVEDiscourseGridTopicView::validateDrop(const foundation::ObjectRef& item, int childIndex) const {
    if (!item) return childIndex >= 1;
    if (as<QFNDiscourseLine>(item)) return childIndex >= 0;
    return as<QFNElementMetaData>(item) || as<QFNDiscourseSequence>(item);
}

bool QVEDiscourseGridTopicView::acceptDrop(const QMimeData* payload, const foundation::ObjectRef& item,
                                           int childIndex) {
    if (!payload || !QVEListView::isLocalDrag(payload) || !payload->hasFormat(payloadType())) return false;
    const auto locations = QVEDiscourseLineLocation::locationsFromArchive(payload->data(payloadType()));
    if (!locations || locations->isEmpty()) return false;
    const QVEDiscourseLineLocation& source = *locations->first();

    QVEDiscourseLineLocationRef target;
    bool newSequence = true;
    if (!item) {
        // A gap between triggers goes to the trigger above it.
        if (childIndex < 1 || childIndex > triggers_.size()) return false;
        target = QVEDiscourseLineLocation::make(conversationIndex_, triggers_[childIndex - 1]->documentID(),
                                                topicIndex_, -1, 0);
    } else if (auto trigger = as<QFNElementMetaData>(item)) {
        target = QVEDiscourseLineLocation::make(conversationIndex_, trigger->documentID(), topicIndex_,
                                                std::max(childIndex, -1), 0);
    } else if (auto sequence = as<QFNDiscourseSequence>(item)) {
        const QVEDiscourseLineLocationRef place = locationForItem(sequence);
        if (!place) return false;
        // The sequence's row shows its first line: the first gap below it is after that line.
        target = QVEDiscourseLineLocation::make(place->conversationIndex(), place->triggerID(), place->topicIndex(),
                                                place->sequenceIndex(), childIndex >= 0 ? childIndex + 1 : -1);
        newSequence = false;
    } else {
        return false;
    }
    QPointer<QVEDiscourseGridTopicView> self(this);
    if (QVEDiscourseGridTopicViewItemDelegate* d = delegate()) d->moveLineFromLocation(source, *target, newSequence);
    if (self) self->reloadData();
    return true;
}

void QVEDiscourseGridTopicView::draggingSessionEnded(Qt::DropAction operation) {
    if (operation != Qt::IgnoreAction) reloadData();
}
