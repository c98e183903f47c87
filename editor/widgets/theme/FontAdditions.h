#pragma once

// The editor's fonts by name, with the system font in their place when a face is not
// registered, and the registration of the editor's font files at start.

#include <QFont>
#include <QString>
#include <QStringList>

// The font of that name and size when the name is among the registered fonts (the
// editor's stand-in names included), else the system font at that size.
QFont fontWithConditionalName(const QString& name, double size);

// Registers every "otf" and "ttc" file of the folders for the process (not
// recursive); answers how many are registered (again is harmless). Must run before the theme is
// first used, or the theme keeps the system font.
int registerApplicationFonts(const QStringList& folders);

// The folders of the editor's own fonts below a resources folder.
QStringList editorFontFolders(const QString& resourcesFolder);
