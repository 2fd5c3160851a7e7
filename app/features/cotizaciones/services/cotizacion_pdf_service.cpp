/*
 * Turns a quote and its lines, given as rows of named values, into a PDF and a WhatsApp message.
 * generatePdf settles the dates, amounts and photos first and then adds the blocks built by the
 * helpers in reading order. The message walks the same lines on its own but takes its total from
 * importes, as the PDF does, so both show one figure. Printing hands the PDF to the print dialog,
 * and sharing sends the package that envioWhatsApp puts together. The helpers keep no state
 * between calls: what they use comes in as arguments or is a constant.
 */
#include "features/cotizaciones/services/cotizacion_pdf_service.h"

#include "pdf/pagina_carta.h"
#include "platform/printing_client.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/nombre_negocio.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from the other documents' pieces.
namespace DocumentoCotizacion {

// Inside the named namespace only: a unity build puts other files after this one.
using namespace Pdf::Carta;
using Pdf::Estilo;
namespace Datos = Pdf::Datos;

const QColor kAcento{0x0B, 0x46, 0x33};
const QColor kOscuro{0x0F, 0x17, 0x2A};
const QColor kGris{0x47, 0x55, 0x69};
const QColor kPanel{0xF8, 0xFA, 0xF9};
const QColor kBorde{0xE2, 0xE8, 0xF0};
const QColor kCuerpo{0x1E, 0x29, 0x3B};
const QColor kEtiqueta{0x64, 0x74, 0x8B};
const QColor kFilaImpar{0xFB, 0xFD, 0xFB};
const QColor kSobrePedido{0xD9, 0x77, 0x06};
const QColor kEnTienda{0x16, 0xA3, 0x4A};
const QColor kServicio{0x25, 0x63, 0xEB};

constexpr int kMaxFotos = 4;
// The frame's width also decides how many photos fit in a row, in evidencias.
const QSizeF kMarcoFoto{110.0, 85.0};
const QSizeF kMarcoMoto{50.0, 50.0};

Estilo estilo(double puntos, const QColor &color = kOscuro, bool negrita = false,
              Qt::Alignment alineacion = Qt::AlignLeft, bool cursiva = false)
{
    Estilo e;
    e.puntos = puntos;
    e.color = color;
    e.negrita = negrita;
    e.cursiva = cursiva;
    e.alineacion = alineacion;
    return e;
}

QString folio(const Row &cotizacion)
{
    // Empty for a missing folio and also for one made of blanks, so callers need a single isEmpty
    // test before choosing their own substitute.
    return Datos::vacio(cotizacion, u"folio"_s) ? QString() : Datos::texto(cotizacion, u"folio"_s).trimmed();
}

QString folioONombre(const Row &cotizacion)
{
    const QString f = folio(cotizacion);
    return f.isEmpty() ? u"Cotizacion"_s : f;
}

bool esParteExacta(const Row &linea)
{
    // Matches the stored word exactly. A line without kind does not pass, unlike in
    // esParteEnTabla; importes and the message use this stricter test.
    return Datos::texto(linea, u"tipo"_s) == u"refaccion"_s;
}

bool esManoObraExacta(const Row &linea)
{
    return Datos::texto(linea, u"tipo"_s) == u"mano_obra"_s;
}

// In the table a line without kind is a part; anything but a part is a service.
bool esParteEnTabla(const Row &linea)
{
    return Datos::ausente(linea.value(u"tipo"_s)) || esParteExacta(linea);
}

bool sobrePedido(const Row &linea)
{
    return Datos::texto(linea, u"tipo_origen"_s) == u"sobre_pedido"_s;
}

std::optional<double> importeGuardado(const Row &linea)
{
    // What counts is whether a value is present, not its size: a stored subtotal of 0 is returned
    // and importe is not consulted. The result is empty only when both are missing.
    if (const auto subtotal = Datos::numeroOpcional(linea, u"subtotal"_s))
        return subtotal;
    return Datos::numeroOpcional(linea, u"importe"_s);
}

double importeEnTabla(const Row &linea)
{
    if (const auto guardado = importeGuardado(linea))
        return *guardado;
    // Reached only when the line has no stored amount. A missing quantity counts as 1, so a price
    // of 149.50 alone gives 149.50, and with quantity 2 it gives 299.00.
    return Dinero::redondear(Datos::numero(linea, u"cantidad"_s, 1.0) * Datos::numero(linea, u"precio_unitario"_s));
}

struct Importes {
    double refacciones = 0.0;
    double manoObra = 0.0;
    double total = 0.0;
};

// The quote's own amounts; where one is missing, the sum of the matching lines' stored
// amounts, in cents.
Importes importes(const Row &cotizacion, const Rows &detalles)
{
    // Two running sums, needed only where the quote lacks its own amounts. A line whose kind is
    // neither of the two exact words enters neither of them.
    Dinero::Suma refacciones;
    Dinero::Suma manoObra;
    for (const Row &linea : detalles) {
        if (esParteExacta(linea))
            refacciones += importeGuardado(linea).value_or(0.0);
        else if (esManoObraExacta(linea))
            manoObra += importeGuardado(linea).value_or(0.0);
    }
    // Tries the two names in order and falls back to the sum of the lines. As presence decides, a
    // stored 0 wins over a larger sum.
    auto primero = [&](const QString &a, const QString &b, const Dinero::Suma &suma) {
        if (const auto valor = Datos::numeroOpcional(cotizacion, a))
            return *valor;
        if (const auto valor = Datos::numeroOpcional(cotizacion, b))
            return *valor;
        return suma.pesos();
    };
    Importes i;
    i.refacciones = primero(u"subtotal_refacciones"_s, u"venta_refacciones"_s, refacciones);
    i.manoObra = primero(u"subtotal_mano_obra"_s, u"mano_obra"_s, manoObra);
    // Adds the two amounts chosen above, not the lines again, so the fallback total agrees with
    // the two rows printed over it. With 800 for parts and 350 for labour it is 1150.
    Dinero::Suma total;
    total += i.refacciones;
    total += i.manoObra;
    // A total stored in the quote takes precedence, even where it differs from the two amounts
    // added up.
    i.total = Datos::numeroOpcional(cotizacion, u"total"_s).value_or(total.pesos());
    return i;
}

QString cantidadTabla(double cantidad)
{
    // Whole quantities lose their decimals and others keep one: 2.0 gives 2, 2.5 gives 2.5 and
    // 1.33 gives 1.3.
    return cantidad == std::trunc(cantidad) ? QString::number(qint64(cantidad)) : QString::number(cantidad, 'f', 1);
}

// An integer as it is; a real in its shortest form with at least one decimal ("2.0").
QString cantidadMensaje(const Row &linea)
{
    const QVariant valor = linea.value(u"cantidad"_s);
    if (Datos::ausente(valor))
        return u"1"_s;
    const double cantidad = Datos::numero(linea, u"cantidad"_s, 1.0);
    const int tipo = valor.typeId();
    // The stored type decides the form, not the value: an integer 2 is written 2, while a real 2
    // goes on to become 2.0. Text is treated as a real too.
    if (tipo != QMetaType::Double && tipo != QMetaType::Float && tipo != QMetaType::QString)
        return QString::number(valor.toLongLong());
    QString texto = QString::number(cantidad, 'g', QLocale::FloatingPointShortest);
    // The shortest form of 2.0 is just 2, so the decimal is added back. A number in exponent form
    // is left alone, since .0 after the exponent would make it unreadable.
    if (!texto.contains(u'.') && !texto.contains(u'e'))
        texto += u".0"_s;
    return texto;
}

EstiloCaja panel(double radio, double relleno = 10.0)
{
    // The common look of the document's boxes; callers choose only the corner radius and the
    // padding.
    EstiloCaja e;
    e.fondo = kPanel;
    e.borde = kBorde;
    e.grosor = 1.0;
    e.radio = radio;
    e.relleno = QMarginsF(relleno, relleno, relleno, relleno);
    return e;
}

BloquePtr encabezado(const Row &cotizacion, const Datos::Negocio &negocio, const QDateTime &fecha,
                     const QDateTime &vigencia)
{
    EstiloCaja insignia;
    insignia.fondo = kAcento;
    insignia.radio = 6.0;
    insignia.relleno = QMarginsF(8.0, 4.0, 8.0, 4.0);
    QList<BloquePtr> tienda{
        fila({natural(caja(texto(negocio.nombre, estilo(18.0, Qt::white, true)), insignia))}),
        espacio(4.0),
        texto(u"Servicio Mecánico Profesional y Venta de Repuestos"_s, estilo(9.0, kGris)),
    };
    // Left out altogether when empty, so no blank line remains under the shop's name.
    const QString datos = Datos::datosNegocio(negocio);
    if (!datos.isEmpty())
        tienda.append(texto(datos, estilo(8.0, kGris)));

    const QString f = folio(cotizacion);
    // Goes into a fixed width of 180 below, while the shop's column is the flexible one and takes
    // up changes in the page width.
    const BloquePtr recuadro =
        caja(columna({texto(QList<Tramo>{Tramo{u"PRESUPUESTO"_s, estilo(10.0, kAcento, true, Qt::AlignRight), 1.2}}),
                      texto(f.isEmpty() ? u"COT-0000"_s : f, estilo(18.0, kOscuro, true, Qt::AlignRight)),
                      texto(u"Fecha: "_s + FormatoMx::fecha(fecha.date()), estilo(9.0, kGris, false, Qt::AlignRight)),
                      texto(u"Válida hasta: "_s + FormatoMx::fecha(vigencia.date()),
                            estilo(9.0, kGris, true, Qt::AlignRight))},
                     2.0),
             panel(10.0));
    return columna({fila({flexible(columna(tienda, 2.0)), fijo(recuadro, 180.0)}, 12.0), espacio(16.0),
                    regla(1.0, kBorde), espacio(12.0)});
}

BloquePtr cajaCliente(const Row &cotizacion)
{
    // The name line is always there, with a general customer as its default; the contact lines
    // that follow appear only when they have text.
    QList<BloquePtr> lineas{
        texto(u"DATOS DEL CLIENTE"_s, estilo(9.0, kAcento, true)),
        texto(Datos::texto(cotizacion, u"cliente_nombre"_s, u"Cliente General"_s), estilo(12.0, kOscuro, true)),
    };
    // The pairs fix the printing order as well. Another contact field needs only a new pair here.
    const QList<QPair<QString, QString>> contacto{{u"cliente_telefono"_s, u"Teléfono: "_s},
                                                  {u"cliente_correo"_s, u"Correo: "_s},
                                                  {u"cliente_direccion"_s, u"Dirección: "_s}};
    for (const auto &[clave, etiqueta] : contacto)
        if (!Datos::texto(cotizacion, clave).isEmpty())
            lineas.append(texto(etiqueta + Datos::texto(cotizacion, clave), estilo(9.0, kGris)));
    return caja(columna(lineas, 3.0), panel(8.0));
}

BloquePtr cajaVehiculo(const Row &cotizacion)
{
    QList<BloquePtr> lineas{
        texto(u"VEHÍCULO / MOTOCICLETA"_s, estilo(9.0, kAcento, true)),
        texto(Datos::texto(cotizacion, u"moto_modelo"_s, u"No especificada"_s), estilo(12.0, kOscuro, true)),
        texto(u"Placas: "_s + Datos::texto(cotizacion, u"moto_placas"_s, u"S/P"_s) + u" \u2022 Año: "_s +
                  Datos::texto(cotizacion, u"moto_anio"_s, u"N/D"_s),
              estilo(9.0, kGris)),
    };
    // Colour and displacement share one line, and the colour decides whether it is printed; a
    // missing displacement then reads N/D.
    if (!Datos::texto(cotizacion, u"moto_color"_s).isEmpty())
        lineas.append(texto(u"Color: "_s + Datos::texto(cotizacion, u"moto_color"_s) + u" \u2022 Cilindrada: "_s +
                                Datos::texto(cotizacion, u"moto_cilindrada"_s, u"N/D"_s),
                            estilo(9.0, kGris)));
    const BloquePtr datos = columna(lineas, 3.0);
    // Empty both when the quote names no photo and when Datos::foto yields none, so the code below
    // has one case to handle.
    const std::optional<QImage> foto = Datos::vacio(cotizacion, u"moto_foto"_s)
                                           ? std::nullopt
                                           : Datos::foto(Datos::texto(cotizacion, u"moto_foto"_s), kMarcoMoto);
    // Without a photo the text gets the whole box, with no gap kept for a picture.
    if (!foto)
        return caja(datos, panel(8.0));
    const BloquePtr imagenMoto = imagen(*foto, kMarcoMoto, Marco{6.0, kBorde, 1.0});
    return caja(fila({flexible(datos), fijo(imagenMoto, kMarcoMoto.width())}, 8.0), panel(8.0));
}

BloquePtr _cellHeader(const QString &textoCelda, Qt::Alignment alineacion = Qt::AlignLeft)
{
    return texto(textoCelda, estilo(8.5, Qt::white, true, alineacion));
}

BloquePtr _cellBody(const QString &textoCelda, Qt::Alignment alineacion, const QColor &color = kCuerpo,
                    bool negrita = false)
{
    return texto(textoCelda, estilo(8.5, color, negrita, alineacion));
}

BloquePtr tablaLineas(const Rows &detalles)
{
    Tabla t;
    // The columns, the heading cells and the cells of each row go by position: quantity,
    // description, kind, unit price, subtotal. A new column has to be added in all three places.
    t.columnas = {{30.0, 0.0}, {0.0, 1.0}, {70.0, 0.0}, {65.0, 0.0}, {75.0, 0.0}};
    t.encabezado = {_cellHeader(u"Cant"_s, Qt::AlignHCenter), _cellHeader(u"Descripción"_s),
                    _cellHeader(u"Tipo"_s, Qt::AlignHCenter), _cellHeader(u"P. Unitario"_s, Qt::AlignRight),
                    _cellHeader(u"Subtotal"_s, Qt::AlignRight)};
    t.fondoEncabezado = kAcento;
    t.fondoPar = Qt::white;
    t.fondoImpar = kFilaImpar;
    t.reglaFilas = 0.8;
    t.colorReglaFilas = kBorde;
    t.reglaCierre = 1.2;
    t.colorReglaCierre = kOscuro;
    t.relleno = QMarginsF(4.0, 6.0, 4.0, 6.0);
    for (const Row &linea : detalles) {
        const bool parte = esParteEnTabla(linea);
        BloquePtr descripcion = texto(Datos::texto(linea, u"descripcion"_s), estilo(9.0, kOscuro, true));
        if (parte) {
            const QString compat = Datos::vacio(linea, u"compatibilidad"_s) ? u"Universal / Multimarca"_s
                                                                            : Datos::texto(linea, u"compatibilidad"_s);
            // The list is built before the assignment takes effect, so the plain description
            // becomes the first block of the column that replaces it.
            descripcion = columna(
                {descripcion, texto(u"Compat: "_s + compat, estilo(7.5, kGris, false, Qt::AlignLeft, true))}, 2.0);
        }
        QString tipo = u"Servicio"_s;
        QColor color = kServicio;
        // Whether a piece is in the shop or on order is asked only for parts; any other kind stays
        // Servicio, whatever its tipo_origen says.
        if (parte) {
            tipo = sobrePedido(linea) ? u"Sobre Pedido"_s : u"En Tienda"_s;
            color = sobrePedido(linea) ? kSobrePedido : kEnTienda;
        }
        // The last cell prefers the stored amount, so it can differ from quantity × price when the
        // quote was saved with another subtotal.
        t.filas.append({_cellBody(cantidadTabla(Datos::numero(linea, u"cantidad"_s, 1.0)), Qt::AlignHCenter),
                        descripcion, _cellBody(tipo, Qt::AlignHCenter, color, true),
                        _cellBody(FormatoMx::moneda(Datos::numero(linea, u"precio_unitario"_s)), Qt::AlignRight),
                        _cellBody(FormatoMx::moneda(importeEnTabla(linea)), Qt::AlignRight, kCuerpo, true)});
    }
    return tabla(t);
}

BloquePtr _rowTotal(const QString &etiqueta, const QString &importe)
{
    // The label is flexible and the amount keeps its natural width, which lines the amounts up at
    // the right edge.
    return fila({flexible(texto(etiqueta, estilo(8.5, kEtiqueta))),
                 natural(texto(importe, estilo(9.0, kCuerpo, true, Qt::AlignRight)))},
                6.0, Qt::AlignVCenter);
}

// The parameter hides the function importes inside this body; the amounts arrive already worked
// out.
BloquePtr terminosYTotales(const Row &cotizacion, const Importes &importes)
{
    QString notas = Datos::texto(cotizacion, u"notas"_s);
    // Notes made only of blanks count as none. Notes with text replace these three default terms
    // entirely, they are not added to them.
    if (notas.trimmed().isEmpty())
        notas = u"\u2022 Presupuesto sujeto a disponibilidad física en almacén.\n"
                u"\u2022 Precios en Moneda Nacional (MXN).\n"
                u"\u2022 Válido durante la vigencia estipulada."_s;
    const BloquePtr terminos = caja(
        columna({texto(u"Términos y Observaciones:"_s, estilo(8.5, kOscuro, true)), texto(notas, estilo(8.0, kGris))},
                4.0),
        panel(8.0));
    const BloquePtr totales = caja(
        columna({_rowTotal(u"Refacciones:"_s, FormatoMx::moneda(importes.refacciones)),
                 _rowTotal(u"Mano de obra:"_s, FormatoMx::moneda(importes.manoObra)), regla(1.0, kBorde),
                 fila({flexible(texto(u"TOTAL:"_s, estilo(12.0, kOscuro, true))),
                       natural(texto(FormatoMx::moneda(importes.total), estilo(16.0, kAcento, true, Qt::AlignRight)))},
                      6.0, Qt::AlignVCenter)},
                6.0),
        panel(8.0));
    return fila({flexible(terminos, 3.0), flexible(entero(totales), 2.0)}, 24.0, Qt::AlignTop, true);
}

BloquePtr evidencias(const QList<QImage> &fotos, double ancho)
{
    constexpr double kSeparacion = 10.0;
    // n photos need n widths and n - 1 gaps, hence one gap is added to the width before dividing.
    // A width of 540 gives 550 / 120, so 4 photos; 470 gives exactly 4 as well. The lower limit of
    // 1 also keeps the loop below moving, as its step would otherwise be 0.
    const int porFila = std::max(1, int((ancho + kSeparacion) / (kMarcoFoto.width() + kSeparacion)));
    QList<BloquePtr> filas;
    for (qsizetype i = 0; i < fotos.size(); i += porFila) {
        QList<Hueco> huecos;
        // The last row stops at the end of the list and may hold fewer photos than the others.
        for (qsizetype j = i; j < std::min(fotos.size(), i + porFila); ++j)
            huecos.append(fijo(imagen(fotos[j], kMarcoFoto, Marco{6.0, kBorde, 1.0}), kMarcoFoto.width()));
        filas.append(fila(huecos, kSeparacion));
    }
    return titulado(texto(u"EVIDENCIAS FOTOGRÁFICAS ADJUNTAS"_s, estilo(10.0, kOscuro, true)), 8.0,
                    columna(filas, kSeparacion));
}

// A rule of 160 with its caption centred beneath; generatePdf sets two of these side by side.
BloquePtr firma(const QString &leyenda)
{
    return columna({regla(1.0, kBorde, 160.0, Qt::AlignHCenter), espacio(4.0),
                    texto(leyenda, estilo(8.0, kGris, false, Qt::AlignHCenter))});
}

} // namespace DocumentoCotizacion

