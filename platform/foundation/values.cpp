#include <foundation/values.h>

#include <foundation/numbers.h>

#include <QLocale>
#include <QtNumeric>

#include <optional>

#include <vector>

namespace foundation {

namespace {

QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString join(std::initializer_list<double> values) {
    QString out = QStringLiteral("{");
    bool first = true;
    for (double v : values) {
        if (!first) out += QStringLiteral(", ");
        out += num(v);
        first = false;
    }
    return out + u'}';
}

// "inf", "-inf", "nan" as printf writes them: the platform stores inactive
// parallax depths as "{-inf, -inf}", so these must read back.
std::optional<DecimalReading> readSpecial(QStringView s, qsizetype start) {
    qsizetype i = start;
    double sign = 1;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) sign = s.at(i++) == u'-' ? -1 : 1;
    const QStringView rest = s.mid(i);
    if (rest.startsWith(u"infinity", Qt::CaseInsensitive)) return DecimalReading{sign * qInf(), i + 8};
    if (rest.startsWith(u"inf", Qt::CaseInsensitive)) return DecimalReading{sign * qInf(), i + 3};
    if (rest.startsWith(u"nan", Qt::CaseInsensitive)) return DecimalReading{qQNaN(), i + 3};
    return std::nullopt;
}

// The first n numbers of s in order; missing ones are 0.
std::vector<double> scanNumbers(QStringView s, size_t n) {
    std::vector<double> out;
    qsizetype i = 0;
    while (i < s.size() && out.size() < n) {
        if (const auto special = readSpecial(s, i)) {
            out.push_back(special->value);
            i = special->end;
        } else if (const auto reading = readDecimal(s, i)) {
            out.push_back(reading->value);
            i = reading->end;
        } else {
            ++i;
        }
    }
    out.resize(n, 0);
    return out;
}

} // namespace

QString stringFromPoint(const QPointF& p) { return join({p.x(), p.y()}); }
QString stringFromSize(const QSizeF& s) { return join({s.width(), s.height()}); }
QString stringFromRect(const QRectF& r) {
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(r.topLeft()), stringFromSize(r.size()));
}
QString stringFromRange(const Range& r) {
    return QStringLiteral("{%1, %2}").arg(r.location).arg(r.length);
}
QString stringFromVector3(const Vector3& v) { return join({v.x, v.y, v.z}); }
QString stringFromVector4(const Vector4& v) { return join({v.x, v.y, v.z, v.w}); }

QPointF pointFromString(QStringView s) {
    const auto n = scanNumbers(s, 2);
    return {n[0], n[1]};
}
QSizeF sizeFromString(QStringView s) {
    const auto n = scanNumbers(s, 2);
    return {n[0], n[1]};
}
QRectF rectFromString(QStringView s) {
    const auto n = scanNumbers(s, 4);
    return {n[0], n[1], n[2], n[3]};
}
Range rangeFromString(QStringView s) {
    const auto n = scanNumbers(s, 2);
    return {qint64(n[0]), qint64(n[1])};
}
Vector3 vector3FromString(QStringView s) {
    const auto n = scanNumbers(s, 3);
    return {float(n[0]), float(n[1]), float(n[2])};
}
Vector4 vector4FromString(QStringView s) {
    const auto n = scanNumbers(s, 4);
    return {float(n[0]), float(n[1]), float(n[2]), float(n[3])};
}

QString stringFromBoxedValue(const QVariant& value) {
    const QMetaType t = value.metaType();
    if (t == QMetaType::fromType<QPointF>()) return stringFromPoint(value.toPointF());
    if (t == QMetaType::fromType<QSizeF>()) return stringFromSize(value.toSizeF());
    if (t == QMetaType::fromType<QRectF>()) return stringFromRect(value.toRectF());
    if (t == QMetaType::fromType<Range>()) return stringFromRange(value.value<Range>());
    if (t == QMetaType::fromType<Vector3>()) return stringFromVector3(value.value<Vector3>());
    if (t == QMetaType::fromType<Vector4>()) return stringFromVector4(value.value<Vector4>());
    return {};
}

QVariant boxedValueFromString(QMetaType t, QStringView s) {
    if (t == QMetaType::fromType<QPointF>()) return pointFromString(s);
    if (t == QMetaType::fromType<QSizeF>()) return sizeFromString(s);
    if (t == QMetaType::fromType<QRectF>()) return rectFromString(s);
    if (t == QMetaType::fromType<Range>()) return QVariant::fromValue(rangeFromString(s));
    if (t == QMetaType::fromType<Vector3>()) return QVariant::fromValue(vector3FromString(s));
    if (t == QMetaType::fromType<Vector4>()) return QVariant::fromValue(vector4FromString(s));
    return {};
}

namespace detail {

void registerValueTypes() {
    qRegisterMetaType<Range>();
    qRegisterMetaType<Vector3>();
    qRegisterMetaType<Vector4>();
    qRegisterMetaType<Transform3D>();
}

} // namespace detail

} // namespace foundation
