/*
 * Runs the photo catalogue dialog, from the typed query to the addresses handed back. A search
 * empties the grid, asks m_busqueda for matches, and its answer fills m_resultados, from which
 * mostrarResultados makes one tile each and queues their pictures. The tiles only draw and report
 * clicks; the choice itself lives in m_seleccion, a list of addresses that outlasts the tiles of
 * any one search. State changes end in repintar, which picks the visible page and updates the
 * buttons from the members, so those must be set before it is called.
 */
#include "features/inventario/presentation/widgets/catalogo_web_fotos_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/cargador_fotos.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/texto_lineas.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kCatVerde(0x0B, 0x46, 0x33);
const QColor kCatVerdeSeleccion(0x16, 0xA3, 0x4A);
constexpr int kCatAncho = 860;
constexpr int kCatAlto = 720;
constexpr double kCatProporcion = 0.82;  // width to height

// Equal stretches above and below keep the group in the middle at any height. The layout moves the
// icon, text and extra widget under the new page, so whichever parent they were made with, they
// are destroyed with it.
QWidget *catEstadoCentrado(QWidget *parent, QWidget *icono, QLabel *texto, QWidget *extra = nullptr)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->addStretch();
    v->addWidget(icono, 0, Qt::AlignHCenter);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    v->addWidget(texto);
    if (extra)
        v->addWidget(extra, 0, Qt::AlignHCenter);
    v->addStretch();
    return w;
}
} // namespace

TileCatalogoWeb::TileCatalogoWeb(const CatalogoWebItem &item, std::function<void()> alTocar, QWidget *parent)
    : QWidget(parent), m_item(item), m_alTocar(std::move(alTocar))
{
    setObjectName(u"tileCatalogo"_s);
    setCursor(Qt::PointingHandCursor);
    // The caption is painted in two lines at most, so the tooltip carries the full text.
    setToolTip(leyenda());
}

QString TileCatalogoWeb::leyenda() const
{
    // An item without a key shows its file name; one with a key reads like "[MX3042014] ARAÑA".
    return m_item.clave.isEmpty() ? m_item.nombreArchivo : u"["_s + m_item.clave + u"] "_s + m_item.descripcion;
}

void TileCatalogoWeb::setImagen(const QImage &imagen)
{
    m_imagen = imagen;
    // A null image is how a failed load arrives here; it ends the loading state too, so the ring
    // does not stay forever.
    m_estado = imagen.isNull() ? Estado::Fallo : Estado::Imagen;
    update();
}

void TileCatalogoWeb::setAvance(double fraccion)
{
    m_avance = fraccion;
    update();
}

void TileCatalogoWeb::setElegida(bool elegida)
{
    m_elegida = elegida;
    update();
}

void TileCatalogoWeb::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the tile: pressing, dragging off and letting go chooses
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_alTocar)
        m_alTocar();
}

