/*
 * Drives a RespaldosNubeScreen in a test environment made anew for each test, and reads the
 * outcome back from named child widgets, the confirmation and snack bar records and the database.
 * A local TLS server plays Google Drive, so a test that wants an account calls usarNube before it
 * opens the screen with abrir. File choosers, save dialogs and confirmations get their answers
 * before the click that needs them. Restores and exports go on after that click returns, so the
 * tests poll ocupado() and cargando() with a time limit before they look at results.
 */
#include "database/database_helper.h"
#include "features/configuracion/presentation/respaldos_nube_screen.h"
#include "services/backup_manager_service.h"
#include "services/key_value_store.h"
#include "support/fakes/fake_plugins.h"
#include "support/fakes/fake_printing.h"
#include "support/fakes/fake_simple_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"
#include "nube_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// QtTest runs the private slots as tests, with init and cleanup around each one, so the members
// hold the state of a single test.
class TestRespaldosNubeScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sinCuentaDicePorQue();
    void puntosDeLaNube();
    void listadoFallidoMuestraSuMotivo();
    void restauracionDesdeLaNube();
    void restauracionLocalPreguntaYBloqueaBotones();
    void restauracionLocalDeOtraInstalacionAvisa();
    void archivoVacioOCanceladoNoRestaura();
    void exportarGuardaElPaquete();
    void interruptorDelCorte();

private:
    // The returned pointer is borrowed: m_screen owns the screen, and a second call or cleanup()
    // destroys it.
    RespaldosNubeScreen *abrir(int ancho = 1280);
    QString texto(const QString &nombre) const;
    bool habilitado(const QString &nombre) const;
    QString paqueteDe(const QString &idNube);
    void usarNube(int statusLista, const QByteArray &lista);

    // Members are destroyed in reverse order, so the screen goes before the server and the server
    // before the environment, the same order that cleanup() follows.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<RespaldosNubeScreen> m_screen;
    FakePlugins m_plugins;
};

void TestRespaldosNubeScreen::initTestCase()
{
    // QStringLiteral takes only a literal, so the build has to define RAVELTO_DATA_DIR as a quoted
    // string.
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
    NubePrueba::confiarEnPrueba();
}

void TestRespaldosNubeScreen::init()
{
    m_env = std::make_unique<TestEnv>();
    m_plugins = installFakePlugins();
    SnackBar::clearLog();
    GoogleDriveService::restablecer();
    // The result is dropped on purpose. The call stands before the UPDATE because an UPDATE
    // changes nothing in a table that has no row yet.
    DatabaseHelper::instance().getConfiguracion();
    DatabaseHelper::instance().database().execute(u"UPDATE configuracion SET nombre_negocio = 'Taller López'"_s);
}

// QtTest calls this after a failed test too. The screen goes first and pending events settle while
// the server still exists; clearing the prepared answer keeps one that was never used from
// answering a question in the next test.
void TestRespaldosNubeScreen::cleanup()
{
    SnackBar::dismissCurrent();
    m_screen.reset();
    asentar();
    m_server.reset();
    GoogleDriveService::restablecer();
    Confirmacion::setNextAnswer(std::nullopt);
    m_env.reset();
}

RespaldosNubeScreen *TestRespaldosNubeScreen::abrir(int ancho)
{
    m_screen = std::make_unique<RespaldosNubeScreen>();
    m_screen->resize(ancho, 900);
    m_screen->show();
    // Waits at most 500 x 20 ms, about ten seconds, while qWait lets network replies and timers
    // run. If the load is still not done the helper returns all the same, and the caller's own
    // checks fail.
    for (int i = 0; i < 500 && m_screen->cargando(); ++i)
        QTest::qWait(20);
    asentar();
    return m_screen.get();
}

// Gives an empty string for a label that is missing as well as for one that is hidden, so a match
// with a non-empty text proves that the label exists and shows. isVisibleTo looks at the state
// inside the screen, whether or not the window itself is on view.
QString TestRespaldosNubeScreen::texto(const QString &nombre) const
{
    const QLabel *label = m_screen->findChild<QLabel *>(nombre);
    return label && label->isVisibleTo(m_screen.get()) ? label->text() : QString();
}

