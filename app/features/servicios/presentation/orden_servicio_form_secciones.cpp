// The order form's customer, reception and diagnosis sections.

#include "features/servicios/presentation/orden_servicio_form_screen.h"

#include "features/servicios/presentation/orden_servicio_form_estilo.h"

#include "core/database/catalogo/catalogo_types.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/utils/formato_mx.h"
#include "core/utils/imagen_foto.h"
#include "core/utils/numero_texto.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/pulsable.h"
#include "core/widgets/selector_fecha.h"
#include "core/widgets/snack_bar.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/widgets/agregar_fotos.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenServicioFormEstilo;

namespace {

// The motorcycle registration of the customer's block.
class FormaRegistrarMotoDialog : public DialogoSuperpuesto {
public:
    using Guardar =
        std::function<bool(const QString &modelo, const QString &placas, const QString &anio, const QString &color)>;

    // Builds the small form and wires its buttons. `guardar` may be empty here and be supplied
    // later through setGuardar(), but it has to be set before the user can press Guardar, because
    // calling an empty std::function throws.
    FormaRegistrarMotoDialog(QWidget *parent, Guardar guardar)
        : DialogoSuperpuesto(parent), m_guardar(std::move(guardar))
    {
        setObjectName(u"registrarMotoDialog"_s);
        panel()->setObjectName(u"panelRegistrarMoto"_s);
        panel()->setStyleSheet(u"QFrame#panelRegistrarMoto { background: white; border-radius: 20px; }"_s);
        auto *column = new QVBoxLayout(panel());
        column->setContentsMargins(22, 20, 22, 18);
        column->setSpacing(12);
        column->addWidget(formaTexto(u"Registrar Motocicleta"_s, 18, 700, AppTheme::primario(), panel()));
        m_modelo = new CampoFormulario(u"Marca y Modelo *"_s, u"Ej. Italika FT150"_s, Icono::Moto, panel());
        m_modelo->setObjectName(u"campoMotoModelo"_s);
        m_placas = new CampoFormulario(u"Placas"_s, u"Ej. ABC-12"_s, Icono::Credencial, panel());
        m_placas->setObjectName(u"campoMotoPlacas"_s);
        m_anio = new CampoFormulario(u"Año"_s, QString(), Icono::Calendario, panel());
        m_anio->setObjectName(u"campoMotoAnio"_s);
        m_anio->setText(QString::number(Clock::today().year()));
        // The hint merely suggests a digit keypad to input methods. It validates nothing, so the
        // year reaches the callback as free text, starting from the current year unless the user
        // changes it.
        m_anio->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
        m_color = new CampoFormulario(u"Color"_s, u"Ej. Rojo / Negro"_s, Icono::Paleta, panel());
        m_color->setObjectName(u"campoMotoColor"_s);
        column->addWidget(m_modelo);
        auto *par = new QHBoxLayout;
        par->setSpacing(12);
        par->addWidget(m_placas, 1);
        par->addWidget(m_anio, 1);
        column->addLayout(par);
        column->addWidget(m_color);
        m_error = formaTexto(QString(), 12, 500, AppTheme::error(), panel());
        m_error->setObjectName(u"errorMoto"_s);
        // A hidden widget takes no room in the layout, so the form stays compact until
        // mostrarError() fills this label.
        m_error->hide();
        column->addWidget(m_error);
        auto *botones = new QHBoxLayout;
        botones->addStretch(1);
        auto *cancelar = new QPushButton(u"Cancelar"_s, panel());
        cancelar->setObjectName(u"btnCancelarMoto"_s);
        cancelar->setProperty("variante", u"texto"_s);
        auto *guardarBtn = new QPushButton(u"Guardar"_s, panel());
        guardarBtn->setObjectName(u"btnGuardarMoto"_s);
        botones->addWidget(cancelar);
        botones->addWidget(guardarBtn);
        column->addLayout(botones);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(guardarBtn, &QPushButton::clicked, this, [this] {
            // A blank model is refused in place, without a message.
            if (m_modelo->text().trimmed().isEmpty())
                return;
            // The callback's result decides what happens next: true closes the dialog as accepted,
            // false leaves it open with the texts intact. The model is trimmed just for the blank
            // check above; all four texts are handed over as typed.
            if (m_guardar(m_modelo->text(), m_placas->text(), m_anio->text(), m_color->text()))
                accept();
        });
        m_modelo->editor()->setFocus();
    }

    // Lets the callback be installed after construction, which a callback that refers to the
    // dialog itself needs.
    void setGuardar(Guardar guardar) { m_guardar = std::move(guardar); }

