// The quote list: counts over every quote, the quoted sum of those shown, search and chips,
// the actions each state offers, and the conversion into an order from a card.

#include "cotizaciones_pantalla.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "features/cotizaciones/presentation/cotizaciones_list_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace CotPrueba;

// Drives the quote list screen by pressing its buttons and typing in its search field, then
// compares card data, counts and visible buttons. A test creates its quotes first and calls
// abrir() afterwards, because the screen shows what it loaded and not what is written later;
// several tests write behind its back to check just that. abrir() keeps the screen in m_lista,
// which tarjetas(), tarjeta() and metrica() dereference, so those helpers are usable only after
// it. The environment in m_e holds the screen stack and the fakes that record print jobs and
// opened links.
class TestCotizacionesList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, whereas init() and cleanup() run around each test function
    // and each of its data rows.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup() { m_e.terminar(); }

    void vacia();
    void metricasYFiltros();
    void busqueda_data();
    void busqueda();
    void accionesPorEstado_data();
    void accionesPorEstado();
    void aTallerConvierte();
    void aTallerRechazadaPorLaTienda();
    void borradaEntreTanto();
    void venderAbreLaVenta();
    void tarjetasPorTandas();
    void teclado();

private:
    CotizacionesListScreen *abrir(int ancho = 1280);
    // Searches the widget tree at every call, so the result reflects cards added or refilled since
    // the last call.
    QList<QFrame *> tarjetas() const;
    QFrame *tarjeta(qint64 id) const;
    // Returns the text as displayed, so the expected values include the currency sign, thousands
    // separator and decimals.
    QString metrica(const QString &nombre) const { return texto(m_lista->findChild<QFrame *>(nombre), u"valor"_s); }
    void sembrar();
    Entorno m_e;
    CotizacionesListScreen *m_lista = nullptr;
    qint64 m_ana = 0;
    qint64 m_bujia = 0;
    // Filled by sembrar() and keyed by the exact spelling of the state; "convertida" and
    // "Convertida" are two entries with two different quotes.
    QMap<QString, qint64> m_ids;
};

// Gives each test one customer and one part with five pieces. The phone number is read back from a
// card in metricasYFiltros(), and the five pieces become three in aTallerConvierte().
void TestCotizacionesList::init()
{
    m_e.iniciar();
    m_ana = cliente(u"Ana López"_s, u"555-1234"_s);
    m_bujia = producto(u"BUJ-1"_s, 5);
}

CotizacionesListScreen *TestCotizacionesList::abrir(int ancho)
{
    m_lista = m_e.abrir(new CotizacionesListScreen, ancho);
    return m_lista;
}

QList<QFrame *> TestCotizacionesList::tarjetas() const
{
    return m_lista->findChildren<QFrame *>(u"tarjetaCotizacion"_s);
}

// Finds a card by the quote id stored as a property on its frame. It returns null when the filter
// leaves the quote out, and also when the quote matches but its batch of cards has not been built
// yet.
QFrame *TestCotizacionesList::tarjeta(qint64 id) const
{
    for (QFrame *f : tarjetas())
        if (f->property("cotizacionId").toLongLong() == id)
            return f;
    return nullptr;
}

// Creates seven quotes that differ in state, covering both spellings of converted. The Aceptada
// one totals 1000 and the other six 510 each. The order of creation matters: "pendiente" comes
// last, so it must head a list sorted newest first. A change in the number, the owners or the
// totals here shifts the counts expected in metricasYFiltros() and busqueda().
void TestCotizacionesList::sembrar()
{
    // The only motorcycle in the set. Its model and plate serve the search rows, one of which must
    // match and the other must not.
    const qint64 italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    const qint64 beto = cliente(u"Beto Ruiz"_s);
    m_ids[u"borrador"_s] = cotizacion(m_ana, u"borrador"_s, m_bujia, {{u"motocicleta_id"_s, italika}});
    m_ids[u"Enviada"_s] = cotizacion(beto, u"Enviada"_s);
    m_ids[u"Aceptada"_s] = cotizacion(m_ana, u"Aceptada"_s, 0, {{u"total"_s, 1000.0}});
    m_ids[u"convertida"_s] = cotizacion(m_ana, u"convertida"_s);
    m_ids[u"Convertida"_s] = cotizacion(beto, u"Convertida"_s);
    m_ids[u"Rechazada"_s] = cotizacion(beto, u"Rechazada"_s);
    // A date that cannot be parsed, so that the card has to cope with it by leaving the date out.
    m_ids[u"pendiente"_s] = cotizacion(m_ana, u"pendiente"_s, 0, {{u"fecha"_s, u"ayer"_s}});
}

