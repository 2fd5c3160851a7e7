#pragma once

#include "database/catalogo/cambios_productos.h"
#include "features/tienda_pos/services/catalogo_pos.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

// The stock rules of the product list, shared by its filter, its counts and its cards.
namespace ReglasStock {
inline constexpr double kMinimoPorOmision = 5.0;
// The card's amber pill ends at this fixed figure, whatever the product's minimum.
inline constexpr double kTopeAmbar = 5.0;

bool agotado(double stock);
bool bajo(double stock, double minimo);

enum class Pastilla { Agotado, Ambar, Verde };
Pastilla pastilla(double stock);
// A quantity or difference: whole figures without decimals (12), others in their shortest
// text that reads back the same (2.5).
QString cantidad(double valor);
// "Agotado", or "Stock: 3" (whole figures without decimals, "Stock: 2.5" otherwise).
QString textoPastilla(double stock);
} // namespace ReglasStock

// What one card of the product list shows.
struct ProductoInventario {
    qint64 id = 0;
    QString clave;
    QString descripcion;
    QString ubicacion;
    QString compatibilidad;
    QString foto;
    double stock = 0.0;
    double precio = 0.0; // the first stored of preciodeventa, precio1, precio_publico; 0 when none
};

// The product list's catalogue: the sale screen's catalogue (order, search keys, category
// chips) plus what only the list reads (location, minimum, its price rule), with the stock
// counts and the list's filters. No widgets; reads throw DbError and change nothing then.
class CatalogoInventario {
public:
    static inline const QString kTodos = QStringLiteral("Todos");
    static inline const QString kBajoStock = QStringLiteral("Bajo stock");
    static inline const QString kAgotados = QStringLiteral("Agotados");
    // The category a product without one is filed under.
    static inline const QString kCategoriaPorOmision = QStringLiteral("Refacciones");

    // The first call reads everything; later calls read again only the products this
    // connection wrote since, when that can be known.
    void cargar(Database &db);

    qsizetype size() const { return qsizetype(m_indice.size()); }
    ProductoInventario producto(int posicion) const;
    qint64 idEn(int posicion) const;

    // "Todos" and the sorted category names.
    const QStringList &categorias() const { return m_pos.categorias(); }
    // Over all products, whatever the search and the chips.
    int total() const { return int(m_indice.size()); }
    int bajoStock() const { return m_bajo; }
    int agotados() const { return m_agotados; }

    // Positions of the products shown, in catalogue order: the category chip (a product
    // without one as "Refacciones", ignoring case), the stock filter ("Bajo stock",
    // "Agotados"; any other shows all) and the search text.
    QList<int> filtrar(const QString &categoria, const QString &filtroStock, const QString &texto) const;

    // Rows read by the last load (all of them, or only the changed ones).
    qsizetype filasLeidas() const { return m_filasLeidas; }

private:
    struct Extra {
        QString ubicacion;
        double stockMinimo = ReglasStock::kMinimoPorOmision;
        double precio = 0.0;
    };
    struct Indice {
        Extra extra;
        int grupo = 0;
        bool bajo = false;
        bool agotado = false;
    };
    static QHash<qint64, Extra> leerExtras(Database &db, const QList<qint64> *ids);
    // Every position again, from the list's own columns by product id.
    void indexar(const QHash<qint64, Extra> &extras);
    // Only the positions of `ids`, when the catalogue kept its order; false otherwise.
    bool reindexar(const QList<qint64> &ids, const QHash<qint64, Extra> &extras);
    void poner(Indice &x, size_t i, const Extra &extra);
    int grupoDe(const std::optional<QString> &guardada);

    CatalogoPos m_pos;
    std::vector<Indice> m_indice; // by catalogue position
    std::vector<qint64> m_ids;    // the product id at each position, as last indexed
    QStringList m_grupos;         // each distinct folded category
    QHash<QString, int> m_grupoPorTexto;
    QHash<QString, int> m_grupoPorClave;
    std::optional<CambiosProductos::Marca> m_marca;
    int m_bajo = 0;
    int m_agotados = 0;
    qsizetype m_filasLeidas = 0;
};
