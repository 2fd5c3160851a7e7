#pragma once

#include "database/row.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppBar;
class CitaFormDialog;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The appointment calendar of one day: loads the day's appointments (every state) and the
// active mechanics, picks the day, books and edits appointments in the form and shows the
// confirmation with the reminders. With `abrirNuevaCita` the form for a new appointment
// opens once, after the first load. The day shows a plain list of cards; a tap edits.
class CalendarioServiciosScreen : public QWidget {
    Q_OBJECT
public:
    explicit CalendarioServiciosScreen(bool abrirNuevaCita, QWidget *parent = nullptr);

    bool abrirNuevaCita() const { return m_abrirNuevaCita; }
    QString title() const;
    QDate diaSeleccionado() const { return m_dia; }
    bool cargando() const { return m_cargando; }
    const Rows &citas() const { return m_citas; }
    const Rows &mecanicos() const { return m_mecanicos; }
    // The open appointment form, if any (tests drive it).
    CitaFormDialog *formulario() const;

    void setDiaSeleccionado(const QDate &dia);
    void _cargarDatos();
    void _abrirSelectorFecha();
    void _abrirFormularioCita(const std::optional<Row> &cita = std::nullopt);
    void _mostrarDialogoPostGuardado(const Row &cita);

private:
    QWidget *_buildContenido();
    void pintarDia();
    QWidget *tarjeta(const Row &cita, QWidget *parent);

    bool m_abrirNuevaCita;
    QDate m_dia;
    Rows m_citas;
    Rows m_mecanicos;
    bool m_cargando = true;
    QPointer<CitaFormDialog> m_formulario;

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_raiz = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_diaTexto = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaColumna = nullptr;
};
