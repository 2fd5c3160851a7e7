/*
 * Builds a large synthetic shop database from a seed and a set of row counts, and lets benchmarks
 * undo what they add to it. prepare() is the entry: it points the program's paths at a root,
 * reuses the file there when its marker files exist, and otherwise fills it through Generator,
 * generarCredito() and generarCotizaciones(). Those three draw from separate random streams, so
 * credit or quotes can be made again without redrawing the rest. Rows pass through Lote, which
 * writes in batches and needs a closing terminar(). The deshacer functions remove rows by ids the
 * caller noted before its run.
 */
#include "large_shop.h"

#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>

#include <random>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace LargeShop {

namespace {
const QStringList kCategorias{u"Refacciones"_s, u"Frenos"_s,    u"Filtros"_s,    u"Lubricantes"_s, u"Motor"_s,
                              u"Transmisión"_s, u"Eléctrico"_s, u"Suspensión"_s, u"Llantas"_s,     u"Accesorios"_s};
const QStringList kPiezas{u"Balata"_s,          u"Filtro de aceite"_s, u"Bujía"_s,        u"Cadena"_s,
                          u"Kit de arrastre"_s, u"Llanta"_s,           u"Cámara"_s,       u"Aceite 4T"_s,
                          u"Foco H4"_s,         u"Clutch"_s,           u"Amortiguador"_s, u"Espejo"_s,
                          u"Manubrio"_s,        u"Carburador"_s,       u"Pistón"_s};
const QStringList kModelos{u"Italika FT150"_s, u"Italika DM150"_s, u"Honda Cargo 150"_s, u"Bajaj Pulsar NS200"_s,
                           u"Yamaha FZ"_s,     u"Suzuki AX100"_s,  u"Vento Rocketman"_s, u"Italika 250Z"_s};
// Repeated entries are weights for pick(), which draws every position with equal chance: three of
// five draws give Efectivo. Removing a "duplicate" changes the mix.
const QStringList kMetodos{u"Efectivo"_s, u"Efectivo"_s, u"Efectivo"_s, u"Tarjeta"_s, u"Transferencia"_s};
// Weighted the same way: entregado fills three of the seven places, so about 43% of the orders are
// delivered ones.
const QStringList kEstados{u"recepcion"_s, u"diagnostico"_s, u"en_reparacion"_s, u"terminado"_s,
                           u"entregado"_s, u"entregado"_s,   u"entregado"_s};

// Rows of one table, written through the program's bulk path a few thousand at a time.
class Lote {
public:
    Lote(Database &db, QString table, QStringList columns)
        : m_db(db), m_table(std::move(table)), m_columns(std::move(columns))
    {
    }
    // A copy would carry the same pending rows, and both objects would write them.
    Lote(const Lote &) = delete;
    Lote &operator=(const Lote &) = delete;

    // Takes one row, its values in the order of the column names given to the constructor. The row
    // may stay in memory until the batch fills or terminar() is called; the destructor writes
    // nothing, so rows still pending then are lost.
    void add(QVariantList values)
    {
        m_rows << std::move(values);
        // Bounds the memory a table needs while it is generated, however many rows it has.
        if (m_rows.size() >= 5000)
            terminar();
    }

    // Writes what is left; every table calls it once its rows are all added.
    void terminar()
    {
        // Reached with nothing pending when the row count is a multiple of 5000: after 10,000 rows
        // add() has already written both batches.
        if (m_rows.isEmpty())
            return;
        m_db.insertarMuchos(m_table, m_columns, m_rows);
        // Emptied after the write, so the next batch starts from nothing and a second terminar()
        // does not insert the rows again.
        m_rows.clear();
    }

private:
    // Held by reference, so the database must stay open for as long as the batch is in use.
    Database &m_db;
    QString m_table;
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// Fills the shop's main tables from one random stream. Ids are counted from 1 to the table's size
// instead of read back, so a row can refer to a product or customer by drawing a number in that
// range. Every draw moves the stream: one more call to uniform(), money() or pick() changes the
// values that follow it, in later tables too.
class Generator {
public:
    Generator(Database &db, unsigned seed) : m_db(db), m_random(seed) {}

