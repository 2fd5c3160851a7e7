/*
 * Shows one product in a panel laid over its parent, with the photo on top, the data below and two
 * buttons that send the product's text out. panelFicha builds the data part and returns its layout
 * and buttons, which the dialog installs and connects. Both buttons put the same m_texto on the
 * clipboard first and then call a platform client, whose answer is reported on the sale screen and
 * not on the dialog. geometriaPanel sizes the panel to its content and also keeps the floating
 * close button in its corner.
 */
#include "features/tienda_pos/presentation/detalle_producto_dialog.h"

#include "features/tienda_pos/presentation/visor_foto.h"
#include "platform/link_opener_client.h"
#include "platform/share_sheet_client.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/whatsapp_helper.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"
#include "widgets/texto_lineas.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoDetalle = 520;
constexpr int kAltoDetalle = 680;

} // namespace

// The labels and buttons belong to `caja`, but the returned layout has no parent yet. The caller
// must add it to the layout of `caja`, or nothing here gets placed. The buttons come back
// unconnected, so each caller decides what they do.
PanelFicha panelFicha(QWidget *caja, const FichaProducto::Datos &datos, int ancho, const QColor &verdeWhatsApp)
{
    auto *datosPanel = new QVBoxLayout;
    datosPanel->setContentsMargins(18, 4, 18, 0);
    datosPanel->setSpacing(6);
    auto *fila = new QHBoxLayout;
    // Without a code the tag is left out altogether, since an empty label would still show its
    // padded background. The stretch that follows keeps the price at the right either way.
    if (!datos.clave.isEmpty()) {
        auto *clave = etiquetaTexto(datos.clave, 12, 700, AppTheme::primario(), caja);
        clave->setObjectName(u"claveDetalle"_s);
        // setStyleSheet replaces the whole sheet, so the tag's look is appended to the text style
        // the label already has.
        clave->setStyleSheet(clave->styleSheet() + u"background: %1; border-radius: 6px; padding: 3px 8px;"_s.arg(
                                                       AppTheme::verdeClaro().name()));
        fila->addWidget(clave);
    }
    fila->addStretch();
    auto *precio = etiquetaTexto(FormatoMx::moneda(datos.precio), 20, 800, AppTheme::primario(), caja);
    precio->setObjectName(u"precioDetalle"_s);
    fila->addWidget(precio);
    datosPanel->addLayout(fila);

    auto *descripcion = etiquetaTexto(textoEnLineas(datos.descripcion, AppTheme::fuente(16, 700), ancho, 2), 16, 700,
                             AppTheme::textoPrincipal(), caja);
    descripcion->setObjectName(u"descripcionDetalle"_s);
    datosPanel->addWidget(descripcion);
    auto *compat = new QHBoxLayout;
    compat->setSpacing(6);
    compat->addWidget(Iconos::etiqueta(Icono::Moto, 16, AppTheme::textoSecundario(), caja), 0, Qt::AlignTop);
    // The 24 taken off the width makes room for the 16 pixel icon and the 6 of spacing, with 2 to
    // spare. A width of 484 leaves 460 for each text line.
    auto *textoCompat = etiquetaTexto(textoEnLineas(datos.compatibilidad, AppTheme::fuente(13, 500), ancho - 24, 2), 13, 500,
                             AppTheme::textoSecundario(), caja);
    textoCompat->setObjectName(u"compatDetalle"_s);
    compat->addWidget(textoCompat, 1);
    datosPanel->addLayout(compat);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(10);
    // Each call also adds its button to the row, so the order of the calls is the order on screen.
    // The equal stretch gives both the same share of the width.
    const auto boton = [&](Icono icono, const QString &texto, const QString &nombre, const QColor &fondo) {
        auto *b = new QPushButton(Iconos::icon(icono, 18, Qt::white), texto, caja);
        b->setObjectName(nombre);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; min-height: 44px; "
                         "min-width: 0px; font-weight: 700; }"_s.arg(fondo.name()));
        botones->addWidget(b, 1);
        return b;
    };
    PanelFicha panel{datosPanel, nullptr, nullptr};
    panel.whatsapp = boton(Icono::Chat, u"WhatsApp"_s, u"btnWhatsAppFicha"_s, verdeWhatsApp);
    panel.copiar = boton(Icono::Copiar, u"Copiar Ficha"_s, u"btnCopiarFicha"_s, AppTheme::primario());
    datosPanel->addSpacing(4);
    datosPanel->addLayout(botones);
    return panel;
}

