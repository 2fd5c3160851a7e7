/*
 * Builds two overlay forms for catalogue data providers, one editing a provider's row and one its
 * margin rules by category. The provider form gathers its fields into a single Row and writes it
 * on confirmation, then closes and emits guardado. The rules form stays open: an add or a delete
 * goes straight to the catalogue store, and the list is then read back and redrawn, so the rows on
 * screen come from the store and not from the typed text. In both, an exception from the store
 * becomes a red message inside the panel, and recolocar() follows a change that can alter the
 * layout.
 */
#include "features/configuracion/presentation/proveedor_datos_dialog.h"

#include "database/catalogo/catalogo_db.h"
#include "database/catalogo/catalogo_types.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/configuracion/presentation/ajustes_marco.h"
#include "features/configuracion/services/configuracion_ajustes.h"
#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/campo_formulario.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ConfiguracionAjustes;

namespace {
// Colour of the unencrypted-token notice, kept apart from AppTheme::error(), which marks failures.
const QColor kProvAmbar(0xB4, 0x53, 0x09);
constexpr int kAnchoProveedor = 560;
constexpr int kAnchoMargenes = 520;

// The text is set here, before the caller attaches a validator or connects to the editor, so
// filling in stored values triggers neither.
CampoFormulario *provCampo(const QString &nombre, const QString &label, const QString &hint, Icono icono,
                           const QString &texto, QWidget *parent)
{
    auto *campo = new CampoFormulario(label, hint, icono, parent);
    campo->setObjectName(nombre);
    campo->setText(texto);
    return campo;
}

QLabel *provAyuda(const QString &texto, QWidget *parent)
{
    return etiquetaTexto(texto, 11, 500, AppTheme::textoSugerencia(), parent, true);
}

// Starts hidden and so takes no room in the layout until a failure gives it text. The caller must
// show it and then place the panel again.
QLabel *provError(const QString &nombre, QWidget *parent)
{
    QLabel *l = etiquetaTexto({}, 12, 600, AppTheme::error(), parent, true);
    l->setObjectName(nombre);
    l->hide();
    return l;
}

// The object name and the selector have to match, or the style finds nothing. Selecting by name
// keeps the white background and the rounded corners off the frames and labels nested inside,
// which a bare QFrame rule would also reach because QLabel is a QFrame.
void provPanel(QFrame *caja, const QString &nombre)
{
    caja->setObjectName(nombre);
    caja->setStyleSheet(u"QFrame#%1 { background: white; border-radius: 20px; }"_s.arg(nombre));
}
} // namespace

