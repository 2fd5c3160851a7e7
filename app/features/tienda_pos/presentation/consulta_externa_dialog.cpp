/*
 * Builds a dialog that searches several catalogue sources at once and lists the products found,
 * cheapest first, as cards that open, share or copy a product. Typing, Enter, the search button
 * and the first showing lead to _consultar, which marks the dialog as loading, calls the injected
 * searcher and stores the answer. Two counters drop stale work: one for keystroke waits, one for
 * searches already sent. Changes of state are followed by redibujar, which derives the visible
 * widgets from the stored result, the chosen source, the loading flag and the narrow or wide form,
 * so state must be set before it is called.
 */
#include "features/tienda_pos/presentation/consulta_externa_dialog.h"

#include "database/db_error.h"
#include "features/tienda_pos/services/ficha_producto.h"
#include "utils/imagen_remota.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/formato_mx.h"
#include "utils/temporizador.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/campo_busqueda.h"
#include "widgets/snack_bar.h"
#include "widgets/texto_lineas.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kAnchoMaximo = 920;
// Caps the height in the wide form only; the narrow form takes its height from the area alone.
constexpr int kAltoMaximoAmplio = 780;
const QColor kVerdeWhatsApp(0x16, 0xA3, 0x4A);

// The values are page indexes in m_cuerpo, so they must follow the order in which the constructor
// adds the pages: loading, no search yet, the card list, no results. Moving one without the other
// makes redibujar show the wrong page.
enum Pagina { Cargando, SinBusqueda, Lista, SinResultados };

