/*
 * Runs the till's cash cut: shows the figures of the open shift, compares the cash counted by hand
 * with the cash expected, and closes the shift in the database. The data comes in as one row from
 * the caja database; it is kept in m_resumen, and the painting methods redraw the labels from it
 * and from a few state flags. A close stores the cut first, then reloads the new shift, then tries
 * the cloud backup if that is switched on, and prints the ticket last. Backup and print answer
 * through callbacks that may arrive after the dialog is gone, so they hold a guarded pointer to
 * it. A second view lists earlier cuts and hands one back for reprinting.
 */
#include "features/tienda_pos/presentation/corte_caja_dialog.h"

#include "backup/respaldo_servicio.h"
#include "database/caja/caja_db.h"
#include "database/caja/caja_types.h"
#include "database/database_helper.h"
#include "features/tienda_pos/presentation/caja_estilo.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_historial_vista.h"
#include "features/tienda_pos/services/caja_montos.h"
#include "features/tienda_pos/services/corte_ticket.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The switch of the automatic cloud backup at the cash cut, kept per PC.

// A reprint or pre-cut told only when its dialog could not open (a cancel says nothing).
std::function<void(PlatformResult<bool>)> avisoDeImpresion(QWidget *pantalla, const QString &inicio)
{
    // The callback keeps a QPointer because the answer may come after the screen was destroyed;
    // the pointer is then null and nothing is shown. A result with ok set passes silently whether
    // its value is true or false, so a cancelled print gives no message.
    return [pantalla = QPointer<QWidget>(pantalla), inicio](const PlatformResult<bool> &r) {
        if (r.ok || !pantalla)
            return;
        qWarning() << "Impresión de corte:" << r.error;
        SnackBar::show(pantalla, inicio + u"Intenta de nuevo."_s, CajaEstilo::rojo());
    };
}
constexpr int kCorteAnchoMaximo = 580;
constexpr int kCorteAltoMaximo = 760;

QString corteMoneda(double pesos)
{
    return FormatoMx::moneda(pesos);
}

// The field's red frame of the theme, polished again only when it changes.
void marcarError(QWidget *campo, bool error)
{
    // A property that was never set reads as false, so a first call with false leaves the field
    // untouched. This check runs on each keystroke, and without it the field would be restyled
    // every time.
    if (campo->property("error").toBool() == error)
        return;
    campo->setProperty("error", error);
    // Qt does not evaluate property selectors again when a dynamic property changes. Without the
    // unpolish and polish pair the frame would keep its old colour.
    campo->style()->unpolish(campo);
    campo->style()->polish(campo);
}

// The two-way switch's segments: the shown one filled.
void corteSegmento(QPushButton *b, bool elegido)
{
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; min-height: 36px; "
                     "min-width: 0px; padding: 0px 8px; font-size: 13px; font-weight: 700; }"_s.arg(
                         elegido ? u"white"_s : AppTheme::superficieSuave().name(),
                         elegido ? AppTheme::primario().name() : AppTheme::textoSecundario().name()));
}
} // namespace

