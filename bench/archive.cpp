// bench-deps: Quillon::foundation
// Keyed archives: our full decode and encode of a large archive (about 24,000 objects:
// an array of 4,000 dictionaries of strings, numbers and boxed points) beside two others on the
// same bytes. The floor does the least work of each: decoding parses the binary property
// list into its flat object table and builds the same value tree from it (checked equal);
// encoding walks the same tree and writes the same bytes (compared). libplist, a peer,
// parses the bytes into its tree and writes its tree. Ours and the floor alternate in one run
// (the peer's decode runs after them); minimums.

#include "flat_plist.h"

#include <platform/foundation/archiver.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHash>
#include <QPointF>

#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using flatplist::bigEndian;
using flatplist::FlatObject;
using flatplist::FlatTable;

// Names, indexes, weights and points differ from item to item, while the kind strings repeat after
// seven. The archive therefore exercises both new objects and the reuse of stored ones.
QVariant largeTree() {
    QVariantList groups;
    for (int g = 0; g < 40; ++g) {
        QVariantList items;
        for (int i = 0; i < 100; ++i) {
            const int n = g * 100 + i;
            items.append(QVariantMap{
                {"name", QStringLiteral("item %1").arg(n)},
                {"kind", QStringLiteral("kind %1").arg(n % 7)},
                {"index", n},
                {"weight", n * 0.25},
                {"position", QPointF(n * 1.5, -n)},
            });
        }
        // Appending one QVariantList to another adds its elements, not the list as a single
        // element. The result is one flat list of 40 * 100 = 4000 maps, the size the decode
        // benchmark checks for.
        groups.append(items);
    }
    return groups;
}

const QVariant& tree() {
    static const QVariant t = largeTree();
    return t;
}

// Encoded once, on first use, and kept. The decoders all read these bytes, and the encode
// benchmark compares its output with them.
const QByteArray& archive() {
    static const QByteArray a = foundation::KeyedArchiver::archivedDataWithRootObject(tree());
    return a;
}

// The floor's decode: the same value tree built from the parsed table, each object once
// (by its UID), maps filled in key order. It reads only the classes this archive holds
// and checks no class list; ours must read every class a story uses and refuse others.
struct TreeFromTable {
    enum Class : int8_t { Unread, List, Map, Point, Other };
    // Held by reference, so the table must outlive this object.
    const FlatTable& t;
    int64_t objectsArray = -1;
    std::vector<QVariant> decoded;
    // Kept apart from the values because an invalid QVariant is also a proper result, as for UID
    // 0, and could not mark an entry as unread.
    std::vector<bool> done;
    std::vector<Class> classes; // by the UID of a class entry

    explicit TreeFromTable(const FlatTable& table) : t(table) {
        objectsArray = t.find(t.top, "$objects");
        // Without "$objects" the caches stay empty, so every UID fails the range checks and
        // nothing is read through the index -1.
        const size_t n = objectsArray < 0 ? 0 : t.objects[size_t(objectsArray)].count;
        decoded.resize(n);
        done.resize(n);
        classes.resize(n, Unread);
    }

    QVariant root() {
        const int64_t topDict = t.find(t.top, "$top");
        if (objectsArray < 0 || topDict < 0) return {};
        return value(t.find(uint32_t(topDict), "root"));
    }

    QString text(const FlatObject& o) const { return flatplist::textOf(o); }

    // The object under a UID object.
    QVariant value(int64_t uidObject) {
        // In a binary property list the high half of the marker byte is the type, and 8 is a UID.
        // Anything else, a failed lookup of -1 included, gives an invalid value.
        if (uidObject < 0 || t.objects[size_t(uidObject)].marker >> 4 != 0x8) return {};
        const FlatObject& u = t.objects[size_t(uidObject)];
        const uint64_t uid = bigEndian(u.payload, int(u.payloadSize));
        if (uid >= decoded.size()) return {};
        if (!done[uid]) {
            // Two numberings meet here: a UID counts entries of "$objects", and the reference
            // stored at that place gives the index into the flat table. UID 3 is the fourth
            // reference of the array, whichever table index that holds.
            decoded[uid] = object(t.refs[t.objects[size_t(objectsArray)].firstRef + uid], uid);
            done[uid] = true;
        }
        return decoded[uid];
    }

