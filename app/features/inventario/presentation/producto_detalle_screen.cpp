/*
 * Shows one product and keeps the page in step with the database. construir() makes the widgets
 * once and mostly empty; pintar() then fills them from the product row, the photo rows, the
 * selected index and the date of the last movement, so it can run again after any change to these.
 * Edits happen on pushed screens or in the photo sheet. When one of them reports a change,
 * _recargarProducto() reads everything again, repaints and tells the opener.
 */
#include "features/inventario/presentation/producto_detalle_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/catalogo/catalogo_types.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/platform/share_sheet_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/pagina_desplazable.h"
#include "core/widgets/producto_image_view.h"
#include "core/widgets/pulsable.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/editar_existencia_screen.h"
#include "features/inventario/presentation/producto_form_screen.h"
#include "features/inventario/services/catalogo_inventario.h"
#include "features/inventario/services/ficha_detalle.h"
#include "features/inventario/services/producto_formulario.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kDetVerde(0x0B, 0x46, 0x33);
const QColor kDetAmbar(0xF5, 0x9E, 0x0B);
const QColor kDetFondo(0xF3, 0xF7, 0xF5);
const QColor kDetStockFondo(0xE8, 0xF5, 0xEE);
constexpr int kDetAltoFoto = 200;
// Side of a square thumbnail, border included.
constexpr int kDetMiniatura = 54;

QFrame *detTarjeta(QWidget *parent, const QString &nombre, const QColor &fondo = Qt::white)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    // Limited to the object name: the labels inside are QFrames too, and a general rule would draw
    // a border around each of them.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"_s.arg(
        nombre, fondo.name(), AppTheme::lineaFina().name()));
    return card;
}

// A label on the left and its value on the right.
QLabel *detLinea(QVBoxLayout *v, QWidget *parent, const QString &etiqueta, const QString &nombre)
{
    auto *fila = new QHBoxLayout;
    fila->addWidget(etiquetaTexto(etiqueta, 13, 600, kDetVerde, parent));
    fila->addStretch();
    // Created empty and returned, so that the caller can keep it and pintar() can write the value.
    auto *valor = etiquetaTexto({}, 13, 800, kDetVerde, parent);
    valor->setObjectName(nombre);
    fila->addWidget(valor);
    v->addLayout(fila);
    return valor;
}
} // namespace

// Keeps its own copy of the row. alRecargar may be empty; it is called after a successful reload,
// not for this first load.
ProductoDetalleScreen::ProductoDetalleScreen(const Row &producto, std::function<void()> alRecargar, QWidget *parent)
    : QWidget(parent), m_producto(producto), m_alRecargar(std::move(alRecargar))
{
    setObjectName(u"productoDetalleScreen"_s);
    // First, since pintar() writes to the widgets made here. The two reads come before pintar() so
    // that one pass shows everything.
    construir();
    leerUltimoMovimiento();
    _cargarFotos();
    pintar();
}

std::optional<qint64> ProductoDetalleScreen::productoId() const
{
    // The methods that read or write the database stop when this is empty, so a row without a
    // usable id is still shown, just without photos or last movement.
    return Catalogo::idPositivo(m_producto.value(u"id"_s));
}

