#include "features/servicios/presentation/cancelacion_orden_dialog.h"

#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoCancelacionOrden = 480;
} // namespace

CancelacionOrdenDialog::CancelacionOrdenDialog(QWidget *parent, const QString &folio) : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoCancelacionOrden"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelCancelacionOrden"_s);
    caja->setStyleSheet(u"QFrame#panelCancelacionOrden { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Advertencia, 24, AppTheme::error(), 42, 21, caja));
    titulo->addWidget(etiquetaTexto(u"¿Cancelar Orden de Trabajo?"_s, 20, 800, AppTheme::textoPrincipal(), caja, true),
                      1);
    column->addLayout(titulo);

    auto *texto =
        etiquetaTexto(u"Estás a punto de cancelar la orden %1.\n\nAl cancelar:\n"
                      "• Todas las refacciones descontadas del inventario serán devueltas al stock en automático.\n"
                      "• Se registrarán los movimientos de entrada correspondientes en el inventario.\n"
                      "• Los técnicos asignados quedarán liberados.\n"
                      "• El estatus cambiará definitivamente a \"Cancelado\"."_s.arg(folio),
                      14, 500, AppTheme::textoSecundario(), caja, true);
    texto->setObjectName(u"textoCancelacionOrden"_s);
    column->addWidget(texto);

    column->addWidget(
        etiquetaTexto(u"Motivo de cancelación (opcional)"_s, 13, 700, AppTheme::textoPrincipal(), caja, true));
    m_motivo = new QLineEdit(caja);
    m_motivo->setObjectName(u"motivoCancelacionOrden"_s);
    m_motivo->setPlaceholderText(u"Ej. Cliente desistió / Presupuesto rechazado"_s);
    m_motivo->setMinimumHeight(40);
    column->addWidget(m_motivo);

    auto *no = BotonesDialogo::volver(u"Volver"_s, u"btnVolverCancelacion"_s, caja);
    auto *si = BotonesDialogo::accion(u"Sí, Cancelar Orden"_s, u"btnSiCancelarOrden"_s, AppTheme::error(), caja);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(BotonesDialogo::pie(no, si));
}

QString CancelacionOrdenDialog::motivo() const
{
    return m_motivo->text().trimmed();
}

QRect CancelacionOrdenDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoCancelacionOrden, 16);
}
