#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The cloud backup of the whole data store, as the cash cut asks for it. The answer arrives
// later (a backup takes seconds and runs off the UI thread) and only while `context` lives.
// A failure carries a short Spanish sentence for the user: never a token, a secret or a
// server's response body.
class RespaldoServicio {
public:
    // How many backups the cloud folder keeps: the newest, by creation time.
    static constexpr int kRespaldosConservados = 10;

    struct Resultado {
        bool ok = false;
        qint64 bytes = 0; // the ZIP's size, when ok
        QString error;    // the short sentence, when not ok
    };
    using Listo = std::function<void(const Resultado &)>;

    virtual ~RespaldoServicio() = default;
    // Packs every table with the reason `motivo` and uploads it.
    virtual void subirRespaldoANube(QObject *context, const QString &motivo, Listo listo) = 0;
    // Whether the cut uploads on its own after closing (the backup screen's switch).
    virtual bool isAutoRespaldoCorteActivo();

    // The one service the program uses: packs and uploads to the business's cloud folder.
    // Tests put a double in its place (nullptr restores it).
    static RespaldoServicio &instancia();
    static void setInstancia(RespaldoServicio *servicio);

    // What a screen shows of a failure: its first line, at most 120 characters, so a
    // service that slipped a server's answer into its message still shows no body.
    static QString mensajeCorto(const QString &error);

    // A size as people read it: "512 B", "3.4 KB", "1.25 MB".
    static QString tamanoLegible(qint64 bytes);
};
