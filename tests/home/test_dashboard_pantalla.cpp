// The dashboard's page: its cards and quick actions by the window's width, the screens they
// open, the alerts sheet, the settings, and its screenshots.

#include "dashboard_fixture.h"

// Checks the dashboard as a user meets it: each test opens it at a chosen business type and window
// width, acts on its widgets, and reads back sizes, opened pages, requested tabs or reload counts.
// Most tests go through the fixture's Pantalla, which records what the page asks of its shell; the
// width class test pushes the real MainScaffold instead, since the sidebar matters there. Database
// changes come before the page is built, so that its first load includes them. Widgets are found
// by object name or property, so renaming one in the screens breaks these tests. Modal windows are
// answered by a timer armed beforehand.
class TestDashboardPantalla : public QObject, protected TableroEnPantalla {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararCaso(); }
    // QtTest runs init() and cleanup() around each data row, not just around each test function.
    // The rows insert sales and update orders and then compare exact amounts, so preparar() has to
    // give each row a fresh start.
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void metricCardsFitTheWidth_data();
    void metricCardsFitTheWidth();
    void quickActionsFollowAResizeWithinTheWidthClass();
    void widthClassIsTheWindows_data();
    void widthClassIsTheWindows();
    void cardsAndActionsOpenTheirScreens_data();
    void cardsAndActionsOpenTheirScreens();
    void alertsSheet();
    void settingsReloadsAndAsksTheShell();
    void screenshots();
};

void TestDashboardPantalla::metricCardsFitTheWidth_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("ancho");
    for (const QString &tipo : {u"taller"_s, u"tienda"_s, u"hibrido"_s}) {
        // Three types by seven widths make 21 rows, named like "taller 360". The pairs 400/599/600
        // and 720/959 put widths close to where a layout may change.
        for (int ancho : {360, 400, 599, 600, 720, 959, 1366})
            QTest::addRow("%s %d", qPrintable(tipo), ancho) << tipo << ancho;
    }
}

void TestDashboardPantalla::metricCardsFitTheWidth()
{
    QFETCH(QString, tipo);
    QFETCH(int, ancho);
    // A shift total far wider than a narrow card at full size.
    DatabaseHelper::instance().database().execute(
        u"INSERT INTO ventas (folio, fecha, subtotal, total, forma_pago, estado) VALUES "
        "('VTA-4', '2025-03-09T10:00:00.000', 1234567.89, 1234567.89, 'Efectivo', 'completada')"_s);
    Pantalla p(tipo, ancho);
    p.stack.resize(ancho, 1500);  // the whole page on the PNG
    const QString png = saveScreenshot(&p.stack, u"inicio_ajuste_%1_%2"_s.arg(tipo).arg(ancho));

    // Nothing is pushed past the window's right edge.
    const auto dentro = [&p](QWidget *w) {
        // QRect::right() is left + width - 1, so a widget that fills a 360 px page ends at 359 and
        // passes the strict comparison.
        const QRect r(w->mapTo(p.home, QPoint(0, 0)), w->size());
        return r.left() >= 0 && r.right() < p.home->width();
    };
    QVERIFY2(dentro(p.home->findChild<QToolButton *>(u"btnSalirInicio"_s)), qPrintable(png));
    auto *fila = p.home->findChild<QWidget *>(u"filaMetricas"_s);
    QVERIFY2(dentro(fila), qPrintable(png));

    // QLabel is itself a QFrame, so a recursive search would also return the labels inside the
    // cards. Direct children gives the cards alone.
    const auto cards = fila->findChildren<QFrame *>(Qt::FindDirectChildrenOnly);
    QVERIFY(cards.size() >= 3);
    for (QFrame *card : cards) {
        // One pixel of difference is allowed because a row's width seldom divides evenly: 100 px
        // over three cards gives 33, 33 and 34.
        QVERIFY2(qAbs(card->width() - cards.first()->width()) <= 1, qPrintable(png));
        // The value on one line, whole, inside its card.
        auto *value = card->findChild<QLabel *>(u"valorMetrica"_s);
        // The next check measures the text as a single line, which says something only while the
        // label does not wrap.
        QVERIFY(!value->wordWrap());
        QVERIFY2(value->fontMetrics().horizontalAdvance(value->text()) <= value->contentsRect().width(),
                 qPrintable(value->text() + u" in "_s + png));
        QVERIFY(card->rect().contains(value->geometry()));
    }
    // The inserted 1,234,567.89 comes on top of the 1,234.50 already in the fixture's data, giving
    // 1,235,802.39. The exact text also shows that the amount was not shortened to fit.
    if (tipo == u"tienda"_s)
        QCOMPARE(p.valor(u"Corte de caja\nacumulado"_s), u"$1,235,802.39"_s);
}

