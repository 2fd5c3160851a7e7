/*
 * Lists printers, prints PDF bytes directly or through a dialog, previews them, and saves bytes to
 * a file the user picks. The channel reads the arguments, and the printing paths load the PDF
 * through a temporary file, fit the printer's paper to its first page and draw each page as an
 * image. Calls that open a dialog first pass a check for a widget application and install the file
 * dialog guard. Dialogs block the call until they are closed. Printing problems are logged and
 * answered with false, while malformed arguments and failed saves are failure replies.
 */
#include "printing_plugin.h"

#include "channel_args.h"
#include "file_dialog_guard.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>

namespace printing {

namespace {

const QLatin1String kPrintingChannel{"printing"};

// Rendering at a laser printer's full 600-1200 dpi would take hundreds of megabytes per
// page; 300 dpi is sharp on paper and a thermal printer's 203 dpi is used as it is.
constexpr int kMaxRenderDpi = 300;

// QPdfDocument loads a file synchronously; the temporary file must outlive the document,
// hence the member order (the document is destroyed first).
class LoadedPdf {
public:
    bool load(const QByteArray &bytes, QString *error)
    {
        // The X's are replaced by a unique part, so several jobs can be loaded at once without
        // sharing a file.
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/ravelto-print-XXXXXX.pdf"));
        // write() returns -1 on error or a smaller count when cut short, so comparing sizes
        // catches both. Empty input passes here and is turned down below as an unreadable PDF.
        if (!m_file.open() || m_file.write(bytes) != bytes.size()) {
            *error = QStringLiteral("printing: could not write a temporary file");
            return false;
        }
        // Closing flushes the bytes to disk before the document opens the file by name. The file
        // itself remains until m_file is destroyed.
        m_file.close();
        m_document = std::make_unique<QPdfDocument>();
        // A document with no pages is refused too, so callers may ask for page 0 and paintPages
        // can rely on a last index of at least 0.
        if (m_document->load(m_file.fileName()) != QPdfDocument::Error::None
            || m_document->pageCount() <= 0) {
            *error = QStringLiteral("printing: the bytes are not a readable PDF");
            return false;
        }
        return true;
    }

