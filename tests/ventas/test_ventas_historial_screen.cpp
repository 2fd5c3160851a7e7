/*
 * Drives the sales history screen through real clicks and keystrokes against a fresh test
 * database, then checks both what is displayed and what was written. Sales enter either as bare
 * rows, which give exact control of date and state, or through the sales service, which also
 * creates lines and moves stock. A small harness shows the screen in a page stack, finds widgets
 * by object name and opens tickets by clicking cards painted in a list view. Printing and sending
 * go to a recording service. The harness reads the list as it was last loaded, so data has to be
 * inserted before the screen is built or before a search reloads it.
 */
#include "ventas_fixture.h"

#include "database/caja/caja_db.h"
#include "features/tienda_pos/presentation/cancelacion_venta_dialog.h"
#include "features/tienda_pos/presentation/devolucion_venta_dialog.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_ticket_sheet.h"
#include "features/tienda_pos/presentation/ventas_historial_screen.h"
#include "features/tienda_pos/presentation/ventas_historial_vista.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "navigation/page_stack.h"
#include "support/test_env.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace Tienda;

namespace {

// A ticket service that keeps what it was handed.
class TicketsRecibidos : public VentaTicketAcciones {
public:
    // Returns true without printing, so the screen takes the path of a successful print. The
    // second argument is ignored.
    bool imprimir(const VentaTicket &venta, const Row &) override
    {
        impresos << venta;
        return true;
    }
    bool enviarWhatsApp(const VentaTicket &venta) override
    {
        enviados << venta;
        return true;
    }
    // Holds copies in call order, so a test can still inspect a ticket after the sheet that sent
    // it has been closed.
    QList<VentaTicket> impresos;
    QList<VentaTicket> enviados;
};

// Checks the enabled state first because a disabled widget would swallow the click and the test
// would fail later, at a less telling place. The click lands 5 pixels in from the top left corner,
// so that point has to belong to the clickable area. QVERIFY returns from the enclosing function,
// which is why this helper is void and why a failure here does not by itself stop the calling
// test.
void pulsar(QWidget *w)
{
    QVERIFY(w);
    QVERIFY(w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// Lives as a local of the test, so the window and screen are gone before cleanup() drops the
// environment they read from.
struct Historial {
    explicit Historial(int ancho = 900, int alto = 760)
    {
        stack.resize(ancho, alto);
        stack.show();
        stack.activateWindow();
        // The rest of the harness sends keystrokes and clicks, so the window has to be active
        // before the screen is pushed.
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        pantalla = new VentasHistorialScreen;
        // Set before the push, so the recorder is in place before the screen is shown and no click
        // can reach another ticket service.
        pantalla->setAccionesTicket(&tickets);
        stack.push(pantalla);
        // Lets the events posted by the push run before a test reads the list or measures its
        // cards.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return pantalla->findChild<T *>(nombre); }
    QListView *lista() const { return hijo<QListView>(u"listaHistorial"_s); }
    // Counts the rows loaded so far, not the matches in the database: with 120 sales and one page
    // loaded it gives 50.
    int filas() const { return lista()->model()->rowCount(); }
    QStringList folios() const
    {
        QStringList out;
        for (int i = 0; i < filas(); ++i)
            out << lista()->model()->index(i, 0).data().toString();
        return out;
    }
    // Compares the display role, which holds the folio exactly as stored, so the case has to
    // match. An invalid index means that the folio is filtered out or lies on a page not loaded
    // yet.
    QModelIndex tarjeta(const QString &folio) const
    {
        for (int i = 0; i < filas(); ++i) {
            const QModelIndex index = lista()->model()->index(i, 0);
            if (index.data().toString() == folio)
                return index;
        }
        return {};
    }
    QString texto(const QString &folio, VentasHistorialModelo::Rol rol) const
    {
        return tarjeta(folio).data(rol).toString();
    }
    // A click on a card's cell, brought into sight first.
    void pulsarTarjeta(const QString &folio, bool enImprimir) const
    {
        const QModelIndex index = tarjeta(folio);
        QVERIFY(index.isValid());
        // The scroll has to come before visualRect, which gives the position in the viewport at
        // that moment. Measured earlier, the rectangle would be that of the card before it moved.
        lista()->scrollTo(index);
        const QRect celda = lista()->visualRect(index);
        const auto *delegado = qobject_cast<VentasHistorialDelegado *>(lista()->itemDelegate());
        QVERIFY(delegado);
        // The print button is painted by the delegate and is no child widget, so its place is
        // asked of the delegate. The other point, 60 right and 12 down from the card's corner,
        // stands for the card's body.
        const QPoint punto = enImprimir ? delegado->rectImprimir(celda).center()
                                        : celda.topLeft() + QPoint(60, 12);
        // An item view receives its mouse events on the viewport, so the click is sent there and
        // not to the list itself.
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, punto);
        QCoreApplication::processEvents();
    }
    // Replaces the text instead of adding to it. No events are pumped afterwards, and callers
    // compare the list at once, so the screen has to reload directly on a text change. With an
    // empty argument the clear() does the work, and on a field that is already empty nothing
    // changes and nothing is reloaded.
    void buscar(const QString &texto) const
    {
        auto *campo = hijo<QLineEdit>(u"buscadorHistorial"_s);
        campo->clear();
        QTest::keyClicks(campo, texto);
    }
    // Gives null when the folio is not among the loaded cards. A caller that has filtered the list
    // must first search for something that brings the card back.
    VentaTicketSheet *abrir(const QString &folio) const
    {
        if (!tarjeta(folio).isValid())
            return nullptr;
        pulsarTarjeta(folio, false);
        return pantalla->ticketAbierto();
    }
    // Looks for a visible dialog because a closed one may still be a child of the screen when the
    // same kind is opened again. The dialog has to open without blocking: the click that opens it
    // must return before this can be called.
    template <typename T> T *dialogo() const
    {
        for (T *d : pantalla->findChildren<T *>()) {
            if (d->isVisible())
                return d;
        }
        return nullptr;
    }

    PageStack stack;
    VentasHistorialScreen *pantalla = nullptr;
    TicketsRecibidos tickets;
};

// Writes the row directly, without lines, customer or stock movements. Passing a null QVariant as
// the state stores a sale without one, which the screen is expected to treat as completed.
qint64 ventaGuardada(const QString &folio, const QString &fecha, const QVariant &estado = u"completada"_s,
                     double total = 100, const QString &forma = u"Efectivo"_s)
{
    return db().insert(u"ventas"_s, Row{{u"folio"_s, folio},
                                        {u"fecha"_s, fecha},
                                        {u"subtotal"_s, total},
                                        {u"total"_s, total},
                                        {u"forma_pago"_s, forma},
                                        {u"estado"_s, estado}});
}

// A sale of 3 "Balata delantera" at 120 and 1 "Aceite" at 95.5, paid in cash.
VentaRegistrada ventaDeMostrador(qint64 clienteId = 0)
{
    // Stock starts at 10, so the sale leaves 7 of the first product and 9 of the second. The later
    // checks for 7 and 10 pieces rest on this.
    const qint64 balata = db().insert(u"productos"_s, Row{{u"clave"_s, u"BAL-180"_s},
                                                          {u"descripcion"_s, u"Balata delantera Italika FT150"_s},
                                                          {u"precio_publico"_s, 120},
                                                          {u"stock"_s, 10}});
    const qint64 aceite = db().insert(u"productos"_s, Row{{u"clave"_s, u"ACE-145"_s},
                                                          {u"descripcion"_s, u"Aceite 20W50 semisintético 1 L"_s},
                                                          {u"precio_publico"_s, 95.5},
                                                          {u"stock"_s, 10}});
    LineaVenta a = linea(balata, u"BAL-180"_s, 3, 120);
    a.descripcion = u"Balata delantera Italika FT150"_s;
    LineaVenta b = linea(aceite, u"ACE-145"_s, 1, 95.5);
    b.descripcion = u"Aceite 20W50 semisintético 1 L"_s;
    // The total is 3 x 120 + 95.50 = 455.50, and 500 received leaves 44.50 in change. Tests repeat
    // these figures as literals, so a changed price or quantity here has to be carried over to
    // them.
    NuevaVenta v = venta({a, b}, FormaPago::Efectivo, 500);
    // The name is fixed, so a test that passes an id should create the customer under this same
    // name. An id of 0 leaves the sale without a customer.
    if (clienteId > 0)
        v.cliente = {clienteId, u"Refaccionaria Hermanos Rodríguez"_s};
    return helper().ventas().registrarVenta(v);
}

} // namespace

// The sales history screen, driven as a cashier would.
class TestVentasHistorialScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The old environment is destroyed before the new one is built. Assigning directly would
        // construct the second while the first was still alive.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
        // The snack bar log is static and outlives a test, so a message left by the previous one
        // could otherwise satisfy a lastText() check.
        SnackBar::clearLog();
    }
    void cleanup() { m_env.reset(); }

