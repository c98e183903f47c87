// Fuzz target for plain property lists (binary and XML): any input must give a value
// or an error, never a crash, a hang or runaway memory. What reads is written again
// in both formats and must read back (the binary form as the same value).

#include <platform/foundation/propertylist.h>

#include <QDateTime>
#include <QVariant>

#include <cmath>
#include <cstdint>

namespace {

// Equality that takes NaN as equal to itself.
bool same(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType()) return false;
    switch (a.metaType().id()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys()) return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!same(it.value(), y.value(it.key()))) return false;
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using foundation::PropertyList;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    foundation::Error error;
    const QVariant value = PropertyList::read(bytes, &error);
    if (!value.isValid()) return 0;

    for (const auto format : {PropertyList::Format::Binary, PropertyList::Format::Xml}) {
        foundation::Error writeError;
        const QByteArray again = PropertyList::write(value, format, &writeError);
        if (again.isEmpty()) continue; // a value without a form in this format (a date out of range)
        foundation::Error readError;
        const QVariant back = PropertyList::read(again, &readError);
        if (!back.isValid()) qFatal("written property list does not read back: %s", qPrintable(readError.toString()));
        if (format == PropertyList::Format::Binary && !same(back, value))
            qFatal("binary property list reads back as another value");
    }
    return 0;
}
