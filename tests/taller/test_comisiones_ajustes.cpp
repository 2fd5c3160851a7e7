// The commissions screen's owner PIN, percentage sheet, custom period and breakdown.

#include "comisiones_prueba.h"
#include "features/comisiones/presentation/comisiones_desglose_dialog.h"
#include "features/comisiones/presentation/comisiones_pin_dialog.h"
#include "features/comisiones/presentation/comisiones_porcentajes_sheet.h"
#include "features/comisiones/presentation/selector_rango_fechas.h"
#include "features/comisiones/services/comisiones_periodo.h"
#include "features/comisiones/services/pin_dueno.h"
#include "features/comisiones/services/porcentajes_comision.h"
#include "support/fakes/fake_link_opener.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/campo_formulario.h"
#include "widgets/selector_fecha.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QToolButton>
#include <QUrl>

using namespace ComisionesPrueba;

namespace {

// Set during static initialisation, before QTEST_MAIN has built the application, so
// AppTheme::error() has to work without one.
const QColor kRojo = AppTheme::error();

// Null means that no dialog came up or that it is hidden. A failed QVERIFY2 inside pulsar()
// returns from pulsar() alone and the test runs on, so callers check the pointer before using it.
PinMaestroDialog *abrirPin(const Pantalla &p, const QString &boton = u"btnModificarPorcentajes"_s)
{
    pulsar(p.screen, boton);
    auto *d = p.screen->findChild<PinMaestroDialog *>();
    return d && d->isVisible() ? d : nullptr;
}

// Can be called again on the same dialog after a wrong PIN, since teclear() empties the field
// first. After a right one the dialog is gone and the pointer must not be used.
void autorizar(PinMaestroDialog *d, const QString &pin)
{
    teclear(d, u"txtPinMaestro"_s, pin);
    pulsar(d, u"btnAutorizarPin"_s);
}

// The one test for "is the sheet open": null covers both no sheet and a hidden one.
PorcentajesComisionSheet *hoja(const Pantalla &p)
{
    auto *h = p.screen->findChild<PorcentajesComisionSheet *>();
    return h && h->isVisible() ? h : nullptr;
}

// Cards share an object name per kind, so the one wanted is found by the exact text of its name
// label. Mechanics are looked at first: a name present in both groups gives the mechanic's card.
// Null when nobody on the sheet has that name.
QFrame *tarjetaHoja(PorcentajesComisionSheet *h, const QString &nombre)
{
    for (const QString &clase : {u"tarjetaPorcentajeMecanico"_s, u"tarjetaPorcentajeUsuario"_s})
        for (QFrame *f : h->findChildren<QFrame *>(clase))
            if (texto(f, u"nombrePorcentaje"_s) == nombre)
                return f;
    return nullptr;
}

QString porcentajeEnHoja(PorcentajesComisionSheet *h, const QString &nombre)
{
    QFrame *f = tarjetaHoja(h, nombre);
    // A missing card turns into a text such as "<sin Ana Torres>", so the comparison fails with a
    // readable message instead of following a null pointer.
    return f ? f->findChild<QLineEdit *>(u"txtPorcentaje"_s)->text() : u"<sin %1>"_s.arg(nombre);
}

double guardado(const QString &tabla, const QString &nombre, const QString &columna = u"porcentaje_comision"_s)
{
    // SQL cannot bind identifiers, so column and table are put into the text, %1 being the column
    // although the table is the first parameter. The person's name is bound.
    return db().scalar(u"SELECT %1 FROM %2 WHERE nombre = ?"_s.arg(columna, tabla), {nombre}).toDouble();
}

// Looks in mecanicos alone: the basis is checked here for mechanics, while sellers have just a
// percentage.
QString baseGuardada(const QString &nombre)
{
    return db().scalar(u"SELECT tipo_comision FROM mecanicos WHERE nombre = ?"_s, {nombre}).toString();
}

} // namespace

// Each case drives the screen by its buttons and fields, then checks three places: what the
// widgets show, what the tables hold and what the snack-bar log recorded. Qt Test calls init() and
// cleanup() around each data row, so a row never sees the failures, PIN or messages of the one
// before.
class TestComisionesAjustes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    void pinDelDueno_data();
    void pinDelDueno();
    void pinEnCadaApertura();
    void pinBloqueoTrasCincoFallos();
    void hojaMuestraLoGuardado();
    void hojaGuarda_data();
    void hojaGuarda();
    void hojaRechaza_data();
    void hojaRechaza();
    void hojaFallaSinEscribirNada();
    void hojaSinUsuariosActivos();
    void hojaNoCargada();
    void quincenaEnPantalla_data();
    void quincenaEnPantalla();
    void periodoPersonalizadoDeUnDia();
    void periodoPersonalizadoCancelado();
    void desglose();
    void desgloseSinTrabajos();
    void capturasAngostas();

private:
    // The sheet opened with the right PIN.
    PorcentajesComisionSheet *abrirHoja(const Pantalla &p);

    // Holds the fakes too; desglose() reads the links launched from here.
    Entorno m_e;
    // The PIN in force during a case, set by init() and different from m_pinCompilado.
    QString m_pin;
    // What PinDueno gives when no test value is set; pinDelDueno() types it to see it refused.
    QString m_pinCompilado;
};

