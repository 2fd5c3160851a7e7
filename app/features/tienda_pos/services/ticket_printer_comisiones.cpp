/*
 * Turns a commission report map into a PDF, on a letter page or a paper roll, and one employee's
 * row into a WhatsApp message. For the PDF, `leer` first copies the map into a `Reporte`; `carta`
 * and `rollo` then draw from that struct and never go back to the map, so both formats show the
 * same figures. The message skips that step and reads its single row through `colaborador`, the
 * same function that reads the report's rows. Totals are printed as the report gives them and are
 * not added up again here.
 */
#include "features/tienda_pos/services/ticket_printer_service.h"

#include "database/database_helper.h"
#include "pdf/datos_documento.h"
#include "pdf/pagina_carta.h"
#include "pdf/rollo.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/formato_mx.h"

#include <QPainter>
#include <QUrl>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace ReporteComisiones {

// Inside the named namespace only: a unity build puts other files after this one.
using namespace Pdf::Carta;
using Pdf::Estilo;
namespace Datos = Pdf::Datos;

// The colours tell the groups apart: blues for the workshop, greens for the counter, purple for
// the grand total, greys for secondary text. The dark blue also serves the business name and the
// report's label. A new section should keep to this split, since the summary band and the tables
// share it.
const QColor kAzulOscuro{0x0D, 0x47, 0xA1};
const QColor kAzul{0x15, 0x65, 0xC0};
const QColor kVerdeOscuro{0x1B, 0x5E, 0x20};
const QColor kVerde{0x2E, 0x7D, 0x32};
const QColor kMorado{0x4A, 0x14, 0x8C};
const QColor kGris{0x61, 0x61, 0x61};
const QColor kGrisClaro{0x75, 0x75, 0x75};

// One person's commission. `base` and `comision` are amounts in pesos and `porcentaje` is already
// a percentage, so 10 means 10 %, not 0.10. `nombre` stays without a value when the row has none,
// which lets each output choose its own substitute: the tables and the roll leave a blank, the
// message writes "Compañero".
struct Colaborador {
    std::optional<QString> nombre;
    bool mecanico = false;
    qint64 trabajos = 0;
    double base = 0.0;
    double porcentaje = 0.0;
    double comision = 0.0;
    bool totalOrden = false;
    QString telefono;
};

// Reads one row for both the report lists and the message, so a change to a key or a default here
// reaches both.
Colaborador colaborador(const Row &fila)
{
    Colaborador c;
    if (!Datos::ausente(fila.value(u"nombre"_s)))
        c.nombre = Datos::texto(fila, u"nombre"_s);
    // Just the exact text "mecanico" makes a mechanic; any other type is worded as a seller in the
    // message. The report does not look at this flag: there the list a row came from decides.
    c.mecanico = Datos::texto(fila, u"tipo"_s) == u"mecanico"_s;
    // The count may arrive as a decimal number; the fraction is cut, not rounded, so 3.9 becomes
    // 3.
    c.trabajos = qint64(std::trunc(Datos::numero(fila, u"cantidad_trabajos"_s)));
    c.base = Datos::numero(fila, u"base_total"_s);
    c.porcentaje = Datos::numero(fila, u"porcentaje"_s);
    c.comision = Datos::numero(fila, u"comision_total"_s);
    // Tells whether the percentage was applied to the whole order. Any other text leaves it false,
    // which the mechanics' table prints as "Mano Obra".
    c.totalOrden = Datos::texto(fila, u"tipo_comision"_s) == u"total_orden"_s;
    c.telefono = Datos::texto(fila, u"telefono"_s);
    return c;
}

// "1 OT", "3 OTs" for a mechanic; "1 Ticket", "3 Tickets" for a seller.
QString trabajosTexto(qint64 trabajos, bool mecanico)
{
    return mecanico ? ConteoTexto::conteo(trabajos, u"OT"_s, u"OTs"_s)
                    : ConteoTexto::conteo(trabajos, u"Ticket"_s, u"Tickets"_s);
}

