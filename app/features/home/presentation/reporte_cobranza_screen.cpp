/*
 * Lists the service orders with a balance to pay under the total owed, and offers a WhatsApp
 * reminder and the order's detail from the cards. _cargarDatos reads the orders through
 * LecturaAparte into a shared buffer, and its completion callback moves them into the page,
 * derives the summary and calls _mostrar. A load number from the frame lets an overtaken answer be
 * dropped. The stored orders and summary feed the cards, the header, the footer and the PDF, so
 * these agree with one another.
 */
#include "features/home/presentation/reporte_cobranza_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/reportes/lectura_aparte.h"
#include "database/reportes/reportes_db.h"
#include "features/home/presentation/marco_reporte.h"
#include "features/home/services/reportes_documentos.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "navigation/page_stack.h"
#include "platform/link_opener_client.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/nombre_negocio.h"
#include "utils/whatsapp_helper.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kCobranzaRojo(0xDC, 0x26, 0x26);
const QColor kCobranzaVerde(0x05, 0x96, 0x69);
const QColor kCobranzaAmbar(0xD9, 0x77, 0x06);
const QColor kCobranzaWhatsApp(0x25, 0xD3, 0x66);

// For the summary's total, which is held in centavos; the amounts of a single order are formatted
// directly.
QString cobranzaPesos(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}
} // namespace

// Builds the page, paints it once with no orders and then starts the first load. _mostrar uses the
// labels, both body panels and the batches object unchecked, so it has to come after they are
// created.
ReporteCobranzaScreen::ReporteCobranzaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"reporteCobranzaScreen"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_marco = new MarcoReporte(u"Cuentas por Cobrar"_s, u"marcoCobranza"_s, this);
    v->addWidget(m_marco);
    auto *imprimir =
        m_marco->agregarAccion(Icono::Imprimir, u"btnImprimirCobranza"_s, u"Imprimir / Exportar PDF"_s, true);
    connect(imprimir, &QAbstractButton::clicked, this, &ReporteCobranzaScreen::_imprimirReportePDF);
    connect(m_marco, &MarcoReporte::reintentar, this, &ReporteCobranzaScreen::_cargarDatos);

    auto *cuerpo = new QWidget(this);
    auto *cv = new QVBoxLayout(cuerpo);
    cv->setContentsMargins(12, 4, 12, 0);
    cv->setSpacing(10);
    auto *resumen = new QFrame(cuerpo);
    resumen->setObjectName(u"resumenCobranza"_s);
    resumen->setStyleSheet(u"QFrame#resumenCobranza { background: #FEF2F2; border: 1px solid #FECACA; border-radius: 14px; }"_s);
    auto *rv = new QVBoxLayout(resumen);
    rv->setContentsMargins(16, 14, 16, 14);
    auto *rh = new QHBoxLayout;
    rh->addWidget(Iconos::etiqueta(Icono::AgregarTarea, 22, kCobranzaRojo, resumen));
    rh->addWidget(etiquetaTexto(u"Cartera Total por Cobrar"_s, 13, 700, kCobranzaRojo, resumen), 1);
    rv->addLayout(rh);
    m_total = etiquetaTexto({}, 30, 900, kCobranzaRojo, resumen);
    m_total->setObjectName(u"totalCobranza"_s);
    rv->addWidget(m_total);
    m_clientes = etiquetaTexto({}, 12, 600, AppTheme::textoSecundario(), resumen, true);
    m_clientes->setObjectName(u"clientesCobranza"_s);
    rv->addWidget(m_clientes);
    cv->addWidget(resumen);

    m_vacio = new QWidget(cuerpo);
    m_vacio->setObjectName(u"vacioCobranza"_s);
    auto *vv = new QVBoxLayout(m_vacio);
    vv->addStretch(1);
    auto *ok = Iconos::etiqueta(Icono::PalomitaCirculo, 56, kCobranzaVerde, m_vacio);
    vv->addWidget(ok, 0, Qt::AlignHCenter);
    auto *texto = etiquetaTexto(u"¡Excelente! No hay saldos pendientes ni adeudos de clientes"_s, 15, 700,
                                AppTheme::textoPrincipal(), m_vacio, true);
    texto->setObjectName(u"textoVacioCobranza"_s);
    texto->setAlignment(Qt::AlignCenter);
    vv->addWidget(texto);
    vv->addStretch(2);
    cv->addWidget(m_vacio, 1);

    // listaReporte sets m_columnaLista, which is null until this call and is needed by
    // TandasReporte and by the card builder in _mostrar.
    m_lista = listaReporte(cuerpo, u"listaCobranza"_s, m_columnaLista, QMargins(0, 0, 0, 8));
    cv->addWidget(m_lista, 1);
    m_tandas = new TandasReporte(m_lista, m_columnaLista);
    m_marco->ponerContenido(cuerpo);

    QPushButton *exportar = botonPieReporte(Icono::Imprimir, u"Exportar PDF"_s, u"btnExportarCobranza"_s, this);
    connect(exportar, &QPushButton::clicked, this, &ReporteCobranzaScreen::_imprimirReportePDF);
    m_marco->agregarBotonImpresion(exportar);
    // The two footer labels come back through m_pieClientes and m_pieTotal, so they can be named
    // only after this call.
    QFrame *pie = pieReporte(this, u"pieCobranza"_s, m_pieClientes, m_pieTotal, exportar);
    m_pieClientes->setObjectName(u"pieClientesCobranza"_s);
    m_pieTotal->setObjectName(u"pieTotalCobranza"_s);
    m_marco->ponerPie(pie);

    _mostrar();
    _cargarDatos();
}

