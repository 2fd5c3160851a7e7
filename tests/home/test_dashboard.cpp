// The dashboard's figures: what it counts, its refresh, what a failed read keeps and says,
// and rows edited between reloads.

#include "dashboard_fixture.h"

// Checks the dashboard page from a seeded database through to the text drawn on its cards. A test
// usually changes rows or injects a read failure, builds a Pantalla around a HomeScreen, moves the
// fixture's clock m_reloj by hand, and compares the loaded DatosDashboard and the labels with
// literal values. Some tests call DashboardDatos::cargar directly, to check the service without
// the page. The order of steps matters: an injected failure waits for the next matching statement
// and is used up by it, and an edit to the database shows only after the clock reaches a reload.
class TestDashboard : public QObject, protected TableroEnPantalla {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararCaso(); }
    // QtTest runs init and cleanup around every data row, not once per test function, so inserts
    // and updates made by one row do not reach the next.
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    // QtTest pairs slots by name: figures_data builds the table first, then figures runs once per
    // row. A renamed test must keep its _data twin in step or it loses its rows.
    void figures_data();
    void figures();
    void emptyShop();
    void refreshSchedule();
    void failedReadKeepsTheFigures_data();
    void failedReadKeepsTheFigures();
    void firstReadFailedShowsNoFigures();
    void countsFoldLetterCase_data();
    void countsFoldLetterCase();
    void readyOrderStateIgnoresLetterCase_data();
    void readyOrderStateIgnoresLetterCase();
    void recentJobIsStillInTheShop_data();
    void recentJobIsStillInTheShop();
    void editedRowsRedrawAtTheNextReload_data();
    void editedRowsRedrawAtTheNextReload();
    void searchFieldKeepsFocusAcrossReloads();
};

// Each row gives a shop type, a page width and the cards expected at that width, in order. The two
// lists run in parallel: valores.at(i) is the figure of the card named etiquetas.at(i). The line
// breaks inside the names count, because cards are looked up by the exact text.
void TestDashboard::figures_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QStringList>("etiquetas");
    QTest::addColumn<QStringList>("valores");
    const QStringList taller{u"Trabajos\nen curso"_s, u"Cotización\npor confirmar"_s, u"Citas agendadas\npara hoy"_s,
                             u"Pedido listo\npor entregar"_s};
    QTest::newRow("taller amplio") << u"taller"_s << 1280 << taller << QStringList{u"2"_s, u"2"_s, u"3"_s, u"2"_s};
    // At 599 the workshop loses its appointments card, so index 2 is left out of both lists. The
    // hybrid row at 600 still has all four cards, one step above that width.
    QTest::newRow("taller angosto") << u"taller"_s << 599 << QStringList{taller.at(0), taller.at(1), taller.at(3)}
                                    << QStringList{u"2"_s, u"2"_s, u"2"_s};
    QTest::newRow("hibrido mediano") << u"hibrido"_s << 600 << taller << QStringList{u"2"_s, u"2"_s, u"3"_s, u"2"_s};
    const QStringList tienda{u"Ventas de\nhoy"_s, u"Corte de caja\nacumulado"_s, u"Pedido\nlisto"_s};
    QTest::newRow("tienda amplio") << u"tienda"_s << 1280 << tienda << QStringList{u"1"_s, u"$1,234.50"_s, u"2"_s};
    // The shop's three cards fit even at 420, so the narrow and wide rows expect the same lists.
    QTest::newRow("tienda angosto") << u"tienda"_s << 420 << tienda << QStringList{u"1"_s, u"$1,234.50"_s, u"2"_s};
}

