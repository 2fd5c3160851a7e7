/*
 * Holds the working state of the service order form without widgets: it loads an order, a
 * quotation or a blank form, takes the edits, and turns them into rows for the store. iniciar()
 * runs first and fills the fields; the editing methods then change the lines, customer,
 * motorcycle, mechanics and photos. Amounts are never kept as running sums: totales() derives them
 * again from the lines whenever they are needed. guardar() runs validar() and passes the rows on,
 * and its result feeds the receipt and message methods, because the form does not take over the
 * saved id and folio itself.
 */
#include "features/servicios/services/orden_form_estado.h"

#include "database/catalogo/catalogo_types.h"
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/estados_orden.h"
#include "features/servicios/services/fotos_recepcion.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/servicios/services/seleccion_mecanicos.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"

#include <QDebug>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

const QStringList OrdenFormEstado::kNivelesCombustible{u"Reserva"_s, u"1/4"_s, u"1/2"_s, u"3/4"_s, u"Lleno"_s};
// The phases the form may set (delivery goes through the state operations), by their shown names.
const QList<QPair<QString, QString>> OrdenFormEstado::kEstados = [] {
    QList<QPair<QString, QString>> estados;
    // The shared phase list sets the order of the choices, so a phase added there also appears
    // here without a change.
    for (const QString &fase : EstadosOrden::fases())
        if (fase != EstadosOrden::kEntregado)
            estados.append({fase, OrdenDetalle::nombreEstado(fase)});
    return estados;
}();
const QStringList OrdenFormEstado::kMetodos{u"Efectivo"_s, u"Tarjeta"_s, u"Transferencia"_s};

namespace {

// Ids from rows are read through this one function, so they compare as optional integers whatever
// type the QVariant held. An empty result means there is no usable id.
std::optional<qint64> formaIdDe(const QVariant &valor)
{
    return Catalogo::idPositivo(valor);
}

// Unlike rowText() with a default, this keeps "no value" apart from "empty text": a missing or
// null column gives nullopt, while an empty string stays a present, empty value.
std::optional<QString> formaTextoOpcional(const Row &row, const QString &columna)
{
    const QVariant valor = row.value(columna);
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    return valor.toString();
}

// The reverse of the optional readers: nothing becomes an invalid QVariant, so the key stays in
// the row without a value instead of disappearing from it.
QVariant formaOpcional(const std::optional<qint64> &valor)
{
    return valor ? QVariant(*valor) : QVariant();
}

QVariant formaOpcional(const std::optional<QString> &valor)
{
    return valor ? QVariant(*valor) : QVariant();
}

// The result may be an invalid date, for empty as well as unreadable text, so callers must test
// isValid() before using it.
QDateTime formaLeerFecha(const QVariant &valor)
{
    const QString texto = RowValor::texto(valor).trimmed();
    if (texto.isEmpty())
        return {};
    QDateTime fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
    // The second format is tried only when the first one fails.
    if (!fecha.isValid())
        fecha = QDateTime::fromString(texto, Qt::ISODate);
    return fecha;
}

} // namespace

bool PartidaServicioItem::esManoObra() const
{
    // The store's rule: a "refaccion" (any case, or no kind) is a part, anything else labour.
    const QString kind = tipo.trimmed().toLower();
    return !(kind.isEmpty() || kind == u"refaccion"_s);
}

qint64 PartidaServicioItem::importeCentavos() const
{
    return Dinero::aCentavos(cantidad * precioUnitario);
}

// Both the totals and the saved lines are built from this row, so a column changed here affects
// the sums as well as what is stored. The amount is derived again from quantity and price on each
// call.
Row PartidaServicioItem::aRow() const
{
    Row row{{u"producto_id"_s, formaOpcional(productoId)},
            {u"descripcion"_s, descripcion},
            {u"cantidad"_s, cantidad},
            {u"precio_unitario"_s, precioUnitario},
            {u"costo_unitario"_s, costoUnitario},
            {u"importe"_s, Dinero::aPesos(importeCentavos())},
            {u"tipo"_s, tipo},
            {u"descontado_inventario"_s, descontadoInventario},
            {u"notas"_s, formaOpcional(notas)},
            {u"tipo_origen"_s, tipoOrigen},
            {u"proveedor_id"_s, formaOpcional(proveedorId)},
            {u"proveedor_nombre"_s, formaOpcional(proveedorNombre)},
            {u"clave_externa"_s, formaOpcional(claveExterna)},
            {u"costo_proveedor"_s, costoProveedor},
            {u"margen_aplicado"_s, margenAplicado},
            {u"surtido_proveedor"_s, surtidoProveedor}};
    // The key is present only for a line that came with an id; a line added in the form has none.
    if (id)
        row.insert(u"id"_s, *id);
    return row;
}

