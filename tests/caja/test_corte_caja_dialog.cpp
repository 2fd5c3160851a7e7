/*
 * Drives the cash-close dialog through its widgets and checks the labels, the four stamped tables,
 * the backup double, the fake printer and the snack bar log. A test usually fills the shift
 * through CajaPrueba, builds a Pantalla, which loads the figures as it opens, then types, presses
 * buttons by object name and reads the results back. The answer to the confirmation question has
 * to be queued before the press that raises it. Setup and teardown run around every test and data
 * row, so rows can be counted from zero. Slots run in declaration order, which matters to the
 * first one.
 */
#include "caja_fixture.h"
#include "database/caja/caja_types.h"
#include "dialogo_en_pantalla.h"
#include "documentos/lectura_pdf.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "respaldo_doble.h"
#include "services/key_value_store.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using CajaPrueba::db;

namespace {

struct Pantalla : DialogoEnPantalla<CorteCajaDialog> {
    // The default window suits the full layout; ventanaAngosta passes 420 x 760 to get the narrow
    // one.
    Pantalla(int ancho = 1000, int alto = 860) : DialogoEnPantalla({ancho, alto}) {}
    // Replaces the count by key events, so the dialog reacts as it does to a person typing. The
    // Backspace matters for an empty text: keyClicks would then send nothing and the selected old
    // amount would stay in the field.
    void contar(const QString &t) const
    {
        QLineEdit *campo = hijo<QLineEdit>(u"campoEfectivoContado"_s);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, t);
    }
};

QString textoPdf(const QByteArray &pdf)
{
    return leerPdf(pdf).todo();
}

// Counts the rows no cut has taken yet, over the four tables a close stamps. Both NULL and 0 count
// as unstamped, and a cancelled sale counts too, since the state of the row is not looked at. For
// the full day the sum is 6 + 4 + 4 + 2 = 16.
int abiertas()
{
    int n = 0;
    // The names come from this fixed list and go in with arg() because SQL cannot bind a table
    // name as a parameter.
    for (const QString &t : {u"ventas"_s, u"caja_movimientos"_s, u"orden_servicio_abonos"_s, u"creditos_abonos"_s})
        n += db().scalar(u"SELECT COUNT(*) FROM %1 WHERE corte_id IS NULL OR corte_id = 0"_s.arg(t)).toInt();
    return n;
}

} // namespace

class TestCorteCajaDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // The environment comes first; the fakes and the backup double are then set up on top of
        // it. Tests such as the end-to-end close expect exactly one row in cortes_caja, so nothing
        // may carry over from the previous run.
        m_env = std::make_unique<TestEnv>();
        // Set again for every test because ticketFallidoTrasElCierre points the assets at a folder
        // without them.
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
        m_respaldo = std::make_unique<RespaldoDoble>();
        // lastText() and log().constLast() must speak of messages from this test, not of one left
        // by the test before.
        SnackBar::clearLog();
    }
    void cleanup()
    {
        SnackBar::dismissCurrent();
        // Drops an answer that was queued but not used. The "only cancelled tickets" row queues a
        // yes although no question comes up; left in place, it would answer the first question of
        // a later test.
        Confirmacion::setNextAnswer(std::nullopt);
        // Torn down in the reverse of the order in init(): the double goes while the environment
        // still exists.
        m_respaldo.reset();
        m_env.reset();
    }

    // First: it needs a process that has not yet drawn a document (the font is kept once found).
    void ticketFallidoTrasElCierre();
    void resumenDelTurno();
    void diferencia_data();
    void diferencia();
    void sinCorteNiOperaciones();
    void pendienteComoElCorte_data();
    void pendienteComoElCorte();
    void cierreDePuntaAPunta();
    void esperadoNegativoSeCuentaDesdeCero();
    void cierreTrasElCierreDeOtro();
    void cierreFallidoNoEscribeNada();
    void despuesDelCierre_data();
    void despuesDelCierre();
    void respaldoAlCorteApagado_data();
    void respaldoAlCorteApagado();
    void conteoInvalidoNoCierra();
    void cargaFallidaSeDice();
    void conteoEscritoSobreviveALaRecarga();
    void preCorte();
    void respaldoManual_data();
    void respaldoManual();
    void historial();
    void historialVacioYFallido();
    void ventanaAngosta();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<RespaldoDoble> m_respaldo;
    // Replaced in init(), so the print job list starts empty and jobs().size() counts this test's
    // jobs alone.
    FakePlugins m_fakes;
};

