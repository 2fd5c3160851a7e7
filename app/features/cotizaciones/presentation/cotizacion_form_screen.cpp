/*
 * Lets the user write or edit a quote and save it, then offers to share or print the saved one.
 * The constructors show just a bar and a loading page; _inicializar, run from the event loop,
 * builds the editor, reads the quote into the members and switches pages. Customer, motorcycle,
 * lines, photos and validity live in members, and the _mostrar methods redraw the widgets from
 * them, while the notes live in their text box. _guardarCotizacion turns that state into rows,
 * stores them and opens the closing sheet. m_cotizacion is empty while the quote is new; the first
 * save fills it.
 */
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"

#include "database/clientes/clientes_db.h"
#include "database/cotizaciones/cotizaciones_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/cotizaciones/presentation/cotizacion_acciones.h"
#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/services/fotos_recepcion.h"
#include "navigation/page_stack.h"
#include "platform/file_selector_client.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/formato_mx.h"
#include "utils/imagen_foto.h"
#include "widgets/app_bar.h"
#include "widgets/boton_progreso.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace CotFormLocal {
// The values are the indexes of the pages in m_raiz, so they follow the order of the addWidget
// calls: loading page in _construir, editor in _construirEditor.
enum { kFormPaginaCarga, kFormPaginaEditor };
// Column width from which the two save buttons stand side by side; narrower, the primary one goes
// above the other.
constexpr int kAnchoBotonesFila = 380;
constexpr int kAnchoVigenciaFila = 450;

// The customer's card: a thin border, or a red one while no customer is chosen. Painted: a new
// sheet at each change styled the whole card again.
class MarcoCliente : public QFrame {
public:
    using QFrame::QFrame;
    // Repaints just when the state changes, so _mostrarCliente can call it at each redraw without
    // causing needless painting.
    void setAviso(bool aviso)
    {
        if (aviso != m_aviso) {
            m_aviso = aviso;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is drawn centred on its path, so the rectangle is drawn in by half the pen's
        // width. With the red pen of 2 a 200 by 100 card gets a path of 198 by 98, and the whole
        // line stays inside the widget.
        const qreal borde = m_aviso ? 2 : 1;
        p.setPen(QPen(m_aviso ? AppTheme::error() : AppTheme::lineaFina(), borde));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2), 14, 14);
    }

private:
    bool m_aviso = true;
};
} // namespace CotFormLocal
using namespace CotFormLocal;

CotizacionFormScreen::CotizacionFormScreen(QWidget *parent) : QWidget(parent)
{
    _construir();
}

CotizacionFormScreen::CotizacionFormScreen(const Row &cotizacion, QWidget *parent)
    : QWidget(parent)
    , m_cotizacion(cotizacion)
{
    _construir();
}

void CotizacionFormScreen::_construir()
{
    QVBoxLayout *column = CotizacionAcciones::prepararPantalla(this, u"cotizacionFormScreen"_s);
    m_appBar = new AppBar(u"Cargando cotización..."_s, this);
    // The bar's own back button is hidden and replaced by one that hands m_guardado to the page
    // stack, which tells the opener of this screen whether anything was saved.
    m_appBar->setBackVisible(false);
    auto *regresar = new QToolButton(m_appBar);
    regresar->setIcon(Iconos::icon(Icono::Atras, 22, AppTheme::textoPrincipal()));
    regresar->setObjectName(u"btnRegresar"_s);
    regresar->setToolTip(u"Regresar"_s);
    regresar->setAutoRaise(true);
    regresar->setIconSize(QSize(22, 22));
    connect(regresar, &QToolButton::clicked, this, [this] { _cerrar(m_guardado); });
    m_appBar->layout()->removeWidget(regresar);
    qobject_cast<QBoxLayout *>(m_appBar->layout())->insertWidget(0, regresar);
    m_folioBadge = etiquetaTexto(m_folio, 12, 800, AppTheme::primario(), m_appBar);
    m_folioBadge->setObjectName(u"folioBadge"_s);
    m_folioBadge->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 4px 10px;"_s.arg(
        AppTheme::primario().name(), AppTheme::verdeClaro().name()));
    m_appBar->addAction(m_folioBadge);
    column->addWidget(m_appBar);

    m_raiz = new QStackedWidget(this);
    m_raiz->addWidget(paginaCargando(m_raiz, u"cargandoCotizacion"_s));
    m_raiz->setCurrentIndex(kFormPaginaCarga);
    column->addWidget(m_raiz, 1);

    // With this as its context the call is dropped if the screen is destroyed first. Until it
    // runs, the editor's widgets do not exist and must not be touched.
    QTimer::singleShot(0, this, &CotizacionFormScreen::_inicializar);
}

