#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class Database;

// A large shop, generated through the real schema: 50,000 products, 5,000 customers
// with their motorcycles, 200,000 sales with their lines, 20,000 service orders with
// lines and payments, 1,000,000 stock-ledger rows. Seeded, so every run gets the same
// file; it is built once per build folder and reused.
namespace LargeShop {

struct Size {
    int productos = 50'000;
    int clientes = 5'000;
    int ventas = 200'000;
    int ordenes = 20'000;
    int movimientos = 1'000'000;
    // Credit: accounts and payments of the first `clientesCredito` customers.
    int cuentasCredito = 5'000;
    int abonosCredito = 20'000;
    int clientesCredito = 3'000;
    // Quotes of 1 to 8 lines; one in twenty carries two photos of about 100 KB.
    int cotizaciones = 10'000;
};

// The day the large shop's credit is generated around (its last day of sales): the
// credit benchmarks fix the clock on it, so some accounts are overdue and some payments
// are today's.
inline QDate hoyCredito()
{
    return {2024, 9, 27};
}

// An order of `lineas` lines on the large shop's products (every `paso`-th product), as
// the order form saves one; its stored totals follow from the lines.
struct OrdenDePrueba {
    QVariantMap orden;
    QList<QVariantMap> lineas;
};
OrdenDePrueba ordenDePrueba(int lineas, int paso);

// Removes the orders saved after `ultimaOrden` with their lines and payments, and the
// ledger rows after `ultimoMovimiento` with the stock they moved, so the shared file is
// as it was for the next run.
void deshacerOrdenes(Database &db, qint64 ultimaOrden, qint64 ultimoMovimiento);

// Removes the sales stored after `ultimaVenta` with their lines, the payments they made
// on orders, and the ledger rows after `ultimoMovimiento` with the stock they moved.
void deshacerVentas(Database &db, qint64 ultimaVenta, qint64 ultimoMovimiento);

// The id of a quote of the large shop with exactly `lineas` lines (30 lines: the one quote
// generated that long).
qint64 cotizacionConLineas(Database &db, int lineas);

// Points the program's folders at `root` and makes sure "ravelto_local.db" there holds
// the large shop (a file made before the credit rows existed gets them added); returns
// the database path.
QString prepare(const QString &root, const Size &size = {}, unsigned seed = 20250309);

} // namespace LargeShop
