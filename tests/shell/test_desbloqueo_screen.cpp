/*
 * Drives the lock screen through a real page stack and checks what opens it, what holds it shut
 * and what it writes to the key-value store. Each test stores a password or a raw hash first, then
 * pushes the screen, because the screen meets that stored state when it opens. Tries go in through
 * the password field and the button, and success shows as "mainScaffold" on top of the stack.
 * Waits run on simulated time: the fixture moves the store's clock and the screen's timers
 * together, so a five-minute wait costs no real time.
 */
#include "features/auth/presentation/desbloqueo_negocio_screen.h"
#include "navigation/page_stack.h"
#include "navigation/transiciones.h"
#include "services/auth_zr_service.h"
#include "services/key_value_store.h"
#include "support/pantallas.h"
#include "support/temporizador_manual.h"
#include "support/test_env.h"
#include "utils/clock.h"
#include "widgets/campo_formulario.h"
#include "widgets/snack_bar.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// A window holding the page stack, as the engine's view holds the application.
struct Ventana {
    explicit Ventana(QSize size = {1000, 760})
    {
        // The stack has to be shown, not just sized: QWidget::isVisible() is true only when every
        // ancestor is visible too, and the tests read it on the notices inside the screen.
        stack.resize(size);
        stack.show();
    }
    PageStack stack;
    QWidget *top() const { return stack.top(); }
};

// Types a password into the lock screen and presses "Aceptar".
void intentar(DesbloqueoNegocioScreen *lock, const QString &password)
{
    // setText() works on a disabled editor, but a click on a disabled button does nothing. A
    // caller that wants the password checked must therefore let the running wait end first.
    lock->findChild<CampoFormulario *>(u"campoPassword"_s)->editor()->setText(password);
    QTest::mouseClick(lock->findChild<QPushButton *>(u"btnAceptar"_s), Qt::LeftButton);
}
} // namespace

class TestDesbloqueoScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // The environment comes first, so the settings and the manual timer made after it belong
        // to this test alone.
        m_env = std::make_unique<TestEnv>();
        AuthZrService::setIteracionesParaPruebas(1000); // the program's count is slow on purpose
        m_reloj = std::make_shared<TemporizadorManual>();
        Temporizador::instalar(m_reloj);
        SnackBar::clearLog();
    }
    void cleanup()
    {
        // The snack bar is dismissed while the manual timer is still installed, and the
        // environment goes last, after everything that was set up on top of it.
        SnackBar::dismissCurrent();
        Temporizador::instalar(nullptr);
        AuthZrService::setIteracionesParaPruebas(0);
        m_env.reset();
    }

    void lockScreen();
    void lockScreenWaitGrows_data();
    void lockScreenWaitGrows();
    void lockScreenCountsDown();
    void waitSurvivesARestart();
    void unreadableHashKeepsLocked_data();
    void unreadableHashKeepsLocked();
    void oldHashOpensAndIsUpgraded();

private:
    TemporizadorManual &reloj() { return *m_reloj; }
    // Time passes for the screen's timers and for the store's clock alike.
    void pasar(int ms)
    {
        // Time moves in steps of one second at most, so a countdown gets each of its ticks: 2500
        // becomes 1000, 1000 and 500. The clock moves before the timers, so a timer that fires
        // reads the new time. With 0 nothing moves.
        for (; ms > 0; ms -= 1000) {
            Clock::advance(qMin(ms, 1000));
            reloj().avanzar(qMin(ms, 1000));
        }
    }

    std::unique_ptr<TestEnv> m_env;
    // Shared with Temporizador, which holds the same object between init() and cleanup();
    // advancing it here fires the timers of the screen.
    std::shared_ptr<TemporizadorManual> m_reloj;
};

