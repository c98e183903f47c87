#pragma once

// The one message of the preview link: a kind and one content object, as a keyed
// archive whose root is the packet. Files travel beside packets as named resources.

#include <platform/foundation/object.h>

#include <QByteArray>
#include <QVariant>

#include <cstdint>

enum class QVEPacketType : std::uint8_t {
    undefined = 0,
    assetList = 1,
    model = 2,
    storyConfiguration = 3,
    projectList = 4,
};

QString QVEPacketTypeName(QVEPacketType type);

class QVEPreviewPacket : public foundation::Object {
    Q_OBJECT
public:
    static inline const QString ArchivedClassName = QStringLiteral("Vistamo.QVEPreviewPacket");
    static inline const QString typeEncodingKey = QStringLiteral("Packet Type");
    static inline const QString contentEncodingKey = QStringLiteral("Packet Content");

    // Content: an invalid QVariant for none, a boxed object, a VariantSet of boxed
    // descriptors, a QVariantList of QUrl.
    QVEPreviewPacket(QVEPacketType type, const QVariant& content);
    static std::shared_ptr<QVEPreviewPacket> make(QVEPacketType type, const QVariant& content);
    // Registers the packet's and the descriptor's archived names; idempotent.
    static void registerClasses();

    QVEPacketType type() const { return type_; }
    const QVariant& content() const { return content_; }

    QByteArray archivedData() const;
    // The packet an archive holds, or null (not an archive, or another root). The
    // archive may hold story models and parameters besides descriptors.
    static std::shared_ptr<QVEPreviewPacket> fromArchivedData(const QByteArray& data);

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QVEPacketType type_ = QVEPacketType::undefined;
    QVariant content_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QVEPreviewPacket)
using QVEPreviewPacketRef = std::shared_ptr<QVEPreviewPacket>;
