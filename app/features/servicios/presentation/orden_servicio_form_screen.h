/*
 * Declares the page on which a service order is filled in, as one QWidget around a form state
 * object. In the customer, reception and diagnosis sections, input handlers write into m_estado,
 * and the pintar methods then redraw the affected part from it, so the state is the source and the
 * widgets its picture. The widget pointers start null and are filled in by the _build methods, and
 * the painters use them unchecked, so a section must be built before it is painted.
 */
#pragma once

#include "core/database/row.h"
#include "core/widgets/iconos.h"
#include "features/servicios/services/orden_form_estado.h"

#include <QWidget>

#include <optional>

class AppBar;
class BotonProgreso;
class MiniaturasEvidenciasWidget;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The service-order form: a new order, one prefilled from a quote or an appointment
// (`datosIniciales`), or the edit of a stored order (`orden`). Everything lives in its
// state (OrdenFormEstado) until the one save; the page then closes with the result true.
class OrdenServicioFormScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximoAncho = 1080;
    static constexpr int kAnchoKmMecanicos = 520;  // card width for mileage beside the mechanics
    static constexpr int kAnchoPares = 420;        // card width for status/date and deposit/method pairs
    static constexpr int kAnchoBotonesPartidas = 480;

    explicit OrdenServicioFormScreen(const std::optional<Row> &orden = std::nullopt,
                                     const std::optional<Row> &datosIniciales = std::nullopt,
                                     QWidget *parent = nullptr);

    // A read-only view into the page's own member; the reference is valid only while the page
    // exists.
    const OrdenFormEstado &estado() const { return m_estado; }
    bool guardando() const { return m_guardando; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Sections.
    QFrame *_buildClienteMotoSection();
    QFrame *_buildChecklistSection();
    QFrame *_buildDiagnosticoSection();
    QFrame *_buildPartidasSection();
    QFrame *_buildFinancieroSection();
    // `cuerpo` is an out parameter that receives the layout where the caller adds the section's
    // content; `accion` may be null when the header needs no button.
    QFrame *tarjeta(const QString &titulo, Icono icono, QWidget *accion, QVBoxLayout **cuerpo);

    // Redraws of the parts that follow the state.
    void pintarCliente();
    void pintarMecanicos();
    void pintarCombustible();
    void pintarFecha();
    void pintarPartidas();
    void pintarTotales();
    void pintarFotos();
    void colocar();

    // Actions.
    void _seleccionarCliente();
    void _agregarNuevaMoto();
    void _abrirSelectorMecanicos();
    void _abrirBuscadorRefacciones();
    void _agregarRefaccionExternaDialog();
    void _agregarManoObraDialog();
    void _agregarFotos();
    void _abrirFecha();
    void _guardarOrden();
    void terminarGuardado(const OrdenesDb::GuardadoFormulario &guardado, bool reciboImpreso);
    void setGuardando(bool guardando);
    void avisarError(const QString &texto);
    BotonProgreso *crearBotonGuardar(const QString &texto, const QString &nombre, QWidget *parent);

    OrdenFormEstado m_estado;
    bool m_guardando = false;
    bool m_errorMostrado = false;

    AppBar *m_appBar = nullptr;
    QLabel *m_folio = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_columna = nullptr;
    QLabel *m_aviso = nullptr;
    QList<BotonProgreso *> m_botonesGuardar;

    QFrame *m_tarjetaCliente = nullptr;
    // Set twice while building: first to the card's body, then to an inner layout that
    // pintarCliente() may empty freely.
    QVBoxLayout *m_clienteCuerpo = nullptr;
    // Sits outside the layout that pintarCliente() empties, so it survives redraws and just
    // changes its text.
    QPushButton *m_btnCliente = nullptr;

    QBoxLayout *m_filaKm = nullptr;
    QWidget *m_campoKm = nullptr;
    // Synchronized both ways: typing updates the state, and choosing a customer or motorcycle puts
    // the state's text back here.
    QLineEdit *m_kilometraje = nullptr;
    QWidget *m_bloqueMecanicos = nullptr;
    QVBoxLayout *m_mecanicosCuerpo = nullptr;
    // One per fuel level; the button's text is also the value compared with the state.
    QList<QPushButton *> m_chipsCombustible;
    QBoxLayout *m_filaEstado = nullptr;
    // Items show the label and carry the stored value as item data.
    QComboBox *m_comboEstado = nullptr;
    QPushButton *m_btnFecha = nullptr;

    QPlainTextEdit *m_motivo = nullptr;
    QPlainTextEdit *m_diagnostico = nullptr;

    QBoxLayout *m_encabezadoPartidas = nullptr;
    QCheckBox *m_descontar = nullptr;
    QVBoxLayout *m_partidasCuerpo = nullptr;

    QLabel *m_subRefacciones = nullptr;
    QLabel *m_subManoObra = nullptr;
    QLabel *m_total = nullptr;
    QBoxLayout *m_filaAnticipo = nullptr;
    QLineEdit *m_anticipo = nullptr;
    QLabel *m_anticipoMensaje = nullptr;
    QComboBox *m_comboMetodo = nullptr;
    QFrame *m_cajaSaldo = nullptr;
    QLabel *m_saldoTitulo = nullptr;
    QLabel *m_saldo = nullptr;

    MiniaturasEvidenciasWidget *m_fotos = nullptr;
};
