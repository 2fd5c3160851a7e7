#include "features/home/presentation/buscador_global_dialog.h"

#include "features/home/presentation/buscador_global_lista.h"

#include "core/database/ordenes/estados_orden.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/utils/producto_image_helper.h"
#include "core/utils/temporizador.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"

#include <QAction>
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {
using Tipo = _BuscadorGlobalDialog;

// Chips at their own width in one row; when they do not fit, the row scrolls sideways (by
// its bar or the wheel) instead of squeezing them.
class BuscadorFilaChips : public QScrollArea {
public:
    BuscadorFilaChips(const QString &nombre, QWidget *chips, QWidget *parent)
        : QScrollArea(parent)
    {
        setObjectName(nombre);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(true);
        setWidget(chips);
        chips->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(u"#%1 { background: transparent; }"_s.arg(nombre));
    }

    // The chips' height, plus the bar's while they overflow.
    void ajustarAlto()
    {
        const QSize contenido = widget()->minimumSizeHint();
        const int barra = contenido.width() > viewport()->width() ? horizontalScrollBar()->sizeHint().height() : 0;
        setFixedHeight(contenido.height() + barra);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ajustarAlto();
        return QScrollArea::event(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        ajustarAlto();
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // An ordinary wheel turns up and down; here it moves the row.
        QScrollBar *bar = horizontalScrollBar();
        const QPoint delta = event->angleDelta();
        if (delta.x() != 0 || delta.y() == 0 || bar->maximum() == 0) {
            QScrollArea::wheelEvent(event);
            return;
        }
        // One notch (120) moves three steps, as a wheel does elsewhere.
        bar->setValue(bar->value() - delta.y() * bar->singleStep() / 40);
        event->accept();
    }
};
} // namespace

_BuscadorGlobalDialog::_BuscadorGlobalDialog(const QString &queryInicial, std::function<void()> onActualizar,
                                             QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::FramelessWindowHint | Qt::Dialog)
    , m_onActualizar(std::move(onActualizar))
    , m_navegador(parent ? PageStack::of(parent) : nullptr)
{
    setObjectName(u"buscadorGlobal"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    m_tarjeta = new QFrame(this);
    m_tarjeta->setObjectName(u"tarjetaBuscador"_s);
    m_tarjeta->setStyleSheet(u"#tarjetaBuscador { background: white; border-radius: 20px; }"_s);
    m_tarjeta->setMaximumSize(720, 680);
    outer->addWidget(m_tarjeta, 0, Qt::AlignCenter);
    m_tarjeta->setMinimumWidth(qMin(720, parent ? parent->window()->width() - 32 : 720));
    m_tarjeta->setMinimumHeight(qMin(680, parent ? parent->window()->height() - 32 : 680));

    auto *column = new QVBoxLayout(m_tarjeta);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    auto *row = new QHBoxLayout;
    _searchCtrl = CampoBusqueda::crear(queryInicial, m_tarjeta);
    _searchCtrl->setObjectName(u"txtBuscadorGlobal"_s);
    _searchCtrl->setPlaceholderText(u"Buscar por moto, placas, cliente, folio o refacción..."_s);
    _searchCtrl->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    _searchCtrl->setClearButtonEnabled(true);
    // The clear button empties the field and searches the empty text at once.
    if (auto *clear = _searchCtrl->findChild<QAction *>(u"_q_qlineeditclearaction"_s))
        connect(clear, &QAction::triggered, this, [this] { _buscar(QString()); });
    connect(_searchCtrl, &QLineEdit::textEdited, this, &_BuscadorGlobalDialog::_onSearchChanged);
    row->addWidget(_searchCtrl, 1);
    auto *close = new QToolButton(m_tarjeta);
    close->setObjectName(u"btnCerrarBuscador"_s);
    close->setToolTip(u"Cerrar buscador"_s);
    close->setText(QString(QChar(0x2715)));
    close->setAutoRaise(true);
    close->setStyleSheet(u"QToolButton { font-size: 18px; padding: 8px; border: none; }"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    column->addLayout(row);

    m_aviso = new QLabel(u"Sin actualizar: no se pudo leer la base de datos."_s, m_tarjeta);
    m_aviso->setObjectName(u"avisoBuscador"_s);
    m_aviso->setWordWrap(true);
    m_aviso->setFont(AppTheme::fuente(12.5, 600));
    m_aviso->setStyleSheet(u"color: %1;"_s.arg(AppTheme::error().name()));
    m_aviso->hide();
    column->addWidget(m_aviso);

    m_chips = new QWidget;
    m_chips->setObjectName(u"chipsBuscador"_s);
    auto *chipsLayout = new QHBoxLayout(m_chips);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->setSpacing(8);
    m_filaChips = new BuscadorFilaChips(u"filaChips"_s, m_chips, m_tarjeta);
    column->addWidget(m_filaChips);

    m_scrollCuerpo = new QScrollArea(m_tarjeta);
    m_scrollCuerpo->setWidgetResizable(true);
    m_scrollCuerpo->setFrameShape(QFrame::NoFrame);
    m_scrollCuerpo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(m_scrollCuerpo);
    holder->setObjectName(u"cuerpoBuscador"_s);
    holder->setStyleSheet(u"#cuerpoBuscador { background: white; }"_s);
    m_cuerpoLayout = new QVBoxLayout(holder);
    m_cuerpoLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollCuerpo->setWidget(holder);
    column->addWidget(m_scrollCuerpo, 1);

    // Every hit of the three unlimited kinds can be thousands of rows: one list that draws
    // only what is in view, not one widget per row.
    m_modelo = new BuscadorResultadosModelo(this);
    m_modelo->alFallar = [this](const std::exception &error) { _filasNoLeidas(error); };
    // Hits deleted since the search (another program): the search runs again, queued, as
    // the list is asking for rows when it learns it.
    m_modelo->alCambiar = [this] {
        QMetaObject::invokeMethod(this, [this] { _buscar(_searchCtrl->text()); }, Qt::QueuedConnection);
    };
    m_lista = new QListView(m_tarjeta);
    m_lista->setObjectName(u"listaResultados"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new BuscadorDelegado(m_lista));
    ListaTarjetas::preparar(m_lista);
    m_lista->setLayoutMode(QListView::Batched);
    m_lista->setBatchSize(200);
    m_lista->viewport()->setCursor(Qt::PointingHandCursor);
    m_lista->setStyleSheet(u"QListView { background: white; border: none; }"_s);
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &index) {
        const int tipo = index.data(RolTipo).toInt();
        const QVariant fila = index.data(RolFila);
        // A hit whose row could not be read has nothing to open.
        if (tipo >= 0 && fila.isValid())
            abrir(fila.toMap(), tipo);
    });
    m_lista->hide();
    column->addWidget(m_lista, 1);

    if (!queryInicial.trimmed().isEmpty())
        _buscar(queryInicial);
    else
        reconstruir();
}

void _BuscadorGlobalDialog::showEvent(QShowEvent *event)
{
    if (parentWidget()) {
        QWidget *window = parentWidget()->window();
        setGeometry(window->geometry());
        // A see-through window needs a compositor; without one (a bare X server) it comes
        // out black, so the dimmed dashboard is painted from a snapshot instead.
        m_fondo = window->grab();
    }
    QDialog::showEvent(event);
    _searchCtrl->setFocus();
}

void _BuscadorGlobalDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_fondo.isNull())
        painter.drawPixmap(rect(), m_fondo);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));  // black at 54 %
}

