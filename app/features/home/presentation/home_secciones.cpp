// The sections of the dashboard: metric cards, quick actions, the order-ready notice,
// today's appointments, the technicians and the recent job.

#include "features/home/presentation/home_screen.h"

#include "core/database/ordenes/estados_orden.h"
#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "features/servicios/presentation/mecanicos_list_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// A card that runs its action when clicked anywhere.
class TarjetaPulsable : public QFrame {
public:
    // The object name is also the selector of the style sheet, so it must consist of characters a
    // selector accepts; names made from visible texts go through seccionNombre() first. Selecting
    // by name keeps the border and the hover colour off the labels and frames inside the card.
    TarjetaPulsable(const QString &objectName, std::function<void()> accion, QWidget *parent = nullptr)
        : QFrame(parent)
        , m_accion(std::move(accion))
    {
        setObjectName(objectName);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(u"#%1 { background: white; border: 1px solid %2; border-radius: 18px; }"
                      "#%1:hover { border-color: #C9D6D0; }"_s.arg(objectName, AppTheme::lineaFina().name()));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release has to fall inside the card: pressing, dragging off and letting go cancels
        // the click. The action comes last, and nothing of the card is used after it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_accion)
            m_accion();
    }

private:
    std::function<void()> m_accion;
};

// A figure on one line in bold type, as large as `maximo` pixels and smaller when the
// text would not fit its width. It never asks for width of its own, so a long amount
// cannot widen its card; its height stays that of the largest size, so cards keep theirs.
class ValorAjustado : public QLabel {
public:
    ValorAjustado(const QString &text, int maximo, QWidget *parent)
        : QLabel(text, parent)
        , m_maximo(maximo)
    {
        setFont(AppTheme::fuente(maximo, 800));
        // Ignored lets the layout give any width without regard to the text, and Fixed holds the
        // height to sizeHint(). Together they let resizeEvent() choose the type size from the
        // width it is given, instead of the text dictating the width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Shows the whole figure when even the smallest type does not fit.
        setToolTip(text);
    }
    QSize sizeHint() const override
    {
        // Measured with the largest font and not the current one. If the hint followed the current
        // font, shrinking the text would lower the card, and cards in one row would put their
        // captions at different heights.
        const QFontMetrics metrics(AppTheme::fuente(m_maximo, 800));
        return QSize(metrics.horizontalAdvance(text()), metrics.height());
    }
    // The zero width lets a card become narrower than its figure; the height stays that of the
    // largest type.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const int disponible = contentsRect().width();
        // Starts from the largest size at every resize, so the text grows again when the card
        // widens. A text of 130 px at size 26 in 100 px of room steps down to about 20; at kMinimo
        // the loop stops and a longer text is cut. The text is set once in the constructor, so a
        // resize is the one moment to fit it.
        int size = m_maximo;
        while (size > kMinimo && QFontMetrics(AppTheme::fuente(size, 800)).horizontalAdvance(text()) > disponible)
            --size;
        // Setting a font makes the layout look again, so it is skipped when the size is already
        // right.
        if (font().pixelSize() != size)
            setFont(AppTheme::fuente(size, 800));
    }

private:
    static constexpr int kMinimo = 8;
    int m_maximo;
};

