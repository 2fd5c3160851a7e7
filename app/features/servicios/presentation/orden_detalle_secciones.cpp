// The cards and sections of the order detail, drawn from its loaded state.

#include "orden_servicio_detalle_screen.h"

#include "database/ordenes/estados_orden.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_entrega_acciones.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/services/fotos_recepcion.h"
#include "features/servicios/services/orden_detalle.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/imagen_foto.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenDetalleEstilo;

namespace {

// A filled box one pixel high acts as the line: with an invalid border colour and no radius,
// CajaPintada only fills its rectangle.
QFrame *divisor(QWidget *parent)
{
    QFrame *linea = caja(u"divisor"_s, AppTheme::lineaFina(), QColor(), parent, 0, 0);
    linea->setFixedHeight(1);
    return linea;
}

// The stretch comes last, so buttons the caller adds afterwards end up at the right edge. The
// layout is returned without a parent; the caller must add it to its column, which then owns it.
QHBoxLayout *encabezado(const QString &titulo, const QString &nombre, QWidget *parent)
{
    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    auto *label = linea(titulo, 13, 800, AppTheme::textoPrincipal(), parent, nombre);
    fila->addWidget(label);
    fila->addStretch(1);
    return fila;
}

// Wraps its chips onto as many rows as the width needs.
class FilaChips : public QWidget {
public:
    explicit FilaChips(QWidget *parent) : QWidget(parent) {}
    // Makes the row the chip's parent and owner, so callers may create the chip without one. Chips
    // are added while the section is being built, and resizeEvent() gives them their places later.
    void agregar(QWidget *w)
    {
        w->setParent(this);
        m_items << w;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return colocar(ancho, false); }
    // The preferred size is every chip on one row. Chips of 50 and 70 add up to 56 + 76 = 132, and
    // the gap after the last one is taken off again: 126. With no chips the subtraction would give
    // -6, so the width is held at 0.
    QSize sizeHint() const override
    {
        int ancho = 0;
        for (QWidget *w : m_items)
            ancho += w->sizeHint().width() + kHueco;
        return {qMax(0, ancho - kHueco), colocar(qMax(ancho, 1), false)};
    }
    // A minimum width of 0 lets the card shrink as far as it needs without the chips holding it
    // open; the height is the one they take when wrapped at 120.
    QSize minimumSizeHint() const override { return {0, colocar(120, false)}; }

protected:
    void resizeEvent(QResizeEvent *) override { colocar(width(), true); }

private:
    static constexpr int kHueco = 6;
    // Computes the wrapping for a width and returns its height; with `mover` it also sets the
    // geometry, so measured and real rows cannot differ. For width 200 and chips of 90, 80 and 60,
    // all 24 high, x goes 0, 96, 182; the third does not fit and lands at x = 0, y = 24 + 4 = 28,
    // for a total of 52.
    int colocar(int ancho, bool mover) const
    {
        int x = 0, y = 0, alto = 0;
        for (QWidget *w : m_items) {
            const QSize s = w->sizeHint();
            // A chip wider than the whole row is squeezed to its width. The x > 0 test below keeps
            // such a chip from wrapping when it is already first, which would leave an empty row.
            const int wAncho = qMin(s.width(), ancho);
            if (x > 0 && x + wAncho > ancho) {
                x = 0;
                y += alto + 4;
                alto = 0;
            }
            if (mover)
                w->setGeometry(x, y, wAncho, s.height());
            x += wAncho + kHueco;
            // A row is as high as its tallest chip, so labels and chips of different heights can
            // be mixed without overlapping the next row.
            alto = qMax(alto, s.height());
        }
        return y + alto;
    }
    QList<QWidget *> m_items;
};

// The colour at 12 % over white: a light tint that keeps the text readable.
QColor tinte(const QColor &color)
{
    // Integer arithmetic: a channel of 0 gives 255 - 30 = 225, one of 100 gives 255 - 18 = 237,
    // and 255 stays 255. Results lie between 225 and 255, so the tint is light for any colour.
    auto mezcla = [](int c) { return 255 - (255 - c) * 12 / 100; };
    return QColor(mezcla(color.red()), mezcla(color.green()), mezcla(color.blue()));
}

// Callers take an empty result as "no date": they leave the label out or write "Fecha no disp." in
// its place.
QString fechaOVacio(const Row &fila, const QString &columna)
{
    return FormatoMx::fechaHoraDeIso(rowText(fila, columna));
}

} // namespace

