/*
 * Lists customers as painted cards with a search field, and opens, deletes or picks one of them.
 * _cargarClientes() filters the search keys into _clientes, and the full rows are then read page
 * by page into m_filas as the view measures or paints them. The model turns rows into card texts
 * and caches them, the delegate paints them, and the view tells a tap on a card from one on its
 * menu button. Painting and hit testing share one geometry function, so both must be given the
 * same list width. In selection mode the page closes with the chosen row and the cards have no
 * menu.
 */
#include "features/clientes/presentation/clientes_list_screen.h"

#include "core/database/clientes/clientes_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/confirmacion.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/snack_bar.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "utils/conteo_texto.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Card metrics: padding, avatar, the name line, each optional line, the badges row, the gap
// under a card and the room left under the last one for the floating button.
constexpr int kTarjetaMargenLado = 16;
constexpr int kTarjetaPadding = 16;
// The avatar never decides the height of a card: with 16 px above and below it needs 76 px, and
// the shortest card, without optional lines, is already 88 px high.
constexpr int kTarjetaAvatar = 44;
constexpr int kTarjetaAltoNombre = 22;
constexpr int kTarjetaAltoLinea = 20;
constexpr int kTarjetaAltoInsignias = 24;
constexpr int kTarjetaHueco = 10;
constexpr int kTarjetaBoton = 40;
// The floating button is at least 56 px high and sits 24 px above the bottom edge, which makes 80
// px, so 84 lets the last card scroll clear of it.
constexpr int kTarjetaEspacioFinal = 84;
constexpr int kTarjetaArribaPrimera = 4; // the first card's hover border clear of the header

const QColor kTarjetaVerde(0x16, 0xA3, 0x4A);
const QColor kTarjetaAzul(0x25, 0x63, 0xEB);

// Optional lines of a card, read from its row alone: the height of an item needs no card.
int clientesLineas(const Row &cliente)
{
    // These tests must match the ones that decide which lines are painted. RFC is trimmed here
    // because _buildClienteCard() trims it too; a mismatch would make the card too short or leave
    // an empty line.
    return int(!rowText(cliente, u"telefono"_s).isEmpty()) + int(!rowText(cliente, u"correo"_s).isEmpty()) +
           int(!rowText(cliente, u"rfc"_s).trimmed().isEmpty());
}

// Adds up the same steps that paint() walks down, including the gap of 10 before the badges, so a
// change in one needs the other. With two optional lines: 16 + 22 + 40 + 10 + 24 + 16 = 128.
int clientesAltoTarjeta(int lineas)
{
    return kTarjetaPadding + kTarjetaAltoNombre + lineas * kTarjetaAltoLinea + 10 + kTarjetaAltoInsignias +
           kTarjetaPadding;
}

// Where the card and its menu button (or chevron) sit inside an item: the column is centred
// on the whole list, scroll bar or not, as the search above it is, and at most kAnchoMaximo
// wide; the bar, when shown, falls in the column's side margin.
struct GeometriaTarjeta {
    QRect tarjeta;
    QRect boton;
};

// Takes the list's full width apart from the item's rectangle, because a visible scroll bar makes
// the item narrower and would shift the centre. For a 400 px list below the maximum width: x is
// 16, the card is 368 px wide and ends at 383, and the button covers 335 to 374. The first card
// starts 4 px lower, which sizeHint() adds to that row.
GeometriaTarjeta clientesGeometria(const QRect &item, int lineas, bool primera, int anchoLista)
{
    const int ancho = qMin(ClientesListScreen::kAnchoMaximo, anchoLista);
    const int x = (anchoLista - ancho) / 2 + kTarjetaMargenLado;
    const QRect tarjeta(x, item.top() + (primera ? kTarjetaArribaPrimera : 0), ancho - 2 * kTarjetaMargenLado,
                        clientesAltoTarjeta(lineas));
    const QRect boton(tarjeta.right() - 8 - kTarjetaBoton, tarjeta.top() + (tarjeta.height() - kTarjetaBoton) / 2,
                      kTarjetaBoton, kTarjetaBoton);
    return {tarjeta, boton};
}
// A button's icon with room after it: the style sets it flush against the text.
QIcon clientesIconoBoton(Icono icono)
{
    const QPixmap glifo = Iconos::pixmap(icono, 20, AppTheme::sobrePrimario());
    // Draws a 20 px glyph at the left of a 28 px wide pixmap, leaving 8 px of room. The size is
    // multiplied by the screen's ratio (56 by 40 at ratio 2) and the ratio is set before painting,
    // so the painter works in logical units. Buttons using it need an icon size of 28 by 20, or
    // the picture is scaled down.
    QPixmap conHueco(QSize(28, 20) * glifo.devicePixelRatio());
    conHueco.setDevicePixelRatio(glifo.devicePixelRatio());
    conHueco.fill(Qt::transparent);
    QPainter painter(&conHueco);
    painter.drawPixmap(0, 0, glifo);
    return QIcon(conHueco);
}
} // namespace

