#pragma once

#include "database/area_db.h"
#include "database/caja/caja_types.h"

// Cash movements and their concepts, the day and shift summaries, the cash cut.
// Refusals throw RechazoCaja (database/caja/caja_types.h), a DbError with the screen's text;
// a write naming an id that matches no row throws NoEncontrado.
class CajaDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    qint64 insertMovimientoCaja(const Row &movimiento);
    // The one writer of a cash movement, also inside a caller's transaction (a cancelled
    // order's deposit given back): fills `created_at`, `fecha` and the folio when absent
    // and keeps the amount in whole cents; returns the new id.
    static qint64 registrarMovimiento(Database &db, const Row &movimiento);
    int deleteMovimientoCaja(qint64 id);  // refused for a movement of a closed cut
    // A day or month prefix wins over the range; a range needs both ends.
    Rows getMovimientosCaja(const QString &fecha = {}, const QString &fechaInicio = {},
                            const QString &fechaFin = {}, const QString &tipo = {});
    Rows getConceptosCaja(const QString &tipo);
    Rows getAllConceptosCaja(const QString &tipo = {});
    qint64 insertConceptoCaja(const QString &nombre, const QString &tipo);
    int updateConceptoCaja(qint64 id, int isActivo, const QString &nombre);

    Row getResumenCorteCaja(const QString &dia);
    static Row getResumenCorteCaja(Database &db, const QString &dia);
    // Its "turnoVacio" says whether cerrarCorteCaja would refuse the shift as empty.
    Row getResumenTurnoActual();
    Row validarSalidaDinero(const QString &formaPago, double monto);

    // An empty shift throws TurnoYaCerrado.
    Row cerrarCorteCaja(const QString &observaciones, double efectivoReal);
    Rows getHistorialCortes();
};
