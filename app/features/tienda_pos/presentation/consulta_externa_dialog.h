#pragma once

#include "features/tienda_pos/services/catalogo_externo_service.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Looks a part up in the configured supplier and branch catalogues from the sale screen:
// cards with price, stocks, compatibility and photo, cheapest first. It only consults.
// Typing searches too; a search that ends after a newer one started is dropped.
class ModalConsultaExternaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoEstrecho = 650;
    static constexpr int kEsperaTecleoMs = 450;
    static inline const QString kTodos = QStringLiteral("TODOS");

    // Asks the catalogues for a text; `listo` gets the outcome only while `contexto` lives.
    // May throw when the providers cannot be read.
    using Buscador = std::function<void(QObject *contexto, const QString &texto,
                                        std::function<void(ResultadoConsultaExterna)> listo)>;
    using VerFicha = std::function<void(const ProductoExterno &producto, bool autoCompartir)>;

    ModalConsultaExternaDialog(QWidget *parent, const QString &busquedaInicial, VerFicha onVerFicha,
                               Buscador buscador = {});

    // The search as Enter and the button run it.
    void _consultar();
    void seleccionarProveedor(const QString &nombre);

    bool cargando() const { return _cargando; }
    const std::optional<ResultadoConsultaExterna> &resultado() const { return _resultado; }
    QStringList _nombresProveedores() const;
    QList<ProductoExterno> _productosFiltrados() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _copiarDatosProducto(const ProductoExterno &producto);
    void alTeclear(const QString &texto);
    void redibujar();
    void construirCabecera(QVBoxLayout *column);
    void construirBusqueda(QVBoxLayout *column);
    QWidget *_buildProductoExternoCard(const ProductoExterno &producto, QWidget *parent);
    QWidget *buildMiniatura(const ProductoExterno &producto, int lado, QWidget *parent);
    bool estrecho() const;

    VerFicha m_onVerFicha;
    Buscador m_buscador;
    bool m_primeraVez = true;
    bool m_formaEstrecha = false;
    bool _cargando = false;
    std::optional<ResultadoConsultaExterna> _resultado;
    QString _proveedorSeleccionado = kTodos;
    quint64 m_generacion = 0; // the search whose answer counts
    quint64 m_tecleo = 0;

    QLineEdit *_searchCtrl = nullptr;
    QLabel *m_titulo = nullptr;
    QLabel *m_subtitulo = nullptr;
    QToolButton *m_botonBuscar = nullptr;
    QWidget *m_giroBuscar = nullptr;
    QWidget *m_barraResultados = nullptr;
    QLabel *m_cuenta = nullptr;
    QLabel *m_orden = nullptr;
    QScrollArea *m_filtros = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_textoBanner = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaLayout = nullptr;
    QLabel *m_sinResultados = nullptr;
    QLabel *m_pie = nullptr;
};
