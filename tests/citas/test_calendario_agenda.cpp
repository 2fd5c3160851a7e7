// The appointment reminders: the calendar file against golden files written apart, the
// Google Calendar link byte for byte, the WhatsApp message and its sending rules.
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "features/servicios/services/calendario_agenda_service.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads bytes without text translation, so the CR LF endings of the golden files are compared as
// stored. A missing file ends the whole run through qFatal, because QVERIFY can't be used in a
// function that returns a value.
QByteArray leerDato(const QString &nombre)
{
    QFile f(testDataPath(u"citas/"_s + nombre));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return f.readAll();
}

// The appointment most tests start from. completa.ics, google_completa.txt and the expected
// message lines all spell out these values, so changing one here means changing them there too.
Row citaCompleta()
{
    return {{u"folio"_s, u"CITA-0007"_s},
            {u"fecha_cita"_s, u"2025-03-14"_s},
            {u"hora_inicio"_s, u"10:00"_s},
            {u"hora_fin"_s, u"11:00"_s},
            {u"duracion_minutos"_s, 60},
            {u"cliente_id"_s, 3},
            {u"cliente_nombre"_s, u"Juan Pérez"_s},
            {u"cliente_telefono"_s, u"55 1234 5678"_s},
            {u"moto_modelo"_s, u"Italika FT150"_s},
            {u"moto_placas"_s, u"ABC-123"_s},
            {u"tipo_servicio"_s, u"Afinación completa"_s},
            {u"mecanico_nombre"_s, u"Pedro López"_s},
            {u"notas"_s, u"Ruido al frenar"_s}};
}

// The plates and phone are present but empty and the notes hold only blanks, which is a different
// case from the missing keys of an empty Row.
Row citaSinPlacas()
{
    return {{u"folio"_s, u"CITA-0012"_s},       {u"fecha_cita"_s, u"2025-03-20"_s},
            {u"hora_inicio"_s, u"09:05"_s},     {u"hora_fin"_s, u"09:35"_s},
            {u"duracion_minutos"_s, 30},        {u"cliente_nombre"_s, u"Ana Ruiz"_s},
            {u"cliente_telefono"_s, u""_s},     {u"moto_modelo"_s, u"Vento Rocketman"_s},
            {u"moto_placas"_s, u""_s},          {u"tipo_servicio"_s, u"Sistema de frenos"_s},
            {u"mecanico_nombre"_s, u"Taller General"_s}, {u"notas"_s, u"   "_s}};
}

// Holds the characters that iCalendar text must escape: comma, semicolon, backslash and line
// breaks, both CR LF and a bare LF. The notes also contain a line "END:VEVENT", which would close
// the event early if its line break were written raw. There is no duration, so the end has to come
// from `hora_fin`.
Row citaNotasEspeciales()
{
    return {{u"folio"_s, u"CITA-0020"_s},
            {u"fecha_cita"_s, u"2025-03-14"_s},
            {u"hora_inicio"_s, u"16:00"_s},
            {u"hora_fin"_s, u"17:00"_s},
            {u"cliente_nombre"_s, u"Pérez, Juan"_s},
            {u"cliente_telefono"_s, u"5512345678"_s},
            {u"moto_modelo"_s, u"Honda Cargo; 150"_s},
            {u"moto_placas"_s, u"XYZ\\9"_s},
            {u"tipo_servicio"_s, u"Otro servicio"_s},
            {u"mecanico_nombre"_s, u"Luis"_s},
            {u"notas"_s, u"Frenos, luces; revisar\r\nclaxon\nEND:VEVENT\n"_s}};
}

// Accented letters take two octets in UTF-8 and these emoji four, some of them joined by U+200D.
// Lines are folded by octets, so long texts like these show whether a fold cuts through the middle
// of a character.
Row citaAcentos()
{
    return {{u"folio"_s, u"CITA-0031"_s},
            {u"fecha_cita"_s, u"2025-04-02"_s},
            {u"hora_inicio"_s, u"12:00"_s},
            {u"hora_fin"_s, u"13:30"_s},
            {u"duracion_minutos"_s, 90},
            {u"cliente_nombre"_s, u"María José Ñúñez Ávila"_s},
            {u"cliente_telefono"_s, u"5598765432"_s},
            {u"moto_modelo"_s, u"Italika Vitalia 125 \U0001F3CD\uFE0F"_s},
            {u"moto_placas"_s, u"Ñ-01"_s},
            {u"tipo_servicio"_s, u"Diagnóstico por falla / Scanner"_s},
            {u"mecanico_nombre"_s, u"Técnico Ñandú \U0001F468\u200D\U0001F527"_s},
            {u"notas"_s, u"Se apaga en ralentí \U0001F525 después de 10 minutos ¿batería?"_s}};
}

