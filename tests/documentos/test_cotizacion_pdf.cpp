/*
 * Builds quotation rows in memory, passes them to CotizacionPdfService and checks what comes out
 * as a reader would see it. The PDF bytes go through leerPdf, which gives text, page sizes and
 * rendered images; enOrden then checks reading order, and pixelesDe finds photos by their colour.
 * Most tests start from the same two fixtures, a quotation and its three lines, and change a few
 * keys per data row. The printing and sharing tests install fake plug-ins first and then inspect
 * the jobs or shares those recorded. A test that passes no settings row saves one through
 * DatabaseHelper before calling the service.
 */
#include "database/database_helper.h"
#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "lectura_pdf.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QObject>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Photo colours double as identifiers: a test learns which photo was drawn by counting pixels near
// its colour. Any two of the six differ by at least 180 in one channel, while pixelesDe accepts
// less than 40, so a pixel cannot count for two of them. A new colour has to keep at least 80 of
// distance in some channel from each of the others.
const QColor kRojo{220, 20, 20};
const QColor kVerde{20, 200, 20};
const QColor kAzul{20, 20, 220};
const QColor kAmarillo{240, 220, 0};
const QColor kMagenta{220, 0, 220};
const QColor kCian{0, 200, 220};

// Settings row of the shop. Tests either hand it to the service as the last argument or save it to
// the database and leave that argument out.
Row configuracion()
{
    return Row{{u"nombre_negocio"_s, u"Motos García"_s},
               {u"rfc"_s, u"GAR850101AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Guadalajara"_s},
               {u"telefono"_s, u"33 1234 5678"_s}};
}

Row cotizacion()
{
    // The stored amounts agree with detalles(): 500 + 750 = 1250 of parts, plus 350 of labour,
    // gives 1600. importes_data relies on this, since it removes the three amounts and expects the
    // same figures from the lines. Changing a price here or there means changing both.
    return Row{{u"folio"_s, u"COT-0042"_s},
               {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
               {u"vigencia_dias"_s, qint64(7)},
               {u"venta_refacciones"_s, 1250.0},
               {u"mano_obra"_s, 350.0},
               {u"total"_s, 1600.0},
               {u"cliente_id"_s, qint64(12)},
               {u"cliente_nombre"_s, u"Juan Pérez"_s},
               {u"cliente_telefono"_s, u"33 9876 5432"_s},
               {u"cliente_correo"_s, u"juan@example.com"_s},
               {u"moto_modelo"_s, u"Italika FT150"_s},
               {u"moto_placas"_s, u"ABC-123"_s},
               {u"moto_anio"_s, qint64(2021)},
               {u"moto_color"_s, u"Rojo"_s},
               {u"moto_cilindrada"_s, u"150cc"_s}};
}

// A part in stock, a part ordered from a supplier, labour.
Rows detalles()
{
    // The lines differ on purpose. The first has its quantity as a double and a compatibility
    // text; the second has an integer quantity, no compatibility and an origin of sobre_pedido.
    // The WhatsApp text shows the number type (2.0 against 1), while the PDF table prints 2 for
    // the first.
    return Rows{Row{{u"tipo"_s, u"refaccion"_s},
                    {u"descripcion"_s, u"Balatas delanteras"_s},
                    {u"cantidad"_s, 2.0},
                    {u"precio_unitario"_s, 250.0},
                    {u"subtotal"_s, 500.0},
                    {u"compatibilidad"_s, u"FT150, DS150"_s}},
                Row{{u"tipo"_s, u"refaccion"_s},
                    {u"descripcion"_s, u"Kit de arrastre"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 750.0},
                    {u"subtotal"_s, 750.0},
                    {u"tipo_origen"_s, u"sobre_pedido"_s}},
                Row{{u"tipo"_s, u"mano_obra"_s},
                    {u"descripcion"_s, u"Cambio de balatas y ajuste"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 350.0},
                    {u"subtotal"_s, 350.0}}};
}

// Returns a copy of `base` with the entries of `cambios` laid over it. The base comes by value, so
// a fixture can be varied without touching the caller's row.
Row con(Row base, const Row &cambios)
{
    // A key already in the row gets the new value, and a new key is added. Nothing is removed
    // here, which is why tests that need a key to be absent call remove afterwards.
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Writes a JSON array as text, the form in which the `fotos` field holds its pictures. An entry
// that starts with # goes in bare, without the mark, so {"#1", "ab"} becomes [1,"ab"] and a test
// can place a number among the strings.
QString lista(const QStringList &entradas)
{
    QStringList citadas;
    // Nothing is escaped, so an entry must not contain a quote or a backslash. Base64 text has
    // neither.
    for (const QString &e : entradas)
        citadas.append(e.startsWith(u'#') ? e.mid(1) : u"\""_s + e + u"\""_s);
    return u"["_s + citadas.join(u","_s) + u"]"_s;
}

// How many pixels of the page are close to `color` (the photos are the only such areas).
int pixelesDe(const QImage &pagina, const QColor &color)
{
    int n = 0;
    // Samples every second pixel in both directions, about a quarter of the page, so a count of
    // 100 stands for roughly 400 real pixels.
    for (int y = 0; y < pagina.height(); y += 2)
        for (int x = 0; x < pagina.width(); x += 2) {
            const QColor c = pagina.pixelColor(x, y);
            // The margin of 40 per channel absorbs the small colour shifts of JPEG compression and
            // of scaling the photo onto the page. An exact comparison would miss most of a photo.
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40 &&
                qAbs(c.blue() - color.blue()) < 40)
                ++n;
        }
    return n;
}

} // namespace

