/*
 * Shows the work orders as a scrolling list of cards under state counters, a search box and filter
 * chips. Each load goes through m_cargador, which answers with a Resultado or a message;
 * _cargarDatos starts again from the first page and _cargarMas appends the next one. Both take a
 * new m_generacion number, so only the answer to the latest request is used. _mostrarResultado
 * keeps the rows in m_ordenes and _rellenar pours them into cards in small batches: card i shows
 * row i, and m_llenas tells how many cards are up to date. Cards are reused between loads and
 * dropped only when the screen crosses the narrow width, which changes their layout.
 */
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"

#include "features/servicios/presentation/ordenes_trabajo_list_piezas.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/estado_orden_vista.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "navigation/page_stack.h"
#include "pdf/datos_documento.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Below this width the cards take their narrow layout: 639 is narrow, 640 is wide.
constexpr int kAnchoAngosto = 640;
// The content column stops growing here; a wider window leaves equal margins on both sides.
constexpr int kAnchoMaximoLista = 980;
// Cards filled per turn of the event loop once those in view are.
constexpr int kTarjetasPorTurno = 8;

// Rounds down, so a part unit never counts as a whole one: 12500.9 gives "12500".
QString textoEntero(const Row &row, const QString &columna)
{
    return QString::number(qint64(std::floor(rowDouble(row, columna))));
}

// Only an empty text is replaced; a "0" or any other content is shown as stored.
QString oDefecto(const Row &row, const QString &columna, const QString &defecto)
{
    const QString texto = rowText(row, columna);
    return texto.isEmpty() ? defecto : texto;
}

} // namespace

namespace ListaOrdenes {

// A text in its own colour with no style sheet: a refilled card recolours it without the
// re-polish a new sheet would cost.
class TextoColor : public QLabel {
public:
    TextoColor(double size, int weight, const QColor &color, QWidget *parent) : QLabel(parent), m_color(color)
    {
        setFont(AppTheme::fuente(size, weight));
    }
    // Both tests spare work on a refill: setText makes QLabel recompute its size and the layout
    // with it, while a new colour alone needs just a repaint.
    void poner(const QString &texto, const QColor &color)
    {
        if (texto != text())
            setText(texto);
        if (color != m_color) {
            m_color = color;
            update();
        }
    }

protected:
    // Replaces QLabel's own painting, so the text is drawn plain, without wrapping or eliding; the
    // size hint still comes from QLabel. visualAlignment turns the alignment round for
    // right-to-left layouts, as QLabel would.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_color);
        p.drawText(contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
    }

private:
    QColor m_color;
};

// A small tag: an icon and a text in one colour on a pale tint of it, painted by itself.
class Etiqueta : public QFrame {
public:
    // The given name goes to the inner text label, while the frame is named "tagOrden" in every
    // tag. Code that looks an object up by a name such as "folioOrden" therefore gets the label
    // with the text.
    Etiqueta(const QString &nombre, QWidget *parent) : QFrame(parent)
    {
        setObjectName(u"tagOrden"_s);
        auto *fila = new QHBoxLayout(this);
        fila->setContentsMargins(8, 4, 9, 4);
        fila->setSpacing(4);
        m_icono = new QLabel(this);
        m_icono->setAlignment(Qt::AlignCenter);
        fila->addWidget(m_icono);
        m_texto = new TextoColor(12, 700, QColor(), this);
        m_texto->setObjectName(nombre);
        fila->addWidget(m_texto);
        // Keeps the tag at the size of its content, so a wide row does not stretch its tinted
        // background.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The icon is redrawn only when the glyph or the colour changes. On the first call m_color is
    // still an invalid QColor, so a valid colour differs from it and the icon is drawn even if the
    // glyph equals m_glifo's initial value.
    void poner(const QString &texto, Icono icono, const QColor &color)
    {
        if (icono != m_glifo || color != m_color) {
            Iconos::pintarEn(m_icono, icono, 14, color);
            m_glifo = icono;
        }
        m_texto->poner(texto, color);
        // m_color is updated last because the icon test above compares against the previous
        // colour; set earlier, a change of colour alone would leave the old icon.
        if (color != m_color) {
            m_color = color;
            update();
        }
    }
    // Gives the card access to the inner label so it can take away or restore its name.
    QLabel *texto() const { return m_texto; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor fondo = m_color;
        // 28 of 255 is about 11 % opacity, so the tint follows the text colour without a second
        // colour to keep in step.
        fondo.setAlpha(28);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(rect(), 8, 8);
    }

private:
    QLabel *m_icono = nullptr;
    TextoColor *m_texto = nullptr;
    Icono m_glifo{};
    QColor m_color;
};

// The colour is fixed here through a style sheet, so this suits texts whose colour does not depend
// on the order; those that do use TextoColor. The label starts empty and is filled with
// setTextoCompleto.
EtiquetaElidida *elidida(const QString &nombre, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new EtiquetaElidida(QString(), parent);
    label->setObjectName(nombre);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));
    return label;
}

} // namespace ListaOrdenes

