/*
 * Connects the appointment reminders of CalendarioAgendaService to the screen that asks for them.
 * Three functions with the same signature start a reminder and turn its reply into a message on
 * that screen. entrada() makes a clickable row that closes its dialog and then calls one of them,
 * and mostrarModalOpcionesRecordatorio() opens the sheet that offers them. Screens and dialogs are
 * held through QPointer in the callbacks, since they may be gone when a reply or a click arrives.
 */
#include "features/servicios/presentation/recordatorios_cita.h"

#include "features/servicios/presentation/recordatorio_cita_sheet.h"
#include "features/servicios/services/calendario_agenda_service.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "theme/app_theme.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Silent if the screen is gone or there is no text to show. Every state other than Listo takes the
// error colour, so a state added later would look like a failure until it is handled here.
void recordatorioAviso(const QPointer<QWidget> &pantalla, const ResultadoRecordatorio &r)
{
    if (!pantalla || r.mensaje.isEmpty())
        return;
    if (r.estado == ResultadoRecordatorio::Estado::Listo)
        SnackBar::show(pantalla, r.mensaje, AppTheme::secundario(), 5000, Iconos::glifo(Icono::Calendario));
    else
        SnackBar::show(pantalla, r.mensaje, AppTheme::error());
}

} // namespace

namespace RecordatoriosCita {

void calendarioWindows(QWidget *pantalla, const Row &cita)
{
    QPointer<QWidget> guardia(pantalla);
    CalendarioAgendaService::agregarACalendarioWindows(
        pantalla, cita, [guardia](const ResultadoRecordatorio &r) { recordatorioAviso(guardia, r); });
}

void whatsApp(QWidget *pantalla, const Row &cita)
{
    QPointer<QWidget> guardia(pantalla);
    // Passed to the service so that it can ask for confirmation without knowing the dialog. The
    // answer goes back through responder on both paths; a vanished screen counts as a no, so
    // nothing is sent again without consent.
    auto preguntar = [guardia](const QString &pregunta, std::function<void(bool)> responder) {
        if (!guardia)
            return responder(false);
        Confirmacion::Pregunta p;
        p.titulo = u"Recordatorio ya enviado"_s;
        p.texto = pregunta;
        p.aceptar = u"Enviar de nuevo"_s;
        responder(Confirmacion::preguntar(guardia, p));
    };
    CalendarioAgendaService::enviarRecordatorioWhatsApp(pantalla, cita, SolicitarTelefonoDialog::sobre(pantalla),
                                                        preguntar,
                                                        [guardia](const ResultadoRecordatorio &r) {
                                                            recordatorioAviso(guardia, r);
                                                        });
}

void googleCalendar(QWidget *pantalla, const Row &cita)
{
    QPointer<QWidget> guardia(pantalla);
    CalendarioAgendaService::agregarAGoogleCalendar(pantalla, cita, [guardia](bool abierto) {
        // Success shows no message here; only a failed opening is reported.
        if (guardia && !abierto)
            SnackBar::show(guardia, u"No se pudo abrir Google Calendar en este equipo."_s, AppTheme::error());
    });
}

void mostrarModalOpcionesRecordatorio(QWidget *pantalla, const Row &cita)
{
    auto *hoja = new RecordatorioCitaSheet(pantalla, cita);
    // open() does not wait for the sheet to close, so the sheet outlives this function and has to
    // delete itself.
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    hoja->open();
}

QWidget *entrada(QDialog *dialogo, QWidget *padre, const Entrada &e, const Row &cita)
{
    auto *fila = new Pulsable(padre);
    fila->setObjectName(e.nombre);
    fila->setCursor(Qt::PointingHandCursor);
    // The name ties both rules to this row, so e.nombre must be usable as a style sheet
    // identifier; %1 is filled in both selectors by one arg() call.
    fila->setStyleSheet(u"Pulsable#%1 { background: #F9FAFB; border: 1px solid %2; border-radius: 12px; } "
                        "Pulsable#%1:hover { background: #F3F6F5; }"_s.arg(e.nombre, AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(12);
    h->addWidget(Iconos::baldosa(e.icono, 20, e.color, 36, 18, fila));
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(etiquetaTexto(e.titulo, 14, 700, AppTheme::textoPrincipal(), fila, true));
    // With the flag set the detail is cut to the width available; otherwise it gets an ordinary
    // label, and a blank one adds no label at all.
    if (e.detalleEnUnaLinea) {
        auto *detalle = new EtiquetaElidida(e.detalle, fila);
        detalle->setFont(AppTheme::fuente(12, 500));
        detalle->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
        v->addWidget(detalle);
    } else if (!e.detalle.isEmpty()) {
        v->addWidget(etiquetaTexto(e.detalle, 12, 500, AppTheme::textoSecundario(), fila, true));
    }
    h->addLayout(v, 1);
    QPointer<QDialog> guardia(dialogo);
    const Recordatorio recordatorio = e.recordatorio;
    // The click comes long after this function returns, so the function pointer and the
    // appointment are captured by value; references to e or cita could be dangling by then.
    fila->setAccion([guardia, recordatorio, cita] {
        if (!guardia)
            return;
        // The dialog goes first; the reminder runs on the screen and reports there.
        QPointer<QWidget> pantalla(guardia->parentWidget());
        // The parent is read before this call because closing can destroy the dialog. It is
        // checked again afterwards, as handlers of the closing may destroy the screen too; with a
        // null recordatorio the row just closes the dialog.
        guardia->accept();
        if (pantalla && recordatorio)
            recordatorio(pantalla, cita);
    });
    return fila;
}

} // namespace RecordatoriosCita
