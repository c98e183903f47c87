#include <foundation/propertylist.h>

#include "propertylist_p.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace foundation {

namespace plistdetail {

Error makeError(int code, const QString& message) {
    return Error(PropertyListErrorDomain, code, message);
}

namespace {

constexpr qint64 ReferenceEpochMSecs = 978307200000; // 2001-01-01T00:00:00Z since 1970

// Structural check of a binary property list, without building anything. Walks the
// object graph from the top object with an explicit stack.
class BinaryCheck {
public:
    BinaryCheck(const uchar* data, quint64 size) : d_(data), n_(size) {}

    QString run() {
        if (n_ < 8 + 32) return QStringLiteral("binary property list is truncated");
        const uchar* t = d_ + n_ - 32;
        offsetSize_ = t[6];
        refSize_ = t[7];
        const quint64 count = be(t + 8, 8);
        const quint64 top = be(t + 16, 8);
        const quint64 tableAt = be(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return QStringLiteral("binary property list has a bad trailer");
        if (count == 0 || top >= count)
            return QStringLiteral("binary property list has no top object");
        if (tableAt < 8 || tableAt > n_ - 32 || count > (n_ - 32 - tableAt) / offsetSize_)
            return QStringLiteral("binary property list has a bad offset table");
        count_ = count;
        tableAt_ = tableAt;
        objectsEnd_ = tableAt;
        // Every reference expands to its own node in libplist's tree; allow some
        // sharing but not the exponential kind.
        maxNodes_ = 4 * n_ + 65536;
        return walk(top);
    }

private:
    struct Frame {
        quint64 object;
        quint64 refsAt;
        quint64 refs;
        quint64 next = 0;
        quint64 nodes = 1;
        int height = 0;
    };

    static quint64 be(const uchar* p, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
        return v;
    }

    bool offsetOf(quint64 object, quint64* at) const {
        *at = be(d_ + tableAt_ + object * offsetSize_, offsetSize_);
        return *at >= 8 && *at < objectsEnd_;
    }

    bool fits(quint64 at, quint64 bytes) const {
        return at <= objectsEnd_ && bytes <= objectsEnd_ - at;
    }

    // Reads a marker's length: the low nibble, or a following integer object.
    bool length(quint64* at, uchar marker, quint64* len) const {
        const uchar low = marker & 0x0F;
        if (low != 0x0F) {
            *len = low;
            return true;
        }
        if (!fits(*at, 1)) return false;
        const uchar intMarker = d_[*at];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return false;
        const int bytes = 1 << (intMarker & 0x0F);
        if (!fits(*at + 1, bytes)) return false;
        *len = be(d_ + *at + 1, bytes);
        *at += 1 + bytes;
        return *len <= n_;
    }

    // Checks one object; for containers returns where its references are and how many.
    QString object(quint64 index, quint64* refsAt, quint64* refs) const {
        *refs = 0;
        quint64 at;
        if (!offsetOf(index, &at)) return QStringLiteral("binary property list has a bad object offset");
        const uchar marker = d_[at++];
        const uchar type = marker >> 4;
        const uchar low = marker & 0x0F;
        quint64 len = 0;
        quint64 bytes = 0;
        switch (type) {
        case 0x0:
            if (low == 0x0 || low == 0x8 || low == 0x9 || low == 0xF) return {};
            return QStringLiteral("binary property list has an unknown object type");
        case 0x1:
            if (low > 4) return QStringLiteral("binary property list has a bad integer");
            bytes = quint64(1) << low;
            break;
        case 0x2:
            if (low != 2 && low != 3) return QStringLiteral("binary property list has a bad real");
            bytes = quint64(1) << low;
            break;
        case 0x3:
            if (low != 3) return QStringLiteral("binary property list has a bad date");
            bytes = 8;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
            if (!length(&at, marker, &len)) return QStringLiteral("binary property list has a bad length");
            bytes = type == 0x6 ? len * 2 : len;
            break;
        case 0x8:
            bytes = quint64(low) + 1;
            break;
        case 0xA:
        case 0xC:
        case 0xD:
            if (!length(&at, marker, &len)) return QStringLiteral("binary property list has a bad length");
            *refs = type == 0xD ? len * 2 : len;
            if (*refs > n_ / refSize_) return QStringLiteral("binary property list has a bad length");
            *refsAt = at;
            bytes = *refs * refSize_;
            break;
        default:
            return QStringLiteral("binary property list has an unknown object type");
        }
        if (!fits(at, bytes)) return QStringLiteral("binary property list has an object past its end");
        return {};
    }

    QString tooDeep() {
        tooLarge = true;
        return QStringLiteral("property list is nested too deeply");
    }
    QString tooMany() {
        tooLarge = true;
        return QStringLiteral("property list expands too far");
    }

    QString walk(quint64 top) {
        // 0 unvisited, 1 on the current path, 2 done.
        std::vector<uchar> state(count_, 0);
        std::vector<quint64> nodes(count_, 0);
        std::vector<int> heights(count_, 0);
        std::vector<Frame> stack;
        auto push = [&](quint64 index) -> QString {
            Frame f{index, 0, 0};
            if (QString e = object(index, &f.refsAt, &f.refs); !e.isEmpty()) return e;
            if (int(stack.size()) >= PropertyList::MaxDepth) return tooDeep();
            state[index] = 1;
            stack.push_back(f);
            return {};
        };
        if (QString e = push(top); !e.isEmpty()) return e;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.refs) {
                const Frame done = f;
                stack.pop_back();
                state[done.object] = 2;
                nodes[done.object] = done.nodes;
                heights[done.object] = done.height + 1;
                if (!stack.empty()) {
                    Frame& parent = stack.back();
                    parent.nodes += done.nodes;
                    parent.height = std::max(parent.height, done.height + 1);
                    if (parent.nodes > maxNodes_) return tooMany();
                }
                continue;
            }
            const quint64 child = be(d_ + f.refsAt + f.next * refSize_, refSize_);
            ++f.next;
            if (child >= count_) return QStringLiteral("binary property list has a bad object reference");
            if (state[child] == 1) return QStringLiteral("binary property list contains itself");
            if (state[child] == 2) {
                f.nodes += nodes[child];
                f.height = std::max(f.height, heights[child]);
                if (f.nodes > maxNodes_) return tooMany();
                if (int(stack.size()) + heights[child] > PropertyList::MaxDepth) return tooDeep();
                continue;
            }
            if (QString e = push(child); !e.isEmpty()) return e;
        }
        return {};
    }

public:
    bool tooLarge = false;

private:
    const uchar* d_;
    quint64 n_;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    quint64 tableAt_ = 0;
    quint64 objectsEnd_ = 0;
    quint64 maxNodes_ = 0;
};

} // namespace

