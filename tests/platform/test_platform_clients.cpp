// The typed clients over the recording fakes: what reaches the plug-in, what comes back,
// and what happens when the plug-in fails, is missing or answers too late.

#include "core/platform/bluetooth_printer_client.h"
#include "core/platform/clipboard_images_client.h"
#include "core/platform/file_selector_client.h"
#include "core/platform/link_opener_client.h"
#include "core/platform/permissions_client.h"
#include "core/platform/printing_client.h"
#include "core/platform/share_sheet_client.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "support/fakes/fake_plugins.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Answers every call with `answer`: by default an int, which no client accepts as a result.
class ScriptedChannel final : public engine::PluginChannel {
public:
    // Replies before returning and ignores the method and its arguments, so one instance can stand
    // in for several plug-ins at once.
    void invoke(const QString &, const QVariantMap &, engine::MethodReply reply) override { reply(answer); }

    // The wrong-type test leaves this int in place; the printer listing test puts a list here
    // before it registers the channel.
    engine::MethodResult answer = engine::MethodResult::success(42);
};

// Each client call with its "nothing" result written as a string, so one table covers all.
struct NothingCase {
    // Written as plug-in name, dot, method. The part before the dot is also the start of the
    // warning the test expects, so it must match the name the client logs.
    QString label;
    // Makes the call on the given context and passes the typed result on as text; the second
    // argument must be called for the case to count as answered.
    std::function<void(QObject *, std::function<void(QString)>)> run;
    QString nothing;
};

QString boolText(bool b) { return b ? u"true"_s : u"false"_s; }

// A result that reports its failure says so; "nothing" for these calls is "failed".
template <typename T>
QString resultText(const PlatformResult<T> &result, const std::function<QString(const T &)> &valueText)
{
    // A failure with no reason gets a text of its own, which no row lists as its expected result,
    // so a client that drops the error message fails the test.
    if (!result.ok)
        return result.error.isEmpty() ? u"failed without a reason"_s : u"failed"_s;
    return valueText(result.value);
}

