// Data providers (supplier catalogue services and image folders), their category
// margins and the suggested selling price of a supplier's item.

#include "database/catalogo/catalogo_types.h"
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"

#include "utils/clock.h"
#include "utils/dinero.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
// Percentage applied when neither a category rule nor a positive provider default is found.
constexpr double kProveedoresMargenGlobal = 30.0;
const QString kProveedorNoEncontrado = u"Proveedor no encontrado"_s;

// A price, rounded to cents like every amount the store hands out.
CatalogoDb::PrecioSugerido proveedoresPrecio(double costo, double margen, const QString &origen)
{
    // The margin is a markup on the cost, not a share of the selling price: a cost of 200 with a
    // margin of 30 gives 200 * 1.3 = 260.
    return {Dinero::redondear(costo * (1.0 + margen / 100.0)), margen, origen};
}

// The provider's rule for a category, matched without regard to letter case. Folded
// here rather than in SQL, whose lower() leaves accented capitals ("ELÉCTRICO") alone.
std::optional<Row> proveedoresRegla(Database &db, qint64 proveedorId, const QString &categoria)
{
    const QString buscada = categoria.trimmed().toLower();
    // Ordered by id so that the choice is stable: if two stored rules fold to the same text, the
    // one with the lowest id wins.
    const Rows reglas = db.rawQuery(u"SELECT id, categoria, margen_porcentaje FROM proveedor_margenes_categoria "
                                    "WHERE proveedor_id = ? ORDER BY id"_s,
                                    {proveedorId});
    for (const Row &regla : reglas) {
        if (rowText(regla, u"categoria"_s).trimmed().toLower() == buscada)
            return regla;
    }
    return std::nullopt;
}
} // namespace

Rows CatalogoDb::getProveedoresDatos(bool soloActivos)
{
    return database().query(u"proveedores_datos"_s,
                            QueryArgs{{}, soloActivos ? u"activo = 1"_s : QString(), {}, u"es_default DESC, nombre ASC"_s});
}

std::optional<Row> CatalogoDb::getProveedorDatosById(qint64 id)
{
    const Rows rows = database().query(u"proveedores_datos"_s, QueryArgs{{}, u"id = ?"_s, {id}, {}, 1});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.constFirst();
}

// The whole save is one transaction, so a throw from any step, including the token check near the
// end, also undoes the cleared default marks. The id is read strictly: a missing or null one
// inserts, and an unreadable one throws rather than creating a second provider.
qint64 CatalogoDb::saveProveedorDatos(const Row &proveedor)
{
    Row copia = proveedor;
    const QString ahora = Clock::nowIso();
    Database &db = database();
    const qint64 id = db.transaction([&](Database &tx) {
        // The marks are cleared before this row is written; doing it afterwards would wipe the
        // mark just saved. The flag may arrive as true or as text, and is stored as the number 1
        // that the queries on es_default compare with.
        if (Catalogo::esUno(copia.value(u"es_default"_s))) {
            tx.execute(u"UPDATE proveedores_datos SET es_default = 0"_s);
            copia.insert(u"es_default"_s, 1);
        }
        qint64 proveedorId = 0;
        // Read before the key is removed from the copy, which must not carry an id into the update
        // or the insert.
        const std::optional<qint64> existente = Catalogo::idEntero(copia);
        copia.remove(u"id"_s);
        if (existente) {
            copia.insert(u"updated_at"_s, ahora);
            Catalogo::actualizarFila(tx, u"proveedores_datos"_s, copia, *existente, kProveedorNoEncontrado);
            proveedorId = *existente;
        } else {
            copia.insert(u"created_at"_s, ahora);
            copia.insert(u"updated_at"_s, ahora);
            // Only a missing key gets the default; a provider sent with activo 0 is created
            // inactive.
            if (!copia.contains(u"activo"_s))
                copia.insert(u"activo"_s, 1);
            proveedorId = tx.insert(u"proveedores_datos"_s, copia);
        }
        // Checked on the row as saved, so a change of only the address or only the token counts.
        const Rows guardado = tx.rawQuery(u"SELECT url_api, token_auth FROM proveedores_datos WHERE id = ?"_s,
                                          {proveedorId});
        if (!guardado.isEmpty()) {
            if (const auto rechazo = Catalogo::rechazoTokenSinCifrar(rowText(guardado.constFirst(), u"url_api"_s),
                                                                     rowText(guardado.constFirst(), u"token_auth"_s)))
                throw RechazoCatalogo(*rechazo);
        }
        // The first provider, or a save that leaves no active default, takes the mark.
        if (tx.scalar(u"SELECT COUNT(*) FROM proveedores_datos WHERE es_default = 1 AND activo = 1"_s).toInt() == 0)
            tx.execute(u"UPDATE proveedores_datos SET es_default = 1 WHERE id = ?"_s, {proveedorId});
        return proveedorId;
    });
    // Reached only when the transaction returned normally, so a refused save leaves the image
    // address cache as it was. The same order holds in the other two operations that refresh it.
    DatabaseHelper::_actualizarCacheUrlImagenes(db);
    return id;
}