// A plain label, for texts that should keep their full width, such as headings, times and totals.
// Transparent and without a border, so that the card or panel behind shows through.
QLabel *seccionTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// The same look as seccionTexto() on a label that can be cut with an ellipsis. It is used where
// the text comes from a stored row or the tile may be narrow, so that a long name does not push
// the card wider.
EtiquetaElidida *seccionLinea(const QString &text, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new EtiquetaElidida(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// The heading row of a side panel: an icon, the title and a link at the end. Returns the link.
QToolButton *seccionEncabezadoPanel(QWidget *panel, QVBoxLayout *column, Icono icono, const QColor &color,
                                    const QString &titulo, const QString &titleName, const QString &linkName,
                                    const QString &linkText)
{
    // Sets the margins and spacing of the whole panel, not just of the heading, so callers append
    // their rows to the same column afterwards. The link is returned unconnected and the caller
    // decides what it opens.
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(Iconos::etiqueta(icono, 20, color, panel));
    auto *title = seccionTexto(titulo, 15, 700, AppTheme::textoPrincipal(), panel);
    title->setObjectName(titleName);
    // The stretch keeps the link at the right edge whatever the length of the title.
    heading->addWidget(title, 1);
    auto *link = new QToolButton(panel);
    link->setObjectName(linkName);
    link->setText(linkText);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(u"QToolButton { border: none; color: %1; font-weight: 600; }"_s.arg(AppTheme::primario().name()));
    heading->addWidget(link);
    column->addLayout(heading);
    return link;
}

QFrame *seccionPanel(const QString &objectName, QWidget *parent)
{
    // The frame of a TarjetaPulsable without the hand cursor, hover or action: in a panel the link
    // reacts, not the surface. The name goes straight into the selector, so it must be a plain
    // identifier.
    auto *panel = new QFrame(parent);
    panel->setObjectName(objectName);
    panel->setStyleSheet(u"#%1 { background: white; border: 1px solid %2; border-radius: 18px; }"_s.arg(
        objectName, AppTheme::lineaFina().name()));
    return panel;
}

// An object name usable in a style sheet selector: ASCII letters, digits and underscores.
QString seccionNombre(const QString &prefix, const QString &text)
{
    QString name = prefix;
    // Form D splits an accented letter into its base letter and a combining mark, and the mark
    // then fails the tests below. "Cotización\npor confirmar" with the prefix "metrica_" becomes
    // "metrica_Cotizacion_por_confirmar"; without the split the "ó" would vanish whole. Other
    // signs are dropped.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            name += c;
        else if (c == u' ' || c == u'\n')
            name += u'_';
    }
    return name;
}

} // namespace

