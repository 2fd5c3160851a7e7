// The history sheet of one motorcycle: its orders, newest reception first.
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/vehiculos_historial_screen.h"
#include "theme/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Colours of the state text: green for a finished order, amber for one that is not.
const QColor kHistVerde(0x16, 0xA3, 0x4A);
const QColor kHistAmbar(0xD9, 0x77, 0x06);

// Builds one order's card for the sheet. `abrir` is moved into the card, which then holds what a
// tap runs, so whatever it captures must remain valid for as long as the card exists.
QWidget *historialEntrada(const Row &orden, std::function<void()> abrir, QWidget *parent)
{
    const ListasTaller::EntradaHistorial e = ListasTaller::entradaHistorial(orden);
    auto *card = new Pulsable(std::move(abrir), parent);
    card->setObjectName(u"entradaHistorial"_s);
    card->setProperty("ordenId", rowInt(orden, u"id"_s));
    card->setCursor(Qt::PointingHandCursor);
    // Both rules name the card's object name, so the border and its hover colour stay on the card
    // and do not spread to the labels in it.
    card->setStyleSheet(u"QFrame#entradaHistorial { background: white; border: 1px solid %1; border-radius: 12px; } "
                        "QFrame#entradaHistorial:hover { border-color: %2; }"_s.arg(AppTheme::lineaFina().name(),
                                                                                   AppTheme::menta().name()));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(12);
    h->addWidget(Iconos::etiqueta(Icono::Documento, 24, AppTheme::primario(), card), 0, Qt::AlignVCenter);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    // Adds one line of text under the previous one, so the order of the three calls below is the
    // order on the card.
    const auto linea = [card, textos](const QString &nombre, const QString &texto, double size, int peso,
                                      const QColor &color) {
        auto *l = new EtiquetaElidida(texto, card);
        l->setObjectName(nombre);
        l->setFont(AppTheme::fuente(size, peso));
        l->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
        textos->addWidget(l);
    };
    linea(u"folioHistorial"_s, e.folioKm, 14, 800, AppTheme::textoPrincipal());
    linea(u"trabajoHistorial"_s, e.trabajo, 13, 500, AppTheme::textoPrincipal());
    linea(u"fechaHistorial"_s, e.fechaMecanico, 12, 500, AppTheme::textoSecundario());
    // The stretch gives the spare width to the texts; the total and the state at the right take
    // just what they need.
    h->addLayout(textos, 1);
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    QLabel *total = etiquetaTexto(e.total, 14, 800, AppTheme::textoPrincipal(), card);
    total->setObjectName(u"totalHistorial"_s);
    total->setAlignment(Qt::AlignRight);
    derecha->addWidget(total);
    const QColor color = e.terminado ? kHistVerde : kHistAmbar;
    QLabel *estado = etiquetaTexto(e.estado, 11, 800, color, card);
    estado->setObjectName(u"estadoHistorial"_s);
    estado->setProperty("color", color.name());
    estado->setAlignment(Qt::AlignRight);
    derecha->addWidget(estado);
    h->addLayout(derecha);
    return card;
}
} // namespace

// Finds the sheet by the name _verHistorialMoto() gives it, so no member has to be cleared when
// the sheet deletes itself. The result is null when the screen has no such child.
BottomSheet *VehiculosHistorialScreen::hoja() const
{
    return findChild<BottomSheet *>(u"hojaHistorialMoto"_s);
}