DetalleProductoDialog::DetalleProductoDialog(QWidget *parent, const FichaProducto::Datos &datos, QWidget *pantalla)
    : DialogoSuperpuesto(parent), m_datos(datos), m_texto(FichaProducto::textoProducto(datos)), m_pantalla(pantalla)
{
    setObjectName(u"detalleProductoDialog"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelDetalleProducto"_s);
    caja->setStyleSheet(u"QFrame#panelDetalleProducto { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(10);

    m_visor = new VisorFoto(caja);
    m_visor->setRadioSuperior(20);
    // Connected before the load starts, so a state change signalled during cargarReferencia is not
    // missed. The panel is placed again because its height follows its content.
    connect(m_visor, &VisorFoto::estadoCambiado, this, [this] { recolocar(); });
    m_visor->cargarReferencia(datos.foto);
    column->addWidget(m_visor);

    // The 36 is the left and right margin of 18 that panelFicha sets, so the text is broken into
    // lines for 520 - 36 = 484 pixels.
    const PanelFicha ficha = panelFicha(caja, datos, kAnchoDetalle - 36, QColor(0x16, 0xA3, 0x4A));
    connect(ficha.whatsapp, &QPushButton::clicked, this, &DetalleProductoDialog::_enviarWhatsApp);
    connect(ficha.copiar, &QPushButton::clicked, this, &DetalleProductoDialog::_copiarFicha);
    QVBoxLayout *datosPanel = ficha.layout;
    column->addLayout(datosPanel);

    // This button is in no layout, so it can float over the photo; its position has to be set by
    // hand, here and again whenever geometriaPanel runs.
    auto *cerrar = new QToolButton(caja);
    cerrar->setObjectName(u"btnCerrarDetalle"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 20, Qt::white));
    cerrar->setFixedSize(36, 36);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setStyleSheet(u"QToolButton { background: rgba(17,24,39,0.75); border-radius: 18px; }"_s);
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    cerrar->raise();
    // Kept at the top right corner of the panel.
    cerrar->move(kAnchoDetalle - 46, 10);
}

// Leaves at least 16 pixels free on each side and takes no more height than the content needs. An
// area of 1280 by 720 with content 600 high gives a panel of 520 by 600 at (380, 60); an area 400
// wide gives a width of 368.
QRect DetalleProductoDialog::geometriaPanel(const QSize &area) const
{
    const int ancho = qMin(kAnchoDetalle, area.width() - 32);
    const int alto = qMin(qMin(kAltoDetalle, area.height() - 32), panel()->layout()->totalHeightForWidth(ancho));
    // The panel may be narrower than kAnchoDetalle, so the button follows the real width: 46 is
    // its own 36 plus a gap of 10. The lookup is checked because the constructor creates the
    // button last.
    if (auto *cerrar = panel()->findChild<QToolButton *>(u"btnCerrarDetalle"_s)) {
        cerrar->move(ancho - 46, 10);
        cerrar->raise();
    }
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

void DetalleProductoDialog::_enviarWhatsApp()
{
    // Copied before the launch, so the text is already there when the failure message says that it
    // was left on the clipboard.
    QGuiApplication::clipboard()->setText(m_texto);
    const QUrl enlace(WhatsAppHelper::enlaceChat(QString(), m_texto));
    QPointer<DetalleProductoDialog> guardia(this);
    QPointer<QWidget> pantalla = m_pantalla;
    // Told on the sale screen even after the view was closed.
    LinkOpenerClient::launch(m_pantalla ? static_cast<QObject *>(m_pantalla.data()) : this, enlace,
                             [pantalla](bool abierto) {
                                 // The callback holds only a guarded pointer to the sale screen
                                 // and never touches the dialog. The pointer turns null if the
                                 // screen is destroyed, and a hidden screen gets no message
                                 // either.
                                 if (!pantalla || !pantalla->isVisible())
                                     return;
                                 if (abierto)
                                     SnackBar::show(pantalla, u"✅ Abriendo WhatsApp con los datos del producto..."_s,
                                                    AppTheme::secundario(), 2000);
                                 else
                                     SnackBar::show(pantalla,
                                                    u"No se pudo abrir WhatsApp. La ficha quedó copiada en el "
                                                    "portapapeles."_s,
                                                    AppTheme::error(), 3000);
                             });
}

// The clipboard is filled before the share sheet is asked for, and the confirmation waits for the
// sheet's answer. The sale screen is passed as the context object when it exists; otherwise the
// dialog stands in and no message is shown.
void DetalleProductoDialog::_copiarFicha()
{
    QGuiApplication::clipboard()->setText(m_texto);
    QPointer<QWidget> pantalla = m_pantalla;
    ShareSheetClient::shareText(m_pantalla ? static_cast<QObject *>(m_pantalla.data()) : this, m_texto,
                                m_datos.clave + u" - "_s + m_datos.descripcion, [pantalla](ShareOutcome) {
                                    // The text is on the clipboard whatever the sheet did.
                                    if (pantalla && pantalla->isVisible())
                                        SnackBar::show(pantalla,
                                                       u"✅ ¡Ficha copiada al portapapeles! Lista para pegar en "
                                                       "cualquier chat."_s,
                                                       AppTheme::secundario(), 3000);
                                });
}
