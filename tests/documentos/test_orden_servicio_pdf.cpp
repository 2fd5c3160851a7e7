/*
 * Builds work-order PDFs from fixed rows, reads them back as text and page images, and checks
 * wording, order, totals, colours, photos and page breaks. It then checks what is made from the
 * same data: the customer message, the bundle to send and the print job. A complete order, its
 * lines and the shop settings form the base case, and most data rows change or remove a few fields
 * of it to reach one rule. Text is mostly checked as a sequence, so moving a section of the
 * document can fail a test even when its words stay the same.
 */
#include "database/database_helper.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "lectura_pdf.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QObject>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Handed straight to the service by most tests; only the printing test stores it in the database
// first.
Row configuracion()
{
    return Row{{u"nombre_negocio"_s, u"Motos García"_s},
               {u"rfc"_s, u"GAR850101AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Guadalajara"_s},
               {u"telefono"_s, u"33 1234 5678"_s}};
}

// The stored figures agree with the lines of detalles(): parts 850 + 300 = 1150, labour 400, total
// 1550, and 1050 left after the advance of 500. Change one side and the tests that expect equal
// stored and worked-out figures fail.
Row orden()
{
    return Row{{u"folio"_s, u"OT-0107"_s},
               {u"estado"_s, u"en_proceso"_s},
               {u"fecha_ingreso"_s, u"2025-03-08T09:15:00.000"_s},
               {u"fecha_estimada_entrega"_s, u"2025-03-12"_s},
               {u"cliente_id"_s, qint64(7)},
               {u"cliente_nombre"_s, u"María López"_s},
               {u"cliente_telefono"_s, u"33 5555 0101"_s},
               {u"cliente_direccion"_s, u"Calle Hidalgo 5"_s},
               {u"moto_modelo"_s, u"Honda CGL125"_s},
               {u"moto_placas"_s, u"XYZ-987"_s},
               {u"moto_color"_s, u"Negro"_s},
               {u"kilometraje"_s, qint64(15230)},
               {u"nivel_combustible"_s, u"1/4"_s},
               {u"mecanico_asignado"_s, u"Pedro Ruiz"_s},
               {u"cotizacion_folio"_s, u"COT-0042"_s},
               {u"motivo_ingreso"_s, u"Ruido en la transmisión."_s},
               {u"diagnostico"_s, u"Cadena y sprockets desgastados."_s},
               {u"venta_refacciones"_s, 1150.0},
               {u"mano_obra"_s, 400.0},
               {u"total"_s, 1550.0},
               {u"anticipo"_s, 500.0},
               {u"saldo_pendiente"_s, 1050.0}};
}

// A part in stock, a part ordered from a supplier, labour.
Rows detalles()
{
    // The second part has a fractional quantity, 2.5 × 120 = 300, to show the two-decimal form,
    // and its tipo_origen makes the PDF add a note to the description. The labour line has no
    // code.
    return Rows{Row{{u"tipo"_s, u"refaccion"_s},
                    {u"producto_clave"_s, u"KIT-428"_s},
                    {u"descripcion"_s, u"Kit de arrastre 428"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 850.0},
                    {u"importe"_s, 850.0}},
                Row{{u"tipo"_s, u"refaccion"_s},
                    {u"producto_clave"_s, u"ACE-20W50"_s},
                    {u"descripcion"_s, u"Aceite 20W50"_s},
                    {u"cantidad"_s, 2.5},
                    {u"precio_unitario"_s, 120.0},
                    {u"importe"_s, 300.0},
                    {u"tipo_origen"_s, u"sobre_pedido"_s}},
                Row{{u"tipo"_s, u"mano_obra"_s},
                    {u"descripcion"_s, u"Cambio de kit y ajuste"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 400.0},
                    {u"importe"_s, 400.0}}};
}