void TileCatalogoWeb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The inset of 1.5 is half the 3 pixel pen used when chosen, so the thick border is not cut at
    // the widget's edge.
    const QRectF marco = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath forma;
    forma.addRoundedRect(marco, 12, 12);
    p.fillPath(forma, m_elegida ? QColor(0xEC, 0xFD, 0xF5) : QColor(Qt::white));
    p.setPen(QPen(m_elegida ? kCatVerdeSeleccion : AppTheme::lineaFina(), m_elegida ? 3 : 1));
    p.drawPath(forma);

    const QFont fuente = AppTheme::fuente(11, 600);
    // Room for two caption lines is reserved even when one is enough, so the pictures line up
    // across a row. With a line spacing of 14 this is 36, and a tile of 180 by 219 keeps 164 by
    // 171 for the photo.
    const int altoTexto = QFontMetrics(fuente).lineSpacing() * 2 + 8;
    const QRect foto = rect().adjusted(8, 8, -8, -altoTexto - 4);
    if (m_estado == Estado::Imagen) {
        // The picture is fitted whole and centred, never cropped: 1000 by 500 in a space of 164 by
        // 171 is drawn at 164 by 82.
        const QSize t = m_imagen.size().scaled(foto.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(foto.center().x() - t.width() / 2, foto.center().y() - t.height() / 2, t.width(), t.height()),
                    m_imagen);
    } else if (m_estado == Estado::Cargando) {
        // The loaded share as a ring when the size is known, else a plain spinner.
        const QRectF anillo(foto.center().x() - 14, foto.center().y() - 14, 28, 28);
        if (m_avance >= 0) {
            p.setPen(QPen(AppTheme::lineaFina(), 3));
            p.drawEllipse(anillo);
        }
        p.setPen(QPen(AppTheme::primario(), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise when positive; this one starts
        // at twelve o'clock and the minus sign turns it clockwise. A share of 0.25 gives -1440, a
        // quarter turn. An unknown share is negative and draws a fixed 270 degree arc instead.
        p.drawArc(anillo, 90 * 16, -int((m_avance >= 0 ? m_avance : 0.75) * 360 * 16));
    } else {
        const QPixmap icono = Iconos::pixmap(Icono::ImagenRota, 36, AppTheme::textoSugerencia());
        // The 36 pixel icon sits above the centre, from -28 to +8, which leaves the text starting
        // at +10 clear of it.
        p.drawPixmap(foto.center().x() - 18, foto.center().y() - 28, icono);
        p.setFont(AppTheme::fuente(11, 600));
        p.setPen(AppTheme::textoSugerencia());
        p.drawText(QRect(foto.left(), foto.center().y() + 10, foto.width(), 20), Qt::AlignCenter, u"No disponible"_s);
    }
    p.setFont(fuente);
    p.setPen(AppTheme::textoPrincipal());
    const QRect caja(10, height() - altoTexto - 2, width() - 20, altoTexto);
    p.drawText(caja, Qt::AlignHCenter | Qt::AlignTop, textoEnLineas(leyenda(), fuente, caja.width(), 2));

    // The badge: a check when chosen, an empty circle otherwise.
    const QRectF insignia(width() - 34, 10, 24, 24);
    // Painted after the picture because it overlaps the photo's top right corner.
    p.setPen(QPen(m_elegida ? kCatVerdeSeleccion : AppTheme::textoSugerencia(), 2));
    p.setBrush(m_elegida ? kCatVerdeSeleccion : QColor(255, 255, 255, 220));
    p.drawEllipse(insignia);
    if (m_elegida)
        p.drawPixmap(insignia.toRect().adjusted(3, 3, -3, -3), Iconos::pixmap(Icono::Palomita, 18, Qt::white));
}

CatalogoWebFotosDialog::CatalogoWebFotosDialog(QWidget *parent, const QString &clave, const QString &descripcion,
                                               std::function<void(const QStringList &)> onFotosSeleccionadas)
    : DialogoSuperpuesto(parent), m_clave(clave), m_descripcion(descripcion),
      m_onFotosSeleccionadas(std::move(onFotosSeleccionadas))
{
    setObjectName(u"catalogoWebFotosDialog"_s);
    m_busqueda = new CatalogoWebFotos::Busqueda(this);
    QFrame *caja = panel();
    caja->setObjectName(u"panelCatalogoWeb"_s);
    caja->setStyleSheet(u"QFrame#panelCatalogoWeb { background: white; border-radius: 20px; }"_s);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(12);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(10);
    cabeza->addWidget(Iconos::etiqueta(Icono::Buscar, 26, kCatVerde, caja));
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    titulos->addWidget(etiquetaTexto(u"Catálogo de Fotos Web"_s, 18, 800, AppTheme::textoPrincipal(), caja));
    m_base = etiquetaTexto({}, 12, 500, AppTheme::textoSecundario(), caja);
    m_base->setObjectName(u"lblBaseCatalogo"_s);
    // A label normally asks for the width of its text, so a long address would push the panel
    // wider. With this minimum the layout may shrink it, and repintar cuts the text to fit.
    m_base->setMinimumWidth(1);
    titulos->addWidget(m_base);
    cabeza->addLayout(titulos, 1);
    const auto botonCabeza = [caja](Icono icono, const QString &nombre, const QString &tip) {
        auto *b = new QToolButton(caja);
        b->setObjectName(nombre);
        b->setToolTip(tip);
        b->setIcon(Iconos::icon(icono, 22, AppTheme::textoSecundario()));
        b->setIconSize({22, 22});
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    auto *ajustes = botonCabeza(Icono::Ajustes, u"btnConfigCatalogo"_s, u"Configurar URL y Token"_s);
    connect(ajustes, &QToolButton::clicked, this, &CatalogoWebFotosDialog::_mostrarDialogoConfiguracion);
    cabeza->addWidget(ajustes);
    auto *cerrar = botonCabeza(Icono::Cerrar, u"btnCerrarCatalogo"_s, u"Cerrar"_s);
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    cabeza->addWidget(cerrar);
    v->addLayout(cabeza);

    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    m_campo = new QLineEdit(caja);
    m_campo->setObjectName(u"campoBuscarCatalogo"_s);
    m_campo->setProperty("variante", u"busqueda"_s);
    m_campo->setPlaceholderText(u"Buscar por clave o refacción (ej. MX3042014, ARAÑA)..."_s);
    m_campo->setClearButtonEnabled(true);
    m_campo->setMinimumHeight(42);
    connect(m_campo, &QLineEdit::returnPressed, this, &CatalogoWebFotosDialog::_ejecutarBusqueda);
    fila->addWidget(m_campo, 1);
    m_buscar = new QPushButton(u"Buscar"_s, caja);
    m_buscar->setObjectName(u"btnBuscarCatalogo"_s);
    m_buscar->setCursor(Qt::PointingHandCursor);
    m_buscar->setMinimumHeight(42);
    m_buscar->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; padding: 0 18px; "
                            "font-weight: 700; } QPushButton:disabled { background: %2; }"_s.arg(
                                kCatVerde.name(), AppTheme::textoSugerencia().name()));
    connect(m_buscar, &QPushButton::clicked, this, &CatalogoWebFotosDialog::_ejecutarBusqueda);
    fila->addWidget(m_buscar);
    v->addLayout(fila);

    // The row exists only when there is something to suggest. A chip's label and the query it runs
    // are separate values, and a click replaces whatever was typed.
    const auto chips = CatalogoWebFotos::sugerencias(clave, descripcion);
    if (!chips.isEmpty()) {
        auto *filaChips = new QHBoxLayout;
        filaChips->setSpacing(6);
        filaChips->addWidget(etiquetaTexto(u"Sugerencias: "_s, 12, 600, AppTheme::textoSecundario(), caja));
        for (const auto &[etiqueta, consulta] : chips) {
            auto *chip = new QPushButton(etiqueta, caja);
            chip->setObjectName(u"chipSugerencia"_s);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setStyleSheet(u"QPushButton { background: %1; color: %2; border-radius: 14px; padding: 4px 12px; "
                                "font-weight: 600; min-height: 0px; }"_s.arg(AppTheme::verdeClaro().name(), kCatVerde.name()));
            connect(chip, &QPushButton::clicked, this, [this, consulta] { buscarTexto(consulta); });
            filaChips->addWidget(chip);
        }
        filaChips->addStretch();
        v->addLayout(filaChips);
    }

    auto *cuerpo = new QWidget(caja);
    // The order in which pages are added is their index in repintar: 0 waiting, 1 error, 2 grid, 3
    // nothing found. Inserting or moving one means changing the numbers there.
    m_cuerpo = new QStackedLayout(cuerpo);
    auto *textoBuscando = etiquetaTexto(u"Buscando imágenes en el catálogo web..."_s, 14, 600,
                                        AppTheme::textoSecundario(), cuerpo);
    m_cuerpo->addWidget(catEstadoCentrado(cuerpo, Iconos::etiqueta(Icono::RelojArena, 40, kCatVerde, cuerpo), textoBuscando));
    m_textoError = etiquetaTexto({}, 14, 600, AppTheme::error(), cuerpo);
    m_textoError->setObjectName(u"lblErrorCatalogo"_s);
    auto *revisar = new QPushButton(u"Revisar Token en Configuración"_s, cuerpo);
    revisar->setObjectName(u"btnRevisarToken"_s);
    revisar->setCursor(Qt::PointingHandCursor);
    connect(revisar, &QPushButton::clicked, this, &CatalogoWebFotosDialog::_mostrarDialogoConfiguracion);
    m_cuerpo->addWidget(
        catEstadoCentrado(cuerpo, Iconos::etiqueta(Icono::Candado, 44, AppTheme::error(), cuerpo), m_textoError, revisar));
    m_rejilla = new QScrollArea(cuerpo);
    m_rejilla->setObjectName(u"rejillaCatalogo"_s);
    m_rejilla->setFrameShape(QFrame::NoFrame);
    m_rejilla->setWidgetResizable(true);
    m_rejilla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tiles = new QWidget(m_rejilla);
    m_tilesLayout = new QGridLayout(tiles);
    m_tilesLayout->setContentsMargins(0, 0, 0, 0);
    m_tilesLayout->setSpacing(10);
    m_tilesLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_rejilla->setWidget(tiles);
    // The viewport can change width without the dialog doing so, for instance when the vertical
    // scroll bar appears, so its resizes are watched as well.
    m_rejilla->viewport()->installEventFilter(this);
    // The loader is shared, so its progress signal may concern pictures this dialog did not ask
    // for; the address tells which tiles it is for. Passing `this` as context ends the connection
    // with the dialog.
    connect(&CargadorFotos::instance(), &CargadorFotos::avance, this,
            [this](const QString &direccion, qint64 recibidos, qint64 total) {
                // Without a known size there is no share to work out, and zero would be a divisor;
                // the tile keeps its negative value and its plain spinner.
                if (total <= 0)
                    return;
                for (TileCatalogoWeb *tile : std::as_const(m_tiles)) {
                    if (tile->item().url == direccion)
                        tile->setAvance(double(recibidos) / double(total));
                }
            });
    m_cuerpo->addWidget(m_rejilla);
    auto *vacio = etiquetaTexto(u"No se encontraron imágenes en el catálogo para esta búsqueda."_s, 14, 600,
                                AppTheme::textoSecundario(), cuerpo);
    vacio->setObjectName(u"lblSinImagenesCatalogo"_s);
    m_cuerpo->addWidget(catEstadoCentrado(cuerpo, Iconos::etiqueta(Icono::BuscarTachado, 44, AppTheme::textoSugerencia(), cuerpo),
                                       vacio));
    v->addWidget(cuerpo, 1);

    auto *pie = new QHBoxLayout;
    pie->setSpacing(10);
    m_conteo = etiquetaTexto({}, 13, 700, AppTheme::textoSecundario(), caja);
    m_conteo->setObjectName(u"lblSeleccionCatalogo"_s);
    pie->addWidget(m_conteo, 1);
    auto *cancelar = new QPushButton(u"Cancelar"_s, caja);
    cancelar->setObjectName(u"btnCancelarCatalogo"_s);
    cancelar->setCursor(Qt::PointingHandCursor);
    cancelar->setMinimumHeight(42);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    pie->addWidget(cancelar);
    m_adjuntar = new QPushButton(caja);
    m_adjuntar->setObjectName(u"btnAdjuntarCatalogo"_s);
    m_adjuntar->setCursor(Qt::PointingHandCursor);
    m_adjuntar->setMinimumHeight(42);
    m_adjuntar->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; padding: 0 18px; "
                              "font-weight: 700; } QPushButton:disabled { background: %2; }"_s.arg(
                                  kCatVerde.name(), AppTheme::textoSugerencia().name()));
    connect(m_adjuntar, &QPushButton::clicked, this, &CatalogoWebFotosDialog::_confirmarSeleccion);
    pie->addWidget(m_adjuntar);
    v->addLayout(pie);

    // The settings must be in place before repintar shows the address and before the first search
    // uses them.
    _cargarConfiguracion();
    m_campo->setText(CatalogoWebFotos::consultaInicial(clave, descripcion));
    // The first search starts once the dialog is up: the opening and the request are two
    // steps of the event loop, not one.
    m_buscando = true;
    // With m_buscando already set, the dialog opens on the waiting page with the search button
    // disabled, rather than flashing the "nothing found" page until the timer fires.
    repintar();
    QTimer::singleShot(0, this, &CatalogoWebFotosDialog::_ejecutarBusqueda);
}