void TestDashboard::figures()
{
    QFETCH(QString, tipo);
    QFETCH(int, ancho);
    QFETCH(QStringList, etiquetas);
    QFETCH(QStringList, valores);
    Pantalla p(tipo, ancho);
    // The whole list is compared first, so a missing, extra or reordered card fails here before
    // any value is looked up by name.
    QCOMPARE(p.etiquetas(), etiquetas);
    for (int i = 0; i < etiquetas.size(); ++i)
        QCOMPARE(p.valor(etiquetas.at(i)), valores.at(i));

    // From here on the checks do not depend on the width: the loaded data is the same whether or
    // not a card is drawn for it. At 599 numCitasHoy is still 3 though its card is gone.
    const DatosDashboard &d = p.home->datos();
    QCOMPARE(d.numCitasHoy, 3);  // the cancelled one counts, tomorrow's does not
    QCOMPARE(rowText(d.citasHoy.at(0), u"hora_inicio"_s), u"09:30"_s);
    QStringList tecnicos;
    for (const Row &row : d.tecnicosActivos)
        tecnicos << rowText(row, u"nombre"_s);
    // The order is part of the check, and it is not alphabetical: Beto comes ahead of Ari. The
    // panel draws just the first part of this list, so the order decides who is seen.
    QCOMPARE(tecnicos, (QStringList{u"Beto"_s, u"Ari"_s, u"Carla"_s, u"Zoe"_s}));
    QCOMPARE(rowText(*d.pedidoListo, u"folio"_s), u"OT-0004"_s);
    // The newest order still in the shop: the delivered and the cancelled ones are not "en curso".
    QCOMPARE(rowText(*d.trabajoReciente, u"folio"_s), u"OT-0004"_s);
    QVERIFY(d.recienteEsOrden);
    // The row kept for the recent job must come without the fotos_recepcion column, so a query
    // changed to select every column would fail here.
    QVERIFY(!d.trabajoReciente->contains(u"fotos_recepcion"_s));
    const bool taller = tipo != u"tienda"_s;
    // The same seeded sales give 1 for the shop and 0 for the workshop and hybrid types, so the
    // shift's sales are filled in for the shop type alone.
    QCOMPARE(d.ventasTurno, taller ? 0 : 1);
    QCOMPARE(bool(p.home->findChild<QWidget *>(u"panelCitas"_s)), taller);
    // EtiquetaElidida may draw a shortened text, so the full text is compared and the result does
    // not hang on the width of the row.
    QCOMPARE(p.home->findChild<EtiquetaElidida *>(u"lineaReciente2"_s)->textoCompleto(), u"[Listo para Entrega] · Honda Cargo 150"_s);
    if (taller) {
        QCOMPARE(p.home->findChild<QLabel *>(u"tituloCitas"_s)->text(), u"Citas de Hoy (3)"_s);
        // The panel is a short view of longer lists: of 3 appointments 2 are drawn, and of 4
        // mechanics 3 are. The title still gives the full count of 3.
        QCOMPARE(p.home->findChildren<QWidget *>(u"citaMini"_s).size(), 2);
        QCOMPARE(p.home->findChildren<QWidget *>(u"tecnicoMini"_s).size(), 3);
        QCOMPARE(p.home->findChild<EtiquetaElidida *>(u"lineaAviso"_s)->textoCompleto(),
                 u"OT-0004 · Luis Gómez (Honda Cargo 150) · $1,003.00"_s);
    }
}

void TestDashboard::emptyShop()
{
    // The old environment has to go before the new one is built. With the assignment alone,
    // make_unique would run first, two environments would exist at once, and the old one would be
    // torn down after the new one was set up.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();  // a fresh, empty database
    Pantalla p(u"tienda"_s, 1280);
    const DatosDashboard &d = p.home->datos();
    // Counts do not go below zero, so one sum equal to 0 stands for all five being 0.
    QCOMPARE(d.trabajosEnCurso + d.cotizacionesPorConfirmar + d.numCitasHoy + d.pedidosListos + d.ventasTurno, 0);
    QCOMPARE(d.totalTurno, 0.0);
    QVERIFY(!d.pedidoListo && !d.trabajoReciente);
    QCOMPARE(p.valor(u"Corte de caja\nacumulado"_s), u"$0.00"_s);
    QCOMPARE(p.home->findChild<EtiquetaElidida *>(u"lineaReciente2"_s)->textoCompleto(), u"Realiza una venta en caja"_s);
    // With no job to open, a click on the recent card asks for the sales tab instead, in line with
    // the hint the card shows.
    pulsar(p.home->findChild<QWidget *>(u"tarjetaReciente"_s));
    QCOMPARE(p.tabs, QStringList{u"ventas"_s});
}

