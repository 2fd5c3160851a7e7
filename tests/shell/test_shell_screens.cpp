/*
 * Exercises the way from the first start to the running shell: the splash screen's choice of page,
 * the setup form and what it stores, and the main shell's tabs, layouts, locking and exit. Screens
 * are pushed on a shown page stack and driven by clicks or direct calls, and the results are read
 * from the top page, the key-value store and the database. Stored state has to be in place before
 * a screen is pushed, and a shell may be checked only once it has stopped loading. Manual timers
 * replace real waits, prepared answers replace the confirmation dialog, and a recorded code
 * replaces the program's exit.
 */
#include "database/database_helper.h"
#include "features/auth/presentation/desbloqueo_negocio_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/main_scaffold.h"
#include "features/onboarding/presentation/setup_screen.h"
#include "features/onboarding/presentation/splash_screen.h"
#include "navigation/page_stack.h"
#include "navigation/transiciones.h"
#include "services/auth_zr_service.h"
#include "services/key_value_store.h"
#include "support/temporizador_manual.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/aplicar_tema.h"
#include "widgets/campo_formulario.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/ravelto_logo.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Holds the code of the last exit asked for, not a count. -1 means that none was asked for, which
// keeps it apart from 0, the code of a normal exit.
int g_salidas = -1;

// A window holding the page stack, as the engine's view holds the application.
struct Ventana {
    explicit Ventana(QSize size = {1280, 800})
    {
        stack.resize(size);
        stack.show();
    }
    PageStack stack;
    QWidget *top() const { return stack.top(); }
};

// Must stay void: QVERIFY2 returns from the function it stands in. A missing field therefore marks
// the test as failed and ends this helper before the null pointer is used, while the caller goes
// on.
void escribir(QWidget *root, const QString &campo, const QString &text)
{
    auto *field = root->findChild<CampoFormulario *>(campo);
    QVERIFY2(field, qPrintable(campo));
    field->editor()->setText(text);
}

// A setup screen with every required field filled in, ready to submit.
SetupScreen *setupLleno(Ventana &ventana)
{
    auto *setup = new SetupScreen;
    ventana.stack.push(setup);
    // The business name is left alone, because the form opens with a default one and passes its
    // check without typing.
    escribir(setup, u"campoTelefono"_s, u"5512345678"_s);
    escribir(setup, u"campoCorreo"_s, u"a@b.mx"_s);
    escribir(setup, u"campoPassword"_s, u"secreto"_s);
    return setup;
}

// The keys of this PC in the order the setup writes them; the flag that ends it comes last.
QStringList clavesDelSetup()
{
    // setupStoreFailureStopsInOrder uses the position in this list as the number of keys already
    // written, so a change in the setup's writing order has to be made here too.
    return {u"zr_local_password_hash"_s, u"tipo_negocio"_s,        u"nombre_negocio"_s,
            u"email_negocio"_s,          u"responsable_negocio"_s, u"is_configured"_s};
}

QString mensaje(QWidget *root, const QString &campo)
{
    // The field must exist, as the pointer is not checked; the tests reach this after escribir()
    // has found the same field.
    return root->findChild<CampoFormulario *>(campo)->mensaje();
}
} // namespace

// Gives each test its own environment, manual timer and reset exit code, so no stored key, pending
// timer or recorded exit passes from one test to the next.
class TestShellScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void logoStaysInsideItsBox();
    void splashRoutes_data();
    void splashRoutes();
    void splashWaitsItsTime();
    void splashClosedEarlyDoesNothing();
    void setupValidates_data();
    void setupValidates();
    void setupDefaultNameFollowsTheType();
    void setupStoresEverythingAndOpensTheShell();
    void setupRunTwiceKeepsOneSettingsRow();
    void setupFailureKeepsTheForm();
    void setupStoreFailureStopsInOrder_data();
    void setupStoreFailureStopsInOrder();
    void setupLayoutBreakpoint();
    void shellTabs_data();
    void shellTabs();
    void shellLayoutBreakpoint();
    void shellTabSelection();
    void shellFallsBackToStoredNames();
    void shellLockAndExit();
    void closeRequestClosesDialogsAndAsks_data();
    void closeRequestClosesDialogsAndAsks();

private:
    TemporizadorManual &reloj() { return *m_reloj; }

    std::unique_ptr<TestEnv> m_env;
    // Temporizador holds the same object while a test runs, so moving it here fires the timers
    // that the screens started.
    std::shared_ptr<TemporizadorManual> m_reloj;
};

void TestShellScreens::initTestCase()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
    // Installed once for the whole run, so the exit tests record the code and the test process
    // goes on.
    Transiciones::setSalidaParaPruebas([](int code) { g_salidas = code; });
}

