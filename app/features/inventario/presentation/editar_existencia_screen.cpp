/*
 * Shows one product's stock, takes a new figure with a reason and notes, and hands them to the
 * catalogue store. The constructor builds the form from the product row it is given and does not
 * read the database. Saving runs in one pass: the field's check, the store call, then either an
 * error notice that leaves the form open or a success dialog. Closing that dialog is what pops the
 * page. m_guardando and the button's busy state are set and cleared together, and bar a second
 * save while one runs.
 */
#include "features/inventario/presentation/editar_existencia_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/catalogo/catalogo_types.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/utils/numero_texto.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/pagina_desplazable.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/menu_desplegable.h"
#include "features/inventario/services/catalogo_inventario.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kExistenciaVerde(0x16, 0xA3, 0x4A);

QLabel *existenciaTitulo(const QString &texto, QWidget *parent)
{
    return etiquetaTexto(texto, 13, 700, AppTheme::textoPrincipal(), parent);
}
} // namespace

// The stock in the row is only a figure to show and to prefill the field; a row without it counts
// as 0. Saving does not pass it to the store, so a stale row cannot shift the result.
EditarExistenciaScreen::EditarExistenciaScreen(const Row &producto, QWidget *parent)
    : QWidget(parent), m_producto(producto), m_anterior(rowDouble(producto, u"stock"_s, 0.0))
{
    setObjectName(u"editarExistenciaScreen"_s);
    // A QWidget subclass paints a style sheet background only with this attribute set. The
    // selector goes by object name, so the page colour does not spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#editarExistenciaScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(u"Editar existencia"_s, this);
    bar->setBackVisible(true);
    outer->addWidget(bar);
    const PaginaDesplazable pagina = paginaDesplazable(this, u"EditarExistencia"_s, kAnchoMaximo);
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(10);
    // The stretch gives the scroll area all the height left under the bar.
    outer->addWidget(pagina.scroll, 1);

    auto *tarjeta = new QFrame(this);
    tarjeta->setObjectName(u"tarjetaProductoExistencia"_s);
    tarjeta->setStyleSheet(u"QFrame#tarjetaProductoExistencia { background: white; border: 1px solid %1; "
                           "border-radius: 16px; }"_s.arg(AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(14);
    fila->addWidget(Iconos::baldosa(Icono::Inventario, 24, AppTheme::primario(), 46, 12, tarjeta));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    const QString descripcion = rowText(producto, u"descripcion"_s);
    auto *nombre = etiquetaTexto(descripcion.isEmpty() ? u"Producto"_s : descripcion, 16, 800,
                                 AppTheme::textoPrincipal(), tarjeta, true);
    nombre->setObjectName(u"lblDescripcionExistencia"_s);
    textos->addWidget(nombre);
    const QString clave = rowText(producto, u"clave"_s);
    auto *sku = etiquetaTexto(u"SKU: "_s + (clave.isEmpty() ? u"N/A"_s : clave), 13, 500,
                              AppTheme::textoSecundario(), tarjeta);
    sku->setObjectName(u"lblSkuExistencia"_s);
    textos->addWidget(sku);
    fila->addLayout(textos, 1);
    v->addWidget(tarjeta);
    v->addSpacing(8);

    v->addWidget(existenciaTitulo(u"Existencia anterior"_s, this));
    auto *anterior = etiquetaTexto(ReglasStock::cantidad(m_anterior), 15, 700, AppTheme::textoPrincipal(), this);
    anterior->setObjectName(u"lblExistenciaAnterior"_s);
    anterior->setStyleSheet(u"color: %1; background: %2; border: 1px solid %3; border-radius: 12px; "
                            "padding: 12px 14px;"_s.arg(AppTheme::textoPrincipal().name(),
                                                        AppTheme::superficieSuave().name(),
                                                        AppTheme::lineaFina().name()));
    v->addWidget(anterior);
    v->addSpacing(6);

    _nuevaExistenciaController = new CampoFormulario(u"Nueva existencia"_s, u"Ej. 10"_s, Icono::Inventario, this);
    _nuevaExistenciaController->setObjectName(u"campoNuevaExistencia"_s);
    // The same static check that can be called without a screen. validar() in _guardarAjuste
    // relies on it to refuse text that is not a number.
    _nuevaExistenciaController->setValidador(&EditarExistenciaScreen::validarCantidad);
    // The hint only steers on-screen keyboards; letters can still be typed or pasted, so the
    // validator remains the real check.
    _nuevaExistenciaController->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Formatted like the label above, so both show the same text at the start. An unchanged figure
    // is still sent when the user saves.
    _nuevaExistenciaController->setText(ReglasStock::cantidad(m_anterior));
    v->addWidget(_nuevaExistenciaController);
    v->addSpacing(6);

    v->addWidget(existenciaTitulo(u"Motivo"_s, this));
    m_motivo = menuDesplegable(u"menuMotivo"_s, this);
    // The chosen entry's text itself goes to the store as the reason, so rewording kMotivos
    // changes what the store receives.
    m_motivo->addItems(kMotivos);
    v->addWidget(m_motivo);
    v->addSpacing(6);

    v->addWidget(existenciaTitulo(u"Notas (opcional)"_s, this));
    m_notas = new QPlainTextEdit(this);
    m_notas->setObjectName(u"campoNotasExistencia"_s);
    m_notas->setPlaceholderText(u"Ej. Ajuste por conteo físico en estante A-3"_s);
    m_notas->setFont(AppTheme::fuente(14));
    // Tab moves on to the next control instead of being typed into the notes.
    m_notas->setTabChangesFocus(true);
    // Room for two lines of text plus 28 px: with a line spacing of 20 px the box is 68 px high.
    // The font must be set before this, since the height is measured from it.
    m_notas->setFixedHeight(QFontMetrics(m_notas->font()).lineSpacing() * 2 + 28);
    v->addWidget(m_notas);
    v->addSpacing(12);

    m_guardar = new BotonProgreso(u"Guardar"_s, this);
    m_guardar->setObjectName(u"btnGuardarExistencia"_s);
    m_guardar->setCursor(Qt::PointingHandCursor);
    m_guardar->setMinimumHeight(52);
    connect(m_guardar, &QPushButton::clicked, this, &EditarExistenciaScreen::_guardarAjuste);
    v->addWidget(m_guardar);
    v->addStretch();

    // Runs once control is back in the event loop, after the constructor has ended. With the old
    // figure selected, the first key typed replaces it. Having the screen as context cancels the
    // call if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        _nuevaExistenciaController->editor()->setFocus();
        _nuevaExistenciaController->editor()->selectAll();
    });
}

