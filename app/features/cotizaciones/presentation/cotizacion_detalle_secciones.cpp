// The cards of the quote detail: header, customer, lines, totals, photos and the bottom area.

#include "database/cotizaciones/totales_cotizacion.h"
#include "features/cotizaciones/presentation/cotizacion_acciones.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/services/fotos_recepcion.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/badge_compatibilidad.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace CotizacionAcciones;

namespace CotSeccionesLocal {

// Builds the quantity from up to 15 significant digits, which drops trailing zeros, and then puts
// one decimal back on whole numbers: 2 gives "2" and then "2.0", while 1.5 stays "1.5". A line
// without a quantity is given 1.0 as its default, the same default that _partidas uses for the
// amount, so text and amount agree.
QString textoCantidad(const Row &linea)
{
    // The stored number as a decimal ("2.0"), as the quote screens show it.
    const double c = rowDouble(linea, u"cantidad"_s, 1.0);
    QString t = QString::number(c, 'g', 15);
    // The 'g' format turns to an exponent for very large or small values. 1e16 comes out as
    // "1e+16", and without the test for 'e' it would end as "1e+16.0". QString::number ignores the
    // locale, so the decimal mark to look for is a point.
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += u".0"_s;
    return t;
}

// Adds one row to `v`, with the label on the left and the amount pushed to the right by the
// stretch. `pesos` is in pesos, so callers holding centavos convert first. `nombre` goes on the
// amount's label, not on the row, and `color` also touches only the amount. After addLayout the
// returned layout belongs to `v`, so a caller must not delete it.
QHBoxLayout *filaMonto(QVBoxLayout *v, QWidget *parent, const QString &label, const QString &nombre, double pesos,
                       double tam = 14, const QColor &color = AppTheme::textoPrincipal())
{
    auto *h = new QHBoxLayout;
    h->addWidget(etiquetaTexto(label, tam, 600, AppTheme::textoSecundario(), parent));
    h->addStretch(1);
    QLabel *m = etiquetaTexto(FormatoMx::moneda(pesos), tam, 800, color, parent);
    m->setObjectName(nombre);
    h->addWidget(m);
    v->addLayout(h);
    return h;
}

} // namespace CotSeccionesLocal
using namespace CotSeccionesLocal;


// Needs a loaded quote: m_cotizacion is dereferenced with no test, as in the other sections that
// read it, so they may be built only once the optional holds a row.
QWidget *CotizacionDetalleScreen::_encabezado(QWidget *parent)
{
    const Row &c = *m_cotizacion;
    QFrame *card = tarjeta(parent, u"tarjetaEncabezado"_s);
    auto *h = new QHBoxLayout;
    h->addWidget(Iconos::baldosa(Icono::Documento, 26, AppTheme::primario(), 48, 12, card));
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    QLabel *folio = etiquetaTexto(rowText(c, u"folio"_s), 20, 800, AppTheme::textoPrincipal(), card);
    folio->setObjectName(u"folio"_s);
    v->addWidget(folio);
    // An unreadable date shows as stored, never as the current time.
    QString fecha;
    // A row without the date column leaves the text after "Fecha: " blank.
    if (c.contains(u"fecha"_s)) {
        const QString guardada = rowText(c, u"fecha"_s);
        const QDateTime d = leerFecha(guardada);
        fecha = d.isValid() ? FormatoMx::fechaHora(d) : guardada;
    }
    QLabel *f = etiquetaTexto(u"Fecha: "_s + fecha, 12, 500, AppTheme::textoSecundario(), card);
    f->setObjectName(u"fecha"_s);
    v->addWidget(f);
    h->addLayout(v, 1);
    // A missing or blank state reads as a draft, and the colour is looked up from that resolved
    // text, so the badge and its colour match. Trimming serves only the test: "   " becomes
    // "Borrador" and shows as "BORRADOR", while a state with text is passed on just as it was
    // stored.
    const QString estado = rowText(c, u"estado"_s).trimmed().isEmpty() ? u"Borrador"_s : rowText(c, u"estado"_s);
    const QColor color = colorDetalle(estado);
    QLabel *badge = etiquetaTexto(estado.toUpper(), 11, 800, Qt::white, card);
    badge->setObjectName(u"badgeEstado"_s);
    badge->setStyleSheet(u"color: white; background: %1; border-radius: 8px; padding: 4px 10px;"_s.arg(color.name()));
    h->addWidget(badge, 0, Qt::AlignTop);
    // tarjeta() has to give the card a vertical box layout, since the cast would otherwise yield
    // null and the call would fail. Adding `h` here also hands its ownership to the card's layout.
    qobject_cast<QVBoxLayout *>(card->layout())->addLayout(h);
    return card;
}

