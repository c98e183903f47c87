/*
 * Turns a packet, a kind with one content value, into keyed archive bytes and back. archivedData
 * and fromArchivedData both register the archived class names first; the archive code then works
 * through encodeWithCoder and initWithCoder, which share the two keys. Reading admits a fixed list
 * of classes and gives null on an error.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEPreviewPacket.h>

#include <mutex>

QString QVEPacketTypeName(QVEPacketType type) {
    switch (type) {
    case QVEPacketType::undefined:
        // There is no default label, so a compiler that warns about unhandled enumerators points
        // here when a kind is added; a value outside the enum ends in the last return.
        break;
    case QVEPacketType::assetList:
        return QStringLiteral("assetList");
    case QVEPacketType::model:
        return QStringLiteral("model");
    case QVEPacketType::storyConfiguration:
        return QStringLiteral("storyConfiguration");
    case QVEPacketType::projectList:
        return QStringLiteral("projectList");
    }
    return QStringLiteral("undefined");
}

QVEPreviewPacket::QVEPreviewPacket(QVEPacketType type, const QVariant& content) : type_(type), content_(content) {}

std::shared_ptr<QVEPreviewPacket> QVEPreviewPacket::make(QVEPacketType type, const QVariant& content) {
    return std::make_shared<QVEPreviewPacket>(type, content);
}

void QVEPreviewPacket::registerClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFNRegisterModelClasses();
        // Scenes carry dialogue and rules of the runtime.
        QFNRegisterRuntimeClasses();
        QVEAssetAbstract::registerClass();
        foundation::detail::registerObjectType<QVEPreviewPacket>();
        // The factory builds an undefined packet without content, which initWithCoder then fills.
        foundation::registerClass(
            &staticMetaObject, [] { return foundation::ObjectRef(make(QVEPacketType::undefined, QVariant())); },
            ArchivedClassName);
    });
}

QByteArray QVEPreviewPacket::archivedData() const {
    registerClasses();
    return foundation::KeyedArchiver::archivedDataWithRootObject(std::const_pointer_cast<foundation::Object>(ref()));
}

std::shared_ptr<QVEPreviewPacket> QVEPreviewPacket::fromArchivedData(const QByteArray& data) {
    registerClasses();
    QList<const QMetaObject*> classes = QFNModelArchiveClasses();
    // The archive is read against this list, so a packet whose content is of a class added later
    // needs that class entered here too.
    classes << &staticMetaObject << &QVEAssetAbstract::staticMetaObject << &QFNStoryParameters::staticMetaObject
            << &QFNSceneParameters::staticMetaObject;
    foundation::Error error;
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses(classes, data, &error);
    if (!error.isNull()) return nullptr;
    return foundation::unboxObjectAs<QVEPreviewPacket>(root);
}

void QVEPreviewPacket::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeInteger(static_cast<qint64>(type_), typeEncodingKey);
    coder.encodeObject(content_, contentEncodingKey);
}

bool QVEPreviewPacket::initWithCoder(foundation::KeyedUnarchiver& coder) {
    const qint64 raw = coder.decodeIntegerForKey(typeEncodingKey);
    // The range is tested before the cast: 3 becomes storyConfiguration, while 0, 5 or -1 become
    // undefined. A new kind needs the upper bound raised as well.
    type_ = raw >= 1 && raw <= 4 ? static_cast<QVEPacketType>(raw) : QVEPacketType::undefined;
    content_ = coder.decodeObjectForKey(contentEncodingKey);
    // A decoded packet always has a content: the receiver's type test then fails.
    if (!content_.isValid()) content_ = QString();
    return true;
}
