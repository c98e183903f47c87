/*
 * Converts tilt options to and from direction names through one table, whose order must follow the
 * option values.
 */
#include <library/runtime/QFNEvent.h>

namespace {
const QString kTiltNames[] = {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                              QStringLiteral("Right")};
}

qint64 QFNTiltEvent::directionFromString(const QString& string) {
    if (string.isNull()) return QFNTiltOptionNone;
    for (qint64 i = 0; i < 4; ++i)
        if (string.compare(kTiltNames[i], Qt::CaseInsensitive) == 0) return i + 1;
    return QFNTiltOptionNone;
}

QString QFNTiltEvent::tiltEventToString(qint64 option) {
    return option >= QFNTiltOptionUp && option <= QFNTiltOptionRight ? kTiltNames[option - 1] : QString();
}
