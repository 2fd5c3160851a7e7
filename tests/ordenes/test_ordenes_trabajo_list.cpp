// The order list driven as a user does: its counters, chips and search, the newest
// query winning over a stale reply, its cards, and the import of a quote.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/importar_cotizacion_dialog.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"
#include "features/servicios/presentation/servicios_menu_screen.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Taller;

namespace {

// QVERIFY returns from this helper alone: a null or hidden widget is recorded as a failure, but
// the calling test carries on. The click lands near the top left corner instead of the centre, and
// asentar() runs before returning so that callers can check the outcome directly.
void pulsar(QWidget *w)
{
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 6));
    asentar();
}

// Elided labels are tried first so that comparisons use the complete text and not what fits the
// card's width. A null widget falls through both casts and yields the marker, so a missing label
// shows up as a readable mismatch instead of a crash.
QString textoDe(QWidget *w)
{
    if (auto *e = qobject_cast<EtiquetaElidida *>(w))
        return e->textoCompleto();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return u"<sin texto>"_s;
}

// An order straight into the table: folio, state, customer, motorcycle, money.
qint64 ordenDirecta(const QString &folio, const QString &estado, qint64 clienteId, qint64 motoId = 0, double total = 0,
                    double saldo = 0, const QString &cotizacion = {})
{
    // Writing past the store lets the tests use states in odd case or unknown ones, exactly as
    // given. The deposit is derived so the three amounts agree: total 800 and balance 300 give
    // 500.
    Row row{{u"folio"_s, folio},           {u"cliente_id"_s, clienteId},
            {u"estado"_s, estado},         {u"fecha_ingreso"_s, u"2025-03-09T10:30:00.000"_s},
            {u"total"_s, total},           {u"saldo_pendiente"_s, saldo},
            {u"anticipo"_s, total - saldo}};
    // Without a motorcycle or a quote the column is left out of the insert altogether, instead of
    // holding 0 or an empty text.
    if (motoId > 0)
        row.insert(u"motocicleta_id"_s, motoId);
    if (!cotizacion.isEmpty())
        row.insert(u"cotizacion_folio"_s, cotizacion);
    return db().insert(u"ordenes_servicio"_s, row);
}

} // namespace

// Each test seeds the database, opens the real screen on a PageStack, works it with mouse and
// keyboard, and reads the outcome from child widgets found by object name. Those names are
// therefore part of what is tested. Tests that need to count, hold back or reorder loads swap the
// screen's loader with setCargador().
class TestOrdenesTrabajoList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    void contadoresYChips_data();
    void contadoresYChips();
    void busqueda_data();
    void busqueda();
    void respuestaViejaPierde();
    void sinOrdenesNiCoincidencias();
    void tarjetas();
    void lecturaFallidaSeAvisa();
    void paginas();
    void documentosDeLaTarjeta();
    void tarjetaRellenada_data();
    void tarjetasFueraDeVista();
    void rellenadasSeVenComoNuevas();
    void tarjetaRellenada();
    void detalleYNuevaOrdenRecargan();
    void entradaDesdeServicios();
    void importarSinCotizaciones();
    void importarRechazada_data();
    void importarRechazada();
    void importarCreaLaOrden();
    void capturas();

private:
    // Eight orders of three customers, one in each state and one unknown.
    void sembrarTaller();
    OrdenesTrabajoListScreen *abrir(int ancho = 1100, int alto = 860);
    // Needs m_lista, set by abrir() or by the test itself. The search covers the whole subtree and
    // gives null when no child has both the name and the type.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return m_lista->findChild<T *>(nombre); }
    QStringList folios() const;
    QStringList contadores() const;
    void escribir(const QString &texto);

    std::unique_ptr<TestEnv> m_env;
    // m_lista is not deleted on its own: cleanup() deletes the stack it was pushed on and then
    // clears both pointers.
    PageStack *m_stack = nullptr;
    OrdenesTrabajoListScreen *m_lista = nullptr;
    qint64 m_ana = 0, m_beto = 0, m_taller = 0;
};

// The snack bar log is static and outlives a test, so it is emptied here; otherwise lastText()
// could return a message from the test before. The "%" in the third customer's name serves the
// search tests.
void TestOrdenesTrabajoList::init()
{
    m_env = std::make_unique<TestEnv>();
    SnackBar::clearLog();
    m_ana = cliente(u"Ana López"_s, u"5512345678"_s);
    m_beto = cliente(u"Beto Ramírez"_s, u"5598765432"_s);
    m_taller = cliente(u"Taller 100% Motos"_s);
}

// The screens go first and pending events are settled next, while the environment still exists;
// the database they read from is dropped last. Tests that opened nothing pass through, since
// deleting a null stack does nothing.
void TestOrdenesTrabajoList::cleanup()
{
    delete m_stack;
    m_stack = nullptr;
    m_lista = nullptr;
    asentar();
    m_env.reset();
}

