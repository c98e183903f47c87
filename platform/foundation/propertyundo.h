#pragma once

// The one way a property edit becomes undoable: the old value of a target's key is
// registered with the undo manager, and undoing applies it again (which registers the
// redo in turn). A caller with refreshes of its own passes them as `apply`; without,
// the value is written by key. With coalescing, repeated changes of one target's key
// (a slider being dragged) stay one step: a change right after a change of the same
// key registers nothing, so undo goes back to the value before the first. Main thread.

#include <platform/foundation/object.h>
#include <platform/foundation/undomanager.h>

#include <QString>
#include <QVariant>

#include <functional>

namespace foundation {

class PropertyUndo {
public:
    using Apply = std::function<void(const QVariant& value)>;

    // Registers the step that gives `key` of `target` its old value back.
    static void registerChange(UndoManager& undo, const ObjectRef& target, const QString& key, const QVariant& oldValue,
                               Apply apply = {}, bool coalesce = false);
    // The whole edit: reads the old value, registers it, writes the new one.
    static void setValue(UndoManager& undo, const ObjectRef& target, const QString& key, const QVariant& value,
                         bool coalesce = false);
};

} // namespace foundation