// Reads one of the report's two lists. A missing key gives an invalid QVariant, whose list is
// empty, and an empty list makes the layouts leave that section out.
QList<Colaborador> lista(const QVariantMap &reporte, const QString &clave)
{
    QList<Colaborador> filas;
    const QVariantList valores = reporte.value(clave).toList();
    filas.reserve(valores.size());
    // An entry that is not a map turns into an empty one, so it still takes a row in the table
    // instead of being dropped.
    for (const QVariant &valor : valores)
        filas.append(colaborador(valor.toMap()));
    return filas;
}

// One decimal with a point, whatever the system's locale: 10 gives "10.0%" and 12.5 gives "12.5%".
// The value is not multiplied by 100.
QString porcentaje(double valor)
{
    return QString::number(valor, 'f', 1) + u"%"_s;
}

// What both layouts need, read once. `desde` and `hasta` are kept as text because they are printed
// as received and also form part of the document's name.
struct Reporte {
    Datos::Negocio negocio;
    QString desde;
    QString hasta;
    QList<Colaborador> mecanicos;
    QList<Colaborador> vendedores;
    double totalMecanicos = 0.0;
    double totalVendedores = 0.0;
    double granTotal = 0.0;
    QString emision;
};

// Copies the map into a `Reporte`. The three totals come from their own keys and are not checked
// against the rows, so whoever fills the map must keep them in step: if two rows add up to 500 and
// the map says 480, the paper says 480.
Reporte leer(const std::optional<Row> &config, const QVariantMap &reporte)
{
    Reporte r;
    r.negocio = Datos::negocio(config);
    r.desde = Datos::texto(reporte, u"periodo_desde"_s);
    r.hasta = Datos::texto(reporte, u"periodo_hasta"_s);
    r.mecanicos = lista(reporte, u"mecanicos"_s);
    r.vendedores = lista(reporte, u"vendedores"_s);
    r.totalMecanicos = Datos::numero(reporte, u"total_comisiones_mecanicos"_s);
    r.totalVendedores = Datos::numero(reporte, u"total_comisiones_vendedores"_s);
    r.granTotal = Datos::numero(reporte, u"gran_total_comisiones"_s);
    // The moment of printing, taken from the clock and not from the map; printing the same report
    // later shows a later time.
    r.emision = FormatoMx::fechaHora(Clock::now());
    return r;
}

// Shorthand for a text style. What is left out means black, normal weight and left aligned, so
// centred or right-aligned text has to say so.
Estilo estilo(double puntos, const QColor &color = Qt::black, bool negrita = false,
              Qt::Alignment alineacion = Qt::AlignLeft)
{
    Estilo e;
    e.puntos = puntos;
    e.color = color;
    e.negrita = negrita;
    e.alineacion = alineacion;
    return e;
}

// A thin vertical stroke down the middle of its place (the summary band's separators).
class Trazo final : public Pdf::Carta::Bloque {
public:
    // Height and width are token values of 1. The stroke's real length comes from the rectangle
    // handed to `pintar`, which it fills from top to bottom.
    double alto(double) const override { return 1.0; }
    double anchoNatural() const override { return 1.0; }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        // Half a point wide, centred by going a quarter to the left of the middle: in a place from
        // x = 100 to 101 the centre is 100.5 and the stroke runs from 100.25 to 100.75.
        painter.fillRect(QRectF(rect.center().x() - 0.25, rect.top(), 0.5, rect.height()), QColor(0xE0, 0xE0, 0xE0));
    }
};