// Walks the clock through the reload times. Each edge is tested from both sides where it matters:
// nothing at 299 ms and a reload at 300, nothing at 3,999 ms and a reload at 4,000. After that the
// reloads come every 4 s.
void TestDashboard::refreshSchedule()
{
    Pantalla p(u"taller"_s, 1280);
    QCOMPARE(p.home->recargas(), 1);  // at creation
    m_reloj->avanzar(299);
    QCOMPARE(p.home->recargas(), 1);
    m_reloj->avanzar(1);
    QCOMPARE(p.home->recargas(), 2);  // 300 ms
    // The steps add up from creation: 300 + 900 = 1,200 ms, then 2,799 + 1 more makes 4,000.
    m_reloj->avanzar(900);
    QCOMPARE(p.home->recargas(), 3);  // 1,200 ms
    m_reloj->avanzar(2799);
    QCOMPARE(p.home->recargas(), 3);
    m_reloj->avanzar(1);
    QCOMPARE(p.home->recargas(), 4);  // 4 s
    m_reloj->avanzar(8000);
    QCOMPARE(p.home->recargas(), 6);  // 8 s and 12 s

    // A new order shows at the next tick.
    DatabaseHelper::instance().database().execute(
        u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES ('OT-0100', 1, 'x', 'diagnostico')"_s);
    m_reloj->avanzar(4000);
    QCOMPARE(p.valor(u"Trabajos\nen curso"_s), u"3"_s);

    // A screen opened from the dashboard reloads it when it closes.
    const int antes = p.home->recargas();
    pulsar(p.tarjeta(u"titulo"_s, u"Crear cotización"_s));
    QCOMPARE(p.stack.top()->objectName(), u"cotizacionFormScreen"_s);
    QVERIFY(p.stack.pop());
    // The clock has not moved since the count was taken, so the extra reload can come only from
    // opening and closing the form, not from a timer.
    QCOMPARE(p.home->recargas(), antes + 1);

    // Once the shell drops the page nothing fires any more.
    QVERIFY(m_reloj->pendientes() > 0);
    // The QPointer turns null when the page is destroyed. The wait below lets the event loop run,
    // so a deferred deletion is accepted too.
    QPointer<HomeScreen> home = p.home;
    p.stack.resetTo(new QWidget);
    QTRY_VERIFY(!home);
    QCOMPARE(m_reloj->pendientes(), 0);
    // A reload would take this failure on itself; none runs, so it is still waiting.
    Database &db = DatabaseHelper::instance().database();
    db.injectFailure(u"FROM ordenes_servicio"_s);
    // 20 s would cover five of the 4 s reloads, enough for a leftover timer to show itself.
    m_reloj->avanzar(20000);
    // The query throws because the injected failure is still there. Had a reload run, it would
    // have used the failure up and this read would succeed.
    QVERIFY_THROWS_EXCEPTION(DbError, db.rawQuery(u"SELECT id FROM ordenes_servicio"_s));
}

// One row for each query that may fail. The fragments are pieces of the service's SQL, so
// rewording a statement there means updating its fragment here.
void TestDashboard::failedReadKeepsTheFigures_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("fragmento");  // the statement that fails holds this text
    QTest::addColumn<QString>("etiqueta");   // a card whose figure the new row changes
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("despues");
    const QString curso = u"Trabajos\nen curso"_s;
    // The card to watch need not belong to the failing query. The new order moves this one from 2
    // to 3, so a run that refreshed some figures and not others would be caught.
    QTest::newRow("conteo por estado") << u"taller"_s << u"tabla = 'ordenes_servicio'"_s << curso << u"2"_s << u"3"_s;
    QTest::newRow("cotizaciones") << u"taller"_s << u"tabla = 'cotizaciones'"_s << curso << u"2"_s << u"3"_s;
    QTest::newRow("citas de hoy") << u"taller"_s << u"FROM citas_servicio"_s << curso << u"2"_s << u"3"_s;
    QTest::newRow("tecnicos") << u"hibrido"_s << u"FROM mecanicos"_s << curso << u"2"_s << u"3"_s;
    QTest::newRow("pedido listo") << u"taller"_s << u"COLLATE NOCASE"_s << curso << u"2"_s << u"3"_s;
    QTest::newRow("trabajo reciente") << u"taller"_s << u"ifnull(lower(o.estado)"_s << curso << u"2"_s << u"3"_s;
    // The shop type has no card for work in progress, so the sale is watched instead: 1,234.50 +
    // 100 = 1,334.50.
    QTest::newRow("ventas del turno") << u"tienda"_s << u"FROM ventas"_s << u"Corte de caja\nacumulado"_s
                                      << u"$1,234.50"_s << u"$1,334.50"_s;
}

