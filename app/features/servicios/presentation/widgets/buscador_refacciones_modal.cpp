#include "buscador_refacciones_modal.h"

#include "buscador_refacciones_piezas.h"

#include "database/database_helper.h"
#include "utils/imagen_remota.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/producto_search_helper.h"
#include "widgets/badge_compatibilidad.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/pulsable.h"
#include "widgets/texto_lineas.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace PiezasHoja;

namespace {

const QColor kAzulMargen(0x1D, 0x4E, 0xD8);
const QColor kFondoMargen(0xEF, 0xF6, 0xFF);
const QColor kFondoEnTienda(0xDC, 0xFC, 0xE7);
const QColor kFondoSinStock(0xFE, 0xE2, 0xE2);
// Cards filled per turn of the event loop once those in view are: a key typed meanwhile
// waits for a few cards at most.
constexpr int kTramoDiferido = 20;
// A chip's padding of 2 × 8 px plus the 3 px a styled label indents its text by.
const QMargins kMargenChip(11, 2, 11, 2);

} // namespace

// Named, not anonymous: the sheet's own card class holds these.
namespace PiezasHoja {

// A label that paints its text in its own colour, on a rounded chip when it has a
// background, with no style sheet to re-polish when a refilled card changes it.
class TextoHoja : public QLabel {
public:
    TextoHoja(double size, int weight, const QColor &letra, QWidget *parent) : QLabel(parent), m_letra(letra)
    {
        setFont(AppTheme::fuente(size, weight));
    }
    // Only a changed text is measured again.
    void poner(const QString &texto)
    {
        if (texto != text()) {
            setText(texto);
            m_alturas.clear();
            m_hint = m_minimo = QSize();
        }
    }
    // QLabel lays its text out three to five times for its two hints: here one layout
    // gives both for a single line (its natural size), and one more the narrowest wrap.
    QSize sizeHint() const override
    {
        if (!m_hint.isValid()) {
            const QMargins m = contentsMargins();
            const QSize texto = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), banderas(), text()).size();
            m_hint = texto + QSize(m.left() + m.right(), m.top() + m.bottom());
        }
        return m_hint;
    }
    QSize minimumSizeHint() const override
    {
        if (!wordWrap())
            return sizeHint();
        if (!m_minimo.isValid()) {
            const QMargins m = contentsMargins();
            const int palabra =
                fontMetrics().boundingRect(QRect(0, 0, 0, 2000), Qt::TextWordWrap | banderas(), text()).width();
            m_minimo = QSize(palabra + m.left() + m.right(), sizeHint().height());
        }
        return m_minimo;
    }
    // A wrapped label is asked its height for the same widths many times per layout;
    // QLabel would wrap the text again each time.
    int heightForWidth(int ancho) const override
    {
        for (const auto &[w, h] : m_alturas) {
            if (w == ancho)
                return h;
        }
        const int altura = QLabel::heightForWidth(ancho);
        if (m_alturas.size() == 3)
            m_alturas.removeFirst();
        m_alturas.append({ancho, altura});
        return altura;
    }
    // As QLabel measures: without centring, whose halving rounds a pixel off.
    int banderas() const { return int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)); }
    void setLetra(const QColor &letra)
    {
        if (letra != m_letra) {
            m_letra = letra;
            update();
        }
    }
    void setFondo(const QColor &fondo)
    {
        if (fondo != m_fondo) {
            m_fondo = fondo;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_fondo.isValid()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_fondo);
            p.drawRoundedRect(rect(), 8, 8);
        }
        p.setPen(m_letra);
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                          (wordWrap() ? int(Qt::TextWordWrap) : 0);
        p.drawText(contentsRect(), flags, text());
    }

private:
    QColor m_letra;
    QColor m_fondo;
    mutable QList<std::pair<int, int>> m_alturas;
    mutable QSize m_hint;
    mutable QSize m_minimo;
};

