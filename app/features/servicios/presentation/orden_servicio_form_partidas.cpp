// The order form's lines, money and photos sections.

#include "features/servicios/presentation/orden_servicio_form_screen.h"

#include "features/servicios/presentation/orden_servicio_form_estilo.h"

#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/utils/dinero.h"
#include "core/utils/formato_mx.h"
#include "core/utils/numero_texto.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/selector_fecha.h"
#include "core/widgets/snack_bar.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/widgets/agregar_fotos.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/servicios/services/orden_detalle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenServicioFormEstilo;

namespace {

// A line row that paints its kind tile itself: one widget less to build, polish and lay
// out for each of an order's lines. The tile keeps its fixed place in the row's layout.
class FormaFilaPartida : public QFrame {
public:
    // The pixmap is shared, not duplicated: every row of one kind can be given the same tile at
    // little cost.
    FormaFilaPartida(const QPixmap &baldosa, QWidget *parent) : QFrame(parent), m_baldosa(baldosa) {}

    // The tile's place, owned by the row's layout once added.
    QSpacerItem *lugarBaldosa() { return m_lugar; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The frame paints first, so the background and border from the list's sheet end up under
        // the tile.
        QFrame::paintEvent(event);
        // Scaled smoothly to the screen's density once, as a label draws it.
        const qreal densidad = devicePixelRatio();
        // m_densidad starts at 0, so the first paint always prepares the pixmap; later ones reuse
        // it until the row moves to a screen of another density. For the 36-unit tile, density 1.5
        // asks for 54 pixels and scales the 72-pixel source down, while density 2 asks for 72 and
        // takes the source as it is.
        if (m_densidad != densidad) {
            m_densidad = densidad;
            const QSize tam = (m_baldosa.deviceIndependentSize() * densidad).toSize();
            m_pintada = m_baldosa.size() == tam ? m_baldosa
                                                : m_baldosa.scaled(tam, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_pintada.setDevicePixelRatio(densidad);
        }
        QPainter painter(this);
        // The place comes from the spacer, which the row's layout positions and owns, so the
        // spacer has to be in that layout before the row is painted. It is 46 wide and the tile
        // 36: drawing from its left edge leaves the 10 units of gap before the texts.
        painter.drawPixmap(m_lugar->geometry().topLeft(), m_pintada);
    }

private:
    QPixmap m_baldosa;
    QPixmap m_pintada;
    qreal m_densidad = 0;
    // The tile and the row's spacing after it: a layout adds no spacing beside a spacer.
    QSpacerItem *m_lugar = new QSpacerItem(36 + 10, 36, QSizePolicy::Fixed, QSizePolicy::Fixed);
};

} // namespace

// ---- Lines ----

QFrame *OrdenServicioFormScreen::_buildPartidasSection()
{
    // This card is put together by hand instead of through tarjeta() because its header has to
    // change direction: colocar() turns it from a row into a column when the three buttons no
    // longer fit beside the title.
    auto *card = new QFrame(m_columna);
    card->setProperty("tarjeta", true);
    card->setObjectName(u"tarjetaPartidas"_s);
    auto *cuerpo = new QVBoxLayout(card);
    cuerpo->setContentsMargins(20, 16, 20, 20);
    cuerpo->setSpacing(14);
    // The title and the three buttons share a row, or the buttons wrap below it when narrow.
    auto *filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(10);
    filaTitulo->addWidget(Iconos::baldosa(Icono::Inventario, 18, AppTheme::primario(), 34, 10, card));
    auto *title = new EtiquetaElidida(u"REFACCIONES Y MANO DE OBRA"_s, card);
    title->setObjectName(u"tituloSeccion"_s);
    title->setFont(AppTheme::fuente(13, 800, 0.8));
    title->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::primario().name()));
    // With an ignored width the title asks for no room of its own, so a long text cannot widen the
    // card; it takes what the stretch gives it.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    filaTitulo->addWidget(title, 1);
    m_encabezadoPartidas = new QBoxLayout(QBoxLayout::LeftToRight);
    m_encabezadoPartidas->setSpacing(10);
    m_encabezadoPartidas->addLayout(filaTitulo, 1);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    auto *refaccion = formaBotonPequeno(u"+ Refacción"_s, Icono::Inventario, u"btnAgregarRefaccion"_s, card);
    auto *externa = formaBotonPequeno(u"+ Refacción Externa"_s, Icono::Carrito, u"btnAgregarExterna"_s, card);
    auto *manoObra = formaBotonPequeno(u"+ Mano Obra"_s, Icono::Llave, u"btnAgregarManoObra"_s, card);
    // formaBotonPequeno always sets an icon. These three are left with text alone, where the plus
    // sign already marks them as adding something.
    for (QPushButton *b : {refaccion, externa, manoObra})
        b->setIcon(QIcon());
    connect(refaccion, &QPushButton::clicked, this, &OrdenServicioFormScreen::_abrirBuscadorRefacciones);
    connect(externa, &QPushButton::clicked, this, &OrdenServicioFormScreen::_agregarRefaccionExternaDialog);
    connect(manoObra, &QPushButton::clicked, this, &OrdenServicioFormScreen::_agregarManoObraDialog);
    botones->addWidget(refaccion);
    botones->addWidget(externa);
    botones->addWidget(manoObra);
    // When the header is stacked this row gets the card's full width; the stretch takes the
    // surplus and keeps the buttons together on the left.
    botones->addStretch(0);
    m_encabezadoPartidas->addLayout(botones);
    cuerpo->addLayout(m_encabezadoPartidas);

    auto *interruptor = new QFrame(card);
    interruptor->setObjectName(u"cajaDescontar"_s);
    interruptor->setStyleSheet(
        u"#cajaDescontar { background: %1; border-radius: 12px; }"_s.arg(AppTheme::verdeClaro().name()));
    auto *filaSw = new QVBoxLayout(interruptor);
    filaSw->setContentsMargins(12, 10, 12, 10);
    filaSw->setSpacing(2);
    m_descontar = new QCheckBox(u"Descontar refacciones del inventario"_s, interruptor);
    m_descontar->setObjectName(u"switchDescontar"_s);
    // Set before the signal is connected, so the handler only sees later changes. From then on the
    // choice lives in m_estado, and repainting the lines does not touch this box.
    m_descontar->setChecked(m_estado.descontarInventario);
    m_descontar->setFont(AppTheme::fuente(14, 600));
    connect(m_descontar, &QCheckBox::toggled, this, [this](bool on) { m_estado.descontarInventario = on; });
    filaSw->addWidget(m_descontar);
    filaSw->addWidget(
        formaTexto(u"Se registrará la salida en el libro de movimientos y se actualizará el stock inmediatamente."_s,
                   12, 400, AppTheme::textoSecundario(), interruptor));
    cuerpo->addWidget(interruptor);

    // pintarPartidas creates the rows as children of this widget, and that is how the sheet below
    // reaches them. Its selectors go by object name: renaming filaPartida, btnMenos, btnMas,
    // btnEliminarPartida or insigniaPartida there without changing them here leaves those pieces
    // without their look.
    auto *lista = new QWidget(card);
    lista->setObjectName(u"listaPartidas"_s);
    // One sheet for every row: an order may hold dozens and opens with all of them.
    lista->setStyleSheet(
        u"#filaPartida { background: white; border: 1px solid %1; border-radius: 12px; } "
        "QPushButton#btnMenos, QPushButton#btnMas, QPushButton#btnEliminarPartida { background: %2; border: none; "
        "border-radius: 16px; min-height: 32px; max-height: 32px; min-width: 32px; max-width: 32px; padding: 0px; } "
        "QLabel#insigniaPartida { color: %3; background: #FEF3C7; border-radius: 8px; padding: 2px 8px; }"_s.arg(
            AppTheme::lineaFina().name(), AppTheme::superficieSuave().name(), kFormaAmbar.name()));
    // Only the lines go in this layout, since pintarPartidas empties it completely on each
    // repaint. The switch and the header sit in the card's own layout for that reason.
    m_partidasCuerpo = new QVBoxLayout(lista);
    m_partidasCuerpo->setContentsMargins(0, 0, 0, 0);
    m_partidasCuerpo->setSpacing(8);
    cuerpo->addWidget(lista);
    return card;
}

