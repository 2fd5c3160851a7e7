#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The stock ledger as its view reads it: newest first (by `fecha` as text, then `id`), a
// page at a time from the index on (fecha, id), narrowed by a typed text and a kind chip.
namespace HistorialInventario {

inline const QStringList kChips{QStringLiteral("Todos"),  QStringLiteral("Compras"),
                                QStringLiteral("Ventas"), QStringLiteral("Ajustes"),
                                QStringLiteral("Devoluciones"), QStringLiteral("Cancelaciones")};

// One ledger row with what its card shows; a missing text is empty, a missing figure 0.
struct Movimiento {
    qint64 id = 0;
    QString descripcion;
    QString clave;
    QString tipo;
    QString motivo;
    QString folio;
    QString fecha;
    double diferencia = 0.0;
    double anterior = 0.0;
    double nueva = 0.0;
    bool tieneDescripcion = false;
    bool tieneClave = false;
    bool tieneTipo = false;
    bool tieneMotivo = false;
};

// Where a page ends: the next page starts after it.
struct Cursor {
    QString fecha;
    qint64 id = 0;
};

struct Filtro {
    QString texto; // contained in the description, code, folio or reason (case and accents aside)
    QString chip = kChips.constFirst();
};

// Up to `limite` rows after `despues` (from the newest when none). A failed read throws.
QList<Movimiento> pagina(Database &db, const Filtro &filtro, const std::optional<Cursor> &despues, int limite);

// A bounded stretch of a search: among the next `ventana` ledger rows after `despues`, up
// to `limite` that pass the filter, and where the next stretch starts (nothing once the
// oldest row was read). A search for a rare text walks the ledger a stretch at a time, so
// no single read goes over the whole ledger.
struct Tramo {
    QList<Movimiento> filas;
    std::optional<Cursor> siguiente;
};
Tramo tramo(Database &db, const Filtro &filtro, const std::optional<Cursor> &despues, int ventana, int limite);
bool filtra(const Filtro &filtro);

// What a card says of its row's kind.
enum class Clase { Devolucion, Cancelacion, Entrada, Salida };
Clase clase(const Movimiento &m);
QString etiqueta(Clase clase);

} // namespace HistorialInventario
