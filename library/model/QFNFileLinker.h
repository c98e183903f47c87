#pragma once

// Reads, writes and copies the link fields (linkedType, linkedName) of every
// linking object, including the keys of older archives.

#include <library/model/QFNProtocols.h>

#include <QByteArray>
#include <QString>

namespace foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace foundation

extern const QString QFNFileLinkingLinkedTypeKey;                  // "linkedType"
extern const QString QFNFileLinkingLinkedNameKey;                  // "linkedName"
extern const QString QFNFileLinkingLinkedUTIKey;                   // "linkedUTI"
extern const QString QFNFileBookmarkingLinkedBookmarkKey;          // "linkedBookmark"
extern const QString QFNFileBookmarkingLastKnownLinkedFilenameKey; // "lastKnownLinkedFilename"
extern const QString QFNFileLinkingLinkedExtensionKey;             // "linkedExtension"
extern const QString QFNFileBookmarkingLastKnownLinkedURLKey;      // "lastKnownLinkedURL"

class QFNFileLinker {
public:
    QFNFileLinker() = delete;

    static void decodeLinkableObject(QFNFileLinking& object, foundation::KeyedUnarchiver& coder);
    static void encodeLinkableObject(const QFNFileLinking& object, foundation::KeyedArchiver& coder);
    static void copyLinkableObjectProperties(const QFNFileLinking& source, QFNFileLinking& target);
};

// Bookmark data of the original platform cannot be resolved here. This reads the
// path it recorded when that is plainly stored in the data (never following or
// opening it); a null string otherwise.
QString qfnPathRecordedInBookmark(const QByteArray& bookmark);

// Path helpers in the platform's manner: "/a/b.png" -> "b.png"; "b.png" -> "b".
QString qfnLastPathComponent(const QString& path);
QString qfnDeletingPathExtension(const QString& name);
