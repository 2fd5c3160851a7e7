// The parts search sheet: stock results with the counter's price and the margin, supplier
// results priced by the margin rules, one pick per opening, nothing after the close, and a
// supplier answer that lost to a newer query.

#include "database/catalogo/catalogo_db.h"
#include "database/db_error.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/services/busqueda_refacciones.h"
#include "ordenes_fixture.h"
#include "support/loopback_http_server.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/formato_mx.h"
#include "widgets/pulsable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Taller;

namespace {

// Keys in extra replace the defaults. The id is just the length of clave, so "B1" and "C3" both
// get 2, and tests tell rows apart by clave.
Row fila(const QString &clave, const QString &descripcion, const QVariantMap &extra = {})
{
    Row r{{u"id"_s, clave.size()}, {u"clave"_s, clave}, {u"descripcion"_s, descripcion}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// Tests that have no saved supplier behind the item pass 0 as proveedorId.
ProductoExterno item(const QString &clave, double precio, qint64 proveedorId, const QString &linea = {})
{
    ProductoExterno p;
    p.clave = clave;
    p.descripcion = u"Pieza "_s + clave;
    p.precio = precio;
    p.proveedorId = proveedorId;
    p.proveedorNombre = u"Central"_s;
    p.linea = linea;
    return p;
}

// Holds every query the sheet starts until the test answers it.
struct BuscadorFalso {
    // Kept in the order of asking and never removed, so a test can answer them out of order, or
    // answer the same one twice.
    QList<QPair<QString, std::function<void(ResultadoConsultaExterna)>>> pedidos;
    // Makes the search throw inside the call, before the query is recorded, so pedidos counts only
    // queries that were accepted.
    bool fallar = false;
    BuscadorRefaccionesModal::Buscador buscador()
    {
        // The function keeps a pointer to this object, which must stay in place for as long as the
        // sheet may search. The QObject argument is ignored on purpose: the callback can still be
        // called after its sheet is gone, which respuestaTrasCerrarNoHaceNada needs.
        return [this](QObject *, const QString &texto, std::function<void(ResultadoConsultaExterna)> listo) {
            if (fallar)
                throw DbError(u"no such table: proveedores_datos"_s, 1);
            pedidos.append({texto, std::move(listo)});
        };
    }
    // Runs the callback at once, in the caller's turn, so no event loop is needed between the
    // answer and its effect on the search. The index must be one of the recorded queries.
    void responder(int i, QList<ProductoExterno> productos)
    {
        ResultadoConsultaExterna r;
        r.productos = std::move(productos);
        pedidos.at(i).second(r);
    }
};

// One call of the sheet's pick callback; the number of these in m_elecciones is the number of
// picks delivered.
struct Eleccion {
    Row item;
    double cantidad = 0;
    double precio = 0;
};

// The sheet fills the cards below its view over the next turns of the event loop.
bool rellenoPendiente()
{
    // Looks through all widgets of the application, so no pointer to the sheet is needed and one
    // already destroyed is simply absent.
    const QList<QWidget *> widgets = QApplication::allWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(), [](QWidget *w) {
        auto *hoja = qobject_cast<BuscadorRefaccionesModal *>(w);
        return hoja && hoja->tarjetasPendientes();
    });
}

// As the shared one, and on until the sheet has refilled its cards below the view.
void asentarConRelleno()
{
    // Takes at least three turns, then goes on while cards are pending. There is no upper limit,
    // so a sheet that never finished its cards would keep a test here.
    for (int i = 0; i < 3 || rellenoPendiente(); ++i) {
        // processEvents alone does not run deletions put off with deleteLater, so they are sent by
        // hand. Without this m_hoja would not turn null after the sheet closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

// Works on two levels. The tests up to mapaDeProveedor use BusquedaRefacciones without a window;
// the later ones open the sheet with abrir and act on its widgets. init and cleanup run around
// each test and each data row, so every one has its own environment and an empty list of picks.
class TestBuscadorRefacciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_elecciones.clear();
    }
    void cleanup()
    {
        // The window goes before the environment. QTest calls cleanup after a failed test as well,
        // so a check that returned early leaves no window for the next one. Deleting a null window
        // is harmless for the tests that open none.
        delete m_ventana;
        m_ventana = nullptr;
        m_env.reset();
    }

    void precioYMargenLocal_data();
    void precioYMargenLocal();
    void filtroLocal_data();
    void filtroLocal();
    void respuestaViejaPierde();
    void sugerenciaFallidaEsMensaje();
    void mapaDeProveedor();

    void tarjetasLocalesConPrecioYMargen();
    void proveedoresDelServidor();
    void unaEleccionPorToque();
    void precioIlegibleSeRechaza_data();
    void precioIlegibleSeRechaza();
    void cerrarSinElegirNoLlama();
    void respuestaTrasCerrarNoHaceNada();
    void consultaViejaPierdeEnPantalla();
    void fallaDelServicioSeDice();
    void ventanaAngosta();
    void listaLargaPorTramos();
    void tarjetaReusadaDaSuProducto();
    void tecleoMuestraCadaResultado_data();
    void tecleoMuestraCadaResultado();
    void desplazarNoMuestraTarjetasViejas();
    void vistaMasAltaNoMuestraTarjetasViejas();

private:
    BuscadorRefaccionesModal *abrir(const Rows &productos, BuscadorFalso *falso = nullptr, int ancho = 1000);
    QStringList tarjetas(const QString &nombre, const QString &etiqueta) const;
    Pulsable *tarjeta(const QString &nombre, int i) const;
    void compararConFiltro(const QString &texto);
    static Rows catalogoNumerado(int n);
    // Needs a living sheet. After a pick or a close has been settled m_hoja is null, and only
    // isNull may be asked of it.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return m_hoja->findChild<T *>(nombre); }
    // Gives the object name of the supplier list's current page, so tests can tell waiting,
    // message and results apart without comparing texts.
    QString paginaExterna() const { return hijo<QStackedWidget>(u"listaProveedores"_s)->currentWidget()->objectName(); }

    std::unique_ptr<TestEnv> m_env;
    QWidget *m_ventana = nullptr;
    // Turns null by itself once the sheet is destroyed, which is how the tests prove that it
    // closed.
    QPointer<BuscadorRefaccionesModal> m_hoja;
    QList<Eleccion> m_elecciones;
};

// The expected margin is a QVariant so that an invalid one can stand for "no margin", which is
// different from a margin of 0.
void TestBuscadorRefacciones::precioYMargenLocal_data()
{
    QTest::addColumn<QVariantMap>("columnas");
    QTest::addColumn<double>("precio");
    QTest::addColumn<QVariant>("margen");
    // The margin is measured on the cost: (150 - 100) / 100 gives 50%.
    QTest::newRow("precio de venta y costo")
        << QVariantMap{{u"preciodeventa"_s, 150}, {u"costo"_s, 100}} << 150.0 << QVariant(50.0);
    // A stored 0 is the part's price: it is offered at $0.00, not at the next column's.
    QTest::newRow("cero guardado se ofrece en cero")
        << QVariantMap{{u"preciodeventa"_s, 0}, {u"precio1"_s, 80}, {u"costo"_s, 60}} << 0.0 << QVariant(-100.0);
    // The stored 0 in precio1 wins over the 70 of precio_publico, because a column that is present
    // counts even when it holds 0.
    QTest::newRow("precio1 en cero antes que el público")
        << QVariantMap{{u"precio1"_s, 0}, {u"precio_publico"_s, 70}} << 0.0 << QVariant();
    QTest::newRow("sin preciodeventa, precio1") << QVariantMap{{u"precio1"_s, 80}, {u"precio2"_s, 95}} << 80.0
                                                << QVariant();
    // precio2 and precio3 are not sale prices for this search. With nothing else stored the price
    // is 0, not 95 or 90.
    QTest::newRow("solo precios de taller: ninguno de los tres")
        << QVariantMap{{u"precio2"_s, 95}, {u"precio3"_s, 90}} << 0.0 << QVariant();
    // (99.99 - 33.33) / 33.33 is 2, so 200%.
    QTest::newRow("precio público") << QVariantMap{{u"precio_publico"_s, 99.99}, {u"costo"_s, 33.33}} << 99.99
                                    << QVariant(200.0);
    QTest::newRow("sin costo no hay margen") << QVariantMap{{u"preciodeventa"_s, 50}} << 50.0 << QVariant();
    // A sale below cost keeps its negative sign: (90 - 100) / 100 gives -10%.
    QTest::newRow("vende bajo costo") << QVariantMap{{u"preciodeventa"_s, 90}, {u"costo"_s, 100}} << 90.0
                                      << QVariant(-10.0);
}

void TestBuscadorRefacciones::precioYMargenLocal()
{
    QFETCH(QVariantMap, columnas);
    QFETCH(double, precio);
    QFETCH(QVariant, margen);
    const Row r = fila(u"A1"_s, u"Balata"_s, columnas);
    QCOMPARE(BusquedaRefacciones::precioLocal(r), precio);
    const std::optional<double> m = BusquedaRefacciones::margenLocal(r);
    // Compared before the value, so a margin that is expected but missing fails here and is not
    // skipped by the condition below.
    QCOMPARE(m.has_value(), margen.isValid());
    if (m)
        QCOMPARE(*m, margen.toDouble());
}

void TestBuscadorRefacciones::filtroLocal_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("claves");
    // A text of blanks only counts as no filter, and the rows keep the order they were given in.
    QTest::newRow("vacío muestra todo en su orden") << u"  "_s << QStringList{u"B1"_s, u"K2"_s, u"C3"_s};
    QTest::newRow("sin acentos ni mayúsculas") << u"CADENA"_s << QStringList{u"C3"_s};
    // "Italika" stands in the compatibility column of B1 and C3 and not in their descriptions, so
    // that column must be searched too.
    QTest::newRow("por compatibilidad") << u"italika"_s << QStringList{u"B1"_s, u"C3"_s};
    // As an SQL wildcard the percent sign would match anything; here it has to lead to the one row
    // that says "100%".
    QTest::newRow("comodines son texto") << u"100%"_s << QStringList{u"K2"_s};
    // No row contains an underscore, yet "k_2" must still find K2.
    QTest::newRow("guion bajo separa como el guion") << u"k_2"_s << QStringList{u"K2"_s};
}

void TestBuscadorRefacciones::filtroLocal()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, claves);
    BusquedaRefacciones busqueda(Rows{fila(u"B1"_s, u"Balata delantera"_s, {{u"compatibilidad"_s, u"Italika FT150"_s}}),
                                      fila(u"K2"_s, u"Kit 100% original"_s),
                                      fila(u"C3"_s, u"Cadena 428"_s, {{u"compatibilidad"_s, u"Italika"_s}})});
    busqueda.filtrarLocal(texto);
    QStringList obtenidas;
    // filtrados holds indexes into the full list, which producto turns into parts. Comparing whole
    // lists checks the order as well as the matches.
    for (qsizetype i : busqueda.filtrados())
        obtenidas << busqueda.producto(i).clave;
    QCOMPARE(obtenidas, claves);
}

