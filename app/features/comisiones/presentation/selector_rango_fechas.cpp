/*
 * Shows a dialog in which the user sets a start and an end day, then applies or cancels. Each of
 * the two date buttons opens a day picker, whose callback stores the new day and refreshes both
 * button texts through _mostrar. The limits given at construction bound the pickers, and the end
 * picker begins at the chosen start. The caller hears of the choice only through the callback run
 * by the apply button.
 */
#include "features/comisiones/presentation/selector_rango_fechas.h"

#include "features/comisiones/presentation/comisiones_estilo.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/selector_fecha.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRangoAncho = 420;
} // namespace

// The end is bounded by m_desde, not by `desde`, so it follows the start already brought within
// the limits. This works because m_desde is declared before m_hasta and is therefore initialized
// first.
SelectorRangoFechas::SelectorRangoFechas(QWidget *parent, const QDate &desde, const QDate &hasta, const QDate &primero,
                                         const QDate &ultimo,
                                         std::function<void(const QDate &, const QDate &)> alElegir)
    : DialogoSuperpuesto(parent), m_desde(SelectorFecha::acotada(desde, primero, ultimo)),
      m_hasta(SelectorFecha::acotada(hasta, m_desde, ultimo)), m_primero(primero), m_ultimo(ultimo),
      m_alElegir(std::move(alElegir))
{
    setObjectName(u"selectorRangoFechas"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelRangoFechas"_s);
    caja->setStyleSheet(u"QFrame#panelRangoFechas { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(12);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::RangoFechas, 22, ComisionesEstilo::violeta(), 40, 20, caja));
    titulo->addWidget(etiquetaTexto(u"Período personalizado"_s, 18, 800, AppTheme::textoPrincipal(), caja), 1);
    column->addLayout(titulo);

    auto *rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(12);
    rejilla->setVerticalSpacing(6);
    rejilla->addWidget(etiquetaTexto(u"Desde"_s, 12, 700, AppTheme::textoSecundario(), caja), 0, 0);
    rejilla->addWidget(etiquetaTexto(u"Hasta"_s, 12, 700, AppTheme::textoSecundario(), caja), 0, 1);
    m_botonDesde = _boton(u"btnRangoDesde"_s, caja);
    m_botonHasta = _boton(u"btnRangoHasta"_s, caja);
    connect(m_botonDesde, &QPushButton::clicked, this, &SelectorRangoFechas::_elegirDesde);
    connect(m_botonHasta, &QPushButton::clicked, this, &SelectorRangoFechas::_elegirHasta);
    rejilla->addWidget(m_botonDesde, 1, 0);
    rejilla->addWidget(m_botonHasta, 1, 1);
    column->addLayout(rejilla);

    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarRango"_s, caja);
    auto *si = BotonesDialogo::accion(u"Aplicar"_s, u"btnAplicarRango"_s, ComisionesEstilo::violeta(), caja,
                                      Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // The callback and both dates are copied to locals before accept(), since closing a dialog
    // made by abrir also schedules its deletion. From there on the lambda no longer touches the
    // dialog's members.
    connect(si, &QPushButton::clicked, this, [this] {
        const auto alElegir = m_alElegir;
        const QDate desde = m_desde, hasta = m_hasta;
        accept();
        // Calling an empty std::function would throw, so a dialog opened without a callback just
        // closes.
        if (alElegir)
            alElegir(desde, hasta);
    });
    column->addLayout(BotonesDialogo::pie(no, si));
    // Has to come after both _boton calls: it writes through m_botonDesde and m_botonHasta, which
    // are null until then.
    _mostrar();
}

SelectorRangoFechas *SelectorRangoFechas::abrir(QWidget *parent, const QDate &desde, const QDate &hasta,
                                                const QDate &primero, const QDate &ultimo,
                                                std::function<void(const QDate &, const QDate &)> alElegir)
{
    // open() returns at once instead of waiting for an answer, so the result arrives through
    // alElegir. WA_DeleteOnClose makes the dialog delete itself, so the returned pointer must not
    // be used after it closes.
    auto *selector = new SelectorRangoFechas(parent, desde, hasta, primero, ultimo, std::move(alElegir));
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->open();
    return selector;
}

QPushButton *SelectorRangoFechas::_boton(const QString &nombre, QWidget *parent)
{
    // Created with an icon and no text; _mostrar fills in the date.
    auto *b = new QPushButton(Iconos::icon(Icono::Calendario, 18, ComisionesEstilo::violeta()), {}, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 10px; "
                     "font-size: 14px; font-weight: 700; padding: 0px 10px; }"_s.arg(
                         QColor(0xF5, 0xF3, 0xFF).name(), ComisionesEstilo::violeta().name()));
    return b;
}

// The day picker in the screen's violet: its month bar, the chosen day and "Aceptar".
void SelectorRangoFechas::_violeta(SelectorFecha *selector)
{
    // The rules find their targets by object name, so renaming the navigation bar or the picker's
    // buttons would silently drop the colour.
    const QString v = ComisionesEstilo::violeta().name();
    selector->setStyleSheet(u"QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; } "
                            "QCalendarWidget QAbstractItemView { selection-background-color: %1; "
                            "selection-color: white; } "
                            "QPushButton#btnAceptarFecha { background: %1; } "
                            "QPushButton#btnCancelarFecha { color: %1; }"_s.arg(v));
    // palette() yields a copy, which has to be set back on the calendar to take effect.
    QPalette paleta = selector->calendario()->palette();
    paleta.setColor(QPalette::Highlight, ComisionesEstilo::violeta());
    selector->calendario()->setPalette(paleta);
}

void SelectorRangoFechas::_elegirDesde()
{
    // The picker reports back later, when this dialog may be gone; QPointer turns null in that
    // case and the callback leaves without touching it.
    QPointer<SelectorRangoFechas> yo(this);
    _violeta(SelectorFecha::abrir(this, m_desde, m_primero, m_ultimo, [yo](const QDate &dia) {
        if (!yo)
            return;
        yo->m_desde = dia;
        // The start may be picked anywhere up to m_ultimo, even past the current end, so the end
        // is pulled along. With 1 to 10 March, choosing 15 as the start gives 15 to 15 March.
        if (yo->m_hasta < dia)
            yo->m_hasta = dia;
        yo->_mostrar();
    }));
}

void SelectorRangoFechas::_elegirHasta()
{
    QPointer<SelectorRangoFechas> yo(this);
    // Passing m_desde as the lower limit keeps the end from preceding the start, so this callback
    // needs no adjustment of its own.
    _violeta(SelectorFecha::abrir(this, m_hasta, m_desde, m_ultimo, [yo](const QDate &dia) {
        if (!yo)
            return;
        yo->m_hasta = dia;
        yo->_mostrar();
    }));
}

void SelectorRangoFechas::_mostrar()
{
    m_botonDesde->setText(FormatoMx::fecha(m_desde));
    m_botonHasta->setText(FormatoMx::fecha(m_hasta));
}

QRect SelectorRangoFechas::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kRangoAncho, 16);
}
