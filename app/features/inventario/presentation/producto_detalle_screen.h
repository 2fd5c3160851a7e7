#pragma once

#include "core/database/row.h"
#include "core/widgets/bottom_sheet.h"
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;


class ProductoImageView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

// One product on one page: its photos (a large one, thumbnails, the viewer, the photo sheet
// that hosts the photo manager), price, compatibility and stock with its newest ledger
// date; the product sheet shared or sent by WhatsApp; the form and the stock adjustment.
// After every change it reads the product again: a product that is gone closes the page.
class ProductoDetalleScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 580;
    static constexpr int kAnchoFotos = 360;

    explicit ProductoDetalleScreen(const Row &producto, std::function<void()> alRecargar = {},
                                   QWidget *parent = nullptr);
    Row producto() const { return m_producto; }
    bool tieneAlRecargar() const { return bool(m_alRecargar); }
    const Rows &fotos() const { return m_fotos; }
    int fotoSeleccionada() const { return m_seleccionada; }
    QString textoUltimoMovimiento() const;
    BottomSheet *hojaFotos() const { return m_hoja; }

    void seleccionarFoto(int indice);
    void abrirEditarExistencia();
    void abrirFormulario();
    void _recargarProducto();
    void _cargarFotos();
    void _abrirGestorFotos();
    void _mostrarModalFotoGrande(int indice);
    void _compartirProducto();
    // The photo sheet's "Guardar Fotos".
    void guardarHojaFotos();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construir();
    void pintar();
    void rehacerMiniaturas();
    void leerUltimoMovimiento();
    std::optional<qint64> productoId() const;

    Row m_producto;
    std::function<void()> m_alRecargar;
    Rows m_fotos;
    int m_seleccionada = 0;
    std::optional<QString> m_ultimoMovimiento;
    QPointer<BottomSheet> m_hoja;
    QPointer<ProductoFotosManagerWidget> m_gestorHoja;
    Rows m_pendientes;

    AppBar *m_appBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    ProductoImageView *m_fotoGrande = nullptr;
    QLabel *m_insignia = nullptr;
    QToolButton *m_gestionar = nullptr;
    QWidget *m_tira = nullptr;
    QHBoxLayout *m_miniaturas = nullptr;
    QPushButton *m_agregarFotos = nullptr;
    QLabel *m_titulo = nullptr;
    QLabel *m_clave = nullptr;
    QLabel *m_precio = nullptr;
    QLabel *m_compatibilidad = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_ubicacion = nullptr;
    QLabel *m_minimo = nullptr;
    QLabel *m_categoria = nullptr;
    QLabel *m_ultimo = nullptr;
};
