#pragma once

// Fixed values the editor's import paths share: accepted film types and the texts of
// the asset name-clash alert.

#include <QString>
#include <QStringList>

class QVEOSXConstants {
public:
    static QStringList allowedVideoTypes();
    static QString replaceImagesMessageTextForFilename(const QString& filename);
    static QString replaceImagesInformativeText();
};
