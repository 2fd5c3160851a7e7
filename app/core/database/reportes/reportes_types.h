#pragma once

#include "database/row.h"

#include <QList>
#include <QString>

#include <optional>

// The figures of the reports, in whole cents, worked out once in the data store.

// The income and profit report of one period.
struct BalanceReporte {
    qint64 ventas = 0;           // counter sales, credit ones included
    qint64 costoVentas = 0;      // sold quantity × the product's current cost
    qint64 manoObra = 0;
    qint64 refacciones = 0;      // workshop parts sold
    qint64 costoRefacciones = 0;
    int numeroVentas = 0;
    int ordenesTerminadas = 0;
    // The money taken in (sales and order payments) by how it came; credit brought none.
    qint64 efectivo = 0;
    qint64 tarjeta = 0;
    qint64 transferencia = 0;
    qint64 credito = 0;

    struct Articulo {
        QString clave; // empty: no sale line named one
        QString descripcion;
        double cantidad = 0.0;
        qint64 importe = 0;
    };
    struct Mecanico {
        QString nombre;
        int ordenes = 0;
        qint64 manoObra = 0;
    };
    QList<Articulo> articulos;   // at most six, most sold first
    QList<Mecanico> mecanicos;   // at most six, most orders first

    // By business type ("tienda", "taller", anything else is both).
    qint64 ingresos(const QString &tipoNegocio) const;
    // May be below zero: a loss is told as one.
    qint64 utilidad(const QString &tipoNegocio) const;
};

// The cash book's totals over the listed movements.
struct TotalesCaja {
    qint64 entradas = 0;
    qint64 salidas = 0;
    qint64 neto() const { return entradas - salidas; }
    static TotalesCaja de(const Rows &movimientos);
};

// One service order still owing, as the receivables list it. A text stored as NULL is
// absent, so the screen and the reminder put their own words in its place.
struct OrdenPorCobrar {
    qint64 id = 0;
    QString folio;
    qint64 clienteId = 0;
    std::optional<QString> clienteNombre;
    QString clienteTelefono;
    QString fechaIngreso;
    QString fechaEstimadaEntrega;
    double total = 0.0;
    double anticipo = 0.0;
    double saldoPendiente = 0.0;
    QString estado;
    std::optional<QString> motoModelo;
    QString motoPlacas;
};
using OrdenesPorCobrar = QList<OrdenPorCobrar>;

// The receivables' totals over the listed orders.
struct ResumenCobranza {
    qint64 total = 0;
    int clientes = 0; // distinct customers
    static ResumenCobranza de(const OrdenesPorCobrar &ordenes);
};
