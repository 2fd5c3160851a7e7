// The letter page's table: columns of fixed or shared width, a header repeated on each page,
// split between rows.

#include "pdf/pagina_carta.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace Pdf::Carta {

namespace {

// Lays out, cuts and paints a table given as rows of blocks. The entry function copies the
// description once and wraps it in a block covering all rows; each cut yields two more blocks that
// hold only a row range and point to the same description and measurements. Measuring, cutting and
// painting all start from the cached column widths and row heights for the width asked, so they
// agree on where each row ends. Changing the height arithmetic in one of them means changing it in
// the others.
constexpr double kHolguraFilas = 0.01; // a row that overshoots the page by rounding still fits

// The rows' heights for one width, shared by every part of a table: a long table is cut
// once per page, and each cut or measure would otherwise lay out every row left.
struct MedidasTabla {
    // No real width is negative, so the first request always measures.
    double ancho = -1.0;
    QList<double> anchos;
    double encabezado = 0.0;
    // Has one entry more than there are rows, starting at 0. Rows of 20, 30 and 20 give 0, 20, 50,
    // 70, so the height of any range is one subtraction.
    std::vector<double> acumulado; // acumulado[i]: the heights of rows before i
};

class BloqueTabla final : public Bloque {
public:
    // The range is half-open: desde is included, hasta is not. The header flag reads m_tabla, not
    // the moved-from parameter, which works because m_tabla is declared, and so initialised,
    // first.
    BloqueTabla(std::shared_ptr<const Tabla> tabla, std::shared_ptr<MedidasTabla> medidas, bool conEncabezado,
                qsizetype desde, qsizetype hasta)
        : m_tabla(std::move(tabla)), m_medidas(std::move(medidas)),
          m_conEncabezado(conEncabezado && !m_tabla->encabezado.isEmpty()), m_desde(desde), m_hasta(hasta)
    {
    }