// The name has a fallback and is shown in every case, while the phone and the motorcycle each take
// a row only when they have text. The motorcycle row hangs on the model alone: a quote with plates
// or a year but no model shows neither them nor the dividing line.
QWidget *CotizacionDetalleScreen::_cliente(QWidget *parent)
{
    const Row &c = *m_cotizacion;
    QFrame *card = tarjeta(parent, u"tarjetaCliente"_s);
    auto *v = qobject_cast<QVBoxLayout *>(card->layout());
    auto *h = new QHBoxLayout;
    h->addWidget(Iconos::etiqueta(Icono::Persona, 20, AppTheme::primario(), card));
    QLabel *nombre = etiquetaTexto(rowText(c, u"cliente_nombre"_s, u"Cliente General"_s), 15, 700,
                                   AppTheme::textoPrincipal(), card);
    nombre->setObjectName(u"cliente"_s);
    h->addWidget(nombre, 1);
    v->addLayout(h);
    const QString telefono = rowText(c, u"cliente_telefono"_s);
    if (!telefono.isEmpty()) {
        auto *t = new QHBoxLayout;
        t->addWidget(Iconos::etiqueta(Icono::Telefono, 16, AppTheme::textoSecundario(), card));
        QLabel *tel = etiquetaTexto(telefono, 13, 500, AppTheme::textoSecundario(), card);
        tel->setObjectName(u"telefono"_s);
        t->addWidget(tel, 1);
        v->addLayout(t);
    }
    const QString modelo = rowText(c, u"moto_modelo"_s);
    if (!modelo.isEmpty()) {
        auto *linea = new QFrame(card);
        linea->setFrameShape(QFrame::HLine);
        linea->setStyleSheet(u"color: %1;"_s.arg(AppTheme::lineaFina().name()));
        v->addWidget(linea);
        QString texto = modelo;
        // The year is optional and the plates fall back to "S/P". A model "X" with year 2020 and
        // no plates column reads "X (2020) - Placas: S/P"; without the year column it reads "X -
        // Placas: S/P".
        if (c.contains(u"moto_anio"_s))
            texto += u" ("_s + rowText(c, u"moto_anio"_s) + u")"_s;
        texto += u" - Placas: "_s + rowText(c, u"moto_placas"_s, u"S/P"_s);
        auto *m = new QHBoxLayout;
        m->addWidget(Iconos::etiqueta(Icono::Moto, 18, AppTheme::textoSecundario(), card));
        QLabel *moto = etiquetaTexto(texto, 13, 600, AppTheme::textoPrincipal(), card, true);
        moto->setObjectName(u"moto"_s);
        m->addWidget(moto, 1);
        v->addLayout(m);
    }
    return card;
}