// A missing widget counts as disabled, so only a true result proves that the name exists.
// isEnabled is also false when a parent is disabled.
bool TestRespaldosNubeScreen::habilitado(const QString &nombre) const
{
    const QWidget *w = m_screen->findChild<QWidget *>(nombre);
    return w && w->isEnabled();
}

// Starts the server, points the Drive service at it and connects an account. `statusLista` and
// `lista` become the answer for the listing path; one answer is set per path, not per request.
// QVERIFY returns from this helper only, so a failure here is recorded while the calling test goes
// on.
void TestRespaldosNubeScreen::usarNube(int statusLista, const QByteArray &lista)
{
    m_server = std::make_unique<LoopbackHttpServer>();
    m_server->useTls(NubePrueba::certificado(), NubePrueba::llave());
    QVERIFY(m_server->start());
    NubePrueba::apuntar(*m_server, "GOCSPX-prueba");
    QVERIFY(NubePrueba::conectarCuenta("1//refresco"));
    m_server->setAnswer("/token", {200, R"j({"access_token":"ya29.a","expires_in":3600})j", "application/json", 0});
    m_server->setAnswer("/drive/v3/files", {statusLista, lista, "application/json", 0});
}

// Packs the database as it stands at the moment of the call and returns the path of the package.
// Rows inserted afterwards are not in it, which is how the restore tests can tell that the old
// contents came back. The moment is fixed so that the question's text can be compared: 14/03/2025
// 18:05:09.
QString TestRespaldosNubeScreen::paqueteDe(const QString &idNube)
{
    BackupManagerService::DatosPaquete datos;
    datos.motivo = u"Respaldo Manual"_s;
    datos.negocio = u"Taller López"_s;
    datos.cloudBackupId = idNube;
    datos.momento = QDateTime(QDate(2025, 3, 14), QTime(18, 5, 9));
    const QString carpeta = QDir(AppPaths::tempDir()).filePath(u"usb"_s);
    return BackupManagerService::construirPaquete(DatabaseHelper::instance().databasePath(), carpeta, datos).archivo;
}

void TestRespaldosNubeScreen::sinCuentaDicePorQue()
{
    abrir();
    // The badge reads the same without an account, with a count of zero; it is motivoSinNube that
    // tells the user why nothing can be uploaded.
    QCOMPARE(texto(u"insigniaNube"_s), u"● Nube Activa (0 respaldos)"_s);
    QVERIFY(texto(u"insigniaId"_s).startsWith(u"ID: QX-"_s));
    QCOMPARE(texto(u"nombreCarpeta"_s), u"Ravelto - Taller López (%1)"_s.arg(BackupManagerService::getCloudBackupId()));
    QCOMPARE(texto(u"ultimoRespaldo"_s), u"Ninguno registrado aún"_s);
    QCOMPARE(texto(u"motivoSinNube"_s), u"Esta instalación no tiene configurado el acceso a Google Drive."_s);
    QVERIFY(habilitado(u"botonExportar"_s));
    QVERIFY(!saveScreenshot(m_screen.get(), u"respaldos_nube_sin_cuenta_1280"_s).isEmpty());
}

void TestRespaldosNubeScreen::puntosDeLaNube()
{
    // The listing holds the folder C1 and the backup B2, and the screen shows each entry as a
    // point. That makes two points, with B2 at index 1 in the checks below.
    usarNube(200, R"j({"id":"C1","files":[)j"
                  R"j({"id":"C1","name":"Ravelto - Taller López (QX-ABC123)","createdTime":"2025-03-14T18:30:00Z"},)j"
                  R"j({"id":"B2","name":"Backup_20250314_123000_Respaldo_Manual.ravelto","size":"5242880",)j"
                  R"j("createdTime":"2025-03-14T18:30:00Z","description":"Motivo: Respaldo Manual | Prods: 152 | Ventas: 331 | OTs: 40"}]})j");
    abrir();
    QCOMPARE(m_screen->respaldos().size(), 2);
    QCOMPARE(texto(u"insigniaNube"_s), u"● Nube Activa (2 respaldos)"_s);
    QCOMPARE(texto(u"insigniaPuntos"_s), u"Puntos disponibles: 2"_s);
    const auto etiquetas = m_screen->findChildren<QLabel *>(u"etiquetaPunto"_s);
    QCOMPARE(etiquetas.size(), 2);
    QCOMPARE(etiquetas[0]->text(), u"🟢 PUNTO #1 (MÁS RECIENTE)"_s);
    QCOMPARE(etiquetas[1]->text(), u"⚪ PUNTO #2"_s);
    // 18:30 UTC is 12:30 in the afternoon in Mexico City.
    QCOMPARE(m_screen->findChildren<QLabel *>(u"fechaPunto"_s)[1]->text(), u"📅 14/03/2025 12:30 PM"_s);
    // 5242880 bytes / 1024 / 1024 = 5.00 MB. Only B2 has a size in the listing.
    QCOMPARE(m_screen->findChildren<QLabel *>(u"tamanoPunto"_s)[1]->text(), u"5.00 MB"_s);
    QVERIFY(habilitado(u"botonRespaldarAhora"_s));
    QVERIFY(!saveScreenshot(m_screen.get(), u"respaldos_nube_1280"_s).isEmpty());
    // The same screen is narrowed without loading again; the title must still be visible in the
    // 500 pixel layout.
    m_screen->resize(500, 900);
    asentar();
    QCOMPARE(texto(u"tituloPuntos"_s), u"Puntos de Restauración en Nube"_s);
    QVERIFY(!saveScreenshot(m_screen.get(), u"respaldos_nube_500"_s).isEmpty());
}

