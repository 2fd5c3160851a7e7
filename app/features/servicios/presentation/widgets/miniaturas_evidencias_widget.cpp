/*
 * Shows a card with a titled, scrolling strip of photo tiles and, when editable, controls to add
 * and remove them. setFotos is the centre: it stores the list, updates the heading and replaces
 * the whole body with a strip, an invitation to add photos, or nothing. Taps on add and remove
 * only emit signals; the list shown changes when setFotos is called again. Tiles decode their own
 * photo on first paint, while a tap opens the gallery with the full stored list.
 */
#include "miniaturas_evidencias_widget.h"

#include "galeria_fotos_dialog.h"
#include "theme/app_theme.h"
#include "utils/imagen_foto.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from other files' helpers.
namespace MiniaturasDetalle {

// Tile size in logical pixels, shared by the photo tiles, the add tile, the remove button's
// position and the strip's height.
constexpr int kAncho = 104;
constexpr int kAlto = 136;

// The photo decoded near the size that fills `lado`: a JPEG is then decoded at a fraction of
// its size, several times faster than whole and scaled after.
QImage leerParaLlenar(const QByteArray &bytes, const QSize &lado)
{
    // The reader only points to this buffer, so the buffer is declared first and stays open until
    // read() returns.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // Taken from the image header without decoding the pixels; formats that cannot tell give an
    // invalid size and are read whole.
    const QSize tamano = lector.size();
    // Only shrinks, and only when both sides exceed the target. For a 104x136 target, a 4000x3000
    // photo is read at 181x136, while one of 90x3000 is read whole and left to the caller to
    // scale.
    if (tamano.isValid() && tamano.width() > lado.width() && tamano.height() > lado.height())
        lector.setScaledSize(tamano.scaled(lado, Qt::KeepAspectRatioByExpanding));
    return lector.read();
}

// One portrait tile: the photo cropped to fill (or a grey tile with a broken mark), a dark
// fade at the foot with "#n" and a zoom mark.
class Miniatura : public Pulsable {
public:
    // Keeps only the text of the photo; building a long strip therefore costs no decoding.
    Miniatura(const QString &foto, int indice, QWidget *parent) : Pulsable(parent), m_indice(indice), m_fuente(foto)
    {
        setObjectName(u"miniaturaFoto"_s);
        setProperty("indice", indice);
        setFixedSize(kAncho, kAlto);
        setToolTip(u"Ver en pantalla completa"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Decoded when first shown: a screen opens without decoding the photos below its fold.
        if (!m_leida)
            leer();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath forma;
        // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
        // tile.
        forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // The clip rounds the photo, the fade and the badge together, so none of them has to
        // follow the corners itself.
        p.setClipPath(forma);
        if (m_foto.isNull()) {
            p.fillRect(rect(), QColor(0xE5, 0xE7, 0xEB));
            p.drawPixmap((width() - 36) / 2, (height() - 36) / 2 - 12,
                         Iconos::pixmap(Icono::ImagenRota, 36, AppTheme::textoSugerencia()));
        } else {
            p.drawPixmap(rect(), m_foto);
        }
        // The fade covers the bottom 44 px, from y = 92 to 136, so the white number and mark stay
        // readable over a bright photo.
        QLinearGradient fade(0, height() - 44, 0, height());
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 170));
        p.fillRect(QRect(0, height() - 44, width(), 44), fade);
        // The badge "#n" and the zoom mark.
        const QString numero = u"#%1"_s.arg(m_indice + 1);
        p.setFont(AppTheme::fuente(11, 800));
        // The badge widens with its number, leaving 6 px on each side of the text, so "#10" fits
        // as well as "#1".
        const int anchoNumero = p.fontMetrics().horizontalAdvance(numero) + 12;
        const QRectF insignia(6, height() - 26, anchoNumero, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawRoundedRect(insignia, 10, 10);
        p.setPen(Qt::white);
        p.drawText(insignia, Qt::AlignCenter, numero);
        p.drawPixmap(width() - 24, height() - 25, Iconos::pixmap(Icono::Ampliar, 18, Qt::white));
        // The outline runs along the clip's own edge, so with the clip still on its outer half
        // would be cut off.
        p.setClipping(false);
        p.setPen(QPen(AppTheme::lineaFina(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }

private:
    // Decodes the stored text once and leaves a pixmap of exactly the tile's size, or a null one
    // that paintEvent shows as the broken tile.
    void leer()
    {
        // Set before the attempt, so a photo that fails is not decoded again on every repaint.
        m_leida = true;
        const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(m_fuente);
        // The text is no longer needed by the tile; the gallery is given the widget's own list
        // instead.
        m_fuente.clear();
        const qreal escala = devicePixelRatioF();
        // Works in device pixels: on a screen with scale 2 the target is 208x272, so the photo
        // stays sharp.
        const QSize lado = QSize(kAncho, kAlto) * escala;
        const QImage imagen = bytes ? leerParaLlenar(*bytes, lado) : QImage();
        setProperty("rota", imagen.isNull());
        if (!imagen.isNull()) {
            // The reader may return a larger or smaller image than the target, so it is scaled to
            // cover it and the middle is cut out. At scale 1 an image of 181x136 is copied from x
            // = 38, losing both sides equally.
            const QImage lleno = imagen.scaled(lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            m_foto = QPixmap::fromImage(lleno.copy((lleno.width() - lado.width()) / 2,
                                                   (lleno.height() - lado.height()) / 2, lado.width(), lado.height()));
            // Marks the pixels as device pixels, so 208x272 at scale 2 counts as 104x136 when
            // drawn.
            m_foto.setDevicePixelRatio(escala);
        }
    }

    int m_indice = 0;
    QString m_fuente; // the photo as stored, until it is decoded
    bool m_leida = false;
    QPixmap m_foto;
};

// The tile at the strip's end and the wide placeholder: both add photos.
Pulsable *mosaicoAgregar(const QString &nombre, QWidget *parent)
{
    auto *tile = new Pulsable(parent);
    tile->setObjectName(nombre);
    // The rule names this one object because labels inside it are QFrames too and would otherwise
    // get the dashed border as well.
    tile->setStyleSheet(u"QFrame#%1 { background: %2; border: 2px dashed %3; border-radius: 12px; }"
                        "QFrame#%1:hover { background: %4; }"_s.arg(nombre, AppTheme::verdeClaro().name(),
                                                                    AppTheme::menta().name(),
                                                                    AppTheme::resaltado().name()));
    return tile;
}

} // namespace MiniaturasDetalle

// Builds the parts that stay for the widget's life: card, heading, optional add button and
// subtitle. The body is left to setFotos, which swaps it on each call.
MiniaturasEvidenciasWidget::MiniaturasEvidenciasWidget(const QString &titulo, const QString &subtitulo, bool editable,
                                                       QWidget *parent)
    : QWidget(parent), m_titulo(titulo), m_editable(editable)
{
    using namespace MiniaturasDetalle;
    setObjectName(u"miniaturasEvidencias"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);

    m_tarjeta = new QFrame(this);
    m_tarjeta->setObjectName(u"tarjetaFotos"_s);
    m_tarjeta->setStyleSheet(
        u"QFrame#tarjetaFotos { background: white; border: 1px solid %1; border-radius: 18px; }"_s.arg(
            AppTheme::lineaFina().name()));
    auto *columna = new QVBoxLayout(m_tarjeta);
    columna->setContentsMargins(18, 16, 18, 16);
    columna->setSpacing(8);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(10);
    cabeza->addWidget(Iconos::etiqueta(Icono::Camara, 20, AppTheme::primario(), m_tarjeta), 0, Qt::AlignTop);
    m_encabezado = etiquetaTexto(QString(), 14, 800, AppTheme::textoPrincipal(), m_tarjeta);
    m_encabezado->setObjectName(u"tituloMiniaturas"_s);
    m_encabezado->setWordWrap(true);
    cabeza->addWidget(m_encabezado, 1);
    if (editable) {
        auto *agregar = new QPushButton(u"+ Agregar"_s, m_tarjeta);
        agregar->setObjectName(u"btnAgregarFotos"_s);
        agregar->setCursor(Qt::PointingHandCursor);
        agregar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        agregar->setStyleSheet(
            u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 10px; "
            "min-height: 32px; min-width: 0px; padding: 0px 12px; font-size: 13px; font-weight: 700; }"
            "QPushButton:hover { background: %2; }"_s.arg(AppTheme::primario().name(), AppTheme::verdeClaro().name()));
        // The click is passed straight on as the widget's own signal; choosing or taking the photo
        // is up to whoever is connected.
        connect(agregar, &QPushButton::clicked, this, &MiniaturasEvidenciasWidget::agregarPedido);
        cabeza->addWidget(agregar, 0, Qt::AlignVCenter);
    }
    columna->addLayout(cabeza);
    if (!subtitulo.isEmpty()) {
        auto *sub = etiquetaTexto(subtitulo, 12, 400, AppTheme::textoSecundario(), m_tarjeta);
        sub->setObjectName(u"subtituloMiniaturas"_s);
        sub->setWordWrap(true);
        columna->addWidget(sub);
    }

    // A layout of its own for the part that changes, so that replacing the body never disturbs the
    // heading above it.
    m_cuerpo = new QVBoxLayout;
    m_cuerpo->setContentsMargins(0, 4, 0, 0);
    columna->addLayout(m_cuerpo);
    exterior->addWidget(m_tarjeta);
    // Starts from the empty state through the normal path, which needs the heading, card and body
    // layout created above. The heading then reads the title followed by "(0)".
    setFotos({});
}

// Rebuilds the body from scratch rather than editing it, so tile numbers and the indexes held by
// their actions match the new list even after a photo is removed from the middle.
void MiniaturasEvidenciasWidget::setFotos(const QStringList &fotosBase64)
{
    using namespace MiniaturasDetalle;
    m_fotos = fotosBase64;
    m_encabezado->setText(u"%1 (%2)"_s.arg(m_titulo).arg(m_fotos.size()));
    // Read-only and empty: nothing at all.
    m_tarjeta->setVisible(m_editable || !m_fotos.isEmpty());
    if (m_contenido) {
        m_cuerpo->removeWidget(m_contenido);
        // Later: a tap on one of its tiles may be what brought this call.
        m_contenido->hide();
        m_contenido->deleteLater();
        // Cleared because the read-only empty case returns without making a new body, and the next
        // call must not touch the old one.
        m_contenido = nullptr;
    }
    if (m_fotos.isEmpty()) {
        if (!m_editable)
            return;
        Pulsable *vacio = mosaicoAgregar(u"placeholderFotos"_s, m_tarjeta);
        vacio->setMinimumHeight(120);
        auto *col = new QVBoxLayout(vacio);
        col->setContentsMargins(16, 16, 16, 16);
        col->setSpacing(6);
        col->addWidget(Iconos::etiqueta(Icono::AgregarFoto, 32, AppTheme::verdeMedio(), vacio), 0, Qt::AlignHCenter);
        auto *principal = etiquetaTexto(u"Toca aquí para capturar o subir fotografías del vehículo"_s, 13, 700,
                                        AppTheme::primario(), vacio);
        principal->setAlignment(Qt::AlignCenter);
        principal->setWordWrap(true);
        col->addWidget(principal);
        auto *segundo =
            etiquetaTexto(u"Se guardarán como miniaturas interactivas y se imprimirán en el reporte de servicio"_s, 11,
                          400, AppTheme::textoSecundario(), vacio);
        segundo->setAlignment(Qt::AlignCenter);
        segundo->setWordWrap(true);
        col->addWidget(segundo);
        // The guarded pointer turns null if this widget is destroyed, so an action run after that
        // does nothing.
        vacio->setAccion([self = QPointer(this)] {
            if (self)
                emit self->agregarPedido();
        });
        m_contenido = vacio;
        m_cuerpo->addWidget(vacio);
        return;
    }

    // From here there is at least one photo. Tiles are children of the row, and the row goes to
    // the scroll area, so dropping m_contenido later removes them all.
    auto *tira = new QScrollArea(m_tarjeta);
    tira->setObjectName(u"tiraMiniaturas"_s);
    tira->setWidgetResizable(true);
    tira->setFrameShape(QFrame::NoFrame);
    tira->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tira->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tira->setStyleSheet(u"QScrollArea { background: transparent; border: none; }"_s);
    auto *fila = new QWidget;
    fila->setObjectName(u"filaMiniaturas"_s);
    fila->setStyleSheet(u"QWidget#filaMiniaturas { background: transparent; }"_s);
    auto *capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    for (int i = 0; i < m_fotos.size(); ++i) {
        auto *tile = new Miniatura(m_fotos.at(i), i, fila);
        tile->setAccion([self = QPointer(this), i] {
            // Passes the whole list and this tile's index, so the gallery opens on the tapped
            // photo and can page to the others. The list is read at the moment of the tap.
            if (self)
                GaleriaFotosDialog::show(self, self->m_fotos, self->m_titulo, i);
        });
        if (m_editable) {
            // A child of the tile placed by hand, over the painted photo: x is 104 - 26 - 6 = 72,
            // which leaves 6 px to the top and right edges. As a button it takes its own clicks,
            // so removing does not also open the gallery.
            auto *quitar = new QPushButton(Iconos::icon(Icono::Cerrar, 14, Qt::white), QString(), tile);
            quitar->setObjectName(u"btnQuitarFoto"_s);
            quitar->setToolTip(u"Quitar foto"_s);
            quitar->setCursor(Qt::PointingHandCursor);
            quitar->setFixedSize(26, 26);
            quitar->move(kAncho - 26 - 6, 6);
            quitar->setStyleSheet(u"QPushButton { background: %1; border: 2px solid white; border-radius: 13px; "
                                  "min-width: 0px; min-height: 0px; padding: 0px; }"_s.arg(AppTheme::error().name()));
            // Only reports the position, counted from 0, while the badge on the tile counts from
            // 1. The tile stays until setFotos brings the shorter list.
            connect(quitar, &QPushButton::clicked, this, [this, i] { emit eliminarPedido(i); });
        }
        capa->addWidget(tile);
    }
    // Keeps an add control at the end of a filled strip, the same size as a photo tile and
    // emitting the same signal as the heading button.
    if (m_editable) {
        Pulsable *mas = mosaicoAgregar(u"btnMasFoto"_s, fila);
        mas->setFixedSize(kAncho, kAlto);
        auto *col = new QVBoxLayout(mas);
        col->setSpacing(4);
        col->addStretch(1);
        col->addWidget(Iconos::etiqueta(Icono::AgregarFoto, 28, AppTheme::verdeMedio(), mas), 0, Qt::AlignHCenter);
        auto *leyenda = etiquetaTexto(u"+ Foto"_s, 12, 700, AppTheme::primario(), mas);
        leyenda->setAlignment(Qt::AlignCenter);
        col->addWidget(leyenda);
        col->addStretch(1);
        mas->setAccion([self = QPointer(this)] {
            if (self)
                emit self->agregarPedido();
        });
        capa->addWidget(mas);
    }
    // Takes up the spare width, so a few tiles stay together on the left.
    capa->addStretch(1);
    tira->setWidget(fila);
    // The strip is as tall as a tile plus room for its scroll bar.
    tira->setFixedHeight(kAlto + tira->horizontalScrollBar()->sizeHint().height() + 4);
    m_contenido = tira;
    m_cuerpo->addWidget(tira);
}

// Returns the texts last given to setFotos, in the same order and including those that could not
// be decoded.
QStringList MiniaturasEvidenciasWidget::fotos() const
{
    return m_fotos;
}
