/*
 * Drives the point-of-sale screen with simulated keys and clicks over a small seeded database,
 * then checks what a user would read: cards, cart lines, labels and messages. Before each test a
 * new TestEnv is built, five products are inserted and the message log is emptied. A screen test
 * then opens a Pantalla, which shows a PosScreen inside a PageStack and offers helpers to type,
 * press and read. Rows needed by the first load must be written before the Pantalla is built,
 * because the catalogue is loaded by the time its constructor returns. Widgets are looked up by
 * object name, so renaming one in the screen breaks these tests.
 */
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "features/tienda_pos/presentation/pos_catalogo_vista.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/services/miniaturas_producto.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/producto_image_helper.h"
#include "widgets/aplicar_tema.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
Database &db()
{
    return DatabaseHelper::instance().database();
}

// The ids are fixed so tests can name products directly. The stocks are chosen for the stock rule:
// 2.5 allows two whole pieces but not a third, and 0 blocks a sale in strict mode. Changing a text
// or a price here shifts the row counts and totals expected below.
void sembrar()
{
    db().execute(u"INSERT INTO productos (id, clave, descripcion, compatibilidad, categoria, precio_publico, precio1, "
                 "stock) VALUES "
                 "(1, 'FT150', 'Balata delantera FT150', 'Italika FT150, FT125', 'Frenos', 185, 185, 6), "
                 "(2, 'FT150-B', 'Balata trasera', 'Italika FT150', 'Frenos', 160, 160, 2.5), "
                 "(3, 'ACE-20W50', 'Aceite 20W50 1 litro', '', 'Lubricantes', 95, 95, 24), "
                 "(4, 'BUJ-C7', 'Bujía C7HSA', 'Universal', 'Eléctrico', 45, 45, 0), "
                 "(5, 'CAD-428', 'Cadena 428H reforzada 118 eslabones para trabajo pesado', "
                 "'Honda Cargo 150, CGL 125, Italika DT150, Suzuki GN125, Yamaha YBR125 y otras de 125 a 150 cc', "
                 "'Transmisión', 420, 420, 3)"_s);
}

