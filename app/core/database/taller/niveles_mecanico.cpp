/*
 * Maps level texts to the four levels and gives each level its stored name and description. The
 * functions keep no state. Each text that nombre returns leads desdeTexto back to the same level,
 * which a new spelling must preserve.
 */
#include "database/taller/niveles_mecanico.h"

using namespace Qt::Literals::StringLiterals;

namespace NivelesMecanico {

Nivel desdeTexto(const QString &tipo)
{
    // Free texts map by their ending: "tecnica" is A, "Maestra" too (it lacks "maestro").
    const QString t = tipo.trimmed().toLower();
    // Tested first, so that a text naming the master level is settled before its last letter is
    // looked at.
    if (t.contains(u"maestro"_s))
        return Nivel::Maestro;
    // The ending covers "Técnico A", and the two searches cover texts that go on after the level,
    // such as "Técnico A diesel".
    if (t.endsWith(u'a') || t.contains(u"tecnico a"_s) || t.contains(u"técnico a"_s))
        return Nivel::A;
    if (t.endsWith(u'b') || t.contains(u"tecnico b"_s) || t.contains(u"técnico b"_s))
        return Nivel::B;
    return Nivel::C;
}

QString nombre(Nivel nivel)
{
    // There is no default branch, so a compiler can warn when a new level has no case here.
    switch (nivel) {
    case Nivel::Maestro:
        return u"Técnico Maestro"_s;
    case Nivel::A:
        return u"Técnico A"_s;
    case Nivel::B:
        return u"Técnico B"_s;
    case Nivel::C:
        break;
    }
    return u"Técnico C"_s;
}

QString descripcion(Nivel nivel)
{
    switch (nivel) {
    case Nivel::Maestro:
        return u"El nivel superior, que requiere haber completado todas las certificaciones relevantes "
               "(como las de ASE)."_s;
    case Nivel::A:
        return u"Nivel avanzado; competente en el diagnóstico completo de todos los sistemas y reparaciones "
               "complejas."_s;
    case Nivel::B:
        return u"Nivel intermedio; realiza reparaciones en la mayoría de sistemas y tiene habilidades de "
               "diagnóstico limitadas."_s;
    case Nivel::C:
        break;
    }
    return u"Nivel de entrada; se enfoca en mantenimiento básico como cambios de aceite y neumáticos."_s;
}

} // namespace NivelesMecanico