// A run that fails on any one query keeps every figure of the last good run on screen,
// says they were not refreshed, and logs SQLite's own words without showing them.
void TestDashboard::failedReadKeepsTheFigures()
{
    QFETCH(QString, tipo);
    QFETCH(QString, fragmento);
    QFETCH(QString, etiqueta);
    QFETCH(QString, antes);
    QFETCH(QString, despues);
    Database &db = DatabaseHelper::instance().database();
    // Straight to the service: a failed read throws, it never comes back as zeros.
    db.injectFailure(fragmento);
    // This also proves that the fragment matches a statement run for this shop type. The call uses
    // the failure up, so the page built next loads normally.
    QVERIFY_THROWS_EXCEPTION(DbError, DashboardDatos::cargar(db, tipo, u"2025-03-09"_s));

    Pantalla p(tipo, 1280);
    auto *marca = p.home->findChild<QLabel *>(u"marcaSinActualizar"_s);
    QVERIFY(!marca->isVisible());
    QVERIFY(p.home->findChild<QLabel *>(u"estadoInicio"_s)->isVisible());
    // A copy, not a reference: the page's own data may be replaced by the reload, and the old
    // figures are needed for the comparison.
    const DatosDashboard previas = p.home->datos();
    QCOMPARE(p.valor(etiqueta), antes);

    // Both rows are inserted whatever the shop type, so that one test body serves the workshop
    // cards and the shop's till alike.
    db.execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES ('OT-0100', 1, 'x', 'diagnostico')"_s);
    db.execute(u"INSERT INTO ventas (folio, fecha, subtotal, total, forma_pago, estado) VALUES "
               "('VTA-5', '2025-03-09T11:00:00.000', 100, 100, 'Efectivo', 'completada')"_s);
    db.injectFailure(fragmento);
    // Must be set before the clock moves, as the warning is logged during the reload. QtTest fails
    // the test if the message does not arrive, so this line also checks that the cause is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^No se pudieron leer las cifras del tablero: .*disk I/O error"_s));
    m_reloj->avanzar(HomeScreen::kPrimeraRecargaMs);
    QVERIFY(p.home->sinActualizar());
    // The whole record is compared, not just the watched card, so a figure from a query that ran
    // before the failing one cannot slip in.
    QVERIFY(p.home->datos() == previas);
    QCOMPARE(p.valor(etiqueta), antes);
    QVERIFY(marca->isVisible());
    QCOMPARE(marca->text(), u"Sin actualizar: no se pudo leer la base de datos."_s);
    QVERIFY(!p.home->findChild<QLabel *>(u"estadoInicio"_s)->isVisible());
    // The cause belongs in the log. No text on the page may carry it.
    for (const QString &texto : textosEnPantalla(p.home))
        QVERIFY2(!texto.contains(u"disk I/O"_s), qPrintable(texto));
    if (QTest::currentDataTag() == QByteArray("conteo por estado"))
        saveScreenshot(&p.stack, u"inicio_sin_actualizar"_s);

    // The next good run shows the new figures and drops the mark.
    m_reloj->avanzar(HomeScreen::kSegundaRecargaMs - HomeScreen::kPrimeraRecargaMs);
    QVERIFY(!p.home->sinActualizar());
    QCOMPARE(p.valor(etiqueta), despues);
    QVERIFY(!marca->isVisible());
    QVERIFY(p.home->findChild<QLabel *>(u"estadoInicio"_s)->isVisible());
}

