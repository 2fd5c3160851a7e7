/*
 * Holds the appointment form's values between opening and saving, and loads a day's appointments
 * and mechanics. iniciar comes first: it fills the fields from a stored appointment or from
 * defaults, and the selection methods then change customer, motorcycle and mechanic. planeada and
 * mapa both read that same state, one for the overlap query and the other for the save, so what is
 * checked and what is stored agree. guardar builds on mapa, adds the folio and id, and returns the
 * finished map.
 */
#include "features/servicios/services/cita_form_estado.h"

#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dates are both written and parsed with this pattern, so the day query, the saved map and the
// reading of a stored appointment must keep sharing it.
const QString kCitaFormDia = u"yyyy-MM-dd"_s;

QString citaFormHora(const QTime &hora)
{
    return hora.toString(u"HH:mm"_s);
}

// Hour and minute of "HH:mm": 10 and 0 where a part is not a whole number in range.
QTime citaFormLeerHora(const QString &texto)
{
    // Each part is repaired separately: "25:30" becomes 10:30, "9:75" becomes 9:00, and a text
    // with no colon keeps its hour with minute 0. Anything after a second colon is ignored.
    const QStringList partes = texto.split(u':');
    bool okHora = false;
    bool okMinuto = false;
    int hora = partes.value(0).trimmed().toInt(&okHora);
    int minuto = partes.value(1).trimmed().toInt(&okMinuto);
    if (!okHora || hora < 0 || hora > 23)
        hora = 10;
    if (!okMinuto || minuto < 0 || minuto > 59)
        minuto = 0;
    return QTime(hora, minuto);
}

// One row per id, the first one winning; rows without an id are left out.
Rows citaFormUnoPorId(const Rows &filas)
{
    Rows salida;
    QSet<qint64> vistos;
    for (const Row &fila : filas) {
        const qint64 id = rowInt(fila, u"id"_s);
        // An id of 0 or less counts as no id, which leaves 0 free to mean "none chosen" elsewhere
        // in the form.
        if (id <= 0 || vistos.contains(id))
            continue;
        vistos.insert(id);
        salida.append(fila);
    }
    return salida;
}

} // namespace

DiaCalendario DiaCalendario::cargar(TallerDb &taller, const QDate &dia)
{
    DiaCalendario carga;
    carga.citas = taller.getCitasServicio(dia.toString(kCitaFormDia));
    carga.mecanicos = citaFormUnoPorId(taller.getMecanicos(true));
    return carga;
}

const QStringList &CitaFormEstado::tiposServicio()
{
    static const QStringList tipos{u"Mantenimiento preventivo"_s,
                                   u"Afinación completa"_s,
                                   u"Cambio de aceite y filtros"_s,
                                   u"Sistema de frenos"_s,
                                   u"Diagnóstico por falla / Scanner"_s,
                                   u"Reparación de motor"_s,
                                   u"Sistema eléctrico"_s,
                                   u"Otro servicio"_s};
    return tipos;
}

const QList<int> &CitaFormEstado::duraciones()
{
    static const QList<int> minutos{30, 60, 90, 120};
    return minutos;
}

QString CitaFormEstado::etiquetaDuracion(int minutos)
{
    if (minutos < 60)
        return QString::number(minutos) + u'm';
    // 90 minutes gives 90 / 60 = 1 and 90 % 60 = 30, so "1h 30m"; whole hours keep the trailing
    // space, as in "2h ".
    QString texto = QString::number(minutos / 60) + u"h "_s;
    if (minutos % 60 > 0)
        texto += QString::number(minutos % 60) + u'm';
    return texto;
}

QString CitaFormEstado::textoColision(const Row &cita)
{
    QString mecanico = rowText(cita, u"mecanico_nombre"_s).trimmed();
    if (mecanico.isEmpty())
        mecanico = u"el taller"_s;
    return u"Ya existe una cita programada ("_s + rowText(cita, u"folio"_s) + u") de "_s +
           rowText(cita, u"hora_inicio"_s) + u" a "_s + rowText(cita, u"hora_fin"_s) + u" con "_s + mecanico +
           u" para la moto "_s + rowText(cita, u"moto_modelo"_s) + u". Modifica el horario para no encimar citas."_s;
}

QString CitaFormEstado::textoConfirmacion(const Row &cita)
{
    return u"Folio "_s + rowText(cita, u"folio"_s) + u" para el "_s + rowText(cita, u"fecha_cita"_s) +
           u" a las "_s + rowText(cita, u"hora_inicio"_s) + u" hrs."_s;
}

