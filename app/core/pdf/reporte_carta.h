#pragma once

#include "pdf/pagina_carta.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The one writer of the letter reports: a heading row (lines at the left, lines at the
// right), an optional grey totals box of texts spread across the width, free sections and
// an optional gridded table whose filled header row repeats on every page it continues on.
// Margins of 32 points on every side.
namespace Pdf::Reporte {

inline constexpr double kMargen = 32.0;

struct Linea {
    QString texto;
    double puntos = 10.0;
    bool negrita = false;
    QColor color = Qt::black;
};

struct TablaReporte {
    QStringList encabezados;
    QList<double> pesos; // one per column; empty: equal shares
    QColor fondoEncabezado;
    QList<QStringList> filas;
    Qt::Alignment alineacionCeldas = Qt::AlignLeft;
};

struct Reporte {
    QList<Linea> izquierda;
    QList<Linea> derecha;
    double separacionEncabezado = 16.0;
    QList<Linea> totales; // empty: no totals box
    double rellenoTotales = 12.0;
    QList<Pdf::Carta::BloquePtr> secciones;
    TablaReporte tabla; // no header cells: no table
};

Pdf::Carta::BloquePtr linea(const Linea &linea, Qt::Alignment alineacion = Qt::AlignLeft);

// Throws ErrorDocumento when the writer cannot draw it.
QByteArray pdf(const Reporte &reporte, const QString &titulo);

} // namespace Pdf::Reporte