// The compatibility of a refilled card: the text wrapped into at most its lines, each of
// the badge's own height, the last cut with an ellipsis (as the shared badge draws it).
class BadgeHoja : public QWidget {
public:
    explicit BadgeHoja(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"badgeCompatibilidad"_s);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    void asignar(const BadgeCompatibilidad &badge)
    {
        const int altura = qMax(1, int(std::lround(badge.tamanoFuente * badge.alturaLinea)));
        const QFont fuente = AppTheme::fuente(badge.tamanoFuente, badge.peso);
        if (badge.texto == m_texto && badge.color == m_color && badge.maxLineas == m_maxLineas &&
            altura == m_alturaLinea && fuente == font())
            return;
        m_texto = badge.texto;
        m_color = badge.color;
        m_maxLineas = badge.maxLineas;
        m_alturaLinea = altura;
        setFont(fuente);
        setToolTip(m_texto);
        m_lineas.clear();
        m_ancho = -1;
        updateGeometry();
        update();
    }
    // Wide enough for one line (the text laid out once); a narrower layout wraps it.
    QSize sizeHint() const override
    {
        if (m_ancho < 0)
            m_ancho = fontMetrics().horizontalAdvance(m_texto) + 1;
        return {m_ancho, m_alturaLinea * int(m_texto.count(u'\n') + 1)};
    }
    QSize minimumSizeHint() const override { return {0, m_alturaLinea}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(lineas(width).size()) * m_alturaLinea; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_color);
        int y = 0;
        for (const QString &linea : lineas(width())) {
            p.drawText(QRect(0, y, width(), m_alturaLinea), Qt::AlignLeft | Qt::AlignVCenter, linea);
            y += m_alturaLinea;
        }
    }

private:
    // The layout asks for the same few widths many times: the wrap is kept per width.
    QStringList lineas(int width) const
    {
        for (const auto &[w, l] : m_lineas) {
            if (w == width)
                return l;
        }
        const QStringList l =
            (width > 0 ? textoEnLineas(m_texto, font(), width, m_maxLineas) : m_texto).split(u'\n');
        if (m_lineas.size() == 3)
            m_lineas.removeFirst();
        m_lineas.append({width, l});
        return l;
    }

    QString m_texto;
    QColor m_color;
    int m_maxLineas = 2;
    int m_alturaLinea = 1;
    mutable QList<std::pair<int, QStringList>> m_lineas;
    mutable int m_ancho = -1;
};

} // namespace PiezasHoja

namespace {

// Calls `accion` when the watched widget grows taller.
class AlCrecer : public QObject {
public:
    AlCrecer(QWidget *widget, std::function<void()> accion) : QObject(widget), m_accion(std::move(accion))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *cambio = static_cast<QResizeEvent *>(event);
            if (cambio->size().height() > cambio->oldSize().height())
                m_accion();
        }
        return false;
    }

private:
    std::function<void()> m_accion;
};

enum PaginaLocal { LocalLista, LocalVacia };

QWidget *avisoHoja(Icono icono, const QString &texto, const QString &nombre, QWidget *parent, QLabel **label = nullptr)
{
    auto *pagina = new QWidget(parent);
    pagina->setObjectName(nombre);
    auto *v = new QVBoxLayout(pagina);
    v->addStretch();
    v->addWidget(Iconos::etiqueta(icono, 48, AppTheme::textoSugerencia(), pagina), 0, Qt::AlignCenter);
    auto *t = etiquetaTexto(texto, 14, 600, AppTheme::textoSecundario(), pagina);
    t->setObjectName(nombre + u"Texto"_s);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    v->addWidget(t);
    if (label)
        *label = t;
    return pagina;
}

} // namespace

BuscadorRefaccionesModal::BuscadorRefaccionesModal(QWidget *parent, CatalogoRefacciones productosLocales,
                                                   const QString &textoAccion,
                                                   OnSeleccionar onSeleccionar, Buscador buscador)
    : BottomSheet(parent), m_estado(std::move(productosLocales)), m_textoAccion(textoAccion),
      m_onSeleccionar(std::move(onSeleccionar)), m_buscador(std::move(buscador))
{
    if (!m_buscador) {
        m_buscador = [](QObject *contexto, const QString &texto, std::function<void(ResultadoConsultaExterna)> listo) {
            CatalogoExternoService::instance().buscarEnTodosLosProveedores(contexto, texto, std::move(listo));
        };
    }
    setObjectName(u"buscadorRefacciones"_s);
    setHeightFactor(0.88);
    auto *contenido = new QWidget;
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(0, 0, 0, 0);
    m_paginas = new QStackedWidget(contenido);
    m_paginas->addWidget(construirBuscador());
    m_paginas->addWidget(construirEleccion());
    column->addWidget(m_paginas);
    setContent(contenido);

    // The sheet hands its pick over only once it has closed.
    connect(this, &QDialog::finished, this, [this] {
        if (m_entregaItem && m_onSeleccionar && !m_entregado) {
            m_entregado = true;
            m_onSeleccionar(*m_entregaItem, m_entregaCantidad, m_entregaPrecio);
        }
    });
    redibujarTabs();
    _buildListaLocal();
    _buildListaExterna();
    _busquedaCtrl->setFocus();
}