void TestShellScreens::init()
{
    // make_unique builds the new environment before the assignment would destroy the old one.
    // Resetting first keeps two from existing at once; on an empty pointer it does nothing.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    AuthZrService::setIteracionesParaPruebas(1000); // the program's count is slow on purpose
    // The dashboard's reloads wait for the test to move time.
    m_reloj = std::make_shared<TemporizadorManual>();
    Temporizador::instalar(m_reloj);
    SnackBar::clearLog();
    g_salidas = -1;
}

void TestShellScreens::cleanup()
{
    // Taken down in reverse: the snack bar goes while the manual timer is still installed, and the
    // environment goes last.
    SnackBar::dismissCurrent();
    Temporizador::instalar(nullptr);
    AuthZrService::setIteracionesParaPruebas(0);
    m_env.reset();
}

void TestShellScreens::logoStaysInsideItsBox()
{
    RaveltoLogo dark(100, true);
    QCOMPARE(dark.size(), QSize(100, 90));
    // The 100 x 90 logo is drawn at (20, 20) with a margin of 20 on each side, 20 + 100 + 20 by 20
    // + 90 + 20, so ink outside the box lands on the image and is seen instead of being cut off.
    QImage onDark(140, 130, QImage::Format_ARGB32);
    onDark.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&onDark);
        dark.render(&painter, QPoint(20, 20));
    }
    QImage onLight(onDark.size(), QImage::Format_ARGB32);
    onLight.fill(Qt::transparent);
    RaveltoLogo light(100, false);
    {
        QPainter painter(&onLight);
        light.render(&painter, QPoint(20, 20));
    }
    int inked = 0;
    for (int y = 0; y < onDark.height(); ++y) {
        for (int x = 0; x < onDark.width(); ++x) {
            // The box is half open: columns 20 to 119 and rows 20 to 109 belong to it.
            const bool inside = x >= 20 && x < 120 && y >= 20 && y < 110;
            const bool painted = qAlpha(onDark.pixel(x, y)) > 0;
            QVERIFY2(inside || !painted, "painted outside the box");
            // Same shapes, other colours.
            QCOMPARE(painted, qAlpha(onLight.pixel(x, y)) > 0);
            inked += painted;
        }
    }
    // Of the 9000 pixels in the box more than 2000 must carry ink; otherwise an empty logo would
    // pass all the checks in the loop.
    QVERIFY(inked > 2000);
    // These are image coordinates, so (50, 70) is the logo's own point (30, 50).
    QCOMPARE(QColor(onDark.pixel(50, 70)), QColor(Qt::white));          // bar A
    QCOMPARE(QColor(onLight.pixel(50, 70)), QColor(0x0B, 0x46, 0x33));
    QCOMPARE(QColor(onDark.pixel(82, 60)), QColor(0x98, 0xD4, 0xB7));   // triangle B
    QCOMPARE(QColor(onLight.pixel(82, 60)), QColor(0x15, 0x80, 0x55));
}

void TestShellScreens::splashRoutes_data()
{
    QTest::addColumn<bool>("configurado");
    QTest::addColumn<QString>("hash"); // null: the key is not stored
    QTest::addColumn<QString>("destino");
    QTest::newRow("instalacion nueva") << false << QString() << u"setupScreen"_s;
    // A hash without the finished flag is what an interrupted setup leaves behind. The flag
    // decides first, so the setup runs again instead of asking for a password.
    QTest::newRow("setup a medias") << false << u"abc"_s << u"setupScreen"_s;
    // "abc" is no usable hash, but the route depends on the key being there and not on whether it
    // can be read; the lock screen deals with that.
    QTest::newRow("con contraseña") << true << u"abc"_s << u"desbloqueoScreen"_s;
    QTest::newRow("sin contraseña") << true << QString() << u"mainScaffold"_s;
    // A stored value that does not read never opens without asking.
    QTest::newRow("contraseña en blanco") << true << u""_s << u"desbloqueoScreen"_s;
}

void TestShellScreens::splashRoutes()
{
    QFETCH(bool, configurado);
    QFETCH(QString, hash);
    QFETCH(QString, destino);
    auto &store = KeyValueStore::instance();
    // When the flag is false the key is left out instead of stored as false, which is how a new
    // installation looks.
    if (configurado)
        store.setBool(u"is_configured"_s, true);
    if (!hash.isNull())
        store.setString(u"zr_local_password_hash"_s, hash);
    Ventana ventana;
    ventana.stack.push(new SplashScreen);
    // Only the manual timer moves, so the route is taken inside this call and can be compared at
    // once, without polling.
    reloj().avanzar(SplashScreen::kEsperaMs);
    QCOMPARE(ventana.top()->objectName(), destino);
    QCOMPARE(ventana.stack.depth(), 1);  // the start screen is gone from the stack
    if (destino == u"mainScaffold"_s)
        saveScreenshot(&ventana.stack, u"shell_desde_inicio"_s);
}

