/*
 * Drives WhatsApp document sending through fake plugins and checks both the final result and the
 * trail left behind. The path under test asks for a phone when the stored one is not enough,
 * offers the PDF to the share sheet and, if that fails, saves the file, copies the message and
 * opens a chat link. Tests set the fakes' answers first, start a sending, then compare its
 * EnvioWhatsApp with the recorded calls, the clipboard and the temporary folders. The clipboard
 * and the fakes are shared state, which init() sets up again before every data row.
 */
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/whatsapp_helper.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using Estado = EnvioWhatsApp::Estado;

namespace {

// Emoji, "¡", "*", an apostrophe and line breaks: the link must carry them exactly.
const QString kMensaje = u"🏍️ *TICKET*\n¡Gracias! it's (1)\n"_s;
// Not a readable PDF: the tests compare bytes and never open it as a document, so a short text is
// enough.
const QByteArray kPdf = "%PDF-1.4 ticket";

// An empty `telefono` means the client has no stored phone. `archivo` is passed on raw, so a test
// can hand over a name that still has to be cleaned.
DocumentoWhatsApp documento(const std::optional<QString> &telefono, const QString &archivo = u"Ticket_VTA-0001.pdf"_s)
{
    DocumentoWhatsApp d;
    // Filled by position: 7 ends up as clienteId and the last text as titulo, which
    // numeroDelEnvio() reads back from the dialog's recipient.
    d.destinatario = {7, u"Juan Pérez"_s, u"Ticket de Venta · VTA-0001"_s};
    d.mensaje = kMensaje;
    d.pdf = kPdf;
    d.nombreArchivo = archivo;
    d.telefono = telefono;
    return d;
}

// The sending's folders left under the temporary folder.
QStringList carpetasTemporales()
{
    // Filtering by the helper's own prefix keeps other folders in the temporary directory from
    // counting as leftovers.
    return QDir(AppPaths::tempDir())
        .entryList({WhatsAppHelper::prefijoCarpetaTemporal() + u"*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in `_data`. Because this Q_OBJECT class is declared in a .cpp, the generated .moc has to be
// included at the end, after the class is complete.
class TestWhatsAppEnvio : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        // The default answer is a save that succeeds; a test that wants a cancelled save replaces
        // it with nullopt.
        m_fakes.printing->setSaveAnswer(AppPaths::documentsDir() + u"/Ticket_VTA-0001.pdf"_s);
        // The clipboard outlives a test, so it gets a known text here. Finding "antes" later
        // proves that nothing was copied.
        QGuiApplication::clipboard()->setText(u"antes"_s);
    }
    void cleanup()
    {
        // Reverse order of init(): the handles to the fakes are dropped before the environment
        // goes away.
        m_fakes = {};
        m_env.reset();
    }

    void hojaDeCompartirTerminaElEnvio_data();
    void hojaDeCompartirTerminaElEnvio();
    void alternativasEnOrden();
    void finDeLaAlternativa_data();
    void finDeLaAlternativa();
    void numeroDelEnvio_data();
    void numeroDelEnvio();
    void telefonoGuardadoNoPregunta_data();
    void telefonoGuardadoNoPregunta();
    void nombreSeguroYArchivoBorrado_data();
    void nombreSeguroYArchivoBorrado();
    void clienteGenerico_data();
    void clienteGenerico();

private:
    // Sends with `respuesta` as the dialog's answer; counts how often it was asked.
    std::optional<EnvioWhatsApp> enviar(const DocumentoWhatsApp &d, std::optional<QString> respuesta = std::nullopt)
    {
        // `resultado` and `contexto` live only as long as this call, so the sending has to finish
        // before it returns. Tests that hold back replies call the helper directly, with locals
        // that last until the release. An empty return means no result was reported in time.
        std::optional<EnvioWhatsApp> resultado;
        QObject contexto;
        m_preguntas = 0;
        WhatsAppHelper::enviarDocumentoWhatsApp(
            &contexto, d,
            [&](const DestinatarioWhatsApp &destinatario, std::function<void(std::optional<QString>)> responder) {
                ++m_preguntas;
                m_preguntado = destinatario;
                // Answers at once, inside the question itself; nullopt stands for a closed dialog.
                responder(respuesta);
            },
            [&](const EnvioWhatsApp &r) { resultado = r; });
        return resultado;
    }

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    int m_preguntas = 0;
    // Keeps the last recipient asked about and is not cleared by enviar(), so read it only after
    // checking that m_preguntas is not zero.
    DestinatarioWhatsApp m_preguntado;
};

void TestWhatsAppEnvio::hojaDeCompartirTerminaElEnvio_data()
{
    QTest::addColumn<QString>("respuestaHoja");
    QTest::newRow("compartido") << u"success"_s;
    QTest::newRow("hoja cerrada por el usuario") << u"dismissed"_s;
}

// Closing the sheet counts as Compartido just like sharing does: the user has already seen the
// sheet, so neither result may set off the save, the copy or the chat.
void TestWhatsAppEnvio::hojaDeCompartirTerminaElEnvio()
{
    QFETCH(QString, respuestaHoja);
    m_fakes.shareSheet->setAnswer(respuestaHoja);
    const auto r = enviar(documento(u"55 1234 5678"_s));
    QVERIFY(r.has_value());
    QCOMPARE(r->estado, Estado::Compartido);
    QVERIFY(r->mensaje.isEmpty());
    // The ten digits of "55 1234 5678" are enough, so the dialog is skipped.
    QCOMPARE(m_preguntas, 0);

    const QList<FakeShare> compartidos = m_fakes.shareSheet->shares();
    if (respuestaHoja == u"success"_s) {
        QCOMPARE(compartidos.size(), 1);
        QCOMPARE(compartidos.first().files.size(), 1);
        QCOMPARE(compartidos.first().files.first().name, u"Ticket_VTA-0001.pdf"_s);
        QCOMPARE(compartidos.first().files.first().mimeType, u"application/pdf"_s);
        QCOMPARE(compartidos.first().files.first().bytes, kPdf);
        QCOMPARE(compartidos.first().text, kMensaje);
        QCOMPARE(compartidos.first().subject, u"Ticket_VTA-0001.pdf"_s);
    }
    QVERIFY(m_fakes.printing->callsTo(u"saveFile"_s).isEmpty());
    QVERIFY(m_fakes.linkOpener->calls().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"antes"_s);
    QVERIFY(carpetasTemporales().isEmpty());
}

void TestWhatsAppEnvio::alternativasEnOrden()
{
    m_fakes.shareSheet->setFailure(u"share_sheet: no widget application"_s);
    // Holding the save's reply freezes the sending halfway, which makes the order of the steps
    // visible; with instant replies only the end state could be checked.
    m_fakes.printing->setHoldReplies(true);
    std::optional<EnvioWhatsApp> r;
    QObject contexto;
    // No dialog is passed because a ten-digit phone never leads to the question.
    WhatsAppHelper::enviarDocumentoWhatsApp(&contexto, documento(u"5512345678"_s), {},
                                            [&](const EnvioWhatsApp &x) { r = x; });

    // The save first: nothing copied, no chat, while it waits.
    QCOMPARE(m_fakes.shareSheet->callsTo(u"shareFiles"_s).size(), 1);
    QCOMPARE(m_fakes.printing->heldReplies(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"antes"_s);
    QVERIFY(m_fakes.linkOpener->calls().isEmpty());
    QVERIFY(!r);

    // The remaining steps run inside this call, so the result can be checked straight after it.
    m_fakes.printing->releaseReplies();
    QVERIFY(r.has_value());
    const QList<FakeSavedFile> guardados = m_fakes.printing->savedFiles();
    QCOMPARE(guardados.size(), 1);
    QCOMPARE(guardados.first().proposedName, u"Ticket_VTA-0001.pdf"_s);
    QCOMPARE(guardados.first().bytes, kPdf);
    QCOMPARE(QGuiApplication::clipboard()->text(), kMensaje);
    QCOMPARE(m_fakes.linkOpener->callsTo(u"canLaunch"_s).size(), 1);
    // The ten stored digits gain the prefix 52: 5512345678 becomes 525512345678.
    QCOMPARE(m_fakes.linkOpener->launched(), QStringList{WhatsAppHelper::enlaceChat(u"525512345678"_s, kMensaje)});
    QCOMPARE(r->estado, Estado::ChatAbierto);
    QCOMPARE(r->mensaje, u"📄 Archivo \"Ticket_VTA-0001.pdf\" listo y chat abierto. Solo arrastra el PDF o adjúntalo "
                         "con el clip 📎 en WhatsApp."_s);
    QVERIFY(carpetasTemporales().isEmpty());
}

// Each row stops the sending at a different step. The message is copied after the save and before
// the link is tried, so `copiado` is false in the two rows that end at the save and true in the
// two that end at the link.
void TestWhatsAppEnvio::finDeLaAlternativa_data()
{
    QTest::addColumn<QString>("falloGuardar");
    QTest::addColumn<bool>("guardadoCancelado");
    QTest::addColumn<bool>("puedeAbrir");
    QTest::addColumn<bool>("abre");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("copiado");
    QTest::addColumn<int>("intentos"); // launches tried

    const QString sinChat =
        u"📄 Archivo \"Ticket_VTA-0001.pdf\" listo y mensaje copiado, pero no se pudo abrir WhatsApp. "
        "Ábrelo, pega el mensaje y adjunta el PDF con el clip 📎."_s;
    QTest::newRow("el guardado falla: ni copia ni chat")
        << u"no se pudo guardar C:\\x.pdf (disco lleno)"_s << false << true << true << int(Estado::Fallido)
        << u"Error al procesar envío de WhatsApp: no se pudo guardar C:\\x.pdf (disco lleno)"_s << false << 0;
    QTest::newRow("guardado cancelado: nada dice que el archivo está listo")
        << QString() << true << true << true << int(Estado::NoEnviado) << QString() << false << 0;
    // `intentos` tells the last two rows apart: a link reported as not launchable is never
    // launched (0), while one that passes that check and then fails counts as one try.
    QTest::newRow("el enlace no se puede abrir: se dice")
        << QString() << false << false << true << int(Estado::SinChat) << sinChat << true << 0;
    QTest::newRow("el enlace no abre: se dice")
        << QString() << false << true << false << int(Estado::SinChat) << sinChat << true << 1;
}

void TestWhatsAppEnvio::finDeLaAlternativa()
{
    QFETCH(QString, falloGuardar);
    QFETCH(bool, guardadoCancelado);
    QFETCH(bool, puedeAbrir);
    QFETCH(bool, abre);
    QFETCH(int, estado);
    QFETCH(QString, mensaje);
    QFETCH(bool, copiado);
    QFETCH(int, intentos);
    m_fakes.shareSheet->setFailure(u"no files"_s);
    m_fakes.printing->setFailure(falloGuardar);
    if (guardadoCancelado)
        m_fakes.printing->setSaveAnswer(std::nullopt);
    m_fakes.linkOpener->setCanLaunch(puedeAbrir);
    m_fakes.linkOpener->setLaunchResult(abre);

    const auto r = enviar(documento(u"5512345678"_s));
    QVERIFY(r.has_value());
    QCOMPARE(int(r->estado), estado);
    QCOMPARE(r->mensaje, mensaje);
    QCOMPARE(QGuiApplication::clipboard()->text(), copiado ? kMensaje : u"antes"_s);
    QCOMPARE(m_fakes.linkOpener->launched().size(), intentos);
    QVERIFY(carpetasTemporales().isEmpty());
}

// QVariant is used for its invalid state, which a plain QString column could not tell apart from
// an empty text.
void TestWhatsAppEnvio::numeroDelEnvio_data()
{
    QTest::addColumn<QVariant>("guardado");  // invalid: no stored phone
    QTest::addColumn<QVariant>("respuesta"); // invalid: the dialog was closed
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("enlace");

    QTest::newRow("diálogo cerrado sin teléfono: nada se envía")
        << QVariant() << QVariant() << int(Estado::NoEnviado) << QString();
    // "12-345" is too short to skip the dialog, yet closing it does not cancel: the digits 12345
    // go into the link as they are, without a 52 in front.
    QTest::newRow("diálogo cerrado con teléfono corto: sigue con sus dígitos")
        << QVariant(u"12-345"_s) << QVariant() << int(Estado::ChatAbierto)
        << WhatsAppHelper::enlaceChat(u"12345"_s, kMensaje);
    // An empty answer is still an answer, unlike a closed dialog, so the sending goes on and
    // WhatsApp is left to pick the contact.
    QTest::newRow("elegir en WhatsApp: el enlace sin número")
        << QVariant() << QVariant(QString(u""_s)) << int(Estado::ChatAbierto)
        << u"https://api.whatsapp.com/send?text="_s + WhatsAppHelper::codificarComponente(kMensaje);
    QTest::newRow("número del diálogo") << QVariant(u"123"_s) << QVariant(u"525587654321"_s) << int(Estado::ChatAbierto)
                                        << WhatsAppHelper::enlaceChat(u"525587654321"_s, kMensaje);
}

void TestWhatsAppEnvio::numeroDelEnvio()
{
    QFETCH(QVariant, guardado);
    QFETCH(QVariant, respuesta);
    QFETCH(int, estado);
    QFETCH(QString, enlace);
    m_fakes.shareSheet->setFailure(u"no files"_s);
    const std::optional<QString> telefono = guardado.isValid() ? std::optional(guardado.toString()) : std::nullopt;
    const std::optional<QString> contesta = respuesta.isValid() ? std::optional(respuesta.toString()) : std::nullopt;

    const auto r = enviar(documento(telefono), contesta);
    QVERIFY(r.has_value());
    QCOMPARE(m_preguntas, 1);
    QCOMPARE(m_preguntado.titulo, u"Ticket de Venta · VTA-0001"_s);
    QCOMPARE(m_preguntado.clienteId, std::optional<qint64>(7));
    QCOMPARE(int(r->estado), estado);
    // An empty `enlace` marks the row that ends at the dialog. The share sheet must be untouched
    // there too, since the question comes before any plugin is used.
    if (enlace.isEmpty()) {
        QVERIFY(m_fakes.shareSheet->calls().isEmpty());
        QVERIFY(m_fakes.linkOpener->calls().isEmpty());
        QVERIFY(r->mensaje.isEmpty());
    } else {
        QCOMPARE(m_fakes.linkOpener->launched(), QStringList{enlace});
    }
}

// Separators are dropped before counting digits. "(55) 1234-5678" gives ten and gains 52; "+52 1
// 55 1234 5678" gives 5215512345678 and loses the 1 after 52. Nine digits are not enough, so the
// dialog's number is used.
void TestWhatsAppEnvio::telefonoGuardadoNoPregunta_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<int>("preguntas");
    QTest::addColumn<QString>("numero");

    QTest::newRow("diez dígitos") << u"(55) 1234-5678"_s << 0 << u"525512345678"_s;
    QTest::newRow("con 521") << u"+52 1 55 1234 5678"_s << 0 << u"525512345678"_s;
    QTest::newRow("nueve dígitos: pregunta") << u"551234567"_s << 1 << u"529988776655"_s;
}

void TestWhatsAppEnvio::telefonoGuardadoNoPregunta()
{
    QFETCH(QString, guardado);
    QFETCH(int, preguntas);
    QFETCH(QString, numero);
    int preguntado = 0;
    std::optional<QString> obtenido;
    WhatsAppHelper::solicitarTelefonoSiFalta(
        {}, guardado,
        [&](const DestinatarioWhatsApp &, std::function<void(std::optional<QString>)> responder) {
            ++preguntado;
            responder(u"529988776655"_s);
        },
        [&](std::optional<QString> n) { obtenido = n; });
    QCOMPARE(preguntado, preguntas);
    QCOMPARE(obtenido, std::optional<QString>(numero));
}

// Characters outside the safe set each become "_": in the first row the slash gives one, and the
// space, "ñ", ":" and "*" give the four before ".pdf". Leading dots are then removed, so
// "../../Ticket.pdf" passes through ".._.._Ticket.pdf" and ends as "_.._Ticket.pdf". A name with
// nothing left before the extension becomes "documento".
void TestWhatsAppEnvio::nombreSeguroYArchivoBorrado_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("seguro");

    QTest::newRow("folio con diagonal, espacio y acentos")
        << u"Ticket_VTA/0001 ñ:*.pdf"_s << u"Ticket_VTA_0001____.pdf"_s;
    QTest::newRow("subir de carpeta, sin quedar oculto") << u"../../Ticket.pdf"_s << u"_.._Ticket.pdf"_s;
    QTest::newRow("solo la extensión") << u".pdf"_s << u"documento.pdf"_s;
    QTest::newRow("sin extensión") << u"Orden 12"_s << u"Orden_12.pdf"_s;
    QTest::newRow("vacío") << QString() << u"documento.pdf"_s;
}

void TestWhatsAppEnvio::nombreSeguroYArchivoBorrado()
{
    QFETCH(QString, archivo);
    QFETCH(QString, seguro);
    // The temporary folders are gone once a sending ends, so the sheet's reply is held while their
    // contents are inspected.
    m_fakes.shareSheet->setHoldReplies(true);
    std::optional<EnvioWhatsApp> r;
    QObject contexto;
    WhatsAppHelper::enviarDocumentoWhatsApp(&contexto, documento(u"5512345678"_s, archivo), {},
                                            [&](const EnvioWhatsApp &x) { r = x; });
    // A second sending of the same document meanwhile gets a folder of its own.
    WhatsAppHelper::enviarDocumentoWhatsApp(&contexto, documento(u"5512345678"_s, archivo), {}, {});

    const QStringList carpetas = carpetasTemporales();
    QCOMPARE(carpetas.size(), 2);
    for (const QString &carpeta : carpetas) {
        const QDir dir(AppPaths::tempDir() + u'/' + carpeta);
        // QDir::Hidden makes a file whose name starts with a dot show up here instead of going
        // unnoticed.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{seguro});
        QFile pdf(dir.filePath(seguro));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.readAll(), kPdf);
    }
    // Releases both sendings, so the last check covers the two folders.
    m_fakes.shareSheet->releaseReplies();
    QVERIFY(r.has_value());
    QCOMPARE(m_fakes.shareSheet->shares().first().files.first().name, seguro);
    QVERIFY(carpetasTemporales().isEmpty());
}