// Offers two ways to change the state, the menu and the row of phases, and both end in
// _cambiarEstado(). The order must already be loaded, since _orden is dereferenced without a test.
QWidget *OrdenServicioDetalleScreen::_buildFaseSelector(QWidget *parent)
{
    const Row &orden = *_orden;
    const OrdenDetalle::Vista v = OrdenDetalle::vista(orden);
    const QColor color = OrdenDetalle::colorEstado(v.estado);
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"tarjetaFases"_s, parent, &column);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(0);
    titulos->addWidget(linea(u"ESTATUS DEL SERVICIO"_s, 13, 800, AppTheme::textoPrincipal(), card));
    const QString ingreso = fechaOVacio(orden, u"fecha_ingreso"_s);
    // Without an entry date no label is added, so the title stands alone and leaves no empty line
    // below it.
    if (!ingreso.isEmpty())
        titulos->addWidget(
            linea(u"• "_s + ingreso, 12, 500, AppTheme::textoSecundario(), card, u"fechaIngreso"_s));
    cabecera->addLayout(titulos, 1);

    auto *estadoBtn = new QToolButton(card);
    estadoBtn->setObjectName(u"botonEstado"_s);
    estadoBtn->setText(OrdenDetalle::nombreEstado(v.estado) + u"  ▾"_s);
    estadoBtn->setCursor(Qt::PointingHandCursor);
    // The state's colour serves for text and border, and its pale tint for the background, so any
    // state colour gives a matching button.
    estadoBtn->setStyleSheet(u"QToolButton { color: %1; background: %2; border: 1.5px solid %1; border-radius: 10px; "
                             "padding: 6px 10px; font-size: 13px; font-weight: 800; }"
                             "QToolButton::menu-indicator { image: none; }"_s.arg(color.name(), tinte(color).name()));
    const QStringList opciones = OrdenDetalle::opcionesMenuEstado(v.estado);
    auto *menu = new QMenu(estadoBtn);
    menu->setObjectName(u"menuEstado"_s);
    for (const QString &opcion : opciones) {
        // Cancelling is one more state in the list, but it gets a separator, an error-coloured
        // icon and its own wording so it is not picked by mistake for a phase. The `continue`
        // keeps it from being added a second time below.
        if (opcion == EstadosOrden::kCancelado) {
            menu->addSeparator();
            QAction *a =
                menu->addAction(OrdenDetalleEstilo::icon(Icono::Cancelar, 18, AppTheme::error()), u"Cancelar Orden"_s);
            a->setData(opcion);
            connect(a, &QAction::triggered, this, [this] { _cambiarEstado(EstadosOrden::kCancelado); });
            continue;
        }
        QAction *a = menu->addAction(OrdenDetalle::etiquetaFase(opcion));
        a->setData(opcion);
        // `opcion` is captured by value: the action fires long after the loop variable is gone.
        connect(a, &QAction::triggered, this, [this, opcion] { _cambiarEstado(opcion); });
    }
    estadoBtn->setMenu(menu);
    estadoBtn->setPopupMode(QToolButton::InstantPopup);
    // A cancelled order has nowhere to go.
    estadoBtn->setEnabled(!opciones.isEmpty());
    cabecera->addWidget(estadoBtn, 0, Qt::AlignTop);
    column->addLayout(cabecera);

    auto *chips = new FilaChips(card);
    chips->setObjectName(u"chipsFases"_s);
    for (const QString &fase : EstadosOrden::fases()) {
        // Created without a parent on purpose; agregar() below gives it one.
        auto *chip = new QPushButton(OrdenDetalle::etiquetaFase(fase));
        chip->setObjectName(u"fase_"_s + fase);
        chip->setCursor(Qt::PointingHandCursor);
        // The current phase is tested first, so it keeps its solid fill whatever esFasePasada()
        // answers for it. What is neither current nor past falls to the grey style.
        const bool actual = fase == v.estado;
        const bool pasada = OrdenDetalle::esFasePasada(v.estado, fase);
        QString css;
        if (actual)
            css = u"QPushButton { color: white; background: %1; border: 1.5px solid %1; font-weight: 800; }"_s.arg(
                color.name());
        else if (pasada)
            css = u"QPushButton { color: #16A34A; background: #D1FAE5; border: 1.5px solid #16A34A; "
                  "font-weight: 700; }"_s;
        else
            css = u"QPushButton { color: #6B7280; background: #F3F4F6; border: 1px solid #E5E7EB; "
                  "font-weight: 500; }"_s;
        // The shared rule sets only shape and size, none of the properties the three cases set, so
        // the order of the two does not matter for them. The :disabled rule changes the text
        // colour alone; fill and border still tell the phase's place.
        chip->setStyleSheet(css + u"QPushButton { border-radius: 14px; padding: 5px 12px; font-size: 12px; "
                                  "min-height: 18px; min-width: 0px; } QPushButton:disabled { color: #9CA3AF; }"_s);
        // A disabled button emits no click, so the handler below only runs for phases that
        // faseSeleccionable() accepted when the card was built.
        chip->setEnabled(OrdenDetalle::faseSeleccionable(v.estado, fase));
        connect(chip, &QPushButton::clicked, this, [this, fase] { _cambiarEstado(fase); });
        chips->agregar(chip);
    }
    column->addWidget(chips);

    // The notice belongs to this one state: before it the motorcycle is not ready, and in any
    // other state the block is not built at all.
    if (v.estado == u"terminado"_s) {
        QFrame *aviso = caja(u"avisoMotoLista"_s, QColor(0xEC, 0xFD, 0xF5), QColor(0xA7, 0xF3, 0xD0), card, 10);
        auto *fila = new QHBoxLayout(aviso);
        fila->setContentsMargins(12, 8, 8, 8);
        fila->addWidget(OrdenDetalleEstilo::etiquetaIcono(Icono::PalomitaCirculo, 22, QColor(0x16, 0xA3, 0x4A), aviso));
        auto *textos = new QVBoxLayout;
        textos->setSpacing(0);
        textos->addWidget(texto(u"¡Moto lista para entrega!"_s, 13, 800, QColor(0x16, 0x65, 0x34), aviso));
        textos->addWidget(
            texto(u"Avisa al cliente por WhatsApp con un clic."_s, 12, 500, AppTheme::textoSecundario(), aviso));
        // The texts take the stretch, which keeps the button at its own width at the right while
        // they wrap.
        fila->addLayout(textos, 1);
        auto *avisar = botonAccion(Icono::Chat, u"Avisar WhatsApp"_s, u"btnAvisarWhatsApp"_s, QColor(0x16, 0xA3, 0x4A),
                                   false, aviso);
        connect(avisar, &QPushButton::clicked, this, [this] { _enviarAvisoMotoListaWhatsApp(); });
        fila->addWidget(avisar);
        column->addWidget(aviso);
    }
    return card;
}