// The widgets are built empty here and filled at the end by _cargarCorteDelDia. That load writes
// to labels, buttons and pages made earlier in this constructor, so it has to stay the last step.
CorteCajaDialog::CorteCajaDialog(QWidget *parent) : DialogoSuperpuesto(parent)
{
    // Enter stays with the field it is typed in; it never closes the dialog.
    setEnterEnLosCampos(true);
    setObjectName(u"corteCajaDialog"_s);
    setWindowTitle(u"Corte de Caja"_s);
    QFrame *card = panel();
    card->setObjectName(u"panelCorteCaja"_s);
    card->setStyleSheet(u"QFrame#panelCorteCaja { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(Iconos::baldosa(Icono::Billetera, 24, AppTheme::primario(), 44, 12, card));
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    titulos->addWidget(
        CajaEstilo::texto(u"Corte de Caja del Día"_s, 19, 800, AppTheme::textoPrincipal(), card, u"tituloCorte"_s));
    m_subtitulo = CajaEstilo::texto(QString(), 12, 500, AppTheme::textoSecundario(), card, u"subtituloCorte"_s, true);
    titulos->addWidget(m_subtitulo);
    header->addLayout(titulos, 1);
    auto *cerrar = CajaEstilo::botonCerrar(card);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(cerrar, 0, Qt::AlignTop);
    column->addLayout(header);

    m_btnTurno = new QPushButton(u"Turno Actual (Abierto)"_s, card);
    m_btnTurno->setObjectName(u"btnVistaTurno"_s);
    m_btnHistorial = new QPushButton(u"Historial de Cortes"_s, card);
    m_btnHistorial->setObjectName(u"btnVistaHistorial"_s);
    // The two buttons carry the view numbers that _cambiarVista compares with m_vista: 0 is the
    // open shift and 1 is the history.
    auto *selector = CajaEstilo::barraSegmentos(u"selectorVista"_s, {m_btnTurno, m_btnHistorial}, card);
    connect(m_btnTurno, &QPushButton::clicked, this, [this] { _cambiarVista(0); });
    connect(m_btnHistorial, &QPushButton::clicked, this, [this] { _cambiarVista(1); });
    column->addWidget(selector);

    m_paginas = new QStackedWidget(card);
    // Pages go in as loading, shift, history and failure. The kPagina constants given to
    // setCurrentIndex have to match this order, so a page added in between shifts the ones after
    // it.
    m_paginas->addWidget(paginaCargando(m_paginas));
    m_paginas->addWidget(_buildVistaTurno());
    m_historial = new CorteHistorialVista(m_paginas);
    // The history view passes the row of the chosen cut back to the dialog, so reprints go through
    // the same ticket code as the print that follows a close.
    m_historial->onReimprimir = [this](const Row &corte) { _reimprimir(corte); };
    m_paginas->addWidget(m_historial);
    m_paginas->addWidget(_buildFallo());
    column->addWidget(m_paginas, 1);

    corteSegmento(m_btnTurno, true);
    corteSegmento(m_btnHistorial, false);
    _cargarCorteDelDia();
}

QRect CorteCajaDialog::geometriaPanel(const QSize &area) const
{
    return centrado(area, kCorteAnchoMaximo, kCorteAltoMaximo, 12);
}

// The page shown in place of the figures when the shift cannot be read. Its label is kept in a
// member because _cargarCorteDelDia rewrites it with the reason, and the retry button runs that
// same load again.
QWidget *CorteCajaDialog::_buildFallo()
{
    auto *w = new QWidget(m_paginas);
    auto *column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(Iconos::etiqueta(Icono::Error, 48, CajaEstilo::rojo(), w), 0, Qt::AlignHCenter);
    m_textoFallo = CajaEstilo::texto(u"No se pudieron cargar las cifras del turno."_s, 15, 700,
                                     AppTheme::textoPrincipal(), w, u"textoFalloCorte"_s, true);
    m_textoFallo->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_textoFallo);
    auto *reintentar = CajaEstilo::boton(Icono::Recargar, u"Reintentar"_s, u"btnReintentarCorte"_s,
                                         AppTheme::primario(), Qt::white, w);
    connect(reintentar, &QPushButton::clicked, this, [this] { _cargarCorteDelDia(); });
    column->addWidget(reintentar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return w;
}

// Builds one line with icon, payment form and amount. `nombre` becomes the object name of the
// amount label, not of the row, and _pintar uses it to find the label. The row itself is returned
// so that a caller can keep it and hide it when its figure is zero.
QWidget *CorteCajaDialog::_buildMetodoRow(const QString &etiqueta, const QString &nombre, Icono icono,
                                          const QColor &color, QWidget *parent)
{
    auto *fila = CajaEstilo::caja(u"filaMetodo"_s, Qt::white, AppTheme::lineaFina(), parent, 10);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(10);
    row->addWidget(Iconos::baldosa(icono, 16, color, 28, 8, fila));
    auto *nombreMetodo = CajaEstilo::texto(etiqueta, 13, 500, AppTheme::textoPrincipal(), fila);
    // One line; on a narrow dialog it gives way to the amount instead of widening the row.
    nombreMetodo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(nombreMetodo, 1);
    auto *monto = CajaEstilo::texto(QString(), 14, 700, AppTheme::textoPrincipal(), fila, nombre);
    // The amount stays on one line and keeps its full width, while the name beside it takes
    // whatever is left.
    monto->setWordWrap(false);
    monto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(monto);
    return fila;
}

// Lays out the shift page with empty texts; no figure is read here. Labels that only need a new
// text are found later by object name, and only widgets that also change style, visibility or
// state are kept in members. The names given here must therefore match those used in _pintar.
QWidget *CorteCajaDialog::_buildVistaTurno()
{
    auto *scroll = CajaEstilo::pagina(m_paginas);
    auto *vista = new QWidget(scroll);
    // In place before it fills: moving a filled page into the scroll area costs as much again.
    scroll->setWidget(vista);
    vista->setObjectName(u"vistaTurno"_s);
    vista->setStyleSheet(u"QWidget#vistaTurno { background: white; }"_s);
    auto *column = new QVBoxLayout(vista);
    column->setContentsMargins(0, 0, 6, 4);
    column->setSpacing(10);

    // 1. What the close would do.
    auto *banner = CajaEstilo::caja(u"bannerTurno"_s, QColor(0xFF, 0xFB, 0xEB), QColor(0xFD, 0xE6, 0x8A), vista);
    auto *bannerFila = new QHBoxLayout(banner);
    bannerFila->setContentsMargins(12, 8, 12, 8);
    m_banner = CajaEstilo::texto(QString(), 12, 600, AppTheme::textoPrincipal(), banner, u"textoBanner"_s, true);
    bannerFila->addWidget(m_banner, 1);
    column->addWidget(banner);

    // 2. The cash the drawer should hold, and the terms it is made of.
    auto *esperado = CajaEstilo::caja(u"tarjetaEsperado"_s, AppTheme::primario(), AppTheme::primario(), vista, 16);
    auto *esperadoColumna = new QVBoxLayout(esperado);
    esperadoColumna->setContentsMargins(16, 12, 16, 12);
    esperadoColumna->setSpacing(2);
    esperadoColumna->addWidget(
        CajaEstilo::texto(u"EFECTIVO ESPERADO EN CAJÓN"_s, 11, 700, AppTheme::menta(), esperado));
    esperadoColumna->addWidget(CajaEstilo::texto(QString(), 30, 800, Qt::white, esperado, u"efectivoEsperado"_s));
    esperadoColumna->addWidget(
        CajaEstilo::texto(QString(), 11, 500, QColor(0xD1, 0xE7, 0xDD), esperado, u"terminosEsperado"_s, true));
    column->addWidget(esperado);

    // 3. Entries and withdrawals, every payment form.
    auto *totales = new QHBoxLayout;
    totales->setSpacing(10);
    // Captures by reference, which holds because the lambda is only called inside this method,
    // while `totales` and `vista` still exist. The stretch of 1 gives both cards the same share of
    // the row.
    const auto tarjetaTotal = [&](const QString &titulo, const QString &nombre, const QColor &color) {
        auto *t = CajaEstilo::caja(u"tarjetaTotal"_s, Qt::white, AppTheme::lineaFina(), vista);
        auto *c = new QVBoxLayout(t);
        c->setContentsMargins(12, 8, 12, 8);
        c->setSpacing(0);
        c->addWidget(CajaEstilo::texto(titulo, 12, 600, AppTheme::textoSecundario(), t));
        c->addWidget(CajaEstilo::texto(QString(), 17, 800, color, t, nombre));
        totales->addWidget(t, 1);
    };
    tarjetaTotal(u"Ingresos / Fondo"_s, u"totalEntradas"_s, CajaEstilo::verde());
    tarjetaTotal(u"Salidas / Gastos"_s, u"totalSalidas"_s, CajaEstilo::rojo());
    column->addLayout(totales);

    // Makes a section heading from two named labels. The title takes the free width and may wrap;
    // the count keeps to one line at the right edge.
    const auto encabezado = [&](const QString &nombreTitulo, const QString &nombreCuenta) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(CajaEstilo::texto(QString(), 14, 700, AppTheme::textoPrincipal(), vista, nombreTitulo, true),
                        1);
        auto *cuenta = CajaEstilo::texto(QString(), 12, 600, AppTheme::textoSecundario(), vista, nombreCuenta);
        cuenta->setWordWrap(false);
        cuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fila->addWidget(cuenta);
        column->addSpacing(4);
        column->addLayout(fila);
    };
    // 4. Counter sales.
    encabezado(u"tituloVentas"_s, u"ticketsVentas"_s);
    column->addWidget(
        _buildMetodoRow(u"Ventas en Efectivo"_s, u"montoVentasEfectivo"_s, Icono::Pagos, CajaEstilo::verde(), vista));
    column->addWidget(_buildMetodoRow(u"Tarjetas (Débito/Crédito)"_s, u"montoVentasTarjeta"_s, Icono::Tarjeta,
                                      CajaEstilo::azul(), vista));
    column->addWidget(_buildMetodoRow(u"Transferencias SPEI"_s, u"montoVentasTransferencia"_s, Icono::Banco,
                                      QColor(0x7C, 0x3A, 0xED), vista));
    // Credit brings no money: its own line, never in the drawer's figure.
    m_filaVentasCredito = _buildMetodoRow(u"Ventas a Crédito (sin cobro)"_s, u"montoVentasCredito"_s, Icono::Recibo,
                                          CajaEstilo::ambar(), vista);
    column->addWidget(m_filaVentasCredito);

    // 5. Workshop payments.
    encabezado(u"tituloTaller"_s, u"pagosTaller"_s);
    column->addWidget(
        _buildMetodoRow(u"Taller en Efectivo"_s, u"montoTallerEfectivo"_s, Icono::Pagos, CajaEstilo::verde(), vista));
    column->addWidget(
        _buildMetodoRow(u"Taller en Tarjetas"_s, u"montoTallerTarjeta"_s, Icono::Tarjeta, CajaEstilo::azul(), vista));
    column->addWidget(_buildMetodoRow(u"Taller en Transferencias"_s, u"montoTallerTransferencia"_s, Icono::Banco,
                                      QColor(0x7C, 0x3A, 0xED), vista));
    m_filaTallerCredito = _buildMetodoRow(u"Taller a Crédito (sin cobro)"_s, u"montoTallerCredito"_s, Icono::Recibo,
                                          CajaEstilo::ambar(), vista);
    column->addWidget(m_filaTallerCredito);

    // 6. Payments on credit accounts: their cash is in the drawer, their own lines say so.
    m_seccionCredito = new QWidget(vista);
    auto *credito = new QVBoxLayout(m_seccionCredito);
    credito->setContentsMargins(0, 4, 0, 0);
    credito->setSpacing(10);
    {
        auto *fila = new QHBoxLayout;
        fila->addWidget(CajaEstilo::texto(QString(), 14, 700, AppTheme::textoPrincipal(), m_seccionCredito,
                                          u"tituloCredito"_s, true),
                        1);
        auto *cuenta =
            CajaEstilo::texto(QString(), 12, 600, AppTheme::textoSecundario(), m_seccionCredito, u"pagosCredito"_s);
        cuenta->setWordWrap(false);
        fila->addWidget(cuenta);
        credito->addLayout(fila);
    }
    credito->addWidget(_buildMetodoRow(u"Abonos en Efectivo"_s, u"montoCreditoEfectivo"_s, Icono::Pagos,
                                       CajaEstilo::verde(), m_seccionCredito));
    credito->addWidget(_buildMetodoRow(u"Abonos con Tarjeta"_s, u"montoCreditoTarjeta"_s, Icono::Tarjeta,
                                       CajaEstilo::azul(), m_seccionCredito));
    credito->addWidget(_buildMetodoRow(u"Abonos por Transferencia"_s, u"montoCreditoTransferencia"_s, Icono::Banco,
                                       QColor(0x7C, 0x3A, 0xED), m_seccionCredito));
    column->addWidget(m_seccionCredito);

    // 7. The count.
    auto *arqueo = CajaEstilo::caja(u"cajaArqueo"_s, AppTheme::fondoPagina(), AppTheme::lineaFina(), vista, 14);
    auto *arqueoColumna = new QVBoxLayout(arqueo);
    arqueoColumna->setContentsMargins(12, 10, 12, 12);
    arqueoColumna->setSpacing(8);
    arqueoColumna->addWidget(CajaEstilo::texto(u"Arqueo de Cajón (Efectivo Físico Contado)"_s, 14, 700,
                                               AppTheme::textoPrincipal(), arqueo, {}, true));
    auto *conteo = new QHBoxLayout;
    conteo->setSpacing(10);
    auto *campo = new QVBoxLayout;
    campo->setSpacing(4);
    campo->addWidget(CajaEstilo::texto(u"Efectivo Físico Contado en Caja"_s, 12, 600, AppTheme::textoSecundario(),
                                       arqueo, {}, true));
    m_campoEfectivo = new QLineEdit(arqueo);
    m_campoEfectivo->setObjectName(u"campoEfectivoContado"_s);
    // This is only a hint for on-screen keyboards and blocks nothing typed on a real one. Whether
    // the text is an amount is decided by CajaMontos::leer in _onEfectivoEditado.
    m_campoEfectivo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_campoEfectivo->addAction(Iconos::icon(Icono::Dinero, 18, AppTheme::textoSecundario()),
                               QLineEdit::LeadingPosition);
    m_campoEfectivo->setFont(AppTheme::fuente(18, 700));
    m_campoEfectivo->setStyleSheet(u"QLineEdit { padding: 8px 10px; border-radius: 10px; font-size: 18px; }"_s);
    // textChanged also fires when the program calls setText, not just when someone types.
    // _cargarCorteDelDia raises m_escribiendoCampo around its own write so that the slot can tell
    // the two apart.
    connect(m_campoEfectivo, &QLineEdit::textChanged, this, &CorteCajaDialog::_onEfectivoEditado);
    campo->addWidget(m_campoEfectivo);
    conteo->addLayout(campo, 3);
    auto *cuadre = CajaEstilo::caja(u"cajaCuadre"_s, Qt::white, AppTheme::lineaFina(), arqueo, 10);
    // The field and this box share the row 3 to 2. With 300 pixels to share, the box gets 120;
    // with 250 it would get 100, and the minimum of 110 takes over.
    cuadre->setMinimumWidth(110);
    auto *cuadreColumna = new QVBoxLayout(cuadre);
    cuadreColumna->setContentsMargins(10, 6, 10, 6);
    cuadreColumna->setSpacing(0);
    m_cuadreTitulo = CajaEstilo::texto(QString(), 12, 700, CajaEstilo::verde(), cuadre, u"cuadreTitulo"_s);
    m_cuadreValor = CajaEstilo::texto(QString(), 15, 800, CajaEstilo::verde(), cuadre, u"cuadreValor"_s);
    m_cuadreTitulo->setAlignment(Qt::AlignHCenter);
    m_cuadreValor->setAlignment(Qt::AlignHCenter);
    cuadreColumna->addWidget(m_cuadreTitulo);
    cuadreColumna->addWidget(m_cuadreValor);
    conteo->addWidget(cuadre, 2);
    arqueoColumna->addLayout(conteo);
    arqueoColumna->addWidget(
        CajaEstilo::texto(u"Observaciones del corte (opcional)"_s, 12, 600, AppTheme::textoSecundario(), arqueo));
    m_campoObservaciones = new QLineEdit(arqueo);
    m_campoObservaciones->setObjectName(u"campoObservaciones"_s);
    m_campoObservaciones->setPlaceholderText(u"Ej. Retiro parcial de $2,000 para depósito bancario..."_s);
    m_campoObservaciones->setStyleSheet(u"QLineEdit { padding: 8px 10px; border-radius: 10px; }"_s);
    arqueoColumna->addWidget(m_campoObservaciones);
    column->addWidget(arqueo);

    // 8. The pre-cut, a movement, a backup by hand (the close is in the foot).
    m_btnCerrarCorte = new QPushButton(m_paginas);
    m_btnCerrarCorte->setObjectName(u"btnCerrarCorte"_s);
    m_btnCerrarCorte->setCursor(Qt::PointingHandCursor);
    // Its long text must not widen the page past a small window (it is cut there instead).
    m_btnCerrarCorte->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_btnCerrarCorte, &QPushButton::clicked, this, [this] {
        // Covers the time from the confirmation until the ticket is dealt with, so one shift
        // cannot start a second close from here.
        if (m_cerrando)
            return;
        // The button stays enabled on a closed shift, so a click explains why there is nothing to
        // close instead of being ignored.
        if (!pendiente()) {
            SnackBar::show(this, u"El corte de este turno ya fue cerrado y no existen operaciones pendientes."_s,
                           QColor(0x4B, 0x55, 0x63), 4000);
            return;
        }
        _confirmarYCerrarCorte();
    });

    auto *pareja = new QHBoxLayout;
    pareja->setSpacing(10);
    auto *preCorte = CajaEstilo::boton(Icono::Imprimir, u"Imprimir Pre-Corte"_s, u"btnPreCorte"_s, Qt::white,
                                       AppTheme::primario(), vista, 44);
    connect(preCorte, &QPushButton::clicked, this, &CorteCajaDialog::_imprimirPreCorte);
    auto *movimiento = CajaEstilo::boton(Icono::FlechaArriba, u"Ingreso / Gasto"_s, u"btnIngresoGasto"_s, Qt::white,
                                         CajaEstilo::rojo(), vista, 44);
    connect(movimiento, &QPushButton::clicked, this, &CorteCajaDialog::_abrirIngresoGasto);
    // With the width hint ignored and an equal stretch, both buttons take half the row whatever
    // the length of their texts.
    for (QPushButton *b : {preCorte, movimiento}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        pareja->addWidget(b, 1);
    }
    column->addLayout(pareja);

    m_btnRespaldar = CajaEstilo::boton(Icono::SubirNube, u"Respaldar Base de Datos en la Nube"_s, u"btnRespaldar"_s,
                                       QColor(0xEF, 0xF6, 0xFF), CajaEstilo::azul(), vista, 44);
    m_btnRespaldar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_btnRespaldar, &QPushButton::clicked, this, &CorteCajaDialog::_respaldarCorteNube);
    column->addWidget(m_btnRespaldar);
    column->addStretch(1);

    // The figures scroll; the close stays below them, in sight on a 768-pixel screen.
    return CajaEstilo::paginaConPie(scroll, m_btnCerrarCorte, m_paginas);
}

