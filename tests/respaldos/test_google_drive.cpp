/*
 * Drives the Google Drive client end to end against a loopback TLS server and checks both what
 * callers receive and the exact requests the server saw. Before each case init() builds a test
 * environment, starts the server, points the client at it and scripts a token answer; the case
 * then scripts further paths, calls the service and reads the recorded requests back. Results
 * arrive through callbacks that set a flag, which the case polls while the event loop runs.
 * Messages logged during a case are captured as well, and cleanup() searches them for the three
 * test credentials once the server and environment are gone.
 */
#include "database/database_helper.h"
#include "platform/http_client_factory.h"
#include "services/backup_manager_service.h"
#include "services/almacen_secretos.h"
#include "support/fakes/fake_almacen_secretos.h"
#include "services/google_drive_service.h"
#include "services/key_value_store.h"
#include "support/fakes/fake_link_opener.h"
#include "support/fakes/fake_plugins.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"
#include "nube_prueba.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The canned JSON answers and the expected request bodies spell these values out again as
// literals. Change them together, or the log search in cleanup() would look for text that no
// longer travels through the client.
const QByteArray kAcceso = "ya29.ACCESO-SECRETO-123";
const QByteArray kRefresco = "1//REFRESCO-SECRETO-456";
const QByteArray kSecreto = "GOCSPX-SECRETO-DEL-CLIENTE";

QStringList g_log;
QtMessageHandler g_anterior = nullptr;
// Keeps a copy of the message and then passes it to the handler that was there before, so test
// output still reaches the console. A function pointer cannot carry state, which is why the list
// and the previous handler are globals.
void capturar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    g_log << mensaje;
    if (g_anterior)
        g_anterior(tipo, contexto, mensaje);
}

QByteArray json(const char *texto)
{
    return QByteArray(texto);
}

// Takes the raw request path as the server recorded it and gives one query value with its percent
// escapes undone, so the Drive search expressions can be compared as readable text.
QString decodificada(const QByteArray &ruta, const QString &clave)
{
    return QUrlQuery(QUrl::fromEncoded(ruta).query()).queryItemValue(clave, QUrl::FullyDecoded);
}

// Receives one asynchronous result. The flag is separate from the value because a failed call also
// finishes, with no value and a text in error.
template <typename T>
struct Espera {
    std::optional<T> valor;
    QString error;
    bool llego = false;
    // The returned callback holds a pointer to this object, so the object must stay alive and
    // unmoved until the callback has run.
    auto listo()
    {
        return [this](const std::optional<T> &v, const QString &e) {
            valor = v;
            error = e;
            llego = true;
        };
    }
};

} // namespace

class TestGoogleDrive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void primeraSubidaPideLoJusto();
    void tokenEnCacheHastaDosMinutosAntes();
    void carpetaBuscadaConComillasEscapadas();
    void carpetaRenombradaSiCambioElNegocio();
    void busquedaFallidaNoCreaCarpeta();
    void limpiezaSoloPaquetesViejos();
    void textosDeError_data();
    void textosDeError();
    void reintentosYTiempoLimite_data();
    void reintentosYTiempoLimite();
    void sinCuentaNoSeEnviaNada();
    void conectarCuentaConPkce();
    void cuentaDeLaVersionAnteriorPasaAlAlmacen();
    void cuentaIlegibleSeDiceComoTal();
    void archivoDeDrive_data();
    void archivoDeDrive();

private:
    // QVERIFY returns from the enclosing function without a value, so it can only stand in a void
    // function; the storing itself is in a helper that returns bool.
    void usarCuenta() { QVERIFY(escribirRefresco()); }
    bool escribirRefresco();
    QString paqueteFalso(const QByteArray &bytes);
    QList<LoopbackHttpServer::Request> pedidos() const { return m_server->requests(); }
    // Declared before the server so that implicit destruction would also take the server down
    // first, the same order cleanup() uses.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
    FakePlugins m_plugins;
};

void TestGoogleDrive::initTestCase()
{
    // The trust in the test certificate is set once for the whole run, while the server and
    // environment are rebuilt for each case.
    NubePrueba::confiarEnPrueba();
    g_anterior = qInstallMessageHandler(capturar);
}

