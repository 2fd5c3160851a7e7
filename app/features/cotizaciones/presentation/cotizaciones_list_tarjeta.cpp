/*
 * Draws one quote as a card: a painted upper part over a bar of five buttons. mostrar stores the
 * quote's id, hands the record to the upper part's poner, which turns it into ready texts and a
 * height, and then sets the buttons' visibility from the state. Painting works from those stored
 * texts, and it shares its measures with the height helpers, so the two have to change together.
 * The click handlers are connected once, in the constructor, and read the id when they fire, so a
 * card can be refilled without reconnecting. Until mostrar has run a card has id 0 and no texts.
 */
#include "features/cotizaciones/presentation/cotizaciones_list_tarjeta.h"

#include "features/cotizaciones/presentation/cotizacion_acciones.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace CotTarjetaLocal {

constexpr int kMargen = 14;
constexpr int kArriba = 12;
constexpr int kAbajo = 8;
// Also the least height of the top row: filaArriba never returns less than this, so the tile
// always fits.
constexpr int kBaldosaTarjeta = 40;
constexpr int kChevron = 20;

// The card's fonts and icons, made once: a refilled card only paints.
struct FuentesTarjeta {
    QFont folio = AppTheme::fuente(15, 800);
    QFont badge = AppTheme::fuente(10, 800);
    QFont fecha = AppTheme::fuente(12, 500);
    QFont total = AppTheme::fuente(16, 800);
    QFont cliente = AppTheme::fuente(13, 700);
    QFont telefono = AppTheme::fuente(11, 600);
    QFont moto = AppTheme::fuente(12, 500);
};
const FuentesTarjeta &fuentesTarjeta()
{
    // Built on the first call rather than at program start, because fonts need the application
    // object to exist. Later calls return the same set.
    static const FuentesTarjeta f;
    return f;
}

int alto(const QFont &f)
{
    return QFontMetrics(f).height();
}

// A one-line text in a box, cut with an ellipsis to the box's width.
void linea(QPainter &p, const QFont &f, const QColor &color, const QString &texto, const QRect &caja,
           Qt::Alignment alineacion = Qt::AlignLeft)
{
    // The box width may come out negative on a very narrow card; the text is then elided to width
    // 0 instead of being measured against a negative number.
    p.setFont(f);
    p.setPen(color);
    p.drawText(caja, int(alineacion | Qt::AlignVCenter),
               QFontMetrics(f).elidedText(texto, Qt::ElideRight, qMax(0, caja.width())));
}

QPushButton *botonAccion(const QString &texto, const QString &nombre, Icono icono, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 16, color), texto, parent);
    // The name is what the list's style sheet selects the button by, so renaming it here loses its
    // look.
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace CotTarjetaLocal
using namespace CotTarjetaLocal;

