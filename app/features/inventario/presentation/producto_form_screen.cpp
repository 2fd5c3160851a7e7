/*
 * Builds the form that registers a new product or edits a stored one, depending on whether the Row
 * it receives is empty. The constructor fills the fields from that row, then connects the signals,
 * then creates the photo manager, whose callback keeps the photo list and main URL current in the
 * members. Saving validates the fields, gathers their texts and hands them to the catalogue
 * together with the reported photos. A successful save or delete pops the page with true; a failed
 * one leaves the form open with its contents and shows the reason.
 */
#include "features/inventario/presentation/producto_form_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/catalogo/catalogo_types.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/confirmacion.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/pagina_desplazable.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/menu_desplegable.h"
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"
#include "features/inventario/services/producto_formulario.h"

#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kFormVerdeExito(0x0B, 0x46, 0x33);
const QColor kFormGanancia(0x16, 0xA3, 0x4A);
// Serves both a margin line that reports a loss and the icon of the delete button.
const QColor kFormPerdida(0xDC, 0x26, 0x26);

// A label over a control, as the text fields show theirs.
QWidget *formConEtiqueta(const QString &etiqueta, QWidget *control, QWidget *parent)
{
    auto *caja = new QWidget(parent);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(etiquetaTexto(etiqueta, 13, 600, AppTheme::textoPrincipal(), caja));
    control->setParent(caja);
    v->addWidget(control);
    // The stretch takes any spare height, so label and control stay together at the top when a
    // neighbour in the same row is taller.
    v->addStretch();
    return caja;
}
} // namespace

