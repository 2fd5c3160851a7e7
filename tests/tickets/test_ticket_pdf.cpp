/*
 * Builds sale tickets as PDF through TicketPrinterService::generateTicketPdf and reads the bytes
 * back with QPdfDocument, so the checks look at the finished page and not at drawing calls. Small
 * helpers supply a base row for settings, sale and items, and con() lays the few keys a case cares
 * about over them. leer() turns the bytes into a Leido with page count, size, text and a rendered
 * picture; pixel positions in that picture are divided by kEscala to get back to points. guardar()
 * leaves a PNG and a PDF of many cases in the build directory to look at.
 */
#include "escpos/escpos.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "pdf/codigo128.h"
#include "pdf/documento_pdf.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The width is a QVariant so that a case can pass a real (80.0), text ("ochenta") or nothing at
// all, and not just the integer that the default uses.
Row configuracion(const QVariant &ancho = qint64(58))
{
    Row config{{u"nombre_negocio"_s, u"Motos Ravelto"_s},
               {u"rfc"_s, u"RAV010203AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Col. Centro, Guadalajara, Jalisco"_s},
               {u"telefono"_s, u"555-123-4567"_s}};
    // An invalid QVariant leaves the key out of the row entirely, which is what the "no width"
    // case needs.
    if (ancho.isValid())
        config.insert(u"ancho_ticket_mm"_s, ancho);
    return config;
}

// A cash sale with a 10 % discount and change.
Row venta()
{
    // The figures agree with one another and with items(): 700 + 1050 = 1750, less 175 is 1575,
    // and 1600 received leaves 25 of change. Cases that override one key don't recalculate the
    // rest.
    return Row{{u"folio"_s, u"VTA-0042"_s},
               {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
               {u"subtotal"_s, 1750.0},
               {u"descuento"_s, 175.0},
               {u"porcentaje_descuento"_s, 10.0},
               {u"total"_s, 1575.0},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"recibido"_s, 1600.0},
               {u"cambio"_s, 25.0},
               {u"cotizacion_folio"_s, QVariant()},
               {u"cliente_nombre"_s, u"Juan Pérez"_s}};
}

// The first item has a `clave` and the second has none, so both ways of naming an item are on the
// ticket. The amounts, 2 × 350 = 700 and 1 × 1050, add up to the subtotal in venta().
Rows items()
{
    return Rows{Row{{u"clave"_s, u"BAL-01"_s},
                    {u"descripcion"_s, u"Balatas Delanteras FT150"_s},
                    {u"cantidad"_s, qint64(2)},
                    {u"precio_unitario"_s, 350.0},
                    {u"importe"_s, 700.0}},
                Row{{u"descripcion"_s, u"Llanta 90/90-18"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 1050.0},
                    {u"importe"_s, 1050.0}}};
}