    double alto(double ancho) const override
    {
        const MedidasTabla &m = medidas(ancho);
        const qsizetype n = m_hasta - m_desde;
        double total = m_conEncabezado ? m.encabezado : 0.0;
        // n rows have n - 1 rules between them plus the closing one. Rows of 30 and 20 with a 1 pt
        // row rule and a 2 pt closing rule take 50 + 1 + 2 = 53. Without rows there is no closing
        // rule either.
        if (n > 0)
            total += m.acumulado[size_t(m_hasta)] - m.acumulado[size_t(m_desde)] + double(n - 1) * m_tabla->reglaFilas
                     + m_tabla->reglaCierre;
        return total;
    }
    double anchoNatural() const override
    {
        // Columns that share the rest count as 0 here, since they have no width of their own.
        double ancho = 0.0;
        for (const ColumnaTabla &c : m_tabla->columnas)
            ancho += c.ancho;
        return ancho;
    }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        const Tabla &t = *m_tabla;
        const MedidasTabla &m = medidas(rect.width());
        const QList<double> &a = m.anchos;
        double y = rect.y();
        QList<double> bordesFilas;
        if (m_conEncabezado) {
            const double h = m.encabezado;
            painter.fillRect(QRectF(rect.x(), y, rect.width(), h), t.fondoEncabezado);
            pintarFila(painter, t.encabezado, a, rect.x(), y, h);
            y += h;
            bordesFilas.append(y);
        }
        for (qsizetype i = m_desde; i < m_hasta; ++i) {
            const double h = altoDe(m, i);
            // The index counts from the start of the whole table, so the stripes carry on across a
            // cut instead of restarting on each page.
            const QColor &fondo = i % 2 == 0 ? t.fondoPar : t.fondoImpar;
            if (fondo.alpha() > 0)
                painter.fillRect(QRectF(rect.x(), y, rect.width(), h), fondo);
            pintarFila(painter, t.filas[i], a, rect.x(), y, h);
            y += h;
            const bool ultima = i + 1 >= m_hasta;
            const double regla = ultima ? t.reglaCierre : t.reglaFilas;
            const QColor &color = ultima ? t.colorReglaCierre : t.colorReglaFilas;
            if (regla > 0.0)
                painter.fillRect(QRectF(rect.x(), y, rect.width(), regla), color);
            y += regla;
            if (!ultima)
                bordesFilas.append(y);
        }
        if (t.rejilla > 0.0)
            pintarRejilla(painter, a, QRectF(rect.x(), rect.y(), rect.width(), y - rect.y()), bordesFilas);
    }
    std::optional<Partes> partir(double ancho, double disponible) const override
    {
        const MedidasTabla &m = medidas(ancho);
        double y = m_conEncabezado ? m.encabezado : 0.0;
        qsizetype caben = m_desde;
        // The closing rule is tested with every row because any row may end up last in its part.
        // With a header of 20, rows of 20, rules of 1 and 2 and 65 available, the tests give 42,
        // 63 and 84, so two rows fit.
        while (caben < m_hasta && y + altoDe(m, caben) + m_tabla->reglaCierre <= disponible + kHolguraFilas) {
            y += altoDe(m, caben) + m_tabla->reglaFilas;
            ++caben;
        }
        // No cut when not even one row fits, which would leave a header alone, nor when all of
        // them fit, which would leave an empty remainder.
        if (caben == m_desde || caben >= m_hasta)
            return std::nullopt;
        // The first part keeps the header this block already had; the remainder gets one only if
        // the table repeats it.
        return Partes{std::make_shared<BloqueTabla>(m_tabla, m_medidas, m_conEncabezado, m_desde, caben),
                      std::make_shared<BloqueTabla>(m_tabla, m_medidas, m_tabla->repetirEncabezado, caben, m_hasta)};
    }

private:
    static double altoDe(const MedidasTabla &m, qsizetype i)
    {
        return m.acumulado[size_t(i) + 1] - m.acumulado[size_t(i)];
    }
    const MedidasTabla &medidas(double ancho) const
    {
        // The cache holds a single width, and asking for another overwrites it for every part, so
        // a returned reference describes its width only until then.
        MedidasTabla &m = *m_medidas;
        if (m.ancho == ancho)
            return m;
        m.ancho = ancho;
        m.anchos = anchos(ancho);
        m.encabezado = m_tabla->encabezado.isEmpty() ? 0.0 : altoFila(m_tabla->encabezado, m.anchos);
        m.acumulado.assign(size_t(m_tabla->filas.size()) + 1, 0.0);
        for (qsizetype i = 0; i < m_tabla->filas.size(); ++i)
            m.acumulado[size_t(i) + 1] = m.acumulado[size_t(i)] + altoFila(m_tabla->filas[i], m.anchos);
        return m;
    }
    QList<double> anchos(double ancho) const
    {
        QList<double> anchos;
        double fijo = 0.0;
        double pesos = 0.0;
        for (const ColumnaTabla &c : m_tabla->columnas) {
            fijo += c.ancho;
            // A fixed column's weight is ignored, and a negative weight counts as zero.
            pesos += c.ancho > 0.0 ? 0.0 : std::max(c.peso, 0.0);
        }
        const double libre = std::max(0.0, ancho - fijo);
        // With 540 wide, one fixed column of 100 and weights 1 and 3, the free 440 splits into 110
        // and 330.
        for (const ColumnaTabla &c : m_tabla->columnas)
            anchos.append(c.ancho > 0.0 ? c.ancho : (pesos > 0.0 ? libre * std::max(c.peso, 0.0) / pesos : 0.0));
        return anchos;
    }
    double interior(double ancho) const
    {
        // Padding wider than the column would give a negative width, so cells are measured with at
        // least 1 pt.
        return std::max(1.0, ancho - m_tabla->relleno.left() - m_tabla->relleno.right());
    }
    double altoFila(const QList<BloquePtr> &celdas, const QList<double> &a) const
    {
        double alto = 0.0;
        // A row may have fewer cells than columns; extra cells are ignored and null ones add no
        // height.
        for (qsizetype i = 0; i < celdas.size() && i < a.size(); ++i)
            if (celdas[i])
                alto = std::max(alto, celdas[i]->alto(interior(a[i])));
        return alto + m_tabla->relleno.top() + m_tabla->relleno.bottom();
    }
    void pintarFila(QPainter &painter, const QList<BloquePtr> &celdas, const QList<double> &a, double x, double y,
                    double alto) const
    {
        for (qsizetype i = 0; i < celdas.size() && i < a.size(); ++i) {
            if (celdas[i]) {
                const double ancho = interior(a[i]);
                const double h = celdas[i]->alto(ancho);
                celdas[i]->pintar(painter, QRectF(x + m_tabla->relleno.left(), y + (alto - h) / 2, ancho, h));
            }
            // Advances past null cells too, so the later ones stay in their columns.
            x += a[i];
        }
    }

    // Drawn over the cells, inside the table's rectangle so a part's frame stays whole.
    void pintarRejilla(QPainter &painter, const QList<double> &a, const QRectF &rect,
                       const QList<double> &bordesFilas) const
    {
        const double g = m_tabla->rejilla;
        painter.save();
        painter.setPen(QPen(m_tabla->colorRejilla, g));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so the frame is moved in by half its width.
        painter.drawRect(rect.adjusted(g / 2, g / 2, -g / 2, -g / 2));
        double x = rect.x();
        // Stops before the last column, whose right edge is the frame.
        for (qsizetype i = 0; i + 1 < a.size(); ++i) {
            x += a[i];
            painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        }
        for (const double y : bordesFilas)
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        painter.restore();
    }

    std::shared_ptr<const Tabla> m_tabla;
    std::shared_ptr<MedidasTabla> m_medidas;
    bool m_conEncabezado;
    qsizetype m_desde;
    qsizetype m_hasta;
};

} // namespace

BloquePtr tabla(const Tabla &tabla)
{
    auto compartida = std::make_shared<const Tabla>(tabla);
    // Read before the pointer is moved into the call below.
    const qsizetype filas = compartida->filas.size();
    return std::make_shared<BloqueTabla>(std::move(compartida), std::make_shared<MedidasTabla>(), true, 0, filas);
}

} // namespace Pdf::Carta