QWidget *OrdenServicioDetalleScreen::_buildMiniaturaMotoHeader(QWidget *parent)
{
    const Row &orden = *_orden;
    auto *boton = new QToolButton(parent);
    boton->setObjectName(u"miniaturaMoto"_s);
    boton->setFixedSize(60, 60);
    boton->setIconSize(QSize(56, 56));
    boton->setStyleSheet(u"QToolButton { border: 2px solid #BBF7D0; border-radius: 12px; background: %1; }"_s.arg(
        AppTheme::verdeClaro().name()));
    const QString foto = rowText(orden, u"moto_foto"_s);
    // Read as the gallery reads it (a data-URI prefix or line breaks are no broken photo).
    QPixmap imagen;
    // Two things can fail: the text may not decode, which gives no bytes, or the bytes may not be
    // an image, which leaves the pixmap null. The test below catches both.
    if (const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(foto))
        imagen.loadFromData(*bytes);
    // The button returned here has no click handler, hand cursor or tooltip, because there is no
    // photo to open.
    if (imagen.isNull()) {
        boton->setIcon(OrdenDetalleEstilo::icon(Icono::Moto, 32, AppTheme::primario()));
        return boton;
    }
    // The icon holds a reduced copy and not the full picture: a photo of 800 x 600 becomes about
    // 75 x 56.
    boton->setIcon(QIcon(imagen.scaled(56, 56, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setToolTip(u"Ver foto"_s);
    const QString titulo = rowText(orden, u"moto_modelo"_s, u"Motocicleta"_s) + u" ("_s +
                           rowText(orden, u"moto_placas"_s, u"S/P"_s) + u")"_s;
    // The photo's text and the title are captured by value, so the gallery opens the photo as
    // stored and not the reduced icon, even if the order has been replaced since.
    connect(boton, &QToolButton::clicked, this,
            [this, foto, titulo] { GaleriaFotosDialog::show(this, {foto}, titulo); });
    return boton;
}

// Three bands from top to bottom: the motorcycle, the customer with the contact buttons, and the
// strip with the assigned mechanic. The order must be loaded.
QWidget *OrdenServicioDetalleScreen::_buildClienteMotoCard(QWidget *parent)
{
    const Row &orden = *_orden;
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"tarjetaClienteMoto"_s, parent, &column);

    auto *moto = new QHBoxLayout;
    moto->setSpacing(12);
    moto->addWidget(_buildMiniaturaMotoHeader(card), 0, Qt::AlignTop);
    auto *datos = new QVBoxLayout;
    datos->setSpacing(4);
    datos->addWidget(texto(rowText(orden, u"moto_modelo"_s, u"Motocicleta"_s), 16, 800, AppTheme::textoPrincipal(),
                           card, u"motoModelo"_s));
    // Plates, mileage and fuel share a wrapping row, so on a narrow card they move to a second
    // line instead of being cut. Plain labels can stand beside the chip because FilaChips takes
    // any widget.
    auto *chips = new FilaChips(card);
    const QString placas = rowText(orden, u"moto_placas"_s, u"S/P"_s);
    // The default "S/P" covers an absent value, while an empty text gets "SIN PLACAS". Anything
    // else is shown in capitals: "abc-12" reads "ABC-12".
    chips->agregar(chip(placas.isEmpty() ? u"SIN PLACAS"_s : placas.toUpper(), AppTheme::superficieSuave(),
                        AppTheme::textoPrincipal(), chips, u"chipPlacas"_s));
    chips->agregar(linea(u"• %1 km"_s.arg(rowInt(orden, u"kilometraje"_s)), 13, 500, AppTheme::textoSecundario(), chips,
                         u"motoKm"_s));
    chips->agregar(linea(u"• Gas: "_s + rowText(orden, u"nivel_combustible"_s, u"1/2"_s), 13, 500,
                         AppTheme::textoSecundario(), chips, u"motoGas"_s));
    datos->addWidget(chips);
    moto->addLayout(datos, 1);
    column->addLayout(moto);
    column->addWidget(divisor(card));

    auto *cliente = new QHBoxLayout;
    cliente->setSpacing(8);
    auto *quien = new QVBoxLayout;
    quien->setSpacing(2);
    quien->addWidget(linea(u"CLIENTE"_s, 11, 700, AppTheme::textoSecundario(), card));
    quien->addWidget(texto(rowText(orden, u"cliente_nombre"_s, u"Cliente Mostrador"_s), 15, 800,
                           AppTheme::textoPrincipal(), card, u"clienteNombre"_s));
    const QString telefono = rowText(orden, u"cliente_telefono"_s);
    if (!telefono.isEmpty())
        quien->addWidget(linea(telefono, 13, 500, AppTheme::textoSecundario(), card, u"clienteTelefono"_s));
    cliente->addLayout(quien, 1);
    // With no phone number neither contact button is built, so the handlers cannot be started from
    // this card without one.
    if (!telefono.isEmpty()) {
        auto *whats = botonIcono(Icono::Chat, u"WhatsApp"_s, u"btnWhatsAppCliente"_s, verdeWhatsApp(), card, 24);
        connect(whats, &QToolButton::clicked, this, [this] { _abrirWhatsAppCliente(); });
        cliente->addWidget(whats);
        auto *tel = botonIcono(Icono::Telefono, u"Llamar"_s, u"btnLlamar"_s, AppTheme::primario(), card, 24);
        connect(tel, &QToolButton::clicked, this, [this] { llamar(); });
        cliente->addWidget(tel);
    }
    column->addLayout(cliente);

    // The invalid border colour makes this a plain tinted strip with rounded corners.
    QFrame *franja = caja(u"franjaMecanico"_s, AppTheme::superficieSuave(), QColor(), card, 8);
    auto *fila = new QHBoxLayout(franja);
    fila->setContentsMargins(10, 6, 10, 6);
    fila->setSpacing(6);
    fila->addWidget(OrdenDetalleEstilo::etiquetaIcono(Icono::Ingeniero, 18, AppTheme::textoSecundario(), franja));
    fila->addWidget(linea(u"Mecánico asignado:"_s, 13, 500, AppTheme::textoSecundario(), franja));
    auto *mecanico = new EtiquetaElidida(rowText(orden, u"mecanico_asignado"_s, u"Taller General"_s), franja);
    mecanico->setObjectName(u"mecanicoAsignado"_s);
    mecanico->setFont(AppTheme::fuente(13, 800));
    mecanico->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::primario().name()));
    // The name takes all the width left by the icon and its caption.
    fila->addWidget(mecanico, 1);
    column->addWidget(franja);
    return card;
}

