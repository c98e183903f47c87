#pragma once

// The editor's usage log: every usage event the screens raise is one line of JSON
// ({"time", "event", "properties"}) appended to usage.jsonl in the editor's state folder
// ($XDG_STATE_HOME/pagemill, else ~/.local/state/pagemill). It is only written there,
// never sent anywhere. A log that cannot be written drops the event: the author's work
// never waits on it. Main thread only.

#include <QString>
#include <QVariantMap>

#include <functional>

class QVEUsageLog {
public:
    using Sink = std::function<void(const QString& event, const QVariantMap& properties)>;

    // The program's log, in the state folder.
    static QVEUsageLog& shared();
    // The file "usage.jsonl" in the state folder of the environment now.
    static QString defaultPath();

    // Without a path the log follows the environment's state folder at each event.
    QVEUsageLog() = default;
    explicit QVEUsageLog(QString path) : path_(std::move(path)) {}
    QString path() const { return path_.isEmpty() ? defaultPath() : path_; }

    void logEvent(const QString& event, const QVariantMap& properties);
    // What a screen's usage-event setter takes: events go to this log.
    Sink sink();

private:
    QString path_;
};