// Fixture for one open screen. A default encabezado and lineas give a plain sale; filled ones open
// the screen linked to a quote or a service order.
struct Pantalla {
    explicit Pantalla(int ancho, const Row &encabezado = {}, const Rows &lineas = {})
    {
        stack.resize(ancho, 760);
        stack.show();
        stack.activateWindow();
        // A widget reports hasFocus() only while its window is active, so the focus checks depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        pos = new PosScreen(encabezado, lineas);
        stack.push(pos);
        // The second round gives work queued during the first a chance to run before a test looks
        // at the screen.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Gives null when no child has both that name and the type T, so a wrong T looks the same as a
    // missing widget.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return pos->findChild<T *>(nombre); }
    QLineEdit *buscador() const { return hijo<QLineEdit>(u"buscador"_s); }
    // Counts the rows of the view's model, which shrinks with the search text and the category
    // chip. It is the number of cards shown, not of products stored.
    int filas() const { return hijo<QListView>(u"listaProductos"_s)->model()->rowCount(); }
    QString texto(const QString &nombre) const
    {
        // An eliding label may paint a shortened text, so the full one is read and the checks
        // don't depend on the window width.
        if (auto *e = qobject_cast<EtiquetaElidida *>(hijo(nombre)))
            return e->textoCompleto();
        return hijo<QLabel>(nombre)->text();
    }
    // Types after whatever is already in the box, unless that text is selected, in which case the
    // first key replaces it. Tests that need another query clear the box or use setText.
    void escribir(const QString &t) const
    {
        buscador()->setFocus();
        QTest::keyClicks(buscador(), t);
    }
    void enter() const { QTest::keyClick(buscador(), Qt::Key_Return); }
    // Flattens each cart line into one string, such as "Balata trasera | 2 × $160.00 c/u |
    // $320.00", so a single comparison covers text, quantity, unit price and amount, as well as
    // the number and order of the lines.
    QStringList lineasCarrito() const
    {
        QStringList lista;
        for (auto *fila : pos->findChildren<QFrame *>(u"lineaCarrito"_s))
            lista << fila->findChild<EtiquetaElidida *>(u"descripcionLinea"_s)->textoCompleto() + u" | "_s +
                         fila->findChild<QLabel *>(u"cantidadLinea"_s)->text() + u" × "_s +
                         fila->findChild<QLabel *>(u"detalleLinea"_s)->text() + u" | "_s +
                         fila->findChild<QLabel *>(u"importeLinea"_s)->text();
        return lista;
    }
    // Matches the "categoria" property rather than the label. An unknown category gives null,
    // which pulsar reports as a failure.
    QPushButton *chip(const QString &categoria) const
    {
        for (auto *c : pos->findChildren<QPushButton *>(u"chipCategoria"_s)) {
            if (c->property("categoria").toString() == categoria)
                return c;
        }
        return nullptr;
    }
    // A press on the add button of the shown card at `fila`.
    void pulsarAgregar(int fila) const
    {
        // The add button is painted by the delegate and is no widget of its own, so the click goes
        // to the viewport at the place rectBoton gives for that cell. visualRect already uses
        // viewport coordinates. The row counts within the filtered list, which is why tests narrow
        // it to one card and pass 0.
        auto *lista = hijo<QListView>(u"listaProductos"_s);
        const QRect celda = lista->visualRect(lista->model()->index(fila, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, PosCatalogoDelegado::rectBoton(celda).center());
    }
    PageStack stack;
    PosScreen *pos = nullptr;
};

void pulsar(QWidget *w)
{
    // A mistyped object name arrives here as null and fails the test instead of reaching
    // mouseClick.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}
} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test function and each row of a
// _data table. A slot ending in _data only fills the table for the test of the same name.
class TestPosScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cargaElCatalogo();
    void cadaTeclaFiltra();
    void enterConClaveAgregaYSeleccionaElTexto();
    void enterConUnaSolaFilaLaAgrega();
    void enterConVariasSinClaveNoHaceNada();
    void codigoEscaneadoSinProductoLoDice();
    void reglaDeStockEnLaTarjeta();
    void chipDeCategoriaFiltra();
    void puntoDeQuiebre_data();
    void puntoDeQuiebre();
    void barraFlotanteCuentaArticulos();
    void vinculo_data();
    void vinculo();
    void desvincularConservaElCarrito();
    void selectorDeClientes();
    void salirDelSelectorNoCambiaNada();
    void quitarCliente();
    void configuracionRecargaLaPolitica();
    void corteDelDiaAbreSuDialogo();
    void cargaFallidaSeDiceYSeReintenta();
    void recargaFallidaConservaLoMostrado();
    void miniaturasFueraDelHiloYGuardadas();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestPosScreen::initTestCase()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

void TestPosScreen::init()
{
    // The old environment has to be gone before the new one is built; assigning alone would
    // construct the new one first and destroy the old one afterwards.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    sembrar();
    // The log is shared by all tests, and several of them expect it to be empty or to hold exactly
    // one entry.
    SnackBar::clearLog();
}

void TestPosScreen::cleanup()
{
    SnackBar::dismissCurrent();
    m_env.reset();
}

void TestPosScreen::cargaElCatalogo()
{
    Pantalla p(1200);
    QCOMPARE(p.filas(), 5);
    QCOMPARE(p.texto(u"textoPolitica"_s), u"Modo Estricto: No se permite vender sin inventario"_s);
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Público General (Mostrador)"_s);
    QCOMPARE(p.texto(u"detalleCliente"_s), u"Toca para seleccionar cliente del catálogo"_s);
    QVERIFY(p.hijo(u"btnElegirCliente"_s)->isVisible());
    QVERIFY(!p.hijo(u"btnQuitarCliente"_s)->isVisible());
    QVERIFY(!p.hijo(u"bannerVinculo"_s)->isVisible());
    QVERIFY(p.hijo(u"barraCategorias"_s)->isVisible());
    QVERIFY(p.chip(u"Todos"_s)->property("seleccionado").toBool());
    QVERIFY(p.hijo(u"carritoVacio"_s)->isVisible());
    QVERIFY(p.buscador()->hasFocus());
    QVERIFY(SnackBar::log().isEmpty());
}

void TestPosScreen::cadaTeclaFiltra()
{
    Pantalla p(1200);
    // One count per key, to show that the list is filtered while typing and not on Enter. In the
    // seeded text the oil has a "b" only in "Lubricantes", so the first count of 5 also proves
    // that the category is searched.
    QList<int> filas;
    p.buscador()->setFocus();
    for (const QChar c : u"balata"_s) {
        QTest::keyClicks(p.buscador(), QString(c));
        filas << p.filas();
    }
    // "b" is in every card ("FT150-B", "Bujía", "eslabones"), "ba" also in "trabajo".
    QCOMPARE(filas, (QList<int>{5, 3, 2, 2, 2, 2}));
    QTest::keyClicks(p.buscador(), u" trasera"_s);
    QCOMPARE(p.filas(), 1);
    p.buscador()->clear();
    QCOMPARE(p.filas(), 5);
    QTest::keyClicks(p.buscador(), u"zzz"_s);
    QCOMPARE(p.filas(), 0);
    QVERIFY(p.hijo(u"sinResultados"_s)->isVisible());
    QTest::keyClicks(p.buscador(), QString());
    // A search of blanks alone counts as no search and brings back the whole catalogue.
    p.buscador()->setText(u"   "_s);
    QCOMPARE(p.filas(), 5);
}

void TestPosScreen::enterConClaveAgregaYSeleccionaElTexto()
{
    Pantalla p(1200);
    p.escribir(u"ft150"_s);
    QCOMPARE(p.filas(), 2);
    // Two cards match "ft150", yet Enter adds product 1: a code equal to the whole text wins over
    // the number of matches, ignoring case.
    p.enter();
    QCOMPARE(p.lineasCarrito(), QStringList{u"Balata delantera FT150 | 1 × $185.00 c/u | $185.00"_s});
    QVERIFY(p.buscador()->hasFocus());
    QCOMPARE(p.buscador()->selectedText(), u"ft150"_s);
    // The next scan replaces the selected text and adds again.
    p.escribir(u"FT150"_s);
    QCOMPARE(p.buscador()->text(), u"FT150"_s);
    p.enter();
    // Adding the same product raises the quantity of its line instead of making a second line: 2 ×
    // 185 = 370.
    QCOMPARE(p.lineasCarrito(), QStringList{u"Balata delantera FT150 | 2 × $185.00 c/u | $370.00"_s});
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$370.00"_s);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestPosScreen::enterConUnaSolaFilaLaAgrega()
{
    Pantalla p(1200);
    // "aceite" is no product's code; Enter adds the oil because it is the only card left.
    p.escribir(u"aceite"_s);
    p.enter();
    QCOMPARE(p.lineasCarrito(), QStringList{u"Aceite 20W50 1 litro | 1 × $95.00 c/u | $95.00"_s});
}

// With two cards and no exact code the choice is ambiguous, so Enter adds nothing, stays silent
// and leaves the text for further typing. The message is kept for searches that match nothing.
void TestPosScreen::enterConVariasSinClaveNoHaceNada()
{
    Pantalla p(1200);
    p.escribir(u"balata"_s);
    p.enter();
    QVERIFY(p.lineasCarrito().isEmpty());
    QVERIFY(SnackBar::log().isEmpty());
    QCOMPARE(p.buscador()->text(), u"balata"_s);
}

void TestPosScreen::codigoEscaneadoSinProductoLoDice()
{
    Pantalla p(1200);
    p.escribir(u"7501234567890"_s);
    p.enter();
    QVERIFY(p.lineasCarrito().isEmpty());
    QCOMPARE(SnackBar::log().size(), 1);
    QCOMPARE(SnackBar::lastText(), u"No se encontró ningún producto con \"7501234567890\"."_s);
    QCOMPARE(SnackBar::log().constLast().color, QColor(0xD9, 0x77, 0x06));
    // The failed code stays selected, so the next scan overwrites it.
    QCOMPARE(p.buscador()->selectedText(), u"7501234567890"_s);
}

void TestPosScreen::reglaDeStockEnLaTarjeta()
{
    Pantalla p(1200);
    // Typed without the accent and still finds "Bujía", so the search ignores accents as well as
    // case. Its stock is 0, which the strict policy refuses outright.
    p.escribir(u"bujia"_s);
    QCOMPARE(p.filas(), 1);
    p.pulsarAgregar(0);
    QVERIFY(p.lineasCarrito().isEmpty());
    QCOMPARE(SnackBar::lastText(), u"⛔ Stock agotado (0 pzas) de \"Bujía C7HSA\". La regla de configuración impide "
                                   "vender sin existencias."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());

    // Stock is 2.5. The first two presses bring the line to 1 and then 2; the third would need 3,
    // so it is refused and the line stays at 2. The message gives the whole pieces available, 2
    // rather than 2.5.
    p.buscador()->setText(u"trasera"_s);
    p.pulsarAgregar(0);
    p.pulsarAgregar(0);
    p.pulsarAgregar(0);
    QCOMPARE(p.lineasCarrito(), QStringList{u"Balata trasera | 2 × $160.00 c/u | $320.00"_s});
    QCOMPARE(SnackBar::lastText(),
             u"⛔ Existencias insuficientes. Solo hay 2 pzas disponibles en almacén de \"Balata trasera\"."_s);
    QCOMPARE(SnackBar::log().constLast().color, QColor(0xD9, 0x77, 0x06));
    // The clicks landed on the list, but the search box must have the focus again for the next
    // scan.
    QVERIFY(p.buscador()->hasFocus());
}

void TestPosScreen::chipDeCategoriaFiltra()
{
    Pantalla p(1200);
    QStringList chips;
    for (auto *c : p.pos->findChildren<QPushButton *>(u"chipCategoria"_s))
        chips << c->text();
    QCOMPARE(chips, (QStringList{u"Todos"_s, u"Accesorios"_s, u"Eléctrico"_s, u"Filtros"_s, u"Frenos"_s, u"Llantas"_s,
                                 u"Lubricantes"_s, u"Motor"_s, u"Refacciones"_s, u"Suspensión"_s, u"Transmisión"_s}));
    // Every chip shows its whole label; the bar scrolls instead of squeezing them.
    for (auto *c : p.pos->findChildren<QPushButton *>(u"chipCategoria"_s))
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->text()));
    pulsar(p.chip(u"Frenos"_s));
    QCOMPARE(p.filas(), 2);
    QVERIFY(p.chip(u"Frenos"_s)->property("seleccionado").toBool());
    QVERIFY(!p.chip(u"Todos"_s)->property("seleccionado").toBool());
    // A scanned code of another category adds nothing while a chip narrows the list.
    p.escribir(u"ACE-20W50"_s);
    p.enter();
    QVERIFY(p.lineasCarrito().isEmpty());
    // The code is still in the box, so once the category no longer hides the oil the same Enter
    // adds it.
    pulsar(p.chip(u"Todos"_s));
    p.enter();
    QCOMPARE(p.lineasCarrito().size(), 1);
}

// 900 and 899 pin the limit from both sides: 900 already belongs to the wide layout.
void TestPosScreen::puntoDeQuiebre_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("amplio");
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
    QTest::newRow("1400") << 1400 << true;
    QTest::newRow("420") << 420 << false;
}