// An empty row means a new provider, and that choice drives the titles, the button text, the
// initial state of the check box and whether an id is saved. The whole form sits in a scroll area,
// so it stays reachable when the panel is shorter than its content.
ProveedorDatosDialog::ProveedorDatosDialog(QWidget *parent, const Row &proveedor, bool primero)
    : DialogoSuperpuesto(parent), m_proveedor(proveedor), m_editando(!proveedor.isEmpty())
{
    setObjectName(u"dialogoProveedorDatos"_s);
    QFrame *caja = panel();
    provPanel(caja, u"panelProveedorDatos"_s);
    auto *exterior = new QVBoxLayout(caja);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(caja);
    // Lets the form follow the width of the panel. With the horizontal bar off, long texts have to
    // wrap instead of running out of view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    auto *cuerpo = new QWidget(scroll);
    cuerpo->setStyleSheet(u"background: transparent;"_s);
    scroll->setWidget(cuerpo);
    exterior->addWidget(scroll);
    auto *v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(22, 20, 22, 18);
    v->setSpacing(8);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::NubeSincronizar, 22, AppTheme::primario(), 40, 20, cuerpo));
    auto *t = etiquetaTexto(m_editando ? u"Editar Proveedor de Datos"_s : u"Nuevo Proveedor de Datos"_s, 19, 800,
                            AppTheme::textoPrincipal(), cuerpo, true);
    t->setObjectName(u"tituloProveedor"_s);
    titulo->addWidget(t, 1);
    v->addLayout(titulo);
    v->addWidget(etiquetaTexto(u"Configura la conexión de la empresa asociada para sincronizar su catálogo y consumir "
                               "imágenes remotas."_s,
                               13, 500, AppTheme::textoSecundario(), cuerpo, true));

    m_nombre = provCampo(u"campoNombreProveedor"_s, u"Nombre de la empresa / proveedor *"_s,
                         u"Ej. Ravelto Central, Refaccionaria del Norte, etc."_s, Icono::Negocio,
                         rowText(proveedor, u"nombre"_s), cuerpo);
    // Tests the trimmed text, as _guardar() stores it trimmed: three spaces are refused, while "
    // Norte " passes and is saved as "Norte".
    m_nombre->setValidador(
        [](const QString &s) { return s.trimmed().isEmpty() ? u"Ingresa el nombre del proveedor"_s : QString(); });
    v->addWidget(m_nombre);
    m_urlApi = provCampo(u"campoUrlApi"_s, u"URL de la API de Catálogo"_s, u"https://api.proveedor.com/catalogo"_s,
                         Icono::Hub, rowText(proveedor, u"url_api"_s), cuerpo);
    v->addWidget(m_urlApi);
    m_urlImagenes = provCampo(u"campoUrlImagenes"_s, u"URL de Carpeta de Imágenes *"_s,
                              u"https://imagenes.proveedor.com/productos/"_s, Icono::Galeria,
                              rowText(proveedor, u"url_imagenes"_s), cuerpo);
    m_urlImagenes->setValidador(
        [](const QString &s) { return s.trimmed().isEmpty() ? u"Ingresa la URL base de las imágenes"_s : QString(); });
    v->addWidget(m_urlImagenes);
    v->addWidget(provAyuda(u"Se concatenará con el nombre de imagen de cada refacción."_s, cuerpo));
    m_token = provCampo(u"campoToken"_s, u"Token / Clave de autorización (Opcional)"_s,
                        u"Bearer token o apiKey si la API lo requiere"_s, Icono::Candado,
                        rowText(proveedor, u"token_auth"_s), cuerpo);
    m_token->setContrasena(true);
    v->addWidget(m_token);
    m_avisoToken = etiquetaTexto(u"El token viajará sin cifrar; usa una dirección https://"_s, 12, 600, kProvAmbar,
                                 cuerpo, true);
    m_avisoToken->setObjectName(u"avisoToken"_s);
    v->addWidget(m_avisoToken);
    m_notas = provCampo(u"campoNotas"_s, u"Notas / Observaciones (Opcional)"_s,
                        u"Contacto, sucursal o referencia del convenio"_s, Icono::Notas, rowText(proveedor, u"notas"_s),
                        cuerpo);
    v->addWidget(m_notas);
    m_margen = provCampo(u"campoMargenGeneral"_s, u"Margen de Ganancia General (%) *"_s, u"30.0"_s, Icono::Porcentaje,
                         textoMargen(proveedor.value(u"margen_defecto"_s), u"30.0"_s), cuerpo);
    m_margen->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Blank text gets its own message before any parsing. The second test asks whether leerMargen
    // read a number, not whether that number is nonzero, so a margin read as 0 is accepted here.
    m_margen->setValidador([](const QString &s) {
        if (s.trimmed().isEmpty())
            return u"Ingresa el margen general"_s;
        return leerMargen(s) ? QString() : u"Ingresa un porcentaje válido (ej. 30)"_s;
    });
    v->addWidget(m_margen);
    v->addWidget(provAyuda(u"Margen que se suma al costo del proveedor en cotizaciones y taller."_s, cuerpo));

    m_default = new QCheckBox(u"Usar como repositorio de imágenes predeterminado"_s, cuerpo);
    m_default->setObjectName(u"switchProveedorDefault"_s);
    m_default->setFont(AppTheme::fuente(14, 700));
    // An existing provider shows its stored flag. A new one starts ticked only when the list has
    // none yet, so the first provider becomes the default unless the user unticks it.
    m_default->setChecked(m_editando ? rowBool(proveedor, u"es_default"_s) : primero);
    v->addWidget(m_default);
    v->addWidget(provAyuda(u"Los productos de tu refaccionaria mostrarán sus fotos desde este servidor."_s, cuerpo));

    m_error = provError(u"errorProveedor"_s, cuerpo);
    v->addWidget(m_error);

    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarProveedor"_s, cuerpo);
    auto *si = BotonesDialogo::accion(m_editando ? u"Actualizar"_s : u"Guardar Proveedor"_s, u"btnGuardarProveedor"_s,
                                      AppTheme::primario(), cuerpo, Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &ProveedorDatosDialog::_guardar);
    v->addLayout(BotonesDialogo::pie(no, si));

    // The notice depends on the address and the token together, so an edit to either one has to
    // recompute it.
    connect(m_urlApi->editor(), &QLineEdit::textChanged, this, &ProveedorDatosDialog::actualizarAvisoToken);
    connect(m_token->editor(), &QLineEdit::textChanged, this, &ProveedorDatosDialog::actualizarAvisoToken);
    // The stored texts were set before these connections existed, so no signal has reported them.
    // This call gives the notice its initial state.
    actualizarAvisoToken();
}