QByteArray CotizacionPdfService::generatePdf(const Row &cotizacion, const Rows &detalles,
                                             const std::optional<Row> &configuracion)
{
    using namespace DocumentoCotizacion;
    const Datos::Negocio negocio = Datos::negocio(configuracion);
    // A missing or unreadable date becomes the present moment, and the end of validity is counted
    // from it too.
    const QDateTime fecha = Datos::fechaIso(cotizacion, u"fecha"_s).value_or(Clock::now());
    const double dias = Datos::numero(cotizacion, u"vigencia_dias"_s, 15.0);
    // Fractions of a day are dropped before multiplying, so 15.9 counts as 15. The product is
    // taken in 64 bits, which keeps a very long validity from overflowing an int. A quote of 1
    // March with the default 15 runs to 16 March.
    const QDateTime vigencia = fecha.addSecs(qint64(std::trunc(dias)) * 24 * 3600);
    const Importes montos = importes(cotizacion, detalles);
    // The list is asked for with the frame size and the limit of kMaxFotos, so evidencias gets no
    // more than it is meant to lay out.
    const QList<QImage> fotos = Datos::fotosDeLista(Datos::texto(cotizacion, u"fotos"_s), kMarcoFoto, kMaxFotos);

    DocumentoCarta documento;
    // The heading is set apart from the body; the calls to agregar that follow fix the order of
    // the blocks on the page.
    documento.encabezado(encabezado(cotizacion, negocio, fecha, vigencia));
    documento.agregar(entero(
        fila({flexible(cajaCliente(cotizacion)), flexible(cajaVehiculo(cotizacion))}, 14.0, Qt::AlignTop, true)));
    documento.agregar(espacio(20.0));
    documento.agregar(titulado(texto(u"CONCEPTOS Y PARTIDAS PRESUPUESTADAS"_s, estilo(11.0, kOscuro, true)), 8.0,
                               tablaLineas(detalles)));
    documento.agregar(espacio(16.0));
    documento.agregar(terminosYTotales(cotizacion, montos));
    // The gap and the title belong to the photos, so a quote without any goes straight from the
    // totals to the signatures.
    if (!fotos.isEmpty()) {
        documento.agregar(espacio(20.0));
        documento.agregar(evidencias(fotos, documento.anchoContenido()));
    }
    documento.agregar(espacio(40.0));
    documento.agregar(
        entero(fila({flexible(firma(u"Asesor de Servicio"_s)), flexible(firma(u"Firma de Aceptación Cliente"_s))})));
    return documento.pdf(folioONombre(cotizacion));
}