// The shown rows, read from the screen; a card's texts are built when it is first drawn
// and kept until the next load.
class ClientesListaModelo : public QAbstractListModel {
public:
    explicit ClientesListaModelo(const ClientesListScreen *pantalla, QObject *parent)
        : QAbstractListModel(parent), m_pantalla(pantalla)
    {
    }

    // Must run after each change of the screen's list: the cached cards are keyed by row number,
    // and the same number may now mean another customer.
    void reiniciar()
    {
        beginResetModel();
        m_tarjetas.clear();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_pantalla->_clientes.size());
    }

    // Gives only the name, as plain text and for accessibility. The delegate does not go through
    // roles; it casts the model and reads the whole card.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return tarjeta(index.row()).nombre;
        return {};
    }

    // Builds the card on first use, which may make the screen read a page from the database. The
    // reference points into the hash, so it holds only until the next insertion or reset; callers
    // must not keep it across a call for another row.
    const TarjetaCliente &tarjeta(int fila) const
    {
        auto it = m_tarjetas.find(fila);
        if (it == m_tarjetas.end())
            it = m_tarjetas.insert(fila, ClientesListScreen::_buildClienteCard(m_pantalla->cliente(fila)));
        return it.value();
    }

    // Needs the row but not the card, so measuring reads data without building texts.
    int lineas(int fila) const { return clientesLineas(m_pantalla->cliente(fila)); }

private:
    const ClientesListScreen *m_pantalla;
    // Mutable because the cards are filled from const calls such as data() and paint requests.
    mutable QHash<int, TarjetaCliente> m_tarjetas;
};

namespace {
// Paints one customer card; only the items in view are ever painted.
class ClientesDelegado : public QStyledItemDelegate {
public:
    // `conMenu` only chooses the glyph drawn at the right, a menu or a chevron. The constructor of
    // the screen also gives the view its menu callback in just that case, so picture and behaviour
    // agree.
    ClientesDelegado(bool conMenu, QObject *parent) : QStyledItemDelegate(parent), m_conMenu(conMenu) {}

    // The gaps belong to the item and not to the card, so the view needs no spacing of its own. A
    // single customer with one optional line gets 108 + 10 + 4 + 84 = 206 px, as its row is both
    // first and last.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *modelo = static_cast<const ClientesListaModelo *>(index.model());
        int alto = clientesAltoTarjeta(modelo->lineas(index.row())) + kTarjetaHueco;
        if (index.row() == 0)
            alto += kTarjetaArribaPrimera;
        if (index.row() == modelo->rowCount() - 1)
            alto += kTarjetaEspacioFinal;
        return {option.rect.width(), alto};
    }

