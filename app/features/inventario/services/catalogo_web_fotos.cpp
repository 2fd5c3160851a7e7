/*
 * Finds product photos in a web catalogue and manages the two addresses and the token this needs.
 * Settings come from the installation's file with stored values laid over them; normalizar checks
 * what was typed and guardar writes it. Busqueda sends the request built by solicitud, passes the
 * reply to leerRespuesta and, when that yields neither images nor an error, falls back to the
 * addresses adivinar makes from the query. A turn number ties each callback to its search, so a
 * cancelled or replaced search delivers nothing.
 */
#include "features/inventario/services/catalogo_web_fotos.h"

#include "platform/http_client_factory.h"
#include "services/almacen_secretos.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"
#include "utils/imagen_remota.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace CatalogoWebFotos {

namespace {

// Lets callers add "/" themselves without doubling it: " carpeta/fotos// " becomes
// "carpeta/fotos", and a text of slashes alone becomes empty.
QString sinDiagonalFinal(QString texto)
{
    texto = texto.trimmed();
    while (texto.endsWith(u'/'))
        texto.chop(1);
    return texto;
}

bool esWeb(const QString &texto)
{
    return texto.startsWith(u"http://"_s, Qt::CaseInsensitive) || texto.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

// Strict parsing gives an invalid address an empty scheme, so it fails here. The address must also
// be one that ImagenRemota permits.
bool esHttps(const QString &texto)
{
    return QUrl(texto, QUrl::StrictMode).scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0
           && ImagenRemota::direccionPermitida(texto);
}

// Takes the text after the last "/" and cuts it at "?": "fotos/A12.jpg?v=2" gives "A12.jpg", and a
// path ending in "/" gives an empty name.
QString nombreDeArchivo(const QString &ruta)
{
    QString nombre = ruta.section(u'/', -1);
    const qsizetype pregunta = nombre.indexOf(u'?');
    if (pregunta >= 0)
        nombre.truncate(pregunta);
    return nombre;
}

// A file name as one segment of an address: nothing in it can climb or add a path.
QString segmento(const QString &nombre)
{
    // Percent-encoded text is plain ASCII, so the Latin-1 conversion loses nothing: "A 12.jpg"
    // becomes "A%2012.jpg".
    return QString::fromLatin1(QUrl::toPercentEncoding(nombre));
}

// The first key that is present and not null wins, even when its text is empty. Values that are
// not strings are converted, so a code sent as the number 123 reads "123".
QString texto(const QJsonObject &objeto, std::initializer_list<QString> claves)
{
    for (const QString &clave : claves) {
        const QJsonValue v = objeto.value(clave);
        if (v.isUndefined() || v.isNull())
            continue;
        return v.isString() ? v.toString() : v.toVariant().toString();
    }
    return {};
}

} // namespace

Configuracion valoresInstalacion()
{
    const QString ruta = QDir(AppPaths::assetsDir()).filePath(u"catalogo_web_fotos.ini"_s);
    // An empty folder has to be caught on its own: QDir takes an empty path as the current
    // directory, and a file of that name there would be read.
    if (AppPaths::assetsDir().isEmpty() || !QFile::exists(ruta))
        return {};
    QSettings ini(ruta, QSettings::IniFormat);
    return {sinDiagonalFinal(ini.value(u"base_url"_s).toString()), sinDiagonalFinal(ini.value(u"api_url"_s).toString()),
            ini.value(u"token"_s).toString().trimmed()};
}

// Blank stored values do not hide the installation's. The addresses are taken as stored; the
// functions that build on them trim them again.
Configuracion cargar()
{
    Configuracion c = valoresInstalacion();
    const KeyValueStore &store = KeyValueStore::instance();
    if (const auto base = store.getText(kClaveBase); base && !base->trimmed().isEmpty())
        c.baseUrl = *base;
    if (const auto api = store.getText(kClaveApi); api && !api->trimmed().isEmpty())
        c.apiUrl = *api;
    // A secret store that throws costs only the stored token: the addresses read above and the
    // installation's token stay in use.
    try {
        if (const auto token = AlmacenSecretos::instance().leer(kClaveToken); token && !token->isEmpty())
            c.token = *token;
    } catch (const std::exception &error) {
        qWarning().noquote() << u"No se pudo leer el token del catálogo web: "_s + QString::fromUtf8(error.what());
    }
    return c;
}

// Only returns the result; storing it is guardar's work. Blanks are filled before the checks, so
// the installation's addresses must pass them too. Addresses still empty after that are accepted,
// and `error` may be null.
std::optional<Configuracion> normalizar(const Configuracion &escrita, QString *error)
{
    const Configuracion instalacion = valoresInstalacion();
    Configuracion c{sinDiagonalFinal(escrita.baseUrl), sinDiagonalFinal(escrita.apiUrl), escrita.token.trimmed()};
    if (c.baseUrl.isEmpty())
        c.baseUrl = instalacion.baseUrl;
    if (c.apiUrl.isEmpty())
        c.apiUrl = instalacion.apiUrl;
    if (c.token.isEmpty())
        c.token = instalacion.token;
    if (!c.apiUrl.isEmpty() && !esHttps(c.apiUrl)) {
        if (error)
            *error = u"La URL de la API debe empezar con https://: el token solo se envía cifrado."_s;
        return std::nullopt;
    }
    if (!c.baseUrl.isEmpty() && !ImagenRemota::direccionPermitida(c.baseUrl)) {
        if (error)
            *error = u"La URL de imágenes debe empezar con http:// o https://."_s;
        return std::nullopt;
    }
    return c;
}

// The two stores are written in separate try blocks, so a failure in the settings does not keep
// the token from being saved, nor the reverse. Either failure makes the result false.
bool guardar(const Configuracion &c)
{
    bool ok = true;
    KeyValueStore &store = KeyValueStore::instance();
    try {
        store.setString(kClaveBase, c.baseUrl);
        store.setString(kClaveApi, c.apiUrl);
        // The token never lies in the settings file, whatever an older copy wrote there.
        if (store.contains(kClaveToken))
            store.remove(kClaveToken);
    } catch (const std::exception &) {
        ok = false;
    }
    try {
        AlmacenSecretos::instance().guardar(kClaveToken, c.token);
    } catch (const std::exception &error) {
        qWarning().noquote() << u"No se pudo guardar el token del catálogo web: "_s + QString::fromUtf8(error.what());
        ok = false;
    }
    return ok;
}

QString consultaInicial(const QString &clave, const QString &descripcion)
{
    if (!clave.trimmed().isEmpty())
        return clave.trimmed();
    const QString d = descripcion.trimmed();
    return d.section(u' ', 0, 0);
}

// The description's chip shows up to three words but searches for up to two: "Balata delantera
// izquierda trasera" is labelled "Balata delantera izquierda" and asks for "Balata delantera". A
// single word serves as both.
QList<std::pair<QString, QString>> sugerencias(const QString &clave, const QString &descripcion)
{
    QList<std::pair<QString, QString>> chips;
    if (!clave.isEmpty())
        chips.append({clave, clave});
    if (!descripcion.isEmpty()) {
        const QStringList palabras = descripcion.split(u' ');
        chips.append({palabras.mid(0, 3).join(u' '), palabras.mid(0, 2).join(u' ')});
    }
    return chips;
}

// Attaches the token whatever the scheme, so the caller must have checked for https first, as
// buscar does.
QNetworkRequest solicitud(const Configuracion &c, const QString &consulta)
{
    QByteArray q = QUrl::toPercentEncoding(consulta, QByteArray(), QByteArray());
    // A typed "+" is already "%2B" by now, so the new "+" can only mean a space: "a b+c" becomes
    // "a+b%2Bc".
    q.replace("%20", "+");
    const QByteArray direccion = sinDiagonalFinal(c.apiUrl).toUtf8() + "/productos?q=" + q + "&limit=" +
                                 QByteArray::number(kLimite);
    QNetworkRequest request(QUrl::fromEncoded(direccion, QUrl::StrictMode));
    const QByteArray token = c.token.trimmed().toUtf8();
    request.setRawHeader("X-Oskaria-ApiKey", token);
    request.setRawHeader("Authorization", "Bearer " + token);
    request.setTransferTimeout(kTiempoMs);
    return request;
}

// Only 401 and 403 set an error. Another status, an empty body or a body that is not a JSON object
// gives an empty result without one, which buscar answers with guesses.
Respuesta leerRespuesta(int estado, const QByteArray &cuerpo, const QString &baseUrl)
{
    Respuesta r;
    if (estado == 401 || estado == 403) {
        r.error = u"Error de autorización (%1). Revisa el Token/API Key en ⚙️."_s.arg(estado);
        return r;
    }
    if (estado != 200 || cuerpo.isEmpty())
        return r;
    QJsonParseError fallo;
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &fallo);
    if (!doc.isObject()) {
        qDebug().noquote() << u"Error al consultar API de catálogo: "_s + fallo.errorString();
        return r;
    }
    const QString base = sinDiagonalFinal(baseUrl);
    QSet<QString> vistas;
    for (const QJsonValue &valor : doc.object().value(u"productos"_s).toArray()) {
        if (!valor.isObject())
            continue;
        const QJsonObject entrada = valor.toObject();
        const QString ruta = texto(entrada, {u"RutaImgUrl"_s, u"ruta_img"_s, u"ImagenUrl"_s}).trimmed();
        if (ruta.isEmpty())
            continue;
        CatalogoWebItem item;
        // An address of another kind (file:, ftp:, ...) is no image of the catalogue.
        if (!esWeb(ruta) && ruta.contains(u':'))
            continue;
        if (esWeb(ruta)) {
            item.url = ruta;
            item.nombreArchivo = nombreDeArchivo(ruta);
        } else {
            // Backslashes are turned first so that a path such as "fotos\A12.jpg" also splits.
            // Only the file name is kept, and it is placed directly under the base address.
            item.nombreArchivo = nombreDeArchivo(QString(ruta).replace(u'\\', u'/'));
            if (item.nombreArchivo.isEmpty() || base.isEmpty())
                continue;
            item.url = base + u'/' + segmento(item.nombreArchivo);
        }
        // Only what the photo loader may fetch becomes a tile.
        if (!ImagenRemota::direccionPermitida(item.url) || vistas.contains(item.url))
            continue;
        // The address identifies an image, so of several entries with the same one the first is
        // kept, with its code and description.
        vistas.insert(item.url);
        item.clave = texto(entrada, {u"Clave"_s, u"clave"_s});
        item.descripcion = texto(entrada, {u"Descripcion"_s, u"descripcion"_s});
        r.items << item;
        // Counts the images kept, not the entries read, so skipped entries do not use up the
        // limit.
        if (r.items.size() >= kLimite)
            break;
    }
    return r;
}

