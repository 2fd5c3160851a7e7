/*
 * Builds WhatsApp chat links and carries a message or a PDF through a chain of asynchronous
 * platform calls to one reported result. A document goes from phone lookup to a temporary copy,
 * then to the share sheet, and if that fails to saving, copying the message and opening the chat.
 * A message alone goes the other way round: chat link first, share sheet second. The steps share
 * one Envio through a shared_ptr captured by each call-back, which keeps it alive between them,
 * and a path ends by calling its terminar.
 */
#include "utils/whatsapp_helper.h"

#include "database/db_error.h"
#include "pdf/documento_pdf.h"
#include "platform/link_opener_client.h"
#include "platform/printing_client.h"
#include "platform/share_sheet_client.h"
#include "utils/app_paths.h"
#include "utils/texto_busqueda.h"

#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace WhatsAppInterno {
const QString &endpoint()
{
    static const QString url = u"https://api.whatsapp.com"_s;
    return url;
}

QString soloDigitos(const QString &texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        // Compared with the ASCII range on purpose: QChar::isDigit would also accept digits of
        // other scripts, which have no place in a phone link.
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    }
    return digitos;
}
} // namespace WhatsAppInterno

QString WhatsAppHelper::normalizarTelefono(const QString &telefono)
{
    const QString digitos = WhatsAppInterno::soloDigitos(telefono);
    if (digitos.size() == 10)
        return u"52"_s + digitos;
    // The length is tested together with the prefix, so a ten-digit number that happens to begin
    // with "521" has already been given its "52" above. "521" followed by 5500000000 comes out as
    // 525500000000.
    if (digitos.size() == 13 && digitos.startsWith(u"521"_s))
        return u"52"_s + digitos.right(10);
    return digitos;
}

std::optional<QString> WhatsAppHelper::numeroAceptado(const QString &tecleado)
{
    const QString digitos = WhatsAppInterno::soloDigitos(tecleado);
    // Stricter than normalizarTelefono, which passes other lengths through: twelve digits that do
    // not begin with "52" are refused here.
    const bool aceptado = digitos.size() == 10 || (digitos.size() == 12 && digitos.startsWith(u"52"_s)) ||
                          (digitos.size() == 13 && digitos.startsWith(u"521"_s));
    if (!aceptado)
        return std::nullopt;
    return normalizarTelefono(digitos);
}

QString WhatsAppHelper::enlaceChat(const QString &numero, const QString &mensaje)
{
    const QString texto = codificarComponente(mensaje);
    if (numero.isEmpty())
        return WhatsAppInterno::endpoint() + u"/send?text="_s + texto;
    return WhatsAppInterno::endpoint() + u"/send?phone="_s + numero + u"&text="_s + texto;
}

QString WhatsAppHelper::codificarComponente(const QString &texto)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = texto.toUtf8();
    QString salida;
    // The worst case is three characters a byte, when every byte is escaped.
    salida.reserve(utf8.size() * 3);
    for (const char byte : utf8) {
        // A plain char may be signed; without the cast a byte above 0x7F would be negative and `b
        // >> 4` would index before kHex. "é" is the bytes C3 A9 and comes out as "%C3%A9".
        const auto b = static_cast<unsigned char>(byte);
        const bool queda = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '_' || b == '.' || b == '!' || b == '~' || b == '*' || b == '\'' || b == '(' ||
                           b == ')';
        if (queda) {
            salida.append(QLatin1Char(char(b)));
        } else {
            salida.append(u'%');
            salida.append(QLatin1Char(kHex[b >> 4]));
            salida.append(QLatin1Char(kHex[b & 0xF]));
        }
    }
    return salida;
}

