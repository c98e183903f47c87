/*
 * Converts property lists to QVariant trees and back. Bytes with the binary header are checked as
 * a whole object graph by BinaryCheck and then expanded by fromBinary; other input goes to
 * libplist after a nesting count, and toVariant walks the resulting tree. For writing, fromVariant
 * fills a PlistBuilder with flat objects that refer to each other by index, and encodeBuilt lays
 * them out as binary or turns them into a libplist tree for XML. Failure shows as an invalid
 * QVariant, an empty byte array or false.
 */
#include <platform/foundation/files.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/propertylist_p.h>

#include <QDate>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace foundation {

namespace detail {

Error makeError(int code, const QString& message) { return Error(PropertyListErrorDomain, code, message); }

namespace {

constexpr qint64 kReferenceEpochMSecs = 978307200000; // 2001-01-01T00:00:00Z since 1970

// Offsets, references and numbers: the usual widths without a loop.
inline quint64 readBigEndian(const uchar* p, int bytes) {
    // Nothing here checks bounds, so callers make sure that p has the given number of bytes. The
    // bytes 01 2C with a width of 2 give 300. Widths 5, 6 and 7, which offsets, references and
    // UIDs may have, take the loop.
    switch (bytes) {
    case 1:
        return p[0];
    case 2:
        return quint64(p[0]) << 8 | p[1];
    case 3:
        return quint64(p[0]) << 16 | quint64(p[1]) << 8 | p[2];
    case 4:
        return qFromBigEndian<quint32>(p);
    case 8:
        return qFromBigEndian<quint64>(p);
    default: {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
        return v;
    }
    }
}

} // namespace

// Reads the 32-byte trailer and checks it before another method relies on it. Returns an empty
// string on success and the message otherwise. The data is borrowed, not copied, so it has to
// outlive this object and the nodes it hands out, which point into it.
QString BinaryPlist::open(const uchar* data, quint64 size) {
    d_ = data;
    n_ = size;
    // The smallest size accepted is 40 bytes, an 8-byte header plus the trailer. This test also
    // keeps the later n_ - 32 from wrapping below zero.
    if (n_ < 8 + 32 || std::memcmp(d_, "bplist0", 7) != 0) return QStringLiteral("binary property list is truncated");
    const uchar* t = d_ + n_ - 32;
    offsetSize_ = t[6];
    refSize_ = t[7];
    const quint64 count = readBigEndian(t + 8, 8);
    const quint64 top = readBigEndian(t + 16, 8);
    const quint64 tableAt = readBigEndian(t + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
        return QStringLiteral("binary property list has a bad trailer");
    if (count == 0 || top >= count) return QStringLiteral("binary property list has no top object");
    // Dividing the room by the entry size avoids count * offsetSize_, which could wrap for a huge
    // count. With 100 bytes, a table at 60 and 1-byte offsets there is room for 100 - 32 - 60 = 8
    // entries. The width check above has to come first, or this could divide by zero.
    if (tableAt < 8 || tableAt > n_ - 32 || count > (n_ - 32 - tableAt) / quint64(offsetSize_))
        return QStringLiteral("binary property list has a bad offset table");
    count_ = count;
    top_ = top;
    tableAt_ = tableAt;
    return {};
}

// Gets the element count of a string, data or container and moves *at past any extra count bytes.
// A low nibble below 15 is the count itself; 15 means an integer object follows. For marker 5F
// followed by 11 01 00, the count is 256 and *at moves on by 3.
bool BinaryPlist::length(quint64* at, uchar marker, quint64* len) const {
    const uchar low = marker & 0x0F;
    if (low != 0x0F) {
        *len = low;
        return true;
    }
    if (*at >= tableAt_) return false;
    const uchar intMarker = d_[*at];
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return false;
    const int bytes = 1 << (intMarker & 0x0F);
    // The bytes of the count have to end before the offset table. The subtraction can't wrap,
    // because *at was found to be below tableAt_ above.
    if (bytes > qint64(tableAt_ - *at - 1)) return false;
    *len = readBigEndian(d_ + *at + 1, bytes);
    *at += 1 + quint64(bytes);
    // A count larger than the whole file can't be true. Refusing it here also keeps the products
    // with 2 and refSize_ in object() from wrapping.
    return *len <= n_;
}

// Decodes one object's marker and finds its payload without copying it. For kinds with a payload,
// the type goes in last, after the bounds check, so an early return leaves the node with its
// default type. Callers can read node.at without checking again once the type is set.
BinaryPlist::Node BinaryPlist::object(quint64 index) const {
    Node node;
    if (index >= count_) return node;
    // The index is below count_ and open() made sure that the table has room for count_ entries,
    // so this read stays inside the buffer. The offset it yields is still unchecked and has to
    // land between the header and the table.
    quint64 at = readBigEndian(d_ + tableAt_ + index * quint64(offsetSize_), offsetSize_);
    if (at < 8 || at >= tableAt_) return node;
    const uchar marker = d_[at++];
    const uchar low = marker & 0x0F;
    quint64 bytes = 0;
    Type type = Type::Invalid;
    switch (marker >> 4) {
    case 0x0:
        if (low == 0x8 || low == 0x9) {
            node.type = Type::Bool;
            // A Bool has no payload; its size field carries the value, 1 for marker 09 and 0 for
            // 08. number() and scalar() read it from there.
            node.size = low == 0x9;
        } else if (low == 0x0 || low == 0xF) {
            node.type = Type::Null;
        }
        return node;
    case 0x1:
        if (low > 4) return node;
        type = Type::Int;
        // The low nibble is the power of two of the width: marker 12 means 1 << 2 = 4 bytes, and
        // marker 14 means 16.
        node.size = 1 << low;
        bytes = quint64(node.size);
        break;
    case 0x2:
        if (low != 2 && low != 3) return node;
        type = Type::Real;
        node.size = 1 << low;
        bytes = quint64(node.size);
        break;
    case 0x3:
        if (low != 3) return node;
        type = Type::Date;
        node.size = 8;
        bytes = 8;
        break;
    case 0x4:
    case 0x5:
    case 0x6:
        if (!length(&at, marker, &node.count)) return node;
        type = (marker >> 4) == 0x4 ? Type::Data : (marker >> 4) == 0x5 ? Type::Ascii : Type::Utf16;
        bytes = type == Type::Utf16 ? node.count * 2 : node.count;
        break;
    case 0x8:
        if (low > 7) return node;
        type = Type::Uid;
        // Unlike integers, a UID stores its width minus one, so marker 82 has 3 payload bytes.
        node.size = low + 1;
        bytes = quint64(node.size);
        break;
    case 0xA:
    case 0xC:
    case 0xD:
        if (!length(&at, marker, &node.count)) return node;
        type = (marker >> 4) == 0xA ? Type::Array : (marker >> 4) == 0xC ? Type::Set : Type::Dict;
        if (node.count > n_) return node;
        // A dictionary has two references per entry, all keys first and then all values. Three
        // entries with 2-byte references take 3 * 2 * 2 = 12 bytes.
        bytes = (type == Type::Dict ? node.count * 2 : node.count) * quint64(refSize_);
        break;
    default:
        return node;
    }
    // Testing at first keeps tableAt_ - at from wrapping. An empty string as the last object
    // passes, with at equal to tableAt_ and no bytes to read.
    if (at > tableAt_ || bytes > tableAt_ - at) return node;
    node.type = type;
    node.at = d_ + at;
    return node;
}

bool BinaryPlist::equals(const Node& n, const QByteArray& utf8) const {
    if (n.type == Type::Ascii)
        return n.count == quint64(utf8.size()) && std::memcmp(n.at, utf8.constData(), size_t(n.count)) == 0;
    // Each UTF-16 unit takes one UTF-8 byte at least: a longer string differs
    // without being converted.
    if (n.type == Type::Utf16) return n.count <= quint64(utf8.size()) && string(n) == QString::fromUtf8(utf8);
    return false;
}

// Walks the keys in order, so the first entry wins when a key appears twice. The value of entry i
// is count references after its key: with 3 entries, key 1 belongs to reference 4. A missing key
// gives a default node.
BinaryPlist::Node BinaryPlist::find(const Node& dict, const QByteArray& key) const {
    if (dict.type != Type::Dict) return {};
    for (quint64 i = 0; i < dict.count; ++i)
        if (equals(object(ref(dict, i)), key)) return object(ref(dict, dict.count + i));
    return {};
}

QString BinaryPlist::string(const Node& n) const {
    if (n.type == Type::Ascii) return QString::fromLatin1(reinterpret_cast<const char*>(n.at), qsizetype(n.count));
    if (n.type != Type::Utf16) return {};
    // The buffer starts uninitialized because the loop fills all count units. Units are joined
    // from big-endian bytes one by one, so neither the host's byte order nor the payload's
    // alignment matters.
    QString s(qsizetype(n.count), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (quint64 i = 0; i < n.count; ++i) out[i] = char16_t((n.at[2 * i] << 8) | n.at[2 * i + 1]);
    return s;
}

// A 16-byte integer holds values above the signed range. With a zero high half and a low half of
// 2^63 the result is a quint64; otherwise the low half is taken as signed, so 16 bytes of FF give
// -1.
QVariant BinaryPlist::integer(const Node& n) const {
    if (n.size == 16) {
        const quint64 high = readBigEndian(n.at, 8), low = readBigEndian(n.at + 8, 8);
        if (high == 0 && low > quint64(std::numeric_limits<qint64>::max())) return QVariant::fromValue(low);
        return qint64(low);
    }
    const quint64 v = readBigEndian(n.at, n.size);
    return qint64(v); // 8-byte integers are signed; narrower ones unsigned
}

// Dates come through here as well: object() gives them a size of 8, and their payload is a double.
// The bits are copied with memcpy because casting the pointer would break the aliasing rules.
double BinaryPlist::real(const Node& n) const {
    if (n.size == 4) {
        const quint32 bits = quint32(readBigEndian(n.at, 4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    const quint64 bits = readBigEndian(n.at, 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Widens booleans and numbers to a double: true gives 1, and integers beyond 2^53 may be rounded.
// For other types *value is left untouched.
bool BinaryPlist::number(const Node& n, double* value) const {
    switch (n.type) {
    case Type::Bool:
        *value = n.size;
        return true;
    case Type::Int:
        *value = integer(n).toDouble();
        return true;
    case Type::Real:
        *value = real(n);
        return true;
    default:
        return false;
    }
}

quint64 BinaryPlist::uid(const Node& n) const { return readBigEndian(n.at, n.size); }

QByteArray BinaryPlist::data(const Node& n) const {
    return QByteArray(reinterpret_cast<const char*>(n.at), qsizetype(n.count));
}

// Gives an invalid QVariant for types not listed. fromBinary handles dates, UIDs and containers
// itself before coming here, so for it an invalid result means a null or invalid object.
QVariant BinaryPlist::scalar(const Node& n) const {
    switch (n.type) {
    case Type::Bool:
        return bool(n.size);
    case Type::Int:
        return integer(n);
    case Type::Real:
        return real(n);
    case Type::Ascii:
    case Type::Utf16:
        return string(n);
    case Type::Data:
        return data(n);
    default:
        return {};
    }
}

namespace {

// Structural check of a whole binary property list before it is turned into a tree:
// walks the object graph from the top object with an explicit stack.
class BinaryCheck {
public:
    BinaryCheck(const uchar* data, quint64 size) : d_(data), n_(size) {}

    // Returns an empty string when the list passes. The node budget grows with the file: 1000
    // bytes allow 4 * 1000 + 65536 = 69536 nodes. open() has to succeed before walk(), which
    // relies on the checked object count and table.
    QString run() {
        if (QString problem = plist_.open(d_, n_); !problem.isEmpty()) return problem;
        // Every reference expands to its own node in the tree, strings and data
        // with their own copy of the bytes; allow some sharing but not the kind
        // that multiplies.
        maxNodes_ = 4 * n_ + 65536;
        return walk(plist_.topIndex());
    }
    const BinaryPlist& plist() const { return plist_; }

    // Set together with a depth or expansion message, so that readBinary reports TooLarge instead
    // of Malformed.
    bool tooLarge = false;

private:
    // One object on the path from the top to the current position. next is the reference to follow
    // next, nodes the cost gathered so far including the object itself, and height the tallest
    // child finished so far.
    struct Frame {
        quint64 object;
        BinaryPlist::Node node;
        quint64 refs;
        quint64 next = 0;
        quint64 nodes = 1;
        int height = 0;
    };

    // libplist keeps keys as C strings (and aborts on one holding a zero), so a key
    // must be a string without one.
    QString key(quint64 index) const {
        const BinaryPlist::Node k = plist_.object(index);
        if (!plist_.isString(k))
            return QStringLiteral("binary property list has a dictionary key that is not a string");
        // A UTF-16 unit counts as zero when both of its bytes are zero. The bytes 00 41 are the
        // letter A and pass, although the first one is zero.
        const quint64 unit = k.type == BinaryPlist::Type::Utf16 ? 2 : 1;
        for (quint64 i = 0; i < k.count; ++i) {
            const uchar* c = k.at + i * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return QStringLiteral("binary property list has a dictionary key holding a zero character");
        }
        return {};
    }

    QString tooDeep() {
        tooLarge = true;
        return QStringLiteral("property list is nested too deeply");
    }
    QString tooMany() {
        tooLarge = true;
        return QStringLiteral("property list expands too far");
    }

    // Visits depth first and enters each object once. When a finished object is met again, its
    // recorded cost and height are added instead of walking it anew, so the time follows the
    // number of references in the file and not the size of the expanded tree.
    QString walk(quint64 top) {
        const quint64 count = plist_.objectCount();
        // 0 unvisited, 1 on the current path, 2 done.
        std::vector<uchar> state(count, 0);
        // The cost of a finished object with everything below it expanded, counting a shared child
        // once per reference. heights holds its levels: 1 for a scalar or an empty container, 2
        // for an array of scalars.
        std::vector<quint64> nodes(count, 0);
        std::vector<int> heights(count, 0);
        std::vector<bool> keyChecked(count, false);
        std::vector<Frame> stack;
        // Puts an object on the path once it has decoded and the depth allows it. It may
        // reallocate the stack, which makes references to its frames invalid.
        auto push = [&](quint64 index) -> QString {
            const BinaryPlist::Node node = plist_.object(index);
            if (!node.isValid()) return QStringLiteral("binary property list has a damaged object");
            if (int(stack.size()) >= PropertyList::MaxDepth) return tooDeep();
            state[index] = 1;
            // Scalars have no references, so their frame is finished the next time round the loop.
            // A string with a payload of 3200 bytes costs 1 + 3200 / 32 = 101 nodes.
            const quint64 refs = !node.isContainer()                    ? 0
                                 : node.type == BinaryPlist::Type::Dict ? node.count * 2
                                                                        : node.count;
            // A node costs about as much as 32 bytes of its payload.
            stack.push_back({index, node, refs, 0, 1 + BinaryPlist::payload(node) / 32});
            return {};
        };
        if (QString e = push(top); !e.isEmpty()) return e;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.refs) {
                // Copied because pop_back destroys the frame that f refers to, and the totals
                // still have to go to the parent.
                const Frame done = f;
                stack.pop_back();
                state[done.object] = 2;
                nodes[done.object] = done.nodes;
                heights[done.object] = done.height + 1;
                if (!stack.empty()) {
                    Frame& parent = stack.back();
                    parent.nodes += done.nodes;
                    parent.height = std::max(parent.height, done.height + 1);
                    if (parent.nodes > maxNodes_) return tooMany();
                }
                continue;
            }
            const quint64 child = plist_.ref(f.node, f.next);
            // Moved on before push(), since f may dangle once the stack has grown. The tests below
            // therefore see a position that is one higher.
            ++f.next;
            if (child >= count) return QStringLiteral("binary property list has a bad object reference");
            // next has already moved on, so values 1 to count mean that a key was just read. In a
            // dictionary with 3 entries, references 0 to 2 are keys and 3 to 5 are values.
            if (f.node.type == BinaryPlist::Type::Dict && f.next <= f.node.count && !keyChecked[child]) {
                if (QString e = key(child); !e.isEmpty()) return e;
                keyChecked[child] = true; // once, however many entries share the key
            }
            // Meeting an object that is still on the path means a cycle, which fromBinary would
            // follow without end.
            if (state[child] == 1) return QStringLiteral("binary property list contains itself");
            // Without the recorded cost, sharing could hide a huge tree: ten arrays that each name
            // the next one ten times stand for 10^10 leaves in a small file. Adding nodes[child]
            // makes the budget notice this at once.
            if (state[child] == 2) {
                f.nodes += nodes[child];
                f.height = std::max(f.height, heights[child]);
                if (f.nodes > maxNodes_) return tooMany();
                // A shared object may sit deeper here than where it was first walked. With 5
                // frames on the path and a height of 3, the deepest object is at level 8.
                if (int(stack.size()) + heights[child] > PropertyList::MaxDepth) return tooDeep();
                continue;
            }
            if (QString e = push(child); !e.isEmpty()) return e;
        }
        return {};
    }

    const uchar* d_;
    quint64 n_;
    BinaryPlist plist_;
    quint64 maxNodes_ = 0;
};

// Deeper container nesting than MaxDepth in XML text. libplist frees its trees
// recursively, so such a file would overflow the stack; this counts the container
// tags first (comments and character data skipped, self-closed tags not nesting).
bool xmlNestsTooDeeply(QByteArrayView xml) {
    // Looks at tags alone and does not validate the XML. Returning false merely means that no
    // excess depth was found; libplist still judges the text.
    int depth = 0;
    for (qsizetype at = xml.indexOf('<'); at >= 0; at = xml.indexOf('<', at)) {
        const QByteArrayView rest = xml.sliced(at + 1);
        if (rest.startsWith("!--") || rest.startsWith("![CDATA[")) {
            const qsizetype close =
                xml.indexOf(rest.startsWith("!--") ? QByteArrayView("-->") : QByteArrayView("]]>"), at);
            if (close < 0) return false; // unterminated: libplist refuses it
            // Both terminators are 3 bytes long, so one step fits comments and CDATA sections.
            // Tags inside them are skipped and not counted.
            at = close + 3;
            continue;
        }
        const qsizetype end = xml.indexOf('>', at);
        if (end < 0) return false;
        const bool closing = rest.startsWith('/');
        const QByteArrayView name = rest.sliced(closing ? 1 : 0);
        // Comparing the start of the name also matches a tag that carries attributes or spaces
        // after it.
        const bool container = name.startsWith("array") || name.startsWith("dict");
        // The depth stops at zero, so stray closing tags can't build up a negative count that
        // would hide real nesting later. In the second branch ++depth runs just for opening tags
        // that don't end in a slash.
        if (container && closing)
            depth = std::max(depth - 1, 0);
        else if (container && xml[end - 1] != '/' && ++depth > PropertyList::MaxDepth)
            return true;
        at = end + 1;
    }
    return false;
}

} // namespace

// Parses XML into a tree that the returned pointer owns; on failure the pointer is null and
// *error, if given, has the cause. The size limit comes before the cast to uint32_t, and the
// nesting count before libplist builds a tree.
PlistPtr parse(const char* data, qint64 size, Error* error) {
    auto fail = [&](int code, const QString& message) {
        if (error) *error = makeError(code, message);
        return PlistPtr();
    };
    if (size <= 0) return fail(PropertyList::Malformed, QStringLiteral("property list is empty"));
    if (size > PropertyList::MaxBytes)
        return fail(PropertyList::TooLarge, QStringLiteral("property list is too large"));
    if (xmlNestsTooDeeply(QByteArrayView(data, size)))
        return fail(PropertyList::TooLarge, QStringLiteral("property list is nested too deeply"));
    plist_t root = nullptr;
    plist_from_xml(data, uint32_t(size), &root);
    if (!root) return fail(PropertyList::Malformed, QStringLiteral("data is not a property list"));
    return PlistPtr(root);
}

QDateTime dateFromReferenceSeconds(double seconds) {
    // QDateTime covers far more than this; the bound keeps the conversion exact.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14) return {};
    // Rounds to the nearest millisecond: 1.5 seconds become 978307200000 + 1500. The bound above
    // keeps the product near 1e17 at most, well inside 64 bits.
    return QDateTime::fromMSecsSinceEpoch(kReferenceEpochMSecs + qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

// The inverse of dateFromReferenceSeconds, with millisecond precision. Moments before 2001 come
// out negative.
double referenceSecondsFromDate(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - kReferenceEpochMSecs) / 1000.0;
}

// libplist keeps a number above the signed range and a negative one in the same 64
// bits (its binary form even writes both as 16 bytes); its XML form tells them apart.
bool isUnsignedInteger(plist_t node) {
    // The bits of 2^63 and of -2^63 are the same, but the XML shows a minus sign for the second.
    // Rendering a node is costly, so scalarValue asks just when the top bit is set.
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node, &xml, &len);
    const bool isUnsigned = xml && !QByteArrayView(xml, len).contains("<integer>-");
    plist_to_xml_free(xml);
    return isUnsigned;
}

// Returns an invalid QVariant for dates, UIDs, keys and containers; toVariant uses that to tell
// which nodes it has to handle itself. Strings and data are copied, so the result does not depend
// on the tree.
QVariant scalarValue(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        if (v > quint64(std::numeric_limits<qint64>::max()) && isUnsignedInteger(node))
            return QVariant::fromValue(quint64(v));
        return qint64(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        return QString::fromUtf8(s, qsizetype(len));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        return QByteArray(p, qsizetype(len));
    }
    default:
        return {};
    }
}

// Recognizes a UID in both of its forms and leaves *uid untouched when it returns false. A null
// node is no UID. A dictionary with a second entry, or with a value that is not an integer, stays
// an ordinary dictionary.
bool uidValue(plist_t node, quint64* uid) {
    if (!node) return false;
    const plist_type t = plist_get_node_type(node);
    if (t == PLIST_UID) {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        *uid = v;
        return true;
    }
    // XML spells a UID as a dictionary holding only "CF$UID".
    if (t == PLIST_DICT && plist_dict_get_size(node) == 1) {
        plist_t n = plist_dict_get_item(node, "CF$UID");
        if (n && plist_get_node_type(n) == PLIST_UINT) {
            uint64_t v = 0;
            plist_get_uint_val(n, &v);
            *uid = v;
            return true;
        }
    }
    return false;
}

namespace {

// libplist's date accessors carry whole seconds in 32 bits and drop the sign of the
// fraction, garbling dates outside 1933-2069 and fractional ones before 2001; its
// binary form keeps the exact value, so dates travel through that.
double dateSeconds(plist_t node) {
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(node, &bin, &len);
    double seconds = 0;
    BinaryPlist one;
    if (bin && one.open(reinterpret_cast<const uchar*>(bin), len).isEmpty()) {
        const BinaryPlist::Node n = one.object(one.topIndex());
        if (n.type == BinaryPlist::Type::Date) seconds = one.real(n);
    }
    // The reader borrows bin instead of copying it, so the buffer can be freed only after the
    // seconds have been read.
    plist_to_bin_free(bin);
    return seconds;
}

// Builds a property list with the date as its sole object and lets libplist parse it, which avoids
// its date constructor. The caller owns the node; it is null if libplist refuses the bytes.
PlistPtr dateNode(double seconds) {
    PlistBuilder one;
    const QByteArray bin = one.binary(one.date(seconds));
    plist_t node = nullptr;
    plist_from_bin(bin.constData(), uint32_t(bin.size()), &node);
    return PlistPtr(node);
}

// Years 1000 to 9999, in seconds from 2001.
constexpr double kMinXmlDate = -31588531200.0, kMaxXmlDate = 252423993599.0;

} // namespace

// ---------------------------------------------------------------------------
// Binary writer

namespace {

// Writes the low bytes of v, highest first: 300 in 2 bytes gives 01 2C. Higher bytes are dropped,
// so the width has to fit the value, which is what bytesFor finds.
void appendBE(QByteArray& out, quint64 v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
}

// Picks the narrowest of the four widths: 255 takes 1 byte, 256 takes 2 and 65536 takes 4.
int bytesFor(quint64 v) { return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFFFFu ? 4 : 8; }

// An integer object as the platform writes it: 1, 2, 4 or 8 bytes, negative numbers
// always 8, values past the signed range 16.
void appendInt(QByteArray& out, qint64 v) {
    // Readers take integers narrower than 8 bytes as unsigned, so -1 in a single byte would come
    // back as 255.
    if (v < 0) {
        out.append(char(0x13));
        appendBE(out, quint64(v), 8);
        return;
    }
    const int bytes = bytesFor(quint64(v));
    // The low nibble is the power of two of the width. 300 needs 2 bytes and is written as 11 01
    // 2C.
    out.append(char(0x10 | (bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3)));
    appendBE(out, quint64(v), bytes);
}

// Counts up to 14 fit in the marker itself; 15 is the sign that an integer object follows, so a
// count of 15 already takes the long form. A string of 20 ASCII characters starts with 5F 10 14.
void appendMarker(QByteArray& out, uchar type, quint64 count) {
    if (count < 15) {
        out.append(char((type << 4) | count));
        return;
    }
    out.append(char((type << 4) | 0x0F));
    appendInt(out, qint64(count));
}

// Reads a marker's count back from our own encoding.
quint64 readCount(const uchar*& p) {
    // Leaves p on the first payload byte. For 5F 10 14 it returns 20 and moves p by 3. There are
    // no bounds checks, because the bytes come from appendMarker.
    const uchar low = *p++ & 0x0F;
    if (low != 0x0F) return low;
    const int bytes = 1 << (*p++ & 0x0F);
    const quint64 v = readBigEndian(p, bytes);
    p += bytes;
    return v;
}

} // namespace

// Records everything from start to the end of the blob as one encoded object. The caller notes
// start, appends the whole object and calls this before anything else is appended. The returned
// Ref is the object's index in objects_.
PlistBuilder::Ref PlistBuilder::scalarFromBlob(qsizetype start) {
    objects_.push_back({Kind::Scalar, quint32(start), quint32(blob_.size() - start)});
    return Ref(objects_.size() - 1);
}

// Equal strings share one object, so a key used in a thousand dictionaries is stored once. Text
// with a character from 0x80 up is stored as UTF-16.
PlistBuilder::Ref PlistBuilder::string(const QString& s) {
    if (auto it = strings_.constFind(s); it != strings_.cend()) return *it;
    const qsizetype start = blob_.size();
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        appendMarker(blob_, 0x5, quint64(s.size()));
        for (QChar c : s) blob_.append(char(c.unicode()));
    } else {
        // The count is in UTF-16 units, not bytes or characters: a character outside the basic
        // plane counts as 2 and takes 4 bytes.
        appendMarker(blob_, 0x6, quint64(s.size()));
        for (QChar c : s) appendBE(blob_, c.unicode(), 2);
    }
    const Ref ref = scalarFromBlob(start);
    strings_.insert(s, ref);
    return ref;
}

PlistBuilder::Ref PlistBuilder::integer(qint64 v) {
    if (auto it = integers_.constFind(v); it != integers_.cend()) return *it;
    const qsizetype start = blob_.size();
    appendInt(blob_, v);
    const Ref ref = scalarFromBlob(start);
    integers_.insert(v, ref);
    return ref;
}

// Values up to 2^63 - 1 go through integer() and share its objects. Larger ones need 16 bytes with
// a zero high half, since 8 bytes would be read back as a negative number.
PlistBuilder::Ref PlistBuilder::unsignedInteger(quint64 v) {
    if (v <= quint64(std::numeric_limits<qint64>::max())) return integer(qint64(v));
    const qsizetype start = blob_.size();
    blob_.append(char(0x14));
    appendBE(blob_, 0, 8);
    appendBE(blob_, v, 8);
    return scalarFromBlob(start);
}

// Looked up by bit pattern and not by value, so 0.0 and -0.0 stay apart and a NaN finds its own
// earlier object.
PlistBuilder::Ref PlistBuilder::real(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (auto it = reals_.constFind(bits); it != reals_.cend()) return *it;
    const Ref ref = fixedWidth(0x23, bits, 8);
    reals_.insert(bits, ref);
    return ref;
}

PlistBuilder::Ref PlistBuilder::real32(float v) {
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return fixedWidth(0x22, bits, 4);
}

PlistBuilder::Ref PlistBuilder::fixedWidth(uchar marker, quint64 bits, int bytes) {
    const qsizetype start = blob_.size();
    blob_.append(char(marker));
    appendBE(blob_, bits, bytes);
    return scalarFromBlob(start);
}

PlistBuilder::Ref PlistBuilder::boolean(bool v) {
    // Each of the two values is encoded at most once, and ~Ref(0) marks one that has no object
    // yet. The reference stays valid while scalarFromBlob grows objects_, because bools_ is
    // separate.
    Ref& ref = bools_[v ? 1 : 0];
    if (ref == ~Ref(0)) {
        const qsizetype start = blob_.size();
        blob_.append(char(v ? 0x09 : 0x08));
        ref = scalarFromBlob(start);
    }
    return ref;
}

PlistBuilder::Ref PlistBuilder::date(double referenceSeconds) {
    quint64 bits;
    std::memcpy(&bits, &referenceSeconds, sizeof bits);
    return fixedWidth(0x33, bits, 8);
}

PlistBuilder::Ref PlistBuilder::data(const char* bytes, qsizetype size) {
    const qsizetype start = blob_.size();
    appendMarker(blob_, 0x4, quint64(size));
    blob_.append(bytes, size);
    return scalarFromBlob(start);
}

PlistBuilder::Ref PlistBuilder::uid(quint64 v) {
    if (auto it = uids_.constFind(v); it != uids_.cend()) return *it;
    const qsizetype start = blob_.size();
    const int bytes = bytesFor(v);
    // The nibble holds the width minus one: 300 is written as 81 01 2C. Integers use a power of
    // two there instead, so the two encodings can't share code.
    blob_.append(char(0x80 | (bytes - 1)));
    appendBE(blob_, v, bytes);
    const Ref ref = scalarFromBlob(start);
    uids_.insert(v, ref);
    return ref;
}

// The items have to be in the builder already, as a Ref is an index into objects_. For a
// container, start and count describe a range of refs_, while for a scalar they describe bytes of
// the blob.
PlistBuilder::Ref PlistBuilder::array(const Ref* items, size_t count) {
    const quint32 start = quint32(refs_.size());
    refs_.insert(refs_.end(), items, items + count);
    objects_.push_back({Kind::Array, start, quint32(count)});
    return Ref(objects_.size() - 1);
}

// Splits the pairs into all keys followed by all values, as the binary format wants them: (k1,
// v1), (k2, v2) become k1 k2 v1 v2. count stays the number of entries, so readers of the range
// take twice as many references.
PlistBuilder::Ref PlistBuilder::dict(const Entry* entries, size_t count) {
    const quint32 start = quint32(refs_.size());
    for (size_t i = 0; i < count; ++i) refs_.push_back(entries[i].first);
    for (size_t i = 0; i < count; ++i) refs_.push_back(entries[i].second);
    objects_.push_back({Kind::Dict, start, quint32(count)});
    return Ref(objects_.size() - 1);
}

QByteArray PlistBuilder::binary(Ref top) const {
    const quint64 count = objects_.size();
    // The width follows the object count: 255 objects use 1-byte references and 256 use 2 bytes,
    // although the highest index is then still 255.
    const int refSize = bytesFor(count);
    QByteArray out("bplist00");
    out.reserve(qsizetype(8 + blob_.size() + refs_.size() * size_t(refSize) + objects_.size() * 6 + 32));
    std::vector<quint64> offsets;
    offsets.reserve(objects_.size());
    for (const Object& o : objects_) {
        // The offset is taken before the object's bytes go out, so it points to the marker. Table
        // entries follow the order of objects_, which is what makes a Ref usable as an object
        // index in the file.
        offsets.push_back(quint64(out.size()));
        if (o.kind == Kind::Scalar) {
            // Scalars were encoded when they were added, so their bytes are copied as they are.
            out.append(blob_.constData() + o.start, o.count);
            continue;
        }
        const bool dict = o.kind == Kind::Dict;
        appendMarker(out, dict ? 0xD : 0xA, o.count);
        const quint32 n = dict ? o.count * 2 : o.count;
        for (quint32 i = 0; i < n; ++i) appendBE(out, refs_[o.start + i], refSize);
    }
    const quint64 tableAt = quint64(out.size());
    // Offsets grow from object to object, so the last one is the largest and decides the width for
    // the whole table.
    const int offsetSize = bytesFor(offsets.empty() ? 0 : offsets.back());
    for (quint64 off : offsets) appendBE(out, off, offsetSize);
    // The trailer mirrors what open() reads: 6 zero bytes, the two widths, then the object count,
    // the top index and the table position in 8 bytes each, 32 bytes in all.
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(refSize));
    appendBE(out, count, 8);
    appendBE(out, top, 8);
    appendBE(out, tableAt, 8);
    return out;
}

PlistPtr PlistBuilder::tree(Ref top, Error* error) const { return node(top, 0, error); }

// Builds the libplist form of one object with everything below it. An object that is referred to
// several times becomes a new node each time, because a libplist node has a single parent. On
// failure the result is null, and the parts built so far are freed by their owning pointers.
PlistPtr PlistBuilder::node(Ref ref, int depth, Error* error) const {
    if (depth > PropertyList::MaxDepth) {
        if (error) *error = makeError(PropertyList::Unsupported, QStringLiteral("value is nested too deeply"));
        return {};
    }
    const Object& o = objects_[ref];
    if (o.kind != Kind::Scalar) {
        PlistPtr container(o.kind == Kind::Dict ? plist_new_dict() : plist_new_array());
        for (quint32 i = 0; i < o.count; ++i) {
            // For a dictionary the values follow the keys: with 3 entries starting at 10, entry 1
            // has its key at 11 and its value at 14.
            PlistPtr child = node(refs_[o.start + (o.kind == Kind::Dict ? o.count + i : i)], depth + 1, error);
            if (!child) return {};
            if (o.kind == Kind::Array) {
                // release() hands the child over to the container, which frees it from then on.
                // Keeping it in the PlistPtr as well would free it twice.
                plist_array_append_item(container.get(), child.release());
                continue;
            }
            // The key node exists just to obtain the text as a UTF-8 C string and is freed at the
            // end of this round; libplist keeps its own copy of the key.
            PlistPtr key = node(refs_[o.start + i], depth + 1, error);
            if (!key) return {};
            uint64_t len = 0;
            const char* k = plist_get_string_ptr(key.get(), &len);
            plist_dict_set_item(container.get(), k ? k : "", child.release());
        }
        return container;
    }
    const uchar* p = reinterpret_cast<const uchar*>(blob_.constData()) + o.start;
    const uchar marker = *p;
    switch (marker >> 4) {
    case 0x0:
        return PlistPtr(plist_new_bool(marker == 0x09));
    case 0x1: {
        const int bytes = 1 << (marker & 0x0F);
        // 16-byte integers keep their value in the low 8 bytes.
        return PlistPtr(plist_new_uint(readBigEndian(p + 1 + (bytes > 8 ? bytes - 8 : 0), std::min(bytes, 8))));
    }
    case 0x2: {
        if ((marker & 0x0F) == 2) {
            const quint32 bits = quint32(readBigEndian(p + 1, 4));
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return PlistPtr(plist_new_real(f));
        }
        const quint64 bits = readBigEndian(p + 1, 8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return PlistPtr(plist_new_real(v));
    }
    case 0x3: {
        // The range test below is written as a negated pair of comparisons so that it refuses a
        // NaN too, for which both comparisons are false.
        const quint64 bits = readBigEndian(p + 1, 8);
        double seconds;
        std::memcpy(&seconds, &bits, sizeof seconds);
        // XML spells dates with four-digit years.
        if (!(seconds >= kMinXmlDate && seconds <= kMaxXmlDate)) {
            if (error)
                *error = makeError(PropertyList::Unsupported,
                                   QStringLiteral("date is out of the range an XML property list can hold"));
            return {};
        }
        return dateNode(seconds);
    }
    case 0x4: {
        const quint64 len = readCount(p);
        return PlistPtr(plist_new_data(reinterpret_cast<const char*>(p), len));
    }
    case 0x5: {
        const quint64 len = readCount(p);
        // Strings in the blob have no terminator and run straight into the next object. The
        // temporary QByteArray adds the zero that plist_new_string needs.
        return PlistPtr(plist_new_string(QByteArray(reinterpret_cast<const char*>(p), qsizetype(len)).constData()));
    }
    case 0x6: {
        const quint64 len = readCount(p);
        QString s(qsizetype(len), Qt::Uninitialized);
        for (quint64 i = 0; i < len; ++i) s[qsizetype(i)] = QChar(char16_t(readBigEndian(p + 2 * i, 2)));
        return PlistPtr(plist_new_string(s.toUtf8().constData()));
    }
    case 0x8:
        return PlistPtr(plist_new_uid(readBigEndian(p + 1, (marker & 0x0F) + 1)));
    default:
        return {};
    }
}

// Copies a libplist tree into the builder, children before their container. *out is set when the
// result is true; on false, *error has the cause if it was given, and objects added so far stay in
// the builder.
bool addTree(PlistBuilder& builder, plist_t node, int depth, PlistBuilder::Ref* out, Error* error) {
    if (depth > PropertyList::MaxDepth) {
        if (error) *error = makeError(PropertyList::TooLarge, QStringLiteral("property list is nested too deeply"));
        return false;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN:
    case PLIST_UINT:
    case PLIST_REAL:
    case PLIST_STRING:
    case PLIST_DATA: {
        // Going through scalarValue settles the sign of integers, since a PLIST_UINT may come back
        // as signed or unsigned. The switch then follows the type of the QVariant, and byte arrays
        // are what is left for the default.
        const QVariant v = scalarValue(node);
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            *out = builder.boolean(v.toBool());
            break;
        case QMetaType::LongLong:
            *out = builder.integer(v.toLongLong());
            break;
        case QMetaType::ULongLong:
            *out = builder.unsignedInteger(v.toULongLong());
            break;
        case QMetaType::Double:
            *out = builder.real(v.toDouble());
            break;
        case QMetaType::QString:
            *out = builder.string(v.toString());
            break;
        default: {
            const QByteArray bytes = v.toByteArray();
            *out = builder.data(bytes.constData(), bytes.size());
        }
        }
        return true;
    }
    case PLIST_DATE:
        *out = builder.date(dateSeconds(node));
        return true;
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        *out = builder.uid(v);
        return true;
    }
    case PLIST_ARRAY: {
        std::vector<PlistBuilder::Ref> items;
        const bool ok = forEachItem(node, [&](plist_t item) {
            PlistBuilder::Ref ref;
            if (!addTree(builder, item, depth + 1, &ref, error)) return false;
            items.push_back(ref);
            return true;
        });
        if (!ok) return false;
        *out = builder.array(items);
        return true;
    }
    case PLIST_DICT: {
        // Tested before the entries are read, so the XML spelling of a UID becomes a real UID
        // object instead of a dictionary with one integer.
        if (quint64 uid; uidValue(node, &uid)) {
            *out = builder.uid(uid);
            return true;
        }
        std::vector<PlistBuilder::Entry> entries;
        const bool ok = forEachEntry(node, [&](const QString& key, plist_t value) {
            PlistBuilder::Ref ref;
            if (!addTree(builder, value, depth + 1, &ref, error)) return false;
            entries.push_back({builder.string(key), ref});
            return true;
        });
        if (!ok) return false;
        *out = builder.dict(entries);
        return true;
    }
    default:
        if (error)
            *error = makeError(PropertyList::Malformed, QStringLiteral("property list holds an unknown value type"));
        return false;
    }
}

// Binary output comes straight from the builder. XML needs the libplist tree, which can fail for
// dates outside four-digit years or for values nested too deeply. An empty result means failure.
QByteArray encodeBuilt(const PlistBuilder& builder, PlistBuilder::Ref top, PropertyList::Format format, Error* error) {
    if (format == PropertyList::Format::Binary) return builder.binary(top);
    PlistPtr root = builder.tree(top, error);
    if (!root) return {};
    char* out = nullptr;
    uint32_t len = 0;
    plist_to_xml(root.get(), &out, &len);
    QByteArray bytes;
    if (out) bytes = QByteArray(out, qsizetype(len));
    plist_to_xml_free(out);
    if (bytes.isEmpty() && error)
        *error = makeError(PropertyList::WriteFailed, QStringLiteral("property list could not be written"));
    return bytes;
}

} // namespace detail

using namespace detail;

namespace {

// An invalid QVariant stands for failure and is passed up through the containers, so one bad value
// makes the whole read fail and no partial list is returned.
QVariant toVariant(plist_t node, int depth, Error* error) {
    if (depth > PropertyList::MaxDepth) {
        if (error) *error = makeError(PropertyList::TooLarge, QStringLiteral("property list is nested too deeply"));
        return {};
    }
    if (QVariant v = scalarValue(node); v.isValid()) return v;
    switch (plist_get_node_type(node)) {
    case PLIST_KEY: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        return QString::fromUtf8(s, qsizetype(len));
    }
    case PLIST_DATE: {
        // An invalid date would only fail later, when written again.
        const QDateTime date = dateFromReferenceSeconds(dateSeconds(node));
        if (!date.isValid() && error)
            *error = makeError(PropertyList::Malformed, QStringLiteral("property list holds a date that is no date"));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return QVariant::fromValue(PlistUid{v});
    }
    case PLIST_ARRAY: {
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        const bool ok = forEachItem(node, [&](plist_t item) {
            QVariant v = toVariant(item, depth + 1, error);
            if (!v.isValid()) return false;
            list.append(std::move(v));
            return true;
        });
        if (!ok) return {};
        return list;
    }
    case PLIST_DICT: {
        // Has to come before the general case, or a UID spelled in XML would be read as a map.
        if (quint64 uid; uidValue(node, &uid)) return QVariant::fromValue(PlistUid{uid});
        // A QVariantMap sorts by key, so the order of the entries in the file is lost.
        QVariantMap map;
        const bool ok = forEachEntry(node, [&](const QString& key, plist_t value) {
            QVariant v = toVariant(value, depth + 1, error);
            if (!v.isValid()) return false;
            map.insert(key, std::move(v));
            return true;
        });
        if (!ok) return {};
        return map;
    }
    default:
        if (error)
            *error = makeError(PropertyList::Malformed, QStringLiteral("property list holds an unknown value type"));
        return {};
    }
}

// Invalid when something inside has no value form (a null object).
QVariant fromBinary(const BinaryPlist& plist, const BinaryPlist::Node& node, QString* why) {
    using Type = BinaryPlist::Type;
    // Recurses without counting depth and takes references as they come. That relies on
    // BinaryCheck having refused cycles, bad references, odd keys and excess depth first. Shared
    // objects are expanded again for each reference, which is what the node budget limits.
    switch (node.type) {
    case Type::Date: {
        const QDateTime date = dateFromReferenceSeconds(plist.real(node));
        if (!date.isValid() && why) *why = QStringLiteral("property list holds a date that is no date");
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case Type::Uid:
        return QVariant::fromValue(PlistUid{plist.uid(node)});
    case Type::Int:
        return plist.integer(node); // past the signed range: the unsigned value
    case Type::Array:
    // A set becomes a list in stored order, so writing the value again gives an array.
    case Type::Set: {
        QVariantList list;
        list.reserve(qsizetype(node.count));
        for (quint64 i = 0; i < node.count; ++i) {
            QVariant v = fromBinary(plist, plist.object(plist.ref(node, i)), why);
            if (!v.isValid()) return {};
            list.append(std::move(v));
        }
        return list;
    }
    case Type::Dict: {
        QVariantMap map;
        for (quint64 i = 0; i < node.count; ++i) {
            QVariant v = fromBinary(plist, plist.object(plist.ref(node, node.count + i)), why);
            if (!v.isValid()) return {};
            // insert() replaces an earlier value, so the last entry wins if a key is repeated.
            map.insert(plist.string(plist.object(plist.ref(node, i))), std::move(v));
        }
        return map;
    }
    default:
        return plist.scalar(node);
    }
}

// A binary property list read by our own reader (libplist's loses what follows a zero
// character in a string and garbles dates), after the structure has been checked.
QVariant readBinary(const QByteArray& bytes, Error* error) {
    if (bytes.size() > PropertyList::MaxBytes) {
        if (error) *error = makeError(PropertyList::TooLarge, QStringLiteral("property list is too large"));
        return {};
    }
    // The checker and its reader point into bytes, which outlives both here. The same opened
    // reader then serves the conversion, so the trailer is not parsed twice.
    BinaryCheck check(reinterpret_cast<const uchar*>(bytes.constData()), quint64(bytes.size()));
    if (const QString problem = check.run(); !problem.isEmpty()) {
        if (error) *error = makeError(check.tooLarge ? PropertyList::TooLarge : PropertyList::Malformed, problem);
        return {};
    }
    QString why;
    QVariant value = fromBinary(check.plist(), check.plist().object(check.plist().topIndex()), &why);
    // fromBinary fills why for an impossible date. If it is still empty, the cause was an object
    // without a value form, such as a null.
    if (!value.isValid() && error)
        *error = makeError(PropertyList::Malformed,
                           why.isEmpty() ? QStringLiteral("property list holds an unknown value type") : why);
    return value;
}

// Adds value to the builder; false (with *error) when it has no property-list form.
bool fromVariant(PlistBuilder& b, const QVariant& value, int depth, Error* error, PlistBuilder::Ref* out) {
    auto unsupported = [&](const QString& message) {
        if (error) *error = makeError(PropertyList::Unsupported, message);
        return false;
    };
    // The depth limit also ends the recursion for values that this process built itself, before
    // the XML path applies its own limit in node().
    if (depth > PropertyList::MaxDepth) return unsupported(QStringLiteral("value is nested too deeply"));
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        *out = b.boolean(value.toBool());
        return true;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        *out = b.integer(value.toLongLong());
        return true;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        *out = b.unsignedInteger(value.toULongLong());
        return true;
    // Floats are widened and written as 8-byte reals, so they come back as doubles of the same
    // value.
    case QMetaType::Float:
    case QMetaType::Double:
        *out = b.real(value.toDouble());
        return true;
    case QMetaType::QString:
        *out = b.string(value.toString());
        return true;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        *out = b.data(bytes.constData(), bytes.size());
        return true;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A plain date has no time or zone, so it is taken as midnight UTC. Local time would move
        // it to another moment depending on the machine's zone.
        const QDateTime date =
            value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay(Qt::UTC) : value.toDateTime();
        if (!date.isValid()) return unsupported(QStringLiteral("date is not valid"));
        *out = b.date(referenceSecondsFromDate(date));
        return true;
    }
    case QMetaType::QStringList: {
        std::vector<PlistBuilder::Ref> items;
        for (const QString& s : value.toStringList()) items.push_back(b.string(s));
        *out = b.array(items);
        return true;
    }
    case QMetaType::QVariantList: {
        std::vector<PlistBuilder::Ref> items;
        for (const QVariant& item : value.toList()) {
            PlistBuilder::Ref ref;
            if (!fromVariant(b, item, depth + 1, error, &ref)) return false;
            items.push_back(ref);
        }
        *out = b.array(items);
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        std::vector<PlistBuilder::Entry> entries;
        // Shared by maps and hashes, so both apply the same rules to keys. Its false ends the
        // loop, with the error already set.
        auto add = [&](const QString& key, const QVariant& item) {
            // Readers keep keys as C strings.
            if (key.contains(QChar(0))) return unsupported(QStringLiteral("a dictionary key holds a zero character"));
            PlistBuilder::Ref ref;
            if (!fromVariant(b, item, depth + 1, error, &ref)) return false;
            entries.push_back({b.string(key), ref});
            return true;
        };
        // A map is walked in key order, which gives the same bytes for equal maps. A hash has no
        // fixed order, so its entries may be written in a different order.
        if (value.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it)
                if (!add(it.key(), it.value())) return false;
        } else {
            const QVariantHash hash = value.toHash();
            for (auto it = hash.begin(); it != hash.end(); ++it)
                if (!add(it.key(), it.value())) return false;
        }
        *out = b.dict(entries);
        return true;
    }
    default:
        // PlistUid is not a built-in type, and its id is given at run time, so it can't be a case
        // label and is compared here.
        if (value.metaType() == QMetaType::fromType<PlistUid>()) {
            *out = b.uid(value.value<PlistUid>().value);
            return true;
        }
        if (!value.isValid()) return unsupported(QStringLiteral("an empty value has no property-list form"));
        return unsupported(QStringLiteral("a value of type %1 has no property-list form")
                               .arg(QString::fromLatin1(value.metaType().name())));
    }
}

} // namespace

