/*
 * Loads product photos by reference, whether a local file, inline Base64 or a web address, and
 * delivers them scaled to the asked size. cargar registers the waiter under a key, looks in the
 * cache, and otherwise classifies the reference and starts a job; terminar stores the result and
 * answers those waiting on that key. The cache, the waiting lists and the download addresses have
 * no lock: they belong to this object's thread, and pool jobs reach them only through queued
 * calls.
 */
#include "utils/cargador_fotos.h"

#include "database/database_helper.h"
#include "utils/imagen_remota.h"
#include "utils/producto_image_helper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts decodes made on the application's thread, where they would stall the interface.
std::atomic<int> g_enHiloUi{0};

constexpr qint64 kCacheKb = 96 * 1024;  // about 96 MB of decoded pictures

// Looks at the alphabet only, not at length or padding, and accepts an empty text; clasificar asks
// for 60 characters first.
bool esBase64(const QString &texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        const bool valido = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
                            || u == '/' || u == '=' || u == '\n' || u == '\r' || u == ' ';
        if (!valido)
            return false;
    }
    return true;
}

// Without a usable size the largest square is taken, so a view not yet laid out still gets a
// picture.
QSize limitar(QSize lado)
{
    if (!lado.isValid() || lado.isEmpty())
        return {CargadorFotos::kLadoMaximo, CargadorFotos::kLadoMaximo};
    return lado.boundedTo({CargadorFotos::kLadoMaximo, CargadorFotos::kLadoMaximo});
}

