/*
 * Shows questions and notices as a card over the dimmed window and records both. preguntar stores
 * the question, then returns an answer set beforehand or blocks in a dialog until the user
 * decides. avisar stores the notice and opens its dialog without waiting. Both let armarTarjeta
 * build the upper part of the card and add their own buttons below. The records are shared by all
 * callers and last as long as the program.
 */
#include "widgets/confirmacion.h"

#include "theme/app_theme.h"
#include "widgets/dialogo_superpuesto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace Confirmacion {

namespace {
// Holds an answer for one question only; while it is empty, preguntar opens a real dialog.
std::optional<bool> g_nextAnswer;
Pregunta g_last;
int g_preguntas = 0;
// Grows with each notice until limpiarAvisos empties it.
QList<Aviso> g_avisos;

// The question as a centred card over the dimmed window.
class DialogoConfirmacion : public DialogoSuperpuesto {
public:
    using DialogoSuperpuesto::DialogoSuperpuesto;

protected:
    QRect geometriaPanel(const QSize &area) const override
    {
        // The hint is held between 380 and 460, but the window less 32 has the last word: in a
        // window 400 wide the card gets 368, below the usual minimum.
        const int width = qMin(area.width() - 32, qBound(380, panel()->sizeHint().width(), 460));
        // The texts wrap, so the height depends on the width just chosen. heightForWidth gives -1
        // when the layout has no such dependence, and the plain size hint is used then.
        const int height = qMin(area.height() - 32, panel()->heightForWidth(width) > 0
                                                        ? panel()->heightForWidth(width)
                                                        : panel()->sizeHint().height());
        return {(area.width() - width) / 2, (area.height() - height) / 2, width, height};
    }
};

// The card's title (with its optional icon) and text; returns the card's column, which
// the caller ends with its buttons.
QVBoxLayout *armarTarjeta(DialogoConfirmacion &dialog, const QString &nombre, const QString &titulo,
                          const QString &texto, const QString &icono)
{
    dialog.setObjectName(nombre);
    dialog.setWindowTitle(titulo);
    QFrame *card = dialog.panel();
    card->setObjectName(nombre + u"Panel"_s);
    // The selector names this one frame, so the background and round corners do not pass on to the
    // labels and buttons inside it. It must match the object name set above, or the card is left
    // without its style.
    card->setStyleSheet(u"#%1Panel { background: palette(window); border-radius: 20px; }"_s.arg(nombre));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    if (!icono.isEmpty()) {
        // A picture of the glyph: a font set on the label loses to any style sheet above it
        // that sets a font size, and the icon font's code then shows as a letter.
        auto *icon = new QLabel(card);
        icon->setObjectName(u"iconoDialogo"_s);
        icon->setPixmap(Iconos::pixmapPorNombre(icono, 22, AppTheme::textoSecundario()));
        icon->setAlignment(Qt::AlignCenter);
        icon->setFixedSize(40, 40);
        icon->setStyleSheet(u"background: %2; border-radius: 10px; color: %1;"_s.arg(AppTheme::textoSecundario().name(), AppTheme::superficieSuave().name()));
        header->addWidget(icon);
    }
    auto *title = new QLabel(titulo, card);
    title->setObjectName(u"tituloDialogo"_s);
    title->setWordWrap(true);
    title->setFont(AppTheme::fuente(18, 700));
    header->addWidget(title, 1);
    column->addLayout(header);

    auto *body = new QLabel(texto, card);
    body->setObjectName(u"textoDialogo"_s);
    body->setWordWrap(true);
    body->setFont(AppTheme::fuente(14));
    body->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    column->addWidget(body);
    return column;
}
} // namespace

// Passing an empty optional withdraws an answer that no question has used yet.
void setNextAnswer(std::optional<bool> answer)
{
    g_nextAnswer = answer;
}

Pregunta ultimaPregunta()
{
    return g_last;
}

int preguntasHechas()
{
    return g_preguntas;
}

QList<Aviso> avisos()
{
    return g_avisos;
}

void limpiarAvisos()
{
    g_avisos.clear();
}

bool preguntar(QWidget *parent, const Pregunta &pregunta)
{
    // Recorded before the answer is looked up, so questions answered without a dialog are counted
    // too.
    g_last = pregunta;
    ++g_preguntas;
    if (g_nextAnswer) {
        const bool answer = *g_nextAnswer;
        // Cleared before returning: the answer serves this question and the next one opens a
        // dialog unless another is set.
        g_nextAnswer.reset();
        return answer;
    }

    // Can live on the stack because exec() below does not return until the dialog is finished; the
    // card and its buttons are destroyed with it.
    DialogoConfirmacion dialog(parent);
    QVBoxLayout *column = armarTarjeta(dialog, u"dialogoConfirmacion"_s, pregunta.titulo, pregunta.texto, pregunta.icono);
    QFrame *card = dialog.panel();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(pregunta.cancelar, card);
    cancel->setObjectName(u"btnCancelar"_s);
    cancel->setProperty("variante", u"texto"_s);
    auto *accept = new QPushButton(pregunta.aceptar, card);
    accept->setObjectName(u"btnAceptar"_s);
    const QColor fondo = pregunta.destructiva ? AppTheme::error() : AppTheme::textoPrincipal();
    // The hover colour is derived from the base one, so both follow when `destructiva` changes the
    // button: darker(115) divides the brightness by 1.15.
    accept->setStyleSheet(u"QPushButton { background: %1; } QPushButton:hover { background: %2; }"_s.arg(
        fondo.name(), fondo.darker(115).name()));
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Only the accepting button gives true. Cancelling, Escape and a click on the dimmed part all
    // end in reject() and give false.
    return dialog.exec() == QDialog::Accepted;
}

void avisar(QWidget *parent, const QString &titulo, const QString &texto, const QString &boton)
{
    g_avisos.append({titulo, texto, boton});
    // On the heap, because open() returns at once and the dialog has to outlive this call.
    // WA_DeleteOnClose frees it when it closes, so no pointer to it should be kept.
    auto *dialog = new DialogoConfirmacion(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *column = armarTarjeta(*dialog, u"dialogoAviso"_s, titulo, texto, {});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(boton, dialog->panel());
    ok->setObjectName(u"btnEntendido"_s);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
}

} // namespace Confirmacion
