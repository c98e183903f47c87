#include <platform/foundation/propertyundo.h>

namespace foundation {

namespace {

// The last coalescing change: another change of the same key counts as the same step
// while nothing else reached either stack.
struct LastChange {
    const UndoManager* undo = nullptr;
    std::weak_ptr<Object> target;
    QString key;
    int undoCount = -1;
    int redoCount = -1;
    bool groupOpen = false; // the step's group was still open: it reaches the stack when it closes
};

LastChange& lastChange() {
    static LastChange last;
    return last;
}

bool continuesLastChange(const UndoManager& undo, const ObjectRef& target, const QString& key) {
    const LastChange& last = lastChange();
    if (last.undo != &undo || last.target.lock() != target || last.key != key) return false;
    if (undo.isUndoing() || undo.isRedoing() || last.redoCount != undo.redoCount()) return false;
    const int closed = last.groupOpen && undo.groupingLevel() == 0 ? 1 : 0;
    return undo.undoCount() == last.undoCount + closed;
}

} // namespace

void PropertyUndo::registerChange(UndoManager& undo, const ObjectRef& target, const QString& key,
                                  const QVariant& oldValue, Apply apply, bool coalesce) {
    if (!target) return;
    if (coalesce && continuesLastChange(undo, target, key)) return;
    if (!apply) {
        UndoManager* manager = &undo;
        apply = [manager, target, key](const QVariant& value) { setValue(*manager, target, key, value); };
    }
    undo.registerUndo(target.get(), [apply = std::move(apply), oldValue] { apply(oldValue); });
    if (coalesce)
        lastChange() = {&undo, target, key, undo.undoCount(), undo.redoCount(), undo.groupingLevel() > 0};
    else if (lastChange().undo)
        lastChange() = {};
}

void PropertyUndo::setValue(UndoManager& undo, const ObjectRef& target, const QString& key, const QVariant& value,
                            bool coalesce) {
    if (!target) return;
    registerChange(undo, target, key, target->valueForKey(key), {}, coalesce);
    target->setValueForKey(value, key);
}

} // namespace foundation
