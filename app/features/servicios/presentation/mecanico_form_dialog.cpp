/*
 * Edits one mechanic through a working copy, `m_valores`, filled from the given row or, without
 * one, from the defaults of `ListasTaller`. Each input writes its changes straight into that copy,
 * so saving never has to read the widgets. The `_pintar` methods go the other way and redraw the
 * dependent parts from the copy. On save, `_guardar` has the copy turned into a row, hands it to
 * the callback and accepts the dialog if the callback returns true.
 */
#include "features/servicios/presentation/mecanico_form_dialog.h"

#include "features/servicios/models/mecanico.h"
#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kMecFormVerde(0x0B, 0x46, 0x33);
// Has no object names in its selectors, so once joined to the panel's own rule it styles every
// input inside the panel.
const QString kMecFormCss = u"QLineEdit, QComboBox, QPlainTextEdit { background: white; border: 1px solid #D1D5DB; "
                            "border-radius: 10px; padding: 4px 10px; font-size: 14px; } "
                            "QLineEdit, QComboBox { min-height: 30px; }"_s;

// Stacks a label over a field and returns the layout, still without an owner: the caller has to
// add it to another layout. Returning it also lets the caller append more below the field, as the
// constructor does with the name error.
QVBoxLayout *mecConRotulo(const QString &rotulo, QWidget *campo, QWidget *parent)
{
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    v->addWidget(etiquetaTexto(rotulo, 12, 700, AppTheme::textoSecundario(), parent, true));
    v->addWidget(campo);
    return v;
}
} // namespace

// `m_valores` is filled in the initializer list because the fields built below take their first
// contents from it.
MecanicoFormDialog::MecanicoFormDialog(QWidget *parent, const std::optional<Row> &mecanico, Guardar guardar)
    : DialogoSuperpuesto(parent), m_valores(ListasTaller::formularioMecanico(mecanico)),
      m_guardarFn(std::move(guardar))
{
    setObjectName(u"dialogoMecanico"_s);
    // Decides the icon, the title and whether the active switch exists. In a new form `m_activo`
    // and `m_subtituloActivo` stay null, so `_pintarActivo` must run only when editing.
    const bool editando = mecanico.has_value();
    QFrame *caja = panel();
    caja->setObjectName(u"panelMecanico"_s);
    caja->setStyleSheet(u"QFrame#panelMecanico { background: white; border-radius: 20px; }"_s + kMecFormCss);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(10);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(10);
    cabeza->addWidget(
        Iconos::baldosa(editando ? Icono::Editar : Icono::AgregarPersona, 22, kMecFormVerde, 40, 20, caja));
    QLabel *titulo = etiquetaTexto(editando ? u"Editar Técnico"_s : u"Registrar Nuevo Técnico"_s, 19, 800,
                                   AppTheme::textoPrincipal(), caja, true);
    titulo->setObjectName(u"tituloDialogo"_s);
    cabeza->addWidget(titulo, 1);
    column->addLayout(cabeza);

    // The starting text goes in before the signal is connected, so filling the field does not
    // count as an edit.
    m_nombre = new QLineEdit(m_valores.nombre, caja);
    m_nombre->setObjectName(u"campoNombreMecanico"_s);
    auto *nombre = mecConRotulo(u"Nombre Completo del Mecánico *"_s, m_nombre, caja);
    m_errorNombre = etiquetaTexto({}, 12, 600, AppTheme::error(), caja);
    m_errorNombre->setObjectName(u"errorNombreMecanico"_s);
    m_errorNombre->hide();
    nombre->addWidget(m_errorNombre);
    column->addLayout(nombre);
    // Typing clears the error at once, without checking the new text; the next check comes with
    // the next save.
    connect(m_nombre, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_valores.nombre = t;
        m_errorNombre->hide();
    });

    m_telefono = new QLineEdit(m_valores.telefono, caja);
    m_telefono->setObjectName(u"campoTelefonoMecanico"_s);
    m_telefono->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addLayout(mecConRotulo(u"Teléfono de Contacto"_s, m_telefono, caja));
    connect(m_telefono, &QLineEdit::textChanged, this, [this](const QString &t) { m_valores.telefono = t; });

    m_nivel = new QComboBox(caja);
    m_nivel->setObjectName(u"comboNivelMecanico"_s);
    m_nivel->setIconSize(QSize(18, 18));
    for (const NivelMecanico &n : NivelMecanico::todos()) {
        // The name is stored twice, as the visible text and as the item data; `_elegirNivel` reads
        // the data.
        m_nivel->addItem(QIcon(Iconos::pixmapPorNombre(n.icono(), 18, n.colorPrincipal())), n.nombre(), n.nombre());
        const int i = m_nivel->count() - 1;
        m_nivel->setItemData(i, n.colorPrincipal(), Qt::ForegroundRole);
        m_nivel->setItemData(i, AppTheme::fuente(14, 700), Qt::FontRole);
    }
    // A stored text that is no level name shows the level it derives to, which a save stores.
    m_nivel->setCurrentIndex(int(NivelMecanico::todos().indexOf(NivelMecanico::fromTipo(m_valores.nivel))));
    column->addLayout(mecConRotulo(u"Nivel según Experiencia *"_s, m_nivel, caja));
    // `activated` fires for the user's choices and not for `setCurrentIndex`, so showing the
    // derived level above leaves the loaded text in `m_valores.nivel` until a level is picked.
    connect(m_nivel, &QComboBox::activated, this, &MecanicoFormDialog::_elegirNivel);

    m_panelNivel = new QFrame(caja);
    m_panelNivel->setObjectName(u"panelNivelMecanico"_s);
    auto *filaNivel = new QHBoxLayout(m_panelNivel);
    filaNivel->setContentsMargins(12, 10, 12, 10);
    filaNivel->setSpacing(10);
    m_iconoNivel = new QLabel(m_panelNivel);
    m_iconoNivel->setObjectName(u"iconoNivelMecanico"_s);
    m_iconoNivel->setStyleSheet(u"background: transparent; border: none;"_s);
    filaNivel->addWidget(m_iconoNivel, 0, Qt::AlignTop);
    auto *textosNivel = new QVBoxLayout;
    textosNivel->setSpacing(2);
    textosNivel->addWidget(etiquetaTexto(u"Descripción del Nivel:"_s, 12, 800, AppTheme::textoPrincipal(),
                                         m_panelNivel));
    m_descripcionNivel = etiquetaTexto({}, 13, 500, AppTheme::textoPrincipal(), m_panelNivel, true);
    m_descripcionNivel->setObjectName(u"descripcionNivelMecanico"_s);
    textosNivel->addWidget(m_descripcionNivel);
    filaNivel->addLayout(textosNivel, 1);
    column->addWidget(m_panelNivel);

    m_especialidad = new QPlainTextEdit(m_valores.especialidad, caja);
    m_especialidad->setObjectName(u"campoEspecialidadMecanico"_s);
    m_especialidad->setPlaceholderText(u"Ej. Inyección electrónica, balanceo, cajas de cambio..."_s);
    // Tab moves on to the next control instead of putting a tab character into the text.
    m_especialidad->setTabChangesFocus(true);
    // Two lines of text plus 22 pixels: a line spacing of 17 gives a height of 56.
    m_especialidad->setFixedHeight(QFontMetrics(AppTheme::fuente(14)).lineSpacing() * 2 + 22);
    column->addLayout(mecConRotulo(u"Especialidades / Habilidades Destacadas"_s, m_especialidad, caja));
    // This signal carries no text, unlike that of QLineEdit, so the whole content is read back
    // from the widget.
    connect(m_especialidad, &QPlainTextEdit::textChanged, this,
            [this] { m_valores.especialidad = m_especialidad->toPlainText(); });

    // A new mechanic gets no switch and keeps the `activo` value that `formularioMecanico`
    // supplied.
    if (editando) {
        auto *fila = new QHBoxLayout;
        auto *textos = new QVBoxLayout;
        textos->setSpacing(0);
        textos->addWidget(etiquetaTexto(u"Mecánico Activo"_s, 14, 700, AppTheme::textoPrincipal(), caja));
        m_subtituloActivo = etiquetaTexto({}, 12, 500, AppTheme::textoSecundario(), caja);
        m_subtituloActivo->setObjectName(u"subtituloActivoMecanico"_s);
        textos->addWidget(m_subtituloActivo);
        fila->addLayout(textos, 1);
        m_activo = new QCheckBox(caja);
        m_activo->setObjectName(u"switchActivoMecanico"_s);
        m_activo->setChecked(m_valores.activo);
        m_activo->setCursor(Qt::PointingHandCursor);
        fila->addWidget(m_activo);
        column->addLayout(fila);
        connect(m_activo, &QCheckBox::toggled, this, [this](bool on) {
            m_valores.activo = on;
            _pintarActivo();
        });
        // `setChecked` ran before the connection was made, so the subtitle needs this first
        // painting by hand.
        _pintarActivo();
    }

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarMecanico"_s, caja);
    auto *guardarBtn = BotonesDialogo::accion(u"Guardar"_s, u"btnGuardarMecanico"_s, kMecFormVerde, caja,
                                              QIcon(Iconos::pixmapPorNombre(u"save"_s, 18, Qt::white)));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardarBtn, &QPushButton::clicked, this, &MecanicoFormDialog::_guardar);
    column->addSpacing(4);
    column->addLayout(BotonesDialogo::pie(cancelar, guardarBtn));
    // Comes last because it fills the icon and description labels created empty above and then
    // places the panel again, which needs the complete layout.
    _pintarNivel();
}