BuscadorRefaccionesModal *BuscadorRefaccionesModal::show(QWidget *parent, CatalogoRefacciones productosLocales,
                                                         const QString &textoAccion, OnSeleccionar onSeleccionar,
                                                         Buscador buscador)
{
    auto *hoja = new BuscadorRefaccionesModal(parent, std::move(productosLocales), textoAccion,
                                              std::move(onSeleccionar), std::move(buscador));
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    hoja->open();
    return hoja;
}

QWidget *BuscadorRefaccionesModal::construirBuscador()
{
    auto *pagina = new QWidget(m_paginas);
    pagina->setObjectName(u"paginaBusqueda"_s);
    auto *column = new QVBoxLayout(pagina);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *tabs = new QFrame(pagina);
    tabs->setObjectName(u"tabsRefacciones"_s);
    tabs->setStyleSheet(
        u"QFrame#tabsRefacciones { background: %1; border-radius: 12px; }"_s.arg(AppTheme::superficieSuave().name()));
    auto *t = new QHBoxLayout(tabs);
    t->setContentsMargins(4, 4, 4, 4);
    t->setSpacing(4);
    m_tabTienda = new QPushButton(u"En Tienda (Físico)"_s, tabs);
    m_tabTienda->setObjectName(u"tabTienda"_s);
    m_tabProveedor = new QPushButton(u"Catálogo Proveedor"_s, tabs);
    m_tabProveedor->setObjectName(u"tabProveedor"_s);
    for (QPushButton *b : {m_tabTienda, m_tabProveedor}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(AppTheme::fuente(13, 700));
        t->addWidget(b, 1);
    }
    connect(m_tabTienda, &QPushButton::clicked, this, [this] { seleccionarTab(0); });
    connect(m_tabProveedor, &QPushButton::clicked, this, [this] { seleccionarTab(1); });
    column->addWidget(tabs);

    auto *busqueda = new QHBoxLayout;
    busqueda->setSpacing(6);
    _busquedaCtrl = CampoBusqueda::crear(pagina);
    _busquedaCtrl->setObjectName(u"buscarRefaccion"_s);
    _busquedaCtrl->setFont(AppTheme::fuente(14));
    _busquedaCtrl->setMinimumHeight(42);
    _busquedaCtrl->setProperty("variante", u"busqueda"_s);
    _busquedaCtrl->addAction(Iconos::icon(Icono::Buscar, 18, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    busqueda->addWidget(_busquedaCtrl, 1);
    m_buscarProveedores = new QToolButton(pagina);
    m_buscarProveedores->setObjectName(u"botonBuscarProveedores"_s);
    m_buscarProveedores->setToolTip(u"Buscar en proveedores"_s);
    m_buscarProveedores->setIcon(Iconos::icon(Icono::Adelante, 20, Qt::white));
    m_buscarProveedores->setFixedSize(42, 42);
    m_buscarProveedores->setStyleSheet(
        u"QToolButton { background: %1; border: none; border-radius: 10px; }"_s.arg(kAmbarProveedor.name()));
    busqueda->addWidget(m_buscarProveedores);
    auto *cerrar = new QToolButton(pagina);
    cerrar->setObjectName(u"cerrarBuscador"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setFixedSize(42, 42);
    cerrar->setStyleSheet(u"QToolButton { background: transparent; border: none; }"_s);
    busqueda->addWidget(cerrar);
    column->addLayout(busqueda);
    connect(_busquedaCtrl, &QLineEdit::textChanged, this, [this] { _filtrarLocal(); });
    connect(_busquedaCtrl, &QLineEdit::returnPressed, this, [this] {
        if (_tabSeleccionada == 1)
            _ejecutarBusquedaExterna();
    });
    connect(m_buscarProveedores, &QToolButton::clicked, this, [this] { _ejecutarBusquedaExterna(); });
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);

    m_listas = new QStackedWidget(pagina);

    // Store tab
    m_local = new QStackedWidget(m_listas);
    m_localLista = new QWidget;
    m_localLista->setObjectName(u"listaLocal"_s);
    m_localLayout = new QVBoxLayout(m_localLista);
    m_localLayout->setContentsMargins(0, 0, 6, 0);
    m_localLayout->setSpacing(8);
    m_localLayout->addStretch();
    m_localScroll = desplazableHoja(m_localLista, m_local);
    // The list fills its own view with the panel's colour, so a keystroke repaints only the
    // list and not the dimmed window and panel beneath it.
    m_localScroll->viewport()->setObjectName(u"vistaLocal"_s);
    m_localScroll->viewport()->setStyleSheet(u"QWidget#vistaLocal { background: palette(window); }"_s);
    m_localScroll->viewport()->setAutoFillBackground(true);
    m_local->addWidget(m_localScroll);
    m_relleno = new QTimer(this);
    m_relleno->setSingleShot(true);
    m_relleno->setInterval(0);
    connect(m_relleno, &QTimer::timeout, this, [this] { rellenarLocales(kTramoDiferido); });
    // Neither scrolling nor a taller view ever shows a card still waiting for its product.
    connect(m_localScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { rellenarLocales(m_mostrados); });
    new AlCrecer(m_localScroll->viewport(), [this] { rellenarLocales(m_mostrados); });
    // The lowest a card can be, with a few pixels to spare, so never too few cards are
    // filled for the view: margins, one line of description, badge and chips, spacing.
    m_alturaMinima = 22 + QFontMetrics(AppTheme::fuente(14, 700)).height() + 4 + 13 + 4 +
                     (QFontMetrics(AppTheme::fuente(11, 700)).height() + 4) - 4;
    auto *vacia = avisoHoja(Icono::Inventario, u"No hay refacciones en almacén con este término."_s,
                            u"sinRefaccionesLocales"_s, m_local);
    auto *irProveedores = botonHoja(u"Buscar en Catálogo de Proveedores"_s, Qt::white, kAmbarProveedor, vacia);
    irProveedores->setObjectName(u"irAProveedores"_s);
    connect(irProveedores, &QPushButton::clicked, this, [this] {
        seleccionarTab(1);
        if (!_busquedaCtrl->text().trimmed().isEmpty())
            _ejecutarBusquedaExterna();
    });
    static_cast<QVBoxLayout *>(vacia->layout())->addWidget(irProveedores, 0, Qt::AlignCenter);
    static_cast<QVBoxLayout *>(vacia->layout())->addStretch();
    m_local->addWidget(vacia);
    m_listas->addWidget(m_local);

    // Supplier tab
    m_externa = new QStackedWidget(m_listas);
    m_externa->setObjectName(u"listaProveedores"_s);
    auto *consultando = new QWidget(m_externa);
    consultando->setObjectName(u"consultandoProveedores"_s);
    auto *c = new QVBoxLayout(consultando);
    c->addStretch();
    c->addWidget(new CirculoProgreso(34, consultando), 0, Qt::AlignCenter);
    auto *ct = etiquetaTexto(u"Consultando existencia y precios con proveedores..."_s, 14, 600,
                             AppTheme::textoSecundario(), consultando);
    ct->setAlignment(Qt::AlignCenter);
    ct->setWordWrap(true);
    c->addWidget(ct);
    c->addStretch();
    m_externa->addWidget(consultando);
    auto *mensaje = avisoHoja(Icono::Informacion, {}, u"mensajeProveedores"_s, m_externa, &m_mensaje);
    auto *reintentar = botonHoja(u"Reintentar Búsqueda"_s, kAmbarProveedor, Qt::white, mensaje);
    reintentar->setObjectName(u"reintentarProveedores"_s);
    connect(reintentar, &QPushButton::clicked, this, [this] { _ejecutarBusquedaExterna(); });
    static_cast<QVBoxLayout *>(mensaje->layout())->addWidget(reintentar, 0, Qt::AlignCenter);
    static_cast<QVBoxLayout *>(mensaje->layout())->addStretch();
    m_externa->addWidget(mensaje);
    auto *sinResultado = avisoHoja(Icono::Nube, u"Escribe el nombre o clave de la refacción y presiona Buscar"_s,
                                   u"sinConsultaProveedores"_s, m_externa);
    auto *consultar = botonHoja(u"Consultar Proveedores Ahora"_s, kAmbarProveedor, Qt::white, sinResultado);
    consultar->setObjectName(u"consultarProveedores"_s);
    connect(consultar, &QPushButton::clicked, this, [this] { _ejecutarBusquedaExterna(); });
    static_cast<QVBoxLayout *>(sinResultado->layout())->addWidget(consultar, 0, Qt::AlignCenter);
    static_cast<QVBoxLayout *>(sinResultado->layout())->addStretch();
    m_externa->addWidget(sinResultado);
    m_externaLista = new QWidget;
    m_externaLista->setObjectName(u"listaExterna"_s);
    m_externaLayout = new QVBoxLayout(m_externaLista);
    m_externaLayout->setContentsMargins(0, 0, 6, 0);
    m_externaLayout->setSpacing(8);
    m_externa->addWidget(desplazableHoja(m_externaLista, m_externa));
    auto *sinItems = avisoHoja(Icono::Buscar, u"No se encontraron piezas en los catálogos de proveedores."_s,
                               u"sinPiezasProveedores"_s, m_externa);
    static_cast<QVBoxLayout *>(sinItems->layout())->addStretch();
    m_externa->addWidget(sinItems);
    m_listas->addWidget(m_externa);
    column->addWidget(m_listas, 1);
    return pagina;
}

void BuscadorRefaccionesModal::seleccionarTab(int tab)
{
    _tabSeleccionada = tab == 1 ? 1 : 0;
    redibujarTabs();
    if (_tabSeleccionada == 0) {
        _filtrarLocal();
    } else if (!m_estado.tieneResultado() &&
               m_estado.estadoProveedores() != BusquedaRefacciones::EstadoProveedores::Consultando &&
               !_busquedaCtrl->text().trimmed().isEmpty()) {
        _ejecutarBusquedaExterna();
    }
}

void BuscadorRefaccionesModal::redibujarTabs()
{
    const auto pintar = [](QPushButton *b, bool elegido, const QColor &color, Icono icono) {
        const QColor letra = elegido ? color : AppTheme::textoSecundario();
        b->setIcon(Iconos::icon(icono, 18, letra));
        b->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: none; border-radius: 9px; min-height: 38px; } "
            "QPushButton:hover { background: %3; }"_s.arg(elegido ? u"white"_s : u"transparent"_s, letra.name(),
                                                          elegido ? u"white"_s : u"#E5E7EB"_s));
    };
    pintar(m_tabTienda, _tabSeleccionada == 0, kVerdeTienda, Icono::Inventario);
    pintar(m_tabProveedor, _tabSeleccionada == 1, kAmbarProveedor, Icono::Nube);
    _busquedaCtrl->setPlaceholderText(_tabSeleccionada == 0 ? u"Buscar en almacén por clave o descripción..."_s
                                                            : u"Buscar en proveedores por clave o pieza..."_s);
    m_buscarProveedores->setVisible(_tabSeleccionada == 1);
    m_listas->setCurrentIndex(_tabSeleccionada);
}

