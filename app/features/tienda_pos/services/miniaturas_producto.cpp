#include "features/tienda_pos/services/miniaturas_producto.h"

#include "database/database_helper.h"
#include "platform/http_client_factory.h"
#include "utils/producto_image_helper.h"

#include <QDir>
#include <QNetworkReply>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kWebTimeoutMs = 15000;
constexpr qint64 kWebBytesMaximos = 10 * 1024 * 1024; // as the supplier photos
constexpr int kGuardadas = 3000;                      // ~3000 × 100×100 px × 4 bytes: about 120 MB at most

QImage recortar(const QImage &imagen, int lado)
{
    if (imagen.isNull())
        return {};
    const QImage escalada = imagen.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return escalada.copy((escalada.width() - lado) / 2, (escalada.height() - lado) / 2, lado, lado)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

MiniaturasProducto::MiniaturasProducto(int ladoPx, QObject *parent)
    : QObject(parent), m_lado(ladoPx), m_listas(kGuardadas)
{
    m_hilos.setMaxThreadCount(2);
}

MiniaturasProducto::~MiniaturasProducto()
{
    // Their results are posted to this object: none may run past it.
    m_hilos.waitForDone();
}

void MiniaturasProducto::esperar()
{
    m_hilos.waitForDone();
}

QImage MiniaturasProducto::miniatura(const QString &referencia)
{
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || m_sinImagen.contains(ref) || m_pendientes.contains(ref))
        return {};
    if (const QImage *lista = m_listas.object(ref))
        return *lista;

    m_pendientes.insert(ref);
    const int lado = m_lado;
    if (const auto archivo = ProductoImageHelper::resolverArchivoLocal(ref)) {
        decodificar(ref, [archivo = *archivo, lado] { return recortar(QImage(archivo), lado); });
        return {};
    }
    if (const auto nombre = ProductoImageHelper::nombreLocal(ref)) {
        QString carpeta;
        try {
            carpeta = ProductoImageHelper::getFotosDirectory();
        } catch (const std::exception &) {
            terminar(ref, {});
            return {};
        }
        decodificar(ref, [archivo = QDir(carpeta).filePath(*nombre), lado] { return recortar(QImage(archivo), lado); });
        return {};
    }
    if (const auto bytes = ProductoImageHelper::decodeBase64(ref)) {
        decodificar(ref, [bytes = *bytes, lado] { return recortar(QImage::fromData(bytes), lado); });
        return {};
    }
    const QUrl url(DatabaseHelper::construirUrlImagen(ref));
    if (!url.isValid() || (url.scheme() != "http"_L1 && url.scheme() != "https"_L1)) {
        terminar(ref, {});
        return {};
    }
    if (!m_red)
        m_red = MyHttpOverrides::createHttpClient(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kWebTimeoutMs);
    QNetworkReply *reply = m_red->get(request);
    // A photo larger than any a card needs is not read to its end.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 recibidos, qint64 total) {
        if (recibidos > kWebBytesMaximos || total > kWebBytesMaximos)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, ref, lado] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return terminar(ref, {});
        decodificar(ref, [bytes = reply->readAll(), lado] { return recortar(QImage::fromData(bytes), lado); });
    });
    return {};
}

void MiniaturasProducto::decodificar(const QString &referencia, std::function<QImage()> leer)
{
    m_hilos.start([this, referencia, leer = std::move(leer)] {
        const QImage imagen = leer();
        QMetaObject::invokeMethod(
            this, [this, referencia, imagen] { terminar(referencia, imagen); }, Qt::QueuedConnection);
    });
}

void MiniaturasProducto::terminar(const QString &referencia, const QImage &imagen)
{
    m_pendientes.remove(referencia);
    if (imagen.isNull())
        m_sinImagen.insert(referencia);
    else
        m_listas.insert(referencia, new QImage(imagen));
    Q_EMIT lista(referencia);
}
