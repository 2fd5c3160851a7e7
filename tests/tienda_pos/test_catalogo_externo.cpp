/*
 * Runs the external catalogue search against small HTTP servers on the loopback interface and
 * checks what goes out and what comes back. Each test starts with a new environment and server,
 * stores provider rows, sets canned replies and calls buscar, which waits for one result holding
 * the products and the errors by provider. The requests that the servers recorded show which paths
 * and headers left the program. A few tests need no exchange: they check the static functions that
 * build addresses, read numbers and parse a product.
 */
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/tienda_pos/services/catalogo_externo_service.h"
#include "platform/http_client_factory.h"
#include "database/db_error.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
// A file that cannot be opened gives empty bytes, so the certificate or key built from them is
// null and the trouble appears later, in the TLS tests.
QByteArray leerDatos(const QString &ruta)
{
    QFile archivo(testDataPath(ruta));
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}
QSslCertificate certificadoPrueba()
{
    return QSslCertificate(leerDatos(u"tls/selfsigned.crt"_s), QSsl::Pem);
}
QSslKey llavePrueba()
{
    return QSslKey(leerDatos(u"tls/selfsigned.key"_s), QSsl::Rsa, QSsl::Pem);
}
// The same wording is expected when a search refuses the provider and when saveProveedorDatos
// refuses the row, so a change to it touches both.
const QString kSinCifrar = u"Un proveedor con token de acceso solo se consulta por https://. "
                           "Cambia la dirección a https:// o quita el token; el token no se envía sin cifrar."_s;
const QString kRedireccionConToken =
    u"El servidor redirigió la consulta a otra dirección; por seguridad no se siguió con el token de acceso"_s;
} // namespace

class TestCatalogoExterno : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The test certificate is the one root the program trusts here, so https to the
        // loopback servers is verified like any other.
        QSslConfiguration contexto = QSslConfiguration::defaultConfiguration();
        contexto.setCaCertificates({certificadoPrueba()});
        MyHttpOverrides::install(contexto);
    }
    // Qt Test calls init and cleanup around every data row as well as every plain test, so
    // providers, answers and recorded requests do not carry over.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->start());
    }
    void cleanup()
    {
        m_server.reset();
        m_env.reset();
    }

    void direccionCatalogo_data();
    void direccionCatalogo();
    void numeros_data();
    void numeros();
    void direccionImagen_data();
    void direccionImagen();
    void camposDelProducto();

    void formasDeRespuesta_data();
    void formasDeRespuesta();
    void pedidoConCabecerasYTexto_data();
    void pedidoConCabecerasYTexto();
    void respuestaLentaSeAgota();
    void respuestaEnormeFalla();
    void servidorCaidoEsFalla();
    void direccionSinEsquemaEsFalla();
    void redirecciones_data();
    void redirecciones();
    void tokenPorHttpNoSeEnvia_data();
    void tokenPorHttpNoSeEnvia();
    void tokenPorHttpNoSeGuarda();

    void unProveedorFallaYOtroResponde();
    void proveedorSinNombre();
    void mismoNombreDejaUnError();
    void sinProveedoresNoPide_data();
    void sinProveedoresNoPide();
    void lecturaFallidaDeProveedoresLlegaAlLlamador();