// The base is taken by value, so the caller's row stays as it was. A null QVariant in the changes
// replaces the old value but keeps the key present; a key can't be removed this way.
Row con(Row base, const Row &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// The PDF read back as a reader would: pages, size, text, a picture.
struct Leido {
    QByteArray pdf;
    // Stays 0 when the PDF can't be loaded, so comparing it with 1 also checks that the document
    // is readable.
    int paginas = 0;
    QSizeF tamano;
    QString texto;
    QImage imagen;      // page 0 at `kEscala` pixels per point, on white
    // Null when the folio isn't in the page's text.
    QRectF folioSuelto; // the last folio text on the page, in points
};

// One pixel is 0.125 pt, finer than the 0.5 pt tolerances used on measured positions. A 198.43 pt
// page becomes 1587 pixels wide.
constexpr int kEscala = 8;

// The folio has to be the one printed on the page, since folioSuelto is found by searching for it.
// Just the first page is read for size, text and picture.
Leido leer(const QByteArray &pdf, const QString &folio = u"VTA-0042"_s)
{
    Leido leido;
    leido.pdf = pdf;
    // Declared before the document so that it is destroyed after it: QPdfDocument reads from the
    // device and doesn't take a copy.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument documento;
    documento.load(&buffer);
    // Nothing below works without a loaded document; the caller gets the raw bytes with 0 pages,
    // no text and a null image.
    if (documento.status() != QPdfDocument::Status::Ready)
        return leido;
    leido.paginas = documento.pageCount();
    leido.tamano = documento.pagePointSize(0);
    leido.texto = documento.getAllText(0).text();
    const QImage render = documento.render(0, (leido.tamano * kEscala).toSize());
    // Unpainted parts of the render are transparent, and a transparent pixel would read as grey 0,
    // which tramosOscuros() takes for dark. Painting it over opaque white turns blank paper light.
    leido.imagen = QImage(render.size(), QImage::Format_RGB32);
    leido.imagen.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is read or returned.
    QPainter(&leido.imagen).drawImage(0, 0, render);
    // The folio is printed twice, first after "Folio:" in the heading and then under the barcode,
    // hence the search from the end.
    const qsizetype indice = leido.texto.lastIndexOf(folio);
    if (indice >= 0)
        leido.folioSuelto = documento.getSelectionAtIndex(0, int(indice), int(folio.size())).boundingRectangle();
    return leido;
}

// Writing is a by-product: a folder or file that can't be written doesn't fail the test. Two calls
// with the same name overwrite each other, so the name has to tell the cases apart.
void guardar(const Leido &leido, const QString &nombre)
{
    const QString carpeta = QStringLiteral(RAVELTO_BUILD_DIR "/screenshots");
    QDir().mkpath(carpeta);
    leido.imagen.save(carpeta + u"/ticket_pdf_"_s + nombre + u".png"_s);
    QFile archivo(carpeta + u"/ticket_pdf_"_s + nombre + u".pdf"_s);
    if (archivo.open(QIODevice::WriteOnly))
        archivo.write(leido.pdf);
}

// Dark runs along one pixel row, as [start, end) pixel pairs.
QList<QPair<int, int>> tramosOscuros(const QImage &imagen, int fila)
{
    QList<QPair<int, int>> tramos;
    // -1 means that no run is open.
    int inicio = -1;
    // Goes one step past the last pixel, and that extra step counts as light, so a run touching
    // the right edge is closed too. In a 10-pixel row with 7 to 9 dark, the run [7, 10) is added
    // at x = 10.
    for (int x = 0; x <= imagen.width(); ++x) {
        // The width test must come first, because pixel() has no value to give at x == width.
        const bool oscuro = x < imagen.width() && qGray(imagen.pixel(x, fila)) < 128;
        if (oscuro && inicio < 0)
            inicio = x;
        if (!oscuro && inicio >= 0) {
            tramos.append({inicio, x});
            inicio = -1;
        }
    }
    return tramos;
}

// Joins the test's name and its data tag, if it has one, into a file name. Tags hold spaces,
// colons and percent signs, so the result goes through Pdf::nombreSeguro(): "logo" with the tag
// "PNG logo" gives "logo_PNG_logo".
QString nombreCaso()
{
    QString nombre = QString::fromUtf8(QTest::currentTestFunction());
    if (const char *fila = QTest::currentDataTag())
        nombre += u"_"_s + QString::fromUtf8(fila);
    return Pdf::nombreSeguro(nombre);
}

} // namespace

class TestTicketPdf : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as before each plain test, and cleanup()
    // after it, so a row starts with a new TestEnv.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    void cleanup() { m_env.reset(); }

    void anchoDePaginaYCodigo_data();
    void anchoDePaginaYCodigo();
    void lineasPorFormaDePago_data();
    void lineasPorFormaDePago();
    void descuentoYAnticipo_data();
    void descuentoYAnticipo();
    void encabezadoYCliente_data();
    void encabezadoYCliente();
    void articulos();
    void fuenteIncrustada();
    void ticketLargoEsUnaPagina();
    void logo_data();
    void logo();
    void datoNoNumericoFalla_data();
    void datoNoNumericoFalla();
    void sinConfiguracionLeeLaGuardada();
    void nombreSeguro_data();
    void nombreSeguro();

private:
    // A pointer, since the environment is rebuilt for each case while the test object lives
    // through the whole run.
    std::unique_ptr<TestEnv> m_env;
};

