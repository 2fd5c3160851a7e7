/*
 * Builds a supplier item's card, lets its text be copied, and sends the card as a picture. The
 * constructor lays out the photo, the data strip and, outside the painted frame, the buttons;
 * geometriaPanel then sizes the whole to the window. A share runs in steps through the event loop:
 * ejecutarCompartirFoto locks the button and asks for the photo, a timer leaves time to paint,
 * capturarYCompartir renders the card and opens the share sheet, and terminarCompartir unlocks.
 * The flag m_compartiendo spans all these steps, so every way out of them has to end in
 * terminarCompartir.
 */
#include "features/tienda_pos/presentation/ficha_proveedor_dialog.h"

#include "features/tienda_pos/presentation/visor_foto.h"
#include "features/tienda_pos/services/ficha_producto.h"
#include "utils/imagen_remota.h"
#include "platform/share_sheet_client.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/temporizador.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"
#include "widgets/texto_lineas.h"

#include <QBuffer>
#include <QClipboard>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoFicha = 500;
constexpr int kAltoFicha = 720;

} // namespace

// The text for the clipboard is built once here from the product, so copying later needs no
// widget. The narrow look is also chosen once, from the window's width at this moment;
// geometriaPanel makes its own choice again from the area it is given.
FichaProveedorDialog::FichaProveedorDialog(QWidget *parent, const ProductoExterno &producto, bool autoCompartir)
    : DialogoSuperpuesto(parent), m_producto(producto), m_texto(FichaProducto::textoProveedor(producto)),
      m_autoCompartir(autoCompartir)
{
    setObjectName(u"fichaProveedorDialog"_s);
    const bool angosto = parent && parent->window()->width() < kAnchoEstrecho;
    QFrame *caja = panel();
    caja->setObjectName(u"panelFichaProveedor"_s);
    // The selector names this one frame, so the transparent background does not spread to the card
    // and the other frames inside it.
    caja->setStyleSheet(u"QFrame#panelFichaProveedor { background: transparent; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // The painted card
    m_tarjeta = new QFrame(caja);
    m_tarjeta->setObjectName(u"tarjetaProveedor"_s);
    m_tarjeta->setStyleSheet(u"QFrame#tarjetaProveedor { background: white; border-radius: 18px; }"_s);
    auto *tarjeta = new QVBoxLayout(m_tarjeta);
    // No margin at the top or sides, so the photo reaches the card's edges; its upper corners take
    // the same radius of 18 as the card's border.
    tarjeta->setContentsMargins(0, 0, 0, angosto ? 10 : 14);
    tarjeta->setSpacing(angosto ? 4 : 6);
    m_visor = new VisorFoto(m_tarjeta);
    m_visor->setRadioSuperior(18);
    // The card takes the photo's height once it is known.
    connect(m_visor, &VisorFoto::estadoCambiado, this, [this] { recolocar(); });
    m_visor->cargarDireccion(producto.imagenUrl);
    tarjeta->addWidget(m_visor);

    auto *tira = new QVBoxLayout;
    tira->setContentsMargins(angosto ? 12 : 18, 6, angosto ? 12 : 18, 0);
    tira->setSpacing(angosto ? 3 : 5);
    auto *fila = new QHBoxLayout;
    // Without a key there is no chip, and the stretch that follows still holds the price at the
    // right end.
    if (!producto.clave.isEmpty()) {
        auto *clave = new QLabel(producto.clave, m_tarjeta);
        clave->setObjectName(u"claveProveedor"_s);
        QFont mono(u"DejaVu Sans Mono"_s);
        mono.setPixelSize(angosto ? 11 : 12);
        mono.setBold(true);
        clave->setFont(mono);
        clave->setStyleSheet(u"color: white; background: %1; border-radius: 6px; padding: 3px 8px;"_s.arg(
            AppTheme::textoPrincipal().name()));
        fila->addWidget(clave);
    }
    fila->addStretch();
    auto *precio = etiquetaTexto(FormatoMx::moneda(producto.precio), angosto ? 18 : 22, 800, AppTheme::primario(), m_tarjeta);
    precio->setObjectName(u"precioProveedor"_s);
    fila->addWidget(precio);
    tira->addLayout(fila);
    // The wrapping width is the full card less the two side margins of 18: 500 - 36 = 464.
    const int ancho = kAnchoFicha - 36;
    const QFont fuenteDesc = AppTheme::fuente(angosto ? 14 : 16, 700);
    auto *descripcion = etiquetaTexto(textoEnLineas(producto.descripcion, fuenteDesc, ancho, 2), angosto ? 14 : 16, 700,
                             AppTheme::textoPrincipal(), m_tarjeta);
    descripcion->setObjectName(u"descripcionProveedor"_s);
    tira->addWidget(descripcion);
    auto *pie = new QHBoxLayout;
    pie->setSpacing(6);
    // An empty compatibility counts as universal, and a universal part gets no compatibility row,
    // only the mark at the right.
    const QString compat = producto.compatibilidades.isEmpty() ? FichaProducto::kUniversal : producto.compatibilidades;
    if (compat != FichaProducto::kUniversal) {
        pie->addWidget(Iconos::etiqueta(Icono::Moto, 16, AppTheme::textoSecundario(), m_tarjeta), 0, Qt::AlignTop);
        auto *textoCompat = etiquetaTexto(textoEnLineas(compat, AppTheme::fuente(angosto ? 12 : 13, 500), ancho - 90, 2),
                                 angosto ? 12 : 13, 500, AppTheme::textoSecundario(), m_tarjeta);
        textoCompat->setObjectName(u"compatProveedor"_s);
        pie->addWidget(textoCompat, 1);
    } else {
        pie->addStretch(1);
    }
    auto *marca = etiquetaTexto(u"Ravelto"_s, 11, 600, AppTheme::textoSugerencia(), m_tarjeta);
    pie->addWidget(marca, 0, Qt::AlignBottom);
    tira->addLayout(pie);
    tarjeta->addLayout(tira);
    column->addWidget(m_tarjeta);

    // Under the card, not painted
    auto *botones = new QHBoxLayout;
    botones->setSpacing(10);
    m_botonFoto = new QPushButton(Iconos::icon(Icono::Chat, 18, Qt::white), u"WhatsApp (Foto)"_s, caja);
    m_botonFoto->setObjectName(u"btnWhatsAppFoto"_s);
    m_botonFoto->setCursor(Qt::PointingHandCursor);
    m_botonFoto->setStyleSheet(u"QPushButton { background: #16A34A; color: white; border-radius: 10px; "
                               "min-height: 44px; min-width: 0px; font-weight: 700; }"
                               "QPushButton:disabled { background: #86C79C; }"_s);
    connect(m_botonFoto, &QPushButton::clicked, this, &FichaProveedorDialog::ejecutarCompartirFoto);
    botones->addWidget(m_botonFoto, 1);
    auto *copiar = new QPushButton(Iconos::icon(Icono::Copiar, 18, AppTheme::primario()), u"Copiar Datos"_s, caja);
    copiar->setObjectName(u"btnCopiarDatos"_s);
    copiar->setCursor(Qt::PointingHandCursor);
    copiar->setStyleSheet(u"QPushButton { background: white; color: %1; border-radius: 10px; min-height: 44px; "
                          "min-width: 0px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(copiar, &QPushButton::clicked, this, &FichaProveedorDialog::_copiarDatos);
    botones->addWidget(copiar, 1);
    column->addLayout(botones);

    // The close button belongs to no layout: geometriaPanel places it over the photo. It is a
    // child of the panel and not of the card, so the picture leaves it out.
    auto *cerrar = new QToolButton(caja);
    cerrar->setObjectName(u"btnCerrarFicha"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 20, Qt::white));
    cerrar->setFixedSize(36, 36);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setStyleSheet(u"QToolButton { background: rgba(17,24,39,0.85); border-radius: 18px; }"_s);
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
}

// Centres the panel in the area, as tall as its content asks for at that width, up to a limit. It
// also places the close button, because the final width is known only here.
QRect FichaProveedorDialog::geometriaPanel(const QSize &area) const
{
    const bool angosto = area.width() < kAnchoEstrecho;
    const int lados = angosto ? 10 : 16;
    const int arribaAbajo = angosto ? 14 : 24;
    const int ancho = qMin(kAnchoFicha, area.width() - 2 * lados);
    const int libre = area.height() - 2 * arribaAbajo;
    // A 400 x 800 area is narrow: the width is min(500, 380) = 380 and the height limit min(736,
    // 772) = 736. A 1280 x 800 area gives a width of 500 and a limit of min(720, 752) = 720.
    const int tope = angosto ? qMin(int(area.height() * 0.92), libre) : qMin(kAltoFicha, libre);
    const int alto = qMin(tope, panel()->layout()->totalHeightForWidth(ancho));
    if (auto *cerrar = panel()->findChild<QToolButton *>(u"btnCerrarFicha"_s)) {
        // 46 is the button's 36 plus a gap of 10 from the right edge. Raising it keeps it above
        // the card, which fills the same corner.
        cerrar->move(ancho - 46, 10);
        cerrar->raise();
    }
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

void FichaProveedorDialog::showEvent(QShowEvent *event)
{
    DialogoSuperpuesto::showEvent(event);
    if (!m_autoCompartir)
        return;
    // Cleared before the call is queued, so showing the dialog again does not start a second
    // share.
    m_autoCompartir = false;
    // After the first frame, as a tap would come.
    QMetaObject::invokeMethod(this, &FichaProveedorDialog::ejecutarCompartirFoto, Qt::QueuedConnection);
}

void FichaProveedorDialog::_copiarDatos()
{
    QGuiApplication::clipboard()->setText(m_texto);
    SnackBar::show(this, u"\U0001F4CB Datos de la refacción copiados (sin proveedor ni enlaces)"_s,
                   AppTheme::secundario(), 2000);
}

// Starts a share and returns at once; the rest happens in callbacks. They are tied to this dialog
// as their context.
void FichaProveedorDialog::ejecutarCompartirFoto()
{
    if (m_compartiendo)
        return;
    m_compartiendo = true;
    m_botonFoto->setEnabled(false);
    m_botonFoto->setIcon(QIcon());
    m_botonFoto->setText(u"Enviando..."_s);
    // With no address there is nothing to load, but the wait before the capture is the same.
    if (m_producto.imagenUrl.isEmpty()) {
        Temporizador::actual().unaVez(kEsperaPintadoMs, this, [this] { capturarYCompartir(); });
        return;
    }
    // The photo first (a failure to load it is no reason not to send the data).
    ImagenRemota::instance().cargar(this, m_producto.imagenUrl, [this](const QImage &) {
        // The image handed over is not used: the viewer in the card does its own loading. The wait
        // gives the event loop time to lay out and paint the card before it is captured.
        Temporizador::actual().unaVez(kEsperaPintadoMs, this, [this] { capturarYCompartir(); });
    });
}

QByteArray FichaProveedorDialog::pngTarjeta() const
{
    // The pixmap has 2.5 times the card's size in pixels, so a 500 x 600 card gives 1250 x 1500.
    // With the device pixel ratio set to match, the card is still drawn in its own coordinates and
    // fills the picture at the higher resolution.
    QPixmap imagen(m_tarjeta->size() * kEscalaCaptura);
    imagen.setDevicePixelRatio(kEscalaCaptura);
    imagen.fill(Qt::white); // chats show a transparent corner as black
    m_tarjeta->render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding gives an empty array, which capturarYCompartir takes as the sign of
    // failure.
    if (!imagen.save(&buffer, "PNG"))
        return {};
    return bytes;
}

void FichaProveedorDialog::capturarYCompartir()
{
    // The dialog may have been closed during the wait. Then the share ends with no picture and no
    // message.
    if (!m_tarjeta->isVisible())
        return terminarCompartir();
    const QByteArray png = pngTarjeta();
    if (png.isEmpty()) {
        qDebug() << "Error al capturar/compartir imagen: no se pudo codificar la tarjeta como PNG";
        SnackBar::show(this, u"Aviso al compartir imagen: no se pudo crear la imagen de la ficha"_s, AppTheme::error(),
                       3000);
        return terminarCompartir();
    }
    // The share sheet takes the bytes themselves: nothing is left on disk.
    const ShareFile archivo{FichaProducto::nombreFoto(m_producto.clave), u"image/png"_s, png};
    // The button stays locked until the share sheet reports back. Shared and Failed each show a
    // message; any other outcome just unlocks the button.
    ShareSheetClient::shareFiles(this, {archivo}, QString(), QString(), [this](ShareOutcome resultado) {
        if (resultado == ShareOutcome::Shared) {
            SnackBar::show(this, u"\U0001F4F8 Enviando foto de la ficha a WhatsApp..."_s, AppTheme::secundario(), 3000);
        } else if (resultado == ShareOutcome::Failed) {
            qDebug() << "Error al capturar/compartir imagen: el menú para compartir falló";
            SnackBar::show(this, u"Aviso al compartir imagen: no se pudo abrir el menú para compartir"_s,
                           AppTheme::error(), 3000);
        }
        terminarCompartir();
    });
}

// Undoes what ejecutarCompartirFoto did to the button. The icon and the text repeat those given in
// the constructor, so a change there has to be made here too.
void FichaProveedorDialog::terminarCompartir()
{
    m_compartiendo = false;
    m_botonFoto->setEnabled(true);
    m_botonFoto->setIcon(Iconos::icon(Icono::Chat, 18, Qt::white));
    m_botonFoto->setText(u"WhatsApp (Foto)"_s);
}