// Rebuilds the whole list from m_estado instead of adjusting single rows, then refreshes the
// totals. Whatever adds, removes or changes a line has to call it afterwards, both to show the
// change and to give the row buttons their right positions again.
void OrdenServicioFormScreen::pintarPartidas()
{
    // The old rows leave the layout at once but are destroyed later, from the event loop, so for a
    // moment they exist as children next to the new ones. Looking rows up by object name right
    // after a repaint can still find the old ones.
    formaVaciar(m_partidasCuerpo);
    QWidget *padre = m_partidasCuerpo->parentWidget();
    const QList<PartidaServicioItem> &partidas = m_estado.partidas();
    // There is no early return here: with no lines the loop below does nothing and the totals are
    // still repainted, which matters when the last line has just been removed.
    if (partidas.isEmpty()) {
        auto *vacio = new QWidget(padre);
        vacio->setObjectName(u"partidasVacias"_s);
        auto *v = new QVBoxLayout(vacio);
        v->setContentsMargins(0, 12, 0, 12);
        v->setSpacing(4);
        auto *a = formaTextoFila(u"No se han agregado partidas aún."_s, 14, 600, AppTheme::textoSecundario(), vacio);
        a->setAlignment(Qt::AlignCenter);
        auto *b = formaTextoFila(u"Usa los botones superiores para agregar refacciones o mano de obra."_s, 12, 400,
                                 AppTheme::textoSugerencia(), vacio);
        b->setAlignment(Qt::AlignCenter);
        v->addWidget(a);
        v->addWidget(b);
        m_partidasCuerpo->addWidget(vacio);
    }
    // Drawn once for every row.
    const QIcon iconoMenos = Iconos::icon(Icono::Quitar, 18, AppTheme::textoPrincipal());
    const QIcon iconoMas = Iconos::icon(Icono::Agregar, 18, AppTheme::textoPrincipal());
    const QIcon iconoEliminar = Iconos::icon(Icono::Eliminar, 18, AppTheme::error());
    // One tile per kind of line, shared by its rows: violet for labour, blue for a part with a
    // product id, amber for a part without one.
    const QPixmap baldosaManoObra = formaBaldosaFila(Icono::Llave, kFormaMorado);
    const QPixmap baldosaStock = formaBaldosaFila(Icono::Inventario, kFormaAzul);
    const QPixmap baldosaSinProducto = formaBaldosaFila(Icono::Carrito, kFormaAmbar);
    for (int i = 0; i < partidas.size(); ++i) {
        const PartidaServicioItem &p = partidas[i];
        // Labour is tested first, so productoId only decides between the two kinds of part.
        auto *fila = new FormaFilaPartida(
            p.esManoObra() ? baldosaManoObra : (p.productoId ? baldosaStock : baldosaSinProducto), padre);
        fila->setObjectName(u"filaPartida"_s);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(10, 8, 8, 8);
        h->setSpacing(10);
        h->addItem(fila->lugarBaldosa());
        auto *textos = new QVBoxLayout;
        textos->setSpacing(3);
        auto *desc = formaTextoFila(p.descripcion, 14, 600, AppTheme::textoPrincipal(), fila);
        desc->setObjectName(u"descripcionPartida"_s);
        textos->addWidget(desc);
        // Only parts from outside the stock get a badge. A supplier's part shows its supplier, or
        // the word Proveedor when no name is stored; another part without a product id is marked
        // as got on the spot. Labour and stocked parts leave the text empty, and no badge is built
        // for them.
        QString insignia;
        if (p.esProveedor())
            insignia = u"🟠 Sobre Pedido ("_s + p.proveedorNombre.value_or(u"Proveedor"_s) + u")"_s;
        else if (!p.esManoObra() && !p.productoId)
            insignia = u"Al Momento"_s;
        // The badge does not wrap, and the stretch after it keeps its coloured background as wide
        // as its text instead of the whole column.
        if (!insignia.isEmpty()) {
            auto *badge = formaTextoFila(insignia, 11, 700, kFormaAmbar, fila, false);
            badge->setObjectName(u"insigniaPartida"_s);
            auto *hb = new QHBoxLayout;
            hb->addWidget(badge);
            hb->addStretch(1);
            textos->addLayout(hb);
        }
        // Notes made only of blanks count as none, so they add no empty line to the row. The
        // trimming is just for this test: the text is shown as it was stored.
        if (p.notas && !p.notas->trimmed().isEmpty()) {
            auto *notas = formaTextoFila(*p.notas, 12, 400, AppTheme::textoSecundario(), fila);
            QFont f = notas->font();
            f.setItalic(true);
            notas->setFont(f);
            textos->addWidget(notas);
        }
        // The amount is read from importeCentavos and converted to pesos, not multiplied here from
        // the quantity and price beside it. That keeps the money arithmetic, and its rounding, in
        // the line itself.
        auto *importe = formaTextoFila(OrdenDetalle::cantidadTexto(p.cantidad) + u" x "_s + FormatoMx::moneda(p.precioUnitario) +
                                           u" = "_s + FormatoMx::moneda(Dinero::aPesos(p.importeCentavos())),
                                       13, 500, AppTheme::textoSecundario(), fila, false);
        importe->setObjectName(u"importePartida"_s);
        textos->addWidget(importe);
        h->addLayout(textos, 1);

        // The fixed 32 by 32 agrees with the minimum and maximum sizes in the list's sheet, whose
        // radius of 16 is half the side and makes the button round. Changing the size means
        // changing all three.
        const auto boton = [&](const QIcon &icono, const QString &nombre) {
            auto *b = new QPushButton(fila);
            b->setObjectName(nombre);
            b->setIcon(icono);
            b->setFixedSize(32, 32);
            b->setCursor(Qt::PointingHandCursor);
            return b;
        };
        auto *menos = boton(iconoMenos, u"btnMenos"_s);
        auto *cantidad =
            formaTextoFila(OrdenDetalle::cantidadTexto(p.cantidad), 14, 700, AppTheme::textoPrincipal(), fila, false);
        cantidad->setObjectName(u"cantidadPartida"_s);
        // The minimum width keeps a one-character quantity from pulling the two buttons closer
        // together.
        cantidad->setMinimumWidth(24);
        cantidad->setAlignment(Qt::AlignCenter);
        auto *mas = boton(iconoMas, u"btnMas"_s);
        auto *eliminar = boton(iconoEliminar, u"btnEliminarPartida"_s);
        // Runs one change on line i and repaints. The index is the position the line had when this
        // row was built, so it is only good until the list changes; the repaint gives the rows new
        // ones. The state changes at once and only the painting waits, with the form as the
        // timer's context so that nothing runs if the form is gone by then.
        const auto cambiar = [this, i](void (OrdenFormEstado::*accion)(int)) {
            (m_estado.*accion)(i);
            // The row that was pressed is rebuilt after its click has ended.
            QTimer::singleShot(0, this, [this] { pintarPartidas(); });
        };
        // Each handler keeps its own copy of cambiar, because the local one ends with this turn of
        // the loop while the button lives on.
        connect(menos, &QPushButton::clicked, this, [cambiar] { cambiar(&OrdenFormEstado::decrementar); });
        connect(mas, &QPushButton::clicked, this, [cambiar] { cambiar(&OrdenFormEstado::incrementar); });
        connect(eliminar, &QPushButton::clicked, this, [cambiar] { cambiar(&OrdenFormEstado::eliminar); });
        h->addWidget(menos);
        h->addWidget(cantidad);
        h->addWidget(mas);
        h->addSpacing(4);
        h->addWidget(eliminar);
        m_partidasCuerpo->addWidget(fila);
    }
    // The totals depend on the lines, so repainting them here spares each caller a second call.
    pintarTotales();
}

