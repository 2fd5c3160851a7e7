/*
 * Records cash entries and withdrawals and lists the current day's movements. A stack of pages
 * shows loading, capture, today's list or a failure, and _cargarDatos decides which one after
 * reading concepts, movements and the withdrawal ceiling. Clicks change the type, payment form or
 * tab held in members, and _pintar redraws the widgets from those members. A successful save, a
 * confirmed delete and the concept catalogue all lead back to _cargarDatos, so lists and totals
 * come from the store and are not adjusted in memory.
 */
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"

#include "database/caja/caja_db.h"
#include "database/caja/caja_types.h"
#include "database/database_helper.h"
#include "features/tienda_pos/presentation/caja_estilo.h"
#include "features/tienda_pos/presentation/catalogo_conceptos_dialog.h"
#include "features/tienda_pos/services/caja_montos.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kMovAnchoMaximo = 580;
constexpr int kMovAltoMaximo = 680;
constexpr int kAnchoTabsCorto = 400;

// Ignores case, so "ENTRADA" counts as an entry. A type that is some other word falls on the
// withdrawal side, both in the totals and in the list's sign and colour.
bool esEntrada(const Row &mov)
{
    return rowText(mov, u"tipo"_s, u"salida"_s).toLower() == u"entrada"_s;
}

// Compares exactly, unlike esEntrada, because it is given the dialog's own lower-case words and
// not text from a stored row.
QColor colorTipo(const QString &tipo)
{
    return tipo == u"entrada"_s ? CajaEstilo::verde() : CajaEstilo::rojo();
}

QString movMoneda(double pesos)
{
    return FormatoMx::moneda(pesos);
}

// The unchosen segment uses the same soft surface as the bar behind it and seems to sink into it,
// while the chosen one stands out in white with coloured text.
void movSegmento(QPushButton *b, bool elegido, const QColor &color)
{
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; min-height: 36px; "
                     "min-width: 0px; padding: 0px 8px; font-size: 13px; font-weight: 700; }"_s.arg(
                         elegido ? u"white"_s : AppTheme::superficieSuave().name(),
                         elegido ? color.name() : AppTheme::textoSecundario().name()));
}

QLabel *movTitulo(const QString &t, QWidget *parent, const QString &nombre = {})
{
    return CajaEstilo::texto(t, 13, 700, AppTheme::textoPrincipal(), parent, nombre);
}
} // namespace