void TestCotizacionesList::vacia()
{
    abrir();
    QCOMPARE(texto(m_lista, u"vacioTitulo"_s), u"No hay cotizaciones registradas"_s);
    QCOMPARE(texto(m_lista, u"vacioTexto"_s), u"Crea presupuestos formales para clientes, añade refacciones o mano de "
                                              "obra y compártelos por WhatsApp o PDF."_s);
    // isVisibleTo() asks whether the button would show if the list did, so the answer does not
    // depend on the window itself being on screen. With no quotes at all the button inside the
    // empty message replaces the floating one.
    QVERIFY(m_lista->findChild<QPushButton *>(u"vacioNuevaCotizacion"_s)->isVisibleTo(m_lista));
    QVERIFY(!m_lista->findChild<QPushButton *>(u"flotanteNuevaCotizacion"_s)->isVisibleTo(m_lista));
    QCOMPARE(metrica(u"metricaTotal"_s), u"0"_s);
    QCOMPARE(metrica(u"metricaPendientes"_s), u"0"_s);
    QCOMPARE(metrica(u"metricaAceptadas"_s), u"0"_s);
    QCOMPARE(metrica(u"metricaCotizado"_s), u"$0.00"_s);
    saveScreenshot(m_e.stack, u"cotizaciones_lista_vacia"_s);
    pulsar(m_lista, u"vacioNuevaCotizacion"_s);
    QVERIFY(qobject_cast<CotizacionFormScreen *>(m_e.stack->top()));
}

void TestCotizacionesList::metricasYFiltros()
{
    sembrar();
    abrir();
    QCOMPARE(tarjetas().size(), 7);
    QCOMPARE(metrica(u"metricaTotal"_s), u"7"_s);
    QCOMPARE(metrica(u"metricaPendientes"_s), u"3"_s); // borrador, Enviada, pendiente
    QCOMPARE(metrica(u"metricaAceptadas"_s), u"3"_s);  // Aceptada and both converted
    // Six quotes of 510 make 3,060, and the accepted one adds 1,000.
    QCOMPARE(metrica(u"metricaCotizado"_s), u"$4,060.00"_s);
    QVERIFY(m_lista->findChild<QPushButton *>(u"flotanteNuevaCotizacion"_s)->isVisibleTo(m_lista));
    // Newest first; the unreadable date shows no date line; the badge in capitals, in the state's colour.
    QCOMPARE(tarjetas().constFirst()->property("cotizacionId").toLongLong(), m_ids[u"pendiente"_s]);
    // A null QString compares equal to an empty one, so the check only asks that no date text
    // comes back.
    QCOMPARE(dato(tarjeta(m_ids[u"pendiente"_s]), "fecha"), QString());
    QCOMPARE(dato(tarjeta(m_ids[u"borrador"_s]), "fecha"), u"09/03/2025"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"borrador"_s]), "moto"), u"Italika FT150"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"borrador"_s]), "cliente"), u"Ana López"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"borrador"_s]), "telefono"), u"☎ 555-1234"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"Enviada"_s]), "moto"), QString());
    QCOMPARE(dato(tarjeta(m_ids[u"Aceptada"_s]), "total"), u"$1,000.00"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"Convertida"_s]), "badgeEstado"), u"CONVERTIDA"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"convertida"_s]), "colorEstado"), u"7c3aed"_s);
    QCOMPARE(dato(tarjeta(m_ids[u"pendiente"_s]), "colorEstado"), u"d97706"_s);
    saveScreenshot(m_e.stack, u"cotizaciones_lista_1280"_s);

    // Only "Cotizado" follows the chip; both converted spellings match "Convertida".
    pulsar(m_lista, u"chipConvertida"_s);
    QCOMPARE(tarjetas().size(), 2);
    QCOMPARE(metrica(u"metricaTotal"_s), u"7"_s);
    // Two quotes of 510. The total above stays at seven because it is not narrowed by the chip.
    QCOMPARE(metrica(u"metricaCotizado"_s), u"$1,020.00"_s);
    // Each chip replaces the one before: were the two filters combined, no card would be left
    // instead of one.
    pulsar(m_lista, u"chipBorrador"_s); // "pendiente" is listed only under "Todas"
    QCOMPARE(tarjetas().size(), 1);
    // Writes to the database without telling the screen. The next two checks then tell the loaded
    // state of this quote (Rechazada, one card) from the stored one (Aceptada, no card).
    db().update(u"cotizaciones"_s, Row{{u"estado"_s, u"Aceptada"_s}}, u"id = ?"_s, {m_ids[u"Rechazada"_s]});
    pulsar(m_lista, u"chipRechazada"_s);
    QCOMPARE(tarjetas().size(), 1); // the list is as loaded until a reload
    // The reload keeps the chosen chip, which is why the list becomes empty and not full again.
    pulsar(m_lista, u"btnActualizarCotizaciones"_s);
    QCOMPARE(tarjetas().size(), 0);
    QCOMPARE(texto(m_lista, u"vacioTitulo"_s), u"Sin resultados para el filtro"_s);
    // With a chip but no search term the title differs from that of an empty database, while the
    // text below it is the same; a search term brings its own text, as busqueda() checks.
    QVERIFY(texto(m_lista, u"vacioTexto"_s).startsWith(u"Crea presupuestos"_s));
    // The reverse of vacia(): quotes exist, only none match, so the floating button stays and the
    // one in the message is hidden.
    QVERIFY(!m_lista->findChild<QPushButton *>(u"vacioNuevaCotizacion"_s)->isVisibleTo(m_lista));
    QVERIFY(m_lista->findChild<QPushButton *>(u"flotanteNuevaCotizacion"_s)->isVisibleTo(m_lista));
    // The three counted before plus the quote changed from Rechazada.
    QCOMPARE(metrica(u"metricaAceptadas"_s), u"4"_s);

    pulsar(m_lista, u"chipTodas"_s);
    m_e.stack->resize(500, 860);
    asentar();
    // At a width of 500 the quoted sum gives up its place; it was readable at 1280.
    QVERIFY(!m_lista->findChild<QFrame *>(u"metricaCotizado"_s)->isVisibleTo(m_lista));
    saveScreenshot(m_e.stack, u"cotizaciones_lista_500"_s);
}