// Mechanics are appended without clearing the list, and a new appointment returns early without
// touching customer or motorcycle, so this expects a freshly built object.
void CitaFormEstado::iniciar(DatabaseHelper &helper, const std::optional<Row> &cita, const QDate &dia,
                             const QTime &ahora, const Rows &mecanicos)
{
    m_cita = cita;
    for (const Row &fila : citaFormUnoPorId(mecanicos))
        m_mecanicos.append({rowInt(fila, u"id"_s), rowText(fila, u"nombre"_s), rowText(fila, u"tipo_nivel"_s), false});
    // Seconds are dropped because the form shows and saves times as HH:mm; the start then equals
    // its own text.
    const QTime ahoraMinuto(ahora.hour(), ahora.minute());
    if (!cita) {
        fecha = dia;
        inicio = ahoraMinuto;
        duracion = 60;
        tipoServicio = tiposServicio().constFirst();
        estado = u"programada"_s;
        return;
    }
    const Row &c = *cita;
    // When the customer is not found, the motorcycle list stays empty and the form opens with
    // neither chosen.
    m_cliente = helper.clientes().getClienteById(c.value(u"cliente_id"_s));
    if (m_cliente)
        ponerMotos(helper.clientes().getMotocicletasCliente(rowInt(*m_cliente, u"id"_s)));
    const qint64 motoId = rowInt(c, u"motocicleta_id"_s);
    m_moto.reset();
    for (const Row &moto : m_motos) {
        if (motoId > 0 && rowInt(moto, u"id"_s) == motoId) {
            m_moto = moto;
            break;
        }
    }
    // A stored motorcycle that is not in the customer's list is replaced by the first one, so
    // saving without further changes writes that one.
    if (!m_moto && !m_motos.isEmpty())
        m_moto = m_motos.constFirst();

    const qint64 mecanicoId = rowInt(c, u"mecanico_id"_s);
    if (mecanicoId > 0) {
        for (const OpcionMecanico &opcion : m_mecanicos) {
            if (opcion.id == mecanicoId)
                m_mecanico = opcion;
        }
        // A mechanic deactivated since the booking stays the appointment's until another is chosen.
        if (!m_mecanico) {
            m_mecanicos.append({mecanicoId, rowText(c, u"mecanico_nombre"_s), rowText(c, u"tipo_nivel_mecanico"_s),
                                true});
            m_mecanico = m_mecanicos.constLast();
        }
    }

    const QDate guardada = QDate::fromString(rowText(c, u"fecha_cita"_s), kCitaFormDia);
    fecha = guardada.isValid() ? guardada : dia;
    // A row without this column starts at the current minute, while a column with unreadable text
    // starts at 10:00 through citaFormLeerHora.
    inicio = c.contains(u"hora_inicio"_s) ? citaFormLeerHora(rowText(c, u"hora_inicio"_s)) : ahoraMinuto;
    const qint64 minutos = rowInt(c, u"duracion_minutos"_s, 60);
    // Zero or negative minutes would put the end at or before the start, so they fall back to an
    // hour.
    duracion = minutos > 0 ? int(minutos) : 60;
    tipoServicio = rowText(c, u"tipo_servicio"_s, tiposServicio().constFirst());
    // Kept apart from tipoServicio so that opcionesTipoServicio still offers the stored type after
    // the user picks another.
    m_tipoGuardado = tipoServicio;
    motivo = rowText(c, u"motivo"_s);
    notas = rowText(c, u"notas"_s);
    estado = rowText(c, u"estado"_s, u"programada"_s);
}

QString CitaFormEstado::folio() const
{
    return m_cita ? rowText(*m_cita, u"folio"_s) : QString();
}

// Leaves m_moto alone: it is a copy of a row, not a link into this list, so both callers choose it
// again right after.
void CitaFormEstado::ponerMotos(const Rows &motos)
{
    m_motos = citaFormUnoPorId(motos);
}

void CitaFormEstado::seleccionarCliente(DatabaseHelper &helper, const Row &cliente)
{
    const Rows motos = helper.clientes().getMotocicletasCliente(rowInt(cliente, u"id"_s));
    // Customer, motorcycles and the first of them change together, after the read.
    m_cliente = cliente;
    ponerMotos(motos);
    m_moto = m_motos.isEmpty() ? std::nullopt : std::optional<Row>(m_motos.constFirst());
}

// An id that is not in the list keeps the current motorcycle, unlike seleccionarMecanico, which
// clears its choice first.
void CitaFormEstado::seleccionarMoto(qint64 id)
{
    for (const Row &moto : m_motos) {
        if (rowInt(moto, u"id"_s) == id) {
            m_moto = moto;
            return;
        }
    }
}

