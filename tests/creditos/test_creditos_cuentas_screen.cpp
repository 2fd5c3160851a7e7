/*
 * Runs the accounts screen end to end against the seeded database: banner figures, the three tabs,
 * search, paging, the account statement, payments and receipts. Tests seed first, then build a
 * Pantalla, act through its buttons and compare the widgets, the stored rows and the recorded
 * print jobs. Failures are injected by SQL fragment just before the action that should meet them,
 * and huella tells whether anything was written. Expected sums come from the fixture: 480, 200 and
 * 50 owed by three customers, 730 in all.
 */
#include "features/creditos/presentation/abono_credito_dialog.h"
#include "features/creditos/presentation/config_credito_dialog.h"
#include "features/creditos/presentation/creditos_cuentas_screen.h"
#include "features/creditos/presentation/creditos_tarjetas.h"
#include "lectura_pdf.h"
#include "pantalla_creditos.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/whatsapp_helper.h"
#include "widgets/bottom_sheet.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace CreditosPrueba;

using namespace CreditosPantalla;

// Cases share nothing but m_e, which is set up anew around each one, so they may run alone or in
// any order.
class TestCreditosCuentasScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void sinDatos();
    void bannerPestanasYTarjetas();
    void tarjetasDeClienteSegunSuFila();
    void vencimientoAlCambiarElDia();
    void busquedaYFiltros();
    void unaPaginaALaVez();
    void cargaFallidaConservaLoQueHabia();
    void estadoDeCuenta();
    void abonoRepartidoPorVencimiento();
    void abonoAUnaCuenta();
    void abonoRechazado_data();
    void abonoRechazado();
    void abonarSinDeudaDeshabilitado();
    void notasEnBlancoYFolio();
    void falloAlGuardarDeshaceTodo();
    void reimpresionConLasCifrasGuardadas();
    void sinImprimirNoAbreDialogo();
    void capturasAnchoAngosto();

private:
    Entorno m_e;
};

// An empty shop shows zeros instead of blanks in the banner, hides the counts in the tab badges
// and gives each list its own text.
void TestCreditosCuentasScreen::sinDatos()
{
    Pantalla p;
    QCOMPARE(p.metrica(u"metricaPorCobrar"_s), u"$0.00"_s);
    QCOMPARE(p.metrica(u"metricaClientesDeuda"_s), u"0"_s);
    QCOMPARE(p.metrica(u"metricaNotasVencidas"_s), u"0"_s);
    QCOMPARE(p.metrica(u"metricaCobradoHoy"_s), u"$0.00"_s);
    QVERIFY(p.badge(u"badgeClientes"_s).isEmpty());
    QVERIFY(p.badge(u"badgeCuentas"_s).isEmpty());
    QCOMPARE(p.vacio(u"listaClientesCredito"_s), u"¡No hay clientes con saldo pendiente!"_s);
    QCOMPARE(p.vacio(u"listaCuentasCredito"_s), u"No hay notas ni servicios registrados a crédito"_s);
    QCOMPARE(p.vacio(u"listaAbonosCredito"_s), u"No hay abonos registrados aún"_s);
    // The chip starts on. Switching it off changes the reason for an empty list from "nobody owes"
    // to "no customers found".
    p.pulsar(p.screen, u"chipSoloConDeuda"_s);
    QCOMPARE(p.vacio(u"listaClientesCredito"_s), u"No se encontraron clientes"_s);
}

