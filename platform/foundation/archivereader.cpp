// Reading keyed archives: only allowed classes are made, every value's type is
// checked, and damaged or hostile input fails with an error.

#include <platform/foundation/archivekey.h>
#include <platform/foundation/archiver.h>
#include <platform/foundation/archiver_p.h>
#include <platform/foundation/files.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/propertylist_p.h>
#include <platform/foundation/registry.h>
#include <platform/foundation/values.h>

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace foundation {

using detail::BinaryPlist;

namespace detail {

namespace {

QByteArray escapedKey(const QString& key) {
    QByteArray k = key.toUtf8();
    if (k.startsWith('$')) k.prepend('$');
    return k;
}

} // namespace

struct ClassInfo {
    Kind kind = Kind::Custom;
    const QMetaObject* cls = nullptr;
    QString name;     // as archived
    QString makeName; // the registered name objects are made by
    ClassFactory factory;
    // Whether the allowed classes take it, as of the reader's allowedStamp.
    quint64 allowedStamp = 0;
    bool allowedVerdict = false;
};

struct Reader {
    using Node = BinaryPlist::Node;
    using Type = BinaryPlist::Type;
    enum State : uchar { Fresh, Busy, Done };
    enum FrameKind : uchar { CollectionFrame, ObjectFrame, ValueFrame };
    struct Entry {
        State state = Fresh;
        int classIndex = -1; // for class entries: index into classes, once resolved
        QVariant value;
    };
    struct Frame {
        quint64 uid;
        FrameKind kind;
        bool contextual = false; // holds a cycle reaching outside it: not reusable
    };

    static constexpr int MaxDepth = 256;

    KeyedUnarchiver* owner = nullptr;
    QByteArray bytes; // the archive in binary form (XML archives are converted)
    BinaryPlist plist;
    Node objects; // "$objects"
    Node top;     // "$top"
    quint64 count = 0;
    std::vector<Entry> entries;
    std::vector<ClassInfo> classes;
    // The dictionary of the object being decoded; [0] is "$top". Decoders ask for keys
    // in about the order they were written, so the entry after the last one found is
    // tried first; any other key is found through a hash of the scope's keys, built on
    // its first miss in keySlots (a stack, as scopes are).
    struct Scope {
        Node dict;
        quint64 next = 0;      // the entry tried first
        qsizetype hashAt = -1; // the hash's first slot in keySlots, -1: none yet
        int layout = -1;       // or the hash in layouts
        quint32 slotMask = 0;  // slot count - 1
    };
    std::vector<Scope> scopes;
    std::vector<quint32> keySlots; // entry + 1 per used slot, 0: free
    // Objects of one class mostly store the same keys in the same order (the same key
    // objects): the hash built for one dictionary's keys serves every later one with
    // that run of references. Kept for a bounded number of small dictionaries.
    struct Layout {
        const uchar* refs; // the keys' references in the archive
        quint64 count;
        std::vector<quint32> table;
    };
    static constexpr size_t MaxLayouts = 32;
    static constexpr quint64 MaxLayoutKeys = 256;
    std::vector<Layout> layouts;
    // What is kept of each plist object, all zero until it is first asked for: its node,
    // parsed once (keys and shared values are looked at from many dictionaries), and what
    // it was found to be as a key. One compact table: it is touched on every read.
    enum KnownFlag : uchar { Parsed = 1, Hashed = 2, ClassKeyKnown = 4, IsClassKey = 8 };
    struct Known {
        quint32 at = 0;    // the payload's offset in bytes, 0: none
        quint32 count = 0; // as Node::count
        quint64 owner = 0; // the ArchiveKey::serial() this key object was last found to be, 0: none
        quint32 hash = 0;  // of the key's code units (low bits), once Hashed
        Type type = Type::Invalid;
        uchar size = 0; // as Node::size
        uchar flags = 0;
    };
    std::vector<Known> known;
    const uchar* payloadBase = nullptr; // the archive bytes
    // Strings recently read as points, by the stored object (its payload's place): one
    // stored point string serves many keyframes.
    struct PointMemo {
        const uchar* at = nullptr;
        QPointF point;
    };
    static constexpr int PointMemoBits = 10;
    std::vector<PointMemo> pointMemo; // made on the first point read
    std::vector<Frame> frames;
    QList<const QMetaObject*> allowed; // changed only through setAllowed
    quint64 allowedStamp = 1;
    QHash<QString, const QMetaObject*> localClasses;
    qint64 budget = 0;
    Error error;

    bool broken = false; // error is set: asked on every step
    bool failed() const { return broken; }

    QVariant fail(int code, const QString& message) {
        if (!broken) error = Error(ArchiveErrorDomain, code, message);
        broken = true;
        return {};
    }

    QVariant tooMuchWork() {
        return fail(KeyedUnarchiver::TooComplex, QStringLiteral("archive takes too much work to read"));
    }

    // Takes work from the budget: false (and the archive fails) once it is spent.
    bool spend(quint64 units) {
        budget -= qint64(units);
        if (budget >= 0) return true;
        tooMuchWork();
        return false;
    }

    // A scalar copied out of the archive, paid for by its size: one stored string
    // used from many places must not cost more than the archive allows.
    QVariant scalar(const Node& node) {
        if (!spend(1 + BinaryPlist::payload(node) / 16)) return {};
        return plist.scalar(node);
    }

    void notAnArchive(const QString& why) {
        fail(KeyedUnarchiver::NotAnArchive, QStringLiteral("not a keyed archive: %1").arg(why));
    }

    void open(const QByteArray& data) {
        if (data.size() > PropertyList::MaxBytes) {
            fail(KeyedUnarchiver::TooComplex, QStringLiteral("archive is too large"));
            return;
        }
        if (data.startsWith("bplist0")) {
            bytes = data;
        } else {
            // XML: libplist reads it, and it is read on as the binary form.
            Error parseError;
            detail::PlistPtr root = detail::parse(data.constData(), data.size(), &parseError);
            detail::PlistBuilder builder;
            detail::PlistBuilder::Ref ref;
            if (!root || !detail::addTree(builder, root.get(), 0, &ref, &parseError)) {
                notAnArchive(parseError.message());
                return;
            }
            bytes = builder.binary(ref);
        }
        if (QString problem = plist.open(reinterpret_cast<const uchar*>(bytes.constData()), quint64(bytes.size()));
            !problem.isEmpty()) {
            notAnArchive(problem);
            return;
        }
        const Node root = plist.object(plist.topIndex());
        if (root.type != Type::Dict) {
            notAnArchive(QStringLiteral("the top level is not a dictionary"));
            return;
        }
        const Node archiver = plist.find(root, QByteArrayLiteral("$archiver"));
        if (!archiver.isValid()) {
            notAnArchive(QStringLiteral("no \"$archiver\""));
            return;
        }
        if (!plist.equals(archiver, QByteArrayLiteral("NSKeyedArchiver"))) {
            notAnArchive(QStringLiteral("unknown \"$archiver\""));
            return;
        }
        // Only the one version there is: another would be read wrongly, not refused.
        if (const Node version = plist.find(root, QByteArrayLiteral("$version"));
            version.type != Type::Int || plist.integer(version) != QVariant(qint64(100000))) {
            notAnArchive(version.isValid() ? QStringLiteral("unknown \"$version\"")
                                           : QStringLiteral("no \"$version\""));
            return;
        }
        objects = plist.find(root, QByteArrayLiteral("$objects"));
        if (objects.type != Type::Array) {
            notAnArchive(QStringLiteral("\"$objects\" is not an array"));
            return;
        }
        top = plist.find(root, QByteArrayLiteral("$top"));
        if (top.type != Type::Dict) {
            notAnArchive(QStringLiteral("\"$top\" is not a dictionary"));
            return;
        }
        count = objects.count;
        entries.resize(size_t(count));
        known.assign(size_t(plist.objectCount()), Known());
        payloadBase = reinterpret_cast<const uchar*>(bytes.constData());
        enterScope(top);
        // Decoding reuses every finished value, so honest archives need about one
        // step per object, one per member reference or dictionary entry (each takes
        // a byte at least) and one per 16 bytes of scalars; the rest bounds archives
        // built to defeat that, such as one collection that cannot be reused (it
        // holds a cycle) or one large object dictionary used from many places.
        budget = qint64(count) * 8 + qint64(bytes.size()) * 2 + 100000;
    }

    // The entry of "$objects" at uid (in range).
    Node entry(quint64 uid) { return node(plist.ref(objects, uid)); }

    // Asked for on every key and value read: kept inline.
    [[gnu::always_inline]] Node node(quint64 index) {
        if (index >= known.size()) return {};
        const Known& k = known[size_t(index)];
        if (!(k.flags & Parsed)) return parse(index);
        return {k.type, k.at ? payloadBase + k.at : nullptr, k.count, k.size};
    }
    [[gnu::noinline]] Node parse(quint64 index) {
        const Node n = plist.object(index);
        Known& k = known[size_t(index)];
        // Archives are smaller than 4 GiB (PropertyList::MaxBytes): offsets and counts fit.
        k.at = n.at ? quint32(n.at - payloadBase) : 0;
        k.count = quint32(n.count);
        k.type = n.type;
        k.size = uchar(n.size);
        k.flags |= Parsed;
        return n;
    }
    // The i-th reference's object of a container.
    [[gnu::always_inline]] Node member(const Node& container, quint64 i) { return node(plist.ref(container, i)); }

    Node find(const Node& dict, const QByteArray& key) {
        if (dict.type != Type::Dict) return {};
        for (quint64 i = 0; i < dict.count; ++i) {
            const Node k = member(dict, i);
            // ASCII keys compared here: objects' own keys are looked through on every read.
            const bool same = k.type == Type::Ascii ? k.count == quint64(key.size()) &&
                                                          std::memcmp(k.at, key.constData(), size_t(k.count)) == 0
                                                    : plist.equals(k, key);
            if (same) return member(dict, dict.count + i);
        }
        return {};
    }

    // The value under "$class" (the first such key, as find gives). Every object's class
    // is found by looking through its keys: one- and two-byte references (most archives)
    // are read in the loop.
    // A dictionary with the same run of key references as one seen before has its class
    // key in the same place: the last few runs are remembered by their length.
    Node classRefOf(const Node& dict) {
        if (dict.type != Type::Dict) return {};
        const size_t keyBytes = size_t(dict.count) * size_t(plist.refSize());
        ClassKeyMemo& memo = classKeyMemo[dict.count % ClassKeyMemos];
        quint64 i;
        if (memo.refs && memo.count == dict.count && std::memcmp(memo.refs, dict.at, keyBytes) == 0) {
            i = memo.entry;
        } else {
            i = plist.refSize() == 2   ? classEntry<2>(dict)
                : plist.refSize() == 1 ? classEntry<1>(dict)
                                       : classEntry<0>(dict);
            memo = {dict.at, dict.count, i};
        }
        return i < dict.count ? member(dict, dict.count + i) : Node();
    }
    struct ClassKeyMemo {
        const uchar* refs = nullptr;
        quint64 count = 0;
        quint64 entry = 0; // count: no class key
    };
    static constexpr size_t ClassKeyMemos = 16;
    ClassKeyMemo classKeyMemo[ClassKeyMemos];
    template <int Width> quint64 classEntry(const Node& dict) {
        const uchar* refs = dict.at;
        const size_t knownCount = known.size();
        for (quint64 i = 0; i < dict.count; ++i) {
            quint64 key;
            if constexpr (Width == 1)
                key = refs[i];
            else if constexpr (Width == 2)
                key = quint64(refs[2 * i]) << 8 | refs[2 * i + 1];
            else
                key = plist.ref(dict, i);
            if (key >= knownCount) continue; // no object: equals no key
            const uchar flags = known[size_t(key)].flags;
            if ((flags & IsClassKey) || (!(flags & ClassKeyKnown) && isClassKey(key))) return i;
        }
        return dict.count;
    }
    [[gnu::noinline]] bool isClassKey(quint64 key) {
        static const QByteArray classKey = QByteArrayLiteral("$class");
        const Node k = node(key);
        const bool same =
            k.type == Type::Ascii ? k.count == 6 && std::memcmp(k.at, "$class", 6) == 0 : plist.equals(k, classKey);
        known[size_t(key)].flags |= same ? ClassKeyKnown | IsClassKey : ClassKeyKnown;
        return same;
    }

    // One hash for the code units of keys in the archive and of keys asked for.
    static quint64 mixUnit(quint64 h, char16_t unit) { return ArchiveKey::mixUnit(h, unit); }
    static constexpr quint64 HashSeed = ArchiveKey::HashSeed;

    // The code units of a stored string key (ASCII keys read as Latin-1, as strings do).
    template <class F> static bool forEachUnit(const Node& k, F&& f) {
        if (k.type == Type::Ascii) {
            for (quint64 i = 0; i < k.count; ++i) f(char16_t(k.at[i]));
            return true;
        }
        if (k.type != Type::Utf16) return false;
        for (quint64 i = 0; i < k.count; ++i) f(char16_t((k.at[2 * i] << 8) | k.at[2 * i + 1]));
        return true;
    }
    static bool keyIs(const Node& k, QStringView key) {
        const bool escaped = key.startsWith(u'$');
        if (k.count != quint64(key.size()) + escaped) return false;
        if (k.type == Type::Ascii)
            return (!escaped || k.at[0] == '$') &&
                   QLatin1StringView(reinterpret_cast<const char*>(k.at) + escaped, key.size()) == key;
        const char16_t* want = reinterpret_cast<const char16_t*>(key.utf16());
        quint64 i = 0;
        auto unitAt = [&](quint64 at) -> char16_t {
            return k.type == Type::Ascii ? char16_t(k.at[at]) : char16_t((k.at[2 * at] << 8) | k.at[2 * at + 1]);
        };
        if (k.type != Type::Ascii && k.type != Type::Utf16) return false;
        if (escaped && unitAt(i++) != u'$') return false;
        for (qsizetype j = 0; j < key.size(); ++j, ++i)
            if (unitAt(i) != want[j]) return false;
        return true;
    }

    // The hash of a dictionary's keys, slot i holding entry + 1, 0: free.
    void fillKeySlots(const Node& dict, quint32* table, quint32 mask) {
        for (quint64 i = 0; i < dict.count; ++i) {
            const quint64 key = plist.ref(dict, i);
            if (key >= known.size()) continue;
            if (!(known[size_t(key)].flags & Hashed)) {
                quint64 k = HashSeed;
                if (!forEachUnit(node(key), [&](char16_t u) { k = mixUnit(k, u); })) continue;
                known[size_t(key)].hash = quint32(k);
                known[size_t(key)].flags |= Hashed;
            }
            quint32 at = known[size_t(key)].hash & mask;
            while (table[at]) at = (at + 1) & mask;
            table[at] = quint32(i + 1);
        }
    }

    void buildKeySlots(Scope& s) {
        quint32 size = 8;
        while (size < s.dict.count * 2) size *= 2;
        s.slotMask = size - 1;
        const size_t keyBytes = size_t(s.dict.count) * size_t(plist.refSize());
        if (s.dict.count <= MaxLayoutKeys) {
            for (size_t l = 0; l < layouts.size(); ++l)
                if (layouts[l].count == s.dict.count && std::memcmp(layouts[l].refs, s.dict.at, keyBytes) == 0) {
                    s.layout = int(l);
                    return;
                }
            if (layouts.size() < MaxLayouts) {
                layouts.push_back({s.dict.at, s.dict.count, std::vector<quint32>(size, 0)});
                fillKeySlots(s.dict, layouts.back().table.data(), s.slotMask);
                s.layout = int(layouts.size() - 1);
                return;
            }
        }
        s.hashAt = qsizetype(keySlots.size());
        keySlots.resize(keySlots.size() + size, 0);
        fillKeySlots(s.dict, keySlots.data() + s.hashAt, s.slotMask);
    }

    Node lookup(const QString& key) {
        return lookupWith(
            key, [&](quint64 ref) { return keyIs(node(ref), key); }, [&key] { return ArchiveKey::hashOf(key); });
    }
    // Fields are asked for in the order they were written: the entry after the one found
    // last is most often the key, known by the key object it was found in before.
    Node lookup(const ArchiveKey& key) {
        if (!broken && !scopes.empty()) {
            Scope& s = scopes.back();
            if (s.next < s.dict.count && s.dict.type == Type::Dict) {
                const quint64 ref = plist.ref(s.dict, s.next);
                if (ref < known.size() && known[size_t(ref)].owner == key.serial()) {
                    const quint64 i = s.next++;
                    return member(s.dict, s.dict.count + i);
                }
            }
            // The key just found, asked again (presence first, then the value).
            if (s.next > 0 && s.next <= s.dict.count && s.dict.type == Type::Dict) {
                const quint64 ref = plist.ref(s.dict, s.next - 1);
                if (ref < known.size() && known[size_t(ref)].owner == key.serial())
                    return member(s.dict, s.dict.count + s.next - 1);
            }
        }
        return lookupAny(key);
    }
    [[gnu::noinline]] Node lookupAny(const ArchiveKey& key) {
        if (!key.isAscii())
            return lookupWith(
                key.text(), [&](quint64 ref) { return keyIs(node(ref), key.text()); }, [&key] { return key.hash(); });
        const QByteArray& stored = key.stored();
        const auto same = [&](quint64 ref) {
            // A key object found to be this key once is it from then on: keys are shared by every object.
            if (ref < known.size() && known[size_t(ref)].owner == key.serial()) return true;
            const Node k = node(ref);
            const bool equal = k.type == Type::Ascii ? k.count == quint64(stored.size()) &&
                                                           std::memcmp(k.at, stored.constData(), stored.size()) == 0
                                                     : keyIs(k, key.text());
            if (equal && ref < known.size()) known[size_t(ref)].owner = key.serial();
            return equal;
        };
        return lookupWith(key.text(), same, [&key] { return key.hash(); });
    }

    // The value under a key of the scope's dictionary; same(ref) tells whether a stored key is it.
    template <class Same, class Hash> Node lookupWith(const QString& key, const Same& same, const Hash& hash) {
        if (failed() || scopes.empty()) return {};
        Scope& s = scopes.back();
        const Node& dict = s.dict;
        if (dict.type != Type::Dict) return {};
        auto found = [&](quint64 i) {
            s.next = i + 1;
            return member(dict, dict.count + i);
        };
        if (s.next < dict.count && same(plist.ref(dict, s.next))) return found(s.next);
        // The key just found, asked again (presence first, then the value).
        if (s.next > 0 && same(plist.ref(dict, s.next - 1))) return found(s.next - 1);
        if (s.hashAt < 0 && s.layout < 0) {
            // Dictionaries are capped by the archive's size, so entry numbers fit the slots.
            if (dict.count > std::numeric_limits<quint32>::max() / 4) return find(dict, escapedKey(key));
            buildKeySlots(s);
        }
        const quint32* table = s.layout >= 0 ? layouts[size_t(s.layout)].table.data() : keySlots.data() + s.hashAt;
        for (quint32 at = quint32(hash()) & s.slotMask; table[at]; at = (at + 1) & s.slotMask) {
            const quint64 i = table[at] - 1;
            if (same(plist.ref(dict, i))) return found(i);
        }
        return {};
    }

    void enterScope(const Node& dict) { scopes.push_back({dict}); }
    void leaveScopesTo(size_t depth) {
        while (scopes.size() > depth) {
            if (scopes.back().hashAt >= 0) keySlots.resize(size_t(scopes.back().hashAt));
            scopes.pop_back();
        }
        scopes.resize(depth);
    }

    // A key's value: a reference, or a scalar stored in place.
    QVariant decodeNode(const Node& node) {
        if (node.type == Type::Uid) return decodeUid(plist.uid(node));
        return scalar(node);
    }

    bool allowedClass(const QMetaObject* cls) const {
        for (const QMetaObject* a : allowed)
            if (cls->inherits(a)) return true;
        return false;
    }
    // The verdict for a class entry, worked out once for each list of allowed classes.
    bool allowedClass(ClassInfo& info) {
        if (info.allowedStamp != allowedStamp) {
            info.allowedVerdict = allowedClass(info.cls);
            info.allowedStamp = allowedStamp;
        }
        return info.allowedVerdict;
    }
    void setAllowed(const QList<const QMetaObject*>& list) {
        allowed = list;
        ++allowedStamp;
    }

    // The class an archived name stands for, and the registered name that makes it.
    const QMetaObject* customClass(const QString& name, QString* makeName) const {
        if (const QMetaObject* cls = localClasses.value(name)) {
            *makeName = nameOfClass(cls);
            return cls;
        }
        *makeName = resolveClassName(name);
        return makeName->isNull() ? nullptr : classNamed(*makeName);
    }

    // Resolves a class entry once: a registered (or renamed) class by name, else a
    // value class, trying the chain of superclass names in order.
    ClassInfo* classInfo(quint64 uid, quint64 objectUid) {
        if (uid == 0 || uid >= count) {
            fail(KeyedUnarchiver::BadReference,
                 QStringLiteral("object %1 refers to class %2, outside the object table").arg(objectUid).arg(uid));
            return nullptr;
        }
        Entry& e = entries[size_t(uid)];
        if (e.classIndex >= 0) return &classes[size_t(e.classIndex)];
        const Node node = entry(uid);
        if (node.type != Type::Dict) {
            fail(KeyedUnarchiver::BadClass, QStringLiteral("class entry %1 is not a dictionary").arg(uid));
            return nullptr;
        }
        if (!spend(node.count)) return nullptr;
        const Node nameNode = find(node, QByteArrayLiteral("$classname"));
        if (!nameNode.isValid()) {
            fail(KeyedUnarchiver::BadClass, QStringLiteral("class entry %1 has no \"$classname\"").arg(uid));
            return nullptr;
        }
        if (!plist.isString(nameNode)) {
            fail(KeyedUnarchiver::BadClass,
                 QStringLiteral("class entry %1 has a class name that is not a string").arg(uid));
            return nullptr;
        }
        QStringList names{scalar(nameNode).toString()};
        if (const Node chain = find(node, QByteArrayLiteral("$classes")); chain.isValid()) {
            if (chain.type != Type::Array) {
                fail(KeyedUnarchiver::BadClass,
                     QStringLiteral("class entry %1 has a \"$classes\" chain that is not an array").arg(uid));
                return nullptr;
            }
            for (quint64 i = 0; i < chain.count; ++i) {
                const Node item = member(chain, i);
                if (!plist.isString(item)) {
                    fail(KeyedUnarchiver::BadClass,
                         QStringLiteral("class entry %1 has a class chain entry that is not a string").arg(uid));
                    return nullptr;
                }
                names.append(scalar(item).toString());
            }
        }
        if (failed()) return nullptr;
        ClassInfo info;
        info.name = names.first();
        bool found = false;
        for (const QString& name : names) {
            // A registered or renamed class wins over a value class of the same name.
            if (const QMetaObject* cls = customClass(name, &info.makeName)) {
                info.kind = Kind::Custom;
                info.cls = cls;
                info.factory = classFactory(info.makeName);
                found = true;
                break;
            }
            if (standardKind(name, &info.kind)) {
                found = true;
                break;
            }
        }
        if (!found) {
            fail(KeyedUnarchiver::UnknownClass,
                 QStringLiteral("archive holds an object of unknown class %1").arg(info.name));
            return nullptr;
        }
        e.classIndex = int(classes.size());
        classes.push_back(std::move(info));
        return &classes.back();
    }

    // The references under key (absent: none), each decoded in order.
    bool members(const Node& dict, const QByteArray& key, quint64 uid, QVariantList* out) {
        const Node refs = find(dict, key);
        if (!refs.isValid()) return true;
        if (refs.type != Type::Array) {
            fail(KeyedUnarchiver::BadObject,
                 QStringLiteral("object %1 has \"%2\" that is not an array").arg(uid).arg(QLatin1String(key)));
            return false;
        }
        out->reserve(qsizetype(refs.count));
        for (quint64 i = 0; i < refs.count; ++i) {
            if (!spend(1)) return false;
            const Node item = member(refs, i);
            if (item.type != Type::Uid) {
                fail(KeyedUnarchiver::BadObject,
                     QStringLiteral("object %1 has a member that is not a reference").arg(uid));
                return false;
            }
            out->append(decodeUid(plist.uid(item)));
            if (failed()) return false;
        }
        return true;
    }

    Node field(const Node& dict, const char* key) {
        return find(dict, QByteArray::fromRawData(key, qsizetype(std::strlen(key))));
    }

    QVariant referencedString(const Node& dict, const char* key) {
        const QVariant v = decodeNode(field(dict, key));
        return v.metaType().id() == QMetaType::QString ? v : QVariant();
    }

    // A number stored in place or as a reference to a number object.
    bool numberField(const Node& dict, const char* key, double* value, qint64* integer = nullptr) {
        qint64 i = 0;
        return numberAt(field(dict, key), value, integer ? integer : &i);
    }

    // Data stored in place or as a reference to a data object.
    QVariant dataField(const Node& dict, const char* key) {
        const QVariant v = decodeNode(field(dict, key));
        return v.metaType().id() == QMetaType::QByteArray ? v : QVariant();
    }

    // Most collections are small: their members are gathered without a heap block.
    template <class T> using Small = QVarLengthArray<T, 16>;

    // The members stored one per key, prefix + "0", prefix + "1", ...: in order and
    // without gaps, expected of them when expected >= 0. Other keys are passed over. Each
    // dictionary entry is looked at once, so a large set does not cost the square of
    // its size.
    template <class Out>
    bool indexedMembers(const Node& dict, QLatin1StringView prefix, qint64 expected, quint64 uid, Out* out) {
        const auto bad = [&](const QString& why) {
            fail(KeyedUnarchiver::BadObject, QStringLiteral("object %1 %2").arg(uid).arg(why));
            return false;
        };
        Small<Node> byIndex(qsizetype(dict.count));
        std::fill(byIndex.begin(), byIndex.end(), Node());
        quint64 found = 0;
        for (quint64 k = 0; k < dict.count; ++k) {
            const Node key = member(dict, k);
            if (key.type != Type::Ascii || key.count <= quint64(prefix.size()) ||
                std::memcmp(key.at, prefix.data(), size_t(prefix.size())) != 0)
                continue;
            const char* digits = reinterpret_cast<const char*>(key.at) + prefix.size();
            const char* end = reinterpret_cast<const char*>(key.at) + key.count;
            quint64 index = 0;
            const auto [next, ec] = std::from_chars(digits, end, index);
            if (ec != std::errc() || next != end) continue; // "NS.objects", "NS.count", ...
            if (index >= dict.count)
                return bad(QStringLiteral("has member %1 past its %2 entries").arg(index).arg(dict.count));
            if (byIndex[qsizetype(index)].isValid()) return bad(QStringLiteral("has member %1 twice").arg(index));
            byIndex[qsizetype(index)] = member(dict, dict.count + k);
            if (!byIndex[qsizetype(index)].isValid()) return bad(QStringLiteral("has a damaged member"));
            ++found;
        }
        if (expected >= 0 && quint64(expected) != found)
            return bad(QStringLiteral("holds %1 members but says %2").arg(found).arg(expected));
        out->reserve(qsizetype(found));
        for (quint64 i = 0; i < found; ++i) {
            if (!spend(1)) return false;
            const Node& item = byIndex[qsizetype(i)];
            if (!item.isValid()) return bad(QStringLiteral("has no member %1").arg(i));
            if (item.type != Type::Uid) return bad(QStringLiteral("has a member that is not a reference"));
            out->append(decodeUid(plist.uid(item)));
            if (failed()) return false;
        }
        return true;
    }

    // An ordered set of objects only is built in its QVariant (no copy of the set);
    // anything else is a VariantSet of every member as read.
    template <class List> static QVariant orderedSetOf(const List& list) {
        const auto objectRef = QMetaType::fromType<ObjectRef>();
        if (!std::all_of(list.cbegin(), list.cend(),
                         [&](const QVariant& m) { return m.metaType() == objectRef || isBoxedObject(m); }))
            return QVariant::fromValue(VariantSet{QVariantList(list.cbegin(), list.cend()), true});
        QVariant boxed = QVariant::fromValue(ObjectSet());
        auto& set = *static_cast<ObjectSet*>(boxed.data());
        set.reserve(list.size());
        for (const QVariant& m : list)
            set.append(m.metaType() == objectRef ? *static_cast<const ObjectRef*>(m.constData()) : unboxObject(m));
        return boxed;
    }

    QVariant decodeValueObject(quint64 uid, const Node& dict, Kind kind) {
        switch (kind) {
        case Kind::Array:
        case Kind::MutableArray: {
            QVariantList list;
            if (!members(dict, QByteArrayLiteral("NS.objects"), uid, &list)) return {};
            return list;
        }
        case Kind::CountedSet: {
            // Each distinct member once ("NS.object<i>"), with how often it was added
            // ("NS.count<i>"), which this set has no room for.
            double d = 0;
            qint64 n = 0;
            if (!numberField(dict, "NS.count", &d, &n) || n < 0)
                return fail(KeyedUnarchiver::BadObject, QStringLiteral("counted set %1 has no member count").arg(uid));
            QVariantList list;
            if (!indexedMembers(dict, QLatin1StringView("NS.object"), n, uid, &list)) return {};
            return QVariant::fromValue(VariantSet{list, false});
        }
        case Kind::Set:
        case Kind::MutableSet:
        case Kind::OrderedSet:
        case Kind::MutableOrderedSet: {
            const bool ordered = kind == Kind::OrderedSet || kind == Kind::MutableOrderedSet;
            // Ordered sets hold "NS.object.0", "NS.object.1", ...; our earlier files
            // hold "NS.objects" as other sets do.
            if (ordered && !field(dict, "NS.objects").isValid()) {
                Small<QVariant> list;
                if (!indexedMembers(dict, QLatin1StringView("NS.object."), -1, uid, &list)) return {};
                return orderedSetOf(list);
            }
            QVariantList list;
            if (!members(dict, QByteArrayLiteral("NS.objects"), uid, &list)) return {};
            if (ordered) return orderedSetOf(list);
            return QVariant::fromValue(VariantSet{list, false});
        }
        case Kind::Dictionary:
        case Kind::MutableDictionary: {
            QVariantList keys, values;
            if (!members(dict, QByteArrayLiteral("NS.keys"), uid, &keys) ||
                !members(dict, QByteArrayLiteral("NS.objects"), uid, &values))
                return {};
            if (keys.size() != values.size())
                return fail(KeyedUnarchiver::BadObject, QStringLiteral("dictionary %1 has %2 keys but %3 values")
                                                            .arg(uid)
                                                            .arg(keys.size())
                                                            .arg(values.size()));
            QVariantMap map;
            for (qsizetype i = 0; i < keys.size(); ++i) {
                const int id = keys[i].metaType().id();
                if (id != QMetaType::QString && id != QMetaType::LongLong && id != QMetaType::ULongLong &&
                    id != QMetaType::Double)
                    return fail(KeyedUnarchiver::BadObject,
                                QStringLiteral("dictionary %1 has a key that is not a string").arg(uid));
                // Stored in key order as a rule: the end is then the right place.
                map.insert(map.cend(), keys[i].toString(), values[i]);
            }
            return map;
        }
        case Kind::String:
        case Kind::MutableString: {
            if (const QVariant s = referencedString(dict, "NS.string"); s.isValid()) return s;
            if (const QVariant b = dataField(dict, "NS.bytes"); b.isValid()) return QString::fromUtf8(b.toByteArray());
            return {};
        }
        case Kind::Data:
        case Kind::MutableData:
            return field(dict, "NS.data").isValid() ? dataField(dict, "NS.data") : dataField(dict, "NS.bytes");
        case Kind::Date: {
            double seconds = 0;
            if (!numberField(dict, "NS.time", &seconds))
                return fail(KeyedUnarchiver::BadObject, QStringLiteral("date %1 has no time").arg(uid));
            // Read as an invalid date it would only fail later, when written again.
            const QDateTime date = detail::dateFromReferenceSeconds(seconds);
            if (!date.isValid())
                return fail(KeyedUnarchiver::BadObject,
                            QStringLiteral("date %1 holds %2, which is no date").arg(uid).arg(seconds));
            return date;
        }
        case Kind::Url: {
            const QVariant relative = referencedString(dict, "NS.relative");
            if (!relative.isValid()) return {};
            const QUrl rel(relative.toString());
            const QVariant base = decodeNode(field(dict, "NS.base"));
            if (base.metaType().id() == QMetaType::QUrl) return base.toUrl().resolved(rel);
            return rel;
        }
        case Kind::Uuid: {
            const QByteArray uuid = dataField(dict, "NS.uuidbytes").toByteArray();
            if (uuid.size() != 16) return {};
            return QUuid::fromRfc4122(uuid);
        }
        case Kind::Value: {
            double special = 0;
            if (!numberField(dict, "NS.special", &special)) return {};
            switch (int(special)) {
            case SpecialPoint: {
                const QVariant text = referencedString(dict, "NS.pointval");
                if (!text.isValid()) return {};
                const auto n = scanNumbers<2>(text.toString());
                return QPointF(n[0], n[1]);
            }
            case SpecialSize: {
                const QVariant text = referencedString(dict, "NS.sizeval");
                if (!text.isValid()) return {};
                const auto n = scanNumbers<2>(text.toString());
                return QSizeF(n[0], n[1]);
            }
            case SpecialRect: {
                const QVariant text = referencedString(dict, "NS.rectval");
                if (!text.isValid()) return {};
                const auto n = scanNumbers<4>(text.toString());
                return QRectF(n[0], n[1], n[2], n[3]);
            }
            case SpecialRange: {
                double d = 0;
                qint64 location = 0, length = 0;
                if (!numberField(dict, "NS.rangeval.location", &d, &location) ||
                    !numberField(dict, "NS.rangeval.length", &d, &length))
                    return {};
                return QVariant::fromValue(Range{location, length});
            }
            default:
                return {}; // a boxed kind we have no C++ form for reads as no object
            }
        }
        case Kind::RegularExpression: {
            const QVariant pattern = referencedString(dict, "NSPattern");
            if (!pattern.isValid()) return {};
            double bits = 0;
            qint64 flags = 0;
            numberField(dict, "NSOptions", &bits, &flags);
            QRegularExpression::PatternOptions options;
            for (const auto& [bit, option] : kRegexOptions)
                if (flags & bit) options |= option;
            return QRegularExpression(pattern.toString(), options);
        }
        case Kind::Null:
        case Kind::Custom:
        case Kind::Count:
            break;
        }
        return {};
    }

    QVariant decodeCustom(quint64 uid, const Node& dict, ClassInfo& info) {
        if (!allowedClass(info))
            return fail(
                KeyedUnarchiver::ClassNotAllowed,
                QStringLiteral("archive holds an object of class %1, which is not allowed here").arg(info.name));
        ObjectRef obj = info.factory ? info.factory() : nullptr;
        if (!obj)
            return fail(KeyedUnarchiver::UnknownClass,
                        QStringLiteral("objects of class %1 cannot be made").arg(info.name));
        QVariant boxed = boxObject(obj);
        entries[size_t(uid)].value = boxed; // visible to references from inside, so object cycles work
        const size_t depth = scopes.size();
        enterScope(dict);
        const bool ok = obj->initWithCoder(*owner);
        leaveScopesTo(depth);
        if (failed()) return {};
        return ok ? boxed : QVariant();
    }

    // Whether the innermost object being decoded takes a reference to this ancestor.
    bool holderAccepts(const QVariant& ancestor) const {
        const auto holder =
            std::find_if(frames.rbegin(), frames.rend(), [](const Frame& f) { return f.kind == ObjectFrame; });
        const ObjectRef ancestorObject = unboxObject(ancestor);
        const ObjectRef holderObject =
            holder == frames.rend() ? nullptr : unboxObject(entries[size_t(holder->uid)].value);
        return holderObject && ancestorObject && holderObject->acceptsAncestorReference(*ancestorObject);
    }

    QVariant cycle(quint64 uid) {
        // The referenced frame is on the stack; find it from the inside out.
        int level = 0;
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (it->uid == uid) {
                if (it->kind == ObjectFrame) {
                    const QVariant& ancestor = entries[size_t(uid)].value;
                    if (!holderAccepts(ancestor))
                        return fail(KeyedUnarchiver::ObjectCycle,
                                    QStringLiteral("object %1 holds an object that refers back to it").arg(uid));
                    return ancestor;
                }
                if (it->kind == ValueFrame) return {};
                // Everything inside it now depends on where it is.
                for (auto in = frames.rbegin(); in != it; ++in) in->contextual = true;
                return QVariant::fromValue(CollectionCycle{level});
            }
            if (it->kind == CollectionFrame) ++level;
        }
        return {};
    }

    QVariant decodeUid(quint64 uid) {
        if (failed() || uid == 0) return {};
        if (uid >= count)
            return fail(KeyedUnarchiver::BadReference,
                        QStringLiteral("reference %1 is outside the object table of %2 entries").arg(uid).arg(count));
        Entry& e = entries[size_t(uid)];
        if (e.state == Done) return e.value;
        if (e.state == Busy) return cycle(uid);
        if (!spend(1)) return {};

        const Node node = entry(uid);
        if (node.type != Type::Dict) {
            QVariant v = scalar(node);
            if (failed()) return {};
            if (!v.isValid())
                return fail(KeyedUnarchiver::BadObject,
                            QStringLiteral("object %1 is not a valid archive object").arg(uid));
            e.state = Done;
            e.value = v;
            return v;
        }
        if (!spend(node.count)) return {};
        const Node classRef = classRefOf(node);
        if (classRef.type != Type::Uid)
            return fail(KeyedUnarchiver::BadObject, QStringLiteral("object %1 has no class").arg(uid));
        ClassInfo* info = classInfo(plist.uid(classRef), uid);
        if (!info) return {};
        if (int(frames.size()) >= MaxDepth)
            return fail(KeyedUnarchiver::TooComplex, QStringLiteral("archive is nested too deeply"));

        const Kind kind = info->kind;
        const bool isCollection = kind >= Kind::Array && kind <= Kind::MutableDictionary;
        frames.push_back({uid, kind == Kind::Custom ? ObjectFrame : isCollection ? CollectionFrame : ValueFrame});
        entries[size_t(uid)].state = Busy;
        QVariant v = kind == Kind::Custom ? decodeCustom(uid, node, *info) : decodeValueObject(uid, node, kind);
        const bool contextual = frames.back().contextual;
        frames.pop_back();
        Entry& done = entries[size_t(uid)];
        if (failed()) return {};
        if (contextual && kind != Kind::Custom) {
            done.state = Fresh; // decoded again wherever it is referenced
        } else {
            done.state = Done;
            // A made object's entry already holds it.
            if (kind != Kind::Custom || !v.isValid()) done.value = v;
        }
        return v;
    }

    // Typed access to a key's number, stored in place or referenced.
    // i may be null when only the real is wanted.
    bool numberAt(const Node& node, double* d, qint64* i) {
        if (node.type == Type::Bool || (node.type == Type::Real && (node.size == 4 || node.size == 8))) {
            // Most stored fields: read in place.
            if (node.type == Type::Bool) {
                *d = node.size;
            } else if (node.size == 8) {
                const quint64 bits = qFromBigEndian<quint64>(node.at);
                std::memcpy(d, &bits, 8);
            } else {
                const quint32 bits = qFromBigEndian<quint32>(node.at);
                float f;
                std::memcpy(&f, &bits, 4);
                *d = f;
            }
            if (i) integral(*d, i);
            return true;
        }
        QVariant v;
        if (node.type == Type::Uid) {
            v = decodeUid(plist.uid(node));
            if (v.metaType().id() == QMetaType::QString) return false;
        } else if (node.type == Type::Int) {
            v = plist.integer(node);
        } else {
            if (!plist.number(node, d)) return false;
            if (i) integral(*d, i);
            return true;
        }
        const auto n = numberFromVariant(v);
        if (!n) return false;
        *d = n->toDouble();
        if (!i) return true;
        if (n->kind == Number::Kind::Floating)
            integral(*d, i);
        else
            *i = n->kind == Number::Kind::Signed ? n->i : qint64(n->u);
        return true;
    }

    // The point form under a key's node: a string "{x, y}" or a boxed point; (0, 0) otherwise.
    QPointF pointAt(const Node& node) {
        const bool inlineText = node.type == Type::Ascii || node.type == Type::Utf16;
        PointMemo* memo = nullptr;
        if (inlineText || node.type == Type::Uid) {
            if (pointMemo.empty()) pointMemo.resize(size_t(1) << PointMemoBits);
            memo = &pointMemo[size_t((quintptr(node.at) * 0x9e3779b97f4a7c15ull) >> (64 - PointMemoBits))];
            if (memo->at == node.at) {
                // Paid for as a scalar read is (a reference to a finished string costs nothing).
                if (inlineText && !spend(1 + BinaryPlist::payload(node) / 16)) return {};
                return memo->point;
            }
        }
        const QVariant v = decodeNode(node);
        if (v.metaType().id() == QMetaType::QString) {
            const auto n = scanNumbers<2>(*static_cast<const QString*>(v.constData()));
            // Strings only, finished ones: a value decoded again wherever it is used is not kept.
            if (memo && !failed() && (inlineText || entries[size_t(plist.uid(node))].state == Done))
                *memo = {node.at, {n[0], n[1]}};
            return {n[0], n[1]};
        }
        if (v.metaType().id() == QMetaType::QPointF) return *static_cast<const QPointF*>(v.constData());
        return {};
    }

    Vector3 vector3At(const Node& node) {
        if (Vector3 v; node.type == Type::Uid && numbersInPlace(plist.uid(node), &v)) return v;
        const QVariant v = decodeNode(node);
        if (v.metaType().id() != QMetaType::QVariantList) return {};
        const auto& list = *static_cast<const QVariantList*>(v.constData());
        if (list.size() != 3 || !isNumber(list[0]) || !isNumber(list[1]) || !isNumber(list[2])) return {};
        return {float(list[0].toDouble()), float(list[1].toDouble()), float(list[2].toDouble())};
    }

    // What read makes of a key's node, or the default when the key is absent.
    template <class K, class T, class R>
    T valueOr(const K& key, const T& defaultValue, R (Reader::*read)(const Node&)) {
        const Node found = lookup(key);
        return found.isValid() ? (this->*read)(found) : defaultValue;
    }

    // Numbers read across kinds; another type gives 0 / false.
    bool boolAt(const Node& node) {
        double d = 0;
        return numberAt(node, &d, nullptr) && d != 0;
    }
    double doubleAt(const Node& node) {
        double d = 0;
        return numberAt(node, &d, nullptr) ? d : 0;
    }
    qint64 integerAt(const Node& node) {
        double d = 0;
        qint64 i = 0;
        return numberAt(node, &d, &i) ? i : 0;
    }
    QByteArray bytesAt(const Node& node) {
        const QVariant v = decodeNode(node);
        return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
    }
    // Only a full 16-byte run is a vector; any other length reads as the default.
    Vector4 vector4At(const Node& node, const Vector4& defaultVector4) {
        const QByteArray run = bytesAt(node);
        if (run.size() != 16) return defaultVector4;
        float parts[4];
        for (int i = 0; i < 4; ++i) {
            quint32 bits = 0;
            for (int b = 0; b < 4; ++b) bits |= quint32(uchar(run[i * 4 + b])) << (8 * b);
            std::memcpy(&parts[i], &bits, 4);
        }
        return {parts[0], parts[1], parts[2], parts[3]};
    }

    // An array of three numbers read straight from the table, as decoding it would read
    // it: vectors are many and each is its own array. False (nothing decoded) for any
    // other shape, a class not met yet or a reference that is not plain; the general
    // path then reads it and reports what is wrong.
    bool numbersInPlace(quint64 uid, Vector3* out) {
        if (failed() || uid == 0 || uid >= count || entries[size_t(uid)].state != Fresh ||
            int(frames.size()) >= MaxDepth)
            return false;
        const Node dict = entry(uid);
        if (dict.type != Type::Dict) return false;
        const Node classRef = classRefOf(dict);
        if (classRef.type != Type::Uid) return false;
        const quint64 classUid = plist.uid(classRef);
        if (classUid == 0 || classUid >= count || entries[size_t(classUid)].classIndex < 0) return false;
        const Kind kind = classes[size_t(entries[size_t(classUid)].classIndex)].kind;
        if (kind != Kind::Array && kind != Kind::MutableArray) return false;
        static const QByteArray objectsKey = QByteArrayLiteral("NS.objects");
        const Node refs = find(dict, objectsKey);
        if (refs.type != Type::Array || refs.count != 3) return false;
        double parts[3];
        quint64 cost = 1 + dict.count + 3;
        for (quint64 i = 0; i < 3; ++i) {
            const Node item = member(refs, i);
            if (item.type != Type::Uid) return false;
            const quint64 at = plist.uid(item);
            if (at == 0 || at >= count) return false;
            const Entry& e = entries[size_t(at)];
            if (e.state == Done) {
                const auto n = numberFromVariant(e.value);
                if (!n) return false;
                parts[i] = n->toDouble();
            } else {
                const Node& scalarNode = entry(at);
                if (e.state != Fresh || !plist.number(scalarNode, &parts[i])) return false;
                cost += 1 + BinaryPlist::payload(scalarNode) / 16;
            }
        }
        if (!spend(cost)) return false;
        *out = {float(parts[0]), float(parts[1]), float(parts[2])};
        return true;
    }

    // The members of an array of exactly n references, each decoded as in the list it
    // would read as, without the list; false for any other shape (nothing decoded), and
    // the caller reads it the general way.
    bool arrayMembersInPlace(const Node& node, QVariant* out, quint64 n) {
        if (node.type != Type::Uid || failed()) return false;
        const quint64 uid = plist.uid(node);
        if (uid == 0 || uid >= count) return false;
        if (const Entry& e = entries[size_t(uid)]; e.state == Done) {
            // Read as a list already: its members.
            if (e.value.metaType().id() != QMetaType::QVariantList) return false;
            const auto& list = *static_cast<const QVariantList*>(e.value.constData());
            if (quint64(list.size()) != n) return false;
            std::copy(list.cbegin(), list.cend(), out);
            return true;
        }
        if (entries[size_t(uid)].state != Fresh || int(frames.size()) >= MaxDepth) return false;
        const Node dict = entry(uid);
        if (dict.type != Type::Dict) return false;
        const Node classRef = classRefOf(dict);
        if (classRef.type != Type::Uid) return false;
        const quint64 classUid = plist.uid(classRef);
        if (classUid == 0 || classUid >= count || entries[size_t(classUid)].classIndex < 0) return false;
        const Kind kind = classes[size_t(entries[size_t(classUid)].classIndex)].kind;
        if (kind != Kind::Array && kind != Kind::MutableArray) return false;
        static const QByteArray objectsKey = QByteArrayLiteral("NS.objects");
        const Node refs = find(dict, objectsKey);
        if (refs.type != Type::Array || refs.count != n) return false;
        for (quint64 i = 0; i < n; ++i)
            if (member(refs, i).type != Type::Uid) return false;
        if (!spend(1 + dict.count + n)) return false;
        // As decodeUid does for the list: a member reaching back to it sees a cycle.
        frames.push_back({uid, CollectionFrame});
        entries[size_t(uid)].state = Busy;
        for (quint64 i = 0; i < n && !failed(); ++i) out[i] = decodeUid(plist.uid(member(refs, i)));
        const bool contextual = frames.back().contextual;
        frames.pop_back();
        entries[size_t(uid)].state = Fresh; // not kept: read again wherever it is used
        if (contextual) {
            for (quint64 i = 0; i < n; ++i) out[i] = QVariant();
            return false;
        }
        return !failed();
    }

    // A real read as an integer truncates, as the platform's coder does.
    static void integral(double d, qint64* i) { *i = std::isfinite(d) ? int64FromDouble(d) : 0; }
};

} // namespace detail