// Runs once. Texts that depend on the product are left empty here and belong in pintar(); a value
// set here would not follow a reload.
void ProductoDetalleScreen::construir()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#productoDetalleScreen { background: %1; }"_s.arg(kDetFondo.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new AppBar(u"Detalle de Producto"_s, this);
    m_appBar->setBackVisible(true);
    // Makes an icon button in the app bar and returns it, so that each call below can connect its
    // own slot.
    const auto accion = [this](Icono icono, const QString &nombre, const QString &tip) {
        auto *b = new QToolButton(m_appBar);
        b->setObjectName(nombre);
        b->setToolTip(tip);
        b->setIcon(Iconos::icon(icono, 22, AppTheme::primario()));
        b->setIconSize({22, 22});
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        m_appBar->addAction(b);
        return b;
    };
    connect(accion(Icono::Compartir, u"btnCompartirProducto"_s, u"Compartir refacción"_s), &QToolButton::clicked, this,
            &ProductoDetalleScreen::_compartirProducto);
    connect(accion(Icono::Editar, u"btnEditarProducto"_s, u"Editar producto"_s), &QToolButton::clicked, this,
            &ProductoDetalleScreen::abrirFormulario);
    outer->addWidget(m_appBar);

    const PaginaDesplazable pagina = paginaDesplazable(this, u"ProductoDetalle"_s, kAnchoMaximo);
    m_scroll = pagina.scroll;
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(14);
    outer->addWidget(pagina.scroll, 1);

    // Photos: the large one with its badge and button, then thumbnails or the add button.
    auto *bloque = new QWidget(pagina.columna);
    // With the stretches around it further down, this caps the photo block on a wide window and
    // lets it fill a narrow one.
    bloque->setMaximumWidth(kAnchoFotos);
    bloque->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *vb = new QVBoxLayout(bloque);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->setSpacing(8);
    // Captures this and not the index, so a press opens the photo selected at that moment.
    auto *marco = new Pulsable([this] { _mostrarModalFotoGrande(m_seleccionada); }, bloque);
    marco->setObjectName(u"fotoGrande"_s);
    marco->setFixedHeight(kDetAltoFoto);
    // eventFilter() reads m_gestionar at each resize of the frame, so nothing between this line
    // and the creation of that button may deliver one.
    marco->installEventFilter(this);
    marco->setCursor(Qt::PointingHandCursor);
    marco->setStyleSheet(u"QFrame#fotoGrande { background: white; border: 1px solid %1; border-radius: 16px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *mv = new QVBoxLayout(marco);
    mv->setContentsMargins(6, 6, 6, 6);
    // Starts with no picture; pintar() gives it the selected one.
    m_fotoGrande = new ProductoImageView({}, std::nullopt, std::nullopt, ProductoImageHelper::Fit::Contain, nullptr,
                                         marco);
    m_fotoGrande->setObjectName(u"vistaFotoDetalle"_s);
    mv->addWidget(m_fotoGrande);
    m_insignia = etiquetaTexto(u"★ Principal"_s, 12, 800, Qt::white, marco);
    m_insignia->setObjectName(u"insigniaPrincipalDetalle"_s);
    m_insignia->setStyleSheet(u"color: white; background: %1; border-radius: 10px; padding: 3px 9px;"_s.arg(
        kDetAmbar.name()));
    // In no layout, so it floats over the photo; a fixed place is enough because the top left
    // corner does not move when the frame grows.
    m_insignia->move(10, 10);
    // Also outside the layout, but in the right corner, which moves with the width: eventFilter()
    // places it.
    m_gestionar = new QToolButton(marco);
    m_gestionar->setObjectName(u"btnGestionarFotos"_s);
    m_gestionar->setToolTip(u"Gestionar o agregar fotos"_s);
    m_gestionar->setIcon(Iconos::icon(Icono::AgregarFoto, 20, Qt::white));
    m_gestionar->setIconSize({20, 20});
    m_gestionar->setFixedSize(38, 38);
    m_gestionar->setCursor(Qt::PointingHandCursor);
    // The radius is half of the 38 px side, which makes the button round.
    m_gestionar->setStyleSheet(u"QToolButton { background: %1; border-radius: 19px; border: none; }"_s.arg(
        kDetVerde.name()));
    connect(m_gestionar, &QToolButton::clicked, this, &ProductoDetalleScreen::_abrirGestorFotos);
    vb->addWidget(marco);
    m_tira = new QWidget(bloque);
    m_miniaturas = new QHBoxLayout(m_tira);
    m_miniaturas->setContentsMargins(0, 0, 0, 0);
    m_miniaturas->setSpacing(8);
    // The thumbnails scroll sideways inside a fixed height, so many photos do not make the page
    // taller.
    auto *tiraScroll = new QScrollArea(bloque);
    tiraScroll->setObjectName(u"tiraDetalle"_s);
    tiraScroll->setFrameShape(QFrame::NoFrame);
    tiraScroll->setWidgetResizable(true);
    tiraScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tiraScroll->setFixedHeight(kDetMiniatura + 12);
    tiraScroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    tiraScroll->setWidget(m_tira);
    vb->addWidget(tiraScroll);
    m_agregarFotos = new QPushButton(Iconos::icon(Icono::AgregarFoto, 18, kDetVerde), u"Agregar fotos de la refacción"_s,
                                     bloque);
    m_agregarFotos->setObjectName(u"btnAgregarFotosDetalle"_s);
    m_agregarFotos->setFlat(true);
    m_agregarFotos->setCursor(Qt::PointingHandCursor);
    m_agregarFotos->setStyleSheet(u"QPushButton { color: %1; font-weight: 700; border: none; background: transparent; }"_s
                                      .arg(kDetVerde.name()));
    // The same slot as the round button on the photo; this one is for a product that has no
    // picture yet.
    connect(m_agregarFotos, &QPushButton::clicked, this, &ProductoDetalleScreen::_abrirGestorFotos);
    vb->addWidget(m_agregarFotos, 0, Qt::AlignHCenter);
    // The block has the only stretch factor and takes the width up to its maximum; what remains is
    // shared by the two sides and centres it.
    auto *centro = new QHBoxLayout;
    centro->addStretch();
    centro->addWidget(bloque, 1);
    centro->addStretch();
    v->addLayout(centro);

    m_titulo = etiquetaTexto({}, 22, 800, AppTheme::textoPrincipal(), pagina.columna, true);
    m_titulo->setObjectName(u"lblDescripcionDetalle"_s);
    v->addWidget(m_titulo);
    m_clave = etiquetaTexto({}, 12, 700, kDetVerde, pagina.columna);
    m_clave->setObjectName(u"lblClaveDetalle"_s);
    // Appended, because setStyleSheet() replaces the whole sheet and the label's earlier rules
    // would be lost.
    m_clave->setStyleSheet(m_clave->styleSheet() + u" background: %1; border-radius: 8px; padding: 3px 10px;"_s.arg(
                                                       AppTheme::verdeClaro().name()));
    // Left alignment keeps the label as wide as its text, so the background reads as a tag and not
    // as a bar across the column.
    v->addWidget(m_clave, 0, Qt::AlignLeft);

    auto *precio = detTarjeta(pagina.columna, u"tarjetaPrecio"_s);
    auto *hp = new QHBoxLayout(precio);
    hp->setContentsMargins(16, 12, 16, 12);
    hp->addWidget(Iconos::etiqueta(Icono::Dinero, 22, kDetVerde, precio));
    hp->addWidget(etiquetaTexto(u"Precio de Venta"_s, 14, 700, AppTheme::textoSecundario(), precio), 1);
    m_precio = etiquetaTexto({}, 22, 800, kDetVerde, precio);
    m_precio->setObjectName(u"lblPrecioDetalle"_s);
    hp->addWidget(m_precio);
    v->addWidget(precio);

    auto *compat = detTarjeta(pagina.columna, u"tarjetaCompat"_s);
    auto *vc = new QVBoxLayout(compat);
    vc->setContentsMargins(16, 12, 16, 12);
    auto *hc = new QHBoxLayout;
    hc->addWidget(Iconos::etiqueta(Icono::Moto, 20, kDetVerde, compat));
    hc->addWidget(etiquetaTexto(u"Motos compatibles"_s, 14, 700, AppTheme::textoPrincipal(), compat), 1);
    vc->addLayout(hc);
    m_compatibilidad = etiquetaTexto({}, 13, 500, AppTheme::textoSecundario(), compat, true);
    m_compatibilidad->setObjectName(u"lblCompatDetalle"_s);
    vc->addWidget(m_compatibilidad);
    v->addWidget(compat);

    auto *stock = detTarjeta(pagina.columna, u"tarjetaStock"_s, kDetStockFondo);
    auto *vs = new QVBoxLayout(stock);
    vs->setContentsMargins(16, 12, 16, 14);
    vs->setSpacing(8);
    vs->addWidget(etiquetaTexto(u"Existencia actual"_s, 13, 700, kDetVerde, stock));
    m_stock = etiquetaTexto({}, 28, 800, kDetVerde, stock);
    m_stock->setObjectName(u"lblStockDetalle"_s);
    vs->addWidget(m_stock);
    auto *linea = new QFrame(stock);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: rgba(11,70,51,0.18); border: none;"_s);
    vs->addWidget(linea);
    // The four values are kept as members because pintar() rewrites them after each reload.
    m_ubicacion = detLinea(vs, stock, u"Ubicación en almacén"_s, u"lblUbicacionDetalle"_s);
    m_minimo = detLinea(vs, stock, u"Existencia mínima"_s, u"lblMinimoDetalle"_s);
    m_categoria = detLinea(vs, stock, u"Categoría"_s, u"lblCategoriaDetalle"_s);
    m_ultimo = detLinea(vs, stock, u"Último movimiento"_s, u"lblUltimoMovimiento"_s);
    v->addWidget(stock);

    auto *existencia = new QPushButton(u"Editar existencia"_s, pagina.columna);
    existencia->setObjectName(u"btnEditarExistencia"_s);
    existencia->setCursor(Qt::PointingHandCursor);
    existencia->setMinimumHeight(50);
    existencia->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 12px; font-weight: 800; }"_s
                                  .arg(kDetVerde.name()));
    connect(existencia, &QPushButton::clicked, this, &ProductoDetalleScreen::abrirEditarExistencia);
    v->addWidget(existencia);
    auto *datos = new QPushButton(QIcon(Iconos::pixmapPorNombre(u"edit_note"_s, 20, kDetVerde)),
                                  u"Editar datos y precios del producto"_s, pagina.columna);
    datos->setObjectName(u"btnEditarDatosProducto"_s);
    datos->setCursor(Qt::PointingHandCursor);
    datos->setMinimumHeight(48);
    datos->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1.5px solid %1; border-radius: 12px; "
                         "font-weight: 700; }"_s.arg(kDetVerde.name()));
    // Leads to the same form as the pencil in the app bar.
    connect(datos, &QPushButton::clicked, this, &ProductoDetalleScreen::abrirFormulario);
    v->addWidget(datos);
    v->addStretch();
}

