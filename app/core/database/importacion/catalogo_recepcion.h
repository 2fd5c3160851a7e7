#pragma once

#include "utils/producto_search_helper.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Database;

// One product as the goods reception uses it: what its line and the search show.
struct ProductoRecepcion {
    qint64 id = 0;
    QString clave;
    QString codigoBarras;
    QString descripcion;
    QString categoria;
    QString ubicacion;
    double stock = 0.0;
    double costo = 0.0;
};

// The goods reception's catalogue: every product by description (as SQLite orders texts,
// equal ones by id), matched in memory by code, barcode or text. Tens of thousands of
// products are fixed records whose texts and search keys lie in a few shared UTF-8
// buffers; a product is made as a value when asked for.
class CatalogoRecepcion {
public:
    // Reads every product (only the columns the reception uses). Throws DbError; nothing
    // half-read is handed back.
    static CatalogoRecepcion cargar(Database &db);

    size_t size() const { return m_registros.size(); }
    bool empty() const { return m_registros.empty(); }
    ProductoRecepcion producto(size_t i) const;
    std::optional<ProductoRecepcion> porId(qint64 id) const;

    // The first product, by description, whose code or (not empty) barcode equals the
    // entry once both are folded (case and á é í ó ú ü; "ñ" stays).
    std::optional<size_t> exacto(const QString &entrada) const;
    // Positions of the products the text matches, in order, at most `limite` (< 0: all).
    std::vector<size_t> buscar(const QString &texto, int limite = -1) const;
    // For each already folded key, the product whose code (and, with `conBarras`, whose
    // barcode) folds to it: the first by description, or with `ultimo` the one met last
    // when products are walked by description, each code before its barcode. One walk of
    // the catalogue for all the keys, whatever their number.
    std::vector<std::optional<size_t>> porClaves(const QStringList &plegadas, bool conBarras, bool ultimo) const;

    struct Registro {
        enum Texto { Clave, Barras, Descripcion, Categoria, Ubicacion, kTextos };
        qint64 id = 0;
        double stock = 0.0;
        double costo = 0.0;
        quint32 bloque = 0;
        quint32 texto = 0;
        std::array<quint32, kTextos> largos{};
        // Code and barcode hold ASCII only (nearly always): matched byte by byte.
        bool claveAscii = true;
        bool barrasAscii = true;
        // Of the folded code and barcode (0 for an empty one), for the exact match's index.
        quint64 hashClave = 0;
        quint64 hashBarras = 0;
        ProductoSearchHelper::ClaveEnTexto busqueda;
    };
    struct Bloque {
        std::vector<std::string> textos;
        std::vector<Registro> registros;
    };

private:
    std::string_view textoDe(const Registro &r, Registro::Texto cual) const;
    bool esExacto(size_t i, const QString &clave, std::string_view utf8) const;
    void indexarExactos();

    std::vector<std::string> m_textos;
    std::vector<Registro> m_registros;
    // Folded code or barcode → the first product (by description) that has it: an open
    // table of hashes, so a scan finds its product without walking the catalogue.
    struct Exacto {
        quint64 hash = 0; // 0: empty slot
        quint32 posicion = 0;
    };
    std::vector<Exacto> m_exactos;
};