// An empty row means a new product, and m_isEditing is fixed from it for the life of the form. The
// order of the body matters: fields are filled before their textChanged signals are connected, and
// the category is selected before the stored categories are merged in, because that merge keeps
// whatever is selected.
ProductoFormScreen::ProductoFormScreen(const Row &producto, QWidget *parent)
    : QWidget(parent), m_producto(producto), m_isEditing(!producto.isEmpty()),
      m_categorias(ProductoFormulario::kCategorias), m_unidades(ProductoFormulario::kUnidades)
{
    setObjectName(u"productoFormScreen"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute. The
    // object name in the selector keeps the colour from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#productoFormScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new AppBar(m_isEditing ? u"Editar Producto"_s : u"Nuevo Producto"_s, this);
    m_appBar->setBackVisible(true);
    // Deleting needs a stored product, so the button exists only when editing; _confirmarEliminar
    // checks the same flag again.
    if (m_isEditing) {
        auto *eliminar = new QToolButton(m_appBar);
        eliminar->setObjectName(u"btnEliminarProducto"_s);
        eliminar->setToolTip(u"Eliminar producto"_s);
        eliminar->setIcon(Iconos::icon(Icono::Eliminar, 22, kFormPerdida));
        eliminar->setIconSize({22, 22});
        eliminar->setAutoRaise(true);
        eliminar->setCursor(Qt::PointingHandCursor);
        connect(eliminar, &QToolButton::clicked, this, &ProductoFormScreen::_confirmarEliminar);
        m_appBar->addAction(eliminar);
    }
    outer->addWidget(m_appBar);

    const PaginaDesplazable pagina = paginaDesplazable(this, u"ProductoForm"_s, kAnchoMaximo);
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(16);
    outer->addWidget(pagina.scroll, 1);

    // Opening: the texts as stored, the price by its first stored column.
    _claveCtrl =
        campo(u"campoClave"_s, u"SKU / Código / Clave *"_s, u"Ej. FA-001 o Código de Barras"_s, Icono::Credencial);
    // Validators are set here but run for the save in _guardar, which goes through the key,
    // description, price and stock. Cost and minimum stock get no validator.
    _claveCtrl->setValidador(ProductoFormulario::validarClave);
    CampoFormulario::enMayusculas(_claveCtrl->editor());
    _descripcionCtrl = campo(u"campoDescripcion"_s, u"Descripción / Nombre *"_s, u"Ej. Filtro de aceite para moto"_s,
                             Icono::Documento);
    _descripcionCtrl->setValidador(ProductoFormulario::validarDescripcion);
    _costoCtrl = campo(u"campoCosto"_s, u"Costo Proveedor"_s, QString(), Icono::Dinero);
    _precioVentaCtrl = campo(u"campoPrecio"_s, u"Precio de Venta *"_s, QString(), Icono::Dinero);
    _precioVentaCtrl->setValidador(ProductoFormulario::validarPrecio);
    _stockCtrl = campo(u"campoStock"_s, u"Existencia Actual"_s, QString(), Icono::Inventario);
    _stockCtrl->setValidador(ProductoFormulario::validarExistencia);
    _stockMinimoCtrl = campo(u"campoStockMinimo"_s, u"Stock Mínimo"_s, QString(), Icono::Advertencia);
    _ubicacionCtrl = campo(u"campoUbicacion"_s, u"Ubicación en Almacén / Anaquel"_s, u"Ej. Estante A-2, Gaveta 5"_s,
                           Icono::Ubicacion);
    for (CampoFormulario *numero : {_costoCtrl, _precioVentaCtrl, _stockCtrl, _stockMinimoCtrl})
        numero->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    _claveCtrl->setText(rowText(m_producto, u"clave"_s));
    _descripcionCtrl->setText(rowText(m_producto, u"descripcion"_s));
    _costoCtrl->setText(ProductoFormulario::textoNumero(m_producto.value(u"costo"_s), u"0"_s));
    _precioVentaCtrl->setText(ProductoFormulario::textoPrecio(m_producto));
    _stockCtrl->setText(ProductoFormulario::textoNumero(m_producto.value(u"stock"_s), u"0"_s));
    _stockMinimoCtrl->setText(ProductoFormulario::textoNumero(m_producto.value(u"stock_minimo"_s), u"5"_s));
    _ubicacionCtrl->setText(rowText(m_producto, u"ubicacion"_s));
    // Starts with the stored URL, so a save made before the photo manager has reported still sends
    // the value the product already had.
    m_fotoUrl = rowText(m_producto, u"foto_url"_s);
    // The figure this form shows: an untouched field leaves the stock to the sales meanwhile.
    m_stockCargado = rowDouble(m_producto, u"stock"_s);

    QString categoria = u"Refacciones"_s;
    const QString categoriaGuardada = rowText(m_producto, u"categoria"_s);
    if (!categoriaGuardada.isEmpty()) {
        // A combo box that is not editable can select only a text it lists, so a stored category
        // outside the defaults is added first. Without this the menu would show another category
        // and a save would send that one.
        if (!m_categorias.contains(categoriaGuardada))
            m_categorias << categoriaGuardada;
        categoria = categoriaGuardada;
    }
    QString unidad = u"PZA"_s;
    // Upper case makes a stored "pza" match the listed "PZA" instead of adding a second entry. A
    // unit that is still unlisted, such as "Juego", joins the menu as "JUEGO".
    const QString unidadGuardada = rowText(m_producto, u"unidad_medida"_s).toUpper();
    if (!unidadGuardada.isEmpty()) {
        if (!m_unidades.contains(unidadGuardada))
            m_unidades << unidadGuardada;
        unidad = unidadGuardada;
    }
    m_unidad = menuDesplegable(u"menuUnidad"_s, this);
    m_unidad->addItems(m_unidades);
    m_unidad->setCurrentText(unidad);
    m_categoria = menuDesplegable(u"menuCategoria"_s, this);
    // The menu is still empty here, so there is no selection to restore; the next line makes the
    // first one.
    ponerCategorias();
    m_categoria->setCurrentText(categoria);
    // Comes after the selection on purpose: the menu is refilled with the stored categories and
    // the current choice is put back.
    _cargarCategoriasExistentes();

    // Identification
    QVBoxLayout *cuerpo = nullptr;
    // Each call to tarjeta points cuerpo at the layout of the new card, so the widgets added below
    // it go to the card created last.
    v->addWidget(tarjeta(u"Identificación de la Refacción"_s, &cuerpo));
    auto *filaClave = new QHBoxLayout;
    filaClave->setSpacing(12);
    filaClave->addWidget(_claveCtrl, 3);
    filaClave->addWidget(formConEtiqueta(u"Unidad *"_s, m_unidad, this), 1);
    cuerpo->addLayout(filaClave);
    cuerpo->addWidget(_descripcionCtrl);
    auto *filaCategoria = new QHBoxLayout;
    filaCategoria->setSpacing(8);
    filaCategoria->addWidget(formConEtiqueta(u"Categoría *"_s, m_categoria, this), 1);
    auto *nueva = new QToolButton(this);
    nueva->setObjectName(u"btnNuevaCategoria"_s);
    nueva->setToolTip(u"Agregar nueva categoría"_s);
    nueva->setIcon(Iconos::icon(Icono::Agregar, 22, AppTheme::primario()));
    nueva->setIconSize({22, 22});
    nueva->setFixedSize(44, 44);
    nueva->setCursor(Qt::PointingHandCursor);
    connect(nueva, &QToolButton::clicked, this, &ProductoFormScreen::_agregarNuevaCategoria);
    filaCategoria->addWidget(nueva, 0, Qt::AlignBottom);
    cuerpo->addLayout(filaCategoria);

    // Costs and price
    auto *unico = etiquetaTexto(u"Precio Único"_s, 11, 700, AppTheme::primario(), this);
    // setStyleSheet replaces the whole sheet, so the badge rules are appended to the existing ones
    // to keep the label's own text style.
    unico->setStyleSheet(unico->styleSheet() + u" background: %1; border-radius: 8px; padding: 2px 8px;"_s.arg(
                                                   AppTheme::verdeClaro().name()));
    v->addWidget(tarjeta(u"Costos y Precio de Venta"_s, &cuerpo, unico));
    auto *filaPrecios = new QHBoxLayout;
    filaPrecios->setSpacing(12);
    filaPrecios->addWidget(_costoCtrl, 1);
    filaPrecios->addWidget(_precioVentaCtrl, 1);
    cuerpo->addLayout(filaPrecios);
    m_margen = etiquetaTexto({}, 13, 700, kFormGanancia, this, true);
    m_margen->setObjectName(u"lblMargen"_s);
    cuerpo->addWidget(m_margen);
    connect(_costoCtrl->editor(), &QLineEdit::textChanged, this, &ProductoFormScreen::actualizarMargen);
    connect(_precioVentaCtrl->editor(), &QLineEdit::textChanged, this, &ProductoFormScreen::actualizarMargen);
    // The fields were filled before the two connections above, so no signal has reported the
    // opening values; this call shows the margin for them.
    actualizarMargen();

    // Stock and place
    v->addWidget(tarjeta(u"Inventario y Ubicación"_s, &cuerpo));
    auto *filaStock = new QHBoxLayout;
    filaStock->setSpacing(12);
    filaStock->addWidget(_stockCtrl, 1);
    filaStock->addWidget(_stockMinimoCtrl, 1);
    cuerpo->addLayout(filaStock);
    cuerpo->addWidget(_ubicacionCtrl);

    // Compatibility
    v->addWidget(tarjeta(u"Compatibilidad de Modelos"_s, &cuerpo));
    cuerpo->addWidget(etiquetaTexto(u"Indica para qué motocicletas sirve esta refacción para búsquedas rápidas."_s, 13,
                                    500, AppTheme::textoSecundario(), this, true));
    _compatibilidadCtrl = new QPlainTextEdit(this);
    _compatibilidadCtrl->setObjectName(u"campoCompatibilidad"_s);
    _compatibilidadCtrl->setPlaceholderText(u"Ej. Italika FT150, DT150, Vento Ryder 150, Boxer BM150"_s);
    _compatibilidadCtrl->setFont(AppTheme::fuente(14));
    // Tab moves on to the next control instead of typing a tab character into the text.
    _compatibilidadCtrl->setTabChangesFocus(true);
    // Room for two lines plus 40 pixels: with a line spacing of 18 the height is 18 * 2 + 40 = 76.
    // The font has to be set before this, since the measure is taken from it.
    _compatibilidadCtrl->setFixedHeight(QFontMetrics(_compatibilidadCtrl->font()).lineSpacing() * 2 + 40);
    _compatibilidadCtrl->setPlainText(rowText(m_producto, u"compatibilidad"_s));
    cuerpo->addWidget(_compatibilidadCtrl);

    // Photos: the manager reports its list after it loaded and after every change.
    ProductoFotosManagerWidget::Datos datosFotos;
    // A new product has no id yet, so the manager gets none; when editing, the id also stays empty
    // if the stored value is not a positive one.
    datosFotos.productoId = m_isEditing ? Catalogo::idPositivo(m_producto.value(u"id"_s)) : std::nullopt;
    datosFotos.clave = _claveCtrl->text();
    datosFotos.descripcion = _descripcionCtrl->text();
    datosFotos.fotoUrlInicial = m_fotoUrl;
    // m_fotosReportadas tells an empty list that was really reported from a list not known yet;
    // both leave m_fotos empty. The main URL follows the list, and an empty list clears it, so
    // removing the last photo also removes the URL sent by the save.
    m_fotosManager = new ProductoFotosManagerWidget(datosFotos, [this](const Rows &fotos) {
        m_fotos = fotos;
        m_fotosReportadas = true;
        m_fotoUrl = fotos.isEmpty() ? QString() : ListaFotos::urlPrincipal(fotos);
    }, this);
    const auto alEscribir = [this] { m_fotosManager->setClaveDescripcion(_claveCtrl->text(), _descripcionCtrl->text()); };
    // Connected after the fields were filled; the opening key and description reached the manager
    // through datosFotos, and later edits reach it through these connections.
    connect(_claveCtrl->editor(), &QLineEdit::textChanged, this, alEscribir);
    connect(_descripcionCtrl->editor(), &QLineEdit::textChanged, this, alEscribir);
    v->addWidget(m_fotosManager);

    m_guardar = new BotonProgreso(m_isEditing ? u"Guardar Cambios"_s : u"Registrar Producto"_s, this);
    m_guardar->setObjectName(u"btnGuardarProducto"_s);
    m_guardar->setIcon(Iconos::icon(Icono::Palomita, 18, Qt::white));
    m_guardar->setCursor(Qt::PointingHandCursor);
    m_guardar->setMinimumHeight(52);
    connect(m_guardar, &QPushButton::clicked, this, &ProductoFormScreen::_guardar);
    v->addWidget(m_guardar);
    v->addStretch();
}

// Creates a field owned by the form and named for lookup. It is in no layout yet: the caller
// places it, and the layout then moves it under the card that holds it.
CampoFormulario *ProductoFormScreen::campo(const QString &nombre, const QString &etiqueta, const QString &hint,
                                           Icono icono)
{
    auto *c = new CampoFormulario(etiqueta, hint, icono, this);
    c->setObjectName(nombre);
    return c;
}

// Returns the card for the caller to add to the page, and hands back through cuerpo the layout
// that already holds the heading row, so later content lands below the title. cuerpo must not be
// null; etiqueta may be, and when given it becomes a child of the card at the right of the
// heading.
QWidget *ProductoFormScreen::tarjeta(const QString &titulo, QVBoxLayout **cuerpo, QWidget *etiqueta)
{
    auto *card = new QFrame(this);
    card->setObjectName(u"tarjetaForm"_s);
    // QLabel derives from QFrame, so a bare QFrame selector would draw the border around the
    // labels inside the card too; the object name limits it to the card.
    card->setStyleSheet(u"QFrame#tarjetaForm { background: white; border: 1px solid %1; border-radius: 16px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(18, 16, 18, 18);
    v->setSpacing(12);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(etiquetaTexto(titulo, 16, 800, AppTheme::textoPrincipal(), card), 1);
    if (etiqueta) {
        etiqueta->setParent(card);
        cabeza->addWidget(etiqueta, 0, Qt::AlignVCenter);
    }
    v->addLayout(cabeza);
    *cuerpo = v;
    return card;
}

QString ProductoFormScreen::categoriaSeleccionada() const
{
    return m_categoria->currentText();
}

QString ProductoFormScreen::unidadSeleccionada() const
{
    return m_unidad->currentText();
}

QString ProductoFormScreen::lineaMargen() const
{
    // isHidden reflects the setVisible call in actualizarMargen. isVisible would also be false
    // while the page itself is not on screen, and the line would then read as empty.
    return m_margen->isHidden() ? QString() : m_margen->text();
}

// Runs on every edit of cost or price. When the two texts give no line, the label is hidden and
// keeps its old text, which is why lineaMargen checks the hidden state before reading it.
void ProductoFormScreen::actualizarMargen()
{
    const auto linea = ProductoFormulario::lineaMargen(_costoCtrl->text(), _precioVentaCtrl->text());
    m_margen->setVisible(linea.has_value());
    if (!linea)
        return;
    m_margen->setText(linea->texto);
    m_margen->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(
        (linea->perdida ? kFormPerdida : kFormGanancia).name()));
}

// Refills the menu from m_categorias without losing the choice. clear() drops the selection, so
// the text is taken first and set again afterwards; it is found again because m_categorias is only
// ever added to here.
void ProductoFormScreen::ponerCategorias()
{
    const QString actual = m_categoria->currentText();
    // Clearing and refilling would emit index and text changes for passing states; listeners get
    // none of them while the blocker lives.
    const QSignalBlocker bloqueo(m_categoria);
    m_categoria->clear();
    m_categoria->addItems(m_categorias);
    if (!actual.isEmpty())
        m_categoria->setCurrentText(actual);
}

void ProductoFormScreen::_cargarCategoriasExistentes()
{
    QStringList guardadas;
    try {
        guardadas = DatabaseHelper::instance().catalogo().getCategoriasProductos();
    } catch (const std::exception &error) {
        // The menu keeps the defaults and the product's own category.
        qWarning().noquote() << "Categorías de productos:" << QString::fromUtf8(error.what());
        return;
    }
    // Adds only names not yet listed, keeping the defaults first: a list of A, B and stored names
    // B, C give A, B, C. The comparison is case sensitive, so "Frenos" and "frenos" are two
    // entries.
    for (const QString &nombre : std::as_const(guardadas)) {
        if (!m_categorias.contains(nombre))
            m_categorias << nombre;
    }
    ponerCategorias();
}

// Adds the name to this form's menu and selects it; nothing is written to the database here. A
// blank name returns false, which keeps the dialog open. A name already listed is just selected: "
// Frenos " is trimmed to "Frenos" and adds no second entry.
bool ProductoFormScreen::agregarCategoria(const QString &nombre)
{
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty())
        return false;
    if (!m_categorias.contains(limpio)) {
        m_categorias << limpio;
        ponerCategorias();
    }
    m_categoria->setCurrentText(limpio);
    return true;
}