QString ProductoDetalleScreen::textoUltimoMovimiento() const
{
    // The dash stands both for a product with no movement and for a date that could not be read.
    return m_ultimoMovimiento ? FormatoMx::fechaDeIso(*m_ultimoMovimiento) : u"—"_s;
}

void ProductoDetalleScreen::leerUltimoMovimiento()
{
    const auto id = productoId();
    // Cleared before anything can fail, so a date from an earlier read does not survive next to
    // newer data.
    m_ultimoMovimiento.reset();
    if (!id)
        return;
    try {
        m_ultimoMovimiento = DatabaseHelper::instance().catalogo().getFechaUltimoMovimiento(*id);
    } catch (const std::exception &error) {
        // Only logged: the date is a detail, and the rest of the page is still worth showing.
        qWarning().noquote() << u"Error al leer el último movimiento: "_s + QString::fromUtf8(error.what());
    }
}

// Writes the whole page from the members and reads nothing from the database, so it is cheap
// enough to call for a change of selected photo too.
void ProductoDetalleScreen::pintar()
{
    const QString descripcion = rowText(m_producto, u"descripcion"_s);
    // A missing or null description shows "Producto", while one stored as empty text stays empty.
    m_titulo->setText(m_producto.contains(u"descripcion"_s) && !m_producto.value(u"descripcion"_s).isNull()
                          ? descripcion
                          : u"Producto"_s);
    const QString clave = rowText(m_producto, u"clave"_s);
    m_clave->setText(u"CLAVE: "_s + (m_producto.value(u"clave"_s).isNull() ? u"N/A"_s : clave));
    m_precio->setText(FormatoMx::moneda(ProductoFormulario::precioInventario(m_producto)));
    const QString compat = rowText(m_producto, u"compatibilidad"_s).trimmed();
    // Trimming serves only to find out whether there is text; what is shown is the value as
    // stored.
    m_compatibilidad->setText(compat.isEmpty() ? u"Universal o no especificado"_s : rowText(m_producto, u"compatibilidad"_s));
    // A null unit falls back to PZA, so a stock of 4 reads "4 PZA".
    const QString unidad = m_producto.value(u"unidad_medida"_s).isNull() ? u"PZA"_s : rowText(m_producto, u"unidad_medida"_s);
    m_stock->setText(ReglasStock::cantidad(rowDouble(m_producto, u"stock"_s)) + u" "_s + unidad);
    const QString ubicacion = rowText(m_producto, u"ubicacion"_s).trimmed();
    m_ubicacion->setText(ubicacion.isEmpty() ? u"Sin asignar"_s : rowText(m_producto, u"ubicacion"_s));
    const QVariant minimo = m_producto.value(u"stock_minimo"_s);
    // Only a null takes the default minimum; a stored zero is a real choice and shows as zero.
    m_minimo->setText(ReglasStock::cantidad(minimo.isNull() ? ReglasStock::kMinimoPorOmision : rowDouble(m_producto, u"stock_minimo"_s)));
    m_categoria->setText(m_producto.value(u"categoria"_s).isNull() ? u"Refacciones"_s : rowText(m_producto, u"categoria"_s));
    m_ultimo->setText(textoUltimoMovimiento());

    const bool hayFilas = !m_fotos.isEmpty();
    // The list may have shrunk since the last paint: index 3 with two photos left goes back to 0.
    // The at() calls below count on this.
    if (m_seleccionada >= m_fotos.size())
        m_seleccionada = 0;
    // foto_url serves only a product without photo rows.
    const QString grande = hayFilas ? rowText(m_fotos.at(m_seleccionada), u"url"_s) : rowText(m_producto, u"foto_url"_s);
    // Set only when it differs, so repainting for another reason does not load the same picture
    // again.
    if (m_fotoGrande->referencia() != grande.trimmed())
        m_fotoGrande->setReferencia(grande);
    // The mark belongs to the selected photo and not to the product, so it goes away when another
    // thumbnail is chosen.
    m_insignia->setVisible(hayFilas && rowInt(m_fotos.at(m_seleccionada), u"es_principal"_s) == 1);
    // Button and badge overlap the photo without a layout, and have to be put on top of it.
    m_gestionar->raise();
    m_insignia->raise();
    // A product with no rows but with a foto_url already shows a picture, so the wide button is
    // hidden for it; the round one still opens the sheet.
    m_agregarFotos->setVisible(!hayFilas && rowText(m_producto, u"foto_url"_s).isEmpty());
    // After the index has been corrected, since the strip marks the selected tile with it.
    rehacerMiniaturas();
}