void TestOrdenesTrabajoList::sembrarTaller()
{
    // The plates are chosen for the search tests: "AB_12" holds a real underscore, and "ABC123"
    // would match "A_C" if the underscore acted as a wildcard.
    const qint64 italika = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    const qint64 vento = moto(m_beto, u"Vento Rocketman"_s, u"AB_12"_s);
    // These orders share one fecha_ingreso, so the newest-first lists the tests expect cannot come
    // from that date; they follow the order of insertion.
    ordenDirecta(u"OT-0001"_s, u"recepcion"_s, m_ana, italika, 1200, 1200);
    ordenDirecta(u"OT-0002"_s, u"Recepcion"_s, m_beto, vento, 800, 300);
    ordenDirecta(u"OT-0003"_s, u"en_reparacion"_s, m_ana, italika);
    // Counted in the workshop figure but not listed under the "activas" chip, which is why OT-0003
    // is absent from that chip's expected list.
    ordenDirecta(u"OT-0004"_s, u"espera_refacciones"_s, m_taller);
    ordenDirecta(u"OT-0005"_s, u"terminado"_s, m_beto, vento, 500, 0);
    ordenDirecta(u"OT-0006"_s, u"entregado"_s, m_ana);
    ordenDirecta(u"OT-0007"_s, u"cancelado"_s, m_beto);
    // A state outside the known set: it appears under "todas" and adds to none of the three
    // counters.
    ordenDirecta(u"OT-0008"_s, u"pausado"_s, m_taller);
}

OrdenesTrabajoListScreen *TestOrdenesTrabajoList::abrir(int ancho, int alto)
{
    m_stack = new PageStack;
    m_stack->resize(ancho, alto);
    // An empty page at the bottom, so that the list lies on top of something as it does in use.
    m_stack->push(new QWidget);
    m_stack->show();
    m_stack->activateWindow();
    // QVERIFY expands to a bare return, which would not compile in a function that returns a
    // pointer; the lambda gives it a void function to leave. The wait matters because escribir()
    // relies on keyboard focus, which needs an active window.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_stack)); }();
    m_lista = new OrdenesTrabajoListScreen;
    m_stack->push(m_lista);
    asentar();
    return m_lista;
}

// findChildren() also returns hidden widgets, so an empty result means the cards are gone from the
// screen, not merely out of sight.
QStringList TestOrdenesTrabajoList::folios() const
{
    QStringList lista;
    for (auto *card : m_lista->findChildren<Pulsable *>(u"tarjetaOrden"_s))
        lista << card->findChild<QLabel *>(u"folioOrden"_s)->text();
    // Cards are children in the order they were built; the layout holds them newest first.
    return lista;
}

// Compared as text because a failed load shows a dash where the number would be.
QStringList TestOrdenesTrabajoList::contadores() const
{
    return {hijo<QLabel>(u"numeroEnTaller"_s)->text(), hijo<QLabel>(u"numeroEsperaPiezas"_s)->text(),
            hijo<QLabel>(u"numeroListas"_s)->text()};
}

// Clears the field and types as a user would. keyClicks() sends one key at a time, so the text
// changes, and a search can start, once per character.
void TestOrdenesTrabajoList::escribir(const QString &texto)
{
    auto *buscador = hijo<QLineEdit>(u"buscadorOrdenes"_s);
    buscador->setFocus();
    buscador->selectAll();
    QTest::keyClick(buscador, Qt::Key_Backspace);
    QTest::keyClicks(buscador, texto);
    asentar();
}

void TestOrdenesTrabajoList::contadoresYChips_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("En Taller") << u"activas"_s << QStringList{u"OT-0004"_s, u"OT-0002"_s, u"OT-0001"_s};
    QTest::newRow("Todas") << u"todas"_s << QStringList{u"OT-0008"_s, u"OT-0007"_s, u"OT-0006"_s, u"OT-0005"_s,
                                                        u"OT-0004"_s, u"OT-0003"_s, u"OT-0002"_s, u"OT-0001"_s};
    QTest::newRow("Listas") << u"listas"_s << QStringList{u"OT-0005"_s};
    QTest::newRow("Entregadas") << u"entregadas"_s << QStringList{u"OT-0006"_s};
    QTest::newRow("Canceladas") << u"canceladas"_s << QStringList{u"OT-0007"_s};
}

void TestOrdenesTrabajoList::contadoresYChips()
{
    QFETCH(QString, chip);
    QFETCH(QStringList, esperado);
    sembrarTaller();
    abrir();
    QCOMPARE(m_lista->filtro(), u"activas"_s);
    // "activas" is already chosen when the screen opens, so that row checks the initial state
    // without a click.
    if (chip != u"activas"_s)
        pulsar(hijo(u"chip_"_s + chip));
    QCOMPARE(folios(), esperado);
    QVERIFY(hijo<QPushButton>(u"chip_"_s + chip)->isChecked());
    // The counters cover every order whatever the chip: "en_reparacion" counts in the workshop.
    QCOMPARE(contadores(), (QStringList{u"4"_s, u"1"_s, u"1"_s}));
    // Touching the chosen chip again does not reload.
    int lecturas = 0;
    // Counts requests and answers none of them; a reload caused by the second click would show as
    // 1.
    m_lista->setCargador([&lecturas](const OrdenesTrabajoListScreen::Consulta &, auto, auto) { ++lecturas; });
    pulsar(hijo(u"chip_"_s + chip));
    QCOMPARE(lecturas, 0);
    QVERIFY(hijo<QPushButton>(u"chip_"_s + chip)->isChecked());
}

