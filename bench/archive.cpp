// bench-deps: Quillon::foundation
// Keyed archives: our full decode and encode of a large archive (about 24,000 objects:
// an array of 4,000 dictionaries of strings, numbers and boxed points) beside two others on the
// same bytes. The floor does the least work of each: decoding parses the binary property
// list into its flat object table and builds the same value tree from it (checked equal);
// encoding writes that table back as the same bytes. libplist, a peer, parses the bytes into its
// tree and writes its tree. Ours, the floor and the peer alternate in one run; minimums.

#include <platform/foundation/archiver.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPointF>

#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace {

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
        groups.append(items);
    }
    return groups;
}

const QVariant& tree() {
    static const QVariant t = largeTree();
    return t;
}

const QByteArray& archive() {
    static const QByteArray a = foundation::KeyedArchiver::archivedDataWithRootObject(tree());
    return a;
}

// ---- The floor: the flat object table of a binary property list ----

uint64_t bigEndian(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

struct FlatObject {
    uint8_t marker = 0;       // type in the high nibble
    uint32_t payloadSize = 0; // bytes of a scalar's payload
    const uint8_t* payload = nullptr;
    uint32_t count = 0;    // items (arrays), entries (dictionaries)
    uint32_t firstRef = 0; // into FlatTable::refs: arrays' items, dictionaries' keys then values
};

struct FlatTable {
    std::vector<FlatObject> objects;
    std::vector<uint32_t> refs; // resolved: indices into objects
    uint32_t top = 0;
    int offsetSize = 0, refSize = 0;

    // Parses and checks; false for anything damaged.
    bool parse(const QByteArray& plist) {
        const auto* d = reinterpret_cast<const uint8_t*>(plist.constData());
        const uint64_t n = uint64_t(plist.size());
        if (n < 40 || std::memcmp(d, "bplist00", 8) != 0) return false;
        const uint8_t* t = d + n - 32;
        offsetSize = t[6];
        refSize = t[7];
        const uint64_t count = bigEndian(t + 8, 8), tableAt = bigEndian(t + 24, 8);
        top = uint32_t(bigEndian(t + 16, 8));
        if (offsetSize < 1 || refSize < 1 || tableAt + count * uint64_t(offsetSize) > n - 32 || top >= count)
            return false;
        objects.assign(count, {});
        refs.clear();
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t at = bigEndian(d + tableAt + i * uint64_t(offsetSize), offsetSize);
            if (at >= tableAt) return false;
            FlatObject& o = objects[i];
            o.marker = d[at++];
            const uint8_t kind = o.marker >> 4, low = o.marker & 0x0F;
            uint64_t length = low;
            const bool counted = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xD;
            if (counted && low == 0x0F) {
                const int bytes = 1 << (d[at] & 0x0F);
                length = bigEndian(d + at + 1, bytes);
                at += 1 + uint64_t(bytes);
            }
            o.payload = d + at;
            if (kind == 0xA || kind == 0xD) {
                const uint64_t m = kind == 0xD ? 2 * length : length;
                if (at + m * uint64_t(refSize) > tableAt) return false;
                o.count = uint32_t(length);
                o.firstRef = uint32_t(refs.size());
                for (uint64_t r = 0; r < m; ++r) {
                    const uint64_t ref = bigEndian(d + at + r * uint64_t(refSize), refSize);
                    if (ref >= count) return false;
                    refs.push_back(uint32_t(ref));
                }
            } else {
                const uint64_t size = kind == 0x0                  ? 0
                                      : kind == 0x1 || kind == 0x2 ? uint64_t(1) << low
                                      : kind == 0x3                ? 8
                                      : kind == 0x6                ? 2 * length
                                      : kind == 0x8                ? uint64_t(low) + 1
                                                                   : length;
                if (at + size > tableAt) return false;
                o.payloadSize = uint32_t(size);
            }
        }
        return true;
    }

    // The same table written back: objects in order, then the offsets and the trailer.
    QByteArray write() const {
        QByteArray out;
        out.reserve(qsizetype(objects.size() * 8 + refs.size() * size_t(refSize) + 64));
        out.append("bplist00", 8);
        std::vector<uint64_t> offsets(objects.size());
        auto appendBE = [&](uint64_t v, int bytes) {
            for (int i = bytes - 1; i >= 0; --i) out.append(char(v >> (8 * i)));
        };
        auto appendCount = [&](uint8_t kind, uint32_t length) {
            if (length < 15) {
                out.append(char((kind << 4) | length));
                return;
            }
            out.append(char((kind << 4) | 0x0F));
            const int log = length < 0x100 ? 0 : length < 0x10000 ? 1 : 2;
            out.append(char(0x10 | log));
            appendBE(length, 1 << log);
        };
        for (size_t i = 0; i < objects.size(); ++i) {
            const FlatObject& o = objects[i];
            offsets[i] = uint64_t(out.size());
            const uint8_t kind = o.marker >> 4;
            if (kind == 0xA || kind == 0xD) {
                appendCount(kind, o.count);
                const uint32_t m = kind == 0xD ? 2 * o.count : o.count;
                for (uint32_t r = 0; r < m; ++r) appendBE(refs[o.firstRef + r], refSize);
                continue;
            }
            if (kind == 0x4 || kind == 0x5 || kind == 0x6)
                appendCount(kind, kind == 0x6 ? o.payloadSize / 2 : o.payloadSize);
            else
                out.append(char(o.marker));
            out.append(reinterpret_cast<const char*>(o.payload), qsizetype(o.payloadSize));
        }
        const uint64_t tableAt = uint64_t(out.size());
        for (uint64_t off : offsets) appendBE(off, offsetSize);
        out.append(QByteArray(6, '\0'));
        out.append(char(offsetSize));
        out.append(char(refSize));
        appendBE(objects.size(), 8);
        appendBE(top, 8);
        appendBE(tableAt, 8);
        return out;
    }

    // The value under an ASCII key of a dictionary object, or -1.
    int64_t find(uint32_t dict, const char* key) const {
        const FlatObject& o = objects[dict];
        const size_t length = std::strlen(key);
        for (uint32_t k = 0; k < o.count; ++k) {
            const FlatObject& name = objects[refs[o.firstRef + k]];
            if (name.marker >> 4 == 0x5 && name.payloadSize == length && std::memcmp(name.payload, key, length) == 0)
                return refs[o.firstRef + o.count + k];
        }
        return -1;
    }
    // The object a UID object refers to, as an index of "$objects", or -1.
    int64_t member(uint32_t objectsArray, int64_t uidObject) const {
        if (uidObject < 0 || objects[size_t(uidObject)].marker >> 4 != 0x8) return -1;
        const FlatObject& u = objects[size_t(uidObject)];
        const uint64_t uid = bigEndian(u.payload, int(u.payloadSize));
        return uid < objects[objectsArray].count ? refs[objects[objectsArray].firstRef + uid] : -1;
    }
};

