/*
 * Finds resources by name below a root folder, reads strings tables and keeps one main bundle for
 * the process. pathForResource() checks the names it is given and lets resolve() test each
 * candidate path, first in the root and then in the localized folders. localizedString() asks
 * stringsTable(), which merges the files that parseStringsTable() reads as property list, JSON or
 * plain text. Merged tables and nested bundles are cached in each Bundle under its mutex, while
 * the main bundle has a lock of its own and a generation number that rises when its path is set.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/files.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/propertylist.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QtDebug>

#include <atomic>
#include <limits>

namespace foundation {

namespace {

// Compared with the file's size before it is read; a larger table is skipped with a warning.
constexpr qint64 kMaxTableBytes = 64 * 1024 * 1024;

// An empty path stands for the application's folder, and a null bundle for one not made yet. The
// mutex guards both; generation is atomic so that it can be read without the lock.
struct MainSlot {
    std::mutex mutex;
    QString path;
    BundleRef bundle;
    std::atomic<quint64> generation{0};
};

MainSlot& mainSlot() {
    // Being left on the heap, the slot still works for code that runs while other statics are
    // destroyed.
    static MainSlot* s = new MainSlot; // never destroyed
    return *s;
}

// A relative folder path of plain components ("a/b"), or nothing.
bool isPlainSubdirectory(const QString& sub) {
    // No subdirectory means the root itself.
    if (sub.isEmpty()) return true;
    if (QDir::isAbsolutePath(sub) || sub.contains(QLatin1Char('\\'))) return false;
    const QStringList parts = sub.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return false;
    // Each component is checked, so "a/../b" is refused for its "..", while the empty parts of
    // "a//b" were dropped above.
    for (const QString& p : parts)
        if (!Bundle::isPlainName(p)) return false;
    return true;
}

// Type given as "png" or ".png".
QString plainType(QString type) {
    // Takes off one dot at most: ".tar.gz" becomes "tar.gz".
    if (type.startsWith(QLatin1Char('.'))) type.remove(0, 1);
    return type;
}

// Reads the text form of a strings table in one forward pass: i_ is the next character, and each
// helper leaves it behind what it has read. It keeps a reference to the text, which must outlive
// the parser.
class StringsParser {
public:
    explicit StringsParser(const QString& text) : s_(text) {}

    // Reads entries until the text or the brace ends: { a = b; "c"; } gives a the value b and c
    // the value c. Empty text is a valid, empty table. On a fault the entries read so far stay in
    // out, and stringsTable() makes use of them.
    bool parse(QHash<QString, QString>* out, QString* why) {
        skip();
        bool braced = false;
        if (peek() == QLatin1Char('{')) {
            braced = true;
            ++i_;
        }
        for (;;) {
            skip();
            if (atEnd()) {
                if (braced) return fail(why, QStringLiteral("missing closing brace"));
                return true;
            }
            if (braced && peek() == QLatin1Char('}')) {
                ++i_;
                // Only space and comments may follow the closing brace.
                skip();
                return atEnd() ? true : fail(why, QStringLiteral("text after the closing brace"));
            }
            QString key, value;
            if (!string(&key)) return fail(why, QStringLiteral("expected a key"));
            skip();
            if (peek() == QLatin1Char('=')) {
                ++i_;
                skip();
                if (!string(&value)) return fail(why, QStringLiteral("expected a value for \"%1\"").arg(key));
                skip();
            } else {
                value = key; // `"key";` stands for itself
            }
            if (peek() != QLatin1Char(';')) return fail(why, QStringLiteral("expected ';' after \"%1\"").arg(key));
            ++i_;
            // A key that occurs twice in one file keeps its last value.
            out->insert(key, value);
        }
    }

private:
    bool atEnd() const { return i_ >= s_.size(); }
    // Gives a null character at the end, which equals none of the signs the parser looks for, so
    // callers need no test of their own.
    QChar peek() const { return atEnd() ? QChar() : s_[i_]; }

    bool fail(QString* why, const QString& what) {
        int line = 1;
        for (qsizetype k = 0; k < i_ && k < s_.size(); ++k)
            if (s_[k] == QLatin1Char('\n')) ++line;
        *why = QStringLiteral("line %1: %2").arg(line).arg(what);
        return false;
    }

    void skip() {
        while (!atEnd()) {
            const QChar c = s_[i_];
            if (c.isSpace() || c == QChar(0xFEFF)) {
                ++i_;
            } else if (c == QLatin1Char('/') && i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('*')) {
                const qsizetype end = s_.indexOf(QLatin1String("*/"), i_ + 2);
                // A block comment without an end takes up the rest of the text.
                i_ = end < 0 ? s_.size() : end + 2;
            } else if (c == QLatin1Char('/') && i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('/')) {
                const qsizetype end = s_.indexOf(QLatin1Char('\n'), i_ + 2);
                i_ = end < 0 ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // A slash belongs to an unquoted word, so a//b is one word; comments are recognised only where
    // skip() runs, between the parts of an entry.
    static bool isBareChar(QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('.') ||
               c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('/') || c == QLatin1Char(':');
    }

    // Needs exactly the given number of digits and returns -1 if one is missing or wrong. "00e9"
    // runs through 0, 0, 14 and 14 * 16 + 9 = 233.
    int hex(int digits) {
        int v = 0;
        for (int n = 0; n < digits; ++n) {
            if (atEnd()) return -1;
            const char16_t c = s_[i_].unicode();
            int d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                return -1;
            v = v * 16 + d;
            ++i_;
        }
        return v;
    }

    // Reads a quoted string or a bare word. Empty quotes are a valid empty string, while a bare
    // word needs at least one character, which is how a missing key or value is noticed.
    bool string(QString* out) {
        out->clear();
        if (peek() != QLatin1Char('"')) {
            const qsizetype start = i_;
            while (!atEnd() && isBareChar(s_[i_])) ++i_;
            if (i_ == start) return false;
            *out = s_.mid(start, i_ - start);
            return true;
        }
        ++i_;
        while (!atEnd()) {
            QChar c = s_[i_++];
            if (c == QLatin1Char('"')) return true;
            if (c != QLatin1Char('\\')) {
                out->append(c);
                continue;
            }
            if (atEnd()) return false;
            c = s_[i_++];
            switch (c.unicode()) {
            case 'n':
                out->append(QLatin1Char('\n'));
                break;
            case 't':
                out->append(QLatin1Char('\t'));
                break;
            case 'r':
                out->append(QLatin1Char('\r'));
                break;
            case 'a':
                out->append(QChar(7));
                break;
            case 'b':
                out->append(QChar(8));
                break;
            case 'f':
                out->append(QChar(12));
                break;
            case 'v':
                out->append(QChar(11));
                break;
            case 'U':
            case 'u': {
                // Four digits make one UTF-16 unit, so a character beyond U+FFFF takes two
                // escapes, one for each surrogate.
                const int code = hex(4);
                if (code < 0) return false;
                out->append(QChar(char16_t(code)));
                break;
            }
            default:
                if (c >= QLatin1Char('0') && c <= QLatin1Char('7')) {
                    int code = c.unicode() - '0';
                    // Takes up to two more octal digits: \101 runs through 1, 8 and 65, the letter
                    // A.
                    for (int n = 0; n < 2 && !atEnd() && s_[i_] >= QLatin1Char('0') && s_[i_] <= QLatin1Char('7'); ++n)
                        code = code * 8 + (s_[i_++].unicode() - '0');
                    out->append(QChar(char16_t(code)));
                } else {
                    out->append(c); // \" \\ \' and anything else stand for themselves
                }
            }
        }
        return false; // unterminated
    }

    const QString& s_;
    qsizetype i_ = 0;
};