// Searches run inside the "activas" chip: "ana" finds OT-0003 and OT-0001 but not her delivered
// OT-0006, and Beto's finished and cancelled orders stay out as well.
void TestOrdenesTrabajoList::busqueda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("cliente") << u"ana"_s << QStringList{u"OT-0003"_s, u"OT-0001"_s};
    QTest::newRow("acentos y mayúsculas") << u"RAMIREZ"_s << QStringList{u"OT-0002"_s};
    QTest::newRow("teléfono") << u"9876"_s << QStringList{u"OT-0002"_s};
    QTest::newRow("placas") << u"abc1"_s << QStringList{u"OT-0003"_s, u"OT-0001"_s};
    QTest::newRow("modelo") << u"rocket"_s << QStringList{u"OT-0002"_s};
    QTest::newRow("folio") << u"ot-0004"_s << QStringList{u"OT-0004"_s};
    QTest::newRow("% literal") << u"100%"_s << QStringList{u"OT-0004"_s};
    // Taken as a wildcard, a lone "%" would match all four active orders; as a literal it matches
    // the one customer with that sign in the name.
    QTest::newRow("% solo") << u"%"_s << QStringList{u"OT-0004"_s};
    QTest::newRow("_ literal") << u"AB_"_s << QStringList{u"OT-0002"_s};
    QTest::newRow("_ no es comodín") << u"A_C"_s << QStringList{};
    // Blanks count as no search, so the four active orders stay listed, but the field is not empty
    // and the clear button still has to show.
    QTest::newRow("solo espacios") << u"   "_s << QStringList{u"OT-0004"_s, u"OT-0003"_s, u"OT-0002"_s, u"OT-0001"_s};
    QTest::newRow("sin coincidencias") << u"zzz"_s << QStringList{};
}

void TestOrdenesTrabajoList::busqueda()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    sembrarTaller();
    // An active order of the customer with "%" in the name.
    db().execute(u"UPDATE ordenes_servicio SET estado = 'diagnostico' WHERE folio = 'OT-0003'"_s);
    // Moving OT-0003 to 'diagnostico' brings it under the active chip, which now holds OT-0001 to
    // OT-0004. The workshop counter stays at 4, since that order was already counted there.
    abrir();
    escribir(texto);
    QCOMPARE(folios(), esperado);
    QVERIFY(hijo(u"btnLimpiarBusqueda"_s)->isVisible());
    // The counters describe the whole workshop and must not shrink with the search.
    QCOMPARE(contadores(), (QStringList{u"4"_s, u"1"_s, u"1"_s}));
    if (esperado.isEmpty()) {
        QVERIFY(hijo(u"vacioOrdenes"_s)->isVisible());
        QCOMPARE(
            hijo<QLabel>(u"textoVacioOrdenes"_s)->text(),
            u"No se encontraron resultados para \"%1\". Intenta con otro término o limpia la búsqueda."_s.arg(texto));
        // Orders exist: the floating button stands, the empty state offers only the import.
        QVERIFY(hijo(u"btnNuevaOrdenFlotante"_s)->isVisible());
        QVERIFY(!hijo(u"btnVacioNuevaOrden"_s)->isVisible());
    }
    pulsar(hijo(u"btnLimpiarBusqueda"_s));
    QCOMPARE(hijo<QLineEdit>(u"buscadorOrdenes"_s)->text(), QString());
    QVERIFY(!hijo(u"btnLimpiarBusqueda"_s)->isVisible());
    QCOMPARE(folios(), (QStringList{u"OT-0004"_s, u"OT-0003"_s, u"OT-0002"_s, u"OT-0001"_s}));
}

void TestOrdenesTrabajoList::respuestaViejaPierde()
{
    sembrarTaller();
    abrir();
    // Holds a request that has been made but not answered, with the text it was made for, so the
    // test decides when each reply arrives.
    struct Pendiente {
        QString texto;
        OrdenesTrabajoListScreen::Responder responder;
    };
    QList<Pendiente> pendientes;
    // Replies are held back and come out of order: the older search answers last.
    m_lista->setCargador([&pendientes](const OrdenesTrabajoListScreen::Consulta &c,
                                       OrdenesTrabajoListScreen::Responder responder, auto) {
        pendientes << Pendiente{c.texto, responder};
    });
    escribir(u"a"_s);
    QTest::keyClicks(hijo<QLineEdit>(u"buscadorOrdenes"_s), u"na"_s);
    QCOMPARE(pendientes.size(), 3); // "a", "an", "ana"
    const auto respuesta = [](const QString &texto) {
        OrdenesTrabajoListScreen::Resultado r;
        r.ordenes = helper().ordenes().getOrdenesServicio(u"activas"_s, texto, OrdenesTrabajoListScreen::kPagina);
        r.conteo = helper().ordenes().getConteoOrdenesPorEstado();
        return r;
    };
    // The newest request is answered first. "ana" leaves just OT-0001, because OT-0003 is not
    // under the active chip in this test.
    pendientes.constLast().responder(respuesta(pendientes.constLast().texto));
    asentar();
    QCOMPARE(folios(), (QStringList{u"OT-0001"_s}));
    // Then "an" and "a" are answered. Both also match OT-0002, "an" through the model Rocketman,
    // so accepting either late reply would change the list.
    for (int i = pendientes.size() - 2; i >= 0; --i)
        pendientes.at(i).responder(respuesta(pendientes.at(i).texto));
    asentar();
    QCOMPARE(folios(), (QStringList{u"OT-0001"_s}));
}