// The painting, the difference and the confirmation all read their money figures here, from the
// same loaded row. They cannot disagree with each other until the next load replaces it.
double CorteCajaDialog::cifra(const QString &clave) const
{
    return rowDouble(m_resumen, clave);
}

bool CorteCajaDialog::pendiente() const
{
    // Two conditions must hold: the figures were loaded, and the row says the shift is not empty.
    // The fallback of true makes a row without the flag count as empty, so missing data never
    // offers a close.
    return m_cargado && !rowBool(m_resumen, u"turnoVacio"_s, true);
}

// Reads the shift again and redraws everything. It runs at opening, on retry, on return from the
// history, after a movement and after a close. On success m_cargado is true and m_resumen holds
// the row; on failure m_cargado is false and the row is empty, and other methods rely on that
// pair.
void CorteCajaDialog::_cargarCorteDelDia()
{
    m_paginas->setCurrentIndex(kPaginaCarga);
    try {
        m_resumen = DatabaseHelper::instance().caja().getResumenTurnoActual();
    } catch (const std::exception &e) {
        // No figure at all rather than old or zero ones: the close needs the shift as it is.
        m_cargado = false;
        m_resumen.clear();
        m_textoFallo->setText(u"No se pudieron cargar las cifras del turno. "_s +
                              mensajeParaUsuario(e, u"Intenta de nuevo."_s));
        if (m_vista == 0)
            m_paginas->setCurrentIndex(kPaginaFallo);
        m_subtitulo->clear();
        return;
    }
    m_cargado = true;
    // A count typed by the cashier survives a reload. If 1480 was typed and a withdrawal is then
    // recorded, the field keeps 1480 and only the difference changes. While nothing was typed, the
    // field follows the expected cash instead.
    if (!m_efectivoEditado) {
        // The field and the figure the close sends start equal: no less than 0, as typed
        // cash can never be.
        const double inicial = std::max(0.0, Dinero::redondear(cifra(u"efectivoEsperadoEnCaja"_s)));
        m_efectivoContado = inicial;
        // Without this flag the setText below would reach _onEfectivoEditado and mark the count as
        // typed by hand. Later reloads would then stop updating the field.
        m_escribiendoCampo = true;
        m_campoEfectivo->setText(inicial > 0 ? CajaMontos::paraCampo(inicial) : u"0.00"_s);
        m_escribiendoCampo = false;
    }
    _pintar();
    if (m_vista == 0)
        m_paginas->setCurrentIndex(kPaginaTurno);
}

