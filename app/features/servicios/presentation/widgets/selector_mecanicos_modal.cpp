/*
 * Lets the user tick mechanics for an order, narrow them by text or level, and register a new one
 * without leaving the dialog. m_seleccion holds the loaded rows, the chosen ids and the level
 * filter; the widgets are only drawn from it. A search reloads through _cargarMecanicos, which
 * ends in redibujarLista, while a level chip or a tick redraws the rows already loaded. The two
 * pages, selector and creation form, are built once and switched by index. Accepting first
 * resolves the choice against the database, and show() then hands it to the caller when the dialog
 * finishes.
 */
#include "selector_mecanicos_modal.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/models/mecanico.h"
#include "theme/app_theme.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The widest the panel gets; geometriaPanel shrinks it on narrower areas.
constexpr int kAnchoSelector = 560;

// Takes the icon by its name, as the levels supply it, where Iconos::etiqueta takes the enum.
QLabel *iconoSelector(const QString &nombre, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Iconos::pixmapPorNombre(nombre, size, color));
    label->setStyleSheet(u"background: transparent; border: none;"_s);
    label->setFixedSize(size, size);
    return label;
}

QPushButton *botonSelector(const QString &texto, const QColor &fondo, const QColor &letra, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(AppTheme::fuente(13, 700));
    // Every button has a 1 px border so that all come out the same size: on white it is the thin
    // line colour, elsewhere the background's own colour, where it does not show. Hover and press
    // use a slightly darker background.
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                     "min-height: 38px; padding: 0px 14px; } "
                     "QPushButton:hover, QPushButton:pressed { background: %4; }"_s.arg(
                         fondo.name(), letra.name(), fondo == Qt::white ? AppTheme::lineaFina().name() : fondo.name(),
                         fondo.darker(106).name()));
    return b;
}

QLineEdit *campoSelector(const QString &sugerencia, QWidget *parent)
{
    auto *c = new QLineEdit(parent);
    c->setPlaceholderText(sugerencia);
    c->setFont(AppTheme::fuente(14));
    c->setMinimumHeight(40);
    return c;
}

void avisarFalloSelector(QWidget *anchor, const std::exception &e)
{
    // The raw error goes to the log and only the text meant for the user to the screen.
    qWarning() << "selector de mecánicos:" << e.what();
    SnackBar::show(anchor, mensajeParaUsuario(e), AppTheme::error());
}

} // namespace

SelectorMecanicosModal::SelectorMecanicosModal(QWidget *parent, const QList<qint64> &idsSeleccionados,
                                               const QString &titulo)
    : DialogoSuperpuesto(parent), m_seleccion(idsSeleccionados)
{
    setObjectName(u"selectorMecanicos"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelSelectorMecanicos"_s);
    caja->setStyleSheet(u"QFrame#panelSelectorMecanicos { background: white; border-radius: 18px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(10);

    // Header
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(Iconos::etiqueta(Icono::Ingeniero, 24, AppTheme::primario(), caja));
    // A long title is cut to fit between the icon and the buttons, so the tooltip set below
    // carries it whole.
    auto *tituloLabel = new EtiquetaElidida(titulo, caja);
    tituloLabel->setObjectName(u"tituloSelector"_s);
    tituloLabel->setFont(AppTheme::fuente(17, 800));
    tituloLabel->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoPrincipal().name()));
    tituloLabel->setToolTip(titulo);
    cabecera->addWidget(tituloLabel, 1);
    auto *nuevo = botonSelector(u"Nuevo"_s, AppTheme::verdeClaro(), AppTheme::primario(), caja);
    nuevo->setObjectName(u"botonNuevoMecanico"_s);
    nuevo->setIcon(Iconos::icon(Icono::Agregar, 18, AppTheme::primario()));
    connect(nuevo, &QPushButton::clicked, this, [this] { _abrirCrearMecanico(); });
    cabecera->addWidget(nuevo);
    auto *cerrar = new QPushButton(caja);
    cerrar->setObjectName(u"cerrarSelector"_s);
    cerrar->setFlat(true);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setStyleSheet(u"QPushButton { border: none; background: transparent; min-width: 32px; min-height: 32px; } "
                          "QPushButton:hover { background: #F3F4F6; border-radius: 16px; }"_s);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    cabecera->addWidget(cerrar);
    column->addLayout(cabecera);
    auto *sub = etiquetaTexto(u"Selecciona los técnicos según su nivel de experiencia"_s, 12, 500,
                              AppTheme::textoSecundario(), caja);
    sub->setWordWrap(true);
    column->addWidget(sub);

    m_paginas = new QStackedWidget(caja);
    // The order fixes the indices used elsewhere: 0 is the selector, 1 the creation form.
    m_paginas->addWidget(construirSelector());
    m_paginas->addWidget(construirCreacion());
    column->addWidget(m_paginas, 1);

    // These three use the chips, the counter, the accept button and the list area, so they must
    // come after construirSelector has made them.
    redibujarChips();
    redibujarContadores();
    _cargarMecanicos();
}