// The guesses are not checked for existence. With a base address, "A12" gives four items,
// "A12.jpg", "A12.png", "A12.jpeg" and "A12.webp", with code and description left empty.
QList<CatalogoWebItem> adivinar(const QString &consulta, const QString &baseUrl)
{
    const QString q = consulta.trimmed();
    if (q.isEmpty())
        return {};
    if (esWeb(q)) {
        if (!ImagenRemota::direccionPermitida(q))
            return {};
        return {CatalogoWebItem{q, {}, {}, q.section(u'/', -1)}};
    }
    const QString base = sinDiagonalFinal(baseUrl);
    if (base.isEmpty())
        return {};
    for (const QString &prohibido : {u"/"_s, u"\\"_s, u".."_s, u"?"_s, u"#"_s}) {
        if (q.contains(prohibido))
            return {};
    }
    QList<CatalogoWebItem> items;
    for (const QString &ext : {u"jpg"_s, u"png"_s, u"jpeg"_s, u"webp"_s}) {
        const QString nombre = q + u'.' + ext;
        items << CatalogoWebItem{base + u'/' + segmento(nombre), {}, {}, nombre};
    }
    return items;
}

Busqueda::Busqueda(QObject *parent) : QObject(parent) {}

Busqueda::~Busqueda()
{
    cancelar();
}

