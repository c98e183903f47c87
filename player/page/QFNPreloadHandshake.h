#pragma once

// The preload handshake of a page: a load hands out a placeholder for every piece
// of work it starts, commits once everything has been started, and the preload
// finishes when it is committed and every placeholder has settled. One preload
// runs at a time; beginning another forgets the running one. It holds the state
// only: the page runs the completion and its hooks around it. Main thread only.

#include <platform/foundation/object.h>

#include <functional>

class QFNPreloadHandshake {
public:
    using Completion = std::function<void(bool success)>;

    // Starts a preload; returns the set of its placeholders (an object whose unload
    // unloads each of them), which the caller owns. Null, and nothing runs, for no completion.
    foundation::ObjectRef begin(Completion completion);
    // Takes the completion of a preload that needs no work: it finishes with what
    // the last one left as its outcome.
    void adopt(Completion completion);
    bool isRunning() const { return bool(completion_); }

    // A new placeholder for a piece of the work, or null when no preload runs.
    foundation::ObjectRef addPlaceholder();
    bool isPending(const foundation::ObjectRef& placeholder) const;
    qsizetype pendingCount() const;

    // Everything the load will start has been started. True when it may finish now.
    bool commit();
    // A piece of the work ended (the placeholder is unloaded). True when it may finish now.
    bool settle(const foundation::ObjectRef& placeholder, bool success);
    // The preload fails, whatever else settles.
    void fail() { success_ = false; }

    struct Finished {
        Completion completion; // null when no preload ran
        bool success = false;
        foundation::ObjectRef placeholders;
    };
    // Ends the running preload and hands over what the caller finishes it with.
    Finished finish();
    // Forgets the running preload; returns its placeholders for the caller to unload.
    foundation::ObjectRef cancel();

private:
    bool readyToFinish() const { return canComplete_ && completion_ && pendingCount() == 0; }

    Completion completion_;
    bool canComplete_ = false;
    bool success_ = false;
    std::weak_ptr<foundation::Object> placeholders_;
};
