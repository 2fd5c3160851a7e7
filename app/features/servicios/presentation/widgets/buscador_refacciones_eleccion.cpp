// The parts search sheet's provider tab and its choice of price before a line is added.

#include "buscador_refacciones_modal.h"

#include "buscador_refacciones_piezas.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "utils/imagen_remota.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"
#include "utils/producto_search_helper.h"
#include "widgets/badge_compatibilidad.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/pulsable.h"
#include "widgets/texto_lineas.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace PiezasHoja;

namespace {

// These values are the page indexes of m_externa, in the order construirBuscador adds the pages.
// Adding or moving a page means changing both places together.
enum PaginaExterna { ExtConsultando, ExtMensaje, ExtSinResultado, ExtLista, ExtSinItems };

// A description in at most two lines, the second cut with an ellipsis.
class DescripcionDosLineas : public QLabel {
public:
    DescripcionDosLineas(const QString &texto, QWidget *parent) : QLabel(parent), m_texto(texto)
    {
        setFont(AppTheme::fuente(14, 700));
        setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
        // With the width ignored, a long description cannot widen the card; the label takes what
        // the layout leaves it, down to 60 px, and cuts its text to fit.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(60);
        // Two lines are reserved even for a one-line description, so the height does not change
        // when the text is cut again.
        setFixedHeight(fontMetrics().lineSpacing() * 2 + 2);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setToolTip(texto);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The cut starts from the full m_texto and not from text(), which may already have lost
        // words. Otherwise a label that grew wider could not show them again.
        setText(textoEnLineas(m_texto, font(), width(), 2));
    }

private:
    QString m_texto;
};

// Fills a square of side lado without distortion: the shorter side is scaled to lado and the
// excess of the longer one is cropped equally at both ends. A 200 x 100 image with lado 64 becomes
// 128 x 64, and the copy starts at x = 32.
QPixmap recorteHoja(const QImage &imagen, int lado)
{
    const QImage escalada = imagen.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return QPixmap::fromImage(escalada.copy((escalada.width() - lado) / 2, (escalada.height() - lado) / 2, lado, lado));
}

QString existenciasHoja(const ProductoExterno &item)
{
    return u"Existencia Proveedor: Matriz: %1 | Sucursal: %2"_s.arg(qint64(item.existencia))
        .arg(qint64(item.existenciaSucursal));
}

} // namespace