    Class classOf(int64_t uidObject) {
        if (uidObject < 0) return Other;
        const FlatObject& u = t.objects[size_t(uidObject)];
        const uint64_t uid = bigEndian(u.payload, int(u.payloadSize));
        if (uid >= classes.size()) return Other;
        // The names are compared once per class entry. The 4000 maps share one entry, so all but
        // the first find the answer in the cache.
        if (classes[uid] == Unread) {
            const int64_t entry = t.refs[t.objects[size_t(objectsArray)].firstRef + uid];
            const int64_t name = t.find(uint32_t(entry), "$classname");
            const QString n = name < 0 ? QString() : text(t.objects[size_t(name)]);
            classes[uid] = n == u"NSMutableArray" || n == u"NSArray"             ? List
                           : n == u"NSMutableDictionary" || n == u"NSDictionary" ? Map
                           : n == u"NSValue"                                     ? Point
                                                                                 : Other;
        }
        return classes[uid];
    }

    // Takes both numbers of the object: index finds its bytes and members in the table, uid only
    // serves to recognize entry 0.
    QVariant object(uint32_t index, uint64_t uid) {
        const FlatObject& o = t.objects[index];
        switch (o.marker >> 4) {
        case 0x0:
            return o.marker == 0x09 ? QVariant(true) : o.marker == 0x08 ? QVariant(false) : QVariant();
        case 0x1:
            // An eight-byte payload cast to qint64 gives back negative numbers, since they are
            // stored in two's complement.
            return qint64(bigEndian(o.payload, int(o.payloadSize)));
        case 0x2: {
            const uint64_t bits = bigEndian(o.payload, int(o.payloadSize));
            // Reals come as four or eight bytes. The short form has to pass through float, as its
            // bits mean something else when read as a double.
            if (o.payloadSize == 4) {
                float f;
                const auto b = uint32_t(bits);
                std::memcpy(&f, &b, 4);
                return double(f);
            }
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        case 0x5:
        case 0x6:
            // Entry 0 holds the string "$null", which stands for no value and must not come out as
            // text.
            return uid == 0 ? QVariant() : QVariant(text(o));
        case 0xD:
            break;
        default:
            return {};
        }
        // Gives the references of an array member as a pointer into the table and a length. A
        // missing member, or one that is no array, gives length 0, so the loops below do not run.
        const auto members = [&](const char* key) -> std::pair<const uint32_t*, uint32_t> {
            const int64_t a = t.find(index, key);
            if (a < 0 || t.objects[size_t(a)].marker >> 4 != 0xA) return {nullptr, 0};
            return {t.refs.data() + t.objects[size_t(a)].firstRef, t.objects[size_t(a)].count};
        };
        switch (classOf(t.find(index, "$class"))) {
        case List: {
            const auto [refs, n] = members("NS.objects");
            QVariantList list;
            list.reserve(n);
            for (uint32_t i = 0; i < n; ++i) list.append(value(refs[i]));
            return list;
        }
        case Map: {
            const auto [keys, n] = members("NS.keys");
            const auto [values, m] = members("NS.objects");
            if (n != m) return {};
            QVariantMap map;
            // The end is a good insertion hint because the encoder writes keys in QVariantMap
            // order, so each new key belongs last. A key out of order would still land in its
            // right place, only more slowly.
            for (uint32_t i = 0; i < n; ++i) map.insert(map.cend(), value(keys[i]).toString(), value(values[i]));
            return map;
        }
        case Point: {
            const int64_t s = t.find(index, "NS.pointval");
            // The point is stored as a UID to a string such as "{1.5, -1}". The Latin-1 copy needs
            // a name of its own because the view passed on points into it.
            const QByteArray ascii = value(s).toString().toLatin1();
            return flatplist::pointFromText(std::string_view(ascii.constData(), size_t(ascii.size())));
        }
        default:
            return {};
        }
    }
};

// The floor's encode: the same tree walked and numbered as a keyed archive numbers it,
// each plist object's bytes made once, then the same bytes written. It knows only the
// kinds this tree holds and shares no container by address; ours must write every kind
// a story holds and store a shared container once.
struct TableFromTree {
    // Objects are numbered by their place in the vector, and containers refer to one another by
    // that number. For a dictionary count is the number of pairs, so it owns 2 * count references.
    struct Object {
        bool container;
        uint32_t start, count; // bytes in blob, or refs (dictionaries: keys, then values)
        bool dict;
    };
    std::vector<Object> objects;
    QByteArray blob;
    std::vector<uint32_t> refs;
    // Two levels of reuse: strings gives the number of a plist object, uidStrings the place in
    // "$objects". A string such as "NS.keys" may exist as a plist object without ever getting a
    // UID.
    QHash<QString, uint32_t> strings, uidStrings, points; // plist strings; archive strings; boxed points
    QHash<qint64, uint32_t> integers, uidIntegers;
    QHash<quint64, uint32_t> reals, uidReals, uids;
    // Entry 0 is reserved for "$null" and filled in by archive(). Real entries thus start at UID
    // 1, which leaves 0 free to mean "not written yet" for the class entries.
    std::vector<uint32_t> archived{0}; // "$objects", by UID
    uint32_t arrayClass = 0, mapClass = 0, valueClass = 0;
    bool failed = false;

