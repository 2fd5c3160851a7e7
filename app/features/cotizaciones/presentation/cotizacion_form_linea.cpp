/*
 * Paints one line of the quote editor and places its buttons from a single set of measurements.
 * The constructor formats the texts and measures them once; medir() then turns a width into
 * positions, and medidas() keeps the last result. The height given to the layout, the button
 * positions and the painting all read that result, which is what keeps them in step. The row never
 * alters its own line: the buttons call the functions it was given, and as it has no setters, a
 * changed line needs a new row.
 */
#include "features/cotizaciones/presentation/cotizacion_form_linea.h"

#include "features/cotizaciones/presentation/cotizacion_acciones.h"

#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/producto_search_helper.h"
#include "widgets/iconos.h"
#include "widgets/texto_lineas.h"

#include <QPainter>
#include <QAbstractButton>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace CotLineaLocal {

// Green marks the tile of a part; amber marks the tile of a labour line and also the origin text
// of a part on order.
const QColor kLineaVerde(0x0B, 0x46, 0x33);
const QColor kLineaAmbar(0xD9, 0x77, 0x06);
constexpr int kLadoH = 12;
constexpr int kLadoV = 10;
constexpr int kBaldosaLinea = 36;
constexpr int kBoton = 30;
constexpr int kHueco = 10;
constexpr int kEntreTextos = 3;
constexpr int kMaxLineasDescripcion = 99;

// Measuring and painting must use the same fonts, or texts judged to fit would be cut or overlap,
// so both take them from here.
struct FuentesLinea {
    QFont descripcion = AppTheme::fuente(13, 700);
    QFont origen = AppTheme::fuente(11, 700);
    QFont precio = AppTheme::fuente(12, 500);
    QFont cantidad = AppTheme::fuente(13, 800);
    QFont importe = AppTheme::fuente(14, 800);
};
// Built on the first call and then shared by all rows. A global object would create its fonts at
// program start, before the application object that Qt fonts need.
const FuentesLinea &fuentesLinea()
{
    static const FuentesLinea f;
    return f;
}

// Whole quantities lose their decimals here: 2.0 reads "2" and 2.5 reads "2.5". The detail
// screen's function of the same name shows "2.0" instead.
QString textoCantidad(double c)
{
    return c == std::trunc(c) ? QString::number(qint64(c)) : QString::number(c, 'g', 15);
}

int altoDe(const QFont &f)
{
    return QFontMetrics(f).height();
}

// A round button of a line: a ring with its icon, painted by itself.
class BotonRedondo : public QAbstractButton {
public:
    // The icon is rendered once here, so a repaint only copies it. With no visible text, the
    // accessible name is what a screen reader has to go by. WA_Hover makes Qt repaint when the
    // mouse enters or leaves, which the fill in paintEvent depends on.
    BotonRedondo(Icono icono, const QColor &color, const QString &nombre, const QString &texto, QWidget *parent)
        : QAbstractButton(parent), m_icono(CotizacionAcciones::icono(icono, 16, color))
    {
        setObjectName(nombre);
        setAccessibleName(texto);
        setToolTip(texto);
        setFixedSize(kBoton, kBoton);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool foco = hasFocus();
        const qreal borde = foco ? 2.0 : 1.0;
        p.setPen(QPen(foco ? AppTheme::primario() : AppTheme::lineaFina(), borde));
        p.setBrush(isDown() || underMouse() ? AppTheme::resaltado() : QColor(Qt::white));
        // A pen is drawn centred on its path, so the circle shrinks by half the pen's width, 1
        // pixel with focus and 0.5 without, to keep the ring from being clipped at the edge.
        p.drawEllipse(QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2));
        // The size is taken in logical pixels: a 32 pixel icon at scale 2 counts as 16 and starts
        // at (30 - 16) / 2 = 7. Raw pixels would put it off centre on dense screens.
        const QSizeF icono = m_icono.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - icono.width()) / 2, (height() - icono.height()) / 2), m_icono);
    }

