#pragma once

// An ordered set of references: members keep insertion order and each object is
// a member at most once, compared by identity (the pointer), never by value.
//
//     foundation::OrderedSet<std::shared_ptr<Shape>> children;
//     children.append(a);            // true
//     children.append(a);            // false, already a member
//     children.insert(0, b);         // b, a
//
// ObjectSet (= OrderedSet<ObjectRef>) is the boxed form in QVariant; a typed set
// converts to it implicitly, so a Q_PROPERTY of type foundation::ObjectSet can be
// read through a getter that returns a typed set.

#include <platform/foundation/object.h>

#include <QList>
#include <QVariantList>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace foundation {

template <class T> class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> members) {
        for (const T& m : members) append(m);
    }
    template <class It> OrderedSet(It first, It last) {
        for (; first != last; ++first) append(*first);
    }

    // A typed set converts to a set of a base reference type (e.g. to ObjectSet).
    template <class U, class = std::enable_if_t<std::is_convertible_v<T, U> && !std::is_same_v<T, U>>>
    operator OrderedSet<U>() const {
        return OrderedSet<U>(members_.begin(), members_.end());
    }

    qsizetype size() const { return qsizetype(members_.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return members_.empty(); }
    const T& at(qsizetype i) const { return members_.at(size_t(i)); }
    const T& operator[](qsizetype i) const { return at(i); }
    // The first and last members; a null reference when the set is empty.
    const T& first() const { return members_.empty() ? none() : members_.front(); }
    const T& last() const { return members_.empty() ? none() : members_.back(); }
    const_iterator begin() const { return members_.begin(); }
    const_iterator end() const { return members_.end(); }
    const std::vector<T>& members() const { return members_; }
    // Room for n members without growing.
    void reserve(qsizetype n) { members_.reserve(size_t(std::max<qsizetype>(n, 0))); }

    bool contains(const T& m) const {
        const void* k = key(m);
        if (members_.size() <= kLinear)
            return std::any_of(members_.begin(), members_.end(), [k](const T& x) { return key(x) == k; });
        return keys_.count(k) != 0;
    }
    // Index of the member, or -1.
    qsizetype indexOf(const T& m) const {
        const void* k = key(m);
        if (members_.size() > kLinear && !keys_.count(k)) return -1;
        for (size_t i = 0; i < members_.size(); ++i)
            if (key(members_[i]) == k) return qsizetype(i);
        return -1;
    }

    // Adds at the end; false (and no change) when already a member.
    bool append(const T& m) { return insert(size(), m); }
    // Inserts before index (clamped to 0..size); false when already a member.
    bool insert(qsizetype index, const T& m) {
        if (members_.size() > kLinear) {
            if (!keys_.insert(key(m)).second) return false;
        } else {
            if (contains(m)) return false;
            if (members_.size() == kLinear) { // past the linear size the hash holds every member
                keys_.clear();
                for (const T& x : members_) keys_.insert(key(x));
                keys_.insert(key(m));
            }
        }
        index = std::clamp<qsizetype>(index, 0, size());
        members_.insert(members_.begin() + index, m);
        return true;
    }
    // The member itself, for adding and using in one step.
    const T& addAndReturnObject(const T& m) {
        append(m);
        return m;
    }
    bool remove(const T& m) {
        const qsizetype i = indexOf(m);
        if (i < 0) return false;
        removeAt(i);
        return true;
    }
    void removeAt(qsizetype i) {
        if (i < 0 || i >= size()) return;
        if (members_.size() > kLinear) keys_.erase(key(members_[size_t(i)]));
        members_.erase(members_.begin() + i);
    }
    void clear() {
        members_.clear();
        keys_.clear();
    }

    // Same members in the same order.
    bool operator==(const OrderedSet& o) const { return members_ == o.members_; }

    QList<T> toList() const { return QList<T>(members_.begin(), members_.end()); }
    QVariantList toVariantList() const {
        QVariantList out;
        out.reserve(size());
        for (const T& m : members_) out.append(QVariant::fromValue(ObjectRef(m)));
        return out;
    }

private:
    // Most sets are small: up to this size members are found by a scan, which allocates
    // nothing; keys_ is filled (and kept up to date) only while the set is larger.
    static constexpr size_t kLinear = 16;

    static const T& none() {
        static const T empty{};
        return empty;
    }
    static const void* key(const T& m) { return static_cast<const void*>(std::to_address(m)); }

    std::vector<T> members_;
    std::unordered_set<const void*> keys_;
};

using ObjectSet = OrderedSet<ObjectRef>;

// The object members of a list (other values are skipped), as a set.
ObjectSet objectSetFromVariantList(const QVariantList& list);

// A typed view of a boxed set: the members of class T, in order.
template <class T> OrderedSet<std::shared_ptr<T>> typedSet(const ObjectSet& set) {
    OrderedSet<std::shared_ptr<T>> out;
    out.reserve(set.size());
    for (const ObjectRef& m : set)
        if (auto t = std::dynamic_pointer_cast<T>(m)) out.append(t);
    return out;
}

} // namespace foundation

Q_DECLARE_METATYPE(foundation::ObjectSet)