void TestRespaldosNubeScreen::listadoFallidoMuestraSuMotivo()
{
    usarNube(403, R"j({"error":"forbidden"})j");
    abrir(500);
    QVERIFY(m_screen->respaldos().isEmpty());
    QCOMPARE(texto(u"tituloPuntos"_s), u"Puntos de Restauración en Nube"_s);
    QCOMPARE(texto(u"textoErrorLista"_s), u"No se pudo buscar la carpeta del negocio en Google Drive (403)."_s);
    QVERIFY(habilitado(u"botonReintentar"_s));
    // A failed listing must not look like an empty folder, so the card for "no backups" has to be
    // absent.
    QVERIFY(!m_screen->findChild<QWidget *>(u"tarjetaSinRespaldos"_s));
    // "Reintentar" asks again, and an answer that now works shows the folder.
    m_server->setAnswer("/drive/v3/files", {200, R"j({"files":[]})j", "application/json", 0});
    // Taken before the click, so that a retry which only redraws the screen without asking the
    // server fails the test.
    const int antes = int(m_server->requests().size());
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonReintentar"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->cargando(), 10000);
    asentar();
    QVERIFY(m_server->requests().size() > antes);
    QVERIFY(m_screen->findChild<QWidget *>(u"tarjetaSinRespaldos"_s));
    QCOMPARE(texto(u"textoSinRespaldos"_s), u"Aún no hay respaldos en la carpeta de tu negocio"_s);
}

void TestRespaldosNubeScreen::restauracionDesdeLaNube()
{
    QFile paquete(paqueteDe(BackupManagerService::getCloudBackupId()));
    QVERIFY(paquete.open(QIODevice::ReadOnly));
    const QByteArray bytes = paquete.readAll();
    // Inserted after the package was built, so this customer exists only in the live database. A
    // count of 0 at the end therefore means that the package replaced it.
    DatabaseHelper::instance().database().execute(u"INSERT INTO clientes (nombre, fecha_registro) VALUES ('Nuevo', 'x')"_s);
    usarNube(200, R"j({"files":[{"id":"B2","name":"Backup_20250314_180509_Respaldo_Manual.ravelto","size":"900",)j"
                  R"j("createdTime":"2025-03-14T18:30:00Z"}]})j");
    m_server->setAnswer("/drive/v3/files/B2", {200, bytes, "application/zip", 0});
    abrir();
    Confirmacion::limpiarAvisos();
    // With an answer waiting, the question is recorded and answered at once, and no dialog has to
    // be closed.
    Confirmacion::setNextAnswer(true);
    QTest::mouseClick(m_screen->findChildren<QPushButton *>(u"botonRestaurarPunto"_s).first(), Qt::LeftButton);
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Restaurar este punto?"_s);
    // The 900 B come from the size given in the listing, not from the length of the bytes that the
    // server sends for B2.
    QVERIFY(Confirmacion::ultimaPregunta().texto.contains(u"📅 Fecha: 14/03/2025 12:30 PM • Tamaño: 900 B"_s));
    QVERIFY(m_screen->ocupado());
    QTRY_VERIFY_WITH_TIMEOUT(!Confirmacion::avisos().isEmpty(), 15000);
    const Confirmacion::Aviso aviso = Confirmacion::avisos().last();
    QCOMPARE(aviso.titulo, u"¡Restauración Exitosa!"_s);
    // The counts restored, read from the database.
    QVERIFY2(aviso.texto.contains(u"👥 Clientes Registrados: 0 clientes"_s), qPrintable(aviso.texto));
    QCOMPARE(DatabaseHelper::instance().database().scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->ocupado() && !m_screen->cargando(), 10000);
    // The downloaded package must not stay behind in the temporary folder once the restore is
    // over.
    QVERIFY(QDir(AppPaths::tempDir()).entryList({u"descarga_nube.ravelto"_s}).isEmpty());
}

