// One copy of the program per data folder: the lock beside the database against a copy
// that runs in another process, one that was killed, and a folder that cannot hold it.

#include "utils/instancia_unica.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;
using Resultado = InstanciaUnica::Resultado;

namespace {
constexpr auto kModoCopia = "--copia-abierta";

// The child: a copy of the program holding the folder until it is told to end or killed.
int copiaAbierta(const QString &carpeta)
{
    InstanciaUnica instancia(carpeta);
    const bool tomada = instancia.tomar() == Resultado::Tomada;
    std::puts(tomada ? "TOMADA" : "NEGADA");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);
    return tomada ? 0 : 1;
}

class Copia {
public:
    explicit Copia(const QString &carpeta)
    {
        m_proceso.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kModoCopia), carpeta});
    }
    ~Copia()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.kill();
            m_proceso.waitForFinished();
        }
    }
    QByteArray estado()
    {
        while (!m_proceso.canReadLine() && m_proceso.waitForReadyRead(30000)) {
        }
        return m_proceso.readLine().trimmed();
    }
    void terminar()
    {
        m_proceso.write("\n");
        m_proceso.closeWriteChannel();
        m_proceso.waitForFinished();
    }
    void matar()
    {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }

private:
    QProcess m_proceso;
};
} // namespace

class TestInstanciaUnica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRunningCopyKeepsTheFolder_data();
    void aRunningCopyKeepsTheFolder();
    void theFolderIsFreeOnceTheCopyEnds_data();
    void theFolderIsFreeOnceTheCopyEnds();
    void aFolderThatCannotHoldTheLockIsRefused();
};

void TestInstanciaUnica::aRunningCopyKeepsTheFolder_data()
{
    QTest::addColumn<qint64>("edadSegundos");
    QTest::newRow("recién abierta") << qint64(0);
    // Qt takes a lock older than its stale time (30 s) for abandoned: a program open for
    // hours must still keep its folder.
    QTest::newRow("abierta hace horas") << qint64(3 * 3600);
}

void TestInstanciaUnica::aRunningCopyKeepsTheFolder()
{
    QFETCH(qint64, edadSegundos);
    QTemporaryDir carpeta;
    Copia primera(carpeta.path());
    QCOMPARE(primera.estado(), QByteArray("TOMADA"));
    const QString candado = carpeta.filePath(QString::fromLatin1(InstanciaUnica::kFileName));
    QVERIFY(QFile::exists(candado));
    if (edadSegundos > 0) {
        QFile archivo(candado);
        QVERIFY(archivo.open(QIODevice::ReadWrite));
        QVERIFY(archivo.setFileTime(QDateTime::currentDateTime().addSecs(-edadSegundos),
                                    QFileDevice::FileModificationTime));
    }

    InstanciaUnica segunda(carpeta.path());
    QCOMPARE(segunda.tomar(), Resultado::OtraCopiaAbierta);
    QCOMPARE(segunda.tomar(), Resultado::OtraCopiaAbierta);
    QVERIFY(QFile::exists(candado));
    QVERIFY(InstanciaUnica::mensaje(Resultado::OtraCopiaAbierta, carpeta.path()).startsWith(
        u"Ravelto Taller & Tienda ya está abierto en esta computadora."_s));
}

void TestInstanciaUnica::theFolderIsFreeOnceTheCopyEnds_data()
{
    QTest::addColumn<bool>("matada");
    QTest::newRow("cerrada") << false;
    // A crash or a power cut leaves the file behind: its process is gone.
    QTest::newRow("matada") << true;
}

void TestInstanciaUnica::theFolderIsFreeOnceTheCopyEnds()
{
    QFETCH(bool, matada);
    QTemporaryDir carpeta;
    const QString candado = carpeta.filePath(QString::fromLatin1(InstanciaUnica::kFileName));
    {
        Copia primera(carpeta.path());
        QCOMPARE(primera.estado(), QByteArray("TOMADA"));
        matada ? primera.matar() : primera.terminar();
    }
    QCOMPARE(QFile::exists(candado), matada);

    auto siguiente = std::make_unique<InstanciaUnica>(carpeta.path());
    QCOMPARE(siguiente->tomar(), Resultado::Tomada);
    {
        Copia otra(carpeta.path());
        QCOMPARE(otra.estado(), QByteArray("NEGADA"));
    }
    siguiente.reset();
    QVERIFY(!QFile::exists(candado));
}

void TestInstanciaUnica::aFolderThatCannotHoldTheLockIsRefused()
{
    QTemporaryDir raiz;
    // A file where the folder should be: nothing can be created inside it, even by root.
    const QString carpeta = raiz.filePath(u"Documents"_s);
    QFile ocupa(carpeta);
    QVERIFY(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    InstanciaUnica instancia(carpeta);
    QCOMPARE(instancia.tomar(), Resultado::SinAcceso);
    const QString mensaje = InstanciaUnica::mensaje(Resultado::SinAcceso, carpeta);
    QVERIFY(mensaje.startsWith(u"No se pudo preparar la carpeta de datos:"_s));
    QVERIFY(mensaje.contains(QDir::toNativeSeparators(carpeta)));
}

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], kModoCopia) == 0) {
        QCoreApplication app(argc, argv);
        return copiaAbierta(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestInstanciaUnica test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_instancia_unica.moc"
