/*
 * Supplies the four mechanic levels as shared constant objects and maps a level text to one of
 * them. Names, descriptions and the text rule come from NivelesMecanico, while colours and icon
 * names are set here. Callers get references to function-local statics, so they can keep them
 * without owning anything.
 */
#include "mecanico.h"

#include "database/taller/niveles_mecanico.h"

using namespace Qt::Literals::StringLiterals;

using NivelesMecanico::Nivel;

NivelMecanico::NivelMecanico(const QString &nombre, const QString &descripcion, const QColor &colorPrincipal,
                             const QColor &colorFondo, const QString &icono)
    : m_nombre(nombre), m_descripcion(descripcion), m_colorPrincipal(colorPrincipal), m_colorFondo(colorFondo),
      m_icono(icono)
{
}

const NivelMecanico &NivelMecanico::maestro()
{
    // Built on the first call and kept until the program ends; C++ makes this initialisation
    // thread-safe.
    static const NivelMecanico nivel(NivelesMecanico::nombre(Nivel::Maestro),
                                     NivelesMecanico::descripcion(Nivel::Maestro), QColor(0x7C, 0x3A, 0xED),
                                     QColor(0xED, 0xE9, 0xFE), u"military_tech"_s);
    return nivel;
}

const NivelMecanico &NivelMecanico::tecnicoA()
{
    static const NivelMecanico nivel(NivelesMecanico::nombre(Nivel::A), NivelesMecanico::descripcion(Nivel::A),
                                     QColor(0x05, 0x96, 0x69), QColor(0xD1, 0xFA, 0xE5), u"verified"_s);
    return nivel;
}

const NivelMecanico &NivelMecanico::tecnicoB()
{
    static const NivelMecanico nivel(NivelesMecanico::nombre(Nivel::B), NivelesMecanico::descripcion(Nivel::B),
                                     QColor(0x25, 0x63, 0xEB), QColor(0xDB, 0xEA, 0xFE), u"build_circle"_s);
    return nivel;
}

const NivelMecanico &NivelMecanico::tecnicoC()
{
    static const NivelMecanico nivel(NivelesMecanico::nombre(Nivel::C), NivelesMecanico::descripcion(Nivel::C),
                                     QColor(0xD9, 0x77, 0x06), QColor(0xFE, 0xF3, 0xC7), u"oil_barrel"_s);
    return nivel;
}

const QList<NivelMecanico> &NivelMecanico::todos()
{
    // Holds copies, not the objects above, so compare levels with ==, which looks at the name, and
    // not by address. The order matters to code that stores a position: 0 is maestro, 3 is C.
    static const QList<NivelMecanico> niveles{maestro(), tecnicoA(), tecnicoB(), tecnicoC()};
    return niveles;
}

const NivelMecanico &NivelMecanico::fromTipo(const QString &tipo)
{
    switch (NivelesMecanico::desdeTexto(tipo)) {
    case Nivel::Maestro:
        return maestro();
    case Nivel::A:
        return tecnicoA();
    case Nivel::B:
        return tecnicoB();
    case Nivel::C:
        // Leaves the switch for the shared return below, which also covers a value outside the
        // four cases.
        break;
    }
    return tecnicoC();
}