void TestRespaldosNubeScreen::restauracionLocalPreguntaYBloqueaBotones()
{
    const QString paquete = paqueteDe(BackupManagerService::getCloudBackupId());
    Database &db = DatabaseHelper::instance().database();
    db.execute(u"INSERT INTO clientes (nombre, fecha_registro) VALUES ('Después del respaldo', 'x')"_s);
    abrir();
    m_plugins.fileSelector->setNextFile(paquete);

    // First the real question, as the cashier sees it; cancelled, nothing changes.
    QTimer::singleShot(300, this, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            saveScreenshot(d, u"respaldo_confirmar"_s);
            d->reject();
        }
    });
    // Waiting for the counter to grow makes sure that ultimaPregunta() below is the new question
    // and not one left from earlier.
    const int preguntas = Confirmacion::preguntasHechas();
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonRestaurarArchivo"_s), Qt::LeftButton);
    QTRY_VERIFY(Confirmacion::preguntasHechas() > preguntas);
    const Confirmacion::Pregunta pregunta = Confirmacion::ultimaPregunta();
    QCOMPARE(pregunta.titulo, u"¿Restaurar este respaldo?"_s);
    QVERIFY(pregunta.texto.contains(u"Negocio: Taller López"_s));
    QVERIFY(pregunta.texto.contains(u"Fecha: 14/03/2025 18:05:09"_s));
    QVERIFY(pregunta.texto.contains(u"Motivo: Respaldo Manual"_s));
    // The package carries this installation's own id, so the warning about another installation
    // must not appear.
    QVERIFY(!pregunta.texto.contains(u"otra instalación"_s));
    QVERIFY(!m_screen->ocupado());
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt(), 1);

    // Then accepted: every start button waits, the switch does not.
    m_plugins.fileSelector->setNextFile(paquete);
    Confirmacion::setNextAnswer(true);
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonRestaurarArchivo"_s), Qt::LeftButton);
    // The checks from here to the switch must run while the restore is still going, because the
    // buttons come back on when it ends.
    QVERIFY(m_screen->ocupado());
    asentar(1);
    // Only the first 30 characters are compared, up to "desd"; the rest of the message is left
    // open.
    QCOMPARE(m_screen->mensajeEstado().left(30), u"Restaurando base de datos desd"_s);
    for (const QString &b : {u"botonRespaldarAhora"_s, u"botonExportar"_s, u"botonRestaurarArchivo"_s, u"botonActualizar"_s})
        QVERIFY2(!habilitado(b), qPrintable(b));
    QVERIFY(habilitado(u"interruptorAutoCorte"_s));
    // The list loads again after a restore, so both flags have to drop before the final state can
    // be read.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->ocupado() && !m_screen->cargando(), 15000);
    QCOMPARE(SnackBar::lastText(), u"🎉 ¡Restauración local completada con éxito!"_s);
    QCOMPARE(DatabaseHelper::instance().database().scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt(), 0);
    asentar();
    QVERIFY(habilitado(u"botonExportar"_s));
}

void TestRespaldosNubeScreen::restauracionLocalDeOtraInstalacionAvisa()
{
    // The package is sound but carries a foreign id; that alone must add the warning, with the id,
    // to the question. The prepared answer is no, so nothing is restored.
    const QString paquete = paqueteDe(u"QX-OTRA01"_s);
    abrir();
    m_plugins.fileSelector->setNextFile(paquete);
    Confirmacion::setNextAnswer(false);
    const int preguntas = Confirmacion::preguntasHechas();
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonRestaurarArchivo"_s), Qt::LeftButton);
    QTRY_VERIFY(Confirmacion::preguntasHechas() > preguntas);
    QVERIFY(Confirmacion::ultimaPregunta().texto.contains(u"otra instalación (QX-OTRA01)"_s));
    QVERIFY(!m_screen->ocupado());
}