    // Valid only after load() has returned true; before that there may be no document to refer to.
    QPdfDocument &document() { return *m_document; }

private:
    QTemporaryFile m_file;
    std::unique_ptr<QPdfDocument> m_document;
};

// Sets paper size and orientation from a page size in points (1/72 inch), with no margins. An
// empty size leaves the printer's own layout alone.
void fitPrinterToPage(QPrinter *printer, const QSizeF &points)
{
    if (points.isEmpty())
        return;
    // The paper is described upright and the turn is given as orientation: a page of 842 x 595
    // points becomes 595 x 842 with Landscape. A square page counts as portrait.
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? points.transposed() : points;
    // The fuzzy match lets a size a few points off a standard one, such as A4, be taken as that
    // standard size.
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
}

// Draws each page scaled to fit the paper, centred, over white (the renderer leaves blank
// areas transparent, which some printer drivers print black).
bool paintPages(QPdfDocument &document, QPrinter *printer, QString *error)
{
    const int pageCount = document.pageCount();
    int first = 0;
    int last = pageCount - 1;
    // Page ranges count from 1, and a fromPage() of 0 means none was chosen, so all pages are
    // drawn. The bounds keep a range inside the document: pages 4 to 9 of a 5-page PDF give
    // indexes 3 to 4.
    if (printer->fromPage() > 0 && printer->toPage() >= printer->fromPage()) {
        first = qBound(0, printer->fromPage() - 1, pageCount - 1);
        last = qBound(first, printer->toPage() - 1, pageCount - 1);
    }
    QPainter painter;
    if (!painter.begin(printer)) {
        *error = QStringLiteral("printing: the printer could not be started");
        return false;
    }
    // Only the rendered image is capped. The paper rectangle stays in the printer's own pixels, so
    // at 600 dpi a 300 dpi image is drawn at twice its pixel size.
    const int dpi = qMin(printer->resolution(), kMaxRenderDpi);
    const QRectF paper(0, 0, printer->width(), printer->height());
    for (int page = first; page <= last; ++page) {
        // begin() has already started the first sheet, so a new one is requested only from the
        // second drawn page on.
        if (page > first && !printer->newPage()) {
            *error = QStringLiteral("printing: the printer refused a new page");
            painter.end();
            return false;
        }
        const QSizeF points = document.pagePointSize(page);
        // A page without a size cannot be scaled. It is skipped after its sheet was started, so
        // the pages after it keep their places.
        if (points.isEmpty())
            continue;
        QSizeF target = points;
        // Scales up as well as down while keeping proportions, so one side fills the paper and the
        // other may leave equal borders.
        target.scale(paper.size(), Qt::KeepAspectRatio);
        const QRectF where(paper.x() + (paper.width() - target.width()) / 2,
                           paper.y() + (paper.height() - target.height()) / 2, target.width(),
                           target.height());
        // Points become pixels by dpi / 72: an A4 page of 595 x 842 points at 300 dpi is rendered
        // at 2479 x 3508. The lower bound of 1 keeps a very thin page from rounding to an empty
        // image.
        const QSize pixels = (points * dpi / 72.0).toSize().expandedTo(QSize(1, 1));
        QPdfDocumentRenderOptions options;
        // Without this flag annotations in the PDF, such as stamps or notes, would be left off the
        // paper.
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        const QImage rendered = document.render(page, pixels, options);
        if (rendered.isNull()) {
            *error = QStringLiteral("printing: page %1 could not be rendered").arg(page + 1);
            painter.end();
            return false;
        }
        QImage opaque(rendered.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        {
            // The inner scope ends this painter before the image is used, since an image should
            // not be read while it is still being painted on.
            QPainter flatten(&opaque);
            flatten.drawImage(0, 0, rendered);
        }
        painter.drawImage(where, opaque);
    }
    // end() finishes the job. If it reports false, *error has not been set.
    return painter.end();
}

// Also false when there is no application object at all, because casting a null pointer gives
// null.
bool hasWidgetApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Qt's queue name is what printerInfo() finds a printer by, so it is the identifier; the
// description is what people read. Qt knows no comment, and a stopped queue
// (Aborted) or one in error takes no job.
QVariantList listPrinters()
{
    QVariantList printers;
    const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : infos) {
        // A queue with a blank description is shown under its queue name, so the list has no
        // nameless entry on that account.
        const QString description = info.description().trimmed();
        const QPrinter::PrinterState state = info.state();
        printers << QVariantMap{
            {QStringLiteral("id"), info.printerName()},
            {QStringLiteral("name"), description.isEmpty() ? info.printerName() : description},
            {QStringLiteral("model"), info.makeAndModel()},
            {QStringLiteral("location"), info.location()},
            {QStringLiteral("comment"), QString()},
            {QStringLiteral("isDefault"), info.isDefault() || info.printerName() == defaultName},
            {QStringLiteral("isAvailable"), state == QPrinter::Idle || state == QPrinter::Active},
        };
    }
    return printers;
}

// Queue names are matched as the system does on Windows and CUPS: ignoring case.
QPrinterInfo printerById(const QString &id)
{
    if (id.isEmpty())
        return {};
    // The exact name goes first, so that of two queues differing only in case the one asked for is
    // chosen. The slower search through all printers runs only when that fails.
    const QPrinterInfo exact = QPrinterInfo::printerInfo(id);
    if (!exact.isNull())
        return exact;
    const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo &info : infos) {
        if (info.printerName().compare(id, Qt::CaseInsensitive) == 0)
            return info;
    }
    return {};
}

// The save dialog's filter follows the proposed name's type ("Documentos PDF (*.pdf)").
QString saveFilter(const QString &fileName)
{
    // Only the part after the last dot counts: "lista.xlsx" gives "Archivos XLSX (*.xlsx)"
    // followed by the entry for all files, and a name without a dot gets that entry alone.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return QStringLiteral("Todos los archivos (*)");
    if (suffix == u"pdf")
        return QStringLiteral("Documentos PDF (*.pdf);;Todos los archivos (*)");
    return QStringLiteral("Archivos %1 (*.%2);;Todos los archivos (*)").arg(suffix.toUpper(), suffix);
}

// Each branch reads all its arguments first and tests the reader once, so the reply carries the
// first problem found and no work starts on a bad call.
class PrintingChannel final : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        plugin_support::ArgReader reader(args);
        if (method == u"listPrinters") {
            reply(engine::MethodResult::success(listPrinters()));
        } else if (method == u"printPdf") {
            // This is the one printing path that opens no dialog, so it does not go through
            // withWidgets().
            const QString printerId = reader.requiredString(QStringLiteral("printer"));
            const QByteArray bytes = reader.requiredBytes(QStringLiteral("bytes"));
            const QString jobName = reader.optionalString(QStringLiteral("jobName"));
            if (!reader.ok())
                return reply(engine::MethodResult::failure(reader.error()));
            reply(engine::MethodResult::success(printOn(printerId, bytes, jobName)));
        } else if (method == u"printDialog") {
            const QByteArray bytes = reader.requiredBytes(QStringLiteral("bytes"));
            const QString jobName = reader.optionalString(QStringLiteral("jobName"));
            if (!reader.ok())
                return reply(engine::MethodResult::failure(reader.error()));
            // The lambda may capture locals by reference because withWidgets() runs it before
            // returning.
            reply(withWidgets([&] { return engine::MethodResult::success(printWithDialog(bytes, jobName)); }));
        } else if (method == u"preview") {
            const QByteArray bytes = reader.requiredBytes(QStringLiteral("bytes"));
            const QString title = reader.optionalString(QStringLiteral("title"));
            if (!reader.ok())
                return reply(engine::MethodResult::failure(reader.error()));
            reply(withWidgets([&] { return engine::MethodResult::success(preview(bytes, title)); }));
        } else if (method == u"saveFile") {
            const QByteArray bytes = reader.requiredBytes(QStringLiteral("bytes"));
            const QString fileName = reader.optionalString(QStringLiteral("fileName"));
            if (!reader.ok())
                return reply(engine::MethodResult::failure(reader.error()));
            reply(withWidgets([&] { return saveFile(bytes, fileName); }));
        } else {
            reply(plugin_support::unknownMethod(kPrintingChannel, method));
        }
    }