void TestComisionesAjustes::init()
{
    // The environment comes first, since the rest of the case works inside its folders and clock.
    m_e.iniciar();
    // The lock is a single shared object: without this, wrong PINs from another case would count
    // towards the five.
    CandadoPin::dueno().reiniciar();
    // The test value is taken away before asking, so instalacion() answers with the PIN it has by
    // itself and not with one set earlier.
    PinDueno::fijarParaPruebas(std::nullopt);
    m_pinCompilado = PinDueno::instalacion();
    // The second literal is used only when the first happens to equal the compiled PIN, so the two
    // differ in any build and a test can tell which one was compared.
    m_pin = m_pinCompilado == u"4821"_s ? u"7356"_s : u"4821"_s;
    PinDueno::fijarParaPruebas(m_pin);
}

// Runs after a failed case as well. The PIN and the lock outlive the environment object, so they
// are put back by hand before terminar() takes the folders and fakes away.
void TestComisionesAjustes::cleanup()
{
    PinDueno::fijarParaPruebas(std::nullopt);
    CandadoPin::dueno().reiniciar();
    m_e.terminar();
}

// Goes through the real dialog, so it spends a PIN entry and gives null while the lock holds.
// Callers use it again after closing the sheet, because the earlier pointer is no longer good.
PorcentajesComisionSheet *TestComisionesAjustes::abrirHoja(const Pantalla &p)
{
    PinMaestroDialog *d = abrirPin(p);
    if (!d)
        return nullptr;
    autorizar(d, m_pin);
    return hoja(p);
}

void TestComisionesAjustes::pinDelDueno_data()
{
    QTest::addColumn<QString>("tecleado"); // "@" stands for the installation's PIN
    QTest::addColumn<bool>("abre");
    QTest::newRow("exacto") << u"@"_s << true;
    // Blanks around the PIN are ignored when comparing, yet pinDelDueno() also checks that a
    // refused text stays in the field exactly as typed.
    QTest::newRow("con blancos alrededor") << u"  @ "_s << true;
    QTest::newRow("otro") << u"1111"_s << false;
    QTest::newRow("vacío") << QString() << false;
    // The whole text has to match; a right beginning is not enough.
    QTest::newRow("con un dígito de más") << u"@9"_s << false;
    // "#" stands for the compiled PIN. It must be refused once another is installed: the installed
    // one replaces it and is not a second valid PIN.
    QTest::newRow("el de la compilación, no el instalado") << u"#"_s << false;
}

void TestComisionesAjustes::pinDelDueno()
{
    QFETCH(QString, tecleado);
    QFETCH(bool, abre);
    tiendaConComisiones();
    Pantalla p;
    PinMaestroDialog *d = abrirPin(p);
    QVERIFY(d);
    QCOMPARE(texto(d, u"tituloPinMaestro"_s), u"Acceso Protegido por PIN"_s);
    auto *campo = d->findChild<QLineEdit *>(u"txtPinMaestro"_s);
    QVERIFY(campo->hasFocus());
    QVERIFY(campo->placeholderText().isEmpty());
    QCOMPARE(campo->echoMode(), QLineEdit::Password);
    // Nothing on the dialog carries the PIN.
    for (QLabel *l : d->findChildren<QLabel *>())
        QVERIFY2(!l->text().contains(m_pin), qPrintable(l->text()));
    // One picture is enough, so just one row takes it. The tag is compared through QByteArray
    // because comparing two char pointers would compare addresses.
    if (QTest::currentDataTag() == QByteArray("exacto"))
        QVERIFY(!saveScreenshot(d, u"comisiones_pin"_s).isEmpty());

    QString pin = tecleado;
    // The marks are resolved here since the data function's rows cannot name a PIN chosen at run
    // time: "@9" becomes the PIN in force with one more digit behind it.
    pin.replace(u"@"_s, m_pin).replace(u"#"_s, m_pinCompilado);
    autorizar(d, pin);
    if (abre) {
        QVERIFY(!p.screen->findChild<PinMaestroDialog *>());
        QVERIFY(hoja(p));
        QVERIFY(SnackBar::log().isEmpty());
        // d and campo belong to a dialog that is gone by now, and all the checks below use them,
        // so the accepted rows must leave here.
        return;
    }
    QVERIFY(d->isVisible());
    QCOMPARE(campo->text(), pin); // what was typed stays
    QVERIFY(!hoja(p));
    QCOMPARE(SnackBar::log().size(), 1);
    QCOMPARE(SnackBar::log().first().text, u"PIN Maestro incorrecto."_s);
    QCOMPARE(SnackBar::log().first().color, kRojo);
    QCOMPARE(SnackBar::log().first().durationMs, 4000);
    // The eye shows the digits and hides them again.
    campo->actions().last()->trigger();
    QCOMPARE(campo->echoMode(), QLineEdit::Normal);
    campo->actions().last()->trigger();
    QCOMPARE(campo->echoMode(), QLineEdit::Password);
    pulsar(d, u"btnCancelarPin"_s);
    QVERIFY(!p.screen->findChild<PinMaestroDialog *>());
    QVERIFY(!hoja(p));
}

