#include "features/tienda_pos/presentation/visor_foto.h"

#include "database/database_helper.h"
#include "features/tienda_pos/services/imagen_remota.h"
#include "theme/app_theme.h"
#include "utils/producto_image_helper.h"
#include "widgets/iconos.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>
#include <QWheelEvent>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kLadoMaximo = 1600;

QImage leerArchivo(const QString &ruta)
{
    QImageReader lector(ruta);
    lector.setAllocationLimit(256);
    lector.setAutoTransform(true);
    const QSize tamano = lector.size();
    if (tamano.isValid() && (tamano.width() > kLadoMaximo || tamano.height() > kLadoMaximo))
        lector.setScaledSize(tamano.scaled(kLadoMaximo, kLadoMaximo, Qt::KeepAspectRatio));
    return lector.read();
}
} // namespace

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
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) {
        m_estado = Estado::SinFoto;
        update();
        return;
    }
    // Which file or bytes a reference means is the photo helper's rule.
    std::function<QImage()> leer;
    if (const auto archivo = ProductoImageHelper::resolverArchivoLocal(ref)) {
        leer = [archivo = *archivo] { return leerArchivo(archivo); };
    } else if (const auto nombre = ProductoImageHelper::nombreLocal(ref)) {
        try {
            leer = [archivo = QDir(ProductoImageHelper::getFotosDirectory()).filePath(*nombre)] {
                return leerArchivo(archivo);
            };
        } catch (const std::exception &) {
            return fallar();
        }
    } else if (const auto bytes = ProductoImageHelper::decodeBase64(ref)) {
        leer = [bytes = *bytes] {
            QImage imagen = QImage::fromData(bytes);
            return imagen.width() > kLadoMaximo || imagen.height() > kLadoMaximo
                       ? imagen.scaled(kLadoMaximo, kLadoMaximo, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : imagen;
        };
    } else {
        const QString direccion = DatabaseHelper::construirUrlImagen(ref);
        // A stored reference that leads nowhere the program reads from is a photo that failed.
        if (direccion.isEmpty())
            return fallar();
        return cargarDireccion(direccion);
    }
    m_estado = Estado::Cargando;
    update();
    QPointer<VisorFoto> guardia(this);
    QThreadPool::globalInstance()->start([guardia, leer = std::move(leer)] {
        const QImage imagen = leer();
        // Handed back on the UI thread, and only to a viewer still there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guardia, imagen] {
                if (guardia)
                    imagen.isNull() ? guardia->fallar() : guardia->mostrar(imagen);
            },
            Qt::QueuedConnection);
    });
}

void VisorFoto::cargarDireccion(const QString &direccion, std::function<void(bool)> terminado)
{
    if (direccion.trimmed().isEmpty()) {
        m_estado = Estado::SinFoto;
        update();
        if (terminado)
            terminado(false);
        return;
    }
    m_estado = Estado::Cargando;
    update();
    ImagenRemota::instance().cargar(this, direccion, [this, terminado = std::move(terminado)](const QImage &imagen) {
        imagen.isNull() ? fallar() : mostrar(imagen);
        if (terminado)
            terminado(!imagen.isNull());
    });
}

void VisorFoto::mostrar(const QImage &imagen)
{
    m_imagen = imagen;
    m_estado = Estado::Imagen;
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
    const double proporcion =
        m_estado == Estado::Imagen && m_imagen.width() > 0 ? double(m_imagen.height()) / m_imagen.width() : 0.75;
    return qBound(200, int(ancho * proporcion), 560);
}

void VisorFoto::setZoom(double zoom)
{
    m_zoom = qBound(kZoomMinimo, zoom, kZoomMaximo);
    if (m_zoom <= 1.0)
        m_desplazamiento = {};
    update();
}

void VisorFoto::wheelEvent(QWheelEvent *event)
{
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
        marco.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, m_radio), m_radio, m_radio);
        p.setClipPath(marco);
    }
    p.fillRect(rect(), AppTheme::superficieSuave());
    if (m_estado == Estado::Imagen) {
        const QSizeF ajustada = QSizeF(m_imagen.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
        const QPointF centro = QPointF(width() / 2.0, height() / 2.0) + m_desplazamiento;
        p.setClipRect(rect(), Qt::IntersectClip);
        p.drawImage(QRectF(centro - QPointF(ajustada.width() / 2, ajustada.height() / 2), ajustada), m_imagen);
        return;
    }
    if (m_estado == Estado::Cargando) {
        p.setPen(QPen(AppTheme::primario(), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36), 90 * 16, -270 * 16);
        return;
    }
    const bool fallo = m_estado == Estado::Fallo;
    const QPixmap icono =
        Iconos::pixmap(fallo ? Icono::ImagenRota : Icono::Inventario, 56, AppTheme::textoSugerencia());
    const int y = height() / 2 - 44;
    p.drawPixmap((width() - 56) / 2, y, icono);
    p.setFont(AppTheme::fuente(14, 600));
    p.setPen(AppTheme::textoSecundario());
    p.drawText(QRect(0, y + 64, width(), 24), Qt::AlignCenter,
               fallo ? u"No se pudo cargar la imagen"_s : u"Sin fotografía registrada"_s);
}