void ProveedorDatosDialog::actualizarAvisoToken()
{
    // An engaged result is a reason to object to this pair of address and token. Just its presence
    // is used here, since the label carries its own fixed text. Both values are trimmed the same
    // way as when they are saved.
    const bool aviso =
        Catalogo::rechazoTokenSinCifrar(m_urlApi->text().trimmed(), m_token->text().trimmed()).has_value();
    // Runs on each keystroke, so it leaves early when the notice already has the right state and
    // the panel need not be placed again. isVisibleTo() is used because isVisible() is false while
    // the dialog itself is not shown yet. The "puesto" property is unset on the first call, which
    // therefore applies the state even if it seems to match.
    if (aviso == m_avisoToken->isVisibleTo(panel()) && m_avisoToken->property("puesto").isValid())
        return;
    m_avisoToken->setProperty("puesto", true);
    m_avisoToken->setVisible(aviso);
    recolocar();
}

// Checks the three required fields, builds the row from the widgets and writes it. The dialog
// closes only after the write returned without throwing; otherwise the typed values stay in place
// for another try.
void ProveedorDatosDialog::_guardar()
{
    bool valido = true;
    for (CampoFormulario *campo : {m_nombre, m_urlImagenes, m_margen})
        valido = campo->validar() && valido;
    if (!valido) {
        recolocar();
        return;
    }
    // The address of the API, the token and the notes may be empty and are stored that way. The
    // margin validator has already refused text that leerMargen cannot read, so 30.0 is a fallback
    // and not a silent correction.
    Row fila{
        {u"nombre"_s, m_nombre->text().trimmed()},
        {u"url_api"_s, m_urlApi->text().trimmed()},
        {u"url_imagenes"_s, m_urlImagenes->text().trimmed()},
        {u"token_auth"_s, m_token->text().trimmed()},
        {u"notas"_s, m_notas->text().trimmed()},
        {u"margen_defecto"_s, leerMargen(m_margen->text()).value_or(30.0)},
        {u"es_default"_s, m_default->isChecked() ? 1 : 0},
        {u"activo"_s, 1},
    };
    // The id marks the row as an existing provider. A new one goes without it, and it is the one
    // value taken from the row the dialog was opened with.
    if (m_editando)
        fila.insert(u"id"_s, m_proveedor.value(u"id"_s));
    try {
        DatabaseHelper::instance().catalogo().saveProveedorDatos(fila);
    } catch (const std::exception &e) {
        // The token never goes to the log.
        qWarning().noquote() << "Error al guardar el proveedor de datos:" << e.what();
        m_error->setText(u"No se pudo guardar el proveedor: "_s + mensajeParaUsuario(e));
        m_error->show();
        recolocar();
        return;
    }
    // The dialog is already accepted and hidden when receivers of guardado run, so they can
    // refresh their data without the form on top. A cancelled dialog never emits it.
    accept();
    Q_EMIT guardado();
}