// Goes through the three tabs of the standard shop, comparing order, texts and the buttons offered
// on the cards.
void TestCreditosCuentasScreen::bannerPestanasYTarjetas()
{
    const Cuentas c = tiendaConCredito();
    Pantalla p;
    // 100 + 80 + 300 + 200 + 50; Juan, Ana and Luis; Juan's two late accounts; 100 + 20.50 today.
    QCOMPARE(p.metrica(u"metricaPorCobrar"_s), u"$730.00"_s);
    QCOMPARE(p.metrica(u"metricaClientesDeuda"_s), u"3"_s);
    QCOMPARE(p.metrica(u"metricaNotasVencidas"_s), u"2"_s);
    QCOMPARE(p.metrica(u"metricaCobradoHoy"_s), u"$120.50"_s);
    QCOMPARE(p.badge(u"badgeClientes"_s), u"3"_s);
    // Five, though the list below has six cards: the paid account is listed but not counted as
    // open.
    QCOMPARE(p.badge(u"badgeCuentas"_s), u"5"_s);
    // Largest debt first: 480, 200, 50. Customer 14 owes nothing and is hidden by the default
    // filter.
    QCOMPARE(nombres(p.clientes()), (QStringList{u"Juan López"_s, u"Ana Ruiz"_s, u"Luis Mora"_s}));
    QVERIFY(!saveScreenshot(p.screen, u"creditos_clientes_1280"_s).isEmpty());

    // The list runs by due date, earliest first, whatever the state, so the paid account leads.
    // The cancelled one was due earlier still and would come first if it were let in.
    p.pestana(CreditosCuentasScreen::kCuentas);
    // The cancelled sale's account is in no list, under no state.
    QCOMPARE(estados(p.cuentas()),
             (QStringList{u"VTA-0000 PAGADO"_s, u"OT-0001 VENCIDO"_s, u"VTA-0001 VENCIDO"_s, u"VTA-0002 PENDIENTE"_s,
                          u"OT-0002 PENDIENTE"_s, u"VTA-0004 PENDIENTE"_s}));
    QVERIFY(!p.cuenta(c.jCancelada));
    QFrame *tarde = p.cuenta(c.jTienda);
    QCOMPARE(texto(tarde, u"fechasCuenta"_s), u"Emitida: 2025-02-01  •  Vence: 2025-03-01"_s);
    QCOMPARE(texto(tarde, u"totalCuenta"_s), u"Total: $150.00  •  "_s);
    QCOMPARE(texto(tarde, u"saldoCuenta"_s), u"Saldo: $100.00"_s);
    QCOMPARE(texto(tarde, u"badgeOrigen"_s), u"TIENDA"_s);
    QVERIFY(tarde->property("vencida").toBool());
    // The button to pay is offered while there is a balance; the paid account further down has
    // none.
    QVERIFY(tarde->findChild<QToolButton *>(u"btnAbonarCuenta"_s));
    QCOMPARE(texto(p.cuenta(c.jTaller), u"badgeOrigen"_s), u"TALLER"_s);
    QVERIFY(p.cuenta(c.jTaller)->findChild<QLabel *>(u"marcaTaller"_s));
    QVERIFY(!p.cuenta(c.jHoy)->property("vencida").toBool());
    QVERIFY(!p.cuenta(c.jPagada)->findChild<QToolButton *>(u"btnAbonarCuenta"_s));
    QVERIFY(!saveScreenshot(p.screen, u"creditos_cuentas_1280"_s).isEmpty());

    p.pestana(CreditosCuentasScreen::kHistorial);
    const QList<QFrame *> abonos = p.abonosEnLista();
    QCOMPARE(abonos.size(), 3);
    QFrame *ultimo = abonos.constFirst(); // highest id first
    // The fixture inserts this payment last. The order goes by id, which is why customer 13's
    // payment of today comes second.
    QCOMPARE(texto(ultimo, u"folioAbono"_s), u"ABO-CR-12-1"_s);
    QCOMPARE(texto(ultimo, u"metodoAbono"_s), u"TRANSFERENCIA"_s);
    QCOMPARE(texto(ultimo, u"fechaAbono"_s), u"09/03/2025 10:15 AM"_s);
    QCOMPARE(texto(ultimo, u"saldoAnteriorAbono"_s), u"Saldo Ant: $500.50 → "_s);
    QCOMPARE(texto(ultimo, u"restaAbono"_s), u"Resta: $480.00"_s);
    QCOMPARE(texto(ultimo, u"montoAbono"_s), u"+$20.50"_s);
    // Without notes the label is not created at all, instead of being left blank.
    QVERIFY(!ultimo->findChild<QLabel *>(u"notasAbono"_s));
    QCOMPARE(texto(abonos.at(1), u"notasAbono"_s), u"Notas: Pago quincenal"_s);
    QVERIFY(!saveScreenshot(p.screen, u"creditos_historial_1280"_s).isEmpty());
}

// Compares three customers whose rows differ in limit, phone and overdue accounts, since each of
// these adds or removes a part of the card.
void TestCreditosCuentasScreen::tarjetasDeClienteSegunSuFila()
{
    tiendaConCredito();
    Pantalla p;
    QFrame *juan = p.cliente(12);
    QCOMPARE(texto(juan, u"badgeCredito"_s), u"Crédito Autorizado"_s);
    QCOMPARE(texto(juan, u"telefonoCliente"_s), u"(33) 1234-5678"_s);
    QCOMPARE(texto(juan, u"saldoCliente"_s), u"$480.00"_s);
    // 480 of 1000 is 48 %, and the bar stays green even though accounts are overdue: the bar looks
    // at the limit, the border at the overdue accounts.
    QCOMPARE(texto(juan, u"lineaLimite"_s), u"Límite: $1,000.00 (48% usado)"_s);
    QCOMPARE(texto(juan, u"plazoCliente"_s), u"Plazo: 15 días"_s);
    QCOMPARE(juan->findChild<QProgressBar *>(u"barraLimite"_s)->property("color").toString(), u"verde"_s);
    // The oldest date is jTaller's. The cancelled account was due before it, but neither the count
    // nor the date takes it in.
    QCOMPARE(texto(juan, u"avisoVencidas"_s), u"Presenta 2 notas vencidas. Vencimiento más antiguo: 2025-02-15"_s);
    QCOMPARE(juan->property("borde").toString(), u"rojo"_s);
    QVERIFY(juan->findChild<QLabel *>(u"avatarConDeuda"_s));
    QVERIFY(juan->findChild<QToolButton *>(u"btnRecordatorio"_s));

    QFrame *ana = p.cliente(13);
    QCOMPARE(texto(ana, u"badgeCredito"_s), u"Sin Crédito"_s);
    QVERIFY(!ana->findChild<QLabel *>(u"telefonoCliente"_s));
    QVERIFY(!ana->findChild<QLabel *>(u"lineaLimite"_s)); // no limit, no line
    QVERIFY(!ana->findChild<QLabel *>(u"avisoVencidas"_s));
    QVERIFY(!ana->findChild<QToolButton *>(u"btnRecordatorio"_s)); // no phone
    // Owing 200 within the term and without a limit is no warning, so the border stays grey.
    QCOMPARE(ana->property("borde").toString(), u"gris"_s);

    // 50 over a limit of 40: capped at 100 %, red bar, amber border; a phone of letters still
    // offers the reminder, which then refuses.
    QFrame *luis = p.cliente(15);
    // 50 / 40 would be 125 %; the text stops at 100.
    QCOMPARE(texto(luis, u"lineaLimite"_s), u"Límite: $40.00 (100% usado)"_s);
    QCOMPARE(texto(luis, u"plazoCliente"_s), u"Plazo: 30 días"_s);
    QCOMPARE(luis->findChild<QProgressBar *>(u"barraLimite"_s)->property("color").toString(), u"rojo"_s);
    QCOMPARE(luis->property("borde").toString(), u"ambar"_s);
    QVERIFY(luis->findChild<QToolButton *>(u"btnRecordatorio"_s));
}

