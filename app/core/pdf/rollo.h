#pragma once

#include "pdf/documento_pdf.h"

#include <memory>

// The roll page the roll-width documents share: the printable width of the paper (70 mm
// on 80 mm paper, 48 mm on 58 mm), as long as its content.
namespace Pdf::Rollo {

inline constexpr double kAnchoMm80 = 70.0;
inline constexpr double kAnchoMm58 = 48.0;
inline const QColor kGris{0x61, 0x61, 0x61};

inline double anchoPagina(bool papel80)
{
    return puntos(papel80 ? kAnchoMm80 : kAnchoMm58);
}

// Top 2 mm, bottom 6 mm, left 2 mm, right 2.5 mm.
inline std::unique_ptr<Documento> pagina(bool papel80)
{
    return std::make_unique<Documento>(anchoPagina(papel80),
                                       QMarginsF(puntos(2.0), puntos(2.0), puntos(2.5), puntos(6.0)));
}

} // namespace Pdf::Rollo
