#pragma once

// The kinds of asset a device can ask for, and their file extensions both ways. The
// raw values cross the wire.

#include <QString>

#include <cstdint>
#include <optional>

enum class QVEAssetType : std::uint8_t {
    unspecified = 0,
    model = 1,
    png = 2,
    jpg = 3,
    caf = 4,
    thumbnail = 5,
    ui = 6,
    mp4 = 7,
    mov = 8,
    mpeg = 9,
};

// A stored raw value: 1 to 9 is its type, anything else unspecified.
QVEAssetType QVEAssetTypeFromRaw(qint64 raw);
// "aro" for models, "jpg" for thumbnails, "png" for interface images; none for unspecified.
std::optional<QString> QVEAssetTypeFileExtension(QVEAssetType type);
// Exact and case-sensitive: "jpeg" or "PNG" are unspecified; so is none.
QVEAssetType QVEAssetTypeFromExtension(const std::optional<QString>& extension);
// The case name ("png", "thumbnail", ...).
QString QVEAssetTypeName(QVEAssetType type);
