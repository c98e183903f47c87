/*
 * Supplies the fixed import values as Qt strings. The film types are uniform type identifiers, not
 * file extensions, and of the two alert texts only the message has the asset's file name put in.
 */
#include <editor/project/QVEOSXConstants.h>

QStringList QVEOSXConstants::allowedVideoTypes() {
    return {QStringLiteral("com.apple.m4v-video"), QStringLiteral("com.apple.quicktime-movie"),
            QStringLiteral("public.mpeg-4")};
}

QString QVEOSXConstants::replaceImagesMessageTextForFilename(const QString& filename) {
    return QStringLiteral("The asset \"%1\" already exists. Do you want to replace it or keep both?").arg(filename);
}

QString QVEOSXConstants::replaceImagesInformativeText() {
    return QStringLiteral(
        "An asset with the same name already exists in the Asset Library. Would you like to replace it or keep both?");
}