void BuscadorRefaccionesModal::_filtrarLocal()
{
    if (_tabSeleccionada == 1)
        return;
    m_estado.filtrarLocal(_busquedaCtrl->text());
    _buildListaLocal();
}

// A store result card. The sheet keeps its cards and refills them at each keystroke, so
// nothing here has a style sheet of its own (re-polishing is what made rebuilding slow):
// the frame, the texts and the chips paint their own colours.
class BuscadorRefaccionesModal::TarjetaLocal : public Pulsable {
    using TextoHoja = PiezasHoja::TextoHoja;
    using BadgeHoja = PiezasHoja::BadgeHoja;

public:
    explicit TarjetaLocal(QWidget *parent) : Pulsable(parent)
    {
        setObjectName(u"tarjetaLocal"_s);
        setCursor(Qt::PointingHandCursor);
        auto *v = new QVBoxLayout(this);
        // The 1 px frame sits inside the card, as a style sheet's border did.
        v->setContentsMargins(13, 11, 13, 11);
        v->setSpacing(4);
        auto *cabeza = new QHBoxLayout;
        m_descripcion = new TextoHoja(14, 700, AppTheme::textoPrincipal(), this);
        m_descripcion->setObjectName(u"descripcionLocal"_s);
        m_descripcion->setWordWrap(true);
        cabeza->addWidget(m_descripcion, 1);
        m_precio = new TextoHoja(15, 800, kVerdeTienda, this);
        m_precio->setObjectName(u"precioLocal"_s);
        cabeza->addWidget(m_precio, 0, Qt::AlignTop);
        v->addLayout(cabeza);
        m_badge = new BadgeHoja(this);
        v->addWidget(m_badge);
        auto *chips = new QHBoxLayout;
        chips->setSpacing(6);
        m_stock = new TextoHoja(11, 700, kVerdeTienda, this);
        m_stock->setObjectName(u"stockLocal"_s);
        m_stock->setContentsMargins(kMargenChip);
        chips->addWidget(m_stock);
        m_margen = new TextoHoja(11, 700, kAzulMargen, this);
        m_margen->setObjectName(u"margenLocal"_s);
        m_margen->setContentsMargins(kMargenChip);
        m_margen->setFondo(kFondoMargen);
        chips->addWidget(m_margen);
        m_sku = new TextoHoja(12, 600, AppTheme::textoSecundario(), this);
        m_sku->setObjectName(u"skuLocal"_s);
        chips->addWidget(m_sku);
        chips->addStretch();
        v->addWidget(filaRecortableHoja(chips, this));
    }