// Separates two kinds of empty: no orders at all, where the empty state offers its own new-order
// button and the floating one is hidden, and orders that exist but fall outside the chosen chip,
// where the two swap.
void TestOrdenesTrabajoList::sinOrdenesNiCoincidencias()
{
    abrir();
    QVERIFY(hijo(u"vacioOrdenes"_s)->isVisible());
    QCOMPARE(hijo<QLabel>(u"textoVacioOrdenes"_s)->text(),
             u"Registra una nueva orden de servicio o convierte una cotización aprobada para iniciar el trabajo."_s);
    QVERIFY(!hijo(u"btnNuevaOrdenFlotante"_s)->isVisible());
    QVERIFY(hijo(u"btnVacioImportar"_s)->isVisible());
    QVERIFY(hijo(u"btnVacioNuevaOrden"_s)->isVisible());
    QCOMPARE(contadores(), (QStringList{u"0"_s, u"0"_s, u"0"_s}));

    // Only a delivered order: nothing in the workshop chip, but there are orders.
    ordenDirecta(u"OT-0001"_s, u"entregado"_s, m_ana);
    // The order was inserted directly in the table, so the screen learns of it only by loading
    // again.
    pulsar(hijo(u"btnActualizarLista"_s));
    QVERIFY(hijo(u"vacioOrdenes"_s)->isVisible());
    QVERIFY(hijo(u"btnNuevaOrdenFlotante"_s)->isVisible());
    QVERIFY(!hijo(u"btnVacioNuevaOrden"_s)->isVisible());
}

void TestOrdenesTrabajoList::tarjetas()
{
    const qint64 italika = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    const qint64 sinSaldo = ordenDirecta(u"OT-0001"_s, u"terminado"_s, m_ana, italika, 500, 0);
    // With no stored balance the card has to work it out: total 500 less deposit 500 leaves
    // nothing owed, shown as "Liquidado".
    db().execute(u"UPDATE ordenes_servicio SET saldo_pendiente = NULL, anticipo = 500 WHERE id = ?"_s, {sinSaldo});
    // No motorcycle and an unknown state, to exercise the fallbacks: "Motocicleta General", plates
    // "S/P", and the state's own text in capitals.
    const qint64 conSaldo = ordenDirecta(u"OT-0002"_s, u"Pausado"_s, m_beto, 0, 1500, 1000, u"COT-0009"_s);
    db().execute(u"UPDATE ordenes_servicio SET kilometraje = 12500, nivel_combustible = '3/4', "
                 "motivo_ingreso = 'Ruido en el motor', mecanico_asignado = 'Luis (Senior)' WHERE id = ?"_s,
                 {conSaldo});
    // One part and one labour line, so that each of the two counts on the card has to be 1; a
    // count that mixed the types would show 2.
    for (Row l : {linea(u"Bujía"_s, 1, 100), linea(u"Ajuste"_s, 1, 400, u"mano_obra"_s)}) {
        l.insert(u"orden_id"_s, conSaldo);
        db().insert(u"orden_servicio_detalles"_s, l);
    }
    const qint64 credito = ordenDirecta(u"OT-0003"_s, u"terminado"_s, m_ana, italika, 900, 900);
    helper().ordenes().entregarACredito(credito, 15);
    abrir();
    // The finished, delivered and paused orders are not under the chip chosen at opening.
    pulsar(hijo(u"chip_todas"_s));

    QHash<QString, Pulsable *> porFolio;
    // Indexed by folio so the checks do not depend on the order of the cards.
    for (auto *card : m_lista->findChildren<Pulsable *>(u"tarjetaOrden"_s))
        porFolio.insert(card->findChild<QLabel *>(u"folioOrden"_s)->text(), card);
    const auto texto = [&](const QString &folio, const QString &nombre) {
        return textoDe(porFolio.value(folio)->findChild<QWidget *>(nombre));
    };
    QCOMPARE(texto(u"OT-0002"_s, u"estadoOrden"_s), u"PAUSADO"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"cotizacionOrden"_s), u"Cot: COT-0009"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"motoOrden"_s), u"Motocicleta General"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"placasOrden"_s), u"Placas: S/P   •  12500 km   •  Gas: 3/4"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"clienteOrden"_s), u"Beto Ramírez (5598765432)"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"fallaOrden"_s), u"Falla: Ruido en el motor"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"tecnicoOrden"_s), u"Técnico: Luis (Senior)"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"refaccionesOrden"_s), u"1 refacción"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"serviciosOrden"_s), u"1 serv."_s);
    QCOMPARE(texto(u"OT-0002"_s, u"totalOrden"_s), u"$1,500.00"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"saldoOrden"_s), u"Resta: $1,000.00"_s);
    QCOMPARE(texto(u"OT-0002"_s, u"fechaOrden"_s), u"09/03/2025 10:30"_s);
    QCOMPARE(texto(u"OT-0001"_s, u"estadoOrden"_s), u"Listo para Entrega"_s);
    QCOMPARE(texto(u"OT-0001"_s, u"motoOrden"_s), u"Italika FT150"_s);
    QCOMPARE(texto(u"OT-0001"_s, u"saldoOrden"_s), u"Liquidado"_s);
    // A card built for an order without a quote has no such label at all, not an empty or hidden
    // one.
    QVERIFY(!porFolio.value(u"OT-0001"_s)->findChild<QWidget *>(u"cotizacionOrden"_s));
    // Delivered on credit: owed on the account, never shown as paid.
    QCOMPARE(texto(u"OT-0003"_s, u"estadoOrden"_s), u"Entregado y Cobrado"_s);
    QCOMPARE(texto(u"OT-0003"_s, u"saldoOrden"_s), u"A crédito: $900.00"_s);
}