void _BuscadorGlobalDialog::_onSearchChanged(const QString &texto)
{
    // Each key restarts the wait; only the last text of a burst is searched.
    const quint64 generacion = ++_debounce;
    Temporizador::actual().unaVez(kDebounceMs, this, [this, generacion, texto] {
        if (generacion == _debounce)
            _buscar(texto);
    });
}

void _BuscadorGlobalDialog::_buscar(const QString &texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty()) {
        m_resultados = {};
        _buscando = false;
        m_sinActualizar = false;  // nothing was read
        reconstruir();
        return;
    }
    _buscando = true;
    ++m_busquedas;
    try {
        m_resultados = BuscadorGlobal::buscar(limpio);
        m_sinActualizar = false;
    } catch (const std::exception &error) {
        // The earlier hits stay, marked as such; SQLite's words go to the log only.
        qWarning("La búsqueda global no pudo leer la base de datos: %s", error.what());
        m_sinActualizar = true;
    }
    _buscando = false;
    reconstruir();
}

void _BuscadorGlobalDialog::_filasNoLeidas(const std::exception &error)
{
    // As a failed search: the rows shown stay, the mark says the list is not complete, and
    // SQLite's words go to the log only. The list is drawing when it learns it, so the
    // mark shows afterwards.
    qWarning("La búsqueda global no pudo leer la base de datos: %s", error.what());
    m_sinActualizar = true;
    QMetaObject::invokeMethod(this, [this] { m_aviso->setVisible(m_sinActualizar); }, Qt::QueuedConnection);
}

