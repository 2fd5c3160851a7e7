/*
 * Feeds the workshop tools screen: it reads tools, loans, totals and mechanics from the store, and
 * translates between stored rows and what the screen shows or takes in. A load goes through
 * cargar, which uses herramientas for the filtered list; each row then gets its card from
 * estadoTarjeta. Edits travel the other way, from a Formulario through fila, which relies on
 * leerCosto. No state is kept between calls except the constant choice lists, whose values are the
 * same state words the rows carry.
 */
#include "features/servicios/services/herramientas_inventario.h"

#include "database/database_helper.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace HerramientasInventario {

namespace {
// This word is both a stored tool state and the filter value that also brings in lost tools, so
// the menu, the filter and the cards must keep sharing it.
const QString kInvBaja = u"baja"_s;
const QString kInvExtraviada = u"extraviada"_s;
} // namespace

Rows herramientas(const QString &busqueda, const QString &categoria, const QString &estado)
{
    TallerDb &taller = DatabaseHelper::instance().taller();
    if (estado != kInvBaja)
        return taller.getHerramientas(busqueda, categoria, estado);
    // One read in name order, kept by state: the two states stay merged by name.
    Rows todas = taller.getHerramientas(busqueda, categoria, {});
    todas.removeIf([](const Row &h) {
        const QString e = rowText(h, u"estado"_s);
        return e != kInvBaja && e != kInvExtraviada;
    });
    return todas;
}

// The result is built in a local value, so if one of the reads throws, the caller receives nothing
// half filled.
Carga cargar(const QString &busqueda, const QString &categoria, const QString &estado)
{
    TallerDb &taller = DatabaseHelper::instance().taller();
    Carga carga;
    carga.herramientas = herramientas(busqueda, categoria, estado);
    carga.prestamosActivos = taller.getPrestamosActivos();
    carga.historial = taller.getHistorialPrestamos();
    carga.resumen = taller.getResumenHerramientas();
    // Active mechanics by name: the same read the commission report makes.
    carga.mecanicos = taller.getMecanicosComisiones();
    return carga;
}

const QStringList &categorias()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QStringList lista{u"General"_s,
                                   u"Diagnóstico / Escáner"_s,
                                   u"Medición y Torque"_s,
                                   u"Neumática / Impacto"_s,
                                   u"Eléctrica / Baterías"_s,
                                   u"Extracción y Motores"_s,
                                   u"Rampas y Elevación"_s,
                                   u"Manual / Llaves"_s};
    return lista;
}

const QList<Opcion> &filtrosEstado()
{
    static const QList<Opcion> lista{{u"todos"_s, u"Todos los estados"_s},
                                     {u"disponible"_s, u"🟢 Disponibles"_s},
                                     {u"prestada"_s, u"🔵 En Uso / Prestadas"_s},
                                     {u"mantenimiento"_s, u"🟡 En Mantenimiento"_s},
                                     {kInvBaja, u"🔴 Bajas / Extraviadas"_s}};
    return lista;
}

const QList<Opcion> &condicionesDevolucion()
{
    static const QList<Opcion> lista{{u"disponible"_s, u"🟢 En buen estado (Disponible)"_s},
                                     {u"mantenimiento"_s, u"🟡 Requiere Mantenimiento / Calibración"_s},
                                     {kInvBaja, u"🔴 Dañada / Averiada (Baja)"_s},
                                     {kInvExtraviada, u"⚫ Extraviada / No entregada"_s}};
    return lista;
}

const QList<Opcion> &propiedades()
{
    static const QList<Opcion> lista{{u"taller"_s, u"Herramienta del Taller"_s},
                                     {u"mecanico"_s, u"Herramienta Personal del Mecánico"_s}};
    return lista;
}

