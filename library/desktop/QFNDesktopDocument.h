#pragma once

// The editor's scene document: turns a file's bytes into a model (upgrading old
// archives on the way in) and a model back into bytes. The editor imports scene
// documents of the older desktop format ("vbd") through it; those come from
// outside, so they are read with the model classes' allow-list only.

#include <platform/foundation/error.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>

#include <QByteArray>
#include <QString>

#include <memory>

// The platform's generic file-write failure.
inline const QString QFNCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
constexpr qint64 QFNFileWriteUnknownError = 512;
// The extension of the older desktop scene documents.
inline const QString QFNDesktopSceneDocumentExtension = QStringLiteral("vbd");

class QFNDesktopDocument {
public:
    QFNModelRef model() const { return model_; }
    void setModel(const QFNModelRef& model) { model_ = model; }
    // Held weakly; not used by reading or writing.
    std::shared_ptr<QFNAssetSource> assetSource() const { return assetSource_.lock(); }
    void setAssetSource(const std::shared_ptr<QFNAssetSource>& source) { assetSource_ = source; }

    // True when the bytes held a model, which becomes the document's model (a model
    // older than version 2 upgraded). Bytes that are no model archive, or a tree that
    // holds itself, answer false with the reason and leave the model as it was.
    bool readFromData(const QByteArray& data, const QString& typeName, foundation::Error* error = nullptr);
    bool readFromFile(const QString& path, const QString& typeName, foundation::Error* error = nullptr);
    // The archive of the model; empty bytes and the file-write error when there is
    // none or it cannot be archived.
    QByteArray dataOfType(const QString& typeName, foundation::Error* error = nullptr) const;
    // "jpg" for the JPEG type; otherwise the extension the type system prefers.
    static QString fileNameExtensionForType(const QString& typeName);

private:
    bool takeModel(const QVariant& root, foundation::Error readError, foundation::Error* error);

    QFNModelRef model_;
    std::weak_ptr<QFNAssetSource> assetSource_;
};