using namespace detail;

KeyedUnarchiver::KeyedUnarchiver(const QByteArray& data) : r_(std::make_unique<Reader>()) {
    r_->owner = this;
    r_->open(data);
}
KeyedUnarchiver::~KeyedUnarchiver() = default;

QVariant KeyedUnarchiver::unarchivedObjectOfClasses(const QList<const QMetaObject*>& classes, const QByteArray& data,
                                                    Error* error) {
    KeyedUnarchiver unarchiver(data);
    unarchiver.setAllowedClasses(classes);
    QVariant root = unarchiver.decodeTopLevelObjectForKey();
    if (error) *error = unarchiver.error();
    return unarchiver.error() ? QVariant() : root;
}

QVariant KeyedUnarchiver::unarchivedObjectOfClassesFromFile(const QList<const QMetaObject*>& classes,
                                                            const QString& path, Error* error) {
    const FileContents file = readRegularFile(path, PropertyList::MaxBytes);
    if (!file) {
        if (error)
            *error =
                file.failure == FileContents::TooLarge
                    ? Error(ArchiveErrorDomain, TooComplex, QStringLiteral("%1 is too large for an archive").arg(path))
                    : Error(ArchiveErrorDomain, ReadFailed,
                            QStringLiteral("cannot read %1: %2").arg(path, file.reason));
        return {};
    }
    return unarchivedObjectOfClasses(classes, file.bytes, error);
}

