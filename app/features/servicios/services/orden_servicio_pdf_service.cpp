/*
 * Builds the letter-size work order PDF from an order row and its line rows, and hands it to the
 * print dialog or, with a covering text, to the WhatsApp sender. The free functions each turn part
 * of the rows into a block, and generatePdf sorts the lines into parts and labour and adds the
 * blocks in reading order. importes works out the money once per call for both the PDF totals and
 * the message, so the two quote the same figures. Nothing is kept between calls: the rows and the
 * optional settings row are the input, and the rendering is finished before printing or sending
 * starts.
 */
#include "features/servicios/services/orden_servicio_pdf_service.h"

#include "database/ordenes/estados_orden.h"
#include "pdf/pagina_carta.h"
#include "platform/printing_client.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/nombre_negocio.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from the other documents' pieces.
namespace DocumentoOrden {

// Inside the named namespace only: a unity build puts other files after this one.
using namespace Pdf::Carta;
using Pdf::Estilo;
namespace Datos = Pdf::Datos;

// The accent colour: shop badge, section titles, folio frame, header rule and the deposit figure.
const QColor kMarca{0x0B, 0x46, 0x33};
const QColor kOscuro{0x0F, 0x17, 0x2A};
const QColor kGris{0x47, 0x55, 0x69};
// The faintest text: column headings, product codes, the page footer and the captions under the
// signatures.
const QColor kGrisClaro{0x64, 0x74, 0x8B};
const QColor kMarco{0xCB, 0xD5, 0xE1};
const QColor kRegla{0xE2, 0xE8, 0xF0};
const QColor kSombra{0xF1, 0xF5, 0xF9};
// Amber marks what came from elsewhere: on-order parts use it as text colour, and the quotation
// tag pairs it with the pale background below.
const QColor kAmbar{0xB4, 0x53, 0x09};
const QColor kFondoAmbar{0xFE, 0xF3, 0xC7};
// Red is kept for a balance still owed and for the cancellation notice; green serves a balance
// with nothing owed and the background of the state tag.
const QColor kRojo{0xB9, 0x1C, 0x1C};
const QColor kVerde{0x15, 0x80, 0x3D};

// Each size is used both to load a picture and to draw it, so changing the constant keeps the two
// in step. The tile width also decides how many photos fit in a row.
const QSizeF kMiniatura{60.0, 40.0};
const QSizeF kMosaico{160.0, 130.0};
constexpr double kSeparacionMosaico = 12.0;

// Shorthand for a text style, so that a call names just what differs from dark, regular,
// left-aligned text.
Estilo estilo(double puntos, const QColor &color = kOscuro, bool negrita = false,
              Qt::Alignment alineacion = Qt::AlignLeft)
{
    Estilo e;
    e.puntos = puntos;
    e.color = color;
    e.negrita = negrita;
    e.alineacion = alineacion;
    return e;
}

// The folio as shown in the heading, the PDF title, the file name and the message. An order
// without one gets OT-0000 in these places alike, so they still agree with each other.
QString folio(const Row &orden)
{
    return Datos::vacio(orden, u"folio"_s) ? u"OT-0000"_s : Datos::texto(orden, u"folio"_s).trimmed();
}

// A line with no kind counts as a part, so it is still listed and added to the parts subtotal
// instead of dropping out of the document.
bool esParte(const Row &linea)
{
    return Datos::ausente(linea.value(u"tipo"_s)) || Datos::texto(linea, u"tipo"_s) == u"refaccion"_s;
}

// Both stored spellings of labour go to the same table and subtotal. Unlike esParte, a missing
// kind does not match here.
bool esManoObra(const Row &linea)
{
    const QString tipo = Datos::texto(linea, u"tipo"_s);
    return tipo == u"mano_obra"_s || tipo == u"servicio"_s;
}

// The stored amount wins over a recalculation, so the printed line matches what was saved. Without
// it, quantity times price is rounded: 2.5 at 80.00 gives 200.00, and a missing quantity counts as
// one.
double importeEnTabla(const Row &linea)
{
    if (const auto importe = Datos::numeroOpcional(linea, u"importe"_s))
        return *importe;
    return Dinero::redondear(Datos::numero(linea, u"cantidad"_s, 1.0) * Datos::numero(linea, u"precio_unitario"_s));
}

// Whole quantities print without decimals and others with two: 2.0 becomes "2" and 1.5 becomes
// "1.50". A missing quantity prints as 1, the same default importeEnTabla multiplies by.
QString cantidad(const Row &linea)
{
    const double c = Datos::numero(linea, u"cantidad"_s, 1.0);
    return c == std::trunc(c) ? QString::number(qint64(c)) : QString::number(c, 'f', 2);
}

// Amounts in pesos, ready to format; importes fills them and both the totals box and the message
// read them.
struct Importes {
    double refacciones = 0.0;
    double manoObra = 0.0;
    double total = 0.0;
    double anticipo = 0.0;
    double saldo = 0.0;
    bool cancelada = false; // nothing is owed on it, whatever balance its row kept
};

// The order's own figures; where one is missing, worked out in cents from the others (the
// subtotals from the lines' stored amounts).
Importes importes(const Rows &detalles, const Row &orden)
{
    // The line sums are gathered even when the order has its own subtotals, since they are the
    // fallback for either one separately.
    Dinero::Suma refacciones;
    Dinero::Suma manoObra;
    for (const Row &linea : detalles) {
        if (esParte(linea))
            refacciones += Datos::numero(linea, u"importe"_s);
        else if (esManoObra(linea))
            manoObra += Datos::numero(linea, u"importe"_s);
    }
    Importes i;
    // Each figure falls back on its own, and later ones build on earlier results, so this order
    // matters. With no stored subtotals, parts of 350.00 and 150.00 give 500.00; a stored labour
    // of 400.00 then makes a missing total 900.00, and a deposit of 200.00 makes a missing balance
    // 700.00. A stored total is taken as it is, even if it differs from the sum.
    i.refacciones = Datos::numeroOpcional(orden, u"venta_refacciones"_s).value_or(refacciones.pesos());
    i.manoObra = Datos::numeroOpcional(orden, u"mano_obra"_s).value_or(manoObra.pesos());
    Dinero::Suma total;
    total += i.refacciones;
    total += i.manoObra;
    i.total = Datos::numeroOpcional(orden, u"total"_s).value_or(total.pesos());
    // The deposit has no fallback among the other figures, so it must be read before the balance
    // is derived from it.
    i.anticipo = Datos::numero(orden, u"anticipo"_s);
    Dinero::Suma saldo;
    saldo += i.total;
    saldo -= i.anticipo;
    i.saldo = Datos::numeroOpcional(orden, u"saldo_pendiente"_s).value_or(saldo.pesos());
    i.cancelada = EstadosOrden::clave(Datos::texto(orden, u"estado"_s)) == EstadosOrden::kCancelado;
    // Must come after the balance is read, because it overrides a stored balance too. Total and
    // deposit stay as they were, so a cancelled order still shows what was charged and paid.
    if (i.cancelada)
        i.saldo = 0.0;
    return i;
}

// The white rounded frame shared by the information cards, the totals and the conditions. It is
// returned by value, so a caller such as encabezado can alter its copy without touching the
// others.
EstiloCaja recuadro(double relleno = 8.0)
{
    EstiloCaja e;
    e.fondo = Qt::white;
    e.borde = kMarco;
    e.grosor = 1.0;
    e.radio = 6.0;
    e.relleno = QMarginsF(relleno, relleno, relleno, relleno);
    return e;
}

// A small coloured label as wide as its text.
BloquePtr etiqueta(const QString &textoEtiqueta, const QColor &color, const QColor &fondo)
{
    EstiloCaja e;
    e.fondo = fondo;
    e.radio = 3.0;
    e.relleno = QMarginsF(5.0, 2.0, 5.0, 2.0);
    return caja(texto(textoEtiqueta, estilo(7.5, color, true)), e);
}

// The small heading inside a card. The tables and the photo section use larger headings of their
// own.
BloquePtr titulo(const QString &textoTitulo)
{
    return texto(textoTitulo, estilo(8.0, kMarca, true));
}

// Shop on the left, folio box at a fixed 190 points on the right, closed by an accent rule. The
// shop's side takes the remaining width, so a long name or address does not squeeze the folio.
BloquePtr encabezado(const Row &orden, const Datos::Negocio &negocio)
{
    EstiloCaja insignia;
    insignia.fondo = kMarca;
    insignia.radio = 5.0;
    insignia.relleno = QMarginsF(8.0, 4.0, 8.0, 4.0);
    QList<BloquePtr> tienda{
        fila({natural(caja(texto(negocio.nombre, estilo(16.0, Qt::white, true)), insignia)),
              flexible(texto(u"Taller & Servicio Mecánico"_s, estilo(12.0, kOscuro, true)))},
             8.0, Qt::AlignVCenter),
        espacio(4.0),
        texto(u"Control Profesional de Reparación, Diagnóstico y Refacciones"_s, estilo(8.5, kGris)),
    };
    // Added only when there is something to print, so a shop without contact data leaves no blank
    // line under the slogan.
    const QString datos = Datos::datosNegocio(negocio);
    if (!datos.isEmpty())
        tienda.append(texto(datos, estilo(8.0, kGris)));

    // The customer reads the state's name, not its stored key ("EN REPARACIÓN", not "EN_PROCESO").
    const QString estado = EstadosOrden::nombre(Datos::texto(orden, u"estado"_s)).toUpper();
    // Starts from the common card and only strengthens the border, so padding and corner radius
    // follow recuadro.
    EstiloCaja marcoFolio = recuadro(8.0);
    marcoFolio.borde = kMarca;
    marcoFolio.grosor = 1.2;
    // The state tag is as wide as its text; the equal flexible gaps on both sides are what centre
    // it under the folio.
    const BloquePtr cajaFolio =
        caja(columna({texto(u"ORDEN DE TRABAJO"_s, estilo(10.0, kMarca, true, Qt::AlignHCenter)),
                      texto(folio(orden), estilo(18.0, kOscuro, true, Qt::AlignHCenter)),
                      fila({flexible(espacio(0.0)), natural(etiqueta(u"ESTADO: "_s + estado, Qt::white, kVerde)),
                            flexible(espacio(0.0))})},
                     3.0),
             marcoFolio);
    return columna({fila({flexible(columna(tienda, 2.0)), fijo(cajaFolio, 190.0)}, 12.0, Qt::AlignVCenter),
                    espacio(8.0), regla(1.5, kMarca), espacio(10.0)});
}

// Handed to the document as a function, not as a finished block, because its text depends on the
// page number and page count it receives.
BloquePtr pie(int pagina, int total)
{
    return columna(
        {espacio(8.0), regla(0.5, kMarco), espacio(4.0),
         fila({flexible(texto(u"Ravelto - Sistema Integral de Taller y Refaccionaria"_s, estilo(7.5, kGrisClaro))),
               natural(texto(u"Página %1 de %2"_s.arg(pagina).arg(total),
                             estilo(7.5, kGrisClaro, false, Qt::AlignRight)))})});
}

// The name line is present even without a customer, with a counter-sale default, so the card is
// never just a heading.
BloquePtr cajaCliente(const Row &orden)
{
    QList<BloquePtr> lineas{
        titulo(u"DATOS DEL CLIENTE"_s),
        texto(Datos::texto(orden, u"cliente_nombre"_s, u"Cliente Mostrador"_s), estilo(10.0, kOscuro, true))};
    // Pairs of row key and printed label, in print order. A contact field whose text is empty is
    // skipped with its label; adding a pair here is enough to print another field.
    const QList<QPair<QString, QString>> contacto{{u"cliente_telefono"_s, u"Teléfono: "_s},
                                                  {u"cliente_correo"_s, u"Correo: "_s},
                                                  {u"cliente_direccion"_s, u"Dirección: "_s}};
    for (const auto &[clave, etiquetaDato] : contacto)
        if (!Datos::texto(orden, clave).isEmpty())
            lineas.append(texto(etiquetaDato + Datos::texto(orden, clave), estilo(8.5, kGris)));
    return caja(columna(lineas, 3.0), recuadro());
}

// Model, plates, colour, mileage and fuel print with a default when missing, so those lines are
// there for any order. The mechanic and the photo appear only when there is something to show.
BloquePtr cajaMoto(const Row &orden)
{
    QList<BloquePtr> lineas{
        titulo(u"FICHA DE LA MOTOCICLETA"_s),
        texto(Datos::texto(orden, u"moto_modelo"_s, u"Motocicleta General"_s), estilo(10.0, kOscuro, true)),
        texto(u"Placas: "_s + Datos::texto(orden, u"moto_placas"_s, u"S/P"_s) + u" \u2022 Color: "_s +
                  Datos::texto(orden, u"moto_color"_s, u"-"_s),
              estilo(8.5, kGris)),
        texto(u"Km Entrada: "_s + Datos::texto(orden, u"kilometraje"_s, u"0"_s) + u" km \u2022 Gasolina: "_s +
                  Datos::texto(orden, u"nivel_combustible"_s, u"1/2"_s),
              estilo(8.5, kGris)),
    };
    if (!Datos::ausente(orden.value(u"mecanico_asignado"_s)))
        lineas.append(texto(u"Mecánico: "_s + Datos::texto(orden, u"mecanico_asignado"_s), estilo(8.5, kGris)));
    // Two conditions: the order must name a photo, and loading it must give an image. If it does
    // not, the card is printed without the picture and the document still goes on.
    if (!Datos::vacio(orden, u"moto_foto"_s))
        if (const auto foto = Datos::foto(Datos::texto(orden, u"moto_foto"_s), kMiniatura))
            lineas.append(imagen(*foto, kMiniatura, Marco{4.0, kMarco, 0.8}));
    return caja(columna(lineas, 3.0), recuadro());
}

BloquePtr cajaFechas(const Row &orden)
{
    // An order without a readable entry date shows the current time instead, so printing it again
    // later gives a different date.
    const QDateTime ingreso = Datos::fechaIso(orden, u"fecha_ingreso"_s).value_or(Clock::now());
    QList<BloquePtr> lineas{titulo(u"FECHAS Y CONTROL"_s),
                            texto(u"Ingreso: "_s + FormatoMx::fechaHora(ingreso), estilo(8.5, kGris))};
    // Only the day is printed, as the delivery is an estimate; the entry above carries its time as
    // well. Without a date the line says it is still to be defined.
    if (const auto entrega = Datos::fechaIso(orden, u"fecha_estimada_entrega"_s))
        lineas.append(texto(QList<Tramo>{Tramo{u"Entrega estimada: "_s, estilo(8.5, kGris)},
                                         Tramo{FormatoMx::fecha(entrega->date()), estilo(8.5, kOscuro, true)}}));
    else
        lineas.append(texto(u"Entrega: Por definir"_s, estilo(8.5, kGris)));
    // The tag sits in a row at its natural width, so its background hugs the text and does not
    // fill the card.
    if (!Datos::texto(orden, u"cotizacion_folio"_s).isEmpty())
        lineas.append(
            fila({natural(etiqueta(u"Origen: "_s + Datos::texto(orden, u"cotizacion_folio"_s), kAmbar, kFondoAmbar))}));
    return caja(columna(lineas, 3.0), recuadro());
}

// The reported fault always has text, with a general maintenance sentence when none was stored,
// while the diagnosis heading appears only together with a diagnosis.
BloquePtr cajaFalla(const Row &orden)
{
    const QString motivo = Datos::vacio(orden, u"motivo_ingreso"_s) ? u"Revisión general y mantenimiento de rutina."_s
                                                                    : Datos::texto(orden, u"motivo_ingreso"_s);
    QList<BloquePtr> lineas{titulo(u"FALLA REPORTADA / MOTIVO DE INGRESO:"_s), texto(motivo, estilo(9.0))};
    if (!Datos::vacio(orden, u"diagnostico"_s)) {
        lineas.append(espacio(4.0));
        lineas.append(titulo(u"DIAGNÓSTICO TÉCNICO:"_s));
        lineas.append(texto(Datos::texto(orden, u"diagnostico"_s), estilo(9.0)));
    }
    return caja(columna(lineas, 3.0), recuadro());
}

// Column heading cell: fixed size, colour and weight, so that only the alignment varies. It should
// match the alignment of the cells below it.
BloquePtr _cellHeader(const QString &textoCelda, Qt::Alignment alineacion = Qt::AlignLeft)
{
    return texto(textoCelda, estilo(8.0, kGrisClaro, true, alineacion));
}

BloquePtr _cellText(const QString &textoCelda, double puntos, Qt::Alignment alineacion = Qt::AlignLeft,
                    const QColor &color = kOscuro, bool negrita = false)
{
    return texto(textoCelda, estilo(puntos, color, negrita, alineacion));
}

// The look shared by the parts and labour tables. Each caller still has to set the columns, the
// headings and the rows.
Tabla tablaBase()
{
    Tabla t;
    t.fondoEncabezado = kSombra;
    t.reglaFilas = 0.5;
    t.colorReglaFilas = kRegla;
    t.reglaCierre = 0.5;
    t.colorReglaCierre = kMarco;
    t.relleno = QMarginsF(4.0, 4.0, 4.0, 4.0);
    // A work order is read page by page: each page names its columns.
    t.repetirEncabezado = true;
    return t;
}

// The column widths, the headings and the cells of each row are three parallel lists of five, so a
// column is added or removed in all three, at the same position.
BloquePtr tablaPartes(const Rows &partes)
{
    Tabla t = tablaBase();
    t.columnas = {{0.0, 1.5}, {0.0, 5.0}, {0.0, 1.2}, {0.0, 1.8}, {0.0, 1.8}};
    t.encabezado = {_cellHeader(u"SKU"_s), _cellHeader(u"DESCRIPCIÓN"_s), _cellHeader(u"CANT."_s, Qt::AlignHCenter),
                    _cellHeader(u"P. UNIT."_s, Qt::AlignRight), _cellHeader(u"IMPORTE"_s, Qt::AlignRight)};
    for (const Row &linea : partes) {
        // Parts ordered from a supplier are marked twice, by amber colour and by words, so the
        // mark survives a black and white print.
        const bool pedido = Datos::texto(linea, u"tipo_origen"_s) == u"sobre_pedido"_s;
        t.filas.append({_cellText(Datos::texto(linea, u"producto_clave"_s, u"-"_s), 7.5, Qt::AlignLeft, kGrisClaro),
                        _cellText(Datos::texto(linea, u"descripcion"_s) + (pedido ? u" (Sobre Pedido)"_s : QString()),
                                  8.5, Qt::AlignLeft, pedido ? kAmbar : kOscuro, true),
                        _cellText(cantidad(linea), 8.5, Qt::AlignHCenter),
                        _cellText(FormatoMx::moneda(Datos::numero(linea, u"precio_unitario"_s)), 8.5, Qt::AlignRight),
                        _cellText(FormatoMx::moneda(importeEnTabla(linea)), 8.5, Qt::AlignRight, kOscuro, true)});
    }
    return titulado(texto(u"REFACCIONES Y PIEZAS INSTALADAS (%1)"_s.arg(partes.size()), estilo(9.5, kMarca, true)), 6.0,
                    tabla(t));
}

// Has no unit price column, unlike the parts table: quantity and amount are enough here. Its three
// columns follow the same parallel order.
BloquePtr tablaManoObra(const Rows &servicios)
{
    Tabla t = tablaBase();
    t.columnas = {{0.0, 8.0}, {0.0, 1.2}, {0.0, 2.0}};
    t.encabezado = {_cellHeader(u"DESCRIPCIÓN DEL SERVICIO"_s), _cellHeader(u"CANT."_s, Qt::AlignHCenter),
                    _cellHeader(u"IMPORTE"_s, Qt::AlignRight)};
    for (const Row &linea : servicios)
        t.filas.append({_cellText(Datos::texto(linea, u"descripcion"_s), 8.5, Qt::AlignLeft, kOscuro, true),
                        _cellText(cantidad(linea), 8.5, Qt::AlignHCenter),
                        _cellText(FormatoMx::moneda(importeEnTabla(linea)), 8.5, Qt::AlignRight, kOscuro, true)});
    return titulado(
        texto(u"MANO DE OBRA Y SERVICIOS REALIZADOS (%1)"_s.arg(servicios.size()), estilo(9.5, kMarca, true)), 6.0,
        tabla(t));
}

// One label and value row of the totals. The colour applies to the value alone; the label turns
// from grey to dark only when the row is bold. The label takes the spare width, which keeps the
// values lined up on the right.
BloquePtr _resumenFila(const QString &etiquetaFila, const QString &valor, bool negrita = false, double puntos = 9.5,
                       const QColor &color = kOscuro)
{
    return fila({flexible(texto(etiquetaFila, estilo(puntos, negrita ? kOscuro : kGris, negrita))),
                 natural(texto(valor, estilo(puntos, color, negrita, Qt::AlignRight)))},
                6.0, Qt::AlignVCenter);
}

BloquePtr totales(const Importes &i)
{
    // Compared in cents, so that a floating-point residue such as 0.0000001 pesos is not painted
    // red as a debt. Zero and negative balances count as not owed.
    const bool debe = Dinero::aCentavos(i.saldo) > 0;
    QList<BloquePtr> filas{
        _resumenFila(u"Subtotal Refacciones:"_s, FormatoMx::moneda(i.refacciones)),
        _resumenFila(u"Mano de Obra:"_s, FormatoMx::moneda(i.manoObra)), regla(0.5, kMarco),
        _resumenFila(u"TOTAL GENERAL:"_s, FormatoMx::moneda(i.total), true, 12.0),
        _resumenFila(u"Anticipo / Abonos:"_s, u"- "_s + FormatoMx::moneda(i.anticipo), false, 9.5, kMarca),
        regla(0.5, kMarco),
        _resumenFila(u"SALDO PENDIENTE:"_s, FormatoMx::moneda(i.saldo), true, 12.0,
                     i.cancelada ? kGris : (debe ? kRojo : kVerde))};
    // Explains the zero balance, which would otherwise seem to contradict a total higher than the
    // deposit.
    if (i.cancelada)
        filas.append(texto(u"Orden cancelada: no hay saldo por cobrar."_s, estilo(8.5, kRojo, true, Qt::AlignRight)));
    const BloquePtr cuadro = caja(columna(filas, 4.0), recuadro(10.0));
    // The flexible gap on the left pushes the 250-point box to the right edge.
    return entero(fila({flexible(espacio(0.0)), fijo(cuadro, 250.0)}));
}

// Fixed text, the same on each order whatever its lines or state. The numbering is part of the
// strings, so inserting a condition means renumbering those after it.
BloquePtr condiciones()
{
    const QStringList lineas{
        u"1. Garantía de 15 días en mano de obra sobre la falla reportada y reparada. No aplica en partes eléctricas ni mal uso."_s,
        u"2. El cliente autoriza las pruebas de manejo del vehículo por parte del personal técnico del taller."_s,
        u"3. Las piezas reemplazadas están a disposición del cliente al momento de retirar su motocicleta; de no solicitarlas, serán desechadas."_s,
        u"4. Pasados 15 días naturales después de notificada la terminación, se cobrará derecho de resguardo diario."_s};
    QList<BloquePtr> bloques{titulo(u"CONDICIONES Y POLÍTICA DE GARANTÍA"_s)};
    for (const QString &linea : lineas)
        bloques.append(texto(linea, estilo(7.5, kGris)));
    return entero(caja(columna(bloques, 2.5), recuadro()));
}

// The 26 points of space above the rule are the room to sign in; the rule and both captions are
// centred on the same axis.
BloquePtr firma(const QString &arriba, const QString &abajo)
{
    return columna({espacio(26.0), regla(0.8, kOscuro, 170.0, Qt::AlignHCenter), espacio(4.0),
                    texto(arriba, estilo(8.0, kOscuro, true, Qt::AlignHCenter)),
                    texto(abajo, estilo(7.0, kGrisClaro, false, Qt::AlignHCenter))});
}

BloquePtr evidencias(const QList<QImage> &fotos, double ancho)
{
    // n tiles take n widths but only n - 1 gaps, so one gap is added to the available width before
    // dividing. With 540 points, 552 / 172 gives 3 tiles, which take 504. The minimum of one also
    // keeps the loop below advancing, since it steps by this number.
    const int porFila = std::max(1, int((ancho + kSeparacionMosaico) / (kMosaico.width() + kSeparacionMosaico)));
    QList<BloquePtr> filas;
    for (qsizetype i = 0; i < fotos.size(); i += porFila) {
        QList<Hueco> huecos;
        // The last row stops at the end of the list: seven photos at three per row make rows of 3,
        // 3 and 1.
        for (qsizetype j = i; j < std::min(fotos.size(), i + porFila); ++j)
            huecos.append(fijo(imagen(fotos[j], kMosaico, Marco{4.0, kMarco, 1.0}), kMosaico.width()));
        filas.append(fila(huecos, kSeparacionMosaico));
    }
    return titulado(texto(u"EVIDENCIAS FOTOGRÁFICAS DE RECEPCIÓN Y DIAGNÓSTICO (%1)"_s.arg(fotos.size()),
                          estilo(10.0, kMarca, true)),
                    10.0, columna(filas, kSeparacionMosaico));
}

} // namespace DocumentoOrden

