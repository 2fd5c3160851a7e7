/*
 * Lists the cash concepts of one type, adds new ones and switches existing ones on or off. m_tipo
 * decides which rows are read, which type a new concept gets and which colour marks the panel. The
 * database leads: an addition or a switch is written first, then _cargarConceptos rereads the rows
 * into m_conceptos and _pintarLista rebuilds the widgets from them. The optional callback runs
 * after a successful write, not after a change of type. Exceptions from the store end here as a
 * snack bar.
 */
#include "features/tienda_pos/presentation/catalogo_conceptos_dialog.h"

#include "database/caja/caja_db.h"
#include "database/database_helper.h"
#include "features/tienda_pos/presentation/caja_estilo.h"
#include "theme/app_theme.h"
#include "widgets/circulo_progreso.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kConceptosAnchoMaximo = 480;
constexpr int kConceptosAltoMaximo = 600;
// Page indexes of m_paginas. The values follow the order of the addWidget calls in the
// constructor, so a page added or moved there must be added or moved here too.
enum { kConceptosCarga, kConceptosLista, kConceptosVacio, kConceptosFallo };

// Wraps one centred message in a page of its own; the empty list and the failed load both use it.
QWidget *conceptosAviso(const QString &t, const QString &nombre, const QColor &color, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *c = new QVBoxLayout(w);
    auto *l = CajaEstilo::texto(t, 14, 600, color, w, nombre, true);
    l->setAlignment(Qt::AlignCenter);
    c->addWidget(l);
    return w;
}
} // namespace

