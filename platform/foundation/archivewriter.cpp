// Writing keyed archives: objects numbered as the platform numbers them, value
// classes stored once, in binary or XML form.

#include <platform/foundation/archiver.h>
#include <platform/foundation/archiver_p.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/propertylist_p.h>
#include <platform/foundation/registry.h>
#include <platform/foundation/values.h>

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace foundation {

namespace detail {

// Builds one archive as a flat table: value() turns a QVariant into an entry of objects and
// returns its index, the UID by which other entries refer to it. Objects call back into the owner
// while they are encoded, so their keys reach scopes.back() through set(). finish() then wraps the
// table and the top scope in the root dictionary. UIDs follow the order in which add() and
// reserve() are called, so reordering those calls changes the numbers in the archive.
struct Writer {
    using Ref = detail::PlistBuilder::Ref;
    using Entry = detail::PlistBuilder::Entry;
    // Marks a slot that reserve() has numbered and finishObject() has not filled yet.
    static constexpr Ref Unset = ~Ref(0);

    KeyedArchiver* owner = nullptr;
    detail::PlistBuilder b;
    std::vector<Ref> objects;               // the "$objects" entries, by UID
    std::vector<std::vector<Entry>> scopes; // dictionaries being filled; [0] is "$top"
    std::vector<quint64> collections;       // UIDs of collections being written, innermost last
    QHash<QString, quint64> strings;
    QHash<QPair<int, quint64>, quint64> numbers;
    QHash<const void*, quint64> shared; // objects and shared container data, by address
    std::vector<QVariant> keepAlive;    // holds shared containers so addresses stay unique
    QHash<QString, quint64> classEntries;
    // 0 means not made yet, which no class entry can have as its UID, since 0 is "$null".
    quint64 standardEntries[int(Kind::Count)] = {};
    QHash<const QMetaObject*, QString> classNames;
    bool mutableCollections = true;
    PropertyList::Format format = PropertyList::Format::Binary;
    bool finished = false;
    QByteArray data;
    Error error;
    QHash<QString, quint64> values; // value-class objects, by kind and contents

    // UID 0 has to be "$null": the functions below return 0 for a null value and for one they
    // could not write, and both then read as null.
    Writer() {
        objects.push_back(b.string(QStringLiteral("$null")));
        scopes.emplace_back();
    }

    // Keeps the first error and drops later ones. Encoding goes on after a failure with 0 in place
    // of the value, so it is error() that tells a whole archive from one with gaps.
    void fail(int code, const QString& message) {
        if (!error) error = Error(ArchiveErrorDomain, code, message);
    }

    // Makes a key as it stands, without the extra "$" that set() adds, for the format's own names
    // such as "$class".
    Ref key(const char* k) { return b.string(QString::fromLatin1(k)); }

    // A coder key in the current object; a key written twice keeps the last value.
    void set(const QString& k, Ref value) {
        if (finished) return;
        // A coder key that begins with "$" gets a second one: "$class" is stored as "$$class" and
        // cannot clash with the entry finishObject() adds.
        const Ref keyRef = b.string(k.startsWith(u'$') ? u'$' + k : k);
        std::vector<Entry>& scope = scopes.back();
        // Finds an earlier use of the key by Ref, which depends on the builder giving equal
        // strings the same Ref.
        for (Entry& e : scope)
            if (e.first == keyRef) {
                e.second = value;
                return;
            }
        scope.push_back({keyRef, value});
    }

    quint64 add(Ref node) {
        objects.push_back(node);
        return objects.size() - 1;
    }
    // Takes a number before the contents are known, so that a container is numbered ahead of its
    // members. finishObject() has to fill the slot later under the same UID.
    quint64 reserve() { return add(Unset); }

    Ref chainArray(const QStringList& chain) {
        std::vector<Ref> names;
        names.reserve(size_t(chain.size()));
        for (const QString& c : chain) names.push_back(b.string(c));
        return b.array(names);
    }

    // Entries are found by name alone, so the chain passed with the first use of a name is the one
    // stored for it.
    quint64 classEntry(const QString& name, const QStringList& chain) {
        if (auto it = classEntries.constFind(name); it != classEntries.cend()) return *it;
        const Entry entry[] = {{key("$classname"), b.string(name)}, {key("$classes"), chainArray(chain)}};
        const quint64 uid = add(b.dict(entry, 2));
        classEntries.insert(name, uid);
        return uid;
    }

    quint64 standardEntry(Kind kind) {
        quint64& uid = standardEntries[int(kind)];
        if (!uid) {
            const StandardClass& c = standardClass(kind);
            QStringList chain;
            for (const char* n : c.chain) chain.append(QString::fromLatin1(n));
            uid = classEntry(QString::fromLatin1(c.name), chain);
        }
        return uid;
    }

    // Stores an object dictionary in its reserved slot, its class entry last (as the
    // platform numbers them).
    void finishObject(quint64 uid, std::vector<Entry>& entries, quint64 classUid) {
        // The class UID is an argument, so a class entry made for the first time is numbered after
        // the members: the array ["a"], written first, gives the array 1, the string 2 and the
        // class entry 3.
        entries.push_back({key("$class"), b.uid(classUid)});
        // The slot is reached by index because writing the members may have moved the vector's
        // storage.
        objects[uid] = b.dict(entries);
    }

    // Equal texts share one entry, whether they serve as dictionary keys, as values or as fields
    // of a value object.
    quint64 string(const QString& s) {
        if (auto it = strings.constFind(s); it != strings.cend()) return *it;
        const quint64 uid = add(b.string(s));
        strings.insert(s, uid);
        return uid;
    }

    // Returns the entry of an equal number if there is one, or 0 if no number can be read from v.
    // The first part of the key is a tag for the sort of number: true and signed 1 both have 1 as
    // their second part and would otherwise become one entry.
    quint64 number(const QVariant& v) {
        QPair<int, quint64> k;
        Ref node;
        if (v.metaType().id() == QMetaType::Bool) {
            k = {0, v.toBool() ? 1u : 0u};
            node = b.boolean(v.toBool());
        } else {
            const auto n = numberFromVariant(v);
            if (!n) return 0;
            switch (n->kind) {
            case Number::Kind::Signed:
                // The cast turns -1 into 2^64 - 1, the same bits as the largest unsigned number;
                // the tags 1 and 3 keep the two apart.
                k = {1, quint64(n->i)};
                node = b.integer(n->i);
                break;
            case Number::Kind::Unsigned:
                k = {3, n->u};
                node = b.unsignedInteger(n->u);
                break;
            case Number::Kind::Floating:
            default: {
                quint64 bits;
                // Comparing bits instead of values keeps 0.0 and -0.0 as two entries and lets a
                // NaN match an identical NaN.
                std::memcpy(&bits, &n->d, sizeof bits);
                k = {2, bits};
                node = b.real(n->d);
                break;
            }
            }
        }
        if (auto it = numbers.constFind(k); it != numbers.cend()) return *it;
        const quint64 uid = add(node);
        numbers.insert(k, uid);
        return uid;
    }

    // Relies on each mutable kind standing directly after its immutable one in Kind. The argument
    // must be the immutable kind, or the result is one step too far.
    Kind collectionKind(Kind immutableKind) const {
        return mutableCollections ? Kind(int(immutableKind) + 1) : immutableKind;
    }

    // A container that shares its data with one written before is written once.
    template <class F> quint64 sharedContainer(const QVariant& v, const void* address, F&& write) {
        if (address) {
            if (auto it = shared.constFind(address); it != shared.cend()) return *it;
        }
        // The address is recorded after the contents are written, so it cannot serve a container
        // met again inside itself; CollectionCycle values stand for that case.
        const quint64 uid = write();
        if (address) {
            shared.insert(address, uid);
            // Were a temporary list freed, a later one could get the same address and be taken for
            // it. encodeVector3() makes such temporaries.
            keepAlive.push_back(v);
        }
        return uid;
    }

    // Arrays and sets hold their members under "NS.objects"; ordered sets hold each
    // under its own key, "NS.object.0", "NS.object.1", ...
    template <class List> quint64 list(const List& members, Kind kind) {
        const quint64 uid = reserve();
        // On the stack just while the members are written, so that a CollectionCycle among them
        // can find this UID.
        collections.push_back(uid);
        std::vector<Ref> refs;
        refs.reserve(size_t(members.size()));
        for (const auto& m : members) refs.push_back(b.uid(value(QVariant::fromValue(m))));
        collections.pop_back();
        std::vector<Entry> entries;
        if (kind == Kind::OrderedSet || kind == Kind::MutableOrderedSet) {
            entries.reserve(refs.size() + 1);
            for (size_t i = 0; i < refs.size(); ++i)
                entries.push_back({b.string(QStringLiteral("NS.object.%1").arg(i)), refs[i]});
        } else {
            entries.push_back({key("NS.objects"), b.array(refs)});
        }
        finishObject(uid, entries, standardEntry(kind));
        return uid;
    }

    template <class Map> quint64 dictionary(const Map& map) {
        const quint64 uid = reserve();
        collections.push_back(uid);
        std::vector<Ref> keys, objectRefs;
        keys.reserve(size_t(map.size()));
        objectRefs.reserve(size_t(map.size()));
        // Two passes over the unchanged map number the keys before the values and keep both arrays
        // in the same order. {"a": "x", "b": "y"}, written first, gives the dictionary 1, the keys
        // 2 and 3, the values 4 and 5 and the class entry 6.
        for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(b.uid(string(it.key())));
        for (auto it = map.begin(); it != map.end(); ++it) objectRefs.push_back(b.uid(value(it.value())));
        collections.pop_back();
        std::vector<Entry> entries{{key("NS.keys"), b.array(keys)}, {key("NS.objects"), b.array(objectRefs)}};
        finishObject(uid, entries, standardEntry(collectionKind(Kind::Dictionary)));
        return uid;
    }

    using Fields = std::vector<std::pair<const char*, Ref>>;

    // An object of a value class whose fields() are made after its own number is
    // taken, as the platform numbers them. Such values cannot change, so equal ones
    // (the same contents text) are stored once, as one object used twice is.
    template <class F> quint64 valueObject(Kind kind, const QString& contents, F&& fields) {
        // The kind leads the text so that equal contents under two kinds stay two objects.
        const QString id = QString::number(int(kind)) + u':' + contents;
        if (auto it = values.constFind(id); it != values.cend()) return *it;
        const quint64 uid = reserve();
        values.insert(id, uid);
        std::vector<Entry> entries;
        for (const auto& [k, v] : fields()) entries.push_back({key(k), v});
        finishObject(uid, entries, standardEntry(kind));
        return uid;
    }

    // Points, sizes and rectangles share Kind::Value, so the field name goes into the contents; a
    // point and a size with the same text would otherwise become one object.
    quint64 boxed(int special, const char* k, const QString& text) {
        return valueObject(Kind::Value, QLatin1String(k) + text, [&] {
            return Fields{{"NS.special", b.integer(special)}, {k, b.uid(string(text))}};
        });
    }

    QString archivedName(const QMetaObject* cls) const {
        const QString name = classNames.value(cls);
        return name.isNull() ? nameOfClass(cls) : name;
    }

    // Writes an object once and returns the same UID at each later use. encodeWithCoder() may come
    // back here through the owner for nested objects; each such call fills a scope of its own and
    // removes it again.
    quint64 object(const ObjectRef& obj) {
        if (!obj) return 0;
        if (auto it = shared.constFind(obj.get()); it != shared.cend()) return *it;
        const quint64 uid = reserve();
        // Recorded before encoding, unlike a container's address, so an object that leads back to
        // itself finds this UID instead of recursing without end.
        shared.insert(obj.get(), uid);
        keepAlive.push_back(boxObject(obj));
        scopes.emplace_back();
        obj->encodeWithCoder(*owner);
        std::vector<Entry> entries = std::move(scopes.back());
        scopes.pop_back();
        const QMetaObject* cls = obj->metaObject();
        QStringList chain;
        // Runs from the class up to, but without, Object, whose place "NSObject" takes. For B
        // derived from A, itself derived from Object, the chain is B, A, NSObject.
        for (const QMetaObject* c = cls; c && c != &Object::staticMetaObject; c = c->superClass())
            chain.append(archivedName(c));
        chain.append(QStringLiteral("NSObject"));
        finishObject(uid, entries, classEntry(archivedName(cls), chain));
        return uid;
    }

    // Calls of value() in progress, counted through collections and encoded objects alike. The
    // outermost runs at 0, so 512 levels are written and the next is refused.
    int depth = 0;

    quint64 value(const QVariant& v) {
        // Deeper than any archive reads back; also keeps the recursion bounded.
        if (depth >= 512) {
            fail(KeyedArchiver::UnsupportedValue, QStringLiteral("value is nested too deeply to archive"));
            return 0;
        }
        ++depth;
        const quint64 uid = valueAtDepth(v);
        --depth;
        return uid;
    }

    // Picks the form by type: built-in types in the switch, then numbers, then the library's own
    // types, which are compared as QMetaType because their ids are no constants. A type that
    // matches nothing records an error and becomes null.
    quint64 valueAtDepth(const QVariant& v) {
        const QMetaType type = v.metaType();
        switch (type.id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return 0;
        case QMetaType::QString:
            return string(v.toString());
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // Byte arrays are not looked up, so equal ones are stored as often as they occur.
            return add(b.data(bytes.constData(), bytes.size()));
        }
        case QMetaType::QStringList:
            return list(v.toStringList(), collectionKind(Kind::Array));
        case QMetaType::QVariantList: {
            const QVariantList members = v.toList();
            // An empty list passes null and is not shared, as it has no element whose address
            // could identify it.
            return sharedContainer(v, members.isEmpty() ? nullptr : members.constData(),
                                   [&] { return list(members, collectionKind(Kind::Array)); });
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            // The address of the first value stands for the map's shared data.
            return sharedContainer(v, map.isEmpty() ? nullptr : &*map.cbegin(), [&] { return dictionary(map); });
        }
        case QMetaType::QVariantHash:
            return dictionary(v.toHash());
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            // A date without a time becomes midnight UTC, so the result does not depend on the
            // local time zone.
            const QDateTime date = type.id() == QMetaType::QDate ? v.toDate().startOfDay(Qt::UTC) : v.toDateTime();
            // An invalid date has no seconds to store, so it leaves the switch for the checks
            // below it.
            if (!date.isValid()) break;
            const double seconds = detail::referenceSecondsFromDate(date);
            // 17 significant digits tell any two doubles apart, so dates become one object only if
            // their seconds are equal.
            return valueObject(Kind::Date, QString::number(seconds, 'g', 17), [&] {
                return Fields{{"NS.time", b.real(seconds)}};
            });
        }
        case QMetaType::QUrl: {
            const QString text = v.toUrl().toString(QUrl::FullyEncoded);
            return valueObject(Kind::Url, text, [&] {
                // The base is null because "NS.relative" holds the whole URL text.
                return Fields{{"NS.base", b.uid(0)}, {"NS.relative", b.uid(string(text))}};
            });
        }
        case QMetaType::QUuid: {
            const QByteArray bytes = v.toUuid().toRfc4122();
            return valueObject(Kind::Uuid, QString::fromLatin1(bytes.toHex()), [&] {
                return Fields{{"NS.uuidbytes", b.data(bytes.constData(), bytes.size())}};
            });
        }
        case QMetaType::QPoint:
        case QMetaType::QPointF:
            return boxed(SpecialPoint, "NS.pointval", stringFromPoint(v.toPointF()));
        case QMetaType::QSize:
        case QMetaType::QSizeF:
            return boxed(SpecialSize, "NS.sizeval", stringFromSize(v.toSizeF()));
        case QMetaType::QRect:
        case QMetaType::QRectF:
            return boxed(SpecialRect, "NS.rectval", stringFromRect(v.toRectF()));
        case QMetaType::QRegularExpression: {
            const QRegularExpression re = v.toRegularExpression();
            int options = 0;
            // Pattern options that kRegexOptions does not list are left out of the archive.
            for (const auto& [bit, option] : kRegexOptions)
                if (re.patternOptions() & option) options |= bit;
            return valueObject(Kind::RegularExpression, QString::number(options) + u':' + re.pattern(), [&] {
                return Fields{{"NSOptions", b.integer(options)}, {"NSPattern", b.uid(string(re.pattern()))}};
            });
        }
        default:
            break;
        }
        if (isNumber(v)) return number(v);
        if (type == QMetaType::fromType<Range>()) {
            const Range r = v.value<Range>();
            // The bounds are number objects, the length numbered first, as the platform writes them.
            return valueObject(Kind::Value, QStringLiteral("range %1 %2").arg(r.location).arg(r.length), [&] {
                // For location 3 and length 5 the object takes n, the 5 takes n + 1 and the 3
                // takes n + 2, if neither number was stored before. Both are made ahead of the
                // list below, which names them the other way round.
                const Ref length = b.uid(number(qint64(r.length)));
                const Ref location = b.uid(number(qint64(r.location)));
                return Fields{{"NS.special", b.integer(SpecialRange)},
                              {"NS.rangeval.location", location},
                              {"NS.rangeval.length", length}};
            });
        }
        if (type == QMetaType::fromType<VariantSet>()) {
            const VariantSet set = v.value<VariantSet>();
            return list(set.members, collectionKind(set.ordered ? Kind::OrderedSet : Kind::Set));
        }
        if (type == QMetaType::fromType<ObjectSet>()) {
            const ObjectSet set = v.value<ObjectSet>();
            return list(set.members(), collectionKind(Kind::OrderedSet));
        }
        if (type == QMetaType::fromType<CollectionCycle>()) {
            // The level counts outwards from the innermost collection: with UIDs 4 and 9 on the
            // stack, level 0 gives 9 and level 1 gives 4, while level 2 or a negative level fails.
            const int level = v.value<CollectionCycle>().level;
            if (level >= 0 && size_t(level) < collections.size())
                return collections[collections.size() - 1 - size_t(level)];
            fail(KeyedArchiver::UnsupportedValue, QStringLiteral("a collection cycle points outside its collections"));
            return 0;
        }
        if (isObjectType(type)) return object(v.value<ObjectRef>());
        fail(KeyedArchiver::UnsupportedValue,
             QStringLiteral("a value of type %1 cannot be archived").arg(QString::fromLatin1(type.name())));
        return 0;
    }

    // Does its work once; later calls leave data as it is, and set() ignores keys from then on.
    // Data that stays empty means that writing failed.
    void finish() {
        if (finished) return;
        finished = true;
        for (Ref& o : objects)
            if (o == Unset) o = objects[0]; // only after a failed encode
        const Ref top = b.dict(scopes.front());
        const Entry root[] = {{key("$version"), b.integer(100000)},
                              {key("$archiver"), b.string(QStringLiteral("NSKeyedArchiver"))},
                              {key("$top"), top},
                              {key("$objects"), b.array(objects)}};
        Error writeError;
        data = detail::encodeBuilt(b, b.dict(root, 4), format, &writeError);
        if (data.isEmpty())
            fail(KeyedArchiver::WriteFailed,
                 QStringLiteral("the archive could not be written: %1").arg(writeError.message()));
        keepAlive.clear();
    }
};

} // namespace detail

