// The web photo catalogue against a TLS loopback server: the request and its headers, the
// reply's path keys, the fallbacks, the selection across searches, the tiles' downloads,
// the settings and where the token is kept.
#include "database/database_helper.h"
#include "features/inventario/presentation/widgets/catalogo_web_fotos_dialog.h"
#include "features/inventario/services/catalogo_web_fotos.h"
#include "platform/http_client_factory.h"
#include "services/almacen_secretos.h"
#include "services/key_value_store.h"
#include "support/fakes/fake_almacen_secretos.h"
#include "support/loopback_http_server.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/cargador_fotos.h"
#include "widgets/campo_formulario.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using CatalogoWebFotos::Configuracion;

namespace {
QByteArray leerDatos(const QString &ruta)
{
    QFile archivo(testDataPath(ruta));
    // A file that cannot be opened gives an empty array, from which Qt builds a null certificate
    // or key.
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Builds a real encoded image in memory, so the tiles have something to decode and colours to tell
// them apart in the screenshots.
QByteArray png(const QColor &color)
{
    QImage imagen(120, 90, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Wraps the entries in the object the API answers with; the reader looks for them under
// "productos".
QByteArray productos(const QJsonArray &entradas)
{
    return QJsonDocument(QJsonObject{{u"productos"_s, entradas}}).toJson(QJsonDocument::Compact);
}

const QString kToken = u"abc_defghijk_0123456789abcdef0123456789abcdef0123456789abcdef"_s;

QStringList direcciones(const QList<CatalogoWebItem> &items)
{
    QStringList l;
    for (const CatalogoWebItem &item : items)
        l << item.url;
    return l;
}
} // namespace

// The tests share a TLS loopback server, a fake secret store and the key-value settings, all set
// up by init. The server plays both the API under /api and the image folder under /img. Tests
// script its answers with setAnswer, run a search through the dialog or through Busqueda directly,
// and then check the results and the requests the server recorded.
class TestCatalogoWebFotos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
        QSslConfiguration contexto = QSslConfiguration::defaultConfiguration();
        // This replaces the list of trusted authorities with the test certificate alone, so the
        // handshake with the loopback server verifies normally instead of having its errors
        // ignored.
        contexto.setCaCertificates({QSslCertificate(leerDatos(u"tls/selfsigned.crt"_s), QSsl::Pem)});
        MyHttpOverrides::install(contexto);
    }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        DatabaseHelper::instance().database();
        // The pointer lets tests look inside the installed store. It belongs to the current test:
        // init fetches a new one each time.
        m_secretos = FakeAlmacenSecretos::instalar();
        m_server = std::make_unique<LoopbackHttpServer>();
        // The same certificate that initTestCase trusts; the two must stay in step or each request
        // fails in the handshake.
        m_server->useTls(QSslCertificate(leerDatos(u"tls/selfsigned.crt"_s), QSsl::Pem),
                         QSslKey(leerDatos(u"tls/selfsigned.key"_s), QSsl::Rsa, QSsl::Pem));
        QVERIFY(m_server->start());
        // The addresses are taken once the server has started, since they have to name the running
        // one.
        m_base = m_server->url(u"/img"_s).toString();
        m_api = m_server->url(u"/api"_s).toString();
        KeyValueStore::instance().setString(CatalogoWebFotos::kClaveBase, m_base);
        // Stored with a trailing slash on purpose: the request path expected later is
        // /api/productos, with no double slash.
        KeyValueStore::instance().setString(CatalogoWebFotos::kClaveApi, m_api + u"/"_s);
        m_secretos->valores.insert(CatalogoWebFotos::kClaveToken, kToken);
    }
    void cleanup()
    {
        // The order matters. Photo loads are waited for while the server and the environment still
        // exist, and the environment, made first in init, goes last.
        CargadorFotos::instance().esperar();
        asentar();
        m_server.reset();
        AlmacenSecretos::setInstance(nullptr);
        // Undoes the folder that configuracion sets; it is global state and would otherwise reach
        // the tests that follow.
        AppPaths::setAssetsDir({});
        m_env.reset();
    }

