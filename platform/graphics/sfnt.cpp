/*
 * Reads the names of the faces in a font file straight from its bytes. readFaceNames() tells a
 * collection from a single font by the first four bytes and gathers the offset of each face;
 * readFace() then finds that face's 'name' table and picks the best strings. Numbers are fetched
 * through Reader, which checks bounds and gives nothing past the end. The result is all or
 * nothing: one unreadable face empties the whole list.
 */
#include <platform/graphics/sfnt.h>

#include <optional>

namespace graphics::sfnt {

namespace {

// Big-endian reads from the file. It holds only a reference, so the byte array must outlive it.
// Offsets are 64-bit, so sums of the file's 32-bit values cannot wrap round before has() compares
// them.
struct Reader {
    const QByteArray& data;
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset + length <= data.size();
    }
    std::optional<quint32> u32(qint64 at) const {
        if (!has(at, 4)) return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    }
    std::optional<quint16> u16(qint64 at) const {
        if (!has(at, 2)) return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
        return quint16(p[0] << 8 | p[1]);
    }
};

// Packs four characters as u32() reads them, so "name" is 0x6E616D65. The array size of 5 counts
// the terminating zero.
constexpr quint32 tag(const char (&t)[5]) {
    return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | uchar(t[3]);
}

std::optional<FaceNames> readFace(const Reader& r, qint64 face) {
    const auto numTables = r.u16(face + 4);
    if (!numTables) return std::nullopt;
    qint64 nameOffset = -1;
    for (int i = 0; i < *numTables; ++i) {
        // Table records are 16 bytes each after a 12-byte header: for a face at 0, record 2 starts
        // at 44 and its offset field is at 52.
        const qint64 rec = face + 12 + qint64(i) * 16;
        const auto t = r.u32(rec);
        const auto off = r.u32(rec + 8);
        if (!t || !off) return std::nullopt;
        // Table offsets count from the start of the file, even within a collection, so face is not
        // added.
        if (*t == tag("name")) nameOffset = *off;
    }
    if (nameOffset < 0) return std::nullopt;
    const auto count = r.u16(nameOffset + 2);
    const auto storage = r.u16(nameOffset + 4);
    if (!count || !storage) return std::nullopt;
    // Best string per name id: Windows Unicode English first, then any Windows, then Mac Roman.
    QString names[18];
    int rank[18] = {};
    for (int i = 0; i < *count; ++i) {
        const qint64 rec = nameOffset + 6 + qint64(i) * 12;
        const auto platform = r.u16(rec), encoding = r.u16(rec + 2), language = r.u16(rec + 4), id = r.u16(rec + 6),
                   length = r.u16(rec + 8), offset = r.u16(rec + 10);
        if (!platform || !encoding || !language || !id || !length || !offset) return std::nullopt;
        if (*id >= 18) continue;
        const qint64 at = nameOffset + *storage + *offset;
        // A string lying outside the data is passed over, whereas a cut-off record above fails the
        // face.
        if (!r.has(at, *length)) continue;
        int score = 0;
        QString text;
        if (*platform == 3 || *platform == 0) {
            // Platform 0 ranks with the Windows names that are not US English (0x409).
            score = (*platform == 3 && *language == 0x409) ? 3 : 2;
            // Two bytes per UTF-16 unit; an odd last byte is dropped, so a length of 5 gives 2
            // units. The has() check above covers each read, so u16() has a value here.
            for (int k = 0; k + 1 < *length; k += 2) text.append(QChar(quint16(*r.u16(at + k))));
        } else if (*platform == 1 && *encoding == 0) {
            score = 1;
            text = QString::fromLatin1(r.data.constData() + at, *length);
        }
        // Strictly greater, so the first of equally ranked strings stays; an empty string never
        // displaces a usable one.
        if (score > rank[*id] && !text.isEmpty()) {
            rank[*id] = score;
            names[*id] = text;
        }
    }
    FaceNames f;
    f.postScriptName = names[6];
    f.family = names[16].isEmpty() ? names[1] : names[16];
    f.style = names[17].isEmpty() ? names[2] : names[17];
    if (f.family.isEmpty() && f.postScriptName.isEmpty()) return std::nullopt;
    return f;
}

} // namespace

std::vector<FaceNames> readFaceNames(const QByteArray& data) {
    const Reader r{data};
    std::vector<FaceNames> faces;
    const auto version = r.u32(0);
    if (!version) return faces;
    std::vector<qint64> offsets;
    if (*version == tag("ttcf")) {
        const auto n = r.u32(8);
        // Bounds the loop, since the count comes from the file.
        if (!n || *n > 256) return faces;
        for (quint32 i = 0; i < *n; ++i) {
            const auto off = r.u32(12 + qint64(i) * 4);
            if (!off) return {};
            offsets.push_back(*off);
        }
    } else if (*version == 0x00010000 || *version == tag("OTTO") || *version == tag("true")) {
        offsets.push_back(0);
    } else {
        return faces;
    }
    for (qint64 off : offsets) {
        auto face = readFace(r, off);
        if (!face) return {};
        faces.push_back(*face);
    }
    return faces;
}

} // namespace graphics::sfnt
