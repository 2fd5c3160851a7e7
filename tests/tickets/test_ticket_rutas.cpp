/*
 * Prints tickets through TicketPrinterService with fake plugins in place of the Bluetooth link,
 * the system printers and the permissions, and checks which route the ticket takes: Bluetooth, a
 * direct job or the print dialog. A case sets up the fakes, builds settings with ajustes(), waits
 * for the ResultadoImpresion and then compares it with the calls, bytes and jobs that the fakes
 * recorded. Fakes and TestEnv are renewed for each case, but the service's own memory of the
 * printer it connected outlives a case, so the addresses used in the link tests matter. Some cases
 * hold the fake's replies back to look at a print half way through.
 */
#include "database/database_helper.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "platform/bluetooth_printer_client.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using Estado = ResultadoImpresion::Estado;
using Ruta = ResultadoImpresion::Ruta;

// Lets these lists be used as data columns and fetched again with QFETCH. The macro has to stand
// outside any namespace and before the types are first used that way.
Q_DECLARE_METATYPE(QList<BluetoothDevice>)
Q_DECLARE_METATYPE(QList<SystemPrinter>)

namespace {

// The id and the name are kept different in the cases, because settings can match either one while
// the recorded job carries the id.
SystemPrinter impresora(const QString &id, const QString &nombre, bool predeterminada = false)
{
    SystemPrinter p;
    p.id = id;
    p.name = nombre;
    p.isDefault = predeterminada;
    return p;
}

// An invalid type leaves its key out, as in settings that never stored one. An empty name or
// address is different: the key is there with empty text.
Row ajustes(const QVariant &tipo, const QString &nombre, const QString &mac)
{
    Row config{{u"impresora_default"_s, nombre}, {u"impresora_mac"_s, mac}, {u"ancho_ticket_mm"_s, 58}};
    if (tipo.isValid())
        config.insert(u"tipo_impresora"_s, tipo);
    return config;
}

// A cash sale whose figures agree: 300 received for 250 leaves 50. The folio is what the tests
// look for in the printed bytes and in the job names.
Row venta()
{
    return Row{{u"folio"_s, u"VTA-0042"_s}, {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
               {u"subtotal"_s, 250.0},      {u"descuento"_s, 0.0},
               {u"total"_s, 250.0},         {u"forma_pago"_s, u"Efectivo"_s},
               {u"recibido"_s, 300.0},      {u"cambio"_s, 50.0}};
}

Rows items()
{
    return {Row{{u"clave"_s, u"BAL-1"_s},
                {u"descripcion"_s, u"Balatas"_s},
                {u"cantidad"_s, 1},
                {u"precio_unitario"_s, 250.0},
                {u"importe"_s, 250.0}}};
}

} // namespace

// The slots under `private slots` are run by Qt Test, with init() and cleanup() around each data
// row. The private imprimir() isn't a slot, so it is not taken for a test.
class TestTicketRutas : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        // New fakes start with empty records, so the call counts in a test cover that case alone.
        m_fakes = installFakePlugins();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the fakes go first, then the environment they
        // were installed in.
        m_fakes = {};
        m_env.reset();
    }

    void rutaDelTicket_data();
    void rutaDelTicket();
    void falloAlConstruirNoIntentaOtraRuta_data();
    void falloAlConstruirNoIntentaOtraRuta();
    void dialogoSinPluginEsFallo();
    void conexionAjenaSeReconecta();
    void conexionPropiaNoSeRehace();
    void cambioDeDireccionSeReconecta();
    void pantallaCerradaImprimeSinAvisar();
    void dosTicketsALaVezUnoTrasOtro();
    void sinAjustesLeeLaFila();
    void listadoBluetooth_data();
    void listadoBluetooth();
    void paginaDePrueba_data();
    void paginaDePrueba();
    void ventaDePruebaFija();

private:
    // Turns the service's callback into a return value. It waits in the event loop, so it can't be
    // used while the fake holds its replies back; those tests call the service directly.
    ResultadoImpresion imprimir(const Row &config, const Row &laVenta = venta())
    {
        // Empty until the callback has run, which tells "no answer yet" apart from any real
        // result.
        std::optional<ResultadoImpresion> resultado;
        // Declared after `resultado`, so it is destroyed first. The service doesn't call back once
        // the context is gone, so a late answer can't write to a variable that no longer exists.
        QObject contexto;
        TicketPrinterService::imprimirTicket(&contexto, items(), laVenta, config,
                                             [&](const ResultadoImpresion &r) { resultado = r; });
        // On a timeout QTRY_VERIFY does a bare `return`, which won't compile in a function that
        // returns a value; the lambda gives it a void one.
        [&] { QTRY_VERIFY(resultado.has_value()); }();
        // After a timeout the failure is already recorded and the caller just gets a default
        // result, as the lambda's return doesn't leave this function.
        return resultado.value_or(ResultadoImpresion{});
    }

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