    void formaDeLaConsulta_data();
    void formaDeLaConsulta();
    void solicitudYEncabezados();
    void respuesta_data();
    void respuesta();
    void estados_data();
    void estados();
    void adivinanzas_data();
    void adivinanzas();
    void unaBusquedaNuevaGana();
    void seleccionEntreBusquedas();
    void cuatroDescargasYAlCerrarSeDetienen();
    void configuracion();
    void almacenDeArchivoSoloDelUsuario();
    void capturas_data();
    void capturas();

private:
    // Shows a fresh window and opens the dialog over it, which starts the first search by itself.
    // The window must outlive the dialog: tests hold the dialog in a local, which is gone before
    // another call replaces m_ventana.
    std::unique_ptr<CatalogoWebFotosDialog> abrir(const QString &clave, const QString &descripcion,
                                                  QList<QStringList> *adjuntadas = nullptr)
    {
        m_ventana = std::make_unique<QWidget>();
        m_ventana->resize(1280, 900);
        m_ventana->show();
        // The list pointer is captured by value, so the list itself must outlive the dialog; with
        // null the attached addresses are dropped.
        auto dialogo = std::make_unique<CatalogoWebFotosDialog>(m_ventana.get(), clave, descripcion,
                                                                [adjuntadas](const QStringList &urls) {
                                                                    if (adjuntadas)
                                                                        *adjuntadas << urls;
                                                                });
        // open() returns at once, leaving the test free to click and wait, where exec() would
        // block in its own event loop.
        dialogo->open();
        return dialogo;
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QWidget> m_ventana;
    FakeAlmacenSecretos *m_secretos = nullptr;
    QString m_base;
    QString m_api;
};

// Pins the encoding of the search text: a space becomes +, letters, digits and the marks - . _ ~
// stay, and the rest is percent-encoded from its UTF-8 bytes, so Ñ gives %C3%91.
void TestCatalogoWebFotos::formaDeLaConsulta_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QByteArray>("q");
    QTest::newRow("clave") << u"MX3042014"_s << QByteArray("MX3042014");
    QTest::newRow("espacios y acentos") << u"ARAÑA 150"_s << QByteArray("ARA%C3%91A+150");
    // Left as they are, & would start another parameter, # would cut the query off, and + would
    // read as a space.
    QTest::newRow("marcas") << u"a&b=c/d?e#f+g"_s << QByteArray("a%26b%3Dc%2Fd%3Fe%23f%2Bg");
    QTest::newRow("sin cambio") << u"x-y.z_~"_s << QByteArray("x-y.z_~");
}

void TestCatalogoWebFotos::formaDeLaConsulta()
{
    QFETCH(QString, consulta);
    QFETCH(QByteArray, q);
    // The API address ends in a slash and the token has spaces around it; neither may reach the
    // URL or the headers.
    const QNetworkRequest r = CatalogoWebFotos::solicitud({{}, u"https://api.mx/v1/"_s, u" tok "_s}, consulta);
    QCOMPARE(r.url().toEncoded(), "https://api.mx/v1/productos?q=" + q + "&limit=50");
    QCOMPARE(r.rawHeader("X-Oskaria-ApiKey"), QByteArray("tok"));
    QCOMPARE(r.rawHeader("Authorization"), QByteArray("Bearer tok"));
}

