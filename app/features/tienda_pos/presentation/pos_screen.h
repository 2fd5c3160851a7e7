#pragma once

#include "core/database/row.h"
#include "features/tienda_pos/services/pos_estado.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppBar;
struct ProductoExterno;
class EtiquetaElidida;
class MiniaturasProducto;
class PosCatalogoDelegado;
class PosCatalogoModelo;
class PosCarritoSheet;
class PosCobroSheet;
class VentaTicketAcciones;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class BarraCategorias;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The counter sale screen, opened empty or with a quote or a service order (its header
// and lines) to charge. It draws the state of PosEstado: the catalogue with its search,
// chips and scanner entry, the link banner, the customer bar and the cart.
class PosScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoAmplio = 900;

    PosScreen(const Row &encabezado = {}, const Rows &lineas = {}, QWidget *parent = nullptr);
    ~PosScreen() override;

    Row encabezado() const { return m_encabezado; }
    Rows lineas() const { return m_lineas; }
    const PosEstado &estado() const { return m_estado; }
    bool layoutAmplio() const { return m_amplio; }

    void _cargarProductos();
    void _filtrarProductos();
    void _onSearchSubmitted(const QString &texto);
    void _agregarAlCarrito(const ProductoPos &producto);
    // `despues` runs once a customer was picked (not when the picker was left).
    void _abrirSelectorClientes(std::function<void()> despues = {});
    void _seleccionarCliente(const std::optional<Row> &cliente);
    void _desvincular();
    void _enfocarBuscadorSiEsDesktop(bool seleccionarTodo = false);
    // A product's photo and data large; the supplier catalogue query; a supplier item's card.
    void _mostrarModalDetalleFoto(const ProductoPos &producto);
    void _mostrarModalConsultaExterna();
    void _mostrarModalDetalleFotoExterno(const ProductoExterno &producto, bool autoCompartir = false);

    // The cart: a refused step is told, a removal is told unless the sheet's card did it.
    void _modificarCantidad(int indice, int paso);
    void _eliminarDelCarrito(int indice, bool avisar = true);
    void _vaciarCarrito();
    void _mostrarModalCarrito();
    void _mostrarModalCobro();
    // The sale, once the payment sheet confirmed it: stored whole by the store, or told as
    // failed with the cart kept; after a stored sale the screen always starts over.
    void _finalizarVenta(const PagoVenta &pago);

    // The ticket service behind the result dialog and automatic printing; by default the
    // recording stand-in (VentaTicketRegistro::predeterminado()). Not owned.
    void setAccionesTicket(VentaTicketAcciones *acciones) { m_acciones = acciones; }
    // A line's thumbnail, only for a photo the image rule can load; none otherwise.
    QLabel *miniaturaLinea(const PosItem &item, int lado, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildCatalogoSection();
    QWidget *_buildBannerVinculo();
    QWidget *_buildBarraClienteYTarifa();
    QWidget *_buildBuscador();
    QWidget *_buildBarraCategorias();
    QWidget *_buildCarritoPanel();
    QWidget *_buildFloatingCartBar();
    QWidget *_buildCargaFallida();

    void actualizarVinculo();
    void actualizarCliente();
    void actualizarPolitica();
    void actualizarCategorias();
    void actualizarLista();
    void actualizarCarrito();
    void elegirLayout();
    void colocarBarraFlotante();
    void abrirConfiguracion();
    void abrirMovimientoCaja(const QString &tipo);
    void abrirCorteCaja();

    Row m_encabezado;
    Rows m_lineas;
    PosEstado m_estado;
    bool m_amplio = true;

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_contenido = nullptr;
    QHBoxLayout *m_fila = nullptr;
    QWidget *m_seccionCatalogo = nullptr;
    QFrame *m_divisor = nullptr;
    QWidget *m_panelCarrito = nullptr;
    QFrame *m_barraFlotante = nullptr;
    QLabel *m_flotanteArticulos = nullptr;
    QLabel *m_flotanteTotal = nullptr;
    QLabel *m_cargaFallida = nullptr;

    QFrame *m_banner = nullptr;
    QLabel *m_bannerTitulo = nullptr;
    QLabel *m_bannerCliente = nullptr;

    QLabel *m_avatar = nullptr;
    EtiquetaElidida *m_nombreCliente = nullptr;
    QLabel *m_detalleCliente = nullptr;
    QPushButton *m_btnElegirCliente = nullptr;
    QToolButton *m_btnQuitarCliente = nullptr;

    QLineEdit *m_buscador = nullptr;
    QLabel *m_iconoPolitica = nullptr;
    QLabel *m_textoPolitica = nullptr;

    BarraCategorias *m_barraCategorias = nullptr;

    QStackedWidget *m_listaOVacio = nullptr;
    QListView *m_lista = nullptr;
    PosCatalogoModelo *m_modelo = nullptr;
    PosCatalogoDelegado *m_delegado = nullptr;
    MiniaturasProducto *m_miniaturas = nullptr;

    QVBoxLayout *m_lineasCarrito = nullptr;
    QWidget *m_carritoVacio = nullptr;
    QScrollArea *m_scrollCarrito = nullptr;
    QLabel *m_totalCarrito = nullptr;
    QLabel *m_descuentoCarrito = nullptr;
    QLabel *m_anticipoCarrito = nullptr;
    QPushButton *m_vaciarCarrito = nullptr;
    QPushButton *m_revisarCarrito = nullptr;
    QPushButton *m_cobrarCarrito = nullptr;
    QPointer<PosCarritoSheet> m_hojaCarrito;
    QPointer<PosCobroSheet> m_hojaCobro;
    VentaTicketAcciones *m_acciones = nullptr;
};