// Any initial type other than "entrada", an empty string included, becomes "salida", so m_tipo
// holds one of the two values that the later comparisons tell apart.
CatalogoConceptosDialog::CatalogoConceptosDialog(QWidget *parent, const QString &tipoInicial,
                                                 std::function<void()> onConceptosActualizados)
    : DialogoSuperpuesto(parent), m_tipo(tipoInicial == u"entrada"_s ? u"entrada"_s : u"salida"_s),
      m_onConceptosActualizados(std::move(onConceptosActualizados))
{
    // Enter stays with the field it is typed in; it never closes the dialog.
    setEnterEnLosCampos(true);
    setObjectName(u"catalogoConceptosDialog"_s);
    setWindowTitle(u"Catálogo de Conceptos"_s);
    QFrame *card = panel();
    card->setObjectName(u"panelConceptos"_s);
    card->setStyleSheet(u"QFrame#panelConceptos { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(Iconos::baldosa(Icono::Categoria, 22, AppTheme::primario(), 40, 10, card));
    header->addWidget(CajaEstilo::texto(u"Catálogo de Conceptos"_s, 18, 800, AppTheme::textoPrincipal(), card), 1);
    auto *cerrar = CajaEstilo::botonCerrar(card);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(cerrar);
    column->addLayout(header);

    m_segSalida = new QPushButton(u"Salidas / Gastos"_s, card);
    m_segSalida->setObjectName(u"segSalida"_s);
    m_segEntrada = new QPushButton(u"Ingresos / Entradas"_s, card);
    m_segEntrada->setObjectName(u"segEntrada"_s);
    auto *selector = CajaEstilo::barraSegmentos(u"selectorTipo"_s, {m_segSalida, m_segEntrada}, card);
    connect(m_segSalida, &QPushButton::clicked, this, [this] { _cambiarTipo(u"salida"_s); });
    connect(m_segEntrada, &QPushButton::clicked, this, [this] { _cambiarTipo(u"entrada"_s); });
    column->addWidget(selector);

    auto *alta = new QHBoxLayout;
    alta->setSpacing(8);
    m_campoNuevo = new QLineEdit(card);
    m_campoNuevo->setObjectName(u"campoNuevoConcepto"_s);
    m_campoNuevo->setPlaceholderText(u"Nuevo concepto (ej. Papelería)"_s);
    m_campoNuevo->setStyleSheet(u"QLineEdit { padding: 8px 12px; border-radius: 10px; }"_s);
    connect(m_campoNuevo, &QLineEdit::returnPressed, this, &CatalogoConceptosDialog::_agregarConcepto);
    alta->addWidget(m_campoNuevo, 1);
    m_btnAgregar = new QPushButton(card);
    m_btnAgregar->setObjectName(u"btnAgregarConcepto"_s);
    m_btnAgregar->setToolTip(u"Agregar concepto"_s);
    m_btnAgregar->setCursor(Qt::PointingHandCursor);
    m_btnAgregar->setFixedSize(44, 44);
    connect(m_btnAgregar, &QPushButton::clicked, this, &CatalogoConceptosDialog::_agregarConcepto);
    alta->addWidget(m_btnAgregar);
    column->addLayout(alta);

    m_paginas = new QStackedWidget(card);
    auto *carga = new QWidget(m_paginas);
    auto *cargaColumna = new QVBoxLayout(carga);
    cargaColumna->addWidget(new CirculoProgreso(32, carga), 0, Qt::AlignCenter);
    m_paginas->addWidget(carga);
    auto *scroll = CajaEstilo::pagina(m_paginas);
    m_lista = new QWidget(scroll);
    // In place before it fills: moving a filled page into the scroll area costs as much again.
    scroll->setWidget(m_lista);
    m_lista->setObjectName(u"listaConceptos"_s);
    m_lista->setStyleSheet(u"QWidget#listaConceptos { background: white; }"_s);
    m_columnaLista = new QVBoxLayout(m_lista);
    m_columnaLista->setContentsMargins(0, 0, 6, 0);
    m_columnaLista->setSpacing(0);
    // This stretch stays the last item of the column for good: it pushes a short list to the top,
    // and _pintarLista counts on it when clearing and inserting.
    m_columnaLista->addStretch(1);
    m_paginas->addWidget(scroll);
    m_paginas->addWidget(
        conceptosAviso(u"No hay conceptos registrados"_s, u"sinConceptos"_s, AppTheme::textoSecundario(), m_paginas));
    m_paginas->addWidget(
        conceptosAviso(u"No se pudieron cargar los conceptos. Cambia de tipo o vuelve a abrir el catálogo."_s,
                       u"falloConceptos"_s, CajaEstilo::rojo(), m_paginas));
    column->addWidget(m_paginas, 1);

    auto *listo = new QPushButton(u"Listo"_s, card);
    listo->setObjectName(u"btnListo"_s);
    listo->setStyleSheet(u"QPushButton { border-radius: 12px; min-height: 44px; }"_s);
    connect(listo, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(listo);

    // These come last because they use the buttons, the page stack and the list column built
    // above. _cambiarTipo could not do this first load, as it returns at once when the type is
    // already the current one.
    _pintarTipo();
    _cargarConceptos();
}

QRect CatalogoConceptosDialog::geometriaPanel(const QSize &area) const
{
    return centrado(area, kConceptosAnchoMaximo, kConceptosAltoMaximo, 12);
}

// Restyles both segments and the add button from m_tipo. With "entrada", the entry segment turns
// white with green text, the other goes back to the soft grey look, and the add button becomes
// green; with "salida" the accent is red.
void CatalogoConceptosDialog::_pintarTipo()
{
    const bool salida = m_tipo == u"salida"_s;
    const QColor color = salida ? CajaEstilo::rojo() : CajaEstilo::verde();
    const auto segmento = [&color](QPushButton *b, bool elegido, Icono icono) {
        b->setIcon(Iconos::icon(icono, 18, elegido ? color : AppTheme::textoSecundario()));
        b->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; "
            "min-height: 36px; min-width: 0px; padding: 0px 8px; font-size: 13px; font-weight: 700; }"_s.arg(
                elegido ? u"white"_s : AppTheme::superficieSuave().name(),
                elegido ? color.name() : AppTheme::textoSecundario().name()));
    };
    segmento(m_segSalida, salida, Icono::FlechaArriba);
    segmento(m_segEntrada, !salida, Icono::FlechaAbajo);
    m_btnAgregar->setIcon(Iconos::icon(Icono::Agregar, 22, Qt::white));
    m_btnAgregar->setStyleSheet(
        u"QPushButton { background: %1; border: none; border-radius: 12px; min-height: 44px; "
        "max-height: 44px; min-width: 44px; max-width: 44px; padding: 0px; }"_s.arg(color.name()));
}

// Clicking the segment already chosen does nothing, so it does not retry a failed load; changing
// to the other type does. m_tipo must be set before the two calls, since both read it.
void CatalogoConceptosDialog::_cambiarTipo(const QString &tipo)
{
    if (tipo == m_tipo)
        return;
    m_tipo = tipo;
    _pintarTipo();
    _cargarConceptos();
}

// Rereads the rows of m_tipo and leaves the stack on the list, the empty notice or the failure
// page. It catches the store's exception itself, so callers carry on after it even when the read
// failed.
void CatalogoConceptosDialog::_cargarConceptos()
{
    m_paginas->setCurrentIndex(kConceptosCarga);
    try {
        m_conceptos = DatabaseHelper::instance().caja().getAllConceptosCaja(m_tipo);
    } catch (const std::exception &e) {
        // Rows of the earlier load or type must not pass for the current ones. Their widgets
        // remain in the hidden list page until the next _pintarLista.
        m_conceptos.clear();
        m_paginas->setCurrentIndex(kConceptosFallo);
        SnackBar::show(this, u"No se pudieron cargar los conceptos. "_s + mensajeParaUsuario(e, u"Intenta de nuevo."_s),
                       CajaEstilo::rojo());
        return;
    }
    _pintarLista();
}

// Rebuilds all the rows instead of updating them in place. A switch click arrives here through
// _toggleActivo while that row's checkbox is still emitting its signal, so an immediate delete of
// the old rows would destroy the sender in the middle of its own call.
void CatalogoConceptosDialog::_pintarLista()
{
    // Stops at one item to spare the final stretch: with three rows the count is 4, and three
    // items are taken. takeAt hands over the layout item, which is deleted here apart from its
    // widget.
    while (m_columnaLista->count() > 1) {
        QLayoutItem *item = m_columnaLista->takeAt(0);
        CajaEstilo::descartar(item->widget());
        delete item;
    }
    int posicion = 0;
    for (const Row &c : std::as_const(m_conceptos)) {
        const qint64 id = rowInt(c, u"id"_s);
        const QString nombre = rowText(c, u"nombre"_s);
        // Only 1 counts as active; any other value gives a lighter, struck-through name and an
        // unchecked box.
        const bool activo = rowInt(c, u"is_activo"_s) == 1;
        auto *fila = new QFrame(m_lista);
        fila->setObjectName(u"filaConcepto"_s);
        fila->setStyleSheet(
            u"QFrame#filaConcepto { border: none; border-bottom: 1px solid %1; }"_s.arg(AppTheme::lineaFina().name()));
        auto *row = new QHBoxLayout(fila);
        row->setContentsMargins(4, 8, 4, 8);
        auto *etiqueta = CajaEstilo::texto(nombre, 14, activo ? 600 : 400,
                                           activo ? AppTheme::textoPrincipal() : AppTheme::textoSugerencia(), fila,
                                           u"nombreConcepto"_s, true);
        QFont f = etiqueta->font();
        f.setStrikeOut(!activo);
        etiqueta->setFont(f);
        row->addWidget(etiqueta, 1);
        auto *interruptor = new QCheckBox(fila);
        interruptor->setObjectName(u"switchConcepto"_s);
        interruptor->setChecked(activo);
        interruptor->setCursor(Qt::PointingHandCursor);
        interruptor->setToolTip(activo ? u"Desactivar"_s : u"Activar"_s);
        // The switch shows what is stored: it moves only with the reload after the update.
        connect(interruptor, &QCheckBox::clicked, this, [this, interruptor, id, nombre, activo] {
            // By the time clicked arrives the box has already flipped, so it is put back first.
            // setChecked does not emit clicked, so this handler is not entered again.
            interruptor->setChecked(activo);
            _toggleActivo(id, nombre, activo);
        });
        row->addWidget(interruptor);
        // Inserting at 0, 1, 2 and so on keeps the order of the query and leaves the stretch below
        // the rows.
        m_columnaLista->insertWidget(posicion++, fila);
    }
    m_paginas->setCurrentIndex(m_conceptos.isEmpty() ? kConceptosVacio : kConceptosLista);
}

// Serves both the add button and Enter in the field. The new concept takes the type shown at that
// moment.
void CatalogoConceptosDialog::_agregarConcepto()
{
    // "  Papelería " is stored as "Papelería"; a name of nothing but spaces is ignored without a
    // message.
    const QString nombre = m_campoNuevo->text().trimmed();
    if (nombre.isEmpty())
        return;
    try {
        DatabaseHelper::instance().caja().insertConceptoCaja(nombre, m_tipo);
    } catch (const std::exception &e) {
        // The typed name stays for another try.
        SnackBar::show(this, u"No se pudo agregar el concepto. "_s + mensajeParaUsuario(e, u"Intenta de nuevo."_s),
                       CajaEstilo::rojo());
        return;
    }
    // Cleared only after the insert went through. The callback then runs even if the reload fails,
    // because the new concept is already stored.
    m_campoNuevo->clear();
    _cargarConceptos();
    if (m_onConceptosActualizados)
        m_onConceptosActualizados();
}

// `activo` is the state before the click, as the row was painted, and the opposite is written:
// true sends 0, false sends 1. The name goes along unchanged because the update call takes it too.
void CatalogoConceptosDialog::_toggleActivo(qint64 id, const QString &nombre, bool activo)
{
    try {
        DatabaseHelper::instance().caja().updateConceptoCaja(id, activo ? 0 : 1, nombre);
    } catch (const std::exception &e) {
        SnackBar::show(this, u"No se pudo cambiar el concepto. "_s + mensajeParaUsuario(e, u"Intenta de nuevo."_s),
                       CajaEstilo::rojo());
        // Reloads after a failure as well, so the list shows what the store holds now; the
        // callback is skipped, since this call reported no change.
        _cargarConceptos();
        return;
    }
    _cargarConceptos();
    if (m_onConceptosActualizados)
        m_onConceptosActualizados();
}