void TestCatalogoWebFotos::solicitudYEncabezados()
{
    m_server->setAnswer("/api/productos", {200, productos({}), "application/json", 0});
    // The search uses the code, trimmed, and leaves the description aside even though one is
    // given.
    auto dialogo = abrir(u" MX3042014 "_s, u"ARAÑA DELANTERA"_s);
    QTRY_VERIFY(!dialogo->buscando());
    // One search request, the first; the tiles' images come after it.
    const auto pedidos = m_server->requests();
    // Images may already have been requested by now, so the requests are counted by path instead
    // of in total.
    QCOMPARE(std::count_if(pedidos.cbegin(), pedidos.cend(), [](const auto &p) { return p.path.startsWith("/api"); }), 1);
    const LoopbackHttpServer::Request r = pedidos.first();
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.path, QByteArray("/api/productos?q=MX3042014&limit=50"));
    QCOMPARE(r.headers.value("x-oskaria-apikey"), kToken.toUtf8());
    QCOMPARE(r.headers.value("authorization"), "Bearer " + kToken.toUtf8());
    // Nothing found: the guessed names of the code.
    QCOMPARE(direcciones(dialogo->resultados()),
             (QStringList{m_base + u"/MX3042014.jpg"_s, m_base + u"/MX3042014.png"_s, m_base + u"/MX3042014.jpeg"_s,
                          m_base + u"/MX3042014.webp"_s}));
    // A tile's image goes without the token.
    QTRY_VERIFY(m_server->requests().size() >= 2);
    for (const auto &pedido : m_server->requests().mid(1))
        QVERIFY(!pedido.headers.contains("authorization") && !pedido.headers.contains("x-oskaria-apikey"));
}

// Each row gives a reply body with the addresses and captions it must yield. A full web address is
// kept whole, while a relative path is reduced to its file name and joined to the image folder.
// The caption is "[code] description", or the file name when the entry has neither.
void TestCatalogoWebFotos::respuesta_data()
{
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("leyendas");
    const QString base = u"https://img.mx/cat"_s;
    // The path is accepted under any of the three keys, and the code and description with either
    // initial. fotos/B2.png loses its folder and becomes the base plus /B2.png, while the full
    // address keeps even its ?x=1.
    QTest::newRow("las tres llaves")
        << productos({QJsonObject{{u"RutaImgUrl"_s, u"https://otro.mx/a/A1.jpg?x=1"_s}, {u"Clave"_s, u"A1"_s},
                                  {u"Descripcion"_s, u"Balata"_s}},
                      QJsonObject{{u"ruta_img"_s, u"fotos/B2.png"_s}, {u"clave"_s, u"B2"_s}, {u"descripcion"_s, u"Disco"_s}},
                      QJsonObject{{u"ImagenUrl"_s, u"  C3.webp  "_s}}})
        << QStringList{u"https://otro.mx/a/A1.jpg?x=1"_s, base + u"/B2.png"_s, base + u"/C3.webp"_s}
        << QStringList{u"[A1] Balata"_s, u"[B2] Disco"_s, u"C3.webp"_s};
    // Backslashes separate folders too, and a relative path loses its query: fotos\2024\X1.jpg?v=3
    // ends as X1.jpg.
    QTest::newRow("ruta con diagonales invertidas")
        << productos({QJsonObject{{u"RutaImgUrl"_s, u"fotos\\2024\\X1.jpg?v=3"_s}}})
        << QStringList{base + u"/X1.jpg"_s} << QStringList{u"X1.jpg"_s};
    // Duplicates are judged by the final address, not by the stored text: D4.jpg and its full
    // address are the same image, and the first entry's caption stays.
    QTest::newRow("repetidas") << productos({QJsonObject{{u"ruta_img"_s, u"D4.jpg"_s}, {u"Clave"_s, u"D4"_s},
                                                         {u"Descripcion"_s, u"Primera"_s}},
                                             QJsonObject{{u"RutaImgUrl"_s, QString(base + u"/D4.jpg"_s)}, {u"Clave"_s, u"OTRA"_s}}})
                               << QStringList{base + u"/D4.jpg"_s} << QStringList{u"[D4] Primera"_s};
    // Skipped in turn: an entry that is not an object, a blank path, a path with no file name, and
    // two schemes that are not web addresses. Only the last entry survives, with its space encoded
    // in the address but not in the caption.
    QTest::newRow("entradas que no sirven")
        << productos({QJsonValue(7), QJsonObject{{u"RutaImgUrl"_s, u"  "_s}}, QJsonObject{{u"ruta_img"_s, u"sub/"_s}},
                      QJsonObject{{u"RutaImgUrl"_s, u"file:///etc/passwd"_s}},
                      QJsonObject{{u"RutaImgUrl"_s, u"ftp://x.mx/a.jpg"_s}},
                      QJsonObject{{u"ruta_img"_s, u"ok 1.jpg"_s}}})
        << QStringList{base + u"/ok%201.jpg"_s} << QStringList{u"ok 1.jpg"_s};
}

