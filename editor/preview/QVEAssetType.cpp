/*
 * Converts asset types to and from raw numbers, file extensions and names. The two extension
 * mappings are not inverses: a thumbnail gives "jpg", but "jpg" gives the plain jpg type.
 */
#include <editor/preview/QVEAssetType.h>

// The bounds check comes before the cast, so 12 or -1 never becomes an enum value without a case.
// A new type needs the upper bound raised, or it reads as unspecified.
QVEAssetType QVEAssetTypeFromRaw(qint64 raw) {
    return raw >= 1 && raw <= 9 ? static_cast<QVEAssetType>(raw) : QVEAssetType::unspecified;
}

std::optional<QString> QVEAssetTypeFileExtension(QVEAssetType type) {
    switch (type) {
    case QVEAssetType::unspecified:
        return std::nullopt;
    case QVEAssetType::model:
        return QStringLiteral("aro");
    case QVEAssetType::png:
    case QVEAssetType::ui:
        return QStringLiteral("png");
    case QVEAssetType::jpg:
    case QVEAssetType::thumbnail:
        return QStringLiteral("jpg");
    case QVEAssetType::caf:
        return QStringLiteral("caf");
    case QVEAssetType::mp4:
        return QStringLiteral("mp4");
    case QVEAssetType::mov:
        return QStringLiteral("mov");
    case QVEAssetType::mpeg:
        return QStringLiteral("mpeg");
    }
    return std::nullopt;
}

QVEAssetType QVEAssetTypeFromExtension(const std::optional<QString>& extension) {
    if (!extension) return QVEAssetType::unspecified;
    const QString& e = *extension;
    if (e == u"vbm" || e == u"vbd" || e == u"aro") return QVEAssetType::model;
    if (e == u"png") return QVEAssetType::png;
    if (e == u"jpg") return QVEAssetType::jpg;
    if (e == u"caf") return QVEAssetType::caf;
    if (e == u"mp4") return QVEAssetType::mp4;
    if (e == u"mov") return QVEAssetType::mov;
    if (e == u"mpeg") return QVEAssetType::mpeg;
    return QVEAssetType::unspecified;
}

QString QVEAssetTypeName(QVEAssetType type) {
    // Indexed by raw value, so the order must follow the enum: 5 gives "thumbnail", 7 gives "mp4".
    // A new enum case needs its entry here.
    static const char* const names[] = {"unspecified", "model", "png", "jpg", "caf",
                                        "thumbnail",   "ui",    "mp4", "mov", "mpeg"};
    return QString::fromLatin1(names[static_cast<int>(type)]);
}