void TestTicketPdf::anchoDePaginaYCodigo_data()
{
    QTest::addColumn<QVariant>("ancho");
    QTest::addColumn<QString>("folio");
    // Expected page width: the paper less 10 mm, in points of 1/72 inch. 70 mm is 70 / 25.4 × 72 =
    // 198.43 and 48 mm is 136.06.
    QTest::addColumn<double>("puntos");

    QTest::newRow("80 mm paper: 70 mm page") << QVariant(qint64(80)) << u"VTA-0042"_s << 198.43;
    QTest::newRow("80.0 as a real") << QVariant(80.0) << u"VTA-0042"_s << 198.43;
    QTest::newRow("58 mm paper: 48 mm page") << QVariant(qint64(58)) << u"VTA-0042"_s << 136.06;
    // 57 less 10 would be 47 mm, or 133.23 pt. Expecting 136.06 shows that the narrow page is a
    // fixed size and not worked out from the setting.
    QTest::newRow("any other width is 48 mm") << QVariant(qint64(57)) << u"VTA-0042"_s << 136.06;
    QTest::newRow("no width is 48 mm") << QVariant() << u"VTA-0042"_s << 136.06;
    // More characters mean more bars in the same 0.75 of the page, so the bars have to get thinner
    // instead of the symbol getting wider.
    QTest::newRow("a long folio") << QVariant(qint64(80)) << u"VTA-20250309-00123"_s << 198.43;
}

// The page is exactly the roll's printable width (not rounded to whole points); the
// barcode is 0.75 of it, bars only, with the folio as grey text just below.
void TestTicketPdf::anchoDePaginaYCodigo()
{
    QFETCH(QVariant, ancho);
    QFETCH(QString, folio);
    QFETCH(double, puntos);

    const Leido leido = leer(
        TicketPrinterService::generateTicketPdf(items(), con(venta(), {{u"folio"_s, folio}}), configuracion(ancho)),
        folio);
    guardar(leido, nombreCaso());
    QCOMPARE(leido.paginas, 1);
    // The tolerance is tight enough to catch rounding: 198 in place of 198.43 would fail.
    QVERIFY2(qAbs(leido.tamano.width() - puntos) < 0.01, qPrintable(QString::number(leido.tamano.width())));
    QVERIFY(leido.texto.contains(u"Folio: "_s + folio));
    // The pixel rows below are placed relative to this rectangle, so the test has to stop here if
    // it is null.
    QVERIFY2(!leido.folioSuelto.isNull(), "the folio under the barcode");

    // A pixel row through the middle of the bars: 2 pt above the folio text, 24 pt high.
    const int fila = int((leido.folioSuelto.top() - 2 - 12) * kEscala);
    // With the folio's top at 300 pt, the row read is (300 − 2 − 12) × 8 = 2288, half way up the
    // bars.
    const auto tramos = tramosOscuros(leido.imagen, fila);
    // The encoder gives just the expected number of bars; their positions are measured on the
    // picture. Comparing the count first also stops the test before first() and last() are called
    // on an empty list.
    const Pdf::Codigo128::Simbolo simbolo = Pdf::Codigo128::codificar(folio);
    // Each symbol character draws 3 bars, the stop 4: the same bars as the folio's encoding.
    QCOMPARE(tramos.size(), simbolo.barras.size());
    // Runs from the first bar's left edge to the last bar's right edge, gaps included and blank
    // margins left out. On the 198.43 pt page it should be about 148.82 pt.
    const double anchoBarras = double(tramos.last().second - tramos.first().first) / kEscala;
    QVERIFY2(qAbs(anchoBarras - 0.75 * puntos) < 0.5, qPrintable(QString::number(anchoBarras)));
    // Centred in the column between the margins (2 mm left, 2.5 mm right).
    const double izquierda = double(tramos.first().first) / kEscala - Pdf::puntos(2.0);
    // What is left of the column on either side should match. On the wide page the column is
    // 198.43 − 5.67 − 7.09 = 185.67 pt, and the 148.82 pt symbol leaves about 18.4 pt on each
    // side.
    const double derecha = puntos - double(tramos.last().second) / kEscala - Pdf::puntos(2.5);
    QVERIFY2(qAbs(izquierda - derecha) < 1.5, qPrintable(u"%1 %2"_s.arg(izquierda).arg(derecha)));
    // Nothing dark above the folio text but the bars: no human-readable text inside the symbol.
    const auto bajoBarras = tramosOscuros(leido.imagen, int((leido.folioSuelto.top() - 1) * kEscala));
    QVERIFY(bajoBarras.isEmpty());
}