// Redraws the page from m_resumen, m_efectivoContado, m_cerrando and m_respaldando, and reads
// nothing from the database. Code that changes one of the two flags has to call it, or the buttons
// keep their old text and state.
void CorteCajaDialog::_pintar()
{
    const QString apertura = rowText(m_resumen, u"fechaApertura"_s);
    if (!apertura.isEmpty()) {
        const QString legible = FormatoMx::fechaHoraDeIso(apertura);
        // If the stored date cannot be turned into a readable one, the raw text is shown, so the
        // opening time is never left blank.
        m_subtitulo->setText(u"Turno abierto desde: "_s + (legible.isEmpty() ? apertura : legible));
    } else {
        m_subtitulo->setText(u"Fecha: "_s + FormatoMx::fecha(Clock::today()) + u" · Cierre de Turno y Arqueo"_s);
    }

    const bool hayPendiente = pendiente();
    // The coloured frame is the parent of the text label. Its style rule selects by the object
    // name bannerTurno, so renaming the frame would drop its colours.
    auto *banner = m_banner->parentWidget();
    CajaEstilo::ponerEstilo(
        banner, hayPendiente
                    ? u"QFrame#bannerTurno { background: #FFFBEB; border: 1px solid #FDE68A; border-radius: 12px; }"_s
                    : u"QFrame#bannerTurno { background: #F3F4F6; border: 1px solid #E5E7EB; border-radius: 12px; }"_s);
    m_banner->setText(
        hayPendiente
            ? u"Turno abierto con operaciones pendientes de corte. Al cerrar, quedará sellado en la base de datos y no se podrá re-cerrar."_s
            : u"🔒 Turno formalmente cerrado. El corte del día ya fue registrado y no hay ventas pendientes."_s);

    // Finds a label by object name and skips it when there is none. A name misspelt here or in
    // _buildVistaTurno gives no error; the label just stays empty.
    const auto poner = [this](const QString &nombre, const QString &valor) {
        if (auto *l = findChild<QLabel *>(nombre))
            l->setText(valor);
    };
    poner(u"efectivoEsperado"_s, corteMoneda(cifra(u"efectivoEsperadoEnCaja"_s)));
    // This line explains the expected cash but does not calculate it: the total above comes ready
    // from the loaded row. A new cash source in that total also needs its term here, or the terms
    // shown would no longer add up to it.
    QString terminos = u"Entradas ("_s + corteMoneda(cifra(u"entradasEfectivo"_s)) + u") + Ventas efvo ("_s +
                       corteMoneda(cifra(u"ventasEfectivo"_s)) + u") + Taller efvo ("_s +
                       corteMoneda(cifra(u"tallerEfectivo"_s)) + u")"_s;
    // The term appears only when credit payments brought cash, which keeps the line short in a
    // shop that had none.
    if (cifra(u"creditoEfectivo"_s) != 0)
        terminos += u" + Abonos crédito efvo ("_s + corteMoneda(cifra(u"creditoEfectivo"_s)) + u")"_s;
    terminos += u" - Gastos ("_s + corteMoneda(cifra(u"salidasEfectivo"_s)) + u")"_s;
    // The initial fund stands after a dot and without a plus sign: it is given as information, not
    // as one more term to add.
    if (cifra(u"fondoInicial"_s) > 0)
        terminos += u" · Fondo inicial: "_s + corteMoneda(cifra(u"fondoInicial"_s));
    poner(u"terminosEsperado"_s, terminos);
    poner(u"totalEntradas"_s, corteMoneda(cifra(u"totalEntradas"_s)));
    poner(u"totalSalidas"_s, corteMoneda(cifra(u"totalSalidas"_s)));

    poner(u"tituloVentas"_s, u"Ventas Mostrador ("_s + corteMoneda(cifra(u"totalVentasCobrado"_s)) + u")"_s);
    QString tickets = ConteoTexto::conteo(rowInt(m_resumen, u"ticketsCompletados"_s), u"cobrado"_s, u"cobrados"_s);
    // Two cancelled tickets add \" · 2 canc.\" after the count of paid ones; with none, nothing is
    // added.
    if (const qint64 canc = rowInt(m_resumen, u"ticketsCancelados"_s); canc > 0)
        tickets += u" · "_s + QString::number(canc) + u" canc."_s;
    poner(u"ticketsVentas"_s, tickets);
    poner(u"montoVentasEfectivo"_s, corteMoneda(cifra(u"ventasEfectivo"_s)));
    poner(u"montoVentasTarjeta"_s, corteMoneda(cifra(u"ventasTarjeta"_s)));
    poner(u"montoVentasTransferencia"_s, corteMoneda(cifra(u"ventasTransferencia"_s)));
    poner(u"montoVentasCredito"_s, corteMoneda(cifra(u"ventasCredito"_s)));
    // The line disappears when no sale was made on credit. The workshop's credit line below
    // follows the same rule.
    m_filaVentasCredito->setVisible(cifra(u"ventasCredito"_s) != 0);

    poner(u"tituloTaller"_s, u"Cobros Taller / OT ("_s + corteMoneda(cifra(u"totalTallerCobrado"_s)) + u")"_s);
    poner(u"pagosTaller"_s, ConteoTexto::conteo(rowInt(m_resumen, u"abonosTallerCount"_s), u"pago"_s, u"pagos"_s));
    poner(u"montoTallerEfectivo"_s, corteMoneda(cifra(u"tallerEfectivo"_s)));
    poner(u"montoTallerTarjeta"_s, corteMoneda(cifra(u"tallerTarjeta"_s)));
    poner(u"montoTallerTransferencia"_s, corteMoneda(cifra(u"tallerTransferencia"_s)));
    poner(u"montoTallerCredito"_s, corteMoneda(cifra(u"tallerCredito"_s)));
    m_filaTallerCredito->setVisible(cifra(u"tallerCredito"_s) != 0);

    // The section depends on the number of payments, not on their sum, so it shows as soon as
    // there is one payment, whatever its amount.
    const qint64 abonos = rowInt(m_resumen, u"abonosCreditoCount"_s);
    m_seccionCredito->setVisible(abonos > 0);
    poner(u"tituloCredito"_s,
          u"Abonos a Cuentas de Crédito ("_s + corteMoneda(cifra(u"totalCreditoCobrado"_s)) + u")"_s);
    poner(u"pagosCredito"_s, ConteoTexto::conteo(abonos, u"pago"_s, u"pagos"_s));
    poner(u"montoCreditoEfectivo"_s, corteMoneda(cifra(u"creditoEfectivo"_s)));
    poner(u"montoCreditoTarjeta"_s, corteMoneda(cifra(u"creditoTarjeta"_s)));
    poner(u"montoCreditoTransferencia"_s, corteMoneda(cifra(u"creditoTransferencia"_s)));

    _pintarDiferencia();

    // A close in progress decides text and state before the pending check does. This matters after
    // the cut is stored: the new shift is already loaded, but the button stays blocked until the
    // backup and the ticket are done.
    if (m_cerrando) {
        m_btnCerrarCorte->setText(u"Procesando Cierre de Turno..."_s);
        m_btnCerrarCorte->setIcon(QIcon());
        m_btnCerrarCorte->setEnabled(false);
    } else {
        m_btnCerrarCorte->setEnabled(true);
        m_btnCerrarCorte->setText(hayPendiente ? u"🖨️ CERRAR CORTE DEL DÍA E IMPRIMIR TICKET"_s
                                               : u"🔒 TURNO YA CERRADO (SIN OPERACIONES)"_s);
        m_btnCerrarCorte->setIcon(Iconos::icon(hayPendiente ? Icono::Palomita : Icono::Candado, 20,
                                               hayPendiente ? Qt::white : AppTheme::textoSecundario()));
    }
    // The base colour depends only on whether something is pending. The disabled rule in the style
    // supplies the lighter green while a close is running.
    const QColor fondo = hayPendiente ? CajaEstilo::verde() : AppTheme::lineaFina();
    CajaEstilo::ponerEstilo(
        m_btnCerrarCorte,
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; min-height: 50px; "
        "min-width: 0px; padding: 0px 12px; font-size: 13px; font-weight: 800; } QPushButton:disabled { background: %3; }"_s
            .arg(fondo.name(), hayPendiente ? u"white"_s : AppTheme::textoSecundario().name(),
                 CajaEstilo::verde().lighter(140).name()));

    m_btnRespaldar->setEnabled(!m_respaldando);
    m_btnRespaldar->setText(m_respaldando ? u"Respaldando en la Nube..."_s : u"Respaldar Base de Datos en la Nube"_s);
}

