/*
 * Searches the web catalogues of the configured providers at the same time and merges what they
 * answer. buscarEnTodosLosProveedores turns the database rows into a Consulta, which sends one GET
 * per provider; each of them ends once in terminar, and the last one delivers the result and
 * schedules the object's deletion. Bodies pass through leerRespuesta and
 * ProductoExterno::fromJson, which accept several key spellings and value types. A provider's
 * failure becomes an entry in the errors and does not discard the others' products. The answer
 * reaches the caller on a later turn of the event loop, so the caller needs one running.
 */
#include "features/tienda_pos/services/catalogo_externo_service.h"

#include "database/catalogo/catalogo_db.h"
#include "database/catalogo/catalogo_types.h"
#include "database/database_helper.h"
#include "platform/http_client_factory.h"
#include "utils/whatsapp_helper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTiempoAgotado = u"Tiempo de espera agotado (timeout 8s)"_s;
const QString kRedireccionConToken =
    u"El servidor redirigió la consulta a otra dirección; por seguridad no se siguió con el token de acceso"_s;

// The service sends no cookies and keeps none.
class SinCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// The first key that holds a value wins, and null counts as missing: {"Precio": null, "precio":
// 12} gives 12. An empty text is a value and stops the search. Undefined means no key had one.
QJsonValue primero(const QJsonObject &json, std::initializer_list<QString> claves)
{
    for (const QString &clave : claves) {
        const auto it = json.constFind(clave);
        if (it != json.constEnd() && !it->isNull() && !it->isUndefined())
            return *it;
    }
    return QJsonValue(QJsonValue::Undefined);
}

QString textoDeCampo(const QJsonObject &json, std::initializer_list<QString> claves)
{
    const QJsonValue valor = primero(json, claves);
    return valor.isUndefined() ? QString() : CatalogoExternoService::textoDe(valor).trimmed();
}

// A missing field and an unreadable one both give 0, so the caller cannot tell them from a real
// zero.
double numeroDeCampo(const QJsonObject &json, std::initializer_list<QString> claves)
{
    const QJsonValue valor = primero(json, claves);
    return valor.isUndefined() ? 0.0 : CatalogoExternoService::numeroDe(valor);
}

QString unirRuta(QString base, const QString &nombre)
{
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + nombre;
}

// Qt's words for a network failure stay in the log; the cashier reads these.
QString textoFalloRed(QNetworkReply::NetworkError error)
{
    // Covers failures without a usable HTTP answer; a status such as 404 is reported with its
    // number by the caller.
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return u"No se encontró el servidor"_s;
    case QNetworkReply::ConnectionRefusedError:
        return u"El servidor rechazó la conexión"_s;
    case QNetworkReply::TooManyRedirectsError:
        return u"Demasiadas redirecciones del servidor"_s;
    case QNetworkReply::InsecureRedirectError:
        return u"El servidor redirigió a una dirección no segura"_s;
    case QNetworkReply::SslHandshakeFailedError:
        return u"No se pudo verificar la conexión segura con el servidor"_s;
    case QNetworkReply::ProtocolUnknownError:
        return u"Dirección del servidor no válida"_s;
    default:
        return u"No se pudo conectar con el servidor"_s;
    }
}

struct RespuestaProveedor {
    QList<ProductoExterno> productos;
    // Unset means success, even with no products; when set, terminar drops any products that came
    // with it.
    std::optional<QString> error;
};

// One call: the queries of every provider, merged when the last one ends.
class Consulta : public QObject {
public:
    struct Proveedor {
        qint64 id = 0;
        QString nombreFuente;  // on the items
        QString nombreVisible; // in the errors
        QString urlApi;
        QString urlImagenes;
        QString token;
    };