void Busqueda::cancelar()
{
    // Must come before abort(), which emits finished during the call: the handler then sees an old
    // turn and returns without calling `listo`. It also silences a delivery still queued by the
    // timer in buscar.
    ++m_turno;
    if (m_respuesta)
        m_respuesta->abort();
}

// `listo` runs at most once, after this call has returned, and not at all if the search is
// cancelled or replaced.
void Busqueda::buscar(const Configuracion &c, const QString &consulta, std::function<void(const Respuesta &)> listo)
{
    cancelar();
    const quint64 turno = m_turno;
    const QString base = c.baseUrl;
    // Adds guesses only when there are neither items nor an error, so a refused token shows its
    // message instead. It captures copies because it runs after buscar has returned.
    const auto terminar = [consulta, base](Respuesta r) {
        if (r.items.isEmpty() && r.error.isEmpty())
            r.items = adivinar(consulta, base);
        return r;
    };
    // The token goes to an https API only; without one the guesses stand alone.
    if (!esHttps(c.apiUrl)) {
        if (!c.apiUrl.isEmpty())
            qDebug().noquote() << u"Error al consultar API de catálogo: la dirección no es https"_s;
        // Delivered through the event loop so that the caller gets its answer later on this path
        // too; the turn is checked again because a cancel may come in between.
        QTimer::singleShot(0, this, [this, turno, listo, r = terminar({})] {
            if (turno == m_turno)
                listo(r);
        });
        return;
    }
    if (!m_red)
        m_red = MyHttpOverrides::createHttpClient(this);
    QNetworkRequest request = solicitud(c, consulta);
    request.setTransferTimeout(m_tiempoMs);
    QNetworkReply *reply = m_red->get(request);
    m_respuesta = reply;
    // The transfer timeout only limits the time without progress, so a reply that trickles in
    // could outlast it. This timer limits the whole request, and as a child of the reply it goes
    // with it.
    auto *reloj = new QTimer(reply);
    reloj->setSingleShot(true);
    connect(reloj, &QTimer::timeout, reply, &QNetworkReply::abort);
    reloj->start(m_tiempoMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, turno, listo, terminar, base] {
        // Scheduled before the turn check so that replies of replaced searches are freed as well.
        reply->deleteLater();
        if (turno != m_turno)
            return;  // a newer search took its place
        const int estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means no HTTP answer came. Qt also reports 401 and 403 as errors, so they are
        // let through for leerRespuesta to word the message; a 404, or a 200 cut off by the timer,
        // goes to the guesses.
        if (estado == 0 || (reply->error() != QNetworkReply::NoError && estado != 401 && estado != 403)) {
            if (estado == 0)
                qDebug().noquote() << u"Error al consultar API de catálogo: "_s + reply->errorString();
            return listo(terminar({}));
        }
        listo(terminar(leerRespuesta(estado, reply->readAll(), base)));
    });
}

} // namespace CatalogoWebFotos
