/*
 * Checks what TicketPrinterService makes from a commission report: the letter or roll PDF, the
 * chat message for one person, and the print job. Small builders make the settings row, the people
 * and the report map; the _data functions turn them into tables of cases. The PDF tests read the
 * produced bytes back as text and look for the expected strings in order, while the sharing and
 * printing tests steer fakes first and then count the calls those recorded. The environment, the
 * asset directory and the fakes are set up in that order before every case.
 */
#include "database/database_helper.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "lectura_pdf.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using Estado = ResultadoImpresion::Estado;

namespace {

// The RFC and the address are filled in although the roll ticket leaves them out. The letter cases
// look for them and the ticket cases check that they are absent, a check that would prove nothing
// if they were missing here.
Row configuracion()
{
    return Row{{u"nombre_negocio"_s, u"Motos García"_s},
               {u"rfc"_s, u"GAR850101AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Guadalajara"_s},
               {u"telefono"_s, u"33 1234 5678"_s}};
}

// The percentage is given in percent, so 10.0 prints as 10.0%, and the commission is taken as
// passed, not worked out from the base. tipoComision picks a label: mano_obra reads "Mano Obra" on
// the letter and "Mano de Obra" in the message, while total_orden reads "Total OT" in both.
Row mecanico(const QString &nombre, qint64 trabajos, double base, double porcentaje, double comision,
             const QString &tipoComision = u"mano_obra"_s)
{
    return Row{{u"nombre"_s, nombre},
               {u"tipo"_s, u"mecanico"_s},
               {u"cantidad_trabajos"_s, trabajos},
               {u"base_total"_s, base},
               {u"porcentaje"_s, porcentaje},
               {u"comision_total"_s, comision},
               {u"tipo_comision"_s, tipoComision},
               {u"telefono"_s, u"33 1234 5678"_s}};
}

// There is no phone key, which is what sends a seller to the share sheet in compartir_data(), and
// no commission type, for which the message says "Ventas". The ticket count goes under
// cantidad_trabajos, the same key as a mechanic's jobs; tipo decides whether it prints as "OTs" or
// "Tickets".
Row vendedor(const QString &nombre, qint64 tickets, double base, double porcentaje, double comision)
{
    return Row{{u"nombre"_s, nombre},   {u"tipo"_s, u"vendedor"_s},    {u"cantidad_trabajos"_s, tickets},
               {u"base_total"_s, base}, {u"porcentaje"_s, porcentaje}, {u"comision_total"_s, comision}};
}

// Each row becomes one QVariant of the list. No rows give an empty list, so in the cases without
// people the report still has the key, with nothing under it.
QVariantList lista(const Rows &filas)
{
    QVariantList l;
    for (const Row &f : filas)
        l.append(f);
    return l;
}

// The three totals are constants that match reporteCorto(): 450 + 555.5 = 1005.5 for mechanics,
// 360 for sellers, 1365.5 together. They stay the same whatever rows are passed, so a case with
// other rows shows that the printed totals come from these keys and not from adding up the rows.
QVariantMap reporte(const Rows &mecanicos, const Rows &vendedores)
{
    return QVariantMap{{u"periodo_desde"_s, u"2024-05-01"_s},     {u"periodo_hasta"_s, u"2024-05-15"_s},
                       {u"mecanicos"_s, lista(mecanicos)},        {u"vendedores"_s, lista(vendedores)},
                       {u"total_comisiones_mecanicos"_s, 1005.5}, {u"total_comisiones_vendedores"_s, 360.0},
                       {u"gran_total_comisiones"_s, 1365.5}};
}

QVariantMap reporteCorto()
{
    return reporte({mecanico(u"Pedro Ruiz"_s, 12, 4500.0, 10.0, 450.0),
                    mecanico(u"Luis Gómez"_s, 5, 4500.0, 12.345, 555.5, u"total_orden"_s)},
                   {vendedor(u"Ana Torres"_s, 30, 12000.0, 3.0, 360.0)});
}

// The text of a page with its line breaks read as spaces.
QString enUnaLinea(QString texto)
{
    // A phrase that wraps inside a narrow cell would otherwise not match its expected string. The
    // text comes by value, so the caller's copy keeps its breaks.
    return texto.replace(u'\n', u' ');
}

} // namespace