private:
    // Saves a provider row and returns its id. It goes through saveProveedorDatos, so a token with
    // an http address throws Rechazo; a test that needs such a row inserts it directly.
    qint64 proveedor(const QString &nombre, const QString &urlApi, const QString &token = {},
                     const QString &imagenes = {}, bool activo = true);
    std::optional<ResultadoConsultaExterna> buscar(const QString &texto, CatalogoExternoService::Limites limites = {});
    // m_server answers over https from now on.
    void usarTls()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS backend");
        // This is another server with its own address, so call usarTls before reading
        // m_server->url or setting an answer.
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->useTls(certificadoPrueba(), llavePrueba());
        QVERIFY(m_server->start());
    }
    // The header declares latin1, yet formasDeRespuesta expects a Latin-1 body to fail as invalid
    // UTF-8, so the service must not go by the declared charset.
    void responder(const QByteArray &path, int status, const QByteArray &body, int delayMs = 0)
    {
        m_server->setAnswer(path, {status, body, "application/json; charset=latin1", delayMs});
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

qint64 TestCatalogoExterno::proveedor(const QString &nombre, const QString &urlApi, const QString &token,
                                      const QString &imagenes, bool activo)
{
    return DatabaseHelper::instance().catalogo().saveProveedorDatos({{u"nombre"_s, nombre},
                                                                     {u"url_api"_s, urlApi},
                                                                     {u"token_auth"_s, token},
                                                                     {u"url_imagenes"_s, imagenes},
                                                                     {u"activo"_s, activo ? 1 : 0}});
}

// Turns the asynchronous search into a plain call by running the event loop until the callback has
// stored its result. An empty optional means nothing arrived within 20 seconds, which is different
// from a result without products.
std::optional<ResultadoConsultaExterna> TestCatalogoExterno::buscar(const QString &texto,
                                                                    CatalogoExternoService::Limites limites)
{
    CatalogoExternoService servicio(limites);
    std::optional<ResultadoConsultaExterna> resultado;
    QObject contexto;
    servicio.buscarEnTodosLosProveedores(&contexto, texto, [&](ResultadoConsultaExterna r) { resultado = r; });
    // Polls until the answer came; the service bounds each call by its own time-out.
    (void)QTest::qWaitFor([&] { return resultado.has_value(); }, 20000);
    return resultado;
}

// Trailing slashes do not count. An address that ends in productos is kept, one that ends in api
// gets /productos, and a bare server gets /api/productos.
void TestCatalogoExterno::direccionCatalogo_data()
{
    QTest::addColumn<QString>("urlApi");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("api con diagonal") << u"https://p.mx/api/"_s << u"https://p.mx/api/productos"_s;
    QTest::newRow("productos con diagonal") << u"https://p.mx/api/productos/"_s << u"https://p.mx/api/productos"_s;
    QTest::newRow("servidor solo") << u"https://p.mx"_s << u"https://p.mx/api/productos"_s;
    QTest::newRow("varias diagonales") << u"https://p.mx///"_s << u"https://p.mx/api/productos"_s;
    // The api ending is recognised in capitals too but keeps its spelling, as a server may treat
    // paths as case-sensitive.
    QTest::newRow("API en mayúsculas conserva su forma") << u"https://p.mx/API"_s << u"https://p.mx/API/productos"_s;
    QTest::newRow("con subcarpeta") << u"http://p.mx:8080/tienda/api"_s << u"http://p.mx:8080/tienda/api/productos"_s;
}

void TestCatalogoExterno::direccionCatalogo()
{
    QFETCH(QString, urlApi);
    QFETCH(QString, esperada);
    QCOMPARE(CatalogoExternoService::direccionCatalogo(urlApi), esperada);
}

void TestCatalogoExterno::numeros_data()
{
    QTest::addColumn<QJsonValue>("valor");
    QTest::addColumn<double>("esperado");
    QTest::newRow("número JSON") << QJsonValue(120) << 120.0;
    QTest::newRow("texto con miles") << QJsonValue(u"2,500.75"_s) << 2500.75;
    // Commas are removed and the point stays the decimal mark, so 2.500,75 becomes 2.50075, not
    // 2500.75.
    QTest::newRow("comas como miles") << QJsonValue(u"2.500,75"_s) << 2.50075;
    // A currency sign makes the text no number, and that counts as 0 rather than an error.
    QTest::newRow("signo de moneda") << QJsonValue(u"$120"_s) << 0.0;
    QTest::newRow("espacios y exponente") << QJsonValue(u"  -1.5e2 "_s) << -150.0;
    QTest::newRow("texto vacío") << QJsonValue(u""_s) << 0.0;
    QTest::newRow("verdadero") << QJsonValue(true) << 0.0;
    // 1e999 is beyond the range of a double; the result must be 0 here, not infinity.
    QTest::newRow("infinito en texto") << QJsonValue(u"1e999"_s) << 0.0;
    QTest::newRow("arreglo") << QJsonValue(QJsonArray{1}) << 0.0;
}

void TestCatalogoExterno::numeros()
{
    QFETCH(QJsonValue, valor);
    QFETCH(double, esperado);
    // QCOMPARE allows doubles a tiny relative difference, but against 0.0 nothing except zero
    // passes.
    QCOMPARE(CatalogoExternoService::numeroDe(valor), esperado);
}

// ruta is used as it stands when absolute, joined to the server when it begins with a slash, and
// joined to base otherwise. When ruta is empty, the last part of archivo is joined to base.
void TestCatalogoExterno::direccionImagen_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("esperada");
    const QString origen = u"http://p.mx:8080"_s;
    const QString base = origen + u"/api/imagenes/"_s;
    QTest::newRow("absoluta") << u"https://cdn.mx/a.jpg"_s << u""_s << base << u"https://cdn.mx/a.jpg"_s;
    QTest::newRow("desde la raíz") << u"/img/p1.jpg"_s << u""_s << base << u"http://p.mx:8080/img/p1.jpg"_s;
    QTest::newRow("relativa") << u"p1.jpg"_s << u""_s << base << u"http://p.mx:8080/api/imagenes/p1.jpg"_s;
    // base lacks its final slash, so one is put in; plain joining would give fp1.jpg.
    QTest::newRow("base sin diagonal") << u"p1.jpg"_s << u""_s << u"https://img.mx/f"_s << u"https://img.mx/f/p1.jpg"_s;
    // The test for an absolute address is case-sensitive, so this one is treated as a relative
    // path.
    QTest::newRow("esquema en mayúsculas es relativo")
        << u"HTTP://x/a.jpg"_s << u""_s << base << u"http://p.mx:8080/api/imagenes/HTTP://x/a.jpg"_s;
    QTest::newRow("archivo de Windows") << u""_s << u"C:\\fotos\\motor\\p1.jpg"_s << base
                                        << u"http://p.mx:8080/api/imagenes/p1.jpg"_s;
    QTest::newRow("archivo con diagonales")
        << u""_s << u"fotos/p2.png"_s << base << u"http://p.mx:8080/api/imagenes/p2.png"_s;
    // Nothing follows the last backslash, so there is no file name, and the result is empty rather
    // than the bare folder.
    QTest::newRow("archivo que acaba en \\") << u""_s << u"C:\\fotos\\"_s << base << u""_s;
    QTest::newRow("nada") << u""_s << u""_s << base << u""_s;
}