// The card's upper part: folio, badge, date, total, customer and model, painted; a click,
// Enter or Space opens the quote.
class CabezaCotizacion : public Pulsable {
public:
    explicit CabezaCotizacion(QWidget *parent) : Pulsable(parent)
    {
        setObjectName(u"abrirDetalle"_s);
        // Takes focus by Tab as well as by click, which is what lets keyPressEvent receive Enter
        // and Space.
        setFocusPolicy(Qt::StrongFocus);
        // Fixed vertically: the layout gives exactly the height sizeHint reports, so that height
        // has to follow the texts.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void poner(const CotizacionesDb::Resumen &c)
    {
        // A quote stored without folio is shown by its id, for example COT-#37 for id 37.
        m_folio = c.folio.isEmpty() ? u"COT-#%1"_s.arg(c.id) : c.folio;
        m_color = CotizacionAcciones::colorLista(c.estado);
        m_badge = c.estado.toUpper();
        // An unreadable date is left out, never shown as another.
        const QDateTime fecha = CotizacionAcciones::leerFecha(c.fecha);
        m_fecha = fecha.isValid() ? FormatoMx::fecha(fecha.date()) : QString();
        m_total = FormatoMx::moneda(c.total);
        m_cliente = c.tieneCliente ? c.clienteNombre : u"Cliente General"_s;
        m_telefono = c.clienteTelefono.trimmed().isEmpty() ? QString() : u"☎ "_s + c.clienteTelefono.trimmed();
        m_moto = c.motoModelo;
        setAccessibleName(m_folio + u", "_s + m_badge + u", "_s + m_cliente + u", "_s + m_total);
        const int antes = m_alto;
        // Comes after the texts are set, since the height depends on whether the date and the
        // model are empty. The layout is only asked to measure again when the height changed; the
        // first call always differs from the initial 0 and so does this too.
        m_alto = calcularAlto();
        if (m_alto != antes)
            updateGeometry();
        update();
    }

    QString folio() const { return m_folio; }
    QString badge() const { return m_badge; }
    QColor color() const { return m_color; }
    QString fecha() const { return m_fecha; }
    QString total() const { return m_total; }
    QString cliente() const { return m_cliente; }
    QString telefono() const { return m_telefono; }
    QString moto() const { return m_moto; }

    // The height is the one worked out by the last poner; it is 0 before that.
    QSize sizeHint() const override { return {400, m_alto}; }
    QSize minimumSizeHint() const override { return {200, m_alto}; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            event->accept();
            // As a click: the press stands for a release inside.
            if (m_abrir)
                m_abrir();
            return;
        }
        // Other keys, Tab among them, go on to the base class so that focus can still move.
        Pulsable::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const FuentesTarjeta &f = fuentesTarjeta();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int ancho = width();
        const int fila = filaArriba();

        // The tile with the receipt in the state's colour.
        QColor tinte = m_color;
        tinte.setAlphaF(0.12f);
        p.setPen(Qt::NoPen);
        p.setBrush(tinte);
        const QRect baldosa(kMargen, kArriba + (fila - kBaldosaTarjeta) / 2, kBaldosaTarjeta, kBaldosaTarjeta);
        p.drawRoundedRect(baldosa, 10, 10);
        // For a 40 px tile at x 14, QRect's centre is 33, so the 22 px icon starts at 23 and
        // leaves 9 px on each side.
        p.drawPixmap(baldosa.center().x() - 10, baldosa.center().y() - 10, CotizacionAcciones::icono(Icono::Recibo, 22, m_color));

        // Total and chevron on the right.
        const int chevronX = ancho - kMargen - kChevron;
        p.drawPixmap(chevronX, kArriba + (fila - kChevron) / 2,
                     CotizacionAcciones::icono(Icono::Chevron, kChevron, AppTheme::textoSugerencia()));
        // The row is laid out from the right: the total gets its full width and the folio takes
        // what remains. On a card 400 wide the chevron starts at 366; a total 80 wide then starts
        // at 366 - 6 - 80 = 280.
        const int anchoTotal = QFontMetrics(f.total).horizontalAdvance(m_total);
        const int totalX = chevronX - 6 - anchoTotal;
        linea(p, f.total, AppTheme::textoPrincipal(), m_total, QRect(totalX, kArriba, anchoTotal, fila));

        // Folio and badge, then the date.
        const int x = kMargen + kBaldosaTarjeta + 12;
        // The same sum as textos in filaArriba, which makes the row at least this tall; if only
        // one of them changes, the block can leave the row. The 14 is the clock icon's size, a
        // lower limit for the date line.
        const int bloque = alto(f.folio) + (m_fecha.isEmpty() ? 0 : 2 + qMax(alto(f.fecha), 14));
        int y = kArriba + (fila - bloque) / 2;
        const QFontMetrics mb(f.badge);
        const QSize badge(mb.horizontalAdvance(m_badge) + 12, mb.height() + 4);
        // The badge is never shortened, so the folio gives way. With the total at 280, x at 66 and
        // a badge 70 wide, 280 - 10 - 66 - 70 - 8 leaves 126 px for it.
        const int libre = totalX - 10 - x - badge.width() - 8;
        const QString folio = QFontMetrics(f.folio).elidedText(m_folio, Qt::ElideRight, qMax(0, libre));
        const int anchoFolio = QFontMetrics(f.folio).horizontalAdvance(folio);
        // linea elides once more against its box; the spare pixel keeps the already fitted folio
        // from being cut a second time.
        linea(p, f.folio, AppTheme::textoPrincipal(), folio, QRect(x, y, anchoFolio + 1, alto(f.folio)));
        const QRect caja(QPoint(x + anchoFolio + 8, y + (alto(f.folio) - badge.height()) / 2), badge);
        QColor fondo = m_color;
        fondo.setAlpha(30);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(caja, 6, 6);
        p.setFont(f.badge);
        p.setPen(m_color);
        p.drawText(caja, Qt::AlignCenter, m_badge);
        y += alto(f.folio) + 2;
        if (!m_fecha.isEmpty()) {
            const int h = qMax(alto(f.fecha), 14);
            p.drawPixmap(x, y + (h - 14) / 2, CotizacionAcciones::icono(Icono::Hora, 14, AppTheme::textoSecundario()));
            linea(p, f.fecha, AppTheme::textoSecundario(), m_fecha, QRect(x + 18, y, totalX - 10 - x - 18, h));
        }

        // The customer's box: name and phone, then the model.
        const QRect box = cajaCliente();
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::superficieSuave());
        p.drawRoundedRect(box, 10, 10);
        const int bx = box.x() + 10;
        const int bw = box.width() - 20;
        int by = box.y() + 6;
        const int h1 = qMax(alto(f.cliente), 16);
        p.drawPixmap(bx, by + (h1 - 16) / 2, CotizacionAcciones::icono(Icono::Persona, 16, AppTheme::textoSecundario()));
        // Right edge open to the name. The phone is placed first at its full width and moves this
        // edge left by that width plus 8, so a long name is cut before it reaches the phone.
        int finNombre = bx + bw;
        if (!m_telefono.isEmpty()) {
            const int anchoTel = QFontMetrics(f.telefono).horizontalAdvance(m_telefono);
            linea(p, f.telefono, AppTheme::primario(), m_telefono, QRect(bx + bw - anchoTel, by, anchoTel, h1),
                  Qt::AlignRight);
            finNombre -= anchoTel + 8;
        }
        linea(p, f.cliente, AppTheme::textoPrincipal(), m_cliente, QRect(bx + 22, by, finNombre - bx - 22, h1));
        if (!m_moto.isEmpty()) {
            by += h1 + 4;
            // This second line is counted in cajaCliente under the same condition; an extra line
            // here needs its height added there.
            const int h2 = qMax(alto(f.moto), 16);
            p.drawPixmap(bx, by + (h2 - 16) / 2, CotizacionAcciones::icono(Icono::Moto, 16, AppTheme::textoSecundario()));
            linea(p, f.moto, AppTheme::textoSecundario(), m_moto, QRect(bx + 22, by, bw - 22, h2));
        }