// QTest runs the private slots in the order declared and feeds each test from the slot with the
// same name plus _data. A new test has to be declared among the slots, or it is silently not run.
class TestReporteComisiones : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each row of a data table, not just once per function. The exact
    // counts checked below, such as one printDialog call, rely on every row starting with newly
    // installed fakes.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
    }
    // Runs after a failed test too, so a failure leaves nothing behind for the next case. The
    // fakes are let go before the environment, the reverse of init().
    void cleanup()
    {
        m_fakes = {};
        m_env.reset();
    }

    void cartaLeida_data();
    void cartaLeida();
    void cartaLargaRepiteEncabezados();
    void ticket_data();
    void ticket();
    void datoNoNumericoFalla();
    void mensaje_data();
    void mensaje();
    void compartir_data();
    void compartir();
    void imprimir_data();
    void imprimir();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

void TestReporteComisiones::cartaLeida_data()
{
    // Column names must equal the variable names in QFETCH, and each streamed value must have
    // exactly the column's type, because QTest checks both at run time and not when compiling.
    QTest::addColumn<QVariantMap>("elReporte");
    QTest::addColumn<QStringList>("enOrden");
    QTest::addColumn<QStringList>("ausentes");

    // The strings are listed in reading order: business data, the three totals, the mechanics'
    // table, the sellers' table, signatures, page number. The issue time is a literal, so this row
    // passes only while the clock the service reads stands at 10:30 on 9 March 2025.
    QTest::newRow("taller y mostrador") << reporteCorto()
                                        << QStringList{u"Motos García"_s,
                                                       u"RFC: GAR850101AB1"_s,
                                                       u"Av. Juárez 12, Guadalajara"_s,
                                                       u"Tel: 33 1234 5678"_s,
                                                       u"REPORTE DE COMISIONES"_s,
                                                       u"Período: 2024-05-01 al 2024-05-15"_s,
                                                       u"Emisión: 09/03/2025 10:30"_s,
                                                       u"COMISIONES TALLER"_s,
                                                       u"$1,005.50"_s,
                                                       u"COMISIONES MOSTRADOR"_s,
                                                       u"$360.00"_s,
                                                       u"GRAN TOTAL A PAGAR"_s,
                                                       u"$1,365.50"_s,
                                                       u"1. MECÁNICOS Y TÉCNICOS DE TALLER"_s,
                                                       u"Mecánico"_s,
                                                       u"Trabajos"_s,
                                                       u"Base Cálculo"_s,
                                                       u"Tipo Comisión"_s,
                                                       u"% Com."_s,
                                                       u"Total Comisión"_s,
                                                       u"Pedro Ruiz"_s,
                                                       u"12 OTs"_s,
                                                       u"$4,500.00"_s,
                                                       u"Mano Obra"_s,
                                                       u"10.0%"_s,
                                                       u"$450.00"_s,
                                                       u"Luis Gómez"_s,
                                                       u"5 OTs"_s,
                                                       u"Total OT"_s,
                                                       u"12.3%"_s,
                                                       u"$555.50"_s,
                                                       u"2. VENDEDORES Y CAJEROS DE MOSTRADOR"_s,
                                                       u"Vendedor"_s,
                                                       u"Ventas"_s,
                                                       u"Total Vendido"_s,
                                                       u"Ana Torres"_s,
                                                       u"30 Tickets"_s,
                                                       u"$12,000.00"_s,
                                                       u"3.0%"_s,
                                                       u"Autorizó (Administración)"_s,
                                                       u"Firma y Sello del Negocio"_s,
                                                       u"Firma de Conformidad"_s,
                                                       u"Recibí comisiones del período a entera satisfacción"_s,
                                                       u"Página 1 de 1"_s}
                                        << QStringList{};
    // With no mechanics, their numbered section goes away with its header row, but the "COMISIONES
    // TALLER" total stays at the top. The sellers' section keeps its number 2 instead of moving up
    // to 1.
    QTest::newRow("sin mecánicos") << reporte({}, {vendedor(u"Ana Torres"_s, 30, 12000.0, 3.0, 360.0)})
                                   << QStringList{u"COMISIONES TALLER"_s, u"2. VENDEDORES Y CAJEROS DE MOSTRADOR"_s,
                                                  u"Ana Torres"_s, u"Firma de Conformidad"_s}
                                   << QStringList{u"1. MECÁNICOS"_s, u"Base Cálculo"_s};
    QTest::newRow("sin nadie: encabezado, totales y firmas")
        << reporte({}, {})
        << QStringList{u"REPORTE DE COMISIONES"_s, u"GRAN TOTAL A PAGAR"_s, u"Autorizó (Administración)"_s,
                       u"Firma de Conformidad"_s, u"Página 1 de 1"_s}
        << QStringList{u"1. MECÁNICOS"_s, u"2. VENDEDORES"_s};
}

