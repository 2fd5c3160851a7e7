#pragma once

#include "database/row.h"
#include "features/servicios/services/cita_form_estado.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class CitaFormDialog;
class EncabezadoDia;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The appointment calendar of one day: the day header with its buttons and count, the
// day's cards (every state) with their five actions, and the form that books and edits.
// With `abrirNuevaCita` the form for a new appointment opens once, after the first load.
// Each load carries its number: one that answers after a newer one started is dropped.
class CalendarioServiciosScreen : public QWidget {
    Q_OBJECT
public:
    // Reads the day; answers through exactly one of the two (tests answer later, or out of order).
    using Listo = std::function<void(const DiaCalendario &)>;
    using Fallo = std::function<void(const QString &motivo)>;
    using Cargador = std::function<void(const QDate &dia, Listo listo, Fallo fallo)>;

    explicit CalendarioServiciosScreen(bool abrirNuevaCita, QWidget *parent = nullptr);

    bool abrirNuevaCita() const { return m_abrirNuevaCita; }
    QString title() const;
    // The selected moment: its day is the one shown; its time of day stays across day moves.
    QDateTime momentoSeleccionado() const { return m_momento; }
    QDate diaSeleccionado() const { return m_momento.date(); }
    bool cargando() const { return m_cargando; }
    const Rows &citas() const { return m_citas; }
    const Rows &mecanicos() const { return m_mecanicos; }
    // The open appointment form, if any (tests drive it).
    CitaFormDialog *formulario() const;
    void setCargador(Cargador cargador) { m_cargador = std::move(cargador); }

    void setMomentoSeleccionado(const QDateTime &momento);
    void _cargarDatos();
    void _abrirSelectorFecha();
    void _abrirFormularioCita(const std::optional<Row> &cita = std::nullopt);
    void _mostrarDialogoPostGuardado(const Row &cita);
    // Moves the selected moment by calendar days, keeping its time of day, and reloads.
    void _cambiarDia(int dias);
    void _irAHoy();
    void _cancelarCita(const Row &cita);
    void _iniciarOrdenDesdeCita(const Row &cita);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildCuerpo();
    QWidget *_buildVacio(QWidget *parent);
    void _aplicarCarga(const DiaCalendario &dia);
    void _mostrarFallo(const QString &motivo);
    void pintarEncabezado();
    void pintarDia();
    void colocarFlotante();

    bool m_abrirNuevaCita;
    bool m_formularioPendiente;
    QDateTime m_momento;
    Rows m_citas;
    Rows m_mecanicos;
    bool m_cargando = true;
    int m_carga = 0; // the number of the newest load
    Cargador m_cargador;
    QPointer<CitaFormDialog> m_formulario;

    AppBar *m_appBar = nullptr;
    EncabezadoDia *m_encabezado = nullptr;
    QStackedWidget *m_area = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaColumna = nullptr;
    QPushButton *m_flotante = nullptr;
};