// Nothing read at all: no zeros, no "nothing to do", and the alerts sheet says so too.
void TestDashboard::firstReadFailedShowsNoFigures()
{
    // Injected before the page exists, so the load made at creation takes it and there are no
    // earlier figures to fall back on.
    DatabaseHelper::instance().database().injectFailure(u"tabla = 'ordenes_servicio'"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^No se pudieron leer las cifras del tablero"_s));
    Pantalla p(u"taller"_s, 1280);
    QVERIFY(p.home->sinActualizar());
    // A dash stands for "not known". A 0 here would read as a real count.
    QCOMPARE(p.valor(u"Trabajos\nen curso"_s), u"—"_s);
    QCOMPARE(p.valor(u"Pedido listo\npor entregar"_s), u"—"_s);
    QVERIFY(!p.home->findChild<QWidget *>(u"tarjetaReciente"_s));
    QVERIFY(!p.home->findChild<QWidget *>(u"panelCitas"_s));
    QVERIFY(!p.home->findChild<QWidget *>(u"avisoPedidoListo"_s));
    // The shortcuts need no figures, so the page stays usable after a failed load.
    QVERIFY(p.home->findChild<QWidget *>(u"accesosRapidos"_s));
    QStringList titulos;
    bool marcada = false;
    // The sheet is modal and holds up the call that opens it, so the look inside is queued
    // beforehand and runs in the sheet's own event loop. It must close the sheet, or the call
    // would not return. The captured locals outlive it for the same reason.
    QTimer::singleShot(0, [&titulos, &marcada] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        for (auto *label : modal->findChildren<QLabel *>(u"tituloAlerta"_s))
            titulos << label->text();
        marcada = bool(modal->findChild<QLabel *>(u"marcaSinActualizar"_s));
        modal->close();
    });
    p.home->_mostrarModalNotificaciones();
    QVERIFY(titulos.isEmpty());
    // An empty title list would also result if the lambda had not run. The flag starts false and
    // is set only inside it, so this check rules that out.
    QVERIFY(marcada);

    // The next reload succeeds and builds the panels missing so far, with no action by the user.
    m_reloj->avanzar(HomeScreen::kPrimeraRecargaMs);
    QCOMPARE(p.valor(u"Trabajos\nen curso"_s), u"2"_s);
    QVERIFY(p.home->findChild<QWidget *>(u"tarjetaReciente"_s));
    QVERIFY(!p.home->findChild<QLabel *>(u"marcaSinActualizar"_s)->isVisible());
}

// Each row lists the states of extra orders and quotes, then the totals expected with the seeded
// ones included.
void TestDashboard::countsFoldLetterCase_data()
{
    QTest::addColumn<QStringList>("ordenes");
    QTest::addColumn<QStringList>("cotizaciones");
    QTest::addColumn<int>("enCurso");
    QTest::addColumn<int>("listos");
    QTest::addColumn<int>("porConfirmar");
    // Added to the seeded shop: 2 in progress, 2 ready, 2 quotes to confirm.
    QTest::newRow("nada más") << QStringList{} << QStringList{} << 2 << 2 << 2;
    // Three spellings of one state are three groups in storage, yet they add to one card: 2 + 3 =
    // 5.
    QTest::newRow("una fase en tres formas")
        << QStringList{u"RECEPCION"_s, u"Recepcion"_s, u"recepcion"_s} << QStringList{} << 5 << 2 << 2;
    // Four of these orders are in progress (2 + 4 = 6) and two are finished (2 + 2 = 4), while the
    // delivered and cancelled ones add to neither. Of the quotes, draft, pending and sent count (2
    // + 3 = 5), and approved and rejected do not.
    QTest::newRow("cada fase mezclada")
        << QStringList{u"Diagnostico"_s, u"EN_PROCESO"_s, u"En_Reparacion"_s, u"Espera_Refacciones"_s,
                       u"TERMINADO"_s, u"Terminado"_s, u"Entregado"_s, u"CANCELADO"_s}
        << QStringList{u"BORRADOR"_s, u"Pendiente"_s, u"ENVIADA"_s, u"Aprobada"_s, u"Rechazada"_s} << 6 << 4 << 5;
    // Only letter case is folded. An accent, a space at either end or a plural makes another
    // state, which no card counts, so the totals stay at 2.
    QTest::newRow("parecidos no cuentan")
        << QStringList{u"recepción"_s, u" terminado"_s, u"terminados"_s} << QStringList{u"borrador "_s, u"envíada"_s}
        << 2 << 2 << 2;
}

