#pragma once

#include "features/inventario/services/valuacion_inventario.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTableView;
class ValuacionModelo;

// What the stock on hand cost and would bring: four figures over all products, the
// products in view (search, category, stock filter, sort) as a wide table or narrow
// cards, and their CSV. It only reads.
class ValuacionInventarioScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoAmplio = 900;

    struct _KpiItem {
        QString label;
        QString valor;
        QString caption;
        QString icono; // a glyph name of the icon font
        QColor acento;
    };

    explicit ValuacionInventarioScreen(QWidget *parent = nullptr);

    void _cargarDatos();
    void _aplicarFiltros();
    void _exportarAExcel();

    void elegirCategoria(const QString &categoria);
    void elegirFiltroStock(const QString &filtro);
    void elegirOrden(const QString &orden);

    const ValuacionInventario &valuacion() const { return m_valuacion; }
    const std::vector<int> &vista() const { return m_vista; }
    QList<_KpiItem> kpis() const;
    QString lineaEnVista() const;
    QString avisoSinCosto() const; // empty while hidden
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error; }
    QString filtroStock() const { return m_filtroStock; }
    QString categoria() const { return m_categoria; }
    QString orden() const { return m_orden; }
    QLineEdit *campoBusqueda() const { return m_busqueda; }
    // "cargando", "tabla", "tarjetas", "vacio" or "error".
    QString cuerpoVisible() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildFiltrosBar(QWidget *parent);
    void ponerKpis();
    void ponerCategorias();
    void ponerChips();
    void mostrar();

    ValuacionInventario m_valuacion;
    std::vector<int> m_vista;
    bool m_cargando = true;
    bool m_cargado = false;
    QString m_error; // why the first load failed
    QString m_categoria = ValuacionInventario::kTodas;
    QString m_filtroStock = QStringLiteral("con_stock");
    QString m_orden = QStringLiteral("inversion_desc");

    QPushButton *m_exportar = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QGridLayout *m_kpiRejilla = nullptr;
    QList<QWidget *> m_kpiTarjetas;
    QLineEdit *m_busqueda = nullptr;
    QComboBox *m_categorias = nullptr;
    QComboBox *m_ordenes = nullptr;
    QList<QPushButton *> m_chips;
    QLabel *m_enVista = nullptr;
    QLabel *m_sinCosto = nullptr;
    QStackedWidget *m_filas = nullptr;
    QTableView *m_tabla = nullptr;
    QListView *m_tarjetas = nullptr;
    ValuacionModelo *m_modelo = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_errorTexto = nullptr;
};