// The content is not measured here: whatever the form needs beyond this height is reached through
// the scroll area.
QRect ProveedorDatosDialog::geometriaPanel(const QSize &area) const
{
    return centrado(area, kAnchoProveedor, 820, 16);
}

// Works on a copy of the rules handed in by the caller, so opening it reads nothing from the
// store; later reads replace that copy. The general margin is used for the texts alone and does
// not change while the dialog is open.
MargenesCategoriaDialog::MargenesCategoriaDialog(QWidget *parent, const Row &proveedor, const Rows &reglas)
    : DialogoSuperpuesto(parent), m_proveedorId(rowInt(proveedor, u"id"_s)),
      m_margenGeneral(rowDouble(proveedor, u"margen_defecto"_s, 30.0)), m_reglas(reglas)
{
    setObjectName(u"dialogoMargenesCategoria"_s);
    setEnterEnLosCampos(true);
    QFrame *caja = panel();
    provPanel(caja, u"panelMargenes"_s);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(22, 20, 22, 18);
    v->setSpacing(10);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Porcentaje, 22, AppTheme::secundario(), 40, 20, caja));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    textos->addWidget(etiquetaTexto(u"Márgenes por Categoría"_s, 19, 800, AppTheme::textoPrincipal(), caja));
    auto *nombre = etiquetaTexto(rowText(proveedor, u"nombre"_s, u"Proveedor"_s), 13, 600, AppTheme::textoSecundario(),
                                 caja, true);
    nombre->setObjectName(u"nombreProveedorMargenes"_s);
    textos->addWidget(nombre);
    titulo->addLayout(textos, 1);
    v->addLayout(titulo);

    const QString m = textoMargen(QVariant(m_margenGeneral), {});
    auto *info = new QFrame(caja);
    info->setObjectName(u"infoMargenes"_s);
    info->setStyleSheet(u"QFrame#infoMargenes { background: %1; border-radius: 10px; }"_s.arg(
        AppTheme::verdeClaro().name()));
    auto *ih = new QHBoxLayout(info);
    ih->setContentsMargins(12, 10, 12, 10);
    ih->addWidget(Iconos::etiqueta(Icono::Informacion, 20, AppTheme::secundario(), info), 0, Qt::AlignTop);
    auto *infoTexto = etiquetaTexto(u"Margen general del proveedor: %1%. Las reglas por categoría tienen prioridad "
                                    "sobre el margen general."_s.arg(m),
                                    12, 600, AppTheme::primario(), info, true);
    infoTexto->setObjectName(u"textoInfoMargenes"_s);
    ih->addWidget(infoTexto, 1);
    v->addWidget(info);

    v->addWidget(etiquetaTexto(u"Agregar regla específica por categoría / línea:"_s, 13, 700,
                               AppTheme::textoPrincipal(), caja));
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    m_categoria = provCampo(u"campoCategoriaRegla"_s, u"Categoría o Línea *"_s, u"Ej. Llantas, Motor, etc."_s,
                            Icono::Categoria, {}, caja);
    m_categoria->setValidador([](const QString &s) { return s.trimmed().isEmpty() ? u"Requerido"_s : QString(); });
    m_porcentaje = provCampo(u"campoMargenRegla"_s, u"Margen (%) *"_s, u"20.0"_s, Icono::Porcentaje, u"25.0"_s, caja);
    m_porcentaje->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_porcentaje->editor()->addAction(Iconos::sufijo(u"%"_s, 14, 14), QLineEdit::TrailingPosition);
    m_porcentaje->setValidador([](const QString &s) {
        if (s.trimmed().isEmpty())
            return u"Requerido"_s;
        return leerMargen(s) ? QString() : u"Inválido"_s;
    });
    fila->addWidget(m_categoria, 3, Qt::AlignTop);
    fila->addWidget(m_porcentaje, 2, Qt::AlignTop);
    auto *agregar = new QPushButton(caja);
    agregar->setObjectName(u"btnAgregarRegla"_s);
    agregar->setIcon(Iconos::icon(Icono::Agregar, 22, Qt::white));
    // The style's 26 px top margin comes out of the 70 px height, leaving a painted square of 44
    // by 44 set lower than the top of the fields. Change these numbers together.
    agregar->setFixedSize(44, 70);
    agregar->setCursor(Qt::PointingHandCursor);
    agregar->setStyleSheet(u"QPushButton { background: %1; border-radius: 10px; border: none; min-width: 44px; "
                           "max-width: 44px; padding: 0; margin-top: 26px; }"_s.arg(
        AppTheme::primario().name()));
    connect(agregar, &QPushButton::clicked, this, &MargenesCategoriaDialog::_agregar);
    // Enter in the percentage, the last field of the row, adds the rule just as the button does.
    connect(m_porcentaje->editor(), &QLineEdit::returnPressed, this, &MargenesCategoriaDialog::_agregar);
    // Top alignment, as for both fields, keeps the button in place when a field grows downwards.
    fila->addWidget(agregar, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto *filaCaja = new QWidget(caja);
    // Installing the layout also moves the fields and the button from the panel to this container,
    // which owns them from then on.
    filaCaja->setLayout(fila);
    fila->setContentsMargins(0, 0, 0, 0);
    v->addWidget(filaCaja);

    m_titulo = etiquetaTexto({}, 13, 700, AppTheme::textoPrincipal(), caja);
    m_titulo->setObjectName(u"tituloReglas"_s);
    v->addWidget(m_titulo);
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(6);
    v->addLayout(m_lista);
    m_error = provError(u"errorMargenes"_s, caja);
    v->addWidget(m_error);

    auto *cerrar = BotonesDialogo::accion(u"Cerrar"_s, u"btnCerrarMargenes"_s, AppTheme::primario(), caja);
    // Nothing is left to save at this point, since additions and deletions were written as they
    // happened.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(cerrar);
    v->addLayout(pie);
    // Has to come after the title and the list layout exist, because it fills both.
    redibujarReglas();
}