    // Lives on its own: it is made with new, has no parent and deletes itself after the last
    // answer. The network manager is its child, so the replies go with it too.
    Consulta(QObject *contexto, QList<Proveedor> proveedores, QString texto, CatalogoExternoService::Limites limites,
             std::function<void(ResultadoConsultaExterna)> listo)
        : m_contexto(contexto), m_proveedores(std::move(proveedores)), m_texto(std::move(texto)), m_limites(limites),
          m_listo(std::move(listo))
    {
        // One slot per provider, filled by index, so replies may land in any order.
        m_respuestas.resize(m_proveedores.size());
        m_red = MyHttpOverrides::createHttpClient(this);
        m_red->setCookieJar(new SinCookies(m_red));
        // Follows http to https but not https to http, which ends as InsecureRedirectError.
        m_red->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    void iniciar()
    {
        // The full count is set before the first query, so an early answer cannot bring it to zero
        // while others are still to be sent.
        m_pendientes = int(m_proveedores.size());
        for (int i = 0; i < m_proveedores.size(); ++i)
            consultar(i);
    }

private:
    // Must run exactly once per provider: a second call would deliver too early, and a missing one
    // would leave the query waiting for good. All but the last call just store their answer.
    void terminar(int indice, RespuestaProveedor respuesta)
    {
        if (respuesta.error) {
            respuesta.productos.clear();
            respuesta.error->remove(u"Exception: "_s);
            qDebug().noquote() << "Error consultando proveedor"
                               << m_proveedores.at(indice).nombreFuente + u": "_s + *respuesta.error;
        }
        m_respuestas[indice] = std::move(respuesta);
        if (--m_pendientes > 0)
            return;
        ResultadoConsultaExterna resultado;
        // Merged in the providers' order, not in order of arrival, so the same answers give the
        // same list.
        for (int i = 0; i < m_proveedores.size(); ++i) {
            const RespuestaProveedor &r = m_respuestas.at(i);
            if (!r.error) {
                resultado.productos += r.productos;
                continue;
            }
            const QString &nombre = m_proveedores.at(i).nombreVisible;
            auto it = std::find_if(resultado.errores.begin(), resultado.errores.end(),
                                   [&](const auto &par) { return par.first == nombre; });
            if (it != resultado.errores.end())
                it->second = *r.error; // a later provider of the same name replaces it, in place
            else
                resultado.errores.append({nombre, *r.error});
        }
        // A context that is null or already destroyed gets no answer; this keeps the callback from
        // touching a closed view.
        if (m_contexto && m_listo)
            m_listo(std::move(resultado));
        // Deferred because this code runs inside a function object connected to this very object.
        deleteLater();
    }

    // Answered on the next turn of the loop, as a network failure would be.
    void fallarLuego(int indice, const QString &error)
    {
        // Calling terminar directly could run the caller's callback before the search method has
        // returned. With this object as the context, the call is dropped if it is gone.
        QMetaObject::invokeMethod(
            this, [this, indice, error] { terminar(indice, {{}, error}); }, Qt::QueuedConnection);
    }

    void consultar(int indice)
    {
        const Proveedor &p = m_proveedores.at(indice);
        const QString direccion = CatalogoExternoService::direccionCatalogo(p.urlApi);
        // Strict parsing refuses a malformed address instead of mending it. One without a scheme,
        // or with one such as ftp, fails the test below.
        const QUrl base(direccion, QUrl::StrictMode);
        const QString esquema = base.scheme().toLower();
        if (!base.isValid() || (esquema != u"http" && esquema != u"https") || base.host().isEmpty())
            return fallarLuego(indice, u"Dirección del servidor no válida"_s);
        // Refused before anything is sent: the token never travels in the clear.
        if (const auto rechazo = Catalogo::rechazoTokenSinCifrar(p.urlApi, p.token))
            return fallarLuego(indice, *rechazo);
        const int puertoPorOmision = esquema == u"https" ? 443 : 80;
        QUrl origenUrl = base;
        if (origenUrl.port() == puertoPorOmision)
            origenUrl.setPort(-1);
        const QString origen = origenUrl.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                                  QUrl::RemoveFragment | QUrl::StripTrailingSlash);
        // Without an image address of its own, a provider's photos are looked for under its API
        // server.
        const QString baseImagenes = p.urlImagenes.isEmpty() ? origen + u"/api/imagenes/"_s : p.urlImagenes;

        // The text goes in already encoded and is read back with fromEncoded, so its percent signs
        // are not encoded a second time. Each provider is asked for at most 50 products.
        const QByteArray pedido =
            direccion.toUtf8() + "?q=" + WhatsAppHelper::codificarComponente(m_texto).toLatin1() + "&limit=50";
        QUrl destino = QUrl::fromEncoded(pedido, QUrl::StrictMode);
        // Without the scheme's own port spelt out, a redirect back to this server counts
        // as the same origin whether or not its Location names the port.
        if (destino.port() == puertoPorOmision)
            destino.setPort(-1);
        QNetworkRequest request(destino);
        request.setRawHeader("Accept", "application/json");
        // The client factory keeps this header to this origin when the server redirects.
        if (!p.token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + p.token.toUtf8());
        request.setMaximumRedirectsAllowed(5);
        // This limit starts over whenever data moves, so a server that sends a little at a time
        // never trips it; the timer below counts the whole call.
        request.setTransferTimeout(m_limites.tiempoMs);
        // Prices and stock are asked of the server every time, and the reply is not stored in a
        // cache either.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

        QNetworkReply *reply = m_red->get(request);
        // Both aborts end with the same network error, so these flags tell a late reply from an
        // oversized one. They are shared because the handlers run after this function has
        // returned.
        auto agotado = std::make_shared<bool>(false);
        auto grande = std::make_shared<bool>(false);
        // The whole reply, body included, has the time; inactivity alone is not enough.
        auto *reloj = new QTimer(reply);
        reloj->setSingleShot(true);
        connect(reloj, &QTimer::timeout, reply, [reply, agotado] {
            *agotado = true;
            // abort() also leads to finished(), possibly before it returns, so the flag has to be
            // set first.
            reply->abort();
        });
        // The timer is the reply's child and goes with it, so it cannot fire on a deleted reply.
        reloj->start(m_limites.tiempoMs);
        const qint64 maximo = m_limites.bytesMaximos;
        connect(reply, &QNetworkReply::downloadProgress, reply,
                [reply, grande, maximo](qint64 recibidos, qint64 total) {
                    // `total` is -1 while the server gives no length, and then only the received
                    // bytes count. A declared length over the limit stops the download without
                    // waiting for the rest.
                    if (recibidos > maximo || total > maximo) {
                        *grande = true;
                        reply->abort();
                    }
                });
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, indice, agotado, grande, origen, baseImagenes, id = p.id, nombre = p.nombreFuente,
                 conToken = !p.token.isEmpty()] {
                    reply->deleteLater();
                    // Comes before the timeout test: an abort for size also reports
                    // OperationCanceledError and would read as a timeout.
                    if (*grande)
                        return terminar(indice, {{}, u"La respuesta del servidor es demasiado grande"_s});
                    if (*agotado || reply->error() == QNetworkReply::TimeoutError ||
                        reply->error() == QNetworkReply::OperationCanceledError)
                        return terminar(indice, {{}, kTiempoAgotado});
                    // No status means no HTTP answer came at all. An error status such as 500 also
                    // sets reply->error(), yet it has a status and goes on to the test below. A
                    // refused redirect is named here because it may carry a status of its own.
                    const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                    if (!estado.isValid() || reply->error() == QNetworkReply::InsecureRedirectError) {
                        qWarning().noquote() << "Catálogo externo" << nombre << reply->errorString();
                        if (conToken && reply->error() == QNetworkReply::InsecureRedirectError)
                            return terminar(indice, {{}, kRedireccionConToken});
                        return terminar(indice, {{}, textoFalloRed(reply->error())});
                    }
                    // Only 200 is read as a catalogue; 204 or 503 ends as an error with its
                    // number.
                    if (estado.toInt() != 200)
                        return terminar(indice, {{}, u"Error del servidor remoto (%1)"_s.arg(estado.toInt())});
                    const QByteArray cuerpo = reply->readAll();
                    // Measured again on the bytes in hand, since these are what gets parsed.
                    if (cuerpo.size() > m_limites.bytesMaximos)
                        return terminar(indice, {{}, u"La respuesta del servidor es demasiado grande"_s});
                    CatalogoExternoService::Lectura lectura =
                        CatalogoExternoService::leerRespuesta(cuerpo, origen, baseImagenes, id, nombre);
                    terminar(indice, {std::move(lectura.productos), std::move(lectura.error)});
                });
    }

    // Weak: the query may outlast the object that asked for it.
    QPointer<QObject> m_contexto;
    QList<Proveedor> m_proveedores;
    QString m_texto;
    CatalogoExternoService::Limites m_limites;
    std::function<void(ResultadoConsultaExterna)> m_listo;
    QNetworkAccessManager *m_red = nullptr;
    // Runs parallel to m_proveedores, index by index.
    QList<RespuestaProveedor> m_respuestas;
    // Providers still to answer; the result goes out when it reaches 0.
    int m_pendientes = 0;
};

} // namespace

