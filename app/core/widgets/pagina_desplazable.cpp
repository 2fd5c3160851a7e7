/*
 * Builds the nested widgets of a scrolling page (scroll area, background canvas, width-limited
 * column) and hands back the pointers a screen needs to fill it. Content belongs in `contenido`.
 */
#include "widgets/pagina_desplazable.h"

#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

void fondoDePagina(QWidget *pagina)
{
    // A child widget doesn't paint its palette's Window colour unless auto-fill is on, so both
    // settings are needed.
    pagina->setAutoFillBackground(true);
    QPalette fondo = pagina->palette();
    fondo.setColor(QPalette::Window, AppTheme::fondoPagina());
    pagina->setPalette(fondo);
}

PaginaDesplazable paginaDesplazable(QWidget *parent, const QString &nombre, int anchoMaximo, const QMargins &margenes)
{
    PaginaDesplazable pagina;
    pagina.scroll = new QScrollArea(parent);
    pagina.scroll->setObjectName(u"scroll"_s + nombre);
    pagina.scroll->setWidgetResizable(true);
    pagina.scroll->setFrameShape(QFrame::NoFrame);
    pagina.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lienzo = new QWidget(pagina.scroll);
    lienzo->setObjectName(u"lienzo"_s + nombre);
    // The `#` selector keeps this background on the canvas alone, so the object name must be set
    // first.
    lienzo->setStyleSheet(
        u"QWidget#%1 { background: %2; }"_s.arg(lienzo->objectName(), AppTheme::fondoPagina().name()));
    auto *centro = new QHBoxLayout(lienzo);
    centro->setContentsMargins(margenes);
    pagina.columna = new QWidget(lienzo);
    pagina.columna->setObjectName(u"columna"_s + nombre);
    pagina.columna->setMaximumWidth(anchoMaximo);
    pagina.columna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centro->addStretch(1);
    // With 1200 available and a limit of 820, the column stops at 820 and the two stretches share
    // the other 380.
    centro->addWidget(pagina.columna, 1000);
    centro->addStretch(1);
    pagina.contenido = new QVBoxLayout(pagina.columna);
    pagina.contenido->setContentsMargins(0, 0, 0, 0);
    pagina.scroll->setWidget(lienzo);
    return pagina;
}
