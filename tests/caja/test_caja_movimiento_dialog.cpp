/*
 * Drives the cash movement dialog through its own widgets and checks the result in three places:
 * the labels on screen, the snack bar log and the caja_movimientos table. A test seeds sales and
 * movements first and builds a Pantalla afterwards, because the dialog has read its figures by the
 * time the constructor returns; rows changed later by plain SQL stay unseen until it loads again.
 * Widgets are found by object name, so renaming one in the dialog breaks the tests here. The last
 * tests follow the concept catalogue opened from the dialog and the sale screen's buttons that
 * open the dialog itself.
 */
#include "caja_fixture.h"
#include "dialogo_en_pantalla.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/catalogo_conceptos_dialog.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using CajaPrueba::db;

namespace {

// The dialog under test, shown at a chosen width and opened for a withdrawal unless told
// otherwise. The width matters because the tabs carry shorter labels on a narrow panel, which
// pestanasAngostas checks at 400.
struct Pantalla : DialogoEnPantalla<CajaMovimientoDialog> {
    explicit Pantalla(const QString &tipo = u"salida"_s, int ancho = 1000) : DialogoEnPantalla({ancho, 820}, tipo) {}
    // Types the amount key by key, as a cashier would, so the dialog reacts to editing as it does
    // in use. The field is cleared first; otherwise the keys would add to what an earlier step
    // left there.
    void monto(const QString &t) const
    {
        QLineEdit *campo = hijo<QLineEdit>(u"campoMonto"_s);
        campo->clear();
        QTest::keyClicks(campo, t);
    }
    // Reads the combo afresh at each call and returns a copy of the names, so a test can keep one
    // list and compare it with a later one after the catalogue has changed.
    QStringList conceptos() const
    {
        QStringList nombres;
        auto *combo = hijo<QComboBox>(u"comboConcepto"_s);
        for (int i = 0; i < combo->count(); ++i)
            nombres << combo->itemText(i);
        return nombres;
    }
};

// Counts the whole table, whatever the type, day or cut. A test that seeds movements must
// therefore take the count before saving and compare against that, not against zero.
int movimientos()
{
    return db().scalar(u"SELECT COUNT(*) FROM caja_movimientos"_s).toInt();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so a row
// never sees the movements of the one before. The _data slots fill the table for the slot of the
// same name.
class TestCajaMovimientoDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // cleanup() has already reset the pointer, so the former environment is destroyed before
        // this one is built. Without that reset, make_unique would build the new one while the old
        // still lived.
        m_env = std::make_unique<TestEnv>();
        // Some checks read the last message or expect an empty log, so messages from an earlier
        // test must not remain.
        SnackBar::clearLog();
    }
    void cleanup()
    {
        SnackBar::dismissCurrent();
        // Withdraws the prepared answer, so that a later test which opens a confirmation does not
        // inherit a yes or a no from this one.
        Confirmacion::setNextAnswer(std::nullopt);
        m_env.reset();
    }

