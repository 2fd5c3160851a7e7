#include "features/servicios/presentation/servicios_menu_screen.h"

#include "database/db_error.h"
#include "features/servicios/presentation/herramientas_inventario_screen.h"
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"
#include "features/servicios/services/listas_taller.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QDebug>

using namespace Qt::Literals::StringLiterals;

ServiciosMenuScreen::ServiciosMenuScreen(QWidget *parent) : PaginaPendiente(u"Servicio"_s, parent)
{
    setObjectName(u"serviciosMenuScreen"_s);
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *margen = new QHBoxLayout;
    margen->setContentsMargins(16, 16, 16, 0);
    m_tarjetas = new QVBoxLayout;
    m_tarjetas->setSpacing(12);
    margen->addLayout(m_tarjetas, 1);
    margen->addStretch(0);
    column->insertLayout(1, margen);

    QWidget *ordenes = _buildMenuCard(u"tarjetaOrdenesTrabajo"_s, Icono::Portapapeles, u"Órdenes de Trabajo"_s,
                                      u"Recepción, seguimiento, cobro y entrega de motos"_s, [this] {
                                          PageStack *stack = PageStack::of(this);
                                          if (!stack)
                                              return;
                                          // The count is read again once the list is closed.
                                          stack->push(new OrdenesTrabajoListScreen, this,
                                                      [this](const QVariant &) { _cargarConteo(); });
                                      });
    m_insignia = etiquetaTexto({}, 11, 800, AppTheme::textoPrincipal(), ordenes);
    m_insignia->setObjectName(u"insigniaOrdenesActivas"_s);
    static_cast<QHBoxLayout *>(ordenes->layout())->insertWidget(2, m_insignia, 0, Qt::AlignVCenter);
    _buildMenuCard(u"tarjetaHerramientas"_s, Icono::Herramienta, u"Control de Herramientas"_s,
                   u"Activos, escáneres y bitácora de préstamo a mecánicos"_s, [this] {
                       if (PageStack *stack = PageStack::of(this))
                           stack->push(new HerramientasInventarioScreen, this);
                   });
    _cargarConteo();
}

QWidget *ServiciosMenuScreen::_buildMenuCard(const QString &nombre, Icono icono, const QString &titulo,
                                             const QString &subtitulo, std::function<void()> accion)
{
    auto *tarjeta = new Pulsable(std::move(accion), this);
    tarjeta->setObjectName(nombre);
    tarjeta->setProperty("titulo", titulo);
    tarjeta->setCursor(Qt::PointingHandCursor);
    tarjeta->setMaximumWidth(560);
    tarjeta->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }"_s.arg(
        nombre, AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(14);
    fila->addWidget(Iconos::baldosa(icono, 26, AppTheme::primario(), 48, 14, tarjeta));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(etiquetaTexto(titulo, 17, 800, AppTheme::textoPrincipal(), tarjeta, true));
    textos->addWidget(etiquetaTexto(subtitulo, 13, 500, AppTheme::textoSecundario(), tarjeta, true));
    fila->addLayout(textos, 1);
    fila->addWidget(Iconos::etiqueta(Icono::Chevron, 22, AppTheme::textoSecundario(), tarjeta));
    m_tarjetas->addWidget(tarjeta);
    return tarjeta;
}

void ServiciosMenuScreen::_cargarConteo()
{
    try {
        _ordenesActivas = ListasTaller::cargarOrdenesActivas();
    } catch (const std::exception &e) {
        // The badge keeps the count it showed.
        qWarning().noquote() << "Error al cargar órdenes activas:" << e.what();
        SnackBar::show(this, u"Error al cargar órdenes activas: "_s + mensajeParaUsuario(e), AppTheme::error());
    }
    // Green while none is open, red from one up; the word stays plural.
    const QColor color = _ordenesActivas > 0 ? QColor(0xDC, 0x26, 0x26) : QColor(0x15, 0x80, 0x3D);
    m_insignia->setText(u"%1 activas"_s.arg(_ordenesActivas));
    m_insignia->setProperty("color", color.name());
    m_insignia->setStyleSheet(u"color: %1; background: %2; border-radius: 9px; padding: 2px 8px; border: none;"_s.arg(
        color.name(), QColor(color.red(), color.green(), color.blue(), 30).name(QColor::HexArgb)));
}