void TestTicketRutas::rutaDelTicket_data()
{
    // The columns come in three groups: the settings (type, name, address), how the fakes behave
    // (paired devices to dialog answer), and what is expected, from `estado` on.
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QList<BluetoothDevice>>("vinculados");
    QTest::addColumn<QList<SystemPrinter>>("impresoras");
    QTest::addColumn<bool>("adaptador");
    QTest::addColumn<bool>("conecta");
    QTest::addColumn<bool>("escribe");
    QTest::addColumn<bool>("dialogoAcepta");
    // State and route travel as int and are converted back to int for comparing, so the enums need
    // no metatype of their own.
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("ruta");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("bluetoothA"); // the address that got the bytes
    QTest::addColumn<QString>("impresaEn");  // the system printer of the direct job
    QTest::addColumn<QString>("trabajo");    // the job name on the system side

    const QVariant bt(u"bluetooth"_s);
    const QVariant sistema(u"sistema"_s);
    const QVariant usb(u"usb"_s);
    const QList<BluetoothDevice> ninguno;
    const QList<SystemPrinter> sinImpresoras;
    const int impreso = int(Estado::Impreso);

    // The spaces around the address must be trimmed before connecting, and the message shows the
    // configured name.
    QTest::newRow("bluetooth con dirección")
        << bt << u"Termica"_s << u" AA:BB:CC:DD:EE:01 "_s << ninguno << sinImpresoras << true << true << true << true
        << impreso << int(Ruta::Bluetooth) << u"Ticket impreso vía Bluetooth (Termica)"_s << u"AA:BB:CC:DD:EE:01"_s
        << QString() << QString();
    // With no name to show, the message falls back to the address.
    QTest::newRow("bluetooth con dirección y sin nombre")
        << bt << QString() << u"AA:BB:CC:DD:EE:01"_s << ninguno << sinImpresoras << true << true << true << true
        << impreso << int(Ruta::Bluetooth) << u"Ticket impreso vía Bluetooth (AA:BB:CC:DD:EE:01)"_s
        << u"AA:BB:CC:DD:EE:01"_s << QString() << QString();
    // The name is looked up among the paired devices without regard to case, and the second one
    // gives the address. The message keeps the spelling of the settings, not that of the device.
    QTest::newRow("bluetooth sin dirección: vinculado por nombre, otra capitalización")
        << bt << u"mi impresora"_s << QString()
        << QList<BluetoothDevice>{{u"Otra"_s, u"00:00:00:00:00:09"_s}, {u"Mi Impresora"_s, u"11:22:33:44:55:66"_s}}
        << sinImpresoras << true << true << true << true << impreso << int(Ruta::Bluetooth)
        << u"Ticket impreso vía Bluetooth (mi impresora)"_s << u"11:22:33:44:55:66"_s << QString() << QString();
    // With neither address nor name there is nothing to connect to, so the system printers are
    // tried. "POS-58" is chosen over "Oficina", which comes first in the list but has no keyword
    // in its name.
    QTest::newRow("bluetooth sin dirección ni nombre: directa por palabra clave")
        << bt << QString() << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"oficina"_s, u"Oficina"_s), impresora(u"pos58"_s, u"POS-58"_s)} << true
        << true << true << true << impreso << int(Ruta::Directa)
        << u"Ticket impreso en impresora térmica (Predeterminada)"_s << QString() << u"pos58"_s << u"Ticket_VTA-0042"_s;
    // The name finds no paired device, but it is part of "XPrinter XP-58" once case is ignored, so
    // the ticket goes there as a direct job.
    QTest::newRow("bluetooth nombre sin vinculado: a las impresoras del sistema")
        << bt << u"Xprinter"_s << QString() << QList<BluetoothDevice>{{u"Otra"_s, u"00:00:00:00:00:09"_s}}
        << QList<SystemPrinter>{impresora(u"hp"_s, u"HP LaserJet"_s), impresora(u"xp"_s, u"XPrinter XP-58"_s)} << true
        << true << true << true << impreso << int(Ruta::Directa) << u"Ticket impreso en impresora térmica (Xprinter)"_s
        << QString() << u"xp"_s << u"Ticket_VTA-0042"_s;
    // A refused connection isn't the end: the same name is tried on the system printers. No bytes
    // may reach the Bluetooth fake.
    QTest::newRow("bluetooth no conecta: directa con el nombre del dispositivo")
        << bt << u"Xprinter"_s << u"AA:BB:CC:DD:EE:01"_s << ninguno
        << QList<SystemPrinter>{impresora(u"hp"_s, u"HP LaserJet"_s), impresora(u"xp"_s, u"XPrinter XP-58"_s)} << true
        << false << true << true << impreso << int(Ruta::Directa) << u"Ticket impreso en impresora térmica (Xprinter)"_s
        << QString() << u"xp"_s << u"Ticket_VTA-0042"_s;
    // The link opens but the write is refused, so `bluetoothA` is empty: it names the address that
    // received bytes, not the one connected. With no printers either, the dialog is left, and its
    // job name carries the configured type.
    QTest::newRow("bluetooth no escribe y sin impresoras: diálogo")
        << bt << QString() << u"AA:BB:CC:DD:EE:01"_s << ninguno << sinImpresoras << true << true << false << true
        << impreso << int(Ruta::Dialogo) << QString() << QString() << QString() << u"Ticket_BLUETOOTH_VTA-0042"_s;
    QTest::newRow("adaptador apagado con dirección: diálogo")
        << bt << QString() << u"AA:BB:CC:DD:EE:01"_s << ninguno << sinImpresoras << false << true << true << true
        << impreso << int(Ruta::Dialogo) << QString() << QString() << QString() << u"Ticket_BLUETOOTH_VTA-0042"_s;
    // A missing type behaves like "bluetooth", so settings without the key still reach the printer
    // at the stored address.
    QTest::newRow("tipo ausente es bluetooth")
        << QVariant() << QString() << u"AA:BB:CC:DD:EE:01"_s << ninguno << sinImpresoras << true << true << true << true
        << impreso << int(Ruta::Bluetooth) << u"Ticket impreso vía Bluetooth (AA:BB:CC:DD:EE:01)"_s
        << u"AA:BB:CC:DD:EE:01"_s << QString() << QString();
    // "Caja" is listed first and is contained in "caja 2", so looking for partial matches straight
    // away would pick the wrong printer. An exact match has to be sought over the whole list
    // first.
    QTest::newRow("sistema: nombre exacto antes que contenido")
        << sistema << u"caja 2"_s << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"caja"_s, u"Caja"_s), impresora(u"caja2"_s, u"Caja 2"_s)} << true << true
        << true << true << impreso << int(Ruta::Directa) << u"Ticket impreso en impresora térmica (caja 2)"_s
        << QString() << u"caja2"_s << u"Ticket_VTA-0042"_s;
    // The configured text is the printer's id in another case; its display name, "Mostrador", has
    // nothing in common with it.
    QTest::newRow("sistema: por identificador")
        << sistema << u"IPP://HOST/printers/termica"_s << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"ipp://host/printers/oficina"_s, u"Oficina"_s),
                                impresora(u"ipp://host/printers/termica"_s, u"Mostrador"_s)}
        << true << true << true << true << impreso << int(Ruta::Directa)
        << u"Ticket impreso en impresora térmica (IPP://HOST/printers/termica)"_s << QString()
        << u"ipp://host/printers/termica"_s << u"Ticket_VTA-0042"_s;
    QTest::newRow("usb: parte del nombre de una impresora")
        << usb << u"epson"_s << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"hp"_s, u"HP LaserJet"_s), impresora(u"tm"_s, u"EPSON TM-T20II"_s)} << true
        << true << true << true << impreso << int(Ruta::Directa) << u"Ticket impreso en impresora térmica (epson)"_s
        << QString() << u"tm"_s << u"Ticket_VTA-0042"_s;
    // The match also works the other way round: the printer's name, "Star TSP100", is inside the
    // longer configured text.
    QTest::newRow("usb: el nombre de la impresora dentro del configurado")
        << usb << u"Star TSP100 de caja"_s << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"hp"_s, u"HP LaserJet"_s), impresora(u"star"_s, u"Star TSP100"_s)} << true
        << true << true << true << impreso << int(Ruta::Directa)
        << u"Ticket impreso en impresora térmica (Star TSP100 de caja)"_s << QString() << u"star"_s
        << u"Ticket_VTA-0042"_s;
    // A name that matches nothing doesn't stop the ticket. "Receipt Printer" is taken by keyword
    // ahead of "Laser", and the message still shows the configured name.
    QTest::newRow("sistema: nombre sin coincidencia, palabra clave")
        << sistema << u"Bodega"_s << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"laser"_s, u"Laser"_s), impresora(u"rec"_s, u"Receipt Printer"_s)} << true
        << true << true << true << impreso << int(Ruta::Directa) << u"Ticket impreso en impresora térmica (Bodega)"_s
        << QString() << u"rec"_s << u"Ticket_VTA-0042"_s;
    // "Laser" is first in the list but is neither the default nor a ticket printer by name, so it
    // is passed over for the default one, which stands before "POS Caja".
    QTest::newRow("sistema: predeterminada listada antes que una pos")
        << sistema << QString() << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"laser"_s, u"Laser"_s), impresora(u"ofi"_s, u"Oficina"_s, true),
                                impresora(u"pos"_s, u"POS Caja"_s)}
        << true << true << true << true << impreso << int(Ruta::Directa)
        << u"Ticket impreso en impresora térmica (Predeterminada)"_s << QString() << u"ofi"_s << u"Ticket_VTA-0042"_s;
    // The last resort before the dialog: with no name, default or keyword to go by, the first
    // printer listed gets the ticket.
    QTest::newRow("sistema: sin palabra clave ni predeterminada, la primera")
        << sistema << QString() << QString() << ninguno
        << QList<SystemPrinter>{impresora(u"laser"_s, u"Laser"_s), impresora(u"ink"_s, u"Inkjet"_s)} << true << true
        << true << true << impreso << int(Ruta::Directa) << u"Ticket impreso en impresora térmica (Predeterminada)"_s
        << QString() << u"laser"_s << u"Ticket_VTA-0042"_s;
    QTest::newRow("sistema sin impresoras: diálogo aceptado")
        << sistema << QString() << QString() << ninguno << sinImpresoras << true << true << true << true << impreso
        << int(Ruta::Dialogo) << QString() << QString() << QString() << u"Ticket_SISTEMA_VTA-0042"_s;
    // Cancelling is its own state, neither printed nor failed, and leaves no job behind, hence the
    // empty job name. The dialog is still expected to have been opened.
    QTest::newRow("diálogo cancelado no es impresión")
        << sistema << QString() << QString() << ninguno << sinImpresoras << true << true << true << false
        << int(Estado::Cancelado) << int(Ruta::Dialogo) << QString() << QString() << QString() << QString();
    // The type goes into the job name in capitals with the space replaced: "Red local" becomes
    // RED_LOCAL.
    QTest::newRow("tipo desconocido con espacios: nombre de trabajo seguro")
        << QVariant(u"Red local"_s) << QString() << QString() << ninguno << sinImpresoras << true << true << true
        << true << impreso << int(Ruta::Dialogo) << QString() << QString() << QString()
        << u"Ticket_RED_LOCAL_VTA-0042"_s;
}