// One order's card. The list keeps its cards and refills them at each load: the style
// sheets are set once here, and the parts whose colour follows the order paint themselves.
// The buttons and the tap act on the order the card shows at that moment.
class OrdenesTrabajoListScreen::Tarjeta : public Pulsable {
    using Etiqueta = ListaOrdenes::Etiqueta;
    using TextoColor = ListaOrdenes::TextoColor;

public:
    // Builds the whole card empty; mostrar must run before it has anything to show. The narrow or
    // wide layout is settled here for the card's lifetime, which is why crossing the width means
    // building new cards.
    Tarjeta(bool angosta, OrdenesTrabajoListScreen *pantalla, QWidget *parent) : Pulsable(parent), m_angosta(angosta)
    {
        setObjectName(u"tarjetaOrden"_s);
        // id() is read at the tap, not captured: a captured id would go on opening the order the
        // card held before its last refill.
        setAccion([this, pantalla] { pantalla->_abrirDetalle(id()); });
        setCursor(Qt::PointingHandCursor);
        // The selector carries the object name so that the border and radius stay on the card and
        // do not reach its child frames and labels, QLabel being a QFrame too.
        setStyleSheet(u"QFrame#tarjetaOrden { background: white; border: 1px solid %1; border-radius: 16px; }"_s.arg(
            AppTheme::lineaFina().name()));
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(14, 12, 14, 10);
        v->setSpacing(8);

        // Header: folio, intake date, source quote; the state pill on the right.
        m_folio = new Etiqueta(u"folioOrden"_s, this);
        m_fecha = etiquetaTexto(QString(), 12, 500, AppTheme::textoSecundario(), this);
        m_fecha->setObjectName(u"fechaOrden"_s);
        m_cotizacion = new Etiqueta(u"cotizacionOrden"_s, this);
        m_estado = new Etiqueta(u"estadoOrden"_s, this);
        auto *fila1 = new QHBoxLayout;
        fila1->setSpacing(8);
        fila1->addWidget(m_folio);
        // The narrow card moves date and quote to a second row, leaving the first to folio and
        // state; the wide card keeps all four in one row.
        if (angosta) {
            fila1->addStretch(1);
            fila1->addWidget(m_estado);
            v->addLayout(fila1);
            // With neither a date nor a quote this row is empty and takes no room.
            auto *fila1b = new QHBoxLayout;
            fila1b->setSpacing(8);
            fila1b->addWidget(m_fecha);
            fila1b->addWidget(m_cotizacion);
            fila1b->addStretch(1);
            v->addLayout(fila1b);
        } else {
            fila1->addWidget(m_fecha);
            fila1->addWidget(m_cotizacion);
            fila1->addStretch(1);
            fila1->addWidget(m_estado);
            v->addLayout(fila1);
        }

        // Motorcycle and customer.
        auto *fila2 = new QHBoxLayout;
        fila2->setSpacing(10);
        fila2->addWidget(Iconos::baldosa(Icono::Moto, 22, AppTheme::primario(), 40, 12, this), 0, Qt::AlignTop);
        auto *datos = new QVBoxLayout;
        datos->setSpacing(2);
        m_modelo = ListaOrdenes::elidida(u"motoOrden"_s, 15, 700, AppTheme::textoPrincipal(), this);
        datos->addWidget(m_modelo);
        m_placas = ListaOrdenes::elidida(u"placasOrden"_s, 12, 500, AppTheme::textoSecundario(), this);
        datos->addWidget(m_placas);
        auto *filaCliente = new QHBoxLayout;
        filaCliente->setSpacing(4);
        filaCliente->addWidget(Iconos::etiqueta(Icono::Persona, 14, AppTheme::textoSecundario(), this));
        m_cliente = ListaOrdenes::elidida(u"clienteOrden"_s, 13, 600, AppTheme::textoPrincipal(), this);
        filaCliente->addWidget(m_cliente, 1);
        datos->addLayout(filaCliente);
        // The texts take all the width left by the icon tile, which is what the elided labels have
        // to fit into.
        fila2->addLayout(datos, 1);
        v->addLayout(fila2);

        // The reported fault and the mechanics.
        auto *falla = new QFrame(this);
        falla->setObjectName(u"franjaFalla"_s);
        falla->setStyleSheet(
            u"QFrame#franjaFalla { background: %1; border-radius: 10px; }"_s.arg(AppTheme::superficieSuave().name()));
        auto *hf = new QHBoxLayout(falla);
        hf->setContentsMargins(10, 6, 10, 6);
        hf->setSpacing(6);
        hf->addWidget(Iconos::etiqueta(Icono::Llave, 14, AppTheme::textoSecundario(), falla));
        m_falla = ListaOrdenes::elidida(u"fallaOrden"_s, 12, 500, AppTheme::textoPrincipal(), falla);
        // Fault and mechanic share the strip 3 to 2: of 300 free pixels, about 180 go to the fault
        // and 120 to the mechanic.
        hf->addWidget(m_falla, 3);
        m_tecnico = ListaOrdenes::elidida(u"tecnicoOrden"_s, 12, 600, AppTheme::textoSecundario(), falla);
        m_tecnico->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        hf->addWidget(m_tecnico, 2);
        v->addWidget(falla);

        // Line counts; the total and what is still owed.
        auto *fila4 = new QHBoxLayout;
        fila4->setSpacing(8);
        m_refacciones = new Etiqueta(u"refaccionesOrden"_s, this);
        fila4->addWidget(m_refacciones, 0, Qt::AlignVCenter);
        m_servicios = new Etiqueta(u"serviciosOrden"_s, this);
        fila4->addWidget(m_servicios, 0, Qt::AlignVCenter);
        fila4->addStretch(1);
        auto *dinero = new QVBoxLayout;
        dinero->setSpacing(0);
        m_total = etiquetaTexto(QString(), 17, 800, AppTheme::textoPrincipal(), this);
        m_total->setObjectName(u"totalOrden"_s);
        m_total->setAlignment(Qt::AlignRight);
        dinero->addWidget(m_total);
        m_saldo = new TextoColor(12, 700, AppTheme::textoSecundario(), this);
        m_saldo->setObjectName(u"saldoOrden"_s);
        m_saldo->setAlignment(Qt::AlignRight);
        dinero->addWidget(m_saldo);
        fila4->addLayout(dinero);
        v->addLayout(fila4);

        auto *divisor = new QFrame(this);
        divisor->setFixedHeight(1);
        divisor->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
        v->addWidget(divisor);
        auto *acciones = new QHBoxLayout;
        acciones->setSpacing(8);
        auto *pdf = ListaOrdenes::botonContorno(u"PDF"_s, Icono::Pdf, AppTheme::error(), this);
        pdf->setObjectName(u"btnPdfOrden"_s);
        // Hands over the stored row as it is at the click. With the screen as context object the
        // connection ends when either the button or the screen is destroyed, so the captured
        // pointers are not used after that.
        connect(pdf, &QPushButton::clicked, pantalla, [this, pantalla] { pantalla->_documento(m_orden, false); });
        acciones->addWidget(pdf);
        auto *wa = ListaOrdenes::botonContorno(u"WhatsApp"_s, Icono::Chat, QColor(0x16, 0xA3, 0x4A), this);
        wa->setObjectName(u"btnWhatsAppOrden"_s);
        // The same call as the PDF button; the flag is what tells the two apart.
        connect(wa, &QPushButton::clicked, pantalla, [this, pantalla] { pantalla->_documento(m_orden, true); });
        acciones->addWidget(wa);
        acciones->addStretch(1);
        auto *ver = new QPushButton(Iconos::icon(Icono::Ver, 16, Qt::white), u"Ver Detalle"_s, this);
        ver->setObjectName(u"btnVerDetalleOrden"_s);
        ver->setCursor(Qt::PointingHandCursor);
        ver->setStyleSheet(
            u"QPushButton { background: %1; color: white; border: none; border-radius: 9px; "
            "min-height: 34px; padding: 0px 14px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
        // Does the same as a tap on the card itself.
        connect(ver, &QPushButton::clicked, pantalla, [this, pantalla] { pantalla->_abrirDetalle(id()); });
        acciones->addWidget(ver);
        v->addLayout(acciones);
    }

    bool angosta() const { return m_angosta; }
    // Taken from the stored row, so it changes with each mostrar.
    qint64 id() const { return rowInt(m_orden, u"id"_s); }

    // Refills the card with another order. Every part must be set or hidden on each call, because
    // the card still carries the previous order's content; a part skipped here would show one
    // order's data on another's card.
    void mostrar(const Row &orden)
    {
        // The card keeps its own copy, so its buttons still have a full row after the screen
        // clears or replaces m_ordenes.
        m_orden = orden;
        setProperty("ordenId", id());
        m_folio->poner(oDefecto(orden, u"folio"_s, u"OT-0000"_s), Icono::Portapapeles, AppTheme::primario());
        // An unreadable intake date is left out, never shown as the present moment.
        const QString fecha = FormatoMx::fechaHoraDeIso(rowText(orden, u"fecha_ingreso"_s));
        // With no date the old text stays in the label, but the next line hides it; comparing
        // first avoids a needless relayout.
        if (!fecha.isEmpty() && fecha != m_fecha->text())
            m_fecha->setText(fecha);
        mostrarSi(m_fecha, u"fechaOrden"_s, !fecha.isEmpty());
        const QString cotizacion = rowText(orden, u"cotizacion_folio"_s);
        // The tag is filled only when there is a quote; otherwise it keeps its old text and is
        // hidden just below.
        if (!cotizacion.isEmpty())
            m_cotizacion->poner(u"Cot: "_s + cotizacion, Icono::Cotizacion, QColor(0xD9, 0x77, 0x06));
        // The empty name leaves the frame's own "tagOrden" alone: the name to take away sits on
        // the inner label.
        mostrarSi(m_cotizacion, QString(), !cotizacion.isEmpty());
        // A hidden tag answers to no name, as a card built without it.
        m_cotizacion->texto()->setObjectName(cotizacion.isEmpty() ? QString() : u"cotizacionOrden"_s);
        const EstadoOrdenVista::Vista vista = EstadoOrdenVista::de(rowText(orden, u"estado"_s));
        m_estado->poner(vista.nombre, vista.icono, vista.color);

        m_modelo->setTextoCompleto(oDefecto(orden, u"moto_modelo"_s, u"Motocicleta General"_s));
        // With plates "ABC12", 12500.7 km and no fuel level this reads "Placas: ABC12   •  12500
        // km   •  Gas: 1/2".
        m_placas->setTextoCompleto(u"Placas: "_s + oDefecto(orden, u"moto_placas"_s, u"S/P"_s) + u"   •  "_s +
                                   textoEntero(orden, u"kilometraje"_s) + u" km   •  Gas: "_s +
                                   oDefecto(orden, u"nivel_combustible"_s, u"1/2"_s));
        const QString telefono = rowText(orden, u"cliente_telefono"_s);
        // The brackets come only with a phone number, so a customer without one leaves no empty
        // "()" behind.
        m_cliente->setTextoCompleto(oDefecto(orden, u"cliente_nombre"_s, u"Cliente Mostrador"_s) +
                                    (telefono.isEmpty() ? QString() : u" ("_s + telefono + u")"_s));
        m_falla->setTextoCompleto(u"Falla: "_s + oDefecto(orden, u"motivo_ingreso"_s, u"Mantenimiento"_s));
        m_tecnico->setTextoCompleto(u"Técnico: "_s + oDefecto(orden, u"mecanico_asignado"_s, u"Taller"_s));

        m_refacciones->poner(
            ConteoTexto::conteo(textoEntero(orden, u"refacciones_count"_s), u"refacción"_s, u"refacciones"_s),
            Icono::Canasta, QColor(0x25, 0x63, 0xEB));
        m_servicios->poner(textoEntero(orden, u"servicios_count"_s) + u" serv."_s, Icono::Ingeniero,
                           OrdenDetalleEstilo::morado());
        const QString total = FormatoMx::moneda(rowDouble(orden, u"total"_s));
        if (total != m_total->text())
            m_total->setText(total);
        // The order of the cases decides the text. A cancelled order comes first and hides any
        // amount; a balance still due comes before credit. With 150 due and 200 on credit the card
        // says "Resta" with the 150; with 0 due and 200 on credit it says "A crédito" with the
        // 200; with neither it says "Liquidado".
        const double saldo = OrdenDetalle::saldo(orden);
        const double aCredito = rowDouble(orden, u"saldo_a_credito"_s);
        if (EstadosOrden::clave(rowText(orden, u"estado"_s)) == EstadosOrden::kCancelado)
            // Nothing to collect on a cancelled order, whatever balance it kept.
            m_saldo->poner(u"Sin saldo"_s, AppTheme::textoSecundario());
        else if (Dinero::aCentavos(saldo) > 0)
            m_saldo->poner(u"Resta: "_s + FormatoMx::moneda(saldo), AppTheme::error());
        else if (Dinero::aCentavos(aCredito) > 0)
            // Owed on the customer's credit account, not here: not "Liquidado".
            m_saldo->poner(u"A crédito: "_s + FormatoMx::moneda(aCredito), OrdenDetalleEstilo::morado());
        else
            m_saldo->poner(u"Liquidado"_s, QColor(0x16, 0xA3, 0x4A));
    }

private:
    // Shows or hides a part and gives or takes its name in step, so a lookup by name finds only
    // what this card shows. An empty nombre leaves the object's name as it is.
    static void mostrarSi(QWidget *w, const QString &nombre, bool visible)
    {
        // isHidden() is the widget's own flag. isVisible() would not do: it is also false while
        // the card or the screen is not on display, as during the first load. The two values being
        // equal means the state has to change.
        if (w->isHidden() == visible)
            w->setVisible(visible);
        if (!nombre.isEmpty())
            w->setObjectName(visible ? nombre : QString());
    }

    // The layout this card was built with; _mostrarResultado compares it with the present width.
    bool m_angosta = false;
    Row m_orden;
    Etiqueta *m_folio = nullptr;
    QLabel *m_fecha = nullptr;
    Etiqueta *m_cotizacion = nullptr;
    Etiqueta *m_estado = nullptr;
    EtiquetaElidida *m_modelo = nullptr;
    EtiquetaElidida *m_placas = nullptr;
    EtiquetaElidida *m_cliente = nullptr;
    EtiquetaElidida *m_falla = nullptr;
    EtiquetaElidida *m_tecnico = nullptr;
    Etiqueta *m_refacciones = nullptr;
    Etiqueta *m_servicios = nullptr;
    QLabel *m_total = nullptr;
    TextoColor *m_saldo = nullptr;
};

// Returns the card at position i, building it if the list is still too short. A new card goes at
// the end, so i may be at most m_tarjetas.size(); _rellenar keeps to this by going up one at a
// time from m_llenas.
OrdenesTrabajoListScreen::Tarjeta *OrdenesTrabajoListScreen::_tarjeta(int i)
{
    if (i < m_tarjetas.size())
        return m_tarjetas.at(i);
    auto *card = new Tarjeta(_angosta(), this, m_lista);
    // The "Ver más" button and the final stretch sit after the cards in this layout. Inserting at
    // the number of cards keeps them there: with 3 cards the new one takes index 3 and the button
    // moves to 4.
    m_listaLayout->insertWidget(int(m_tarjetas.size()), card);
    m_tarjetas.append(card);
    return card;
}

// Removes all cards at once. The caller must also set m_llenas to 0, or _rellenar would take the
// new cards for filled ones.
void OrdenesTrabajoListScreen::_soltarTarjetas()
{
    for (Tarjeta *card : std::as_const(m_tarjetas)) {
        m_listaLayout->removeWidget(card);
        // deleteLater waits for the event loop, so until then the card is hidden and nameless: it
        // neither shows nor answers a lookup beside its replacement.
        card->hide();
        card->setObjectName(QString());
        card->deleteLater();
    }
    m_tarjetas.clear();
}

// Builds the fixed parts, then starts the first load. The cards themselves are made later, as rows
// arrive.
OrdenesTrabajoListScreen::OrdenesTrabajoListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"ordenesTrabajoListScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#ordenesTrabajoListScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    // The default loader reads on the calling thread and answers before it returns, so
    // _mostrarResultado or _mostrarFallo runs inside _cargarDatos. It calls exactly one of the two
    // callbacks.
    m_cargador = [this](const Consulta &c, const Responder &responder, const Fallar &fallar) {
        Resultado r;
        try {
            OrdenesDb &ordenes = DatabaseHelper::instance().ordenes();
            r.ordenes = ordenes.getOrdenesServicio(c.filtroEstado, c.texto, c.limite, c.desde);
            // The counts are asked for without the filter or the search text, so the counters and
            // the "is there any order" test do not shrink with what is being searched.
            r.conteo = ordenes.getConteoOrdenesPorEstado();
        } catch (const std::exception &e) {
            fallar(mensajeParaUsuario(e, u"No se pudieron cargar las órdenes de trabajo."_s));
            // Without this return an empty result would follow the failure and replace the error
            // with an empty list.
            return;
        }
        responder(r);
        // The search keys, read while nothing is typed: the first letter then waits for
        // no read of every order. A failure here shows at the search itself.
        if (c.texto.isEmpty()) {
            // Runs on a later turn of the event loop, after the rows have been handed over; with
            // the screen as context it is dropped if the screen is gone by then.
            QTimer::singleShot(0, this, [] {
                try {
                    DatabaseHelper::instance().ordenes().prepararBusqueda();
                } catch (const std::exception &e) {
                    qWarning() << "OrdenesTrabajoListScreen: search keys not read:" << e.what();
                }
            });
        }
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Órdenes de Trabajo"_s, this);
    m_appBar->setBackVisible(true);
    auto *importar = new QToolButton(m_appBar);
    importar->setObjectName(u"btnImportarCotizacion"_s);
    importar->setToolTip(u"Importar desde Cotización"_s);
    importar->setIcon(Iconos::icon(Icono::Descargar, 22, AppTheme::sobrePrimario()));
    importar->setAutoRaise(true);
    importar->setCursor(Qt::PointingHandCursor);
    connect(importar, &QToolButton::clicked, this, [this] { _mostrarDialogoImportarCotizacion(); });
    m_appBar->addAction(importar);
    auto *recargar = new QToolButton(m_appBar);
    recargar->setObjectName(u"btnActualizarLista"_s);
    recargar->setToolTip(u"Actualizar lista"_s);
    recargar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::sobrePrimario()));
    recargar->setAutoRaise(true);
    recargar->setCursor(Qt::PointingHandCursor);
    connect(recargar, &QToolButton::clicked, this, [this] { _cargarDatos(); });
    m_appBar->addAction(recargar);
    column->addWidget(m_appBar);

    auto *cuerpo = new QWidget(this);
    auto *centro = new QHBoxLayout(cuerpo);
    centro->setContentsMargins(0, 0, 0, 0);
    auto *contenido = new QWidget(cuerpo);
    contenido->setMaximumWidth(kAnchoMaximoLista);
    centro->addStretch(1);
    // The weight of 1000 against 1 gives the content practically all the width until it reaches
    // its maximum; the stretches then share the rest. At 1200 pixels that leaves 110 on each side.
    centro->addWidget(contenido, 1000);
    centro->addStretch(1);
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(16, 14, 16, 0);
    v->setSpacing(12);
    v->addWidget(_buildContadores());
    v->addWidget(_buildBuscador());
    v->addWidget(_buildChips());

    // Four pages of which one shows at a time: loading, error, empty and the list. Whoever
    // finishes a load chooses the page.
    m_area = new QStackedWidget(contenido);
    m_cargando = new QWidget(m_area);
    auto *c = new QVBoxLayout(m_cargando);
    c->addStretch(1);
    auto *anillo = new CirculoProgreso(40, m_cargando);
    anillo->setObjectName(u"cargandoOrdenes"_s);
    c->addWidget(anillo, 0, Qt::AlignHCenter);
    c->addStretch(2);
    m_area->addWidget(m_cargando);

    m_error = etiquetaTexto(QString(), 14, 600, AppTheme::error(), m_area, true);
    m_error->setObjectName(u"errorOrdenes"_s);
    m_error->setAlignment(Qt::AlignCenter);
    m_area->addWidget(m_error);

    m_vacio = _buildVacio();
    m_area->addWidget(m_vacio);

    m_scroll = new QScrollArea(m_area);
    m_scroll->setObjectName(u"scrollOrdenes"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista = new QWidget(m_scroll);
    m_lista->setObjectName(u"listaOrdenes"_s);
    m_lista->setStyleSheet(u"QWidget#listaOrdenes { background: transparent; }"_s);
    m_listaLayout = new QVBoxLayout(m_lista);
    // The bottom margin lets the last card scroll clear of the floating button, which takes up
    // about 68 pixels: 48 of height and 20 from the edge.
    m_listaLayout->setContentsMargins(0, 0, 0, 88);
    m_listaLayout->setSpacing(10);
    m_verMas = new QPushButton(u"Ver más órdenes"_s, m_lista);
    m_verMas->setObjectName(u"btnVerMasOrdenes"_s);
    m_verMas->setCursor(Qt::PointingHandCursor);
    m_verMas->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px; "
        "min-height: 38px; font-weight: 700; }"_s.arg(AppTheme::primario().name(), AppTheme::lineaFina().name()));
    connect(m_verMas, &QPushButton::clicked, this, [this] { _cargarMas(); });
    m_listaLayout->addWidget(m_verMas);
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    m_listaLayout->addStretch(1);
    m_scroll->setWidget(m_lista);
    m_relleno = new QTimer(this);
    // Each start gives one batch; _rellenar starts the timer again while rows remain, so it stops
    // by itself once all are shown.
    m_relleno->setSingleShot(true);
    m_relleno->setInterval(0);
    // A few cards per turn of the event loop: a key typed meanwhile waits for those only.
    connect(m_relleno, &QTimer::timeout, this, [this] { _rellenar(kTarjetasPorTurno); });
    // The next page comes when the user reaches the end of the cards.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        // Loads from 40 pixels before the end: with a maximum of 1000, from 960 on. The test for a
        // value above 0 keeps the reset to the top from counting as reaching the end when the list
        // is short. _cargarMas clears m_hayMas, so further scrolling does not ask for the same
        // page twice.
        if (m_hayMas && valor > 0 && valor >= m_scroll->verticalScrollBar()->maximum() - 40)
            _cargarMas();
    });
    m_area->addWidget(m_scroll);
    v->addWidget(m_area, 1);
    column->addWidget(cuerpo, 1);

    // A child of the screen outside any layout, so it can float over the list; _colocarFlotante
    // has to place it after each resize.
    m_flotante = new QPushButton(Iconos::icon(Icono::Agregar, 20, Qt::white), u"Nueva Orden"_s, this);
    m_flotante->setObjectName(u"btnNuevaOrdenFlotante"_s);
    m_flotante->setCursor(Qt::PointingHandCursor);
    m_flotante->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 24px; "
        "min-height: 48px; padding: 0px 20px; font-weight: 700; font-size: 15px; }"_s.arg(AppTheme::primario().name()));
    m_flotante->adjustSize();
    m_flotante->hide();
    connect(m_flotante, &QPushButton::clicked, this, [this] { _abrirNuevaOrden(); });

    // Must come last: with the default loader the answer arrives during this call and uses the
    // widgets built above.
    _cargarDatos();
}

