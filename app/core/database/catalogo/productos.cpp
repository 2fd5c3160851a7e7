// The product catalogue: saving with price levels kept in step, photo rows, and the
// stock rebuilt from the ledger.

#include "database/catalogo/catalogo_types.h"
#include "database/catalogo/catalogo_db.h"
#include "database/inventario/libro_inventario.h"

#include "utils/clock.h"

#include <QDebug>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kProductoNoEncontrado = u"Producto no encontrado"_s;

// A price level as given: nothing for a missing key or a null value (a given 0 is kept).
std::optional<double> productosPrecioDado(const Row &producto, const QString &columna)
{
    if (Catalogo::esNulo(producto, columna))
        return std::nullopt;
    return Catalogo::numero(producto.value(columna), columna);
}

// The five price columns from whichever sources were given, in their fall-through order.
void productosFijarPrecios(Row &copia)
{
    const double precio1 =
        productosPrecioDado(copia, u"precio1"_s).value_or(productosPrecioDado(copia, u"precio_publico"_s).value_or(0.0));
    const double precio2 =
        productosPrecioDado(copia, u"precio2"_s).value_or(productosPrecioDado(copia, u"precio_taller"_s).value_or(precio1));
    const double precio3 = productosPrecioDado(copia, u"precio3"_s).value_or(precio2);
    copia.insert(u"precio1"_s, precio1);
    copia.insert(u"precio2"_s, precio2);
    copia.insert(u"precio3"_s, precio3);
    copia.insert(u"precio_publico"_s, precio1);
    copia.insert(u"precio_taller"_s, precio2);
}

// Other number columns of the form, checked before anything is written.
void productosValidarNumeros(Row &copia)
{
    for (const QString &columna : {u"preciodeventa"_s, u"costo"_s, u"stock_minimo"_s}) {
        if (!Catalogo::esNulo(copia, columna))
            copia.insert(columna, Catalogo::numero(copia.value(columna), columna));
    }
}

bool productosDistinto(double a, double b)
{
    return std::abs(a - b) > 1e-9;
}
// A stock figure typed in the product form: the ledger row carries the texts of a manual
// adjustment, so the ledger view files it under "Ajustes".
void productosAjustarStock(Database &db, qint64 productoId, const QString &clave, const QString &descripcion,
                           double anterior, double nueva, const QString &ahora)
{
    const Row producto{{u"clave"_s, clave}, {u"descripcion"_s, descripcion}, {u"stock"_s, anterior}};
    LibroInventario::registrar(db, productoId, producto, nueva - anterior, u"Ajuste manual / Conteo físico"_s,
                               u"AJUSTE-MANUAL"_s, QString(), ahora);
}

// Inserts or updates in one transaction, the typed stock through the ledger.
qint64 productosGuardar(Database &db, Row &copia, const std::optional<qint64> &id, bool hayStock, double objetivo,
                        const QString &ahora)
{
    return db.transaction([&](Database &tx) -> qint64 {
        if (id) {
            copia.insert(u"updated_at"_s, ahora);
            const Rows actual =
                tx.rawQuery(u"SELECT stock, clave, descripcion FROM productos WHERE id = ?"_s, {*id});
            if (actual.isEmpty())
                throw NoEncontrado(kProductoNoEncontrado);
            tx.update(u"productos"_s, copia, u"id = ?"_s, {*id});
            if (hayStock) {
                const Row &antes = actual.constFirst();
                const double anterior = rowDouble(antes, u"stock"_s);
                if (productosDistinto(anterior, objetivo))
                    productosAjustarStock(tx, *id, rowText(copia, u"clave"_s, rowText(antes, u"clave"_s)),
                                          rowText(copia, u"descripcion"_s, rowText(antes, u"descripcion"_s)),
                                          anterior, objetivo, ahora);
            }
            return *id;
        }
        copia.insert(u"created_at"_s, ahora);
        copia.insert(u"updated_at"_s, ahora);
        copia.insert(u"stock"_s, 0.0);
        const qint64 nuevo = tx.insert(u"productos"_s, copia);
        if (hayStock && productosDistinto(0.0, objetivo))
            productosAjustarStock(tx, nuevo, rowText(copia, u"clave"_s), rowText(copia, u"descripcion"_s), 0.0,
                                  objetivo, ahora);
        return nuevo;
    });
}
} // namespace