// Works on a copy of base; where both rows have a key, the value from cambios wins.
Row con(Row base, const Row &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Removes the keys altogether instead of setting them to zero. The service treats the two
// differently: a stored 0 is printed, an absent figure is worked out.
Row sin(Row base, const QStringList &claves)
{
    for (const QString &clave : claves)
        base.remove(clave);
    return base;
}

// Writes a JSON array as text. An entry starting with # goes in bare without that mark, the rest
// are quoted: "#5" and "ab" give [5,"ab"]. Nothing is escaped, so entries must hold no quotes or
// backslashes. Base64 text has neither, nor can it start with #.
QString lista(const QStringList &entradas)
{
    QStringList citadas;
    for (const QString &e : entradas)
        citadas.append(e.startsWith(u'#') ? e.mid(1) : u"\""_s + e + u"\""_s);
    return u"["_s + citadas.join(u","_s) + u"]"_s;
}

// The colour the reader sees at a point of a page, in points.
QColor colorEn(const PdfLeido &leido, int pagina, const QPointF &punto, double escala = 1.5)
{
    // The page image has escala pixels per point, so the factor must match the scale the page was
    // rendered at: point (56, 100) is pixel (84, 150) at 1.5.
    return leido.imagenes[pagina].pixelColor((punto * escala).toPoint());
}

} // namespace

class TestOrdenServicioPdf : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // The build has to define the macro as a string literal, because QStringLiteral accepts
        // nothing else.
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    void cleanup() { m_env.reset(); }

    void documentoLeido();
    void valoresPorDefecto();
    void tablasPorTipo_data();
    void tablasPorTipo();
    void totales_data();
    void totales();
    void fotosRecepcion_data();
    void fotosRecepcion();
    void variasPaginasRepitenEncabezados();
    void datoNoNumericoFalla();
    void mensaje_data();
    void mensaje();
    void envio();
    void imprimir_data();
    void imprimir();

private:
    // Built anew for each test and data row; Qt Test calls cleanup after a failed check too, so it
    // is released either way.
    std::unique_ptr<TestEnv> m_env;
};

// Parts, a supplier part and labour, two reception photos: the order on one page and the
// photos on a second, each page headed by the shop of the settings and numbered.
void TestOrdenServicioPdf::documentoLeido()
{
    // The motorcycle's own photo goes in beside the two reception photos; the heading on the
    // second page must still count 2.
    const Row o = con(orden(), {{u"fotos_recepcion"_s, lista({fotoBase64(Qt::red), fotoBase64(Qt::blue)})},
                                {u"moto_foto"_s, fotoBase64(Qt::darkGreen)}});
    const QByteArray pdf = OrdenServicioPdfService::generatePdf(detalles(), o, configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"orden"_s);

    // A failed check returns from the function, so the loop below never indexes a page that is not
    // there.
    QVERIFY(leido.listo);
    QCOMPARE(leido.paginas(), 2);
    for (int p = 0; p < 2; ++p) {
        // US Letter in points: 8.5 × 72 = 612 and 11 × 72 = 792.
        QCOMPARE(leido.tamanos[p], QSizeF(612, 792));
        QVERIFY(
            enOrden(leido.textos[p], {u"Motos García"_s, u"Taller & Servicio Mecánico"_s,
                                      u"Control Profesional de Reparación, Diagnóstico y Refacciones"_s,
                                      u"RFC: GAR850101AB1 \u2022 Av. Juárez 12, Guadalajara \u2022 Tel: 33 1234 5678"_s,
                                      u"ORDEN DE TRABAJO"_s, u"OT-0107"_s, u"ESTADO: EN REPARACIÓN"_s}) >= 0);
        QVERIFY(enOrden(leido.textos[p], {u"Ravelto - Sistema Integral de Taller y Refaccionaria"_s,
                                          u"Página %1 de 2"_s.arg(p + 1)}) >= 0);
    }
    // Follows the page from top to bottom. $850.00 is listed twice because unit price and amount
    // are equal for a quantity of 1. Stored ISO dates come out day first, with the time only for
    // the arrival, and the list ends with the shop's name below the workshop's signature.
    QVERIFY(enOrden(leido.textos[0], {u"DATOS DEL CLIENTE"_s,
                                      u"María López"_s,
                                      u"Teléfono: 33 5555 0101"_s,
                                      u"Dirección: Calle Hidalgo 5"_s,
                                      u"FICHA DE LA MOTOCICLETA"_s,
                                      u"Honda CGL125"_s,
                                      u"Placas: XYZ-987 \u2022 Color: Negro"_s,
                                      u"Km Entrada: 15230 km \u2022 Gasolina: 1/4"_s,
                                      u"Mecánico: Pedro Ruiz"_s,
                                      u"FECHAS Y CONTROL"_s,
                                      u"Ingreso: 08/03/2025 09:15"_s,
                                      u"Entrega estimada: 12/03/2025"_s,
                                      u"Origen: COT-0042"_s,
                                      u"FALLA REPORTADA / MOTIVO DE INGRESO:"_s,
                                      u"Ruido en la transmisión."_s,
                                      u"DIAGNÓSTICO TÉCNICO:"_s,
                                      u"Cadena y sprockets desgastados."_s,
                                      u"REFACCIONES Y PIEZAS INSTALADAS (2)"_s,
                                      u"SKU"_s,
                                      u"DESCRIPCIÓN"_s,
                                      u"CANT."_s,
                                      u"P. UNIT."_s,
                                      u"IMPORTE"_s,
                                      u"KIT-428"_s,
                                      u"Kit de arrastre 428"_s,
                                      u"1"_s,
                                      u"$850.00"_s,
                                      u"$850.00"_s,
                                      u"ACE-20W50"_s,
                                      u"Aceite 20W50 (Sobre Pedido)"_s,
                                      u"2.50"_s,
                                      u"$120.00"_s,
                                      u"$300.00"_s,
                                      u"MANO DE OBRA Y SERVICIOS REALIZADOS (1)"_s,
                                      u"DESCRIPCIÓN DEL SERVICIO"_s,
                                      u"Cambio de kit y ajuste"_s,
                                      u"$400.00"_s,
                                      u"Subtotal Refacciones:"_s,
                                      u"$1,150.00"_s,
                                      u"Mano de Obra:"_s,
                                      u"$400.00"_s,
                                      u"TOTAL GENERAL:"_s,
                                      u"$1,550.00"_s,
                                      u"Anticipo / Abonos:"_s,
                                      u"- $500.00"_s,
                                      u"SALDO PENDIENTE:"_s,
                                      u"$1,050.00"_s,
                                      u"CONDICIONES Y POLÍTICA DE GARANTÍA"_s,
                                      u"1. Garantía de 15 días en mano de obra"_s,
                                      u"4. Pasados 15 días naturales"_s,
                                      u"Firma de Conformidad Cliente"_s,
                                      u"Recibo mi unidad a entera satisfacción"_s,
                                      u"Firma Taller / Mecánico Responsable"_s,
                                      u"Motos García"_s}) >= 0);
    QVERIFY(enOrden(leido.textos[1], {u"EVIDENCIAS FOTOGRÁFICAS DE RECEPCIÓN Y DIAGNÓSTICO (2)"_s}) >= 0);
    // The shop's name is the settings'; the program's only names the program.
    QCOMPARE(leido.todo().count(u"Ravelto"_s), 2);
    QVERIFY(!leido.todo().contains(u"Ravelto Service"_s));
    // FontFile2 is the PDF key for an embedded TrueType font, so the document does not depend on
    // the fonts of the reader's machine.
    QVERIFY(pdf.contains("/FontFile2"));
}