// Builds the price page once, mostly with empty labels. Store and supplier picks share it:
// _seleccionarPrecioLocal and _seleccionarProductoExterno fill in the texts and show or hide the
// parts that belong to one kind only. The result becomes page 1 of m_paginas, after the search
// page at 0.
QWidget *BuscadorRefaccionesModal::construirEleccion()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"paginaEleccion"_s);
    auto *contenido = new QWidget;
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(8);
    m_eleccionTitulo = etiquetaTexto({}, 18, 800, AppTheme::textoPrincipal(), contenido);
    m_eleccionTitulo->setObjectName(u"tituloEleccion"_s);
    m_eleccionTitulo->setWordWrap(true);
    column->addWidget(m_eleccionTitulo);
    m_eleccionSubtitulo =
        etiquetaTexto(u"Refacción de Proveedor • Sobre Pedido"_s, 12, 600, kAmbarProveedor, contenido);
    column->addWidget(m_eleccionSubtitulo);
    m_eleccionDetalle = etiquetaTexto({}, 13, 500, AppTheme::textoSecundario(), contenido);
    m_eleccionDetalle->setObjectName(u"detalleEleccion"_s);
    m_eleccionDetalle->setWordWrap(true);
    column->addWidget(m_eleccionDetalle);

    m_resumen = new QFrame(contenido);
    m_resumen->setObjectName(u"resumenProveedor"_s);
    m_resumen->setStyleSheet(u"QFrame#resumenProveedor { background: #FFFBEB; border: 1px solid #FDE68A; "
                             "border-radius: 10px; }"_s);
    auto *r = new QVBoxLayout(m_resumen);
    r->setContentsMargins(12, 10, 12, 10);
    // Creates a caption and its value label and stores the label in the member passed by
    // reference, so the members can be used only after their row is made. When extra is given, a
    // chip is placed before the value, as for the margin rule.
    const auto filaResumen = [this, r](const QString &rotulo, QLabel *&valor, QLabel **extra = nullptr) {
        auto *h = new QHBoxLayout;
        h->addWidget(etiquetaTexto(rotulo, 13, 600, AppTheme::textoPrincipal(), m_resumen));
        h->addStretch();
        if (extra) {
            *extra = chipHoja({}, AppTheme::superficieSuave(), AppTheme::textoSecundario(), m_resumen);
            h->addWidget(*extra);
        }
        valor = etiquetaTexto({}, 13, 700, AppTheme::textoPrincipal(), m_resumen);
        h->addWidget(valor);
        r->addLayout(h);
    };
    filaResumen(u"Costo Proveedor:"_s, m_resumenCosto);
    filaResumen(u"Margen aplicado:"_s, m_resumenMargen, &m_resumenRegla);
    m_resumenCosto->setObjectName(u"costoProveedor"_s);
    m_resumenMargen->setObjectName(u"margenAplicado"_s);
    m_resumenRegla->setObjectName(u"reglaMargen"_s);
    auto *linea = new QFrame(m_resumen);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: #FDE68A;"_s);
    r->addWidget(linea);
    filaResumen(u"Ganancia estimada:"_s, m_resumenGanancia);
    m_resumenGanancia->setObjectName(u"gananciaEstimada"_s);
    column->addWidget(m_resumen);

    m_precioRotulo = etiquetaTexto({}, 12, 600, AppTheme::textoSecundario(), contenido);
    column->addWidget(m_precioRotulo);
    m_precio = new QLineEdit(contenido);
    m_precio->setObjectName(u"precioEleccion"_s);
    m_precio->setFont(AppTheme::fuente(16, 600));
    m_precio->setMinimumHeight(44);
    m_precio->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_precio);
    // textEdited fires for the user's typing but not for setText, which is why abrirEleccion
    // redraws by itself after writing the starting price.
    connect(m_precio, &QLineEdit::textEdited, this, [this] { redibujarEleccion(); });
    m_precioAyuda = etiquetaTexto(u"Puedes ajustar libremente el precio cotizado"_s, 11, 500,
                                  AppTheme::textoSecundario(), contenido);
    column->addWidget(m_precioAyuda);
    m_precioError = etiquetaTexto({}, 12, 600, AppTheme::error(), contenido);
    m_precioError->setObjectName(u"errorPrecio"_s);
    m_precioError->hide();
    column->addWidget(m_precioError);

    auto *cantidad = new QHBoxLayout;
    m_cantidadRotulo = etiquetaTexto({}, 14, 600, AppTheme::textoPrincipal(), contenido);
    cantidad->addWidget(m_cantidadRotulo, 1);
    auto *menos = botonHoja({}, Qt::white, AppTheme::textoPrincipal(), contenido);
    menos->setObjectName(u"menosCantidad"_s);
    menos->setIcon(Iconos::icon(Icono::Quitar, 18, AppTheme::textoPrincipal()));
    menos->setStyleSheet(u"QPushButton { background: white; border: 1px solid %1; border-radius: 10px; "
                         "min-width: 44px; max-width: 44px; min-height: 40px; max-height: 40px; padding: 0px; } "
                         "QPushButton:hover { background: #F3F4F6; }"_s.arg(AppTheme::lineaFina().name()));
    menos->setFixedSize(44, 40);
    m_cantidadTexto = etiquetaTexto(u"1"_s, 18, 800, AppTheme::textoPrincipal(), contenido);
    m_cantidadTexto->setObjectName(u"cantidadEleccion"_s);
    m_cantidadTexto->setAlignment(Qt::AlignCenter);
    m_cantidadTexto->setMinimumWidth(48);
    auto *mas = botonHoja({}, Qt::white, AppTheme::textoPrincipal(), contenido);
    mas->setObjectName(u"masCantidad"_s);
    mas->setIcon(Iconos::icon(Icono::Agregar, 18, AppTheme::textoPrincipal()));
    mas->setStyleSheet(u"QPushButton { background: white; border: 1px solid %1; border-radius: 10px; "
                       "min-width: 44px; max-width: 44px; min-height: 40px; max-height: 40px; padding: 0px; } "
                       "QPushButton:hover { background: #F3F4F6; }"_s.arg(AppTheme::lineaFina().name()));
    mas->setFixedSize(44, 40);
    cantidad->addWidget(menos);
    cantidad->addWidget(m_cantidadTexto);
    cantidad->addWidget(mas);
    column->addLayout(cantidad);
    connect(menos, &QPushButton::clicked, this, [this] {
        // The quantity stops at 1, so a confirmed line never carries zero or a negative amount.
        if (m_cantidad > 1)
            --m_cantidad;
        redibujarEleccion();
    });
    connect(mas, &QPushButton::clicked, this, [this] {
        ++m_cantidad;
        redibujarEleccion();
    });
    column->addStretch();

    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    // Only the content scrolls. The footer with the two buttons is outside the scroll area and
    // stays in view on a low window.
    v->addWidget(desplazableHoja(contenido, pagina), 1);
    auto *pie = new QHBoxLayout;
    pie->addStretch();
    auto *cancelar = botonHoja(u"Cancelar"_s, Qt::white, AppTheme::textoPrincipal(), pagina);
    cancelar->setObjectName(u"cancelarEleccion"_s);
    // Both picks are dropped and the search page returns as it was left, since its lists are not
    // rebuilt.
    connect(cancelar, &QPushButton::clicked, this, [this] {
        m_eleccionLocal.reset();
        m_eleccionExterna.reset();
        m_paginas->setCurrentIndex(0);
    });
    pie->addWidget(cancelar);
    m_confirmar = botonHoja({}, AppTheme::primario(), Qt::white, pagina);
    m_confirmar->setObjectName(u"confirmarEleccion"_s);
    connect(m_confirmar, &QPushButton::clicked, this, [this] { confirmarEleccion(); });
    pie->addWidget(m_confirmar);
    v->addLayout(pie);
    return pagina;
}

