/*
 * Shows a scrolling list of quotes in an overlay panel and reports which one was pressed. The
 * constructor does nearly all the work: it turns each row into a pressable entry and keeps neither
 * the rows nor a selection, since each entry's handler holds just the id of its quote. Pressing an
 * entry accepts the dialog and then emits `elegida`, while the cancel button rejects it and emits
 * nothing. Nothing is converted or stored here; that is left to whoever listens to the signal.
 */
#include "features/servicios/presentation/importar_cotizacion_dialog.h"

#include "features/servicios/presentation/orden_detalle_estilo.h"

#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoImportar = 560;
} // namespace

ImportarCotizacionDialog::ImportarCotizacionDialog(QWidget *parent, const Rows &cotizaciones)
    : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoImportarCotizacion"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelImportarCotizacion"_s);
    // The id selector limits the white rounded box to the panel. QLabel derives from QFrame, so a
    // bare QFrame rule would reach every label inside as well.
    caja->setStyleSheet(u"QFrame#panelImportarCotizacion { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(10);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Recibo, 22, AppTheme::primario(), 40, 20, caja));
    titulo->addWidget(etiquetaTexto(u"Importar desde Cotización"_s, 19, 800, AppTheme::textoPrincipal(), caja, true),
                      1);
    column->addLayout(titulo);
    column->addWidget(etiquetaTexto(u"Selecciona una cotización. Se crearán la orden de trabajo con sus refacciones y "
                                    "se descontarán automáticamente del inventario."_s,
                                    13, 500, AppTheme::textoSecundario(), caja, true));

    auto *scroll = new QScrollArea(caja);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for up to four entries at 82 pixels each: two quotes ask for 164 pixels, ten for 328,
    // and none for 0. The cast is needed because `qMin` wants both arguments of one type and
    // `size()` is a qsizetype.
    scroll->setMinimumHeight(qMin(int(cotizaciones.size()), 4) * 82);
    auto *lista = new QWidget(scroll);
    lista->setObjectName(u"listaCotizacionesImportar"_s);
    lista->setStyleSheet(u"QWidget#listaCotizacionesImportar { background: white; }"_s);
    auto *v = new QVBoxLayout(lista);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    for (const Row &cotizacion : cotizaciones) {
        // Copied into a local so that the handler captures a number; `cotizaciones` belongs to the
        // caller and may be gone when the entry is pressed.
        const qint64 id = rowInt(cotizacion, u"id"_s);
        auto *entrada = new Pulsable(
            [this, id] {
                // The dialog is accepted before the signal goes out, so slots on `accepted` run
                // ahead of those on `elegida`.
                accept();
                Q_EMIT elegida(id);
            },
            lista);
        entrada->setObjectName(u"cotizacion_%1"_s.arg(id));
        entrada->setCursor(Qt::PointingHandCursor);
        // The selector repeats the object name set above, for instance `cotizacion_7` for id 7, so
        // the two must change together.
        entrada->setStyleSheet(u"QFrame#cotizacion_%1 { background: white; border: 1px solid %2; "
                               "border-radius: 12px; }"_s.arg(id)
                                   .arg(AppTheme::lineaFina().name()));
        auto *h = new QHBoxLayout(entrada);
        h->setContentsMargins(12, 8, 10, 8);
        h->setSpacing(8);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *fila = new QHBoxLayout;
        fila->setSpacing(8);
        const QString folio = rowText(cotizacion, u"folio"_s);
        fila->addWidget(
            etiquetaTexto(folio.isEmpty() ? u"COT-0000"_s : folio, 14, 800, AppTheme::textoPrincipal(), entrada));
        QString estado = rowText(cotizacion, u"estado"_s);
        // A quote without a state is displayed as a draft; the row itself is not touched.
        if (estado.isEmpty())
            estado = u"borrador"_s;
        // Spaces and letter case are ignored, so " Convertida " matches too. The result picks the
        // badge colours and nothing else: a converted quote can still be pressed.
        const bool convertida = estado.trimmed().toLower() == u"convertida"_s;
        const QColor color = convertida ? OrdenDetalleEstilo::morado() : AppTheme::primario();
        auto *badge = etiquetaTexto(estado.toUpper(), 11, 700, color, entrada);
        badge->setObjectName(u"estadoCotizacion"_s);
        badge->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 2px 6px;"_s.arg(
            color.name(), convertida ? u"#F3E8FF"_s : u"#ECFDF5"_s));
        fila->addWidget(badge);
        fila->addStretch(1);
        textos->addLayout(fila);
        const QString cliente = rowText(cotizacion, u"cliente_nombre"_s);
        const QString moto = rowText(cotizacion, u"moto_modelo"_s);
        // Horizontal scrolling is off, so a long client and motorcycle text has to be cut to the
        // width. With both fields empty the line reads "Cliente • Sin moto".
        auto *linea = new EtiquetaElidida(
            (cliente.isEmpty() ? u"Cliente"_s : cliente) + u" • "_s + (moto.isEmpty() ? u"Sin moto"_s : moto), entrada);
        linea->setObjectName(u"clienteCotizacion"_s);
        linea->setFont(AppTheme::fuente(12, 500));
        linea->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
        textos->addWidget(linea);
        textos->addWidget(etiquetaTexto(u"Total: "_s + FormatoMx::moneda(rowDouble(cotizacion, u"total"_s)), 12, 700,
                                        AppTheme::textoPrincipal(), entrada));
        h->addLayout(textos, 1);
        h->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSecundario(), entrada));
        v->addWidget(entrada);
    }
    // Takes the spare height, so a short list stays packed at the top.
    v->addStretch(1);
    scroll->setWidget(lista);
    column->addWidget(scroll, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(u"Cancelar"_s, caja);
    cancelar->setObjectName(u"btnCancelarImportar"_s);
    cancelar->setCursor(Qt::PointingHandCursor);
    cancelar->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px; "
                            "min-height: 38px; padding: 0px 14px; font-weight: 600; }"_s.arg(
                                AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(cancelar);
    column->addLayout(botones);
}

QRect ImportarCotizacionDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoImportar, 16);
}