// Moves the clock over midnight with the screen open. The stored rows do not change, so the state
// shown must come from comparing the due date with the clock at each refresh.
void TestCreditosCuentasScreen::vencimientoAlCambiarElDia()
{
    const Cuentas c = tiendaConCredito();
    Pantalla p;
    QCOMPARE(texto(p.cuenta(c.jHoy), u"estadoCuenta"_s), u"PENDIENTE"_s);
    // One second before midnight the account due today is still on time.
    Clock::setFixed(QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59)));
    // Moving the clock alone changes nothing on the screen; the refresh reads it again.
    p.actualizar();
    QCOMPARE(texto(p.cuenta(c.jHoy), u"estadoCuenta"_s), u"PENDIENTE"_s);
    QCOMPARE(p.metrica(u"metricaNotasVencidas"_s), u"2"_s);
    Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(0, 0, 1)));
    p.actualizar();
    // Looked up again after the refresh, because a reload may have replaced the card.
    QFrame *ayer = p.cuenta(c.jHoy);
    QCOMPARE(texto(ayer, u"estadoCuenta"_s), u"VENCIDO"_s);
    QVERIFY(ayer->property("vencida").toBool());
    // The two accounts that were late before plus jHoy.
    QCOMPARE(p.metrica(u"metricaNotasVencidas"_s), u"3"_s);
    // Yesterday's payments are no longer today's.
    QCOMPARE(p.metrica(u"metricaCobradoHoy"_s), u"$0.00"_s);
    QCOMPARE(texto(p.cliente(12), u"avisoVencidas"_s),
             u"Presenta 3 notas vencidas. Vencimiento más antiguo: 2025-02-15"_s);
}

// One search field narrows customers and accounts together, while the chip and the state filter
// act on one list each.
void TestCreditosCuentasScreen::busquedaYFiltros()
{
    tiendaConCredito();
    Pantalla p;
    // Typed without capital or accent, and it must still find the name written with both.
    teclear(p.screen, u"buscarClientesCredito"_s, u"lopez"_s);
    asentar();
    QCOMPARE(nombres(p.clientes()), QStringList{u"Juan López"_s});
    QCOMPARE(p.cuentas().size(), 4);       // Juan's, by customer name; the cancelled one stays out
    QCOMPARE(p.abonosEnLista().size(), 3); // the history is not narrowed
    // A folio matches an account and no customer, so the customer list goes empty while the
    // accounts show one card.
    teclear(p.screen, u"buscarClientesCredito"_s, u"ot-0002"_s);
    asentar();
    QCOMPARE(estados(p.cuentas()), QStringList{u"OT-0002 PENDIENTE"_s});
    QCOMPARE(p.vacio(u"listaClientesCredito"_s), u"¡No hay clientes con saldo pendiente!"_s);
    teclear(p.screen, u"buscarClientesCredito"_s, QString());
    p.screen->findChild<QLineEdit *>(u"buscarClientesCredito"_s)->clear();
    asentar();

    // Customer 14 now appears, last because his balance is 0.
    p.pulsar(p.screen, u"chipSoloConDeuda"_s);
    QCOMPARE(nombres(p.clientes()), (QStringList{u"Juan López"_s, u"Ana Ruiz"_s, u"Luis Mora"_s, u"Pedro Sánchez"_s}));
    auto *filtro = p.screen->findChild<QComboBox *>(u"filtroEstadoCuentas"_s);
    // Index 2 keeps the paid accounts, index 1 the pending ones.
    filtro->setCurrentIndex(2);
    asentar();
    QCOMPARE(estados(p.cuentas()), QStringList{u"VTA-0000 PAGADO"_s});
    filtro->setCurrentIndex(1);
    asentar();
    // The three shown as pending plus the two shown as overdue; the filter works on the stored
    // state, not on the one displayed.
    QCOMPARE(p.cuentas().size(), 5); // overdue ones are stored pending
}