// Every change of the text starts a load at once; the generation number sorts out answers that
// arrive late. The clear button goes by the text as typed, while the query uses it trimmed.
void OrdenesTrabajoListScreen::_onSearchChanged()
{
    m_limpiar->setVisible(!m_buscador->text().isEmpty());
    _cargarDatos();
}

void OrdenesTrabajoListScreen::_seleccionarChip(const QString &clave)
{
    // The marks are set before the early return, so clicking the chip already chosen leaves it
    // checked instead of toggled off. The match relies on each chip being named "chip_" plus its
    // key.
    for (QPushButton *b : std::as_const(m_chips))
        b->setChecked(b->objectName() == u"chip_"_s + clave);
    if (clave == m_filtro)
        return;
    m_filtro = clave;
    _cargarDatos();
}

// Loads the first page for the present filter and search, replacing what is shown.
void OrdenesTrabajoListScreen::_cargarDatos()
{
    // Tells this request from later ones. If "a" is request 5 and "ab" is 6, an answer to 5 that
    // comes after 6 was sent finds m_generacion at 6 and is dropped.
    const quint64 generacion = ++m_generacion;
    // The ring appears only when there are no rows; a reload leaves the present cards on screen
    // until the answer comes.
    if (m_ordenes.isEmpty())
        m_area->setCurrentWidget(m_cargando);
    Consulta consulta;
    // "todas" is a chip key, not an order state, so it becomes an empty filter.
    consulta.filtroEstado = m_filtro == u"todas"_s ? QString() : m_filtro;
    consulta.texto = m_buscador->text().trimmed();
    // A loader may answer after the screen is closed. The pointer is then null, and it is tested
    // before m_generacion is read through it.
    QPointer<OrdenesTrabajoListScreen> yo(this);
    m_cargador(
        consulta,
        [yo, generacion](const Resultado &r) {
            if (yo && generacion == yo->m_generacion)
                yo->_mostrarResultado(r, false);
        },
        [yo, generacion](const QString &mensaje) {
            if (yo && generacion == yo->m_generacion)
                yo->_mostrarFallo(mensaje, false);
        });
}

