/*
 * Books or edits an appointment in a form whose values live in m_estado, not in the widgets. A
 * choice made by the user is written to m_estado and then pintar() redraws the fields from it, so
 * what is shown follows the state; the free text of the reason is the exception and is only
 * written back. Each pintar() also asks for a check of the chosen time against the agenda, whose
 * result goes to the banner. _guardar() stores the state, closes the form and then announces the
 * saved row through guardada.
 */
#include "features/servicios/presentation/cita_form_dialog.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/models/mecanico.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/selector_fecha.h"
#include "widgets/selector_hora.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the banner's title when it is built and by mostrarBanner() when it reports an overlap.
const QColor kCitaAmbar(0xB4, 0x53, 0x09);

QLabel *citaEncabezado(const QString &texto, QWidget *parent)
{
    return etiquetaTexto(texto, 13, 700, AppTheme::textoPrincipal(), parent, true);
}

// Has no margins of its own, so that the sections line up; the gap between them comes from the
// body's layout.
QVBoxLayout *citaSeccion(QWidget *seccion)
{
    auto *v = new QVBoxLayout(seccion);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    return v;
}

QPushButton *citaBotonCampo(Icono icono, const QString &nombre, QWidget *parent)
{
    auto *boton = new QPushButton(parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setIcon(Iconos::icon(icono, 18, AppTheme::primario()));
    boton->setMinimumHeight(42);
    boton->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid #D1D5DB; border-radius: 10px; "
                         "padding: 0px 12px; font-size: 14px; font-weight: 600; text-align: left; }"_s.arg(
                             AppTheme::textoPrincipal().name()));
    return boton;
}

// The checked look marks the chosen duration; pintarHorario() decides which chip has it.
const QString kCitaChipCss =
    u"QPushButton { background: white; color: #374151; border: 1px solid #D1D5DB; border-radius: 16px; "
    "min-height: 30px; padding: 0px 12px; font-size: 13px; font-weight: 600; } "
    "QPushButton:checked { background: #0B4633; color: white; border-color: #0B4633; }"_s;

} // namespace

// Takes over the state, which already says whether this is a new appointment or an edit; that
// choice sets the title and the text of the save button. Title, error line and buttons stay
// outside the scroll area, so they remain in view when the body scrolls.
CitaFormDialog::CitaFormDialog(QWidget *parent, CitaFormEstado estado) : DialogoSuperpuesto(parent), m_estado(std::move(estado))
{
    setObjectName(u"citaFormDialog"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelCitaForm"_s);
    caja->setStyleSheet(u"QFrame#panelCitaForm { background: white; border-radius: 20px; } "
                        "QComboBox, QPlainTextEdit { background: white; border: 1px solid #D1D5DB; border-radius: 10px; "
                        "padding: 4px 10px; font-size: 14px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::CalendarioMes, 22, AppTheme::primario(), 40, 20, caja));
    auto *texto = etiquetaTexto(m_estado.edicion() ? u"Editar Cita "_s + m_estado.folio() : u"Agendar Nueva Cita"_s,
                                18, 800, AppTheme::textoPrincipal(), caja, true);
    texto->setObjectName(u"tituloCitaForm"_s);
    titulo->addWidget(texto, 1);
    column->addLayout(titulo);

    m_scroll = new QScrollArea(caja);
    m_scroll->setObjectName(u"cuerpoCitaForm"_s);
    // The body follows the width of the scroll area, and with no horizontal bar its long texts
    // wrap instead of running off to the side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *cuerpo = new QWidget(m_scroll);
    cuerpo->setObjectName(u"cuerpo"_s);
    cuerpo->setStyleSheet(u"QWidget#cuerpo { background: white; }"_s);
    auto *v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(0, 0, 6, 0);
    v->setSpacing(14);
    // The builders only create widgets and connect them. All six must run before pintar(), which
    // touches fields from nearly every section.
    v->addWidget(_buildCliente(cuerpo));
    v->addWidget(_buildMoto(cuerpo));
    v->addWidget(_buildMecanico(cuerpo));
    v->addWidget(_buildHorario(cuerpo));
    v->addWidget(_buildBanner(cuerpo));
    v->addWidget(_buildServicio(cuerpo));
    v->addStretch(1);
    m_scroll->setWidget(cuerpo);
    column->addWidget(m_scroll, 1);

    m_error = etiquetaTexto({}, 12, 600, AppTheme::error(), caja, true);
    m_error->setObjectName(u"errorCitaForm"_s);
    // Hidden until mostrarError() has something to say, so it takes no room in the panel.
    m_error->hide();
    column->addWidget(m_error);

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarCita"_s, caja);
    auto *guardar =
        BotonesDialogo::accion(m_estado.edicion() ? u"Actualizar Cita"_s : u"Guardar Cita"_s, u"btnGuardarCita"_s,
                               AppTheme::primario(), caja, Iconos::icon(Icono::GuardarCopia, 18, Qt::white));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Goes to _guardar() and not to accept(), so a failed save leaves the form open with its
    // values.
    connect(guardar, &QPushButton::clicked, this, &CitaFormDialog::_guardar);
    column->addLayout(BotonesDialogo::pie(cancelar, guardar));
    // Fills the fields from the state for the first time and asks for the first agenda check,
    // which for an edit covers the time already booked.
    pintar();
}

// The tile stays without text here; pintarCliente() writes it and picks its colours.
QWidget *CitaFormDialog::_buildCliente(QWidget *parent)
{
    auto *seccion = new QWidget(parent);
    auto *v = citaSeccion(seccion);
    v->addWidget(citaEncabezado(u"1. Propietario / Cliente *"_s, seccion));
    m_clienteTile = new Pulsable([this] { _seleccionarCliente(); }, seccion);
    m_clienteTile->setObjectName(u"tileCliente"_s);
    auto *h = new QHBoxLayout(m_clienteTile);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(Iconos::etiqueta(Icono::Persona, 20, AppTheme::primario(), m_clienteTile));
    m_clienteTexto = etiquetaTexto({}, 14, 600, AppTheme::textoSecundario(), m_clienteTile, true);
    m_clienteTexto->setObjectName(u"textoCliente"_s);
    h->addWidget(m_clienteTexto, 1);
    h->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSecundario(), m_clienteTile));
    v->addWidget(m_clienteTile);
    return seccion;
}