namespace WhatsAppInterno {

const QString kError = u"Error al procesar envío de WhatsApp: "_s;

// The file name the PDF goes by: only [A-Za-z0-9_.-], never hidden, always ending ".pdf".
QString nombrePdf(const QString &nombre)
{
    QString seguro = Pdf::nombreSeguro(nombre.trimmed(), u"documento.pdf"_s);
    // A leading dot would hide the file where it is saved.
    while (seguro.startsWith(u'.'))
        seguro.remove(0, 1);
    // A name of just ".pdf" has lost its dot by now and would end up as "pdf.pdf"; it gets the
    // default name instead.
    if (seguro.isEmpty() || seguro.compare(u"pdf"_s, Qt::CaseInsensitive) == 0)
        seguro = u"documento"_s;
    if (!seguro.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        seguro += u".pdf"_s;
    return seguro;
}

// One sending from the number to its result. Platform answers arrive on `vida`, owned here,
// so a screen closed meanwhile does not cut the sending short.
class Envio {
public:
    Envio(QObject *contexto, std::function<void(const EnvioWhatsApp &)> alTerminar)
        : m_contexto(contexto), m_conContexto(contexto != nullptr), m_alTerminar(std::move(alTerminar)),
          m_vida(new QObject)
    {
    }
    ~Envio()
    {
        // Deferred deletion, because the last reference to the sending may be dropped inside a
        // call-back that is running on this very object.
        if (m_vida)
            m_vida->deleteLater();
    }

    QObject *vida() const { return m_vida; }

    // The PDF in a folder of its own (a unique name); the bytes as written, or an error.
    // `lleno` is set when the write met a full disk.
    std::optional<QByteArray> guardarTemporal(const QByteArray &pdf, const QString &nombre, QString *error,
                                              bool *lleno)
    {
        // QTemporaryDir replaces the six X's with a unique suffix and deletes the folder when it
        // is destroyed, so the member must hold it until the sending ends.
        m_carpeta = std::make_unique<QTemporaryDir>(AppPaths::tempDir() + u'/' +
                                                    WhatsAppHelper::prefijoCarpetaTemporal() + u"XXXXXX"_s);
        if (!m_carpeta->isValid()) {
            *error = m_carpeta->errorString();
            return std::nullopt;
        }
        QFile archivo(QDir(m_carpeta->path()).filePath(nombre));
        // A short write counts as a failure too. The flush belongs in the test because QFile
        // buffers its writes, and an error may appear only when the buffer goes to disk.
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(pdf) != pdf.size() || !archivo.flush()) {
            *error = archivo.errorString();
            *lleno = esDiscoLleno(archivo, pdf.size());
            return std::nullopt;
        }
        archivo.close();
        if (!archivo.open(QIODevice::ReadOnly)) {
            *error = archivo.errorString();
            return std::nullopt;
        }
        return archivo.readAll();
    }

    // Ends the sending once: the first result wins and later calls do nothing. The temporary
    // folder is already gone when the call-back runs, so the call-back cannot read the PDF from
    // there.
    void terminar(EnvioWhatsApp::Estado estado, const QString &mensaje = {})
    {
        if (m_terminado)
            return;
        m_terminado = true;
        m_carpeta.reset(); // the PDF does not outlive its sending
        // With no context given the result is always delivered; with one, only while it still
        // exists.
        if (m_alTerminar && (!m_conContexto || m_contexto))
            m_alTerminar({estado, mensaje});
    }

private:
    QPointer<QObject> m_contexto;
    // A QPointer is null both when no context was given and when the context has died; this flag
    // tells the two apart.
    bool m_conContexto;
    std::function<void(const EnvioWhatsApp &)> m_alTerminar;
    QPointer<QObject> m_vida;
    std::unique_ptr<QTemporaryDir> m_carpeta;
    bool m_terminado = false;
};

// Last step of the fallback, reached with the PDF saved and the message on the clipboard. A link
// that cannot be launched and a launch that fails both end as SinChat, with the same instructions
// for finishing by hand.
void abrirChat(const std::shared_ptr<Envio> &envio, const QUrl &enlace, const QString &nombre)
{
    const QString listo = u"\U0001F4C4 Archivo \""_s + nombre + u"\""_s;
    const QString sinChat = listo + u" listo y mensaje copiado, pero no se pudo abrir WhatsApp. Ábrelo, pega el "
                                    "mensaje y adjunta el PDF con el clip \U0001F4CE."_s;
    LinkOpenerClient::canLaunch(envio->vida(), enlace, [envio, enlace, listo, sinChat](bool puede) {
        if (!puede)
            return envio->terminar(EnvioWhatsApp::Estado::SinChat, sinChat);
        LinkOpenerClient::launch(envio->vida(), enlace, [envio, listo, sinChat](bool abierto) {
            if (!abierto)
                return envio->terminar(EnvioWhatsApp::Estado::SinChat, sinChat);
            envio->terminar(EnvioWhatsApp::Estado::ChatAbierto,
                            listo + u" listo y chat abierto. Solo arrastra el PDF o adjúntalo con el clip \U0001F4CE "
                                    "en WhatsApp."_s);
        });
    });
}

// The share sheet could not take the file: save it, copy the message, open the chat.
void alternativa(const std::shared_ptr<Envio> &envio, const QByteArray &pdf, const QString &nombre,
                 const QString &mensaje, const QUrl &enlace)
{
    // Three outcomes: an error ends as Fallido, success without a value means the user cancelled,
    // and success with a value goes on to the clipboard and the chat.
    PrintingClient::saveFile(envio->vida(), pdf, nombre, [envio, nombre, mensaje, enlace](const SaveFileResult &r) {
        if (!r.ok)
            return envio->terminar(EnvioWhatsApp::Estado::Fallido, kError + r.error);
        // The user cancelled the save: no file is ready to attach, so nothing claims one.
        if (!r.value)
            return envio->terminar(EnvioWhatsApp::Estado::NoEnviado);
        // The clipboard needs a QGuiApplication; under a plain QCoreApplication the sending ends
        // here, after the file has been saved.
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (!app)
            return envio->terminar(EnvioWhatsApp::Estado::Fallido, kError + u"no se pudo copiar el mensaje."_s);
        QGuiApplication::clipboard()->setText(mensaje);
        abrirChat(envio, enlace, nombre);
    });
}

} // namespace WhatsAppInterno