        if (hasFocus()) {
            p.setPen(QPen(AppTheme::primario(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 12, 12);
        }
    }

public:
    void setAbrir(std::function<void()> abrir)
    {
        // Copied before the move below: the keyboard path calls m_abrir, the base class keeps the
        // other one for clicks.
        m_abrir = abrir;
        setAccion(std::move(abrir));
    }

private:
    int filaArriba() const
    {
        const FuentesTarjeta &f = fuentesTarjeta();
        const int textos = alto(f.folio) + (m_fecha.isEmpty() ? 0 : 2 + qMax(alto(f.fecha), 14));
        // The tallest of tile, text block and total, so each of them can be centred in the row.
        return std::max({kBaldosaTarjeta, textos, alto(f.total)});
    }
    QRect cajaCliente() const
    {
        const FuentesTarjeta &f = fuentesTarjeta();
        int h = 12 + qMax(alto(f.cliente), 16);
        if (!m_moto.isEmpty())
            h += 4 + qMax(alto(f.moto), 16);
        return {kMargen, kArriba + filaArriba() + 8, width() - 2 * kMargen, h};
    }
    int calcularAlto() const
    {
        // Only the box's top and height are used, not its width, so the result holds before the
        // card has been laid out. A row of 40 puts the box at 12 + 40 + 8 = 60; with a box of 49
        // the height is 60 + 49 + 8 = 117.
        const QRect box = cajaCliente();
        return box.y() + box.height() + kAbajo;
    }

    std::function<void()> m_abrir;
    QString m_folio, m_badge, m_fecha, m_total, m_cliente, m_telefono, m_moto;
    QColor m_color;
    int m_alto = 0;
};

TarjetaCotizacion::TarjetaCotizacion(const Acciones &acciones, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"tarjetaCotizacion"_s);
    auto *v = new QVBoxLayout(this);
    // One pixel is left free on each side for the border that paintEvent draws under the children.
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    m_cabeza = new CabezaCotizacion(this);
    // The callback is copied into the lambda and outlives `acciones`; m_id is read at the moment
    // of the click. It is called without a test, so it has to hold a function.
    m_cabeza->setAbrir([this, abrir = acciones.abrir] { abrir(m_id); });
    v->addWidget(m_cabeza);