// A ticket that cannot be drawn after a stored close: the close is told as done, the
// failure of the ticket apart, and the figures show the new shift.
void TestCorteCajaDialog::ticketFallidoTrasElCierre()
{
    // Overrides the folder set by init() before anything is drawn, so the ticket finds no font.
    // The close itself does not depend on the assets and still goes through.
    AppPaths::setAssetsDir(m_env->root() + u"/sin_assets"_s);
    CajaPrueba::diaCompleto();
    Pantalla p;
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 1);
    QCOMPARE(SnackBar::lastText(), u"Corte CORTE-20250309-103000 cerrado; no se pudo imprimir el ticket. Puedes "
                                   "reimprimirlo desde \"Historial de Cortes\"."_s);
    QCOMPARE(SnackBar::log().constLast().color, QColor(0xD9, 0x77, 0x06));
    QVERIFY(m_fakes.printing->jobs().isEmpty());
    // The figures were reloaded in spite of the failed ticket: the 1,750.00 of the closed shift is
    // gone.
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$0.00"_s);
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(), u"🔒 TURNO YA CERRADO (SIN OPERACIONES)"_s);
}

// Every method, order and credit payments, entries and withdrawals; credit brings no
// cash and shows on its own lines.
void TestCorteCajaDialog::resumenDelTurno()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    QCOMPARE(p.texto(u"subtituloCorte"_s), u"Fecha: 09/03/2025 · Cierre de Turno y Arqueo"_s);
    QVERIFY(p.texto(u"textoBanner"_s).startsWith(u"Turno abierto con operaciones pendientes de corte."_s));
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$1,750.00"_s);
    // The cash terms add up to the expected figure: 500 + 1,200 + 300 + 150 - 400 = 1,750. The
    // opening fund is shown after the dot for information and is not added again; with it the sum
    // would be 2,250.
    QCOMPARE(p.texto(u"terminosEsperado"_s),
             u"Entradas ($500.00) + Ventas efvo ($1,200.00) + Taller efvo ($300.00) + Abonos crédito efvo ($150.00) "
             "- Gastos ($400.00) · Fondo inicial: $500.00"_s);
    // These totals cover all methods, not just cash: 540 is 40 more than the cash entries in the
    // line above, and 425 is 25 more than the cash withdrawals. Neither surplus moves the expected
    // cash.
    QCOMPARE(p.texto(u"totalEntradas"_s), u"$540.00"_s);
    QCOMPARE(p.texto(u"totalSalidas"_s), u"$425.00"_s);

    // 1,200 + 200 + 50 = 1,450; the 70 sold on credit has its own line and stays out of the title.
    QCOMPARE(p.texto(u"tituloVentas"_s), u"Ventas Mostrador ($1,450.00)"_s);
    // The cancelled ticket is counted apart from the 5 charged ones. Together they are the 6 sales
    // rows a close stamps.
    QCOMPARE(p.texto(u"ticketsVentas"_s), u"5 cobrados · 1 canc."_s);
    QCOMPARE(p.texto(u"montoVentasEfectivo"_s), u"$1,200.00"_s);
    QCOMPARE(p.texto(u"montoVentasTarjeta"_s), u"$200.00"_s);
    QCOMPARE(p.texto(u"montoVentasTransferencia"_s), u"$50.00"_s);
    QCOMPARE(p.texto(u"montoVentasCredito"_s), u"$70.00"_s);

    // Same rule as for the counter: 300 + 120 + 80 = 500, with the 60 on credit left out.
    QCOMPARE(p.texto(u"tituloTaller"_s), u"Cobros Taller / OT ($500.00)"_s);
    QCOMPARE(p.texto(u"montoTallerEfectivo"_s), u"$300.00"_s);
    QCOMPARE(p.texto(u"montoTallerTarjeta"_s), u"$120.00"_s);
    QCOMPARE(p.texto(u"montoTallerTransferencia"_s), u"$80.00"_s);
    QCOMPARE(p.texto(u"montoTallerCredito"_s), u"$60.00"_s);

    QVERIFY(p.visible(u"tituloCredito"_s));
    // 150 in cash + 90 by card = 240. Of this, the 150 alone reaches the expected cash.
    QCOMPARE(p.texto(u"tituloCredito"_s), u"Abonos a Cuentas de Crédito ($240.00)"_s);
    QCOMPARE(p.texto(u"pagosCredito"_s), u"2 pagos"_s);
    QCOMPARE(p.texto(u"montoCreditoEfectivo"_s), u"$150.00"_s);
    QCOMPARE(p.texto(u"montoCreditoTarjeta"_s), u"$90.00"_s);

    // Until someone types, the field is filled with the expected amount as a plain number, without
    // sign or comma, so the box starts at "Exacto".
    QCOMPARE(p.hijo<QLineEdit>(u"campoEfectivoContado"_s)->text(), u"1750.00"_s);
    QCOMPARE(p.texto(u"cuadreTitulo"_s), u"Cuadre"_s);
    QCOMPARE(p.texto(u"cuadreValor"_s), u"Exacto"_s);
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(), u"🖨️ CERRAR CORTE DEL DÍA E IMPRIMIR TICKET"_s);
    saveScreenshot(p.dialogo->panel(), u"corte_caja_dialog"_s);
    p.contar(u"1,740"_s);
    // A scroll area keeps its content inside a viewport widget, so the area itself is two parents
    // above the page. The cast and the check below catch a change in that nesting.
    auto *scroll = qobject_cast<QScrollArea *>(p.hijo<QWidget>(u"vistaTurno"_s)->parentWidget()->parentWidget());
    QVERIFY(scroll);
    // Scrolls down so the second picture takes in the lower part of the page, after a count 10
    // short of the expected amount.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    saveScreenshot(p.dialogo->panel(), u"corte_caja_dialog_arqueo"_s);
}

