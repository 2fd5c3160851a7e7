#pragma once

#include "database/row.h"
#include "widgets/iconos.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QVBoxLayout;
class QWidget;

// What the quote list and the quote detail both do with a quote: read it afresh, print it,
// send it, charge it at the sale screen, turn it into a service order. Failures are told in
// red on `pantalla`; nothing here throws.
namespace CotizacionAcciones {

struct Leida {
    Row cotizacion;
    Rows lineas;
};
// The quote and its lines as stored now; nothing when it is gone (deleted meanwhile) or when
// the read failed (then told).
std::optional<Leida> leer(QWidget *pantalla, qint64 id, bool conLineas = true);

void imprimirPdf(QWidget *pantalla, const Row &cotizacion, const Rows &lineas);
void compartirWhatsApp(QWidget *pantalla, const Row &cotizacion, const Rows &lineas);
void imprimirTicket(QWidget *pantalla, const Row &cotizacion, const Rows &lineas);

// Pushes the sale screen with the quote as header and its lines as items; `alCerrar` runs
// when it closes, while `pantalla` lives.
void abrirVenta(QWidget *pantalla, const Row &cotizacion, const Rows &lineas, std::function<void()> alCerrar);
// The store's conversion; on success the green message and the order's detail on top
// (`alCerrar` when it closes); a failure told as "Error al convertir: …". True when converted.
bool convertirAOrden(QWidget *pantalla, qint64 id, std::function<void()> alCerrar);

// Pushes `pagina` over `pantalla`; `alCerrar` when it pops, whatever it returns.
void abrir(QWidget *pantalla, QWidget *pagina, std::function<void()> alCerrar);

void avisarError(QWidget *pantalla, const QString &texto);

// A quote page: the page background and a bare column layout; returns the column.
QVBoxLayout *prepararPantalla(QWidget *pantalla, const QString &nombre);
// A white card with a thin border and round corners, named `nombre`, with a column layout.
QFrame *tarjeta(QWidget *parent, const QString &nombre);

// The state in lower case; none (or blank) reads as "borrador".
QString estadoMinusculas(const Row &cotizacion);
QString estadoMinusculas(const QString &estado);
bool esConvertida(const QString &estado);
QColor colorLista(const QString &estado);
QColor colorDetalle(const QString &estado);

// An icon's picture, made once per icon, size and colour: painted cards draw it at each paint.
QPixmap icono(Icono icono, int size, const QColor &color);

// A stored `fecha` ("yyyy-MM-dd HH:mm:ss" or ISO-8601) as a date and time; invalid when unreadable.
QDateTime leerFecha(const QString &fecha);

} // namespace CotizacionAcciones