// Both buttons lead to the same sheet and each must pass through the PIN. The second turn of the
// loop comes after a successful first one, which shows that an authorisation lasts for one
// opening.
void TestComisionesAjustes::pinEnCadaApertura()
{
    tiendaConComisiones();
    Pantalla p;
    for (const QString &boton : {u"btnModificarPorcentajes"_s, u"btnConfigurarComisiones"_s}) {
        PinMaestroDialog *d = abrirPin(p, boton);
        QVERIFY2(d, qPrintable(boton)); // asked again, though the last one was right
        QVERIFY(!hoja(p));
        // Enter in the field authorises as the button does.
        teclear(d, u"txtPinMaestro"_s, m_pin);
        QTest::keyClick(d->findChild<QLineEdit *>(u"txtPinMaestro"_s), Qt::Key_Return);
        // pulsar() settles the screen by itself after a click; keyClick() does not, so it is done
        // here before looking for the sheet.
        asentar();
        PorcentajesComisionSheet *h = hoja(p);
        QVERIFY(h);
        pulsar(h, u"btnCerrarPorcentajes"_s);
        QVERIFY(!hoja(p));
    }
}

// Follows the lock through its whole life: four plain refusals, the fifth that starts the wait,
// tries during the wait, its end, and the count starting afresh. Time moves with Clock::advance(),
// in milliseconds, so nothing really waits.
void TestComisionesAjustes::pinBloqueoTrasCincoFallos()
{
    tiendaConComisiones();
    Pantalla p;
    PinMaestroDialog *d = abrirPin(p);
    for (int i = 0; i < 4; ++i)
        autorizar(d, u"0001"_s);
    QCOMPARE(SnackBar::lastText(), u"PIN Maestro incorrecto."_s);
    autorizar(d, u"0001"_s);
    QCOMPARE(SnackBar::lastText(), u"Demasiados intentos. Espera 30 segundos."_s);
    QCOMPARE(SnackBar::log().last().color, kRojo);
    // The right PIN is not even compared while the wait lasts, nor in a new dialog.
    autorizar(d, m_pin);
    QVERIFY(!hoja(p));
    QCOMPARE(SnackBar::lastText(), u"Demasiados intentos. Espera 30 segundos."_s);
    // Closing the dialog must not be a way round the wait, which belongs to the shared lock and
    // not to the dialog.
    pulsar(d, u"btnCancelarPin"_s);
    Clock::advance(29 * 1000);
    d = abrirPin(p);
    autorizar(d, m_pin);
    QVERIFY(!hoja(p));
    // One message per try: four refusals, the fifth that locks, the right PIN in the old dialog
    // and the right PIN in the new one, 4 + 1 + 1 + 1 = 7.
    QCOMPARE(SnackBar::log().size(), 7);
    // 29 s + 1 s = 30 s, so the wait is over at exactly 30 and not a moment later. It also shows
    // that the tries made at 0 s and 29 s did not start the wait again.
    Clock::advance(1000);
    autorizar(d, m_pin);
    QVERIFY(hoja(p));
    pulsar(hoja(p), u"btnCerrarPorcentajes"_s);
    // A right PIN starts the count again: four wrong ones do not lock.
    d = abrirPin(p);
    for (int i = 0; i < 4; ++i)
        autorizar(d, u"0001"_s);
    // If the earlier failures still counted, these four would have locked and the right PIN would
    // be refused here.
    autorizar(d, m_pin);
    QVERIFY(hoja(p));
}

