/*
 * Turns a photo reference into one of four states and paints the view from that state.
 * `setReferencia` drops the previous request, then settles on no photo, a cached picture or an
 * asynchronous load. Every outcome goes through `poner`, which stores state and image together,
 * shows or hides the placeholder and asks for a repaint. `paintEvent` only reads what was stored,
 * so a new state needs a branch there as well.
 */
#include "widgets/producto_image_view.h"

#include "theme/app_theme.h"
#include "utils/cargador_fotos.h"
#include "widgets/iconos.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QWidget *ProductoImageHelper::buildImage(const QString &reference, std::optional<double> width,
                                         std::optional<double> height, Fit fit, QWidget *placeholder)
{
    // The view is created without a parent: the caller has to place it in a layout or own it. A
    // given placeholder becomes a child of the view through the view's own layout.
    return new ProductoImageView(reference, width, height, fit, placeholder);
}

ProductoImageView::ProductoImageView(const QString &reference, std::optional<double> width,
                                     std::optional<double> height, ProductoImageHelper::Fit fit, QWidget *placeholder,
                                     QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height), m_fit(fit), m_placeholder(placeholder)
{
    setObjectName(u"productoImagen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_placeholder)
        layout->addWidget(m_placeholder);
    // The size counts only when both sides are given; with just one, the view is treated as having
    // none, here and in the other size checks.
    if (m_width && m_height)
        setFixedSize(int(*m_width), int(*m_height));
    setReferencia(reference);
}

QSize ProductoImageView::sizeHint() const
{
    if (m_width && m_height)
        return QSize(int(*m_width), int(*m_height));
    return QSize(64, 64);
}

QSize ProductoImageView::ladoCarga() const
{
    // Twice the shown size covers screens at 200 %; a view without a size gets the cap.
    if (m_width && m_height)
        return QSize(int(*m_width * 2), int(*m_height * 2));
    return {CargadorFotos::kLadoMaximo, CargadorFotos::kLadoMaximo};
}

void ProductoImageView::setReferencia(const QString &reference)
{
    CargadorFotos &cargador = CargadorFotos::instance();
    // Comes first so that it also runs on the paths that return early, for an empty reference or a
    // cached picture.
    cargador.soltar(this);
    m_referencia = reference.trimmed();
    if (m_referencia.isEmpty())
        return poner(Estado::SinFoto);
    const auto ajuste = m_fit == ProductoImageHelper::Fit::Cover ? CargadorFotos::Ajuste::Recortar
                                                                  : CargadorFotos::Ajuste::Contener;
    // A null image means the cache has nothing for this reference, size and fit. A hit goes
    // straight to `Imagen`, so the placeholder doesn't flash in between.
    const QImage lista = cargador.enCache(m_referencia, ladoCarga(), ajuste);
    if (!lista.isNull())
        return poner(Estado::Imagen, lista);
    // Set before the request, so that an answer can't be overwritten by the loading state, however
    // soon it arrives.
    poner(Estado::Cargando);
    cargador.cargar(this, m_referencia, ladoCarga(), ajuste, [this](const QImage &imagen) {
        poner(imagen.isNull() ? Estado::Fallo : Estado::Imagen, imagen);
    });
}

QPixmap ProductoImageView::boxIcon(int size, const QColor &color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline grows with the icon but never gets thinner than 1.5: size 56 gives 4, size 14
    // gives 1.5.
    QPen pen(color, qMax(1.5, size / 14.0));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const double s = size;
    QPainterPath box;
    box.moveTo(s * 0.5, s * 0.12);
    box.lineTo(s * 0.88, s * 0.3);
    box.lineTo(s * 0.88, s * 0.72);
    box.lineTo(s * 0.5, s * 0.9);
    box.lineTo(s * 0.12, s * 0.72);
    box.lineTo(s * 0.12, s * 0.3);
    box.closeSubpath();
    painter.drawPath(box);
    painter.drawLine(QPointF(s * 0.12, s * 0.3), QPointF(s * 0.5, s * 0.48));
    painter.drawLine(QPointF(s * 0.88, s * 0.3), QPointF(s * 0.5, s * 0.48));
    painter.drawLine(QPointF(s * 0.5, s * 0.48), QPointF(s * 0.5, s * 0.9));
    return pixmap;
}

void ProductoImageView::poner(Estado estado, const QImage &image)
{
    m_estado = estado;
    // Callers that pass no image clear the old one, so a previous photo isn't kept after the
    // reference changes.
    m_image = image;
    // The caller's placeholder stands for "no photo yet": with no reference and while loading.
    if (m_placeholder)
        m_placeholder->setVisible(estado == Estado::SinFoto || estado == Estado::Cargando);
    update();
    Q_EMIT estadoCambiado();
}

void ProductoImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_estado == Estado::Imagen) {
        // For a 200x100 photo in a 100x100 view, Cover gives a 200x100 target at x = -50, with the
        // sides clipped; otherwise the target is 100x50 at y = 25.
        const QSize target = m_image.size().scaled(
            size(), m_fit == ProductoImageHelper::Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRect rect((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                         target.height());
        painter.setClipRect(this->rect());
        painter.drawImage(rect, m_image);
        return;
    }
    // The placeholder is a child widget and paints itself; an icon here would show behind it.
    if (m_placeholder && m_placeholder->isVisible())
        return;
    int size = 26;
    // The icon takes 45 % of the shorter side. A fixed 50x80 view gets 22; a view without a size
    // is measured as it stands and kept within 20 to 96, so 64x64 gives 28 and 300x300 gives 96.
    if (m_width && m_height)
        size = int(0.45 * qMin(*m_width, *m_height));
    else
        size = qBound(20, int(0.45 * qMin(width(), height())), 96);
    QPixmap icon;
    if (m_estado == Estado::Fallo)
        icon = Iconos::pixmap(Icono::ImagenRota, size, AppTheme::textoSugerencia());
    else if (m_estado == Estado::Cargando)
        icon = boxIcon(size, AppTheme::lineaFina());  // neutral: the box, faint
    else
        icon = boxIcon(size, AppTheme::primario());
    painter.drawPixmap((width() - size) / 2, (height() - size) / 2, icon);
}