CatalogoWebFotosDialog::~CatalogoWebFotosDialog()
{
    // Loader callbacks hold `this`, so they have to be let go here too, for a dialog destroyed
    // without being hidden first.
    detenerDescargas();
}

QRect CatalogoWebFotosDialog::geometriaPanel(const QSize &area) const
{
    return centrado(area, kCatAncho, kCatAlto, 16);
}

void CatalogoWebFotosDialog::hideEvent(QHideEvent *event)
{
    // Closed: nothing more is fetched for it.
    m_busqueda->cancelar();
    detenerDescargas();
    DialogoSuperpuesto::hideEvent(event);
}

void CatalogoWebFotosDialog::resizeEvent(QResizeEvent *event)
{
    DialogoSuperpuesto::resizeEvent(event);
    acomodarTiles();
    // The address is cut to the label's width, so a new width needs a new cut.
    repintar();
}

bool CatalogoWebFotosDialog::eventFilter(QObject *objeto, QEvent *evento)
{
    // As many tiles a row as the grid's width holds.
    if (evento->type() == QEvent::Resize && m_rejilla && objeto == m_rejilla->viewport())
        acomodarTiles();
    return DialogoSuperpuesto::eventFilter(objeto, evento);
}

void CatalogoWebFotosDialog::_cargarConfiguracion()
{
    // m_cargandoConfig starts true and keeps repintar on the waiting page; it is cleared only once
    // m_config is filled.
    m_config = CatalogoWebFotos::cargar();
    m_cargandoConfig = false;
}

