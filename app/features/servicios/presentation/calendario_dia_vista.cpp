/*
 * Draws the header of a day view and the appointment cards under it. The header rearranges one set
 * of widgets between a one-row and a two-row form as its width changes, and passes clicks on as
 * signals. A card reads its row once in the constructor, shapes the texts into LineaTarjetaCita
 * objects and paints them itself in paintEvent(), which spares a label widget per text. Only the
 * action buttons are child widgets, placed below the painted area by a layout margin equal to its
 * height. Icons, fonts and action texts are shared between cards through caches in this file.
 */
#include "features/servicios/presentation/calendario_dia_vista.h"

#include "features/servicios/models/mecanico.h"
#include "features/servicios/services/calendario_dia.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/flujo_layout.h"
#include "widgets/iconos.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStaticText>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kVerdeWhatsApp(0x16, 0xA3, 0x4A);
const QColor kAzulAgenda(0x25, 0x63, 0xEB);

// A day of 40 cards draws the same few icons again and again: each is drawn once. The
// caches of this file live as long as the process (never freed after the application's
// Qt objects are gone).
QPixmap vistaIcono(const QString &glifo, int size, const QColor &color)
{
    static auto *dibujados = new QHash<QString, QPixmap>;
    // Glyph, size and colour together identify a pixmap. color.name() gives #rrggbb without alpha,
    // so colours that differ only in alpha share one entry.
    const QString clave = glifo + u'|' + QString::number(size) + u'|' + color.name();
    auto it = dibujados->constFind(clave);
    if (it == dibujados->constEnd())
        it = dibujados->insert(clave, Iconos::pixmapPorNombre(glifo, size, color));
    return *it;
}

QPixmap vistaIcono(Icono icono, int size, const QColor &color)
{
    return vistaIcono(Iconos::glifo(icono), size, color);
}

// The colour mixed into white: an opaque tint that looks the same on any background.
QColor vistaTinte(const QColor &color, double parte)
{
    // Each channel moves from white towards the colour by the given part: with 0.12 a channel of 0
    // becomes 0.88 and a channel of 1 stays 1. Part 0 gives white, part 1 the colour itself.
    return QColor::fromRgbF(1.0 - (1.0 - color.redF()) * parte, 1.0 - (1.0 - color.greenF()) * parte,
                            1.0 - (1.0 - color.blueF()) * parte);
}

QToolButton *vistaBotonDia(Icono icono, const QString &ayuda, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setIcon(Iconos::icon(icono, 26, AppTheme::primario()));
    b->setIconSize(QSize(26, 26));
    // The radius of 20 in the style below is half of this side, which makes the button a circle;
    // change both together.
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        u"QToolButton { border: 1px solid %1; border-radius: 20px; background: white; }"
        "QToolButton:hover { background: %2; }"_s.arg(AppTheme::lineaFina().name(), AppTheme::resaltado().name()));
    return b;
}

// The card's fonts and text metrics, made once.
struct FuentesTarjeta {
    QFont horario = AppTheme::fuente(14, 800);
    QFont folio = AppTheme::fuente(13, 700);
    QFont estado = AppTheme::fuente(11, 800);
    QFont moto = AppTheme::fuente(15, 700);
    QFont cliente = AppTheme::fuente(13, 500);
    QFont servicio = AppTheme::fuente(13, 600);
    QFont mecanico = AppTheme::fuente(12, 700);
    QFont accion = AppTheme::fuente(13, 700);
};

const FuentesTarjeta &fuentesTarjeta()
{
    // Created on the first call and not at program load, because fonts need the application object
    // to exist.
    static const auto *fuentes = new FuentesTarjeta;
    return *fuentes;
}