void TestShellScreens::splashWaitsItsTime()
{
    Ventana ventana(QSize(1280, 800));
    auto *splash = new SplashScreen;
    ventana.stack.push(splash);
    // Two clocks are at work: the fade runs in real time and needs polling, while the wait before
    // the next page moves only with reloj(). However long the fade takes, the splash cannot leave
    // early.
    QVERIFY(splash->opacidadContenido() < 0.05);
    QTRY_COMPARE(splash->opacidadContenido(), 1.0);  // the fade runs on its own clock
    // One millisecond short of the limit keeps the splash, and the single one further down opens
    // the setup, which pins the limit exactly.
    reloj().avanzar(SplashScreen::kEsperaMs - 1);
    QCOMPARE(ventana.top(), splash);  // still waiting
    // The brand sits on the middle of the page, the progress block 40 above the bottom.
    auto *logo = splash->findChild<RaveltoLogo *>();
    const QRect marca = logo->parentWidget()->geometry();
    // Half of the 800 high page is 400; one pixel is allowed for the rounding of an odd height.
    QVERIFY2(qAbs(marca.center().y() - 400) <= 1, qPrintable(QString::number(marca.center().y())));
    // QRect::bottom() is top + height - 1, so a block that reaches the lower edge of an 800 high
    // page ends at 799.
    QCOMPARE(splash->findChild<QWidget *>(u"splashProgreso"_s)->geometry().bottom(), 799);
    saveScreenshot(&ventana.stack, u"splash"_s);
    reloj().avanzar(1);
    QCOMPARE(ventana.top()->objectName(), u"setupScreen"_s);
}

void TestShellScreens::splashClosedEarlyDoesNothing()
{
    auto ventana = std::make_unique<Ventana>();
    ventana->stack.push(new SplashScreen);
    // The window goes while the wait is still pending. Moving the timer past its limit afterwards
    // must not reach the destroyed screen or store anything.
    ventana.reset();
    reloj().avanzar(SplashScreen::kEsperaMs);
    QVERIFY(!KeyValueStore::instance().contains(u"is_configured"_s));
}

void TestShellScreens::setupValidates_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("nombre de espacios") << u"campoNombre"_s << u"   "_s << u"Ingresa el nombre de tu negocio"_s;
    // Spaces at the ends are dropped but inner ones count: "555 123" has 7 characters and passes,
    // while "55512   " shrinks to 5 and is refused.
    QTest::newRow("telefono 7 con espacio") << u"campoTelefono"_s << u"555 123"_s << QString();
    QTest::newRow("telefono 5 y espacios") << u"campoTelefono"_s << u"55512   "_s << u"Ingresa tu teléfono de contacto"_s;
    QTest::newRow("correo vacio") << u"campoCorreo"_s << u" "_s << u"Ingresa tu correo electrónico"_s;
    QTest::newRow("correo sin punto") << u"campoCorreo"_s << u"ana@motos"_s << u"Ingresa un correo válido"_s;
    // The check asks for a dot anywhere, not for one after the "@", so this address is accepted
    // while "ana@motos" is not.
    QTest::newRow("punto antes de la arroba") << u"campoCorreo"_s << u"ana.p@motos"_s << QString();
    // The length is taken without the outer spaces: these 9 characters count as 5 and fail, and
    // the 7 of the next row count as 6 and pass.
    QTest::newRow("password corta con espacios") << u"campoPassword"_s << u"  12345  "_s << u"Mínimo 6 caracteres"_s;
    QTest::newRow("password de 6 y espacio") << u"campoPassword"_s << u"123456 "_s << QString();
}

void TestShellScreens::setupValidates()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    Ventana ventana;
    auto *setup = new SetupScreen;
    ventana.stack.push(setup);
    escribir(setup, campo, texto);
    QTest::mouseClick(setup->findChild<QPushButton *>(u"btnComenzar"_s), Qt::LeftButton);
    // The local variable hides the helper of the same name, hence the "::". A null expected text
    // equals an empty message, so the accepted rows check that the field shows none.
    QCOMPARE(::mensaje(setup, campo), mensaje);
    // Nothing is stored while any field is refused.
    QVERIFY(!KeyValueStore::instance().contains(u"zr_local_password_hash"_s));
    // This holds for the accepted rows too: only one field is typed, and the others that are still
    // empty keep the form from being saved.
    QCOMPARE(ventana.top(), setup);
}