void TestReporteComisiones::cartaLeida()
{
    QFETCH(QVariantMap, elReporte);
    QFETCH(QStringList, enOrden);
    QFETCH(QStringList, ausentes);

    const QByteArray pdf = TicketPrinterService::generateReporteComisionesPdf(configuracion(), elReporte, u"carta"_s);
    const PdfLeido leido = leerPdf(pdf);
    QVERIFY(leido.listo);
    guardarPaginas(pdf, leido, u"comisiones"_s);
    // A failed QCOMPARE leaves the function at once, so the page size is read only after the
    // reading has succeeded and the page count is known to be one.
    QCOMPARE(leido.paginas(), 1);
    // US letter in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    QCOMPARE(leido.tamanos.first(), QSizeF(612, 792));
    const QString texto = enUnaLinea(leido.todo());
    // QFETCH has declared a local list called enOrden, which hides the function of the same name;
    // the leading :: reaches the function. A negative result counts as a string missing or out of
    // order.
    QVERIFY(::enOrden(texto, enOrden) >= 0);
    for (const QString &ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente));
}

// A long period: the tables go on over the pages, each part under its header row, and
// every page says which of how many it is.
void TestReporteComisiones::cartaLargaRepiteEncabezados()
{
    Rows mecanicos;
    // The number is padded to three digits, "Técnico 001" to "Técnico 090". No name is then the
    // beginning of another, as "Técnico 1" would be of "Técnico 10", and every name holds "Técnico
    // 0", which the page loop searches for.
    for (int i = 1; i <= 90; ++i)
        mecanicos.append(mecanico(u"Técnico %1"_s.arg(i, 3, 10, QChar(u'0')), i, 1000.0 + i, 10.0, 100.0 + i));
    Rows vendedores;
    for (int i = 1; i <= 40; ++i)
        vendedores.append(vendedor(u"Vendedora %1"_s.arg(i, 3, 10, QChar(u'0')), i, 2000.0 + i, 3.0, 60.0 + i));
    const QByteArray pdf =
        TicketPrinterService::generateReporteComisionesPdf(configuracion(), reporte(mecanicos, vendedores), u"carta"_s);
    const PdfLeido leido = leerPdf(pdf, 1.0);
    QVERIFY(leido.listo);
    guardarPaginas(pdf, leido, u"comisiones"_s);
    // Fewer pages would not show that a table goes on over a page break. The number found is
    // printed when this fails.
    QVERIFY2(leido.paginas() >= 3, qPrintable(QString::number(leido.paginas())));

    const int n = leido.paginas();
    int conTecnicos = 0;
    int conVendedoras = 0;
    for (int p = 0; p < n; ++p) {
        const QString texto = enUnaLinea(leido.textos[p]);
        QCOMPARE(leido.tamanos[p], QSizeF(612, 792));
        QVERIFY2(texto.contains(u"Página %1 de %2"_s.arg(p + 1).arg(n)), qPrintable(QString::number(p + 1)));
        // The search is case sensitive, so the section title in capitals does not count as a row.
        // A page with no mechanic is skipped, since the table may already have ended there.
        if (const qsizetype primera = texto.indexOf(u"Técnico 0"_s); primera >= 0) {
            ++conTecnicos;
            // The first header on the page must come before the first name on it. On a page where
            // the table continues, this holds only if the header row was drawn again.
            const qsizetype cabeza = texto.indexOf(u"Base Cálculo"_s);
            QVERIFY2(cabeza >= 0 && cabeza < primera, qPrintable(u"página %1"_s.arg(p + 1)));
        }
        if (const qsizetype primera = texto.indexOf(u"Vendedora 0"_s); primera >= 0) {
            ++conVendedoras;
            const qsizetype cabeza = texto.indexOf(u"Total Vendido"_s);
            QVERIFY2(cabeza >= 0 && cabeza < primera, qPrintable(u"página %1"_s.arg(p + 1)));
        }
    }
    // Without at least two pages of mechanics, the header check above could pass without any
    // repeated header. For the 40 sellers one page is enough, as their table may fit without a
    // break.
    QVERIFY(conTecnicos >= 2);
    QVERIFY(conVendedoras >= 1);
    // Every row once, in order, over all pages.
    QStringList todos;
    for (int i = 1; i <= 90; ++i)
        todos.append(u"Técnico %1"_s.arg(i, 3, 10, QChar(u'0')));
    for (int i = 1; i <= 40; ++i)
        todos.append(u"Vendedora %1"_s.arg(i, 3, 10, QChar(u'0')));
    // Placed last, so the signatures must come after the final seller and not between two pages of
    // a table.
    todos.append(u"Firma de Conformidad"_s);
    QVERIFY(::enOrden(enUnaLinea(leido.todo()), todos) >= 0);
}