// Pages through a customer list longer than two pages, with a failed page in the middle that must
// neither lose nor repeat customers.
void TestCreditosCuentasScreen::unaPaginaALaVez()
{
    // 120 customers with one account each: a page of 50, then the next ones on demand.
    for (int i = 1; i <= 120; ++i) {
        // The name is padded to three digits, so i = 7 gives "Cliente 007". The balance of 1000 -
        // i falls as i grows, which puts 001 (999) first and 120 (880) last.
        cliente(100 + i, u"Cliente %1"_s.arg(i, 3, 10, QLatin1Char('0')), QString());
        cuenta(100 + i, u"Cliente %1"_s.arg(i), u"TIENDA"_s, u"VTA-%1"_s.arg(i), u"2025-04-01"_s, 1000 - i);
    }
    Pantalla p;
    QCOMPARE(p.clientes().size(), CreditosCuentasScreen::kPagina);
    QCOMPARE(p.cuentas().size(), CreditosCuentasScreen::kPagina);
    auto *lista = p.screen->findChild<ListaCreditos *>(u"listaClientesCredito"_s);
    // The same button serves for all the pages, so one pointer is enough for the whole test.
    auto *verMas = lista->findChild<QPushButton *>(u"btnVerMas"_s);
    QVERIFY(verMas->isVisibleTo(lista));
    verMas->click();
    asentar();
    QCOMPARE(p.clientes().size(), 100);
    // Armed after two good pages. The fragment matches the customers query, so the third page is
    // the one that fails.
    db().injectFailure(u"FROM clientes c"_s);
    verMas->click();
    asentar();
    // A failed page is told, and what was shown stays.
    QCOMPARE(p.clientes().size(), 100);
    QVERIFY(p.screen->findChild<QLabel *>(u"errorCreditos"_s)->isVisibleTo(p.screen));
    QVERIFY(verMas->isVisibleTo(lista));
    // The failure was used up by the previous click, so this one asks for the same page again and
    // brings the missing 20: 100 + 20 = 120.
    verMas->click();
    asentar();
    QCOMPARE(p.clientes().size(), 120);
    // With nothing left to load the button disappears.
    QVERIFY(!verMas->isVisibleTo(lista));
    // In balance order, none twice.
    QStringList vistos = nombres(p.clientes());
    QCOMPARE(vistos.constFirst(), u"Cliente 001"_s);
    QCOMPARE(vistos.constLast(), u"Cliente 120"_s);
    // A page read from a wrong offset would repeat a customer; the size would then fall below 120.
    vistos.removeDuplicates();
    QCOMPARE(vistos.size(), 120);
}

// A refresh is taken whole or not at all: if one of its queries fails, the figures from the last
// good load stay.
void TestCreditosCuentasScreen::cargaFallidaConservaLoQueHabia()
{
    tiendaConCredito();
    Pantalla p;
    QVERIFY(p.screen->actualizado());
    // The data really changes before the failing refresh. A screen that kept the part it managed
    // to read would show $0.00 or paid accounts, and the checks below would notice.
    db().execute(u"UPDATE creditos_cuentas SET saldo_pendiente = 0, estado = 'PAGADO'"_s);
    db().injectFailure(u"FROM creditos_abonos"_s);
    p.actualizar();
    // Told in red; the figures and lists stay as they were, marked as not refreshed.
    QVERIFY(!p.screen->actualizado());
    auto *error = p.screen->findChild<QLabel *>(u"errorCreditos"_s);
    QVERIFY(error->isVisibleTo(p.screen));
    QVERIFY2(error->text().startsWith(u"No se pudieron cargar los datos de créditos."_s), qPrintable(error->text()));
    QVERIFY(p.screen->findChild<QLabel *>(u"bannerSinActualizar"_s)->isVisibleTo(p.screen));
    QCOMPARE(p.metrica(u"metricaPorCobrar"_s), u"$730.00"_s);
    QCOMPARE(p.clientes().size(), 3);
    // The six accounts of the first load, the paid one included.
    QCOMPARE(p.cuentas().size(), 6);
    QVERIFY(!saveScreenshot(p.screen, u"creditos_carga_fallida_1280"_s).isEmpty());
    // The next good load clears it.
    p.actualizar();
    QVERIFY(p.screen->actualizado());
    QVERIFY(!error->isVisibleTo(p.screen));
    QCOMPARE(p.metrica(u"metricaPorCobrar"_s), u"$0.00"_s);
}

// Opens the statement of one customer, pays from inside it, and then covers the customer without
// accounts and the read that fails.
void TestCreditosCuentasScreen::estadoDeCuenta()
{
    const Cuentas c = tiendaConCredito();
    Pantalla p;
    p.pulsar(p.cliente(12), u"btnNotas"_s);
    auto *sheet = p.screen->findChild<BottomSheet *>(u"estadoCuentaCliente"_s);
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(texto(sheet, u"lineaEstadoCuenta"_s), u"Notas y órdenes fiadas de Juan López"_s);
    QStringList folios;
    // Searched inside the sheet, because the screen behind it has cards with the same name.
    for (QFrame *f : sheet->findChildren<QFrame *>(u"tarjetaCuenta"_s))
        folios << texto(f, u"folioCuenta"_s) + u' ' + texto(f, u"estadoCuenta"_s);
    QCOMPARE(folios,
             (QStringList{u"VTA-0000 PAGADO"_s, u"OT-0001 VENCIDO"_s, u"VTA-0001 VENCIDO"_s, u"VTA-0002 PENDIENTE"_s}));
    QVERIFY(!saveScreenshot(sheet, u"creditos_estado_cuenta_1280"_s).isEmpty());

    // A payment from the sheet reloads the screen behind it.
    for (QFrame *f : sheet->findChildren<QFrame *>(u"tarjetaCuenta"_s)) {
        if (f->property("cuentaId").toLongLong() == c.jTaller)
            p.pulsar(f, u"btnAbonarCuenta"_s);
    }
    // The dialog is a child of the sheet, not directly of the screen.
    AbonoCreditoDialog *d = sheet->findChild<AbonoCreditoDialog *>();
    QVERIFY(d);
    QCOMPARE(texto(d, u"cuentaAbono"_s), u"Aplicando a cuenta: OT-0001"_s);
    teclear(d, u"montoAbono"_s, u"80"_s);
    // Printing is switched off where the receipt is not under test, so the payment sends no print
    // job.
    d->findChild<QCheckBox *>(u"imprimirAbono"_s)->setChecked(false);
    p.pulsar(d, u"btnGuardarAbono"_s);
    // 730 - 80 = 650, read from the screen while the sheet is still open.
    QCOMPARE(p.metrica(u"metricaPorCobrar"_s), u"$650.00"_s);
    // Closed before the next statement is opened, so that the lookup by name does not find the old
    // sheet.
    sheet->reject();
    asentar();

    // A customer without accounts, and a failed read told as such.
    p.pulsar(p.screen->findChild<QPushButton *>(u"chipSoloConDeuda"_s) ? p.screen : nullptr, u"chipSoloConDeuda"_s);
    // Customer 14 owes nothing, so his card exists only now that the chip is off.
    p.pulsar(p.cliente(14), u"btnNotas"_s);
    sheet = p.screen->findChild<BottomSheet *>(u"estadoCuentaCliente"_s);
    QCOMPARE(p.tarjetas(u"listaEstadoCuenta"_s, u"tarjetaCuenta"_s).size(), 0);
    QCOMPARE(texto(sheet->findChild<ListaCreditos *>(), u"vacioTitulo"_s),
             u"Este cliente no tiene notas pendientes ni registradas a crédito."_s);
    sheet->reject();
    asentar();
    db().injectFailure(u"FROM creditos_cuentas"_s);
    p.pulsar(p.cliente(12), u"btnNotas"_s);
    sheet = p.screen->findChild<BottomSheet *>(u"estadoCuentaCliente"_s);
    QVERIFY(texto(sheet, u"errorEstadoCuenta"_s).startsWith(u"No se pudo leer el estado de cuenta."_s));
    // A failed read shows no list at all; an empty list would say that the customer has no
    // accounts.
    QVERIFY(!sheet->findChild<ListaCreditos *>());
    sheet->reject();
    asentar();
}