    auto *barra = new QFrame(this);
    barra->setObjectName(u"barraAcciones"_s);
    auto *bh = new QHBoxLayout(barra);
    bh->setContentsMargins(8, 2, 8, 2);
    bh->setSpacing(0);
    // The stretch keeps the buttons at the right edge; when some are hidden the others close up
    // there.
    bh->addStretch(1);
    // The look of the buttons comes from the list's one sheet, by their names.
    const auto agregar = [&](const QString &texto, const QString &nombre, Icono icono, const QColor &color,
                             const std::function<void(qint64)> &accion) {
        QPushButton *b = botonAccion(texto, nombre, icono, color, barra);
        connect(b, &QPushButton::clicked, this, [this, accion] { accion(m_id); });
        bh->addWidget(b);
        // The position in this list is how mostrar finds a button, so it follows the order of the
        // calls below.
        m_acciones << b;
    };
    agregar(u"Editar"_s, u"accionEditar"_s, Icono::Editar, AppTheme::textoPrincipal(), acciones.editar);
    agregar(u"PDF"_s, u"accionPDF"_s, Icono::Pdf, AppTheme::error(), acciones.pdf);
    agregar(u"WhatsApp"_s, u"accionWhatsApp"_s, Icono::Compartir, QColor(0x16, 0xA3, 0x4A), acciones.whatsapp);
    agregar(u"Vender"_s, u"accionVender"_s, Icono::PuntoDeVenta, QColor(0x25, 0x63, 0xEB), acciones.vender);
    agregar(u"A Taller"_s, u"accionATaller"_s, Icono::Moto, AppTheme::primario(), acciones.aTaller);
    v->addWidget(barra);
}

void TarjetaCotizacion::mostrar(const CotizacionesDb::Resumen &c)
{
    m_id = c.id;
    // Has to come before the properties further down, which read back the texts prepared here.
    m_cabeza->poner(c);
    const QString e = CotizacionAcciones::estadoMinusculas(c.estado);
    const bool convertida = e == u"convertida"_s;
    const bool rechazada = e == u"rechazada"_s;
    // One entry per button, in the order they were added. A converted quote keeps only PDF and
    // WhatsApp; a rejected one also keeps Editar; any other state shows all five.
    const bool visibles[] = {!convertida, true, true, !convertida && !rechazada, !convertida && !rechazada};
    for (int i = 0; i < m_acciones.size(); ++i) {
        // Hidden, it keeps its name: the list's sheet styles it by name, and a new name
        // would want a new style pass.
        QPushButton *b = m_acciones.at(i);
        // isHidden tells the button's own state, whereas isVisible is also false while a parent is
        // not shown. Equal values mean the button is in the wrong state, so setVisible runs only
        // on a change.
        if (b->isHidden() == visibles[i])
            b->setVisible(visibles[i]);
    }
    setProperty("cotizacionId", c.id);
    setProperty("folio", m_cabeza->folio());
    setProperty("badgeEstado", m_cabeza->badge());
    // The colour without its leading #, as in 16a34a.
    setProperty("colorEstado", m_cabeza->color().name().mid(1));
    setProperty("fecha", m_cabeza->fecha());
    setProperty("total", m_cabeza->total());
    setProperty("cliente", m_cabeza->cliente());
    setProperty("telefono", m_cabeza->telefono());
    setProperty("moto", m_cabeza->moto());
    update();
}

void TarjetaCotizacion::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::lineaFina(), 1));
    p.setBrush(Qt::white);
    // The half pixel inset centres the 1 px pen on the pixel row, so the border stays inside the
    // widget and is not smeared over two rows.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // The rule above the actions.
    const int y = m_cabeza->geometry().bottom() + 1;
    // Without antialiasing the straight rule keeps to a single row of pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawLine(1, y, width() - 2, y);
}