void _BuscadorGlobalDialog::seleccionarFiltro(const QString &nombre)
{
    if (nombre == _filtroCategoria)
        return;
    _filtroCategoria = nombre;
    reconstruir();
}

void _BuscadorGlobalDialog::reconstruir()
{
    const QString limpio = _searchCtrl->text().trimmed();
    const int total = m_resultados.total();

    // Chips: "Todos" and every kind that has hits.
    QLayout *chipsLayout = m_chips->layout();
    while (QLayoutItem *item = chipsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool conChips = !limpio.isEmpty() && total > 0;
    m_filaChips->setVisible(conChips);
    if (conChips) {
        QList<std::pair<QString, qsizetype>> chips{{u"Todos"_s, total}};
        for (const auto &seccion : buscadorSecciones())
            chips.append({seccion.chip, m_resultados.de(BuscadorGlobal::Tipo(seccion.tipo)).size()});
        for (const auto &[nombre, count] : chips) {
            if (nombre != u"Todos"_s && count == 0)
                continue;
            auto *chip = new QPushButton(u"%1 (%2)"_s.arg(nombre).arg(count), m_chips);
            chip->setObjectName(u"chip"_s);
            chip->setProperty("filtro", nombre);
            chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            const bool selected = nombre == _filtroCategoria;
            // The same border on both, so a selected chip is as tall as the others.
            constexpr int kBorde = 1;
            constexpr int kRelleno = 14;
            const QColor fondo = selected ? AppTheme::primario() : QColor(Qt::white);
            const QColor letra = selected ? QColor(Qt::white) : AppTheme::textoPrincipal();
            const QColor borde = selected ? AppTheme::primario() : AppTheme::lineaFina();
            chip->setStyleSheet(u"QPushButton { background: %1; color: %2; font-weight: %3; border: %4px solid %5;"
                                " border-radius: 16px; min-height: 32px; padding: 0px %6px; font-size: 13px; }"_s
                                    .arg(fondo.name(), letra.name())
                                    .arg(selected ? 700 : 500)
                                    .arg(kBorde)
                                    .arg(borde.name())
                                    .arg(kRelleno));
            connect(chip, &QPushButton::clicked, this, [this, nombre] { seleccionarFiltro(nombre); });
            // Room for the label in bold whether selected or not: picking a chip never shifts
            // the row under the pointer, and the theme's minimum width never lets the row
            // squeeze a chip below its label.
            chip->ensurePolished();
            QFont negrita = chip->font();
            negrita.setWeight(QFont::Bold);
            const int enNegrita = QFontMetrics(negrita).size(Qt::TextShowMnemonic, chip->text()).width() + 2 * (kRelleno + kBorde);
            chip->setMinimumWidth(qMax(chip->sizeHint().width(), enNegrita));
            chipsLayout->addWidget(chip);
        }
        static_cast<QHBoxLayout *>(chipsLayout)->addStretch(1);
    }

    delete m_cuerpo;
    m_cuerpo = new QWidget;
    auto *column = new QVBoxLayout(m_cuerpo);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_cuerpoLayout->addWidget(m_cuerpo);

    const auto centro = [column](QWidget *w) { column->addWidget(w, 0, Qt::AlignHCenter); };
    if (_buscando) {
        m_vista = u"progreso"_s;
        centro(new QLabel(u"Buscando..."_s));
    } else if (!limpio.isEmpty() && total > 0) {
        m_vista = u"resultados"_s;
    } else if (!limpio.isEmpty() && m_sinActualizar) {
        // Nothing could be read: not "no matches".
        m_vista = u"fallo"_s;
        column->addSpacing(40);
        centro(Iconos::etiqueta(Icono::ErrorContorno, 48, AppTheme::error(), m_cuerpo));
    } else if (!limpio.isEmpty()) {
        m_vista = u"sinResultados"_s;
        column->addSpacing(40);
        centro(Iconos::etiqueta(Icono::BuscarTachado, 48, AppTheme::textoSugerencia(), m_cuerpo));
        auto *text = new QLabel(u"No se encontraron coincidencias para \"%1\""_s.arg(limpio), m_cuerpo);
        text->setObjectName(u"textoSinResultados"_s);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(AppTheme::fuente(15, 600));
        column->addWidget(text);
        auto *hint = new QLabel(u"Verifica que el folio, placas o nombre estén escritos correctamente."_s, m_cuerpo);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        hint->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
        column->addWidget(hint);
    } else {
        m_vista = u"inicial"_s;
        column->addSpacing(30);
        auto *icon = Iconos::etiqueta(Icono::Buscar, 34, AppTheme::primario(), m_cuerpo);
        icon->setFixedSize(68, 68);
        icon->setStyleSheet(u"background: %1; border-radius: 34px;"_s.arg(AppTheme::verdeClaro().name()));
        centro(icon);
        auto *title = new QLabel(u"Buscador Global Inteligente"_s, m_cuerpo);
        title->setObjectName(u"tituloBuscador"_s);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(AppTheme::fuente(18, 700));
        column->addWidget(title);
        auto *text = new QLabel(u"Escribe un folio (ej. OT-0001, COT-0001), nombre de cliente, placas, modelo de moto o "
                                "clave de refacción."_s,
                                m_cuerpo);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
        column->addWidget(text);
        // Centred when they fit; a narrow window scrolls them instead of widening the body.
        auto *sugerencias = new QWidget;
        auto *suggestions = new QHBoxLayout(sugerencias);
        suggestions->setContentsMargins(0, 0, 0, 0);
        suggestions->setSpacing(8);
        suggestions->addStretch(1);
        for (const QString &sugerencia : {u"Italika"_s, u"FT150"_s, u"Balatas"_s, u"Aceite"_s, u"OT-"_s}) {
            auto *chip = new QPushButton(sugerencia, sugerencias);
            chip->setObjectName(u"sugerencia"_s);
            chip->setProperty("variante", u"outlined"_s);
            chip->setStyleSheet(u"QPushButton { min-height: 32px; border-radius: 16px; padding: 0px 14px; font-size: 13px; }"_s);
            connect(chip, &QPushButton::clicked, this, [this, sugerencia] {
                _searchCtrl->setText(sugerencia);
                _buscar(sugerencia);
            });
            chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            suggestions->addWidget(chip);
        }
        suggestions->addStretch(1);
        column->addWidget(new BuscadorFilaChips(u"filaSugerencias"_s, sugerencias, m_cuerpo));
    }
    column->addStretch(1);

    m_aviso->setVisible(m_sinActualizar);
    const bool lista = m_vista == u"resultados"_s;
    if (lista)
        llenarLista();
    else
        m_modelo->vaciar();  // drops every row and photo of the last list
    m_lista->setVisible(lista);
    m_scrollCuerpo->setVisible(!lista);
}

// Every product hit comes read with the search: its photo is a widget made with the list.
static_assert(BuscadorGlobal::kFilasPorPagina >= BuscadorGlobal::kMaxProductos);

void _BuscadorGlobalDialog::llenarLista()
{
    m_modelo->mostrar(m_resultados, _filtroCategoria);
    m_lista->scrollToTop();
    // Product photos may load from the web later, so each is a widget over its card (at
    // most kMaxProductos of them); the card itself is drawn by the list.
    for (int i = 0; i < m_modelo->rowCount(); ++i) {
        const QModelIndex index = m_modelo->index(i);
        if (index.data(RolTipo).toInt() != HitProducto)
            continue;
        auto *marco = new QWidget;
        marco->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *placeholder = Iconos::etiqueta(Icono::Inventario, 20, QColor(0xD9, 0x77, 0x06));
        QWidget *foto = ProductoImageHelper::buildImage(rowText(index.data(RolFila).toMap(), u"foto_url"_s),
                                                        BuscadorDelegado::kLadoFoto, BuscadorDelegado::kLadoFoto,
                                                        ProductoImageHelper::Fit::Cover, placeholder);
        foto->setParent(marco);
        foto->move(1 + BuscadorDelegado::kMargenTarjeta,
                   (BuscadorDelegado::kAltoTarjeta - BuscadorDelegado::kLadoFoto) / 2);
        m_lista->setIndexWidget(index, marco);
        marco->setAutoFillBackground(false);
    }
}

void _BuscadorGlobalDialog::abrir(const Row &row, int tipo)
{
    QPointer<PageStack> navegador = m_navegador;
    std::function<void()> onActualizar = m_onActualizar;
    accept();
    QWidget *page = nullptr;
    if (tipo == HitOrden || tipo == HitCotizacion) {
        const auto id = buscadorId(row);
        if (!id)
            return;  // nothing opens without a readable id
        page = tipo == HitOrden ? static_cast<QWidget *>(new OrdenServicioDetalleScreen(*id))
                                : static_cast<QWidget *>(new CotizacionDetalleScreen(*id));
    } else if (tipo == HitCliente) {
        page = new ClienteFormScreen(row);
    } else {
        page = new ProductoDetalleScreen(row);
    }
    if (!navegador) {
        delete page;
        return;
    }
    navegador->push(page, navegador, [onActualizar](const QVariant &) {
        if (onActualizar)
            onActualizar();
    });
}