// Qt Test finds the tests through the meta-object, so each one must stay a private slot. A slot
// whose name ends in _data is no test itself: it runs first and fills the table of rows for the
// slot of the same name.
class TestCotizacionPdf : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each test function and again before each data row, so every
        // row starts with its own TestEnv.
        m_env = std::make_unique<TestEnv>();
        // RAVELTO_DATA_DIR comes from the build and must be a string literal, because
        // QStringLiteral accepts nothing else.
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    // Runs after each test or row, also when a check has failed, so the environment is gone before
    // init builds the next one.
    void cleanup() { m_env.reset(); }

    void documentoLeido();
    void negocioDeLaConfiguracion();
    void fechas_data();
    void fechas();
    void importes_data();
    void importes();
    void cantidadesYTipos_data();
    void cantidadesYTipos();
    void notas_data();
    void notas();
    void fotos_data();
    void fotos();
    void variasPaginas();
    void notasMasLargasQueUnaPagina();
    void datoNoNumericoFalla_data();
    void datoNoNumericoFalla();
    void mensaje_data();
    void mensaje();
    void nombres_data();
    void nombres();
    void imprimir_data();
    void imprimir();
    void compartirPorWhatsApp();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Parts, a supplier part, labour and five photos (one broken): one letter page whose text
// reads in the order of the layout, the shop of the settings in the header, the four good
// photos drawn.
void TestCotizacionPdf::documentoLeido()
{
    // The broken entry stands third, with two good ones after it. The yellow photo is the fifth
    // entry and is still expected on the page, so a skipped entry must not use up one of the four
    // places. It is also the only PNG and the only upright picture.
    const QString fotos = lista({fotoBase64(kRojo), fotoBase64(kVerde), u"esto no es base64 !!"_s, fotoBase64(kAzul),
                                 fotoBase64(kAmarillo, QSize(200, 400), "PNG")});
    // The motorcycle's own photo travels in `moto_foto`, apart from the list, and has a colour of
    // its own so that the pixel check can tell it from the evidence photos.
    const QByteArray pdf = CotizacionPdfService::generatePdf(
        con(cotizacion(), {{u"fotos"_s, fotos}, {u"moto_foto"_s, fotoBase64(kCian, QSize(300, 200))}}), detalles(),
        configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"cotizacion"_s);

    QVERIFY(leido.listo);
    QCOMPARE(leido.paginas(), 1);
    // 612 by 792 points is US letter: 8.5 by 11 inches at 72 points per inch.
    QCOMPARE(leido.tamanos.constFirst(), QSizeF(612, 792));
    const QString texto = leido.todo();
    // Each text is searched after the end of the one before, so a repeated figure has to be found
    // again further on: $350.00 must appear once in the labour line and once more beside Mano de
    // obra. Text between two entries is ignored, as with the second $750.00 of the chain kit.
    QVERIFY(enOrden(texto, {u"Motos García"_s,
                            u"Servicio Mecánico Profesional y Venta de Repuestos"_s,
                            u"RFC: GAR850101AB1 \u2022 Av. Juárez 12, Guadalajara \u2022 Tel: 33 1234 5678"_s,
                            u"PRESUPUESTO"_s,
                            u"COT-0042"_s,
                            u"Fecha: 09/03/2025"_s,
                            u"Válida hasta: 16/03/2025"_s,
                            u"DATOS DEL CLIENTE"_s,
                            u"Juan Pérez"_s,
                            u"Teléfono: 33 9876 5432"_s,
                            u"Correo: juan@example.com"_s,
                            u"VEHÍCULO / MOTOCICLETA"_s,
                            u"Italika FT150"_s,
                            u"Placas: ABC-123 \u2022 Año: 2021"_s,
                            u"Color: Rojo \u2022 Cilindrada: 150cc"_s,
                            u"CONCEPTOS Y PARTIDAS PRESUPUESTADAS"_s,
                            u"Cant"_s,
                            u"Descripción"_s,
                            u"Tipo"_s,
                            u"P. Unitario"_s,
                            u"Subtotal"_s,
                            u"2"_s,
                            u"Balatas delanteras"_s,
                            u"Compat: FT150, DS150"_s,
                            u"En Tienda"_s,
                            u"$250.00"_s,
                            u"$500.00"_s,
                            u"Kit de arrastre"_s,
                            u"Compat: Universal / Multimarca"_s,
                            u"Sobre Pedido"_s,
                            u"$750.00"_s,
                            u"Cambio de balatas y ajuste"_s,
                            u"Servicio"_s,
                            u"$350.00"_s,
                            u"Términos y Observaciones:"_s,
                            u"Presupuesto sujeto a disponibilidad física en almacén."_s,
                            u"Refacciones:"_s,
                            u"$1,250.00"_s,
                            u"Mano de obra:"_s,
                            u"$350.00"_s,
                            u"TOTAL:"_s,
                            u"$1,600.00"_s,
                            u"EVIDENCIAS FOTOGRÁFICAS ADJUNTAS"_s,
                            u"Asesor de Servicio"_s,
                            u"Firma de Aceptación Cliente"_s}) >= 0);
    // The program's brand is not the shop's name, and no made-up phone.
    QVERIFY(!texto.contains(u"Ravelto"_s));
    QVERIFY(!texto.contains(u"Mostrador"_s));

    const QImage &pagina = leido.imagenes.constFirst();
    // Cyan belongs to the motorcycle photo and the other four to the evidence list. On failure the
    // colour's hex name tells which picture is absent.
    for (const QColor &color : {kRojo, kVerde, kAzul, kAmarillo, kCian})
        QVERIFY2(pixelesDe(pagina, color) > 100, qPrintable(color.name()));
    // The fonts travel inside the file.
    QVERIFY(pdf.contains("/FontFile2"));
    // Both names are looked up in the raw bytes of the file, so the dictionaries that mention the
    // font have to be written uncompressed. /FontFile2 is the PDF key for an embedded TrueType
    // font program.
    QVERIFY(pdf.contains("LiberationSans"));
}