void TestShellScreens::setupDefaultNameFollowsTheType()
{
    SetupScreen setup;
    auto *nombre = setup.findChild<CampoFormulario *>(u"campoNombre"_s);
    QCOMPARE(nombre->text(), u"Mi Taller"_s);
    setup._onTipoChanged(u"tienda"_s);
    QCOMPARE(nombre->text(), u"Mi Refaccionaria"_s);
    setup._onTipoChanged(u"hibrido"_s);
    QCOMPARE(nombre->text(), u"Moto Servicio & Refacciones"_s);
    setup._onTipoChanged(u"taller"_s);
    // Going back from "hibrido" does not bring "Mi Taller" back: the hybrid default stays once it
    // is set, just as a typed name does below.
    QCOMPARE(nombre->text(), u"Moto Servicio & Refacciones"_s);
    nombre->setText(u"Motos Peña"_s);
    setup._onTipoChanged(u"tienda"_s);
    QCOMPARE(nombre->text(), u"Motos Peña"_s);
    // The type follows each choice even when the name stays as it is.
    QCOMPARE(setup.tipoSeleccionado(), u"tienda"_s);
}

void TestShellScreens::setupStoresEverythingAndOpensTheShell()
{
    Ventana ventana;
    auto *setup = new SetupScreen;
    ventana.stack.push(setup);
    setup->_onTipoChanged(u"tienda"_s);
    // Each field is given stray spaces, as each is treated differently: name and phone lose only
    // the outer ones, the e-mail is also put in lower case, and the password keeps all of them.
    escribir(setup, u"campoNombre"_s, u"  Refaccionaria Ñandú "_s);
    escribir(setup, u"campoTelefono"_s, u" 55 1234 5678 "_s);
    escribir(setup, u"campoCorreo"_s, u"  Ventas@Nandu.MX "_s);
    escribir(setup, u"campoPassword"_s, u"clave 2025 "_s);
    saveScreenshot(&ventana.stack, u"setup_escritorio"_s);
    QTest::mouseClick(setup->findChild<QPushButton *>(u"btnComenzar"_s), Qt::LeftButton);

    QTRY_COMPARE(ventana.top()->objectName(), u"mainScaffold"_s);
    auto &store = KeyValueStore::instance();
    QVERIFY(store.getBool(u"is_configured"_s));
    QCOMPARE(store.getString(u"tipo_negocio"_s), u"tienda"_s);
    QCOMPARE(store.getString(u"nombre_negocio"_s), u"Refaccionaria Ñandú"_s);
    QCOMPARE(store.getString(u"email_negocio"_s), u"ventas@nandu.mx"_s);
    // The form is given no person in charge, so the business name is stored in that place, here
    // and in the database row.
    QCOMPARE(store.getString(u"responsable_negocio"_s), u"Refaccionaria Ñandú"_s);
    QVERIFY(AuthZrService::validarPasswordLocal(u"clave 2025 "_s));  // hashed as typed
    // Without the last space it is a different password. The length check ignores outer spaces,
    // but the hash does not.
    QVERIFY(!AuthZrService::validarPasswordLocal(u"clave 2025"_s));

    Database &db = DatabaseHelper::instance().database();
    const Rows rows = db.rawQuery(u"SELECT * FROM configuracion"_s);
    // The settings live in two places, the store for this PC and this table, and the setup has to
    // fill both.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rowText(rows[0], u"uuid"_s), u"cfg_root_local"_s);
    QCOMPARE(rowText(rows[0], u"responsable"_s), u"Refaccionaria Ñandú"_s);
    QCOMPARE(rowText(rows[0], u"telefono"_s), u"55 1234 5678"_s);
    QCOMPARE(rowText(rows[0], u"folio_prefijo"_s), u"VTA-"_s);
    QCOMPARE(rowText(rows[0], u"tipo_impresora"_s), u"sistema"_s);  // column default
    QCOMPARE(rowText(rows[0], u"modo_operacion"_s), u"standalone"_s);
}

void TestShellScreens::setupRunTwiceKeepsOneSettingsRow()
{
    for (const QString &nombre : {u"Primero"_s, u"Segundo"_s}) {
        // Each round has its own window, destroyed at the end of the round, so the second setup
        // starts from a new form over the data that the first one left.
        Ventana ventana;
        auto *setup = new SetupScreen;
        ventana.stack.push(setup);
        escribir(setup, u"campoNombre"_s, nombre);
        escribir(setup, u"campoTelefono"_s, u"5512345678"_s);
        escribir(setup, u"campoCorreo"_s, u"a@b.mx"_s);
        escribir(setup, u"campoPassword"_s, u"secreto"_s);
        setup->_guardarConfiguracion();
        QTRY_COMPARE(ventana.top()->objectName(), u"mainScaffold"_s);
    }
    const Rows rows = DatabaseHelper::instance().database().rawQuery(u"SELECT * FROM configuracion"_s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rowText(rows[0], u"nombre_negocio"_s), u"Segundo"_s);
    // No type is picked here, so the prefix is "COT-"; with "tienda" it is "VTA-", as the test
    // before shows.
    QCOMPARE(rowText(rows[0], u"folio_prefijo"_s), u"COT-"_s);
}