// The floor's decode: the same value tree built from the parsed table, each object once
// (by its UID), maps filled in key order. It reads only the classes this archive holds
// and checks no class list; ours must read every class a story uses and refuse others.
struct TreeFromTable {
    enum Class : int8_t { Unread, List, Map, Point, Other };
    const FlatTable& t;
    int64_t objectsArray = -1;
    std::vector<QVariant> decoded;
    std::vector<bool> done;
    std::vector<Class> classes; // by the UID of a class entry

    explicit TreeFromTable(const FlatTable& table) : t(table) {
        objectsArray = t.find(t.top, "$objects");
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

    QString text(const FlatObject& o) const {
        if (o.marker >> 4 == 0x5) return QString::fromLatin1(reinterpret_cast<const char*>(o.payload), o.payloadSize);
        QString s(qsizetype(o.payloadSize / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i) s[i] = QChar(char16_t(bigEndian(o.payload + 2 * i, 2)));
        return s;
    }

    // The object under a UID object.
    QVariant value(int64_t uidObject) {
        if (uidObject < 0 || t.objects[size_t(uidObject)].marker >> 4 != 0x8) return {};
        const FlatObject& u = t.objects[size_t(uidObject)];
        const uint64_t uid = bigEndian(u.payload, int(u.payloadSize));
        if (uid >= decoded.size()) return {};
        if (!done[uid]) {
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

    QVariant object(uint32_t index, uint64_t uid) {
        const FlatObject& o = t.objects[index];
        switch (o.marker >> 4) {
        case 0x0:
            return o.marker == 0x09 ? QVariant(true) : o.marker == 0x08 ? QVariant(false) : QVariant();
        case 0x1:
            return qint64(bigEndian(o.payload, int(o.payloadSize)));
        case 0x2: {
            const uint64_t bits = bigEndian(o.payload, int(o.payloadSize));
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
            return uid == 0 ? QVariant() : QVariant(text(o));
        case 0xD:
            break;
        default:
            return {};
        }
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
            for (uint32_t i = 0; i < n; ++i) map.insert(map.cend(), value(keys[i]).toString(), value(values[i]));
            return map;
        }
        case Point: {
            const int64_t s = t.find(index, "NS.pointval");
            const QString p = value(s).toString();
            const QByteArray ascii = p.toLatin1();
            const char* c = ascii.constData();
            const char* end = c + ascii.size();
            double xy[2] = {0, 0};
            for (double& v : xy) {
                while (c < end && (*c == '{' || *c == ',' || *c == ' ')) ++c;
                c = std::from_chars(c, end, v).ptr;
            }
            return QPointF(xy[0], xy[1]);
        }
        default:
            return {};
        }
    }
};

// Equal values of the same types, all the way down.
bool sameTree(const QVariant& a, const QVariant& b) {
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
        for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j)
            if (!sameTree(*i, *j)) return false;
        return true;
    }
    return a == b;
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
    if (error || !table.parse(data)) {
        state.SkipWithError("the archive did not decode");
        return;
    }
    const QVariant floorTree = TreeFromTable(table).root();
    if (!sameTree(floorTree, decoded) || decoded.toList().size() != 4000) {
        state.SkipWithError("the floor does not build the tree ours decodes");
        return;
    }
    double ours = kInf, floor = kInf, peer = kInf;
    for (auto _ : state) {
        ours = std::min(ours, millisecondsOf([&] {
                            benchmark::DoNotOptimize(
                                foundation::KeyedUnarchiver::unarchivedObjectOfClasses({}, data, &error));
                        }));
        floor = std::min(floor, millisecondsOf([&] {
                             FlatTable t;
                             if (t.parse(data)) benchmark::DoNotOptimize(TreeFromTable(t).root());
                         }));
        peer = std::min(peer, millisecondsOf([&] {
                            plist_t root = nullptr;
                            plist_from_bin(data.constData(), uint32_t(data.size()), &root);
                            benchmark::DoNotOptimize(root);
                            plist_free(root);
                        }));
    }
    state.counters["plist_objects"] = double(table.objects.size());
    state.counters["ours_ms"] = ours;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = ours / floor;
    state.counters["libplist_ms"] = peer;
}
BENCHMARK(BM_DecodeArchive)->Unit(benchmark::kMillisecond)->Iterations(30);

// Encoding: ours from the tree, the floor writing the parsed table back, libplist writing its tree.
void BM_EncodeArchive(benchmark::State& state) {
    const QVariant& root = tree();
    FlatTable table;
    if (!table.parse(archive()) || table.write() != archive() ||
        foundation::KeyedArchiver::archivedDataWithRootObject(root) != archive()) {
        state.SkipWithError("the floor does not write the bytes ours writes");
        return;
    }
    plist_t parsed = nullptr;
    plist_from_bin(archive().constData(), uint32_t(archive().size()), &parsed);
    double ours = kInf, floor = kInf, peer = kInf;
    for (auto _ : state) {
        ours = std::min(ours, millisecondsOf([&] {
                            benchmark::DoNotOptimize(foundation::KeyedArchiver::archivedDataWithRootObject(root));
                        }));
        floor = std::min(floor, millisecondsOf([&] { benchmark::DoNotOptimize(table.write()); }));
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