// A payment made from the customer card names no account and is shared out among his accounts,
// earliest due date first. Follows it through the preview, the rows written, the reloaded banner
// and the printed receipt.
void TestCreditosCuentasScreen::abonoRepartidoPorVencimiento()
{
    const Cuentas c = tiendaConCredito();
    Pantalla p;
    p.pulsar(p.cliente(12), u"btnAbonar"_s);
    AbonoCreditoDialog *d = p.dialogoAbono();
    QVERIFY(d && d->isVisible());
    QCOMPARE(texto(d, u"clienteAbono"_s), u"Cliente: Juan López"_s);
    // The account line is absent because the payment is for the customer as a whole.
    QVERIFY(!d->findChild<QLabel *>(u"cuentaAbono"_s));
    QCOMPARE(texto(d, u"saldoAnteriorAbono"_s), u"Saldo Anterior: $480.00"_s);
    // Before an amount is typed the new balance equals the old one.
    QCOMPARE(texto(d, u"nuevoSaldoAbono"_s), u"Nuevo Saldo: $480.00"_s);
    // The spaces around the amount are ignored: 480 - 120 = 360.
    teclear(d, u"montoAbono"_s, u" 120 "_s);
    QCOMPARE(texto(d, u"nuevoSaldoAbono"_s), u"Nuevo Saldo: $360.00"_s);
    QVERIFY(!saveScreenshot(d, u"creditos_dialogo_abono_1280"_s).isEmpty());
    auto *metodo = d->findChild<QComboBox *>(u"metodoAbono"_s);
    QCOMPARE(metodo->currentData().toString(), u"efectivo"_s);
    metodo->setCurrentIndex(2);
    // Stored without the spaces at either end.
    d->findChild<QPlainTextEdit *>(u"notasAbono"_s)->setPlainText(u"  Abono de marzo  "_s);
    p.pulsar(d, u"btnGuardarAbono"_s);
    QVERIFY(!p.dialogoAbono());

    // The oldest due first: OT-0001 (02-15, 80) settled, VTA-0001 (03-01) down to 60.
    QCOMPARE(rowText(fila(u"creditos_cuentas"_s, c.jTaller), u"estado"_s), u"PAGADO"_s);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, c.jTaller), u"saldo_pendiente"_s), 0.0);
    QCOMPARE(rowText(fila(u"creditos_cuentas"_s, c.jTienda), u"estado"_s), u"PENDIENTE"_s);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, c.jTienda), u"saldo_pendiente"_s), 60.0);
    // 120 = 80 + 40, so nothing is left for the third account.
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, c.jHoy), u"saldo_pendiente"_s), 300.0);
    QCOMPARE(saldoCliente(12), 360.0);
    const Row guardado = db().rawQuery(u"SELECT * FROM creditos_abonos ORDER BY id DESC LIMIT 1"_s).value(0);
    // Second in the customer's own series; the fixture already holds his first.
    QCOMPARE(rowText(guardado, u"folio_abono"_s), u"ABO-CR-12-2"_s);
    QCOMPARE(rowText(guardado, u"metodo_pago"_s), u"transferencia"_s);
    QCOMPARE(rowText(guardado, u"notas"_s), u"Abono de marzo"_s);
    // A shared-out payment belongs to no single account, so the stored row carries no account id.
    QVERIFY(!guardado.contains(u"credito_id"_s));
    QCOMPARE(SnackBar::lastText(), u"Abono ABO-CR-12-2 registrado con éxito."_s);
    // The screen reloaded: 730 - 120, and 120.50 + 120 collected today.
    QCOMPARE(p.metrica(u"metricaPorCobrar"_s), u"$610.00"_s);
    QCOMPARE(p.metrica(u"metricaCobradoHoy"_s), u"$240.50"_s);

    // The receipt went to the print dialog, with the customer's whole balance.
    const QList<FakePrintJob> jobs = m_e.fakes.printing->jobs();
    QCOMPARE(jobs.size(), 1);
    // The receipt goes through the print dialog, where the cashier may still cancel.
    QVERIFY(jobs.constFirst().viaDialog);
    const PdfLeido leido = leerPdf(jobs.constFirst().pdf);
    QVERIFY(leido.listo);
    const QString t = leido.todo().simplified();
    QVERIFY2(enOrden(t, {u"ABO-CR-12-2"_s, u"TRANSFERENCIA"_s, u"Saldo Anterior:"_s, u"$480.00"_s, u"$120.00"_s,
                         u"$360.00"_s, u"la cantidad de $360.00 pesos"_s, u"Firma del Deudor"_s}) >= 0,
             qPrintable(t));
    guardarPaginas(jobs.constFirst().pdf, leido, u"creditos_comprobante"_s);
}

