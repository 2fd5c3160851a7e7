/*
 * Builds the breakdown dialog for one collaborator from a single Row: a heading with name, role
 * and commission total, a numbered list of the jobs under "detalles", and the two closing buttons.
 * Everything is drawn in the constructor and the row is not kept, so the dialog shows the figures
 * it was opened with and has no refresh. The mechanic or seller test decides both the role text
 * and the badge colours. The WhatsApp button sends nothing by itself: it closes the dialog and
 * emits a signal, and the receiver does the sending.
 */
#include "features/comisiones/presentation/comisiones_desglose_dialog.h"

#include "features/comisiones/presentation/comisiones_estilo.h"
#include "features/comisiones/services/comisiones_periodo.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Size meant for the list alone; geometriaPanel adds the room for margins, title and buttons, and
// half of the height serves as the list's minimum.
constexpr int kDesgloseAncho = 500;
constexpr int kDesgloseAlto = 400;

// The amount a line's percentage applied to: its base, else its total, else 0.
double baseDeLinea(const Row &linea)
{
    // The presence of the key decides, not its value: a line with base 0 and total 500 gives 0,
    // while a line with no "base" key and total 500 gives 500.
    return rowDouble(linea, linea.contains(u"base"_s) ? u"base"_s : u"total"_s);
}
} // namespace

// Fills the panel from top to bottom. The list is the one widget with a stretch factor, so it
// takes the spare height while heading and buttons keep theirs.
DesgloseColaboradorDialog::DesgloseColaboradorDialog(QWidget *parent, const Row &c) : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoDesglose"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelDesglose"_s);
    // The selector names the panel, so the white rounded background does not spread to the child
    // widgets. The name here must match the object name set just above.
    caja->setStyleSheet(u"QFrame#panelDesglose { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(6);

    auto *nombre =
        etiquetaTexto(rowText(c, u"nombre"_s, u"Empleado"_s), 18, 800, AppTheme::textoPrincipal(), caja, true);
    nombre->setObjectName(u"nombreDesglose"_s);
    column->addWidget(nombre);
    // Two roles only: a row that esMecanico does not accept is worded as a counter seller.
    const QString rol = ComisionesPeriodo::esMecanico(c) ? u"Mecánico de Taller"_s : u"Vendedor de Mostrador"_s;
    auto *resumen =
        etiquetaTexto(rol + u" · "_s + FormatoMx::moneda(rowDouble(c, u"comision_total"_s)) + u" en comisiones"_s, 13,
                      600, AppTheme::textoSecundario(), caja, true);
    resumen->setObjectName(u"resumenDesglose"_s);
    column->addWidget(resumen);
    column->addSpacing(6);
    column->addWidget(_lista(c), 1);

    auto *cerrar = BotonesDialogo::volver(u"Cerrar"_s, u"btnCerrarDesglose"_s, caja);
    auto *enviar =
        BotonesDialogo::accion(u"Enviar WhatsApp"_s, u"btnEnviarWhatsAppDesglose"_s, QColor(0x16, 0xA3, 0x4A), caja,
                               Iconos::icon(Icono::Compartir, 18, Qt::white));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Closes first and emits second, so the receiver can open its own windows without this dialog
    // in front. With WA_DeleteOnClose Qt deletes an opened dialog through deleteLater, so `this`
    // still exists for the emit.
    connect(enviar, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT enviarWhatsApp();
    });
    column->addSpacing(6);
    column->addLayout(BotonesDialogo::pie(cerrar, enviar));
}