// Keeps the section in a member because pintarMotos() hides all of it while no customer is chosen.
QWidget *CitaFormDialog::_buildMoto(QWidget *parent)
{
    m_motoSeccion = new QWidget(parent);
    auto *v = citaSeccion(m_motoSeccion);
    v->addWidget(citaEncabezado(u"2. Motocicleta *"_s, m_motoSeccion));
    m_sinMotos = etiquetaTexto(u"El cliente no tiene motos registradas."_s, 13, 600, AppTheme::error(), m_motoSeccion);
    m_sinMotos->setObjectName(u"sinMotos"_s);
    v->addWidget(m_sinMotos);
    m_motos = new QComboBox(m_motoSeccion);
    m_motos->setObjectName(u"comboMoto"_s);
    m_motos->setMinimumHeight(40);
    // activated comes from the user's choice alone, not from setCurrentIndex(), so the redraw it
    // starts cannot call it again. The id is read before pintar(), which empties and refills this
    // same list.
    connect(m_motos, &QComboBox::activated, this, [this](int i) {
        m_estado.seleccionarMoto(m_motos->itemData(i).toLongLong());
        pintar();
    });
    v->addWidget(m_motos);
    return m_motoSeccion;
}

QWidget *CitaFormDialog::_buildMecanico(QWidget *parent)
{
    auto *seccion = new QWidget(parent);
    auto *v = citaSeccion(seccion);
    v->addWidget(citaEncabezado(u"3. Técnico Mecánico Asignado"_s, seccion));
    m_mecanicos = new QComboBox(seccion);
    m_mecanicos->setObjectName(u"comboMecanico"_s);
    m_mecanicos->setMinimumHeight(40);
    m_mecanicos->setIconSize(QSize(18, 18));
    // The item's data is the mechanic's id, or 0 for the general workshop entry that
    // pintarMecanicos() puts first.
    connect(m_mecanicos, &QComboBox::activated, this, [this](int i) {
        m_estado.seleccionarMecanico(m_mecanicos->itemData(i).toLongLong());
        pintar();
    });
    v->addWidget(m_mecanicos);
    return seccion;
}