void TestOrdenesTrabajoList::lecturaFallidaSeAvisa()
{
    sembrarTaller();
    abrir();
    // The failure is used up by one matching statement: the second refresh below succeeds without
    // anything being disarmed.
    db().injectFailure(u"FROM ordenes_servicio"_s);
    pulsar(hijo(u"btnActualizarLista"_s));
    QCOMPARE(SnackBar::lastText(), u"No se pudieron cargar las órdenes de trabajo."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QVERIFY(hijo(u"errorOrdenes"_s)->isVisible());
    // A failed read must not look like an empty workshop, hence the error panel in place of the
    // empty state and dashes in place of zeros.
    QVERIFY(!hijo(u"vacioOrdenes"_s)->isVisible());
    QCOMPARE(contadores(), (QStringList{u"–"_s, u"–"_s, u"–"_s}));
    // The next good load brings everything back.
    pulsar(hijo(u"btnActualizarLista"_s));
    QCOMPARE(folios().size(), 3);
    QCOMPARE(contadores(), (QStringList{u"4"_s, u"1"_s, u"1"_s}));
}

void TestOrdenesTrabajoList::paginas()
{
    // Five more than a page. The folios are padded to four digits, and OT-0035 expected first
    // below fixes the page size at 30.
    for (int i = 1; i <= OrdenesTrabajoListScreen::kPagina + 5; ++i)
        ordenDirecta(u"OT-%1"_s.arg(i, 4, 10, QChar(u'0')), u"recepcion"_s, m_ana);
    abrir();
    QCOMPARE(folios().size(), OrdenesTrabajoListScreen::kPagina);
    QCOMPARE(folios().constFirst(), u"OT-0035"_s);
    pulsar(hijo(u"btnVerMasOrdenes"_s));
    QCOMPARE(folios().size(), OrdenesTrabajoListScreen::kPagina + 5);
    // Checks the rows behind the cards: the second page is appended, so the oldest order ends up
    // last.
    QCOMPARE(m_lista->ordenes().constLast().value(u"folio"_s).toString(), u"OT-0001"_s);
    QVERIFY(!hijo(u"btnVerMasOrdenes"_s)->isVisible());
}

void TestOrdenesTrabajoList::documentosDeLaTarjeta()
{
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    // The fakes record print jobs and shares, which lets the test inspect the document without a
    // printer or a real share sheet.
    FakePlugins fakes = installFakePlugins();
    fakes.printing->setDialogAccepts(true);
    const qint64 italika = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    const qint64 id = ordenDirecta(u"OT-0001"_s, u"recepcion"_s, m_ana, italika, 300, 300);
    // A small image made in memory and stored as the order's photo: PNG bytes in base64, inside a
    // JSON array with one string.
    QImage foto(64, 48, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    foto.save(&buffer, "PNG");
    db().update(u"ordenes_servicio"_s,
                Row{{u"fotos_recepcion"_s, u"[\"%1\"]"_s.arg(QString::fromLatin1(png.toBase64()))}}, u"id = ?"_s, {id});
    abrir();
    pulsar(m_lista->findChild<QPushButton *>(u"btnPdfOrden"_s));
    // Polled, because the job may arrive after the click has returned.
    QTRY_COMPARE(fakes.printing->jobs().size(), 1);
    const FakePrintJob trabajo = fakes.printing->jobs().constFirst();
    QCOMPARE(trabajo.jobName, u"Orden_Trabajo_OT-0001.pdf"_s);
    // The list's rows leave the photos out; the document still has their page.
    const auto paginas = [](const QByteArray &pdf) {
        // Counts page objects in the raw PDF. Excluding a following "s" keeps the "/Type /Pages"
        // node that groups them out of the count.
        return int(QString::fromLatin1(pdf).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)));
    };
    // One page for the order and one for its photo; a document made from the list's row alone
    // would lack the second.
    QCOMPARE(paginas(trabajo.pdf), 2);
    QCOMPARE(m_stack->top(), m_lista);

    pulsar(m_lista->findChild<QPushButton *>(u"btnWhatsAppOrden"_s));
    QTRY_COMPARE(fakes.shareSheet->shares().size(), 1);
    const FakeShare envio = fakes.shareSheet->shares().constFirst();
    QCOMPARE(envio.files.size(), 1);
    QVERIFY(envio.text.contains(u"Folio: OT-0001"_s));
}

// Each value is the object name of the child to click. The folio is a plain label, so that row
// checks that a touch on the card itself opens the order.
void TestOrdenesTrabajoList::tarjetaRellenada_data()
{
    QTest::addColumn<QString>("accion");
    QTest::newRow("PDF") << u"btnPdfOrden"_s;
    QTest::newRow("WhatsApp") << u"btnWhatsAppOrden"_s;
    QTest::newRow("Ver Detalle") << u"btnVerDetalleOrden"_s;
    QTest::newRow("toque en la tarjeta") << u"folioOrden"_s;
}

// A card kept from one load and refilled by the next acts on the order it shows now.
void TestOrdenesTrabajoList::tarjetaRellenada()
{
    QFETCH(QString, accion);
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    FakePlugins fakes = installFakePlugins();
    fakes.printing->setDialogAccepts(true);
    sembrarTaller();
    // The id is read from the database, not from the card, so the check does not rely on the value
    // being tested.
    const qint64 beto = db().scalar(u"SELECT id FROM ordenes_servicio WHERE folio = ?"_s, {u"OT-0002"_s}).toLongLong();
    abrir();
    // A QPointer turns null if the card is destroyed. The checks after the search use it to prove
    // that this same widget was kept and refilled, since a new card would prove nothing about
    // stale actions.
    const QPointer<Pulsable> primera = m_lista->findChildren<Pulsable *>(u"tarjetaOrden"_s).constFirst();
    QCOMPARE(primera->findChild<QLabel *>(u"folioOrden"_s)->text(), u"OT-0004"_s);
    escribir(u"beto"_s);
    QCOMPARE(folios(), QStringList{u"OT-0002"_s});
    QVERIFY(primera);
    QCOMPARE(m_lista->findChildren<Pulsable *>(u"tarjetaOrden"_s).constFirst(), primera.data());

    pulsar(primera->findChild<QWidget *>(accion));
    if (accion == u"btnPdfOrden"_s) {
        QTRY_COMPARE(fakes.printing->jobs().size(), 1);
        QCOMPARE(fakes.printing->jobs().constFirst().jobName, u"Orden_Trabajo_OT-0002.pdf"_s);
    } else if (accion == u"btnWhatsAppOrden"_s) {
        QTRY_COMPARE(fakes.shareSheet->shares().size(), 1);
        QVERIFY(fakes.shareSheet->shares().constFirst().text.contains(u"Folio: OT-0002"_s));
    } else {
        // Both the detail button and a touch on the card end here. An action still bound to the
        // first load would open OT-0004.
        auto *detalle = qobject_cast<OrdenServicioDetalleScreen *>(m_stack->top());
        QVERIFY(detalle);
        QCOMPARE(detalle->ordenId(), int(beto));
    }
}