void TestShellScreens::setupFailureKeepsTheForm()
{
    Ventana ventana;
    SetupScreen *setup = setupLleno(ventana);
    // The failure is used up by the first write to the table: the second press further down
    // succeeds without anything being cleared.
    DatabaseHelper::instance().database().injectFailure(u"configuracion"_s);
    auto *button = setup->findChild<QPushButton *>(u"btnComenzar"_s);
    QTest::mouseClick(button, Qt::LeftButton);

    // The hash went first and stays; the flag that ends the setup is written last, so it is not.
    // The user reads a sentence, never SQLite's own text.
    QCOMPARE(SnackBar::lastText(), u"No se pudieron guardar los datos del negocio. Intenta de nuevo."_s);
    QCOMPARE(SnackBar::log().constLast().color, QColor(0xEF, 0x44, 0x44));
    QVERIFY(AuthZrService::tienePasswordLocal());
    QVERIFY(!KeyValueStore::instance().contains(u"is_configured"_s));
    // The type is missing although the hash is there, so the database row is written between the
    // two. A failed row stops the store's remaining keys.
    QVERIFY(!KeyValueStore::instance().contains(u"tipo_negocio"_s));
    QCOMPARE(ventana.top(), setup);
    // The button must come back after a failure, or the user could not try again with the text
    // that is still in the form.
    QVERIFY(button->isEnabled());
    QCOMPARE(setup->findChild<CampoFormulario *>(u"campoCorreo"_s)->text(), u"a@b.mx"_s);

    QTest::mouseClick(button, Qt::LeftButton);  // the next press runs every step again
    QTRY_COMPARE(ventana.top()->objectName(), u"mainScaffold"_s);
    QVERIFY(KeyValueStore::instance().getBool(u"is_configured"_s));
}

void TestShellScreens::setupStoreFailureStopsInOrder_data()
{
    QTest::addColumn<int>("falla");
    const QStringList orden = clavesDelSetup();
    // The name goes through "%s" because addRow() takes a printf format as its first argument.
    for (int i = 0; i < orden.size(); ++i)
        QTest::addRow("%s", qPrintable(orden.at(i))) << i;
}

void TestShellScreens::setupStoreFailureStopsInOrder()
{
    QFETCH(int, falla);
    const QStringList orden = clavesDelSetup();
    Ventana ventana;
    SetupScreen *setup = setupLleno(ventana);
    auto &store = KeyValueStore::instance();
    store.injectFailure(orden.at(falla));
    QTest::mouseClick(setup->findChild<QPushButton *>(u"btnComenzar"_s), Qt::LeftButton);

    // A write the disk refused is reported, never taken for a finished setup.
    QCOMPARE(SnackBar::lastText(), u"No se pudieron guardar las preferencias de este equipo."_s);
    QCOMPARE(ventana.top(), setup);
    QVERIFY(!store.getBool(u"is_configured"_s));
    // The store is read again from its file, so a key that was held only in memory does not count
    // as written.
    store.reopen();  // what the next start would read
    // The keys before the failing one are stored, that one and the later ones are not. With falla
    // = 2, "nombre_negocio" fails: the hash and the type are there, the other four are missing.
    // With falla = 0 none is.
    for (int i = 0; i < orden.size(); ++i)
        QCOMPARE(store.contains(orden.at(i)), i < falla);
}

void TestShellScreens::setupLayoutBreakpoint()
{
    Ventana ventana(QSize(849, 900));
    auto *setup = new SetupScreen;
    ventana.stack.push(setup);
    // The layout switches when the resize is handled, so each change of width is polled. 849 is
    // still the narrow form and 850 the desktop one.
    QTRY_VERIFY(!setup->esEscritorio());
    saveScreenshot(&ventana.stack, u"setup_movil"_s);
    ventana.stack.resize(850, 900);
    QTRY_VERIFY(setup->esEscritorio());
    // Where it fits, the safety note is whole and centred under the button.
    for (EtiquetaElidida *nota : setup->findChildren<EtiquetaElidida *>(u"notaSeguridad"_s)) {
        // More than one note can carry this name, and those of the layout not in use are hidden;
        // their size and text say nothing.
        if (!nota->isVisible())
            continue;
        QTRY_COMPARE(nota->text(), nota->textoCompleto());
        QWidget *grupo = nota->parentWidget();
        // geometry() is in the parent's coordinates, as is the parent's rect(), so the two centres
        // can be compared directly. One pixel is left for rounding.
        QVERIFY(qAbs(grupo->geometry().center().x() - grupo->parentWidget()->rect().center().x()) <= 1);
    }
    // The form keeps what was typed across layouts.
    escribir(setup, u"campoTelefono"_s, u"5511112222"_s);
    ventana.stack.resize(600, 900);
    QTRY_VERIFY(!setup->esEscritorio());
    QCOMPARE(setup->findChild<CampoFormulario *>(u"campoTelefono"_s)->text(), u"5511112222"_s);
    // On a phone-wide window the safety note is cut with an ellipsis, never clipped.
    ventana.stack.resize(320, 900);
    const auto notas = setup->findChildren<EtiquetaElidida *>(u"notaSeguridad"_s);
    int vistas = 0;
    for (EtiquetaElidida *nota : notas) {
        if (!nota->isVisible())
            continue;
        ++vistas;
        // The text is shortened only once the label has its new width, hence the polling. The full
        // sentence has to survive in textoCompleto(), or widening the window could not bring it
        // back.
        QTRY_VERIFY(nota->text().endsWith(u"…"_s));
        QVERIFY(nota->fontMetrics().horizontalAdvance(nota->text()) <= nota->width());
        QCOMPARE(nota->textoCompleto(), u"Ravelto opera seguro sin conexión y en la nube."_s);
    }
    // Without the count the loop could skip every note and pass; it also shows that the two
    // layouts are never on screen together.
    QCOMPARE(vistas, 1);
    saveScreenshot(&ventana.stack, u"setup_320"_s);
}