void CatalogoDb::setProveedorDatosDefault(qint64 id)
{
    Database &db = database();
    db.transaction([id](Database &tx) {
        // Clearing every mark first moves the default instead of adding another. If the id turns
        // out not to exist, the throw below rolls this back and the previous default keeps its
        // mark.
        tx.execute(u"UPDATE proveedores_datos SET es_default = 0"_s);
        if (tx.rawUpdate(u"UPDATE proveedores_datos SET es_default = 1 WHERE id = ?"_s, {id}) == 0)
            throw NoEncontrado(kProveedorNoEncontrado);
    });
    DatabaseHelper::_actualizarCacheUrlImagenes(db);
}

void CatalogoDb::deleteProveedorDatos(qint64 id)
{
    Database &db = database();
    db.transaction([id](Database &tx) {
        // An unknown id throws before any margin is touched. The provider and its category rules
        // go together, so no rule is left pointing at a provider that was deleted.
        if (tx.remove(u"proveedores_datos"_s, u"id = ?"_s, {id}) == 0)
            throw NoEncontrado(kProveedorNoEncontrado);
        tx.remove(u"proveedor_margenes_categoria"_s, u"proveedor_id = ?"_s, {id});
    });
    DatabaseHelper::_actualizarCacheUrlImagenes(db);
}

Rows CatalogoDb::getMargenesCategoriasProveedor(qint64 proveedorId)
{
    return database().query(u"proveedor_margenes_categoria"_s,
                            QueryArgs{{}, u"proveedor_id = ?"_s, {proveedorId}, u"categoria ASC"_s});
}

// Inserts or updates, depending on whether the provider already has a rule for the category under
// the folded comparison. With "Frenos" stored, saving " FRENOS " changes that row's margin and
// returns its id, so no second rule appears.
qint64 CatalogoDb::saveMargenCategoriaProveedor(const QString &categoria, qint64 proveedorId, double margen)
{
    const QString texto = categoria.trimmed();
    Database &db = database();
    return db.transaction([&](Database &tx) -> qint64 {
        // Checked first so that no rule is stored under a provider that does not exist.
        Catalogo::exigirFila(tx, u"proveedores_datos"_s, proveedorId, kProveedorNoEncontrado);
        if (const std::optional<Row> regla = proveedoresRegla(tx, proveedorId, texto)) {
            // The rule keeps the spelling of its first save.
            const qint64 id = rowInt(*regla, u"id"_s);
            tx.execute(u"UPDATE proveedor_margenes_categoria SET margen_porcentaje = ? WHERE id = ?"_s, {margen, id});
            return id;
        }
        return tx.insert(u"proveedor_margenes_categoria"_s, Row{{u"proveedor_id"_s, proveedorId},
                                                                 {u"categoria"_s, texto},
                                                                 {u"margen_porcentaje"_s, margen},
                                                                 {u"created_at"_s, Clock::nowIso()}});
    });
}

void CatalogoDb::deleteMargenCategoriaProveedor(qint64 id)
{
    if (database().remove(u"proveedor_margenes_categoria"_s, u"id = ?"_s, {id}) == 0)
        throw NoEncontrado(u"Margen no encontrado"_s);
}

// Tries the category rule, then the provider's default margin, then the global one, and reports
// which was used. For a cost of 100, a rule of 25 gives 125 with "categoria"; without a rule, a
// default of 40 gives 140 with "proveedor"; with neither, the result is 130 with "global".
CatalogoDb::PrecioSugerido CatalogoDb::calcularPrecioVentaProveedor(const QString &categoria,
                                                                            qint64 proveedorId, double costo)
{
    // Written as a negation so that NaN is caught along with zero and negative costs; `costo <= 0`
    // would let NaN through.
    if (!(costo > 0))
        return {0.0, 0.0, u"sin_costo"_s};
    Database &db = database();
    const QString texto = categoria.trimmed();
    // A blank category skips the rules, since it would otherwise match a rule stored with a blank
    // category.
    if (!texto.isEmpty()) {
        if (const std::optional<Row> regla = proveedoresRegla(db, proveedorId, texto))
            return proveedoresPrecio(costo, rowDouble(*regla, u"margen_porcentaje"_s, kProveedoresMargenGlobal),
                                     u"categoria"_s);
    }
    const QVariant margen = db.scalar(u"SELECT margen_defecto FROM proveedores_datos WHERE id = ?"_s, {proveedorId});
    // A default of 0 counts as not set and falls through to the global margin. A category rule of
    // 0 is different: it is applied as it stands and sells at cost.
    if (!margen.isNull() && margen.toDouble() > 0)
        return proveedoresPrecio(costo, margen.toDouble(), u"proveedor"_s);
    return proveedoresPrecio(costo, kProveedoresMargenGlobal, u"global"_s);
}
