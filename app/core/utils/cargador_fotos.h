#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>

class QIODevice;

// The one loader of product photos for every view (cards, thumbnails, viewers, the photo
// manager, catalogue tiles). Only three forms are read: a web address (http/https, through
// ImagenRemota's bounded download), a plain file name of the photo folder
// ("local://fotos_productos/<name>") and an inline image; every other form (a path of the
// PC, a network share, file:, qrc:, ":/") gives no image. Nothing over kBytesMaximos is
// decoded, and every decode runs off the UI thread, scaled to the size the view asks for.
class CargadorFotos : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kBytesMaximos = 10 * 1024 * 1024;
    static constexpr int kLadoMaximo = 1600;

    enum class Forma { Vacia, Carpeta, Web, EnLinea, Rechazada };
    struct Origen {
        Forma forma = Forma::Vacia;
        QString fuente;  // the file of the folder, the web address or the inline text
    };
    // Which form a reference takes; reads nothing but the photo folder's name.
    static Origen clasificar(const QString &referencia);

    // Contener: the whole picture within the size; Recortar: the size filled, cut to it.
    enum class Ajuste { Contener, Recortar };

    explicit CargadorFotos(QObject *parent = nullptr);
    ~CargadorFotos() override;
    // The program's loader; lives as long as the application object.
    static CargadorFotos &instance();

    // `listo` gets the picture no larger than `lado` (at most kLadoMaximo a side), or a null
    // image when the reference gives none. It runs only while `contexto` lives, always
    // after `cargar` returned, on the UI thread.
    void cargar(QObject *contexto, const QString &referencia, QSize lado, Ajuste ajuste,
                std::function<void(QImage)> listo);
    // The picture already made for this request, else a null image.
    QImage enCache(const QString &referencia, QSize lado, Ajuste ajuste) const;
    // Forgets every wait of `contexto`; a download no one waits for any more is stopped.
    void soltar(QObject *contexto);
    // Waits for the decodes under way (tests, benchmarks).
    void esperar();

    // Reads an image from a device as the loader does (allocation limit, orientation,
    // decoded straight to the size); a null image when it is not one.
    static QImage decodificar(QIODevice *origen, QSize lado, Ajuste ajuste);
    // How many decodes ran on the UI thread: always 0 (tests watch it).
    static int decodificadasEnHiloUi();

Q_SIGNALS:
    // How much of a web address has arrived (`total` -1 while unknown).
    void avance(const QString &direccion, qint64 recibidos, qint64 total);

private:
    struct Espera {
        QPointer<QObject> contexto;
        std::function<void(QImage)> listo;
    };
    static QString llave(const QString &referencia, QSize lado, Ajuste ajuste);
    void enHilo(const QString &llave, std::function<QImage()> trabajo);
    void terminar(const QString &llave, const QImage &imagen);

    QThreadPool m_hilos;
    QCache<QString, QImage> m_cache;
    QHash<QString, QList<Espera>> m_esperas;
    QHash<QString, QString> m_direcciones;  // llave -> web address still downloading
};
