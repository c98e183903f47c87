/*
 * Defines the names that usage events are recorded under and the shared logger that events pass
 * through. A call with four arguments is forwarded with an empty property map to the virtual
 * five-argument logEvent, which discards it here, so a subclass that overrides that one method
 * receives both forms. The shared instance also turns the application's memory warnings into a
 * System event that takes the same route.
 */
#include <platform/foundation/notifications.h>
#include <library/model/QFNActivityLogger.h>

#include <mutex>

const QString quillonLoggingEventNameKey = QStringLiteral("Event Name");
const QString quillonLoggingContentGroupKey = QStringLiteral("Content Group");
const QString quillonLoggingContentViewControllerKey = QStringLiteral("Content View Controller");
const QString quillonLoggingDurationKey = QStringLiteral("Duration");
const QString quillonLoggingProgressKey = QStringLiteral("Progress");
const QString quillonLoggingCountKey = QStringLiteral("Count");
const QString quillonLoggingProductIDKey = QStringLiteral("Product");
const QString quillonLoggingProductPriceKey = QStringLiteral("Price");
const QString quillonLoggingStatusKey = QStringLiteral("Status");
const QString quillonLoggingCampaignKey = QStringLiteral("Campaign");
const QString quillonLoggingInputEventID = QStringLiteral("Input");
const QString quillonLoggingMediaEventID = QStringLiteral("Media");
const QString quillonLoggingNavigationEventID = QStringLiteral("Navigation");
const QString quillonLoggingPurchaseEventID = QStringLiteral("Purchase");
const QString quillonLoggingPromotionEventID = QStringLiteral("Promotion");
const QString quillonLoggingAccountEventID = QStringLiteral("Account");
const QString quillonLoggingSystemEventID = QStringLiteral("System");
const QString quillonLoggingLastActiveSceneKey = QStringLiteral("Last Active Scene");
const QString quillonLoggingLastActiveGroupKey = QStringLiteral("Last Active Group");
const QString quillonLoggingPreviouslyActiveSceneKey = QStringLiteral("Previously Active Scene");

// Concurrent first callers wait in call_once until the logger is made and registered, so there is
// one instance and one registration. The static pointer holds the logger for the rest of the run,
// which is what lets the observer capture a plain pointer.
std::shared_ptr<QFNActivityLogger> QFNActivityLogger::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNActivityLogger> shared;
    std::call_once(once, [] {
        shared = std::make_shared<QFNActivityLogger>();
        QFNActivityLogger* logger = shared.get();
        foundation::NotificationCenter::defaultCenter().addObserver(
            foundation::ApplicationDidReceiveMemoryWarningNotification, {},
            [logger](const foundation::Notification&) { logger->_didReceiveMemoryWarning(); }, logger);
    });
    return shared;
}

// Type 3 has no case of its own and reaches the default together with unknown values such as 7. A
// type added to the enum therefore reads as "System" until it gets a case here.
QString QFNActivityLogger::_eventIDforEventType(quint64 type) {
    switch (type) {
    case QFNActivityEventTypeInput:
        return quillonLoggingInputEventID;
    case QFNActivityEventTypeMedia:
        return quillonLoggingMediaEventID;
    case QFNActivityEventTypeNavigation:
        return quillonLoggingNavigationEventID;
    case QFNActivityEventTypePurchase:
        return quillonLoggingPurchaseEventID;
    case QFNActivityEventTypePromotion:
        return quillonLoggingPromotionEventID;
    case QFNActivityEventTypeAccount:
        return quillonLoggingAccountEventID;
    default:
        return quillonLoggingSystemEventID;
    }
}

void QFNActivityLogger::logEvent(quint64 type, const QString& name, const QString& contentController,
                                 const QString& contentGroup) {
    logEvent(type, name, contentController, contentGroup, QVariantMap());
}

void QFNActivityLogger::logEvent(quint64, const QString&, const QString&, const QString&, const QVariantMap&) {}

// The warning belongs to no page, so controller and group are passed as null strings.
void QFNActivityLogger::_didReceiveMemoryWarning() {
    logEvent(QFNActivityEventTypeSystem, QStringLiteral("Memory Warning"), QString(), QString());
}