// A row without a state is taken as "disponible", and the state is lower-cased before it is
// compared. Each known state returns early; the last return handles "disponible" and whatever is
// left.
EstadoTarjeta estadoTarjeta(const Row &herramienta)
{
    const QString estado = rowText(herramienta, u"estado"_s, u"disponible"_s).toLower();
    const QColor verde(0x05, 0x96, 0x69);
    if (estado == u"prestada"_s) {
        const QString nombre = rowText(herramienta, u"prestado_a"_s);
        // Returning a tool needs the loan it belongs to, so a lent tool whose row has no loan id
        // above 0 still shows as in use but offers no action.
        const bool conPrestamo = rowInt(herramienta, u"prestamo_activo_id"_s) > 0;
        return {nombre.isEmpty() ? u"En Uso"_s : u"En uso por: "_s + nombre, QColor(0x25, 0x63, 0xEB),
                conPrestamo ? EstadoTarjeta::Accion::Devolver : EstadoTarjeta::Accion::Ninguna, false};
    }
    if (estado == u"mantenimiento"_s)
        return {u"En Mantenimiento"_s, QColor(0xD9, 0x77, 0x06), EstadoTarjeta::Accion::Ninguna, true};
    if (estado == kInvBaja || estado == kInvExtraviada)
        return {u"Baja / Extraviada"_s, QColor(0xDC, 0x26, 0x26), EstadoTarjeta::Accion::Ninguna, true};
    // A state outside the known ones shares this label and colour, but lending is offered for
    // exactly "disponible".
    return {u"Disponible"_s, verde,
            estado == u"disponible"_s ? EstadoTarjeta::Accion::Prestar : EstadoTarjeta::Accion::Ninguna, false};
}

std::optional<double> leerCosto(const QString &texto)
{
    // "$" is removed before trimming, so "$ 1,500.50" becomes "1,500.50" and reads as 1500.5,
    // while a lone "$" counts as an empty field and gives 0.
    const QString limpio = QString(texto).remove(u'$').trimmed();
    if (limpio.isEmpty())
        return 0.0;
    const std::optional<double> valor = NumeroTexto::leerDinero(limpio);
    if (!valor || *valor < 0)
        return std::nullopt;
    return valor;
}

// A nullopt does not say whether the name or the cost was refused; a caller that wants to tell
// them apart can ask leerCosto itself.
std::optional<Row> fila(const Formulario &f)
{
    const QString nombre = f.nombre.trimmed();
    const std::optional<double> costo = leerCosto(f.costo);
    if (nombre.isEmpty() || !costo)
        return std::nullopt;
    Row row{{u"nombre"_s, nombre},
            {u"codigo_interno"_s, f.codigoInterno.trimmed()},
            {u"marca"_s, f.marca.trimmed()},
            {u"modelo"_s, f.modelo.trimmed()},
            {u"numero_serie"_s, f.numeroSerie.trimmed()},
            {u"categoria"_s, f.categoria},
            {u"ubicacion"_s, f.ubicacion.trimmed()},
            {u"tipo_propiedad"_s, f.tipoPropiedad},
            {u"costo_estimado"_s, *costo},
            {u"notas"_s, f.notas.trimmed()}};
    // The id column exists just when a saved tool is being edited; a new tool's row goes without
    // it rather than with 0.
    if (f.id)
        row.insert(u"id"_s, *f.id);
    return row;
}

QString textoCosto(const Row &herramienta)
{
    const QVariant valor = herramienta.value(u"costo_estimado"_s);
    if (!valor.isValid() || valor.isNull())
        return {};
    const double costo = valor.toDouble();
    // Shortest form with at least one decimal: 0 reads "0.0", 1500.5 reads "1500.5".
    QString texto = QString::number(costo, 'f', 2);
    // The ".0" test stops the loop at one decimal: 1500 starts as "1500.00", loses one zero and
    // stays "1500.0", while 12.34 loses nothing.
    while (texto.endsWith(u'0') && !texto.endsWith(u".0"_s))
        texto.chop(1);
    return texto;
}

std::optional<QString> fechaPrestamo(const QString &iso)
{
    const QString texto = FormatoMx::fechaHora12DeIso(iso.trimmed());
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

} // namespace HerramientasInventario
