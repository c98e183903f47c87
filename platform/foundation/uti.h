#pragma once

// Uniform type identifiers: reverse-DNS names for kinds of file ("public.png"),
// arranged in a conformance hierarchy ("public.png" is a "public.image" is a
// "public.data"), with the file extensions that name them.

#include <QString>
#include <QStringList>

namespace foundation {

namespace uti {
inline const QString Item = QStringLiteral("public.item");
inline const QString Content = QStringLiteral("public.content");
inline const QString Data = QStringLiteral("public.data");
inline const QString Directory = QStringLiteral("public.directory");
inline const QString Folder = QStringLiteral("public.folder");
inline const QString Package = QStringLiteral("com.apple.package");
inline const QString Text = QStringLiteral("public.text");
inline const QString PlainText = QStringLiteral("public.plain-text");
inline const QString Json = QStringLiteral("public.json");
inline const QString Xml = QStringLiteral("public.xml");
inline const QString PropertyList = QStringLiteral("com.apple.property-list");
inline const QString Image = QStringLiteral("public.image");
inline const QString Png = QStringLiteral("public.png");
inline const QString Jpeg = QStringLiteral("public.jpeg");
inline const QString Tiff = QStringLiteral("public.tiff");
inline const QString Gif = QStringLiteral("com.compuserve.gif");
inline const QString AudiovisualContent = QStringLiteral("public.audiovisual-content");
inline const QString Audio = QStringLiteral("public.audio");
inline const QString Mp3 = QStringLiteral("public.mp3");
inline const QString Wave = QStringLiteral("com.microsoft.waveform-audio");
inline const QString CoreAudio = QStringLiteral("com.apple.coreaudio-format");
inline const QString Mpeg4Audio = QStringLiteral("public.mpeg-4-audio");
inline const QString Aiff = QStringLiteral("public.aiff-audio");
inline const QString Movie = QStringLiteral("public.movie");
inline const QString Mpeg4 = QStringLiteral("public.mpeg-4");
inline const QString QuickTimeMovie = QStringLiteral("com.apple.quicktime-movie");
inline const QString Font = QStringLiteral("public.font");
} // namespace uti

class UniformTypes {
public:
    // The type a file extension names ("PNG" and ".png" alike); empty when unknown.
    static QString typeForExtension(const QString& extension);
    // The type of a file: folders are "public.folder", files go by extension; empty when unknown.
    static QString typeForPath(const QString& path);
    static QStringList extensionsForType(const QString& type);
    static QString preferredExtension(const QString& type);

    // True when type is parent or descends from it; an unknown type conforms only to itself.
    static bool conformsTo(const QString& type, const QString& parent);
    // The direct parents of a declared type.
    static QStringList supertypes(const QString& type);
    static bool isDeclared(const QString& type);

    // Adds or replaces a type (document packages, project files). Extensions
    // already claimed by another type now name this one.
    static void declare(const QString& type, const QStringList& conformsTo, const QStringList& extensions = {});
};

} // namespace foundation