void TestDashboardPantalla::quickActionsFollowAResizeWithinTheWidthClass()
{
    Pantalla p(u"tienda"_s, 1400);
    // Looks the row up at each call instead of keeping a pointer, since a new layout may replace
    // the widget.
    const auto columnas = [&p] { return p.home->findChild<QWidget *>(u"accesosRapidos"_s)->property("columnas").toInt(); };
    QCOMPARE(columnas(), 4);
    // Still the wide layout, but four tiles no longer fit one row.
    p.stack.resize(1100, 900);
    // The new layout may come only after further events, so the column count is polled rather than
    // read once.
    QTRY_COMPARE(columnas(), 2);
    p.stack.resize(1400, 900);
    QTRY_COMPARE(columnas(), 4);
}

void TestDashboardPantalla::widthClassIsTheWindows_data()
{
    QTest::addColumn<int>("ventana");
    QTest::addColumn<bool>("amplio");  // the header holds the search field itself
    // From 900 on the shell's 240 px sidebar takes part of the window.
    QTest::newRow("900") << 900 << false;
    QTest::newRow("959") << 959 << false;
    // The sidebar leaves the page only 960 - 240 = 720 px here, yet the layout must be the wide
    // one. A class taken from the page's own width would fail this row.
    QTest::newRow("960") << 960 << true;
    // The page gets 1199 - 240 = 959 px, one short of the 960 at which the window turns wide.
    QTest::newRow("1199") << 1199 << true;
}

void TestDashboardPantalla::widthClassIsTheWindows()
{
    QFETCH(int, ventana);
    QFETCH(bool, amplio);
    PageStack stack;
    stack.resize(ventana, 800);
    stack.show();
    auto *shell = new MainScaffold;
    stack.push(shell);
    // The shell loads first; its dashboard is asked for only once that has ended.
    QTRY_VERIFY(!shell->cargando());
    // The width expected below subtracts the sidebar, so it has to be showing.
    QVERIFY(shell->sidebarVisible());
    HomeScreen *home = shell->dashboard();
    QCOMPARE(home->width(), ventana - 240);
    // isVisible() is true only if the ancestors are shown too, hence the stack.show() above. The
    // field exists in both classes and is merely hidden in the narrow one.
    const auto campoVisible = [home] { return home->findChild<QLineEdit *>(u"txtBuscar"_s)->isVisible(); };
    QTRY_COMPARE(campoVisible(), amplio);
    // Unlike the field, the button is tested for existence: in the wide class it must not be there
    // at all.
    QCOMPARE(bool(home->findChild<QToolButton *>(u"btnBuscar"_s)), !amplio);
    // The header fits the page beside the sidebar: nothing past its right edge.
    const auto cabe = [home](const QString &nombre) {
        // Maps the widget's last pixel column to the page. A missing widget counts as not fitting,
        // so the polling below can go on while the page is being rebuilt.
        QWidget *w = home->findChild<QWidget *>(nombre);
        return w && w->mapTo(home, QPoint(w->width() - 1, 0)).x() < home->width();
    };
    QTRY_VERIFY(cabe(u"btnSalirInicio"_s));
    QVERIFY(cabe(u"filaMetricas"_s));

    // A resize of the window lays the page out again for the window's new class.
    stack.resize(amplio ? 900 : 1280, 800);
    QTRY_COMPARE(campoVisible(), !amplio);
    stack.resize(ventana, 800);
    QTRY_COMPARE(campoVisible(), amplio);
    saveScreenshot(&stack, u"inicio_con_barra_%1"_s.arg(ventana));
}