// A payment started from an account card goes to that account whole, even when others are older.
void TestCreditosCuentasScreen::abonoAUnaCuenta()
{
    const Cuentas c = tiendaConCredito();
    Pantalla p;
    p.pestana(CreditosCuentasScreen::kCuentas);
    p.pulsar(p.cuenta(c.jHoy), u"btnAbonarCuenta"_s);
    AbonoCreditoDialog *d = p.dialogoAbono();
    QVERIFY(d);
    QCOMPARE(texto(d, u"cuentaAbono"_s), u"Aplicando a cuenta: VTA-0002"_s);
    // The dialog works with the account's 300, but the payment is stored with the customer's
    // figures, 480 before and 180 after.
    QCOMPARE(texto(d, u"saldoAnteriorAbono"_s), u"Saldo Anterior: $300.00"_s);
    teclear(d, u"montoAbono"_s, u"300"_s);
    QCOMPARE(texto(d, u"nuevoSaldoAbono"_s), u"Nuevo Saldo: $0.00"_s);
    p.pulsar(d, u"btnGuardarAbono"_s);
    QVERIFY(!p.dialogoAbono());
    // Only that account moved, though older ones are overdue.
    QCOMPARE(rowText(fila(u"creditos_cuentas"_s, c.jHoy), u"estado"_s), u"PAGADO"_s);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, c.jTaller), u"saldo_pendiente"_s), 80.0);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, c.jTienda), u"saldo_pendiente"_s), 100.0);
    QCOMPARE(saldoCliente(12), 180.0);
    const Row guardado = db().rawQuery(u"SELECT * FROM creditos_abonos ORDER BY id DESC LIMIT 1"_s).value(0);
    // Unlike the shared-out payment, this one records the account it paid.
    QCOMPARE(rowInt(guardado, u"credito_id"_s), c.jHoy);
    QCOMPARE(rowDouble(guardado, u"saldo_anterior"_s), 480.0);
    QCOMPARE(rowDouble(guardado, u"saldo_restante"_s), 180.0);
    QCOMPARE(texto(p.cuenta(c.jHoy), u"estadoCuenta"_s), u"PAGADO"_s);
    // Looked up after the reload: with a balance of 0 the card no longer offers a payment.
    QVERIFY(!p.cuenta(c.jHoy)->findChild<QToolButton *>(u"btnAbonarCuenta"_s));
}

// The first four rows fail on the amount itself and share one message. The last two are valid
// numbers that exceed a balance, and their message carries the prefix of a failed save.
void TestCreditosCuentasScreen::abonoRechazado_data()
{
    QTest::addColumn<bool>("unaCuenta");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << false << QString() << u"Ingresa un monto válido mayor a 0"_s;
    QTest::newRow("letters") << false << u"abc"_s << u"Ingresa un monto válido mayor a 0"_s;
    QTest::newRow("zero") << false << u"0"_s << u"Ingresa un monto válido mayor a 0"_s;
    QTest::newRow("negative") << false << u"-20"_s << u"Ingresa un monto válido mayor a 0"_s;
    // 0.02 over the 480 owed, one cent beyond the slack.
    QTest::newRow("above the customer's balance")
        << false << u"480.02"_s
        << u"Error al guardar abono: El abono de $480.02 supera el saldo pendiente del cliente ($480.00)."_s;
    // The customer owes 480, so 100.02 would fit his debt. It is refused because a payment to one
    // account is measured against that account.
    QTest::newRow("above the account's balance")
        << true << u"100.02"_s
        << u"Error al guardar abono: El abono de $100.02 supera el saldo pendiente de la cuenta ($100.00)."_s;
}

void TestCreditosCuentasScreen::abonoRechazado()
{
    QFETCH(bool, unaCuenta);
    QFETCH(QString, monto);
    QFETCH(QString, error);
    const Cuentas c = tiendaConCredito();
    // Taken before the screen opens, so it also shows that loading the screen writes nothing.
    const QString antes = huella();
    Pantalla p;
    if (unaCuenta) {
        p.pestana(CreditosCuentasScreen::kCuentas);
        p.pulsar(p.cuenta(c.jTienda), u"btnAbonarCuenta"_s);
    } else {
        p.pulsar(p.cliente(12), u"btnAbonar"_s);
    }
    AbonoCreditoDialog *d = p.dialogoAbono();
    QVERIFY(d);
    teclear(d, u"montoAbono"_s, monto);
    p.pulsar(d, u"btnGuardarAbono"_s);
    // The dialog stays with what was typed and says why; nothing is written.
    QVERIFY(p.dialogoAbono() && d->isVisible());
    QCOMPARE(texto(d, u"errorAbono"_s), error);
    // The typed text stays as it was, unparsed, so the cashier can correct it.
    QCOMPARE(d->findChild<QLineEdit *>(u"montoAbono"_s)->text(), monto);
    QCOMPARE(huella(), antes);
    QVERIFY(m_e.fakes.printing->jobs().isEmpty());
    if (QTest::currentDataTag() == QByteArray("above the customer's balance"))
        QVERIFY(!saveScreenshot(d, u"creditos_dialogo_abono_rechazo_1280"_s).isEmpty());
    // A cent of slack is accepted: the customer's whole 480.01 settles it.
    if (!unaCuenta && monto == u"480.02"_s) {
        teclear(d, u"montoAbono"_s, u"480.01"_s);
        p.pulsar(d, u"btnGuardarAbono"_s);
        QVERIFY(!p.dialogoAbono());
        QCOMPARE(saldoCliente(12), 0.0);
    }
}

