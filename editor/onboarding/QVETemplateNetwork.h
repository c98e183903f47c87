#pragma once

// The template catalogue's and archives' transport: HTTPS only, no cache, a time-out on
// silence, and the TLS settings every request uses (tests trust their own certificate).

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;

class QVETemplateNetwork {
public:
    // The application's shared manager.
    static QNetworkAccessManager& shared();
    static bool isSecure(const QUrl& url) { return url.isValid() && url.scheme() == QLatin1String("https"); }
    // A request that skips caches, refuses a redirect to a less safe address and gives up
    // after the time-out without data.
    static QNetworkRequest request(const QUrl& url);
    static int timeoutMilliseconds();
    static void setTimeoutMilliseconds(int milliseconds);
    static void setSslConfiguration(const QSslConfiguration& configuration);
};