    // Shows why saving failed, under the fields. The newly visible label makes the content taller
    // and the panel's geometry follows its content, so recolocar() has to come after show().
    void mostrarError(const QString &text)
    {
        m_error->setText(text);
        m_error->show();
        recolocar();
    }

protected:
    QRect geometriaPanel(const QSize &area) const override { return centradoSegunContenido(area, 460, 16); }

private:
    // Does the actual saving; returns true once the motorcycle is stored and the dialog may close.
    Guardar m_guardar;
    CampoFormulario *m_modelo = nullptr;
    CampoFormulario *m_placas = nullptr;
    CampoFormulario *m_anio = nullptr;
    CampoFormulario *m_color = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace

// ---- Customer and motorcycle ----

QFrame *OrdenServicioFormScreen::_buildClienteMotoSection()
{
    // The button is created first because tarjeta() takes it as the card's header action. Its text
    // here is a starting value that pintarCliente() replaces according to the state.
    m_btnCliente = formaBotonPequeno(u"Buscar Cliente"_s, Icono::Buscar, u"btnSeleccionarCliente"_s, this);
    connect(m_btnCliente, &QPushButton::clicked, this, &OrdenServicioFormScreen::_seleccionarCliente);
    m_tarjetaCliente = tarjeta(u"CLIENTE Y MOTOCICLETA"_s, Icono::Persona, m_btnCliente, &m_clienteCuerpo);
    m_tarjetaCliente->setObjectName(u"tarjetaCliente"_s);
    // An inner widget with its own layout separates what gets redrawn from the card around it.
    // pintarCliente() also finds the parent for its new widgets through this layout's
    // parentWidget().
    auto *contenido = new QWidget(m_tarjetaCliente);
    contenido->setObjectName(u"contenidoCliente"_s);
    auto *layout = new QVBoxLayout(contenido);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_clienteCuerpo->addWidget(contenido);
    // From here on the member means the inner layout. Leaving it on the card's body would make the
    // next redraw empty the body, this container included.
    m_clienteCuerpo = layout;
    return m_tarjetaCliente;
}

// Rebuilds the whole customer block from the state in up to three steps: a prompt when there is no
// customer, otherwise the customer with a motorcycle selector, and finally the card of the chosen
// motorcycle. Since the old widgets are cleared first, a handler running inside one of them must
// postpone this call, as the selector below does.
void OrdenServicioFormScreen::pintarCliente()
{
    formaVaciar(m_clienteCuerpo);
    QWidget *padre = m_clienteCuerpo->parentWidget();
    const std::optional<Row> &cliente = m_estado.cliente();
    m_btnCliente->setText(cliente ? u"Cambiar"_s : u"Buscar Cliente"_s);

    if (!cliente) {
        auto *panel = new Pulsable([this] { _seleccionarCliente(); }, padre);
        panel->setObjectName(u"panelSeleccionarCliente"_s);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setStyleSheet(
            u"#panelSeleccionarCliente { background: %1; border: 1px dashed %2; border-radius: 14px; }"_s.arg(
                AppTheme::verdeClaro().name(), AppTheme::menta().name()));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        row->addWidget(Iconos::baldosa(Icono::AgregarPersona, 20, AppTheme::primario(), 40, 12, panel));
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(formaTexto(u"Seleccionar Cliente *"_s, 15, 700, AppTheme::textoPrincipal(), panel));
        textos->addWidget(formaTexto(u"Toca para buscar en el directorio o dar de alta"_s, 12, 400,
                                     AppTheme::textoSecundario(), panel));
        row->addLayout(textos, 1);
        row->addWidget(Iconos::etiqueta(Icono::Chevron, 22, AppTheme::textoSecundario(), panel));
        m_clienteCuerpo->addWidget(panel);
        // Without a customer there is nothing to choose a motorcycle from, so the prompt stands
        // alone and the code below can dereference `cliente`.
        return;
    }

    auto *panel = new QFrame(padre);
    panel->setObjectName(u"panelCliente"_s);
    panel->setStyleSheet(
        u"#panelCliente { background: %1; border-radius: 14px; }"_s.arg(AppTheme::superficieSuave().name()));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(Iconos::baldosa(Icono::Persona, 20, AppTheme::primario(), 40, 12, panel));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = formaTexto(rowText(*cliente, u"nombre"_s, u"Cliente"_s), 15, 700, AppTheme::textoPrincipal(), panel);
    nombre->setObjectName(u"etiquetaCliente"_s);
    textos->addWidget(nombre);
    // The phone line is left out altogether when the value is blank, rather than showing an empty
    // "Tel:".
    const QString telefono = rowText(*cliente, u"telefono"_s).trimmed();
    if (!telefono.isEmpty())
        textos->addWidget(formaTexto(u"Tel: "_s + telefono, 12, 400, AppTheme::textoSecundario(), panel));
    row->addLayout(textos, 1);
    m_clienteCuerpo->addWidget(panel);

    auto *filaMoto = new QHBoxLayout;
    filaMoto->addWidget(formaTextoCampo(u"Motocicleta del Cliente:"_s, padre), 1);
    auto *nueva = formaBotonPequeno(u"Nueva Moto"_s, Icono::Agregar, u"btnNuevaMoto"_s, padre);
    connect(nueva, &QPushButton::clicked, this, &OrdenServicioFormScreen::_agregarNuevaMoto);
    filaMoto->addWidget(nueva);
    m_clienteCuerpo->addLayout(filaMoto);

    // The message and the selector are decided separately. A read error takes precedence over the
    // "no motorcycles" text, so a failed read is not presented as an empty list. If there are
    // entries despite the error, both the error and the selector appear.
    const QList<EntradaMoto> entradas = m_estado.entradasMoto();
    if (!m_estado.errorMotos().isEmpty()) {
        auto *error = formaTexto(m_estado.errorMotos(), 13, 500, AppTheme::error(), padre);
        error->setObjectName(u"errorMotos"_s);
        m_clienteCuerpo->addWidget(error);
    } else if (entradas.isEmpty()) {
        auto *vacio = formaTexto(u"Este cliente no tiene motocicletas registradas."_s, 13, 400,
                                 AppTheme::textoSecundario(), padre);
        vacio->setObjectName(u"textoSinMotos"_s);
        m_clienteCuerpo->addWidget(vacio);
    }
    if (!entradas.isEmpty()) {
        auto *combo = new QComboBox(padre);
        combo->setObjectName(u"comboMoto"_s);
        combo->setPlaceholderText(u"Seleccionar motocicleta"_s);
        // Stays empty when no motorcycle is chosen or its id is not a usable positive number; no
        // entry then matches and the selector shows its placeholder.
        const std::optional<qint64> actual =
            m_estado.moto() ? Catalogo::idPositivo(m_estado.moto()->value(u"id"_s)) : std::nullopt;
        int indice = -1;
        // Each entry is appended before it is compared, so count() - 1 is its own index. With ids
        // 4, 7 and 9 and a current id of 7, `indice` ends as 1. Entries flagged `ausente` are
        // listed too, in the error colour, so the order's motorcycle can still be seen and kept.
        for (const EntradaMoto &entrada : entradas) {
            combo->addItem(entrada.texto, entrada.id);
            if (entrada.ausente)
                combo->setItemData(combo->count() - 1, AppTheme::error(), Qt::ForegroundRole);
            if (actual && *actual == entrada.id)
                indice = combo->count() - 1;
        }
        // Passing -1 selects nothing. This call does not reach the handler below, because
        // `activated` is emitted for user choices and not for changes made in code; otherwise each
        // redraw would schedule another one.
        combo->setCurrentIndex(indice);
        // The item's data holds the motorcycle id, so the position in the list carries no meaning
        // for the state. elegirMoto() runs first and the mileage field is refilled afterwards, so
        // that the field shows what the state holds after the choice.
        connect(combo, &QComboBox::activated, this, [this, combo](int i) {
            m_estado.elegirMoto(combo->itemData(i).toLongLong());
            // The field's textChanged handler writes this same text back into the state, which
            // changes nothing, so the two-way link does not loop.
            m_kilometraje->setText(m_estado.kilometraje);
            // The redraw clears away this very combo, which is still emitting its signal. The zero
            // timer delays it until control is back in the event loop, and with `this` as context
            // it is dropped if the page is destroyed first.
            QTimer::singleShot(0, this, [this] { pintarCliente(); });
        });
        m_clienteCuerpo->addWidget(combo);
    }

    const std::optional<Row> &moto = m_estado.moto();
    // A customer with no motorcycle chosen yet ends the block at the selector, without a card.
    if (!moto)
        return;
    auto *ficha = new QFrame(padre);
    ficha->setObjectName(u"fichaMoto"_s);
    ficha->setStyleSheet(u"#fichaMoto { background: white; border: 1px solid %1; border-radius: 14px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(ficha);
    fila->setContentsMargins(12, 12, 12, 12);
    fila->setSpacing(14);
    const QString modelo = rowText(*moto, u"marca_modelo"_s, u"Motocicleta"_s);
    // Kept as a QVariant so that a missing or null value can be told apart from text; that test
    // picks between the plates and the "no plates" wording, both on the badge and in the gallery
    // title.
    const QVariant placasValor = moto->value(u"placas"_s);
    const bool conPlacas = placasValor.isValid() && !placasValor.isNull();
    const QString foto = rowText(*moto, u"foto_base64"_s).trimmed();
    // Read as the gallery reads it (a data-URI prefix or line breaks are no broken photo).
    QPixmap imagen;
    // Neither failure is reported: if the text does not decode, or the bytes are not a readable
    // image, the pixmap stays null and the motorcycle icon takes the photo's place.
    if (const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(foto))
        imagen.loadFromData(*bytes);
    if (!imagen.isNull()) {
        // The captured texts are copies because the click comes long after these locals are gone.
        // The gallery receives the original base64 text, not the small cropped thumbnail.
        auto *marco = new Pulsable(
            [this, foto, modelo, conPlacas, placasValor] {
                GaleriaFotosDialog::show(
                    this, {foto}, modelo + u" ("_s + (conPlacas ? placasValor.toString() : u"Sin Placas"_s) + u")"_s);
            },
            ficha);
        marco->setObjectName(u"fotoMoto"_s);
        marco->setCursor(Qt::PointingHandCursor);
        marco->setFixedSize(72, 72);
        auto *l = new QLabel(marco);
        l->setGeometry(0, 0, 72, 72);
        // Scaling by expanding makes the shorter side 72 and lets the other run over, and the copy
        // then cuts out the centre. A 1600 x 1200 photo becomes 96 x 72, and the crop starts at x
        // = (96 - 72) / 2 = 12 and y = 0. The square is filled without distortion.
        const QPixmap cubierta = imagen.scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        l->setPixmap(cubierta.copy((cubierta.width() - 72) / 2, (cubierta.height() - 72) / 2, 72, 72));
        fila->addWidget(marco);
    } else {
        fila->addWidget(Iconos::baldosa(Icono::Moto, 30, AppTheme::primario(), 72, 14, ficha));
    }
    auto *datos = new QVBoxLayout;
    datos->setSpacing(6);
    auto *titulo = formaTexto(modelo, 15, 700, AppTheme::textoPrincipal(), ficha);
    titulo->setObjectName(u"etiquetaMotoModelo"_s);
    datos->addWidget(titulo);
    // Upper case is for this badge alone; the stored value is untouched and the gallery title
    // shows it as stored.
    auto *placa = formaTexto(conPlacas ? placasValor.toString().toUpper() : u"SIN PLACAS"_s, 12, 800,
                             AppTheme::textoPrincipal(), ficha, false);
    placa->setObjectName(u"placaMoto"_s);
    placa->setStyleSheet(
        u"color: %1; background: #FEF3C7; border: 1px solid #F59E0B; border-radius: 6px; padding: 2px 8px;"_s.arg(
            AppTheme::textoPrincipal().name()));
    auto *filaPlaca = new QHBoxLayout;
    filaPlaca->addWidget(placa);
    // Blank details are skipped and the rest joined with two spaces. Colour Rojo and year 2020
    // give "Color: Rojo  • Mod. 2020"; the bullet belongs to the year, so a year alone still
    // starts with it.
    QStringList extras;
    const QString color = rowText(*moto, u"color"_s).trimmed();
    if (!color.isEmpty())
        extras << u"Color: "_s + color;
    const QString anio = rowText(*moto, u"anio"_s).trimmed();
    if (!anio.isEmpty())
        extras << u"• Mod. "_s + anio;
    // Something must take the spare width beside the badge: the details when there are some, else
    // a stretch, which keeps the badge at its natural size on the left.
    if (!extras.isEmpty())
        filaPlaca->addWidget(formaTexto(extras.join(u"  "_s), 12, 400, AppTheme::textoSecundario(), ficha), 1);
    else
        filaPlaca->addStretch(1);
    datos->addLayout(filaPlaca);
    const bool ausente = !entradas.isEmpty() && std::any_of(entradas.cbegin(), entradas.cend(),
                                                            [](const EntradaMoto &e) { return e.ausente; });
    if (ausente) {
        auto *aviso = formaTexto(u"Esta moto ya no está entre las del cliente; la orden la conserva."_s, 12, 500,
                                 AppTheme::error(), ficha);
        aviso->setObjectName(u"avisoMotoAusente"_s);
        datos->addWidget(aviso);
    }
    fila->addLayout(datos, 1);
    m_clienteCuerpo->addWidget(ficha);
}

// Opens the customer list as a new page and continues in the callback when that page returns a
// result. If this widget is not inside a PageStack, the call does nothing.
void OrdenServicioFormScreen::_seleccionarCliente()
{
    PageStack *pila = PageStack::of(this);
    if (!pila)
        return;
    pila->push(new ClientesListScreen(true), this, [this](const QVariant &resultado) {
        // Leaving the list without choosing gives no result, and the present customer and
        // motorcycle stay as they are.
        if (!resultado.isValid() || resultado.isNull())
            return;
        try {
            m_estado.seleccionarCliente(DatabaseHelper::instance(), resultado.toMap());
        } catch (const std::exception &error) {
            avisarError(mensajeParaUsuario(error, u"No se pudieron leer las motos del cliente."_s));
        }
        // Runs after a failure as well as after success, so the page shows whatever the state
        // holds by then, including a motorcycle read error that pintarCliente() displays in place.
        m_kilometraje->setText(m_estado.kilometraje);
        pintarCliente();
    });
}

// Registers a motorcycle for the current customer without leaving the form. The customer is
// checked first; with none chosen, the user gets a notice and no dialog opens.
void OrdenServicioFormScreen::_agregarNuevaMoto()
{
    if (!m_estado.cliente()) {
        SnackBar::show(this, u"Selecciona primero un cliente."_s);
        return;
    }
    // Created with an empty callback because the real one captures the dialog's pointer, which
    // does not exist until construction is over. setGuardar() must therefore come before open().
    auto *dialogo = new FormaRegistrarMotoDialog(this, {});
    // The dialog deletes itself on closing. Its callback holds the raw pointer, but the callback
    // is stored in the dialog, so it does not outlive what it points to.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setGuardar(
        [this, dialogo](const QString &modelo, const QString &placas, const QString &anio, const QString &color) {
            // Exceptions are turned into a false result here, which is how the dialog learns to
            // stay open, instead of escaping through the button's click handler.
            try {
                m_estado.registrarMoto(DatabaseHelper::instance(), modelo, placas, anio, color);
            } catch (const std::exception &error) {
                // The dialog stays open with its texts and says why.
                dialogo->mostrarError(mensajeParaUsuario(error, u"No se pudo guardar la motocicleta."_s));
                return false;
            }
            // The state has the new motorcycle by now, so the block behind is redrawn before the
            // true result closes the dialog.
            pintarCliente();
            return true;
        });
    // open() returns at once instead of waiting for the user, so the callback must not refer to
    // locals of this method; it copies the pointers it needs.
    dialogo->open();
}

// ---- Reception ----

QFrame *OrdenServicioFormScreen::_buildChecklistSection()
{
    // tarjeta() writes the card's body layout into this pointer, and the null action leaves the
    // header without a button. Values that vary, such as the mechanics, the date text and the chip
    // colours, are filled in by the pintar methods.
    QVBoxLayout *cuerpo = nullptr;
    QFrame *card = tarjeta(u"DATOS DE RECEPCIÓN Y TALLER"_s, Icono::Llave, nullptr, &cuerpo);
    card->setObjectName(u"tarjetaRecepcion"_s);

    m_campoKm = new QWidget(card);
    auto *km = new QVBoxLayout(m_campoKm);
    km->setContentsMargins(0, 0, 0, 0);
    km->setSpacing(6);
    km->addWidget(formaTextoCampo(u"Kilometraje Actual"_s, m_campoKm));
    // The state's mileage goes in before the signal is connected, so loading it does not count as
    // an edit.
    m_kilometraje = new QLineEdit(m_estado.kilometraje, m_campoKm);
    m_kilometraje->setObjectName(u"campoKilometraje"_s);
    // As a keyboard hint this does not reject letters; the state keeps the mileage as the text
    // typed.
    m_kilometraje->setInputMethodHints(Qt::ImhDigitsOnly);
    m_kilometraje->addAction(Iconos::sufijo(u"km"_s, 28, 13), QLineEdit::TrailingPosition);
    connect(m_kilometraje, &QLineEdit::textChanged, this, [this](const QString &t) { m_estado.kilometraje = t; });
    km->addWidget(m_kilometraje);
    km->addStretch(1);

    // Just the frame and an empty layout; pintarMecanicos() supplies the content and replaces it
    // whenever the assignment changes.
    m_bloqueMecanicos = new QFrame(card);
    m_bloqueMecanicos->setObjectName(u"bloqueMecanicos"_s);
    m_bloqueMecanicos->setStyleSheet(
        u"#bloqueMecanicos { background: %1; border-radius: 14px; }"_s.arg(AppTheme::superficieSuave().name()));
    m_mecanicosCuerpo = new QVBoxLayout(m_bloqueMecanicos);
    m_mecanicosCuerpo->setContentsMargins(12, 10, 12, 12);
    m_mecanicosCuerpo->setSpacing(8);

    m_filaKm = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filaKm->setSpacing(16);
    // With stretch 0 the mileage keeps its own width while the mechanics' block, with stretch 1,
    // takes the rest of the row.
    m_filaKm->addWidget(m_campoKm, 0, Qt::AlignTop);
    m_filaKm->addWidget(m_bloqueMecanicos, 1);
    cuerpo->addLayout(m_filaKm);

    cuerpo->addWidget(formaTextoCampo(u"Nivel de Gasolina:"_s, card));
    auto *chips = new QWidget(card);
    chips->setObjectName(u"chipsCombustible"_s);
    auto *chipsFila = new QHBoxLayout(chips);
    chipsFila->setContentsMargins(0, 0, 0, 0);
    chipsFila->setSpacing(8);
    for (const QString &nivel : OrdenFormEstado::kNivelesCombustible) {
        auto *chip = new QPushButton(nivel, chips);
        chip->setObjectName(u"chipCombustible"_s);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(34);
        // `nivel` is copied into the handler, so the chip carries its own value. The state is
        // changed before the repaint, which reads the choice back from it to mark the right chip.
        connect(chip, &QPushButton::clicked, this, [this, nivel] {
            m_estado.nivelCombustible = nivel;
            pintarCombustible();
        });
        chipsFila->addWidget(chip);
        m_chipsCombustible << chip;
    }
    chipsFila->addStretch(1);
    cuerpo->addWidget(chips);

    auto *estadoCampo = new QWidget(card);
    auto *ec = new QVBoxLayout(estadoCampo);
    ec->setContentsMargins(0, 0, 0, 0);
    ec->setSpacing(6);
    ec->addWidget(formaTextoCampo(u"Fase / Estado"_s, estadoCampo));
    m_comboEstado = new QComboBox(estadoCampo);
    m_comboEstado->setObjectName(u"comboEstado"_s);
    // If the state's value matches none of the options, this stays -1 and the selector shows no
    // choice. The state keeps its value in that case until the user picks another.
    int actual = -1;
    for (const auto &[valor, etiqueta] : OrdenFormEstado::kEstados) {
        m_comboEstado->addItem(etiqueta, valor);
        if (valor == m_estado.estado)
            actual = m_comboEstado->count() - 1;
    }
    m_comboEstado->setCurrentIndex(actual);
    // Reacts to `activated`, not to index changes, so preselecting in code leaves the state alone.
    // What is stored is the item's data, not the label the user sees.
    connect(m_comboEstado, &QComboBox::activated, this,
            [this](int i) { m_estado.estado = m_comboEstado->itemData(i).toString(); });
    ec->addWidget(m_comboEstado);

    auto *fechaCampo = new QWidget(card);
    auto *fc = new QVBoxLayout(fechaCampo);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(6);
    fc->addWidget(formaTextoCampo(u"Fecha Entrega Estimada"_s, fechaCampo));
    // Created without text; it stays blank until pintarFecha() writes the date on it.
    m_btnFecha = new QPushButton(fechaCampo);
    m_btnFecha->setObjectName(u"btnFecha"_s);
    m_btnFecha->setIcon(Iconos::icon(Icono::Calendario, 18, AppTheme::primario()));
    m_btnFecha->setCursor(Qt::PointingHandCursor);
    m_btnFecha->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 12px; "
        "min-height: 46px; max-height: 46px; text-align: left; padding: 0px 12px; font-size: 14px; font-weight: 500; }"_s
            .arg(AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
    connect(m_btnFecha, &QPushButton::clicked, this, &OrdenServicioFormScreen::_abrirFecha);
    fc->addWidget(m_btnFecha);

    // Both fields have stretch 1 and so share the width equally while the row runs left to right.
    m_filaEstado = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filaEstado->setSpacing(16);
    m_filaEstado->addWidget(estadoCampo, 1, Qt::AlignTop);
    m_filaEstado->addWidget(fechaCampo, 1, Qt::AlignTop);
    cuerpo->addLayout(m_filaEstado);
    return card;
}

// Restyles the full set of chips, so the one chosen before loses its mark in the same pass that
// marks the new one. Matching is by exact text: a stored level that is not among the chips leaves
// none highlighted.
void OrdenServicioFormScreen::pintarCombustible()
{
    for (QPushButton *chip : std::as_const(m_chipsCombustible)) {
        const bool elegido = chip->text() == m_estado.nivelCombustible;
        chip->setProperty("elegido", elegido);
        chip->setStyleSheet(
            elegido
                ? u"QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 16px; "
                  "min-height: 34px; max-height: 34px; min-width: 0px; padding: 0px 14px; font-weight: 700; }"_s.arg(
                      AppTheme::verdeClaro().name(), AppTheme::primario().name())
                : u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
                  "min-height: 34px; max-height: 34px; min-width: 0px; padding: 0px 14px; font-weight: 500; }"_s.arg(
                      AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
    }
}

// Shows the date part alone; the state holds a QDateTime whose time never appears on this button.
void OrdenServicioFormScreen::pintarFecha()
{
    m_btnFecha->setText(FormatoMx::fecha(m_estado.fechaEstimadaEntrega.date()));
}

// Offers the days between the limits given by the state, starting at the current estimate. The
// state changes inside the callback, when a day is handed back.
void OrdenServicioFormScreen::_abrirFecha()
{
    SelectorFecha::abrir(this, m_estado.fechaEstimadaEntrega.date(), m_estado.primerDia(), m_estado.ultimoDia(),
                         [this](const QDate &dia) {
                             // The chosen day is stored at midnight, so a time of day held before
                             // is dropped.
                             m_estado.fechaEstimadaEntrega = QDateTime(dia, QTime(0, 0));
                             pintarFecha();
                         });
}

// Rebuilds the mechanics' block from the state: a header with the count, as in "Técnicos Asignados
// (2)", then either an invitation to assign or one chip per mechanic. The header is recreated too,
// since its count, button text and icon depend on whether the list is empty.
void OrdenServicioFormScreen::pintarMecanicos()
{
    formaVaciar(m_mecanicosCuerpo);
    const Rows &mecanicos = m_estado.mecanicos();
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(Iconos::etiqueta(Icono::Ingeniero, 18, AppTheme::primario(), m_bloqueMecanicos));
    auto *titulo = formaTexto(u"Técnicos Asignados (%1)"_s.arg(mecanicos.size()), 13, 700, AppTheme::textoPrincipal(),
                              m_bloqueMecanicos, false);
    titulo->setObjectName(u"tituloMecanicos"_s);
    cabecera->addWidget(titulo, 1);
    auto *enlace = new QPushButton(mecanicos.isEmpty() ? u"Asignar"_s : u"Modificar"_s, m_bloqueMecanicos);
    enlace->setObjectName(u"btnMecanicos"_s);
    enlace->setProperty("variante", u"texto"_s);
    enlace->setIcon(Iconos::icon(mecanicos.isEmpty() ? Icono::Agregar : Icono::Editar, 16, AppTheme::primario()));
    enlace->setCursor(Qt::PointingHandCursor);
    connect(enlace, &QPushButton::clicked, this, &OrdenServicioFormScreen::_abrirSelectorMecanicos);
    cabecera->addWidget(enlace);
    m_mecanicosCuerpo->addLayout(cabecera);

    if (mecanicos.isEmpty()) {
        // The whole box acts as a button and opens the same selector as the header's link, giving
        // a larger target while nobody is assigned.
        auto *caja = new Pulsable([this] { _abrirSelectorMecanicos(); }, m_bloqueMecanicos);
        caja->setObjectName(u"cajaSinMecanicos"_s);
        caja->setCursor(Qt::PointingHandCursor);
        caja->setStyleSheet(
            u"#cajaSinMecanicos { background: white; border: 1px dashed %1; border-radius: 12px; }"_s.arg(
                AppTheme::textoSugerencia().name()));
        auto *fila = new QHBoxLayout(caja);
        fila->setContentsMargins(12, 10, 12, 10);
        fila->addWidget(Iconos::etiqueta(Icono::AgregarPersona, 18, AppTheme::textoSecundario(), caja));
        fila->addWidget(formaTexto(u"Toca para seleccionar técnicos (Maestro, A, B, C)"_s, 13, 400,
                                   AppTheme::textoSecundario(), caja),
                        1);
        m_mecanicosCuerpo->addWidget(caja);
        return;
    }
    // Chips that wrap onto further lines: a grid refilled by the width at hand.
    auto *chips = new QWidget(m_bloqueMecanicos);
    // Chips are stacked vertically, one mechanic per row, so each can use the block's full width.
    auto *flujo = new QVBoxLayout(chips);
    flujo->setContentsMargins(0, 0, 0, 0);
    flujo->setSpacing(6);
    for (const Row &m : mecanicos) {
        // The mechanic's level supplies the chip's colours, its icon and the word in parentheses
        // after the name.
        const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(m, u"tipo_nivel"_s));
        auto *chip = new QFrame(chips);
        chip->setObjectName(u"chipMecanico"_s);
        chip->setStyleSheet(u"#chipMecanico { background: %1; border-radius: 16px; }"_s.arg(nivel.colorFondo().name()));
        auto *fila = new QHBoxLayout(chip);
        fila->setContentsMargins(4, 4, 6, 4);
        fila->setSpacing(8);
        auto *icono = new QLabel(chip);
        icono->setFixedSize(24, 24);
        icono->setAlignment(Qt::AlignCenter);
        icono->setPixmap(Iconos::pixmapPorNombre(nivel.icono(), 14, Qt::white));
        icono->setStyleSheet(u"background: %1; border-radius: 12px;"_s.arg(nivel.colorPrincipal().name()));
        fila->addWidget(icono);
        // This label takes the row's stretch and shortens its text when space runs out, so a long
        // name does not push the fixed-size remove button out of the chip.
        auto *nombre = new EtiquetaElidida(rowText(m, u"nombre"_s) + u" ("_s + nivel.nombre() + u")"_s, chip);
        nombre->setObjectName(u"nombreMecanico"_s);
        nombre->setFont(AppTheme::fuente(13, 600));
        nombre->setStyleSheet(u"color: %1; background: transparent;"_s.arg(nivel.colorPrincipal().name()));
        fila->addWidget(nombre, 1);
        auto *quitar = new QPushButton(chip);
        quitar->setObjectName(u"btnQuitarMecanico"_s);
        quitar->setIcon(Iconos::icon(Icono::Cerrar, 14, nivel.colorPrincipal()));
        quitar->setFlat(true);
        quitar->setFixedSize(24, 24);
        quitar->setCursor(Qt::PointingHandCursor);
        quitar->setStyleSheet(
            u"QPushButton { border: none; background: transparent; min-height: 24px; max-height: 24px; min-width: 24px; max-width: 24px; padding: 0px; }"_s);
        // The id is copied out because the handler outlives `m`, a reference into the state's
        // list, and quitarMecanico() goes on to change that list.
        const qint64 id = rowInt(m, u"id"_s);
        connect(quitar, &QPushButton::clicked, this, [this, id] {
            m_estado.quitarMecanico(id);
            // Postponed for the same reason as in the motorcycle selector: the redraw clears the
            // button whose click is still being handled.
            QTimer::singleShot(0, this, [this] { pintarMecanicos(); });
        });
        fila->addWidget(quitar);
        flujo->addWidget(chip);
    }
    m_mecanicosCuerpo->addWidget(chips);
}

// Opens the selector with the ids already assigned and applies its answer. No result leaves the
// assignment alone, whereas an empty list is a real answer: it is passed to the state and the
// block returns to its invitation.
void OrdenServicioFormScreen::_abrirSelectorMecanicos()
{
    SelectorMecanicosModal::show(this, m_estado.idsMecanicos(), [this](std::optional<Rows> resultado) {
        if (!resultado)
            return;
        m_estado.setMecanicos(*resultado);
        pintarMecanicos();
    });
}

// ---- Fault and diagnosis ----

QFrame *OrdenServicioFormScreen::_buildDiagnosticoSection()
{
    // The two text fields differ just in their wording and target, so one local helper builds both
    // and returns the editor to be kept in its member.
    QVBoxLayout *cuerpo = nullptr;
    QFrame *card = tarjeta(u"FALLA REPORTADA Y DIAGNÓSTICO"_s, Icono::Notas, nullptr, &cuerpo);
    card->setObjectName(u"tarjetaDiagnostico"_s);
    // `destino` points to the OrdenFormEstado member that the editor fills, which lets one handler
    // serve different fields. The helper may capture by reference because it is used only within
    // this method; the handler inside it lives on and therefore copies `edit` and `destino`.
    const auto campo = [&](const QString &etiqueta, const QString &hint, const QString &nombre, const QString &valor,
                           QString OrdenFormEstado::*destino) {
        cuerpo->addWidget(formaTextoCampo(etiqueta, card));
        auto *edit = new QPlainTextEdit(card);
        edit->setObjectName(nombre);
        edit->setPlaceholderText(hint);
        // Loaded before the signal is connected, so putting the stored text in does not trigger a
        // write back to the state.
        edit->setPlainText(valor);
        edit->setFont(AppTheme::fuente(14));
        // Tab moves to the next field; by default the editor would insert a tab character and hold
        // the keyboard focus.
        edit->setTabChangesFocus(true);
        // Room for two lines of text plus 36 pixels: a line spacing of 19 gives 19 * 2 + 36 = 74.
        // The height is measured from the editor's font, so setFont() has to come first. Longer
        // texts scroll inside the editor.
        edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * 2 + 36);
        // Each edit copies the full text into the state, so the state is current without a
        // separate step to collect the fields.
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, edit, destino] { m_estado.*destino = edit->toPlainText(); });
        cuerpo->addWidget(edit);
        return edit;
    };
    m_motivo = campo(u"Falla o síntoma reportado por el cliente *"_s,
                     u"Ej. No arranca, tira aceite por la tapa lateral, ruido en freno delantero"_s, u"campoMotivo"_s,
                     m_estado.motivo, &OrdenFormEstado::motivo);
    m_diagnostico = campo(u"Diagnóstico técnico del mecánico (opcional)"_s,
                          u"Ej. Requiere cambio de bujía, calibración de punterías y retén de barra"_s,
                          u"campoDiagnostico"_s, m_estado.diagnostico, &OrdenFormEstado::diagnostico);
    return card;
}
