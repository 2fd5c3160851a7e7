#pragma once

#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <optional>

// Every HTTP client of the program is made here. Certificates are validated for every
// host, none exempt; callers set their own time-outs on each request. A request that
// carries an `Authorization` header follows redirects only within its own origin (the
// others end in QNetworkReply::InsecureRedirectError).
class MyHttpOverrides {
public:
    // Installed once at start-up; an optional security context (extra trusted roots,
    // a client certificate) is applied to every request of every client made after it.
    static void install(const std::optional<QSslConfiguration> &securityContext = std::nullopt);
    static bool isInstalled();

    static QNetworkAccessManager *createHttpClient(QObject *parent = nullptr);
};
