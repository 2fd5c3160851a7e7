// The ledger view: how rows are filed under the chips, what a card says, the newest-first
// order with its pages, the search, a failed read, and the reconciliation.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/inventario/historial_inventario.h"
#include "database/inventario/libro_inventario.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/inventario_historial_tarjeta.h"
#include "features/inventario/services/catalogo_inventario.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Asked for anew each time, because every test and data row builds its own TestEnv.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// Saves through the catalogue and returns the new id. No stock is given: the tests set it with a
// movement or a direct update.
qint64 producto(const QString &clave, const QString &descripcion = u"Balata trasera"_s)
{
    return DatabaseHelper::instance().catalogo().saveProducto(
        Row{{u"clave"_s, clave}, {u"descripcion"_s, descripcion}, {u"precio_publico"_s, 80.0}});
}

// Writes one ledger row through the same code that the program uses. The product is read inside
// the transaction and dereferenced at once, so the id must belong to a stored product. The default
// date suits tests in which the order doesn't matter.
void movimiento(qint64 id, const QString &tipo, double diferencia, const QString &motivo, const QString &folio,
                const QString &fecha = u"2025-03-09T10:00:00.000"_s)
{
    db().transaction([&](Database &tx) {
        LibroInventario::registrar(tx, id, *LibroInventario::producto(tx, id), diferencia, motivo, folio, {}, fecha,
                                   tipo);
    });
}

double stock(qint64 id)
{
    // A product that isn't found falls back to an empty row, so nothing is dereferenced without a
    // value.
    return rowDouble(DatabaseHelper::instance().catalogo().getProductoById(id).value_or(Row{}), u"stock"_s);
}

// Lists the chips under which at least one stored row is filed, in the order of kChips. It asks
// the query and not the screen, so no window is needed.
QStringList chipsDe(const QString &texto = {})
{
    QStringList chips;
    for (const QString &chip : HistorialInventario::kChips) {
        if (!HistorialInventario::pagina(db(), {texto, chip}, std::nullopt, 10).isEmpty())
            chips << chip;
    }
    return chips;
}

// Shows the ledger screen in a page stack and waits for it to settle. The tests look at the rows
// right after building it, so movements and injected failures have to be in place before.
struct Pantalla {
    explicit Pantalla(int ancho = 1000, int alto = 800)
    {
        stack.resize(ancho, alto);
        historial = new InventarioHistorialScreen;
        stack.push(historial);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    PageStack stack;
    InventarioHistorialScreen *historial = nullptr;
};
} // namespace

class TestInventarioHistorial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        SnackBar::clearLog();
        // The prepared answer is static. Clearing it keeps a reply from one test from answering a
        // question in the next.
        Confirmacion::setNextAnswer(std::nullopt);
    }
    void cleanup() { m_env.reset(); }

    void chips_data();
    void chips();
    void busquedaPorMotivoYFolio();
    void busquedaPorTramos();
    void tarjeta_data();
    void tarjeta();
    void ordenYPaginas();
    void vacioYFallo();
    void reconciliacion_data();
    void reconciliacion();
    void reconciliacionCanceladaOFallida();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Each row is one movement and the chips it must appear under. Neighbouring rows often share all
