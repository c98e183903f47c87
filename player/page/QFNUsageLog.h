#pragma once

// The usage log of one page: the events a page reports (touches, narration, its
// opening and closing) shaped into activity events under the page's tracked name
// and prefix, and dropped while either is untracked. What passes goes to a sender
// (the page's hook, which hands it to the activity logger). Main thread only.

#include <QString>
#include <QVariantMap>

#include <functional>

class QFNUsageLog {
public:
    using Sender = std::function<void(quint64 type, const QString& name, const QVariantMap& properties)>;
    // The name that keeps an event, a page or a book out of the log.
    static const QString untrackedName; // "QFNTrackingUntrackedName"

    explicit QFNUsageLog(Sender sender) : sender_(std::move(sender)) {}

    QString trackedName() const { return trackedName_; }
    void setTrackedName(const QString& name) { trackedName_ = name; }
    QString trackedNamePrefix() const { return trackedNamePrefix_; }
    void setTrackedNamePrefix(const QString& prefix) { trackedNamePrefix_ = prefix; }
    // Whether an event of this name is logged now.
    bool accepts(const QString& name) const;

    void logEvent(const QString& name, quint64 type, const QVariantMap& properties) const;
    void logInput(const QString& name) const;
    void logNavigation(const QString& name, const QVariantMap& properties) const;
    // Progress is the share played, -1 when the duration is unknown.
    void logMedia(const QString& name, double progress, double duration) const;
    void logOpen() const;
    void logClose(const QVariantMap& properties) const;
    // Tells the activity logger that this page is the one shown.
    void markActive() const;
    // The sender's usual end: the activity logger's event under the page's names.
    void sendToActivityLogger(quint64 type, const QString& name, const QVariantMap& properties) const;

private:
    Sender sender_;
    QString trackedName_;
    QString trackedNamePrefix_;
};