// The painted part of a card, top to bottom: margin, time row, gap, motorcycle row, gap,
// service band, gap, divider, gap; the actions follow it.
constexpr int kTarjetaMargenH = 14;
// These heights are used twice, by the sum below and by the steps of y in
// TarjetaCita::paintEvent(). A new row must be added in both places or the buttons will overlap
// the painting.
constexpr int kTarjetaArriba = 12;
constexpr int kTarjetaFilaHorario = 28;
constexpr int kTarjetaFilaMoto = 40;
constexpr int kTarjetaBanda = 34;
constexpr int kTarjetaHueco = 10;
constexpr int kTarjetaAbajo = 10;
// 12 + 28 + 10 + 40 + 10 + 34 + 10 + 1 + 10 = 155. The lone 1 is the divider, which paintEvent()
// draws at y 144, leaving a gap of 10 before the actions.
constexpr int kTarjetaAltoPintado = kTarjetaArriba + kTarjetaFilaHorario + kTarjetaHueco + kTarjetaFilaMoto +
                                    kTarjetaHueco + kTarjetaBanda + kTarjetaHueco + 1 + kTarjetaHueco;

} // namespace

// One line of text shaped once: measured and drawn from the same layout, cut with an
// ellipsis only where it does not fit.
class LineaTarjetaCita {
public:
    LineaTarjetaCita() = default;
    LineaTarjetaCita(const QString &texto, const QFont &font) : m_texto(texto), m_font(font), m_estatico(texto)
    {
        // Without this QStaticText guesses the format, and a customer or service text that looks
        // like markup would be rendered as rich text.
        m_estatico.setTextFormat(Qt::PlainText);
        // Shapes the text with this font now, so that the size read next is the one drawn later.
        // pintar() must set the same font, or the text would be laid out again.
        m_estatico.prepare(QTransform(), font);
        // Rounded up, with a pixel to spare, so a text measured to fit is never cut.
        m_ancho = texto.isEmpty() ? 0 : int(std::ceil(m_estatico.size().width())) + 1;
    }

    int ancho() const { return m_ancho; }
    bool vacia() const { return m_texto.isEmpty(); }

    // Draws the line in r, vertically centred. An empty line draws nothing, and centrada has an
    // effect only when the text fits; a cut text starts at the left edge.
    void pintar(QPainter &p, const QColor &color, const QRect &r, bool centrada = false) const
    {
        if (m_texto.isEmpty())
            return;
        p.setFont(m_font);
        p.setPen(color);
        // The shaped layout cannot be shortened, so a text that is too wide goes through
        // drawText() with an elided copy. This costs a new layout on every paint, but only for
        // lines that do not fit.
        if (m_ancho > r.width()) {
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(m_font).elidedText(m_texto, Qt::ElideRight, r.width()));
            return;
        }
        // Half of the free width goes on the left: a text of 40 in a rectangle of 60 starts 10 in.
        const qreal x = centrada ? r.x() + (r.width() - m_estatico.size().width()) / 2.0 : r.x();
        p.drawStaticText(QPointF(x, r.y() + (r.height() - m_estatico.size().height()) / 2.0), m_estatico);
    }

private:
    QString m_texto;
    QFont m_font;
    QStaticText m_estatico;
    int m_ancho = 0;
};

// The lines a card paints, shaped when the card is made.
struct LineasTarjetaCita {
    LineaTarjetaCita horario;
    LineaTarjetaCita folio;
    LineaTarjetaCita estado;
    LineaTarjetaCita moto;
    LineaTarjetaCita cliente;
    LineaTarjetaCita servicio;
    LineaTarjetaCita mecanico;
};

namespace {

// The actions' texts are the same on every card: shaped once.
const LineaTarjetaCita &lineaDeAccion(const QString &texto)
{
    // The returned reference points into the hash, and a later insertion may move the entries. Use
    // it at once, as sizeHint() and paintEvent() do, and do not store it.
    static auto *lineas = new QHash<QString, LineaTarjetaCita>;
    auto it = lineas->constFind(texto);
    if (it == lineas->constEnd())
        it = lineas->insert(texto, LineaTarjetaCita(texto, fuentesTarjeta().accion));
    return *it;
}

// A card action painted by itself: outlined, filled, or an icon alone (its text then the tooltip).
class AccionCita : public QAbstractButton {
public:
    enum class Estilo { Contorno, Relleno, Icono };

