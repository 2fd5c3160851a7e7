#include "widgets/producto_image_view.h"

#include "database/database_helper.h"
#include "platform/http_client_factory.h"

#include <QDir>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kWebTimeoutMs = 15000;
constexpr qint64 kWebBytesMaximos = 10 * 1024 * 1024; // as the supplier photos
} // namespace

QWidget *ProductoImageHelper::buildImage(const QString &reference, std::optional<double> width,
                                         std::optional<double> height, Fit fit, QWidget *placeholder)
{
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
    if (m_width && m_height)
        setFixedSize(int(*m_width), int(*m_height));
    load(reference.trimmed());
}

QSize ProductoImageView::sizeHint() const
{
    if (m_width && m_height)
        return QSize(int(*m_width), int(*m_height));
    return QSize(64, 64);
}

QPixmap ProductoImageView::boxIcon(int size, const QColor &color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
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

void ProductoImageView::load(const QString &reference)
{
    if (reference.isEmpty())
        return showFallback();
    if (const auto file = ProductoImageHelper::resolverArchivoLocal(reference)) {
        const QImage image(*file);
        return image.isNull() ? showFallback() : showImage(image);
    }
    if (ProductoImageHelper::nombreLocal(reference)) {
        try {
            const QString folder = ProductoImageHelper::getFotosDirectory();
            const QImage image(QDir(folder).filePath(*ProductoImageHelper::nombreLocal(reference)));
            return image.isNull() ? showFallback() : showImage(image);
        } catch (const std::exception &) {
            return showFallback();
        }
    }
    if (const auto bytes = ProductoImageHelper::decodeBase64(reference)) {
        const QImage image = QImage::fromData(*bytes);
        return image.isNull() ? showFallback() : showImage(image);
    }
    const QString address = DatabaseHelper::construirUrlImagen(reference);
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || (url.scheme() != "http"_L1 && url.scheme() != "https"_L1))
        return showFallback();

    showFallback();
    m_network = MyHttpOverrides::createHttpClient(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kWebTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // A photo larger than any a view needs is not read to its end.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 recibidos, qint64 total) {
        if (recibidos > kWebBytesMaximos || total > kWebBytesMaximos)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QImage image = QImage::fromData(reply->readAll());
        if (!image.isNull())
            showImage(image);
    });
}

void ProductoImageView::showImage(const QImage &image)
{
    m_image = image;
    if (m_placeholder)
        m_placeholder->hide();
    update();
}

void ProductoImageView::showFallback()
{
    m_image = QImage();
    if (m_placeholder)
        m_placeholder->show();
    update();
}

void ProductoImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull()) {
        if (m_placeholder)
            return;
        int size = 26;
        if (m_width && m_height)
            size = int(0.45 * qMin(*m_width, *m_height));
        const QPixmap icon = boxIcon(size, palette().color(QPalette::PlaceholderText));
        painter.drawPixmap((width() - size) / 2, (height() - size) / 2, icon);
        return;
    }
    const QSize target = m_image.size().scaled(
        size(), m_fit == ProductoImageHelper::Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRect rect((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(), target.height());
    painter.setClipRect(this->rect());
    painter.drawImage(rect, m_image);
}
