/*
 * Works out what a service order's detail screen shows and allows, and builds the rows and texts
 * that leave it. vista combines the order's state and balance into banners, a status strip and the
 * buttons on offer; the state helpers defer to EstadosOrden for names and permitted moves. Other
 * functions split and describe the order's lines, create new ones from a search result, an outside
 * purchase or labour, and compose receipts and customer messages. Everything is computed from the
 * rows passed in, plus the clock and the business name, and nothing is saved here. Most money
 * figures go back to saldo.
 */
#include "orden_detalle.h"

#include "database/ordenes/estados_orden.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/nombre_negocio.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace OrdenDetalle {

namespace {

// Tells a column that is absent or null from one holding a real 0 or empty text, which matters
// wherever a stored value takes precedence over a computed one.
bool tiene(const Row &row, const QString &column)
{
    const auto it = row.constFind(column);
    return it != row.constEnd() && it->isValid() && !it->isNull();
}

// Gives the state as its EstadosOrden key, so later comparisons work on keys and not on raw stored
// text; an order without one is treated as just received.
QString estadoDe(const Row &orden)
{
    const QString estado = EstadosOrden::clave(rowText(orden, u"estado"_s));
    return estado.isEmpty() ? u"recepcion"_s : estado;
}

// A line without a type counts as a part, so it still appears in a list. esServicio does not
// accept blanks, which keeps a line from landing in both lists; a line of some other type appears
// in neither.
bool esRefaccion(const Row &partida)
{
    const QString tipo = rowText(partida, u"tipo"_s).trimmed().toLower();
    return tipo.isEmpty() || tipo == u"refaccion"_s;
}

bool esServicio(const Row &partida)
{
    const QString tipo = rowText(partida, u"tipo"_s).trimmed().toLower();
    return tipo == u"mano_obra"_s || tipo == u"servicio"_s;
}

} // namespace

// A stored balance wins, even when it is 0. Otherwise it is total minus advance, subtracted in
// whole cents so no binary fraction is left over: 1500.10 less 500.05 is 150010 - 50005 = 100005
// cents, or 1000.05. An advance larger than the total gives a negative balance.
double saldo(const Row &orden)
{
    if (tiene(orden, u"saldo_pendiente"_s))
        return Dinero::redondear(rowDouble(orden, u"saldo_pendiente"_s));
    return Dinero::aPesos(Dinero::aCentavos(rowDouble(orden, u"total"_s)) -
                          Dinero::aCentavos(rowDouble(orden, u"anticipo"_s)));
}

// A cancelled order has nothing to collect, whatever balance its row still holds; saldo itself
// ignores the state.
double saldoPorCobrar(const Row &orden)
{
    return estadoDe(orden) == EstadosOrden::kCancelado ? 0.0 : saldo(orden);
}

QString montoPropuesto(const Row &orden)
{
    const double s = saldo(orden);
    // Plain digits with a point and no thousands separators, unlike FormatoMx::moneda; a settled
    // or overpaid order proposes "0.00".
    return s > 0 ? QString::number(s, 'f', 2) : u"0.00"_s;
}

Vista vista(const Row &orden)
{
    Vista v;
    v.estado = estadoDe(orden);
    v.cancelada = v.estado == EstadosOrden::kCancelado;
    v.entregada = v.estado == EstadosOrden::kEntregado;
    v.saldo = saldo(orden);
    v.bannerCancelada = v.cancelada;
    // Both conditions are needed: the order has supplier lines, and its parts are still awaited.
    v.bannerProveedor = rowInt(orden, u"tiene_partidas_proveedor"_s) == 1 &&
                        rowText(orden, u"estado_piezas"_s) == u"esperando_proveedor"_s;
    v.editable = !v.cancelada && !v.entregada;
    // An empty refusal text means the lines may change. The rule is asked separately because it
    // belongs to EstadosOrden and need not match `editable`.
    v.lineasEditables = EstadosOrden::rechazoPartidas(v.estado).isEmpty();
    if (v.cancelada) {
        v.franja = u"Esta orden está cancelada · Refacciones devueltas al inventario"_s;
    } else if (v.entregada) {
        // Owed here or moved to the customer's credit account: either way not settled.
        const double aCredito = Dinero::redondear(rowDouble(orden, u"saldo_a_credito"_s));
        // A balance still owed here takes priority over one moved to credit: with 0 owed and 350
        // on credit the strip speaks of credit, with both above 0 it shows the pending balance.
        if (v.saldo > 0)
            v.franja = u"Orden entregada · Saldo pendiente de %1"_s.arg(FormatoMx::moneda(v.saldo));
        else if (aCredito > 0)
            v.franja = u"Orden entregada a crédito · %1 en Cuentas por Cobrar"_s.arg(FormatoMx::moneda(aCredito));
        else
            v.franja = u"Orden entregada y liquidada · Servicio finalizado"_s;
    } else {
        v.botones << Boton::Refaccion;
        // Delivery is offered only once nothing is owed; until then the choices are taking a
        // payment or moving the balance to credit. A cancelled or delivered order never reaches
        // this branch and so gets no buttons.
        if (v.saldo > 0)
            v.botones << Boton::Abonar << Boton::ACredito;
        else
            v.botones << Boton::Entregar;
    }
    return v;
}