PlistPtr parse(const char* data, qint64 size, Error* error) {
    auto fail = [&](int code, const QString& message) {
        if (error) *error = makeError(code, message);
        return PlistPtr();
    };
    if (size <= 0) return fail(PropertyList::Malformed, QStringLiteral("property list is empty"));
    if (size > PropertyList::MaxBytes)
        return fail(PropertyList::TooLarge, QStringLiteral("property list is too large"));
    const bool binary = size >= 8 && std::memcmp(data, "bplist00", 8) == 0;
    if (binary) {
        BinaryCheck check(reinterpret_cast<const uchar*>(data), quint64(size));
        const QString problem = check.run();
        if (!problem.isEmpty())
            return fail(check.tooLarge ? PropertyList::TooLarge : PropertyList::Malformed, problem);
    }
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(data, uint32_t(size), &root);
    else
        plist_from_xml(data, uint32_t(size), &root);
    if (!root) return fail(PropertyList::Malformed, QStringLiteral("data is not a property list"));
    return PlistPtr(root);
}

QDateTime dateFromReferenceSeconds(double seconds) {
    // QDateTime covers far more than this; the bound keeps the conversion exact.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14) return {};
    return QDateTime::fromMSecsSinceEpoch(ReferenceEpochMSecs + qint64(std::llround(seconds * 1000.0)),
                                          Qt::UTC);
}

double referenceSecondsFromDate(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - ReferenceEpochMSecs) / 1000.0;
}

QVariant scalarValue(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qint64(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        return QString::fromUtf8(s, qsizetype(len));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        return QByteArray(p, qsizetype(len));
    }
    default:
        return {};
    }
}

bool uidValue(plist_t node, quint64* uid) {
    if (!node) return false;
    const plist_type t = plist_get_node_type(node);
    if (t == PLIST_UID) {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        *uid = v;
        return true;
    }
    // XML spells a UID as a dictionary holding only "CF$UID".
    if (t == PLIST_DICT && plist_dict_get_size(node) == 1) {
        plist_t n = plist_dict_get_item(node, "CF$UID");
        if (n && plist_get_node_type(n) == PLIST_UINT) {
            uint64_t v = 0;
            plist_get_uint_val(n, &v);
            *uid = v;
            return true;
        }
    }
    return false;
}

} // namespace plistdetail

using namespace plistdetail;