void TestTicketPdf::lineasPorFormaDePago_data()
{
    // `cambios` is laid over venta(), so a row lists just what differs from the cash sale. The
    // texts are compared with whitespace already collapsed, so they must be written with single
    // spaces.
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    const QStringList pagoEfectivo{u"Pagó con:"_s, u"$1,600.00"_s, u"Cambio:"_s, u"$25.00"_s};
    // The credit case expects these texts and the other cases list them as absent, so the
    // promissory box can't slip into another payment method unnoticed.
    const QStringList pagare{u"PAGARÉ - VENTA A CRÉDITO"_s, u"Firma de Conformidad"_s, u"Debo y pagaré"_s};

    QTest::newRow("cash with received: paid with and change")
        << Row{} << (QStringList{u"Forma de Pago:"_s, u"EFECTIVO"_s} + pagoEfectivo) << pagare;
    QTest::newRow("cash in capitals is cash") << Row{{u"forma_pago"_s, u"EFECTIVO"_s}} << pagoEfectivo << pagare;
    QTest::newRow("cash with nothing received: no paid-with rows")
        << Row{{u"recibido"_s, 0.0}, {u"cambio"_s, 0.0}} << QStringList{u"EFECTIVO"_s}
        << (QStringList{u"Pagó con:"_s, u"Cambio:"_s} + pagare);
    // Here an amount was received, 1575, and still no paid-with rows appear: the payment method
    // decides, not the amount alone.
    QTest::newRow("card paid in full: no paid-with rows")
        << Row{{u"forma_pago"_s, u"Tarjeta"_s}, {u"recibido"_s, 1575.0}, {u"cambio"_s, 0.0}}
        << QStringList{u"TARJETA"_s} << (QStringList{u"Pagó con:"_s, u"Cambio:"_s} + pagare);
    // Keeps the 1600 received and 25 of change from venta(), and neither may be printed.
    QTest::newRow("transfer") << Row{{u"forma_pago"_s, u"Transferencia"_s}} << QStringList{u"TRANSFERENCIA"_s}
                              << (QStringList{u"Pagó con:"_s, u"Cambio:"_s} + pagare);
    QTest::newRow("credit: the promissory box with the total")
        << Row{{u"forma_pago"_s, u"Crédito"_s}, {u"recibido"_s, 0.0}, {u"cambio"_s, 0.0}}
        << (QStringList{u"CRÉDITO"_s, u"la cantidad de $1,575.00 a su"_s} + pagare)
        << QStringList{u"Pagó con:"_s, u"Cambio:"_s};
    QTest::newRow("no method is cash") << Row{{u"forma_pago"_s, QVariant()}} << pagoEfectivo << pagare;
}

void TestTicketPdf::lineasPorFormaDePago()
{
    QFETCH(Row, cambios);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);

    // Both rolls are tried because the narrower column breaks the text in other places.
    for (const QVariant &ancho : {QVariant(qint64(58)), QVariant(qint64(80))}) {
        const Leido leido =
            leer(TicketPrinterService::generateTicketPdf(items(), con(venta(), cambios), configuracion(ancho)));
        // Without the width in the name, the 80 mm files would overwrite the 58 mm ones.
        guardar(leido, nombreCaso() + u"_"_s + ancho.toString());
        // A long phrase may be wrapped over several printed lines. simplified() turns line breaks
        // into single spaces, so the phrase can be found whole.
        const QString texto = leido.texto.simplified();
        for (const QString &presente : presentes)
            QVERIFY2(texto.contains(presente), qPrintable(presente + u" in "_s + texto));
        for (const QString &ausente : ausentes)
            QVERIFY2(!texto.contains(ausente), qPrintable(ausente + u" in "_s + texto));
    }
}

