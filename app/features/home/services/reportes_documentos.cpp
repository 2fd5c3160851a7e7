/*
 * Builds five PDF reports (balance, cash movements, receivables, inventory, workshop) plus the
 * texts that go with them: the balance's file name, the business name and a payment reminder. Each
 * builder fills a Pdf::Reporte::Reporte with its heading, totals and sections or table rows, then
 * hands it to Pdf::Reporte::pdf, which returns the bytes. Figures arrive already computed: nothing
 * here queries the database or reads the clock, so the caller passes the rows, the totals and the
 * date. Money comes in two forms, whole centavos that go through pesos() and real amounts in pesos
 * that go straight to FormatoMx::moneda, and mixing them up puts a figure off by a factor of 100.
 */
#include "features/home/services/reportes_documentos.h"

#include "pdf/reporte_carta.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;
using namespace Pdf::Carta;
using Pdf::Reporte::Linea;

namespace ReportesDocumentos {

namespace {
// Accents shared by the reports: grey for the period line, red for expenses, debt and a negative
// profit, green for income and sale value.
const QColor kGris(0x61, 0x61, 0x61);
const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kRojo(0xC6, 0x28, 0x28);
const QColor kAzul(0x15, 0x65, 0xC0);
const QColor kMorado(0x6A, 0x1B, 0x9A);

// Takes centavos only: 12550 is formatted as 125.50 pesos. An amount already in pesos must skip
// this step.
QString pesos(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}

BloquePtr seccion(const QString &titulo, const QList<Linea> &lineas)
{
    QList<BloquePtr> cuerpo;
    for (const Linea &l : lineas)
        cuerpo << Pdf::Reporte::linea(l);
    return titulado(Pdf::Reporte::linea({titulo, 12.0, true}), 6.0, columna(cuerpo, 3.0));
}

// The stored real as a plain decimal: three pieces read "3.0".
QString cantidadSimple(double cantidad)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads "0.3". A whole number comes
    // out without a point and gets ".0" below; one large enough for exponent form, such as
    // "1e+15", is left alone, since a suffix there would spoil it.
    QString t = QString::number(cantidad, 'g', 15);
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += u".0"_s;
    return t;
}

QString fechaHora(const QVariant &fecha)
{
    return FormatoMx::fechaHora12DeIso(fecha.toString());
}
} // namespace

// The period goes into the name unchanged, so it must hold only characters that a file name
// accepts.
QString trabajoBalance(const QString &periodo)
{
    return u"Reporte_Ravelto_"_s + periodo + u".pdf"_s;
}

// The business type reaches only ingresos() and utilidad(). The sales, labour and payment lines
// are printed for every type, even when their figure is zero.
QByteArray pdfBalance(const BalanceReporte &b, const QString &tipoNegocio, const QString &periodo, const QDate &hoy)
{
    Pdf::Reporte::Reporte r;
    r.izquierda = {{u"RAVELTO - REPORTE Y BALANCE GENERAL"_s, 16.0, true},
                   {u"Período: %1 · Generado: %2"_s.arg(periodo, FormatoMx::fecha(hoy)), 10.0, false, kGris}};
    r.derecha = {{pesos(b.ingresos(tipoNegocio)), 20.0, true}};
    r.separacionEncabezado = 16.0;
    // Kept in a variable because it gives both the text and its colour further down: below zero is
    // red, zero itself stays black.
    const qint64 utilidad = b.utilidad(tipoNegocio);
    QList<Hueco> resumen{
        flexible(Pdf::Reporte::linea({u"Total Ingresos: "_s + pesos(b.ingresos(tipoNegocio)), 10.0})),
        flexible(Pdf::Reporte::linea(
            {u"Ventas Mostrador: %1 (%2 tickets)"_s.arg(pesos(b.ventas)).arg(b.numeroVentas), 10.0})),
        flexible(Pdf::Reporte::linea(
            {u"Mano de Obra: %1 (%2 OTs)"_s.arg(pesos(b.manoObra)).arg(b.ordenesTerminadas), 10.0})),
    };
    QList<BloquePtr> secciones{
        regla(1.0, QColor(0xBD, 0xBD, 0xBD)),
        espacio(12.0),
        titulado(Pdf::Reporte::linea({u"RESUMEN DE INGRESOS"_s, 12.0, true}), 6.0, fila(resumen, 8.0)),
        espacio(6.0),
        Pdf::Reporte::linea({u"Utilidad Aprox.: "_s + pesos(utilidad), 10.0, true, utilidad < 0 ? kRojo : Qt::black}),
        espacio(14.0),
        seccion(u"DESGLOSE POR FORMA DE PAGO"_s, {{u"• Efectivo: "_s + pesos(b.efectivo)},
                                                  {u"• Tarjeta Débito/Crédito: "_s + pesos(b.tarjeta)},
                                                  {u"• Transferencia SPEI: "_s + pesos(b.transferencia)},
                                                  {u"• Crédito (por cobrar): "_s + pesos(b.credito)}}),
        espacio(16.0),
    };
    // With no articles sold the whole section is left out, title included.
    if (!b.articulos.isEmpty()) {
        QList<Linea> lineas;
        // All four texts go into one arg() call, which fills the markers in a single pass: a
        // description that contains "%3" is printed as it is. An article without a key shows
        // "N/A".
        for (const BalanceReporte::Articulo &a : b.articulos)
            lineas << Linea{u"• %1 - %2: %3 pzas (%4)"_s.arg(a.clave.isEmpty() ? u"N/A"_s : a.clave, a.descripcion,
                                                              cantidadSimple(a.cantidad), pesos(a.importe))};
        secciones << seccion(u"TOP REFACCIONES MÁS VENDIDAS"_s, lineas);
    }
    r.secciones = secciones;
    return Pdf::Reporte::pdf(r, u"Reporte y Balance General"_s);
}

