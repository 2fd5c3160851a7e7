#include "features/home/services/buscador_global.h"

#include "database/database_helper.h"
#include "utils/texto_busqueda.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringMatcher>
#include <QVector>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

HitsBusqueda &ResultadosBusqueda::de(BuscadorGlobal::Tipo tipo)
{
    return const_cast<HitsBusqueda &>(std::as_const(*this).de(tipo));
}

const HitsBusqueda &ResultadosBusqueda::de(BuscadorGlobal::Tipo tipo) const
{
    switch (tipo) {
    case BuscadorGlobal::Ordenes:
        return ordenes;
    case BuscadorGlobal::Cotizaciones:
        return cotizaciones;
    case BuscadorGlobal::Clientes:
        return clientes;
    case BuscadorGlobal::Productos:
        break;
    }
    return productos;
}

namespace BuscadorGlobal {

namespace {
// The search keys of every live record, folded as every search of the program folds, kept
// until a table they are read from changes. Searching them in memory instead of
// running LIKE over every row keeps a search within a few milliseconds on a large shop.
// The keys of one kind as one text, record after record, so a search is a single pass.
struct Claves {
    QString texto;
    QVector<int> inicio;  // where each record's keys begin in `texto`
    QVector<qint64> ids;
};

// A customer's own keys come first, then the plates and model of each live motorcycle.
constexpr int kCamposCliente = 4;

// One kind's keys and the mark of its tables when they were read.
struct ClavesAlDia : Claves {
    qint64 marca = -1;
};

struct Indice {
    // The whole index holds only for this connection, its schema and other programs' writes.
    QString conexion;
    qint64 esquema = -1;
    qint64 datos = -1;
    ClavesAlDia ordenes;
    ClavesAlDia cotizaciones;
    ClavesAlDia clientes;
    ClavesAlDia productos;  // in description order
};

Indice &buscadorIndice()
{
    static Indice indice;
    return indice;
}

// The normaliser's answer for each ASCII character, or null if one is not one character.
const std::array<char16_t, 0x80> *buscadorPlegadoAscii()
{
    static const std::optional<std::array<char16_t, 0x80>> tabla = []() -> std::optional<std::array<char16_t, 0x80>> {
        std::array<char16_t, 0x80> plegados{};
        for (char16_t c = 0; c < 0x80; ++c) {
            const QString plegado = TextoBusqueda::normalizar(QString(QChar(c)));
            if (plegado.size() != 1)
                return std::nullopt;
            plegados[c] = plegado.at(0).unicode();
        }
        return plegados;
    }();
    return tabla ? &*tabla : nullptr;
}

// Folds the keys as every search of the program folds, record by record, and takes each
// record's start again (a few capitals lower to two characters). The normaliser folds
// character by character but looks each one up in the Unicode tables, which on a large
// shop costs as much as reading the keys: its answer for each ASCII character is asked
// once, and only runs of other characters go through it.
void buscadorPlegar(Claves &claves)
{
    const QString &texto = claves.texto;
    const std::array<char16_t, 0x80> *ascii = buscadorPlegadoAscii();
    QString plegado;
    plegado.reserve(texto.size());
    for (qsizetype r = 0; r < claves.inicio.size(); ++r) {
        const qsizetype desde = claves.inicio.at(r);
        const qsizetype hasta = r + 1 < claves.inicio.size() ? claves.inicio.at(r + 1) : texto.size();
        claves.inicio[r] = int(plegado.size());
        if (!ascii) {
            plegado += TextoBusqueda::normalizar(texto.sliced(desde, hasta - desde));
            continue;
        }
        for (qsizetype i = desde; i < hasta;) {
            qsizetype j = i;
            while (j < hasta && texto.at(j).unicode() < 0x80)
                ++j;
            if (j > i) {
                const qsizetype o = plegado.size();
                plegado.resize(o + (j - i));
                char16_t *destino = reinterpret_cast<char16_t *>(plegado.data()) + o;
                for (qsizetype k = i; k < j; ++k)
                    *destino++ = (*ascii)[texto.at(k).unicode()];
                i = j;
            }
            while (j < hasta && texto.at(j).unicode() >= 0x80)
                ++j;
            if (j > i) {
                plegado += TextoBusqueda::normalizar(texto.sliced(i, j - i));
                i = j;
            }
        }
    }
    claves.texto = std::move(plegado);
}

constexpr QChar kSeparador(0x1F);

// Runs a read of the keys; a failed one throws like every other read.
QSqlQuery buscadorLeerClaves(Database &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw DbError(query.lastError().text());
    return query;
}

void buscadorFinLectura(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        throw DbError(query.lastError().text());
}

// Fields joined with a separator no typed text holds, so a match never spans two fields
// or two records. Read column by column: tens of thousands of rows, so no row maps here.
// `campos` appends one row's fields, each closed by the separator.
template <typename Campos>
Claves buscadorClaves(Database &db, const QString &sql, Campos &&campos)
{
    QSqlQuery query = buscadorLeerClaves(db, sql);
    Claves claves;
    while (query.next()) {
        claves.inicio.append(int(claves.texto.size()));
        claves.ids.append(query.value(0).toLongLong());
        campos(query, claves.texto);
    }
    buscadorFinLectura(query);
    buscadorPlegar(claves);
    return claves;
}

// The fields of customers and motorcycles that the keys of orders, quotes and customers
// hold, read once for the three: joining them into every order and quote row costs about
// twice as much.
struct Personas {
    struct Cliente {
        QString nombre, telefono, correo, rfc;
    };
    struct Moto {
        QString modelo, placas;
    };
    QHash<qint64, Cliente> clientes;          // every one: an order keeps a deleted customer's name
    QList<qint64> vivos;                      // the live customers, by name
    QHash<qint64, Moto> motos;                // every one: an order keeps a deleted one's plates
    QHash<qint64, QList<qint64>> motosVivas;  // each customer's live motorcycles

