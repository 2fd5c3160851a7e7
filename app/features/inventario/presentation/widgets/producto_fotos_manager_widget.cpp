/*
 * Shows a product's photos as a large preview over a strip of thumbnails, both drawn from m_lista.
 * Adding, removing or marking a photo ends in _notificarCambio, which settles the main photo,
 * hands the host a copy of the rows and calls repintar; picking another photo just repaints.
 * repintar rebuilds the thumbnails and runs resizeEvent by hand, because the buttons over the
 * preview are placed by coordinates and not by a layout. The host closes the edit with
 * guardadoConfirmado or descartar, which delete the image files no longer wanted. The destructor
 * calls descartar too, and m_cerrado keeps it from acting after a save.
 */
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/database_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/conteo_texto.h"
#include "core/utils/producto_image_helper.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/producto_image_view.h"
#include "core/widgets/pulsable.h"
#include "core/widgets/snack_bar.h"
#include "features/tienda_pos/presentation/visor_foto.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kGestorVerde(0x0B, 0x46, 0x33);
const QColor kGestorRojo(0xD3, 0x2F, 0x2F);
const QColor kGestorAmbar(0xF5, 0x9E, 0x0B);
constexpr int kGestorAltoPrevia = 220;
constexpr int kGestorLadoMiniatura = 72;

// Makes a 36 by 36 button whose 18 px radius turns it into a circle. The offsets in geometriaPanel
// and resizeEvent are worked out from that size, so change them together. fondo is pasted into the
// style sheet and must be a colour in its syntax.
QToolButton *gestorBotonRedondo(const QPixmap &icono, const QString &nombre, const QString &tip, QWidget *parent,
                          const QString &fondo = u"rgba(17,24,39,0.62)"_s)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(tip);
    b->setIcon(QIcon(icono));
    b->setIconSize({20, 20});
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton { background: %1; border-radius: 18px; border: none; }"_s.arg(fondo));
    return b;
}

// The full-screen photo over a dark scrim, zoomable and movable.
class GestorPantallaCompleta : public DialogoSuperpuesto {
public:
    GestorPantallaCompleta(QWidget *parent, const QString &referencia) : DialogoSuperpuesto(parent)
    {
        setObjectName(u"fotoPantallaCompleta"_s);
        panel()->setStyleSheet(u"QFrame { background: transparent; }"_s);
        auto *v = new QVBoxLayout(panel());
        v->setContentsMargins(0, 0, 0, 0);
        m_visor = new VisorFoto(panel());
        m_visor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_visor->setZoomMinimo(0.5);
        m_visor->cargarReferencia(referencia);
        v->addWidget(m_visor);
        // Kept out of the layout so that it floats over the photo; geometriaPanel places it.
        m_cerrar = gestorBotonRedondo(Iconos::pixmap(Icono::Cerrar, 20, Qt::white), u"btnCerrarPantallaCompleta"_s,
                                u"Cerrar"_s, panel(), u"rgba(17,24,39,0.85)"_s);
        connect(m_cerrar, &QToolButton::clicked, this, &QDialog::reject);
    }

protected:
    // Besides returning the panel's rectangle it moves the close button, so m_cerrar must exist
    // before the first call. An 800 by 600 area gives a 776 by 576 panel at 12, 12 and puts the
    // button at x = 730; being 36 wide, it ends 10 px short of the panel's edge.
    QRect geometriaPanel(const QSize &area) const override
    {
        const QRect r(12, 12, area.width() - 24, area.height() - 24);
        m_cerrar->move(r.width() - 46, 10);
        m_cerrar->raise();
        return r;
    }

private:
    VisorFoto *m_visor = nullptr;
    QToolButton *m_cerrar = nullptr;
};
} // namespace