// Calls the service without a settings row, so the shop's name has to come from the row saved just
// before. The PDF must open with that name.
void TestCotizacionPdf::negocioDeLaConfiguracion()
{
    Row guardada = configuracion();
    guardada.insert(u"nombre_negocio"_s, u"Refacciones La Curva"_s);
    DatabaseHelper::instance().saveConfiguracion(guardada);
    const PdfLeido leido = leerPdf(CotizacionPdfService::generatePdf(cotizacion(), detalles()));
    QVERIFY(leido.todo().startsWith(u"Refacciones La Curva"_s));
    // The message's headline prints the shop's name in capitals, unlike the PDF.
    QVERIFY(CotizacionPdfService::mensajeWhatsApp(cotizacion(), detalles())
                .startsWith(u"🏍️ *PRESUPUESTO REFACCIONES LA CURVA*\n"_s));
}

void TestCotizacionPdf::fechas_data()
{
    // `cambios` is laid over the fixture and `quita` lists keys to delete after that. Both are
    // needed because an absent key and an unreadable value are separate cases.
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<QStringList>("quita");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("vigencia");

    QTest::newRow("7 days") << Row{} << QStringList{} << u"09/03/2025"_s << u"16/03/2025"_s;
    // Without a validity the service counts 15 days: 9 March + 15 = 24 March.
    QTest::newRow("no validity: 15 days")
        << Row{} << QStringList{u"vigencia_dias"_s} << u"09/03/2025"_s << u"24/03/2025"_s;
    // The fallback is the current date, yet the expected day is written out, so this row and the
    // next hold only while the service's idea of now falls on 9 March 2025. Thirty days on, past
    // the 31 days of March, is 8 April.
    QTest::newRow("date unreadable: now") << Row{{u"fecha"_s, u"ayer"_s}, {u"vigencia_dias"_s, qint64(30)}}
                                          << QStringList{} << u"09/03/2025"_s << u"08/04/2025"_s;
    QTest::newRow("no date: now") << Row{} << QStringList{u"fecha"_s} << u"09/03/2025"_s << u"16/03/2025"_s;
    // Ten minutes before midnight, so a shift of an hour towards the next day would show as the
    // 26th. The validity also crosses a month end: 25 February + 4 days is 1 March, as 2025 is no
    // leap year.
    QTest::newRow("late evening crosses the day")
        << Row{{u"fecha"_s, u"2025-02-25T23:50:00.000"_s}, {u"vigencia_dias"_s, qint64(4)}} << QStringList{}
        << u"25/02/2025"_s << u"01/03/2025"_s;
}

void TestCotizacionPdf::fechas()
{
    QFETCH(Row, cambios);
    QFETCH(QStringList, quita);
    QFETCH(QString, fecha);
    QFETCH(QString, vigencia);
    Row c = con(cotizacion(), cambios);
    for (const QString &clave : quita)
        c.remove(clave);
    const QString texto = leerPdf(CotizacionPdfService::generatePdf(c, detalles(), configuracion())).todo();
    QVERIFY(enOrden(texto, {u"Fecha: "_s + fecha, u"Válida hasta: "_s + vigencia}) >= 0);
}

void TestCotizacionPdf::importes_data()
{
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<QStringList>("quita");
    QTest::addColumn<QStringList>("esperado");

    const QStringList sinMontos{u"venta_refacciones"_s, u"mano_obra"_s, u"total"_s};
    QTest::newRow("stored amounts") << Row{} << QStringList{}
                                    << QStringList{u"Refacciones:"_s, u"$1,250.00"_s, u"Mano de obra:"_s, u"$350.00"_s,
                                                   u"$1,600.00"_s};
    // The fixture still holds venta_refacciones 1250 and mano_obra 350 here, so the row shows that
    // the subtotal fields take precedence when both are present.
    QTest::newRow("subtotal fields first")
        << Row{{u"subtotal_refacciones"_s, 10.5}, {u"subtotal_mano_obra"_s, 20.25}, {u"total"_s, 30.75}}
        << QStringList{} << QStringList{u"$10.50"_s, u"$20.25"_s, u"$30.75"_s};
    // With the three amounts removed, the figures come from the lines: 500 + 750 for parts, 350
    // for labour, 1600 in total.
    QTest::newRow("no amounts: sums of the lines")
        << Row{} << sinMontos << QStringList{u"$1,250.00"_s, u"$350.00"_s, u"TOTAL:"_s, u"$1,600.00"_s};
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so this also checks that the sum is rounded
    // to two decimals when printed.
    QTest::newRow("no total: parts plus labour")
        << Row{{u"venta_refacciones"_s, 0.1}, {u"mano_obra"_s, 0.2}} << QStringList{u"total"_s}
        << QStringList{u"$0.10"_s, u"$0.20"_s, u"TOTAL:"_s, u"$0.30"_s};
}