// Empty when that name has no failure. A name appears once at most in a merged result, as terminar
// overwrites a repeated one.
QString ResultadoConsultaExterna::error(const QString &nombre) const
{
    for (const auto &par : errores) {
        if (par.first == nombre)
            return par.second;
    }
    return {};
}

CatalogoExternoService::CatalogoExternoService(Limites limites) : m_limites(limites)
{
}

CatalogoExternoService &CatalogoExternoService::instance()
{
    // Built on first use with the default limits and shared from then on.
    static CatalogoExternoService servicio{Limites{}};
    return servicio;
}

QString CatalogoExternoService::direccionCatalogo(const QString &urlApi)
{
    QString direccion = urlApi;
    while (direccion.endsWith(u'/'))
        direccion.chop(1);
    if (direccion.endsWith(u"/api/productos"_s, Qt::CaseInsensitive))
        return direccion;
    if (direccion.endsWith(u"/api"_s, Qt::CaseInsensitive))
        return direccion + u"/productos"_s;
    return direccion + u"/api/productos"_s;
}

// `ruta` wins whenever it has text; `archivo` is only the fallback, and of it just the file name
// counts. With neither, the address is empty.
QString CatalogoExternoService::direccionImagen(const QString &ruta, const QString &archivo, const QString &origen,
                                                const QString &baseImagenes)
{
    if (!ruta.isEmpty()) {
        if (ruta.startsWith(u"http://"_s) || ruta.startsWith(u"https://"_s))
            return ruta;
        if (ruta.startsWith(u'/'))
            return origen + ruta;
        return unirRuta(baseImagenes, ruta);
    }
    if (archivo.isEmpty())
        return {};
    QString nombre = archivo;
    // A stored Windows path keeps only what follows its last backslash: "C:\fotos\a.jpg" gives
    // "a.jpg".
    if (nombre.contains(u'\\'))
        nombre = nombre.mid(nombre.lastIndexOf(u'\\') + 1);
    else if (nombre.contains(u'/'))
        nombre = nombre.mid(nombre.lastIndexOf(u'/') + 1);
    nombre = nombre.trimmed();
    // A path that ends in its separator leaves no name, and the image folder alone is not a photo.
    return nombre.isEmpty() ? QString() : unirRuta(baseImagenes, nombre);
}

