/*
 * Builds a scrolling form of cards for one customer, fills it from the row it was given and writes
 * it back through the customers database. The constructor creates the fields first, then the card
 * builders take them over, and colocar() puts them into grids whose shape follows the width of the
 * screen. _guardarCliente() validates, gathers the fields into one row and saves it together with
 * m_motos. It then closes the page with the stored id, or keeps the form open and remembers that
 * id for the next save. The save buttons share m_guardando, so a second click during a save does
 * nothing.
 */
#include "features/clientes/presentation/cliente_form_screen.h"

#include "core/database/catalogo/catalogo_types.h"
#include "core/database/clientes/clientes_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/snack_bar.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps its text, so the label grows in height when its card gets narrower. The transparent
// background and missing border keep rules inherited from a styled parent from drawing a box
// behind the words.
QLabel *formTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(true);
    return label;
}

// Used by both the validator and the save, so the two agree on what a valid discount is. Blank
// text counts as 0, a number from 0 to 100 inclusive is returned, and other text gives nullopt.
// The decimal mark is a point whatever the system locale: " 7.5 " gives 7.5, while "7,5", "-1" and
// "100.5" are refused.
std::optional<double> leerDescuento(const QString &text)
{
    const QString limpio = text.trimmed();
    if (limpio.isEmpty())
        return 0.0;
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(valor) || valor < 0.0 || valor > 100.0)
        return std::nullopt;
    return valor;
}

const QString kMensajeDescuento = u"Ingresa un porcentaje válido entre 0 y 100"_s;

} // namespace

