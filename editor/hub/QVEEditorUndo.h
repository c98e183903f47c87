#pragma once

// Helpers of the editor's structural edits: a step that undoes and redoes, and a model
// put back where it stood.

#include <platform/foundation/undomanager.h>
#include <library/model/QFNModel.h>
#include <library/desktop/QFNModelEditing.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace detail {

// The undo of one step, whose running registers the redo, whose running registers the undo again.
inline void registerReversible(const std::shared_ptr<foundation::UndoManager>& undo, const void* target,
                               std::function<void()> back, std::function<void()> forth) {
    if (!undo) return;
    std::weak_ptr<foundation::UndoManager> weak(undo);
    undo->registerUndo(target, [weak, target, back, forth] {
        back();
        registerReversible(weak.lock(), target, forth, back);
    });
}

// Puts a model at a place as it stood before: the index counts without the model.
inline void putBack(const QFNModelRef& model, const QFNModelRef& parent, qsizetype index) {
    if (!model || !parent) return;
    if (model->parentModel() == parent) QFNModelEditing::removeModel(parent, model);
    const qsizetype count = parent->submodels().size();
    QFNModelEditing::insertModel(parent, model, std::clamp<qsizetype>(index, 0, count));
}

} // namespace detail
