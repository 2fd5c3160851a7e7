/*
 * Shows the motorcycles as painted cards and keeps the list in step with the search field and with
 * reloads. _cargarMotos() fills _motos, _filtrar() turns the search text into _motosFiltradas, a
 * list of positions in _motos, and _mostrar() resets the model and picks the page. The model and
 * the delegate hold no rows of their own: they ask the screen by row number, and the screen maps
 * that row to a position. Two caches hang on this: card texts go by row and are dropped at each
 * filter, photos go by position and last until the next successful load.
 */
#include "features/servicios/presentation/vehiculos_historial_screen.h"

#include "database/db_error.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/imagen_foto.h"
#include "widgets/app_bar.h"
#include "widgets/bottom_sheet.h"
#include "widgets/campo_busqueda.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/lista_tarjetas.h"
#include "widgets/snack_bar.h"

#include <QAbstractListModel>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kMotoMargen = 16;
constexpr int kMotoPadding = 14;
constexpr int kMotoHueco = 10;
constexpr int kMotoAltoLinea = 20;
// Page numbers in m_cuerpo; they must follow the order in which the constructor adds the pages.
enum { kMotoPaginaCarga, kMotoPaginaVacia, kMotoPaginaLista };
const QColor kMotoAmbar(0xD9, 0x77, 0x06);
const QColor kMotoChip(0xFE, 0xF3, 0xC7);

// Height of the card without the gap below it. With no colour there are two lines, 40 high, so the
// 50 of the photo decides: 50 + 28 = 78. With a colour the three lines win: 60 + 28 = 88.
// sizeHint() and paint() both use it, so the drawn card and its reserved space agree.
int motoAlto(const ListasTaller::TarjetaMoto &t)
{
    const int lineas = t.color.isEmpty() ? 2 : 3;
    return qMax(VehiculosHistorialScreen::kFoto, lineas * kMotoAltoLinea) + 2 * kMotoPadding;
}
} // namespace

// The shown motorcycles, read from the screen; a card's texts are made when it is first
// drawn and kept until the next load or search.
class VehiculosListaModelo : public QAbstractListModel {
public:
    VehiculosListaModelo(const VehiculosHistorialScreen *pantalla, QObject *parent)
        : QAbstractListModel(parent), m_pantalla(pantalla)
    {
    }
    // The texts are kept by row number, and after a new search row 0 may be another motorcycle, so
    // the cache is emptied inside the reset, before the view asks again.
    void reiniciar()
    {
        beginResetModel();
        m_tarjetas.clear();
        endResetModel();
    }
    // A flat list: a valid parent is a card, and cards have no children.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_pantalla->cantidad();
    }
    // Gives views and accessibility tools the title alone; the delegate takes the full card from
    // tarjeta().
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return tarjeta(index.row()).titulo;
        return {};
    }
    // Returns a reference into the hash. Building another row's card can move the entries and a
    // reset removes them, so use it at once and do not store it.
    const ListasTaller::TarjetaMoto &tarjeta(int fila) const
    {
        auto it = m_tarjetas.find(fila);
        if (it == m_tarjetas.end())
            it = m_tarjetas.insert(fila, ListasTaller::tarjetaMoto(m_pantalla->moto(fila)));
        return it.value();
    }

private:
    const VehiculosHistorialScreen *m_pantalla;
    // Mutable because the const calls of the view, for sizes and painting, are what fill it.
    mutable QHash<int, ListasTaller::TarjetaMoto> m_tarjetas;
};

namespace {
// Paints one motorcycle card; only the cards in view are ever painted.
class VehiculosDelegado : public QStyledItemDelegate {
public:
    VehiculosDelegado(const VehiculosHistorialScreen *pantalla, QObject *parent)
        : QStyledItemDelegate(parent), m_pantalla(pantalla)
    {
    }