    // Paints from top to bottom with y as the running position. `t` refers into the model's cache,
    // which stays valid here because no other card is requested until painting ends.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked: the view must use ClientesListaModelo directly, without a proxy
        // model in between.
        const auto *modelo = static_cast<const ClientesListaModelo *>(index.model());
        const TarjetaCliente &t = modelo->tarjeta(index.row());
        const int lineas = modelo->lineas(index.row());
        const GeometriaTarjeta g = clientesGeometria(option.rect, lineas, index.row() == 0,
                                                     option.widget ? option.widget->width() : option.rect.width());
        const QRect &card = g.tarjeta;
        const bool encima = option.state & QStyle::State_MouseOver;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(encima ? AppTheme::menta() : AppTheme::lineaFina(), 1));
        painter->setBrush(encima ? QColor(0xF6, 0xF9, 0xF8) : QColor(Qt::white));
        // A 1 px pen is centred on its path, so moving the outline in by half a pixel puts it on
        // whole pixels and keeps the antialiased border sharp.
        painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);

        // Avatar
        const QRect avatar(card.left() + kTarjetaPadding, card.top() + kTarjetaPadding, kTarjetaAvatar, kTarjetaAvatar);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::verdeClaro());
        painter->drawEllipse(avatar);
        painter->setFont(AppTheme::fuente(18, 700));
        painter->setPen(AppTheme::primario());
        painter->drawText(avatar, Qt::AlignCenter, t.inicial);

        // QRect::right() is the last pixel inside, hence the +1 before the gap of 14. With a card
        // starting at 16, the avatar covers 32 to 75 and the text starts at 90.
        const int x = avatar.right() + 1 + 14;
        const int derecha = g.boton.left() - 8;
        // Clamped at zero because a very narrow list could put the button to the left of the text
        // start.
        const int ancho = qMax(0, derecha - x);
        int y = card.top() + kTarjetaPadding;

        const QFont fuerte = AppTheme::fuente(16, 700);
        painter->setFont(fuerte);
        painter->setPen(AppTheme::textoPrincipal());
        painter->drawText(QRect(x, y, ancho, kTarjetaAltoNombre), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(fuerte).elidedText(t.nombre, Qt::ElideRight, ancho));
        y += kTarjetaAltoNombre;

        const QFont chica = AppTheme::fuente(13);
        const QFontMetrics chicaMetricas(chica);
        // Draws one optional line and moves y down by its height, so absent lines leave no gap.
        // With an icon the text starts 22 px further right; without one it lines up with the name.
        const auto linea = [&](const QString &texto, std::optional<Icono> icono) {
            int xt = x;
            if (icono) {
                painter->drawPixmap(x, y + (kTarjetaAltoLinea - 15) / 2,
                                    glifo(*icono, 15, AppTheme::textoSecundario()));
                xt += 22;
            }
            painter->setFont(chica);
            painter->setPen(AppTheme::textoSecundario());
            const int w = qMax(0, derecha - xt);
            painter->drawText(QRect(xt, y, w, kTarjetaAltoLinea), Qt::AlignLeft | Qt::AlignVCenter,
                              chicaMetricas.elidedText(texto, Qt::ElideRight, w));
            y += kTarjetaAltoLinea;
        };
        if (!t.telefono.isEmpty())
            linea(t.telefono, Icono::Telefono);
        if (!t.correo.isEmpty())
            linea(t.correo, Icono::Arroba);
        if (!t.rfc.isEmpty())
            linea(t.rfc, std::nullopt);
        y += 10;

        // A row that could not be read shows only its replacement name; badges would suggest that
        // its motorcycles and discount are known.
        if (!t.sinDatos) {
            // The second badge starts where the first ends plus 8 px, so its place depends on the
            // width of the first text.
            const int xb = x + insignia(painter, t.motos, t.colorMotos, x, y, std::nullopt) + 8;
            insignia(painter, t.descuento, t.colorDescuento, xb, y,
                     t.descuentoGeneral ? std::optional<Icono>(Icono::Persona) : std::nullopt);
        }

        if (m_conMenu)
            painter->drawPixmap(g.boton.center().x() - 11, g.boton.center().y() - 11,
                                glifo(Icono::MasOpciones, 22, AppTheme::textoSecundario()));
        else
            painter->drawPixmap(g.boton.center().x() - 12, g.boton.center().y() - 12,
                                glifo(Icono::Chevron, 24, AppTheme::textoSugerencia()));
        painter->restore();
    }

private:
    // Rendering a glyph for each repaint would be wasteful, so each mix of icon, size and colour
    // is kept for the life of the delegate.
    QPixmap glifo(Icono icono, int size, const QColor &color) const
    {
        const QString key = u"%1|%2|%3"_s.arg(int(icono)).arg(size).arg(color.name());
        auto it = m_glifos.find(key);
        if (it == m_glifos.end())
            it = m_glifos.insert(key, Iconos::pixmap(icono, size, color));
        return it.value();
    }

    // A rounded badge of `color` text on the colour at 12 %; returns its width.
    int insignia(QPainter *painter, const QString &texto, const QColor &color, int x, int y,
                 std::optional<Icono> icono) const
    {
        const QFont font = AppTheme::fuente(12, 600);
        const QFontMetrics metrics(font);
        // An icon adds 18 px to the width and shifts the text by the same amount. A text 60 px
        // wide makes a badge of 80 px, or 98 px with an icon.
        const int conIcono = icono ? 18 : 0;
        const QRect caja(x, y, metrics.horizontalAdvance(texto) + 20 + conIcono, kTarjetaAltoInsignias);
        QColor tinte = color;
        tinte.setAlphaF(0.12f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tinte);
        painter->drawRoundedRect(caja, 8, 8);
        if (icono)
            painter->drawPixmap(caja.left() + 9, caja.top() + (kTarjetaAltoInsignias - 14) / 2,
                                glifo(*icono, 14, color));
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(caja.adjusted(10 + conIcono, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, texto);
        return caja.width();
    }

    bool m_conMenu;
    mutable QHash<QString, QPixmap> m_glifos;
};

// The list of cards: tells a tap on a card apart from a tap on its menu button; a tap on
// the margins beside the centred column is nobody's.
class ClientesVista : public QListView {
public:
    using QListView::QListView;

