#pragma once

#include "database/area_db.h"
#include "database/reportes/reportes_types.h"

#include <QDate>

// The report queries of the reports screens.
class ReportesDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    Row getReporteInventarioRotacion();
    static Row getReporteInventarioRotacion(Database &db);
    // Largest balance first; only orders of a customer on record, not cancelled or deleted.
    OrdenesPorCobrar getReporteCuentasPorCobrar();
    static OrdenesPorCobrar getReporteCuentasPorCobrar(Database &db);
    // Besides the mechanic rows and the states, "totalesConcluidas": the period's finished
    // or delivered orders counted once each, with their labour, parts and totals.
    Row getReporteTallerProductividad(const QString &periodo);
    static Row getReporteTallerProductividad(Database &db, const QString &periodo);

    // The income and profit of a period ("Hoy", "Esta Semana", "Este Mes", "Histórico") as
    // of `hoy`: six reads summed in cents. A failed read throws.
    BalanceReporte getReporteBalance(const QString &periodo, const QDate &hoy);
    static BalanceReporte getReporteBalance(Database &db, const QString &periodo, const QDate &hoy);
};