// The letter page's heading: the business on the left, the report's label, period and time on the
// right. The name is printed in any case, while the tax id, address and phone are added just when
// they have text, so no bare "RFC: " or "Tel: " appears.
BloquePtr encabezado(const Reporte &r)
{
    QList<BloquePtr> negocio{texto(r.negocio.nombre, estilo(18, kAzulOscuro, true))};
    if (!r.negocio.rfc.isEmpty())
        negocio.append(texto(u"RFC: "_s + r.negocio.rfc, estilo(9, kGris)));
    if (!r.negocio.direccion.isEmpty())
        negocio.append(texto(r.negocio.direccion, estilo(9, kGris)));
    if (!r.negocio.telefono.isEmpty())
        negocio.append(texto(u"Tel: "_s + r.negocio.telefono, estilo(9, kGris)));

    EstiloCaja etiqueta;
    etiqueta.fondo = QColor(0xE3, 0xF2, 0xFD);
    etiqueta.borde = QColor(0x64, 0xB5, 0xF6);
    etiqueta.grosor = 1.0;
    etiqueta.radio = 6.0;
    etiqueta.relleno = QMarginsF(10, 5, 10, 5);
    // The empty flexible piece takes up the spare width and so pushes the label, which keeps its
    // natural width, to the right edge.
    const BloquePtr titulo = fila(
        {flexible(espacio(0)),
         natural(caja(texto(u"REPORTE DE COMISIONES"_s, estilo(11, kAzulOscuro, true, Qt::AlignRight)), etiqueta))});
    const BloquePtr derecha =
        columna({titulo, espacio(4),
                 texto(u"Período: "_s + r.desde + u" al "_s + r.hasta, estilo(9, Qt::black, false, Qt::AlignRight)),
                 texto(u"Emisión: "_s + r.emision, estilo(8, kGris, false, Qt::AlignRight))},
                1.0);
    // The spare width is shared 3 to 2, so the business gets three fifths of it and the report's
    // data two fifths.
    return fila({flexible(columna(negocio, 2.0), 3), flexible(derecha, 2)}, 12.0);
}

// The grey band with the three totals. `carta` adds it whether or not the lists have rows, so a
// group without a table still shows its total here.
BloquePtr resumen(const Reporte &r)
{
    const auto celda = [](const QString &etiqueta, const Estilo &estiloEtiqueta, double monto,
                          const Estilo &estiloMonto) {
        return columna({texto(etiqueta, estiloEtiqueta), texto(FormatoMx::moneda(monto), estiloMonto)}, 3.0);
    };
    // The same stroke object goes into the row twice. That works because `Trazo` keeps no state
    // and paints wherever it is told to; if it ever stored its position, each separator would need
    // its own object.
    const auto trazo = std::make_shared<Trazo>();
    EstiloCaja banda;
    banda.fondo = QColor(0xF5, 0xF5, 0xF5);
    banda.borde = QColor(0xE0, 0xE0, 0xE0);
    banda.grosor = 1.0;
    banda.radio = 8.0;
    banda.relleno = QMarginsF(12, 10, 12, 10);
    return entero(caja(fila({flexible(celda(u"COMISIONES TALLER"_s, estilo(8, kGris, false, Qt::AlignHCenter),
                                            r.totalMecanicos, estilo(12, kAzul, true, Qt::AlignHCenter))),
                             fijo(trazo, 1.0),
                             flexible(celda(u"COMISIONES MOSTRADOR"_s, estilo(8, kGris, false, Qt::AlignHCenter),
                                            r.totalVendedores, estilo(12, kVerde, true, Qt::AlignHCenter))),
                             fijo(trazo, 1.0),
                             flexible(celda(u"GRAN TOTAL A PAGAR"_s, estilo(9, kMorado, true, Qt::AlignHCenter),
                                            r.granTotal, estilo(14, kMorado, true, Qt::AlignHCenter)))},
                            8.0, Qt::AlignVCenter, true),
                       banda));
}