QString CotizacionPdfService::mensajeWhatsApp(const Row &cotizacion, const Rows &detalles,
                                              const std::optional<Row> &configuracion)
{
    using namespace DocumentoCotizacion;
    // Hides the PDF helper of the same name within this method. The two uses below frame the list
    // of items between equal lines.
    const QString regla = QString(32, u'-');
    QString m;
    // The asterisks and underscores in these texts are WhatsApp's marks for bold and italics; each
    // opening one needs its closing partner on the same line.
    m += u"🏍️ *PRESUPUESTO "_s + NombreNegocio::paraMensajes(u"Ravelto"_s, configuracion).toUpper() + u"*\n"_s;
    m += u"📋 *Folio:* "_s + folioONombre(cotizacion) + u'\n';
    m += u"👤 *Cliente:* "_s + Datos::texto(cotizacion, u"cliente_nombre"_s, u"Cliente"_s) + u'\n';
    // The plates are only mentioned together with a model; without one the whole line is skipped.
    if (!Datos::texto(cotizacion, u"moto_modelo"_s).isEmpty())
        m += u"🛵 *Motocicleta:* "_s + Datos::texto(cotizacion, u"moto_modelo"_s) + u" ("_s +
             Datos::texto(cotizacion, u"moto_placas"_s, u"S/P"_s) + u")\n"_s;
    m += regla + u'\n';
    // Parts and labour are gathered apart in a single pass, so each group stays together in the
    // message even if the lines alternate. Lines of any other kind are not listed.
    QString partes;
    QString manoObra;
    for (const Row &linea : detalles) {
        const QString descripcion = Datos::texto(linea, u"descripcion"_s);
        const double precio = Datos::numero(linea, u"precio_unitario"_s);
        // Parts and labour alike at quantity × price, as the document's table charges them.
        const double importe = Dinero::redondear(Datos::numero(linea, u"cantidad"_s, 1.0) * precio);
        if (esParteExacta(linea)) {
            partes += u" \u2022 "_s + cantidadMensaje(linea) + u" x "_s + descripcion +
                      (sobrePedido(linea) ? u" *(Sobre Pedido)*"_s : QString()) + u": "_s + FormatoMx::moneda(importe) +
                      u'\n';
        } else if (esManoObraExacta(linea)) {
            // Labour is written without its quantity, but the amount includes it: 2 at 150 appears
            // as 300.
            manoObra += u" \u2022 "_s + descripcion + u": "_s + FormatoMx::moneda(importe) + u'\n';
        }
    }
    // Each heading is written only if its group has lines, so an empty group leaves no trace.
    if (!partes.isEmpty())
        m += u"📦 *Refacciones:*\n"_s + partes;
    if (!manoObra.isEmpty())
        m += u"🛠️ *Mano de Obra:*\n"_s + manoObra;
    m += regla + u'\n';
    // The figure the PDF shows, also when the map carries no total.
    m += u"💰 *TOTAL A PAGAR: "_s + FormatoMx::moneda(importes(cotizacion, detalles).total) + u"*\n"_s;
    m += u"📄 _Te adjuntamos el archivo PDF formal con los términos y desgloses._\n"_s;
    return m;
}

