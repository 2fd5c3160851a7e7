#include "large_shop.h"

#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <random>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace LargeShop {

namespace {
const QStringList kCategorias{u"Refacciones"_s, u"Frenos"_s, u"Filtros"_s, u"Lubricantes"_s, u"Motor"_s,
                              u"Transmisión"_s, u"Eléctrico"_s, u"Suspensión"_s, u"Llantas"_s, u"Accesorios"_s};
const QStringList kPiezas{u"Balata"_s, u"Filtro de aceite"_s, u"Bujía"_s, u"Cadena"_s, u"Kit de arrastre"_s,
                          u"Llanta"_s, u"Cámara"_s, u"Aceite 4T"_s, u"Foco H4"_s, u"Clutch"_s, u"Amortiguador"_s,
                          u"Espejo"_s, u"Manubrio"_s, u"Carburador"_s, u"Pistón"_s};
const QStringList kModelos{u"Italika FT150"_s, u"Italika DM150"_s, u"Honda Cargo 150"_s, u"Bajaj Pulsar NS200"_s,
                           u"Yamaha FZ"_s, u"Suzuki AX100"_s, u"Vento Rocketman"_s, u"Italika 250Z"_s};
const QStringList kMetodos{u"Efectivo"_s, u"Efectivo"_s, u"Efectivo"_s, u"Tarjeta"_s, u"Transferencia"_s};
const QStringList kEstados{u"recepcion"_s, u"diagnostico"_s, u"en_reparacion"_s, u"terminado"_s, u"entregado"_s,
                           u"entregado"_s, u"entregado"_s};

class Generator {
public:
    Generator(Database &db, unsigned seed)
        : m_db(db)
        , m_random(seed)
    {
    }

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    double money(double low, double high)
    {
        return std::round(std::uniform_real_distribution<double>(low, high)(m_random) * 100.0) / 100.0;
    }
    template <typename T>
    const T &pick(const QList<T> &items) { return items.at(uniform(0, int(items.size()) - 1)); }

    QString fecha(int dayOffset, int seconds)
    {
        static const QDateTime start(QDate(2022, 1, 1), QTime(9, 0));
        return start.addDays(dayOffset).addSecs(seconds).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    }

    QSqlQuery prepare(const QString &sql)
    {
        QSqlQuery query(m_db.connection());
        if (!query.prepare(sql))
            throw std::runtime_error(sql.toStdString());
        return query;
    }

    static void run(QSqlQuery &query, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            throw std::runtime_error(query.lastQuery().toStdString());
    }

    void generate(const Size &size)
    {
        m_db.transaction([&](Database &) {
            productos(size.productos);
            clientes(size.clientes);
            ventas(size.ventas, size.productos, size.clientes);
            ordenes(size.ordenes, size.productos, size.clientes);
            movimientos(size.movimientos, size.productos);
        });
    }

private:
    void productos(int count)
    {
        QSqlQuery insert = prepare(
            u"INSERT INTO productos (id, uuid, clave, descripcion, compatibilidad, costo, precio_publico, precio_taller, "
            "precio1, precio2, precio3, preciodeventa, stock, stock_minimo, ubicacion, categoria, codigo_barras, marca, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        for (int id = 1; id <= count; ++id) {
            const double costo = money(20, 2500);
            const double precio = std::round(costo * 1.4 * 100.0) / 100.0;
            const QString fecha = this->fecha(uniform(0, 1000), 0);
            run(insert, {id, u"prd-%1"_s.arg(id), u"R-%1"_s.arg(id, 6, 10, QLatin1Char('0')),
                         u"%1 %2 %3"_s.arg(pick(kPiezas), pick(kModelos)).arg(id % 97),
                         pick(kModelos), costo, precio, precio, precio, precio, precio, precio, uniform(0, 40),
                         5.0, u"Estante %1-%2"_s.arg(QChar(u'A' + id % 8)).arg(id % 12), pick(kCategorias),
                         u"750%1"_s.arg(id, 10, 10, QLatin1Char('0')), u"Genérica"_s, fecha, fecha});
        }
    }