    AccionCita(Estilo estilo, Icono icono, const QColor &tinta, const QString &texto, const QString &nombre,
               QWidget *parent)
        : QAbstractButton(parent), m_estilo(estilo), m_tinta(tinta),
          m_icono(vistaIcono(icono, estilo == Estilo::Icono ? 22 : 18, estilo == Estilo::Relleno ? Qt::white : tinta))
    {
        setObjectName(nombre);
        // An icon button shows no text, so its meaning is given to the tooltip and to screen
        // readers instead.
        if (estilo == Estilo::Icono) {
            setToolTip(texto);
            setAccessibleName(texto);
        } else {
            setText(texto);
        }
        setCursor(Qt::PointingHandCursor);
        // Focus comes by the Tab key but not by a click, so the focus ring does not stay on a
        // button after it was pressed with the mouse.
        setFocusPolicy(Qt::TabFocus);
        // Makes Qt repaint the button when the pointer enters or leaves; paintEvent() reads
        // underMouse() and would otherwise show an old state.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        if (m_estilo == Estilo::Icono)
            return {36, 36};
        // Left margin, icon, gap, text and right margin: a text 90 wide gives 138. The same 12, 18
        // and 6 place the icon and text in paintEvent(), so the two must change together.
        return {12 + 18 + 6 + lineaDeAccion(text()).ancho() + 12, 36};
    }
    // Equal to the preferred size, which tells layouts not to squeeze the button until its text is
    // cut.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres a pen of width 1 on whole pixels, so the outline stays
        // sharp and is not clipped at the edge.
        const QRectF marco = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool encima = underMouse() || isDown();
        switch (m_estilo) {
        case Estilo::Contorno:
            p.setPen(QPen(m_tinta, 1));
            p.setBrush(encima ? AppTheme::resaltado() : QColor(Qt::white));
            p.drawRoundedRect(marco, 10, 10);
            break;
        case Estilo::Relleno:
            p.setPen(Qt::NoPen);
            p.setBrush(encima ? AppTheme::primario().lighter(125) : AppTheme::primario());
            p.drawRoundedRect(marco, 10, 10);
            break;
        case Estilo::Icono:
            if (encima) {
                p.setPen(Qt::NoPen);
                p.setBrush(AppTheme::resaltado());
                p.drawEllipse(marco);
            }
            break;
        }
        // Drawn after the background of every style and inset by one more pixel, so the 2-wide
        // ring stays inside the widget.
        if (hasFocus()) {
            p.setPen(QPen(AppTheme::primario(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(marco.adjusted(1, 1, -1, -1), 9, 9);
        }
        // On a high-density screen the pixmap has more pixels than the space it covers; the
        // device-independent size is the one that matches widget coordinates.
        const QSize icono = m_icono.deviceIndependentSize().toSize();
        if (m_estilo == Estilo::Icono) {
            p.drawPixmap((width() - icono.width()) / 2, (height() - icono.height()) / 2, m_icono);
            return;
        }
        p.drawPixmap(12, (height() - icono.height()) / 2, m_icono);
        lineaDeAccion(text()).pintar(p, m_estilo == Estilo::Relleno ? QColor(Qt::white) : m_tinta,
                                     QRect(12 + icono.width() + 6, 0, width() - 12 - icono.width() - 6, height()));
    }

private:
    Estilo m_estilo;
    QColor m_tinta;
    QPixmap m_icono;
};

} // namespace

EncabezadoDia::EncabezadoDia(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"encabezadoDia"_s);
    setProperty("tarjeta", true);
    m_rejilla = new QGridLayout(this);
    m_rejilla->setContentsMargins(14, 12, 14, 12);
    m_rejilla->setHorizontalSpacing(8);
    m_rejilla->setVerticalSpacing(4);