void CatalogoWebFotosDialog::buscarTexto(const QString &texto)
{
    m_campo->setText(texto);
    _ejecutarBusqueda();
}

void CatalogoWebFotosDialog::_ejecutarBusqueda()
{
    // The old error and tiles go before the query is looked at, so even a search that cannot run
    // leaves none of them behind. m_seleccion is left alone: photos chosen under an earlier query
    // still count and are handed over with the rest.
    m_error.clear();
    m_resultados.clear();
    mostrarResultados();
    QString consulta = m_campo->text().trimmed();
    // A blank field falls back to the product's key. If that is blank as well, any running search
    // is cancelled and the "nothing found" page is shown.
    if (consulta.isEmpty())
        consulta = m_clave.trimmed();
    if (consulta.isEmpty()) {
        m_busqueda->cancelar();
        m_buscando = false;
        return repintar();
    }
    m_buscando = true;
    repintar();
    m_busqueda->buscar(m_config, consulta, [this](const CatalogoWebFotos::Respuesta &respuesta) {
        m_buscando = false;
        m_error = respuesta.error;
        m_resultados = respuesta.items;
        mostrarResultados();
        repintar();
    });
}

void CatalogoWebFotosDialog::detenerDescargas()
{
    // The loads must be let go before the counter returns to zero: a callback arriving afterwards
    // would take it to -1 and let a fifth download start.
    CargadorFotos::instance().soltar(this);
    m_porDescargar.clear();
    m_enCurso = 0;
}