// but one aspect, to show which of type, reason and folio decides.
void TestInventarioHistorial::chips_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("diferencia");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("folio");
    QTest::addColumn<QStringList>("chips"); // besides "Todos"
    QTest::newRow("venta en mostrador") << u"salida"_s << -1.0 << u"Venta en mostrador"_s << u"X-1"_s
                                        << QStringList{u"Ventas"_s};
    // The reason doesn't speak of a sale here, so the VTA- folio is what files it.
    QTest::newRow("folio de venta") << u"salida"_s << -1.0 << u"Salida"_s << u"VTA-123"_s
                                    << QStringList{u"Ventas"_s};
    QTest::newRow("recepción") << u"entrada"_s << 5.0 << u"Recepción REC-1"_s << u"REC-1"_s
                               << QStringList{u"Compras"_s};
    QTest::newRow("compra nueva, sube") << u"entrada"_s << 2.0 << u"Entrada / Compra nueva"_s << u"AJUSTE-MANUAL"_s
                                        << QStringList{u"Compras"_s};
    // The same reason and folio as the row before, but the stock goes down: it is no purchase, and
    // it isn't filed as an adjustment or a sale either.
    QTest::newRow("compra nueva, baja") << u"salida"_s << -2.0 << u"Entrada / Compra nueva"_s << u"AJUSTE-MANUAL"_s
                                        << QStringList{};
    QTest::newRow("venta POS, baja") << u"salida"_s << -2.0 << u"Venta / POS"_s << u"AJUSTE-MANUAL"_s
                                     << QStringList{u"Ventas"_s};
    // A sale reason on an entry isn't a sale and goes to the adjustments. The difference is 0, so
    // the sign can't be what tells them apart.
    QTest::newRow("venta POS, sube") << u"entrada"_s << 0.0 << u"Venta / POS"_s << u"AJUSTE-MANUAL"_s
                                     << QStringList{u"Ajustes"_s};
    QTest::newRow("conteo, sube") << u"entrada"_s << 3.0 << u"Ajuste manual / Conteo físico"_s << u"AJUSTE-MANUAL"_s
                                  << QStringList{u"Ajustes"_s};
    QTest::newRow("conteo, baja") << u"salida"_s << -3.0 << u"Ajuste manual / Conteo físico"_s << u"AJUSTE-MANUAL"_s
                                  << QStringList{u"Ajustes"_s};
    // It has the same manual folio as the counts above and yet no chip, so that folio alone
    // doesn't make an adjustment.
    QTest::newRow("merma") << u"salida"_s << -1.0 << u"Merma / Pieza dañada"_s << u"AJUSTE-MANUAL"_s << QStringList{};
    QTest::newRow("orden de trabajo") << u"salida"_s << -1.0 << u"Refacción para Orden de Trabajo OT-0001"_s
                                      << u"OT-0001"_s << QStringList{};
    // The type wins over the folio: with VTA-9 it is still a return and not a sale. The
    // cancellation below works the same way.
    QTest::newRow("devolución") << u"devolucion"_s << 1.0 << u"Devolución parcial"_s << u"VTA-9"_s
                                << QStringList{u"Devoluciones"_s};
    QTest::newRow("cancelación") << u"cancelacion_venta"_s << 2.0 << u"Cancelación de venta"_s << u"VTA-9"_s
                                 << QStringList{u"Cancelaciones"_s};
    // Type and reason are matched whatever their case, and a missing folio does no harm.
    QTest::newRow("mayúsculas") << u"ENTRADA"_s << 1.0 << u"COMPRA A PROVEEDOR"_s << QString()
                                << QStringList{u"Compras"_s};
}

void TestInventarioHistorial::chips()
{
    QFETCH(QString, tipo);
    QFETCH(double, diferencia);
    QFETCH(QString, motivo);
    QFETCH(QString, folio);
    QFETCH(QStringList, chips);
    movimiento(producto(u"F-1"_s), tipo, diferencia, motivo, folio);
    // The whole list is compared, so a chip too many fails just as a missing one does.
    QCOMPARE(chipsDe(), QStringList{u"Todos"_s} + chips);
}