QByteArray OrdenServicioPdfService::generatePdf(const Rows &detalles, const Row &orden,
                                                const std::optional<Row> &configuracion)
{
    using namespace DocumentoOrden;
    const Datos::Negocio negocio = Datos::negocio(configuracion);
    Rows partes;
    Rows servicios;
    // The same tests that importes uses, so a line is counted in the subtotal of the table it
    // appears in. Lines keep the order they came in.
    for (const Row &linea : detalles) {
        if (esParte(linea))
            partes.append(linea);
        else if (esManoObra(linea))
            servicios.append(linea);
    }
    // The largest int as limit means that no photo is left out for their number.
    const QList<QImage> fotos =
        Datos::fotosDeLista(Datos::texto(orden, u"fotos_recepcion"_s), kMosaico, std::numeric_limits<int>::max());

    DocumentoCarta documento;
    documento.encabezado(encabezado(orden, negocio));
    documento.pie(pie);
    constexpr double kEntreBloques = 10.0;
    // The three cards share the width 5 : 5 : 4, the dates needing the least.
    documento.agregar(entero(
        fila({flexible(cajaCliente(orden), 5.0), flexible(cajaMoto(orden), 5.0), flexible(cajaFechas(orden), 4.0)},
             10.0, Qt::AlignTop, true)));
    documento.agregar(espacio(kEntreBloques));
    documento.agregar(cajaFalla(orden));
    // An empty table is left out together with the gap before it, so an order with labour only
    // shows no empty parts section or double space.
    if (!partes.isEmpty()) {
        documento.agregar(espacio(kEntreBloques));
        documento.agregar(tablaPartes(partes));
    }
    if (!servicios.isEmpty()) {
        documento.agregar(espacio(kEntreBloques));
        documento.agregar(tablaManoObra(servicios));
    }
    documento.agregar(espacio(kEntreBloques));
    // Gets the full line list and not the two split ones, since importes does its own sorting. The
    // totals are printed even when neither table is.
    documento.agregar(totales(importes(detalles, orden)));
    documento.agregar(espacio(kEntreBloques));
    documento.agregar(condiciones());
    documento.agregar(
        entero(fila({flexible(firma(u"Firma de Conformidad Cliente"_s, u"Recibo mi unidad a entera satisfacción"_s)),
                     flexible(firma(u"Firma Taller / Mecánico Responsable"_s, negocio.nombre))})));
    // The page break is inside the condition, so an order without photos does not end in a blank
    // page. The tile rows are laid out for the document's real content width.
    if (!fotos.isEmpty()) {
        documento.saltoDePagina();
        documento.agregar(evidencias(fotos, documento.anchoContenido()));
    }
    return documento.pdf(u"Orden de Trabajo "_s + folio(orden));
}