namespace {

// A missing state is read as "recepcion".
QString claveMostrada(const QString &estado)
{
    const QString c = EstadosOrden::clave(estado);
    return c.isEmpty() ? u"recepcion"_s : c;
}

} // namespace

QString nombreEstado(const QString &estado)
{
    return EstadosOrden::nombre(estado);
}

// Shorter or fixed wording for three phases; the others use the state's ordinary name. The key is
// taken first, so the comparisons do not depend on how the phase was written.
QString etiquetaFase(const QString &fase)
{
    const QString c = EstadosOrden::clave(fase);
    if (c == u"espera_refacciones"_s)
        return u"Espera Piezas"_s;
    if (c == u"terminado"_s)
        return u"Listo"_s;
    if (c == u"entregado"_s)
        return u"Entregado"_s;
    return nombreEstado(c);
}

QColor colorEstado(const QString &estado)
{
    // A missing state is coloured as "recepcion", while one that is present but matches no case
    // falls to the grey at the end.
    const QString c = claveMostrada(estado);
    if (c == u"recepcion"_s)
        return QColor(0x25, 0x63, 0xEB);
    if (c == u"diagnostico"_s)
        return QColor(0x08, 0x91, 0xB2);
    if (c == u"en_proceso"_s || c == u"en_reparacion"_s)
        return QColor(0x0B, 0x46, 0x33);
    if (c == u"espera_refacciones"_s)
        return QColor(0xD9, 0x77, 0x06);
    if (c == u"terminado"_s)
        return QColor(0x16, 0xA3, 0x4A);
    if (c == u"entregado"_s)
        return QColor(0x7C, 0x3A, 0xED);
    if (c == u"cancelado"_s)
        return QColor(0xEF, 0x44, 0x44);
    return QColor(0x6B, 0x72, 0x80);
}

bool esFasePasada(const QString &actual, const QString &fase)
{
    const qsizetype a = EstadosOrden::fases().indexOf(EstadosOrden::clave(actual));
    const qsizetype f = EstadosOrden::fases().indexOf(EstadosOrden::clave(fase));
    // indexOf gives -1 for a state that is not among the phases. Without the first two tests an
    // unknown phase, at -1, would count as already passed. The current phase is not past either,
    // since the comparison is strict.
    return a >= 0 && f >= 0 && f < a;
}

QStringList opcionesMenuEstado(const QString &estado)
{
    QStringList opciones = EstadosOrden::fasesPermitidas(estado);
    // Cancelling is added apart from the phases and comes last in the menu, only where the state
    // permits it.
    if (EstadosOrden::permitido(estado, EstadosOrden::kCancelado))
        opciones << EstadosOrden::kCancelado;
    return opciones;
}

bool faseSeleccionable(const QString &estado, const QString &fase)
{
    return EstadosOrden::permitido(estado, fase);
}

Rows refacciones(const Rows &partidas)
{
    Rows r;
    for (const Row &p : partidas) {
        if (esRefaccion(p))
            r << p;
    }
    return r;
}

Rows servicios(const Rows &partidas)
{
    Rows r;
    for (const Row &p : partidas) {
        if (esServicio(p))
            r << p;
    }
    return r;
}

QString cantidadTexto(double cantidad)
{
    // Uses as few decimals as the number needs: 1 reads "1" and 2.5 reads "2.5".
    return QString::number(cantidad, 'f', QLocale::FloatingPointShortest);
}

// The stored amount is returned untouched when there is one. Otherwise quantity times unit price
// is rounded to money, a missing quantity counting as 1: 3 at 33.35 gives 100.05.
double importe(const Row &partida)
{
    if (tiene(partida, u"importe"_s))
        return rowDouble(partida, u"importe"_s);
    return Dinero::redondear(rowDouble(partida, u"cantidad"_s, 1.0) * rowDouble(partida, u"precio_unitario"_s));
}