// Creates every widget first and loads the photos last, because loading ends in repintar, which
// touches nearly all of them.
ProductoFotosManagerWidget::ProductoFotosManagerWidget(const Datos &datos,
                                                       std::function<void(const Rows &)> onFotosChanged,
                                                       QWidget *parent)
    : QWidget(parent), m_productoId(datos.productoId), m_clave(datos.clave), m_descripcion(datos.descripcion),
      m_onFotosChanged(std::move(onFotosChanged))
{
    setObjectName(u"productoFotosManager"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#productoFotosManager { background: white; border: 1px solid %1; border-radius: 16px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(18, 16, 18, 18);
    v->setSpacing(10);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    cabeza->addWidget(Iconos::etiqueta(Icono::Galeria, 22, kGestorVerde, this));
    m_titulo = etiquetaTexto(u"Fotos del Producto"_s, 16, 800, AppTheme::textoPrincipal(), this);
    cabeza->addWidget(m_titulo);
    m_conteo = etiquetaTexto({}, 11, 700, kGestorVerde, this);
    m_conteo->setObjectName(u"lblConteoFotos"_s);
    // Added to the style the label already carries, since setting a new sheet alone would discard
    // it.
    m_conteo->setStyleSheet(m_conteo->styleSheet() + u" background: %1; border-radius: 8px; padding: 2px 8px;"_s.arg(
                                                         AppTheme::verdeClaro().name()));
    cabeza->addWidget(m_conteo);
    cabeza->addStretch();
    v->addLayout(cabeza);
    m_subtitulo = etiquetaTexto({}, 13, 600, AppTheme::textoSecundario(), this);
    m_subtitulo->setObjectName(u"lblProductoFotos"_s);
    // Lets the label shrink below its text, so a long description cannot force the panel wide;
    // setClaveDescripcion shortens the text to fit.
    m_subtitulo->setMinimumWidth(1);
    v->addWidget(m_subtitulo);
    v->addWidget(etiquetaTexto(u"Compatible con cámara, galería, portapapeles y búsqueda en catálogo web."_s, 12, 500,
                               AppTheme::textoSugerencia(), this, true));

    m_botones = new QGridLayout;
    m_botones->setSpacing(8);
    // Creates a button and records it without placing it; acomodarBotones fills the grid in the
    // order of these calls. accion may be a method pointer or a lambda, as connect takes both. A
    // white button gets a thin grey line as its border, the others a border in their own colour.
    const auto boton = [this](const QString &icono, const QString &texto, const QString &nombre, const QColor &fondo,
                              const QColor &tinta, auto accion) {
        auto *b = new QPushButton(QIcon(Iconos::pixmapPorNombre(icono, 18, tinta)), texto, this);
        b->setObjectName(nombre);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                         "min-height: 38px; padding: 0 10px; font-weight: 700; }"_s.arg(
                             fondo.name(), tinta.name(), fondo == Qt::white ? AppTheme::lineaFina().name() : fondo.name()));
        connect(b, &QPushButton::clicked, this, accion);
        m_listaBotones << b;
    };
    boton(u"photo_camera"_s, u"Tomar Foto"_s, u"btnTomarFoto"_s, kGestorVerde, Qt::white,
          &ProductoFotosManagerWidget::_capturarCamara);
    boton(u"upload"_s, u"Archivos / Galería"_s, u"btnArchivosFotos"_s, Qt::white, kGestorVerde,
          &ProductoFotosManagerWidget::_seleccionarArchivosOGaleria);
    boton(u"content_paste"_s, u"Pegar Foto"_s, u"btnPegarFoto"_s, Qt::white, kGestorVerde,
          &ProductoFotosManagerWidget::_pegarDesdePortapapeles);
    boton(u"travel_explore"_s, u"Catálogo Web"_s, u"btnCatalogoWeb"_s, AppTheme::verdeClaro(), kGestorVerde,
          &ProductoFotosManagerWidget::_abrirExploradorCatalogoWeb);
    // A lambda, because the method is called here without its starting text, which a pointer to it
    // could not do.
    boton(u"link"_s, u"Por URL"_s, u"btnFotoPorUrl"_s, Qt::white, kGestorVerde,
          [this] { _mostrarDialogoAgregarUrl(); });
    v->addLayout(m_botones);
    acomodarBotones();

    // Preview: the empty state or the selected photo with its controls over it.
    m_previa = new QFrame(this);
    m_previa->setObjectName(u"previaFotos"_s);
    m_previa->setFixedHeight(kGestorAltoPrevia);
    m_previa->setStyleSheet(u"QFrame#previaFotos { background: %1; border-radius: 14px; }"_s.arg(
        AppTheme::superficieSuave().name()));
    m_pilaPrevia = new QStackedLayout(m_previa);
    // One page shows at a time. repintar picks them by number, so the order of the two addWidget
    // calls matters: 0 is the empty state and 1 the photo.
    m_pilaPrevia->setStackingMode(QStackedLayout::StackOne);
    auto *vacia = new QWidget(m_previa);
    auto *vv = new QVBoxLayout(vacia);
    vv->addStretch();
    vv->addWidget(Iconos::etiqueta(Icono::AgregarFoto, 48, AppTheme::textoSugerencia(), vacia), 0, Qt::AlignHCenter);
    auto *sinFotos = etiquetaTexto(u"No hay fotos cargadas"_s, 15, 700, AppTheme::textoSecundario(), vacia);
    sinFotos->setObjectName(u"lblSinFotos"_s);
    vv->addWidget(sinFotos, 0, Qt::AlignHCenter);
    auto *ayuda = etiquetaTexto(u"Toma una foto con tu cámara o arrastra/pega imágenes aquí."_s, 12, 500,
                                AppTheme::textoSugerencia(), vacia, true);
    ayuda->setAlignment(Qt::AlignCenter);
    vv->addWidget(ayuda);
    vv->addStretch();
    m_pilaPrevia->addWidget(vacia);
    // Looks up the selection at the moment of the click, so this one widget serves whichever photo
    // is showing. The empty check keeps at() from being called on a list without rows.
    auto *conFoto = new Pulsable([this] {
        if (!m_lista.vacia())
            _verPantallaCompleta(rowText(m_lista.items().at(m_lista.seleccionada()), u"url"_s));
    }, m_previa);
    auto *cf = new QVBoxLayout(conFoto);
    cf->setContentsMargins(0, 0, 0, 0);
    m_vista = new ProductoImageView({}, std::nullopt, std::nullopt, ProductoImageHelper::Fit::Contain, nullptr, conFoto);
    m_vista->setObjectName(u"vistaFotoSeleccionada"_s);
    cf->addWidget(m_vista);
    m_pilaPrevia->addWidget(conFoto);

    // From here on the controls are children of m_previa but not pages of its stack; resizeEvent
    // gives them their position and keeps them on top.
    m_insignia = etiquetaTexto(u"★ Foto Principal"_s, 12, 800, Qt::white, m_previa);
    m_insignia->setObjectName(u"insigniaPrincipal"_s);
    m_insignia->setStyleSheet(u"color: white; background: %1; border-radius: 10px; padding: 4px 10px;"_s.arg(kGestorAmbar.name()));
    m_hacerPrincipal = new QPushButton(u"☆ Hacer Principal"_s, m_previa);
    m_hacerPrincipal->setObjectName(u"btnHacerPrincipal"_s);
    m_hacerPrincipal->setCursor(Qt::PointingHandCursor);
    m_hacerPrincipal->setStyleSheet(u"QPushButton { background: rgba(255,255,255,0.92); color: %1; border: 1px solid %2; "
                                    "border-radius: 12px; padding: 4px 10px; font-weight: 700; }"_s.arg(
                                        AppTheme::textoPrincipal().name(), kGestorAmbar.name()));
    connect(m_hacerPrincipal, &QPushButton::clicked, this, [this] { _marcarComoPrincipal(m_lista.seleccionada()); });
    m_completa = gestorBotonRedondo(Iconos::pixmap(Icono::PantallaCompleta, 20, Qt::white), u"btnPantallaCompleta"_s,
                              u"Ver pantalla completa"_s, m_previa);
    connect(m_completa, &QToolButton::clicked, this, [this] {
        if (!m_lista.vacia())
            _verPantallaCompleta(rowText(m_lista.items().at(m_lista.seleccionada()), u"url"_s));
    });
    m_eliminar = gestorBotonRedondo(Iconos::pixmap(Icono::Eliminar, 20, Qt::white), u"btnEliminarFoto"_s,
                              u"Eliminar esta foto"_s, m_previa, u"rgba(211,47,47,0.9)"_s);
    connect(m_eliminar, &QToolButton::clicked, this, [this] { _eliminarFoto(m_lista.seleccionada()); });
    m_anterior = gestorBotonRedondo(Iconos::pixmapPorNombre(u"chevron_left"_s, 24, Qt::white), u"btnFotoAnterior"_s,
                              u"Foto anterior"_s, m_previa);
    // May ask for -1 or, in the next button's case, one past the end; seleccionar ignores both.
    connect(m_anterior, &QToolButton::clicked, this, [this] { seleccionar(m_lista.seleccionada() - 1); });
    m_siguiente = gestorBotonRedondo(Iconos::pixmapPorNombre(u"chevron_right"_s, 24, Qt::white), u"btnFotoSiguiente"_s,
                               u"Foto siguiente"_s, m_previa);
    connect(m_siguiente, &QToolButton::clicked, this, [this] { seleccionar(m_lista.seleccionada() + 1); });
    v->addWidget(m_previa);

    m_tira = new QScrollArea(this);
    m_tira->setObjectName(u"tiraMiniaturas"_s);
    m_tira->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget follow its layout as rehacerMiniaturas swaps the tiles.
    m_tira->setWidgetResizable(true);
    m_tira->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 72 + 16 = 88: a tile and the 4 px margins above and below it take 80, leaving 8 spare.
    m_tira->setFixedHeight(kGestorLadoMiniatura + 16);
    m_tira->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *contenido = new QWidget(m_tira);
    m_miniaturas = new QHBoxLayout(contenido);
    m_miniaturas->setContentsMargins(0, 4, 0, 4);
    m_miniaturas->setSpacing(8);
    m_tira->setWidget(contenido);
    v->addWidget(m_tira);
    v->addStretch(1);  // a host taller than the panel keeps it packed at the top

    setClaveDescripcion(m_clave, m_descripcion);
    _inicializarFotos(datos);
}