void TestOrdenServicioPdf::valoresPorDefecto()
{
    // With no order fields and no lines, every value the page needs comes from a default. The
    // arrival date falls back on the current time, so the fixed 09/03/2025 10:30 holds only while
    // the service's clock stands at that moment.
    const QByteArray pdf = OrdenServicioPdfService::generatePdf({}, Row{}, configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"orden"_s);
    QCOMPARE(leido.paginas(), 1);
    QVERIFY(
        enOrden(leido.todo(), {u"OT-0000"_s, u"ESTADO: RECEPCIÓN"_s, u"Cliente Mostrador"_s, u"Motocicleta General"_s,
                               u"Placas: S/P \u2022 Color: -"_s, u"Km Entrada: 0 km \u2022 Gasolina: 1/2"_s,
                               u"Ingreso: 09/03/2025 10:30"_s, u"Entrega: Por definir"_s,
                               u"Revisión general y mantenimiento de rutina."_s, u"Subtotal Refacciones:"_s, u"$0.00"_s,
                               u"SALDO PENDIENTE:"_s, u"$0.00"_s, u"Página 1 de 1"_s}) >= 0);
    // Optional lines and tables are left out together with their labels when there is no data,
    // whereas the totals above are still printed as $0.00.
    for (const QString &ausente : {u"Mecánico:"_s, u"Origen:"_s, u"DIAGNÓSTICO"_s, u"Teléfono:"_s,
                                   u"REFACCIONES Y PIEZAS"_s, u"MANO DE OBRA Y SERVICIOS"_s, u"EVIDENCIAS"_s})
        QVERIFY2(!leido.todo().contains(ausente), qPrintable(ausente));
    // An empty mechanic still prints the line; an unreadable date is "now" or "to be set".
    const QString otra = leerPdf(OrdenServicioPdfService::generatePdf({},
                                                                      Row{{u"mecanico_asignado"_s, u""_s},
                                                                          {u"fecha_ingreso"_s, u"ayer"_s},
                                                                          {u"fecha_estimada_entrega"_s, u"pronto"_s},
                                                                          {u"diagnostico"_s, u"  "_s}},
                                                                      configuracion()))
                             .todo();
    QVERIFY(enOrden(otra, {u"Mecánico:"_s, u"Ingreso: 09/03/2025 10:30"_s, u"Entrega: Por definir"_s}) >= 0);
    // A diagnosis made only of blanks counts as none, unlike the empty mechanic, whose label
    // stays.
    QVERIFY(!otra.contains(u"DIAGNÓSTICO"_s));
}

