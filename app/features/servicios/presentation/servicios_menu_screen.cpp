#include "features/servicios/presentation/servicios_menu_screen.h"

#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"

#include <QBoxLayout>

using namespace Qt::Literals::StringLiterals;

ServiciosMenuScreen::ServiciosMenuScreen(QWidget *parent) : PaginaPendiente(u"Servicio"_s, parent)
{
    setObjectName(u"serviciosMenuScreen"_s);
    auto *tarjeta = new Pulsable(
        [this] {
            if (PageStack *stack = PageStack::of(this))
                stack->push(new OrdenesTrabajoListScreen, this);
        },
        this);
    tarjeta->setObjectName(u"tarjetaOrdenesTrabajo"_s);
    tarjeta->setCursor(Qt::PointingHandCursor);
    tarjeta->setMaximumWidth(560);
    tarjeta->setStyleSheet(u"QFrame#tarjetaOrdenesTrabajo { background: white; border: 1px solid %1; "
                           "border-radius: 16px; }"_s.arg(AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(14);
    fila->addWidget(Iconos::baldosa(Icono::Portapapeles, 26, AppTheme::primario(), 48, 14, tarjeta));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(etiquetaTexto(u"Órdenes de Trabajo"_s, 17, 800, AppTheme::textoPrincipal(), tarjeta, true));
    textos->addWidget(etiquetaTexto(u"Recepción, seguimiento, cobro y entrega de motos"_s, 13, 500,
                                    AppTheme::textoSecundario(), tarjeta, true));
    fila->addLayout(textos, 1);
    fila->addWidget(Iconos::etiqueta(Icono::Chevron, 22, AppTheme::textoSecundario(), tarjeta));
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *margen = new QHBoxLayout;
    margen->setContentsMargins(16, 16, 16, 0);
    margen->addWidget(tarjeta, 1);
    column->insertLayout(1, margen);
}
