// The appointment calendar driven as the counter uses it: the day's load, the form with its
// defaults, choices and overlap banner, the save and its confirmation, and the failures.
#include "database/clientes/clientes_db.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/presentation/calendario_dia_vista.h"
#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "features/servicios/presentation/cita_confirmacion_dialog.h"
#include "features/servicios/presentation/cita_form_dialog.h"
#include "calendario_fixture.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "theme/app_theme.h"
#include "widgets/confirmacion.h"
#include "widgets/selector_fecha.h"
#include "widgets/selector_hora.h"
#include "widgets/snack_bar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Taller::cliente;
using Taller::db;
using Taller::helper;
using Taller::mecanico;
using Taller::moto;

// Drives the calendar screen and its dialogs with simulated clicks and keys, then checks widget
// texts, stored rows, the snack bar log and what the fakes recorded. Before each test init builds
// a new environment with customers, motorcycles and mechanics, and cleanup takes it down, so tests
// share no rows. The helpers are the steps a test is made of: abrir shows the screen, formulario
// opens the form on it, the elegir family changes fields and guardar saves. abrir has to come
// first, because formulario and guardar go through the screen pointer it sets.
class TestCalendarioScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Replaced by init for every test, so the exact counts of launched links, such as 1 after the
    // first WhatsApp, begin from nothing.
    FakePlugins m_fakes;
    Agenda::Pantalla m_vista;
    // A plain pointer into m_vista's window, set by abrir and cleared by hand in cleanup;
    // elegirCliente and foto need it set.
    PageStack *m_pila = nullptr;
    // A QPointer turns null by itself when the screen is destroyed, so cleanup does not have to
    // reset it.
    QPointer<CalendarioServiciosScreen> m_pantalla;
    // Ids of the rows that init inserts again for each test; they mean nothing once that test's
    // environment is gone.
    qint64 m_ana = 0, m_beto = 0, m_carla = 0;
    qint64 m_italika = 0, m_vento = 0, m_bajaj = 0;
    qint64 m_pedro = 0, m_luis = 0, m_rosa = 0;

    // Books for Ana always. The extra columns are set over the fixture's own values: without
    // fecha_cita the appointment falls on the test day, 2025-03-09, and with it on the given date.
    qint64 cita(const QString &folio, const QString &inicio, const QString &fin, qint64 mecanicoId, qint64 motoId,
                const Row &extra = {})
    {
        return Agenda::cita(m_ana, folio, inicio, fin, mecanicoId, motoId, extra);
    }
    Row guardada(qint64 id) { return Agenda::guardada(id); }

    // Refreshes both the screen and the stack pointers. With nueva set the screen opens the new
    // appointment form on its own, without a call to formulario.
    CalendarioServiciosScreen *abrir(bool nueva = false, int ancho = 1280)
    {
        m_pantalla = m_vista.abrir(nueva, ancho);
        m_pila = m_vista.pila();
        return m_pantalla;
    }
    // Opens the form, on a new appointment when c is empty and on the given row otherwise. If a
    // form is already open that one is returned and c is ignored, so a test that wants another row
    // has to save or cancel first.
    CitaFormDialog *formulario(const std::optional<Row> &c = std::nullopt)
    {
        if (!m_pantalla->formulario())
            m_pantalla->_abrirFormularioCita(c);
        CitaFormDialog *form = m_pantalla->formulario();
        // The form may not have opened; the null is then handed to the caller instead of being
        // waited on.
        if (form) {
            (void)QTest::qWaitForWindowExposed(form);
            asentar();
        }
        return form;
    }
    // Finds a descendant at any depth by object name and type. A wrong name or type gives null,
    // and most callers use the result directly, so renaming a widget in the form means changing
    // these strings too. The default QWidget is enough for visibility checks and clicks.
    template <typename T = QWidget> T *en(CitaFormDialog *form, const QString &nombre)
    {
        return form->findChild<T *>(nombre);
    }
    // Settles before reading, because the overlap query does not run inside the change that causes
    // it; read at once, the label could still show the previous answer.
    QString banner(CitaFormDialog *form)
    {
        asentar();
        return en<QLabel>(form, u"textoBanner"_s)->text();
    }
    // Opens the customer list through the tile, then pops it with the customer's row as its
    // result, which stands in for picking an entry in the list. The lookup result is dereferenced,
    // so the id has to belong to a customer it finds. This and the other helpers that use QVERIFY
    // return void because the macro leaves the function with a bare return.
    void elegirCliente(CitaFormDialog *form, qint64 id)
    {
        QTest::mouseClick(en(form, u"tileCliente"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ClientesListScreen *>(m_pila->top()));
        m_pila->pop(QVariant(*helper().clientes().getClienteById(id)));
        asentar();
    }
    // Picks by the item's data, an id here, and not by its text or position, so a change in labels
    // or order does not break the callers.
    void elegir(QComboBox *combo, const QVariant &dato)
    {
        const int i = combo->findData(dato);
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted here for code that listens to that signal only.
        Q_EMIT combo->activated(i);
    }
    // Goes through the real picker: open, set, accept. Only the start is given; the form works out
    // the end from the current duration, so 08:05 with one hour shows 08:05 - 09:05.
    void elegirHora(CitaFormDialog *form, const QTime &hora)
    {
        QTest::mouseClick(en<QPushButton>(form, u"btnHoraCita"_s), Qt::LeftButton);
        SelectorHora *selector = nullptr;
        // The assignment sits inside the condition so that each retry searches again until the
        // picker exists.
        QTRY_VERIFY((selector = form->findChild<SelectorHora *>()) != nullptr);
        selector->setHora(hora);
        QTest::mouseClick(selector->findChild<QPushButton *>(u"btnAceptarHora"_s), Qt::LeftButton);
        asentar();
    }
    // Same path as elegirHora, with the date set on the picker's calendar before accepting.
    void elegirFecha(CitaFormDialog *form, const QDate &dia)
    {
        QTest::mouseClick(en<QPushButton>(form, u"btnFechaCita"_s), Qt::LeftButton);
        SelectorFecha *selector = nullptr;
        QTRY_VERIFY((selector = form->findChild<SelectorFecha *>()) != nullptr);
        selector->calendario()->setSelectedDate(dia);
        QTest::mouseClick(selector->findChild<QPushButton *>(u"btnAceptarFecha"_s), Qt::LeftButton);
        asentar();
    }
    // Clicks save and returns the confirmation dialog, or null when the save was refused and none
    // appeared. After a successful save the form is closed, so the pointer passed in must not be
    // used again.
    CitaConfirmacionDialog *guardar(CitaFormDialog *form)
    {
        QTest::mouseClick(en<QPushButton>(form, u"btnGuardarCita"_s), Qt::LeftButton);
        asentar();
        return m_pantalla->findChild<CitaConfirmacionDialog *>();
    }
    // Captures the whole top-level window around the widget, or the page stack when given null; an
    // empty path from saveScreenshot fails the check.
    void foto(QWidget *pantalla, const QString &nombre)
    {
        QVERIFY(!saveScreenshot(pantalla ? pantalla->window() : m_pila, nombre).isEmpty());
    }

private Q_SLOTS:
    // Qt Test runs this once, before the first init, so it holds only what all tests can share.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }

    void init()
    {
        // The expected texts rest on this moment: a new form starts at 10:30 and, with the default
        // 60 minutes, reads 10:30 - 11:30 on 2025-03-09.
        m_env = std::make_unique<TestEnv>(); // 2025-03-09 10:30
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
        // The log outlives a single test, so without this a message left by an earlier one could
        // satisfy a lastText check.
        SnackBar::clearLog();
        m_ana = cliente(u"Ana Ruiz"_s, u"5512345678"_s);
        m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
        // No plate on purpose: the form has to show it as "Vento Rocketman (S/P)".
        m_vento = moto(m_ana, u"Vento Rocketman"_s, QString());
        // No phone on purpose: the form shows "Tel: S/T" and the WhatsApp reminder has to ask for
        // a number first.
        m_beto = cliente(u"Beto Salas"_s);
        m_bajaj = moto(m_beto, u"Bajaj Pulsar"_s, u"P-1"_s);
        // Gets no motorcycle, which is the case clientesYMotos needs for booking without one.
        m_carla = cliente(u"Carla Ortiz"_s, u"5588887777"_s);
        m_pedro = mecanico(u"Pedro López"_s, u"Técnico A"_s);
        m_luis = mecanico(u"Luis Pérez"_s, u"Técnico Maestro"_s);
        m_rosa = mecanico(u"Rosa Gómez"_s, u"Técnico C"_s);
        // Deactivated after being created, so she can still be the mechanic of an old appointment
        // while new forms offer only Pedro and Luis.
        db().execute(u"UPDATE mecanicos SET activo = 0 WHERE id = %1"_s.arg(m_rosa));
    }
    void cleanup()
    {
        // The view is closed while its environment still exists, because the screen reads from
        // that environment's database.
        m_vista.cerrar();
        m_pila = nullptr;
        m_env.reset();
    }

    void cargaElDiaYSusMecanicos()
    {
        // Inserted before the 09:00 one, so finding CITA-0002 first below proves the order by
        // start time and not by insertion.
        cita(u"CITA-0001"_s, u"12:00"_s, u"13:00"_s, m_pedro, m_italika);
        // Cancelled, and still expected in the day's list: the calendar shows it although the
        // overlap check ignores it.
        cita(u"CITA-0002"_s, u"09:00"_s, u"09:30"_s, 0, 0, {{u"estado"_s, u"cancelada"_s}});
        // Belongs to the next day, so it must be absent now and be the only one after the date is
        // changed.
        cita(u"CITA-0003"_s, u"09:00"_s, u"10:00"_s, 0, 0, {{u"fecha_cita"_s, u"2025-03-10"_s}});
        auto *p = abrir();
        QCOMPARE(p->title(), u"Calendario y Agenda de Citas"_s);
        QVERIFY(!p->cargando());
        QCOMPARE(p->citas().size(), 2); // every state of the day, by start time
        QCOMPARE(rowText(p->citas().at(0), u"folio"_s), u"CITA-0002"_s);
        QCOMPARE(p->mecanicos().size(), 2); // the active ones
        QCOMPARE(p->findChildren<TarjetaCita *>(u"tarjetaCita"_s).size(), 2);
        QVERIFY(!p->formulario());

        // Another day from the picker.
        p->findChild<QToolButton *>(u"btnSeleccionarFecha"_s)->click();
        SelectorFecha *selector = nullptr;
        QTRY_VERIFY((selector = p->findChild<SelectorFecha *>()) != nullptr);
        selector->calendario()->setSelectedDate(QDate(2025, 3, 10));
        selector->findChild<QPushButton *>(u"btnAceptarFecha"_s)->click();
        asentar();
        QCOMPARE(p->momentoSeleccionado(), QDateTime(QDate(2025, 3, 10), QTime(0, 0))); // at midnight
        QCOMPARE(p->citas().size(), 1);

        // A card's edit action opens the form on its appointment.
        QTest::mouseClick(p->findChild<TarjetaCita *>(u"tarjetaCita"_s)->findChild<QAbstractButton *>(u"accionEditar"_s),
                          Qt::LeftButton);
        asentar();
        QVERIFY(p->formulario());
        QCOMPARE(p->formulario()->findChild<QLabel *>(u"tituloCitaForm"_s)->text(), u"Editar Cita CITA-0003"_s);
    }

    void formularioNuevoUnaVez_data()
    {
        QTest::addColumn<bool>("nueva");
        QTest::newRow("desde el acceso de nueva cita") << true;
        QTest::newRow("desde el menú") << false;
    }
    void formularioNuevoUnaVez()
    {
        QFETCH(bool, nueva);
        auto *p = abrir(nueva);
        // Waits because the form may open after abrir returns. For the menu row the check already
        // holds at once, and the test ends there.
        QTRY_COMPARE(p->formulario() != nullptr, nueva);
        if (!nueva)
            return;
        QCOMPARE(p->formulario()->findChild<QLabel *>(u"tituloCitaForm"_s)->text(), u"Agendar Nueva Cita"_s);
        QTest::mouseClick(p->formulario()->findChild<QPushButton *>(u"btnCancelarCita"_s), Qt::LeftButton);
        asentar();
        QVERIFY(!p->formulario());
        // A reload must not open the form again: the request for a new appointment counts once per
        // screen, not once per load.
        p->_cargarDatos();
        asentar();
        QVERIFY(!p->formulario());
    }

    void valoresDeUnaCitaNueva()
    {
        abrir();
        CitaFormDialog *form = formulario();
        QCOMPARE(en<QPushButton>(form, u"btnGuardarCita"_s)->text(), u"Guardar Cita"_s);
        QCOMPARE(en<QLabel>(form, u"textoCliente"_s)->text(), u"Toca aquí para seleccionar cliente"_s);
        // With no customer chosen neither the "no motorcycles" notice nor the combo shows.
        // isVisibleTo asks about the widget relative to the form, whether or not the form itself
        // is on screen.
        QVERIFY(!en(form, u"sinMotos"_s)->isVisibleTo(form));
        QVERIFY(!en(form, u"comboMoto"_s)->isVisibleTo(form));
        QCOMPARE(en<QComboBox>(form, u"comboMecanico"_s)->currentText(),
                 u"Taller General (Cualquier mecánico disponible)"_s);
        // The general workshop entry plus the two active mechanics. Luis comes at index 1 although
        // Pedro was inserted first.
        QCOMPARE(en<QComboBox>(form, u"comboMecanico"_s)->count(), 3);
        QCOMPARE(en<QComboBox>(form, u"comboMecanico"_s)->itemText(1), u"Luis Pérez (Técnico Maestro)"_s);
        QCOMPARE(en<QPushButton>(form, u"btnFechaCita"_s)->text(), u"2025-03-09"_s);
        QCOMPARE(en<QPushButton>(form, u"btnHoraCita"_s)->text(), u"10:30 - 11:30"_s);
        QCOMPARE(en<QComboBox>(form, u"comboTipoServicio"_s)->currentText(), u"Mantenimiento preventivo"_s);
        QCOMPARE(en<QComboBox>(form, u"comboTipoServicio"_s)->count(), 8);
        QCOMPARE(en<QPlainTextEdit>(form, u"campoMotivo"_s)->placeholderText(),
                 u"Ej. Traerá la moto porque hace ruido al frenar..."_s);
        QStringList chips;
        for (int m : {30, 60, 90, 120}) {
            auto *chip = en<QPushButton>(form, u"chipDuracion%1"_s.arg(m));
            // An asterisk is appended to the checked chip, so one list comparison covers both
            // texts and state: the label "1h " with its trailing space becomes "1h *", while the
            // unchecked "2h " keeps only its space.
            chips << chip->text() + (chip->isChecked() ? u"*"_s : QString());
        }
        QCOMPARE(chips, (QStringList{u"30m"_s, u"1h *"_s, u"1h 30m"_s, u"2h "_s}));
        QCOMPARE(banner(form), u"Horario disponible sin conflictos de agenda."_s);
        QVERIFY(form->width() <= CitaFormDialog::kAnchoMaximo || form->panel()->width() <= CitaFormDialog::kAnchoMaximo);
        QVERIFY(form->panel()->width() <= CitaFormDialog::kAnchoMaximo);
        foto(form, u"cita_form_nueva"_s);

        // A tap outside keeps the form.
        QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(5, 5));
        asentar();
        QVERIFY(m_pantalla->formulario());
    }

    // The end time wraps at midnight while the date stays that of the start: 23:30 plus 60 minutes
    // reads 00:30, plus 90 reads 01:00. The stored hora_fin is then smaller than hora_inicio, so
    // the length cannot be read by plain subtraction and is checked in duracion_minutos.
    void finPasadaMedianocheYChips()
    {
        abrir();
        CitaFormDialog *form = formulario();
        elegirHora(form, QTime(23, 30));
        QCOMPARE(en<QPushButton>(form, u"btnHoraCita"_s)->text(), u"23:30 - 00:30"_s);
        QTest::mouseClick(en<QPushButton>(form, u"chipDuracion90"_s), Qt::LeftButton);
        asentar();
        QCOMPARE(en<QPushButton>(form, u"btnHoraCita"_s)->text(), u"23:30 - 01:00"_s);
        QVERIFY(en<QPushButton>(form, u"chipDuracion90"_s)->isChecked());
        QVERIFY(!en<QPushButton>(form, u"chipDuracion60"_s)->isChecked());
        elegirCliente(form, m_beto);
        const auto conf = guardar(form);
        QVERIFY(conf);
        const Row r = guardada(rowInt(helper().taller().getCitasServicio(u"2025-03-09"_s).constLast(), u"id"_s));
        QCOMPARE(rowText(r, u"hora_inicio"_s), u"23:30"_s);
        QCOMPARE(rowText(r, u"hora_fin"_s), u"01:00"_s);
        QCOMPARE(rowText(r, u"fecha_cita"_s), u"2025-03-09"_s);
        QCOMPARE(rowInt(r, u"duracion_minutos"_s), 90);
    }

    void selectorDeHora()
    {
        abrir();
        CitaFormDialog *form = formulario();
        QTest::mouseClick(en<QPushButton>(form, u"btnHoraCita"_s), Qt::LeftButton);
        SelectorHora *selector = nullptr;
        QTRY_VERIFY((selector = form->findChild<SelectorHora *>()) != nullptr);
        QCOMPARE(selector->hora(), QTime(10, 30)); // opens on the start time
        // Compares text and not value, since what matters is the two digits: minute 0 has to read
        // "00".
        QCOMPARE(selector->findChild<QSpinBox *>(u"campoMinuto"_s)->text(), u"30"_s);
        QTest::mouseClick(selector->findChild<QPushButton *>(u"btnMinuto0"_s), Qt::LeftButton);
        QCOMPARE(selector->findChild<QSpinBox *>(u"campoMinuto"_s)->text(), u"00"_s);
        // Cancelled: nothing changes.
        QTest::mouseClick(selector->findChild<QPushButton *>(u"btnCancelarHora"_s), Qt::LeftButton);
        asentar();
        QCOMPARE(en<QPushButton>(form, u"btnHoraCita"_s)->text(), u"10:30 - 11:30"_s);
        // The hour-long duration survives the cancelled picker, so 08:05 ends at 09:05.
        elegirHora(form, QTime(8, 5));
        QCOMPARE(en<QPushButton>(form, u"btnHoraCita"_s)->text(), u"08:05 - 09:05"_s);
    }

    void edicionConservaLoQueNoOfrece()
    {
        // Three values a new form would not offer: 45 minutes, a service type outside the usual
        // eight and an inactive mechanic. Opening and saving must not swap them for the nearest
        // choice.
        const qint64 id = cita(u"CITA-0001"_s, u"09:15"_s, u"10:00"_s, m_rosa, m_vento,
                               {{u"duracion_minutos"_s, 45},
                                {u"tipo_servicio"_s, u"Pintura y hojalatería"_s},
                                {u"mecanico_nombre"_s, u"Rosa Gómez"_s},
                                {u"tipo_nivel_mecanico"_s, u"Técnico C"_s},
                                {u"motivo"_s, u"Rayones"_s},
                                {u"notas"_s, u" nota interna "_s}});
        abrir();
        CitaFormDialog *form = formulario(guardada(id));
        QCOMPARE(en<QLabel>(form, u"tituloCitaForm"_s)->text(), u"Editar Cita CITA-0001"_s);
        QCOMPARE(en<QPushButton>(form, u"btnGuardarCita"_s)->text(), u"Actualizar Cita"_s);
        QCOMPARE(en<QLabel>(form, u"textoCliente"_s)->text(), u"Ana Ruiz · Tel: 5512345678"_s);
        QCOMPARE(en<QComboBox>(form, u"comboMoto"_s)->currentText(), u"Vento Rocketman (S/P)"_s);
        // The stored 45 minutes: no chip.
        for (int m : {30, 60, 90, 120})
            QVERIFY(!en<QPushButton>(form, u"chipDuracion%1"_s.arg(m))->isChecked());
        QCOMPARE(en<QPushButton>(form, u"btnHoraCita"_s)->text(), u"09:15 - 10:00"_s);
        auto *tipo = en<QComboBox>(form, u"comboTipoServicio"_s);
        // The eight usual types plus the stored one, appended last and selected at index 8.
        QCOMPARE(tipo->count(), 9);
        QCOMPARE(tipo->itemText(8), u"Pintura y hojalatería"_s);
        QCOMPARE(tipo->currentIndex(), 8);
        // The deactivated mechanic stays, marked.
        auto *mec = en<QComboBox>(form, u"comboMecanico"_s);
        // The mark belongs to the label only; after saving, mecanico_nombre must still be "Rosa
        // Gómez" without it.
        QCOMPARE(mec->currentText(), u"Rosa Gómez (inactivo)"_s);
        QCOMPARE(en<QPlainTextEdit>(form, u"campoMotivo"_s)->toPlainText(), u"Rayones"_s);

        QVERIFY(guardar(form));
        const Row r = guardada(id);
        QCOMPARE(rowInt(r, u"duracion_minutos"_s), 45);
        QCOMPARE(rowText(r, u"tipo_servicio"_s), u"Pintura y hojalatería"_s);
        QCOMPARE(rowInt(r, u"mecanico_id"_s), m_rosa);
        QCOMPARE(rowText(r, u"mecanico_nombre"_s), u"Rosa Gómez"_s);
        QCOMPARE(rowText(r, u"tipo_nivel_mecanico"_s), u"Técnico C"_s);
        QCOMPARE(rowInt(r, u"motocicleta_id"_s), m_vento);
        QCOMPARE(rowText(r, u"folio"_s), u"CITA-0001"_s);
        // Stored with a space at each end above and expected back trimmed, the one value this save
        // changes.
        QCOMPARE(rowText(r, u"notas"_s), u"nota interna"_s);

        // Choosing another mechanic replaces it.
        form = formulario(guardada(id));
        elegir(en<QComboBox>(form, u"comboMecanico"_s), m_luis);
        QVERIFY(guardar(form));
        QCOMPARE(rowInt(guardada(id), u"mecanico_id"_s), m_luis);
        QCOMPARE(rowText(guardada(id), u"mecanico_nombre"_s), u"Luis Pérez"_s);
    }

    void clienteBorradoSePideDeNuevo()
    {
        const qint64 id = cita(u"CITA-0001"_s, u"10:00"_s, u"11:00"_s, 0, m_italika);
        // Marked as deleted after the appointment was made, so the row still holds her id and name
        // while the form has to treat the customer as not chosen.
        db().execute(u"UPDATE clientes SET is_deleted = 1 WHERE id = %1"_s.arg(m_ana));
        abrir();
        CitaFormDialog *form = formulario(guardada(id));
        QCOMPARE(en<QLabel>(form, u"textoCliente"_s)->text(), u"Toca aquí para seleccionar cliente"_s);
        QVERIFY(!en(form, u"comboMoto"_s)->isVisibleTo(form));
        QTest::mouseClick(en<QPushButton>(form, u"btnGuardarCita"_s), Qt::LeftButton);
        asentar();
        QCOMPARE(SnackBar::lastText(), u"Por favor selecciona el cliente"_s);
        // The refused save must leave the stored row as it was.
        QCOMPARE(rowText(guardada(id), u"cliente_nombre"_s), u"Ana Ruiz"_s);
        elegirCliente(form, m_beto);
        QVERIFY(guardar(form));
        QCOMPARE(rowInt(guardada(id), u"cliente_id"_s), m_beto);
        // Choosing Beto also replaces the motorcycle: his first one takes the place of Ana's,
        // which must not stay on his appointment.
        QCOMPARE(rowInt(guardada(id), u"motocicleta_id"_s), m_bajaj);
    }

    void bannerDeColision_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("quien"); // "", "mecanico", "moto", "otros", "misma"
        QTest::addColumn<bool>("choca");
        // Each row is set against one stored appointment, 10:00 to 11:00 with Pedro for the
        // Italika. A form with neither mechanic nor motorcycle collides with whatever overlaps it:
        // 10:30 to 11:30 shares half an hour.
        QTest::newRow("sin mecánico ni moto: cualquiera") << u"programada"_s << u"10:30"_s << QString() << true;
        QTest::newRow("confirmada cuenta") << u"confirmada"_s << u"10:30"_s << QString() << true;
        QTest::newRow("cancelada no") << u"cancelada"_s << u"10:30"_s << QString() << false;
        // Touching ends do not overlap: 11:00 to 12:00 starts just as the other finishes, and the
        // next row, 09:00 to 10:00, finishes just as it starts.
        QTest::newRow("solo se tocan") << u"programada"_s << u"11:00"_s << QString() << false;
        QTest::newRow("termina cuando empieza la otra") << u"programada"_s << u"09:00"_s << QString() << false;
        QTest::newRow("mismo mecánico") << u"programada"_s << u"10:30"_s << u"mecanico"_s << true;
        QTest::newRow("misma moto") << u"programada"_s << u"10:30"_s << u"moto"_s << true;
        QTest::newRow("otro mecánico y otra moto") << u"programada"_s << u"10:30"_s << u"otros"_s << false;
        // The edited appointment moves to 10:30, over its own stored 10:00 to 11:00, and must be
        // left out of the comparison.
        QTest::newRow("la cita misma no") << u"programada"_s << u"10:30"_s << u"misma"_s << false;
    }
    void bannerDeColision()
    {
        QFETCH(QString, estado);
        QFETCH(QString, inicio);
        QFETCH(QString, quien);
        QFETCH(bool, choca);
        const qint64 otra = cita(u"CITA-0001"_s, u"10:00"_s, u"11:00"_s, m_pedro, m_italika, {{u"estado"_s, estado}});
        abrir();
        CitaFormDialog *form = formulario(quien == u"misma"_s ? std::optional<Row>(guardada(otra)) : std::nullopt);
        if (quien == u"mecanico"_s) {
            elegir(en<QComboBox>(form, u"comboMecanico"_s), m_pedro);
        } else if (quien == u"moto"_s) {
            // Choosing Ana selects her first motorcycle, the Italika. Luis is then set as mechanic
            // so that the motorcycle is the only thing shared with the stored appointment.
            elegirCliente(form, m_ana);
            elegir(en<QComboBox>(form, u"comboMecanico"_s), m_luis);
        } else if (quien == u"otros"_s) {
            elegirCliente(form, m_beto);
            elegir(en<QComboBox>(form, u"comboMecanico"_s), m_luis);
        }
        // Set after the mechanic and motorcycle, so the banner read below answers for the full
        // combination.
        elegirHora(form, QTime::fromString(inicio, u"HH:mm"_s));
        const QString esperado = u"Ya existe una cita programada (CITA-0001) de 10:00 a 11:00 con Pedro López para "
                                 "la moto Italika FT150. Modifica el horario para no encimar citas."_s;
        QCOMPARE(banner(form), choca ? esperado : u"Horario disponible sin conflictos de agenda."_s);
        QCOMPARE(en<QLabel>(form, u"tituloBanner"_s)->isVisibleTo(form), choca);
        // Only the first data row meets this condition, so the screenshot is written once and not
        // overwritten by later rows.
        if (choca && quien.isEmpty() && estado == u"programada"_s) {
            QCOMPARE(en<QLabel>(form, u"tituloBanner"_s)->text(), u"¡Alerta de Colisión de Horario!"_s);
            foto(form, u"cita_form_colision"_s);
        }
    }

    void laRespuestaMasNuevaGana()
    {
        // Has a mechanic's id but no name, which makes the message say "con el taller" in place of
        // a name.
        cita(u"CITA-0001"_s, u"10:00"_s, u"11:00"_s, m_pedro, m_italika, {{u"mecanico_nombre"_s, QVariant()}});
        abrir();
        CitaFormDialog *form = formulario();
        // 31 is the length of the expected beginning, up to and including the opening parenthesis
        // before the folio.
        QCOMPARE(banner(form).left(31), u"Ya existe una cita programada ("_s);
        QVERIFY(banner(form).contains(u" con el taller para la moto "_s));
        // Two changes in one turn: one query, for the last values.
        const int antes = form->consultasColision();
        // The three changes are made without settling in between, so they have to end in a single
        // query. With Luis and two hours, 10:30 to 12:30 still overlaps in time but shares no
        // mechanic, so the banner turns free.
        elegir(en<QComboBox>(form, u"comboMecanico"_s), m_luis);
        QTest::mouseClick(en<QPushButton>(form, u"chipDuracion30"_s), Qt::LeftButton);
        QTest::mouseClick(en<QPushButton>(form, u"chipDuracion120"_s), Qt::LeftButton);
        asentar();
        QCOMPARE(form->consultasColision(), antes + 1);
        QCOMPARE(banner(form), u"Horario disponible sin conflictos de agenda."_s);
        // Typing the reason asks nothing.
        QTest::keyClicks(en<QPlainTextEdit>(form, u"campoMotivo"_s), u"ruido"_s);
        asentar();
        QCOMPARE(form->consultasColision(), antes + 1);
    }

    void clientesYMotos()
    {
        abrir();
        CitaFormDialog *form = formulario();
        // Without a customer nothing is saved.
        QTest::mouseClick(en<QPushButton>(form, u"btnGuardarCita"_s), Qt::LeftButton);
        asentar();
        QCOMPARE(SnackBar::lastText(), u"Por favor selecciona el cliente"_s);
        QCOMPARE(SnackBar::log().constLast().durationMs, 4000);
        QVERIFY(m_pantalla->formulario());
        // Counts in the table itself, so a row written despite the message would be noticed
        // whatever its date.
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM citas_servicio"_s).toInt(), 0);

        elegirCliente(form, m_ana);
        QCOMPARE(en<QLabel>(form, u"textoCliente"_s)->text(), u"Ana Ruiz · Tel: 5512345678"_s);
        auto *motos = en<QComboBox>(form, u"comboMoto"_s);
        QCOMPARE(motos->count(), 2);
        QCOMPARE(motos->currentText(), u"Italika FT150 (ABC-12)"_s);
        elegir(motos, m_vento);
        QCOMPARE(form->estado().moto().has_value(), true);
        // Checks the form's state as well as the combo, since the choice has to reach the state
        // and not just change the visible text.
        QCOMPARE(rowInt(*form->estado().moto(), u"id"_s), m_vento);
        // A second customer replaces the motorcycles and picks their first.
        elegirCliente(form, m_beto);
        QCOMPARE(motos->count(), 1);
        QCOMPARE(motos->currentText(), u"Bajaj Pulsar (P-1)"_s);
        QCOMPARE(en<QLabel>(form, u"textoCliente"_s)->text(), u"Beto Salas · Tel: S/T"_s);
        // A customer without motorcycles still books, as "Moto".
        elegirCliente(form, m_carla);
        QVERIFY(en(form, u"sinMotos"_s)->isVisibleTo(form));
        QVERIFY(!motos->isVisibleTo(form));
        QVERIFY(guardar(form));
        const Row r = guardada(rowInt(helper().taller().getCitasServicio(u"2025-03-09"_s).constFirst(), u"id"_s));
        QCOMPARE(rowText(r, u"moto_modelo"_s), u"Moto"_s);
        // The row has no such key when there is no motorcycle, so the test is for absence and not
        // for 0 or an empty value; mecanico_id below follows the same rule.
        QVERIFY(!r.contains(u"motocicleta_id"_s));
        QCOMPARE(rowText(r, u"cliente_nombre"_s), u"Carla Ortiz"_s);
        QCOMPARE(rowText(r, u"mecanico_nombre"_s), u"Taller General"_s);
        QVERIFY(!r.contains(u"mecanico_id"_s));
    }

    void folioYConfirmacion()
    {
        // Seven earlier folios, CITA-0001 to CITA-0007, on another date and with the third
        // cancelled. The next must be CITA-0008, so the numbering neither restarts by day nor
        // skips cancelled ones.
        for (int i = 1; i <= 7; ++i)
            cita(u"CITA-%1"_s.arg(i, 4, 10, QChar(u'0')), u"08:00"_s, u"08:30"_s, 0, 0,
                 {{u"fecha_cita"_s, u"2025-02-01"_s}, {u"estado"_s, i == 3 ? u"cancelada"_s : u"programada"_s}});
        abrir();
        CitaFormDialog *form = formulario();
        elegirCliente(form, m_ana);
        // A date other than today, so the confirmation line proves that it shows the chosen day.
        elegirFecha(form, QDate(2025, 3, 12));
        CitaConfirmacionDialog *conf = guardar(form);
        QVERIFY(conf);
        QVERIFY(!m_pantalla->formulario());
        QCOMPARE(conf->findChild<QLabel *>(u"tituloConfirmacion"_s)->text(), u"¡Cita Agendada con Éxito!"_s);
        QCOMPARE(conf->findChild<QLabel *>(u"lineaFolio"_s)->text(),
                 u"Folio CITA-0008 para el 2025-03-12 a las 10:30 hrs."_s);
        QCOMPARE(conf->findChild<QLabel *>(u"lineaCliente"_s)->text(), u"Cliente: Ana Ruiz · Italika FT150"_s);
        (void)QTest::qWaitForWindowExposed(conf);
        foto(conf, u"cita_confirmacion"_s);
        // The WhatsApp entry closes the dialog, then opens the chat and marks the appointment.
        QTest::mouseClick(conf->findChild<QWidget *>(u"entradaWhatsApp"_s), Qt::LeftButton);
        asentar();
        QVERIFY(!m_pantalla->findChild<CitaConfirmacionDialog *>());
        QCOMPARE(m_fakes.linkOpener->launched().size(), 1);
        // The ten-digit number goes out with 52 in front: 5512345678 becomes 525512345678.
        QVERIFY(m_fakes.linkOpener->launched().first().startsWith(u"https://api.whatsapp.com/send?phone=525512345678&"_s));
        const qint64 id = db().scalar(u"SELECT id FROM citas_servicio WHERE folio = 'CITA-0008'"_s).toLongLong();
        QCOMPARE(rowInt(guardada(id), u"recordatorio_enviado"_s), 1);
    }

    // The confirmation's reminders as the counter meets them: the phone asked in its dialog,
    // the question before a second WhatsApp, the file's message, and links that do not open.
    void recordatoriosDesdeLaConfirmacion()
    {
        abrir();
        CitaFormDialog *form = formulario();
        elegirCliente(form, m_beto); // no phone
        CitaConfirmacionDialog *conf = guardar(form);
        QVERIFY(conf);
        // Read before the reminder is sent, so this copy does not carry the mark. The later
        // dialogs are opened with it, and the question must still come up, which means the earlier
        // sending has to be found outside this row.
        const Row mapa = helper().taller().getCitasServicio(u"2025-03-09"_s).constFirst();
        QTest::mouseClick(conf->findChild<QWidget *>(u"entradaWhatsApp"_s), Qt::LeftButton);
        SolicitarTelefonoDialog *tel = nullptr;
        QTRY_VERIFY((tel = m_pantalla->findChild<SolicitarTelefonoDialog *>()) != nullptr);
        QTest::keyClicks(tel->findChild<QLineEdit *>(u"campoTelefono"_s), u"5598765432"_s);
        QTest::mouseClick(tel->findChild<QPushButton *>(u"btnEnviarDirecto"_s), Qt::LeftButton);
        QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 1);
        QVERIFY(m_fakes.linkOpener->launched().first().startsWith(u"https://api.whatsapp.com/send?phone=525598765432&"_s));
        QCOMPARE(rowInt(guardada(rowInt(mapa, u"id"_s)), u"recordatorio_enviado"_s), 1);

        // Again: the question first; "no" sends nothing.
        const int preguntas = Confirmacion::preguntasHechas();
        // Has to be set before the click, because the question is answered during it.
        Confirmacion::setNextAnswer(false);
        m_pantalla->_mostrarDialogoPostGuardado(mapa);
        asentar();
        conf = m_pantalla->findChild<CitaConfirmacionDialog *>();
        QTest::mouseClick(conf->findChild<QWidget *>(u"entradaWhatsApp"_s), Qt::LeftButton);
        asentar();
        QCOMPARE(Confirmacion::preguntasHechas(), preguntas + 1);
        QCOMPARE(Confirmacion::ultimaPregunta().texto,
                 u"Ya se envió un recordatorio por WhatsApp de esta cita. ¿Enviarlo de nuevo?"_s);
        // Still the one link from the first sending.
        QCOMPARE(m_fakes.linkOpener->launched().size(), 1);

        // The calendar file: saved, told in green with its name.
        m_fakes.printing->setSaveAnswer(u"/tmp/Cita.ics"_s);
        m_pantalla->_mostrarDialogoPostGuardado(mapa);
        asentar();
        conf = m_pantalla->findChild<CitaConfirmacionDialog *>();
        QTest::mouseClick(conf->findChild<QWidget *>(u"entradaCalendarioWindows"_s), Qt::LeftButton);
        // The name told comes from the folio, "Cita_CITA-0001_Alarma.ics", and not from the path
        // the fake save dialog answered, /tmp/Cita.ics.
        QTRY_VERIFY(SnackBar::lastText().startsWith(u"Archivo \"Cita_CITA-0001_Alarma.ics\" listo."_s));
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::secundario());
        QCOMPARE(SnackBar::log().constLast().durationMs, 5000);

        // Google Calendar that does not open: told in red.
        m_fakes.linkOpener->setCanLaunch(false);
        m_pantalla->_mostrarDialogoPostGuardado(mapa);
        asentar();
        conf = m_pantalla->findChild<CitaConfirmacionDialog *>();
        QTest::mouseClick(conf->findChild<QWidget *>(u"entradaGoogleCalendar"_s), Qt::LeftButton);
        QTRY_COMPARE(SnackBar::lastText(), u"No se pudo abrir Google Calendar en este equipo."_s);
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
        asentar();
        // The confirmation closes even when the link could not be opened; the snack bar is what
        // tells the user.
        QVERIFY(!m_pantalla->findChild<CitaConfirmacionDialog *>());
    }

    void fallosDeCargaYGuardado()
    {
        const qint64 id = cita(u"CITA-0001"_s, u"10:00"_s, u"11:00"_s, 0, 0);
        auto *p = abrir();
        // An edit of an appointment gone meanwhile: the store's refusal, in the open form.
        CitaFormDialog *form = formulario(guardada(id));
        // Done after the form has taken its row, so the form looks valid and the failure only
        // appears on saving.
        db().execute(u"DELETE FROM citas_servicio"_s);
        QTest::mouseClick(en<QPushButton>(form, u"btnGuardarCita"_s), Qt::LeftButton);
        asentar();
        // The form stays open with the reason inside it, so what was typed is not lost.
        QVERIFY(p->formulario());
        QVERIFY(en(form, u"errorCitaForm"_s)->isVisibleTo(form));
        QCOMPARE(en<QLabel>(form, u"errorCitaForm"_s)->text(), u"No se pudo guardar la cita: Cita no encontrada"_s);
        QVERIFY(!p->findChild<CitaConfirmacionDialog *>());
        QTest::mouseClick(en<QPushButton>(form, u"btnCancelarCita"_s), Qt::LeftButton);
        asentar();

        // A failing read ends the loading view with the reason.
        db().execute(u"ALTER TABLE citas_servicio RENAME TO citas_aparte"_s);
        // With the table renamed the read cannot succeed. This comes last because the table is not
        // renamed back; the next test gets a new environment from init.
        p->_cargarDatos();
        asentar();
        QVERIFY(!p->cargando());
        auto *error = p->findChild<QLabel *>(u"errorCargaCitas"_s);
        QVERIFY(error->isVisible());
        // Only the beginning is fixed, since the rest is the reason given by the failed read; the
        // full text is printed if the check fails.
        QVERIFY2(error->text().startsWith(u"Error al cargar citas: "_s), qPrintable(error->text()));
        QVERIFY(!p->findChild<QWidget *>(u"cargandoCitas"_s)->isVisible());
    }
};

// Runs the private slots as tests, with each _data slot feeding the one of the same name. The
// class is declared in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestCalendarioScreen)
#include "test_calendario_screen.moc"