void TestShellScreens::shellTabs_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("taller") << u"taller"_s
                            << QStringList{u"inicio"_s, u"servicio"_s, u"cotizaciones"_s, u"inventario"_s, u"reportes"_s}
                            << QStringList{u"Inicio"_s, u"Servicio"_s, u"Cotizaciones"_s, u"Inventario"_s, u"Reportes"_s}
                            << u"Ravelto Taller"_s;
    QTest::newRow("tienda") << u"tienda"_s << QStringList{u"inicio"_s, u"ventas"_s, u"inventario"_s, u"reportes"_s}
                            << QStringList{u"Inicio"_s, u"Ventas"_s, u"Inventario"_s, u"Reportes"_s}
                            << u"Ravelto Tienda"_s;
    const QStringList mixto{u"inicio"_s, u"ventas"_s, u"servicio"_s, u"inventario"_s, u"reportes"_s};
    const QStringList mixtoLabels{u"Inicio"_s, u"Venta/Cotizaciones"_s, u"Servicio"_s, u"Inventario"_s, u"Reportes"_s};
    QTest::newRow("hibrido") << u"hibrido"_s << mixto << mixtoLabels << u"Ravelto Taller & Tienda"_s;
    // An unknown type gets the tabs and the title of "hibrido", so a strange value in the table
    // never leaves the shell without pages.
    QTest::newRow("otro") << u"moto-club"_s << mixto << mixtoLabels << u"Ravelto Taller & Tienda"_s;
}

void TestShellScreens::shellTabs()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, labels);
    QFETCH(QString, titulo);
    // The row has to be there before the shell is built, since the shell loads its type and name
    // from it.
    DatabaseHelper::instance().database().insert(
        u"configuracion"_s, Row{{u"nombre_negocio"_s, u"Motos Peña"_s}, {u"tipo_negocio"_s, tipo}});
    AuthZrService::guardarPasswordLocal(u"secreto"_s);
    Ventana ventana(QSize(1280, 800));
    auto *shell = new MainScaffold;
    ventana.stack.push(shell);
    // Loading ends in the event loop and not inside push(), so the tabs may be read only after the
    // wait on the next line.
    QVERIFY(shell->cargando());
    QTRY_VERIFY(!shell->cargando());
    QCOMPARE(shell->tabKeys(), keys);
    QCOMPARE(shell->tabLabels(), labels);
    QCOMPARE(shell->findChild<QLabel *>(u"tituloSidebar"_s)->text(), titulo);
    QCOMPARE(shell->dashboard()->nombreNegocio(), u"Motos Peña"_s);
    // The dashboard receives the type as stored, even "moto-club", although the tabs have fallen
    // back to the mixed set.
    QCOMPARE(shell->dashboard()->tipoNegocio(), tipo);
    saveScreenshot(&ventana.stack, u"shell_"_s + tipo);
}

void TestShellScreens::shellLayoutBreakpoint()
{
    Ventana ventana(QSize(900, 700));
    auto *shell = new MainScaffold;
    ventana.stack.push(shell);
    QTRY_VERIFY(!shell->cargando());
    QVERIFY(shell->sidebarVisible());
    QVERIFY(!shell->bottomBarVisible());
    // 900 is the narrowest width with the sidebar; one pixel less changes to the bottom bar, and
    // the two are never shown together.
    ventana.stack.resize(899, 700);
    QTRY_VERIFY(shell->bottomBarVisible());
    QVERIFY(!shell->sidebarVisible());
    saveScreenshot(&ventana.stack, u"shell_angosto"_s);

    // On a short wide window the tab list scrolls instead of clipping the last entries.
    ventana.stack.resize(1200, 380);
    QTRY_VERIFY(shell->sidebarVisible());
    auto *scroll = shell->findChild<QScrollArea *>(u"scrollTabs"_s);
    // A maximum above 0 means that the list is taller than its view and can be scrolled.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    saveScreenshot(&ventana.stack, u"shell_bajo"_s);
}

