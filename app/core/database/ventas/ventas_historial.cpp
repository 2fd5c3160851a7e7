// The sales history: its pages, a sale's ticket, and the in-memory search of the folios
// (a LIKE per keystroke walked 200,000 sales in date order).

#include "database/ventas/venta_historial.h"
#include "database/ventas/ventas_db.h"

#include "database/database.h"
#include "utils/dinero.h"
#include "utils/texto_busqueda.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// Column order is a contract: histVenta reads these nine by position, 0 to 8, and detalleVenta
// spells out the same nine in the same order. A change here has to be made in all three places.
const QString kHistColumnas =
    u"id, folio, fecha, estado, total, forma_pago, cliente_nombre, cliente_id, cancelada_motivo"_s;

// Ids are read a fixed number at a time, padded with 0 (no sale has it), so one prepared
// statement serves every page.
constexpr int kHistTramo = 50;

// Expects columns 0 to 8 in the order of kHistColumnas; a query that needs more, like the one in
// detalleVenta, puts them from 9 on.
VentaHistorial histVenta(const Fila &f)
{
    VentaHistorial v;
    v.id = f.entero(0);
    v.folio = f.texto(1);
    v.fecha = f.texto(2);
    // A NULL state counts as completed, as it does in histCondicionEstado and HistParte::leer, so
    // the list, the filter and the search agree.
    v.estado = f.nulo(3) ? u"completada"_s : f.texto(3);
    v.total = f.real(4);
    v.formaPago = f.nulo(5) ? u"efectivo"_s : f.texto(5);
    v.clienteNombre = f.texto(6);
    v.clienteId = f.entero(7);
    v.canceladaMotivo = f.texto(8);
    return v;
}

// The text is joined straight into a WHERE clause, so each case has to return a whole condition;
// "1 = 1" keeps the clause valid when nothing is filtered.
QString histCondicionEstado(FiltroEstadoVenta estado)
{
    switch (estado) {
    case FiltroEstadoVenta::Todos:
        return u"1 = 1"_s;
    case FiltroEstadoVenta::Completadas:
        // Without COALESCE a NULL state would compare as NULL, and the sale would drop out of the
        // completed ones.
        return u"lower(COALESCE(estado, 'completada')) <> 'cancelada'"_s;
    case FiltroEstadoVenta::Canceladas:
        return u"lower(estado) = 'cancelada'"_s;
    }
    return u"1 = 1"_s;
}

// Folios are ASCII nearly always: folded by hand, the normaliser only for the rest.
QString histPlegar(const QString &texto)
{
    // One character outside ASCII hands the whole text to the normaliser, not just that character.
    for (const QChar c : texto) {
        if (c.unicode() > 0x7F)
            return TextoBusqueda::normalizar(texto);
    }
    QString plegado = texto;
    for (QChar &c : plegado) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return plegado;
}

// The list's order by `fecha` as SQLite orders the stored text, as numbers: the date and
// time digits, then the fraction of the second to six places. A text of another form
// sorts after every dated sale.
std::pair<qint64, qint32> histOrden(const QString &fecha)
{
    // Appends digits to `valor` instead of starting afresh, so successive calls build one number:
    // 2024, then 03, then 05 gives 20240305. On failure `valor` is left half built, and the
    // callers then drop it.
    const auto digitos = [&fecha](qsizetype desde, qsizetype n, qint64 &valor) {
        for (qsizetype i = desde; i < desde + n; ++i) {
            const char16_t c = fecha.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            valor = valor * 10 + (c - u'0');
        }
        return true;
    };
    // The length test comes first so that at(4) and at(7) stay in range. The -1 lies below every
    // real key, which puts such texts last in a newest-first order.
    if (fecha.size() < 10 || fecha.at(4) != u'-' || fecha.at(7) != u'-')
        return {-1, 0};
    qint64 clave = 0;
    if (!digitos(0, 4, clave) || !digitos(5, 2, clave) || !digitos(8, 2, clave))
        return {-1, 0};
    // A bare date is scaled to the fourteen digits of a date with time: 20240305 becomes
    // 20240305000000.
    if (fecha.size() == 10)
        return {clave * 1'000'000, 0};
    if (fecha.size() < 19 || fecha.at(13) != u':' || fecha.at(16) != u':' || !digitos(11, 2, clave) ||
        !digitos(14, 2, clave) || !digitos(17, 2, clave))
        return {-1, 0};
    // Padding to six places makes fractions comparable as integers: ".5" becomes 500000 and ".25"
    // becomes 250000, where the bare digits would put 25 above 5. Digits past the sixth are
    // ignored. "2024-03-05 14:07:09.25" ends as {20240305140709, 250000}.
    qint32 fraccion = 0;
    if (fecha.size() > 20 && fecha.at(19) == u'.') {
        int cifras = 0;
        for (qsizetype i = 20; i < fecha.size() && cifras < 6; ++i, ++cifras) {
            const char16_t c = fecha.at(i).unicode();
            if (c < u'0' || c > u'9')
                break;
            fraccion = fraccion * 10 + (c - u'0');
        }
        for (; cifras < 6; ++cifras)
            fraccion *= 10;
    }
    return {clave, fraccion};
}