// An edit that was never confirmed counts as discarded, so the files it wrote do not stay behind.
// After guardadoConfirmado or an earlier descartar this does nothing.
ProductoFotosManagerWidget::~ProductoFotosManagerWidget()
{
    descartar();
}

QString ProductoFotosManagerWidget::textoConteo(int n)
{
    return ConteoTexto::conteo(n, u"foto"_s, u"fotos"_s);
}

// Joins the parts that are not empty, as in "[BAL-001] Balata", and hides the label when both are.
// The constructor and resizeEvent pass the members themselves, which is fine because assigning a
// QString to itself leaves it unchanged.
void ProductoFotosManagerWidget::setClaveDescripcion(const QString &clave, const QString &descripcion)
{
    m_clave = clave;
    m_descripcion = descripcion;
    QStringList partes;
    if (!clave.isEmpty())
        partes << u"["_s + clave + u"]"_s;
    if (!descripcion.isEmpty())
        partes << descripcion;
    const QString texto = partes.join(u' ');
    m_subtitulo->setVisible(!texto.isEmpty());
    m_subtitulo->setToolTip(texto);
    // Cuts the text to the panel's width less its side margins of 18 + 18 and 4 px of slack: a 400
    // px panel leaves 360. Below 160 px the limit stays at 120. The tooltip keeps the full text,
    // and resizeEvent repeats the cut at each new width.
    const int ancho = qMax(120, width() - 40);
    m_subtitulo->setText(m_subtitulo->fontMetrics().elidedText(texto, Qt::ElideRight, ancho));
}

