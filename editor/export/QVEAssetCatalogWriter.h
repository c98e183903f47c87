#pragma once

// One image set of an asset catalogue: a folder "<name>.imageset" with copies of up
// to three device images and the "Contents.json" that lists them.

#include <platform/foundation/error.h>

#include <QUrl>

class QVEAssetCatalogWriter {
public:
    // Replaces the folder at setURL (a folder there is removed first) with the given
    // images, named iPadRetina / iPadNonRetina / iPhone with the source's own
    // extension, and a compact "Contents.json". Any failure (the old folder cannot be
    // removed, the new one made, an image copied, the listing written) answers false
    // with an error that names it. Empty URLs leave their variant out.
    static bool makeImageSetAtURL(const QUrl& setURL, const QUrl& iPadRetinaImageURL, const QUrl& iPadNonRetinaImageURL,
                                  const QUrl& iPhoneImageURL, foundation::Error* error = nullptr);
};

extern const QString QVEAssetCatalogErrorDomain;
enum QVEAssetCatalogErrorCode : qint64 {
    QVEAssetCatalogNoSetFolder = 1,
    QVEAssetCatalogSetNotRemoved = 2,
    QVEAssetCatalogSetNotMade = 3,
    QVEAssetCatalogImageNotCopied = 4,
    QVEAssetCatalogListingNotWritten = 5,
    QVEAssetCatalogIconSetMissing = 6,
    QVEAssetCatalogBadImageName = 7,
    QVEAssetCatalogTemplateFolderMissing = 8,
    QVEAssetCatalogSceneNotWritten = 9,
    QVEAssetCatalogSoundsNotConverted = 10,
    QVEAssetCatalogConfigNotWritten = 11,
    QVEAssetCatalogInfoNotRead = 12,
    QVEAssetCatalogInfoNotWritten = 13,
    QVEAssetCatalogReferencesMissing = 14,
    QVEAssetCatalogUnnamableIdentifier = 15, // a picture or scene no file can be named by
    QVEAssetCatalogSoundsMissing = 16,
};

// Writes a file of an export whole, checked, without a flush to disk: an export goes
// into a fresh folder that is removed again when anything fails.
bool QVEWriteExportFile(const QString& path, const QByteArray& bytes);