void TestPosScreen::puntoDeQuiebre()
{
    QFETCH(int, ancho);
    QFETCH(bool, amplio);
    Pantalla p(ancho);
    QCOMPARE(p.pos->layoutAmplio(), amplio);
    QCOMPARE(p.hijo(u"panelCarrito"_s)->isVisible(), amplio);
    QVERIFY(!p.hijo(u"barraCarritoFlotante"_s)->isVisible());
    p.escribir(u"FT150"_s);
    p.enter();
    // The floating bar only in the narrow layout, and only once the cart has a line.
    QCOMPARE(p.hijo(u"barraCarritoFlotante"_s)->isVisible(), !amplio);
    // Resizing switches the layout; the cart stays.
    p.stack.resize(amplio ? 899 : 900, 760);
    // Each row crosses the limit: wide ones shrink to 899, narrow ones grow to 900. The expected
    // values below are therefore the reverse of those above.
    QCoreApplication::processEvents();
    QCOMPARE(p.pos->layoutAmplio(), !amplio);
    QCOMPARE(p.hijo(u"barraCarritoFlotante"_s)->isVisible(), amplio);
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 1);
}

// The bar counts pieces, not cart lines: three presses of Enter leave one line of 3 and read "3
// artículos", for 3 × 95 = 285. One piece takes the singular.
void TestPosScreen::barraFlotanteCuentaArticulos()
{
    Pantalla p(600);
    p.escribir(u"aceite"_s);
    p.enter();
    QCOMPARE(p.texto(u"articulosFlotante"_s), u"1 artículo"_s);
    p.enter();
    p.enter();
    QCOMPARE(p.texto(u"articulosFlotante"_s), u"3 artículos"_s);
    QCOMPARE(p.texto(u"totalFlotante"_s), u"$285.00"_s);
}

