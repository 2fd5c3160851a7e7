/*
 * Prepares the workshop's lists for display: the mechanics catalogue and its edit form, the
 * searchable motorcycle register, a motorcycle's service history and the count of open orders.
 * Mechanics make a round trip, from row to form in formularioMecanico and back in filaMecanico,
 * which refuses a blank name. Motocicletas holds the loaded rows beside a parallel list of
 * lower-cased search keys, and filtrar answers with positions that are valid for the rows of that
 * load. The remaining functions turn one row into display texts, or sum counts by state.
 */
#include "features/servicios/services/listas_taller.h"

#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"
#include "database/taller/niveles_mecanico.h"
#include "database/taller/taller_db.h"
#include "utils/formato_mx.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ListasTaller {

Rows cargarMecanicos(const FiltroMecanicos &filtro)
{
    const QString nivel = filtro.nivel == u"Todos"_s ? QString() : filtro.nivel;
    return DatabaseHelper::instance().taller().getMecanicos(!filtro.verInactivos, nivel, filtro.busqueda.trimmed());
}

bool mecanicoActivo(const Row &mecanico)
{
    const QVariant activo = mecanico.value(u"activo"_s);
    // A text that is not a number converts to 0 here, so it counts as inactive.
    return !activo.isValid() || activo.isNull() || activo.toLongLong() != 0;
}

FormularioMecanico formularioMecanico(const std::optional<Row> &mecanico)
{
    FormularioMecanico f;
    // Set before the early return, so that a new mechanic and a row without a level both keep this
    // default.
    f.nivel = NivelesMecanico::nombre(NivelesMecanico::Nivel::B);
    if (!mecanico)
        return f;
    const Row &m = *mecanico;
    // A null id would convert to 0, and filaMecanico would then write an id of 0 as if a saved
    // mechanic were being edited.
    if (m.contains(u"id"_s) && !m.value(u"id"_s).isNull())
        f.id = m.value(u"id"_s).toLongLong();
    f.nombre = rowText(m, u"nombre"_s);
    f.telefono = rowText(m, u"telefono"_s);
    f.especialidad = rowText(m, u"especialidad"_s);
    const QString nivel = rowText(m, u"tipo_nivel"_s);
    if (!nivel.isEmpty())
        f.nivel = nivel;
    f.activo = mecanicoActivo(m);
    return f;
}

std::optional<Row> filaMecanico(const FormularioMecanico &f)
{
    const QString nombre = f.nombre.trimmed();
    if (nombre.isEmpty())
        return std::nullopt;
    // Every save writes the level's own name and description, whatever text it came from.
    const NivelesMecanico::Nivel nivel = NivelesMecanico::desdeTexto(f.nivel);
    Row row{{u"nombre"_s, nombre},
            {u"telefono"_s, f.telefono.trimmed()},
            {u"especialidad"_s, f.especialidad.trimmed()},
            {u"tipo_nivel"_s, NivelesMecanico::nombre(nivel)},
            {u"descripcion_nivel"_s, NivelesMecanico::descripcion(nivel)},
            {u"activo"_s, f.activo ? 1 : 0}};
    if (f.id)
        row.insert(u"id"_s, *f.id);
    return row;
}

void Motocicletas::cargar()
{
    poner(DatabaseHelper::instance().clientes().getMotocicletasRegistradas());
}

void Motocicletas::poner(Rows motos)
{
    // The keys are built while the rows are still in `motos`, since the move below empties it.
    // Both members are replaced together: index i in one must describe index i in the other.
    QList<std::array<QString, 5>> claves;
    claves.reserve(motos.size());
    for (const Row &m : motos)
        claves.append({rowText(m, u"marca_modelo"_s).toLower(), rowText(m, u"placas"_s).toLower(),
                       rowText(m, u"cliente_nombre"_s).toLower(), rowText(m, u"cliente_telefono"_s).toLower(),
                       rowText(m, u"color"_s).toLower()});
    m_motos = std::move(motos);
    m_claves = std::move(claves);
}

