/*
 * Lists past sales in pages, narrowed by folio search and state, and runs the actions on one of
 * them: open, reprint, send, cancel, return pieces. Search text, chips, retry and changes to a
 * sale all end in _filtrarVentas, which reads the first page again; _verMas appends the next one,
 * and both finish in _mostrar. Rows come from one of two sources: straight from the store until
 * the search keys are loaded, then from the filtered ids of those keys. m_porClaves remembers
 * which source filled the list, and _verMas has to continue with the same one. After a
 * cancellation or a return, _trasCambio closes the sheet and refreshes the list.
 */
#include "features/tienda_pos/presentation/ventas_historial_screen.h"

#include "database/caja/caja_types.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ventas/ventas_db.h"
#include "features/tienda_pos/presentation/cancelacion_venta_dialog.h"
#include "features/tienda_pos/presentation/devolucion_venta_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_sheet.h"
#include "features/tienda_pos/presentation/ventas_historial_vista.h"
#include "features/tienda_pos/services/ticket_venta_guardada.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/lista_tarjetas.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoContenido = 720;
// These are indexes into m_cuerpo, so the constructor has to add its pages in this order: loading,
// empty, error, list.
enum { kHistPaginaCarga, kHistPaginaVacia, kHistPaginaError, kHistPaginaLista };

QLabel *historialTexto(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// Cuts the fraction off before formatting, because the 'f' format alone would round: 2.7 gives "2"
// here and would give "3" without the trunc.
QString historialPiezas(double cantidad)
{
    return QString::number(std::trunc(cantidad), 'f', 0);
}

// What a cancellation or a return handed back, for the cashier to act on.
QString historialEntrega(const ResultadoDevolucion &r)
{
    // Amounts arrive in centavos: a refund of 15000 is told as 150 pesos. Both parts can appear,
    // each with a leading space so it can follow a finished sentence; with both at zero the text
    // is empty.
    QString texto;
    if (r.reembolso > 0)
        texto += u" Reembolso al cliente: %1."_s.arg(FormatoMx::moneda(Dinero::aPesos(r.reembolso)));
    if (r.rebajaCredito > 0)
        texto += u" Descontado de su crédito: %1."_s.arg(FormatoMx::moneda(Dinero::aPesos(r.rebajaCredito)));
    return texto;
}
} // namespace