QWidget *CitaFormDialog::_buildHorario(QWidget *parent)
{
    auto *seccion = new QWidget(parent);
    auto *v = citaSeccion(seccion);
    v->addWidget(citaEncabezado(u"4. Fecha y Horario de la Cita *"_s, seccion));
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    m_btnFecha = citaBotonCampo(Icono::Calendario, u"btnFechaCita"_s, seccion);
    m_btnHora = citaBotonCampo(Icono::Hora, u"btnHoraCita"_s, seccion);
    connect(m_btnFecha, &QPushButton::clicked, this, &CitaFormDialog::_elegirFecha);
    connect(m_btnHora, &QPushButton::clicked, this, &CitaFormDialog::_elegirHora);
    botones->addWidget(m_btnFecha, 1);
    botones->addWidget(m_btnHora, 1);
    v->addLayout(botones);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(etiquetaTexto(u"Duración estimada: "_s, 13, 600, AppTheme::textoSecundario(), seccion));
    // m_chips ends up in the same order as duraciones(); pintarHorario() pairs the two by index,
    // so nothing else may be added to it.
    for (int minutos : CitaFormEstado::duraciones()) {
        auto *chip = new QPushButton(CitaFormEstado::etiquetaDuracion(minutos), seccion);
        chip->setObjectName(u"chipDuracion%1"_s.arg(minutos));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(kCitaChipCss);
        // A click flips a checkable button by itself. pintar() sets the chips again from the
        // state, so a click on the chosen one leaves it checked.
        connect(chip, &QPushButton::clicked, this, [this, minutos] {
            m_estado.duracion = minutos;
            pintar();
        });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch(1);
    v->addLayout(chips);
    return seccion;
}

QWidget *CitaFormDialog::_buildBanner(QWidget *parent)
{
    m_banner = new QFrame(parent);
    m_banner->setObjectName(u"bannerColision"_s);
    auto *h = new QHBoxLayout(m_banner);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    m_bannerIcono = new QLabel(m_banner);
    m_bannerIcono->setObjectName(u"iconoBanner"_s);
    m_bannerIcono->setAlignment(Qt::AlignTop);
    h->addWidget(m_bannerIcono, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_bannerTitulo = etiquetaTexto({}, 13, 800, kCitaAmbar, m_banner, true);
    m_bannerTitulo->setObjectName(u"tituloBanner"_s);
    m_bannerTexto = etiquetaTexto({}, 13, 500, AppTheme::textoPrincipal(), m_banner, true);
    m_bannerTexto->setObjectName(u"textoBanner"_s);
    textos->addWidget(m_bannerTitulo);
    textos->addWidget(m_bannerTexto);
    h->addLayout(textos, 1);
    // Gives the banner its icon, text and colours before the first check has answered. It must
    // come after the three labels are created, because mostrarBanner() writes to them.
    mostrarBanner({}, {});
    return m_banner;
}

QWidget *CitaFormDialog::_buildServicio(QWidget *parent)
{
    auto *seccion = new QWidget(parent);
    auto *v = citaSeccion(seccion);
    v->addWidget(citaEncabezado(u"Tipo de Servicio *"_s, seccion));
    m_tipo = new QComboBox(seccion);
    m_tipo->setObjectName(u"comboTipoServicio"_s);
    m_tipo->setMinimumHeight(40);
    // The options are loaded once; later pintar() only moves the selection among them.
    m_tipo->addItems(m_estado.opcionesTipoServicio());
    connect(m_tipo, &QComboBox::activated, this, [this](int i) {
        m_estado.tipoServicio = m_tipo->itemText(i);
        pintar();
    });
    v->addWidget(m_tipo);
    v->addSpacing(4);
    v->addWidget(citaEncabezado(u"Motivo o síntoma reportado por el cliente"_s, seccion));
    m_motivo = new QPlainTextEdit(seccion);
    m_motivo->setObjectName(u"campoMotivo"_s);
    m_motivo->setPlaceholderText(u"Ej. Traerá la moto porque hace ruido al frenar..."_s);
    // Room for two lines of the current font plus 24 px: with a line spacing of 18 px the field is
    // 60 px high. Longer text scrolls inside it.
    m_motivo->setFixedHeight(QFontMetrics(m_motivo->font()).lineSpacing() * 2 + 24);
    // Tab moves to the next field instead of entering a tab character, so the form can be filled
    // from the keyboard.
    m_motivo->setTabChangesFocus(true);
    // Set before the connection below, so loading the stored reason is not taken for typing.
    m_motivo->setPlainText(m_estado.motivo);
    // Typing the reason redraws nothing.
    connect(m_motivo, &QPlainTextEdit::textChanged, this, [this] { m_estado.motivo = m_motivo->toPlainText(); });
    v->addWidget(m_motivo);
    return seccion;
}

// Every change of the state other than the reason ends here. The panel is placed again because
// fields may have appeared or gone, and the agenda check comes last, for the values now shown. The
// reason is left alone, which keeps the cursor where the user is typing.
void CitaFormDialog::pintar()
{
    pintarCliente();
    pintarMotos();
    pintarMecanicos();
    pintarHorario();
    // A service type that is not in the list gives -1, and the combo then shows no selection
    // instead of a wrong one.
    const int tipo = m_tipo->findText(m_estado.tipoServicio);
    m_tipo->setCurrentIndex(tipo);
    recolocar();
    pedirColision();
}

void CitaFormDialog::pintarCliente()
{
    const std::optional<Row> &cliente = m_estado.cliente();
    if (cliente) {
        // Trimmed first, so a phone made of blanks also counts as missing and shows as "S/T".
        const QString telefono = rowText(*cliente, u"telefono"_s).trimmed();
        m_clienteTexto->setText(rowText(*cliente, u"nombre"_s) + u" · Tel: "_s +
                                (telefono.isEmpty() ? u"S/T"_s : telefono));
        m_clienteTexto->setFont(AppTheme::fuente(14, 700));
        m_clienteTexto->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::primario().name()));
        m_clienteTile->setStyleSheet(u"Pulsable#tileCliente { background: %1; border: 1px solid %2; border-radius: 12px; }"_s
                                         .arg(AppTheme::verdeClaro().name(), AppTheme::menta().name()));
    } else {
        m_clienteTexto->setText(u"Toca aquí para seleccionar cliente"_s);
        m_clienteTexto->setFont(AppTheme::fuente(14, 500));
        m_clienteTexto->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
        m_clienteTile->setStyleSheet(u"Pulsable#tileCliente { background: %1; border: 1px solid %2; border-radius: 12px; }"_s
                                         .arg(AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
    }
}

// Rebuilds the list from the state each time, since the motorcycles change with the customer.
// Three cases: no customer hides the section, a customer without motorcycles sees the notice in
// place of the combo, and otherwise the combo is shown.
void CitaFormDialog::pintarMotos()
{
    m_motoSeccion->setVisible(m_estado.cliente().has_value());
    const Rows &motos = m_estado.motos();
    m_sinMotos->setVisible(motos.isEmpty());
    m_motos->setVisible(!motos.isEmpty());
    // Emptying and refilling moves the current index several times; with signals blocked, no
    // listener hears those steps as choices.
    QSignalBlocker bloqueo(m_motos);
    m_motos->clear();
    for (const Row &moto : motos) {
        const QString placas = rowText(moto, u"placas"_s).trimmed();
        // The label is for the user and the id, kept as the item's data, is what the activated
        // handler reads. Blank plates show as "S/P".
        m_motos->addItem(rowText(moto, u"marca_modelo"_s) + u" ("_s + (placas.isEmpty() ? u"S/P"_s : placas) + u')',
                         rowInt(moto, u"id"_s));
    }
    if (m_estado.moto())
        m_motos->setCurrentIndex(m_motos->findData(rowInt(*m_estado.moto(), u"id"_s)));
}

// Puts the general workshop first with id 0, so it is always at index 0 and can be selected when
// the state has no mechanic.
void CitaFormDialog::pintarMecanicos()
{
    QSignalBlocker bloqueo(m_mecanicos);
    m_mecanicos->clear();
    m_mecanicos->addItem(Iconos::icon(Icono::Llave, 18, AppTheme::textoSecundario()),
                         u"Taller General (Cualquier mecánico disponible)"_s, qint64(0));
    for (const OpcionMecanico &m : m_estado.mecanicos()) {
        const NivelMecanico &nivel = NivelMecanico::fromTipo(m.tipoNivel);
        // "(inactivo)" takes the place of the level's name, while the icon and colour still come
        // from the level.
        const QString texto = m.nombre + (m.inactivo ? u" (inactivo)"_s : u" ("_s + nivel.nombre() + u')');
        m_mecanicos->addItem(QIcon(Iconos::pixmapPorNombre(nivel.icono(), 18, nivel.colorPrincipal())), texto, m.id);
    }
    // Searches by id, since names may repeat. An id that is not in the list gives -1 and leaves
    // the combo without a selection.
    m_mecanicos->setCurrentIndex(m_estado.mecanico() ? m_mecanicos->findData(m_estado.mecanico()->id) : 0);
}

// The end of the appointment is shown beside its start, so a change of either the start or the
// duration must pass through here.
void CitaFormDialog::pintarHorario()
{
    m_btnFecha->setText(m_estado.textoFecha());
    m_btnHora->setText(m_estado.textoInicio() + u" - "_s + m_estado.textoFin());
    // Sets every chip, which also clears the one chosen before. A duration that is not among the
    // offered ones leaves them all unchecked.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(CitaFormEstado::duraciones().at(i) == m_estado.duracion);
}

// Each call takes a new number and schedules a check that carries it. If three changes in a row
// take 5, 6 and 7, all three timers fire, but m_turno is then 7 and the first two leave without a
// query.
void CitaFormDialog::pedirColision()
{
    // Changes of one turn of the event loop ask once; an older answer never replaces a newer one.
    const int turno = ++m_turno;
    // With the dialog as context, the timer's call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this, turno] { consultarColision(turno); });
}

// Runs in the interface's thread and waits for the database, which is why superseded numbers leave
// before the query.
void CitaFormDialog::consultarColision(int turno)
{
    if (turno != m_turno)
        return;
    // Counts the checks that reach the database, not the requests: numbers dropped above are not
    // included.
    ++m_consultas;
    // A failed read must not leave this timer callback as an exception, so it becomes a banner.
    // The result informs and does not block: _guardar() does not look at it.
    try {
        mostrarBanner(DatabaseHelper::instance().taller().verificarConflictoCita(m_estado.planeada()), {});
    } catch (const std::exception &error) {
        qWarning().noquote() << "Overlap check failed:" << error.what();
        mostrarBanner({}, mensajeParaUsuario(error, u"No se pudo revisar la agenda del día."_s));
    }
    // A longer or shorter banner changes the form's height.
    recolocar();
}

// Shows one of three states, in this order: the check failed, the time overlaps, the time is free.
// The failure goes first because an empty list then says nothing about the agenda, and showing it
// as free would mislead.
void CitaFormDialog::mostrarBanner(const Rows &choques, const QString &fallo)
{
    // The colours of the free state are the default; the other two branches replace them.
    QColor fondo = QColor(0xEC, 0xFD, 0xF5);
    QColor borde = AppTheme::menta();
    if (!fallo.isEmpty()) {
        fondo = QColor(0xFE, 0xF2, 0xF2);
        borde = AppTheme::error();
        Iconos::pintarEn(m_bannerIcono, Icono::Error, 22, AppTheme::error());
        m_bannerTitulo->setText(u"No se pudo revisar si el horario choca con otra cita."_s);
        m_bannerTitulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::error().name()));
        m_bannerTitulo->show();
        m_bannerTexto->setText(fallo);
    } else if (!choques.isEmpty()) {
        fondo = QColor(0xFF, 0xFB, 0xEB);
        borde = QColor(0xF5, 0x9E, 0x0B);
        Iconos::pintarEn(m_bannerIcono, Icono::Advertencia, 22, kCitaAmbar);
        m_bannerTitulo->setText(u"¡Alerta de Colisión de Horario!"_s);
        m_bannerTitulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(kCitaAmbar.name()));
        m_bannerTitulo->show();
        // Describes the first overlap alone, even when there are several.
        m_bannerTexto->setText(CitaFormEstado::textoColision(choques.constFirst()));
    } else {
        Iconos::pintarEn(m_bannerIcono, Icono::PalomitaCirculo, 22, AppTheme::secundario());
        // The title is hidden in the free state, so the other two branches have to show it again.
        m_bannerTitulo->hide();
        m_bannerTexto->setText(u"Horario disponible sin conflictos de agenda."_s);
    }
    // True for an overlap and false both when the time is free and when the check failed, so false
    // alone does not mean the time is free.
    m_banner->setProperty("colision", !choques.isEmpty());
    m_banner->setStyleSheet(u"QFrame#bannerColision { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        fondo.name(), borde.name()));
}