    m_anterior = vistaBotonDia(Icono::ChevronIzquierda, u"Día anterior"_s, u"btnDiaAnterior"_s, this);
    m_siguiente = vistaBotonDia(Icono::Chevron, u"Día siguiente"_s, u"btnDiaSiguiente"_s, this);
    m_hoy = new QPushButton(u"Hoy"_s, this);
    m_hoy->setObjectName(u"btnHoy"_s);
    m_hoy->setProperty("variante", u"outlined"_s);
    m_hoy->setCursor(Qt::PointingHandCursor);
    m_hoy->setStyleSheet(u"QPushButton { min-height: 38px; min-width: 0px; border-radius: 19px; padding: 0px 16px; "
                         "font-size: 14px; font-weight: 700; }"_s);
    m_fecha = new EtiquetaElidida({}, this);
    m_fecha->setObjectName(u"fechaDia"_s);
    m_fecha->setFont(AppTheme::fuente(17, 800));
    m_conteo = new QLabel(this);
    m_conteo->setObjectName(u"conteoCitas"_s);
    m_conteo->setFont(AppTheme::fuente(13, 600));
    m_conteo->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    m_chip = new QLabel(this);
    m_chip->setObjectName(u"chipConteoCitas"_s);
    m_chip->setFont(AppTheme::fuente(13, 700));
    m_chip->setStyleSheet(u"color: %1; background: %2; border-radius: 12px; padding: 4px 12px;"_s.arg(
        AppTheme::primario().name(), AppTheme::verdeClaro().name()));
    m_nueva = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), u"Nueva Cita"_s, this);
    m_nueva->setObjectName(u"btnNuevaCita"_s);
    m_nueva->setCursor(Qt::PointingHandCursor);
    m_nueva->setStyleSheet(u"QPushButton { min-height: 42px; border-radius: 21px; padding: 0px 18px; }"_s);

    connect(m_anterior, &QToolButton::clicked, this, &EncabezadoDia::anterior);
    connect(m_hoy, &QPushButton::clicked, this, &EncabezadoDia::hoy);
    connect(m_siguiente, &QToolButton::clicked, this, &EncabezadoDia::siguiente);
    connect(m_nueva, &QPushButton::clicked, this, &EncabezadoDia::nuevaCita);
    // Places the widgets once before the first resize, so m_unaFila and the grid agree from the
    // start and resizeEvent() only has to react to a change.
    colocar(true);
}

// Fills both forms of the count, the visible one and the hidden one, so a later change of
// arrangement needs no new data.
void EncabezadoDia::mostrar(const QDate &dia, qsizetype citas)
{
    m_fecha->setTextoCompleto(CalendarioDia::formatearFechaHumana(dia).toUpper());
    m_conteo->setText(CalendarioDia::conteoAncho(citas));
    m_chip->setText(CalendarioDia::conteoAngosto(citas));
}

void EncabezadoDia::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const bool unaFila = event->size().width() >= kAnchoUnaFila;
    // The grid is rebuilt only when the width crosses the limit, not on each step of a window
    // drag.
    if (unaFila != m_unaFila)
        colocar(unaFila);
}