void HomeScreen::reconstruirCuerpo()
{
    // Rebuilt only when something it shows changed: every loaded value, the business or
    // the width (the quick-action grid and the name's line breaks follow it).
    const Ancho ancho = anchoActual();
    // m_cargado is part of the signature because a first good run may find nothing at all. The
    // data would then equal the empty set the page was built from, and without the flag the dashes
    // would stay in place of the zeros and panels. An example is "A|B|1024|1".
    const QString firma = m_tipoNegocio + u'|' + m_nombreNegocio + u'|' + QString::number(width()) + u'|'
                          + QString::number(int(m_cargado));
    if (m_cuerpoConstruido && firma == m_firmaPagina && m_datos == m_datosConstruidos)
        return;
    m_firmaPagina = firma;
    // The copy is what the next run is compared with. It is taken together with the signature and
    // the class, so that the three describe the same page.
    m_datosConstruidos = m_datos;
    m_cuerpoConstruido = true;
    m_anchoConstruido = ancho;

    const bool amplio = ancho == Ancho::Amplio;
    const bool angosto = ancho == Ancho::Angosto;
    const bool taller = DashboardDatos::esTaller(m_tipoNegocio);
    // The margin goes both into the column and, twice, into `contenido` below; the two must agree
    // or the tiles are computed for a width they do not get.
    const int margen = amplio ? 32 : angosto ? 16 : 24;
    m_columna->setContentsMargins(margen, 0, margen, 0);

    _buildHeader();
    // The old body goes with all its cards and panels, and its destruction also takes it out of
    // m_columna, so index 2 is free again for the new one. On the first build the pointer is null
    // and delete does nothing.
    delete m_cuerpo;

    // Filled before it has a parent and inserted at the end, so that a half-built body is not
    // seen. The builders return parentless widgets in the same way; adding them to a layout of
    // this body hands them over to it.
    m_cuerpo = new QWidget;
    m_cuerpo->setObjectName(u"cuerpoInicio"_s);
    auto *column = new QVBoxLayout(m_cuerpo);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    column->addWidget(_buildMetricsRow(taller, amplio, ancho == Ancho::Mediano));

    // The width is computed and not read from a widget, since nothing in the new body has been
    // laid out yet. In the wide class at the cap it is 1350 - 64 = 1286.
    const int contenido = qMin(anchoPagina(), 1350) - 2 * margen;
    if (!m_cargado) {
        // Nothing read yet: no panel may claim that there is nothing to show.
        column->addWidget(_buildAccesosRapidos(taller, angosto, contenido));
    } else if (amplio && taller) {
        // Two columns need both a wide window and a workshop; the other combinations stack the
        // same sections in the branch below, where a shop leaves out the notice, the appointments
        // and the technicians.
        auto *row = new QHBoxLayout;
        row->setSpacing(20);
        auto *left = new QVBoxLayout;
        left->setSpacing(16);
        // Must follow the row's spacing of 20 and its stretch of 65 to 35: from 1286 the left
        // column gets int(1266 * 0.65) = 822, and the tile grid inside it is cut to that width.
        const int izquierda = int((contenido - 20) * 0.65);
        left->addWidget(_buildAccesosRapidos(taller, false, izquierda));
        left->addWidget(_buildTrabajosRecientes(taller));
        // Both columns end in a stretch, so the shorter one keeps its cards at the top instead of
        // spreading them over the height of the other.
        left->addStretch(1);
        auto *right = new QVBoxLayout;
        right->setSpacing(16);
        right->addWidget(_buildAvisoPedidoListo());
        right->addWidget(_buildWidgetCitasHoy());
        right->addWidget(_buildWidgetTecnicosActivos());
        right->addStretch(1);
        row->addLayout(left, 65);
        row->addLayout(right, 35);
        column->addLayout(row);
    } else {
        column->addWidget(_buildAccesosRapidos(taller, angosto, contenido));
        if (taller) {
            column->addWidget(_buildAvisoPedidoListo());
            column->addWidget(_buildWidgetCitasHoy());
            column->addWidget(_buildWidgetTecnicosActivos());
        }
        column->addWidget(_buildTrabajosRecientes(taller));
    }
    // Index 2 lies after the header and the status line and before the stretch added by the
    // constructor. A widget added above the body there would have to move this index as well.
    m_columna->insertWidget(2, m_cuerpo);
}