ObjectRef KeyedUnarchiver::unarchivedObjectOfClass(const QMetaObject* cls, const QByteArray& data, Error* error) {
    const ObjectRef obj = unboxObject(unarchivedObjectOfClasses({cls}, data, error));
    return obj && obj->isKindOfClass(cls) ? obj : nullptr;
}

void KeyedUnarchiver::setClass(const QMetaObject* cls, const QString& archivedName) {
    if (cls)
        r_->localClasses.insert(archivedName, cls);
    else
        r_->localClasses.remove(archivedName);
}

void KeyedUnarchiver::setClassForClassName(const QMetaObject* cls, const QString& archivedName) {
    if (cls) setClassAlias(archivedName, nameOfClass(cls));
}

void KeyedUnarchiver::setAllowedClasses(const QList<const QMetaObject*>& classes) {
    QList<const QMetaObject*> allowed;
    for (const QMetaObject* c : classes)
        if (c) allowed.append(c);
    r_->setAllowed(allowed);
}
const QList<const QMetaObject*>& KeyedUnarchiver::allowedClasses() const { return r_->allowed; }

QVariant KeyedUnarchiver::decodeTopLevelObjectForKey(const QString& key) {
    if (r_->failed()) return {};
    const BinaryPlist::Node node = r_->find(r_->top, escapedKey(key));
    if (!node.isValid()) return r_->fail(MissingRoot, QStringLiteral("archive has no \"%1\" object").arg(key));
    r_->leaveScopesTo(1);
    return r_->decodeNode(node);
}