QLabel *etiqueta(const QString &texto, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(texto, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// The text is measured with the same font that the label gets, so the cut falls where the drawn
// text reaches anchoMaximo pixels. The tooltip keeps the full text for names that were shortened,
// and the fixed size policy stops the layout from stretching the badge.
QLabel *insignia(const QString &texto, const QColor &fondo, const QColor &tinta, QWidget *parent, bool mono = false,
                 int anchoMaximo = 220)
{
    auto *label = new QLabel(parent);
    label->setToolTip(texto);
    QFont fuente = mono ? QFont(u"DejaVu Sans Mono"_s) : AppTheme::fuente(11, 700);
    if (mono) {
        fuente.setPixelSize(11);
        fuente.setBold(true);
    }
    label->setFont(fuente);
    label->setStyleSheet(
        u"color: %1; background: %2; border-radius: 6px; padding: 2px 7px;"_s.arg(tinta.name(), fondo.name()));
    // A long name is cut with an ellipsis inside its badge rather than clipped.
    label->setText(QFontMetrics(fuente).elidedText(texto, Qt::ElideRight, anchoMaximo));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QToolButton *botonIcono(Icono icono, const QString &tooltip, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setIcon(Iconos::icon(icono, 18, AppTheme::primario()));
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(36, 34);
    b->setStyleSheet(u"QToolButton { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
        AppTheme::resaltado().name(), AppTheme::lineaFina().name()));
    return b;
}

// A photo scaled to fill a square and cropped, with rounded corners.
QPixmap recorte(const QImage &imagen, int lado)
{
    // Works at twice the logical size so the photo stays sharp on dense screens. Expanding makes
    // the shorter side fit and lets the longer one overflow: for lado 76, a 400x300 photo becomes
    // 202x152.
    const QImage escalada = imagen.scaled(lado * 2, lado * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Cuts the centre square out of the overflow. With 202x152 and a side of 152, the copy starts
    // at x = (202 - 152) / 2 = 25 and y = 0.
    const QImage cuadro =
        escalada.copy((escalada.width() - lado * 2) / 2, (escalada.height() - lado * 2) / 2, lado * 2, lado * 2);
    QPixmap pixmap(lado * 2, lado * 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath marco;
    // The radius is in doubled pixels: 16 here is 8 on screen, the same as the frame that
    // buildMiniatura draws behind the photo.
    marco.addRoundedRect(QRectF(0, 0, lado * 2, lado * 2), 16, 16);
    p.setClipPath(marco);
    p.drawImage(0, 0, cuadro);
    p.end();
    // Set only after painting, because a ratio of 2 on the pixmap beforehand would make the
    // painter scale the coordinates above, which are already in doubled pixels. From here on the
    // pixmap measures lado x lado in a layout.
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

} // namespace

// Creates the widgets once; later changes of content or width go through redibujar. No search
// starts here: the first showEvent does that, when the dialog is on screen.
ModalConsultaExternaDialog::ModalConsultaExternaDialog(QWidget *parent, const QString &busquedaInicial,
                                                       VerFicha onVerFicha, Buscador buscador)
    : DialogoSuperpuesto(parent), m_onVerFicha(std::move(onVerFicha)), m_buscador(std::move(buscador))
{
    // A caller may leave the searcher empty, and the shared catalogue service is then used. After
    // this point m_buscador can be called without a check. A replacement must deliver its answer
    // through the callback, since nothing else ends the loading state.
    if (!m_buscador) {
        m_buscador = [](QObject *contexto, const QString &texto, std::function<void(ResultadoConsultaExterna)> listo) {
            CatalogoExternoService::instance().buscarEnTodosLosProveedores(contexto, texto, std::move(listo));
        };
    }
    setObjectName(u"modalConsultaExterna"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelConsultaExterna"_s);
    // The rule names the object, so the white background and the round corners stay on the panel
    // and do not spread to the frames inside it.
    caja->setStyleSheet(u"QFrame#panelConsultaExterna { background: white; border-radius: 18px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(10);
    construirCabecera(column);
    construirBusqueda(column);

    // Results bar
    m_barraResultados = new QWidget(caja);
    m_barraResultados->setObjectName(u"barraResultados"_s);
    auto *barra = new QHBoxLayout(m_barraResultados);
    barra->setContentsMargins(2, 0, 2, 0);
    barra->setSpacing(6);
    barra->addWidget(Iconos::etiqueta(Icono::PalomitaCirculo, 16, AppTheme::secundario(), m_barraResultados));
    m_cuenta = etiqueta({}, 13, 700, AppTheme::textoPrincipal(), m_barraResultados);
    m_cuenta->setObjectName(u"cuentaResultados"_s);
    barra->addWidget(m_cuenta);
    barra->addStretch();
    barra->addWidget(Iconos::etiqueta(Icono::FlechaArriba, 14, AppTheme::textoSecundario(), m_barraResultados));
    m_orden = etiqueta({}, 12, 600, AppTheme::textoSecundario(), m_barraResultados);
    barra->addWidget(m_orden);
    column->addWidget(m_barraResultados);

    // Source filter
    m_filtros = new QScrollArea(caja);
    m_filtros->setObjectName(u"filtroProveedores"_s);
    m_filtros->setWidgetResizable(true);
    m_filtros->setFrameShape(QFrame::NoFrame);
    m_filtros->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_filtros->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_filtros->setFixedHeight(44);
    m_filtros->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    column->addWidget(m_filtros);

    // Error banner
    m_banner = new QFrame(caja);
    m_banner->setObjectName(u"bannerErrores"_s);
    m_banner->setStyleSheet(
        u"QFrame#bannerErrores { background: #FFFBEB; border: 1px solid #FDE68A; border-radius: 10px; }"_s);
    auto *fila = new QHBoxLayout(m_banner);
    fila->setContentsMargins(10, 8, 10, 8);
    fila->setSpacing(8);
    fila->addWidget(Iconos::etiqueta(Icono::Advertencia, 18, QColor(0xD9, 0x77, 0x06), m_banner), 0, Qt::AlignTop);
    m_textoBanner = etiqueta({}, 12, 600, QColor(0x92, 0x40, 0x0E), m_banner);
    m_textoBanner->setObjectName(u"textoErrores"_s);
    fila->addWidget(m_textoBanner, 1);
    column->addWidget(m_banner);

    // Body
    m_cuerpo = new QStackedWidget(caja);
    m_cuerpo->setObjectName(u"cuerpoConsulta"_s);
    // Makes a page with an icon, a title and an optional detail, and appends it to m_cuerpo, so
    // the order of the calls decides the page index. The stretches of 1 above and 2 below leave a
    // third of the free height over the content. tituloLabel hands the title back when its text
    // has to change later.
    const auto centrado = [this](QWidget *icono, const QString &titulo, const QString &detalle, const QString &nombre,
                                 QLabel **tituloLabel = nullptr) {
        auto *pagina = new QWidget(m_cuerpo);
        pagina->setObjectName(nombre);
        auto *v = new QVBoxLayout(pagina);
        v->addStretch(1);
        icono->setParent(pagina);
        v->addWidget(icono, 0, Qt::AlignCenter);
        auto *t = etiqueta(titulo, 15, 700, AppTheme::textoPrincipal(), pagina);
        t->setAlignment(Qt::AlignCenter);
        t->setWordWrap(true);
        // With Maximum the label cannot grow past its hint, so the spare height goes to the two
        // stretches and the icon and texts stay together.
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        t->setObjectName(nombre + u"Titulo"_s);
        v->addWidget(t);
        if (!detalle.isEmpty()) {
            auto *d = etiqueta(detalle, 13, 500, AppTheme::textoSecundario(), pagina);
            d->setAlignment(Qt::AlignCenter);
            d->setWordWrap(true);
            d->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            v->addWidget(d);
        }
        v->addStretch(2);
        if (tituloLabel)
            *tituloLabel = t;
        m_cuerpo->addWidget(pagina);
    };
    // From here the pages go in as Pagina numbers them: loading is 0, no search is 1, the
    // scrolling list is 2 and no results is 3.
    auto *circulo = new CirculoProgreso(36, m_cuerpo);
    centrado(circulo, u"Consultando servidores y sucursales..."_s, {}, u"paginaCargando"_s);
    centrado(Iconos::etiqueta(Icono::Nube, 52, AppTheme::textoSugerencia()),
             u"Ingresa una búsqueda para consultar en tiempo real"_s,
             u"Podrás ver existencias, precios y compatibilidad de tus sucursales y proveedores."_s,
             u"paginaSinBusqueda"_s);
    auto *scroll = new QScrollArea(m_cuerpo);
    scroll->setObjectName(u"listaConsulta"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista = new QWidget(scroll);
    m_lista->setObjectName(u"tarjetasConsulta"_s);
    m_lista->setStyleSheet(u"QWidget#tarjetasConsulta { background: white; }"_s);
    m_listaLayout = new QVBoxLayout(m_lista);
    m_listaLayout->setContentsMargins(0, 0, 4, 0);
    m_listaLayout->setSpacing(10);
    scroll->setWidget(m_lista);
    m_cuerpo->addWidget(scroll);
    // The title starts empty because it quotes the search text; redibujar and alTeclear fill it in
    // through m_sinResultados.
    centrado(Iconos::etiqueta(Icono::BuscarTachado, 52, AppTheme::textoSugerencia()), {},
             u"Intenta con otra clave, marca o término de búsqueda."_s, u"paginaSinResultados"_s, &m_sinResultados);
    column->addWidget(m_cuerpo, 1);

    // Footer
    auto *pie = new QHBoxLayout;
    pie->setSpacing(8);
    pie->addWidget(Iconos::etiqueta(Icono::Informacion, 16, AppTheme::textoSecundario(), caja));
    m_pie = etiqueta({}, 12, 500, AppTheme::textoSecundario(), caja);
    m_pie->setWordWrap(true); // two lines rather than a cut sentence on a narrow window
    pie->addWidget(m_pie, 1);
    auto *cerrar = new QPushButton(u"Cerrar"_s, caja);
    cerrar->setObjectName(u"btnCerrarConsulta"_s);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; min-height: 38px; "
                          "min-width: 0px; padding: 0px 18px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    pie->addWidget(cerrar);
    column->addLayout(pie);

    // The text is set before textChanged is connected, so the initial search does not start a
    // keystroke wait on top of the search that showEvent launches.
    _searchCtrl->setText(busquedaInicial);
    connect(_searchCtrl, &QLineEdit::textChanged, this, &ModalConsultaExternaDialog::alTeclear);
    // Comes last because it touches widgets from all the sections built above, and with no result
    // stored it leaves the page that invites a search.
    redibujar();
}

void ModalConsultaExternaDialog::construirCabecera(QVBoxLayout *column)
{
    QFrame *caja = panel();
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    cabecera->addWidget(Iconos::baldosa(Icono::Hub, 24, AppTheme::primario(), 42, 12, caja), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new EtiquetaElidida(u"Consulta de Catálogos y Sucursales"_s, caja);
    titulo->setFont(AppTheme::fuente(18, 800));
    titulo->setStyleSheet(
        u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
    titulo->setObjectName(u"tituloConsulta"_s);
    // Kept as a member because redibujar shrinks the title font in the narrow form and restores it
    // in the wide one.
    m_titulo = titulo;
    textos->addWidget(titulo);
    m_subtitulo = etiqueta(u"Consulta existencias, precios y fotos en las sucursales y proveedores conectados"_s, 12,
                           500, AppTheme::textoSecundario(), caja);
    m_subtitulo->setObjectName(u"subtituloConsulta"_s);
    textos->addWidget(m_subtitulo);
    cabecera->addLayout(textos, 1);
    auto *cerrar = new QToolButton(caja);
    cerrar->setObjectName(u"btnCerrarIcono"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setAutoRaise(true);
    cerrar->setCursor(Qt::PointingHandCursor);
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    cabecera->addWidget(cerrar, 0, Qt::AlignTop);
    column->addLayout(cabecera);
}

// Must run before the constructor fills in the initial text, since it creates _searchCtrl. Enter
// and the button go straight to _consultar without the wait that typing has.
void ModalConsultaExternaDialog::construirBusqueda(QVBoxLayout *column)
{
    QFrame *caja = panel();
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    _searchCtrl = CampoBusqueda::crear(caja);
    _searchCtrl->setObjectName(u"buscadorConsulta"_s);
    _searchCtrl->setClearButtonEnabled(true);
    _searchCtrl->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    _searchCtrl->setMinimumHeight(44);
    _searchCtrl->setProperty("variante", u"busqueda"_s);
    _searchCtrl->setFont(AppTheme::fuente(14));
    connect(_searchCtrl, &QLineEdit::returnPressed, this, &ModalConsultaExternaDialog::_consultar);
    fila->addWidget(_searchCtrl, 1);
    m_botonBuscar = new QToolButton(caja);
    m_botonBuscar->setObjectName(u"btnConsultar"_s);
    m_botonBuscar->setCursor(Qt::PointingHandCursor);
    m_botonBuscar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonBuscar->setIcon(Iconos::icon(Icono::Buscar, 20, Qt::white));
    m_botonBuscar->setMinimumHeight(44);
    m_botonBuscar->setStyleSheet(
        u"QToolButton { background: %1; color: white; border-radius: 10px; padding: 0px 14px; font-weight: 700; }"
        "QToolButton:disabled { background: %2; }"_s.arg(AppTheme::primario().name(),
                                                         AppTheme::textoSugerencia().name()));
    connect(m_botonBuscar, &QToolButton::clicked, this, &ModalConsultaExternaDialog::_consultar);
    fila->addWidget(m_botonBuscar);
    // While a search runs the button shows a small circle in place of its icon and label.
    m_giroBuscar = new CirculoProgreso(20, m_botonBuscar);
    m_giroBuscar->setObjectName(u"progresoConsultar"_s);
    // The circle is a child of the button but in no layout, so redibujar has to place it by hand.
    // It ignores the mouse, leaving the button below as the one that gets pointer events.
    m_giroBuscar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_giroBuscar->hide();
    column->addLayout(fila);
}

// Measures the window that holds the parent, not the panel, whose width is capped and would say
// little about the room available. Without a parent it falls back to the dialog's own width.
bool ModalConsultaExternaDialog::estrecho() const
{
    const QWidget *ventana = parentWidget() ? parentWidget()->window() : nullptr;
    return (ventana ? ventana->width() : width()) < kAnchoEstrecho;
}

// Centres the panel in the area. A wide area of 1280x800 gives a width of min(920, 1232) = 920 and
// a height of min(780, 752) = 752, placed at (180, 24). A narrow area of 400x600 gives 380 by
// min(570, 580) = 570, placed at (10, 15).
QRect ModalConsultaExternaDialog::geometriaPanel(const QSize &area) const
{
    const bool angosto = area.width() < kAnchoEstrecho;
    const int margen = angosto ? 10 : 24;
    const int ancho = qMin(kAnchoMaximo, area.width() - 2 * margen);
    // In the narrow form 95 % of the height is the smaller bound above 400 pixels; below that the
    // two margins of 10 take more than 5 % and decide instead.
    const int alto = angosto ? qMin(int(area.height() * 0.95), area.height() - 2 * margen)
                             : qMin(kAltoMaximoAmplio, area.height() - 2 * margen);
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

// Redraws on each showing, because the window may have changed its width since the constructor
// ran. The automatic search belongs to the first showing only: clearing m_primeraVez keeps a
// dialog that is hidden and shown again on the result it had.
void ModalConsultaExternaDialog::showEvent(QShowEvent *event)
{
    DialogoSuperpuesto::showEvent(event);
    redibujar();
    if (!m_primeraVez)
        return;
    m_primeraVez = false;
    // Text made only of spaces counts as empty, as it does in _consultar, so the user gets the
    // cursor in the field instead of a search that would return at once.
    if (_searchCtrl->text().trimmed().isEmpty())
        _searchCtrl->setFocus();
    else
        _consultar();
}

void ModalConsultaExternaDialog::resizeEvent(QResizeEvent *event)
{
    DialogoSuperpuesto::resizeEvent(event);
    // A redraw rebuilds the cards, thumbnails included, so it runs only when the width crosses the
    // limit between the two forms and not on each step of a drag.
    if (estrecho() != m_formaEstrecha)
        redibujar();
}

// Starts a delayed search. Clearing the field does not cancel a wait already running, but when
// that wait ends _consultar finds no text and returns, so the list stays as it was.
void ModalConsultaExternaDialog::alTeclear(const QString &texto)
{
    m_sinResultados->setText(u"No se encontraron refacciones para \"%1\""_s.arg(texto));
    if (texto.trimmed().isEmpty())
        return; // clearing the field keeps the result on screen
    // Each key restarts the wait; only the last text of a burst is searched.
    const quint64 tecleo = ++m_tecleo;
    // Earlier waits are not stopped; they end and find that they are out of date. Typing three
    // letters quickly gives waits 1, 2 and 3, and as m_tecleo is 3 by then, only the third one
    // searches.
    Temporizador::actual().unaVez(kEsperaTecleoMs, this, [this, tecleo] {
        if (tecleo == m_tecleo)
            _consultar();
    });
}

// Runs a search at once for the trimmed text and does nothing when it is empty. The loading state
// is set and drawn before the searcher is called, because the searcher may answer during the call
// itself, and its answer must be the last thing drawn.
void ModalConsultaExternaDialog::_consultar()
{
    const QString texto = _searchCtrl->text().trimmed();
    if (texto.isEmpty())
        return;
    ++m_tecleo; // a wait still running would only repeat this search
    // Numbers this search. The callback keeps its own copy of the number, so if search 4 answers
    // after search 5 has begun, 4 differs from m_generacion and its answer is dropped, whatever
    // the order of arrival.
    const quint64 generacion = ++m_generacion;
    _cargando = true;
    // The source chosen for the last result may have no products in the next one, and keeping it
    // would show an empty list, so the filter goes back to all sources.
    _proveedorSeleccionado = kTodos;
    redibujar();

    const auto guardar = [this, generacion](ResultadoConsultaExterna resultado) {
        if (generacion != m_generacion)
            return; // a newer search has started: its answer decides
        // Sorted once here, so the filtered list and the source names can rely on price order. The
        // stable sort leaves products with equal prices in the order the searcher gave them.
        std::stable_sort(resultado.productos.begin(), resultado.productos.end(),
                         [](const ProductoExterno &a, const ProductoExterno &b) { return a.precio < b.precio; });
        _resultado = std::move(resultado);
        _cargando = false;
        redibujar();
    };
    // Covers a searcher that throws while starting. The failure is turned into a result with no
    // products and one error and goes through guardar like a normal answer; otherwise the loading
    // flag would stay set and the button disabled. The user then sees the no-results page with the
    // message in the banner.
    try {
        m_buscador(this, texto, guardar);
    } catch (const std::exception &error) {
        ResultadoConsultaExterna fallo;
        fallo.errores.append({u"Error"_s, mensajeParaUsuario(error)});
        guardar(std::move(fallo));
    }
}

// Lists each source name once, in order of first appearance. As the products are sorted by price,
// the source with the cheapest product comes first, and its chip does too.
QStringList ModalConsultaExternaDialog::_nombresProveedores() const
{
    QStringList nombres;
    if (!_resultado)
        return nombres;
    for (const ProductoExterno &p : _resultado->productos) {
        if (!nombres.contains(p.proveedorNombre))
            nombres << p.proveedorNombre;
    }
    return nombres;
}

// Filters by the displayed source name, so two sources with the same name act as one. kTodos is
// the value that lets all products through. Without a result the list is empty.
QList<ProductoExterno> ModalConsultaExternaDialog::_productosFiltrados() const
{
    QList<ProductoExterno> lista;
    if (!_resultado)
        return lista;
    for (const ProductoExterno &p : _resultado->productos) {
        if (_proveedorSeleccionado == kTodos || p.proveedorNombre == _proveedorSeleccionado)
            lista << p;
    }
    return lista; // the result is kept sorted by price
}

// Filters the stored result without a new search. Choosing the current source again returns early
// and spares rebuilding the cards.
void ModalConsultaExternaDialog::seleccionarProveedor(const QString &nombre)
{
    if (nombre == _proveedorSeleccionado)
        return;
    _proveedorSeleccionado = nombre;
    redibujar();
}

// Brings the widgets into line with the current state and can be called at any time after
// construction. The form is stored first because the card builder reads m_formaEstrecha, and
// resizeEvent compares against it to detect a change.
void ModalConsultaExternaDialog::redibujar()
{
    m_formaEstrecha = estrecho();
    const bool angosto = m_formaEstrecha;
    m_subtitulo->setVisible(!angosto);
    m_titulo->setFont(AppTheme::fuente(angosto ? 15 : 18, 800));
    _searchCtrl->setPlaceholderText(angosto ? u"Buscar refacción o clave..."_s
                                            : u"Ingresa refacción, clave o moto (ej. FT150, Aceite, Rin)..."_s);
    m_botonBuscar->setText(_cargando || angosto ? QString() : u"Consultar"_s);
    m_botonBuscar->setIcon(_cargando ? QIcon() : Iconos::icon(Icono::Buscar, 20, Qt::white));
    m_botonBuscar->setEnabled(!_cargando);
    // The label disappears during a search, and without a minimum the wide button would shrink and
    // the field beside it would jump. The narrow button shows no label in either state, so it
    // needs none.
    m_botonBuscar->setMinimumWidth(_cargando && !angosto ? 130 : 0);
    m_giroBuscar->setVisible(_cargando);
    // The button has just changed text and minimum width, but its layout has not run yet. Queuing
    // the move lets the circle be centred with the new size: in a button 130 wide it goes to x =
    // (130 - 20) / 2 = 55.
    if (_cargando)
        QMetaObject::invokeMethod(
            this, [this] { m_giroBuscar->move((m_botonBuscar->width() - 20) / 2, (m_botonBuscar->height() - 20) / 2); },
            Qt::QueuedConnection);
    m_pie->setText(angosto ? u"Solo consulta. Toca WhatsApp para enviar foto de la ficha."_s
                           : u"Modal de consulta en tiempo real. Utiliza WhatsApp para enviar la foto de la ficha "
                             "técnica a tus clientes."_s);
    m_sinResultados->setText(u"No se encontraron refacciones para \"%1\""_s.arg(_searchCtrl->text()));

    const QList<ProductoExterno> filtrados = _productosFiltrados();
    m_barraResultados->setVisible(_resultado && !_cargando);
    m_cuenta->setText(ConteoTexto::conteo(filtrados.size(), u"resultado"_s, u"resultados"_s));
    m_orden->setText(angosto ? u"Menor precio"_s : u"Ordenado de menor a mayor precio"_s);

    // Source chips
    const QStringList nombres = _nombresProveedores();
    // With a single source the filter could not change the list, so the row is shown from two
    // names up. When it is hidden its old chips are left in place, unseen.
    m_filtros->setVisible(nombres.size() > 1);
    if (nombres.size() > 1) {
        auto *chips = new QWidget(m_filtros);
        chips->setObjectName(u"chipsProveedores"_s);
        auto *fila = new QHBoxLayout(chips);
        fila->setContentsMargins(0, 2, 0, 2);
        fila->setSpacing(8);
        // Builds one chip from its text and the value it selects. They differ because the text
        // carries a count, while valor must equal a product's source name or kTodos for the filter
        // to match. The checked look comes from _proveedorSeleccionado at each redraw.
        const auto chip = [&](const QString &texto, const QString &valor) {
            auto *b = new QPushButton(texto, chips);
            b->setObjectName(u"chipProveedor"_s);
            b->setCheckable(true);
            b->setChecked(_proveedorSeleccionado == valor);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px; "
                             "padding: 5px 12px; font-weight: 700; min-width: 0px; min-height: 0px; }"_s.arg(
                                 b->isChecked() ? AppTheme::primario().name() : u"white"_s,
                                 b->isChecked() ? u"white"_s : AppTheme::textoPrincipal().name(),
                                 b->isChecked() ? AppTheme::primario().name() : AppTheme::lineaFina().name()));
            // A redraw replaces the whole row, and the scroll area deletes the old one, including
            // the button that is still emitting this signal. That is why the selection is queued
            // and valor is captured by copy.
            connect(b, &QPushButton::clicked, this, [this, valor] {
                // Drawn afresh after the click has finished with its button.
                QMetaObject::invokeMethod(
                    this, [this, valor] { seleccionarProveedor(valor); }, Qt::QueuedConnection);
            });
            fila->addWidget(b);
        };
        // The counts come from the whole result, not the filtered list, so they stay the same
        // while the user switches between sources.
        chip(u"Todas (%1)"_s.arg(_resultado->productos.size()), kTodos);
        for (const QString &nombre : nombres) {
            const auto n = std::count_if(_resultado->productos.cbegin(), _resultado->productos.cend(),
                                         [&](const ProductoExterno &p) { return p.proveedorNombre == nombre; });
            chip(u"%1 (%2)"_s.arg(nombre).arg(n), nombre);
        }
        fila->addStretch();
        m_filtros->setWidget(chips); // the old row goes with it
    }

    // Error banner
    const bool conErrores = _resultado && !_resultado->errores.isEmpty();
    m_banner->setVisible(conErrores);
    if (conErrores) {
        QStringList partes;
        for (const auto &[nombre, texto] : _resultado->errores)
            partes << nombre + u": "_s + texto;
        const QString completo = partes.join(u" \u2022 "_s);
        // The visible text is limited to two lines, so the tooltip holds the full list of errors.
        m_textoBanner->setToolTip(completo);
        // 40 is the panel's side margins (20 + 20), and 46 is the banner's margins (10 + 10), its
        // icon (18) and the gap after it (8). A panel 920 wide leaves 834 for the text; the floor
        // of 200 covers a panel that has no real width yet. Change these numbers along with the
        // layouts.
        const int ancho = qMax(200, panel()->width() - 40 - 46);
        m_textoBanner->setText(textoEnLineas(completo, m_textoBanner->font(), ancho, 2));
    }

    // Body
    if (_cargando) {
        // Loading is tested first because the previous result is still stored during a new search
        // and would otherwise be shown as if it were the answer.
        m_cuerpo->setCurrentIndex(Cargando);
        return;
    }
    if (!_resultado) {
        m_cuerpo->setCurrentIndex(SinBusqueda);
        return;
    }
    // Reached both when the search found nothing and when the chosen source has no products. The
    // old cards stay in the hidden list page until the next redraw that has products.
    if (filtrados.isEmpty()) {
        m_cuerpo->setCurrentIndex(SinResultados);
        return;
    }
    // Empties the layout before refilling it. Deleting a layout item does not delete its widget,
    // so the card is released separately, and with deleteLater because events for it may still be
    // pending. The trailing stretch is an item without a widget, hence the check.
    while (QLayoutItem *item = m_listaLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const ProductoExterno &p : filtrados)
        m_listaLayout->addWidget(_buildProductoExternoCard(p, m_lista));
    // Takes up the height left over, so that a few cards stay at the top instead of being spread
    // over the page.
    m_listaLayout->addStretch();
    m_cuerpo->setCurrentIndex(Lista);
}

// Makes a square of side lado that opens the product's details when pressed. The photo arrives
// later: until then the label shows a clock, and then either the cropped photo or a broken-image
// icon. Without an address it shows a stock icon and loads nothing.
QWidget *ModalConsultaExternaDialog::buildMiniatura(const ProductoExterno &producto, int lado, QWidget *parent)
{
    auto *marco = new Pulsable(
        [this, producto] {
            if (m_onVerFicha)
                m_onVerFicha(producto, false);
        },
        parent);
    marco->setObjectName(u"miniaturaExterna"_s);
    marco->setCursor(Qt::PointingHandCursor);
    marco->setFixedSize(lado, lado);
    marco->setStyleSheet(
        u"QFrame#miniaturaExterna { background: %1; border-radius: 8px; }"_s.arg(AppTheme::resaltado().name()));
    auto *foto = new QLabel(marco);
    foto->setObjectName(u"fotoMiniatura"_s);
    foto->setGeometry(0, 0, lado, lado);
    foto->setAlignment(Qt::AlignCenter);
    // The label covers the whole frame, so it has to let the mouse through or the press would not
    // reach the Pulsable behind it.
    foto->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label keeps the whole square: the icon or photo is centred in it.
    const auto icono = [](QLabel *label, Icono cual, int tamano) {
        label->setPixmap(Iconos::pixmap(cual, tamano, AppTheme::textoSugerencia()));
        // Records which icon is on show, since a pixmap alone cannot be asked. Along with the
        // object name, which changes to fotoRota or fotoCargada, it tells the state of the
        // thumbnail from outside.
        label->setProperty("icono", int(cual));
    };
    if (producto.imagenUrl.isEmpty()) {
        icono(foto, Icono::Inventario, lado / 2);
    } else {
        icono(foto, Icono::Hora, lado / 3);
        // A redraw can delete the card while its photo is still loading. The guarded pointer
        // becomes null in that case, and the callback then returns without touching the label.
        QPointer<QLabel> destino(foto);
        ImagenRemota::instance().cargar(foto, producto.imagenUrl, [destino, lado, icono](const QImage &imagen) {
            if (!destino)
                return;
            if (imagen.isNull()) {
                icono(destino, Icono::ImagenRota, lado / 2);
                destino->setObjectName(u"fotoRota"_s);
                return;
            }
            destino->setPixmap(recorte(imagen, lado));
            destino->setObjectName(u"fotoCargada"_s);
        });
    }
    auto *lupa = Iconos::baldosa(Icono::Ampliar, 12, Qt::white, 20, 10, marco);
    lupa->setStyleSheet(u"background: rgba(0,0,0,0.55); border-radius: 10px;"_s);
    lupa->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Puts the 20-pixel magnifier in the lower right corner with a gap of 2: for a side of 76 it
    // starts at 54 and ends at 74.
    lupa->move(lado - 22, lado - 22);
    return marco;
}

// Builds one product card in the form last stored by redibujar, so it is meant to be called from
// there. The button handlers capture the product by copy, because the stored result can be
// replaced while the card still exists.
QWidget *ModalConsultaExternaDialog::_buildProductoExternoCard(const ProductoExterno &producto, QWidget *parent)
{
    const bool angosto = m_formaEstrecha;
    auto *card = new QFrame(parent);
    card->setObjectName(u"tarjetaExterna"_s);
    // The fixed vertical policy keeps a card at its natural height, so spare room in the list goes
    // to the final stretch.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    card->setStyleSheet(
        u"QFrame#tarjetaExterna { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
            AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(card);
    fila->setContentsMargins(12, 12, 12, 12);
    fila->setSpacing(12);
    fila->addWidget(buildMiniatura(producto, angosto ? 68 : 76, card), 0, Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    auto *insignias = new QHBoxLayout;
    insignias->setSpacing(6);
    // Stops the row's layout from imposing its own minimum width on the widget that holds it,
    // which would undo the Ignored policy set on filaInsignias below.
    insignias->setSizeConstraint(QLayout::SetNoConstraint);
    if (!producto.clave.isEmpty()) {
        auto *clave = insignia(producto.clave, AppTheme::textoPrincipal(), Qt::white, card, true, angosto ? 100 : 220);
        clave->setObjectName(u"claveExterna"_s);
        insignias->addWidget(clave);
    }
    auto *fuente = insignia(producto.proveedorNombre, QColor(0xEF, 0xF6, 0xFF), QColor(0x1D, 0x4E, 0xD8), card, false,
                            angosto ? 80 : 220);
    fuente->setObjectName(u"fuenteExterna"_s);
    if (!angosto) {
        auto *icono = Iconos::etiqueta(Icono::Negocio, 14, QColor(0x1D, 0x4E, 0xD8), card);
        insignias->addWidget(icono);
    }
    insignias->addWidget(fuente);
    if (!producto.linea.isEmpty())
        insignias->addWidget(insignia(producto.linea, AppTheme::superficieSuave(), AppTheme::textoSecundario(), card,
                                      false, angosto ? 56 : 160));
    insignias->addStretch();
    // The badges may be cut at the card's edge, never widen it.
    auto *filaInsignias = new QWidget(card);
    filaInsignias->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    filaInsignias->setMinimumWidth(0);
    insignias->setContentsMargins(0, 0, 0, 0);
    filaInsignias->setLayout(insignias);
    textos->addWidget(filaInsignias);

    auto *descripcion = etiqueta({}, 14, 700, AppTheme::textoPrincipal(), card);
    descripcion->setObjectName(u"descripcionExterna"_s);
    descripcion->setWordWrap(true);
    // The text column: the panel less its margins, the card's, the thumbnail and (wide) the
    // price column.
    const int anchoTexto = qMax(140, panel()->width() - 40 - 24 - 20 - (angosto ? 68 + 12 : 76 + 12 + 190));
    // For a wide panel of 920 the column is 920 - 40 - 24 - 20 - 278 = 558; for a narrow one of
    // 380 it is 380 - 40 - 24 - 20 - 80 = 216. The narrow card limits the description to two lines
    // of that width, while the wide one shows it whole and lets the label wrap it.
    descripcion->setText(angosto ? textoEnLineas(producto.descripcion, descripcion->font(), anchoTexto, 2)
                                 : producto.descripcion);
    textos->addWidget(descripcion);

    if (!producto.compatibilidades.isEmpty()) {
        auto *compat = new QHBoxLayout;
        compat->setSpacing(4);
        compat->addWidget(Iconos::etiqueta(Icono::Moto, 14, AppTheme::textoSecundario(), card), 0, Qt::AlignTop);
        // The 18 taken off is the motorcycle icon (14) plus the gap (4). The font used for
        // measuring must be the one given to the label, 12 and 500, or the lines would break at
        // the wrong place.
        auto *texto = etiqueta(
            textoEnLineas(producto.compatibilidades, AppTheme::fuente(12, 500), anchoTexto - 18, angosto ? 1 : 2), 12,
            500, AppTheme::textoSecundario(), card);
        texto->setObjectName(u"compatExterna"_s);
        compat->addWidget(texto, 1);
        textos->addLayout(compat);
    }

    auto *precio = etiqueta(FormatoMx::moneda(producto.precio), angosto ? 16 : 18, 800, AppTheme::primario(), card);
    precio->setObjectName(u"precioExterno"_s);

    auto *stocks = new QHBoxLayout;
    stocks->setSpacing(12);
    // Zero or negative stock is painted red and anything above zero green. The main stock is shown
    // in both cases, while the branch stock appears only when it is above zero.
    const bool hay = producto.existencia > 0;
    auto *matriz =
        etiqueta(u"Matriz: "_s + FichaProducto::unidades(producto.existencia) + (angosto ? u""_s : u" un."_s), 12, 700,
                 hay ? QColor(0x15, 0x80, 0x3D) : QColor(0xB9, 0x1C, 0x1C), card);
    matriz->setObjectName(u"stockMatriz"_s);
    stocks->addWidget(matriz);
    if (producto.existenciaSucursal > 0) {
        auto *suc = etiqueta((angosto ? u"Suc: "_s : u"Sucursal: "_s) +
                                 FichaProducto::unidades(producto.existenciaSucursal) + (angosto ? u""_s : u" un."_s),
                             12, 700, QColor(0x1D, 0x4E, 0xD8), card);
        suc->setObjectName(u"stockSucursal"_s);
        stocks->addWidget(suc);
    }
    stocks->addStretch();

    auto *botones = new QHBoxLayout;
    botones->setSpacing(6);
    auto *whatsapp = new QPushButton(Iconos::icon(Icono::Chat, 16, Qt::white), u"Foto"_s, card);
    whatsapp->setObjectName(u"btnWhatsAppFoto"_s);
    whatsapp->setToolTip(u"Enviar foto de la ficha por WhatsApp"_s);
    whatsapp->setCursor(Qt::PointingHandCursor);
    whatsapp->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 8px; min-height: 34px; "
                            "min-width: 0px; padding: 0px 10px; font-weight: 700; }"_s.arg(kVerdeWhatsApp.name()));
    // The second argument separates the two uses of the callback: true from this button, to send
    // the photo, and false from the thumbnail and the zoom button, just to view it.
    connect(whatsapp, &QPushButton::clicked, this, [this, producto] {
        if (m_onVerFicha)
            m_onVerFicha(producto, true);
    });
    auto *copiar = botonIcono(Icono::Copiar, u"Copiar datos al portapapeles"_s, u"btnCopiarDatos"_s, card);
    connect(copiar, &QToolButton::clicked, this, [this, producto] { _copiarDatosProducto(producto); });
    auto *zoom = botonIcono(Icono::PantallaCompleta, u"Ver foto en grande y ficha técnica"_s, u"btnZoom"_s, card);
    connect(zoom, &QToolButton::clicked, this, [this, producto] {
        if (m_onVerFicha)
            m_onVerFicha(producto, false);
    });
    botones->addWidget(whatsapp);
    botones->addWidget(copiar);
    botones->addWidget(zoom);

    // The narrow card puts the price and the buttons on one line inside the text column. The wide
    // card gives them a column on the right, which is the 190 set aside in anchoTexto, so widening
    // that column means changing that number too.
    if (angosto) {
        auto *lineaPrecio = new QHBoxLayout;
        lineaPrecio->addWidget(precio, 1);
        lineaPrecio->addLayout(botones);
        textos->addLayout(lineaPrecio);
        textos->addLayout(stocks);
        textos->addStretch();
        fila->addLayout(textos, 1);
    } else {
        textos->addLayout(stocks);
        textos->addStretch();
        fila->addLayout(textos, 1);
        auto *derecha = new QVBoxLayout;
        derecha->setSpacing(8);
        derecha->addWidget(precio, 0, Qt::AlignRight);
        derecha->addLayout(botones);
        derecha->addStretch();
        fila->addLayout(derecha);
    }
    return card;
}

// The notice tells the user that source data and links are left out, but the text itself comes
// from FichaProducto::textoCopiaConsulta. A change to what that function includes must keep the
// two in agreement.
void ModalConsultaExternaDialog::_copiarDatosProducto(const ProductoExterno &producto)
{
    QGuiApplication::clipboard()->setText(FichaProducto::textoCopiaConsulta(producto));
    SnackBar::show(this, u"\U0001F4CB Datos de la refacción copiados (sin datos de proveedor ni enlaces)"_s,
                   AppTheme::secundario(), 2000);
}