QList<int> Motocicletas::filtrar(const QString &texto) const
{
    const QString q = texto.trimmed().toLower();
    QList<int> posiciones;
    posiciones.reserve(q.isEmpty() ? m_claves.size() : 64);
    for (int i = 0; i < m_claves.size(); ++i) {
        const std::array<QString, 5> &campos = m_claves.at(i);
        // The whole text must occur inside one field; words spread over two fields, such as a
        // model and an owner, do not match.
        if (q.isEmpty() || std::any_of(campos.begin(), campos.end(), [&q](const QString &c) { return c.contains(q); }))
            posiciones << i;
    }
    return posiciones;
}

// Year, phone and colour are added only when present, so no empty brackets or dangling separators
// appear: model "X" with year 2020 reads "X (2020)", and without a year just "X".
TarjetaMoto tarjetaMoto(const Row &moto)
{
    TarjetaMoto t;
    t.titulo = rowText(moto, u"marca_modelo"_s, u"Motocicleta"_s);
    const QString anio = rowText(moto, u"anio"_s);
    if (!anio.isEmpty())
        t.titulo += u" ("_s + anio + u")"_s;
    t.placas = rowText(moto, u"placas"_s).trimmed().toUpper();
    t.dueno = u"Dueño: "_s + rowText(moto, u"cliente_nombre"_s, u"Sin dueño"_s);
    const QString telefono = rowText(moto, u"cliente_telefono"_s);
    if (!telefono.isEmpty())
        t.dueno += u" · "_s + telefono;
    const QString color = rowText(moto, u"color"_s);
    if (!color.isEmpty())
        t.color = u"Color: "_s + color;
    return t;
}

CabeceraHistorial cabeceraHistorial(const Row &moto)
{
    QString placas = rowText(moto, u"placas"_s).trimmed();
    // Trimming comes first, so plates made of blanks also read as "Sin placa".
    if (placas.isEmpty())
        placas = u"Sin placa"_s;
    return {rowText(moto, u"marca_modelo"_s, u"Motocicleta"_s),
            u"Placas: "_s + placas + u" · Dueño: "_s + rowText(moto, u"cliente_nombre"_s, u"Cliente"_s)};
}

EntradaHistorial entradaHistorial(const Row &orden)
{
    EntradaHistorial e;
    const QString km = rowText(orden, u"kilometraje"_s);
    e.folioKm = rowText(orden, u"folio"_s, u"OT"_s) + u" · "_s + (km.isEmpty() ? u"S/K"_s : km + u" km"_s);
    e.trabajo = rowText(orden, u"trabajo_realizado"_s, u"Servicio general"_s);
    const QString fecha = rowText(orden, u"fecha"_s);
    const QString legible = FormatoMx::fechaDeIso(fecha);
    // A date that cannot be formatted is shown as stored, so the entry does not lose it.
    e.fechaMecanico = (legible.isEmpty() ? fecha : legible) + u" · Mecánico: "_s +
                      rowText(orden, u"mecanico_nombre"_s, u"Sin asignar"_s);
    e.total = FormatoMx::moneda(rowDouble(orden, u"total"_s));
    const QString estado = rowText(orden, u"estado"_s, u"en_reparacion"_s);
    e.estado = estado.toUpper();
    // Compared before capitals are applied, so the stored text must match exactly.
    e.terminado = estado == u"terminado"_s;
    return e;
}

const QStringList &estadosActivos()
{
    // "terminado" is not listed, so a finished order stops counting as open even before it is
    // handed over.
    static const QStringList estados{u"recepcion"_s, u"diagnostico"_s, u"en_proceso"_s, u"en_reparacion"_s,
                                     u"espera_refacciones"_s};
    return estados;
}

int ordenesActivas(const QMap<QString, int> &porEstado)
{
    int total = 0;
    // Only the listed states are summed: with 2 in "recepcion", 1 in "en_proceso" and 4 in
    // "terminado" the result is 3.
    for (const QString &estado : estadosActivos())
        total += porEstado.value(estado, 0);
    return total;
}

int cargarOrdenesActivas()
{
    return ordenesActivas(DatabaseHelper::instance().ordenes().getConteoOrdenesPorEstado());
}

} // namespace ListasTaller