// Covers a balance that is above zero but below a cent, which must be treated as no debt on the
// card and in the filter.
void TestCreditosCuentasScreen::abonarSinDeudaDeshabilitado()
{
    tiendaConCredito();
    // Written straight to the customer's row: he has no accounts from which such a balance could
    // come.
    db().execute(u"UPDATE clientes SET saldo_actual = 0.005 WHERE id = 14"_s);
    Pantalla p;
    QVERIFY(!p.cliente(14)); // half a cent is no debt: hidden while "Solo con deuda" is on
    p.pulsar(p.screen, u"chipSoloConDeuda"_s);
    QFrame *pedro = p.cliente(14);
    QVERIFY(pedro);
    QVERIFY(!pedro->findChild<QPushButton *>(u"btnAbonar"_s)->isEnabled());
    QVERIFY(!pedro->findChild<QToolButton *>(u"btnRecordatorio"_s));
    QVERIFY(pedro->findChild<QLabel *>(u"avatarAlCorriente"_s));
    QCOMPARE(pedro->findChild<QLabel *>(u"saldoCliente"_s)->property("color").toString(), u"verde"_s);
    // click() on a disabled button does nothing, so no dialog may open.
    pedro->findChild<QPushButton *>(u"btnAbonar"_s)->click();
    asentar();
    QVERIFY(!p.dialogoAbono());
}

// Two payments in a row by the same customer, with notes made of nothing but blanks.
void TestCreditosCuentasScreen::notasEnBlancoYFolio()
{
    tiendaConCredito();
    Pantalla p;
    // Two rounds show that the folio moves on from the one just stored, not only from those of the
    // fixture.
    for (const QString &monto : {u"10"_s, u"20"_s}) {
        p.pulsar(p.cliente(13), u"btnAbonar"_s);
        AbonoCreditoDialog *d = p.dialogoAbono();
        teclear(d, u"montoAbono"_s, monto);
        d->findChild<QPlainTextEdit *>(u"notasAbono"_s)->setPlainText(u"  \n  "_s);
        d->findChild<QCheckBox *>(u"imprimirAbono"_s)->setChecked(false);
        p.pulsar(d, u"btnGuardarAbono"_s);
        QVERIFY(!p.dialogoAbono());
    }
    const Rows ana = db().rawQuery(u"SELECT folio_abono, notas FROM creditos_abonos WHERE cliente_id = 13 "
                                   "ORDER BY id"_s);
    QCOMPARE(ana.size(), 4);
    // The fixture holds her numbers 1 and 2, so these are 3 and 4. The number runs per customer,
    // which is why the last part alone does not identify a payment.
    QCOMPARE(rowText(ana.at(2), u"folio_abono"_s), u"ABO-CR-13-3"_s);
    QCOMPARE(rowText(ana.at(3), u"folio_abono"_s), u"ABO-CR-13-4"_s);
    // Asked in SQL so that NULL is told apart from an empty text.
    QVERIFY(db().scalar(u"SELECT notas IS NULL FROM creditos_abonos WHERE folio_abono = 'ABO-CR-13-4'"_s).toBool());
    // 200 - 10 - 20.
    QCOMPARE(saldoCliente(13), 170.0);
}

// Shows that a payment is written as one unit: accounts, customer balance and history row are kept
// together or undone together.
void TestCreditosCuentasScreen::falloAlGuardarDeshaceTodo()
{
    tiendaConCredito();
    const QString antes = huella();
    Pantalla p;
    p.pulsar(p.cliente(12), u"btnAbonar"_s);
    AbonoCreditoDialog *d = p.dialogoAbono();
    teclear(d, u"montoAbono"_s, u"200"_s);
    // The payment's row is the last write: accounts and balance were already changed.
    db().injectFailure(u"INSERT INTO creditos_abonos"_s);
    p.pulsar(d, u"btnGuardarAbono"_s);
    QVERIFY(p.dialogoAbono() && d->isVisible());
    QVERIFY2(texto(d, u"errorAbono"_s).startsWith(u"Error al guardar abono: "_s),
             qPrintable(texto(d, u"errorAbono"_s)));
    // The fingerprint holds the accounts, the customer balances and the number of payments, so a
    // leftover from any of the three writes would show.
    QCOMPARE(huella(), antes);
    QVERIFY(SnackBar::log().isEmpty());
    QVERIFY(m_e.fakes.printing->jobs().isEmpty());
    // The same dialog then books it.
    p.pulsar(d, u"btnGuardarAbono"_s);
    QVERIFY(!p.dialogoAbono());
    QCOMPARE(saldoCliente(12), 280.0);
}