// The order of the addWidget calls is the order on the page. m_columna is set here first; the
// redraw methods measure it, and _acomodar takes a null one as a sign that there is no editor yet.
void CotizacionFormScreen::_construirEditor()
{
    PaginaDesplazable pagina = paginaDesplazable(m_raiz, u"editorCotizacion"_s, 820);
    m_columna = pagina.columna;
    pagina.contenido->setSpacing(14);
    pagina.contenido->addWidget(_buildClienteCard(m_columna));
    pagina.contenido->addWidget(_buildPartidasSection(m_columna));
    pagina.contenido->addWidget(_buildCondicionesCard(m_columna));
    m_fotosCard = new MiniaturasEvidenciasWidget(
        u"FOTOS Y EVIDENCIAS"_s,
        u"Adjunta fotos del estado de la moto o piezas a reemplazar. Se incluirán en el reporte PDF."_s, true,
        m_columna);
    m_fotosCard->setObjectName(u"fotosCotizacion"_s);
    connect(m_fotosCard, &MiniaturasEvidenciasWidget::agregarPedido, this, &CotizacionFormScreen::_agregarFotos);
    // The widget just reports which photo was asked for; the list is changed here and handed back
    // through _mostrarFotos. An index outside the list leaves it as it is.
    connect(m_fotosCard, &MiniaturasEvidenciasWidget::eliminarPedido, this, [this](int i) {
        if (i >= 0 && i < m_fotos.size())
            m_fotos.removeAt(i);
        _mostrarFotos();
    });
    pagina.contenido->addWidget(m_fotosCard);
    pagina.contenido->addWidget(_buildResumenFinanciero(m_columna));
    pagina.contenido->addWidget(_buildBotones(m_columna));
    pagina.contenido->addStretch(1);
    m_raiz->addWidget(pagina.scroll);
}