// Looks for the starting photos in three places: the rows handed in, the database if the product
// already has a positive id, and last the single address in fotoUrlInicial. An empty list handed
// in counts as none, so the database is still asked.
void ProductoFotosManagerWidget::_inicializarFotos(const Datos &datos)
{
    Rows items;
    if (!datos.fotosIniciales || datos.fotosIniciales->isEmpty()) {
        if (datos.productoId && *datos.productoId > 0) {
            try {
                // A failed read is logged and leaves items empty, so the panel still opens and the
                // single address below can still fill it.
                items = DatabaseHelper::instance().catalogo().getFotosProducto(*datos.productoId);
            } catch (const std::exception &error) {
                qDebug().noquote() << u"Error al cargar fotos de producto: "_s + QString::fromUtf8(error.what());
            }
        }
    } else {
        items = *datos.fotosIniciales;
    }
    m_lista.iniciar(items);
    const QString legado = datos.fotoUrlInicial.trimmed();
    // Used when the other sources gave nothing. The address becomes a one-row list already marked
    // as the main photo.
    if (m_lista.vacia() && !legado.isEmpty())
        m_lista.iniciar({Row{{u"url"_s, legado}, {u"es_principal"_s, 1}, {u"orden"_s, 0}}});
    // The host hears the starting list once, after it is set up.
    QTimer::singleShot(0, this, [this] { _notificarCambio(); });
    // Draws the list now, while the notice to the host waits for the event loop. That timer is
    // tied to this, so it is dropped if the manager dies first.
    repintar();
}