void TestDashboardPantalla::cardsAndActionsOpenTheirScreens_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("preparacion");  // statements run before the dashboard opens
    QTest::addColumn<QString>("propiedad");  // "etiqueta" or "titulo" of a card, or "objeto" for an object name
    QTest::addColumn<QString>("valor");
    // The object name of the page opened with its argument after a colon, "tab:<key>",
    // or "dialogo:<object name>" for a dialog.
    QTest::addColumn<QString>("pantalla");
    const QStringList nada;
    QTest::newRow("trabajos") << u"taller"_s << nada << u"etiqueta"_s << u"Trabajos\nen curso"_s << u"tab:servicio"_s;
    QTest::newRow("cotizaciones") << u"taller"_s << nada << u"etiqueta"_s << u"Cotización\npor confirmar"_s
                                  << u"tab:cotizaciones"_s;
    QTest::newRow("citas") << u"taller"_s << nada << u"etiqueta"_s << u"Citas agendadas\npara hoy"_s
                           << u"calendarioServiciosScreen:0"_s;
    QTest::newRow("pedido listo") << u"taller"_s << nada << u"etiqueta"_s << u"Pedido listo\npor entregar"_s
                                  << u"tab:servicio"_s;
    QTest::newRow("ventas") << u"tienda"_s << nada << u"etiqueta"_s << u"Ventas de\nhoy"_s << u"tab:ventas"_s;
    QTest::newRow("corte tarjeta") << u"tienda"_s << nada << u"etiqueta"_s << u"Corte de caja\nacumulado"_s
                                   << u"dialogo:corteCajaDialog"_s;
    QTest::newRow("pedido tienda") << u"tienda"_s << nada << u"etiqueta"_s << u"Pedido\nlisto"_s << u"tab:inventario"_s;
    QTest::newRow("crear cotizacion") << u"tienda"_s << nada << u"titulo"_s << u"Crear cotización"_s
                                      << u"cotizacionFormScreen"_s;
    QTest::newRow("nueva venta") << u"hibrido"_s << nada << u"titulo"_s << u"Nueva venta"_s << u"posScreen"_s;
    QTest::newRow("corte acceso") << u"taller"_s << nada << u"titulo"_s << u"Corte de caja"_s
                                  << u"dialogo:corteCajaDialog"_s;
    QTest::newRow("nueva orden") << u"hibrido"_s << nada << u"titulo"_s << u"Nueva orden de trabajo"_s
                                 << u"ordenServicioFormScreen"_s;
    QTest::newRow("nueva cita") << u"taller"_s << nada << u"titulo"_s << u"Nueva cita"_s << u"calendarioServiciosScreen:1"_s;
    QTest::newRow("aviso pedido listo") << u"taller"_s << nada << u"objeto"_s << u"avisoPedidoListo"_s
                                        << u"ordenServicioDetalleScreen:4"_s;
    // The update leaves no order in 'terminado', so the notice has no single order to open and
    // leads to the tab instead.
    QTest::newRow("aviso sin pedido")
        << u"hibrido"_s << QStringList{u"UPDATE ordenes_servicio SET estado = 'entregado' WHERE estado = 'terminado'"_s}
        << u"objeto"_s << u"avisoPedidoListo"_s << u"tab:servicio"_s;
    QTest::newRow("ver agenda") << u"taller"_s << nada << u"objeto"_s << u"btnVerAgenda"_s
                                << u"calendarioServiciosScreen:0"_s;
    QTest::newRow("catalogo") << u"hibrido"_s << nada << u"objeto"_s << u"btnCatalogoMecanicos"_s
                              << u"mecanicosListScreen"_s;
    QTest::newRow("reciente orden") << u"taller"_s << nada << u"objeto"_s << u"tarjetaReciente"_s
                                    << u"ordenServicioDetalleScreen:4"_s;
    // With the orders marked as deleted, the first recent card is a quotation, and the number
    // after the colon is its id.
    QTest::newRow("reciente cotizacion") << u"tienda"_s << QStringList{u"UPDATE ordenes_servicio SET is_deleted = 1"_s}
                                         << u"objeto"_s << u"tarjetaReciente"_s << u"cotizacionDetalleScreen:4"_s;
    QTest::newRow("sin actividad taller")
        << u"taller"_s
        << QStringList{u"UPDATE ordenes_servicio SET is_deleted = 1"_s, u"UPDATE cotizaciones SET is_deleted = 1"_s}
        << u"objeto"_s << u"tarjetaReciente"_s << u"tab:cotizaciones"_s;
}