    void searchAndChips_data();
    void searchAndChips();
    void cardShowsStateDateAndMethod();
    void emptyAndFailedLoadsAreTold();
    void morePagesOnDemand();
    void sheetShowsLinesReturnsAndActions();
    void cancelledSheetOffersNoCancelOrReturn();
    void reprintAndWhatsAppHandTheStoredSale();
    void cancellationUnderItsQuestion();
    void refusedCancellationKeepsTheSheet();
    void returnDialogEnablesOnlyAValidQuantity_data();
    void returnDialogEnablesOnlyAValidQuantity();
    void damagedReasonSwitchesRestockOff();
    void returnFromTheSheet();
    void saleScreenOpensItAndReloadsStock();
    void capturas();

private:
    // Rebuilt for every test and every data row, which is why folios and product keys can be
    // reused between them.
    std::unique_ptr<TestEnv> m_env;
};

void TestVentasHistorialScreen::searchAndChips_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QStringList>("esperados");
    // Expected folios run from the newest sale to the oldest, the reverse of the order in which
    // the test inserts them.
    QTest::newRow("all") << QString() << u"chipTodos"_s
                         << QStringList{u"VTA-000120"_s, u"VTA-123456"_s, u"vta-777"_s, u"VTA-000012"_s};
    // The text matches anywhere in the folio: "12" is found in 000120, 123456 and 000012, but not
    // in 777.
    QTest::newRow("typed digits") << u"12"_s << u"chipTodos"_s
                                  << QStringList{u"VTA-000120"_s, u"VTA-123456"_s, u"VTA-000012"_s};
    QTest::newRow("letters in another case") << u"VTA-7"_s << u"chipTodos"_s << QStringList{u"vta-777"_s};
    QTest::newRow("completed, no state included")
        << QString() << u"chipCompletadas"_s << QStringList{u"VTA-000120"_s, u"vta-777"_s, u"VTA-000012"_s};
    QTest::newRow("cancelled") << QString() << u"chipCanceladas"_s << QStringList{u"VTA-123456"_s};
    // Both filters apply together. "0001" occurs in 000120 and 000012, which are completed, while
    // the cancelled 123456 does not contain it, so nothing is left.
    QTest::newRow("search and cancelled") << u"0001"_s << u"chipCanceladas"_s << QStringList{};
}

