/*
 * Checks the texts, picture link and file name that FichaProducto builds for sharing a part,
 * without opening a window. Stock products go through deProducto, which fills in defaults and
 * resolves the photo link, and then through textoProducto. Supplier products go straight to
 * textoProveedor and textoCopiaConsulta, which agree except on one compatibility wording. Expected
 * texts are written out line by line in the data tables, so a changed emoji, label or line break
 * fails a row. The database matters only to the photo link, because a bare file name is joined to
 * the default provider's image folder.
 */
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/tienda_pos/services/catalogo_externo_service.h"
#include "features/tienda_pos/services/catalogo_pos.h"
#include "features/tienda_pos/services/ficha_producto.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Lets a supplier product be a column of a test data table. The macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ProductoExterno)

namespace {
const QString kMoto = u"\U0001F3CD\uFE0F "_s;
const QString kEtiqueta = u"\U0001F3F7\uFE0F "_s;
const QString kCaja = u"\U0001F4E6 "_s;
const QString kLlave = u"\U0001F527 "_s;
const QString kBillete = u"\U0001F4B5 "_s;
const QString kImagen = u"\U0001F5BC\uFE0F "_s;
const QString kCierre = u"_Compartido desde Ravelto_"_s;

// Stock comes in two parts because the texts show their sum: 2 and 3 are printed as 5 unidades.
// The price is fixed, so the expected texts can share the line with $1,250.50.
ProductoExterno externo(const QString &clave, double existencia, double sucursal, const QString &compat)
{
    ProductoExterno p;
    p.clave = clave;
    p.descripcion = u"Balata delantera"_s;
    p.precio = 1250.5;
    p.existencia = existencia;
    p.existenciaSucursal = sucursal;
    p.compatibilidades = compat;
    p.proveedorNombre = u"Moto Partes"_s; // never in the texts
    p.imagenUrl = u"https://img.mx/b.jpg"_s;
    return p;
}
} // namespace

class TestFichaProducto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, not just once per test, so a provider saved for one row is saved
    // again for the next. The _data functions run before it and must not use the database.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void textoProducto_data();
    void textoProducto();
    void datosDelProducto();
    void nombreSinCarpetaDeImagenesNoEsEnlace();
    void textosProveedor_data();
    void textosProveedor();
    void unidades_data();
    void unidades();
    void nombreFoto_data();
    void nombreFoto();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Each row gives the product fields and the whole text expected. The price line is followed by a
// blank line, and a picture line, when there is one, brings its own blank line before the closing.
void TestFichaProducto::textoProducto_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("compat");
    QTest::addColumn<QString>("foto");
    QTest::addColumn<QString>("esperado");
    const QString inicio = kMoto + u"*Balata FT150*\n"_s;
    const QString precio = kBillete + u"*Precio:* $1,250.50\n"_s;
    QTest::newRow("con clave y enlace") << u"FT150"_s << u"Italika FT150"_s << u"https://img.mx/ft.jpg"_s
                                        << inicio + kEtiqueta + u"*Clave / SKU:* FT150\n"_s + kLlave +
                                               u"*Compatibilidad:* Italika FT150\n"_s + precio + u"\n"_s + kImagen +
                                               u"*Ver Imagen:* https://img.mx/ft.jpg\n\n"_s + kCierre;
    QTest::newRow("sin clave, sin compatibilidad, foto local")
        << u""_s << u""_s << u"local://fotos_productos/p_1.jpg"_s
        << inicio + kLlave + u"*Compatibilidad:* Universal / Multimarca\n"_s + precio + u"\n"_s + kCierre;
    // An inline data: photo shows on screen but is not an address to send, so the picture line is
    // left out.
    QTest::newRow("foto en línea") << u"X1"_s << u"Honda"_s << u"data:image/png;base64,iVBORw0KGgo="_s
                                   << inicio + kEtiqueta + u"*Clave / SKU:* X1\n"_s + kLlave +
                                          u"*Compatibilidad:* Honda\n"_s + precio + u"\n"_s + kCierre;
    QTest::newRow("nombre bajo el proveedor predeterminado")
        << u""_s << u"Honda"_s << u"ft.jpg"_s
        << inicio + kLlave + u"*Compatibilidad:* Honda\n"_s + precio + u"\n"_s + kImagen +
               u"*Ver Imagen:* https://img.prov.mx/fotos/ft.jpg\n\n"_s + kCierre;
    // The ftp address is neither turned into a link nor treated as a file name under the
    // provider's folder.
    QTest::newRow("otro esquema no es enlace")
        << u""_s << u"Honda"_s << u"ftp://fotos.mx/a.jpg"_s
        << inicio + kLlave + u"*Compatibilidad:* Honda\n"_s + precio + u"\n"_s + kCierre;
}

void TestFichaProducto::textoProducto()
{
    QFETCH(QString, clave);
    QFETCH(QString, compat);
    QFETCH(QString, foto);
    QFETCH(QString, esperado);
    // Saved for every row, including those that expect no link. This way the local, inline and ftp
    // rows prove that a configured folder is not put in front of them.
    DatabaseHelper::instance().catalogo().saveProveedorDatos({{u"nombre"_s, u"Prov"_s},
                                                              {u"url_api"_s, u"https://api.prov.mx"_s},
                                                              {u"url_imagenes"_s, u"https://img.prov.mx/fotos/"_s},
                                                              {u"es_default"_s, 1}});
    ProductoPos p;
    p.clave = clave;
    p.descripcion = u"Balata FT150"_s;
    p.compatibilidad = compat;
    p.foto = foto;
    p.precio = 1250.5;
    QCOMPARE(FichaProducto::textoProducto(FichaProducto::deProducto(p)), esperado);
}

