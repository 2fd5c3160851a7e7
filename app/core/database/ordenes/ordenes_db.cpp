// Service orders: the list and look-ups, the folio, saving an order with its lines, and
// the lines added to or removed from a live order.

#include "database/ordenes/ordenes_db.h"

#include "database/conteo_estados.h"
#include "database/folios.h"
#include "database/inventario/libro_inventario.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/orden_types.h"
#include "utils/clock.h"
#include "utils/dinero.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenComun;

namespace {

const QString kOrdenes = u"ordenes_servicio"_s;
const QString kDetalles = u"orden_servicio_detalles"_s;

// The customer and motorcycle columns every order row carries.
const QString kOrdenesJoinColumnas =
    u"c.nombre AS cliente_nombre, c.telefono AS cliente_telefono, c.correo AS cliente_correo, "
    "c.direccion AS cliente_direccion, m.marca_modelo AS moto_modelo, m.placas AS moto_placas, "
    "m.color AS moto_color, m.anio AS moto_anio, m.cilindrada AS moto_cilindrada, m.foto_base64 AS moto_foto"_s;
const QString kOrdenesJoins = u" FROM ordenes_servicio o LEFT JOIN clientes c ON c.id = o.cliente_id "
                              "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id"_s;

// The order's own columns for the list, without the inline photos: the list reloads on
// every keystroke and never shows them.
QString ordenesColumnasLista(Database &db)
{
    // The list is built from the table's real columns, so a new column appears without a change
    // here. The prefix is needed because the joined tables also have columns such as `id`.
    QStringList columns;
    for (const QString &column : db.columnsOf(kOrdenes)) {
        if (column != u"fotos_recepcion"_s && column != u"fotos_entrega"_s)
            columns << u"o."_s + column;
    }
    return columns.join(u", "_s);
}

// The state condition of the list, or empty when the filter selects every order. NOCASE
// folds ASCII letters only, exactly as lower() does, and lets the state index answer.
QString ordenesCondicionEstado(const QString &filtroEstado, QVariantList &args)
{
    if (filtroEstado.isEmpty() || filtroEstado == u"Todos"_s)
        return {};
    const QString filtro = filtroEstado.toLower();
    if (filtro == u"activas"_s || filtro == u"en taller"_s) {
        // Built once, on first use. The phase names are constants of the program, so they are
        // written into the text and add nothing to `args`.
        static const QString kEnTaller =
            u"o2.estado COLLATE NOCASE IN ('"_s + EstadosOrden::fasesEnTaller().join(u"', '"_s) + u"')"_s;
        return kEnTaller;
    }
    if (filtro == u"listas"_s)
        return u"o2.estado = 'terminado' COLLATE NOCASE"_s;
    if (filtro == u"entregadas"_s)
        return u"o2.estado = 'entregado' COLLATE NOCASE"_s;
    if (filtro == u"canceladas"_s)
        return u"o2.estado = 'cancelado' COLLATE NOCASE"_s;
    // Any other filter is taken as the name of a state and bound as a value. It is the first
    // argument of the page query, so the caller must add the values for LIMIT and OFFSET after it.
    args << filtro;
    return u"o2.estado = ? COLLATE NOCASE"_s;
}

Rows ordenesMecanicos(Database &db, qint64 ordenId, bool soloActivos)
{
    // With `soloActivos` false the past assignments come too, newest first. The LEFT JOIN keeps an
    // assignment whose mechanic no longer has a row; the mechanic's columns are then null.
    return db.rawQuery(
        u"SELECT a.*, m.telefono, m.especialidad, m.descripcion_nivel "
        "FROM orden_servicio_mecanicos a LEFT JOIN mecanicos m ON m.id = a.mecanico_id "
        "WHERE a.orden_id = ?%1 ORDER BY a.id DESC"_s.arg(soloActivos ? u" AND a.activo = 1"_s : QString()),
        {ordenId});
}

QString ordenesNotas(const QString &folio, const QString &cliente)
{
    return u"Orden: "_s + folio + u" · "_s + cliente;
}

} // namespace