// Shows who is on the job now and, folded below, everyone recorded in the history. The two lists
// come from separate members, _mecanicosAsignados and _historialMecanicos, so either can be empty
// without the other.
QWidget *OrdenServicioDetalleScreen::_buildMecanicosHistorialSection(QWidget *parent)
{
    const Row &orden = *_orden;
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"tarjetaMecanicos"_s, parent, &column);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(OrdenDetalleEstilo::etiquetaIcono(Icono::Ingeniero, 20, AppTheme::primario(), card));
    cabecera->addWidget(linea(u"TÉCNICOS ASIGNADOS"_s, 13, 800, AppTheme::textoPrincipal(), card));
    cabecera->addStretch(1);
    auto *reasignar = botonTexto(Icono::Personas, u"Reasignar"_s, u"btnReasignar"_s, AppTheme::primario(), card);
    connect(reasignar, &QPushButton::clicked, this, [this] { _reasignarMecanicos(); });
    cabecera->addWidget(reasignar);
    column->addLayout(cabecera);

    // With nobody assigned from the catalogue, the free text kept on the order is shown instead,
    // with a button that opens the same reassignment as the one in the header. The loop below then
    // has nothing to go through, so no else is needed.
    if (_mecanicosAsignados.isEmpty()) {
        QFrame *panel = caja(u"panelSinMecanicos"_s, AppTheme::superficieSuave(), QColor(), card, 10);
        auto *p = new QVBoxLayout(panel);
        p->setContentsMargins(12, 10, 12, 10);
        auto *fila = new QHBoxLayout;
        fila->addWidget(OrdenDetalleEstilo::etiquetaIcono(Icono::Informacion, 18, AppTheme::textoSecundario(), panel));
        fila->addWidget(texto(u"Técnico: "_s + rowText(orden, u"mecanico_asignado"_s, u"Taller General"_s), 13, 600,
                              AppTheme::textoPrincipal(), panel, u"tecnicoSinAsignar"_s),
                        1);
        p->addLayout(fila);
        auto *asignar = botonAccion(Icono::AgregarPersona, u"Asignar del Catálogo de Mecánicos"_s,
                                    u"btnAsignarMecanicos"_s, AppTheme::primario(), true, panel);
        connect(asignar, &QPushButton::clicked, this, [this] { _reasignarMecanicos(); });
        p->addWidget(asignar);
        column->addWidget(panel);
    }
    // as_const keeps the loop from detaching, and so copying, the member list in this non-const
    // method.
    for (const Row &fila : std::as_const(_mecanicosAsignados)) {
        const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(fila, u"tipo_nivel"_s));
        // The border in the level's colour is 1.5 thick, which CajaPintada draws fully inside the
        // box.
        QFrame *item = caja(u"mecanicoActivo"_s, Qt::white, nivel.colorPrincipal(), card, 10, 1.5);
        auto *h = new QHBoxLayout(item);
        h->setContentsMargins(10, 8, 10, 8);
        h->setSpacing(10);
        auto *badge = icono(nivel.icono(), 22, nivel.colorPrincipal(), item);
        h->addWidget(badge, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout;
        v->setSpacing(2);
        auto *nombreFila = new QHBoxLayout;
        nombreFila->addWidget(texto(rowText(fila, u"mecanico_nombre"_s, u"Técnico"_s), 14, 800,
                                    AppTheme::textoPrincipal(), item, u"mecanicoNombre"_s),
                              1);
        nombreFila->addWidget(chip(nivel.nombre(), nivel.colorFondo(), nivel.colorPrincipal(), item));
        v->addLayout(nombreFila);
        // A description stored with the assignment goes before the general one of the level, which
        // is only the default.
        v->addWidget(texto(rowText(fila, u"descripcion_nivel"_s, nivel.descripcion()), 12, 500,
                           AppTheme::textoSecundario(), item));
        const QString desde = fechaOVacio(fila, u"fecha_asignacion"_s);
        if (!desde.isEmpty())
            v->addWidget(linea(u"Atendiendo desde: "_s + desde, 12, 500, AppTheme::textoSecundario(), item));
        h->addLayout(v, 1);
        column->addWidget(item);
    }

    // With no events the toggle, its explanation and the list are all left out.
    if (!_historialMecanicos.isEmpty()) {
        auto *toggle = new QPushButton(OrdenDetalleEstilo::icon(Icono::Historial, 18, AppTheme::textoSecundario()),
                                       u"Historial de Auditoría (%1)"_s.arg(
                                           ConteoTexto::conteo(_historialMecanicos.size(), u"evento"_s, u"eventos"_s)),
                                       card);
        toggle->setObjectName(u"btnHistorialMecanicos"_s);
        // Being checkable, the button itself keeps whether the list is open; no separate flag is
        // needed.
        toggle->setCheckable(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setStyleSheet(u"QPushButton { text-align: left; background: transparent; border: none; "
                              "font-size: 13px; font-weight: 700; color: %1; padding: 4px 0px; }"_s.arg(
                                  AppTheme::textoPrincipal().name()));
        column->addWidget(toggle);
        column->addWidget(texto(u"Registro cronológico de quién o quiénes han venido atendiendo la moto"_s, 12, 500,
                                AppTheme::textoSecundario(), card));
        auto *lista = new QWidget(card);
        lista->setObjectName(u"listaHistorialMecanicos"_s);
        auto *l = new QVBoxLayout(lista);
        l->setContentsMargins(0, 4, 0, 0);
        l->setSpacing(6);
        for (const Row &fila : std::as_const(_historialMecanicos)) {
            const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(fila, u"tipo_nivel"_s));
            // This one flag chooses both the tick's colour and the ACTIVO or RELEVADO tag, so the
            // two always agree within an entry.
            const bool activo = rowInt(fila, u"activo"_s) == 1;
            auto *h = new QHBoxLayout;
            h->addWidget(
                OrdenDetalleEstilo::etiquetaIcono(
                    Icono::Palomita, 12, activo ? QColor(0x16, 0xA3, 0x4A) : AppTheme::textoSugerencia(), lista),
                0, Qt::AlignTop);
            auto *v = new QVBoxLayout;
            v->setSpacing(1);
            auto *arriba = new QHBoxLayout;
            arriba->addWidget(
                linea(rowText(fila, u"mecanico_nombre"_s, u"Técnico"_s), 13, 800, AppTheme::textoPrincipal(), lista));
            arriba->addWidget(chip(nivel.nombre(), nivel.colorFondo(), nivel.colorPrincipal(), lista));
            arriba->addStretch(1);
            arriba->addWidget(
                activo ? chip(u"ACTIVO"_s, QColor(0xD1, 0xFA, 0xE5), QColor(0x16, 0x65, 0x34), lista)
                       : chip(u"RELEVADO"_s, AppTheme::superficieSuave(), AppTheme::textoSecundario(), lista));
            v->addLayout(arriba);
            const QString asignado = fechaOVacio(fila, u"fecha_asignacion"_s);
            // A missing assignment date is said in words, since each entry is expected to have
            // one. A missing relief date adds nothing, as it is normal for someone still on the
            // job.
            QString cuando = u"Asignado: "_s + (asignado.isEmpty() ? u"Fecha no disp."_s : asignado);
            const QString relevado = fechaOVacio(fila, u"fecha_desasignacion"_s);
            auto *fechas = new QHBoxLayout;
            fechas->addWidget(linea(cuando, 12, 500, AppTheme::textoSecundario(), lista));
            if (!relevado.isEmpty())
                fechas->addWidget(linea(u"• Relevado: "_s + relevado, 12, 600, ambar(), lista));
            fechas->addStretch(1);
            v->addLayout(fechas);
            if (!rowText(fila, u"notas"_s).isEmpty()) {
                auto *nota =
                    texto(u"Nota: "_s + rowText(fila, u"notas"_s), 12, 400, AppTheme::textoSecundario(), lista);
                // The label's style sheet sets only colour, background and border, so an italic
                // set through the font still shows. The font change also makes the label forget
                // any height measured with the upright letters.
                QFont f = nota->font();
                f.setItalic(true);
                nota->setFont(f);
                v->addWidget(nota);
            }
            h->addLayout(v, 1);
            l->addLayout(h);
        }
        // Must match the unchecked toggle. If the list started visible, the first click would send
        // "checked" and show what was already shown, seeming to do nothing.
        lista->setVisible(false);
        // The button's new state goes straight into setVisible(). With the list as receiver, the
        // connection ends when the list is destroyed.
        connect(toggle, &QPushButton::toggled, lista, &QWidget::setVisible);
        column->addWidget(lista);
    }
    return card;
}

