#pragma once

// Shared by the property-list and keyed-archive code: owning libplist handles and a
// parse that refuses input libplist would choke on.

#include <platform/foundation/error.h>
#include <platform/foundation/propertylist.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace foundation::detail {

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

Error makeError(int code, const QString& message);

// Parses XML bytes with libplist (binary ones are read in place by BinaryPlist),
// refusing nesting deeper than libplist's recursion survives. Null with *error set
// on failure.
PlistPtr parse(const char* data, qint64 size, Error* error);

// Dates are stored as seconds since 2001-01-01 00:00:00 UTC.
QDateTime dateFromReferenceSeconds(double seconds);
double referenceSecondsFromDate(const QDateTime& date);

// Calls f(item) for each array item in order until it returns false. Walks the
// sibling links: arrays that libplist's parsers build have no index, so
// plist_array_get_item would walk from the start on every call.
template <class F> bool forEachItem(plist_t array, F&& f) {
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    bool completed = true;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, it, &item);
        if (!item) break;
        if (!f(item)) {
            completed = false;
            break;
        }
    }
    free(it);
    return completed;
}

// Calls f(key, value) for each dictionary entry in order until it returns false.
template <class F> bool forEachEntry(plist_t dict, F&& f) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    bool completed = true;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        if (!value) {
            free(key);
            break;
        }
        const QString k = QString::fromUtf8(key);
        free(key);
        if (!f(k, value)) {
            completed = false;
            break;
        }
    }
    free(it);
    return completed;
}

// Strings, numbers, booleans and data; invalid for any other node.
QVariant scalarValue(plist_t node);
// A UID node, or the XML spelling {"CF$UID": n}.
bool uidValue(plist_t node, quint64* uid);

// Reads a binary property list in place: each object is decoded (and checked) only
// when it is asked for, nothing is copied or built. Indices and nodes stay valid as
// long as the bytes do.
class BinaryPlist {
public:
    enum class Type : uchar { Invalid, Null, Bool, Int, Real, Date, Data, Ascii, Utf16, Uid, Array, Set, Dict };
    struct Node {
        Type type = Type::Invalid;
        const uchar* at = nullptr; // the payload, after marker and count
        quint64 count = 0;         // characters, bytes, items or entries
        int size = 0;              // width of numbers and UIDs; the value of booleans
        bool isValid() const { return type != Type::Invalid; }
        bool isContainer() const { return type == Type::Array || type == Type::Set || type == Type::Dict; }
    };

    // Checks header, trailer and offset table; a null string when they are sound.
    QString open(const uchar* data, quint64 size);
    quint64 objectCount() const { return count_; }
    quint64 topIndex() const { return top_; }
    // Bytes per object reference.
    int refSize() const { return refSize_; }
    // Invalid for an index past the table or a damaged object.
    Node object(quint64 index) const;
    // The i-th reference of a container (dictionaries: keys, then values); it may be
    // past the table, which object() then reports.
    [[gnu::always_inline]] quint64 ref(const Node& container, quint64 i) const {
        const uchar* p = container.at + i * quint64(refSize_);
        switch (refSize_) { // most archives: one or two bytes
        case 1:
            return p[0];
        case 2:
            return quint64(p[0]) << 8 | p[1];
        default: {
            quint64 v = 0;
            for (int b = 0; b < refSize_; ++b) v = (v << 8) | p[b];
            return v;
        }
        }
    }
    // The value under an ASCII/UTF-8 key, or an invalid node.
    Node find(const Node& dict, const QByteArray& key) const;
    bool isString(const Node& n) const { return n.type == Type::Ascii || n.type == Type::Utf16; }
    // The bytes a string or data holds; 0 for other kinds.
    static quint64 payload(const Node& n) {
        return n.type == Type::Utf16 ? n.count * 2 : n.type == Type::Ascii || n.type == Type::Data ? n.count : 0;
    }
    bool equals(const Node& string, const QByteArray& utf8) const;

    QString string(const Node& n) const;
    // Integers as qint64 (quint64 when a 16-byte one is past the signed range).
    QVariant integer(const Node& n) const;
    double real(const Node& n) const;
    // Booleans, integers and reals as a double.
    bool number(const Node& n, double* value) const;
    quint64 uid(const Node& n) const;
    QByteArray data(const Node& n) const;
    // Strings, numbers, booleans and data; invalid for other kinds.
    QVariant scalar(const Node& n) const;

private:
    bool length(quint64* at, uchar marker, quint64* len) const;

    const uchar* d_ = nullptr;
    quint64 n_ = 0;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    quint64 top_ = 0;
    quint64 tableAt_ = 0;
};

// Writes binary property lists directly, without building libplist's node tree (which
// costs more than the writing itself): objects are added children first and referred
// to by index; strings, numbers and UIDs are stored once however often they are used.
class PlistBuilder {
public:
    using Ref = quint32;
    using Entry = std::pair<Ref, Ref>; // key, value

    Ref string(const QString& s);
    Ref integer(qint64 v);
    Ref unsignedInteger(quint64 v);
    Ref real(double v);
    // A 4-byte real, as the platform stores single-precision numbers.
    Ref real32(float v);
    Ref boolean(bool v);
    Ref date(double referenceSeconds);
    Ref data(const char* bytes, qsizetype size);
    Ref uid(quint64 v);
    Ref array(const Ref* items, size_t count);
    Ref array(const std::vector<Ref>& items) { return array(items.data(), items.size()); }
    // Keys must be strings.
    Ref dict(const Entry* entries, size_t count);
    Ref dict(const std::vector<Entry>& entries) { return dict(entries.data(), entries.size()); }

    QByteArray binary(Ref top) const;
    // The same tree as libplist nodes (for XML); null with *error when a value has no
    // form there.
    PlistPtr tree(Ref top, Error* error) const;

private:
    enum class Kind : uchar { Scalar, Array, Dict };
    struct Object {
        Kind kind;
        quint32 start; // in blob_ (scalars) or refs_ (containers)
        quint32 count; // bytes (scalars), items (arrays) or entries (dicts)
    };
    Ref scalar(const QByteArray& encoded);
    Ref scalarFromBlob(qsizetype start);
    Ref fixedWidth(uchar marker, quint64 bits, int bytes);
    PlistPtr node(Ref ref, int depth, Error* error) const;

    std::vector<Object> objects_;
    QByteArray blob_;
    std::vector<Ref> refs_;
    QHash<QString, Ref> strings_;
    QHash<qint64, Ref> integers_;
    QHash<quint64, Ref> reals_;
    QHash<quint64, Ref> uids_;
    Ref bools_[2] = {~Ref(0), ~Ref(0)};
};

// A libplist tree (from XML) in the builder; XML's {"CF$UID": n} becomes a UID.
// False (with *error) when it nests too deeply or holds a key with no string form.
bool addTree(PlistBuilder& builder, plist_t node, int depth, PlistBuilder::Ref* out, Error* error);

// The built tree from top as a binary or XML property list; empty with *error on failure.
QByteArray encodeBuilt(const PlistBuilder& builder, PlistBuilder::Ref top, PropertyList::Format format, Error* error);

} // namespace foundation::detail