    // The callbacks are optional. In selection mode alPedirMenu stays empty, and a tap where the
    // menu button would be then counts as a tap on the card.
    std::function<void(int fila)> alTocar;
    std::function<void(int fila, const QPoint &global)> alPedirMenu;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Stored before the base class runs, because QListView emits clicked() from inside this
        // handler and clic() needs the position by then.
        m_soltado = event->position().toPoint();
        QListView::mouseReleaseEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid() && alPedirMenu && enTarjeta(index, event->pos()))
            alPedirMenu(index.row(), event->globalPos());
    }

public:
    // Called on the view's click, with the place of the release that made it.
    void clic(const QModelIndex &index)
    {
        // An item spans the whole row, including the side margins and the gap under the card, so a
        // valid index alone does not mean that the card was hit.
        if (!index.isValid() || !enTarjeta(index, m_soltado))
            return;
        const GeometriaTarjeta g = geometria(index);
        if (alPedirMenu && g.boton.contains(m_soltado)) {
            // Hands over the lower right corner of the button; abrirMenu() takes this point as the
            // right edge of the menu.
            alPedirMenu(index.row(), viewport()->mapToGlobal(g.boton.bottomRight()));
            return;
        }
        if (alTocar)
            alTocar(index.row());
    }

    // Uses the view's own width, as paint() does through option.widget, so the tested areas are
    // the painted ones. The result is in viewport coordinates, like the stored release position.
    GeometriaTarjeta geometria(const QModelIndex &index) const
    {
        const auto *modelo = static_cast<const ClientesListaModelo *>(index.model());
        return clientesGeometria(visualRect(index), modelo->lineas(index.row()), index.row() == 0, width());
    }

private:
    bool enTarjeta(const QModelIndex &index, const QPoint &pos) const { return geometria(index).tarjeta.contains(pos); }

    QPoint m_soltado;
};
} // namespace