qint64 CatalogoDb::saveProducto(const Row &producto)
{
    Row copia = producto;
    const QString ahora = Clock::nowIso();
    productosFijarPrecios(copia);
    productosValidarNumeros(copia);
    // A plain flag and value, not an optional: GCC's optimiser warns of a stale optional.
    bool hayStock = !Catalogo::esNulo(copia, u"stock"_s);
    const double stock = hayStock ? Catalogo::numero(copia.value(u"stock"_s), u"stock"_s) : 0.0;
    const std::optional<qint64> id = Catalogo::idEntero(copia);
    // An edit whose form says which stock it showed keeps a sale made while it was open:
    // when the user left the figure as shown, the stock is not touched.
    if (id && !Catalogo::esNulo(copia, u"stock_cargado"_s) && hayStock
        && !productosDistinto(Catalogo::numero(copia.value(u"stock_cargado"_s), u"stock_cargado"_s), stock))
        hayStock = false;
    copia.remove(u"stock_cargado"_s);
    // The trigger of the ledger row moves the stock; the column itself is never written here.
    copia.remove(u"stock"_s);
    copia.remove(u"id"_s);

    const QString clave = rowText(copia, u"clave"_s).trimmed();
    try {
        return productosGuardar(database(), copia, id, hayStock, stock, ahora);
    } catch (const DbError &error) {
        // The code is the table's only unique column besides the id.
        if (error.esConflictoUnico())
            throw RechazoCatalogo(clave.isEmpty() ? u"Ya existe un producto con esa clave"_s
                                                  : u"Ya existe un producto con la clave %1"_s.arg(clave),
                                  error.codigo());
        throw;
    }
}


void CatalogoDb::deleteProducto(qint64 id)
{
    Database &db = database();
    if (db.remove(u"productos"_s, u"id = ?"_s, {id}) == 0)
        throw NoEncontrado(kProductoNoEncontrado);
    try {
        db.remove(u"producto_fotos"_s, u"producto_id = ?"_s, {id});
    } catch (const DbError &error) {
        // Orphan photo rows are harmless: a new product never reuses the id.
        qWarning() << "deleteProducto: fotos" << error.message();
    }
}

std::optional<Row> CatalogoDb::getProductoById(qint64 id)
{
    const Rows filas = database().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {id});
    if (filas.isEmpty())
        return std::nullopt;
    return filas.constFirst();
}

std::optional<QString> CatalogoDb::getFechaUltimoMovimiento(qint64 productoId)
{
    const QVariant fecha =
        database().scalar(u"SELECT MAX(fecha) FROM inventario_movimientos WHERE producto_id = ?"_s, {productoId});
    if (fecha.isNull() || fecha.toString().isEmpty())
        return std::nullopt;
    return fecha.toString();
}

QStringList CatalogoDb::getCategoriasProductos()
{
    QStringList nombres;
    database().leer(u"SELECT DISTINCT categoria FROM productos WHERE categoria IS NOT NULL "
                    "AND TRIM(categoria) <> ''"_s,
                    {}, [&nombres](const Fila &f) { nombres << f.texto(0); });
    return nombres;
}

Rows CatalogoDb::getFotosProducto(qint64 productoId)
{
    Database &db = database();
    const Rows fotos = db.query(u"producto_fotos"_s, QueryArgs{{},
                                                               u"producto_id = ?"_s,
                                                               {productoId},
                                                               u"es_principal DESC, orden ASC, id ASC"_s});
    if (!fotos.isEmpty())
        return fotos;
    // A product with only the older single-photo column gets its photo row once.
    const QVariant fotoUrl = db.scalar(u"SELECT foto_url FROM productos WHERE id = ?"_s, {productoId});
    const QString url = fotoUrl.isNull() ? QString() : fotoUrl.toString().trimmed();
    if (url.isEmpty())
        return {};
    Row foto{{u"producto_id"_s, productoId},
             {u"url"_s, url},
             {u"es_principal"_s, 1},
             {u"orden"_s, 0},
             {u"created_at"_s, Clock::nowIso()}};
    foto.insert(u"id"_s, db.insert(u"producto_fotos"_s, foto));
    return {foto};
}