void TestCatalogoWebFotos::respuesta()
{
    QFETCH(QByteArray, cuerpo);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, leyendas);
    // The folder is passed with a trailing slash, which must not double in the joined addresses.
    const auto r = CatalogoWebFotos::leerRespuesta(200, cuerpo, u"https://img.mx/cat/"_s);
    QCOMPARE(r.error, QString());
    QCOMPARE(direcciones(r.items), urls);
    // The caption is made by the tile, not by the reply's reader, so a bare tile is built for each
    // item just to ask for it.
    QStringList vistas;
    for (const CatalogoWebItem &item : r.items)
        vistas << TileCatalogoWeb(item, {}, nullptr).leyenda();
    QCOMPARE(vistas, leyendas);
}

// Only 401 and 403 reach the user as an error, with no tiles, because the remedy is in the
// settings. A server error, an unexpected body or a timeout gives no error and falls back to the
// four guessed names.
void TestCatalogoWebFotos::estados_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<int>("demoraMs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("tiles");
    const QString autorizacion = u"Error de autorización (%1). Revisa el Token/API Key en ⚙️."_s;
    QTest::newRow("401") << 401 << QByteArray("{}") << 0 << autorizacion.arg(401) << 0;
    QTest::newRow("403") << 403 << QByteArray("{}") << 0 << autorizacion.arg(403) << 0;
    QTest::newRow("500") << 500 << QByteArray("{}") << 0 << QString() << 4;
    // Valid JSON, but without the "productos" key.
    QTest::newRow("sin productos") << 200 << QByteArray("{\"items\": []}") << 0 << QString() << 4;
    QTest::newRow("no es JSON") << 200 << QByteArray("<html>") << 0 << QString() << 4;
    // The answer takes 3000 ms against the limit of 600 ms that the test sets, so the timeout
    // comes first.
    QTest::newRow("tiempo agotado") << 200 << productos({}) << 3000 << QString() << 4;
}

void TestCatalogoWebFotos::estados()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(int, demoraMs);
    QFETCH(QString, error);
    QFETCH(int, tiles);
    m_server->setAnswer("/api/productos", {estado, cuerpo, "application/json", demoraMs});
    CatalogoWebFotos::Busqueda busqueda;
    busqueda.setTiempoMs(600);
    // The optional tells "no answer yet" from an answer without items, which the 401 and 403 rows
    // expect.
    std::optional<CatalogoWebFotos::Respuesta> r;
    busqueda.buscar(CatalogoWebFotos::cargar(), u"ABC"_s, [&r](const CatalogoWebFotos::Respuesta &x) { r = x; });
    // The wait is far longer than the 600 ms limit, so a slow machine does not fail the timeout
    // row.
    QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 5000);
    QCOMPARE(r->error, error);
    QCOMPARE(int(r->items.size()), tiles);
    if (tiles == 4)
        QCOMPARE(direcciones(r->items), (QStringList{m_base + u"/ABC.jpg"_s, m_base + u"/ABC.png"_s,
                                                     m_base + u"/ABC.jpeg"_s, m_base + u"/ABC.webp"_s}));
}

