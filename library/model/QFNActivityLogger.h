#pragma once

// The one sink for usage events (page views, media, input, experiments). This
// build records nothing: what exists is the naming of event kinds, the property
// keys and the last page and book shown.

#include <platform/foundation/object.h>

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

extern const QString quillonLoggingEventNameKey;             // "Event Name"
extern const QString quillonLoggingContentGroupKey;          // "Content Group"
extern const QString quillonLoggingContentViewControllerKey; // "Content View Controller"
extern const QString quillonLoggingDurationKey;              // "Duration"
extern const QString quillonLoggingProgressKey;              // "Progress"
extern const QString quillonLoggingCountKey;                 // "Count"
extern const QString quillonLoggingProductIDKey;             // "Product"
extern const QString quillonLoggingProductPriceKey;          // "Price"
extern const QString quillonLoggingStatusKey;                // "Status"
extern const QString quillonLoggingCampaignKey;              // "Campaign"
extern const QString quillonLoggingInputEventID;             // "Input"
extern const QString quillonLoggingMediaEventID;             // "Media"
extern const QString quillonLoggingNavigationEventID;        // "Navigation"
extern const QString quillonLoggingPurchaseEventID;          // "Purchase"
extern const QString quillonLoggingPromotionEventID;         // "Promotion"
extern const QString quillonLoggingAccountEventID;           // "Account"
extern const QString quillonLoggingSystemEventID;            // "System"
extern const QString quillonLoggingLastActiveSceneKey;       // "Last Active Scene"
extern const QString quillonLoggingLastActiveGroupKey;       // "Last Active Group"
extern const QString quillonLoggingPreviouslyActiveSceneKey; // "Previously Active Scene"

enum QFNActivityEventType : quint64 {
    QFNActivityEventTypeInput = 0,
    QFNActivityEventTypeMedia = 1,
    QFNActivityEventTypeNavigation = 2,
    QFNActivityEventTypeSystem = 3,
    QFNActivityEventTypePurchase = 4,
    QFNActivityEventTypePromotion = 5,
    QFNActivityEventTypeAccount = 6,
};

class QFNActivityLogger : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(
        QString lastActiveContentController READ lastActiveContentController WRITE setLastActiveContentController)
    Q_PROPERTY(QString lastActiveContentGroup READ lastActiveContentGroup WRITE setLastActiveContentGroup)
public:
    Q_INVOKABLE QFNActivityLogger() = default;

    // Made on first call; it then listens for memory warnings.
    static std::shared_ptr<QFNActivityLogger> mainInstance();
    static QString deviceID() { return QString(""); }
    // "System" for 3 and every type not in the table.
    static QString _eventIDforEventType(quint64 type);

    void startSessionWithCrashReportingEnabled(bool) {}
    void startSessionWithAnalyticsKey(const QString&, bool) {}
    void logEvent(const QString&) {}
    void logEvent(const QString&, const QVariantMap&) {}
    void logRevenueForProduct(const QString&, quint64, double) {}
    void logEvent(quint64 type, const QString& name, const QString& contentController, const QString& contentGroup);
    virtual void logEvent(quint64 type, const QString& name, const QString& contentController,
                          const QString& contentGroup, const QVariantMap& properties);
    void updatePlayerProperties(const QVariantMap&) {}
    void updatePlayerProperty(const QString&, const QVariant&) {}
    void emptyPlayerProperty(const QString&) {}

    void _didReceiveMemoryWarning();

    QString lastActiveContentController() const { return lastActiveContentController_; }
    void setLastActiveContentController(const QString& name) { lastActiveContentController_ = name; }
    QString lastActiveContentGroup() const { return lastActiveContentGroup_; }
    void setLastActiveContentGroup(const QString& name) { lastActiveContentGroup_ = name; }

private:
    QString lastActiveContentController_;
    QString lastActiveContentGroup_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNActivityLogger)
