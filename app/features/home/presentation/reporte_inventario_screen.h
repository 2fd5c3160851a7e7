#pragma once

#include "database/row.h"

#include <QWidget>

class MarcoReporte;
class QGridLayout;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
enum class Icono : char16_t;

// The inventory over all history: the best sellers, the warehouse's totals and the
// products at or below their minimum (each opens its product page), printed as a letter
// PDF with the totals and the first best sellers.
class ReporteInventarioScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoUnaFila = 640;

    explicit ReporteInventarioScreen(QWidget *parent = nullptr);

    MarcoReporte *marco() const { return m_marco; }
    const QVariantList &topVendidos() const { return m_topVendidos; }
    const QVariantList &stockBajo() const { return m_stockBajo; }
    const Row &resumen() const { return m_resumen; }
    QTabBar *pestanas() const { return m_pestanas; }
    // Whether the four boxes stand in one row.
    bool cajasEnUnaFila() const { return m_unaFila; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarDatos();
    void _mostrar();
    void _ponerCajas();
    QWidget *_buildInfoBox(const QString &titulo, const QString &valor, const QString &nombre, Icono icono,
                           const QColor &color);
    QWidget *_tarjetaVendido(const Row &p, int posicion, QWidget *parent);
    QWidget *_tarjetaStockBajo(const Row &p, QWidget *parent);
    void _abrirProducto(const Row &producto);
    void _imprimirReportePDF();

    MarcoReporte *m_marco = nullptr;
    QWidget *m_cajas = nullptr;
    QGridLayout *m_rejillaCajas = nullptr;
    QList<QWidget *> m_listaCajas;
    bool m_unaFila = true;
    QTabBar *m_pestanas = nullptr;
    QStackedWidget *m_vistas = nullptr;
    QVBoxLayout *m_columnaVendidos = nullptr;
    QVBoxLayout *m_columnaBajo = nullptr;
    QWidget *m_vacioVendidos = nullptr;
    QWidget *m_vacioBajo = nullptr;
    QWidget *m_listaVendidos = nullptr;
    QWidget *m_listaBajo = nullptr;
    QVariantList m_topVendidos;
    QVariantList m_stockBajo;
    Row m_resumen;
};