void TestCorteCajaDialog::diferencia_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("valor");

    QTest::newRow("exact") << u"1750"_s << u"Cuadre"_s << u"Exacto"_s;
    // One cent is already a difference, in either direction: 1,750.01 - 1,750.00 = +0.01. There is
    // no tolerance band around the exact count.
    QTest::newRow("one cent over") << u"1750.01"_s << u"Sobrante"_s << u"+$0.01"_s;
    QTest::newRow("one cent short") << u"1749.99"_s << u"Faltante"_s << u"-$0.01"_s;
    // The comma groups thousands and is not a decimal mark: 1,500 - 1,750 = -250. Read as 1.5 it
    // would give -1,748.50.
    QTest::newRow("a thousands comma") << u"1,500"_s << u"Faltante"_s << u"-$250.00"_s;
    // The sign and the blank are skipped and one decimal is enough: 1,500.50 - 1,750.00 = -249.50.
    QTest::newRow("dollar sign and blank") << u"$ 1500.5"_s << u"Faltante"_s << u"-$249.50"_s;
    QTest::newRow("grouped over") << u"1,800.00"_s << u"Sobrante"_s << u"+$50.00"_s;
    QTest::newRow("letters are no amount") << u"mil"_s << u"Monto no válido"_s << u"—"_s;
    // An empty field must not be taken as zero, which would show a shortage of 1,750.00 instead of
    // an invalid amount.
    QTest::newRow("a cleared field is no amount") << QString() << u"Monto no válido"_s << u"—"_s;
}

// The box follows the typing against the expected $1,750.00.
void TestCorteCajaDialog::diferencia()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, titulo);
    QFETCH(QString, valor);
    CajaPrueba::diaCompleto();
    // The shift has to be stored before this line, because the dialog reads it while opening.
    Pantalla p;
    p.contar(tecleado);
    QCOMPARE(p.texto(u"cuadreTitulo"_s), titulo);
    QCOMPARE(p.texto(u"cuadreValor"_s), valor);
}

// Only cancelled tickets: nothing to close, the button says so and closes nothing.
void TestCorteCajaDialog::sinCorteNiOperaciones()
{
    CajaPrueba::venta(300, u"Efectivo"_s, u"2025-03-09T09:45:00.000"_s, u"cancelada"_s);
    Pantalla p;
    QVERIFY(p.texto(u"textoBanner"_s).contains(u"Turno formalmente cerrado."_s));
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(), u"🔒 TURNO YA CERRADO (SIN OPERACIONES)"_s);
    QCOMPARE(p.hijo<QLineEdit>(u"campoEfectivoContado"_s)->text(), u"0.00"_s);
    // The count of questions is compared with its value just before the press, so questions asked
    // earlier do not disturb the check.
    const int preguntas = Confirmacion::preguntasHechas();
    p.pulsar(u"btnCerrarCorte"_s);
    QCOMPARE(SnackBar::lastText(), u"El corte de este turno ya fue cerrado y no existen operaciones pendientes."_s);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
}

void TestCorteCajaDialog::pendienteComoElCorte_data()
{
    QTest::addColumn<QString>("turno");
    QTest::addColumn<bool>("cerrable");
    QTest::newRow("only cancelled tickets") << u"cancelada"_s << false;
    QTest::newRow("only credit-account payments") << u"abono"_s << true;
    // What makes a shift closable is that a row exists, not that its amount is above zero.
    QTest::newRow("only a workshop payment of 0") << u"taller0"_s << true;
    // A card entry adds nothing to the expected cash, yet it still has to be taken by a cut.
    QTest::newRow("only a card entry") << u"entrada"_s << true;
}

// The dialog offers the close exactly when the store's cut would take the shift.
void TestCorteCajaDialog::pendienteComoElCorte()
{
    QFETCH(QString, turno);
    QFETCH(bool, cerrable);
    if (turno == u"cancelada"_s)
        CajaPrueba::venta(300, u"Efectivo"_s, u"2025-03-09T09:45:00.000"_s, u"cancelada"_s);
    else if (turno == u"abono"_s)
        CajaPrueba::abonoCredito(150, u"efectivo"_s);
    else if (turno == u"taller0"_s)
        CajaPrueba::abonoTaller(0, u"Efectivo"_s);
    else
        CajaPrueba::movimiento(u"entrada"_s, u"Otro Ingreso"_s, 40, u"tarjeta"_s);
    Pantalla p;
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(),
             cerrable ? u"🖨️ CERRAR CORTE DEL DÍA E IMPRIMIR TICKET"_s
                      : u"🔒 TURNO YA CERRADO (SIN OPERACIONES)"_s);
    QCOMPARE(p.texto(u"textoBanner"_s).startsWith(u"Turno abierto con operaciones pendientes"_s), cerrable);
    // Queued for all rows; where nothing can be closed it stays unused and cleanup() drops it.
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), cerrable ? 1 : 0);
    // Each row of the table stores one operation. A close stamps it and leaves 0 open; the
    // cancelled sale stays unstamped, which leaves 1.
    QCOMPARE(abiertas(), 0 + (cerrable ? 0 : 1));
}

