#pragma once

#include "database/row.h"
#include "platform/platform_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

// The cash cut ticket on a 58 mm roll: the Z ticket of a closed cut (from its stored row)
// or the pre-cut of the live shift, for signing by the cashier and a supervisor.
namespace CorteTicket {

struct Datos {
    bool preCorte = false;
    QString folio;
    QString fecha; // as printed
    QString cajero;
    double entradasEfectivo = 0;
    double ventasEfectivo = 0;
    double tallerEfectivo = 0;
    double salidasEfectivo = 0;
    double efectivoEsperado = 0;
    double efectivoContado = 0;
    double diferencia = 0;
    double totalVentas = 0;
    double ventasTarjeta = 0;
    double ventasTransferencia = 0;
    double totalTaller = 0;
    double tallerTarjeta = 0;
    double tallerTransferencia = 0;
    QString observaciones;
};

// A stored `cortes_caja` row: its own figures and closing time, never today's.
Datos deCorte(const Row &corte);
// The open shift's summary with the counted cash and observations of the dialog.
Datos dePreCorte(const Row &resumen, double contado, const QString &observaciones, const QDateTime &ahora);

// The page: 58 mm wide, 2 mm margins, as long as its content. Throws Pdf::ErrorDocumento
// when it cannot be drawn.
QByteArray pdf(const Datos &datos, const Row &configuracion);
// folio + "_" + date + ".pdf", reduced to what a job name may hold.
QString nombreTrabajo(const Datos &datos);

// Reads the settings row and builds the ticket (a failure throws here, before any
// dialog), then shows the system print dialog; `listo` gets true when printed, false
// when the cashier cancelled it, a failed result when the dialog could not open.
void imprimir(QObject *context, const Datos &datos, std::function<void(PlatformResult<bool>)> listo);

} // namespace CorteTicket
