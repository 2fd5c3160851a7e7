#include "mecanico.h"

using namespace Qt::Literals::StringLiterals;

NivelMecanico::NivelMecanico(const QString &nombre, const QString &descripcion, const QColor &colorPrincipal,
                             const QColor &colorFondo, const QString &icono)
    : m_nombre(nombre)
    , m_descripcion(descripcion)
    , m_colorPrincipal(colorPrincipal)
    , m_colorFondo(colorFondo)
    , m_icono(icono)
{
}

const NivelMecanico &NivelMecanico::maestro()
{
    static const NivelMecanico nivel(u"Técnico Maestro"_s,
                                     u"El nivel superior, que requiere haber completado todas las certificaciones "
                                     "relevantes (como las de ASE)."_s,
                                     QColor(0x7C, 0x3A, 0xED), QColor(0xED, 0xE9, 0xFE), u"military_tech"_s);
    return nivel;
}

const NivelMecanico &NivelMecanico::tecnicoA()
{
    static const NivelMecanico nivel(u"Técnico A"_s,
                                     u"Nivel avanzado; competente en el diagnóstico completo de todos los sistemas y "
                                     "reparaciones complejas."_s,
                                     QColor(0x05, 0x96, 0x69), QColor(0xD1, 0xFA, 0xE5), u"verified"_s);
    return nivel;
}

const NivelMecanico &NivelMecanico::tecnicoB()
{
    static const NivelMecanico nivel(u"Técnico B"_s,
                                     u"Nivel intermedio; realiza reparaciones en la mayoría de sistemas y tiene "
                                     "habilidades de diagnóstico limitadas."_s,
                                     QColor(0x25, 0x63, 0xEB), QColor(0xDB, 0xEA, 0xFE), u"build_circle"_s);
    return nivel;
}

const NivelMecanico &NivelMecanico::tecnicoC()
{
    static const NivelMecanico nivel(u"Técnico C"_s,
                                     u"Nivel de entrada; se enfoca en mantenimiento básico como cambios de aceite y "
                                     "neumáticos."_s,
                                     QColor(0xD9, 0x77, 0x06), QColor(0xFE, 0xF3, 0xC7), u"oil_barrel"_s);
    return nivel;
}

const QList<NivelMecanico> &NivelMecanico::todos()
{
    static const QList<NivelMecanico> niveles{maestro(), tecnicoA(), tecnicoB(), tecnicoC()};
    return niveles;
}

const NivelMecanico &NivelMecanico::fromTipo(const QString &tipo)
{
    // Free texts map by their ending: "tecnica" is A, "Maestra" too (it lacks "maestro").
    const QString t = tipo.trimmed().toLower();
    if (t.contains(u"maestro"_s))
        return maestro();
    if (t.endsWith(u'a') || t.contains(u"tecnico a"_s) || t.contains(u"técnico a"_s))
        return tecnicoA();
    if (t.endsWith(u'b') || t.contains(u"tecnico b"_s) || t.contains(u"técnico b"_s))
        return tecnicoB();
    return tecnicoC();
}