// Sends the typed text to the supplier searcher and draws whatever state results. The ticket ties
// the reply to the query that asked for it: it goes back to m_estado with the result or the
// failure, and m_estado decides whether that reply still counts.
void BuscadorRefaccionesModal::_ejecutarBusquedaExterna()
{
    const QString texto = _busquedaCtrl->text().trimmed();
    const quint64 ticket = m_estado.iniciarConsulta(texto);
    // A ticket of zero means no query was started, so the searcher is not called. The list is
    // still redrawn at the end to show the current state.
    if (ticket != 0) {
        QPointer<BuscadorRefaccionesModal> yo(this);
        try {
            m_buscador(this, texto, [yo, ticket](ResultadoConsultaExterna resultado) {
                // The reply may come after the sheet has been closed or destroyed. The pointer
                // covers a destroyed sheet and isVisible one that is closed but not yet deleted.
                if (!yo || !yo->isVisible())
                    return;
                // The list is redrawn only when the state accepts the result; a refused one leaves
                // the screen untouched.
                if (yo->m_estado.aplicarResultado(ticket, resultado, DatabaseHelper::instance().catalogo()))
                    yo->_buildListaExterna();
            });
        } catch (const std::exception &e) {
            qWarning() << "catálogo de proveedores:" << e.what();
            // If the searcher throws while being called, no reply can be counted on, so the
            // failure is recorded under the same ticket and the page does not keep waiting.
            m_estado.aplicarFallo(ticket, mensajeParaUsuario(e));
        }
    }
    // Reached with or without a new query. It normally shows the waiting page, or the failure just
    // recorded; a searcher that answered before returning has its result drawn here again.
    _buildListaExterna();
}