void TestShellScreens::shellTabSelection()
{
    DatabaseHelper::instance().database().insert(u"configuracion"_s,
                                                 Row{{u"nombre_negocio"_s, u"X"_s}, {u"tipo_negocio"_s, u"tienda"_s}});
    Ventana ventana;
    auto *shell = new MainScaffold;
    ventana.stack.push(shell);
    QTRY_VERIFY(!shell->cargando());
    const int antes = shell->dashboard()->recargas();
    shell->_onTabTapped(u"cotizaciones"_s);  // a "tienda" has no quotes tab
    // A tab can be chosen by key or by index. The four tabs of "tienda" have indices 0 to 3, so -1
    // and 4 are out of range and 2.5 is no index; each of these is ignored and the selection
    // stays.
    shell->_onTabTapped(-1);
    shell->_onTabTapped(4);
    shell->_onTabTapped(2.5);
    QCOMPARE(shell->tabSeleccionada(), u"inicio"_s);
    shell->_onTabTapped(u"inventario"_s);
    QCOMPARE(shell->tabSeleccionada(), u"inventario"_s);
    QCOMPARE(shell->paginaActual()->objectName(), u"inventarioMenuScreen"_s);
    // Only going to "inicio" reloads the dashboard. The two taps below, one by key and one by
    // index, add two reloads, although the second finds the tab already selected.
    QCOMPARE(shell->dashboard()->recargas(), antes);
    shell->_onTabTapped(u"inicio"_s);
    shell->_onTabTapped(0);
    QCOMPARE(shell->dashboard()->recargas(), antes + 2);

    // A new business type from the settings: index 3 ("reportes") is past the new list's end? no: keep.
    shell->_onTabTapped(3);
    DatabaseHelper::instance().database().execute(u"UPDATE configuracion SET tipo_negocio = 'taller'"_s);
    shell->_loadConfig();
    // The index is kept and not the key: 3 was "reportes" among the four tabs of "tienda" and is
    // "inventario" among the five of "taller". Called directly, _loadConfig() has applied the
    // change when it returns, so nothing is polled.
    QCOMPARE(shell->indiceSeleccionado(), 3);
    QCOMPARE(shell->tabSeleccionada(), u"inventario"_s);
    shell->_onTabTapped(4);
    DatabaseHelper::instance().database().execute(u"UPDATE configuracion SET tipo_negocio = 'tienda'"_s);
    shell->_loadConfig();
    // Index 4 does not exist in the four tabs of "tienda", so the selection goes back to the first
    // one.
    QCOMPARE(shell->tabSeleccionada(), u"inicio"_s);
}

void TestShellScreens::shellFallsBackToStoredNames()
{
    auto &store = KeyValueStore::instance();
    store.setString(u"nombre_negocio"_s, u"Del Almacén"_s);
    // The row exists but holds no name or type. The name then comes from the store; the store has
    // no type either, so the last resort is "taller".
    DatabaseHelper::instance().database().insert(u"configuracion"_s,
                                                 Row{{u"nombre_negocio"_s, QString()}, {u"tipo_negocio"_s, QString()}});
    Ventana ventana;
    auto *shell = new MainScaffold;
    ventana.stack.push(shell);
    QTRY_VERIFY(!shell->cargando());
    QCOMPARE(shell->nombreNegocio(), u"Del Almacén"_s);
    QCOMPARE(shell->tipoNegocio(), u"taller"_s);
}

