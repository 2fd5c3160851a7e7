#pragma once

#include "features/inventario/services/catalogo_inventario.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppBar;
class BarraCategorias;
class MiniaturasProducto;
class ProductosListaModelo;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// The product catalogue: a card per product, narrowed by a search, a stock chip and a
// category chip whose labels carry live counts. It only reads; the screens it opens write,
// and the list reads again (only the changed products) when they close.
class ProductosListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 720;
    static inline const QString kTodos = CatalogoInventario::kTodos;
    static inline const QString kBajoStock = CatalogoInventario::kBajoStock;
    static inline const QString kAgotados = CatalogoInventario::kAgotados;

    explicit ProductosListScreen(const QString &filtroStockInicial = {}, QWidget *parent = nullptr);
    ~ProductosListScreen() override;

    // What the list holds and shows (tests and the cards).
    const CatalogoInventario &catalogo() const { return m_catalogo; }
    const QList<int> &mostrados() const { return m_mostrados; }
    ProductoInventario mostrado(int fila) const { return m_catalogo.producto(m_mostrados.at(fila)); }
    QString filtroStock() const { return m_filtroStock; }
    QString categoriaSeleccionada() const { return m_categoria; }
    bool cargando() const { return m_cargando; }
    QLineEdit *campoBusqueda() const { return m_busqueda; }
    QListView *lista() const { return m_lista; }
    BarraCategorias *barraCategorias() const { return m_barraCategorias; }

    void _cargarProductos();
    void _filtrarProductos();
    int _countBajoStock() const { return m_catalogo.bajoStock(); }
    int _countAgotados() const { return m_catalogo.agotados(); }

    // A card was tapped: the detail of its product, read whole.
    void abrirDetalle(int fila);
    void abrirNuevo();
    void abrirRecepcion();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildStockFilterChip(const QString &filtro, QWidget *parent);
    void seleccionarStock(const QString &filtro);
    void seleccionarCategoria(const QString &categoria);
    void ponerChipsStock();
    void mostrar();
    void colocarBotonFlotante();

    CatalogoInventario m_catalogo;
    QList<int> m_mostrados;
    QString m_filtroStock;
    QString m_categoria = CatalogoInventario::kTodos;
    bool m_cargando = true;
    QString m_error; // the reason the first load failed; empty when it did not

    AppBar *m_appBar = nullptr;
    QLineEdit *m_busqueda = nullptr;
    QList<QPushButton *> m_chipsStock;
    BarraCategorias *m_barraCategorias = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    ProductosListaModelo *m_modelo = nullptr;
    MiniaturasProducto *m_miniaturas = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_errorTexto = nullptr;
    QWidget *m_panelError = nullptr;
    QPushButton *m_nuevo = nullptr;
};