    // The height depends on whether there is a colour, so measuring a row already builds and keeps
    // its texts, before the row is painted. The gap makes a row 88 or 98 high.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *modelo = static_cast<const VehiculosListaModelo *>(index.model());
        return {option.rect.width(), motoAlto(modelo->tarjeta(index.row())) + kMotoHueco};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // This cast holds while the view uses VehiculosListaModelo directly; with a proxy model in
        // between, index.model() would be another type.
        const auto *modelo = static_cast<const VehiculosListaModelo *>(index.model());
        const ListasTaller::TarjetaMoto &t = modelo->tarjeta(index.row());
        const int anchoLista = option.widget ? option.widget->width() : option.rect.width();
        // The card is centred on the whole list and limited in width. A list 1000 wide gives 820 -
        // 32 = 788, starting at 106; one 400 wide gives 368, starting at 16.
        const int ancho = qMin(VehiculosHistorialScreen::kAnchoMaximo, anchoLista) - 2 * kMotoMargen;
        const QRect card((anchoLista - ancho) / 2, option.rect.top(), ancho, motoAlto(t));
        const bool encima = option.state & QStyle::State_MouseOver;
        // The view paints all rows with the same painter, so pen, brush and font are put back at
        // the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(encima ? AppTheme::menta() : AppTheme::lineaFina(), 1));
        painter->setBrush(encima ? QColor(0xF6, 0xF9, 0xF8) : QColor(Qt::white));
        // Half a pixel inwards puts the one-pixel border on whole pixels, so it is not smeared
        // over two.
        painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

        const int lado = VehiculosHistorialScreen::kFoto;
        const QRect foto(card.left() + kMotoPadding, card.top() + (card.height() - lado) / 2, lado, lado);
        const QPixmap imagen = m_pantalla->foto(index.row());
        QPainterPath recorte;
        recorte.addRoundedRect(QRectF(foto), 10, 10);
        if (!imagen.isNull()) {
            // The inner save and restore confine the rounded clip to the photo; without them the
            // arrow and the texts would be cut off by it.
            painter->save();
            painter->setClipPath(recorte);
            painter->drawPixmap(foto, imagen);
            painter->restore();
        } else {
            painter->fillPath(recorte, AppTheme::verdeClaro());
            // 11 less on each side of 50 leaves 28, the size the icon is asked for.
            painter->drawPixmap(foto.adjusted(11, 11, -11, -11), Iconos::pixmap(Icono::Moto, 28, AppTheme::primario()));
        }

        const QRect flecha(card.right() - kMotoPadding - 20, card.top() + (card.height() - 20) / 2, 20, 20);
        painter->drawPixmap(flecha, Iconos::pixmap(Icono::Chevron, 20, AppTheme::textoSecundario()));

        // QRect::right() is the last pixel inside the rectangle, hence the 1 before the gap of 12.
        const int x = foto.right() + 1 + 12;
        // Right limit of the first line. The plate chip moves it left for the title, while the
        // lines below still run up to the arrow.
        int derecha = flecha.left() - 8;
        const int lineas = t.color.isEmpty() ? 2 : 3;
        int y = card.top() + (card.height() - lineas * kMotoAltoLinea) / 2;
        // The plate chip at the end of the first line.
        const QFont chipFuente = AppTheme::fuente(11, 800);
        if (!t.placas.isEmpty()) {
            const QFontMetrics fm(chipFuente);
            // The chip takes at most half of the free width, so a long plate cannot push the title
            // out. A text 70 wide asks for 84; with 120 free it gets 60, and the plate is elided
            // to 52.
            const int anchoChip = qMin(fm.horizontalAdvance(t.placas) + 14, qMax(0, derecha - x) / 2);
            const QRect chip(derecha - anchoChip, y + 1, anchoChip, kMotoAltoLinea - 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(kMotoChip);
            painter->drawRoundedRect(chip, 6, 6);
            painter->setFont(chipFuente);
            painter->setPen(kMotoAmbar.darker(130));
            painter->drawText(chip, Qt::AlignCenter, fm.elidedText(t.placas, Qt::ElideRight, chip.width() - 8));
            derecha = chip.left() - 8;
        }
        const QFont titulo = AppTheme::fuente(15, 800);
        painter->setFont(titulo);
        painter->setPen(AppTheme::textoPrincipal());
        // In a very narrow list the limit can fall left of `x`; qMax turns the negative width into
        // 0.
        painter->drawText(QRect(x, y, qMax(0, derecha - x), kMotoAltoLinea), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(titulo).elidedText(t.titulo, Qt::ElideRight, qMax(0, derecha - x)));
        y += kMotoAltoLinea;
        const int anchoTexto = qMax(0, flecha.left() - 8 - x);
        const QFont chica = AppTheme::fuente(13);
        painter->setFont(chica);
        painter->setPen(AppTheme::textoSecundario());
        painter->drawText(QRect(x, y, anchoTexto, kMotoAltoLinea), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(chica).elidedText(t.dueno, Qt::ElideRight, anchoTexto));
        y += kMotoAltoLinea;
        // The colour line keeps the font and pen set for the owner, and is left out by the same
        // test that made the card shorter.
        if (!t.color.isEmpty())
            painter->drawText(QRect(x, y, anchoTexto, kMotoAltoLinea), Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(chica).elidedText(t.color, Qt::ElideRight, anchoTexto));
        painter->restore();
    }

private:
    const VehiculosHistorialScreen *m_pantalla;
};
} // namespace

