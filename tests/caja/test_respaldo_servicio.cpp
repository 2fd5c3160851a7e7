/*
 * Checks the backup service's text helpers and its answer when no cloud is configured, without a
 * GUI. Two tables feed the functions for sizes and short errors; two tests call the shared
 * instance with a context object and a callback. Those two depend on the event loop: the answer
 * comes after the call has returned, and not at all once the context is gone.
 */
#include "backup/respaldo_servicio.h"
#include "services/google_drive_service.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// The backup the cash cut calls: its size text and the answer until backups land.
class TestRespaldoServicio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tamanoLegible_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("bytes") << qint64(512) << u"512 B"_s;
        QTest::newRow("just under a KB") << qint64(1023) << u"1023 B"_s;
        QTest::newRow("one KB") << qint64(1024) << u"1.0 KB"_s;
        // The unit is chosen before rounding: 1048575 is still below 1024 * 1024, so 1023.999 KB
        // prints as 1024.0 KB.
        QTest::newRow("just under a MB") << qint64(1048575) << u"1024.0 KB"_s;
        QTest::newRow("one MB") << qint64(1048576) << u"1.00 MB"_s;
        QTest::newRow("a shop") << qint64(5400000) << u"5.15 MB"_s;
    }
    void tamanoLegible()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, texto);
        QCOMPARE(RespaldoServicio::tamanoLegible(bytes), texto);
    }

    void mensajeCorto_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("corto");
        QTest::newRow("a sentence stays") << u"Sin conexión con la nube."_s << u"Sin conexión con la nube."_s;
        // The text ends at the first newline, which keeps the response body and its token out of
        // the message.
        QTest::newRow("a body after the first line goes")
            << u"Falló la subida (401)\n{\"error\": \"invalid_token\", \"access_token\": \"ya29.secreto\"}"_s
            << u"Falló la subida (401)"_s;
        QTest::newRow("empty") << QString() << u"No se pudo completar el respaldo."_s;
        // 119 characters and the ellipsis make 120 in all.
        QTest::newRow("a long line is cut") << QString(300, u'x') << QString(119, u'x') + u"…"_s;
    }
    void mensajeCorto()
    {
        QFETCH(QString, error);
        QFETCH(QString, corto);
        QCOMPARE(RespaldoServicio::mensajeCorto(error), corto);
    }

    // Not a success and not silence: a short sentence, delivered later, never re-entering.
    void sinCuentaDiceElMotivo()
    {
        QObject contexto;
        std::optional<RespaldoServicio::Resultado> resultado;
        RespaldoServicio::instancia().subirRespaldoANube(&contexto, u"Corte de Caja X"_s,
                                                         [&](const RespaldoServicio::Resultado &r) { resultado = r; });
        // The event loop has not run yet, so a callback made inside the call would show up here.
        QVERIFY(!resultado);
        QTRY_VERIFY(resultado.has_value());
        QVERIFY(!resultado->ok);
        // The real service, with no cloud client configured in this build: nothing sent, the reason told.
        QCOMPARE(resultado->error, GoogleDriveService::motivoSinNube());
        QVERIFY(!resultado->error.isEmpty());
    }

    void sinContextoNoResponde()
    {
        // Declared outside the block because the callback refers to it; the context dies with the
        // block, before events are handled.
        bool respondido = false;
        {
            QObject contexto;
            RespaldoServicio::instancia().subirRespaldoANube(
                &contexto, u"X"_s, [&](const RespaldoServicio::Resultado &) { respondido = true; });
        }
        QCoreApplication::processEvents();
        // The second pass serves whatever the first one may have posted.
        QCoreApplication::processEvents();
        QVERIFY(!respondido);
    }
};

QTEST_GUILESS_MAIN(TestRespaldoServicio)
#include "test_respaldo_servicio.moc"
