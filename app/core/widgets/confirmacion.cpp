#include "widgets/confirmacion.h"

#include "theme/app_theme.h"
#include "widgets/dialogo_superpuesto.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace Confirmacion {

namespace {
std::optional<bool> g_nextAnswer;
Pregunta g_last;

// The question as a centred card over the dimmed window.
class DialogoConfirmacion : public DialogoSuperpuesto {
public:
    using DialogoSuperpuesto::DialogoSuperpuesto;

protected:
    QRect geometriaPanel(const QSize &area) const override
    {
        const int width = qMin(area.width() - 32, qBound(380, panel()->sizeHint().width(), 460));
        const int height = qMin(area.height() - 32, panel()->heightForWidth(width) > 0
                                                        ? panel()->heightForWidth(width)
                                                        : panel()->sizeHint().height());
        return {(area.width() - width) / 2, (area.height() - height) / 2, width, height};
    }
};
} // namespace

void setNextAnswer(std::optional<bool> answer)
{
    g_nextAnswer = answer;
}

Pregunta ultimaPregunta()
{
    return g_last;
}

bool preguntar(QWidget *parent, const Pregunta &pregunta)
{
    g_last = pregunta;
    if (g_nextAnswer) {
        const bool answer = *g_nextAnswer;
        g_nextAnswer.reset();
        return answer;
    }

    DialogoConfirmacion dialog(parent);
    dialog.setObjectName(u"dialogoConfirmacion"_s);
    dialog.setWindowTitle(pregunta.titulo);
    QFrame *card = dialog.panel();
    card->setObjectName(u"dialogoConfirmacionPanel"_s);
    card->setStyleSheet(u"#dialogoConfirmacionPanel { background: palette(window); border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    if (!pregunta.icono.isEmpty()) {
        auto *icon = new QLabel(pregunta.icono, card);
        icon->setFont([] {
            QFont f(QString::fromLatin1(AppTheme::kFamiliaIconos));
            f.setPixelSize(22);
            return f;
        }());
        icon->setAlignment(Qt::AlignCenter);
        icon->setFixedSize(40, 40);
        icon->setStyleSheet(u"background: %2; border-radius: 10px; color: %1;"_s.arg(AppTheme::textoSecundario().name(), AppTheme::superficieSuave().name()));
        header->addWidget(icon);
    }
    auto *title = new QLabel(pregunta.titulo, card);
    title->setFont(AppTheme::fuente(18, 700));
    header->addWidget(title, 1);
    column->addLayout(header);

    auto *body = new QLabel(pregunta.texto, card);
    body->setWordWrap(true);
    body->setFont(AppTheme::fuente(14));
    body->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    column->addWidget(body);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(pregunta.cancelar, card);
    cancel->setObjectName(u"btnCancelar"_s);
    cancel->setProperty("variante", u"texto"_s);
    auto *accept = new QPushButton(pregunta.aceptar, card);
    accept->setObjectName(u"btnAceptar"_s);
    accept->setStyleSheet(u"QPushButton { background: %1; }"_s.arg(AppTheme::textoPrincipal().name()));
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Confirmacion