private:
    QPixmap m_icono;
};

} // namespace CotLineaLocal
using namespace CotLineaLocal;

// `cambiar` is copied into both quantity buttons and receives -1 or 1, a change and not a new
// quantity. Labour lines get neither button, so m_menos and m_mas stay null and m_origen stays
// empty for them.
FilaPartidaCotizacion::FilaPartidaCotizacion(const PartidaCotizacion &partida, int indice, bool angosto,
                                             std::function<void(int)> cambiar, std::function<void()> quitar,
                                             QWidget *parent)
    : QWidget(parent), m_partida(partida), m_angosto(angosto)
{
    setObjectName(u"partida"_s);
    setProperty("indice", indice);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (partida.esRefaccion()) {
        const bool pedido = partida.tipoOrigen == u"sobre_pedido"_s;
        const QString prov =
            partida.proveedorNombre.toString().isEmpty() ? u"Proveedor"_s : partida.proveedorNombre.toString();
        m_origen = pedido ? QString(u"🟠 Sobre Pedido ("_s + prov + u")"_s) : u"🟢 En Tienda"_s;
    }
    const QString precio = FormatoMx::moneda(partida.precioUnitario);
    m_precio = angosto ? QString(u"P. Unit: "_s + precio) : QString(textoCantidad(partida.cantidad) + u" × "_s + precio);
    m_cantidad = textoCantidad(partida.cantidad);
    m_importe = FormatoMx::moneda(partida.importe());
    const FuentesLinea &f = fuentesLinea();
    m_anchoDescripcion = QFontMetrics(f.descripcion).horizontalAdvance(partida.descripcion);
    m_anchoOrigen = QFontMetrics(f.origen).horizontalAdvance(m_origen);
    m_anchoPrecio = QFontMetrics(f.precio).horizontalAdvance(m_precio);
    // At least 14 pixels, so that a narrow digit does not draw the two quantity buttons together.
    m_anchoCantidad = std::max(QFontMetrics(f.cantidad).horizontalAdvance(m_cantidad), 14);
    m_anchoImporte = QFontMetrics(f.importe).horizontalAdvance(m_importe);
    m_conBadge = partida.esRefaccion() && !partida.compatibilidad.trimmed().isEmpty();
    if (m_conBadge) {
        m_badge = ProductoSearchHelper::badge(partida.compatibilidad, 11);
        m_fuenteBadge = AppTheme::fuente(m_badge.tamanoFuente, m_badge.peso);
        // Size by line factor, rounded and never below 1: 11 by 1.4 is 15.4, so each badge line
        // takes 15 pixels.
        m_altoBadge = std::max(1, int(std::lround(m_badge.tamanoFuente * m_badge.alturaLinea)));
        m_anchoBadge = QFontMetrics(m_fuenteBadge).horizontalAdvance(m_badge.texto);
    }
    // The painted texts, for whoever reads the line.
    setProperty("descripcion", partida.descripcion);
    setProperty("origen", m_origen);
    setProperty("precioLinea", m_precio);
    setProperty("importe", m_importe);
    if (partida.esRefaccion()) {
        setProperty("cantidad", m_cantidad);
        m_menos = new BotonRedondo(Icono::Quitar, AppTheme::textoPrincipal(), u"btnMenos"_s, u"Quitar una pieza"_s, this);
        connect(m_menos, &QAbstractButton::clicked, this, [cambiar] { cambiar(-1); });
        m_mas = new BotonRedondo(Icono::Agregar, AppTheme::textoPrincipal(), u"btnMas"_s, u"Agregar una pieza"_s, this);
        connect(m_mas, &QAbstractButton::clicked, this, [cambiar] { cambiar(1); });
    }
    m_quitar = new BotonRedondo(Icono::Cerrar, AppTheme::error(), u"btnQuitar"_s, u"Quitar la partida"_s, this);
    connect(m_quitar, &QAbstractButton::clicked, this, std::move(quitar));
}

