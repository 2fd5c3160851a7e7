/*
 * Turns an appointment row into what the calendar's day view shows, and into the map that opens a
 * work order. The functions keep no state and do not reach the database: each works from its
 * arguments alone, so they can be called in any order. The texts take their values from the row by
 * column name, and the prefill passes the two ids on untouched.
 */
#include "features/servicios/services/calendario_dia.h"

#include "features/servicios/models/mecanico.h"
#include "utils/conteo_texto.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace CalendarioDia {

QString formatearFechaHumana(const QDate &fecha)
{
    static const QStringList dias{u"Lunes"_s,   u"Martes"_s, u"Miércoles"_s, u"Jueves"_s,
                                  u"Viernes"_s, u"Sábado"_s, u"Domingo"_s};
    static const QStringList meses{u"Enero"_s,      u"Febrero"_s, u"Marzo"_s,     u"Abril"_s,
                                   u"Mayo"_s,       u"Junio"_s,   u"Julio"_s,     u"Agosto"_s,
                                   u"Septiembre"_s, u"Octubre"_s, u"Noviembre"_s, u"Diciembre"_s};
    // An invalid date has weekday and month 0, which would index the lists at -1.
    if (!fecha.isValid())
        return {};
    // Qt numbers Monday 1 to Sunday 7 and January 1, hence the -1: Sunday 9 March reads entries 6
    // and 2, giving "Domingo 9 de Marzo".
    return dias.at(fecha.dayOfWeek() - 1) + u' ' + QString::number(fecha.day()) + u" de "_s +
           meses.at(fecha.month() - 1);
}

QColor colorEstado(const QString &estado)
{
    // Only case is evened out: "Programada" matches, while a value with spaces around it falls
    // through to grey.
    const QString e = estado.toLower();
    if (e == u"programada"_s)
        return QColor(0x25, 0x63, 0xEB);
    if (e == u"confirmada"_s)
        return QColor(0x0B, 0x46, 0x33);
    if (e == u"en_taller"_s)
        return QColor(0x7C, 0x3A, 0xED);
    if (e == u"cancelada"_s)
        return QColor(0xEF, 0x44, 0x44);
    return QColor(0x6B, 0x72, 0x80);
}

QString conteoAncho(qsizetype citas)
{
    return ConteoTexto::conteo(citas, u"cita programada"_s, u"citas programadas"_s);
}

QString conteoAngosto(qsizetype citas)
{
    return ConteoTexto::conteo(citas, u"cita"_s, u"citas"_s);
}

QString lineaMoto(const Row &cita)
{
    const QString placas = rowText(cita, u"moto_placas"_s);
    QString linea = rowText(cita, u"moto_modelo"_s);
    if (!placas.isEmpty())
        linea += u" · Placas: "_s + placas;
    return linea;
}

QString lineaCliente(const Row &cita)
{
    return u"Cliente: "_s + rowText(cita, u"cliente_nombre"_s) + u" · Tel: "_s +
           rowText(cita, u"cliente_telefono"_s, u"S/T"_s);
}

QString textoMecanico(const Row &cita)
{
    const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(cita, u"tipo_nivel_mecanico"_s));
    return rowText(cita, u"mecanico_nombre"_s) + u" ("_s + nivel.nombre() + u')';
}

QString preguntaOrden(const Row &cita)
{
    return u"¿Deseas abrir la recepción de taller para la cita \""_s + rowText(cita, u"folio"_s) +
           u"\" con el cliente \""_s + rowText(cita, u"cliente_nombre"_s) + u"\"?"_s;
}

Row prefillOrden(const Row &cita)
{
    // Folio, service type and reason join as "Cita previa <folio>: <tipo>. <motivo>"; with an
    // empty reason the text still ends in ". ".
    const QString notas = u"Cita previa "_s + rowText(cita, u"folio"_s) + u": "_s + rowText(cita, u"tipo_servicio"_s) +
                          u". "_s + rowText(cita, u"motivo"_s);
    return Row{{u"cliente_id"_s, cita.value(u"cliente_id"_s)},
               {u"motocicleta_id"_s, cita.value(u"motocicleta_id"_s)},
               {u"notas"_s, notas}};
}

} // namespace CalendarioDia