void TestInventarioHistorial::busquedaPorMotivoYFolio()
{
    const qint64 filtro = producto(u"FIL-9"_s, u"Filtro de aceite"_s);
    const qint64 balata = producto(u"BAL-2"_s, u"Balata delantera"_s);
    movimiento(filtro, u"entrada"_s, 3, u"Ajuste manual / Conteo físico"_s, u"AJUSTE-MANUAL"_s);
    movimiento(balata, u"salida"_s, -1, u"Venta en mostrador"_s, u"VTA-77"_s);
    movimiento(balata, u"entrada"_s, 2, u"AJUSTE de inventario"_s, u"X"_s);
    Pantalla p;
    QCOMPARE(p.historial->mostrados().size(), 3);
    // Two letters match both "Ajuste manual" and "AJUSTE de inventario", on different products and
    // in different case.
    p.historial->campoBusqueda()->setText(u"aj"_s);
    asentar();
    // Every row whose reason holds "Ajuste", whatever its product.
    QCOMPARE(p.historial->mostrados().size(), 2);
    // Part of a folio is enough, again in the other case. The search after it goes by the
    // product's key.
    p.historial->campoBusqueda()->setText(u"vta-7"_s);
    QCOMPARE(p.historial->mostrados().size(), 1);
    QCOMPARE(p.historial->mostrados().constFirst().folio, u"VTA-77"_s);
    p.historial->campoBusqueda()->setText(u"fil-9"_s);
    QCOMPARE(p.historial->mostrados().size(), 1);
    // The search and the chip together; nothing left shows the empty state.
    p.historial->elegirChip(u"Ventas"_s);
    QCOMPARE(p.historial->cuerpoVisible(), u"vacio"_s);
    // Clearing the text keeps the chip, so the one sale is left and not all three rows.
    p.historial->campoBusqueda()->clear();
    QCOMPARE(p.historial->mostrados().size(), 1);
    QCOMPARE(p.historial->chip(), u"Ventas"_s);
}

void TestInventarioHistorial::busquedaPorTramos()
{
    // The loop below puts i in the minutes, padded to two digits so that the dates also sort as
    // text. Row 0 is the oldest, and 60 is as many rows as one hour holds.
    const qint64 id = producto(u"F-1"_s);
    // The one rare row is the oldest of 60.
    for (int i = 0; i < 60; ++i)
        movimiento(id, u"salida"_s, -1, i == 0 ? u"Merma rara"_s : u"Compra"_s, u"R-%1"_s.arg(i),
                   u"2025-03-01T10:%1:00.000"_s.arg(i, 2, 10, QLatin1Char('0')));
    Pantalla p;
    // With stretches of 10, the match lies in the last of six.
    p.historial->setVentana(10);
    p.historial->campoBusqueda()->setText(u"rara"_s);
    // The newest stretch holds no match: still searching, never told as empty.
    QVERIFY(p.historial->buscando());
    QCOMPARE(p.historial->cuerpoVisible(), u"cargando"_s);
    // The search moves on as events are processed, so it needs several turns to reach the oldest
    // row.
    asentar(20);
    QVERIFY(!p.historial->buscando());
    QCOMPARE(p.historial->mostrados().size(), 1);
    QCOMPARE(p.historial->mostrados().constFirst().folio, u"R-0"_s);
    QCOMPARE(p.historial->cuerpoVisible(), u"lista"_s);

    // A newer text takes over a search still walking: only its rows arrive.
    p.historial->campoBusqueda()->setText(u"zzz"_s);
    // This text matches nothing and is still being searched for when the next one replaces it.
    QVERIFY(p.historial->buscando());
    p.historial->campoBusqueda()->setText(u"compra"_s);
    asentar(20);
    // 60 rows less the rare one. More would mean that rows had been added twice, or left over from
    // the earlier search.
    QCOMPARE(p.historial->mostrados().size(), 59);
    for (const auto &m : p.historial->mostrados())
        QCOMPARE(m.motivo, u"Compra"_s);
    p.historial->campoBusqueda()->setText(u"zzz"_s);
    asentar(20);
    // Told as empty only now that every stretch has been searched.
    QCOMPARE(p.historial->cuerpoVisible(), u"vacio"_s);
}