// Checks how stored values look on the sheet, then what closing and saving do to rows nobody
// edited.
void TestComisionesAjustes::hojaMuestraLoGuardado()
{
    tiendaConComisiones();
    mecanico(u"Beto Cero"_s, 1, u"Técnico C"_s, {{u"porcentaje_comision"_s, 0.0}});
    // A negative percentage along with the non-default basis: the first is to be shown as zero,
    // the second left alone.
    mecanico(u"Ciro Negativo"_s, 1, u"Técnico C"_s,
             {{u"porcentaje_comision"_s, -2.0}, {u"tipo_comision"_s, u"total_orden"_s}});
    mecanico(u"Dora Fina"_s, 1, u"Técnico B"_s, {{u"porcentaje_comision"_s, 7.25}});
    Pantalla p;
    PorcentajesComisionSheet *h = abrirHoja(p);
    QVERIFY(h);
    QCOMPARE(texto(h, u"tituloPorcentajes"_s), u"Porcentajes de Comisión"_s);
    // At least one decimal and a second one only when needed: 10 shows as "10.0", 12.5 as "12.5"
    // and 7.25 as "7.25". Anything rounded to one decimal here would be written back wrong by a
    // plain save.
    QCOMPARE(porcentajeEnHoja(h, u"Luis Pérez"_s), u"10.0"_s);
    QCOMPARE(porcentajeEnHoja(h, u"Ana Torres"_s), u"12.5"_s);
    QCOMPARE(porcentajeEnHoja(h, u"Beto Cero"_s), u"0.0"_s);
    QCOMPARE(porcentajeEnHoja(h, u"Ciro Negativo"_s), u"0.0"_s);
    QCOMPARE(porcentajeEnHoja(h, u"Dora Fina"_s), u"7.25"_s);
    QCOMPARE(porcentajeEnHoja(h, u"Carla Mostrador"_s), u"5.0"_s);
    QCOMPARE(porcentajeEnHoja(h, u"Líder / Administrador"_s), u"2.0"_s);
    QVERIFY(!tarjetaHoja(h, u"Zeta Baja"_s)); // inactive
    // The card must exist: unlike porcentajeEnHoja(), this follows the pointer without a check.
    const auto base = [h](const QString &nombre) {
        return tarjetaHoja(h, nombre)->findChild<QComboBox *>(u"basePorcentaje"_s)->currentText();
    };
    QCOMPARE(base(u"Ana Torres"_s), u"Total de OT"_s);
    QCOMPARE(base(u"Luis Pérez"_s), u"Mano de obra"_s);
    // Beto's row was inserted without a tipo_comision, so this is the default basis.
    QCOMPARE(base(u"Beto Cero"_s), u"Mano de obra"_s);
    QVERIFY(!saveScreenshot(h, u"comisiones_porcentajes"_s).isEmpty());

    // Closing stores nothing; saving unchanged stores 0 for the negative and keeps 7.25.
    teclear(tarjetaHoja(h, u"Luis Pérez"_s), u"txtPorcentaje"_s, u"40"_s);
    pulsar(h, u"btnCerrarPorcentajes"_s);
    // The 40 typed above was dropped with the sheet.
    QCOMPARE(guardado(u"mecanicos"_s, u"Luis Pérez"_s), 10.0);
    h = abrirHoja(p);
    QCOMPARE(porcentajeEnHoja(h, u"Luis Pérez"_s), u"10.0"_s);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    // Saving writes each card as it stands, touched or not. Ciro's -2 was shown as "0.0", so 0 is
    // what goes back.
    QCOMPARE(guardado(u"mecanicos"_s, u"Ciro Negativo"_s), 0.0);
    QCOMPARE(guardado(u"mecanicos"_s, u"Dora Fina"_s), 7.25);
    QCOMPARE(baseGuardada(u"Ciro Negativo"_s), u"total_orden"_s);
    // An inactive mechanic has no card and so is not written.
    QCOMPARE(guardado(u"mecanicos"_s, u"Zeta Baja"_s), 50.0);
}

// Blanks are trimmed, an empty field means zero, and no range is applied: 150 and -3 are expected
// back as typed.
void TestComisionesAjustes::hojaGuarda_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<double>("esperado");
    QTest::newRow("entero") << u"15"_s << 15.0;
    QTest::newRow("decimal con blancos") << u" 7.5 "_s << 7.5;
    QTest::newRow("sobre 100") << u"150"_s << 150.0;
    QTest::newRow("negativo") << u"-3"_s << -3.0;
    QTest::newRow("vacío") << QString() << 0.0;
}

void TestComisionesAjustes::hojaGuarda()
{
    QFETCH(QString, tecleado);
    QFETCH(double, esperado);
    tiendaConComisiones();
    Pantalla p;
    // Taken once the screen has done its first load, so the comparison further down counts the
    // reloads caused by saving alone.
    const int cargas = p.screen->cargas();
    PorcentajesComisionSheet *h = abrirHoja(p);
    QVERIFY(h);
    teclear(tarjetaHoja(h, u"Luis Pérez"_s), u"txtPorcentaje"_s, tecleado);
    // Index 1 is the whole-order basis, as the stored "total_orden" below confirms. Luis starts on
    // labour, so this is a real change.
    tarjetaHoja(h, u"Luis Pérez"_s)->findChild<QComboBox *>(u"basePorcentaje"_s)->setCurrentIndex(1);
    teclear(tarjetaHoja(h, u"Carla Mostrador"_s), u"txtPorcentaje"_s, tecleado);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    QVERIFY(!hoja(p));
    QCOMPARE(guardado(u"mecanicos"_s, u"Luis Pérez"_s), esperado);
    QCOMPARE(baseGuardada(u"Luis Pérez"_s), u"total_orden"_s);
    QCOMPARE(guardado(u"usuarios"_s, u"Carla Mostrador"_s), esperado);
    // The rows left alone are written as they were.
    QCOMPARE(guardado(u"mecanicos"_s, u"Ana Torres"_s), 12.5);
    QCOMPARE(baseGuardada(u"Ana Torres"_s), u"total_orden"_s);
    // Users without edits go through the same write as the edited ones and must come out with the
    // same value.
    QCOMPARE(guardado(u"usuarios"_s, u"Líder / Administrador"_s), 2.0);
    // The report is read again under the new percentages, then the confirmation.
    QCOMPARE(p.screen->cargas(), cargas + 1);
    // The screen's card has to show both changes at once; for the row " 7.5 " the text is "7.5%
    // s/Total OT".
    QCOMPARE(texto(p.tarjeta(u"Luis Pérez"_s), u"tasaColaborador"_s),
             ComisionesPeriodo::textoPorcentaje(esperado) + u"% s/Total OT"_s);
    QCOMPARE(SnackBar::lastText(), u"✅ Porcentajes de comisión actualizados correctamente."_s);
    QCOMPARE(SnackBar::log().last().durationMs, 4000);
    // Only that it is not the error colour; the exact one is left open.
    QVERIFY(SnackBar::log().last().color != kRojo);
}