void TestCatalogoExterno::direccionImagen()
{
    QFETCH(QString, ruta);
    QFETCH(QString, archivo);
    QFETCH(QString, base);
    QFETCH(QString, esperada);
    QCOMPARE(CatalogoExternoService::direccionImagen(ruta, archivo, u"http://p.mx:8080"_s, base), esperada);
}

void TestCatalogoExterno::camposDelProducto()
{
    // A field may be spelled in more than one way. Clave is null here, so clave is read instead
    // and trimmed to FT-150; CLAVE in capitals is not among the accepted spellings.
    const QJsonObject json = QJsonDocument::fromJson(R"({
        "Id": 7, "Clave": null, "clave": " FT-150 ", "Descripcion": "Balata delantera",
        "Precio": "1,250.50", "Existencia": 3, "existencia_sucursal": "2",
        "LineaNombre": "Frenos", "Compatibilidades": ["A", "B"], "RutaImgUrl": "/img/b.jpg",
        "CLAVE": "ignorada"})")
                                 .object();
    const ProductoExterno p =
        ProductoExterno::fromJson(json, u"http://p.mx"_s, u"http://p.mx/api/imagenes/"_s, 4, u"Moto Partes"_s);
    QCOMPARE(p.clave, u"FT-150"_s);
    QCOMPARE(p.descripcion, u"Balata delantera"_s);
    QCOMPARE(p.precio, 1250.50);
    QCOMPARE(p.existencia, 3.0);
    QCOMPARE(p.existenciaSucursal, 2.0);
    QCOMPARE(p.linea, u"Frenos"_s);
    QCOMPARE(p.compatibilidades, u"[A, B]"_s);
    QCOMPARE(p.imagenUrl, u"http://p.mx/img/b.jpg"_s);
    QCOMPARE(p.proveedorId, 4);
    QCOMPARE(p.proveedorNombre, u"Moto Partes"_s);

    const ProductoExterno vacio = ProductoExterno::fromJson(QJsonObject{{u"CLAVE"_s, u"x"_s}}, {}, {}, 0, {});
    QCOMPARE(vacio.clave, QString());
    QCOMPARE(vacio.precio, 0.0);
    QCOMPARE(vacio.imagenUrl, QString());
}