void TestVentasHistorialScreen::searchAndChips()
{
    QFETCH(QString, texto);
    QFETCH(QString, chip);
    QFETCH(QStringList, esperados);
    ventaGuardada(u"VTA-000012"_s, u"2025-03-01T09:00:00.000"_s);
    // Stored with a null state, this sale has to appear under the completed chip.
    ventaGuardada(u"vta-777"_s, u"2025-03-04T09:00:00.000"_s, QVariant());
    ventaGuardada(u"VTA-123456"_s, u"2025-03-05T09:00:00.000"_s, u"cancelada"_s);
    ventaGuardada(u"VTA-000120"_s, u"2025-03-06T09:00:00.000"_s);
    Historial h;
    pulsar(h.hijo(chip));
    h.buscar(texto);
    QCOMPARE(h.folios(), esperados);
    QCOMPARE(h.hijo<QAbstractButton>(chip)->isChecked(), true);
    if (esperados.isEmpty())
        QVERIFY(h.hijo<QLabel>(u"sinTickets"_s)->isVisible());
    // Erasing the text lists the chosen state again.
    h.buscar({});
    // The chip stays chosen, so dropping the text can only widen the result. In the "search and
    // cancelled" row the list grows from 0 to 1.
    QVERIFY(h.folios().size() >= esperados.size());
}

void TestVentasHistorialScreen::cardShowsStateDateAndMethod()
{
    ventaGuardada(u"VTA-1"_s, u"2025-03-05T16:07:00.000"_s, QVariant(), 1234.5, u"Tarjeta"_s);
    // A date that cannot be parsed is shown as it was stored instead of being blanked, and the
    // accented letter has to be put in capitals too.
    ventaGuardada(u"VTA-2"_s, u"hoy temprano"_s, u"cancelada"_s, 80, u"Crédito"_s);
    Historial h;
    using M = VentasHistorialModelo;
    QVERIFY(h.tarjeta(u"VTA-1"_s).isValid());
    QCOMPARE(h.texto(u"VTA-1"_s, M::RolEstado), u"COMPLETADA"_s);
    QCOMPARE(h.texto(u"VTA-1"_s, M::RolDetalle), u"05/03/2025 16:07 • TARJETA"_s);
    QCOMPARE(h.texto(u"VTA-1"_s, M::RolTotal), u"$1,234.50"_s);
    QVERIFY(!h.tarjeta(u"VTA-1"_s).data(M::RolCancelada).toBool());
    QCOMPARE(h.texto(u"VTA-2"_s, M::RolEstado), u"CANCELADA"_s);
    QCOMPARE(h.texto(u"VTA-2"_s, M::RolDetalle), u"hoy temprano • CRÉDITO"_s);
    // Struck through and grey on the card.
    QVERIFY(h.tarjeta(u"VTA-2"_s).data(M::RolCancelada).toBool());
}

void TestVentasHistorialScreen::emptyAndFailedLoadsAreTold()
{
    {
        // The inner scope destroys this first screen, loaded from an empty table, before a sale is
        // stored and a second screen is built.
        Historial h;
        QVERIFY(h.hijo<QLabel>(u"sinTickets"_s)->isVisible());
    }
    ventaGuardada(u"VTA-1"_s, u"2025-03-05T16:07:00.000"_s);
    Historial h;
    // Injected after the first load has succeeded, so the search is what runs into it. The search
    // types a single letter and so causes one reload; the failure is used up by it, and the retry
    // below succeeds.
    db().injectFailure(u"FROM ventas WHERE id IN"_s);
    h.buscar(u"V"_s);
    // A failed read is a failure on screen, never "no tickets".
    QVERIFY(!h.hijo<QLabel>(u"sinTickets"_s)->isVisible());
    QVERIFY(h.hijo<QLabel>(u"errorHistorial"_s)->isVisible());
    QCOMPARE(h.hijo<QLabel>(u"errorHistorial"_s)->text(), u"No se pudieron cargar los tickets."_s);
    pulsar(h.hijo(u"btnReintentarHistorial"_s));
    QCOMPARE(h.folios(), QStringList{u"VTA-1"_s});
}

