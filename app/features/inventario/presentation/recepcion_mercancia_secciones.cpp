// The goods reception's sections: header, purchase effect, quick entry, empty state and
// bottom bar, their refresh and their narrow arrangement.
#include "features/inventario/presentation/recepcion_mercancia_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/dinero.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "features/inventario/presentation/recepcion_mercancia_lineas.h"

#include <QCheckBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Widths strictly below this count as narrow in acomodar, so a screen exactly 900 wide still gets
// the one-row arrangement.
constexpr int kAnchoAngosto = 900;
// Floor for the grid's description column, applied by ajustarRejilla once the other columns leave
// less than this.
constexpr int kDescripcionMinima = 220;

// The style rule is tied to the frame's object name, so the border and background stay on the card
// itself. A plain QFrame rule would also reach the labels inside, because QLabel derives from
// QFrame.
QFrame *seccionTarjeta(const QString &nombre, QWidget *parent)
{
    auto *tarjeta = new QFrame(parent);
    tarjeta->setObjectName(nombre);
    tarjeta->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        nombre, AppTheme::lineaFina().name()));
    return tarjeta;
}

// Starts with no text: refrescar writes the figure, and the object name identifies the label.
QLabel *seccionValor(const QString &nombre, double size, int weight, const QColor &color, QWidget *parent)
{
    QLabel *l = etiquetaTexto({}, size, weight, color, parent);
    l->setObjectName(nombre);
    return l;
}