// Puts a title with the line count over one card that holds a row per line, in the order of
// m_lineas. With no lines the card is still added, empty, under a count of zero.
QWidget *CotizacionDetalleScreen::_partidas(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *h = new QHBoxLayout;
    h->addWidget(etiquetaTexto(u"Conceptos y Refacciones"_s, 15, 800, AppTheme::textoPrincipal(), box));
    h->addStretch(1);
    QLabel *n = etiquetaTexto(ConteoTexto::conteo(m_lineas.size(), u"elemento"_s, u"elementos"_s), 12, 600,
                              AppTheme::textoSecundario(), box);
    n->setObjectName(u"conteoElementos"_s);
    h->addWidget(n);
    v->addLayout(h);
    QFrame *card = tarjeta(box, u"tarjetaPartidas"_s);
    auto *cv = qobject_cast<QVBoxLayout *>(card->layout());
    cv->setSpacing(0);
    for (int i = 0; i < m_lineas.size(); ++i) {
        const Row &l = m_lineas.at(i);
        // The rule goes before each row except the first, so three lines get two rules and none
        // hangs at the top or bottom. The card's spacing is zero, which leaves each row's own 8
        // pixel margins as the gap around a rule.
        if (i > 0) {
            auto *sep = new QFrame(card);
            sep->setFrameShape(QFrame::HLine);
            sep->setStyleSheet(u"color: %1;"_s.arg(AppTheme::lineaFina().name()));
            cv->addWidget(sep);
        }
        // The class comes from TotalesCotizacion, so the rows do not keep a second rule of their
        // own for telling parts from labour. Whatever is not a part takes the labour look, and the
        // choice also sets the row's object name, icon and detail text.
        const bool parte = TotalesCotizacion::clase(l) == TotalesCotizacion::Clase::Refaccion;
        auto *fila = new QWidget(card);
        fila->setObjectName(parte ? u"lineaRefaccion"_s : u"lineaManoObra"_s);
        auto *fh = new QHBoxLayout(fila);
        fh->setContentsMargins(0, 8, 0, 8);
        fh->addWidget(parte ? Iconos::baldosa(Icono::Inventario, 18, QColor(0x25, 0x63, 0xEB), 36, 18, fila)
                            : Iconos::baldosa(Icono::Llave, 18, QColor(0xEA, 0x58, 0x0C), 36, 18, fila),
                      0, Qt::AlignTop);
        auto *tv = new QVBoxLayout;
        tv->setSpacing(2);
        QLabel *d = etiquetaTexto(rowText(l, u"descripcion"_s), 13, 700, AppTheme::textoPrincipal(), fila, true);
        d->setObjectName(u"descripcion"_s);
        tv->addWidget(d);
        if (parte) {
            tv->addWidget(buildBadge(rowText(l, u"compatibilidad"_s), 11, std::nullopt, fila));
            // The product key is preferred, then the product id, then "N/A". With quantity 2, an
            // empty key and id 17, the detail starts with "2.0 x " and ends with "(SKU: 17)".
            QString sku = rowText(l, u"producto_clave"_s);
            if (sku.isEmpty())
                sku = rowText(l, u"producto_id"_s, u"N/A"_s);
            QLabel *det = etiquetaTexto(textoCantidad(l) + u" x "_s +
                                            FormatoMx::moneda(rowDouble(l, u"precio_unitario"_s)) + u" (SKU: "_s +
                                            sku + u")"_s,
                                        12, 500, AppTheme::textoSecundario(), fila, true);
            det->setObjectName(u"detalle"_s);
            tv->addWidget(det);
        } else {
            tv->addWidget(etiquetaTexto(u"Mano de obra especializada"_s, 12, 500, AppTheme::textoSecundario(), fila));
        }
        fh->addLayout(tv, 1);
        // The product goes to centavos and back before it is formatted, so the label shows an
        // amount that exists in money: 1.5 by 33.33 is 49.995, which falls between two centavos
        // until aCentavos settles it.
        QLabel *imp = etiquetaTexto(FormatoMx::moneda(Dinero::aPesos(Dinero::aCentavos(
                                        rowDouble(l, u"cantidad"_s, 1.0) * rowDouble(l, u"precio_unitario"_s)))),
                                    14, 800, AppTheme::textoPrincipal(), fila);
        imp->setObjectName(u"importe"_s);
        fh->addWidget(imp, 0, Qt::AlignTop);
        cv->addWidget(fila);
    }
    v->addWidget(card);
    return box;
}

