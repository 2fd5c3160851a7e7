/*
 * Holds a choice of mechanics as three independent pieces: the loaded rows, the level filter and a
 * list of ids. Loading replaces only the rows and filtering only reads them, so neither disturbs
 * the marks. When the choice is needed as rows, the ids are matched against the loaded list first,
 * and the store is read again only if some id is still unaccounted for.
 */
#include "seleccion_mecanicos.h"

#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/models/mecanico.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

SeleccionMecanicos::SeleccionMecanicos(const QList<qint64> &idsIniciales)
{
    // Goes through marcar so that repeated ids are dropped: 4, 4, 7 is kept as 4, 7. resultado
    // compares sizes and relies on m_ids having no duplicates.
    for (qint64 id : idsIniciales)
        marcar(id, true);
}

void SeleccionMecanicos::cargar(TallerDb &taller, const QString &texto)
{
    // Assigned only once the read succeeded, so a failure keeps the previous list.
    m_mecanicos = taller.getMecanicos(true, {}, texto.trimmed());
}

Rows SeleccionMecanicos::filtrados() const
{
    if (m_filtroNivel == kTodos)
        return m_mecanicos;
    Rows filas;
    for (const Row &fila : m_mecanicos) {
        if (rowText(fila, u"tipo_nivel"_s) == m_filtroNivel)
            filas << fila;
    }
    return filas;
}

void SeleccionMecanicos::marcar(qint64 id, bool marcado)
{
    if (marcado && !m_ids.contains(id))
        m_ids << id;
    else if (!marcado)
        m_ids.removeAll(id);
}

Rows SeleccionMecanicos::resultado(TallerDb &taller) const
{
    Rows filas;
    QSet<qint64> presentes;
    for (const Row &fila : m_mecanicos) {
        const qint64 id = rowInt(fila, u"id"_s);
        if (seleccionado(id)) {
            filas << fila;
            presentes.insert(id);
        }
    }
    // With ids 3 and 8 chosen and only 3 loaded, 1 differs from 2 and the second read runs. An id
    // without a row in the store is simply left out of the result.
    if (presentes.size() == m_ids.size())
        return filas;
    // The rest are hidden by the search or inactive: read them from the whole table.
    for (const Row &fila : taller.getMecanicos(false)) {
        const qint64 id = rowInt(fila, u"id"_s);
        if (seleccionado(id) && !presentes.contains(id)) {
            filas << fila;
            presentes.insert(id);
        }
    }
    return filas;
}

qint64 SeleccionMecanicos::crear(TallerDb &taller, const QString &nombre, const QString &telefono, const QString &nivel,
                                 const QString &especialidad)
{
    if (nombre.trimmed().isEmpty())
        throw Rechazo(u"Requerido"_s);
    const NivelMecanico &n = NivelMecanico::fromTipo(nivel);
    const qint64 id = taller.saveMecanico(Row{{u"nombre"_s, nombre.trimmed()},
                                              {u"telefono"_s, telefono.trimmed()},
                                              {u"tipo_nivel"_s, n.nombre()},
                                              {u"descripcion_nivel"_s, n.descripcion()},
                                              {u"especialidad"_s, especialidad.trimmed()},
                                              {u"activo"_s, 1}});
    // Marked only after the save returned an id, so a throw leaves the choice as it was. The
    // loaded rows are not refreshed here; until the next cargar, resultado finds the new mechanic
    // through its second read.
    marcar(id, true);
    return id;
}

QString SeleccionMecanicos::textoAsignado(const Rows &mecanicos)
{
    QStringList partes;
    for (const Row &fila : mecanicos)
        partes << rowText(fila, u"nombre"_s) + u" ("_s + rowText(fila, u"tipo_nivel"_s) + u")"_s;
    return partes.isEmpty() ? u"Taller General"_s : partes.join(u", "_s);
}
