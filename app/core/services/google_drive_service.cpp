/*
 * Backs up packages to Google Drive over its REST API: a browser sign-in yields a refresh token,
 * which is traded for short-lived access tokens that authorise folder search, upload, pruning,
 * listing and download. Requests pass through enviar, which handles retries and hands its callback
 * a Respuesta whose status 0 means no HTTP answer came. Uploading and listing run as a chain of
 * callbacks: token first, then folder, then the request itself. Outcomes reach a Listo callback as
 * either a value or a Spanish sentence for the user. The settings and the cached token are
 * process-wide and carry no lock, and the network manager is shared too, so calls belong on one
 * thread with a running event loop.
 */
#include "services/google_drive_service.h"

#include "backup/respaldo_servicio.h"
#include "platform/http_client_factory.h"
#include "platform/link_opener_client.h"
#include "services/almacen_secretos.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

#ifndef RAVELTO_GOOGLE_CLIENT_ID
#define RAVELTO_GOOGLE_CLIENT_ID ""
#endif
#ifndef RAVELTO_GOOGLE_CLIENT_SECRET
#define RAVELTO_GOOGLE_CLIENT_SECRET ""
#endif

namespace {

// Retries after the first attempt, so one request is sent three times at most.
constexpr int kReintentos = 2;
// Inside the body each delimiter is this text with two dashes in front, and the closing one has
// two more behind. The Content-Type header carries it bare, so all uses must come from this
// constant.
const QByteArray kBoundary = "-------RaveltoCloudBoundary12345";
const QString kCarpetaMime = u"application/vnd.google-apps.folder"_s;

// The values are positional and must follow the field order of Ajustes. The two numbers are
// milliseconds.
GoogleDriveService::Ajustes ajustesPorDefecto()
{
    return {QUrl(u"https://oauth2.googleapis.com/token"_s),
            QUrl(u"https://accounts.google.com/o/oauth2/v2/auth"_s),
            QUrl(u"https://www.googleapis.com"_s),
            QString::fromUtf8(RAVELTO_GOOGLE_CLIENT_ID),
            QString::fromUtf8(RAVELTO_GOOGLE_CLIENT_SECRET),
            30000,
            1000};
}

// The static is built on the first call, not at program start, and handed out by reference, so
// setAjustes and restablecer change what later requests read.
GoogleDriveService::Ajustes &g_ajustes()
{
    static GoogleDriveService::Ajustes ajustes = ajustesPorDefecto();
    return ajustes;
}

// The access token lives only here, in memory.
struct CacheToken {
    QString token;
    // Absolute moment of expiry by Clock. getAccessToken stops using the token 120 seconds before
    // it.
    QDateTime expira;
} g_cache;

// One manager serves all requests. The QPointer turns null if the manager is destroyed, so the
// next call creates another instead of returning a dangling pointer.
QNetworkAccessManager *red()
{
    static QPointer<QNetworkAccessManager> cliente;
    if (!cliente)
        cliente = MyHttpOverrides::createHttpClient(QCoreApplication::instance());
    return cliente;
}

struct Respuesta {
    int status = 0;            // 0: no HTTP answer arrived
    QByteArray body;
    QString fallo;             // the network's own failure, for the log
};

// A request body: bytes in memory or a file read as it is sent.
struct Cuerpo {
    QByteArray bytes;
    // When this is set it is what gets sent, and bytes is ignored.
    QString archivo;
};

// Other 4xx answers are final, because repeating the same request would not change them: 503 is
// tried again, 404 goes straight to the callback.
bool reintentable(const Respuesta &r)
{
    return r.status == 0 || r.status == 429 || r.status >= 500;
}

// Sends one request with its time-out; a time-out, a lost connection, 429 or 5xx is tried
// twice more, waiting longer each time.
void enviar(QObject *context, const QByteArray &metodo, const QNetworkRequest &base, const Cuerpo &cuerpo,
            std::function<void(const Respuesta &)> fin, int intento = 0)
{
    // The context can be destroyed while the request is in flight or a retry is waiting. In that
    // case fin is not called.
    QPointer<QObject> guarda(context);
    // Works on a copy so that base stays untouched for the next attempt.
    QNetworkRequest request(base);
    request.setTransferTimeout(g_ajustes().tiempoLimiteMs);
    // A redirect comes back as a plain 3xx answer and is not followed, so the Authorization header
    // goes only to the address that was asked for.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QIODevice *datos = nullptr;
    if (!cuerpo.archivo.isEmpty()) {
        auto *file = new QFile(cuerpo.archivo);
        // An unreadable file is reported at once, without retries, and fin runs before enviar
        // returns. Callers see it as status 0.
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            fin(Respuesta{0, {}, u"no se pudo leer el paquete"_s});
            return;
        }
        // Tells Qt the body size up front, so the file can be streamed instead of buffered to
        // learn its length.
        request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
        datos = file;
    }
    QNetworkReply *reply = datos ? red()->sendCustomRequest(request, metodo, datos)
                                 : red()->sendCustomRequest(request, metodo, cuerpo.bytes);
    // The network reads the file while sending, so it must live as long as the reply. As its child
    // it is deleted together with it.
    if (datos)
        datos->setParent(reply);
    // The reply itself is the receiver, so this runs and frees the reply even when the context is
    // gone. Everything is captured by value because a retry needs the method, request, body and
    // callback after enviar has returned.
    QObject::connect(reply, &QNetworkReply::finished, reply, [=] {
        reply->deleteLater();
        Respuesta r;
        // Without an HTTP answer the attribute is an invalid variant, which converts to 0. The
        // rest of the code relies on that meaning.
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An aborted reply, as after a time-out, may already be closed, and reading a closed
        // device only produces a warning.
        if (reply->isOpen())
            r.body = reply->readAll();
        if (r.status == 0)
            r.fallo = reply->errorString();
        if (!guarda)
            return;
        // A failed TLS handshake is not repeated, since it would fail the same way. It reaches fin
        // with status 0.
        if (reintentable(r) && intento < kReintentos && reply->error() != QNetworkReply::SslHandshakeFailedError) {
            qDebug().noquote() << "Google Drive: reintento" << intento + 1 << "tras" << (r.status ? QString::number(r.status) : r.fallo);
            // The shift doubles the wait: with 1000 ms the first retry comes after 1000 and the
            // second after 2000. The timer belongs to the context and is dropped with it. A file
            // body is reopened by the new call, so it is sent again from its start.
            QTimer::singleShot(g_ajustes().esperaReintentoMs << intento, guarda.data(), [=] {
                enviar(guarda.data(), metodo, base, cuerpo, fin, intento + 1);
            });
            return;
        }
        fin(r);
    });
}