// Builds the rows in which each typed callback is flattened to a string. Arguments are valid ones,
// so a "nothing" result comes from the plug-in's answer and not from a refused argument.
QList<NothingCase> everyClientCall()
{
    // The prefix keeps a real path apart from the marker: a file called none would read path:none,
    // not none.
    const auto optionalText = [](const std::optional<QString> &s) { return s ? u"path:"_s + *s : u"none"_s; };
    return {
        {u"file_selector.openFile"_s, [=](QObject *c, auto out) {
             // The inner lambda copies the output callback instead of referring to it, because an
             // answer may arrive after this wrapper has returned.
             FileSelectorClient::openFile(c, u"Abrir"_s, {}, [=](std::optional<QString> p) { out(optionalText(p)); });
         }, u"none"_s},
        {u"file_selector.openFiles"_s, [](QObject *c, auto out) {
             // Joining an empty list gives an empty string, which is why this row expects
             // QString() and not a word.
             FileSelectorClient::openFiles(c, u"Abrir"_s, {}, [=](QStringList p) { out(p.join(u'|')); });
         }, QString()},
        {u"clipboard_images.hasImage"_s, [](QObject *c, auto out) {
             ClipboardImagesClient::hasImage(c, [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
        {u"clipboard_images.getImage"_s, [](QObject *c, auto out) {
             ClipboardImagesClient::getImage(c, [=](std::optional<QByteArray> b) { out(b ? u"bytes"_s : u"none"_s); });
         }, u"none"_s},
        {u"permissions.request"_s, [](QObject *c, auto out) {
             // Any status except Denied turns into a text that the row does not accept, so a
             // plug-in that cannot answer can never pass as a grant.
             PermissionsClient::request(c, u"camera"_s, [=](PermissionStatus s) {
                 out(s == PermissionStatus::Denied ? u"denied"_s : u"other"_s);
             });
         }, u"denied"_s},
        {u"permissions.openAppSettings"_s, [](QObject *c, auto out) {
             PermissionsClient::openAppSettings(c, [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
        {u"bluetooth_printer.isAdapterOn"_s, [](QObject *c, auto out) {
             BluetoothPrinterClient::isAdapterOn(c, [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
        {u"bluetooth_printer.pairedDevices"_s, [](QObject *c, auto out) {
             BluetoothPrinterClient::pairedDevices(c, [=](const PairedDevicesResult &r) {
                 // The type is spelled out because a lambda does not match std::function during
                 // template deduction; without it the call would not compile.
                 out(resultText<QList<BluetoothDevice>>(r, [](const auto &d) { return QString::number(d.size()); }));
             });
         }, u"failed"_s},
        {u"bluetooth_printer.connect"_s, [](QObject *c, auto out) {
             BluetoothPrinterClient::connectPrinter(c, u"00:11:22:33:44:55"_s, [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
        {u"bluetooth_printer.write"_s, [](QObject *c, auto out) {
             BluetoothPrinterClient::write(c, "x", [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
        {u"printing.listPrinters"_s, [](QObject *c, auto out) {
             PrintingClient::listPrinters(c, [=](QList<SystemPrinter> p) { out(QString::number(p.size())); });
         }, u"0"_s},
        {u"printing.printPdf"_s, [](QObject *c, auto out) {
             PrintingClient::printPdf(c, u"Caja"_s, "%PDF", u"Ticket"_s, [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
        {u"printing.saveFile"_s, [=](QObject *c, auto out) {
             // A cancelled save would come out as none through optionalText, so a failure reported
             // as a cancel does not match the expected failed.
             PrintingClient::saveFile(c, "%PDF", u"a.pdf"_s, [=](const SaveFileResult &r) {
                 out(resultText<std::optional<QString>>(r, optionalText));
             });
         }, u"failed"_s},
        {u"share_sheet.shareFiles"_s, [](QObject *c, auto out) {
             ShareSheetClient::shareFiles(c, {{u"a.pdf"_s, u"application/pdf"_s, "%PDF"}}, {}, {},
                                          [=](ShareOutcome o) { out(o == ShareOutcome::Failed ? u"failed"_s : u"other"_s); });
         }, u"failed"_s},
        {u"share_sheet.shareText"_s, [](QObject *c, auto out) {
             // The text is not empty on purpose: an empty one counts as a failure by itself, as
             // shareSheetSendsAPlainText shows, and would say nothing about the plug-in.
             ShareSheetClient::shareText(c, u"Hola"_s, u"Asunto"_s,
                                         [=](ShareOutcome o) { out(o == ShareOutcome::Failed ? u"failed"_s : u"other"_s); });
         }, u"failed"_s},
        {u"link_opener.launch"_s, [](QObject *c, auto out) {
             LinkOpenerClient::launch(c, QUrl(u"https://example.com"_s), [=](bool b) { out(boolText(b)); });
         }, u"false"_s},
    };
}

} // namespace

// QTest::addColumn needs a declared metatype for its column type. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(SystemPrinter)

class TestPlatformClients : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so whatever a
    // row registers or records does not carry over to the next.
    void init()
    {
        m_fakes = installFakePlugins();
        m_context = std::make_unique<QObject>();
    }

    void cleanup()
    {
        // Deleting the context stops the delivery of answers tied to it, whose callbacks refer to
        // local variables of the test that has just ended.
        m_context.reset();
        engine::PluginRegistry::unregisterAll();
    }

    void bluetoothWritesReachThePrinterByteForByte_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        static const char raw[] = "\x1b@\x1b!\x00Total: $1,250.00\n\x1dV\x00\xff\x80";
        // The length is given because the data holds NUL bytes: built from the bare pointer, the
        // array would stop after the first four bytes. The minus one drops the terminator that the
        // compiler adds to the literal.
        const QByteArray escpos(raw, sizeof(raw) - 1);
        // The loop below writes each byte, so filling the 65536 bytes beforehand would be wasted
        // work.
        QByteArray large(64 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator generator(7);
        for (char &c : large)
            c = char(generator.bounded(256));
        QTest::newRow("ESC/POS with NUL and high bytes") << QList<QByteArray>{escpos};
        // The middle chunk is a single NUL byte, built by count because a literal would convert to
        // an empty array.
        QTest::newRow("several chunks keep their order") << QList<QByteArray>{"uno\n", QByteArray(1, '\0'), "tres\n"};
        QTest::newRow("64 KiB of every byte value") << QList<QByteArray>{large};
    }

    void bluetoothWritesReachThePrinterByteForByte()
    {
        QFETCH(QList<QByteArray>, chunks);
        bool connected = false;
        // The flag is checked right after the call with no event loop in between, so the fake has
        // to answer within the call. The writes below rely on the same.
        BluetoothPrinterClient::connectPrinter(m_context.get(), u"66:55:44:33:22:11"_s, [&](bool ok) { connected = ok; });
        QVERIFY(connected);
        QCOMPARE(m_fakes.bluetoothPrinter->connectedAddress(), u"66:55:44:33:22:11"_s);

        QByteArray expected;
        int accepted = 0;
        for (const QByteArray &chunk : std::as_const(chunks)) {
            // Counts only the positive answers, so a refused write and one that is not answered
            // both leave the total short of the number of chunks.
            BluetoothPrinterClient::write(m_context.get(), chunk, [&](bool ok) { accepted += ok ? 1 : 0; });
            expected += chunk;
        }
        QCOMPARE(accepted, chunks.size());
        // The list shows that chunks are neither merged, split nor reordered, and the joined bytes
        // show that nothing is added between them. In the second row that is three writes of 4, 1
        // and 5 bytes, 10 in all.
        QCOMPARE(m_fakes.bluetoothPrinter->writes(), chunks);
        QCOMPARE(m_fakes.bluetoothPrinter->writtenBytes(), expected);
    }

    void bluetoothDevicesAndStateComeBackTyped()
    {
        // The second device has no name, which must not make the client drop it or reject the
        // list.
        const QList<BluetoothDevice> paired = {{u"Impresora Térmica PT-210"_s, u"00:11:22:33:44:55"_s},
                                               {QString(), u"AA:BB:CC:DD:EE:FF"_s}};
        m_fakes.bluetoothPrinter->setPairedDevices(paired);
        PairedDevicesResult devices;
        BluetoothPrinterClient::pairedDevices(m_context.get(), [&](PairedDevicesResult r) { devices = r; });
        QVERIFY(devices.ok);
        QCOMPARE(devices.value, paired);

        bool on = false;
        BluetoothPrinterClient::isAdapterOn(m_context.get(), [&](bool b) { on = b; });
        QVERIFY(on);

        // Starts true so that the check needs a real answer; nothing has been connected in this
        // test, so that answer must be false.
        bool isConnected = true;
        BluetoothPrinterClient::isConnected(m_context.get(), [&](bool b) { isConnected = b; });
        QVERIFY(!isConnected);
        // Disconnecting without a connection counts as done, not as an error.
        bool disconnected = false;
        BluetoothPrinterClient::disconnectPrinter(m_context.get(), [&](bool b) { disconnected = b; });
        QVERIFY(disconnected);
    }

    void pairedDevicesTellNoneFromAFailedSearch()
    {
        // A device is paired before the adapter goes off, so the empty list below is due to the
        // adapter and not to a lack of devices.
        m_fakes.bluetoothPrinter->setPairedDevices({{u"PT-210"_s, u"00:11:22:33:44:55"_s}});
        m_fakes.bluetoothPrinter->setAdapterOn(false);
        PairedDevicesResult devices;
        BluetoothPrinterClient::pairedDevices(m_context.get(), [&](PairedDevicesResult r) { devices = r; });
        QVERIFY(devices.ok);
        QVERIFY(devices.value.isEmpty());
        QVERIFY(devices.error.isEmpty());

        // The adapter comes back on first, so the next result is owed to the failure alone.
        m_fakes.bluetoothPrinter->setAdapterOn(true);
        m_fakes.bluetoothPrinter->setFailure(u"el adaptador Bluetooth no respondió"_s);
        // Has to be set up before the call that logs. It also makes the warning compulsory: Qt
        // Test fails the test if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^bluetooth_printer pairedDevices failed"_s));
        // The same variable still holds the successful result from above, so a missing reply would
        // show up as ok being true.
        BluetoothPrinterClient::pairedDevices(m_context.get(), [&](PairedDevicesResult r) { devices = r; });
        QVERIFY(!devices.ok);
        QVERIFY(devices.value.isEmpty());
        QCOMPARE(devices.error, u"el adaptador Bluetooth no respondió"_s);
    }

    void printingRecordsJobsAndDialogAnswers()
    {
        // The two flags at the end are default, then available, and the printers hold them in
        // opposite ways, so a mix-up of the two would show. The first printer's comment is empty
        // and has to survive the trip too.
        const QList<SystemPrinter> printers = {
            {u"ipp://localhost/printers/Caja_POS58"_s, u"Caja"_s, u"POS-58 Thermal"_s, u"Mostrador"_s, QString(), false, true},
            {u"HP_LaserJet_Taller"_s, u"HP LaserJet Taller"_s, u"HP LaserJet M111w"_s, u"Taller"_s, u"Hoja carta"_s, true,
             false}};
        m_fakes.printing->setPrinters(printers);
        QList<SystemPrinter> listed;
        PrintingClient::listPrinters(m_context.get(), [&](QList<SystemPrinter> p) { listed = p; });
        QCOMPARE(listed, printers);

        static const char raw[] = "%PDF-1.4\n\x00\xff binary body\n%%EOF";
        // The explicit length keeps the NUL byte and all that follows it; the job comparison below
        // would otherwise only cover the header line.
        const QByteArray pdf(raw, sizeof(raw) - 1);
        QList<bool> results;
        // One recorder serves all six calls, so the position in the list tells which call gave
        // which answer.
        const auto record = [&](bool ok) { results << ok; };
        // A printer is reached by its id, in any case; its display name is not an id.
        PrintingClient::printPdf(m_context.get(), u"hp_laserjet_taller"_s, pdf, u"Orden de servicio 17"_s, record);
        PrintingClient::printPdf(m_context.get(), u"HP LaserJet Taller"_s, pdf, u"Por nombre"_s, record);
        PrintingClient::printPdf(m_context.get(), u"Impresora que no existe"_s, pdf, u"Perdido"_s, record);
        // The setting is read when the dialog is asked for, so it is switched between the two
        // calls: the first stands for a user who cancels.
        m_fakes.printing->setDialogAccepts(false);
        PrintingClient::printDialog(m_context.get(), pdf, u"Cancelado"_s, record);
        m_fakes.printing->setDialogAccepts(true);
        PrintingClient::printDialog(m_context.get(), pdf, u"Cotización 5"_s, record);
        PrintingClient::preview(m_context.get(), pdf, u"Vista previa"_s, record);
        // In call order: id in another case true, display name false, unknown printer false,
        // cancelled dialog false, accepted dialog true, preview true. The extra parentheses keep
        // the commas in the braces from splitting the macro's arguments.
        QCOMPARE(results, (QList<bool>{true, false, false, false, true, true}));

        const QList<FakePrintJob> jobs = m_fakes.printing->jobs();
        // Only the first and fifth calls become jobs. Refused and cancelled ones leave no trace,
        // and the preview is kept in its own list.
        QCOMPARE(jobs.size(), 2);
        // The job keeps the id as the caller wrote it, in lower case, not as the printer list
        // spells it.
        QCOMPARE(jobs[0].printer, u"hp_laserjet_taller"_s);
        QCOMPARE(jobs[0].jobName, u"Orden de servicio 17"_s);
        QCOMPARE(jobs[0].pdf, pdf);
        QVERIFY(!jobs[0].viaDialog);
        QCOMPARE(jobs[1].jobName, u"Cotización 5"_s);
        QVERIFY(jobs[1].viaDialog);
        QCOMPARE(m_fakes.printing->previews().size(), 1);
        QCOMPARE(m_fakes.printing->previews().constFirst().title, u"Vista previa"_s);
    }

    void printerListingsAreReadStrictly_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<SystemPrinter>("expected");
        // Both flags are the reverse of what a missing flag means (not default, available), so a
        // reader that skipped them would fail the first row.
        const QVariantMap full{{u"id"_s, u"EPSON_TM"_s}, {u"name"_s, u"Epson TM-T20"_s}, {u"model"_s, u"TM-T20II"_s},
                               {u"location"_s, u"Caja 1"_s}, {u"comment"_s, u"80 mm"_s}, {u"isDefault"_s, true},
                               {u"isAvailable"_s, false}};
        QTest::newRow("every field") << full << true
                                     << SystemPrinter{u"EPSON_TM"_s, u"Epson TM-T20"_s, u"TM-T20II"_s, u"Caja 1"_s,
                                                      u"80 mm"_s, true, false};
        QTest::newRow("only an id: named by it, available, not default")
            << QVariantMap{{u"id"_s, u"Caja"_s}} << true << SystemPrinter{u"Caja"_s, u"Caja"_s, {}, {}, {}, false, true};
        QVariantMap nulls = full;
        // The key stays in the map with an invalid value, unlike in the broken rows, where such a
        // value removes the key.
        nulls[u"location"_s] = QVariant();
        nulls[u"comment"_s] = QVariant();
        QTest::newRow("null texts are empty")
            << nulls << true << SystemPrinter{u"EPSON_TM"_s, u"Epson TM-T20"_s, u"TM-T20II"_s, {}, {}, true, false};
        // Adds a row that differs from the full entry in one key, so a rejection can only be due
        // to that key. An invalid value means that the key is taken out; any other value replaces
        // the old one.
        const auto broken = [&](const char *label, const QString &key, const QVariant &value) {
            QVariantMap entry = full;
            if (value.isValid())
                entry[key] = value;
            else
                entry.remove(key);
            QTest::newRow(label) << entry << false << SystemPrinter();
        };
        broken("no id", u"id"_s, QVariant());
        // A variant holding an empty string is still valid, so this keeps the key with an empty
        // text and is a different case from the row above.
        broken("empty id", u"id"_s, QString());
        // QVariant would turn 7 into the text "7" if asked, so this row only passes when the type
        // is checked before the value is read.
        broken("id not a text", u"id"_s, 7);
        broken("model not a text", u"model"_s, QVariantList());
        // This text and the number below would both convert to true through QVariant, so they show
        // that the flags accept a real bool only.
        broken("default flag as text", u"isDefault"_s, u"true"_s);
        broken("available flag as a number", u"isAvailable"_s, 1);
    }

    void printerListingsAreReadStrictly()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(bool, accepted);
        QFETCH(SystemPrinter, expected);
        auto channel = std::make_shared<ScriptedChannel>();
        channel->answer = engine::MethodResult::success(QVariantList{entry});
        // Takes over the printing name from the fake that init registered, so the client reads
        // exactly this entry and nothing the fake would build.
        engine::PluginRegistry::registerChannel(QString(engine::plugin_names::kPrinting), channel);
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^printing listPrinters gave an unexpected value"_s));
        // Being optional, it tells an empty list that was delivered from a callback that did not
        // run.
        std::optional<QList<SystemPrinter>> listed;
        PrintingClient::listPrinters(m_context.get(), [&](QList<SystemPrinter> p) { listed = p; });
        QVERIFY(listed.has_value());
        // A rejected entry must give an empty list, not a half-filled printer; the expected column
        // plays no part in those rows.
        QCOMPARE(*listed, accepted ? QList<SystemPrinter>{expected} : QList<SystemPrinter>());
    }

    void printingSaveFileTellsACancelFromAFailure()
    {
        SaveFileResult saved;
        const auto record = [&](SaveFileResult r) { saved = r; };
        // No save answer has been set yet, and the fake then acts as a cancelled dialog: ok is
        // true but there is no path.
        PrintingClient::saveFile(m_context.get(), "%PDF", u"Cotizacion.pdf"_s, record);
        QVERIFY(saved.ok);
        QCOMPARE(saved.value, std::nullopt);

        m_fakes.printing->setSaveAnswer(u"/home/taller/Documentos/Cotizacion.pdf"_s);
        // Each of the three calls sends different bytes, so the recorded file can be traced to the
        // call that made it.
        PrintingClient::saveFile(m_context.get(), "%PDF-2", u"Cotizacion.pdf"_s, record);
        QVERIFY(saved.ok);
        QCOMPARE(saved.value, std::optional<QString>(u"/home/taller/Documentos/Cotizacion.pdf"_s));

        // The plug-in's reason reaches the caller, which shows it after its own words.
        m_fakes.printing->setFailure(u"no se pudo guardar D:\\Plantilla.csv (Acceso denegado)"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^printing saveFile failed"_s));
        PrintingClient::saveFile(m_context.get(), "%PDF-3", u"Plantilla.csv"_s, record);
        QVERIFY(!saved.ok);
        QCOMPARE(saved.error, u"no se pudo guardar D:\\Plantilla.csv (Acceso denegado)"_s);
        // The variable held a path from the second save, so this shows that the failure brings no
        // stale or made-up path along.
        QCOMPARE(saved.value, std::nullopt);

        const QList<FakeSavedFile> files = m_fakes.printing->savedFiles();
        // Three saves were asked for but only the second was written; the cancel and the failure
        // leave no file behind.
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].proposedName, u"Cotizacion.pdf"_s);
        QCOMPARE(files[0].bytes, QByteArray("%PDF-2"));
    }

    void linkOpenerSendsEncodedUrls_data()
    {
        // The first column is the URL as the caller holds it, the second the exact text the
        // plug-in must get: UTF-8 bytes and spaces percent-encoded, so á becomes %C3%A1 and a
        // space %20.
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("sent");
        QTest::newRow("WhatsApp with a Spanish message")
            << QUrl(u"https://wa.me/5215512345678?text=Su moto está lista"_s)
            << u"https://wa.me/5215512345678?text=Su%20moto%20est%C3%A1%20lista"_s;
        // The plus sign must go through as it is, since an encoded or dropped one would change the
        // number.
        QTest::newRow("phone") << QUrl(u"tel:+525512345678"_s) << u"tel:+525512345678"_s;
        QTest::newRow("mail with subject") << QUrl(u"mailto:ventas@example.com?subject=Cotización"_s)
                                           << u"mailto:ventas@example.com?subject=Cotizaci%C3%B3n"_s;
        QTest::newRow("local file") << QUrl::fromLocalFile(u"/tmp/Órdenes/orden 1.pdf"_s)
                                    << u"file:///tmp/%C3%93rdenes/orden%201.pdf"_s;
    }

    void linkOpenerSendsEncodedUrls()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, sent);
        bool launched = false;
        LinkOpenerClient::launch(m_context.get(), url, [&](bool ok) { launched = ok; });
        QVERIFY(launched);
        // Comparing the whole list also proves that one launch went out and no more.
        QCOMPARE(m_fakes.linkOpener->launched(), QStringList{sent});
    }

    void fileSelectorSendsTitleAndFilters()
    {
        m_fakes.fileSelector->setNextFile(u"/home/taller/precios.xlsx"_s);
        std::optional<QString> chosen;
        FileSelectorClient::openFile(m_context.get(), u"Importar lista de precios"_s,
                                     {{u"Hojas de cálculo"_s, {u"xlsx"_s, u"csv"_s}}},
                                     [&](std::optional<QString> p) { chosen = p; });
        QCOMPARE(chosen, std::optional<QString>(u"/home/taller/precios.xlsx"_s));
        // Looks at the raw arguments of the latest call, because the fake's answer does not depend
        // on them and would not reveal a lost title or filter.
        const QVariantMap args = m_fakes.fileSelector->calls().constLast().args;
        QCOMPARE(args.value(u"title"_s).toString(), u"Importar lista de precios"_s);
        // Reading by value gives an empty map when no filter was sent, so the comparisons below
        // fail cleanly where an index would be out of range.
        const QVariantMap filter = args.value(u"filters"_s).toList().value(0).toMap();
        QCOMPARE(filter.value(u"label"_s).toString(), u"Hojas de cálculo"_s);
        // Extensions travel as bare endings, without dot or wildcard.
        QCOMPARE(filter.value(u"extensions"_s).toStringList(), (QStringList{u"xlsx"_s, u"csv"_s}));

        // No next file stands for a cancelled dialog. The variable still holds the earlier path,
        // so ending up empty proves that the callback ran.
        m_fakes.fileSelector->setNextFile(std::nullopt);
        FileSelectorClient::openFile(m_context.get(), QString(), {}, [&](std::optional<QString> p) { chosen = p; });
        QCOMPARE(chosen, std::nullopt);

        m_fakes.fileSelector->setNextFiles({u"/a/1.png"_s, u"/a/2.png"_s});
        QStringList many;
        FileSelectorClient::openFiles(m_context.get(), u"Fotos"_s, {{u"Imágenes"_s, {u"png"_s}}},
                                      [&](QStringList p) { many = p; });
        QCOMPARE(many, (QStringList{u"/a/1.png"_s, u"/a/2.png"_s}));
    }

    void clipboardImageBytesComeBackIntact()
    {
        // Both variables start with the wrong answer, so the checks for an empty clipboard cannot
        // pass by default.
        std::optional<QByteArray> image = QByteArray("stale");
        bool has = true;
        ClipboardImagesClient::hasImage(m_context.get(), [&](bool b) { has = b; });
        ClipboardImagesClient::getImage(m_context.get(), [&](std::optional<QByteArray> b) { image = b; });
        QVERIFY(!has);
        QCOMPARE(image, std::nullopt);

        // Ten bytes, counted by hand: the eight of the PNG signature and two NULs. Without the
        // count the two NULs would be lost.
        const QByteArray png("\x89PNG\r\n\x1a\n\x00\x00", 10);
        m_fakes.clipboardImages->setImage(png);
        ClipboardImagesClient::hasImage(m_context.get(), [&](bool b) { has = b; });
        ClipboardImagesClient::getImage(m_context.get(), [&](std::optional<QByteArray> b) { image = b; });
        QVERIFY(has);
        QCOMPARE(image, std::optional<QByteArray>(png));
    }

    void permissionStatusesMapToTheEnum_data()
    {
        // The first column is the word the plug-in sends, the second what the client must make of
        // it. The last row uses a word outside the known set, which has to end as Denied.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<PermissionStatus>("expected");
        QTest::newRow("granted") << u"granted"_s << PermissionStatus::Granted;
        QTest::newRow("limited") << u"limited"_s << PermissionStatus::Limited;
        QTest::newRow("permanently denied") << u"permanentlyDenied"_s << PermissionStatus::PermanentlyDenied;
        QTest::newRow("restricted") << u"restricted"_s << PermissionStatus::Restricted;
        QTest::newRow("denied") << u"denied"_s << PermissionStatus::Denied;
        QTest::newRow("an unknown word is not a grant") << u"provisional"_s << PermissionStatus::Denied;
    }

    void permissionStatusesMapToTheEnum()
    {
        QFETCH(QString, answer);
        QFETCH(PermissionStatus, expected);
        m_fakes.permissions->setStatus(u"bluetoothConnect"_s, answer);
        // Optional, so that a reply that does not come cannot be mistaken for one of the enum's
        // values.
        std::optional<PermissionStatus> status;
        std::optional<PermissionStatus> requested;
        PermissionsClient::status(m_context.get(), u"bluetoothConnect"_s, [&](PermissionStatus s) { status = s; });
        PermissionsClient::request(m_context.get(), u"bluetoothConnect"_s, [&](PermissionStatus s) { requested = s; });
        QCOMPARE(status, std::optional<PermissionStatus>(expected));
        QCOMPARE(requested, std::optional<PermissionStatus>(expected));
        // One entry after two calls: asking for the status must not count as requesting the
        // permission.
        QCOMPARE(m_fakes.permissions->requested(), QStringList{u"bluetoothConnect"_s});
    }

    void shareSheetSendsFilesAndReadsTheOutcome()
    {
        // The length of 6 covers the four letters and the two bytes after them, NUL included.
        const QList<ShareFile> files = {{u"Cotización 12.pdf"_s, u"application/pdf"_s, QByteArray("%PDF\x00\x01", 6)},
                                        {u"foto.png"_s, u"image/png"_s, "\x89PNG"}};
        std::optional<ShareOutcome> outcome;
        ShareSheetClient::shareFiles(m_context.get(), files, u"Hola, le envío su cotización"_s, u"Cotización"_s,
                                     [&](ShareOutcome o) { outcome = o; });
        QCOMPARE(outcome, std::optional<ShareOutcome>(ShareOutcome::Shared));
        // Gives a default share if none was recorded, so the test fails on the comparisons below
        // and does not read past the list.
        const FakeShare share = m_fakes.shareSheet->shares().value(0);
        QCOMPARE(share.text, u"Hola, le envío su cotización"_s);
        QCOMPARE(share.subject, u"Cotización"_s);
        // Comes before the indexing below, which needs the entries to exist.
        QCOMPARE(share.files.size(), 2);
        QCOMPARE(share.files[0].name, files[0].name);
        QCOMPARE(share.files[0].mimeType, files[0].mimeType);
        QCOMPARE(share.files[0].bytes, files[0].bytes);

        m_fakes.shareSheet->setAnswer(u"dismissed"_s);
        ShareSheetClient::shareFiles(m_context.get(), files, {}, {}, [&](ShareOutcome o) { outcome = o; });
        QCOMPARE(outcome, std::optional<ShareOutcome>(ShareOutcome::Dismissed));
    }

    void shareSheetSendsAPlainText()
    {
        const QString sheet = u"*Filtro de aceite FA-150*\nPrecio: $85.00\nhttps://example.com/fa-150.jpg"_s;
        std::optional<ShareOutcome> outcome;
        const auto record = [&](ShareOutcome o) { outcome = o; };
        ShareSheetClient::shareText(m_context.get(), sheet, u"FA-150 - Filtro de aceite"_s, record);
        QCOMPARE(outcome, std::optional<ShareOutcome>(ShareOutcome::Shared));
        QCOMPARE(m_fakes.shareSheet->shares().size(), 1);
        const FakeShare share = m_fakes.shareSheet->shares().constFirst();
        QCOMPARE(share.text, sheet);
        QCOMPARE(share.subject, u"FA-150 - Filtro de aceite"_s);
        QVERIFY(share.files.isEmpty());
        // Text must go out through its own method; sent as a file share with no files, it would
        // have the same recorded content.
        QCOMPARE(m_fakes.shareSheet->calls().constLast().method, u"shareText"_s);

        m_fakes.shareSheet->setAnswer(u"dismissed"_s);
        ShareSheetClient::shareText(m_context.get(), sheet, QString(), record);
        QCOMPARE(outcome, std::optional<ShareOutcome>(ShareOutcome::Dismissed));

        // Nothing to share is the caller's mistake, reported as a failure, never as shared.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^share_sheet shareText failed"_s));
        ShareSheetClient::shareText(m_context.get(), QString(), u"Vacío"_s, record);
        QCOMPARE(outcome, std::optional<ShareOutcome>(ShareOutcome::Failed));
        // Still the one from the first call: neither the dismissed share nor the refused empty
        // text was recorded.
        QCOMPARE(m_fakes.shareSheet->shares().size(), 1);
    }

    void everyCallGivesNothingWhenThePluginCannotAnswer_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("no plug-in registered") << u"missing"_s;
        QTest::newRow("plug-in replies a failure") << u"failing"_s;
        QTest::newRow("plug-in replies the wrong type") << u"wrongType"_s;
    }

    void everyCallGivesNothingWhenThePluginCannotAnswer()
    {
        QFETCH(QString, mode);
        // Fakes answer a few calls with a valid "nothing"; break every channel first.
        engine::PluginRegistry::unregisterAll();
        // The missing mode has no branch of its own: with the registry emptied above, there is
        // nothing left to answer.
        if (mode == u"failing") {
            // The old fakes are no longer registered, so a new set is installed before each is
            // told to fail.
            m_fakes = installFakePlugins();
            for (const auto &fake : std::initializer_list<FakeChannel *>{
                     m_fakes.fileSelector.get(), m_fakes.clipboardImages.get(), m_fakes.permissions.get(),
                     m_fakes.bluetoothPrinter.get(), m_fakes.printing.get(), m_fakes.shareSheet.get(),
                     m_fakes.linkOpener.get()})
                fake->setFailure(u"simulated failure"_s);
        } else if (mode == u"wrongType") {
            // One shared channel goes under all seven names and answers the default int, which
            // fits none of the expected result types.
            const auto wrong = std::make_shared<ScriptedChannel>();
            for (QLatin1String name : {engine::plugin_names::kFileSelector, engine::plugin_names::kClipboardImages,
                                       engine::plugin_names::kPermissions, engine::plugin_names::kBluetoothPrinter,
                                       engine::plugin_names::kPrinting, engine::plugin_names::kShareSheet,
                                       engine::plugin_names::kLinkOpener})
                engine::PluginRegistry::registerChannel(QString(name), wrong);
        }
        const QList<NothingCase> cases = everyClientCall();
        for (const NothingCase &c : cases) {
            const QString plugin = c.label.section(u'.', 0, 0);
            // Set before each call, so each one must log its own warning that starts with the
            // plug-in's name. For file_selector.openFile the pattern begins with file_selector.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^"_s + QRegularExpression::escape(plugin)));
            std::optional<QString> got;
            c.run(m_context.get(), [&](QString value) { got = value; });
            // Checked before the value is read, since an empty optional must not be dereferenced.
            // The label in the message tells which row failed, because all of them share one test
            // run.
            QVERIFY2(got.has_value(), qPrintable(c.label + u": no result"_s));
            QVERIFY2(*got == c.nothing, qPrintable(c.label + u" gave "_s + *got));
        }
    }

    void resultsFollowTheContextsLife_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("context alive") << u"alive"_s << true;
        QTest::newRow("context deleted before the answer") << u"deleted"_s << false;
        QTest::newRow("no context") << u"null"_s << false;
    }

    void resultsFollowTheContextsLife()
    {
        QFETCH(QString, context);
        QFETCH(bool, delivered);
        auto *owner = new QObject;
        // In the null case the owner still exists but is not handed over, so the calls go out with
        // no context at all.
        QObject *passed = context == u"null" ? nullptr : owner;
        // Holding the replies opens a gap between call and answer; without it the fakes would
        // answer at once and the context could not be deleted in between.
        m_fakes.bluetoothPrinter->setHoldReplies(true);
        m_fakes.printing->setHoldReplies(true);

        int answers = 0;
        BluetoothPrinterClient::connectPrinter(passed, u"00:11:22:33:44:55"_s, [&](bool) { ++answers; });
        PrintingClient::listPrinters(passed, [&](QList<SystemPrinter>) { ++answers; });
        // The call itself goes out whatever the context: only its answer is tied to it.
        QCOMPARE(m_fakes.bluetoothPrinter->heldReplies(), 1);
        QCOMPARE(m_fakes.printing->heldReplies(), 1);
        QCOMPARE(answers, 0);

        if (context == u"deleted")
            delete std::exchange(owner, nullptr);
        m_fakes.bluetoothPrinter->releaseReplies();
        m_fakes.printing->releaseReplies();
        // Two is one answer from each plug-in. With a deleted or null context the replies are
        // still released, but neither callback may run.
        QCOMPARE(answers, delivered ? 2 : 0);
        delete owner;
    }

private:
    // The same fakes that the registry serves to the clients, kept here so that tests can script
    // their answers and read what they recorded.
    FakePlugins m_fakes;
    // The receiver most calls are tied to; it is replaced for each row, so answers cannot outlive
    // the test that asked for them.
    std::unique_ptr<QObject> m_context;
};

QTEST_MAIN(TestPlatformClients)
#include "test_platform_clients.moc"