// Data is read in steps inside one try block, so an error keeps what was loaded up to then: the
// user gets a message and the editor still opens with that part.
void CotizacionFormScreen::_inicializar()
{
    // The editor is built here, once the screen stands in its window: built before, all of
    // it was styled again when the screen was put there.
    _construirEditor();
    auto &db = DatabaseHelper::instance();
    try {
        if (!m_cotizacion) {
            m_folio = db.cotizaciones().getNextCotizacionFolio();
        } else {
            const Row &c = *m_cotizacion;
            m_folio = rowText(c, u"folio"_s, u"COT-0001"_s);
            // Seven days stand in when the row has no vigencia_dias column at all; a stored value
            // is taken as it is, even if no chip offers it.
            m_vigencia = c.contains(u"vigencia_dias"_s) ? int(rowInt(c, u"vigencia_dias"_s)) : 7;
            m_notas->setPlainText(rowText(c, u"notas"_s));
            m_fotos = FotosRecepcion::leer(c.value(u"fotos"_s));
            const qint64 clienteId = rowInt(c, u"cliente_id"_s);
            if (clienteId > 0) {
                if (const auto cliente = db.clientes().getClienteById(clienteId)) {
                    // The customer's present record wins over the name and contact data kept in
                    // the quote, which serve as the fallback below.
                    m_cliente = *cliente;
                    m_motos = db.clientes().getMotocicletasCliente(clienteId);
                    const qint64 motoId = rowInt(c, u"motocicleta_id"_s);
                    // The stored motorcycle is looked for among the customer's own. An id of 0
                    // matches nothing, so m_moto stays empty.
                    for (const Row &m : std::as_const(m_motos))
                        if (motoId > 0 && rowInt(m, u"id"_s) == motoId) {
                            m_moto = m;
                            break;
                        }
                }
            }
            // A customer deleted since keeps the quote's stored id and name.
            if (!m_cliente && c.contains(u"cliente_nombre"_s)) {
                Row cliente{{u"nombre"_s, c.value(u"cliente_nombre"_s)},
                            {u"telefono"_s, rowText(c, u"cliente_telefono"_s)},
                            {u"correo"_s, rowText(c, u"cliente_correo"_s)},
                            {u"direccion"_s, rowText(c, u"cliente_direccion"_s)}};
                // Without an id the customer can be shown, but _guardarCotizacion refuses to save
                // until another is chosen.
                if (clienteId > 0)
                    cliente.insert(u"id"_s, clienteId);
                m_cliente = cliente;
            }
            // Used when the motorcycle was not found in the customer's list. The row's id may be
            // null here, which is why _guardarCotizacion tests it before passing it on; the combo
            // has no entry for this motorcycle and falls back to its hint.
            if (!m_moto && c.contains(u"moto_modelo"_s))
                m_moto = Row{{u"id"_s, c.value(u"motocicleta_id"_s)},
                             {u"marca_modelo"_s, c.value(u"moto_modelo"_s)},
                             {u"placas"_s, rowText(c, u"moto_placas"_s)},
                             {u"color"_s, rowText(c, u"moto_color"_s)},
                             {u"anio"_s, c.value(u"moto_anio"_s)}};
            if (c.contains(u"id"_s)) {
                m_partidas.clear();
                // The lines come last, so a failure here leaves customer, notes and photos in
                // place.
                for (const Row &l : db.cotizaciones().getCotizacionDetalles(rowInt(c, u"id"_s)))
                    m_partidas << PartidaCotizacion::desdeGuardada(l);
            }
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << u"Error al inicializar cotizacion form: "_s + QString::fromUtf8(e.what());
        CotizacionAcciones::avisarError(this, u"No se pudo cargar todo de la cotización: "_s + mensajeParaUsuario(e));
    }
    m_cargando = false;
    m_appBar->setTitle(_isEditing() ? u"Editar Cotización "_s + m_folio : u"Nueva Cotización"_s);
    m_folioBadge->setText(m_folio);
    _mostrarTodo();
    m_raiz->setCurrentIndex(kFormPaginaEditor);
    // What depends on the width, again once the new page has been laid out.
    QTimer::singleShot(0, this, &CotizacionFormScreen::_acomodar);
}

// The notes are missing here because they are put straight into their text box on loading. The
// editor must be built before the call.
void CotizacionFormScreen::_mostrarTodo()
{
    _mostrarCliente();
    _mostrarPartidas();
    for (QAbstractButton *b : m_chipsVigencia->buttons()) {
        // A validity none of the chips holds shows none selected.
        m_chipsVigencia->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, hence the switch around
        // this call. With m_vigencia 15 the third chip ends up checked, with 10 none. setChecked
        // does not emit clicked, so m_vigencia is left alone.
        b->setChecked(b->property("dias").toInt() == m_vigencia);
        m_chipsVigencia->setExclusive(true);
    }
    _mostrarFotos();
}

// ---------------------------------------------------------------- customer

QWidget *CotizacionFormScreen::_buildClienteCard(QWidget *parent)
{
    // Has to be a MarcoCliente: _mostrarCliente casts the pointer back with static_cast, which
    // checks nothing at run time.
    m_clienteCard = new MarcoCliente(parent);
    m_clienteCard->setObjectName(u"tarjetaCliente"_s);
    auto *v = new QVBoxLayout(m_clienteCard);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(10);
    auto *h = new QHBoxLayout;
    h->addWidget(Iconos::etiqueta(Icono::Persona, 20, AppTheme::primario(), m_clienteCard));
    h->addWidget(etiquetaTexto(u"CLIENTE ASOCIADO"_s, 13, 800, AppTheme::textoPrincipal(), m_clienteCard), 1);
    m_vincular = new QPushButton(u"Vincular"_s, m_clienteCard);
    m_vincular->setObjectName(u"btnVincularCliente"_s);
    m_vincular->setProperty("variante", u"texto"_s);
    connect(m_vincular, &QPushButton::clicked, this, &CotizacionFormScreen::_seleccionarCliente);
    h->addWidget(m_vincular);
    v->addLayout(h);
    m_clienteCuerpo = new QWidget(m_clienteCard);
    new QVBoxLayout(m_clienteCuerpo);
    m_clienteCuerpo->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_clienteCuerpo);
    m_motoCombo = new QComboBox(m_clienteCard);
    m_motoCombo->setObjectName(u"comboMoto"_s);
    m_motoCombo->setPlaceholderText(u"Seleccionar motocicleta para la cotización"_s);
    m_motoCombo->setMinimumHeight(38);
    // activated comes from the user's choice and not from setCurrentIndex or clear, so refilling
    // the combo in _mostrarCliente does not overwrite m_moto.
    connect(m_motoCombo, &QComboBox::activated, this, [this](int i) {
        const qint64 id = m_motoCombo->itemData(i).toLongLong();
        // Emptied first: the entry "Sin motocicleta específica" carries id 0, matches no row and
        // so leaves the quote without a motorcycle.
        m_moto.reset();
        for (const Row &m : std::as_const(m_motos))
            if (id > 0 && rowInt(m, u"id"_s) == id)
                m_moto = m;
    });
    v->addWidget(m_motoCombo);
    return m_clienteCard;
}

