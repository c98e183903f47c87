#pragma once

// Font files registered for the process, fonts by name and size, and the open
// fonts that stand in for the original stories' proprietary ones.
//
// Sizes are in points, and a point is one unit of a context: a 20-point font is 20
// units high whatever the screen's resolution. Qt itself scales point sizes by the
// screen's dots per inch; layoutFont() gives the font Qt must be handed for our units
// (widgets that want text the same size as in the contexts draw with it too).

#include <platform/foundation/error.h>

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace graphics {

inline const QString FontErrorDomain = QStringLiteral("graphics.font");
enum FontErrorCode : qint64 {
    FontFileMissing = 1,
    FontFileUnreadable = 2,
    FontFileUnusable = 3, // read, but no font in it could be installed
};

struct FontMetrics {
    double ascender = 0;  // above the baseline, positive
    double descender = 0; // below the baseline, negative as the original platform reports it
    double leading = 0;
    double lineHeight = 0;        // ascender - descender + leading
    double underlinePosition = 0; // below the baseline, positive
    double underlineThickness = 0;
};

class FontRegistry {
public:
    static FontRegistry& shared();

    // Registers an otf, ttf or ttc file for the process; registering the same file
    // again does nothing. A missing or damaged file gives an error.
    foundation::Error registerFontFile(const QString& path);
    // Registers every otf, ttf and ttc file of the folder (not recursive); answers how
    // many files were newly registered. Files that fail are listed in failures.
    int registerFontsInFolder(const QString& folder, QStringList* failures = nullptr);

    // The font of that PostScript name (e.g. "RobotoSlab-Light"), stand-in name
    // ("Gotham-Bold") or family name ("DejaVu Sans"); nothing when none is known.
    std::optional<QFont> font(const QString& name, double size) const;
    // font(), or the system font of that size when the name is unknown.
    QFont fontOrSystem(const QString& name, double size) const;
    bool hasFont(const QString& name) const { return font(name, 12).has_value(); }
    // The PostScript name a name stands for: the substitute of a proprietary name, else
    // the name itself.
    static QString resolvedName(const QString& name);
    // The table of proprietary font names and the shipped fonts standing in for them.
    static const std::vector<std::pair<QString, QString>>& substitutes();
    QStringList registeredPostScriptNames() const;

private:
    struct Face {
        QString family, style;
    };
    mutable QMutex mutex_;
    QSet<QString> files_;
    QHash<QString, Face> faces_; // by PostScript name
};

// The system's general font at the size in points.
QFont systemFont(double size);
// A copy of the font at another size.
QFont fontWithSize(const QFont& font, double size);
FontMetrics fontMetrics(const QFont& font);
// The font with its point size adjusted so that Qt, at its default resolution, draws
// it size units high.
QFont layoutFont(const QFont& font);

} // namespace graphics