// The stored "importe" is deliberately not read, since aRow() recomputes it. Rows lacking the
// newer columns still load: no kind means a part, no origin means local, no quantity means 1.
PartidaServicioItem PartidaServicioItem::deRow(const Row &row)
{
    PartidaServicioItem item;
    item.id = formaIdDe(row.value(u"id"_s));
    item.productoId = formaIdDe(row.value(u"producto_id"_s));
    item.proveedorId = formaIdDe(row.value(u"proveedor_id"_s));
    item.descripcion = rowText(row, u"descripcion"_s);
    item.tipo = rowText(row, u"tipo"_s, u"refaccion"_s);
    item.tipoOrigen = rowText(row, u"tipo_origen"_s, u"local"_s);
    item.notas = formaTextoOpcional(row, u"notas"_s);
    item.proveedorNombre = formaTextoOpcional(row, u"proveedor_nombre"_s);
    item.claveExterna = formaTextoOpcional(row, u"clave_externa"_s);
    item.cantidad = rowDouble(row, u"cantidad"_s, 1.0);
    item.precioUnitario = rowDouble(row, u"precio_unitario"_s);
    item.costoUnitario = rowDouble(row, u"costo_unitario"_s);
    item.costoProveedor = rowDouble(row, u"costo_proveedor"_s);
    item.margenAplicado = rowDouble(row, u"margen_aplicado"_s);
    item.descontadoInventario = int(rowInt(row, u"descontado_inventario"_s));
    item.surtidoProveedor = int(rowInt(row, u"surtido_proveedor"_s));
    return item;
}

// Call it once, on a fresh object: stored lines are appended to the list, and fields a mode does
// not mention keep the values they had. Store errors do not leave this method; they end up in
// m_errorInicio, which makes validar() refuse the save.
void OrdenFormEstado::iniciar(DatabaseHelper &store, const std::optional<Row> &orden,
                              const std::optional<Row> &datosIniciales)
{
    // An order wins over initial data when both are given; with neither, the form is a blank new
    // order.
    m_modo = orden ? Modo::Edicion : (datosIniciales ? Modo::Prefill : Modo::Nueva);
    m_orden = orden;
    // Two days from now is the default for all three modes; only a valid date stored in an edited
    // order replaces it.
    fechaEstimadaEntrega = Clock::now().addSecs(48 * 3600);
    m_errorInicio.clear();
    try {
        if (m_modo == Modo::Edicion) {
            const Row &o = *orden;
            folio = rowText(o, u"folio"_s, u"OT-0001"_s);
            estado = rowText(o, u"estado"_s, u"recepcion"_s);
            nivelCombustible = rowText(o, u"nivel_combustible"_s, u"1/2"_s);
            kilometraje = QString::number(rowInt(o, u"kilometraje"_s));
            motivo = rowText(o, u"motivo_ingreso"_s);
            diagnostico = rowText(o, u"diagnostico"_s);
            notas = rowText(o, u"notas"_s);
            mecanicoAsignado = rowText(o, u"mecanico_asignado"_s, u"Taller General"_s);
            // The number is kept beside its text because anticipoValor() returns this stored
            // figure while editing, whatever the text field says.
            m_anticipoGuardado = rowDouble(o, u"anticipo"_s);
            anticipo = QString::number(m_anticipoGuardado, 'f', 2);
            metodoAnticipo = rowText(o, u"metodo_anticipo"_s, u"Efectivo"_s);
            const QDateTime fecha = formaLeerFecha(o.value(u"fecha_estimada_entrega"_s));
            if (fecha.isValid())
                fechaEstimadaEntrega = fecha;
            m_fotos = FotosRecepcion::leer(o.value(u"fotos_recepcion"_s));
            leerCliente(store, o, true);
            if (const std::optional<qint64> id = formaIdDe(o.value(u"id"_s))) {
                Rows mecanicos;
                // Assignment rows name the mechanic's key "mecanico_id". Here it becomes "id", the
                // shape setMecanicos() produces, so that idsMecanicos() and quitarMecanico() can
                // treat both sources alike.
                for (const Row &a : store.ordenes().getAsignacionesMecanicos(*id)) {
                    mecanicos << Row{{u"id"_s, a.value(u"mecanico_id"_s)},
                                     {u"nombre"_s, a.value(u"mecanico_nombre"_s)},
                                     {u"tipo_nivel"_s, a.value(u"tipo_nivel"_s)},
                                     {u"descripcion_nivel"_s, a.value(u"descripcion_nivel"_s)},
                                     {u"telefono"_s, a.value(u"telefono"_s)},
                                     {u"especialidad"_s, a.value(u"especialidad"_s)}};
                }
                m_mecanicos = mecanicos;
                for (const Row &linea : store.ordenes().getOrdenServicioDetalles(*id))
                    m_partidas << PartidaServicioItem::deRow(linea);
            }
            // Leaving here keeps an edited order from asking the store for a new folio.
            return;
        }
        // This folio is what the form shows before saving; the receipt and the final message use
        // the folio returned by the save.
        folio = store.ordenes().getNextOrdenServicioFolio();
        if (m_modo == Modo::Prefill) {
            const Row &d = *datosIniciales;
            estado = u"en_proceso"_s;
            // In this mode the "id" of the incoming row is the quotation's, not an order's. It is
            // kept apart so that ordenRow() can write the link and guardar() can hand it to the
            // store.
            m_cotizacionId = formaIdDe(d.value(u"id"_s));
            m_cotizacionFolio = rowText(d, u"folio"_s);
            if (!m_cotizacionFolio.isEmpty())
                motivo = u"Mantenimiento preventivo/correctivo según cotización "_s + m_cotizacionFolio;
            diagnostico = rowText(d, u"notas"_s);
            anticipo = u"0.00"_s;
            m_fotos = FotosRecepcion::leer(d.value(u"fotos"_s));
            leerCliente(store, d, false);
        }
    } catch (const std::exception &error) {
        // Fields read before the failure stay filled, so the form may look usable while lines or
        // mechanics are absent. The recorded text is what stops such a partial order from being
        // saved over the full one.
        m_errorInicio = mensajeParaUsuario(error, u"No se pudo cargar la orden."_s);
        qWarning().noquote() << u"Error al inicializar orden de servicio form: "_s + QString::fromUtf8(error.what());
    }
}

