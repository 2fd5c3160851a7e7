// The line half of the quote editor: the parts and labour sections, one line row, the labour
// dialog, the parts sheet and the financial summary.

#include "database/cotizaciones/totales_cotizacion.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/ordenes_db.h"
#include "features/cotizaciones/presentation/cotizacion_acciones.h"
#include "features/cotizaciones/presentation/cotizacion_form_linea.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"
#include "widgets/badge_compatibilidad.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace CotPartidasLocal {

const QColor kPartidasVerde(0x0B, 0x46, 0x33);
const QColor kPartidasAmbar(0xD9, 0x77, 0x06);
constexpr int kAnchoLineaFila = 440;
// Column width in pixels below which the section buttons lose the word "Agregar": at 419 a button
// reads "+ Servicio", at 420 "+ Agregar Servicio".
constexpr int kAnchoEtiquetaLarga = 420;
constexpr int kAnchoResumenFila = 380;

} // namespace CotPartidasLocal
using namespace CotPartidasLocal;

// Builds the fixed frame of both sections and leaves their two line layouts empty.
// _mostrarPartidas fills them, so this has to run before it.
QWidget *CotizacionFormScreen::_buildPartidasSection(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(_buildSeccionHeader(u"Agregar Refacción"_s, kPartidasVerde, int(Icono::Inventario),
                                     u"REFACCIONES Y PRODUCTOS"_s, u"btnAgregarRefaccion"_s, box));
    box->setObjectName(u"seccionPartidas"_s);
    // Created without a parent: addLayout below takes ownership, and from then on parentWidget()
    // gives the section box, which _mostrarPartidas uses as the parent of its rows.
    m_lineasRefacciones = new QVBoxLayout;
    m_lineasRefacciones->setSpacing(8);
    v->addLayout(m_lineasRefacciones);
    v->addSpacing(6);
    v->addWidget(_buildSeccionHeader(u"Agregar Servicio"_s, kPartidasAmbar, int(Icono::Llave), u"MANO DE OBRA Y SERVICIOS"_s,
                                     u"btnAgregarServicio"_s, box));
    m_lineasManoObra = new QVBoxLayout;
    m_lineasManoObra->setSpacing(8);
    v->addLayout(m_lineasManoObra);
    return box;
}

QWidget *CotizacionFormScreen::_buildSeccionHeader(const QString &boton, const QColor &color, int icono,
                                                   const QString &titulo, const QString &nombre, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Iconos::etiqueta(Icono(icono), 20, color, w));
    QLabel *t = etiquetaTexto(titulo, 13, 800, AppTheme::textoPrincipal(), w);
    t->setMinimumWidth(40);
    // Ignored drops the title's text width from the layout's sums, so a long title is cut on a
    // narrow screen instead of pushing the button out; the minimum of 40 still holds.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(t, 1);
    auto *b = new QPushButton(u"+ "_s + boton, w);
    b->setObjectName(nombre);
    // The full label stays in this property because the visible text may be shortened;
    // _etiquetarSecciones rebuilds the text from it when the width changes.
    b->setProperty("etiqueta", boton);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { border: 1.5px solid %1; color: %1; border-radius: 10px; padding: 0px 12px; "
                     "min-height: 34px; font-size: 13px; font-weight: 700; background: white; }"_s.arg(color.name()));
    // The object name picks the action: btnAgregarRefaccion opens the parts sheet, and any other
    // name opens the labour dialog. A new kind of section needs its own branch.
    if (nombre == u"btnAgregarRefaccion"_s)
        connect(b, &QPushButton::clicked, this, &CotizacionFormScreen::_abrirBuscadorRefacciones);
    else
        connect(b, &QPushButton::clicked, this, &CotizacionFormScreen::_abrirModalManoObra);
    m_botonesSeccion << b;
    h->addWidget(b);
    return w;
}

QWidget *CotizacionFormScreen::_buildEmptyState(const QString &titulo, const QString &hint, QWidget *parent)
{
    QFrame *card = CotizacionAcciones::tarjeta(parent, u"vacioPartidas"_s);
    auto *v = qobject_cast<QVBoxLayout *>(card->layout());
    QLabel *t = etiquetaTexto(titulo, 13, 700, AppTheme::textoSecundario(), card, true);
    t->setObjectName(u"vacioTitulo"_s);
    t->setAlignment(Qt::AlignCenter);
    v->addWidget(t);
    QLabel *h = etiquetaTexto(hint, 12, 500, AppTheme::textoSugerencia(), card, true);
    h->setAlignment(Qt::AlignCenter);
    v->addWidget(h);
    return card;
}

