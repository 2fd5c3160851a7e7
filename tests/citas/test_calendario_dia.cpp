// The calendar's day view as the counter uses it: the header in both layouts, the cards'
// lines and colours, the day moves, loads that answer out of order, cancelling, a work
// order started from an appointment, and the reminder sheet over the day.
#include "calendario_fixture.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/calendario_dia_vista.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/recordatorio_cita_sheet.h"
#include "features/servicios/services/calendario_dia.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using Taller::cliente;
using Taller::db;
using Taller::helper;
using Taller::mecanico;
using Taller::moto;

namespace {

// A day's read held until the test answers it.
struct CargaPendiente {
    // The day the screen asked for, kept so that the test can answer with the appointments of that
    // same day.
    QDate dia;
    // The screen's own callbacks, moved in from the loader. The test calls either one whenever it
    // likes, so a slow, late or repeated answer needs no threads or timers.
    CalendarioServiciosScreen::Listo listo;
    CalendarioServiciosScreen::Fallo fallo;
};

// Asks an EtiquetaElidida for its full text first, because a plain QLabel search could find the
// same widget and return whatever its text() holds. A name that is not found gives "<sin name>",
// so the comparison fails showing which label is absent instead of dereferencing null.
QString completo(QWidget *padre, const QString &nombre)
{
    if (auto *e = padre->findChild<EtiquetaElidida *>(nombre))
        return e->textoCompleto();
    auto *l = padre->findChild<QLabel *>(nombre);
    return l ? l->text() : u"<sin %1>"_s.arg(nombre);
}

// Runs `alOcultar` once, when `w` hides.
class AlOcultar : public QObject {
public:
    // Made a child of the watched widget, so it is destroyed with it and callers can `new` it
    // without keeping a pointer.
    AlOcultar(QWidget *w, std::function<void()> alOcultar) : QObject(w), m_alOcultar(std::move(alOcultar))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The exchange empties the member before the call is made, so a second Hide, even one
        // caused by the callback itself, finds nothing to run.
        if (e->type() == QEvent::Hide && m_alOcultar)
            std::exchange(m_alOcultar, {})();
        // Returning false lets the event go on to the widget, which hides as usual.
        return false;
    }

private:
    std::function<void()> m_alOcultar;
};

// How many pixels of `zona` of the card as painted are exactly `color`.
int pintados(QWidget *tarjeta, const QRect &zona, const QColor &color)
{
    // Renders the card off screen and compares exact colours, so blended pixels at the edges of
    // letters and rounded corners do not count. That is why callers ask for "more than 40" or
    // "more than 200" rather than an exact number. The rectangle is read as image pixels, which
    // match widget coordinates at a device pixel ratio of 1.
    const QImage imagen = tarjeta->grab().toImage();
    int n = 0;
    // The zone is clipped to the image at the bottom and the right only, so it has to start at
    // coordinates of zero or more.
    for (int y = zona.top(); y <= zona.bottom() && y < imagen.height(); ++y) {
        for (int x = zona.left(); x <= zona.right() && x < imagen.width(); ++x)
            n += QColor(imagen.pixel(x, y)) == color ? 1 : 0;
    }
    return n;
}

// Where a card paints its state badge (the right end of its first row) and its service band.
QRect filaEstado(QWidget *t)
{
    // Measured from the right edge because the badge is on that side: in a card 900 px wide this
    // covers x 770 to 899 and y 10 to 41. It ends well above bandaServicio(), so a colour found in
    // one zone cannot come from the other. Both rectangles have to follow the card if its rows
    // move.
    return {t->width() - 130, 10, 130, 32};
}
QRect bandaServicio(QWidget *t)
{
    // The full width of the card, y 88 to 125.
    return {0, 88, t->width(), 38};
}

} // namespace

// Qt Test runs init() before and cleanup() after every test function, and again for every row of
// its `_data` function, so each row starts with a new environment, the same two customers, one
// motorcycle and one mechanic. Tests add appointments first and open the screen afterwards, or
// reload it, since the cards show what the last load read.
class TestCalendarioDia : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // The fakes installed by init(). Tests set their answers before a click and read afterwards
    // what was launched or saved.
    FakePlugins m_fakes;
    Agenda::Pantalla m_vista;
    // Row ids, made again by init() for each test. Ana has a phone and a motorcycle; Beto is
    // created without a phone.
    qint64 m_ana = 0, m_beto = 0;
    qint64 m_italika = 0;
    qint64 m_pedro = 0;

    // Books a one-hour appointment for Ana with no mechanic id: "09:30" ends at "10:30". QTime
    // wraps at midnight, so a start of "23:30" would end at "00:30". Values in `extra` replace the
    // defaults column by column, which is how tests change the date, the state or even the
    // customer.
    qint64 cita(const QString &folio, const QString &inicio, qint64 motoId = 0, const Row &extra = {})
    {
        const QTime t = QTime::fromString(inicio, u"HH:mm"_s);
        return Agenda::cita(m_ana, folio, inicio, t.addSecs(3600).toString(u"HH:mm"_s), 0, motoId, extra);
    }
    CalendarioServiciosScreen *pantalla() const { return m_vista.pantalla(); }
    // Searches again on each call, because a reload destroys the cards and builds new ones. A card
    // pointer kept across a reload dangles unless it is a QPointer.
    QList<TarjetaCita *> tarjetas() const { return pantalla()->findChildren<TarjetaCita *>(u"tarjetaCita"_s); }
    // Gives null when there is no card at that index, since value() does not assert as at() would.
    TarjetaCita *tarjeta(int i = 0) const { return tarjetas().value(i); }
    // Passes a null card through as a null action, so that pulsar() reports the failure instead of
    // the test crashing here.
    template <typename T = QAbstractButton> T *accion(TarjetaCita *t, const QString &nombre)
    {
        return t ? t->findChild<T *>(nombre) : nullptr;
    }
    void pulsar(QWidget *w)
    {
        // QVERIFY returns from this helper only: the failure is recorded, but the calling test
        // goes on with its next line.
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
        // Settling here lets callers check the outcome on the line after the click.
        asentar();
    }
    void foto(QWidget *w, const QString &nombre) { QVERIFY(!saveScreenshot(w->window(), nombre).isEmpty()); }
    RecordatorioCitaSheet *abrirHoja()
    {
        // Goes through the first card's button, as a user would, so the calendar must be open with
        // at least one card. Gives null when no sheet appears.
        pulsar(accion(tarjeta(), u"accionAgenda"_s));
        auto *hoja = pantalla()->findChild<RecordatorioCitaSheet *>();
        // Waits until the sheet is on screen, so that later clicks reach a shown window. The
        // result is dropped on purpose: a timeout here is not itself a failure.
        if (hoja)
            (void)QTest::qWaitForWindowExposed(hoja);
        return hoja;
    }
    // Chooses a sheet option; answers how many calls `canal` had had from it when the sheet
    // hid (0: the sheet went first), or -1 when it did not hide.
    int elegir(const QString &opcion, const FakeChannel &canal)
    {
        RecordatorioCitaSheet *hoja = abrirHoja();
        if (!hoja)
            return -1;
        // The channel may hold calls from earlier steps, so only the difference counts: with 1
        // call before and still 1 when the sheet hides the answer is 0, and with 2 by then it is
        // 1.
        const qsizetype antes = canal.calls().size();
        int alOcultar = -1;
        // The count has to be taken at the very moment of hiding. Taken after the click settles,
        // it could not tell "closed, then called" from "called, then closed".
        new AlOcultar(hoja, [&] { alOcultar = int(canal.calls().size() - antes); });
        QTest::mouseClick(hoja->findChild<Pulsable *>(opcion), Qt::LeftButton);
        asentar();
        return alOcultar;
    }
    // A sheet that was destroyed and one that is merely hidden both count as closed.
    bool hojaAbierta() const
    {
        const auto *hoja = pantalla()->findChild<RecordatorioCitaSheet *>();
        return hoja && hoja->isVisible();
    }