// Rebuilds the list from m_reglas without touching the store. With three rules the title reads
// "Reglas activas (3):"; with none, a single line says that the general margin applies.
void MargenesCategoriaDialog::redibujarReglas()
{
    AjustesMarco::vaciar(m_lista);
    m_titulo->setText(u"Reglas activas (%1):"_s.arg(m_reglas.size()));
    QWidget *dentro = panel();
    if (m_reglas.isEmpty()) {
        auto *vacio = etiquetaTexto(u"No hay categorías configuradas. Aplica el margen general (%1%)."_s.arg(
                                        textoMargen(QVariant(m_margenGeneral), {})),
                                    12, 500, AppTheme::textoSecundario(), dentro, true);
        vacio->setObjectName(u"sinReglas"_s);
        m_lista->addWidget(vacio);
    }
    for (const Row &regla : std::as_const(m_reglas)) {
        auto *fila = new QFrame(dentro);
        fila->setObjectName(u"filaRegla"_s);
        fila->setStyleSheet(u"QFrame#filaRegla { background: %1; border-radius: 10px; }"_s.arg(
            AppTheme::superficieSuave().name()));
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(12, 6, 6, 6);
        h->setSpacing(10);
        h->addWidget(Iconos::etiqueta(Icono::Categoria, 18, AppTheme::textoSecundario(), fila));
        auto *cat = etiquetaTexto(rowText(regla, u"categoria"_s), 13, 700, AppTheme::textoPrincipal(), fila);
        cat->setObjectName(u"categoriaRegla"_s);
        h->addWidget(cat, 1);
        const QString p = textoMargen(QVariant(rowDouble(regla, u"margen_porcentaje"_s, 0.0)), {});
        auto *chip = AjustesMarco::insignia(u"+"_s + p + u"%"_s, Qt::white, AppTheme::secundario(), fila);
        chip->setObjectName(u"margenRegla"_s);
        h->addWidget(chip);
        auto *borrar = new QToolButton(fila);
        borrar->setObjectName(u"btnEliminarRegla"_s);
        borrar->setToolTip(u"Eliminar regla"_s);
        borrar->setIcon(Iconos::icon(Icono::Eliminar, 18, AppTheme::error()));
        borrar->setAutoRaise(true);
        // The id is copied into the lambda because recargar() replaces m_reglas, and a reference
        // to the row would not survive that.
        const qint64 id = rowInt(regla, u"id"_s);
        connect(borrar, &QToolButton::clicked, this, [this, id] { _eliminar(id); });
        h->addWidget(borrar);
        m_lista->addWidget(fila);
    }
    recolocar();
}