void OrdenServicioFormScreen::_abrirBuscadorRefacciones()
{
    // The catalogue is read anew on every opening, so parts or stock changed since the last search
    // are taken into account. It is read before the dialog is made: if the database fails, the
    // user gets the message and no empty search appears.
    CatalogoRefacciones productos;
    try {
        productos = DatabaseHelper::instance().ordenes().getProductosParaRefacciones();
    } catch (const std::exception &error) {
        avisarError(mensajeParaUsuario(error, u"No se pudo leer el catálogo de refacciones."_s));
        return;
    }
    // The list is moved into the call, so productos must not be used after this point. The
    // dialog's answer goes through m_estado first and is then painted, the same order every way of
    // adding a line follows.
    BuscadorRefaccionesModal::show(this, std::move(productos), u"Agregar a Orden de Trabajo"_s,
                                   [this](const Row &item, double cantidad, double precio) {
                                       m_estado.agregarDesdeBuscador(item, cantidad, precio);
                                       pintarPartidas();
                                   });
}

void OrdenServicioFormScreen::_agregarRefaccionExternaDialog()
{
    // The line enters m_estado before the repaint, which reads it from there. The handler always
    // answers true: nothing the dialog hands over is turned down on this side.
    PartidaDialogs::refaccionExterna(this, u"Agregar Refacción"_s, [this](const RefaccionExternaCapturada &c) {
        m_estado.agregarRefaccionExterna(c.descripcion, c.cantidad, c.precio, c.costo, c.proveedor);
        pintarPartidas();
        return true;
    });
}

