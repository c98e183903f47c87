// The floors' reading of a binary property list: its flat object table, parsed and
// checked, with the values of a dictionary found by their ASCII keys.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace flatplist {

// Most significant byte first: the bytes 01 02 give 0x0102, 258. Given more than eight bytes, it
// keeps the low 64 bits.
inline uint64_t bigEndian(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

struct FlatObject {
    uint8_t marker = 0;       // type in the high nibble
    uint32_t payloadSize = 0; // bytes of a scalar's payload
    // Points into the array given to parse, without a copy, so those bytes must outlive the table
    // unchanged.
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
        // The last 32 bytes are the trailer: the two widths at bytes 6 and 7, then the object
        // count, the top object's index and the offset table's position, eight bytes each.
        const uint8_t* t = d + n - 32;
        offsetSize = t[6];
        refSize = t[7];
        const uint64_t count = bigEndian(t + 8, 8), tableAt = bigEndian(t + 24, 8);
        top = uint32_t(bigEndian(t + 16, 8));
        if (offsetSize < 1 || refSize < 1 || tableAt + count * uint64_t(offsetSize) > n - 32 || top >= count)
            return false;
        // Sized before the loop, so the reference o stays valid while refs grows. After a false
        // return the table may be partly filled.
        objects.assign(count, {});
        refs.clear();
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t at = bigEndian(d + tableAt + i * uint64_t(offsetSize), offsetSize);
            // Objects lie before the offset table, so an offset at or past its start is damage.
            if (at >= tableAt) return false;
            FlatObject& o = objects[i];
            o.marker = d[at++];
            const uint8_t kind = o.marker >> 4, low = o.marker & 0x0F;
            uint64_t length = low;
            const bool counted = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xD;
            // A low nibble of 15 means that the length follows as an integer object, whose own low
            // nibble is the power of two of its width. For 5F 10 14, one byte is read, length is
            // 20 and at moves on by two.
            if (counted && low == 0x0F) {
                const int bytes = 1 << (d[at] & 0x0F);
                length = bigEndian(d + at + 1, bytes);
                at += 1 + uint64_t(bytes);
            }
            o.payload = d + at;
            if (kind == 0xA || kind == 0xD) {
                // A dictionary of 3 entries holds 6 references, the 3 keys first.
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
                // Numbers store their width as a power of two, so 0x12 has 4 bytes; kind 0x6
                // counts UTF-16 units of two bytes.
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

    // The value under an ASCII key of a dictionary object, or -1.
    int64_t find(uint32_t dict, const char* key) const {
        const FlatObject& o = objects[dict];
        const size_t length = std::strlen(key);
        // A linear scan in which the first of duplicate keys wins. A key's value sits count places
        // after it, and keys stored as UTF-16 never match.
        for (uint32_t k = 0; k < o.count; ++k) {
            const FlatObject& name = objects[refs[o.firstRef + k]];
            if (name.marker >> 4 == 0x5 && name.payloadSize == length && std::memcmp(name.payload, key, length) == 0)
                return refs[o.firstRef + o.count + k];
        }
        return -1;
    }
};

// A string object's text (ASCII or UTF-16).
inline QString textOf(const FlatObject& o) {
    if (o.marker >> 4 == 0x5) return QString::fromLatin1(reinterpret_cast<const char*>(o.payload), o.payloadSize);
    // Any other kind is read as big-endian UTF-16, so callers must pass a string object.
    QString s(qsizetype(o.payloadSize / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) s[i] = QChar(char16_t(bigEndian(o.payload + 2 * i, 2)));
    return s;
}

// A point written as "{x, y}".
inline QPointF pointFromText(std::string_view text) {
    const char* c = text.data();
    const char* end = c + text.size();
    double xy[2] = {0, 0};
    for (double& v : xy) {
        while (c < end && (*c == '{' || *c == ',' || *c == ' ')) ++c;
        // Where no number can be read, from_chars leaves v alone, so "{7}" gives (7, 0), while
        // "{12, -3.5}" gives (12, -3.5).
        c = std::from_chars(c, end, v).ptr;
    }
    return {xy[0], xy[1]};
}

} // namespace flatplist