// Opens the customer list on the page stack that holds the form's parent. Without a parent or a
// stack it returns before hiding anything, so the form cannot vanish with no page to bring it
// back.
void CitaFormDialog::_seleccionarCliente()
{
    PageStack *pila = parentWidget() ? PageStack::of(parentWidget()) : nullptr;
    if (!pila)
        return;
    // The directory is a page of the window: the form steps aside while it is open.
    hide();
    // The answer comes later, when the form may already be destroyed; the guarded pointer turns
    // null in that case and the callback leaves.
    QPointer<CitaFormDialog> self(this);
    pila->push(new ClientesListScreen(true), this, [self](const QVariant &resultado) {
        if (!self)
            return;
        // Shown before the result is examined, so going back without a choice also returns to the
        // form, with the earlier customer untouched.
        self->show();
        const Row fila = resultado.toMap();
        if (!resultado.isValid() || fila.isEmpty())
            return;
        // Choosing the customer also reads their motorcycles, so it can fail. The error is shown
        // and the redraw below still runs, which keeps the fields in step with whatever the state
        // then holds.
        try {
            self->m_estado.seleccionarCliente(DatabaseHelper::instance(), fila);
        } catch (const std::exception &error) {
            self->mostrarError(mensajeParaUsuario(error, u"No se pudieron leer las motos del cliente."_s));
        }
        self->pintar();
        self->recolocar();
    });
}