// Moves the same widgets between the two arrangements and records which one is in use. Signals and
// texts survive, because nothing is created or destroyed.
void EncabezadoDia::colocar(bool unaFila)
{
    m_unaFila = unaFila;
    // Taking a widget out of the layout neither deletes nor hides it, and is harmless for one not
    // in the grid, as on the first call. Skipping this would leave widgets with cells from the
    // former arrangement.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_anterior, m_hoy, m_siguiente, m_fecha, m_conteo, m_chip, m_nueva})
        m_rejilla->removeWidget(w);
    // In the one-row form the day buttons span both grid rows, so they sit centred beside the date
    // and the count stacked in column 3.
    m_rejilla->addWidget(m_anterior, 0, 0, unaFila ? 2 : 1, 1, Qt::AlignVCenter);
    m_rejilla->addWidget(m_hoy, 0, 1, unaFila ? 2 : 1, 1, Qt::AlignVCenter);
    m_rejilla->addWidget(m_siguiente, 0, 2, unaFila ? 2 : 1, 1, Qt::AlignVCenter);
    if (unaFila) {
        m_rejilla->addWidget(m_fecha, 0, 3, Qt::AlignBottom);
        m_rejilla->addWidget(m_conteo, 1, 3, Qt::AlignTop);
        m_rejilla->addWidget(m_nueva, 0, 4, 2, 1, Qt::AlignVCenter);
    } else {
        // Column 3 stays empty in the first row here; its stretch pushes the chip to the right
        // edge, and the date takes the whole second row.
        m_rejilla->addWidget(m_chip, 0, 4, Qt::AlignVCenter | Qt::AlignRight);
        m_rejilla->addWidget(m_fecha, 1, 0, 1, 5);
    }
    m_rejilla->setColumnStretch(3, 1);
    m_rejilla->setColumnMinimumWidth(3, unaFila ? 0 : 8);
    // Widgets left out of the current arrangement have no cell and would stay at their old
    // position on top of the others, so they must be hidden. In the narrow form this includes the
    // new-appointment button.
    m_conteo->setVisible(unaFila);
    m_nueva->setVisible(unaFila);
    m_chip->setVisible(!unaFila);
}

// Prepares everything paintEvent() needs. The texts are read from the row here and not again, so a
// changed appointment needs a new card.
TarjetaCita::TarjetaCita(const Row &cita, const AccionesCita &acciones, QWidget *parent) : QFrame(parent), m_cita(cita)
{
    setObjectName(u"tarjetaCita"_s);
    setProperty("citaId", rowInt(cita, u"id"_s));
    const QString estado = rowText(cita, u"estado"_s);
    m_textos.horario = rowText(cita, u"hora_inicio"_s) + u" - "_s + rowText(cita, u"hora_fin"_s);
    m_textos.folio = rowText(cita, u"folio"_s);
    m_textos.estado = estado.toUpper();
    m_textos.moto = CalendarioDia::lineaMoto(cita);
    m_textos.cliente = CalendarioDia::lineaCliente(cita);
    m_textos.servicio = rowText(cita, u"tipo_servicio"_s, u"Servicio"_s);
    m_textos.mecanico = CalendarioDia::textoMecanico(cita);
    m_colorEstado = CalendarioDia::colorEstado(estado);
    const FuentesTarjeta &f = fuentesTarjeta();
    m_lineas = std::make_unique<LineasTarjetaCita>(LineasTarjetaCita{
        LineaTarjetaCita(m_textos.horario, f.horario), LineaTarjetaCita(m_textos.folio, f.folio),
        LineaTarjetaCita(m_textos.estado, f.estado), LineaTarjetaCita(m_textos.moto, f.moto),
        LineaTarjetaCita(m_textos.cliente, f.cliente), LineaTarjetaCita(m_textos.servicio, f.servicio),
        LineaTarjetaCita(m_textos.mecanico, f.mecanico)});
    m_nivel = int(NivelMecanico::todos().indexOf(NivelMecanico::fromTipo(rowText(cita, u"tipo_nivel_mecanico"_s))));
    // The painted lines, for screen readers.
    setAccessibleName(m_textos.folio + u' ' + m_textos.horario);
    setAccessibleDescription(
        QStringList{m_textos.estado, m_textos.moto, m_textos.cliente, m_textos.servicio, m_textos.mecanico}.join(
            u'\n'));

    auto *column = new QVBoxLayout(this);
    // The top margin is the painted height of 155, so the layout starts the buttons below the
    // divider and its gap.
    column->setContentsMargins(kTarjetaMargenH, kTarjetaAltoPintado, kTarjetaMargenH, kTarjetaAbajo);
    // The parameter has the same name as the method and hides it, so the call needs this->.
    column->addWidget(this->acciones(acciones));
}