// A search fills the cards in view at once and those below them on the next turns.
void TestOrdenesTrabajoList::tarjetasFueraDeVista()
{
    // Odd folios go to Ana and even ones to Beto, twenty each. Prepending keeps both lists newest
    // first, from OT-0039 and OT-0040 down.
    QStringList deAna, deBeto;
    for (int i = 1; i <= 40; ++i) {
        const QString folio = u"OT-%1"_s.arg(i, 4, 10, QChar(u'0'));
        ordenDirecta(folio, u"recepcion"_s, i % 2 ? m_ana : m_beto);
        (i % 2 ? deAna : deBeto).prepend(folio);
    }
    abrir();
    QCOMPARE(folios().size(), OrdenesTrabajoListScreen::kPagina);
    // setText() makes a single change and nothing settles before the next check, so the first card
    // must already show its new order when this call returns.
    hijo<QLineEdit>(u"buscadorOrdenes"_s)->setText(u"beto"_s);
    QCOMPARE(
        m_lista->findChildren<Pulsable *>(u"tarjetaOrden"_s).constFirst()->findChild<QLabel *>(u"folioOrden"_s)->text(),
        deBeto.constFirst());
    // Once settled, the cards further down are filled too, and the ten left over from the page of
    // 30 are gone.
    asentar();
    QCOMPARE(folios(), deBeto);
    escribir(u"ana"_s);
    QCOMPARE(folios(), deAna);
    QStringList filas;
    // The rows held by the screen must match the cards; otherwise a card could show one order
    // while the list holds another in its place.
    for (const Row &orden : m_lista->ordenes())
        filas << orden.value(u"folio"_s).toString();
    QCOMPARE(filas, deAna);
}

// Cards refilled with other orders, states and balances look as when first built.
void TestOrdenesTrabajoList::rellenadasSeVenComoNuevas()
{
    sembrarTaller();
    // Puts a quote tag on the second card, which is then refilled with OT-0007, an order without
    // one, while the third card takes OT-0002 and needs the tag. Leftovers in either direction
    // would show in the picture.
    db().execute(u"UPDATE ordenes_servicio SET cotizacion_folio = 'COT-0012' WHERE folio = 'OT-0002'"_s);
    abrir();
    QCOMPARE(folios(), (QStringList{u"OT-0004"_s, u"OT-0002"_s, u"OT-0001"_s}));
    // Other orders come into the workshop: each card slot gets another order.
    db().execute(u"UPDATE ordenes_servicio SET estado = 'terminado' WHERE folio = 'OT-0004'"_s);
    db().execute(u"UPDATE ordenes_servicio SET estado = 'en_proceso', total = 950, saldo_pendiente = 0 "
                 "WHERE folio = 'OT-0008'"_s);
    db().execute(u"UPDATE ordenes_servicio SET estado = 'diagnostico', saldo_pendiente = 70, total = 70 "
                 "WHERE folio = 'OT-0007'"_s);
    pulsar(hijo(u"btnActualizarLista"_s));
    const QStringList esperados{u"OT-0008"_s, u"OT-0007"_s, u"OT-0002"_s, u"OT-0001"_s};
    QCOMPARE(folios(), esperados);
    // The reference picture, taken of cards that went through a refill.
    const QImage rellenadas = hijo<QScrollArea>(u"scrollOrdenes"_s)->viewport()->grab().toImage();

    // Destroys the screen so that abrir() has to build its cards from nothing, at the same default
    // size; pictures of different sizes could not be equal.
    delete m_stack;
    asentar();
    abrir();
    QCOMPARE(folios(), esperados);
    // An exact comparison of the pictures, so a leftover colour, tag or margin fails it.
    QCOMPARE(hijo<QScrollArea>(u"scrollOrdenes"_s)->viewport()->grab().toImage(), rellenadas);
}