// Redraws from m_cliente, m_motos and m_moto together, so they must fit one another before the
// call; _elegirCliente and _inicializar set them first.
void CotizacionFormScreen::_mostrarCliente()
{
    const bool con = m_cliente.has_value();
    static_cast<MarcoCliente *>(m_clienteCard)->setAviso(!con);
    m_vincular->setText(con ? u"Cambiar"_s : u"Vincular"_s);
    auto *v = qobject_cast<QVBoxLayout *>(m_clienteCuerpo->layout());
    while (QLayoutItem *item = v->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!con) {
        auto *aviso = new Pulsable([this] { _seleccionarCliente(); }, m_clienteCuerpo);
        aviso->setObjectName(u"avisoSinCliente"_s);
        aviso->setCursor(Qt::PointingHandCursor);
        aviso->setStyleSheet(u"QFrame#avisoSinCliente { background: #FEF2F2; border-radius: 10px; }"_s);
        auto *av = new QHBoxLayout(aviso);
        av->addWidget(Iconos::etiqueta(Icono::Advertencia, 22, AppTheme::error(), aviso));
        auto *tv = new QVBoxLayout;
        tv->addWidget(etiquetaTexto(u"No has seleccionado un cliente"_s, 13, 800, AppTheme::error(), aviso));
        tv->addWidget(etiquetaTexto(u"Toca aquí para seleccionar de tu directorio o registrar uno nuevo"_s, 12, 500,
                                    AppTheme::textoSecundario(), aviso, true));
        av->addLayout(tv, 1);
        v->addWidget(aviso);
    } else {
        const Row &c = *m_cliente;
        auto *fila = new QWidget(m_clienteCuerpo);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        const QString nombre = rowText(c, u"nombre"_s);
        // The avatar shows the first letter in capitals: "ana" gives "A", an empty name gives "C".
        QLabel *avatar = etiquetaTexto(nombre.isEmpty() ? u"C"_s : nombre.left(1).toUpper(), 16, 800, Qt::white, fila);
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(u"color: white; background: %1; border-radius: 20px;"_s.arg(AppTheme::primario().name()));
        h->addWidget(avatar);
        auto *tv = new QVBoxLayout;
        QLabel *n = etiquetaTexto(rowText(c, u"nombre"_s, u"Cliente"_s), 14, 700, AppTheme::textoPrincipal(), fila);
        n->setObjectName(u"clienteNombre"_s);
        tv->addWidget(n);
        // Only filled-in contact data goes into the list, so join puts no stray separator; with
        // neither phone nor mail the label is empty.
        QStringList partes;
        if (!rowText(c, u"telefono"_s).isEmpty())
            partes << u"Tel: "_s + rowText(c, u"telefono"_s);
        if (!rowText(c, u"correo"_s).isEmpty())
            partes << rowText(c, u"correo"_s);
        QLabel *contacto = etiquetaTexto(partes.join(u" • "_s), 12, 500, AppTheme::textoSecundario(), fila, true);
        contacto->setObjectName(u"clienteContacto"_s);
        tv->addWidget(contacto);
        h->addLayout(tv, 1);
        v->addWidget(fila);
    }
    m_motoCombo->clear();
    m_motoCombo->setVisible(!m_motos.isEmpty());
    if (!m_motos.isEmpty()) {
        m_motoCombo->addItem(u"-- Sin motocicleta específica --"_s, 0);
        // Entry 0 is the one without a motorcycle. With a motorcycle chosen this starts at -1 and
        // gets the index when the loop meets it: the second of the customer's is entry 2. One that
        // is not in the list stays at -1.
        int elegido = m_moto ? -1 : 0;
        for (const Row &m : std::as_const(m_motos)) {
            QString t = u"🏍️ "_s + rowText(m, u"marca_modelo"_s);
            if (!rowText(m, u"placas"_s).isEmpty())
                t += u" ("_s + rowText(m, u"placas"_s) + u")"_s;
            m_motoCombo->addItem(t, rowInt(m, u"id"_s));
            // Ids of 0 or less stand for no motorcycle, so two of them do not count as a match.
            if (m_moto && rowInt(m, u"id"_s) == rowInt(*m_moto, u"id"_s) && rowInt(*m_moto, u"id"_s) > 0)
                elegido = m_motoCombo->count() - 1;
        }
        m_motoCombo->setCurrentIndex(elegido); // -1: the hint
    }
}

void CotizacionFormScreen::_seleccionarCliente()
{
    PageStack *pila = PageStack::of(this);
    if (!pila)
        return;
    pila->push(new ClientesListScreen(true), this, [this](const QVariant &resultado) {
        // Coming back without a result changes nothing: customer, motorcycle and card stay as they
        // were.
        if (!resultado.isValid() || resultado.isNull())
            return;
        _elegirCliente(resultado.toMap());
    });
}

void CotizacionFormScreen::_elegirCliente(const Row &cliente)
{
    m_cliente = cliente;
    m_moto.reset();
    // The previous customer's motorcycles are dropped before the read, so a read that throws
    // leaves an empty list rather than motorcycles of somebody else.
    m_motos.clear();
    try {
        m_motos = DatabaseHelper::instance().clientes().getMotocicletasCliente(rowInt(cliente, u"id"_s));
        // The first motorcycle is preselected for a newly chosen customer; the user can still pick
        // another or none in the combo.
        if (!m_motos.isEmpty())
            m_moto = m_motos.constFirst();
    } catch (const std::exception &e) {
        qWarning() << "CotizacionFormScreen: motorcycles not read:" << e.what();
        CotizacionAcciones::avisarError(this, u"No se pudieron leer las motos del cliente: "_s + mensajeParaUsuario(e));
    }
    _mostrarCliente();
}