// Only builds the widgets and shows the loading page; the rows come later from a queued call. The
// last step needs the model, the stacked pages and both register buttons, because mostrar()
// touches them all.
ClientesListScreen::ClientesListScreen(bool modoSeleccion, QWidget *parent)
    : QWidget(parent), _modoSeleccion(modoSeleccion)
{
    setObjectName(u"pagina"_s);
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(modoSeleccion ? u"Seleccionar Cliente"_s : u"Directorio de Clientes"_s, this);
    m_appBar->setBackVisible(true);
    column->addWidget(m_appBar);

    // The search and the total, in the same centred column as the cards.
    auto *cabecera = new QWidget(this);
    cabecera->setObjectName(u"cabeceraClientes"_s);
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(0, 16, 0, 6);
    auto *centro = new QWidget(cabecera);
    centro->setMaximumWidth(kAnchoMaximo);
    fila->addWidget(centro, 1);
    auto *centroColumna = new QVBoxLayout(centro);
    centroColumna->setContentsMargins(kTarjetaMargenLado, 0, kTarjetaMargenLado, 0);
    centroColumna->setSpacing(10);
    _searchCtrl = CampoBusqueda::crear(centro);
    _searchCtrl->setObjectName(u"txtBuscarCliente"_s);
    _searchCtrl->setPlaceholderText(u"Buscar por cliente, teléfono o placas..."_s);
    _searchCtrl->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    // The clear button appears while the field holds text; emptying it is a change like any.
    _searchCtrl->setClearButtonEnabled(true);
    // Fires on each change of the text, typed or set by code, so the list is filtered again at
    // every keystroke.
    connect(_searchCtrl, &QLineEdit::textChanged, this, [this] { _cargarClientes(); });
    centroColumna->addWidget(_searchCtrl);
    auto *lineaTotal = new QHBoxLayout;
    lineaTotal->setContentsMargins(4, 0, 4, 0);
    m_total = new QLabel(centro);
    m_total->setObjectName(u"lblTotalClientes"_s);
    m_total->setFont(AppTheme::fuente(13, 600));
    m_total->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    lineaTotal->addWidget(m_total);
    lineaTotal->addStretch(1);
    if (modoSeleccion) {
        auto *toca = new QLabel(u"Toca un cliente para vincular"_s, centro);
        toca->setObjectName(u"lblTocaCliente"_s);
        QFont italica = AppTheme::fuente(13);
        italica.setItalic(true);
        toca->setFont(italica);
        toca->setStyleSheet(u"color: %1;"_s.arg(AppTheme::primario().name()));
        lineaTotal->addWidget(toca);
    }
    centroColumna->addLayout(lineaTotal);
    column->addWidget(cabecera);

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->setObjectName(u"cuerpoClientes"_s);
    auto *cargando = new QWidget(m_cuerpo);
    cargando->setObjectName(u"cargandoClientes"_s);
    auto *cargandoLayout = new QVBoxLayout(cargando);
    cargandoLayout->addWidget(new CirculoProgreso(36, cargando), 0, Qt::AlignCenter);
    // Has to be added first: mostrar() selects the loading page by index 0, while it finds the
    // other two by widget.
    m_cuerpo->addWidget(cargando);

    m_modelo = new ClientesListaModelo(this, this);
    auto *vista = new ClientesVista(m_cuerpo);
    m_lista = vista;
    m_lista->setObjectName(u"listaClientes"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new ClientesDelegado(!modoSeleccion, m_lista));
    ListaTarjetas::preparar(m_lista);
    // Heights come from the rows; thousands of them are measured in batches, not at once.
    m_lista->setLayoutMode(QListView::Batched);
    m_lista->setBatchSize(200);
    m_lista->viewport()->setCursor(Qt::PointingHandCursor);
    m_lista->setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
    m_lista->viewport()->setAutoFillBackground(false);
    vista->alTocar = [this](int fila) { tocar(fila); };
    if (!modoSeleccion)
        vista->alPedirMenu = [this](int fila, const QPoint &global) { abrirMenu(fila, global); };
    connect(m_lista, &QListView::clicked, this, [vista](const QModelIndex &index) { vista->clic(index); });
    m_cuerpo->addWidget(m_lista);

    m_vacio = new QWidget(m_cuerpo);
    m_vacio->setObjectName(u"vacioClientes"_s);
    auto *vacio = new QVBoxLayout(m_vacio);
    vacio->setContentsMargins(32, 24, 32, 96);
    vacio->setSpacing(10);
    vacio->addStretch(1);
    vacio->addWidget(Iconos::etiqueta(Icono::Personas, 72, AppTheme::textoSugerencia(), m_vacio), 0, Qt::AlignHCenter);
    auto *tituloVacio = new QLabel(u"No hay clientes registrados"_s, m_vacio);
    tituloVacio->setObjectName(u"lblSinClientes"_s);
    tituloVacio->setFont(AppTheme::fuente(18, 700));
    tituloVacio->setAlignment(Qt::AlignCenter);
    tituloVacio->setWordWrap(true);
    vacio->addWidget(tituloVacio);
    auto *textoVacio = new QLabel(u"Registra clientes para crear presupuestos y asociar motos"_s, m_vacio);
    textoVacio->setObjectName(u"lblSinClientesTexto"_s);
    textoVacio->setFont(AppTheme::fuente(14));
    textoVacio->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    textoVacio->setAlignment(Qt::AlignCenter);
    textoVacio->setWordWrap(true);
    vacio->addWidget(textoVacio);
    vacio->addSpacing(12);
    m_registrarPrimero = new QPushButton(u"Registrar Primer Cliente"_s, m_vacio);
    m_registrarPrimero->setObjectName(u"btnRegistrarPrimerCliente"_s);
    m_registrarPrimero->setIcon(clientesIconoBoton(Icono::AgregarPersona));
    m_registrarPrimero->setIconSize({28, 20});
    connect(m_registrarPrimero, &QPushButton::clicked, this, &ClientesListScreen::_abrirNuevoCliente);
    vacio->addWidget(m_registrarPrimero, 0, Qt::AlignHCenter);
    vacio->addStretch(1);
    m_cuerpo->addWidget(m_vacio);
    column->addWidget(m_cuerpo, 1);

    // Lies outside the layouts and floats over the list; colocarBotonFlotante() gives it its place
    // after each resize and each mostrar().
    m_nuevo = new QPushButton(u"Nuevo Cliente"_s, this);
    m_nuevo->setObjectName(u"btnNuevoCliente"_s);
    m_nuevo->setIcon(clientesIconoBoton(Icono::AgregarPersona));
    m_nuevo->setIconSize({28, 20});
    m_nuevo->setCursor(Qt::PointingHandCursor);
    m_nuevo->setStyleSheet(u"QPushButton { border-radius: 16px; min-height: 56px; padding: 0px 22px; }"_s);
    connect(m_nuevo, &QPushButton::clicked, this, &ClientesListScreen::_abrirNuevoCliente);
    m_nuevo->hide();

    mostrar();
    // The page appears with its progress circle; the first load runs right after.
    QMetaObject::invokeMethod(
        this, [this] { _cargarClientes(true); }, Qt::QueuedConnection);
}

ClientesListScreen::~ClientesListScreen() = default;

// Builds the card anew without using the model's cache. A row outside the list gives the same card
// as an unreadable one.
TarjetaCliente ClientesListScreen::tarjeta(int fila) const
{
    return _buildClienteCard(cliente(fila));
}

