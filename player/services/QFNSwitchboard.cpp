/*
 * Holds a list of experiments and answers parameter lookups from it. An update reads the cache
 * file, lays the server's entries over it, applies the result to the list, draws cohorts where
 * none are active, reports them to the logger and writes the cache again. A request first settles
 * whether the host can be reached, then posts a form with the device's fields and cohorts. The
 * reply is gathered in blocks of its own and handed to the connection callbacks in one go, which
 * parse it and start the next update.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNActivityLogger.h>
#include <player/services/QFNSwitchboard.h>

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/utsname.h>

#include <mutex>

// The header declares these extern; without that, const at namespace scope would keep them private
// to this file and other users would not link.
const QString cameraMoves = QStringLiteral("autoplay with camera crane");
const QString autoplayInterruptable = QStringLiteral("dialogue is interruptable");
const QString bookEndExperience = QStringLiteral("book end experience");
const QString parentSignupMessageText = QStringLiteral("parent signup message text");
const QString parentBackgroundAssetName = QStringLiteral("parent background asset name");

const QString QFNSwitchboard::cacheFileName = QStringLiteral("working-title-properties.plist");
const QString QFNSwitchboard::lastWrittenVersionKey = QStringLiteral("last written version");

namespace {

// Compared with the leading number of the cache's version text: "5.0.2" reads as 5.0 and passes,
// "4.9.3" reads as 4.9 and does not.
constexpr double kOldestReadableCacheVersion = 5.0;

// An invalid variant is no map either, so callers need no separate check for a missing value.
bool isMap(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QVariantMap || type == QMetaType::QVariantHash;
}

// The number a version text begins with ("5.0.2" is 5.0); 0 when none.
double leadingVersionNumber(const QString& text) {
    // Anchored at the start: "v5.0" has no leading number and yields 0, which the cache check
    // treats as no version.
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(\\.[0-9]+)?)"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

QString machineName() {
    struct utsname name {};
    if (uname(&name) != 0) return QString();
    return QString::fromUtf8(name.machine);
}

// Escapes '=' and '&' too, so a name or value cannot split a form entry. "Book End Experience 5.0"
// becomes "Book%20End%20Experience%205.0".
QByteArray formEscaped(const QString& text) { return QUrl::toPercentEncoding(text); }

} // namespace

std::shared_ptr<QFNSwitchboard> QFNSwitchboard::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNSwitchboard> instance;
    std::call_once(once, [] { instance = std::make_shared<QFNSwitchboard>(); });
    return instance;
}

QFNSwitchboard::QFNSwitchboard() {
    // The built-in experiments stand first in the list, so they win a lookup over later ones that
    // declare the same parameter. A cache or server entry changes them only if it carries exactly
    // the same name.
    addExperiment(QFNSwitchboardExperiment::experimentWithNameRestoredFromDictionary(
        QStringLiteral("Book End Experience 5.0"),
        {{bookEndExperience, 1}, {QFNSwitchboardExperiment::CohortKey, QString("")}}));
    addExperiment(QFNSwitchboardExperiment::experimentWithNameRestoredFromDictionary(
        QStringLiteral("Autoplay Experiment 4.1"),
        {{cameraMoves, true}, {autoplayInterruptable, false}, {QFNSwitchboardExperiment::CohortKey, QString("")}}));
}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the complete type to delete it.
QFNSwitchboard::~QFNSwitchboard() = default;

void QFNSwitchboard::registerWithServerURL(const QUrl& serverURL, const QString& key) {
    auto board = mainInstance();
    board->setServerURL(serverURL);
    board->setClientKey(key);
    // The cache is applied before the request is built, since requestBody() reports the cohorts in
    // force.
    initializeProperties();
    requestUpdatedProperties();
}

void QFNSwitchboard::initializeProperties() { mainInstance()->updatePropertiesWithResponse(QVariant()); }

void QFNSwitchboard::requestUpdatedProperties() { mainInstance()->sendRequest(); }

QVariant QFNSwitchboard::propertyForKey(const QString& parameter) {
    return mainInstance()->objectForKeyedSubscript(parameter);
}

QVariant QFNSwitchboard::propertyForKey(const QString& parameter, const QVariant& defaultProperty) {
    const QVariant value = propertyForKey(parameter);
    // Only an invalid value falls back to the default; a stored false or 0 is valid and is
    // returned.
    return value.isValid() ? value : defaultProperty;
}

void QFNSwitchboard::addExperiment(const QFNSwitchboardExperimentRef& experiment) {
    if (experiment && !experiments_.contains(experiment)) experiments_.append(experiment);
}

QVariant QFNSwitchboard::objectForKeyedSubscript(const QString& parameter) const {
    // The first experiment that declares the parameter decides, even if its value turns out
    // invalid; later ones are not asked.
    for (const auto& experiment : experiments_)
        if (experiment->parameters().contains(parameter)) return experiment->objectForKeyedSubscript(parameter);
    return {};
}

void QFNSwitchboard::updatePropertiesWithResponse(const QVariant& results) {
    updateExperimentPropertiesWithDictionary(isMap(results) ? results.toMap().value(QStringLiteral("experiments"))
                                                            : QVariant());
}

void QFNSwitchboard::updateExperimentPropertiesWithDictionary(const QVariant& experiments) {
    QVariantMap merged;
    const QVariant cache = foundation::PropertyList::readFile(localPathForFileNamed(cacheFileName));
    if (isMap(cache)) {
        const QVariantMap cached = cache.toMap();
        // A cache without a version entry reads as 0 and is ignored as a whole, leaving the
        // built-in values and the server's.
        const double version = leadingVersionNumber(cached.value(lastWrittenVersionKey).toString());
        if (version != 0 && version >= kOldestReadableCacheVersion) merged = cached;
    }
    // A server entry replaces the cached entry of the same experiment whole.
    if (isMap(experiments)) {
        const QVariantMap server = experiments.toMap();
        for (auto it = server.cbegin(); it != server.cend(); ++it) merged.insert(it.key(), it.value());
    }
    applyExperiments(merged);
}

void QFNSwitchboard::applyExperiments(const QVariantMap& merged) {
    // The cache's version entry lies in the same map as the experiments, so it is passed over by
    // its key.
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        // Entries that are not dictionaries (a damaged cache or reply) are no experiments.
        if (it.key() == lastWrittenVersionKey || !isMap(it.value())) continue;
        const QVariantMap values = it.value().toMap();
        // A known experiment is updated in place and keeps its position, and with it its lookup
        // precedence; an unknown one goes to the end of the list.
        auto existing = std::find_if(experiments_.cbegin(), experiments_.cend(),
                                     [&](const QFNSwitchboardExperimentRef& e) { return e->name() == it.key(); });
        if (existing != experiments_.cend())
            (*existing)->updateProperties(values);
        else
            addExperiment(QFNSwitchboardExperiment::experimentWithNameRestoredFromDictionary(it.key(), values));
    }
    const auto logger = QFNActivityLogger::mainInstance();
    // Covers the whole list, not just the merged entries, so an experiment that neither cache nor
    // server mentions still gets its draw. The save below lets a later update read that draw back.
    for (const auto& experiment : experiments_) {
        if (!experiment->activeProperties()) experiment->randomizeCohort();
        // Read after the draw, so the logger receives the new cohort.
        const auto& active = experiment->activeProperties();
        logger->updatePlayerProperty(experiment->name(),
                                     active ? active->value(QFNSwitchboardExperiment::CohortKey) : QVariant());
    }
    saveLocalExperimentProperties();
}

bool QFNSwitchboard::saveLocalExperimentProperties() const {
    QVariantMap cache;
    for (const auto& experiment : experiments_)
        if (experiment->activeProperties()) cache.insert(experiment->name(), *experiment->activeProperties());
    const QString version = appVersion();
    // Without a version entry the next read ignores the file's experiments.
    if (!version.isNull()) cache.insert(lastWrittenVersionKey, version);
    const QString path = localPathForFileNamed(cacheFileName);
    // The folder may not exist yet on a first run, and the write needs it.
    QDir().mkpath(QFileInfo(path).path());
    return foundation::PropertyList::writeFile(cache, path);
}

QString QFNSwitchboard::documentsPath() const {
    if (!documentsPath_.isEmpty()) return documentsPath_;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Documents"));
}

QString QFNSwitchboard::localPathForFileNamed(const QString& fileName) const {
    return QDir(documentsPath()).filePath(fileName);
}

QString QFNSwitchboard::appVersion() const {
    // A null text that was set still overrides the bundle; the request and the cache then carry no
    // version.
    if (appVersion_) return *appVersion_;
    const QVariant version =
        foundation::Bundle::mainBundle()->infoDictionary().value(QStringLiteral("CFBundleShortVersionString"));
    return version.metaType().id() == QMetaType::QString ? version.toString() : QString();
}

QByteArray QFNSwitchboard::requestBody() const {
    // A sorted map, so each name occurs once and the order is fixed: the built-in fields come out
    // as app, device, language, locale, pid, version.
    QMap<QString, QString> fields;
    const QString version = appVersion();
    if (!version.isNull()) fields.insert(QStringLiteral("version"), version);
    const QString app = foundation::Bundle::mainBundle()->bundleIdentifier();
    if (!app.isNull()) fields.insert(QStringLiteral("app"), app);
    fields.insert(QStringLiteral("pid"), QFNActivityLogger::deviceID());
    fields.insert(QStringLiteral("device"), machineName());
    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty()) fields.insert(QStringLiteral("language"), languages.first());
    fields.insert(QStringLiteral("locale"), QLocale::territoryToCode(QLocale::system().territory()));
    // After the fixed fields, so an experiment named like one replaces it.
    for (const auto& experiment : experiments_)
        if (!experiment->cohort().isNull()) fields.insert(experiment->name(), experiment->cohort());
    QByteArrayList entries;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        entries.append(formEscaped(it.key()) + '=' + formEscaped(it.value()));
    return entries.join('&');
}

QNetworkAccessManager& QFNSwitchboard::network() {
    // Created on first use and bound to the thread of that call, so later requests must come from
    // the same thread.
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    return *network_;
}

void QFNSwitchboard::sendRequest() {
    // Reachability is a question about the server's host, not the whole address.
    const QString host = serverURL_.host();
    if (!serverURL_.isValid() || host.isEmpty()) return;
    // A reachability check that was set replaces the name lookup and answers at once.
    if (reachable_) {
        if (reachable_(host)) postRequest();
        return;
    }
    // A numeric address has nothing to resolve.
    if (!QHostAddress(host).isNull()) {
        postRequest();
        return;
    }
    // A name is resolved without holding up the main thread; the request follows the answer.
    ++pendingLookups_;
    // The lookup may outlive the switchboard, so the callback holds only a weak reference. If the
    // name has no address, nothing is posted and the reply handler is not called.
    std::weak_ptr<QFNSwitchboard> weak = refAs<QFNSwitchboard>();
    QHostInfo::lookupHost(host, &network(), [weak](const QHostInfo& info) {
        const auto self = weak.lock();
        if (!self) return;
        --self->pendingLookups_;
        if (!info.addresses().isEmpty()) self->postRequest();
    });
}

void QFNSwitchboard::postRequest() {
    const QByteArray body = requestBody();
    QNetworkRequest request(serverURL_);
    // Milliseconds without any data moving, not a limit on the whole transfer.
    request.setTransferTimeout(10000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, QByteArray::number(body.size()));
    QNetworkReply* reply = network().post(request, body);
    std::weak_ptr<QFNSwitchboard> weak = refAs<QFNSwitchboard>();
    // Each reply keeps its own blocks, handed over once it has arrived whole, so
    // two requests in flight never mix their replies.
    auto blocks = std::make_shared<QByteArrayList>();
    auto size = std::make_shared<qint64>(0);
    auto collect = [reply, blocks, size] {
        const QByteArray block = reply->readAll();
        *size += block.size();
        // The size is already counted when abort() makes the reply emit finished(), so that
        // handler sees the excess and reports failure.
        if (*size > MaxReplyBytes)
            reply->abort();
        else if (!block.isEmpty())
            blocks->append(block);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, collect);
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak, reply, blocks, size, collect] {
        // Scheduled before the early return, so the reply is freed even when the switchboard is
        // gone.
        reply->deleteLater();
        auto self = weak.lock();
        if (!self) return;
        // Picks up bytes not yet read when the reply finished. This may itself exceed the limit,
        // hence the second size check below.
        if (*size <= MaxReplyBytes) collect();
        // An answer from the server counts whatever its status; no answer, or one too large, is a failure.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!answered || *size > MaxReplyBytes) {
            self->connectionDidFailWithError();
            return;
        }
        self->replyData_.clear();
        // The blocks go in without returning to the event loop, so no other reply can come between
        // them in the shared buffer.
        for (const QByteArray& block : *blocks) self->connectionDidReceiveData(block);
        self->connectionDidFinishLoading();
    });
}

void QFNSwitchboard::connectionDidReceiveData(const QByteArray& block) {
    if (replyTooLarge_ || block.isEmpty()) return;
    // Exactly 4194304 bytes still pass; one more drops everything received, and the flag makes
    // further blocks ignored until the reply finishes or fails.
    if (replyData_.size() + block.size() > MaxReplyBytes) {
        replyTooLarge_ = true;
        replyData_.clear();
        return;
    }
    replyData_ += block;
}

void QFNSwitchboard::connectionDidFinishLoading() {
    // Buffer and flag are reset before anything is applied, so the reply handler may start a new
    // request.
    const QByteArray data = std::exchange(replyData_, QByteArray());
    const bool tooLarge = std::exchange(replyTooLarge_, false);
    bool applied = false;
    if (!tooLarge) {
        // Text that is not JSON gives a null variant, which fails the map check and is reported as
        // not applied. An empty "results" object does count as applied and brings in the cache
        // again.
        const QVariant reply = QJsonDocument::fromJson(data).toVariant();
        if (isMap(reply) && reply.toMap().contains(QStringLiteral("results"))) {
            const QVariant results = reply.toMap().value(QStringLiteral("results"));
            if (isMap(results)) {
                updatePropertiesWithResponse(results);
                applied = true;
            }
        }
    }
    if (replyHandler_) replyHandler_(applied);
}

void QFNSwitchboard::connectionDidFailWithError() {
    replyData_.clear();
    replyTooLarge_ = false;
    if (replyHandler_) replyHandler_(false);
}

void QFNSwitchboard::downloadAssetWithURL(const QUrl& url, const QString& folder, const QString& fileName,
                                          std::function<void(bool)> completion) {
    auto done = [completion](bool ok) {
        if (completion) completion(ok);
    };
    const QFileInfo folderInfo(folder);
    // The folder must already exist; it is not created here. A refused call runs the completion
    // before this function returns.
    if (!foundation::Bundle::isPlainFileName(fileName) || folder.isEmpty() || !folderInfo.isDir() || !url.isValid()) {
        done(false);
        return;
    }
    // Made absolute now, so a later change of the working directory does not move the target.
    const QString destination = QDir(folderInfo.absoluteFilePath()).filePath(fileName);
    QNetworkReply* reply = network().get(QNetworkRequest(url));
    auto received = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, received, tooLarge] {
        const QByteArray block = reply->readAll();
        if (*tooLarge) return;
        // Eight times the reply limit, 33554432 bytes.
        if (received->size() + block.size() > 8 * MaxReplyBytes) {
            *tooLarge = true;
            received->clear();
            reply->abort();
            return;
        }
        *received += block;
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, received, tooLarge, destination, done] {
        reply->deleteLater();
        if (!*tooLarge) *received += reply->readAll();
        // Unlike the experiments request, an HTTP error status is a failure here. The bytes must
        // also decode as an image, so a web page delivered with a success status is refused.
        if (*tooLarge || reply->error() != QNetworkReply::NoError || QImage::fromData(*received).isNull()) {
            done(false);
            return;
        }
        // If opening or writing falls short, commit() is not reached and a file already at the
        // destination stays as it was.
        QSaveFile file(destination);
        const bool written =
            file.open(QIODevice::WriteOnly) && file.write(*received) == received->size() && file.commit();
        done(written);
    });
}
