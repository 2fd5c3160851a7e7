// The real plug-ins where they run headless: links, clipboard, permissions, the pure
// pieces of the file and share dialogs, the text share sheet, and malformed calls on every channel.

#include "bluetooth_printer_plugin.h"
#include "clipboard_images_plugin.h"
#include "core/platform/clipboard_images_client.h"
#include "core/platform/link_opener_client.h"
#include "core/platform/permissions_client.h"
#include "file_selector_plugin.h"
#include "link_opener_plugin.h"
#include "permissions_plugin.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "printing_plugin.h"
#include "share_sheet_plugin.h"

#include "support/test_env.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Records what came back from one channel call. The count is kept beside the result so a test can
// tell exactly one reply from none or from two; the result alone would hide a second reply,
// because the later one overwrites the first.
struct Answer {
    int replies = 0;
    engine::MethodResult result;
};

// Sends one raw call, bypassing the typed clients, so a test can pass arguments of the wrong type.
// The reply callback writes into a local by reference, so this helper suits only methods that
// reply before invokeChannel returns. Methods that open a modal dialog still qualify, since they
// block until it closes.
Answer call(const QString &plugin, const QString &method, const QVariantMap &args = {})
{
    Answer answer;
    engine::invokeChannel(plugin, method, args, [&answer](const engine::MethodResult &result) {
        ++answer.replies;
        answer.result = result;
    });
    return answer;
}

