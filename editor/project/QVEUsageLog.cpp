/*
 * Writes each event by opening the file, appending one line and closing it again, so nothing is
 * held between events. The path is worked out anew each time, and a folder or file that cannot be
 * made ends the call quietly.
 */
#include <editor/project/QVEUsageLog.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

QVEUsageLog& QVEUsageLog::shared() {
    static QVEUsageLog log;
    return log;
}

QString QVEUsageLog::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rule: a relative setting is ignored.
    if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/pagemill/usage.jsonl");
}

void QVEUsageLog::logEvent(const QString& event, const QVariantMap& properties) {
    if (event.isEmpty()) return;
    const QString file = path();
    const QString folder = QFileInfo(file).absolutePath();
    // A folder made here is the user's alone; one that exists is left as it is.
    const bool made = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder)) return;
    if (made) QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // Set at every event, so a file that already existed becomes the owner's alone too.
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("event"), event},
                     {QStringLiteral("properties"), QJsonObject::fromVariantMap(properties)}};
    // Compact JSON has no line breaks of its own, which keeps one event to one line.
    out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QVEUsageLog::Sink QVEUsageLog::sink() {
    // The function holds a bare pointer, so the log must outlive it.
    return [this](const QString& event, const QVariantMap& properties) { logEvent(event, properties); };
}
