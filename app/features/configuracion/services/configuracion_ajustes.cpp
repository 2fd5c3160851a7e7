/*
 * Translates between a stored settings row and the Ajustes struct, saves the struct, and applies
 * the rules for logos, printer kinds and margins. leer fills in defaults for NULL columns, and
 * filaParaGuardar builds the row that guardar writes to the database before copying two of its
 * values to the key-value store. prepararLogo turns picked bytes into the base64 text that the
 * struct carries, and mapaTicketPrueba lays out the same values for a test print without saving
 * them. The functions keep no state between calls.
 */
#include "features/configuracion/services/configuracion_ajustes.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "services/key_value_store.h"
#include "utils/imagen_foto.h"
#include "utils/numero_texto.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace ConfiguracionAjustes {

namespace {
QString textoONulo(const Row &fila, const QString &columna, const QString &siNulo)
{
    const QVariant valor = fila.value(columna);
    if (!valor.isValid() || valor.isNull())
        return siNulo;
    return valor.toString();
}

bool esUnoOVerdadero(const QVariant &valor)
{
    // Just true or the number 1 counts as set: 1 and 1.0 give true, 0 and 2 give false. An invalid
    // or NULL value gives false on whichever path it takes.
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    if (!RowValor::esNumero(valor))
        return false;
    return valor.toDouble() == 1.0;
}
} // namespace

QStringList columnasGuardadas()
{
    // These names match the keys built by filaParaGuardar, in the same order, so a column added to
    // one list has to be added to the other.
    return {u"nombre_negocio"_s,    u"responsable"_s,    u"telefono"_s,         u"direccion"_s,
            u"rfc"_s,               u"mensaje_ticket"_s, u"tipo_negocio"_s,     u"logo_base64"_s,
            u"permitir_ventas_sin_stock"_s, u"auto_imprimir"_s, u"ancho_ticket_mm"_s, u"tipo_impresora"_s,
            u"impresora_default"_s, u"impresora_mac"_s};
}

Ajustes leer(const Row &fila)
{
    Ajustes a;
    a.nombreNegocio = textoONulo(fila, u"nombre_negocio"_s, u"Ravelto Taller & Refacciones"_s);
    a.responsable = textoONulo(fila, u"responsable"_s, {});
    a.telefono = textoONulo(fila, u"telefono"_s, {});
    a.direccion = textoONulo(fila, u"direccion"_s, {});
    a.rfc = textoONulo(fila, u"rfc"_s, {});
    a.mensajeTicket = textoONulo(fila, u"mensaje_ticket"_s, u"¡Gracias por su preferencia!"_s);
    a.tipoNegocio = textoONulo(fila, u"tipo_negocio"_s, u"taller"_s);
    a.logoBase64 = textoONulo(fila, u"logo_base64"_s, {});
    a.permitirVentasSinStock = esUnoOVerdadero(fila.value(u"permitir_ventas_sin_stock"_s));
    // This flag is on by default, the opposite of the one above, so NULL has to be tested here
    // before esUnoOVerdadero would read it as off.
    const QVariant auto_ = fila.value(u"auto_imprimir"_s);
    a.autoImprimir = !auto_.isValid() || auto_.isNull() || esUnoOVerdadero(auto_);
    const QVariant ancho = fila.value(u"ancho_ticket_mm"_s);
    // The cast cuts toward zero, so a stored 79.9 becomes 79.
    a.anchoTicketMm = (!ancho.isValid() || ancho.isNull()) ? 58 : static_cast<int>(RowValor::real(ancho, 58.0));
    a.tipoImpresora = textoONulo(fila, u"tipo_impresora"_s, u"bluetooth"_s);
    a.impresoraDefault = textoONulo(fila, u"impresora_default"_s, {});
    a.impresoraMac = textoONulo(fila, u"impresora_mac"_s, {});
    return a;
}

Row filaParaGuardar(const Ajustes &a)
{
    // Flags go out as 1 or 0, a form esUnoOVerdadero reads back to the same bool.
    return Row{
        {u"nombre_negocio"_s, a.nombreNegocio.trimmed()},
        {u"responsable"_s, a.responsable.trimmed()},
        {u"telefono"_s, a.telefono.trimmed()},
        {u"direccion"_s, a.direccion.trimmed()},
        {u"rfc"_s, a.rfc.trimmed()},
        {u"mensaje_ticket"_s, a.mensajeTicket.trimmed()},
        {u"tipo_negocio"_s, a.tipoNegocio},
        {u"logo_base64"_s, a.logoBase64},
        {u"permitir_ventas_sin_stock"_s, a.permitirVentasSinStock ? 1 : 0},
        {u"auto_imprimir"_s, a.autoImprimir ? 1 : 0},
        {u"ancho_ticket_mm"_s, a.anchoTicketMm},
        {u"tipo_impresora"_s, a.tipoImpresora},
        {u"impresora_default"_s, a.impresoraDefault},
        {u"impresora_mac"_s, a.impresoraMac},
    };
}