void TestOrdenServicioPdf::tablasPorTipo_data()
{
    QTest::addColumn<Row>("linea");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("esperado");

    // Has no kind, quantity or amount, so each row below adds just the field whose rule it tests.
    const Row base{{u"descripcion"_s, u"Pieza X"_s}, {u"precio_unitario"_s, 40.0}};
    QTest::newRow("no kind: a part, code '-'") << base << u"REFACCIONES"_s << QStringList{u"-"_s, u"Pieza X"_s};
    // A whole quantity prints without decimals even when stored as a double, and the amount is
    // worked out as 3 × 40 = 120.
    QTest::newRow("3 reads 3") << con(base, {{u"tipo"_s, u"refaccion"_s}, {u"cantidad"_s, 3.0}}) << u"REFACCIONES"_s
                               << QStringList{u"Pieza X"_s, u"3"_s, u"$40.00"_s, u"$120.00"_s};
    QTest::newRow("no amount: quantity times price")
        << con(base, {{u"tipo"_s, u"refaccion"_s}, {u"cantidad"_s, 2.5}}) << u"REFACCIONES"_s
        << QStringList{u"2.50"_s, u"$40.00"_s, u"$100.00"_s};
    // Without a quantity the line counts as 1, so its amount equals its price.
    QTest::newRow("servicio is labour") << con(base, {{u"tipo"_s, u"servicio"_s}}) << u"MANO DE OBRA"_s
                                        << QStringList{u"Pieza X"_s, u"1"_s, u"$40.00"_s};
    // An empty tabla means that the line must appear in neither table.
    QTest::newRow("another kind: no table") << con(base, {{u"tipo"_s, u"otro"_s}}) << QString() << QStringList{};
}

void TestOrdenServicioPdf::tablasPorTipo()
{
    QFETCH(Row, linea);
    QFETCH(QString, tabla);
    QFETCH(QStringList, esperado);
    const QString texto = leerPdf(OrdenServicioPdfService::generatePdf({linea}, orden(), configuracion())).todo();
    // Comparing two booleans checks both directions: the expected table is there and the other one
    // is not.
    QCOMPARE(texto.contains(u"REFACCIONES Y PIEZAS INSTALADAS (1)"_s), tabla == u"REFACCIONES"_s);
    QCOMPARE(texto.contains(u"MANO DE OBRA Y SERVICIOS REALIZADOS (1)"_s), tabla == u"MANO DE OBRA"_s);
    QCOMPARE(texto.contains(u"Pieza X"_s), !tabla.isEmpty());
    if (!tabla.isEmpty()) {
        // Cuts the text at the end of the table's column names, so that a short expected value
        // such as "1" cannot be found in a date or phone number further up. Line breaks become
        // single blanks.
        const QString filas = texto.mid(texto.indexOf(u"IMPORTE\n"_s)).simplified();
        QVERIFY2(enOrden(filas, esperado) >= 0, qPrintable(filas));
    }
}