void TestVentasHistorialScreen::morePagesOnDemand()
{
    QList<QVariantList> filas;
    // Folios are padded to three digits, VTA-001 to VTA-120. The minute is i % 60, so sales 1 and
    // 61 share the same date, and paging has to bring in every row despite such ties.
    for (int i = 1; i <= 120; ++i)
        filas << QVariantList{u"VTA-%1"_s.arg(i, 3, 10, QLatin1Char('0')),
                              u"2025-03-01T10:%1:00.000"_s.arg(i % 60, 2, 10, QLatin1Char('0')), 10.0, 10.0};
    db().insertarMuchos(u"ventas"_s, {u"folio"_s, u"fecha"_s, u"subtotal"_s, u"total"_s}, filas);
    Historial h;
    // Pages hold 50 rows: 50, then 100, then the remaining 20 make 120 and the button disappears.
    QCOMPARE(h.filas(), 50);
    QVERIFY(h.hijo(u"btnVerMas"_s)->isVisible());
    pulsar(h.hijo(u"btnVerMas"_s));
    QCOMPARE(h.filas(), 100);
    pulsar(h.hijo(u"btnVerMas"_s));
    QCOMPARE(h.filas(), 120);
    QVERIFY(!h.hijo(u"btnVerMas"_s)->isVisible());
    QCOMPARE(h.hijo<QLabel>(u"cuentaHistorial"_s)->text(), u"Mostrando 120 de 120 tickets"_s);
    // A search pages its own matches.
    h.buscar(u"VTA-1"_s);
    // VTA-100 to VTA-120 make 21 matches. VTA-010 does not count, because a 0 follows its dash.
    QCOMPARE(h.filas(), 21);
    QCOMPARE(h.hijo<QLabel>(u"cuentaHistorial"_s)->text(), u"Mostrando 21 de 21 tickets"_s);
    QVERIFY(!h.hijo(u"btnVerMas"_s)->isVisible());
    h.buscar(u"VTA-"_s);
    // A new search starts again from its first page, although more rows had been loaded before it.
    QCOMPARE(h.filas(), 50);
    QCOMPARE(h.hijo<QLabel>(u"cuentaHistorial"_s)->text(), u"Mostrando 50 de 120 tickets"_s);
}

void TestVentasHistorialScreen::sheetShowsLinesReturnsAndActions()
{
    const VentaRegistrada r = ventaDeMostrador();
    const DetalleVenta antes = helper().ventas().detalleVenta(r.id);
    helper().ventas().devolverPiezas({antes.lineas[0].id, 1, u"Pieza no compatible"_s, true});
    helper().ventas().devolverPiezas({antes.lineas[1].id, 1, u"Garantía / Defecto"_s, false});
    Historial h;
    VentaTicketSheet *s = h.abrir(r.folio);
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->findChild<QLabel *>(u"folioTicket"_s)->text(), r.folio);
    // The sale takes its date from the test clock, which stands at 10:30 on 9 March 2025.
    QCOMPARE(s->findChild<QLabel *>(u"fechaTicket"_s)->text(), u"09/03/2025 10:30"_s);
    QCOMPARE(s->findChild<QLabel *>(u"estadoTicket"_s)->text(), u"COMPLETADA"_s);
    QWidget *balata = s->findChild<QWidget *>(u"lineaTicket_%1"_s.arg(antes.lineas[0].id));
    QCOMPARE(balata->findChild<QLabel *>(u"detalleLinea"_s)->text(), u"SKU: BAL-180 • 3 x $120.00"_s);
    QCOMPARE(balata->findChild<QLabel *>(u"devueltoLinea"_s)->text(), u"Devuelto: 1 pza"_s);
    // Amounts stay as sold: with one of three pieces returned, the line still reads 360.00 and the
    // ticket 455.50. Returns show up in the badge alone.
    QCOMPARE(balata->findChild<QLabel *>(u"importeLinea"_s)->text(), u"$360.00"_s);
    QVERIFY(s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(antes.lineas[0].id)));
    // Wholly returned: the badge, no "Devolver".
    QWidget *aceite = s->findChild<QWidget *>(u"lineaTicket_%1"_s.arg(antes.lineas[1].id));
    QCOMPARE(aceite->findChild<QLabel *>(u"devueltoLinea"_s)->text(), u"Devuelto: 1 pza"_s);
    QVERIFY(!s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(antes.lineas[1].id)));
    QCOMPARE(s->findChild<QLabel *>(u"formaPagoTicket"_s)->text(), u"EFECTIVO"_s);
    QCOMPARE(s->findChild<QLabel *>(u"totalTicket"_s)->text(), u"$455.50"_s);
    QVERIFY(s->findChild<QWidget *>(u"btnCancelarTicket"_s));
    QVERIFY(!s->findChild<QWidget *>(u"motivoCancelada"_s));
}