// ---------------------------------------------------------------- validity, notes, photos

QWidget *CotizacionFormScreen::_buildCondicionesCard(QWidget *parent)
{
    QFrame *card = CotizacionAcciones::tarjeta(parent, u"tarjetaCondiciones"_s);
    auto *v = qobject_cast<QVBoxLayout *>(card->layout());
    auto *h = new QHBoxLayout;
    h->addWidget(Iconos::etiqueta(Icono::Calendario, 20, AppTheme::primario(), card));
    h->addWidget(etiquetaTexto(u"CONDICIONES Y VIGENCIA"_s, 13, 800, AppTheme::textoPrincipal(), card), 1);
    v->addLayout(h);
    auto *rejilla = new QGridLayout;
    rejilla->setObjectName(u"rejillaVigencia"_s);
    QLabel *label = etiquetaTexto(u"Vigencia del presupuesto:"_s, 13, 600, AppTheme::textoSecundario(), card);
    label->setObjectName(u"labelVigencia"_s);
    rejilla->addWidget(label, 0, 0);
    auto *chips = new QWidget(card);
    chips->setObjectName(u"chipsVigencia"_s);
    auto *ch = new QHBoxLayout(chips);
    ch->setContentsMargins(0, 0, 0, 0);
    // An exclusive group by default: a click on one chip releases the others. The group does not
    // own the chips, their parent widget does.
    m_chipsVigencia = new QButtonGroup(this);
    for (int dias : {3, 7, 15, 30}) {
        auto *chip = new QPushButton(u"%1 días"_s.arg(dias), chips);
        chip->setObjectName(u"chipVigencia%1"_s.arg(dias));
        chip->setCheckable(true);
        chip->setProperty("dias", dias);
        chip->setStyleSheet(u"QPushButton { border: 1px solid %1; border-radius: 15px; padding: 0px 12px; "
                            "min-height: 30px; min-width: 0px; font-size: 13px; background: white; color: %3; } "
                            "QPushButton:checked { background: %2; color: white; }"_s.arg(
                                AppTheme::lineaFina().name(), AppTheme::primario().name(),
                                AppTheme::textoPrincipal().name()));
        // Taken after the style sheet is set, because padding and font size enter into the hint;
        // it keeps the layout from squeezing the text.
        chip->setMinimumWidth(chip->sizeHint().width());
        connect(chip, &QPushButton::clicked, this, [this, dias] { m_vigencia = dias; });
        m_chipsVigencia->addButton(chip);
        ch->addWidget(chip);
    }
    ch->addStretch(1);
    rejilla->addWidget(chips, 0, 1);
    v->addLayout(rejilla);
    v->addWidget(etiquetaTexto(u"Notas o términos (opcional)"_s, 12, 600, AppTheme::textoSecundario(), card));
    m_notas = new QPlainTextEdit(card);
    m_notas->setObjectName(u"notas"_s);
    m_notas->setPlaceholderText(
        u"ej. Precios sujetos a disponibilidad de distribuidor. Incluye garantía de taller."_s);
    m_notas->setFixedHeight(m_notas->fontMetrics().lineSpacing() * 2 + 18);
    v->addWidget(m_notas);
    return card;
}

void CotizacionFormScreen::_mostrarFotos()
{
    m_fotosCard->setFotos(m_fotos);
}

// The callback holds a guarded pointer, so paths that arrive after the screen is gone are dropped.
// The filter looks at file extensions; the content is checked in _agregarFotosDeArchivos.
void CotizacionFormScreen::_agregarFotos()
{
    const QList<FileFilter> filtros{{u"Imágenes"_s, {u"bmp"_s, u"gif"_s, u"jpeg"_s, u"jpg"_s, u"png"_s, u"webp"_s}}};
    QPointer<CotizacionFormScreen> self(this);
    try {
        FileSelectorClient::openFiles(this, u"Seleccionar fotos"_s, filtros, [self](const QStringList &rutas) {
            if (self)
                self->_agregarFotosDeArchivos(rutas);
        });
    } catch (const std::exception &e) {
        qDebug().noquote() << u"Error al seleccionar fotos: "_s + QString::fromUtf8(e.what());
        CotizacionAcciones::avisarError(this, u"No se pudieron seleccionar las fotos."_s);
    }
}

