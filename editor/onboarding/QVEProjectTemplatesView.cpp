/*
 * Lays out the built-in template tiles in a row and fills them from a catalogue fetched as JSON.
 * fetchTemplateCatalog() checks the address and sends the request; a readable answer goes through
 * setTemplateCatalog() to applyTemplateCatalog(), which matches entries to tiles by title. Each
 * usable entry gives its tile an address and a digest, and the tile then handles download and
 * creation itself. Problems with the fetch go to fetchFailed(), which marks only tiles that have
 * neither an address nor a valid cache.
 */
#include <platform/foundation/userdefaults.h>
#include <editor/onboarding/QVEProjectTemplateButton.h>
#include <editor/onboarding/QVEProjectTemplatesView.h>
#include <editor/onboarding/QVETemplateNetwork.h>

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <map>

namespace {

const QString kDefaultCatalogURL = QStringLiteral("https://quillon.org/pagemill/templates/template-catalog.json");
// The space between tiles and also above and below them.
constexpr int kGap = 10;

// The catalogue as string maps, or nothing when any element or value has another type.
std::optional<QList<std::map<QString, QString>>> entriesOf(const QJsonValue& catalog) {
    // One wrong element spoils the whole list: an entry such as {"title": 5} makes the result
    // empty, not just shorter.
    if (!catalog.isArray()) return std::nullopt;
    QList<std::map<QString, QString>> entries;
    for (const QJsonValue& element : catalog.toArray()) {
        if (!element.isObject()) return std::nullopt;
        std::map<QString, QString> entry;
        const QJsonObject object = element.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isString()) return std::nullopt;
            entry[it.key()] = it.value().toString();
        }
        entries << entry;
    }
    return entries;
}

} // namespace

// A title is also the tile's template name, hence its cache file name, and the key that catalogue
// entries are matched by.
QStringList QVEProjectTemplatesView::builtInTitles() {
    return {QStringLiteral("Lantern Parade"), QStringLiteral("Harbor Picnic")};
}

QUrl QVEProjectTemplatesView::templateCatalogURL() {
    // A stored value of another type than string is ignored in favour of the default address.
    const QVariant stored = foundation::UserDefaults::standard().objectForKey(TemplateCatalogURLKey);
    return QUrl(stored.typeId() == QMetaType::QString ? stored.toString() : kDefaultCatalogURL);
}

QVEProjectTemplatesView::QVEProjectTemplatesView(QWidget* parent) : QWidget(parent) {
    for (const QString& title : builtInTitles()) {
        auto* tile = new QVEProjectTemplateButton(this);
        tile->setObjectName(title);
        // A tile with nothing to offer asks for the catalogue again.
        connect(tile, &QAbstractButton::clicked, this, [this, tile] {
            // The tile's own click handler was connected first and has already run; without an
            // address or cache it did nothing, so this is the click's only effect.
            if (!tile->templateURL() && !tile->hasValidCache()) fetchTemplateCatalog();
        });
        buttons_.append({title, tile});
    }
    layoutButtons();
}

QVEProjectTemplateButton* QVEProjectTemplatesView::button(const QString& title) const {
    for (const auto& [name, tile] : buttons_)
        if (name == title) return tile;
    return nullptr;
}

void QVEProjectTemplatesView::fetchTemplateCatalog() {
    const QUrl url = templateCatalogURL();
    if (!url.isValid()) return;
    // Refreshes each tile's cache state first, since fetchFailed() relies on it to decide which
    // tiles to mark.
    for (const auto& entry : buttons_) entry.second->checkForLocalCache();
    if (!QVETemplateNetwork::isSecure(url)) {
        fetchFailed(QStringLiteral("The template catalogue's address is not secure (HTTPS)."));
        return;
    }
    QNetworkReply* reply = QVETemplateNetwork::shared().get(QVETemplateNetwork::request(url));
    QPointer<QVEProjectTemplatesView> self(this);
    // The reply is the context, so it is let go also when the gallery is gone.
    connect(reply, &QNetworkReply::finished, reply, [self, reply] {
        reply->deleteLater();
        if (!self) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // Status 0 means that no HTTP answer came at all. An error status goes on to the parser
        // and is reported by its number if the body is not JSON.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            self->fetchFailed(
                reply->error() == QNetworkReply::OperationCanceledError
                    ? QStringLiteral("The template server took too long to answer.")
                    : QStringLiteral("The template server can't be reached (%1).").arg(reply->errorString()),
                true);
            return;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) {
            self->setTemplateCatalog(std::nullopt);
            self->fetchFailed(status >= 400 ? QStringLiteral("The template server answered %1.").arg(status)
                                            : QStringLiteral("The template catalogue can't be read."));
            return;
        }
        // Cleared before the catalogue is applied, because applyTemplateCatalog() may set it again
        // for a catalogue of the wrong shape.
        self->fetchFailure_.clear();
        // An object at the top level is passed on as well; entriesOf() then refuses it, as it
        // accepts only an array.
        self->setTemplateCatalog(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        emit self->catalogFetched();
    });
}