    // Both ends are included, and low must not exceed high. A table that draws product or customer
    // ids therefore needs at least one product or customer.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Rounds to cents by scaling: 123.456 becomes 12345.6, rounds to 12346 and returns as 123.46.
    double money(double low, double high)
    {
        return std::round(std::uniform_real_distribution<double>(low, high)(m_random) * 100.0) / 100.0;
    }
    // The list must not be empty, since the draw would then run from 0 to -1. The result refers to
    // the element inside the list, not to a copy.
    template <typename T> const T &pick(const QList<T> &items) { return items.at(uniform(0, int(items.size()) - 1)); }

    // Text timestamp counted from 9:00 on 1 January 2022: fecha(2, 3600) gives
    // 2022-01-03T10:00:00.000. The tables below use day offsets from 0 to 1000, which ends on 27
    // September 2024.
    QString fecha(int dayOffset, int seconds)
    {
        static const QDateTime start(QDate(2022, 1, 1), QTime(9, 0));
        return start.addDays(dayOffset).addSecs(seconds).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    }

    // The order of the calls is part of the data, because they share m_random: swapping two of
    // them changes the values of both. The product and customer counts are passed on so that later
    // tables draw ids that exist.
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
        Lote producto(m_db, u"productos"_s,
                      {u"id"_s,        u"uuid"_s,           u"clave"_s,         u"descripcion"_s,  u"compatibilidad"_s,
                       u"costo"_s,     u"precio_publico"_s, u"precio_taller"_s, u"precio1"_s,      u"precio2"_s,
                       u"precio3"_s,   u"preciodeventa"_s,  u"stock"_s,         u"stock_minimo"_s, u"ubicacion"_s,
                       u"categoria"_s, u"codigo_barras"_s,  u"marca"_s,         u"created_at"_s,   u"updated_at"_s});
        for (int id = 1; id <= count; ++id) {
            const double costo = money(20, 2500);
            // A 40% markup rounded to cents: a cost of 100.00 sells at 140.00. The six price
            // columns all get this one figure.
            const double precio = std::round(costo * 1.4 * 100.0) / 100.0;
            const QString fecha = this->fecha(uniform(0, 1000), 0);
            // The clave is the id padded to six digits, R-000042 for 42. The sale lines and the
            // stock ledger rebuild it from the product id with the same pattern instead of looking
            // it up, so the three must change together.
            producto.add({id,
                          u"prd-%1"_s.arg(id),
                          u"R-%1"_s.arg(id, 6, 10, QLatin1Char('0')),
                          u"%1 %2 %3"_s.arg(pick(kPiezas), pick(kModelos)).arg(id % 97),
                          pick(kModelos),
                          costo,
                          precio,
                          precio,
                          precio,
                          precio,
                          precio,
                          precio,
                          uniform(0, 40),
                          5.0,
                          u"Estante %1-%2"_s.arg(QChar(u'A' + id % 8)).arg(id % 12),
                          pick(kCategorias),
                          u"750%1"_s.arg(id, 10, 10, QLatin1Char('0')),
                          u"Genérica"_s,
                          fecha,
                          fecha});
        }
        producto.terminar();
    }