void CotizacionFormScreen::_agregarFotosDeArchivos(const QStringList &rutas)
{
    QStringList omitidas;
    int sobrantes = 0;
    for (const QString &ruta : rutas) {
        // Checked before the file is opened, so the surplus is counted without being read. With
        // two places left and five good images, two are added and sobrantes ends at 3. An omitted
        // file takes no place.
        if (m_fotos.size() >= kMaximoFotos) {
            ++sobrantes;
            continue;
        }
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly)) {
            qDebug().noquote() << u"Error al seleccionar fotos: "_s + ruta + u": "_s + archivo.errorString();
            omitidas << QFileInfo(ruta).fileName();
            continue;
        }
        const QByteArray bytes = archivo.readAll();
        if (bytes.isEmpty())
            continue;
        // An empty optional means the bytes could not be turned into a photo, whatever the
        // extension says; the file's name then goes into the message.
        const std::optional<QByteArray> foto = ImagenFoto::prepararFoto(bytes);
        if (!foto) {
            omitidas << QFileInfo(ruta).fileName();
            continue;
        }
        m_fotos << ImagenFoto::aBase64(*foto);
    }
    _mostrarFotos();
    QStringList avisos;
    if (!omitidas.isEmpty())
        avisos << ConteoTexto::forma(omitidas.size(), u"No es una imagen y se omitió: "_s,
                                     u"No son imágenes y se omitieron: "_s) +
                      omitidas.join(u", "_s) + u"."_s;
    if (sobrantes > 0)
        avisos << u"La cotización admite hasta %1 fotos: %2"_s.arg(kMaximoFotos).arg(
            ConteoTexto::conteo(sobrantes, u"foto quedó fuera."_s, u"fotos quedaron fuera."_s));
    // Red when a file was omitted, amber when just the limit was reached, and no message when
    // neither happened.
    if (!avisos.isEmpty())
        SnackBar::show(this, avisos.join(u' '), omitidas.isEmpty() ? QColor(0xD9, 0x77, 0x06) : AppTheme::error());
}

// ---------------------------------------------------------------- save

QWidget *CotizacionFormScreen::_buildBotones(QWidget *parent)
{
    // The buttons get no place in the grid here; _acomodar puts them there according to the width.
    m_botones = new QWidget(parent);
    m_botones->setObjectName(u"botonesGuardar"_s);
    auto *g = new QGridLayout(m_botones);
    g->setContentsMargins(0, 0, 0, 0);
    const bool editando = _isEditing();
    m_primario = new BotonProgreso(editando ? u"Guardar Cambios"_s : u"Guardar y Enviar"_s, m_botones);
    m_primario->setObjectName(u"btnPrimario"_s);
    m_primario->setIcon(Iconos::icon(editando ? Icono::GuardarCopia : Icono::Enviar, 18, Qt::white));
    m_primario->setMinimumHeight(48);
    m_primario->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; font-weight: 700; } "
                              "QPushButton:disabled { background: %2; }"_s.arg(AppTheme::primario().name(),
                                                                                AppTheme::textoSugerencia().name()));
    m_secundario = new QPushButton(editando ? u"Guardar y Enviar"_s : u"Guardar Borrador"_s, m_botones);
    m_secundario->setObjectName(u"btnSecundario"_s);
    if (editando)
        m_secundario->setIcon(Iconos::icon(Icono::Enviar, 18, AppTheme::primario()));
    m_secundario->setMinimumHeight(48);
    m_secundario->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1.5px solid %1; "
                                "border-radius: 10px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    // An edited quote goes on with the state in its row, borrador if there is none; a new one is
    // passed as enviada. estadoAGuardar makes the final choice on saving.
    connect(m_primario, &QPushButton::clicked, this, [this] {
        _guardarCotizacion(_isEditing() ? rowText(*m_cotizacion, u"estado"_s, u"borrador"_s) : u"enviada"_s);
    });
    connect(m_secundario, &QPushButton::clicked, this,
            [this] { _guardarCotizacion(_isEditing() ? u"enviada"_s : u"borrador"_s); });
    return m_botones;
}

