/*
 * Reads and writes a colour as a space number with a text of components. A colour that was read
 * keeps its space, key and raw bytes, and encodeWithCoder gives those back unchanged; a space_ of
 * 0 marks one made in the program, which is written from color_ as space 1.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/registry.h>
#include <editor/project/QVEArchivedColor.h>

#include <QStringList>

#include <cmath>

namespace {

// The numbers of an "NSRGB" / "NSWhite" text: ASCII, separated by spaces, maybe ending in a NUL.
QList<double> components(const QByteArray& bytes) {
    QByteArray text = bytes;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) text.truncate(nul);
    QList<double> values;
    for (const QByteArray& part : text.simplified().split(' ')) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        // One bad part rejects the whole text, and so does an empty text, whose single part is no
        // number: the empty list then fails the size tests in initWithCoder.
        if (!ok || !std::isfinite(v)) return {};
        // "0.2 0.4 1.5" gives 0.2, 0.4 and 1.0.
        values << std::clamp(v, 0.0, 1.0);
    }
    return values;
}

QByteArray text(const QList<double>& values) {
    QStringList parts;
    // Nine significant digits bring a float back exactly; 0.2 held as a float is written
    // 0.200000003.
    for (double v : values) parts << QString::number(v, 'g', 9);
    return parts.join(QLatin1Char(' ')).toLatin1() + QByteArray(1, '\0');
}

} // namespace

void QVEArchivedColor::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    if (space_ != 0) {
        coder.encodeInt32(qint32(space_), QStringLiteral("NSColorSpace"));
        coder.encodeBytes(text_, textKey_);
        return;
    }
    coder.encodeInt32(1, QStringLiteral("NSColorSpace"));
    QList<double> values{color_.redF(), color_.greenF(), color_.blueF()};
    if (color_.alphaF() < 1.0) values << color_.alphaF();
    coder.encodeBytes(text(values), QStringLiteral("NSRGB"));
}

bool QVEArchivedColor::initWithCoder(foundation::KeyedUnarchiver& coder) {
    const qint64 space = coder.decodeIntegerForKey(QStringLiteral("NSColorSpace"));
    if (space == 1 || space == 2) {
        const QByteArray bytes = coder.decodeBytesForKey(QStringLiteral("NSRGB"));
        const QList<double> v = components(bytes);
        // The members are set after this test, so a failed read leaves the colour as it was.
        if (v.size() != 3 && v.size() != 4) return false;
        color_ = QColor::fromRgbF(float(v[0]), float(v[1]), float(v[2]), float(v.size() == 4 ? v[3] : 1.0));
        space_ = space;
        textKey_ = QStringLiteral("NSRGB");
        text_ = bytes;
        return true;
    }
    if (space == 3 || space == 4) {
        const QByteArray bytes = coder.decodeBytesForKey(QStringLiteral("NSWhite"));
        const QList<double> v = components(bytes);
        if (v.size() != 1 && v.size() != 2) return false;
        // "0.5 0.25" gives 0.5 for red, green and blue, with alpha 0.25.
        color_ = QColor::fromRgbF(float(v[0]), float(v[0]), float(v[0]), float(v.size() == 2 ? v[1] : 1.0));
        space_ = space;
        textKey_ = QStringLiteral("NSWhite");
        text_ = bytes;
        return true;
    }
    return false;
}

void QVEArchivedColor::registerClass() { foundation::registerClass<QVEArchivedColor>(QStringLiteral("NSColor")); }