VentasHistorialScreen::VentasHistorialScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"ventasHistorialScreen"_s);
    fondoDePagina(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Historial de Ventas"_s, this);
    m_appBar->setBackVisible(true);
    column->addWidget(m_appBar);

    // The content at most 720 wide, centred.
    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(16, 12, 16, 0);
    auto *contenido = new QWidget(this);
    // The content takes the width up to its maximum, and the stretches at both sides share the
    // rest. On a screen 1000 wide the margins leave 968, the content gets 720 and each side 124.
    contenido->setMaximumWidth(kAnchoContenido);
    auto *interior = new QVBoxLayout(contenido);
    interior->setContentsMargins(0, 0, 0, 0);
    interior->setSpacing(10);
    centro->addStretch(0);
    centro->addWidget(contenido, 1);
    centro->addStretch(0);
    column->addLayout(centro, 1);

    m_busqueda = CampoBusqueda::crear(contenido);
    m_busqueda->setObjectName(u"buscadorHistorial"_s);
    m_busqueda->setPlaceholderText(u"Buscar por folio (VTA-386123)..."_s);
    m_busqueda->setClearButtonEnabled(true);
    m_busqueda->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_busqueda->setMinimumHeight(44);
    m_busqueda->setStyleSheet(u"QLineEdit { background: white; border: 1px solid %1; border-radius: 12px; "
                              "padding: 0px 10px; font-size: 14px; }"_s.arg(AppTheme::lineaFina().name()));
    // Runs at every change of the text, including the clear button, with no delay in between.
    // Hence the search over loaded keys, with only one page of rows read from the store.
    connect(m_busqueda, &QLineEdit::textChanged, this, &VentasHistorialScreen::_filtrarVentas);
    interior->addWidget(m_busqueda);
    interior->addWidget(_buildChips());

    m_cuerpo = new QStackedWidget(contenido);
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoHistorial"_s));

    auto *vacia = new QWidget(m_cuerpo);
    auto *vaciaLayout = new QVBoxLayout(vacia);
    vaciaLayout->addStretch(1);
    vaciaLayout->addWidget(Iconos::etiqueta(Icono::Recibo, 56, AppTheme::textoSugerencia(), vacia), 0, Qt::AlignCenter);
    auto *sinTickets = historialTexto(u"No hay tickets registrados"_s, 15, 600, AppTheme::textoSecundario(), vacia);
    sinTickets->setObjectName(u"sinTickets"_s);
    vaciaLayout->addWidget(sinTickets, 0, Qt::AlignCenter);
    vaciaLayout->addStretch(2);
    m_cuerpo->addWidget(vacia);

    auto *error = new QWidget(m_cuerpo);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    errorLayout->addWidget(Iconos::etiqueta(Icono::ErrorContorno, 48, AppTheme::error(), error), 0, Qt::AlignCenter);
    m_error = historialTexto({}, 15, 600, AppTheme::textoPrincipal(), error);
    m_error->setObjectName(u"errorHistorial"_s);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_error);
    auto *reintentar = new QPushButton(Iconos::icon(Icono::Recargar, 18, AppTheme::primario()), u"Reintentar"_s, error);
    reintentar->setObjectName(u"btnReintentarHistorial"_s);
    reintentar->setCursor(Qt::PointingHandCursor);
    // Retrying repeats the search with whatever text and chip are set at that moment.
    connect(reintentar, &QPushButton::clicked, this, &VentasHistorialScreen::_filtrarVentas);
    errorLayout->addWidget(reintentar, 0, Qt::AlignCenter);
    errorLayout->addStretch(2);
    m_cuerpo->addWidget(error);

    // Creates the model, the list, the count and the "more" button, which _mostrar uses without
    // testing them; it must run before the first load.
    m_cuerpo->addWidget(_buildLista());
    interior->addWidget(m_cuerpo, 1);
    // Stays until the first _filtrarVentas switches to the list, the empty page or the error page.
    m_cuerpo->setCurrentIndex(kHistPaginaCarga);

    // The first page once the screen is up, the search keys right after it.
    QTimer::singleShot(0, this, &VentasHistorialScreen::_cargarVentas);
}

