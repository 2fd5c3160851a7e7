#pragma once

#include "utils/producto_search_helper.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

// One product as the sale screen uses it: what its card shows, its price by the counter's
// rule and its search key, all made once per load.
struct ProductoPos {
    qint64 id = 0;
    QString clave;
    QString descripcion;
    QString compatibilidad;
    std::optional<QString> categoria; // none when NULL, which the category filter reads as "General"
    double stock = 0.0;
    double precio = 0.0;
    std::optional<QString> foto;
    int grupoCategoria = 0; // position of its folded category in CatalogoPos::gruposCategoria
    ProductoSearchHelper::Producto busqueda;
};

// The sale screen's catalogue: every product by description, the category chips, the
// per-keystroke filter and the Enter rule. No widgets; the reads throw on failure.
class CatalogoPos {
public:
    static inline const QString kTodos = QStringLiteral("Todos");

    // Reads every product (only the columns the screen uses) and the category names.
    // Throws DbError when a read fails; nothing half-read is handed back.
    static CatalogoPos cargar(Database &db);

    const std::vector<ProductoPos> &productos() const { return m_productos; }
    const ProductoPos *porId(qint64 id) const;
    // "Todos" followed by the category names: the products' and those of `categorias`,
    // trimmed, without empty ones or "null", each once (case-sensitive), by their lower case.
    const QStringList &categorias() const { return m_categorias; }

    // Positions of the products shown for a category chip and a typed text, in catalogue order.
    QList<int> filtrar(const QString &categoria, const QString &texto) const;

    // The product Enter adds among the shown ones: the first whose code equals the text
    // (trimmed, ignoring case); else the only one shown; else none.
    const ProductoPos *paraEnter(const QList<int> &mostrados, const QString &texto) const;

    // The products of `ids` read again (those still there) and the category names: what
    // `aplicar` needs to bring a loaded catalogue up to date. Throws DbError; changes nothing.
    struct Cambios {
        std::vector<ProductoPos> productos;
        QList<qint64> ids;
        QStringList categorias;
    };
    static Cambios leerCambios(Database &db, const QList<qint64> &ids);
    // Replaces, adds and removes the changed products, keeping the order a full load gives.
    void aplicar(Cambios cambios);

    // Builds the chips and keys from products already read (tests and the loader).
    static CatalogoPos desde(std::vector<ProductoPos> productos, const QStringList &nombresCategorias);

private:
    std::vector<ProductoPos> m_productos;
    QHash<qint64, int> m_porId;
    QStringList m_categorias;
    QStringList m_gruposCategoria; // each distinct folded category ("general" for none)
};