    // Shows the row at `posicion` of the sheet's products.
    void mostrar(const ProductoRefaccion &producto, qsizetype posicion)
    {
        m_posicion = posicion;
        m_descripcion->poner(producto.descripcion);
        m_precio->poner(FormatoMx::moneda(producto.precio));
        m_badge->asignar(ProductoSearchHelper::badge(producto.compatibilidad, 11));
        const double stock = producto.stock;
        if (stock > 0) {
            m_stock->poner(u"En Tienda: "_s + decimalHoja(stock));
            m_stock->setLetra(kVerdeTienda);
            m_stock->setFondo(kFondoEnTienda);
        } else {
            m_stock->poner(u"Sin Stock"_s);
            m_stock->setLetra(kRojoSinStock);
            m_stock->setFondo(kFondoSinStock);
        }
        const std::optional<double> margen = producto.margen();
        if (margen)
            m_margen->poner((*margen < 0 ? QString() : u"+"_s) + decimalHoja(*margen) + u"% ganancia"_s);
        // A card without a margin has no margin chip at all, as a freshly built one.
        if (m_margen->isHidden() == margen.has_value()) {
            m_margen->setObjectName(margen ? u"margenLocal"_s : QString());
            m_margen->setVisible(margen.has_value());
        }
        m_sku->poner(u"SKU: "_s + producto.clave);
    }
    qsizetype posicion() const { return m_posicion; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, fondo(size(), devicePixelRatioF()));
    }