    // Closes an object made of everything appended to blob since start. Callers note the size
    // first and append nothing foreign in between, or the object would take in those bytes.
    uint32_t scalar(qsizetype start) {
        objects.push_back({false, uint32_t(start), uint32_t(blob.size() - start), false});
        return uint32_t(objects.size() - 1);
    }
    void appendBE(uint64_t v, int bytes) {
        char b[8];
        for (int i = 0; i < bytes; ++i) b[i] = char(v >> (8 * (bytes - 1 - i)));
        blob.append(b, bytes);
    }
    static int bytesFor(uint64_t v) { return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFFFFu ? 4 : 8; }
    void appendInt(qint64 v) {
        // Shorter integers are read as unsigned, so a negative number needs the full eight bytes:
        // -1 becomes 0x13 followed by eight 0xFF.
        if (v < 0) {
            blob.append(char(0x13));
            appendBE(uint64_t(v), 8);
            return;
        }
        const int bytes = bytesFor(uint64_t(v));
        // The low half of the marker is the power of two of the length. 300 needs two bytes, so it
        // is written 0x11 0x01 0x2C.
        blob.append(char(0x10 | (bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3)));
        appendBE(uint64_t(v), bytes);
    }
    void appendMarker(QByteArray& out, uint8_t type, uint64_t count) {
        // Up to 14 the count fits in the marker itself. From 15 on the low half is 0xF and an
        // integer object follows: an ASCII string of 20 characters starts 0x5F 0x10 0x14.
        if (count < 15) {
            out.append(char((type << 4) | count));
            return;
        }
        out.append(char((type << 4) | 0x0F));
        QByteArray& b = blob;
        // appendInt writes to blob only, so the two buffers trade places while it runs and trade
        // back afterwards. When out is blob itself, the swaps change nothing.
        std::swap(b, out);
        appendInt(qint64(count));
        std::swap(b, out);
    }

    uint32_t string(const QString& s) {
        if (auto it = strings.constFind(s); it != strings.cend()) return *it;
        const qsizetype start = blob.size();
        const bool ascii = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
        // The count is in characters, not bytes. Text with any character from 0x80 up is written
        // whole as UTF-16, two bytes for each unit.
        appendMarker(blob, ascii ? 0x5 : 0x6, uint64_t(s.size()));
        if (ascii)
            blob.append(s.toLatin1());
        else
            for (QChar c : s) appendBE(c.unicode(), 2);
        return strings[s] = scalar(start);
    }
    uint32_t key(const char* k) { return string(QString::fromLatin1(k)); }
    uint32_t integer(qint64 v) {
        if (auto it = integers.constFind(v); it != integers.cend()) return *it;
        const qsizetype start = blob.size();
        appendInt(v);
        return integers[v] = scalar(start);
    }
    uint32_t real(double v) {
        quint64 bits;
        // Keyed by bit pattern, not by value: 0.0 and -0.0 compare equal but must keep their own
        // bytes.
        std::memcpy(&bits, &v, 8);
        if (auto it = reals.constFind(bits); it != reals.cend()) return *it;
        const qsizetype start = blob.size();
        blob.append(char(0x23));
        appendBE(bits, 8);
        return reals[bits] = scalar(start);
    }
    uint32_t uid(quint64 v) {
        if (auto it = uids.constFind(v); it != uids.cend()) return *it;
        const qsizetype start = blob.size();
        const int bytes = bytesFor(v);
        // Unlike integers, a UID stores its length minus one in the marker: 300 is written 0x81
        // 0x01 0x2C.
        blob.append(char(0x80 | (bytes - 1)));
        appendBE(v, bytes);
        return uids[v] = scalar(start);
    }
    uint32_t container(bool dict, std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
        const auto start = uint32_t(refs.size());
        // The format wants all keys before all values, so the pairs are split over two passes.
        // Entries keep the order the caller lists them in.
        for (const auto& e : entries) refs.push_back(e.first);
        for (const auto& e : entries) refs.push_back(e.second);
        objects.push_back({true, start, uint32_t(entries.size()), dict});
        return uint32_t(objects.size() - 1);
    }
    uint32_t array(const std::vector<uint32_t>& items) {
        const auto start = uint32_t(refs.size());
        refs.insert(refs.end(), items.begin(), items.end());
        objects.push_back({true, start, uint32_t(items.size()), false});
        return uint32_t(objects.size() - 1);
    }