// The counts follow from sembrar(): Beto owns three of the seven quotes (Enviada, Convertida and
// Rechazada), and one quote has a motorcycle. The last column matters only where the count is
// zero.
void TestCotizacionesList::busqueda_data()
{
    QTest::addColumn<QString>("termino");
    QTest::addColumn<int>("cuantas");
    QTest::addColumn<QString>("vacio");
    QTest::newRow("folio con blancos y en minúsculas") << u" cot-0001 "_s << 1 << QString();
    QTest::newRow("cliente") << u"BETO"_s << 3 << QString();
    QTest::newRow("modelo") << u"italika"_s << 1 << QString();
    // This plate belongs to the same motorcycle whose model matches in the row above, so zero
    // results show that the plate is left out of the search.
    QTest::newRow("placas: no se buscan") << u"ABC-12"_s << 0
                                          << u"Intenta con otro término o borra la búsqueda para ver todas las cotizaciones."_s;
}

void TestCotizacionesList::busqueda()
{
    QFETCH(QString, termino);
    QFETCH(int, cuantas);
    QFETCH(QString, vacio);
    sembrar();
    abrir();
    auto *campo = m_lista->findChild<QLineEdit *>(u"busquedaCotizaciones"_s);
    QTest::keyClicks(campo, termino);
    asentar();
    QCOMPARE(tarjetas().size(), cuantas);
    QCOMPARE(metrica(u"metricaTotal"_s), u"7"_s);
    if (cuantas == 0) {
        QCOMPARE(texto(m_lista, u"vacioTitulo"_s), u"Sin resultados para el filtro"_s);
        QCOMPARE(texto(m_lista, u"vacioTexto"_s), vacio);
        QCOMPARE(metrica(u"metricaCotizado"_s), u"$0.00"_s);
    }
    // clear() changes the text without any key press, so the list must follow the text itself and
    // not just typing.
    campo->clear();
    asentar();
    QCOMPARE(tarjetas().size(), 7);
}

// The expected names are compared as an ordered list, so they must stand in the order in which
// findChildren() returns the buttons. A rejected quote can still be edited but not sold or sent to
// the workshop; a converted one, in either spelling, can only be printed or shared.
void TestCotizacionesList::accionesPorEstado_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("acciones");
    const QStringList todas{u"accionEditar"_s, u"accionPDF"_s, u"accionWhatsApp"_s, u"accionVender"_s,
                            u"accionATaller"_s};
    QTest::newRow("borrador") << u"borrador"_s << todas;
    QTest::newRow("pendiente") << u"pendiente"_s << todas;
    QTest::newRow("Rechazada") << u"Rechazada"_s << QStringList{u"accionEditar"_s, u"accionPDF"_s, u"accionWhatsApp"_s};
    QTest::newRow("convertida") << u"convertida"_s << QStringList{u"accionPDF"_s, u"accionWhatsApp"_s};
    QTest::newRow("Convertida") << u"Convertida"_s << QStringList{u"accionPDF"_s, u"accionWhatsApp"_s};
}

