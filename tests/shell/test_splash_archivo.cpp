// The start screen opens the shop's file before any other screen: one that cannot be used
// is told there with its reason, and a retry opens the setup once the file is mended.

#include "database/database_helper.h"
#include "database/esquema.h"
#include "features/onboarding/presentation/splash_screen.h"
#include "navigation/page_stack.h"
#include "support/archivo_crudo.h"
#include "support/pantallas.h"
#include "support/temporizador_manual.h"
#include "support/test_env.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestSplashArchivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_reloj = std::make_shared<TemporizadorManual>();
        Temporizador::instalar(m_reloj);
    }
    void cleanup()
    {
        Temporizador::instalar(nullptr);
        m_env.reset();
    }

    void archivoInservibleSeDiceAntesDeCualquierPantalla();

private:
    std::unique_ptr<TestEnv> m_env;
    std::shared_ptr<TemporizadorManual> m_reloj;
};

void TestSplashArchivo::archivoInservibleSeDiceAntesDeCualquierPantalla()
{
    // A file whose sales have no folio: SQLite cannot add that column.
    const QString path = DatabaseHelper::instance().databasePath();
    QStringList base;
    for (const QString &tabla : Esquema::tablasBase()) {
        if (tabla != u"ventas"_s)
            base << Esquema::createTable(tabla, false);
    }
    base << u"CREATE TABLE ventas (id INTEGER PRIMARY KEY AUTOINCREMENT, total REAL NOT NULL)"_s
         << u"PRAGMA user_version = 1"_s;
    escribirArchivoCrudo(path, base);

    PageStack stack;
    stack.resize(1280, 800);
    stack.show();
    auto *splash = new SplashScreen;
    stack.push(splash);
    m_reloj->avanzar(SplashScreen::kEsperaMs);
    QCOMPARE(stack.top(), splash);
    QCOMPARE(splash->findChild<QLabel *>(u"splashEstado"_s)->text(),
             u"El archivo de datos no se puede usar: falta la columna ventas.folio. "
             "Pide ayuda técnica para repararlo."_s);
    auto *reintentar = splash->findChild<QPushButton *>(u"btnReintentar"_s);
    QVERIFY(reintentar->isVisible());
    QTRY_COMPARE(splash->opacidadContenido(), 1.0); // the fade runs on its own clock
    saveScreenshot(&stack, u"splash_archivo_inservible"_s);

    // Mended (the sales table as it should be): the retry goes on to the setup.
    escribirArchivoCrudo(path, {u"DROP TABLE ventas"_s, Esquema::createTable(u"ventas"_s, false)});
    QTest::mouseClick(reintentar, Qt::LeftButton);
    QCOMPARE(stack.top()->objectName(), u"setupScreen"_s);
    QVERIFY(DatabaseHelper::instance().isOpen());
}

QTEST_MAIN(TestSplashArchivo)
#include "test_splash_archivo.moc"
