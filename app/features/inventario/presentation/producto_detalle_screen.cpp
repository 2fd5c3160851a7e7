#include "features/inventario/presentation/producto_detalle_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/catalogo/catalogo_types.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/iconos.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/editar_existencia_screen.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

ProductoDetalleScreen::ProductoDetalleScreen(const Row &producto, std::function<void()> alRecargar, QWidget *parent)
    : PaginaPendiente(u"Detalle de Producto"_s, parent, true), m_producto(producto), m_alRecargar(std::move(alRecargar))
{
    setObjectName(u"productoDetalleScreen"_s);
    auto *editar = new QPushButton(Iconos::icon(Icono::Editar, 18, AppTheme::primario()), u"Editar existencia"_s,
                                   m_appBar);
    editar->setObjectName(u"btnEditarExistencia"_s);
    editar->setCursor(Qt::PointingHandCursor);
    editar->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-weight: 700; "
                          "padding: 0px 10px; min-height: 36px; } QPushButton:hover { background: %2; "
                          "border-radius: 10px; }"_s.arg(AppTheme::primario().name(), AppTheme::resaltado().name()));
    connect(editar, &QPushButton::clicked, this, &ProductoDetalleScreen::abrirEditarExistencia);
    m_appBar->addAction(editar);
}

void ProductoDetalleScreen::abrirEditarExistencia()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    stack->push(new EditarExistenciaScreen(m_producto), this, [this](const QVariant &resultado) {
        if (resultado.toBool())
            _recargarProducto();
    });
}

void ProductoDetalleScreen::_recargarProducto()
{
    const std::optional<qint64> id = Catalogo::idPositivo(m_producto.value(u"id"_s));
    try {
        if (id) {
            if (const std::optional<Row> fila = DatabaseHelper::instance().catalogo().getProductoById(*id))
                m_producto = *fila;
        }
    } catch (const std::exception &error) {
        SnackBar::show(this, u"Error al recargar producto: "_s + mensajeParaUsuario(error), AppTheme::error());
    }
    if (m_alRecargar)
        m_alRecargar();
}