// Confirm, store and stamp, back up, print, reload: the dialog stays on the new shift.
void TestCorteCajaDialog::esperadoNegativoSeCuentaDesdeCero()
{
    // More cash out than in (a withdrawal after a cash sale later cancelled): the field
    // shows 0.00 and a close without typing sends that 0, not the negative figure.
    CajaPrueba::movimiento(u"salida"_s, u"Pago a proveedor"_s, 300, u"Efectivo"_s);
    Pantalla p;
    QCOMPARE(p.hijo<QLineEdit>(u"campoEfectivoContado"_s)->text(), u"0.00"_s);
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    QVERIFY2(Confirmacion::ultimaPregunta().texto.contains(u"Efectivo Físico Contado: $0.00"_s),
             qPrintable(Confirmacion::ultimaPregunta().texto));
    const Row corte = db().rawQuery(u"SELECT * FROM cortes_caja"_s).value(0);
    // Only the field stops at zero. The stored expected amount keeps its sign, so the difference
    // is 0 - (-300) = 300, a surplus.
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), -300.0);
    QCOMPARE(rowDouble(corte, u"efectivo_real"_s), 0.0);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 300.0);
}

// Follows one close through all its effects. The count is 10 over the expected 1,750 so that the
// expected, counted and difference columns hold three distinct values and a swap between them
// would show.
void TestCorteCajaDialog::cierreDePuntaAPunta()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    p.contar(u"1760"_s);
    // The blanks around the note are there to show that it is trimmed before it is stored and
    // printed.
    QTest::keyClicks(p.hijo<QLineEdit>(u"campoObservaciones"_s), u"  Todo en orden  "_s);
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);

    const Confirmacion::Pregunta pregunta = Confirmacion::ultimaPregunta();
    QCOMPARE(pregunta.titulo, u"Confirmar Cierre de Corte"_s);
    QCOMPARE(pregunta.aceptar, u"Confirmar y Cerrar"_s);
    // The charged total is counter plus workshop, 1,450 + 500 = 1,950. Payments to credit accounts
    // and till entries are not part of it.
    for (const QString &t : {u"Total Ventas Cobradas: $1,950.00"_s, u"Efectivo Esperado: $1,750.00"_s,
                             u"Efectivo Físico Contado: $1,760.00"_s, u"Diferencia de Caja: +$10.00 (Sobrante)"_s})
        QVERIFY2(pregunta.texto.contains(t), qPrintable(pregunta.texto));

    const Row corte = db().rawQuery(u"SELECT * FROM cortes_caja"_s).value(0);
    // The folio is built from the date and time of the close, here 2025-03-09 10:30:00 on the test
    // clock. Two closes need different times to get different folios.
    QCOMPARE(rowText(corte, u"folio"_s), u"CORTE-20250309-103000"_s);
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), 1750.0);
    QCOMPARE(rowDouble(corte, u"efectivo_real"_s), 1760.0);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 10.0);
    QCOMPARE(rowText(corte, u"observaciones"_s), u"Todo en orden"_s);
    const qint64 id = rowInt(corte, u"id"_s);
    // The 6 sales include the cancelled one: it does not make a shift closable by itself, but a
    // cut that does happen takes it along.
    for (const auto &[tabla, filas] : {std::pair{u"ventas"_s, 6}, std::pair{u"caja_movimientos"_s, 4},
                                       std::pair{u"orden_servicio_abonos"_s, 4}, std::pair{u"creditos_abonos"_s, 2}})
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM %1 WHERE corte_id = ?"_s.arg(tabla), {id}).toInt(), filas);
    QCOMPARE(abiertas(), 0);

    // Comparing the whole list also proves that the close asked for one backup and not more.
    QCOMPARE(m_respaldo->motivos, QStringList{u"Corte de Caja CORTE-20250309-103000"_s});
    // Printing may finish after the press returns, so this waits with the event loop running. The
    // ticket message further down is awaited for the same reason.
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QCOMPARE(m_fakes.printing->jobs().constFirst().jobName, u"CORTE-20250309-103000_09_03_2025_10_30.pdf"_s);
    QVERIFY(textoPdf(m_fakes.printing->jobs().constFirst().pdf).contains(u"Notas: Todo en orden"_s));
    QTRY_COMPARE(SnackBar::lastText(), u"🎉 ¡Corte CORTE-20250309-103000 cerrado e impreso con éxito!"_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::secundario());

    // The new shift starts at the moment of the cut, so the subtitle now gives the closing time
    // instead of the plain date.
    QCOMPARE(p.texto(u"subtituloCorte"_s), u"Turno abierto desde: 09/03/2025 10:30"_s);
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$0.00"_s);
    QCOMPARE(p.hijo<QLineEdit>(u"campoEfectivoContado"_s)->text(), u"0.00"_s);
    // The note belongs to the closed shift; if it stayed it would go into the next cut.
    QVERIFY(p.hijo<QLineEdit>(u"campoObservaciones"_s)->text().isEmpty());
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(), u"🔒 TURNO YA CERRADO (SIN OPERACIONES)"_s);
    // The button stays enabled with nothing to close, because pressing it is how the user gets the
    // explanation checked in sinCorteNiOperaciones.
    QVERIFY(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->isEnabled());

    // The store refuses a second cut of the same shift by its type.
    QVERIFY_THROWS_EXCEPTION(TurnoYaCerrado, DatabaseHelper::instance().caja().cerrarCorteCaja({}, 0));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 1);
}