Guardado guardar(const Ajustes &ajustes)
{
    // A KeyValueError from the save falls through to the copy below and still ends in success.
    // Another std::exception means the row was not written, so the function returns before this
    // copy and the store does not get ahead of the database.
    const Row fila = filaParaGuardar(ajustes);
    try {
        DatabaseHelper::instance().saveConfiguracion(fila);
    } catch (const KeyValueError &error) {
        // Thrown only by the mirror, after the row was stored.
        qWarning() << "saveConfiguracion: key-value mirror:" << error.what();
    } catch (const std::exception &error) {
        qWarning() << "saveConfiguracion:" << error.what();
        return {false, u"No se pudo guardar la configuración: "_s + mensajeParaUsuario(error)};
    }
    try {
        // The two writes are separate: if the first throws, the second is skipped and the result
        // is still success. The name is trimmed again so that it equals the text in the row.
        auto &store = KeyValueStore::instance();
        store.setString(u"tipo_negocio"_s, ajustes.tipoNegocio);
        store.setString(u"nombre_negocio"_s, ajustes.nombreNegocio.trimmed());
    } catch (const KeyValueError &error) {
        qWarning() << "Configuración: key-value copy:" << error.what();
    }
    return {true, {}};
}

std::optional<QString> rechazoLogo(qint64 bytes)
{
    // The cap itself is accepted: 2097152 bytes pass and 2097153 are refused.
    if (bytes > kLogoBytesMaximo)
        return u"El logotipo pesa más de 2 MB. Elige una imagen más ligera."_s;
    return std::nullopt;
}

Logo prepararLogo(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    if (const auto rechazo = rechazoLogo(bytes.size()))
        return {std::nullopt, *rechazo};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader lector(&buffer);
    // The reader opens the buffer itself, and size() can give the dimensions without a full
    // decode. A picture within the limit therefore keeps its original bytes and is not encoded
    // again.
    const QSize tamano = lector.size();
    if (tamano.isValid() && (tamano.width() > kLogoLadoMaximo || tamano.height() > kLogoLadoMaximo)) {
        const QImage imagen = lector.read();
        if (!imagen.isNull()) {
            // The picture is fitted inside the square without distortion: 4000 by 2000 becomes
            // 1024 by 512.
            const QImage chica =
                imagen.scaled(kLogoLadoMaximo, kLogoLadoMaximo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QByteArray png;
            QBuffer salida(&png);
            salida.open(QIODevice::WriteOnly);
            if (chica.save(&salida, "PNG"))
                return {ImagenFoto::aBase64(png), {}};
        }
    }
    // Also reached when a large picture fails to decode or to be written as PNG, so those failures
    // raise no error.
    return {ImagenFoto::aBase64(bytes), {}};
}

Row mapaTicketPrueba(const Ajustes &a)
{
    return Row{
        {u"nombre_negocio"_s, a.nombreNegocio.trimmed()},
        {u"rfc"_s, a.rfc.trimmed()},
        {u"direccion"_s, a.direccion.trimmed()},
        {u"telefono"_s, a.telefono.trimmed()},
        {u"mensaje_ticket"_s, a.mensajeTicket.trimmed()},
        {u"logo_base64"_s, a.logoBase64},
        {u"ancho_ticket_mm"_s, a.anchoTicketMm},
        {u"tipo_impresora"_s, a.tipoImpresora},
        {u"impresora_default"_s, a.impresoraDefault},
        {u"impresora_mac"_s, a.impresoraMac},
    };
}

QString tipoEfectivo(const QString &tipo)
{
    // The match is exact and case-sensitive: "USB" in capitals gives "sistema".
    if (tipo == u"bluetooth"_s || tipo == u"usb"_s)
        return tipo;
    return u"sistema"_s;
}

QString tipoEnMensajes(const QString &tipo)
{
    const QString t = tipoEfectivo(tipo);
    if (t == u"bluetooth"_s)
        return u"Bluetooth"_s;
    if (t == u"usb"_s)
        return u"USB"_s;
    return u"del Sistema"_s;
}

QString tipoEnBoton(const QString &tipo)
{
    const QString t = tipoEfectivo(tipo);
    return t == u"sistema"_s ? u"Sistema"_s : tipoEnMensajes(t);
}

std::optional<double> leerMargen(const QString &texto)
{
    QString limpio = texto.trimmed();
    // "12,5" becomes "12.5" before parsing. Zero is a valid margin, while -1 gives none.
    limpio.replace(u',', u'.');
    const std::optional<double> valor = NumeroTexto::leer(limpio);
    if (!valor || *valor < 0)
        return std::nullopt;
    return valor;
}

QString textoMargen(const QVariant &valor, const QString &siNulo)
{
    if (!valor.isValid() || valor.isNull())
        return siNulo;
    if (valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float)
        return valor.toString();
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3". The 'g' format
    // drops trailing zeros: 30.0 comes out as "30" and gets its ".0" back below, 12.5 stays as it
    // is, and "1e+20" is left alone because of its exponent.
    QString texto = QString::number(valor.toDouble(), 'g', 15);
    if (!texto.contains(u'.') && !texto.contains(u'e'))
        texto += u".0"_s;
    return texto;
}

} // namespace ConfiguracionAjustes
