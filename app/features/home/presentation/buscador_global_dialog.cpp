#include "features/home/presentation/buscador_global_dialog.h"

#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/utils/precio_venta.h"
#include "core/utils/producto_image_helper.h"
#include "core/utils/temporizador.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {
enum TipoHit { HitOrden, HitCotizacion, HitCliente, HitProducto };

QColor buscadorColorOrden(const QString &estado)
{
    const QString e = estado.toLower();
    if (e == u"recepcion"_s)
        return QColor(0x25, 0x63, 0xEB);
    if (e == u"diagnostico"_s)
        return QColor(0xD9, 0x77, 0x06);
    if (e == u"en_proceso"_s || e == u"en_reparacion"_s)
        return QColor(0x02, 0x84, 0xC7);
    if (e == u"espera_refacciones"_s)
        return QColor(0xEA, 0x58, 0x0C);
    if (e == u"terminado"_s)
        return QColor(0x16, 0xA3, 0x4A);
    if (e == u"entregado"_s)
        return QColor(0x4B, 0x55, 0x63);
    if (e == u"cancelado"_s)
        return QColor(0xDC, 0x26, 0x26);
    return AppTheme::primario();
}

QColor buscadorColorCotizacion(const QString &estado)
{
    const QString e = estado.toLower();
    if (e == u"borrador"_s)
        return QColor(0x6B, 0x72, 0x80);
    if (e == u"enviada"_s || e == u"pendiente"_s)
        return QColor(0xD9, 0x77, 0x06);
    if (e == u"aprobada"_s || e == u"aceptada"_s)
        return QColor(0x16, 0xA3, 0x4A);
    if (e == u"convertida"_s)
        return QColor(0x7C, 0x3A, 0xED);
    if (e == u"rechazada"_s)
        return QColor(0xDC, 0x26, 0x26);
    return AppTheme::primario();
}

QString buscadorMoto(const Row &row)
{
    QStringList parts;
    if (!rowText(row, u"moto_modelo"_s).isEmpty())
        parts << rowText(row, u"moto_modelo"_s);
    if (!rowText(row, u"moto_placas"_s).isEmpty())
        parts << u"("_s + rowText(row, u"moto_placas"_s) + u")"_s;
    return parts.join(u' ');
}

QString buscadorCantidad(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
}

// The id of an order or quote row: a number's integer part, or a text read as an integer.
std::optional<int> buscadorId(const Row &row)
{
    const QVariant id = row.value(u"id"_s);
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    if (id.typeId() == QMetaType::Double || id.typeId() == QMetaType::LongLong || id.typeId() == QMetaType::Int)
        return int(id.toDouble());
    bool ok = false;
    const int value = id.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QLabel *buscadorBadge(const QString &text, const QColor &color, QWidget *parent)
{
    auto *badge = new QLabel(text, parent);
    badge->setObjectName(u"insigniaHit"_s);
    badge->setFont(AppTheme::fuente(10.5, 700));
    QColor tint = color;
    tint.setAlphaF(0.12f);
    badge->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 1px 6px;"_s.arg(
        color.name(), tint.name(QColor::HexArgb)));
    return badge;
}

class BuscadorFila : public QFrame {
public:
    BuscadorFila(std::function<void()> accion, QWidget *parent)
        : QFrame(parent)
        , m_accion(std::move(accion))
    {
        setObjectName(u"filaHit"_s);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(u"#filaHit { background: white; border: 1px solid %1; border-radius: 12px; }"
                      "#filaHit:hover { background: #F6F9F8; }"_s.arg(AppTheme::lineaFina().name()));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_accion)
            m_accion();
    }