// Rows are read a screenful at a time, as the list first needs them; a read that fails
// is told once and leaves the card blank until the next load.
Row ClientesListScreen::cliente(int fila) const
{
    if (fila < 0 || fila >= _clientes.size())
        return {};
    if (const auto it = m_filas.constFind(fila); it != m_filas.constEnd())
        return *it;
    // Rounds down to the start of the page, so that pages never overlap: if kPagina were 50, row
    // 123 would load rows 100 to 149. The last page may be shorter, as mid() stops at the end.
    const int inicio = fila - fila % kPagina;
    const QList<CoincidenciaCliente> pagina = _clientes.mid(inicio, kPagina);
    Rows filas;
    try {
        filas = DatabaseHelper::instance().clientes().getClientesEncontrados(pagina);
    } catch (const std::exception &error) {
        const QString texto = mensajeParaUsuario(error, u"No se pudieron cargar los clientes."_s);
        // This method can run while the view measures or paints, so the message is queued for
        // later instead of opening a widget in the middle of that. The QPointer covers a screen
        // destroyed in the meantime.
        QPointer<const ClientesListScreen> yo(this);
        QMetaObject::invokeMethod(
            const_cast<ClientesListScreen *>(this),
            [yo, texto] {
                if (yo)
                    SnackBar::show(const_cast<ClientesListScreen *>(yo.data()), texto, AppTheme::error());
            },
            Qt::QueuedConnection);
        // The blank rows mark the page as tried. Without them each measure and repaint would
        // repeat the failing read and its message.
        for (int i = 0; i < pagina.size(); ++i)
            m_filas.insert(inicio + i, Row{});
        return {};
    }
    ponerPagina(inicio, filas);
    return m_filas.value(fila);
}

// Matches rows to places by id and not by position, so a missing row cannot shift the ones after
// it. _clientes must already hold the current list, since the ids are taken from it.
void ClientesListScreen::ponerPagina(int inicio, const Rows &filas) const
{
    // A customer deleted since the keys were read has no row: its place stays blank.
    QHash<qint64, Row> porId;
    for (const Row &row : filas)
        porId.insert(rowInt(row, u"id"_s), row);
    // The blank Row stored for a missing id counts as read, so cliente() does not ask the database
    // for it again.
    for (int i = inicio; i < qMin<qsizetype>(inicio + kPagina, _clientes.size()); ++i)
        m_filas.insert(i, porId.value(_clientes.at(i).id));
}

void ClientesListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocarBotonFlotante();
}

// Keeps a margin of 24 px to the right and bottom edges: in an 800 by 600 page, a button of 200 by
// 56 goes to 576, 520. raise() puts it back above the list.
void ClientesListScreen::colocarBotonFlotante()
{
    const QSize tam = m_nuevo->sizeHint();
    m_nuevo->setGeometry(width() - tam.width() - 24, height() - tam.height() - 24, tam.width(), tam.height());
    m_nuevo->raise();
}

// Works in local variables until both the filter and the first page have succeeded, and only then
// replaces what the screen shows. `releer` forces the search keys to be read again, which is
// needed after a customer was added, changed or deleted.
void ClientesListScreen::_cargarClientes(bool releer)
{
    const QString texto = _searchCtrl->text().trimmed();
    QList<CoincidenciaCliente> encontrados;
    Rows primeras;
    try {
        ClientesDb &clientes = DatabaseHelper::instance().clientes();
        // The keys are read when the list opens and after its own changes; a keystroke
        // only filters them.
        if (releer || !m_clavesLeidas) {
            m_buscador = clientes.buscadorClientes();
            m_clavesLeidas = true;
        }
        encontrados = m_buscador.filtrar(texto);
        // The first screenful is read here, so a failing read is told before anything changes.
        primeras = clientes.getClientesEncontrados(encontrados.mid(0, kPagina));
    } catch (const std::exception &error) {
        // The screen keeps what it showed.
        SnackBar::show(this, mensajeParaUsuario(error, u"No se pudieron cargar los clientes."_s), AppTheme::error());
        return;
    }
    _clientes = std::move(encontrados);
    // Cached rows are keyed by position, so none of them is valid for the new list. The clearing
    // comes after _clientes is replaced and before the first page is stored.
    m_filas.clear();
    ponerPagina(0, primeras);
    // The searcher's own total, not the size of the filtered result, so that mostrar() can tell an
    // empty directory from a search without matches.
    _totalClientes = m_buscador.total();
    _isLoading = false;
    mostrar();
}