void TestGoogleDrive::init()
{
    // The server only speaks TLS in these tests, so without a TLS backend no case could connect
    // and they are skipped instead of failed.
    if (!QSslSocket::supportsSsl())
        QSKIP("No TLS backend");
    m_env = std::make_unique<TestEnv>();
    m_plugins = installFakePlugins();
    m_server = std::make_unique<LoopbackHttpServer>();
    m_server->useTls(NubePrueba::certificado(), NubePrueba::llave());
    QVERIFY(m_server->start());
    // The client's addresses are built from the server's url(), so this runs after start() has
    // succeeded.
    NubePrueba::apuntar(*m_server, kSecreto);
    // Default token answer. A case that needs another one calls setAnswer again for the same path,
    // and the later answer replaces this one.
    m_server->setAnswer("/token", {200, json(R"j({"access_token":"ya29.ACCESO-SECRETO-123","expires_in":3600})j"),
                                   "application/json", 0});
    // Cleared last, so each case is judged on the messages that follow its own setup.
    g_log.clear();
}

void TestGoogleDrive::cleanup()
{
    // The client settings go back first, then the server, then the environment. The log is
    // searched after all three, so messages written during teardown are covered too.
    GoogleDriveService::restablecer();
    m_server.reset();
    m_env.reset();
    // Whatever a case did, no secret reached the log.
    for (const QString &linea : std::as_const(g_log)) {
        QVERIFY2(!linea.contains(QString::fromLatin1(kAcceso)), qPrintable(linea));
        QVERIFY2(!linea.contains(QString::fromLatin1(kRefresco)), qPrintable(linea));
        QVERIFY2(!linea.contains(QString::fromLatin1(kSecreto)), qPrintable(linea));
    }
}

bool TestGoogleDrive::escribirRefresco()
{
    return NubePrueba::conectarCuenta(kRefresco);
}