void CatalogoWebFotosDialog::mostrarResultados()
{
    // First of all, so that no queued or running load still refers to the tiles deleted next.
    // Deleting them directly is possible because a tile's click leads only to _toggleSeleccion,
    // which never rebuilds the grid.
    detenerDescargas();
    for (TileCatalogoWeb *tile : std::as_const(m_tiles))
        delete tile;
    m_tiles.clear();
    QWidget *contenedor = m_rejilla->widget();
    for (const CatalogoWebItem &item : std::as_const(m_resultados)) {
        auto *tile = new TileCatalogoWeb(item, [this, url = item.url] { _toggleSeleccion(url); }, contenedor);
        // A photo chosen in an earlier search comes back already marked.
        tile->setElegida(m_seleccion.contains(item.url));
        m_tiles << tile;
        m_porDescargar << tile;
    }
    acomodarTiles();
    m_rejilla->verticalScrollBar()->setValue(0);
    for (int i = 0; i < kDescargasALaVez; ++i)
        siguienteDescarga();
}

// Fills the free slots from the front of the queue, and each finished load calls it again. With
// ten results, four start and six wait; every picture that arrives, or fails, lets the next one
// go.
void CatalogoWebFotosDialog::siguienteDescarga()
{
    while (!m_porDescargar.isEmpty() && m_enCurso < kDescargasALaVez) {
        QPointer<TileCatalogoWeb> tile = m_porDescargar.takeFirst();
        if (!tile)
            continue;
        // Counted before the request is made, so the decrement in the callback always has its
        // match, however soon it comes.
        ++m_enCurso;
        m_maximoEnCurso = qMax(m_maximoEnCurso, m_enCurso);
        // The image fetched without the token: it is the catalogue's public folder.
        CargadorFotos::instance().cargar(this, tile->item().url, QSize(2 * kAnchoTile, 2 * kAnchoTile),
                                         CargadorFotos::Ajuste::Contener, [this, tile](const QImage &imagen) {
                                             // The slot is freed even when the tile has gone; the
                                             // QPointer is then null and only the picture is
                                             // dropped.
                                             --m_enCurso;
                                             if (tile)
                                                 tile->setImagen(imagen);
                                             siguienteDescarga();
                                         });
    }
}