void BuscadorRefaccionesModal::_buildListaExterna()
{
    using Estado = BusquedaRefacciones::EstadoProveedores;
    // Every state but Resultado only switches to its page and leaves the cards alone. They are
    // rebuilt only when there is a result to show, which is also what allows resultado() to be
    // dereferenced below.
    switch (m_estado.estadoProveedores()) {
    case Estado::Consultando:
        m_externa->setCurrentIndex(ExtConsultando);
        return;
    case Estado::Mensaje:
        m_mensaje->setText(m_estado.mensaje());
        m_externa->setCurrentIndex(ExtMensaje);
        return;
    case Estado::SinResultado:
        m_externa->setCurrentIndex(ExtSinResultado);
        return;
    case Estado::Resultado:
        break;
    }
    // Empties the layout, including the stretch added last time, which has no widget. Deleting a
    // layout item does not delete its widget, so the card is released separately, and with
    // deleteLater so that it goes only once control is back in the event loop.
    while (QLayoutItem *item = m_externaLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QList<ProductoExterno> &items = m_estado.resultado()->productos;
    // Tested after the clearing, so an empty result does not leave the previous search's cards
    // behind.
    if (items.isEmpty()) {
        m_externa->setCurrentIndex(ExtSinItems);
        return;
    }
    for (const ProductoExterno &item : items)
        m_externaLayout->addWidget(tarjetaExterna(item, m_externaLista));
    // Keeps a short list packed at the top. It has to be added each time because the clearing
    // above removes it.
    m_externaLayout->addStretch();
    m_externa->setCurrentIndex(ExtLista);
}

QWidget *BuscadorRefaccionesModal::tarjetaExterna(const ProductoExterno &item, QWidget *parent)
{
    const BusquedaRefacciones::Sugerencia sugerencia = m_estado.sugerencia(item);
    auto *card = new Pulsable(parent);
    card->setObjectName(u"tarjetaExterna"_s);
    card->setCursor(Qt::PointingHandCursor);
    card->setStyleSheet(
        u"QFrame#tarjetaExterna { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
            AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(10, 10, 12, 10);
    h->setSpacing(10);
    // Being constexpr, the side can be used inside the image callback below without a capture.
    constexpr int kLado = 64;
    auto *foto = new QLabel(card);
    foto->setObjectName(u"fotoExterna"_s);
    foto->setFixedSize(kLado, kLado);
    foto->setAlignment(Qt::AlignCenter);
    foto->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(AppTheme::resaltado().name()));
    // Without an address the missing-photo icon is final. Otherwise the clock icon is a
    // placeholder until the image callback replaces it.
    foto->setPixmap(
        Iconos::pixmap(item.imagenUrl.isEmpty() ? Icono::SinFoto : Icono::Hora, 28, AppTheme::textoSugerencia()));
    if (!item.imagenUrl.isEmpty()) {
        // A new result deletes the cards while images may still be loading, so the callback holds
        // a guarded pointer and does nothing once its label is gone.
        QPointer<QLabel> destino(foto);
        ImagenRemota::instance().cargar(foto, item.imagenUrl, [destino](const QImage &imagen) {
            if (!destino)
                return;
            // A null image means there is nothing to draw, and the broken-image icon takes the
            // clock's place so the card does not seem to be loading forever.
            if (imagen.isNull())
                destino->setPixmap(Iconos::pixmap(Icono::ImagenRota, 28, AppTheme::textoSugerencia()));
            else
                destino->setPixmap(recorteHoja(imagen, kLado));
        });
    }
    h->addWidget(foto, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    auto *cabeza = new QHBoxLayout;
    auto *desc = new DescripcionDosLineas(item.descripcion, card);
    desc->setObjectName(u"descripcionExterna"_s);
    cabeza->addWidget(desc, 1);
    auto *precios = new QVBoxLayout;
    precios->setSpacing(0);
    auto *precio = etiquetaTexto(FormatoMx::moneda(sugerencia.precioSugerido), 15, 800, kAmbarProveedor, card);
    precio->setObjectName(u"precioExterno"_s);
    precio->setAlignment(Qt::AlignRight);
    precios->addWidget(precio);
    auto *costo =
        etiquetaTexto(u"Costo: "_s + FormatoMx::moneda(item.precio), 11, 500, AppTheme::textoSecundario(), card);
    costo->setObjectName(u"costoExterno"_s);
    costo->setAlignment(Qt::AlignRight);
    precios->addWidget(costo);
    cabeza->addLayout(precios);
    v->addLayout(cabeza);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(chipHoja(item.proveedorNombre, QColor(0xEF, 0xF6, 0xFF), QColor(0x1D, 0x4E, 0xD8), card));
    auto *margen = chipHoja(u"+"_s + decimalHoja(sugerencia.margenAplicado) + u"% ganancia"_s, QColor(0xFE, 0xF3, 0xC7),
                            QColor(0x92, 0x40, 0x0E), card);
    margen->setObjectName(u"margenExterno"_s);
    chips->addWidget(margen);
    auto *sku = etiquetaTexto(u"SKU: "_s + item.clave, 12, 600, AppTheme::textoSecundario(), card);
    sku->setObjectName(u"skuExterno"_s);
    chips->addWidget(sku);
    chips->addStretch();
    v->addWidget(filaRecortableHoja(chips, card));
    auto *stock = etiquetaTexto(existenciasHoja(item), 12, 500, AppTheme::textoSecundario(), card);
    stock->setWordWrap(true);
    v->addWidget(stock);
    h->addLayout(v, 1);
    // The action keeps its own copy of the product. item refers into the result held by m_estado,
    // and a later search can replace that.
    card->setAccion([this, item] { _seleccionarProductoExterno(item); });
    return card;
}

void BuscadorRefaccionesModal::_seleccionarPrecioLocal(const ProductoRefaccion &producto)
{
    // Setting one pick always clears the other. redibujarEleccion and confirmarEleccion tell a
    // store part from a supplier part by which of the two holds a value, so both must never be set
    // together.
    m_eleccionLocal = producto;
    m_eleccionExterna.reset();
    m_precioInicial = producto.precio;
    const QString &desc = producto.descripcion;
    m_eleccionTitulo->setText(desc.isEmpty() ? u"Producto"_s : desc);
    m_eleccionSubtitulo->hide();
    const QString &unidad = producto.unidadMedida;
    QStringList detalle{u"SKU: "_s + producto.clave, ProductoSearchHelper::textoCompatibilidad(producto.compatibilidad),
                        u"Stock disponible: "_s + decimalHoja(producto.stock) + u" "_s +
                            (unidad.isEmpty() ? u"PZA"_s : unidad)};
    // The cost and margin line appears only when margen() gives a value; otherwise the detail ends
    // with the stock.
    if (const auto margen = producto.margen())
        detalle << u"Costo: "_s + FormatoMx::moneda(producto.costo) + u" • Margen: +"_s + decimalHoja(*margen) +
                       u"%"_s;
    m_eleccionDetalle->setText(detalle.join(u'\n'));
    // A store part has no supplier summary, and redibujarEleccion likewise skips the profit while
    // m_eleccionExterna is empty.
    m_resumen->hide();
    m_precioRotulo->setText(u"Precio Unitario *"_s);
    m_precioAyuda->hide();
    m_cantidadRotulo->setText(u"Cantidad a asignar:"_s);
    m_confirmar->setText(m_textoAccion);
    abrirEleccion();
}

void BuscadorRefaccionesModal::_seleccionarProductoExterno(const ProductoExterno &item)
{
    m_eleccionExterna = item;
    m_eleccionLocal.reset();
    // Kept in a member because confirmarEleccion passes it on to itemProveedor. The margin
    // recorded there is thus the one shown on this page, even if the user changes the price.
    m_sugerencia = m_estado.sugerencia(item);
    m_precioInicial = m_sugerencia.precioSugerido;
    m_eleccionTitulo->setText(item.descripcion);
    m_eleccionSubtitulo->show();
    QStringList detalle{u"SKU / Clave: "_s + item.clave};
    if (!item.linea.isEmpty())
        detalle << u"Línea / Categoría: "_s + item.linea;
    detalle << u"Proveedor: "_s + item.proveedorNombre << existenciasHoja(item);
    m_eleccionDetalle->setText(detalle.join(u'\n'));
    m_resumen->show();
    m_resumenCosto->setText(FormatoMx::moneda(item.precio));
    // Any origin other than these two texts is shown as the global rule.
    const QString regla = m_sugerencia.origenRegla == u"categoria"_s   ? u"Regla Categoría"_s
                          : m_sugerencia.origenRegla == u"proveedor"_s ? u"Regla Proveedor"_s
                                                                       : u"Global"_s;
    m_resumenRegla->setText(regla);
    // Only a category rule gets the green chip; a supplier or global one stays grey. The whole
    // style is set again on each pick because the label is reused.
    m_resumenRegla->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        m_sugerencia.origenRegla == u"categoria"_s ? kVerdeTienda.name() : AppTheme::textoSecundario().name(),
        m_sugerencia.origenRegla == u"categoria"_s ? u"#DCFCE7"_s : AppTheme::superficieSuave().name()));
    m_resumenMargen->setText(u"+"_s + decimalHoja(m_sugerencia.margenAplicado) + u"%"_s);
    m_precioRotulo->setText(u"Precio de Venta al Cliente *"_s);
    m_precioAyuda->show();
    m_cantidadRotulo->setText(u"Cantidad a pedir:"_s);
    m_confirmar->setText(m_textoAccion + u" (Sobre Pedido)"_s);
    abrirEleccion();
}