void TestVentasHistorialScreen::cancelledSheetOffersNoCancelOrReturn()
{
    const VentaRegistrada r = ventaDeMostrador();
    helper().ventas().cancelarVenta(r.id, u"Error de cobro"_s);
    const qint64 sinMotivo = ventaGuardada(u"VTA-SIN"_s, u"2025-03-01T09:00:00.000"_s, u"cancelada"_s);
    Q_UNUSED(sinMotivo);
    Historial h;
    VentaTicketSheet *s = h.abrir(r.folio);
    QVERIFY(s);
    QCOMPARE(s->findChild<QLabel *>(u"estadoTicket"_s)->text(), u"CANCELADA"_s);
    QCOMPARE(s->findChild<QLabel *>(u"textoMotivoCancelada"_s)->text(), u"Motivo cancelación: Error de cobro"_s);
    QVERIFY(!s->findChild<QWidget *>(u"btnCancelarTicket"_s));
    for (QWidget *w : s->findChildren<QWidget *>()) {
        QVERIFY2(!w->objectName().startsWith(u"btnDevolver"_s), qPrintable(w->objectName()));
    }
    QVERIFY(s->findChild<QWidget *>(u"btnReimprimir"_s));
    // abrir() hands back whatever ticketAbierto() reports, so the first sheet is closed and its
    // events run before the next card is clicked.
    s->close();
    QCoreApplication::processEvents();
    // A cancelled sale without a stored reason shows no reason box.
    VentaTicketSheet *s2 = h.abrir(u"VTA-SIN"_s);
    QVERIFY(s2);
    QVERIFY(!s2->findChild<QWidget *>(u"motivoCancelada"_s));
}

void TestVentasHistorialScreen::reprintAndWhatsAppHandTheStoredSale()
{
    const qint64 clienteId = cliente(u"Refaccionaria Hermanos Rodríguez"_s);
    // The customer helper is given just a name, so the phone expected in the ticket is written
    // separately.
    db().execute(u"UPDATE clientes SET telefono = '5512345678' WHERE id = ?"_s, {clienteId});
    const VentaRegistrada r = ventaDeMostrador(clienteId);
    // Two of the three pieces are returned so that the checks below can tell the quantities sold
    // from those still kept.
    helper().ventas().devolverPiezas({helper().ventas().detalleVenta(r.id).lineas[0].id, 2, u"x"_s, true});
    ventaGuardada(u"VTA-MOSTRADOR"_s, u"2025-03-08T09:00:00.000"_s);
    // Reprinted a day later: the ticket keeps the sale's own date.
    Clock::advance(24 * 3600 * 1000);
    Historial h;
    h.pulsarTarjeta(r.folio, true);
    // One print comes from the card here and a second from the sheet further down; both have to
    // hand over the same stored sale.
    QCOMPARE(h.tickets.impresos.size(), 1);
    // The button prints; it opens no ticket.
    QVERIFY(!h.pantalla->ticketAbierto());
    VentaTicketSheet *s = h.abrir(r.folio);
    pulsar(s->findChild<QWidget *>(u"btnReimprimir"_s));
    pulsar(s->findChild<QWidget *>(u"btnWhatsAppTicket"_s));
    QCOMPARE(h.tickets.impresos.size(), 2);
    QCOMPARE(h.tickets.enviados.size(), 1);
    for (const VentaTicket &t : {h.tickets.impresos[0], h.tickets.impresos[1], h.tickets.enviados[0]}) {
        QCOMPARE(t.venta.folio, r.folio);
        QCOMPARE(t.venta.fecha, r.fecha);
        QCOMPARE(t.mapaVenta().value(u"fecha"_s).toString(), u"2025-03-09T10:30:00.000"_s);
        // Totals are whole cents, 455.50 being 45550, while the received amount and the change are
        // in pesos.
        QCOMPARE(t.venta.totales.total, 45550);
        QCOMPARE(t.venta.forma, FormaPago::Efectivo);
        QCOMPARE(t.venta.recibido, 500.0);
        QCOMPARE(t.venta.cambio, 44.5);
        QCOMPARE(t.clienteNombre, u"Refaccionaria Hermanos Rodríguez"_s);
        QCOMPARE(t.clienteTelefono, u"5512345678"_s);
        // As sold: the returned pieces are not taken off.
        QCOMPARE(t.mapasLineas().size(), 2);
        QCOMPARE(t.mapasLineas()[0].value(u"cantidad"_s), QVariant(qint64(3)));
        QCOMPARE(t.mapasLineas()[0].value(u"importe"_s).toDouble(), 360.0);
    }
    // No customer: no phone, the sending asks for the number.
    s->close();
    QCoreApplication::processEvents();
    // Narrows the list to the sale stored without a customer, so its card is loaded before abrir()
    // looks for it.
    h.buscar(u"MOSTRADOR"_s);
    VentaTicketSheet *s2 = h.abrir(u"VTA-MOSTRADOR"_s);
    pulsar(s2->findChild<QWidget *>(u"btnWhatsAppTicket"_s));
    QCOMPARE(h.tickets.enviados.last().clienteTelefono, QString());
}