// The work is split in two callbacks: the first fills the buffer from the database it is given,
// the second updates the page. Widgets and members are touched only in the second, which keeps the
// reading part independent of the page.
void ReporteCobranzaScreen::_cargarDatos()
{
    const int carga = m_marco->iniciarCarga();
    // Both callbacks share ownership of this buffer, so it outlives this method. A new one is made
    // per call, so two overlapping loads do not write to the same list.
    auto filas = std::make_shared<OrdenesPorCobrar>();
    // Every order owing may be thousands: read on a connection of its own.
    LecturaAparte::ejecutar(
        this, [filas](Database &db) { *filas = ReportesDb::getReporteCuentasPorCobrar(db); },
        [this, carga, filas](const QString &error) {
            // Checked before the error, so a failure of an overtaken load is dropped as well and
            // cannot cover the result of a newer one.
            if (!m_marco->vigente(carga))
                return;
            // A null string means success. The test is isNull and not isEmpty, so an error with an
            // empty text still counts as a failure.
            if (!error.isNull()) {
                qWarning().noquote() << "Cuentas por cobrar:" << error;
                m_marco->fallarCarga(carga, error);
                return;
            }
            // The summary is computed while the buffer still holds the orders; the move on the
            // next line takes them away.
            m_resumen = ResumenCobranza::de(*filas);
            m_ordenes = std::move(*filas);
            _mostrar();
            m_marco->terminarCarga(carga, !m_ordenes.isEmpty());
        });
}

// Builds the card for one order: customer, order line and amounts on the left, balance and buttons
// on the right. The order is received by reference, so what a button needs later has to be copied
// into its handler.
QWidget *ReporteCobranzaScreen::_tarjetaOrden(const OrdenPorCobrar &o, QWidget *parent)
{
    QFrame *card = tarjetaReporte(parent, u"tarjetaOrdenCobranza"_s);
    card->setProperty("ordenId", o.id);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    QLabel *icono = Iconos::etiqueta(Icono::Persona, 22, kCobranzaAmbar, card);
    icono->setFixedSize(40, 40);
    icono->setAlignment(Qt::AlignCenter);
    icono->setStyleSheet(u"background: #FEF3C7; border-radius: 10px; border: none;"_s);
    h->addWidget(icono, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    // The fallback applies when the order has no customer name; a name that is present but empty
    // is shown as it is.
    QLabel *nombre = etiquetaTexto(o.clienteNombre.value_or(u"Cliente"_s), 14, 800, AppTheme::textoPrincipal(),
                                   card, true);
    nombre->setObjectName(u"cliente"_s);
    v->addWidget(nombre);
    const QString &placas = o.motoPlacas;
    // The plates go in parentheses, and the parentheses are left out with them when there are
    // none. Folio 12, model X and plates ABC give "OT: 12 · X (ABC)".
    QLabel *linea = etiquetaTexto(u"OT: "_s + o.folio + u" · "_s + o.motoModelo.value_or(QString()) +
                                      u" "_s + (placas.isEmpty() ? QString() : u"("_s + placas + u")"_s),
                                  12, 600, AppTheme::textoSecundario(), card, true);
    linea->setObjectName(u"lineaOrden"_s);
    v->addWidget(linea);
    QLabel *montos = etiquetaTexto(u"Total: "_s + FormatoMx::moneda(o.total) + u" · Anticipo dado: "_s +
                                       FormatoMx::moneda(o.anticipo),
                                   11, 500, AppTheme::textoSugerencia(), card, true);
    montos->setObjectName(u"lineaMontos"_s);
    v->addWidget(montos);
    h->addLayout(v, 1);

    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    QLabel *saldo = etiquetaTexto(FormatoMx::moneda(o.saldoPendiente), 16, 900, kCobranzaRojo, card);
    saldo->setObjectName(u"saldo"_s);
    saldo->setAlignment(Qt::AlignRight);
    derecha->addWidget(saldo);
    QLabel *pendiente = etiquetaTexto(u"Pendiente"_s, 10, 700, kCobranzaRojo, card);
    pendiente->setAlignment(Qt::AlignRight);
    derecha->addWidget(pendiente);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    // The reminder needs a phone number, so an order without one gets no chat button.
    if (!o.clienteTelefono.isEmpty()) {
        auto *chat = new QToolButton(card);
        chat->setObjectName(u"btnWhatsAppCobranza"_s);
        chat->setToolTip(u"Avisar por WhatsApp"_s);
        chat->setCursor(Qt::PointingHandCursor);
        chat->setIcon(Iconos::icon(Icono::Chat, 20, kCobranzaWhatsApp));
        chat->setIconSize(QSize(20, 20));
        chat->setAutoRaise(true);
        // The whole order is copied into the handler. The click may come long after this method
        // has ended, and by then a reload may have replaced the list that the reference pointed
        // into.
        connect(chat, &QToolButton::clicked, this, [this, o] { _enviarWhatsAppRecordatorio(o); });
        botones->addWidget(chat);
    }
    auto *abrir = new QToolButton(card);
    abrir->setObjectName(u"btnVerOrdenCobranza"_s);
    abrir->setToolTip(u"Ver Orden de Servicio"_s);
    abrir->setCursor(Qt::PointingHandCursor);
    abrir->setIcon(Iconos::icon(Icono::AbrirExterno, 20, AppTheme::primario()));
    abrir->setIconSize(QSize(20, 20));
    abrir->setAutoRaise(true);
    const qint64 id = o.id;
    connect(abrir, &QToolButton::clicked, this, [this, id] { _abrirOrden(id); });
    botones->addWidget(abrir);
    derecha->addLayout(botones);
    h->addLayout(derecha);
    return card;
}

// Refreshes the header, the list and the footer from m_ordenes and m_resumen. The empty panel and
// the list share the same space, and exactly one of them is made visible.
void ReporteCobranzaScreen::_mostrar()
{
    m_total->setText(cobranzaPesos(m_resumen.total));
    m_clientes->setText(u"%1 cliente(s) con liquidación pendiente"_s.arg(m_resumen.clientes));
    m_vacio->setVisible(m_ordenes.isEmpty());
    m_lista->setVisible(!m_ordenes.isEmpty());
    // Cards are built by position from m_ordenes, so the positions hold only until the orders are
    // replaced; _cargarDatos calls this method straight after doing so.
    m_tandas->llenar(int(m_ordenes.size()),
                     [this](int i) { return _tarjetaOrden(m_ordenes.at(i), m_columnaLista->parentWidget()); });
    m_pieClientes->setText(ConteoTexto::conteo(m_resumen.clientes, u"cliente"_s, u"clientes"_s) + u" por liquidar"_s);
    m_pieTotal->setText(u"Por cobrar: "_s + cobranzaPesos(m_resumen.total));
    // Red needs a total above zero; with nothing owed the footer turns green.
    m_pieTotal->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(
        (m_resumen.total > 0 ? kCobranzaRojo : kCobranzaVerde).name()));
}