void TestBuscadorRefacciones::respuestaViejaPierde()
{
    BusquedaRefacciones busqueda(Rows{});
    // iniciarConsulta returns a ticket, and an answer is accepted only with the latest one.
    // Starting the second query is what makes the first ticket stale.
    const quint64 vieja = busqueda.iniciarConsulta(u"balata"_s);
    const quint64 nueva = busqueda.iniciarConsulta(u"cadena"_s);
    ResultadoConsultaExterna r1, r2;
    r1.productos = {item(u"VIEJA"_s, 10, 0)};
    r2.productos = {item(u"NUEVA"_s, 10, 0)};
    // The refused answer must also leave the state alone: the search still waits for the newer
    // query.
    QVERIFY(!busqueda.aplicarResultado(vieja, r1, helper().catalogo()));
    QCOMPARE(busqueda.estadoProveedores(), BusquedaRefacciones::EstadoProveedores::Consultando);
    QVERIFY(busqueda.aplicarResultado(nueva, r2, helper().catalogo()));
    QCOMPARE(busqueda.resultado()->productos.first().clave, u"NUEVA"_s);
    // A late failure follows the same rule as a late result, so it cannot put an error over the
    // good answer.
    QVERIFY(!busqueda.aplicarFallo(vieja, u"tarde"_s));
    QVERIFY(busqueda.mensaje().isEmpty());

    // A blank text drops the result and tells why.
    QCOMPARE(busqueda.iniciarConsulta(u"   "_s), 0u);
    QVERIFY(!busqueda.tieneResultado());
    QCOMPARE(busqueda.mensaje(), BusquedaRefacciones::kMensajeVacio);
    busqueda.cerrar();
    // After cerrar even a ticket taken a moment ago is refused.
    QVERIFY(!busqueda.aplicarResultado(busqueda.iniciarConsulta(u"x"_s), r2, helper().catalogo()));
}