bool ProductoDetalleScreen::eventFilter(QObject *objeto, QEvent *evento)
{
    // The photo button keeps to the large photo's top right corner.
    if (evento->type() == QEvent::Resize && objeto == m_gestionar->parentWidget())
        m_gestionar->move(static_cast<QWidget *>(objeto)->width() - m_gestionar->width() - 10, 10);
    // The resize is only observed; the frame still has to receive it to lay out its photo.
    return QWidget::eventFilter(objeto, evento);
}

void ProductoDetalleScreen::rehacerMiniaturas()
{
    // Later: the tile that was tapped is still handling its click.
    while (QLayoutItem *item = m_miniaturas->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Hidden at once, because deletion waits for the event loop and the old tile would
            // meanwhile lie under the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget; the final stretch is
        // an item without one.
        delete item;
    }
    // With a single photo there is nothing to choose from.
    const bool tira = m_fotos.size() >= 2;
    // A scroll area puts its content inside a viewport, so the area itself is two parents up.
    // Hiding only the content would leave an empty band 54 + 12 = 66 px high.
    m_tira->parentWidget()->parentWidget()->setVisible(tira);
    if (!tira)
        return;
    for (int i = 0; i < m_fotos.size(); ++i) {
        // The index is captured by value, as each tile must keep its own.
        auto *tile = new Pulsable([this, i] { seleccionarFoto(i); }, m_tira);
        tile->setObjectName(u"miniaturaDetalle"_s);
        tile->setFixedSize(kDetMiniatura, kDetMiniatura);
        const bool elegida = i == m_seleccionada;
        const int borde = elegida ? 3 : 1;
        tile->setStyleSheet(u"QFrame#miniaturaDetalle { background: white; border: %1px solid %2; border-radius: 10px; }"_s
                                .arg(borde)
                                .arg(elegida ? kDetVerde.name() : AppTheme::lineaFina().name()));
        auto *l = new QVBoxLayout(tile);
        l->setContentsMargins(borde, borde, borde, borde);
        // What the border leaves free: 54 - 6 = 48 for the selected tile and 54 - 2 = 52 for the
        // others, so the outer size is the same for all.
        const int lado = kDetMiniatura - 2 * borde;
        l->addWidget(new ProductoImageView(rowText(m_fotos.at(i), u"url"_s), lado, lado, ProductoImageHelper::Fit::Cover,
                                           nullptr, tile));
        m_miniaturas->addWidget(tile);
    }
    // Keeps the tiles at the left when they do not fill the strip.
    m_miniaturas->addStretch();
}