// Offers from 30 days back to 365 days ahead of today: on the 31st of a month the earliest day is
// the 1st of that month. The state changes only when a day is picked.
void CitaFormDialog::_elegirFecha()
{
    const QDate hoy = Clock::today();
    SelectorFecha::abrir(this, m_estado.fecha, hoy.addDays(-30), hoy.addDays(365), [this](const QDate &dia) {
        m_estado.fecha = dia;
        pintar();
    });
}

// Sets the start and leaves the duration as it was; the redraw then writes the new end and asks
// for another check.
void CitaFormDialog::_elegirHora()
{
    SelectorHora::abrir(this, m_estado.inicio, [this](const QTime &hora) {
        m_estado.inicio = hora;
        pintar();
    });
}

// Places the panel again because the error line, hidden until now, adds to its height.
void CitaFormDialog::mostrarError(const QString &texto)
{
    m_error->setText(texto);
    m_error->show();
    recolocar();
}

void CitaFormDialog::_guardar()
{
    // Checked here so that a missing customer gets a short notice and no attempt to save.
    if (!m_estado.cliente()) {
        SnackBar::show(this, u"Por favor selecciona el cliente"_s, QColor(0x32, 0x32, 0x32), 4000);
        return;
    }
    Row cita;
    try {
        // The returned row is kept in a local variable, since it is needed after the form has
        // closed.
        cita = m_estado.guardar(DatabaseHelper::instance());
    } catch (const std::exception &error) {
        qWarning().noquote() << "Appointment not saved:" << error.what();
        // Returning here skips accept(), so the user can correct the form and try again.
        mostrarError(u"No se pudo guardar la cita: "_s + mensajeParaUsuario(error));
        return;
    }
    // Closes before the signal, so a directly connected slot that opens another dialog does not
    // find this form still on screen.
    accept();
    Q_EMIT guardada(cita);
}

