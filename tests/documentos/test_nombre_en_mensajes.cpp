/*
 * Checks that five customer texts, built by four different services, carry the shop name stored in
 * the settings table. Each data row gives one name to store and the fragment expected in each
 * text; the test writes the name to the database, builds the five texts from small fixed rows and
 * compares. Only the sale message is handed the settings row. The other four calls pass no
 * settings values, so they pass only if the name reaches them from the database.
 */
#include "database/database_helper.h"
#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Every message to a customer names the shop the same way, as the settings row names it;
// with no name set, each message keeps its own wording.
class TestNombreEnMensajes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init and cleanup around every data row, so a name stored by one row does not
    // reach the next.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void todosLosMensajesNombranLaTienda_data();
    void todosLosMensajesNombranLaTienda();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestNombreEnMensajes::todosLosMensajesNombranLaTienda_data()
{
    // A QVariant because the value goes unchanged into the argument list of the SQL update.
    QTest::addColumn<QVariant>("nombre");
    QTest::addColumn<QString>("venta");       // the sale message's first line
    QTest::addColumn<QString>("estado");      // the status notice's first line
    QTest::addColumn<QString>("lista");       // the ready notice's last line
    QTest::addColumn<QString>("trabajo");     // the work-order message's end
    QTest::addColumn<QString>("presupuesto"); // the quote message's first line
    QTest::newRow("el de los ajustes") << QVariant(u"Motos El Güero"_s)
                                       << u"🏍️ *TICKET DE COMPRA - MOTOS EL GÜERO*\n"_s
                                       << u"Le saludamos de Motos El Güero respecto"_s
                                       << u"¡Te esperamos en Motos El Güero!\n"_s
                                       << u"estamos para servirle en Motos El Güero."_s
                                       << u"🏍️ *PRESUPUESTO MOTOS EL GÜERO*\n"_s;
    // Outer blanks are trimmed before use. The sale and quote headings also put the name in
    // capitals, while the other three texts keep its case.
    QTest::newRow("con espacios") << QVariant(u"  Refaccionaria Sol  "_s)
                                  << u"🏍️ *TICKET DE COMPRA - REFACCIONARIA SOL*\n"_s
                                  << u"Le saludamos de Refaccionaria Sol respecto"_s
                                  << u"¡Te esperamos en Refaccionaria Sol!\n"_s
                                  << u"estamos para servirle en Refaccionaria Sol."_s
                                  << u"🏍️ *PRESUPUESTO REFACCIONARIA SOL*\n"_s;
    // The fallbacks differ: the two headings use a single word, two texts use a longer name, and
    // the ready notice drops the name and ends at the greeting.
    QTest::newRow("en blanco") << QVariant(u""_s) << u"🏍️ *TICKET DE COMPRA - RAVELTO*\n"_s
                               << u"Le saludamos de Ravelto Taller respecto"_s
                               << u"horario de atención. ¡Te esperamos!\n"_s
                               << u"estamos para servirle en Ravelto Taller."_s << u"🏍️ *PRESUPUESTO RAVELTO*\n"_s;
}

void TestNombreEnMensajes::todosLosMensajesNombranLaTienda()
{
    QFETCH(QVariant, nombre);
    QFETCH(QString, venta);
    QFETCH(QString, estado);
    QFETCH(QString, lista);
    QFETCH(QString, trabajo);
    QFETCH(QString, presupuesto);
    DatabaseHelper &helper = DatabaseHelper::instance();
    // The result is not used here. An UPDATE changes nothing in a table without rows, so the
    // settings row has to exist before the name is written.
    helper.getConfiguracion();
    helper.database().rawUpdate(u"UPDATE configuracion SET nombre_negocio = ?"_s, {nombre});

    const Row ventaRow{{u"folio"_s, u"VTA-0042"_s}, {u"fecha"_s, u"2025-03-09T10:30:00.000"_s}, {u"total"_s, 25.0}};
    const Row orden{{u"folio"_s, u"OT-0007"_s},     {u"estado"_s, u"terminado"_s}, {u"cliente_nombre"_s, u"Ana"_s},
                    {u"moto_modelo"_s, u"FT150"_s}, {u"total"_s, 900.0},           {u"saldo_pendiente"_s, 0.0}};
    const Row cotizacion{{u"folio"_s, u"COT-0003"_s}, {u"cliente_nombre"_s, u"Ana"_s}, {u"total"_s, 300.0}};
    // The settings are read again after the update, so this call receives the new name.
    const QString mensajeVenta = TicketPrinterService::mensajeTicketWhatsApp({}, ventaRow, helper.getConfiguracion());
    const QString mensajeEstado = OrdenDetalle::mensajeEstado(orden);
    const QString mensajeLista = OrdenDetalle::mensajeMotoLista(orden);
    const QString mensajeTrabajo = OrdenServicioPdfService::mensajeWhatsApp({}, orden);
    const QString mensajePresupuesto = CotizacionPdfService::mensajeWhatsApp(cotizacion, {});

    // Each check looks where the name belongs: at the start, inside or at the end. The line break
    // closing some fragments also proves that nothing follows the name on that line.
    QVERIFY2(mensajeVenta.startsWith(venta), qPrintable(mensajeVenta));
    QVERIFY2(mensajeEstado.contains(estado), qPrintable(mensajeEstado));
    QVERIFY2(mensajeLista.endsWith(lista), qPrintable(mensajeLista));
    QVERIFY2(mensajeTrabajo.endsWith(trabajo), qPrintable(mensajeTrabajo));
    QVERIFY2(mensajePresupuesto.startsWith(presupuesto), qPrintable(mensajePresupuesto));
}

// No GUI application is started, since only text is built here.
QTEST_GUILESS_MAIN(TestNombreEnMensajes)
#include "test_nombre_en_mensajes.moc"