void ProductoFormScreen::_agregarNuevaCategoria()
{
    // The dialog lives on the stack and exec() blocks until it closes, so the reference captured
    // by the lambda below stays valid for as long as the button can be clicked.
    QDialog dialogo(this);
    dialogo.setObjectName(u"dialogoNuevaCategoria"_s);
    dialogo.setWindowTitle(u"Nueva Categoría"_s);
    auto *v = new QVBoxLayout(&dialogo);
    v->setContentsMargins(20, 18, 20, 16);
    v->setSpacing(12);
    v->addWidget(etiquetaTexto(u"Nueva Categoría"_s, 17, 800, AppTheme::textoPrincipal(), &dialogo));
    auto *nombre = new CampoFormulario(u"Nombre de la categoría"_s, u"Ej. Transmisión, Suspensión..."_s,
                                       Icono::Categoria, &dialogo);
    nombre->setObjectName(u"campoNuevaCategoria"_s);
    v->addWidget(nombre);
    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarCategoria"_s, &dialogo);
    auto *agregar = BotonesDialogo::accion(u"Agregar"_s, u"btnAgregarCategoria"_s, AppTheme::primario(), &dialogo);
    v->addLayout(BotonesDialogo::pie(cancelar, agregar));
    connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    connect(agregar, &QPushButton::clicked, &dialogo, [this, nombre, &dialogo] {
        if (agregarCategoria(nombre->text()))
            dialogo.accept();
    });
    nombre->editor()->setFocus();
    dialogo.exec();
}