void TestOrdenServicioPdf::totales_data()
{
    QTest::addColumn<Row>("orden");
    QTest::addColumn<Rows>("detalles");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QColor>("colorSaldo");

    const QColor rojo(0xB9, 0x1C, 0x1C);
    const QColor verde(0x15, 0x80, 0x3D);
    // Leaves the advance in the order, so a worked-out balance still has 500 to subtract.
    const QStringList sinTotales{u"venta_refacciones"_s, u"mano_obra"_s, u"total"_s, u"saldo_pendiente"_s};
    QTest::newRow("stored figures") << orden() << detalles()
                                    << QStringList{u"$1,150.00"_s, u"$400.00"_s, u"$1,550.00"_s, u"- $500.00"_s,
                                                   u"$1,050.00"_s}
                                    << rojo;
    // Worked out as 850 + 300 = 1150 for parts, plus 400 labour = 1550, less 500 = 1050. These
    // match the stored figures, so both ways must print the same.
    QTest::newRow("no order: lines' stored amounts, balance after advance")
        << sin(orden(), sinTotales) << detalles()
        << QStringList{u"$1,150.00"_s, u"$400.00"_s, u"$1,550.00"_s, u"- $500.00"_s, u"$1,050.00"_s} << rojo;
    // Stored parts and labour are used although there are no lines: 100 + 50 = 150, and 150 − 200
    // = −50. The negative balance is printed with its sign, not raised to zero.
    QTest::newRow("no total: parts plus labour; negative balance is green")
        << sin(con(orden(), {{u"venta_refacciones"_s, 100.0}, {u"mano_obra"_s, 50.0}, {u"anticipo"_s, 200.0}}),
               {u"total"_s, u"saldo_pendiente"_s})
        << Rows{} << QStringList{u"$100.00"_s, u"$50.00"_s, u"$150.00"_s, u"- $200.00"_s, u"-$50.00"_s} << verde;
    // This row and the next fix the limit between the colours: zero is still green, one cent is
    // already red.
    QTest::newRow("balance 0 is green") << con(orden(), {{u"saldo_pendiente"_s, 0.0}}) << detalles()
                                        << QStringList{u"SALDO PENDIENTE:"_s, u"$0.00"_s} << verde;
    QTest::newRow("balance 0.01 is red") << con(orden(), {{u"saldo_pendiente"_s, 0.01}}) << detalles()
                                         << QStringList{u"SALDO PENDIENTE:"_s, u"$0.01"_s} << rojo;
    // A cancelled order owes nothing, whatever balance its row kept.
    QTest::newRow("cancelled: no balance due")
        << con(orden(), {{u"estado"_s, u"Cancelado"_s}}) << detalles()
        << QStringList{u"$1,550.00"_s, u"- $500.00"_s, u"SALDO PENDIENTE:"_s, u"$0.00"_s,
                       u"Orden cancelada: no hay saldo por cobrar."_s}
        << QColor(0x47, 0x55, 0x69);
    // Stored totals do not depend on the lines, so an empty list must not turn them into zero.
    QTest::newRow("no lines, stored totals still shown")
        << orden() << Rows{} << QStringList{u"$1,150.00"_s, u"$1,550.00"_s} << rojo;
    // The line shows 2 × 10 = $20.00, but the subtotal adds only stored amounts and stays at 0.
    // The balance is then 0 − 500 = −500, hence green.
    QTest::newRow("line without amount adds 0 to a worked-out subtotal")
        << sin(orden(), sinTotales)
        << Rows{Row{{u"tipo"_s, u"refaccion"_s}, {u"cantidad"_s, qint64(2)}, {u"precio_unitario"_s, 10.0}}}
        << QStringList{u"$20.00"_s, u"Subtotal Refacciones:"_s, u"$0.00"_s} << verde;
}

