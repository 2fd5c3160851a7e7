// The goods reception: what its screen reads, its suppliers, and the reception applied to
// stock in one transaction.

#include "database/importacion/importacion_db.h"

#include "database/database.h"
#include "database/inventario/libro_inventario.h"
#include "utils/clock.h"
#include "utils/dinero.h"

#include <QDebug>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {
// Cuts the id list into runs so that the count of `?` in one SELECT stays bounded however long the
// reception is: 1200 distinct products take three reads, of 500, 500 and 200.
constexpr qsizetype kIdsPorLectura = 500;

// Builds the notes of one ledger row. A blank supplier or invoice gets a fixed wording instead of
// a gap, and the cost shows two decimals, so 12.5 reads "$12.50".
QString recepcionNotas(const QString &proveedor, const QString &factura, double costo)
{
    return u"Proveedor: "_s + (proveedor.isEmpty() ? u"No especificado"_s : proveedor) + u" · Factura: "_s +
           (factura.isEmpty() ? u"S/F"_s : factura) + u" · Costo Unitario: $"_s + QString::number(costo, 'f', 2);
}

// The stock of every product of the lines, read once inside the transaction.
QHash<qint64, double> recepcionStocks(Database &tx, const QList<LineaRecepcion> &lineas)
{
    QList<qint64> ids;
    // A product on several lines is asked for once; its lines share one entry in the result.
    for (const LineaRecepcion &l : lineas) {
        if (!ids.contains(l.productoId))
            ids << l.productoId;
    }
    // An id with no row in `productos` gets no entry here, and aplicarRecepcion takes that absence
    // as a product that is gone.
    QHash<qint64, double> stocks;
    for (qsizetype inicio = 0; inicio < ids.size(); inicio += kIdsPorLectura) {
        QVariantList params;
        for (const qint64 id : ids.mid(inicio, kIdsPorLectura))
            params << id;
        tx.leer(u"SELECT id, stock FROM productos WHERE id IN ("_s + QStringList(params.size(), u"?"_s).join(u", "_s) +
                    u")"_s,
                params, [&stocks](const Fila &f) { stocks.insert(f.entero(0), f.real(1)); });
    }
    return stocks;
}

// A supplier typed in the header and not stored yet is stored before the transaction; a
// failure leaves the reception without it, as a failure to remember a name should.
bool recepcionRegistrarProveedor(Database &db, const QString &proveedor)
{
    if (proveedor.isEmpty())
        return false;
    // The lookup and the insert share the try, so a DbError from either is logged and answered
    // with false. True means that this call stored the name.
    try {
        if (db.scalar(u"SELECT 1 FROM proveedores WHERE nombre = ?"_s, {proveedor}).isValid())
            return false;
        db.rawInsert(u"INSERT INTO proveedores (nombre) VALUES (?)"_s, {proveedor});
        return true;
    } catch (const DbError &error) {
        qWarning() << "aplicarRecepcion: proveedor" << error.message();
        return false;
    }
}
} // namespace

DatosRecepcion ImportacionDb::cargarRecepcion()
{
    Database &db = database();
    DatosRecepcion datos{CatalogoRecepcion::cargar(db), {}, {}};
    datos.proveedores = getProveedores();
    datos.totales = getTotalesAlmacen();
    return datos;
}

QStringList ImportacionDb::getProveedores()
{
    QStringList nombres;
    database().leer(u"SELECT DISTINCT nombre FROM proveedores WHERE nombre IS NOT NULL ORDER BY nombre ASC"_s, {},
                    [&nombres](const Fila &f) {
                        QString nombre = f.texto(0);
                        // Trimming serves the test alone: a name of spaces is dropped, while any
                        // other goes into the list exactly as stored.
                        if (!nombre.trimmed().isEmpty())
                            nombres << std::move(nombre);
                    });
    return nombres;
}

TotalesAlmacen ImportacionDb::getTotalesAlmacen()
{
    TotalesAlmacen totales;
    // SUM over an empty table is NULL, which COALESCE turns into 0. Three pieces at 10 and two at
    // 5 give 5 pieces and an investment of 40.
    database().leer(u"SELECT COALESCE(SUM(stock), 0.0), COALESCE(SUM(stock * costo), 0.0) FROM productos"_s, {},
                    [&totales](const Fila &f) {
                        totales.piezas = f.real(0);
                        totales.inversion = f.real(1);
                    });
    return totales;
}

// Stores a supplier from its dialog. A blank name is refused before touching the database; a
// duplicate is found by the insert itself failing, not by a lookup beforehand.
qint64 ImportacionDb::guardarProveedor(const ProveedorNuevo &proveedor)
{
    const QString nombre = proveedor.nombre.trimmed();
    if (nombre.isEmpty())
        throw RechazoRecepcion(u"Ingresa el nombre del proveedor"_s);
    // Stored as empty texts, never NULL.
    const auto texto = [](const QString &t) { return t.trimmed().isNull() ? u""_s : t.trimmed(); };
    try {
        return database().rawInsert(u"INSERT INTO proveedores (nombre, contacto, telefono, rfc) VALUES (?, ?, ?, ?)"_s,
                                    {nombre, texto(proveedor.contacto), texto(proveedor.telefono), texto(proveedor.rfc)});
    } catch (const DbError &error) {
        // Only a uniqueness conflict becomes a sentence for the user; other database errors go on
        // to the caller unchanged.
        if (error.esConflictoUnico())
            throw RechazoRecepcion(u"Ya existe un proveedor llamado \"%1\"."_s.arg(nombre));
        throw;
    }
}

