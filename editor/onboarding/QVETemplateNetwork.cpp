/*
 * Builds requests from two process-wide settings, a time-out that starts at 60 seconds and an
 * optional TLS configuration. Both are read when request() runs, so a later change doesn't reach
 * requests already built.
 */
#include <editor/onboarding/QVETemplateNetwork.h>

#include <QNetworkAccessManager>

#include <optional>

namespace {

int& timeout() {
    static int milliseconds = 60 * 1000;
    return milliseconds;
}

// Empty until setSslConfiguration is called; requests then keep Qt's default configuration.
std::optional<QSslConfiguration>& ssl() {
    static std::optional<QSslConfiguration> configuration;
    return configuration;
}

} // namespace

QNetworkAccessManager& QVETemplateNetwork::shared() {
    // Created at the first call and never deleted.
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}

QNetworkRequest QVETemplateNetwork::request(const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeout());
    if (ssl()) request.setSslConfiguration(*ssl());
    return request;
}

int QVETemplateNetwork::timeoutMilliseconds() { return timeout(); }
void QVETemplateNetwork::setTimeoutMilliseconds(int milliseconds) { timeout() = milliseconds; }
void QVETemplateNetwork::setSslConfiguration(const QSslConfiguration& configuration) { ssl() = configuration; }