QRect MecanicoFormDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoMaximo, 16);
}

// Stores the level's name and repaints from it, so the panel is drawn the same way after a choice
// as on opening.
void MecanicoFormDialog::_elegirNivel(int indice)
{
    m_valores.nivel = m_nivel->itemData(indice).toString();
    _pintarNivel();
}

void MecanicoFormDialog::_pintarNivel()
{
    // The panel follows the level the working text derives to.
    const NivelMecanico &n = NivelMecanico::fromTipo(m_valores.nivel);
    m_panelNivel->setStyleSheet(u"QFrame#panelNivelMecanico { background: %1; border: 1px solid %2; "
                                "border-radius: 12px; }"_s.arg(n.colorFondo().name(), n.colorPrincipal().name()));
    m_iconoNivel->setPixmap(Iconos::pixmapPorNombre(n.icono(), 22, n.colorPrincipal()));
    m_descripcionNivel->setText(n.descripcion());
    // Descriptions differ in length, so a new one can change the height the panel needs.
    recolocar();
}

void MecanicoFormDialog::_pintarActivo()
{
    m_subtituloActivo->setText(m_valores.activo ? u"Disponible para asignarse a órdenes de servicio"_s
                                                : u"No se mostrará en nuevas órdenes"_s);
}

// No row from `filaMecanico` means the form cannot be stored: the name error is shown, the panel
// is placed again to make room for it, and the callback is not called. If the callback returns
// false the dialog stays open with `m_valores` intact, so the user can try again.
void MecanicoFormDialog::_guardar()
{
    const std::optional<Row> row = ListasTaller::filaMecanico(m_valores);
    if (!row) {
        m_errorNombre->setText(u"Ingresa el nombre"_s);
        m_errorNombre->show();
        recolocar();
        return;
    }
    m_errorNombre->hide();
    if (m_guardarFn(*row))
        accept();
}
