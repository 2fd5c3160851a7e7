/*
 * Builds three dialogs for workshop tools: one to create or edit a tool, one to lend it and one to
 * take it back. They share the panel style and field helpers at the top, and each hands what was
 * typed to a callback from its caller, so nothing is stored here. The order differs: the tool form
 * calls its callback first and closes only if that returns true, while the lending and return
 * dialogs close first and call afterwards. Their callbacks return nothing, so a failure there must
 * be reported by the caller.
 */
#include "features/servicios/presentation/herramientas_dialogos.h"

#include "features/servicios/services/herramientas_inventario.h"
#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kHerrDialogoAncho = 540;
const QColor kHerrAzul(0x25, 0x63, 0xEB);
const QColor kHerrVerde(0x05, 0x96, 0x69);
const QColor kHerrVerdeOscuro(0x0B, 0x46, 0x33);

// The selectors carry no object name, so the look reaches each line edit and combo box inside the
// panel it is set on.
const QString kHerrCampoCss = u"QLineEdit, QComboBox { background: white; border: 1px solid #D1D5DB; "
                              "border-radius: 10px; padding: 4px 10px; font-size: 14px; min-height: 30px; }"_s;

// Gives the panel its name and a rule bound to that same name, so that the white rounded
// background stays off the labels, which are QFrames as well. The layout returned already belongs
// to the panel; callers add to it and never delete it.
QVBoxLayout *herrPanel(QFrame *caja, const QString &nombre)
{
    caja->setObjectName(nombre);
    caja->setStyleSheet(u"QFrame#%1 { background: white; border-radius: 20px; }"_s.arg(nombre) + kHerrCampoCss);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(10);
    return column;
}

// The title label takes the stretch, so the icon keeps its size and a long title gets the
// remaining width.
void herrTitulo(QVBoxLayout *column, Icono icono, const QColor &color, const QString &texto, QWidget *parent)
{
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    fila->addWidget(Iconos::baldosa(icono, 22, color, 40, 20, parent));
    auto *titulo = etiquetaTexto(texto, 19, 800, AppTheme::textoPrincipal(), parent, true);
    titulo->setObjectName(u"tituloDialogo"_s);
    fila->addWidget(titulo, 1);
    column->addLayout(fila);
}

QLabel *herrRotulo(const QString &texto, QWidget *parent)
{
    return etiquetaTexto(texto, 12, 700, AppTheme::textoSecundario(), parent, true);
}

QLineEdit *herrLinea(const QString &nombre, const QString &valor, QWidget *parent)
{
    auto *campo = new QLineEdit(valor, parent);
    campo->setObjectName(nombre);
    return campo;
}

// A labelled field or choice, for a form row.
QVBoxLayout *herrConRotulo(const QString &rotulo, QWidget *campo, QWidget *parent)
{
    // The layout has no parent yet, so the caller must add it to another layout, which then owns
    // it. The caller may also append to it, as the tool form does with its cost message.
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    v->addWidget(herrRotulo(rotulo, parent));
    v->addWidget(campo);
    return v;
}
} // namespace

