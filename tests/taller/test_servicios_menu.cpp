/*
 * Checks the workshop's menu of twelve cards: what each card shows, which page or dialog it opens,
 * and the badge that counts open service orders. Orders are written straight to the database
 * before the menu is built, or while another page covers it, to see exactly when the badge is read
 * again. The menu sits at the bottom of a real page stack, so a card is tested by clicking it,
 * looking at the top of the stack and popping back. Cards are addressed by an index from 0 that
 * must match their order in the menu.
 */
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/home/presentation/reportes_menu_screen.h"
#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "features/servicios/presentation/servicios_menu_screen.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "navigation/page_stack.h"
#include "pantalla_taller.h"
#include "taller_fixture.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/ravelto_logo.h"

#include <QRegularExpression>

using namespace TallerPrueba;
using namespace TallerPantalla;

namespace {

// Inserts one order and returns its id. The folio comes from n, so 2 gives OT-2; use a different n
// for each order of a test. Pass QVariant() as borrada for an order whose deleted flag is NULL.
qint64 orden(int n, const QString &estado, const QVariant &borrada = 0)
{
    // The id outlives a single test because it is static, while the table may start afresh for
    // each one. That is why the next line looks the client up and creates it again when it is
    // missing.
    static qint64 cliente = 0;
    if (!db().scalar(u"SELECT 1 FROM clientes WHERE id = ?"_s, {cliente}).isValid())
        cliente = db().insert(u"clientes"_s,
                              Row{{u"nombre"_s, u"Ana"_s}, {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
    return db().insert(u"ordenes_servicio"_s, Row{{u"folio"_s, u"OT-%1"_s.arg(n)},
                                                  {u"cliente_id"_s, cliente},
                                                  {u"fecha_ingreso"_s, u"2025-03-09T10:30:00.000"_s},
                                                  {u"estado"_s, estado},
                                                  {u"is_deleted"_s, borrada}});
}

// The hub as the shell holds it: the first page of a stack.
struct Hub {
    // The order matters: the menu is pushed before the stack is shown, and orders a test wants
    // counted from the start must exist before this runs. The check returns from the constructor
    // only, not from the test.
    explicit Hub(int ancho = 1280, int alto = 900)
    {
        stack.resize(ancho, alto);
        menu = new ServiciosMenuScreen;
        stack.push(menu);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        asentar();
    }
    QWidget *tarjeta(int i) const { return menu->findChild<QWidget *>(u"tarjetaMenu%1"_s.arg(i)); }
    QLabel *insignia() const { return menu->findChild<QLabel *>(u"insigniaOrdenesActivas"_s); }
    // Sends a real mouse click to the middle of the card. A page it opens is on top of the stack
    // on return; a missing card fails the check before it is used.
    void tocar(int i) const
    {
        QWidget *card = tarjeta(i);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        asentar();
    }
    PageStack stack;
    ServiciosMenuScreen *menu = nullptr;
};

} // namespace

// init and cleanup run around each data row too, so each row counts only the orders it inserted
// itself.
class TestServiciosMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void insigniaPorEstado_data();
    void insigniaPorEstado();
    void recargaSoloTrasLasOrdenes();
    void doceTarjetas_data();
    void doceTarjetas();
    void cabeceraYCapturas();

private:
    Entorno m_e;
};

void TestServiciosMenu::insigniaPorEstado_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QVariant>("borrada");
    QTest::addColumn<int>("activas");
    // States that count as open. The last one, in capitals, shows that case is ignored.
    for (const QString &e : {u"recepcion"_s, u"diagnostico"_s, u"en_proceso"_s, u"en_reparacion"_s,
                             u"espera_refacciones"_s, u"EN_PROCESO"_s})
        QTest::newRow(qPrintable(e)) << e << QVariant(0) << 1;
    // States that do not count. An unknown one such as "pausada" and an empty one are left out
    // too, so the count goes by a list of open states and not by leaving out the closed ones.
    for (const QString &e : {u"terminado"_s, u"entregado"_s, u"cancelado"_s, u"pausada"_s, QString()})
        QTest::newRow(qPrintable(u"cerrada "_s + e)) << e << QVariant(0) << 0;
    // The deleted flag outweighs an open state.
    QTest::newRow("borrada") << u"recepcion"_s << QVariant(1) << 0;
    // An order whose flag was never written is live.
    QTest::newRow("is_deleted nulo") << u"diagnostico"_s << QVariant() << 1;
}

void TestServiciosMenu::insigniaPorEstado()
{
    QFETCH(QString, estado);
    QFETCH(QVariant, borrada);
    QFETCH(int, activas);
    orden(1, estado, borrada);
    Hub h;
    QCOMPARE(h.menu->ordenesActivas(), activas);
    QCOMPARE(h.insignia()->text(), u"%1 activas"_s.arg(activas));
    // Green while none is open, red from one; the word stays plural.
    QCOMPARE(h.insignia()->property("color").toString(), activas ? u"#dc2626"_s : u"#15803d"_s);
    // The card repeats the badge text in a property, and the two must not drift apart.
    QCOMPARE(h.tarjeta(0)->property("insignia").toString(), u"%1 activas"_s.arg(activas));
}

void TestServiciosMenu::recargaSoloTrasLasOrdenes()
{
    orden(1, u"terminado"_s);
    Hub h;
    QCOMPARE(h.insignia()->text(), u"0 activas"_s);
    // Two open orders are added behind the menu's back. The badge has to stay at 0 until the order
    // list has been opened and closed again.
    const qint64 abierta = orden(2, u"en_reparacion"_s);
    orden(3, u"recepcion"_s, QVariant());
    // Another card's page, and the cash cut, leave the count as it was.
    h.tocar(6);
    QVERIFY(h.stack.depth() == 2);
    h.stack.pop();
    asentar();
    // The cash cut is a dialog over the menu, not a page on the stack, so it is closed with
    // reject() instead of a pop.
    h.tocar(9);
    auto *corte = h.menu->findChild<CorteCajaDialog *>();
    QVERIFY(corte && corte->isVisible());
    corte->reject();
    asentar();
    QCOMPARE(h.insignia()->text(), u"0 activas"_s);
    // The order list read it again when it closed.
    h.tocar(0);
    QCOMPARE(QString::fromLatin1(h.stack.top()->metaObject()->className()), u"OrdenesTrabajoListScreen"_s);
    // Done while the order list covers the menu. Of the two open orders this closes one, and the
    // other, with a NULL deleted flag, still counts, so the badge must read 1.
    db().execute(u"UPDATE ordenes_servicio SET estado = 'terminado' WHERE id = ?"_s, {abierta});
    h.stack.pop();
    asentar();
    QCOMPARE(h.insignia()->text(), u"1 activas"_s);
    QCOMPARE(h.insignia()->property("color").toString(), u"#dc2626"_s);
    // A count that cannot be read is told, and the badge keeps what it showed.
    orden(4, u"diagnostico"_s);
    h.tocar(0);
    // Armed only after the order list is open, so that it is in place for the count made on
    // return. With order 4 a successful count would give 2; the badge staying at 1 shows that the
    // old value was kept.
    db().injectFailure(u"conteo_estados"_s);
    h.stack.pop();
    asentar();
    QCOMPARE(h.insignia()->text(), u"1 activas"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar órdenes activas: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
}

void TestServiciosMenu::doceTarjetas_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("subtitulo");
    QTest::addColumn<QString>("insignia");
    QTest::addColumn<QString>("abre");
    // Title, subtitle, badge and class name of what the card opens, in menu order. An empty badge
    // means the card has none. The first one reads "0 activas" because this test inserts no
    // orders.
    const QList<std::tuple<QString, QString, QString, QString>> filas{
        {u"Órdenes de trabajo"_s, u"Recepción, diagnóstico y reparaciones"_s, u"0 activas"_s,
         u"OrdenesTrabajoListScreen"_s},
        {u"Calendario de Citas"_s, u"Agenda y control de horarios"_s, {}, u"CalendarioServiciosScreen"_s},
        {u"Mecánicos"_s, u"Catálogo, niveles y asignaciones"_s, {}, u"MecanicosListScreen"_s},
        {u"Clientes"_s, u"Directorio de dueños y contactos"_s, {}, u"ClientesListScreen"_s},
        {u"Inventario"_s, u"Refacciones y consumibles de taller"_s, {}, u"InventarioMenuScreen"_s},
        {u"Vehículos"_s, u"Motos registradas, placas y km"_s, {}, u"VehiculosHistorialScreen"_s},
        {u"Control de Herramientas"_s, u"Activos, escáneres y bitácora de préstamo a mecánicos"_s, {},
         u"HerramientasInventarioScreen"_s},
        {u"Créditos y Cuentas por Cobrar"_s, u"Servicios fiados, abonos de clientes y cobranza por WhatsApp"_s, {},
         u"CreditosCuentasScreen"_s},
        {u"Comisiones de Mecánicos y Vendedores"_s,
         u"Cálculo por mano de obra, reportes térmicos/carta y control con PIN"_s, {}, u"ComisionesScreen"_s},
        {u"Corte de Caja del Turno"_s, u"Cerrar turno, arqueo e impresión de corte"_s, u"Caja"_s,
         u"CorteCajaDialog"_s},
        {u"Reportes"_s, u"Productividad y mano de obra"_s, {}, u"ReportesMenuScreen"_s},
        {u"Configuración"_s, u"Tarifas de mano de obra y taller"_s, {}, u"ConfiguracionGeneralScreen"_s},
    };
    for (int i = 0; i < filas.size(); ++i) {
        const auto &[titulo, subtitulo, insignia, abre] = filas.at(i);
        // Rows are named from 1 while the index starts at 0, so the row called "10" is the card
        // with index 9.
        QTest::newRow(qPrintable(QString::number(i + 1))) << i << titulo << subtitulo << insignia << abre;
    }
}

void TestServiciosMenu::doceTarjetas()
{
    QFETCH(int, indice);
    QFETCH(QString, titulo);
    QFETCH(QString, subtitulo);
    QFETCH(QString, insignia);
    QFETCH(QString, abre);
    Hub h;
    const QList<TarjetaMenu> items = h.menu->items();
    QCOMPARE(items.size(), 12);
    QCOMPARE(items.at(indice).titulo, titulo);
    QCOMPARE(items.at(indice).subtitulo, subtitulo);
    // A card without a badge holds no value here; it is turned into an empty string to compare
    // with the table.
    QCOMPARE(items.at(indice).insignia.value_or(QString()), insignia);
    QWidget *card = h.tarjeta(indice);
    QCOMPARE(card->property("titulo").toString(), titulo);
    if (insignia.isEmpty()) {
        // A card without badge shows the forward arrow instead.
        QVERIFY(!card->findChild<QLabel *>(u"insigniaMenu"_s));
        QVERIFY(card->findChild<QLabel *>(u"flechaMenu"_s));
    } else if (indice == 9) {
        auto *pill = card->findChild<QLabel *>(u"insigniaMenu"_s);
        QCOMPARE(pill->text(), insignia);
        QCOMPARE(pill->property("color").toString(), u"#15803d"_s);
    }

    h.tocar(indice);
    if (abre == u"CorteCajaDialog") {
        auto *dialogo = h.menu->findChild<CorteCajaDialog *>();
        QVERIFY(dialogo && dialogo->isVisible());
        // The dialog must not add a page, so the depth stays at 1.
        QCOMPARE(h.stack.depth(), 1);
        dialogo->reject();
        asentar();
    } else {
        QCOMPARE(h.stack.depth(), 2);
        QWidget *top = h.stack.top();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), abre);
        // At most one of these three casts succeeds for a given page. Each checks the mode the
        // menu opened that page in: no new appointment started, no client being picked, and
        // reports for the workshop.
        if (auto *calendario = qobject_cast<CalendarioServiciosScreen *>(top))
            QVERIFY(!calendario->abrirNuevaCita());
        if (auto *clientes = qobject_cast<ClientesListScreen *>(top))
            QVERIFY(!clientes->modoSeleccion());
        if (auto *reportes = qobject_cast<ReportesMenuScreen *>(top))
            QCOMPARE(reportes->tipoNegocio(), u"taller"_s);
        QVERIFY(h.stack.pop());
        asentar();
    }
    // Either way of leaving, closing the dialog or popping the page, must end on the menu itself.
    QCOMPARE(h.stack.top(), h.menu);
}