// Gives any JSON value as text, so a key sent as the number 123 reads "123".
QString CatalogoExternoService::textoDe(const QJsonValue &valor)
{
    switch (valor.type()) {
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Double:
        // The fewest digits that read back as the same number: 12 rather than 12.0, 0.1 rather
        // than a long tail.
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return valor.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Array: {
        QStringList partes;
        const QJsonArray lista = valor.toArray();
        for (const QJsonValue &elemento : lista)
            partes << textoDe(elemento);
        // Elements are converted by this same method, so [1, "a", null] becomes "[1, a, null]".
        return u"["_s + partes.join(u", "_s) + u"]"_s;
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
        // Through textoDeCampo this shows only for a null inside an array, as primero skips a null
        // field.
        return u"null"_s;
    case QJsonValue::Undefined:
        return {};
    }
    return {};
}

// Takes a JSON number as it is and reads anything else through its text; what is no finite number
// gives 0.
double CatalogoExternoService::numeroDe(const QJsonValue &valor)
{
    if (valor.isDouble()) {
        const double numero = valor.toDouble();
        return std::isfinite(numero) ? numero : 0.0;
    }
    static const QRegularExpression decimal(u"^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"_s);
    const QString texto = textoDe(valor).remove(u',');
    if (!decimal.match(texto).hasMatch())
        return 0.0;
    bool ok = false;
    const double numero = texto.trimmed().toDouble(&ok);
    // "1e999" fits the pattern but is too large for a double, so it ends as 0.
    return ok && std::isfinite(numero) ? numero : 0.0;
}

// No field is required: a missing text stays empty and a missing number is 0, so an odd entry
// still gives a product. The provider's id and name come from the caller, not from the JSON.
ProductoExterno ProductoExterno::fromJson(const QJsonObject &json, const QString &origen, const QString &baseImagenes,
                                          qint64 proveedorId, const QString &proveedorNombre)
{
    ProductoExterno p;
    p.clave = textoDeCampo(json, {u"Clave"_s, u"clave"_s});
    p.descripcion = textoDeCampo(json, {u"Descripcion"_s, u"descripcion"_s});
    p.precio = numeroDeCampo(json, {u"Precio"_s, u"precio"_s});
    p.existencia = numeroDeCampo(json, {u"Existencia"_s, u"existencia"_s});
    p.existenciaSucursal =
        numeroDeCampo(json, {u"ExistenciaSucursal"_s, u"existencia_sucursal"_s, u"existenciasucursal"_s});
    p.linea = textoDeCampo(json, {u"LineaNombre"_s, u"lineanombre"_s, u"linea"_s});
    p.compatibilidades = textoDeCampo(json, {u"Compatibilidades"_s, u"compatibilidades"_s});
    p.imagenUrl = CatalogoExternoService::direccionImagen(textoDeCampo(json, {u"RutaImgUrl"_s, u"rutaimgurl"_s}),
                                                          textoDeCampo(json, {u"RawImgUrl"_s, u"rawimgurl"_s}), origen,
                                                          baseImagenes);
    p.proveedorId = proveedorId;
    p.proveedorNombre = proveedorNombre;
    return p;
}

// Tells a broken reply from one without products: the first sets `error`, the second returns an
// empty list and no error.
CatalogoExternoService::Lectura CatalogoExternoService::leerRespuesta(const QByteArray &cuerpo, const QString &origen,
                                                                      const QString &baseImagenes, qint64 proveedorId,
                                                                      const QString &nombre)
{
    if (cuerpo.isEmpty())
        return {{}, u"El servidor respondió sin datos"_s};
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() does its work on conversion to QString, so the type has to be spelt out here for
    // hasError() to have something to report.
    const QString texto = utf8.decode(cuerpo);
    if (utf8.hasError())
        return {{}, u"La respuesta del servidor no es texto UTF-8 válido"_s};

    QJsonParseError fallo{};
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &fallo);
    if (fallo.error != QJsonParseError::NoError) {
        // QJsonDocument holds only arrays and objects: a bare text or number is valid JSON
        // of another shape (no items, no error) when it parses as the one element of an array.
        const QJsonDocument envuelto = QJsonDocument::fromJson("[" + texto.toUtf8() + "]", &fallo);
        // The body "ok" in quotes becomes an array of one and passes. `1, 2` becomes two elements
        // and blanks become none, so both are errors.
        if (fallo.error == QJsonParseError::NoError && envuelto.array().size() == 1)
            return {};
        return {{}, u"La respuesta del servidor no es JSON válido"_s};
    }

    QJsonArray lista;
    if (documento.isArray()) {
        lista = documento.array();
    } else {
        const QJsonObject objeto = documento.object();
        // The first key that holds an array is taken, even an empty one; a key with another type
        // is passed over. An object with none of them gives no products and no error.
        for (const QString &clave : {u"productos"_s, u"data"_s, u"items"_s}) {
            if (objeto.value(clave).isArray()) {
                lista = objeto.value(clave).toArray();
                break;
            }
        }
    }
    Lectura lectura;
    lectura.productos.reserve(lista.size());
    for (const QJsonValue &elemento : std::as_const(lista)) {
        // Numbers, texts and nulls among the elements are skipped without failing the rest.
        if (elemento.isObject())
            lectura.productos << ProductoExterno::fromJson(elemento.toObject(), origen, baseImagenes, proveedorId,
                                                           nombre);
    }
    return lectura;
}