// Splits the failure in two: the technical text goes to the log, and the returned sentence is what
// the user reads.
QString sinRespuesta(const Respuesta &r)
{
    qDebug().noquote() << "Google Drive: sin respuesta:" << r.fallo;
    return u"No se pudo conectar con Google Drive. Revisa la conexión a internet."_s;
}

QNetworkRequest conToken(const QUrl &url, const QString &token)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return request;
}

// The query must arrive already percent-encoded. StrictMode keeps it as written, so an encoded
// ampersand inside a search text does not become a separator. The path is appended to that of
// apiBase, so a base with a path prefix works too.
QUrl api(const QString &ruta, const QString &consultaCodificada = {})
{
    QUrl url = g_ajustes().apiBase;
    url.setPath(url.path() + ruta);
    if (!consultaCodificada.isEmpty())
        url.setQuery(consultaCodificada, QUrl::StrictMode);
    return url;
}

// Only q is encoded here; campos goes in as it is and must already be valid in a URL. The
// newest-first order is a promise to callers: getOrCreateFolder takes the first match and
// purgeOldBackups keeps the first packages.
QString busqueda(const QString &q, const QString &campos)
{
    return u"q="_s + QString::fromLatin1(QUrl::toPercentEncoding(q)) + u"&fields="_s + campos +
           u"&orderBy=createdTime%20desc"_s;
}

