/*
 * Compares decoded graphs value by value and supplies two archivable object classes to build such
 * graphs from. sameGraph and sameLists call each other to walk down lists, maps and sets, and pass
 * boxed objects to isEqual. TestDummy::isEqual goes back into sameGraph, so one comparison can
 * cross many objects. No record of visited objects is kept, so the compared values must not lead
 * back to themselves.
 */
#pragma once

// Classes and helpers shared by the archiver suite and the program that writes the
// samples for the independent reader.

#include <platform/foundation/archiver.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <memory>

// Strict equality of decoded graphs: same types all the way down, objects by isEqual.
inline bool sameGraph(const QVariant& a, const QVariant& b);

inline bool sameLists(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameGraph(a[i], b[i])) return false;
    return true;
}

inline bool sameGraph(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    // QVariant's own == converts between number types, so an int 1 would equal a double 1.0; this
    // check keeps them apart.
    if (a.metaType() != b.metaType()) return false;
    const int id = a.metaType().id();
    if (id == QMetaType::QVariantList) return sameLists(a.toList(), b.toList());
    if (id == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // QVariantMap is sorted by key, so once the keys agree the two value lists line up by
        // position.
        return x.keys() == y.keys() && sameLists(x.values(), y.values());
    }
    if (a.metaType() == QMetaType::fromType<foundation::VariantSet>()) {
        const foundation::VariantSet x = a.value<foundation::VariantSet>(), y = b.value<foundation::VariantSet>();
        if (x.ordered != y.ordered || x.members.size() != y.members.size()) return false;
        if (x.ordered) return sameLists(x.members, y.members);
        // Members have no order, so each one in x looks for an equal one anywhere in y. Looking in
        // one direction relies on the equal sizes checked above and on members being distinct.
        for (const QVariant& m : x.members)
            if (std::none_of(y.members.begin(), y.members.end(), [&](const QVariant& n) { return sameGraph(m, n); }))
                return false;
        return true;
    }
    if (a.metaType() == QMetaType::fromType<foundation::ObjectSet>())
        return sameLists(a.value<foundation::ObjectSet>().toVariantList(),
                         b.value<foundation::ObjectSet>().toVariantList());
    if (foundation::isBoxedObject(a)) {
        const foundation::ObjectRef x = foundation::unboxObject(a), y = foundation::unboxObject(b);
        // Two null references are equal and a null never equals an object; isEqual is reached with
        // both sides set.
        return (!x && !y) || (x && y && x->isEqual(y.get()));
    }
    return a == b;
}

// Archives every key it knows as an object, so reference archives of any shape read into it.
class TestDummy : public foundation::Object {
    Q_OBJECT
public:
    QVariantMap values;

    // A value stored under a key outside this list is encoded but not read back.
    static QStringList knownKeys() {
        return {"foo",  "typeBool",       "typeInt",     "typeFloat",  "typeString",
                "data", "arrayOfStrings", "arrayOfInts", "dictionary", "set",
                "url",  "regex",          "value",       "other",      "$weird"};
    }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        for (auto it = values.begin(); it != values.end(); ++it) coder.encodeObject(it.value(), it.key());
    }
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override {
        // Absent keys are skipped rather than stored as invalid values, which would change the key
        // list that sameGraph compares.
        for (const QString& key : knownKeys())
            if (coder.containsValueForKey(key)) values.insert(key, coder.decodeObjectForKey(key));
        return true;
    }
    bool isEqual(const Object* other) const override {
        // The cast gives null for a null or foreign object, and the metaObject check also turns
        // away subclasses.
        auto o = dynamic_cast<const TestDummy*>(other);
        return o && o->metaObject() == metaObject() && sameGraph(values, o->values);
    }
};

// A tree node whose parent link is weak, as object graphs with back links are.
class TreeNode : public foundation::Object {
    Q_OBJECT
public:
    QString name;
    QVariantList children;
    // A shared pointer here would form an ownership cycle with the children list.
    std::weak_ptr<Object> parent;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        coder.encodeObject(name, "name");
        coder.encodeObject(children, "children");
        // For a root, or once the parent is gone, lock() gives an empty pointer.
        coder.encodeObject(parent.lock(), "parent");
    }
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override {
        name = coder.decodeStringForKey("name");
        children = coder.decodeArrayForKey("children");
        // Storing the result weakly does not keep the parent alive, so something else must own it.
        parent = coder.decodeObjectOfClass<TreeNode>("parent");
        return true;
    }
    bool acceptsAncestorReference(const foundation::Object&) const override { return true; }
};