// The totals are not added up from the rows, so the caller must pass both for the same period and
// filter.
QByteArray pdfCaja(const Rows &movimientos, const TotalesCaja &t, const QString &negocio, const QString &periodo,
                   const QString &filtro, const QDate &hoy)
{
    Pdf::Reporte::Reporte r;
    r.izquierda = {{negocio, 18.0, true},
                   {u"Reporte de Movimientos de Caja y Gastos"_s, 14.0},
                   {u"Periodo: %1 · Filtro: %2"_s.arg(periodo, filtro.toUpper()), 10.0, false, kGris}};
    r.derecha = {{u"Fecha de emisión: "_s + FormatoMx::fecha(hoy), 10.0},
                 {u"Total Registros: %1"_s.arg(movimientos.size()), 10.0}};
    r.totales = {{u"Total Ingresos: "_s + pesos(t.entradas), 10.0, true, kVerde},
                 {u"Total Gastos: "_s + pesos(t.salidas), 10.0, true, kRojo},
                 {u"Flujo Neto: "_s + pesos(t.neto()), 10.0, true}};
    r.tabla.encabezados = {u"Fecha/Hora"_s, u"Tipo"_s, u"Concepto"_s, u"Forma Pago"_s, u"Motivo / Nota"_s, u"Monto"_s};
    // One weight for each heading, in the same order; the cells of each row below follow that
    // order too. A new column needs all three changed.
    r.tabla.pesos = {1.6, 0.9, 1.6, 1.0, 2.0, 1.2};
    r.tabla.fondoEncabezado = QColor(0x0B, 0x46, 0x33);
    r.tabla.filas.reserve(movimientos.size());
    for (const Row &m : movimientos) {
        // The fallback serves the printed type and the sign alike: a movement without a type is
        // listed as "SALIDA" with a minus.
        const QString tipo = rowText(m, u"tipo"_s, u"salida"_s);
        // Compared without letter case, so "Entrada" gets a plus. Any other type counts as money
        // going out.
        const bool entrada = tipo.toLower() == u"entrada"_s;
        r.tabla.filas << QStringList{fechaHora(m.value(u"fecha"_s)),
                                     tipo.toUpper(),
                                     rowText(m, u"concepto_nombre"_s),
                                     rowText(m, u"forma_pago"_s, u"efectivo"_s).toUpper(),
                                     rowText(m, u"motivo"_s),
                                     (entrada ? u"+"_s : u"-"_s) + FormatoMx::moneda(rowDouble(m, u"monto"_s))};
    }
    return Pdf::Reporte::pdf(r, u"Reporte de Movimientos de Caja y Gastos"_s);
}

