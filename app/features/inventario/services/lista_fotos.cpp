/*
 * Keeps a product's photo rows in order, with the shown index and two sets of file references:
 * those of the stored rows and those written during the edit. No file is touched here; the two
 * closing methods compare the sets and return the references the host may delete. iniciar has to
 * come first, because it records the stored files that a later save may drop.
 */
#include "features/inventario/services/lista_fotos.h"

#include "utils/producto_image_helper.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QSet<QString> locales(const Rows &items)
{
    QSet<QString> refs;
    for (const Row &item : items) {
        const QString url = rowText(item, u"url"_s).trimmed();
        // References that are not local are left out, so a stored web address is not listed for
        // deletion.
        if (ProductoImageHelper::nombreLocal(url))
            refs.insert(url);
    }
    return refs;
}
} // namespace

void ListaFotos::iniciar(const Rows &items)
{
    m_items = items;
    m_seleccionada = 0;
    m_guardados = locales(items);
    m_escritos.clear();
}

int ListaFotos::seleccionada() const
{
    return m_seleccionada >= 0 && m_seleccionada < m_items.size() ? m_seleccionada : 0;
}

void ListaFotos::seleccionar(int indice)
{
    // Kept unchecked; seleccionada() tests the range on each reading.
    m_seleccionada = indice;
}

bool ListaFotos::esPrincipal(const Row &item)
{
    // The flag may be a number, a bool or a text: 1, true, "1" and "TRUE" all count.
    const QVariant v = item.value(u"es_principal"_s);
    return v.toInt() == 1 || v.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0;
}

QString ListaFotos::urlPrincipal(const Rows &items)
{
    for (const Row &item : items) {
        if (esPrincipal(item))
            return rowText(item, u"url"_s);
    }
    return items.isEmpty() ? QString() : rowText(items.first(), u"url"_s);
}

void ListaFotos::agregar(const QString &referencia, bool escrito)
{
    // The old length is both the new row's index and its orden: a third photo gets 2.
    const int antes = int(m_items.size());
    m_items.append(Row{{u"url"_s, referencia}, {u"es_principal"_s, antes == 0 ? 1 : 0}, {u"orden"_s, antes}});
    if (escrito)
        m_escritos.insert(referencia.trimmed());
    m_seleccionada = antes;
}

bool ListaFotos::marcarPrincipal(int indice)
{
    if (indice < 0 || indice >= m_items.size())
        return false;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].insert(u"es_principal"_s, i == indice ? 1 : 0);
    m_seleccionada = indice;
    return true;
}

bool ListaFotos::eliminar(int indice)
{
    if (indice < 0 || indice >= m_items.size())
        return false;
    // Read before removeAt, after which this index means another row.
    const bool eraPrincipal = esPrincipal(m_items.at(indice));
    m_items.removeAt(indice);
    if (m_items.isEmpty()) {
        m_seleccionada = 0;
        return true;
    }
    if (eraPrincipal)
        m_items.first().insert(u"es_principal"_s, 1);
    // With three photos and index 2 shown, a removal leaves two and index 1 shown.
    if (m_seleccionada >= m_items.size())
        m_seleccionada = int(m_items.size()) - 1;
    return true;
}

void ListaFotos::asegurarUnaPrincipal()
{
    if (m_items.isEmpty())
        return;
    for (const Row &item : std::as_const(m_items)) {
        if (esPrincipal(item))
            return;
    }
    m_items.first().insert(u"es_principal"_s, 1);
}

QStringList ListaFotos::archivosTrasGuardar(const Rows &guardada)
{
    const QSet<QString> nombrados = locales(guardada);
    QStringList sobrantes;
    for (const QString &ref : std::as_const(m_guardados)) {
        if (!nombrados.contains(ref))
            sobrantes << ref;
    }
    for (const QString &ref : std::as_const(m_escritos)) {
        // A reference in both sets was already handled by the first loop and would otherwise be
        // listed twice.
        if (!nombrados.contains(ref) && !m_guardados.contains(ref))
            sobrantes << ref;
    }
    m_guardados = nombrados;
    m_escritos.clear();
    // QSet has no stable order; sorting makes the result repeatable.
    sobrantes.sort();
    return sobrantes;
}

QStringList ListaFotos::archivosAlDescartar()
{
    QStringList sobrantes;
    for (const QString &ref : std::as_const(m_escritos)) {
        // A file that a stored row names must survive the discard.
        if (!m_guardados.contains(ref))
            sobrantes << ref;
    }
    m_escritos.clear();
    sobrantes.sort();
    return sobrantes;
}