HerramientaFormDialog::HerramientaFormDialog(QWidget *parent, const std::optional<Row> &herramienta, Guardar guardar)
    : DialogoSuperpuesto(parent), m_guardarFn(std::move(guardar))
{
    setObjectName(u"dialogoHerramienta"_s);
    // Without a tool the row is empty, so the same code below fills blank fields. m_id then stays
    // unset, and that is what marks the form as a new tool when it is saved.
    const Row h = herramienta.value_or(Row());
    if (herramienta)
        m_id = rowInt(h, u"id"_s);
    QFrame *caja = panel();
    QVBoxLayout *column = herrPanel(caja, u"panelHerramienta"_s);
    herrTitulo(column, Icono::Herramienta, kHerrVerdeOscuro,
               herramienta ? u"Editar Herramienta"_s : u"Nueva Herramienta / Equipo"_s, caja);

    m_nombre = herrLinea(u"campoNombreHerramienta"_s, rowText(h, u"nombre"_s), caja);
    column->addLayout(herrConRotulo(u"Nombre del equipo / herramienta *"_s, m_nombre, caja));
    auto *par = new QHBoxLayout;
    par->setSpacing(10);
    m_codigo = herrLinea(u"campoCodigoHerramienta"_s, rowText(h, u"codigo_interno"_s), caja);
    m_marca = herrLinea(u"campoMarcaHerramienta"_s, rowText(h, u"marca"_s), caja);
    par->addLayout(herrConRotulo(u"Código / Placa interna"_s, m_codigo, caja), 1);
    par->addLayout(herrConRotulo(u"Marca"_s, m_marca, caja), 1);
    column->addLayout(par);
    par = new QHBoxLayout;
    par->setSpacing(10);
    m_modelo = herrLinea(u"campoModeloHerramienta"_s, rowText(h, u"modelo"_s), caja);
    m_serie = herrLinea(u"campoSerieHerramienta"_s, rowText(h, u"numero_serie"_s), caja);
    par->addLayout(herrConRotulo(u"Modelo"_s, m_modelo, caja), 1);
    par->addLayout(herrConRotulo(u"Número de Serie"_s, m_serie, caja), 1);
    column->addLayout(par);

    m_categoria = new QComboBox(caja);
    m_categoria->setObjectName(u"comboCategoriaHerramienta"_s);
    m_categoria->addItems(HerramientasInventario::categorias());
    const int categoria = m_categoria->findText(rowText(h, u"categoria"_s, u"General"_s));
    // findText() gives -1 for a category that is not in the list; qMax turns that into 0, so the
    // first category is selected and the box is never left without a choice.
    m_categoria->setCurrentIndex(qMax(0, categoria));
    column->addLayout(herrConRotulo(u"Categoría"_s, m_categoria, caja));

    par = new QHBoxLayout;
    par->setSpacing(10);
    m_ubicacion = herrLinea(u"campoUbicacionHerramienta"_s, rowText(h, u"ubicacion"_s), caja);
    m_costo = herrLinea(u"campoCostoHerramienta"_s, HerramientasInventario::textoCosto(h), caja);
    m_costo->addAction(Iconos::sufijo(u"$"_s, 14, 14), QLineEdit::LeadingPosition);
    // Kept in a variable, unlike the other labelled fields, because the error label has to go
    // right under the cost.
    auto *costo = herrConRotulo(u"Costo aprox."_s, m_costo, caja);
    m_errorCosto = etiquetaTexto({}, 12, 600, AppTheme::error(), caja, true);
    m_errorCosto->setObjectName(u"errorCostoHerramienta"_s);
    m_errorCosto->hide();
    costo->addWidget(m_errorCosto);
    // textEdited fires for typing but not for setText(), so the message goes away as soon as the
    // user starts to correct the cost.
    connect(m_costo, &QLineEdit::textEdited, m_errorCosto, &QLabel::hide);
    par->addLayout(herrConRotulo(u"Ubicación (ej: Gaveta 3)"_s, m_ubicacion, caja), 1);
    par->addLayout(costo, 1);
    column->addLayout(par);

    // Each entry shows o.texto and carries o.valor as its data. The stored value is looked up by
    // that data, so the wording can change without touching saved rows. "taller" is the fallback
    // for the row, and the first entry is taken if the value is not found.
    m_propiedad = new QComboBox(caja);
    m_propiedad->setObjectName(u"comboPropiedadHerramienta"_s);
    for (const HerramientasInventario::Opcion &o : HerramientasInventario::propiedades())
        m_propiedad->addItem(o.texto, o.valor);
    m_propiedad->setCurrentIndex(qMax(0, m_propiedad->findData(rowText(h, u"tipo_propiedad"_s, u"taller"_s))));
    column->addLayout(herrConRotulo(u"Propiedad del equipo"_s, m_propiedad, caja));
    m_notas = herrLinea(u"campoNotasHerramienta"_s, rowText(h, u"notas"_s), caja);
    column->addLayout(herrConRotulo(u"Notas adicionales"_s, m_notas, caja));

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarHerramienta"_s, caja);
    auto *guardarBtn = BotonesDialogo::accion(herramienta ? u"Actualizar"_s : u"Guardar"_s,
                                              u"btnGuardarHerramienta"_s, kHerrVerdeOscuro, caja);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardarBtn, &QPushButton::clicked, this, &HerramientaFormDialog::_guardar);
    column->addSpacing(4);
    column->addLayout(BotonesDialogo::pie(cancelar, guardarBtn));
}