void TestDashboardPantalla::cardsAndActionsOpenTheirScreens()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, preparacion);
    QFETCH(QString, propiedad);
    QFETCH(QString, valor);
    QFETCH(QString, pantalla);
    // Must run before Pantalla is built, or the page would show the figures from before the
    // changes.
    for (const QString &sql : std::as_const(preparacion))
        DatabaseHelper::instance().database().execute(sql);
    Pantalla p(tipo, 1280);
    QWidget *card = propiedad == u"objeto"_s ? p.home->findChild<QWidget *>(valor) : p.tarjeta(propiedad, valor);
    QVERIFY2(card, qPrintable(valor));
    // Taken before the tap; both the dialog and the page branch expect exactly one more reload.
    const int antes = p.home->recargas();

    if (pantalla.startsWith(u"dialogo:"_s)) {
        // The dialog is answered as it shows; a sale made meanwhile changes the figures,
        // so the reload after it rebuilds the page the tapped card was on.
        QString abierto;
        // Armed before the tap, because the tap may not return until the dialog closes. A QVERIFY
        // that fails in here leaves only the lambda; abierto then stays empty and the comparison
        // below fails the test.
        QTimer::singleShot(0, p.home, [&abierto] {
            auto *dialog = qobject_cast<CorteCajaDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            abierto = dialog->objectName();
            DatabaseHelper::instance().database().execute(
                u"INSERT INTO ventas (folio, fecha, subtotal, total, forma_pago, estado) VALUES "
                "('VTA-5', '2025-03-09T11:00:00.000', 100, 100, 'Efectivo', 'completada')"_s);
            dialog->findChild<QPushButton *>(u"btnCerrar"_s)->click();
        });
        pulsar(card);
        // mid(8) drops "dialogo:", so "dialogo:corteCajaDialog" is compared as "corteCajaDialog".
        QTRY_COMPARE(abierto, pantalla.mid(8));
        // The reload may delete the tapped card, so card must not be used from here on.
        QTRY_COMPARE(p.home->recargas(), antes + 1);
        QVERIFY(!QApplication::activeModalWidget());
        // The sale made while the dialog was open is counted: 1,234.50 + 100 = 1,334.50.
        if (tipo == u"tienda"_s)
            QCOMPARE(p.valor(u"Corte de caja\nacumulado"_s), u"$1,334.50"_s);
        return;
    }

    pulsar(card);
    if (pantalla.startsWith(u"tab:"_s)) {
        // mid(4) drops "tab:". Comparing the whole list shows that one tab was asked for, once,
        // and the depth that no page was pushed.
        QCOMPARE(p.tabs, QStringList{pantalla.mid(4)});
        QCOMPARE(p.stack.depth(), 1);
        return;
    }
    QWidget *page = p.stack.top();
    // Rebuilds the notation of the data rows: a calendar opened for a new appointment gives
    // "calendarioServiciosScreen:1", order 4 gives "ordenServicioDetalleScreen:4", and other pages
    // keep their bare name.
    QString abierta = page->objectName();
    if (auto *calendario = qobject_cast<CalendarioServiciosScreen *>(page))
        abierta += u":"_s + QString::number(int(calendario->abrirNuevaCita()));
    else if (auto *orden = qobject_cast<OrdenServicioDetalleScreen *>(page))
        abierta += u":"_s + QString::number(orden->ordenId());
    else if (auto *cotizacion = qobject_cast<CotizacionDetalleScreen *>(page))
        abierta += u":"_s + QString::number(cotizacion->cotizacionId());
    QCOMPARE(abierta, pantalla);
    QVERIFY(p.stack.pop());
    QCOMPARE(p.home->recargas(), antes + 1);  // what was done there shows at once
}

