#pragma once

#include "database/area_db.h"
#include "database/catalogo/catalogo_types.h"

#include <QDateTime>

#include <optional>

// Workshop resources: mechanics, appointments, tools and their loans, and the
// commissions of mechanics and sellers. Refusals throw RechazoCatalogo.
class TallerDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    struct ResumenHerramientas {
        int total = 0;
        int disponibles = 0;
        int prestadas = 0;
        int mantenimiento = 0;
        int bajas = 0;  // "baja" and "extraviada"
    };
    // A span to check against booked appointments; ids of 0 or less mean none. An end
    // earlier than the start runs past midnight; a duration (0: none) decides how far.
    struct CitaPlaneada {
        qint64 excluirId = 0;
        QString dia;
        QString horaInicio;
        QString horaFin;
        qint64 mecanicoId = 0;
        qint64 motocicletaId = 0;
        int duracionMinutos = 0;
    };

    // Mechanics; `tipoNivel` empty or "Todos" applies no level filter.
    Rows getMecanicos(bool soloActivos = false, const QString &tipoNivel = {}, const QString &query = {});
    qint64 saveMecanico(const Row &mecanico);
    void deleteMecanico(qint64 id);
    void toggleMecanicoActivo(qint64 id);

    // Appointments; `dia` empty lists every day, `estado` empty or "Todas" every state.
    Rows getCitasServicio(const QString &dia, const QString &estado = {});
    Rows verificarConflictoCita(const CitaPlaneada &cita);
    QString getNextCitaFolio();
    qint64 saveCitaServicio(const Row &cita);
    // One appointment in any state; none when no row has that id.
    std::optional<Row> getCitaServicioById(qint64 id);
    // Records that a WhatsApp reminder of the appointment went out; NoEncontrado without it.
    void marcarRecordatorioEnviado(qint64 id);
    void deleteCitaServicio(qint64 id);

    // Workshop tools and loans; "todos" or empty applies no category or state filter.
    Rows getHerramientas(const QString &busqueda = {}, const QString &categoria = {}, const QString &estado = {});
    ResumenHerramientas getResumenHerramientas();
    Rows getPrestamosActivos();
    Rows getHistorialPrestamos();
    qint64 saveHerramienta(const Row &herramienta);
    int deleteHerramienta(qint64 id);
    qint64 prestarHerramienta(qint64 herramientaId, qint64 mecanicoId, const QString &mecanicoNombre,
                              const QString &notas = {}, const QString &ordenFolio = {});
    void devolverHerramienta(const QString &estadoFinal, qint64 herramientaId, const QString &notas,
                             qint64 prestamoId);
    // Puts a tool in maintenance, written off or lost back into service; a lent tool is
    // refused (its return does that).
    void marcarHerramientaDisponible(qint64 herramientaId);

    // Commissions.
    Row calcularReporteComisiones(const QDateTime &desde, const QDateTime &hasta);
    Rows getMecanicosComisiones();
    Rows getUsuariosVendedoresComisiones();
    int updateComisionMecanico(qint64 id, const QString &tipoComision, double porcentaje);
    int updateComisionUsuario(qint64 id, double porcentaje);
    // The percentage sheet's rows. `predeterminado`: the built-in leader entry that
    // getUsuariosVendedoresComisiones answers when no user is active.
    struct PorcentajesComision {
        struct Mecanico {
            qint64 id = 0;
            QString tipoComision;
            double porcentaje = 0.0;
        };
        struct Usuario {
            qint64 id = 0;
            double porcentaje = 0.0;
            bool predeterminado = false;
        };
        QList<Mecanico> mecanicos;
        QList<Usuario> usuarios;
    };
    // Every row in one transaction: all or none. A mechanic or user that is gone throws
    // NoEncontrado; the built-in entry is written to the user of its id only where there is one.
    void guardarPorcentajesComision(const PorcentajesComision &porcentajes);
};