void OrdenServicioFormScreen::_agregarManoObraDialog()
{
    // Labour is entered as one sum: only the description and the amount are passed on, with no
    // quantity. The first text is an example of what to write.
    PartidaDialogs::manoObra(this, u"Ej. Servicio preventivo, cambio de balatas, ajuste de cadena"_s,
                             u"Agregar Servicio"_s, [this](const ManoObraCapturada &c) {
                                 m_estado.agregarManoObra(c.descripcion, c.monto);
                                 pintarPartidas();
                                 return true;
                             });
}

// ---- Money ----

QFrame *OrdenServicioFormScreen::_buildFinancieroSection()
{
    // tarjeta() fills this in with the card's layout, so the card must be made before the fila
    // lambda below is used, as the lambda adds to it.
    QVBoxLayout *cuerpo = nullptr;
    QFrame *card = tarjeta(u"RESUMEN FINANCIERO Y ANTICIPO"_s, Icono::Pagos, nullptr, &cuerpo);
    card->setObjectName(u"tarjetaFinanciero"_s);
    // Adds a row with a caption that takes the spare width and a right-aligned value that does not
    // wrap. The value starts empty and is returned so that pintarTotales can fill it in.
    const auto fila = [&](const QString &etiqueta, const QString &nombre, double size, int weight,
                          const QColor &color) {
        auto *h = new QHBoxLayout;
        h->addWidget(formaTexto(etiqueta, size, weight, color, card), 1);
        auto *valor = formaTexto(QString(), size, weight, color, card, false);
        valor->setObjectName(nombre);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(valor);
        cuerpo->addLayout(h);
        return valor;
    };
    m_subRefacciones =
        fila(u"Subtotal Refacciones:"_s, u"etiquetaSubRefacciones"_s, 14, 500, AppTheme::textoPrincipal());
    m_subManoObra = fila(u"Subtotal Mano de Obra:"_s, u"etiquetaSubManoObra"_s, 14, 500, AppTheme::textoPrincipal());
    auto *linea = new QFrame(card);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    cuerpo->addWidget(linea);
    m_total = fila(u"TOTAL ORDEN:"_s, u"etiquetaTotal"_s, 18, 800, AppTheme::primario());

    auto *anticipoCampo = new QWidget(card);
    auto *ac = new QVBoxLayout(anticipoCampo);
    ac->setContentsMargins(0, 0, 0, 0);
    ac->setSpacing(6);
    ac->addWidget(formaTextoCampo(u"Anticipo Recibido"_s, anticipoCampo));
    // The field gets its text while being built, before textChanged is connected, so this first
    // value does not set off a repaint of totals whose labels are still to be made.
    m_anticipo = new QLineEdit(m_estado.anticipo, anticipoCampo);
    m_anticipo->setObjectName(u"campoAnticipo"_s);
    m_anticipo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_anticipo->addAction(Iconos::icon(Icono::Dinero, 18, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    ac->addWidget(m_anticipo);
    m_anticipoMensaje = formaTexto(QString(), 12, 500, AppTheme::error(), anticipoCampo);
    m_anticipoMensaje->setObjectName(u"mensajeAnticipo"_s);
    ac->addWidget(m_anticipoMensaje);
    // When editing, the deposit is only shown, and the message label carries a fixed explanation
    // in place of errors. pintarTotales leaves that label alone in this mode, so the text is not
    // overwritten.
    if (m_estado.editando()) {
        // Money comes in through payments on the order's page.
        m_anticipo->setReadOnly(true);
        m_anticipo->setStyleSheet(u"QLineEdit { background: %1; color: %2; }"_s.arg(
            AppTheme::superficieSuave().name(), AppTheme::textoSecundario().name()));
        m_anticipoMensaje->setStyleSheet(AppTheme::css(12, 400, AppTheme::textoSecundario()));
        m_anticipoMensaje->setText(u"Los pagos se registran como abonos desde el detalle de la orden."_s);
    } else {
        m_anticipoMensaje->hide();
    }
    // The text is kept exactly as typed, even when it is not a number, and reading it is left to
    // m_estado. The totals follow each keystroke, and with them the warning under the field.
    connect(m_anticipo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_estado.editando())
            return;
        m_estado.anticipo = t;
        pintarTotales();
    });

    auto *metodoCampo = new QWidget(card);
    auto *mc = new QVBoxLayout(metodoCampo);
    mc->setContentsMargins(0, 0, 0, 0);
    mc->setSpacing(6);
    mc->addWidget(formaTextoCampo(u"Método Pago Anticipo"_s, metodoCampo));
    m_comboMetodo = new QComboBox(metodoCampo);
    m_comboMetodo->setObjectName(u"comboMetodo"_s);
    m_comboMetodo->addItems(OrdenFormEstado::kMetodos);
    // A stored method that is not in the list gives -1, which leaves the box with nothing
    // selected. m_estado keeps its value all the same until the user picks another.
    m_comboMetodo->setCurrentIndex(int(OrdenFormEstado::kMetodos.indexOf(m_estado.metodoAnticipo)));
    m_comboMetodo->setEnabled(!m_estado.editando());
    // activated fires only on the user's own choice, so the setCurrentIndex above does not write
    // back to m_estado.
    connect(m_comboMetodo, &QComboBox::activated, this,
            [this](int i) { m_estado.metodoAnticipo = OrdenFormEstado::kMetodos.value(i); });
    mc->addWidget(m_comboMetodo);
    mc->addStretch(1);

    // Both halves have the same stretch and share the width equally side by side. colocar() stacks
    // them when the form is narrow.
    m_filaAnticipo = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filaAnticipo->setSpacing(16);
    m_filaAnticipo->addWidget(anticipoCampo, 1);
    m_filaAnticipo->addWidget(metodoCampo, 1);
    cuerpo->addLayout(m_filaAnticipo);

    // The box is left uncoloured here: pintarTotales decides between red and green each time the
    // balance changes.
    m_cajaSaldo = new QFrame(card);
    m_cajaSaldo->setObjectName(u"cajaSaldo"_s);
    auto *h = new QHBoxLayout(m_cajaSaldo);
    h->setContentsMargins(16, 12, 16, 12);
    m_saldoTitulo = new EtiquetaElidida(u"SALDO RESTANTE A LIQUIDAR:"_s, m_cajaSaldo);
    m_saldoTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(m_saldoTitulo, 1);
    m_saldo = new QLabel(m_cajaSaldo);
    m_saldo->setObjectName(u"etiquetaSaldo"_s);
    h->addWidget(m_saldo);
    cuerpo->addWidget(m_cajaSaldo);
    return card;
}