void TestOrdenesTrabajoList::detalleYNuevaOrdenRecargan()
{
    sembrarTaller();
    abrir();
    int lecturas = 0;
    // Counts each load and answers it at once with real data, so the cards stay usable between
    // steps.
    m_lista->setCargador(
        [&lecturas](const OrdenesTrabajoListScreen::Consulta &, OrdenesTrabajoListScreen::Responder responder, auto) {
            ++lecturas;
            OrdenesTrabajoListScreen::Resultado r;
            r.ordenes = helper().ordenes().getOrdenesServicio(u"activas"_s, {}, OrdenesTrabajoListScreen::kPagina);
            r.conteo = helper().ordenes().getConteoOrdenesPorEstado();
            responder(r);
        });
    // A card opens its order's detail; closing it reloads.
    Pulsable *card = m_lista->findChildren<Pulsable *>(u"tarjetaOrden"_s).constFirst();
    // Read before the click, because the reload on closing may refill this card with another
    // order.
    const qint64 id = card->property("ordenId").toLongLong();
    pulsar(card->findChild<QLabel *>(u"folioOrden"_s));
    auto *detalle = qobject_cast<OrdenServicioDetalleScreen *>(m_stack->top());
    QVERIFY(detalle);
    QCOMPARE(detalle->ordenId(), int(id));
    m_stack->pop();
    asentar();
    QCOMPARE(lecturas, 1);
    // Looked up again, since the reload may have replaced the cards found earlier.
    pulsar(m_lista->findChildren<QPushButton *>(u"btnVerDetalleOrden"_s).constFirst());
    QVERIFY(qobject_cast<OrdenServicioDetalleScreen *>(m_stack->top()));
    m_stack->pop();
    asentar();
    QCOMPARE(lecturas, 2);

    // The new-order form reloads the list only after a save.
    pulsar(hijo(u"btnNuevaOrdenFlotante"_s));
    QVERIFY(qobject_cast<OrdenServicioFormScreen *>(m_stack->top()));
    // The value given to pop() is the form's result: false stands for leaving without saving, and
    // the count must stay at 2.
    m_stack->pop(false);
    asentar();
    QCOMPARE(lecturas, 2);
    pulsar(hijo(u"btnNuevaOrdenFlotante"_s));
    // Stands in for a successful save without filling in the form; what is tested is the list's
    // reaction to true.
    m_stack->pop(true);
    asentar();
    QCOMPARE(lecturas, 3);
}

void TestOrdenesTrabajoList::entradaDesdeServicios()
{
    sembrarTaller();
    m_stack = new PageStack;
    m_stack->resize(900, 700);
    auto *menu = new ServiciosMenuScreen;
    m_stack->push(menu);
    m_stack->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stack));
    pulsar(menu->findChild<QWidget *>(u"tarjetaMenu0"_s));
    // The menu creates the list itself, so the pointer comes from the top of the stack instead of
    // abrir(); the helpers and cleanup() work as usual from here.
    m_lista = qobject_cast<OrdenesTrabajoListScreen *>(m_stack->top());
    QVERIFY(m_lista);
    QCOMPARE(folios().size(), 3);
}

void TestOrdenesTrabajoList::importarSinCotizaciones()
{
    abrir();
    // A deleted quote is no quote.
    const qint64 id = helper().cotizaciones().saveCotizacion(
        Row{{u"cliente_id"_s, m_ana}, {u"fecha"_s, u"2025-03-09 10:30:00"_s}, {u"total"_s, 100.0}}, {});
    helper().cotizaciones().deleteCotizacion(id);
    pulsar(hijo(u"btnVacioImportar"_s));
    // With nothing to import, the dialog must not be created at all; a notice in the normal
    // colour, not the error one, takes its place.
    QVERIFY(!m_lista->findChild<ImportarCotizacionDialog *>());
    QCOMPARE(SnackBar::lastText(), u"No hay cotizaciones registradas para importar."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::primario());
}

void TestOrdenesTrabajoList::importarRechazada_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("convertida") << u"convertida"_s
                                << u"Error al convertir cotización: Esta cotización ya fue convertida previamente."_s;
    QTest::newRow("Convertida") << u"Convertida"_s
                                << u"Error al convertir cotización: Esta cotización ya fue convertida previamente."_s;
    QTest::newRow("RECHAZADA") << u"RECHAZADA"_s
                               << u"Error al convertir cotización: No se puede convertir una cotización rechazada"_s;
    // Covers a quote that disappears between the dialog listing it and the user choosing it. The
    // conversion has to look it up again and not trust the list.
    QTest::newRow("borrada después de listarla")
        << u"borrada"_s << u"Error al convertir cotización: Cotización no encontrada"_s;
}

void TestOrdenesTrabajoList::importarRechazada()
{
    QFETCH(QString, estado);
    QFETCH(QString, mensaje);
    // "borrada" is not a stored state: that case is saved as a draft and deleted later, once the
    // dialog shows it.
    const qint64 id =
        helper().cotizaciones().saveCotizacion(Row{{u"cliente_id"_s, m_ana},
                                                   {u"fecha"_s, u"2025-03-09 10:30:00"_s},
                                                   {u"total"_s, 100.0},
                                                   {u"estado"_s, estado == u"borrada"_s ? u"borrador"_s : estado}},
                                               {linea(u"Ajuste"_s, 1, 100, u"mano_obra"_s)});
    abrir();
    pulsar(hijo(u"btnImportarCotizacion"_s));
    auto *dialogo = m_lista->findChild<ImportarCotizacionDialog *>();
    QVERIFY(dialogo && dialogo->isVisible());
    QCOMPARE(dialogo->findChild<QLabel *>(u"estadoCotizacion"_s)->text(),
             (estado == u"borrada"_s ? u"borrador"_s : estado).toUpper());
    if (estado == u"borrada"_s)
        helper().cotizaciones().deleteCotizacion(id);
    // Taken after the deletion, so the comparison covers the refused conversion alone.
    const QString antes = foto();
    pulsar(dialogo->findChild<QWidget *>(u"cotizacion_%1"_s.arg(id)));
    QCOMPARE(SnackBar::lastText(), mensaje);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(foto(), antes);
    // No detail screen may open for an order that was not created.
    QCOMPARE(m_stack->top(), m_lista);
}

