#pragma once

// Target and action: a control sends its action to its target, which it does not own.
// Once the target is gone, sending does nothing.

#include <QObject>
#include <QPointer>

#include <concepts>
#include <functional>
#include <memory>

namespace appkit {

class TargetAction {
public:
    template <class T>
    requires std::derived_from<T, QObject>
    void set(T* target, void (T::*action)(QObject* sender)) {
        QPointer<T> weak(target);
        alive_ = [weak] { return !weak.isNull(); };
        send_ = [weak, action](QObject* sender) {
            if (weak) (weak.data()->*action)(sender);
        };
        target_ = [weak]() -> const void* { return weak.data(); };
    }
    template <class T> void set(const std::shared_ptr<T>& target, void (T::*action)(QObject* sender)) {
        std::weak_ptr<T> weak(target);
        alive_ = [weak] { return !weak.expired(); };
        send_ = [weak, action](QObject* sender) {
            if (auto t = weak.lock()) (t.get()->*action)(sender);
        };
        target_ = [weak]() -> const void* { return weak.lock().get(); };
    }
    void clear() { *this = TargetAction(); }

    bool hasTarget() const { return alive_ && alive_(); }
    // The target, as an address to compare; none once it is gone.
    const void* target() const { return target_ ? target_() : nullptr; }
    // Sends the action; false when there is no target (any more).
    bool send(QObject* sender) const {
        if (!hasTarget()) return false;
        send_(sender);
        return true;
    }

private:
    std::function<bool()> alive_;
    std::function<void(QObject*)> send_;
    std::function<const void*()> target_;
};

} // namespace appkit