// Three choices that must end before any question: a cancelled chooser, a file of zero bytes and a
// file that is no package. The counter read here is compared once at the end and covers all three.
void TestRespaldosNubeScreen::archivoVacioOCanceladoNoRestaura()
{
    const int preguntas = Confirmacion::preguntasHechas();
    abrir();
    m_plugins.fileSelector->setNextFile(std::nullopt);
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonRestaurarArchivo"_s), Qt::LeftButton);
    asentar();
    // Cancelling is not an error, so it leaves no message at all.
    QVERIFY(SnackBar::log().isEmpty());
    const QString vacio = QDir(AppPaths::tempDir()).filePath(u"vacio.ravelto"_s);
    QDir().mkpath(AppPaths::tempDir());
    // Opening for writing creates the file with no bytes; the temporary QFile closes it at the end
    // of the statement.
    QFile(vacio).open(QIODevice::WriteOnly);
    m_plugins.fileSelector->setNextFile(vacio);
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonRestaurarArchivo"_s), Qt::LeftButton);
    QTRY_COMPARE(SnackBar::lastText(), u"Error al restaurar archivo: No se pudieron leer los bytes del archivo seleccionado."_s);
    // Not a package at all: refused with its sentence before any question.
    const QString texto = QDir(AppPaths::tempDir()).filePath(u"notas.txt"_s);
    // `texto` is the local path here and hides the member function texto() for the rest of this
    // test.
    QFile f(texto);
    f.open(QIODevice::WriteOnly);
    f.write("hola");
    f.close();
    m_plugins.fileSelector->setNextFile(texto);
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonRestaurarArchivo"_s), Qt::LeftButton);
    QTRY_COMPARE(SnackBar::lastText(),
                 u"Error al restaurar archivo: El archivo seleccionado no es un respaldo válido de Ravelto."_s);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
}

void TestRespaldosNubeScreen::exportarGuardaElPaquete()
{
    abrir();
    m_plugins.printing->setSaveAnswer(QDir(AppPaths::tempDir()).filePath(u"usb.ravelto"_s));
    QTest::mouseClick(m_screen->findChild<QPushButton *>(u"botonExportar"_s), Qt::LeftButton);
    QVERIFY(m_screen->ocupado()); // the export keeps the other buttons waiting too
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->ocupado(), 15000);
    QCOMPARE(m_plugins.printing->savedFiles().size(), 1);
    const QString nombre = m_plugins.printing->savedFiles().first().proposedName;
    QVERIFY(nombre.endsWith(u"_Copia_Local_USB.ravelto"_s));
    // A package is a zip archive, and those begin with the bytes "PK".
    QVERIFY(m_plugins.printing->savedFiles().first().bytes.startsWith("PK"));
    QCOMPARE(SnackBar::lastText(), u"💾 Archivo \"%1\" generado listo para guardar en USB o disco duro."_s.arg(nombre));
    // A local export is no cloud backup.
    QVERIFY(!BackupManagerService::getUltimoRespaldoFecha());
}

void TestRespaldosNubeScreen::interruptorDelCorte()
{
    abrir();
    auto *interruptor = m_screen->findChild<QCheckBox *>(u"interruptorAutoCorte"_s);
    // In a new environment nobody has touched the setting yet, so this checks that it is on by
    // default.
    QVERIFY(interruptor->isChecked());
    interruptor->click();
    asentar();
    QVERIFY(!BackupManagerService::isAutoRespaldoCorteActivo());
    // Looked up by name again instead of through `interruptor`, so the check also holds if the
    // click made the screen build its widgets anew.
    QVERIFY(!m_screen->findChild<QCheckBox *>(u"interruptorAutoCorte"_s)->isChecked());
}

// Widgets need a QApplication, which this macro creates. The class with Q_OBJECT is defined in a
// .cpp file, so moc's output has to be included after it.
QTEST_MAIN(TestRespaldosNubeScreen)
#include "test_respaldos_nube_screen.moc"