void CatalogoWebFotosDialog::acomodarTiles()
{
    if (!m_rejilla)
        return;
    const int espacio = m_tilesLayout->spacing();
    // The column count is the width divided by a full tile plus its gap, rounded up, and the tiles
    // then shrink to fit. For 820 wide with a gap of 10 that is 1009 / 190 = 5 columns, and (820 -
    // 40) / 5 makes each tile 156 wide and 190 high. The floors of 120 and one column keep the
    // sizes positive before the first layout.
    const int ancho = qMax(120, m_rejilla->viewport()->width());
    const int columnas = qMax(1, (ancho + espacio + kAnchoTile - 1) / (kAnchoTile + espacio));
    const int anchoTile = qMin(kAnchoTile, (ancho - espacio * (columnas - 1)) / columnas);
    for (TileCatalogoWeb *tile : std::as_const(m_tiles))
        m_tilesLayout->removeWidget(tile);
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tiles.at(i)->setFixedSize(anchoTile, int(anchoTile / kCatProporcion));
        m_tilesLayout->addWidget(m_tiles.at(i), i / columnas, i % columnas);
    }
}

void CatalogoWebFotosDialog::repintar()
{
    // The tooltip keeps the address whole when the label shows it cut.
    m_base->setText(m_base->fontMetrics().elidedText(m_config.baseUrl, Qt::ElideRight, qMax(100, m_base->width())));
    m_base->setToolTip(m_config.baseUrl);
    m_buscar->setEnabled(!m_buscando);
    // The order of these tests sets the priority: waiting hides an old error, and an error hides
    // any results that came with it.
    if (m_cargandoConfig || m_buscando)
        m_cuerpo->setCurrentIndex(0);
    else if (!m_error.isEmpty())
        m_cuerpo->setCurrentIndex(1);
    else if (!m_resultados.isEmpty())
        m_cuerpo->setCurrentIndex(2);
    else
        m_cuerpo->setCurrentIndex(3);
    m_textoError->setText(m_error);
    const int n = int(m_seleccion.size());
    m_conteo->setText(u"%1 foto(s) seleccionada(s)"_s.arg(n));
    m_adjuntar->setEnabled(n > 0);
    m_adjuntar->setText(n > 0 ? u"Adjuntar (%1)"_s.arg(n) : u"Selecciona fotos"_s);
}

void CatalogoWebFotosDialog::_toggleSeleccion(const QString &url)
{
    // The list keeps the order of the clicks: A, B, then A again leaves only B. Choice goes by
    // address, so every tile is checked again and two with the same address are marked together.
    if (m_seleccion.contains(url))
        m_seleccion.removeAll(url);
    else
        m_seleccion << url;
    for (TileCatalogoWeb *tile : std::as_const(m_tiles))
        tile->setElegida(m_seleccion.contains(tile->item().url));
    repintar();
}

void CatalogoWebFotosDialog::_confirmarSeleccion()
{
    if (m_seleccion.isEmpty())
        return;
    // Copies are taken because accept() closes the dialog before the callback runs; the call then
    // depends on no member.
    const QStringList elegidas = m_seleccion;
    const auto alElegir = m_onFotosSeleccionadas;
    accept();
    if (alElegir)
        alElegir(elegidas);
}

bool CatalogoWebFotosDialog::_guardarConfiguracion(const QString &base, const QString &api, const QString &token,
                                                   QString *error)
{
    // Refused values stop here, before the store, m_config or the selection has been touched.
    const auto normal = CatalogoWebFotos::normalizar({base, api, token}, error);
    if (!normal)
        return false;
    CatalogoWebFotos::guardar(*normal);  // a failed store still leaves the values in use here
    m_config = *normal;
    // The chosen addresses came from searches under the former settings, so they are dropped. The
    // search that follows reads m_config, which is why it has to be replaced first.
    m_seleccion.clear();
    _ejecutarBusqueda();
    return true;
}