// The heading alone decides the banner. A tipo_documento of "orden_servicio" gives "Orden", and a
// heading without it gives "Cotización"; a missing cliente_nombre reads "Mostrador", even though
// the stored order belongs to Luis.
void TestPosScreen::vinculo_data()
{
    QTest::addColumn<Row>("encabezado");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("cliente");
    QTest::newRow("cotizacion") << Row{{u"id"_s, 7},
                                       {u"folio"_s, u"COT-0007"_s},
                                       {u"cliente_nombre"_s, u"Ana Pérez"_s},
                                       {u"cliente_telefono"_s, u"5511112222"_s}}
                                << u"Cotización Vinculada: COT-0007"_s << u"Cliente: Ana Pérez · 5511112222"_s;
    QTest::newRow("orden") << Row{{u"id"_s, 12}, {u"folio"_s, u"OT-0012"_s}, {u"tipo_documento"_s, u"orden_servicio"_s}}
                           << u"Orden Vinculada: OT-0012"_s << u"Cliente: Mostrador"_s;
}

void TestPosScreen::vinculo()
{
    QFETCH(Row, encabezado);
    QFETCH(QString, titulo);
    QFETCH(QString, cliente);
    // The order handed over exists, with nothing paid yet.
    db().execute(u"INSERT INTO clientes (id, nombre, fecha_registro) VALUES (40, 'Luis', '2025-01-01')"_s);
    // The order's total matches the cart handed over below: 0.5 × 95 = 47.50 of oil plus 150 of
    // labour makes 197.50.
    db().execute(u"INSERT INTO ordenes_servicio (id, folio, cliente_id, fecha_ingreso, estado, total, anticipo, "
                 "saldo_pendiente) VALUES (12, 'OT-0012', 40, '2025-03-09', 'terminado', 197.5, 0, 197.5)"_s);
    // The labour line has neither producto_id nor cantidad; it still enters the cart, with a
    // quantity of 1.
    Pantalla p(
        1200, encabezado,
        {{{u"producto_id"_s, 3}, {u"descripcion"_s, u"Aceite"_s}, {u"cantidad"_s, 0.5}, {u"precio_unitario"_s, 95}},
         {{u"tipo"_s, u"mano_obra"_s}, {u"descripcion"_s, u"Cambio de aceite"_s}, {u"precio_unitario"_s, 150}}});
    QVERIFY(p.hijo(u"bannerVinculo"_s)->isVisible());
    QCOMPARE(p.texto(u"textoVinculo"_s), titulo);
    QCOMPARE(p.texto(u"clienteVinculo"_s), cliente);
    // Half a litre stays half a litre, and is charged so.
    QCOMPARE(p.lineasCarrito(),
             (QStringList{u"Aceite | 0.5 × $95.00 c/u | $47.50"_s, u"Cambio de aceite | 1 × $150.00 c/u | $150.00"_s}));
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$197.50"_s);
}