// The cases cover the sign and colour of the figure, the name of each type, the dates and the
// texts used when a field is empty.
void TestInventarioHistorial::tarjeta_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("diferencia");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("conTextos");
    QTest::addColumn<QString>("cifra");
    QTest::addColumn<bool>("verde");
    QTest::addColumn<QString>("detalle");
    QTest::addColumn<QString>("fechaMostrada");
    // Zero has no sign and counts as green, so green means "not a decrease".
    QTest::newRow("cero") << u"entrada"_s << 0.0 << u"2025-03-09T10:30:00.000"_s << true << u"0"_s << true
                          << u"Entrada / Ajuste • SKU: F-1 • Conteo"_s << u"09/03/2025 10:30"_s;
    QTest::newRow("sube") << u"entrada"_s << 3.0 << u"2025-03-09T08:05:00"_s << true << u"+3"_s << true
                          << u"Entrada / Ajuste • SKU: F-1 • Conteo"_s << u"09/03/2025 08:05"_s;
    // A date that can't be parsed is shown as it was stored, and the figure keeps its fraction.
    QTest::newRow("baja fracción") << u"salida"_s << -2.5 << u"ayer"_s << true << u"-2.5"_s << false
                                   << u"Salida / Venta • SKU: F-1 • Conteo"_s << u"ayer"_s;
    QTest::newRow("devolución") << u"devolucion"_s << 1.0 << QString() << true << u"+1"_s << true
                                << u"Devolución • SKU: F-1 • Conteo"_s << QString();
    // Without texts the card falls back to "N/A" for the key and "Ajuste" for the reason, and the
    // test expects "Producto" as its title.
    QTest::newRow("cancelación sin textos") << u"cancelacion_venta"_s << 2.0 << QString() << false << u"+2"_s
                                            << true << u"Cancelación Ticket • SKU: N/A • Ajuste"_s << QString();
    // With no type stored, the label follows the difference: -1 reads as an exit.
    QTest::newRow("sin tipo, baja") << QString() << -1.0 << QString() << false << u"-1"_s << false
                                    << u"Salida / Venta • SKU: N/A • Ajuste"_s << QString();
}

void TestInventarioHistorial::tarjeta()
{
    QFETCH(QString, tipo);
    QFETCH(double, diferencia);
    QFETCH(QString, fecha);
    QFETCH(bool, conTextos);
    QFETCH(QString, cifra);
    QFETCH(bool, verde);
    QFETCH(QString, detalle);
    QFETCH(QString, fechaMostrada);
    // Filled by hand, because the card is worked out from the movement alone and needs no stored
    // row.
    HistorialInventario::Movimiento m;
    m.tipo = tipo;
    m.diferencia = diferencia;
    m.fecha = fecha;
    m.anterior = 4;
    // Keeps the two stocks in step with the difference, as in 4 - 2.5 = 1.5.
    m.nueva = 4 + diferencia;
    if (conTextos) {
        m.descripcion = u"Balata"_s;
        m.clave = u"F-1"_s;
        m.motivo = u"Conteo"_s;
        m.folio = u"VTA-1"_s;
    }
    const TarjetaMovimiento t = tarjetaMovimiento(m);
    QCOMPARE(t.titulo, conTextos ? u"Balata"_s : u"Producto"_s);
    QCOMPARE(t.cifra, cifra);
    QCOMPARE(t.cifraVerde, verde);
    QCOMPARE(t.detalle, detalle);
    QCOMPARE(t.referencia, conTextos ? u"Ref: VTA-1"_s : QString());
    // The expected text uses the same formatter as the rules for stock, so this checks the layout
    // of the line and not how a number is written.
    QCOMPARE(t.stock, u"Stock: 4 → "_s + ReglasStock::cantidad(4 + diferencia));
    QCOMPARE(t.fecha, fechaMostrada);
}

