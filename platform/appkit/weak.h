#pragma once

// A non-owning reference that reads as none once its object is gone: a QObject is
// watched with QPointer, an object held by shared_ptr through a weak_ptr. Delegates
// and targets of the kit are held this way, and so are the models a widget shows: the
// widget is owned by its QObject parent, a model (foundation::Object) by shared_ptrs
// and never by a widget. Main thread only.

#include <QObject>
#include <QPointer>

#include <concepts>
#include <memory>

namespace appkit {

template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    // A QObject (or a class that is also one) is watched; anything else must outlive
    // the reference or be given by shared_ptr.
    Weak(T* object) : raw_(object) {
        if constexpr (std::is_polymorphic_v<T>) guard_ = dynamic_cast<QObject*>(object);
        watched_ = !guard_.isNull();
    }
    template <class U>
    requires std::convertible_to<U*, T*> Weak(const std::shared_ptr<U>& object)
        : shared_(std::shared_ptr<T>(object)), isShared_(object != nullptr) {}

    T* get() const {
        if (isShared_) return shared_.lock().get();
        if (watched_ && guard_.isNull()) return nullptr;
        return raw_;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* raw_ = nullptr;
    QPointer<QObject> guard_;
    bool watched_ = false;
    std::weak_ptr<T> shared_;
    bool isShared_ = false;
};

} // namespace appkit
