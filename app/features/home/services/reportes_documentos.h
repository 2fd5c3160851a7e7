#pragma once

#include "database/reportes/reportes_types.h"
#include "database/row.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The letter PDFs of the reports and the receivables reminder, from the figures a screen
// holds. Each PDF throws Pdf::ErrorDocumento when it cannot be drawn.
namespace ReportesDocumentos {

QString trabajoBalance(const QString &periodo); // "Reporte_Ravelto_<period>.pdf"
inline constexpr auto kTrabajoCaja = "Reporte_Caja_Gastos.pdf";
inline constexpr auto kTrabajoCobranza = "Reporte_Cuentas_Por_Cobrar.pdf";
inline constexpr auto kTrabajoInventario = "Reporte_Inventario.pdf";
inline constexpr auto kTrabajoTaller = "Reporte_Productividad_Taller.pdf";
inline constexpr int kFilasPdfInventario = 25;

QByteArray pdfBalance(const BalanceReporte &balance, const QString &tipoNegocio, const QString &periodo,
                      const QDate &hoy);

// `filtro` as the screen holds it ("todos", "entrada", "salida").
QByteArray pdfCaja(const Rows &movimientos, const TotalesCaja &totales, const QString &negocio,
                   const QString &periodo, const QString &filtro, const QDate &hoy);

QByteArray pdfCobranza(const OrdenesPorCobrar &ordenes, const ResumenCobranza &resumen, const QString &negocio, const QDate &hoy);

// From the inventory report's figures (`resumenAlmacen`, `topVendidos`): the warehouse
// totals and the first best sellers.
QByteArray pdfInventario(const Row &resumen, const QVariantList &topVendidos, const QString &negocio,
                         const QDate &hoy);
// From the workshop report's figures: the period's totals and every mechanic row.
QByteArray pdfTaller(const Row &totales, const QVariantList &mecanicos, const QString &periodo,
                     const QString &negocio, const QDate &hoy);

// A stored quantity as the reports show pieces: rounded, no decimals.
QString piezas(const QVariant &valor);

// The heading's business name: the settings row's, "Ravelto" when the row has none.
QString negocioDelReporte(const Row &configuracion);

// The payment reminder of one order, greeting in the shop's name.
QString mensajeRecordatorio(const OrdenPorCobrar &orden, const QString &negocio);

} // namespace ReportesDocumentos