// Another till closed the shift while this dialog showed it open.
void TestCorteCajaDialog::cierreTrasElCierreDeOtro()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    // Closes directly in the store, after the dialog has loaded. The dialog still shows an open
    // shift and asks its question; the refusal comes later, from the store.
    DatabaseHelper::instance().caja().cerrarCorteCaja({}, 1750);
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    // This wording differs from the one in sinCorteNiOperaciones, which tells a refusal by the
    // store from the dialog's own check.
    QCOMPARE(SnackBar::lastText(), u"El turno actual ya se encuentra cerrado. No hay operaciones pendientes."_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 1);
    QVERIFY(m_respaldo->motivos.isEmpty());
    // The refused close still reloads the figures, so the stale open shift disappears from the
    // screen.
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(), u"🔒 TURNO YA CERRADO (SIN OPERACIONES)"_s);
}

// A failed stamp rolls the whole close back: nothing stored, the form as typed.
void TestCorteCajaDialog::cierreFallidoNoEscribeNada()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    p.contar(u"1700"_s);
    QTest::keyClicks(p.hijo<QLineEdit>(u"campoObservaciones"_s), u"Falto cambio"_s);
    // The failure hits one of the stamping updates, in the middle of the close. Checking the cut
    // and all four tables afterwards shows that no part of it stayed.
    db().injectFailure(u"UPDATE caja_movimientos SET corte_id"_s);
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    QCOMPARE(SnackBar::lastText(), u"Error al cerrar corte: No se pudo completar la operación. Intenta de nuevo."_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
    // All rows of the full day are open again: 6 sales + 4 movements + 4 workshop payments + 2
    // credit payments.
    QCOMPARE(abiertas(), 16);
    QVERIFY(m_respaldo->motivos.isEmpty());
    QVERIFY(m_fakes.printing->jobs().isEmpty());
    // The typed text is compared as it was, "1700" and not "1700.00": a failed close must not
    // refill the form.
    QCOMPARE(p.hijo<QLineEdit>(u"campoEfectivoContado"_s)->text(), u"1700"_s);
    QCOMPARE(p.hijo<QLineEdit>(u"campoObservaciones"_s)->text(), u"Falto cambio"_s);
    QCOMPARE(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->text(), u"🖨️ CERRAR CORTE DEL DÍA E IMPRIMIR TICKET"_s);
    QVERIFY(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->isEnabled());

    // A "no" to the question writes nothing either.
    Confirmacion::setNextAnswer(false);
    p.pulsar(u"btnCerrarCorte"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
}

void TestCorteCajaDialog::despuesDelCierre_data()
{
    // The four columns are whether the backup works, whether the print dialog is accepted, the
    // message expected at the end, and whether it is shown in amber.
    QTest::addColumn<bool>("respaldoBien");
    QTest::addColumn<bool>("imprime");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("ambar");

    QTest::newRow("backup fails: the close stands, told in amber")
        << false << true
        << u"🎉 ¡Corte CORTE-20250309-103000 cerrado e impreso con éxito! No se pudo respaldar en la nube: Sin "
           "conexión con la nube."_s
        << true;
    // Cancelling the print is the user's choice, not a failure: the message just leaves out the
    // printing and keeps the normal colour.
    QTest::newRow("print dialog cancelled: closed, not printed")
        << true << false << u"🎉 ¡Corte CORTE-20250309-103000 cerrado con éxito!"_s << false;
    QTest::newRow("print dialog could not open: closed, the ticket told as failed")
        << true << false
        << u"Corte CORTE-20250309-103000 cerrado; no se pudo imprimir el ticket. Puedes reimprimirlo desde "
           "\"Historial de Cortes\"."_s
        << true;
    // The backup failure alone turns the message amber; the cancelled print again goes without
    // mention.
    QTest::newRow("both")
        << false << false
        << u"🎉 ¡Corte CORTE-20250309-103000 cerrado con éxito! No se pudo respaldar en la nube: Sin conexión con la "
           "nube."_s
        << true;
}

void TestCorteCajaDialog::despuesDelCierre()
{
    QFETCH(bool, respaldoBien);
    QFETCH(bool, imprime);
    QFETCH(QString, mensaje);
    QFETCH(bool, ambar);
    // Without a byte count the double reports a failed backup, and its error text is what the
    // message quotes.
    if (!respaldoBien) {
        m_respaldo->bytes.reset();
        m_respaldo->error = u"Sin conexión con la nube."_s;
    }
    m_fakes.printing->setDialogAccepts(imprime);
    // Picks the row by words in its name, so renaming that row without changing this text would
    // quietly turn it into a plain cancelled print.
    if (QByteArray(QTest::currentDataTag()).contains("could not open"))
        m_fakes.printing->setFailure(u"printing: no widget application"_s);
    CajaPrueba::diaCompleto();
    Pantalla p;
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    QTRY_COMPARE(SnackBar::lastText(), mensaje);
    QCOMPARE(SnackBar::log().constLast().color, ambar ? QColor(0xD9, 0x77, 0x06) : AppTheme::secundario());
    // Common to all rows: whatever happens to backup or ticket, the cut stays stored and its
    // operations stamped.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 1);
    QCOMPARE(abiertas(), 0);
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$0.00"_s);
    QVERIFY(p.hijo<QPushButton>(u"btnCerrarCorte"_s)->isEnabled());
}

void TestCorteCajaDialog::respaldoAlCorteApagado_data()
{
    QTest::addColumn<bool>("activo");
    QTest::newRow("on: the cut is backed up") << true;
    QTest::newRow("turned off in the settings: no backup") << false;
}

void TestCorteCajaDialog::respaldoAlCorteApagado()
{
    QFETCH(bool, activo);
    // Written before the dialog is built and the close is made, so the setting is in place
    // whenever it is read.
    KeyValueStore::instance().setBool(u"ravelto_auto_respaldo_corte_activo"_s, activo);
    m_fakes.printing->setDialogAccepts(true);
    CajaPrueba::diaCompleto();
    Pantalla p;
    Confirmacion::setNextAnswer(true);
    p.pulsar(u"btnCerrarCorte"_s);
    // The message is the same for both rows: a backup that was switched off is not reported as
    // missing.
    QTRY_COMPARE(SnackBar::lastText(), u"🎉 ¡Corte CORTE-20250309-103000 cerrado e impreso con éxito!"_s);
    QCOMPARE(m_respaldo->motivos, activo ? QStringList{u"Corte de Caja CORTE-20250309-103000"_s} : QStringList{});
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 1);
}

