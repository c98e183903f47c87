#pragma once

// Names read from the 'name' tables of OpenType/TrueType files and collections.

#include <QByteArray>
#include <QString>

#include <vector>

namespace graphics::sfnt {

struct FaceNames {
    QString postScriptName; // name 6
    QString family;         // name 16, else 1
    QString style;          // name 17, else 2
};

// One entry per face; empty when the data is no font file or is damaged.
std::vector<FaceNames> readFaceNames(const QByteArray& data);

} // namespace graphics::sfnt