VehiculosHistorialScreen::VehiculosHistorialScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"vehiculosHistorialScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#vehiculosHistorialScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Vehículos / Motocicletas"_s, this);
    m_appBar->setBackVisible(true);
    column->addWidget(m_appBar);

    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(kMotoMargen, 12, kMotoMargen, 10);
    _searchCtrl = CampoBusqueda::conLupa(u"buscarMotos"_s, u"Buscar por placa, modelo, dueño o teléfono..."_s, this);
    // Same limit as the cards, 788, so the field does not grow wider than they do.
    _searchCtrl->setMaximumWidth(kAnchoMaximo - 2 * kMotoMargen);
    // The model does not exist yet at this point; _filtrar() does nothing until the first load has
    // ended, which happens after the constructor.
    connect(_searchCtrl, &QLineEdit::textChanged, this, &VehiculosHistorialScreen::_filtrar);
    centro->addWidget(_searchCtrl);
    column->addLayout(centro);

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoMotos"_s));
    auto *vacio = new QWidget(m_cuerpo);
    vacio->setObjectName(u"vacioMotos"_s);
    auto *vv = new QVBoxLayout(vacio);
    vv->addStretch();
    vv->addWidget(Iconos::etiqueta(Icono::Moto, 72, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
    QLabel *titulo = etiquetaTexto(u"No se encontraron motocicletas"_s, 16, 700, AppTheme::textoPrincipal(), vacio);
    titulo->setObjectName(u"vacioTitulo"_s);
    vv->addWidget(titulo, 0, Qt::AlignHCenter);
    QLabel *detalle = etiquetaTexto(u"Las motos se registran automáticamente en cada cliente o recepción."_s, 13, 500,
                                    AppTheme::textoSecundario(), vacio, true);
    detalle->setObjectName(u"vacioDetalle"_s);
    detalle->setAlignment(Qt::AlignCenter);
    vv->addWidget(detalle);
    vv->addStretch(2);
    m_cuerpo->addWidget(vacio);

    m_lista = new QListView(m_cuerpo);
    m_lista->setObjectName(u"listaMotos"_s);
    ListaTarjetas::preparar(m_lista);
    // Cards with and without a colour differ in height, so the view has to measure each row and
    // not reuse the first one's size.
    m_lista->setUniformItemSizes(false);
    // Rows are laid out 200 at a time with events handled in between, so a long list does not
    // block the window.
    m_lista->setLayoutMode(QListView::Batched);
    m_lista->setBatchSize(200);
    m_lista->setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
    m_modelo = new VehiculosListaModelo(this, m_lista);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new VehiculosDelegado(this, m_lista));
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && i.row() < cantidad())
            _verHistorialMoto(moto(i.row()));
    });
    m_cuerpo->addWidget(m_lista);
    m_cuerpo->setCurrentIndex(kMotoPaginaCarga);
    column->addWidget(m_cuerpo, 1);

    // The first load waits for the event loop, so the constructor returns with the loading page
    // selected and everything _cargarMotos() uses already built.
    QTimer::singleShot(0, this, &VehiculosHistorialScreen::_cargarMotos);
}

VehiculosHistorialScreen::~VehiculosHistorialScreen() = default;