void TestBuscadorRefacciones::sugerenciaFallidaEsMensaje()
{
    BusquedaRefacciones busqueda(Rows{});
    // The address is never contacted: the supplier is saved only so that its margins can be looked
    // up, and the result is handed in by the test below.
    const qint64 prov = helper().catalogo().saveProveedorDatos(
        {{u"nombre"_s, u"Central"_s}, {u"url_api"_s, u"http://127.0.0.1:9/api"_s}, {u"margen_defecto"_s, 50}});
    const quint64 t = busqueda.iniciarConsulta(u"balata"_s);
    ResultadoConsultaExterna r;
    r.productos = {item(u"A"_s, 100, prov, u"Frenos"_s)};
    // The item has a category, so pricing it reads the category margins; the injected failure hits
    // that table while the answer is being applied.
    db().injectFailure(u"proveedor_margenes_categoria"_s);
    // True says that the answer belonged to the current query, not that it can be shown. The
    // failure is told by the state and the message.
    QVERIFY(busqueda.aplicarResultado(t, r, helper().catalogo()));
    QCOMPARE(busqueda.estadoProveedores(), BusquedaRefacciones::EstadoProveedores::Mensaje);
    QVERIFY(busqueda.mensaje().startsWith(BusquedaRefacciones::kPrefijoError));
    // The user sees the general error text, without the name of a database table.
    QVERIFY(!busqueda.mensaje().contains(u"proveedor_margenes"_s));
    QVERIFY(!busqueda.tieneResultado());
}

void TestBuscadorRefacciones::mapaDeProveedor()
{
    ProductoExterno p = item(u"X9"_s, 200, 7);
    p.compatibilidades = u"Vento"_s;
    // A cost of 200 with a 30% margin suggests 260, but the price handed in is 275.5. The map must
    // carry that price and still keep 30 as the margin applied.
    const Row m = BusquedaRefacciones::itemProveedor(p, {260, 30, u"global"_s}, 275.5);
    // The key has to be present with a null value: a part from a supplier has no product row of
    // its own, and a missing key would not say so.
    QVERIFY(m.contains(u"id"_s) && m.value(u"id"_s).isNull());
    QCOMPARE(m.value(u"tipo_origen"_s).toString(), u"sobre_pedido"_s);
    QCOMPARE(m.value(u"costo_proveedor"_s).toDouble(), 200.0);
    QCOMPARE(m.value(u"clave_externa"_s).toString(), u"X9"_s);
    QCOMPARE(m.value(u"margen_aplicado"_s).toDouble(), 30.0);
    QCOMPARE(m.value(u"preciodeventa"_s).toDouble(), 275.5);
    QCOMPARE(m.value(u"proveedor_id"_s).toLongLong(), 7);
    // A local part keeps its stored columns, here the supplier 3, and only gains its origin.
    const Row local = BusquedaRefacciones::itemLocal(fila(u"A1"_s, u"Balata"_s, {{u"proveedor_id"_s, 3}}));
    QCOMPARE(local.value(u"tipo_origen"_s).toString(), u"local"_s);
    QCOMPARE(local.value(u"proveedor_id"_s).toLongLong(), 3);
}

// Opens the sheet over a real window of the given width and returns when its cards are filled.
// Without falso an empty function is passed and the sheet does its own supplier search, which
// proveedoresDelServidor relies on to reach its server. Call it once per test: cleanup deletes one
// window.
BuscadorRefaccionesModal *TestBuscadorRefacciones::abrir(const Rows &productos, BuscadorFalso *falso, int ancho)
{
    m_ventana = new QWidget;
    m_ventana->resize(ancho, 800);
    m_ventana->show();
    (void)QTest::qWaitForWindowExposed(m_ventana);
    m_hoja = BuscadorRefaccionesModal::show(
        m_ventana, productos, u"Agregar a Orden de Trabajo"_s,
        [this](const Row &item, double cantidad, double precio) {
            // The pick is copied into the test object, so it can still be checked after the sheet
            // is destroyed.
            m_elecciones.append({item, cantidad, precio});
        },
        falso ? falso->buscador() : BuscadorRefaccionesModal::Buscador{});
    (void)QTest::qWaitForWindowExposed(m_hoja);
    asentarConRelleno();
    return m_hoja;
}