void TestVentasHistorialScreen::cancellationUnderItsQuestion()
{
    const VentaRegistrada r = ventaDeMostrador();
    Historial h;
    VentaTicketSheet *s = h.abrir(r.folio);
    pulsar(s->findChild<QWidget *>(u"btnCancelarTicket"_s));
    auto *d = h.dialogo<CancelacionVentaDialog>();
    QVERIFY(d);
    QCOMPARE(
        d->findChild<QLabel *>(u"textoCancelacion"_s)->text(),
        u"Esta acción revertirá al almacén todos los artículos de %1 que no hayan sido devueltos previamente."_s.arg(
            r.folio));
    // Nothing has been returned yet, so the refund announced is the full total.
    QCOMPARE(d->findChild<QLabel *>(u"avisoCancelacion"_s)->text(), u"Reembolso al cliente: $455.50"_s);
    QCOMPARE(d->findChild<QLineEdit *>(u"motivoCancelacion"_s)->text(), u"Cancelación solicitada por cliente"_s);
    // "No, volver" writes nothing.
    pulsar(d->findChild<QWidget *>(u"btnNoCancelar"_s));
    QCoreApplication::processEvents();
    QCOMPARE(rowText(fila(u"ventas"_s, r.id), u"estado"_s), u"completada"_s);
    QVERIFY(s->isVisible());

    pulsar(s->findChild<QWidget *>(u"btnCancelarTicket"_s));
    d = h.dialogo<CancelacionVentaDialog>();
    auto *motivo = d->findChild<QLineEdit *>(u"motivoCancelacion"_s);
    // The field comes prefilled with a default reason, and typing without clearing would add to
    // that text.
    motivo->clear();
    QTest::keyClicks(motivo, u"Error de cobro"_s);
    pulsar(d->findChild<QWidget *>(u"btnSiCancelar"_s));
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::lastText(),
             u"Ticket cancelado y refacciones reintegradas al inventario. Reembolso al cliente: $455.50."_s);
    QCOMPARE(rowText(fila(u"ventas"_s, r.id), u"cancelada_motivo"_s), u"Error de cobro"_s);
    // The sheet may take a moment to go away, so the check is repeated until it is either gone or
    // hidden.
    QTRY_VERIFY(!h.pantalla->ticketAbierto() || !h.pantalla->ticketAbierto()->isVisible());
    // The card has to change without a new search, since the test touches no filter before reading
    // it.
    QCOMPARE(h.texto(r.folio, VentasHistorialModelo::RolEstado), u"CANCELADA"_s);
    QVERIFY(h.pantalla->huboCambios());
    pulsar(h.hijo(u"chipCanceladas"_s));
    QCOMPARE(h.folios(), QStringList{r.folio});
}

void TestVentasHistorialScreen::refusedCancellationKeepsTheSheet()
{
    const VentaRegistrada r = ventaDeMostrador();
    Historial h;
    // The sheet is opened while the sale is still completed, so it keeps its cancel button after
    // the sale changes underneath it.
    VentaTicketSheet *s = h.abrir(r.folio);
    // Cancelled meanwhile from another window.
    helper().ventas().cancelarVenta(r.id, u"Otra caja"_s);
    pulsar(s->findChild<QWidget *>(u"btnCancelarTicket"_s));
    pulsar(h.dialogo<CancelacionVentaDialog>()->findChild<QWidget *>(u"btnSiCancelar"_s));
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::lastText(), u"El ticket %1 ya está cancelado."_s.arg(r.folio));
    QVERIFY(s->isVisible());
    // The first reason has to survive: a refused second cancellation writes nothing over it.
    QCOMPARE(rowText(fila(u"ventas"_s, r.id), u"cancelada_motivo"_s), u"Otra caja"_s);
}

void TestVentasHistorialScreen::returnDialogEnablesOnlyAValidQuantity_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<QString>("reembolso");
    // 2 pieces pending at 120.
    QTest::newRow("3") << u"3"_s << false << u"$360.00"_s;
    QTest::newRow("0") << u"0"_s << false << u"$0.00"_s;
    QTest::newRow("negative") << u"-1"_s << false << u"$0.00"_s;
    QTest::newRow("no number") << u"dos"_s << false << u"$0.00"_s;
    QTest::newRow("empty") << QString() << false << u"$0.00"_s;
    QTest::newRow("2") << u"2"_s << true << u"$240.00"_s;
    // Fractions of a piece are accepted: 1.5 x 120 = 180.00.
    QTest::newRow("a decimal") << u"1.5"_s << true << u"$180.00"_s;
}