// Texts that must be refused outright and not read in part: "15,5" is neither 15 nor 155, and
// "10%" is not taken as 10.
void TestComisionesAjustes::hojaRechaza_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::newRow("coma decimal") << u"15,5"_s;
    QTest::newRow("letras") << u"diez"_s;
    QTest::newRow("número y signo") << u"10%"_s;
}

// The good value goes to a mechanic and the bad one to a user. As mechanics are written first,
// checking each field just before writing it would leave Luis at 20, so this shows that all fields
// are checked before the first write.
void TestComisionesAjustes::hojaRechaza()
{
    QFETCH(QString, tecleado);
    tiendaConComisiones();
    Pantalla p;
    const int cargas = p.screen->cargas();
    PorcentajesComisionSheet *h = abrirHoja(p);
    QVERIFY(h);
    teclear(tarjetaHoja(h, u"Luis Pérez"_s), u"txtPorcentaje"_s, u"20"_s);
    teclear(tarjetaHoja(h, u"Carla Mostrador"_s), u"txtPorcentaje"_s, tecleado);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    QCOMPARE(hoja(p), h); // still open, with what was typed
    // The message belongs to the field at fault; Luis's field, which is good, shows none.
    QCOMPARE(tarjetaHoja(h, u"Carla Mostrador"_s)->findChild<CampoFormulario *>()->mensaje(),
             PorcentajesComision::mensajeNoValido());
    QVERIFY(tarjetaHoja(h, u"Luis Pérez"_s)->findChild<CampoFormulario *>()->mensaje().isEmpty());
    QVERIFY(h->findChild<QLabel *>(u"errorPorcentajes"_s)->isVisible());
    if (QTest::currentDataTag() == QByteArray("coma decimal"))
        QVERIFY(!saveScreenshot(h, u"comisiones_porcentajes_rechazo"_s).isEmpty());
    // Nothing stored, not even the good field; no reload, no confirmation.
    QCOMPARE(guardado(u"mecanicos"_s, u"Luis Pérez"_s), 10.0);
    QCOMPARE(guardado(u"usuarios"_s, u"Carla Mostrador"_s), 5.0);
    QCOMPARE(p.screen->cargas(), cargas);
    QVERIFY(SnackBar::log().isEmpty());
    // Mended, it saves.
    teclear(tarjetaHoja(h, u"Carla Mostrador"_s), u"txtPorcentaje"_s, u"15.5"_s);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    QVERIFY(!hoja(p));
    QCOMPARE(guardado(u"usuarios"_s, u"Carla Mostrador"_s), 15.5);
    // Luis's 20 was typed before the refusal and not again, so it has survived in the open sheet
    // until this save.
    QCOMPARE(guardado(u"mecanicos"_s, u"Luis Pérez"_s), 20.0);
}

// Covers a failure in the middle of writing, where hojaRechaza() covers one before it. Two
// mechanics and one user are changed so that there is something to undo.
void TestComisionesAjustes::hojaFallaSinEscribirNada()
{
    tiendaConComisiones();
    Pantalla p;
    const int cargas = p.screen->cargas();
    PorcentajesComisionSheet *h = abrirHoja(p);
    QVERIFY(h);
    teclear(tarjetaHoja(h, u"Ana Torres"_s), u"txtPorcentaje"_s, u"30"_s);
    teclear(tarjetaHoja(h, u"Luis Pérez"_s), u"txtPorcentaje"_s, u"25"_s);
    teclear(tarjetaHoja(h, u"Carla Mostrador"_s), u"txtPorcentaje"_s, u"9"_s);
    // The users are written last: the mechanics' rows are already written when it fails.
    db().injectFailure(u"UPDATE usuarios"_s);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    // The same sheet object is still open, so the typed values are there for another try.
    QCOMPARE(hoja(p), h);
    auto *error = h->findChild<QLabel *>(u"errorPorcentajes"_s);
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().startsWith(u"No se guardó ningún porcentaje: "_s), qPrintable(error->text()));
    QVERIFY(!saveScreenshot(h, u"comisiones_porcentajes_error"_s).isEmpty());
    // Ana's 30 and Luis's 25 had been written when the users' update failed; finding 12.5 and 10
    // again shows that the whole save is undone together.
    QCOMPARE(guardado(u"mecanicos"_s, u"Ana Torres"_s), 12.5);
    QCOMPARE(guardado(u"mecanicos"_s, u"Luis Pérez"_s), 10.0);
    QCOMPARE(guardado(u"usuarios"_s, u"Carla Mostrador"_s), 5.0);
    QCOMPARE(p.screen->cargas(), cargas);
    QVERIFY(SnackBar::log().isEmpty());
    // Tried again, it goes through whole.
    pulsar(h, u"btnGuardarPorcentajes"_s);
    // No new failure is injected and nothing is typed again: the injected one is spent after its
    // first hit, and the sheet kept its three values.
    QVERIFY(!hoja(p));
    QCOMPARE(guardado(u"mecanicos"_s, u"Ana Torres"_s), 30.0);
    QCOMPARE(guardado(u"usuarios"_s, u"Carla Mostrador"_s), 9.0);
}

