/*
 * Tracks one preload through a weak reference to a set of placeholders that the caller owns. begin
 * stores the completion and creates the set, addPlaceholder fills it, and settle empties it one by
 * one. commit and settle both report whether the preload may finish now; the caller then takes the
 * result with finish. cancel drops the state without calling the completion.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/orderedset.h>
#include <player/page/QFNPreloadHandshake.h>

namespace {

// The placeholders of one preload; unloading it unloads each of them.
class PreloadPlaceholders : public foundation::Object {
public:
    foundation::ObjectSet members;
    void unload() override {
        // Copied and cleared first, so a member whose unload reaches this set again finds it empty
        // and the loop stays valid.
        const foundation::ObjectSet current = members;
        members.clear();
        for (const foundation::ObjectRef& member : current)
            if (member) member->unload();
    }
};

std::shared_ptr<PreloadPlaceholders> placeholdersOf(const std::weak_ptr<foundation::Object>& set) {
    // The static cast holds because begin is the only place that stores a set here.
    return std::static_pointer_cast<PreloadPlaceholders>(set.lock());
}

} // namespace

foundation::ObjectRef QFNPreloadHandshake::begin(Completion completion) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    cancel();
    if (!completion) return nullptr;
    canComplete_ = false;
    success_ = true;
    completion_ = std::move(completion);
    auto placeholders = std::make_shared<PreloadPlaceholders>();
    // Only a weak reference is kept: if the caller drops the returned set, addPlaceholder gives
    // null and pendingCount is 0.
    placeholders_ = placeholders;
    return placeholders;
}

void QFNPreloadHandshake::adopt(Completion completion) {
    completion_ = std::move(completion);
    canComplete_ = true;
}

foundation::ObjectRef QFNPreloadHandshake::addPlaceholder() {
    auto placeholders = placeholdersOf(placeholders_);
    if (!placeholders) return nullptr;
    auto placeholder = std::make_shared<foundation::Object>();
    placeholders->members.append(placeholder);
    return placeholder;
}

bool QFNPreloadHandshake::isPending(const foundation::ObjectRef& placeholder) const {
    auto placeholders = placeholdersOf(placeholders_);
    return placeholders && placeholder && placeholders->members.contains(placeholder);
}

qsizetype QFNPreloadHandshake::pendingCount() const {
    auto placeholders = placeholdersOf(placeholders_);
    return placeholders ? placeholders->members.size() : 0;
}

bool QFNPreloadHandshake::commit() {
    canComplete_ = true;
    return completion_ && pendingCount() == 0;
}

bool QFNPreloadHandshake::settle(const foundation::ObjectRef& placeholder, bool success) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    if (!success) success_ = false;
    if (placeholder) {
        placeholder->unload();
        if (auto placeholders = placeholdersOf(placeholders_)) placeholders->members.remove(placeholder);
    }
    return readyToFinish();
}

QFNPreloadHandshake::Finished QFNPreloadHandshake::finish() {
    Finished finished{std::move(completion_), success_, placeholders_.lock()};
    // A moved-from std::function has an unspecified value, and isRunning reads this one, so it is
    // emptied explicitly.
    completion_ = nullptr;
    canComplete_ = false;
    // A completion that begins the next preload sets its own outcome.
    success_ = false;
    placeholders_.reset();
    return finished;
}

foundation::ObjectRef QFNPreloadHandshake::cancel() {
    foundation::ObjectRef placeholders = placeholders_.lock();
    placeholders_.reset();
    completion_ = nullptr;
    canComplete_ = false;
    success_ = false;
    return placeholders;
}