// Brings the view in line with the current state and can be called at any time once the widgets
// exist. The label counts the filtered rows, whereas the two register buttons look at the
// unfiltered total.
void ClientesListScreen::mostrar()
{
    m_modelo->reiniciar();
    m_total->setText(u"Total: "_s + ConteoTexto::conteo(_clientes.size(), u"cliente"_s, u"clientes"_s));
    if (_isLoading)
        m_cuerpo->setCurrentIndex(0);
    else if (!_clientes.isEmpty())
        m_cuerpo->setCurrentWidget(m_lista);
    else
        m_cuerpo->setCurrentWidget(m_vacio);
    // At most one of the two register buttons is offered. With 40 customers and a search that
    // matches none, the empty page appears without this button and the floating one stays visible.
    m_registrarPrimero->setVisible(!_isLoading && _totalClientes == 0);
    m_nuevo->setVisible(!_isLoading && _totalClientes > 0);
    colocarBotonFlotante();
}

// Turns a row into ready texts and colours, so painting needs no decisions about the data. It is
// static and depends only on the row, which lets the model cache its result.
TarjetaCliente ClientesListScreen::_buildClienteCard(const Row &cliente)
{
    TarjetaCliente t;
    // A row that could not be read is not shown as a customer without data.
    if (cliente.isEmpty()) {
        t.inicial = u"!"_s;
        t.nombre = u"Cliente no disponible"_s;
        t.sinDatos = true;
        return t;
    }
    const QVariant nombre = cliente.value(u"nombre"_s);
    // Only a null or missing name gets the replacement text. A name made of spaces stays as it is,
    // and its avatar then shows "C".
    t.nombre = (!nombre.isValid() || nombre.isNull()) ? u"Sin nombre"_s : nombre.toString();
    const QString recortado = t.nombre.trimmed();
    t.inicial = recortado.isEmpty() ? u"C"_s : recortado.left(1).toUpper();
    t.telefono = rowText(cliente, u"telefono"_s);
    t.correo = rowText(cliente, u"correo"_s);
    const QString rfc = rowText(cliente, u"rfc"_s).trimmed();
    if (!rfc.isEmpty())
        t.rfc = u"RFC: "_s + rfc;

    const qint64 motos = rowInt(cliente, u"total_motos"_s);
    if (motos < 1) {
        t.motos = u"0 motos"_s;
        t.colorMotos = AppTheme::textoSecundario();
    } else {
        t.motos = ConteoTexto::conteo(motos, u"moto"_s, u"motos"_s);
        t.colorMotos = kTarjetaVerde;
    }

    const double descuento = rowDouble(cliente, u"porcentaje_descuento"_s);
    if (descuento > 0) {
        // One decimal is enough for the badge: 10 gives "10% desc", 7.5 gives "7.5% desc" and
        // 12.34 gives "12.3% desc". The form shows the full figure.
        const QString cifra = descuento == std::floor(descuento) ? QString::number(qint64(descuento))
                                                                 : QString::number(descuento, 'f', 1);
        t.descuento = cifra + u"% desc"_s;
        t.colorDescuento = kTarjetaAzul;
    } else {
        t.descuento = u"General"_s;
        t.colorDescuento = AppTheme::textoSecundario();
        t.descuentoGeneral = true;
    }
    return t;
}

// In selection mode the whole row becomes the result of the page; otherwise the row opens in the
// form. A blank row is ignored, as the form would take an empty row for a new customer.
void ClientesListScreen::tocar(int fila)
{
    if (fila < 0 || fila >= _clientes.size())
        return;
    const Row cliente = this->cliente(fila);
    if (cliente.isEmpty())
        return;
    if (_modoSeleccion) {
        if (PageStack *stack = PageStack::of(this))
            stack->pop(QVariant(cliente));
        return;
    }
    editar(cliente);
}

// Reloads even when the form closes without a result, because a form that stayed open after a save
// can be left later that way with its changes already written.
void ClientesListScreen::editar(const Row &cliente)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // Whatever the form returns, the list is read again.
    stack->push(new ClienteFormScreen(cliente), this, [this](const QVariant &) { _cargarClientes(true); });
}

