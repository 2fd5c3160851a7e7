#pragma once

#include <QString>

#include <optional>

class QWidget;

// A modal yes/no question. Tests set the next answer instead of clicking the dialog.
namespace Confirmacion {

struct Pregunta {
    QString titulo;
    QString texto;
    QString cancelar = QStringLiteral("Cancelar");
    QString aceptar;
    QString icono;  // optional glyph of the icon font shown beside the title
};

bool preguntar(QWidget *parent, const Pregunta &pregunta);

void setNextAnswer(std::optional<bool> answer);
// What the last question asked (tests read it).
Pregunta ultimaPregunta();

} // namespace Confirmacion