void TestCorteCajaDialog::conteoInvalidoNoCierra()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    p.contar(u"mil quinientos"_s);
    // The amount is checked before the confirmation, so an invalid count must not even raise the
    // question.
    const int preguntas = Confirmacion::preguntasHechas();
    p.pulsar(u"btnCerrarCorte"_s);
    QCOMPARE(SnackBar::lastText(), u"⚠️ Escribe el efectivo contado como un número, por ejemplo 1500.50."_s);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
    // The pre-cut prints the counted amount too, so it refuses the same text and sends nothing to
    // the printer.
    p.pulsar(u"btnPreCorte"_s);
    QCOMPARE(SnackBar::lastText(), u"⚠️ Escribe el efectivo contado como un número, por ejemplo 1500.50."_s);
    QVERIFY(m_fakes.printing->jobs().isEmpty());
}

// No figure is shown for a shift that could not be read, not even zeros.
void TestCorteCajaDialog::cargaFallidaSeDice()
{
    CajaPrueba::diaCompleto();
    // Breaks just one of the queries behind the figures. That is enough to hide them all, since a
    // sum lacking the credit payments would look valid.
    db().injectFailure(u"FROM creditos_abonos"_s);
    Pantalla p;
    QVERIFY(p.visible(u"textoFalloCorte"_s));
    QCOMPARE(p.texto(u"textoFalloCorte"_s), u"No se pudieron cargar las cifras del turno. Intenta de nuevo."_s);
    QVERIFY(!p.visible(u"efectivoEsperado"_s));
    // The injected failure strikes once, so the retry reads the whole shift and the figures come
    // back.
    p.pulsar(u"btnReintentarCorte"_s);
    QVERIFY(!p.visible(u"textoFalloCorte"_s));
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$1,750.00"_s);
}