void TestTicketPdf::descuentoYAnticipo_data()
{
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    QTest::newRow("10 % discount") << Row{}
                                   << QStringList{u"Subtotal: $1,750.00"_s, u"Descuento (10%): -$175.00"_s,
                                                  u"TOTAL A PAGAR: $1,575.00"_s}
                                   << QStringList{u"Anticipo"_s, u"SALDO"_s};
    // The percentage is printed as it comes and the amount isn't derived from it: 12.5 % of 1750
    // would be 218.75, but the ticket keeps the 175 of `descuento`.
    QTest::newRow("fractional percentage, one decimal")
        << Row{{u"porcentaje_descuento"_s, 12.5}} << QStringList{u"Descuento (12.5%): -$175.00"_s} << QStringList{};
    // A percentage of 0 drops the parentheses, not the discount row itself.
    QTest::newRow("discount without percentage")
        << Row{{u"porcentaje_descuento"_s, 0.0}} << QStringList{u"Descuento: -$175.00"_s}
        << QStringList{u"Descuento ("_s};
    // The subtotal is set to the total so that the sale still adds up with no discount.
    QTest::newRow("no discount: no subtotal, no discount row")
        << Row{{u"descuento"_s, 0.0}, {u"porcentaje_descuento"_s, 0.0}, {u"subtotal"_s, 1575.0}}
        << QStringList{u"TOTAL A PAGAR: $1,575.00"_s} << QStringList{u"Subtotal:"_s, u"Descuento"_s};
    // The balance is the total less the deposit: 1575 − 500 = 1075.
    QTest::newRow("deposit: balance settled")
        << Row{{u"anticipo"_s, 500.0}}
        << QStringList{u"Anticipo / Abonos Previos: -$500.00"_s, u"SALDO LIQUIDADO: $1,075.00"_s} << QStringList{};
    // 1575 − 2000 is −425, which has to show as 0 and not as a negative balance.
    QTest::newRow("deposit above the total: balance 0")
        << Row{{u"anticipo"_s, 2000.0}} << QStringList{u"SALDO LIQUIDADO: $0.00"_s} << QStringList{};
    // The key is present with a null value, which counts as no deposit. No deposit lines are
    // expected in the first case either, where the key is missing.
    QTest::newRow("null deposit: no deposit lines")
        << Row{{u"anticipo"_s, QVariant()}} << QStringList{} << QStringList{u"Anticipo"_s, u"SALDO"_s};
}

void TestTicketPdf::descuentoYAnticipo()
{
    QFETCH(Row, cambios);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);

    const Leido leido = leer(TicketPrinterService::generateTicketPdf(items(), con(venta(), cambios), configuracion()));
    guardar(leido, nombreCaso());
    const QString texto = leido.texto.simplified();
    for (const QString &presente : presentes)
        QVERIFY2(texto.contains(presente), qPrintable(presente + u" in "_s + texto));
    for (const QString &ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente + u" in "_s + texto));
}

