#include "database/conteo_estados.h"

#include "database/database.h"

using namespace Qt::Literals::StringLiterals;

namespace ConteoEstados {

const QStringList &tablasContadas()
{
    static const QStringList kTablas{u"ordenes_servicio"_s, u"cotizaciones"_s};
    return kTablas;
}

QString columnas()
{
    return uR"(    tabla TEXT NOT NULL,
    estado TEXT NOT NULL,
    total INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (tabla, estado))"_s;
}

namespace {
// What makes a row live. An order whose is_deleted is NULL is live, as the workshop's
// counts read it; quotes count only is_deleted = 0, exactly as their list filters.
QString vivo(const QString &tabla, const QString &fila)
{
    const QString columna = fila.isEmpty() ? u"is_deleted"_s : fila + u".is_deleted"_s;
    if (tabla == u"ordenes_servicio"_s)
        return u"COALESCE(%1, 0) = 0"_s.arg(columna);
    return u"%1 = 0"_s.arg(columna);
}
} // namespace

QList<Disparador> disparadores()
{
    // States are kept as stored (a null one as ''); readers fold the letter case, as the
    // grouped count did.
    static const QString kSuma = u"INSERT INTO conteo_estados (tabla, estado, total) SELECT '%1', "
                                 "COALESCE(NEW.estado, ''), 1 WHERE %2 "
                                 "ON CONFLICT (tabla, estado) DO UPDATE SET total = total + 1; "_s;
    static const QString kResta = u"UPDATE conteo_estados SET total = total - 1 WHERE %2 "
                                  "AND tabla = '%1' AND estado = COALESCE(OLD.estado, ''); "_s;
    QList<Disparador> todos;
    for (const QString &tabla : tablasContadas()) {
        const QString nuevo = vivo(tabla, u"NEW"_s);
        const QString viejo = vivo(tabla, u"OLD"_s);
        const QString suma = kSuma.arg(tabla, nuevo);
        const QString resta = kResta.arg(tabla, viejo);
        todos << Disparador{u"trg_conteo_%1_alta"_s.arg(tabla),
                            u"CREATE TRIGGER trg_conteo_%1_alta AFTER INSERT ON %1 BEGIN "_s.arg(tabla) + suma +
                                u"END"_s}
              << Disparador{u"trg_conteo_%1_baja"_s.arg(tabla),
                            u"CREATE TRIGGER trg_conteo_%1_baja AFTER DELETE ON %1 BEGIN "_s.arg(tabla) + resta +
                                u"END"_s}
              << Disparador{u"trg_conteo_%1_cambio"_s.arg(tabla),
                            u"CREATE TRIGGER trg_conteo_%1_cambio AFTER UPDATE OF estado, is_deleted ON %1 "
                            "WHEN OLD.estado IS NOT NEW.estado OR (%2) IS NOT (%3) "
                            "BEGIN "_s.arg(tabla, viejo, nuevo) +
                                resta + suma + u"END"_s};
    }
    return todos;
}

void recontar(Database &db)
{
    db.execute(u"DELETE FROM conteo_estados"_s);
    for (const QString &tabla : tablasContadas()) {
        // The one walk of every row, once per open.
        db.execute(u"INSERT INTO conteo_estados (tabla, estado, total) SELECT ?, COALESCE(estado, ''), COUNT(*) "
                   "FROM %1 WHERE %2 GROUP BY COALESCE(estado, '')"_s.arg(tabla, vivo(tabla, {})),
                   {tabla});
    }
}

QMap<QString, int> porEstado(Database &db, const QString &tabla)
{
    QMap<QString, int> conteo;
    if (!tablasContadas().contains(tabla))
        throw DbError(u"Tabla sin conteo por estado: %1"_s.arg(tabla));
    // The table in the text (one of the two above), so each read is a statement of its own.
    db.leer(u"SELECT estado, total FROM conteo_estados WHERE tabla = '%1' AND total <> 0"_s.arg(tabla), {},
            [&conteo](const Fila &f) {
                // "Terminado" and "terminado" are one state: their counts add up.
                conteo[f.texto(0).toLower()] += int(f.entero(1));
            });
    return conteo;
}

} // namespace ConteoEstados