// Returns either a centred notice or the scroll area with the jobs. Both are created under the
// panel, and the constructor adds the result to its column, so callers must not delete it.
QWidget *DesgloseColaboradorDialog::_lista(const Row &c)
{
    // A row without "detalles" yields an empty list and takes the same path as a collaborator with
    // no jobs.
    const QVariantList detalles = c.value(u"detalles"_s).toList();
    if (detalles.isEmpty()) {
        auto *vacio = etiquetaTexto(u"No hay trabajos registrados en este período."_s, 14, 600,
                                    AppTheme::textoSecundario(), panel(), true);
        vacio->setObjectName(u"desgloseVacio"_s);
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setMinimumHeight(kDesgloseAlto / 2);
        return vacio;
    }
    const ComisionesEstilo::ListaDesplazable desplazable =
        ComisionesEstilo::listaDesplazable(u"listaDesglose"_s, panel());
    QVBoxLayout *v = desplazable.filas;
    // The rows hang from the widget that the layout was installed on, which is the one that
    // scrolls, and not from the scroll area itself.
    QWidget *lista = v->parentWidget();
    v->setSpacing(0);
    const bool mecanico = ComisionesPeriodo::esMecanico(c);
    const QColor insignia = mecanico ? QColor(0xDB, 0xEA, 0xFE) : QColor(0xD1, 0xFA, 0xE5);
    const QColor insigniaTexto = mecanico ? QColor(0x1D, 0x4E, 0xD8) : QColor(0x04, 0x78, 0x57);
    for (int i = 0; i < detalles.size(); ++i) {
        const Row linea = detalles.at(i).toMap();
        // A divider goes before each row but the first, so three jobs get two lines and none is
        // left hanging at the end.
        if (i > 0) {
            auto *divisor = new QFrame(lista);
            divisor->setFixedHeight(1);
            divisor->setStyleSheet(u"background: %1;"_s.arg(AppTheme::lineaFina().name()));
            v->addWidget(divisor);
        }
        auto *fila = new QWidget(lista);
        fila->setObjectName(u"lineaDesglose"_s);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 8, 0, 8);
        h->setSpacing(12);
        // Positions count from 1 in the order of "detalles"; nothing is sorted here.
        auto *numero = etiquetaTexto(QString::number(i + 1), 12, 800, insigniaTexto, fila);
        numero->setObjectName(u"posicionDesglose"_s);
        numero->setAlignment(Qt::AlignCenter);
        // Half of this side is the 15px radius in the style below, which is what makes the badge a
        // circle. Change both together.
        numero->setFixedSize(30, 30);
        numero->setStyleSheet(
            u"color: %1; background: %2; border-radius: 15px;"_s.arg(insigniaTexto.name(), insignia.name()));
        h->addWidget(numero);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *titulo =
            etiquetaTexto(rowText(linea, u"folio"_s, u"#"_s) + u" · "_s + rowText(linea, u"cliente"_s, u"Cliente"_s),
                          14, 700, AppTheme::textoPrincipal(), fila, true);
        titulo->setObjectName(u"tituloLinea"_s);
        textos->addWidget(titulo);
        auto *base = etiquetaTexto(u"Base: "_s + FormatoMx::moneda(baseDeLinea(linea)), 12, 500,
                                   AppTheme::textoSecundario(), fila);
        base->setObjectName(u"baseLinea"_s);
        textos->addWidget(base);
        // The stretch gives the texts the free width and pushes the commission to the right edge.
        h->addLayout(textos, 1);
        auto *comision = etiquetaTexto(FormatoMx::moneda(rowDouble(linea, u"comision"_s)), 14, 800,
                                       ComisionesEstilo::violeta(), fila);
        comision->setObjectName(u"comisionLinea"_s);
        h->addWidget(comision);
        v->addWidget(fila);
    }
    // Takes up the height left under a short list, so its rows stay together at the top.
    v->addStretch();
    desplazable.scroll->setMinimumHeight(kDesgloseAlto / 2);
    return desplazable.scroll;
}

// The 44 is the left and right margins of the column, 22 + 22, so the panel asks for 544 × 550 and
// the list keeps its 500.
QRect DesgloseColaboradorDialog::geometriaPanel(const QSize &area) const
{
    // The list's 500 × 400 plus the title and the buttons.
    return centrado(area, kDesgloseAncho + 44, kDesgloseAlto + 150, 16);
}