// Builds the table of one group. Mechanics have six columns and sellers five, because just the
// mechanics' table says what the commission was based on. Titles, weights and the cells of a row
// are three separate lists that must agree in number and order; adding a column means changing
// them together.
BloquePtr tablaColaboradores(const QList<Colaborador> &filas, bool mecanicos)
{
    Tabla t;
    t.fondoEncabezado = mecanicos ? kAzul : kVerde;
    t.rejilla = 1.0;
    t.repetirEncabezado = true;
    const Estilo cabeza = estilo(8, Qt::white, true);
    const Estilo cuerpo = estilo(8);
    const QStringList titulos =
        mecanicos ? QStringList{u"Mecánico"_s,      u"Trabajos"_s, u"Base Cálculo"_s,
                                u"Tipo Comisión"_s, u"% Com."_s,   u"Total Comisión"_s}
                  : QStringList{u"Vendedor"_s, u"Ventas"_s, u"Total Vendido"_s, u"% Com."_s, u"Total Comisión"_s};
    // Relative widths, not points. The mechanics' weights add up to 11.6, so the name gets 3.0 /
    // 11.6, about 26 % of the width; the sellers' add up to 10.4 and the name gets about 33 %.
    const QList<double> pesos =
        mecanicos ? QList<double>{3.0, 1.6, 2.0, 1.8, 1.2, 2.0} : QList<double>{3.4, 1.6, 2.2, 1.2, 2.0};
    for (const double peso : pesos)
        t.columnas.append(ColumnaTabla{0.0, peso});
    for (const QString &titulo : titulos)
        t.encabezado.append(texto(titulo, cabeza));
    for (const Colaborador &c : filas) {
        QList<BloquePtr> celdas{texto(c.nombre.value_or(QString()), cuerpo),
                                texto(trabajosTexto(c.trabajos, mecanicos), cuerpo),
                                texto(FormatoMx::moneda(c.base), cuerpo)};
        // This cell must go in here, after the base and before the percentage, to fall under "Tipo
        // Comisión". Appending it later would shift the last cells under the wrong titles.
        if (mecanicos)
            celdas.append(texto(c.totalOrden ? u"Total OT"_s : u"Mano Obra"_s, cuerpo));
        celdas.append(texto(porcentaje(c.porcentaje), cuerpo));
        celdas.append(texto(FormatoMx::moneda(c.comision), cuerpo));
        t.filas.append(celdas);
    }
    return tabla(t);
}

// One place to sign: a line, what the signature stands for and a small note. `carta` sets two of
// them side by side.
BloquePtr firma(const QString &titulo, const QString &nota)
{
    return columna({regla(0.8, Qt::black, 180, Qt::AlignHCenter), espacio(4),
                    texto(titulo, estilo(8, Qt::black, true, Qt::AlignHCenter)),
                    texto(nota, estilo(7, kGris, false, Qt::AlignHCenter))},
                   1.0);
}

// The letter page's footer, such as "Página 1 de 3". `carta` hands over the function itself, not a
// finished block, because the page number and the total are arguments supplied for the page being
// drawn.
BloquePtr pie(int pagina, int total)
{
    return columna({espacio(6), texto(u"Página %1 de %2"_s.arg(pagina).arg(total),
                                      estilo(7.5, kGrisClaro, false, Qt::AlignRight))});
}

// Lays out the letter version from top to bottom: heading, summary, the group tables that have
// rows, and the signatures, which are added even when both lists are empty.
QByteArray carta(const Reporte &r)
{
    DocumentoCarta d(QMarginsF(32, 32, 32, 32));
    d.pie(pie);
    d.agregar(encabezado(r));
    d.agregar(espacio(16));
    d.agregar(resumen(r));
    if (!r.mecanicos.isEmpty()) {
        d.agregar(espacio(18));
        d.agregar(titulado(texto(u"1. MECÁNICOS Y TÉCNICOS DE TALLER"_s, estilo(11, kAzulOscuro, true)), 6.0,
                           tablaColaboradores(r.mecanicos, true)));
        d.agregar(espacio(16));
    } else {
        // Without mechanics this gap keeps what follows, the sellers or the signatures, apart from
        // the summary band.
        d.agregar(espacio(18));
    }
    if (!r.vendedores.isEmpty()) {
        d.agregar(titulado(texto(u"2. VENDEDORES Y CAJEROS DE MOSTRADOR"_s, estilo(11, kVerdeOscuro, true)), 6.0,
                           tablaColaboradores(r.vendedores, false)));
        d.agregar(espacio(30));
    }
    d.agregar(entero(
        fila({flexible(firma(u"Autorizó (Administración)"_s, u"Firma y Sello del Negocio"_s)),
              flexible(firma(u"Firma de Conformidad"_s, u"Recibí comisiones del período a entera satisfacción"_s))},
             16.0)));
    return d.pdf(Pdf::nombreSeguro(u"Reporte_Comisiones_"_s + r.desde + u"_"_s + r.hasta));
}