// Returns as soon as the requests are sent. If the provider read throws, nothing has been sent and
// `listo` is not called.
void CatalogoExternoService::buscarEnTodosLosProveedores(QObject *contexto, const QString &texto,
                                                         std::function<void(ResultadoConsultaExterna)> listo) const
{
    const QString buscado = texto.trimmed();
    // A failed read reaches the caller: it is not "no providers".
    const Rows filas = DatabaseHelper::instance().catalogo().getProveedoresDatos(true);
    QList<Consulta::Proveedor> proveedores;
    for (const Row &fila : filas) {
        Consulta::Proveedor p;
        p.urlApi = rowText(fila, u"url_api"_s).trimmed();
        // A provider without an address is neither asked nor reported as failed.
        if (p.urlApi.isEmpty())
            continue;
        // The id passes through a double, which is exact up to 2^53.
        p.id = qint64(rowDouble(fila, u"id"_s));
        const QString nombre = rowText(fila, u"nombre"_s);
        p.nombreFuente = nombre.isEmpty() ? u"Proveedor"_s : nombre;
        // Unnamed providers are numbered among those kept: after two with an address, the next is
        // "Proveedor 3". The number matters because terminar joins errors by this name, and two
        // failures both called "Proveedor" would leave only one.
        p.nombreVisible = nombre.isEmpty() ? u"Proveedor %1"_s.arg(proveedores.size() + 1) : nombre;
        p.urlImagenes = rowText(fila, u"url_imagenes"_s).trimmed();
        p.token = rowText(fila, u"token_auth"_s).trimmed();
        proveedores << p;
    }
    // Has to be answered here: a Consulta without providers would never reach terminar, so it
    // would neither answer nor delete itself.
    if (proveedores.isEmpty()) {
        ResultadoConsultaExterna resultado;
        resultado.errores.append(
            {QString::fromUtf8(kSinConfiguracion),
             u"No hay APIs de proveedores ni sucursales configuradas en Configuración General."_s});
        // Told on the next turn of the loop, as every other answer is.
        QPointer<QObject> guardia(contexto);
        // A null context needs some object to post to, hence the application; the guard is then
        // null and `listo` is not called.
        QMetaObject::invokeMethod(
            contexto ? contexto : QCoreApplication::instance(),
            [guardia, listo = std::move(listo), resultado] {
                if (guardia && listo)
                    listo(resultado);
            },
            Qt::QueuedConnection);
        return;
    }
    // No pointer is kept, since the query deletes itself once it has delivered.
    auto *consulta = new Consulta(contexto, std::move(proveedores), buscado, m_limites, std::move(listo));
    consulta->iniciar();
}