// The order of construction matters. m_isEditing is set before any button or title is made, since
// it picks their words; m_columna exists before the card builders, which parent their frames to
// it; and the fields exist before the builders move them into their cards.
ClienteFormScreen::ClienteFormScreen(const Row &cliente, QWidget *parent)
    : QWidget(parent)
    , m_cliente(cliente)
    , m_isEditing(!cliente.isEmpty())
{
    setObjectName(u"clienteFormScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#clienteFormScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new AppBar(m_isEditing ? u"Editar Cliente"_s : u"Nuevo Cliente"_s, this);
    m_appBar->setBackVisible(true);
    // The helper also registers this button in m_botonesGuardar, so it turns busy together with
    // the one at the foot of the form. The style makes it a pill: 38 px high with a radius of half
    // that, 19.
    BotonProgreso *barra = crearBotonGuardar(u"btnGuardarBarra"_s, m_appBar);
    barra->setStyleSheet(u"QPushButton { min-height: 38px; border-radius: 19px; padding: 0px 16px; font-size: 14px; }"_s);
    m_appBar->addAction(barra);
    outer->addWidget(m_appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollFormulario"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(m_scroll);
    page->setObjectName(u"fondoClienteForm"_s);
    page->setStyleSheet(u"#fondoClienteForm { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    m_centro = new QHBoxLayout(page);
    m_columna = new QWidget(page);
    m_centro->addWidget(m_columna);
    m_scroll->setWidget(page);
    outer->addWidget(m_scroll, 1);

    // Opening: the contact texts, the discount as text, then the stored motorcycles.
    m_nombreCtrl = new CampoFormulario(u"Nombre completo o Razón Social *"_s, QString(), Icono::Persona, this);
    m_nombreCtrl->setObjectName(u"campoNombre"_s);
    // A validator returns the message to show, or an empty string when the text is accepted.
    // Trimming here matches the trim in _guardarCliente(), so a name made of spaces is refused and
    // not stored as an empty one.
    m_nombreCtrl->setValidador([](const QString &text) {
        return text.trimmed().isEmpty() ? u"Ingresa el nombre del cliente"_s : QString();
    });
    m_telefonoCtrl = new CampoFormulario(u"Teléfono / WhatsApp"_s, QString(), Icono::Telefono, this);
    m_telefonoCtrl->setObjectName(u"campoTelefono"_s);
    m_telefonoCtrl->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_correoCtrl = new CampoFormulario(u"Correo electrónico"_s, QString(), Icono::Correo, this);
    m_correoCtrl->setObjectName(u"campoCorreo"_s);
    m_correoCtrl->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_rfcCtrl = new CampoFormulario(u"RFC del Cliente"_s, u"XAXX010101000"_s, Icono::Credencial, this);
    m_rfcCtrl->setObjectName(u"campoRfc"_s);
    CampoFormulario::enMayusculas(m_rfcCtrl->editor());
    m_direccionCtrl = new CampoFormulario(u"Dirección o Ciudad"_s, QString(), Icono::Ubicacion, this);
    m_direccionCtrl->setObjectName(u"campoDireccion"_s);

    m_notasCampo = new QWidget(this);
    auto *notas = new QVBoxLayout(m_notasCampo);
    notas->setContentsMargins(0, 0, 0, 0);
    notas->setSpacing(6);
    auto *notasLabel = formTexto(u"Notas / Observaciones del cliente"_s, 13, 600, AppTheme::textoPrincipal(), m_notasCampo);
    notas->addWidget(notasLabel);
    m_notasCtrl = new QPlainTextEdit(m_notasCampo);
    m_notasCtrl->setObjectName(u"campoNotas"_s);
    m_notasCtrl->setFont(AppTheme::fuente(14));
    m_notasCtrl->setTabChangesFocus(true);
    // Two lines of text inside the field's padding.
    m_notasCtrl->setFixedHeight(QFontMetrics(m_notasCtrl->font()).lineSpacing() * 2 + 40);
    notas->addWidget(m_notasCtrl);

    m_descuentoCtrl = new CampoFormulario(u"% Descuento Fijo en Mostrador"_s, u"0"_s, Icono::Tienda, this);
    m_descuentoCtrl->setObjectName(u"campoDescuento"_s);
    m_descuentoCtrl->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_descuentoCtrl->editor()->addAction(Iconos::sufijo(u"%"_s, 20, 15), QLineEdit::TrailingPosition);
    m_descuentoCtrl->setValidador([](const QString &text) {
        return leerDescuento(text) ? QString() : kMensajeDescuento;
    });

    m_nombreCtrl->setText(rowText(m_cliente, u"nombre"_s));
    m_telefonoCtrl->setText(rowText(m_cliente, u"telefono"_s));
    m_correoCtrl->setText(rowText(m_cliente, u"correo"_s));
    m_rfcCtrl->setText(rowText(m_cliente, u"rfc"_s));
    m_direccionCtrl->setText(rowText(m_cliente, u"direccion"_s));
    m_notasCtrl->setPlainText(rowText(m_cliente, u"notas"_s));
    m_descuentoCtrl->setText(textoDescuento(m_cliente.value(u"porcentaje_descuento"_s)));

    m_contacto = _buildDatosContactoCard(true);
    m_tarifa = _buildTarifaComercialCard();
    m_motosCard = _buildMotocicletasCard();
    m_acciones = _buildAccionesCard();
    m_rejilla = new QGridLayout(m_columna);
    m_rejilla->setContentsMargins(0, 0, 0, 0);
    m_rejilla->setHorizontalSpacing(20);
    m_rejilla->setVerticalSpacing(20);

    // Motorcycles are read only for a row that carries a positive id. _pintarMotos() follows in
    // every case, after the read, so the card also gets its content for a new customer or a failed
    // load.
    if (m_isEditing) {
        if (const std::optional<qint64> id = Catalogo::idPositivo(m_cliente.value(u"id"_s)))
            _cargarMotos(*id);
    }
    _pintarMotos();
    // Starts in the narrow shape until a resize event brings the real width. Both flags already
    // equal these arguments, but m_colocado is still false, so the call is not skipped and the
    // cards and contact fields get their first cells.
    colocar(false, false);
}

QString ClienteFormScreen::textoDescuento(const QVariant &valor)
{
    const double numero = RowValor::real(valor, 0.0);
    if (!(numero > 0.0) || !std::isfinite(numero))
        return u"0"_s;
    if (numero == std::floor(numero))
        return QString::number(qint64(numero));
    return QString::number(numero, 'g', QLocale::FloatingPointShortest);
}

// Sets m_motos and m_errorMotos as a pair: a good read empties the error, a failed one empties the
// list. A std::exception does not leave it, so the constructor can call it and still end with a
// usable form. It redraws nothing; callers follow it with _pintarMotos().
void ClienteFormScreen::_cargarMotos(qint64 id)
{
    try {
        const Rows motos = DatabaseHelper::instance().clientes().getMotocicletasCliente(id);
        m_motos = motos;
        m_errorMotos.clear();
    } catch (const std::exception &error) {
        qDebug().noquote() << u"Error al cargar motocicletas del cliente %1: %2"_s.arg(id).arg(QString::fromUtf8(error.what()));
        m_motos.clear();
        // The card says the list could not be read, never that the customer has none.
        m_errorMotos = mensajeParaUsuario(error, u"No se pudieron cargar las motos del cliente."_s);
    }
}

// Each button made here runs the same save and joins m_botonesGuardar, which setGuardando() walks.
// The list holds plain pointers; the widgets belong to their Qt parents.
BotonProgreso *ClienteFormScreen::crearBotonGuardar(const QString &objectName, QWidget *parent)
{
    auto *boton = new BotonProgreso(m_isEditing ? u"Actualizar"_s : u"Guardar"_s, parent);
    boton->setObjectName(objectName);
    boton->setIcon(Iconos::icon(Icono::Palomita, 18, Qt::white));
    boton->setCursor(Qt::PointingHandCursor);
    connect(boton, &QPushButton::clicked, this, &ClienteFormScreen::_guardarCliente);
    m_botonesGuardar.append(boton);
    return boton;
}

// Changes the flag and the look of the buttons together. Each path of _guardarCliente() that
// leaves the form open must end with setGuardando(false), or the guard at its top would ignore
// later clicks.
void ClienteFormScreen::setGuardando(bool guardando)
{
    m_guardando = guardando;
    for (BotonProgreso *boton : std::as_const(m_botonesGuardar)) {
        // The ring takes the icon's place while the save runs.
        boton->setIcon(guardando ? QIcon() : Iconos::icon(Icono::Palomita, 18, Qt::white));
        boton->setBusy(guardando);
    }
}

// Makes a frame with a header row, a thin divider and the given widgets below it in list order.
// The children and the optional action are reparented to the card, so callers may create them
// under any temporary parent.
QFrame *ClienteFormScreen::_buildSectionCard(const QList<QWidget *> &children, Icono icono, const QString &titulo,
                                             QWidget *action)
{
    auto *card = new QFrame(m_columna);
    card->setProperty("tarjeta", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(Iconos::baldosa(icono, 18, AppTheme::primario(), 34, 10, card));
    auto *title = new EtiquetaElidida(titulo.toUpper(), card);
    title->setObjectName(u"tituloSeccion"_s);
    title->setFont(AppTheme::fuente(13, 800, 0.8));
    title->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::primario().name()));
    // With the Ignored policy the title's text width does not count towards the card's minimum, so
    // a long title is elided and cannot force a narrow window wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    if (action) {
        action->setParent(card);
        header->addWidget(action);
    }
    column->addLayout(header);

    auto *divider = new QFrame(card);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    column->addWidget(divider);
    for (QWidget *child : children) {
        child->setParent(card);
        column->addWidget(child);
    }
    return card;
}

// Creates the grid and moves the fields into its widget, but gives them no cells; colocar() does
// that, since the cells depend on the width. `compacto` only sets the starting value of
// m_pareados.
QFrame *ClienteFormScreen::_buildDatosContactoCard(bool compacto)
{
    auto *campos = new QWidget(m_columna);
    campos->setObjectName(u"camposContacto"_s);
    m_camposContacto = new QGridLayout(campos);
    m_camposContacto->setContentsMargins(0, 0, 0, 0);
    m_camposContacto->setHorizontalSpacing(16);
    m_camposContacto->setVerticalSpacing(14);
    m_camposContacto->setColumnStretch(0, 1);
    m_camposContacto->setColumnStretch(1, 1);
    QFrame *card = _buildSectionCard({campos}, Icono::Persona, u"Datos de contacto"_s);
    card->setObjectName(u"tarjetaContacto"_s);
    for (QWidget *field : {static_cast<QWidget *>(m_nombreCtrl), static_cast<QWidget *>(m_telefonoCtrl),
                           static_cast<QWidget *>(m_correoCtrl), static_cast<QWidget *>(m_rfcCtrl),
                           static_cast<QWidget *>(m_direccionCtrl), m_notasCampo})
        field->setParent(campos);
    m_pareados = !compacto;
    return card;
}

// The discount field and its help text share one child widget with a spacing of 6, so they read as
// a unit; as separate children the card's spacing of 14 would part them.
QFrame *ClienteFormScreen::_buildTarifaComercialCard()
{
    auto *intro = formTexto(u"Configura descuentos preferenciales para este cliente sobre el precio de venta:"_s, 13, 400,
                            AppTheme::textoSecundario(), m_columna);
    auto *ayuda = formTexto(u"Aplica automáticamente sobre las compras de este cliente en el POS."_s, 12, 400,
                            AppTheme::textoSugerencia(), m_columna);
    ayuda->setObjectName(u"ayudaDescuento"_s);
    auto *campo = new QWidget(m_columna);
    auto *column = new QVBoxLayout(campo);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_descuentoCtrl->setParent(campo);
    column->addWidget(m_descuentoCtrl);
    column->addWidget(ayuda);
    QFrame *card = _buildSectionCard({intro, campo}, Icono::Porcentaje, u"Condiciones y descuentos"_s);
    card->setObjectName(u"tarjetaTarifa"_s);
    return card;
}

QWidget *ClienteFormScreen::_buildAccionesCard()
{
    auto *row = new QWidget(m_columna);
    row->setObjectName(u"accionesFormulario"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto *cancelar = new QPushButton(u"Cancelar"_s, row);
    cancelar->setObjectName(u"btnCancelar"_s);
    cancelar->setProperty("variante", u"outlined"_s);
    cancelar->setCursor(Qt::PointingHandCursor);
    // Pops without a result, which is how the opener tells a cancel from a save. The check on
    // top() keeps a click from closing some other page lying above this one.
    connect(cancelar, &QPushButton::clicked, this, [this] {
        if (PageStack *stack = PageStack::of(this); stack && stack->top() == this)
            stack->pop();
    });
    layout->addWidget(cancelar);
    layout->addWidget(crearBotonGuardar(u"btnGuardar"_s, row));
    return row;
}

// Moves the same widgets between layouts and never recreates them, so typed text survives a
// resize. `amplio` arranges the cards, `pareados` the contact fields; the two are separate because
// a 600 px screen stacks its cards but still pairs its fields.
void ClienteFormScreen::colocar(bool amplio, bool pareados)
{
    // Resize events arrive in streams, and most leave both flags as they were; only a crossed
    // threshold is worth a new layout.
    if (m_colocado && amplio == m_amplio && pareados == m_pareados)
        return;
    m_colocado = true;
    m_amplio = amplio;
    m_pareados = pareados;

    m_centro->setContentsMargins(amplio ? 24 : 16, amplio ? 24 : 16, amplio ? 24 : 16, 0);
    m_columna->setMaximumWidth(amplio ? kMaximoAmplio : kMaximoAngosto);
    for (QWidget *w : {static_cast<QWidget *>(m_contacto), static_cast<QWidget *>(m_tarifa),
                       static_cast<QWidget *>(m_motosCard), m_acciones})
        m_rejilla->removeWidget(w);
    // Wide: contact and discount side by side at about 3 to 2, with motorcycles and buttons
    // spanning both columns below. AlignTop keeps the discount card at its own height and not
    // stretched to the taller contact card.
    if (amplio) {
        m_rejilla->addWidget(m_contacto, 0, 0);
        m_rejilla->addWidget(m_tarifa, 0, 1, Qt::AlignTop);
        m_rejilla->addWidget(m_motosCard, 1, 0, 1, 2);
        m_rejilla->addWidget(m_acciones, 2, 0, 1, 2);
        m_rejilla->setColumnStretch(0, 3);
        m_rejilla->setColumnStretch(1, 2);
    } else {
        m_rejilla->addWidget(m_contacto, 0, 0);
        m_rejilla->addWidget(m_tarifa, 1, 0);
        m_rejilla->addWidget(m_motosCard, 2, 0);
        m_rejilla->addWidget(m_acciones, 3, 0);
        m_rejilla->setColumnStretch(0, 1);
        // A grid keeps its stretch factors after its widgets leave, so column 1 must go back to 0
        // here; otherwise the empty column would still claim its share of the width.
        m_rejilla->setColumnStretch(1, 0);
    }
    // Row 4 lies below the last used row of both shapes (2 when wide, 3 when narrow) and takes the
    // spare height, which keeps the cards together at the top.
    m_rejilla->setRowStretch(4, 1);

    QGridLayout *g = m_camposContacto;
    for (QWidget *w : {static_cast<QWidget *>(m_nombreCtrl), static_cast<QWidget *>(m_telefonoCtrl),
                       static_cast<QWidget *>(m_correoCtrl), static_cast<QWidget *>(m_rfcCtrl),
                       static_cast<QWidget *>(m_direccionCtrl), m_notasCampo})
        g->removeWidget(w);
    g->addWidget(m_nombreCtrl, 0, 0, 1, 2);
    if (pareados) {
        g->addWidget(m_telefonoCtrl, 1, 0);
        g->addWidget(m_correoCtrl, 1, 1);
        g->addWidget(m_rfcCtrl, 2, 0);
        g->addWidget(m_direccionCtrl, 2, 1);
        g->addWidget(m_notasCampo, 3, 0, 1, 2);
    } else {
        // Each field spans both columns, one per row from 1 to 5, so the equal column stretches
        // set in the card builder serve this shape too.
        int fila = 1;
        for (QWidget *w : {static_cast<QWidget *>(m_telefonoCtrl), static_cast<QWidget *>(m_correoCtrl),
                           static_cast<QWidget *>(m_rfcCtrl), static_cast<QWidget *>(m_direccionCtrl), m_notasCampo})
            g->addWidget(w, fila++, 0, 1, 2);
    }
}

// Both thresholds are measured on the screen and not on the centred column. For example, 1000 px
// is wide with pairs, 600 px is narrow with pairs, and 400 px is narrow with single fields.
void ClienteFormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool amplio = width() >= kAnchoAmplio;
    colocar(amplio, amplio || width() >= kAnchoCamposPareados);
}

// Runs from validation to closing in one synchronous call. Nothing is written when a field is
// invalid, and a failed save shows its message and leaves the typed text for another try.
void ClienteFormScreen::_guardarCliente()
{
    if (m_guardando)
        return;
    bool valido = true;
    // validar() stands on the left of && so that it runs for each field even after one has failed;
    // with the operands swapped, a bad name would hide the message of a bad discount.
    for (CampoFormulario *campo : {m_nombreCtrl, m_descuentoCtrl})
        valido = campo->validar() && valido;
    if (!valido)
        return;
    setGuardando(true);

    Row mapa;
    // The id of an earlier save from this same form wins over the id of the row it opened with.
    // With neither, the map carries no "id" key and the customer is treated as new.
    std::optional<qint64> id = m_idGuardado;
    if (!id && m_isEditing)
        id = Catalogo::idPositivo(m_cliente.value(u"id"_s));
    if (id)
        mapa.insert(u"id"_s, *id);
    mapa.insert(u"nombre"_s, m_nombreCtrl->text().trimmed());
    mapa.insert(u"rfc"_s, m_rfcCtrl->text().trimmed().toUpper());
    mapa.insert(u"telefono"_s, m_telefonoCtrl->text().trimmed());
    mapa.insert(u"correo"_s, m_correoCtrl->text().trimmed());
    mapa.insert(u"direccion"_s, m_direccionCtrl->text().trimmed());
    mapa.insert(u"notas"_s, m_notasCtrl->toPlainText().trimmed());
    // A fixed value, taken neither from a field nor from m_cliente.
    mapa.insert(u"tipo_precio"_s, u"precio1"_s);
    // Validation has already refused unreadable text, so the fallback of 0.0 only unwraps the
    // optional.
    mapa.insert(u"porcentaje_descuento"_s, leerDescuento(m_descuentoCtrl->text()).value_or(0.0));

    qint64 guardado = 0;
    try {
        // One transaction: a failure leaves nothing written, so the form is still what it was.
        guardado = DatabaseHelper::instance().clientes().saveCliente(mapa, m_motos);
    } catch (const std::exception &error) {
        SnackBar::show(this, u"Error al guardar cliente: "_s + mensajeParaUsuario(error), AppTheme::error());
        setGuardando(false);
        return;
    }
    // Decided by the id and not by m_isEditing, so a second save of a form opened as new reports
    // an update.
    const bool nuevo = !id.has_value();
    SnackBar::show(this, nuevo ? u"Cliente registrado exitosamente"_s : u"Cliente actualizado correctamente"_s,
                   AppTheme::secundario());
    // The result is a qlonglong because the customer list checks the type before using it. After a
    // successful pop the method returns at once, touches no member and leaves m_guardando set, so
    // a late click cannot save again.
    if (PageStack *stack = PageStack::of(this); stack && stack->top() == this && stack->pop(QVariant::fromValue<qlonglong>(guardado)))
        return;
    // Still open (no page to go back to): later saves update this customer and the
    // motorcycles as now stored, never a second copy.
    m_idGuardado = guardado;
    _cargarMotos(guardado);
    _pintarMotos();
    setGuardando(false);
}
