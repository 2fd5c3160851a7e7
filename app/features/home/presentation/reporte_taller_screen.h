#pragma once

#include "database/row.h"

#include <QWidget>

class MarcoReporte;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
enum class Icono : char16_t;

// The workshop's productivity over a period: the finished or delivered orders of each
// mechanic, the workshop's totals (each order once) and the period's orders by state,
// printed as a letter PDF with the totals and the mechanics.
class ReporteTallerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoUnaFila = 600;
    static constexpr int kAnchoEstados = 420;

    explicit ReporteTallerScreen(QWidget *parent = nullptr);

    MarcoReporte *marco() const { return m_marco; }
    QString periodo() const;
    const QVariantList &mecanicos() const { return m_mecanicos; }
    const QVariantList &estados() const { return m_estados; }
    const Row &totales() const { return m_totales; }
    bool metricasEnUnaFila() const { return m_unaFila; }
    // The width of one state card at the page's width.
    int anchoTarjetaEstado() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarDatos();
    void _mostrar();
    void _ponerMetricas();
    void _ponerEstados();
    QWidget *_buildMetricCard(const QString &titulo, const QString &valor, Icono icono, const QColor &color,
                              const QString &fondo, const QString &nombre);
    QWidget *_tarjetaMecanico(const Row &m);
    QWidget *_tarjetaEstado(const Row &e);
    void _imprimirReportePDF();

    MarcoReporte *m_marco = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QGridLayout *m_rejillaMetricas = nullptr;
    QList<QWidget *> m_metricas;
    QGridLayout *m_rejillaEstados = nullptr;
    QList<QWidget *> m_tarjetasEstado;
    bool m_unaFila = true;
    int m_columnasEstados = 0;
    QLabel *m_pieTitulo = nullptr;
    QLabel *m_pieTotal = nullptr;
    QPushButton *m_exportar = nullptr;
    QVariantList m_mecanicos;
    QVariantList m_estados;
    Row m_totales;
    QString m_periodoMostrado;
};