QRect HerramientaFormDialog::geometriaPanel(const QSize &area) const
{
    // The height follows from the content, so _guardar() has to call recolocar() when the cost
    // message appears.
    return centradoSegunContenido(area, kHerrDialogoAncho, 16);
}

// Checks in order: name, cost, then the whole row. The dialog stays open with its text intact at
// any step that fails, including a callback that returns false.
void HerramientaFormDialog::_guardar()
{
    // The values are matched by position. After the id come ten strings, so two of them in the
    // wrong order would still compile and put, say, the brand in the model. The category is taken
    // as its visible text, the ownership as its stored value.
    HerramientasInventario::Formulario f{m_id,
                                         m_nombre->text(),
                                         m_codigo->text(),
                                         m_marca->text(),
                                         m_modelo->text(),
                                         m_serie->text(),
                                         m_categoria->currentText(),
                                         m_ubicacion->text(),
                                         m_costo->text(),
                                         m_propiedad->currentData().toString(),
                                         m_notas->text()};
    // A blank name saves nothing and says nothing; a cost that does not read is told.
    if (f.nombre.trimmed().isEmpty())
        return;
    // Tested on its own before fila(), whose empty result would not say that the cost was the
    // cause.
    if (!HerramientasInventario::leerCosto(f.costo)) {
        m_errorCosto->setText(u"Escribe el costo como número, por ejemplo 1,500.00"_s);
        m_errorCosto->show();
        recolocar();
        return;
    }
    const std::optional<Row> row = HerramientasInventario::fila(f);
    // The callback runs only when there is a row, and accept() only when it reports success.
    if (row && m_guardarFn(*row))
        accept();
}

// The mechanics are copied into m_mecanicos because the confirm handler runs long after the
// constructor, when the caller's list may have changed. Position in that copy and position in the
// combo box are the same; keep them so if the list is ever sorted or filtered.
PrestarHerramientaDialog::PrestarHerramientaDialog(QWidget *parent, const Row &herramienta, const Rows &mecanicos,
                                                   Prestar prestar)
    : DialogoSuperpuesto(parent), m_mecanicos(mecanicos)
{
    setObjectName(u"dialogoPrestarHerramienta"_s);
    QFrame *caja = panel();
    QVBoxLayout *column = herrPanel(caja, u"panelPrestar"_s);
    herrTitulo(column, Icono::Enviar, kHerrAzul, u"Prestar Herramienta"_s, caja);
    auto *nombre = etiquetaTexto(rowText(herramienta, u"nombre"_s), 15, 800, AppTheme::textoPrincipal(), caja, true);
    nombre->setObjectName(u"nombreHerramientaDialogo"_s);
    column->addWidget(nombre);
    column->addWidget(
        etiquetaTexto(u"Selecciona el mecánico responsable:"_s, 13, 600, AppTheme::textoPrincipal(), caja, true));
    // With no mechanics m_mecanico stays null and a note takes the place of the combo box. The
    // confirm button is disabled further down for the same reason.
    if (mecanicos.isEmpty()) {
        auto *nota = etiquetaTexto(
            u"No hay mecánicos registrados en el catálogo. Registra uno primero en el módulo de personal."_s, 13, 600,
            QColor(0xDC, 0x26, 0x26), caja, true);
        nota->setObjectName(u"sinMecanicos"_s);
        column->addWidget(nota);
    } else {
        m_mecanico = new QComboBox(caja);
        m_mecanico->setObjectName(u"comboMecanicoPrestamo"_s);
        // Added in the order of the rows, which the confirm handler relies on. The first item
        // added becomes the current one, so there is a choice from the start.
        for (const Row &m : mecanicos)
            m_mecanico->addItem(rowText(m, u"nombre"_s, u"Mecánico"_s), rowInt(m, u"id"_s));
        column->addWidget(m_mecanico);
    }
    m_folio = herrLinea(u"campoFolioPrestamo"_s, {}, caja);
    column->addLayout(herrConRotulo(u"Orden de Trabajo (Opcional ej: OT-104)"_s, m_folio, caja));
    m_notas = herrLinea(u"campoNotasPrestamo"_s, {}, caja);
    column->addLayout(herrConRotulo(u"Notas / Observaciones"_s, m_notas, caja));

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarPrestamo"_s, caja);
    auto *confirmar = BotonesDialogo::accion(u"Confirmar Préstamo"_s, u"btnConfirmarPrestamo"_s, kHerrAzul, caja);
    confirmar->setEnabled(!mecanicos.isEmpty());
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The callback is moved into the handler, so it must not be used in the constructor after this
    // point.
    connect(confirmar, &QPushButton::clicked, this, [this, prestar = std::move(prestar)] {
        if (!m_mecanico)
            return;
        // The index picks the row directly: with three mechanics and the second chosen, i is 1 and
        // m_mecanicos.at(1) is that person's row. at() needs a valid index, which holds because
        // the combo box exists only with at least one entry.
        const int i = m_mecanico->currentIndex();
        const Row &m = m_mecanicos.at(i);
        // Uses the same fallback as the list, so the name handed on is the one the user saw.
        const QString nombreMecanico = rowText(m, u"nombre"_s, u"Mecánico"_s);
        const QString notas = m_notas->text().trimmed();
        const QString folio = m_folio->text().trimmed();
        // The dialog closes before the loan is handed over. Whatever the callback shows, such as
        // an error message, then appears without the dialog in front of it, but a failed loan has
        // to be entered again.
        accept();
        prestar(rowInt(m, u"id"_s), nombreMecanico, notas, folio);
    });
    column->addSpacing(4);
    column->addLayout(BotonesDialogo::pie(cancelar, confirmar));
}