// Blank text gets its own message before the number is tried. The second test asks whether a value
// was read, not what it is, so a 0 that is read passes.
QString EditarExistenciaScreen::validarCantidad(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return u"Ingresa la nueva cantidad"_s;
    return NumeroTexto::leer(texto) ? QString() : u"Ingresa un número válido"_s;
}

void EditarExistenciaScreen::_guardarAjuste()
{
    // The check runs before the flag is raised, so a refused field leaves the button ready for
    // another try.
    if (m_guardando || !_nuevaExistenciaController->validar())
        return;
    m_guardando = true;
    m_guardar->setBusy(true);
    // Tells, after the store call, whether the screen still exists; its members may be touched
    // only if it does.
    QPointer<EditarExistenciaScreen> yo(this);
    try {
        // A row without a usable id stops here, before the store is called.
        const std::optional<qint64> id = Catalogo::idPositivo(m_producto.value(u"id"_s));
        if (!id)
            throw NoEncontrado(u"Producto no encontrado"_s);
        // The parsed number is dereferenced without a test because validar() has just accepted
        // this text. Dropping that check would make this line unsound.
        DatabaseHelper::instance().catalogo().ajustarExistencia(
            *id, *NumeroTexto::leer(_nuevaExistenciaController->text()), m_motivo->currentText(),
            m_notas->toPlainText());
    } catch (const std::exception &error) {
        // The form keeps what was typed, and clearing both the flag and the busy state lets the
        // user save again.
        if (yo) {
            SnackBar::show(this, u"Error al actualizar existencia: "_s + mensajeParaUsuario(error), AppTheme::error());
            m_guardando = false;
            m_guardar->setBusy(false);
        }
        return;
    }
    if (!yo)
        return;
    m_guardando = false;
    m_guardar->setBusy(false);
    mostrarExito();
}

// Returns at once: open() does not wait for the user, so what follows the notice hangs on the
// finished signal.
void EditarExistenciaScreen::mostrarExito()
{
    auto *dialogo = new QDialog(this);
    // Held only while the notice is shown. The dialog deletes itself on closing, so the pointer
    // has to be cleared when it finishes.
    m_aviso = dialogo;
    dialogo->setObjectName(u"dialogoExistenciaActualizada"_s);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setModal(true);
    auto *v = new QVBoxLayout(dialogo);
    v->setContentsMargins(24, 22, 24, 18);
    v->setSpacing(12);
    v->addWidget(Iconos::etiqueta(Icono::PalomitaCirculo, 56, kExistenciaVerde, dialogo), 0, Qt::AlignHCenter);
    auto *titulo = etiquetaTexto(u"¡Listo!"_s, 18, 800, AppTheme::textoPrincipal(), dialogo);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    auto *texto = etiquetaTexto(u"La existencia se ha actualizado correctamente."_s, 14, 500,
                                AppTheme::textoSecundario(), dialogo, true);
    texto->setAlignment(Qt::AlignCenter);
    texto->setObjectName(u"lblExistenciaActualizada"_s);
    v->addWidget(texto);
    auto *aceptar = new QPushButton(u"Aceptar"_s, dialogo);
    aceptar->setObjectName(u"btnAceptarExistencia"_s);
    aceptar->setMinimumHeight(44);
    v->addWidget(aceptar);
    // Only its button closes it.
    connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::accept);
    // Set before open(), because changing the flags of a visible window hides it.
    dialogo->setWindowFlag(Qt::WindowCloseButtonHint, false);
    QPointer<EditarExistenciaScreen> yo(this);
    connect(dialogo, &QDialog::finished, this, [yo] {
        if (!yo)
            return;
        // Cleared before the pop, after which nothing here touches the screen. Outside a PageStack
        // there is nothing to pop and the screen stays.
        yo->m_aviso = nullptr;
        if (PageStack *stack = PageStack::of(yo))
            stack->pop(true);
    });
    dialogo->open();
}
