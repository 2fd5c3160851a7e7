// The reception's two forms: a product created on the spot and a new supplier of goods.
#include "features/inventario/presentation/recepcion_mercancia_dialogos.h"

#include "core/theme/app_theme.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "features/inventario/presentation/menu_desplegable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// A field of the form with its label above it and, for money, "$ " in front; every edit
// passes the number filter.
QLineEdit *altaNumero(const QString &nombre, const QString &label, const QString &texto, bool dinero, Icono icono,
                      QWidget *parent, QVBoxLayout *columna)
{
    // The caller creates this column and attaches it to a row later, so the label and the edit
    // need their parent passed explicitly.
    columna->setSpacing(4);
    columna->addWidget(etiquetaTexto(label, 13, 600, AppTheme::textoPrincipal(), parent));
    auto *edit = new QLineEdit(texto, parent);
    edit->setObjectName(nombre);
    // The hint only asks an on-screen keyboard for number keys; it rejects nothing, so typed or
    // pasted text still needs the filter below.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setMinimumHeight(42);
    if (dinero)
        edit->addAction(Iconos::sufijo(u"$"_s, 14, 14), QLineEdit::LeadingPosition);
    else
        edit->addAction(Iconos::icon(icono, 18, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    // textEdited fires for typing and pasting but not for setText, so writing the filtered text
    // back does not run the lambda again. The comparison matters because setText moves the caret
    // to the end: text that already passes is left alone, and so is the caret.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        const QString filtrado = TextosRecepcion::filtrarNumero(t);
        if (filtrado != t)
            edit->setText(filtrado);
    });
    columna->addWidget(edit);
    return edit;
}

// Heading row shared by both forms: the text has stretch 1 and takes the width the icon tile
// leaves. The caller must add the returned layout to its own, which then owns it.
QHBoxLayout *altaTitulo(Icono icono, const QString &texto, QWidget *parent)
{
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(icono, 22, AppTheme::primario(), 40, 12, parent));
    titulo->addWidget(etiquetaTexto(texto, 18, 800, AppTheme::textoPrincipal(), parent, true), 1);
    return titulo;
}
} // namespace