void TestCatalogoExterno::formasDeRespuesta_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("claves"); // the items, in reply order
    QTest::addColumn<QString>("error");      // empty: no error

    const QByteArray dos = R"([{"Clave":"A1","Precio":10},{"Clave":"B2","Precio":5}])";
    QTest::newRow("arreglo") << 200 << dos << QStringList{u"A1"_s, u"B2"_s} << QString();
    QTest::newRow("objeto con data") << 200 << QByteArray("{\"data\":" + dos + "}") << QStringList{u"A1"_s, u"B2"_s}
                                     << QString();
    // productos is present but not an array, so the array under items is used instead.
    QTest::newRow("productos texto, items arreglo")
        << 200 << QByteArray(R"({"productos":"x","items":[{"clave":"C3"}]})") << QStringList{u"C3"_s} << QString();
    // Valid JSON without a list of items means no products, not an error; the bare text and number
    // below are treated alike.
    QTest::newRow("productos objeto sin arreglos")
        << 200 << QByteArray(R"({"productos":{"a":1}})") << QStringList() << QString();
    QTest::newRow("elementos que no son objetos se saltan")
        << 200 << QByteArray(R"([1,"x",null,{"Clave":"D4"},[]])") << QStringList{u"D4"_s} << QString();
    QTest::newRow("texto suelto") << 200 << QByteArray(R"("hola")") << QStringList() << QString();
    QTest::newRow("número suelto") << 200 << QByteArray("42") << QStringList() << QString();
    QTest::newRow("cuerpo vacío") << 200 << QByteArray() << QStringList() << u"El servidor respondió sin datos"_s;
    // An empty body and a blank one are told apart: the first has no data, the second is invalid
    // JSON.
    QTest::newRow("solo espacios") << 200 << QByteArray("   ") << QStringList()
                                   << u"La respuesta del servidor no es JSON válido"_s;
    QTest::newRow("JSON cortado") << 200 << QByteArray(R"([{"Clave":"A1")") << QStringList()
                                  << u"La respuesta del servidor no es JSON válido"_s;
    QTest::newRow("HTML") << 200 << QByteArray("<html>error</html>") << QStringList()
                          << u"La respuesta del servidor no es JSON válido"_s;
    QTest::newRow("dos valores") << 200 << QByteArray("1,2") << QStringList()
                                 << u"La respuesta del servidor no es JSON válido"_s;
    // The byte ed is í in Latin-1 but not valid UTF-8 here. The a after it is written \x61 because
    // a plain a would be read as part of the hex escape.
    QTest::newRow("no es UTF-8") << 200 << QByteArray("[{\"Clave\":\"buj\xed\x61\"}]") << QStringList()
                                 << u"La respuesta del servidor no es texto UTF-8 válido"_s;
    // This body parses well with status 200, so here it is the status alone that keeps its
    // products out.
    QTest::newRow("error 500 con productos") << 500 << dos << QStringList() << u"Error del servidor remoto (500)"_s;
    QTest::newRow("error 404") << 404 << QByteArray("no") << QStringList() << u"Error del servidor remoto (404)"_s;
    // Of the statuses tried, 200 is the one accepted; even another success code with a good body
    // is an error.
    QTest::newRow("otro 2xx") << 201 << dos << QStringList() << u"Error del servidor remoto (201)"_s;
}

void TestCatalogoExterno::formasDeRespuesta()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, claves);
    QFETCH(QString, error);

    // The address ends in /api/, so the request arrives at /api/productos, the path that responder
    // sets below.
    proveedor(u"Central"_s, m_server->url(u"/api/"_s).toString());
    responder("/api/productos", status, body);
    const auto resultado = buscar(u"balata"_s);
    QVERIFY(resultado);
    QStringList vistas;
    for (const ProductoExterno &p : resultado->productos)
        vistas << p.clave;
    QCOMPARE(vistas, claves);
    QCOMPARE(resultado->error(u"Central"_s), error);
    // The count is checked as well, to catch an error stored under another name than the one asked
    // for above.
    QCOMPARE(resultado->errores.size(), error.isEmpty() ? 0 : 1);
}

void TestCatalogoExterno::pedidoConCabecerasYTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("ruta");
    QTest::addColumn<QByteArray>("autorizacion");
    // The outer spaces are trimmed before encoding, and the inner one becomes %20, not a plus
    // sign.
    QTest::newRow("espacio") << u"  filtro aceite "_s << u""_s
                             << QByteArray("/api/productos?q=filtro%20aceite&limit=50") << QByteArray();
    // í is encoded as its UTF-8 bytes C3 AD and the slash as %2F. The token loses its outer spaces
    // before Bearer is put in front.
    QTest::newRow("acento y diagonal") << u"bujía 3/8"_s << u"  abc.123 "_s
                                       << QByteArray("/api/productos?q=buj%C3%ADa%203%2F8&limit=50")
                                       << QByteArray("Bearer abc.123");
    QTest::newRow("signos no reservados")
        << u"a&b=c!*'()~"_s << u""_s << QByteArray("/api/productos?q=a%26b%3Dc!*'()~&limit=50") << QByteArray();
}

