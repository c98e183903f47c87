#include <platform/foundation/uti.h>

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <mutex>
#include <shared_mutex>

namespace foundation {

namespace {

struct Declaration {
    QStringList parents;
    QStringList extensions;
};

struct Table {
    std::shared_mutex mutex;
    QHash<QString, Declaration> types;
    QHash<QString, QString> byExtension;

    void add(const QString& type, const QStringList& parents, const QStringList& extensions) {
        if (auto old = types.find(type); old != types.end())
            for (const QString& ext : old->extensions)
                if (byExtension.value(ext) == type) byExtension.remove(ext);
        QStringList exts;
        for (const QString& e : extensions) {
            QString ext = e.startsWith(QLatin1Char('.')) ? e.mid(1) : e;
            ext = ext.toLower();
            if (ext.isEmpty()) continue;
            exts.push_back(ext);
            byExtension.insert(ext, type);
        }
        types.insert(type, Declaration{parents, exts});
    }

    Table() {
        using namespace uti;
        add(Item, {}, {});
        add(Content, {}, {});
        add(Data, {Item}, {});
        add(Directory, {Item}, {});
        add(Folder, {Directory}, {});
        add(Package, {Directory}, {});
        add(Text, {Data, Content}, {});
        add(PlainText, {Text}, {"txt", "text"});
        add(Json, {Text}, {"json"});
        add(Xml, {Text}, {"xml"});
        add(PropertyList, {Data}, {"plist"});
        add(Image, {Data, Content}, {});
        add(Png, {Image}, {"png"});
        add(Jpeg, {Image}, {"jpg", "jpeg"});
        add(Tiff, {Image}, {"tif", "tiff"});
        add(Gif, {Image}, {"gif"});
        add(AudiovisualContent, {Data, Content}, {});
        add(Audio, {AudiovisualContent}, {});
        add(Mp3, {Audio}, {"mp3"});
        add(Wave, {Audio}, {"wav", "wave"});
        add(CoreAudio, {Audio}, {"caf"});
        // Kept under audio only, so an .m4a never passes for a movie.
        add(Mpeg4Audio, {Audio}, {"m4a"});
        add(Aiff, {Audio}, {"aif", "aiff"});
        add(Movie, {AudiovisualContent}, {});
        add(Mpeg4, {Movie}, {"mp4"});
        add(QuickTimeMovie, {Movie}, {"mov", "qt"});
        add(Font, {Data, Content}, {});
        add(QStringLiteral("public.truetype-ttf-font"), {Font}, {"ttf"});
        add(QStringLiteral("public.opentype-font"), {Font}, {"otf"});
    }
};

Table& table() {
    static Table* t = new Table; // never destroyed
    return *t;
}

QString normalizedExtension(const QString& extension) {
    return (extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension).toLower();
}

} // namespace

QString UniformTypes::typeForExtension(const QString& extension) {
    Table& t = table();
    std::shared_lock lock(t.mutex);
    return t.byExtension.value(normalizedExtension(extension));
}

QString UniformTypes::typeForPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        const QString byExt = info.suffix().isEmpty() ? QString() : typeForExtension(info.suffix());
        return !byExt.isEmpty() && conformsTo(byExt, uti::Directory) ? byExt : uti::Folder;
    }
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QString() : typeForExtension(suffix);
}

QStringList UniformTypes::extensionsForType(const QString& type) {
    Table& t = table();
    std::shared_lock lock(t.mutex);
    return t.types.value(type).extensions;
}

QString UniformTypes::preferredExtension(const QString& type) {
    const QStringList exts = extensionsForType(type);
    return exts.isEmpty() ? QString() : exts.first();
}

bool UniformTypes::conformsTo(const QString& type, const QString& parent) {
    if (type.isEmpty() || parent.isEmpty()) return false;
    if (type == parent) return true;
    Table& t = table();
    std::shared_lock lock(t.mutex);
    // Declarations may come from callers, so guard against cycles.
    QSet<QString> seen{type};
    QStringList queue{type};
    while (!queue.isEmpty()) {
        const QString current = queue.takeFirst();
        for (const QString& p : t.types.value(current).parents) {
            if (p == parent) return true;
            if (!seen.contains(p)) {
                seen.insert(p);
                queue.push_back(p);
            }
        }
    }
    return false;
}

QStringList UniformTypes::supertypes(const QString& type) {
    Table& t = table();
    std::shared_lock lock(t.mutex);
    return t.types.value(type).parents;
}

bool UniformTypes::isDeclared(const QString& type) {
    Table& t = table();
    std::shared_lock lock(t.mutex);
    return t.types.contains(type);
}

void UniformTypes::declare(const QString& type, const QStringList& conformsTo, const QStringList& extensions) {
    if (type.isEmpty()) return;
    Table& t = table();
    std::unique_lock lock(t.mutex);
    t.add(type, conformsTo, extensions);
}

} // namespace foundation