    uint32_t add(uint32_t object) {
        archived.push_back(object);
        return uint32_t(archived.size() - 1);
    }
    uint32_t classEntry(uint32_t& entry, std::initializer_list<const char*> chain) {
        // Each class is described once, when the first object of that class is finished; later
        // objects get the same UID.
        if (entry) return entry;
        // The order of these calls decides the object numbers, and with them the bytes. Here and
        // in value(), moving a call that may create an object makes the comparison in the encode
        // benchmark fail.
        const uint32_t nameKey = key("$classname"), name = key(*chain.begin()), chainKey = key("$classes");
        std::vector<uint32_t> names;
        for (const char* c : chain) names.push_back(key(c));
        const uint32_t chainArray = array(names);
        return entry = add(container(true, {{nameKey, name}, {chainKey, chainArray}}));
    }
    uint32_t archivedString(const QString& s) {
        if (auto it = uidStrings.constFind(s); it != uidStrings.cend()) return *it;
        return uidStrings[s] = add(string(s));
    }

    uint32_t value(const QVariant& v) {
        switch (v.metaType().id()) {
        case QMetaType::QString:
            return archivedString(v.toString());
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const qint64 n = v.toLongLong();
            // The plist integer can exist before its UID does: every boxed point uses integer(1)
            // for "NS.special", and the item with index 1 then gets an entry in "$objects" that
            // refers to the same object.
            const uint32_t o = integer(n);
            if (auto it = uidIntegers.constFind(n); it != uidIntegers.cend()) return *it;
            return uidIntegers[n] = add(o);
        }
        case QMetaType::Double: {
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            const uint32_t o = real(d);
            if (auto it = uidReals.constFind(bits); it != uidReals.cend()) return *it;
            return uidReals[bits] = add(o);
        }
        case QMetaType::QPointF: {
            const QPointF p = v.toPointF();
            const QString text = u'{' + QString::number(p.x(), 'g', QLocale::FloatingPointShortest) +
                                 QStringLiteral(", ") + QString::number(p.y(), 'g', QLocale::FloatingPointShortest) +
                                 u'}';
            if (auto it = points.constFind(text); it != points.cend()) return *it;
            // Takes the UID before anything inside the point is stored, so a parent is numbered
            // ahead of its contents. The 0 is a placeholder, replaced through the index once the
            // dictionary exists; a reference into the vector would not survive its growth.
            const uint32_t at = add(0);
            points.insert(text, at);
            const uint32_t special = integer(1), pointText = uid(archivedString(text));
            const uint32_t specialKey = key("NS.special"), pointKey = key("NS.pointval");
            const uint32_t cls = classEntry(valueClass, {"NSValue", "NSObject"});
            archived[at] = container(true, {{specialKey, special}, {pointKey, pointText}, {key("$class"), uid(cls)}});
            return at;
        }
        case QMetaType::QVariantList: {
            const uint32_t at = add(0);
            std::vector<uint32_t> members;
            const QVariantList list = v.toList();
            members.reserve(size_t(list.size()));
            for (const QVariant& m : list) members.push_back(uid(value(m)));
            const uint32_t membersKey = key("NS.objects"), membersArray = array(members);
            const uint32_t cls = classEntry(arrayClass, {"NSMutableArray", "NSArray", "NSObject"});
            archived[at] = container(true, {{membersKey, membersArray}, {key("$class"), uid(cls)}});
            return at;
        }
        case QMetaType::QVariantMap: {
            const uint32_t at = add(0);
            const QVariantMap map = v.toMap();
            std::vector<uint32_t> keys, values;
            keys.reserve(size_t(map.size()));
            values.reserve(size_t(map.size()));
            // All keys are numbered before the first value. In this tree the list is UID 1 and the
            // first map UID 2; its five keys take 3 to 7, and its first value, index 0, takes 8.
            for (auto it = map.cbegin(); it != map.cend(); ++it) keys.push_back(uid(archivedString(it.key())));
            for (auto it = map.cbegin(); it != map.cend(); ++it) values.push_back(uid(value(*it)));
            const uint32_t keysKey = key("NS.keys"), keysArray = array(keys);
            const uint32_t valuesKey = key("NS.objects"), valuesArray = array(values);
            const uint32_t cls = classEntry(mapClass, {"NSMutableDictionary", "NSDictionary", "NSObject"});
            archived[at] = container(true, {{keysKey, keysArray}, {valuesKey, valuesArray}, {key("$class"), uid(cls)}});
            return at;
        }
        default:
            // An unknown kind does not stop the walk. The flag makes archive() return an empty
            // array at the end, so the placeholder 0 never reaches any output.
            failed = true;
            return 0;
        }
    }