QString importeTexto(const Row &partida)
{
    // The last figure comes from importe, so a line with a stored amount shows that amount and not
    // a fresh product of the two figures before it.
    return cantidadTexto(rowDouble(partida, u"cantidad"_s, 1.0)) + u" x "_s +
           FormatoMx::moneda(rowDouble(partida, u"precio_unitario"_s)) + u" = "_s + FormatoMx::moneda(importe(partida));
}

QStringList chipsRefaccion(const Row &partida)
{
    QStringList chips;
    // Lines on order from a supplier return early: they show the supplier and whether the part has
    // arrived, with no SKU or stock chip.
    if (rowText(partida, u"tipo_origen"_s) == u"sobre_pedido"_s) {
        chips << u"🟠 Sobre Pedido (%1)"_s.arg(rowText(partida, u"proveedor_nombre"_s, u"Proveedor"_s));
        chips << (rowInt(partida, u"surtido_proveedor"_s) == 1 ? u"Recibido ✓"_s : u"⌛ Esperando pieza"_s);
        return chips;
    }
    const bool conProducto = rowInt(partida, u"producto_id"_s) != 0;
    if (conProducto)
        chips << u"SKU: "_s + rowText(partida, u"producto_clave"_s, u"-"_s);
    // A catalogue part not yet taken from stock shows its SKU alone. The "Al Momento / Externa"
    // chip needs both no product and no stock deduction.
    if (rowInt(partida, u"descontado_inventario"_s) == 1)
        chips << u"Stock descontado"_s;
    else if (!conProducto)
        chips << u"Al Momento / Externa"_s;
    return chips;
}

bool esDeProveedor(const Row &item)
{
    return rowText(item, u"tipo_origen"_s) == u"sobre_pedido"_s;
}

// Builds one of two line shapes from a search result. A supplier's item is put on order, with no
// product id and not yet received; a local one is linked to its inventory product. Quantity and
// price come from the caller, and the amount is their rounded product: 2 at 149.50 gives 299.
Row lineaDeBuscador(const Row &item, double cantidad, double precio)
{
    const double importeLinea = Dinero::redondear(cantidad * precio);
    if (esDeProveedor(item)) {
        const QString proveedor = rowText(item, u"proveedor_nombre"_s, u"Proveedor"_s);
        // The supplier's own cost is preferred even when it is 0; the general cost is used only
        // when that column is absent or null.
        const double costo = Dinero::redondear(tiene(item, u"costo_proveedor"_s) ? rowDouble(item, u"costo_proveedor"_s)
                                                                                 : rowDouble(item, u"costo"_s));
        Row linea{{u"producto_id"_s, QVariant()},
                  {u"descripcion"_s, QString(rowText(item, u"descripcion"_s) + u" ["_s + proveedor + u"]"_s)},
                  {u"cantidad"_s, cantidad},
                  {u"precio_unitario"_s, precio},
                  {u"costo_unitario"_s, costo},
                  {u"importe"_s, importeLinea},
                  {u"tipo"_s, u"refaccion"_s},
                  {u"notas"_s, u"Sobre Pedido Proveedor"_s},
                  {u"tipo_origen"_s, u"sobre_pedido"_s},
                  {u"proveedor_nombre"_s, proveedor},
                  {u"clave_externa"_s,
                   tiene(item, u"clave_externa"_s) ? rowText(item, u"clave_externa"_s) : rowText(item, u"clave"_s)},
                  {u"costo_proveedor"_s, costo},
                  {u"margen_aplicado"_s, rowDouble(item, u"margen_aplicado"_s)},
                  {u"surtido_proveedor"_s, 0}};
        // The column is left out when the item has no supplier id, so that a missing supplier is
        // not written as some number.
        if (tiene(item, u"proveedor_id"_s))
            linea.insert(u"proveedor_id"_s, rowInt(item, u"proveedor_id"_s));
        return linea;
    }
    const double costo = Dinero::redondear(rowDouble(item, u"costo"_s));
    // Here the item's `id` is the inventory product's id, which is what ties the line to stock;
    // the supplier branch leaves it null for lack of such a product.
    Row linea{{u"producto_id"_s, rowInt(item, u"id"_s)},
              {u"descripcion"_s,
               rowText(item, u"descripcion"_s).isEmpty() ? u"Refacción"_s : rowText(item, u"descripcion"_s)},
              {u"cantidad"_s, cantidad},
              {u"precio_unitario"_s, precio},
              {u"costo_unitario"_s, costo},
              {u"importe"_s, importeLinea},
              {u"tipo"_s, u"refaccion"_s},
              {u"notas"_s, u"Agregada durante el servicio"_s},
              {u"tipo_origen"_s, u"local"_s},
              {u"proveedor_nombre"_s, QString()},
              {u"clave_externa"_s, rowText(item, u"clave"_s)},
              {u"costo_proveedor"_s, costo},
              {u"margen_aplicado"_s, 0.0},
              {u"surtido_proveedor"_s, 0}};
    if (tiene(item, u"proveedor_id"_s))
        linea.insert(u"proveedor_id"_s, rowInt(item, u"proveedor_id"_s));
    return linea;
}