void TestTicketRutas::rutaDelTicket()
{
    QFETCH(QVariant, tipo);
    QFETCH(QString, nombre);
    QFETCH(QString, mac);
    QFETCH(QList<BluetoothDevice>, vinculados);
    QFETCH(QList<SystemPrinter>, impresoras);
    QFETCH(bool, adaptador);
    QFETCH(bool, conecta);
    QFETCH(bool, escribe);
    QFETCH(bool, dialogoAcepta);
    QFETCH(int, estado);
    QFETCH(int, ruta);
    QFETCH(QString, mensaje);
    QFETCH(QString, bluetoothA);
    QFETCH(QString, impresaEn);
    QFETCH(QString, trabajo);

    // The fakes have to be set up before imprimir(), because the service asks them about adapter,
    // devices and printers while it chooses the route.
    FakeBluetoothPrinter &bt = *m_fakes.bluetoothPrinter;
    bt.setAdapterOn(adaptador);
    bt.setPairedDevices(vinculados);
    bt.setConnectResult(conecta);
    bt.setWriteResult(escribe);
    m_fakes.printing->setPrinters(impresoras);
    m_fakes.printing->setDialogAccepts(dialogoAcepta);

    const ResultadoImpresion r = imprimir(ajustes(tipo, nombre, mac));
    QCOMPARE(int(r.estado), estado);
    QCOMPARE(int(r.ruta), ruta);
    QCOMPARE(r.mensaje, mensaje);
    // Whatever the route, a message that says "impreso" may come just with the printed state, so
    // the user is never told of a print that didn't happen.
    QVERIFY(!r.mensaje.contains(u"impreso"_s) || r.estado == Estado::Impreso);

    if (bluetoothA.isEmpty()) {
        QVERIFY(bt.writes().isEmpty());
    } else {
        // Exactly one write, so the ticket is neither repeated nor sent in pieces.
        QCOMPARE(bt.writes().size(), 1);
        QCOMPARE(bt.connectedAddress(), bluetoothA);
        // The folio can be searched for as it stands because it is plain ASCII among the printer
        // commands.
        QVERIFY(bt.writtenBytes().contains("VTA-0042"));
    }
    const QList<FakePrintJob> trabajos = m_fakes.printing->jobs();
    if (trabajo.isEmpty()) {
        QVERIFY(trabajos.isEmpty());
    } else {
        QCOMPARE(trabajos.size(), 1);
        QCOMPARE(trabajos.first().jobName, trabajo);
        QCOMPARE(trabajos.first().printer, impresaEn);
        // The expected dialog flag follows from the table: a direct job names its printer in
        // `impresaEn`, and a dialog job leaves that empty.
        QCOMPARE(trabajos.first().viaDialog, impresaEn.isEmpty());
        QVERIFY(trabajos.first().pdf.startsWith("%PDF"));
    }
    // Counted apart from the jobs, since a cancelled dialog was opened but gives no job.
    if (int(Ruta::Dialogo) == ruta)
        QCOMPARE(m_fakes.printing->callsTo(u"printDialog"_s).size(), 1);
}

