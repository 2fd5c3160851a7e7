#pragma once

#include "database/area_db.h"
#include "database/database.h"
#include "database/ordenes/buscador_ordenes.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/orden_types.h"
#include "database/ordenes/productos_refaccion.h"

#include <QMap>

#include <optional>

// A payment made by a sale that settles the order: its row shows the sale's folio and
// names the sale, and the cash summaries count that money once, on the sale.
struct AbonoPorVenta {
    qint64 ventaId = 0;
    QString folio;
};

// What a delivery on credit did: the account it opened, the amount moved to it and the
// customer's balance afterwards.
struct EntregaACredito {
    qint64 creditoId = 0;
    double monto = 0.0;
    double saldoCliente = 0.0;
    QString folio;
};

// Service orders: the list and counts, folios, the save with its lines, live lines,
// states, payments, cancellation and mechanic assignment.
// Refusals throw RechazoOrden (database/ordenes/orden_types.h), a DbError with a Spanish message;
// a write on an order, line or product that is gone throws NoEncontrado. The moves between
// states follow the table of database/ordenes/estados_orden.h. The order's totals and
// balance always follow from its lines (OrdenComun::totalesDeLineas), never from the
// figures of the caller's map.
class OrdenesDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    // Order list, newest first; `filtroEstado` "activas", "listas", "entregadas", "canceladas",
    // a state, or empty/"Todos" for all; `limite` < 0 lists every order (one page otherwise).
    Rows getOrdenesServicio(const QString &filtroEstado = {}, const QString &query = {}, int limite = -1,
                            int desde = 0);
    QMap<QString, int> getConteoOrdenesPorEstado();
    // Reads the search keys now (when they are not fresh), so the next search is quick.
    void prepararBusqueda() { buscador(); }
    QString getNextOrdenServicioFolio();
    std::optional<Row> getOrdenServicioById(qint64 ordenId);
    Rows getOrdenServicioDetalles(qint64 ordenId);
    Rows getAbonosOrdenServicio(qint64 ordenId);
    Rows getHistorialMecanicosOrden(qint64 ordenId);
    Rows getAsignacionesMecanicos(qint64 ordenId);
    // A motorcycle's live orders of every state, newest reception first: `id`, `folio`,
    // `fecha` (the reception), `trabajo_realizado`, `total`, `estado`, `kilometraje` and
    // `mecanico_nombre` (the assigned mechanic's text).
    Rows getHistorialMotocicleta(qint64 motocicletaId);
    qint64 saveOrdenServicio(const Row &orden, const Rows &lineas, bool descontarInventario);
    void agregarPartidaAOrden(qint64 ordenId, const Row &linea, bool descontarInventario);
    // True when the line's stock went back (its product still exists).
    bool eliminarPartidaDeOrden(qint64 ordenId, qint64 lineaId);
    // "cancelado" (any case) is cancelarOrdenServicio with its defaults: a deposit is kept.
    void updateEstadoOrdenServicio(qint64 ordenId, const QString &estado);
    // One transaction: the stock of its parts back, its mechanics released, the deposit
    // given back as a cash withdrawal or kept with a note, the state "cancelado".
    void cancelarOrdenServicio(qint64 ordenId, const QString &motivo = QStringLiteral("Cancelada por el usuario"),
                               AnticipoAlCancelar anticipo = AnticipoAlCancelar::Conservar);
    Row registrarAbonoOrdenServicio(qint64 ordenId, double monto, const QString &metodoPago, const QString &notas);
    // Delivers the order on credit in one transaction: its balance becomes a "TALLER" account
    // of the customer (CreditosDb's writer), the order is delivered, and its balance moves to
    // `saldo_a_credito` (with `credito_id`), so the debt is owed once, on the account. Refused
    // without a customer, without a balance, for an order already charged to credit, for a
    // move the state table refuses, and for negative days.
    EntregaACredito entregarACredito(qint64 ordenId, int diasCredito);
    void asignarMecanicosAOrden(qint64 ordenId, const QList<qint64> &mecanicoIds,
                                const std::optional<QString> &notas = std::nullopt);
    // The products a part is picked from on the order form, the order detail and the quote
    // editor (their parts search filters them in memory): every live product, by description,
    // as compact typed records.
    CatalogoRefacciones getProductosParaRefacciones();

    // The order form's save, one unit: the order and its lines (with their stock and the
    // deposit of a new order), the mechanics, and the source quote marked "convertida".
    // Any failure leaves nothing. A quote already "convertida" or "rechazada" is refused.
    // An empty `mecanicoIds` releases the order's active assignments, if it has any.
    // Only the form's columns are taken (another key is refused); every value is bound.
    struct GuardadoFormulario {
        qint64 id = 0;
        QString folio;
    };
    GuardadoFormulario guardarOrdenFormulario(const Row &orden, const Rows &lineas, bool descontarInventario,
                                              const QList<qint64> &mecanicoIds,
                                              std::optional<qint64> cotizacionId = std::nullopt);

    // The save inside a transaction the caller holds (the quote conversion uses it).
    // `sinPartidas`: the totals an order without any line keeps (a converted quote's own).
    // The one writer of an order's payments, inside a transaction the caller holds (a sale
    // that settles the order uses it).
    static Row _registrarAbono(Database &db, qint64 ordenId, double monto, const QString &metodoPago,
                               const QString &notas, const QString &ahora, const AbonoPorVenta &venta = {});

    static qint64 _guardarOrdenServicio(Database &db, const Row &orden, const Rows &lineas, bool descontarInventario,
                                        const QString &ahora,
                                        const std::optional<OrdenComun::TotalesOrden> &sinPartidas = std::nullopt);

private:
    // The list's search keys, read again when the data's mark has moved since.
    const BuscadorOrdenes &buscador();
    std::optional<BuscadorOrdenes> m_buscador;
    Database::MarcaDatos m_marcaBuscador;

    // The one writer of the order's totals, balance and supplier flags, from its stored lines.
    static OrdenComun::TotalesOrden
    _recalcularTotalesOrden(Database &db, qint64 ordenId, const QString &ahora,
                            const std::optional<OrdenComun::TotalesOrden> &sinPartidas = std::nullopt);
};