// For a part bought outside the inventory: the product id is null, and no `tipo_origen` is
// written, so esDeProveedor does not take it for a supplier order. The supplier survives only
// inside the note, and a blank one gets the generic note.
Row lineaExterna(const QString &descripcion, double cantidad, double precio, double costo, const QString &proveedor)
{
    return Row{{u"producto_id"_s, QVariant()},
               {u"descripcion"_s, descripcion},
               {u"cantidad"_s, cantidad},
               {u"precio_unitario"_s, precio},
               {u"costo_unitario"_s, costo},
               {u"importe"_s, Dinero::redondear(cantidad * precio)},
               {u"tipo"_s, u"refaccion"_s},
               {u"notas"_s, proveedor.trimmed().isEmpty() ? u"Refacción comprada al momento"_s
                                                          : QString(u"Externa: "_s + proveedor.trimmed())}};
}

// Labour is one unit at its full price, so the amount equals the unit price and needs no rounding
// step. Its type is what makes servicios pick it up.
Row lineaManoObra(const QString &descripcion, double monto)
{
    return Row{{u"descripcion"_s, descripcion}, {u"cantidad"_s, 1},    {u"precio_unitario"_s, monto},
               {u"costo_unitario"_s, 0},        {u"importe"_s, monto}, {u"tipo"_s, u"mano_obra"_s}};
}

// Gives the initial advance the columns of a payment, so comprobante can show it like one. The
// balance before it is the whole total: for a total of 1000 and an advance of 300, with no stored
// balance, it goes from 1000 to 700.
Row reciboAnticipo(const Row &orden)
{
    return Row{{u"folio_abono"_s, QString(u"ANT-"_s + rowText(orden, u"folio"_s))},
               {u"monto"_s, rowDouble(orden, u"anticipo"_s)},
               {u"metodo_pago"_s, rowText(orden, u"metodo_anticipo"_s, u"Efectivo"_s)},
               {u"saldo_anterior"_s, rowDouble(orden, u"total"_s)},
               {u"saldo_restante"_s, saldo(orden)},
               {u"fecha"_s, rowText(orden, u"fecha_ingreso"_s, Clock::nowIso())},
               {u"notas"_s, u"Anticipo inicial"_s}};
}

// Stands in for a payment when the order has none recorded. The amount and the previous balance
// are both the order's advance, which leaves 0 remaining, and that 0 makes comprobante word it as
// settled.
Row reciboLiquidacion(const Row &orden)
{
    return Row{{u"folio_abono"_s, QString(u"LIQ-"_s + rowText(orden, u"folio"_s))},
               {u"monto"_s, rowDouble(orden, u"anticipo"_s)},
               {u"metodo_pago"_s, rowText(orden, u"metodo_anticipo"_s, u"Efectivo"_s)},
               {u"saldo_anterior"_s, rowDouble(orden, u"anticipo"_s)},
               {u"saldo_restante"_s, 0.0},
               {u"fecha"_s, rowText(orden, u"fecha_entrega_real"_s, Clock::nowIso())},
               {u"total_orden"_s, rowDouble(orden, u"total"_s)}};
}

Row reciboLiquidacionDe(const Row &orden, const Rows &abonos)
{
    // The last row is taken as the settling payment, so the caller must pass the payments oldest
    // first. The empty check must come first, because constLast needs at least one element.
    return abonos.isEmpty() ? reciboLiquidacion(orden) : abonos.constLast();
}

bool autoImprimir(const Row &config)
{
    // Printing is on by default: only a stored value can turn it off, and any stored text other
    // than "1" or "true" does so.
    if (!tiene(config, u"auto_imprimir"_s))
        return true;
    const QVariant valor = config.value(u"auto_imprimir"_s);
    const QString texto = valor.toString().trimmed().toLower();
    return texto == u"1"_s || texto == u"true"_s;
}

int anchoTicket(const Row &config)
{
    return int(rowInt(config, u"ancho_ticket_mm"_s, 58));
}