QStringList TestBuscadorRefacciones::tarjetas(const QString &nombre, const QString &etiqueta) const
{
    QStringList lista;
    for (auto *card : m_hoja->findChildren<Pulsable *>(nombre)) {
        // The sheet reuses its cards, so hidden ones may still carry old texts and must not be
        // counted.
        if (card->isVisibleTo(m_hoja)) {
            auto *l = card->findChild<QLabel *>(etiqueta);
            // The dash keeps the list in step with the cards when one lacks the label, as a part
            // without a cost lacks the margin. A hidden label would still be found, so "-" means
            // that it does not exist.
            lista << (l ? l->text() : u"-"_s);
        }
    }
    return lista;
}

Pulsable *TestBuscadorRefacciones::tarjeta(const QString &nombre, int i) const
{
    QList<Pulsable *> visibles;
    for (auto *card : m_hoja->findChildren<Pulsable *>(nombre)) {
        if (card->isVisibleTo(m_hoja))
            visibles << card;
    }
    // Counts visible cards only. value gives nullptr for an index out of range, so a test can
    // check the result with QVERIFY.
    return visibles.value(i);
}

void TestBuscadorRefacciones::tarjetasLocalesConPrecioYMargen()
{
    abrir({fila(u"B1"_s, u"Balata delantera"_s,
                {{u"preciodeventa"_s, 0},
                 {u"precio1"_s, 180},
                 {u"costo"_s, 120},
                 {u"stock"_s, 5},
                 {u"compatibilidad"_s, u"Italika FT150, DM200"_s}}),
           fila(u"C3"_s, u"Cadena 428 reforzada"_s, {{u"precio_publico"_s, 1250.5}, {u"stock"_s, 0}})});
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"precioLocal"_s), (QStringList{u"$0.00"_s, u"$1,250.50"_s}));
    // The first part has a stored sale price of 0 and a cost of 120, so (0 - 120) / 120 is -100%;
    // its precio1 of 180 must not be used. The second has no cost and so no margin label.
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"margenLocal"_s), (QStringList{u"-100.0% ganancia"_s, u"-"_s}));
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"stockLocal"_s), (QStringList{u"En Tienda: 5.0"_s, u"Sin Stock"_s}));
    saveScreenshot(m_hoja, u"buscador_refacciones_tienda"_s);

    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"CADENA"_s);
    asentarConRelleno();
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"descripcionLocal"_s), QStringList{u"Cadena 428 reforzada"_s});
    // keyClicks adds to the text already there, so the search is now for "CADENAzz", which matches
    // nothing.
    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"zz"_s);
    asentarConRelleno();
    QVERIFY(hijo<QWidget>(u"sinRefaccionesLocales"_s)->isVisibleTo(m_hoja));

    // The zero-priced part's pick dialog starts at the stored 0 as well, and a 0 confirmed is taken.
    QLineEdit *buscar = hijo<QLineEdit>(u"buscarRefaccion"_s);
    // Clearing the search brings the full list back, which makes card 0 the zero-priced part
    // again.
    buscar->clear();
    asentarConRelleno();
    QTest::mouseClick(tarjeta(u"tarjetaLocal"_s, 0), Qt::LeftButton);
    asentarConRelleno();
    QCOMPARE(hijo<QLineEdit>(u"precioEleccion"_s)->text(), u"0.00"_s);
    hijo<QPushButton>(u"confirmarEleccion"_s)->click();
    asentarConRelleno();
    QCOMPARE(m_elecciones.size(), 1);
    QCOMPARE(m_elecciones.first().precio, 0.0);
    QCOMPARE(m_elecciones.first().item.value(u"clave"_s).toString(), u"B1"_s);
}