// A body that is not JSON, or not an object, yields an empty object, so callers notice it as
// missing fields.
QJsonObject objeto(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

// Uses the alphabet that needs no escaping in a URL and drops the padding, as PKCE requires. A
// 32-byte digest becomes 43 characters.
QByteArray base64url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Draws from the operating system's generator, not a seeded one, because the results serve as
// secrets. The buffer may start uninitialised since each byte is overwritten.
QByteArray aleatorio(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// Keeps the failure convention in one place: no value plus a message. It returns void, so callers
// can leave with it in a single return statement.
template <typename T>
void fallar(const GoogleDriveService::Listo<T> &listo, const QString &error)
{
    listo(std::nullopt, error);
}

// Why the stored account could not be read at the last try; empty when it could.
QString &errorCuenta()
{
    static QString error;
    return error;
}

// An empty result means either that no account is stored or that reading failed. errorCuenta tells
// the two apart, so it is cleared at the start of each try.
QString leerTokenRefresco()
{
    errorCuenta().clear();
    try {
        AlmacenSecretos &almacen = AlmacenSecretos::instance();
        if (const std::optional<QString> token = almacen.leer(GoogleDriveService::kSecretoCuenta))
            return token->trimmed();
        // A token an older version left in its own file moves into the store once.
        QFile anterior(GoogleDriveService::rutaTokenAnterior());
        if (!anterior.open(QIODevice::ReadOnly))
            return {};
        const QString token = QString::fromUtf8(anterior.readAll()).trimmed();
        // Closed before the removal below, because Windows does not delete a file that is still
        // open.
        anterior.close();
        // The order protects the account: if guardar throws, the catch skips the removal and the
        // old file is still there for the next try. Removing it first could lose the only copy.
        if (!token.isEmpty())
            almacen.guardar(GoogleDriveService::kSecretoCuenta, token);
        QFile::remove(GoogleDriveService::rutaTokenAnterior());
        return token;
    } catch (const std::runtime_error &e) {
        // Told as what it is, not as an account never connected.
        errorCuenta() = QString::fromStdString(e.what());
        qWarning().noquote() << "Nube: no se pudo leer la cuenta guardada:" << errorCuenta();
        return {};
    }
}

// Turns the store's exception into a bool, since it is called inside a network callback that
// reports errors through Listo.
bool guardarTokenRefresco(const QString &token)
{
    try {
        AlmacenSecretos::instance().guardar(GoogleDriveService::kSecretoCuenta, token);
        return true;
    } catch (const std::runtime_error &e) {
        qWarning().noquote() << "Nube: no se pudo guardar la cuenta:" << QString::fromStdString(e.what());
        return false;
    }
}

// Shared by token renewal and the first code exchange. FullyEncoded keeps the escapes that
// formulario has already made.
void pedirToken(QObject *context, const QUrlQuery &formulario, std::function<void(const Respuesta &)> fin)
{
    QNetworkRequest request(g_ajustes().tokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    enviar(context, "POST", request, Cuerpo{formulario.toString(QUrl::FullyEncoded).toUtf8(), {}}, std::move(fin));
}

// Stores what a token answer brings; false when it holds no access token.
bool tomarToken(const Respuesta &r)
{
    const QJsonObject json = objeto(r.body);
    const QString token = json.value(u"access_token"_s).toString();
    if (token.isEmpty())
        return false;
    // Without expires_in one hour is assumed. A token received at 10:00:00 with 3600 seconds
    // expires at 11:00:00, and getAccessToken renews it from 10:58:00 on.
    const qint64 segundos = json.contains(u"expires_in"_s) ? qint64(json.value(u"expires_in"_s).toDouble()) : 3600;
    g_cache = {token, Clock::now().addSecs(segundos)};
    return true;
}

// Values are encoded before they are added because QUrlQuery leaves a plus sign alone, and a form
// decoder reads plus as a space. So a+b travels as a%2Bb.
QUrlQuery formulario(std::initializer_list<std::pair<QString, QString>> campos)
{
    QUrlQuery q;
    for (const auto &[clave, valor] : campos)
        q.addQueryItem(clave, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
    return q;
}

// Deletes the old packages one after another; a request that gets no answer ends the clean-up.
void borrarDesde(QPointer<QObject> guarda, const QString &token, const QStringList &viejos, int i, int borrados,
                 const GoogleDriveService::Listo<int> &listo)
{
    // End of the chain: the list is used up, was empty from the start, or the context has gone.
    // The count so far is reported without an error.
    if (i >= viejos.size() || !guarda)
        return listo(borrados, {});
    // The next deletion starts only from this answer, so one DELETE is in flight at a time.
    enviar(guarda.data(), "DELETE", conToken(api(u"/drive/v3/files/"_s + viejos[i]), token), {},
           [=](const Respuesta &d) {
               if (d.status == 0)
                   return fallar(listo, sinRespuesta(d));
               // A refusal does not stop the clean-up: 204 adds one to the count, 404 adds
               // nothing, and both move on to the next file.
               borrarDesde(guarda, token, viejos, i + 1, borrados + ((d.status == 200 || d.status == 204) ? 1 : 0), listo);
           });
}

} // namespace

// Tolerates missing fields, so an odd entry still yields a usable row: a default name, size 0, and
// the current time when the date cannot be parsed.
GoogleDriveFileModel GoogleDriveFileModel::fromJson(const QJsonObject &json)
{
    GoogleDriveFileModel m;
    m.id = json.value(u"id"_s).toString();
    m.name = json.contains(u"name"_s) ? json.value(u"name"_s).toString() : u"Respaldo"_s;
    // Drive sends 64-bit numbers as JSON strings, so the size normally arrives as text; a plain
    // number is accepted too. Text that is no number gives 0.
    const QJsonValue size = json.value(u"size"_s);
    if (size.isDouble())
        m.size = qint64(size.toDouble());
    else
        m.size = (size.isString() ? size.toString() : u"0"_s).toLongLong();
    m.createdTime = QDateTime::fromString(json.value(u"createdTime"_s).toString(), Qt::ISODateWithMs);
    if (!m.createdTime.isValid())
        m.createdTime = Clock::now();
    if (json.contains(u"description"_s))
        m.description = json.value(u"description"_s).toString();
    return m;
}

QString GoogleDriveFileModel::sizeHuman() const
{
    return RespaldoServicio::tamanoLegible(size);
}

GoogleDriveService::Ajustes GoogleDriveService::ajustes()
{
    return g_ajustes();
}

// Replaces the settings as a whole but leaves the cached access token in place; restablecer clears
// both.
void GoogleDriveService::setAjustes(const Ajustes &ajustes)
{
    g_ajustes() = ajustes;
}

void GoogleDriveService::restablecer()
{
    g_ajustes() = ajustesPorDefecto();
    // Without this, a token obtained under the earlier settings would still be served until it
    // expired.
    g_cache = {};
}

QString GoogleDriveService::rutaTokenAnterior()
{
    return QDir(AppPaths::appDataDir()).filePath(u"nube/cuenta_drive.token"_s);
}

bool GoogleDriveService::credencialesConfiguradas()
{
    return !g_ajustes().clientId.isEmpty() && !g_ajustes().clientSecret.isEmpty();
}

// Looks only at what is stored and does not ask Google, so an account whose access was revoked
// still counts as connected. The call can also move an old token file into the store.
bool GoogleDriveService::cuentaConectada()
{
    return !leerTokenRefresco().isEmpty();
}

// An empty result means the cloud can be used.
QString GoogleDriveService::motivoSinNube()
{
    if (!credencialesConfiguradas())
        return u"Esta instalación no tiene configurado el acceso a Google Drive."_s;
    // This call must come before errorCuenta is read, because the token read inside it is what
    // fills or clears that error.
    if (!cuentaConectada()) {
        if (!errorCuenta().isEmpty())
            return u"No se pudo leer la cuenta de Google Drive guardada: "_s + errorCuenta();
        return u"Conecta la cuenta de Google Drive del negocio para respaldar en la nube."_s;
    }
    return {};
}

bool GoogleDriveService::desconectarCuenta()
{
    g_cache = {};
    // The old file has to go as well, or the next leerTokenRefresco would move it into the store
    // and the account would be connected again.
    QFile::remove(rutaTokenAnterior());
    try {
        AlmacenSecretos::instance().borrar(kSecretoCuenta);
        return true;
    } catch (const std::runtime_error &e) {
        qWarning().noquote() << "Nube: no se pudo borrar la cuenta guardada:" << QString::fromStdString(e.what());
        return false;
    }
}

// Quotes a text for Drive's search language. Backslashes are doubled first; the other way round,
// the backslash added before a quote would itself be doubled and the quote would end the literal.
// O'Brien becomes 'O\'Brien'.
QString GoogleDriveService::literal(const QString &texto)
{
    QString escapado = texto;
    escapado.replace(u"\\"_s, u"\\\\"_s);
    escapado.replace(u"'"_s, u"\\'"_s);
    return u'\'' + escapado + u'\'';
}

// With a valid cached token listo runs before this method returns; otherwise it runs once the
// network answers. Callers must cope with both.
void GoogleDriveService::getAccessToken(QObject *context, Listo<QString> listo)
{
    // The two-minute margin keeps a token from expiring between this check and the request that
    // uses it.
    if (!g_cache.token.isEmpty() && Clock::now() < g_cache.expira.addSecs(-120)) {
        listo(g_cache.token, {});
        return;
    }
    const QString sinNube = motivoSinNube();
    if (!sinNube.isEmpty())
        return fallar(listo, sinNube);
    const auto &a = g_ajustes();
    pedirToken(context,
               formulario({{u"client_id"_s, a.clientId},
                           {u"client_secret"_s, a.clientSecret},
                           {u"refresh_token"_s, leerTokenRefresco()},
                           {u"grant_type"_s, u"refresh_token"_s}}),
               [listo](const Respuesta &r) {
                   if (r.status == 0)
                       return fallar(listo, sinRespuesta(r));
                   // A revoked or expired refresh token ends here, normally as a 400, which enviar
                   // does not retry.
                   if (r.status != 200) {
                       // The body of a token answer is never logged: only its error code.
                       qDebug().noquote() << "Error renovando token de Google Drive:" << r.status
                                          << objeto(r.body).value(u"error"_s).toString().left(40);
                       return fallar(listo, u"Fallo de autenticación con Google Drive (%1)."_s.arg(r.status));
                   }
                   if (!tomarToken(r))
                       return fallar(listo, u"Google Drive respondió sin un token de acceso."_s);
                   listo(g_cache.token, {});
               });
}

void GoogleDriveService::getOrCreateFolder(QObject *context, const QString &token, const QString &folderName,
                                           Listo<QString> listo)
{
    const QString nombre = folderName.trimmed();
    // Takes the text in parentheses at the very end of the name as the installation-independent
    // key: "Tienda Sol (abc123)" gives abc123. A name without that ending gives an empty capture.
    static const QRegularExpression kId(u"\\(([^)]+)\\)$"_s);
    const QString id = kId.match(nombre).captured(1);
    // With an id, a folder that still bears the former business name is matched through its
    // "(abc123)" part, so a rename does not start a second folder. Without one, only the exact
    // name matches.
    const QString q = id.isEmpty()
                          ? u"mimeType = '%1' and name = %2 and trashed = false"_s.arg(kCarpetaMime, literal(nombre))
                          : u"mimeType = '%1' and (name = %2 or name contains %3) and trashed = false"_s.arg(
                                kCarpetaMime, literal(nombre), literal(u'(' + id + u')'));
    QPointer<QObject> guarda(context);
    enviar(context, "GET", conToken(api(u"/drive/v3/files"_s, busqueda(q, u"files(id,name,createdTime)"_s)), token), {},
           [guarda, token, nombre, listo](const Respuesta &r) {
               if (r.status == 0)
                   return fallar(listo, sinRespuesta(r));
               if (r.status != 200) {
                   qDebug().noquote() << "Búsqueda de carpeta en Google Drive:" << r.status << QString::fromUtf8(r.body);
                   return fallar(listo, u"No se pudo buscar la carpeta del negocio en Google Drive (%1)."_s.arg(r.status));
               }
               const QJsonArray files = objeto(r.body).value(u"files"_s).toArray();
               if (!files.isEmpty()) {
                   // The search is ordered newest first, so with several matches the most recently
                   // created folder wins.
                   const QJsonObject carpeta = files.first().toObject();
                   const QString carpetaId = carpeta.value(u"id"_s).toString();
                   if (carpeta.value(u"name"_s).toString() != nombre) {
                       // The business was renamed: its folder follows; the outcome does not matter.
                       QNetworkRequest renombrar = conToken(api(u"/drive/v3/files/"_s + carpetaId), token);
                       renombrar.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
                       // Nobody waits for this request: listo is called right after it is sent,
                       // and the folder id stays the same whatever the new name.
                       enviar(guarda.data(), "PATCH", renombrar,
                              Cuerpo{QJsonDocument(QJsonObject{{u"name"_s, nombre}}).toJson(QJsonDocument::Compact), {}},
                              [](const Respuesta &) {});
                   }
                   return listo(carpetaId, {});
               }
               QNetworkRequest crear = conToken(api(u"/drive/v3/files"_s), token);
               crear.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
               const QByteArray cuerpo = QJsonDocument(QJsonObject{{u"name"_s, nombre}, {u"mimeType"_s, kCarpetaMime}})
                                             .toJson(QJsonDocument::Compact);
               // Reached only when the search succeeded and found nothing. A failed search returns
               // earlier, so it does not lead to a duplicate folder.
               enviar(guarda.data(), "POST", crear, Cuerpo{cuerpo, {}}, [listo](const Respuesta &c) {
                   if (c.status == 0)
                       return fallar(listo, sinRespuesta(c));
                   if (c.status != 200 && c.status != 201) {
                       qDebug().noquote() << "No se pudo crear la carpeta en Google Drive:" << QString::fromUtf8(c.body);
                       return fallar(listo, u"No se pudo crear la carpeta en Google Drive (%1)."_s.arg(c.status));
                   }
                   listo(objeto(c.body).value(u"id"_s).toString(), {});
               });
           });
}

// Runs token, folder, body file, upload and purge in that order, each step started by the callback
// of the one before. The first failure up to the upload ends the chain with its message.
void GoogleDriveService::uploadBackup(QObject *context, const QString &archivoPaquete, const QString &description,
                                      const QString &fileName, const QString &folderName,
                                      Listo<GoogleDriveFileModel> listo)
{
    QPointer<QObject> guarda(context);
    getAccessToken(context, [=](const std::optional<QString> &token, const QString &error) {
        if (!token)
            return fallar(listo, error);
        getOrCreateFolder(guarda.data(), *token, folderName, [=](const std::optional<QString> &carpeta, const QString &e) {
            if (!carpeta)
                return fallar(listo, e);
            // The multipart body on disk beside the package: the package is never held in memory.
            const QString cuerpoRuta = archivoPaquete + u".multipart"_s;
            {
                QFile salida(cuerpoRuta);
                QFile paquete(archivoPaquete);
                if (!paquete.open(QIODevice::ReadOnly) || !salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return fallar(listo, u"No se pudo leer el paquete de respaldo."_s);
                // The parents entry is what places the file in the business folder; without it
                // Drive would put it in the root.
                const QByteArray metadata = QJsonDocument(QJsonObject{{u"name"_s, fileName},
                                                                      {u"parents"_s, QJsonArray{*carpeta}},
                                                                      {u"description"_s, description}})
                                                .toJson(QJsonDocument::Compact);
                // In a multipart upload Drive expects the JSON metadata as the first part and the
                // content as the second. The blank line after the part headers is what separates
                // them from the data.
                bool ok = salida.write("--" + kBoundary + "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n" +
                                       metadata + "\r\n--" + kBoundary + "\r\nContent-Type: application/zip\r\n\r\n") > 0;
                // Copies in blocks of 1 MiB, so memory use does not grow with the package. An
                // empty block before the end means a read error, and a short write a full or
                // failing disk; both stop the loop.
                while (ok && !paquete.atEnd()) {
                    const QByteArray bloque = paquete.read(1 << 20);
                    ok = !bloque.isEmpty() && salida.write(bloque) == bloque.size();
                }
                // QFile buffers its writes, so the flush brings a disk error to light here and not
                // unnoticed at closing.
                ok = ok && salida.write("\r\n--" + kBoundary + "--\r\n") > 0 && salida.flush();
                if (!ok) {
                    salida.remove();
                    return fallar(listo, u"No se pudo preparar la subida del respaldo."_s);
                }
            }
            // Names in the query the fields that GoogleDriveFileModel::fromJson reads, because
            // Drive's default answer leaves some of them out.
            QNetworkRequest subir = conToken(
                api(u"/upload/drive/v3/files"_s, u"uploadType=multipart&fields=id,name,size,createdTime,description"_s),
                *token);
            subir.setRawHeader("Content-Type", "multipart/related; boundary=" + kBoundary);
            enviar(guarda.data(), "POST", subir, Cuerpo{{}, cuerpoRuta}, [=](const Respuesta &r) {
                // Removed only in the final callback, since each retry opens the file again.
                QFile::remove(cuerpoRuta);
                if (r.status == 0)
                    return fallar(listo, sinRespuesta(r));
                if (r.status != 200 && r.status != 201) {
                    qDebug().noquote() << "Error al subir respaldo a Google Drive:" << r.status << QString::fromUtf8(r.body);
                    return fallar(listo, u"Error al subir respaldo a Google Drive (%1)."_s.arg(r.status));
                }
                const GoogleDriveFileModel subido = GoogleDriveFileModel::fromJson(objeto(r.body));
                if (!guarda)
                    return;
                // The package is already in the cloud at this point, so a failed purge is only
                // logged and the upload is still reported as a success.
                purgeOldBackups(guarda.data(), *token, *carpeta, [listo, subido](const std::optional<int> &, const QString &p) {
                    if (!p.isEmpty())
                        qDebug().noquote() << "Aviso: Error menor purgando respaldos antiguos:" << p;
                    listo(subido, {});
                });
            });
        });
    });
}

// Expects a token that is already valid, as it does not fetch one, and reports how many files were
// really deleted.
void GoogleDriveService::purgeOldBackups(QObject *context, const QString &token, const QString &folderId,
                                         Listo<int> listo)
{
    QPointer<QObject> guarda(context);
    const QString q = literal(folderId) + u" in parents and trashed = false"_s;
    enviar(context, "GET", conToken(api(u"/drive/v3/files"_s, busqueda(q, u"files(id,name,createdTime)"_s)), token), {},
           [guarda, token, listo](const Respuesta &r) {
               if (r.status == 0)
                   return fallar(listo, sinRespuesta(r));
               // A refused listing counts as nothing deleted, not as an error.
               if (r.status != 200)
                   return listo(0, {});
               // Only the packages count and go; anything else the owner keeps in the folder stays.
               QStringList viejos;
               int paquetes = 0;
               for (const QJsonValue &v : objeto(r.body).value(u"files"_s).toArray()) {
                   const QJsonObject f = v.toObject();
                   if (!f.value(u"name"_s).toString().endsWith(u".ravelto"_s))
                       continue;
                   // The entries come newest first, so the counter passes over the ones to keep.
                   // If the limit were 3, the fourth and fifth of five packages would go. The
                   // increment stands first in the condition so that a package without an id is
                   // counted as well.
                   if (++paquetes > RespaldoServicio::kRespaldosConservados && f.contains(u"id"_s))
                       viejos << f.value(u"id"_s).toString();
               }
               borrarDesde(guarda, token, viejos, 0, 0, listo);
           });
}

// Looking up the folder also creates it when it does not exist yet, so a first listing leaves an
// empty folder behind and returns an empty list.
void GoogleDriveService::listBackups(QObject *context, const QString &folderName,
                                     Listo<QList<GoogleDriveFileModel>> listo)
{
    QPointer<QObject> guarda(context);
    getAccessToken(context, [=](const std::optional<QString> &token, const QString &error) {
        if (!token)
            return fallar(listo, error);
        getOrCreateFolder(guarda.data(), *token, folderName, [=](const std::optional<QString> &carpeta, const QString &e) {
            if (!carpeta)
                return fallar(listo, e);
            const QString q = literal(*carpeta) + u" in parents and trashed = false"_s;
            enviar(guarda.data(), "GET",
                   conToken(api(u"/drive/v3/files"_s, busqueda(q, u"files(id,name,size,createdTime,description)"_s)), *token),
                   {}, [listo](const Respuesta &r) {
                       if (r.status == 0)
                           return fallar(listo, sinRespuesta(r));
                       if (r.status != 200) {
                           qDebug().noquote() << "Error listando respaldos en Google Drive:" << QString::fromUtf8(r.body);
                           return fallar(listo, u"Error listando respaldos en Google Drive (%1)."_s.arg(r.status));
                       }
                       QList<GoogleDriveFileModel> lista;
                       for (const QJsonValue &v : objeto(r.body).value(u"files"_s).toArray())
                           lista << GoogleDriveFileModel::fromJson(v.toObject());
                       listo(lista, {});
                   });
        });
    });
}

// Needs no folder, since the id alone identifies the file. The whole answer is held in memory
// before it is written.
void GoogleDriveService::downloadBackup(QObject *context, const QString &fileId, const QString &destino,
                                        Listo<QString> listo)
{
    QPointer<QObject> guarda(context);
    getAccessToken(context, [=](const std::optional<QString> &token, const QString &error) {
        if (!token)
            return fallar(listo, error);
        enviar(guarda.data(), "GET",
               conToken(api(u"/drive/v3/files/"_s + QString::fromLatin1(QUrl::toPercentEncoding(fileId)), u"alt=media"_s),
                        *token),
               {}, [destino, listo](const Respuesta &r) {
                   if (r.status == 0)
                       return fallar(listo, sinRespuesta(r));
                   if (r.status != 200)
                       return fallar(listo, u"Error descargando respaldo de Google Drive: %1"_s.arg(r.status));
                   // QSaveFile writes to a temporary file and renames it on commit, so after a
                   // failure destino is not left half written.
                   QSaveFile file(destino);
                   if (!file.open(QIODevice::WriteOnly) || file.write(r.body) != r.body.size() || !file.commit())
                       return fallar(listo, u"No se pudo guardar el respaldo descargado."_s);
                   listo(destino, {});
               });
    });
}

// Signs in through the user's browser: a small local server waits for Google's redirect, and the
// code it carries is exchanged for tokens. The attempt ends at the first of success, refusal, a
// browser that does not open, or the time limit.
void GoogleDriveService::conectarCuenta(QObject *context, Listo<bool> listo)
{
    if (!credencialesConfiguradas())
        return fallar(listo, motivoSinNube());
    // As a child of the context the server dies with it, together with the timer and the sockets
    // that hang from it.
    auto *servidor = new QTcpServer(context);
    // Port 0 lets the system choose a free one, and the loopback address keeps other machines from
    // connecting.
    if (!servidor->listen(QHostAddress::LocalHost, 0)) {
        delete servidor;
        return fallar(listo, u"No se pudo preparar la conexión con Google."_s);
    }
    // PKCE (S256) and a state of our own: only this program, in this attempt, can use the code.
    const QByteArray verificador = base64url(aleatorio(48));
    const QByteArray reto = base64url(QCryptographicHash::hash(verificador, QCryptographicHash::Sha256));
    const QString estado = QString::fromLatin1(base64url(aleatorio(18)));
    // The exchange below must repeat this address exactly, or Google rejects the code.
    const QString redireccion = u"http://127.0.0.1:%1"_s.arg(servidor->serverPort());
    QUrl url = g_ajustes().authUrl;
    QUrlQuery q;
    // The drive.file scope reaches only files this program created or was given. Offline access
    // together with the forced consent makes Google send a refresh token even when the account was
    // connected before; without one the exchange below counts as failed.
    for (const auto &[clave, valor] : std::initializer_list<std::pair<QString, QString>>{
             {u"client_id"_s, g_ajustes().clientId},
             {u"redirect_uri"_s, redireccion},
             {u"response_type"_s, u"code"_s},
             {u"scope"_s, u"https://www.googleapis.com/auth/drive.file"_s},
             {u"code_challenge"_s, QString::fromLatin1(reto)},
             {u"code_challenge_method"_s, u"S256"_s},
             {u"state"_s, estado},
             {u"access_type"_s, u"offline"_s},
             {u"prompt"_s, u"consent"_s}})
        q.addQueryItem(clave, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
    url.setQuery(q.toString(QUrl::FullyEncoded), QUrl::StrictMode);

    // Shared by the timer, the sockets and the browser callback, whichever finishes first.
    auto terminado = std::make_shared<bool>(false);
    // Reports one outcome only. Later calls return before touching servidor, which may be deleted
    // by then. The deletion is deferred because acabar can run inside a handler of one of the
    // server's own sockets.
    const auto acabar = [servidor, terminado, listo](const std::optional<bool> &ok, const QString &error) {
        if (*terminado)
            return;
        *terminado = true;
        servidor->close();
        servidor->deleteLater();
        listo(ok, error);
    };
    QTimer::singleShot(5 * 60 * 1000, servidor, [acabar] {
        acabar(std::nullopt, u"Se agotó el tiempo para conectar la cuenta de Google."_s);
    });
    QObject::connect(servidor, &QTcpServer::newConnection, servidor, [=] {
        // One signal can stand for several waiting connections, and browsers often open more than
        // one, so the queue is emptied.
        while (QTcpSocket *socket = servidor->nextPendingConnection()) {
            // Each connection has its own buffer, because a request may arrive in several pieces.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
                buffer->append(socket->readAll());
                // Waits for the blank line that ends the headers. Once the attempt is over,
                // further data is ignored.
                if (!buffer->contains("\r\n\r\n") || *terminado)
                    return;
                // Only the request line matters. From "GET /?state=x&code=y HTTP/1.1" the second
                // word is taken and its query parsed; a malformed line gives an empty one and
                // fails the state check.
                const QByteArray linea = buffer->left(buffer->indexOf("\r\n"));
                const QUrlQuery respuesta(QUrl::fromEncoded(linea.split(' ').value(1)).query());
                const auto contestar = [socket](const QByteArray &estadoHttp, const QString &texto) {
                    const QByteArray html = "<!doctype html><meta charset=\"utf-8\"><p>" + texto.toHtmlEscaped().toUtf8() + "</p>";
                    socket->write("HTTP/1.1 " + estadoHttp + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html);
                    // Closes only after the pending answer has been written; the disconnected
                    // signal then deletes the socket.
                    socket->disconnectFromHost();
                };
                if (respuesta.queryItemValue(u"state"_s, QUrl::FullyDecoded) != estado) {
                    contestar("400 Bad Request", u"Solicitud no reconocida."_s);
                    return; // a stray request does not end the attempt
                }
                const QString codigo = respuesta.queryItemValue(u"code"_s, QUrl::FullyDecoded);
                // The state matched but there is no code, which is how Google answers when the
                // user declines.
                if (codigo.isEmpty()) {
                    contestar("200 OK", u"No se autorizó la cuenta. Puedes cerrar esta ventana."_s);
                    return acabar(std::nullopt, u"Google no autorizó la cuenta del negocio."_s);
                }
                contestar("200 OK", u"Cuenta conectada. Ya puedes volver a Ravelto."_s);
                const auto &a = g_ajustes();
                // The server is the context here, so if the time limit ends the attempt and the
                // server is deleted, a late answer is dropped.
                pedirToken(servidor,
                           formulario({{u"client_id"_s, a.clientId},
                                       {u"client_secret"_s, a.clientSecret},
                                       {u"code"_s, codigo},
                                       {u"code_verifier"_s, QString::fromLatin1(verificador)},
                                       {u"grant_type"_s, u"authorization_code"_s},
                                       {u"redirect_uri"_s, redireccion}}),
                           [acabar](const Respuesta &r) {
                               if (r.status == 0)
                                   return acabar(std::nullopt, sinRespuesta(r));
                               const QString refresco = objeto(r.body).value(u"refresh_token"_s).toString();
                               // The tests run left to right, so tomarToken fills the cache only
                               // after a 200 that also brought a refresh token.
                               if (r.status != 200 || refresco.isEmpty() || !tomarToken(r)) {
                                   qDebug() << "Google Drive: el canje del código respondió" << r.status;
                                   return acabar(std::nullopt, u"Fallo de autenticación con Google Drive (%1)."_s.arg(r.status));
                               }
                               if (!guardarTokenRefresco(refresco))
                                   return acabar(std::nullopt, u"No se pudo guardar el acceso a la cuenta."_s);
                               acabar(true, {});
                           });
            });
        }
    });
    // A browser that opened is no success yet; it only leaves the server waiting for the redirect.
    // A failure to open ends the attempt at once, without waiting out the five minutes.
    LinkOpenerClient::launch(context, url, [acabar](bool abierto) {
        if (!abierto)
            acabar(std::nullopt, u"No se pudo abrir el navegador para conectar la cuenta."_s);
    });
}