    QByteArray archive(const QVariant& root) {
        archived[0] = key("$null");
        const uint32_t rootRef = uid(value(root));
        const uint32_t top = container(true, {{key("root"), rootRef}});
        const uint32_t versionKey = key("$version"), version = integer(100000);
        const uint32_t archiverKey = key("$archiver"), archiver = key("NSKeyedArchiver");
        // The list of archived objects is copied into refs here, so everything that adds an entry
        // must have run before.
        const uint32_t topKey = key("$top"), objectsKey = key("$objects"), objectsArray = array(archived);
        const uint32_t plistTop = container(
            true, {{versionKey, version}, {archiverKey, archiver}, {topKey, top}, {objectsKey, objectsArray}});
        if (failed) return {};
        const uint64_t count = objects.size();
        // Chosen from the count, not the highest index, so 256 objects already take two bytes per
        // reference.
        const int refSize = bytesFor(count);
        QByteArray out("bplist00");
        out.reserve(qsizetype(8 + blob.size() + qsizetype(refs.size()) * refSize + qsizetype(count) * 6 + 32));
        std::vector<uint64_t> offsets;
        offsets.reserve(count);
        const auto appendTo = [&](uint64_t v, int bytes) {
            char b[8];
            for (int i = 0; i < bytes; ++i) b[i] = char(v >> (8 * (bytes - 1 - i)));
            out.append(b, bytes);
        };
        for (const Object& o : objects) {
            // Offsets count from the start of the file: the first object is at 8, right after the
            // header.
            offsets.push_back(uint64_t(out.size()));
            if (!o.container) {
                out.append(blob.constData() + o.start, o.count);
                continue;
            }
            appendMarker(out, o.dict ? 0xD : 0xA, o.count);
            const uint32_t n = o.dict ? 2 * o.count : o.count;
            for (uint32_t i = 0; i < n; ++i) appendTo(refs[o.start + i], refSize);
        }
        const uint64_t tableAt = uint64_t(out.size());
        // Offsets only grow, so the last one decides the width of all.
        const int offsetSize = bytesFor(offsets.empty() ? 0 : offsets.back());
        for (uint64_t off : offsets) appendTo(off, offsetSize);
        // The trailer is always 32 bytes, 6 + 1 + 1 + 3 * 8, because a reader finds it by counting
        // back from the end of the file.
        out.append(QByteArray(6, '\0'));
        out.append(char(offsetSize));
        out.append(char(refSize));
        appendTo(count, 8);
        appendTo(plistTop, 8);
        appendTo(tableAt, 8);
        return out;
    }
};

// Equal values of the same types, all the way down.
bool sameTree(const QVariant& a, const QVariant& b) {
    // The types are compared first because QVariant's own comparison converts between number
    // types, so an integer 1 would equal a double 1.0.
    if (a.metaType() != b.metaType()) return false;
    if (a.metaType().id() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameTree(x[i], y[i])) return false;
        return true;
    }
    if (a.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys()) return false;
        // The key lists are equal and both maps are sorted, so the two iterators stay on the same
        // key.
        for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j)
            if (!sameTree(*i, *j)) return false;
        return true;
    }
    return a == b;
}