QByteArray pdfCobranza(const OrdenesPorCobrar &ordenes, const ResumenCobranza &resumen, const QString &negocio, const QDate &hoy)
{
    Pdf::Reporte::Reporte r;
    r.izquierda = {{negocio, 18.0, true}, {u"Reporte de Cuentas por Cobrar y Saldos Pendientes"_s, 13.0}};
    r.derecha = {{u"Fecha: "_s + FormatoMx::fecha(hoy), 10.0}};
    r.separacionEncabezado = 14.0;
    // The number of cases is the length of the list, while the customers and the total come from
    // `resumen`; both arguments must describe the same orders. The total is in centavos, the
    // amounts of each order are in pesos.
    r.totales = {{u"Total de Casos: %1"_s.arg(ordenes.size()), 10.0, true},
                 {u"Clientes con Adeudo: %1"_s.arg(resumen.clientes), 10.0, true},
                 {u"Cartera Total por Cobrar: "_s + pesos(resumen.total), 10.0, true, kRojo}};
    r.tabla.encabezados = {u"Folio"_s,    u"Cliente"_s,  u"Teléfono"_s,       u"Vehículo"_s,
                           u"Total Orden"_s, u"Anticipo"_s, u"Saldo Pendiente"_s};
    r.tabla.pesos = {1.0, 1.7, 1.2, 1.5, 1.1, 1.1, 1.2};
    r.tabla.fondoEncabezado = QColor(0xD9, 0x77, 0x06);
    r.tabla.alineacionCeldas = Qt::AlignLeft | Qt::AlignTop;
    r.tabla.filas.reserve(ordenes.size());
    // A customer or motorcycle that is not set leaves an empty cell, so the later columns keep
    // their place.
    for (const OrdenPorCobrar &o : ordenes)
        r.tabla.filas << QStringList{o.folio,
                                     o.clienteNombre.value_or(QString()),
                                     o.clienteTelefono,
                                     o.motoModelo.value_or(QString()),
                                     FormatoMx::moneda(o.total),
                                     FormatoMx::moneda(o.anticipo),
                                     FormatoMx::moneda(o.saldoPendiente)};
    return Pdf::Reporte::pdf(r, u"Reporte de Cuentas por Cobrar"_s);
}

// Rounds to whole pieces: 12.0 reads "12", 2.5 reads "3" and 0.4 reads "0". The balance keeps the
// decimals through cantidadSimple instead.
QString piezas(const QVariant &valor)
{
    return QString::number(qRound64(RowValor::real(valor)));
}

QByteArray pdfInventario(const Row &resumen, const QVariantList &topVendidos, const QString &negocio,
                         const QDate &hoy)
{
    Pdf::Reporte::Reporte r;
    r.izquierda = {{negocio, 18.0, true}, {u"Reporte de Rotación de Inventario y Almacén"_s, 13.0}};
    r.derecha = {{u"Fecha: "_s + FormatoMx::fecha(hoy), 10.0}};
    r.separacionEncabezado = 14.0;
    r.rellenoTotales = 10.0;
    r.totales = {
        {u"Piezas en Almacén: "_s + piezas(resumen.value(u"total_piezas"_s)), 10.0, true},
        {u"Valor Costo: "_s + FormatoMx::moneda(rowDouble(resumen, u"costo_total_almacen"_s)), 10.0, true, kAzul},
        {u"Valor Venta: "_s + FormatoMx::moneda(rowDouble(resumen, u"venta_total_almacen"_s)), 10.0, true, kVerde}};
    r.secciones = {Pdf::Reporte::linea({u"TOP PRODUCTOS MÁS VENDIDOS"_s, 11.0, true}), espacio(6.0)};
    r.tabla.encabezados = {u"Clave"_s, u"Descripción"_s, u"Vendidos"_s, u"Ingreso Generado"_s, u"Stock Actual"_s};
    r.tabla.pesos = {1.0, 2.4, 0.9, 1.2, 0.9};
    r.tabla.fondoEncabezado = QColor(0x02, 0x84, 0xC7);
    r.tabla.alineacionCeldas = Qt::AlignLeft | Qt::AlignTop;
    // Lists the first kFilasPdfInventario products in the order received and drops the rest
    // without a notice, so the list must come sorted.
    for (qsizetype i = 0; i < topVendidos.size() && i < kFilasPdfInventario; ++i) {
        // An entry that holds no map gives an empty row, not an error.
        const Row p = topVendidos.at(i).toMap();
        r.tabla.filas << QStringList{rowText(p, u"clave"_s), rowText(p, u"descripcion"_s),
                                     piezas(p.value(u"total_vendido"_s)),
                                     FormatoMx::moneda(rowDouble(p, u"total_ingreso"_s)), piezas(p.value(u"stock"_s))};
    }
    return Pdf::Reporte::pdf(r, u"Reporte de Rotación de Inventario"_s);
}

