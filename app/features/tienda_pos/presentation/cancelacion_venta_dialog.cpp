/*
 * Asks for confirmation before a ticket is cancelled and collects the reason, without cancelling
 * anything itself. The constructor builds the whole panel, and its two buttons end the dialog
 * through QDialog's accept and reject. The caller acts on that result and reads motivo(), which
 * looks into the line edit and so needs the dialog object to be still alive.
 */
#include "features/tienda_pos/presentation/cancelacion_venta_dialog.h"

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
constexpr int kAnchoCancelacion = 460;

} // namespace

CancelacionVentaDialog::CancelacionVentaDialog(QWidget *parent, const QString &folio, const QString &aviso)
    : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoCancelacionVenta"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelCancelacionVenta"_s);
    caja->setStyleSheet(u"QFrame#panelCancelacionVenta { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Advertencia, 24, AppTheme::error(), 42, 21, caja));
    auto *t = etiquetaTexto(u"¿Cancelar Ticket?"_s, 20, 800, AppTheme::textoPrincipal(), caja, true);
    t->setObjectName(u"tituloCancelacion"_s);
    titulo->addWidget(t, 1);
    column->addLayout(titulo);

    // The suffix applies to both adjacent literals joined, so arg() puts the folio into the
    // complete sentence.
    auto *texto = etiquetaTexto(u"Esta acción revertirá al almacén todos los artículos de %1 que no hayan sido "
                                "devueltos previamente."_s.arg(folio),
                                14, 500, AppTheme::textoSecundario(), caja, true);
    texto->setObjectName(u"textoCancelacion"_s);
    column->addWidget(texto);
    // An empty notice gets no label at all; a blank one would still take a row and another 12
    // pixels of spacing.
    if (!aviso.isEmpty()) {
        auto *nota = etiquetaTexto(aviso, 13, 600, AppTheme::primario(), caja, true);
        nota->setObjectName(u"avisoCancelacion"_s);
        column->addWidget(nota);
    }

    column->addWidget(etiquetaTexto(u"Motivo de cancelación:"_s, 13, 700, AppTheme::textoPrincipal(), caja, true));
    // The default reason is real text, so accepting without typing returns this sentence. The
    // placeholder shows only once the field has been cleared.
    m_motivo = new QLineEdit(u"Cancelación solicitada por cliente"_s, caja);
    m_motivo->setObjectName(u"motivoCancelacion"_s);
    m_motivo->setPlaceholderText(u"Ej. Error de cobro, cliente se arrepintió..."_s);
    m_motivo->setMinimumHeight(40);
    column->addWidget(m_motivo);

    auto *no = BotonesDialogo::volver(u"No, volver"_s, u"btnNoCancelar"_s, caja);
    auto *si = BotonesDialogo::accion(u"Sí, Cancelar Ticket"_s, u"btnSiCancelar"_s, AppTheme::error(), caja);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(BotonesDialogo::pie(no, si));
}

QString CancelacionVentaDialog::motivo() const
{
    // Not trimmed: a cleared field gives an empty string, and spaces around the reason are kept.
    return m_motivo->text();
}

QRect CancelacionVentaDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoCancelacion, 16);
}
