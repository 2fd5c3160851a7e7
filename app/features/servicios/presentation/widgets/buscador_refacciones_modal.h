#pragma once

#include "database/row.h"
#include "features/servicios/services/busqueda_refacciones.h"
#include "widgets/bottom_sheet.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The sheet in which a spare part is picked for a line: a product of the store's own
// stock (the rows the caller passes, filtered in memory) or an item of a supplier
// catalogue. A tap on a result asks for the price and the quantity; confirming closes the
// sheet and then calls `onSeleccionar` once. Closing without a pick calls nothing, and a
// supplier answer that arrives after the close, or after a newer query, is dropped.
class BuscadorRefaccionesModal : public BottomSheet {
    Q_OBJECT
public:
    using OnSeleccionar = std::function<void(const Row &item, double cantidad, double precioUnitario)>;
    // Asks the catalogues for a text; `listo` gets the outcome only while `contexto` lives.
    // May throw when the providers cannot be read.
    using Buscador = std::function<void(QObject *contexto, const QString &texto,
                                        std::function<void(ResultadoConsultaExterna)> listo)>;
    static constexpr int kTarjetasPorTramo = 60;

    BuscadorRefaccionesModal(QWidget *parent, CatalogoRefacciones productosLocales, const QString &textoAccion,
                             OnSeleccionar onSeleccionar, Buscador buscador = {});

    // Opens the sheet over `parent`, deleted when it closes.
    static BuscadorRefaccionesModal *show(QWidget *parent, CatalogoRefacciones productosLocales,
                                          const QString &textoAccion, OnSeleccionar onSeleccionar,
                                          Buscador buscador = {});
    // The same over product rows (NULL columns absent).
    static BuscadorRefaccionesModal *show(QWidget *parent, const Rows &productosLocales, const QString &textoAccion,
                                          OnSeleccionar onSeleccionar, Buscador buscador = {})
    {
        return show(parent, CatalogoRefacciones::deFilas(productosLocales), textoAccion, std::move(onSeleccionar),
                    std::move(buscador));
    }

    const BusquedaRefacciones &estado() const { return m_estado; }
    int tabSeleccionada() const { return _tabSeleccionada; }
    // Store cards below the view still waiting to be filled for the last keystroke.
    bool tarjetasPendientes() const { return m_llenas < m_mostrados; }
    void seleccionarTab(int tab);
    void _ejecutarBusquedaExterna();

    void done(int result) override;

private:
    class TarjetaLocal;

    void _filtrarLocal();
    void _buildListaLocal();
    void mostrarMasLocales();
    void rellenarLocales(int cuantas);
    int tarjetasEnVista(int desdeY) const;
    void ajustarVerMas();
    void _buildListaExterna();
    void _seleccionarPrecioLocal(const ProductoRefaccion &producto);
    void _seleccionarProductoExterno(const ProductoExterno &item);
    void abrirEleccion();
    void redibujarEleccion();
    void confirmarEleccion();
    void redibujarTabs();
    TarjetaLocal *tarjetaLocal(int i);
    QWidget *tarjetaExterna(const ProductoExterno &item, QWidget *parent);
    QWidget *construirBuscador();
    QWidget *construirEleccion();

    BusquedaRefacciones m_estado;
    QString m_textoAccion;
    OnSeleccionar m_onSeleccionar;
    Buscador m_buscador;
    int _tabSeleccionada = 0;
    int m_mostrados = 0;

    // The pick being confirmed.
    std::optional<ProductoRefaccion> m_eleccionLocal;
    std::optional<ProductoExterno> m_eleccionExterna;
    BusquedaRefacciones::Sugerencia m_sugerencia;
    double m_precioInicial = 0.0;
    int m_cantidad = 1;
    // The pick handed over when the sheet has closed; at most one per opening.
    std::optional<Row> m_entregaItem;
    double m_entregaCantidad = 0.0;
    double m_entregaPrecio = 0.0;
    bool m_entregado = false;

    QStackedWidget *m_paginas = nullptr;
    QPushButton *m_tabTienda = nullptr;
    QPushButton *m_tabProveedor = nullptr;
    QLineEdit *_busquedaCtrl = nullptr;
    QToolButton *m_buscarProveedores = nullptr;
    QStackedWidget *m_listas = nullptr;
    QStackedWidget *m_local = nullptr;
    QVBoxLayout *m_localLayout = nullptr;
    QWidget *m_localLista = nullptr;
    // Store cards are kept and refilled at each keystroke: building them is what costs.
    // Those that can be in view are refilled at once; those below it a few at a time right
    // after, or all at once when the list is scrolled, so none is seen before it is refilled.
    QList<TarjetaLocal *> m_tarjetasLocales;
    int m_llenas = 0;  // cards showing the current results, from the first
    int m_alturaMinima = 1;
    QTimer *m_relleno = nullptr;
    QScrollArea *m_localScroll = nullptr;
    QPushButton *m_verMas = nullptr;
    QStackedWidget *m_externa = nullptr;
    QVBoxLayout *m_externaLayout = nullptr;
    QWidget *m_externaLista = nullptr;
    QLabel *m_mensaje = nullptr;

    QLabel *m_eleccionTitulo = nullptr;
    QLabel *m_eleccionSubtitulo = nullptr;
    QLabel *m_eleccionDetalle = nullptr;
    QWidget *m_resumen = nullptr;
    QLabel *m_resumenCosto = nullptr;
    QLabel *m_resumenRegla = nullptr;
    QLabel *m_resumenMargen = nullptr;
    QLabel *m_resumenGanancia = nullptr;
    QLabel *m_precioRotulo = nullptr;
    QLabel *m_precioAyuda = nullptr;
    QLineEdit *m_precio = nullptr;
    QLabel *m_precioError = nullptr;
    QLabel *m_cantidadRotulo = nullptr;
    QLabel *m_cantidadTexto = nullptr;
    QPushButton *m_confirmar = nullptr;
};