private:
    // Runs work only when dialogs are possible, and installs the guard before work can create one.
    template <typename Work>
    static engine::MethodResult withWidgets(Work work)
    {
        if (!hasWidgetApplication())
            return engine::MethodResult::failure(QStringLiteral("printing: no widget application"));
        plugin_support::guardFileDialogs();
        return work();
    }

    // Prints every page without asking, as no page range is set on the printer. The reason for a
    // false answer goes to the log only.
    static bool printOn(const QString &printerId, const QByteArray &bytes, const QString &jobName)
    {
        const QPrinterInfo info = printerById(printerId);
        if (info.isNull()) {
            qWarning("printing: no printer named %s", qUtf8Printable(printerId));
            return false;
        }
        // HighResolution takes on the printer's own resolution, which paintPages() then caps for
        // rendering.
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(jobName);
        QString error;
        if (!printPdfBytes(bytes, &printer, &error)) {
            qWarning("%s", qUtf8Printable(error));
            return false;
        }
        return true;
    }

    static bool printWithDialog(const QByteArray &bytes, const QString &jobName)
    {
        LoadedPdf pdf;
        QString error;
        // Loaded before the dialog opens, so unreadable bytes never bring one up, and the page
        // size and count are known for it.
        if (!pdf.load(bytes, &error)) {
            qWarning("%s", qUtf8Printable(error));
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        // Done before the dialog and not repeated after it, so a paper choice the user makes there
        // is kept.
        fitPrinterToPage(&printer, pdf.document().pagePointSize(0));
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        // Limits the page range that can be entered to the pages the PDF has.
        dialog.setMinMax(1, pdf.document().pageCount());
        // Cancelling gives false without a log entry, unlike the errors around it.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (!paintPages(pdf.document(), &printer, &error)) {
            qWarning("%s", qUtf8Printable(error));
            return false;
        }
        return true;
    }

    // Returns true once the dialog has been shown and closed, whether or not the user printed from
    // it. A drawing error inside it is only logged.
    static bool preview(const QByteArray &bytes, const QString &title)
    {
        LoadedPdf pdf;
        QString error;
        if (!pdf.load(bytes, &error)) {
            qWarning("%s", qUtf8Printable(error));
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        fitPrinterToPage(&printer, pdf.document().pagePointSize(0));
        QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Vista previa") : title);
        // The dialog asks for painting when it first shows and again after layout changes or on
        // printing, each time with the printer to draw on. The handler uses pdf by reference, so
        // pdf must be declared before the dialog and outlive it.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&pdf](QPrinter *target) {
            QString paintError;
            if (!paintPages(pdf.document(), target, &paintError))
                qWarning("%s", qUtf8Printable(paintError));
        });
        dialog.exec();
        return true;
    }

    static engine::MethodResult saveFile(const QByteArray &bytes, const QString &fileName)
    {
        // Any folders in the proposed name are dropped: "../x/factura.pdf" becomes "factura.pdf".
        // A name ending in a slash leaves nothing and gets the default below.
        QString proposed = QFileInfo(plugin_support::fileNamePart(fileName)).fileName();
        if (proposed.trimmed().isEmpty())
            proposed = QStringLiteral("documento.pdf");
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                          QStringLiteral("Guardar archivo"),
                                                          QDir(documents).filePath(proposed), saveFilter(proposed));
        // Cancelling is a success with a null QVariant, so the caller can tell it from a failed
        // save.
        if (path.isEmpty())
            return engine::MethodResult::success(QVariant());
        // QSaveFile writes to a temporary file and replaces the target only in commit(). If
        // opening or writing fails, commit() is never reached and an existing file keeps its
        // contents.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            // Shown to the user after the caller's own words, hence Spanish.
            return engine::MethodResult::failure(
                QStringLiteral("no se pudo guardar %1 (%2)").arg(QDir::toNativeSeparators(path), out.errorString()));
        }
        return engine::MethodResult::success(QFileInfo(path).absoluteFilePath());
    }
};

} // namespace

// Replaces the page layout of the given printer with that of the PDF's first page; later pages of
// other sizes are scaled onto the same paper. A page range already set on the printer is
// respected, and *error may be filled when the result is false.
bool printPdfBytes(const QByteArray &pdf, QPrinter *printer, QString *error)
{
    LoadedPdf loaded;
    if (!loaded.load(pdf, error))
        return false;
    fitPrinterToPage(printer, loaded.document().pagePointSize(0));
    return paintPages(loaded.document(), printer, error);
}

} // namespace printing

void registerPrintingPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<printing::PrintingChannel>());
}