void TestInventarioHistorial::ordenYPaginas()
{
    // Rows 0 to 99 get the 1st, 100 to 199 the 5th and 200 to 249 the 8th, all at the same hour.
    // Within each group only the id can decide the order.
    const qint64 id = producto(u"F-1"_s);
    // 250 rows: the newest date last written, and a run of equal dates in the middle.
    for (int i = 0; i < 250; ++i)
        movimiento(id, u"entrada"_s, 1, u"Compra"_s, u"R-%1"_s.arg(i),
                   i >= 100 && i < 200 ? u"2025-03-05T09:00:00.000"_s
                                       : u"2025-03-%1T09:00:00.000"_s.arg(i < 100 ? 1 : 8, 2, 10, QLatin1Char('0')));
    Pantalla p(900, 700);
    // Only the first page is loaded at the start, however many rows there are.
    QCOMPARE(p.historial->mostrados().size(), InventarioHistorialScreen::kPagina);
    QCOMPARE(p.historial->mostrados().constFirst().folio, u"R-249"_s);
    // Scrolled to the end, the view asks for the rest.
    for (int vuelta = 0; vuelta < 10 && p.historial->mostrados().size() < 250; ++vuelta) {
        p.historial->lista()->scrollToBottom();
        asentar();
    }
    const auto &filas = p.historial->mostrados();
    QCOMPARE(filas.size(), 250);
    // Newest first; equal dates by the higher id.
    for (int i = 1; i < filas.size(); ++i) {
        const auto &a = filas.at(i - 1);
        const auto &b = filas.at(i);
        // The dates share one format with the year first, so comparing them as text compares them
        // in time. The strict comparison of ids also rules out a row repeated between pages.
        QVERIFY(a.fecha > b.fecha || (a.fecha == b.fecha && a.id > b.id));
    }
    // The 50 rows of the 8th fill positions 0 to 49, so the run of equal dates goes from R-199 at
    // 50 to R-100 at 149.
    QCOMPARE(filas.at(50).folio, u"R-199"_s);
    QCOMPARE(filas.at(149).folio, u"R-100"_s);
    QCOMPARE(filas.constLast().folio, u"R-0"_s);
}

void TestInventarioHistorial::vacioYFallo()
{
    {
        // This screen lives in its own block and is gone before the failure is injected, so the
        // second screen is the one that meets it.
        Pantalla p;
        for (const QString &chip : HistorialInventario::kChips) {
            p.historial->elegirChip(chip);
            QCOMPARE(p.historial->cuerpoVisible(), u"vacio"_s);
        }
    }
    movimiento(producto(u"F-1"_s), u"entrada"_s, 1, u"Compra"_s, u"R-1"_s);
    // Set after the movement is written and before the screen is built, so it hits the first load.
    db().injectFailure(u"FROM inventario_movimientos"_s);
    Pantalla p;
    // A failed read is said in red, never shown as an empty ledger.
    QCOMPARE(p.historial->cuerpoVisible(), u"error"_s);
    QVERIFY(!p.historial->findChild<QLabel *>(u"lblErrorHistorial"_s)->text().isEmpty());
    // The injected failure doesn't repeat, so trying again reads the row that was there all along.
    QTest::mouseClick(p.historial->findChild<QPushButton *>(u"btnReintentarHistorial"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(p.historial->cuerpoVisible(), u"lista"_s);
    QCOMPARE(p.historial->mostrados().size(), 1);
}

void TestInventarioHistorial::reconciliacion_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("libro completo") << u"completo"_s;
    QTest::newRow("sin libro") << u"ninguno"_s;
    QTest::newRow("stock anterior al libro") << u"anterior"_s;
}

// The ledger and the stored stock are made to differ in three ways, and the reconciliation must
// reach the right figure in each.
void TestInventarioHistorial::reconciliacion()
{
    QFETCH(QString, caso);
    const qint64 id = producto(u"F-1"_s);
    double esperado = 0;
    if (caso == u"completo"_s) {
        movimiento(id, u"entrada"_s, 10, u"Compra"_s, u"REC-1"_s);
        movimiento(id, u"salida"_s, -3, u"Venta"_s, u"VTA-1"_s);
        esperado = 7;
    } else if (caso == u"ninguno"_s) {
        // A stock typed before any ledger existed stays.
        esperado = 12;
    } else {
        // An upgraded file: 12 pieces before the ledger, then one sale of 2.
        esperado = 10;
    }
    // Must come before the sale, so that the sale is recorded as going from 12 to 10.
    if (caso != u"completo"_s)
        db().execute(u"UPDATE productos SET stock = 12 WHERE id = ?"_s, {id});
    if (caso == u"anterior"_s)
        movimiento(id, u"salida"_s, -2, u"Venta"_s, u"VTA-1"_s);
    // The stored figure drifted from the ledger.
    db().execute(u"UPDATE productos SET stock = 99 WHERE id = ?"_s, {id});
    // With no movements there is nothing to correct the stock from, so this case goes back to 12
    // and checks that it is left alone.
    if (caso == u"ninguno"_s)
        db().execute(u"UPDATE productos SET stock = 12 WHERE id = ?"_s, {id});
    Pantalla p;
    // The answer must be ready before the call, which asks for confirmation.
    Confirmacion::setNextAnswer(true);
    p.historial->_ejecutarReconciliacion();
    asentar();
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"Reconciliar Inventario"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().aceptar, u"Reconciliar Ahora"_s);
    // In the upgraded case the movements alone add up to -2. Reaching 10 shows that the 12 pieces
    // from before the ledger are counted too.
    QCOMPARE(stock(id), esperado);
    QCOMPARE(SnackBar::lastText(), u"✓ Saldos 100% verificados y reconciliados con el libro mayor."_s);
    QVERIFY(!p.historial->cargando());
}