void TestCotizacionPdf::importes()
{
    QFETCH(Row, cambios);
    QFETCH(QStringList, quita);
    QFETCH(QStringList, esperado);
    Row c = con(cotizacion(), cambios);
    for (const QString &clave : quita)
        c.remove(clave);
    const QString texto = leerPdf(CotizacionPdfService::generatePdf(c, detalles(), configuracion())).todo();
    // The table prints some of the same figures as the totals box, $350.00 for one. Searching from
    // the terms heading onwards keeps a table cell from satisfying the check.
    const qsizetype totales = texto.indexOf(u"Términos y Observaciones:"_s);
    QVERIFY(totales > 0);
    QVERIFY(enOrden(texto.mid(totales), esperado) >= 0);
}

void TestCotizacionPdf::cantidadesYTipos_data()
{
    QTest::addColumn<Row>("linea");
    QTest::addColumn<QStringList>("esperado");

    // Leaves out quantity and amount, so each row below decides whether they are given or have to
    // be worked out.
    const Row parte{{u"tipo"_s, u"refaccion"_s}, {u"descripcion"_s, u"Bujía"_s}, {u"precio_unitario"_s, 80.0}};
    QTest::newRow("2.0 reads 2") << con(parte, {{u"cantidad"_s, 2.0}})
                                 << QStringList{u"2 Bujía"_s, u"En Tienda"_s, u"$80.00"_s, u"$160.00"_s};
    QTest::newRow("1.5") << con(parte, {{u"cantidad"_s, 1.5}}) << QStringList{u"1.5 Bujía"_s, u"$120.00"_s};
    // Only the printed quantity is rounded. The amount uses the full value: 1.33 x 80 = 106.40,
    // whereas 1.3 x 80 would give 104.00.
    QTest::newRow("1.33 reads 1.3") << con(parte, {{u"cantidad"_s, 1.33}}) << QStringList{u"1.3 Bujía"_s, u"$106.40"_s};
    QTest::newRow("no quantity: 1") << parte << QStringList{u"1 Bujía"_s, u"$80.00"_s, u"$80.00"_s};
    // 2 x 80 would be 160, so $150.00 can only come from the stored `importe`.
    QTest::newRow("stored amount wins") << con(parte, {{u"cantidad"_s, 2.0}, {u"importe"_s, 150.0}})
                                        << QStringList{u"$80.00"_s, u"$150.00"_s};
    // A line without `tipo` is drawn as a part, with the compatibility text and the stock label.
    // The WhatsApp message treats such a line differently: mensaje_data expects it to be left out
    // of both lists.
    QTest::newRow("no kind: a part in stock")
        << Row{{u"descripcion"_s, u"Bujía"_s}, {u"precio_unitario"_s, 80.0}}
        << QStringList{u"Bujía"_s, u"Compat: Universal / Multimarca"_s, u"En Tienda"_s};
    QTest::newRow("blank compatibility") << con(parte, {{u"compatibilidad"_s, u"   "_s}})
                                         << QStringList{u"Compat: Universal / Multimarca"_s};
    // A kind that is neither part nor labour gets the label of a service and, as the test checks,
    // no compatibility line.
    QTest::newRow("other kind: a service")
        << Row{{u"tipo"_s, u"diagnostico"_s}, {u"descripcion"_s, u"Escaneo"_s}, {u"precio_unitario"_s, 90.0}}
        << QStringList{u"Escaneo"_s, u"Servicio"_s, u"$90.00"_s};
    QTest::newRow("labour quantity 2") << Row{{u"tipo"_s, u"mano_obra"_s},
                                              {u"descripcion"_s, u"Afinación"_s},
                                              {u"cantidad"_s, qint64(2)},
                                              {u"precio_unitario"_s, 100.0},
                                              {u"importe"_s, 200.0}}
                                       << QStringList{u"2 Afinación"_s, u"Servicio"_s, u"$100.00"_s, u"$200.00"_s};
}

void TestCotizacionPdf::cantidadesYTipos()
{
    QFETCH(Row, linea);
    QFETCH(QStringList, esperado);
    const QString texto = leerPdf(CotizacionPdfService::generatePdf(cotizacion(), {linea}, configuracion())).todo();
    // Subtotal is the last heading of the table, so the text after it is the first row. The 9
    // skipped below is the length of that word plus its line break, and has to change along with
    // the search text.
    const qsizetype tabla = texto.indexOf(u"Subtotal\n"_s);
    const qsizetype fin = texto.indexOf(u"Términos y Observaciones:"_s);
    // Also guards the mid() call: a missing heading gives -1, and the cut would then take the
    // wrong stretch of text.
    QVERIFY(tabla > 0 && fin > tabla);
    // Cells of one row read on one line or several, by their height: compare words.
    const QString filas = texto.mid(tabla + 9, fin - tabla - 9).simplified();
    // simplified() has turned each line break and run of blanks into one space, so "2 Bujía"
    // matches whether the two cells were read on one line or on two.
    QVERIFY2(enOrden(filas, esperado) >= 0, qPrintable(filas));
    // A service shows no compatibility.
    if (esperado.contains(u"Servicio"_s))
        QVERIFY(!filas.contains(u"Compat"_s));
}

