/*
 * Asks for a phone number in a panel over the window and hands the outcome to a callback. The
 * cashier types the number or takes a customer from the directory; each answer goes through
 * cerrarCon, which stores it in m_resultado before finishing the dialog, and sobre reads it back
 * from there. _clienteId and _clienteNombre are the shared state: mostrarCliente shows them,
 * _confirmarEnvio uses them to decide on saving, and _elegirClienteDelCatalogo replaces them.
 * After a change to that pair mostrarCliente must run, or the panel keeps describing the previous
 * customer.
 */
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"

#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from other files' helpers.
namespace DialogoTelefono {

const QColor kVerde(0x16, 0xA3, 0x4A);

// Background and border are cleared in the sheet so the label shows whatever lies behind it, the
// white panel or the grey customer box.
QLabel *etiquetaTelefono(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// Compares against the range 0 to 9 because QChar::isDigit would also accept the digits of other
// scripts. "+52 (55) 1234-5678" becomes "525512345678", and a text without digits gives an empty
// string.
QString soloDigitos(const QString &t)
{
    QString digitos;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    }
    return digitos;
}

} // namespace DialogoTelefono

// The customer is stored before the widgets are built, and mostrarCliente is called at the end: it
// writes to the name, the state label and the save row, so all three must exist by then.
SolicitarTelefonoDialog::SolicitarTelefonoDialog(QWidget *parent, const DestinatarioWhatsApp &destinatario)
    : DialogoSuperpuesto(parent), _clienteId(destinatario.clienteId), _clienteNombre(destinatario.clienteNombre)
{
    using namespace DialogoTelefono;
    setObjectName(u"dialogoSolicitarTelefono"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelSolicitarTelefono"_s);
    // The selector names this one frame, so the white background and round corners do not spread
    // to the frames inside it.
    caja->setStyleSheet(u"QFrame#panelSolicitarTelefono { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    // Heading: icon, title with the document beneath, the close button.
    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(12);
    cabeza->addWidget(Iconos::baldosa(Icono::Chat, 24, kVerde, 44, 12, caja), 0, Qt::AlignTop);
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    titulos->addWidget(etiquetaTelefono(u"Enviar por WhatsApp"_s, 18, 800, AppTheme::textoPrincipal(), caja));
    auto *documento = etiquetaTelefono(destinatario.titulo, 12, 500, AppTheme::textoSecundario(), caja);
    documento->setObjectName(u"tituloDocumento"_s);
    documento->setWordWrap(true);
    titulos->addWidget(documento);
    cabeza->addLayout(titulos, 1);
    auto *cerrar = new QPushButton(Iconos::icon(Icono::Cerrar, 20, AppTheme::textoSecundario()), QString(), caja);
    cerrar->setObjectName(u"btnCerrarTelefono"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setFlat(true);
    cerrar->setFixedSize(36, 36);
    // The radius of 18 is half the fixed 36 px side, which makes the hover background a circle.
    cerrar->setStyleSheet(u"QPushButton { background: transparent; border: none; border-radius: 18px; "
                          "min-width: 0px; min-height: 0px; padding: 0px; }"
                          "QPushButton:hover { background: #F3F4F6; }"_s);
    // Closing here passes no value at all, which the caller can tell apart from an answer that
    // carries a text.
    connect(cerrar, &QPushButton::clicked, this, [this] { cerrarCon(std::nullopt); });
    cabeza->addWidget(cerrar, 0, Qt::AlignTop);
    column->addLayout(cabeza);

    // The customer the number belongs to, and another one from the directory.
    auto *cliente = new QFrame(caja);
    cliente->setObjectName(u"cajaCliente"_s);
    cliente->setStyleSheet(u"QFrame#cajaCliente { background: #F9FAFB; border: 1px solid #E5E7EB; "
                           "border-radius: 12px; }"_s);
    auto *filaCliente = new QHBoxLayout(cliente);
    filaCliente->setContentsMargins(12, 10, 10, 10);
    filaCliente->setSpacing(10);
    filaCliente->addWidget(Iconos::etiqueta(Icono::Persona, 22, AppTheme::textoSecundario(), cliente));
    auto *datos = new QVBoxLayout;
    datos->setSpacing(0);
    auto *nombre = new EtiquetaElidida(QString(), cliente);
    nombre->setObjectName(u"nombreCliente"_s);
    nombre->setFont(AppTheme::fuente(14, 700));
    nombre->setStyleSheet(
        u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
    // mostrarCliente casts m_nombre back to EtiquetaElidida without a check, so a label of another
    // class must not be put here.
    m_nombre = nombre;
    datos->addWidget(m_nombre);
    m_sinTelefono = etiquetaTelefono(QString(), 12, 600, AppTheme::error(), cliente);
    m_sinTelefono->setObjectName(u"estadoTelefono"_s);
    datos->addWidget(m_sinTelefono);
    filaCliente->addLayout(datos, 1);
    auto *otro = new QPushButton(Iconos::icon(Icono::Personas, 16, AppTheme::primario()), u"Elegir otro"_s, cliente);
    otro->setObjectName(u"btnElegirOtro"_s);
    otro->setCursor(Qt::PointingHandCursor);
    otro->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 8px; "
        "min-height: 30px; min-width: 0px; padding: 0px 14px; font-size: 13px; font-weight: 600; }"_s.arg(
            AppTheme::primario().name()));
    // The name gives way (it elides), never the button.
    otro->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(otro, &QPushButton::clicked, this, [this] { _elegirClienteDelCatalogo(); });
    filaCliente->addWidget(otro, 0, Qt::AlignVCenter);
    column->addWidget(cliente);

    column->addWidget(
        etiquetaTelefono(u"Número de WhatsApp del destinatario:"_s, 13, 600, AppTheme::textoPrincipal(), caja));
    auto *campo = new QFrame(caja);
    campo->setObjectName(u"marcoTelefono"_s);
    campo->setStyleSheet(
        u"QFrame#marcoTelefono { background: white; border: 2px solid %1; border-radius: 12px; }"_s.arg(kVerde.name()));
    auto *filaCampo = new QHBoxLayout(campo);
    filaCampo->setContentsMargins(12, 4, 8, 4);
    filaCampo->setSpacing(8);
    // Without the flag: the packaged fonts have no flag glyphs, and Windows shows flags as letters.
    auto *prefijo = etiquetaTelefono(u"+52"_s, 16, 700, AppTheme::textoSecundario(), campo);
    prefijo->setObjectName(u"prefijoTelefono"_s);
    // The prefix is a plain label: the field's text does not contain it, and _confirmarEnvio
    // checks the field's text alone.
    filaCampo->addWidget(prefijo);
    _telefonoCtrl = new QLineEdit(campo);
    _telefonoCtrl->setObjectName(u"campoTelefono"_s);
    _telefonoCtrl->setPlaceholderText(u"Ej. 5512345678"_s);
    // The hint picks the keys of an on-screen keyboard but filters nothing, so letters can still
    // arrive and the check in _confirmarEnvio is needed.
    _telefonoCtrl->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _telefonoCtrl->setFont(AppTheme::fuente(20, 700, 2.0));
    // The theme's field style sets its own font: size and spacing go in the sheet.
    _telefonoCtrl->setStyleSheet(u"QLineEdit { border: none; background: transparent; min-height: 36px; "
                                 "padding: 0px; font-size: 22px; font-weight: 700; letter-spacing: 2px; }"_s);
    connect(_telefonoCtrl, &QLineEdit::returnPressed, this, [this] { _confirmarEnvio(); });
    filaCampo->addWidget(_telefonoCtrl, 1);
    column->addWidget(campo);

    // The box and its sentence apart, so the sentence wraps on a narrow window.
    m_filaGuardar = new QWidget(caja);
    auto *filaGuardar = new QHBoxLayout(m_filaGuardar);
    filaGuardar->setContentsMargins(0, 0, 0, 0);
    filaGuardar->setSpacing(8);
    _guardarCheck = new QCheckBox(m_filaGuardar);
    _guardarCheck->setObjectName(u"checkGuardarTelefono"_s);
    // Saving is on unless the cashier unticks it. For a generic customer the tick remains set in
    // the hidden row, so _confirmarEnvio also tests the customer.
    _guardarCheck->setChecked(true);
    filaGuardar->addWidget(_guardarCheck, 0, Qt::AlignTop);
    auto *frase = new Pulsable(m_filaGuardar);
    auto *fraseFila = new QHBoxLayout(frase);
    fraseFila->setContentsMargins(0, 0, 0, 0);
    auto *fraseTexto = etiquetaTelefono(u"Guardar este número en la ficha del cliente para futuros envíos"_s, 13, 500,
                                        AppTheme::textoPrincipal(), frase);
    fraseTexto->setObjectName(u"textoGuardarTelefono"_s);
    fraseTexto->setWordWrap(true);
    fraseFila->addWidget(fraseTexto);
    // A tap on the sentence toggles the box, as the text of an ordinary check box would. Both
    // belong to the same row, so the captured pointer lives as long as the sentence is in use.
    frase->setAccion([check = _guardarCheck] { check->toggle(); });
    filaGuardar->addWidget(frase, 1);
    column->addWidget(m_filaGuardar);

    // 40 to 60: the filled button is the usual answer.
    auto *botones = new QBoxLayout(QBoxLayout::LeftToRight);
    m_botones = botones;
    botones->setSpacing(10);
    auto *elegir = new QPushButton(u"Elegir en WhatsApp"_s, caja);
    elegir->setObjectName(u"btnElegirEnWhatsApp"_s);
    elegir->setCursor(Qt::PointingHandCursor);
    elegir->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 12px; "
        "min-height: 46px; min-width: 0px; padding: 0px 8px; font-weight: 700; }"_s.arg(kVerde.name()));
    // This answer carries a text, so cerrarCon ends the dialog as accepted, unlike the X.
    connect(elegir, &QPushButton::clicked, this, [this] { cerrarCon(QString(u""_s)); });
    auto *enviar = new QPushButton(Iconos::icon(Icono::Enviar, 18, Qt::white), u"Enviar Directo"_s, caja);
    enviar->setObjectName(u"btnEnviarDirecto"_s);
    enviar->setCursor(Qt::PointingHandCursor);
    enviar->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
        "min-height: 46px; min-width: 0px; padding: 0px 8px; font-weight: 700; }"_s.arg(kVerde.name()));
    connect(enviar, &QPushButton::clicked, this, [this] { _confirmarEnvio(); });
    // With the panel at 460, two margins of 24 and a gap of 10 leave 402 px: about 161 for this
    // button and 241 for the other, unless a minimum width needs more.
    botones->addWidget(elegir, 40);
    botones->addWidget(enviar, 60);
    column->addLayout(botones);

    // Enter belongs to the number field ("Enviar Directo"); no button takes it as the default.
    for (QPushButton *b : caja->findChildren<QPushButton *>())
        b->setAutoDefault(false);
    mostrarCliente();
    _telefonoCtrl->setFocus();
}

// Brings the panel in line with the current customer, at construction and after each pick from the
// directory.
void SolicitarTelefonoDialog::mostrarCliente()
{
    const bool generico = WhatsAppHelper::esClienteGenerico(_clienteId, _clienteNombre);
    const QString nombre = _clienteNombre.value_or(QString());
    // The counter's name is a display text for a blank name; _clienteNombre keeps its real value,
    // which the generic test goes on using.
    static_cast<EtiquetaElidida *>(m_nombre)->setTextoCompleto(
        nombre.trimmed().isEmpty() ? u"Público General (Mostrador)"_s : nombre);
    m_sinTelefono->setText(generico ? u"Sin teléfono asociado"_s : u"Número no registrado"_s);
    // Hiding or showing this row changes the height the panel needs, which is why it is placed
    // again right after.
    m_filaGuardar->setVisible(!generico);
    if (layout())
        recolocar();
}

void SolicitarTelefonoDialog::_confirmarEnvio()
{
    // Without an accepted number the dialog stays open with the typed text in place, and nothing
    // is saved or answered.
    const std::optional<QString> numero = WhatsAppHelper::numeroAceptado(_telefonoCtrl->text());
    if (!numero) {
        SnackBar::show(this, u"⚠️ Por favor ingrese un número válido de 10 dígitos."_s, QColor(0xD9, 0x77, 0x06),
                       4000);
        _telefonoCtrl->setFocus();
        return;
    }
    // isHidden() speaks for the box itself, while mostrarCliente hides the row around it, so the
    // customer test has to stay in this condition.
    const bool guardar = !WhatsAppHelper::esClienteGenerico(_clienteId, _clienteNombre) && !_guardarCheck->isHidden() &&
                         _guardarCheck->isChecked();
    // The row carries just the id and the phone: from an accepted 525512345678, right(10) takes
    // 5512345678.
    if (guardar) {
        // The record keeps the national number; the country code is the link's business.
        const Row cliente{{u"id"_s, *_clienteId}, {u"telefono"_s, numero->right(10)}};
        try {
            DatabaseHelper::instance().clientes().saveCliente(cliente, {});
        } catch (const std::exception &e) {
            // The sending goes on; the cashier learns the record kept its old number.
            qWarning() << "SolicitarTelefonoDialog: phone not saved:" << e.what();
            // The message goes on the parent, since this dialog closes a moment later and would
            // take the message with it.
            if (QWidget *pantalla = parentWidget()) {
                SnackBar::show(pantalla,
                               mensajeParaUsuario(e, u"No se pudo guardar el número en la ficha del cliente."_s),
                               AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
            }
        }
    }
    // The caller gets the whole accepted number, not the ten digits kept in the record.
    cerrarCon(*numero);
}

void SolicitarTelefonoDialog::_elegirClienteDelCatalogo()
{
    // The directory needs a page stack around the parent; without one the button does nothing and
    // the dialog stays as it is.
    PageStack *pila = parentWidget() ? PageStack::of(parentWidget()) : nullptr;
    if (!pila)
        return;
    // The directory is a page of the window: the dialog steps aside while it is open.
    hide();
    // hide() neither emits finished nor deletes the dialog, so the caller's question stays pending
    // while the directory is open. The guard covers the dialog being destroyed in that time.
    QPointer<SolicitarTelefonoDialog> self(this);
    pila->push(new ClientesListScreen(true), this, [self](const QVariant &resultado) {
        if (!self)
            return;
        // The dialog returns before the result is looked at, so leaving the directory without a
        // choice also brings it back.
        self->show();
        const Row fila = resultado.toMap();
        // With nothing chosen, the previous customer and the typed number are kept.
        if (!resultado.isValid() || fila.isEmpty()) {
            self->_telefonoCtrl->setFocus();
            return;
        }
        const QVariant nombre = fila.value(u"nombre"_s);
        // A null name becomes no value instead of an empty text, and the id below follows the same
        // rule, so nothing of the previous customer remains.
        self->_clienteNombre = nombre.isNull() ? std::nullopt : std::optional(nombre.toString());
        const QVariant id = fila.value(u"id"_s);
        self->_clienteId = id.isNull() ? std::nullopt : std::optional(id.toLongLong());
        const QString digitos = DialogoTelefono::soloDigitos(fila.value(u"telefono"_s).toString());
        // A customer without digits leaves the typed number alone. From ten digits on the last ten
        // are used, so 525512345678 fills in 5512345678; a shorter one such as 5512345 goes in
        // whole for the cashier to complete.
        if (!digitos.isEmpty())
            self->_telefonoCtrl->setText(digitos.size() >= 10 ? digitos.right(10) : digitos);
        // Runs after both the name and the id are replaced, since the generic test looks at the
        // two together.
        self->mostrarCliente();
        self->_telefonoCtrl->setFocus();
    });
}

// m_resultado starts without a value, so a close that does not pass through here counts as no
// answer.
void SolicitarTelefonoDialog::cerrarCon(const std::optional<QString> &resultado)
{
    // The result must be stored before done(), which emits finished at once; the listener set up
    // in sobre reads resultado() during that signal.
    m_resultado = resultado;
    if (isVisible())
        done(resultado ? QDialog::Accepted : QDialog::Rejected);
}

// Centres the panel and also sets the direction of the answer buttons, which has to happen before
// the height is measured because stacked buttons are taller.
QRect SolicitarTelefonoDialog::geometriaPanel(const QSize &area) const
{
    // Leaves at least 16 px on each side: an area 800 wide gives 460, one of 360 gives 328, which
    // is under 400 and stacks the buttons.
    const int ancho = qMin(kAncho, area.width() - 32);
    // Side by side the two answers need room; on a narrow window one above the other.
    m_botones->setDirection(ancho < kAnchoBotonesJuntos ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The sentences wrap, so the height depends on the width. Without a layout or a usable height
    // the size hint takes over, and either is capped to the area less 32 px.
    const int porAncho = panel()->layout() ? panel()->layout()->heightForWidth(ancho) : -1;
    const int alto = qMin(porAncho > 0 ? porAncho : panel()->sizeHint().height(), area.height() - 32);
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

// Returns a function that can be called later and more than once, each call opening its own
// dialog. It watches the screen through a QPointer because the screen may be gone by then.
PedirTelefono SolicitarTelefonoDialog::sobre(QWidget *pantalla)
{
    QPointer<QWidget> guardia(pantalla);
    return [guardia](const DestinatarioWhatsApp &destinatario, std::function<void(std::optional<QString>)> responder) {
        // The caller is still answered, with no value, so it is not left waiting for a dialog that
        // cannot open.
        if (!guardia)
            return responder(std::nullopt);
        auto *dialogo = new SolicitarTelefonoDialog(guardia, destinatario);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        // The answer is read while finished is being emitted, when the dialog still exists, as its
        // deletion on close is deferred. Using the dialog as context ends the connection with it.
        connect(dialogo, &QDialog::finished, dialogo, [dialogo, responder](int) { responder(dialogo->resultado()); });
        // open() does not wait, so the answer reaches the caller through responder and not on
        // return.
        dialogo->open();
    };
}
