// Turns the user manual from Markdown into the PDF packaged with the program:
//   manual_pdf <manual.md> <fonts folder> <output.pdf>
// US Letter, Inter, the brand's green headings and "Página n de m" at the foot of each page.

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The theme's brand colours; the tool does not link the application.
const QColor kVerdeMarca(0x0B, 0x46, 0x33);
const QColor kVerdeSecundario(0x10, 0x7C, 0x41);
const QColor kTexto(0x11, 0x18, 0x27);
const QColor kTextoTenue(0x6B, 0x72, 0x80);
const QColor kLinea(0xE5, 0xE7, 0xEB);
// Dots per inch of the PDF; the pixel sizes below are in this unit, so a pen 3 wide draws a line
// of 0.01 inch.
constexpr int kResolucion = 300;

void fallar(const QString &message)
{
    std::fprintf(stderr, "manual_pdf: %s\n", qPrintable(message));
}

// Success is judged by the family being available at the end, not by each file loading, so an
// Inter already installed on the system also passes.
bool cargarFuentes(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &file : dir.entryList({u"*.otf"_s, u"*.ttf"_s}, QDir::Files))
        QFontDatabase::addApplicationFont(dir.filePath(file));
    return QFontDatabase::families().contains(u"Inter"_s);
}

QFont fuente(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font(u"Inter"_s);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// Markdown gives headings relative sizes only; the manual wants the brand's look.
void darEstilo(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        // A block's length counts its paragraph separator; taking one off selects the text alone,
        // so a heading of 11 characters has length 12 and 11 are selected.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextBlockFormat format = block.blockFormat();
        const int level = format.headingLevel();
        QTextCharFormat chars;
        if (level == 1) {
            chars.setFont(fuente(22, QFont::ExtraBold));
            chars.setForeground(kVerdeMarca);
            format.setBottomMargin(14);
        } else if (level == 2) {
            chars.setFont(fuente(15, QFont::Bold));
            chars.setForeground(kVerdeMarca);
            format.setTopMargin(22);
            format.setBottomMargin(8);
        } else if (level == 3) {
            chars.setFont(fuente(12, QFont::DemiBold));
            chars.setForeground(kVerdeSecundario);
            format.setTopMargin(12);
            format.setBottomMargin(4);
        } else {
            format.setLineHeight(135, QTextBlockFormat::ProportionalHeight);
            format.setBottomMargin(5);
        }
        if (level > 0) {
            // A heading never ends a page alone.
            format.setNonBreakableLines(true);
            // Replaced, not merged: Markdown's relative heading size would fight the point size.
            cursor.setCharFormat(chars);
        }
        // This replaces the block's whole format, which is why `format` began as a copy of it: the
        // heading level and list indents survive.
        cursor.setBlockFormat(format);
        if (level > 0)
            continue;
        // The program's own button texts stand out in the brand's green.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment is a run of text sharing one character format, so this picks out the bold
            // runs within a paragraph.
            if (fragment.charFormat().fontWeight() < QFont::DemiBold)
                continue;
            QTextCursor span(&doc);
            span.setPosition(fragment.position());
            span.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat green;
            green.setForeground(kVerdeMarca);
            // Merged, so only the colour changes and the run keeps its weight and size.
            span.mergeCharFormat(green);
        }
    }
}

// `area` is in the page's own pixels: the rule runs along its top edge and both texts share the
// rectangle that starts 24 pixels lower. The painter's state is restored so the footer's pen and
// font don't carry over to the next page.
void pintarPie(QPainter &painter, const QRectF &area, int page, int pages)
{
    painter.save();
    painter.setPen(QPen(kLinea, 3));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setFont(fuente(8.5));
    painter.setPen(kTextoTenue);
    const QRectF text = area.adjusted(0, 24, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, u"Ravelto Tienda & Taller · Manual de Usuario"_s);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, u"Página %1 de %2"_s.arg(page).arg(pages));
    painter.restore();
}

bool escribirPdf(QTextDocument &doc, QIODevice *out)
{
    QPdfWriter writer(out);
    writer.setResolution(kResolucion);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 14), QPageLayout::Millimeter));
    writer.setTitle(u"Manual de Usuario Ravelto Tienda & Taller"_s);
    writer.setCreator(u"Ravelto Tienda & Taller"_s);

    // The layout must measure against the PDF's resolution before pages are counted: at 300 dpi
    // the 10.5 point body font is 43.75 pixels high. Laid out for the screen's density, the text
    // would not match the page size set below.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(fuente(10.5));
    const QRectF paint = writer.pageLayout().paintRectPixels(kResolucion);
    const qreal footer = 0.45 * kResolucion;
    // The footer's strip is cut from the body's height, so text never flows into it. Letter less
    // its margins is about 2078 by 2922 pixels; the footer takes 135, leaving about 2787 for the
    // body.
    const QSizeF body(paint.width(), paint.height() - footer);
    doc.setPageSize(body);
    // The page layout already supplies the margins.
    doc.setDocumentMargin(0);
    const int pages = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 0; page < pages; ++page) {
        // The painter opens the first page itself, so a new one is asked for only from the second
        // on.
        if (page > 0)
            writer.newPage();
        painter.save();
        // The document is one tall column of pages. For index 2 it moves up by two body heights,
        // and the rectangle passed to `drawContents` clips away the neighbouring pages' text.
        painter.translate(0, -page * body.height());
        doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        // The footer starts 40.5 pixels below the body and is 94.5 high, together the 135
        // reserved.
        pintarPie(painter, QRectF(0, body.height() + footer * 0.3, body.width(), footer * 0.7), page + 1, pages);
    }
    // Ending the painter finishes the PDF, so this has to happen before the caller commits the
    // file.
    return painter.end();
}

} // namespace

// Exits with 2 for a wrong argument count, 1 when a font, the input or the output fails, and 0
// once the PDF is in place. The application object comes first because the font database needs it.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        fallar(u"usage: manual_pdf <manual.md> <fonts folder> <output.pdf>"_s);
        return 2;
    }
    // Without Inter the manual would silently come out in another face.
    if (!cargarFuentes(args.at(2))) {
        fallar(u"Inter not found in "_s + args.at(2));
        return 1;
    }
    QFile input(args.at(1));
    if (!input.open(QIODevice::ReadOnly)) {
        fallar(u"cannot read "_s + args.at(1));
        return 1;
    }
    QTextDocument doc;
    doc.setMarkdown(QString::fromUtf8(input.readAll()));
    QTextCharFormat base;
    base.setForeground(kTexto);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    // The base colour goes on before `darEstilo`; applied afterwards it would overwrite the green
    // of headings and bold text. Merging keeps the bold and italics that came from Markdown.
    all.mergeCharFormat(base);
    darEstilo(doc);

    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(args.at(3)).absolutePath());
    QSaveFile output(args.at(3));
    // The data goes to a temporary file that replaces the target only on commit, so a failed run
    // leaves an earlier PDF as it was. The order of the three conditions matters: a failed step
    // stops the ones after it.
    if (!output.open(QIODevice::WriteOnly) || !escribirPdf(doc, &output) || !output.commit()) {
        fallar(u"cannot write "_s + args.at(3));
        return 1;
    }
    return 0;
}