// Turns the order into a chat link with the message already written and asks the system to open
// it. Failing to read the business name does not stop the reminder: the error is logged and the
// default name is used.
void ReporteCobranzaScreen::_enviarWhatsAppRecordatorio(const OrdenPorCobrar &orden)
{
    QString negocio;
    try {
        negocio = NombreNegocio::paraMensajes(u"Ravelto"_s);
    } catch (const DbError &e) {
        qWarning().noquote() << "Recordatorio, ajustes:" << e.message();
        negocio = u"Ravelto"_s;
    }
    const QString numero = WhatsAppHelper::normalizarTelefono(orden.clienteTelefono);
    // The link is taken as already percent-encoded, so its escapes are kept. StrictMode makes a
    // malformed link an invalid URL instead of trying to repair it.
    const QUrl enlace = QUrl::fromEncoded(
        WhatsAppHelper::enlaceChat(numero, ReportesDocumentos::mensajeRecordatorio(orden, negocio)).toUtf8(),
        QUrl::StrictMode);
    // The answer may arrive after the page has been closed. QPointer becomes null when the page is
    // destroyed, so the callback can test it, which a plain captured this would not allow.
    QPointer<ReporteCobranzaScreen> yo(this);
    LinkOpenerClient::launch(this, enlace, [yo](bool abierto) {
        if (!abierto && yo)
            SnackBar::show(yo, u"No se pudo abrir WhatsApp"_s, AppTheme::error());
    });
}

// The detail page is created only when a page stack is found; without one the click does nothing.
void ReporteCobranzaScreen::_abrirOrden(qint64 id)
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new OrdenServicioDetalleScreen(int(id)), this);
}

void ReporteCobranzaScreen::_imprimirReportePDF()
{
    QString negocio;
    try {
        negocio = ReportesDocumentos::negocioDelReporte(DatabaseHelper::instance().getConfiguracion());
    } catch (const DbError &e) {
        qWarning().noquote() << "Cuentas por cobrar, ajustes:" << e.message();
        SnackBar::show(this, u"No se pudo preparar el reporte: "_s + e.message(), AppTheme::error());
        return;
    }
    // The document is built from copies of the orders and summary and from the date at the click,
    // so a later reload does not change what is printed.
    m_marco->imprimir([filas = m_ordenes, resumen = m_resumen, negocio, hoy = Clock::today()] {
        return ReportesDocumentos::pdfCobranza(filas, resumen, negocio, hoy);
    },
                      QString::fromLatin1(ReportesDocumentos::kTrabajoCobranza));
}