// The header decides the reader, not a file name or a flag. Empty input has no header, goes to
// parse() and fails there as malformed.
QVariant PropertyList::read(const QByteArray& bytes, Error* error) {
    if (bytes.startsWith("bplist00")) return readBinary(bytes, error);
    PlistPtr root = parse(bytes.constData(), bytes.size(), error);
    if (!root) return {};
    return toVariant(root.get(), 0, error);
}

QVariant PropertyList::readFile(const QString& path, Error* error) {
    const FileContents file = readRegularFile(path, MaxBytes);
    if (!file) {
        if (error)
            *error = file.failure == FileContents::TooLarge
                         ? makeError(TooLarge, QStringLiteral("%1 is too large for a property list").arg(path))
                         : makeError(ReadFailed, QStringLiteral("cannot read %1: %2").arg(path, file.reason));
        return {};
    }
    return read(file.bytes, error);
}

// Both formats go through the same builder, so they accept the same types and keys; XML then adds
// its own limit on dates. The builder lives for this call, so nothing is shared between two
// writes.
QByteArray PropertyList::write(const QVariant& value, Format format, Error* error) {
    PlistBuilder builder;
    PlistBuilder::Ref top;
    if (!fromVariant(builder, value, 0, error, &top)) return {};
    return encodeBuilt(builder, top, format, error);
}

bool PropertyList::writeFile(const QVariant& value, const QString& path, Format format, Error* error) {
    const QByteArray bytes = write(value, format, error);
    // An empty array means that write() failed and has already set the error, so the file at path
    // is not touched.
    if (bytes.isEmpty()) return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed or short
    // write leaves the existing file as it was. The steps are chained because each needs the one
    // before it to succeed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = makeError(WriteFailed, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace foundation