// Last step of both selection methods, which must have set the pick and m_precioInicial before
// calling it. It clears what an earlier pick left on the page, namely its quantity, price and
// error.
void BuscadorRefaccionesModal::abrirEleccion()
{
    m_cantidad = 1;
    // Always two decimals, with a dot and no thousands separator whatever the locale: 1250.5
    // becomes 1250.50.
    m_precio->setText(QString::number(m_precioInicial, 'f', 2));
    m_precioError->hide();
    // Comes after the price has been written because the profit is worked out from the text of the
    // field, not from m_precioInicial.
    redibujarEleccion();
    m_paginas->setCurrentIndex(1);
    m_precio->setFocus();
}

// Refreshes what depends on the price or the quantity. It runs on opening, on each edit of the
// price and on each click of the quantity buttons, and hides any earlier error, which appears
// again only if confirming fails.
void BuscadorRefaccionesModal::redibujarEleccion()
{
    m_cantidadTexto->setText(QString::number(m_cantidad));
    m_precioError->hide();
    if (m_eleccionExterna) {
        const std::optional<double> precio = NumeroTexto::leer(m_precio->text());
        if (precio) {
            // Works in whole centavos so that the multiplication adds no floating-point error. A
            // price of 150.00 over a cost of 100.00 for 3 pieces gives (15000 - 10000) * 3 =
            // 15000, or 150.00. A price below the cost gives a negative profit.
            const qint64 ganancia =
                (Dinero::aCentavos(*precio) - Dinero::aCentavos(m_eleccionExterna->precio)) * m_cantidad;
            m_resumenGanancia->setText(FormatoMx::moneda(Dinero::aPesos(ganancia)));
        } else {
            // While the text is not a readable number, as when the field is empty, a dash replaces
            // the profit and no error is shown yet.
            m_resumenGanancia->setText(u"—"_s);
        }
    }
}