QString decodeText(const QByteArray& bytes) {
    auto encoding = QStringConverter::encodingForData(bytes);
    // Only the first two bytes decide: 22 00 is a quote in little-endian order, 00 22 one in
    // big-endian order. Anything else, a single byte included, is read as UTF-8.
    if (!encoding) {
        // UTF-16 without a byte-order mark: ASCII text has every other byte zero.
        if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)
            encoding = QStringConverter::Utf16LE;
        else if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0)
            encoding = QStringConverter::Utf16BE;
        else
            encoding = QStringConverter::Utf8;
    }
    QStringDecoder decoder(*encoding, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

void addStrings(const QVariantMap& map, QHash<QString, QString>* table) {
    // Values that are not strings, such as nested dictionaries or numbers, are left out.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.value().typeId() == QMetaType::QString) table->insert(it.key(), it.value().toString());
}

} // namespace

// Tries the forms in turn: a property list by its opening bytes, then JSON, then plain text.
// Entries are added to the table as they are found, so after a failure it may hold those before
// the fault. The error pointer may be null.
bool parseStringsTable(const QByteArray& bytes, QHash<QString, QString>* table, Error* error) {
    const QByteArray head = bytes.left(64).trimmed();
    if (bytes.startsWith("bplist") || head.startsWith("<?xml") || head.startsWith("<!DOCTYPE") ||
        head.startsWith("<plist")) {
        Error e;
        const QVariant root = PropertyList::read(bytes, &e);
        // A property list that reads well but holds, say, an array at its root is refused here
        // too.
        if (root.typeId() != QMetaType::QVariantMap) {
            if (error)
                *error = Error(BundleErrorDomain, BundleStringsTableDamaged,
                               QStringLiteral("Strings table is no dictionary: %1").arg(e ? e.message() : QString()));
            return false;
        }
        addStrings(root.toMap(), table);
        return true;
    }
    const QString text = decodeText(bytes);
    // A brace opens JSON and also the braced text form. {"a": "b"} is taken here; { a = b; } is no
    // JSON, so it goes on to StringsParser and the JSON error is dropped.
    if (text.trimmed().startsWith(QLatin1Char('{'))) {
        QJsonParseError jsonError;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &jsonError);
        if (doc.isObject()) {
            addStrings(doc.object().toVariantMap(), table);
            return true;
        }
    }
    QString why;
    if (!StringsParser(text).parse(table, &why)) {
        if (error)
            *error = Error(BundleErrorDomain, BundleStringsTableDamaged,
                           QStringLiteral("Damaged strings table (%1)").arg(why));
        return false;
    }
    return true;
}