// Compares the count with the expected cash and colours the result. It runs on each edit of the
// field and at each full redraw, so it touches only the comparison box and the field's frame.
void CorteCajaDialog::_pintarDiferencia()
{
    // An empty optional means the typed text is not an amount. It is kept apart from 0, which is a
    // valid count for an empty drawer, and _confirmarYCerrarCorte and _imprimirPreCorte refuse to
    // go on with it.
    if (!m_efectivoContado) {
        m_cuadreTitulo->setText(u"Monto no válido"_s);
        m_cuadreValor->setText(u"—"_s);
        for (QLabel *l : {m_cuadreTitulo, m_cuadreValor})
            CajaEstilo::ponerEstilo(
                l, u"color: %1; background: transparent; border: none;"_s.arg(CajaEstilo::rojo().name()));
        marcarError(m_campoEfectivo, true);
        return;
    }
    marcarError(m_campoEfectivo, false);
    const double diferencia = CajaMontos::diferencia(*m_efectivoContado, cifra(u"efectivoEsperadoEnCaja"_s));
    QColor color;
    switch (CajaMontos::cuadreDe(diferencia)) {
    case CajaMontos::Cuadre::Exacto:
        m_cuadreTitulo->setText(u"Cuadre"_s);
        m_cuadreValor->setText(u"Exacto"_s);
        color = CajaEstilo::verde();
        break;
    case CajaMontos::Cuadre::Sobrante:
        m_cuadreTitulo->setText(u"Sobrante"_s);
        // The plus is added by hand for a surplus: 1550.50 counted against 1500 expected shows
        // 50.50 with a + in front. A shortage is passed to the formatter as it is.
        m_cuadreValor->setText(u"+"_s + corteMoneda(diferencia));
        color = CajaEstilo::azul();
        break;
    case CajaMontos::Cuadre::Faltante:
        m_cuadreTitulo->setText(u"Faltante"_s);
        m_cuadreValor->setText(corteMoneda(diferencia));
        color = CajaEstilo::rojo();
        break;
    }
    for (QLabel *l : {m_cuadreTitulo, m_cuadreValor})
        CajaEstilo::ponerEstilo(l, u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
}

void CorteCajaDialog::_onEfectivoEditado(const QString &texto)
{
    if (m_escribiendoCampo)
        return;
    // From the first edit on, reloads leave the field alone. Only a stored close clears this flag,
    // so the next shift starts from its own expected cash.
    m_efectivoEditado = true;
    m_efectivoContado = CajaMontos::leer(texto);
    _pintarDiferencia();
}

void CorteCajaDialog::_cambiarVista(int vista)
{
    // A click on the view already shown does nothing, so it causes no new query.
    if (vista == m_vista)
        return;
    m_vista = vista;
    corteSegmento(m_btnTurno, vista == 0);
    corteSegmento(m_btnHistorial, vista == 1);
    if (vista == 1) {
        // Both directions read the database again: the history may have gained a cut and the shift
        // may have new sales since the view was last shown. A count already typed is kept on the
        // way back.
        m_historial->_cargarHistorial();
        m_paginas->setCurrentIndex(kPaginaHistorial);
    } else {
        _cargarCorteDelDia();
    }
}

// Checks the count, asks for confirmation and stores the cut. Until the question is accepted
// nothing changes; after that, each way out either clears m_cerrando here or passes on to
// _despuesDelCierre, which clears it when the ticket is settled.
void CorteCajaDialog::_confirmarYCerrarCorte()
{
    if (!m_efectivoContado) {
        SnackBar::show(this, u"⚠️ Escribe el efectivo contado como un número, por ejemplo 1500.50."_s,
                       CajaEstilo::ambar(), 4000);
        m_campoEfectivo->setFocus();
        return;
    }
    // Copied before the question opens, so the amount the cashier confirms is the same one sent to
    // the database.
    const double contado = *m_efectivoContado;
    const double esperado = cifra(u"efectivoEsperadoEnCaja"_s);
    const double diferencia = CajaMontos::diferencia(contado, esperado);
    QString textoDiferencia;
    switch (CajaMontos::cuadreDe(diferencia)) {
    case CajaMontos::Cuadre::Exacto:
        textoDiferencia = u"Cuadrado ($0.00)"_s;
        break;
    case CajaMontos::Cuadre::Sobrante:
        textoDiferencia = u"+"_s + corteMoneda(diferencia) + u" (Sobrante)"_s;
        break;
    case CajaMontos::Cuadre::Faltante:
        textoDiferencia = corteMoneda(diferencia) + u" (Faltante)"_s;
        break;
    }
    // Adds counter sales and workshop payments. Payments on credit accounts are not part of this
    // total, although their cash is in the expected figure.
    Dinero::Suma cobradas;
    cobradas += cifra(u"totalVentasCobrado"_s);
    cobradas += cifra(u"totalTallerCobrado"_s);
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"Confirmar Cierre de Corte"_s;
    pregunta.texto =
        u"¿Deseas cerrar definitivamente el corte de caja de este turno?\n\n"_s + u"Total Ventas Cobradas: "_s +
        corteMoneda(cobradas.pesos()) + u"\n"_s + u"Efectivo Esperado: "_s + corteMoneda(esperado) + u"\n"_s +
        u"Efectivo Físico Contado: "_s + corteMoneda(contado) + u"\n"_s + u"Diferencia de Caja: "_s + textoDiferencia +
        u"\n\n"_s +
        u"Al confirmar, el turno se cerrará y sellará en el sistema, evitando acumulación de ventas diarias."_s;
    pregunta.aceptar = u"Confirmar y Cerrar"_s;
    pregunta.icono = Iconos::glifo(Icono::Candado);
    if (!Confirmacion::preguntar(this, pregunta))
        return;

    // Set before the redraw, because _pintar reads the flag to block the button.
    m_cerrando = true;
    _pintar();
    Row corte;
    try {
        // The returned row describes the stored cut, and both the folio and the ticket are taken
        // from it. m_resumen cannot serve for that, since it is soon replaced by the figures of
        // the new shift.
        corte = DatabaseHelper::instance().caja().cerrarCorteCaja(m_campoObservaciones->text().trimmed(), contado);
    } catch (const TurnoYaCerrado &) {
        // The shift was closed elsewhere after these figures were loaded. The flag is cleared
        // first so that the reload draws the button in its normal state, with the current shift in
        // place of the old one.
        m_cerrando = false;
        SnackBar::show(this, u"El turno actual ya se encuentra cerrado. No hay operaciones pendientes."_s,
                       CajaEstilo::rojo());
        _cargarCorteDelDia();
        return;
    } catch (const std::exception &e) {
        // The transaction wrote nothing: figures, counted cash and observations stay.
        m_cerrando = false;
        SnackBar::show(this, u"Error al cerrar corte: "_s + mensajeParaUsuario(e), CajaEstilo::rojo());
        _pintar();
        return;
    }
    _despuesDelCierre(corte);
}

// The cut is stored: from here on nothing reports the close as failed. The dialog shows
// the new shift at once; the backup and then the ticket follow, and one message sums up.
void CorteCajaDialog::_despuesDelCierre(const Row &corte)
{
    const QString folio = rowText(corte, u"folio"_s, u"CORTE"_s);
    // This has to come before the reload. With the flag still set, the count of the closed shift
    // would stay in the field and be compared with the expected cash of the new one.
    m_efectivoEditado = false;
    m_campoObservaciones->clear();
    _cargarCorteDelDia();
    // Backup and print may finish after the dialog was closed and destroyed. The lambdas below
    // therefore hold this guarded pointer, and copies of the row and the folio instead of
    // references.
    QPointer<CorteCajaDialog> self(this);
    // The ticket, then one message that sums up the close, the backup and the print.
    const auto imprimirTicket = [self, corte, folio](const QString &avisoRespaldo) {
        // The common end of the close after the cut is stored, for a good print, a cancelled one
        // and a failed one. It is what releases m_cerrando, so a new path added to the ticket step
        // must also end here or the close button stays blocked.
        const auto terminar = [self, folio, avisoRespaldo](const QString &frase, bool bien) {
            if (!self)
                return;
            self->m_cerrando = false;
            self->_pintar();
            // Green for 4 seconds only when both ticket and backup went well. If the ticket
            // printed but the backup failed, `bien` is true and the notice is not empty, so both
            // sentences appear in amber for 7 seconds.
            const bool limpio = bien && avisoRespaldo.isEmpty();
            SnackBar::show(self, frase + avisoRespaldo, limpio ? CajaEstilo::verde() : CajaEstilo::ambar(),
                           limpio ? 4000 : 7000, Iconos::glifo(limpio ? Icono::PalomitaCirculo : Icono::Advertencia));
        };
        const QString fallido =
            u"Corte "_s + folio +
            u" cerrado; no se pudo imprimir el ticket. Puedes reimprimirlo desde \"Historial de Cortes\"."_s;
        // The ticket can fail in two ways: by an exception while it is built or started, or by a
        // result that is not ok in the callback. Both lead to the same message, which says the cut
        // is closed and can be reprinted.
        try {
            CorteTicket::imprimir(self, CorteTicket::deCorte(corte),
                                  [terminar, folio, fallido](PlatformResult<bool> r) {
                                      if (!r.ok) {
                                          // The dialog never opened: the ticket failed, the close stands.
                                          qWarning() << "Ticket de corte:" << r.error;
                                          terminar(fallido, false);
                                          return;
                                      }
                                      // A result that is ok with a false value means that nothing
                                      // was printed but nothing failed either. The message then
                                      // reports the close without claiming a print.
                                      terminar(r.value ? u"🎉 ¡Corte "_s + folio + u" cerrado e impreso con éxito!"_s
                                                       : u"🎉 ¡Corte "_s + folio + u" cerrado con éxito!"_s,
                                               true);
                                  });
        } catch (const std::exception &e) {
            qWarning() << "Ticket de corte:" << e.what();
            terminar(fallido, false);
        }
    };

    // The shop may turn the automatic backup at the cut off in its settings (on unless set).
    if (!RespaldoServicio::instancia().isAutoRespaldoCorteActivo())
        return imprimirTicket(QString());
    SnackBar::show(this, u"Realizando respaldo en la nube..."_s, QColor(0x32, 0x32, 0x32), 2000,
                   Iconos::glifo(Icono::SubirNube));
    // The ticket is started from the answer of the backup, whether that went well or not, so a
    // failed upload delays the print but does not prevent it. If the dialog has gone by then, the
    // ticket is not printed; the cut is stored all the same.
    RespaldoServicio::instancia().subirRespaldoANube(
        this, u"Corte de Caja "_s + folio, [self, imprimirTicket](const RespaldoServicio::Resultado &respaldo) {
            if (!self)
                return;
            if (!respaldo.ok)
                qWarning() << "Error en respaldo a la nube:" << respaldo.error;
            // The notice starts with a space because it is joined directly to the end of the
            // ticket sentence.
            imprimirTicket(respaldo.ok ? QString()
                                       : u" No se pudo respaldar en la nube: "_s +
                                             RespaldoServicio::mensajeCorto(respaldo.error));
        });
}

// The backup by hand, independent of any close. m_respaldando blocks a second click while one
// runs, and the callback clears it on success and on failure alike before redrawing, so the button
// comes back in both cases.
void CorteCajaDialog::_respaldarCorteNube()
{
    if (m_respaldando)
        return;
    m_respaldando = true;
    _pintar();
    QPointer<CorteCajaDialog> self(this);
    RespaldoServicio::instancia().subirRespaldoANube(
        this, u"Corte de Caja "_s + FormatoMx::fecha(Clock::today()), [self](const RespaldoServicio::Resultado &r) {
            if (!self)
                return;
            self->m_respaldando = false;
            self->_pintar();
            if (r.ok) {
                SnackBar::show(self,
                               u"🎉 ¡Corte respaldado exitosamente en la Nube! ("_s +
                                   RespaldoServicio::tamanoLegible(r.bytes) + u") - Retención: "_s +
                                   QString::number(RespaldoServicio::kRespaldosConservados) + u" más recientes."_s,
                               CajaEstilo::verde(), 4000, Iconos::glifo(Icono::NubeLista));
            } else {
                SnackBar::show(self,
                               u"Error al respaldar corte en la nube: "_s + RespaldoServicio::mensajeCorto(r.error),
                               CajaEstilo::rojo());
            }
        });
}

// Prints the shift as it stands, without closing it or changing any state of the dialog. It needs
// both loaded figures and a valid count, since the ticket is made from the two.
void CorteCajaDialog::_imprimirPreCorte()
{
    if (!m_cargado) {
        SnackBar::show(this, u"No se pudieron cargar las cifras del turno."_s, CajaEstilo::rojo());
        return;
    }
    if (!m_efectivoContado) {
        SnackBar::show(this, u"⚠️ Escribe el efectivo contado como un número, por ejemplo 1500.50."_s,
                       CajaEstilo::ambar(), 4000);
        m_campoEfectivo->setFocus();
        return;
    }
    try {
        // Exceptions thrown on the way to the print dialog are caught below, while a failure
        // reported later arrives through the callback. Each has its own message path, so neither
        // passes unnoticed.
        CorteTicket::imprimir(
            this, CorteTicket::dePreCorte(m_resumen, *m_efectivoContado, m_campoObservaciones->text(), Clock::now()),
            avisoDeImpresion(this, u"No se pudo imprimir el pre-corte. "_s));
    } catch (const std::exception &e) {
        qWarning() << "Pre-corte:" << e.what();
        SnackBar::show(this, u"No se pudo imprimir el pre-corte. "_s + mensajeParaUsuario(e, {}), CajaEstilo::rojo());
    }
}

// Builds the ticket from the stored row with the same CorteTicket::deCorte used right after a
// close. The current shift in m_resumen plays no part, so a reprint works even when that could not
// be loaded.
void CorteCajaDialog::_reimprimir(const Row &corte)
{
    try {
        CorteTicket::imprimir(this, CorteTicket::deCorte(corte),
                              avisoDeImpresion(this, u"No se pudo imprimir el ticket del corte. "_s));
    } catch (const std::exception &e) {
        qWarning() << "Reimpresión de corte:" << e.what();
        SnackBar::show(this, u"No se pudo imprimir el ticket del corte. "_s + mensajeParaUsuario(e, {}),
                       CajaEstilo::rojo());
    }
}

void CorteCajaDialog::_abrirIngresoGasto()
{
    // Allocated on the heap because open() returns at once and the dialog outlives this method;
    // WA_DeleteOnClose frees it when it closes.
    auto *dialogo = new CajaMovimientoDialog(this, u"salida"_s);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted on accept and on cancel, so the figures are read again in both cases.
    // After a cancel this only repeats the query.
    connect(dialogo, &QDialog::finished, this, [this] { _cargarCorteDelDia(); });
    dialogo->open();
}
