#include "database/database_helper.h"
#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Every message to a customer names the shop the same way: as the settings row names it,
// else the one default.
class TestNombreEnMensajes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void todosLosMensajesNombranLaTienda_data();
    void todosLosMensajesNombranLaTienda();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestNombreEnMensajes::todosLosMensajesNombranLaTienda_data()
{
    QTest::addColumn<QVariant>("nombre");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("el de los ajustes") << QVariant(u"Motos El Güero"_s) << u"Motos El Güero"_s;
    QTest::newRow("con espacios") << QVariant(u"  Refaccionaria Sol  "_s) << u"Refaccionaria Sol"_s;
    QTest::newRow("en blanco") << QVariant(u""_s) << u"Ravelto Taller"_s;
}

void TestNombreEnMensajes::todosLosMensajesNombranLaTienda()
{
    QFETCH(QVariant, nombre);
    QFETCH(QString, esperado);
    DatabaseHelper &helper = DatabaseHelper::instance();
    helper.getConfiguracion();
    helper.database().rawUpdate(u"UPDATE configuracion SET nombre_negocio = ?"_s, {nombre});

    const Row venta{{u"folio"_s, u"VTA-0042"_s}, {u"fecha"_s, u"2025-03-09T10:30:00.000"_s}, {u"total"_s, 25.0}};
    const Row orden{{u"folio"_s, u"OT-0007"_s},     {u"estado"_s, u"terminado"_s}, {u"cliente_nombre"_s, u"Ana"_s},
                    {u"moto_modelo"_s, u"FT150"_s}, {u"total"_s, 900.0},           {u"saldo_pendiente"_s, 0.0}};
    const Row cotizacion{{u"folio"_s, u"COT-0003"_s}, {u"cliente_nombre"_s, u"Ana"_s}, {u"total"_s, 300.0}};
    const QString venta_ = TicketPrinterService::mensajeTicketWhatsApp({}, venta, helper.getConfiguracion());
    const QString estado = OrdenDetalle::mensajeEstado(orden);
    const QString lista = OrdenDetalle::mensajeMotoLista(orden);
    const QString trabajo = OrdenServicioPdfService::mensajeWhatsApp({}, orden);
    const QString presupuesto = CotizacionPdfService::mensajeWhatsApp(cotizacion, {});

    QVERIFY2(venta_.startsWith(u"🏍️ *TICKET DE COMPRA - "_s + esperado.toUpper() + u"*\n"_s), qPrintable(venta_));
    QVERIFY2(estado.contains(u"Le saludamos de "_s + esperado + u" respecto"_s), qPrintable(estado));
    QVERIFY2(lista.contains(u"¡Te esperamos en "_s + esperado + u"!\n"_s), qPrintable(lista));
    QVERIFY2(trabajo.endsWith(u"estamos para servirle en "_s + esperado + u"."_s), qPrintable(trabajo));
    QVERIFY2(presupuesto.startsWith(u"🏍️ *PRESUPUESTO "_s + esperado.toUpper() + u"*\n"_s),
             qPrintable(presupuesto));
}

QTEST_GUILESS_MAIN(TestNombreEnMensajes)
#include "test_nombre_en_mensajes.moc"
