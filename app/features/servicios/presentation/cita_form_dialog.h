#pragma once

#include "features/servicios/services/cita_form_estado.h"
#include "widgets/dialogo_superpuesto.h"

#include <QList>

class Pulsable;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;

// The appointment form: books a new appointment or edits one, with the advisory overlap
// banner. A tap outside does not close it; a save that fails keeps it open with its red
// message. Emits `guardada` with the saved map, after it closed.
class CitaFormDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 580;

    CitaFormDialog(QWidget *parent, CitaFormEstado estado);

    const CitaFormEstado &estado() const { return m_estado; }
    // How many overlap queries ran (each redraw asks once, the newest one decides).
    int consultasColision() const { return m_consultas; }

Q_SIGNALS:
    void guardada(const Row &cita);

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *_buildCliente(QWidget *parent);
    QWidget *_buildMoto(QWidget *parent);
    QWidget *_buildMecanico(QWidget *parent);
    QWidget *_buildHorario(QWidget *parent);
    QWidget *_buildBanner(QWidget *parent);
    QWidget *_buildServicio(QWidget *parent);

    // Redraws from the working values and asks the overlap query again.
    void pintar();
    void pintarCliente();
    void pintarMotos();
    void pintarMecanicos();
    void pintarHorario();
    void pedirColision();
    void consultarColision(int turno);
    void mostrarBanner(const Rows &choques, const QString &fallo);

    void _seleccionarCliente();
    void _elegirFecha();
    void _elegirHora();
    void _guardar();
    void mostrarError(const QString &texto);

    CitaFormEstado m_estado;
    int m_turno = 0;
    int m_consultas = 0;

    QScrollArea *m_scroll = nullptr;
    Pulsable *m_clienteTile = nullptr;
    QLabel *m_clienteTexto = nullptr;
    QWidget *m_motoSeccion = nullptr;
    QLabel *m_sinMotos = nullptr;
    QComboBox *m_motos = nullptr;
    QComboBox *m_mecanicos = nullptr;
    QPushButton *m_btnFecha = nullptr;
    QPushButton *m_btnHora = nullptr;
    QList<QPushButton *> m_chips;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerIcono = nullptr;
    QLabel *m_bannerTitulo = nullptr;
    QLabel *m_bannerTexto = nullptr;
    QComboBox *m_tipo = nullptr;
    QPlainTextEdit *m_motivo = nullptr;
    QLabel *m_error = nullptr;
};
