#pragma once

// Pictures: one file per device in each asset folder ("iPadRetinaImage.png", ...),
// re-encoded as PNG or JPEG when imported.

#include <editor/project/QVEAssetFileManager.h>
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>

#include <QDateTime>
#include <QImage>

#include <optional>

class QVEImageAssetFileManager : public QVEAssetFileManager {
public:
    using QVEAssetFileManager::QVEAssetFileManager;

    QStringList allowedExtensions() const override { return {QStringLiteral("png"), QStringLiteral("jpg")}; }

    // The device's PNG, else its JPEG; none when it has neither.
    QUrl imageURL(const QString& identifier, int deviceType) const;
    // The device's picture read; a file there that does not decode reads as none and is
    // named in the project's problems. Any thread.
    QImage image(const QString& identifier, int deviceType) const;
    bool imageExistsForID(const QString& identifier) const;
    std::optional<QDateTime> imageModificationDate(const QString& identifier, int deviceType) const;
    // Without a device the whole asset goes; with one, that device's file.
    void removeImage(const QString& identifier, std::optional<int> deviceType = std::nullopt);
    // Imports a picture file for a device of an asset: the asset named so (or the file's
    // name without device suffixes) collects the devices; the device comes from the
    // file's name unless given. Empty when anything failed.
    QString addImage(const QUrl& source, const QString& name = QString(), const QString& identifier = QString(),
                     std::optional<int> deviceType = std::nullopt);

    // The image of a file, null when none reads (with the decoder's reason in *failure
    // when a regular file is there). Decoded once while the file's date, size and inode
    // stay the same; later reads answer from memory.
    static QImage readImage(const QUrl& url, QString* failure = nullptr);
    // Files decoded so far by readImage (tests).
    static int decodedImageCount();
};

using QVEImageAssetFileManagerRef = std::shared_ptr<QVEImageAssetFileManager>;