// The counts group by the stored state and fold it afterwards: every spelling of a state
// adds to the same card.
void TestDashboard::countsFoldLetterCase()
{
    QFETCH(QStringList, ordenes);
    QFETCH(QStringList, cotizaciones);
    QFETCH(int, enCurso);
    QFETCH(int, listos);
    QFETCH(int, porConfirmar);
    Database &db = DatabaseHelper::instance().database();
    // The index keeps the folios apart: OT-200, OT-201 and so on.
    for (qsizetype i = 0; i < ordenes.size(); ++i)
        db.execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES (?, 1, 'x', ?)"_s,
                   {u"OT-%1"_s.arg(200 + i), ordenes.at(i)});
    for (qsizetype i = 0; i < cotizaciones.size(); ++i)
        db.execute(u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado) VALUES (?, 1, 'x', 0, ?)"_s,
                   {u"COT-%1"_s.arg(200 + i), cotizaciones.at(i)});
    // Straight to the service, as the folding happens there and no page is needed to see it.
    const DatosDashboard datos = DashboardDatos::cargar(db, u"taller"_s, u"2025-03-09"_s);
    QCOMPARE(datos.trabajosEnCurso, enCurso);
    QCOMPARE(datos.pedidosListos, listos);
    QCOMPARE(datos.cotizacionesPorConfirmar, porConfirmar);
}

void TestDashboard::readyOrderStateIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("estado");
    QTest::newRow("lower case") << u"terminado"_s;
    QTest::newRow("capitalised") << u"Terminado"_s;
    QTest::newRow("upper case") << u"TERMINADO"_s;
}

void TestDashboard::readyOrderStateIgnoresLetterCase()
{
    QFETCH(QString, estado);
    // The newest finished order, in whatever letter case its state was stored, is the
    // one the notice shows, as it is one of those counted.
    DatabaseHelper::instance().database().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE folio = 'OT-0004'"_s,
                                                  {estado});
    Pantalla p(u"taller"_s, 1280);
    // OT-0004 is already one of the two ready orders, so respelling its state must leave the count
    // at 2. A count of 1 would mean that the spelling was lost.
    QCOMPARE(p.home->datos().pedidosListos, 2);
    // Checked before the row is dereferenced below, so a missing order is a failed test and not a
    // crash.
    QVERIFY(p.home->datos().pedidoListo);
    QCOMPARE(rowText(*p.home->datos().pedidoListo, u"folio"_s), u"OT-0004"_s);
    QCOMPARE(p.home->findChild<EtiquetaElidida *>(u"lineaAviso"_s)->textoCompleto(),
             u"OT-0004 · Luis Gómez (Honda Cargo 150) · $1,003.00"_s);
}

// Rows with a finished state expect the older OT-0004, because the new order is passed over. The
// others expect the new OT-0007 with its state written out in brackets.
void TestDashboard::recentJobIsStillInTheShop_data()
{
    QTest::addColumn<QString>("estado");    // of a new, newest order
    QTest::addColumn<QString>("folio");     // the recent job shown
    QTest::addColumn<QString>("linea");     // its second line
    const QString listo = u"[Listo para Entrega] · Honda Cargo 150"_s;
    // Delivered and cancelled orders, in any letter case, are not work in progress.
    QTest::newRow("entregada") << u"entregado"_s << u"OT-0004"_s << listo;
    QTest::newRow("Entregado") << u"Entregado"_s << u"OT-0004"_s << listo;
    QTest::newRow("CANCELADO") << u"CANCELADO"_s << u"OT-0004"_s << listo;
    // Every other state is shown by its name, never by its code.
    QTest::newRow("vacío es recepción") << QString() << u"OT-0007"_s << u"[Recepción] · Italika FT150"_s;
    // This code and the next share one label, so both must be mapped to it.
    QTest::newRow("en_proceso") << u"en_proceso"_s << u"OT-0007"_s << u"[En Reparación] · Italika FT150"_s;
    QTest::newRow("en_reparacion") << u"en_reparacion"_s << u"OT-0007"_s
                                   << u"[En Reparación] · Italika FT150"_s;
    // Mixed case in storage still finds the label.
    QTest::newRow("espera") << u"Espera_Refacciones"_s << u"OT-0007"_s
                            << u"[Espera Refacciones] · Italika FT150"_s;
    // A state with no label falls back to its own code in upper case, so an unfamiliar value is
    // still visible on the card.
    QTest::newRow("desconocido") << u"en_garantia"_s << u"OT-0007"_s << u"[EN_GARANTIA] · Italika FT150"_s;
}