void TestCotizacionPdf::notas_data()
{
    QTest::addColumn<QVariant>("notas");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QStringList>("ausente");

    const QStringList defecto{u"\u2022 Presupuesto sujeto a disponibilidad física en almacén."_s,
                              u"\u2022 Precios en Moneda Nacional (MXN)."_s,
                              u"\u2022 Válido durante la vigencia estipulada."_s};
    // An invalid QVariant means that the test does not insert the key at all, which differs from
    // the blank text of the next row.
    QTest::newRow("none: the three terms") << QVariant() << defecto << QStringList{};
    QTest::newRow("blanks: the three terms") << QVariant(u"  \n "_s) << defecto << QStringList{};
    // The default terms go in the `ausente` column here: a quotation's own text takes their place
    // and is not added to them.
    QTest::newRow("own text replaces them")
        << QVariant(u"Incluye revisión de frenos.\nPago 50% anticipo."_s)
        << QStringList{u"Incluye revisión de frenos."_s, u"Pago 50% anticipo."_s} << defecto;
}

void TestCotizacionPdf::notas()
{
    QFETCH(QVariant, notas);
    QFETCH(QStringList, esperado);
    QFETCH(QStringList, ausente);
    Row c = cotizacion();
    // Keeps "no notes field" apart from "notes field with nothing in it"; the service must give
    // the default terms for both.
    if (notas.isValid())
        c.insert(u"notas"_s, notas);
    const QString texto = leerPdf(CotizacionPdfService::generatePdf(c, detalles(), configuracion())).todo();
    QVERIFY(enOrden(texto, QStringList{u"Términos y Observaciones:"_s} + esperado) >= 0);
    for (const QString &t : ausente)
        QVERIFY(!texto.contains(t));
}

void TestCotizacionPdf::fotos_data()
{
    QTest::addColumn<QVariant>("fotos");
    QTest::addColumn<QList<QColor>>("dibujadas");
    QTest::addColumn<QList<QColor>>("omitidas");

    // Valid Base64 whose bytes are no image. It passes the decoding step and must be dropped when
    // the picture is read, while an entry such as %%% is no Base64 to begin with.
    const QString basura = ImagenFoto::aBase64("no es una imagen");
    // Six usable photos against four places: the first four in list order are drawn, and magenta
    // and cyan must leave no trace.
    QTest::newRow("six good: the first four")
        << QVariant(lista({fotoBase64(kRojo), fotoBase64(kVerde), fotoBase64(kAzul), fotoBase64(kAmarillo),
                           fotoBase64(kMagenta), fotoBase64(kCian)}))
        << QList<QColor>{kRojo, kVerde, kAzul, kAmarillo} << QList<QColor>{kMagenta, kCian};
    QTest::newRow("bad Base64 skipped, the rest drawn")
        << QVariant(lista({fotoBase64(kRojo), fotoBase64(kVerde), u"%%%"_s, fotoBase64(kAzul)}))
        << QList<QColor>{kRojo, kVerde, kAzul} << QList<QColor>{};
    QTest::newRow("bytes that are no picture skipped")
        << QVariant(lista({basura, fotoBase64(kMagenta)})) << QList<QColor>{kMagenta} << QList<QColor>{};
    // lista() turns #1 into a bare JSON number, so the array mixes a number, an empty string and
    // one real photo.
    QTest::newRow("numbers and empty texts skipped")
        << QVariant(lista({u"#1"_s, u""_s, fotoBase64(kVerde)})) << QList<QColor>{kVerde} << QList<QColor>{};
    QTest::newRow("an array of numbers: no section") << QVariant(u"[1,2,3]"_s) << QList<QColor>{} << QList<QColor>{};
    // Valid JSON, but no array, so it counts as having no photos. The same goes for text that
    // cannot be parsed at all.
    QTest::newRow("an object: no section") << QVariant(u"{\"a\":\"b\"}"_s) << QList<QColor>{} << QList<QColor>{};
    QTest::newRow("not JSON: no section") << QVariant(u"foto.jpg"_s) << QList<QColor>{} << QList<QColor>{};
    QTest::newRow("empty text: no section") << QVariant(u""_s) << QList<QColor>{} << QList<QColor>{};
    QTest::newRow("only broken: no section")
        << QVariant(lista({basura, u"!!"_s})) << QList<QColor>{} << QList<QColor>{};
}

void TestCotizacionPdf::fotos()
{
    QFETCH(QVariant, fotos);
    QFETCH(QList<QColor>, dibujadas);
    QFETCH(QList<QColor>, omitidas);
    const QByteArray pdf =
        CotizacionPdfService::generatePdf(con(cotizacion(), {{u"fotos"_s, fotos}}), detalles(), configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"cotizacion"_s);
    // The heading must be there exactly when some photo is drawn. A list holding only broken
    // entries therefore leaves no empty section behind.
    QCOMPARE(leido.todo().contains(u"EVIDENCIAS FOTOGRÁFICAS ADJUNTAS"_s), !dibujadas.isEmpty());
    // Colours are counted on the last page, where the photo section is expected. If the layout
    // ever puts something after it on a new page, this choice has to change.
    const QImage &pagina = leido.imagenes.constLast();
    for (const QColor &color : dibujadas)
        QVERIFY2(pixelesDe(pagina, color) > 100, qPrintable(color.name()));
    // Zero, not a low threshold: even a sliver of a photo beyond the fourth fails the row.
    for (const QColor &color : omitidas)
        QVERIFY2(pixelesDe(pagina, color) == 0, qPrintable(color.name()));
}