// Validates, saves product and photos in one catalogue call, then closes the page. Any exception
// derived from std::exception ends in a message and a form ready for another try.
void ProductoFormScreen::_guardar()
{
    if (m_guardando)
        return;
    bool valido = true;
    // validar() stands before && so that it runs for every field and each can show its own error.
    // With a bad key and a bad price, the key sets valido to false, yet the price is still
    // checked; the other order would stop at the key.
    for (CampoFormulario *c : {_claveCtrl, _descripcionCtrl, _precioVentaCtrl, _stockCtrl})
        valido = c->validar() && valido;
    if (!valido)
        return;
    // Set only after validation, so a rejected form does not stay locked. Until it is reset,
    // further clicks return at the top and cannot save twice.
    m_guardando = true;
    m_guardar->setBusy(true);
    m_guardar->setText(u"Guardando..."_s);
    const ProductoFormulario::Campos campos{_claveCtrl->text(),
                                            _descripcionCtrl->text(),
                                            categoriaSeleccionada(),
                                            unidadSeleccionada(),
                                            _costoCtrl->text(),
                                            _precioVentaCtrl->text(),
                                            _stockCtrl->text(),
                                            _stockMinimoCtrl->text(),
                                            _ubicacionCtrl->text(),
                                            _compatibilidadCtrl->toPlainText(),
                                            m_fotoUrl};
    const std::optional<QVariant> id =
        m_isEditing ? std::optional<QVariant>(m_producto.value(u"id"_s)) : std::optional<QVariant>();
    // Turns null if the form is destroyed during the save. Both paths after the call test it
    // before touching any member or showing a message.
    QPointer<ProductoFormScreen> yo(this);
    // Kept in a local so that the list confirmed to the manager afterwards is exactly the one that
    // was saved, even if m_fotos changes meanwhile.
    const std::optional<Rows> fotos = fotosReportadas();
    try {
        // Once the manager has reported, its list is saved even when empty.
        DatabaseHelper::instance().catalogo().saveProductoConFotos(
            ProductoFormulario::mapaGuardar(campos, id, m_stockCargado), fotos);
    } catch (const std::exception &error) {
        if (yo) {
            SnackBar::show(this, u"Error al guardar producto: "_s + mensajeParaUsuario(error), AppTheme::error());
            // Undoes the busy state set before the call; the typed texts were never touched, so
            // the user can correct them and save again.
            m_guardando = false;
            m_guardar->setBusy(false);
            m_guardar->setText(m_isEditing ? u"Guardar Cambios"_s : u"Registrar Producto"_s);
        }
        return;
    }
    if (!yo)
        return;
    // Reached only after the save has succeeded, and skipped when no list had been reported, since
    // then no photos were sent.
    if (fotos)
        m_fotosManager->guardadoConfirmado(*fotos);
    SnackBar::show(this, m_isEditing ? u"¡Producto actualizado con éxito!"_s : u"¡Producto guardado exitosamente!"_s,
                   kFormVerdeExito);
    m_guardando = false;
    // A form that is not inside a page stack has nothing to pop and stays where it is.
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
}

void ProductoFormScreen::_confirmarEliminar()
{
    if (!m_isEditing)
        return;
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Eliminar producto?"_s;
    pregunta.texto =
        u"¿Estás seguro de eliminar \"%1\"? Esta acción no se puede deshacer."_s.arg(_descripcionCtrl->text());
    pregunta.aceptar = u"Eliminar"_s;
    pregunta.destructiva = true;
    // Nothing is deleted unless the user accepts the question.
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    const std::optional<qint64> id = Catalogo::idPositivo(m_producto.value(u"id"_s));
    try {
        // Thrown inside the try so that a missing or non-positive id takes the same path as a
        // failed delete: message shown, page kept open.
        if (!id)
            throw NoEncontrado(u"Producto no encontrado"_s);
        DatabaseHelper::instance().catalogo().deleteProducto(*id);
    } catch (const std::exception &error) {
        // The form stays as it is, with the reason.
        SnackBar::show(this, u"Error al eliminar producto: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    SnackBar::show(this, u"Producto eliminado"_s, AppTheme::error(), 4000);
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
}