    void clientes(int count)
    {
        QSqlQuery cliente = prepare(
            u"INSERT INTO clientes (id, uuid, nombre, telefono, fecha_registro, created_at, credito_activo, "
            "limite_credito) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery moto = prepare(
            u"INSERT INTO motocicletas (id, uuid, cliente_id, marca_modelo, anio, placas, fecha_registro, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        for (int id = 1; id <= count; ++id) {
            const QString fecha = this->fecha(uniform(0, 1000), 0);
            run(cliente, {id, u"cli-%1"_s.arg(id), u"Cliente %1 Pérez"_s.arg(id),
                          u"55%1"_s.arg(10'000'000 + id), fecha, fecha, id % 5 == 0 ? 1 : 0, 5000.0});
            run(moto, {id, u"mot-%1"_s.arg(id), id, pick(kModelos), uniform(2012, 2025),
                       u"%1ABC"_s.arg(id, 4, 10, QLatin1Char('0')), fecha, fecha});
        }
    }

    void ventas(int count, int productos, int clientes)
    {
        QSqlQuery venta = prepare(
            u"INSERT INTO ventas (id, uuid, folio, fecha, subtotal, total, forma_pago, recibido, cambio, cliente_id, "
            "corte_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery linea = prepare(
            u"INSERT INTO venta_detalles (venta_id, producto_id, clave, descripcion, cantidad, precio_unitario, importe) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        for (int id = 1; id <= count; ++id) {
            const int day = id * 1000 / count;
            const QString fecha = this->fecha(day, uniform(0, 36'000));
            double total = 0;
            const int lines = uniform(1, 4);
            for (int l = 0; l < lines; ++l) {
                const int producto = uniform(1, productos);
                const int cantidad = uniform(1, 3);
                const double precio = money(30, 3000);
                total += cantidad * precio;
                run(linea, {id, producto, u"R-%1"_s.arg(producto, 6, 10, QLatin1Char('0')), pick(kPiezas), cantidad,
                            precio, cantidad * precio});
            }
            const bool cerrada = id < count - 200;
            run(venta, {id, u"vta-%1"_s.arg(id), u"VTA-%1"_s.arg(1'640'000'000'000LL + id), fecha, total, total,
                        pick(kMetodos), total, 0.0, id % 3 == 0 ? QVariant(uniform(1, clientes)) : QVariant(),
                        cerrada ? QVariant(day + 1) : QVariant(), fecha});
        }
    }

    void ordenes(int count, int productos, int clientes)
    {
        QSqlQuery orden = prepare(
            u"INSERT INTO ordenes_servicio (id, uuid, folio, cliente_id, motocicleta_id, fecha_ingreso, estado, "
            "motivo_ingreso, costo_refacciones, venta_refacciones, mano_obra, total, anticipo, saldo_pendiente, "
            "fotos_recepcion, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery detalle = prepare(
            u"INSERT INTO orden_servicio_detalles (orden_id, producto_id, descripcion, cantidad, costo_unitario, "
            "precio_unitario, importe, tipo, descontado_inventario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery abono = prepare(
            u"INSERT INTO orden_servicio_abonos (orden_id, folio_abono, monto, metodo_pago, fecha, corte_id) "
            "VALUES (?, ?, ?, ?, ?, ?)"_s);
        // Reception photos are large inline texts in real shops.
        const QString foto = u"[\"data:image/jpeg;base64,"_s + QString(6000, u'A') + u"\"]"_s;
        for (int id = 1; id <= count; ++id) {
            const int day = id * 1000 / count;
            const QString fecha = this->fecha(day, uniform(0, 30'000));
            const int producto = uniform(1, productos);
            const double refaccion = money(100, 2000);
            const double manoObra = money(150, 1500);
            const double total = refaccion + manoObra;
            const double anticipo = std::round(total * 0.3 * 100.0) / 100.0;
            run(detalle, {id, producto, pick(kPiezas), 1, refaccion * 0.7, refaccion, refaccion, u"refaccion"_s, 1});
            run(detalle, {id, QVariant(), u"Mano de obra"_s, 1, 0.0, manoObra, manoObra, u"mano_obra"_s, 0});
            run(abono, {id, u"ANT-%1"_s.arg(id), anticipo, pick(kMetodos), fecha, QVariant(day + 1)});
            run(orden, {id, u"ot-%1"_s.arg(id), u"OT-%1"_s.arg(id, 4, 10, QLatin1Char('0')), uniform(1, clientes),
                        uniform(1, clientes), fecha, pick(kEstados), u"Servicio general"_s, refaccion * 0.7, refaccion,
                        manoObra, total, anticipo, total - anticipo, id % 10 == 0 ? QVariant(foto) : QVariant(),
                        fecha});
        }
    }

    void movimientos(int count, int productos)
    {
        QSqlQuery movimiento = prepare(
            u"INSERT INTO inventario_movimientos (producto_id, clave, tipo, cantidad_anterior, cantidad_nueva, "
            "diferencia, motivo, fecha, folio_referencia, cantidad) VALUES (?, ?, ?, 0, 0, ?, ?, ?, ?, ?)"_s);
        for (int i = 1; i <= count; ++i) {
            const int producto = uniform(1, productos);
            const bool entrada = uniform(0, 2) == 0;
            const int cantidad = uniform(1, 5);
            run(movimiento, {producto, u"R-%1"_s.arg(producto, 6, 10, QLatin1Char('0')),
                             entrada ? u"entrada"_s : u"salida"_s, entrada ? cantidad : -cantidad,
                             entrada ? u"Compra a proveedor"_s : u"Venta"_s, fecha(i * 1000 / count, i % 30'000),
                             u"REF-%1"_s.arg(i), cantidad});
        }
    }

    Database &m_db;
    std::mt19937 m_random;
};
} // namespace

OrdenDePrueba ordenDePrueba(int lineas, int paso)
{
    OrdenDePrueba prueba;
    for (int i = 0; i < lineas; ++i) {
        prueba.lineas << Row{{u"producto_id"_s, 1 + i * paso},
                             {u"descripcion"_s, u"Refacción %1"_s.arg(i)},
                             {u"cantidad"_s, 1 + i % 3},
                             {u"costo_unitario"_s, 80.0},
                             {u"precio_unitario"_s, 120.0},
                             {u"importe"_s, 120.0 * (1 + i % 3)},
                             {u"tipo"_s, i % 5 == 4 ? u"mano_obra"_s : u"refaccion"_s},
                             {u"descontado_inventario"_s, 0}};
    }
    prueba.orden = Row{{u"cliente_id"_s, 17},
                       {u"motocicleta_id"_s, 17},
                       {u"fecha_ingreso"_s, u"2025-03-09T10:30:00.000"_s},
                       {u"estado"_s, u"recepcion"_s},
                       {u"total"_s, 240.0 * lineas},
                       {u"anticipo"_s, 500.0},
                       {u"motivo_ingreso"_s, u"Servicio mayor"_s}};
    return prueba;
}

void deshacerOrdenes(Database &db, qint64 ultimaOrden, qint64 ultimoMovimiento)
{
    db.transaction([&](Database &tx) {
        tx.execute(u"UPDATE productos SET stock = stock - (SELECT TOTAL(m.diferencia) FROM inventario_movimientos m "
                   "WHERE m.producto_id = productos.id AND m.id > ?) "
                   "WHERE id IN (SELECT producto_id FROM inventario_movimientos WHERE id > ?)"_s,
                   {ultimoMovimiento, ultimoMovimiento});
        tx.execute(u"DELETE FROM inventario_movimientos WHERE id > ?"_s, {ultimoMovimiento});
        tx.execute(u"DELETE FROM orden_servicio_detalles WHERE orden_id > ?"_s, {ultimaOrden});
        tx.execute(u"DELETE FROM orden_servicio_abonos WHERE orden_id > ?"_s, {ultimaOrden});
        tx.execute(u"DELETE FROM ordenes_servicio WHERE id > ?"_s, {ultimaOrden});
    });
}

QString prepare(const QString &root, const Size &size, unsigned seed)
{
    AppPaths::overrideRoot(root);
    KeyValueStore::instance().reopen();
    auto &helper = DatabaseHelper::instance();
    helper.closeForTests();
    const QString path = helper.databasePath();
    const QString marker = path + u".complete-%1-%2"_s.arg(seed).arg(size.movimientos);
    if (QFile::exists(marker))
        return path;

    QFile::remove(path);
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    Database &db = helper.database();
    Generator(db, seed).generate(size);
    db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    helper.closeForTests();
    QFile(marker).open(QIODevice::WriteOnly);
    return path;
}

} // namespace LargeShop