void TestServiciosMenu::cabeceraYCapturas()
{
    orden(1, u"recepcion"_s);
    orden(2, u"en_proceso"_s);
    Hub h;
    QCOMPARE(h.menu->findChild<AppBar *>()->title(), u"Servicio"_s);
    QCOMPARE(texto(h.menu, u"tituloModulo"_s), u"Ravelto Service"_s);
    auto *logo = h.menu->findChild<RaveltoLogo *>();
    QVERIFY(logo);
    QCOMPARE(logo->logoSize(), 30.0);
    QVERIFY(!logo->onDark());
    QCOMPARE(h.insignia()->text(), u"2 activas"_s);
    // Six rows of two, fixed height, at any width.
    for (int i = 0; i < 12; i += 2) {
        // Cards i and i + 1 form a row: the same y, with the even index on the left.
        QCOMPARE(h.tarjeta(i)->y(), h.tarjeta(i + 1)->y());
        QVERIFY(h.tarjeta(i)->x() < h.tarjeta(i + 1)->x());
        QCOMPARE(h.tarjeta(i)->height(), MenuTarjetas::kAltoTarjeta);
    }
    QVERIFY(h.tarjeta(2)->y() > h.tarjeta(0)->y());
    QVERIFY(h.tarjeta(0)->width() <= MenuTarjetas::kAnchoMaximo / 2);
    QVERIFY(!saveScreenshot(h.menu, u"servicios_menu_1280"_s).isEmpty());
    // In a window this narrow the last pair must still stand side by side; the menu keeps two
    // columns and does not fall back to one.
    h.stack.resize(500, 900);
    asentar();
    QCOMPARE(h.tarjeta(10)->y(), h.tarjeta(11)->y());
    QVERIFY(h.tarjeta(10)->x() < h.tarjeta(11)->x());
    QVERIFY(!saveScreenshot(h.menu, u"servicios_menu_500"_s).isEmpty());
}

QTEST_MAIN(TestServiciosMenu)
#include "test_servicios_menu.moc"