// Tries the store's current records first and falls back to the names copied into the source row.
// The order passes conDireccion as true to bring the address along as well; the quotation does
// not.
void OrdenFormEstado::leerCliente(DatabaseHelper &store, const Row &fuente, bool conDireccion)
{
    const std::optional<qint64> clienteId = formaIdDe(fuente.value(u"cliente_id"_s));
    const std::optional<qint64> motoId = formaIdDe(fuente.value(u"motocicleta_id"_s));
    if (clienteId) {
        m_cliente = store.clientes().getClienteById(*clienteId);
        if (m_cliente) {
            m_motos = store.clientes().getMotocicletasCliente(*clienteId);
            // The motorcycle is looked for only among this customer's own, so an id belonging to
            // somebody else, or no longer listed, leaves m_moto empty for the fallback below.
            if (motoId) {
                for (const Row &moto : std::as_const(m_motos)) {
                    if (formaIdDe(moto.value(u"id"_s)) == motoId) {
                        m_moto = moto;
                        break;
                    }
                }
            }
        }
    }
    // A customer gone since keeps the names stored with the order; without an id there is
    // no customer at all, and the form asks for one.
    if (!m_cliente && clienteId && fuente.contains(u"cliente_nombre"_s)) {
        // The original id is kept in the rebuilt customer; without it validar() would treat the
        // order as having no customer.
        Row cliente{{u"id"_s, *clienteId},
                    {u"nombre"_s, rowText(fuente, u"cliente_nombre"_s)},
                    {u"telefono"_s, rowText(fuente, u"cliente_telefono"_s)},
                    {u"correo"_s, rowText(fuente, u"cliente_correo"_s)}};
        if (conDireccion)
            cliente.insert(u"direccion"_s, rowText(fuente, u"cliente_direccion"_s));
        m_cliente = cliente;
    }
    // This also covers a customer who still exists but whose motorcycle is no longer in the list.
    // A blank model is not enough to rebuild one, and then the order shows no motorcycle.
    if (!m_moto && m_cliente && fuente.contains(u"moto_modelo"_s) && !rowText(fuente, u"moto_modelo"_s).isEmpty()) {
        Row moto{{u"marca_modelo"_s, rowText(fuente, u"moto_modelo"_s)},
                 {u"placas"_s, rowText(fuente, u"moto_placas"_s)},
                 {u"color"_s, rowText(fuente, u"moto_color"_s)}};
        // With the id, entradasMoto() can still offer this motorcycle, and ordenRow() writes the
        // same link back; without it the link is written as null.
        if (motoId)
            moto.insert(u"id"_s, *motoId);
        if (fuente.contains(u"moto_anio"_s))
            moto.insert(u"anio"_s, fuente.value(u"moto_anio"_s));
        if (fuente.contains(u"moto_foto"_s))
            moto.insert(u"foto_base64"_s, fuente.value(u"moto_foto"_s));
        m_moto = moto;
    }
}

