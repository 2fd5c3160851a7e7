/*
 * Downloads pictures from web addresses, with one job per trimmed address however many callers
 * wait for it. cargar records the caller, then uses the cached picture, refuses the address or
 * starts a download; the body is decoded on a pool thread and terminar hands the result to those
 * still waiting. The cache, waits and downloads have no lock, so cargar, enCache and soltar must
 * be called on this object's thread.
 */
#include "utils/imagen_remota.h"

#include "platform/http_client_factory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A limit on the summed costs that terminar assigns, not on the number of pictures: one under 8 MB
// costs 1, one of 10 MB costs 2.
constexpr int kEnCache = 40;

QImage decodificar(const QByteArray &bytes, int ladoMaximo)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // A small file can claim a huge picture: refuse what would take more than 256 MB.
    lector.setAllocationLimit(256);
    const QSize tamano = lector.size();
    if (tamano.isValid() && (tamano.width() > ladoMaximo || tamano.height() > ladoMaximo))
        lector.setScaledSize(tamano.scaled(ladoMaximo, ladoMaximo, Qt::KeepAspectRatio));
    QImage imagen = lector.read();
    if (imagen.isNull())
        return {};
    return imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

ImagenRemota::ImagenRemota(Limites limites, QObject *parent) : QObject(parent), m_limites(limites), m_cache(kEnCache)
{
    m_hilos.setMaxThreadCount(2);
}

ImagenRemota::~ImagenRemota()
{
    // Their results are posted to this object: none may run past it.
    m_hilos.waitForDone();
}

ImagenRemota &ImagenRemota::instance()
{
    // The application object owns the loader and deletes it; the QPointer then turns null, so no
    // dangling pointer is returned.
    static QPointer<ImagenRemota> unica;
    if (!unica)
        unica = new ImagenRemota(Limites{}, QCoreApplication::instance());
    return *unica;
}

bool ImagenRemota::direccionPermitida(const QString &direccion)
{
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == u"http" || esquema == u"https") && !url.host().isEmpty();
}

QImage ImagenRemota::enCache(const QString &direccion) const
{
    if (const QImage *imagen = m_cache.object(direccion.trimmed()))
        return *imagen;
    return {};
}

// Waits only for decodes: downloads go on, and finished results still need the event loop to reach
// terminar.
void ImagenRemota::esperar()
{
    m_hilos.waitForDone();
}

void ImagenRemota::cargar(QObject *contexto, const QString &direccion, std::function<void(QImage)> listo)
{
    const QString clave = direccion.trimmed();
    // Must be read before the append, which creates the entry. An existing entry means a job is
    // under way whose terminar will serve this caller too.
    const bool enCamino = m_esperas.contains(clave);
    m_esperas[clave].append({contexto, std::move(listo)});
    if (enCamino)
        return;
    if (const QImage *lista = m_cache.object(clave)) {
        // Queued so that `listo` runs after cargar returns. The image is captured by value because
        // the cache may drop its own before then.
        QMetaObject::invokeMethod(
            this, [this, clave, imagen = *lista] { terminar(clave, imagen); }, Qt::QueuedConnection);
        return;
    }
    if (!direccionPermitida(clave)) {
        QMetaObject::invokeMethod(
            this, [this, clave] { terminar(clave, {}); }, Qt::QueuedConnection);
        return;
    }
    if (!m_red) {
        m_red = MyHttpOverrides::createHttpClient(this);
        m_red->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    QNetworkRequest request{QUrl(clave, QUrl::StrictMode)};
    request.setTransferTimeout(m_limites.tiempoMs);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = m_red->get(request);
    m_descargas.insert(clave, reply);
    // The transfer timeout starts again whenever data moves, so a slow trickle could outlast it;
    // this timer limits the whole download and dies with the reply.
    auto *reloj = new QTimer(reply);
    reloj->setSingleShot(true);
    connect(reloj, &QTimer::timeout, reply, &QNetworkReply::abort);
    reloj->start(m_limites.tiempoMs);
    const qint64 maximo = m_limites.bytesMaximos;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, clave, maximo](qint64 recibidos, qint64 total) {
        // `total` is -1 when the server gives no length, so the bytes received are checked as
        // well. Aborting leads to the finished handler, which gives the callers a null image.
        if (recibidos > maximo || total > maximo)
            return reply->abort();
        Q_EMIT avance(clave, recibidos, total);
    });
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &destino) {
        // A redirect may not lead away from the web either.
        if (!direccionPermitida(destino.toString()))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, clave, maximo] {
        reply->deleteLater();
        m_descargas.remove(clave);
        const int estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || estado != 200)
            return terminar(clave, {});
        const QByteArray bytes = reply->readAll();
        if (bytes.isEmpty() || bytes.size() > maximo)
            return terminar(clave, {});
        const int lado = m_limites.ladoMaximo;
        // The bytes are captured by value because the reply is about to be deleted. The pool
        // thread only decodes; terminar is posted back to this object's thread.
        m_hilos.start([this, clave, bytes, lado] {
            const QImage imagen = decodificar(bytes, lado);
            QMetaObject::invokeMethod(
                this, [this, clave, imagen] { terminar(clave, imagen); }, Qt::QueuedConnection);
        });
    });
}

void ImagenRemota::soltar(QObject *contexto, const QString &direccion)
{
    const QString clave = direccion.trimmed();
    auto esperas = m_esperas.find(clave);
    if (esperas == m_esperas.end())
        return;
    // Waits whose context has died go too, so they can't keep a download alive.
    esperas->removeIf([contexto](const Espera &espera) { return !espera.contexto || espera.contexto == contexto; });
    if (!esperas->isEmpty())
        return;
    // The entry goes before the abort, whose finished handler then finds no one to call. Once
    // decoding has begun there is no reply to stop, and the picture still reaches the cache.
    m_esperas.erase(esperas);
    if (QPointer<QNetworkReply> reply = m_descargas.take(clave); reply && reply->isRunning())
        reply->abort();
}

void ImagenRemota::terminar(const QString &direccion, const QImage &imagen)
{
    if (!imagen.isNull() && !m_cache.contains(direccion))
        m_cache.insert(direccion, new QImage(imagen), qMax<qsizetype>(1, imagen.sizeInBytes() / (4 * 1024 * 1024)));
    // The list is taken out before any call: a `listo` may ask for the same address again, which
    // must open a new entry and not change the list being walked.
    const QList<Espera> esperas = m_esperas.take(direccion);
    for (const Espera &espera : esperas) {
        if (espera.contexto && espera.listo)
            espera.listo(imagen);
    }
}