// Checks the price, stores the pick in the m_entrega members and closes the sheet. It does not
// call the caller's function itself: the handler connected to finished in the constructor does so
// after closing.
void BuscadorRefaccionesModal::confirmarEleccion()
{
    if (m_entregaItem)
        return; // one pick per opening
    const std::optional<double> leido = NumeroTexto::leer(m_precio->text());
    if (!leido) {
        m_precioError->setText(u"Escribe un precio válido, por ejemplo 150.00"_s);
        m_precioError->show();
        return;
    }
    // Zero passes, so a part can be added free of charge.
    if (*leido < 0) {
        m_precioError->setText(u"El precio no puede ser negativo"_s);
        m_precioError->show();
        return;
    }
    // The rounded price is used from here on, so a supplier item and the price delivered beside it
    // carry the same figure.
    const double precio = Dinero::redondear(*leido);
    // A store item is built without the chosen price, which reaches the caller only through
    // m_entregaPrecio. A supplier item also takes the price and its suggestion. With neither pick
    // set, the method returns and the sheet stays open.
    if (m_eleccionLocal)
        m_entregaItem = BusquedaRefacciones::itemLocal(*m_eleccionLocal);
    else if (m_eleccionExterna)
        m_entregaItem = BusquedaRefacciones::itemProveedor(*m_eleccionExterna, m_sugerencia, precio);
    else
        return;
    m_entregaCantidad = m_cantidad;
    m_entregaPrecio = precio;
    // Must stay last: accept leads to the finished handler, which reads the item, quantity and
    // price stored just above.
    accept();
}