// Boxed figure for the bottom bar, also empty until refrescar runs. The sheet names the text
// colour again because setStyleSheet replaces whatever sheet the label already had.
QLabel *seccionCaja(const QString &nombre, QWidget *parent)
{
    QLabel *l = etiquetaTexto({}, 13, 700, AppTheme::textoPrincipal(), parent);
    l->setObjectName(nombre);
    l->setStyleSheet(u"color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 8px 12px;"_s.arg(
        AppTheme::textoPrincipal().name(), AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
    return l;
}

// The disabled rule is needed because a colour set in a style sheet otherwise applies in every
// state, and a button switched off would look the same as an active one.
QPushButton *seccionBotonTexto(const QString &texto, const QString &nombre, const QIcon &icono, QWidget *parent)
{
    auto *b = new QPushButton(icono, texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px; "
                     "font-weight: 700; padding: 0px 12px; min-height: 40px; } "
                     "QPushButton:disabled { color: %3; }"_s.arg(AppTheme::primario().name(),
                                                                 AppTheme::lineaFina().name(),
                                                                 AppTheme::textoSugerencia().name()));
    return b;
}

// Shared by the stock, purchase and projected figures, so all three show pieces with the same
// format and unit.
QString seccionPiezas(double piezas)
{
    return TextosRecepcion::piezas(piezas) + u" pzas"_s;
}
} // namespace

// Creates the supplier field, its button, the folio field and the cost switch, but puts none of
// them in m_headerGrid. acomodar places them, and takes the empty grid as the sign that its first
// arrangement is still due.
QWidget *RecepcionMercanciaScreen::_buildHeaderCard()
{
    QFrame *tarjeta = seccionTarjeta(u"tarjetaEncabezadoRecepcion"_s, this);
    m_header = tarjeta;
    m_headerGrid = new QGridLayout(tarjeta);
    m_headerGrid->setContentsMargins(14, 10, 14, 10);
    m_headerGrid->setHorizontalSpacing(12);
    m_headerGrid->setVerticalSpacing(6);

    auto *proveedor =
        new CampoFormulario(u"Proveedor (opcional)"_s, u"Ej. Mayorista Centro, Refaccionaria Sur, Motopartes Díaz"_s,
                            Icono::Tienda, tarjeta);
    proveedor->setObjectName(u"campoProveedorRecepcion"_s);
    m_proveedorCampo = proveedor;
    _proveedorCtrl = proveedor->editor();
    _proveedorCtrl->setObjectName(u"txtProveedorRecepcion"_s);
    // The completer reads this model, and ofrecerProveedores replaces the model's strings on each
    // offer, so the completer itself is built once and kept.
    m_sugeridos = new QStringListModel(this);
    m_sugerencias = new QCompleter(m_sugeridos, this);
    // Attached with setWidget and not through the line edit's own setCompleter, so the field does
    // not drive the popup. ofrecerProveedores decides when it opens and closes, and the chosen
    // name has to be written back by the connection below.
    m_sugerencias->setWidget(_proveedorCtrl);
    // The names are already narrowed down by sugerenciasProveedor before they reach the model.
    // Unfiltered mode shows that list as it is, without the completer matching it a second time
    // against a prefix.
    m_sugerencias->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_sugerencias->setCaseSensitivity(Qt::CaseInsensitive);
    // activated is overloaded for text and model index, hence qOverload. setText does not emit
    // textEdited, so choosing a name does not open the list again.
    connect(m_sugerencias, qOverload<const QString &>(&QCompleter::activated), _proveedorCtrl, &QLineEdit::setText);
    // textEdited comes only from the user's own editing, unlike textChanged, so text set by code
    // does not open the suggestions.
    connect(_proveedorCtrl, &QLineEdit::textEdited, this, &RecepcionMercanciaScreen::ofrecerProveedores);
    // Needed for the FocusIn case in eventFilter: a line edit has no signal for gaining focus.
    _proveedorCtrl->installEventFilter(this);

    m_nuevoProveedor = seccionBotonTexto(u"Nuevo"_s, u"btnNuevoProveedor"_s,
                                         Iconos::icon(Icono::Agregar, 18, AppTheme::primario()), tarjeta);
    m_nuevoProveedor->setToolTip(u"Dar de alta un nuevo proveedor"_s);
    connect(m_nuevoProveedor, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_mostrarDialogoNuevoProveedor);

    auto *folio =
        new CampoFormulario(u"Folio Factura / Remisión"_s, u"Ej. FAC-9821 / Rem-04"_s, Icono::Recibo, tarjeta);
    folio->setObjectName(u"campoFolioRecepcion"_s);
    m_folioCampo = folio;
    _folioCtrl = folio->editor();
    _folioCtrl->setObjectName(u"txtFolioRecepcion"_s);

    auto *interruptor = new QWidget(tarjeta);
    m_switchCosto = interruptor;
    auto *vs = new QVBoxLayout(interruptor);
    vs->setContentsMargins(0, 0, 0, 0);
    vs->setSpacing(0);
    m_costo = new QCheckBox(u"Actualizar costo base"_s, interruptor);
    m_costo->setObjectName(u"switchActualizarCosto"_s);
    m_costo->setFont(AppTheme::fuente(13, 700));
    // Set before the connection below, so the starting state is taken from m_actualizarCosto
    // without firing the handler. From then on the member follows the switch.
    m_costo->setChecked(m_actualizarCosto);
    connect(m_costo, &QCheckBox::toggled, this, [this](bool on) { m_actualizarCosto = on; });
    vs->addWidget(m_costo);
    auto *sub = etiquetaTexto(u"Al día con precio de compra"_s, 11, 500, AppTheme::textoSecundario(), interruptor);
    sub->setContentsMargins(26, 0, 0, 0);
    vs->addWidget(sub);
    return tarjeta;
}

// Reacts to events of the supplier field and the grid without consuming them: the base class
// returns false, so the watched widget still handles its own focus or resize.
bool RecepcionMercanciaScreen::eventFilter(QObject *watched, QEvent *event)
{
    // While the supplier field has the focus it offers the names, all of them when empty.
    if (watched == _proveedorCtrl && event->type() == QEvent::FocusIn)
        ofrecerProveedores();
    // The grid's own resize is what counts here, since its width decides how much is left for the
    // description.
    if (watched == m_rejilla && event->type() == QEvent::Resize)
        ajustarRejilla();
    return QWidget::eventFilter(watched, event);
}

// Runs on focus and on each edit. It refreshes the model first, because the row count tested next
// must belong to the current text, and then opens or closes the popup to match.
void RecepcionMercanciaScreen::ofrecerProveedores()
{
    m_sugeridos->setStringList(sugerenciasProveedor(m_datos.proveedores, _proveedorCtrl->text()));
    // Without the focus test, a call made while the user is elsewhere would open a list over the
    // screen. With no matching names, a popup left open from the previous letter is closed.
    if (!_proveedorCtrl->hasFocus() || m_sugeridos->rowCount() == 0) {
        m_sugerencias->popup()->hide();
        return;
    }
    m_sugerencias->complete();
}

// Builds the title at layout index 0 and an empty row at index 1. _buildEfectoCompraCard and
// acomodar both fetch the row with itemAt(1), so anything inserted before it breaks them. The
// object name must also fit the pattern acomodar searches for.
QWidget *RecepcionMercanciaScreen::_buildEfectoColumna(const QString &titulo, const QString &nombre, QWidget *parent)
{
    auto *columna = new QWidget(parent);
    columna->setObjectName(nombre);
    auto *v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *t = new EtiquetaElidida(titulo, columna);
    t->setFont(AppTheme::fuente(12, 700));
    t->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
    v->addWidget(t);
    // Left to right by default; acomodar changes its direction on a narrow screen so the amount
    // goes under the pieces. It is created without a parent and belongs to the column once
    // addLayout takes it.
    auto *fila = new QBoxLayout(QBoxLayout::LeftToRight);
    fila->setSpacing(8);
    v->addLayout(fila);
    return columna;
}

// Builds the three columns from one table and stores their six labels in the members that
// refrescar writes to, so it has to run before the first refresh.
QWidget *RecepcionMercanciaScreen::_buildEfectoCompraCard()
{
    QFrame *tarjeta = seccionTarjeta(u"tarjetaEfectoCompra"_s, this);
    auto *h = new QHBoxLayout(tarjeta);
    h->setContentsMargins(14, 10, 14, 10);
    h->setSpacing(10);
    // Each row carries the addresses of the two label members it fills. The labels take their
    // names from the column: efectoAlmacen gives efectoAlmacenPiezas and efectoAlmacenMonto.
    const struct {
        QString titulo;
        QString nombre;
        QLabel **piezas;
        QLabel **monto;
        QColor color;
    } columnas[] = {
        {u"📦 Stock Actual en Almacén"_s, u"efectoAlmacen"_s, &m_almacenPiezas, &m_almacenMonto,
         AppTheme::textoPrincipal()},
        {u"📥 Esta Compra (Recepción)"_s, u"efectoCompra"_s, &m_compraPiezas, &m_compraMonto, QColor(0x25, 0x63, 0xEB)},
        {u"🏁 Efecto Final Proyectado"_s, u"efectoFinal"_s, &m_finalPiezas, &m_finalMonto, AppTheme::secundario()},
    };
    int i = 0;
    for (const auto &c : columnas) {
        // The icons go between columns, so the card reads as a sum: stock, plus this purchase,
        // arrow, projected result. Nothing precedes the first column.
        if (i == 1)
            h->addWidget(Iconos::etiqueta(Icono::Agregar, 18, AppTheme::textoSugerencia(), tarjeta));
        if (i == 2)
            h->addWidget(Iconos::etiqueta(Icono::Adelante, 18, AppTheme::textoSugerencia(), tarjeta));
        QWidget *columna = _buildEfectoColumna(c.titulo, c.nombre, tarjeta);
        // Index 1 is the row that _buildEfectoColumna left empty for these labels.
        auto *fila = qobject_cast<QBoxLayout *>(columna->layout()->itemAt(1)->layout());
        *c.piezas = seccionValor(c.nombre + u"Piezas"_s, 15, 800, c.color, columna);
        *c.monto = seccionValor(c.nombre + u"Monto"_s, 15, 800, c.color, columna);
        (*c.monto)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fila->addWidget(*c.piezas);
        // The stretch keeps the pieces at the left edge and the amount at the right one.
        fila->addStretch(1);
        fila->addWidget(*c.monto);
        // The same stretch factor for the three columns shares the width evenly, while the icons
        // between them take none of the spare space.
        h->addWidget(columna, 1);
        ++i;
    }
    return tarjeta;
}

// Only the icon and the field enter the grid here. The buttons wait in m_botonesEscaneo until
// acomodar puts them beside the field or under it.
QWidget *RecepcionMercanciaScreen::_buildQuickInputBar()
{
    QFrame *barra = seccionTarjeta(u"barraEscaneo"_s, this);
    m_barraEscaneo = barra;
    m_escaneoGrid = new QGridLayout(barra);
    m_escaneoGrid->setContentsMargins(12, 8, 12, 8);
    m_escaneoGrid->setHorizontalSpacing(10);
    m_escaneoGrid->setVerticalSpacing(8);
    auto *icono = new QLabel(barra);
    icono->setPixmap(Iconos::pixmapPorNombre(u"qr_code_scanner"_s, 24, AppTheme::primario()));
    m_escaneoGrid->addWidget(icono, 0, 0);
    _escaneoCtrl = new QLineEdit(barra);
    _escaneoCtrl->setObjectName(u"txtEscaneoRecepcion"_s);
    _escaneoCtrl->setProperty("variante", u"busqueda"_s);
    _escaneoCtrl->setPlaceholderText(u"Escanear código de barras o teclear clave / refacción y pulsar Enter..."_s);
    _escaneoCtrl->setClearButtonEnabled(true);
    _escaneoCtrl->setMinimumHeight(42);
    // Enter in the field and the Agregar button run the same method, so a scanner that ends its
    // code with Enter needs no click.
    connect(_escaneoCtrl, &QLineEdit::returnPressed, this, &RecepcionMercanciaScreen::_procesarEscaneoRapido);
    m_escaneoGrid->addWidget(_escaneoCtrl, 0, 1);
    m_escaneoGrid->setColumnStretch(1, 1);
    m_botonesEscaneo = new QWidget(barra);
    auto *h = new QHBoxLayout(m_botonesEscaneo);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto *agregar = BotonesDialogo::accion(u"Agregar"_s, u"btnAgregarEscaneo"_s, AppTheme::primario(), m_botonesEscaneo,
                                           QIcon(Iconos::pixmapPorNombre(u"keyboard_return"_s, 18, Qt::white)));
    connect(agregar, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_procesarEscaneoRapido);
    h->addWidget(agregar);
    auto *buscar = seccionBotonTexto(u"Buscar en Catálogo"_s, u"btnBuscarCatalogoRecepcion"_s,
                                     Iconos::icon(Icono::Buscar, 18, AppTheme::primario()), m_botonesEscaneo);
    // The lambda drops the checked flag that clicked carries and lets the dialog's filter take its
    // default, an empty text.
    connect(buscar, &QPushButton::clicked, this, [this] { _abrirDialogoBusqueda(); });
    h->addWidget(buscar);
    return barra;
}

// Page shown in place of the grid while the reception has no lines. Its two buttons open the same
// catalogue search and file import as the rest of the screen.
QWidget *RecepcionMercanciaScreen::_buildEmptyState()
{
    auto *vacia = new QWidget(this);
    vacia->setObjectName(u"recepcionVacia"_s);
    auto *v = new QVBoxLayout(vacia);
    // One part of the free height goes above the content and two below it, so with 300 to spare
    // the block starts 100 down, a little above the centre.
    v->addStretch(1);
    auto *circulo = new QLabel(vacia);
    circulo->setFixedSize(88, 88);
    circulo->setAlignment(Qt::AlignCenter);
    circulo->setPixmap(Iconos::pixmap(Icono::Carrito, 44, AppTheme::primario()));
    // A radius of 44 is half of the fixed 88 side, which turns the square label into a circle; the
    // two must change together.
    circulo->setStyleSheet(u"background: %1; border-radius: 44px;"_s.arg(AppTheme::verdeClaro().name()));
    v->addWidget(circulo, 0, Qt::AlignHCenter);
    auto *linea =
        etiquetaTexto(u"Comienza a ingresar la mercancía recibida"_s, 17, 800, AppTheme::textoPrincipal(), vacia, true);
    linea->setAlignment(Qt::AlignCenter);
    v->addWidget(linea);
    auto *ayuda = etiquetaTexto(u"Puedes escanear códigos de barras, buscar refacciones o cargar un archivo Excel."_s, 13,
                                500, AppTheme::textoSecundario(), vacia, true);
    ayuda->setAlignment(Qt::AlignCenter);
    v->addWidget(ayuda);
    auto *buscar = seccionBotonTexto(u"Buscar Refacción"_s, u"btnBuscarRefaccionVacia"_s,
                                     Iconos::icon(Icono::Buscar, 18, AppTheme::primario()), vacia);
    connect(buscar, &QPushButton::clicked, this, [this] { _abrirDialogoBusqueda(); });
    auto *cargar = seccionBotonTexto(u"Cargar desde Excel"_s, u"btnCargarExcelVacia"_s,
                                     QIcon(Iconos::pixmapPorNombre(u"upload_file"_s, 18, AppTheme::primario())), vacia);
    connect(cargar, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_importarDesdeArchivo);
    // acomodar removes the text only from the first button in this list, so this one keeps its
    // label as long as the title bar's button was added earlier.
    m_botonesCargar << cargar;
    auto *botones = new QHBoxLayout;
    botones->setSpacing(10);
    botones->addStretch(1);
    botones->addWidget(buscar);
    botones->addWidget(cargar);
    botones->addStretch(1);
    v->addSpacing(6);
    v->addLayout(botones);
    v->addStretch(2);
    return vacia;
}

// Prepares the actions, the totals and the apply button as three separate pieces and leaves
// m_barra empty, since acomodar decides whether they share a row or are stacked.
QWidget *RecepcionMercanciaScreen::_buildBottomTotalBar()
{
    QFrame *barra = seccionTarjeta(u"barraTotalesRecepcion"_s, this);
    m_barra = new QGridLayout(barra);
    m_barra->setContentsMargins(12, 8, 12, 8);
    m_barra->setHorizontalSpacing(10);
    m_barra->setVerticalSpacing(8);
    m_barraAcciones = new QWidget(barra);
    auto *acciones = new QHBoxLayout(m_barraAcciones);
    acciones->setContentsMargins(0, 0, 0, 0);
    acciones->setSpacing(8);
    m_vaciar = new QPushButton(QIcon(Iconos::pixmapPorNombre(u"cleaning_services"_s, 18, AppTheme::error())),
                               u"Vaciar lista"_s, m_barraAcciones);
    m_vaciar->setObjectName(u"btnVaciarLista"_s);
    m_vaciar->setCursor(Qt::PointingHandCursor);
    m_vaciar->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-weight: 700; "
                            "padding: 4px 8px; }"_s.arg(AppTheme::error().name()));
    connect(m_vaciar, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_vaciarLista);
    acciones->addWidget(m_vaciar);
    m_aplicadaEtiqueta = etiquetaTexto({}, 13, 700, AppTheme::secundario(), m_barraAcciones);
    m_aplicadaEtiqueta->setObjectName(u"lblEntradaAplicada"_s);
    // The label shows the folio, and plain text makes Qt display it literally even if it contains
    // something that looks like markup.
    m_aplicadaEtiqueta->setTextFormat(Qt::PlainText);
    acciones->addWidget(m_aplicadaEtiqueta);
    acciones->addStretch(1);
    m_barraTotales = new QWidget(barra);
    auto *h = new QHBoxLayout(m_barraTotales);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addStretch(1);
    m_partidas = seccionCaja(u"lblPartidas"_s, m_barraTotales);
    m_piezas = seccionCaja(u"lblPiezas"_s, m_barraTotales);
    m_inversion = seccionCaja(u"lblTotalInversion"_s, m_barraTotales);
    h->addWidget(m_partidas);
    h->addWidget(m_piezas);
    h->addWidget(m_inversion);
    m_aplicar = BotonesDialogo::accion(u"Aplicar Entrada al Inventario"_s, u"btnAplicarEntrada"_s, AppTheme::primario(),
                                       barra, Iconos::icon(Icono::Inventario, 18, Qt::white));
    m_aplicar->setMinimumHeight(44);
    connect(m_aplicar, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_confirmarYAplicarEntrada);
    return barra;
}