// Can be called any number of times: widgets are taken out of their grids and added again at the
// place that fits the present width.
void CotizacionFormScreen::_acomodar()
{
    if (!m_columna)
        return; // not built yet
    auto *g = qobject_cast<QGridLayout *>(m_botones->layout());
    g->removeWidget(m_primario);
    g->removeWidget(m_secundario);
    // Wide, an edited quote has the primary button on the left and a new one has it on the right;
    // narrow, the primary is on top in both cases.
    if (m_columna->width() >= kAnchoBotonesFila) {
        g->addWidget(m_secundario, 0, _isEditing() ? 1 : 0);
        g->addWidget(m_primario, 0, _isEditing() ? 0 : 1);
    } else {
        g->addWidget(m_primario, 0, 0);
        g->addWidget(m_secundario, 1, 0);
    }
    auto *rejilla = m_columna->findChild<QGridLayout *>(u"rejillaVigencia"_s);
    QWidget *chips = m_columna->findChild<QWidget *>(u"chipsVigencia"_s);
    rejilla->removeWidget(chips);
    // One row from the wide layout's width on, and only while label and chips fit side by side.
    QWidget *label = m_columna->findChild<QLabel *>(u"labelVigencia"_s);
    const int necesario = label->sizeHint().width() + chips->sizeHint().width() + 48;
    // With a label of 180 and chips of 300 pixels, necesario is 528, so a column of 500 puts the
    // chips below. With 150 and 240 it is 438, and the limit is the fixed 450.
    if (m_columna->width() >= std::max(kAnchoVigenciaFila, necesario))
        rejilla->addWidget(chips, 0, 1);
    else
        rejilla->addWidget(chips, 1, 0);
    const bool angosto = m_columna->width() < 440;
    // Rows get m_angosto when they are built, so crossing 440 pixels rebuilds them. Otherwise
    // labels and summary are refreshed and the rows stay, which spares a rebuild at each resize.
    if (angosto != m_angosto) {
        m_angosto = angosto;
        _mostrarPartidas();
    } else {
        _etiquetarSecciones();
        _mostrarResumen();
    }
}

void CotizacionFormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Put off to the next turn of the event loop, so that nested layouts have settled and the
    // column's width is the new one.
    QTimer::singleShot(0, this, &CotizacionFormScreen::_acomodar);
}

// Refuses incomplete input first, then locks the buttons, stores header and lines, reads the
// stored quote back and opens the closing sheet. Both outcomes have to release m_guardando and the
// buttons, or no further save would be possible.
void CotizacionFormScreen::_guardarCotizacion(const QString &estado)
{
    if (m_guardando)
        return;
    // A customer without an id (never stored) is refused, never saved as customer 1.
    if (!m_cliente || rowInt(*m_cliente, u"id"_s) <= 0) {
        CotizacionAcciones::avisarError(this, u"Por favor selecciona o registra un cliente para la cotización"_s);
        return;
    }
    if (m_partidas.isEmpty()) {
        CotizacionAcciones::avisarError(this, u"Agrega al menos una refacción o mano de obra al presupuesto"_s);
        return;
    }
    m_guardando = true;
    m_primario->setEnabled(false);
    m_secundario->setEnabled(false);
    m_primario->setBusy(true);
    // Needed after the message in the catch block: members are touched there after checking that
    // the screen still exists.
    QPointer<CotizacionFormScreen> self(this);
    try {
        const Row original = m_cotizacion.value_or(Row{});
        const QString guardarEstado =
            CotizacionEditor::estadoAGuardar(_isEditing(), original.value(u"estado"_s), estado);
        // Stays an invalid QVariant, meaning no motorcycle, when none is chosen or the chosen row
        // has no id.
        QVariant motoId;
        if (m_moto && m_moto->value(u"id"_s).isValid() && !m_moto->value(u"id"_s).isNull())
            motoId = m_moto->value(u"id"_s);
        const Row header = CotizacionEditor::encabezado(original, m_folio, rowInt(*m_cliente, u"id"_s), motoId,
                                                        m_vigencia, guardarEstado, m_notas->toPlainText(), m_fotos,
                                                        m_partidas);
        Rows lineas;
        for (const PartidaCotizacion &p : std::as_const(m_partidas))
            lineas << p.aFila();
        auto &db = DatabaseHelper::instance().cotizaciones();
        const qint64 id = db.saveCotizacion(header, lineas);
        // Set as soon as the store has taken the quote, so closing the screen from here on reports
        // a change.
        m_guardado = true;
        // The store's folio (the next free one when the proposed one was taken meanwhile).
        std::optional<Row> leida = db.getCotizacionById(id);
        Rows leidas = db.getCotizacionDetalles(id);
        // If the quote cannot be read back, the header just sent is shown instead, with the id
        // from saveCotizacion added.
        Row hoja = leida.value_or(header);
        if (!leida)
            hoja.insert(u"id"_s, id);
        m_folio = rowText(hoja, u"folio"_s, m_folio);
        m_folioBadge->setText(m_folio);
        if (!m_cotizacion) {
            m_cotizacion = hoja; // a second save edits this quote, never adds another
            m_appBar->setTitle(u"Editar Cotización "_s + m_folio);
        }
        m_guardando = false;
        m_primario->setBusy(false);
        m_primario->setEnabled(true);
        m_secundario->setEnabled(true);
        // The sheet gets the lines as stored, or the ones just sent if none were read back.
        _mostrarModalFinalizado(hoja, leidas.isEmpty() ? lineas : leidas);
        return;
    } catch (const std::exception &e) {
        qWarning() << "CotizacionFormScreen: save failed:" << e.what();
        if (self)
            CotizacionAcciones::avisarError(this, u"Error al guardar cotización: "_s + mensajeParaUsuario(e));
    }
    if (!self)
        return;
    m_guardando = false;
    m_primario->setBusy(false);
    m_primario->setEnabled(true);
    m_secundario->setEnabled(true);
}