void TestDesbloqueoScreen::lockScreen()
{
    auto &store = KeyValueStore::instance();
    store.setString(u"nombre_negocio"_s, u"Motos Peña"_s);
    store.setString(u"email_negocio"_s, u"pena@motos.mx"_s);
    store.setString(u"tipo_negocio"_s, u"hibrido"_s);
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    Ventana ventana(QSize(1000, 760));
    auto *lock = new DesbloqueoNegocioScreen;
    ventana.stack.push(lock);
    QCOMPARE(lock->nombreNegocio(), u"Motos Peña"_s);
    QCOMPARE(lock->tipoNegocio(), u"hibrido"_s);
    QCOMPARE(lock->findChild<QLabel *>(u"textoEstadoSesion"_s)->text(), u"Modo Offline • Sesión Protegida"_s);
    auto *field = lock->findChild<CampoFormulario *>(u"campoPassword"_s);
    auto *button = lock->findChild<QPushButton *>(u"btnAceptar"_s);

    // An empty field is answered beside the field itself and does not count as a wrong password,
    // so the snack bar log stays empty.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(field->mensaje(), u"Por favor escribe tu contraseña"_s);
    QVERIFY(SnackBar::log().isEmpty());

    field->editor()->setText(u"taller2025"_s);
    // The try differs from the stored password only in the case of its first letter. It goes in
    // through Enter, while the accepted one below uses the button, so both ways are covered.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QCOMPARE(SnackBar::lastText(), u"Contraseña incorrecta. Por favor inténtalo de nuevo."_s);
    QCOMPARE(SnackBar::log().constLast().durationMs, 3000);
    QVERIFY(field->editor()->text().isEmpty());
    QCOMPARE(ventana.top(), lock);
    saveScreenshot(&ventana.stack, u"desbloqueo"_s);

    field->editor()->setText(u"Taller2025"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    // The page change finishes in the event loop, so the check polls instead of comparing once.
    QTRY_COMPARE(ventana.top()->objectName(), u"mainScaffold"_s);
}

void TestDesbloqueoScreen::lockScreenWaitGrows_data()
{
    QTest::addColumn<int>("fallos");  // wrong passwords in a row, each after the wait before it
    QTest::addColumn<int>("espera");  // seconds before the next try
    QTest::newRow("cuatro") << 4 << 0;
    // From the fifth failure on, the wait doubles: 30, 60, 120, 240. The ninth would give 480 and
    // is held at 300, where the tenth stays.
    QTest::newRow("cinco") << 5 << 30;
    QTest::newRow("seis") << 6 << 60;
    QTest::newRow("siete") << 7 << 120;
    QTest::newRow("ocho") << 8 << 240;
    QTest::newRow("nueve: el tope") << 9 << 300;
    QTest::newRow("diez") << 10 << 300;
}

void TestDesbloqueoScreen::lockScreenWaitGrows()
{
    QFETCH(int, fallos);
    QFETCH(int, espera);
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    Ventana ventana(QSize(1000, 760));
    auto *lock = new DesbloqueoNegocioScreen;
    ventana.stack.push(lock);
    for (int i = 0; i < fallos; ++i) {
        // The wait left by the previous failure is sat out before the next try. With fallos = 6,
        // tries one to five run without a pause, the fifth leaves 30, pasar(30000) brings it to 0,
        // and the sixth leaves 60.
        pasar(lock->segundosDeEspera() * 1000);
        QCOMPARE(lock->segundosDeEspera(), 0);
        intentar(lock, u"taller2025"_s);
    }
    QCOMPARE(lock->segundosDeEspera(), espera);
    auto *aviso = lock->findChild<QLabel *>(u"avisoEspera"_s);
    QCOMPARE(aviso->isVisible(), espera > 0);
    if (espera > 0)
        QCOMPARE(aviso->text(), u"Demasiados intentos. Espera %1 s para volver a intentar."_s.arg(espera));
    // One message for each failure proves that every try was really checked and none was swallowed
    // by a wait.
    QCOMPARE(SnackBar::log().size(), fallos);
}

void TestDesbloqueoScreen::lockScreenCountsDown()
{
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    // Kept to show at the end that neither the failed tries nor the successful one rewrites a hash
    // that is already in the current form.
    const QString hash = KeyValueStore::instance().getString(u"zr_local_password_hash"_s);
    Ventana ventana(QSize(1000, 760));
    auto *lock = new DesbloqueoNegocioScreen;
    ventana.stack.push(lock);
    auto *field = lock->findChild<CampoFormulario *>(u"campoPassword"_s);
    auto *button = lock->findChild<QPushButton *>(u"btnAceptar"_s);
    auto *aviso = lock->findChild<QLabel *>(u"avisoEspera"_s);
    for (int i = 0; i < 4; ++i)
        intentar(lock, u"otra"_s);
    QVERIFY(!aviso->isVisible());
    QVERIFY(button->isEnabled());
    intentar(lock, u"otra"_s);
    QCOMPARE(SnackBar::lastText(), u"Contraseña incorrecta. Por favor inténtalo de nuevo."_s);
    QCOMPARE(aviso->text(), u"Demasiados intentos. Espera 30 s para volver a intentar."_s);
    QVERIFY(aviso->isVisible());
    QVERIFY(!button->isEnabled());
    QVERIFY(!field->editor()->isEnabled());
    saveScreenshot(&ventana.stack, u"desbloqueo_espera"_s);

    // The right password is not even checked while the wait runs.
    field->editor()->setText(u"Taller2025"_s);
    // The button is disabled now, so the method is called directly to show that the screen refuses
    // by itself and not only through its widgets. The log staying at 5 means that the try was not
    // even answered.
    lock->_verificarYDesbloquear();
    QCOMPARE(ventana.top(), lock);
    QCOMPARE(SnackBar::log().size(), 5);

    pasar(1000);
    QCOMPARE(aviso->text(), u"Demasiados intentos. Espera 29 s para volver a intentar."_s);
    // 1 + 28 seconds leave one of the 30, and the form must still be closed then; only the last
    // second opens it.
    pasar(28000);
    QCOMPARE(aviso->text(), u"Demasiados intentos. Espera 1 s para volver a intentar."_s);
    QVERIFY(!button->isEnabled());
    pasar(1000);
    QVERIFY(!aviso->isVisible());
    QVERIFY(button->isEnabled());
    QVERIFY(field->editor()->isEnabled());
    QCOMPARE(lock->segundosDeEspera(), 0);

    // Guessing leaves the stored hash as it was.
    QCOMPARE(KeyValueStore::instance().getString(u"zr_local_password_hash"_s), hash);
    intentar(lock, u"Taller2025"_s);
    QTRY_COMPARE(ventana.top()->objectName(), u"mainScaffold"_s);
    QCOMPARE(KeyValueStore::instance().getString(u"zr_local_password_hash"_s), hash);
}

void TestDesbloqueoScreen::waitSurvivesARestart()
{
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    auto ventana = std::make_unique<Ventana>();
    auto *lock = new DesbloqueoNegocioScreen;
    ventana->stack.push(lock);
    for (int i = 0; i < AuthZrService::kIntentosSinEspera; ++i)
        intentar(lock, u"otra"_s);
    QCOMPARE(lock->segundosDeEspera(), 30);
    // Twelve of the thirty seconds pass, so the screen built after the restart has to come up with
    // 18.
    pasar(12000);

    // The program is closed and started again twelve seconds into the wait.
    ventana.reset();
    // Reopening makes the store read its file again, so the wait can only come from what was saved
    // and not from memory. The old screen went with its window, which is why lock is assigned anew
    // before it is used.
    KeyValueStore::instance().reopen();
    ventana = std::make_unique<Ventana>();
    lock = new DesbloqueoNegocioScreen;
    ventana->stack.push(lock);
    auto *aviso = lock->findChild<QLabel *>(u"avisoEspera"_s);
    auto *button = lock->findChild<QPushButton *>(u"btnAceptar"_s);
    QCOMPARE(lock->segundosDeEspera(), 18);
    QVERIFY(aviso->isVisible());
    QCOMPARE(aviso->text(), u"Demasiados intentos. Espera 18 s para volver a intentar."_s);
    QVERIFY(!button->isEnabled());
    lock->findChild<CampoFormulario *>(u"campoPassword"_s)->editor()->setText(u"Taller2025"_s);
    lock->_verificarYDesbloquear();
    QCOMPARE(ventana->top(), lock);

    pasar(18000);
    QVERIFY(button->isEnabled());
    intentar(lock, u"Taller2025"_s);
    QTRY_COMPARE(ventana->top()->objectName(), u"mainScaffold"_s);
}

void TestDesbloqueoScreen::unreadableHashKeepsLocked_data()
{
    QTest::addColumn<QByteArray>("linea"); // the key's line in the store's file
    QTest::newRow("en blanco") << QByteArray("zr_local_password_hash=");
    QTest::newRow("lista") << QByteArray("zr_local_password_hash=abc, def");
    // The four parts have the shape of a current hash, but "x" stands where the iteration count
    // belongs.
    QTest::newRow("basura") << QByteArray("zr_local_password_hash=pbkdf2_sha256$x$y$z");
}

void TestDesbloqueoScreen::unreadableHashKeepsLocked()
{
    QFETCH(QByteArray, linea);
    // The line is written straight into the file, past the store. Truncating drops the other keys,
    // so the business name is stored only after the reopen, and close() flushes the text before
    // the store reads it.
    QFile archivo(KeyValueStore::instance().filePath());
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write("[General]\n" + linea + "\n");
    archivo.close();
    KeyValueStore::instance().reopen();
    KeyValueStore::instance().setString(u"nombre_negocio"_s, u"Motos Peña"_s);

    Ventana ventana;
    auto *lock = new DesbloqueoNegocioScreen;
    ventana.stack.push(lock);
    auto *aviso = lock->findChild<QLabel *>(u"avisoPasswordIlegible"_s);
    auto *field = lock->findChild<CampoFormulario *>(u"campoPassword"_s);
    QVERIFY(lock->bloqueadoSinRemedio());
    QVERIFY(aviso->isVisible());
    QCOMPARE(aviso->text(), u"La contraseña guardada en este equipo no se puede leer. "
                            "Por seguridad el programa sigue bloqueado."_s);
    QVERIFY(!field->editor()->isEnabled());
    QVERIFY(!lock->findChild<QPushButton *>(u"btnAceptar"_s)->isEnabled());
    // currentDataTag() returns a char pointer; comparing it with a QByteArray compares the text
    // and not the addresses. One row is enough for the picture, as all three would write the same
    // name.
    if (QTest::currentDataTag() == QByteArrayLiteral("lista"))
        saveScreenshot(&ventana.stack, u"desbloqueo_contrasena_ilegible"_s);
    // Nothing typed opens it, not even through Enter.
    field->editor()->setText(u"cualquiera"_s);
    // The editor and the button are both disabled, so the direct call is the one that reaches the
    // screen's own check.
    lock->_verificarYDesbloquear();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    asentar();
    QCOMPARE(ventana.top(), lock);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestDesbloqueoScreen::oldHashOpensAndIsUpgraded()
{
    // An installation of before: the older form, for "secreto1" under this identifier.
    auto &store = KeyValueStore::instance();
    store.setString(u"ravelto_device_uuid"_s, u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    store.setString(u"zr_local_password_hash"_s,
                    u"501844a79dc28a443997dcab4143b50c001550e7cb2ed141cac62781754b32a9"_s);
    Ventana ventana;
    auto *lock = new DesbloqueoNegocioScreen;
    ventana.stack.push(lock);
    intentar(lock, u"secreto1"_s);
    QTRY_COMPARE(ventana.top()->objectName(), u"mainScaffold"_s);
    // The right password is the only moment when the old form can be replaced, since hashing again
    // needs the plain text. The 1000 is the count set in init().
    QVERIFY(store.getString(u"zr_local_password_hash"_s).startsWith(u"pbkdf2_sha256$1000$"_s));
}

QTEST_MAIN(TestDesbloqueoScreen)
#include "test_desbloqueo_screen.moc"