// `global` is the point for the upper right corner of the menu. The row is copied, so the chosen
// entry acts on the customer that was tapped even if the list is reloaded while the menu is open.
void ClientesListScreen::abrirMenu(int fila, const QPoint &global)
{
    if (fila < 0 || fila >= _clientes.size())
        return;
    const Row cliente = this->cliente(fila);
    if (cliente.isEmpty())
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(u"menuCliente"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(u"QMenu { background: white; border: 1px solid %1; border-radius: 12px; padding: 6px; }"_s.arg(
        AppTheme::lineaFina().name()));
    // Each entry is a button inside a QWidgetAction, which allows its own colour and hover style.
    // A click triggers the action, so the menu's triggered signal still reports it, and the
    // action's data tells the entries apart.
    const auto entrada = [&](const QString &texto, const QString &valor, Icono icono, const QColor &color) {
        auto *accion = new QWidgetAction(menu);
        accion->setText(texto);
        accion->setData(valor);
        auto *boton = new QPushButton(Iconos::icon(icono, 18, color), texto, menu);
        boton->setObjectName(u"menu_"_s + valor);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setStyleSheet(
            u"QPushButton { background: transparent; color: %1; border: none; border-radius: 8px; min-height: 40px; "
            "min-width: 200px; padding: 0px 14px; text-align: left; font-size: 14px; font-weight: 500; } "
            "QPushButton:hover { background: %2; }"_s.arg(color.name(), AppTheme::resaltado().name()));
        connect(boton, &QPushButton::clicked, accion, &QAction::trigger);
        accion->setDefaultWidget(boton);
        menu->addAction(accion);
    };
    entrada(u"Editar datos / Motos"_s, u"editar"_s, Icono::Editar, AppTheme::textoPrincipal());
    entrada(u"Eliminar"_s, u"eliminar"_s, Icono::Eliminar, AppTheme::error());
    connect(menu, &QMenu::triggered, this, [this, menu, cliente](QAction *accion) {
        const QString valor = accion->data().toString();
        // The click lands on an embedded button and not on a plain menu item, so the menu is
        // closed explicitly.
        menu->close();
        // The menu goes first: the entry's work may open a dialog or a page.
        QMetaObject::invokeMethod(
            this,
            [this, valor, cliente] {
                if (valor == u"editar"_s)
                    editar(cliente);
                else if (valor == u"eliminar"_s)
                    _eliminarCliente(cliente);
            },
            Qt::QueuedConnection);
    });
    // Moves left by the menu's width, so that its right edge meets the given point: for x = 374
    // and a width of 220 it opens at 154.
    menu->popup(global - QPoint(menu->sizeHint().width(), 0));
}

// Checks the balance, asks, deletes and reloads, in that order. The first check uses the row as it
// was read, so the delete itself can still be refused for a balance.
void ClientesListScreen::_eliminarCliente(const Row &cliente)
{
    const QString nombre = rowText(cliente, u"nombre"_s);
    const QString titulo = u"No se puede eliminar cliente"_s;
    // A customer who owes is not asked about: the store would refuse the delete anyway.
    const double saldo = rowDouble(cliente, u"saldo_actual"_s);
    if (ClienteConSaldo::debe(saldo)) {
        Confirmacion::avisar(this, titulo, ClienteConSaldo(nombre, saldo).message());
        return;
    }
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Eliminar cliente?"_s;
    pregunta.texto =
        u"¿Deseas dar de baja a \"%1\" del directorio? Sus cotizaciones e historial se preservarán."_s.arg(nombre);
    pregunta.aceptar = u"Eliminar"_s;
    pregunta.destructiva = true;
    // The question returns its answer directly, so nothing has been changed when the user
    // declines.
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    const QVariant id = cliente.value(u"id"_s);
    if (!id.isValid() || id.isNull())
        return;
    // The handler for a balance stands before the general one: that refusal is explained in a
    // dialog, while other failures go to the snack bar. Both return before the reload, so the list
    // stays as shown.
    try {
        DatabaseHelper::instance().clientes().deleteCliente(id.toLongLong());
    } catch (const ClienteConSaldo &error) {
        // The balance was raised after the list was read.
        Confirmacion::avisar(this, titulo, error.message());
        return;
    } catch (const std::exception &error) {
        SnackBar::show(this, mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    _cargarClientes(true);
}

// Opens an empty form. In selection mode a saved customer is chosen at once: its row is read back
// by the returned id and becomes the result of this page, without another tap in the list.
void ClientesListScreen::_abrirNuevoCliente()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    stack->push(new ClienteFormScreen(), this, [this](const QVariant &resultado) {
        // No result means that the form was cancelled or left, so neither the reload nor the
        // selection runs.
        if (!resultado.isValid() || resultado.isNull())
            return;
        _cargarClientes(true);
        if (!_modoSeleccion)
            return;
        const int tipo = resultado.typeId();
        // Only an integer is taken as an id; the form sends a qlonglong.
        if (tipo != QMetaType::LongLong && tipo != QMetaType::Int && tipo != QMetaType::ULongLong &&
            tipo != QMetaType::UInt)
            return;
        std::optional<Row> nuevo;
        try {
            nuevo = DatabaseHelper::instance().clientes().getClienteById(resultado);
        } catch (const std::exception &error) {
            SnackBar::show(this, mensajeParaUsuario(error), AppTheme::error());
            return;
        }
        // Not found: the picker stays open on the reloaded list.
        PageStack *pila = PageStack::of(this);
        // The pop needs this page to be on top, otherwise it would close a different one.
        if (nuevo && pila && pila->top() == this)
            pila->pop(QVariant(*nuevo));
    });
}
