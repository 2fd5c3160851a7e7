#pragma once

#include "utils/producto_search_helper.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

class Database;

// One product as the sale screen uses it: what its card shows and its price by the
// counter's rule. The catalogue keeps its products compact and hands out these values.
struct ProductoPos {
    qint64 id = 0;
    QString clave;
    QString descripcion;
    QString compatibilidad;
    std::optional<QString> categoria; // none when NULL, which the category filter reads as "General"
    double stock = 0.0;
    double precio = 0.0;
    std::optional<QString> foto;
};

// The sale screen's catalogue: every product by description, the category chips, the
// per-keystroke filter and the Enter rule. No widgets; the reads throw on failure.
// Tens of thousands of products are held as fixed records whose texts and search keys
// lie in a few shared UTF-8 buffers, not as strings of their own.
class CatalogoPos {
public:
    static inline const QString kTodos = QStringLiteral("Todos");

    // Reads every product (only the columns the screen uses) and the category names.
    // Throws DbError when a read fails; nothing half-read is handed back.
    static CatalogoPos cargar(Database &db);

    // The products in catalogue order, each made when it is asked for.
    class Productos {
    public:
        class Iterador {
        public:
            Iterador(const CatalogoPos *catalogo, size_t i) : m_catalogo(catalogo), m_i(i) {}
            ProductoPos operator*() const { return m_catalogo->producto(m_i); }
            Iterador &operator++()
            {
                ++m_i;
                return *this;
            }
            bool operator!=(const Iterador &otro) const { return m_i != otro.m_i; }

        private:
            const CatalogoPos *m_catalogo;
            size_t m_i;
        };
        explicit Productos(const CatalogoPos *catalogo) : m_catalogo(catalogo) {}
        size_t size() const { return m_catalogo->m_registros.size(); }
        bool empty() const { return size() == 0; }
        ProductoPos operator[](size_t i) const { return m_catalogo->producto(i); }
        Iterador begin() const { return {m_catalogo, 0}; }
        Iterador end() const { return {m_catalogo, size()}; }

    private:
        const CatalogoPos *m_catalogo;
    };
    Productos productos() const { return Productos(this); }
    ProductoPos producto(size_t i) const;
    double stock(size_t i) const { return m_registros[i].stock; }
    qint64 id(size_t i) const { return m_registros[i].id; }
    // The stored category of the product at i, when it has one, without making the product.
    std::optional<QString> categoria(size_t i) const;
    std::optional<ProductoPos> porId(qint64 id) const;
    std::optional<size_t> posicion(qint64 id) const;
    // "Todos" followed by the category names: the products' and those of `categorias`,
    // trimmed, without empty ones or "null", each once (case-sensitive), by their lower case.
    const QStringList &categorias() const { return m_categorias; }

    // Positions of the products shown for a category chip and a typed text, in catalogue order.
    QList<int> filtrar(const QString &categoria, const QString &texto) const;

    // The product Enter adds among the shown ones: the first whose code equals the text
    // (trimmed, ignoring case); else the only one shown; else none.
    std::optional<ProductoPos> paraEnter(const QList<int> &mostrados, const QString &texto) const;

    // The products of `ids` read again (those still there) and the category names: what
    // `aplicar` needs to bring a loaded catalogue up to date. Throws DbError; changes nothing.
    struct Cambios;
    static Cambios leerCambios(Database &db, const QList<qint64> &ids);
    // Replaces, adds and removes the changed products, keeping the order a full load gives.
    void aplicar(Cambios cambios);

    // One product: its numbers, and where its texts lie in its buffer. The texts follow
    // one another: code, description, compatibility, category, photo; then its search key.
    struct Registro {
        enum Texto { Clave, Descripcion, Compatibilidad, Categoria, Foto, kTextos };
        qint64 id = 0;
        double stock = 0.0;
        double precio = 0.0;
        quint32 bloque = 0; // which buffer
        quint32 texto = 0;  // where its code starts there
        std::array<quint32, kTextos> largos{};
        bool conCategoria = false;
        bool conFoto = false;
        qint32 grupoCategoria = 0; // position of its folded category in m_gruposCategoria
        ProductoSearchHelper::ClaveEnTexto busqueda;
    };
    // A run of products read together, with the buffers that hold their texts: filled one
    // after another and never grown, so none is copied or left half empty.
    struct Bloque {
        explicit Bloque(size_t trozo = 64 * 1024) : trozo(trozo) {}
        size_t trozo;
        std::vector<std::string> textos;
        std::vector<Registro> registros;
    };

private:
    std::string_view textoDe(const Registro &r, Registro::Texto cual) const;
    void terminar(const QStringList &nombresCategorias);
    void compactar();

    std::vector<std::string> m_textos; // the buffers the records point into
    size_t m_basura = 0;               // bytes of them no record points to any more
    std::vector<Registro> m_registros; // by description as SQLite orders it, then by id
    QHash<qint64, int> m_porId;
    QStringList m_categorias;
    QStringList m_gruposCategoria; // each distinct folded category ("general" for none)
};

struct CatalogoPos::Cambios {
    Bloque leidos;
    QList<qint64> ids;
    QStringList categorias;
};