// Writes the bytes under a fixed name in the temporary folder, so a second call in one case
// overwrites the first file. The QFile is closed when the function returns, which flushes the
// content before the upload reads it.
QString TestGoogleDrive::paqueteFalso(const QByteArray &bytes)
{
    QDir().mkpath(AppPaths::tempDir());
    const QString ruta = QDir(AppPaths::tempDir()).filePath(u"Backup_20250314_180509_Respaldo_Manual.ravelto"_s);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

// Pins the whole first upload: token, folder search, folder creation, upload and folder listing,
// in that order and with nothing in between.
void TestGoogleDrive::primeraSubidaPideLoJusto()
{
    usarCuenta();
    // The search (GET) and the creation (POST) share this path and so get the same answer. The
    // search reads the empty files list and concludes there is no folder; the creation reads the
    // id.
    m_server->setAnswer("/drive/v3/files", {200, json(R"j({"files":[],"id":"CARPETA1"})j"), "application/json", 0});
    m_server->setAnswer("/upload/drive/v3/files",
                        {201, json(R"j({"id":"A1","name":"Backup_20250314_180509_Respaldo_Manual.ravelto","size":"2048",)j"
                                   R"j("createdTime":"2025-03-14T18:30:00.000Z","description":"Motivo: x"})j"),
                         "application/json", 0});
    const QByteArray paquete("PK\x03\x04 zip bytes \r\n--", 24);
    QObject contexto;
    Espera<GoogleDriveFileModel> espera;
    GoogleDriveService::uploadBackup(&contexto, paqueteFalso(paquete), u"Motivo: Respaldo Manual | Prods: 2"_s,
                                     u"Backup_20250314_180509_Respaldo_Manual.ravelto"_s,
                                     u"Ravelto - Taller (QX-ABC123)"_s, espera.listo());
    QTRY_VERIFY_WITH_TIMEOUT(espera.llego, 10000);
    QVERIFY2(espera.valor.has_value(), qPrintable(espera.error));
    QCOMPARE(espera.valor->id, u"A1"_s);
    // Drive sends the size as a JSON string, here "2048", and the model turns it into a number.
    QCOMPARE(espera.valor->size, 2048);

    const auto r = pedidos();
    QCOMPARE(r.size(), 5);
    QCOMPARE(r[0].method, "POST");
    QCOMPARE(r[0].path, "/token");
    QCOMPARE(r[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    // The slashes of the refresh token must go out as %2F, because the body is form-encoded.
    QCOMPARE(r[0].body, "client_id=123456789012-abc.apps.googleusercontent.com&client_secret=GOCSPX-SECRETO-DEL-CLIENTE"
                        "&refresh_token=1%2F%2FREFRESCO-SECRETO-456&grant_type=refresh_token");
    QCOMPARE(r[1].method, "GET");
    QVERIFY(r[1].path.startsWith("/drive/v3/files?q="));
    QVERIFY(r[1].path.endsWith("&fields=files(id,name,createdTime)&orderBy=createdTime%20desc"));
    // The search accepts the exact name or any name containing the code in parentheses, so the
    // folder is still found after the business changes its name.
    QCOMPARE(decodificada(r[1].path, u"q"_s),
             u"mimeType = 'application/vnd.google-apps.folder' and (name = 'Ravelto - Taller (QX-ABC123)' or name "
             "contains '(QX-ABC123)') and trashed = false"_s);
    QCOMPARE(r[1].headers.value("authorization"), "Bearer " + kAcceso);
    QCOMPARE(r[2].method, "POST");
    QCOMPARE(r[2].path, "/drive/v3/files");
    // QJsonObject keeps its keys sorted, which makes the serialized text stable enough to compare
    // byte for byte.
    QCOMPARE(r[2].body, R"j({"mimeType":"application/vnd.google-apps.folder","name":"Ravelto - Taller (QX-ABC123)"})j");
    QCOMPARE(r[3].path, "/upload/drive/v3/files?uploadType=multipart&fields=id,name,size,createdTime,description");
    QCOMPARE(r[3].headers.value("content-type"), "multipart/related; boundary=-------RaveltoCloudBoundary12345");
    // In multipart each delimiter is the header's boundary with two more dashes in front: seven
    // dashes in the header become nine here. The last delimiter also ends in two dashes. The
    // package bytes must come through unchanged even though they contain a line break and dashes
    // themselves.
    const QByteArray esperado =
        "---------RaveltoCloudBoundary12345\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n"
        R"j({"description":"Motivo: Respaldo Manual | Prods: 2","name":"Backup_20250314_180509_Respaldo_Manual.ravelto","parents":["CARPETA1"]})j"
        "\r\n---------RaveltoCloudBoundary12345\r\nContent-Type: application/zip\r\n\r\n" +
        paquete + "\r\n---------RaveltoCloudBoundary12345--\r\n";
    QCOMPARE(r[3].body, esperado);
    QCOMPARE(r[3].headers.value("content-length"), QByteArray::number(esperado.size()));
    // The fifth request lists the folder to look for old packages. The scripted list is empty, so
    // no DELETE follows.
    QCOMPARE(decodificada(r[4].path, u"q"_s), u"'CARPETA1' in parents and trashed = false"_s);

    // A second call reuses the token.
    Espera<QString> token;
    GoogleDriveService::getAccessToken(&contexto, token.listo());
    // Checked without waiting: with a cached token the callback runs before getAccessToken
    // returns.
    QVERIFY(token.llego);
    QCOMPARE(pedidos().size(), 5);
    // The multipart copy went away with the upload.
    QVERIFY(QDir(AppPaths::tempDir()).entryList({u"*.multipart"_s}).isEmpty());
}

void TestGoogleDrive::tokenEnCacheHastaDosMinutosAntes()
{
    usarCuenta();
    QObject contexto;
    Espera<QString> a;
    GoogleDriveService::getAccessToken(&contexto, a.listo());
    QTRY_VERIFY(a.llego);
    // The token lasts 3600 s. Moving 3479 s ahead leaves 121 s, just over the two-minute margin,
    // so the cached token still serves. Two seconds more leave 119 s and the next call asks for a
    // new one.
    Clock::advance((3600 - 121) * 1000LL);
    Espera<QString> b;
    GoogleDriveService::getAccessToken(&contexto, b.listo());
    QVERIFY(b.llego);
    QCOMPARE(pedidos().size(), 1);
    Clock::advance(2000);
    Espera<QString> c;
    GoogleDriveService::getAccessToken(&contexto, c.listo());
    QTRY_VERIFY(c.llego);
    QCOMPARE(pedidos().size(), 2);
}

void TestGoogleDrive::carpetaBuscadaConComillasEscapadas()
{
    // In the raw literal the double backslash is a JSON escape, so the folder name holds a single
    // one.
    m_server->setAnswer("/drive/v3/files", {200, json(R"j({"files":[{"id":"F1","name":"Ravelto - O'Brien \\ Motos"}]})j"),
                                            "application/json", 0});
    QObject contexto;
    Espera<QString> espera;
    // The spaces around the name must be trimmed before searching and comparing; otherwise the
    // found folder would look different and be renamed.
    GoogleDriveService::getOrCreateFolder(&contexto, u"t"_s, u"  Ravelto - O'Brien \\ Motos  "_s, espera.listo());
    QTRY_VERIFY(espera.llego);
    QCOMPARE(espera.valor.value_or(QString()), u"F1"_s);
    QCOMPARE(pedidos().size(), 1); // same name: no rename
    // Inside a Drive query string a quote becomes \' and a backslash becomes \\; the C++ literal
    // doubles the backslashes once more. This name has no code in parentheses, so the search is by
    // exact name alone.
    QCOMPARE(decodificada(pedidos()[0].path, u"q"_s),
             u"mimeType = 'application/vnd.google-apps.folder' and name = 'Ravelto - O\\'Brien \\\\ Motos' and trashed = false"_s);
}

void TestGoogleDrive::carpetaRenombradaSiCambioElNegocio()
{
    // Both folders carry the same code, and the second already has the wanted name. The first in
    // the list still wins, since the search asks for newest first, and it is the one renamed.
    m_server->setAnswer("/drive/v3/files", {200, json(R"j({"files":[{"id":"F9","name":"Ravelto - Viejo (QX-ABC123)"},)j"
                                                      R"j({"id":"F1","name":"Ravelto - Nuevo (QX-ABC123)"}]})j"),
                                            "application/json", 0});
    m_server->setAnswer("/drive/v3/files/F9", {200, "{}", "application/json", 0});
    QObject contexto;
    Espera<QString> espera;
    GoogleDriveService::getOrCreateFolder(&contexto, u"t"_s, u"Ravelto - Nuevo (QX-ABC123)"_s, espera.listo());
    QTRY_VERIFY(espera.llego);
    QCOMPARE(espera.valor.value_or(QString()), u"F9"_s); // the newest one
    // Polled rather than compared at once, because the folder id may be delivered before the
    // rename request reaches the server.
    QTRY_COMPARE(pedidos().size(), 2);
    QCOMPARE(pedidos()[1].method, "PATCH");
    QCOMPARE(pedidos()[1].path, "/drive/v3/files/F9");
    QCOMPARE(pedidos()[1].body, R"j({"name":"Ravelto - Nuevo (QX-ABC123)"})j");
}

// A failed search must not be taken for "no folder found", or each failure could leave a duplicate
// folder in the account. The single request also shows that a 403 is not repeated.
void TestGoogleDrive::busquedaFallidaNoCreaCarpeta()
{
    m_server->setAnswer("/drive/v3/files", {403, json(R"j({"error":"rateLimit"})j"), "application/json", 0});
    QObject contexto;
    Espera<QString> espera;
    GoogleDriveService::getOrCreateFolder(&contexto, u"t"_s, u"Ravelto - X (QX-ABC123)"_s, espera.listo());
    QTRY_VERIFY(espera.llego);
    QVERIFY(!espera.valor);
    QCOMPARE(espera.error, u"No se pudo buscar la carpeta del negocio en Google Drive (403)."_s);
    QCOMPARE(pedidos().size(), 1);
}

void TestGoogleDrive::limpiezaSoloPaquetesViejos()
{
    // Twelve packages with an id, plus a text file after the third and a package without an id at
    // the end. The ten first packages stay, so P11 and P12 go. If the text file counted as a
    // package, P10 would be deleted as well.
    QByteArray files = "{\"files\":[";
    for (int i = 1; i <= 12; ++i) {
        files += "{\"id\":\"P" + QByteArray::number(i) + "\",\"name\":\"Backup_" + QByteArray::number(i) + ".ravelto\"},";
        if (i == 3)
            files += R"j({"id":"NOTAS","name":"notas.txt"},)j";
    }
    files += R"j({"name":"sin_id.ravelto"}]})j";
    m_server->setAnswer("/drive/v3/files", {200, files, "application/json", 0});
    // One deletion answers 204 and the other 200; both count as done, giving the total of 2.
    m_server->setAnswer("/drive/v3/files/P11", {204, {}, "text/plain", 0});
    m_server->setAnswer("/drive/v3/files/P12", {200, {}, "text/plain", 0});
    QObject contexto;
    Espera<int> espera;
    GoogleDriveService::purgeOldBackups(&contexto, u"t"_s, u"CARPETA1"_s, espera.listo());
    QTRY_VERIFY(espera.llego);
    // The fallback of -1 keeps a failed purge from passing as a count.
    QCOMPARE(espera.valor.value_or(-1), 2);
    QStringList borrados;
    for (const auto &p : pedidos())
        if (p.method == "DELETE")
            borrados << QString::fromLatin1(p.path);
    QCOMPARE(borrados, (QStringList{u"/drive/v3/files/P11"_s, u"/drive/v3/files/P12"_s}));
}

void TestGoogleDrive::textosDeError_data()
{
    QTest::addColumn<QByteArray>("ruta");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("token") << QByteArray("/token") << 401 << u"token"_s << u"Fallo de autenticación con Google Drive (401)."_s;
    QTest::newRow("subida") << QByteArray("/upload/drive/v3/files") << 403 << u"subir"_s
                            << u"Error al subir respaldo a Google Drive (403)."_s;
    QTest::newRow("descarga") << QByteArray("/drive/v3/files/A1") << 404 << u"descargar"_s
                              << u"Error descargando respaldo de Google Drive: 404"_s;
    // This operation matches none of the named branches, so it runs listBackups, whose folder
    // search receives the 400.
    QTest::newRow("crear carpeta") << QByteArray("/drive/v3/files") << 400 << u"carpeta"_s
                                   << u"No se pudo buscar la carpeta del negocio en Google Drive (400)."_s;
}

void TestGoogleDrive::textosDeError()
{
    QFETCH(QByteArray, ruta);
    QFETCH(int, status);
    QFETCH(QString, operacion);
    QFETCH(QString, mensaje);
    usarCuenta();
    // The upload needs a folder before it can reach its own failing answer. The found name equals
    // the requested one, so no rename gets in the way.
    m_server->setAnswer("/drive/v3/files", {200, json(R"j({"files":[{"id":"C1","name":"Ravelto - X (QX-ABC123)"}]})j"),
                                            "application/json", 0});
    // Set after the folder answer so that it wins when the row fails that same path. The body
    // carries server detail on purpose: the expected texts hold the status code and none of that
    // detail.
    m_server->setAnswer(ruta, {status, json(R"j({"error":"detalle del servidor ya29.ACCESO"})j"), "application/json", 0});
    QObject contexto;
    QString error;
    bool llego = false;
    // Generic in its first parameter because the four operations deliver different value types;
    // only the error text and the arrival matter here.
    const auto fin = [&](auto, const QString &e) {
        error = e;
        llego = true;
    };
    if (operacion == u"token")
        GoogleDriveService::getAccessToken(&contexto, [&](const std::optional<QString> &v, const QString &e) { fin(v, e); });
    else if (operacion == u"subir")
        GoogleDriveService::uploadBackup(&contexto, paqueteFalso("x"), u"d"_s, u"n.ravelto"_s, u"Ravelto - X (QX-ABC123)"_s,
                                         [&](const std::optional<GoogleDriveFileModel> &v, const QString &e) { fin(v, e); });
    else if (operacion == u"descargar")
        GoogleDriveService::downloadBackup(&contexto, u"A1"_s, QDir(AppPaths::tempDir()).filePath(u"d.ravelto"_s),
                                           [&](const std::optional<QString> &v, const QString &e) { fin(v, e); });
    else
        GoogleDriveService::listBackups(&contexto, u"Ravelto - X (QX-ABC123)"_s,
                                        [&](const std::optional<QList<GoogleDriveFileModel>> &v, const QString &e) { fin(v, e); });
    QTRY_VERIFY_WITH_TIMEOUT(llego, 10000);
    QCOMPARE(error, mensaje);
}

void TestGoogleDrive::reintentosYTiempoLimite_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("demora");
    QTest::addColumn<int>("pedidosEsperados");
    QTest::addColumn<QString>("mensaje");
    // 503 and 429 are tried three times in all, and the last status ends up in the message. A 400
    // would fail the same way again, so it is sent once.
    QTest::newRow("503 tres veces") << 503 << 0 << 3 << u"Fallo de autenticación con Google Drive (503)."_s;
    QTest::newRow("429 tres veces") << 429 << 0 << 3 << u"Fallo de autenticación con Google Drive (429)."_s;
    QTest::newRow("400 no se repite") << 400 << 0 << 1 << u"Fallo de autenticación con Google Drive (400)."_s;
    // The server waits 1500 ms against a limit of 300 ms, so each of the three attempts is cut off
    // before a status arrives and the message speaks of the connection instead.
    QTest::newRow("tiempo agotado") << 200 << 1500 << 3 << u"No se pudo conectar con Google Drive. Revisa la conexión a internet."_s;
}

void TestGoogleDrive::reintentosYTiempoLimite()
{
    QFETCH(int, status);
    QFETCH(int, demora);
    QFETCH(int, pedidosEsperados);
    QFETCH(QString, mensaje);
    usarCuenta();
    // Starts from the current settings so the server addresses and the short retry wait stay in
    // place, and only the time limit changes.
    GoogleDriveService::Ajustes a = GoogleDriveService::ajustes();
    a.tiempoLimiteMs = 300;
    GoogleDriveService::setAjustes(a);
    m_server->setAnswer("/token", {status, json(R"j({"access_token":"ya29.ACCESO-SECRETO-123"})j"), "application/json", demora});
    QObject contexto;
    Espera<QString> espera;
    GoogleDriveService::getAccessToken(&contexto, espera.listo());
    QTRY_VERIFY_WITH_TIMEOUT(espera.llego, 10000);
    QCOMPARE(espera.error, mensaje);
    QCOMPARE(pedidos().size(), pedidosEsperados);
}

void TestGoogleDrive::sinCuentaNoSeEnviaNada()
{
    QObject contexto;
    Espera<QString> espera;
    GoogleDriveService::getAccessToken(&contexto, espera.listo());
    // No waiting: with no account stored the refusal arrives within the call itself.
    QVERIFY(espera.llego);
    QCOMPARE(espera.error, u"Conecta la cuenta de Google Drive del negocio para respaldar en la nube."_s);
    GoogleDriveService::Ajustes a = GoogleDriveService::ajustes();
    a.clientSecret.clear();
    GoogleDriveService::setAjustes(a);
    // There is no account at this point either, so this text shows that the missing configuration
    // is reported ahead of the missing account.
    QCOMPARE(GoogleDriveService::motivoSinNube(), u"Esta instalación no tiene configurado el acceso a Google Drive."_s);
    Espera<GoogleDriveFileModel> subida;
    // The backup manager must pass on the same reason, and the check below confirms that neither
    // path sent a request.
    BackupManagerService::subirRespaldoANube(&contexto, u"Respaldo Manual"_s, subida.listo());
    QTRY_VERIFY(subida.llego);
    QCOMPARE(subida.error, GoogleDriveService::motivoSinNube());
    QVERIFY(pedidos().isEmpty());
}

// Plays the full sign-in: the service opens the consent address, the test answers on the local
// redirect as a browser would, and the service exchanges the code for tokens.
void TestGoogleDrive::conectarCuentaConPkce()
{
    m_server->setAnswer("/token", {200, json(R"j({"access_token":"ya29.ACCESO-SECRETO-123","expires_in":3599,)j"
                                             R"j("refresh_token":"1//REFRESCO-SECRETO-456"})j"),
                                   "application/json", 0});
    QObject contexto;
    Espera<bool> espera;
    GoogleDriveService::conectarCuenta(&contexto, espera.listo());
    QTRY_COMPARE(m_plugins.linkOpener->launched().size(), 1);
    const QUrl auth(m_plugins.linkOpener->launched().first());
    const QUrlQuery q(auth.query());
    QCOMPARE(auth.path(), u"/auth"_s);
    QCOMPARE(q.queryItemValue(u"code_challenge_method"_s), u"S256"_s);
    QCOMPARE(q.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"https://www.googleapis.com/auth/drive.file"_s);
    const QUrl redireccion(q.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    QCOMPARE(redireccion.host(), u"127.0.0.1"_s);

    // The test plays the browser: first a request with another state, which is turned away.
    QNetworkAccessManager navegador;
    // Sends one GET to the redirect address and returns its HTTP status, or 0 if no response came.
    const auto visitar = [&](const QString &consulta) {
        QUrl url = redireccion;
        url.setQuery(consulta);
        QNetworkReply *reply = navegador.get(QNetworkRequest(url));
        // Up to 250 turns of 20 ms, about 5 s. qWait keeps the event loop running, which this
        // request needs in order to progress.
        for (int i = 0; i < 250 && !reply->isFinished(); ++i)
            QTest::qWait(20);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    };
    QCOMPARE(visitar(u"code=ROBADO&state=otro"_s), 400);
    // The rejected visit must leave the sign-in open, so that the genuine redirect can still
    // complete it.
    QVERIFY(!espera.llego);
    QCOMPARE(visitar(u"code=CODIGO-1&state="_s + q.queryItemValue(u"state"_s)), 200);
    QTRY_VERIFY_WITH_TIMEOUT(espera.llego, 5000);
    QVERIFY2(espera.valor.value_or(false), qPrintable(espera.error));

    // The fake token endpoint checks the verifier against the challenge.
    const auto r = pedidos();
    // One request to the server in total: the code that came with the wrong state was never
    // exchanged.
    QCOMPARE(r.size(), 1);
    const QUrlQuery canje(QString::fromLatin1(r[0].body));
    QCOMPARE(canje.queryItemValue(u"grant_type"_s), u"authorization_code"_s);
    QCOMPARE(canje.queryItemValue(u"code"_s), u"CODIGO-1"_s);
    const QByteArray verificador = canje.queryItemValue(u"code_verifier"_s).toLatin1();
    // 43 characters is the shortest verifier PKCE allows.
    QVERIFY(verificador.size() >= 43);
    // With S256 the challenge is the SHA-256 of the verifier's ASCII text in URL-safe base64
    // without padding, so repeating the calculation must give the value sent in the first step.
    QCOMPARE(QCryptographicHash::hash(verificador, QCryptographicHash::Sha256)
                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
             q.queryItemValue(u"code_challenge"_s).toLatin1());

    // The refresh token: in the user's secret store (an owner-only file here) and nowhere else.
    QCOMPARE(AlmacenSecretos::instance().leer(GoogleDriveService::kSecretoCuenta), std::optional(QString::fromLatin1(kRefresco)));
    QFile archivo(QDir(AlmacenSecretosArchivo::carpeta()).filePath(GoogleDriveService::kSecretoCuenta + u".secreto"_s));
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // An exact match: the file holds the token alone, with no line break or wrapping.
    QCOMPARE(archivo.readAll(), kRefresco);
    // Masks the group and other bits; whatever the owner may do is not part of the check.
    QCOMPARE(archivo.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                      QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(GoogleDriveService::cuentaConectada());
    for (const QString &otro : {KeyValueStore::instance().filePath(), DatabaseHelper::instance().databasePath()}) {
        QFile f(otro);
        // A file that cannot be opened, for instance because it does not exist yet, is passed
        // over.
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray contenido = f.readAll();
            QVERIFY(!contenido.contains(kRefresco));
            QVERIFY(!contenido.contains(kAcceso));
        }
    }
}

// A token an older version kept in its own file moves into the secret store at the first
// read and the file goes; disconnecting removes the account.
void TestGoogleDrive::cuentaDeLaVersionAnteriorPasaAlAlmacen()
{
    const QString anterior = GoogleDriveService::rutaTokenAnterior();
    QDir().mkpath(QFileInfo(anterior).path());
    QFile archivo(anterior);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    // Ends in a line break that the stored value below must not have.
    archivo.write("1//VIEJO-REFRESCO\n");
    archivo.close();
    // This call does more than answer: it is the first read, so it triggers the move that the next
    // two checks look at.
    QVERIFY(GoogleDriveService::cuentaConectada());
    QVERIFY(!QFile::exists(anterior));
    QCOMPARE(AlmacenSecretos::instance().leer(GoogleDriveService::kSecretoCuenta),
             std::optional(u"1//VIEJO-REFRESCO"_s));
    QVERIFY(GoogleDriveService::desconectarCuenta());
    QVERIFY(!GoogleDriveService::cuentaConectada());
    QCOMPARE(AlmacenSecretos::instance().leer(GoogleDriveService::kSecretoCuenta), std::nullopt);
}

// A store that cannot be read is told as such, not as an account never connected.
void TestGoogleDrive::cuentaIlegibleSeDiceComoTal()
{
    // Replaces the process-wide store with a fake that can be told to fail.
    FakeAlmacenSecretos *almacen = FakeAlmacenSecretos::instalar();
    // Inserted before the fault is switched on, so the account does exist while the store refuses
    // to be read.
    almacen->valores.insert(GoogleDriveService::kSecretoCuenta, u"1//REFRESCO"_s);
    almacen->setFalla(true);
    QVERIFY(!GoogleDriveService::cuentaConectada());
    QCOMPARE(GoogleDriveService::motivoSinNube(),
             u"No se pudo leer la cuenta de Google Drive guardada: almacén de secretos bloqueado"_s);
    QVERIFY(!GoogleDriveService::desconectarCuenta()); // refused by the store: told, kept
    almacen->setFalla(false);
    // With the fault lifted there is again no reason against using the cloud, so the refused
    // disconnection left the account in place.
    QCOMPARE(GoogleDriveService::motivoSinNube(), QString());
    // The store is shared by the whole process, so the system one is put back for the cases that
    // follow.
    AlmacenSecretos::setInstance(crearAlmacenSecretosDelSistema());
}

void TestGoogleDrive::archivoDeDrive_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("sizeHuman");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("conDescripcion");
    // The sizes sit on the unit limits: 1023 is still shown in bytes, 1024 becomes KB with one
    // decimal, and 1048576 (1024 × 1024) becomes MB with two.
    QTest::newRow("texto") << json(R"j({"id":"a","name":"x.ravelto","size":"1023","description":"d"})j") << qint64(1023)
                           << u"1023 B"_s << u"x.ravelto"_s << true;
    // Size as a JSON number instead of a string, and no name, which must give the default name.
    QTest::newRow("numero") << json(R"j({"size":1024})j") << qint64(1024) << u"1.0 KB"_s << u"Respaldo"_s << false;
    QTest::newRow("mega") << json(R"j({"size":"1048576"})j") << qint64(1048576) << u"1.00 MB"_s << u"Respaldo"_s << false;
    // Text that is not a number counts as size 0 rather than making the entry fail.
    QTest::newRow("sin tamaño") << json(R"j({"size":"abc"})j") << qint64(0) << u"0 B"_s << u"Respaldo"_s << false;
}

void TestGoogleDrive::archivoDeDrive()
{
    // QFETCH needs the variable to carry the column's name, so inside this function it hides the
    // json() helper.
    QFETCH(QByteArray, json);
    QFETCH(qint64, size);
    QFETCH(QString, sizeHuman);
    QFETCH(QString, name);
    QFETCH(bool, conDescripcion);
    const GoogleDriveFileModel m = GoogleDriveFileModel::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(m.size, size);
    QCOMPARE(m.sizeHuman(), sizeHuman);
    QCOMPARE(m.name, name);
    // A missing description stays without a value, which keeps it distinct from one that is
    // present but blank.
    QCOMPARE(m.description.has_value(), conDescripcion);
}

// Supplies main(). The class is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestGoogleDrive)
#include "test_google_drive.moc"