// A reprint must reproduce the receipt as it was given, from the figures in the payment's row,
// whatever has happened to the debt since.
void TestCreditosCuentasScreen::reimpresionConLasCifrasGuardadas()
{
    tiendaConCredito();
    Pantalla p;
    // Ana has paid off since: the reprint still shows what was stored.
    db().execute(u"UPDATE creditos_cuentas SET saldo_pendiente = 0, estado = 'PAGADO' WHERE cliente_id = 13"_s);
    // The UPDATE above changed the accounts alone; this brings the customer's row into line with
    // them.
    CreditosDb::actualizarSaldoCliente(db(), 13, Clock::nowIso());
    p.pestana(CreditosCuentasScreen::kHistorial);
    // The list runs from the newest id down, so index 1 is the payment inserted before last.
    QFrame *segundo = p.abonosEnLista().at(1);
    QCOMPARE(texto(segundo, u"folioAbono"_s), u"ABO-CR-13-2"_s);
    p.pulsar(segundo, u"btnReimprimir"_s);
    const QList<FakePrintJob> jobs = m_e.fakes.printing->jobs();
    QCOMPARE(jobs.size(), 1);
    const PdfLeido leido = leerPdf(jobs.constFirst().pdf);
    const QString t = leido.todo().simplified();
    QVERIFY2(enOrden(t, {u"ABO-CR-13-2"_s, u"09/03/2025 09:00 AM"_s, u"Ana Ruiz"_s, u"TARJETA"_s, u"$300.00"_s,
                         u"$100.00"_s, u"$200.00"_s, u"la cantidad de $200.00 pesos"_s}) >= 0,
             qPrintable(t));
    // Her debt is 0 by now, and a receipt built from today's balance would say so.
    QVERIFY(!t.contains(u"LIQUIDADA"_s));
    // A failed print dialog is told; a cancel is not.
    m_e.fakes.printing->setDialogAccepts(false);
    p.pulsar(segundo, u"btnReimprimir"_s);
    QVERIFY(SnackBar::log().isEmpty());
    // The dialog is still set to refuse, so the message below can only come from the failure.
    m_e.fakes.printing->setFailure(u"sin impresora"_s);
    p.pulsar(segundo, u"btnReimprimir"_s);
    QVERIFY2(SnackBar::lastText().startsWith(u"No se pudo imprimir el comprobante"_s),
             qPrintable(SnackBar::lastText()));
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
}

// With the print box cleared the payment is booked as usual, here settling the whole 50, but no
// job reaches the printer.
void TestCreditosCuentasScreen::sinImprimirNoAbreDialogo()
{
    tiendaConCredito();
    Pantalla p;
    p.pulsar(p.cliente(15), u"btnAbonar"_s);
    AbonoCreditoDialog *d = p.dialogoAbono();
    teclear(d, u"montoAbono"_s, u"50"_s);
    d->findChild<QCheckBox *>(u"imprimirAbono"_s)->setChecked(false);
    p.pulsar(d, u"btnGuardarAbono"_s);
    QVERIFY(!p.dialogoAbono());
    QCOMPARE(saldoCliente(15), 0.0);
    QVERIFY(m_e.fakes.printing->jobs().isEmpty());
}

// Takes the pictures of the narrow layout, one view after another, closing each dialog or sheet
// before the next so that a lookup does not find the previous one.
void TestCreditosCuentasScreen::capturasAnchoAngosto()
{
    const Cuentas c = tiendaConCredito();
    Pantalla p(500, 820);
    // The window must really have taken the width of 500; a larger minimum size would make the
    // pictures worthless.
    QCOMPARE(p.screen->width(), 500);
    auto *chip = p.screen->findChild<QFrame *>(u"metricaPorCobrar"_s);
    auto *otro = p.screen->findChild<QFrame *>(u"metricaNotasVencidas"_s);
    QVERIFY(otro->y() > chip->y()); // two rows of two
    QVERIFY(!saveScreenshot(p.screen, u"creditos_clientes_500"_s).isEmpty());
    p.pestana(CreditosCuentasScreen::kCuentas);
    QVERIFY(!saveScreenshot(p.screen, u"creditos_cuentas_500"_s).isEmpty());
    p.pulsar(p.cuenta(c.jTienda), u"btnAbonarCuenta"_s);
    QVERIFY(!saveScreenshot(p.dialogoAbono(), u"creditos_dialogo_abono_500"_s).isEmpty());
    p.dialogoAbono()->reject();
    asentar();
    p.pestana(CreditosCuentasScreen::kHistorial);
    QVERIFY(!saveScreenshot(p.screen, u"creditos_historial_500"_s).isEmpty());
    // Back to the customers tab, so that the dialog and the sheet are opened from the card in
    // front.
    p.pestana(CreditosCuentasScreen::kClientes);
    p.pulsar(p.cliente(12), u"btnConfigCredito"_s);
    QVERIFY(!saveScreenshot(p.dialogoConfig(), u"creditos_dialogo_config_500"_s).isEmpty());
    p.dialogoConfig()->reject();
    asentar();
    p.pulsar(p.cliente(12), u"btnNotas"_s);
    auto *sheet = p.screen->findChild<BottomSheet *>(u"estadoCuentaCliente"_s);
    QVERIFY(!saveScreenshot(sheet, u"creditos_estado_cuenta_500"_s).isEmpty());
    sheet->reject();
    asentar();
}

QTEST_MAIN(TestCreditosCuentasScreen)
#include "test_creditos_cuentas_screen.moc"
