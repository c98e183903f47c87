#pragma once

#include <platform/foundation/object.h>
#include <library/model/QFNProtocols.h>
#include <player/content/QFNContentConfiguration.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

// A book: an ordered run of pages with a tracked name, title and credit images
// and the on-demand resource tags its pages need.
class QFNContentGroup : public foundation::Object,
                        public QFNNavigating,
                        public QFNNamed,
                        public QFNConfigurableContent {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString trackedName READ trackedName WRITE setTrackedName)
    Q_PROPERTY(QString titleImageName READ titleImageName WRITE setTitleImageName)
    Q_PROPERTY(QString creditBackgroundImageName READ creditBackgroundImageName WRITE setCreditBackgroundImageName)
    Q_PROPERTY(QString creditNextUpImageName READ creditNextUpImageName WRITE setCreditNextUpImageName)
    Q_PROPERTY(QStringList assetTags READ assetTags)
    Q_PROPERTY(bool assetsAvailable READ assetsAreAvailable)
    Q_PROPERTY(float assetDownloadProgress READ assetDownloadProgress)
public:
    QFNContentGroup() = default;

    static QFNContentGroupRef initWithBookNumber(uint64_t bookNumber);
    static QFNContentGroupRef initWithBookNumber(uint64_t bookNumber, const QString& assetTag);
    static QFNContentGroupRef initWithBookNumber(uint64_t bookNumber, const QStringList& assetTags);
    static QFNContentGroupRef initWithTrackedName(const QString& trackedName, const QString& titleImageName,
                                                  const QString& creditBackgroundImageName,
                                                  const QString& creditNextUpImageName);
    // Book number, tracked name, image names and asset tags from the configuration keys.
    void initWithParameters(const QVariantMap& parameters) override;

    // Name, tracked name and image names from a book identifier (number or text); none does nothing.
    void set_parametersForBookIdentifier(const QVariant& identifier);
    static QString _trackedNameForBookIdentifier(const QVariant& identifier);
    static QString _titleImageNameForBookIdentifier(const QVariant& identifier);
    static QString _creditBackgroundImageNameForBookIdentifier(const QVariant& identifier);
    static QString _creditNextUpImageNameForBookIdentifier(const QVariant& identifier);

    const QFNContentConfigurationSet& contentConfigurations() const { return configurations_; }
    // Points every configuration of the set at this group, then keeps the set.
    void setContentConfigurations(const QFNContentConfigurationSet& configurations);

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }
    QString trackedName() const { return trackedName_; }
    void setTrackedName(const QString& name) { trackedName_ = name; }
    QString titleImageName() const { return titleImageName_; }
    void setTitleImageName(const QString& name) { titleImageName_ = name; }
    QString creditBackgroundImageName() const { return creditBackgroundImageName_; }
    void setCreditBackgroundImageName(const QString& name) { creditBackgroundImageName_ = name; }
    QString creditNextUpImageName() const { return creditNextUpImageName_; }
    void setCreditNextUpImageName(const QString& name) { creditNextUpImageName_ = name; }
    QStringList assetTags() const { return assetTags_; }

    QFNContentConfigurationRef contentConfigurationAtIndex(uint64_t index) const override;
    // Inside the group: the neighbour (none past either end); for a controller
    // whose configuration is not in the group (or none), the first configuration.
    QFNContentConfigurationRef
    previousContentConfigurationForContentController(const QFNConfigurableContent* controller) const override;
    QFNContentConfigurationRef
    nextContentConfigurationForContentController(const QFNConfigurableContent* controller) const override;
    bool containsContentConfiguration(const QFNContentConfigurationRef& configuration) const override;
    // Every tag available from the asset manager (a group without tags is).
    bool assetsAreAvailable() const override;
    // 1 when available, else the mean of the tags' download progress.
    float assetDownloadProgress() const;

private:
    qsizetype indexForController(const QFNConfigurableContent* controller) const;

    QString name_;
    QFNContentConfigurationSet configurations_;
    QString trackedName_;
    QString titleImageName_;
    QString creditBackgroundImageName_;
    QString creditNextUpImageName_;
    QStringList assetTags_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNContentGroup)
