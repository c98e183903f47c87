#include <platform/graphics/fonts.h>
#include <platform/graphics/sfnt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace graphics {

namespace {
constexpr qint64 kMaxFontFileSize = 64 * 1024 * 1024;

// A zero, negative or NaN size fails the comparison and becomes 12 points.
QFont prepared(QFont f, double size) {
    f.setPointSizeF(size > 0 ? size : 12.0);
    // Unhinted outlines keep advances independent of the scale text is drawn at.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
} // namespace

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

const std::vector<std::pair<QString, QString>>& FontRegistry::substitutes() {
    // Slab serif for the book face, geometric sans for the interface face.
    static const std::vector<std::pair<QString, QString>> table = {
        {QStringLiteral("ArcherPro-Light"), QStringLiteral("RobotoSlab-Light")},
        {QStringLiteral("ArcherPro-Semibold"), QStringLiteral("RobotoSlab-Bold")},
        {QStringLiteral("Gotham-Light"), QStringLiteral("LeagueSpartan-Light")},
        {QStringLiteral("Gotham-Book"), QStringLiteral("LeagueSpartan-Regular")},
        {QStringLiteral("Gotham-Medium"), QStringLiteral("LeagueSpartan-Medium")},
        {QStringLiteral("Gotham-Bold"), QStringLiteral("LeagueSpartan-Bold")},
        // The editor's display face (resources/editor/fonts).
        {QStringLiteral("Futura-Bold"), QStringLiteral("URWGothic-Demi")},
    };
    return table;
}

// Follows one step of the table only; a name without an entry comes back unchanged.
QString FontRegistry::resolvedName(const QString& name) {
    for (const auto& [original, substitute] : substitutes())
        if (original == name) return substitute;
    return name;
}

// An empty error means success, also for a file that is already registered. The canonical path
// resolves symbolic links, so one file reached by two paths loads once.
foundation::Error FontRegistry::registerFontFile(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {FontErrorDomain, FontFileMissing, QStringLiteral("The font file %1 does not exist.").arg(path)};
    {
        QMutexLocker lock(&mutex_);
        if (files_.contains(canonical)) return {};
    }
    QFile file(canonical);
    if (file.size() > kMaxFontFileSize || !file.open(QIODevice::ReadOnly))
        return {FontErrorDomain, FontFileUnreadable, QStringLiteral("The font file %1 could not be read.").arg(path)};
    const QByteArray data = file.readAll();
    // Names are parsed before Qt sees the data, so a file without readable faces never enters Qt's
    // database.
    const auto names = sfnt::readFaceNames(data);
    if (names.empty())
        return {FontErrorDomain, FontFileUnusable, QStringLiteral("The file %1 is not a usable font.").arg(path)};
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return {FontErrorDomain, FontFileUnusable, QStringLiteral("The file %1 is not a usable font.").arg(path)};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QMutexLocker lock(&mutex_);
    files_.insert(canonical);
    for (size_t i = 0; i < names.size(); ++i) {
        QString family = names[i].family;
        // Qt may report a family under another name than the file does. The face's index then
        // picks the family, or the first one when the list is shorter: with three faces and one
        // family, all three use family 0.
        if (!families.contains(family)) family = families.value(int(i), families.value(0));
        if (!names[i].postScriptName.isEmpty()) faces_.insert(names[i].postScriptName, {family, names[i].style});
    }
    return {};
}

int FontRegistry::registerFontsInFolder(const QString& folder, QStringList* failures) {
    const QDir dir(folder);
    int added = 0;
    const QStringList files = dir.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf"), QStringLiteral("*.ttc")},
                                            QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        // The lock must end with this lambda, since registerFontFile takes the same mutex. Without
        // the check, known files would return success and be counted as added.
        const bool known = [&] {
            QMutexLocker lock(&mutex_);
            return files_.contains(QFileInfo(path).canonicalFilePath());
        }();
        if (known) continue;
        // A true value is an error here; failures is appended to, not cleared, and may be null.
        if (registerFontFile(path)) {
            if (failures) failures->append(path);
        } else {
            ++added;
        }
    }
    return added;
}

std::optional<QFont> FontRegistry::font(const QString& name, double size) const {
    if (name.isEmpty()) return std::nullopt;
    {
        QMutexLocker lock(&mutex_);
        // The substitute wins even when the original is registered too; the original name is tried
        // only if the substitute is absent.
        auto it = faces_.constFind(resolvedName(name));
        if (it == faces_.constEnd()) it = faces_.constFind(name);
        // The 12 is a placeholder that prepared() overwrites.
        if (it != faces_.constEnd()) return prepared(QFontDatabase::font(it->family, it->style, 12), size);
    }
    if (QFontDatabase::families().contains(name)) return prepared(QFont(name), size);
    return std::nullopt;
}

QFont FontRegistry::fontOrSystem(const QString& name, double size) const {
    if (auto f = font(name, size)) return *f;
    return systemFont(size);
}

QStringList FontRegistry::registeredPostScriptNames() const {
    QMutexLocker lock(&mutex_);
    QStringList names = faces_.keys();
    names.sort();
    return names;
}

QFont systemFont(double size) { return prepared(QFontDatabase::systemFont(QFontDatabase::GeneralFont), size); }

QFont fontWithSize(const QFont& font, double size) { return prepared(font, size); }

QFont layoutFont(const QFont& font) {
    // Qt's default resolution, found once: a 72-point font is that many pixels high.
    static const double dpi = [] {
        QFont probe;
        probe.setPointSizeF(72);
        const int pixels = QFontInfo(probe).pixelSize();
        return pixels > 0 ? double(pixels) : 72.0;
    }();
    if (font.pointSizeF() <= 0) return font; // pixel-sized fonts need no change
    QFont f = font;
    // If 72 points measure 96 pixels, a 12-point font becomes 12 * 72 / 96 = 9 points, which is 12
    // pixels high.
    f.setPointSizeF(font.pointSizeF() * 72.0 / dpi);
    return f;
}

FontMetrics fontMetrics(const QFont& font) {
    const QFontMetricsF m(layoutFont(font));
    FontMetrics r;
    r.ascender = m.ascent();
    // The descender is negative below the baseline, so subtracting it adds to the line height:
    // ascent 10, descent 3 and leading 1 give 14. Negative leading counts as 0.
    r.descender = -m.descent();
    r.leading = std::max(0.0, m.leading());
    r.lineHeight = r.ascender - r.descender + r.leading;
    r.underlinePosition = m.underlinePos();
    r.underlineThickness = m.lineWidth();
    return r;
}

} // namespace graphics