void ProductoDetalleScreen::seleccionarFoto(int indice)
{
    if (indice < 0 || indice >= m_fotos.size())
        return;
    m_seleccionada = indice;
    // Repaints the page, which also rebuilds the strip and so moves the thick border to the new
    // tile.
    pintar();
}

// Replaces m_fotos only when the read succeeds; if it throws, the assignment does not happen and
// the earlier photos stay.
void ProductoDetalleScreen::_cargarFotos()
{
    const auto id = productoId();
    if (!id)
        return;
    try {
        m_fotos = DatabaseHelper::instance().catalogo().getFotosProducto(*id);
        if (m_seleccionada >= m_fotos.size())
            m_seleccionada = 0;
    } catch (const std::exception &error) {
        qDebug().noquote() << u"Error al cargar fotos en detalle: "_s + QString::fromUtf8(error.what());
    }
}

// Reads the product again after an edit. There are three ends: a failed read keeps the page, a
// product that is gone closes it, and a row found repaints it.
void ProductoDetalleScreen::_recargarProducto()
{
    const auto id = productoId();
    if (!id)
        return;
    // Empty after a read without error means that there is no such product, which is a different
    // case from the exception.
    std::optional<Row> fila;
    try {
        fila = DatabaseHelper::instance().catalogo().getProductoById(*id);
    } catch (const std::exception &error) {
        // The page keeps what it showed, and says that it could not read it again.
        SnackBar::show(this, u"Error al recargar producto: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    if (!fila) {
        // Deleted from the form: nothing left to show (the opener reads again as it comes back).
        if (PageStack *stack = PageStack::of(this)) {
            // Shown on the stack and not on this page, which is about to leave.
            SnackBar::show(stack, u"El producto ya no existe"_s, AppTheme::error());
            // The page is taken off the stack here, so the method returns without touching its
            // members again.
            stack->pop();
        }
        return;
    }
    // Comes before the other reads, so that both use the id of the fresh row.
    m_producto = *fila;
    leerUltimoMovimiento();
    _cargarFotos();
    pintar();
    // Last, when the page already shows the new data; not reached if the read failed or the
    // product is gone.
    if (m_alRecargar)
        m_alRecargar();
}

void ProductoDetalleScreen::abrirEditarExistencia()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // The callback runs with the result of the pushed screen. An empty QVariant reads as false, so
    // leaving without a result causes no reload.
    stack->push(new EditarExistenciaScreen(m_producto), this, [this](const QVariant &resultado) {
        if (resultado.toBool())
            _recargarProducto();
    });
}

void ProductoDetalleScreen::abrirFormulario()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // The form gets the row this page holds, and the reload afterwards also covers a product
    // deleted there.
    stack->push(new ProductoFormScreen(m_producto), this, [this](const QVariant &resultado) {
        if (resultado.toBool())
            _recargarProducto();
    });
}

void ProductoDetalleScreen::_compartirProducto()
{
    // Uses the foto_url of the product row, whichever thumbnail is selected; the large viewer is
    // the one that sends the photo on screen.
    const QString texto = FichaDetalle::texto(m_producto, rowText(m_producto, u"foto_url"_s));
    // A failure of the share sheet changes nothing here.
    ShareSheetClient::shareText(this, texto, FichaDetalle::asunto(m_producto), [](ShareOutcome) {});
}
