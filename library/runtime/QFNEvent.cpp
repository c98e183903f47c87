#include <runtime/QFNEvent.h>

namespace {
const QString TiltNames[] = {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                             QStringLiteral("Right")};
}

qint64 QFNTiltEvent::directionFromString(const QString& string) {
    if (string.isNull()) return QFNTiltOptionNone;
    for (qint64 i = 0; i < 4; ++i)
        if (string.compare(TiltNames[i], Qt::CaseInsensitive) == 0) return i + 1;
    return QFNTiltOptionNone;
}

QString QFNTiltEvent::tiltEventToString(qint64 option) {
    return option >= QFNTiltOptionUp && option <= QFNTiltOptionRight ? TiltNames[option - 1] : QString();
}