// Works on the environment's own database without the sample shop, so there are no mechanics and
// just the users it starts with.
void TestComisionesAjustes::hojaSinUsuariosActivos()
{
    db().execute(u"UPDATE usuarios SET activo = 0"_s);
    Pantalla p;
    PorcentajesComisionSheet *h = abrirHoja(p);
    QVERIFY(h);
    QCOMPARE(texto(h, u"sinMecanicos"_s), u"No hay mecánicos registrados en el catálogo."_s);
    QCOMPARE(h->findChildren<QFrame *>(u"tarjetaPorcentajeUsuario"_s).size(), 1);
    QCOMPARE(porcentajeEnHoja(h, u"Líder / Vendedor Principal"_s), u"0.0"_s);
    teclear(tarjetaHoja(h, u"Líder / Vendedor Principal"_s), u"txtPorcentaje"_s, u"3"_s);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    QVERIFY(!hoja(p));
    // That card writes to user 1 even though the user is inactive: the 3 typed above ends up
    // there.
    QCOMPARE(db().scalar(u"SELECT porcentaje_comision FROM usuarios WHERE id = 1"_s).toDouble(), 3.0);
    // With no user 1 the entry has nowhere to go, and the save still goes through.
    db().execute(u"DELETE FROM usuarios"_s);
    h = abrirHoja(p);
    pulsar(h, u"btnGuardarPorcentajes"_s);
    // The update matches no row, which is not an error, so the sheet closes and confirms as usual.
    QVERIFY(!hoja(p));
    QCOMPARE(SnackBar::lastText(), u"✅ Porcentajes de comisión actualizados correctamente."_s);
}

void TestComisionesAjustes::hojaNoCargada()
{
    tiendaConComisiones();
    Pantalla p;
    // Injected after the screen's first load, which must succeed; the next read of the mechanics
    // is the one made for the sheet.
    db().injectFailure(u"FROM mecanicos"_s);
    PinMaestroDialog *d = abrirPin(p);
    // The PIN is right, so the refusal to open comes from the failed read and not from the dialog.
    autorizar(d, m_pin);
    // An unread list is not an empty catalogue: no sheet, and the reason in red.
    QVERIFY(!hoja(p));
    QVERIFY2(SnackBar::lastText().startsWith(u"No se pudieron cargar los porcentajes: "_s),
             qPrintable(SnackBar::lastText()));
    QCOMPARE(SnackBar::log().last().color, kRojo);
}

// The month splits after the 15th and the second half ends on its last day, whatever that is: 28,
// 29 or 30 here. The first two rows sit close to midnight, at 23:00 and 00:05, to show that the
// local date alone decides.
void TestComisionesAjustes::quincenaEnPantalla_data()
{
    QTest::addColumn<QDateTime>("ahora");
    QTest::addColumn<QString>("periodo");
    QTest::newRow("15 de marzo") << QDateTime(QDate(2025, 3, 15), QTime(23, 0))
                                 << u"Período activo: 01/03/2025 al 15/03/2025"_s;
    QTest::newRow("16 de abril") << QDateTime(QDate(2025, 4, 16), QTime(0, 5))
                                 << u"Período activo: 16/04/2025 al 30/04/2025"_s;
    QTest::newRow("febrero") << QDateTime(QDate(2025, 2, 20), QTime(9, 0))
                             << u"Período activo: 16/02/2025 al 28/02/2025"_s;
    QTest::newRow("febrero bisiesto") << QDateTime(QDate(2024, 2, 29), QTime(9, 0))
                                      << u"Período activo: 16/02/2024 al 29/02/2024"_s;
}

void TestComisionesAjustes::quincenaEnPantalla()
{
    QFETCH(QDateTime, ahora);
    QFETCH(QString, periodo);
    // Before the screen is built, because it works out its opening period from the clock while
    // loading.
    Clock::setFixed(ahora);
    Pantalla p;
    QCOMPARE(p.periodoActivo(), periodo);
    QCOMPARE(p.screen->fin().time(), QTime(23, 59, 59));
}