// The reported fault is always shown, with a default text when there is none, while the technical
// diagnosis appears with its heading only once one has been written.
QWidget *OrdenServicioDetalleScreen::_buildDiagnosticoCard(QWidget *parent)
{
    const Row &orden = *_orden;
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"tarjetaDiagnostico"_s, parent, &column);
    column->addWidget(linea(u"FALLA REPORTADA Y DIAGNÓSTICO"_s, 13, 800, AppTheme::textoPrincipal(), card));
    column->addWidget(linea(u"Síntoma / Falla:"_s, 12, 600, AppTheme::textoSecundario(), card));
    column->addWidget(texto(rowText(orden, u"motivo_ingreso"_s, u"Mantenimiento"_s), 14, 500,
                            AppTheme::textoPrincipal(), card, u"motivoIngreso"_s));
    const QString diagnostico = rowText(orden, u"diagnostico"_s);
    if (!diagnostico.isEmpty()) {
        column->addWidget(linea(u"Diagnóstico Técnico:"_s, 12, 600, AppTheme::textoSecundario(), card));
        column->addWidget(texto(diagnostico, 14, 500, AppTheme::textoPrincipal(), card, u"diagnostico"_s));
    }
    return card;
}

// `editable` decides everything that can change the order: the two buttons in the header and the
// delete button of each row. Without it the same rows are painted, and their text gains the 40 px
// the button would take.
QWidget *OrdenServicioDetalleScreen::_buildRefaccionesSection(const Rows &refacciones, bool editable, QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"seccionRefacciones"_s, parent, &column);
    auto *cabecera = encabezado(u"REFACCIONES INSTALADAS (%1)"_s.arg(refacciones.size()), u"tituloRefacciones"_s, card);
    if (editable) {
        auto *agregar =
            botonTexto(Icono::AgregarCarrito, u"+ Refacción"_s, u"btnSeccionRefaccion"_s, AppTheme::primario(), card);
        connect(agregar, &QPushButton::clicked, this, [this] { _agregarRefaccionAlVuelo(); });
        cabecera->addWidget(agregar);
        auto *externa = botonTexto(Icono::Tienda, u"+ Externa"_s, u"btnSeccionExterna"_s, ambar(), card);
        connect(externa, &QPushButton::clicked, this, [this] { _agregarRefaccionExternaAlVuelo(); });
        cabecera->addWidget(externa);
    }
    column->addLayout(cabecera);
    // The heading still shows its count, "(0)", and this message takes the place of the rows.
    if (refacciones.isEmpty())
        column->addWidget(linea(u"No hay refacciones asignadas todavía."_s, 13, 500, AppTheme::textoSecundario(), card,
                                u"sinRefacciones"_s));
    for (const Row &p : refacciones) {
        const qint64 id = rowInt(p, u"id"_s);
        // A product id of 0 marks a part with no product behind it. It gets another icon and
        // colour, and its delete tooltip does not speak of returning anything to stock.
        const bool sinProducto = rowInt(p, u"producto_id"_s) == 0;
        // enLinea stays false, so the row is stacked: description, chips, note and amount, one
        // below the other. An empty chip list or note takes no height.
        FilaPartida::Contenido c;
        c.icono = sinProducto ? u"shopping_bag"_s : u"shopping_basket"_s;
        c.colorIcono = sinProducto ? ambar() : QColor(0x25, 0x63, 0xEB);
        c.descripcion = rowText(p, u"descripcion"_s);
        c.chips = OrdenDetalle::chipsRefaccion(p);
        c.nota = rowText(p, u"notas"_s);
        c.importe = OrdenDetalle::importeTexto(p);
        auto *fila = new FilaPartida(c, card);
        // The line's id goes into the names of the row and its button, as in "partida_15" and
        // "eliminarPartida_15", so each one can be found among many.
        fila->setObjectName(u"partida_%1"_s.arg(id));
        if (editable) {
            auto *borrar =
                botonIcono(Icono::Eliminar, sinProducto ? u"Eliminar refacción"_s : u"Eliminar y devolver a stock"_s,
                           u"eliminarPartida_%1"_s.arg(id), AppTheme::error(), fila);
            // Captures a copy of the row. `p` refers to an element of the caller's list, which may
            // be gone by the time of the click.
            connect(borrar, &QToolButton::clicked, this, [this, p] { _eliminarPartida(p); });
            // Being a child of the row is not enough: this call is what reserves the strip at the
            // right and lets the row position the button.
            fila->setBoton(borrar);
        }
        column->addWidget(fila);
    }
    return card;
}