using namespace detail;

KeyedArchiver::KeyedArchiver() : w_(std::make_unique<Writer>()) { w_->owner = this; }
KeyedArchiver::~KeyedArchiver() = default;

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root, Error* error) {
    KeyedArchiver archiver;
    archiver.encodeRootObject(root);
    // Has to come before error() is read, as finishing can itself fail. One value that cannot be
    // archived is enough for the caller to get no data at all.
    const QByteArray data = archiver.encodedData();
    if (error) *error = archiver.error();
    return archiver.error() ? QByteArray() : data;
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const ObjectRef& root, Error* error) {
    return archivedDataWithRootObject(boxObject(root), error);
}

// QSaveFile replaces the target only on commit(), so a failure before that leaves an existing file
// as it was. The error pointer may be null and is cleared on success.
bool KeyedArchiver::archiveRootObject(const QVariant& root, const QString& path, Error* error) {
    Error e;
    const QByteArray data = archivedDataWithRootObject(root, &e);
    if (!e) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) {
            if (error) *error = {};
            return true;
        }
        e = Error(ArchiveErrorDomain, WriteFailed, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    if (error) *error = e;
    return false;
}

// The format is read in finish(), so a call at any time before that takes effect.
void KeyedArchiver::setOutputFormat(PropertyList::Format format) { w_->format = format; }
void KeyedArchiver::setMutableCollections(bool mutableClasses) { w_->mutableCollections = mutableClasses; }
// Call this before objects of the class are encoded, since those already written keep their class
// entry. The name is also used where the class appears in a subclass's chain.
void KeyedArchiver::setClassName(const QString& name, const QMetaObject* cls) {
    if (cls) w_->classNames.insert(cls, name);
}