// All the figures come from one TotalesDetalleCotizacion, worked out from the quote's row and its
// lines together; nothing is added up here. Its amounts are in centavos, so each passes through
// aPesos before it reaches filaMonto or the currency format.
QWidget *CotizacionDetalleScreen::_totales(QWidget *parent)
{
    const TotalesDetalleCotizacion t = TotalesDetalleCotizacion::de(*m_cotizacion, m_lineas);
    QFrame *card = tarjeta(parent, u"tarjetaTotales"_s);
    auto *v = qobject_cast<QVBoxLayout *>(card->layout());
    filaMonto(v, card, u"Total Refacciones:"_s, u"totalRefacciones"_s, Dinero::aPesos(t.refacciones));
    filaMonto(v, card, u"Total Mano de Obra:"_s, u"totalManoObra"_s, Dinero::aPesos(t.manoObra));
    auto *linea = new QFrame(card);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(u"color: %1;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(linea);
    filaMonto(v, card, u"TOTAL GENERAL:"_s, u"totalGeneral"_s, Dinero::aPesos(t.total), 20, AppTheme::secundario());
    // Cost and margin appear together, and only with a positive cost; a quote whose cost comes to
    // zero shows neither. The margin is already a percentage and is rounded to one decimal, so
    // 32.46 reads "32.5%".
    if (t.costo > 0) {
        auto *h = new QHBoxLayout;
        QLabel *costo = etiquetaTexto(u"Costo estim: "_s + FormatoMx::moneda(Dinero::aPesos(t.costo)), 12, 600,
                                      AppTheme::textoSecundario(), card);
        costo->setObjectName(u"costoEstimado"_s);
        h->addWidget(costo);
        h->addStretch(1);
        QLabel *margen = etiquetaTexto(u"Margen: "_s + QString::number(t.margen(), 'f', 1) + u"%"_s, 12, 700,
                                       AppTheme::secundario(), card);
        margen->setObjectName(u"margen"_s);
        h->addWidget(margen);
        v->addLayout(h);
    }
    return card;
}

// Returns null when the quote has no photos, unlike the other sections, which return a widget in
// every case. The caller has to test for it before placing the result.
QWidget *CotizacionDetalleScreen::_fotos(QWidget *parent)
{
    const QStringList fotos = FotosRecepcion::leer(m_cotizacion->value(u"fotos"_s));
    if (fotos.isEmpty())
        return nullptr;
    auto *w = new MiniaturasEvidenciasWidget(u"Fotos y Evidencias"_s, {}, false, parent);
    w->setObjectName(u"fotosCotizacion"_s);
    w->setFotos(fotos);
    return w;
}

// Chooses the bottom area from the lower-case state, so "Convertida" and "convertida" act alike. A
// converted quote gets a notice in place of the buttons, a rejected one gets an empty box, and any
// other state gets both conversions. The box itself is returned in all three cases.
QWidget *CotizacionDetalleScreen::_pie(QWidget *parent)
{
    const QString estado = estadoMinusculas(*m_cotizacion);
    auto *box = new QWidget(parent);
    box->setObjectName(u"pieDetalle"_s);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 4, 0, 4);
    if (estado == u"convertida"_s) {
        auto *banner = new QFrame(box);
        banner->setObjectName(u"bannerConvertida"_s);
        // The selector names the banner because QLabel derives from QFrame: a plain QFrame rule
        // would also draw the border and background around the icon and each text inside.
        banner->setStyleSheet(u"QFrame#bannerConvertida { background: %1; border: 1px solid %2; border-radius: 12px; }"_s
                                  .arg(AppTheme::verdeClaro().name(), AppTheme::menta().name()));
        auto *bh = new QHBoxLayout(banner);
        bh->setContentsMargins(14, 12, 14, 12);
        bh->addWidget(Iconos::etiqueta(Icono::PalomitaCirculo, 26, AppTheme::secundario(), banner), 0, Qt::AlignTop);
        auto *bv = new QVBoxLayout;
        bv->addWidget(etiquetaTexto(u"Cotización ya convertida"_s, 14, 800, AppTheme::primario(), banner));
        bv->addWidget(etiquetaTexto(u"Esta cotización ya fue procesada (en Orden de Trabajo o Venta) y no puede "
                                    "convertirse nuevamente."_s,
                                    12, 500, AppTheme::textoSecundario(), banner, true));
        bh->addLayout(bv, 1);
        h->addWidget(banner, 1);
    } else if (estado != u"rechazada"_s) {
        // Both buttons only start a conversion on the screen. They are children of the box, so
        // their connections end when the box is destroyed and a rebuilt footer connects its own.
        auto *orden = new QPushButton(Iconos::icon(Icono::Moto, 18, Qt::white), u"Orden de Trabajo"_s, box);
        orden->setObjectName(u"btnOrdenTrabajo"_s);
        orden->setMinimumHeight(46);
        orden->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; font-weight: 700; }"_s.arg(
            AppTheme::primario().name()));
        connect(orden, &QPushButton::clicked, this, &CotizacionDetalleScreen::_convertirEnOrdenServicio);
        auto *venta = new QPushButton(Iconos::icon(Icono::PuntoDeVenta, 18, AppTheme::primario()),
                                      u"Venta Mostrador"_s, box);
        venta->setObjectName(u"btnVentaMostrador"_s);
        venta->setMinimumHeight(46);
        // %1 stands twice in the sheet, for the text and for the border, and the single arg()
        // fills both.
        venta->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1.5px solid %1; border-radius: 10px; "
                             "font-weight: 700; }"_s.arg(AppTheme::primario().name()));
        connect(venta, &QPushButton::clicked, this, &CotizacionDetalleScreen::_convertirEnVenta);
        h->addWidget(orden, 1);
        h->addWidget(venta, 1);
    }
    return box;
}