QWidget *HomeScreen::_buildMetricsRow(bool taller, bool amplio, bool mediano)
{
    auto *row = new QWidget;
    row->setObjectName(u"filaMetricas"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The equal stretch, with the ignored width hint set in _buildMetricCard(), gives the cards
    // the same width for three or four of them.
    const auto add = [&](QWidget *card) { layout->addWidget(card, 1); };
    if (taller) {
        // Icons travel as int because the header declares these builders without the Icono type;
        // _buildMetricCard() turns them back.
        add(_buildMetricCard(QColor(0x25, 0x63, 0xEB), int(Icono::Moto), u"Trabajos\nen curso"_s,
                             [this] { navegar(u"servicio"_s); }, cifra(m_datos.trabajosEnCurso)));
        add(_buildMetricCard(QColor(0x7C, 0x3A, 0xED), int(Icono::Cotizacion), u"Cotización\npor confirmar"_s,
                             [this] { navegar(u"cotizaciones"_s); }, cifra(m_datos.cotizacionesPorConfirmar)));
        // Left out in the narrow class, where three cards share the row instead of four; the
        // appointments still have their own panel further down once data has been read.
        if (amplio || mediano)
            add(_buildMetricCard(QColor(0xD9, 0x77, 0x06), int(Icono::Calendario), u"Citas agendadas\npara hoy"_s,
                                 [this] { abrirPagina(new CalendarioServiciosScreen(false)); },
                                 cifra(m_datos.numCitasHoy)));
        add(_buildMetricCard(AppTheme::secundario(), int(Icono::PalomitaCirculo), u"Pedido listo\npor entregar"_s,
                             [this] { navegar(u"servicio"_s); }, cifra(m_datos.pedidosListos)));
    } else {
        add(_buildMetricCard(QColor(0x25, 0x63, 0xEB), int(Icono::PuntoDeVenta), u"Ventas de\nhoy"_s,
                             [this] { navegar(u"ventas"_s); }, cifra(m_datos.ventasTurno)));
        // The amount is money and cifra() takes whole counts, so the dash shown before the first
        // good run is written out here.
        add(_buildMetricCard(AppTheme::secundario(), int(Icono::Recibo), u"Corte de caja\nacumulado"_s,
                             [this] { abrirCorteCaja(); }, m_cargado ? FormatoMx::moneda(m_datos.totalTurno) : u"—"_s));
        add(_buildMetricCard(QColor(0x7C, 0x3A, 0xED), int(Icono::Inventario), u"Pedido\nlisto"_s,
                             [this] { navegar(u"inventario"_s); }, cifra(m_datos.pedidosListos)));
    }
    return row;
}

QWidget *HomeScreen::_buildMetricCard(const QColor &color, int icono, const QString &label,
                                      std::function<void()> accion, const QString &valor)
{
    // The object name follows from the label, line break included: "Ventas de\nhoy" gives
    // "metrica_Ventas_de_hoy". Rewording a card therefore renames it; the label as written is kept
    // in the property below.
    auto *card = new TarjetaPulsable(seccionNombre(u"metrica_"_s, label), std::move(accion));
    card->setProperty("etiqueta", label);
    card->setMinimumHeight(112);
    // Cards share the row equally whatever their texts: none asks for width of its own.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(card);
    const int lado = anchoActual() == Ancho::Amplio ? 16 : 12;  // more room for the texts below the wide class
    column->setContentsMargins(lado, 14, lado, 14);
    column->setSpacing(6);
    column->addWidget(Iconos::baldosa(Icono(icono), 20, color, 36, 9, card));
    // Starts at 26 and fits itself to the card once the layout gives it a width, so a long amount
    // shrinks instead of stretching the row.
    auto *value = new ValorAjustado(valor, 26, card);
    value->setObjectName(u"valorMetrica"_s);
    value->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
    column->addWidget(value);
    // The label's lines are cut with an ellipsis on a card too narrow for them.
    auto *caption = new QVBoxLayout;
    caption->setSpacing(0);
    // One label per line, so that on a narrow card each line gets its own ellipsis and the second
    // is not lost with the first.
    for (const QString &linea : label.split(u'\n'))
        caption->addWidget(seccionLinea(linea, 12, 500, AppTheme::textoSecundario(), card));
    column->addLayout(caption);
    return card;
}

// The width comes as an argument because the section is not laid out yet and, in the two-column
// page, is narrower than the page. `taller` decides which tiles exist, `angosto` how compact they
// are.
QWidget *HomeScreen::_buildAccesosRapidos(bool taller, bool angosto, int anchoSeccion)
{
    auto *section = new QWidget;
    section->setObjectName(u"accesosRapidos"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(seccionTexto(u"Accesos rápidos"_s, 16, 700, AppTheme::textoPrincipal(), section), 1);
    heading->addWidget(seccionTexto(u"Operación inmediata"_s, 12, 500, AppTheme::textoSugerencia(), section));
    column->addLayout(heading);

    struct Acceso {
        Icono icono;
        QString titulo;
        QString subtitulo;
        QColor color;
        std::function<void()> accion;
    };
    QList<Acceso> accesos;
    accesos.append({Icono::Cotizacion, u"Crear cotización"_s, u"Presupuestos para clientes"_s, QColor(0x7C, 0x3A, 0xED),
                    [this] { abrirPagina(new CotizacionFormScreen); }});
    // Tested on its own and not as the opposite of `taller`, so the sale tile depends solely on
    // what esTienda() says of the business type.
    if (DashboardDatos::esTienda(m_tipoNegocio))
        accesos.append({Icono::AgregarCarrito, u"Nueva venta"_s, u"Cobro rápido en mostrador"_s, QColor(0x25, 0x63, 0xEB),
                        [this] {
                            abrirPagina(conTicketsReales(new PosScreen));
                        }});
    accesos.append({Icono::Recibo, u"Corte de caja"_s, u"Cerrar turno e imprimir"_s, AppTheme::secundario(),
                    [this] { abrirCorteCaja(); }});
    if (taller) {
        accesos.append({Icono::Moto, u"Nueva orden de trabajo"_s, u"Recepción, fotos y checklist"_s, AppTheme::primario(),
                        [this] { abrirPagina(new OrdenServicioFormScreen); }});
        accesos.append({Icono::CalendarioMes, u"Nueva cita"_s, u"Agendar cita en taller"_s, QColor(0xD9, 0x77, 0x06),
                        [this] { abrirPagina(new CalendarioServiciosScreen(true)); }});
    }

    // Depends on the section and not on the window: 1286 gives four columns, the 822 of the left
    // column two, and 479 one.
    const int columns = anchoSeccion >= 1050 ? 4 : anchoSeccion >= 480 ? 2 : 1;
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    // Takes the gaps off before dividing: 822 in two columns is (822 - 12) / 2 = 405. The 12 is
    // the grid's spacing above and has to stay equal to it.
    const int tileWidth = (anchoSeccion - 12 * (columns - 1)) / columns;
    for (int i = 0; i < accesos.size(); ++i) {
        const auto &acceso = accesos.at(i);
        auto *tile = _buildQuickAction(int(acceso.icono), angosto, acceso.accion, acceso.subtitulo, acceso.titulo,
                                       acceso.color);
        // An estimate of the room for the texts, kept as a property: 405 - 100 = 305 for a full
        // tile, and at least 60. Compact tiles subtract less, as they have no chevron.
        tile->setProperty("anchoTexto", qMax(60, tileWidth - (angosto ? 80 : 100)));
        // Fills row by row: in two columns tile 3 lands in row 1, column 1.
        grid->addWidget(tile, i / columns, i % columns);
    }
    // Equal stretch keeps the columns the same width whatever their texts, also when the last row
    // is not full.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    // Records the chosen number of columns on the section, where it can be read without going
    // through the grid.
    section->setProperty("columnas", columns);
    return section;
}

QWidget *HomeScreen::_buildQuickAction(int icono, bool compacto, std::function<void()> accion,
                                       const QString &subtitulo, const QString &titulo, const QColor &color)
{
    // The action is moved into the tile, which keeps it for as long as it exists; the object name
    // is the title reduced to ASCII, while the property below holds the title as shown.
    auto *tile = new TarjetaPulsable(seccionNombre(u"acceso_"_s, titulo), std::move(accion));
    tile->setProperty("titulo", titulo);
    // A fixed height keeps the tiles of a row level; both texts are single lines cut with an
    // ellipsis, so they cannot need more.
    tile->setFixedHeight(compacto ? 74 : 76);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(Iconos::baldosa(Icono(icono), 22, color, 44, 11, tile));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = seccionLinea(titulo, 14, 700, AppTheme::textoPrincipal(), tile);
    auto *subtitle = seccionLinea(subtitulo, 12, 400, AppTheme::textoSecundario(), tile);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    if (!compacto)
        row->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSugerencia(), tile));
    return tile;
}