namespace {

// The list rows of the orders that `pagina` selects ("SELECT o2.id FROM ordenes_servicio o2
// …"): only those rows are joined and counted, newest first.
Rows ordenesFilas(Database &db, const QString &pagina, const QVariantList &args)
{
    // CROSS JOIN makes SQLite read the page first and look up each order by its id, instead of
    // walking the whole orders table. The order of a subquery does not carry over to the outer
    // query, so the sort is repeated at the end. The placeholders all belong to `pagina`, so
    // `args` passes through unchanged.
    const QString sql = u"SELECT "_s + ordenesColumnasLista(db) + u", "_s + kOrdenesJoinColumnas +
                        u", (SELECT COUNT(*) FROM orden_servicio_detalles d WHERE d.orden_id = o.id "
                        "AND (d.tipo = 'refaccion' OR d.tipo IS NULL)) AS refacciones_count, "
                        "(SELECT COUNT(*) FROM orden_servicio_detalles d WHERE d.orden_id = o.id "
                        "AND d.tipo IN ('mano_obra', 'servicio')) AS servicios_count FROM ("_s +
                        pagina +
                        u") p CROSS JOIN ordenes_servicio o ON o.id = p.id "
                        "LEFT JOIN clientes c ON c.id = o.cliente_id "
                        "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id ORDER BY o.id DESC"_s;
    return db.rawQuery(sql, args);
}

// The state set of the list's filter as the search in memory applies it: the same sets
// as ordenesCondicionEstado, on the state in lower case.
std::function<bool(const QString &)> ordenesPasaEstado(const QString &filtroEstado)
{
    if (filtroEstado.isEmpty() || filtroEstado == u"Todos"_s)
        return [](const QString &) { return true; };
    const QString filtro = filtroEstado.toLower();
    if (filtro == u"activas"_s || filtro == u"en taller"_s)
        return [](const QString &estado) { return EstadosOrden::fasesEnTaller().contains(estado); };
    // A named filter becomes the one state it stands for: "Listas" tests for "terminado", while
    // "diagnostico" tests for itself. This must stay in step with the SQL condition, or typing a
    // search would change which states a filter shows.
    const QString igual = filtro == u"listas"_s        ? u"terminado"_s
                          : filtro == u"entregadas"_s ? EstadosOrden::kEntregado
                          : filtro == u"canceladas"_s ? EstadosOrden::kCancelado
                                                      : filtro;
    // `igual` is captured by value because the returned function outlives this call.
    return [igual](const QString &estado) { return estado == igual; };
}

} // namespace

// Keeps the search keys until the mark of the data changes. The reference points into the member,
// so it must not be held across a later call, which may rebuild it.
const BuscadorOrdenes &OrdenesDb::buscador()
{
    Database &db = database();
    // The mark is taken before the keys are read. If the data changed in between, the stored mark
    // would be the older one and the next call would read again, rather than trust stale keys.
    const Database::MarcaDatos marca = db.marcaDatos();
    if (!m_buscador || marca != m_marcaBuscador) {
        // Emptied first, so a failed read leaves no old keys behind and the next call tries again.
        m_buscador.reset();
        m_buscador = BuscadorOrdenes::leer(db);
        m_marcaBuscador = marca;
    }
    return *m_buscador;
}