void TestBuscadorRefacciones::proveedoresDelServidor()
{
    LoopbackHttpServer servidor;
    QVERIFY(servidor.start());
    // The supplier's own margin is 40%, and the next call adds a 25% rule for its category
    // "Frenos". The three answered items then show which rule wins.
    const qint64 prov = helper().catalogo().saveProveedorDatos({{u"nombre"_s, u"Refaccionaria Central"_s},
                                                                {u"url_api"_s, servidor.url(u"/api"_s).toString()},
                                                                {u"margen_defecto"_s, 40},
                                                                {u"activo"_s, 1}});
    helper().catalogo().saveMargenCategoriaProveedor(u"Frenos"_s, prov, 25);
    // CAD-2 gives its price as text with a thousands comma and names no category, and REG-0 costs
    // 0; both must survive the reading of the answer.
    servidor.setAnswer("/api/productos",
                       {200,
                        R"([{"Clave":"BAL-1","Descripcion":"Balata trasera FT150","Precio":100,"Existencia":7,
                             "LineaNombre":"Frenos"},
                            {"Clave":"CAD-2","Descripcion":"Cadena 428H","Precio":"1,000.00","Existencia":2},
                            {"Clave":"REG-0","Descripcion":"Regalo","Precio":0}])",
                        "application/json", 0});
    // No fake here: the query travels through the real client to the local server.
    abrir({});
    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"balata"_s);
    QTest::mouseClick(hijo<QPushButton>(u"tabProveedor"_s), Qt::LeftButton);
    // The answer arrives through the event loop, so the wait polls for the page to change, for 20
    // seconds at most.
    QVERIFY(QTest::qWaitFor([&] { return paginaExterna() != u"consultandoProveedores"_s; }, 20000));
    asentarConRelleno();
    QCOMPARE(tarjetas(u"tarjetaExterna"_s, u"skuExterno"_s),
             (QStringList{u"SKU: BAL-1"_s, u"SKU: CAD-2"_s, u"SKU: REG-0"_s}));
    // Category rule, provider default, no cost.
    QCOMPARE(tarjetas(u"tarjetaExterna"_s, u"precioExterno"_s),
             (QStringList{u"$125.00"_s, u"$1,400.00"_s, u"$0.00"_s}));
    // The category rule gives 100 x 1.25 = 125, the supplier's default 1000 x 1.40 = 1400. With a
    // cost of 0 there is nothing to add a margin to, so the third stays at 0 and shows 0%.
    QCOMPARE(tarjetas(u"tarjetaExterna"_s, u"margenExterno"_s),
             (QStringList{u"+25.0% ganancia"_s, u"+40.0% ganancia"_s, u"+0.0% ganancia"_s}));
    QVERIFY(servidor.requests().first().path.contains("q=balata"));
    saveScreenshot(m_hoja, u"buscador_refacciones_proveedor"_s);

    QTest::mouseClick(tarjeta(u"tarjetaExterna"_s, 1), Qt::LeftButton);
    asentarConRelleno();
    // Card 1 is CAD-2, priced by the supplier's default and not by a category, and the dialog
    // names that rule.
    QCOMPARE(hijo<QLabel>(u"reglaMargen"_s)->text(), u"Regla Proveedor"_s);
    QCOMPARE(hijo<QPushButton>(u"confirmarEleccion"_s)->text(), u"Agregar a Orden de Trabajo (Sobre Pedido)"_s);
    QCOMPARE(hijo<QLineEdit>(u"precioEleccion"_s)->text(), u"1400.00"_s);
    QTest::mouseClick(hijo<QPushButton>(u"masCantidad"_s), Qt::LeftButton);
    // The plus button made it two pieces, so the gain is (1400 - 1000) x 2 = 800.
    QCOMPARE(hijo<QLabel>(u"gananciaEstimada"_s)->text(), u"$800.00"_s);
    saveScreenshot(m_hoja, u"buscador_refacciones_pedido"_s);
    QTest::mouseClick(hijo<QPushButton>(u"confirmarEleccion"_s), Qt::LeftButton);
    asentarConRelleno();
    QCOMPARE(m_elecciones.size(), 1);
    QCOMPARE(m_elecciones.first().item.value(u"tipo_origen"_s).toString(), u"sobre_pedido"_s);
    QCOMPARE(m_elecciones.first().item.value(u"proveedor_id"_s).toLongLong(), prov);
    QCOMPARE(m_elecciones.first().item.value(u"margen_aplicado"_s).toDouble(), 40.0);
    // The price delivered is per piece, 1400, with the quantity beside it; the two are not
    // multiplied.
    QCOMPARE(m_elecciones.first().cantidad, 2.0);
    QCOMPARE(m_elecciones.first().precio, 1400.0);
}

void TestBuscadorRefacciones::unaEleccionPorToque()
{
    abrir({fila(u"B1"_s, u"Balata"_s, {{u"preciodeventa"_s, 150}, {u"stock"_s, 2}})});
    QTest::mouseClick(tarjeta(u"tarjetaLocal"_s, 0), Qt::LeftButton);
    asentarConRelleno();
    QCOMPARE(hijo<QPushButton>(u"confirmarEleccion"_s)->text(), u"Agregar a Orden de Trabajo"_s);
    QCOMPARE(hijo<QLineEdit>(u"precioEleccion"_s)->text(), u"150.00"_s);
    // The quantity starts at 1 and does not go below it.
    QTest::mouseClick(hijo<QPushButton>(u"menosCantidad"_s), Qt::LeftButton);
    QCOMPARE(hijo<QLabel>(u"cantidadEleccion"_s)->text(), u"1"_s);
    // Three taps take the quantity from 1 to 4, although only 2 are in stock: the sheet does not
    // limit a pick to the stock.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(hijo<QPushButton>(u"masCantidad"_s), Qt::LeftButton);
    // Read with the comma as thousands separator and rounded to cents, 1,299.999 becomes 1300.00.
    hijo<QLineEdit>(u"precioEleccion"_s)->setText(u"1,299.999"_s);
    auto *confirmar = hijo<QPushButton>(u"confirmarEleccion"_s);
    confirmar->click();
    // The second click comes with no turn of the event loop in between, as in a fast double tap.
    // It must not deliver a second pick, and the size check below proves it.
    confirmar->click();
    asentarConRelleno();
    QCOMPARE(m_elecciones.size(), 1);
    QCOMPARE(m_elecciones.first().cantidad, 4.0);
    QCOMPARE(m_elecciones.first().precio, 1300.0);
    QCOMPARE(m_elecciones.first().item.value(u"tipo_origen"_s).toString(), u"local"_s);
    QCOMPARE(m_elecciones.first().item.value(u"clave"_s).toString(), u"B1"_s);
    QVERIFY(m_hoja.isNull());
}

void TestBuscadorRefacciones::precioIlegibleSeRechaza_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("aviso");
    // Letters cannot be read as a price and get the example text, while "-10" is readable and is
    // refused for its sign, so it has its own message.
    QTest::newRow("letras") << u"ciento"_s << u"Escribe un precio válido, por ejemplo 150.00"_s;
    QTest::newRow("vacío") << u""_s << u"Escribe un precio válido, por ejemplo 150.00"_s;
    QTest::newRow("negativo") << u"-10"_s << u"El precio no puede ser negativo"_s;
}