void TestTicketRutas::falloAlConstruirNoIntentaOtraRuta_data()
{
    // `clave` and `valor` replace one figure of the sale with text, so that the ticket itself
    // can't be built.
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("mensaje");

    // The Bluetooth case fails while the printer bytes are built and the next one while the PDF
    // is. Both must give the same kind of message, naming the key with the bad value.
    QTest::newRow("bytes ESC/POS") << QVariant(u"bluetooth"_s) << u"AA:BB:CC:DD:EE:01"_s << u"total"_s
                                   << QVariant(u"doscientos"_s)
                                   << u"No se pudo imprimir el ticket: El dato “total” del ticket no es un número."_s;
    QTest::newRow("PDF") << QVariant(u"sistema"_s) << QString() << u"cambio"_s << QVariant(u"cincuenta"_s)
                         << u"No se pudo imprimir el ticket: El dato “cambio” del ticket no es un número."_s;
}

void TestTicketRutas::falloAlConstruirNoIntentaOtraRuta()
{
    QFETCH(QVariant, tipo);
    QFETCH(QString, mac);
    QFETCH(QString, clave);
    QFETCH(QVariant, valor);
    QFETCH(QString, mensaje);
    // A usable printer is on offer on purpose: if the service moved on to another route after the
    // error, a direct job would show up here.
    m_fakes.printing->setPrinters({impresora(u"pos"_s, u"POS-80"_s)});
    Row laVenta = venta();
    laVenta.insert(clave, valor);

    const ResultadoImpresion r = imprimir(ajustes(tipo, QString(), mac), laVenta);
    // Bad data would fail on any route, so this is a failure at once, unlike a connection that
    // can't be made, which leads to the next route.
    QCOMPARE(r.estado, Estado::Fallido);
    QCOMPARE(r.mensaje, mensaje);
    // Nothing may have been sent anywhere: no bytes to the link, no direct job and no dialog.
    QVERIFY(m_fakes.bluetoothPrinter->writes().isEmpty());
    QVERIFY(m_fakes.printing->callsTo(u"printPdf"_s).isEmpty());
    QVERIFY(m_fakes.printing->callsTo(u"printDialog"_s).isEmpty());
}