void TestPosScreen::desvincularConservaElCarrito()
{
    Pantalla p(1200, {{u"id"_s, 7}, {u"folio"_s, u"COT-0007"_s}, {u"cliente_nombre"_s, u"Ana"_s}},
               {{{u"producto_id"_s, 1}, {u"descripcion"_s, u"Balata"_s}, {u"precio_unitario"_s, 150}}});
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Ana"_s);
    // A name without a registered customer: the counter public's second line and button.
    QCOMPARE(p.texto(u"detalleCliente"_s), u"Toca para seleccionar cliente del catálogo"_s);
    // Unlinking drops the banner and the quote's customer but keeps the line. Its description
    // stays "Balata" as handed over, while the price goes from the quoted 150 to the catalogue's
    // 185.
    pulsar(p.hijo(u"btnDesvincular"_s));
    QVERIFY(!p.hijo(u"bannerVinculo"_s)->isVisible());
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Público General (Mostrador)"_s);
    // Back at the catalogue price.
    QCOMPARE(p.lineasCarrito(), QStringList{u"Balata | 1 × $185.00 c/u | $185.00"_s});
}

void TestPosScreen::selectorDeClientes()
{
    const qint64 id =
        db().rawInsert(u"INSERT INTO clientes (nombre, telefono, tipo_precio, porcentaje_descuento, "
                       "fecha_registro) VALUES ('Taller El Güero', '5599', 'mayoreo', 7.5, '2025-01-01')"_s);
    Pantalla p(1200);
    pulsar(p.hijo(u"btnElegirCliente"_s));
    auto *selector = qobject_cast<ClientesListScreen *>(p.stack.top());
    QVERIFY(selector);
    QVERIFY(selector->modoSeleccion());
    // Plays the part of the picker: popping with the customer's row as the result is what hands
    // the choice to the sale screen.
    p.stack.pop(QVariant(*DatabaseHelper::instance().clientes().getClienteById(id)));
    QCOMPARE(p.stack.top(), p.pos);
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Taller El Güero"_s);
    QCOMPARE(p.texto(u"detalleCliente"_s), u"Descuento especial: 7.5% sobre precio de venta"_s);
    // The message rounds the discount to a whole percentage, 8%, while the customer area and the
    // cart show 7.5%.
    QCOMPARE(SnackBar::lastText(), u"Cliente \"Taller El Güero\" seleccionado (8% desc)."_s);
    QVERIFY(p.hijo(u"btnQuitarCliente"_s)->isVisible());
    QVERIFY(!p.hijo(u"btnElegirCliente"_s)->isVisible());
    p.escribir(u"FT150"_s);
    p.enter();
    // 185 × 0.075 = 13.875, shown as 13.88. Taking that rounded figure from 185 leaves 171.12, so
    // the printed discount and total add up to the price.
    QCOMPARE(p.texto(u"descuentoCarrito"_s), u"Descuento cliente (7.5%): -$13.88"_s);
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$171.12"_s);

    // The customer area opens the picker too.
    pulsar(p.hijo(u"areaCliente"_s));
    QVERIFY(qobject_cast<ClientesListScreen *>(p.stack.top()));
}

