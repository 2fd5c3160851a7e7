/*
 * Gathers the steps that quote screens share: reading a quote, handing it to the PDF, WhatsApp and
 * ticket services, pushing the page that follows, and choosing colours by state. Calls into the
 * database and those services are wrapped so that a std::exception is logged and shown on the
 * screen instead of reaching the caller. Services that answer through a callback get a QPointer to
 * the screen, which reads as null once the screen is destroyed. State texts pass through
 * estadoMinusculas before they are compared, so case and surrounding blanks don't matter.
 */
#include "features/cotizaciones/presentation/cotizacion_acciones.h"

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QHash>
#include <QDateTime>
#include <QFrame>
#include <QVBoxLayout>
#include <QDebug>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace CotizacionAcciones {

void avisarError(QWidget *pantalla, const QString &texto)
{
    // A null screen makes this a no-op.
    if (pantalla)
        SnackBar::show(pantalla, texto, AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
}

QVBoxLayout *prepararPantalla(QWidget *pantalla, const QString &nombre)
{
    pantalla->setObjectName(nombre);
    fondoDePagina(pantalla);
    // The layout installs itself on the widget, which must not have one yet, since Qt refuses a
    // second.
    auto *column = new QVBoxLayout(pantalla);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QFrame *tarjeta(QWidget *parent, const QString &nombre)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    // The rule selects by object name because QLabel derives from QFrame: a bare QFrame rule would
    // also draw the border around each label inside the card.
    card->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        nombre, AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(8);
    return card;
}

std::optional<Leida> leer(QWidget *pantalla, qint64 id, bool conLineas)
{
    try {
        auto &db = DatabaseHelper::instance().cotizaciones();
        const auto cotizacion = db.getCotizacionById(id);
        if (!cotizacion)
            return std::nullopt;
        // With conLineas false the second query is skipped and lineas stays empty, which the
        // caller can't tell from a quote that has no lines.
        Leida leida{*cotizacion, {}};
        if (conLineas)
            leida.lineas = db.getCotizacionDetalles(id);
        return leida;
    } catch (const std::exception &e) {
        qWarning() << "Cotizaciones: read failed:" << e.what();
        avisarError(pantalla, u"No se pudo leer la cotización: "_s + mensajeParaUsuario(e));
        return std::nullopt;
    }
}

void imprimirPdf(QWidget *pantalla, const Row &cotizacion, const Rows &lineas)
{
    // The callback may run after the screen is gone, and its result is then dropped. The try block
    // covers only what is thrown before the call returns; a later failure arrives through the
    // callback with r.ok false.
    QPointer<QWidget> self(pantalla);
    try {
        CotizacionPdfService::imprimirOVisualizar(pantalla, cotizacion, lineas, [self](PlatformResult<bool> r) {
            if (self && !r.ok) {
                qWarning() << "Cotizaciones: print dialog:" << r.error;
                avisarError(self, u"No se pudo abrir la impresión de la cotización."_s);
            }
        });
    } catch (const std::exception &e) {
        qWarning() << "Cotizaciones: PDF failed:" << e.what();
        avisarError(pantalla, u"No se pudo generar el PDF de la cotización: "_s + mensajeParaUsuario(e));
    }
}

void compartirWhatsApp(QWidget *pantalla, const Row &cotizacion, const Rows &lineas)
{
    QPointer<QWidget> self(pantalla);
    try {
        // The outcome of the send, good or bad, is told by avisarEnvio; the handler below deals
        // only with exceptions thrown while the call is being made.
        CotizacionPdfService::compartirPorWhatsApp(
            pantalla, cotizacion, lineas, SolicitarTelefonoDialog::sobre(pantalla),
            [self](const EnvioWhatsApp &envio) { VentaTicketServicio::avisarEnvio(self, envio); });
    } catch (const std::exception &e) {
        qWarning() << "Cotizaciones: WhatsApp PDF failed:" << e.what();
        avisarError(pantalla, u"No se pudo generar el PDF de la cotización: "_s + mensajeParaUsuario(e));
    }
}

void imprimirTicket(QWidget *pantalla, const Row &cotizacion, const Rows &lineas)
{
    QPointer<QWidget> self(pantalla);
    try {
        TicketPrinterService::imprimirTicketCotizacion(pantalla, cotizacion, lineas,
                                                       [self](const ResultadoImpresion &r) {
                                                           // Only Fallido is told to the user, and other
                                                           // outcomes pass in silence here. The printer's own
                                                           // message is preferred, with the general sentence
                                                           // used when it is empty.
                                                           if (self && r.estado == ResultadoImpresion::Estado::Fallido)
                                                               avisarError(self, r.mensaje.isEmpty()
                                                                                     ? u"No se pudo imprimir el ticket."_s
                                                                                     : r.mensaje);
                                                       });
    } catch (const std::exception &e) {
        qWarning() << "Cotizaciones: ticket failed:" << e.what();
        avisarError(pantalla, u"No se pudo generar el ticket de la cotización: "_s + mensajeParaUsuario(e));
    }
}

void abrir(QWidget *pantalla, QWidget *pagina, std::function<void()> alCerrar)
{
    PageStack *stack = PageStack::of(pantalla);
    if (!stack) {
        // The function takes charge of pagina in either case, so callers can pass a freshly
        // created page. Without a stack it is deleted at once and alCerrar never runs.
        delete pagina;
        return;
    }
    // The page's result is ignored, so alCerrar can't tell a cancelled page from a completed one.
    // It is tested first because calling an empty std::function throws.
    stack->push(pagina, pantalla, [alCerrar](const QVariant &) {
        if (alCerrar)
            alCerrar();
    });
}

void abrirVenta(QWidget *pantalla, const Row &cotizacion, const Rows &lineas, std::function<void()> alCerrar)
{
    abrir(pantalla, new PosScreen(cotizacion, lineas), std::move(alCerrar));
}

bool convertirAOrden(QWidget *pantalla, qint64 id, std::function<void()> alCerrar)
{
    qint64 ordenId = 0;
    try {
        // The conversion is complete before any page opens. If it throws, nothing is pushed and
        // alCerrar never runs; once it succeeds the function returns true, even when there is no
        // stack to show the order on.
        ordenId = DatabaseHelper::instance().cotizaciones().convertirCotizacionAOrden(id);
    } catch (const std::exception &e) {
        qWarning() << "Cotizaciones: conversion failed:" << e.what();
        avisarError(pantalla, u"Error al convertir: "_s + mensajeParaUsuario(e));
        return false;
    }
    SnackBar::show(pantalla, u"¡Orden de trabajo creada y refacciones descontadas del inventario!"_s,
                   AppTheme::primario(), 4000);
    abrir(pantalla, new OrdenServicioDetalleScreen(int(ordenId)), std::move(alCerrar));
    return true;
}

QString estadoMinusculas(const QString &estado)
{
    // " Aceptada " gives "aceptada" and "   " gives "borrador".
    const QString e = estado.trimmed().toLower();
    return e.isEmpty() ? u"borrador"_s : e;
}

QString estadoMinusculas(const Row &cotizacion)
{
    return estadoMinusculas(rowText(cotizacion, u"estado"_s));
}

bool esConvertida(const QString &estado)
{
    return estadoMinusculas(estado) == u"convertida"_s;
}

QPixmap icono(Icono icono, int size, const QColor &color)
{
    // The key joins icon, size and colour: icon 5 at 22 in opaque white is "5/22/4294967295".
    // rgba() includes the alpha, so two transparencies of one colour are kept apart. Entries are
    // never dropped, which suits a small fixed set of icons. Returning the pixmap by value is
    // cheap because QPixmap shares its data, but like any pixmap it belongs to the GUI thread.
    static QHash<QString, QPixmap> cache;
    const QString clave = u"%1/%2/%3"_s.arg(int(icono)).arg(size).arg(color.rgba());
    auto it = cache.constFind(clave);
    if (it == cache.constEnd())
        it = cache.insert(clave, Iconos::pixmap(icono, size, color));
    return *it;
}

QColor colorLista(const QString &estado)
{
    // A state not named below, "borrador" included, gets the last colour. colorDetalle tests the
    // same states with its own shades, so a new state needs a branch in both.
    const QString e = estadoMinusculas(estado);
    if (e == u"aceptada"_s)
        return QColor(0x16, 0xA3, 0x4A);
    if (e == u"enviada"_s)
        return QColor(0x25, 0x63, 0xEB);
    if (e == u"convertida"_s)
        return QColor(0x7C, 0x3A, 0xED);
    if (e == u"rechazada"_s)
        return QColor(0xEF, 0x44, 0x44);
    return QColor(0xD9, 0x77, 0x06);
}

QColor colorDetalle(const QString &estado)
{
    const QString e = estadoMinusculas(estado);
    if (e == u"aceptada"_s)
        return QColor(0x4C, 0xAF, 0x50);
    if (e == u"enviada"_s)
        return QColor(0x21, 0x96, 0xF3);
    if (e == u"convertida"_s)
        return QColor(0x9C, 0x27, 0xB0);
    if (e == u"rechazada"_s)
        return QColor(0xF4, 0x43, 0x36);
    return QColor(0xFF, 0x8F, 0x00);
}

QDateTime leerFecha(const QString &fecha)
{
    // The formats are tried in turn and the first valid result wins. If none fits, the invalid
    // date from the last attempt is returned, so callers have to check isValid().
    const QString t = fecha.trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    return d;
}

} // namespace CotizacionAcciones