// Two ways lead to the same kind of rows. With a search text the ids come from the keys in memory;
// without one, SQL picks the page. Both end in ordenesFilas, so the columns and counts are the
// same. A negative `limite` means no limit, and a negative `desde` counts as 0.
Rows OrdenesDb::getOrdenesServicio(const QString &filtroEstado, const QString &query, int limite, int desde)
{
    Database &db = database();
    const QString texto = query.trimmed();
    if (!texto.isEmpty()) {
        // Searched in memory on keys read once (again only after a change of the data),
        // then only the page's rows are read, by id.
        const QList<qint64> ids = buscador().filtrar(texto, ordenesPasaEstado(filtroEstado));
        // A start past the end is pulled back to the end, which gives an empty page: with 30
        // matches and `desde` 50, `inicio` is 30 and nothing is left.
        const qsizetype inicio = qMin<qsizetype>(qMax(0, desde), ids.size());
        const QList<qint64> pagina = ids.mid(inicio, limite < 0 ? -1 : limite);
        constexpr qsizetype kPorLectura = 500; // within the 999 values of any SQLite build
        Rows filas;
        // A page of 1200 ids is read as 500, 500 and 200. ordenesFilas sorts only within one read,
        // so the pieces form one newest-first list as long as `pagina` is already in that order.
        for (qsizetype i = 0; i < pagina.size(); i += kPorLectura) {
            const QList<qint64> tramo = pagina.mid(i, kPorLectura);
            QVariantList args;
            args.reserve(tramo.size());
            for (const qint64 id : tramo)
                args << id;
            filas += ordenesFilas(db,
                                  u"SELECT o2.id FROM ordenes_servicio o2 WHERE o2.id IN ("_s +
                                      QStringList(tramo.size(), u"?"_s).join(u", "_s) + u")"_s,
                                  args);
        }
        return filas;
    }
    // Deleted orders are left out here because the outer query in ordenesFilas does not test for
    // them.
    QStringList conditions{u"COALESCE(o2.is_deleted, 0) = 0"_s};
    QVariantList args;
    const QString estado = ordenesCondicionEstado(filtroEstado, args);
    if (!estado.isEmpty())
        conditions << estado;
    // The page is chosen on ids first; only its rows are joined and counted.
    QString pagina =
        u"SELECT o2.id FROM ordenes_servicio o2 WHERE "_s + conditions.join(u" AND "_s) + u" ORDER BY o2.id DESC"_s;
    // The limit applies to ids, before the joins and counts, so the cost follows the page size and
    // not the size of the table. A `limite` of 0 gives no rows.
    if (limite >= 0) {
        pagina += u" LIMIT ? OFFSET ?"_s;
        args << limite << qMax(0, desde);
    }
    return ordenesFilas(db, pagina, args);
}

QMap<QString, int> OrdenesDb::getConteoOrdenesPorEstado()
{
    return ConteoEstados::porEstado(database(), kOrdenes);
}

Rows OrdenesDb::getHistorialMotocicleta(qint64 motocicletaId)
{
    // Along the motorcycle's index; its few orders are sorted, ties newest row first.
    return database().leerFilas(
        u"SELECT id, folio, fecha_ingreso AS fecha, trabajo_realizado, total, estado, kilometraje, "
        "mecanico_asignado AS mecanico_nombre FROM ordenes_servicio WHERE motocicleta_id = ? "
        "AND COALESCE(is_deleted, 0) = 0 ORDER BY fecha_ingreso DESC, id DESC"_s,
        {motocicletaId});
}

QString OrdenesDb::getNextOrdenServicioFolio()
{
    return Folios::siguiente(database(), kOrdenes, u"folio"_s, u"OT-"_s);
}