// Uses importes, so a cancelled order is announced with a zero balance, just as in the PDF.
// Missing customer and motorcycle names are replaced by polite wording that still reads as a
// sentence.
QString OrdenServicioPdfService::mensajeWhatsApp(const Rows &detalles, const Row &orden,
                                                 const std::optional<Row> &configuracion)
{
    using namespace DocumentoOrden;
    // The figures the PDF shows, also when the map lacks the stored ones.
    const Importes i = importes(detalles, orden);
    return u"¡Hola "_s + Datos::texto(orden, u"cliente_nombre"_s, u"Estimado cliente"_s) +
           u"! Le enviamos el reporte de servicio de "_s + Datos::texto(orden, u"moto_modelo"_s, u"su motocicleta"_s) +
           u" con Folio: "_s + folio(orden) + u".\nTotal: "_s + FormatoMx::moneda(i.total) + u" · Saldo pendiente: "_s +
           FormatoMx::moneda(i.saldo) + u".\nCualquier duda estamos para servirle en "_s +
           NombreNegocio::paraMensajes(u"Ravelto Taller"_s, configuracion) + u"."_s;
}

// The name is cleaned after it is assembled, so characters in the folio that do not suit a file
// name are dealt with too.
QString OrdenServicioPdfService::nombreArchivo(const Row &orden)
{
    using namespace DocumentoOrden;
    return Pdf::nombreSeguro(u"Orden_Trabajo_"_s + folio(orden) + u".pdf"_s);
}