// The range moves with the current day: on 31 January the first day is 1 January. A date loaded
// from an older order can lie before it, because iniciar() does not adjust stored dates.
QDate OrdenFormEstado::primerDia() const
{
    return Clock::today().addDays(-30);
}

QDate OrdenFormEstado::ultimoDia() const
{
    return Clock::today().addDays(365);
}

// A local part already in the order grows its line instead of adding another. With 2 at 100.00 in
// the list, picking 3 more at 120.00 leaves one line of 5 at 100.00.
void OrdenFormEstado::agregarDesdeBuscador(const Row &item, double cantidad, double precio)
{
    const bool proveedor = rowText(item, u"tipo_origen"_s) == u"sobre_pedido"_s;
    const std::optional<qint64> productoId = formaIdDe(item.value(u"id"_s));
    // Supplier items are never merged, even with an equal id, and neither are items without an id,
    // as nothing identifies them.
    if (!proveedor && productoId) {
        for (PartidaServicioItem &linea : m_partidas) {
            if (linea.productoId == productoId && linea.tipo == u"refaccion"_s && linea.tipoOrigen == u"local"_s) {
                // The line keeps its own price; the pick adds its quantity.
                linea.cantidad += cantidad;
                return;
            }
        }
    }
    PartidaServicioItem linea;
    linea.productoId = productoId;
    if (proveedor) {
        // The supplier goes into the description itself, in brackets, so it stays visible wherever
        // only the description is shown; "Proveedor" stands in when the row has no name.
        linea.descripcion =
            rowText(item, u"descripcion"_s) + u" ["_s + rowText(item, u"proveedor_nombre"_s, u"Proveedor"_s) + u"]"_s;
    } else {
        linea.descripcion = rowText(item, u"descripcion"_s, u"Refacción"_s);
    }
    // The supplier's cost has priority over the general one, and the chosen figure fills both cost
    // fields of the line below, for local parts too.
    const double costo = OrdenComun::tieneValor(item, u"costo_proveedor"_s) ? rowDouble(item, u"costo_proveedor"_s)
                                                                            : rowDouble(item, u"costo"_s);
    linea.tipo = u"refaccion"_s;
    linea.cantidad = cantidad;
    // The price is rounded before it is kept, so the amount is computed from the same price that
    // is stored in the line.
    linea.precioUnitario = Dinero::redondear(precio);
    linea.costoUnitario = costo;
    linea.tipoOrigen = proveedor ? u"sobre_pedido"_s : u"local"_s;
    linea.proveedorId = formaIdDe(item.value(u"proveedor_id"_s));
    linea.proveedorNombre = formaTextoOpcional(item, u"proveedor_nombre"_s);
    linea.claveExterna = OrdenComun::tieneValor(item, u"clave_externa"_s) ? formaTextoOpcional(item, u"clave_externa"_s)
                                                                          : formaTextoOpcional(item, u"clave"_s);
    linea.costoProveedor = costo;
    linea.margenAplicado = rowDouble(item, u"margen_aplicado"_s);
    m_partidas << linea;
}

// No product id is set, so a later pick from the search cannot merge into this line, and entering
// the same description twice gives two lines. The place of purchase is kept only as text in the
// notes.
void OrdenFormEstado::agregarRefaccionExterna(const QString &descripcion, double cantidad, double precio, double costo,
                                              const QString &proveedor)
{
    PartidaServicioItem linea;
    linea.descripcion = descripcion.trimmed();
    linea.cantidad = cantidad;
    linea.precioUnitario = Dinero::redondear(precio);
    linea.costoUnitario = Dinero::redondear(costo);
    const QString donde = proveedor.trimmed();
    linea.notas = donde.isEmpty() ? u"Refacción comprada al momento"_s : u"Externa: "_s + donde;
    m_partidas << linea;
}

// The amount is entered as the unit price and the quantity stays at the item's default. The kind
// must be set here, because it is what makes esManoObra() true.
void OrdenFormEstado::agregarManoObra(const QString &descripcion, double monto)
{
    PartidaServicioItem linea;
    linea.descripcion = descripcion.trimmed();
    linea.tipo = u"mano_obra"_s;
    linea.precioUnitario = Dinero::redondear(monto);
    m_partidas << linea;
}

void OrdenFormEstado::incrementar(int indice)
{
    if (indice >= 0 && indice < m_partidas.size())
        m_partidas[indice].cantidad += 1.0;
}

// Taking one away never leaves zero or less: a line at 1 or below is removed. From 2.5 the steps
// are 1.5, then 0.5, then no line, so the indices after it shift down.
void OrdenFormEstado::decrementar(int indice)
{
    if (indice < 0 || indice >= m_partidas.size())
        return;
    if (m_partidas[indice].cantidad > 1.0)
        m_partidas[indice].cantidad -= 1.0;
    else
        m_partidas.removeAt(indice);
}