void QVEProjectTemplatesView::fetchFailed(const QString& why, bool offline) {
    fetchFailure_ = why;
    // Tiles that already have something to offer keep offering it.
    for (const auto& entry : buttons_)
        if (!entry.second->templateURL() && !entry.second->hasValidCache())
            entry.second->setFailure(why, offline ? QStringLiteral("Offline") : QStringLiteral("Unavailable"));
    // Sent after a failure too, so a listener learns that the fetch is over and reads the outcome
    // separately.
    emit catalogFetched();
}

void QVEProjectTemplatesView::setTemplateCatalog(std::optional<QJsonValue> catalog) {
    templateCatalog_ = std::move(catalog);
    update();
    applyTemplateCatalog();
}

void QVEProjectTemplatesView::applyTemplateCatalog() {
    // No catalogue leaves the tiles with the addresses and digests they had.
    if (!templateCatalog_) return;
    const auto entries = entriesOf(*templateCatalog_);
    if (!entries) {
        fetchFailure_ = QStringLiteral("The template catalogue can't be read.");
        return;
    }
    for (const auto& entry : *entries) {
        if (!entry.contains(QStringLiteral("icon")) || !entry.contains(QStringLiteral("location"))) continue;
        const auto title = entry.find(QStringLiteral("title"));
        if (title == entry.end()) continue;
        QVEProjectTemplateButton* tile = button(title->second);
        if (!tile) continue;
        tile->setDelegate(delegate_);
        const QUrl location(entry.at(QStringLiteral("location")), QUrl::StrictMode);
        const auto hash = entry.find(QStringLiteral("hash"));
        // Only an archive we can verify, from a secure address, is offered.
        if (hash == entry.end() || hash->second.isEmpty() || !QVETemplateNetwork::isSecure(location)) {
            tile->setTemplateURL(std::nullopt);
            // Setting the digest checks the cache again, so the test below sees the new state. A
            // missing digest falls back to the recorded one, but an empty one matches nothing.
            tile->setVersionHash(hash == entry.end() ? std::nullopt : std::optional<QString>(hash->second));
            if (!tile->hasValidCache())
                tile->setFailure(QStringLiteral("This template can't be verified, so it is not offered."),
                                 QStringLiteral("Not verified"));
            continue;
        }
        tile->setTemplateURL(location);
        tile->setVersionHash(hash->second);
        tile->setFailure(QString());
    }
}

void QVEProjectTemplatesView::layoutButtons() {
    const int n = int(buttons_.size());
    // Shares out what the gaps leave: two tiles in a width of 410 get 410 / 2 - 10 * 1 / 2 = 200
    // each, at 0 and 210, and end exactly at 410.
    const double width = n == 0 ? 0 : this->width() / double(n) - kGap * (n - 1) / double(n);
    double x = 0;
    for (const auto& [title, tile] : buttons_) {
        // Setting a name hashes the cached archive and looks up the picture, so it is skipped when
        // the name is unchanged; this method runs on each resize.
        if (tile->templateName() != title) tile->setTemplateName(title);
        // In a view lower than the two gaps the height is held at 0 instead of going negative.
        tile->setGeometry(qRound(x), kGap, qRound(width), std::max(0, height() - 2 * kGap));
        tile->show();
        x += width + kGap;
    }
}

bool QVEProjectTemplatesView::event(QEvent* event) {
    // Lays the tiles out again once the gallery sits inside another window, not when it has become
    // a window itself.
    if (event->type() == QEvent::ParentChange && window() != this) layoutButtons();
    return QWidget::event(event);
}

void QVEProjectTemplatesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}