void TestTicketPdf::encabezadoYCliente_data()
{
    QTest::addColumn<Row>("config");
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    // Shows the changes made on the way to paper: the business name goes to capitals, and the ISO
    // date 2025-03-09T10:30 becomes 09/03/2025 10:30.
    QTest::newRow("full header, customer, quote box") << configuracion() << Row{{u"cotizacion_folio"_s, u"COT-0007"_s}}
                                                      << QStringList{u"MOTOS RAVELTO"_s,
                                                                     u"RFC: RAV010203AB1"_s,
                                                                     u"Tel: 555-123-4567"_s,
                                                                     u"TICKET DE VENTA"_s,
                                                                     u"Folio: VTA-0042"_s,
                                                                     u"Fecha: 09/03/2025 10:30"_s,
                                                                     u"Cotización: COT-0007"_s,
                                                                     u"Cliente: Juan Pérez"_s,
                                                                     u"¡Gracias por su compra!"_s,
                                                                     u"Ravelto · Punto de Venta y Taller"_s,
                                                                     u"*** GRACIAS POR SU PREFERENCIA ***"_s}
                                                      << QStringList{};
    // "Mostrador" as customer name is treated like no customer, so neither the label nor the word
    // itself may be printed.
    QTest::newRow("Mostrador: no customer line") << configuracion() << Row{{u"cliente_nombre"_s, u"Mostrador"_s}}
                                                 << QStringList{} << QStringList{u"Cliente:"_s, u"Mostrador"_s};
    // Null and empty text are tried together, one on each key, and both must leave their part out.
    QTest::newRow("walk-in: no customer, no quote")
        << configuracion() << Row{{u"cliente_nombre"_s, QVariant()}, {u"cotizacion_folio"_s, u""_s}} << QStringList{}
        << QStringList{u"Cliente:"_s, u"Cotización"_s};
    // An empty settings row is still a row that was passed in, unlike leaving the argument out as
    // sinConfiguracionLeeLaGuardada() does. A null folio prints as VTA-0000.
    QTest::newRow("bare settings: defaults")
        << Row{} << Row{{u"folio"_s, QVariant()}}
        << QStringList{u"RAVELTO"_s, u"Folio: VTA-0000"_s, u"¡Gracias por su compra!"_s}
        << QStringList{u"RFC:"_s, u"Tel:"_s};
    QTest::newRow("own closing message") << con(configuracion(), {{u"mensaje_ticket"_s, u"Vuelva pronto"_s}}) << Row{}
                                         << QStringList{u"Vuelva pronto"_s}
                                         << QStringList{u"¡Gracias por su compra!"_s};
}

void TestTicketPdf::encabezadoYCliente()
{
    QFETCH(Row, config);
    QFETCH(Row, cambios);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);

    // Kept in a variable because the merged folio also decides which text leer() has to look for:
    // a null one is printed as VTA-0000.
    const Row datos = con(venta(), cambios);
    const Leido leido = leer(TicketPrinterService::generateTicketPdf(items(), datos, config),
                             datos.value(u"folio"_s).isNull() ? u"VTA-0000"_s : u"VTA-0042"_s);
    guardar(leido, nombreCaso());
    const QString texto = leido.texto.simplified();
    for (const QString &presente : presentes)
        QVERIFY2(texto.contains(presente), qPrintable(presente + u" in "_s + texto));
    for (const QString &ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente + u" in "_s + texto));
}

// Quantities, prices and amounts as the line keys fall back.
void TestTicketPdf::articulos()
{
    const Rows lineas{
        Row{{u"clave"_s, u"BAL-01"_s},
            {u"descripcion"_s, u"Balatas"_s},
            {u"cantidad"_s, 2.5},
            {u"precio_unitario"_s, 100.0},
            {u"importe"_s, 250.0}},
        // No amount: quantity × unit price.
        Row{{u"descripcion"_s, u"Aceite 20W50"_s}, {u"cantidad"_s, qint64(3)}, {u"precio_unitario"_s, 50.0}},
        // No unit price: `precio`; no amount: `subtotal`.
        Row{{u"descripcion"_s, u"Bujía"_s}, {u"precio"_s, 45.5}, {u"subtotal"_s, 45.5}},
        // Nothing but a price: "Artículo", one piece.
        Row{{u"precio_unitario"_s, 10.0}}};
    // The total matches the items after their fallbacks: 250 + 150 + 45.5 + 10 = 455.5.
    const Leido leido = leer(TicketPrinterService::generateTicketPdf(
        lineas, con(venta(), {{u"descuento"_s, 0.0}, {u"subtotal"_s, 455.5}, {u"total"_s, 455.5}}), configuracion()));
    guardar(leido, nombreCaso());
    const QString texto = leido.texto.simplified();
    for (const QString &presente :
         {u"DESCRIPCIÓN CANT TOTAL"_s, u"BAL-01 - Balatas 2.5 $250.00"_s, u"(2.5 x $100.00)"_s,
          u"Aceite 20W50 3 $150.00"_s, u"(3 x $50.00)"_s, u"Bujía 1 $45.50"_s, u"Artículo 1 $10.00"_s,
          // 2 (of 2.5) + 3 + 1 + 1
          u"Total Artículos: 7"_s})
        QVERIFY2(texto.contains(presente), qPrintable(presente + u" in "_s + texto));
    // One piece has no "(1 x …)" line.
    QVERIFY(!texto.contains(u"(1 x"_s));
}