QWidget *HomeScreen::_buildAvisoPedidoListo()
{
    const auto &pedido = m_datos.pedidoListo;
    std::function<void()> accion;
    if (pedido) {
        // The id is copied out of the row now. The click comes later, when a reload may have
        // replaced m_datos, so the action must not hold a reference into it.
        const int id = int(rowInt(*pedido, u"id"_s));
        accion = [this, id] { abrirPagina(new OrdenServicioDetalleScreen(id)); };
    } else {
        // With no order ready the card still leads somewhere: to the service tab instead of to one
        // order.
        accion = [this] { navegar(u"servicio"_s); };
    }
    auto *card = new TarjetaPulsable(u"avisoPedidoListo"_s, accion);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(Iconos::baldosa(pedido ? Icono::PalomitaCirculo : Icono::Verificado, 22, AppTheme::secundario(), 42, 10, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = seccionTexto(pedido ? u"Pedido listo para entregar"_s : u"Taller al día y ordenado"_s, 14, 700,
                               AppTheme::textoPrincipal(), card);
    title->setObjectName(u"tituloAviso"_s);
    QString line = u"No hay motos pendientes de entrega en mostrador."_s;
    // Joins four values of the row: folio "OT-7", customer "Ana" and model "X1" give "OT-7 · Ana
    // (X1) · " and then the total as money. The line is an eliding label, so on a narrow card the
    // total is cut first.
    if (pedido)
        line = rowText(*pedido, u"folio"_s, u"OT"_s) + u" · "_s + rowText(*pedido, u"cliente_nombre"_s, u"Cliente"_s)
               + u" ("_s + rowText(*pedido, u"moto_modelo"_s, u"Moto"_s) + u") · "_s
               + FormatoMx::moneda(rowDouble(*pedido, u"total"_s));
    auto *detail = seccionLinea(line, 12, 400, AppTheme::textoSecundario(), card);
    detail->setObjectName(u"lineaAviso"_s);
    texts->addWidget(title);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    return card;
}

QWidget *HomeScreen::_buildWidgetCitasHoy()
{
    auto *panel = seccionPanel(u"panelCitas"_s, nullptr);
    auto *column = new QVBoxLayout(panel);
    // The title counts the whole list while at most two appointments are listed below: with five
    // it reads "(5)" over two rows, and the link opens the calendar for the rest.
    QToolButton *agenda = seccionEncabezadoPanel(panel, column, Icono::Calendario, QColor(0xD9, 0x77, 0x06),
                                                 u"Citas de Hoy (%1)"_s.arg(m_datos.citasHoy.size()),
                                                 u"tituloCitas"_s, u"btnVerAgenda"_s, u"Ver Agenda"_s);
    connect(agenda, &QToolButton::clicked, this, [this] { abrirPagina(new CalendarioServiciosScreen(false)); });
    // This sentence is a statement about the database, which is why reconstruirCuerpo() leaves the
    // panel out until a run has succeeded.
    if (m_datos.citasHoy.isEmpty()) {
        auto *none = new QHBoxLayout;
        none->addWidget(Iconos::etiqueta(Icono::Hora, 18, AppTheme::textoSugerencia(), panel));
        none->addWidget(seccionTexto(u"No hay citas agendadas para hoy."_s, 13, 400, AppTheme::textoSecundario(), panel), 1);
        column->addLayout(none);
    }
    // The template argument is spelled out because the literal and size() have different types. An
    // empty list gives a bound of 0, and the loop does not run.
    for (qsizetype i = 0; i < qMin<qsizetype>(2, m_datos.citasHoy.size()); ++i) {
        const Row &cita = m_datos.citasHoy.at(i);
        column->addWidget(_itemCitaMini(rowText(cita, u"hora_inicio"_s, u"Hoy"_s),
                                        rowText(cita, u"moto_modelo"_s) + u" ("_s + rowText(cita, u"cliente_nombre"_s) + u")"_s,
                                        rowText(cita, u"tipo_servicio"_s, u"Servicio preventivo"_s)));
    }
    return panel;
}

QWidget *HomeScreen::_itemCitaMini(const QString &hora, const QString &linea1, const QString &linea2)
{
    // Has no parent here; the caller adds it to the panel's column, which takes it over. The
    // selector by name keeps the coloured left edge off the labels inside.
    auto *item = new QFrame;
    item->setObjectName(u"citaMini"_s);
    item->setStyleSheet(u"#citaMini { background: #FFFBEB; border: none; border-left: 3px solid #D97706; border-radius: 8px; }"_s);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    auto *time = seccionTexto(hora, 13, 700, AppTheme::textoPrincipal(), item);
    time->setObjectName(u"horaCita"_s);
    // No stretch for the time, so it keeps its natural width and the two lines beside it give way
    // when the panel is narrow.
    row->addWidget(time);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *first = seccionLinea(linea1, 12, 600, AppTheme::textoPrincipal(), item);
    first->setObjectName(u"lineaCita"_s);
    auto *second = seccionLinea(linea2, 11.5, 400, AppTheme::textoSecundario(), item);
    second->setObjectName(u"servicioCita"_s);
    texts->addWidget(first);
    texts->addWidget(second);
    row->addLayout(texts, 1);
    return item;
}

QWidget *HomeScreen::_buildWidgetTecnicosActivos()
{
    auto *panel = seccionPanel(u"panelTecnicos"_s, nullptr);
    auto *column = new QVBoxLayout(panel);
    // The title gets an empty object name, since nothing here looks it up; the link has a real
    // one.
    QToolButton *catalogo = seccionEncabezadoPanel(panel, column, Icono::Ingeniero, AppTheme::primario(),
                                                   u"Personal Técnico en Turno"_s, QString(),
                                                   u"btnCatalogoMecanicos"_s, u"Catálogo"_s);
    connect(catalogo, &QToolButton::clicked, this, [this] { abrirPagina(new MecanicosListScreen); });
    if (m_datos.tecnicosActivos.isEmpty())
        column->addWidget(seccionTexto(u"No hay técnicos activos registrados."_s, 13, 400, AppTheme::textoSecundario(), panel));
    // At most three rows, with no total in the title; the link opens the full list.
    for (qsizetype i = 0; i < qMin<qsizetype>(3, m_datos.tecnicosActivos.size()); ++i) {
        const Row &tecnico = m_datos.tecnicosActivos.at(i);
        column->addWidget(_itemTecnicoMini(rowText(tecnico, u"nombre"_s, u"Técnico"_s), rowText(tecnico, u"tipo_nivel"_s)));
    }
    return panel;
}

QWidget *HomeScreen::_itemTecnicoMini(const QString &nombre, const QString &nivelTexto)
{
    // The stored level text is turned into one object that supplies the icon, colours and name
    // together, so badge and chip cannot disagree.
    const NivelMecanico &nivel = NivelMecanico::fromTipo(nivelTexto);
    auto *item = new QWidget;
    item->setObjectName(u"tecnicoMini"_s);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    auto *badge = new QLabel(item);
    badge->setPixmap(Iconos::pixmapPorNombre(nivel.icono(), 16, Qt::white));
    badge->setAlignment(Qt::AlignCenter);
    // The radius of 15 in the style below is half of this side, which makes the badge a circle;
    // the two change together.
    badge->setFixedSize(30, 30);
    badge->setStyleSheet(u"background: %1; border-radius: 15px;"_s.arg(nivel.colorPrincipal().name()));
    row->addWidget(badge);
    auto *name = seccionLinea(nombre, 13, 600, AppTheme::textoPrincipal(), item);
    name->setObjectName(u"nombreTecnico"_s);
    row->addWidget(name, 1);
    QColor frame = nivel.colorPrincipal();
    // The chip's border is the main colour at 40 %. It has to be written with HexArgb further
    // down, because plain name() drops the alpha: #2563eb becomes "#662563eb", 0.4 of 255 being
    // 102, or 66 in hex.
    frame.setAlphaF(0.4f);
    auto *chip = new QLabel(nivel.nombre(), item);
    chip->setObjectName(u"nivelTecnico"_s);
    chip->setFont(AppTheme::fuente(11, 700));
    chip->setStyleSheet(u"color: %1; background: %2; border: 1px solid %3; border-radius: 9px; padding: 2px 8px;"_s.arg(
        nivel.colorPrincipal().name(), nivel.colorFondo().name(), frame.name(QColor::HexArgb)));
    row->addWidget(chip);
    return item;
}

// Shows a single card, not a list: the one row a run found as the latest, or an invitation to
// start when there is none. `taller` chooses the heading, the empty texts and the tab the empty
// card opens.
QWidget *HomeScreen::_buildTrabajosRecientes(bool taller)
{
    auto *section = new QWidget;
    section->setObjectName(u"trabajosRecientes"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(seccionTexto(taller ? u"Por confirmar y en curso"_s : u"Ventas recientes"_s, 16, 700,
                                   AppTheme::textoPrincipal(), section));
    const auto &reciente = m_datos.trabajoReciente;
    std::function<void()> accion;
    if (reciente) {
        // Copied by value for the same reason as in _buildAvisoPedidoListo(): the row may be
        // replaced before the click.
        const int id = int(rowInt(*reciente, u"id"_s));
        // The row may be an order or a quote and the id alone does not say which; opening it on
        // the wrong screen would show another record or none. The flag comes from the same run as
        // the row.
        if (m_datos.recienteEsOrden)
            accion = [this, id] { abrirPagina(new OrdenServicioDetalleScreen(id)); };
        else
            accion = [this, id] { abrirPagina(new CotizacionDetalleScreen(id)); };
    } else {
        accion = [this, taller] { navegar(taller ? u"cotizaciones"_s : u"ventas"_s); };
    }
    auto *card = new TarjetaPulsable(u"tarjetaReciente"_s, accion, section);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(Iconos::baldosa(m_datos.recienteEsOrden ? Icono::Moto : Icono::Documento, 22, AppTheme::primario(), 44, 11, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The texts for an empty card; a row, when there is one, replaces both.
    QString first = u"Sin actividad reciente"_s;
    QString second = taller ? u"Crea una orden o cotización para comenzar"_s : u"Realiza una venta en caja"_s;
    if (reciente) {
        first = rowText(*reciente, u"cliente_nombre"_s, u"Cliente"_s) + u" · "_s + rowText(*reciente, u"folio"_s);
        // An order's state by its name ("Recepción"), never its code; a quote's as stored.
        const QString estado = m_datos.recienteEsOrden ? EstadosOrden::nombre(rowText(*reciente, u"estado"_s))
                                                       : rowText(*reciente, u"estado"_s, u"ACTIVA"_s).toUpper();
        // An order in reception for model "X1" reads "[Recepción] · X1"; a quote stored as
        // "activa" reads "[ACTIVA] · X1".
        second = u"["_s + estado + u"] · "_s + rowText(*reciente, u"moto_modelo"_s);
    }
    auto *firstLabel = seccionLinea(first, 14, 700, AppTheme::textoPrincipal(), card);
    firstLabel->setObjectName(u"lineaReciente1"_s);
    auto *secondLabel = seccionLinea(second, 12, 400, AppTheme::textoSecundario(), card);
    secondLabel->setObjectName(u"lineaReciente2"_s);
    texts->addWidget(firstLabel);
    texts->addWidget(secondLabel);
    row->addLayout(texts, 1);
    // The total and the chevron need a row: without one, a zero amount would look like a real
    // figure and the chevron would promise a record to open.
    if (reciente) {
        auto *total = seccionTexto(FormatoMx::moneda(rowDouble(*reciente, u"total"_s)), 15, 800,
                                   AppTheme::textoPrincipal(), card);
        total->setObjectName(u"totalReciente"_s);
        row->addWidget(total);
        row->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSugerencia(), card));
    }
    column->addWidget(card);
    return section;
}