// Once typed, the count stays through a reload (a withdrawal made meanwhile).
void TestCorteCajaDialog::conteoEscritoSobreviveALaRecarga()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    p.contar(u"1700"_s);
    CajaPrueba::movimiento(u"salida"_s, u"Pago a Proveedor"_s, 100, u"efectivo"_s, u"2025-03-09T10:20:00.000"_s);
    // Reloads without a click. Expected drops to 1,750 - 100 = 1,650 while the count stays at
    // 1700, so the box goes to +50.00. An untouched field would have followed the expected amount.
    p.dialogo->_cargarCorteDelDia();
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$1,650.00"_s);
    QCOMPARE(p.hijo<QLineEdit>(u"campoEfectivoContado"_s)->text(), u"1700"_s);
    QCOMPARE(p.texto(u"cuadreValor"_s), u"+$50.00"_s);

    // The movement dialog opens for a withdrawal; its closing reloads the figures.
    p.pulsar(u"btnIngresoGasto"_s);
    auto *movimiento = p.dialogo->findChild<CajaMovimientoDialog *>();
    QVERIFY(movimiento);
    QCOMPARE(movimiento->tipoActual(), u"salida"_s);
    // Written straight to the database, not through the open movement dialog, so the figure can
    // change only by the reload that follows its closing.
    CajaPrueba::movimiento(u"salida"_s, u"Pago a Proveedor"_s, 50, u"efectivo"_s, u"2025-03-09T10:25:00.000"_s);
    // Even a cancelled movement dialog triggers the reload: 1,650 - 50 = 1,600.
    movimiento->reject();
    QTRY_COMPARE(p.texto(u"efectivoEsperado"_s), u"$1,600.00"_s);
}

// A pre-cut prints the figures of the open shift without closing it. The job name has PRE-CORTE
// where a close puts its folio, and the count gives 1,745.50 - 1,750.00 = -4.50.
void TestCorteCajaDialog::preCorte()
{
    CajaPrueba::diaCompleto();
    Pantalla p;
    p.contar(u"1,745.50"_s);
    QTest::keyClicks(p.hijo<QLineEdit>(u"campoObservaciones"_s), u"Revision"_s);
    p.pulsar(u"btnPreCorte"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    const FakePrintJob job = m_fakes.printing->jobs().constFirst();
    QCOMPARE(job.jobName, u"PRE-CORTE_09_03_2025_10_30.pdf"_s);
    const QString texto = textoPdf(job.pdf);
    for (const QString &t : {u"PRE-CORTE DE CAJA (AUDITORÍA)"_s, u"$1,745.50"_s, u"-$4.50 (FALTANTE)"_s,
                             u"Notas: Revision"_s, u"Atendió: Cajero Actual"_s})
        QVERIFY2(texto.contains(t), qPrintable(texto));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
}

void TestCorteCajaDialog::respaldoManual_data()
{
    QTest::addColumn<bool>("bien");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("uploaded")
        << true << QString()
        << u"🎉 ¡Corte respaldado exitosamente en la Nube! (2.0 KB) - Retención: 10 más recientes."_s;
    QTest::newRow("failed") << false << u"Sin conexión con la nube."_s
                            << u"Error al respaldar corte en la nube: Sin conexión con la nube."_s;
    // Only the first line of the error reaches the screen. What follows the line break is the body
    // of the answer and may carry credentials.
    QTest::newRow("a server's answer is not shown")
        << false << u"Drive respondió 401\n{\"access_token\": \"ya29.secreto\"}"_s
        << u"Error al respaldar corte en la nube: Drive respondió 401"_s;
}

// The retention note comes from the service's own number of kept backups.
void TestCorteCajaDialog::respaldoManual()
{
    QFETCH(bool, bien);
    QFETCH(QString, error);
    QFETCH(QString, mensaje);
    if (!bien) {
        m_respaldo->bytes.reset();
        m_respaldo->error = error;
    }
    CajaPrueba::diaCompleto();
    Pantalla p;
    p.pulsar(u"btnRespaldar"_s);
    // No cut exists yet, so the reason given to the backup carries the date, where an automatic
    // backup carries the folio.
    QCOMPARE(m_respaldo->motivos, QStringList{u"Corte de Caja 09/03/2025"_s});
    QCOMPARE(SnackBar::lastText(), mensaje);
    // The button has to come back after a failure as well, so that the upload can be tried again.
    QVERIFY(p.hijo<QPushButton>(u"btnRespaldar"_s)->isEnabled());
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
}

void TestCorteCajaDialog::historial()
{
    CajaPrueba::diaCompleto();
    CajaDb &caja = DatabaseHelper::instance().caja();
    // The 0.004 is less than a cent and must read as "Cuadrado" in the list below, not as a
    // surplus.
    caja.cerrarCorteCaja({}, 1750.004);
    // An hour between closes gives each cut its own folio and closing time: 10:30, 11:30 and
    // 12:30.
    Clock::advance(3600 * 1000);
    CajaPrueba::venta(100, u"Efectivo"_s, u"2025-03-09T11:00:00.000"_s);
    caja.cerrarCorteCaja({}, 100.01);
    Clock::advance(3600 * 1000);
    CajaPrueba::venta(200, u"Efectivo"_s, u"2025-03-09T12:00:00.000"_s);
    caja.cerrarCorteCaja({}, 80);
    // A row without a folio and with a date that cannot be parsed, to check that the list still
    // shows it.
    db().execute(u"INSERT INTO cortes_caja (folio, fecha_cierre, total_ventas, diferencia) "
                 "VALUES ('', 'sin fecha', 10, 0)"_s);

    Pantalla p;
    p.pulsar(u"btnVistaHistorial"_s);
    QList<QWidget *> tarjetas = p.dialogo->findChildren<QWidget *>(u"tarjetaCorte"_s);
    QCOMPARE(tarjetas.size(), 4);
    // Cards are listed newest first: index 0 is the row inserted last and index 3 the first close.
    // The lambda reads the list captured here, whose pointers hold until the view builds its cards
    // again.
    const auto linea = [&tarjetas](int i, const QString &nombre) {
        return tarjetas.at(i)->findChild<QLabel *>(nombre)->text();
    };
    // With an empty folio the card falls back to the row id, 4 for the fourth row stored; the
    // unreadable date is shown as it was stored.
    QCOMPARE(linea(0, u"folioCorte"_s), u"CORTE-#4"_s);
    QCOMPARE(linea(0, u"cierreCorte"_s), u"Cierre: sin fecha · Total: $10.00"_s);
    QCOMPARE(linea(1, u"folioCorte"_s), u"CORTE-20250309-123000"_s);
    // The difference is counted minus expected, 80 - 200 = -120; the next card has 100.01 - 100.00
    // = +0.01.
    QCOMPARE(linea(1, u"estadoCorte"_s), u"Esperado: $200.00 · Contado: $80.00 · Faltante: -$120.00"_s);
    QCOMPARE(linea(2, u"estadoCorte"_s), u"Esperado: $100.00 · Contado: $100.01 · Sobrante: +$0.01"_s);
    QCOMPARE(linea(3, u"cierreCorte"_s), u"Cierre: 09/03/2025 10:30 · Total: $1,950.00"_s);
    QCOMPARE(linea(3, u"estadoCorte"_s), u"Esperado: $1,750.00 · Contado: $1,750.00 · Cuadrado"_s);
    saveScreenshot(p.dialogo->panel(), u"corte_caja_historial"_s);

    // A reprint hands the stored row to the ticket: its own folio and closing time.
    tarjetas.at(3)->findChild<QPushButton *>(u"btnReimprimir"_s)->click();
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QCOMPARE(m_fakes.printing->jobs().constFirst().jobName, u"CORTE-20250309-103000_09_03_2025_10_30.pdf"_s);
    tarjetas.at(0)->findChild<QPushButton *>(u"btnReimprimir"_s)->click();
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 2);
    // The ticket also needs a folio line for the row that has none stored.
    QVERIFY(textoPdf(m_fakes.printing->jobs().at(1).pdf).contains(u"Folio: CORTE"_s));

    // Each entry into the view reads the list again.
    p.pulsar(u"btnVistaTurno"_s);
    // Ten minutes on, the clock stands at 12:40, so the sale at 12:35 falls after the last cut and
    // before the new one.
    Clock::advance(600 * 1000);
    CajaPrueba::venta(50, u"Efectivo"_s, u"2025-03-09T12:35:00.000"_s);
    caja.cerrarCorteCaja({}, 50);
    p.pulsar(u"btnVistaHistorial"_s);
    // The cards are looked up anew because the old list may point to deleted ones. Exactly 5 also
    // shows that the 4 earlier cards left the widget tree; had they stayed, the search would find
    // 9.
    QCOMPARE(p.dialogo->findChildren<QWidget *>(u"tarjetaCorte"_s).size(), 5);
}