    void clientes(int count)
    {
        Lote cliente(m_db, u"clientes"_s,
                     {u"id"_s, u"uuid"_s, u"nombre"_s, u"telefono"_s, u"fecha_registro"_s, u"created_at"_s,
                      u"credito_activo"_s, u"limite_credito"_s});
        Lote moto(m_db, u"motocicletas"_s,
                  {u"id"_s, u"uuid"_s, u"cliente_id"_s, u"marca_modelo"_s, u"anio"_s, u"placas"_s, u"fecha_registro"_s,
                   u"created_at"_s});
        // Customer and motorcycle are written in pairs under the same id, so motorcycle 17 belongs
        // to customer 17. The quotes and ordenDePrueba() rely on this when they use one number for
        // both.
        for (int id = 1; id <= count; ++id) {
            const QString fecha = this->fecha(uniform(0, 1000), 0);
            // Every fifth customer has credit switched on; the limit is filled in for all of them.
            cliente.add({id, u"cli-%1"_s.arg(id), u"Cliente %1 Pérez"_s.arg(id), u"55%1"_s.arg(10'000'000 + id), fecha,
                         fecha, id % 5 == 0 ? 1 : 0, 5000.0});
            moto.add({id, u"mot-%1"_s.arg(id), id, pick(kModelos), uniform(2012, 2025),
                      u"%1ABC"_s.arg(id, 4, 10, QLatin1Char('0')), fecha, fecha});
        }
        cliente.terminar();
        moto.terminar();
    }

