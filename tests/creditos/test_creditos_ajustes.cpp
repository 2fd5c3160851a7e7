/*
 * Tests two actions of the customer card: editing the credit settings and sending the payment
 * reminder by WhatsApp. Both seed the standard shop, open the screen and press a button on the
 * card. Settings are then checked in the database, in the dialog and on the reloaded card, while
 * reminders are checked through the links that a fake opener recorded. Failures are arranged
 * between opening the screen and pressing the button, or set on the fake beforehand.
 */
#include "pantalla_creditos.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/whatsapp_helper.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QTest>

#include <memory>

using namespace CreditosPantalla;

// A customer's credit settings and the payment reminder, from the customer card.
class TestCreditosAjustes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, while init and cleanup surround each case and each data row.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void configuracion_data();
    void configuracion();
    void configuracionFallidaSeDice();
    void recordatorio_data();
    void recordatorio();

private:
    Entorno m_e;
};

// limite and dias are typed as text, so that unparseable input can be tried. In the rejected rows
// the expected stored values are the fixture's own, 1000 and 15, because nothing may be written.
void TestCreditosAjustes::configuracion_data()
{
    QTest::addColumn<bool>("activo");
    QTest::addColumn<QString>("limite");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QString>("error"); // empty: stored
    QTest::addColumn<double>("limiteGuardado");
    QTest::addColumn<int>("diasGuardados");
    QTest::newRow("typed") << true << u"3000"_s << u"30"_s << QString() << 3000.0 << 30;
    // Blank is not an error: the limit becomes 0, meaning none, and the days go back to 15.
    QTest::newRow("empty fields: 0 and 15") << false << QString() << QString() << QString() << 0.0 << 15;
    // 7.5 is refused instead of rounded, and the valid limit of 3000 typed beside it is not stored
    // either.
    QTest::newRow("days 7.5") << true << u"3000"_s << u"7.5"_s
                              << u"Escribe los días de crédito como un número entero."_s << 1000.0 << 15;
    QTest::newRow("negative limit") << true << u"-5"_s << u"15"_s << u"El límite de crédito no puede ser negativo."_s
                                    << 1000.0 << 15;
    QTest::newRow("negative days") << true << u"500"_s << u"-1"_s << u"Los días de crédito no pueden ser negativos."_s
                                   << 1000.0 << 15;
}

// One body serves accepted and rejected rows. It checks that the dialog opens with the stored
// values, types the new ones, saves, and then branches on whether an error is expected.
void TestCreditosAjustes::configuracion()
{
    QFETCH(bool, activo);
    QFETCH(QString, limite);
    QFETCH(QString, dias);
    QFETCH(QString, error);
    QFETCH(double, limiteGuardado);
    QFETCH(int, diasGuardados);
    tiendaConCredito();
    Pantalla p;
    p.pulsar(p.cliente(12), u"btnConfigCredito"_s);
    ConfigCreditoDialog *d = p.dialogoConfig();
    QVERIFY(d && d->isVisible());
    QCOMPARE(texto(d, u"clienteConfig"_s), u"Cliente: Juan López"_s);
    QCOMPARE(d->findChild<QLineEdit *>(u"limiteCredito"_s)->text(), u"1000.00"_s);
    QCOMPARE(d->findChild<QLineEdit *>(u"diasCredito"_s)->text(), u"15"_s);
    QVERIFY(d->findChild<QCheckBox *>(u"switchCredito"_s)->isChecked());
    // Taken for a single row, before anything is edited, so the picture shows the dialog with the
    // stored values.
    if (QTest::currentDataTag() == QByteArray("typed"))
        QVERIFY(!saveScreenshot(d, u"creditos_dialogo_config_1280"_s).isEmpty());
    d->findChild<QCheckBox *>(u"switchCredito"_s)->setChecked(activo);
    teclear(d, u"limiteCredito"_s, limite);
    teclear(d, u"diasCredito"_s, dias);
    p.pulsar(d, u"btnGuardarConfig"_s);
    // Read from the table, not from the dialog, so it shows what was really saved.
    const Row juan = fila(u"clientes"_s, 12);
    QCOMPARE(rowDouble(juan, u"limite_credito"_s), limiteGuardado);
    QCOMPARE(rowInt(juan, u"dias_credito"_s), diasGuardados);
    // A rejected save leaves the dialog open with its reason, the row unchanged and no snack bar.
    if (!error.isEmpty()) {
        QVERIFY(p.dialogoConfig() && d->isVisible());
        QCOMPARE(texto(d, u"errorConfig"_s), error);
        QCOMPARE(rowInt(juan, u"credito_activo"_s), 1);
        QVERIFY(SnackBar::log().isEmpty());
        return;
    }
    // Asks the screen again instead of using d, which must not be touched once the dialog has
    // closed.
    QVERIFY(!p.dialogoConfig());
    QCOMPARE(rowInt(juan, u"credito_activo"_s), activo ? 1 : 0);
    QCOMPARE(SnackBar::lastText(), u"Configuración de crédito actualizada."_s);
    // The card reloaded with the stored values.
    QFrame *card = p.cliente(12);
    QCOMPARE(texto(card, u"badgeCredito"_s), activo ? u"Crédito Autorizado"_s : u"Sin Crédito"_s);
    // With a limit of 0 the card has no limit line, so there is no term to compare.
    if (limiteGuardado > 0)
        QCOMPARE(texto(card, u"plazoCliente"_s), u"Plazo: %1 días"_s.arg(diasGuardados));
    else
        QVERIFY(!card->findChild<QLabel *>(u"lineaLimite"_s));
}