void TestCorteCajaDialog::historialVacioYFallido()
{
    Pantalla p;
    p.pulsar(u"btnVistaHistorial"_s);
    QVERIFY(p.visible(u"historialVacio"_s));
    QCOMPARE(p.texto(u"historialVacio"_s), u"Aún no hay cortes registrados"_s);
    p.pulsar(u"btnVistaTurno"_s);
    // Injected after the first visit, so the second one fails on its fresh read. The failure must
    // not look like an empty history, hence the check that the empty text is hidden.
    db().injectFailure(u"FROM cortes_caja"_s);
    p.pulsar(u"btnVistaHistorial"_s);
    QVERIFY(p.visible(u"historialFallo"_s));
    QVERIFY(!p.visible(u"historialVacio"_s));
}

// A small window: the panel follows it and the figures stay readable.
void TestCorteCajaDialog::ventanaAngosta()
{
    CajaPrueba::diaCompleto();
    Pantalla p(420, 760);
    QVERIFY(p.dialogo->panel()->width() <= 420);
    QCOMPARE(p.texto(u"efectivoEsperado"_s), u"$1,750.00"_s);
    saveScreenshot(p.dialogo->panel(), u"corte_caja_angosto"_s);
    // Nothing on the page is wider than the page: no card is cut at the right.
    auto *vista = p.hijo<QWidget>(u"vistaTurno"_s);
    // The parent is the viewport of the scroll area, so this compares the narrowest width the
    // content accepts with the width that is really visible. On failure the message gives the
    // width the content asked for.
    QVERIFY2(vista->minimumSizeHint().width() <= vista->parentWidget()->width(),
             qPrintable(QString::number(vista->minimumSizeHint().width())));
}

// Supplies main() with an application object for the widgets. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestCorteCajaDialog)
#include "test_corte_caja_dialog.moc"