void OrdenFormEstado::eliminar(int indice)
{
    if (indice >= 0 && indice < m_partidas.size())
        m_partidas.removeAt(indice);
}

// The old motorcycle and list are cleared before the read, so a failure cannot leave another
// customer's motorcycle on the order. On a store error the new customer stays chosen, m_errorMotos
// is set and the exception continues to the caller.
void OrdenFormEstado::seleccionarCliente(DatabaseHelper &store, const Row &cliente)
{
    m_cliente = cliente;
    m_moto.reset();
    m_motos.clear();
    m_errorMotos.clear();
    const std::optional<qint64> id = formaIdDe(cliente.value(u"id"_s));
    if (!id)
        return;
    try {
        m_motos = store.clientes().getMotocicletasCliente(*id);
    } catch (const std::exception &error) {
        // The block says the list could not be read, never that the customer has none.
        m_errorMotos = mensajeParaUsuario(error, u"No se pudieron leer las motos del cliente."_s);
        throw;
    }
    // Only a single motorcycle is chosen automatically, together with its odometer reading. With
    // none or several, m_moto stays empty and the mileage text is left as it was.
    if (m_motos.size() == 1) {
        m_moto = m_motos.constFirst();
        kilometraje = QString::number(rowInt(*m_moto, u"kilometraje"_s));
    }
}

// Gives one entry per id, since elegirMoto() finds a motorcycle by id alone; rows without an id
// cannot be chosen and are left out. Missing or null plates read "S/P".
QList<EntradaMoto> OrdenFormEstado::entradasMoto() const
{
    QList<EntradaMoto> entradas;
    QSet<qint64> vistos;
    const auto texto = [](const Row &moto) -> QString {
        const QVariant placas = moto.value(u"placas"_s);
        const QString p = placas.isValid() && !placas.isNull() ? placas.toString() : u"S/P"_s;
        return rowText(moto, u"marca_modelo"_s) + u" ("_s + p + u")"_s;
    };
    for (const Row &moto : m_motos) {
        const std::optional<qint64> id = formaIdDe(moto.value(u"id"_s));
        if (!id || vistos.contains(*id))
            continue;
        vistos.insert(*id);
        entradas << EntradaMoto{*id, texto(moto), false};
    }
    // A chosen motorcycle that is not in the customer's list gets an extra entry, flagged true, so
    // the selector can still show the current choice.
    if (m_moto) {
        const std::optional<qint64> id = formaIdDe(m_moto->value(u"id"_s));
        if (id && !vistos.contains(*id))
            entradas << EntradaMoto{*id, texto(*m_moto) + u" · ya no está registrada"_s, true};
    }
    return entradas;
}

void OrdenFormEstado::elegirMoto(qint64 id)
{
    for (const Row &moto : std::as_const(m_motos)) {
        if (formaIdDe(moto.value(u"id"_s)) == id) {
            m_moto = moto;
            // A motorcycle without a stored reading must not erase the mileage already typed.
            if (OrdenComun::tieneValor(moto, u"kilometraje"_s))
                kilometraje = QString::number(rowInt(moto, u"kilometraje"_s));
            return;
        }
    }
    // The kept entry of a motorcycle that is gone stays chosen as it is.
}

// Both refusals come before anything is written, and a failed save passes through to the caller
// with the form unchanged. Once stored, the motorcycle is chosen whether or not the list can be
// read again.
qint64 OrdenFormEstado::registrarMoto(DatabaseHelper &store, const QString &modelo, const QString &placas,
                                      const QString &anio, const QString &color)
{
    const std::optional<qint64> clienteId = m_cliente ? formaIdDe(m_cliente->value(u"id"_s)) : std::nullopt;
    if (!clienteId)
        throw Rechazo(u"Selecciona primero un cliente."_s);
    if (modelo.trimmed().isEmpty())
        throw Rechazo(u"Escribe la marca y el modelo."_s);
    // A year that is empty or not a whole number does not stop the registration: "20x5" is stored
    // as the current year.
    bool ok = false;
    const int year = anio.trimmed().toInt(&ok);
    Row nueva{{u"cliente_id"_s, *clienteId},
              {u"marca_modelo"_s, modelo.trimmed()},
              {u"placas"_s, placas.trimmed()},
              {u"color"_s, color.trimmed()},
              {u"anio"_s, ok ? year : Clock::today().year()}};
    const qint64 id = store.clientes().saveMotocicleta(nueva);
    // The id is added now because this row itself may become the chosen motorcycle further down.
    nueva.insert(u"id"_s, id);
    // From here the motorcycle is stored: a failed re-read of the list must not read as a
    // failed save (a second try would store it twice), so the new one is chosen as saved.
    try {
        m_motos = store.clientes().getMotocicletasCliente(*clienteId);
        m_errorMotos.clear();
    } catch (const std::exception &error) {
        qWarning() << "OrdenFormEstado: motorcycles not read again:" << error.what();
        m_errorMotos = mensajeParaUsuario(error, u"No se pudieron leer las motos del cliente."_s);
    }
    // Cleared first, so that an empty m_moto after the loop can only mean the new one is not in
    // the list. That includes the failed re-read, where the list is still the old one and the new
    // row is appended to it.
    m_moto.reset();
    for (const Row &moto : std::as_const(m_motos)) {
        if (formaIdDe(moto.value(u"id"_s)) == id)
            m_moto = moto;
    }
    if (!m_moto) {
        m_motos << nueva;
        m_moto = nueva;
    }
    return id;
}