void CotizacionFormScreen::_cerrar(const QVariant &resultado)
{
    if (PageStack *stack = PageStack::of(this))
        stack->pop(resultado);
}

void CotizacionFormScreen::_mostrarModalFinalizado(const Row &cotizacion, const Rows &lineas)
{
    auto *sheet = new CotizacionFinalizadaSheet(this, cotizacion, lineas);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// editor is both the dialog's parent and the screen the buttons act on. The quote and its lines
// are copied into the button actions, so the sheet shares what was saved even if the editor's
// state changes.
CotizacionFinalizadaSheet::CotizacionFinalizadaSheet(QWidget *editor, const Row &cotizacion, const Rows &lineas)
    : QDialog(editor)
{
    setObjectName(u"hojaCotizacionGuardada"_s);
    setModal(true);
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(u"QDialog#hojaCotizacionGuardada { background: white; border-top-left-radius: 18px; "
                  "border-top-right-radius: 18px; }"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(10);
    v->addWidget(Iconos::baldosa(Icono::PalomitaCirculo, 40, AppTheme::secundario(), 72, 36, this), 0,
                 Qt::AlignHCenter);
    QLabel *titulo = etiquetaTexto(u"¡Cotización "_s + rowText(cotizacion, u"folio"_s) + u" Guardada!"_s, 18, 800,
                                   AppTheme::textoPrincipal(), this);
    titulo->setObjectName(u"tituloGuardada"_s);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    QLabel *total = etiquetaTexto(u"Total: "_s + FormatoMx::moneda(rowDouble(cotizacion, u"total"_s)), 15, 600,
                                  AppTheme::textoSecundario(), this);
    total->setObjectName(u"totalGuardada"_s);
    total->setAlignment(Qt::AlignCenter);
    v->addWidget(total);
    auto *fila = new QHBoxLayout;
    QPointer<QWidget> pantalla(editor);
    // The captures by reference are used only while the constructor runs; what lasts is accion,
    // which connect copies.
    auto boton = [&](const QString &label, const QString &tooltip, Icono icono, const QColor &color,
                     const QString &nombre, std::function<void()> accion) {
        auto *col = new QVBoxLayout;
        auto *b = new QPushButton(Iconos::icon(icono, 24, Qt::white), {}, this);
        b->setObjectName(nombre);
        b->setToolTip(tooltip);
        b->setFixedSize(56, 56);
        b->setIconSize(QSize(24, 24));
        // The size in the style sheet too: its min-width/min-height would undo setFixedSize, and a
        // button smaller than twice its radius is drawn square.
        b->setStyleSheet(u"QPushButton { background: %1; border-radius: 28px; min-width: 56px; max-width: 56px; "
                         "min-height: 56px; max-height: 56px; padding: 0px; }"_s.arg(color.name()));
        connect(b, &QPushButton::clicked, this, accion);
        col->addWidget(b, 0, Qt::AlignHCenter);
        col->addWidget(etiquetaTexto(label, 12, 600, AppTheme::textoPrincipal(), this), 0, Qt::AlignHCenter);
        fila->addLayout(col);
    };
    boton(u"WhatsApp"_s, u"Compartir por WhatsApp (con PDF)"_s, Icono::Compartir, QColor(0x16, 0xA3, 0x4A),
          u"btnHojaWhatsApp"_s, [pantalla, cotizacion, lineas] {
              if (pantalla)
                  CotizacionAcciones::compartirWhatsApp(pantalla, cotizacion, lineas);
          });
    boton(u"Ver PDF"_s, u"Ver / Imprimir PDF"_s, Icono::Pdf, AppTheme::error(), u"btnHojaPdf"_s,
          [pantalla, cotizacion, lineas] {
              if (pantalla)
                  CotizacionAcciones::imprimirPdf(pantalla, cotizacion, lineas);
          });
    boton(u"Volver"_s, u"Volver al listado de cotizaciones"_s, Icono::Atras, AppTheme::textoSecundario(),
          u"btnHojaVolver"_s, [this, pantalla] {
              // The sheet is closed before the screen is popped, because the editor is its parent
              // and destroying the editor would destroy the sheet too. The true passed to pop
              // reports the save to the opener.
              done(QDialog::Accepted);
              if (auto *editor = qobject_cast<CotizacionFormScreen *>(pantalla.data()))
                  if (PageStack *stack = PageStack::of(editor))
                      stack->pop(true);
          });
    v->addLayout(fila);
}