void TestCatalogoExterno::pedidoConCabecerasYTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, token);
    QFETCH(QByteArray, ruta);
    QFETCH(QByteArray, autorizacion);

    // A token cannot be saved with an http address, so the server changes to https before its
    // address is read below.
    if (!token.trimmed().isEmpty())
        usarTls();
    // The spaces at the end of the address must be trimmed, or the request path would not match.
    proveedor(u"Central"_s, m_server->url(u"/api/"_s).toString() + u"  "_s, token);
    responder("/api/productos", 200, "[]");
    const auto resultado = buscar(texto);
    QVERIFY(resultado);
    QCOMPARE(resultado->errores.size(), 0);
    QCOMPARE(m_server->requests().size(), 1);
    const LoopbackHttpServer::Request pedido = m_server->requests().constFirst();
    QCOMPARE(pedido.method, QByteArray("GET"));
    QCOMPARE(pedido.path, ruta);
    QCOMPARE(pedido.headers.value("accept"), QByteArray("application/json"));
    // Without a token the header is absent, and value() then gives the empty array that the row
    // expects.
    QCOMPARE(pedido.headers.value("authorization"), autorizacion);
    QVERIFY(!pedido.headers.contains("cookie"));
    QVERIFY(pedido.body.isEmpty());
}

void TestCatalogoExterno::respuestaLentaSeAgota()
{
    proveedor(u"Lento"_s, m_server->url(u"/api"_s).toString());
    // The reply takes 1500 ms and the limit below is 300 ms, so the time-out comes first by a wide
    // margin.
    responder("/api/productos", 200, R"([{"Clave":"A1"}])", 1500);
    const auto resultado = buscar(u"aceite"_s, {300, 1024 * 1024});
    QVERIFY(resultado);
    QVERIFY(resultado->productos.isEmpty());
    QCOMPARE(resultado->error(u"Lento"_s), u"Tiempo de espera agotado (timeout 8s)"_s);
}

void TestCatalogoExterno::respuestaEnormeFalla()
{
    proveedor(u"Enorme"_s, m_server->url(u"/"_s).toString());
    // Builds 334 items of 15 bytes and a last one, 5025 bytes in all against a limit of 1024. The
    // JSON is valid, so its size is what has to be refused.
    QByteArray body = "[";
    while (body.size() < 5000)
        body += R"({"Clave":"A1"},)";
    body += R"({"Clave":"Z"}])";
    responder("/api/productos", 200, body);
    const auto resultado = buscar(u"aceite"_s, {5000, 1024});
    QVERIFY(resultado);
    QVERIFY(resultado->productos.isEmpty());
    QCOMPARE(resultado->error(u"Enorme"_s), u"La respuesta del servidor es demasiado grande"_s);
}

void TestCatalogoExterno::servidorCaidoEsFalla()
{
    // Read while the server still exists, because the next line destroys it.
    const QString direccion = m_server->url(u"/api"_s).toString();
    m_server.reset(); // nobody listens on that port any more
    proveedor(u"Apagado"_s, direccion);
    const auto resultado = buscar(u"aceite"_s, {2000, 1024});
    QVERIFY(resultado);
    QVERIFY(resultado->productos.isEmpty());
    QCOMPARE(resultado->error(u"Apagado"_s), u"El servidor rechazó la conexión"_s);
}

// Neither address is http or https, so each provider gets its own error and the search still ends
// with a result.
void TestCatalogoExterno::direccionSinEsquemaEsFalla()
{
    proveedor(u"Archivo"_s, u"file:///etc/passwd"_s);
    proveedor(u"Roto"_s, u"no es una dirección"_s);
    const auto resultado = buscar(u"aceite"_s);
    QVERIFY(resultado);
    QCOMPARE(resultado->error(u"Archivo"_s), u"Dirección del servidor no válida"_s);
    QCOMPARE(resultado->error(u"Roto"_s), u"Dirección del servidor no válida"_s);
}