// Builds the state chips as an exclusive group, so one of them is always checked and m_filtro has
// a single value.
QWidget *VentasHistorialScreen::_buildChips()
{
    auto *fila = new QWidget(this);
    auto *layout = new QHBoxLayout(fila);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_chips = new QButtonGroup(fila);
    m_chips->setExclusive(true);
    const QList<std::pair<QString, FiltroEstadoVenta>> chips{{u"Todos"_s, FiltroEstadoVenta::Todos},
                                                             {u"Completadas"_s, FiltroEstadoVenta::Completadas},
                                                             {u"Canceladas"_s, FiltroEstadoVenta::Canceladas}};
    for (const auto &[texto, estado] : chips) {
        auto *chip = new QPushButton(texto, fila);
        chip->setObjectName(u"chip"_s + texto);
        chip->setCheckable(true);
        // The checked chip is taken from m_filtro, so the chips and the first query agree from the
        // start.
        chip->setChecked(estado == m_filtro);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(
            u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
            "min-height: 32px; min-width: 0px; padding: 0px 14px; font-size: 13px; font-weight: 600; } "
            "QPushButton:checked { background: %3; color: white; border-color: %3; }"_s.arg(
                AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name(), AppTheme::primario().name()));
        // The button's id is the filter value itself; the click handler casts it back, so a new
        // chip needs no further mapping.
        m_chips->addButton(chip, int(estado));
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    // idClicked comes from a user's click and not from setChecked, so the initial state above
    // starts no query. It also fires for the chip that is already checked.
    connect(m_chips, &QButtonGroup::idClicked, this, [this](int id) {
        // The chip already chosen changes nothing.
        if (FiltroEstadoVenta(id) == m_filtro)
            return;
        m_filtro = FiltroEstadoVenta(id);
        _filtrarVentas();
    });
    return fila;
}

QWidget *VentasHistorialScreen::_buildLista()
{
    auto *pagina = new QWidget(m_cuerpo);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    // Painted cards: a keystroke refills the model, never a widget per card.
    m_modelo = new VentasHistorialModelo(this);
    auto *delegado = new VentasHistorialDelegado(this);
    m_lista = new QListView(pagina);
    m_lista->setObjectName(u"listaHistorial"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(delegado);
    ListaTarjetas::preparar(m_lista);
    // The cards' texts wrap to the width: heights are measured again when it changes.
    m_lista->setResizeMode(QListView::Adjust);
    m_lista->viewport()->setCursor(Qt::PointingHandCursor);
    m_lista->setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
    m_lista->viewport()->setAutoFillBackground(false);
    // Measurements belong to the rows that are about to go. They are dropped before the reset, so
    // the view cannot lay out the new rows with old heights.
    connect(m_modelo, &QAbstractItemModel::modelAboutToBeReset, delegado, &VentasHistorialDelegado::olvidarMedidas);
    connect(delegado, &VentasHistorialDelegado::abrir, this, &VentasHistorialScreen::_mostrarDetalleTicket);
    // The card's print button prints without opening the sheet, so the messages are shown on the
    // screen itself.
    connect(delegado, &VentasHistorialDelegado::imprimir, this, [this](qint64 id) { _imprimir(id, this); });
    layout->addWidget(m_lista, 1);

    m_cuenta = new QLabel(pagina);
    m_cuenta->setFont(AppTheme::fuente(12, 500));
    m_cuenta->setObjectName(u"cuentaHistorial"_s);
    m_cuenta->setAlignment(Qt::AlignCenter);
    m_cuenta->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    layout->addWidget(m_cuenta);
    m_verMas = new QPushButton(u"Ver más tickets"_s, pagina);
    m_verMas->setObjectName(u"btnVerMas"_s);
    m_verMas->setCursor(Qt::PointingHandCursor);
    m_verMas->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px; "
                            "min-height: 38px; padding: 0px 16px; font-weight: 700; }"_s.arg(
                                AppTheme::primario().name(), AppTheme::lineaFina().name()));
    connect(m_verMas, &QPushButton::clicked, this, &VentasHistorialScreen::_verMas);
    layout->addWidget(m_verMas, 0, Qt::AlignCenter);
    return pagina;
}

// Falls back to the registered default when this screen was given no actions. It is resolved at
// each use, so actions assigned after construction take effect.
VentaTicketAcciones *VentasHistorialScreen::acciones() const
{
    return m_acciones ? m_acciones : &VentaTicketRegistro::predeterminado();
}

// Shows a first page without waiting for the search keys. The keys are queued as a separate event,
// which gives the window a turn to handle other events between the two reads.
void VentasHistorialScreen::_cargarVentas()
{
    _filtrarVentas();
    QTimer::singleShot(0, this, &VentasHistorialScreen::_cargarClaves);
}

// Reads the keys in advance, so that the first search does not have to. If the cashier has already
// asked for more pages and typed no search, the list is left alone: refreshing it would jump back
// to the top and drop the loaded rows, and _verMas goes on reading from the store.
void VentasHistorialScreen::_cargarClaves()
{
    // A search typed before this event ran has already loaded them in _filtrarVentas.
    if (m_buscador.cargado())
        return;
    try {
        m_buscador.cargar(DatabaseHelper::instance().database());
    } catch (const std::exception &e) {
        // The first search tries again and tells its failure.
        qWarning() << "VentasHistorialScreen: search keys not read:" << e.what();
        // The list keeps working from the store; nothing is shown to the cashier, who has not
        // asked for a search yet.
        return;
    }
    // From the store's first page to the keys' (the same sales, now with their count), or
    // the search typed meanwhile.
    if (!m_busqueda->text().trimmed().isEmpty() || m_mostradas <= kPagina)
        _filtrarVentas();
}

// Replaces the list with the first page for the current text and chip. An empty text without keys
// is read from the store; everything else goes through the keys, loading them first if needed.
// m_hayMas must be set before _mostrar, which uses it for the "more" button.
void VentasHistorialScreen::_filtrarVentas()
{
    const QString texto = m_busqueda->text().trimmed();
    try {
        VentasDb &ventas = DatabaseHelper::instance().ventas();
        if (!m_buscador.cargado() && texto.isEmpty()) {
            // Before the keys are read: the newest sales straight from the store.
            m_porClaves = false;
            // Ids left from an earlier search belong to another list and must not outlive it.
            m_ids.clear();
            // Asks for one row more than a page just to learn whether others follow. With a page
            // of 50, 51 rows coming back mean there is more, and the extra one is removed; 50 or
            // fewer mean the end.
            QList<VentaHistorial> pagina = ventas.paginaHistorial(m_filtro, kPagina + 1);
            m_hayMas = pagina.size() > kPagina;
            if (m_hayMas)
                pagina.removeLast();
            // The -1 stands for an unknown total: this path has not counted the sales, so the
            // label gives the number shown alone.
            _mostrar(pagina, true, -1);
            return;
        }
        if (!m_buscador.cargado())
            m_buscador.cargar(DatabaseHelper::instance().database());
        // Set once the keys are in memory: if loading them throws, the flag still describes the
        // list that was shown before.
        m_porClaves = true;
        // Keeps the ids of the whole result, while only one page of sales is read from the store;
        // _verMas takes the later slices from here, and their number is the total.
        m_ids = m_buscador.filtrar(texto, m_filtro);
        m_hayMas = m_ids.size() > kPagina;
        _mostrar(ventas.ventasHistorial(m_ids.mid(0, kPagina)), true, m_ids.size());
    } catch (const std::exception &e) {
        _mostrarError(e);
    }
}

// Appends the next page from the source that filled the list. Mixing the two would repeat or skip
// sales, since one continues by position in m_ids and the other by an offset in the store.
void VentasHistorialScreen::_verMas()
{
    try {
        VentasDb &ventas = DatabaseHelper::instance().ventas();
        if (m_porClaves) {
            const QList<VentaHistorial> pagina = ventas.ventasHistorial(m_ids.mid(m_mostradas, kPagina));
            // m_mostradas still counts the rows before this page. With 120 ids and a page of 50,
            // the first click tests 100 < 120 and keeps the button; the second takes the last 20,
            // tests 150 < 120 and hides it.
            m_hayMas = m_mostradas + kPagina < m_ids.size();
            _mostrar(pagina, false, m_ids.size());
        } else {
            // The rows already shown are the offset, and one extra row is requested as for the
            // first page.
            QList<VentaHistorial> pagina = ventas.paginaHistorial(m_filtro, kPagina + 1, int(m_mostradas));
            m_hayMas = pagina.size() > kPagina;
            if (m_hayMas)
                pagina.removeLast();
            _mostrar(pagina, false, -1);
        }
    } catch (const std::exception &e) {
        // Told in a snack bar and not on the error page, which would hide the rows already loaded.
        // The count has not moved, so another click asks for the same page.
        qWarning() << "VentasHistorialScreen: next page not read:" << e.what();
        SnackBar::show(this, mensajeParaUsuario(e, u"No se pudieron cargar más tickets."_s), AppTheme::error(), 4000,
                       Iconos::glifo(Icono::Error));
    }
}

// Puts a page into the model and brings the count, the button and the visible page in line with
// it. `totalFiltradas` is the size of the whole result, or negative when it is not known.
void VentasHistorialScreen::_mostrar(const QList<VentaHistorial> &ventas, bool reemplazar, qsizetype totalFiltradas)
{
    if (reemplazar) {
        m_modelo->reemplazar(ventas);
        m_lista->scrollToTop();
        // Back to zero before the new rows are added below; _verMas uses this count as the start
        // of its next page.
        m_mostradas = 0;
    } else {
        m_modelo->agregar(ventas);
    }
    m_mostradas += ventas.size();
    m_verMas->setVisible(m_hayMas);
    // Zero is a known total, so the test is for zero or more and not for a positive number.
    m_cuenta->setText(totalFiltradas >= 0
                          ? u"Mostrando %1 de %2"_s.arg(m_mostradas)
                                .arg(ConteoTexto::conteo(totalFiltradas, u"ticket"_s, u"tickets"_s))
                          : u"Mostrando "_s + ConteoTexto::conteo(m_mostradas, u"ticket"_s, u"tickets"_s));
    // Decided by all the rows shown, not by the last page, so an empty further page does not
    // replace a filled list with the empty notice.
    m_cuerpo->setCurrentIndex(m_mostradas == 0 ? kHistPaginaVacia : kHistPaginaLista);
}

void VentasHistorialScreen::_mostrarError(const std::exception &error)
{
    qWarning() << "VentasHistorialScreen: sales not read:" << error.what();
    // Never an empty list in place of a failed read.
    m_error->setText(mensajeParaUsuario(error, u"No se pudieron cargar los tickets."_s));
    // The next successful _mostrar chooses the page again, so there is nothing to clear here.
    m_cuerpo->setCurrentIndex(kHistPaginaError);
}

// Reads the sale at the moment of opening, so the sheet does not rely on the list's row, and gives
// the sheet its actions.
void VentasHistorialScreen::_mostrarDetalleTicket(qint64 ventaId)
{
    DetalleVenta detalle;
    try {
        detalle = DatabaseHelper::instance().ventas().detalleVenta(ventaId);
    } catch (const std::exception &e) {
        qWarning() << "VentasHistorialScreen: ticket not read:" << e.what();
        SnackBar::show(this, mensajeParaUsuario(e, u"No se pudo abrir el ticket."_s), AppTheme::error(), 4000,
                       Iconos::glifo(Icono::Error));
        return;
    }
    auto *sheet = new VentaTicketSheet(this, detalle);
    // The sheet deletes itself on closing, so nothing here may keep a plain pointer to it; the
    // callbacks use the guarded one created below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    QPointer<VentaTicketSheet> hoja(sheet);
    // The sheet's own copy of the sale is printed, and the sheet is the anchor, so a failure told
    // here appears over it and not behind it.
    sheet->onReimprimir = [this, hoja] {
        if (hoja)
            _imprimir(hoja->venta(), hoja);
    };
    sheet->onWhatsApp = [this, hoja] {
        if (hoja)
            _enviarWhatsApp(hoja->venta(), hoja);
    };
    sheet->onCancelar = [this, hoja] {
        if (hoja)
            _confirmarCancelacionTotal(hoja);
    };
    sheet->onDevolver = [this, hoja](const LineaHistorial &linea) {
        if (hoja)
            _procesarDevolucionParcial(hoja, linea);
    };
    sheet->open();
}

// Used from the list, where just the id is at hand. The overload it calls catches its own
// failures, so the catch here is left with a sale that could not be read, and one failure gives
// one message.
void VentasHistorialScreen::_imprimir(qint64 ventaId, QWidget *ancla)
{
    try {
        _imprimir(DatabaseHelper::instance().ventas().detalleVenta(ventaId), ancla);
    } catch (const std::exception &e) {
        qWarning() << "VentasHistorialScreen: ticket not read:" << e.what();
        SnackBar::show(ancla, mensajeParaUsuario(e, u"No se pudo leer el ticket para imprimirlo."_s), AppTheme::error(),
                       4000, Iconos::glifo(Icono::Error));
    }
}

// Three outcomes meet here: false from the actions means there is no print service, an exception
// means the job could not be prepared, and true leaves the result to the service, which tells it
// when printing ends.
void VentasHistorialScreen::_imprimir(const DetalleVenta &venta, QWidget *ancla)
{
    try {
        // As sold: the stored lines and totals, the sale's own date.
        if (!acciones()->imprimir(ticketDeVentaGuardada(venta), DatabaseHelper::instance().getConfiguracion())) {
            SnackBar::show(ancla,
                           u"No se pudo imprimir el ticket: este equipo aún no tiene el servicio de impresión."_s,
                           AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
        }
    } catch (const std::exception &e) {
        qWarning() << "VentasHistorialScreen: print failed:" << e.what();
        SnackBar::show(ancla, mensajeParaUsuario(e, u"No se pudo imprimir el ticket."_s), AppTheme::error(), 4000,
                       Iconos::glifo(Icono::Error));
    }
}

// Follows the same contract as printing: false stands for no sending service, and true means the
// service reports the rest itself.
void VentasHistorialScreen::_enviarWhatsApp(const DetalleVenta &venta, QWidget *ancla)
{
    try {
        // The customer's phone as stored now; none, and the sending asks for the number.
        if (!acciones()->enviarWhatsApp(ticketDeVentaGuardada(venta))) {
            SnackBar::show(
                ancla, u"No se pudo enviar el ticket por WhatsApp: este equipo aún no tiene el servicio de envío."_s,
                AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
        }
    } catch (const std::exception &e) {
        qWarning() << "VentasHistorialScreen: WhatsApp failed:" << e.what();
        SnackBar::show(ancla, mensajeParaUsuario(e, u"No se pudo enviar el ticket."_s), AppTheme::error(), 4000,
                       Iconos::glifo(Icono::Error));
    }
}

// Asks for a reason and cancels the whole sale. The refund worked out here is just the dialog's
// notice; the amounts told afterwards are the ones cancelarVenta returns.
void VentasHistorialScreen::_confirmarCancelacionTotal(VentaTicketSheet *sheet)
{
    // A copy, so the calculation and the dialog's texts do not depend on the sheet's member.
    const DetalleVenta venta = sheet->venta();
    qint64 devuelto = 0;
    for (const LineaHistorial &l : venta.lineas) {
        // Adds up, in centavos, the value of the pieces already returned from each line; a line
        // without returns is passed with a quantity of zero.
        devuelto +=
            VentaDevoluciones::valorPiezas(l.cantidadDevuelta, l.precioUnitario, Dinero::aCentavos(venta.subtotal),
                                           Dinero::aCentavos(venta.venta.total));
    }
    // What was already returned is not promised twice: a total of 50000 centavos with 12000
    // returned announces 380 pesos. Should the lines add up to more than the total, the result
    // stops at zero instead of going negative.
    const qint64 porDevolver = qMax<qint64>(0, Dinero::aCentavos(venta.venta.total) - devuelto);
    // A credit sale gets a sentence without an amount, because the refund depends on what the
    // customer has paid so far and that is not known here.
    const QString aviso =
        clasificarMetodoPago(venta.venta.formaPago) == MetodoPago::Credito
            ? u"Venta a crédito: se cancela lo que el cliente aún debe de este ticket y solo se le reembolsa lo que "
              "ya pagó."_s
            : u"Reembolso al cliente: %1"_s.arg(FormatoMx::moneda(Dinero::aPesos(porDevolver)));
    // The dialog is a child of the sheet, so it sits above it and is destroyed with it if the
    // sheet goes first.
    auto *dialogo =
        new CancelacionVentaDialog(sheet, venta.venta.folio.isEmpty() ? u"N/A"_s : venta.venta.folio, aviso);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<VentaTicketSheet> hoja(sheet);
    const qint64 id = venta.venta.id;
    // The plain dialog pointer is good here because the dialog itself sends the signal. The sheet
    // is captured guarded, and the sale by its id, so the cancellation does not need the sheet to
    // exist.
    connect(dialogo, &QDialog::accepted, this, [this, hoja, dialogo, id] {
        // Read first, since closing the sheet further down also ends the dialog that holds the
        // text.
        const QString motivo = dialogo->motivo();
        try {
            const ResultadoDevolucion r = DatabaseHelper::instance().ventas().cancelarVenta(id, motivo);
            // Shown on the screen and not on the sheet, which is closed right after and would take
            // the message with it.
            SnackBar::show(this, u"Ticket cancelado y refacciones reintegradas al inventario."_s + historialEntrega(r),
                           AppTheme::secundario(), 4000, Iconos::glifo(Icono::PalomitaCirculo));
            _trasCambio(hoja, id, true);
        } catch (const std::exception &e) {
            // Nothing was written: the sheet stays as it was.
            qWarning() << "VentasHistorialScreen: cancellation failed:" << e.what();
            // With the sheet open the message belongs above it; if it is gone, the screen takes
            // its place.
            SnackBar::show(hoja ? static_cast<QWidget *>(hoja) : this,
                           mensajeParaUsuario(e, u"No se pudo cancelar el ticket."_s), AppTheme::error(), 4000,
                           Iconos::glifo(Icono::Error));
        }
    });
    dialogo->open();
}

// Returns pieces of one line. The dialog gets the whole sale as well as the line and builds the
// Devolucion; nothing is written until it is accepted.
void VentasHistorialScreen::_procesarDevolucionParcial(VentaTicketSheet *sheet, const LineaHistorial &linea)
{
    auto *dialogo = new DevolucionVentaDialog(sheet, sheet->venta(), linea);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<VentaTicketSheet> hoja(sheet);
    const qint64 id = sheet->venta().venta.id;
    connect(dialogo, &QDialog::accepted, this, [this, hoja, dialogo, id] {
        // Taken out of the dialog before anything can close it, as with the cancellation's reason.
        const Devolucion devolucion = dialogo->devolucion();
        try {
            const ResultadoDevolucion r = DatabaseHelper::instance().ventas().devolverPiezas(devolucion);
            // The same text decides both the verb and the noun, so they agree: one piece reads "Se
            // devolvió 1 pieza", three read "Se devolvieron 3 piezas".
            const QString piezas = historialPiezas(r.piezas);
            SnackBar::show(this,
                           u"Se %1 %2 exitosamente."_s.arg(ConteoTexto::forma(piezas, u"devolvió"_s, u"devolvieron"_s),
                                                           ConteoTexto::conteo(piezas, u"pieza"_s, u"piezas"_s)) +
                               historialEntrega(r),
                           AppTheme::secundario(), 4000, Iconos::glifo(Icono::PalomitaCirculo));
            // False leaves the sale's search key as it is: a return is not marked as a
            // cancellation.
            _trasCambio(hoja, id, false);
        } catch (const std::exception &e) {
            qWarning() << "VentasHistorialScreen: return failed:" << e.what();
            SnackBar::show(hoja ? static_cast<QWidget *>(hoja) : this,
                           mensajeParaUsuario(e, u"No se pudo registrar la devolución."_s), AppTheme::error(), 4000,
                           Iconos::glifo(Icono::Error));
        }
    });
    dialogo->open();
}

// Runs after the change has been written. The sheet shows the sale as it was before, so it is
// closed instead of updated; it may already be null.
void VentasHistorialScreen::_trasCambio(VentaTicketSheet *sheet, qint64 ventaId, bool cancelada)
{
    m_huboCambios = true;
    // The next opening reads the ticket again.
    if (sheet)
        sheet->close();
    // Corrects the one key in memory instead of reading them all again. It has to come before the
    // filter below, or the sale would still be listed under "Completadas" and be missing from
    // "Canceladas".
    if (cancelada)
        m_buscador.marcarCancelada(ventaId);
    // Keeps the text and the chip but starts again from the first page, so further pages loaded
    // before the change have to be asked for again.
    _filtrarVentas();
}
