#pragma once

#include <QString>

// The four experience levels of a mechanic as the store keeps them: the name stored in
// `mecanicos.tipo_nivel`, the sentence stored in `descripcion_nivel`, and the one rule
// that maps any level text to a level. The screens' NivelMecanico adds colours and icons.
namespace NivelesMecanico {

enum class Nivel { Maestro, A, B, C };

// The level of a stored or typed level text; never fails (unknown texts give C).
Nivel desdeTexto(const QString &tipo);

QString nombre(Nivel nivel);
QString descripcion(Nivel nivel);

} // namespace NivelesMecanico