// The common end of every change to the photos. Code that alters m_lista directly, as the batch
// methods do, has to call it afterwards or the host and the screen keep the old list.
void ProductoFotosManagerWidget::_notificarCambio()
{
    // Runs before the rows are copied, so the host and the screen agree on which photo is the main
    // one.
    m_lista.asegurarUnaPrincipal();
    if (m_onFotosChanged)
        m_onFotosChanged(Rows(m_lista.items()));
    repintar();
}

void ProductoFotosManagerWidget::_agregarFotoALista(const QString &referencia, bool escrito)
{
    m_lista.agregar(referencia, escrito);
    _notificarCambio();
}

// Ignores an index outside the list, which the arrow buttons count on. The host is not told,
// because the rows stay the same and just the view moves.
void ProductoFotosManagerWidget::seleccionar(int indice)
{
    if (indice < 0 || indice >= m_lista.cantidad())
        return;
    m_lista.seleccionar(indice);
    repintar();
}

void ProductoFotosManagerWidget::_marcarComoPrincipal(int indice)
{
    // A false result ends here, so the host is not notified and no message appears.
    if (!m_lista.marcarPrincipal(indice))
        return;
    _notificarCambio();
    _mostrarMensaje(u"⭐ Foto marcada como portada principal"_s);
}

void ProductoFotosManagerWidget::_eliminarFoto(int indice)
{
    // The file stays until the host's save drops its row (guardadoConfirmado).
    if (!m_lista.eliminar(indice))
        return;
    _notificarCambio();
    _mostrarMensaje(u"Foto eliminada"_s);
}

// To be called once the host has stored the photos, with the rows it stored; the list compares
// them with its own and names the files to delete.
void ProductoFotosManagerWidget::guardadoConfirmado(const Rows &guardada)
{
    for (const QString &ref : m_lista.archivosTrasGuardar(guardada))
        ProductoImageHelper::eliminarArchivoLocal(ref);
    // Without this the destructor's descartar would go on to delete files written in this edit,
    // though the saved rows now use them.
    m_cerrado = true;
}

// Drops the edit and deletes the files the list names for that case. A second call finds m_cerrado
// set and returns, so the host may call it and the destructor can repeat it.
void ProductoFotosManagerWidget::descartar()
{
    if (m_cerrado)
        return;
    for (const QString &ref : m_lista.archivosAlDescartar())
        ProductoImageHelper::eliminarArchivoLocal(ref);
    m_cerrado = true;
}