// The labour counterpart of the parts section, with the same rule for `editable`. Both delete
// through _eliminarPartida(), which gets the whole row and not just its id.
QWidget *OrdenServicioDetalleScreen::_buildServiciosSection(const Rows &servicios, bool editable, QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"seccionServicios"_s, parent, &column);
    auto *cabecera = encabezado(u"MANO DE OBRA (%1)"_s.arg(servicios.size()), u"tituloServicios"_s, card);
    if (editable) {
        auto *agregar = botonTexto(Icono::Llave, u"+ Servicio"_s, u"btnSeccionServicio"_s, morado(), card);
        connect(agregar, &QPushButton::clicked, this, [this] { _agregarManoObraDialog(); });
        cabecera->addWidget(agregar);
    }
    column->addLayout(cabecera);
    if (servicios.isEmpty())
        column->addWidget(linea(u"No hay cargos de mano de obra aún."_s, 13, 500, AppTheme::textoSecundario(), card,
                                u"sinServicios"_s));
    for (const Row &p : servicios) {
        const qint64 id = rowInt(p, u"id"_s);
        FilaPartida::Contenido c;
        c.icono = u"handyman"_s;
        c.colorIcono = morado();
        c.descripcion = rowText(p, u"descripcion"_s);
        c.importe = FormatoMx::moneda(OrdenDetalle::importe(p));
        // In this mode the row is laid out without looking at chips or note, so leaving them unset
        // loses nothing.
        c.enLinea = true;
        auto *fila = new FilaPartida(c, card);
        fila->setObjectName(u"partida_%1"_s.arg(id));
        if (editable) {
            auto *borrar = botonIcono(Icono::Eliminar, u"Eliminar servicio"_s, u"eliminarPartida_%1"_s.arg(id),
                                      AppTheme::error(), fila);
            connect(borrar, &QToolButton::clicked, this, [this, p] { _eliminarPartida(p); });
            fila->setBoton(borrar);
        }
        column->addWidget(fila);
    }
    return card;
}