// Replaces the whole selection, copying just the columns the form uses. The assigned text is
// derived from the list, so each change to the list must rebuild it, as quitarMecanico() does too.
void OrdenFormEstado::setMecanicos(const Rows &mecanicos)
{
    Rows lista;
    for (const Row &m : mecanicos) {
        lista << Row{{u"id"_s, m.value(u"id"_s)},
                     {u"nombre"_s, m.value(u"nombre"_s)},
                     {u"tipo_nivel"_s, m.value(u"tipo_nivel"_s)},
                     {u"descripcion_nivel"_s, m.value(u"descripcion_nivel"_s)},
                     {u"telefono"_s, m.value(u"telefono"_s)},
                     {u"especialidad"_s, m.value(u"especialidad"_s)}};
    }
    m_mecanicos = lista;
    mecanicoAsignado = SeleccionMecanicos::textoAsignado(m_mecanicos);
}

void OrdenFormEstado::quitarMecanico(qint64 id)
{
    Rows quedan;
    for (const Row &m : std::as_const(m_mecanicos)) {
        // A row without a readable id compares as different and is therefore kept.
        if (formaIdDe(m.value(u"id"_s)) != id)
            quedan << m;
    }
    m_mecanicos = quedan;
    mecanicoAsignado = SeleccionMecanicos::textoAsignado(m_mecanicos);
}

// Mechanics without a usable id are skipped, so the result can be shorter than the list shown.
QList<qint64> OrdenFormEstado::idsMecanicos() const
{
    QList<qint64> ids;
    for (const Row &m : m_mecanicos) {
        if (const std::optional<qint64> id = formaIdDe(m.value(u"id"_s)))
            ids << *id;
    }
    return ids;
}

void OrdenFormEstado::agregarFotos(const QStringList &fotos)
{
    for (const QString &foto : fotos) {
        // The limit is tested before each photo, so those beyond it are dropped without an error,
        // while empty entries take up no place.
        if (m_fotos.size() >= FotosRecepcion::kMaximoFotos)
            break;
        if (!foto.isEmpty())
            m_fotos << foto;
    }
}

void OrdenFormEstado::quitarFoto(int indice)
{
    if (indice >= 0 && indice < m_fotos.size())
        m_fotos.removeAt(indice);
}

// Three outcomes matter to callers: the stored figure while editing, 0 for a blank field, and
// nullopt for text that is not an amount. validar() reports the last one, whereas totales() counts
// it as 0.
std::optional<double> OrdenFormEstado::anticipoValor() const
{
    if (editando())
        return m_anticipoGuardado;
    if (anticipo.trimmed().isEmpty())
        return 0.0;
    return NumeroTexto::leerDinero(anticipo);
}

// Sums the rows aRow() gives, the same ones that are saved, and works in whole cents, so the
// order's totals agree with its lines.
OrdenFormEstado::Totales OrdenFormEstado::totales() const
{
    Rows filas;
    filas.reserve(m_partidas.size());
    for (const PartidaServicioItem &p : m_partidas)
        filas << p.aRow();
    const OrdenComun::TotalesOrden t = OrdenComun::totalesDeLineas(filas);
    Totales r;
    r.refacciones = t.ventaRefacciones;
    r.costoRefacciones = t.costoRefacciones;
    r.manoObra = t.manoObra;
    r.total = t.total;
    const std::optional<double> valor = anticipoValor();
    // A negative or unreadable deposit counts as 0 here, which keeps the totals on display usable
    // while the field is still being typed.
    r.anticipo = valor && *valor > 0 ? Dinero::aCentavos(*valor) : 0;
    // The balance stops at zero: a total of 150000 cents with a deposit of 200000 gives 0, not
    // -50000.
    r.saldo = qMax<qint64>(0, r.total - r.anticipo);
    return r;
}

