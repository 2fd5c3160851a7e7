#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

// Square thumbnails of product photos for a long list: each reference is loaded through
// CargadorFotos (decoded and cut to fill off the UI thread) once, and kept; the list asks
// again when `lista` tells.
class MiniaturasProducto : public QObject {
    Q_OBJECT
public:
    explicit MiniaturasProducto(int ladoPx, QObject *parent = nullptr);
    ~MiniaturasProducto() override;

    // The thumbnail when ready; a null image while it loads or when the reference leads
    // to no image (the list draws its icon then).
    QImage miniatura(const QString &referencia);
    // Waits for the decodes under way (tests).
    void esperar();

Q_SIGNALS:
    void lista(const QString &referencia);

private:
    void terminar(const QString &referencia, const QImage &imagen);

    int m_lado;
    QCache<QString, QImage> m_listas;
    QSet<QString> m_pendientes;
    QSet<QString> m_sinImagen;
};
