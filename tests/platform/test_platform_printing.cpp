// The real printing plug-in: its refusals through the channel, and the page rendering
// itself, printed into a PDF file instead of paper.

#include "core/platform/printing_client.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "printing_plugin.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A PDF whose pages carry a black square near the top-left corner and, on the second
// page onwards, a red one near the bottom-right, so order and placement can be checked.
QByteArray makePdf(const QSizeF &points, int pages)
{
    // The writer streams through the buffer into this array, which is complete only after the
    // painter has ended.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the squares can be placed in the same
    // units as the page size.
    writer.setResolution(72);
    // The page size is given upright and the orientation turns it: 792 x 612 is passed as 612 x
    // 792 plus Landscape and comes out 792 wide again. Zero margins put the origin at the corner
    // of the page.
    const bool landscape = points.width() > points.height();
    writer.setPageLayout(QPageLayout(QPageSize(landscape ? points.transposed() : points, QPageSize::Point),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer starts with its first page already open, so a new one is begun only from the
        // second on.
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRectF(10, 10, 40, 40), Qt::black);
        if (page > 0)
            painter.fillRect(QRectF(points.width() - 50, points.height() - 50, 40, 40), Qt::red);
    }
    // Ending the painter finishes the PDF; without it the returned bytes would lack the closing
    // part of the file.
    painter.end();
    return bytes;
}

// Renders one page of a printed file at 72 dpi, so pixels are points.
QImage pageImage(QPdfDocument &document, int page)
{
    // Rounded to whole pixels, so an A4 page of 595.28 x 841.89 points becomes an image of 595 x
    // 842.
    const QSize size = document.pagePointSize(page).toSize();
    return document.render(page, size).convertToFormat(QImage::Format_ARGB32);
}

// Full opacity is required because an unpainted transparent pixel has zero in every colour channel
// and would otherwise pass as black. Pure red has a grey value of 87, so it is not taken for dark.
bool isDark(QRgb pixel) { return qAlpha(pixel) == 255 && qGray(pixel) < 60; }
bool isRed(QRgb pixel) { return qAlpha(pixel) == 255 && qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }
bool isWhite(QRgb pixel) { return qAlpha(pixel) == 255 && qGray(pixel) > 245; }

} // namespace