private:
    // Stroking a rounded border is most of a card's paint: it is drawn once per size
    // (the cards of a list share a width and a few heights).
    static QPixmap fondo(const QSize &tamano, qreal escala)
    {
        static QHash<QSize, QPixmap> cache;
        auto it = cache.constFind(tamano);
        if (it != cache.constEnd() && it->devicePixelRatio() == escala)
            return *it;
        if (cache.size() > 64)
            cache.clear();
        QPixmap pixmap(tamano * escala);
        pixmap.setDevicePixelRatio(escala);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::lineaFina(), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(tamano)).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.end();
        cache.insert(tamano, pixmap);
        return pixmap;
    }

    TextoHoja *m_descripcion = nullptr;
    TextoHoja *m_precio = nullptr;
    BadgeHoja *m_badge = nullptr;
    TextoHoja *m_stock = nullptr;
    TextoHoja *m_margen = nullptr;
    TextoHoja *m_sku = nullptr;
    qsizetype m_posicion = -1;
};

void BuscadorRefaccionesModal::_buildListaLocal()
{
    const QList<qsizetype> &filtrados = m_estado.filtrados();
    // Cards are shown a stretch at a time, so a large catalogue costs what a screenful does.
    m_mostrados = int(qMin<qsizetype>(filtrados.size(), kTarjetasPorTramo));
    m_llenas = 0;
    // Before the sheet is on screen there is no view to measure: the whole stretch then.
    const int ahora = isVisible() ? qMin(m_mostrados, tarjetasEnVista(0)) : m_mostrados;
    rellenarLocales(ahora);
    // A card below the view keeps its old product until its turn (showing or hiding it
    // would lay it out twice); those past the results go.
    for (qsizetype i = m_mostrados; i < m_tarjetasLocales.size(); ++i) {
        if (!m_tarjetasLocales.at(i)->isHidden())
            m_tarjetasLocales.at(i)->hide();
    }
    ajustarVerMas();
    m_local->setCurrentIndex(filtrados.isEmpty() ? LocalVacia : LocalLista);
}