// Defined here because destroying m_lineas needs the complete LineasTarjetaCita, which this file
// defines.
TarjetaCita::~TarjetaCita() = default;

QColor TarjetaCita::colorMecanico() const
{
    return NivelMecanico::todos().at(m_nivel).colorPrincipal();
}

// Builds the row of buttons under the painted part. Their order on the card follows the order of
// the agregar() calls.
QWidget *TarjetaCita::acciones(const AccionesCita &acciones)
{
    auto *zona = new QWidget(this);
    zona->setObjectName(u"accionesCita"_s);
    auto *flujo = new FlujoLayout(zona, 8, 6);
    // A local copy that the lambdas can capture by value, so each button carries its own row to
    // its callback.
    const Row cita = m_cita;
    using Estilo = AccionCita::Estilo;
    auto agregar = [&](Estilo estilo, Icono icono, const QColor &tinta, const QString &texto, const QString &nombre,
                       const std::function<void(const Row &)> &accion) {
        auto *boton = new AccionCita(estilo, icono, tinta, texto, nombre, zona);
        // The callback is captured by value because the reference parameter ends with this call.
        // Using the button as context object drops the connection when the button is destroyed.
        connect(boton, &QAbstractButton::clicked, boton, [accion, cita] {
            // Calling an empty std::function throws, so a button whose action was not supplied
            // simply does nothing.
            if (accion)
                accion(cita);
        });
        flujo->addWidget(boton);
    };
    agregar(Estilo::Contorno, Icono::Chat, kVerdeWhatsApp, u"WhatsApp + Alarma"_s, u"accionWhatsApp"_s,
            acciones.whatsApp);
    agregar(Estilo::Contorno, Icono::Alarma, kAzulAgenda, u"Agenda y Alarmas"_s, u"accionAgenda"_s, acciones.agenda);
    agregar(Estilo::Relleno, Icono::Reproducir, AppTheme::primario(), u"Abrir Orden de Taller"_s, u"accionOrden"_s,
            acciones.orden);
    agregar(Estilo::Icono, Icono::Editar, AppTheme::textoSecundario(), u"Editar Cita"_s, u"accionEditar"_s,
            acciones.editar);
    agregar(Estilo::Icono, Icono::Cancelar, AppTheme::error(), u"Cancelar Cita"_s, u"accionCancelar"_s,
            acciones.cancelar);
    return zona;
}