// Reads the history first and builds the sheet afterwards, so a failed read leaves nothing half
// made. `moto` refers to a row of the loaded list, which a later reload may replace: the id and
// the header texts are taken from it at once, and no lambda below captures it.
void VehiculosHistorialScreen::_verHistorialMoto(const Row &moto)
{
    const qint64 id = rowInt(moto, u"id"_s);
    const ListasTaller::CabeceraHistorial cabecera = ListasTaller::cabeceraHistorial(moto);
    Rows historial;
    try {
        historial = DatabaseHelper::instance().ordenes().getHistorialMotocicleta(id);
    } catch (const std::exception &e) {
        // No sheet opens; the reason is told.
        qWarning().noquote() << "Error al cargar el historial:" << e.what();
        SnackBar::show(this, u"Error al cargar el historial: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }

    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(u"hojaHistorialMoto"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setHeightFactor(0.75);
    sheet->panel()->setStyleSheet(u"#bottomSheetPanel { background: white; border-top-left-radius: 20px; "
                                  "border-top-right-radius: 20px; }"_s);
    // The actions run long after this method has returned. A QPointer turns null when its object
    // is destroyed, so each action can tell whether the sheet and the screen still exist.
    QPointer<BottomSheet> hoja(sheet);
    QPointer<VehiculosHistorialScreen> yo(this);
    // Each action closes the sheet first; the screen it opens reloads the list when it closes.
    const auto abrir = [hoja, yo](const std::function<QWidget *()> &pagina) {
        // `pagina` is a function, not a finished page: the page is created after the sheet is told
        // to close, and not at all if the screen is gone, so none is left without an owner.
        if (hoja)
            hoja->close();
        if (yo)
            yo->_abrirYRecargar(pagina());
    };

    // Made without a parent and filled completely before setContent() hands it to the sheet at the
    // end.
    auto *contenido = new QWidget;
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 4, 0, 0);
    v->setSpacing(10);
    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(12);
    cabeza->addWidget(Iconos::baldosa(Icono::Moto, 26, AppTheme::primario(), 48, 14, contenido));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    QLabel *nombre = etiquetaTexto(cabecera.nombre, 17, 800, AppTheme::textoPrincipal(), contenido, true);
    nombre->setObjectName(u"nombreMotoHistorial"_s);
    textos->addWidget(nombre);
    QLabel *detalle = etiquetaTexto(cabecera.detalle, 13, 500, AppTheme::textoSecundario(), contenido, true);
    detalle->setObjectName(u"detalleMotoHistorial"_s);
    textos->addWidget(detalle);
    cabeza->addLayout(textos, 1);
    auto *nueva = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), u"Nueva OT"_s, contenido);
    nueva->setObjectName(u"btnNuevaOT"_s);
    nueva->setCursor(Qt::PointingHandCursor);
    nueva->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                         "padding: 8px 14px; font-size: 13px; font-weight: 800; }"_s.arg(AppTheme::primario().name()));
    // The lambda holds its own copy of `abrir`, with the two guarded pointers in it. With
    // `contenido` as context, the connection ends when the content is destroyed.
    connect(nueva, &QPushButton::clicked, contenido, [abrir] { abrir([] { return new OrdenServicioFormScreen; }); });
    cabeza->addWidget(nueva, 0, Qt::AlignVCenter);
    v->addLayout(cabeza);
    auto *divisor = new QFrame(contenido);
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(divisor);
    QLabel *titulo = etiquetaTexto(u"Historial de Órdenes de Servicio (%1)"_s.arg(historial.size()), 15, 800,
                                   AppTheme::textoPrincipal(), contenido);
    titulo->setObjectName(u"tituloHistorial"_s);
    v->addWidget(titulo);

    if (historial.isEmpty()) {
        v->addStretch();
        v->addWidget(Iconos::etiqueta(Icono::Historial, 56, AppTheme::textoSugerencia(), contenido), 0,
                     Qt::AlignHCenter);
        QLabel *vacio = etiquetaTexto(u"Aún no hay órdenes registradas para esta moto."_s, 14, 600,
                                      AppTheme::textoSecundario(), contenido, true);
        vacio->setObjectName(u"vacioHistorial"_s);
        vacio->setAlignment(Qt::AlignCenter);
        v->addWidget(vacio);
        v->addStretch(2);
    } else {
        auto *scroll = new QScrollArea(contenido);
        scroll->setObjectName(u"listaHistorial"_s);
        scroll->setFrameShape(QFrame::NoFrame);
        // The canvas follows the width of the visible area, which is why the horizontal bar can be
        // switched off and the cards have to fit their texts to the width they get.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A scroll area makes its widget fill its own background, so the rule also names the
        // canvas, two levels down past the viewport; otherwise it would cover the white panel.
        scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
        auto *lienzo = new QWidget(scroll);
        auto *lv = new QVBoxLayout(lienzo);
        // The 4 pixels at the right keep the cards off the vertical scroll bar.
        lv->setContentsMargins(0, 0, 4, 0);
        lv->setSpacing(10);
        // as_const keeps the loop from detaching, and so copying, the shared list.
        for (const Row &orden : std::as_const(historial)) {
            // The id is captured by value because `historial`, and `orden` with it, is gone by the
            // time a card is tapped.
            const int ordenId = int(rowInt(orden, u"id"_s));
            lv->addWidget(historialEntrada(
                orden, [abrir, ordenId] { abrir([ordenId] { return new OrdenServicioDetalleScreen(ordenId); }); },
                lienzo));
        }
        // With few orders the canvas is still as tall as the visible area; the stretch takes the
        // rest, so the cards stay at the top at their own height.
        lv->addStretch();
        scroll->setWidget(lienzo);
        v->addWidget(scroll, 1);
    }
    sheet->setContent(contenido);
    sheet->open();
}