private:
    std::function<void()> m_accion;
};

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
    _searchCtrl = new QLineEdit(queryInicial, m_tarjeta);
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

    m_chips = new QWidget;
    m_chips->setObjectName(u"chipsBuscador"_s);
    auto *chipsLayout = new QHBoxLayout(m_chips);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->setSpacing(8);
    m_filaChips = new BuscadorFilaChips(u"filaChips"_s, m_chips, m_tarjeta);
    column->addWidget(m_filaChips);

    auto *scroll = new QScrollArea(m_tarjeta);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(scroll);
    holder->setObjectName(u"cuerpoBuscador"_s);
    holder->setStyleSheet(u"#cuerpoBuscador { background: white; }"_s);
    m_cuerpoLayout = new QVBoxLayout(holder);
    m_cuerpoLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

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
        reconstruir();
        return;
    }
    _buscando = true;
    ++m_busquedas;
    try {
        m_resultados = BuscadorGlobal::buscar(limpio);
    } catch (const std::exception &) {
        // A failed read keeps the earlier hits.
    }
    _buscando = false;
    reconstruir();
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
    const int totalOrdenes = qMax(m_resultados.totalOrdenes, int(m_resultados.ordenes.size()));
    const int totalCotizaciones = qMax(m_resultados.totalCotizaciones, int(m_resultados.cotizaciones.size()));
    const int totalClientes = qMax(m_resultados.totalClientes, int(m_resultados.clientes.size()));

    // Chips: "Todos" and every kind that has hits.
    QLayout *chipsLayout = m_chips->layout();
    while (QLayoutItem *item = chipsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool conChips = !limpio.isEmpty() && total > 0;
    m_filaChips->setVisible(conChips);
    if (conChips) {
        const qsizetype todos = totalOrdenes + totalCotizaciones + totalClientes + m_resultados.productos.size();
        const QList<std::pair<QString, qsizetype>> chips{{u"Todos"_s, todos},
                                                         {u"Órdenes"_s, totalOrdenes},
                                                         {u"Cotizaciones"_s, totalCotizaciones},
                                                         {u"Clientes"_s, totalClientes},
                                                         {u"Refacciones"_s, m_resultados.productos.size()}};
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
        const auto mostrar = [this](const QString &chip) { return _filtroCategoria == u"Todos"_s || _filtroCategoria == chip; };
        if (mostrar(u"Órdenes"_s) && !m_resultados.ordenes.isEmpty())
            column->addWidget(seccion(u"Órdenes de Trabajo / Taller"_s, int(Icono::LlaveCirculo), QColor(0x25, 0x63, 0xEB),
                                      m_resultados.ordenes, HitOrden, totalOrdenes));
        if (mostrar(u"Cotizaciones"_s) && !m_resultados.cotizaciones.isEmpty())
            column->addWidget(seccion(u"Cotizaciones y Presupuestos"_s, int(Icono::Documento), QColor(0x7C, 0x3A, 0xED),
                                      m_resultados.cotizaciones, HitCotizacion, totalCotizaciones));
        if (mostrar(u"Clientes"_s) && !m_resultados.clientes.isEmpty())
            column->addWidget(seccion(u"Clientes y Motocicletas"_s, int(Icono::Persona), QColor(0x05, 0x96, 0x69),
                                      m_resultados.clientes, HitCliente, totalClientes));
        if (mostrar(u"Refacciones"_s) && !m_resultados.productos.isEmpty())
            column->addWidget(seccion(u"Refacciones en Inventario"_s, int(Icono::Inventario), QColor(0xD9, 0x77, 0x06),
                                      m_resultados.productos, HitProducto, int(m_resultados.productos.size())));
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
}

QWidget *_BuscadorGlobalDialog::seccion(const QString &titulo, int icono, const QColor &color, const Rows &filas, int tipo,
                                        int total)
{
    auto *section = new QWidget;
    section->setObjectName(u"seccionHits"_s);
    section->setProperty("titulo", titulo);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->addWidget(Iconos::etiqueta(Icono(icono), 18, color, section));
    auto *label = new QLabel(titulo.toUpper(), section);
    label->setFont(AppTheme::fuente(12.5, 800, 0.4));
    label->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    heading->addWidget(label);
    heading->addWidget(buscadorBadge(QString::number(total), color, section));
    heading->addStretch(1);
    column->addLayout(heading);
    for (const Row &row : filas)
        column->addWidget(fila(row, tipo));
    if (total > filas.size()) {
        auto *more = new QLabel(u"Mostrando %1 de %2. Escribe más para acotar la búsqueda."_s.arg(filas.size()).arg(total),
                                section);
        more->setObjectName(u"textoMasResultados"_s);
        more->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
        column->addWidget(more);
    }
    return section;
}

QWidget *_BuscadorGlobalDialog::fila(const Row &row, int tipo)
{
    auto *card = new BuscadorFila([this, row, tipo] { abrir(row, tipo); }, nullptr);
    card->setProperty("tipo", tipo);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);

    QString linea2;
    QStringList partes;
    double monto = -1;
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    if (tipo == HitOrden || tipo == HitCotizacion) {
        const bool orden = tipo == HitOrden;
        const QString estado = rowText(row, u"estado"_s, orden ? u"recepcion"_s : u"borrador"_s);
        const QColor color = orden ? buscadorColorOrden(estado) : buscadorColorCotizacion(estado);
        layout->addWidget(Iconos::etiqueta(orden ? Icono::Llave : Icono::Documento, 22, color, card));
        auto *folio = new QLabel(rowText(row, u"folio"_s, orden ? u"OT-S/N"_s : u"COT-S/N"_s), card);
        folio->setObjectName(u"primeraLinea"_s);
        folio->setFont(AppTheme::fuente(14, 700));
        first->addWidget(folio);
        first->addWidget(buscadorBadge((orden ? QString(estado).replace(u'_', u' ') : estado).toUpper(), color, card));
        partes << rowText(row, u"cliente_nombre"_s, u"Cliente General"_s);
        const QString moto = buscadorMoto(row);
        if (!moto.isEmpty())
            partes << moto;
        monto = rowDouble(row, u"total"_s);
    } else if (tipo == HitCliente) {
        layout->addWidget(Iconos::etiqueta(Icono::Persona, 22, QColor(0x05, 0x96, 0x69), card));
        auto *name = new EtiquetaElidida(rowText(row, u"nombre"_s, u"Cliente"_s), card);
        name->setObjectName(u"primeraLinea"_s);
        name->setFont(AppTheme::fuente(14, 700));
        first->addWidget(name, 1);
        if (!rowText(row, u"telefono"_s).isEmpty())
            partes << u"Tel: "_s + rowText(row, u"telefono"_s);
        if (!rowText(row, u"rfc"_s).isEmpty())
            partes << u"RFC: "_s + rowText(row, u"rfc"_s);
        const qint64 motos = rowInt(row, u"total_motos"_s);
        partes << u"%1 %2"_s.arg(motos).arg(motos == 1 ? u"moto"_s : u"motos"_s);
    } else {
        auto *placeholder = Iconos::etiqueta(Icono::Inventario, 20, QColor(0xD9, 0x77, 0x06));
        layout->addWidget(ProductoImageHelper::buildImage(rowText(row, u"foto_url"_s), 36, 36,
                                                          ProductoImageHelper::Fit::Cover, placeholder));
        if (!rowText(row, u"clave"_s).isEmpty())
            first->addWidget(buscadorBadge(rowText(row, u"clave"_s), QColor(0xD9, 0x77, 0x06), card));
        auto *name = new EtiquetaElidida(rowText(row, u"descripcion"_s, u"Producto"_s), card);
        name->setObjectName(u"primeraLinea"_s);
        name->setFont(AppTheme::fuente(14, 700));
        first->addWidget(name, 1);
        if (!rowText(row, u"compatibilidad"_s).isEmpty())
            partes << rowText(row, u"compatibilidad"_s);
        partes << u"Stock: "_s + buscadorCantidad(rowDouble(row, u"stock"_s));
        monto = precioVenta(row);
    }
    if (tipo == HitOrden || tipo == HitCotizacion)
        first->addStretch(1);
    linea2 = partes.join(u" • "_s);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(first);
    auto *second = new EtiquetaElidida(linea2, card);
    second->setObjectName(u"segundaLinea"_s);
    second->setFont(AppTheme::fuente(12));
    second->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    texts->addWidget(second);
    layout->addLayout(texts, 1);
    if (monto >= 0) {
        auto *amount = new QLabel(FormatoMx::moneda(monto), card);
        amount->setObjectName(u"montoHit"_s);
        amount->setFont(AppTheme::fuente(14, 800));
        layout->addWidget(amount);
    }
    layout->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSugerencia(), card));
    return card;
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