void BuscadorRefaccionesModal::rellenarLocales(int cuantas)
{
    const QList<qsizetype> &filtrados = m_estado.filtrados();
    const int hasta = qMin(m_mostrados, m_llenas + cuantas);
    for (int i = m_llenas; i < hasta; ++i)
        tarjetaLocal(i)->mostrar(m_estado.producto(filtrados.at(i)), filtrados.at(i));
    m_llenas = qMax(m_llenas, hasta);
    if (m_llenas < m_mostrados)
        m_relleno->start();
    else
        m_relleno->stop();
}

int BuscadorRefaccionesModal::tarjetasEnVista(int desdeY) const
{
    // Behind the "no results" page the list has no size of its own: the page's then.
    const int alto = m_localScroll->isVisible() ? m_localScroll->viewport()->height() : m_local->height();
    const int fondo = m_localScroll->verticalScrollBar()->value() + alto;
    const int paso = m_alturaMinima + m_localLayout->spacing();
    return qMax(0, fondo - desdeY) / paso + 1;
}

void BuscadorRefaccionesModal::mostrarMasLocales()
{
    rellenarLocales(m_mostrados);
    const int desdeY = m_verMas ? m_verMas->y() : 0;
    const qsizetype total = m_estado.filtrados().size();
    m_mostrados = int(qMin<qsizetype>(total, m_mostrados + kTarjetasPorTramo));
    rellenarLocales(tarjetasEnVista(desdeY));
    ajustarVerMas();
}

void BuscadorRefaccionesModal::ajustarVerMas()
{
    const qsizetype total = m_estado.filtrados().size();
    if (m_mostrados >= total) {
        if (m_verMas) {
            // It may be the button being clicked: it goes once its signal is over.
            m_localLayout->removeWidget(m_verMas);
            m_verMas->hide();
            m_verMas->deleteLater();
            m_verMas = nullptr;
        }
        return;
    }
    if (!m_verMas) {
        m_verMas = botonHoja({}, Qt::white, AppTheme::primario(), m_localLista);
        m_verMas->setObjectName(u"verMasLocales"_s);
        connect(m_verMas, &QPushButton::clicked, this, [this] { mostrarMasLocales(); });
        m_localLayout->insertWidget(int(m_tarjetasLocales.size()), m_verMas);
    }
    m_verMas->setText(u"Ver más (%1 de %2)"_s.arg(m_mostrados).arg(total));
}

BuscadorRefaccionesModal::TarjetaLocal *BuscadorRefaccionesModal::tarjetaLocal(int i)
{
    if (i < m_tarjetasLocales.size()) {
        TarjetaLocal *card = m_tarjetasLocales.at(i);
        if (card->isHidden())
            card->show();
        return card;
    }
    auto *card = new TarjetaLocal(m_localLista);
    // The card's product is read at the tap: a refilled card gives what it shows then.
    card->setAccion([this, card] { _seleccionarPrecioLocal(m_estado.producto(card->posicion())); });
    m_localLayout->insertWidget(int(m_tarjetasLocales.size()), card);
    // Now, not on the layout's queued show: the card counts from this keystroke on.
    if (m_localLista->isVisible())
        card->show();
    m_tarjetasLocales.append(card);
    return card;
}

void BuscadorRefaccionesModal::done(int result)
{
    // Whatever is still on its way finds the search closed.
    m_estado.cerrar();
    BottomSheet::done(result);
}