// A missing or zero id is generic whatever the name says. With a real id the name decides:
// "mostrador" and "público general" match inside a longer name, in any case, and the latter with
// or without its accent.
void TestWhatsAppEnvio::clienteGenerico_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariant>("nombre");
    QTest::addColumn<bool>("generico");

    QTest::newRow("registrado") << QVariant(qint64(4)) << QVariant(u"Juan Pérez"_s) << false;
    QTest::newRow("sin id") << QVariant() << QVariant(u"Juan Pérez"_s) << true;
    QTest::newRow("id cero") << QVariant(qint64(0)) << QVariant(u"Juan Pérez"_s) << true;
    QTest::newRow("mostrador") << QVariant(qint64(1)) << QVariant(u"Venta de MOSTRADOR"_s) << true;
    QTest::newRow("público general sin acento") << QVariant(qint64(1)) << QVariant(u"Publico General"_s) << true;
    QTest::newRow("público general con acento")
        << QVariant(qint64(1)) << QVariant(u"Cliente Público General"_s) << true;
}

void TestWhatsAppEnvio::clienteGenerico()
{
    QFETCH(QVariant, id);
    QFETCH(QVariant, nombre);
    QFETCH(bool, generico);
    // Keeps id 0 apart from no id, so the two rows reach the helper as different inputs.
    const std::optional<qint64> clienteId = id.isValid() ? std::optional(id.toLongLong()) : std::nullopt;
    QCOMPARE(WhatsAppHelper::esClienteGenerico(clienteId, nombre.toString()), generico);
}

QTEST_MAIN(TestWhatsAppEnvio)
#include "test_whatsapp_envio.moc"
