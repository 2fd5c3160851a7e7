#pragma once

#include "database/reportes/reportes_types.h"

#include <QWidget>

class MarcoReporte;
class QGridLayout;
class QVBoxLayout;
enum class Icono : char16_t;

// The income and profit of the business over a period: counter sales, labour and parts,
// an approximate profit, the money by payment method, the most sold items and the most
// productive mechanics; printed as a one-page letter PDF. Opened with the business type.
class ReportesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportesScreen(const QString &tipoNegocio, QWidget *parent = nullptr);

    MarcoReporte *marco() const { return m_marco; }
    const BalanceReporte &balance() const { return m_balance; }
    QString periodo() const;

private:
    void _cargarDatos();
    void _mostrar();
    void _imprimirReportePdf();
    QWidget *_buildMetricTile(const QString &label, const QString &monto, Icono icono, const QColor &color,
                              const QString &nombre);
    QWidget *_buildPagoRow(const QString &label, const QString &monto, Icono icono, const QColor &color,
                           const QString &nombre);
    QWidget *_buildMiniBadge(const QString &texto, const QString &nombre);

    QString m_tipoArgumento;
    QString m_tipoNegocio = QStringLiteral("hibrido");
    MarcoReporte *m_marco = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_columna = nullptr;
    BalanceReporte m_balance;
    QString m_periodoMostrado; // the period of the figures on screen
};