void OrdenServicioFormScreen::pintarTotales()
{
    // m_total stands for the whole money section. The constructor finishes every section before it
    // paints, so once this label is set the ones built after it are there too.
    if (!m_total)
        return;
    // The totals come in centavos and are turned into pesos only to be shown; comparisons such as
    // the one on the balance below use the whole centavos.
    const OrdenFormEstado::Totales t = m_estado.totales();
    m_subRefacciones->setText(FormatoMx::moneda(Dinero::aPesos(t.refacciones)));
    m_subManoObra->setText(FormatoMx::moneda(Dinero::aPesos(t.manoObra)));
    m_total->setText(FormatoMx::moneda(Dinero::aPesos(t.total)));
    if (!m_estado.editando()) {
        // No value means the text could not be read as an amount, which is told apart from a
        // readable one below zero: -5 gets the second warning, while 0 passes. With nothing to
        // report the label is hidden, so it takes up no room.
        const std::optional<double> valor = m_estado.anticipoValor();
        const QString aviso = !valor ? u"Cantidad no válida: escribe por ejemplo 1500 o 1,500.00"_s
                                     : (*valor < 0 ? u"El anticipo no puede ser negativo"_s : QString());
        m_anticipoMensaje->setText(aviso);
        m_anticipoMensaje->setVisible(!aviso.isEmpty());
    }
    // Exactly zero counts as settled: a balance of 1 centavo paints the box red, 0 or less paints
    // it green.
    const bool debe = t.saldo > 0;
    const QColor fondo = debe ? kFormaRojoFondo : kFormaVerdeFondo;
    const QColor tinta = debe ? kFormaRojoTexto : kFormaVerdeTexto;
    m_cajaSaldo->setProperty("debe", debe);
    // The selector limits this to the box. The two labels inside get their own sheets with the
    // same ink and a transparent background, so the box's colour shows through them.
    m_cajaSaldo->setStyleSheet(u"#cajaSaldo { background: %1; border-radius: 14px; }"_s.arg(fondo.name()));
    m_saldoTitulo->setFont(AppTheme::fuente(13, 800, 0.4));
    m_saldoTitulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(tinta.name()));
    m_saldo->setText(FormatoMx::moneda(Dinero::aPesos(t.saldo)));
    m_saldo->setFont(AppTheme::fuente(22, 900));
    m_saldo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(tinta.name()));
}

// ---- Photos ----

void OrdenServicioFormScreen::pintarFotos()
{
    // The widget is handed the full list each time, so any change to the photos in m_estado has to
    // be followed by this call.
    m_fotos->setFotos(m_estado.fotos());
}

void OrdenServicioFormScreen::_agregarFotos()
{
    // The number of photos already on the order goes along with the request. New ones reach
    // m_estado first and the thumbnails are then repainted from it; the totals are not involved.
    AgregarFotos::abrir(this, int(m_estado.fotos().size()), [this](const QStringList &nuevas) {
        m_estado.agregarFotos(nuevas);
        pintarFotos();
    });
}
