#pragma once

// A loopback Drive for the backup tests: the test certificate as the one trusted root, the
// client pointed at the server, and an account connected.

#include "platform/http_client_factory.h"
#include "services/almacen_secretos.h"
#include "services/google_drive_service.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QSslKey>

namespace NubePrueba {

inline QSslCertificate certificado()
{
    QFile file(testDataPath(QStringLiteral("tls/selfsigned.crt")));
    file.open(QIODevice::ReadOnly);
    return QSslCertificate(&file, QSsl::Pem);
}

inline QSslKey llave()
{
    QFile file(testDataPath(QStringLiteral("tls/selfsigned.key")));
    file.open(QIODevice::ReadOnly);
    return QSslKey(&file, QSsl::Rsa, QSsl::Pem);
}

inline void confiarEnPrueba()
{
    QSslConfiguration contexto = QSslConfiguration::defaultConfiguration();
    contexto.setCaCertificates({certificado()});
    MyHttpOverrides::install(contexto);
}

// Points the client at `server` with a test client id and secret.
inline void apuntar(LoopbackHttpServer &server, const QByteArray &secreto)
{
    GoogleDriveService::restablecer();
    GoogleDriveService::Ajustes a = GoogleDriveService::ajustes();
    a.tokenUrl = server.url(QStringLiteral("/token"));
    a.authUrl = server.url(QStringLiteral("/auth"));
    a.apiBase = server.url(QString());
    a.apiBase.setPath(QString());
    a.clientId = QStringLiteral("123456789012-abc.apps.googleusercontent.com");
    a.clientSecret = QString::fromLatin1(secreto);
    a.tiempoLimiteMs = 2000;
    a.esperaReintentoMs = 20;
    GoogleDriveService::setAjustes(a);
}

inline bool conectarCuenta(const QByteArray &refresco)
{
    AlmacenSecretos::instance().guardar(GoogleDriveService::kSecretoCuenta, QString::fromUtf8(refresco));
    return true;
}

} // namespace NubePrueba
