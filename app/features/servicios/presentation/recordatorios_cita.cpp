#include "features/servicios/presentation/recordatorios_cita.h"

#include "features/servicios/services/calendario_agenda_service.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "theme/app_theme.h"
#include "widgets/confirmacion.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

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
        if (guardia && !abierto)
            SnackBar::show(guardia, u"No se pudo abrir Google Calendar en este equipo."_s, AppTheme::error());
    });
}

} // namespace RecordatoriosCita