void TestBuscadorRefacciones::precioIlegibleSeRechaza()
{
    QFETCH(QString, texto);
    QFETCH(QString, aviso);
    abrir({fila(u"B1"_s, u"Balata"_s, {{u"preciodeventa"_s, 150}})});
    QTest::mouseClick(tarjeta(u"tarjetaLocal"_s, 0), Qt::LeftButton);
    asentarConRelleno();
    hijo<QLineEdit>(u"precioEleccion"_s)->setText(texto);
    QTest::mouseClick(hijo<QPushButton>(u"confirmarEleccion"_s), Qt::LeftButton);
    asentarConRelleno();
    // A refused price leaves the sheet open with the message in view, and the callback is not
    // called.
    QVERIFY(!m_hoja.isNull());
    QCOMPARE(hijo<QLabel>(u"errorPrecio"_s)->text(), aviso);
    QVERIFY(hijo<QLabel>(u"errorPrecio"_s)->isVisibleTo(m_hoja));
    QVERIFY(m_elecciones.isEmpty());
    // Cancelling returns to the list as it was.
    QTest::mouseClick(hijo<QPushButton>(u"cancelarEleccion"_s), Qt::LeftButton);
    QVERIFY(tarjeta(u"tarjetaLocal"_s, 0));
}

void TestBuscadorRefacciones::cerrarSinElegirNoLlama()
{
    abrir({fila(u"B1"_s, u"Balata"_s, {{u"preciodeventa"_s, 150}})});
    // A part is opened and cancelled before the close, so a choice left over from the dialog would
    // show up as a pick.
    QTest::mouseClick(tarjeta(u"tarjetaLocal"_s, 0), Qt::LeftButton);
    QTest::mouseClick(hijo<QPushButton>(u"cancelarEleccion"_s), Qt::LeftButton);
    QTest::mouseClick(hijo<QToolButton>(u"cerrarBuscador"_s), Qt::LeftButton);
    asentarConRelleno();
    QVERIFY(m_hoja.isNull());
    QVERIFY(m_elecciones.isEmpty());
}

void TestBuscadorRefacciones::respuestaTrasCerrarNoHaceNada()
{
    BuscadorFalso falso;
    abrir({}, &falso);
    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"balata"_s);
    QTest::mouseClick(hijo<QPushButton>(u"tabProveedor"_s), Qt::LeftButton);
    // Entering the supplier tab with a text already typed starts the query by itself.
    QCOMPARE(falso.pedidos.size(), 1);
    QCOMPARE(paginaExterna(), u"consultandoProveedores"_s);
    // The event loop gets no turn between this and the answer, so the first answer reaches a sheet
    // that is closed but perhaps not yet destroyed.
    m_hoja->reject();
    falso.responder(0, {item(u"A"_s, 10, 0)});
    asentarConRelleno();
    QVERIFY(m_hoja.isNull());
    QVERIFY(m_elecciones.isEmpty());
    // The same callback is called once more, now that m_hoja is null. Reaching the end of the test
    // shows that it does not touch the destroyed sheet.
    falso.responder(0, {item(u"A"_s, 10, 0)});
}

void TestBuscadorRefacciones::consultaViejaPierdeEnPantalla()
{
    BuscadorFalso falso;
    abrir({}, &falso);
    QTest::mouseClick(hijo<QPushButton>(u"tabProveedor"_s), Qt::LeftButton);
    QCOMPARE(paginaExterna(), u"sinConsultaProveedores"_s);
    // With nothing typed, entering the tab asks no supplier and shows its own page.
    QVERIFY(falso.pedidos.isEmpty());
    auto *campo = hijo<QLineEdit>(u"buscarRefaccion"_s);
    QTest::keyClicks(campo, u"balata"_s);
    // The first query starts with Return and the second with the search button, so both ways are
    // covered while the first is still unanswered.
    QTest::keyClick(campo, Qt::Key_Return);
    campo->setText(u"cadena"_s);
    QTest::mouseClick(hijo<QToolButton>(u"botonBuscarProveedores"_s), Qt::LeftButton);
    QCOMPARE(falso.pedidos.size(), 2);
    QCOMPARE(falso.pedidos.at(1).first, u"cadena"_s);
    // The answers come in reverse: the newer query first, then the older one, which must not
    // replace the cards on show.
    falso.responder(1, {item(u"CAD"_s, 10, 0)});
    asentarConRelleno();
    falso.responder(0, {item(u"BAL"_s, 10, 0)});
    asentarConRelleno();
    QCOMPARE(tarjetas(u"tarjetaExterna"_s, u"skuExterno"_s), QStringList{u"SKU: CAD"_s});

    // Back in the store tab and again in the supplier tab: the result stays, no new query.
    QTest::mouseClick(hijo<QPushButton>(u"tabTienda"_s), Qt::LeftButton);
    QTest::mouseClick(hijo<QPushButton>(u"tabProveedor"_s), Qt::LeftButton);
    QCOMPARE(falso.pedidos.size(), 2);
    // An empty text drops the result with its message.
    campo->clear();
    QTest::keyClick(campo, Qt::Key_Return);
    QCOMPARE(paginaExterna(), u"mensajeProveedores"_s);
    QCOMPARE(hijo<QLabel>(u"mensajeProveedoresTexto"_s)->text(), BusquedaRefacciones::kMensajeVacio);
}