// Works out every position for one width without moving or painting anything. When narrow, the
// quantity controls and the amount drop to a second row; when wide, everything shares one row.
FilaPartidaCotizacion::Medidas FilaPartidaCotizacion::medir(int ancho) const
{
    const FuentesLinea &f = fuentesLinea();
    const bool parte = m_partida.esRefaccion();
    Medidas m;
    const int anchoCantidad = m_anchoCantidad;
    const int anchoImporte = m_anchoImporte;
    const int controles = parte ? kBoton + 6 + anchoCantidad + 6 + kBoton : 0;
    m.textoX = kLadoH + kBaldosaLinea + kHueco;
    // Room kept at the right. For a wide part with quantity 14 and amount 80 pixels wide, the
    // controls take 30 + 6 + 14 + 6 + 30 = 86 and the whole 86 + 8 + 80 + 8 + 30 = 212. At width
    // 600 the text then gets 600 - 12 - 212 - 10 - 58 = 308.
    const int derecha = m_angosto ? kBoton : (parte ? controles + 8 : 0) + anchoImporte + 8 + kBoton;
    m.textoAncho = std::max(40, ancho - kLadoH - derecha - kHueco - m.textoX);

    m.descripcion = m_anchoDescripcion <= m.textoAncho
                        ? QStringList{m_partida.descripcion}
                        : textoEnLineas(m_partida.descripcion, f.descripcion, m.textoAncho, kMaxLineasDescripcion)
                              .split(u'\n');
    // This sum must follow the same heights and gaps that paintEvent steps through, or the last
    // texts would run out of the frame.
    int textos = int(m.descripcion.size()) * altoDe(f.descripcion);
    if (parte) {
        textos += kEntreTextos + altoDe(f.origen);
        if (m_conBadge) {
            m.badge = m_anchoBadge <= m.textoAncho
                          ? QStringList{m_badge.texto}
                          : textoEnLineas(m_badge.texto, m_fuenteBadge, m.textoAncho, m_badge.maxLineas).split(u'\n');
            textos += kEntreTextos + int(m.badge.size()) * m_altoBadge;
        }
    }
    textos += kEntreTextos + altoDe(f.precio);
    m.filaAlto = std::max({kBaldosaLinea, textos, kBoton});
    if (m_angosto) {
        m.quitarX = ancho - kLadoH - kBoton;
        m.quitarY = kLadoV;
        m.controlesX = kLadoH;
        m.controlesY = kLadoV + m.filaAlto + 6;
        m.importeX = ancho - kLadoH - anchoImporte;
        m.alto = m.controlesY + kBoton + kLadoV;
    } else {
        m.quitarX = ancho - kLadoH - kBoton;
        m.quitarY = kLadoV + (m.filaAlto - kBoton) / 2;
        // Placed from right to left. In the example of width 600, the remove button is at 558, the
        // amount at 470 and the controls at 376, 10 pixels after the text ends at 366.
        m.importeX = m.quitarX - 8 - anchoImporte;
        m.controlesX = m.importeX - 8 - controles;
        m.controlesY = m.quitarY;
        m.alto = kLadoV + m.filaAlto + kLadoV;
    }
    return m;
}

// Only the last width is kept, and the starting -1 matches no real width. The reference points at
// that one slot, so a call with another width overwrites what an earlier caller still holds.
const FilaPartidaCotizacion::Medidas &FilaPartidaCotizacion::medidas(int ancho) const
{
    if (ancho != m_anchoMedido) {
        m_anchoMedido = ancho;
        m_medidas = medir(ancho);
    }
    return m_medidas;
}

int FilaPartidaCotizacion::heightForWidth(int ancho) const
{
    return medidas(ancho).alto;
}

QSize FilaPartidaCotizacion::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QSize FilaPartidaCotizacion::minimumSizeHint() const
{
    return {200, 0};
}

