#pragma once

#include "database/db_error.h"
#include "database/row.h"

#include <QString>
#include <QVariant>

#include <optional>

class Database;

// A refusal of a catalogue operation (a tool lent twice, an appointment that ends
// before it starts): nothing was written and the message is meant for the user.
class RechazoCatalogo : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// Value rules shared by the catalogue operations.
namespace Catalogo {

// True for a missing key, an invalid QVariant or a null value.
bool esNulo(const Row &row, const QString &key);

// Lenient identifier: a number is taken as an integer, anything else is parsed from its
// text; nothing when it is missing, unparsable or not positive (a new row).
std::optional<qint64> idPositivo(const QVariant &value);

// Strict identifier: nothing when missing or null; otherwise it must be an integer (or a
// text holding one), or DbError is thrown before anything is written.
std::optional<qint64> idEntero(const Row &row, const QString &key = QStringLiteral("id"));

// A finite number from a number or a numeric text; DbError naming `campo` otherwise.
double numero(const QVariant &value, const QString &campo);

// "1" or true in any of the forms the screens send.
bool esUno(const QVariant &value);

// A trimmed text, or NULL when it is blank or missing.
QVariant textoONulo(const QString &text);

// A data provider's token travels over https only: the refusal's sentence for an address
// that would carry it in the clear (http://, or no scheme at all), none otherwise.
std::optional<QString> rechazoTokenSinCifrar(const QString &urlApi, const QString &token);

// Throws NoEncontrado(`mensaje`) when no row of `tabla` has that id.
void exigirFila(Database &db, const QString &tabla, qint64 id, const QString &mensaje);

// Updates the row of `tabla` with that id; throws NoEncontrado(`mensaje`) when there is
// none, so a save of a row that is gone is never told as done.
void actualizarFila(Database &db, const QString &tabla, const Row &valores, qint64 id, const QString &mensaje);

} // namespace Catalogo