// Goes through the range picker from opening to applying, ending with a start and an end on the
// same day, the shortest range there is.
void TestComisionesAjustes::periodoPersonalizadoDeUnDia()
{
    tiendaConComisiones();
    Pantalla p;
    const int cargas = p.screen->cargas();
    pulsar(p.screen, u"chipPersonalizado"_s);
    auto *rango = p.screen->findChild<SelectorRangoFechas *>();
    QVERIFY(rango && rango->isVisible());
    // The picker opens on the period in force, here the first half of March, and not on today.
    QCOMPARE(rango->findChild<QPushButton *>(u"btnRangoDesde"_s)->text(), u"01/03/2025"_s);
    QCOMPARE(rango->findChild<QPushButton *>(u"btnRangoHasta"_s)->text(), u"15/03/2025"_s);
    // Opening the picker is not choosing a period; the chip is marked only once a range is
    // applied.
    QVERIFY(!p.screen->findChild<QPushButton *>(u"chipPersonalizado"_s)->isChecked());
    QVERIFY(!saveScreenshot(rango, u"comisiones_periodo"_s).isEmpty());

    // Picks one day through the calendar and checks its limits on the way; primero is the earliest
    // day it should offer. A QVERIFY or QCOMPARE that fails in here leaves the lambda, not the
    // test.
    const auto elegir = [rango](const QString &boton, const QDate &dia, const QDate &primero) {
        pulsar(rango, boton);
        auto *selector = rango->findChild<SelectorFecha *>();
        QVERIFY(selector && selector->isVisible());
        QCOMPARE(selector->calendario()->minimumDate(), primero);
        QCOMPARE(selector->calendario()->maximumDate(), QDate(2035, 1, 1));
        selector->calendario()->setSelectedDate(dia);
        if (boton == u"btnRangoHasta"_s)
            QVERIFY(!saveScreenshot(selector, u"comisiones_periodo_dia"_s).isEmpty());
        pulsar(selector, u"btnAceptarFecha"_s);
    };
    // A start after the end brings the end along; the end cannot go before the start.
    elegir(u"btnRangoDesde"_s, QDate(2025, 3, 20), QDate(2020, 1, 1));
    // The end stood at the 15th. With the start on the 20th it moves to the 20th, so the range
    // never runs backwards.
    QCOMPARE(rango->hasta(), QDate(2025, 3, 20));
    elegir(u"btnRangoDesde"_s, QDate(2025, 3, 9), QDate(2020, 1, 1));
    // Moving the start back to the 9th left the end alone, so it is set by hand. The calendar's
    // first day is now the chosen start, the 9th, and no longer 2020.
    elegir(u"btnRangoHasta"_s, QDate(2025, 3, 9), QDate(2025, 3, 9));
    QCOMPARE(rango->findChild<QPushButton *>(u"btnRangoHasta"_s)->text(), u"09/03/2025"_s);
    pulsar(rango, u"btnAplicarRango"_s);

    QVERIFY(!p.screen->findChild<SelectorRangoFechas *>());
    QCOMPARE(p.screen->periodo(), u"personalizado"_s);
    // One day still covers from its first second to its last; with both ends at 00:00:00 the day's
    // sales would be left out.
    QCOMPARE(p.screen->inicio(), QDateTime(QDate(2025, 3, 9), QTime(0, 0, 0)));
    QCOMPARE(p.screen->fin(), QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59)));
    // A single reload, on applying: the three days picked before it read nothing.
    QCOMPARE(p.screen->cargas(), cargas + 1);
    auto *chip = p.screen->findChild<QPushButton *>(u"chipPersonalizado"_s);
    QVERIFY(chip->isChecked());
    QCOMPARE(chip->text(), u"09/03/2025 - 09/03/2025"_s);
    QVERIFY(!p.screen->findChild<QPushButton *>(u"chip_quincena"_s)->isChecked());
    QCOMPARE(p.periodoActivo(), u"Período activo: 09/03/2025 al 09/03/2025"_s);
    QCOMPARE(p.kpi(u"kpiTotalComisiones"_s), u"$22.52"_s); // Carla's 5 % of 450.40 that day
    QVERIFY(!saveScreenshot(p.screen, u"comisiones_periodo_aplicado"_s).isEmpty());
    // A fixed period again leaves the custom one.
    p.chip(u"mes"_s);
    QVERIFY(!chip->isChecked());
    // Once marked, the chip carried the dates as its text; leaving the custom period gives it its
    // name back.
    QCOMPARE(chip->text(), u"Personalizado"_s);
}

// Cancels at both levels, first the calendar and then the range, and expects the screen untouched.
void TestComisionesAjustes::periodoPersonalizadoCancelado()
{
    tiendaConComisiones();
    Pantalla p;
    pulsar(p.screen, u"chipPersonalizado"_s);
    auto *rango = p.screen->findChild<SelectorRangoFechas *>();
    QVERIFY(rango);
    pulsar(rango, u"btnRangoDesde"_s);
    pulsar(rango->findChild<SelectorFecha *>(), u"btnCancelarFecha"_s);
    // Cancelling the calendar returns to the range picker with its start as it was.
    QCOMPARE(rango->desde(), QDate(2025, 3, 1));
    pulsar(rango, u"btnCancelarRango"_s);
    QCOMPARE(p.screen->periodo(), u"quincena"_s);
    // Just the load made on opening the screen.
    QCOMPARE(p.screen->cargas(), 1);
    QVERIFY(!p.screen->findChild<QPushButton *>(u"chipPersonalizado"_s)->isChecked());
    QVERIFY(p.screen->findChild<QPushButton *>(u"chip_quincena"_s)->isChecked());
}

