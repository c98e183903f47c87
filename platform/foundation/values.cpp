#include <platform/foundation/numbers.h>
#include <platform/foundation/values.h>

#include <QLocale>
#include <QtNumeric>

#include <charconv>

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

} // namespace

size_t scanNumbers(QStringView s, double* out, size_t n) {
    auto digit = [&](qsizetype i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; };
    size_t found = 0;
    qsizetype i = 0;
    while (i < s.size() && found < n) {
        const QChar c = s[i];
        const bool sign = c == u'-' || c == u'+';
        const qsizetype body = sign ? i + 1 : i;
        // "inf" and "nan" as printf writes them: the platform stores inactive
        // parallax depths as "{-inf, -inf}", so these must read back.
        // Only an ASCII letter folds to 'i' or 'n', so others need no case lookup.
        const char16_t first = body < s.size() ? char16_t(s[body].unicode() | 0x20) : u'\0';
        const QStringView rest = first == u'i' || first == u'n' ? s.mid(body) : QStringView();
        if ((first == u'i' && rest.startsWith(u"inf", Qt::CaseInsensitive)) ||
            (first == u'n' && rest.startsWith(u"nan", Qt::CaseInsensitive))) {
            const bool nan = rest.at(0) == u'n' || rest.at(0) == u'N';
            out[found++] = nan ? qQNaN() : (c == u'-' ? -qInf() : qInf());
            i = body + (!nan && rest.startsWith(u"infinity", Qt::CaseInsensitive) ? 8 : 3);
            continue;
        }
        if (!(digit(body) || (body < s.size() && s[body] == u'.' && digit(body + 1)))) {
            ++i;
            continue;
        }
        char text[64];
        int len = 0;
        if (c == u'-') text[len++] = '-';
        for (qsizetype j = body; j < s.size() && len < int(sizeof text); ++j) {
            const char16_t d = s[j].unicode();
            if (!((d >= u'0' && d <= u'9') || d == u'.' || d == u'e' || d == u'E' || d == u'-' || d == u'+')) break;
            text[len++] = char(d);
        }
        double v = 0;
        const auto [end, ec] = std::from_chars(text, text + len, v);
        out[found++] = ec == std::errc() ? v : 0;
        const qsizetype used = qsizetype(end - text) - (c == u'-' ? 1 : 0);
        i = body + std::max<qsizetype>(used, 1);
    }
    for (size_t k = found; k < n; ++k) out[k] = 0;
    return found;
}

QString stringFromPoint(const QPointF& p) { return join({p.x(), p.y()}); }
QString stringFromSize(const QSizeF& s) { return join({s.width(), s.height()}); }
QString stringFromRect(const QRectF& r) {
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(r.topLeft()), stringFromSize(r.size()));
}
QString stringFromRange(const Range& r) { return QStringLiteral("{%1, %2}").arg(r.location).arg(r.length); }
QString stringFromVector3(const Vector3& v) { return join({v.x, v.y, v.z}); }
QString stringFromVector4(const Vector4& v) { return join({v.x, v.y, v.z, v.w}); }

QPointF pointFromString(QStringView s) {
    const auto n = scanNumbers<2>(s);
    return {n[0], n[1]};
}
QSizeF sizeFromString(QStringView s) {
    const auto n = scanNumbers<2>(s);
    return {n[0], n[1]};
}
QRectF rectFromString(QStringView s) {
    const auto n = scanNumbers<4>(s);
    return {n[0], n[1], n[2], n[3]};
}
Range rangeFromString(QStringView s) {
    const auto n = scanNumbers<2>(s);
    return {int64FromDouble(n[0]), int64FromDouble(n[1])};
}
Vector3 vector3FromString(QStringView s) {
    const auto n = scanNumbers<3>(s);
    return {float(n[0]), float(n[1]), float(n[2])};
}
Vector4 vector4FromString(QStringView s) {
    const auto n = scanNumbers<4>(s);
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