// Asks for the page after the rows held, from the button or from scrolling. It takes a new
// generation as well, so a fresh search made meanwhile discards this page rather than mixing it
// into other results.
void OrdenesTrabajoListScreen::_cargarMas()
{
    if (!m_hayMas)
        return;
    m_hayMas = false; // one page at a time
    const quint64 generacion = ++m_generacion;
    Consulta consulta;
    consulta.filtroEstado = m_filtro == u"todas"_s ? QString() : m_filtro;
    consulta.texto = m_buscador->text().trimmed();
    // The rows already held are the offset: with 40 on screen the next page starts after the
    // fortieth.
    consulta.desde = int(m_ordenes.size());
    QPointer<OrdenesTrabajoListScreen> yo(this);
    m_cargador(
        consulta,
        [yo, generacion](const Resultado &r) {
            if (yo && generacion == yo->m_generacion)
                yo->_mostrarResultado(r, true);
        },
        [yo, generacion](const QString &mensaje) {
            if (yo && generacion == yo->m_generacion)
                yo->_mostrarFallo(mensaje, true);
        });
}

// Takes in one answer: agregar adds the rows after those held, otherwise they replace them. The
// rows and counts must be stored before the calls at the end, which read both.
void OrdenesTrabajoListScreen::_mostrarResultado(const Resultado &resultado, bool agregar)
{
    m_conteo = resultado.conteo;
    m_conteoLeido = true;
    // Only the rows go; the cards stay to be refilled. m_llenas at 0 marks them all as out of
    // date.
    if (!agregar) {
        m_ordenes.clear();
        m_llenas = 0;
    }
    // The cards change their layout across the narrow width: those built for the other go.
    if (!m_tarjetas.isEmpty() && m_tarjetas.constFirst()->angosta() != _angosta()) {
        _soltarTarjetas();
        // Even when a page is being added, the earlier rows need new cards; starting from 0 makes
        // the fill below cover them too.
        m_llenas = 0;
    }
    // Kept apart from the cards so that resizeEvent can tell a crossing without asking one.
    m_tarjetasAngostas = _angosta();
    m_ordenes += resultado.ordenes;
    // Cards past the rows shown wait hidden, answering to no name.
    for (qsizetype i = m_ordenes.size(); i < m_tarjetas.size(); ++i) {
        Tarjeta *card = m_tarjetas.at(i);
        if (!card->isHidden())
            card->hide();
        card->setObjectName(QString());
    }
    // A new search fills the cards in view now and those below them right after (until
    // then they keep their old order, out of sight); a further page comes whole.
    _rellenar(agregar ? int(m_ordenes.size()) : _tarjetasEnVista());
    // A full page means there may be more. If the last page happens to be exactly full, one
    // further load returns no rows and sets this to false.
    m_hayMas = resultado.ordenes.size() >= kPagina;
    m_verMas->setVisible(m_hayMas);
    _actualizarContadores();
    _actualizarVacio();
    if (!agregar)
        m_scroll->verticalScrollBar()->setValue(0);
}