void TestBuscadorRefacciones::fallaDelServicioSeDice()
{
    BuscadorFalso falso;
    // The search throws while the tab is being opened, so the message page has to be up at once,
    // with no turn of the event loop.
    falso.fallar = true;
    abrir({}, &falso);
    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"balata"_s);
    QTest::mouseClick(hijo<QPushButton>(u"tabProveedor"_s), Qt::LeftButton);
    QCOMPARE(paginaExterna(), u"mensajeProveedores"_s);
    const QString texto = hijo<QLabel>(u"mensajeProveedoresTexto"_s)->text();
    QVERIFY(texto.startsWith(BusquedaRefacciones::kPrefijoError));
    // The text of the database error stays out of what the user reads.
    QVERIFY(!texto.contains(u"no such table"_s));
    saveScreenshot(m_hoja, u"buscador_refacciones_error"_s);
    falso.fallar = false;
    QTest::mouseClick(hijo<QPushButton>(u"reintentarProveedores"_s), Qt::LeftButton);
    // Just one query is recorded, because the call that threw never got as far as the list. The
    // retry needs no new typing.
    QCOMPARE(falso.pedidos.size(), 1);
    QCOMPARE(paginaExterna(), u"consultandoProveedores"_s);
}

void TestBuscadorRefacciones::ventanaAngosta()
{
    BuscadorFalso falso;
    abrir({}, &falso, 480);
    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"balata"_s);
    QTest::mouseClick(hijo<QPushButton>(u"tabProveedor"_s), Qt::LeftButton);
    // Long key, long description, long supplier name and large stock figures together, so that
    // each part of a card has to wrap or shrink at a width of 480.
    ProductoExterno largo = item(u"BAL-TRASERA-000123"_s, 1234.5, 0, u"Frenos"_s);
    largo.descripcion = u"Balata trasera de disco para Italika FT150 y DM200 modelo 2019 en adelante"_s;
    largo.proveedorNombre = u"Refaccionaria Central del Bajío"_s;
    largo.existencia = 1200;
    largo.existenciaSucursal = 35;
    falso.responder(0, {largo});
    asentarConRelleno();
    saveScreenshot(m_hoja, u"buscador_refacciones_angosto"_s);
    // Nothing of a card reaches past the sheet's edge.
    for (auto *card : m_hoja->findChildren<Pulsable *>(u"tarjetaExterna"_s)) {
        // mapTo gives the card's corner in the sheet's coordinates, however deep the card is
        // nested, so it can be compared with the sheet's width.
        const QRect enHoja(card->mapTo(m_hoja, QPoint(0, 0)), card->size());
        QVERIFY2(enHoja.right() <= m_hoja->width(), qPrintable(QString::number(enHoja.right())));
    }
}

void TestBuscadorRefacciones::listaLargaPorTramos()
{
    Rows productos;
    // The number is padded to three digits, from P000 to P129, so each key is distinct and has the
    // same length.
    for (int i = 0; i < 130; ++i)
        productos << fila(u"P%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"Pieza %1"_s.arg(i));
    abrir(productos);
    // Cards are added in steps of 60, so 130 parts need three steps: 60, 120 and 130.
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"skuLocal"_s).size(), 60);
    auto *mas = hijo<QPushButton>(u"verMasLocales"_s);
    QCOMPARE(mas->text(), u"Ver más (60 de 130)"_s);
    QTest::mouseClick(mas, Qt::LeftButton);
    // The same button is tapped again without settling in between, so it has to outlive the first
    // step.
    QTest::mouseClick(mas, Qt::LeftButton);
    asentarConRelleno();
    const QStringList skus = tarjetas(u"tarjetaLocal"_s, u"skuLocal"_s);
    QCOMPARE(skus.size(), 130);
    QCOMPARE(skus.first(), u"SKU: P000"_s);
    // The first card of the second step; it shows that no part is lost or repeated where two steps
    // meet.
    QCOMPARE(skus.at(60), u"SKU: P060"_s);
    QCOMPARE(skus.last(), u"SKU: P129"_s);
    // With every part on show the button is gone, not just hidden, since hijo would find a hidden
    // one.
    QVERIFY(!hijo<QPushButton>(u"verMasLocales"_s));
}

// Even pieces have a cost (a margin chip), every third one has no stock (the red chip).
Rows TestBuscadorRefacciones::catalogoNumerado(int n)
{
    Rows productos;
    for (int i = 0; i < n; ++i) {
        // Prices start at 100 and the cost is 50, so each margin is positive: P000 gives (100 -
        // 50) / 50 = 100%. compararConFiltro counts on that sign.
        QVariantMap extra{{u"preciodeventa"_s, 100 + i}, {u"stock"_s, i % 3 == 0 ? 0 : i}};
        if (i % 2 == 0)
            extra.insert(u"costo"_s, 50);
        productos << fila(u"P%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"Pieza %1"_s.arg(i), extra);
    }
    return productos;
}

// Every shown card shows, in order, the stretch of rows the search matched for `texto`.
void TestBuscadorRefacciones::compararConFiltro(const QString &texto)
{
    // Filters a separate search object started from the sheet's state, so the expected texts do
    // not come from the cards. It runs the same filter as the sheet, so an error in the matching
    // itself would not show here; filtroLocal covers that.
    BusquedaRefacciones esperada(m_hoja->estado());
    esperada.filtrarLocal(texto);
    QStringList skus, precios, margenes, stocks;
    // Only the first step of 60 is expected. After "Ver más" this holds again once a new text has
    // been searched, which takes the list back to its first step.
    for (qsizetype i = 0; i < qMin<qsizetype>(esperada.filtrados().size(), 60); ++i) {
        const ProductoRefaccion r = esperada.producto(esperada.filtrados().at(i));
        skus << u"SKU: "_s + r.clave;
        precios << FormatoMx::moneda(r.precio);
        const auto margen = r.margen();
        // The plus sign is fixed, so this fits only lists without negative margins, as
        // catalogoNumerado builds them.
        margenes << (margen ? u"+%1% ganancia"_s.arg(*margen, 0, 'f', 1) : u"-"_s);
        stocks << (r.stock > 0 ? u"En Tienda: %1"_s.arg(r.stock, 0, 'f', 1) : u"Sin Stock"_s);
    }
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"skuLocal"_s), skus);
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"precioLocal"_s), precios);
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"margenLocal"_s), margenes);
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"stockLocal"_s), stocks);
    auto *mas = hijo<QPushButton>(u"verMasLocales"_s);
    // A missing button is compared as an empty string, so it fails with a readable difference and
    // does not crash.
    if (esperada.filtrados().size() > 60)
        QCOMPARE(mas ? mas->text() : QString(), u"Ver más (60 de %1)"_s.arg(esperada.filtrados().size()));
    else
        QVERIFY(!mas);
}