void TestReporteComisiones::ticket_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QVariantMap>("elReporte");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QStringList>("enOrden");
    QTest::addColumn<QStringList>("ausentes");

    // Compared with the letter, each person takes two strings here: the name with its commission,
    // then one line with count, base and percentage, such as "12 OTs · Base: $4,500.00 (10.0%)".
    const QStringList completo{u"Motos García"_s,
                               u"Tel: 33 1234 5678"_s,
                               u"REPORTE DE COMISIONES"_s,
                               u"2024-05-01 al 2024-05-15"_s,
                               u"Emisión: 09/03/2025 10:30"_s,
                               u"--- TALLER / MECÁNICOS ---"_s,
                               u"Pedro Ruiz"_s,
                               u"$450.00"_s,
                               u"12 OTs · Base: $4,500.00 (10.0%)"_s,
                               u"Luis Gómez"_s,
                               u"$555.50"_s,
                               u"5 OTs · Base: $4,500.00 (12.3%)"_s,
                               u"--- TIENDA / VENDEDORES ---"_s,
                               u"Ana Torres"_s,
                               u"$360.00"_s,
                               u"30 Tickets · Base: $12,000.00 (3.0%)"_s,
                               u"TOTAL COMISIONES:"_s,
                               u"$1,365.50"_s,
                               u"Firma de Autorización"_s,
                               u"Ravelto · Módulo de Comisiones"_s};
    const QStringList sinDatosFiscales{u"RFC:"_s, u"Av. Juárez"_s};
    // The widths are whole points, the same unit as the letter's 612: 198 for the 80 mm roll and
    // 136 for the 58 mm one. The text expected is the same on both.
    QTest::newRow("80mm") << u"80mm"_s << reporteCorto() << 198 << completo << sinDatosFiscales;
    QTest::newRow("58mm") << u"58mm"_s << reporteCorto() << 136 << completo << sinDatosFiscales;
    // The format name is matched with its case. Anything written as "Carta" gets the 136 point
    // roll, not the letter page, so callers must pass "carta" exactly.
    QTest::newRow("Carta con mayúscula no es carta")
        << u"Carta"_s << reporteCorto() << 136 << completo << sinDatosFiscales;
    QTest::newRow("sin mecánicos") << u"80mm"_s << reporte({}, {vendedor(u"Ana Torres"_s, 30, 12000.0, 3.0, 360.0)})
                                   << 198
                                   << QStringList{u"--- TIENDA / VENDEDORES ---"_s, u"Ana Torres"_s,
                                                  u"TOTAL COMISIONES:"_s}
                                   << QStringList{u"TALLER / MECÁNICOS"_s};
    // Both lists are empty and the total still reads $1,365.50, because it is taken from
    // gran_total_comisiones.
    QTest::newRow("sin nadie") << u"58mm"_s << reporte({}, {}) << 136
                               << QStringList{u"REPORTE DE COMISIONES"_s, u"TOTAL COMISIONES:"_s, u"$1,365.50"_s,
                                              u"Firma de Autorización"_s}
                               << QStringList{u"TALLER / MECÁNICOS"_s, u"TIENDA / VENDEDORES"_s};
}