void TestTicketRutas::dialogoSinPluginEsFallo()
{
    // A dialog that never opened is neither a print nor a cancel.
    m_fakes.printing->setFailure(u"printing: no widget application"_s);
    const ResultadoImpresion r = imprimir(ajustes(u"sistema"_s, QString(), QString()));
    QCOMPARE(r.estado, Estado::Fallido);
    // The message is the service's own Spanish text; the plugin's technical one isn't shown to the
    // user.
    QCOMPARE(r.mensaje, u"No se pudo imprimir el ticket: no se pudo abrir el diálogo de impresión."_s);
}

void TestTicketRutas::conexionAjenaSeReconecta()
{
    // The link was left connected to another printer by someone else.
    QObject contexto;
    bool conectado = false;
    // Goes through the client and not the service, so the service has no record of this
    // connection. The fake answers at once while replies aren't held, so the flag can be checked
    // on the next line.
    BluetoothPrinterClient::connectPrinter(&contexto, u"00:00:00:00:00:99"_s, [&](bool ok) { conectado = ok; });
    QVERIFY(conectado);

    // An address no other case prints to, so the service never connected it.
    const ResultadoImpresion r = imprimir(ajustes(u"bluetooth"_s, u"Termica"_s, u"AA:BB:CC:DD:EE:07"_s));
    QCOMPARE(r.estado, Estado::Impreso);
    // Being connected isn't enough: the link has to be dropped and opened again to the configured
    // address, or the ticket would come out of the other printer.
    QCOMPARE(m_fakes.bluetoothPrinter->callsTo(u"disconnect"_s).size(), 1);
    QCOMPARE(m_fakes.bluetoothPrinter->connectedAddress(), u"AA:BB:CC:DD:EE:07"_s);
    QCOMPARE(m_fakes.bluetoothPrinter->writes().size(), 1);
}

void TestTicketRutas::conexionPropiaNoSeRehace()
{
    // The same settings are used for both prints, so the second finds the link it needs already
    // open.
    const Row config = ajustes(u"bluetooth"_s, u"Termica"_s, u"AA:BB:CC:DD:EE:01"_s);
    QCOMPARE(imprimir(config).estado, Estado::Impreso);
    QCOMPARE(imprimir(config).estado, Estado::Impreso);
    // One connection for two writes: the second ticket reuses the link. The fake is new in this
    // test, so the first print has to connect even if the service knew the address from an earlier
    // case.
    QCOMPARE(m_fakes.bluetoothPrinter->callsTo(u"connect"_s).size(), 1);
    QVERIFY(m_fakes.bluetoothPrinter->callsTo(u"disconnect"_s).isEmpty());
    QCOMPARE(m_fakes.bluetoothPrinter->writes().size(), 2);
}

