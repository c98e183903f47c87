#include <platform/foundation/exceptions.h>

namespace foundation {

Exception::Exception(const QString& reason) : std::logic_error(reason.toStdString()), reason_(reason) {}

QString formatWithObjects(const QString& format, const QStringList& args) {
    QString out;
    out.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar d = format.at(i + 1);
            if (d == u'@') {
                if (next < args.size()) out += args.at(next);
                ++next;
                ++i;
                continue;
            }
            if (d == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString mustOverrideReason(const QString& method) {
    return formatWithObjects(QStringLiteral("Error! You must override %@ in a subclass."), {method});
}

void raiseMustOverride(const QString& method) { throw InternalInconsistencyException(mustOverrideReason(method)); }

} // namespace foundation
