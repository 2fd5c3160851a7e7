#include "features/servicios/services/listas_taller.h"

#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"
#include "database/taller/taller_db.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ListasTaller {

Rows cargarMecanicos(const FiltroMecanicos &filtro)
{
    const QString nivel = filtro.nivel == u"Todos"_s ? QString() : filtro.nivel;
    return DatabaseHelper::instance().taller().getMecanicos(!filtro.verInactivos, nivel, filtro.busqueda.trimmed());
}

void Motocicletas::cargar()
{
    poner(DatabaseHelper::instance().clientes().getMotocicletasRegistradas());
}

void Motocicletas::poner(Rows motos)
{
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
        if (q.isEmpty() || std::any_of(campos.begin(), campos.end(), [&q](const QString &c) { return c.contains(q); }))
            posiciones << i;
    }
    return posiciones;
}

const QStringList &estadosActivos()
{
    static const QStringList estados{u"recepcion"_s, u"diagnostico"_s, u"en_proceso"_s, u"en_reparacion"_s,
                                     u"espera_refacciones"_s};
    return estados;
}

int ordenesActivas(const QMap<QString, int> &porEstado)
{
    int total = 0;
    for (const QString &estado : estadosActivos())
        total += porEstado.value(estado, 0);
    return total;
}

int cargarOrdenesActivas()
{
    return ordenesActivas(DatabaseHelper::instance().ordenes().getConteoOrdenesPorEstado());
}

} // namespace ListasTaller
