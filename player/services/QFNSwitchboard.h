#pragma once

// The experiments client: a server puts the installed app into cohorts of A/B
// experiments and sets each experiment's values; the player reads them by
// parameter name. Values come in three layers, each over the one before: the
// built-in defaults, the local cache file (rewritten after every update) and the
// server's reply.

#include <platform/foundation/object.h>
#include <player/services/QFNSwitchboardExperiment.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Parameter names the host app and the story page read.
extern const QString cameraMoves;               // "autoplay with camera crane"
extern const QString autoplayInterruptable;     // "dialogue is interruptable"
extern const QString bookEndExperience;         // "book end experience"
extern const QString parentSignupMessageText;   // "parent signup message text"
extern const QString parentBackgroundAssetName; // "parent background asset name"

class QFNSwitchboard : public foundation::Object {
    Q_OBJECT
public:
    // The shared instance holds the built-in experiments.
    static std::shared_ptr<QFNSwitchboard> mainInstance();
    QFNSwitchboard();
    ~QFNSwitchboard() override;

    // Stores both, applies the cache and asks the server.
    static void registerWithServerURL(const QUrl& serverURL, const QString& key);
    static void initializeProperties();
    static void requestUpdatedProperties();
    static QVariant propertyForKey(const QString& parameter);
    static QVariant propertyForKey(const QString& parameter, const QVariant& defaultProperty);

    QUrl serverURL() const { return serverURL_; }
    void setServerURL(const QUrl& url) { serverURL_ = url; }
    QString clientKey() const { return clientKey_; }
    void setClientKey(const QString& key) { clientKey_ = key; }
    const QList<QFNSwitchboardExperimentRef>& experiments() const { return experiments_; }
    void addExperiment(const QFNSwitchboardExperimentRef& experiment);

    // The value from the first experiment that declares the parameter.
    QVariant objectForKeyedSubscript(const QString& parameter) const;
    // The reply's "results" object (none: the cache alone).
    void updatePropertiesWithResponse(const QVariant& results);
    // Experiment name to values (none: the cache alone), over the cache, applied and saved.
    void updateExperimentPropertiesWithDictionary(const QVariant& experiments);
    bool saveLocalExperimentProperties() const;
    QString localPathForFileNamed(const QString& fileName) const;

    // Sends the request to the server (when its host is reachable) and applies the
    // reply when it has arrived whole. The form's names and values are percent-escaped.
    void sendRequest();
    // The form body the request carries.
    QByteArray requestBody() const;
    // The connection's callbacks: blocks of the reply are kept until it has
    // arrived whole, then parsed once; a failure keeps the values in force.
    void connectionDidReceiveData(const QByteArray& block);
    void connectionDidFinishLoading();
    void connectionDidFailWithError();
    // A reply larger than this is dropped.
    static constexpr qint64 MaxReplyBytes = 4 << 20;

    // Fetches an image and writes it atomically as `fileName` inside `folder`
    // (a plain file name only); the completion (on the main thread) says whether it worked.
    void downloadAssetWithURL(const QUrl& url, const QString& folder, const QString& fileName,
                              std::function<void(bool)> completion);

    // Where the cache lives; the application's data folder "Documents" unless set.
    QString documentsPath() const;
    void setDocumentsPath(const QString& path) { documentsPath_ = path; }
    // The app version ("CFBundleShortVersionString" of the main bundle) and
    // identifier the request and the cache carry; read from the bundle unless set.
    QString appVersion() const;
    void setAppVersion(const QString& version) { appVersion_ = version; }
    // Whether a host can be reached; by default, whether its name resolves.
    void setReachability(std::function<bool(const QString& host)> reachable) { reachable_ = std::move(reachable); }
    // Host names being resolved for a request (off the main thread).
    int pendingHostLookups() const { return pendingLookups_; }
    // Called with each reply's outcome once applied or dropped (tests, the host).
    void setReplyHandler(std::function<void(bool applied)> handler) { replyHandler_ = std::move(handler); }

    static const QString cacheFileName;         // "working-title-properties.plist"
    static const QString lastWrittenVersionKey; // "last written version"

private:
    void applyExperiments(const QVariantMap& merged);
    QNetworkAccessManager& network();
    void postRequest();

    QUrl serverURL_;
    QString clientKey_;
    QList<QFNSwitchboardExperimentRef> experiments_;
    QString documentsPath_;
    std::optional<QString> appVersion_;
    std::function<bool(const QString&)> reachable_;
    std::function<void(bool)> replyHandler_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QByteArray replyData_;
    bool replyTooLarge_ = false;
    int pendingLookups_ = 0;
};
