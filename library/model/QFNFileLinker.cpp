/*
 * Moves the link type and link name of an object between archive and memory, and digs a file name
 * out of bookmark bytes when an archive has no plain name. Decoding runs from the weakest source
 * to the strongest, so each later step overrides or keeps what an earlier one found. The bookmark
 * parser reads through bounds-checked helpers and gives up with a null string on malformed data;
 * the decoder then stays with the last known file name.
 */
#include <platform/foundation/uti.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNFileLinker.h>

#include <QSet>
#include <QStringList>
#include <QUrl>

const QString QFNFileLinkingLinkedTypeKey = QStringLiteral("linkedType");
const QString QFNFileLinkingLinkedNameKey = QStringLiteral("linkedName");
const QString QFNFileLinkingLinkedUTIKey = QStringLiteral("linkedUTI");
const QString QFNFileBookmarkingLinkedBookmarkKey = QStringLiteral("linkedBookmark");
const QString QFNFileBookmarkingLastKnownLinkedFilenameKey = QStringLiteral("lastKnownLinkedFilename");
const QString QFNFileLinkingLinkedExtensionKey = QStringLiteral("linkedExtension");
const QString QFNFileBookmarkingLastKnownLinkedURLKey = QStringLiteral("lastKnownLinkedURL");

void QFNFileLinker::decodeLinkableObject(QFNFileLinking& object, foundation::KeyedUnarchiver& coder) {
    static const foundation::ArchiveKey utiKey(QFNFileLinkingLinkedUTIKey), typeKey(QFNFileLinkingLinkedTypeKey),
        lastNameKey(QFNFileBookmarkingLastKnownLinkedFilenameKey), bookmarkKey(QFNFileBookmarkingLinkedBookmarkKey),
        nameKey(QFNFileLinkingLinkedNameKey);
    const QVariant uti = QFNCoding::decodeObjectForKey(coder, utiKey);
    // The UTI only supplies a starting type: public.png conforms to public.image and gives 2. An
    // entry under linkedType replaces it just below, while without one the type set here is passed
    // as the default and survives.
    if (uti.metaType().id() == QMetaType::QString) {
        if (foundation::UniformTypes::conformsTo(uti.toString(), QStringLiteral("public.image")))
            object.setLinkedType(2);
        else if (foundation::UniformTypes::conformsTo(uti.toString(), QStringLiteral("public.audio")))
            object.setLinkedType(3);
    }
    const qint64 type = QFNCoding::decodeIntegerForKey(coder, typeKey, qint64(object.linkedType()));
    object.setLinkedType(uint64_t(type));

    QString fallback = QFNCoding::decodeStringForKey(coder, lastNameKey);
    const QVariant bookmark = QFNCoding::decodeObjectForKey(coder, bookmarkKey);
    if (bookmark.metaType().id() == QMetaType::QByteArray) {
        const QString recorded = qfnPathRecordedInBookmark(bookmark.toByteArray());
        // A path recorded in the bookmark beats the last known file name. The extension stays on
        // here: "/a/b.png" gives "b.png".
        if (!recorded.isNull()) fallback = qfnLastPathComponent(recorded);
    }
    // The fallback fills only a name that is still null. The linkedName entry is read last, with
    // the current name as its default, so it wins when present.
    if (object.linkedName().isNull() && !fallback.isNull()) object.setLinkedName(fallback);
    object.setLinkedName(QFNCoding::decodeStringForKey(coder, nameKey, object.linkedName()));
}

void QFNFileLinker::encodeLinkableObject(const QFNFileLinking& object, foundation::KeyedArchiver& coder) {
    QFNCoding::encodeInteger(coder, qint64(object.linkedType()), QFNFileLinkingLinkedTypeKey);
    QFNCoding::encodeString(coder, object.linkedName(), QFNFileLinkingLinkedNameKey);
}

void QFNFileLinker::copyLinkableObjectProperties(const QFNFileLinking& source, QFNFileLinking& target) {
    target.setLinkedType(source.linkedType());
    target.setLinkedName(source.linkedName());
}

namespace {

// Little-endian reads inside the data; false when out of range.
bool readU32(const QByteArray& data, qint64 offset, quint32& out) {
    if (offset < 0 || offset + 4 > data.size()) return false;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + offset);
    // Built byte by byte through uchar, so neither alignment, host byte order nor the sign of a
    // char affects the result.
    out = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    return true;
}

