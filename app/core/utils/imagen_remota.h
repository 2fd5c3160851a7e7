#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Photos of supplier items, fetched from their web address: only http and https, each
// download bounded in time and size, decoded (and shrunk) off the UI thread, and kept
// in a small cache so a card that is shared paints the photo its cashier saw.
class ImagenRemota : public QObject {
    Q_OBJECT
public:
    struct Limites {
        int tiempoMs = 15000;
        qint64 bytesMaximos = 10 * 1024 * 1024;
        int ladoMaximo = 1600; // a larger photo is scaled down when decoded
    };

    explicit ImagenRemota(Limites limites, QObject *parent = nullptr);
    ~ImagenRemota() override;
    // The program's loader; lives as long as the application object.
    static ImagenRemota &instance();

    static bool direccionPermitida(const QString &direccion);

    // `listo` gets the image, or a null image when the address is not allowed, the
    // download fails, runs out of time, is too large or is not an image. It runs only
    // while `contexto` lives, and always after `cargar` returned.
    void cargar(QObject *contexto, const QString &direccion, std::function<void(QImage)> listo);
    // Forgets the waits of `contexto` for this address; a download no one waits for any
    // more is stopped.
    void soltar(QObject *contexto, const QString &direccion);
    // The image already loaded for an address, else a null image.
    QImage enCache(const QString &direccion) const;
    // Waits for the decodes under way (tests).
    void esperar();

Q_SIGNALS:
    // How much of an address has arrived; `total` is -1 while the size is not known.
    void avance(const QString &direccion, qint64 recibidos, qint64 total);

private:
    struct Espera {
        QPointer<QObject> contexto;
        std::function<void(QImage)> listo;
    };
    void terminar(const QString &direccion, const QImage &imagen);

    Limites m_limites;
    QNetworkAccessManager *m_red = nullptr;
    QThreadPool m_hilos;
    QCache<QString, QImage> m_cache;
    QHash<QString, QList<Espera>> m_esperas;
    QHash<QString, QPointer<QNetworkReply>> m_descargas;
};