void TestTicketPdf::fuenteIncrustada()
{
    // Looks into the raw bytes, since the extracted text says nothing about how the fonts are
    // stored.
    const QByteArray pdf = TicketPrinterService::generateTicketPdf(items(), venta(), configuracion());
    // Embedded TrueType programs of the packaged sans, so every PC prints the same page.
    QVERIFY(pdf.contains("/FontFile2"));
    // Together with the check above, this shows that the font entries can be found as plain bytes;
    // otherwise the absence tested next would prove nothing.
    QVERIFY(pdf.contains("LiberationSans"));
    // Helvetica is one of the standard PDF fonts that a reader may supply itself, so a page using
    // it could look different from one PC to another.
    QVERIFY(!pdf.contains("/BaseFont /Helvetica"));
}

void TestTicketPdf::ticketLargoEsUnaPagina()
{
    Rows lineas;
    for (int i = 0; i < 60; ++i)
        lineas.append(Row{{u"descripcion"_s, u"Cadena reforzada 428H para moto de trabajo número %1"_s.arg(i)},
                          {u"cantidad"_s, qint64(1)},
                          {u"importe"_s, 100.0}});
    const Leido corto = leer(TicketPrinterService::generateTicketPdf(items(), venta(), configuracion()));
    const Leido largo = leer(TicketPrinterService::generateTicketPdf(lineas, venta(), configuracion()));
    guardar(largo, nombreCaso());
    // Paper on a roll has no fixed length, so a long ticket has to stretch the page instead of
    // starting a second one.
    QCOMPARE(largo.paginas, 1);
    // The short ticket has 2 items and this one 60, so 58 more items must add over 480 pt, a
    // little more than 8 pt each.
    QVERIFY(largo.tamano.height() > corto.tamano.height() + 60 * 8);
    // Counting starts at 0, so 59 is the last item; finding it shows that the end of the list
    // wasn't cut off.
    QVERIFY(largo.texto.contains(u"número 59"_s));
    QVERIFY(largo.texto.contains(u"Total Artículos: 60"_s));
}

void TestTicketPdf::logo_data()
{
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("dibujado");

    // Solid black, so the logo shows up as a single dark run, and twice as wide as high, so that a
    // stretched image would be noticed.
    QImage imagen(200, 100, QImage::Format_RGB32);
    imagen.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");

    QTest::newRow("PNG logo") << QString::fromLatin1(png.toBase64()) << true;
    QTest::newRow("not Base64") << u"esto no es base64!!"_s << false;
    // Decodes without trouble, but the bytes are no image; it covers the step after the Base64
    // one.
    QTest::newRow("Base64 of no image") << QString::fromLatin1(QByteArray("hola mundo").toBase64()) << false;
    QTest::newRow("blank") << u"   "_s << false;
}

void TestTicketPdf::logo()
{
    QFETCH(QString, logo);
    QFETCH(bool, dibujado);

    // The same ticket without a logo is the reference: the difference in height is the space that
    // the logo takes.
    const Leido sin = leer(TicketPrinterService::generateTicketPdf(items(), venta(), configuracion()));
    const Leido con_ = leer(
        TicketPrinterService::generateTicketPdf(items(), venta(), con(configuracion(), {{u"logo_base64"_s, logo}})));
    guardar(con_, nombreCaso());
    QCOMPARE(con_.paginas, 1);
    if (!dibujado) {
        // A logo that can't be drawn must not fail the ticket or leave an empty gap, so the page
        // size has to be exactly the same.
        QCOMPARE(con_.tamano, sin.tamano);
        return;
    }
    // The 44 pt box and its 3 pt gap; the 2:1 image fitted to 44 × 22, centred.
    QVERIFY(qAbs(con_.tamano.height() - sin.tamano.height() - 47) < 0.01);
    // The middle of the printable column, not of the page, as the side margins differ. On the
    // 136.06 pt page it is (5.67 + 136.06 − 7.09) / 2 = 67.32, so the logo should run from about
    // 45.3 to 89.3 pt.
    const double centro = (Pdf::puntos(2.0) + con_.tamano.width() - Pdf::puntos(2.5)) / 2;
    // The top margin plus half of the 44 pt box, which crosses the image at mid-height.
    const auto tramos = tramosOscuros(con_.imagen, int((Pdf::puntos(2.0) + 22) * kEscala));
    QCOMPARE(tramos.size(), 1);
    QVERIFY(qAbs(double(tramos.first().first) / kEscala - (centro - 22)) < 0.5);
    QVERIFY(qAbs(double(tramos.first().second) / kEscala - (centro + 22)) < 0.5);
}