// Makes the bundle on first use, under the lock, so threads that ask at the same time get the same
// one.
BundleRef Bundle::mainBundle() {
    MainSlot& s = mainSlot();
    std::lock_guard lock(s.mutex);
    if (!s.bundle) {
        const QString path = s.path.isEmpty() ? QCoreApplication::applicationDirPath() : s.path;
        s.bundle = std::make_shared<Bundle>(path);
    }
    return s.bundle;
}

void Bundle::setMainBundlePath(const QString& path) {
    MainSlot& s = mainSlot();
    std::lock_guard lock(s.mutex);
    s.path = path;
    s.bundle.reset(); // made afresh on next use; holders of the old one keep theirs
    // Raised after the path and bundle have changed, and also when the path is the same as before.
    // Code that keeps something taken from the main bundle can compare numbers to learn that it
    // may be out of date.
    s.generation.fetch_add(1, std::memory_order_release);
}

quint64 Bundle::mainBundleGeneration() { return mainSlot().generation.load(std::memory_order_acquire); }

// Returns null unless the path is an existing folder; the constructor itself makes no such check.
BundleRef Bundle::bundleWithPath(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) return nullptr;
    return std::make_shared<Bundle>(path);
}

// resolve() compares cleaned paths with root_ as a prefix, so root_ has to be absolute and cleaned
// in the same way. A relative path is bound to the current folder here, and later changes of that
// folder do not matter.
Bundle::Bundle(const QString& rootPath) : root_(QDir::cleanPath(QFileInfo(rootPath).absoluteFilePath())) {}