// Fills up to cuantas more cards, going on from m_llenas, and leaves the rest to the timer.
void OrdenesTrabajoListScreen::_rellenar(int cuantas)
{
    // Limited by the rows held: with 50 rows and 6 filled, a batch of 8 ends at 14, while a batch
    // of 50 ends at 50, not 56.
    const int hasta = int(qMin<qsizetype>(m_ordenes.size(), qsizetype(m_llenas) + cuantas));
    for (int i = m_llenas; i < hasta; ++i) {
        Tarjeta *card = _tarjeta(i);
        card->mostrar(m_ordenes.at(i));
        // Now, not on the layout's queued show: the card counts from this load on.
        if (card->isHidden())
            card->show();
        // A card put away earlier lost its name, so it gets it back now that it shows an order.
        card->setObjectName(u"tarjetaOrden"_s);
    }
    m_llenas = qMax(m_llenas, hasta);
    // Starting again books the next batch; stopping cancels a turn still pending from an earlier,
    // longer list.
    if (m_llenas < m_ordenes.size())
        m_relleno->start();
    else
        m_relleno->stop();
}

// Estimates how many cards must be filled at once so that no old order stays in view; the heights
// are those from the last layout. Erring high only costs a little time, erring low would show
// stale cards for a moment.
int OrdenesTrabajoListScreen::_tarjetasEnVista() const
{
    // Before the list is on screen there is nothing to measure: every card then.
    if (m_tarjetas.isEmpty() || !m_scroll->isVisible())
        return int(m_ordenes.size());
    // The shortest card on screen sets how many can fit (a narrow card without its
    // second row is the shortest).
    int altura = m_tarjetas.constFirst()->height();
    for (qsizetype i = 1; i < qMin<qsizetype>(m_tarjetas.size(), 8); ++i)
        altura = qMin(altura, m_tarjetas.at(i)->height());
    // Cards not yet laid out give no usable height, so everything is filled.
    if (altura <= 0)
        return int(m_ordenes.size());
    // The extra one covers a card cut off at the bottom edge: a 700 pixel view with cards of 190
    // and a spacing of 10 gives 700 / 200 = 3, plus 1 makes 4.
    return m_scroll->viewport()->height() / (altura + m_listaLayout->spacing()) + 1;
}