// The end, 01:00, is earlier in the day than the start. 23:30 plus 90 minutes gives 01:00 on the
// following day, so the duration and `hora_fin` agree.
Row citaMedianoche()
{
    return {{u"folio"_s, u"CITA-0040"_s},      {u"fecha_cita"_s, u"2025-03-14"_s},
            {u"hora_inicio"_s, u"23:30"_s},    {u"hora_fin"_s, u"01:00"_s},
            {u"duracion_minutos"_s, 90},       {u"cliente_nombre"_s, u"Luis"_s},
            {u"moto_modelo"_s, u"Bajaj Pulsar"_s}, {u"moto_placas"_s, u"P-1"_s},
            {u"tipo_servicio"_s, u"Sistema eléctrico"_s}, {u"mecanico_nombre"_s, u"Taller General"_s}};
}

// Records each phone question and answers it as told (std::nullopt: the dialog closed);
// with `retener` the answer waits until `responder()`.
struct TelefonoRespondido {
    std::optional<QString> respuesta;
    bool retener = false;
    QList<DestinatarioWhatsApp> preguntas;
    // The answer callback kept back while `retener` is on; empty when no question is waiting.
    std::function<void(std::optional<QString>)> pendiente;

    // The returned function captures `this`, so the object must outlive the reminder it is handed
    // to. The question is recorded before it is answered, so it counts even while its answer is
    // held back.
    PedirTelefono pedir()
    {
        return [this](const DestinatarioWhatsApp &d, std::function<void(std::optional<QString>)> r) {
            preguntas << d;
            if (retener)
                pendiente = std::move(r);
            else
                r(respuesta);
        };
    }
    void responder()
    {
        // The callback is moved out and the field cleared before the call, so a question asked
        // from inside the callback can be stored without being wiped afterwards. Calling this
        // again with nothing waiting does nothing.
        auto r = std::move(pendiente);
        pendiente = nullptr;
        if (r)
            r(respuesta);
    }
};

// Records the resend question and answers it.
struct ReenvioRespondido {
    bool respuesta = false;
    QStringList preguntas;
    // Answers at once, inside the call. The function captures `this`, and `preguntas` keeps
    // growing while the same object is used for several sends.
    PreguntarReenvio preguntar()
    {
        return [this](const QString &p, std::function<void(bool)> r) {
            preguntas << p;
            r(respuesta);
        };
    }
};

// Gives one query value with its percent codes decoded. A missing key and an empty value both come
// back as an empty string, so a test that must tell them apart also needs hasQueryItem().
// QUrlQuery does not turn "+" into a blank, so blanks in the link have to be written as %20 to
// match.
QString parametro(const QString &url, const QString &clave)
{
    return QUrlQuery(QUrl(url).query()).queryItemValue(clave, QUrl::FullyDecoded);
}

} // namespace

// Runs the reminder service against a new database and newly installed fakes for every test and
// data row. Texts and times are checked on what the service returns; sending and saving are
// checked on what the fakes recorded and on the mark stored with the appointment.
class TestCalendarioAgenda : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Installed again by init(), so the lists of opened links and saved files start empty in each
    // test.
    FakePlugins m_fakes;

    // Stores the appointment and returns its id. Tests pass the service a separate map with that
    // id added, so the stored row and the map can differ, as they do for the sent mark.
    qint64 guardarCita(const QString &telefono)
    {
        Row c = citaCompleta();
        c.insert(u"cliente_telefono"_s, telefono);
        c.insert(u"tipo_servicio"_s, u"Afinación completa"_s);
        return DatabaseHelper::instance().taller().saveCitaServicio(c);
    }
    // Reads the mark from the database and not from the map that was sent. The id must exist,
    // since the result is dereferenced unchecked.
    qint64 marcaGuardada(qint64 id)
    {
        return rowInt(*DatabaseHelper::instance().taller().getCitaServicioById(id), u"recordatorio_enviado"_s);
    }
    // Sends and waits for the end; gives the result (none: nothing ended).
    std::optional<ResultadoRecordatorio> enviar(const Row &cita, TelefonoRespondido &tel, ReenvioRespondido &re)
    {
        std::optional<ResultadoRecordatorio> fin;
        // The callback writes to a local variable, so this helper is only for reminders that end
        // during the call or in the single round of events after it. dosToquesAbrenUnChat() holds
        // answers back and therefore calls the service directly.
        CalendarioAgendaService::enviarRecordatorioWhatsApp(this, cita, tel.pedir(), re.preguntar(),
                                                            [&fin](const ResultadoRecordatorio &r) { fin = r; });
        QCoreApplication::processEvents();
        return fin;
    }