Comprobante comprobante(const Row &abono, const Row &config, const Row &orden)
{
    Comprobante c;
    const double restante = rowDouble(abono, u"saldo_restante"_s);
    // The title, label and value of the state all follow from this one test, so they cannot
    // contradict each other. A negative remainder counts as settled too.
    c.liquidado = restante <= 0;
    c.titulo = c.liquidado ? u"¡Servicio Totalmente Liquidado!"_s : u"¡Abono Registrado!"_s;
    c.folio = u"Comprobante: "_s + rowText(abono, u"folio_abono"_s, u"ABO"_s);
    c.orden = u"Orden de Servicio: "_s + rowText(orden, u"folio"_s, u"OT"_s);
    c.monto = FormatoMx::moneda(rowDouble(abono, u"monto"_s));
    c.metodo = rowText(abono, u"metodo_pago"_s, u"Efectivo"_s).toUpper();
    c.rotuloEstado = c.liquidado ? u"ESTADO CUENTA:"_s : u"SALDO RESTANTE:"_s;
    c.valorEstado = c.liquidado ? u"TOTALMENTE SALDADO"_s : FormatoMx::moneda(restante);
    c.impresora = u"Impresora térmica configurada: %1 mm"_s.arg(anchoTicket(config));
    return c;
}

// Keeps the ASCII digits and drops spaces, brackets and dashes; a plus survives only at the very
// start, after trimming. "+52 (55) 00-00" becomes "tel:+52550000", and a text without digits, such
// as "+", gives no link.
std::optional<QString> enlaceLlamada(const QString &telefono)
{
    const QString limpio = telefono.trimmed();
    QString digitos;
    for (const QChar ch : limpio) {
        if (ch >= u'0' && ch <= u'9')
            digitos += ch;
    }
    if (digitos.isEmpty())
        return std::nullopt;
    return u"tel:"_s + (limpio.startsWith(u'+') ? u"+"_s : QString()) + digitos;
}

QString mensajeEstado(const Row &orden)
{
    const QString folio = rowText(orden, u"folio"_s, u"OT-0000"_s);
    const QString nombre = rowText(orden, u"cliente_nombre"_s, u"Estimado cliente"_s);
    // nombreEstado is asked only when there is a state; a blank one leaves the status empty in the
    // message.
    const QString estado =
        rowText(orden, u"estado"_s).trimmed().isEmpty() ? QString() : nombreEstado(rowText(orden, u"estado"_s));
    return QStringList{u"¡Hola "_s + nombre + u"! Le saludamos de "_s +
                           NombreNegocio::paraMensajes(u"Ravelto Taller"_s) + u" respecto a su Orden de Trabajo "_s +
                           folio + u"."_s,
                       u"Estatus: "_s + estado + u"."_s,
                       u"Total: "_s + FormatoMx::moneda(rowDouble(orden, u"total"_s)) + u" · Saldo pendiente: "_s +
                           FormatoMx::moneda(saldoPorCobrar(orden)) + u"."_s,
                       u"Cualquier duda quedamos a sus órdenes."_s}
        .join(u'\n');
}

QString mensajeMotoLista(const Row &orden)
{
    const QString nombre = rowText(orden, u"cliente_nombre"_s, u"Cliente"_s);
    const QString modelo = rowText(orden, u"moto_modelo"_s, u"Motocicleta"_s);
    const QString placas = rowText(orden, u"moto_placas"_s);
    // This is the plain balance, without the cancelled-order exception that mensajeEstado applies.
    const double pendiente = saldo(orden);
    QString m;
    m += u"🏍️ *¡HOLA "_s + nombre + u"! TU MOTO ESTÁ LISTA*\n"_s;
    m += u"\n"_s;
    // As the notice is written: without plates, the blank before them stays.
    m += u"Te informamos que el servicio de tu *"_s + modelo + u"* "_s +
         (placas.isEmpty() ? QString() : u"(Placas: "_s + placas + u")"_s) +
         u" ha concluido exitosamente en el taller.\n"_s;
    m += u"📄 *Folio de Orden:* "_s + rowText(orden, u"folio"_s) + u"\n"_s;
    // Zero and negative balances both read as fully paid, so an overpaid order does not show a
    // negative amount.
    m += pendiente > 0 ? u"💰 *Saldo pendiente a liquidar:* "_s + FormatoMx::moneda(pendiente) + u"\n"_s
                       : u"✅ *Saldo:* Totalmente liquidado.\n"_s;
    m += u"\n"_s;
    // The shop named where the settings name it; else the notice's own words.
    const std::optional<QString> negocio = NombreNegocio::configurado();
    m += u"Ya puedes pasar por ella en nuestro horario de atención. ¡Te esperamos"_s +
         (negocio ? u" en "_s + *negocio : QString()) + u"!\n"_s;
    return m;
}

} // namespace OrdenDetalle