void TestBuscadorRefacciones::tarjetaReusadaDaSuProducto()
{
    abrir({fila(u"B1"_s, u"Balata"_s, {{u"preciodeventa"_s, 150}, {u"stock"_s, 2}}),
           fila(u"C3"_s, u"Cadena"_s, {{u"preciodeventa"_s, 320}, {u"stock"_s, 1}})});
    // Kept from before the search, to prove below that the same widget is used again and not a new
    // one in its place.
    Pulsable *primera = tarjeta(u"tarjetaLocal"_s, 0);
    QTest::keyClicks(hijo<QLineEdit>(u"buscarRefaccion"_s), u"cadena"_s);
    asentarConRelleno();
    // The card that showed the brake pad now shows the chain, and a tap gives the chain.
    QCOMPARE(tarjeta(u"tarjetaLocal"_s, 0), primera);
    QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"skuLocal"_s), QStringList{u"SKU: C3"_s});
    QTest::mouseClick(primera, Qt::LeftButton);
    asentarConRelleno();
    // A tap handler still tied to the old part would open the dialog at 150.00.
    QCOMPARE(hijo<QLineEdit>(u"precioEleccion"_s)->text(), u"320.00"_s);
    QTest::mouseClick(hijo<QPushButton>(u"confirmarEleccion"_s), Qt::LeftButton);
    asentarConRelleno();
    QCOMPARE(m_elecciones.size(), 1);
    QCOMPARE(m_elecciones.first().item.value(u"clave"_s).toString(), u"C3"_s);
}

// Each entry replaces the whole text of the field. "+" is not searched: it stands for a press of
// "Ver más".
void TestBuscadorRefacciones::tecleoMuestraCadaResultado_data()
{
    QTest::addColumn<QStringList>("tecleos");
    QTest::newRow("de todo a pocos") << QStringList{u"7"_s};
    QTest::newRow("de pocos a todo otra vez") << QStringList{u"7"_s, u""_s};
    QTest::newRow("nada y luego todo") << QStringList{u"zz"_s, u""_s};
    QTest::newRow("una letra más") << QStringList{u"1"_s, u"14"_s};
    QTest::newRow("tras ver más") << QStringList{u"+"_s, u"2"_s};
}

void TestBuscadorRefacciones::tecleoMuestraCadaResultado()
{
    QFETCH(QStringList, tecleos);
    abrir(catalogoNumerado(150));
    auto *campo = hijo<QLineEdit>(u"buscarRefaccion"_s);
    for (const QString &texto : tecleos) {
        if (texto == u"+"_s) {
            QTest::mouseClick(hijo<QPushButton>(u"verMasLocales"_s), Qt::LeftButton);
            asentarConRelleno();
            // 150 parts are listed, so one press goes from 60 to 120 and leaves some still
            // unshown.
            QCOMPARE(tarjetas(u"tarjetaLocal"_s, u"skuLocal"_s).size(), 120);
            continue;
        }
        campo->setText(texto);
        asentarConRelleno();
        // Checked after each step and not just at the end, so a card left over from an earlier
        // text is caught where it appears.
        compararConFiltro(texto);
    }
}

void TestBuscadorRefacciones::desplazarNoMuestraTarjetasViejas()
{
    abrir(catalogoNumerado(150));
    // The widget inside a scroll area has the viewport as parent and the scroll area as
    // grandparent. The check below fails if the list is ever nested differently.
    auto *scroll = qobject_cast<QScrollArea *>(hijo<QWidget>(u"listaLocal"_s)->parentWidget()->parentWidget());
    QVERIFY(scroll);
    hijo<QLineEdit>(u"buscarRefaccion"_s)->setText(u"1"_s);
    // Scrolled before the sheet had a turn to refill the cards below the view.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // No turn of the event loop has passed, so the scrolling itself must have filled the remaining
    // cards, before any of them could be painted with an old part.
    QVERIFY(!m_hoja->tarjetasPendientes());
    compararConFiltro(u"1"_s);
    asentarConRelleno();
    saveScreenshot(m_hoja, u"buscador_refacciones_desplazado"_s);
}

void TestBuscadorRefacciones::vistaMasAltaNoMuestraTarjetasViejas()
{
    abrir(catalogoNumerado(150), nullptr, 1000);
    hijo<QLineEdit>(u"buscarRefaccion"_s)->setText(u"1"_s);
    // Proves that cards are still waiting at this point; otherwise the check after the resize
    // would pass without testing anything.
    QVERIFY(m_hoja->tarjetasPendientes());
    // The window grows before the sheet had a turn to refill the cards below the view.
    m_ventana->resize(1000, 1600);
    // Again with no turn in between: growing from 800 to 1600 brings lower cards into view, and
    // they must be filled within the resize.
    QVERIFY(!m_hoja->tarjetasPendientes());
    compararConFiltro(u"1"_s);
}

QTEST_MAIN(TestBuscadorRefacciones)
#include "test_buscador_refacciones.moc"