// Answers with the sentence for the first rule broken, or nothing when the lines can be applied.
// It looks at the lines alone; whether the products still exist is checked inside the transaction.
std::optional<QString> ImportacionDb::rechazoLineas(const QList<LineaRecepcion> &lineas)
{
    if (lineas.isEmpty())
        return u"La lista de recepción está vacía."_s;
    for (const LineaRecepcion &l : lineas) {
        // Written as a negation so that NaN is refused too; `cantidad <= 0.0` would let it
        // through.
        if (!(l.cantidad > 0.0))
            return u"Todas las refacciones deben tener una cantidad recibida mayor a cero."_s;
    }
    return std::nullopt;
}

QString ImportacionDb::folioRecepcion(const QString &factura)
{
    const QString typed = factura.trimmed();
    if (!typed.isEmpty())
        return typed;
    // Without an invoice the folio comes from the clock, less the first seven digits of the
    // milliseconds: 1700000123456 gives "REC-123456".
    return u"REC-"_s + QString::number(Clock::now().toMSecsSinceEpoch()).mid(7);
}

// Checks the lines, totals them, remembers the supplier, and then writes the ledger rows and costs
// in one transaction. Refusals are thrown as RechazoRecepcion.
ResultadoRecepcion ImportacionDb::aplicarRecepcion(const Recepcion &recepcion)
{
    if (const std::optional<QString> rechazo = rechazoLineas(recepcion.lineas))
        throw RechazoRecepcion(*rechazo);
    const QString proveedor = recepcion.proveedor.trimmed();
    const QString factura = recepcion.factura.trimmed();
    Database &db = database();
    ResultadoRecepcion r;
    // Date and folio are taken once, so every ledger row of this reception carries the same pair
    // even when the folio is generated from the clock.
    r.fecha = Clock::nowIso();
    r.folio = folioRecepcion(factura);
    r.lineas = int(recepcion.lineas.size());
    Dinero::Suma inversion;
    // The totals come from the lines as given: 3 pieces at 100 and 2 at 50 make 5 pieces and 400.
    for (const LineaRecepcion &l : recepcion.lineas) {
        r.piezas += l.cantidad;
        inversion += l.cantidad * l.costo;
    }
    r.inversion = inversion.pesos();
    r.proveedorNuevo = recepcionRegistrarProveedor(db, proveedor);

    db.transaction([&](Database &tx) {
        // A working copy of the stocks, moved forward line by line below; it is not written back
        // to `productos`.
        QHash<qint64, double> stocks = recepcionStocks(tx, recepcion.lineas);
        QList<LibroInventario::Movimiento> movimientos;
        movimientos.reserve(recepcion.lineas.size());
        for (const LineaRecepcion &l : recepcion.lineas) {
            const auto stock = stocks.find(l.productoId);
            // The movements are still only in memory here, so a missing product is refused before
            // the transaction has written anything.
            if (stock == stocks.end()) {
                throw RechazoRecepcion(
                    u"La refacción %1 ya no está en el catálogo: quítala de la lista para aplicar la entrada."_s.arg(
                        l.clave.isEmpty() ? u"sin clave"_s : l.clave));
            }
            // `*stock` is the stock before this row. With 10 in stock and lines of 4 and 3 for the
            // same product, the rows start at 10 and 14 and end at 14 and 17.
            movimientos << LibroInventario::Movimiento{l.productoId, l.clave,
                                                       l.descripcion, u"entrada"_s,
                                                       *stock,        l.cantidad,
                                                       kMotivoRecepcion, r.folio,
                                                       recepcionNotas(proveedor, factura, l.costo), r.fecha};
            // A product on two lines: its second row starts where the first left it.
            *stock += l.cantidad;
        }
        // The ledger's trigger adds each difference to the product's stock, so updating `stock`
        // here as well would count the goods twice.
        LibroInventario::registrar(tx, movimientos);
        // Leaves the lambda only; the ledger rows stay and the result is still returned.
        if (!recepcion.actualizarCosto)
            return;
        for (const LineaRecepcion &l : recepcion.lineas) {
            // A cost of 0 keeps the product's stored one. When a product is on several lines, the
            // last one with a cost above 0 decides.
            if (l.costo > 0.0) {
                tx.rawUpdate(u"UPDATE productos SET costo = ?, updated_at = ? WHERE id = ?"_s,
                             {Dinero::redondear(l.costo), r.fecha, l.productoId});
            }
        }
    });
    return r;
}