bool WhatsAppHelper::esClienteGenerico(std::optional<qint64> id, const std::optional<QString> &nombre)
{
    // A missing, zero or negative id is enough, whatever the name says.
    if (!id || *id <= 0)
        return true;
    // The fold removes accents and case, so "Público General" matches "publico general". It is a
    // substring test: "Venta de mostrador" matches as well.
    const QString plano = TextoBusqueda::normalizar(nombre.value_or(QString()));
    return plano.contains(u"mostrador"_s) || plano.contains(u"publico general"_s);
}

void WhatsAppHelper::solicitarTelefonoSiFalta(const DestinatarioWhatsApp &destinatario,
                                              const std::optional<QString> &telefono, const PedirTelefono &pedir,
                                              std::function<void(std::optional<QString>)> alTerminar)
{
    const QString numero = normalizarTelefono(telefono.value_or(QString()));
    // Counted after normalising, so a ten-digit phone arrives here with twelve. Anything shorter
    // than ten, such as a seven-digit local number, leads to the question.
    if (numero.size() >= 10)
        return alTerminar(numero);
    // With nobody to ask, the answer is the same as a dialog closed without a choice. `alTerminar`
    // may thus run before this method returns, or later when `pedir` answers.
    if (!pedir)
        return alTerminar(std::nullopt);
    pedir(destinatario, std::move(alTerminar));
}

namespace WhatsAppInterno {
// Here closing the sheet counts as not sent, unlike the document path, where it counts as shared.
void compartirTexto(const std::shared_ptr<Envio> &envio, const QString &texto, const QString &asunto)
{
    ShareSheetClient::shareText(envio->vida(), texto, asunto, [envio](ShareOutcome resultado) {
        switch (resultado) {
        case ShareOutcome::Shared:
            return envio->terminar(EnvioWhatsApp::Estado::Compartido);
        case ShareOutcome::Dismissed:
            return envio->terminar(EnvioWhatsApp::Estado::NoEnviado);
        case ShareOutcome::Failed:
            return envio->terminar(EnvioWhatsApp::Estado::Fallido, u"No se pudo compartir el mensaje."_s);
        }
    });
}
} // namespace WhatsAppInterno