// When the API gives nothing, addresses are guessed from the search text as the image folder, the
// text and each of four extensions, in a fixed order.
void TestCatalogoWebFotos::adivinanzas_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("urls");
    const QString b = u"https://img.mx/cat"_s;
    // Trailing slashes on the folder, even two, collapse into the single one before the name.
    QTest::newRow("nombre") << u"ABC"_s << b + u"//"_s
                            << QStringList{b + u"/ABC.jpg"_s, b + u"/ABC.png"_s, b + u"/ABC.jpeg"_s, b + u"/ABC.webp"_s};
    QTest::newRow("espacios y acentos") << u"BALATA ÑU"_s << b
                                        << QStringList{b + u"/BALATA%20%C3%91U.jpg"_s, b + u"/BALATA%20%C3%91U.png"_s,
                                                       b + u"/BALATA%20%C3%91U.jpeg"_s, b + u"/BALATA%20%C3%91U.webp"_s};
    // A text that is already a web address is taken as it is, with no folder and no extra
    // extension.
    QTest::newRow("dirección web") << u"https://x.mx/f/a.jpg"_s << b << QStringList{u"https://x.mx/f/a.jpg"_s};
    // These texts would not stay a plain file name inside the folder: the separators and .. point
    // elsewhere, and ? and # end the path. No guess is made from them.
    for (const QString &q : {u"x/y"_s, u"x\\y"_s, u".."_s, u"a?b"_s, u"a#b"_s})
        QTest::newRow(qPrintable(u"con " + q)) << q << b << QStringList{};
    QTest::newRow("sin carpeta de imágenes") << u"ABC"_s << QString() << QStringList{};
}

void TestCatalogoWebFotos::adivinanzas()
{
    QFETCH(QString, consulta);
    QFETCH(QString, base);
    QFETCH(QStringList, urls);
    QCOMPARE(direcciones(CatalogoWebFotos::adivinar(consulta, base)), urls);
}

void TestCatalogoWebFotos::unaBusquedaNuevaGana()
{
    // The delay keeps the first search unanswered while the second one starts and finishes.
    m_server->setAnswer("/api/productos", {200, productos({QJsonObject{{u"ruta_img"_s, u"LENTA.jpg"_s}}}),
                                           "application/json", 500});
    CatalogoWebFotos::Busqueda busqueda;
    QList<CatalogoWebFotos::Respuesta> respuestas;
    busqueda.buscar(CatalogoWebFotos::cargar(), u"LENTA"_s, [&](const auto &r) { respuestas << r; });
    // The second answers at once (no API): the first never lands.
    Configuracion sinApi = CatalogoWebFotos::cargar();
    sinApi.apiUrl.clear();
    busqueda.buscar(sinApi, u"RAPIDA"_s, [&](const auto &r) { respuestas << r; });
    // Waits past the 500 ms delay, so a late answer would have had time to arrive and be counted.
    QTest::qWait(900);
    QCOMPARE(respuestas.size(), 1);
    // The surviving answer is the second search's first guess, which proves which of the two was
    // dropped.
    QCOMPARE(respuestas.first().items.first().nombreArchivo, u"RAPIDA.jpg"_s);
}

void TestCatalogoWebFotos::seleccionEntreBusquedas()
{
    // The answer is set by path, whatever the query, so the second search brings the same two
    // photos.
    m_server->setAnswer("/api/productos", {200,
                                           productos({QJsonObject{{u"ruta_img"_s, u"A.png"_s}, {u"Clave"_s, u"A"_s}},
                                                      QJsonObject{{u"ruta_img"_s, u"B.png"_s}, {u"Clave"_s, u"B"_s}}}),
                                           "application/json", 0});
    // Declared before the dialog, whose callback writes to it.
    QList<QStringList> adjuntadas;
    auto dialogo = abrir(u"A"_s, {}, &adjuntadas);
    QTRY_COMPARE(dialogo->resultados().size(), 2);
    auto *adjuntar = dialogo->findChild<QPushButton *>(u"btnAdjuntarCatalogo"_s);
    QCOMPARE(adjuntar->text(), u"Selecciona fotos"_s);
    QVERIFY(!adjuntar->isEnabled());
    QTest::mouseClick(dialogo->tiles().at(1), Qt::LeftButton);  // B
    dialogo->findChild<QLineEdit *>(u"campoBuscarCatalogo"_s)->setText(u"otra"_s);
    dialogo->_ejecutarBusqueda();
    QTRY_COMPARE(dialogo->resultados().size(), 2);
    QVERIFY(dialogo->tiles().at(1)->elegida());  // still chosen after the new search
    // The tiles are asked for again after the search instead of keeping earlier pointers, as a new
    // search may rebuild them.
    QTest::mouseClick(dialogo->tiles().at(0), Qt::LeftButton);  // A
    QCOMPARE(dialogo->findChild<QLabel *>(u"lblSeleccionCatalogo"_s)->text(), u"2 foto(s) seleccionada(s)"_s);
    QCOMPARE(adjuntar->text(), u"Adjuntar (2)"_s);
    QTest::mouseClick(adjuntar, Qt::LeftButton);
    // One call carries both addresses in the order they were chosen, B before A, not in the order
    // of the grid.
    QCOMPARE(adjuntadas, (QList<QStringList>{{m_base + u"/B.png"_s, m_base + u"/A.png"_s}}));
    QVERIFY(!dialogo->isVisible());
}