// Works out the panel's place from its content and the window, which is why whatever changes the
// content's height calls recolocar(). At least 32 px are kept free in each direction, 16 on each
// side once centred.
QRect CitaFormDialog::geometriaPanel(const QSize &area) const
{
    const int ancho = qMin(kAnchoMaximo, area.width() - 32);
    // As tall as the whole body at that width, within the window; the body scrolls beyond.
    const QWidget *cuerpo = m_scroll->widget();
    // Wrapped texts grow taller as the width shrinks, so the height is asked for at the panel's
    // real width less 46 px, of which 40 are its side margins. The size hint serves when nothing
    // in the body depends on width.
    const int cuerpoAlto = cuerpo->layout()->hasHeightForWidth() ? cuerpo->layout()->heightForWidth(ancho - 46)
                                                                 : cuerpo->sizeHint().height();
    // What the panel needs besides the scroll area: title, buttons, margins, gaps and the error
    // line when it is visible.
    const int resto = panel()->sizeHint().height() - m_scroll->sizeHint().height();
    // In a window 700 px high, a body of 500 with 130 around it gives 638 and fits whole; a body
    // of 600 would give 738, is cut to 668 and scrolls.
    const int alto = qMin(cuerpoAlto + resto + 8, area.height() - 32);
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

// Calls QDialog's handler directly and so passes over the one of DialogoSuperpuesto; calling the
// base class here would bring its behaviour back.
void CitaFormDialog::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the form does not close it: its values would be lost.
    QDialog::mousePressEvent(event);
}