void TestDashboard::recentJobIsStillInTheShop()
{
    QFETCH(QString, estado);
    QFETCH(QString, folio);
    QFETCH(QString, linea);
    DatabaseHelper::instance().database().execute(
        u"INSERT INTO ordenes_servicio (folio, cliente_id, motocicleta_id, fecha_ingreso, estado, total) "
        "VALUES ('OT-0007', 1, 1, '2025-03-02T10:00:00.000', ?, 10)"_s,
        {estado.isNull() ? u""_s : estado});
    Pantalla p(u"taller"_s, 1280);
    QVERIFY(p.home->datos().recienteEsOrden);
    QCOMPARE(rowText(*p.home->datos().trabajoReciente, u"folio"_s), folio);
    QCOMPARE(p.home->findChild<EtiquetaElidida *>(u"lineaReciente2"_s)->textoCompleto(), linea);

    // With every order delivered or cancelled, the newest quote stands there instead.
    DatabaseHelper::instance().database().execute(
        u"UPDATE ordenes_servicio SET estado = 'entregado' WHERE lower(estado) <> 'cancelado'"_s);
    // The update left no order in the shop, since cancelled ones keep their state and the rest
    // became delivered. The page learns of it at this reload.
    m_reloj->avanzar(HomeScreen::kPrimeraRecargaMs);
    // trabajoReciente now holds a quote in the same field, and recienteEsOrden is what tells the
    // two apart. Code reading the row has to look at the flag first.
    QVERIFY(!p.home->datos().recienteEsOrden);
    QCOMPARE(rowText(*p.home->datos().trabajoReciente, u"folio"_s), u"COT-0004"_s);
    QCOMPARE(p.home->datos().trabajosEnCurso, 0);
}

// None of these edits changes a count, so the page must compare the contents of the rows to notice
// them. Comparing the totals alone would leave old text on screen.
void TestDashboard::editedRowsRedrawAtTheNextReload_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("objeto");  // the first label of that name on the page
    QTest::addColumn<QString>("esperado");
    QTest::newRow("appointment model") << u"UPDATE citas_servicio SET moto_modelo = 'Vento Lithium' WHERE folio = 'CITA-0002'"_s
                                       << u"lineaCita"_s << u"Vento Lithium (Luis Gómez)"_s;
    QTest::newRow("appointment customer")
        << u"UPDATE citas_servicio SET cliente_nombre = 'Luis G. Ruiz' WHERE folio = 'CITA-0002'"_s << u"lineaCita"_s
        << u"Honda Cargo 150 (Luis G. Ruiz)"_s;
    QTest::newRow("appointment service")
        << u"UPDATE citas_servicio SET tipo_servicio = 'Cambio de aceite' WHERE folio = 'CITA-0002'"_s
        << u"servicioCita"_s << u"Cambio de aceite"_s;
    // The label checked is the first on the page, so the new time must keep this appointment at
    // the head of the day's list.
    QTest::newRow("appointment time") << u"UPDATE citas_servicio SET hora_inicio = '09:45' WHERE folio = 'CITA-0002'"_s
                                      << u"horaCita"_s << u"09:45"_s;
    QTest::newRow("ready order folio") << u"UPDATE ordenes_servicio SET folio = 'OT-0404' WHERE folio = 'OT-0004'"_s
                                       << u"lineaAviso"_s << u"OT-0404 · Luis Gómez (Honda Cargo 150) · $1,003.00"_s;
    // The edit is to the motorcycle, not to the order, so the comparison has to cover joined
    // columns too.
    QTest::newRow("ready order model") << u"UPDATE motocicletas SET marca_modelo = 'Honda CB190R' WHERE id = 2"_s
                                       << u"lineaAviso"_s << u"OT-0004 · Luis Gómez (Honda CB190R) · $1,003.00"_s;
    // The same edit as the ready order's folio row, looked at in the other place where that order
    // appears.
    QTest::newRow("recent job folio") << u"UPDATE ordenes_servicio SET folio = 'OT-0404' WHERE folio = 'OT-0004'"_s
                                      << u"lineaReciente1"_s << u"Luis Gómez · OT-0404"_s;
    QTest::newRow("recent job total") << u"UPDATE ordenes_servicio SET total = 2500 WHERE folio = 'OT-0004'"_s
                                      << u"totalReciente"_s << u"$2,500.00"_s;
    QTest::newRow("mechanic name") << u"UPDATE mecanicos SET nombre = 'Roberto' WHERE nombre = 'Beto'"_s
                                   << u"nombreTecnico"_s << u"Roberto"_s;
}