void TestVentasHistorialScreen::returnDialogEnablesOnlyAValidQuantity()
{
    QFETCH(QString, texto);
    QFETCH(bool, habilitado);
    QFETCH(QString, reembolso);
    const VentaRegistrada r = ventaDeMostrador();
    const DetalleVenta d0 = helper().ventas().detalleVenta(r.id);
    // Returning one of the three pieces leaves 2 available, the limit that the data rows are built
    // around.
    helper().ventas().devolverPiezas({d0.lineas[0].id, 1, u"x"_s, true});
    Historial h;
    VentaTicketSheet *s = h.abrir(r.folio);
    pulsar(s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(d0.lineas[0].id)));
    auto *d = h.dialogo<DevolucionVentaDialog>();
    QVERIFY(d);
    QCOMPARE(d->findChild<QLabel *>(u"disponiblesDevolucion"_s)->text(), u"Disponibles para devolver: 2"_s);
    QCOMPARE(d->findChild<QLineEdit *>(u"cantidadDevolucion"_s)->text(), u"1"_s);
    auto *campo = d->findChild<QLineEdit *>(u"cantidadDevolucion"_s);
    campo->clear();
    QTest::keyClicks(campo, texto);
    QCOMPARE(d->findChild<QWidget *>(u"btnConfirmarDevolucion"_s)->isEnabled(), habilitado);
    QCOMPARE(d->findChild<QLabel *>(u"reembolsoDevolucion"_s)->text(), reembolso);
}

void TestVentasHistorialScreen::damagedReasonSwitchesRestockOff()
{
    const VentaRegistrada r = ventaDeMostrador();
    const qint64 lineaId = helper().ventas().detalleVenta(r.id).lineas[0].id;
    Historial h;
    VentaTicketSheet *s = h.abrir(r.folio);
    pulsar(s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(lineaId)));
    auto *d = h.dialogo<DevolucionVentaDialog>();
    auto *motivo = d->findChild<QComboBox *>(u"motivoDevolucion"_s);
    auto *reintegrar = d->findChild<QCheckBox *>(u"reintegrarStock"_s);
    auto *subtitulo = d->findChild<QLabel *>(u"subtituloReintegro"_s);
    QCOMPARE(motivo->currentText(), u"Equivocación del cliente"_s);
    // The default reason counts as a piece in good condition, so restocking begins switched on.
    QVERIFY(reintegrar->isChecked());
    QCOMPARE(subtitulo->text(), u"Pieza en buen estado: se sumará al inventario."_s);
    motivo->setCurrentText(u"Garantía / Defecto"_s);
    QVERIFY(!reintegrar->isChecked());
    QCOMPARE(subtitulo->text(), u"Dañada/Garantía: no se sumará a inventario vendible."_s);
    // Another reason leaves the switch off until the cashier turns it on.
    motivo->setCurrentText(u"Pieza no compatible"_s);
    QVERIFY(!reintegrar->isChecked());
    reintegrar->setChecked(true);
    // Once turned on by hand, the switch is not touched by a change to another reason that does
    // not mean damage.
    motivo->setCurrentText(u"Cancelación solicitada"_s);
    QVERIFY(reintegrar->isChecked());
}

void TestVentasHistorialScreen::returnFromTheSheet()
{
    const VentaRegistrada r = ventaDeMostrador();
    const DetalleVenta d0 = helper().ventas().detalleVenta(r.id);
    const qint64 lineaId = d0.lineas[0].id;
    const qint64 producto = d0.lineas[0].productoId;
    Historial h;
    VentaTicketSheet *s = h.abrir(r.folio);
    pulsar(s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(lineaId)));
    auto *d = h.dialogo<DevolucionVentaDialog>();
    // "Cancelar" writes nothing.
    pulsar(d->findChild<QWidget *>(u"btnCancelarDevolucion"_s));
    QCoreApplication::processEvents();
    // The sale itself adds no row to this table, so a count of 0 shows that closing the dialog
    // paid nothing out.
    QCOMPARE(contar(u"caja_movimientos"_s), 0);

    pulsar(s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(lineaId)));
    d = h.dialogo<DevolucionVentaDialog>();
    auto *campo = d->findChild<QLineEdit *>(u"cantidadDevolucion"_s);
    campo->clear();
    QTest::keyClicks(campo, u"2"_s);
    // Choosing this reason also turns restocking off, and the stock check below depends on that.
    d->findChild<QComboBox *>(u"motivoDevolucion"_s)->setCurrentText(u"Garantía / Defecto"_s);
    pulsar(d->findChild<QWidget *>(u"btnConfirmarDevolucion"_s));
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::lastText(), u"Se devolvieron 2 piezas exitosamente. Reembolso al cliente: $240.00."_s);
    QTRY_VERIFY(!h.pantalla->ticketAbierto() || !h.pantalla->ticketAbierto()->isVisible());
    QCOMPARE(stock(producto), 7.0); // not restocked
    // Starting one movement before the last leaves a single entry to compare. The return is
    // recorded with a change of 0, so the damaged pieces leave a trace although the stock stays at
    // 7.
    QCOMPARE(kardex(ultimoMovimiento() - 1),
             QStringList{u"BAL-180 7→7 (0) devolucion | Devolución parcial: Garantía / Defecto | %1 | Ticket: %1 • "
                         "Merma/Garantía no disponible"_s.arg(r.folio)});
    // The refund of 2 x 120 = 240 leaves the drawer as cash, because the sale was paid in cash.
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"salidasEfectivo"_s), 240.0);
    // Opened again, the sheet reads the returned pieces.
    VentaTicketSheet *s2 = h.abrir(r.folio);
    QCOMPARE(
        s2->findChild<QWidget *>(u"lineaTicket_%1"_s.arg(lineaId))->findChild<QLabel *>(u"devueltoLinea"_s)->text(),
        u"Devuelto: 2 pzas"_s);
}

