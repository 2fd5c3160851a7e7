#pragma once

#include "database/row.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The workshop lists' loading without their screens: the mechanics catalogue, the
// register of customers' motorcycles with its search, and the menu's open-order count.
namespace ListasTaller {

// The mechanics catalogue's three filters, as its chips and search field hold them.
struct FiltroMecanicos {
    bool verInactivos = false;
    QString nivel = QStringLiteral("Todos");
    QString busqueda;
};
// Active ones first, then by level (masters first) and name. Store failures reach the caller.
Rows cargarMecanicos(const FiltroMecanicos &filtro);

// A mechanic is active unless its `activo` is 0: a missing or null flag counts as active.
bool mecanicoActivo(const Row &mecanico);

// The mechanic form's working values: a row's texts (empty when missing), its level text
// ("Técnico B" when it has none, and for a new mechanic) and its state (on for a new one).
struct FormularioMecanico {
    std::optional<qint64> id;
    QString nombre;
    QString telefono;
    QString nivel;
    QString especialidad;
    bool activo = true;
};
FormularioMecanico formularioMecanico(const std::optional<Row> &mecanico);
// What a save stores: texts trimmed, the level the text derives to (its name and standard
// description), `activo` 1 or 0, `id` only when editing; std::nullopt for a blank name.
std::optional<Row> filaMecanico(const FormularioMecanico &formulario);

// Every live motorcycle with its owner, and the search typed over them: the keys are made
// once per load, so a keystroke only looks for the text in them.
class Motocicletas {
public:
    // Reads the list again; a failure throws and leaves the rows loaded before.
    void cargar();
    void poner(Rows motos);
    const Rows &motos() const { return m_motos; }
    // Positions in motos(), in their order, of the rows where the trimmed, lower-cased text
    // occurs in the model, plates, owner's name, owner's phone or colour (lower-cased, as
    // stored: accents count); all of them for an empty text.
    QList<int> filtrar(const QString &texto) const;

private:
    Rows m_motos;
    QList<std::array<QString, 5>> m_claves;  // per row, the five fields lower-cased
};

// What a motorcycle's card says: the model (with its year in brackets), the plates in
// capitals (empty: no chip), the owner's line and the colour's line (empty: none).
struct TarjetaMoto {
    QString titulo;
    QString placas;
    QString dueno;
    QString color;
};
TarjetaMoto tarjetaMoto(const Row &moto);

// The history sheet's header: the motorcycle's name and "Placas: … · Dueño: …".
struct CabeceraHistorial {
    QString nombre;
    QString detalle;
};
CabeceraHistorial cabeceraHistorial(const Row &moto);

// One order of a motorcycle's history as its entry shows it.
struct EntradaHistorial {
    QString folioKm;        // "OT-0007 · 12000 km"
    QString trabajo;
    QString fechaMecanico;  // "09/03/2025 · Mecánico: …"
    QString total;
    QString estado;         // in capitals
    bool terminado = false; // the state is exactly "terminado": green, else amber
};
EntradaHistorial entradaHistorial(const Row &orden);

// The states that count as open on the services menu.
const QStringList &estadosActivos();
// Orders open in the workshop, from the counts by state (a state without orders counts 0).
int ordenesActivas(const QMap<QString, int> &porEstado);
// The same, read from the store. Store failures reach the caller.
int cargarOrdenesActivas();

} // namespace ListasTaller