void TestCotizacionesList::accionesPorEstado()
{
    QFETCH(QString, estado);
    QFETCH(QStringList, acciones);
    const qint64 id = cotizacion(m_ana, estado);
    abrir();
    QStringList vistas;
    for (QPushButton *b : tarjeta(id)->findChild<QFrame *>(u"barraAcciones"_s)->findChildren<QPushButton *>())
        if (b->isVisibleTo(m_lista))
            vistas << b->objectName();
    QCOMPARE(vistas, acciones);

    // PDF reads the quote afresh and prints it through the dialog.
    pulsar(tarjeta(id), u"accionPDF"_s);
    QCOMPARE(m_e.fakes.printing->jobs().size(), 1);
    // The quote is the only one in this row's database, hence the first folio.
    QVERIFY(m_e.fakes.printing->jobs().constFirst().jobName.startsWith(u"COT-0001"_s));
}

void TestCotizacionesList::aTallerConvierte()
{
    const qint64 id = cotizacion(m_ana, u"Aceptada"_s, m_bujia);
    abrir();
    // The answer has to be set before the press, because the question is asked while the press is
    // handled. Declining must leave both the state and the current screen as they were.
    Confirmacion::setNextAnswer(false);
    pulsar(tarjeta(id), u"accionATaller"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().aceptar, u"Confirmar y Crear"_s);
    QCOMPARE(estadoDe(id), u"Aceptada"_s);
    QCOMPARE(m_e.stack->top(), m_lista);

    Confirmacion::setNextAnswer(true);
    pulsar(tarjeta(id), u"accionATaller"_s);
    QCOMPARE(estadoDe(id), u"convertida"_s);
    QCOMPARE(SnackBar::log().constFirst().text, u"¡Orden de trabajo creada y refacciones descontadas del inventario!"_s);
    auto *detalle = qobject_cast<OrdenServicioDetalleScreen *>(m_e.stack->top());
    QVERIFY(detalle);
    const Row orden = db().rawQuery(u"SELECT * FROM ordenes_servicio"_s).value(0);
    QCOMPARE(rowInt(orden, u"cotizacion_id"_s), id);
    QCOMPARE(rowText(orden, u"estado"_s), u"en_proceso"_s);
    // The order carries over the total of the quote.
    QCOMPARE(rowDouble(orden, u"total"_s), 510.0);
    // Two of five pieces leave stock, recorded as one movement and not one per piece.
    QCOMPARE(stock(m_bujia), 3.0);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos WHERE producto_id = ?"_s, {m_bujia}).toInt(), 1);
    // Back on the list, reloaded: the quote is converted and offers no more conversions.
    m_e.stack->pop();
    asentar(6);
    QVERIFY(!tarjeta(id)->findChild<QPushButton *>(u"accionATaller"_s)->isVisibleTo(m_lista));
    QCOMPARE(dato(tarjeta(id), "badgeEstado"), u"CONVERTIDA"_s);
}

