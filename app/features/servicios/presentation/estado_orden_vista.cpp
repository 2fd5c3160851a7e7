#include "features/servicios/presentation/estado_orden_vista.h"

using namespace Qt::Literals::StringLiterals;

namespace EstadoOrdenVista {

Vista de(const QString &estado)
{
    const QString clave = estado.trimmed().isEmpty() ? u"recepcion"_s : estado.trimmed().toLower();
    if (clave == u"recepcion"_s)
        return {u"Recepción"_s, QColor(0x25, 0x63, 0xEB), Icono::Entrar};
    if (clave == u"diagnostico"_s)
        return {u"Diagnóstico"_s, QColor(0x08, 0x91, 0xB2), Icono::Buscar};
    if (clave == u"en_proceso"_s || clave == u"en_reparacion"_s)
        return {u"En Reparación"_s, QColor(0x0B, 0x46, 0x33), Icono::Llave};
    if (clave == u"espera_refacciones"_s)
        return {u"Espera Refacciones"_s, QColor(0xD9, 0x77, 0x06), Icono::RelojArena};
    if (clave == u"terminado"_s)
        return {u"Listo para Entrega"_s, QColor(0x16, 0xA3, 0x4A), Icono::PalomitaCirculo};
    if (clave == u"entregado"_s)
        return {u"Entregado y Cobrado"_s, QColor(0x7C, 0x3A, 0xED), Icono::TareaHecha};
    if (clave == u"cancelado"_s)
        return {u"Cancelado"_s, QColor(0xEF, 0x44, 0x44), Icono::Cancelar};
    return {estado.trimmed().toUpper(), QColor(0x6B, 0x72, 0x80), Icono::Portapapeles};
}

} // namespace EstadoOrdenVista