void TestTicketRutas::cambioDeDireccionSeReconecta()
{
    QCOMPARE(imprimir(ajustes(u"bluetooth"_s, QString(), u"AA:BB:CC:DD:EE:01"_s)).estado, Estado::Impreso);
    // The settings now name another printer; the open link still goes to the first.
    QCOMPARE(imprimir(ajustes(u"bluetooth"_s, QString(), u"AA:BB:CC:DD:EE:02"_s)).estado, Estado::Impreso);
    // A single disconnection, between the two tickets: the first print found no link open and had
    // nothing to close.
    QCOMPARE(m_fakes.bluetoothPrinter->callsTo(u"disconnect"_s).size(), 1);
    QCOMPARE(m_fakes.bluetoothPrinter->connectedAddress(), u"AA:BB:CC:DD:EE:02"_s);
    const QList<FakeCall> conexiones = m_fakes.bluetoothPrinter->callsTo(u"connect"_s);
    QCOMPARE(conexiones.size(), 2);
    // The link's current address alone could hide a wrong attempt; the arguments of the last call
    // show that the second connection was asked for with the new address.
    QCOMPARE(conexiones.last().args.value(u"address"_s).toString(), u"AA:BB:CC:DD:EE:02"_s);
}

void TestTicketRutas::pantallaCerradaImprimeSinAvisar()
{
    // From here on the fake keeps its answers until releaseReplies(), which makes it possible to
    // close the screen in the middle of a print.
    m_fakes.bluetoothPrinter->setHoldReplies(true);
    bool avisado = false;
    // Owned by a unique_ptr so that it can be destroyed at a chosen moment, as a screen is when
    // the user leaves it.
    auto pantalla = std::make_unique<QObject>();
    TicketPrinterService::imprimirTicket(pantalla.get(), items(), venta(),
                                         ajustes(u"bluetooth"_s, QString(), u"AA:BB:CC:DD:EE:01"_s),
                                         [&](const ResultadoImpresion &) { avisado = true; });
    // The screen goes before the first answer arrives, so the rest of the print runs without it.
    pantalla.reset();
    // Each held answer lets the next call go out: isConnected, connect, write.
    for (int i = 0; i < 3; ++i) {
        // Exactly one answer is pending at each step, as the next call isn't made until the one
        // before it has been answered.
        QCOMPARE(m_fakes.bluetoothPrinter->heldReplies(), 1);
        m_fakes.bluetoothPrinter->releaseReplies();
    }
    // Closing the screen silences the callback but doesn't cancel the ticket, which is still
    // written once.
    QCOMPARE(m_fakes.bluetoothPrinter->writes().size(), 1);
    QVERIFY(!avisado);
}

void TestTicketRutas::dosTicketsALaVezUnoTrasOtro()
{
    // The result dialog's button pressed while the automatic print is still connecting.
    m_fakes.bluetoothPrinter->setHoldReplies(true);
    // Both tickets go to the same address, so the second can use the link opened for the first.
    const Row config = ajustes(u"bluetooth"_s, QString(), u"AA:BB:CC:DD:EE:03"_s);
    // Another folio, to tell the two tickets apart in the bytes.
    Row segunda = venta();
    segunda.insert(u"folio"_s, u"VTA-0043"_s);
    // Collects the folios in the order in which the callbacks run, so it shows the sequence as
    // well as the fact that both finished.
    QList<QString> terminados;
    QObject contexto;
    TicketPrinterService::imprimirTicket(&contexto, items(), venta(), config,
                                         [&](const ResultadoImpresion &) { terminados << u"VTA-0042"_s; });
    TicketPrinterService::imprimirTicket(&contexto, items(), segunda, config,
                                         [&](const ResultadoImpresion &) { terminados << u"VTA-0043"_s; });
    // Only the first talks to the link until it is done.
    QCOMPARE(m_fakes.bluetoothPrinter->heldReplies(), 1);
    // Releasing one answer may lead to another call, so this repeats until nothing is pending. The
    // limit of 10 ends the loop even if new calls never stopped coming, and the checks below would
    // then show what is wrong.
    for (int i = 0; i < 10 && m_fakes.bluetoothPrinter->heldReplies() > 0; ++i)
        m_fakes.bluetoothPrinter->releaseReplies();
    QCOMPARE(terminados, (QList<QString>{u"VTA-0042"_s, u"VTA-0043"_s}));
    // The waiting ticket starts when the link is already open and doesn't connect again.
    QCOMPARE(m_fakes.bluetoothPrinter->callsTo(u"connect"_s).size(), 1);
    const QList<QByteArray> escritos = m_fakes.bluetoothPrinter->writes();
    QCOMPARE(escritos.size(), 2);
    // The writes must keep the order of the requests, with one whole ticket in each and no mixing
    // of the two.
    QVERIFY(escritos.at(0).contains("VTA-0042"));
    QVERIFY(escritos.at(1).contains("VTA-0043"));
}