void TestOrdenServicioPdf::totales()
{
    // From here on, orden and detalles are the fetched values; they hide the helper functions of
    // the same names.
    QFETCH(Row, orden);
    QFETCH(Rows, detalles);
    QFETCH(QStringList, esperado);
    QFETCH(QColor, colorSaldo);
    const QByteArray pdf = OrdenServicioPdfService::generatePdf(detalles, orden, configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"orden"_s);
    QVERIFY(enOrden(leido.todo(), esperado) >= 0);
    // The note must appear for the cancelled order and for no other row.
    QCOMPARE(leido.todo().contains(u"no hay saldo por cobrar"_s), rowText(orden, u"estado"_s) == u"Cancelado"_s);
    if (rowText(orden, u"estado"_s) == u"Cancelado"_s) {
        // The cancelled row still stores a balance of 1050; neither the PDF nor the message may
        // show it.
        QVERIFY(!leido.todo().contains(u"$1,050.00"_s));
        QVERIFY(!OrdenServicioPdfService::mensajeWhatsApp(detalles, orden, configuracion()).contains(u"$1,050.00"_s));
    }

    // The balance's figure in its colour: the darkest pixel right of its label.
    QBuffer buffer;
    // The data is set before opening because QBuffer ignores setData while open. The buffer is
    // declared ahead of the document that reads from it, and so outlives it.
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument documento;
    documento.load(&buffer);
    const QString texto = documento.getAllText(0).text();
    const QString saldo = u"SALDO PENDIENTE:"_s;
    const qsizetype indice = texto.indexOf(saldo);
    QVERIFY(indice >= 0);
    // Turns the label's position in the text into a rectangle on the page, in points, so the
    // search for the figure follows the label if the layout moves.
    const QRectF etiqueta = documento.getSelectionAtIndex(0, int(indice), int(saldo.size())).boundingRectangle();
    QColor oscuro = Qt::white;
    // Stops at 576, which is 36 points short of the page's right edge. Half a point is 0.75 pixels
    // at the 1.5 scale, so the scan skips no pixel.
    for (double x = etiqueta.right() + 20; x < 576; x += 0.5)
        for (double y = etiqueta.top(); y < etiqueta.bottom(); y += 0.5) {
            const QColor c = colorEn(leido, 0, QPointF(x, y));
            // Smoothed edges mix the ink with the background, so the darkest pixel comes closest
            // to the real text colour. If nothing is found the colour stays white and the check
            // fails.
            if (c.lightness() < oscuro.lightness())
                oscuro = c;
        }
    // The margin of 30 per channel absorbs smoothing and still tells the colours apart: the green
    // and the grey differ by at least 43 in each channel.
    QVERIFY2(qAbs(oscuro.red() - colorSaldo.red()) < 30 && qAbs(oscuro.green() - colorSaldo.green()) < 30 &&
                 qAbs(oscuro.blue() - colorSaldo.blue()) < 30,
             qPrintable(oscuro.name()));
}

void TestOrdenServicioPdf::fotosRecepcion_data()
{
    QTest::addColumn<QVariant>("fotos");
    QTest::addColumn<int>("dibujadas"); // 0: no photo page

    const QString buena = fotoBase64(Qt::red);
    // An invalid QVariant stands for an order without the photo field at all.
    QTest::newRow("none") << QVariant() << 0;
    QTest::newRow("empty list") << QVariant(u"[]"_s) << 0;
    QTest::newRow("only empty texts") << QVariant(lista({u""_s, u""_s})) << 0;
    // A field that cannot be read as a list counts as no photos; the PDF is still produced.
    QTest::newRow("not JSON") << QVariant(u"[no"_s) << 0;
    QTest::newRow("not a list") << QVariant(u"{\"a\":1}"_s) << 0;
    QTest::newRow("third not Base64: skipped, the rest drawn") << QVariant(lista({buena, buena, u"%%%"_s, buena})) << 3;
    // Two ways to be unusable: a bare number in the list, and valid Base64 whose bytes are not an
    // image. Only the last entry is drawn.
    QTest::newRow("a number and a non-picture skipped")
        << QVariant(lista({u"#5"_s, ImagenFoto::aBase64("texto"), buena})) << 1;
    QTest::newRow("seven wrap into three rows") << QVariant(lista(QStringList(7, buena))) << 7;
}

void TestOrdenServicioPdf::fotosRecepcion()
{
    QFETCH(QVariant, fotos);
    QFETCH(int, dibujadas);
    Row o = orden();
    if (fotos.isValid())
        o.insert(u"fotos_recepcion"_s, fotos);
    const QByteArray pdf = OrdenServicioPdfService::generatePdf(detalles(), o, configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"orden"_s);
    // The order itself fits one page, and the photos add a second one only when at least one can
    // be drawn.
    QCOMPARE(leido.paginas(), dibujadas > 0 ? 2 : 1);
    if (dibujadas == 0)
        return;
    // The heading counts photos drawn, not entries: four entries with one unreadable give (3).
    QVERIFY(leido.textos[1].contains(u"EVIDENCIAS FOTOGRÁFICAS DE RECEPCIÓN Y DIAGNÓSTICO (%1)"_s.arg(dibujadas)));
    // Tiles of 160 × 130 pt, 12 apart, three to a row, from the body's top-left.
    int rojas = 0;
    for (int i = 0; i < 9; ++i) {
        // The steps are tile plus gap, 160 + 12 = 172 across and 130 + 12 = 142 down. For i = 4,
        // the middle tile of the second row, the point is (36 + 172 + 20, 175 + 142) = (228, 317).
        const QColor c = colorEn(leido, 1, QPointF(36 + (i % 3) * 172 + 20, 175 + (i / 3) * 142));
        if (c.red() > 200 && c.green() < 60)
            ++rojas;
    }
    // Nine places are probed for at most seven photos, so a tile drawn too many within those three
    // rows is noticed as well.
    QCOMPARE(rojas, dibujadas);
}

