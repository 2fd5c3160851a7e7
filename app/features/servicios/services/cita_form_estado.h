#pragma once

#include "database/row.h"
#include "database/taller/taller_db.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <optional>

class DatabaseHelper;

// What the calendar loads for a day: its appointments in every state, by start time, and
// the active mechanics, one per id. Throws when the store fails.
struct DiaCalendario {
    Rows citas;
    Rows mecanicos;
    static DiaCalendario cargar(TallerDb &taller, const QDate &dia);
};

// One entry of the form's mechanic drop-down after "Taller General".
struct OpcionMecanico {
    qint64 id = 0;
    QString nombre;
    QString tipoNivel;
    bool inactivo = false; // the edited appointment's mechanic, no longer among the active ones
};

// The working values of the appointment form, from its opening to its save: what each
// field shows, the choices it repairs, the overlap query and the map it saves.
class CitaFormEstado {
public:
    static const QStringList &tiposServicio();
    static const QList<int> &duraciones(); // the chips: 30, 60, 90 and 120 minutes
    // "30m", "1h ", "1h 30m", "2h ".
    static QString etiquetaDuracion(int minutos);
    // The banner's sentence for the first overlapping appointment.
    static QString textoColision(const Row &cita);
    // The confirmation's line "Folio … para el … a las … hrs.".
    static QString textoConfirmacion(const Row &cita);

    // `mecanicos`: the calendar's active mechanics; `dia`: its selected day; `ahora`: the
    // time of day at opening. Editing reads the customer and their motorcycles (throws
    // when the store fails).
    void iniciar(DatabaseHelper &helper, const std::optional<Row> &cita, const QDate &dia, const QTime &ahora,
                 const Rows &mecanicos);

    bool edicion() const { return m_cita.has_value(); }
    QString folio() const;

    const std::optional<Row> &cliente() const { return m_cliente; }
    const Rows &motos() const { return m_motos; }
    const std::optional<Row> &moto() const { return m_moto; }
    const QList<OpcionMecanico> &mecanicos() const { return m_mecanicos; }
    const std::optional<OpcionMecanico> &mecanico() const { return m_mecanico; }

    // A picked customer: their live motorcycles are read, the first one chosen.
    void seleccionarCliente(DatabaseHelper &helper, const Row &cliente);
    void seleccionarMoto(qint64 id);
    // 0: "Taller General".
    void seleccionarMecanico(qint64 id);

    QDate fecha;
    QTime inicio;
    int duracion = 60;
    QString tipoServicio;
    QString motivo;
    QString notas;
    QString estado;

    QString textoInicio() const;
    QString textoFin() const;
    QString textoFecha() const;
    // The eight types, and the stored one at the end when it is not among them.
    QStringList opcionesTipoServicio() const;

    TallerDb::CitaPlaneada planeada() const;
    Row mapa() const;
    // Saves (a new appointment takes the next folio first) and gives the saved map with its id.
    Row guardar(DatabaseHelper &helper) const;

private:
    void ponerMotos(const Rows &motos);

    std::optional<Row> m_cita;
    std::optional<Row> m_cliente;
    Rows m_motos;
    std::optional<Row> m_moto;
    QList<OpcionMecanico> m_mecanicos;
    std::optional<OpcionMecanico> m_mecanico;
    QString m_tipoGuardado;
};
