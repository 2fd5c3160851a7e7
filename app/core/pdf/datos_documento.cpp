/*
 * Turns loosely typed database rows into the values a PDF document needs: texts, numbers, dates,
 * photos, the business's details and the customer a document is sent to. Missing values become
 * defaults or empty optionals, and unreadable dates or photos are left out. A value that is
 * present but is no finite number stops the document with an error instead.
 */
#include "pdf/datos_documento.h"

#include "database/database_helper.h"
#include "pdf/documento_pdf.h"
#include "pdf/pagina_carta.h"
#include "utils/imagen_foto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Pdf::Datos {

// An invalid variant and a null one count alike; the helpers below rest on this to choose their
// default.
bool ausente(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

bool vacio(const Row &mapa, const QString &clave)
{
    const QVariant valor = mapa.value(clave);
    return ausente(valor) || valor.toString().trimmed().isEmpty();
}

QString texto(const Row &mapa, const QString &clave, const QString &defecto)
{
    const QVariant valor = mapa.value(clave);
    return ausente(valor) ? defecto : valor.toString();
}

std::optional<double> numeroOpcional(const Row &mapa, const QString &clave)
{
    const QVariant valor = mapa.value(clave);
    if (ausente(valor))
        return std::nullopt;
    // Stays false for a value that is neither number nor text, which therefore ends in the error
    // below. Text is read with a decimal point: " 12.50 " gives 12.5, while "12,5" and blank text
    // are refused.
    bool ok = false;
    double real = 0.0;
    if (RowValor::esNumero(valor)) {
        real = valor.toDouble(&ok);
    } else if (valor.typeId() == QMetaType::QString) {
        // SQLite hands a number stored as text back as text.
        real = valor.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(real))
        throw ErrorDocumento(u"El dato \u201C%1\u201D del documento no es un número."_s.arg(clave));
    return real;
}

double numero(const Row &mapa, const QString &clave, double defecto)
{
    // The default replaces only an absent value; a malformed one still throws.
    return numeroOpcional(mapa, clave).value_or(defecto);
}

std::optional<QDateTime> fechaIso(const Row &mapa, const QString &clave)
{
    // The qualified name is required: the local variable already hides the function inside its own
    // initialiser.
    const QString texto = Datos::texto(mapa, clave).trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    QDateTime fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!fecha.isValid())
        fecha = QDateTime::fromString(texto, Qt::ISODate);
    if (!fecha.isValid()) {
        const QDate dia = QDate::fromString(texto, Qt::ISODate);
        // A bare day such as 2024-05-03 stands for its first moment in local time.
        if (dia.isValid())
            fecha = dia.startOfDay();
    }
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

std::optional<QImage> foto(const QString &base64, const QSizeF &marco)
{
    const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(base64);
    if (!bytes)
        return std::nullopt;
    return Carta::fotoCubierta(*bytes, marco);
}

QList<QImage> fotosDeLista(const QString &json, const QSizeF &marco, int maximo)
{
    QList<QImage> fotos;
    if (json.trimmed().isEmpty())
        return fotos;
    QJsonParseError error;
    const QJsonDocument documento = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Text that is no JSON array gives no photos instead of an error, so the document can still be
    // made.
    if (error.error != QJsonParseError::NoError || !documento.isArray())
        return fotos;
    const QJsonArray lista = documento.array();
    for (const QJsonValue &entrada : lista) {
        // The limit counts decoded photos, not entries: with a maximum of 2 and a broken first
        // entry, the second and third are used.
        if (fotos.size() >= maximo)
            break;
        if (!entrada.isString() || entrada.toString().isEmpty())
            continue;
        if (auto imagen = foto(entrada.toString(), marco))
            fotos.append(*imagen);
    }
    return fotos;
}

Negocio negocio(const std::optional<Row> &configuracion)
{
    // The database is asked only when the caller hands in no row.
    const Row config = configuracion ? *configuracion : DatabaseHelper::instance().getConfiguracion();
    Negocio n;
    n.nombre = texto(config, u"nombre_negocio"_s).trimmed();
    if (n.nombre.isEmpty())
        n.nombre = u"Ravelto"_s;
    n.rfc = texto(config, u"rfc"_s).trimmed();
    n.direccion = texto(config, u"direccion"_s).trimmed();
    n.telefono = texto(config, u"telefono"_s).trimmed();
    return n;
}

QString datosNegocio(const Negocio &negocio)
{
    // Collecting the parts before joining puts the bullet only between those present: without an
    // RFC the line starts with the address.
    QStringList partes;
    if (!negocio.rfc.isEmpty())
        partes.append(u"RFC: "_s + negocio.rfc);
    if (!negocio.direccion.isEmpty())
        partes.append(negocio.direccion);
    if (!negocio.telefono.isEmpty())
        partes.append(u"Tel: "_s + negocio.telefono);
    return partes.join(u" \u2022 "_s);
}

DocumentoWhatsApp envioCliente(const Row &mapa)
{
    DocumentoWhatsApp envio;
    const QVariant id = mapa.value(u"cliente_id"_s);
    if (!ausente(id)) {
        // A failed conversion returns 0, which must not pass for a real id, so the recipient's id
        // is then left unset here.
        bool ok = false;
        const qint64 valor = id.toLongLong(&ok);
        if (ok)
            envio.destinatario.clienteId = valor;
    }
    if (!ausente(mapa.value(u"cliente_nombre"_s)))
        envio.destinatario.clienteNombre = texto(mapa, u"cliente_nombre"_s);
    if (!ausente(mapa.value(u"cliente_telefono"_s)))
        envio.telefono = texto(mapa, u"cliente_telefono"_s);
    return envio;
}

} // namespace Pdf::Datos
