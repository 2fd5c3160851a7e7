#pragma once

#include "database/area_db.h"

// The report queries of the reports screens.
class ReportesDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    Row getReporteInventarioRotacion();
    Rows getReporteCuentasPorCobrar();
    Row getReporteTallerProductividad(const QString &periodo);
};
