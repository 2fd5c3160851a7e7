/*
 * Answers at once with what it has and starts a load for what it lacks. A reference moves from
 * m_pendientes to either m_listas or m_sinImagen, and one without an image is not asked for again
 * by this object.
 */
#include "features/tienda_pos/services/miniaturas_producto.h"

#include "utils/cargador_fotos.h"

#include <QCoreApplication>

namespace {
constexpr int kGuardadas = 3000; // ~3000 × 100×100 px × 4 bytes: about 120 MB at most
} // namespace

MiniaturasProducto::MiniaturasProducto(int ladoPx, QObject *parent) : QObject(parent), m_lado(ladoPx), m_listas(kGuardadas)
{
}

MiniaturasProducto::~MiniaturasProducto()
{
    CargadorFotos::instance().soltar(this);
}

void MiniaturasProducto::esperar()
{
    CargadorFotos::instance().esperar();
    QCoreApplication::sendPostedEvents();
}

QImage MiniaturasProducto::miniatura(const QString &referencia)
{
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || m_sinImagen.contains(ref) || m_pendientes.contains(ref))
        return {};
    if (const QImage *lista = m_listas.object(ref))
        return *lista;
    // Marked before the request, so that terminar finds the mark even if the loader answers within
    // the call.
    m_pendientes.insert(ref);
    CargadorFotos::instance().cargar(this, ref, QSize(m_lado, m_lado), CargadorFotos::Ajuste::Recortar,
                                     [this, ref](const QImage &imagen) { terminar(ref, imagen); });
    return {};
}

void MiniaturasProducto::terminar(const QString &referencia, const QImage &imagen)
{
    m_pendientes.remove(referencia);
    if (imagen.isNull())
        m_sinImagen.insert(referencia);
    else
        m_listas.insert(referencia, new QImage(imagen));
    // Emitted last, so a slot that calls miniatura again already sees the result.
    Q_EMIT lista(referencia);
}
