#pragma once

// The restore's reader of "database_snapshot.json": the entry is inflated, checked as UTF-8
// and parsed as it streams out of the ZIP, and its rows reach the caller a batch at a time,
// so memory stays the same whatever the package holds.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace RespaldoSnapshot {

// Where a batch's texts lie: blocks that never move while the batch lives, so its values
// point into them instead of holding a string each. Emptied, it keeps its blocks for the
// next batch.
class Textos {
public:
    Textos() = default;
    Textos(Textos &&) = default;
    Textos &operator=(Textos &&) = default;
    // A copy of `texto` kept here; never a null pointer, even for the empty text.
    const char *guardar(std::string_view texto);
    void vaciar();

private:
    struct Bloque {
        std::unique_ptr<char[]> datos;
        size_t tamano = 0;
    };
    std::vector<Bloque> m_bloques;
    size_t m_actual = 0; // the block being filled
    size_t m_libre = 0;
    char *m_cursor = nullptr;
};

// One value of a row: a text points into its batch's `textos`.
struct Valor {
    enum class Tipo : quint8 { Nulo, Entero, Real, Logico, Texto };
    Tipo tipo = Tipo::Nulo;
    size_t largo = 0; // bytes of a text
    union {
        qint64 entero = 0;
        double real;
        bool logico;
        const char *texto;
    };
};

// Consecutive rows of one table with the same members in the same order. It moves, never
// copies: its texts point into its own blocks.
struct Lote {
    Lote() = default;
    Lote(Lote &&) = default;
    Lote &operator=(Lote &&) = default;
    Lote(const Lote &) = delete;
    Lote &operator=(const Lote &) = delete;

    // Row `i`'s values, one per member.
    const Valor *fila(qsizetype i) const { return valores.data() + i * columnas.size(); }

    QString tabla;
    bool inicioTabla = false;  // the first batch of the table's member (maybe with no rows)
    QStringList columnas;      // the rows' member names
    qsizetype filas = 0;
    std::vector<Valor> valores; // row after row, a value per member each
    Textos textos;
    int omitidas = 0;          // objects that cannot be a row: empty, a nested value, a name twice
    double avance = 0;         // share of the entry read so far, by its declared size
};

// Reads the entry `nombre` of the ZIP `archivo` (which must exist), at most `limite` bytes
// once inflated, and hands every batch to `porLote` on the calling thread, in the
// snapshot's order; a batch is only valid during its call. Elements of a table that are
// not objects are passed over. Throws RespaldoError with the user's sentence: not UTF-8,
// not a JSON object, a table that is neither a list nor null, too big, an entry that fails
// its checksum; an exception of `porLote` ends the reading and passes through.
void leer(const QString &archivo, const QString &nombre, qint64 limite, const std::function<void(Lote &)> &porLote);

} // namespace RespaldoSnapshot