void TestDashboard::editedRowsRedrawAtTheNextReload()
{
    QFETCH(QString, sql);
    QFETCH(QString, objeto);
    QFETCH(QString, esperado);
    Pantalla p(u"taller"_s, 1280);
    // The label is looked up on each call because a reload may replace it. An elided label gives
    // its full text, and a missing one gives a marker that appears in the failure message instead
    // of a null access.
    const auto texto = [&p, &objeto] {
        auto *label = p.home->findChild<QLabel *>(objeto);
        if (auto *elidida = dynamic_cast<EtiquetaElidida *>(label))
            return elidida->textoCompleto();
        return label ? label->text() : u"(sin etiqueta)"_s;
    };
    const QString antes = texto();
    // If the seeded text already matched, the final comparison would pass without any redraw.
    QVERIFY(antes != esperado);

    // A reload that finds nothing new keeps the page as it is.
    QPointer<QWidget> cuerpo = p.home->findChild<QWidget *>(u"cuerpoInicio"_s);
    m_reloj->avanzar(HomeScreen::kPrimeraRecargaMs);
    // The QPointer would be null had the body been rebuilt, so this shows that the very same
    // widget is still in place.
    QVERIFY(cuerpo);

    DatabaseHelper::instance().database().execute(sql);
    m_reloj->avanzar(HomeScreen::kSegundaRecargaMs - HomeScreen::kPrimeraRecargaMs);
    QCOMPARE(texto(), esperado);
}

void TestDashboard::searchFieldKeepsFocusAcrossReloads()
{
    Pantalla p(u"taller"_s, 1280);
    // A field has keyboard focus only in the active window, so the test waits for that before it
    // sets the focus.
    p.stack.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.stack));
    auto *campo = p.home->findChild<QLineEdit *>(u"txtBuscar"_s);
    QVERIFY(campo && campo->isVisible());
    campo->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(campo, u"honda cargo"_s);
    // A negative length selects backwards: from position 5 to 2, which leaves the cursor at 2. A
    // plain left-to-right selection would end at 5 and could not show whether the cursor's side
    // was kept.
    campo->setSelection(5, -3);  // "nda" of "honda", the cursor before it
    QVERIFY(campo->hasFocus());

    // New figures rebuild the header (its badge) and the body while the user types.
    DatabaseHelper::instance().database().execute(
        u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES ('OT-0100', 1, 'x', 'diagnostico')"_s);
    QPointer<QWidget> cuerpo = p.home->findChild<QWidget *>(u"cuerpoInicio"_s);
    m_reloj->avanzar(HomeScreen::kPrimeraRecargaMs);
    QVERIFY(!cuerpo);  // it was rebuilt
    QCOMPARE(p.valor(u"Trabajos\nen curso"_s), u"3"_s);

    // The field must be the same widget and still hold the focus, not a new one with the text
    // copied in. It comes first because a failure here stops the test before campo is used again.
    QCOMPARE(QApplication::focusWidget(), campo);
    QCOMPARE(campo->text(), u"honda cargo"_s);
    QCOMPARE(campo->selectedText(), u"nda"_s);
    QCOMPARE(campo->cursorPosition(), 2);
    // Sent to whatever has the focus, as real typing would be. The letter replaces the selected
    // "nda": "ho" + "N" + " cargo".
    QTest::keyClicks(QApplication::focusWidget(), u"N"_s);
    QCOMPARE(campo->text(), u"hoN cargo"_s);
}

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
