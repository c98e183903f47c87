#pragma once

// Plain property lists (binary and XML) as QVariant trees: Info.plist files, the
// user-defaults file, dropped-file lists.
//
// Reading maps dict -> QVariantMap, array -> QVariantList, string -> QString,
// integer -> qint64, real -> double, bool -> bool, data -> QByteArray,
// date -> QDateTime (UTC), uid -> foundation::PlistUid.
// Writing takes the same types, plus QVariantHash, QStringList, the other Qt
// integer types, float and QDate. An integer above the 64-bit signed range reads
// and writes as its two's-complement signed value (the file format stores
// signed 64-bit integers).

#include <platform/foundation/error.h>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace foundation {

inline const QString PropertyListErrorDomain = QStringLiteral("foundation.propertylist");

// Object reference of a keyed archive ("CF$UID" in XML).
struct PlistUid {
    quint64 value = 0;
    bool operator==(const PlistUid&) const = default;
};

class PropertyList {
public:
    enum class Format { Binary, Xml };

    enum ErrorCode {
        ReadFailed = 1,  // file missing or unreadable
        Malformed = 2,   // not a property list, or damaged
        TooLarge = 3,    // absurd size or nesting
        Unsupported = 4, // a value that has no property-list form
        WriteFailed = 5,
    };

    // Limits that keep hostile input bounded.
    static constexpr int MaxDepth = 512;
    static constexpr qint64 MaxBytes = qint64(1) << 30;

    // An invalid QVariant when the bytes are no property list; *error says why.
    static QVariant read(const QByteArray& bytes, Error* error = nullptr);
    static QVariant readFile(const QString& path, Error* error = nullptr);

    // Empty bytes when the value (or something inside it) has no property-list form.
    static QByteArray write(const QVariant& value, Format format = Format::Binary, Error* error = nullptr);
    // Writes atomically (a temporary file renamed into place).
    static bool writeFile(const QVariant& value, const QString& path, Format format = Format::Binary,
                          Error* error = nullptr);
};

} // namespace foundation

Q_DECLARE_METATYPE(foundation::PlistUid)