// Gives a marker text instead of an empty array when the file cannot be opened, so a comparison
// tells a missing file from an empty one and the failure message shows which it was.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The slots share one plug-in registry and one system clipboard. Each clipboard test therefore
// puts its own starting content there first and does not rely on what an earlier test left behind.
class TestPlatformPlugins : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the channels have their handlers before any
    // call is made. Tests of plain functions such as buildFilter, safeFileName, saveFilesInto and
    // mailLink do not depend on it.
    void initTestCase()
    {
        namespace names = engine::plugin_names;
        registerFileSelectorPlugin(engine::PluginRegistrar(QString(names::kFileSelector)));
        registerClipboardImagesPlugin(engine::PluginRegistrar(QString(names::kClipboardImages)));
        registerPermissionsPlugin(engine::PluginRegistrar(QString(names::kPermissions)));
        registerBluetoothPrinterPlugin(engine::PluginRegistrar(QString(names::kBluetoothPrinter)));
        registerPrintingPlugin(engine::PluginRegistrar(QString(names::kPrinting)));
        registerShareSheetPlugin(engine::PluginRegistrar(QString(names::kShareSheet)));
        registerLinkOpenerPlugin(engine::PluginRegistrar(QString(names::kLinkOpener)));
    }

    // Runs after the last test but before QTEST_MAIN destroys the application object, so the
    // plug-ins are unregistered while Qt is still up.
    void cleanupTestCase() { engine::PluginRegistry::unregisterAll(); }

    void linkOpenerCanLaunch_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("launchable");
        QTest::newRow("WhatsApp web link") << u"https://wa.me/5215512345678?text=Hola"_s << true;
        QTest::newRow("plain http with port") << u"http://localhost:8080/orden/5"_s << true;
        // Schemes are matched without regard to case, so HTTPS counts as https.
        QTest::newRow("upper-case scheme") << u"HTTPS://EXAMPLE.COM/"_s << true;
        QTest::newRow("mail") << u"mailto:ventas@example.com?subject=Cotizaci%C3%B3n"_s << true;
        QTest::newRow("phone") << u"tel:+525512345678"_s << true;
        QTest::newRow("WhatsApp app") << u"whatsapp://send?phone=5215512345678&text=Hola"_s << true;
        QTest::newRow("local file") << u"file:///tmp/cotizacion.pdf"_s << true;
        QTest::newRow("empty") << QString() << false;
        // A bare host name is refused, not completed with a guessed http scheme.
        QTest::newRow("no scheme") << u"www.example.com"_s << false;
        QTest::newRow("web link without host") << u"https://"_s << false;
        QTest::newRow("mail without address") << u"mailto:"_s << false;
        QTest::newRow("phone without number") << u"tel:"_s << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("inline data") << u"data:text/html,<b>hola</b>"_s << false;
        QTest::newRow("other protocol") << u"ftp://example.com/lista.csv"_s << false;
        QTest::newRow("shell-looking text") << u"calc.exe; rm -rf /"_s << false;
    }

    // Asks the same question twice, once over the raw channel with the text as written and once
    // through the typed client with a QUrl, and expects the same verdict.
    void linkOpenerCanLaunch()
    {
        QFETCH(QString, url);
        QFETCH(bool, launchable);
        const Answer raw = call(QString(engine::plugin_names::kLinkOpener), u"canLaunch"_s, {{u"url"_s, url}});
        QCOMPARE(raw.replies, 1);
        // A refused URL is still a successful call: ok is true and the value is false. Only a call
        // with a missing or mistyped argument has ok false, as the malformed rows further down
        // check.
        QVERIFY(raw.result.ok);
        QCOMPARE(raw.result.value, QVariant(launchable));

        // The typed client re-encodes the URL; that must not change the verdict.
        bool viaClient = !launchable;
        // The flag above starts as the opposite of the expected verdict, so a client that never
        // calls back fails the comparison instead of passing by luck.
        QObject context;
        LinkOpenerClient::canLaunch(&context, QUrl(url), [&](bool can) { viaClient = can; });
        QCOMPARE(viaClient, launchable);
    }

    // Uses a URL that canLaunch also refuses, so the expected path opens nothing on the machine
    // running the tests. The refusal arrives as an ordinary false, not as an error.
    void linkOpenerNeverLaunchesWhatItCannotLaunch()
    {
        const Answer answer = call(QString(engine::plugin_names::kLinkOpener), u"launch"_s,
                                   {{u"url"_s, u"javascript:alert(1)"_s}});
        QVERIFY(answer.result.ok);
        QCOMPARE(answer.result.value, QVariant(false));
    }

    // Puts an image on the clipboard through Qt, reads it back as PNG bytes through the client,
    // then decodes those bytes and compares every pixel.
    void clipboardImageRoundTrip()
    {
        // The image is wider than tall and has different colours in opposite corners, so a flipped
        // or transposed copy would not match. ARGB32 stores colour without premultiplying it by
        // alpha, which keeps the half-transparent blue exact.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        image.setPixelColor(0, 0, QColor(255, 0, 0));
        image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
        QGuiApplication::clipboard()->setImage(image);

        QObject context;
        bool has = false;
        std::optional<QByteArray> png;
        // Both callbacks write to locals that are checked right after, so the client has to answer
        // before these calls return.
        ClipboardImagesClient::hasImage(&context, [&](bool b) { has = b; });
        ClipboardImagesClient::getImage(&context, [&](std::optional<QByteArray> b) { png = b; });
        QVERIFY(has);
        QVERIFY(png.has_value());
        // These eight bytes are the PNG signature. Checking them first shows that the bytes really
        // are PNG, apart from whether the reader can decode them.
        QVERIFY(png->startsWith("\x89PNG\r\n\x1a\n"));
        // The buffer works directly on the bytes held in png, so png has to outlive it. It is not
        // opened here because QImageReader opens a closed device for reading by itself.
        QBuffer buffer(&*png);
        QImageReader reader(&buffer, "png");
        // The reader picks its own pixel format, so the result is converted to the format of the
        // source before pixels are compared.
        const QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32);
        // This must come before the loop: a failed decode gives a null image of size 0 x 0, and
        // the size check ends the test before pixel() is asked for a point outside it.
        QCOMPARE(decoded.size(), image.size());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(decoded.pixel(x, y), image.pixel(x, y));
        }
    }

    void clipboardWithoutImageGivesNothing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("text") << u"text"_s;
        QTest::newRow("empty") << u"empty"_s;
        QTest::newRow("broken image data") << u"broken"_s;
    }

    // The row only names the kind of content; the clipboard is filled here, since a data function
    // runs for all its rows before the first of them is tested.
    void clipboardWithoutImageGivesNothing()
    {
        QFETCH(QString, content);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (content == u"text") {
            clipboard->setText(u"Filtro de aceite"_s);
        } else if (content == u"empty") {
            clipboard->clear();
        } else {
            // The clipboard takes ownership of the mime object in setMimeData, so it is not
            // deleted here.
            auto *mime = new QMimeData;
            // The data carries the image/png type but cannot be decoded. Since hasImage is
            // expected to say false, it cannot answer from the advertised type alone.
            mime->setData(u"image/png"_s, "not a png at all");
            clipboard->setMimeData(mime);
        }
        const QString name(engine::plugin_names::kClipboardImages);
        const Answer has = call(name, u"hasImage"_s);
        const Answer get = call(name, u"getImage"_s);
        // Having no image is a normal answer: both calls succeed, one with false and the other
        // with a null value, and neither reports an error.
        QVERIFY(has.result.ok && get.result.ok);
        QCOMPARE(has.result.value, QVariant(false));
        QVERIFY(get.result.value.isNull());
    }

    // On a desktop both reading a status and requesting a permission answer Granted straight away.
    // The list collects the answers in call order, camera first and then bluetoothConnect.
    void permissionsAreGrantedOnADesktop()
    {
        QObject context;
        QList<PermissionStatus> statuses;
        bool settings = false;
        PermissionsClient::status(&context, u"camera"_s, [&](PermissionStatus s) { statuses << s; });
        PermissionsClient::request(&context, u"bluetoothConnect"_s, [&](PermissionStatus s) { statuses << s; });
        PermissionsClient::openAppSettings(&context, [&](bool b) { settings = b; });
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(statuses, (QList<PermissionStatus>{PermissionStatus::Granted, PermissionStatus::Granted}));
        QVERIFY(settings);
    }

    void fileDialogFilterString_data()
    {
        QTest::addColumn<QVariantList>("filters");
        QTest::addColumn<QString>("expected");
        // Builds one filter in the shape the channel carries: a map with a label and a list of
        // extensions.
        const auto filter = [](const QString &label, const QStringList &extensions) {
            return QVariant(QVariantMap{{u"label"_s, label}, {u"extensions"_s, extensions}});
        };
        // No filters give an empty string, not a catch-all pattern.
        QTest::newRow("none") << QVariantList() << QString();
        QTest::newRow("spreadsheet")
            << QVariantList{filter(u"Hojas de cálculo"_s, {u"xlsx"_s, u"csv"_s})}
            << u"Hojas de cálculo (*.xlsx *.csv)"_s;
        // A leading dot or star-dot is dropped before the pattern is built, so ".png" becomes
        // "*.png" and not "*..png". The case of the extension is kept, as in "*.JPG".
        QTest::newRow("dots and stars are accepted")
            << QVariantList{filter(u"Imágenes"_s, {u".png"_s, u"*.JPG"_s})} << u"Imágenes (*.png *.JPG)"_s;
        // Filters are joined with two semicolons, the separator Qt's file dialogs expect. An empty
        // extension list means any file and becomes a single star.
        QTest::newRow("two filters")
            << QVariantList{filter(u"PDF"_s, {u"pdf"_s}), filter(u"Todos"_s, {})}
            << u"PDF (*.pdf);;Todos (*)"_s;
        // Semicolons separate filters, so one inside a label is turned into a comma.
        QTest::newRow("a semicolon in a label cannot split the list")
            << QVariantList{filter(u"Precios; proveedores"_s, {u"csv"_s})} << u"Precios, proveedores (*.csv)"_s;
    }

    // Calls the builder directly, so no dialog opens. If it refuses the filters, its own error
    // text becomes the failure message.
    void fileDialogFilterString()
    {
        QFETCH(QVariantList, filters);
        QFETCH(QString, expected);
        QString filter;
        QString error;
        QVERIFY2(file_selector::buildFilter(filters, &filter, &error), qPrintable(error));
        QCOMPARE(filter, expected);
    }

    // The name is cut to its last component first, with both slash and backslash as separators on
    // every platform. What remains is then cleaned character by character, and "archivo" stands in
    // when nothing usable is left.
    void shareFileNamesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << u"Cotización Ñandú 12.pdf"_s << u"Cotización Ñandú 12.pdf"_s;
        QTest::newRow("parent folders") << u"../../.config/autostart/x.desktop"_s << u"x.desktop"_s;
        QTest::newRow("Windows parent folders") << u"..\\..\\Startup\\evil.exe"_s << u"evil.exe"_s;
        QTest::newRow("absolute Unix path") << u"/etc/passwd"_s << u"passwd"_s;
        QTest::newRow("absolute Windows path") << u"C:\\Users\\taller\\orden.pdf"_s << u"orden.pdf"_s;
        // Without a backslash there is no folder to cut off, so the whole text is kept and each
        // colon becomes an underscore.
        QTest::newRow("drive and stream") << u"C:orden.pdf:secreto"_s << u"C_orden.pdf_secreto"_s;
        // Each forbidden character is replaced by one underscore and runs are not merged: the
        // question mark and the quote after b give two, as do the closing quote with the less-than
        // sign and the greater-than sign with the bar.
        QTest::newRow("wildcards and quotes") << u"a*b?\"c\"<d>|e.txt"_s << u"a_b__c__d__e.txt"_s;
        QTest::newRow("control characters") << u"linea\nnueva\t.pdf"_s << u"linea_nueva_.pdf"_s;
        QTest::newRow("only dots") << u".."_s << u"archivo"_s;
        QTest::newRow("ends in a separator") << u"carpeta/"_s << u"archivo"_s;
        QTest::newRow("empty") << QString() << u"archivo"_s;
        // Leading dots are removed, so a shared file does not end up hidden on Unix.
        QTest::newRow("hidden file") << u".bashrc"_s << u"bashrc"_s;
        QTest::newRow("trailing dots and spaces") << u"nota. . "_s << u"nota"_s;
        // Windows reserves names such as CON and LPT1 even when an extension follows. An
        // underscore in front makes them ordinary names, while CONSOLA only begins like one and
        // stays as it is.
        QTest::newRow("device name") << u"CON.txt"_s << u"_CON.txt"_s;
        QTest::newRow("device name any case") << u"lpt1"_s << u"_lpt1"_s;
        QTest::newRow("not a device name") << u"CONSOLA.txt"_s << u"CONSOLA.txt"_s;
        // The limit is 180 characters with the extension included: 300 letters plus ".pdf" come
        // back as 176 letters plus the same 4 characters. The stem is shortened so the file type
        // survives.
        QTest::newRow("very long name keeps its type")
            << QString(QString(300, u'a') + u".pdf"_s) << QString(QString(176, u'a') + u".pdf"_s);
    }

    void shareFileNamesStayInsideTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(share_sheet::safeFileName(name), safe);
    }

    // Saves three files whose names either try to leave the folder or clash with something, then
    // checks the returned paths, the bytes written and that nothing landed outside.
    void shareSavesIntoTheChosenFolderWithoutOverwriting()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The target is one level below the temporary root, so a name that escaped through "../"
        // would land in the root, where the last check looks for it.
        QVERIFY(QDir(root.path()).mkdir(u"elegida"_s));
        const QString folder = root.filePath(u"elegida"_s);
        {
            // The inner scope closes the file, which flushes its text to disk before the code
            // under test sees the folder.
            QFile existing(folder + u"/nota.txt"_s);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("ya estaba");
        }
        // The first name loses its "../". The second differs from it only in case and still counts
        // as taken, so it becomes "FUERA (2).pdf". The third loses its folders and meets the
        // existing nota.txt, so it becomes "nota (2).txt". The explicit length of 3 keeps the zero
        // byte and the 0xff after it; a plain literal would end at the zero.
        const QList<share_sheet::SharedFile> files = {
            {u"../fuera.pdf"_s, u"application/pdf"_s, QByteArray("A\x00\xff", 3)},
            {u"FUERA.pdf"_s, u"application/pdf"_s, "B"},
            {u"sub/dir/nota.txt"_s, u"text/plain"_s, "C"},
        };
        QString error;
        const QStringList saved = share_sheet::saveFilesInto(folder, files, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(saved, (QStringList{folder + u"/fuera.pdf"_s, folder + u"/FUERA (2).pdf"_s,
                                     folder + u"/nota (2).txt"_s}));
        QCOMPARE(readAll(saved[0]), QByteArray("A\x00\xff", 3));
        QCOMPARE(readAll(saved[1]), QByteArray("B"));
        QCOMPARE(readAll(saved[2]), QByteArray("C"));
        QCOMPARE(readAll(folder + u"/nota.txt"_s), QByteArray("ya estaba"));
        // Only files are listed, hidden ones too, so the chosen folder itself does not show up and
        // the list has to be empty.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The folder is not created on demand: nothing is saved, the list comes back empty and the
    // error text is filled in.
    void shareIntoAMissingFolderFails()
    {
        QString error;
        QVERIFY(share_sheet::saveFilesInto(u"/no/such/folder/for/ravelto"_s, {{u"a.pdf"_s, {}, "x"}}, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    // The link names no recipient, so the user picks one in the mail program. Spaces are written
    // as %20 and not as a plus, and a line break becomes %0A.
    void mailLinkCarriesSubjectAndText_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::newRow("Spanish text and subject")
            << u"FA-150 - Filtro de aceite"_s << u"Precio: $85.00\n¿Lo aparto?"_s
            << u"mailto:?subject=FA-150%20-%20Filtro%20de%20aceite&body=Precio%3A%20%2485.00%0A%C2%BFLo%20aparto%3F"_s;
        // Left as they are, the ampersand would start a new field, the hash would cut the link off
        // at a fragment and the plus could be read as a space.
        QTest::newRow("ampersand, equals and plus stay in the body")
            << u"Comisiones de Ana"_s << u"a&b=c+d #1"_s
            << u"mailto:?subject=Comisiones%20de%20Ana&body=a%26b%3Dc%2Bd%20%231"_s;
        // A subject made only of spaces counts as missing, so the link starts directly with the
        // body field.
        QTest::newRow("blank subject is left out") << u"  "_s << u"Hola"_s << u"mailto:?body=Hola"_s;
    }

    void mailLinkCarriesSubjectAndText()
    {
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QString, link);
        const QUrl url = share_sheet::mailLink(subject, text);
        // Compares the fully encoded form, because the default text form of a QUrl decodes some
        // escapes and would hide a difference.
        QCOMPARE(url.toString(QUrl::FullyEncoded), link);
    }

    // Each row gives the object name of the button to press, the answer the caller should get and
    // the text the clipboard should hold afterwards. Cancelling must leave the earlier text in
    // place.
    void textShareSheetCopiesOrCloses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("clipboard");
        const QString sheet = u"*Filtro de aceite FA-150*\nPrecio: $85.00"_s;
        QTest::newRow("copy") << u"btnCopiarTexto"_s << u"success"_s << sheet;
        QTest::newRow("cancel") << u"btnCancelarCompartir"_s << u"dismissed"_s << u"lo de antes"_s;
    }

    void textShareSheetCopiesOrCloses()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, clipboard);
        // A known text goes on the clipboard first, so the cancel row can show that it was not
        // touched.
        QGuiApplication::clipboard()->setText(u"lo de antes"_s);
        QString title;
        QString shown;
        // The sheet is modal: look at it and press its button from inside its own loop.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            // There is no modal widget until the sheet has opened; the timer simply looks again 10
            // ms later.
            QWidget *sheet = QApplication::activeModalWidget();
            if (!sheet)
                return;
            // Stopped before anything else, so no later tick can press the button a second time.
            poll.stop();
            // Title and text are copied out before the click, because the click ends the sheet and
            // the checks run only after the call has returned.
            title = sheet->windowTitle();
            shown = sheet->findChild<QPlainTextEdit *>(u"txtCompartir"_s)->toPlainText();
            saveScreenshot(sheet, u"share_text_sheet"_s);
            sheet->findChild<QPushButton *>(button)->click();
        });
        // The timer has to be running before the call below, which does not return until the sheet
        // is closed.
        poll.start();
        const Answer reply = call(QString(engine::plugin_names::kShareSheet), u"shareText"_s,
                                  {{u"text"_s, u"*Filtro de aceite FA-150*\nPrecio: $85.00"_s},
                                   {u"subject"_s, u"FA-150 - Filtro de aceite"_s}});
        QCOMPARE(reply.replies, 1);
        QVERIFY2(reply.result.ok, qPrintable(reply.result.error));
        QCOMPARE(reply.result.value, QVariant(answer));
        QCOMPARE(title, u"FA-150 - Filtro de aceite"_s);
        QCOMPARE(shown, u"*Filtro de aceite FA-150*\nPrecio: $85.00"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // Each row breaks one thing and keeps the other arguments valid where there are any, so the
    // refusal can be tied to that one fault. The refusals have to come before any dialog opens,
    // since nothing here would close one.
    void malformedCallsFailWithoutCrashing_data()
    {
        namespace names = engine::plugin_names;
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("args");
        // Puts the plug-in name in front of the label, because labels such as "unknown method"
        // recur for several plug-ins and would otherwise give rows with the same name.
        const auto row = [](QLatin1String plugin, const char *label, const QString &method, const QVariantMap &args) {
            QTest::addRow("%s: %s", plugin.data(), label) << QString(plugin) << method << args;
        };
        const QVariantMap pdf{{u"bytes"_s, QByteArray("%PDF")}};
        row(names::kFileSelector, "unknown method", u"saveFile"_s, {});
        row(names::kFileSelector, "title not a string", u"openFile"_s, {{u"title"_s, 5}});
        row(names::kFileSelector, "filters not a list", u"openFile"_s, {{u"filters"_s, u"xlsx"_s}});
        row(names::kFileSelector, "filter not a map", u"openFiles"_s, {{u"filters"_s, QVariantList{u"xlsx"_s}}});
        row(names::kFileSelector, "extensions not a list", u"openFile"_s,
            {{u"filters"_s, QVariantList{QVariantMap{{u"label"_s, u"x"_s}, {u"extensions"_s, u"xlsx"_s}}}}});
        // Pasted into the pattern unchanged, this extension would close the filter and open a
        // second one, giving "x (*.x);;(*)". It is refused instead of being cleaned up like a
        // semicolon in a label.
        row(names::kFileSelector, "extension that breaks the filter", u"openFile"_s,
            {{u"filters"_s, QVariantList{QVariantMap{{u"label"_s, u"x"_s}, {u"extensions"_s, QStringList{u"x);;(*"_s}}}}}});
        row(names::kClipboardImages, "unknown method", u"setImage"_s, {});
        row(names::kPermissions, "unknown method", u"grant"_s, {});
        row(names::kPermissions, "no permission", u"status"_s, {});
        // An empty permission name is treated as an error, just like a missing one.
        row(names::kPermissions, "empty permission", u"request"_s, {{u"permission"_s, QString()}});
        row(names::kPermissions, "permission not a string", u"status"_s, {{u"permission"_s, true}});
        row(names::kBluetoothPrinter, "unknown method", u"pair"_s, {});
        row(names::kBluetoothPrinter, "no address", u"connect"_s, {});
        row(names::kBluetoothPrinter, "not an address", u"connect"_s, {{u"address"_s, u"impresora"_s}});
        row(names::kBluetoothPrinter, "address not a string", u"connect"_s, {{u"address"_s, 1234}});
        row(names::kBluetoothPrinter, "no bytes", u"write"_s, {});
        // Bytes have to arrive as a byte array; text is not converted, here or in the printing
        // rows.
        row(names::kBluetoothPrinter, "text instead of bytes", u"write"_s, {{u"bytes"_s, u"hola"_s}});
        row(names::kPrinting, "unknown method", u"print"_s, {});
        row(names::kPrinting, "no printer", u"printPdf"_s, pdf);
        row(names::kPrinting, "no bytes", u"printPdf"_s, {{u"printer"_s, u"Caja"_s}});
        row(names::kPrinting, "text instead of bytes", u"printDialog"_s, {{u"bytes"_s, u"%PDF"_s}});
        row(names::kPrinting, "job name not a string", u"printDialog"_s, {{u"bytes"_s, QByteArray("%PDF")}, {u"jobName"_s, 3}});
        row(names::kPrinting, "no bytes to preview", u"preview"_s, {});
        row(names::kPrinting, "no bytes to save", u"saveFile"_s, {{u"fileName"_s, u"a.pdf"_s}});
        row(names::kPrinting, "file name not a string", u"saveFile"_s, {{u"bytes"_s, QByteArray("x")}, {u"fileName"_s, 1}});
        row(names::kShareSheet, "unknown method", u"share"_s, {});
        row(names::kShareSheet, "no files", u"shareFiles"_s, {});
        row(names::kShareSheet, "empty file list", u"shareFiles"_s, {{u"files"_s, QVariantList()}});
        row(names::kShareSheet, "file not a map", u"shareFiles"_s, {{u"files"_s, QVariantList{u"a.pdf"_s}}});
        row(names::kShareSheet, "file without bytes", u"shareFiles"_s,
            {{u"files"_s, QVariantList{QVariantMap{{u"name"_s, u"a.pdf"_s}}}}});
        row(names::kShareSheet, "file name not a string", u"shareFiles"_s,
            {{u"files"_s, QVariantList{QVariantMap{{u"name"_s, 7}, {u"bytes"_s, QByteArray("x")}}}}});
        row(names::kShareSheet, "subject not a string", u"shareFiles"_s,
            {{u"files"_s, QVariantList{QVariantMap{{u"name"_s, u"a"_s}, {u"bytes"_s, QByteArray("x")}}}},
             {u"subject"_s, QVariantList()}});
        row(names::kShareSheet, "text share without text", u"shareText"_s, {{u"subject"_s, u"Ficha"_s}});
        // An empty text is refused just like a missing one, so no sheet opens with nothing to
        // share.
        row(names::kShareSheet, "text share of an empty text", u"shareText"_s, {{u"text"_s, QString()}});
        row(names::kShareSheet, "text share of bytes", u"shareText"_s, {{u"text"_s, QByteArray("hola")}});
        row(names::kShareSheet, "text share subject not a string", u"shareText"_s,
            {{u"text"_s, u"hola"_s}, {u"subject"_s, 3}});
        row(names::kLinkOpener, "unknown method", u"open"_s, {{u"url"_s, u"https://example.com"_s}});
        row(names::kLinkOpener, "no url", u"canLaunch"_s, {});
        // The strictness works the other way as well: a byte array is not accepted where text is
        // expected.
        row(names::kLinkOpener, "url not a string", u"launch"_s, {{u"url"_s, QByteArray("https://example.com")}});
    }

    // Every bad call must still be answered exactly once, with ok false and an error text that is
    // not empty, so a caller is neither left waiting nor told nothing.
    void malformedCallsFailWithoutCrashing()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, method);
        QFETCH(QVariantMap, args);
        const Answer answer = call(plugin, method, args);
        QCOMPARE(answer.replies, 1);
        QVERIFY(!answer.result.ok);
        QVERIFY(!answer.result.error.isEmpty());
    }

    // Covers both outcomes with an empty reply: the first call is well formed and would succeed,
    // while the second lacks its URL and would fail. There is nothing to compare; getting past
    // both calls is the test.
    void anEmptyReplyIsHarmless()
    {
        // A caller that passes no reply must not bring the program down.
        engine::invokeChannel(QString(engine::plugin_names::kPermissions), u"status"_s,
                              {{u"permission"_s, u"camera"_s}}, engine::MethodReply());
        engine::invokeChannel(QString(engine::plugin_names::kLinkOpener), u"canLaunch"_s, {}, engine::MethodReply());
    }
};

// The generated main creates the application object that the clipboard and the share sheet need.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestPlatformPlugins)
#include "test_platform_plugins.moc"