bool KeyedUnarchiver::containsValueForKey(const QString& key) const { return r_->lookup(key).isValid(); }

QVariant KeyedUnarchiver::decodeObjectForKey(const QString& key) { return r_->decodeNode(r_->lookup(key)); }

ObjectRef KeyedUnarchiver::decodeObjectOfClass(const QMetaObject* cls, const QString& key) {
    const ObjectRef obj = unboxObject(decodeObjectForKey(key));
    return obj && cls && obj->isKindOfClass(cls) ? obj : nullptr;
}

ObjectRef KeyedUnarchiver::decodeObjectOfClasses(const QList<const QMetaObject*>& classes, const QString& key) {
    const QList<const QMetaObject*> saved = r_->allowed;
    QList<const QMetaObject*> widened = saved;
    for (const QMetaObject* c : classes)
        if (c) widened.append(c);
    r_->setAllowed(widened);
    const ObjectRef obj = unboxObject(decodeObjectForKey(key));
    r_->setAllowed(saved);
    if (!obj) return nullptr;
    for (const QMetaObject* c : classes)
        if (c && obj->isKindOfClass(c)) return obj;
    return nullptr;
}

QString KeyedUnarchiver::decodeStringForKey(const QString& key) {
    const QVariant v = decodeObjectForKey(key);
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

QVariantList KeyedUnarchiver::decodeArrayForKey(const QString& key) {
    const QVariant v = decodeObjectForKey(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantMap KeyedUnarchiver::decodeDictionaryForKey(const QString& key) {
    const QVariant v = decodeObjectForKey(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray KeyedUnarchiver::decodeBytesForKey(const QString& key) { return r_->bytesAt(r_->lookup(key)); }

bool KeyedUnarchiver::decodeBoolForKey(const QString& key) { return r_->boolAt(r_->lookup(key)); }

qint32 KeyedUnarchiver::decodeInt32ForKey(const QString& key) {
    const qint64 v = decodeInt64ForKey(key);
    return v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max() ? 0 : qint32(v);
}

qint64 KeyedUnarchiver::decodeInt64ForKey(const QString& key) { return r_->integerAt(r_->lookup(key)); }

qint64 KeyedUnarchiver::decodeIntegerForKey(const QString& key) { return decodeInt64ForKey(key); }

float KeyedUnarchiver::decodeFloatForKey(const QString& key) { return float(decodeDoubleForKey(key)); }

double KeyedUnarchiver::decodeDoubleForKey(const QString& key) { return r_->doubleAt(r_->lookup(key)); }

QPointF KeyedUnarchiver::decodeCGPointForKey(const QString& key) { return r_->pointAt(r_->lookup(key)); }

// The forms with a default look the key up once.
bool KeyedUnarchiver::decodeBoolForKey(const QString& key, bool defaultBool) {
    return r_->valueOr(key, defaultBool, &Reader::boolAt);
}
double KeyedUnarchiver::decodeDoubleForKey(const QString& key, double defaultDouble) {
    return r_->valueOr(key, defaultDouble, &Reader::doubleAt);
}
qint64 KeyedUnarchiver::decodeIntegerForKey(const QString& key, qint64 defaultInteger) {
    return r_->valueOr(key, defaultInteger, &Reader::integerAt);
}
QPointF KeyedUnarchiver::decodeCGPointForKey(const QString& key, const QPointF& defaultPoint) {
    return r_->valueOr(key, defaultPoint, &Reader::pointAt);
}
QVariant KeyedUnarchiver::decodeObjectForKey(const QString& key, const QVariant& defaultObject) {
    return r_->valueOr(key, defaultObject, &Reader::decodeNode);
}

Vector4 KeyedUnarchiver::decodeVector4ForKey(const QString& key, const Vector4& defaultVector4) {
    return r_->vector4At(r_->lookup(key), defaultVector4);
}

Vector3 KeyedUnarchiver::decodeVector3ForKey(const QString& key) { return r_->vector3At(r_->lookup(key)); }

Vector3 KeyedUnarchiver::decodeVector3ForKey(const QString& key, const Vector3& defaultVector3) {
    return r_->valueOr(key, defaultVector3, &Reader::vector3At);
}

bool KeyedUnarchiver::containsValueForKey(const ArchiveKey& key) const { return r_->lookup(key).isValid(); }
QVariant KeyedUnarchiver::decodeObjectForKey(const ArchiveKey& key) { return r_->decodeNode(r_->lookup(key)); }
QVariant KeyedUnarchiver::decodeObjectForKey(const ArchiveKey& key, const QVariant& defaultObject) {
    return r_->valueOr(key, defaultObject, &Reader::decodeNode);
}
bool KeyedUnarchiver::decodeBoolForKey(const ArchiveKey& key, bool defaultBool) {
    return r_->valueOr(key, defaultBool, &Reader::boolAt);
}
double KeyedUnarchiver::decodeDoubleForKey(const ArchiveKey& key, double defaultDouble) {
    return r_->valueOr(key, defaultDouble, &Reader::doubleAt);
}
qint64 KeyedUnarchiver::decodeIntegerForKey(const ArchiveKey& key, qint64 defaultInteger) {
    return r_->valueOr(key, defaultInteger, &Reader::integerAt);
}
QPointF KeyedUnarchiver::decodeCGPointForKey(const ArchiveKey& key, const QPointF& defaultPoint) {
    return r_->valueOr(key, defaultPoint, &Reader::pointAt);
}
Vector4 KeyedUnarchiver::decodeVector4ForKey(const ArchiveKey& key, const Vector4& defaultVector4) {
    return r_->vector4At(r_->lookup(key), defaultVector4);
}
bool KeyedUnarchiver::decodeArrayMembersForKey(const ArchiveKey& key, QVariant* members, qsizetype count) {
    return count >= 0 && r_->arrayMembersInPlace(r_->lookup(key), members, quint64(count));
}
Vector3 KeyedUnarchiver::decodeVector3ForKey(const ArchiveKey& key) { return r_->vector3At(r_->lookup(key)); }
Vector3 KeyedUnarchiver::decodeVector3ForKey(const ArchiveKey& key, const Vector3& defaultVector3) {
    return r_->valueOr(key, defaultVector3, &Reader::vector3At);
}

const Error& KeyedUnarchiver::error() const { return r_->error; }

void KeyedUnarchiver::failWithError(const Error& error) {
    if (!r_->broken) r_->error = error;
    r_->broken = true;
}

void KeyedUnarchiver::finishDecoding() { r_->leaveScopesTo(0); }

} // namespace foundation