void TestReporteComisiones::ticket()
{
    QFETCH(QString, formato);
    QFETCH(QVariantMap, elReporte);
    QFETCH(int, ancho);
    QFETCH(QStringList, enOrden);
    QFETCH(QStringList, ausentes);

    const QByteArray pdf = TicketPrinterService::generateReporteComisionesPdf(configuracion(), elReporte, formato);
    const PdfLeido leido = leerPdf(pdf, 4.0);
    QVERIFY(leido.listo);
    guardarPaginas(pdf, leido, u"comisiones_ticket"_s);
    QCOMPARE(leido.paginas(), 1);
    // The page width may have a fraction, so it is compared after rounding to a whole point.
    QCOMPARE(qRound(leido.tamanos.first().width()), ancho);
    const QString texto = enUnaLinea(leido.todo());
    QVERIFY(::enOrden(texto, enOrden) >= 0);
    for (const QString &ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente));
}

void TestReporteComisiones::datoNoNumericoFalla()
{
    // A value that is present but is not a number must stop the document, unlike a missing one,
    // which mensaje_data() expects to read as zero. The list of mechanics is replaced by the
    // single bad row, so nothing else in the report can be the cause.
    QVariantMap conTexto = reporteCorto();
    QVariantMap fila = mecanico(u"Pedro Ruiz"_s, 12, 4500.0, 10.0, 450.0);
    fila.insert(u"comision_total"_s, u"mucho"_s);
    conTexto.insert(u"mecanicos"_s, QVariantList{fila});
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento,
                             TicketPrinterService::generateReporteComisionesPdf(configuracion(), conTexto, u"carta"_s));
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento,
                             TicketPrinterService::generateReporteComisionesPdf(configuracion(), conTexto, u"58mm"_s));
    // The message builder throws the same error type although it makes no PDF, so its callers need
    // to catch it as well.
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento,
                             TicketPrinterService::mensajeComisionEmpleado(fila, u"01/05/2024"_s, u"15/05/2024"_s));
}

void TestReporteComisiones::mensaje_data()
{
    QTest::addColumn<Row>("colaborador");
    QTest::addColumn<QString>("esperado");

    // The rule carries its own line break, so what comes before it must already end in one and
    // what follows starts a new line.
    const QString regla = u"-----------------------------------\n"_s;
    const auto texto = [&](const QString &nombre, const QString &rol, const QString &trabajos, const QString &base,
                           const QString &porcentaje, const QString &comision) -> QString {
        // Two of the emoji, the motorcycle and the tools, are followed by U+FE0F, an invisible
        // mark that asks for the coloured form. Dropping it would look the same in an editor and
        // still fail the comparison.
        return u"\U0001F3CD\uFE0F *LIQUIDACIÓN DE COMISIONES · RAVELTO*\n"_s + u"\U0001F464 *Colaborador:* "_s +
               nombre + u"\n\U0001F4BC *Rol:* "_s + rol + u"\n\U0001F4C5 *Período:* 01/05/2024 al 15/05/2024\n"_s +
               regla + u"\U0001F6E0\uFE0F *Trabajos realizados:* "_s + trabajos + u"\n\U0001F4B5 *Base acumulada:* "_s +
               base + u"\n\U0001F4CA *Porcentaje asignado:* "_s + porcentaje +
               u"\n\U0001F4B0 *TOTAL COMISIÓN GANADA:* "_s + comision + u'\n' + regla +
               u"\u2705 Consulta tu pago en administración.\n"_s;
    };

    QTest::newRow("mecánico, mano de obra") << mecanico(u"Pedro Ruiz"_s, 12, 4500.0, 10.0, 450.0)
                                            << texto(u"Pedro Ruiz"_s, u"Mecánico de Taller"_s, u"12 OTs"_s,
                                                     u"$4,500.00 (Mano de Obra)"_s, u"10.0%"_s, u"$450.00"_s);
    QTest::newRow("mecánico, total de la orden")
        << mecanico(u"Luis Gómez"_s, 5, 4500.0, 12.345, 555.5, u"total_orden"_s)
        << texto(u"Luis Gómez"_s, u"Mecánico de Taller"_s, u"5 OTs"_s, u"$4,500.00 (Total OT)"_s, u"12.3%"_s,
                 u"$555.50"_s);
    QTest::newRow("vendedor") << vendedor(u"Ana Torres"_s, 30, 12000.0, 3.0, 360.0)
                              << texto(u"Ana Torres"_s, u"Vendedor de Mostrador"_s, u"30 Tickets"_s,
                                       u"$12,000.00 (Ventas)"_s, u"3.0%"_s, u"$360.00"_s);
    // An empty row has no tipo, and anyone not marked as a mechanic is described as a seller. The
    // name falls back to "Compañero" and the count and amounts to zero, with no error.
    QTest::newRow("sin nombre ni datos") << Row{}
                                         << texto(u"Compañero"_s, u"Vendedor de Mostrador"_s, u"0 Tickets"_s,
                                                  u"$0.00 (Ventas)"_s, u"0.0%"_s, u"$0.00"_s);
}

