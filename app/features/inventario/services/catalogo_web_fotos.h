#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One image of the web photo catalogue; `url` is its identity in a selection.
struct CatalogoWebItem {
    QString url;
    QString clave;
    QString descripcion;
    QString nombreArchivo;
};

// The catalogue's request, reply and fallbacks, and its three settings: the two addresses
// in the key-value store, the token only in the secret store. The installation's defaults
// come from "catalogo_web_fotos.ini" in the asset folder (none ships: without it the
// addresses are empty and nothing is asked).
namespace CatalogoWebFotos {

inline constexpr int kLimite = 50;
inline constexpr int kTiempoMs = 8000;
inline const QString kClaveBase = QStringLiteral("catalogo_web_fotos_base_url");
inline const QString kClaveApi = QStringLiteral("catalogo_web_fotos_api_url");
inline const QString kClaveToken = QStringLiteral("catalogo_web_fotos_token");

struct Configuracion {
    QString baseUrl;
    QString apiUrl;
    QString token;
};

Configuracion valoresInstalacion();
// The stored values over the installation's; a store that cannot be read keeps the rest
// at the installation's values.
Configuracion cargar();
// Trims, drops trailing "/", puts the installation's value in place of a blank one, then
// stores; refuses (std::nullopt and `error`) an API address that is not https.
std::optional<Configuracion> normalizar(const Configuracion &escrita, QString *error);
// Stores a normalised configuration; false when a store failed (the values still apply).
bool guardar(const Configuracion &configuracion);

// The first query of a product: its code, else the first word of its description.
QString consultaInicial(const QString &clave, const QString &descripcion);
// The suggestion chips: {label, query}; the code's chip, then the description's.
QList<std::pair<QString, QString>> sugerencias(const QString &clave, const QString &descripcion);

// GET <api>/productos?q=<query form-encoded>&limit=50 with the token's two headers.
QNetworkRequest solicitud(const Configuracion &configuracion, const QString &consulta);

struct Respuesta {
    QList<CatalogoWebItem> items;
    QString error;  // the authorisation message for 401 and 403
};
Respuesta leerRespuesta(int estado, const QByteArray &cuerpo, const QString &baseUrl);
// The images guessed from a query: itself when it is a web address, else the four
// extensions under the image folder; none for a query that names a path.
QList<CatalogoWebItem> adivinar(const QString &consulta, const QString &baseUrl);

// One search at a time: a newer one aborts the one under way.
class Busqueda : public QObject {
    Q_OBJECT
public:
    explicit Busqueda(QObject *parent = nullptr);
    ~Busqueda() override;
    // `listo` gets the items (the guesses when the search found none and was not
    // refused) and the error text.
    void buscar(const Configuracion &configuracion, const QString &consulta,
                std::function<void(const Respuesta &)> listo);
    void cancelar();
    // The whole request's limit (kTiempoMs; tests shorten it).
    void setTiempoMs(int ms) { m_tiempoMs = ms; }

private:
    QNetworkAccessManager *m_red = nullptr;
    QPointer<QNetworkReply> m_respuesta;
    quint64 m_turno = 0;
    int m_tiempoMs = kTiempoMs;
};

} // namespace CatalogoWebFotos