void TestCotizacionesList::aTallerRechazadaPorLaTienda()
{
    // Converted elsewhere after the list was loaded: the store refuses and nothing is written.
    const qint64 id = cotizacion(m_ana, u"enviada"_s, m_bujia);
    abrir();
    helper().cotizaciones().convertirCotizacionAOrden(id);
    // Taken after the first conversion, so it already includes that conversion's effects and shows
    // only what the refused press would add. The card still holds the state loaded earlier and
    // therefore still offers the action.
    const QString antes = foto();
    Confirmacion::setNextAnswer(true);
    pulsar(tarjeta(id), u"accionATaller"_s);
    QCOMPARE(foto(), antes);
    QCOMPARE(SnackBar::lastText(), u"Error al convertir: Esta cotización ya fue convertida previamente."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(m_e.stack->top(), m_lista);
}

// The card outlives its quote. Each action listed must find the quote gone and stay on the list,
// without printing or opening a link.
void TestCotizacionesList::borradaEntreTanto()
{
    const qint64 id = cotizacion(m_ana, u"enviada"_s);
    abrir();
    helper().cotizaciones().deleteCotizacion(id);
    for (const QString &accion : {u"accionEditar"_s, u"accionPDF"_s, u"accionWhatsApp"_s, u"accionVender"_s}) {
        pulsar(tarjeta(id), accion);
        QCOMPARE(m_e.stack->top(), m_lista);
    }
    QVERIFY(m_e.fakes.printing->jobs().isEmpty());
    QVERIFY(m_e.fakes.linkOpener->launched().isEmpty());
}

void TestCotizacionesList::venderAbreLaVenta()
{
    const qint64 id = cotizacion(m_ana, u"enviada"_s, m_bujia);
    abrir();
    pulsar(tarjeta(id), u"accionVender"_s);
    QVERIFY(qobject_cast<PosScreen *>(m_e.stack->top()));
    QCOMPARE(estadoDe(id), u"enviada"_s); // leaving without a sale changes nothing
    m_e.stack->pop();
    asentar(6);
    QCOMPARE(m_e.stack->top(), m_lista);
    QVERIFY(tarjeta(id));

    // The card opens the detail.
    tarjeta(id)->findChild<QWidget *>(u"abrirDetalle"_s);
    QTest::mouseClick(tarjeta(id)->findChild<QWidget *>(u"abrirDetalle"_s), Qt::LeftButton);
    asentar(6);
    auto *detalle = qobject_cast<CotizacionDetalleScreen *>(m_e.stack->top());
    QVERIFY(detalle);
    // Row ids here are qint64 while the screen returns an int, so the cast gives both sides one
    // type.
    QCOMPARE(detalle->cotizacionId(), int(id));
}

// Separates the quotes that match, given by mostradas(), from the cards built so far. The 25
// quotes must be enough for two full batches, so kTanda can be at most 12 unless the loop creates
// more.
void TestCotizacionesList::tarjetasPorTandas()
{
    for (int i = 0; i < 25; ++i)
        cotizacion(m_ana, u"enviada"_s);
    abrir();
    QCOMPARE(m_lista->mostradas().size(), 25);
    QCOMPARE(tarjetas().size(), CotizacionesListScreen::kTanda);
    auto *barra = m_lista->findChild<QScrollArea *>(u"listaCotizaciones"_s)->verticalScrollBar();
    // Reaching the end of the scroll range is what makes the list build its next batch.
    barra->setValue(barra->maximum());
    asentar();
    QCOMPARE(tarjetas().size(), 2 * CotizacionesListScreen::kTanda);
    QCOMPARE(metrica(u"metricaCotizado"_s), u"$12,750.00"_s); // over every quote shown, built or not

    // The cards are refilled at each keystroke: those of the longer list do not linger.
    auto *campo = m_lista->findChild<QLineEdit *>(u"busquedaCotizaciones"_s);
    // Typing passes through longer results: "cot-00" still matches all 25 folios, "cot-000"
    // matches nine, and the full term one.
    QTest::keyClicks(campo, u"cot-0003"_s);
    asentar();
    QCOMPARE(tarjetas().size(), 1);
    QCOMPARE(dato(tarjetas().constFirst(), "folio"), u"COT-0003"_s);
    QVERIFY(tarjetas().constFirst()->isVisibleTo(m_lista));
    campo->clear();
    asentar();
    // Clearing the search starts again with one batch, although two had been built before it.
    QCOMPARE(tarjetas().size(), CotizacionesListScreen::kTanda);
    QCOMPARE(dato(tarjetas().constFirst(), "folio"), u"COT-0025"_s);
    for (QFrame *f : tarjetas())
        QVERIFY(f->isVisibleTo(m_lista));
}

void TestCotizacionesList::teclado()
{
    const qint64 primera = cotizacion(m_ana, u"enviada"_s);
    // Converted on purpose: its edit button is hidden, so the first action that Tab can reach is
    // the PDF one.
    const qint64 segunda = cotizacion(m_ana, u"convertida"_s);
    abrir();
    // The card's upper part takes the focus; Tab goes on to its actions, Space presses one.
    auto *cabeza = tarjeta(segunda)->findChild<QWidget *>(u"abrirDetalle"_s);
    cabeza->setFocus(Qt::TabFocusReason);
    // Checked before any key is sent, so that a lost focus fails here and not as a missing print
    // job later.
    QVERIFY(cabeza->hasFocus());
    QTest::keyClick(cabeza, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tarjeta(segunda)->findChild<QPushButton *>(u"accionPDF"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    asentar(4);
    QCOMPARE(m_e.fakes.printing->jobs().size(), 1);
    // Enter on the upper part opens the quote it shows.
    tarjeta(primera)->findChild<QWidget *>(u"abrirDetalle"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    asentar(6);
    auto *detalle = qobject_cast<CotizacionDetalleScreen *>(m_e.stack->top());
    QVERIFY(detalle);
    QCOMPARE(detalle->cotizacionId(), int(primera));
}

// Creates a QApplication, which the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCotizacionesList)
#include "test_cotizaciones_list.moc"