DocumentoWhatsApp OrdenServicioPdfService::envioWhatsApp(const Rows &detalles, const Row &orden,
                                                         const std::optional<Row> &configuracion)
{
    using namespace DocumentoOrden;
    // Starts from the customer's data in the order, then fills in the title, message, PDF and
    // name. The same settings row goes to the message and the PDF, so both are built for the same
    // shop.
    DocumentoWhatsApp envio = Datos::envioCliente(orden);
    envio.destinatario.titulo = u"Orden de Servicio · "_s + folio(orden);
    envio.mensaje = mensajeWhatsApp(detalles, orden, configuracion);
    envio.pdf = generatePdf(detalles, orden, configuracion);
    envio.nombreArchivo = nombreArchivo(orden);
    return envio;
}

void OrdenServicioPdfService::imprimirOVisualizar(QObject *context, const Rows &detalles, const Row &orden,
                                                  std::function<void(PlatformResult<bool>)> done)
{
    using namespace DocumentoOrden;
    // The bytes are made first, so a rendering error leaves through this call and done is not
    // invoked. No settings row is passed, so the shop data comes from the stored one.
    const QByteArray pdf = generatePdf(detalles, orden);
    PrintingClient::printDialogResult(context, pdf, nombreArchivo(orden), std::move(done));
}

void OrdenServicioPdfService::compartirPorWhatsApp(QObject *contexto, const Rows &detalles, const Row &orden,
                                                   const PedirTelefono &pedir,
                                                   std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    // The whole package is built as an argument, before the sender is entered. The callback is
    // moved, so it must not be used here after this call.
    WhatsAppHelper::enviarDocumentoWhatsApp(contexto, envioWhatsApp(detalles, orden), pedir, std::move(alTerminar));
}
