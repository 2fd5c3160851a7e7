// The actions of the accounts screen: a customer's statement, the payment and its receipt,
// the credit settings and the payment reminder.

#include "features/creditos/presentation/creditos_cuentas_screen.h"

#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/creditos/presentation/abono_credito_dialog.h"
#include "features/creditos/presentation/config_credito_dialog.h"
#include "features/creditos/presentation/creditos_estilo.h"
#include "features/creditos/presentation/creditos_tarjetas.h"
#include "features/creditos/services/comprobante_abono.h"
#include "features/creditos/services/creditos_reglas.h"
#include "pdf/documento_pdf.h"
#include "platform/link_opener_client.h"
#include "platform/printing_client.h"
#include "theme/app_theme.h"
#include "utils/whatsapp_helper.h"
#include "widgets/bottom_sheet.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Reads the accounts before building the sheet, and opens the sheet in either case: with the list,
// or with the failure text in its place. `fallo` doubles as the flag, staying empty when the read
// succeeds.
void CreditosCuentasScreen::_mostrarCuentasClienteModal(qint64 clienteId, const QString &nombre)
{
    Rows cuentas;
    QString fallo;
    try {
        cuentas = DatabaseHelper::instance().creditos().getCuentasCliente(clienteId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error al leer el estado de cuenta:" << e.what();
        fallo = u"No se pudo leer el estado de cuenta. "_s + mensajeParaUsuario(e);
    }
    auto *sheet = new BottomSheet(this, u"Estado de Cuenta"_s);
    sheet->setObjectName(u"estadoCuentaCliente"_s);
    // The sheet is created with new on each call and nobody here closes it, so it has to free
    // itself when the user does.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setHeightFactor(0.65);
    auto *contenido = new QWidget;
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    QLabel *linea =
        etiquetaTexto(u"Notas y órdenes fiadas de "_s + nombre, 13, 500, AppTheme::textoSecundario(), contenido, true);
    linea->setObjectName(u"lineaEstadoCuenta"_s);
    v->addWidget(linea);
    if (!fallo.isEmpty()) {
        // A failed read is no empty statement: it says so in red.
        QLabel *error = etiquetaTexto(fallo, 13, 700, AppTheme::error(), contenido, true);
        error->setObjectName(u"errorEstadoCuenta"_s);
        v->addWidget(error);
        v->addStretch();
    } else {
        auto *lista = new ListaCreditos(u"listaEstadoCuenta"_s, contenido);
        // The card builder may outlive the sheet pointer, so it holds a QPointer, which turns null
        // once the sheet is destroyed.
        const QPointer<BottomSheet> sobre(sheet);
        // `cuentas` is captured by value because the builder can be called after this method has
        // returned. The index stays valid since the count given to the list comes from the same
        // rows.
        lista->mostrar(
            {int(cuentas.size()), false},
            [this, cuentas, sobre](int i, QWidget *parent) { return _tarjetaCuenta(cuentas.at(i), parent, sobre); }, {},
            u"Este cliente no tiene notas pendientes ni registradas a crédito."_s);
        v->addWidget(lista, 1);
    }
    sheet->setContent(contenido);
    sheet->open();
}

// Opens the payment form for a whole customer when creditoId is empty, or for one account when it
// is set. `saldo` has to be the balance of that same choice, because the form's preview is
// computed from it.
void CreditosCuentasScreen::_abrirDialogoAbono(qint64 clienteId, const QString &nombre, double saldo,
                                               std::optional<qint64> creditoId, const QString &folioReferencia,
                                               QWidget *sobre)
{
    AbonoCreditoDialog::Datos datos;
    datos.clienteId = clienteId;
    datos.clienteNombre = nombre;
    datos.saldo = saldo;
    datos.creditoId = creditoId;
    datos.folioReferencia = folioReferencia;
    // With `sobre` given, the form is laid over that widget, for instance an open sheet; a null
    // one puts it over the screen itself.
    auto *dialogo = new AbonoCreditoDialog(sobre ? sobre : this, datos);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // Runs only after a stored payment. The receipt is optional and comes from the stored row; the
    // reload follows in either case, so that the screen picks up the new balance.
    connect(dialogo, &AbonoCreditoDialog::registrado, this, [this](const Row &abono, bool imprimir) {
        SnackBar::show(this, u"Abono %1 registrado con éxito."_s.arg(rowText(abono, u"folio_abono"_s)),
                       CreditosEstilo::verde());
        if (imprimir)
            _imprimirComprobanteAbono(abono);
        _cargarDatos();
    });
    dialogo->open();
}

// The payment is already stored at this point, so a failure here costs only the paper and is
// reported without undoing anything.
void CreditosCuentasScreen::_imprimirComprobanteAbono(const Row &abono)
{
    QByteArray pdf;
    try {
        // Rendered before the print dialog opens: a document that cannot be drawn ends in a
        // message and not in a dialog with nothing to print.
        pdf = ComprobanteAbono::pdf(abono);
    } catch (const Pdf::ErrorDocumento &e) {
        qWarning().noquote() << "Comprobante de abono:" << e.message();
        SnackBar::show(this, u"No se pudo preparar el comprobante: "_s + e.message(), AppTheme::error());
        return;
    }
    // "S/F" stands in for a missing folio in the print job's name.
    const QString folio = rowText(abono, u"folio_abono"_s, u"S/F"_s);
    // The result arrives through a callback, by which time the screen may be gone; the QPointer is
    // tested before it is used as the parent of the message.
    QPointer<CreditosCuentasScreen> yo(this);
    PrintingClient::printDialogResult(this, pdf, u"Comprobante "_s + folio, [yo](const PlatformResult<bool> &r) {
        // A cancel of the dialog is the user's choice; a failed dialog is told.
        if (!r.ok && yo)
            SnackBar::show(yo, u"No se pudo imprimir el comprobante: "_s + r.error, AppTheme::error());
    });
}

// Mind the argument order: `activo` comes before `clienteId`, and since bool and qint64 convert
// implicitly, a swapped call would still compile.
void CreditosCuentasScreen::_abrirDialogoConfigCredito(bool activo, qint64 clienteId, const QString &nombre, int dias,
                                                       double limite)
{
    ConfigCreditoDialog::Datos datos;
    datos.clienteId = clienteId;
    datos.clienteNombre = nombre;
    datos.activo = activo;
    datos.dias = dias;
    datos.limite = limite;
    auto *dialogo = new ConfigCreditoDialog(this, datos);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The signal brings no values, so the screen reloads from the store to show the new limit and
    // days.
    connect(dialogo, &ConfigCreditoDialog::guardado, this, [this] {
        SnackBar::show(this, u"Configuración de crédito actualizada."_s, CreditosEstilo::verde());
        _cargarDatos();
    });
    dialogo->open();
}

// Checks the number first, then builds the link, asks whether it can be opened and only then
// launches it. The message is handed to WhatsApp as part of the link; success here means that the
// link opened, not that anything was sent.
void CreditosCuentasScreen::_enviarRecordatorioWhatsApp(const QString &vencimiento, const QString &nombre,
                                                        const QString &telefono, double saldo)
{
    // An empty result means that the stored phone cannot be used, and the method stops before any
    // link is built.
    const QString numero = WhatsAppHelper::normalizarTelefono(telefono);
    if (numero.isEmpty()) {
        SnackBar::show(this, u"El cliente no tiene un teléfono válido registrado."_s, AppTheme::error());
        return;
    }
    const QString mensaje = CreditosReglas::mensajeRecordatorio(nombre, saldo, vencimiento);
    // The link text is already percent-encoded, so it is parsed as such. StrictMode accepts no
    // malformed link, where the tolerant mode would try to repair it.
    const QUrl enlace = QUrl::fromEncoded(WhatsAppHelper::enlaceChat(numero, mensaje).toUtf8(), QUrl::StrictMode);
    QPointer<CreditosCuentasScreen> yo(this);
    // Shared by both stages below, so a link that cannot be handled and a launch that fails give
    // the same message. It captures only the QPointer and stays silent if the screen has been
    // destroyed.
    const auto noAbre = [yo] {
        if (yo)
            SnackBar::show(yo, u"No se pudo abrir WhatsApp."_s, AppTheme::error());
    };
    // Both calls answer through callbacks, so the launch is nested inside the first answer; placed
    // after it, the launch would not wait for the check.
    LinkOpenerClient::canLaunch(this, enlace, [this, enlace, noAbre](bool puede) {
        if (!puede)
            return noAbre();
        LinkOpenerClient::launch(this, enlace, [noAbre](bool abierto) {
            if (!abierto)
                noAbre();
        });
    });
}