// The amounts are read from the order's own totals and not added up from the lines shown in the
// other sections. Only the balance at the bottom goes through a calculation, in OrdenDetalle.
QWidget *OrdenServicioDetalleScreen::_buildFinancieroCard(QWidget *parent)
{
    const Row &orden = *_orden;
    const OrdenDetalle::Vista v = OrdenDetalle::vista(orden);
    QVBoxLayout *column = nullptr;
    QFrame *card = tarjeta(u"tarjetaFinanciera"_s, parent, &column);
    auto *cabecera = encabezado(u"RESUMEN DE CUENTA"_s, u"tituloResumen"_s, card);
    // A delivered order's balance sits in the customer's credit account: charging it at the
    // counter would charge it twice.
    if (!v.cancelada && !v.entregada && v.saldo > 0) {
        auto *pos = botonTexto(Icono::PuntoDeVenta, u"Cobrar en POS"_s, u"btnCobrarPos"_s, AppTheme::primario(), card);
        // Works with the order held at the moment of the click, not the one the card was drawn
        // from: it may have been reloaded or emptied in between. Nothing happens while
        // m_escribiendo is set.
        connect(pos, &QPushButton::clicked, this, [this] {
            if (_orden && !m_escribiendo)
                OrdenEntregaAcciones::cobrarEnPos(this, *_orden, _partidas, recargador());
        });
        cabecera->addWidget(pos);
    }
    column->addLayout(cabecera);

    // Adds one row, caption at the left and amount at the right. It captures the local variables
    // by reference, which holds because it is only called inside this method; it must not be kept
    // for a signal.
    auto fila = [&](const QString &rotulo, const QString &valor, const QString &nombre, bool negrita = false,
                    double size = 13, const QColor &color = AppTheme::textoPrincipal()) {
        auto *h = new QHBoxLayout;
        h->addWidget(linea(rotulo, size, negrita ? 800 : 500, AppTheme::textoSecundario(), card));
        h->addStretch(1);
        h->addWidget(linea(valor, size, negrita ? 900 : 600, color, card, nombre));
        column->addLayout(h);
    };
    fila(u"Refacciones:"_s, FormatoMx::moneda(rowDouble(orden, u"venta_refacciones"_s)), u"valorRefacciones"_s);
    fila(u"Mano de Obra:"_s, FormatoMx::moneda(rowDouble(orden, u"mano_obra"_s)), u"valorManoObra"_s);
    column->addWidget(divisor(card));
    fila(u"TOTAL GENERAL:"_s, FormatoMx::moneda(rowDouble(orden, u"total"_s)), u"valorTotal"_s, true, 16,
         AppTheme::primario());
    // The minus sign is only text in front of the amount; the value is not negated. An advance of
    // 200 reads as "- " followed by the formatted 200.
    fila(u"Anticipos y Abonos:"_s, u"- "_s + FormatoMx::moneda(rowDouble(orden, u"anticipo"_s)), u"valorAnticipo"_s,
         false, 13, verdeDinero());
    column->addWidget(divisor(card));

    // This figure comes from saldoPorCobrar(), while the charge button above goes by v.saldo; a
    // change to one does not reach the other. Zero or less counts as nothing owed and turns the
    // box green.
    const double pendiente = OrdenDetalle::saldoPorCobrar(orden);
    const bool debe = pendiente > 0;
    // The local name hides the function caja() from here on, its own initialiser included, so the
    // call has to be qualified.
    QFrame *caja = OrdenDetalleEstilo::caja(u"cajaSaldo"_s, debe ? QColor(0xFF, 0xEB, 0xEE) : QColor(0xE8, 0xF5, 0xE9),
                                            QColor(), card, 10);
    const QColor tinta = debe ? QColor(0xB7, 0x1C, 0x1C) : QColor(0x1B, 0x5E, 0x20);
    auto *h = new QHBoxLayout(caja);
    h->setContentsMargins(14, 10, 14, 10);
    h->addWidget(linea(u"SALDO PENDIENTE:"_s, 14, 800, tinta, caja));
    h->addStretch(1);
    h->addWidget(linea(FormatoMx::moneda(pendiente), 22, 900, tinta, caja, u"valorSaldo"_s));
    column->addWidget(caja);

    // An advance can exist on the order with no payment rows of its own; the history is then built
    // too, with a single line for it.
    if (!_abonos.isEmpty() || rowDouble(orden, u"anticipo"_s) > 0)
        column->addWidget(_buildHistorialAbonos(card));
    return card;
}