void TestOrdenesTrabajoList::importarCreaLaOrden()
{
    const qint64 italika = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    const qint64 bujia = producto(u"BUJ-1"_s, 5);
    // Carries the supplier fields whose copy into the order line is checked below. Its price is
    // the cost plus the margin: 400 × 1.6 = 640.
    Row faro{{u"descripcion"_s, u"Faro LED"_s},
             {u"tipo"_s, u"refaccion"_s},
             {u"cantidad"_s, 1},
             {u"costo_unitario"_s, 400.0},
             {u"precio_unitario"_s, 640.0},
             {u"importe"_s, 640.0},
             {u"tipo_origen"_s, u"sobre_pedido"_s},
             {u"proveedor_id"_s, 3},
             {u"proveedor_nombre"_s, u"Refacciones del Norte"_s},
             {u"clave_externa"_s, u"RN-889"_s},
             {u"costo_proveedor"_s, 400.0},
             {u"margen_aplicado"_s, 60.0}};
    // The three lines add up to the quote's total: 200 + 150 + 640 = 990.
    const qint64 id = helper().cotizaciones().saveCotizacion(
        Row{{u"cliente_id"_s, m_ana},
            {u"motocicleta_id"_s, italika},
            {u"fecha"_s, u"2025-03-09 10:30:00"_s},
            {u"total"_s, 990.0},
            {u"estado"_s, u"Aceptada"_s}},
        {linea(u"Bujía"_s, 2, 100, u"refaccion"_s, bujia), linea(u"Afinación"_s, 1, 150, u"mano_obra"_s), faro});
    // The store assigns the folio, so it is read back instead of being written here.
    const QString folioCot = rowText(*helper().cotizaciones().getCotizacionById(id), u"folio"_s);
    abrir();
    pulsar(hijo(u"btnImportarCotizacion"_s));
    auto *dialogo = m_lista->findChild<ImportarCotizacionDialog *>();
    QVERIFY(dialogo);
    QCOMPARE(textoDe(dialogo->findChild<QWidget *>(u"clienteCotizacion"_s)), u"Ana López • Italika FT150"_s);
    saveScreenshot(dialogo, u"ordenes_importar_cotizacion"_s);
    pulsar(dialogo->findChild<QWidget *>(u"cotizacion_%1"_s.arg(id)));

    QCOMPARE(SnackBar::lastText(), u"¡Orden de trabajo creada y refacciones descontadas del inventario!"_s);
    auto *detalle = qobject_cast<OrdenServicioDetalleScreen *>(m_stack->top());
    QVERIFY(detalle);
    const qint64 ordenId = detalle->ordenId();
    const Row orden = ordenGuardada(ordenId);
    QCOMPARE(rowText(orden, u"cotizacion_folio"_s), folioCot);
    QCOMPARE(rowText(orden, u"estado"_s), u"en_proceso"_s);
    // Importing takes the stocked part at once: 5 - 2 = 3.
    QCOMPARE(stock(bujia), 3.0);
    // The lines keep the quote's order: the spark plug at 0, the labour at 1, the supplier's
    // headlight at 2.
    const Rows lineas = lineasGuardadas(ordenId);
    QCOMPARE(lineas.size(), 3);
    QCOMPARE(rowText(lineas.at(2), u"tipo_origen"_s), u"sobre_pedido"_s);
    QCOMPARE(rowText(lineas.at(2), u"proveedor_nombre"_s), u"Refacciones del Norte"_s);
    QCOMPARE(rowText(lineas.at(2), u"clave_externa"_s), u"RN-889"_s);
    QCOMPARE(rowInt(lineas.at(2), u"proveedor_id"_s), 3);
    QCOMPARE(rowInt(lineas.at(0), u"descontado_inventario"_s), 1);
    // The list reloaded behind the detail: the new order with its quote's tag.
    m_stack->pop();
    asentar();
    QCOMPARE(folios(), (QStringList{rowText(orden, u"folio"_s)}));
    QCOMPARE(m_lista->findChild<QLabel *>(u"cotizacionOrden"_s)->text(), u"Cot: "_s + folioCot);
}

// Checks no texts or amounts; it saves pictures of the screen at widths of 1100 and 500, in its
// normal, full and empty states, for someone to look at.
void TestOrdenesTrabajoList::capturas()
{
    sembrarTaller();
    db().execute(u"UPDATE ordenes_servicio SET motivo_ingreso = 'Revisión general, cambio de aceite y ajuste de "
                 "frenos delanteros', mecanico_asignado = 'Luis Hernández (Senior), Pepe (Junior)', "
                 "kilometraje = 18250, cotizacion_folio = 'COT-0012' WHERE folio = 'OT-0002'"_s);
    abrir(1100, 900);
    saveScreenshot(m_stack, u"ordenes_trabajo_lista"_s);
    // The wide window is destroyed before abrir() overwrites m_stack with the narrow one.
    delete m_stack;
    asentar();
    abrir(500, 900);
    saveScreenshot(m_stack, u"ordenes_trabajo_lista_500"_s);
    pulsar(hijo(u"chip_todas"_s));
    saveScreenshot(m_stack, u"ordenes_trabajo_lista_todas_500"_s);
    // No quotes were seeded, so this click brings the notice instead of the dialog, and the search
    // that follows can go on in the list.
    pulsar(hijo(u"btnImportarCotizacion"_s));
    escribir(u"zzz"_s);
    saveScreenshot(m_stack, u"ordenes_trabajo_lista_vacia_500"_s);
}

// Widgets need a QApplication, which this macro creates when QtWidgets is in use.
QTEST_MAIN(TestOrdenesTrabajoList)
#include "test_ordenes_trabajo_list.moc"