private Q_SLOTS:
    void init()
    {
        // Dates and times in the files are the shop's local time.
        QVERIFY(qEnvironmentVariable("TZ") == "America/Mexico_City"_L1);
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        // No name set: the reminders keep their fixed wording.
        DatabaseHelper::instance().getConfiguracion();
        // An UPDATE that finds no row changes nothing and raises no error, so it has to stay after
        // the getConfiguracion() call.
        DatabaseHelper::instance().database().execute(u"UPDATE configuracion SET nombre_negocio = ''"_s);
    }
    void cleanup() { m_env.reset(); }

    void calendarioContraArchivosGuardados_data()
    {
        QTest::addColumn<Row>("cita");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("completa") << citaCompleta() << u"completa.ics"_s;
        // With no keys at all the date falls back to today, which these tests expect to be
        // 2025-03-09.
        QTest::newRow("sin claves: hoy de 10 a 11") << Row{} << u"sin_claves.ics"_s;
        QTest::newRow("sin placas, notas en blanco") << citaSinPlacas() << u"sin_placas.ics"_s;
        QTest::newRow("coma, punto y coma, saltos y una propiedad en las notas")
            << citaNotasEspeciales() << u"notas_especiales.ics"_s;
        QTest::newRow("acentos y emoji en los pliegues") << citaAcentos() << u"acentos_emoji.ics"_s;
        QTest::newRow("pasa la medianoche por su duración") << citaMedianoche() << u"medianoche.ics"_s;
    }
    void calendarioContraArchivosGuardados()
    {
        QFETCH(Row, cita);
        QFETCH(QString, archivo);
        const QByteArray hecho = CalendarioAgendaService::generarIcsContenido(cita).toUtf8();
        const QByteArray esperado = leerDato(archivo);
        // On a difference the lines are compared one by one first, so the failure shows the line
        // and not two whole files. value() gives an empty array past the end, so the shorter side
        // needs no check.
        if (hecho != esperado) {
            const QList<QByteArray> a = hecho.split('\n'), b = esperado.split('\n');
            for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
                QCOMPARE(a.value(i), b.value(i));
        }
        // Still needed after the loop: if one side only lacks the final line break, the missing
        // piece reads as empty there and each pair matches.
        QCOMPARE(hecho, esperado);
        // Every physical line within 75 octets, CR LF ended.
        for (const QByteArray &linea : hecho.split('\n').mid(0, hecho.count('\n'))) {
            // Splitting at LF leaves the CR at the end of each piece. Taking only as many pieces
            // as there are LFs drops what follows the last one.
            QVERIFY(linea.endsWith('\r'));
            // The size is in bytes, so "é" counts as two; the 1 taken off is the CR, which is not
            // part of the 75.
            QVERIFY2(linea.size() - 1 <= 75, linea.constData());
        }
    }

    void nombreArchivoEIdentificador_data()
    {
        QTest::addColumn<Row>("cita");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("uid");
        // The file name keeps the hyphen of the folio, while the UID turns it into an underscore.
        QTest::newRow("folio normal") << Row{{u"folio"_s, u"CITA-0007"_s}} << u"Cita_CITA-0007_Alarma.ics"_s
                                      << u"UID:cita-CITA_0007-"_s;
        QTest::newRow("sin folio") << Row{} << u"Cita_CITA_Alarma.ics"_s << u"UID:cita-CITA-"_s;
        // Each odd character becomes one underscore, with no merging: "../" gives three, and the
        // blank, the "/" and the "ñ" one each. No path separator from the folio reaches the file
        // name.
        QTest::newRow("caracteres raros") << Row{{u"folio"_s, u"../CITA 9/ñ"_s}} << u"Cita____CITA_9___Alarma.ics"_s
                                          << u"UID:cita-___CITA_9__-"_s;
    }
    void nombreArchivoEIdentificador()
    {
        QFETCH(Row, cita);
        QFETCH(QString, archivo);
        QFETCH(QString, uid);
        QCOMPARE(CalendarioAgendaService::nombreArchivoIcs(cita), archivo);
        // The leading line break makes sure that the UID starts a line. Only its beginning is
        // compared; what comes after the last hyphen is left open.
        QVERIFY(CalendarioAgendaService::generarIcsContenido(cita).contains(u"\r\n"_s + uid));
    }

    void rangoDeLaCita_data()
    {
        QTest::addColumn<Row>("cita");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fin");
        const QDate d(2025, 3, 14);
        // The duration wins over `hora_fin`: 10:00 plus 45 minutes ends at 10:45, not at 11:00.
        QTest::newRow("duración manda") << Row{{u"fecha_cita"_s, u"2025-03-14"_s}, {u"hora_inicio"_s, u"10:00"_s},
                                               {u"hora_fin"_s, u"11:00"_s}, {u"duracion_minutos"_s, 45}}
                                        << QDateTime(d, QTime(10, 0)) << QDateTime(d, QTime(10, 45));
        // Without a duration, an end earlier than the start is moved one day on, so the range
        // never runs backwards.
        QTest::newRow("sin duración, fin antes que inicio: día siguiente")
            << Row{{u"fecha_cita"_s, u"2025-03-14"_s}, {u"hora_inicio"_s, u"23:30"_s}, {u"hora_fin"_s, u"00:30"_s}}
            << QDateTime(d, QTime(23, 30)) << QDateTime(d.addDays(1), QTime(0, 30));
        // Only the year-first form of the date is read here, so 14/03/2025 becomes today. Each
        // time has its own fallback, 10:00 for the start and 11:00 for the end.
        QTest::newRow("fecha ilegible: hoy; horas ilegibles: 10 y 11")
            << Row{{u"fecha_cita"_s, u"14/03/2025"_s}, {u"hora_inicio"_s, u"x"_s}, {u"hora_fin"_s, u"y"_s}}
            << QDateTime(QDate(2025, 3, 9), QTime(10, 0)) << QDateTime(QDate(2025, 3, 9), QTime(11, 0));
        // QTime has no hour 24, so this value cannot simply be parsed; treated as unreadable, it
        // would end at 11:00 instead.
        QTest::newRow("24 horas es medianoche siguiente")
            << Row{{u"fecha_cita"_s, u"2025-03-14"_s}, {u"hora_inicio"_s, u"22:00"_s}, {u"hora_fin"_s, u"24:00"_s}}
            << QDateTime(d, QTime(22, 0)) << QDateTime(d.addDays(1), QTime(0, 0));
    }
    void rangoDeLaCita()
    {
        QFETCH(Row, cita);
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fin);
        const RangoCita r = CalendarioAgendaService::_obtenerRangoCita(cita);
        QCOMPARE(r.inicio, inicio);
        QCOMPARE(r.fin, fin);
    }

    void enlaceGoogleByteAByte_data()
    {
        QTest::addColumn<Row>("cita");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("completa") << citaCompleta() << u"google_completa.txt"_s;
        QTest::newRow("pasa la medianoche") << citaMedianoche() << u"google_medianoche.txt"_s;
    }
    void enlaceGoogleByteAByte()
    {
        QFETCH(Row, cita);
        QFETCH(QString, archivo);
        // The whole link is compared, so another percent encoding or order of parameters fails
        // even if the link means the same. The file must hold the link alone, without a final line
        // break; the message test also uses it as a single line.
        QCOMPARE(CalendarioAgendaService::generarUrlGoogleCalendar(cita), QString::fromUtf8(leerDato(archivo)));
    }

    void nombreDelNegocioConfigurado()
    {
        // The blanks around the name must be trimmed, and its comma has to be escaped in the
        // calendar file but not in the link or the message.
        const Row config{{u"nombre_negocio"_s, u"  Motos García, S.A.  "_s}};
        // Unfolded, as a calendar reads it.
        const QString ics =
            CalendarioAgendaService::generarIcsContenido(citaCompleta(), config).remove(u"\r\n "_s);
        QVERIFY(ics.contains(u"\r\nLOCATION:Motos García\\, S.A.\r\n"_s));
        // The doubled backslash stands for the two characters \n, the way iCalendar writes a line
        // break inside a text. The configured name is thus the last line of that text.
        QVERIFY(ics.contains(u"\\nMotos García\\, S.A.\r\n"_s));
        // Finding the new name is not enough: the fixed one must be gone from every property.
        QVERIFY(!ics.contains(u"Taller Mecanico Ravelto"_s));
        const QString url = CalendarioAgendaService::generarUrlGoogleCalendar(citaCompleta(), config);
        QCOMPARE(parametro(url, u"location"_s), u"Motos García, S.A."_s);
        QCOMPARE(parametro(url, u"text"_s), u"\U0001F527 Cita Motos García, S.A.: Italika FT150 (ABC-123)"_s);
        QVERIFY(parametro(url, u"details"_s).startsWith(u"Mantenimiento y Servicio Motos García, S.A.\n"_s));
        const QString mensaje = CalendarioAgendaService::mensajeWhatsApp(citaCompleta(), config);
        QCOMPARE(mensaje.split(u'\n').value(1), u"Te recordamos tu cita de servicio en *Motos García, S.A.*."_s);
    }

    void mensajeLineaPorLinea()
    {
        // No settings are passed, and init() left the stored name empty, so the fixed wording is
        // expected.
        const QString mensaje = CalendarioAgendaService::mensajeWhatsApp(citaCompleta());
        const QStringList lineas = mensaje.split(u'\n');
        const QStringList esperadas{
            u"¡Hola Juan Pérez! \U0001F44B"_s,
            u"Te recordamos tu cita de servicio en *Ravelto Taller Mecánico*."_s,
            QString(),
            u"\U0001F4CB *Folio de Cita:* CITA-0007"_s,
            u"\U0001F3CD\uFE0F *Vehículo:* Italika FT150 (ABC-123)"_s,
            u"\U0001F4C5 *Fecha:* Viernes 14 de Marzo de 2025"_s,
            u"\u23F0 *Horario:* 10:00 a 11:00 hrs"_s,
            u"\U0001F6E0\uFE0F *Servicio:* Afinación completa"_s,
            u"\U0001F468\u200D\U0001F527 *Técnico Asignado:* Pedro López"_s,
            QString(),
            u"\U0001F514 *PARA QUE TU CELULAR TE AVISE CON ALARMA:*"_s,
            u"Toca este enlace y pulsa \"Guardar\" para activar el recordatorio en tu teléfono:"_s,
            QString::fromUtf8(leerDato(u"google_completa.txt"_s)),
            QString(),
            u"Por favor preséntate 10 minutos antes con tu motocicleta. Si necesitas reagendar, avísanos con "
            "anticipación por este medio. ¡Excelente día! \U0001F3CD\uFE0F\U0001F4A8"_s};
        // The sizes are compared first because at() in the loop must not go past the end of either
        // list.
        QCOMPARE(lineas.size(), esperadas.size());
        for (qsizetype i = 0; i < lineas.size(); ++i)
            QCOMPARE(lineas.at(i), esperadas.at(i));
        // The mechanic's emoji as its three code points, the motorcycle with its selector.
        QCOMPARE(lineas.at(8).left(6).toUcs4(), (QList<uint>{0x1F468, 0x200D, 0x1F527, 0x20}));
        // Two units for the motorcycle, one for the selector and one for the blank. Without the
        // selector the fourth unit would be a letter and the comparison would fail.
        QCOMPARE(lineas.at(4).left(4).toUcs4(), (QList<uint>{0x1F3CD, 0xFE0F, 0x20}));
        QCOMPARE(lineas.at(7).left(4).toUcs4(), (QList<uint>{0x1F6E0, 0xFE0F, 0x20}));
    }

    void mensajeSinDatos()
    {
        // An empty Row makes each field use its own fallback text, so no line is dropped and the
        // positions stay those of the full message.
        const QStringList lineas = CalendarioAgendaService::mensajeWhatsApp(Row{}).split(u'\n');
        QCOMPARE(lineas.at(0), u"¡Hola Estimado cliente! \U0001F44B"_s);
        QCOMPARE(lineas.at(3), u"\U0001F4CB *Folio de Cita:* CITA-0000"_s);
        // The blank at the end is expected: without plates nothing follows it.
        QCOMPARE(lineas.at(4), u"\U0001F3CD\uFE0F *Vehículo:* su motocicleta "_s);
        QCOMPARE(lineas.at(5), u"\U0001F4C5 *Fecha:* Domingo 9 de Marzo de 2025"_s); // today
        QCOMPARE(lineas.at(7), u"\U0001F6E0\uFE0F *Servicio:* Servicio programado"_s);
        QCOMPARE(lineas.at(8), u"\U0001F468\u200D\U0001F527 *Técnico Asignado:* nuestro equipo técnico"_s);
    }

    void fechaEnPalabras_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        // Monday and Sunday are the two ends of Qt's day numbers, 1 to 7, and January and December
        // those of the months, so a name list shifted by one shows up in these rows.
        QTest::newRow("lunes") << QDate(2025, 3, 10) << u"Lunes 10 de Marzo de 2025"_s;
        QTest::newRow("miércoles, un dígito") << QDate(2025, 1, 1) << u"Miércoles 1 de Enero de 2025"_s;
        QTest::newRow("sábado") << QDate(2025, 9, 6) << u"Sábado 6 de Septiembre de 2025"_s;
        QTest::newRow("domingo, diciembre") << QDate(2024, 12, 29) << u"Domingo 29 de Diciembre de 2024"_s;
    }
    void fechaEnPalabras()
    {
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        QCOMPARE(CalendarioAgendaService::formatearFechaHumana(fecha), texto);
    }

    void telefonoDelRecordatorio_data()
    {
        QTest::addColumn<QVariant>("telefono");
        QTest::addColumn<bool>("pregunta");
        QTest::addColumn<QVariant>("respuesta"); // invalid: the dialog closed
        QTest::addColumn<QString>("phone");      // empty: no phone in the link
        // Ten digits are taken as a Mexican number and get 52 in front, with the blanks removed.
        QTest::newRow("diez dígitos") << QVariant(u"55 1234 5678"_s) << false << QVariant() << u"525512345678"_s;
        // The 1 between the country code and the ten digits is dropped, so both ways of writing
        // the number lead to the same chat.
        QTest::newRow("con 521") << QVariant(u"+52 1 55 1234 5678"_s) << false << QVariant() << u"525512345678"_s;
        QTest::newRow("siete dígitos: se pide") << QVariant(u"1234567"_s) << true << QVariant(u"525598765432"_s)
                                                << u"525598765432"_s;
        // An empty answer is still an answer: the link goes out without a phone and the person
        // picks the chat in WhatsApp.
        QTest::newRow("vacío: se pide, elegir en WhatsApp") << QVariant(u""_s) << true << QVariant(u""_s) << QString();
        // Closing the dialog does not cancel the reminder; it opens the link without a phone, just
        // like the empty answer.
        QTest::newRow("sin teléfono, diálogo cerrado") << QVariant() << true << QVariant() << QString();
        QTest::newRow("tres dígitos, diálogo cerrado") << QVariant(u"123"_s) << true << QVariant() << QString();
    }
    void telefonoDelRecordatorio()
    {
        QFETCH(QVariant, telefono);
        QFETCH(bool, pregunta);
        QFETCH(QVariant, respuesta);
        QFETCH(QString, phone);
        Row cita = citaCompleta();
        cita.remove(u"cliente_telefono"_s);
        // An invalid value leaves the key out altogether, which is not the same case as the empty
        // string of another row.
        if (telefono.isValid())
            cita.insert(u"cliente_telefono"_s, telefono);
        TelefonoRespondido tel;
        if (respuesta.isValid())
            tel.respuesta = respuesta.toString();
        ReenvioRespondido re;
        const auto fin = enviar(cita, tel, re);
        QVERIFY(fin);
        QCOMPARE(int(fin->estado), int(ResultadoRecordatorio::Estado::Listo));
        // A usable number must not raise the question, and an unusable one raises it only once.
        QCOMPARE(tel.preguntas.size(), pregunta ? 1 : 0);
        if (pregunta) {
            QCOMPARE(tel.preguntas.first().titulo, u"Recordatorio Cita · CITA-0007"_s);
            QCOMPARE(tel.preguntas.first().clienteId, std::optional<qint64>(3));
            QCOMPARE(tel.preguntas.first().clienteNombre, std::optional<QString>(u"Juan Pérez"_s));
        }
        const QStringList abiertos = m_fakes.linkOpener->launched();
        QCOMPARE(abiertos.size(), 1);
        QVERIFY(abiertos.first().startsWith(u"https://api.whatsapp.com/send?"_s));
        QCOMPARE(parametro(abiertos.first(), u"phone"_s), phone);
        QCOMPARE(QUrlQuery(QUrl(abiertos.first()).query()).hasQueryItem(u"phone"_s), !phone.isEmpty());
        QCOMPARE(parametro(abiertos.first(), u"text"_s), CalendarioAgendaService::mensajeWhatsApp(cita));
    }

    void chatQueNoAbreSeDice()
    {
        // The appointment is stored so that its mark can be read: a reminder that did not open
        // must not count as sent.
        const qint64 id = guardarCita(u"5512345678"_s);
        Row cita = citaCompleta();
        cita.insert(u"id"_s, id);
        m_fakes.linkOpener->setCanLaunch(false);
        TelefonoRespondido tel;
        ReenvioRespondido re;
        const auto fin = enviar(cita, tel, re);
        QVERIFY(fin);
        QCOMPARE(int(fin->estado), int(ResultadoRecordatorio::Estado::Fallido));
        QCOMPARE(fin->mensaje, u"No se pudo abrir WhatsApp en este equipo."_s);
        QCOMPARE(marcaGuardada(id), 0);
        m_fakes.linkOpener->setCanLaunch(true);
        // The other way to fail: the link is reported as openable, but opening it gives false. The
        // result is the same and the mark stays at 0.
        m_fakes.linkOpener->setLaunchResult(false);
        QCOMPARE(int(enviar(cita, tel, re)->estado), int(ResultadoRecordatorio::Estado::Fallido));
        QCOMPARE(marcaGuardada(id), 0);
    }

    void dosToquesAbrenUnChat()
    {
        const qint64 id = guardarCita(u"123"_s);
        Row cita = citaCompleta();
        cita.insert(u"id"_s, id);
        // Three digits are too few, so the service has to ask. With the answer held back, the
        // first reminder stays halfway while the next presses arrive.
        cita.insert(u"cliente_telefono"_s, u"123"_s);
        TelefonoRespondido tel;
        tel.retener = true;
        tel.respuesta = u"525598765432"_s;
        ReenvioRespondido re;
        int terminados = 0;
        auto contar = [&terminados](const ResultadoRecordatorio &) { ++terminados; };
        CalendarioAgendaService::enviarRecordatorioWhatsApp(this, cita, tel.pedir(), re.preguntar(), contar);
        // The appointment counts as in progress from the call itself, before any phone is known;
        // that is what turns the second press away.
        QVERIFY(CalendarioAgendaService::recordatorioEnCurso(cita));
        CalendarioAgendaService::enviarRecordatorioWhatsApp(this, cita, tel.pedir(), re.preguntar(), contar);
        QCOMPARE(tel.preguntas.size(), 1);
        // The link opener answering late: a press meanwhile still does nothing.
        m_fakes.linkOpener->setHoldReplies(true);
        tel.responder();
        QCoreApplication::processEvents();
        CalendarioAgendaService::enviarRecordatorioWhatsApp(this, cita, tel.pedir(), re.preguntar(), contar);
        // Neither the waiting reminder nor the ignored presses have reported an end. Of the three
        // calls only the first ever does, so the count stops at 1.
        QCOMPARE(terminados, 0);
        m_fakes.linkOpener->setHoldReplies(false);
        // Holding is switched off first and the kept reply let go afterwards, which lets the first
        // reminder finish.
        m_fakes.linkOpener->releaseReplies();
        QTRY_COMPARE(terminados, 1);
        QCOMPARE(m_fakes.linkOpener->launched().size(), 1);
        QCOMPARE(terminados, 1);
        // The end must free the appointment again, otherwise no later reminder for it could be
        // sent.
        QVERIFY(!CalendarioAgendaService::recordatorioEnCurso(cita));
        QVERIFY(re.preguntas.isEmpty());
    }

    void marcaYPregunta()
    {
        const qint64 id = guardarCita(u"5512345678"_s);
        // The confirmation's map: the saved values, without the stored mark.
        Row cita = citaCompleta();
        cita.insert(u"id"_s, id);
        TelefonoRespondido tel;
        ReenvioRespondido re;
        QCOMPARE(marcaGuardada(id), 0);
        QCOMPARE(int(enviar(cita, tel, re)->estado), int(ResultadoRecordatorio::Estado::Listo));
        // The mark is written once the chat has opened. The map stays as it was, so the question
        // below can only come from the stored value.
        QCOMPARE(marcaGuardada(id), 1);
        QVERIFY(re.preguntas.isEmpty());

        re.respuesta = false;
        const auto no = enviar(cita, tel, re);
        QCOMPARE(re.preguntas, QStringList{u"Ya se envió un recordatorio por WhatsApp de esta cita. ¿Enviarlo de nuevo?"_s});
        // Answering no ends as cancelled, not as failed, and the count of opened links stays at 1.
        QCOMPARE(int(no->estado), int(ResultadoRecordatorio::Estado::Cancelado));
        QCOMPARE(m_fakes.linkOpener->launched().size(), 1);

        re.respuesta = true;
        QCOMPARE(int(enviar(cita, tel, re)->estado), int(ResultadoRecordatorio::Estado::Listo));
        // `re` is reused, so the list holds the question from the refused send and the one from
        // this send.
        QCOMPARE(re.preguntas.size(), 2);
        QCOMPARE(m_fakes.linkOpener->launched().size(), 2);
    }

    void archivoDeCalendarioAlGuardado()
    {
        std::optional<ResultadoRecordatorio> fin;
        auto guardar = [&] {
            // Cleared before each run, so the wait below can't be satisfied by the result of the
            // run before.
            fin.reset();
            CalendarioAgendaService::agregarACalendarioWindows(this, citaCompleta(),
                                                               [&fin](const ResultadoRecordatorio &r) { fin = r; });
            QTRY_VERIFY(fin);
        };
        m_fakes.printing->setSaveAnswer(u"/tmp/Cita_CITA-0007_Alarma.ics"_s);
        guardar();
        QCOMPARE(int(fin->estado), int(ResultadoRecordatorio::Estado::Listo));
        QCOMPARE(fin->mensaje, u"Archivo \"Cita_CITA-0007_Alarma.ics\" listo. Al abrirlo, Windows configurará la "
                               "alarma sonora 30 min antes de la cita."_s);
        QCOMPARE(m_fakes.printing->savedFiles().size(), 1);
        QCOMPARE(m_fakes.printing->savedFiles().first().proposedName, u"Cita_CITA-0007_Alarma.ics"_s);
        // The saved bytes are compared with the same golden file as the generator, so the way to
        // the disk may not change encoding or line endings.
        QCOMPARE(m_fakes.printing->savedFiles().first().bytes, leerDato(u"completa.ics"_s));

        // No answer stands for a closed save dialog: a cancelled result with an empty message, so
        // there is no text to show.
        m_fakes.printing->setSaveAnswer(std::nullopt);
        guardar();
        QCOMPARE(int(fin->estado), int(ResultadoRecordatorio::Estado::Cancelado));
        QVERIFY(fin->mensaje.isEmpty());

        // The answer is still unset from the step above, yet the outcome is a failure: an error
        // while saving must not pass for a closed dialog.
        m_fakes.printing->setFailure(u"disco lleno"_s);
        guardar();
        QCOMPARE(int(fin->estado), int(ResultadoRecordatorio::Estado::Fallido));
        // Only the beginning is fixed; the rest carries the cause of the error.
        QVERIFY(fin->mensaje.startsWith(u"Error al exportar evento de calendario: "_s));
    }

    void googleCalendarSoloSiAbre()
    {
        std::optional<bool> abierto;
        CalendarioAgendaService::agregarAGoogleCalendar(this, citaCompleta(), [&](bool r) { abierto = r; });
        QTRY_VERIFY(abierto);
        QVERIFY(*abierto);
        QCOMPARE(m_fakes.linkOpener->launched(), QStringList{QString::fromUtf8(leerDato(u"google_completa.txt"_s))});
        abierto.reset();
        m_fakes.linkOpener->setCanLaunch(false);
        CalendarioAgendaService::agregarAGoogleCalendar(this, citaCompleta(), [&](bool r) { abierto = r; });
        QTRY_VERIFY(abierto);
        QVERIFY(!*abierto);
        // Still the one link from the first call: when the link can't be opened, the service stops
        // before trying and reports false.
        QCOMPARE(m_fakes.linkOpener->launched().size(), 1);
    }
};

// Creates a QCoreApplication without a GUI, enough for the event processing that the waits depend
// on.
QTEST_GUILESS_MAIN(TestCalendarioAgenda)
#include "test_calendario_agenda.moc"