// value() ends before set() begins, so the scopes of nested objects are closed again and the key
// goes to the object that asked. The check comes first because value() would otherwise go on
// adding entries.
void KeyedArchiver::encodeObject(const QVariant& value, const QString& key) {
    if (w_->finished) return;
    w_->set(key, w_->b.uid(w_->value(value)));
}
void KeyedArchiver::encodeObject(const ObjectRef& object, const QString& key) { encodeObject(boxObject(object), key); }
// This and the other scalar encoders put the value itself into the object's dictionary, not the
// UID of an entry in objects.
void KeyedArchiver::encodeBool(bool value, const QString& key) { w_->set(key, w_->b.boolean(value)); }
void KeyedArchiver::encodeInt32(qint32 value, const QString& key) { encodeInt64(value, key); }
void KeyedArchiver::encodeInt64(qint64 value, const QString& key) { w_->set(key, w_->b.integer(value)); }
void KeyedArchiver::encodeInteger(qint64 value, const QString& key) { encodeInt64(value, key); }
void KeyedArchiver::encodeFloat(float value, const QString& key) { w_->set(key, w_->b.real32(value)); }
void KeyedArchiver::encodeDouble(double value, const QString& key) { w_->set(key, w_->b.real(value)); }
void KeyedArchiver::encodeBytes(const QByteArray& bytes, const QString& key) {
    encodeBytes(bytes.constData(), bytes.size(), key);
}
void KeyedArchiver::encodeBytes(const char* bytes, qsizetype length, const QString& key) {
    // A negative length counts as 0.
    w_->set(key, w_->b.data(bytes, std::max<qsizetype>(length, 0)));
}
// Stored in place as text, unlike a point given to encodeObject(), which becomes a boxed object.
void KeyedArchiver::encodeCGPoint(const QPointF& point, const QString& key) {
    w_->set(key, w_->b.string(stringFromPoint(point)));
}

void KeyedArchiver::encodeVector4(const Vector4& value, const QString& key) {
    QByteArray bytes(16, '\0');
    const float parts[4] = {value.x, value.y, value.z, value.w};
    for (int i = 0; i < 4; ++i) {
        quint32 bits;
        std::memcpy(&bits, &parts[i], 4);
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = char((bits >> (8 * b)) & 0xFF);
    }
    encodeBytes(bytes, key);
}

// Becomes an array object with number entries, of which equal components share one.
void KeyedArchiver::encodeVector3(const Vector3& value, const QString& key) {
    encodeObject(QVariantList{value.x, value.y, value.z}, key);
}

// Finishes the archive, so keys encoded after the first call have no effect.
QByteArray KeyedArchiver::encodedData() {
    w_->finish();
    return w_->data;
}
void KeyedArchiver::finishEncoding() { w_->finish(); }
const Error& KeyedArchiver::error() const { return w_->error; }

} // namespace foundation