void TestCreditosAjustes::configuracionFallidaSeDice()
{
    tiendaConCredito();
    Pantalla p;
    p.pulsar(p.cliente(12), u"btnConfigCredito"_s);
    ConfigCreditoDialog *d = p.dialogoConfig();
    teclear(d, u"diasCredito"_s, u"30"_s);
    // Armed after the screen has loaded and right before saving, so that the dialog's UPDATE is
    // the statement that fails.
    db().injectFailure(u"UPDATE clientes"_s);
    p.pulsar(d, u"btnGuardarConfig"_s);
    QVERIFY(p.dialogoConfig() && d->isVisible());
    QVERIFY2(texto(d, u"errorConfig"_s).startsWith(u"No se pudo guardar la configuración: "_s),
             qPrintable(texto(d, u"errorConfig"_s)));
    // The 30 typed in the dialog did not reach the row, which keeps its 15.
    QCOMPARE(rowInt(fila(u"clientes"_s, 12), u"dias_credito"_s), 15);
    QVERIFY(SnackBar::log().isEmpty());
}

// puedeAbrir is the fake's answer to whether a link can be opened, abre the result of opening it.
// mensaje and numero are independent: a link may be tried and still end in an error.
void TestCreditosAjustes::recordatorio_data()
{
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<bool>("puedeAbrir");
    QTest::addColumn<bool>("abre");
    QTest::addColumn<QString>("mensaje"); // the snack-bar; empty: none
    QTest::addColumn<QString>("numero");  // the chat's number; empty: no link
    // The digits of the stored phone are kept and 52 is put in front; brackets, spaces and hyphens
    // go.
    QTest::newRow("overdue: with the oldest due date") << qint64(12) << true << true << QString() << u"523312345678"_s;
    QTest::newRow("on time: no due-date part") << qint64(13) << true << true << QString() << u"525544332211"_s;
    QTest::newRow("no digits") << qint64(15) << true << true << u"El cliente no tiene un teléfono válido registrado."_s
                               << QString();
    // Refused before any attempt, so no link is recorded. In the next row the attempt is made and
    // fails: same message, but the link is there.
    QTest::newRow("cannot open") << qint64(12) << false << true << u"No se pudo abrir WhatsApp."_s << QString();
    QTest::newRow("opening fails") << qint64(12) << true << false << u"No se pudo abrir WhatsApp."_s
                                   << u"523312345678"_s;
}

void TestCreditosAjustes::recordatorio()
{
    QFETCH(qint64, cliente);
    QFETCH(bool, puedeAbrir);
    QFETCH(bool, abre);
    QFETCH(QString, mensaje);
    QFETCH(QString, numero);
    tiendaConCredito();
    // Customer 13 has no phone in the fixture and her card would offer no reminder. The change
    // must come before the screen loads.
    db().execute(u"UPDATE clientes SET telefono = '55-4433-2211' WHERE id = 13"_s);
    m_e.fakes.linkOpener->setCanLaunch(puedeAbrir);
    m_e.fakes.linkOpener->setLaunchResult(abre);
    Pantalla p;
    p.pulsar(p.cliente(cliente), u"btnRecordatorio"_s);
    asentar();
    const QStringList abiertos = m_e.fakes.linkOpener->launched();
    if (numero.isEmpty()) {
        QVERIFY(abiertos.isEmpty());
    } else {
        QCOMPARE(abiertos.size(), 1);
        // Customer 12 has overdue accounts, so his text names the oldest due date among them next
        // to his whole debt of 480. Customer 13 owes 200 that is not due yet, and her text leaves
        // the date out. Customer 15 never gets here, since his row expects no link.
        const QString esperado =
            cliente == 12 ? u"Hola Juan López, le saludamos de Ravelto. Le recordamos cordialmente que presenta un "
                            "saldo pendiente de $480.00 con fecha de vencimiento al 2025-02-15 correspondiente a sus "
                            "servicios y/o refacciones. Quedamos a sus órdenes para registrar su abono o pago. "
                            "¡Muchas gracias por su preferencia!"_s
                          : u"Hola Ana Ruiz, le saludamos de Ravelto. Le recordamos cordialmente que presenta un "
                            "saldo pendiente de $200.00 correspondiente a sus servicios y/o refacciones. Quedamos a "
                            "sus órdenes para registrar su abono o pago. ¡Muchas gracias por su preferencia!"_s;
        QCOMPARE(abiertos.constFirst(), WhatsAppHelper::enlaceChat(numero, esperado));
        // The line above builds its expectation with the app's own helper; this one checks the
        // number without relying on it.
        QVERIFY(abiertos.constFirst().contains(u"phone="_s + numero + u"&text="_s));
    }
    if (mensaje.isEmpty()) {
        QVERIFY(SnackBar::log().isEmpty());
    } else {
        QCOMPARE(SnackBar::lastText(), mensaje);
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    }
}

QTEST_MAIN(TestCreditosAjustes)
#include "test_creditos_ajustes.moc"