// A picture already decoded (a web photo) brought to the asked size.
QImage ajustar(QImage imagen, QSize lado, CargadorFotos::Ajuste ajuste)
{
    if (imagen.isNull())
        return {};
    // Cropping shrinks until the box is covered, then cuts the centre: 266x200 for a 200x200 box
    // loses 33 pixels on each side. A smaller picture is never enlarged, since `corte` is bounded
    // by its own size.
    if (ajuste == CargadorFotos::Ajuste::Recortar) {
        if (imagen.width() > lado.width() || imagen.height() > lado.height())
            imagen = imagen.scaled(lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QSize corte = lado.boundedTo(imagen.size());
        imagen = imagen.copy((imagen.width() - corte.width()) / 2, (imagen.height() - corte.height()) / 2,
                             corte.width(), corte.height());
    } else if (imagen.width() > lado.width() || imagen.height() > lado.height()) {
        imagen = imagen.scaled(lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CargadorFotos::CargadorFotos(QObject *parent) : QObject(parent), m_cache(kCacheKb)
{
    // Half the cores, between 2 and 4 threads: 2 cores give 2, 6 give 3 and 16 give 4.
    m_hilos.setMaxThreadCount(qBound(2, QThread::idealThreadCount() / 2, 4));
    connect(&ImagenRemota::instance(), &ImagenRemota::avance, this, &CargadorFotos::avance);
}

CargadorFotos::~CargadorFotos()
{
    // Their results are posted to this object: none may run past it.
    m_hilos.waitForDone();
}

CargadorFotos &CargadorFotos::instance()
{
    // The loader is a child of the application object and dies with it. The QPointer then turns
    // null, and a later call builds a new one instead of returning a dangling reference.
    static QPointer<CargadorFotos> unico;
    if (!unico)
        unico = new CargadorFotos(QCoreApplication::instance());
    return *unico;
}

int CargadorFotos::decodificadasEnHiloUi()
{
    return g_enHiloUi.load();
}

// The order of the tests matters. A data: text contains a colon, so it must be recognised before
// the refusal of bare names with one. A name such as foto.jpg is not taken for Base64, because the
// dot is outside its alphabet.
CargadorFotos::Origen CargadorFotos::clasificar(const QString &referencia)
{
    const QString ref = referencia.trimmed();
    if (ref.isEmpty())
        return {};
    if (ref.startsWith(QLatin1String(ProductoImageHelper::kLocalPrefix))) {
        const auto nombre = ProductoImageHelper::nombreLocal(ref);
        QString carpeta = ProductoImageHelper::cachedFolder();
        // The folder is looked up only when none is cached yet; if that throws, the photo is
        // refused rather than the error reaching the view.
        if (nombre && carpeta.isEmpty()) {
            try {
                carpeta = ProductoImageHelper::getFotosDirectory();
            } catch (const std::exception &) {
                return {Forma::Rechazada, {}};
            }
        }
        if (!nombre)
            return {Forma::Rechazada, {}};
        return {Forma::Carpeta, QDir(carpeta).filePath(*nombre)};
    }
    if (ref.startsWith("http://"_L1, Qt::CaseInsensitive) || ref.startsWith("https://"_L1, Qt::CaseInsensitive)) {
        if (!ImagenRemota::direccionPermitida(ref))
            return {Forma::Rechazada, {}};
        return {Forma::Web, ref};
    }
    if (ref.startsWith("data:image/"_L1, Qt::CaseInsensitive) || (ref.size() >= 60 && esBase64(ref))) {
        // Checked by its length before any decode: Base64 takes 4 characters per 3 bytes.
        const qsizetype coma = ref.lastIndexOf(u',');
        // Without a comma lastIndexOf gives -1 and the whole text counts: 400 characters make 300
        // bytes.
        const qint64 bytes = (ref.size() - (coma + 1)) / 4 * 3;
        if (bytes > kBytesMaximos)
            return {Forma::Rechazada, {}};
        return {Forma::EnLinea, ref};
    }
    // A bare file name lies under the default data provider's image address. Anything that
    // names a place of its own (a drive, a scheme, a root, a share, a way up) is refused.
    if (ref.contains(u':') || ref.contains(u'\\') || ref.startsWith(u'/') || ref.contains(u".."_s))
        return {Forma::Rechazada, {}};
    // The built address passes the same check as one written out in full.
    const QString direccion = DatabaseHelper::construirUrlImagen(ref);
    if (!ImagenRemota::direccionPermitida(direccion))
        return {Forma::Rechazada, {}};
    return {Forma::Web, direccion};
}

// Lets the reader scale while decoding, which saves memory on large photos, and leaves the crop
// and the final format to ajustar. Returns a null image when the data cannot be read.
QImage CargadorFotos::decodificar(QIODevice *origen, QSize lado, Ajuste ajuste)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++g_enHiloUi;
    lado = limitar(lado);
    QImageReader lector(origen);
    // A small file can claim a huge picture: refuse what would take more than 256 MB.
    lector.setAllocationLimit(256);
    lector.setAutoTransform(true);
    // size() is that of the stored picture, before rotation, so a quarter turn swaps the sides to
    // compare them with the view.
    QSize tamano = lector.size();
    if (tamano.isValid() && lector.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        tamano.transpose();
    if (tamano.isValid()) {
        const QSize destino = tamano.scaled(
            lado, ajuste == Ajuste::Recortar ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        // Shrinks only. A 4000x3000 photo for 200x200 becomes 266x200 when cropping and 200x150
        // when fitting.
        if (destino.width() < tamano.width()) {
            QSize escalado = destino;
            if (lector.transformation().testFlag(QImageIOHandler::TransformationRotate90))
                escalado.transpose();
            // The reader scales before it rotates, so the size goes back to the stored
            // orientation.
            lector.setScaledSize(escalado);
        }
    }
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return {};
    return ajustar(imagen, lado, ajuste);
}

// Uses the limited size, so requests that end in the same picture share an entry, as in
// "200x150r|foto.jpg". The reference goes in last: an earlier arg would let later ones replace a
// sequence such as %20 inside a web address.
QString CargadorFotos::llave(const QString &referencia, QSize lado, Ajuste ajuste)
{
    const QSize l = limitar(lado);
    return u"%1x%2%3|%4"_s.arg(l.width()).arg(l.height()).arg(ajuste == Ajuste::Recortar ? u'r' : u'c').arg(referencia);
}

// Answers at once without starting a load; null means not cached. The reference is trimmed as in
// cargar, or the keys would differ.
QImage CargadorFotos::enCache(const QString &referencia, QSize lado, Ajuste ajuste) const
{
    if (const QImage *imagen = m_cache.object(llave(referencia.trimmed(), lado, ajuste)))
        return *imagen;
    return {};
}

// Requests with the same key share one job. A failure reaches `listo` as a null image.
void CargadorFotos::cargar(QObject *contexto, const QString &referencia, QSize lado, Ajuste ajuste,
                           std::function<void(QImage)> listo)
{
    const QString ref = referencia.trimmed();
    const QString clave = llave(ref, lado, ajuste);
    const bool enCamino = m_esperas.contains(clave);
    // Registered before any work starts, because terminar finds whom to answer in this list.
    m_esperas[clave].append({contexto, std::move(listo)});
    if (enCamino)
        return;
    // Cached and refused answers also go through the event loop, so `listo` does not run in the
    // middle of the caller's own code.
    const auto responder = [this, clave](const QImage &imagen) {
        QMetaObject::invokeMethod(
            this, [this, clave, imagen] { terminar(clave, imagen); }, Qt::QueuedConnection);
    };
    if (const QImage *lista = m_cache.object(clave))
        return responder(*lista);

    const Origen origen = clasificar(ref);
    const QSize destino = limitar(lado);
    switch (origen.forma) {
    case Forma::Vacia:
    case Forma::Rechazada:
        return responder({});
    case Forma::Carpeta:
        return enHilo(clave, [ruta = origen.fuente, destino, ajuste] {
            QFile archivo(ruta);
            if (!archivo.open(QIODevice::ReadOnly) || archivo.size() > kBytesMaximos)
                return QImage();
            return decodificar(&archivo, destino, ajuste);
        });
    case Forma::EnLinea:
        return enHilo(clave, [texto = origen.fuente, destino, ajuste] {
            const auto bytes = ProductoImageHelper::decodeBase64(texto);
            // The earlier check was an estimate from the text's length; this one measures the
            // decoded bytes.
            if (!bytes || bytes->size() > kBytesMaximos)
                return QImage();
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            return decodificar(&buffer, destino, ajuste);
        });
    case Forma::Web:
        // Noted before the download starts, so that soltar can find the address to give up.
        m_direcciones.insert(clave, origen.fuente);
        ImagenRemota::instance().cargar(this, origen.fuente, [this, clave, destino, ajuste](const QImage &imagen) {
            m_direcciones.remove(clave);
            // Everyone may have left during the download, and then scaling would be wasted.
            if (!m_esperas.contains(clave))
                return;
            if (imagen.isNull())
                return terminar(clave, {});
            // Brought to the view's size off the UI thread as well.
            enHilo(clave, [imagen, destino, ajuste] { return ajustar(imagen, destino, ajuste); });
        });
        return;
    }
}

// Also clears waiters whose context has been destroyed. A pool job already started is not stopped:
// its result still enters the cache, with nobody to answer.
void CargadorFotos::soltar(QObject *contexto)
{
    for (auto it = m_esperas.begin(); it != m_esperas.end();) {
        it->removeIf([contexto](const Espera &espera) { return !espera.contexto || espera.contexto == contexto; });
        if (!it->isEmpty()) {
            ++it;
            continue;
        }
        // Taken out before the search below; otherwise this key's own entry would be found and the
        // download never given up.
        const QString direccion = m_direcciones.take(it.key());
        it = m_esperas.erase(it);
        // Another size of the same photo may still want that download.
        if (!direccion.isEmpty() && !m_direcciones.values().contains(direccion))
            ImagenRemota::instance().soltar(this, direccion);
    }
}

// The pool's results may still be queued when this returns, so the callbacks need the event loop
// to run.
void CargadorFotos::esperar()
{
    m_hilos.waitForDone();
    ImagenRemota::instance().esperar();
}

// The job runs on a pool thread and its result is posted back. Capturing `this` relies on the
// destructor waiting for the pool.
void CargadorFotos::enHilo(const QString &clave, std::function<QImage()> trabajo)
{
    m_hilos.start([this, clave, trabajo = std::move(trabajo)] {
        const QImage imagen = trabajo();
        QMetaObject::invokeMethod(
            this, [this, clave, imagen] { terminar(clave, imagen); }, Qt::QueuedConnection);
    });
}

void CargadorFotos::terminar(const QString &clave, const QImage &imagen)
{
    // Failures are not cached, so a later request tries again. The cost is in KB like the cache's
    // limit: 400x300 at 4 bytes a pixel costs 468, and tiny pictures count as 1.
    if (!imagen.isNull() && !m_cache.contains(clave))
        m_cache.insert(clave, new QImage(imagen), qMax<qsizetype>(1, imagen.sizeInBytes() / 1024));
    // The list leaves the map before the callbacks run, so one of them may call cargar or soltar
    // without disturbing this loop.
    const QList<Espera> esperas = m_esperas.take(clave);
    for (const Espera &espera : esperas) {
        if (espera.contexto && espera.listo)
            espera.listo(imagen);
    }
}