// Paints from top to bottom, with y stepping down by the card constants. Widths come from the
// lines measured in the constructor, so no text is measured here unless it has to be cut.
void TarjetaCita::paintEvent(QPaintEvent *)
{
    const LineasTarjetaCita &l = *m_lineas;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::lineaFina(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    const int x = kTarjetaMargenH;
    const int ancho = width() - 2 * kTarjetaMargenH;
    int y = kTarjetaArriba;

    // Time chip, folio, state badge.
    const int anchoChip = 8 + 16 + 5 + l.horario.ancho() + 10;
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::resaltado());
    p.drawRoundedRect(QRect(x, y, anchoChip, kTarjetaFilaHorario), 10, 10);
    p.drawPixmap(x + 8, y + (kTarjetaFilaHorario - 16) / 2, vistaIcono(Icono::Hora, 16, AppTheme::primario()));
    l.horario.pintar(p, AppTheme::primario(), QRect(x + 29, y, anchoChip - 29, kTarjetaFilaHorario));
    // Right limit for the folio, which gets what the chip and the badge leave over. On a card 400
    // wide it starts at 386; a state text of 60 makes a badge of 76 and moves it to 300. Without a
    // state the folio may run to the margin.
    int derecha = x + ancho;
    if (!l.estado.vacia()) {
        const int anchoBadge = l.estado.ancho() + 16;
        // The offsets of 0.5 put the 1-wide outline on whole pixels. The aligned rectangle used
        // for the text grows back to the full badge width, so the measured text fits.
        const QRectF badge(derecha - anchoBadge + 0.5, y + 4.5, anchoBadge - 1, kTarjetaFilaHorario - 9);
        p.setPen(QPen(m_colorEstado, 1));
        p.setBrush(vistaTinte(m_colorEstado, 0.12));
        p.drawRoundedRect(badge, 8, 8);
        l.estado.pintar(p, m_colorEstado, badge.toAlignedRect(), true);
        derecha -= anchoBadge + 10;
    }
    const int xFolio = x + anchoChip + 10;
    l.folio.pintar(p, AppTheme::textoSecundario(), QRect(xFolio, y, derecha - xFolio, kTarjetaFilaHorario));

    // Motorcycle and customer.
    y += kTarjetaFilaHorario + kTarjetaHueco;
    p.drawPixmap(x, y + (kTarjetaFilaMoto - 26) / 2, vistaIcono(Icono::Moto, 26, AppTheme::textoSecundario()));
    // The 40-high row is split without overlap: the motorcycle line takes the upper 21 and the
    // customer line the lower 19.
    const QRect lineas(x + 36, y, ancho - 36, kTarjetaFilaMoto);
    l.moto.pintar(p, AppTheme::textoPrincipal(), lineas.adjusted(0, 0, 0, -19));
    l.cliente.pintar(p, AppTheme::textoSecundario(), lineas.adjusted(0, 21, 0, 0));

    // Service band with the mechanic badge; the badge takes at most half of it.
    y += kTarjetaFilaMoto + kTarjetaHueco;
    const QRect banda(x, y, ancho, kTarjetaBanda);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::superficieSuave());
    p.drawRoundedRect(banda, 10, 10);
    p.drawPixmap(x + 10, y + (kTarjetaBanda - 18) / 2, vistaIcono(Icono::Llave, 18, AppTheme::textoSecundario()));
    const NivelMecanico &nivel = NivelMecanico::todos().at(m_nivel);
    // 35 for paddings and icon plus the text, up to half the band. On a band of 372 a text of 100
    // gives 135, while one of 200 would need 235 and is held at 186, where the line is cut with an
    // ellipsis.
    const int anchoMecanico = qMin(7 + 15 + 4 + l.mecanico.ancho() + 9, banda.width() / 2);
    // QRect::right() is the last pixel inside the rectangle, one less than x plus width; the + 1
    // makes up for that and leaves exactly 8 free at the right.
    const QRect badge(banda.right() - 8 - anchoMecanico + 1, y + 5, anchoMecanico, kTarjetaBanda - 10);
    p.setBrush(nivel.colorFondo());
    p.drawRoundedRect(badge, 8, 8);
    p.drawPixmap(badge.x() + 7, badge.y() + (badge.height() - 15) / 2,
                 vistaIcono(nivel.icono(), 15, nivel.colorPrincipal()));
    // Insets of 26 and 9 add up to the 35 counted in the badge width, so an uncapped badge gives
    // the text just the space it was measured for.
    l.mecanico.pintar(p, nivel.colorPrincipal(), badge.adjusted(7 + 15 + 4, 0, -9, 0));
    const int xServicio = x + 10 + 18 + 8;
    // The service text ends 8 before the badge, so a longer mechanic name shortens the service and
    // never covers it.
    l.servicio.pintar(p, AppTheme::textoPrincipal(), QRect(xServicio, y, badge.left() - 8 - xServicio, kTarjetaBanda));

    // Divider over the actions.
    y += kTarjetaBanda + kTarjetaHueco;
    p.fillRect(QRect(x, y, ancho, 1), AppTheme::lineaFina());
}