QString CotizacionPdfService::nombreTrabajo(const Row &cotizacion)
{
    using namespace DocumentoCotizacion;
    // For a folio COT-12 the name starts as COT-12.pdf, and without a folio as Cotizacion.pdf,
    // before nombreSeguro adapts it.
    return Pdf::nombreSeguro(folioONombre(cotizacion) + u".pdf"_s);
}

DocumentoWhatsApp CotizacionPdfService::envioWhatsApp(const Row &cotizacion, const Rows &detalles,
                                                      const std::optional<Row> &configuracion)
{
    using namespace DocumentoCotizacion;
    // Starts from what the quote says of its customer; the title, message, PDF and file name are
    // filled in afterwards, over whatever was there.
    DocumentoWhatsApp envio = Datos::envioCliente(cotizacion);
    envio.destinatario.titulo = u"Cotización · "_s + folioONombre(cotizacion);
    envio.mensaje = mensajeWhatsApp(cotizacion, detalles, configuracion);
    // Built from the same rows and configuration as the message, so the text and the attachment
    // describe the same quote.
    envio.pdf = generatePdf(cotizacion, detalles, configuracion);
    envio.nombreArchivo = Pdf::nombreSeguro(u"Cotizacion_"_s + folioONombre(cotizacion) + u".pdf"_s);
    return envio;
}

void CotizacionPdfService::imprimirOVisualizar(QObject *context, const Row &cotizacion, const Rows &detalles,
                                               std::function<void(PlatformResult<bool>)> done)
{
    using namespace DocumentoCotizacion;
    // The document is complete before the dialog is asked for, so later changes to the quote do
    // not reach it. No configuration is passed here, which leaves it to the default in the
    // declaration.
    const QByteArray pdf = generatePdf(cotizacion, detalles);
    PrintingClient::printDialogResult(context, pdf, nombreTrabajo(cotizacion), std::move(done));
}

void CotizacionPdfService::compartirPorWhatsApp(QObject *contexto, const Row &cotizacion, const Rows &detalles,
                                                const PedirTelefono &pedir,
                                                std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    // The whole package is made before this call is handed over. The outcome reaches the caller
    // through alTerminar, which is moved and so is not to be used here afterwards.
    WhatsAppHelper::enviarDocumentoWhatsApp(contexto, envioWhatsApp(cotizacion, detalles), pedir,
                                            std::move(alTerminar));
}