// The same report for a paper roll, as two lines of text per person instead of a table, since the
// columns would not fit. `papel80` picks the larger type; the layout is otherwise the same for
// both widths.
QByteArray rollo(const Reporte &r, bool papel80)
{
    const double tTitulo = papel80 ? 9.5 : 8;
    const double tCuerpo = papel80 ? 7.5 : 6.5;
    const double tChico = papel80 ? 6.5 : 5.5;
    const auto doc = Pdf::Rollo::pagina(papel80);
    // `doc` owns the document and `d` is just a shorter name for it, valid while `doc` lives.
    Pdf::Documento &d = *doc;
    const auto centro = [](double puntos, bool negrita = false) {
        return estilo(puntos, Qt::black, negrita, Qt::AlignHCenter);
    };

    d.texto(r.negocio.nombre, centro(tTitulo + 1, true));
    if (!r.negocio.telefono.isEmpty())
        d.texto(u"Tel: "_s + r.negocio.telefono, centro(tChico));
    d.reglaDiscontinua(3, 3);
    d.texto(u"REPORTE DE COMISIONES"_s, centro(tTitulo, true));
    d.texto(r.desde + u" al "_s + r.hasta, centro(tCuerpo, true));
    d.texto(u"Emisión: "_s + r.emision, centro(tChico));
    d.reglaDiscontinua(3, 3);

    // Draws one group. It captures the document and the type sizes by reference, so it must not be
    // kept beyond this function. `mecanicos` decides whether the work is counted in "OTs" or
    // "Tickets".
    const auto seccion = [&](const QString &titulo, const QList<Colaborador> &filas, bool mecanicos) {
        d.texto(titulo, estilo(tCuerpo, Qt::black, true));
        d.espacio(2);
        for (const Colaborador &c : filas) {
            d.espacio(2);
            d.fila({{c.nombre.value_or(QString()), 7, estilo(tCuerpo, Qt::black, true)},
                    {FormatoMx::moneda(c.comision), 4, estilo(tCuerpo + 0.5, Qt::black, true, Qt::AlignRight)}});
            d.texto(trabajosTexto(c.trabajos, mecanicos) + u" · Base: "_s + FormatoMx::moneda(c.base) + u" ("_s +
                        porcentaje(c.porcentaje) + u")"_s,
                    estilo(tChico, kGris));
            d.espacio(2);
        }
    };
    // Each group draws its closing rule inside its own condition, so an empty group leaves neither
    // a title nor a stray rule behind.
    if (!r.mecanicos.isEmpty()) {
        seccion(u"--- TALLER / MECÁNICOS ---"_s, r.mecanicos, true);
        d.reglaPunteada(3, 3);
    }
    if (!r.vendedores.isEmpty()) {
        seccion(u"--- TIENDA / VENDEDORES ---"_s, r.vendedores, false);
        d.reglaDiscontinua(3, 3);
    }
    // The roll shows just the grand total; the subtotals of the two groups appear on the letter
    // version alone.
    d.filaExtremos(u"TOTAL COMISIONES:"_s, estilo(tCuerpo, Qt::black, true), FormatoMx::moneda(r.granTotal),
                   estilo(tTitulo, Qt::black, true));
    d.espacio(8);
    d.linea(80, 0.5);
    d.texto(u"Firma de Autorización"_s, centro(tChico));
    d.espacio(4);
    d.texto(u"Ravelto · Módulo de Comisiones"_s, estilo(tChico, kGrisClaro, false, Qt::AlignHCenter));
    return d.pdf(Pdf::nombreSeguro(u"Reporte_Comisiones_"_s + r.desde + u"_"_s + r.hasta));
}

