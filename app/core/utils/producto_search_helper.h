#pragma once

#include "database/row.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a compatibility badge looks; the screens turn it into a label (at most
// `maxLineas` lines, cut with an ellipsis, Inter at `tamanoFuente` with `alturaLinea`).
struct BadgeCompatibilidad {
    QString texto;
    bool universal = false;
    int maxLineas = 2;
    double tamanoFuente = 0.0;
    double alturaLinea = 1.25;
    int peso = 500;  // CSS-style weight: 500 medium, 600 semi-bold
    QColor color;
};

// Free-text matching of product rows, without regard to case, accents (á é í ó ú ü),
// Spanish stop words or the separators "-", "_" and "/". No state, no database.
class ProductoSearchHelper {
public:
    static QString normalizar(const QString &texto);
    static bool coincide(const Row &producto, const QString &query);
    static QString textoCompatibilidad(const QString &compatibilidad);
    static bool esUniversal(const QString &compatibilidad);
    static BadgeCompatibilidad badge(const QString &compatibilidad, double tamanoFuente,
                                     const std::optional<QColor> &activeColor = std::nullopt);

    // Bytes and byte pairs present in a text, hashed into 256 bits: a word whose pairs
    // are not all present cannot occur, so most rows are passed over without a search.
    using Firma = std::array<std::uint64_t, 4>;

    // A query prepared once per keystroke.
    class Consulta {
    public:
        bool vacia() const { return m_vacia; }

    private:
        friend class ProductoSearchHelper;
        struct Palabra {
            std::string texto;  // normalised, UTF-8
            std::string unida;  // without separators; empty for a word made of them alone
            Firma firma{};      // of `unida`
        };
        bool m_vacia = true;
        std::string m_completa;
        std::vector<Palabra> m_palabras;
    };

    // A product row prepared once per load. The primary fields open the full text, so one
    // search answers both "anywhere" and "in a primary field".
    class Producto {
    private:
        friend class ProductoSearchHelper;
        std::string m_texto;   // clave descripcion compatibilidad marca ubicacion categoria
        std::string m_unido;   // the same without blanks and separators
        Firma m_firma{};       // of m_unido
        int m_finPrimario = 0;       // length of the primary part of m_texto
        int m_finPrimarioUnido = 0;  // and of m_unido
        int m_inicioCategoria = 0;   // the category is the tail of m_texto from here
    };

    // The fields a product is searched by, as stored (NULL as the empty text): for lists
    // that read their rows into records of their own rather than maps.
    struct CamposBusqueda {
        QString clave;
        QString descripcion;
        QString compatibilidad;
        QString marca;
        QString ubicacion;
        QString categoria;
    };

    static Consulta prepararConsulta(const QString &query);
    static Producto preparar(const Row &producto);
    static Producto preparar(const CamposBusqueda &campos);
    // The same answer as coincide(row, query) for the row and query they were made from.
    static bool coincide(const Producto &producto, const Consulta &consulta);
    // Positions of the matching products, in order.
    static QList<qsizetype> filtrar(const QList<Producto> &productos, const QString &query);
};