namespace {

QVariant toVariant(plist_t node, int depth, Error* error) {
    if (depth > PropertyList::MaxDepth) {
        if (error) *error = makeError(PropertyList::TooLarge, QStringLiteral("property list is nested too deeply"));
        return {};
    }
    if (QVariant v = scalarValue(node); v.isValid()) return v;
    switch (plist_get_node_type(node)) {
    case PLIST_KEY: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        return QString::fromUtf8(s, qsizetype(len));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return dateFromReferenceSeconds(double(sec) + double(usec) / 1e6);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return QVariant::fromValue(PlistUid{v});
    }
    case PLIST_ARRAY: {
        const uint32_t n = plist_array_get_size(node);
        QVariantList list;
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            QVariant v = toVariant(plist_array_get_item(node, i), depth + 1, error);
            if (!v.isValid()) return {};
            list.append(std::move(v));
        }
        return list;
    }
    case PLIST_DICT: {
        if (quint64 uid; uidValue(node, &uid)) return QVariant::fromValue(PlistUid{uid});
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                free(key);
                break;
            }
            QVariant v = toVariant(value, depth + 1, error);
            const QString k = QString::fromUtf8(key);
            free(key);
            if (!v.isValid()) {
                free(it);
                return {};
            }
            map.insert(k, std::move(v));
        }
        free(it);
        return map;
    }
    default:
        if (error) *error = makeError(PropertyList::Malformed, QStringLiteral("property list holds an unknown value type"));
        return {};
    }
}

PlistPtr fromVariant(const QVariant& value, int depth, Error* error) {
    auto unsupported = [&](const QString& message) {
        if (error) *error = makeError(PropertyList::Unsupported, message);
        return PlistPtr();
    };
    if (depth > PropertyList::MaxDepth) return unsupported(QStringLiteral("value is nested too deeply"));
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return PlistPtr(plist_new_bool(value.toBool()));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return PlistPtr(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return PlistPtr(plist_new_uint(value.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return PlistPtr(plist_new_real(value.toDouble()));
    case QMetaType::QString:
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistPtr(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime date = value.metaType().id() == QMetaType::QDate
                                   ? value.toDate().startOfDay(Qt::UTC)
                                   : value.toDateTime();
        if (!date.isValid()) return unsupported(QStringLiteral("date is not valid"));
        const double seconds = referenceSecondsFromDate(date);
        // The library stores whole seconds in 32 bits.
        const double whole = std::floor(seconds);
        if (whole < double(std::numeric_limits<int32_t>::min()) ||
            whole > double(std::numeric_limits<int32_t>::max()))
            return unsupported(QStringLiteral("date is out of the storable range"));
        return PlistPtr(plist_new_date(int32_t(whole), int32_t(std::lround((seconds - whole) * 1e6))));
    }
    case QMetaType::QStringList: {
        PlistPtr array(plist_new_array());
        for (const QString& s : value.toStringList())
            plist_array_append_item(array.get(), plist_new_string(s.toUtf8().constData()));
        return array;
    }
    case QMetaType::QVariantList: {
        PlistPtr array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            PlistPtr node = fromVariant(item, depth + 1, error);
            if (!node) return {};
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistPtr dict(plist_new_dict());
        auto add = [&](const QString& key, const QVariant& item) {
            PlistPtr node = fromVariant(item, depth + 1, error);
            if (!node) return false;
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), node.release());
            return true;
        };
        if (value.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it)
                if (!add(it.key(), it.value())) return {};
        } else {
            const QVariantHash hash = value.toHash();
            for (auto it = hash.begin(); it != hash.end(); ++it)
                if (!add(it.key(), it.value())) return {};
        }
        return dict;
    }
    default:
        if (value.metaType() == QMetaType::fromType<PlistUid>())
            return PlistPtr(plist_new_uid(value.value<PlistUid>().value));
        if (!value.isValid()) return unsupported(QStringLiteral("an empty value has no property-list form"));
        return unsupported(QStringLiteral("a value of type %1 has no property-list form")
                               .arg(QString::fromLatin1(value.metaType().name())));
    }
}

} // namespace

QVariant PropertyList::read(const QByteArray& bytes, Error* error) {
    PlistPtr root = parse(bytes.constData(), bytes.size(), error);
    if (!root) return {};
    return toVariant(root.get(), 0, error);
}

QVariant PropertyList::readFile(const QString& path, Error* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = makeError(ReadFailed, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return {};
    }
    if (file.size() > MaxBytes) {
        if (error) *error = makeError(TooLarge, QStringLiteral("%1 is too large for a property list").arg(path));
        return {};
    }
    return read(file.readAll(), error);
}

QByteArray PropertyList::write(const QVariant& value, Format format, Error* error) {
    PlistPtr root = fromVariant(value, 0, error);
    if (!root) return {};
    char* out = nullptr;
    uint32_t len = 0;
    QByteArray bytes;
    if (format == Format::Binary) {
        plist_to_bin(root.get(), &out, &len);
        if (out) bytes = QByteArray(out, qsizetype(len));
        plist_to_bin_free(out);
    } else {
        plist_to_xml(root.get(), &out, &len);
        if (out) bytes = QByteArray(out, qsizetype(len));
        plist_to_xml_free(out);
    }
    if (bytes.isEmpty() && error) *error = makeError(WriteFailed, QStringLiteral("property list could not be written"));
    return bytes;
}

bool PropertyList::writeFile(const QVariant& value, const QString& path, Format format, Error* error) {
    const QByteArray bytes = write(value, format, error);
    if (bytes.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = makeError(WriteFailed, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace foundation
