#pragma once

#include "database/row.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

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

// The states that count as open on the services menu.
const QStringList &estadosActivos();
// Orders open in the workshop, from the counts by state (a state without orders counts 0).
int ordenesActivas(const QMap<QString, int> &porEstado);
// The same, read from the store. Store failures reach the caller.
int cargarOrdenesActivas();

} // namespace ListasTaller