// No layout manages the buttons, so each resize must move them. The two quantity buttons are
// created together, so one test covers both, and the gap left between them is where paintEvent
// draws the quantity.
void FilaPartidaCotizacion::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Medidas &m = medidas(width());
    if (m_menos) {
        m_menos->move(m.controlesX, m.controlesY);
        const int anchoCantidad = m_anchoCantidad;
        m_mas->move(m.controlesX + kBoton + 6 + anchoCantidad + 6, m.controlesY);
    }
    m_quitar->move(m.quitarX, m.quitarY);
}

void FilaPartidaCotizacion::paintEvent(QPaintEvent *)
{
    const FuentesLinea &f = fuentesLinea();
    const Medidas &m = medidas(width());
    const bool parte = m_partida.esRefaccion();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::lineaFina(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    // The tile: a part or a service, in its colour.
    const QColor color = parte ? kLineaVerde : kLineaAmbar;
    QColor tinte = color;
    tinte.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(tinte);
    // A radius of 18 on a 36 pixel square makes a circle, and the 18 pixel icon is centred by an
    // offset of (36 - 18) / 2 = 9.
    const QRect baldosa(kLadoH, kLadoV, kBaldosaLinea, kBaldosaLinea);
    p.drawRoundedRect(baldosa, 18, 18);
    p.drawPixmap(baldosa.x() + 9, baldosa.y() + 9, CotizacionAcciones::icono(parte ? Icono::Inventario : Icono::Llave, 18, color));

    // The texts, one under another.
    int y = kLadoV;
    // `ancho`: the text's own width when known; a text that fits is drawn as it is.
    const auto escribir = [&](const QFont &fuente, const QColor &c, const QString &texto, int alto, int ancho = -1) {
        p.setFont(fuente);
        p.setPen(c);
        // The default -1 means the width is unknown and sends the text through eliding, while
        // wrapped lines pass 0 to skip it. Each call moves `y` down, so the order of the calls is
        // the order on screen.
        const bool cabe = ancho >= 0 && ancho <= m.textoAncho;
        p.drawText(QRect(m.textoX, y, m.textoAncho, alto), Qt::AlignLeft | Qt::AlignVCenter,
                   cabe ? texto : QFontMetrics(fuente).elidedText(texto, Qt::ElideRight, m.textoAncho));
        y += alto;
    };
    // Wrapped lines fit by their making.
    for (const QString &linea : m.descripcion)
        escribir(f.descripcion, AppTheme::textoPrincipal(), linea, altoDe(f.descripcion), 0);
    if (parte) {
        y += kEntreTextos;
        const bool pedido = m_partida.tipoOrigen == u"sobre_pedido"_s;
        escribir(f.origen, pedido ? kLineaAmbar : AppTheme::secundario(), m_origen, altoDe(f.origen), m_anchoOrigen);
        if (!m.badge.isEmpty()) {
            y += kEntreTextos;
            for (const QString &linea : m.badge)
                escribir(m_fuenteBadge, m_badge.color, linea, m_altoBadge, 0);
        }
    }
    y += kEntreTextos;
    escribir(f.precio, AppTheme::textoSecundario(), m_precio, altoDe(f.precio), m_anchoPrecio);

    // Quantity between its buttons, and the amount.
    if (parte) {
        p.setFont(f.cantidad);
        p.setPen(AppTheme::textoPrincipal());
        p.drawText(QRect(m.controlesX + kBoton + 6, m.controlesY, m_anchoCantidad, kBoton), Qt::AlignCenter,
                   m_cantidad);
    }
    p.setFont(f.importe);
    p.setPen(AppTheme::textoPrincipal());
    // The box runs to the widget's edge, but the text is left-aligned and only m_anchoImporte
    // wide, so when wide it ends 8 pixels before the remove button.
    p.drawText(QRect(m.importeX, m.controlesY, width() - m.importeX, kBoton), Qt::AlignLeft | Qt::AlignVCenter,
               m_importe);
}