void TestCatalogoWebFotos::cuatroDescargasYAlCerrarSeDetienen()
{
    QJsonArray entradas;
    // Sixty entries exceed the cap of 50 tiles. The 120 ms delay on each image makes downloads
    // overlap and leaves many waiting when the dialog closes.
    for (int i = 0; i < 60; ++i) {
        entradas << QJsonObject{{u"ruta_img"_s, u"F%1.png"_s.arg(i)}};
        m_server->setAnswer("/img/F" + QByteArray::number(i) + ".png", {200, png(Qt::darkGreen), "image/png", 120});
    }
    m_server->setAnswer("/api/productos", {200, productos(entradas), "application/json", 0});
    auto dialogo = abrir(u"F"_s, {});
    QTRY_COMPARE(dialogo->resultados().size(), 50);  // at most 50 tiles
    // One search and at least eight images, so downloading is well under way before the limit is
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().size() >= 9, 5000);
    QVERIFY(dialogo->maximoDescargasVistas() <= CatalogoWebFotosDialog::kDescargasALaVez);
    // The upper limit alone would also hold for downloads made one by one; this shows that they do
    // run side by side.
    QVERIFY(dialogo->maximoDescargasVistas() >= 2);
    dialogo->reject();
    // The first wait lets requests already on their way reach the server and finish. The count
    // taken after it must then hold still through the second wait.
    QTest::qWait(400);
    const qsizetype tras = m_server->requests().size();
    QTest::qWait(400);
    QCOMPARE(m_server->requests().size(), tras);  // closed: nothing more is asked
    // One search and 50 images would be the total without the stop, so a smaller number shows that
    // the queue was dropped, not merely finished.
    QVERIFY(tras < 1 + 50);
}