// Checks the breakdown of a mechanic and of a seller, and that the summary leaves the dialog only
// through its WhatsApp button.
void TestComisionesAjustes::desglose()
{
    tiendaConComisiones();
    Pantalla p;
    pulsar(p.tarjeta(u"Luis Pérez"_s), u"btnVerDesglose"_s);
    auto *d = p.screen->findChild<DesgloseColaboradorDialog *>();
    QVERIFY(d && d->isVisible());
    QCOMPARE(texto(d, u"nombreDesglose"_s), u"Luis Pérez"_s);
    // The header is the sum of the lines below: $80.00 + $50.00 = $130.00.
    QCOMPARE(texto(d, u"resumenDesglose"_s), u"Mecánico de Taller · $130.00 en comisiones"_s);
    const QList<QWidget *> lineas = d->findChildren<QWidget *>(u"lineaDesglose"_s);
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(texto(lineas.at(0), u"posicionDesglose"_s), u"1"_s);
    QCOMPARE(texto(lineas.at(0), u"tituloLinea"_s), u"OT-1 · Pedro"_s);
    QCOMPARE(texto(lineas.at(0), u"baseLinea"_s), u"Base: $800.00"_s);
    // Luis's 10 % of the $800.00 base.
    QCOMPARE(texto(lineas.at(0), u"comisionLinea"_s), u"$80.00"_s);
    QCOMPARE(texto(lineas.at(1), u"posicionDesglose"_s), u"2"_s);
    QCOMPARE(texto(lineas.at(1), u"tituloLinea"_s), u"OT-2 · Pedro"_s);
    QCOMPARE(texto(lineas.at(1), u"comisionLinea"_s), u"$50.00"_s);
    QVERIFY(!saveScreenshot(d, u"comisiones_desglose"_s).isEmpty());
    // "Enviar WhatsApp" closes and hands the summary on with the period's dates.
    pulsar(d, u"btnEnviarWhatsAppDesglose"_s);
    asentar();
    QVERIFY(!p.screen->findChild<DesgloseColaboradorDialog *>());
    // The fake opener records the links instead of opening them.
    const QStringList enlaces = m_e.fakes.linkOpener->launched();
    QCOMPARE(enlaces.size(), 1);
    // The message travels percent-encoded inside the link, so it is decoded before looking for
    // text with slashes, spaces and a dollar sign.
    const QString enlace = QUrl::fromPercentEncoding(enlaces.first().toUtf8());
    QVERIFY2(enlace.contains(u"523312345678"_s), qPrintable(enlace));
    QVERIFY2(enlace.contains(u"01/03/2025 al 15/03/2025"_s), qPrintable(enlace));
    QVERIFY2(enlace.contains(u"$130.00"_s), qPrintable(enlace));

    // A seller's lines show the sale total as their base; "Cerrar" sends nothing.
    pulsar(p.tarjeta(u"Carla Mostrador"_s), u"btnVerDesglose"_s);
    d = p.screen->findChild<DesgloseColaboradorDialog *>();
    // Carla's 5 % of $1,000.00 is $50.00 and of $450.40 is $22.52, together $72.52.
    QCOMPARE(texto(d, u"resumenDesglose"_s), u"Vendedor de Mostrador · $72.52 en comisiones"_s);
    const QList<QWidget *> ventas = d->findChildren<QWidget *>(u"lineaDesglose"_s);
    QCOMPARE(ventas.size(), 2);
    QCOMPARE(texto(ventas.at(0), u"tituloLinea"_s), u"VTA-1 · Mostrador"_s);
    QCOMPARE(texto(ventas.at(0), u"baseLinea"_s), u"Base: $1,000.00"_s);
    QCOMPARE(texto(ventas.at(1), u"baseLinea"_s), u"Base: $450.40"_s);
    QCOMPARE(texto(ventas.at(1), u"comisionLinea"_s), u"$22.52"_s);
    pulsar(d, u"btnCerrarDesglose"_s);
    QVERIFY(!p.screen->findChild<DesgloseColaboradorDialog *>());
    // Still the one link sent for Luis.
    QCOMPARE(m_e.fakes.linkOpener->launched().size(), 1);
}

// A collaborator without work in the period keeps the card and its button, so the breakdown has to
// cope with an empty list: a sentence in place of the lines, and a zero total.
void TestComisionesAjustes::desgloseSinTrabajos()
{
    tiendaConComisiones();
    Pantalla p;
    p.chip(u"hoy"_s); // 9 March: no order
    pulsar(p.tarjeta(u"Luis Pérez"_s), u"btnVerDesglose"_s);
    auto *d = p.screen->findChild<DesgloseColaboradorDialog *>();
    QVERIFY(d);
    QCOMPARE(texto(d, u"desgloseVacio"_s), u"No hay trabajos registrados en este período."_s);
    QVERIFY(d->findChildren<QWidget *>(u"lineaDesglose"_s).isEmpty());
    QCOMPARE(texto(d, u"resumenDesglose"_s), u"Mecánico de Taller · $0.00 en comisiones"_s);
}

// The same dialogs on a screen 500 wide, where a panel of fixed width would not fit.
void TestComisionesAjustes::capturasAngostas()
{
    tiendaConComisiones();
    Pantalla p(500, 900);
    PinMaestroDialog *d = abrirPin(p);
    QVERIFY(d);
    // At most 500 - 32 = 468, which leaves a margin beside the panel; the breakdown below has the
    // same limit.
    QVERIFY(d->panel()->width() <= 500 - 32);
    QVERIFY(!saveScreenshot(d, u"comisiones_pin_500"_s).isEmpty());
    autorizar(d, m_pin);
    PorcentajesComisionSheet *h = hoja(p);
    QVERIFY(h);
    QVERIFY(!saveScreenshot(h, u"comisiones_porcentajes_500"_s).isEmpty());
    pulsar(h, u"btnCerrarPorcentajes"_s);
    pulsar(p.tarjeta(u"Luis Pérez"_s), u"btnVerDesglose"_s);
    auto *desglose = p.screen->findChild<DesgloseColaboradorDialog *>();
    QVERIFY(desglose->panel()->width() <= 500 - 32);
    QVERIFY(!saveScreenshot(desglose, u"comisiones_desglose_500"_s).isEmpty());
}

QTEST_MAIN(TestComisionesAjustes)
#include "test_comisiones_ajustes.moc"