// Accepts a single path component: "a.b" passes, "a/b", ".." and the empty name do not. Both kinds
// of slash are refused on each platform.
bool Bundle::isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Refuses control characters such as tabs and line breaks as well.
bool Bundle::isPlainFileName(const QString& name) {
    if (!isPlainName(name)) return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

// The order is the search order: "Base" goes before "en".
QStringList Bundle::localizations() { return {QStringLiteral("Base"), QStringLiteral("en")}; }

QString Bundle::resolve(const QString& dir, const QString& fileName) const {
    // An empty dir leaves two slashes in a row, which cleanPath() folds into one.
    const QString path = QDir::cleanPath(root_ + QLatin1Char('/') + dir + QLatin1Char('/') + fileName);
    // The slash belongs to the comparison: without it, a root /x/app would also match
    // /x/application.
    if (!path.startsWith(root_ + QLatin1Char('/'))) return QString();
    // Only files and folders are resources: reading a pipe or device would block.
    const QFileInfo info(path);
    return info.isFile() || info.isDir() ? path : QString();
}

// For "logo", ".png" and "img" it tries img/logo.png, then Base.lproj/img/logo.png, then
// en.lproj/img/logo.png, and returns the first that exists. The result is empty if none does or if
// a name is not plain.
QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subdirectory) const {
    const QString ext = plainType(type);
    if (!isPlainName(name) || (!ext.isEmpty() && !isPlainName(ext)) || !isPlainSubdirectory(subdirectory))
        return QString();
    const QString fileName = ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
    if (QString p = resolve(subdirectory, fileName); !p.isEmpty()) return p;
    for (const QString& loc : localizations()) {
        const QString dir =
            loc + QStringLiteral(".lproj") + (subdirectory.isEmpty() ? QString() : QLatin1Char('/') + subdirectory);
        if (QString p = resolve(dir, fileName); !p.isEmpty()) return p;
    }
    return QString();
}

QString Bundle::pathForCatalogImage(const QString& name, DeviceIdiom idiom, double scale) const {
    if (!isPlainFileName(name)) return QString();
    const QString set = resolve(QStringLiteral("Assets.xcassets"), name + QStringLiteral(".imageset"));
    if (set.isEmpty() || !QFileInfo(set).isDir()) return QString();
    const FileContents contents = readRegularFile(set + QStringLiteral("/Contents.json"), 1 << 20);
    if (!contents) return QString();
    // Damaged JSON gives an empty object and so no images, and the result is an empty path.
    const QJsonValue images = QJsonDocument::fromJson(contents.bytes).object().value(QStringLiteral("images"));
    const QString wanted = idiom == DeviceIdiom::Phone ? QStringLiteral("iphone")
                           : idiom == DeviceIdiom::TV  ? QStringLiteral("tv")
                                                       : QStringLiteral("ipad");
    // Lower is better: the idiom's own entries, universal ones, then the rest; within
    // each, the scale asked for, larger ones from the nearest, then smaller ones.
    QString best;
    double bestRank = std::numeric_limits<double>::infinity();
    for (const QJsonValue& value : images.toArray()) {
        const QJsonObject entry = value.toObject();
        const QString file = entry.value(QStringLiteral("filename")).toString();
        // An entry without a file name yields an empty string and is passed over here.
        if (!isPlainFileName(file)) continue;
        const QString entryIdiom = entry.value(QStringLiteral("idiom")).toString();
        // An entry that names no scale counts as 1x.
        QString scaleText = entry.value(QStringLiteral("scale")).toString(QStringLiteral("1x"));
        if (scaleText.endsWith(QLatin1Char('x'))) scaleText.chop(1);
        bool ok = false;
        const double entryScale = scaleText.toDouble(&ok);
        if (!ok || !(entryScale > 0)) continue;
        const double idiomRank = entryIdiom == wanted ? 0 : entryIdiom == QLatin1String("universal") ? 1 : 2;
        const double scaleRank = entryScale >= scale ? entryScale - scale : 100 + (scale - entryScale);
        // With scale 2 wanted, the idiom's own 2x entry ranks 0, its 3x 1 and its 1x 101, while a
        // universal 2x ranks 1000. The idiom thus outweighs the scale as long as scale ranks stay
        // below 1000.
        const double rank = idiomRank * 1000 + scaleRank;
        // On equal ranks the earlier entry stays.
        if (rank >= bestRank) continue;
        const QString path = QDir(set).filePath(file);
        // bestRank changes only after this test, so a listed file that does not exist cannot
        // displace a lower-placed one that does.
        if (!QFileInfo(path).isFile()) continue;
        best = path;
        bestRank = rank;
    }
    return best;
}

