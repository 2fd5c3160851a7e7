#include "database/reportes/rotacion_vendidos.h"

#include "database/database.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// One group of sale lines. Its key lies in the arena: a flag byte for the code (0 when
// NULL), the code, a flag byte for the description, the description.
struct Grupo {
    size_t inicio = 0;
    size_t largoClave = 0;
    size_t fin = 0;
    size_t hash = 0;
    std::optional<qint64> productoId; // the largest id its lines name
    std::optional<double> cantidad;   // NULL while every line's quantity is
    qint64 centavos = 0;
};

// The lines' groups, found through an open-addressing table over the arena's keys: the
// history may hold hundreds of thousands of distinct code and description pairs, and a
// node per group (or a sort of every line, as GROUP BY does) costs more than the read.
class Grupos {
public:
    Grupo &de(std::string_view llave)
    {
        if ((m_grupos.size() + 1) * 2 > m_tabla.size())
            crecer();
        const size_t hash = std::hash<std::string_view>{}(llave);
        size_t i = hash & (m_tabla.size() - 1);
        while (const uint32_t ocupado = m_tabla[i]) {
            Grupo &g = m_grupos[ocupado - 1];
            if (g.hash == hash && llaveDe(g) == llave)
                return g;
            i = (i + 1) & (m_tabla.size() - 1);
        }
        Grupo g;
        g.inicio = m_arena.size();
        m_arena.append(llave);
        g.fin = m_arena.size();
        g.hash = hash;
        m_grupos.push_back(g);
        m_tabla[i] = uint32_t(m_grupos.size());
        return m_grupos.back();
    }
    std::string_view llaveDe(const Grupo &g) const { return std::string_view(m_arena).substr(g.inicio, g.fin - g.inicio); }
    std::vector<Grupo> &todos() { return m_grupos; }

private:
    void crecer()
    {
        m_tabla.assign(std::max<size_t>(1024, m_tabla.size() * 2), 0);
        for (size_t k = 0; k < m_grupos.size(); ++k) {
            size_t i = m_grupos[k].hash & (m_tabla.size() - 1);
            while (m_tabla[i])
                i = (i + 1) & (m_tabla.size() - 1);
            m_tabla[i] = uint32_t(k + 1);
        }
    }

    std::string m_arena;
    std::vector<Grupo> m_grupos;
    std::vector<uint32_t> m_tabla;
};

} // namespace

namespace RotacionVendidos {

QVariantList leer(Database &db, int limite)
{
    Grupos grupos;
    std::string llave;
    db.leer(u"SELECT d.producto_id, d.clave, d.descripcion, d.cantidad, CAST(ROUND(d.importe * 100) AS INTEGER) "
            "FROM venta_detalles d JOIN ventas v ON v.id = d.venta_id "
            "WHERE v.estado IS NULL OR v.estado <> 'cancelada'"_s,
            {}, [&](const Fila &f) {
                llave.assign(1, f.nulo(1) ? '\0' : '\1');
                const qsizetype largoClave = f.anexarUtf8(1, llave);
                llave.push_back(f.nulo(2) ? '\0' : '\1');
                f.anexarUtf8(2, llave);
                Grupo &g = grupos.de(llave);
                g.largoClave = size_t(largoClave);
                if (!f.nulo(0))
                    g.productoId = std::max(g.productoId.value_or(f.entero(0)), f.entero(0));
                if (!f.nulo(3))
                    g.cantidad = g.cantidad.value_or(0.0) + f.real(3);
                g.centavos += f.entero(4);
            });

    std::vector<Grupo> &todos = grupos.todos();
    const auto clave = [&grupos](const Grupo &g) { return grupos.llaveDe(g).substr(1, g.largoClave); };
    const auto hayClave = [&grupos](const Grupo &g) { return grupos.llaveDe(g)[0] != '\0'; };
    // Most units first (a group whose quantities are all NULL last), then by code as the
    // store orders texts, a missing code first.
    const auto antes = [&](const Grupo &x, const Grupo &y) {
        if (x.cantidad.has_value() != y.cantidad.has_value())
            return x.cantidad.has_value();
        if (x.cantidad && *x.cantidad != *y.cantidad)
            return *x.cantidad > *y.cantidad;
        if (hayClave(x) != hayClave(y))
            return !hayClave(x);
        return clave(x) < clave(y);
    };
    const size_t primeros = std::min(todos.size(), size_t(std::max(limite, 0)));
    std::partial_sort(todos.begin(), todos.begin() + qsizetype(primeros), todos.end(), antes);

    QVariantList top;
    for (size_t k = 0; k < primeros; ++k) {
        const Grupo &g = todos[k];
        const std::string_view llaveG = grupos.llaveDe(g);
        const std::string_view c = clave(g);
        const std::string_view d = llaveG.substr(2 + g.largoClave);
        const QString codigo = QString::fromUtf8(c.data(), qsizetype(c.size()));
        Row fila{{u"total_ingreso"_s, double(g.centavos) / 100.0}};
        if (g.cantidad)
            fila.insert(u"total_vendido"_s, *g.cantidad);
        if (hayClave(g))
            fila.insert(u"clave"_s, codigo);
        if (llaveG[1 + g.largoClave] != '\0')
            fila.insert(u"descripcion"_s, QString::fromUtf8(d.data(), qsizetype(d.size())));
        if (g.productoId)
            fila.insert(u"producto_id"_s, *g.productoId);
        Rows producto;
        if (g.productoId)
            producto = db.rawQuery(u"SELECT stock, costo, precio_publico FROM productos WHERE id = ?"_s, {*g.productoId});
        if (producto.isEmpty() && hayClave(g))
            producto = db.rawQuery(
                u"SELECT stock, costo, precio_publico FROM productos WHERE clave = ? ORDER BY id LIMIT 1"_s, {codigo});
        if (!producto.isEmpty())
            for (auto col = producto.constFirst().constBegin(); col != producto.constFirst().constEnd(); ++col)
                fila.insert(col.key(), col.value());
        top << fila;
    }
    return top;
}

} // namespace RotacionVendidos
