/*
 * Feeds font files to one shared registry and looks names up in the same one, so a face can be
 * found only after its folder was registered.
 */
#include <platform/graphics/fonts.h>
#include <editor/widgets/theme/FontAdditions.h>

#include <QDir>

QFont fontWithConditionalName(const QString& name, double size) {
    return graphics::FontRegistry::shared().fontOrSystem(name, size);
}

int registerApplicationFonts(const QStringList& folders) {
    int count = 0;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Sorting by name keeps the registration order the same between runs; a folder that
        // doesn't exist lists no files and adds nothing.
        const QStringList files =
            dir.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttc")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& file : files) {
            if (!graphics::FontRegistry::shared().registerFontFile(dir.filePath(file))) ++count;
        }
    }
    return count;
}

QStringList editorFontFolders(const QString& resourcesFolder) {
    const QDir dir(resourcesFolder);
    return {dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("editor/fonts"))};
}
