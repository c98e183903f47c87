#pragma once

// An observer that can take a different value for each selected item: a control whose
// edit depends on every item's own values (removing a parallax depth shifts each
// layer's own deeper depths) reports through it instead of one value for all.

#include <editor/hub/QVEEditorChildView.h>

#include <QList>
#include <QString>
#include <QVariant>

struct QVEItemEdit {
    foundation::ObjectRef item;
    QString key;
    QVariant value;
};

class QVEItemwiseControlObserver {
public:
    virtual ~QVEItemwiseControlObserver() = default;
    // The items the edits may name: the current selection, in order.
    virtual QVEItemList editedItems() const = 0;
    // Applies the edits in order, then shows the items' new values.
    virtual void updatedItems(const QList<QVEItemEdit>& edits) = 0;
};