void WhatsAppHelper::enviarMensajeWhatsApp(QObject *contexto, const QString &telefono, const QString &mensaje,
                                           const QString &asunto, std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    using namespace WhatsAppInterno;
    auto envio = std::make_shared<Envio>(contexto, std::move(alTerminar));
    if (telefono.trimmed().isEmpty())
        return compartirTexto(envio, mensaje, asunto);
    // enlaceChat has already percent-encoded the message, so the link is parsed as encoded text;
    // an escaped "&" in the message stays part of it and does not start a new parameter.
    const QUrl enlace = QUrl::fromEncoded(enlaceChat(normalizarTelefono(telefono), mensaje).toUtf8(), QUrl::StrictMode);
    LinkOpenerClient::canLaunch(envio->vida(), enlace, [envio, enlace, mensaje, asunto](bool puede) {
        if (!puede)
            return compartirTexto(envio, mensaje, asunto);
        LinkOpenerClient::launch(envio->vida(), enlace, [envio, mensaje, asunto](bool abierto) {
            // A chat that did not open is not sent: the share sheet still takes it.
            if (!abierto)
                return compartirTexto(envio, mensaje, asunto);
            envio->terminar(EnvioWhatsApp::Estado::ChatAbierto);
        });
    });
}

void WhatsAppHelper::enviarDocumentoWhatsApp(QObject *contexto, const DocumentoWhatsApp &documento,
                                             const PedirTelefono &pedir,
                                             std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    using namespace WhatsAppInterno;
    auto envio = std::make_shared<Envio>(contexto, std::move(alTerminar));
    solicitarTelefonoSiFalta(
        documento.destinatario, documento.telefono, pedir, [envio, documento](std::optional<QString> respuesta) {
            const QString guardado = documento.telefono.value_or(QString());
            // Closing the dialog stops the sending only when no phone is stored. With "555 1234"
            // on record, too short to skip the question, a closed dialog still goes on with
            // 5551234. An empty answer is a choice, not a cancellation: it gives a link without a
            // number.
            if (!respuesta && guardado.isEmpty())
                return envio->terminar(EnvioWhatsApp::Estado::NoEnviado);
            const QString numero = normalizarTelefono(respuesta ? *respuesta : guardado);
            const QUrl enlace = QUrl::fromEncoded(enlaceChat(numero, documento.mensaje).toUtf8(), QUrl::StrictMode);
            const QString nombre = nombrePdf(documento.nombreArchivo);

            QString error;
            bool lleno = false;
            // Written before the sheet opens, so a full disk or an unusable folder is reported
            // first. What is shared, and later saved by the fallback, are the bytes read back from
            // this copy.
            const std::optional<QByteArray> pdf = envio->guardarTemporal(documento.pdf, nombre, &error, &lleno);
            if (!pdf) {
                qWarning().noquote() << "WhatsApp: the PDF could not be written to the temporary folder:" << error;
                return envio->terminar(EnvioWhatsApp::Estado::Fallido,
                                       lleno ? mensajeDiscoLleno()
                                             : kError + u"no se pudo preparar el PDF en la carpeta temporal."_s);
            }
            // The PDF, message and link are captured by value because this call-back may run long
            // after the enclosing one has returned, and the fallback needs them all.
            ShareSheetClient::shareFiles(
                envio->vida(), {ShareFile{nombre, u"application/pdf"_s, *pdf}}, documento.mensaje, nombre,
                [envio, pdf = *pdf, nombre, mensaje = documento.mensaje, enlace](ShareOutcome resultado) {
                    // Whatever the user did in the sheet, it took the file: done.
                    if (resultado != ShareOutcome::Failed)
                        return envio->terminar(EnvioWhatsApp::Estado::Compartido);
                    qWarning() << "WhatsApp: the share sheet failed; saving the PDF and opening the chat instead";
                    alternativa(envio, pdf, nombre, mensaje, enlace);
                });
        });
}

QString WhatsAppHelper::prefijoCarpetaTemporal()
{
    // guardarTemporal builds its folder template from this, so a change here renames the folders
    // too.
    return u"whatsapp_"_s;
}
