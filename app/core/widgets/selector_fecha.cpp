/*
 * Shows a calendar in an overlay dialog and reports the chosen day through a callback. The
 * constructor builds the panel and limits the calendar to the allowed range; `abrir` is the way to
 * show it without blocking. Both the accept button and activating a day in the calendar end in the
 * same handler, while cancelling only rejects the dialog.
 */
#include "widgets/selector_fecha.h"

#include "theme/app_theme.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

SelectorFecha::SelectorFecha(QWidget *parent, const QDate &inicial, const QDate &primero, const QDate &ultimo,
                             std::function<void(const QDate &)> alElegir)
    : DialogoSuperpuesto(parent)
    , m_alElegir(std::move(alElegir))
{
    setObjectName(u"selectorFecha"_s);
    panel()->setObjectName(u"panelSelectorFecha"_s);
    panel()->setStyleSheet(u"QFrame#panelSelectorFecha { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto *titulo = new QLabel(u"Selecciona la fecha"_s, panel());
    titulo->setStyleSheet(AppTheme::css(16, 700, AppTheme::primario()));
    column->addWidget(titulo);

    m_calendario = new QCalendarWidget(panel());
    m_calendario->setObjectName(u"calendarioFecha"_s);
    m_calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    m_calendario->setFirstDayOfWeek(Qt::Sunday);
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendario->setDateRange(primero, ultimo);
    // Clamped explicitly, so the starting selection is a day inside the range just set, even when
    // `inicial` is invalid.
    m_calendario->setSelectedDate(acotada(inicial, primero, ultimo));
    column->addWidget(m_calendario, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(u"Cancelar"_s, panel());
    cancelar->setObjectName(u"btnCancelarFecha"_s);
    cancelar->setProperty("variante", u"texto"_s);
    auto *aceptar = new QPushButton(u"Aceptar"_s, panel());
    aceptar->setObjectName(u"btnAceptarFecha"_s);
    botones->addWidget(cancelar);
    botones->addWidget(aceptar);
    column->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(aceptar, &QPushButton::clicked, this, [this] {
        const QDate elegida = m_calendario->selectedDate();
        // Date and callback are copied before `accept()`, because closing may start the deletion
        // of this dialog. The callback then runs with the picker already closed and uses none of
        // its members.
        const auto alElegir = m_alElegir;
        accept();
        if (alElegir)
            alElegir(elegida);
    });
    // Activating a day (double click or Enter) presses the accept button, so there is one path for
    // confirming.
    connect(m_calendario, &QCalendarWidget::activated, aceptar, &QPushButton::click);
}

SelectorFecha *SelectorFecha::abrir(QWidget *parent, const QDate &inicial, const QDate &primero, const QDate &ultimo,
                                    std::function<void(const QDate &)> alElegir)
{
    auto *selector = new SelectorFecha(parent, inicial, primero, ultimo, std::move(alElegir));
    selector->setAttribute(Qt::WA_DeleteOnClose);
    // `open()` returns at once, so the result arrives only through the callback. The returned
    // pointer must not be used after the dialog closes; a caller that keeps it needs a QPointer.
    selector->open();
    return selector;
}

// For a range of 5 to 20 March, 1 March gives the 5th, 25 March gives the 20th, and an invalid
// date gives the 5th.
QDate SelectorFecha::acotada(const QDate &fecha, const QDate &primero, const QDate &ultimo)
{
    if (!fecha.isValid() || fecha < primero)
        return primero;
    return fecha > ultimo ? ultimo : fecha;
}

QRect SelectorFecha::geometriaPanel(const QSize &area) const
{
    return centrado(area, 400, 430, 16);
}