bool histPasaEstado(bool cancelada, FiltroEstadoVenta estado)
{
    // Comparing two booleans covers both remaining filters: Canceladas needs true and true,
    // Completadas needs false and false.
    return estado == FiltroEstadoVenta::Todos || (estado == FiltroEstadoVenta::Canceladas) == cancelada;
}

} // namespace

// Returns the sales in the order of `ids`, which the IN query does not promise; hence the hash
// first and the walk over `ids` after. An id without a row is skipped, a repeated id gives its
// sale twice, and an empty list runs no query.
QList<VentaHistorial> VentasDb::ventasHistorial(const QList<qint64> &ids)
{
    QHash<qint64, VentaHistorial> porId;
    QString sql = u"SELECT "_s + kHistColumnas + u" FROM ventas WHERE id IN ("_s +
                  QStringList(kHistTramo, u"?"_s).join(u", "_s) + u")"_s;
    // With 120 ids there are three reads, the last one holding 20 ids and 30 zeros.
    for (qsizetype i = 0; i < ids.size(); i += kHistTramo) {
        QVariantList params;
        for (qsizetype j = i; j < i + kHistTramo; ++j)
            params << (j < ids.size() ? ids.at(j) : qint64(0));
        database().leer(sql, params, [&porId](const Fila &f) { porId.insert(f.entero(0), histVenta(f)); });
    }
    QList<VentaHistorial> ventas;
    ventas.reserve(ids.size());
    for (const qint64 id : ids) {
        const auto it = porId.constFind(id);
        if (it != porId.constEnd())
            ventas.append(*it);
    }
    return ventas;
}

QList<VentaHistorial> VentasDb::paginaHistorial(FiltroEstadoVenta estado, int limite, int desde)
{
    QList<VentaHistorial> ventas;
    // The id breaks ties between equal dates; without it, rows could repeat or go missing between
    // one OFFSET and the next. SQLite takes a negative LIMIT as no limit, so clamping to 0 turns
    // it into an empty page.
    database().leer(u"SELECT "_s + kHistColumnas + u" FROM ventas WHERE "_s + histCondicionEstado(estado) +
                        u" ORDER BY fecha DESC, id DESC LIMIT ? OFFSET ?"_s,
                    {qMax(limite, 0), qMax(desde, 0)}, [&ventas](const Fila &f) { ventas.append(histVenta(f)); });
    return ventas;
}

// Reads the sale first and its lines second, and throws NoEncontrado before the second read if the
// sale has no row.
DetalleVenta VentasDb::detalleVenta(qint64 ventaId)
{
    Database &db = database();
    DetalleVenta d;
    bool hallada = false;
    // The LEFT JOIN keeps sales without a client row, and the prefixes are needed because both
    // tables have an id. The linked folio is the service order's if there is one, else the
    // quotation's.
    db.leer(u"SELECT v.id, v.folio, v.fecha, v.estado, v.total, v.forma_pago, v.cliente_nombre, v.cliente_id, "
            "v.cancelada_motivo, v.subtotal, v.descuento, v.recibido, v.cambio, v.porcentaje_descuento, "
            "v.tipo_precio, COALESCE(v.orden_servicio_folio, v.cotizacion_folio), v.orden_servicio_id, "
            "c.telefono, v.corte_id FROM ventas v LEFT JOIN clientes c ON c.id = v.cliente_id WHERE v.id = ?"_s,
            {ventaId}, [&](const Fila &f) {
                // The callback runs only for a row, so this flag is what tells a missing sale from
                // one full of defaults.
                hallada = true;
                d.venta = histVenta(f);
                d.subtotal = f.real(9);
                d.descuento = f.real(10);
                d.recibido = f.real(11);
                d.cambio = f.real(12);
                d.porcentajeDescuento = f.real(13);
                d.tipoPrecio = f.texto(14);
                d.folioVinculo = f.texto(15);
                d.ordenServicioId = f.entero(16);
                d.clienteTelefono = f.texto(17).trimmed();
                d.corteId = f.entero(18);
            });
    if (!hallada)
        throw NoEncontrado(u"Venta no encontrada"_s);
    db.leer(u"SELECT id, producto_id, clave, descripcion, cantidad, cantidad_devuelta, precio_unitario, importe "
            "FROM venta_detalles WHERE venta_id = ? ORDER BY id"_s,
            {ventaId}, [&d](const Fila &f) {
                LineaHistorial l;
                l.id = f.entero(0);
                l.productoId = f.entero(1);
                // As the ticket shows them: a line without a code or a description.
                l.clave = f.texto(2).isEmpty() ? u"N/A"_s : f.texto(2);
                l.descripcion = f.texto(3).isEmpty() ? u"Refacción"_s : f.texto(3);
                // The stored texts are kept beside the shown ones, so an empty code can still be
                // told from one that really reads "N/A".
                l.claveGuardada = f.texto(2);
                l.descripcionGuardada = f.texto(3);
                l.cantidad = f.real(4);
                l.cantidadDevuelta = f.real(5);
                l.precioUnitario = f.real(6);
                l.importe = f.real(7);
                d.lineas.append(l);
            });
    return d;
}