// Forty lines run over three pages: the header on each, every line once and in order, the
// table's header row once, the totals after the last line.
void TestCotizacionPdf::variasPaginas()
{
    Rows lineas;
    QStringList descripciones;
    for (int i = 1; i <= 40; ++i) {
        // The number is padded to two digits so that no description is part of another. Without
        // it, number 1 would also be found inside 10 to 19, and the count of exactly one below
        // would fail.
        const QString d = u"Refacción número %1"_s.arg(i, 2, 10, QChar(u'0'));
        descripciones.append(d);
        // Every fifth line is labour, so both kinds of row are spread over the pages.
        lineas.append(Row{{u"tipo"_s, i % 5 == 0 ? u"mano_obra"_s : u"refaccion"_s},
                          {u"descripcion"_s, d},
                          {u"cantidad"_s, qint64(1)},
                          {u"precio_unitario"_s, 100.0},
                          {u"subtotal"_s, 100.0}});
    }
    const QByteArray pdf = CotizacionPdfService::generatePdf(cotizacion(), lineas, configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"cotizacion"_s);
    QCOMPARE(leido.paginas(), 3);
    // The header with shop, title and folio has to be repeated on each page, so it is checked page
    // by page; the joined text would be satisfied by a single one.
    for (int p = 0; p < leido.paginas(); ++p) {
        QCOMPARE(leido.tamanos[p], QSizeF(612, 792));
        QVERIFY(enOrden(leido.textos[p], {u"Motos García"_s, u"PRESUPUESTO"_s, u"COT-0042"_s}) >= 0);
    }
    const QString texto = leido.todo();
    QVERIFY(enOrden(texto, descripciones +
                               QStringList{u"Términos y Observaciones:"_s, u"Firma de Aceptación Cliente"_s}) >= 0);
    // enOrden proves that each line is present and in order, but not that it is there once.
    // Counting catches a row drawn again on both sides of a page break.
    for (const QString &d : descripciones)
        QCOMPARE(texto.count(d), 1);
    QCOMPARE(texto.count(u"P. Unitario"_s), 1);
    // The cut falls between rows: each page holds whole lines.
    QVERIFY(leido.textos[0].contains(descripciones.first()));
    QVERIFY(leido.textos.constLast().contains(descripciones.last()));
}

// Terms longer than a page are cut between their lines; the totals box beside them stays
// whole on the first page, and the signatures follow the last line.
void TestCotizacionPdf::notasMasLargasQueUnaPagina()
{
    QStringList renglones;
    // Three padded digits keep the 150 texts distinct, so counting one of them cannot pick up
    // another.
    for (int i = 1; i <= 150; ++i)
        renglones.append(u"Condición %1 de la cotización."_s.arg(i, 3, 10, QChar(u'0')));
    const QByteArray pdf = CotizacionPdfService::generatePdf(con(cotizacion(), {{u"notas"_s, renglones.join(u'\n')}}),
                                                             detalles(), configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"cotizacion"_s);
    QVERIFY(leido.paginas() >= 2);
    QVERIFY(enOrden(leido.todo(), renglones + QStringList{u"Firma de Aceptación Cliente"_s}) >= 0);
    for (const QString &r : renglones)
        QCOMPARE(leido.todo().count(r), 1);
    // The totals are looked for on the first page alone, and the count in the whole document then
    // shows that the box is not repeated where the terms continue.
    QVERIFY(enOrden(leido.textos[0], {u"TOTAL:"_s, u"$1,600.00"_s}) >= 0);
    QCOMPARE(leido.todo().count(u"TOTAL:"_s), 1);
}

// `enLinea` says where the bad text goes: into the first line of the table, or into the quotation
// itself.
void TestCotizacionPdf::datoNoNumericoFalla_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("enLinea");

    QTest::newRow("total") << u"total"_s << false;
    QTest::newRow("validity") << u"vigencia_dias"_s << false;
    QTest::newRow("line quantity") << u"cantidad"_s << true;
    QTest::newRow("line price") << u"precio_unitario"_s << true;
}

// A figure that is not a number fails the document with its field named, never prints 0.
void TestCotizacionPdf::datoNoNumericoFalla()
{
    QFETCH(QString, clave);
    QFETCH(bool, enLinea);
    Row c = cotizacion();
    Rows d = detalles();
    if (enLinea)
        d[0].insert(clave, u"dos"_s);
    else
        c.insert(clave, u"mil"_s);
    try {
        CotizacionPdfService::generatePdf(c, d, configuracion());
        // Reached only if generatePdf returned normally. QFAIL records the failure and leaves the
        // test function.
        QFAIL("no error");
    } catch (const Pdf::ErrorDocumento &error) {
        // The message quotes the field's key as it stands in the row, for example vigencia_dias,
        // between curly quotation marks.
        QCOMPARE(error.message(), u"El dato \u201C%1\u201D del documento no es un número."_s.arg(clave));
    }
}

