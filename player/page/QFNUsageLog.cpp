/*
 * Turns a page's reports into typed events that all pass through logEvent, which drops what
 * accepts refuses and hands the rest to the sender. sendToActivityLogger is the other end of that
 * path and adds the page's tracked name and prefix. markActive goes straight to the activity
 * logger and does not ask accepts.
 */
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNActivityLogger.h>
#include <player/page/QFNUsageLog.h>

const QString QFNUsageLog::untrackedName = QStringLiteral("QFNTrackingUntrackedName");

bool QFNUsageLog::accepts(const QString& name) const {
    // An empty tracked name blocks logging, but an empty prefix does not; only the untracked
    // marker in the prefix does.
    return !name.isEmpty() && name != untrackedName && !trackedName_.isEmpty() && trackedName_ != untrackedName &&
           trackedNamePrefix_ != untrackedName;
}

void QFNUsageLog::logEvent(const QString& name, quint64 type, const QVariantMap& properties) const {
    // Without a sender the event is dropped silently.
    if (accepts(name) && sender_) sender_(type, name, properties);
}

void QFNUsageLog::logInput(const QString& name) const { logEvent(name, QFNActivityEventTypeInput, {}); }

void QFNUsageLog::logNavigation(const QString& name, const QVariantMap& properties) const {
    logEvent(name, QFNActivityEventTypeNavigation, properties);
}

void QFNUsageLog::logMedia(const QString& name, double progress, double duration) const {
    logEvent(name, QFNActivityEventTypeMedia,
             {{QStringLiteral("Duration"), duration}, {QStringLiteral("Progress"), progress}});
}

void QFNUsageLog::logOpen() const { logNavigation(QStringLiteral("Open"), {}); }

void QFNUsageLog::logClose(const QVariantMap& properties) const { logNavigation(QStringLiteral("Close"), properties); }

void QFNUsageLog::markActive() const {
    if (auto logger = QFNActivityLogger::mainInstance()) {
        logger->setLastActiveContentController(trackedName_);
        logger->setLastActiveContentGroup(trackedNamePrefix_);
    }
}

void QFNUsageLog::sendToActivityLogger(quint64 type, const QString& name, const QVariantMap& properties) const {
    FOUNDATION_ASSERT_MAIN_THREAD();
    if (auto logger = QFNActivityLogger::mainInstance())
        logger->logEvent(type, name, trackedName_, trackedNamePrefix_, properties);
}