    void ventas(int count, int productos, int clientes)
    {
        Lote venta(m_db, u"ventas"_s,
                   {u"id"_s, u"uuid"_s, u"folio"_s, u"fecha"_s, u"subtotal"_s, u"total"_s, u"forma_pago"_s,
                    u"recibido"_s, u"cambio"_s, u"cliente_id"_s, u"corte_id"_s, u"created_at"_s});
        Lote linea(m_db, u"venta_detalles"_s,
                   {u"venta_id"_s, u"producto_id"_s, u"clave"_s, u"descripcion"_s, u"cantidad"_s, u"precio_unitario"_s,
                    u"importe"_s});
        for (int id = 1; id <= count; ++id) {
            // Spreads the sales evenly over 1000 days in id order, so a higher id is never on an
            // earlier day: with 50,000 sales, id 25,000 falls on day 500. The product is an int,
            // which holds for counts up to 2,147,483.
            const int day = id * 1000 / count;
            const QString fecha = this->fecha(day, uniform(0, 36'000));
            double total = 0;
            const int lines = uniform(1, 4);
            for (int l = 0; l < lines; ++l) {
                const int producto = uniform(1, productos);
                const int cantidad = uniform(1, 3);
                const double precio = money(30, 3000);
                total += cantidad * precio;
                // The lines come before their sale because the sale row needs their sum. They also
                // fill batches sooner, so lines can reach the database ahead of the sale they
                // name.
                linea.add({id, producto, u"R-%1"_s.arg(producto, 6, 10, QLatin1Char('0')), pick(kPiezas), cantidad,
                           precio, cantidad * precio});
            }
            // The newest 201 sales stay outside any cut: with 1000 sales, ids 800 to 1000 have a
            // null corte_id. The others share one cut per day, numbered day + 1. With 201 sales or
            // fewer, none is closed.
            const bool cerrada = id < count - 200;
            // Paid exactly, with no discount or change. Every third sale names a customer; the
            // rest store null.
            venta.add({id, u"vta-%1"_s.arg(id), u"VTA-%1"_s.arg(1'640'000'000'000LL + id), fecha, total, total,
                       pick(kMetodos), total, 0.0, id % 3 == 0 ? QVariant(uniform(1, clientes)) : QVariant(),
                       cerrada ? QVariant(day + 1) : QVariant(), fecha});
        }
        linea.terminar();
        venta.terminar();
    }

    void ordenes(int count, int productos, int clientes)
    {
        Lote orden(m_db, u"ordenes_servicio"_s,
                   {u"id"_s, u"uuid"_s, u"folio"_s, u"cliente_id"_s, u"motocicleta_id"_s, u"fecha_ingreso"_s,
                    u"estado"_s, u"motivo_ingreso"_s, u"costo_refacciones"_s, u"venta_refacciones"_s, u"mano_obra"_s,
                    u"total"_s, u"anticipo"_s, u"saldo_pendiente"_s, u"fotos_recepcion"_s, u"created_at"_s});
        Lote detalle(m_db, u"orden_servicio_detalles"_s,
                     {u"orden_id"_s, u"producto_id"_s, u"descripcion"_s, u"cantidad"_s, u"costo_unitario"_s,
                      u"precio_unitario"_s, u"importe"_s, u"tipo"_s, u"descontado_inventario"_s});
        Lote abono(m_db, u"orden_servicio_abonos"_s,
                   {u"orden_id"_s, u"folio_abono"_s, u"monto"_s, u"metodo_pago"_s, u"fecha"_s, u"corte_id"_s});
        // Reception photos are large inline texts in real shops.
        const QString foto = u"[\"data:image/jpeg;base64,"_s + QString(6000, u'A') + u"\"]"_s;
        // One part line, one labour line and one advance payment per order, all built from the
        // same figures so that the order's totals agree with its rows.
        for (int id = 1; id <= count; ++id) {
            const int day = id * 1000 / count;
            const QString fecha = this->fecha(day, uniform(0, 30'000));
            const int producto = uniform(1, productos);
            const double refaccion = money(100, 2000);
            const double manoObra = money(150, 1500);
            const double total = refaccion + manoObra;
            // The advance is 30% of the total in cents: 300.00 on an order of 1000.00, which
            // leaves 700.00 pending. The same amount goes into the payment row and the order row.
            const double anticipo = std::round(total * 0.3 * 100.0) / 100.0;
            // The part is marked as already taken from stock, while the labour line below has no
            // product and is marked 0. No stock is changed here.
            detalle.add({id, producto, pick(kPiezas), 1, refaccion * 0.7, refaccion, refaccion, u"refaccion"_s, 1});
            detalle.add({id, QVariant(), u"Mano de obra"_s, 1, 0.0, manoObra, manoObra, u"mano_obra"_s, 0});
            abono.add({id, u"ANT-%1"_s.arg(id), anticipo, pick(kMetodos), fecha, QVariant(day + 1)});
            // Every tenth order carries the photo text and the rest store null, so queries meet
            // both wide and narrow rows.
            orden.add({id, u"ot-%1"_s.arg(id), u"OT-%1"_s.arg(id, 4, 10, QLatin1Char('0')), uniform(1, clientes),
                       uniform(1, clientes), fecha, pick(kEstados), u"Servicio general"_s, refaccion * 0.7, refaccion,
                       manoObra, total, anticipo, total - anticipo, id % 10 == 0 ? QVariant(foto) : QVariant(), fecha});
        }
        detalle.terminar();
        abono.terminar();
        orden.terminar();
    }

    void movimientos(int count, int productos)
    {
        Lote movimiento(m_db, u"inventario_movimientos"_s,
                        {u"producto_id"_s, u"clave"_s, u"tipo"_s, u"cantidad_anterior"_s, u"cantidad_nueva"_s,
                         u"diferencia"_s, u"motivo"_s, u"fecha"_s, u"folio_referencia"_s, u"cantidad"_s});
        for (int i = 1; i <= count; ++i) {
            const int producto = uniform(1, productos);
            // About one movement in three is an entry.
            const bool entrada = uniform(0, 2) == 0;
            const int cantidad = uniform(1, 5);
            // diferencia carries the sign and cantidad does not: three pieces going out are stored
            // as -3 and 3. The before and after quantities are left at 0 and the product's stock
            // is not touched, so this ledger does not add up to the stock column.
            movimiento.add({producto, u"R-%1"_s.arg(producto, 6, 10, QLatin1Char('0')),
                            entrada ? u"entrada"_s : u"salida"_s, 0, 0, entrada ? cantidad : -cantidad,
                            entrada ? u"Compra a proveedor"_s : u"Venta"_s, fecha(i * 1000 / count, i % 30'000),
                            u"REF-%1"_s.arg(i), cantidad});
        }
        movimiento.terminar();
    }

    Database &m_db;
    // Shared by every table of the class; its state after one table is where the next one starts.
    std::mt19937 m_random;
};

// Credit on the first customers: accounts of every state (a tenth cancelled, three tenths
// paid), due around hoyCredito() so some are overdue, and payments over 400 days, some of
// them today's; every payment belongs to a closed cut. Each customer's balance is then
// the sum of its open accounts, as the store keeps it.
void generarCredito(Database &db, const Size &size, unsigned seed)
{
    // A stream apart from Generator's, so prepare() can make the credit again on an existing file
    // and draw the same numbers as in a full build.
    std::mt19937 random(seed + 1);
    const auto uniforme = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Draws whole cents and then divides, so no rounding is needed: dinero(200, 5000) picks from
    // 20,000 to 500,000 cents.
    const auto dinero = [&uniforme](int low, int high) { return uniforme(low * 100, high * 100) / 100.0; };
    const QDate hoy = hoyCredito();
    const auto iso = [](const QDate &dia, int segundos) {
        return dia.startOfDay().addSecs(segundos).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    };
    db.transaction([&](Database &) {
        Lote cuenta(db, u"creditos_cuentas"_s,
                    {u"cliente_id"_s, u"cliente_nombre"_s, u"origen"_s, u"referencia_id"_s, u"folio"_s, u"concepto"_s,
                     u"monto_total"_s, u"saldo_pendiente"_s, u"fecha_emision"_s, u"fecha_vencimiento"_s, u"estado"_s,
                     u"created_at"_s, u"updated_at"_s});
        for (int i = 1; i <= size.cuentasCredito; ++i) {
            // Deals the accounts out in turn to customers 1 to clientesCredito, which must be
            // above zero and no larger than the number of customers.
            const int cliente = 1 + (i - 1) % size.clientesCredito;
            const bool taller = i % 3 == 0;
            const QDate emitida = hoy.addDays(-uniforme(0, 120));
            const QString emision = iso(emitida, uniforme(32'400, 68'400));
            const double total = dinero(200, 5000);
            // The last digit of i picks the state: 0 to 5 open, 6 to 8 paid, 9 cancelled. The
            // origin follows i % 3, and as 3 and 10 share no factor, any 30 accounts in a row
            // cover every pairing of state and origin.
            const int tipo = i % 10;
            const QString estado = tipo <= 5 ? u"PENDIENTE"_s : tipo <= 8 ? u"PAGADO"_s : u"CANCELADO"_s;
            // Between 10% and 100% of the total is still owed. The percentage is not divided out
            // first, so the product is already in cents: 1000.00 at 25 gives 25,000, and dividing
            // by 100 gives 250.00. Paid and cancelled accounts owe nothing.
            const double saldo = tipo <= 5 ? std::round(total * uniforme(10, 100)) / 100.0 : 0.0;
            const QString folio = (taller ? u"OT-CR-%1"_s : u"VTA-CR-%1"_s).arg(i, 5, 10, QLatin1Char('0'));
            // The due date is 30 days after issue for the workshop and 15 for the counter. Issued
            // 20 days before hoyCredito(), a counter account is five days overdue and a workshop
            // one has ten days left.
            cuenta.add({cliente, u"Cliente %1 Pérez"_s.arg(cliente), taller ? u"TALLER"_s : u"TIENDA"_s, i, folio,
                        QString((taller ? u"Servicio de Taller "_s : u"Venta de mostrador "_s) + folio), total, saldo, emision,
                        emitida.addDays(taller ? 30 : 15).toString(u"yyyy-MM-dd"_s), estado, emision, emision});
        }
        cuenta.terminar();
        Lote abono(db, u"creditos_abonos"_s,
                   {u"cliente_id"_s, u"cliente_nombre"_s, u"folio_abono"_s, u"monto"_s, u"metodo_pago"_s,
                    u"saldo_anterior"_s, u"saldo_restante"_s, u"corte_id"_s, u"fecha"_s, u"created_at"_s});
        QHash<int, int> porCliente;
        for (int j = 1; j <= size.abonosCredito; ++j) {
            // Steps through the customers seven at a time, which reaches all of them unless
            // clientesCredito is a multiple of 7.
            const int cliente = 1 + (j * 7) % size.clientesCredito;
            // A missing key starts at 0, so a customer's first payment is number 1. Customer and
            // number together keep the folio unique.
            const int n = ++porCliente[cliente];
            const double monto = dinero(50, 800);
            // The earlier balance is built up from the payment, so the remaining one cannot fall
            // below zero. It is not tied to the customer's accounts.
            const double antes = monto + dinero(0, 4000);
            // Every 400th payment is dated hoyCredito() and the others 1 to 400 days before it, so
            // fewer than 400 payments leave none for that day.
            const QString fecha = iso(j % 400 == 0 ? hoy : hoy.addDays(-uniforme(1, 400)), uniforme(32'400, 68'400));
            abono.add({cliente, u"Cliente %1 Pérez"_s.arg(cliente), u"ABO-CR-%1-%2"_s.arg(cliente).arg(n), monto,
                       j % 4 == 0 ? u"tarjeta"_s : u"efectivo"_s, antes, antes - monto, 1, fecha, fecha});
        }
        abono.terminar();
        // Runs after cuenta.terminar(), since it sums the rows just written. COALESCE turns the
        // null sum of a customer without open accounts into 0.
        db.execute(u"UPDATE clientes SET saldo_actual = (SELECT COALESCE(SUM(saldo_pendiente), 0) "
                   "FROM creditos_cuentas c WHERE c.cliente_id = clientes.id "
                   "AND c.estado NOT IN ('PAGADO', 'CANCELADO')) WHERE id <= ?"_s,
                   {size.clientesCredito});
    });
}
// Quotes on their own random stream, so the rest of the shop is the same file it was:
// 1 to 8 lines of store parts and labour, the last quote 30 lines long, and every twentieth
// quote with two photos of about 100 KB of Base64 text each.
void generarCotizaciones(Database &db, const Size &size, unsigned seed)
{
    std::mt19937 random(seed + 2);
    const auto uniforme = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Base64 turns 3 bytes into 4 characters, so 75,000 bytes give exactly 100,000. The buffer
    // starts uninitialized and the loop fills every byte. These draws come from the quotes'
    // stream, so another photo size changes the quotes as well.
    QByteArray bytes(75'000, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(uniforme(0, 255));
    const QString foto = QString::fromLatin1(bytes.toBase64());
    const QString fotos = u"[\""_s + foto + u"\",\""_s + foto + u"\"]"_s;
    const QStringList estados{u"borrador"_s, u"enviada"_s, u"Aceptada"_s, u"Rechazada"_s, u"convertida"_s, u"Convertida"_s};
    db.transaction([&](Database &) {
        Lote cotizacion(db, u"cotizaciones"_s,
                        {u"id"_s, u"folio"_s, u"cliente_id"_s, u"motocicleta_id"_s, u"fecha"_s, u"vigencia_dias"_s,
                         u"costo_refacciones"_s, u"utilidad_refacciones"_s, u"venta_refacciones"_s, u"mano_obra"_s,
                         u"total"_s, u"estado"_s, u"notas"_s, u"fotos"_s, u"created_at"_s, u"updated_at"_s});
        Lote linea(db, u"cotizacion_detalles"_s,
                   {u"cotizacion_id"_s, u"producto_id"_s, u"descripcion"_s, u"tipo"_s, u"cantidad"_s,
                    u"costo_unitario"_s, u"precio_unitario"_s, u"importe"_s, u"tipo_origen"_s});
        for (int id = 1; id <= size.cotizaciones; ++id) {
            const int lineas = id == size.cotizaciones ? 30 : uniforme(1, 8);
            // Amounts are added up as whole cents in 64 bits and divided by 100 when stored, which
            // keeps the totals free of floating-point drift.
            qint64 venta = 0, costo = 0, mano = 0;
            for (int l = 0; l < lineas; ++l) {
                // Every fourth line is labour, so a quote of up to three lines has none and the
                // 30-line one has seven.
                const bool labor = l % 4 == 3;
                const int producto = uniforme(1, size.productos);
                const int cantidad = labor ? 1 : uniforme(1, 3);
                const int precio = uniforme(50, 2000) * 100;
                // The cost is 70% of the price. Prices are multiples of 100 cents, so the integer
                // division loses nothing: 50,000 gives 35,000.
                const int costoU = labor ? 0 : precio * 7 / 10;
                if (labor)
                    mano += precio;
                else {
                    venta += qint64(precio) * cantidad;
                    costo += qint64(costoU) * cantidad;
                }
                linea.add({id, labor ? QVariant() : QVariant(producto),
                           labor ? u"Mano de obra %1"_s.arg(l) : u"Refacción %1"_s.arg(producto),
                           labor ? u"mano_obra"_s : u"refaccion"_s, cantidad, costoU / 100.0, precio / 100.0,
                           precio / 100.0 * cantidad, u"local"_s});
            }
            const int cliente = uniforme(1, size.clientes);
            const QString fecha = QDate(2024, 1, 1).addDays(id % 270).startOfDay().addSecs(uniforme(32'400, 68'400))
                                      .toString(u"yyyy-MM-dd HH:mm:ss"_s);
            // Profit leaves labour out: two parts at 500.00 sell for 1000.00, cost 700.00 and earn
            // 300.00; 400.00 of labour brings the total to 1400.00. States rotate by id % 6, so
            // both spellings of "convertida" occur. Quotes with photos have ids divisible by 20,
            // which land on borrador, Aceptada or convertida.
            cotizacion.add({id, u"COT-%1"_s.arg(id, 4, 10, QLatin1Char('0')), cliente, cliente, fecha, 7,
                            costo / 100.0, (venta - costo) / 100.0, venta / 100.0, mano / 100.0,
                            (venta + mano) / 100.0, estados.at(id % estados.size()), u"Cotización de prueba"_s,
                            id % 20 == 0 ? fotos : u"[]"_s, fecha, fecha});
        }
        cotizacion.terminar();
        linea.terminar();
    });
}
} // namespace

// Finds the newest quote with exactly that many lines by counting its detail rows. In the
// generated data 30 matches the last quote alone, as the others stop at 8.
qint64 cotizacionConLineas(Database &db, int lineas)
{
    return db.scalar(u"SELECT cotizacion_id FROM cotizacion_detalles GROUP BY cotizacion_id HAVING COUNT(*) = ? "
                     "ORDER BY cotizacion_id DESC LIMIT 1"_s,
                     {lineas})
        .toLongLong();
}

// Builds an order and its lines in memory without touching the database. Product ids start at 1
// and advance by paso: four lines with a step of 3 use 1, 4, 7 and 10. To name generated products,
// 1 + (lineas - 1) * paso must stay within the product count.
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
    // Quantities cycle through 1, 2 and 3 at 120.00, an average of 240.00 a line, so the total
    // equals the sum of the lines when lineas is a multiple of 3.
    prueba.orden = Row{{u"cliente_id"_s, 17},
                       {u"motocicleta_id"_s, 17},
                       {u"fecha_ingreso"_s, u"2025-03-09T10:30:00.000"_s},
                       {u"estado"_s, u"recepcion"_s},
                       {u"total"_s, 240.0 * lineas},
                       {u"anticipo"_s, 500.0},
                       {u"motivo_ingreso"_s, u"Servicio mayor"_s}};
    return prueba;
}

// Both arguments are the highest ids from before the run; everything above them goes, whoever
// wrote it. A second call with the same ids finds no rows and changes nothing.
void deshacerOrdenes(Database &db, qint64 ultimaOrden, qint64 ultimoMovimiento)
{
    db.transaction([&](Database &tx) {
        // Must run before the ledger rows are deleted, because it reads them. Subtracting the
        // signed difference restores the stock: 10 pieces less 3 left 7 and a row of -3, and 7 -
        // (-3) is 10. The WHERE clause limits the update to products that moved.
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

// Works like deshacerOrdenes(), with sales as the limit.
void deshacerVentas(Database &db, qint64 ultimaVenta, qint64 ultimoMovimiento)
{
    db.transaction([&](Database &tx) {
        tx.execute(u"UPDATE productos SET stock = stock - (SELECT TOTAL(m.diferencia) FROM inventario_movimientos m "
                   "WHERE m.producto_id = productos.id AND m.id > ?) "
                   "WHERE id IN (SELECT producto_id FROM inventario_movimientos WHERE id > ?)"_s,
                   {ultimoMovimiento, ultimoMovimiento});
        tx.execute(u"DELETE FROM inventario_movimientos WHERE id > ?"_s, {ultimoMovimiento});
        // Order payments recorded under a removed sale go too. The generated payments have a null
        // venta_id, which the comparison does not match, so they stay.
        tx.execute(u"DELETE FROM orden_servicio_abonos WHERE venta_id > ?"_s, {ultimaVenta});
        tx.execute(u"DELETE FROM venta_detalles WHERE venta_id > ?"_s, {ultimaVenta});
        tx.execute(u"DELETE FROM ventas WHERE id > ?"_s, {ultimaVenta});
    });
}

// Returns the path of the filled database, with the store closed and the program's paths still
// pointing at root. A caller that wants another folder must override the root again afterwards.
QString prepare(const QString &root, const Size &size, unsigned seed)
{
    // Comes before databasePath() is asked for, so that the path and the key-value store belong to
    // this root.
    AppPaths::overrideRoot(root);
    KeyValueStore::instance().reopen();
    auto &helper = DatabaseHelper::instance();
    helper.closeForTests();
    const QString path = helper.databasePath();
    // The names carry the values the data was made with, so a count or seed in them that has no
    // marker yet leads to generating again. Credit and quotes have their own markers and can be
    // renewed without rebuilding the shop.
    const QString marker = path + u".complete-%1-%2"_s.arg(seed).arg(size.movimientos);
    const QString markerCredito = path + u".credito-%1-%2"_s.arg(size.cuentasCredito).arg(size.abonosCredito);
    const QString markerCotizaciones = path + u".cotizaciones-%1"_s.arg(size.cotizaciones);
    if (QFile::exists(marker)) {
        if (!QFile::exists(markerCotizaciones)) {
            Database &db = helper.database();
            // Clears whatever an earlier size or an interrupted run left, since the quotes are
            // inserted with fixed ids from 1 that would clash with existing rows.
            db.execute(u"DELETE FROM cotizacion_detalles"_s);
            db.execute(u"DELETE FROM cotizaciones"_s);
            generarCotizaciones(db, size, seed);
            // Moves the write-ahead log into the main file and empties it. CopiaTienda::abrir()
            // copies the main file alone, so anything still in the log would be absent from the
            // copy.
            db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
            helper.closeForTests();
            // Opening for writing creates the empty marker. It comes last, so a run that stops
            // earlier leaves no marker and the next one does the work again.
            QFile(markerCotizaciones).open(QIODevice::WriteOnly);
        }
        if (!QFile::exists(markerCredito)) {
            Database &db = helper.database();
            db.execute(u"DELETE FROM creditos_abonos"_s);
            db.execute(u"DELETE FROM creditos_cuentas"_s);
            // Also recomputes the customers' balances, which would otherwise still reflect the
            // deleted accounts.
            generarCredito(db, size, seed);
            db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
            helper.closeForTests();
            QFile(markerCredito).open(QIODevice::WriteOnly);
        }
        return path;
    }

    QFile::remove(path);
    // The log and shared-memory files belong to the database just removed and must not be paired
    // with the new one.
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    Database &db = helper.database();
    // The shop goes first: generarCredito() updates customer rows that have to exist by then, and
    // the quotes refer to products and customers by id.
    Generator(db, seed).generate(size);
    generarCredito(db, size, seed);
    generarCotizaciones(db, size, seed);
    db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    helper.closeForTests();
    // All three markers are written once the store is closed, so none of them vouches for a partly
    // filled file.
    QFile(marker).open(QIODevice::WriteOnly);
    QFile(markerCredito).open(QIODevice::WriteOnly);
    QFile(markerCotizaciones).open(QIODevice::WriteOnly);
    return path;
}

} // namespace LargeShop