void TestCotizacionPdf::mensaje_data()
{
    QTest::addColumn<Row>("cotizacion");
    QTest::addColumn<Rows>("detalles");
    QTest::addColumn<QString>("esperado");

    const QString regla = u"--------------------------------"_s;
    // The quantity is written as it is stored, 2.0 for the double and 1 for the integer. Labour
    // lines carry no quantity, and a part ordered from a supplier gets its mark after the
    // description.
    QTest::newRow("parts, supplier part and labour")
        << cotizacion() << detalles()
        << u"🏍️ *PRESUPUESTO MOTOS GARCÍA*\n"
           u"📋 *Folio:* COT-0042\n"
           u"👤 *Cliente:* Juan Pérez\n"
           u"🛵 *Motocicleta:* Italika FT150 (ABC-123)\n"_s +
               regla +
               u"\n📦 *Refacciones:*\n"
               u" • 2.0 x Balatas delanteras: $500.00\n"
               u" • 1 x Kit de arrastre *(Sobre Pedido)*: $750.00\n"
               u"🛠️ *Mano de Obra:*\n"
               u" • Cambio de balatas y ajuste: $350.00\n"_s +
               regla +
               u"\n💰 *TOTAL A PAGAR: $1,600.00*\n"
               u"📄 _Te adjuntamos el archivo PDF formal con los términos y desgloses._\n"_s;

    Row sinDatos;
    // An empty quotation falls back to Cotizacion as folio and Cliente as customer, and has no
    // motorcycle line. The line without a kind appears in neither list. The oil has no stored
    // amount: 1.5 x 99.99 = 149.985, shown as $149.99.
    QTest::newRow("empty quote, untyped and labour lines")
        << sinDatos
        << Rows{Row{{u"descripcion"_s, u"Sin tipo"_s}, {u"precio_unitario"_s, 10.0}, {u"subtotal"_s, 10.0}},
                Row{{u"tipo"_s, u"mano_obra"_s},
                    {u"descripcion"_s, u"Afinación"_s},
                    {u"cantidad"_s, qint64(2)},
                    {u"precio_unitario"_s, 100.0},
                    {u"importe"_s, 200.0}},
                Row{{u"tipo"_s, u"refaccion"_s},
                    {u"descripcion"_s, u"Aceite"_s},
                    {u"cantidad"_s, 1.5},
                    {u"precio_unitario"_s, 99.99}}}
        << u"🏍️ *PRESUPUESTO MOTOS GARCÍA*\n"
           u"📋 *Folio:* Cotizacion\n"
           u"👤 *Cliente:* Cliente\n"_s +
               regla +
               u"\n📦 *Refacciones:*\n"
               u" • 1.5 x Aceite: $149.99\n"
               u"🛠️ *Mano de Obra:*\n"
               u" • Afinación: $200.00\n"_s +
               regla +
               u"\n💰 *TOTAL A PAGAR: $200.00*\n"
               u"📄 _Te adjuntamos el archivo PDF formal con los términos y desgloses._\n"_s;

    // An empty model drops the whole motorcycle line, even though the plates are still in the row.
    // Without lines both list headings go too, which leaves the two rules one after the other.
    QTest::newRow("empty model: no motorcycle line, no lists")
        << con(cotizacion(), {{u"moto_modelo"_s, u""_s}}) << Rows{}
        << u"🏍️ *PRESUPUESTO MOTOS GARCÍA*\n"
           u"📋 *Folio:* COT-0042\n"
           u"👤 *Cliente:* Juan Pérez\n"_s +
               regla + u"\n"_s + regla +
               u"\n💰 *TOTAL A PAGAR: $1,600.00*\n"
               u"📄 _Te adjuntamos el archivo PDF formal con los términos y desgloses._\n"_s;
}

void TestCotizacionPdf::mensaje()
{
    // These locals hide the fixture functions of the same names, so within this test `cotizacion`
    // and `detalles` are the fetched values.
    QFETCH(Row, cotizacion);
    QFETCH(Rows, detalles);
    QFETCH(QString, esperado);
    QCOMPARE(CotizacionPdfService::mensajeWhatsApp(cotizacion, detalles, configuracion()), esperado);
}

void TestCotizacionPdf::nombres_data()
{
    QTest::addColumn<QVariant>("folio");
    QTest::addColumn<QString>("encabezado");
    QTest::addColumn<QString>("trabajo");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("titulo");

    QTest::newRow("folio") << QVariant(u"COT-0042"_s) << u"COT-0042"_s << u"COT-0042.pdf"_s
                           << u"Cotizacion_COT-0042.pdf"_s << u"Cotización · COT-0042"_s;
    // Two different fallbacks: the PDF's heading prints COT-0000, while the job, file and title
    // use the word Cotizacion. That is why the file name has it twice.
    QTest::newRow("no folio") << QVariant() << u"COT-0000"_s << u"Cotizacion.pdf"_s << u"Cotizacion_Cotizacion.pdf"_s
                              << u"Cotización · Cotizacion"_s;
    // Only file names are cleaned. Each slash, the space and the ñ become an underscore while the
    // dots stay, so ../COT 7/ñ turns into .._COT_7__. The heading and the title keep the folio as
    // typed.
    QTest::newRow("unsafe folio") << QVariant(u"../COT 7/ñ"_s) << u"../COT 7/ñ"_s << u".._COT_7__.pdf"_s
                                  << u"Cotizacion_.._COT_7__.pdf"_s << u"Cotización · ../COT 7/ñ"_s;
}

