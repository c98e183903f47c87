#pragma once

// The notification centre: named broadcasts with a sender and a user-info map,
// delivered synchronously on the posting thread to every matching observer.

#include <platform/foundation/object.h>

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <type_traits>

namespace foundation {

// A sender, observed object or observer owner, compared by identity. Pointers to
// polymorphic types are taken at their most-derived address, so `this` inside a
// subclass and a base-class pointer to the same object name the same thing.
class NotificationObject {
public:
    NotificationObject() = default;
    NotificationObject(std::nullptr_t) {}
    template <class T> NotificationObject(T* p) { assign(p); }
    template <class T> NotificationObject(const std::shared_ptr<T>& p) { assign(p.get()); }

    bool isNull() const { return identity_ == nullptr; }
    const void* identity() const { return identity_; }
    // The sender as a foundation object (null when it is not one).
    Object* object() const { return object_; }
    template <class T> T* as() const { return dynamic_cast<T*>(object_); }

    bool operator==(const NotificationObject& o) const { return identity_ == o.identity_; }

private:
    template <class T> void assign(T* p) {
        if (!p) return;
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_polymorphic_v<U>)
            identity_ = dynamic_cast<const void*>(p);
        else
            identity_ = static_cast<const void*>(p);
        if constexpr (std::is_base_of_v<Object, U>) object_ = const_cast<U*>(p);
    }
    const void* identity_ = nullptr;
    Object* object_ = nullptr;
};

struct Notification {
    QString name;
    NotificationObject object;
    QVariantMap userInfo;
};

using ObserverToken = quint64;
using NotificationHandler = std::function<void(const Notification&)>;
class NotificationCenter;

// One observation that ends with its handle: held by the observer, it goes when the
// observer goes, so no destructor has to remember it. Moves, never copies.
class [[nodiscard]] ObserverHandle {
public:
    ObserverHandle() = default;
    ObserverHandle(NotificationCenter& center, ObserverToken token) : center_(&center), token_(token) {}
    ~ObserverHandle() { reset(); }
    ObserverHandle(ObserverHandle&& other) noexcept;
    ObserverHandle& operator=(ObserverHandle&& other) noexcept;
    ObserverHandle(const ObserverHandle&) = delete;
    ObserverHandle& operator=(const ObserverHandle&) = delete;

    // Ends the observation now.
    void reset();
    explicit operator bool() const { return token_ != 0; }

private:
    NotificationCenter* center_ = nullptr;
    ObserverToken token_ = 0;
};

class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Observes `name` (empty: every name) posted by `object` (null: any sender).
    // `owner` groups observations for removeObserversOf. Returns a token (never 0).
    ObserverToken addObserver(const QString& name, NotificationObject object, NotificationHandler handler,
                              NotificationObject owner = {});
    // As addObserver, ended by the handle: what an object that observes for its whole life holds.
    ObserverHandle observe(const QString& name, NotificationObject object, NotificationHandler handler);
    // Ends one observation; an observer removed during a delivery gets no further calls.
    void removeObserver(ObserverToken token);
    // Ends every observation of the owner; with a name and/or object, only those that match.
    void removeObserversOf(NotificationObject owner, const QString& name = QString(), NotificationObject object = {});

    // Calls every matching observer, in the order they were added, before returning.
    // Observers added during the delivery see only later posts.
    void post(const QString& name, NotificationObject object = {}, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

    int observerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Posted when the system asks the application to give memory back.
inline const QString ApplicationDidReceiveMemoryWarningNotification =
    QStringLiteral("ApplicationDidReceiveMemoryWarningNotification");

} // namespace foundation
