/*
 * Builds the message that follows a saved appointment, filled from the row it receives, with a
 * list of reminders and a button to close. Each reminder is described by an entry that carries its
 * texts and the function to run, and RecordatoriosCita turns that entry into a widget, so this
 * code holds no reminder logic of its own.
 */
#include "features/servicios/presentation/cita_confirmacion_dialog.h"

#include "features/servicios/presentation/recordatorios_cita.h"
#include "features/servicios/services/cita_form_estado.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_texto.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Reads the customer and the motorcycle from `cliente_nombre` and `moto_modelo`, so the row passed
// in must carry those joined names and not just the ids.
CitaConfirmacionDialog::CitaConfirmacionDialog(QWidget *pantalla, const Row &cita)
    : DialogoSuperpuesto(pantalla)
{
    setObjectName(u"citaConfirmacionDialog"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelCitaConfirmacion"_s);
    caja->setStyleSheet(u"QFrame#panelCitaConfirmacion { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(10);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::PalomitaCirculo, 26, AppTheme::secundario(), 44, 22, caja));
    auto *texto = etiquetaTexto(u"¡Cita Agendada con Éxito!"_s, 18, 800, AppTheme::textoPrincipal(), caja, true);
    texto->setObjectName(u"tituloConfirmacion"_s);
    titulo->addWidget(texto, 1);
    column->addLayout(titulo);

    // The wording comes from CitaFormEstado, which keeps the text about the appointment out of the
    // dialog.
    auto *folio = etiquetaTexto(CitaFormEstado::textoConfirmacion(cita), 14, 600, AppTheme::textoPrincipal(), caja, true);
    folio->setObjectName(u"lineaFolio"_s);
    column->addWidget(folio);
    auto *cliente = etiquetaTexto(u"Cliente: "_s + rowText(cita, u"cliente_nombre"_s) + u" · "_s +
                                      rowText(cita, u"moto_modelo"_s),
                                  13, 500, AppTheme::textoSecundario(), caja, true);
    cliente->setObjectName(u"lineaCliente"_s);
    column->addWidget(cliente);
    column->addSpacing(4);
    column->addWidget(etiquetaTexto(u"Activa los recordatorios para no olvidar la cita:"_s, 13, 700,
                                    AppTheme::textoPrincipal(), caja, true));
    using RecordatoriosCita::Entrada;
    // The order here is the order on screen. Each entry ends with a pointer to the function that
    // starts its reminder; a new reminder needs an entry here and such a function. The Google
    // Calendar entry has an empty second text.
    const QList<Entrada> entradas{
        {Icono::CalendarioMes, AppTheme::primario(), u"Guardar en Calendario de Windows / Outlook"_s,
         u"Activa alarma sonora de Windows 30 min antes de la cita"_s, u"entradaCalendarioWindows"_s, false,
         &RecordatoriosCita::calendarioWindows},
        {Icono::Chat, QColor(0x25, 0xD3, 0x66), u"Enviar WhatsApp al Cliente (con Alarma)"_s,
         u"Manda la cita y el enlace para que su celular active la alarma sonora"_s, u"entradaWhatsApp"_s, false,
         &RecordatoriosCita::whatsApp},
        {Icono::Calendario, QColor(0x1A, 0x73, 0xE8), u"Sincronizar en Google Calendar (Web / Móvil)"_s, {},
         u"entradaGoogleCalendar"_s, false, &RecordatoriosCita::googleCalendar},
    };
    // Each widget gets the dialog as well as the panel: the panel holds it, and the dialog is what
    // has to close when the reminder is chosen.
    for (const Entrada &e : entradas)
        column->addWidget(RecordatoriosCita::entrada(this, caja, e, cita));

    auto *listo = new QPushButton(u"Listo, cerrar"_s, caja);
    listo->setObjectName(u"btnListoCerrar"_s);
    listo->setProperty("variante", u"texto"_s);
    listo->setCursor(Qt::PointingHandCursor);
    // Closing this way accepts the dialog and starts no reminder.
    connect(listo, &QPushButton::clicked, this, &QDialog::accept);
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(listo);
    column->addLayout(pie);
}

QRect CitaConfirmacionDialog::geometriaPanel(const QSize &area) const
{
    // Passes kAnchoMaximo as the width and leaves the height to the content, since the wrapped
    // texts vary in length.
    return centradoSegunContenido(area, kAnchoMaximo, 16);
}