namespace VentaDevoluciones {

QStringList motivos()
{
    return {u"Equivocación del cliente"_s, u"Pieza no compatible"_s, u"Garantía / Defecto"_s,
            u"Cancelación solicitada"_s};
}

bool apagaReintegro(const QString &motivo)
{
    // An exact match with the text in motivos(), accents and spaces included: rewording one means
    // rewording the other.
    return motivo == u"Garantía / Defecto"_s;
}

// Value in centavos of some pieces after the sale's discount is spread over them: price times
// total over subtotal. Two pieces at 50.00 in a sale of 20000 reduced to 18000 give 10000 * 18000
// / 20000 = 9000.
qint64 valorPiezas(double piezas, double precioUnitario, qint64 subtotal, qint64 total)
{
    // Also keeps a zero subtotal out of the division below, and infinities and NaN out of llround.
    if (!std::isfinite(piezas) || !std::isfinite(precioUnitario) || piezas <= 0 || subtotal <= 0 || total <= 0)
        return 0;
    const long double importe = (long double)piezas * (long double)precioUnitario * 100.0L;
    // Rounded once, at the very end, so the steps before it lose no centavos.
    return qint64(std::llround(importe * (long double)total / (long double)subtotal));
}

// The value of everything returned so far with this return, less the value of what was returned
// before. Rounding the running sum keeps partial returns from drifting: three pieces at 10.00 with
// 3000 reduced to 2000 give 667, 666 and 667, exactly 2000, where rounding each piece alone would
// give 2001.
qint64 valorDevolucion(const DetalleVenta &venta, const LineaHistorial &linea, double cantidad)
{
    const qint64 subtotal = Dinero::aCentavos(venta.subtotal);
    const qint64 total = Dinero::aCentavos(venta.venta.total);
    return valorPiezas(linea.cantidadDevuelta + cantidad, linea.precioUnitario, subtotal, total) -
           valorPiezas(linea.cantidadDevuelta, linea.precioUnitario, subtotal, total);
}

} // namespace VentaDevoluciones

namespace {

// One part of the key read: the folded folios of a range of ids, one after another, and
// the list order of those sales.
struct HistParte {
    // Only these small keys are sorted; the folios stay where they were read and are reached
    // through `pos`.
    struct Orden {
        std::pair<qint64, qint32> fecha;
        qint64 id = 0;
        qint32 pos = 0; // the sale's place in this part
    };
    std::vector<Orden> orden;
    std::string folios;
    std::vector<quint32> inicios; // of each sale's folio in `folios`
    // Runs parallel to `inicios`: both are indexed by `pos`, in reading order.
    std::vector<char> canceladas;

