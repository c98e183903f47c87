#pragma once

// What every part of the inspector answers that follows the selection beyond its bound
// values (visibility, indicators, enabled states).

#include <editor/hub/QVEEditorChildView.h>

class QVESelectionDependent {
public:
    virtual ~QVESelectionDependent() = default;
    virtual void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) = 0;
    virtual void focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) = 0;
};