// Builds the text sent to one employee. WhatsApp shows what stands between two asterisks in bold,
// so they must stay in pairs on the same line when a text is changed.
QString mensaje(const Row &fila, const QString &desde, const QString &hasta)
{
    const Colaborador c = colaborador(fila);
    const QString regla = QString(35, u'-');
    // The order of the tests matters: a commission on the whole order reads "Total OT" whatever
    // the person's role. Otherwise a mechanic's base is labour and a seller's is sales.
    const QString base = c.totalOrden ? u"Total OT"_s : (c.mecanico ? u"Mano de Obra"_s : u"Ventas"_s);
    QString m;
    m += u"\U0001F3CD\uFE0F *LIQUIDACIÓN DE COMISIONES · RAVELTO*\n"_s;
    m += u"\U0001F464 *Colaborador:* "_s + c.nombre.value_or(u"Compañero"_s) + u'\n';
    m += u"\U0001F4BC *Rol:* "_s + (c.mecanico ? u"Mecánico de Taller"_s : u"Vendedor de Mostrador"_s) + u'\n';
    m += u"\U0001F4C5 *Período:* "_s + desde + u" al "_s + hasta + u'\n';
    m += regla + u'\n';
    m += u"\U0001F6E0\uFE0F *Trabajos realizados:* "_s + trabajosTexto(c.trabajos, c.mecanico) + u'\n';
    m += u"\U0001F4B5 *Base acumulada:* "_s + FormatoMx::moneda(c.base) + u" ("_s + base + u")"_s + u'\n';
    m += u"\U0001F4CA *Porcentaje asignado:* "_s + porcentaje(c.porcentaje) + u'\n';
    m += u"\U0001F4B0 *TOTAL COMISIÓN GANADA:* "_s + FormatoMx::moneda(c.comision) + u'\n';
    m += regla + u'\n';
    m += u"\u2705 Consulta tu pago en administración.\n"_s;
    return m;
}

} // namespace ReporteComisiones

// Chooses the layout by exact, case-sensitive text: "carta" is the letter page and "80mm" the wide
// roll. Any other value, an empty one included, gives the narrow roll.
QByteArray TicketPrinterService::generateReporteComisionesPdf(const std::optional<Row> &config,
                                                              const QVariantMap &reporte, const QString &formato)
{
    using namespace ReporteComisiones;
    const Reporte r = leer(config, reporte);
    if (formato == u"carta"_s)
        return carta(r);
    return rollo(r, formato == u"80mm"_s);
}

// Gives the message without sending it; the sharing method below builds its text from the same
// function.
QString TicketPrinterService::mensajeComisionEmpleado(const Row &colaborador, const QString &desde,
                                                      const QString &hasta)
{
    return ReporteComisiones::mensaje(colaborador, desde, hasta);
}

// Sends the message to the phone in the employee's own row. The parameter `colaborador` hides the
// namespace's function of that name in here, so the raw row is passed to `mensaje`, which converts
// it. The callback is moved into the call and must not be used after it.
void TicketPrinterService::compartirComisionEmpleadoWhatsApp(QObject *contexto, const Row &colaborador,
                                                             const QString &desde, const QString &hasta,
                                                             std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    using namespace ReporteComisiones;
    WhatsAppHelper::enviarMensajeWhatsApp(
        contexto, Pdf::Datos::texto(colaborador, u"telefono"_s), mensaje(colaborador, desde, hasta),
        u"Comisiones de "_s + Pdf::Datos::texto(colaborador, u"nombre"_s), std::move(alTerminar));
}