// Leaving the picker pops it without a result, which must not be taken as choosing the counter
// customer: no change and no message.
void TestPosScreen::salirDelSelectorNoCambiaNada()
{
    Pantalla p(1200);
    pulsar(p.hijo(u"btnElegirCliente"_s));
    p.stack.pop();
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Público General (Mostrador)"_s);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestPosScreen::quitarCliente()
{
    Pantalla p(1200);
    // Hands the row over directly, without the picker. It has no discount field, so the screen
    // shows the customer as paying the plain sale price.
    p.pos->_seleccionarCliente(Row{{u"id"_s, 9}, {u"nombre"_s, u"Luis"_s}});
    QCOMPARE(p.texto(u"detalleCliente"_s), u"Cliente registrado · Precio de Venta directo"_s);
    pulsar(p.hijo(u"btnQuitarCliente"_s));
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Público General (Mostrador)"_s);
    QCOMPARE(SnackBar::lastText(), u"Cliente restablecido a Público General."_s);
}

void TestPosScreen::configuracionRecargaLaPolitica()
{
    Pantalla p(1200);
    pulsar(p.hijo(u"lineaPolitica"_s));
    QVERIFY(qobject_cast<ConfiguracionGeneralScreen *>(p.stack.top()));
    // Both updates happen while the settings screen is on top, so they can only show if returning
    // from it reloads the policy and the products. Only precio1 changes, and the cart then charges
    // 50, not the precio_publico of 45.
    db().execute(u"UPDATE configuracion SET permitir_ventas_sin_stock = 1"_s);
    db().execute(u"UPDATE productos SET precio1 = 50 WHERE id = 4"_s);
    p.stack.pop();
    QCOMPARE(p.texto(u"textoPolitica"_s), u"Venta libre (Inventario negativo permitido)"_s);
    p.escribir(u"bujia"_s);
    p.pulsarAgregar(0);
    QCOMPARE(p.lineasCarrito(), QStringList{u"Bujía C7HSA | 1 × $50.00 c/u | $50.00"_s});
    QVERIFY(p.buscador()->hasFocus());
}

void TestPosScreen::corteDelDiaAbreSuDialogo()
{
    Pantalla p(1200);
    pulsar(p.hijo(u"btnCorteDia"_s));
    // Waits for the dialog instead of expecting it right after the click.
    QTRY_VERIFY(p.pos->findChild<CorteCajaDialog *>());
    p.pos->findChild<CorteCajaDialog *>()->reject();
}

void TestPosScreen::cargaFallidaSeDiceYSeReintenta()
{
    // Set before the screen exists, so that its first load is the one that fails.
    db().injectFailure(u"FROM productos"_s);
    Pantalla p(1200);
    QVERIFY(p.hijo(u"textoCargaFallida"_s)->isVisible());
    QCOMPARE(SnackBar::log().size(), 1);
    QCOMPARE(SnackBar::log().constFirst().color, AppTheme::error());
    QCOMPARE(p.texto(u"textoCargaFallida"_s), u"No se pudo cargar el catálogo de productos."_s);
    // The retry succeeds without the failure being taken back, so it doesn't affect this second
    // load.
    pulsar(p.hijo(u"btnReintentar"_s));
    QCOMPARE(p.filas(), 5);
    QVERIFY(!p.hijo(u"textoCargaFallida"_s)->isVisible());
}

void TestPosScreen::recargaFallidaConservaLoMostrado()
{
    Pantalla p(1200);
    // Here the first load has already worked. A failure in the categories query alone fails the
    // reload, and the cards on screen must stay instead of giving way to the error panel.
    db().injectFailure(u"FROM categorias"_s);
    p.pos->_cargarProductos();
    QCOMPARE(p.filas(), 5);
    QVERIFY(p.hijo(u"listaProductos"_s)->isVisible());
    QCOMPARE(SnackBar::lastText(), u"No se pudo cargar el catálogo de productos."_s);
}

void TestPosScreen::miniaturasFueraDelHiloYGuardadas()
{
    // Twice as wide as high, so that a square result shows the image was cut and not just scaled.
    QImage foto(300, 150, QImage::Format_RGB32);
    foto.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(foto.save(&buffer, "PNG"));
    const QString archivo = ProductoImageHelper::guardarImagenLocal(png, u"png"_s, 1);
    MiniaturasProducto miniaturas(100);
    QStringList listas;
    // With this object as context the lambda runs on the test's own thread, so the list needs no
    // lock.
    connect(&miniaturas, &MiniaturasProducto::lista, this, [&listas](const QString &r) { listas << r; });
    QVERIFY(miniaturas.miniatura(archivo).isNull()); // decoding, not on this thread
    // A reference that can't be decoded must also be announced once as finished, which makes the
    // two signals expected below.
    QVERIFY(miniaturas.miniatura(u"data:image/png;base64,no-es-imagen"_s).isNull());
    miniaturas.esperar();
    // Waiting for the decoder is not enough: the signals arrive through the event loop, which this
    // macro keeps running until both are in.
    QTRY_COMPARE(listas.size(), 2);
    const QImage lista = miniaturas.miniatura(archivo);
    QCOMPARE(lista.size(), QSize(100, 100)); // cut to fill
    QCOMPARE(QColor(lista.pixel(50, 50)), QColor(Qt::red));
    QVERIFY(miniaturas.miniatura(u"data:image/png;base64,no-es-imagen"_s).isNull());
    // Kept: asking again decodes nothing more.
    QCoreApplication::processEvents();
    QCOMPARE(listas.size(), 2);
}

// Compares nothing; it saves images for a person to look at. The customer is stored first because
// the heading refers to it by id.
void TestPosScreen::capturas()
{
    const qint64 id =
        db().rawInsert(u"INSERT INTO clientes (nombre, telefono, porcentaje_descuento, fecha_registro) "
                       "VALUES ('Refaccionaria y Taller Hermanos Rodríguez', '5511112222', 10, '2025-01-01')"_s);
    const Row encabezado{{u"id"_s, 7},
                         {u"folio"_s, u"COT-0007"_s},
                         {u"cliente_id"_s, id},
                         {u"cliente_nombre"_s, u"Refaccionaria y Taller Hermanos Rodríguez"_s},
                         {u"cliente_telefono"_s, u"5511112222"_s}};
    // A fractional quantity and a labour line without a product, so the pictures show both kinds
    // of line beside the FT150 added in the loop.
    const Rows lineas{{{u"producto_id"_s, 3},
                       {u"descripcion"_s, u"Aceite 20W50 1 litro"_s},
                       {u"cantidad"_s, 2.7},
                       {u"precio_unitario"_s, 95}},
                      {{u"tipo"_s, u"mano_obra"_s},
                       {u"descripcion"_s, u"Cambio de aceite y ajuste de cadena"_s},
                       {u"precio_unitario"_s, 250}}};
    for (const int ancho : {1280, 420}) {
        Pantalla p(ancho, encabezado, lineas);
        p.escribir(u"FT150"_s);
        p.enter();
        QCoreApplication::processEvents();
        // The file name follows the layout limit, so 1280 saves the wide picture and 420 the
        // narrow one.
        saveScreenshot(&p.stack, ancho >= PosScreen::kAnchoAmplio ? u"pos_amplio"_s : u"pos_angosto"_s);
    }
    // The whole catalogue: a blocked card, a long description and a long compatibility.
    Pantalla p(1000);
    saveScreenshot(&p.stack, u"pos_catalogo"_s);
}

// Supplies main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestPosScreen)
#include "test_pos_screen.moc"