// With a token, a redirect is followed when scheme, host and port all stay the same. Without one,
// another port is allowed too, but not a step from https down to http.
void TestCatalogoExterno::redirecciones_data()
{
    QTest::addColumn<bool>("conToken");
    QTest::addColumn<QString>("destino"); // where /api/productos sends the query
    QTest::addColumn<bool>("seSigue");
    QTest::addColumn<QString>("error");
    QTest::newRow("mismo servidor, ruta relativa, con token") << true << u"mismo-relativo"_s << true << QString();
    QTest::newRow("mismo servidor, dirección completa, con token") << true << u"mismo-absoluto"_s << true << QString();
    QTest::newRow("otro host, con token") << true << u"otro-host"_s << false << kRedireccionConToken;
    QTest::newRow("otro puerto, con token") << true << u"otro-puerto"_s << false << kRedireccionConToken;
    QTest::newRow("otro esquema, con token") << true << u"otro-esquema"_s << false << kRedireccionConToken;
    QTest::newRow("otro puerto, sin token") << false << u"otro-puerto"_s << true << QString();
    QTest::newRow("a http, sin token") << false << u"otro-esquema"_s << false
                                        << u"El servidor redirigió a una dirección no segura"_s;
}

// The provider answers at https://127.0.0.1:<A>; its token may go only where A is.
void TestCatalogoExterno::redirecciones()
{
    QFETCH(bool, conToken);
    QFETCH(QString, destino);
    QFETCH(bool, seSigue);
    QFETCH(QString, error);
    usarTls();
    // Uses the same certificate as m_server, so a redirect that is not followed here cannot be put
    // down to a failed TLS check.
    LoopbackHttpServer otroPuerto;
    otroPuerto.useTls(certificadoPrueba(), llavePrueba());
    LoopbackHttpServer enClaro; // plain http
    QVERIFY(otroPuerto.start());
    QVERIFY(enClaro.start());
    const QByteArray items = R"([{"Clave":"R1"}])";
    // The three servers hold the same answer at the target path, so a redirect that is not
    // followed was refused, not lost to a missing page.
    for (LoopbackHttpServer *s : {m_server.get(), &otroPuerto, &enClaro})
        s->setAnswer("/v2/api/productos", {200, items, "application/json", 0});

    const QUrl mismo = m_server->url(u"/v2/api/productos"_s);
    QUrl otroHost = mismo; // the same server under another name
    otroHost.setHost(u"localhost"_s);
    const QHash<QString, QByteArray> ubicaciones{
        {u"mismo-relativo"_s, "/v2/api/productos?q=x"},
        {u"mismo-absoluto"_s, mismo.toEncoded()},
        {u"otro-host"_s, otroHost.toEncoded()},
        {u"otro-puerto"_s, otroPuerto.url(u"/v2/api/productos"_s).toEncoded()},
        {u"otro-esquema"_s, enClaro.url(u"/v2/api/productos"_s).toEncoded()},
    };
    m_server->setRedirect("/api/productos", 302, ubicaciones.value(destino));
    proveedor(u"Central"_s, m_server->url(u"/api"_s).toString(), conToken ? u"secreto"_s : QString());

    const auto resultado = buscar(u"balata"_s);
    QVERIFY(resultado);
    QCOMPARE(resultado->error(u"Central"_s), error);
    QCOMPARE(resultado->productos.size(), seSigue ? 1 : 0);
    if (seSigue)
        QCOMPARE(resultado->productos.constFirst().proveedorNombre, u"Central"_s);

    QList<LoopbackHttpServer::Request> pedidos;
    // m_server comes first in the list, so pedidos starts with the original query, and entry 1 is
    // the redirected one whichever server received it.
    for (LoopbackHttpServer *s : {m_server.get(), &otroPuerto, &enClaro})
        pedidos += s->requests();
    QCOMPARE(pedidos.size(), seSigue ? 2 : 1);
    const QByteArray bearer = conToken ? QByteArray("Bearer secreto") : QByteArray();
    QCOMPARE(pedidos.constFirst().headers.value("authorization"), bearer);
    if (seSigue) {
        // Within its own server the token goes on; nowhere else does it arrive.
        const bool mismoServidor = destino.startsWith(u"mismo"_s);
        QCOMPARE(pedidos.at(1).headers.value("authorization"), mismoServidor ? bearer : QByteArray());
        QVERIFY(pedidos.at(1).path.startsWith("/v2/api/productos"));
    } else {
        // Not followed at all: the first server alone was asked, once.
        QCOMPARE(m_server->requests().size(), 1);
    }
}

void TestCatalogoExterno::tokenPorHttpNoSeEnvia_data()
{
    QTest::addColumn<QString>("esquema");
    QTest::newRow("http") << u"http"_s;
    // URL schemes ignore case, so a check for lower-case http alone would miss this row.
    QTest::newRow("HTTP en mayúsculas") << u"HTTP"_s;
}