std::optional<Row> OrdenesDb::getOrdenServicioById(qint64 ordenId)
{
    // Unlike the list, `o.*` brings the photos as well. A deleted order gives nullopt, just like
    // an id that does not exist.
    const Rows rows = database().rawQuery(u"SELECT o.*, "_s + kOrdenesJoinColumnas + kOrdenesJoins +
                                              u" WHERE o.id = ? AND COALESCE(o.is_deleted, 0) = 0 LIMIT 1"_s,
                                          {ordenId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.constFirst();
}

Rows OrdenesDb::getOrdenServicioDetalles(qint64 ordenId)
{
    // The LEFT JOIN keeps labour lines and parts whose product is gone; their `stock_actual` is
    // null. The order by id is the order in which the lines were saved.
    return database().rawQuery(u"SELECT d.*, p.clave AS producto_clave, p.compatibilidad, p.stock AS stock_actual, "
                               "p.unidad_medida FROM orden_servicio_detalles d "
                               "LEFT JOIN productos p ON p.id = d.producto_id WHERE d.orden_id = ? ORDER BY d.id"_s,
                               {ordenId});
}

Rows OrdenesDb::getAbonosOrdenServicio(qint64 ordenId)
{
    return database().rawQuery(u"SELECT * FROM orden_servicio_abonos WHERE orden_id = ? ORDER BY id"_s, {ordenId});
}

Rows OrdenesDb::getHistorialMecanicosOrden(qint64 ordenId)
{
    // Past and present assignments, while getAsignacionesMecanicos gives only those still active.
    return ordenesMecanicos(database(), ordenId, false);
}

Rows OrdenesDb::getAsignacionesMecanicos(qint64 ordenId)
{
    return ordenesMecanicos(database(), ordenId, true);
}

// Header, lines, stock movements and totals share one transaction and one timestamp.
// _guardarOrdenServicio opens no transaction itself, so whoever calls it must already be in one;
// otherwise a refusal halfway would leave stock moved without its line.
qint64 OrdenesDb::saveOrdenServicio(const Row &orden, const Rows &lineas, bool descontarInventario)
{
    Database &db = database();
    const QString ahora = Clock::nowIso();
    return db.transaction(
        [&](Database &tx) { return _guardarOrdenServicio(tx, orden, lineas, descontarInventario, ahora); });
}

namespace {

// Figures of the order that follow from its lines; the caller's values are never stored.
const QStringList kOrdenesCifras{u"costo_refacciones"_s, u"venta_refacciones"_s,        u"mano_obra"_s,    u"total"_s,
                                 u"saldo_pendiente"_s,   u"tiene_partidas_proveedor"_s, u"estado_piezas"_s};

// The kind, origin, product, quantity and prices of a line: what its stock and money depend on.
QString ordenesHuellaLinea(const Row &linea)
{
    // Defaults are filled in and money is compared in cents, so a stored null kind equals
    // "refaccion" and small rounding noise does not count as a change. Two units of product 7 at
    // 150.00, cost 90.00, give "refaccion|local|7|2|15000|9000". Seventeen digits are enough to
    // tell any two quantities apart. Fields outside these six are not compared.
    return QStringList{rowText(linea, u"tipo"_s, u"refaccion"_s).toLower(),
                       rowText(linea, u"tipo_origen"_s, u"local"_s),
                       QString::number(entero(linea, u"producto_id"_s, 0)),
                       QString::number(numero(linea, u"cantidad"_s, 1.0), 'g', 17),
                       QString::number(Dinero::aCentavos(numero(linea, u"precio_unitario"_s, 0.0))),
                       QString::number(Dinero::aCentavos(numero(linea, u"costo_unitario"_s, 0.0)))}
        .join(u'|');
}

// A delivered or cancelled order keeps its lines: the edit must hand them all back as stored.
bool ordenesMismasLineas(const Rows &guardadas, const Rows &lineas)
{
    // With equal sizes, and each stored line used up once matched, the two lists must pair off one
    // to one. Their order does not matter.
    if (guardadas.size() != lineas.size())
        return false;
    QHash<qint64, QString> porId;
    for (const Row &guardada : guardadas)
        porId.insert(rowInt(guardada, u"id"_s), ordenesHuellaLinea(guardada));
    for (const Row &linea : lineas) {
        if (!tieneValor(linea, u"id"_s))
            return false;
        const auto it = porId.constFind(entero(linea, u"id"_s, 0));
        if (it == porId.constEnd() || *it != ordenesHuellaLinea(linea))
            return false;
        // A second line with the same id finds nothing and fails the comparison.
        porId.erase(it);
    }
    return true;
}

} // namespace

// Saves the header first, because the lines need the order's id; then settles stock against the
// lines stored before, replaces the lines, and recalculates the figures from what was written. On
// an edit `lineas` is the complete new list: a stored line missing from it is deleted and its
// stock given back.
qint64 OrdenesDb::_guardarOrdenServicio(Database &db, const Row &orden, const Rows &lineas, bool descontarInventario,
                                        const QString &ahora, const std::optional<TotalesOrden> &sinPartidas)
{
    const bool nueva = !tieneValor(orden, u"id"_s);
    Row copia = orden;
    copia.remove(u"id"_s);
    // Dropped from the header because _recalcularTotalesOrden writes them at the end; a figure
    // sent by a form would otherwise stand until then.
    for (const QString &cifra : kOrdenesCifras)
        copia.remove(cifra);
    // A null state is no state: the stored one (or the column default) stays.
    if (copia.contains(u"estado"_s) && !tieneValor(copia, u"estado"_s))
        copia.remove(u"estado"_s);
    const QString estado = rowText(copia, u"estado"_s);
    qint64 ordenId = 0;
    QString folio;
    qint64 clienteId = entero(orden, u"cliente_id"_s, 0);
    Rows guardadas;
    double anticipo = 0.0;

    if (nueva) {
        // Without a state the column's default applies, so there is nothing to check. An empty
        // text is still a state and does get checked.
        if (copia.contains(u"estado"_s)) {
            const QString rechazo = EstadosOrden::rechazoAlGuardar({}, estado, true);
            if (!rechazo.isEmpty())
                throw RechazoOrden(rechazo);
        }
        // Read from the caller's map and rounded to cents, so the header and the payment row
        // written further down hold the same amount.
        anticipo = centavos(numero(orden, u"anticipo"_s, 0.0));
        if (anticipo < 0)
            throw RechazoOrden(u"El anticipo no puede ser negativo"_s);
        if (copia.contains(u"anticipo"_s))
            copia.insert(u"anticipo"_s, anticipo);
        copia.insert(u"created_at"_s, ahora);
        copia.insert(u"updated_at"_s, ahora);
        // The function may run a second time after a folio conflict. It overwrites the folio in
        // `copia` and sets `ordenId` again, so the second run inserts the same header under the
        // next number.
        folio = insertarConFolio(db, kOrdenes, u"OT-"_s, rowText(orden, u"folio"_s), [&](const QString &elegido) {
            copia.insert(u"folio"_s, elegido);
            ordenId = db.insert(kOrdenes, copia);
        });
    } else {
        ordenId = entero(orden, u"id"_s, 0);
        // Read before the update: the rules for the state change and for the lines depend on the
        // state the order had, not on the one being saved.
        const Row antes = ordenExistente(db, ordenId, u"folio, cliente_id, estado"_s);
        const QString estadoAntes = rowText(antes, u"estado"_s);
        if (copia.contains(u"estado"_s)) {
            const QString rechazo = EstadosOrden::rechazoAlGuardar(estadoAntes, estado, false);
            if (!rechazo.isEmpty())
                throw RechazoOrden(rechazo);
        }
        // Must be read before the lines are deleted below; these rows are the record of what stock
        // each line took.
        guardadas = db.rawQuery(u"SELECT * FROM orden_servicio_detalles WHERE orden_id = ? ORDER BY id"_s, {ordenId});
        if (EstadosOrden::cerrado(estadoAntes)) {
            // Its stock and money are settled: the header may change, the lines may not.
            if (!ordenesMismasLineas(guardadas, lineas))
                throw RechazoOrden(EstadosOrden::rechazoPartidas(estadoAntes));
            // A closed order takes no new stock even if the caller asks for it. Its lines have
            // just been found equal to the stored ones, so the loop below finds no difference in
            // quantity and the ledger stays still.
            descontarInventario = false;
        }
        // Money comes in only through payments; the balance follows the stored deposit.
        copia.remove(u"anticipo"_s);
        copia.insert(u"updated_at"_s, ahora);
        db.update(kOrdenes, copia, u"id = ?"_s, {ordenId});
        // The caller's folio comes first, then the stored one. It names the stock movements, so
        // they match the header just written.
        folio = rowText(orden, u"folio"_s, rowText(antes, u"folio"_s, u"OT-0000"_s));
        // Absent and null differ: an absent `cliente_id` leaves the customer as stored, while a
        // null one clears it, and the notes then say "Cliente".
        if (!orden.contains(u"cliente_id"_s))
            clienteId = rowInt(antes, u"cliente_id"_s);
    }

    const QString notas = ordenesNotas(folio, nombreCliente(db, clienteId));
    const QString motivoSalida = u"Refacción para Orden de Trabajo "_s + folio;
    const QString motivoEntrada = u"Devolución de refacción eliminada de OT "_s + folio;
    // Gives back what a stored line took; a product that is gone takes nothing back.
    const auto devolver = [&](const Row &guardada) {
        // Only a line flagged as taken gives anything back. Without that test, removing a line
        // that never touched stock would add parts that do not exist.
        const qint64 productoId = rowInt(guardada, u"producto_id"_s);
        const double cantidad = rowDouble(guardada, u"cantidad"_s);
        if (productoId < 1 || cantidad <= 0 || rowInt(guardada, u"descontado_inventario"_s) != 1)
            return;
        if (const auto producto = LibroInventario::producto(db, productoId))
            LibroInventario::registrar(db, productoId, *producto, cantidad, motivoEntrada, folio, notas, ahora);
    };
    // Takes `cantidad` of the product; a part that is no longer in the catalogue cannot be taken.
    const auto tomar = [&](qint64 productoId, double cantidad) {
        // Throwing here undoes the whole save, unlike a return, which skips a missing product: an
        // order must not claim a part that no stock entry covers.
        const auto producto = LibroInventario::producto(db, productoId);
        if (!producto)
            throw NoEncontrado(u"Producto no encontrado"_s);
        LibroInventario::registrar(db, productoId, *producto, -cantidad, motivoSalida, folio, notas, ahora);
    };

    QHash<qint64, Row> porId;
    if (!nueva) {
        // Stored lines are split by whether their id comes back. With 10, 11 and 12 stored and
        // only 10 and 12 handed in, 11 returns its stock now, while 10 and 12 wait in `porId` to
        // be compared.
        QSet<qint64> conservados;
        for (const Row &linea : lineas) {
            if (tieneValor(linea, u"id"_s))
                conservados.insert(entero(linea, u"id"_s, 0));
        }
        for (const Row &guardada : guardadas) {
            const qint64 id = rowInt(guardada, u"id"_s);
            if (conservados.contains(id))
                porId.insert(id, guardada);
            else
                devolver(guardada);
        }
        // All lines are deleted and written again below, kept ones included. What is needed from
        // them is already in `guardadas` and `porId`.
        db.remove(kDetalles, u"orden_id = ?"_s, {ordenId});
    }

    for (const Row &linea : lineas) {
        Row fila = linea;
        fila.insert(u"orden_id"_s, ordenId);
        // A kept line that carries its creation date keeps it, although its row is written anew.
        if (!tieneValor(fila, u"created_at"_s))
            fila.insert(u"created_at"_s, ahora);
        const qint64 productoId = entero(linea, u"producto_id"_s, 0);
        const double cantidad = numero(linea, u"cantidad"_s, 1.0);
        const bool esStock = tomaStock(linea, productoId, cantidad);
        // For a line with no stored counterpart the caller's flag counts: 1 means its stock was
        // already taken, so it is not taken again.
        qint64 descontado = entero(linea, u"descontado_inventario"_s, 0);

        const auto previa = tieneValor(linea, u"id"_s) ? porId.constFind(entero(linea, u"id"_s, 0)) : porId.constEnd();
        if (previa != porId.constEnd()) {
            // The stored flag says what this line took, whatever the map claims.
            descontado = rowInt(*previa, u"descontado_inventario"_s);
        }
        // A line that has already taken stock is settled even when `descontarInventario` is false;
        // that argument governs only lines that have taken nothing yet.
        if (previa != porId.constEnd() && descontado == 1) {
            const qint64 productoAntes = rowInt(*previa, u"producto_id"_s);
            const double cantidadAntes = rowDouble(*previa, u"cantidad"_s);
            // From 5 to 3 units the difference is 2, which goes back. From 2 to 6 it is −4, so 4
            // more are taken. An equal quantity writes no ledger entry, and the flag stays 1 in
            // every case.
            if (esStock && productoId == productoAntes) {
                // Same part, new quantity: the ledger moves only by the difference.
                const double diferencia = cantidadAntes - cantidad;
                if (diferencia < 0) {
                    tomar(productoId, -diferencia);
                } else if (diferencia > 0) {
                    if (const auto producto = LibroInventario::producto(db, productoId))
                        LibroInventario::registrar(db, productoId, *producto, diferencia, motivoEntrada, folio, notas,
                                                   ahora);
                }
            } else {
                // Another product, or no longer a stock part: the old take goes back first.
                devolver(*previa);
                // The line starts again from nothing taken. Changing 2 of product 7 into 1 of
                // product 9 returns 2 of the first and takes 1 of the second; a line turned into
                // labour only returns, and its flag ends at 0.
                descontado = 0;
                if (esStock) {
                    tomar(productoId, cantidad);
                    descontado = 1;
                }
            }
        } else if (descontarInventario && esStock && descontado == 0) {
            // Reached by new lines and also by stored ones whose flag is still 0, so an order
            // first saved without touching stock can take its parts on a later save.
            tomar(productoId, cantidad);
            descontado = 1;
        }
        // The flag records what really happened to the stock, and the next edit or removal relies
        // on it. It and `importe` replace whatever the caller sent.
        fila.insert(u"descontado_inventario"_s, descontado);
        fila.insert(u"importe"_s, importeDeLinea(linea));
        // The database assigns the id of the rewritten row, so line ids do not survive a save. A
        // screen has to read the lines again before it edits them further.
        fila.remove(u"id"_s);
        db.insert(kDetalles, fila);
    }

    // Runs after the last line is in, because it reads the lines back from the table.
    const TotalesOrden totales = _recalcularTotalesOrden(db, ordenId, ahora, sinPartidas);
    // The header already holds the deposit; this row enters it as the first payment. With a total
    // of 1500 and a deposit of 500, the balance goes from 1500 to 1000. Edits never come here,
    // since their deposit is dropped above.
    if (nueva && anticipo > 0) {
        const double total = Dinero::aPesos(totales.total);
        db.insert(u"orden_servicio_abonos"_s,
                  Row{{u"orden_id"_s, ordenId},
                      {u"folio_abono"_s, QString(u"ANT-"_s + folio)},
                      {u"monto"_s, anticipo},
                      {u"metodo_pago"_s, rowText(orden, u"metodo_anticipo"_s, u"Efectivo"_s)},
                      {u"saldo_anterior"_s, total},
                      {u"saldo_restante"_s, saldoPendiente(total, anticipo, 0.0)},
                      {u"notas"_s, u"Anticipo inicial de la orden"_s},
                      {u"fecha"_s, ahora}});
    }
    return ordenId;
}

// Adds one line without rewriting the others, so their ids stay as they are. Unlike a full save,
// it ignores any stock flag in `linea`: the flag becomes 1 only if stock is taken here.
void OrdenesDb::agregarPartidaAOrden(qint64 ordenId, const Row &linea, bool descontarInventario)
{
    Database &db = database();
    const QString ahora = Clock::nowIso();
    db.transaction([&](Database &tx) {
        const Row orden = ordenExistente(tx, ordenId, u"folio, cliente_id, estado"_s);
        const QString rechazo = EstadosOrden::rechazoPartidas(rowText(orden, u"estado"_s));
        if (!rechazo.isEmpty())
            throw RechazoOrden(rechazo);
        const QString folio = rowText(orden, u"folio"_s, u"OT-0000"_s);
        Row fila = linea;
        fila.insert(u"orden_id"_s, ordenId);
        fila.insert(u"created_at"_s, ahora);
        const qint64 productoId = entero(linea, u"producto_id"_s, 0);
        const double cantidad = numero(linea, u"cantidad"_s, 1.0);
        int descontado = 0;
        // Labour, supplier parts and lines without a product skip the ledger and are stored with
        // the flag at 0, so removing them later returns nothing.
        if (descontarInventario && tomaStock(linea, productoId, cantidad)) {
            const auto producto = LibroInventario::producto(tx, productoId);
            if (!producto)
                throw NoEncontrado(u"Producto no encontrado"_s);
            const QString cliente = nombreCliente(tx, rowInt(orden, u"cliente_id"_s));
            LibroInventario::registrar(tx, productoId, *producto, -cantidad,
                                       u"Refacción agregada durante servicio "_s + folio, folio,
                                       u"OT: "_s + folio + u" · "_s + cliente, ahora);
            descontado = 1;
        }
        fila.insert(u"descontado_inventario"_s, descontado);
        fila.insert(u"importe"_s, importeDeLinea(linea));
        // An id copied along with the line is dropped, so this is an insertion of a new row even
        // when the line came from another order.
        fila.remove(u"id"_s);
        tx.insert(kDetalles, fila);
        // The totals are read from the table, so the new line must be in it first.
        _recalcularTotalesOrden(tx, ordenId, ahora);
    });
}

// Returns true only when stock went back. False still means the line was removed; a line that
// cannot be removed throws.
bool OrdenesDb::eliminarPartidaDeOrden(qint64 ordenId, qint64 lineaId)
{
    Database &db = database();
    const QString ahora = Clock::nowIso();
    bool devuelta = false;
    db.transaction([&](Database &tx) {
        const Row orden = ordenExistente(tx, ordenId, u"folio, estado"_s);
        const QString rechazo = EstadosOrden::rechazoPartidas(rowText(orden, u"estado"_s));
        if (!rechazo.isEmpty())
            throw RechazoOrden(rechazo);
        // Both ids must match, so a line of another order is reported as not found rather than
        // removed under this order's rules.
        const Rows lineas =
            tx.rawQuery(u"SELECT producto_id, cantidad, descontado_inventario FROM orden_servicio_detalles "
                        "WHERE id = ? AND orden_id = ?"_s,
                        {lineaId, ordenId});
        if (lineas.isEmpty())
            throw NoEncontrado(u"Partida no encontrada"_s);
        const Row &linea = lineas.constFirst();
        const QString folio = rowText(orden, u"folio"_s);
        const qint64 productoId = rowInt(linea, u"producto_id"_s);
        const double cantidad = rowDouble(linea, u"cantidad"_s);
        // The amount returned is the stored quantity, not one given by the caller, so the return
        // equals what the line holds as taken.
        if (productoId > 0 && cantidad > 0 && rowInt(linea, u"descontado_inventario"_s) == 1) {
            // A product that is gone takes nothing back; the line still goes.
            if (const auto producto = LibroInventario::producto(tx, productoId)) {
                LibroInventario::registrar(tx, productoId, *producto, cantidad,
                                           u"Devolución de refacción cancelada en OT "_s + folio, folio,
                                           u"Cancelada en OT: "_s + folio, ahora);
                devuelta = true;
            }
        }
        tx.remove(kDetalles, u"id = ?"_s, {lineaId});
        // Recalculated after the removal. When the last line goes, the totals become 0 and the
        // parts count as "completas".
        _recalcularTotalesOrden(tx, ordenId, ahora);
    });
    return devuelta;
}

// The one place in these operations that writes an order's figures. It works from the stored
// lines, so callers must finish changing them first, and it needs the caller's transaction to keep
// lines and totals together.
TotalesOrden OrdenesDb::_recalcularTotalesOrden(Database &db, qint64 ordenId, const QString &ahora,
                                                const std::optional<TotalesOrden> &sinPartidas)
{
    const Rows lineas = db.rawQuery(u"SELECT tipo, cantidad, precio_unitario, costo_unitario, tipo_origen, "
                                    "surtido_proveedor FROM orden_servicio_detalles WHERE orden_id = ?"_s,
                                    {ordenId});
    // `sinPartidas` supplies the figures only for an order with no lines at all; a single line is
    // enough for the lines to decide. Without it, an order with no lines totals 0.
    const TotalesOrden totales = lineas.isEmpty() && sinPartidas ? *sinPartidas : totalesDeLineas(lineas);
    const double total = Dinero::aPesos(totales.total);
    // The callers have read the order in this transaction.
    const Row dinero = ordenExistente(db, ordenId, u"anticipo, saldo_a_credito"_s);
    // What a delivery on credit moved to the customer's account is no longer owed here.
    const double saldo =
        saldoPendiente(total, rowDouble(dinero, u"anticipo"_s), rowDouble(dinero, u"saldo_a_credito"_s));
    // The balance is rebuilt from the total on each change: with 500 paid, raising the total from
    // 1500 to 1800 raises the balance from 1000 to 1300. "completas" also covers an order with no
    // supplier lines.
    db.update(kOrdenes,
              Row{{u"costo_refacciones"_s, Dinero::aPesos(totales.costoRefacciones)},
                  {u"venta_refacciones"_s, Dinero::aPesos(totales.ventaRefacciones)},
                  {u"mano_obra"_s, Dinero::aPesos(totales.manoObra)},
                  {u"total"_s, total},
                  {u"saldo_pendiente"_s, saldo},
                  {u"tiene_partidas_proveedor"_s, totales.conProveedor ? 1 : 0},
                  {u"estado_piezas"_s, totales.esperandoProveedor ? u"esperando_proveedor"_s : u"completas"_s},
                  {u"updated_at"_s, ahora}},
              u"id = ?"_s, {ordenId});
    return totales;
}
