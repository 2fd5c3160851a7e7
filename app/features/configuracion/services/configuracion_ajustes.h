#pragma once

#include "database/row.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The settings row as the general settings screen edits it: its reading rules, the map it
// saves, the logo's preparation and the data providers' margin texts.
namespace ConfiguracionAjustes {

inline constexpr qint64 kLogoBytesMaximo = 2 * 1024 * 1024;
inline constexpr int kLogoLadoMaximo = 1024;

struct Ajustes {
    QString nombreNegocio;
    QString responsable;
    QString telefono;
    QString direccion;
    QString rfc;
    QString mensajeTicket;
    QString tipoNegocio = QStringLiteral("taller");
    QString logoBase64;
    bool permitirVentasSinStock = false;
    bool autoImprimir = true;
    int anchoTicketMm = 58;
    QString tipoImpresora = QStringLiteral("bluetooth");
    QString impresoraDefault;
    QString impresoraMac;
};

// The columns the screen writes, in the order it hands them over.
QStringList columnasGuardadas();

// Only a missing (NULL) column takes its default; an empty text stays empty.
Ajustes leer(const Row &fila);

// The fourteen columns; the texts of the fields trimmed, the rest as held.
Row filaParaGuardar(const Ajustes &ajustes);

struct Guardado {
    bool guardado = false;
    QString error;  // the sentence for the user when the row was not written
};
// Writes the row and mirrors the business type and name into the key-value store. A
// key-value write that fails after the row was stored does not undo the save.
Guardado guardar(const Ajustes &ajustes);

struct Logo {
    std::optional<QString> base64;  // none: no change
    QString error;                  // set when the file was refused
};
// The refusal of a logo file of that many bytes (above the cap), none when it may be read.
std::optional<QString> rechazoLogo(qint64 bytes);

// The logo from a picked file's bytes: empty changes nothing; above the cap is refused; a
// picture larger than kLogoLadoMaximo a side is scaled down as PNG (transparency kept);
// anything else, bytes that do not decode included, is kept as it is.
Logo prepararLogo(const QByteArray &bytes);

// The map the test ticket is printed from (unsaved values).
Row mapaTicketPrueba(const Ajustes &ajustes);

// "bluetooth", "usb" or "sistema"; anything else reads as "sistema".
QString tipoEfectivo(const QString &tipo);
// "Bluetooth", "USB" or "del Sistema": the kind word of the messages.
QString tipoEnMensajes(const QString &tipo);
// "Bluetooth", "USB" or "Sistema": the word of the test button.
QString tipoEnBoton(const QString &tipo);

// A typed margin: "," read as ".", a number not below zero; none otherwise.
std::optional<double> leerMargen(const QString &texto);
// A stored margin as its number's text (a REAL keeps its decimals: "30.0").
QString textoMargen(const QVariant &valor, const QString &siNulo);

} // namespace ConfiguracionAjustes