// Throws both sections away and builds them again from m_partidas. Each row holds its index in
// that list, so a change to the list that skips this call would leave rows acting on the wrong
// line.
void CotizacionFormScreen::_mostrarPartidas()
{
    for (QVBoxLayout *l : {m_lineasRefacciones, m_lineasManoObra}) {
        // takeAt hands the item over to the caller, and deleting the item does not delete its
        // widget; hence the two deletes.
        while (QLayoutItem *item = l->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    _etiquetarSecciones();
    bool hayRefacciones = false;
    bool hayManoObra = false;
    // i counts over the whole list, not within a section: with part, labour, part in m_partidas,
    // the parts section gets the rows 0 and 2 and the labour section row 1.
    for (int i = 0; i < m_partidas.size(); ++i) {
        const PartidaCotizacion &p = m_partidas.at(i);
        if (p.esRefaccion()) {
            m_lineasRefacciones->addWidget(_buildPartidaItem(i, p, m_lineasRefacciones->parentWidget()));
            hayRefacciones = true;
        } else if (p.esManoObra()) {
            m_lineasManoObra->addWidget(_buildPartidaItem(i, p, m_lineasManoObra->parentWidget()));
            hayManoObra = true;
        }
    }
    if (!hayRefacciones)
        m_lineasRefacciones->addWidget(_buildEmptyState(
            u"No hay refacciones en la cotización"_s,
            u"Toca el botón superior para buscar refacciones en el inventario"_s, m_columna));
    if (!hayManoObra)
        m_lineasManoObra->addWidget(_buildEmptyState(u"Sin mano de obra asignada"_s,
                                                     u"Agrega conceptos de reparación, afinación o servicios de taller"_s,
                                                     m_columna));
    _mostrarResumen();
}

void CotizacionFormScreen::_etiquetarSecciones()
{
    // A column not shown yet has no width of its own: the long labels until it has.
    const bool corto = m_columna->isVisible() && m_columna->width() < kAnchoEtiquetaLarga;
    for (QPushButton *b : std::as_const(m_botonesSeccion)) {
        const QString etiqueta = b->property("etiqueta").toString();
        // Both stored labels start with "Agregar ", eight characters long; cutting them off turns
        // "Agregar Refacción" into "Refacción".
        const QString texto = u"+ "_s + (corto ? etiqueta.mid(QStringLiteral("Agregar ").size()) : etiqueta);
        if (texto != b->text())
            b->setText(texto);
    }
}

// Both callbacks keep the index by value and call back into this screen, where the list is changed
// and the rows are rebuilt. m_angosto is handed over at construction, which is why _acomodar
// rebuilds the rows when it flips.
QWidget *CotizacionFormScreen::_buildPartidaItem(int indice, const PartidaCotizacion &p, QWidget *parent)
{
    return new FilaPartidaCotizacion(
        p, indice, m_angosto, [this, indice](int delta) { _cambiarCantidad(indice, delta); },
        [this, indice] { _quitarPartida(indice); }, parent);
}

void CotizacionFormScreen::_agregarPartida(const PartidaCotizacion &partida)
{
    m_partidas << partida; // never merged: the same product twice is two lines
    _mostrarPartidas();
}

// A step down from a quantity of 1 removes the line: 3 with delta -1 becomes 2, 1 with delta -1
// leaves the list. The test looks at the quantity before the step, so it expects steps down of
// one.
void CotizacionFormScreen::_cambiarCantidad(int indice, int delta)
{
    if (indice < 0 || indice >= m_partidas.size())
        return;
    // A reference into the list, not to be used after removeAt, which shifts or destroys the
    // element it points to.
    PartidaCotizacion &p = m_partidas[indice];
    if (delta < 0 && p.cantidad <= 1) {
        m_partidas.removeAt(indice);
    } else {
        p.cantidad += delta;
    }
    _mostrarPartidas();
}

void CotizacionFormScreen::_quitarPartida(int indice)
{
    if (indice >= 0 && indice < m_partidas.size())
        m_partidas.removeAt(indice);
    _mostrarPartidas();
}

void CotizacionFormScreen::_abrirBuscadorRefacciones()
{
    CatalogoRefacciones productos;
    try {
        productos = DatabaseHelper::instance().ordenes().getProductosParaRefacciones();
    } catch (const std::exception &e) {
        qWarning() << "CotizacionFormScreen: products not read:" << e.what();
        CotizacionAcciones::avisarError(this, u"No se pudieron leer los productos: "_s + mensajeParaUsuario(e));
        return;
    }
    // Should the sheet call back after this screen has been destroyed, the guarded pointer is null
    // and the choice is dropped.
    QPointer<CotizacionFormScreen> self(this);
    BuscadorRefaccionesModal::show(this, std::move(productos), u"Agregar a Cotización"_s,
                                   [self](const Row &item, double cantidad, double precio) {
                                       if (self)
                                           self->_agregarPartida(PartidaCotizacion::desdeBuscador(item, cantidad, precio));
                                   });
}

void CotizacionFormScreen::_abrirModalManoObra()
{
    auto *dialogo = new ManoObraDialog(this);
    // The dialog lives on the heap and deletes itself, since open() returns at once while the
    // dialog is still showing.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CotizacionFormScreen> self(this);
    // This slot runs directly inside accept(), while the deletion asked for by WA_DeleteOnClose is
    // still pending, so partida() can be read. A queued connection could find the dialog gone.
    connect(dialogo, &QDialog::accepted, this, [self, dialogo] {
        if (self)
            self->_agregarPartida(dialogo->partida());
    });
    dialogo->open();
}

ManoObraDialog::ManoObraDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogoManoObra"_s);
    setWindowTitle(u"Agregar Mano de Obra"_s);
    setModal(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(8);
    auto *h = new QHBoxLayout;
    h->addWidget(Iconos::etiqueta(Icono::Llave, 22, kPartidasAmbar, this));
    h->addWidget(etiquetaTexto(u"Agregar Mano de Obra"_s, 16, 800, AppTheme::textoPrincipal(), this), 1);
    v->addLayout(h);
    // Adds label, input and hidden error text to v, returns the input and passes the error label
    // out through the reference. The error is named after the field: campoPrecio gets
    // campoPrecioError.
    auto campo = [&](const QString &label, const QString &hint, const QString &nombre, QLabel *&error) {
        v->addWidget(etiquetaTexto(label, 12, 600, AppTheme::textoSecundario(), this));
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setPlaceholderText(hint);
        e->setMinimumHeight(38);
        v->addWidget(e);
        error = etiquetaTexto({}, 11, 600, AppTheme::error(), this);
        error->setObjectName(nombre + u"Error"_s);
        error->hide();
        v->addWidget(error);
        return e;
    };
    m_descripcion = campo(u"Descripción del trabajo *"_s, u"ej. Cambio de balatas y purgado"_s,
                          u"campoDescripcion"_s, m_errorDescripcion);
    // The first letter of the sentence in capitals, as typed.
    connect(m_descripcion, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.isEmpty() && t.at(0).isLower()) {
            // setText sends the cursor to the end, so its place is kept and put back. It does not
            // emit textEdited either, so this handler is not called again by its own change.
            const int pos = m_descripcion->cursorPosition();
            m_descripcion->setText(t.left(1).toUpper() + t.mid(1));
            m_descripcion->setCursorPosition(pos);
        }
    });
    m_precio = campo(u"Costo de Mano de Obra ($) *"_s, u"$ "_s, u"campoPrecio"_s, m_errorPrecio);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(u"Cancelar"_s, this);
    cancelar->setObjectName(u"btnCancelar"_s);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(cancelar);
    auto *agregar = new QPushButton(u"Agregar Partida"_s, this);
    agregar->setObjectName(u"btnAgregarPartida"_s);
    agregar->setDefault(true);
    agregar->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 14px; "
                           "font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(agregar, &QPushButton::clicked, this, &ManoObraDialog::agregar);
    botones->addWidget(agregar);
    v->addLayout(botones);
}