QRect PrestarHerramientaDialog::geometriaPanel(const QSize &area) const
{
    // Narrower than the tool form, which has rows with two fields side by side.
    return centradoSegunContenido(area, 460, 16);
}

// Receives just the tool's name to show. Which tool and which loan are being closed is known only
// to the callback, so the caller must bind those ids into it.
DevolverHerramientaDialog::DevolverHerramientaDialog(QWidget *parent, const QString &herramienta, Devolver devolver)
    : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoDevolverHerramienta"_s);
    QFrame *caja = panel();
    QVBoxLayout *column = herrPanel(caja, u"panelDevolver"_s);
    herrTitulo(column, Icono::PalomitaCirculo, kHerrVerde, u"Registrar Devolución"_s, caja);
    auto *nombre = etiquetaTexto(herramienta, 15, 800, AppTheme::textoPrincipal(), caja, true);
    nombre->setObjectName(u"nombreHerramientaDialogo"_s);
    column->addWidget(nombre);
    column->addWidget(
        etiquetaTexto(u"Estado en que regresa la herramienta:"_s, 13, 600, AppTheme::textoPrincipal(), caja, true));
    m_condicion = new QComboBox(caja);
    m_condicion->setObjectName(u"comboCondicionDevolucion"_s);
    // The text is for the user, the data is what goes to the callback. The first entry of the list
    // is the one selected when the dialog opens.
    for (const HerramientasInventario::Opcion &o : HerramientasInventario::condicionesDevolucion())
        m_condicion->addItem(o.texto, o.valor);
    column->addWidget(m_condicion);
    m_notas = herrLinea(u"campoNotasDevolucion"_s, {}, caja);
    column->addLayout(herrConRotulo(u"Observaciones de entrega"_s, m_notas, caja));

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarDevolucion"_s, caja);
    auto *recibir = BotonesDialogo::accion(u"Recibir en Almacén"_s, u"btnRecibirAlmacen"_s, kHerrVerde, caja);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Both values are copied out before accept(), and the callback runs after it. As with lending,
    // the form is already closed if the return then fails.
    connect(recibir, &QPushButton::clicked, this, [this, devolver = std::move(devolver)] {
        const QString condicion = m_condicion->currentData().toString();
        const QString notas = m_notas->text().trimmed();
        accept();
        devolver(condicion, notas);
    });
    column->addSpacing(4);
    column->addLayout(BotonesDialogo::pie(cancelar, recibir));
}

QRect DevolverHerramientaDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, 460, 16);
}