// Listing printers and the refusals go through the channel, while the rendering tests call
// printPdfBytes directly with a QPrinter that writes to a temporary file, so they need no real
// printer.
class TestPlatformPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerPrintingPlugin(engine::PluginRegistrar(QString(engine::plugin_names::kPrinting)));
    }

    void cleanupTestCase() { engine::PluginRegistry::unregisterAll(); }

    // Compares the list with what Qt reports on the machine at hand, so it also holds where no
    // printer is installed: the loop is then skipped and both lists are empty.
    void listPrintersMatchesTheSystem()
    {
        QObject context;
        std::optional<QList<SystemPrinter>> listed;
        PrintingClient::listPrinters(&context, [&](QList<SystemPrinter> p) { listed = p; });
        QVERIFY(listed.has_value());
        QStringList ids;
        int defaults = 0;
        for (const SystemPrinter &printer : std::as_const(*listed)) {
            // The id is what the system finds the queue by; the rest describes it.
            const QPrinterInfo info = QPrinterInfo::printerInfo(printer.id);
            QVERIFY2(!info.isNull(), qPrintable(printer.id));
            const QString description = info.description().trimmed();
            // The shown name is the trimmed description, or the queue name when the description is
            // blank.
            QCOMPARE(printer.name, description.isEmpty() ? info.printerName() : description);
            QCOMPARE(printer.model, info.makeAndModel());
            QCOMPARE(printer.location, info.location());
            // A printer that is busy still counts as available; one in the error state does not.
            QCOMPARE(printer.isAvailable, info.state() == QPrinter::Idle || info.state() == QPrinter::Active);
            ids << printer.id;
            defaults += printer.isDefault ? 1 : 0;
        }
        // The order has to match as well, not just the set of names.
        QCOMPARE(ids, QPrinterInfo::availablePrinterNames());
        QVERIFY(defaults <= 1);
    }

    // These calls are well formed but cannot be carried out, so they answer false with ok true
    // instead of reporting an error.
    void refusedPrintsAnswerFalse_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("args");
        const QByteArray pdf = makePdf(QSizeF(595, 842), 1);
        // The length is given because the literal holds a zero byte: 18 characters of text and 3
        // raw bytes make 21.
        const QByteArray garbage("this is not a PDF \x00\x01\x02", 21);
        QTest::newRow("unknown printer")
            << u"printPdf"_s << QVariantMap{{u"printer"_s, u"Impresora que no existe 9"_s}, {u"bytes"_s, pdf}};
        QTest::newRow("empty printer name") << u"printPdf"_s << QVariantMap{{u"printer"_s, QString()}, {u"bytes"_s, pdf}};
        const QString realPrinter = QPrinterInfo::defaultPrinterName();
        // Added only where a default printer exists. The bytes are not a PDF, so the expected
        // refusal uses no paper.
        if (!realPrinter.isEmpty()) {
            QTest::newRow("garbage on a real printer")
                << u"printPdf"_s << QVariantMap{{u"printer"_s, realPrinter}, {u"bytes"_s, garbage}};
        }
        // These load the PDF before any dialog opens, so nothing modal appears here.
        QTest::newRow("dialog with garbage") << u"printDialog"_s << QVariantMap{{u"bytes"_s, garbage}};
        QTest::newRow("dialog with empty bytes") << u"printDialog"_s << QVariantMap{{u"bytes"_s, QByteArray()}};
        QTest::newRow("preview with garbage") << u"preview"_s << QVariantMap{{u"bytes"_s, garbage}};
        // The first third has a valid start, but the cross-reference table and trailer at the end
        // of a PDF are cut off.
        QTest::newRow("preview of a cut-off PDF") << u"preview"_s << QVariantMap{{u"bytes"_s, pdf.left(pdf.size() / 3)}};
    }

    void refusedPrintsAnswerFalse()
    {
        QFETCH(QString, method);
        QFETCH(QVariantMap, args);
        int replies = 0;
        engine::MethodResult result;
        engine::invokeChannel(QString(engine::plugin_names::kPrinting), method, args,
                              [&](const engine::MethodResult &r) {
                                  ++replies;
                                  result = r;
                              });
        QCOMPARE(replies, 1);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.value, QVariant(false));
    }

    void printedPagesKeepSizeOrderAndContent_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<int>("pages");
        QTest::newRow("A4, two pages") << QSizeF(595.28, 841.89) << 2;
        QTest::newRow("Letter landscape") << QSizeF(792, 612) << 2;
        // 80 mm is 226.77 points and 200 mm is 566.93, a narrow page unlike any usual paper size.
        QTest::newRow("80 mm receipt") << QSizeF(226.77, 566.93) << 3;
    }

    // Prints a generated PDF into another PDF, then loads the output and checks page count, page
    // size and marks page by page.
    void printedPagesKeepSizeOrderAndContent()
    {
        QFETCH(QSizeF, points);
        QFETCH(int, pages);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(u"impreso.pdf"_s);
        // No page size is set on the printer, so the sizes checked below have to come from the
        // document. The high resolution also differs from the 72 dpi of the source, so a scaling
        // slip would move the marks.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        QString error;
        QVERIFY2(printing::printPdfBytes(makePdf(points, pages), &printer, &error), qPrintable(error));

        QPdfDocument printed;
        QCOMPARE(printed.load(out), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), pages);
        for (int page = 0; page < pages; ++page) {
            const QSizeF size = printed.pagePointSize(page);
            // Allows 1.5 points either way, since sizes may be rounded on their way through the
            // printer.
            QVERIFY2(qAbs(size.width() - points.width()) < 1.5 && qAbs(size.height() - points.height()) < 1.5,
                     qPrintable(u"page %1 is %2 x %3"_s.arg(page).arg(size.width()).arg(size.height())));
            const QImage image = pageImage(printed, page);
            // The black square spans 10 to 50 points both ways, so (30, 30) is its centre and
            // small shifts do no harm.
            QVERIFY(isDark(image.pixel(30, 30)));
            QVERIFY(isWhite(image.pixel(image.width() / 2, image.height() / 2)));
            // The red square starts 50 points from the right and bottom edges and ends 10 from
            // them, so its centre lies 30 in from each.
            const QRgb corner = image.pixel(image.width() - 30, image.height() - 30);
            // The first page must have a white corner, which shows that it was printed first and
            // that the red mark did not spill over from another page.
            QVERIFY(page > 0 ? isRed(corner) : isWhite(corner));
        }
    }

    void printerPageRangeIsHonoured()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"rango.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        // The range counts from 1 and includes both ends, so pages 2 and 3 of the four are printed
        // and the output has two.
        printer.setFromTo(2, 3);
        QString error;
        QVERIFY2(printing::printPdfBytes(makePdf(QSizeF(595, 842), 4), &printer, &error), qPrintable(error));
        QPdfDocument printed;
        QCOMPARE(printed.load(out), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 2);
        const QImage first = pageImage(printed, 0);
        // The first printed page carries the red mark, which page 1 of the source lacks, so
        // printing did not simply start at the beginning.
        QVERIFY(isRed(first.pixel(first.width() - 30, first.height() - 30)));
    }

    // Bytes that are not a PDF have to be refused before painting on the printer begins, since
    // that would already create the output file.
    void garbageIsNotPrinted()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"nada.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        QString error;
        QVERIFY(!printing::printPdfBytes("<html>no soy un PDF</html>", &printer, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TestPlatformPrinting)
#include "test_platform_printing.moc"