void TestReporteComisiones::mensaje()
{
    QFETCH(Row, colaborador);
    QFETCH(QString, esperado);
    // The dates go in already written as text and must come out unchanged in the period line. The
    // whole message is compared, so a changed space or line break fails too.
    QCOMPARE(TicketPrinterService::mensajeComisionEmpleado(colaborador, u"01/05/2024"_s, u"15/05/2024"_s), esperado);
}

void TestReporteComisiones::compartir_data()
{
    QTest::addColumn<Row>("colaborador");
    QTest::addColumn<bool>("puedeAbrir");
    QTest::addColumn<bool>("abre");
    QTest::addColumn<QString>("enlace"); // the start of the launched link; empty: none launched
    QTest::addColumn<QString>("asunto"); // the share sheet's subject; empty: not shared
    QTest::addColumn<int>("estado");

    const Row pedro = mecanico(u"Pedro Ruiz"_s, 12, 4500.0, 10.0, 450.0);
    // "33 1234 5678" becomes 523312345678: the spaces are dropped and Mexico's country code 52 is
    // put in front.
    QTest::newRow("mecánico con teléfono: chat") << pedro << true << true << u"/send?phone=523312345678&text="_s
                                                 << QString() << int(EnvioWhatsApp::Estado::ChatAbierto);
    QTest::newRow("enlace que no se puede abrir: hoja de compartir")
        << pedro << false << true << QString() << u"Comisiones de Pedro Ruiz"_s
        << int(EnvioWhatsApp::Estado::Compartido);
    // The link was tried and failed, so this is the one case with both a launched link and a
    // share. The final state is Compartido, since the sheet is what delivered the message.
    QTest::newRow("el chat no abrió: hoja de compartir")
        << pedro << true << false << u"/send?phone=523312345678&text="_s << u"Comisiones de Pedro Ruiz"_s
        << int(EnvioWhatsApp::Estado::Compartido);
    QTest::newRow("vendedor sin teléfono: hoja de compartir")
        << vendedor(u"Ana Torres"_s, 30, 12000.0, 3.0, 360.0) << true << true << QString()
        << u"Comisiones de Ana Torres"_s << int(EnvioWhatsApp::Estado::Compartido);
    // Spaces alone count as no phone: no link is tried at all, the same as for a seller without
    // the key.
    Row enBlanco = pedro;
    enBlanco.insert(u"telefono"_s, u"   "_s);
    QTest::newRow("teléfono en blanco: hoja de compartir")
        << enBlanco << true << true << QString() << u"Comisiones de Pedro Ruiz"_s
        << int(EnvioWhatsApp::Estado::Compartido);
}

