#pragma once

#include "utils/whatsapp_helper.h"

#include "database/row.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// Reading the row maps a letter document is drawn from: a missing value takes the
// document's default, a value of the wrong kind fails the document (never a made-up
// figure), photos are decoded defensively.
namespace Pdf::Datos {

bool ausente(const QVariant &valor);
// Missing, null or blank after trimming.
bool vacio(const Row &mapa, const QString &clave);
QString texto(const Row &mapa, const QString &clave, const QString &defecto = {});
// A number, or a text that is wholly one; missing gives `defecto`. Anything else throws
// Pdf::ErrorDocumento("El dato “<clave>” del documento no es un número.").
double numero(const Row &mapa, const QString &clave, double defecto = 0.0);
std::optional<double> numeroOpcional(const Row &mapa, const QString &clave);
// A stored local ISO-8601 date-time or date; anything else gives nothing.
std::optional<QDateTime> fechaIso(const Row &mapa, const QString &clave);

// The photos of a JSON list of Base64 texts, each made to cover `marco`: entries that are
// not texts, are empty, are not Base64 or are not pictures are skipped; at most `maximo`.
// A text that is not a JSON list gives none.
QList<QImage> fotosDeLista(const QString &json, const QSizeF &marco, int maximo);
// One Base64 photo, or nothing when it does not decode as a picture.
std::optional<QImage> foto(const QString &base64, const QSizeF &marco);

// The shop as the settings row names it.
struct Negocio {
    QString nombre;
    QString rfc;
    QString direccion;
    QString telefono;
};
// The settings row given, or the stored one when none is.
Negocio negocio(const std::optional<Row> &configuracion);
// "RFC: …", the address and "Tel: …", those that are set, joined by " • ".
QString datosNegocio(const Negocio &negocio);

// The customer fields of a document map (`cliente_id`, `cliente_nombre`,
// `cliente_telefono`) as the WhatsApp document sender takes them.
DocumentoWhatsApp envioCliente(const Row &mapa);

} // namespace Pdf::Datos