// Brings every figure and control state into line with the model, the stock totals, m_aplicada and
// m_procesando. It keeps nothing of its own, so it can be repeated freely, but must be called
// after any of those change and only once all the sections exist.
void RecepcionMercanciaScreen::refrescar()
{
    const LineasRecepcion &lineas = m_modelo->lineas();
    const double piezas = lineas.totalPiezas();
    const double inversion = lineas.totalInversion();
    const TotalesAlmacen &almacen = m_datos.totales;
    m_almacenPiezas->setText(seccionPiezas(almacen.piezas));
    m_almacenMonto->setText(FormatoMx::moneda(almacen.inversion));
    m_compraPiezas->setText(u"+ "_s + seccionPiezas(piezas));
    m_compraMonto->setText(u"+ "_s + FormatoMx::moneda(inversion));
    // Projected stock is what the warehouse holds plus what this reception brings: 120 pieces in
    // stock and 5 in the lines give 125. Nothing is stored; the sum is only shown.
    m_finalPiezas->setText(seccionPiezas(almacen.piezas + piezas));
    // The two amounts are added through Dinero::Suma and read back in pesos, whereas the piece
    // counts above are added directly as doubles.
    Dinero::Suma final;
    final += almacen.inversion;
    final += inversion;
    m_finalMonto->setText(FormatoMx::moneda(final.pesos()));
    m_partidas->setText(u"Partidas: "_s + QString::number(lineas.size()));
    m_piezas->setText(u"Piezas: "_s + TextosRecepcion::piezas(piezas));
    m_inversion->setText(u"Total Inversión: "_s + FormatoMx::moneda(inversion));
    // Page 1 is for a reception without lines and page 0 for one with them, so the order in which
    // the pages enter m_lista matters.
    m_lista->setCurrentIndex(lineas.isEmpty() ? 1 : 0);
    m_vaciar->setVisible(!lineas.isEmpty());
    m_aplicadaEtiqueta->setVisible(m_aplicada.has_value());
    m_aplicadaEtiqueta->setText(m_aplicada ? u"Entrada aplicada · Folio "_s + *m_aplicada : QString());
    // Applying needs at least one line, a reception not yet applied and no operation in progress.
    // The m_aplicada test keeps the same delivery from being sent to stock a second time from this
    // button while its lines remain on screen.
    m_aplicar->setEnabled(!lineas.isEmpty() && !m_aplicada && !m_procesando);
    // An applied reception changes no more: its header and entry wait for a new one.
    m_header->setEnabled(!m_aplicada);
    m_barraEscaneo->setEnabled(!m_aplicada);
    refrescarBotonesCompra();
}

void RecepcionMercanciaScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    acomodar();
}

// Moves existing widgets between the wide and narrow layouts. It is called on every resize but
// does the work only when the width crosses kAnchoAngosto: going from 950 to 880 rearranges, going
// on from 880 to 800 does nothing. All the sections must have been built before it runs.
void RecepcionMercanciaScreen::acomodar()
{
    const bool angosta = width() < kAnchoAngosto;
    // m_angosta starts as false, so a screen that opens wide would see no change and never place
    // its widgets. The empty header grid forces that first pass.
    if (angosta != m_angosta || m_headerGrid->count() == 0) {
        m_angosta = angosta;
        // removeWidget only takes the widget out of the layout; it stays alive under its parent,
        // ready to be added at its new position. On the first pass there is nothing to remove and
        // the calls have no effect. The cast gives the list a single element type.
        for (QWidget *w : {m_proveedorCampo, static_cast<QWidget *>(m_nuevoProveedor), m_folioCampo, m_switchCosto})
            m_headerGrid->removeWidget(w);
        // Stretch belongs to the grid's columns and survives the removal of their widgets. Without
        // this reset, column 2 would keep its wide share on a narrow screen and take width while
        // empty.
        for (int c = 0; c < 4; ++c)
            m_headerGrid->setColumnStretch(c, 0);
        if (angosta) {
            m_headerGrid->addWidget(m_proveedorCampo, 0, 0);
            m_headerGrid->addWidget(m_nuevoProveedor, 0, 1, Qt::AlignBottom);
            m_headerGrid->addWidget(m_folioCampo, 1, 0);
            m_headerGrid->addWidget(m_switchCosto, 1, 1, Qt::AlignVCenter);
            // In two rows both fields share column 0, which takes the spare width; the button and
            // the switch keep to column 1.
            m_headerGrid->setColumnStretch(0, 1);
        } else {
            // Four parts of the free width for the supplier, three for the folio.
            m_headerGrid->addWidget(m_proveedorCampo, 0, 0);
            m_headerGrid->addWidget(m_nuevoProveedor, 0, 1, Qt::AlignBottom);
            m_headerGrid->addWidget(m_folioCampo, 0, 2);
            m_headerGrid->addWidget(m_switchCosto, 0, 3, Qt::AlignVCenter);
            m_headerGrid->setColumnStretch(0, 4);
            m_headerGrid->setColumnStretch(2, 3);
        }
        // The bottom bar: one row, or actions, totals and the button one under another.
        for (QWidget *w : {m_barraAcciones, m_barraTotales, static_cast<QWidget *>(m_aplicar)})
            m_barra->removeWidget(w);
        // Column 0 stretches in both arrangements: in one row it pushes the totals and the button
        // to the right, and stacked it is the only column in use.
        m_barra->setColumnStretch(0, 1);
        m_barra->addWidget(m_barraAcciones, 0, 0);
        // Row and column swap roles: the totals go to row 0, column 1 when wide and to row 1,
        // column 0 when narrow. The button follows the same rule with 2 in place of 1.
        m_barra->addWidget(m_barraTotales, angosta ? 1 : 0, angosta ? 0 : 1);
        m_barra->addWidget(m_aplicar, angosta ? 2 : 0, angosta ? 0 : 2);
        // The quick entry: its buttons beside the field, or under it.
        m_escaneoGrid->removeWidget(m_botonesEscaneo);
        // When narrow, the buttons span two columns, so they run under both the icon and the field
        // instead of squeezing into the icon's column.
        if (angosta)
            m_escaneoGrid->addWidget(m_botonesEscaneo, 1, 0, 1, 2);
        else
            m_escaneoGrid->addWidget(m_botonesEscaneo, 0, 2);
        // The title bar's file buttons keep only their icons on a narrow window.
        for (QPushButton *b : {m_plantilla, m_botonesCargar.constFirst()}) {
            // The tooltip is where the full label is kept while the text is gone, so these buttons
            // need a tooltip equal to their wide text; changing one changes what comes back on
            // widening.
            b->setText(angosta ? QString() : b->toolTip());
        }
        // The anchors limit the match to the three columns. Without the closing one, labels such
        // as efectoAlmacenPiezas would match too, and they have no layout to read the row from.
        for (QWidget *columna : findChildren<QWidget *>(QRegularExpression(u"^efecto(Almacen|Compra|Final)$"_s))) {
            if (auto *fila = qobject_cast<QBoxLayout *>(columna->layout()->itemAt(1)->layout()))
                fila->setDirection(angosta ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        }
    }
}

// Called from eventFilter whenever the grid is resized, so the choice between the two modes is
// made again for each new width.
void RecepcionMercanciaScreen::ajustarRejilla()
{
    // The description takes the width left, but never less than it needs to be read: a
    // narrow window scrolls the grid sideways instead.
    int fijas = 0;
    for (int c = 0; c < RecepcionLineasModelo::kColumnas; ++c)
        fijas += RecepcionLineasModelo::kAnchos[c];
    QHeaderView *titulos = m_rejilla->horizontalHeader();
    // With the listed widths adding up to 700, a grid 922 wide leaves 220 and the description
    // stretches; at 921 it leaves 219, so the column is held at 220 and the grid scrolls.
    const int libre = m_rejilla->width() - 2 - fijas;
    if (libre >= kDescripcionMinima) {
        titulos->setSectionResizeMode(RecepcionLineasModelo::Descripcion, QHeaderView::Stretch);
    } else {
        // The mode has to change before the size: a section in Stretch mode is sized by the header
        // itself and cannot be given a width by code.
        titulos->setSectionResizeMode(RecepcionLineasModelo::Descripcion, QHeaderView::Fixed);
        titulos->resizeSection(RecepcionLineasModelo::Descripcion, kDescripcionMinima);
    }
}