// Opens over the whole window with the photo given at this moment; later changes of selection do
// not reach it.
void ProductoFotosManagerWidget::_verPantallaCompleta(const QString &referencia)
{
    auto *dialogo = new GestorPantallaCompleta(window(), referencia);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void ProductoFotosManagerWidget::_mostrarMensaje(const QString &texto, bool esError)
{
    // A result may arrive from the worker thread once the screen is hidden; with neither the panel
    // nor its window visible, the message is dropped.
    if (!isVisible() && !window()->isVisible())
        return;
    SnackBar::dismissCurrent();
    SnackBar::show(window(), texto, esError ? kGestorRojo : kGestorVerde, 2000);
}

// Redraws everything from m_lista and changes nothing in it, so it can be called at any time once
// the constructor has built the widgets.
void ProductoFotosManagerWidget::repintar()
{
    const int n = m_lista.cantidad();
    m_conteo->setText(textoConteo(n));
    m_pilaPrevia->setCurrentIndex(n == 0 ? 0 : 1);
    // Usable as an index just when hay is true; the reads of at(sel) below all depend on that.
    const int sel = m_lista.seleccionada();
    const bool hay = n > 0;
    if (hay) {
        const QString url = rowText(m_lista.items().at(sel), u"url"_s);
        // Skips setting a photo that is already showing, for instance after it was marked as the
        // main one. The row's text is trimmed for the comparison, so stray spaces do not count as
        // a change.
        if (m_vista->referencia() != url.trimmed())
            m_vista->setReferencia(url);
    } else {
        m_vista->setReferencia({});
    }
    const bool principal = hay && ListaFotos::esPrincipal(m_lista.items().at(sel));
    // The badge and the button below share the same corner of the preview, so at most one of them
    // is visible.
    m_insignia->setVisible(principal);
    m_hacerPrincipal->setVisible(hay && !principal);
    m_completa->setVisible(hay);
    m_eliminar->setVisible(hay);
    // The arrows disappear at the ends: with three photos, the first shows just the next arrow,
    // the second both and the third just the previous one.
    m_anterior->setVisible(n > 1 && sel > 0);
    m_siguiente->setVisible(n > 1 && sel < n - 1);
    m_tira->setVisible(hay);
    rehacerMiniaturas();
    // The panel's size has not changed, so Qt would send no event by itself. Calling the handler
    // directly puts the controls that were just shown in their place.
    QResizeEvent evento(size(), size());
    resizeEvent(&evento);
}

// Throws away the whole strip and builds it again, which keeps the index held by each tile in step
// with the list.
void ProductoFotosManagerWidget::rehacerMiniaturas()
{
    // Later: the tile that was tapped is still handling its click.
    while (QLayoutItem *item = m_miniaturas->takeAt(0)) {
        // The closing stretch has no widget and is skipped. Tiles are hidden at once because they
        // live until the event loop returns, and would otherwise show among the new ones.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the item over to the caller; deleting it does not delete the widget it
        // held.
        delete item;
    }
    // An empty list gets no tiles, not even the one for adding more; repintar hides the strip as
    // well.
    if (m_lista.vacia())
        return;
    QWidget *contenido = m_tira->widget();
    for (int i = 0; i < m_lista.cantidad(); ++i) {
        const Row &item = m_lista.items().at(i);
        auto *tile = new Pulsable([this, i] { seleccionar(i); }, contenido);
        tile->setObjectName(u"miniaturaFoto"_s);
        tile->setFixedSize(kGestorLadoMiniatura, kGestorLadoMiniatura);
        const bool elegida = i == m_lista.seleccionada();
        tile->setStyleSheet(u"QFrame#miniaturaFoto { background: white; border: %1px solid %2; border-radius: 10px; }"_s.arg(
            elegida ? 3 : 1).arg(elegida ? kGestorVerde.name() : AppTheme::lineaFina().name()));
        auto *l = new QVBoxLayout(tile);
        const int borde = elegida ? 3 : 1;
        l->setContentsMargins(borde, borde, borde, borde);
        // Room left for the picture inside the border: 72 - 2 * 3 = 66 for the selected tile and
        // 72 - 2 * 1 = 70 for the others. The layout margins use the same width, so the picture
        // never covers the border.
        const int lado = kGestorLadoMiniatura - 2 * borde;
        auto *vista = new ProductoImageView(rowText(item, u"url"_s), lado, lado, ProductoImageHelper::Fit::Cover, nullptr,
                                            tile);
        l->addWidget(vista);
        if (ListaFotos::esPrincipal(item)) {
            // Placed by hand in the corner and raised, so that it lies over the picture and takes
            // no room in the layout.
            auto *estrella = etiquetaTexto(u"★"_s, 12, 800, kGestorAmbar, tile);
            estrella->setObjectName(u"estrellaMiniatura"_s);
            estrella->move(4, 2);
            estrella->raise();
        }
        m_miniaturas->addWidget(tile);
    }
    // The last tile is a shortcut to the same file picker as the Archivos button.
    auto *mas = new Pulsable([this] { _seleccionarArchivosOGaleria(); }, contenido);
    mas->setObjectName(u"miniaturaMas"_s);
    mas->setFixedSize(kGestorLadoMiniatura, kGestorLadoMiniatura);
    mas->setStyleSheet(u"QFrame#miniaturaMas { background: %1; border: 1px dashed %2; border-radius: 10px; }"_s.arg(
        AppTheme::superficieSuave().name(), AppTheme::textoSugerencia().name()));
    auto *ml = new QVBoxLayout(mas);
    ml->setSpacing(0);
    ml->addWidget(Iconos::etiqueta(Icono::AgregarFoto, 22, kGestorVerde, mas), 0, Qt::AlignHCenter);
    ml->addWidget(etiquetaTexto(u"Más"_s, 11, 700, kGestorVerde, mas), 0, Qt::AlignHCenter);
    m_miniaturas->addWidget(mas);
    // Takes up the spare width so that a few tiles stay together on the left.
    m_miniaturas->addStretch();
}

void ProductoFotosManagerWidget::acomodarBotones()
{
    // As many buttons a row as fit, the rest wrapping below.
    const int columnas = qBound(1, (width() - 36) / 150, int(m_listaBotones.size()));
    // All are taken out before any goes back, so that none is left in its old cell. Removing a
    // button from the grid neither hides nor deletes it.
    for (QPushButton *b : std::as_const(m_listaBotones))
        m_botones->removeWidget(b);
    for (int i = 0; i < m_listaBotones.size(); ++i)
        m_botones->addWidget(m_listaBotones.at(i), i / columnas, i % columnas);
}

// Runs for real size changes and also at the end of repintar, so it must not call repintar or the
// two would never stop.
void ProductoFotosManagerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    acomodarBotones();
    setClaveDescripcion(m_clave, m_descripcion);
    const int ancho = m_previa->width();
    // Sized to its text before being placed, because no layout does it for these labels and
    // buttons.
    m_insignia->adjustSize();
    m_insignia->move(10, 10);
    m_hacerPrincipal->adjustSize();
    m_hacerPrincipal->move(10, 10);
    m_eliminar->move(ancho - 46, 10);
    // Counted from the right edge: 10 px margin, the 36 px delete button, an 8 px gap and this
    // button's own 36 make 90.
    m_completa->move(ancho - 90, 10);
    // Centres the arrow in the fixed height: (220 - 36) / 2 = 92 px from the top.
    m_anterior->move(8, (kGestorAltoPrevia - 36) / 2);
    m_siguiente->move(ancho - 44, (kGestorAltoPrevia - 36) / 2);
    // These are siblings of the preview pages, so they are raised to stay visible and clickable
    // above the photo.
    for (QWidget *w : {static_cast<QWidget *>(m_insignia), static_cast<QWidget *>(m_hacerPrincipal),
                       static_cast<QWidget *>(m_completa), static_cast<QWidget *>(m_eliminar),
                       static_cast<QWidget *>(m_anterior), static_cast<QWidget *>(m_siguiente)})
        w->raise();
}