// Sixty parts run over pages: every page has the header, the footer and, where the table
// continues, its column names again.
void TestOrdenServicioPdf::variasPaginasRepitenEncabezados()
{
    Rows lineas;
    // Numbers are padded to two digits in the descriptions, otherwise the text for part 1 would
    // also be found inside the one for part 10.
    for (int i = 1; i <= 60; ++i)
        lineas.append(Row{{u"tipo"_s, u"refaccion"_s},
                          {u"producto_clave"_s, u"P-%1"_s.arg(i)},
                          {u"descripcion"_s, u"Pieza número %1"_s.arg(i, 2, 10, QChar(u'0'))},
                          {u"cantidad"_s, qint64(1)},
                          {u"precio_unitario"_s, 10.0},
                          {u"importe"_s, 10.0}});
    const QByteArray pdf = OrdenServicioPdfService::generatePdf(lineas, orden(), configuracion());
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"orden"_s);
    QVERIFY(leido.paginas() >= 2);
    QStringList piezas;
    for (int i = 1; i <= 60; ++i)
        piezas.append(u"Pieza número %1"_s.arg(i, 2, 10, QChar(u'0')));
    // All sixty in sequence: none is lost or moved where a page is cut.
    QVERIFY(enOrden(leido.todo(), piezas) >= 0);
    for (int p = 0; p < leido.paginas(); ++p) {
        QVERIFY(enOrden(leido.textos[p], {u"ORDEN DE TRABAJO"_s, u"OT-0107"_s}) >= 0);
        QVERIFY(leido.textos[p].contains(u"Página %1 de %2"_s.arg(p + 1).arg(leido.paginas())));
        // Only pages that hold parts need the column names; a last page may carry just the totals
        // and signatures.
        if (leido.textos[p].contains(u"Pieza número"_s))
            QVERIFY(leido.textos[p].contains(u"P. UNIT."_s));
    }
    // The table's title is not repeated with its column names.
    QCOMPARE(leido.todo().count(u"REFACCIONES Y PIEZAS INSTALADAS (60)"_s), 1);
}

void TestOrdenServicioPdf::datoNoNumericoFalla()
{
    try {
        OrdenServicioPdfService::generatePdf(detalles(), con(orden(), {{u"anticipo"_s, u"quinientos"_s}}),
                                             configuracion());
        // Reached only if generatePdf returns normally; QFAIL then records the failure and leaves
        // the function.
        QFAIL("no error");
    } catch (const Pdf::ErrorDocumento &error) {
        // The message quotes the field's key, so the user can tell which value stopped the
        // document.
        QCOMPARE(error.message(), u"El dato \u201Canticipo\u201D del documento no es un número."_s);
    }
}

void TestOrdenServicioPdf::mensaje_data()
{
    QTest::addColumn<Row>("orden");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("stored figures") << orden()
                                    << u"¡Hola María López! Le enviamos el reporte de servicio de Honda CGL125 con "
                                       u"Folio: OT-0107.\nTotal: $1,550.00 · Saldo pendiente: $1,050.00.\n"
                                       u"Cualquier duda estamos para servirle en Motos García."_s;
    // No advance is stored, so the balance equals the total: 850 + 300 + 400 = 1550. The greeting
    // used without a customer name differs from the default name in the PDF.
    QTest::newRow("empty order: figures worked out from the lines")
        << Row{}
        << u"¡Hola Estimado cliente! Le enviamos el reporte de servicio de su motocicleta con Folio: "
           u"OT-0000.\nTotal: $1,550.00 · Saldo pendiente: $1,550.00.\n"
           u"Cualquier duda estamos para servirle en Motos García."_s;
    // The advance is still in the order, so the balance is 1550 − 500 = 1050.
    QTest::newRow("no total: worked out as in the PDF")
        << sin(orden(), {u"total"_s, u"saldo_pendiente"_s})
        << u"¡Hola María López! Le enviamos el reporte de servicio de Honda CGL125 con Folio: OT-0107.\n"
           u"Total: $1,550.00 · Saldo pendiente: $1,050.00.\n"
           u"Cualquier duda estamos para servirle en Motos García."_s;
}