// Reports a failed load. A failed further page leaves the list alone; a failed first page replaces
// it with the message.
void OrdenesTrabajoListScreen::_mostrarFallo(const QString &mensaje, bool agregar)
{
    qWarning() << "OrdenesTrabajoListScreen: load failed:" << mensaje;
    ListaOrdenes::avisarError(this, mensaje);
    if (agregar) {
        // The cards already shown stay; the button offers the page again.
        m_hayMas = true;
        m_verMas->setVisible(true);
        return;
    }
    // Never an empty list or zero counters standing for a read that failed.
    m_ordenes.clear();
    // The next successful load then refills from the first card, and no pending batch is left over
    // from the rows just dropped.
    m_llenas = 0;
    m_relleno->stop();
    m_conteo.clear();
    m_conteoLeido = false;
    _actualizarContadores();
    m_error->setText(mensaje);
    m_area->setCurrentWidget(m_error);
    // Whether any order exists is unknown after a failure; the next good load decides again in
    // _actualizarVacio.
    m_flotante->hide();
}

// A dash means "not known", as against 0, which is a count really read.
void OrdenesTrabajoListScreen::_actualizarContadores()
{
    if (!m_conteoLeido) {
        for (QLabel *l : {m_numEnTaller, m_numEspera, m_numListas})
            l->setText(u"–"_s);
        return;
    }
    m_numEnTaller->setText(QString::number(_getActivasCount()));
    // A state absent from the map counts as 0, QMap's default for an int.
    m_numEspera->setText(QString::number(m_conteo.value(u"espera_refacciones"_s)));
    m_numListas->setText(QString::number(m_conteo.value(u"terminado"_s)));
}

