/*
 * Builds the contents of a bottom sheet for one appointment and computes where its panel sits. The
 * constructor lays out a heading and then turns a small table of options into rows through
 * RecordatoriosCita::entrada. The sheet runs no reminder itself: each row carries its function,
 * closes this dialog and calls the function on the parent screen. geometriaPanel is independent of
 * that path and depends only on the area and the content's height.
 */
#include "features/servicios/presentation/recordatorio_cita_sheet.h"

#include "features/servicios/presentation/recordatorios_cita.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Limits in pixels: the panel never grows wider than the first, and the second is the strip kept
// free above it when the content is tall.
constexpr int kHojaAnchoMaximo = 720;
constexpr int kHojaMargenArriba = 24;
} // namespace

RecordatorioCitaSheet::RecordatorioCitaSheet(QWidget *pantalla, const Row &cita) : BottomSheet(pantalla)
{
    setObjectName(u"recordatorioCitaSheet"_s);
    QVBoxLayout *cuerpo = bodyLayout();
    cuerpo->setSpacing(10);
    QFrame *hoja = panel();

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    cabecera->addWidget(Iconos::baldosa(Icono::Alarma, 24, AppTheme::primario(), 42, 21, hoja));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = etiquetaTexto(u"Recordatorios y Agenda de Cita"_s, 17, 800, AppTheme::textoPrincipal(), hoja);
    titulo->setObjectName(u"tituloRecordatorios"_s);
    textos->addWidget(titulo);
    // Reads as folio · client (model), and is elided so that long names cannot widen the sheet.
    auto *linea = new EtiquetaElidida(rowText(cita, u"folio"_s) + u" · "_s + rowText(cita, u"cliente_nombre"_s) +
                                          u" ("_s + rowText(cita, u"moto_modelo"_s) + u')',
                                      hoja);
    linea->setObjectName(u"lineaCitaRecordatorios"_s);
    linea->setFont(AppTheme::fuente(13, 500));
    linea->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
    textos->addWidget(linea);
    cabecera->addLayout(textos, 1);
    auto *cerrar = new QToolButton(hoja);
    cerrar->setObjectName(u"btnCerrarRecordatorios"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setAutoRaise(true);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setIconSize(QSize(22, 22));
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    cabecera->addWidget(cerrar, 0, Qt::AlignTop);
    cuerpo->addLayout(cabecera);
    cuerpo->addSpacing(2);

    using RecordatoriosCita::Entrada;
    // The object name, the flag that holds the detail to one elided line, and the function to run
    // travel in the same element. Adding an option means adding one element whose function takes
    // the screen and the appointment.
    const QList<Entrada> opciones{
        {Icono::CalendarioMes, AppTheme::primario(), u"Guardar en Calendario de Windows / Outlook"_s,
         u"Descarga evento .ics con alarma sonora programada 30 min antes"_s, u"opcionCalendarioWindows"_s, true,
         &RecordatoriosCita::calendarioWindows},
        {Icono::Calendario, QColor(0x1A, 0x73, 0xE8), u"Sincronizar en Google Calendar"_s,
         u"Abre el navegador y sincroniza el recordatorio en tu cuenta de Google"_s, u"opcionGoogleCalendar"_s, true,
         &RecordatoriosCita::googleCalendar},
        {Icono::Chat, QColor(0x16, 0xA3, 0x4A), u"Enviar WhatsApp al Cliente con Enlace de Alarma"_s,
         u"Envía los datos y el link para que su celular active la alarma sonora"_s, u"opcionWhatsApp"_s, true,
         &RecordatoriosCita::whatsApp},
    };
    for (const Entrada &e : opciones)
        cuerpo->addWidget(RecordatoriosCita::entrada(this, hoja, e, cita));
}

// For an area of 1000 by 800 and content 400 high, the result is x 140, y 400, width 720, height
// 400. For 600 by 300 the width is 600 and the height is cut to 276, leaving y at 24.
QRect RecordatorioCitaSheet::geometriaPanel(const QSize &area) const
{
    // As tall as its content at the sheet's width, on the bottom edge.
    const int ancho = qMin(area.width(), kHojaAnchoMaximo);
    const QLayout *layout = panel()->layout();
    // Wrapped text gets taller as the sheet gets narrower, so the height is asked for at the final
    // width; sizeHint() serves only when the layout has no such dependency.
    const int deseado =
        layout && layout->hasHeightForWidth() ? layout->heightForWidth(ancho) : panel()->sizeHint().height();
    const int alto = qMin(deseado, area.height() - kHojaMargenArriba);
    return {(area.width() - ancho) / 2, area.height() - alto, ancho, alto};
}
