#pragma once

#include "database/row.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a compatibility badge looks; the screens turn it into a label (at most
// `maxLineas` lines, cut with an ellipsis, Inter at `tamanoFuente` with `alturaLinea`).
struct BadgeCompatibilidad {
    QString texto;
    bool universal = false;
    int maxLineas = 2;
    double tamanoFuente = 0.0;
    double alturaLinea = 1.25;
    int peso = 500; // CSS-style weight: 500 medium, 600 semi-bold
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
            std::string texto; // normalised, UTF-8
            std::string unida; // without separators; empty for a word made of them alone
            Firma firma{};     // of `unida`
        };
        bool m_vacia = true;
        std::string m_completa;
        std::vector<Palabra> m_palabras;
    };

    // A prepared key laid in a text shared by many keys (a catalogue keeps all of its keys in
    // a few such texts): from `inicio`, the folded text, then the same without blanks and
    // separators; where their primary parts end and where the category starts (relative to
    // each part's start); and the signature of the joined part. The primary fields open the
    // text, so one search answers both "anywhere" and "in a primary field".
    struct ClaveEnTexto {
        quint32 inicio = 0;
        quint32 largo = 0;      // of the folded text: clave descripcion compatibilidad marca ubicacion categoria
        quint32 largoUnido = 0; // of the joined text after it
        quint32 finPrimario = 0;
        quint32 finPrimarioUnido = 0;
        quint32 inicioCategoria = 0;
        Firma firma{};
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
    // The same fields as UTF-8, for a read that keeps its texts in buffers of its own.
    struct CamposUtf8 {
        std::string_view clave;
        std::string_view descripcion;
        std::string_view compatibilidad;
        std::string_view marca;
        std::string_view ubicacion;
        std::string_view categoria;
    };

    // A product row prepared once per load, holding its own key.
    class Producto {
    private:
        friend class ProductoSearchHelper;
        std::string m_texto;
        ClaveEnTexto m_clave;
    };

    static Consulta prepararConsulta(const QString &query);
    static Producto preparar(const Row &producto);
    static Producto preparar(const CamposBusqueda &campos);
    // Appends the key of `campos` to `texto` and tells where it lies.
    static ClaveEnTexto anexar(const CamposUtf8 &campos, std::string &texto);
    // The same answer as coincide(row, query) for the row and query they were made from.
    static bool coincide(const Producto &producto, const Consulta &consulta);
    // The same for a key laid in `texto` by anexar.
    static bool coincide(const char *texto, const ClaveEnTexto &clave, const Consulta &consulta);
    // Positions of the matching products, in order.
    static QList<qsizetype> filtrar(const QList<Producto> &productos, const QString &query);
};

// Lays every record's texts and search key again, in the records' order, into one buffer
// of `reserva` bytes: a keystroke then walks the keys in memory order. A record holds
// `bloque` (its buffer), `texto` (where its texts start there), `largos` (their lengths)
// and `busqueda` (its ClaveEnTexto).
template <typename Registro>
void juntarTextos(std::vector<Registro> &registros, std::vector<std::string> &textos, size_t reserva)
{
    std::string texto;
    texto.reserve(reserva);
    for (Registro &r : registros) {
        const std::string &viejo = textos[r.bloque];
        size_t largo = 0;
        for (const quint32 l : r.largos)
            largo += l;
        const quint32 texto0 = quint32(texto.size());
        texto.append(viejo, r.texto, largo);
        const quint32 clave0 = quint32(texto.size());
        texto.append(viejo, r.busqueda.inicio, size_t(r.busqueda.largo) + r.busqueda.largoUnido);
        r.bloque = 0;
        r.texto = texto0;
        r.busqueda.inicio = clave0;
    }
    textos.clear();
    textos.push_back(std::move(texto));
}