constexpr quint32 kItemString = 0x0101;
constexpr quint32 kItemArray = 0x0601;
constexpr quint32 kPathKey = 0x1004;
constexpr quint32 kTocMagic = 0xfffffffe;

// The path components of a "book" bookmark: the string array stored under the
// path key of its tables of contents.
QString pathFromBookData(const QByteArray& data) {
    quint32 headerSize = 0, firstToc = 0;
    // The header must at least cover the size field itself, which ends at byte 16, and must end
    // inside the data. All later offsets count from that end, not from the start of the data.
    if (!readU32(data, 12, headerSize) || headerSize < 16 || headerSize >= quint32(data.size())) return {};
    const qint64 base = headerSize;
    if (!readU32(data, base, firstToc)) return {};

    // An item is a length, a type and then that many payload bytes. With a header of 48, offset 4
    // puts the length at 52, the type at 56 and the payload at 60. The sums are 64-bit, so large
    // stored offsets fail the range test instead of wrapping.
    auto item = [&](quint32 offset, quint32& type, qint64& start, quint32& length) {
        const qint64 at = base + qint64(offset);
        if (!readU32(data, at, length) || !readU32(data, at + 4, type)) return false;
        start = at + 8;
        return start + qint64(length) <= data.size();
    };

    QSet<quint32> visited;
    quint32 toc = firstToc;
    // Tables form a chain that ends at 0. The visited set stops a chain that returns to an earlier
    // table, and the limit of 64 bounds a long one.
    while (toc != 0 && !visited.contains(toc) && visited.size() < 64) {
        visited.insert(toc);
        const qint64 at = base + qint64(toc);
        quint32 magic = 0, next = 0, count = 0, unused = 0;
        if (!readU32(data, at, unused) || !readU32(data, at + 4, magic) || magic != kTocMagic) return {};
        if (!readU32(data, at + 12, next) || !readU32(data, at + 16, count)) return {};
        for (quint32 i = 0; i < count; ++i) {
            // Entries start 20 bytes into the table and take 12 bytes each. The count is not
            // checked by itself: a value that is too large ends at the first entry read past the
            // data.
            const qint64 entry = at + 20 + qint64(i) * 12;
            quint32 key = 0, offset = 0;
            if (!readU32(data, entry, key) || !readU32(data, entry + 4, offset)) return {};
            // The top bit is ignored in the comparison, so 0x80001004 matches as well as 0x1004.
            if ((key & 0x7fffffff) != kPathKey) continue;
            quint32 type = 0, length = 0;
            qint64 start = 0;
            if (!item(offset, type, start, length) || type != kItemArray) return {};
            QStringList components;
            // The array payload is a run of 4-byte item offsets, and an incomplete one at the end
            // is ignored: 10 bytes give two components.
            for (quint32 j = 0; j + 4 <= length; j += 4) {
                quint32 componentOffset = 0, componentType = 0, componentLength = 0;
                qint64 componentStart = 0;
                if (!readU32(data, start + j, componentOffset)) return {};
                if (!item(componentOffset, componentType, componentStart, componentLength) ||
                    componentType != kItemString)
                    return {};
                components.append(QString::fromUtf8(data.constData() + componentStart, componentLength));
            }
            // The first path entry found decides. "Users", "a" and "b.png" become
            // "/Users/a/b.png".
            return QLatin1Char('/') + components.join(QLatin1Char('/'));
        }
        toc = next;
    }
    return {};
}

} // namespace

QString qfnPathRecordedInBookmark(const QByteArray& bookmark) {
    if (bookmark.startsWith("book")) return pathFromBookData(bookmark);
    // Data that is nothing but a path or a file URL.
    if (bookmark.isEmpty() || bookmark.contains('\0')) return {};
    const QString text = QString::fromUtf8(bookmark);
    if (text.startsWith(QLatin1Char('/'))) return text;
    if (text.startsWith(QStringLiteral("file://"))) {
        const QUrl url(text);
        if (url.isValid() && url.isLocalFile()) return url.toLocalFile();
    }
    // Relative paths and other text count as no path.
    return {};
}

QString qfnLastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // "/a/b/" has become "/a/b" by now and gives "b"; "/" stays whole, as does a name without a
    // slash.
    if (slash < 0 || trimmed.size() == 1) return trimmed;
    return trimmed.mid(slash + 1);
}

QString qfnDeletingPathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot inside the last component counts: "/a.b/c" and ".png" come back unchanged, while
    // "a.tar.gz" loses just ".gz".
    if (dot <= slash + 1) return name; // no extension, or a leading-dot name
    return name.left(dot);
}
