#pragma once

#include "database/row.h"

#include <QString>

#include <optional>

// The rules the accounts screen shows and the dialogs apply before they reach the store:
// the overdue test, what a customer card says, the typed amounts and the reminder text.
namespace CreditosReglas {

// What an account's badge says.
enum class EstadoCuenta { Pendiente, Vencida, Pagada };

// Overdue: not paid (nor cancelled), with a due date whose day key sorts before `hoy`
// ("yyyy-MM-dd"); an account due today is not overdue yet.
bool cuentaVencida(const Row &cuenta, const QString &hoy);
EstadoCuenta estadoMostrado(const Row &cuenta, const QString &hoy);

// A balance that still counts as debt: above one cent.
bool hayDeuda(double saldo);

enum class ColorBarra { Verde, Naranja, Rojo };
enum class BordeTarjeta { Gris, Ambar, Rojo };

// What a customer card shows of its row.
struct TarjetaCliente {
    bool conDeuda = false;
    bool conLimite = false;   // limite_credito above 0
    bool sobreLimite = false; // the balance above the limit
    double usado = 0.0;       // balance / limit, within 0..1
    int porcentaje = 0;       // usado × 100, cut to a whole number
    int vencidas = 0;
    ColorBarra barra = ColorBarra::Verde;
    BordeTarjeta borde = BordeTarjeta::Gris;
};
TarjetaCliente tarjetaCliente(const Row &cliente);

// The amount of a payment as typed: a number of at least one cent, else std::nullopt.
std::optional<double> leerMontoAbono(const QString &texto);
// The balance shown less what is typed, in cents, never below 0 (an unreadable text takes nothing).
double nuevoSaldo(double saldo, const QString &montoTexto);

// A customer's credit settings as typed: the limit a number ≥ 0 (empty: 0), the days a whole
// number ≥ 0 (empty: 15). A refusal carries the sentence for the dialog.
struct ConfigCredito {
    double limite = 0.0;
    int dias = 15;
};
struct LecturaConfig {
    std::optional<ConfigCredito> config;
    QString error;
};
LecturaConfig leerConfigCredito(const QString &limite, const QString &dias);

// The collection message of the reminder; `vencimiento` is the oldest overdue day key, or empty.
QString mensajeRecordatorio(const QString &nombre, double saldo, const QString &vencimiento);

} // namespace CreditosReglas
