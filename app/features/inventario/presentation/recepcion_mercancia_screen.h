#pragma once

#include "database/importacion/recepcion_types.h"
#include "features/inventario/services/recepcion_compras.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class AltaRapidaDialog;
struct AltaRapidaRecepcion;
class NuevoProveedorDialog;
class QCheckBox;
class QCompleter;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStringListModel;
class QTableView;
class RecepcionLineasModelo;

// One delivery from a supplier: lines come in by scanning or typing a code, from the
// catalogue search or a product created on the spot, are edited in the grid and applied
// to stock at once through the store. Nothing reaches stock before that.
class RecepcionMercanciaScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecepcionMercanciaScreen(QWidget *parent = nullptr);
    ~RecepcionMercanciaScreen() override;

    // The screen's operations (also what its controls run).
    void _cargarDatosIniciales();
    void _mostrarMensaje(const QString &texto, bool isError = false, bool isSuccess = false);
    void _procesarEscaneoRapido();
    bool _agregarOIncrementarProducto(const ProductoRecepcion &producto, double cantidad = 1.0,
                                      std::optional<double> costo = std::nullopt, bool silent = false);
    void _abrirDialogoBusqueda(const QString &filtroInicial = {});
    void _mostrarDialogoCrearProductoRapido(const QString &claveSugerida);
    void _mostrarDialogoNuevoProveedor();
    void _confirmarYAplicarEntrada();
    void _vaciarLista();
    void _nuevaEntrada();
    double _totalPiezas() const;
    double _totalInversion() const;
    // A supplier's purchase file into the reception, and its CSV template.
    void _importarDesdeArchivo();
    void _mostrarDialogoMapeoColumnas(const ComprasRecepcion::Mapeo &propuesta, const QString &nombreArchivo,
                                      const QStringList &encabezados, const Hojas::Filas &vistaPrevia,
                                      int filasDatos,
                                      std::function<void(std::optional<ComprasRecepcion::Mapeo>)> respuesta);
    // Answers true after the creation ran, false when skipped.
    void _mostrarDialogoAltaProductosNuevos(const QList<ComprasRecepcion::EntradaNueva> &nuevas,
                                            std::function<void(bool creados)> respuesta);
    void _descargarPlantilla();

    // What tests read.
    RecepcionLineasModelo *modelo() const { return m_modelo; }
    QTableView *rejilla() const { return m_rejilla; }
    const CatalogoRecepcion &catalogo() const { return m_datos.catalogo; }
    const QStringList &proveedores() const { return m_datos.proveedores; }
    const TotalesAlmacen &totalesAlmacen() const { return m_datos.totales; }
    bool procesando() const { return m_procesando; }
    // From the purchase file's pick to its final message.
    bool cargandoCompra() const { return m_cargandoCompra; }
    // The folio of the applied reception while its lines stay locked.
    const std::optional<QString> &aplicada() const { return m_aplicada; }
    QDialog *dialogo() const { return m_dialogo; }
    // The header's supplier suggestions as last offered.
    QStringList sugerenciasOfrecidas() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildHeaderCard();
    QWidget *_buildEfectoCompraCard();
    QWidget *_buildEfectoColumna(const QString &titulo, const QString &nombre, QWidget *parent);
    QWidget *_buildQuickInputBar();
    QWidget *_buildEmptyState();
    QWidget *_buildBottomTotalBar();
    void refrescar();
    void acomodar();
    void ajustarRejilla();
    void ofrecerProveedores();
    void mostrarDialogo(QDialog *dialogo);
    void aplicarConfirmada(const Recepcion &recepcion);
    void _mostrarDialogoExito(const ResultadoRecepcion &resultado);
    void guardarAltaRapida(AltaRapidaDialog *dialogo, const AltaRapidaRecepcion &alta);
    void guardarProveedor(NuevoProveedorDialog *dialogo, const ProveedorNuevo &proveedor);
    void enfocarEscaneo(bool vaciar);
    Recepcion recepcionActual() const;
    void ponerProcesando(bool procesando);
    void refrescarBotonesCompra();
    void leerCompra(const QString &ruta);
    void compraLeida(const QString &nombre, const Hojas::Filas &filas);
    void cargarCompra(const Hojas::Filas &filas, const ComprasRecepcion::Mapeo &mapeo);
    void crearNuevas(const QList<ComprasRecepcion::EntradaNueva> &nuevas, double margen);
    void terminarCompra(const std::optional<QString> &error = std::nullopt, bool avisar = true);

    DatosRecepcion m_datos;
    bool m_actualizarCosto = true;
    bool m_procesando = false;
    bool m_cargandoCompra = false;
    ComprasRecepcion::Resumen m_resumenCompra;
    // The read of a purchase file off the UI thread; stopped when the screen goes.
    std::shared_ptr<std::stop_source> m_paroLectura;
    std::optional<QString> m_aplicada;
    bool m_angosta = false;

    RecepcionLineasModelo *m_modelo = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_header = nullptr;
    QGridLayout *m_headerGrid = nullptr;
    QWidget *m_proveedorCampo = nullptr;
    QWidget *m_folioCampo = nullptr;
    QPushButton *m_nuevoProveedor = nullptr;
    QWidget *m_switchCosto = nullptr;
    QLineEdit *_proveedorCtrl = nullptr;
    QLineEdit *_folioCtrl = nullptr;
    QCheckBox *m_costo = nullptr;
    QCompleter *m_sugerencias = nullptr;
    QStringListModel *m_sugeridos = nullptr;
    QLineEdit *_escaneoCtrl = nullptr;
    QWidget *m_barraEscaneo = nullptr;
    QStackedWidget *m_lista = nullptr;
    QTableView *m_rejilla = nullptr;
    QLabel *m_almacenPiezas = nullptr;
    QLabel *m_almacenMonto = nullptr;
    QLabel *m_compraPiezas = nullptr;
    QLabel *m_compraMonto = nullptr;
    QLabel *m_finalPiezas = nullptr;
    QLabel *m_finalMonto = nullptr;
    QGridLayout *m_barra = nullptr;
    QWidget *m_barraAcciones = nullptr;
    QWidget *m_barraTotales = nullptr;
    QGridLayout *m_escaneoGrid = nullptr;
    QWidget *m_botonesEscaneo = nullptr;
    QPushButton *m_vaciar = nullptr;
    QLabel *m_aplicadaEtiqueta = nullptr;
    QLabel *m_partidas = nullptr;
    QLabel *m_piezas = nullptr;
    QLabel *m_inversion = nullptr;
    QPushButton *m_aplicar = nullptr;
    QList<QPushButton *> m_botonesCargar;
    QPushButton *m_plantilla = nullptr;
    QPointer<QDialog> m_dialogo;
};