SelectorMecanicosModal *SelectorMecanicosModal::show(QWidget *parent, const QList<qint64> &idsSeleccionados,
                                                     Listo listo, const QString &titulo)
{
    auto *dialogo = new SelectorMecanicosModal(parent, idsSeleccionados, titulo);
    // The returned pointer is valid only until the dialog closes; a caller that keeps it needs a
    // QPointer.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The screen that opened the dialog may be destroyed first. The callback is likely to touch
    // it, so it is skipped when the screen is gone. A null parent has the same effect: listo is
    // never called.
    QPointer<QWidget> opener(parent);
    // finished comes after an accept and after a cancel alike, and the result code is ignored.
    // What tells them apart is resultado(), which _aceptar fills just before it accepts.
    connect(dialogo, &QDialog::finished, dialogo, [dialogo, opener, listo = std::move(listo)](int) {
        if (opener && listo)
            listo(dialogo->resultado());
    });
    // Returns at once instead of blocking, so the choice reaches the caller only through listo.
    dialogo->open();
    return dialogo;
}

QWidget *SelectorMecanicosModal::construirSelector()
{
    auto *pagina = new QWidget(m_paginas);
    pagina->setObjectName(u"paginaSelector"_s);
    auto *column = new QVBoxLayout(pagina);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *busqueda = new QHBoxLayout;
    busqueda->setSpacing(6);
    _searchCtrl = CampoBusqueda::preparar(campoSelector(u"Buscar mecánico por nombre, especialidad..."_s, pagina));
    _searchCtrl->setObjectName(u"buscarMecanico"_s);
    _searchCtrl->addAction(Iconos::icon(Icono::Buscar, 18, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    busqueda->addWidget(_searchCtrl, 1);
    m_limpiar = new QPushButton(pagina);
    m_limpiar->setObjectName(u"limpiarBusqueda"_s);
    m_limpiar->setFlat(true);
    m_limpiar->setIcon(Iconos::icon(Icono::Cerrar, 18, AppTheme::textoSecundario()));
    m_limpiar->setStyleSheet(u"QPushButton { border: none; background: transparent; min-width: 30px; } "
                             "QPushButton:hover { background: #F3F4F6; border-radius: 15px; }"_s);
    m_limpiar->hide();
    busqueda->addWidget(m_limpiar);
    column->addLayout(busqueda);
    // Each change of the text reads the database again: typing "ana" one letter at a time loads
    // three times.
    connect(_searchCtrl, &QLineEdit::textChanged, this, [this](const QString &texto) {
        m_limpiar->setVisible(!texto.isEmpty());
        _cargarMecanicos();
    });
    // clear() changes the text, so the handler above hides this button and reloads the full list
    // with no code of its own here.
    connect(m_limpiar, &QPushButton::clicked, _searchCtrl, &QLineEdit::clear);

    auto *chipsScroll = new QScrollArea(pagina);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A chip is 34 px high and the margins add 4, which leaves 12 px for the horizontal scroll bar
    // when the chips do not fit.
    chipsScroll->setFixedHeight(50);
    chipsScroll->setStyleSheet(u"QScrollArea { background: white; border: none; }"_s);
    chipsScroll->viewport()->setStyleSheet(u"background: white;"_s);
    m_chips = new QWidget(chipsScroll);
    m_chips->setObjectName(u"chipsNivel"_s);
    m_chips->setStyleSheet(u"QWidget#chipsNivel { background: white; }"_s);
    auto *fila = new QHBoxLayout(m_chips);
    fila->setContentsMargins(0, 2, 0, 2);
    fila->setSpacing(6);
    // The chip's text is also its key: it is passed to setFiltroNivel, compared with filtroNivel()
    // and turned back into a level by fromTipo. Showing a different text on a chip would break all
    // three.
    QStringList etiquetas{SeleccionMecanicos::kTodos};
    for (const NivelMecanico &n : NivelMecanico::todos())
        etiquetas << n.nombre();
    for (const QString &etiqueta : etiquetas) {
        auto *chip = new QPushButton(etiqueta, m_chips);
        chip->setObjectName(u"chipNivel"_s);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(AppTheme::fuente(12, 600));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Changing the level does not read the database again; it filters the rows in memory. The
        // chips are redrawn because Qt toggles a checkable button on each click, and pressing the
        // chosen chip again would otherwise leave it unchecked.
        connect(chip, &QPushButton::clicked, this, [this, etiqueta] {
            m_seleccion.setFiltroNivel(etiqueta);
            redibujarChips();
            redibujarLista();
        });
        fila->addWidget(chip);
    }
    fila->addStretch();
    chipsScroll->setWidget(m_chips);
    column->addWidget(chipsScroll);

    // Three states in a fixed order: 0 loading, 1 the notice, 2 the list. _cargarMecanicos and
    // redibujarLista choose among them by these numbers, so a page added in between would shift
    // them.
    m_area = new QStackedWidget(pagina);
    m_area->setObjectName(u"areaMecanicos"_s);
    auto *cargando = new QWidget(m_area);
    cargando->setObjectName(u"cargandoMecanicos"_s);
    auto *c = new QVBoxLayout(cargando);
    c->addStretch();
    c->addWidget(new CirculoProgreso(32, cargando), 0, Qt::AlignCenter);
    c->addStretch();
    m_area->addWidget(cargando);

    auto *vacio = new QWidget(m_area);
    vacio->setObjectName(u"sinMecanicos"_s);
    auto *v = new QVBoxLayout(vacio);
    v->addStretch();
    v->addWidget(iconoSelector(u"person_off"_s, 44, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignCenter);
    // Kept as a member because redibujarLista changes the text between nothing found and list not
    // readable.
    m_textoVacio = etiquetaTexto(u"No se encontraron técnicos registrados o activos."_s, 13, 600,
                                 AppTheme::textoSecundario(), vacio);
    m_textoVacio->setObjectName(u"textoSinMecanicos"_s);
    m_textoVacio->setWordWrap(true);
    m_textoVacio->setAlignment(Qt::AlignCenter);
    v->addWidget(m_textoVacio);
    auto *registrar = botonSelector(u"Registrar Técnico"_s, AppTheme::primario(), Qt::white, vacio);
    registrar->setObjectName(u"registrarTecnico"_s);
    registrar->setIcon(Iconos::icon(Icono::Agregar, 18, Qt::white));
    connect(registrar, &QPushButton::clicked, this, [this] { _abrirCrearMecanico(); });
    v->addWidget(registrar, 0, Qt::AlignCenter);
    v->addStretch();
    m_area->addWidget(vacio);

    auto *scroll = new QScrollArea(m_area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea { background: white; border: none; }"_s);
    scroll->viewport()->setStyleSheet(u"background: white;"_s);
    // Parent of all the cards; redibujarLista empties and refills its layout, while the widget
    // itself stays in the scroll area.
    m_lista = new QWidget(scroll);
    m_lista->setObjectName(u"listaMecanicos"_s);
    m_lista->setStyleSheet(u"QWidget#listaMecanicos { background: white; }"_s);
    m_listaLayout = new QVBoxLayout(m_lista);
    m_listaLayout->setContentsMargins(2, 2, 6, 2);
    m_listaLayout->setSpacing(8);
    scroll->setWidget(m_lista);
    m_area->addWidget(scroll);
    column->addWidget(m_area, 1);

    // Footer
    auto *pie = new QHBoxLayout;
    pie->setSpacing(8);
    // Created with no text, like the accept button; redibujarContadores writes both.
    m_badge = etiquetaTexto({}, 12, 700, AppTheme::primario(), pagina);
    m_badge->setObjectName(u"badgeSeleccionados"_s);
    m_badge->setStyleSheet(u"color: %1; background: %2; border-radius: 10px; padding: 4px 10px;"_s.arg(
        AppTheme::primario().name(), AppTheme::verdeClaro().name()));
    pie->addWidget(m_badge);
    pie->addStretch();
    auto *cancelar = botonSelector(u"Cancelar"_s, Qt::white, AppTheme::textoPrincipal(), pagina);
    cancelar->setObjectName(u"cancelarSelector"_s);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    pie->addWidget(cancelar);
    m_aceptar = botonSelector({}, AppTheme::primario(), Qt::white, pagina);
    m_aceptar->setObjectName(u"aceptarSelector"_s);
    m_aceptar->setIcon(Iconos::icon(Icono::Palomita, 18, Qt::white));
    // Not connected to accept() directly: the result has to be worked out first, and that can
    // fail.
    connect(m_aceptar, &QPushButton::clicked, this, [this] { _aceptar(); });
    pie->addWidget(m_aceptar);
    column->addLayout(pie);
    return pagina;
}

// The form is built once and reused, so _abrirCrearMecanico must reset each field whenever it is
// shown.
QWidget *SelectorMecanicosModal::construirCreacion()
{
    auto *pagina = new QWidget(m_paginas);
    pagina->setObjectName(u"paginaNuevoMecanico"_s);
    auto *column = new QVBoxLayout(pagina);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *titulo = new QHBoxLayout;
    titulo->addWidget(Iconos::etiqueta(Icono::AgregarPersona, 22, AppTheme::primario(), pagina));
    titulo->addWidget(etiquetaTexto(u"Nuevo Mecánico"_s, 16, 800, AppTheme::textoPrincipal(), pagina), 1);
    column->addLayout(titulo);

    // Adds a caption at the end of the column, so each call must come right before its field is
    // added.
    const auto rotulo = [pagina, column](const QString &texto) {
        column->addWidget(etiquetaTexto(texto, 12, 600, AppTheme::textoSecundario(), pagina));
    };
    rotulo(u"Nombre Completo *"_s);
    m_nombre = campoSelector({}, pagina);
    m_nombre->setObjectName(u"nombreMecanico"_s);
    column->addWidget(m_nombre);
    m_nombreError = etiquetaTexto(u"Requerido"_s, 12, 600, AppTheme::error(), pagina);
    m_nombreError->setObjectName(u"errorNombreMecanico"_s);
    m_nombreError->hide();
    column->addWidget(m_nombreError);
    // textEdited fires on the user's typing but not on clear(), so resetting the form has to hide
    // the message itself.
    connect(m_nombre, &QLineEdit::textEdited, m_nombreError, &QWidget::hide);
    rotulo(u"Teléfono / WhatsApp"_s);
    m_telefono = campoSelector({}, pagina);
    m_telefono->setObjectName(u"telefonoMecanico"_s);
    m_telefono->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_telefono);
    rotulo(u"Nivel de Experiencia *"_s);
    m_nivel = new QComboBox(pagina);
    m_nivel->setObjectName(u"nivelMecanico"_s);
    m_nivel->setFont(AppTheme::fuente(14));
    m_nivel->setMinimumHeight(40);
    // The items carry only the level's name. pintarNivel turns it back into a level, and
    // _guardarMecanico passes that same text on.
    for (const NivelMecanico &n : NivelMecanico::todos())
        m_nivel->addItem(QIcon(Iconos::pixmapPorNombre(n.icono(), 18, n.colorPrincipal())), n.nombre());
    // Set before the signal is connected, so the box below is not painted by this change; the
    // direct call to pintarNivel further down does it the first time.
    m_nivel->setCurrentText(NivelMecanico::tecnicoB().nombre());
    column->addWidget(m_nivel);
    m_nivelCaja = new QFrame(pagina);
    m_nivelCaja->setObjectName(u"cajaNivel"_s);
    auto *caja = new QHBoxLayout(m_nivelCaja);
    caja->setContentsMargins(10, 8, 10, 8);
    m_nivelIcono = new QLabel(m_nivelCaja);
    m_nivelIcono->setFixedSize(22, 22);
    caja->addWidget(m_nivelIcono, 0, Qt::AlignTop);
    m_nivelDescripcion = etiquetaTexto({}, 12, 500, AppTheme::textoPrincipal(), m_nivelCaja);
    m_nivelDescripcion->setObjectName(u"descripcionNivel"_s);
    m_nivelDescripcion->setWordWrap(true);
    caja->addWidget(m_nivelDescripcion, 1);
    column->addWidget(m_nivelCaja);
    // Shows what the chosen level means: the box takes its background colour, and the icon and
    // description change with it.
    const auto pintarNivel = [this] {
        const NivelMecanico &n = NivelMecanico::fromTipo(m_nivel->currentText());
        m_nivelCaja->setStyleSheet(
            u"QFrame#cajaNivel { background: %1; border-radius: 10px; }"_s.arg(n.colorFondo().name()));
        m_nivelIcono->setPixmap(Iconos::pixmapPorNombre(n.icono(), 22, n.colorPrincipal()));
        m_nivelDescripcion->setText(n.descripcion());
    };
    connect(m_nivel, &QComboBox::currentTextChanged, this, pintarNivel);
    pintarNivel();
    rotulo(u"Especialidad / Notas"_s);
    m_especialidad = campoSelector({}, pagina);
    m_especialidad->setObjectName(u"especialidadMecanico"_s);
    column->addWidget(m_especialidad);
    column->addStretch();

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    auto *cancelar = botonSelector(u"Cancelar"_s, Qt::white, AppTheme::textoPrincipal(), pagina);
    cancelar->setObjectName(u"cancelarNuevoMecanico"_s);
    // Only switches the page; the typed text is dropped when the form is next opened.
    connect(cancelar, &QPushButton::clicked, this, [this] { m_paginas->setCurrentIndex(0); });
    pie->addWidget(cancelar);
    auto *guardar = botonSelector(u"Guardar"_s, AppTheme::primario(), Qt::white, pagina);
    guardar->setObjectName(u"guardarNuevoMecanico"_s);
    guardar->setIcon(Iconos::icon(Icono::GuardarCopia, 18, Qt::white));
    connect(guardar, &QPushButton::clicked, this, [this] { _guardarMecanico(); });
    pie->addWidget(guardar);
    column->addLayout(pie);
    return pagina;
}

// The height depends on the area and not on the content, so the panel does not jump as the list
// grows or shrinks. An area of 400 by 800 has a margin of 10 and gives a 380 by 720 panel at (10,
// 40). One of 1200 by 700 has a margin of 24 and gives 560 by 652 at (320, 24).
QRect SelectorMecanicosModal::geometriaPanel(const QSize &area) const
{
    const int margen = area.width() < 600 ? 10 : 24;
    const int ancho = qMin(kAnchoSelector, area.width() - 2 * margen);
    const int alto = qMin(720, area.height() - 2 * margen);
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

// Takes the press without passing it to the base class. The ways out are the buttons and whatever
// keys the dialog handles.
void SelectorMecanicosModal::mousePressEvent(QMouseEvent *event)
{
    // A tap outside must not throw away the choice.
    event->accept();
}

void SelectorMecanicosModal::_cargarMecanicos()
{
    m_area->setCurrentIndex(0);
    try {
        // Runs on this thread with the text now in the search box, so control returns here only
        // once the rows are read or the read has failed.
        m_seleccion.cargar(DatabaseHelper::instance().taller(), _searchCtrl->text());
        // Reached only when cargar did not throw, so a successful reload clears an earlier
        // failure.
        m_falloCarga = false;
    } catch (const std::exception &e) {
        // The rows of the previous load stay; the notice says the list could not be read.
        m_falloCarga = true;
        avisarFalloSelector(this, e);
    }
    // Outside the try on purpose: it also runs after a failure and picks the page to show, since
    // otherwise the area would stay on the loading one.
    redibujarLista();
}

void SelectorMecanicosModal::redibujarChips()
{
    for (auto *chip : m_chips->findChildren<QPushButton *>(u"chipNivel"_s)) {
        // The state comes from the filter and not from the button, which makes this method safe to
        // call at any moment to bring the chips back in line.
        const bool elegido = chip->text() == m_seleccion.filtroNivel();
        chip->setChecked(elegido);
        // The grey of the "all" chip, which belongs to no level and therefore has no icon either.
        QColor color = QColor(0x37, 0x41, 0x51);
        QString nombreIcono;
        if (chip->text() != SeleccionMecanicos::kTodos) {
            const NivelMecanico &n = NivelMecanico::fromTipo(chip->text());
            color = n.colorPrincipal();
            nombreIcono = n.icono();
        }
        // The chosen chip is filled with the level's colour, so an icon in that colour would
        // vanish on it; it turns white instead.
        if (!nombreIcono.isEmpty())
            chip->setIcon(QIcon(Iconos::pixmapPorNombre(nombreIcono, 16, elegido ? QColor(Qt::white) : color)));
        chip->setStyleSheet(
            elegido ? u"QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 16px; "
                      "padding: 5px 12px; font-weight: 700; } QPushButton:hover { background: %1; }"_s.arg(color.name())
                    : u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
                      "padding: 5px 12px; } QPushButton:hover { background: #F3F4F6; }"_s.arg(
                          AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
        chip->setMinimumHeight(0);
        // Measured after the style and icon are set, because the chosen chip's text is bolder and
        // wider. The size is fixed, so it has to be worked out again on every redraw: a hint of 70
        // gives a chip 78 wide.
        chip->setFixedSize(chip->sizeHint().width() + 8, 34);
    }
}

void SelectorMecanicosModal::redibujarContadores()
{
    // Both texts come from one count: with three chosen they read "3 sel." and "Aceptar (3)".
    const int n = m_seleccion.cuenta();
    m_badge->setText(u"%1 sel."_s.arg(n));
    m_aceptar->setText(u"Aceptar (%1)"_s.arg(n));
}

void SelectorMecanicosModal::redibujarLista()
{
    // Taking an item out of a layout destroys neither the item nor its widget, so both are
    // released by hand. The widget goes through deleteLater, as one of its own events may still be
    // in progress.
    while (QLayoutItem *item = m_listaLayout->takeAt(0)) {
        // The stretch at the end of the list is an item without a widget.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const Rows filas = m_seleccion.filtrados();
    // Only a failed read with no rows at all gets this message. If an earlier load left five rows,
    // they go on through the filter and are shown as usual.
    if (m_falloCarga && m_seleccion.mecanicos().isEmpty()) {
        m_textoVacio->setText(u"No se pudo leer la lista de técnicos."_s);
        m_area->setCurrentIndex(1);
        return;
    }
    // Covers a list with no rows as well as a search or level that matches none, so the same page
    // offers to register a technician in both cases.
    if (filas.isEmpty()) {
        m_textoVacio->setText(u"No se encontraron técnicos registrados o activos."_s);
        m_area->setCurrentIndex(1);
        return;
    }
    for (const Row &fila : filas)
        m_listaLayout->addWidget(tarjeta(fila, m_lista));
    // Takes up the spare height, so a few cards stay at the top instead of spreading over the
    // area.
    m_listaLayout->addStretch();
    m_area->setCurrentIndex(2);
}

// Builds one card from a row, its ticked look fixed at this moment. A change of choice does not
// update the card; the whole list is drawn again.
QWidget *SelectorMecanicosModal::tarjeta(const Row &fila, QWidget *parent)
{
    const qint64 id = rowInt(fila, u"id"_s);
    const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(fila, u"tipo_nivel"_s));
    const bool elegido = m_seleccion.seleccionado(id);
    auto *card = new Pulsable(parent);
    card->setObjectName(u"tarjetaMecanico"_s);
    card->setProperty("mecanicoId", id);
    card->setCursor(Qt::PointingHandCursor);
    card->setStyleSheet(
        elegido ? u"QFrame#tarjetaMecanico { background: %1; border: 2px solid %2; border-radius: 12px; }"_s.arg(
                      nivel.colorFondo().name(), nivel.colorPrincipal().name())
                : u"QFrame#tarjetaMecanico { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
                      AppTheme::lineaFina().name()));
    auto *fila1 = new QHBoxLayout(card);
    fila1->setContentsMargins(10, 10, 12, 10);
    fila1->setSpacing(10);
    auto *check = new QCheckBox(card);
    check->setObjectName(u"checkMecanico"_s);
    // Set before the toggled signal is connected at the end, so drawing a chosen card is not taken
    // for the user ticking it.
    check->setChecked(elegido);
    // Ticked is a box filled in the level's colour, unticked an empty frame of it.
    check->setStyleSheet(
        u"QCheckBox { background: transparent; border: none; } "
        "QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid %1; border-radius: 5px; "
        "background: white; } QCheckBox::indicator:checked { background: %1; }"_s.arg(nivel.colorPrincipal().name()));
    fila1->addWidget(check, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(6);
    const QString nombre = rowText(fila, u"nombre"_s).trimmed();
    // A row whose name is blank still gets a card with a readable label, so it can be chosen like
    // the others.
    auto *nombreLabel =
        etiquetaTexto(nombre.isEmpty() ? u"Sin nombre"_s : nombre, 14, 700, AppTheme::textoPrincipal(), card);
    nombreLabel->setObjectName(u"nombreMecanico"_s);
    nombreLabel->setWordWrap(true);
    cabeza->addWidget(nombreLabel, 1);
    auto *badge = new QFrame(card);
    badge->setObjectName(u"badgeNivel"_s);
    badge->setStyleSheet(
        u"QFrame#badgeNivel { background: %1; border-radius: 9px; }"_s.arg(nivel.colorPrincipal().name()));
    auto *b = new QHBoxLayout(badge);
    b->setContentsMargins(6, 2, 8, 2);
    b->setSpacing(3);
    b->addWidget(iconoSelector(nivel.icono(), 14, Qt::white, badge));
    auto *nivelLabel = etiquetaTexto(nivel.nombre(), 11, 700, Qt::white, badge);
    nivelLabel->setObjectName(u"nivelMecanicoTarjeta"_s);
    b->addWidget(nivelLabel);
    cabeza->addWidget(badge, 0, Qt::AlignTop);
    textos->addLayout(cabeza);
    const QString descripcion = rowText(fila, u"descripcion_nivel"_s).trimmed();
    // A description stored with the mechanic wins over the general one of the level.
    auto *desc = etiquetaTexto(descripcion.isEmpty() ? nivel.descripcion() : descripcion, 12, 500,
                               AppTheme::textoSecundario(), card);
    desc->setWordWrap(true);
    textos->addWidget(desc);
    // Adds an icon and a text as one more line under the description. It is called only for data
    // that is not blank, so a card without phone or speciality has no empty lines.
    const auto linea = [card, textos](const QString &nombreIcono, const QString &texto, bool cursiva) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(iconoSelector(nombreIcono, 14, AppTheme::textoSecundario(), card));
        auto *t = etiquetaTexto(texto, 12, 500, AppTheme::textoSecundario(), card);
        QFont f = t->font();
        f.setItalic(cursiva);
        t->setFont(f);
        t->setWordWrap(true);
        h->addWidget(t, 1);
        textos->addLayout(h);
    };
    const QString especialidad = rowText(fila, u"especialidad"_s).trimmed();
    if (!especialidad.isEmpty())
        linea(u"star"_s, u"Especialidad: "_s + especialidad, true);
    const QString telefono = rowText(fila, u"telefono"_s).trimmed();
    if (!telefono.isEmpty())
        linea(u"phone"_s, telefono, false);
    fila1->addLayout(textos, 1);

    // The list is redrawn after the current event, never under the widget that sent it.
    const auto cambiar = [this, id](bool marcado) {
        // The choice and the counters change at once; only the rebuilding of the cards waits.
        m_seleccion.marcar(id, marcado);
        redibujarContadores();
        // With the dialog as context, a queued redraw is dropped if the dialog is destroyed first.
        // Several quick taps queue several redraws, each drawn from the choice as it then stands.
        QMetaObject::invokeMethod(
            this, [this] { redibujarLista(); }, Qt::QueuedConnection);
    };
    // Asks for the current state on each tap and does not use elegido, which dates from when the
    // card was drawn: a second tap before the redraw must undo the first.
    card->setAccion([this, id, cambiar] { cambiar(!m_seleccion.seleccionado(id)); });
    // The box passes its own new state. A tap on the card goes straight to cambiar without
    // touching the box, so one tap does not mark twice.
    connect(check, &QCheckBox::toggled, this, cambiar);
    return card;
}

void SelectorMecanicosModal::_abrirCrearMecanico()
{
    m_nombre->clear();
    m_telefono->clear();
    m_especialidad->clear();
    m_nombreError->hide();
    // Back to the same starting level as when the form was built. If another level was left
    // selected, the change signal repaints the description too.
    m_nivel->setCurrentText(NivelMecanico::tecnicoB().nombre());
    m_paginas->setCurrentIndex(1);
    // Comes after the page switch, as the field is on the page that has just been brought up.
    m_nombre->setFocus();
}

void SelectorMecanicosModal::_guardarMecanico()
{
    // The name is the only field checked here, and spaces alone do not count as one. The trimming
    // is for this test; crear receives the texts as typed.
    if (m_nombre->text().trimmed().isEmpty()) {
        m_nombreError->show();
        return;
    }
    try {
        m_seleccion.crear(DatabaseHelper::instance().taller(), m_nombre->text(), m_telefono->text(),
                          m_nivel->currentText(), m_especialidad->text());
    } catch (const std::exception &e) {
        // The form keeps what was typed.
        avisarFalloSelector(this, e);
        return;
    }
    m_paginas->setCurrentIndex(0);
    // Drawn again because crear works on the same selection object, so any change it makes to the
    // choice shows in the count.
    redibujarContadores();
    // Reads the list again to include the new mechanic. The search text and the level chip stay as
    // they were, so they still decide which cards are shown.
    _cargarMecanicos();
}

void SelectorMecanicosModal::_aceptar()
{
    try {
        // If this throws, m_resultado is not assigned and the dialog stays open with the choice
        // intact, so the user can try again.
        m_resultado = m_seleccion.resultado(DatabaseHelper::instance().taller());
    } catch (const std::exception &e) {
        // Handing back a partial set would drop mechanics from the order.
        avisarFalloSelector(this, e);
        return;
    }
    // Must come last: it emits finished, and the handler in show() reads the result at that
    // moment.
    accept();
}