void TestInventarioHistorial::reconciliacionCanceladaOFallida()
{
    const qint64 id = producto(u"F-1"_s);
    // The ledger says 5 and the stored stock 99, so any correction would show.
    movimiento(id, u"entrada"_s, 5, u"Compra"_s, u"REC-1"_s);
    db().execute(u"UPDATE productos SET stock = 99 WHERE id = ?"_s, {id});
    Pantalla p;
    Confirmacion::setNextAnswer(false);
    p.historial->_ejecutarReconciliacion();
    QCOMPARE(stock(id), 99.0);
    // Refusing is silent: no success message and no error.
    QVERIFY(SnackBar::log().isEmpty());

    // Makes the correction itself fail, after the user has accepted.
    db().injectFailure(u"UPDATE productos SET stock"_s);
    Confirmacion::setNextAnswer(true);
    p.historial->_ejecutarReconciliacion();
    asentar();
    // Nothing changed, and it is not told as done.
    QCOMPARE(stock(id), 99.0);
    QVERIFY2(SnackBar::lastText().startsWith(u"Error al reconciliar inventario: "_s), qPrintable(SnackBar::lastText()));
    // A failed reconciliation is told in the snack bar, while the rows already loaded stay on
    // view.
    QCOMPARE(p.historial->cuerpoVisible(), u"lista"_s);
}

void TestInventarioHistorial::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::newRow("1280") << 1280;
    QTest::newRow("500") << 500;
}

// The sample has an entry, an exit, a zero adjustment, a return and a cancellation with a fraction
// and no folio, so one picture shows the different cards. The dates are fixed so that the picture
// doesn't change from day to day.
void TestInventarioHistorial::capturas()
{
    QFETCH(int, ancho);
    const qint64 a = producto(u"BAL-001"_s, u"Balata trasera Italika FT150"_s);
    const qint64 b = producto(u"FIL-220"_s, u"Filtro de aceite DT150"_s);
    movimiento(a, u"entrada"_s, 12, u"Recepción de mercancía REC-0004"_s, u"REC-0004"_s, u"2025-03-08T09:12:00.000"_s);
    movimiento(a, u"salida"_s, -2, u"Venta en mostrador"_s, u"VTA-1741512345"_s, u"2025-03-08T12:40:00.000"_s);
    movimiento(b, u"entrada"_s, 0, u"Ajuste manual / Conteo físico"_s, u"AJUSTE-MANUAL"_s, u"2025-03-09T08:00:00.000"_s);
    movimiento(a, u"devolucion"_s, 1, u"Devolución parcial"_s, u"VTA-1741512345"_s, u"2025-03-09T09:30:00.000"_s);
    movimiento(b, u"cancelacion_venta"_s, 2.5, u"Cancelación de venta"_s, QString(), u"2025-03-09T10:05:00.000"_s);
    Pantalla p(ancho, 800);
    // The width is part of the name, so the two data rows don't overwrite each other's picture.
    saveScreenshot(&p.stack, u"inventario_historial_%1"_s.arg(ancho));
}

// Makes the QApplication and runs the slots. The moc include that follows is needed because the
// test class is declared in this source file.
QTEST_MAIN(TestInventarioHistorial)
#include "test_inventario_historial.moc"