void TestCatalogoWebFotos::configuracion()
{
    // The installation's defaults, from its settings file beside the program.
    const QString datos = m_env->root() + u"/data"_s;
    QDir().mkpath(datos);
    {
        // The block ends the QSettings object, whose destructor writes the file to disk before
        // anything reads it.
        QSettings ini(datos + u"/catalogo_web_fotos.ini"_s, QSettings::IniFormat);
        ini.setValue(u"base_url"_s, u"https://fotos.proveedor.mx/img/"_s);
        ini.setValue(u"api_url"_s, u"https://api.proveedor.mx/"_s);
        ini.setValue(u"token"_s, u"tok_instalacion"_s);
    }
    // From here on the defaults come from this folder. The dialog still opens with the values init
    // saved, so the two sets can be told apart below.
    AppPaths::setAssetsDir(datos);
    m_server->setAnswer("/api/productos", {200, productos({QJsonObject{{u"ruta_img"_s, u"A.png"_s}}}),
                                           "application/json", 0});
    auto dialogo = abrir(u"A"_s, {});
    QTRY_COMPARE(dialogo->resultados().size(), 1);
    QTest::mouseClick(dialogo->tiles().at(0), Qt::LeftButton);
    QCOMPARE(dialogo->seleccion().size(), 1);

    QString error;
    // An http API is refused: the token only travels encrypted.
    QVERIFY(!dialogo->_guardarConfiguracion(m_base, u"http://api.proveedor.mx"_s, u"nuevo"_s, &error));
    QCOMPARE(error, u"La URL de la API debe empezar con https://: el token solo se envía cifrado."_s);
    // A refused save changes nothing, so the photo chosen before it is still chosen.
    QCOMPARE(dialogo->seleccion().size(), 1);

    const qsizetype antes = m_server->requests().size();
    // Blank fields mean "use the installation's value", not "keep the saved one": the API and the
    // token come from the ini file although init saved others. The slashes at the end of the
    // folder are dropped.
    QVERIFY(dialogo->_guardarConfiguracion(m_base + u"///"_s, u"  "_s, u"   "_s, &error));
    QCOMPARE(dialogo->configuracion().baseUrl, m_base);
    QCOMPARE(dialogo->configuracion().apiUrl, u"https://api.proveedor.mx"_s);
    QCOMPARE(dialogo->configuracion().token, u"tok_instalacion"_s);
    QCOMPARE(dialogo->seleccion().size(), 0);  // saving clears the choice and searches again
    QCOMPARE(KeyValueStore::instance().getString(CatalogoWebFotos::kClaveBase), m_base);
    // The default token is written to the secret store as well, so saving leaves the settings
    // complete.
    QCOMPARE(m_secretos->valores.value(CatalogoWebFotos::kClaveToken), u"tok_instalacion"_s);
    Q_UNUSED(antes);

    // The loopback API is https, so this save passes the check that refused the earlier one, and
    // the token is stored without its spaces.
    QVERIFY(dialogo->_guardarConfiguracion(m_base, m_api, u" secreto-nuevo "_s, &error));
    QCOMPARE(m_secretos->valores.value(CatalogoWebFotos::kClaveToken), u"secreto-nuevo"_s);
    QVERIFY(m_secretos->llamadas.contains(u"guardar:catalogo_web_fotos_token"_s));
    // The token is nowhere in the settings file.
    QFile ini(KeyValueStore::instance().filePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray contenido = ini.readAll();
    // Finding the folder's address first proves that the file was really written; otherwise the
    // absences checked next would mean little. Even the token's key name must be missing.
    QVERIFY(contenido.contains(m_base.toUtf8()));
    QVERIFY(!contenido.contains("secreto-nuevo"));
    QVERIFY(!contenido.contains("tok_instalacion"));
    QVERIFY(!contenido.contains("catalogo_web_fotos_token"));
    // A new dialog reads the saved values.
    QCOMPARE(CatalogoWebFotos::cargar().token, u"secreto-nuevo"_s);

    // The settings dialog: reset puts the installation's values in its fields, unsaved.
    dialogo->_mostrarDialogoConfiguracion();
    auto *config = dialogo->findChild<QDialog *>(u"dialogoConfigCatalogo"_s);
    QVERIFY(config);
    QVERIFY(config->findChild<CampoFormulario *>(u"campoToken"_s)->textoOculto());
    QTest::mouseClick(config->findChild<QPushButton *>(u"btnRestablecerCatalogo"_s), Qt::LeftButton);
    QCOMPARE(config->findChild<CampoFormulario *>(u"campoUrlApi"_s)->text(), u"https://api.proveedor.mx"_s);
    // Reset only fills the fields: until the user saves, the stored token is still the one from
    // the last save.
    QCOMPARE(m_secretos->valores.value(CatalogoWebFotos::kClaveToken), u"secreto-nuevo"_s);
}

// Exercises the file-based store itself, which the other tests replace with a fake. A name that
// was never stored and one that was erased both read as nullopt, which differs from an empty
// secret.
void TestCatalogoWebFotos::almacenDeArchivoSoloDelUsuario()
{
    AlmacenSecretosArchivo almacen;
    QCOMPARE(almacen.leer(u"token_x"_s), std::nullopt);
    almacen.guardar(u"token_x"_s, u"s3cr3t"_s);
    QCOMPARE(almacen.leer(u"token_x"_s), std::optional<QString>(u"s3cr3t"_s));
    const QString archivo = AlmacenSecretosArchivo::carpeta() + u"/token_x.secreto"_s;
#ifndef Q_OS_WIN
    // Qt also reports what the current user may do, and those flags vary with who runs the test,
    // so they are masked out. What remains must be exactly read and write for the owner.
    QCOMPARE(QFile::permissions(archivo) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner);
    // For the folder the check is that the group and others can neither list it nor enter it.
    QCOMPARE(QFile::permissions(AlmacenSecretosArchivo::carpeta()) & (QFile::ReadGroup | QFile::ReadOther
                                                                      | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
#endif
    // A name cannot leave the folder.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, almacen.guardar(u"../fuera"_s, u"x"_s));
    almacen.borrar(u"token_x"_s);
    QVERIFY(!QFile::exists(archivo));
    QCOMPARE(almacen.leer(u"token_x"_s), std::nullopt);
}

void TestCatalogoWebFotos::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::newRow("1280") << 1280;
    QTest::newRow("500") << 500;
}

// Fills the dialog with five coloured photos and one that fails, then saves pictures of it and of
// its settings dialog at a wide and a narrow window width.
void TestCatalogoWebFotos::capturas()
{
    QFETCH(int, ancho);
    const QList<QColor> colores{QColor(0x2E, 0x7D, 0x32), QColor(0xC6, 0x28, 0x28), QColor(0x15, 0x65, 0xC0),
                                QColor(0xF9, 0xA8, 0x25), QColor(0x6A, 0x1B, 0x9A)};
    QJsonArray entradas;
    for (int i = 0; i < colores.size(); ++i) {
        entradas << QJsonObject{{u"ruta_img"_s, u"P%1.png"_s.arg(i)}, {u"Clave"_s, u"BAL-00%1"_s.arg(i)},
                                {u"Descripcion"_s, u"Balata delantera de disco para Italika FT150"_s}};
        m_server->setAnswer("/img/P" + QByteArray::number(i) + ".png", {200, png(colores.at(i)), "image/png", 0});
    }
    // The server has no image set for this name, so its tile must end in the failed state. It is
    // the sixth result, at position 5.
    entradas << QJsonObject{{u"ruta_img"_s, u"NO-HAY.png"_s}};
    m_server->setAnswer("/api/productos", {200, productos(entradas), "application/json", 0});
    auto dialogo = abrir(u"BAL-001"_s, u"BALATA DELANTERA 150 TRASERA"_s);
    m_ventana->resize(ancho, 900);
    QTRY_COMPARE(dialogo->resultados().size(), 6);
    // Waits until no tile is still loading, as a screenshot or a progress check taken earlier
    // would depend on timing.
    QTRY_VERIFY(std::all_of(dialogo->tiles().cbegin(), dialogo->tiles().cend(),
                            [](TileCatalogoWeb *t) { return t->estado() != TileCatalogoWeb::Estado::Cargando; }));
    // A loaded tile saw its whole size arrive.
    QCOMPARE(dialogo->tiles().at(0)->avance(), 1.0);
    QCOMPARE(dialogo->tiles().at(5)->estado(), TileCatalogoWeb::Estado::Fallo);
    QTest::mouseClick(dialogo->tiles().at(1), Qt::LeftButton);
    QTest::mouseClick(dialogo->tiles().at(3), Qt::LeftButton);
    asentar();
    saveScreenshot(dialogo.get(), u"catalogo_web_fotos_%1"_s.arg(ancho));
    dialogo->_mostrarDialogoConfiguracion();
    asentar();
    auto *config = dialogo->findChild<QDialog *>(u"dialogoConfigCatalogo"_s);
    QVERIFY(config);
    // The width follows the window but stops at 520: a window of 1280 gives 520, and one of 500
    // gives 460, leaving a margin of 40.
    config->resize(qMin(520, ancho - 40), config->sizeHint().height());
    asentar();
    saveScreenshot(config, u"catalogo_web_config_%1"_s.arg(ancho));
    config->reject();
}

// Widgets are built and drawn here, so the tests need a full QApplication.
QTEST_MAIN(TestCatalogoWebFotos)
#include "test_catalogo_web_fotos.moc"