    void topeDeSalidas_data();
    void topeDeSalidas();
    void topePorFormaDePago();
    void usarMaximo();
    void ingresoGuardado();
    void montoYConceptoSeRevisan_data();
    void montoYConceptoSeRevisan();
    void cambioDeTipoConservaElMonto();
    void movimientosDelDia();
    void eliminarMovimiento();
    void cargaFallidaSeDice();
    void catalogoDeConceptos();
    void apagarElConceptoElegido();
    void pestanasAngostas();
    void botonesDelPuntoDeVenta_data();
    void botonesDelPuntoDeVenta();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Each row gives the day's history as "kind:pesos" steps, the amount typed, the panel text, the
// snack bar message and whether a row must be written. The refusals differ in wording: no sales at
// all, sales already withdrawn, or an amount above what is left.
void TestCajaMovimientoDialog::topeDeSalidas_data()
{
    QTest::addColumn<QStringList>("dia");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("guardada");

    // Shared by three rows: one cash sale of 1,000, which sets the ceiling at $1,000.00 when
    // nothing has been withdrawn.
    const QString venta = u"venta:1000"_s;
    // The opening float is money in the drawer but not takings: 500 of float with no sale still
    // leaves a ceiling of zero.
    QTest::newRow("no sales, only a float")
        << QStringList{u"fondo:500"_s} << u"100"_s << u"Sin ventas disponibles para salidas ($0.00)"_s
        << u"⛔ No se pueden registrar salidas: No hay ventas registradas en el día ($0.00)."_s << false;
    // 1,000 sold less 1,000 withdrawn leaves zero, as in the row above, yet the message must name
    // the spent takings and not a day without sales.
    QTest::newRow("takings used up")
        << QStringList{venta, u"retiro:1000"_s} << u"50"_s << u"Sin ventas disponibles para salidas ($0.00)"_s
        << u"⛔ Saldo de ventas agotado: Se vendieron $1,000.00 y ya se retiraron $1,000.00."_s << false;
    // The float of 500 is there to catch a ceiling that counts it: 1,500 would let 1,000.01
    // through, while the right ceiling of 1,000 refuses it by one cent.
    QTest::newRow("a cent above the ceiling")
        << QStringList{venta, u"fondo:500"_s} << u"1000.01"_s << u"Disponible para salidas: $1,000.00"_s
        << u"⚠️ El monto ($1,000.01) supera las ventas disponibles del día ($1,000.00). No es posible retirar "
           u"más "
           "dinero del vendido."_s
        << false;
    // The limit itself is allowed, so the comparison must be strictly "greater than". The typed
    // comma also shows that a thousands separator is read as part of the number.
    QTest::newRow("equal to the ceiling") << QStringList{venta} << u"1,000"_s << u"Disponible para salidas: $1,000.00"_s
                                          << u"✅ Salida de dinero registrada: $1,000.00"_s << true;
}

// The store's check at the moment of the save decides; the dialog tells which limit held.
void TestCajaMovimientoDialog::topeDeSalidas()
{
    QFETCH(QStringList, dia);
    QFETCH(QString, monto);
    QFETCH(QString, panel);
    QFETCH(QString, mensaje);
    QFETCH(bool, guardada);
    // Splits each step at the colon: "fondo:500" gives 500 pesos and the kind before it picks the
    // branch. A kind other than venta or fondo, such as "retiro", is seeded as a withdrawal. This
    // has to finish before the dialog is built, or its panel would show the day without these
    // rows.
    for (const QString &paso : std::as_const(dia)) {
        const double pesos = paso.section(u':', 1).toDouble();
        if (paso.startsWith(u"venta"_s))
            CajaPrueba::venta(pesos, u"Efectivo"_s);
        else if (paso.startsWith(u"fondo"_s))
            CajaPrueba::movimiento(u"entrada"_s, u"Fondo Inicial de Caja (Apertura)"_s, pesos, u"efectivo"_s);
        else
            CajaPrueba::movimiento(u"salida"_s, u"Pago a Proveedor"_s, pesos, u"efectivo"_s,
                                   u"2025-03-09T09:30:00.000"_s);
    }
    // Taken after seeding, since a float or an earlier withdrawal is already a row in the same
    // table.
    const int antes = movimientos();
    Pantalla p;
    QCOMPARE(p.texto(u"textoTope"_s), panel);
    // The extra note belongs to a ceiling of zero; with $1,000.00 available it stays hidden.
    QCOMPARE(p.visible(u"notaTope"_s), panel.startsWith(u"Sin ventas"_s));
    p.monto(monto);
    // The warning follows the typing against the ceiling the panel shows.
    QCOMPARE(p.visible(u"avisoMonto"_s), !guardada);
    // The warning quotes the ceiling and not the typed amount: $0.00 in the first two rows,
    // $1,000.00 for the cent above.
    if (!guardada)
        QCOMPARE(p.texto(u"avisoMonto"_s), u"Supera las ventas disponibles del día ("_s +
                                               (panel.startsWith(u"Sin ventas"_s) ? u"$0.00"_s : u"$1,000.00"_s) +
                                               u")"_s);
    // Pressed even while the warning is showing: the warning does not block the button, and the
    // refusal comes from the save.
    p.pulsar(u"btnGuardarMovimiento"_s);
    QCOMPARE(SnackBar::lastText(), mensaje);
    QCOMPARE(movimientos(), antes + (guardada ? 1 : 0));
    // After a refusal the typed text stays as it was, so the cashier can correct it instead of
    // typing it again.
    if (!guardada) {
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
        QCOMPARE(p.hijo<QLineEdit>(u"campoMonto"_s)->text(), monto);
    }
}

// Cash withdrawals count cash takings only; card and transfer ones all takings.
void TestCajaMovimientoDialog::topePorFormaDePago()
{
    // With 1,000 in cash and 500 by card, the two ceilings differ: 1,000 for a cash withdrawal and
    // 1,000 + 500 = 1,500 for a card one.
    CajaPrueba::venta(1000, u"Efectivo"_s);
    CajaPrueba::venta(500, u"Tarjeta"_s);
    Pantalla p;
    QCOMPARE(p.dialogo->maximoRetiroPermitido(), 1000.0);
    QCOMPARE(p.texto(u"detalleTope"_s), u"Ventas del día en efectivo: $1,000.00 · Salidas previas: $0.00"_s);
    p.pulsar(u"chipTarjeta"_s);
    QCOMPARE(p.dialogo->formaPago(), u"tarjeta"_s);
    QCOMPARE(p.texto(u"textoTope"_s), u"Disponible para salidas: $1,500.00"_s);
    QCOMPARE(p.texto(u"detalleTope"_s), u"Ventas totales del día: $1,500.00 · Salidas previas: $0.00"_s);
    // 1,200 lies between the two ceilings, so the save succeeds only if the store applies the rule
    // of the chosen form and not the cash one.
    p.monto(u"1200"_s);
    p.pulsar(u"btnGuardarMovimiento"_s);
    QCOMPARE(SnackBar::lastText(), u"✅ Salida de dinero registrada: $1,200.00"_s);
    // 1,500 less the 1,200 just saved. The panel is refreshed by the save itself, with no reload
    // from the test.
    QCOMPARE(p.texto(u"textoTope"_s), u"Disponible para salidas: $300.00"_s);
    p.pulsar(u"chipTransferencia"_s);
    // Transfer shares the ceiling of card, so the card withdrawal lowers it too.
    QCOMPARE(p.texto(u"textoTope"_s), u"Disponible para salidas: $300.00"_s);
    p.pulsar(u"chipEfectivo"_s);
    // The cash ceiling is still whole: a withdrawal by card is not taken off the cash takings.
    QCOMPARE(p.texto(u"textoTope"_s), u"Disponible para salidas: $1,000.00"_s);
}

void TestCajaMovimientoDialog::usarMaximo()
{
    // An amount with one decimal and no exact binary form. The button must write it with two
    // decimals, and the text read back must still not count as above the ceiling, or the maximum
    // the dialog offers would be refused.
    CajaPrueba::venta(987.6, u"Efectivo"_s);
    Pantalla p;
    p.pulsar(u"btnUsarMaximo"_s);
    QCOMPARE(p.hijo<QLineEdit>(u"campoMonto"_s)->text(), u"987.60"_s);
    p.pulsar(u"btnGuardarMovimiento"_s);
    QCOMPARE(SnackBar::lastText(), u"✅ Salida de dinero registrada: $987.60"_s);
}

// An entry needs no takings; the form is stored in lower case with its folio.
void TestCajaMovimientoDialog::ingresoGuardado()
{
    Pantalla p;
    // The dialog opened as a withdrawal, so this also checks that the switch changes the labels,
    // the concept list and the button text, and hides the ceiling panel.
    p.pulsar(u"btnTipoEntrada"_s);
    QCOMPARE(p.dialogo->tipoActual(), u"entrada"_s);
    QVERIFY(!p.visible(u"panelTope"_s));
    QCOMPARE(p.texto(u"etiquetaConcepto"_s), u"Concepto de Ingreso"_s);
    QCOMPARE(p.texto(u"etiquetaMonto"_s), u"Monto a ingresar ($)"_s);
    QCOMPARE(p.hijo<QComboBox>(u"comboConcepto"_s)->currentText(), u"Aportación de Capital / Dueño"_s);
    // The peso sign and the space are dropped when the amount is read, leaving 500.5.
    p.monto(u"$ 500.5"_s);
    p.pulsar(u"chipTransferencia"_s);
    // The outer spaces are there to be trimmed; the stored reason is compared without them below.
    p.hijo<QPlainTextEdit>(u"campoMotivo"_s)->setPlainText(u"  Aportación para cambio  "_s);
    QCOMPARE(p.hijo<QPushButton>(u"btnGuardarMovimiento"_s)->text(), u"Registrar Ingreso de Dinero"_s);
    saveScreenshot(p.dialogo->panel(), u"caja_movimiento_captura"_s);
    p.pulsar(u"btnGuardarMovimiento"_s);

    QCOMPARE(SnackBar::lastText(), u"✅ Ingreso de dinero registrado: $500.50"_s);
    // No movement was seeded, so the row saved by the button is the sole one and needs no filter.
    const Row mov = db().rawQuery(u"SELECT * FROM caja_movimientos"_s).value(0);
    QCOMPARE(rowText(mov, u"tipo"_s), u"entrada"_s);
    QCOMPARE(rowText(mov, u"forma_pago"_s), u"transferencia"_s);
    QCOMPARE(rowText(mov, u"concepto_nombre"_s), u"Aportación de Capital / Dueño"_s);
    // The row keeps the concept's id beside its name; a zero here would mean the name was saved
    // without its link to the catalogue.
    QVERIFY(rowInt(mov, u"concepto_id"_s) > 0);
    QCOMPARE(rowDouble(mov, u"monto"_s), 500.5);
    QCOMPARE(rowText(mov, u"motivo"_s), u"Aportación para cambio"_s);
    QCOMPARE(rowText(mov, u"usuario"_s), u"Cajero / Mostrador"_s);
    QCOMPARE(rowText(mov, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
    // The prefix and the day are fixed, while the digits at the end come from the clock and are
    // matched by shape. The stored folio is printed when the match fails.
    QVERIFY2(QRegularExpression(u"^ING-20250309-\\d+$"_s).match(rowText(mov, u"folio"_s)).hasMatch(),
             qPrintable(rowText(mov, u"folio"_s)));
    QVERIFY(rowInt(mov, u"corte_id"_s) == 0);

    // Cleared for the next one, type and form kept, and the day's list shown.
    QVERIFY(p.hijo<QLineEdit>(u"campoMonto"_s)->text().isEmpty());
    QVERIFY(p.hijo<QPlainTextEdit>(u"campoMotivo"_s)->toPlainText().isEmpty());
    QCOMPARE(p.dialogo->tipoActual(), u"entrada"_s);
    QCOMPARE(p.dialogo->formaPago(), u"transferencia"_s);
    QCOMPARE(p.hijo<QPushButton>(u"tabHoy"_s)->text(), u"Movimientos de Hoy (1)"_s);
    QVERIFY(p.visible(u"cifrasHoy"_s));
    QCOMPARE(p.texto(u"ingresosHoy"_s), u"$500.50"_s);
    // The entry counts in the day's income but was a transfer, so the cash in the drawer stays at
    // zero.
    QCOMPARE(p.texto(u"efectivoCaja"_s), u"$0.00"_s);
}

// In each row nothing may be written. The rows differ in whether the amount or the concept is at
// fault, and the message tells which check stopped the save.
void TestCajaMovimientoDialog::montoYConceptoSeRevisan_data()
{
    QTest::addColumn<QString>("monto");
    QTest::addColumn<bool>("sinConceptos");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("empty") << QString() << false << u"⚠️ Ingrese un monto mayor a $0.00"_s;
    QTest::newRow("letters") << u"cien"_s << false << u"⚠️ Ingrese un monto mayor a $0.00"_s;
    QTest::newRow("zero") << u"0.00"_s << false << u"⚠️ Ingrese un monto mayor a $0.00"_s;
    // 0.004 is above zero as typed but comes to 0.00 in cents, so it must be refused like a zero.
    QTest::newRow("below a cent") << u"0.004"_s << false << u"⚠️ Ingrese un monto mayor a $0.00"_s;
    // Both the amount and the concept are missing here; the message about the amount shows which
    // check runs first.
    QTest::newRow("the amount is checked first") << u"abc"_s << true << u"⚠️ Ingrese un monto mayor a $0.00"_s;
    QTest::newRow("no active concept") << u"100"_s << true << u"⚠️ Seleccione un concepto para este movimiento"_s;
}

void TestCajaMovimientoDialog::montoYConceptoSeRevisan()
{
    QFETCH(QString, monto);
    QFETCH(bool, sinConceptos);
    QFETCH(QString, mensaje);
    // Must come before the dialog is built, so that the combo is filled from a catalogue with no
    // active entry concept.
    if (sinConceptos)
        db().execute(u"UPDATE caja_conceptos SET is_activo = 0 WHERE tipo = 'entrada'"_s);
    Pantalla p(u"entrada"_s);
    // Confirms the setup before the save, so that a wrong message below cannot come from a combo
    // in an unexpected state. An entry is used because the ceiling does not apply to it.
    QCOMPARE(p.conceptos().isEmpty(), sinConceptos);
    p.monto(monto);
    p.pulsar(u"btnGuardarMovimiento"_s);
    QCOMPARE(SnackBar::lastText(), mensaje);
    QCOMPARE(movimientos(), 0);
}

// The amount survives a change of type, while what depends on the type is redone. With no sales
// the ceiling is zero, so 250 raises the warning as a withdrawal and loses it as an entry.
void TestCajaMovimientoDialog::cambioDeTipoConservaElMonto()
{
    Pantalla p;
    p.monto(u"250"_s);
    QCOMPARE(p.conceptos().constFirst(), u"Alimentos y Viáticos"_s);
    QVERIFY(p.visible(u"avisoMonto"_s));
    p.pulsar(u"btnTipoEntrada"_s);
    QCOMPARE(p.hijo<QLineEdit>(u"campoMonto"_s)->text(), u"250"_s);
    QVERIFY(!p.visible(u"panelTope"_s));
    QVERIFY(!p.visible(u"avisoMonto"_s));
    // The five seeded entry concepts replace the withdrawal ones in the combo.
    QCOMPARE(p.conceptos().size(), 5);
}

// The calendar day's movements, newest first, both types, whatever their cut; one that
// a closed cut counted offers no delete.
void TestCajaMovimientoDialog::movimientosDelDia()
{
    // The order of these steps matters. The sale and the float exist before the cut is closed, so
    // the cut takes the float in; the movements added afterwards stay open.
    CajaPrueba::venta(1000, u"Efectivo"_s);
    CajaPrueba::movimiento(u"entrada"_s, u"Fondo Inicial de Caja (Apertura)"_s, 500, u"efectivo"_s,
                           u"2025-03-09T08:00:00.000"_s);
    DatabaseHelper::instance().caja().cerrarCorteCaja({}, 1500);
    // Dated the day before: it must be missing from the list and from the totals.
    CajaPrueba::movimiento(u"salida"_s, u"Ayer"_s, 80, u"efectivo"_s, u"2025-03-08T18:00:00.000"_s);
    CajaPrueba::movimiento(u"Entrada"_s, u"Otro Ingreso"_s, 500, u"transferencia"_s, u"2025-03-09T09:00:00.000"_s);
    // Plain SQL for a row the form would not produce: type "retiro", a blank concept and no form
    // of payment. The list must still show it as a cash withdrawal, with a text in place of the
    // missing concept.
    db().execute(u"INSERT INTO caja_movimientos (tipo, concepto_nombre, monto, fecha, folio, created_at) "
                 "VALUES ('retiro', '', 30, '2025-03-09T10:00:00.000', 'SAL-X', '2025-03-09T10:00:00.000')"_s);

    Pantalla p;
    QCOMPARE(p.hijo<QPushButton>(u"tabHoy"_s)->text(), u"Movimientos de Hoy (3)"_s);
    p.pulsar(u"tabHoy"_s);
    // The cards come back in the order they were added to the list, so the index follows the
    // times: 10:00, 09:00, then 08:00.
    QList<QWidget *> tarjetas = p.dialogo->findChildren<QWidget *>(u"tarjetaMovimiento"_s);
    QCOMPARE(tarjetas.size(), 3);
    // Gives an empty text when a card has no such label, so the comparison fails with a readable
    // message instead of reading through a null pointer.
    const auto en = [&tarjetas](int i, const QString &nombre) {
        auto *l = tarjetas.at(i)->findChild<QLabel *>(nombre);
        return l ? l->text() : QString();
    };
    QCOMPARE(en(0, u"conceptoMovimiento"_s), u"Sin concepto"_s);
    QCOMPARE(en(0, u"formaMovimiento"_s), u"EFECTIVO"_s);
    QCOMPARE(en(0, u"montoMovimiento"_s), u"-$30.00"_s);
    QCOMPARE(en(1, u"conceptoMovimiento"_s), u"Otro Ingreso"_s);
    QCOMPARE(en(1, u"formaMovimiento"_s), u"TRANSFERENCIA"_s);
    QCOMPARE(en(1, u"montoMovimiento"_s), u"+$500.00"_s);
    QCOMPARE(en(2, u"montoMovimiento"_s), u"+$500.00"_s);
    QVERIFY(en(2, u"horaMovimiento"_s).contains(u"En corte cerrado"_s));
    // The float belongs to the closed cut: it carries the seal in place of the delete button,
    // while the open transfer below still offers one.
    QVERIFY(!tarjetas.at(2)->findChild<QPushButton *>(u"btnEliminarMovimiento"_s));
    QVERIFY(tarjetas.at(2)->findChild<QLabel *>(u"selloCorte"_s));
    QVERIFY(tarjetas.at(1)->findChild<QPushButton *>(u"btnEliminarMovimiento"_s));

    QCOMPARE(p.texto(u"ventasDia"_s), u"$1,000.00"_s);
    // 1,000 sold in cash + 500 of float - 30 withdrawn = 1,470. The transfer of 500 is left out,
    // and closing the cut does not restart the day's figure.
    QCOMPARE(p.texto(u"efectivoCaja"_s), u"$1,470.00"_s);
    // Both entries count here, whatever their form or cut: 500 of float + 500 by transfer.
    QCOMPARE(p.texto(u"ingresosHoy"_s), u"$1,000.00"_s);
    QCOMPARE(p.texto(u"salidasHoy"_s), u"$30.00"_s);
    saveScreenshot(p.dialogo->panel(), u"caja_movimiento_hoy"_s);
}

void TestCajaMovimientoDialog::eliminarMovimiento()
{
    const qint64 id =
        CajaPrueba::movimiento(u"entrada"_s, u"Otro Ingreso"_s, 75, u"efectivo"_s, u"2025-03-09T09:00:00.000"_s);
    Pantalla p;
    p.pulsar(u"tabHoy"_s);
    auto *borrar = p.hijo<QPushButton>(u"btnEliminarMovimiento"_s);
    QVERIFY(borrar);
    // The answer has to be set before the click, because the question is put and settled while the
    // click is handled.
    Confirmacion::setNextAnswer(false);
    borrar->click();
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Eliminar movimiento?"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().texto, u"¿Deseas anular el registro de Otro Ingreso por $75.00?"_s);
    QCOMPARE(movimientos(), 1);
    // Saying no is not an error: the row stays and no message appears.
    QVERIFY(SnackBar::log().isEmpty());

    // Stamped meanwhile by a cut on another till: the store refuses, the list says why.
    db().execute(u"INSERT INTO cortes_caja (folio, fecha_cierre) VALUES ('CORTE-X', '2025-03-09T10:00:00.000')"_s);
    // Written behind the dialog's back and without a reload, so its list still shows the movement
    // as open and offers the button. The refusal must then come from the store.
    db().execute(u"UPDATE caja_movimientos SET corte_id = 1 WHERE id = ?"_s, {id});
    Confirmacion::setNextAnswer(true);
    // Looked up again before each click rather than reusing the first pointer, since the list is
    // rebuilt after an attempt and the old button may be gone.
    p.hijo<QPushButton>(u"btnEliminarMovimiento"_s)->click();
    QCOMPARE(SnackBar::lastText(), u"No se pudo eliminar el movimiento. No se puede eliminar un movimiento que ya "
                                   "forma parte de un corte de caja cerrado."_s);
    QCOMPARE(movimientos(), 1);
    // The refusal also reloads the list, which now knows of the cut and no longer offers the
    // button.
    QVERIFY(!p.hijo<QPushButton>(u"btnEliminarMovimiento"_s));

    db().execute(u"UPDATE caja_movimientos SET corte_id = NULL WHERE id = ?"_s, {id});
    // The line above changed the row by SQL, so the dialog must be told to read again before the
    // button can return.
    p.dialogo->_cargarDatos();
    Confirmacion::setNextAnswer(true);
    p.hijo<QPushButton>(u"btnEliminarMovimiento"_s)->click();
    QCOMPARE(SnackBar::lastText(), u"Movimiento eliminado correctamente"_s);
    QCOMPARE(movimientos(), 0);
    QVERIFY(p.visible(u"sinMovimientos"_s));
    QCOMPARE(p.hijo<QPushButton>(u"tabHoy"_s)->text(), u"Movimientos de Hoy (0)"_s);
    QCOMPARE(p.texto(u"ingresosHoy"_s), u"$0.00"_s);
}

// Neither old lists nor zeros stand in for a read that failed.
void TestCajaMovimientoDialog::cargaFallidaSeDice()
{
    CajaPrueba::venta(1000, u"Efectivo"_s);
    // Set before the dialog is built, so that the failure hits its first load. It is matched by a
    // piece of the SQL text, so rewording that query in the store would leave this test without
    // its failure.
    db().injectFailure(u"FROM caja_movimientos"_s);
    Pantalla p;
    QVERIFY(p.visible(u"textoFalloMovimientos"_s));
    QCOMPARE(p.texto(u"textoFalloMovimientos"_s),
             u"No se pudieron cargar los movimientos de caja. Intenta de nuevo."_s);
    // With the day unknown the form cannot be saved at all, since its ceiling would rest on
    // figures that were not read.
    QVERIFY(!p.visible(u"btnGuardarMovimiento"_s));
    // The failure was spent on the first read, so the retry succeeds with nothing reset, and the
    // real ceiling appears.
    p.pulsar(u"btnReintentarMovimientos"_s);
    QVERIFY(p.visible(u"btnGuardarMovimiento"_s));
    QCOMPARE(p.texto(u"textoTope"_s), u"Disponible para salidas: $1,000.00"_s);
}

void TestCajaMovimientoDialog::catalogoDeConceptos()
{
    Pantalla p;
    p.pulsar(u"btnCatalogo"_s);
    auto *catalogo = p.dialogo->findChild<CatalogoConceptosDialog *>();
    QVERIFY(catalogo);
    QVERIFY(QTest::qWaitForWindowExposed(catalogo));
    QCOMPARE(catalogo->tipo(), u"salida"_s);
    // The catalogue opens on the type being captured and lists its seven seeded concepts.
    QCOMPARE(catalogo->findChildren<QFrame *>(u"filaConcepto"_s).size(), 7);

    auto *campo = catalogo->findChild<QLineEdit *>(u"campoNuevoConcepto"_s);
    campo->setText(u"   "_s);
    catalogo->findChild<QPushButton *>(u"btnAgregarConcepto"_s)->click();
    // Still the seeded total, 7 withdrawals + 5 entries: a name made of spaces adds nothing.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_conceptos"_s).toInt(), 12);

    campo->setText(u"  Papelería  "_s);
    QTest::keyClick(campo, Qt::Key_Return);
    // Enter adds; it does not press a button of the dialog and close it.
    QVERIFY(p.dialogo->findChild<CatalogoConceptosDialog *>());
    QVERIFY(catalogo->isVisible());
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_conceptos WHERE nombre = 'Papelería' AND tipo = 'salida' "
                         "AND is_activo = 1"_s)
                 .toInt(),
             1);
    QVERIFY(campo->text().isEmpty());
    // The capture behind the catalogue gets the new concept at once, while the catalogue is still
    // open.
    QVERIFY(p.conceptos().contains(u"Papelería"_s));

    // Switched off: listed after the active ones, struck through, gone from the capture.
    QList<QFrame *> filas = catalogo->findChildren<QFrame *>(u"filaConcepto"_s);
    QCOMPARE(filas.size(), 8);
    QFrame *pago = nullptr;
    for (QFrame *f : filas)
        if (f->findChild<QLabel *>(u"nombreConcepto"_s)->text() == u"Pago a Proveedor"_s)
            pago = f;
    QVERIFY(pago);
    QTest::mouseClick(pago->findChild<QCheckBox *>(u"switchConcepto"_s), Qt::LeftButton);
    // The switch rebuilds the rows, so the pointers gathered before the click must not be used
    // again, "pago" included.
    filas = catalogo->findChildren<QFrame *>(u"filaConcepto"_s);
    QLabel *ultimo = nullptr;
    // Runs through to the end so that the label of the last row is the one kept; its font is
    // checked below.
    for (QFrame *f : filas)
        ultimo = f->findChild<QLabel *>(u"nombreConcepto"_s);
    QStringList orden;
    for (QFrame *f : filas)
        orden << f->findChild<QLabel *>(u"nombreConcepto"_s)->text();
    QCOMPARE(orden.constLast(), u"Pago a Proveedor"_s);
    QVERIFY(ultimo->font().strikeOut());
    QVERIFY(!p.conceptos().contains(u"Pago a Proveedor"_s));

    // An entry concept added from a withdrawal capture leaves the capture's list alone.
    const QStringList antes = p.conceptos();
    catalogo->findChild<QPushButton *>(u"segEntrada"_s)->click();
    QCOMPARE(catalogo->tipo(), u"entrada"_s);
    campo->setText(u"Venta de chatarra"_s);
    catalogo->findChild<QPushButton *>(u"btnAgregarConcepto"_s)->click();
    QCOMPARE(db().scalar(u"SELECT tipo FROM caja_conceptos WHERE nombre = 'Venta de chatarra'"_s).toString(),
             u"entrada"_s);
    QCOMPARE(p.conceptos(), antes);
    saveScreenshot(catalogo->panel(), u"catalogo_conceptos_dialog"_s);
    catalogo->findChild<QPushButton *>(u"btnListo"_s)->click();
    // Closing takes effect through the event loop, so the check is repeated until the dialog is
    // gone or the time runs out.
    QTRY_VERIFY(!p.dialogo->findChild<CatalogoConceptosDialog *>());
}

// Switching off the chosen concept moves the choice to the first active one by name.
void TestCajaMovimientoDialog::apagarElConceptoElegido()
{
    Pantalla p;
    auto *combo = p.hijo<QComboBox>(u"comboConcepto"_s);
    // The combo is in name order: Alimentos is 0, Compra 1, Mantenimiento 2 and Otro Gasto 3. The
    // next line checks this, so a change in the seeded concepts shows up here first.
    combo->setCurrentIndex(3);
    QCOMPARE(combo->currentText(), u"Otro Gasto"_s);
    p.pulsar(u"btnCatalogo"_s);
    auto *catalogo = p.dialogo->findChild<CatalogoConceptosDialog *>();
    QVERIFY(catalogo);
    for (QFrame *f : catalogo->findChildren<QFrame *>(u"filaConcepto"_s)) {
        if (f->findChild<QLabel *>(u"nombreConcepto"_s)->text() == u"Alimentos y Viáticos"_s) {
            f->findChild<QCheckBox *>(u"switchConcepto"_s)->click();
            break; // the list is rebuilt
        }
    }
    // With Alimentos gone, Compra is the first name left in the combo, and the combo now stands on
    // it.
    QCOMPARE(combo->currentText(), u"Compra de Refacción Urgente"_s);
    QVERIFY(!p.conceptos().contains(u"Alimentos y Viáticos"_s));
    catalogo->reject();
}

void TestCajaMovimientoDialog::pestanasAngostas()
{
    // At 400 wide the labels shorten to "Capturar" and "Hoy (n)"; at the usual 1,000 the second
    // reads "Movimientos de Hoy (n)". The count is kept in both.
    Pantalla p(u"salida"_s, 400);
    QCOMPARE(p.hijo<QPushButton>(u"tabCaptura"_s)->text(), u"Capturar"_s);
    QCOMPARE(p.hijo<QPushButton>(u"tabHoy"_s)->text(), u"Hoy (0)"_s);
    saveScreenshot(p.dialogo->panel(), u"caja_movimiento_angosto"_s);
}

void TestCajaMovimientoDialog::botonesDelPuntoDeVenta_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("ayuda");
    QTest::newRow("entry") << u"btnEntradaDinero"_s << u"entrada"_s << u"📥 Entrada de Dinero / Fondo"_s;
    QTest::newRow("withdrawal") << u"btnSalidaDinero"_s << u"salida"_s << u"📤 Salida de Dinero / Gasto"_s;
}

// The sale screen's two cash buttons open the movement dialog with their type.
void TestCajaMovimientoDialog::botonesDelPuntoDeVenta()
{
    QFETCH(QString, boton);
    QFETCH(QString, tipo);
    QFETCH(QString, ayuda);
    PageStack stack;
    stack.resize(1200, 800);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    auto *pos = new PosScreen({}, {});
    stack.push(pos);
    // Lets the events queued by the push run before the screen is searched and clicked.
    QCoreApplication::processEvents();
    auto *b = pos->findChild<QPushButton *>(boton);
    QVERIFY(b);
    QCOMPARE(b->toolTip(), ayuda);
    b->click();
    // The click has returned and the dialog is still open, so it does not hold the caller in a
    // loop of its own; a blocking one would leave this test stuck at the click.
    auto *dialogo = pos->findChild<CajaMovimientoDialog *>();
    QVERIFY(dialogo);
    QCOMPARE(dialogo->tipoActual(), tipo);
    dialogo->reject();
}

// Creates the QApplication that widgets need. The moc include below is required because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCajaMovimientoDialog)
#include "test_caja_movimiento_dialog.moc"