// No PDF goes with the message, and no dialog asks for a number.
void TestReporteComisiones::compartir()
{
    QFETCH(Row, colaborador);
    QFETCH(bool, puedeAbrir);
    QFETCH(bool, abre);
    QFETCH(QString, enlace);
    QFETCH(QString, asunto);
    QFETCH(int, estado);
    m_fakes.linkOpener->setCanLaunch(puedeAbrir);
    m_fakes.linkOpener->setLaunchResult(abre);

    // Empty until the callback runs, which tells "not answered yet" from any real state. The
    // callback writes into this local, so it must not be called after the function returns.
    std::optional<EnvioWhatsApp> resultado;
    QObject contexto;
    TicketPrinterService::compartirComisionEmpleadoWhatsApp(&contexto, colaborador, u"01/05/2024"_s, u"15/05/2024"_s,
                                                            [&](const EnvioWhatsApp &r) { resultado = r; });
    // Keeps the event loop running until the answer arrives or the time limit passes, so the test
    // works whether the callback comes at once or later.
    QTRY_VERIFY(resultado.has_value());
    QCOMPARE(int(resultado->estado), estado);

    const QString mensaje =
        TicketPrinterService::mensajeComisionEmpleado(colaborador, u"01/05/2024"_s, u"15/05/2024"_s);
    const QStringList abiertos = m_fakes.linkOpener->launched();
    if (enlace.isEmpty()) {
        QVERIFY(abiertos.isEmpty());
    } else {
        QCOMPARE(abiertos.size(), 1);
        // The encoded message must follow "text=" directly. The link is checked with contains, so
        // what stands before the path is left open.
        QVERIFY2(abiertos.first().contains(enlace + WhatsAppHelper::codificarComponente(mensaje)),
                 qPrintable(abiertos.first()));
    }
    const QList<FakeShare> compartidos = m_fakes.shareSheet->shares();
    if (asunto.isEmpty()) {
        QVERIFY(compartidos.isEmpty());
    } else {
        QCOMPARE(compartidos.size(), 1);
        QCOMPARE(compartidos.first().subject, asunto);
        QCOMPARE(compartidos.first().text, mensaje);
        QVERIFY(compartidos.first().files.isEmpty());
    }
}

void TestReporteComisiones::imprimir_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<int>("estado");
    QTest::newRow("impreso") << true << int(Estado::Impreso);
    QTest::newRow("diálogo cancelado no es impreso") << false << int(Estado::Cancelado);
}

void TestReporteComisiones::imprimir()
{
    QFETCH(bool, acepta);
    QFETCH(int, estado);
    m_fakes.printing->setDialogAccepts(acepta);
    // The call below passes std::nullopt for the settings, so the business name on the page can
    // come only from this saved row. Saving must therefore come before printing.
    DatabaseHelper::instance().saveConfiguracion(configuracion());

    std::optional<ResultadoImpresion> resultado;
    QObject contexto;
    TicketPrinterService::imprimirReporteComisiones(&contexto, std::nullopt, reporteCorto(), u"carta"_s,
                                                    [&](const ResultadoImpresion &r) { resultado = r; });
    QTRY_VERIFY(resultado.has_value());
    QCOMPARE(int(resultado->estado), estado);
    const QList<FakeCall> llamadas = m_fakes.printing->callsTo(u"printDialog"_s);
    QCOMPARE(llamadas.size(), 1);
    // The job name is built from the period in the report map, with its dates in year-month-day
    // form.
    QCOMPARE(llamadas.first().args.value(u"jobName"_s).toString(), u"Reporte_Comisiones_2024-05-01_2024-05-15.pdf"_s);
    const PdfLeido leido = leerPdf(llamadas.first().args.value(u"bytes"_s).toByteArray());
    QVERIFY(leido.todo().startsWith(u"Motos García"_s)); // the stored settings row
    // A cancelled dialog was still opened and still received the document; what differs is that no
    // job comes out of it.
    QCOMPARE(m_fakes.printing->jobs().size(), acepta ? 1 : 0);
}

// The class with Q_OBJECT is declared in this source file, so the generated .moc file has to be
// included after it; otherwise its meta-object would be missing when linking.
QTEST_MAIN(TestReporteComisiones)
#include "test_reporte_comisiones.moc"