void TestTicketRutas::sinAjustesLeeLaFila()
{
    // Just the type and the name are given here. They must differ from what the service would
    // choose by itself, or reading the row couldn't be told from ignoring it.
    Row guardar{{u"tipo_impresora"_s, u"sistema"_s}, {u"impresora_default"_s, u"Mostrador"_s}};
    DatabaseHelper::instance().saveConfiguracion(guardar);
    // "Oficina" comes first and would be the fallback with no name to go by, so a job on "mos"
    // shows that the stored name was used.
    m_fakes.printing->setPrinters({impresora(u"ofi"_s, u"Oficina"_s), impresora(u"mos"_s, u"Mostrador"_s)});
    std::optional<ResultadoImpresion> r;
    QObject contexto;
    // std::nullopt asks the service to read the stored settings; an empty Row would count as
    // settings that were given.
    TicketPrinterService::imprimirTicket(&contexto, items(), venta(), std::nullopt,
                                         [&](const ResultadoImpresion &x) { r = x; });
    // Stops the test if no answer comes, which has to happen before `r` is dereferenced below.
    QTRY_VERIFY(r.has_value());
    QCOMPARE(r->mensaje, u"Ticket impreso en impresora térmica (Mostrador)"_s);
    QCOMPARE(m_fakes.printing->jobs().first().printer, u"mos"_s);
}

void TestTicketRutas::listadoBluetooth_data()
{
    QTest::addColumn<bool>("adaptador");
    QTest::addColumn<QList<BluetoothDevice>>("esperados");
    QTest::addColumn<QString>("error");

    // Spaces are cut from the name and the address, and a name made of spaces alone becomes
    // "Impresora Bluetooth" so that the list has something to show.
    QTest::newRow("vinculados, nombres recortados")
        << true
        << QList<BluetoothDevice>{{u"Termica"_s, u"AA:BB:CC:DD:EE:01"_s},
                                  {u"Impresora Bluetooth"_s, u"AA:BB:CC:DD:EE:02"_s}}
        << QString();
    // The list is empty, just as when nothing is paired; the error text is what tells the two
    // situations apart.
    QTest::newRow("adaptador apagado") << false << QList<BluetoothDevice>{}
                                       << u"El Bluetooth del celular está apagado. Enciéndelo y vuelve a buscar."_s;
}

void TestTicketRutas::listadoBluetooth()
{
    QFETCH(bool, adaptador);
    QFETCH(QList<BluetoothDevice>, esperados);
    QFETCH(QString, error);
    m_fakes.bluetoothPrinter->setAdapterOn(adaptador);
    // The devices are set even when the adapter is off, so the empty list in that case comes from
    // the adapter and not from a lack of devices.
    m_fakes.bluetoothPrinter->setPairedDevices(
        {{u"  Termica "_s, u" AA:BB:CC:DD:EE:01"_s}, {u"   "_s, u"AA:BB:CC:DD:EE:02"_s}});
    std::optional<QList<BluetoothDevice>> lista;
    QObject contexto;
    TicketPrinterService::obtenerDispositivosBluetoothVinculados(&contexto,
                                                                 [&](const QList<BluetoothDevice> &l) { lista = l; });
    QTRY_VERIFY(lista.has_value());
    QCOMPARE(*lista, esperados);
    // Read after the list has arrived, since the callback carries the devices alone and no reason
    // for an empty list.
    QCOMPARE(TicketPrinterService::ultimoErrorBluetooth(), error);
    QVERIFY(!TicketPrinterService::permisoBluetoothDenegado());
    QVERIFY(TicketPrinterService::solicitarPermisosBluetooth());
    TicketPrinterService::abrirAjustesApp(&contexto);
    // One request to the service opens the settings exactly once.
    QCOMPARE(m_fakes.permissions->settingsOpened(), 1);
}