void TestFichaProducto::datosDelProducto()
{
    // A product with nothing set still gets a readable name and compatibility, so the text never
    // starts with an empty title.
    const FichaProducto::Datos d = FichaProducto::deProducto(ProductoPos{});
    QCOMPARE(d.descripcion, u"Producto"_s);
    QCOMPARE(d.compatibilidad, u"Universal / Multimarca"_s);
    QCOMPARE(d.enlaceImagen, QString());
}

void TestFichaProducto::nombreSinCarpetaDeImagenesNoEsEnlace()
{
    // A store whose data providers give no image folder (the cache follows the table).
    DatabaseHelper::_actualizarCacheUrlImagenes(DatabaseHelper::instance().database());
    // The same ft.jpg that becomes a link in textoProducto gives none here, and the picture line
    // disappears with it instead of showing a bare name.
    ProductoPos p;
    p.descripcion = u"Balata"_s;
    p.foto = u"ft.jpg"_s;
    QCOMPARE(FichaProducto::deProducto(p).enlaceImagen, QString());
    QVERIFY(!FichaProducto::textoProducto(FichaProducto::deProducto(p)).contains(u"Ver Imagen"_s));
}

void TestFichaProducto::textosProveedor_data()
{
    QTest::addColumn<ProductoExterno>("producto");
    QTest::addColumn<QString>("tarjeta");  // the card's share text
    QTest::addColumn<QString>("consulta"); // the query dialog's copy text
    const QString inicio = kMoto + u"*Balata delantera*\n"_s;
    // The price line carries both line breaks before the closing, since supplier texts have no
    // picture line between them.
    const QString fin = kBillete + u"*Precio:* $1,250.50\n\n"_s + kCierre;
    const QString todo = inicio + kEtiqueta + u"*Clave:* AB-1\n"_s + kCaja + u"*Disponibilidad:* 5 unidades\n"_s +
                         kLlave + u"*Compatibilidad:* FT150\n"_s + fin;
    // Stock of 2 and 3 adds up to 5. Neither the supplier's name nor the image address appears in
    // either text.
    QTest::newRow("completo") << externo(u"AB-1"_s, 2, 3, u"FT150"_s) << todo << todo;
    const QString solo = inicio + fin;
    QTest::newRow("sin clave, existencias ni compatibilidad") << externo({}, 0, 0, {}) << solo << solo;
    // A total of -2 is treated like zero: the availability line is dropped, not printed with a
    // negative number.
    QTest::newRow("existencias negativas") << externo({}, -2, 0, {}) << solo << solo;
    const QString tres = inicio + kCaja + u"*Disponibilidad:* 3 unidades\n"_s + fin;
    QTest::newRow("solo sucursal") << externo({}, 0, 3, {}) << tres << tres;
    // 1.5 + 1 = 2.5, which is shown as 3 units.
    QTest::newRow("media unidad redondea hacia arriba")
        << externo({}, 1.5, 1, {}) << inicio + kCaja + u"*Disponibilidad:* 3 unidades\n"_s + fin
        << inicio + kCaja + u"*Disponibilidad:* 3 unidades\n"_s + fin;
    // The card leaves out the word it shows for "no compatibility"; the dialog copies what came.
    QTest::newRow("compatibilidad universal escrita")
        << externo({}, 0, 0, u"Universal / Multimarca"_s) << solo
        << inicio + kLlave + u"*Compatibilidad:* Universal / Multimarca\n"_s + fin;
}

void TestFichaProducto::textosProveedor()
{
    QFETCH(ProductoExterno, producto);
    QFETCH(QString, tarjeta);
    QFETCH(QString, consulta);
    QCOMPARE(FichaProducto::textoProveedor(producto), tarjeta);
    QCOMPARE(FichaProducto::textoCopiaConsulta(producto), consulta);
}

// Halves go away from zero, on both sides. Rounding halves to the nearest even number would give 2
// and -2 here and fail the two middle rows.
void TestFichaProducto::unidades_data()
{
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("texto");
    QTest::newRow("entero") << 3.0 << u"3"_s;
    QTest::newRow("media hacia arriba") << 2.5 << u"3"_s;
    QTest::newRow("media negativa lejos del cero") << -2.5 << u"-3"_s;
    QTest::newRow("abajo") << 2.49 << u"2"_s;
}

void TestFichaProducto::unidades()
{
    QFETCH(double, cantidad);
    QFETCH(QString, texto);
    QCOMPARE(FichaProducto::unidades(cantidad), texto);
}

// Characters other than plain letters, digits, hyphen and underscore each become one underscore,
// so a key cannot add a folder to the path. In ../../etc the six leading characters give six
// underscores, after the one that already ends the prefix. The accented Í is replaced too, and a
// missing key gets a fixed name.
void TestFichaProducto::nombreFoto_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("espacio y diagonal") << u"AB/12 X"_s << u"refaccion_AB_12_X.png"_s;
    QTest::newRow("vacía") << u""_s << u"refaccion_ravelto.png"_s;
    QTest::newRow("ruta hacia arriba") << u"../../etc"_s << u"refaccion_______etc.png"_s;
    QTest::newRow("acentos") << u"BUJÍA-7_a"_s << u"refaccion_BUJ_A-7_a.png"_s;
}

void TestFichaProducto::nombreFoto()
{
    QFETCH(QString, clave);
    QFETCH(QString, nombre);
    QCOMPARE(FichaProducto::nombreFoto(clave), nombre);
}

// Starts a QCoreApplication only, so tests added here cannot create widgets. The moc include that
// follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFichaProducto)
#include "test_ficha_producto.moc"