// Building the form saves nothing: the answer leaves through the guardar signal in _guardar, and
// cancelling goes straight to reject. With an empty claveSugerida the code starts blank, and its
// validator holds the save back until one is typed.
AltaRapidaDialog::AltaRapidaDialog(QWidget *parent, const QString &claveSugerida)
    : DialogoRecepcion(parent, u"dialogoAltaRapida"_s, 480, 0, false)
{
    QVBoxLayout *v = cuerpo();
    v->addLayout(altaTitulo(Icono::Inventario, u"Alta de Refacción Nueva"_s, this));
    v->addWidget(etiquetaTexto(u"Se registrará en catálogo y se agregará a esta compra."_s, 13, 500,
                               AppTheme::textoSecundario(), this, true));
    m_clave = new CampoFormulario(u"Clave / SKU / Código *"_s, {}, Icono::Recibo2, this);
    m_clave->setObjectName(u"campoClaveAlta"_s);
    m_clave->setText(claveSugerida.toUpper());
    // A validator returns the message for the user, or an empty string to accept the value.
    // Trimming first makes a code of blanks count as empty.
    m_clave->setValidador([](const QString &t) { return t.trimmed().isEmpty() ? u"Ingresa la clave"_s : QString(); });
    v->addWidget(m_clave);
    m_descripcion = new CampoFormulario(u"Descripción de la refacción *"_s, u"Ej. Balata Delantera Pulsar NS200"_s,
                                        Icono::Documento, this);
    m_descripcion->setObjectName(u"campoDescripcionAlta"_s);
    m_descripcion->setValidador(
        [](const QString &t) { return t.trimmed().isEmpty() ? u"Ingresa la descripción"_s : QString(); });
    v->addWidget(m_descripcion);

    auto *fila1 = new QHBoxLayout;
    fila1->setSpacing(12);
    auto *cCosto = new QVBoxLayout;
    m_costo = altaNumero(u"campoCostoAlta"_s, u"Costo Compra *"_s, u"0.00"_s, true, Icono::Dinero, this, cCosto);
    auto *cPrecio = new QVBoxLayout;
    m_precio =
        altaNumero(u"campoPrecioAlta"_s, u"Precio Venta (+30%)"_s, u"0.00"_s, true, Icono::Dinero, this, cPrecio);
    // Equal stretch shares the row between cost and price, and adding the columns hands their
    // ownership to the row.
    fila1->addLayout(cCosto, 1);
    fila1->addLayout(cPrecio, 1);
    v->addLayout(fila1);
    // A cost above 0 always rewrites the price; an empty cost or 0 leaves it alone.
    connect(m_costo, &QLineEdit::textChanged, this, [this](const QString &costo) {
        // The price stays editable, but one typed by hand lasts only until the next cost change
        // that yields a suggestion.
        if (const std::optional<QString> precio = AltaRapidaRecepcion::precioSugerido(costo))
            m_precio->setText(*precio);
    });

    auto *fila2 = new QHBoxLayout;
    fila2->setSpacing(12);
    auto *cCantidad = new QVBoxLayout;
    m_cantidad =
        altaNumero(u"campoCantidadAlta"_s, u"Cantidad a Recibir"_s, u"1"_s, false, Icono::Notas, this, cCantidad);
    auto *cCategoria = new QVBoxLayout;
    cCategoria->setSpacing(4);
    cCategoria->addWidget(etiquetaTexto(u"Categoría"_s, 13, 600, AppTheme::textoPrincipal(), this));
    m_categoria = menuDesplegable(u"menuCategoriaAlta"_s, this);
    // The chosen category reaches leer as its visible text, so rewording an entry of kCategorias
    // also changes the value handed on.
    m_categoria->addItems(AltaRapidaRecepcion::kCategorias);
    m_categoria->setMinimumHeight(42);
    cCategoria->addWidget(m_categoria);
    fila2->addLayout(cCantidad, 1);
    fila2->addLayout(cCategoria, 1);
    v->addLayout(fila2);

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarAlta"_s, this);
    auto *crear = BotonesDialogo::accion(u"Crear y Agregar a la Compra"_s, u"btnCrearAlta"_s, AppTheme::primario(),
                                         this, Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(crear, &QPushButton::clicked, this, &AltaRapidaDialog::_guardar);
    v->addSpacing(6);
    v->addLayout(BotonesDialogo::pie(cancelar, crear));
    // The zero timer sets the focus once the event loop runs again, after the form is built. The
    // editor is the context object, so destroying the dialog first cancels the call.
    QTimer::singleShot(0, m_descripcion->editor(), qOverload<>(&QWidget::setFocus));
}

void AltaRapidaDialog::_guardar()
{
    // The code is validated into a variable before the description, so one press checks both
    // fields. Calling it after the || would skip it whenever the description fails.
    const bool clave = m_clave->validar();
    if (!m_descripcion->validar() || !clave)
        return;
    // Emitting does not close the form; that is left to whoever handles the signal. The figures
    // travel as text and leer turns them into the product's values.
    Q_EMIT guardar(AltaRapidaRecepcion::leer(m_clave->text(), m_descripcion->text(), m_costo->text(), m_precio->text(),
                                             m_cantidad->text(), m_categoria->currentText()));
}

// Same pattern as the quick product form: the fields are only collected here, and _guardar emits
// them. The name is the one field with a validator, so the other three may stay blank.
NuevoProveedorDialog::NuevoProveedorDialog(QWidget *parent, const QString &nombreInicial)
    : DialogoRecepcion(parent, u"dialogoNuevoProveedor"_s, 420, 0, true)
{
    QVBoxLayout *v = cuerpo();
    v->addLayout(altaTitulo(Icono::Tienda, u"Agregar Nuevo Proveedor"_s, this));
    m_nombre =
        new CampoFormulario(u"Nombre / Razón Social *"_s, u"Ej. Mayorista de Motos del Centro"_s, Icono::Tienda, this);
    m_nombre->setObjectName(u"campoNombreProveedorRecepcion"_s);
    m_nombre->setText(nombreInicial.trimmed());
    m_nombre->setValidador(
        [](const QString &t) { return t.trimmed().isEmpty() ? u"Ingresa el nombre del proveedor"_s : QString(); });
    v->addWidget(m_nombre);
    m_contacto = new CampoFormulario(u"Contacto / Vendedor (opcional)"_s, u"Ej. Juan Velcamo"_s, Icono::Persona, this);
    m_contacto->setObjectName(u"campoContactoProveedor"_s);
    v->addWidget(m_contacto);
    m_telefono = new CampoFormulario(u"Teléfono / WhatsApp (opcional)"_s, u"Ej. 442 123 4567"_s, Icono::Telefono, this);
    m_telefono->setObjectName(u"campoTelefonoProveedor"_s);
    // This selects a phone keypad on touch keyboards and does not restrict what can be typed.
    m_telefono->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    v->addWidget(m_telefono);
    m_rfc = new CampoFormulario(u"RFC (opcional)"_s, u"Ej. XAXX010101000"_s, Icono::Credencial, this);
    m_rfc->setObjectName(u"campoRfcProveedor"_s);
    v->addWidget(m_rfc);
    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarProveedor"_s, this);
    auto *guardar =
        BotonesDialogo::accion(u"Guardar Proveedor"_s, u"btnGuardarProveedor"_s, AppTheme::primario(), this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar, &QPushButton::clicked, this, &NuevoProveedorDialog::_guardar);
    v->addSpacing(6);
    v->addLayout(BotonesDialogo::pie(cancelar, guardar));
    QTimer::singleShot(0, m_nombre->editor(), qOverload<>(&QWidget::setFocus));
}

void NuevoProveedorDialog::_guardar()
{
    if (!m_nombre->validar())
        return;
    // Trimming here matches the validator's own trim, so the emitted name has at least one visible
    // character. Optional fields left blank arrive as empty strings.
    Q_EMIT guardar(ProveedorNuevo{m_nombre->text().trimmed(), m_contacto->text().trimmed(),
                                  m_telefono->text().trimmed(), m_rfc->text().trimmed()});
}
