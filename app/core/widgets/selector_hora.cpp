/*
 * Lets the user set an hour and a minute in two spin boxes inside an overlay dialog and reports
 * the time through a callback. The quarter buttons write into the minute box, and `hora` reads
 * both boxes when the user accepts, so the boxes are the only place the time is held. `setHora`
 * fills them, at opening or later. Leading zeros are a display prefix and never part of the value.
 */
#include "widgets/selector_hora.h"

#include "theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
QSpinBox *selectorHoraCampo(int maximo, const QString &nombre, QWidget *parent)
{
    auto *campo = new QSpinBox(parent);
    campo->setObjectName(nombre);
    campo->setRange(0, maximo);
    // Stepping past an end goes round: 23 to 0 for hours, 59 to 0 for minutes. The other box isn't
    // touched, so 10:59 steps to 10:00, not 11:00.
    campo->setWrapping(true);
    campo->setAlignment(Qt::AlignCenter);
    campo->setMinimumSize(96, 56);
    campo->setFont(AppTheme::fuente(26, 700));
    return campo;
}
} // namespace

SelectorHora::SelectorHora(QWidget *parent, const QTime &inicial, std::function<void(const QTime &)> alElegir)
    : DialogoSuperpuesto(parent)
    , m_alElegir(std::move(alElegir))
{
    setObjectName(u"selectorHora"_s);
    panel()->setObjectName(u"panelSelectorHora"_s);
    panel()->setStyleSheet(u"QFrame#panelSelectorHora { background: white; border-radius: 20px; } "
                           "QSpinBox { border: 1px solid #D1D5DB; border-radius: 10px; padding: 4px 8px; }"_s);
    auto *column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(14);
    auto *titulo = new QLabel(u"Selecciona la hora"_s, panel());
    titulo->setStyleSheet(AppTheme::css(16, 700, AppTheme::primario()));
    column->addWidget(titulo);

    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    m_hora = selectorHoraCampo(23, u"campoHora"_s, panel());
    m_minuto = selectorHoraCampo(59, u"campoMinuto"_s, panel());
    // Two digits, as the times are written everywhere.
    for (QSpinBox *campo : {m_hora, m_minuto})
        connect(campo, &QSpinBox::valueChanged, campo, [campo](int) {
            // The prefix follows the value: 7 shows as "07", and 10 shows as "10" with the prefix
            // removed.
            campo->setPrefix(campo->value() < 10 ? u"0"_s : QString());
        });
    fila->addWidget(m_hora);
    auto *dosPuntos = new QLabel(u":"_s, panel());
    dosPuntos->setStyleSheet(AppTheme::css(26, 700, AppTheme::textoPrincipal()));
    fila->addWidget(dosPuntos);
    fila->addWidget(m_minuto);
    fila->addStretch(1);
    column->addLayout(fila);

    // The usual quarters at one tap.
    auto *cuartos = new QHBoxLayout;
    cuartos->setSpacing(6);
    for (int minuto : {0, 15, 30, 45}) {
        // The label is padded to two digits but the object name isn't: 0 gives ":00" and
        // "btnMinuto0".
        auto *boton = new QPushButton(u":%1"_s.arg(minuto, 2, 10, QChar(u'0')), panel());
        boton->setObjectName(u"btnMinuto%1"_s.arg(minuto));
        boton->setProperty("variante", u"texto"_s);
        // Sets the minute only: with 14:20 showing, ":45" gives 14:45.
        connect(boton, &QPushButton::clicked, this, [this, minuto] { m_minuto->setValue(minuto); });
        cuartos->addWidget(boton);
    }
    column->addLayout(cuartos);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(u"Cancelar"_s, panel());
    cancelar->setObjectName(u"btnCancelarHora"_s);
    cancelar->setProperty("variante", u"texto"_s);
    auto *aceptar = new QPushButton(u"Aceptar"_s, panel());
    aceptar->setObjectName(u"btnAceptarHora"_s);
    botones->addWidget(cancelar);
    botones->addWidget(aceptar);
    column->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(aceptar, &QPushButton::clicked, this, [this] {
        const QTime elegida = hora();
        // Time and callback are taken before `accept()`, because closing may start the deletion of
        // this dialog. The callback then runs after the picker has closed, without touching its
        // members.
        const auto alElegir = m_alElegir;
        accept();
        if (alElegir)
            alElegir(elegida);
    });
    // Runs last, once both boxes exist. An invalid initial time opens the picker at 10:00.
    setHora(inicial.isValid() ? inicial : QTime(10, 0));
}

SelectorHora *SelectorHora::abrir(QWidget *parent, const QTime &inicial, std::function<void(const QTime &)> alElegir)
{
    auto *selector = new SelectorHora(parent, inicial, std::move(alElegir));
    selector->setAttribute(Qt::WA_DeleteOnClose);
    // Doesn't block: the choice comes through the callback. The returned pointer is good only
    // until the dialog closes and deletes itself.
    selector->open();
    return selector;
}

QTime SelectorHora::hora() const
{
    // Seconds aren't kept: a picker opened on 14:35:50 returns 14:35:00.
    return QTime(m_hora->value(), m_minuto->value());
}

void SelectorHora::setHora(const QTime &hora)
{
    m_hora->setValue(hora.hour());
    m_minuto->setValue(hora.minute());
    // Prefixes are also set by hand because `valueChanged` isn't emitted when the value stays the
    // same. The boxes start at 0, so without this a time of 00:00 would show as "0:0".
    for (QSpinBox *campo : {m_hora, m_minuto})
        campo->setPrefix(campo->value() < 10 ? u"0"_s : QString());
}

QRect SelectorHora::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, 340, 16);
}