// An empty text clears and hides the message. The panel is placed again either way, since its size
// follows the content.
void MargenesCategoriaDialog::error(const QString &texto)
{
    m_error->setText(texto);
    m_error->setVisible(!texto.isEmpty());
    recolocar();
}

// m_reglas is assigned only if the read succeeds, so after a failure the previous rules stay on
// screen beneath the message.
bool MargenesCategoriaDialog::recargar()
{
    try {
        m_reglas = DatabaseHelper::instance().catalogo().getMargenesCategoriasProveedor(m_proveedorId);
    } catch (const std::exception &e) {
        qWarning() << "Márgenes por categoría: lectura:" << e.what();
        error(u"No se pudieron leer las reglas: "_s + mensajeParaUsuario(e));
        return false;
    }
    redibujarReglas();
    return true;
}

void MargenesCategoriaDialog::_agregar()
{
    // Both results are taken before the test so that both fields show their mistakes; a direct &&
    // would skip the second.
    const bool okCategoria = m_categoria->validar();
    const bool okMargen = m_porcentaje->validar();
    if (!okCategoria || !okMargen) {
        recolocar();
        return;
    }
    try {
        DatabaseHelper::instance().catalogo().saveMargenCategoriaProveedor(
            m_categoria->text().trimmed(), m_proveedorId, leerMargen(m_porcentaje->text()).value_or(25.0));
    } catch (const std::exception &e) {
        qWarning() << "Márgenes por categoría: guardar:" << e.what();
        error(u"No se pudo guardar la regla: "_s + mensajeParaUsuario(e));
        return;
    }
    // The old message is cleared before reloading. In the reverse order, an error reported by
    // recargar() would be wiped at once. The fields are reset only after a successful write, so a
    // refused rule can be corrected and sent again.
    error({});
    m_categoria->setText({});
    m_porcentaje->setText(u"25.0"_s);
    recargar();
}

// Deletes without asking for confirmation. If the store throws, the list is left as it was and the
// rule remains visible.
void MargenesCategoriaDialog::_eliminar(qint64 id)
{
    try {
        DatabaseHelper::instance().catalogo().deleteMargenCategoriaProveedor(id);
    } catch (const std::exception &e) {
        qWarning() << "Márgenes por categoría: eliminar:" << e.what();
        error(u"No se pudo eliminar la regla: "_s + mensajeParaUsuario(e));
        return;
    }
    error({});
    recargar();
}

// Unlike the provider form, this panel has no scroll area and takes its height from the content,
// which is why adding or removing rules must end in recolocar().
QRect MargenesCategoriaDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoMargenes, 16);
}
