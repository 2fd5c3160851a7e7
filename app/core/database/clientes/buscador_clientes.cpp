/*
 * Narrows an in-memory customer list by plain substring tests, which only work because the typed
 * text gets the same folding as the stored keys.
 */
#include "database/clientes/buscador_clientes.h"

#include "utils/texto_busqueda.h"

BuscadorClientes::BuscadorClientes(QList<ClaveCliente> claves) : m_claves(std::move(claves))
{
}

QList<CoincidenciaCliente> BuscadorClientes::filtrar(const QString &texto) const
{
    const QString buscado = TextoBusqueda::normalizar(TextoBusqueda::limpiar(texto).trimmed());
    QList<CoincidenciaCliente> encontrados;
    // Only a starting capacity, not a limit on the results.
    encontrados.reserve(buscado.isEmpty() ? m_claves.size() : 64);
    for (const ClaveCliente &c : m_claves) {
        if (buscado.isEmpty() || c.clave.contains(buscado)) {
            encontrados.append({c.id, c.motos.size()});
            continue;
        }
        // Reached when the customer's own key does not match; with no matching motorcycle either,
        // the customer is left out.
        qint64 motos = 0;
        for (const QString &moto : c.motos)
            motos += moto.contains(buscado) ? 1 : 0;
        if (motos > 0)
            encontrados.append({c.id, motos});
    }
    return encontrados;
}