// Checks both fields before leaving, so with a blank description and a price of 0 both errors show
// at once and the dialog stays open.
void ManoObraDialog::agregar()
{
    const QString descripcion = m_descripcion->text().trimmed();
    const std::optional<double> precio = NumeroTexto::leerDinero(m_precio->text());
    const bool descripcionOk = !descripcion.isEmpty();
    const bool precioOk = precio && *precio > 0;
    m_errorDescripcion->setText(u"Ingresa la descripción"_s);
    m_errorDescripcion->setVisible(!descripcionOk);
    m_errorPrecio->setText(u"Ingresa un precio válido"_s);
    m_errorPrecio->setVisible(!precioOk);
    if (!descripcionOk || !precioOk)
        return;
    // Must be set before accept(), because the slot on accepted reads m_partida through partida().
    m_partida = PartidaCotizacion::manoObra(descripcion, *precio);
    accept();
}

// Creates the amount labels empty; _mostrarResumen finds them by object name and fills them in. A
// name changed here has to be changed there too.
QWidget *CotizacionFormScreen::_buildResumenFinanciero(QWidget *parent)
{
    m_resumen = CotizacionAcciones::tarjeta(parent, u"resumenFinanciero"_s);
    auto *v = qobject_cast<QVBoxLayout *>(m_resumen->layout());
    v->setSpacing(6);
    auto fila = [&](const QString &label, const QString &nombre) {
        auto *h = new QHBoxLayout;
        h->addWidget(etiquetaTexto(label, 13, 600, AppTheme::textoSecundario(), m_resumen));
        h->addStretch(1);
        QLabel *m = etiquetaTexto({}, 14, 700, AppTheme::textoPrincipal(), m_resumen);
        m->setObjectName(nombre);
        h->addWidget(m);
        v->addLayout(h);
    };
    fila(u"Subtotal Refacciones"_s, u"subtotalRefacciones"_s);
    fila(u"Mano de Obra / Servicios"_s, u"subtotalManoObra"_s);
    auto *linea = new QFrame(m_resumen);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(u"color: %1;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(linea);
    auto *g = new QGridLayout;
    g->setObjectName(u"rejillaTotal"_s);
    QLabel *etiqueta = etiquetaTexto(u"TOTAL COTIZADO"_s, 12, 800, AppTheme::textoSecundario(), m_resumen);
    etiqueta->setObjectName(u"etiquetaTotal"_s);
    QLabel *total = etiquetaTexto({}, 24, 800, AppTheme::textoPrincipal(), m_resumen);
    total->setObjectName(u"totalCotizado"_s);
    auto *pill = new QFrame(m_resumen);
    pill->setObjectName(u"pillMargen"_s);
    // The selector names the frame itself: QLabel derives from QFrame, so a bare QFrame rule would
    // give the labels inside the same background and corners.
    pill->setStyleSheet(u"QFrame#pillMargen { background: %1; border-radius: 12px; }"_s.arg(
        AppTheme::verdeClaro().name()));
    auto *pv = new QVBoxLayout(pill);
    pv->setContentsMargins(12, 6, 12, 6);
    pv->addWidget(etiquetaTexto(u"Margen Proyectado"_s, 11, 600, AppTheme::secundario(), pill));
    QLabel *margen = etiquetaTexto({}, 13, 800, AppTheme::secundario(), pill);
    margen->setObjectName(u"margenProyectado"_s);
    pv->addWidget(margen);
    g->addWidget(etiqueta, 0, 0);
    g->addWidget(total, 1, 0);
    g->addWidget(pill, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    v->addLayout(g);
    return m_resumen;
}

void CotizacionFormScreen::_mostrarResumen()
{
    Rows filas;
    for (const PartidaCotizacion &p : std::as_const(m_partidas))
        filas << p.aFila();
    const TotalesCotizacion t = TotalesCotizacion::deLineas(filas);
    auto fijar = [this](const QString &nombre, const QString &texto) {
        // findChild gives null for an unknown name and the call would crash on it, so
        // _buildResumenFinanciero has to run first.
        m_resumen->findChild<QLabel *>(nombre)->setText(texto);
    };
    fijar(u"subtotalRefacciones"_s, FormatoMx::moneda(Dinero::aPesos(t.subtotalRefacciones)));
    fijar(u"subtotalManoObra"_s, FormatoMx::moneda(Dinero::aPesos(t.subtotalManoObra)));
    fijar(u"totalCotizado"_s, FormatoMx::moneda(Dinero::aPesos(t.total())));
    // The percentage is rounded to a whole number: a margen() of 33.4 shows as 33%, 33.5 as 34%.
    fijar(u"margenProyectado"_s, FormatoMx::moneda(Dinero::aPesos(t.utilidadTotal())) + u" ("_s +
                                     QString::number(qRound(t.margen())) + u"%)"_s);
    // Narrow: label and pill share the first row, the total stands below.
    auto *g = m_resumen->findChild<QGridLayout *>(u"rejillaTotal"_s);
    QWidget *pill = m_resumen->findChild<QFrame *>(u"pillMargen"_s);
    // The pill is taken out and added again because a grid item's row span cannot be changed in
    // place. It stays a child of the card meanwhile.
    g->removeWidget(pill);
    // A column still hidden is treated as wide; _acomodar calls this again once the real width is
    // known. At 380 the pill spans two rows, at 379 one.
    if (!m_columna->isVisible() || m_columna->width() >= kAnchoResumenFila)
        g->addWidget(pill, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    else
        g->addWidget(pill, 0, 1, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
}
