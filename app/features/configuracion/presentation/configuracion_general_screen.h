/*
 * Declares the widget whose printer and provider parts are built once and then refreshed from the
 * members. A change to the printer state ends in redibujarImpresora and a change to the provider
 * rows in redibujarProveedores; both empty their container and build its content again. Choices on
 * the printer card go to m_ajustes in memory, whereas deleting a provider or making it the main
 * one writes to the database first and then reloads m_proveedores. Searching and test printing
 * finish in callbacks, so m_buscando and m_imprimiendo stay true until then and turn away a second
 * start.
 */
#pragma once

#include "database/row.h"
#include "features/configuracion/services/configuracion_ajustes.h"
#include "platform/bluetooth_printer_client.h"
#include "platform/printing_client.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppBar;
class BotonProgreso;
class CampoFormulario;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
struct ResultadoImpresion;

// The general settings screen: identity and logo, business type, stock policy, the ticket
// printer and the data providers. Everything but the providers reaches the settings row
// only through "Guardar"; providers are written at once.
class ConfiguracionGeneralScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 980;

    explicit ConfiguracionGeneralScreen(QWidget *parent = nullptr);

    bool cargando() const { return m_cargando; }
    bool guardando() const { return m_guardando; }
    bool buscandoImpresoras() const { return m_buscando; }
    bool imprimiendoPrueba() const { return m_imprimiendo; }

private:
    // Loading and saving.
    void _cargarConfiguracion();
    void _guardarConfiguracion();
    void _seleccionarLogo();
    void setGuardando(bool guardando);
    ConfiguracionAjustes::Ajustes ajustesEnPantalla() const;
    void construirFormulario();
    void mostrarErrorCarga(const QString &texto);

    // Entry cards, identity and stock policy.
    QWidget *_buildTarjetaRespaldos();
    QWidget *_buildTarjetaManual();
    QWidget *_buildIdentidad();
    QWidget *_buildGiroChip(const QString &value, const QString &label, const QString &icon);
    QWidget *_buildPoliticaStock();
    void actualizarLogo();
    void actualizarGiro();
    void actualizarPolitica();
    void abrirRespaldos();
    void abrirManual();

    // Printer card.
    QWidget *_buildImpresora();
    void redibujarImpresora();
    void llenarImpresora(QVBoxLayout *v, QWidget *dentro);
    QWidget *_buildTipoConexionChip(const QString &value, const QString &label, const QString &line,
                                    const QString &icon);
    QWidget *_buildPapelChip(int width, const QString &label, const QString &line);
    QWidget *listaImpresoras(QWidget *dentro);
    QWidget *filaDispositivo(const QString &icono, const QString &nombre, const QString &detalle, bool elegido,
                             const QColor &acento, const std::function<void()> &elegir, QWidget *dentro);
    void actualizarBotonPrueba();
    void _detectarImpresoras();
    void _imprimirPrueba();
    void alTerminarPrueba(const ResultadoImpresion &resultado, const QString &tipo, const QString &etiqueta);

    // Data providers.
    QWidget *_buildSeccionProveedoresDatos();
    void redibujarProveedores();
    QWidget *tarjetaProveedor(const Row &proveedor, QWidget *dentro);
    // Without an argument the dialog receives an empty Row, which is how both add buttons open it.
    void _mostrarDialogoProveedorDatos(const std::optional<Row> &proveedor = std::nullopt);
    void _eliminarProveedorDatos(qint64 id, const QString &nombre);
    void _establecerProveedorDefault(qint64 id);
    void _mostrarDialogoMargenesCategoria(const Row &proveedor);
    // Returns false when the read failed. The user has then already seen the error, so callers
    // show their own success message only on true.
    bool recargarProveedores();

    AppBar *m_appBar = nullptr;
    BotonProgreso *m_guardarBarra = nullptr;
    // Unlike the raw pointers around it, this one turns null by itself when the button is
    // destroyed, so test it before use.
    QPointer<BotonProgreso> m_guardarPie;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_formulario = nullptr;
    QLabel *m_errorCarga = nullptr;
    QWidget *m_reserva = nullptr;

    CampoFormulario *_nombreCtrl = nullptr;
    CampoFormulario *_responsableCtrl = nullptr;
    CampoFormulario *_telefonoCtrl = nullptr;
    QPlainTextEdit *_direccionCtrl = nullptr;
    CampoFormulario *_rfcCtrl = nullptr;
    CampoFormulario *_mensajeTicketCtrl = nullptr;

    // The non-text state (its texts live in the fields above).
    ConfiguracionAjustes::Ajustes m_ajustes;
    // Results of the last finished search. They are replaced only when the answers arrive, so the
    // old rows stay listed while a new search runs.
    QList<SystemPrinter> m_impresoras;
    QList<BluetoothDevice> m_dispositivos;
    // Rows of the last successful read; a read that throws leaves them as they were.
    Rows m_proveedores;
    bool m_cargando = true;
    bool m_guardando = false;
    bool m_buscando = false;
    bool m_imprimiendo = false;
    // Replaced together with m_permisoDenegado at the end of a Bluetooth search; the other kind of
    // search leaves both untouched.
    QString m_errorBluetooth;
    bool m_permisoDenegado = false;

    QLabel *m_logoVista = nullptr;
    QPushButton *m_logoBoton = nullptr;
    QPushButton *m_logoEliminar = nullptr;
    QList<QWidget *> m_chipsGiro;
    QCheckBox *m_politica = nullptr;
    QLabel *m_politicaSubtitulo = nullptr;
    QWidget *m_politicaNota = nullptr;
    // Null until _buildImpresora has run, and redibujarImpresora returns early in that case.
    QWidget *m_impresoraDinamica = nullptr;
    QPushButton *m_botonPrueba = nullptr;
    QWidget *m_proveedoresLista = nullptr;
};