    // Takes the columns in the order of kHistClaves. The start is noted before the folio is
    // appended, and `pos` is the size of `inicios` before it grows; swapping these steps would
    // point a sale at its neighbour's folio.
    void leer(const Fila &f)
    {
        const qint64 id = f.entero(0);
        const size_t inicio = folios.size();
        f.anexarUtf8(2, folios);
        plegar(inicio);
        orden.push_back({histOrden(f.texto(1)), id, qint32(inicios.size())});
        inicios.push_back(quint32(inicio));
        canceladas.push_back(!f.nulo(3) && f.texto(3).compare(u"cancelada"_s, Qt::CaseInsensitive) == 0 ? 1 : 0);
    }
    // A folio ends where the next begins, and the last one at the end of the buffer. With
    // "a-1a-22" and starts 0 and 3, place 0 gives "a-1" and place 1 gives "a-22". The view holds
    // only until `folios` changes.
    std::string_view folio(qint32 pos) const
    {
        const size_t inicio = inicios[size_t(pos)];
        const size_t fin = size_t(pos) + 1 < inicios.size() ? inicios[size_t(pos) + 1] : folios.size();
        return std::string_view(folios).substr(inicio, fin - inicio);
    }
    // The greater key goes first: newest date, then highest id, matching the ORDER BY of
    // paginaHistorial.
    static bool antes(const Orden &a, const Orden &b) { return std::tie(a.fecha, a.id) > std::tie(b.fecha, b.id); }
    void ordenar() { std::sort(orden.begin(), orden.end(), antes); }

private:
    // The folio just read, from `inicio`, folded as histPlegar folds: ASCII in place.
    void plegar(size_t inicio)
    {
        const auto ascii = std::all_of(folios.begin() + qptrdiff(inicio), folios.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) {
            // The normalised form may differ in length, so the tail is cut off and appended again.
            // That works because the folio just read is the last in the buffer.
            const QByteArray plegado =
                histPlegar(QString::fromUtf8(folios.data() + inicio, qsizetype(folios.size() - inicio))).toUtf8();
            folios.resize(inicio);
            folios.append(plegado.constData(), size_t(plegado.size()));
            return;
        }
        for (auto it = folios.begin() + qptrdiff(inicio); it != folios.end(); ++it) {
            if (*it >= 'A' && *it <= 'Z')
                *it = char(*it + 32);
        }
    }
};

const QString kHistClaves = u"SELECT id, fecha, folio, estado FROM ventas"_s;

// In stored order (plain walks of the table, by ranges of ids on connections and threads
// of their own where the store can), each part sorted where it was read: a walk of the
// date index looks up every row again and takes several times longer.
std::vector<HistParte> histLeerPartes(Database &db)
{
    // Given its full size before reading, so that each part fills an element of its own and the
    // vector never moves under the callbacks.
    std::vector<HistParte> tramos(Database::kMaxPartes);
    int partes = 0;
    if (db.leerTablaPorTramos(
            u"ventas"_s, kHistClaves, 20'000, [&tramos](int parte, const Fila &f) { tramos[size_t(parte)].leer(f); },
            [&tramos](int parte) { tramos[size_t(parte)].ordenar(); }, &partes)) {
        // Drops the elements beyond the number of parts actually used.
        tramos.resize(size_t(partes));
        return tramos;
    }
    // When the read by ranges reports false, one plain read fills a single part with the same
    // contents and order.
    std::vector<HistParte> una(1);
    db.leer(kHistClaves, {}, [&una](const Fila &f) { una[0].leer(f); });
    una[0].ordenar();
    return una;
}

std::string histUtf8(const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

// Builds everything in local variables and moves it into the members at the end, so an exception
// while reading leaves the earlier index whole.
void BuscadorVentas::cargar(Database &db)
{
    std::vector<HistParte> partes = histLeerPartes(db);
    // The parts' orders merged into one, newest ranges first (nearly always already in
    // order, so the merges only walk them).
    struct Ref {
        HistParte::Orden o;
        qint32 parte = 0;
    };
    std::vector<Ref> todas;
    // Limits of the sorted runs in `todas`: run k goes from cortes[k] to cortes[k + 1], so there
    // is one limit more than there are runs.
    std::vector<size_t> cortes{0};
    for (size_t p = partes.size(); p-- > 0;) {
        for (const HistParte::Orden &o : partes[p].orden)
            todas.push_back({o, qint32(p)});
        cortes.push_back(todas.size());
    }
    const auto antes = [](const Ref &a, const Ref &b) { return HistParte::antes(a.o, b.o); };
    // Merges neighbouring runs in doubling widths. With five runs, width 1 joins 0-1 and 2-3,
    // width 2 joins those two pairs, and width 4 adds the run left over.
    for (size_t ancho = 1; ancho < cortes.size() - 1; ancho *= 2) {
        for (size_t i = 0; i + ancho < cortes.size() - 1; i += 2 * ancho) {
            const size_t fin = std::min(i + 2 * ancho, cortes.size() - 1);
            std::inplace_merge(todas.begin() + qptrdiff(cortes[i]), todas.begin() + qptrdiff(cortes[i + ancho]),
                               todas.begin() + qptrdiff(cortes[fin]), antes);
        }
    }
    std::string folios;
    std::vector<quint32> inicios;
    std::vector<qint64> ids;
    std::vector<char> canceladas;
    size_t bytes = 0;
    for (const HistParte &p : partes)
        bytes += p.folios.size() + p.inicios.size();
    folios.reserve(bytes);
    inicios.reserve(todas.size() + 1);
    ids.reserve(todas.size());
    canceladas.reserve(todas.size());
    // Copied in list order, so position i means the same sale in m_ids, m_canceladas and
    // m_inicios.
    for (const Ref &r : todas) {
        const HistParte &p = partes[size_t(r.parte)];
        inicios.push_back(quint32(folios.size()));
        folios += p.folio(r.o.pos);
        // The NUL separates neighbours, so a hit that runs from one folio into the next can be
        // recognised and refused.
        folios += '\0';
        ids.push_back(r.o.id);
        canceladas.push_back(p.canceladas[size_t(r.o.pos)]);
    }
    // One extra start past the last folio, so that m_inicios[i + 1] exists for every sale.
    inicios.push_back(quint32(folios.size()));
    m_folios = std::move(folios);
    m_inicios = std::move(inicios);
    m_ids = std::move(ids);
    m_canceladas = std::move(canceladas);
    m_cargado = true;
    // The remembered hits are positions in the arrays just replaced.
    m_hayUltimo = false;
}

// Returns ids in list order, since every branch walks the positions upwards. The text is folded as
// the folios were, or the byte comparison would miss matches.
QList<qint64> BuscadorVentas::filtrar(const QString &texto, FiltroEstadoVenta estado)
{
    const std::string buscado = histUtf8(histPlegar(TextoBusqueda::limpiar(texto).trimmed()));
    const std::string_view todo(m_folios);
    const auto folio = [this, &todo](qint32 i) {
        return todo.substr(m_inicios[size_t(i)], m_inicios[size_t(i) + 1] - m_inicios[size_t(i)] - 1);
    };
    const auto pasa = [this, estado](qint32 i) { return histPasaEstado(m_canceladas[size_t(i)] != 0, estado); };
    const qint32 n = qint32(m_ids.size());
    std::vector<qint32> encontradas;
    encontradas.reserve(buscado.empty() ? size_t(n) : 1024);
    if (buscado.empty()) {
        for (qint32 i = 0; i < n; ++i) {
            if (pasa(i))
                encontradas.push_back(i);
        }
    } else if (m_hayUltimo && estado == m_ultimoEstado && !m_ultimoTexto.empty() &&
               buscado.find(m_ultimoTexto) != std::string::npos) {
        // Any folio holding the new text also holds the previous one, as with "12" and then "123",
        // so only the last hits need a look. They already passed the same state filter, which is
        // why it is not applied again.
        for (const qint32 i : m_ultimo) {
            if (folio(i).find(buscado) != std::string_view::npos)
                encontradas.push_back(i);
        }
    } else {
        // One pass over every folio; a hit names its sale, and the search goes on from the
        // next sale. A hit across the end of a folio (a text holding a NUL) is none.
        size_t desde = 0;
        qint32 i = 0;
        while (i < n) {
            const size_t hallado = todo.find(buscado, desde);
            if (hallado == std::string_view::npos)
                break;
            // Mostly in the sale the search went on from; else looked up.
            if (hallado >= m_inicios[size_t(i) + 1]) {
                // The first start beyond the hit, less one, is the sale that holds it. With starts
                // 0, 4 and 9, a hit at 5 finds 9 at index 2 and so gives sale 1.
                i = qint32(std::upper_bound(m_inicios.begin() + i, m_inicios.end() - 1, quint32(hallado)) -
                           m_inicios.begin()) -
                    1;
            }
            const size_t fin = m_inicios[size_t(i) + 1] - 1;
            if (hallado + buscado.size() <= fin) {
                if (pasa(i))
                    encontradas.push_back(i);
                // Jumping past the NUL lists a sale once even if its folio holds the text twice.
                desde = fin + 1;
                ++i;
            } else {
                // Moves on a single byte, because the same folio may still hold a proper hit
                // further along.
                desde = hallado + 1;
            }
        }
    }
    QList<qint64> ids;
    ids.reserve(qsizetype(encontradas.size()));
    for (const qint32 i : encontradas)
        ids.append(m_ids[size_t(i)]);
    m_ultimo = std::move(encontradas);
    m_ultimoTexto = buscado;
    m_ultimoEstado = estado;
    m_hayUltimo = true;
    return ids;
}

void BuscadorVentas::marcarCancelada(qint64 id)
{
    // A linear search, because m_ids follows the list order and not the id. An id that is not
    // loaded changes nothing.
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end())
        return;
    m_canceladas[size_t(it - m_ids.begin())] = 1;
    // A cached answer by state may now hold it wrongly.
    m_hayUltimo = false;
}
