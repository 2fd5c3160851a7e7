#pragma once

#include <QList>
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
    bool destructiva = false;  // the accepting button in the error colour (a delete)
};

bool preguntar(QWidget *parent, const Pregunta &pregunta);

void setNextAnswer(std::optional<bool> answer);
// What the last question asked (tests read it).
Pregunta ultimaPregunta();
// How many questions were asked so far, answered by tests or not.
int preguntasHechas();

// A one-button notice: it tells, asks nothing. Shown window-modal without waiting, so the
// caller goes on and the notice stays until the user closes it.
struct Aviso {
    QString titulo;
    QString texto;
    QString boton;
};

void avisar(QWidget *parent, const QString &titulo, const QString &texto,
            const QString &boton = QStringLiteral("Entendido"));
// Every notice shown (tests read it).
QList<Aviso> avisos();
void limpiarAvisos();

} // namespace Confirmacion