// A row an older file or another program left: asked over http with a token, it is
// refused before any byte goes out, while the other providers still answer.
void TestCatalogoExterno::tokenPorHttpNoSeEnvia()
{
    QFETCH(QString, esquema);
    LoopbackHttpServer abierto;
    QVERIFY(abierto.start());
    abierto.setAnswer("/api/productos", {200, R"([{"Clave":"A1"}])", "application/json", 0});
    responder("/api/productos", 200, R"([{"Clave":"B1"}])");
    QString direccion = m_server->url(u"/api"_s).toString();
    // The address begins with http, so replacing four characters swaps the scheme and leaves host
    // and port alone.
    direccion.replace(0, 4, esquema);
    // Inserted directly, because saveProveedorDatos would refuse this row.
    DatabaseHelper::instance().database().rawInsert(
        u"INSERT INTO proveedores_datos (nombre, url_api, token_auth, activo, es_default) VALUES (?, ?, ?, 1, 0)"_s,
        {u"Con token"_s, direccion, u"secreto"_s});
    proveedor(u"Sin token"_s, abierto.url(u"/api"_s).toString());

    const auto resultado = buscar(u"balata"_s);
    QVERIFY(resultado);
    QCOMPARE(resultado->error(u"Con token"_s), kSinCifrar);
    QCOMPARE(resultado->productos.size(), 1);
    // m_server is set to answer B1, so A1 alone shows that the result came from the other
    // provider.
    QCOMPARE(resultado->productos.constFirst().clave, u"A1"_s);
    QVERIFY(m_server->requests().isEmpty());
}

void TestCatalogoExterno::tokenPorHttpNoSeGuarda()
{
    CatalogoDb &catalogo = DatabaseHelper::instance().catalogo();
    const QString enClaro = m_server->url(u"/api"_s).toString();
    // A try block rather than QVERIFY_THROWS_EXCEPTION, because the message is compared too.
    try {
        proveedor(u"Central"_s, enClaro, u"secreto"_s);
        QFAIL("an http provider with a token was saved");
    } catch (const Rechazo &rechazo) {
        QCOMPARE(rechazo.message(), kSinCifrar);
    }
    try {
        // An address without a scheme is not https, so it is refused together with a token.
        proveedor(u"Central"_s, u"p.mx/api"_s, u"secreto"_s);
        QFAIL("a provider without a scheme was saved with a token");
    } catch (const Rechazo &rechazo) {
        QCOMPARE(rechazo.message(), kSinCifrar);
    }
    QVERIFY(catalogo.getProveedoresDatos().isEmpty());

    // Editing only the token, or only the address, is judged on the row as it would be.
    const qint64 sinToken = proveedor(u"Central"_s, enClaro);
    const qint64 seguro = proveedor(u"Seguro"_s, u"https://p.mx/api"_s, u"secreto"_s);
    // The map holds just the id and the changed column; the other one is taken from the stored
    // row. Here the stored http address rules out the new token, and on the next line the stored
    // token rules out the new http address.
    QVERIFY_THROWS_EXCEPTION(Rechazo, catalogo.saveProveedorDatos({{u"id"_s, sinToken}, {u"token_auth"_s, u"x"_s}}));
    QVERIFY_THROWS_EXCEPTION(Rechazo, catalogo.saveProveedorDatos({{u"id"_s, seguro}, {u"url_api"_s, enClaro}}));
    // A refused edit must leave the row as it was.
    QCOMPARE(rowText(*catalogo.getProveedorDatosById(sinToken), u"token_auth"_s), QString());
    QCOMPARE(rowText(*catalogo.getProveedorDatosById(seguro), u"url_api"_s), u"https://p.mx/api"_s);
    // A blank token is no token.
    catalogo.saveProveedorDatos({{u"id"_s, sinToken}, {u"token_auth"_s, u"   "_s}});
}

void TestCatalogoExterno::unProveedorFallaYOtroResponde()
{
    LoopbackHttpServer segundo;
    QVERIFY(segundo.start());
    proveedor(u"Alfa"_s, m_server->url(u"/api"_s).toString());
    // This address already ends in productos/, so the request goes to /api/productos and not to a
    // doubled path.
    const qint64 beta = proveedor(u"Beta"_s, segundo.url(u"/api/productos/"_s).toString());
    // Alfa's reply holds a product, but its status is 500, so X must not appear among the results.
    responder("/api/productos", 500, R"([{"Clave":"X"}])");
    segundo.setAnswer("/api/productos", {200, R"({"items":[{"Clave":"B1"},{"Clave":"B2"}]})", "application/json", 0});

    const auto resultado = buscar(u"aceite"_s);
    QVERIFY(resultado);
    QCOMPARE(resultado->productos.size(), 2);
    QCOMPARE(resultado->productos.at(0).clave, u"B1"_s);
    QCOMPARE(resultado->productos.at(1).proveedorId, beta);
    QCOMPARE(resultado->productos.at(1).proveedorNombre, u"Beta"_s);
    QCOMPARE(resultado->errores.size(), 1);
    QCOMPARE(resultado->errores.constFirst().first, u"Alfa"_s);
    QVERIFY(resultado->errores.constFirst().second.endsWith(u"(500)"_s));
}