private Q_SLOTS:
    // Runs once, before the first init(), for the setup that all the tests share.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }

    void init()
    {
        // The environment comes first because the customers, the motorcycle and the mechanic below
        // are stored in it.
        m_env = std::make_unique<TestEnv>(); // Sunday 2025-03-09 10:30
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
        // The log outlives a single test, so without this the checks for an empty log would see
        // messages left by the previous one.
        SnackBar::clearLog();
        m_ana = cliente(u"Ana Ruiz"_s, u"5512345678"_s);
        m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
        m_beto = cliente(u"Beto Salas"_s);
        m_pedro = mecanico(u"Pedro López"_s, u"Técnico A"_s);
    }
    void cleanup()
    {
        // The screen goes before the environment, so that no widget is left alive using a database
        // that has been torn down.
        m_vista.cerrar();
        m_env.reset();
    }

    // The header on the day view, wide and narrow, with the day's count.
    void encabezado_data()
    {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("citas");
        QTest::addColumn<bool>("unaFila");
        QTest::addColumn<QString>("conteo");
        QTest::newRow("ancho, ninguna") << 1280 << 0 << true << u"0 citas programadas"_s;
        QTest::newRow("ancho, una") << 1280 << 1 << true << u"1 cita programada"_s;
        // Three appointments of which one is cancelled still read "3 citas": the count is of cards
        // shown, not of live appointments.
        QTest::newRow("ancho, tres con una cancelada") << 1280 << 3 << true << u"3 citas programadas"_s;
        QTest::newRow("angosto, ninguna") << 500 << 0 << false << u"0 citas"_s;
        QTest::newRow("angosto, una") << 500 << 1 << false << u"1 cita"_s;
        QTest::newRow("angosto, tres") << 500 << 3 << false << u"3 citas"_s;
    }
    void encabezado()
    {
        QFETCH(int, ventana);
        QFETCH(int, citas);
        QFETCH(bool, unaFila);
        QFETCH(QString, conteo);
        // Starts at 09:00, 10:00 and 11:00. Only the third, index 2, is cancelled, so the rows
        // with fewer appointments have none.
        for (int i = 0; i < citas; ++i)
            cita(u"CITA-%1"_s.arg(i + 1), QTime(9 + i, 0).toString(u"HH:mm"_s), 0,
                 {{u"estado"_s, i == 2 ? u"cancelada"_s : u"programada"_s}});
        auto *p = m_vista.abrir(false, ventana);
        auto *cabecera = p->findChild<EncabezadoDia *>();
        QCOMPARE(cabecera->unaFila(), unaFila);
        // The header stops growing at 960 px, so in the 1280 px window it is narrower than the
        // screen.
        QVERIFY(cabecera->width() <= 960);
        QCOMPARE(completo(cabecera, u"fechaDia"_s), u"DOMINGO 9 DE MARZO"_s);
        QVERIFY(cabecera->findChild<QLabel *>(u"fechaDia"_s)->isVisible());
        QCOMPARE(cabecera->findChild<QLabel *>(u"conteoCitas"_s)->isVisible(), unaFila);
        // The long count and the short chip both exist in either layout, and the layout decides
        // which one is visible. That is why visibility is tested here and not whether the label
        // can be found.
        QCOMPARE(cabecera->findChild<QLabel *>(u"chipConteoCitas"_s)->isVisible(), !unaFila);
        QCOMPARE(cabecera->findChild<QPushButton *>(u"btnNuevaCita"_s)->isVisible(), unaFila);
        const QString visible = unaFila ? u"conteoCitas"_s : u"chipConteoCitas"_s;
        QCOMPARE(cabecera->findChild<QLabel *>(visible)->text(), conteo);
        QCOMPARE(cabecera->findChild<QToolButton *>(u"btnDiaAnterior"_s)->toolTip(), u"Día anterior"_s);
        QCOMPARE(cabecera->findChild<QToolButton *>(u"btnDiaSiguiente"_s)->toolTip(), u"Día siguiente"_s);
        QVERIFY(cabecera->findChild<QPushButton *>(u"btnHoy"_s)->isVisible());
        // The day's date sits below the buttons only in the narrow layout.
        const int yFecha = cabecera->findChild<QLabel *>(u"fechaDia"_s)->geometry().top();
        const int yHoy = cabecera->findChild<QPushButton *>(u"btnHoy"_s)->geometry().bottom();
        // Compares positions inside the header: a date that starts below the bottom of "Hoy" is on
        // a row of its own.
        QCOMPARE(yFecha > yHoy, !unaFila);
        QCOMPARE(p->findChild<QWidget *>(u"sinCitas"_s)->isVisible(), citas == 0);
        QCOMPARE(int(tarjetas().size()), citas);
        if (citas == 0) {
            QCOMPARE(completo(p, u"textoSinCitas"_s), u"No hay citas agendadas para este día"_s);
            foto(p, unaFila ? u"calendario_dia_vacio_1280"_s : u"calendario_dia_vacio_500"_s);
            // An empty day offers its own button to book, in both layouts. With appointments, the
            // wide layout is tested through the header's button, which the narrow one hides.
            pulsar(p->findChild<QPushButton *>(u"btnAgendarEnDia"_s));
            QVERIFY(p->formulario());
        } else if (unaFila) {
            pulsar(cabecera->findChild<QPushButton *>(u"btnNuevaCita"_s));
            QVERIFY(p->formulario());
        }
    }

    // The layout is chosen by the header's own width, 620 px being already one row.
    void encabezadoEnSuLimite_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("unaFila");
        QTest::newRow("619") << 619 << false;
        QTest::newRow("620") << 620 << true;
        QTest::newRow("621") << 621 << true;
    }
    void encabezadoEnSuLimite()
    {
        QFETCH(int, ancho);
        QFETCH(bool, unaFila);
        EncabezadoDia cabecera;
        cabecera.mostrar(QDate(2025, 3, 12), 2);
        // Starts in the opposite layout so that the final resize has to switch it: 620 comes from
        // 400, and 619 comes from 900. Starting on the same side would pass even if resizing
        // changed nothing.
        cabecera.resize(unaFila ? 400 : 900, 120); // from the other layout
        cabecera.show();
        asentar();
        cabecera.resize(ancho, 120);
        asentar();
        // Makes sure the width was really taken. A minimum size could hold the header wider, and
        // the row would then test some other width.
        QCOMPARE(cabecera.width(), ancho);
        QCOMPARE(cabecera.unaFila(), unaFila);
        QCOMPARE(cabecera.findChild<QPushButton *>(u"btnNuevaCita"_s)->isVisible(), unaFila);
        QCOMPARE(completo(&cabecera, u"fechaDia"_s), u"MIÉRCOLES 12 DE MARZO"_s);
    }

    // What each card line shows, with the fallbacks for what an appointment lacks.
    void lineasDeLaTarjeta_data()
    {
        QTest::addColumn<Row>("datos");
        QTest::addColumn<QString>("moto");
        QTest::addColumn<QString>("clienteLinea");
        QTest::addColumn<QString>("servicio");
        QTest::addColumn<QString>("mecanicoTexto");
        QTest::addColumn<int>("nivel"); // index in NivelMecanico::todos()
        // A null column and an empty string are different cases: a null phone reads "S/T", while
        // an empty one leaves nothing after "Tel: ".
        const QVariant nulo;
        QTest::newRow("completa") << Row{{u"moto_placas"_s, u"ABC-12"_s},
                                         {u"mecanico_nombre"_s, u"Luis Pérez"_s},
                                         {u"tipo_nivel_mecanico"_s, u"Técnico Maestro"_s}}
                                  << u"Italika FT150 · Placas: ABC-12"_s << u"Cliente: Ana Ruiz · Tel: 5512345678"_s
                                  << u"Sistema de frenos"_s << u"Luis Pérez (Técnico Maestro)"_s << 0;
        // With no plates the motorcycle line ends at the model, with no separator or "Placas:"
        // left behind.
        QTest::newRow("sin teléfono ni placas") << Row{{u"cliente_telefono"_s, nulo},
                                                       {u"mecanico_nombre"_s, u"Pedro López"_s},
                                                       {u"tipo_nivel_mecanico"_s, u"Técnico B"_s}}
                                                << u"Italika FT150"_s << u"Cliente: Ana Ruiz · Tel: S/T"_s
                                                << u"Sistema de frenos"_s << u"Pedro López (Técnico B)"_s << 2;
        // Empty plates are dropped just like absent ones, and an empty level falls back to
        // "Técnico C", which is index 3.
        QTest::newRow("teléfono y placas vacíos") << Row{{u"cliente_telefono"_s, QString()},
                                                         {u"moto_placas"_s, QString()},
                                                         {u"mecanico_nombre"_s, u"Taller General"_s},
                                                         {u"tipo_nivel_mecanico"_s, QString()}}
                                                  << u"Italika FT150"_s << u"Cliente: Ana Ruiz · Tel: "_s
                                                  << u"Sistema de frenos"_s << u"Taller General (Técnico C)"_s << 3;
        QTest::newRow("sin nivel") << Row{{u"mecanico_nombre"_s, u"Rosa Gómez"_s}, {u"tipo_nivel_mecanico"_s, nulo}}
                                   << u"Italika FT150"_s << u"Cliente: Ana Ruiz · Tel: 5512345678"_s
                                   << u"Sistema de frenos"_s << u"Rosa Gómez (Técnico C)"_s << 3;
        // The level is recognised despite the outer spaces, the lower case and the missing accent,
        // and the card shows its proper spelling.
        QTest::newRow("nivel escrito a mano")
            << Row{{u"mecanico_nombre"_s, u"Pedro López"_s}, {u"tipo_nivel_mecanico"_s, u" tecnico a "_s}}
            << u"Italika FT150"_s << u"Cliente: Ana Ruiz · Tel: 5512345678"_s << u"Sistema de frenos"_s
            << u"Pedro López (Técnico A)"_s << 1;
    }
    void lineasDeLaTarjeta()
    {
        QFETCH(Row, datos);
        QFETCH(QString, moto);
        QFETCH(QString, clienteLinea);
        QFETCH(QString, servicio);
        QFETCH(QString, mecanicoTexto);
        QFETCH(int, nivel);
        // The `datos` of each row override the appointment's defaults, so each row lists only the
        // columns that matter to it.
        cita(u"CITA-0007"_s, u"09:30"_s, 0, datos);
        m_vista.abrir();
        TarjetaCita *t = tarjeta();
        QVERIFY(t);
        QCOMPARE(t->textos().horario, u"09:30 - 10:30"_s);
        QCOMPARE(t->textos().folio, u"CITA-0007"_s);
        QCOMPARE(t->textos().estado, u"PROGRAMADA"_s);
        QCOMPARE(t->textos().moto, moto);
        QCOMPARE(t->textos().cliente, clienteLinea);
        QCOMPARE(t->textos().servicio, servicio);
        QCOMPARE(t->textos().mecanico, mecanicoTexto);
        const NivelMecanico &n = NivelMecanico::todos().at(nivel);
        QCOMPARE(t->colorMecanico(), n.colorPrincipal());
        // colorMecanico() alone would not prove that anything is drawn, so the level's background
        // is looked for in the painted band, and then must be absent from the badge's row.
        QVERIFY(pintados(t, bandaServicio(t), n.colorFondo()) > 200);
        QCOMPARE(pintados(t, filaEstado(t), n.colorFondo()), 0);
        // Every card has the five actions.
        QStringList acciones;
        for (const QString &nombre : {u"accionWhatsApp"_s, u"accionAgenda"_s, u"accionOrden"_s})
            acciones << accion(t, nombre)->text();
        // These two actions are identified by their tooltip, the other three by their button text.
        for (const QString &nombre : {u"accionEditar"_s, u"accionCancelar"_s})
            acciones << accion(t, nombre)->toolTip();
        QCOMPARE(acciones, (QStringList{u"WhatsApp + Alarma"_s, u"Agenda y Alarmas"_s, u"Abrir Orden de Taller"_s,
                                        u"Editar Cita"_s, u"Cancelar Cita"_s}));
    }

    void coloresDeEstado_data()
    {
        QTest::addColumn<QVariant>("estado");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("color");
        QTest::newRow("programada") << QVariant(u"programada"_s) << u"PROGRAMADA"_s << QColor(0x25, 0x63, 0xEB);
        // The badge is the stored state in upper case, and the colour is chosen without regard to
        // case.
        QTest::newRow("confirmada, en mayúsculas")
            << QVariant(u"Confirmada"_s) << u"CONFIRMADA"_s << QColor(0x0B, 0x46, 0x33);
        QTest::newRow("en taller") << QVariant(u"en_taller"_s) << u"EN_TALLER"_s << QColor(0x7C, 0x3A, 0xED);
        QTest::newRow("cancelada") << QVariant(u"cancelada"_s) << u"CANCELADA"_s << QColor(0xEF, 0x44, 0x44);
        // A state with no colour of its own still shows its name, on the same grey used for an
        // empty one.
        QTest::newRow("otra") << QVariant(u"reagendada"_s) << u"REAGENDADA"_s << QColor(0x6B, 0x72, 0x80);
        QTest::newRow("vacía") << QVariant(QString()) << QString() << QColor(0x6B, 0x72, 0x80);
    }
    void coloresDeEstado()
    {
        QFETCH(QVariant, estado);
        QFETCH(QString, badge);
        QFETCH(QColor, color);
        const qint64 id = cita(u"CITA-0001"_s, u"10:00"_s);
        // Writes the state straight to the column after the insert, so the card reads exactly the
        // value in the row, empty string included.
        db().execute(u"UPDATE citas_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
        m_vista.abrir();
        QCOMPARE(tarjeta()->textos().estado, badge);
        QCOMPARE(tarjeta()->colorEstado(), color);
        // Works in both directions: a badge with text must paint more than 40 pixels of its
        // colour, and an empty state must not, so no blank grey badge is drawn.
        QCOMPARE(pintados(tarjeta(), filaEstado(tarjeta()), color) > 40, !badge.isEmpty());
        QCOMPARE(CalendarioDia::colorEstado(estado.toString()), color);
    }

    // By calendar days, keeping the time of day; 24 hours would skip or repeat a date.
    void cambioDeDia_data()
    {
        QTest::addColumn<QDateTime>("desde");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QDateTime>("hasta");
        // In a time zone that moves its clocks forward on the night of 4 April, 24 hours after
        // 23:30 on the 3rd is 00:30 on the 5th, and the 4th would never be shown.
        QTest::newRow("adelante, entra el horario de verano")
            << QDateTime(QDate(2021, 4, 3), QTime(23, 30)) << u"btnDiaSiguiente"_s
            << QDateTime(QDate(2021, 4, 4), QTime(23, 30));
        // Where the clocks go back on 31 October, that day lasts 25 hours: 24 hours after 00:30 is
        // 23:30 of the same day, so the button would seem to do nothing.
        QTest::newRow("adelante, sale el horario de verano")
            << QDateTime(QDate(2021, 10, 31), QTime(0, 30)) << u"btnDiaSiguiente"_s
            << QDateTime(QDate(2021, 11, 1), QTime(0, 30));
        // The same jump seen backwards: 24 hours before 00:30 on the 5th is 23:30 on the 3rd.
        QTest::newRow("atrás, entra el horario de verano")
            << QDateTime(QDate(2021, 4, 5), QTime(0, 30)) << u"btnDiaAnterior"_s
            << QDateTime(QDate(2021, 4, 4), QTime(0, 30));
        // Backwards over the 25-hour day, 24 hours would reach the right date but at 01:30, so
        // only the time of day gives the error away.
        QTest::newRow("atrás, sale el horario de verano")
            << QDateTime(QDate(2021, 11, 1), QTime(0, 30)) << u"btnDiaAnterior"_s
            << QDateTime(QDate(2021, 10, 31), QTime(0, 30));
        QTest::newRow("fin de año") << QDateTime(QDate(2024, 12, 31), QTime(10, 30)) << u"btnDiaSiguiente"_s
                                    << QDateTime(QDate(2025, 1, 1), QTime(10, 30));
    }
    void cambioDeDia()
    {
        QFETCH(QDateTime, desde);
        QFETCH(QString, boton);
        QFETCH(QDateTime, hasta);
        // The only appointment is on the target day. Finding its card proves that day was read,
        // and the empty list after going back proves the first day was read again.
        cita(u"CITA-0001"_s, u"10:00"_s, 0, {{u"fecha_cita"_s, hasta.date().toString(u"yyyy-MM-dd"_s)}});
        auto *p = m_vista.abrir();
        // The starting day is loaded explicitly, so the click begins from a screen that already
        // agrees with `desde`.
        p->setMomentoSeleccionado(desde);
        p->_cargarDatos();
        asentar();
        pulsar(p->findChild<QToolButton *>(boton));
        QCOMPARE(p->momentoSeleccionado(), hasta);
        QCOMPARE(p->citas().size(), 1);
        QCOMPARE(tarjeta()->textos().folio, u"CITA-0001"_s);
        // And back again: the same moment.
        pulsar(p->findChild<QToolButton *>(boton == u"btnDiaSiguiente"_s ? u"btnDiaAnterior"_s : u"btnDiaSiguiente"_s));
        QCOMPARE(p->momentoSeleccionado(), desde);
        QVERIFY(p->citas().isEmpty());
        // "Hoy" is the current moment, not midnight.
        pulsar(p->findChild<QPushButton *>(u"btnHoy"_s));
        // 10:30 is the time of the test clock. The rows that start at 23:30 or 00:30 also show
        // that the time is not carried over from the day being viewed.
        QCOMPARE(p->momentoSeleccionado(), QDateTime(QDate(2025, 3, 9), QTime(10, 30)));
    }

    // Loads answered out of order: only the newest one counts, its failure too.
    void cargaViejaSeDescarta()
    {
        // One appointment for each of three days in a row, so the folio on the card tells which
        // load's answer is being shown.
        cita(u"CITA-0001"_s, u"10:00"_s);
        cita(u"CITA-0002"_s, u"10:00"_s, 0, {{u"fecha_cita"_s, u"2025-03-10"_s}});
        cita(u"CITA-0003"_s, u"11:00"_s, 0, {{u"fecha_cita"_s, u"2025-03-11"_s}});
        QList<CargaPendiente> pendientes;
        // The loader is replaced in the callback given to abrir(), early enough for the screen's
        // first load to be held as well; the size of 1 below depends on that.
        auto *p = m_vista.abrir(false, 1280, [&pendientes](CalendarioServiciosScreen *s) {
            // Only stores the request. Until the test calls one of the callbacks the screen stays
            // in its loading state.
            s->setCargador([&pendientes](const QDate &dia, auto listo, auto fallo) {
                pendientes.append({dia, std::move(listo), std::move(fallo)});
            });
        });
        auto responder = [&](int i) {
            // A copy and not a reference: if answering made the screen ask again, the list would
            // grow and could move its elements during the call.
            const CargaPendiente c = pendientes.at(i);
            // Reads the real rows for the day of that request, not for the day the screen is on
            // now. An old answer therefore carries the wrong day's appointments, as it would in
            // use.
            c.listo(DiaCalendario::cargar(helper().taller(), c.dia));
            asentar();
        };
        QCOMPARE(pendientes.size(), 1);
        QVERIFY(p->cargando());
        QVERIFY(p->findChild<QWidget *>(u"cargandoCitas"_s)->isVisible());
        // The first load is the newest one at this point, so its answer is accepted.
        responder(0);
        QCOMPARE(tarjeta()->textos().folio, u"CITA-0001"_s);

        p->_cambiarDia(1); // the 10th
        p->_cambiarDia(1); // the 11th
        // Both moves asked at once, without waiting for each other: index 1 is the 10th and index
        // 2 the 11th.
        QCOMPARE(pendientes.size(), 3);
        responder(1); // the 10th answers while the 11th is still read
        QVERIFY(p->cargando());
        QVERIFY(p->findChild<QWidget *>(u"cargandoCitas"_s)->isVisible());
        // While the 11th is pending the list still holds the 9th's appointment: the 10th's answer
        // was dropped, and starting a load does not clear what was there.
        QCOMPARE(rowText(p->citas().value(0), u"folio"_s), u"CITA-0001"_s);
        responder(2);
        QVERIFY(!p->cargando());
        QCOMPARE(p->citas().size(), 1);
        QCOMPARE(tarjeta()->textos().folio, u"CITA-0003"_s);
        // A late failure of an older load changes nothing either.
        pendientes.at(1).fallo(u"disco lleno"_s);
        // The very first load answers a second time, now with the 9th's appointments, and must not
        // replace the 11th.
        pendientes.at(0).listo(DiaCalendario::cargar(helper().taller(), QDate(2025, 3, 9)));
        asentar();
        QCOMPARE(tarjeta()->textos().folio, u"CITA-0003"_s);
        QVERIFY(!p->findChild<QLabel *>(u"errorCargaCitas"_s)->isVisible());
        QCOMPARE(completo(p, u"fechaDia"_s), u"MARTES 11 DE MARZO"_s);
        // The newest one's failure is told.
        p->_cargarDatos();
        // The last element is the load just asked for by the line above, so this failure belongs
        // to the newest request.
        pendientes.constLast().fallo(u"disco lleno"_s);
        asentar();
        QVERIFY(p->findChild<QLabel *>(u"errorCargaCitas"_s)->isVisible());
        QCOMPARE(completo(p, u"errorCargaCitas"_s), u"Error al cargar citas: disco lleno"_s);
    }

    // Cancelling asks nothing, stores "cancelada" and reloads; the card stays with all it offers.
    void cancelarConservaLaTarjeta()
    {
        const qint64 id = cita(u"CITA-0001"_s, u"10:00"_s);
        m_vista.abrir();
        // The counter keeps adding up across tests, so it is compared with its value before the
        // clicks and not with zero.
        const int preguntas = Confirmacion::preguntasHechas();
        for (int vez = 0; vez < 2; ++vez) { // a cancelled one can be cancelled again
            // A QPointer turns null when its card is destroyed, which makes it the evidence that
            // the list was rebuilt and not just repainted.
            QPointer<TarjetaCita> antes = tarjeta();
            pulsar(accion(tarjeta(), u"accionCancelar"_s));
            QCOMPARE(rowText(Agenda::guardada(id), u"estado"_s), u"cancelada"_s);
            QVERIFY(!antes); // the day was read again
            QCOMPARE(tarjetas().size(), 1);
            QCOMPARE(tarjeta()->textos().estado, u"CANCELADA"_s);
            QVERIFY(pintados(tarjeta(), filaEstado(tarjeta()), QColor(0xEF, 0x44, 0x44)) > 40);
            // The five actions remain on a cancelled card, which is what lets the second pass
            // press "Cancelar" again.
            QCOMPARE(tarjeta()->findChildren<QAbstractButton *>().size(), 5);
            // The cancelled appointment is still counted in the header.
            QCOMPARE(completo(pantalla(), u"conteoCitas"_s), u"1 cita programada"_s);
        }
        QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
        // A successful cancellation shows no message; the red badge is the only sign of it.
        QVERIFY(SnackBar::log().isEmpty());
    }

    // Cancelling the last card of a long day reads the day again without moving the list.
    void cancelarAbajoNoMueveLaLista()
    {
        // Six cards, from 09:00 to 14:00, are meant to overflow the window. The check on maximum()
        // below fails if they do not, since the scroll position would then prove nothing.
        for (int i = 0; i < 6; ++i)
            cita(u"CITA-%1"_s.arg(i + 1), QTime(9 + i, 0).toString(u"HH:mm"_s));
        auto *p = m_vista.abrir(false, 1280);
        auto *barra = p->findChild<QScrollArea *>(u"scrollCitas"_s)->verticalScrollBar();
        QVERIFY(barra->maximum() > 0);
        barra->setValue(barra->maximum());
        asentar();
        // Read back after settling rather than taken from maximum(), so that it is the position
        // really in force just before the click.
        const int antes = barra->value();
        pulsar(accion(tarjetas().constLast(), u"accionCancelar"_s));
        QCOMPARE(tarjetas().constLast()->textos().estado, u"CANCELADA"_s);
        // The cancelled card stays in the list, so the content is as tall as before and the old
        // position is still a valid one.
        QCOMPARE(barra->value(), antes);
    }

    // A failed cancellation says why in red and leaves the day as it was.
    void cancelacionFallida()
    {
        const qint64 id = cita(u"CITA-0001"_s, u"10:00"_s);
        m_vista.abrir();
        QPointer<TarjetaCita> antes = tarjeta();
        // Removes the row behind the screen's back. The card is still drawn from the data loaded
        // earlier, so its button can be pressed for an appointment that is gone.
        db().execute(u"DELETE FROM citas_servicio WHERE id = ?"_s, {id});
        pulsar(accion(tarjeta(), u"accionCancelar"_s));
        QCOMPARE(SnackBar::lastText(), u"No se pudo cancelar la cita: Cita no encontrada"_s);
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
        QVERIFY(antes); // not read again
        QCOMPARE(tarjetas().size(), 1);
        // The card goes on saying PROGRAMADA, because a failure does not start a reload.
        QCOMPARE(tarjeta()->textos().estado, u"PROGRAMADA"_s);

        // A write refused by the store while the row exists: the same.
        const qint64 otra = cita(u"CITA-0002"_s, u"12:00"_s);
        // This reload drops the deleted appointment, so index 0 is now CITA-0002.
        pantalla()->_cargarDatos();
        asentar();
        // The text has to go on matching the statement that changes the state; if that SQL is
        // reworded, the failure no longer happens and this part of the test fails.
        db().injectFailure(u"UPDATE citas_servicio SET estado"_s);
        pulsar(accion(tarjeta(0), u"accionCancelar"_s));
        // Only the start is compared, since what follows comes from the injected error.
        QVERIFY(SnackBar::lastText().startsWith(u"No se pudo cancelar la cita: "_s));
        QCOMPARE(rowText(Agenda::guardada(otra), u"estado"_s), u"programada"_s);
    }

    // "Abrir Orden de Taller": the question, the form with the three-entry prefill, and the
    // day read again once the form closes, saved or not.
    void ordenDesdeLaCita()
    {
        const qint64 id = cita(u"CITA-0004"_s, u"10:00"_s, m_italika, {{u"motivo"_s, u"Ruido al frenar"_s}});
        m_vista.abrir();
        // The answer is set before the click, because the question is asked and answered while the
        // click is being handled.
        Confirmacion::setNextAnswer(false);
        pulsar(accion(tarjeta(), u"accionOrden"_s));
        const Confirmacion::Pregunta pregunta = Confirmacion::ultimaPregunta();
        QCOMPARE(pregunta.titulo, u"Iniciar Orden de Trabajo"_s);
        QCOMPARE(pregunta.texto,
                 u"¿Deseas abrir la recepción de taller para la cita \"CITA-0004\" con el cliente \"Ana Ruiz\"?"_s);
        QCOMPARE(pregunta.cancelar, u"Cancelar"_s);
        QCOMPARE(pregunta.aceptar, u"Abrir Orden"_s);
        // Answering no leaves the calendar on top of the stack, with no form opened over it.
        QCOMPARE(m_vista.pila()->top(), pantalla());

        Confirmacion::setNextAnswer(true);
        pulsar(accion(tarjeta(), u"accionOrden"_s));
        auto *form = qobject_cast<OrdenServicioFormScreen *>(m_vista.pila()->top());
        QVERIFY(form);
        // The prefill carries ids only. Finding whole customer and motorcycle rows here shows that
        // the form looked them up.
        QCOMPARE(rowInt(*form->estado().cliente(), u"id"_s), m_ana);
        QCOMPARE(rowInt(*form->estado().moto(), u"id"_s), m_italika);
        // Folio, service and reason joined as "Cita previa FOLIO: SERVICIO. MOTIVO"; this text
        // arrives under the prefill's "notas" key.
        QCOMPARE(form->estado().diagnostico, u"Cita previa CITA-0004: Sistema de frenos. Ruido al frenar"_s);
        QCOMPARE(form->estado().folio, u"OT-0001"_s);
        QVERIFY(form->estado().motivo.isEmpty()); // no quote folio came with it

        // Changed meanwhile: the closed form brings the day back as stored.
        db().execute(u"UPDATE citas_servicio SET hora_inicio = '10:15' WHERE id = ?"_s, {id});
        // Closes the form without saving, the case in which nothing but the closing itself can set
        // off the reload.
        m_vista.pila()->pop();
        asentar();
        QCOMPARE(m_vista.pila()->top(), pantalla());
        // Only the start was changed in the table. The end is still the 11:00 that cita() worked
        // out from 10:00, hence a 45-minute appointment.
        QCOMPARE(tarjeta()->textos().horario, u"10:15 - 11:00"_s);
        const Row r = Agenda::guardada(id);
        QCOMPARE(rowText(r, u"estado"_s), u"programada"_s);
        // Opening the order form and leaving it neither changes the appointment's state nor links
        // an order to it.
        QVERIFY(!r.contains(u"orden_servicio_id"_s));
    }

    void prefillDeLaOrden_data()
    {
        QTest::addColumn<Row>("datos");
        QTest::addColumn<Row>("prefill");
        // The input also has "id" and "estado", which must not reach the order form: the result
        // has exactly three entries.
        QTest::newRow("con moto y motivo")
            << Row{{u"cliente_id"_s, 7},
                   {u"motocicleta_id"_s, 3},
                   {u"folio"_s, u"CITA-0002"_s},
                   {u"tipo_servicio"_s, u"Afinación completa"_s},
                   {u"motivo"_s, u"Tarda en arrancar"_s},
                   {u"id"_s, 12},
                   {u"estado"_s, u"programada"_s}}
            << Row{{u"cliente_id"_s, 7},
                   {u"motocicleta_id"_s, 3},
                   {u"notas"_s, u"Cita previa CITA-0002: Afinación completa. Tarda en arrancar"_s}};
        // With no motorcycle the key is still there, holding a null, and with no reason the note
        // keeps its closing ". " with nothing after it.
        QTest::newRow("sin moto ni motivo")
            << Row{{u"cliente_id"_s, 7}, {u"folio"_s, u"CITA-0003"_s}, {u"tipo_servicio"_s, u"Sistema eléctrico"_s}}
            << Row{{u"cliente_id"_s, 7},
                   {u"motocicleta_id"_s, QVariant()},
                   {u"notas"_s, u"Cita previa CITA-0003: Sistema eléctrico. "_s}};
    }
    void prefillDeLaOrden()
    {
        QFETCH(Row, datos);
        QFETCH(Row, prefill);
        const Row r = CalendarioDia::prefillOrden(datos);
        // The keys are compared first, so an extra or missing entry shows up as such before the
        // values are looked at.
        QCOMPARE(r.keys(), prefill.keys());
        QCOMPARE(r, prefill);
        // Checks the null on its own, so the result does not depend on how QVariant's equality
        // treats a null against a converted value such as 0.
        QVERIFY(r.value(u"motocicleta_id"_s).isNull() == prefill.value(u"motocicleta_id"_s).isNull());
    }

    // An appointment without motorcycle: the form starts with its customer and no motorcycle.
    void ordenSinMoto()
    {
        cita(u"CITA-0005"_s, u"10:00"_s);
        m_vista.abrir();
        Confirmacion::setNextAnswer(true);
        pulsar(accion(tarjeta(), u"accionOrden"_s));
        auto *form = qobject_cast<OrdenServicioFormScreen *>(m_vista.pila()->top());
        QVERIFY(form);
        QCOMPARE(rowInt(*form->estado().cliente(), u"id"_s), m_ana);
        // Ana does own a motorcycle, created in init(). The form may start with none, but must not
        // quietly pick hers for an appointment that named none.
        QVERIFY(!form->estado().moto() || rowInt(*form->estado().moto(), u"id"_s) != m_italika);
    }

    // The sheet: its header and three options; the cross or a tap outside start nothing.
    void hojaDeRecordatorios()
    {
        cita(u"CITA-0001"_s, u"10:00"_s, m_italika);
        m_vista.abrir();
        RecordatorioCitaSheet *hoja = abrirHoja();
        QVERIFY(hoja);
        QCOMPARE(completo(hoja, u"tituloRecordatorios"_s), u"Recordatorios y Agenda de Cita"_s);
        QCOMPARE(completo(hoja, u"lineaCitaRecordatorios"_s), u"CITA-0001 · Ana Ruiz (Italika FT150)"_s);
        QStringList opciones;
        for (const QString &nombre : {u"opcionCalendarioWindows"_s, u"opcionGoogleCalendar"_s, u"opcionWhatsApp"_s}) {
            auto *fila = hoja->findChild<Pulsable *>(nombre);
            QVERIFY(fila);
            QStringList textos;
            // Collects every label in the option in child order, so the expected strings are
            // "title | explanation". Labels without text are skipped, and elided ones give their
            // full text however narrow the sheet is.
            for (auto *l : fila->findChildren<QLabel *>()) {
                if (auto *e = qobject_cast<EtiquetaElidida *>(l))
                    textos << e->textoCompleto();
                else if (!l->text().isEmpty())
                    textos << l->text();
            }
            opciones << textos.join(u" | "_s);
        }
        QCOMPARE(opciones,
                 (QStringList{u"Guardar en Calendario de Windows / Outlook | Descarga evento .ics con alarma sonora "
                              "programada 30 min antes"_s,
                              u"Sincronizar en Google Calendar | Abre el navegador y sincroniza el recordatorio en tu "
                              "cuenta de Google"_s,
                              u"Enviar WhatsApp al Cliente con Enlace de Alarma | Envía los datos y el link para que "
                              "su celular active la alarma sonora"_s}));
        // It rises from the bottom edge of the window.
        QCOMPARE(hoja->panel()->geometry().bottom(), hoja->rect().bottom());
        foto(hoja, u"recordatorio_sheet"_s);

        pulsar(hoja->findChild<QToolButton *>(u"btnCerrarRecordatorios"_s));
        QVERIFY(!hojaAbierta());
        hoja = abrirHoja();
        // A point near the top left corner is outside the panel, which sits against the bottom
        // edge; the click lands on the sheet itself.
        QTest::mouseClick(hoja, Qt::LeftButton, {}, QPoint(10, 10));
        asentar();
        QVERIFY(!hojaAbierta());
        // Closed by the cross and then by a tap outside, the sheet has opened no link, saved no
        // file and shown no message.
        QVERIFY(m_fakes.linkOpener->launched().isEmpty());
        QVERIFY(m_fakes.printing->savedFiles().isEmpty());
        QVERIFY(SnackBar::log().isEmpty());
    }

    // Each option closes the sheet, then runs on the day calendar, where its messages show.
    void opcionesDeLaHoja()
    {
        cita(u"CITA-0001"_s, u"10:00"_s, m_italika);
        auto *p = m_vista.abrir();

        // The path the fake gives back as the chosen file. It has to be set before the option
        // runs, or the save would have no answer prepared.
        m_fakes.printing->setSaveAnswer(u"/tmp/Cita.ics"_s);
        // Zero means that the sheet was already hidden before the first call to the channel. Each
        // option is measured on the channel it uses: printing for the .ics file, the link opener
        // for the other two.
        QCOMPARE(elegir(u"opcionCalendarioWindows"_s, *m_fakes.printing), 0);
        QVERIFY(!hojaAbierta());
        QCOMPARE(m_fakes.printing->savedFiles().size(), 1);
        // Retries for a while, since the message may come after the click has settled.
        QTRY_COMPARE(SnackBar::lastText(), u"Archivo \"Cita_CITA-0001_Alarma.ics\" listo. Al abrirlo, Windows "
                                           "configurará la alarma sonora 30 min antes de la cita."_s);
        QCOMPARE(SnackBar::log().constLast().durationMs, 5000);
        // The message has to be on the calendar's window; one placed on the sheet would vanish
        // with it.
        QCOMPARE(SnackBar::current()->window(), p->window());

        QCOMPARE(elegir(u"opcionGoogleCalendar"_s, *m_fakes.linkOpener), 0);
        QVERIFY(!hojaAbierta());
        QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 1);
        // Only the fixed start of the link is compared, since the rest is built from the
        // appointment.
        QVERIFY(m_fakes.linkOpener->launched().constLast().startsWith(
            u"https://calendar.google.com/calendar/render?action=TEMPLATE&text="_s));
        // A browser that does not open is told in red, on the day.
        m_fakes.linkOpener->setCanLaunch(false);
        pulsar(abrirHoja()->findChild<Pulsable *>(u"opcionGoogleCalendar"_s));
        QTRY_COMPARE(SnackBar::lastText(), u"No se pudo abrir Google Calendar en este equipo."_s);
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
        QCOMPARE(SnackBar::current()->window(), p->window());
        m_fakes.linkOpener->setCanLaunch(true);

        QCOMPARE(elegir(u"opcionWhatsApp"_s, *m_fakes.linkOpener), 0);
        QVERIFY(!hojaAbierta());
        // One Google link and one WhatsApp link. The attempt refused while setCanLaunch(false) was
        // in force is not among the launched ones.
        QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 2);
        // The stored ten digits 5512345678 are sent with 52 in front.
        QVERIFY(m_fakes.linkOpener->launched().constLast().startsWith(
            u"https://api.whatsapp.com/send?phone=525512345678&"_s));
    }

    // No phone: the number is asked over the day calendar, with the sheet already gone.
    void whatsAppSinTelefono()
    {
        // Overrides the customer columns that cita() fills in for Ana, so both the appointment and
        // the customer behind it lack a phone.
        cita(u"CITA-0001"_s, u"10:00"_s, 0,
             {{u"cliente_id"_s, m_beto}, {u"cliente_nombre"_s, u"Beto Salas"_s}, {u"cliente_telefono"_s, QVariant()}});
        auto *p = m_vista.abrir();
        // First from the sheet, then from the card's own button; both must end in the same dialog
        // over the calendar.
        for (const bool desdeLaHoja : {true, false}) {
            if (desdeLaHoja)
                pulsar(abrirHoja()->findChild<Pulsable *>(u"opcionWhatsApp"_s));
            else
                pulsar(accion(tarjeta(), u"accionWhatsApp"_s));
            SolicitarTelefonoDialog *tel = nullptr;
            // Repeats the search until the dialog exists. The assignment inside the condition
            // keeps the pointer for the lines below.
            QTRY_VERIFY((tel = p->findChild<SolicitarTelefonoDialog *>()) != nullptr);
            // The calendar must own the dialog: as a child of the sheet, which is closed by now,
            // it could not be shown or would be destroyed with it.
            QCOMPARE(tel->parentWidget(), p);
            QVERIFY(!hojaAbierta());
            QTest::keyClicks(tel->findChild<QLineEdit *>(u"campoTelefono"_s), u"5598765432"_s);
            QTest::mouseClick(tel->findChild<QPushButton *>(u"btnEnviarDirecto"_s), Qt::LeftButton);
            QTRY_VERIFY(!m_fakes.linkOpener->launched().isEmpty());
            QVERIFY(m_fakes.linkOpener->launched().constLast().startsWith(
                u"https://api.whatsapp.com/send?phone=525598765432&"_s));
            if (desdeLaHoja) {
                // Sent once: the second time asks first ("no" sends nothing).
                Confirmacion::setNextAnswer(false);
                pulsar(accion(tarjeta(), u"accionWhatsApp"_s));
                QCOMPARE(Confirmacion::ultimaPregunta().texto,
                         u"Ya se envió un recordatorio por WhatsApp de esta cita. ¿Enviarlo de nuevo?"_s);
                // Still 1, the message sent through the sheet: answering no launched nothing.
                QCOMPARE(m_fakes.linkOpener->launched().size(), 1);
                // Clears the mark left by the first sending, so the second pass goes straight to
                // asking for the number instead of meeting the "already sent" question.
                db().execute(u"UPDATE citas_servicio SET recordatorio_enviado = 0"_s);
            }
            asentar();
        }
        // One link per pass. The exact total also rules out a double sending, which the checks on
        // the last link alone would not notice.
        QCOMPARE(m_fakes.linkOpener->launched().size(), 2);
    }

    // The day as the counter sees it, wide and narrow.
    void fotosDelDia()
    {
        // The four cards below mix states, mechanic levels and lengths, from half an hour to an
        // hour and a half, so that the pictures show most variants together.
        const qint64 luis = mecanico(u"Luis Pérez"_s, u"Técnico Maestro"_s);
        Agenda::cita(m_ana, u"CITA-0001"_s, u"09:00"_s, u"10:00"_s, m_pedro, m_italika,
                     {{u"tipo_nivel_mecanico"_s, u"Técnico A"_s},
                      {u"moto_placas"_s, u"ABC-12"_s},
                      {u"estado"_s, u"confirmada"_s}});
        Agenda::cita(m_beto, u"CITA-0002"_s, u"10:30"_s, u"12:00"_s, luis, 0,
                     {{u"cliente_nombre"_s, u"Beto Salas"_s},
                      {u"cliente_telefono"_s, QVariant()},
                      {u"mecanico_nombre"_s, u"Luis Pérez"_s},
                      {u"tipo_nivel_mecanico"_s, u"Técnico Maestro"_s},
                      {u"moto_modelo"_s, u"Bajaj Pulsar NS200"_s},
                      {u"tipo_servicio"_s, u"Afinación completa"_s}});
        // Mechanic id 0 with the name "Taller General" and an empty level: an appointment not
        // assigned to a person.
        Agenda::cita(m_ana, u"CITA-0003"_s, u"12:30"_s, u"13:00"_s, 0, 0,
                     {{u"mecanico_nombre"_s, u"Taller General"_s},
                      {u"tipo_nivel_mecanico"_s, QString()},
                      {u"estado"_s, u"cancelada"_s},
                      {u"moto_modelo"_s, u"Moto"_s},
                      {u"tipo_servicio"_s, u"Diagnóstico por falla / Scanner"_s}});
        Agenda::cita(m_ana, u"CITA-0004"_s, u"16:00"_s, u"17:00"_s, m_pedro, m_italika,
                     {{u"tipo_nivel_mecanico"_s, u"Técnico A"_s}, {u"estado"_s, u"en_taller"_s}});
        auto *p = m_vista.abrir(false, 1280);
        QCOMPARE(tarjetas().size(), 4);
        // The actions fit on one line at this width, and the floating button clears the list.
        const auto *acciones = tarjeta()->findChild<QWidget *>(u"accionesCita"_s);
        // Equal y for the first and last actions means that the row did not wrap.
        QCOMPARE(acciones->findChild<QWidget *>(u"accionCancelar"_s)->y(),
                 acciones->findChild<QWidget *>(u"accionWhatsApp"_s)->y());
        QVERIFY(p->findChild<QPushButton *>(u"btnAgendarCitaFlotante"_s)->isVisible());
        foto(p, u"calendario_dia_1280"_s);
        m_vista.pila()->resize(500, 860);
        asentar();
        // Narrow: the actions wrap, every one still whole inside its card.
        for (TarjetaCita *t : tarjetas()) {
            for (auto *b : t->findChildren<QAbstractButton *>()) {
                // A button's own position is relative to its container, so it is translated to the
                // card's coordinates before being compared with the card's rectangle.
                const QRect r(b->mapTo(t, QPoint(0, 0)), b->size());
                // The button's name goes into the failure message, since the loop visits five
                // actions on each of four cards.
                QVERIFY2(t->rect().contains(r), qPrintable(b->objectName()));
            }
        }
        // A greater y puts the cancel button on a later line than the first action, which proves
        // that the narrow layout did wrap.
        QVERIFY(acciones->findChild<QWidget *>(u"accionCancelar"_s)->y() >
                acciones->findChild<QWidget *>(u"accionWhatsApp"_s)->y());
        foto(p, u"calendario_dia_500"_s);
    }
};

// Supplies main() with the application object that widgets need. The .moc include that follows is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestCalendarioDia)
#include "test_calendario_dia.moc"
