/*
 * Drives one photo through four states: cargar sets SinFoto or Cargando, and the loader's callback
 * ends in mostrar (Imagen) or fallar (Fallo). Painting, height and wheel handling all branch on
 * that state, so it is set before any repaint is asked for. Zoom and drag offset are kept apart
 * from the image and only scale and shift it when painted.
 */
#include "features/tienda_pos/presentation/visor_foto.h"

#include "theme/app_theme.h"
#include "utils/cargador_fotos.h"
#include "widgets/iconos.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

VisorFoto::VisorFoto(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"visorFoto"_s);
    setMinimumHeight(160);
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void VisorFoto::cargarReferencia(const QString &referencia)
{
    cargar(referencia, {});
}

void VisorFoto::cargarDireccion(const QString &direccion, std::function<void(bool)> terminado)
{
    cargar(direccion, std::move(terminado));
}

void VisorFoto::cargar(const QString &referencia, std::function<void(bool)> terminado)
{
    CargadorFotos &cargador = CargadorFotos::instance();
    // Comes before the blank check, so an earlier request is let go even when the new reference is
    // empty.
    cargador.soltar(this);
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) {
        m_estado = Estado::SinFoto;
        update();
        if (terminado)
            terminado(false);
        return;
    }
    m_estado = Estado::Cargando;
    update();
    // Every form a reference may take, and what it may read, is the loader's rule.
    const QSize lado(CargadorFotos::kLadoMaximo, CargadorFotos::kLadoMaximo);
    // The state changes before `terminado` is told, so a caller that reads estado() there already
    // finds Imagen or Fallo.
    cargador.cargar(this, ref, lado, CargadorFotos::Ajuste::Contener,
                    [this, terminado = std::move(terminado)](const QImage &imagen) {
                        imagen.isNull() ? fallar() : mostrar(imagen);
                        if (terminado)
                            terminado(!imagen.isNull());
                    });
}

void VisorFoto::mostrar(const QImage &imagen)
{
    m_imagen = imagen;
    m_estado = Estado::Imagen;
    // heightForWidth depends on the image's shape, so the layout has to ask again.
    updateGeometry();
    update();
    Q_EMIT estadoCambiado();
}

void VisorFoto::fallar()
{
    m_imagen = QImage();
    m_estado = Estado::Fallo;
    updateGeometry();
    update();
    Q_EMIT estadoCambiado();
}

int VisorFoto::heightForWidth(int ancho) const
{
    // At width 420 a 1200×900 photo gives 315; a 600×1200 one gives 840, cut to 560.
    const double proporcion =
        m_estado == Estado::Imagen && m_imagen.width() > 0 ? double(m_imagen.height()) / m_imagen.width() : 0.75;
    return qBound(200, int(ancho * proporcion), 560);
}

void VisorFoto::setZoom(double zoom)
{
    // At 1.0 or less the whole photo fits, so the drag offset is dropped and the photo is centred
    // again.
    m_zoom = qBound(m_zoomMinimo, zoom, kZoomMaximo);
    if (m_zoom <= 1.0)
        m_desplazamiento = {};
    update();
}

void VisorFoto::wheelEvent(QWheelEvent *event)
{
    // Without a photo the base class ignores the event, which lets a scrolling parent take it.
    if (m_estado != Estado::Imagen)
        return QWidget::wheelEvent(event);
    setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15));
    event->accept();
}

void VisorFoto::mousePressEvent(QMouseEvent *event)
{
    m_arrastre = event->position();
    QWidget::mousePressEvent(event);
}

void VisorFoto::mouseMoveEvent(QMouseEvent *event)
{
    if (m_estado == Estado::Imagen && (event->buttons() & Qt::LeftButton) && m_zoom > 1.0) {
        // Adds only the movement since the last event, so the origin must move along: 100 → 110 →
        // 130 adds 10, then 20.
        m_desplazamiento += event->position() - m_arrastre;
        m_arrastre = event->position();
        update();
    }
}

void VisorFoto::mouseDoubleClickEvent(QMouseEvent *)
{
    setZoom(m_zoom > 1.0 ? 1.0 : 2.0);
}

void VisorFoto::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radio > 0) {
        QPainterPath marco;
        // The frame reaches `m_radio` below the widget, which puts its lower round corners out of
        // sight and rounds the top ones only.
        marco.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, m_radio), m_radio, m_radio);
        p.setClipPath(marco);
    }
    p.fillRect(rect(), AppTheme::superficieSuave());
    if (m_estado == Estado::Imagen) {
        const QSizeF ajustada = QSizeF(m_imagen.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
        const QPointF centro = QPointF(width() / 2.0, height() / 2.0) + m_desplazamiento;
        // Intersecting keeps the rounded frame; the default operation would replace it.
        p.setClipRect(rect(), Qt::IntersectClip);
        p.drawImage(QRectF(centro - QPointF(ajustada.width() / 2, ajustada.height() / 2), ajustada), m_imagen);
        return;
    }
    if (m_estado == Estado::Cargando) {
        p.setPen(QPen(AppTheme::primario(), 4, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: from twelve o'clock, three quarters of a turn
        // clockwise.
        p.drawArc(QRectF(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36), 90 * 16, -270 * 16);
        return;
    }
    const bool fallo = m_estado == Estado::Fallo;
    const QPixmap icono =
        Iconos::pixmap(fallo ? Icono::ImagenRota : Icono::Inventario, 56, AppTheme::textoSugerencia());
    // Icon, gap and text take 56 + 8 + 24 = 88 pixels, hence half of that above the centre.
    const int y = height() / 2 - 44;
    p.drawPixmap((width() - 56) / 2, y, icono);
    p.setFont(AppTheme::fuente(14, 600));
    p.setPen(AppTheme::textoSecundario());
    p.drawText(QRect(0, y + 64, width(), 24), Qt::AlignCenter,
               fallo ? u"No se pudo cargar la imagen"_s : u"Sin fotografía registrada"_s);
}