void TestShellScreens::shellLockAndExit()
{
    {
        // This window is destroyed before the password is stored, so the second shell is a new one
        // that finds the password when it loads.
        Ventana ventana;
        auto *shell = new MainScaffold;
        ventana.stack.push(shell);
        QTRY_VERIFY(!shell->cargando());
        QVERIFY(!shell->bloqueoOfrecido());  // no password: no way to lock the owner out
    }
    AuthZrService::guardarPasswordLocal(u"secreto"_s);
    Ventana ventana;
    auto *shell = new MainScaffold;
    ventana.stack.push(shell);
    QTRY_VERIFY(!shell->cargando());
    QVERIFY(shell->bloqueoOfrecido());

    // The prepared answer stands in for the user, so the click does not stop in a dialog. "No"
    // leaves the code at -1 and "yes" brings it to 0.
    Confirmacion::setNextAnswer(false);
    QTest::mouseClick(shell->findChild<QPushButton *>(u"btnSalir"_s), Qt::LeftButton);
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Salir del Sistema?"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().aceptar, u"Sí, Salir"_s);
    QCOMPARE(g_salidas, -1);
    Confirmacion::setNextAnswer(true);
    QTest::mouseClick(shell->findChild<QPushButton *>(u"btnSalir"_s), Qt::LeftButton);
    QCOMPARE(g_salidas, 0);

    QTest::mouseClick(shell->findChild<QPushButton *>(u"btnManual"_s), Qt::LeftButton);
    QCOMPARE(ventana.top()->objectName(), u"manualUsuarioScreen"_s);
    // The manual lies over the shell and has to be taken off before the shell's own buttons are
    // used again.
    QVERIFY(ventana.stack.pop());
    QTest::mouseClick(shell->findChild<QPushButton *>(u"btnBloquear"_s), Qt::LeftButton);
    QCOMPARE(ventana.top()->objectName(), u"desbloqueoScreen"_s);
    // The lock screen replaces the shell instead of lying over it. With a depth of 1 there is no
    // page to go back to without the password.
    QCOMPARE(ventana.stack.depth(), 1);
}

void TestShellScreens::closeRequestClosesDialogsAndAsks_data()
{
    QTest::addColumn<QString>("abierto");  // what is open over the shell when the window is asked to close
    QTest::newRow("nada") << QString();
    QTest::newRow("buscador global") << u"buscador"_s;
    QTest::newRow("hoja de alertas") << u"alertas"_s;  // a sheet in its own event loop
    QTest::newRow("buscador y una pregunta encima") << u"buscador+pregunta"_s;
}

// A close request of the window never closes it behind an open dialog, nor is it lost:
// the dialogs close and the shell's exit confirmation asks.
void TestShellScreens::closeRequestClosesDialogsAndAsks()
{
    QFETCH(QString, abierto);
    Ventana ventana;
    auto *shell = new MainScaffold;
    ventana.stack.push(shell);
    QTRY_VERIFY(!shell->cargando());
    HomeScreen *home = shell->dashboard();

    // A QPointer turns null when the dialog is destroyed, so the check at the end works whether
    // closing deletes the dialog or only hides it.
    QPointer<QWidget> dialogo;
    if (abierto.startsWith(u"buscador"_s)) {
        home->_abrirBuscadorGlobal(u"OT-"_s);
        // The search opens without holding up the test, so it is waited for; the sheet and the
        // question below block in a loop of their own.
        QTRY_VERIFY(QApplication::activeModalWidget());
        dialogo = QApplication::activeModalWidget();
        QCOMPARE(dialogo->objectName(), u"buscadorGlobal"_s);
    }
    // The request, as the window's close button makes it.
    const auto pedirCierre = [&ventana] { QVERIFY(!ventana.stack.close()); };
    // Answers the exit question that the close request leads to. It is set before the request,
    // since the question may come as soon as the dialogs are gone.
    Confirmacion::setNextAnswer(true);
    if (abierto == u"alertas"_s) {
        // The sheet blocks its caller, so the request is queued first and runs inside the sheet's
        // own event loop. Placed after the call, it would only run once the sheet had been closed.
        QTimer::singleShot(0, &ventana.stack, [&dialogo, pedirCierre] {
            dialogo = QApplication::activeModalWidget();
            QVERIFY(dialogo);
            pedirCierre();
        });
        home->_mostrarModalNotificaciones();  // returns once the sheet is closed
    } else if (abierto == u"buscador+pregunta"_s) {
        // A question over the search (its own loop), itself over the shell.
        QTimer::singleShot(0, &ventana.stack, pedirCierre);
        // With a prepared answer the question would return at once without opening. Taking the
        // answer away makes it really appear, and the queued request then arrives in its loop.
        Confirmacion::setNextAnswer(std::nullopt);
        Confirmacion::Pregunta pregunta;
        pregunta.titulo = u"¿Descartar?"_s;
        pregunta.aceptar = u"Sí"_s;
        QVERIFY(!Confirmacion::preguntar(dialogo, pregunta));  // closed as "Cancelar"
        // The answer for the exit question can be set this late because the shell asks only after
        // the inner question's loop has ended.
        Confirmacion::setNextAnswer(true);
    } else {
        pedirCierre();
    }
    QVERIFY(ventana.stack.isVisible());
    // The exit is asked for from the event loop after the dialogs have closed, so the code is
    // polled.
    QTRY_COMPARE(g_salidas, 0);
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Salir del Sistema?"_s);
    if (!abierto.isEmpty())
        QVERIFY(!dialogo || !dialogo->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    // close() was refused and the exit only recorded, so the window itself must still be on
    // screen.
    QVERIFY(ventana.stack.isVisible());
}

QTEST_MAIN(TestShellScreens)
#include "test_shell_screens.moc"