void TestVentasHistorialScreen::saleScreenOpensItAndReloadsStock()
{
    const VentaRegistrada r = ventaDeMostrador();
    const qint64 balata = helper().ventas().detalleVenta(r.id).lineas[0].productoId;
    PageStack stack;
    stack.resize(1280, 760);
    stack.show();
    stack.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&stack));
    auto *pos = new PosScreen;
    stack.push(pos);
    // The catalogue may arrive after the push, so the test waits for the product before
    // dereferencing it.
    QTRY_VERIFY(pos->estado().catalogo().porId(balata));
    QCOMPARE(pos->estado().catalogo().porId(balata)->stock, 7.0);

    pulsar(pos->findChild<QWidget *>(u"btnHistorialVentas"_s));
    auto *historial = qobject_cast<VentasHistorialScreen *>(stack.top());
    QVERIFY(historial);
    QCoreApplication::processEvents();
    // Cancelled through the service while the history screen is on top. The sale screen still
    // holds 7 in its catalogue and has to read the 3 returned pieces again once it is back on top.
    helper().ventas().cancelarVenta(r.id, u"Error de cobro"_s);
    stack.pop();
    QCOMPARE(stack.top(), pos);
    // The stock put back by the cancellation shows on the way back.
    QTRY_COMPARE(pos->estado().catalogo().porId(balata)->stock, 10.0);
}

// Saves pictures of the list, the sheet and both dialogs without comparing them to anything. The
// steps are still exercised, since clicking a missing or disabled button fails the test.
void TestVentasHistorialScreen::capturas()
{
    const qint64 clienteId = cliente(u"Refaccionaria Hermanos Rodríguez"_s);
    ventaGuardada(u"VTA-381204"_s, u"2025-03-08T12:14:00.000"_s, u"completada"_s, 2450, u"Transferencia"_s);
    ventaGuardada(u"VTA-384410"_s, u"2025-03-08T18:40:00.000"_s, u"cancelada"_s, 389.9, u"Tarjeta"_s);
    const VentaRegistrada r = ventaDeMostrador(clienteId);
    const DetalleVenta d0 = helper().ventas().detalleVenta(r.id);
    helper().ventas().devolverPiezas({d0.lineas[0].id, 1, u"Pieza no compatible"_s, true});
    {
        Historial h(900, 760);
        saveScreenshot(&h.stack, u"historial_ventas_lista"_s);
        VentaTicketSheet *s = h.abrir(r.folio);
        QCoreApplication::processEvents();
        saveScreenshot(s, u"historial_ventas_ticket"_s);
        pulsar(s->findChild<QWidget *>(u"btnDevolver_%1"_s.arg(d0.lineas[0].id)));
        auto *dev = h.dialogo<DevolucionVentaDialog>();
        QCoreApplication::processEvents();
        saveScreenshot(dev, u"historial_ventas_devolucion"_s);
        // Closes the return dialog without writing anything, so the sheet is free for the
        // cancellation dialog, which is photographed but not confirmed. The sale is therefore
        // still completed when the next block begins.
        dev->reject();
        QCoreApplication::processEvents();
        pulsar(s->findChild<QWidget *>(u"btnCancelarTicket"_s));
        QCoreApplication::processEvents();
        saveScreenshot(h.dialogo<CancelacionVentaDialog>(), u"historial_ventas_cancelacion"_s);
    }
    {
        // A narrow window shows how the same list is laid out at 420 pixels wide.
        Historial h(420, 800);
        saveScreenshot(&h.stack, u"historial_ventas_lista_angosta"_s);
        helper().ventas().cancelarVenta(r.id, u"Error de cobro"_s);
        // The list was loaded before the cancellation, so the search also serves to reload the
        // card in its new state.
        h.buscar(r.folio);
        VentaTicketSheet *s = h.abrir(r.folio);
        QCoreApplication::processEvents();
        saveScreenshot(s, u"historial_ventas_ticket_cancelado"_s);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestVentasHistorialScreen)
#include "test_ventas_historial_screen.moc"