// Blank means 0, while nullopt means the text is not acceptable: "-5" and "12.5" are both refused,
// the latter because it differs from its floor.
std::optional<qint64> OrdenFormEstado::kilometrajeValor() const
{
    const QString texto = kilometraje.trimmed();
    if (texto.isEmpty())
        return 0;
    const std::optional<double> valor = NumeroTexto::leer(texto);
    if (!valor || *valor < 0 || *valor != std::floor(*valor))
        return std::nullopt;
    return qint64(*valor);
}

// Returns the text of the first rule broken, or an empty string when the order may be saved. The
// load check comes first, since the other answers mean little on half-loaded data.
QString OrdenFormEstado::validar() const
{
    if (!m_errorInicio.isEmpty() || folio.isEmpty())
        return u"La orden no se cargó completa; ciérrala y vuelve a abrirla antes de guardar."_s;
    if (!m_cliente || !formaIdDe(m_cliente->value(u"id"_s)))
        return kSinCliente;
    if (!kilometrajeValor())
        return u"Kilometraje no válido: escribe solo el número de kilómetros, sin decimales."_s;
    // While editing, the deposit is the stored figure and not the typed text, so there is no input
    // to check.
    if (!editando()) {
        const std::optional<double> valor = anticipoValor();
        if (!valor)
            return u"Anticipo no válido: escribe una cantidad como 1500 o 1,500.00."_s;
        if (*valor < 0)
            return u"El anticipo no puede ser negativo."_s;
    }
    for (const PartidaServicioItem &p : m_partidas) {
        if (p.precioUnitario < 0)
            return u"El precio de \"%1\" no puede ser negativo."_s.arg(p.descripcion);
        // Written as "not greater than zero" so that a NaN quantity is refused too; a plain "<= 0"
        // would let it through.
        if (!(p.cantidad > 0))
            return u"La cantidad de \"%1\" debe ser mayor a 0."_s.arg(p.descripcion);
    }
    return {};
}

Row OrdenFormEstado::ordenRow() const
{
    const Totales t = totales();
    bool conProveedor = false;
    bool esperando = false;
    for (const PartidaServicioItem &p : m_partidas) {
        if (p.esProveedor()) {
            conProveedor = true;
            // One unsupplied supplier line is enough to hold the order: with one line at 1 and
            // another at 0 it is "esperando_proveedor". Without supplier lines it is "completas".
            esperando = esperando || p.surtidoProveedor == 0;
        }
    }
    // Unusable input falls back to neutral values here instead of failing, so validar() must have
    // passed before this row is stored. For the mechanic text, the selected list wins over the
    // typed name, and "Taller General" is used when both are empty.
    Row row{{u"folio"_s, folio},
            {u"cliente_id"_s, m_cliente ? QVariant(formaIdDe(m_cliente->value(u"id"_s)).value_or(0)) : QVariant()},
            {u"motocicleta_id"_s, m_moto ? formaOpcional(formaIdDe(m_moto->value(u"id"_s))) : QVariant()},
            {u"fecha_estimada_entrega"_s, Clock::isoOf(fechaEstimadaEntrega)},
            {u"kilometraje"_s, kilometrajeValor().value_or(0)},
            {u"nivel_combustible"_s, nivelCombustible},
            {u"motivo_ingreso"_s, motivo.trimmed()},
            {u"diagnostico"_s, diagnostico.trimmed()},
            {u"mecanico_asignado"_s,
             m_mecanicos.isEmpty()
                 ? (mecanicoAsignado.trimmed().isEmpty() ? u"Taller General"_s : mecanicoAsignado.trimmed())
                 : SeleccionMecanicos::textoAsignado(m_mecanicos)},
            {u"estado"_s, estado},
            {u"costo_refacciones"_s, Dinero::aPesos(t.costoRefacciones)},
            {u"venta_refacciones"_s, Dinero::aPesos(t.refacciones)},
            {u"mano_obra"_s, Dinero::aPesos(t.manoObra)},
            {u"total"_s, Dinero::aPesos(t.total)},
            {u"anticipo"_s, Dinero::aPesos(t.anticipo)},
            {u"metodo_anticipo"_s, metodoAnticipo},
            {u"saldo_pendiente"_s, Dinero::aPesos(t.saldo)},
            {u"notas"_s, notas.trimmed()},
            {u"fotos_recepcion"_s, FotosRecepcion::aJson(m_fotos)},
            {u"tiene_partidas_proveedor"_s, conProveedor ? 1 : 0},
            {u"estado_piezas"_s, esperando ? u"esperando_proveedor"_s : u"completas"_s}};
    // An edited order carries its identity, entry date and quotation link over from the loaded
    // row, as the form does not edit them. A new one takes the present moment and the quotation it
    // was filled from.
    if (editando()) {
        row.insert(u"id"_s, m_orden->value(u"id"_s));
        row.insert(u"fecha_ingreso"_s, rowText(*m_orden, u"fecha_ingreso"_s, Clock::nowIso()));
        row.insert(u"cotizacion_id"_s, m_orden->value(u"cotizacion_id"_s));
        row.insert(u"cotizacion_folio"_s, m_orden->value(u"cotizacion_folio"_s));
    } else {
        row.insert(u"fecha_ingreso"_s, Clock::nowIso());
        row.insert(u"cotizacion_id"_s, formaOpcional(m_cotizacionId));
        row.insert(u"cotizacion_folio"_s, m_cotizacionFolio.isEmpty() ? QVariant() : QVariant(m_cotizacionFolio));
    }
    return row;
}

