#include "features/home/presentation/reportes_menu_screen.h"

#include "features/home/presentation/reporte_caja_gastos_screen.h"
#include "features/home/presentation/reporte_cobranza_screen.h"
#include "features/home/presentation/reportes_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::Literals::StringLiterals;

void ReportesMenuScreen::_agregarAccesos()
{
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    auto *lista = new QWidget(this);
    auto *v = new QVBoxLayout(lista);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);
    const auto acceso = [this, lista, v](const QString &texto, const QString &nombre,
                                         std::function<QWidget *()> pantalla) {
        auto *boton = new QPushButton(texto, lista);
        boton->setObjectName(nombre);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 12px; "
                             "padding: 14px; font-size: 14px; font-weight: 700; text-align: left; }"_s.arg(
                                 AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
        connect(boton, &QPushButton::clicked, this, [this, pantalla] {
            if (PageStack *stack = PageStack::of(this))
                stack->push(pantalla(), this);
        });
        v->addWidget(boton);
    };
    acceso(u"Balance y Ventas"_s, u"accesoBalance"_s, [this] { return new ReportesScreen(m_tipoNegocio); });
    acceso(u"Libro de Caja y Gastos"_s, u"accesoCaja"_s, [] { return new ReporteCajaGastosScreen; });
    acceso(u"Cuentas por Cobrar"_s, u"accesoCobranza"_s, [] { return new ReporteCobranzaScreen; });
    column->insertWidget(1, lista);
}