// Picks between the list and the empty page and decides which "new order" button shows. Needs
// m_conteo and m_ordenes from the same answer.
void OrdenesTrabajoListScreen::_actualizarVacio()
{
    const bool alguna = _tieneAlMenosUnaOrden();
    m_flotante->setVisible(alguna);
    if (alguna) {
        // Raised over its siblings and placed again, since the content beneath may have changed.
        m_flotante->raise();
        _colocarFlotante();
    }
    if (!m_ordenes.isEmpty()) {
        m_area->setCurrentWidget(m_scroll);
        return;
    }
    const QString texto = m_buscador->text();
    m_vacioTexto->setText(texto.isEmpty()
                              ? u"Registra una nueva orden de servicio o convierte una cotización aprobada para "
                                "iniciar el trabajo."_s
                              : u"No se encontraron resultados para \"%1\". Intenta con otro término o limpia la "
                                "búsqueda."_s.arg(texto));
    // The empty page has its own button only when there are no orders at all. If a chip matches
    // nothing while other states hold 3 orders, the floating button is showing already and this
    // one stays hidden.
    m_vacioNueva->setVisible(!alguna);
    m_area->setCurrentWidget(m_vacio);
}

int OrdenesTrabajoListScreen::_getActivasCount() const
{
    // "en_reparacion" counts here, though the "En Taller" chip does not list it.
    int n = 0;
    for (const QString &estado : EstadosOrden::enTaller())
        n += m_conteo.value(estado);
    return n;
}