Rows OrdenFormEstado::lineasRows() const
{
    Rows filas;
    filas.reserve(m_partidas.size());
    for (const PartidaServicioItem &p : m_partidas)
        filas << p.aRow();
    return filas;
}

// Validates again by itself, so no caller can skip the rules, and throws Rechazo before the store
// is touched. Being const, it leaves the form without the new id; callers pass the returned value
// to the methods below.
OrdenesDb::GuardadoFormulario OrdenFormEstado::guardar(DatabaseHelper &store) const
{
    const QString motivoRechazo = validar();
    if (!motivoRechazo.isEmpty())
        throw Rechazo(motivoRechazo);
    // The quotation id goes along only for a new order; editing one made from a quotation passes
    // none.
    return store.ordenes().guardarOrdenFormulario(ordenRow(), lineasRows(), descontarInventario, idsMecanicos(),
                                                  editando() ? std::nullopt : m_cotizacionId);
}

// Builds the receipt row for the deposit without writing anything. The balance before it is the
// full total: 1500.00 with a deposit of 500.00 gives 1500.00 before and 1000.00 after. The figures
// come from the form's present state, so the lines must not change between saving and this call.
Row OrdenFormEstado::pagoAnticipo(const OrdenesDb::GuardadoFormulario &guardado) const
{
    const Totales t = totales();
    return Row{{u"orden_id"_s, guardado.id},
               {u"folio_abono"_s, QString(u"ANT-"_s + guardado.folio)},
               {u"monto"_s, Dinero::aPesos(t.anticipo)},
               {u"metodo_pago"_s, metodoAnticipo},
               {u"saldo_anterior"_s, Dinero::aPesos(t.total)},
               {u"saldo_restante"_s, Dinero::aPesos(t.saldo)},
               {u"total_orden"_s, Dinero::aPesos(t.total)},
               {u"fecha"_s, Clock::nowIso()},
               {u"notas"_s, u"Anticipo inicial recibido en recepción de moto"_s}};
}

// Starts from the row that was saved, replaces the provisional folio with the stored one, and adds
// the customer and motorcycle texts, since ordenRow() holds only their ids.
Row OrdenFormEstado::ordenParaRecibo(const OrdenesDb::GuardadoFormulario &guardado) const
{
    Row row = ordenRow();
    row.insert(u"id"_s, guardado.id);
    row.insert(u"folio"_s, guardado.folio);
    row.insert(u"cliente_nombre"_s, m_cliente ? rowText(*m_cliente, u"nombre"_s) : QString());
    row.insert(u"cliente_telefono"_s, m_cliente ? rowText(*m_cliente, u"telefono"_s) : QString());
    row.insert(u"moto_modelo"_s, m_moto ? rowText(*m_moto, u"marca_modelo"_s) : QString());
    row.insert(u"moto_placas"_s, m_moto ? rowText(*m_moto, u"placas"_s) : QString());
    return row;
}

QString OrdenFormEstado::mensajeGuardado(const OrdenesDb::GuardadoFormulario &guardado, bool reciboImpreso) const
{
    if (editando())
        return u"¡Orden de trabajo actualizada con éxito!"_s;
    const Totales t = totales();
    // Whether the receipt was printed matters only when there is a deposit; the second text tells
    // the user that the order is saved even though the ticket did not come out.
    if (t.anticipo > 0) {
        const QString monto = FormatoMx::moneda(Dinero::aPesos(t.anticipo));
        if (reciboImpreso)
            return u"¡Orden "_s + guardado.folio + u" guardada y ticket de anticipo ("_s + monto + u") impreso!"_s;
        return u"¡Orden "_s + guardado.folio + u" guardada con anticipo de "_s + monto +
               u"! El ticket no se imprimió."_s;
    }
    return u"¡Orden de trabajo "_s + guardado.folio + u" guardada con éxito!"_s;
}