// Each side in a function of its own, its result destroyed there, so that callgrind
// (--toggle-collect) counts one side alone, destruction included.
[[gnu::noinline]] void decodeOurs(const QByteArray& data) {
    foundation::Error error;
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses({}, data, &error);
    benchmark::DoNotOptimize(root);
}

[[gnu::noinline]] void decodeFloor(const QByteArray& data) {
    FlatTable t;
    // Parsing belongs to the measured work, as ours also starts from the raw bytes.
    if (!t.parse(data)) return;
    const QVariant root = TreeFromTable(t).root();
    benchmark::DoNotOptimize(root);
}

[[gnu::noinline]] void decodePeer(const QByteArray& data) {
    plist_t root = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    benchmark::DoNotOptimize(root);
    plist_free(root);
}

template <class F> double millisecondsOf(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Decoding: ours, the flat-table floor and libplist's parse, alternately.
void BM_DecodeArchive(benchmark::State& state) {
    const QByteArray& data = archive();
    foundation::Error error;
    const QVariant decoded = foundation::KeyedUnarchiver::unarchivedObjectOfClasses({}, data, &error);
    FlatTable table;
    // Everything up to the loop is untimed. It also builds the shared archive, so the first
    // measured round does not pay for that.
    if (error || !table.parse(data)) {
        state.SkipWithError("the archive did not decode");
        return;
    }
    const QVariant floorTree = TreeFromTable(table).root();
    if (!sameTree(floorTree, decoded) || decoded.toList().size() != 4000) {
        state.SkipWithError("the floor does not build the tree ours decodes");
        return;
    }
    // Starting from infinity lets the first round replace each figure; after that only a faster
    // round does, which keeps interruptions by other programs out of the result.
    double ours = kInf, floor = kInf, peer = kInf;
    for (auto _ : state) {
        ours = std::min(ours, millisecondsOf([&] { decodeOurs(data); }));
        floor = std::min(floor, millisecondsOf([&] { decodeFloor(data); }));
    }
    // The peer on its own afterwards: the heap its freed nodes leave would be tidied up
    // by whichever side ran next, work that is neither ours nor the floor's.
    for (int i = 0; i < 10; ++i) peer = std::min(peer, millisecondsOf([&] { decodePeer(data); }));
    state.counters["plist_objects"] = double(table.objects.size());
    state.counters["ours_ms"] = ours;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = ours / floor;
    state.counters["libplist_ms"] = peer;
}
BENCHMARK(BM_DecodeArchive)->Unit(benchmark::kMillisecond)->Iterations(30);

// Encoding: ours and the floor from the tree, libplist writing its tree.
void BM_EncodeArchive(benchmark::State& state) {
    const QVariant& root = tree();
    // Ours is encoded anew and compared as well, which shows that a second run over the same tree
    // gives the same bytes.
    if (TableFromTree().archive(root) != archive() ||
        foundation::KeyedArchiver::archivedDataWithRootObject(root) != archive()) {
        state.SkipWithError("the floor does not write the bytes ours writes");
        return;
    }
    // Parsed once outside the loop, so that the peer's time covers only writing its tree and
    // freeing the result.
    plist_t parsed = nullptr;
    plist_from_bin(archive().constData(), uint32_t(archive().size()), &parsed);
    double ours = kInf, floor = kInf, peer = kInf;
    for (auto _ : state) {
        ours = std::min(ours, millisecondsOf([&] {
                            benchmark::DoNotOptimize(foundation::KeyedArchiver::archivedDataWithRootObject(root));
                        }));
        floor = std::min(floor, millisecondsOf([&] { benchmark::DoNotOptimize(TableFromTree().archive(root)); }));
        peer = std::min(peer, millisecondsOf([&] {
                            char* out = nullptr;
                            uint32_t len = 0;
                            plist_to_bin(parsed, &out, &len);
                            benchmark::DoNotOptimize(out);
                            plist_to_bin_free(out);
                        }));
    }
    plist_free(parsed);
    state.counters["ours_ms"] = ours;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = ours / floor;
    state.counters["libplist_ms"] = peer;
}
BENCHMARK(BM_EncodeArchive)->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

BENCHMARK_MAIN();
