// A full disk is told as such: by SQLite's own code on a write, and by a file write that
// meets ENOSPC; other failures keep the screen's general sentence.

#include "database/database_helper.h"
#include "support/test_env.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// The sentence given to mensajeParaUsuario as the screen's own. A row that expects it back is a
// failure for which the user gets no more precise text.
const QString kGeneral = u"No se pudo guardar la venta. Intenta de nuevo."_s;
const QString kLleno = u"No hay espacio en el disco para guardar los datos. Libera espacio (borra o mueve archivos "
                       "que no uses) y vuelve a intentarlo."_s;
} // namespace

class TestDiscoLleno : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void sentencias_data();
    void sentencias();
    void baseDeDatosLlena();
    void archivoSinEspacio();

private:
    std::unique_ptr<TestEnv> m_env;
};

// One column carries four exception types through a pointer to std::exception, so
// mensajeParaUsuario has to tell them apart by the dynamic type of the object. The shared_ptr
// keeps that object alive while the table copies it.
void TestDiscoLleno::sentencias_data()
{
    QTest::addColumn<std::shared_ptr<std::exception>>("error");
    QTest::addColumn<QString>("mensaje");
    // This row and the next two throw the same class and differ in the code alone: 13 gives the
    // disk sentence, 10 and 5 fall back to the general one.
    QTest::newRow("SQLITE_FULL") << std::shared_ptr<std::exception>(new DbError(u"database or disk is full"_s, 13))
                                 << kLleno;
    QTest::newRow("SQLITE_IOERR") << std::shared_ptr<std::exception>(new DbError(u"disk I/O error"_s, 10)) << kGeneral;
    QTest::newRow("SQLITE_BUSY") << std::shared_ptr<std::exception>(new DbError(u"database is locked"_s, 5))
                                 << kGeneral;
    QTest::newRow("archivo sin espacio") << std::shared_ptr<std::exception>(new DiscoLleno(u"No space left"_s))
                                         << kLleno;
    QTest::newRow("otro error de archivo")
        << std::shared_ptr<std::exception>(new std::runtime_error("Permission denied")) << kGeneral;
    // A Rechazo already carries a sentence meant for the user, so its own text comes back and
    // kGeneral is not used.
    QTest::newRow("rechazo") << std::shared_ptr<std::exception>(new Rechazo(u"Stock insuficiente."_s))
                             << u"Stock insuficiente."_s;
}

void TestDiscoLleno::sentencias()
{
    QFETCH(std::shared_ptr<std::exception>, error);
    QFETCH(QString, mensaje);
    QCOMPARE(mensajeParaUsuario(*error, kGeneral), mensaje);
}

void TestDiscoLleno::baseDeDatosLlena()
{
    // The file may not grow by a page: SQLite answers the insert with SQLITE_FULL, as on a
    // disk with no room left.
    Database &db = DatabaseHelper::instance().database();
    // The limit is set to the size the file has now, so the count must be read first. The insert's
    // 200000 characters fill more than three pages even at SQLite's largest page size of 65536
    // bytes, so slack in a page cannot hold them.
    const qint64 paginas = db.scalar(u"PRAGMA page_count"_s).toLongLong();
    db.execute(u"PRAGMA max_page_count = %1"_s.arg(paginas));
    try {
        db.execute(u"INSERT INTO caja_conceptos (nombre, tipo) VALUES (?, 'salida')"_s,
                   {QString(200000, u'x')});
        QFAIL("the insert must fail");
    } catch (const DbError &error) {
        // SQLite can answer with an extended code that keeps the primary one in its low byte; the
        // mask compares only that byte.
        QCOMPARE(error.codigo() & 0xFF, 13);
        QCOMPARE(mensajeParaUsuario(error, kGeneral), kLleno);
    }
}

void TestDiscoLleno::archivoSinEspacio()
{
    // /dev/full answers every write with ENOSPC.
    QFile lleno(u"/dev/full"_s);
    // Unbuffered makes the write reach the device at once. With a buffer, QFile could take the
    // 4096 bytes and report them as written, and the error would come only at the flush.
    if (!lleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full here");
    const QByteArray bytes(4096, 'x');
    QVERIFY(lleno.write(bytes) != bytes.size());
    QVERIFY(esDiscoLleno(lleno, bytes.size()));
    try {
        lanzarFalloEscritura(lleno, bytes.size(), u"No se pudo guardar la foto"_s);
    } catch (const DiscoLleno &error) {
        QCOMPARE(mensajeParaUsuario(error, kGeneral), kLleno);
    } catch (...) {
        QFAIL("a write that met ENOSPC is a full disk");
    }

    // A write refused for another reason keeps the general sentence.
    QFile soloLectura(m_env->root() + u"/solo_lectura.txt"_s);
    // The first open creates the file, because opening a missing file for reading alone fails. On
    // the second one QIODevice refuses the write itself and returns -1.
    QVERIFY(soloLectura.open(QIODevice::WriteOnly));
    soloLectura.close();
    QVERIFY(soloLectura.open(QIODevice::ReadOnly));
    QCOMPARE(soloLectura.write(bytes), qint64(-1));
    QVERIFY(!esDiscoLleno(soloLectura, bytes.size()));
    try {
        lanzarFalloEscritura(soloLectura, bytes.size(), u"No se pudo guardar la foto"_s);
    } catch (const DiscoLleno &) {
        QFAIL("a read-only file is no full disk");
    } catch (const std::runtime_error &error) {
        // The exception keeps the caller's prefix and the cause for whoever reads what(), while
        // the user sees only the general sentence.
        QVERIFY(QString::fromUtf8(error.what()).startsWith(u"No se pudo guardar la foto: "_s));
        QCOMPARE(mensajeParaUsuario(error, kGeneral), kGeneral);
    }
}

QTEST_GUILESS_MAIN(TestDiscoLleno)
#include "test_disco_lleno.moc"