void TestTicketRutas::paginaDePrueba_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QList<SystemPrinter>>("impresoras");
    QTest::addColumn<bool>("dialogoAcepta");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("ruta");
    QTest::addColumn<QString>("trabajo");

    // Most cases have this printer at hand, so the ones that end in the dialog do so by rule and
    // not for lack of a printer.
    const QList<SystemPrinter> pos{impresora(u"pos"_s, u"POS-58"_s)};
    // A real ticket with these settings would go straight to the matching printer, but the test
    // page for "sistema" opens the dialog even with an exact match.
    QTest::newRow("sistema con impresora válida: siempre el diálogo")
        << u"sistema"_s << u"POS-58"_s << QString() << pos << true << int(Estado::Impreso) << int(Ruta::Dialogo)
        << u"Ticket_Prueba_SISTEMA"_s;
    QTest::newRow("usb con impresora: directa") << u"usb"_s << u"POS-58"_s << QString() << pos << true
                                                << int(Estado::Impreso) << int(Ruta::Directa) << u"Ticket_Prueba_USB"_s;
    QTest::newRow("usb sin impresoras: diálogo")
        << u"usb"_s << QString() << QString() << QList<SystemPrinter>{} << true << int(Estado::Impreso)
        << int(Ruta::Dialogo) << u"Ticket_Prueba_USB"_s;
    // Another difference from a real ticket, which would go on to try the system printers: here an
    // unknown Bluetooth name leads to the dialog although "POS-58" is available.
    QTest::newRow("bluetooth nombre sin vinculado: diálogo")
        << u"bluetooth"_s << u"Desconocida"_s << QString() << pos << true << int(Estado::Impreso) << int(Ruta::Dialogo)
        << u"Ticket_Prueba_BLUETOOTH"_s;
    // The bytes go over the link, so no job reaches the system side and the expected job name is
    // empty.
    QTest::newRow("bluetooth con dirección") << u"bluetooth"_s << QString() << u"AA:BB:CC:DD:EE:01"_s << pos << true
                                             << int(Estado::Impreso) << int(Ruta::Bluetooth) << QString();
    QTest::newRow("diálogo cancelado") << u"sistema"_s << QString() << QString() << pos << false
                                       << int(Estado::Cancelado) << int(Ruta::Dialogo) << QString();
}

void TestTicketRutas::paginaDePrueba()
{
    QFETCH(QString, tipo);
    QFETCH(QString, nombre);
    QFETCH(QString, mac);
    QFETCH(QList<SystemPrinter>, impresoras);
    QFETCH(bool, dialogoAcepta);
    QFETCH(int, estado);
    QFETCH(int, ruta);
    QFETCH(QString, trabajo);
    m_fakes.printing->setPrinters(impresoras);
    m_fakes.printing->setDialogAccepts(dialogoAcepta);

    std::optional<ResultadoImpresion> r;
    QObject contexto;
    TicketPrinterService::imprimirTicketPrueba(&contexto, ajustes(tipo, nombre, mac),
                                               [&](const ResultadoImpresion &x) { r = x; });
    QTRY_VERIFY(r.has_value());
    QCOMPARE(int(r->estado), estado);
    QCOMPARE(int(r->ruta), ruta);
    // The test page reports just state and route. The message stays empty even on the Bluetooth
    // and direct routes, where a real ticket has one.
    QVERIFY(r->mensaje.isEmpty());
    const QList<FakePrintJob> trabajos = m_fakes.printing->jobs();
    // An empty expected name stands for no job at all, as with Bluetooth or a cancelled dialog.
    QCOMPARE(trabajos.size(), trabajo.isEmpty() ? 0 : 1);
    if (!trabajo.isEmpty())
        QCOMPARE(trabajos.first().jobName, trabajo);
    if (r->ruta == Ruta::Bluetooth) {
        // The caller passes no sale to imprimirTicketPrueba(), so the sample texts have to come
        // from the service itself. They are checked on this route because the bytes hold them as
        // plain text, unlike the PDF.
        const QByteArray bytes = m_fakes.bluetoothPrinter->writtenBytes();
        QVERIFY(bytes.contains("COT-DEMO"));
        QVERIFY(bytes.contains("Cliente de Prueba"));
        QVERIFY(bytes.contains("Recibido:"));
        QVERIFY(bytes.contains("$500.00"));
        QVERIFY(bytes.contains("$150.00"));
    }
}

void TestTicketRutas::ventaDePruebaFija()
{
    const Row v = TicketPrinterService::ventaDePrueba();
    // Read after the sale was made and still expected to match it, so the test relies on Clock
    // standing still between the calls.
    const QString ms = QString::number(Clock::now().toMSecsSinceEpoch());
    // Milliseconds since 1970 have 13 digits for dates from 2001 to 2286, so taking the last six
    // below is sure to give six.
    QCOMPARE(ms.size(), 13);
    // With a clock at 1741516200123 the folio would be PRUEBA-200123.
    QCOMPARE(v.value(u"folio"_s).toString(), u"PRUEBA-"_s + ms.right(6));
    QCOMPARE(v.value(u"fecha"_s).toString(), Clock::nowIso());
    const Rows lineas = TicketPrinterService::itemsDePrueba();
    // Checked before at(1), which needs at least two items in the list.
    QCOMPARE(lineas.size(), 3);
    QCOMPARE(lineas.at(1).value(u"descripcion"_s).toString(), u"Aceite 4T 20W50 Mineral 1L"_s);
}

// Defines main(), so this source has to be built as an executable of its own, apart from other
// tests that use the macro.
QTEST_MAIN(TestTicketRutas)
#include "test_ticket_rutas.moc"
