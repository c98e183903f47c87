#include <platform/foundation/archiver.h>
#include <platform/foundation/device.h>
#include <platform/foundation/random.h>
#include <library/model/QFNRuntimeExtensions.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

QFNLoadManagedObjectWrapper::QFNLoadManagedObjectWrapper(const QVariant& retainedObject)
    : retainedObject_(retainedObject) {}

void QFNLoadManagedObjectWrapper::unload() {
    foundation::Object::unload();
    if (auto object = foundation::unboxObject(retainedObject_)) object->unload();
}

namespace {
bool isCollection(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList || id == QMetaType::QVariantMap ||
           id == QMetaType::QVariantHash || v.metaType() == QMetaType::fromType<foundation::ObjectSet>() ||
           v.metaType() == QMetaType::fromType<foundation::VariantSet>();
}
} // namespace

QVariant qfnAddAndReturnLoadManagedObject(foundation::ObjectSet& set, const QVariant& object) {
    if (foundation::isBoxedObject(object) && !isCollection(object)) {
        if (auto o = foundation::unboxObject(object)) set.append(o);
    } else if (object.isValid()) {
        // Collections, and any other value the set can only hold wrapped: kept until unloaded.
        set.append(std::make_shared<QFNLoadManagedObjectWrapper>(object));
    }
    return object;
}

void qfnUnloadAll(foundation::ObjectSet& set) {
    const foundation::ObjectSet members = set;
    set.clear();
    for (const auto& member : members)
        if (member) member->unload();
}

QVariant qfnRandomObject(const QVariantList& list) {
    if (list.isEmpty()) return {};
    return list.at(qsizetype(foundation::randomUniform(uint32_t(list.size()))));
}

namespace {
// Path components in the platform's manner: an absolute path starts with "/".
QStringList pathComponents(const QString& path) {
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (path.startsWith(u'/')) parts.prepend(QStringLiteral("/"));
    return parts;
}
} // namespace

QString qfnRelativePathForBasePath(const QString& target, const QString& base) {
    const QStringList baseParts = pathComponents(base);
    if (baseParts.isEmpty()) return target;
    const QStringList targetParts = pathComponents(target);
    qsizetype common = -1;
    for (qsizetype i = 0; i < baseParts.size() && i < targetParts.size() && baseParts[i] == targetParts[i]; ++i)
        common = i;
    if (common < 0) return target;
    QString relative;
    for (qsizetype i = common + 1; i < baseParts.size(); ++i) relative += QStringLiteral("../");
    relative += targetParts.mid(common + 1).join(u'/');
    // Standardise without resolving against the file system; leading ".." stay.
    relative = QDir::cleanPath(relative);
    if (relative == QStringLiteral(".")) relative.clear();
    return QStringLiteral("file://") + relative;
}

bool qfnDirectoryExistsAtPath(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

QString qfnPathForFilename(const QString& fileName, const QString& directory, bool recursive) {
    if (fileName.isEmpty() || directory.isEmpty()) return {};
    // Links are listed like files (a link to a folder counts as a folder) and never followed.
    QDirIterator it(directory, QDir::AllEntries | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) continue;
        if (info.fileName() == fileName) return path;
    }
    return {};
}

QDateTime qfnModificationDateForPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return info.lastModified();
}

QString qfnScaleSpecificPathForResource(const foundation::Bundle& bundle, const QString& name, const QString& type,
                                        double screenScale) {
    static const QStringList imageTypes{QStringLiteral("png"), QStringLiteral("jpg")};
    QString resource = name;
    if (screenScale == 2.0 && imageTypes.contains(type)) resource += QStringLiteral("@2x");
    return bundle.pathForResource(resource, type);
}

QString qfnScaleSpecificPathForResource(const foundation::Bundle& bundle, const QString& name, const QString& type) {
    return qfnScaleSpecificPathForResource(bundle, name, type, foundation::Device::screenScale());
}

namespace {

graphics::Image resourceImageNamed(const QString& bundleName, const QString& name) {
    if (name.isEmpty()) return {};
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle()->bundleNamed(bundleName);
    if (!bundle) return {};
    QString base = name, type = QStringLiteral("png");
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && dot + 1 < name.size()) {
        base = name.left(dot);
        type = name.mid(dot + 1);
    }
    const int preferred = std::max(1, int(std::lround(foundation::Device::screenScale())));
    QList<int> scales{preferred};
    for (int scale = 3; scale >= 1; --scale)
        if (scale != preferred) scales.append(scale);
    for (int scale : scales) {
        const QString variant = scale == 1 ? base : base + QStringLiteral("@%1x").arg(scale);
        const QString path = bundle->pathForResource(variant, type);
        if (path.isEmpty()) continue;
        graphics::Image image = graphics::Image::load(path);
        if (!image.isNull()) return image;
    }
    return {};
}

} // namespace

graphics::Image quillonBaseResourceImageNamed(const QString& name) {
    return resourceImageNamed(QStringLiteral("BaseResources-iOS"), name);
}

graphics::Image qfnResourceImageNamed(const QString& name) {
    return resourceImageNamed(QStringLiteral("QFNResources-iOS"), name);
}