// Lists a single folder by name, without the localized folders that pathForResource() also
// searches. Folders count as resources too, and an empty type lists everything.
QStringList Bundle::pathsForResources(const QString& type, const QString& subdirectory) const {
    const QString ext = plainType(type);
    if ((!ext.isEmpty() && !isPlainName(ext)) || !isPlainSubdirectory(subdirectory)) return {};
    QDir dir(QDir::cleanPath(root_ + QLatin1Char('/') + subdirectory));
    const QStringList filters = ext.isEmpty() ? QStringList() : QStringList{QStringLiteral("*.") + ext};
    QStringList out;
    for (const QString& file : dir.entryList(filters, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.push_back(dir.filePath(file));
    return out;
}

// The lock is released while the disk is searched, so two threads may each make a bundle for one
// name; the one inserted last stays in the cache. A name that is not found is not remembered, so a
// folder added later will be found.
BundleRef Bundle::bundleNamed(const QString& name) const {
    {
        std::lock_guard lock(mutex_);
        if (auto it = bundles_.find(name); it != bundles_.end()) return it.value();
    }
    const QString path = pathForResource(name, QStringLiteral("bundle"));
    if (path.isEmpty() || !QFileInfo(path).isDir()) return nullptr;
    auto bundle = std::make_shared<Bundle>(path);
    std::lock_guard lock(mutex_);
    bundles_.insert(name, bundle);
    return bundle;
}

QHash<QString, QString> Bundle::stringsTable(const QString& tableName) const {
    const QString table = tableName.isEmpty() ? QStringLiteral("Localizable") : tableName;
    if (!isPlainName(table)) return {};
    {
        std::lock_guard lock(mutex_);
        if (auto it = tables_.find(table); it != tables_.end()) return it.value();
    }
    // The root folder comes last here, whereas pathForResource() looks there first.
    QStringList dirs;
    for (const QString& loc : localizations()) dirs.push_back(loc + QStringLiteral(".lproj"));
    dirs.push_back(QString());
    QHash<QString, QString> merged;
    for (const QString& dir : dirs) {
        const QString path = resolve(dir, table + QStringLiteral(".strings"));
        if (path.isEmpty()) {
            // A pipe or device is not read (it would block) but is said.
            const QString there =
                QDir::cleanPath(root_ + QLatin1Char('/') + dir + QLatin1Char('/') + table + QStringLiteral(".strings"));
            if (const QString kind = describeNonRegularFile(there); !kind.isEmpty())
                Problems::report(
                    ProblemSeverity::Warning, QStringLiteral("strings table ") + there,
                    QStringLiteral("the strings table %1 is %2, not a strings table; its lines are left out")
                        .arg(there, kind));
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTableBytes) {
            qWarning("Cannot read the strings table %s", qPrintable(path));
            continue;
        }
        QHash<QString, QString> one;
        Error e;
        // A damaged file brings only a warning, and the entries read before the fault are still
        // merged.
        if (!parseStringsTable(file.readAll(), &one, &e)) qWarning("%s: %s", qPrintable(path), qPrintable(e.message()));
        // The first folder that defines a key wins, so a text in Base.lproj hides one for the same
        // key in en.lproj or the root.
        for (auto it = one.begin(); it != one.end(); ++it)
            if (!merged.contains(it.key())) merged.insert(it.key(), it.value());
    }
    std::lock_guard lock(mutex_);
    // An empty result is stored as well, so the files are read once for this Bundle and later
    // changes on disk are not seen. Reading was done without the lock, which is taken again just
    // for this.
    tables_.insert(table, merged);
    return merged;
}

// A key that is in the table with an empty text returns that empty text; the given value, and
// after it the key itself, serve only when the key is missing.
QString Bundle::localizedString(const QString& key, const QString& value, const QString& table) const {
    const QHash<QString, QString> strings = stringsTable(table);
    if (auto it = strings.find(key); it != strings.end()) return it.value();
    return value.isEmpty() ? key : value;
}

// Read from disk at each call. A missing file, or one whose root is no dictionary, gives an empty
// map, and bundleIdentifier() then returns an empty string.
QVariantMap Bundle::infoDictionary() const {
    const QString path = resolve(QString(), QStringLiteral("Info.plist"));
    if (path.isEmpty()) return {};
    return PropertyList::readFile(path).toMap();
}

QString Bundle::bundleIdentifier() const {
    return infoDictionary().value(QStringLiteral("CFBundleIdentifier")).toString();
}

} // namespace foundation
