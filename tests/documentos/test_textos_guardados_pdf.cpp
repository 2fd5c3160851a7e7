// Stored texts with controls and bidirectional overrides, drawn on every kind of page:
// the roll ticket and the letter quote and work order.

#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "lectura_pdf.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/texto_documento.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A name as an imported file or a paste can bring it: an override that would draw the rest
// of the line reversed, a NUL, a bell, an isolate left open.
QString nombreHostil()
{
    // After cleaning, this must read "Ana Ruiz (pagado) Pérez Soto": the override and the isolate
    // vanish, and the NUL becomes the space before "Pérez". The NUL is added as a QChar between
    // two literals.
    return u"Ana Ruiz \u202E(pagado)"_s + QChar(0) + u"P\u00E9rez\u0007 \u2067Soto"_s;
}

Row configuracion()
{
    return Row{{u"nombre_negocio"_s, u"Motos García"_s}, {u"ancho_ticket_mm"_s, qint64(58)}};
}

QByteArray ticket(const QString &nombre)
{
    // Only the customer's name varies between calls. Everything else is plain text, so a stray
    // control found on the page must come from the name.
    const Rows items{Row{{u"descripcion"_s, u"Balata delantera"_s},
                         {u"cantidad"_s, qint64(1)},
                         {u"precio_unitario"_s, 350.0},
                         {u"importe"_s, 350.0}}};
    const Row venta{{u"folio"_s, u"VTA-0042"_s},
                    {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
                    {u"total"_s, 350.0},
                    {u"forma_pago"_s, u"Efectivo"_s},
                    {u"cliente_nombre"_s, nombre}};
    return TicketPrinterService::generateTicketPdf(items, venta, configuracion());
}

QByteArray cotizacion(const QString &nombre)
{
    const Row quote{{u"folio"_s, u"COT-0042"_s},
                    {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
                    {u"total"_s, 350.0},
                    {u"cliente_nombre"_s, nombre}};
    const Rows lineas{Row{{u"tipo"_s, u"refaccion"_s},
                          {u"descripcion"_s, u"Balata delantera"_s},
                          {u"cantidad"_s, qint64(1)},
                          {u"precio_unitario"_s, 350.0}}};
    return CotizacionPdfService::generatePdf(quote, lineas, configuracion());
}

QByteArray orden(const QString &nombre)
{
    const Row order{{u"folio"_s, u"OT-0107"_s},
                    {u"fecha_ingreso"_s, u"2025-03-08T09:15:00.000"_s},
                    {u"total"_s, 350.0},
                    {u"cliente_nombre"_s, nombre}};
    // Here the lines come before the order, the other way round from the quote. An order without
    // lines is enough, because the name is printed with the order's own data.
    return OrdenServicioPdfService::generatePdf(Rows{}, order, configuracion());
}

} // namespace

// No fakes are installed, unlike in the printing tests, because these cases only produce bytes and
// read them back.
class TestTextosGuardadosPdf : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    void cleanup() { m_env.reset(); }

    void limpieza_data();
    void limpieza();
    void nombreConAnulacion_data();
    void nombreConAnulacion();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestTextosGuardadosPdf::limpieza_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("conSaltos");
    QTest::addColumn<QString>("sinSaltos");
    // The emoji takes two UTF-16 units, and neither half may be mistaken for a control.
    QTest::newRow("limpio") << u"Pérez 🏍️"_s << u"Pérez 🏍️"_s << u"Pérez 🏍️"_s;
    QTest::newRow("anulaciones") << u"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef"_s << u"abcdef"_s << u"abcdef"_s;
    QTest::newRow("aislamientos") << u"a\u2066b\u2067c\u2068d\u2069e"_s << u"abcde"_s << u"abcde"_s;
    // Marks that only set the direction of what is neutral stay: they reorder nothing.
    QTest::newRow("marcas") << u"a\u200Eb\u200Fc"_s << u"a\u200Eb\u200Fc"_s << u"a\u200Eb\u200Fc"_s;
    // Other controls each become one space, so words they kept apart do not run together: NUL,
    // bell, escape, delete, U+009B and tab give six spaces.
    QTest::newRow("controles") << (u"a"_s + QChar(0) + u"b\u0007c\u001Bd\u007Fe\u009Bf\tg"_s) << u"a b c d e f g"_s
                               << u"a b c d e f g"_s;
    // When breaks are kept, \r\n counts as one. When they are not, each character is replaced on
    // its own, so \r\n leaves two spaces after "uno".
    QTest::newRow("saltos") << u"uno\r\ndos\rtres\ncuatro"_s << u"uno\ndos\ntres\ncuatro"_s
                            << u"uno  dos tres cuatro"_s;
}

void TestTextosGuardadosPdf::limpieza()
{
    QFETCH(QString, texto);
    QFETCH(QString, conSaltos);
    QFETCH(QString, sinSaltos);
    QCOMPARE(TextoDocumento::limpio(texto), conSaltos);
    // Passing false turns line breaks into spaces too; without the argument they are kept.
    QCOMPARE(TextoDocumento::limpio(texto, false), sinSaltos);
}

void TestTextosGuardadosPdf::nombreConAnulacion_data()
{
    QTest::addColumn<std::function<QByteArray(const QString &)>>("documento");
    // The function is wrapped explicitly because the streamed value must have the column's exact
    // type, and a bare function pointer is a different one.
    QTest::newRow("ticket") << std::function<QByteArray(const QString &)>(ticket);
    QTest::newRow("cotizacion") << std::function<QByteArray(const QString &)>(cotizacion);
    QTest::newRow("orden") << std::function<QByteArray(const QString &)>(orden);
}

// The customer's name reads in its stored order, the rest of its line too, and no control
// reaches the page.
void TestTextosGuardadosPdf::nombreConAnulacion()
{
    QFETCH(std::function<QByteArray(const QString &)>, documento);
    const QByteArray pdf = documento(nombreHostil());
    const PdfLeido leido = leerPdf(pdf, 3.0);
    QVERIFY(leido.listo);
    guardarPaginas(pdf, leido, u"texto_hostil"_s);
    const QString texto = leido.textos.constFirst();
    // One space is expected between "Pérez" and "Soto", although the stored name has a bell, a
    // space and an isolate there.
    QVERIFY2(texto.contains(u"Ana Ruiz (pagado) Pérez Soto"_s), qPrintable(texto));
    // Going through UTF-16 units is enough, since every character looked for fits in one. Line
    // breaks are let through because the text read from a page has them between its lines.
    for (const QChar c : texto) {
        QVERIFY2(!TextoDocumento::esControlBidi(c.unicode()), qPrintable(texto));
        QVERIFY2(!TextoDocumento::esControl(c.unicode()) || c == u'\n' || c == u'\r', qPrintable(texto));
    }
}

QTEST_MAIN(TestTextosGuardadosPdf)
#include "test_textos_guardados_pdf.moc"
