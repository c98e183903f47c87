/*
 * A request either finds its tag present and gains access on a later main queue turn, or registers
 * with the store as a running install that lasts until the test finishes it or the request is
 * cancelled. Requests own the store while the store keeps only weak references to them, so neither
 * keeps the other alive in a cycle.
 */
#include <platform/foundation/mainqueue.h>

#include <tests/support/scriptedtagstore.h>

namespace testsupport {

using namespace foundation;

class ScriptedTagRequest : public TagRequest, public std::enable_shared_from_this<ScriptedTagRequest> {
public:
    ScriptedTagRequest(std::shared_ptr<ScriptedTagStore> store, const QString& tag)
        : TagRequest(tag, store), store_(std::move(store)) {}

    // Presence is looked up when the turn runs, so a setPresent made after this call still counts.
    // If the request is released first, the completion is not called.
    void conditionallyBeginAccessing(std::function<void(bool)> completion) override {
        std::weak_ptr<ScriptedTagRequest> weak = shared_from_this();
        dispatchAsyncMain([weak, completion = std::move(completion)] {
            auto self = weak.lock();
            if (!self) return;
            const bool available = self->store_->isPresent(self->tag());
            if (available) self->holdAccess();
            if (completion) completion(available);
        });
    }

    void beginAccessing(std::function<void(const Error&)> completion) override {
        if (store_->isPresent(tag())) {
            std::weak_ptr<ScriptedTagRequest> weak = shared_from_this();
            dispatchAsyncMain([weak, completion] {
                if (auto self = weak.lock()) self->holdAccess();
                if (completion) completion(Error());
            });
            return;
        }
        // A stored completion is what marks the install as running, for both installing() and
        // cancel().
        completion_ = std::move(completion);
        fraction_ = 0;
        store_->installing_.insert(tag(), shared_from_this());
    }

    void cancel() override {
        if (!completion_) return;
        store_->installing_.remove(tag());
        end(Error(TagStoreErrorDomain, Cancelled, QStringLiteral("The install was cancelled.")));
    }

    double fractionCompleted() const override { return fraction_; }

    void progress(double fraction) {
        // Readable at once through fractionCompleted, while the report itself waits for the next
        // turn.
        fraction_ = fraction;
        std::weak_ptr<ScriptedTagRequest> weak = shared_from_this();
        dispatchAsyncMain([weak, fraction] {
            if (auto self = weak.lock()) self->reportProgress(fraction);
        });
    }

    void end(const Error& error) {
        // Cleared before anything is dispatched, so the install already counts as ended and a
        // later cancel does nothing.
        auto completion = std::move(completion_);
        completion_ = nullptr;
        if (!error) {
            holdAccess();
            fraction_ = 1.0;
        }
        // Captures the completion but not the request, so the outcome arrives even if the request
        // is released meanwhile.
        dispatchAsyncMain([completion, error] {
            if (completion) completion(error);
        });
    }

    bool installing() const { return bool(completion_); }

private:
    std::shared_ptr<ScriptedTagStore> store_;
    std::function<void(const Error&)> completion_;
    double fraction_ = 0;
};

// shared_from_this needs the store to be owned by a shared_ptr.
TagRequestRef ScriptedTagStore::requestForTag(const QString& tag) {
    return std::make_shared<ScriptedTagRequest>(shared_from_this(), tag);
}

void ScriptedTagStore::setPresent(const QString& tag, bool present) {
    if (present)
        present_.insert(tag);
    else
        present_.remove(tag);
}

void ScriptedTagStore::reportProgress(const QString& tag, double fraction) {
    // A tag with no install, or whose request is gone, yields a null pointer and is ignored.
    if (auto request = installing_.value(tag).lock()) request->progress(fraction);
}

void ScriptedTagStore::finishInstall(const QString& tag, const Error& error) {
    auto request = installing_.take(tag).lock();
    // Success makes the tag present even when no request is waiting; an error leaves presence as
    // it was.
    if (!error) present_.insert(tag);
    if (request) request->end(error);
}

bool ScriptedTagStore::isInstalling(const QString& tag) const {
    auto request = installing_.value(tag).lock();
    return request && request->installing();
}

} // namespace testsupport