// The names and everything the WhatsApp sender takes.
void TestCotizacionPdf::nombres()
{
    QFETCH(QVariant, folio);
    QFETCH(QString, encabezado);
    QFETCH(QString, trabajo);
    QFETCH(QString, archivo);
    QFETCH(QString, titulo);
    Row c = cotizacion();
    // Removed first so that the row without a folio really lacks the key; an invalid value stored
    // under it would be another case.
    c.remove(u"folio"_s);
    if (folio.isValid())
        c.insert(u"folio"_s, folio);
    QCOMPARE(CotizacionPdfService::nombreTrabajo(c), trabajo);
    const DocumentoWhatsApp envio = CotizacionPdfService::envioWhatsApp(c, detalles(), configuracion());
    QCOMPARE(envio.nombreArchivo, archivo);
    QCOMPARE(envio.destinatario.titulo, titulo);
    QCOMPARE(envio.destinatario.clienteId, std::optional<qint64>(12));
    QCOMPARE(envio.destinatario.clienteNombre, std::optional<QString>(u"Juan Pérez"_s));
    QCOMPARE(envio.telefono, std::optional<QString>(u"33 9876 5432"_s));
    // The text sent must equal what mensajeWhatsApp gives for the same rows, so its wording is
    // tested in one place, mensaje().
    QCOMPARE(envio.mensaje, CotizacionPdfService::mensajeWhatsApp(c, detalles(), configuracion()));
    const PdfLeido leido = leerPdf(envio.pdf);
    QVERIFY(enOrden(leido.todo(), {u"PRESUPUESTO"_s, encabezado}) >= 0);
}

void TestCotizacionPdf::imprimir_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<bool>("sinPlugin");
    QTest::newRow("printed") << true << false;
    QTest::newRow("cancelled is not printed") << false << false;
    // `acepta` has to be false here: the check on the result compares it with "succeeded and
    // printed", which a failure can never be.
    QTest::newRow("no printing plug-in: a failure, not a cancel") << false << true;
}

void TestCotizacionPdf::imprimir()
{
    QFETCH(bool, acepta);
    QFETCH(bool, sinPlugin);
    FakePlugins fakes = installFakePlugins();
    // The fakes have to be in place and set up before the service is called, since the whole print
    // run happens within that call.
    fakes.printing->setDialogAccepts(acepta);
    if (sinPlugin)
        fakes.printing->setFailure(u"printing: no widget application"_s);
    // imprimirOVisualizar is given no shop, so it must read the saved settings. The last check
    // looks for this name in the printed PDF.
    DatabaseHelper::instance().saveConfiguracion(configuracion());
    QObject contexto;
    // Starts empty to tell "callback not called" from "called with false". It is checked right
    // after the call without running an event loop, so the answer must arrive before the call
    // returns.
    std::optional<PlatformResult<bool>> impreso;
    CotizacionPdfService::imprimirOVisualizar(&contexto, cotizacion(), detalles(),
                                              [&](const PlatformResult<bool> &r) { impreso = r; });
    QVERIFY(impreso.has_value());
    // Cancelling counts as success with the value false; only the missing plug-in gives ok =
    // false. The three rows thus yield ok/printed, ok/not printed and failed, and a caller can
    // tell a cancel from an error.
    QCOMPARE(impreso->ok, !sinPlugin);
    QCOMPARE(impreso->ok && impreso->value, acepta);
    const QList<FakePrintJob> trabajos = fakes.printing->jobs();
    QCOMPARE(trabajos.size(), acepta ? 1 : 0);
    if (acepta) {
        QCOMPARE(trabajos[0].jobName, u"COT-0042.pdf"_s);
        QVERIFY(trabajos[0].viaDialog);
        QVERIFY(leerPdf(trabajos[0].pdf).todo().contains(u"Motos García"_s));
    }
}

void TestCotizacionPdf::compartirPorWhatsApp()
{
    FakePlugins fakes = installFakePlugins();
    // The share sheet answers with success, which the service must report as the state Compartido.
    fakes.shareSheet->setAnswer(u"success"_s);
    DatabaseHelper::instance().saveConfiguracion(configuracion());
    QObject contexto;
    std::optional<EnvioWhatsApp> fin;
    int preguntas = 0;
    // The first callback would ask the user for a phone number. It answers with nothing and counts
    // its calls, so the test can show that the question was not asked.
    CotizacionPdfService::compartirPorWhatsApp(
        &contexto, cotizacion(), detalles(),
        [&](const DestinatarioWhatsApp &, std::function<void(std::optional<QString>)> responder) {
            ++preguntas;
            responder(std::nullopt);
        },
        [&](const EnvioWhatsApp &e) { fin = e; });
    // As with printing, the final callback has to have run by the time the call returns.
    QVERIFY(fin.has_value());
    QCOMPARE(fin->estado, EnvioWhatsApp::Estado::Compartido);
    QCOMPARE(preguntas, 0); // the stored phone is a usable number
    const QList<FakeShare> compartidos = fakes.shareSheet->shares();
    QCOMPARE(compartidos.size(), 1);
    QCOMPARE(compartidos[0].files.size(), 1);
    QCOMPARE(compartidos[0].files[0].name, u"Cotizacion_COT-0042.pdf"_s);
    QCOMPARE(compartidos[0].text, CotizacionPdfService::mensajeWhatsApp(cotizacion(), detalles(), configuracion()));
    // The shared bytes are opened again as a PDF, so the test covers the document that leaves the
    // program and not just its name and text.
    QVERIFY(leerPdf(compartidos[0].files[0].bytes).todo().contains(u"Motos García"_s));
}

// Supplies main() and the application object. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this .cpp; without it, its meta-object code would not be linked.
QTEST_MAIN(TestCotizacionPdf)
#include "test_cotizacion_pdf.moc"