// The counts ignore filter and search, so an empty search result does not read as an empty
// workshop. Rows on hand count as proof too, even if the counts add up to 0.
bool OrdenesTrabajoListScreen::_tieneAlMenosUnaOrden() const
{
    int total = 0;
    for (const int n : m_conteo)
        total += n;
    return total >= 1 || !m_ordenes.isEmpty();
}

// Measures the whole screen, not the content column, which is narrower by its margins.
bool OrdenesTrabajoListScreen::_angosta() const
{
    return width() < kAnchoAngosto;
}

void OrdenesTrabajoListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a crossing matters: going from 700 to 650 changes nothing, from 650 to 600 rebuilds the
    // cards.
    if (m_tarjetasAngostas != _angosta() && !m_ordenes.isEmpty()) {
        // The cards change their layout across the narrow width: build them again.
        const Rows ordenes = m_ordenes;
        const QMap<QString, int> conteo = m_conteo;
        const bool hayMas = m_hayMas;
        // Shows the same rows again without a new read, and returns to the top of the list. The
        // generation stays as it is, so a page on its way is still accepted.
        _mostrarResultado({ordenes, conteo}, false);
        // _mostrarResultado judges by the number of rows given, here all pages together, so a
        // fully read list could look as if it had more. The value from the real load is put back,
        // and the button with it.
        m_hayMas = hayMas;
        m_verMas->setVisible(hayMas);
    }
    _colocarFlotante();
}

void OrdenesTrabajoListScreen::_colocarFlotante()
{
    m_flotante->adjustSize();
    // Keeps 20 pixels to the right and bottom edges: on a 1000 by 700 screen a button of 150 by 48
    // lands at 830, 632. The size is adjusted first because the position depends on it.
    m_flotante->move(width() - m_flotante->width() - 20, height() - m_flotante->height() - 20);
}