void CatalogoDb::sincronizarFotosProducto(qint64 productoId, const Rows &fotos)
{
    const QString ahora = Clock::nowIso();
    database().transaction([&](Database &tx) {
        tx.remove(u"producto_fotos"_s, u"producto_id = ?"_s, {productoId});
        // One main photo: the first marked one, or else the first photo kept.
        int principal = -1;
        for (int i = 0; i < fotos.size() && principal < 0; ++i) {
            if (!rowText(fotos[i], u"url"_s).trimmed().isEmpty() && Catalogo::esUno(fotos[i].value(u"es_principal"_s)))
                principal = i;
        }
        QString fotoUrl;
        for (int i = 0; i < fotos.size(); ++i) {
            const QString url = rowText(fotos[i], u"url"_s).trimmed();
            if (url.isEmpty())
                continue;
            if (principal < 0)
                principal = i;
            if (i == principal)
                fotoUrl = url;
            tx.insert(u"producto_fotos"_s, Row{{u"producto_id"_s, productoId},
                                               {u"url"_s, url},
                                               {u"es_principal"_s, i == principal ? 1 : 0},
                                               {u"orden"_s, i},
                                               {u"created_at"_s, ahora}});
        }
        Catalogo::actualizarFila(tx, u"productos"_s, Row{{u"foto_url"_s, fotoUrl}, {u"updated_at"_s, ahora}},
                                 productoId, kProductoNoEncontrado);
    });
}

qint64 CatalogoDb::saveProductoConFotos(const Row &producto, const std::optional<Rows> &fotos)
{
    return database().transaction([&](Database &) {
        const qint64 id = saveProducto(producto);
        if (fotos)
            sincronizarFotosProducto(id, *fotos);
        return id;
    });
}

void CatalogoDb::ajustarExistencia(qint64 id, double nueva, const QString &motivo, const QString &notas)
{
    if (!std::isfinite(nueva))
        throw RechazoCatalogo(u"La nueva existencia no es un número válido"_s);
    const QString ahora = Clock::nowIso();
    // Not null: a blank note is stored as an empty text.
    const QString nota = notas.trimmed().isNull() ? u""_s : notas.trimmed();
    database().transaction([&](Database &tx) {
        const std::optional<Row> producto = LibroInventario::producto(tx, id);
        if (!producto)
            throw NoEncontrado(kProductoNoEncontrado);
        Row textos = *producto;
        // The row keeps "" for a code or description the product lacks.
        for (const QString &columna : {u"clave"_s, u"descripcion"_s}) {
            if (!textos.contains(columna))
                textos.insert(columna, u""_s);
        }
        const double actual = rowDouble(*producto, u"stock"_s, 0.0);
        LibroInventario::registrar(tx, id, textos, nueva - actual, motivo, u"AJUSTE-MANUAL"_s, nota, ahora);
    });
}

int CatalogoDb::reconciliarStock()
{
    Database &db = database();
    return db.transaction([](Database &tx) {
        // One pass over the ledger: per product its first row's opening figure (the stock
        // it had before the ledger began) plus every difference.
        tx.rawUpdate(u"UPDATE productos SET stock = suma.total, updated_at = ? "
                            "FROM (SELECT m.producto_id, "
                            "(SELECT p.cantidad_anterior FROM inventario_movimientos p "
                            "WHERE p.producto_id = m.producto_id ORDER BY p.id LIMIT 1) "
                            "+ COALESCE(SUM(m.diferencia), 0) AS total "
                            "FROM inventario_movimientos m GROUP BY m.producto_id) AS suma "
                            "WHERE productos.id = suma.producto_id"_s,
                            {Clock::nowIso()});
        return tx.scalar(u"SELECT COUNT(*) FROM productos"_s).toInt();
    });
}