// Lists every mechanic received, with no limit. The totals come from their own row and are not
// checked against the sum of the mechanics.
QByteArray pdfTaller(const Row &totales, const QVariantList &mecanicos, const QString &periodo,
                     const QString &negocio, const QDate &hoy)
{
    Pdf::Reporte::Reporte r;
    r.izquierda = {{negocio, 18.0, true},
                   {u"Reporte de Productividad de Taller y Mecánicos (Período: "_s + periodo + u")"_s, 12.0}};
    r.derecha = {{u"Fecha: "_s + FormatoMx::fecha(hoy), 10.0}};
    r.separacionEncabezado = 14.0;
    // Four figures share the box's width: a point smaller than the other reports' keeps
    // each on one line.
    r.totales = {
        {u"Órdenes Concluidas: %1"_s.arg(rowInt(totales, u"total_ordenes"_s)), 9.0, true},
        {u"Mano de Obra: "_s + FormatoMx::moneda(rowDouble(totales, u"total_mano_obra"_s)), 9.0, true, kMorado},
        {u"Refacciones Taller: "_s + FormatoMx::moneda(rowDouble(totales, u"total_refacciones"_s)), 9.0, true, kAzul},
        {u"Total Facturado: "_s + FormatoMx::moneda(rowDouble(totales, u"total_facturado"_s)), 9.0, true, kVerde}};
    r.secciones = {Pdf::Reporte::linea({u"DESEMPEÑO Y PRODUCTIVIDAD POR MECÁNICO"_s, 11.0, true}), espacio(6.0)};
    r.tabla.encabezados = {u"Mecánico Asignado"_s, u"Órdenes Concluidas"_s, u"Mano de Obra"_s, u"Refacciones"_s,
                           u"Total Generado"_s};
    r.tabla.pesos = {1.8, 1.0, 1.1, 1.1, 1.1};
    r.tabla.fondoEncabezado = QColor(0x7C, 0x3A, 0xED);
    r.tabla.alineacionCeldas = Qt::AlignLeft | Qt::AlignTop;
    for (const QVariant &v : mecanicos) {
        const Row m = v.toMap();
        r.tabla.filas << QStringList{rowText(m, u"mecanico"_s), QString::number(rowInt(m, u"total_ordenes"_s)),
                                     FormatoMx::moneda(rowDouble(m, u"total_mano_obra"_s)),
                                     FormatoMx::moneda(rowDouble(m, u"total_refacciones"_s)),
                                     FormatoMx::moneda(rowDouble(m, u"total_facturado"_s))};
    }
    return Pdf::Reporte::pdf(r, u"Reporte de Productividad de Taller"_s);
}

QString negocioDelReporte(const Row &configuracion)
{
    // A missing key yields an invalid value, so a missing and a null name both fall back to
    // "Ravelto". A stored empty text is kept, and the heading is then blank.
    const QVariant nombre = configuracion.value(u"nombre_negocio"_s);
    return nombre.isNull() || !nombre.isValid() ? u"Ravelto"_s : nombre.toString();
}

QString mensajeRecordatorio(const OrdenPorCobrar &orden, const QString &negocio)
{
    // The five texts are filled in one pass, so a "%" in a name cannot shift the others. The
    // fallbacks keep the sentence readable ("Hola Cliente", "su motocicleta"), but only for a
    // value that is not set: an empty one goes in as it is.
    return u"Hola %1, le saludamos de %2. Le recordamos que su orden de servicio *%3* (%4) cuenta con un saldo "
           "pendiente por liquidar de *%5*. Quedamos a sus órdenes para cualquier duda o entrega."_s.arg(
               orden.clienteNombre.value_or(u"Cliente"_s), negocio, orden.folio,
               orden.motoModelo.value_or(u"su motocicleta"_s), FormatoMx::moneda(orden.saldoPendiente));
}

} // namespace ReportesDocumentos
