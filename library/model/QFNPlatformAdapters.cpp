#include "model/QFNPlatformAdapters.h"

#include <foundation/userdefaults.h>

#include <QHash>
#include <QRandomGenerator>

uint64_t qfnRandomBelow(uint64_t bound) {
    if (bound == 0) return 0;
    return QRandomGenerator::global()->bounded(quint64(bound));
}

int64_t qfnDefaultsInteger(const QString& key) { return foundation::UserDefaults::standard().integerForKey(key); }

void qfnSetDefaultsInteger(const QString& key, int64_t value) {
    foundation::UserDefaults::standard().setInteger(value, key);
}

namespace {
// Until the platform's type table is reachable here: the image and audio types
// that older archives name.
const QHash<QString, QString>& parentTypes() {
    static const QHash<QString, QString> table{
        {QStringLiteral("public.png"), QStringLiteral("public.image")},
        {QStringLiteral("public.jpeg"), QStringLiteral("public.image")},
        {QStringLiteral("public.tiff"), QStringLiteral("public.image")},
        {QStringLiteral("com.compuserve.gif"), QStringLiteral("public.image")},
        {QStringLiteral("com.microsoft.bmp"), QStringLiteral("public.image")},
        {QStringLiteral("com.adobe.photoshop-image"), QStringLiteral("public.image")},
        {QStringLiteral("public.heic"), QStringLiteral("public.image")},
        {QStringLiteral("public.mp3"), QStringLiteral("public.audio")},
        {QStringLiteral("com.microsoft.waveform-audio"), QStringLiteral("public.audio")},
        {QStringLiteral("public.aiff-audio"), QStringLiteral("public.audio")},
        {QStringLiteral("public.aifc-audio"), QStringLiteral("public.audio")},
        {QStringLiteral("com.apple.coreaudio-format"), QStringLiteral("public.audio")},
        {QStringLiteral("public.mpeg-4-audio"), QStringLiteral("public.audio")},
        {QStringLiteral("com.apple.m4a-audio"), QStringLiteral("public.audio")},
    };
    return table;
}
} // namespace

bool qfnTypeConformsTo(const QString& type, const QString& conformsTo) {
    QString current = type;
    for (int depth = 0; depth < 8 && !current.isEmpty(); ++depth) {
        if (current.compare(conformsTo, Qt::CaseInsensitive) == 0) return true;
        current = parentTypes().value(current.toLower());
    }
    return false;
}