void TestOrdenServicioPdf::mensaje()
{
    QFETCH(Row, orden);
    QFETCH(QString, esperado);
    // The whole text is compared, so any change of wording or punctuation in the message has to be
    // made in the data rows too.
    QCOMPARE(OrdenServicioPdfService::mensajeWhatsApp(detalles(), orden, configuracion()), esperado);
}

void TestOrdenServicioPdf::envio()
{
    // The folio holds a blank, a slash and a non-ASCII letter. Each becomes an underscore in the
    // file name, while the title, the message and the PDF keep the folio as written.
    const DocumentoWhatsApp e =
        OrdenServicioPdfService::envioWhatsApp(detalles(), con(orden(), {{u"folio"_s, u"OT 7/ñ"_s}}), configuracion());
    QCOMPARE(e.destinatario.titulo, u"Orden de Servicio · OT 7/ñ"_s);
    QCOMPARE(e.nombreArchivo, u"Orden_Trabajo_OT_7__.pdf"_s);
    QCOMPARE(e.destinatario.clienteId, std::optional<qint64>(7));
    QCOMPARE(e.destinatario.clienteNombre, std::optional<QString>(u"María López"_s));
    QCOMPARE(e.telefono, std::optional<QString>(u"33 5555 0101"_s));
    QVERIFY(e.mensaje.contains(u"Folio: OT 7/ñ."_s));
    QVERIFY(leerPdf(e.pdf).todo().contains(u"OT 7/ñ"_s));
    const DocumentoWhatsApp vacio = OrdenServicioPdfService::envioWhatsApp({}, Row{}, configuracion());
    QCOMPARE(vacio.nombreArchivo, u"Orden_Trabajo_OT-0000.pdf"_s);
    QCOMPARE(vacio.destinatario.titulo, u"Orden de Servicio · OT-0000"_s);
    // Absent customer data stays an empty optional instead of becoming 0 or an empty text.
    QVERIFY(!vacio.destinatario.clienteId && !vacio.destinatario.clienteNombre && !vacio.telefono);
}

void TestOrdenServicioPdf::imprimir_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<bool>("sinPlugin");
    QTest::newRow("printed") << true << false;
    QTest::newRow("cancelled is not printed") << false << false;
    // acepta is false here as well, so the checks expect no job and no accepted result.
    QTest::newRow("no printing plug-in: a failure, not a cancel") << false << true;
}

void TestOrdenServicioPdf::imprimir()
{
    QFETCH(bool, acepta);
    QFETCH(bool, sinPlugin);
    // The fakes have to be in place before the print call, which would otherwise not reach them.
    FakePlugins fakes = installFakePlugins();
    fakes.printing->setDialogAccepts(acepta);
    if (sinPlugin)
        fakes.printing->setFailure(u"printing: no widget application"_s);
    // The print call below takes no settings, so the shop name expected at the start of the
    // printed text has to come from the database.
    DatabaseHelper::instance().saveConfiguracion(configuracion());
    QObject contexto;
    std::optional<PlatformResult<bool>> impreso;
    OrdenServicioPdfService::imprimirOVisualizar(&contexto, detalles(), orden(),
                                                 [&](const PlatformResult<bool> &r) { impreso = r; });
    // No event loop runs in between, so the callback must have been called before
    // imprimirOVisualizar returned.
    QVERIFY(impreso.has_value());
    // A cancelled dialog is a successful result whose value is false; only the failing plug-in
    // gives a result that is not ok.
    QCOMPARE(impreso->ok, !sinPlugin);
    QCOMPARE(impreso->ok && impreso->value, acepta);
    const QList<FakePrintJob> trabajos = fakes.printing->jobs();
    QCOMPARE(trabajos.size(), acepta ? 1 : 0);
    if (acepta) {
        QCOMPARE(trabajos[0].jobName, u"Orden_Trabajo_OT-0107.pdf"_s);
        QVERIFY(leerPdf(trabajos[0].pdf).todo().startsWith(u"Motos García"_s));
    }
}

// Starts a GUI application rather than a core one, because Qt needs it before fonts can be used.
QTEST_MAIN(TestOrdenServicioPdf)
#include "test_orden_servicio_pdf.moc"