void TestTicketPdf::datoNoNumericoFalla_data()
{
    QTest::addColumn<Row>("config");
    QTest::addColumn<Row>("cambiosVenta");
    QTest::addColumn<Row>("cambiosArticulo");

    // Text that looks like a number is refused as well: the value must be stored as a number.
    QTest::newRow("total as text") << configuracion() << Row{{u"total"_s, u"1575"_s}} << Row{};
    QTest::newRow("deposit as text") << configuracion() << Row{{u"anticipo"_s, u"500"_s}} << Row{};
    QTest::newRow("quantity as text") << configuracion() << Row{} << Row{{u"cantidad"_s, u"dos"_s}};
    // The amount is set to null so that it has to come from quantity × unit price, which brings
    // the text price into play.
    QTest::newRow("price as text") << configuracion() << Row{}
                                   << Row{{u"importe"_s, QVariant()}, {u"precio_unitario"_s, u"50"_s}};
    QTest::newRow("width as text") << configuracion(u"ochenta"_s) << Row{} << Row{};
}

void TestTicketPdf::datoNoNumericoFalla()
{
    QFETCH(Row, config);
    QFETCH(Row, cambiosVenta);
    QFETCH(Row, cambiosArticulo);

    Rows lineas = items();
    // Just the first item is changed, so one bad item among good ones is enough to refuse the
    // whole ticket.
    lineas[0] = con(lineas[0], cambiosArticulo);
    // Passes for ErrorTicket or a type derived from it; another exception, or a PDF returned in
    // spite of the bad value, fails the case.
    QVERIFY_THROWS_EXCEPTION(EscPos::ErrorTicket,
                             TicketPrinterService::generateTicketPdf(lineas, con(venta(), cambiosVenta), config));
}

void TestTicketPdf::sinConfiguracionLeeLaGuardada()
{
    // With the settings argument left out, the service reads the stored ones. In a new TestEnv
    // they give the 48 mm page, 136.06 pt wide.
    const Leido leido = leer(TicketPrinterService::generateTicketPdf(items(), venta()));
    QCOMPARE(leido.paginas, 1);
    QVERIFY(qAbs(leido.tamano.width() - 136.06) < 0.01);
    QVERIFY(leido.texto.contains(u"TICKET DE VENTA"_s));
}

void TestTicketPdf::nombreSeguro_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("already safe") << u"Ticket_VTA-0042.pdf"_s << u"Ticket_VTA-0042.pdf"_s;
    // Characters are replaced one for one and dots are kept, so the name keeps its length but has
    // no folder separator left.
    QTest::newRow("folders and spaces") << u"../VTA 00/42"_s << u".._VTA_00_42"_s;
    // The accented letter is replaced too, and so are the seven symbols after the name, one
    // underscore for each.
    QTest::newRow("accents and symbols") << u"Pérez:*?\"<>|"_s << u"P_rez_______"_s;
    QTest::newRow("empty") << u""_s << u"documento"_s;
    // "." and ".." stand for folders, so a name made of dots alone gets the same fallback as an
    // empty one.
    QTest::newRow("only dots") << u".."_s << u"documento"_s;
}

void TestTicketPdf::nombreSeguro()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(Pdf::nombreSeguro(texto), esperado);
}

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included below, after the
// class it refers to.
QTEST_MAIN(TestTicketPdf)
#include "test_ticket_pdf.moc"
