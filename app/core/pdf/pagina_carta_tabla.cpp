// The letter page's table: columns of fixed or shared width, a header repeated on each page,
// split between rows.

#include "pdf/pagina_carta.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Pdf::Carta {

namespace {

constexpr double kHolguraFilas = 0.01; // a row that overshoots the page by rounding still fits

class BloqueTabla final : public Bloque {
public:
    BloqueTabla(Tabla tabla, bool conEncabezado, int primeraFila)
        : m_tabla(std::move(tabla)), m_conEncabezado(conEncabezado && !m_tabla.encabezado.isEmpty()),
          m_primeraFila(primeraFila)
    {
    }

    double alto(double ancho) const override
    {
        const QList<double> a = anchos(ancho);
        double total = m_conEncabezado ? altoFila(m_tabla.encabezado, a) : 0.0;
        for (qsizetype i = 0; i < m_tabla.filas.size(); ++i)
            total += altoFila(m_tabla.filas[i], a) + reglaTras(i, m_tabla.filas.size());
        return total;
    }
    double anchoNatural() const override
    {
        double ancho = 0.0;
        for (const ColumnaTabla &c : m_tabla.columnas)
            ancho += c.ancho;
        return ancho;
    }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        const QList<double> a = anchos(rect.width());
        double y = rect.y();
        QList<double> bordesFilas;
        if (m_conEncabezado) {
            const double h = altoFila(m_tabla.encabezado, a);
            painter.fillRect(QRectF(rect.x(), y, rect.width(), h), m_tabla.fondoEncabezado);
            pintarFila(painter, m_tabla.encabezado, a, rect.x(), y, h);
            y += h;
            bordesFilas.append(y);
        }
        const qsizetype n = m_tabla.filas.size();
        for (qsizetype i = 0; i < n; ++i) {
            const double h = altoFila(m_tabla.filas[i], a);
            const QColor &fondo = (m_primeraFila + i) % 2 == 0 ? m_tabla.fondoPar : m_tabla.fondoImpar;
            if (fondo.alpha() > 0)
                painter.fillRect(QRectF(rect.x(), y, rect.width(), h), fondo);
            pintarFila(painter, m_tabla.filas[i], a, rect.x(), y, h);
            y += h;
            const double regla = reglaTras(i, n);
            const QColor &color = i + 1 < n ? m_tabla.colorReglaFilas : m_tabla.colorReglaCierre;
            if (regla > 0.0)
                painter.fillRect(QRectF(rect.x(), y, rect.width(), regla), color);
            y += regla;
            if (i + 1 < n)
                bordesFilas.append(y);
        }
        if (m_tabla.rejilla > 0.0)
            pintarRejilla(painter, a, QRectF(rect.x(), rect.y(), rect.width(), y - rect.y()), bordesFilas);
    }
    std::optional<Partes> partir(double ancho, double disponible) const override
    {
        const QList<double> a = anchos(ancho);
        const double encabezado = m_conEncabezado ? altoFila(m_tabla.encabezado, a) : 0.0;
        double y = encabezado;
        qsizetype caben = 0;
        const qsizetype n = m_tabla.filas.size();
        while (caben < n && y + altoFila(m_tabla.filas[caben], a) + m_tabla.reglaCierre <= disponible + kHolguraFilas) {
            y += altoFila(m_tabla.filas[caben], a) + m_tabla.reglaFilas;
            ++caben;
        }
        if (caben == 0 || caben >= n)
            return std::nullopt;
        Tabla cabeza = m_tabla;
        cabeza.filas = m_tabla.filas.mid(0, caben);
        Tabla resto = m_tabla;
        resto.filas = m_tabla.filas.mid(caben);
        return Partes{std::make_shared<BloqueTabla>(cabeza, m_conEncabezado, m_primeraFila),
                      std::make_shared<BloqueTabla>(resto, m_tabla.repetirEncabezado, m_primeraFila + int(caben))};
    }

private:
    QList<double> anchos(double ancho) const
    {
        QList<double> anchos;
        double fijo = 0.0;
        double pesos = 0.0;
        for (const ColumnaTabla &c : m_tabla.columnas) {
            fijo += c.ancho;
            pesos += c.ancho > 0.0 ? 0.0 : std::max(c.peso, 0.0);
        }
        const double libre = std::max(0.0, ancho - fijo);
        for (const ColumnaTabla &c : m_tabla.columnas)
            anchos.append(c.ancho > 0.0 ? c.ancho : (pesos > 0.0 ? libre * std::max(c.peso, 0.0) / pesos : 0.0));
        return anchos;
    }
    double interior(double ancho) const
    {
        return std::max(1.0, ancho - m_tabla.relleno.left() - m_tabla.relleno.right());
    }
    double altoFila(const QList<BloquePtr> &celdas, const QList<double> &a) const
    {
        double alto = 0.0;
        for (qsizetype i = 0; i < celdas.size() && i < a.size(); ++i)
            if (celdas[i])
                alto = std::max(alto, celdas[i]->alto(interior(a[i])));
        return alto + m_tabla.relleno.top() + m_tabla.relleno.bottom();
    }
    double reglaTras(qsizetype i, qsizetype n) const { return i + 1 < n ? m_tabla.reglaFilas : m_tabla.reglaCierre; }
    void pintarFila(QPainter &painter, const QList<BloquePtr> &celdas, const QList<double> &a, double x, double y,
                    double alto) const
    {
        for (qsizetype i = 0; i < celdas.size() && i < a.size(); ++i) {
            if (celdas[i]) {
                const double ancho = interior(a[i]);
                const double h = celdas[i]->alto(ancho);
                celdas[i]->pintar(painter, QRectF(x + m_tabla.relleno.left(), y + (alto - h) / 2, ancho, h));
            }
            x += a[i];
        }
    }

    // Drawn over the cells, inside the table's rectangle so a part's frame stays whole.
    void pintarRejilla(QPainter &painter, const QList<double> &a, const QRectF &rect,
                       const QList<double> &bordesFilas) const
    {
        const double g = m_tabla.rejilla;
        painter.save();
        painter.setPen(QPen(m_tabla.colorRejilla, g));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(g / 2, g / 2, -g / 2, -g / 2));
        double x = rect.x();
        for (qsizetype i = 0; i + 1 < a.size(); ++i) {
            x += a[i];
            painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        }
        for (const double y : bordesFilas)
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        painter.restore();
    }

    Tabla m_tabla;
    bool m_conEncabezado;
    int m_primeraFila;
};

} // namespace

BloquePtr tabla(const Tabla &tabla)
{
    return std::make_shared<BloqueTabla>(tabla, true, 0);
}

} // namespace Pdf::Carta