void TestDashboardPantalla::alertsSheet()
{
    Pantalla p(u"tienda"_s, 1280);
    QStringList titulos;
    // The call that opens the sheet returns only after it closes, so the titles are read and the
    // sheet closed from inside its event loop. Without close() the test would hang there.
    QTimer::singleShot(0, [&titulos] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        for (auto *label : modal->findChildren<QLabel *>(u"tituloAlerta"_s))
            titulos << label->text();
        modal->close();
    });
    p.home->_mostrarModalNotificaciones();
    // Low stock and due credit accounts are not alerts of this sheet.
    QCOMPARE(titulos, (QStringList{u"2 trabajos en curso en taller"_s, u"3 citas programadas para hoy"_s,
                                   u"2 cotizaciones pendientes"_s}));
    // The badge: a plain dot for 5 pending.
    auto *badge = p.home->findChild<QLabel *>(u"insigniaAlertas"_s);
    QVERIFY(badge);
    QCOMPARE(badge->text(), QString());

    // A "tienda" has no "servicio" tab: the tap only closes the sheet and hands the key on,
    // which the shell ignores.
    QTimer::singleShot(0, [] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        auto lines = modal->findChildren<QFrame *>(u"lineaAlerta"_s);
        QVERIFY(!lines.isEmpty());
        // The first line is the one about jobs in progress, whose key is "servicio". Nothing else
        // closes the sheet this time, so the tap has to.
        pulsar(lines.first());
    });
    p.home->_mostrarModalNotificaciones();
    QCOMPARE(p.tabs, QStringList{u"servicio"_s});

    // make_unique alone would build the new environment while the old one still exists; reset()
    // ends the old one first.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    Pantalla vacia(u"taller"_s, 1280);
    QTimer::singleShot(0, [&titulos] {
        // The list still holds the three titles of the first sheet.
        titulos.clear();
        QWidget *modal = QApplication::activeModalWidget();
        for (auto *label : modal->findChildren<QLabel *>(u"tituloAlerta"_s))
            titulos << label->text();
        modal->close();
    });
    vacia.home->_mostrarModalNotificaciones();
    QCOMPARE(titulos, QStringList{u"Todo al día en tu negocio"_s});
    // With nothing pending there is no badge widget at all, whereas above it existed without text.
    QVERIFY(!vacia.home->findChild<QLabel *>(u"insigniaAlertas"_s));
}

void TestDashboardPantalla::settingsReloadsAndAsksTheShell()
{
    Pantalla p(u"taller"_s, 1280);
    const int antes = p.home->recargas();
    QTest::mouseClick(p.home->findChild<QToolButton *>(u"btnConfiguracion"_s), Qt::LeftButton);
    QCOMPARE(p.stack.top()->objectName(), u"configuracionGeneralScreen"_s);
    QVERIFY(p.stack.pop());
    QCOMPARE(p.home->recargas(), antes + 1);
    // Leaving the settings has two separate effects: the page reloads its own figures and the
    // shell is asked once to reload the configuration.
    QCOMPARE(p.recargasConfig, 1);

    // The answer is set before the click, because the click is what brings up the confirmation.
    Confirmacion::setNextAnswer(true);
    QTest::mouseClick(p.home->findChild<QToolButton *>(u"btnSalirInicio"_s), Qt::LeftButton);
    QCOMPARE(g_salida, 0);
}

void TestDashboardPantalla::screenshots()
{
    for (const QString &tipo : {u"taller"_s, u"tienda"_s, u"hibrido"_s}) {
        for (int ancho : {1366, 420}) {
            Pantalla p(tipo, ancho);
            // This only tells 1366 from 420; it is not the limit the page itself uses, which lies
            // at 960.
            const bool amplio = ancho > 600;
            const QString png = saveScreenshot(&p.stack, u"inicio_%1_%2"_s.arg(tipo, amplio ? u"amplio"_s : u"angosto"_s));
            // QImage is null when the file is missing or cannot be read as an image, so this
            // proves the screenshot was really written.
            QVERIFY2(!QImage(png).isNull(), qPrintable(png));
            // The header of the width class: the search field when wide, its button otherwise.
            QCOMPARE(p.home->findChild<QLineEdit *>(u"txtBuscar"_s)->isVisible(), amplio);
            QCOMPARE(bool(p.home->findChild<QToolButton *>(u"btnBuscar"_s)), !amplio);
            // A "tienda" has one slogan for both widths; the other two types share a longer one
            // when wide and a shorter one when narrow.
            const QString lema = tipo == u"tienda"_s ? u"Tu mostrador, al día."_s
                                 : amplio            ? u"Tu taller, al día y bajo control."_s
                                                     : u"Tu taller al día y en orden"_s;
            QCOMPARE(p.home->findChild<EtiquetaElidida *>(u"lema"_s)->textoCompleto(), lema);
        }
    }
}

// Provides main() with a QApplication. The class has Q_OBJECT in a .cpp file, so its moc output
// must be included after it.
QTEST_MAIN(TestDashboardPantalla)
#include "test_dashboard_pantalla.moc"