// Draws either the list of payments or, when there are none, one line for the initial advance. The
// ticket's paper width from the configuration appears in the title and the print tooltips.
QWidget *OrdenServicioDetalleScreen::_buildHistorialAbonos(QWidget *parent)
{
    const Row &orden = *_orden;
    const OrdenDetalle::Vista v = OrdenDetalle::vista(orden);
    const int ancho = OrdenDetalle::anchoTicket(_config);
    auto *bloque = new QWidget(parent);
    bloque->setObjectName(u"historialAbonos"_s);
    auto *column = new QVBoxLayout(bloque);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    auto *cabecera =
        encabezado(u"HISTORIAL DE ABONOS Y TICKETS (%1mm)"_s.arg(ancho), u"tituloHistorialAbonos"_s, bloque);
    const double anticipo = rowDouble(orden, u"anticipo"_s);
    // A balance moved to the credit account was not settled: no settlement receipt for it.
    const bool aCredito = Dinero::aCentavos(rowDouble(orden, u"saldo_a_credito"_s)) > 0;
    // Needs nothing left to pay, something paid, and nothing moved to credit. With an advance of
    // 500 and a balance of 0 the button appears; if 200 of the debt went to the credit account it
    // does not, though the balance is 0 as well.
    if (v.saldo <= 0 && anticipo > 0 && !aCredito) {
        auto *liq = botonTexto(Icono::Imprimir, u"Imprimir Liquidación"_s, u"btnImprimirLiquidacion"_s,
                               QColor(0x16, 0xA3, 0x4A), bloque);
        // The receipt is put together at the click from the order and payments held then, and
        // skipped if there is no order any more.
        connect(liq, &QPushButton::clicked, this, [this] {
            if (_orden)
                imprimirRecibo(OrdenDetalle::reciboLiquidacionDe(*_orden, _abonos));
        });
        cabecera->addWidget(liq);
    }
    column->addLayout(cabecera);
    const QString pista = u"Imprimir Ticket (%1mm)"_s.arg(ancho);

    // Here the advance is known only from the order's own fields, so the receipt is made from the
    // order and there is no payment row to share by WhatsApp. The early return skips the list
    // below.
    if (_abonos.isEmpty()) {
        auto *h = new QHBoxLayout;
        h->addWidget(texto(u"Anticipo inicial: "_s + FormatoMx::moneda(anticipo) + u" ("_s +
                               rowText(orden, u"metodo_anticipo"_s, u"Efectivo"_s) + u")"_s,
                           13, 600, AppTheme::textoPrincipal(), bloque, u"anticipoInicial"_s),
                     1);
        auto *imprimir = botonIcono(Icono::Imprimir, pista, u"imprimirAnticipo"_s, AppTheme::primario(), bloque);
        connect(imprimir, &QToolButton::clicked, this, [this] {
            if (_orden)
                imprimirRecibo(OrdenDetalle::reciboAnticipo(*_orden));
        });
        h->addWidget(imprimir);
        column->addLayout(h);
        return bloque;
    }
    // The position is needed for names and fallback numbers, both counted from 1: the first
    // payment is "abono_1" and, without a folio of its own, "ABO-1".
    for (qsizetype i = 0; i < _abonos.size(); ++i) {
        // A copy, which the print and share handlers below capture in turn; they keep working on
        // this payment even if _abonos is replaced.
        const Row abono = _abonos.at(i);
        // Looks at the balance left after this payment. If one payment leaves 300 and the next
        // leaves 0, only the second gets the verified icon and the "Liquidó" chip.
        const bool liquido = rowDouble(abono, u"saldo_restante"_s) <= 0;
        auto *fila = new QWidget(bloque);
        fila->setObjectName(u"abono_%1"_s.arg(i + 1));
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(10);
        h->addWidget(Iconos::baldosa(liquido ? Icono::Verificado : Icono::Pagos, 20,
                                     liquido ? QColor(0x16, 0xA3, 0x4A) : QColor(0x25, 0x63, 0xEB), 36, 10, fila),
                     0, Qt::AlignTop);
        auto *v2 = new QVBoxLayout;
        v2->setSpacing(2);
        // Amount, method and the settlement chip wrap together, so the two buttons at the right
        // keep their place on a narrow screen.
        auto *chips = new FilaChips(fila);
        chips->agregar(
            linea(FormatoMx::moneda(rowDouble(abono, u"monto"_s)), 15, 800, verdeDinero(), chips, u"montoAbono"_s));
        chips->agregar(chip(rowText(abono, u"metodo_pago"_s, u"Efectivo"_s), AppTheme::superficieSuave(),
                            AppTheme::textoSecundario(), chips));
        if (liquido)
            chips->agregar(
                chip(u"Liquidó"_s, QColor(0xD1, 0xFA, 0xE5), QColor(0x16, 0x65, 0x34), chips, u"chipLiquido"_s));
        v2->addWidget(chips);
        const QString fecha = fechaOVacio(abono, u"fecha"_s);
        // Folio and date each have their own fallback, so the line is never blank: a payment with
        // neither reads "ABO-2 • Fecha no disp." when it is the second.
        v2->addWidget(texto(rowText(abono, u"folio_abono"_s, u"ABO-%1"_s.arg(i + 1)) + u" • "_s +
                                (fecha.isEmpty() ? u"Fecha no disp."_s : fecha),
                            12, 500, AppTheme::textoSecundario(), fila, u"folioAbono"_s));
        h->addLayout(v2, 1);
        auto *imprimir =
            botonIcono(Icono::Imprimir, pista, u"imprimirAbono_%1"_s.arg(i + 1), AppTheme::primario(), fila);
        connect(imprimir, &QToolButton::clicked, this, [this, abono] { imprimirRecibo(abono); });
        h->addWidget(imprimir, 0, Qt::AlignTop);
        auto *enviar = botonIcono(Icono::Compartir, u"Enviar Ticket por WhatsApp"_s, u"enviarAbono_%1"_s.arg(i + 1),
                                  verdeWhatsApp(), fila);
        connect(enviar, &QToolButton::clicked, this, [this, abono] { compartirRecibo(abono); });
        h->addWidget(enviar, 0, Qt::AlignTop);
        column->addWidget(fila);
    }
    return bloque;
}

// Needs a loaded order. The photos are read from the order's raw column value and handed to the
// widget after it is built.
QWidget *OrdenServicioDetalleScreen::_buildFotosSection(QWidget *parent)
{
    auto *fotos = new MiniaturasEvidenciasWidget(u"EVIDENCIAS FOTOGRÁFICAS DE RECEPCIÓN"_s,
                                                 u"Estado de la moto al recibirla en el taller"_s, false, parent);
    fotos->setObjectName(u"fotosRecepcion"_s);
    fotos->setFotos(FotosRecepcion::leer(_orden->value(u"fotos_recepcion"_s)));
    return fotos;
}