void TestCatalogoExterno::proveedorSinNombre()
{
    LoopbackHttpServer segundo;
    QVERIFY(segundo.start());
    // Ordered by name: the unnamed ones come first.
    proveedor(u""_s, segundo.url(u"/api"_s).toString());
    proveedor(u""_s, m_server->url(u"/api"_s).toString());
    segundo.setAnswer("/api/productos", {200, R"([{"Clave":"S1"}])", "application/json", 0});
    responder("/api/productos", 500, "");

    const auto resultado = buscar(u"aceite"_s);
    QVERIFY(resultado);
    QCOMPARE(resultado->productos.size(), 1);
    // The first nameless provider is called Proveedor and the second Proveedor 2, which keeps
    // their errors apart, as errors are kept one to a name.
    QCOMPARE(resultado->productos.constFirst().proveedorNombre, u"Proveedor"_s);
    QCOMPARE(resultado->errores.size(), 1);
    QCOMPARE(resultado->errores.constFirst().first, u"Proveedor 2"_s);
}

void TestCatalogoExterno::mismoNombreDejaUnError()
{
    LoopbackHttpServer segundo;
    QVERIFY(segundo.start());
    proveedor(u"Sucursal"_s, m_server->url(u"/api"_s).toString());
    proveedor(u"Sucursal"_s, segundo.url(u"/api"_s).toString());
    responder("/api/productos", 500, "");
    segundo.setAnswer("/api/productos", {503, "", "text/plain", 0});

    const auto resultado = buscar(u"aceite"_s);
    QVERIFY(resultado);
    // Errors are kept by name, so the 503 of the later row replaces the 500 of the earlier one.
    QCOMPARE(resultado->errores.size(), 1);
    QCOMPARE(resultado->errores.constFirst().first, u"Sucursal"_s);
    QCOMPARE(resultado->errores.constFirst().second, u"Error del servidor remoto (503)"_s);
}

void TestCatalogoExterno::sinProveedoresNoPide_data()
{
    QTest::addColumn<bool>("activo");
    QTest::addColumn<QString>("url");
    QTest::newRow("inactivo") << false << u"http://127.0.0.1:1/api"_s;
    // A row that is active but has a blank address counts as no provider.
    QTest::newRow("sin dirección") << true << u"   "_s;
}

void TestCatalogoExterno::sinProveedoresNoPide()
{
    QFETCH(bool, activo);
    QFETCH(QString, url);
    proveedor(u"Nada"_s, url, {}, {}, activo);
    const auto resultado = buscar(u"aceite"_s);
    QVERIFY(resultado);
    QVERIFY(resultado->productos.isEmpty());
    QCOMPARE(resultado->errores.size(), 1);
    // The notice comes back as an error under a made-up provider name, through the same callback
    // as any other result.
    QCOMPARE(resultado->errores.constFirst().first, u"Sin Configuración"_s);
    QCOMPARE(resultado->errores.constFirst().second,
             u"No hay APIs de proveedores ni sucursales configuradas en Configuración General."_s);
    QVERIFY(m_server->requests().isEmpty());
}

void TestCatalogoExterno::lecturaFallidaDeProveedoresLlegaAlLlamador()
{
    proveedor(u"Central"_s, m_server->url(u"/api"_s).toString());
    // Set after the provider is saved, or the insert itself could be hit.
    DatabaseHelper::instance().database().injectFailure(u"proveedores_datos"_s);
    CatalogoExternoService servicio({});
    bool llamado = false;
    QVERIFY_THROWS_EXCEPTION(std::exception, servicio.buscarEnTodosLosProveedores(
                                                 this, u"aceite"_s, [&](ResultadoConsultaExterna) { llamado = true; }));
    // Runs what may be queued, so a callback that came late, on top of the exception, would be
    // noticed.
    QCoreApplication::processEvents();
    QVERIFY(!llamado);
    QVERIFY(m_server->requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestCatalogoExterno)
#include "test_catalogo_externo.moc"
