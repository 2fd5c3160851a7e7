/*
 * Pages through the stock ledger from newest to oldest and sorts its rows into the kinds a card
 * shows. `pagina` and `tramo` join cursor bounds with the conditions of the filter and read the
 * rows through `leerFilas`. Placeholders are positional, so values must enter `params` in the
 * order their `?` appear in the SQL, with the limit last. `clase` and `etiqueta` work on a row
 * already read and need no database.
 */
#include "database/inventario/historial_inventario.h"

#include "database/database.h"
#include "database/sql_busqueda.h"

using namespace Qt::Literals::StringLiterals;

namespace HistorialInventario {

namespace {
// The chips' rules over the lower-cased kind, reason and folio; LIKE ignores ASCII case,
// and every word it looks for is ASCII.
QString condicionChip(const QString &chip)
{
    static const QString t = u"LOWER(COALESCE(tipo, ''))"_s;
    // COALESCE matters for the negated rule below: with a NULL reason, NOT (NULL LIKE ...) is NULL
    // and the row would be lost.
    static const QString m = u"COALESCE(motivo, '')"_s;
    // The pattern stops at "recepci", so it finds the word with or without the accent on its last
    // vowel.
    static const QString compra = u"(%1 LIKE '%compra%' OR %1 LIKE '%recepci%')"_s.arg(m);
    if (chip == u"Compras"_s)
        return u"%1 = 'entrada' AND %2"_s.arg(t, compra);
    if (chip == u"Ventas"_s)
        return u"%1 = 'salida' AND (%2 LIKE '%venta%' OR COALESCE(folio_referencia, '') LIKE 'vta-%')"_s.arg(t, m);
    // Entries that are not purchases land here too: an "entrada" without a reason passes, one
    // whose reason mentions "recepción" belongs to Compras.
    if (chip == u"Ajustes"_s)
        return u"(%1 LIKE '%ajuste%' OR %2 = 'entrada') AND NOT %3"_s.arg(m, t, compra);
    if (chip == u"Devoluciones"_s)
        return u"%1 = 'devolucion'"_s.arg(t);
    if (chip == u"Cancelaciones"_s)
        return u"%1 = 'cancelacion_venta'"_s.arg(t);
    return {};
}
} // namespace

namespace {
// `leerFilas` reads these by position, so a change of order here must be made there as well.
const QString kColumnas = u"id, descripcion, clave, tipo, motivo, folio_referencia, fecha, diferencia, "
                          "cantidad_anterior, cantidad_nueva"_s;

// The filter's conditions and their values, after `params` already holds others.
QStringList condiciones(const Filtro &filtro, QVariantList &params)
{
    QStringList salida;
    const QString chip = condicionChip(filtro.chip);
    if (!chip.isEmpty())
        salida << chip;
    if (!filtro.texto.trimmed().isEmpty()) {
        // The text is bound once per column listed, hence the 4 below; both must change together.
        salida << SqlBusqueda::enAlguna({u"descripcion"_s, u"clave"_s, u"folio_referencia"_s, u"motivo"_s});
        params << SqlBusqueda::parametros(filtro.texto, 4);
    }
    return salida;
}

QList<Movimiento> leerFilas(Database &db, const QString &sql, const QVariantList &params)
{
    QList<Movimiento> filas;
    db.leer(sql, params, [&filas](const Fila &f) {
        Movimiento m;
        m.id = f.entero(0);
        m.descripcion = f.texto(1);
        // The flags keep a NULL apart from a stored empty text, which look the same in the
        // QString.
        m.tieneDescripcion = !f.nulo(1);
        m.clave = f.texto(2);
        m.tieneClave = !f.nulo(2);
        m.tipo = f.texto(3);
        m.tieneTipo = !f.nulo(3);
        m.motivo = f.texto(4);
        m.tieneMotivo = !f.nulo(4);
        m.folio = f.texto(5);
        m.fecha = f.texto(6);
        m.diferencia = f.real(7);
        m.anterior = f.real(8);
        m.nueva = f.real(9);
        filas << m;
    });
    return filas;
}
} // namespace

bool filtra(const Filtro &filtro)
{
    return !filtro.texto.trimmed().isEmpty() || !condicionChip(filtro.chip).isEmpty();
}

QList<Movimiento> pagina(Database &db, const Filtro &filtro, const std::optional<Cursor> &despues, int limite)
{
    QStringList donde;
    QVariantList params;
    if (despues) {
        // The pair compares `fecha` first and `id` on a tie, so rows sharing a date are neither
        // skipped nor repeated: after id 7, id 6 of the same date passes and id 8 does not.
        donde << u"(fecha, id) < (?, ?)"_s;
        params << despues->fecha << despues->id;
    }
    donde << condiciones(filtro, params);
    params << limite;
    return leerFilas(db,
                     u"SELECT "_s + kColumnas + u" FROM inventario_movimientos "_s
                         + (donde.isEmpty() ? QString() : u"WHERE "_s + donde.join(u" AND "_s))
                         + u" ORDER BY fecha DESC, id DESC LIMIT ?"_s,
                     params);
}

Tramo tramo(Database &db, const Filtro &filtro, const std::optional<Cursor> &despues, int ventana, int limite)
{
    Tramo t;
    if (!filtra(filtro)) {
        // Every row passes: the stretch is the page itself.
        t.filas = pagina(db, filtro, despues, limite);
        // A full page may have more behind it; a short one reached the oldest row. When the rows
        // end exactly at the limit, the next call comes back empty.
        if (t.filas.size() == limite)
            t.siguiente = Cursor{t.filas.constLast().fecha, t.filas.constLast().id};
        return t;
    }
    // Where the stretch ends, read from the index alone; nothing when it reaches the oldest row.
    QVariantList params;
    if (despues)
        params << despues->fecha << despues->id;
    // Finds the last row of the stretch, counting ledger rows whether or not they pass the filter.
    // A `ventana` of 1000 skips 999 and reads the 1000th.
    std::optional<Cursor> fin;
    db.leer(u"SELECT fecha, id FROM inventario_movimientos "_s
                + (despues ? u"WHERE (fecha, id) < (?, ?) "_s : QString())
                + u"ORDER BY fecha DESC, id DESC LIMIT 1 OFFSET ?"_s,
            params + QVariantList{ventana - 1}, [&fin](const Fila &f) { fin = Cursor{f.texto(0), f.entero(1)}; });
    // The stretch as a range of the index: a common text stops at its page, a rare one at
    // the stretch's end.
    QStringList donde;
    if (despues)
        donde << u"(fecha, id) < (?, ?)"_s;
    if (fin) {
        // Inclusive, because `fin` belongs to this stretch and the next one starts after it.
        donde << u"(fecha, id) >= (?, ?)"_s;
        params << fin->fecha << fin->id;
    }
    // `filtra` was true, so this adds at least one condition and the WHERE below is never empty.
    donde << condiciones(filtro, params);
    params << limite;
    t.filas = leerFilas(db,
                        u"SELECT "_s + kColumnas + u" FROM inventario_movimientos WHERE "_s + donde.join(u" AND "_s)
                            + u" ORDER BY fecha DESC, id DESC LIMIT ?"_s,
                        params);
    // A full page may have stopped before the stretch's end, so the search resumes after its last
    // row. Otherwise the whole stretch was read and it resumes after `fin`. With a limit of 50, 50
    // matches continue from the 50th and 12 continue from `fin`.
    if (t.filas.size() == limite)
        t.siguiente = Cursor{t.filas.constLast().fecha, t.filas.constLast().id};
    else
        t.siguiente = fin;
    return t;
}

Clase clase(const Movimiento &m)
{
    // The exact stored kind; a missing one counts as an adjustment, filed by its sign.
    if (m.tipo == u"devolucion"_s)
        return Clase::Devolucion;
    if (m.tipo == u"cancelacion_venta"_s)
        return Clase::Cancelacion;
    // The sign alone decides for any other kind, whatever `tipo` says; a difference of 0 counts as
    // Entrada.
    return m.diferencia >= 0 ? Clase::Entrada : Clase::Salida;
}

QString etiqueta(Clase clase)
{
    switch (clase) {
    case Clase::Devolucion:
        return u"Devolución"_s;
    case Clase::Cancelacion:
        return u"Cancelación Ticket"_s;
    case Clase::Entrada:
        return u"Entrada / Ajuste"_s;
    case Clase::Salida:
        return u"Salida / Venta"_s;
    }
    return {};
}

} // namespace HistorialInventario