void CitaFormEstado::seleccionarMecanico(qint64 id)
{
    // Clearing first makes 0 and any unknown id end as no mechanic, which mapa writes as "Taller
    // General".
    m_mecanico.reset();
    for (const OpcionMecanico &opcion : m_mecanicos) {
        if (id > 0 && opcion.id == id) {
            m_mecanico = opcion;
            return;
        }
    }
}

QString CitaFormEstado::textoInicio() const
{
    return citaFormHora(inicio);
}

QString CitaFormEstado::textoFin() const
{
    // The end is never stored in the object but derived from start and duration: 10:15 with 90
    // minutes gives 11:45.
    return citaFormHora(inicio.addSecs(duracion * 60));
}

QString CitaFormEstado::textoFecha() const
{
    return fecha.toString(kCitaFormDia);
}

QStringList CitaFormEstado::opcionesTipoServicio() const
{
    QStringList tipos = tiposServicio();
    if (!m_tipoGuardado.isEmpty() && !tipos.contains(m_tipoGuardado))
        tipos.append(m_tipoGuardado);
    return tipos;
}

// Absent choices go into the query as 0: no appointment to exclude when it is new, no mechanic, no
// motorcycle.
TallerDb::CitaPlaneada CitaFormEstado::planeada() const
{
    TallerDb::CitaPlaneada p;
    p.excluirId = m_cita ? rowInt(*m_cita, u"id"_s) : 0;
    p.dia = textoFecha();
    p.horaInicio = textoInicio();
    p.horaFin = textoFin();
    p.mecanicoId = m_mecanico ? m_mecanico->id : 0;
    p.motocicletaId = m_moto ? rowInt(*m_moto, u"id"_s) : 0;
    p.duracionMinutos = duracion;
    return p;
}

Row CitaFormEstado::mapa() const
{
    Row m;
    // Only an edited appointment carries id and folio here; for a new one guardar adds them, the
    // folio before the save and the id after it.
    if (m_cita) {
        m.insert(u"id"_s, m_cita->value(u"id"_s));
        m.insert(u"folio"_s, m_cita->value(u"folio"_s));
    }
    const Row cliente = m_cliente.value_or(Row());
    m.insert(u"cliente_id"_s, cliente.value(u"id"_s));
    m.insert(u"cliente_nombre"_s, rowText(cliente, u"nombre"_s));
    m.insert(u"cliente_telefono"_s, rowText(cliente, u"telefono"_s, u""_s));
    // Missing ids are saved as null rather than the 0 that planeada uses, while the descriptive
    // texts get a readable or empty value.
    m.insert(u"motocicleta_id"_s, m_moto ? m_moto->value(u"id"_s) : QVariant());
    QString modelo = m_moto ? rowText(*m_moto, u"marca_modelo"_s) : QString();
    m.insert(u"moto_modelo"_s, modelo.isEmpty() ? u"Moto"_s : modelo);
    m.insert(u"moto_placas"_s, m_moto ? rowText(*m_moto, u"placas"_s, u""_s) : u""_s);
    m.insert(u"mecanico_id"_s, m_mecanico ? QVariant(m_mecanico->id) : QVariant());
    m.insert(u"mecanico_nombre"_s, m_mecanico ? m_mecanico->nombre : u"Taller General"_s);
    m.insert(u"tipo_nivel_mecanico"_s, m_mecanico ? m_mecanico->tipoNivel : u""_s);
    m.insert(u"fecha_cita"_s, textoFecha());
    m.insert(u"hora_inicio"_s, textoInicio());
    m.insert(u"hora_fin"_s, textoFin());
    m.insert(u"duracion_minutos"_s, duracion);
    m.insert(u"tipo_servicio"_s, tipoServicio);
    m.insert(u"motivo"_s, motivo.trimmed());
    m.insert(u"estado"_s, estado);
    m.insert(u"notas"_s, notas.trimmed());
    return m;
}

// The object itself is not updated: after saving a new appointment edicion() stays false, and the
// id and final folio exist only in the returned map.
Row CitaFormEstado::guardar(DatabaseHelper &helper) const
{
    Row m = mapa();
    if (!m_cita)
        m.insert(u"folio"_s, helper.taller().getNextCitaFolio());
    const qint64 id = helper.taller().saveCitaServicio(m);
    m.insert(u"id"_s, id);
    // The store takes another folio when the one read was taken meanwhile: show the saved one.
    if (!m_cita) {
        // If the saved row cannot be read back, the map keeps the folio requested before the save.
        if (const std::optional<Row> guardada = helper.taller().getCitaServicioById(id))
            m.insert(u"folio"_s, guardada->value(u"folio"_s));
    }
    return m;
}
