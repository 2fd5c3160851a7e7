#pragma once

#include "core/database/row.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// One product offered by one supplier or branch catalogue service.
struct ProductoExterno {
    QString clave;
    QString descripcion;
    double precio = 0.0;
    double existencia = 0.0;
    double existenciaSucursal = 0.0;
    QString linea;
    QString compatibilidades;
    QString imagenUrl;
    qint64 proveedorId = 0;
    QString proveedorNombre;

    // One element of a reply. `origen` is scheme://host[:port]; `baseImagenes` the folder
    // relative image names hang from.
    static ProductoExterno fromJson(const QJsonObject &json, const QString &origen, const QString &baseImagenes,
                                    qint64 proveedorId, const QString &proveedorNombre);
};

struct ResultadoConsultaExterna {
    QList<ProductoExterno> productos;
    // Display name of a provider → why its query failed, in the providers' order.
    QList<QPair<QString, QString>> errores;

    QString error(const QString &nombre) const;
};

// Asks every active data provider (`proveedores_datos`) for the products matching a text
// and merges the answers. Read-only, nothing kept between calls. Replies are untrusted:
// a reply that is not what the service promises is that provider's failure, never an
// empty list.
class CatalogoExternoService {
public:
    struct Limites {
        int tiempoMs = 8000;                   // whole reply, body included
        qint64 bytesMaximos = 8 * 1024 * 1024; // a larger body is refused
    };

    static constexpr auto kSinConfiguracion = "Sin Configuración";

    explicit CatalogoExternoService(Limites limites);
    static CatalogoExternoService &instance();

    // Reads the providers now (throws when they cannot be read: the caller is told), then
    // queries them all at once; `listo` gets the merge once every query ended, only while
    // `contexto` lives.
    void buscarEnTodosLosProveedores(QObject *contexto, const QString &texto,
                                     std::function<void(ResultadoConsultaExterna)> listo) const;

    // The catalogue address of a provider's `url_api` (always ends in /api/productos).
    static QString direccionCatalogo(const QString &urlApi);
    // The address an item's image path or file name gives.
    static QString direccionImagen(const QString &ruta, const QString &archivo, const QString &origen,
                                   const QString &baseImagenes);
    // A price or stock as the replies write it: a JSON number, or text with thousands commas.
    static double numeroDe(const QJsonValue &valor);
    static QString textoDe(const QJsonValue &valor);

    // The products of a 200 reply's body; a failure's description when the body is not
    // UTF-8 JSON (an empty body included).
    struct Lectura {
        QList<ProductoExterno> productos;
        std::optional<QString> error;
    };
    static Lectura leerRespuesta(const QByteArray &cuerpo, const QString &origen, const QString &baseImagenes,
                                 qint64 proveedorId, const QString &nombre);

private:
    Limites m_limites;
};