// Anything other than exactly "entrada" starts as "salida", so m_tipoActual holds one of these two
// words from the beginning. The later comparisons, the concept query and the saved row all depend
// on that.
CajaMovimientoDialog::CajaMovimientoDialog(QWidget *parent, const QString &tipoInicial)
    : DialogoSuperpuesto(parent), m_tipoActual(tipoInicial == u"entrada"_s ? u"entrada"_s : u"salida"_s)
{
    // Enter stays with the field it is typed in; it never closes the dialog.
    setEnterEnLosCampos(true);
    setObjectName(u"cajaMovimientoDialog"_s);
    setWindowTitle(u"Caja · Movimientos de Dinero"_s);
    QFrame *card = panel();
    card->setObjectName(u"panelMovimiento"_s);
    card->setStyleSheet(u"QFrame#panelMovimiento { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_icono = new QLabel(card);
    m_icono->setFixedSize(44, 44);
    m_icono->setAlignment(Qt::AlignCenter);
    header->addWidget(m_icono);
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    titulos->addWidget(
        CajaEstilo::texto(u"Caja · Movimientos de Dinero"_s, 18, 800, AppTheme::textoPrincipal(), card, {}, true));
    titulos->addWidget(CajaEstilo::texto(u"Captura de entradas, gastos y catálogo de conceptos"_s, 12, 500,
                                         AppTheme::textoSecundario(), card, {}, true));
    header->addLayout(titulos, 1);
    auto *cerrar = CajaEstilo::botonCerrar(card);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(cerrar, 0, Qt::AlignTop);
    column->addLayout(header);

    m_tabCaptura = new QPushButton(card);
    m_tabCaptura->setObjectName(u"tabCaptura"_s);
    m_tabHoy = new QPushButton(card);
    m_tabHoy->setObjectName(u"tabHoy"_s);
    auto *tabs = CajaEstilo::barraSegmentos(u"barraTabs"_s, {m_tabCaptura, m_tabHoy}, card);
    connect(m_tabCaptura, &QPushButton::clicked, this, [this] { _mostrarTab(0); });
    connect(m_tabHoy, &QPushButton::clicked, this, [this] { _mostrarTab(1); });
    column->addWidget(tabs);

    // The stack must exist before the builders run, because they use m_paginas as the parent of
    // what they create. Pages are later chosen by position, so the order of these addWidget calls
    // has to agree with the kPagina constants.
    m_paginas = new QStackedWidget(card);
    m_paginas->addWidget(paginaCargando(m_paginas));
    m_paginas->addWidget(_buildTabCaptura());
    m_paginas->addWidget(_buildTabHistorialHoy());
    m_paginas->addWidget(_buildFallo());
    column->addWidget(m_paginas, 1);

    // Comes last because loading writes into widgets of several pages: the concept combo, today's
    // list, the two tabs and, after a failed read, the failure text.
    _cargarDatos();
}

// _pintar calls this too, to learn how wide the panel will be before it picks the tab captions. A
// change to the width limit therefore also moves the point at which the captions shorten.
QRect CajaMovimientoDialog::geometriaPanel(const QSize &area) const
{
    return centrado(area, kMovAnchoMaximo, kMovAltoMaximo, 12);
}

// A new size can change which tab captions fit, and _pintar makes that choice, so each resize
// repaints.
void CajaMovimientoDialog::resizeEvent(QResizeEvent *event)
{
    DialogoSuperpuesto::resizeEvent(event);
    _pintar();
}

// The message stays empty until _fallo fills it. Retrying runs the whole load for the current
// m_tipoActual, so it also recovers from a failed change of type or payment form, not just from a
// failed first load.
QWidget *CajaMovimientoDialog::_buildFallo()
{
    auto *w = new QWidget(m_paginas);
    auto *column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(Iconos::etiqueta(Icono::Error, 48, CajaEstilo::rojo(), w), 0, Qt::AlignHCenter);
    m_textoFallo =
        CajaEstilo::texto(QString(), 15, 700, AppTheme::textoPrincipal(), w, u"textoFalloMovimientos"_s, true);
    m_textoFallo->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_textoFallo);
    auto *reintentar = CajaEstilo::boton(Icono::Recargar, u"Reintentar"_s, u"btnReintentarMovimientos"_s,
                                         AppTheme::primario(), Qt::white, w);
    connect(reintentar, &QPushButton::clicked, this, [this] { _cargarDatos(); });
    column->addWidget(reintentar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return w;
}

// Creates the form once and leaves the captions that depend on the type empty; _pintar and
// _pintarTope fill them after each load or change. What it returns is the wrapper made by
// paginaConPie, with the scroll page and the save button inside, and not the scroll area itself.
QWidget *CajaMovimientoDialog::_buildTabCaptura()
{
    auto *scroll = CajaEstilo::pagina(m_paginas);
    auto *vista = new QWidget(scroll);
    // In place before it fills: moving a filled page into the scroll area costs as much again.
    scroll->setWidget(vista);
    vista->setObjectName(u"tabCapturaVista"_s);
    vista->setStyleSheet(u"QWidget#tabCapturaVista { background: white; }"_s);
    auto *column = new QVBoxLayout(vista);
    column->setContentsMargins(0, 0, 6, 4);
    column->setSpacing(8);

    // 1. The type.
    column->addWidget(movTitulo(u"Tipo de movimiento"_s, vista));
    auto *tipos = new QHBoxLayout;
    tipos->setSpacing(10);
    // A frame rather than a button: its second line wraps on a narrow dialog.
    const auto botonTipo = [&](const QString &titulo, const QString &linea, const QString &nombre,
                               const QString &tipo) {
        // tipo is captured by value because the callback runs on later clicks, long after this
        // builder has returned. The enclosing helper may capture by reference since it is called
        // only within this function.
        auto *b = new Pulsable([this, tipo] { _cambiarTipo(tipo); }, vista);
        b->setObjectName(nombre);
        b->setCursor(Qt::PointingHandCursor);
        auto *c = new QVBoxLayout(b);
        c->setContentsMargins(12, 8, 12, 8);
        c->setSpacing(1);
        // Both type buttons give their title the same object name. _pintar looks it up inside each
        // button and uses the result directly, so the name here and the one there must stay equal.
        c->addWidget(CajaEstilo::texto(titulo, 14, 700, AppTheme::textoPrincipal(), b, u"tituloTipo"_s, true));
        c->addWidget(CajaEstilo::texto(linea, 12, 500, AppTheme::textoSecundario(), b, u"lineaTipo"_s, true));
        tipos->addWidget(b, 1);
        return b;
    };
    m_btnSalida = botonTipo(u"Salida de Dinero"_s, u"Gastos, proveedores, retiros"_s, u"btnTipoSalida"_s, u"salida"_s);
    m_btnEntrada =
        botonTipo(u"Ingreso de Dinero"_s, u"Fondo inicial, aportaciones"_s, u"btnTipoEntrada"_s, u"entrada"_s);
    column->addLayout(tipos);

    // 2. The concept.
    auto *conceptoFila = new QHBoxLayout;
    m_etiquetaConcepto = movTitulo(QString(), vista, u"etiquetaConcepto"_s);
    conceptoFila->addWidget(m_etiquetaConcepto, 1);
    auto *catalogo = CajaEstilo::boton(Icono::Categoria, u"Catálogo"_s, u"btnCatalogo"_s, Qt::white,
                                       AppTheme::primario(), vista, 32);
    connect(catalogo, &QPushButton::clicked, this, &CajaMovimientoDialog::_abrirCatalogoConceptos);
    conceptoFila->addWidget(catalogo);
    column->addSpacing(4);
    column->addLayout(conceptoFila);
    m_comboConcepto = new QComboBox(vista);
    m_comboConcepto->setObjectName(u"comboConcepto"_s);
    // Shows when the current index is -1, which the loading code sets when the type has no
    // concepts.
    m_comboConcepto->setPlaceholderText(u"Seleccione un concepto"_s);
    m_comboConcepto->setStyleSheet(
        u"QComboBox { padding: 8px 12px; border-radius: 10px; } "
        "QComboBox::drop-down { border: none; width: 30px; } QComboBox::down-arrow { image: none; }"_s);
    {
        // The style's own arrow is hidden with its frame; the icon font's stands in.
        auto *flecha = Iconos::etiqueta(Icono::FlechaDesplegar, 24, AppTheme::textoSecundario(), m_comboConcepto);
        // The arrow lies on top of the combo. Without this attribute it would take the mouse press
        // itself, and clicking on the arrow would not open the list.
        flecha->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *capa = new QHBoxLayout(m_comboConcepto);
        capa->setContentsMargins(0, 0, 8, 0);
        capa->addStretch(1);
        capa->addWidget(flecha);
    }
    column->addWidget(m_comboConcepto);

    // 3. The ceiling of a withdrawal.
    m_panelTope = CajaEstilo::caja(u"panelTope"_s, QColor(0xFE, 0xF2, 0xF2), QColor(0xFE, 0xCA, 0xCA), vista, 10);
    auto *tope = new QVBoxLayout(m_panelTope);
    tope->setContentsMargins(12, 8, 12, 8);
    tope->setSpacing(4);
    auto *topeFila = new QHBoxLayout;
    m_textoTope = CajaEstilo::texto(QString(), 13, 700, AppTheme::textoPrincipal(), m_panelTope, u"textoTope"_s, true);
    topeFila->addWidget(m_textoTope, 1);
    m_btnUsarMaximo = CajaEstilo::boton(Icono::Dinero, u"Usar Máximo"_s, u"btnUsarMaximo"_s, Qt::white,
                                        CajaEstilo::rojo(), m_panelTope, 30);
    // Setting the text fires textChanged, which runs _pintarTope, so a notice about an excessive
    // amount is worked out again without a separate call.
    connect(m_btnUsarMaximo, &QPushButton::clicked, this,
            [this] { m_campoMonto->setText(CajaMontos::paraCampo(maximoRetiroPermitido())); });
    topeFila->addWidget(m_btnUsarMaximo);
    tope->addLayout(topeFila);
    m_detalleTope =
        CajaEstilo::texto(QString(), 12, 500, AppTheme::textoSecundario(), m_panelTope, u"detalleTope"_s, true);
    tope->addWidget(m_detalleTope);
    m_notaTope = CajaEstilo::texto(u"No se permite retirar dinero si no hay ventas registradas que lo respalden."_s, 12,
                                   500, CajaEstilo::rojo(), m_panelTope, u"notaTope"_s, true);
    tope->addWidget(m_notaTope);
    column->addWidget(m_panelTope);

    // 4. The amount.
    m_etiquetaMonto = movTitulo(QString(), vista, u"etiquetaMonto"_s);
    column->addSpacing(4);
    column->addWidget(m_etiquetaMonto);
    m_campoMonto = new QLineEdit(vista);
    m_campoMonto->setObjectName(u"campoMonto"_s);
    m_campoMonto->setPlaceholderText(u"0.00"_s);
    // This is only a hint for on-screen keyboards; a physical keyboard can still type letters.
    // That is why the text goes through CajaMontos::leer both while typing and on saving.
    m_campoMonto->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_campoMonto->addAction(Iconos::icon(Icono::Dinero, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    // Each keystroke refreshes only the ceiling panel and the notice. The rest of _pintar does not
    // depend on the amount, so its style sheets need not be built again.
    connect(m_campoMonto, &QLineEdit::textChanged, this, [this] { _pintarTope(); });
    column->addWidget(m_campoMonto);
    m_avisoMonto = CajaEstilo::texto(QString(), 12, 600, CajaEstilo::rojo(), vista, u"avisoMonto"_s, true);
    column->addWidget(m_avisoMonto);

    // 5. The payment form.
    column->addWidget(movTitulo(u"Forma de pago / Medio"_s, vista));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    const QList<std::pair<QString, QString>> formas{
        {u"Efectivo"_s, u"efectivo"_s}, {u"Transferencia"_s, u"transferencia"_s}, {u"Tarjeta"_s, u"tarjeta"_s}};
    for (const auto &[etiqueta, forma] : formas) {
        auto *chip = new QPushButton(etiqueta, vista);
        chip->setObjectName(u"chip"_s + etiqueta);
        // Carries the lower-case value that is compared with m_formaPago and stored with the
        // movement. _pintar reads it back to find the chosen chip, which leaves the visible
        // caption free to change.
        chip->setProperty("forma", forma);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, forma] { _cambiarForma(forma); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    // 6. The note.
    column->addWidget(movTitulo(u"Motivo detallado / Notas (Opcional)"_s, vista));
    m_campoMotivo = new QPlainTextEdit(vista);
    m_campoMotivo->setObjectName(u"campoMotivo"_s);
    m_campoMotivo->setPlaceholderText(u"Ej. Compra de tornillos urgentes, pago de recibo de luz..."_s);
    // Tab moves on to the next field; by default a QPlainTextEdit would insert a tab character
    // into the note.
    m_campoMotivo->setTabChangesFocus(true);
    m_campoMotivo->setStyleSheet(u"QPlainTextEdit { padding: 6px 10px; border-radius: 10px; }"_s);
    // Leaves room for two text lines plus 30 px for padding and frame. A font with a line spacing
    // of 17 px gives 2 * 17 + 30 = 64 px.
    m_campoMotivo->setFixedHeight(2 * m_campoMotivo->fontMetrics().lineSpacing() + 30);
    column->addWidget(m_campoMotivo);

    // 7. The save, below the page so it stays in sight on a 768-pixel screen.
    m_btnGuardar = new QPushButton(m_paginas);
    m_btnGuardar->setObjectName(u"btnGuardarMovimiento"_s);
    m_btnGuardar->setCursor(Qt::PointingHandCursor);
    connect(m_btnGuardar, &QPushButton::clicked, this, &CajaMovimientoDialog::_guardarMovimiento);
    // Takes up the spare height on a tall panel, so the fields stay packed at the top instead of
    // spreading apart.
    column->addStretch(1);

    return CajaEstilo::paginaConPie(scroll, m_btnGuardar, m_paginas);
}

// Lays out the fixed frame of the list: the figures card at index 0 and a stretch at the end.
// _pintarHoy inserts and removes movement cards strictly between the two, so another fixed item
// added here would upset its counting.
QWidget *CajaMovimientoDialog::_buildTabHistorialHoy()
{
    auto *scroll = CajaEstilo::pagina(m_paginas);
    m_listaHoy = new QWidget(scroll);
    // In place before it fills: moving a filled page into the scroll area costs as much again.
    scroll->setWidget(m_listaHoy);
    m_listaHoy->setObjectName(u"tabHoyVista"_s);
    m_listaHoy->setStyleSheet(u"QWidget#tabHoyVista { background: white; }"_s);
    m_columnaHoy = new QVBoxLayout(m_listaHoy);
    m_columnaHoy->setContentsMargins(0, 0, 6, 4);
    m_columnaHoy->setSpacing(8);

    auto *cifras = CajaEstilo::caja(u"cifrasHoy"_s, AppTheme::fondoPagina(), AppTheme::lineaFina(), m_listaHoy, 14);
    auto *rejilla = new QGridLayout(cifras);
    rejilla->setContentsMargins(14, 10, 14, 10);
    rejilla->setHorizontalSpacing(16);
    rejilla->setVerticalSpacing(8);
    const auto cifra = [&](int fila, int col, const QString &titulo, const QString &nombre, const QColor &color) {
        auto *c = new QVBoxLayout;
        c->setSpacing(0);
        c->addWidget(CajaEstilo::texto(titulo, 12, 600, AppTheme::textoSecundario(), cifras));
        // The value starts empty and is found again by its object name in _pintarHoy. A name
        // changed on one side only would leave that figure blank.
        c->addWidget(CajaEstilo::texto(QString(), 16, 800, color, cifras, nombre));
        rejilla->addLayout(c, fila, col);
    };
    cifra(0, 0, u"Ventas del Día"_s, u"ventasDia"_s, AppTheme::textoPrincipal());
    cifra(0, 1, u"Efectivo en Caja"_s, u"efectivoCaja"_s, AppTheme::textoPrincipal());
    cifra(1, 0, u"Ingresos Extra Hoy"_s, u"ingresosHoy"_s, CajaEstilo::verde());
    cifra(1, 1, u"Salidas Totales Hoy"_s, u"salidasHoy"_s, CajaEstilo::rojo());
    m_columnaHoy->addWidget(cifras);
    m_columnaHoy->addStretch(1);
    return scroll;
}

// Clearing m_cargado does more than note the error: _guardarMovimiento refuses to run and
// _mostrarTab stays on this page until a complete load succeeds.
void CajaMovimientoDialog::_fallo(const std::exception &e)
{
    m_cargado = false;
    m_textoFallo->setText(u"No se pudieron cargar los movimientos de caja. "_s +
                          mensajeParaUsuario(e, u"Intenta de nuevo."_s));
    m_paginas->setCurrentIndex(kPaginaFallo);
}

// Asks about an amount of zero because only the day's figures are wanted here, not a verdict on a
// withdrawal. Exceptions pass to the caller, and m_tope then keeps its previous row because the
// assignment never happens.
void CajaMovimientoDialog::_leerTope()
{
    m_tope = DatabaseHelper::instance().caja().validarSalidaDinero(m_formaPago, 0.0);
}

// The full reload behind opening, retrying, saving, deleting and the catalogue. It replaces lists,
// totals and ceiling but leaves the typed amount and note alone, so editing concepts midway does
// not lose them.
void CajaMovimientoDialog::_cargarDatos()
{
    m_paginas->setCurrentIndex(kPaginaCarga);
    CajaDb &caja = DatabaseHelper::instance().caja();
    try {
        // A throw in a later read can leave m_conceptos new while the combo still lists the old
        // items. _fallo clears m_cargado, which prevents a save from pairing an old index with the
        // new list.
        m_conceptos = caja.getConceptosCaja(m_tipoActual);
        m_movimientosHoy = caja.getMovimientosCaja(Clock::todayKey());
        _leerTope();
    } catch (const std::exception &e) {
        // Not the old lists as if current, nor zeros: the dialog says the read failed.
        _fallo(e);
        return;
    }
    // Each row goes to one of two sums according to its type: entries of 100 and 50 with a
    // withdrawal of 30 give 150 and 30. The sums are turned into pesos once, after the last row.
    Dinero::Suma entradas, salidas;
    for (const Row &mov : std::as_const(m_movimientosHoy))
        (esEntrada(mov) ? entradas : salidas) += rowDouble(mov, u"monto"_s);
    m_totalEntradasHoy = entradas.pesos();
    m_totalSalidasHoy = salidas.pesos();
    m_cargado = true;

    // Combo items are added in the order of m_conceptos, without gaps, because _guardarMovimiento
    // uses the combo index directly as the position in that list.
    m_comboConcepto->clear();
    for (const Row &c : std::as_const(m_conceptos))
        m_comboConcepto->addItem(rowText(c, u"nombre"_s), rowInt(c, u"id"_s));
    // Every reload chooses the first concept by name again.
    m_comboConcepto->setCurrentIndex(m_conceptos.isEmpty() ? -1 : 0);
    // Rebuilding the list belongs here because m_movimientosHoy changes only on a load. Switching
    // type, form or tab goes through the cheaper _pintar and leaves the cards standing.
    _pintarHoy();
    _pintar();
    m_paginas->setCurrentIndex(m_tab == 0 ? kPaginaCaptura : kPaginaHoy);
}

// Brings captions, icons and colours into line with m_tipoActual, m_formaPago, m_tab and
// m_guardando. It reads nothing from the store and can be repeated freely, so code that changes
// one of these members calls it afterwards instead of touching single widgets.
void CajaMovimientoDialog::_pintar()
{
    if (!m_tabCaptura)
        return;
    const bool salida = m_tipoActual == u"salida"_s;
    const QColor color = colorTipo(m_tipoActual);
    // The 24 px arrow centred on its 44 px tile (pintarEn would shrink the tile to the icon).
    m_icono->setPixmap(Iconos::pixmap(salida ? Icono::FlechaArriba : Icono::FlechaAbajo, 24, color));
    QColor tinte = color;
    // An alpha of 30 out of 255 is about 12 percent, a light wash of the type's colour. The sheet
    // needs HexArgb, since the plain colour name would drop the alpha and paint the tile solid.
    tinte.setAlpha(30);
    CajaEstilo::ponerEstilo(m_icono, u"background: %1; border-radius: 12px;"_s.arg(tinte.name(QColor::HexArgb)));

    // The bar spans the panel less its margins; the panel follows the window it covers.
    const QWidget *ventana = parentWidget() ? parentWidget()->window() : this;
    // The 48 is the card's 20 px margin plus the segment bar's 4 px margin, on both sides. A 580
    // px panel leaves 532 and keeps the long captions; a 440 px panel leaves 392, below 400, and
    // gets the short ones.
    const bool corto = geometriaPanel(ventana->size()).width() - 48 < kAnchoTabsCorto;
    const QString n = QString::number(m_movimientosHoy.size());
    m_tabCaptura->setText(corto ? u"Capturar"_s : u"Capturar Movimiento"_s);
    m_tabHoy->setText(corto ? u"Hoy ("_s + n + u")"_s : u"Movimientos de Hoy ("_s + n + u")"_s);
    movSegmento(m_tabCaptura, m_tab == 0, AppTheme::primario());
    movSegmento(m_tabHoy, m_tab == 1, AppTheme::primario());

    // Both buttons are restyled on each pass, because a change of type has to clear the old choice
    // as well as mark the new one.
    for (Pulsable *b : {m_btnSalida, m_btnEntrada}) {
        const QString tipo = b == m_btnSalida ? u"salida"_s : u"entrada"_s;
        const bool elegido = tipo == m_tipoActual;
        const QColor c = colorTipo(tipo);
        QColor fondo = c;
        fondo.setAlpha(22);
        CajaEstilo::ponerEstilo(b, u"Pulsable#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }"_s.arg(
                                       b->objectName(), elegido ? fondo.name(QColor::HexArgb) : u"white"_s,
                                       elegido ? u"2"_s : u"1"_s, elegido ? c.name() : AppTheme::lineaFina().name()));
        b->findChild<QLabel *>(u"tituloTipo"_s)
            ->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(
                elegido ? c.name() : AppTheme::textoPrincipal().name()));
    }
    m_etiquetaConcepto->setText(u"Concepto de "_s + (salida ? u"Salida / Gasto"_s : u"Ingreso"_s));
    m_etiquetaMonto->setText(u"Monto a "_s + (salida ? u"retirar"_s : u"ingresar"_s) + u" ($)"_s);
    CajaEstilo::ponerEstilo(m_campoMonto, u"QLineEdit { padding: 8px 12px; border-radius: 12px; font-size: 24px; "
                                          "font-weight: 800; color: %1; }"_s.arg(color.name()));
    for (QPushButton *chip : std::as_const(m_chips)) {
        const bool elegido = chip->property("forma").toString() == m_formaPago;
        CajaEstilo::ponerEstilo(
            chip, u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px; "
                  "min-height: 32px; min-width: 0px; padding: 0px 14px; font-size: 13px; font-weight: 600; }"_s.arg(
                      elegido ? color.name() : u"white"_s, elegido ? u"white"_s : AppTheme::textoPrincipal().name(),
                      elegido ? color.name() : AppTheme::lineaFina().name()));
    }
    // m_guardando alone decides whether the button is enabled, so a path that sets it has to clear
    // it and repaint, or the button stays on "Guardando...".
    m_btnGuardar->setEnabled(!m_guardando);
    m_btnGuardar->setText(m_guardando ? u"Guardando..."_s
                                      : (salida ? u"Registrar Salida de Dinero"_s : u"Registrar Ingreso de Dinero"_s));
    m_btnGuardar->setIcon(m_guardando ? QIcon()
                                      : Iconos::icon(salida ? Icono::FlechaArriba : Icono::FlechaAbajo, 20, Qt::white));
    CajaEstilo::ponerEstilo(m_btnGuardar,
                            u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                            "min-height: 48px; min-width: 0px; font-size: 15px; font-weight: 800; }"
                            "QPushButton:disabled { background: %2; }"_s.arg(color.name(), color.lighter(140).name()));
    // The ceiling depends on both type and payment form, so its panel and the amount notice are
    // refreshed after either one changes.
    _pintarTope();
}

// Shows the withdrawal ceiling and checks the typed amount against it, using the figures of the
// last read. The notice only informs and leaves the save button enabled; _guardarMovimiento asks
// the store again before it writes.
void CajaMovimientoDialog::_pintarTope()
{
    const bool salida = m_tipoActual == u"salida"_s;
    m_panelTope->setVisible(salida);
    const QString textoMonto = m_campoMonto->text().trimmed();
    const std::optional<double> monto = CajaMontos::leer(textoMonto);
    QString aviso;
    // An empty field is not an error, so a fresh form shows no notice. Text such as "abc", which
    // yields no amount, does.
    if (!textoMonto.isEmpty() && !monto)
        aviso = u"Escribe el monto como número, por ejemplo 150.50"_s;
    if (salida) {
        const double maximo = maximoRetiroPermitido();
        if (maximo > 0) {
            m_textoTope->setText(u"Disponible para salidas: "_s + movMoneda(maximo));
            CajaEstilo::ponerEstilo(m_textoTope, u"color: %1; background: transparent; border: none;"_s.arg(
                                                     AppTheme::textoPrincipal().name()));
        } else {
            m_textoTope->setText(u"Sin ventas disponibles para salidas ($0.00)"_s);
            CajaEstilo::ponerEstilo(
                m_textoTope, u"color: %1; background: transparent; border: none;"_s.arg(CajaEstilo::rojo().name()));
        }
        // The button and the note exclude each other: with a ceiling of 0 there is nothing to fill
        // in, and the note explains why instead.
        m_btnUsarMaximo->setVisible(maximo > 0);
        m_notaTope->setVisible(maximo <= 0);
        // Cash withdrawals are set against cash sales and earlier cash withdrawals. The other
        // payment forms show the whole day's sales and the total of withdrawals summed in
        // _cargarDatos.
        if (esFormaEfectivo(m_formaPago)) {
            m_detalleTope->setText(u"Ventas del día en efectivo: "_s +
                                   movMoneda(rowDouble(m_tope, u"ventasEfectivoDia"_s)) + u" · Salidas previas: "_s +
                                   movMoneda(rowDouble(m_tope, u"salidasEfectivoPrevias"_s)));
        } else {
            m_detalleTope->setText(u"Ventas totales del día: "_s + movMoneda(rowDouble(m_tope, u"ventasTotalesDia"_s)) +
                                   u" · Salidas previas: "_s + movMoneda(m_totalSalidasHoy));
        }
        // Compares whole centavos, so tiny differences between doubles cannot raise a notice. With
        // a ceiling of 150.10, typing 150.10 compares 15010 with 15010 and passes, while 150.11
        // gives 15011 and is reported.
        if (monto && Dinero::aCentavos(*monto) > Dinero::aCentavos(maximo))
            aviso = u"Supera las ventas disponibles del día ("_s + movMoneda(maximo) + u")"_s;
    }
    m_avisoMonto->setText(aviso);
    m_avisoMonto->setVisible(!aviso.isEmpty());
}

// Fills in the four figures, then discards all movement cards and builds them anew from
// m_movimientosHoy. It often runs inside the click of a delete button on one of those cards, so
// the old ones are retired through descartar and not deleted directly.
void CajaMovimientoDialog::_pintarHoy()
{
    const auto poner = [this](const QString &nombre, const QString &valor) {
        if (auto *l = m_listaHoy->findChild<QLabel *>(nombre))
            l->setText(valor);
    };
    poner(u"ventasDia"_s, movMoneda(rowDouble(m_tope, u"ventasTotalesDia"_s)));
    poner(u"efectivoCaja"_s, movMoneda(rowDouble(m_tope, u"efectivoEnCaja"_s)));
    poner(u"ingresosHoy"_s, movMoneda(m_totalEntradasHoy));
    poner(u"salidasHoy"_s, movMoneda(m_totalSalidasHoy));

    // The list between the figures card and the closing stretch.
    while (m_columnaHoy->count() > 2) {
        // Index 1 is the first item after the figures card. With three movements the layout holds
        // 5 items, so three rounds leave the card and the stretch.
        QLayoutItem *item = m_columnaHoy->takeAt(1);
        CajaEstilo::descartar(item->widget());
        // takeAt hands the layout item over to the caller, and deleting it does not delete the
        // widget it held. The widget's own end is left to descartar.
        delete item;
    }
    // Cards are inserted from position 1 upwards, which keeps the order of the rows and pushes the
    // stretch along so that it stays last.
    int posicion = 1;
    if (m_movimientosHoy.isEmpty()) {
        auto *vacio = new QWidget(m_listaHoy);
        vacio->setObjectName(u"sinMovimientos"_s);
        auto *c = new QVBoxLayout(vacio);
        c->setContentsMargins(0, 30, 0, 0);
        c->addWidget(Iconos::etiqueta(Icono::Recibo, 48, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
        auto *t =
            CajaEstilo::texto(u"No hay movimientos registrados hoy"_s, 14, 600, AppTheme::textoSecundario(), vacio);
        t->setAlignment(Qt::AlignHCenter);
        c->addWidget(t);
        m_columnaHoy->insertWidget(posicion, vacio);
        return;
    }
    // Fixes the clock text to Mexican Spanish, whatever locale the computer is set to.
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    for (const Row &mov : std::as_const(m_movimientosHoy)) {
        const bool entrada = esEntrada(mov);
        const QColor color = entrada ? CajaEstilo::verde() : CajaEstilo::rojo();
        // The substitute for a blank name is also what the delete question shows, since the
        // button's callback captures this same text.
        QString concepto = rowText(mov, u"concepto_nombre"_s);
        if (concepto.trimmed().isEmpty())
            concepto = u"Sin concepto"_s;
        const double monto = rowDouble(mov, u"monto"_s);
        const qint64 id = rowInt(mov, u"id"_s);

        auto *card = CajaEstilo::caja(u"tarjetaMovimiento"_s, Qt::white, AppTheme::lineaFina(), m_listaHoy);
        auto *fila = new QHBoxLayout(card);
        fila->setContentsMargins(10, 8, 8, 8);
        fila->setSpacing(10);
        auto *icono = Iconos::etiqueta(entrada ? Icono::FlechaAbajo : Icono::FlechaArriba, 18, color, card);
        QColor tinte = color;
        tinte.setAlpha(30);
        icono->setFixedSize(34, 34);
        icono->setAlignment(Qt::AlignCenter);
        CajaEstilo::ponerEstilo(icono, u"background: %1; border-radius: 17px;"_s.arg(tinte.name(QColor::HexArgb)));
        fila->addWidget(icono, 0, Qt::AlignTop);

        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        auto *arriba = new QHBoxLayout;
        arriba->setSpacing(6);
        auto *nombre = CajaEstilo::texto(concepto, 14, 700, AppTheme::textoPrincipal(), card, u"conceptoMovimiento"_s);
        nombre->setWordWrap(false);
        nombre->setMinimumWidth(40);
        // With the Ignored policy the layout disregards the text's width, so a long concept cannot
        // push the payment badge out of the card. The text is cut to 220 px because the final
        // width is not known yet, and the tooltip keeps it whole.
        nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        nombre->setText(nombre->fontMetrics().elidedText(concepto, Qt::ElideRight, 220));
        nombre->setToolTip(concepto);
        arriba->addWidget(nombre, 1);
        QString forma = rowText(mov, u"forma_pago"_s).toUpper();
        // A movement without a payment form is shown as cash; the stored row is not changed.
        if (forma.trimmed().isEmpty())
            forma = u"EFECTIVO"_s;
        auto *badge = CajaEstilo::texto(forma, 10, 700, AppTheme::textoSecundario(), card, u"formaMovimiento"_s);
        badge->setWordWrap(false);
        CajaEstilo::ponerEstilo(badge, u"color: %1; background: %2; border-radius: 6px; padding: 1px 6px;"_s.arg(
                                           AppTheme::textoSecundario().name(), AppTheme::superficieSuave().name()));
        arriba->addWidget(badge, 0);
        col->addLayout(arriba);
        // Most of the card is fixed, but an empty note gets no label at all, so it leaves no blank
        // line between the concept and the hour.
        if (const QString motivo = rowText(mov, u"motivo"_s); !motivo.isEmpty()) {
            auto *m = CajaEstilo::texto(motivo, 12, 400, AppTheme::textoSecundario(), card, u"motivoMovimiento"_s);
            m->setWordWrap(false);
            m->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            m->setText(m->fontMetrics().elidedText(motivo, Qt::ElideRight, 300));
            col->addWidget(m);
        }
        // A date that cannot be parsed gives an empty hour instead of a wrong one. A sealed
        // movement then reads just "En corte cerrado", while one with a valid date reads the hour,
        // a dot and the same words.
        const QDateTime cuando = QDateTime::fromString(rowText(mov, u"fecha"_s), Qt::ISODateWithMs);
        QString pie = cuando.isValid() ? mx.toString(cuando.time(), u"hh:mm a"_s) : QString();
        const bool sellado = rowInt(mov, u"corte_id"_s) > 0;
        if (sellado)
            pie += (pie.isEmpty() ? QString() : u" · "_s) + u"En corte cerrado"_s;
        col->addWidget(CajaEstilo::texto(pie, 11, 500, AppTheme::textoSugerencia(), card, u"horaMovimiento"_s));
        fila->addLayout(col, 1);

        // The sign comes from the movement's type and not from the number: a withdrawal stored as
        // 250 is shown as "-" followed by the formatted 250.
        auto *importe = CajaEstilo::texto((entrada ? u"+"_s : u"-"_s) + movMoneda(monto), 15, 800, color, card,
                                          u"montoMovimiento"_s);
        importe->setWordWrap(false);
        fila->addWidget(importe, 0, Qt::AlignVCenter);
        if (sellado) {
            // The cut counted it; the store refuses the delete, so none is offered.
            auto *candado = Iconos::etiqueta(Icono::Candado, 18, AppTheme::textoSugerencia(), card);
            candado->setObjectName(u"selloCorte"_s);
            candado->setFixedSize(36, 36);
            candado->setAlignment(Qt::AlignCenter);
            candado->setToolTip(u"Ya forma parte de un corte de caja cerrado: no se puede eliminar."_s);
            fila->addWidget(candado, 0, Qt::AlignVCenter);
        } else {
            auto *borrar = new QPushButton(Iconos::icon(Icono::Eliminar, 18, CajaEstilo::rojo()), QString(), card);
            borrar->setObjectName(u"btnEliminarMovimiento"_s);
            borrar->setToolTip(u"Eliminar movimiento"_s);
            borrar->setCursor(Qt::PointingHandCursor);
            borrar->setFixedSize(36, 36);
            CajaEstilo::ponerEstilo(
                borrar,
                u"QPushButton { background: transparent; border: none; border-radius: 18px; "
                "min-height: 36px; max-height: 36px; min-width: 36px; max-width: 36px; padding: 0px; } QPushButton:hover { background: #FEF2F2; }"_s);
            // Captures id, concept and amount by value, because the row variable is gone once the
            // loop moves on and the click comes much later.
            connect(borrar, &QPushButton::clicked, this,
                    [this, id, concepto, monto] { _eliminarMovimiento(id, concepto, monto); });
            fila->addWidget(borrar, 0, Qt::AlignVCenter);
        }
        m_columnaHoy->insertWidget(posicion++, card);
    }
}

// The tab is remembered even while nothing is loaded. Choosing today's tab on the failure page
// only marks it; a later successful retry reads m_tab and opens that page.
void CajaMovimientoDialog::_mostrarTab(int tab)
{
    m_tab = tab;
    _pintar();
    if (m_cargado)
        m_paginas->setCurrentIndex(tab == 0 ? kPaginaCaptura : kPaginaHoy);
}

// Only the concepts depend on the type, so they alone are read again; movements, totals and
// ceiling stay as loaded. If the read fails, the new type is kept and the retry button loads
// everything for it.
void CajaMovimientoDialog::_cambiarTipo(const QString &tipo)
{
    if (tipo == m_tipoActual)
        return;
    m_tipoActual = tipo;
    m_paginas->setCurrentIndex(kPaginaCarga);
    try {
        m_conceptos = DatabaseHelper::instance().caja().getConceptosCaja(m_tipoActual);
    } catch (const std::exception &e) {
        _fallo(e);
        return;
    }
    m_comboConcepto->clear();
    for (const Row &c : std::as_const(m_conceptos))
        m_comboConcepto->addItem(rowText(c, u"nombre"_s), rowInt(c, u"id"_s));
    // Concepts of one type do not apply to the other, so the earlier choice is dropped and the
    // first one of the new list is taken, or none if it is empty.
    m_comboConcepto->setCurrentIndex(m_conceptos.isEmpty() ? -1 : 0);
    _pintar();
    if (m_cargado)
        m_paginas->setCurrentIndex(kPaginaCaptura);
}

void CajaMovimientoDialog::_cambiarForma(const QString &forma)
{
    if (forma == m_formaPago)
        return;
    const QString anterior = m_formaPago;
    m_formaPago = forma;
    try {
        _leerTope();
    } catch (const std::exception &e) {
        // _leerTope reads m_formaPago, so the new form had to be set before the call. When that
        // throws, m_tope still holds the figures of the earlier form, and putting the form back
        // keeps the two consistent.
        m_formaPago = anterior;
        _fallo(e);
        return;
    }
    _pintar();
}

// Checks the amount, then the concept, then for withdrawals the day's ceiling, and writes only
// when all of them pass. Every refusal leaves the form as typed so the user can correct it.
void CajaMovimientoDialog::_guardarMovimiento()
{
    // Ignores a second request while one is under way, and any request after a failed load, when
    // the combo and m_conceptos may not match.
    if (m_guardando || !m_cargado)
        return;
    const std::optional<double> leido = CajaMontos::leer(m_campoMonto->text());
    // Judged in centavos, so a positive amount such as 0.001, which comes to 0 centavos, is
    // refused like zero.
    if (!leido || Dinero::aCentavos(*leido) <= 0) {
        SnackBar::show(this, u"⚠️ Ingrese un monto mayor a $0.00"_s, CajaEstilo::ambar(), 4000);
        m_campoMonto->setFocus();
        return;
    }
    const double monto = *leido;
    const int indice = m_comboConcepto->currentIndex();
    // The index is -1 when the type has no concepts. The upper bound keeps the lookup in
    // m_conceptos within range.
    if (indice < 0 || indice >= m_conceptos.size()) {
        SnackBar::show(this, u"⚠️ Seleccione un concepto para este movimiento"_s, CajaEstilo::ambar(), 4000);
        return;
    }
    const Row concepto = m_conceptos.at(indice);

    m_guardando = true;
    _pintar();
    // The failing paths below call this before they show their message, so the button is usable
    // again. The successful path resets the flag itself, since _cargarDatos repaints anyway.
    const auto terminar = [this] {
        m_guardando = false;
        _pintar();
    };
    CajaDb &caja = DatabaseHelper::instance().caja();
    const bool salida = m_tipoActual == u"salida"_s;
    // Only withdrawals have a ceiling; an entry goes straight to the insert.
    if (salida) {
        Row check;
        try {
            // Asks again with the real amount, because m_tope dates from the last load or change
            // of form and other movements or sales may have been recorded since.
            check = caja.validarSalidaDinero(m_formaPago, monto);
        } catch (const std::exception &e) {
            terminar();
            SnackBar::show(this,
                           u"No se pudo revisar el saldo del día. "_s + mensajeParaUsuario(e, u"Intenta de nuevo."_s),
                           CajaEstilo::rojo());
            return;
        }
        if (!rowBool(check, u"valido"_s)) {
            const bool efectivo = esFormaEfectivo(m_formaPago);
            const double maximo = rowDouble(check, u"maximoPermitido"_s);
            // The figures quoted in the message follow the payment form: cash sales and cash
            // withdrawals for a cash movement, the totals of the day for the others.
            const double vendido = rowDouble(check, efectivo ? u"ventasEfectivoDia"_s : u"ventasTotalesDia"_s);
            const double retirado = rowDouble(check, efectivo ? u"salidasEfectivoPrevias"_s : u"totalSalidasPrevias"_s);
            QString mensaje;
            // Tells three refusals apart. A maximum of 300 against an amount of 400 means the
            // amount is too high; a maximum of 0 with 500 sold means the sales are used up; a
            // maximum of 0 with nothing sold means there is nothing to withdraw from.
            if (maximo > 0)
                mensaje = u"⚠️ El monto ("_s + movMoneda(monto) + u") supera las ventas disponibles del día ("_s +
                          movMoneda(maximo) + u"). No es posible retirar más dinero del vendido."_s;
            else if (vendido > 0)
                mensaje = u"⛔ Saldo de ventas agotado: Se vendieron "_s + movMoneda(vendido) +
                          u" y ya se retiraron "_s + movMoneda(retirado) + u"."_s;
            else
                mensaje = u"⛔ No se pueden registrar salidas: No hay ventas registradas en el día ("_s +
                          movMoneda(vendido) + u")."_s;
            terminar();
            SnackBar::show(this, mensaje, CajaEstilo::rojo());
            m_campoMonto->setFocus();
            return;
        }
    }
    try {
        // The amount has no sign, since tipo carries the direction. The concept's name is stored
        // next to its id, and today's list takes the name from the movement row without looking up
        // the concept.
        caja.insertMovimientoCaja(Row{{u"tipo"_s, m_tipoActual},
                                      {u"concepto_id"_s, rowInt(concepto, u"id"_s)},
                                      {u"concepto_nombre"_s, rowText(concepto, u"nombre"_s)},
                                      {u"monto"_s, monto},
                                      {u"forma_pago"_s, m_formaPago},
                                      {u"motivo"_s, m_campoMotivo->toPlainText().trimmed()},
                                      {u"fecha"_s, Clock::nowIso()},
                                      {u"usuario"_s, u"Cajero / Mostrador"_s}});
    } catch (const std::exception &e) {
        terminar();
        SnackBar::show(this, u"Error al guardar movimiento: "_s + mensajeParaUsuario(e), CajaEstilo::rojo());
        return;
    }
    // The fields are emptied only after the insert has succeeded, so a failed save keeps the typed
    // amount and note for another try.
    m_campoMonto->clear();
    m_campoMotivo->clear();
    m_guardando = false;
    // Set before the reload because _cargarDatos picks the page from m_tab, so the user lands on
    // today's list with the new movement in it. m_guardando has to be cleared beforehand as well,
    // or the repaint would leave the button disabled.
    m_tab = 1;
    _cargarDatos();
    SnackBar::show(this,
                   salida ? u"✅ Salida de dinero registrada: "_s + movMoneda(monto)
                          : u"✅ Ingreso de dinero registrado: "_s + movMoneda(monto),
                   salida ? CajaEstilo::rojo() : CajaEstilo::verde());
}

// Only the id reaches the store; concept and amount serve the question, so the user can see which
// movement is about to go. Declining changes nothing and reads nothing.
void CajaMovimientoDialog::_eliminarMovimiento(qint64 id, const QString &concepto, double monto)
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Eliminar movimiento?"_s;
    pregunta.texto = u"¿Deseas anular el registro de "_s + concepto + u" por "_s + movMoneda(monto) + u"?"_s;
    pregunta.aceptar = u"Eliminar"_s;
    pregunta.destructiva = true;
    pregunta.icono = Iconos::glifo(Icono::Eliminar);
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    try {
        DatabaseHelper::instance().caja().deleteMovimientoCaja(id);
    } catch (const std::exception &e) {
        SnackBar::show(this, u"No se pudo eliminar el movimiento. "_s + mensajeParaUsuario(e, u"Intenta de nuevo."_s),
                       CajaEstilo::rojo());
        // The list is read again after a refusal too, since the movement may have been sealed by a
        // cut or removed after the list was drawn.
        _cargarDatos();
        return;
    }
    _cargarDatos();
    SnackBar::show(this, u"Movimiento eliminado correctamente"_s, QColor(0x32, 0x32, 0x32), 4000);
}

// Opens the catalogue for the current type and returns at once, because open() does not wait for
// the dialog to close. The concepts are reloaded through the callback it is given and once more
// when it finishes.
void CajaMovimientoDialog::_abrirCatalogoConceptos()
{
    // The catalogue keeps the callback for as long as it likes, so it holds a guarded pointer,
    // which turns null if this dialog is destroyed first.
    QPointer<CajaMovimientoDialog> self(this);
    auto *catalogo = new CatalogoConceptosDialog(this, m_tipoActual, [self] {
        if (self)
            self->_cargarDatos();
    });
    // Nothing here keeps a pointer to the catalogue after open(), so it has to delete itself on
    // closing; otherwise each visit would leave one more hidden child until this dialog goes.
    catalogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(catalogo, &QDialog::finished, this, [this] { _cargarDatos(); });
    catalogo->open();
}