// Two steps: with positions {4, 9} left by a search, row 1 is the motorcycle at position 9. `fila`
// must be below cantidad(). The reference points into the loaded list, so do not keep it across a
// reload.
const Row &VehiculosHistorialScreen::moto(int fila) const
{
    return _motos.motos().at(_motosFiltradas.at(fila));
}

ListasTaller::TarjetaMoto VehiculosHistorialScreen::tarjeta(int fila) const
{
    return m_modelo->tarjeta(fila);
}

QPixmap VehiculosHistorialScreen::foto(int fila) const
{
    // The cache goes by position and not by row, so a search does not lose photos: the motorcycle
    // at position 9 finds its picture again when it becomes row 0.
    const int posicion = _motosFiltradas.at(fila);
    auto it = m_fotos.constFind(posicion);
    if (it != m_fotos.constEnd())
        return *it;
    // Decoded once per load, at the size it is drawn; a photo that does not read stays null.
    QPixmap imagen;
    const QString texto = rowText(_motos.motos().at(posicion), u"foto_base64"_s);
    if (!texto.trimmed().isEmpty()) {
        // Counts attempts, so a text that fails to decode is counted too, and an empty one is not.
        // Reloads do not set it back to 0.
        ++m_decodificadas;
        if (const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(texto)) {
            QPixmap leida;
            if (leida.loadFromData(*bytes)) {
                // Scaled to physical pixels to stay sharp. At a ratio of 2, `lado` is 100: a photo
                // of 400 x 300 becomes 133 x 100, the copy cuts 100 x 100 from x = 16, and the
                // ratio set on it makes it 50 wide again when drawn.
                const qreal dpr = m_lista ? m_lista->devicePixelRatioF() : 1.0;
                const int lado = int(kFoto * dpr);
                const QPixmap cubierta =
                    leida.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                imagen = cubierta.copy((cubierta.width() - lado) / 2, (cubierta.height() - lado) / 2, lado, lado);
                imagen.setDevicePixelRatio(dpr);
            }
        }
    }
    // Stored in every case, null included, so an unreadable or absent photo costs one look per
    // load.
    m_fotos.insert(posicion, imagen);
    return imagen;
}

void VehiculosHistorialScreen::_cargarMotos()
{
    // Counts every attempt, failed ones too.
    ++m_cargas;
    try {
        _motos.cargar();
        // Positions may mean other motorcycles after a load, so the old photos go. This comes
        // after cargar() because a failure skips it, and the photos still match the list that
        // stays.
        m_fotos.clear();
    } catch (const std::exception &e) {
        // The lists stay as they were.
        qWarning().noquote() << "Error al cargar motocicletas:" << e.what();
        SnackBar::show(this, u"Error al cargar motocicletas: "_s + mensajeParaUsuario(e), AppTheme::error());
    }
    // Set after a failure as well, or the loading page would stay for good. It never turns true
    // again, so later reloads leave the current page in view while they run.
    _isLoading = false;
    // Filters with the text still in the field, so the search survives a reload.
    _filtrar();
}

// Typing during the first load has no effect here, but is not lost: _cargarMotos() calls this
// again at its end and reads the field then.
void VehiculosHistorialScreen::_filtrar()
{
    if (_isLoading)
        return;
    _motosFiltradas = _motos.filtrar(_searchCtrl->text());
    _mostrar();
}

void VehiculosHistorialScreen::_mostrar()
{
    // The model takes its count and rows from the screen, so without this reset the view would go
    // on with the rows of the previous filter.
    m_modelo->reiniciar();
    m_cuerpo->setCurrentIndex(_motosFiltradas.isEmpty() ? kMotoPaginaVacia : kMotoPaginaLista);
}

// Takes charge of `pagina`: the stack receives it, or it is deleted here when the screen is not
// inside one.
void VehiculosHistorialScreen::_abrirYRecargar(QWidget *pagina)
{
    PageStack *stack = PageStack::of(this);
    if (!stack) {
        delete pagina;
        return;
    }
    // Whatever happened there, the list is read again when that screen closes.
    stack->push(pagina, this, [this](const QVariant &) { _cargarMotos(); });
}
