#pragma once

#include "database/row.h"

#include <QWidget>

#include <optional>

class AppBar;
class QFrame;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// One quote, read-only: header, customer and motorcycle, lines, totals with the estimated
// margin, notes and photos; from here its state changes, it is deleted, edited, printed,
// sent, and converted into a sale or a service order. Closes with true after a delete.
class CotizacionDetalleScreen : public QWidget {
    Q_OBJECT
public:
    explicit CotizacionDetalleScreen(int cotizacionId, QWidget *parent = nullptr);

    int cotizacionId() const { return m_cotizacionId; }
    bool cargando() const { return m_cargando; }
    const std::optional<Row> &cotizacion() const { return m_cotizacion; }
    const Rows &lineas() const { return m_lineas; }

    void _cargarDatos();
    void _cambiarEstado(const QString &estado);
    void _confirmarEliminar();
    void _convertirEnVenta();
    void _convertirEnOrdenServicio();
    void _editar();

private:
    void _mostrar();
    QWidget *_encabezado(QWidget *parent);
    QWidget *_cliente(QWidget *parent);
    QWidget *_partidas(QWidget *parent);
    QWidget *_totales(QWidget *parent);
    QWidget *_pie(QWidget *parent);
    QWidget *_fotos(QWidget *parent);
    bool _convertida() const;
    void _cerrarConResultado();

    int m_cotizacionId = 0;
    bool m_cargando = true;
    std::optional<Row> m_cotizacion;
    Rows m_lineas;
    AppBar *m_appBar = nullptr;
    QStackedWidget *m_raiz = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QList<QWidget *> m_acciones;
};