    // What a join on the id finds: a column holding anything but an integer finds nothing.
    template <typename T>
    static const T *de(const QHash<qint64, T> &tabla, const QVariant &id)
    {
        if (id.typeId() != QMetaType::LongLong && id.typeId() != QMetaType::Int)
            return nullptr;
        const auto it = tabla.constFind(id.toLongLong());
        return it == tabla.cend() ? nullptr : &it.value();
    }
};

Personas buscadorPersonas(Database &db)
{
    Personas personas;
    QSqlQuery clientes = buscadorLeerClaves(
        db, u"SELECT id, nombre, telefono, correo, rfc, COALESCE(is_deleted, 0) = 0 FROM clientes ORDER BY nombre ASC"_s);
    while (clientes.next()) {
        const qint64 id = clientes.value(0).toLongLong();
        personas.clientes.insert(id, {clientes.value(1).toString(), clientes.value(2).toString(),
                                      clientes.value(3).toString(), clientes.value(4).toString()});
        if (clientes.value(5).toBool())
            personas.vivos.append(id);
    }
    buscadorFinLectura(clientes);
    QSqlQuery motos = buscadorLeerClaves(
        db, u"SELECT id, cliente_id, marca_modelo, placas, COALESCE(is_deleted, 0) = 0 FROM motocicletas ORDER BY id"_s);
    while (motos.next()) {
        const qint64 id = motos.value(0).toLongLong();
        personas.motos.insert(id, {motos.value(2).toString(), motos.value(3).toString()});
        const QVariant cliente = motos.value(1);
        if (motos.value(4).toBool() && (cliente.typeId() == QMetaType::LongLong || cliente.typeId() == QMetaType::Int))
            personas.motosVivas[cliente.toLongLong()].append(id);
    }
    buscadorFinLectura(motos);
    return personas;
}

// An order's or quote's keys: its folio, its customer's name (and phone, for orders), its
// motorcycle's model and plates.
Claves buscadorClavesFolios(Database &db, const Personas &personas, const QString &sql, bool conTelefono)
{
    return buscadorClaves(db, sql, [&personas, conTelefono](const QSqlQuery &query, QString &texto) {
        texto += query.value(1).toString();
        texto += kSeparador;
        const Personas::Cliente *cliente = Personas::de(personas.clientes, query.value(2));
        if (cliente)
            texto += cliente->nombre;
        texto += kSeparador;
        if (conTelefono) {
            if (cliente)
                texto += cliente->telefono;
            texto += kSeparador;
        }
        const Personas::Moto *moto = Personas::de(personas.motos, query.value(3));
        if (moto)
            texto += moto->modelo;
        texto += kSeparador;
        if (moto)
            texto += moto->placas;
        texto += kSeparador;
    });
}

// A live customer's keys: its own fields, then the plates and model of each live
// motorcycle (none: one empty field).
Claves buscadorClavesClientes(const Personas &personas)
{
    Claves claves;
    for (qint64 id : personas.vivos) {
        claves.inicio.append(int(claves.texto.size()));
        claves.ids.append(id);
        const Personas::Cliente &cliente = *personas.clientes.constFind(id);
        for (const QString *campo : {&cliente.nombre, &cliente.telefono, &cliente.correo, &cliente.rfc}) {
            claves.texto += *campo;
            claves.texto += kSeparador;
        }
        const QList<qint64> motos = personas.motosVivas.value(id);
        for (qsizetype i = 0; i < motos.size(); ++i) {
            const Personas::Moto &moto = *personas.motos.constFind(motos.at(i));
            if (i > 0)
                claves.texto += kSeparador;
            claves.texto += moto.placas;
            claves.texto += kSeparador;
            claves.texto += moto.modelo;
        }
        claves.texto += kSeparador;
    }
    buscadorPlegar(claves);
    return claves;
}

// The tables the keys are read from, and the columns of each that a key, a filter or an
// order reads. A write elsewhere (a sale's lines, a stock change, an order's total) leaves
// the keys as they are.
struct BuscadorFuente {
    QString tabla;
    QString columnas;
};

const QList<BuscadorFuente> &buscadorFuentes()
{
    static const QList<BuscadorFuente> fuentes{
        {u"ordenes_servicio"_s, u"id, folio, cliente_id, motocicleta_id, is_deleted"_s},
        {u"cotizaciones"_s, u"id, folio, cliente_id, motocicleta_id, is_deleted"_s},
        {u"clientes"_s, u"id, nombre, telefono, correo, rfc, is_deleted"_s},
        {u"motocicletas"_s, u"id, cliente_id, marca_modelo, placas, is_deleted"_s},
        {u"productos"_s, u"id, clave, descripcion, compatibilidad, categoria, is_deleted"_s},
    };
    return fuentes;
}

// This connection's writes to those columns leave a mark per table: the connection's count
// of changed rows before the write. It only grows, so a later write never leaves a mark
// already seen, even after a rollback put an older mark back. The triggers live in the
// connection's temporary schema and never reach the file.
void buscadorMarcarCambios(Database &db)
{
    db.execute(u"CREATE TEMP TABLE IF NOT EXISTS buscador_marcas (tabla TEXT PRIMARY KEY, marca INTEGER NOT NULL)"_s);
    for (const BuscadorFuente &fuente : buscadorFuentes()) {
        db.execute(u"INSERT OR IGNORE INTO temp.buscador_marcas (tabla, marca) VALUES (?, 0)"_s, {fuente.tabla});
        const QString marcar = u"BEGIN UPDATE buscador_marcas SET marca = total_changes() "
                               "WHERE tabla = '%1' AND marca <> total_changes(); END"_s.arg(fuente.tabla);
        for (const QString &cuando :
             {u"INSERT"_s, u"DELETE"_s, u"UPDATE OF %1"_s.arg(fuente.columnas)}) {
            db.execute(u"CREATE TEMP TRIGGER IF NOT EXISTS buscador_%1_%2 AFTER %3 ON main.%1 %4"_s.arg(
                fuente.tabla, cuando.section(u' ', 0, 0).toLower(), cuando, marcar));
        }
    }
}

// The marks by table; empty when this connection has no marks yet. A read that fails
// throws like every other.
QHash<QString, qint64> buscadorMarcas(Database &db)
{
    QHash<QString, qint64> marcas;
    if (db.rawQuery(u"SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'buscador_marcas'"_s).isEmpty())
        return marcas;
    for (const Row &row : db.rawQuery(u"SELECT tabla, marca FROM temp.buscador_marcas"_s))
        marcas.insert(rowText(row, u"tabla"_s), rowInt(row, u"marca"_s));
    return marcas;
}

// A pragma's one value; no row at all is a failed read.
qint64 buscadorPragma(Database &db, const QString &sql)
{
    const Rows rows = db.rawQuery(sql);
    if (rows.size() != 1 || rows.constFirst().isEmpty())
        throw DbError(u"Lectura incompleta: %1"_s.arg(sql));
    return rows.constFirst().constBegin().value().toLongLong();
}

// The mark one kind's keys must have: the latest of the tables it reads.
qint64 buscadorMarca(const QHash<QString, qint64> &marcas, std::initializer_list<QString> tablas)
{
    qint64 marca = 0;
    for (const QString &tabla : tablas)
        marca = qMax(marca, marcas.value(tabla));
    return marca;
}

Indice &buscadorIndiceAlDia(Database &db)
{
    Indice &indice = buscadorIndice();
    // Another program's commit, or a change of the schema (which may also have dropped
    // the triggers with a table), makes every kind stale.
    const qint64 esquema = buscadorPragma(db, u"PRAGMA schema_version"_s);
    const qint64 datos = buscadorPragma(db, u"PRAGMA data_version"_s);
    QHash<QString, qint64> marcas = buscadorMarcas(db);
    if (indice.conexion != db.connectionName() || indice.esquema != esquema || indice.datos != datos
        || marcas.size() != buscadorFuentes().size()) {
        indice = Indice{};
        buscadorMarcarCambios(db);
        marcas = buscadorMarcas(db);
        // Creating the triggers changes only the temporary schema, not this one.
        indice.esquema = esquema;
        indice.datos = datos;
        indice.conexion = db.connectionName();
    }
    const QString clientes = u"clientes"_s;
    const QString motos = u"motocicletas"_s;
    const qint64 marcaOrdenes = buscadorMarca(marcas, {u"ordenes_servicio"_s, clientes, motos});
    const qint64 marcaCotizaciones = buscadorMarca(marcas, {u"cotizaciones"_s, clientes, motos});
    const qint64 marcaClientes = buscadorMarca(marcas, {clientes, motos});
    const qint64 marcaProductos = buscadorMarca(marcas, {u"productos"_s});
    // Each kind is reread only when a table it reads was written since; every kind is
    // renewed only once all its reads succeeded.
    if (indice.ordenes.marca != marcaOrdenes || indice.cotizaciones.marca != marcaCotizaciones
        || indice.clientes.marca != marcaClientes) {
        const Personas personas = buscadorPersonas(db);
        if (indice.ordenes.marca != marcaOrdenes) {
            static_cast<Claves &>(indice.ordenes) = buscadorClavesFolios(
                db, personas,
                u"SELECT id, folio, cliente_id, motocicleta_id FROM ordenes_servicio WHERE is_deleted = 0 ORDER BY id DESC"_s,
                true);
            indice.ordenes.marca = marcaOrdenes;
        }
        if (indice.cotizaciones.marca != marcaCotizaciones) {
            static_cast<Claves &>(indice.cotizaciones) = buscadorClavesFolios(
                db, personas,
                u"SELECT id, folio, cliente_id, motocicleta_id FROM cotizaciones WHERE is_deleted = 0 ORDER BY id DESC"_s,
                false);
            indice.cotizaciones.marca = marcaCotizaciones;
        }
        if (indice.clientes.marca != marcaClientes) {
            static_cast<Claves &>(indice.clientes) = buscadorClavesClientes(personas);
            indice.clientes.marca = marcaClientes;
        }
    }
    if (indice.productos.marca != marcaProductos) {
        static_cast<Claves &>(indice.productos) = buscadorClaves(
            db,
            u"SELECT id, clave, descripcion, compatibilidad, categoria FROM productos "
            "WHERE is_deleted = 0 OR is_deleted IS NULL ORDER BY descripcion ASC"_s,
            [](const QSqlQuery &query, QString &texto) {
                for (int i = 1; i <= 4; ++i) {
                    texto += query.value(i).toString();
                    texto += kSeparador;
                }
            });
        indice.productos.marca = marcaProductos;
    }
    return indice;
}

QList<qint64> buscadorCoincidencias(const Claves &claves, const QString &patron, int maximo,
                                    QList<qsizetype> *registros = nullptr)
{
    QList<qint64> ids;
    const QStringMatcher matcher(patron);
    qsizetype desde = 0;
    for (;;) {
        const qsizetype pos = matcher.indexIn(claves.texto, desde);
        if (pos < 0)
            break;
        // The record that holds the hit; the search goes on after that record.
        const auto it = std::upper_bound(claves.inicio.cbegin(), claves.inicio.cend(), int(pos));
        const qsizetype registro = (it - claves.inicio.cbegin()) - 1;
        ids.append(claves.ids.at(registro));
        if (registros)
            registros->append(registro);
        if (ids.size() >= maximo)
            break;
        desde = registro + 1 < claves.inicio.size() ? claves.inicio.at(registro + 1) : claves.texto.size();
    }
    return ids;
}

// The motorcycles a customer hit counts, as the customer directory's search counts them:
// all of them when the text is in the customer's own fields, else only those whose plates
// or model hold it.
int buscadorMotosContadas(const Claves &claves, qsizetype registro, const QString &patron)
{
    const qsizetype desde = claves.inicio.at(registro);
    const qsizetype hasta = registro + 1 < claves.inicio.size() ? claves.inicio.at(registro + 1) : claves.texto.size();
    // Own fields, then plates and model by pairs (none: one empty field), then the empty
    // text after the closing separator.
    const QList<QStringView> campos = QStringView(claves.texto).sliced(desde, hasta - desde).split(kSeparador);
    const qsizetype motos = (campos.size() - kCamposCliente - 1) / 2;
    for (int i = 0; i < kCamposCliente; ++i) {
        if (campos.at(i).contains(patron))
            return int(motos);
    }
    int contadas = 0;
    for (qsizetype i = 0; i < motos; ++i) {
        const qsizetype placas = kCamposCliente + 2 * i;
        if (campos.at(placas).contains(patron) || campos.at(placas + 1).contains(patron))
            ++contadas;
    }
    return contadas;
}

// The rows of the ids by id, read a few hundred ids at a time (SQLite takes only so many
// parameters in one statement).
QHash<qint64, Row> buscadorFilas(Database &db, const QString &select, const QList<qint64> &ids)
{
    constexpr qsizetype kPorLectura = 500;
    QHash<qint64, Row> porId;
    porId.reserve(ids.size());
    for (qsizetype desde = 0; desde < ids.size(); desde += kPorLectura) {
        const qsizetype cuantos = qMin(kPorLectura, ids.size() - desde);
        QVariantList params;
        params.reserve(cuantos);
        for (qsizetype i = desde; i < desde + cuantos; ++i)
            params << ids.at(i);
        QString marks = u"?"_s;
        for (qsizetype i = 1; i < cuantos; ++i)
            marks += u", ?"_s;
        for (Row &row : db.rawQuery(select.arg(marks), params))
            porId.insert(rowInt(row, u"id"_s), std::move(row));
    }
    return porId;
}

// Only the columns the result rows show (orders and quotes: never the photo columns); a
// customer or product row opens its form, which takes the whole row.
QString buscadorSelect(Tipo tipo)
{
    switch (tipo) {
    case Ordenes:
        return u"SELECT o.id, o.folio, o.estado, o.total, c.nombre AS cliente_nombre, "
               "m.marca_modelo AS moto_modelo, m.placas AS moto_placas "
               "FROM ordenes_servicio o LEFT JOIN clientes c ON c.id = o.cliente_id "
               "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id WHERE o.id IN (%1)"_s;
    case Cotizaciones:
        return u"SELECT q.id, q.folio, q.estado, q.total, c.nombre AS cliente_nombre, "
               "m.marca_modelo AS moto_modelo, m.placas AS moto_placas "
               "FROM cotizaciones q LEFT JOIN clientes c ON c.id = q.cliente_id "
               "LEFT JOIN motocicletas m ON m.id = q.motocicleta_id WHERE q.id IN (%1)"_s;
    case Clientes:
        return u"SELECT * FROM clientes WHERE id IN (%1)"_s;
    case Productos:
        break;
    }
    return u"SELECT * FROM productos WHERE id IN (%1)"_s;
}

// Reads the hits from `desde` on that are not read yet; the new rows are put in only
// when every read succeeded. Answers the places of those whose record is gone.
QList<qsizetype> buscadorLeer(Database &db, HitsBusqueda &hits, qsizetype desde, qsizetype cuantos)
{
    const qsizetype hasta = qMin(hits.ids.size(), desde + qMax<qsizetype>(cuantos, 0));
    QList<qsizetype> lugares;
    QList<qint64> ids;
    for (qsizetype i = qMax<qsizetype>(desde, 0); i < hasta; ++i) {
        if (!hits.filas.contains(i)) {
            lugares.append(i);
            ids.append(hits.ids.at(i));
        }
    }
    QList<qsizetype> faltan;
    if (ids.isEmpty())
        return faltan;
    QHash<qint64, Row> porId = buscadorFilas(db, buscadorSelect(hits.tipo), ids);
    for (qsizetype k = 0; k < lugares.size(); ++k) {
        const qsizetype i = lugares.at(k);
        auto it = porId.find(ids.at(k));
        if (it == porId.end()) {
            faltan.append(i);
            continue;
        }
        Row row = std::move(it.value());
        // Counted from the keys at the search, as the directory counts them.
        if (hits.tipo == Clientes)
            row.insert(u"total_motos"_s, hits.motos.at(i));
        hits.filas.insert(i, std::move(row));
    }
    return faltan;
}
} // namespace

void olvidarIndice()
{
    buscadorIndice() = Indice{};
}

ResultadosBusqueda buscar(const QString &texto)
{
    ResultadosBusqueda resultados;
    // A control character would match the records' separator; a page, nothing useful.
    const QString limpio = TextoBusqueda::limpiar(texto).trimmed();
    if (limpio.isEmpty())
        return resultados;
    Database &db = DatabaseHelper::instance().database();
    const Indice &indice = buscadorIndiceAlDia(db);
    const QString patron = TextoBusqueda::normalizar(limpio);

    constexpr int kTodas = std::numeric_limits<int>::max();
    resultados.ordenes.ids = buscadorCoincidencias(indice.ordenes, patron, kTodas);
    resultados.cotizaciones.ids = buscadorCoincidencias(indice.cotizaciones, patron, kTodas);
    QList<qsizetype> registros;
    resultados.clientes.ids = buscadorCoincidencias(indice.clientes, patron, kTodas, &registros);
    resultados.clientes.motos.reserve(registros.size());
    for (qsizetype registro : registros)
        resultados.clientes.motos.append(buscadorMotosContadas(indice.clientes, registro, patron));
    resultados.productos.ids = buscadorCoincidencias(indice.productos, patron, kMaxProductos);

    // The rows of the first page only: reading thousands of hits as maps would cost far
    // more than finding them.
    for (HitsBusqueda *hits : {&resultados.ordenes, &resultados.cotizaciones, &resultados.clientes, &resultados.productos}) {
        // A record gone between the keys and the rows (another program's delete) is no hit;
        // the page is read again without it.
        for (;;) {
            const QList<qsizetype> faltan = buscadorLeer(db, *hits, 0, kFilasPorPagina);
            if (faltan.isEmpty())
                break;
            for (auto it = faltan.crbegin(); it != faltan.crend(); ++it) {
                hits->ids.removeAt(*it);
                if (hits->tipo == Clientes)
                    hits->motos.removeAt(*it);
            }
            hits->filas.clear();
        }
    }
    return resultados;
}

qsizetype leerFilas(HitsBusqueda &hits, qsizetype desde, qsizetype cuantos)
{
    return buscadorLeer(DatabaseHelper::instance().database(), hits, desde, cuantos).size();
}

} // namespace BuscadorGlobal
