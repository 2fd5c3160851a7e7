// The quote detail: what it shows (totals and their fallbacks, the margin row, photos, an
// unreadable date), the refusals for a converted quote, the state menu, the delete, and both
// conversions with their dialogs.

#include "cotizaciones_pantalla.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "theme/app_theme.h"

#include <QBuffer>
#include <QImage>
#include <QToolButton>

using namespace CotPrueba;

namespace {
// A small image as bare base64 text, the form in which the tests put photos into a quote's JSON
// list.
QString png()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}
} // namespace

// Each test gets a fresh environment with one customer and one product, and opens the screen
// through abrir, which also sets m_d. Where a button is hidden or a refusal is the point, the
// screen's underscored methods are called directly; elsewhere the test presses the button.
class TestCotizacionDetalle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup() { m_e.terminar(); }

    void muestra();
    void totalesSinLineas_data();
    void totalesSinLineas();
    void convertidaRechazaTodo_data();
    void convertidaRechazaTodo();
    void laTiendaRechazaLoQueLaPantallaNoSabia();
    void estadoYEliminar();
    void convertirEnOrden();
    void convertirEnVenta();
    void noEncontrada();

private:
    CotizacionDetalleScreen *abrir(qint64 id, int ancho = 1280);
    // Visibility is judged relative to the screen, so the state of the window does not matter. A
    // widget that was never built counts as not visible, so a negated check passes both for a
    // hidden one and for an absent one.
    bool visible(const QString &nombre) const
    {
        auto *w = m_d->findChild<QWidget *>(nombre);
        return w && w->isVisibleTo(m_d);
    }
    Entorno m_e;
    // Borrowed, and not reset by cleanup: use it only after abrir in the same test and while the
    // screen is still on the stack.
    CotizacionDetalleScreen *m_d = nullptr;
    qint64 m_ana = 0;
    qint64 m_bujia = 0;
};

void TestCotizacionDetalle::init()
{
    m_e.iniciar();
    m_ana = cliente(u"Ana López"_s, u"555-1234"_s);
    // The stock of 5 is the starting point for the stock checks in both conversions.
    m_bujia = producto(u"BUJ-1"_s, 5);
}

CotizacionDetalleScreen *TestCotizacionDetalle::abrir(qint64 id, int ancho)
{
    m_d = m_e.abrir(new CotizacionDetalleScreen(int(id)), ancho);
    return m_d;
}

void TestCotizacionDetalle::muestra()
{
    const qint64 italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    db().update(u"motocicletas"_s, Row{{u"anio"_s, 2022}}, u"id = ?"_s, {italika});
    const QString foto = png();
    // The list holds an empty string, a photo, the number 7 and the photo again. Only the two
    // photos may count, which is the "(2)" looked for below.
    const qint64 id = cotizacion(m_ana, u"Enviada"_s, m_bujia,
                                 {{u"motocicleta_id"_s, italika},
                                  {u"fotos"_s, QString(u"[\"\", \""_s + foto + u"\", 7, \""_s + foto + u"\"]"_s)}});
    db().update(u"productos"_s, Row{{u"compatibilidad"_s, u"Italika FT150"_s}}, u"id = ?"_s, {m_bujia});
    abrir(id);
    // The environment starts without quotes, so the first one stored gets number 1.
    QCOMPARE(texto(m_d, u"folio"_s), u"COT-0001"_s);
    QCOMPARE(texto(m_d, u"fecha"_s), u"Fecha: 09/03/2025 10:30"_s);
    QCOMPARE(texto(m_d, u"badgeEstado"_s), u"ENVIADA"_s);
    QCOMPARE(texto(m_d, u"cliente"_s), u"Ana López"_s);
    QCOMPARE(texto(m_d, u"telefono"_s), u"555-1234"_s);
    QCOMPARE(texto(m_d, u"moto"_s), u"Italika FT150 (2022) - Placas: ABC-12"_s);
    QCOMPARE(texto(m_d, u"conteoElementos"_s), u"2 elementos"_s);
    QCOMPARE(texto(m_d->findChild<QWidget *>(u"lineaRefaccion"_s), u"detalle"_s),
             u"2.0 x $80.00 (SKU: BUJ-1)"_s);
    QCOMPARE(texto(m_d, u"totalRefacciones"_s), u"$160.00"_s);
    QCOMPARE(texto(m_d, u"totalManoObra"_s), u"$350.00"_s);
    QCOMPARE(texto(m_d, u"totalGeneral"_s), u"$510.00"_s);
    QCOMPARE(texto(m_d, u"costoEstimado"_s), u"Costo estim: $100.00"_s);
    // (510 − 100) / 510 = 0.8039, shown with one decimal. Labour counts as sale with no cost of
    // its own.
    QCOMPARE(texto(m_d, u"margen"_s), u"Margen: 80.4%"_s);
    QCOMPARE(texto(m_d, u"notas"_s), u"Incluye garantía"_s);
    bool conteo = false;
    for (QLabel *l : m_d->findChild<QWidget *>(u"fotosCotizacion"_s)->findChildren<QLabel *>())
        conteo = conteo || l->text() == u"Fotos y Evidencias (2)"_s;
    QVERIFY(conteo);
    QVERIFY(visible(u"btnOrdenTrabajo"_s));
    QVERIFY(visible(u"btnVentaMostrador"_s));
    QVERIFY(visible(u"btnEditar"_s));
    saveScreenshot(m_e.stack, u"cotizacion_detalle_1280"_s);
    m_e.stack->resize(500, 900);
    asentar();
    saveScreenshot(m_e.stack, u"cotizacion_detalle_500"_s);

    // The three documents leave with the quote as loaded.
    m_d->findChild<QToolButton *>(u"btnPdf"_s)->click();
    asentar();
    m_d->findChild<QToolButton *>(u"btnTicket"_s)->click();
    asentar();
    // One job from the PDF button and one from the ticket button.
    QCOMPARE(m_e.fakes.printing->jobs().size(), 2);
}

void TestCotizacionDetalle::totalesSinLineas_data()
{
    QTest::addColumn<Row>("columnas");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("conMargen");
    QTest::addColumn<QString>("margen");
    // A cost of 0 means no margin label at all, so the expected text stays empty and is not
    // compared.
    QTest::newRow("costo 0: sin fila") << Row{{u"costo_refacciones"_s, 0.0}} << u"Fecha: 09/03/2025 10:30"_s << false
                                       << QString();
    // (1000 − 600) / 1000 = 40%. Parts and labour are still stored as 160 and 350, so this also
    // shows that the margin rests on the total column: their sum of 510 would give a negative one.
    QTest::newRow("1000 y 600: 40.0%") << Row{{u"total"_s, 1000.0}, {u"costo_refacciones"_s, 600.0}}
                                       << u"Fecha: 09/03/2025 10:30"_s << true << u"Margen: 40.0%"_s;
    // A total of 0 cannot be divided by, yet the cost is above 0, so the row stays and reads 0.0%.
    // This case also carries the date that cannot be parsed.
    QTest::newRow("total 0 y costo 50: 0.0%")
        << Row{{u"total"_s, 0.0}, {u"costo_refacciones"_s, 50.0}, {u"fecha"_s, u"el martes"_s}}
        << u"Fecha: el martes"_s << true << u"Margen: 0.0%"_s;
}

void TestCotizacionDetalle::totalesSinLineas()
{
    QFETCH(Row, columnas);
    QFETCH(QString, fecha);
    QFETCH(bool, conMargen);
    QFETCH(QString, margen);
    const qint64 id = cotizacion(m_ana, u"borrador"_s);
    // The lines are removed straight from the table, which leaves the header's columns as the one
    // source for the totals.
    db().remove(u"cotizacion_detalles"_s, u"cotizacion_id = ?"_s, {id});
    db().update(u"cotizaciones"_s, columnas, u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(texto(m_d, u"conteoElementos"_s), u"0 elementos"_s);
    QCOMPARE(texto(m_d, u"totalRefacciones"_s), u"$160.00"_s); // the stored columns
    QCOMPARE(texto(m_d, u"totalManoObra"_s), u"$350.00"_s);
    QCOMPARE(texto(m_d, u"fecha"_s), fecha); // unreadable: as stored, never the current time
    // Tests for existence, not visibility: without a margin the label must not be built.
    QCOMPARE(m_d->findChild<QLabel *>(u"margen"_s) != nullptr, conMargen);
    if (conMargen)
        QCOMPARE(texto(m_d, u"margen"_s), margen);
    QVERIFY(!m_d->findChild<QWidget *>(u"fotosCotizacion"_s));
    // Answering no lets the test read the question without going on to the sale.
    Confirmacion::setNextAnswer(false);
    m_d->_convertirEnVenta();
    QCOMPARE(Confirmacion::ultimaPregunta().texto,
             u"¿Deseas transferir las 0 partidas de la cotización COT-0001 al Punto de Venta (POS) para cobrar y "
             "generar su ticket térmico?"_s);
}

void TestCotizacionDetalle::convertidaRechazaTodo_data()
{
    QTest::addColumn<QString>("estado");
    // Both spellings are real states: a counter sale writes "Convertida" and a service order
    // "convertida", as the two conversion tests below show. The screen has to treat them alike.
    QTest::newRow("por venta") << u"Convertida"_s;
    QTest::newRow("por orden") << u"convertida"_s;
}

void TestCotizacionDetalle::convertidaRechazaTodo()
{
    QFETCH(QString, estado);
    const qint64 id = cotizacion(m_ana, estado, m_bujia);
    abrir(id);
    QVERIFY(visible(u"bannerConvertida"_s));
    QVERIFY(!visible(u"btnEditar"_s));
    QVERIFY(!visible(u"btnCambiarEstado"_s));
    QVERIFY(!visible(u"btnOrdenTrabajo"_s));
    // The documents stay available after a conversion; only the actions that would change the
    // quote go away.
    QVERIFY(visible(u"btnPdf"_s));
    const QString antes = foto();
    // Each refusal has to come before its confirmation dialog, so the count of questions asked
    // must not move.
    const int preguntas = Confirmacion::preguntasHechas();
    // Calling the methods directly gets past the hidden buttons and shows that each one checks the
    // state for itself.
    m_d->_cambiarEstado(u"Borrador"_s);
    QCOMPARE(SnackBar::lastText(), u"Una cotización ya convertida está finalizada y no puede cambiar de estado."_s);
    m_d->_confirmarEliminar();
    QCOMPARE(SnackBar::lastText(), u"No se puede eliminar una cotización que ya fue convertida."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    m_d->_convertirEnVenta();
    QCOMPARE(SnackBar::lastText(), u"Esta cotización ya fue convertida previamente."_s);
    m_d->_convertirEnOrdenServicio();
    QCOMPARE(SnackBar::lastText(), u"Esta cotización ya fue convertida previamente."_s);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
    QCOMPARE(foto(), antes);
    if (estado == u"convertida"_s)
        saveScreenshot(m_e.stack, u"cotizacion_detalle_convertida"_s);
}

void TestCotizacionDetalle::laTiendaRechazaLoQueLaPantallaNoSabia()
{
    // Shown as sent, converted by another screen since: the store refuses and says why, in red.
    const qint64 id = cotizacion(m_ana, u"enviada"_s, m_bujia);
    abrir(id);
    // Goes through the store, not the screen, whose loaded copy still says "enviada". The screen's
    // own check therefore passes and the refusal has to come from the store.
    helper().cotizaciones().convertirCotizacionAOrden(id);
    // Taken after the conversion, since that one does write; from here on nothing may change.
    const QString antes = foto();
    m_d->_cambiarEstado(u"Aceptada"_s);
    // The prefix tells the two refusals apart: the screen's own, in convertidaRechazaTodo, is the
    // bare sentence, while the store's arrives behind "No se pudo cambiar el estado: ".
    QCOMPARE(SnackBar::lastText(), u"No se pudo cambiar el estado: Una cotización ya convertida está finalizada y no "
                                   "puede cambiar de estado."_s);
    // The screen still believes the quote can be deleted and asks, so a yes must be waiting.
    Confirmacion::setNextAnswer(true);
    m_d->_confirmarEliminar();
    QCOMPARE(SnackBar::lastText(),
             u"No se pudo eliminar la cotización: No se puede eliminar una cotización que ya fue convertida."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(foto(), antes);
    // A refused delete leaves the detail open instead of going back.
    QCOMPARE(m_e.stack->top(), m_d);
}

void TestCotizacionDetalle::estadoYEliminar()
{
    const qint64 id = cotizacion(m_ana, u"Rechazada"_s);
    abrir(id);
    // A rejected quote can be edited but not converted.
    QVERIFY(!visible(u"btnOrdenTrabajo"_s));
    QVERIFY(!visible(u"bannerConvertida"_s));
    QVERIFY(visible(u"btnEditar"_s));
    m_d->_cambiarEstado(u"Borrador"_s);
    asentar(4);
    QCOMPARE(estadoDe(id), u"Borrador"_s);
    QCOMPARE(SnackBar::lastText(), u"Estado actualizado a: Borrador"_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::primario());
    // The open screen follows the new state: as a draft the quote can be converted again, with no
    // need to reopen it.
    QVERIFY(visible(u"btnOrdenTrabajo"_s));

    // First a no, which must leave the row unflagged, then a yes on the same screen.
    Confirmacion::setNextAnswer(false);
    m_d->_confirmarEliminar();
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Eliminar Cotización?"_s);
    QCOMPARE(db().scalar(u"SELECT is_deleted FROM cotizaciones WHERE id = ?"_s, {id}).toInt(), 0);
    Confirmacion::setNextAnswer(true);
    // Going back may destroy the screen, and m_d would then dangle. The QPointer turns null
    // instead, and the last check accepts either a destroyed screen or one that is no longer on
    // top.
    QPointer<CotizacionDetalleScreen> d(m_d);
    m_d->_confirmarEliminar();
    asentar(4);
    QCOMPARE(db().scalar(u"SELECT is_deleted FROM cotizaciones WHERE id = ?"_s, {id}).toInt(), 1);
    // The delete only flags the quote: its part line and its labour line stay in the table.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cotizacion_detalles WHERE cotizacion_id = ?"_s, {id}).toInt(), 2);
    QVERIFY(!d || m_e.stack->top() != d);
}

void TestCotizacionDetalle::convertirEnOrden()
{
    const qint64 id = cotizacion(m_ana, u"Aceptada"_s, m_bujia);
    // Three parts and two labour lines: the dialog counts the parts only.
    Rows extra = helper().cotizaciones().getCotizacionDetalles(id);
    // Saving under the existing id replaces the lines. extra[0] is the part and extra[1] the
    // labour, so the new order is part, labour, part, labour, part.
    helper().cotizaciones().saveCotizacion(
        Row{{u"id"_s, id}, {u"cliente_id"_s, m_ana}, {u"total"_s, 510.0}, {u"estado"_s, u"Aceptada"_s},
            {u"folio"_s, u"COT-0001"_s}, {u"fecha"_s, u"2025-03-09 10:30:00"_s}},
        Rows{extra[0], extra[1], extra[0], extra[1], extra[0]});
    abrir(id);
    Confirmacion::setNextAnswer(false);
    m_d->_convertirEnOrdenServicio();
    QCOMPARE(Confirmacion::ultimaPregunta().texto,
             u"¿Deseas convertir la cotización COT-0001 en una Orden de Servicio activa para el taller?\n\n"
             "• Se descontarán automáticamente del inventario las 3 refacciones cotizadas.\n"
             "• La orden quedará lista para agregarle más refacciones o mano de obra conforme avance la reparación."_s);
    // A declined question leaves the state as it was.
    QCOMPARE(estadoDe(id), u"Aceptada"_s);
    Confirmacion::setNextAnswer(true);
    pulsar(m_d, u"btnOrdenTrabajo"_s);
    QCOMPARE(estadoDe(id), u"convertida"_s);
    QCOMPARE(stock(m_bujia), -1.0); // 3 × 2 out of a stock of 5: the order allows it
    QVERIFY(qobject_cast<OrdenServicioDetalleScreen *>(m_e.stack->top()));
    // Reads the first entry of the log, so messages that follow the conversion do not disturb the
    // check.
    QCOMPARE(SnackBar::log().constFirst().text, u"¡Orden de trabajo creada y refacciones descontadas del inventario!"_s);
    m_e.stack->pop();
    asentar(6);
    // Back on the detail, the banner shows that it took in the conversion without being opened
    // anew.
    QVERIFY(visible(u"bannerConvertida"_s));
}

void TestCotizacionDetalle::convertirEnVenta()
{
    const qint64 id = cotizacion(m_ana, u"enviada"_s, m_bujia);
    abrir(id);
    Confirmacion::setNextAnswer(true);
    // This only carries the lines to the point of sale. The state checked at the end is written by
    // the sale itself.
    pulsar(m_d, u"btnVentaMostrador"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().texto,
             u"¿Deseas transferir las 2 partidas de la cotización COT-0001 al Punto de Venta (POS) para cobrar y "
             "generar su ticket térmico?"_s);
    auto *pos = qobject_cast<PosScreen *>(m_e.stack->top());
    QVERIFY(pos);
    // Charges the cart by card, and is used twice below. QTRY_VERIFY keeps the event loop running
    // until the sheet is up; if it never appears, the return leaves the lambda and not the test.
    const auto cobrar = [pos] {
        QTest::mouseClick(pos->findChild<QWidget *>(u"btnCobrarCarrito"_s), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(pos->findChild<PosCobroSheet *>() && pos->findChild<PosCobroSheet *>()->isVisible());
        auto *hoja = pos->findChild<PosCobroSheet *>();
        QTest::mouseClick(hoja->findChild<QWidget *>(u"chipTarjeta"_s), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(hoja->findChild<QWidget *>(u"btnConfirmarVenta"_s), Qt::LeftButton, {}, QPoint(5, 5));
        asentar(6);
    };

    // Converted meanwhile by the workshop: the sale is refused, nothing is written, the cart stays.
    db().update(u"cotizaciones"_s, Row{{u"estado"_s, u"convertida"_s}}, u"id = ?"_s, {id});
    const QString antes = foto();
    cobrar();
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ventas"_s).toInt(), 0);
    QCOMPARE(foto(), antes);
    QVERIFY(SnackBar::lastText().contains(u"Esta cotización ya fue convertida previamente."_s));
    QVERIFY(!pos->findChildren<QFrame *>(u"lineaCarrito"_s).isEmpty());

    // Sold once: the sale carries the quote, the quote reads "Convertida", its parts left stock once.
    db().update(u"cotizaciones"_s, Row{{u"estado"_s, u"enviada"_s}}, u"id = ?"_s, {id});
    SnackBar::dismissCurrent();
    // The refused sale may have left its sheet open over the cart; it is closed so that cobrar can
    // start from the cart button again.
    if (auto *abierta = pos->findChild<PosCobroSheet *>(); abierta && abierta->isVisible())
        abierta->reject();
    asentar(4);
    cobrar();
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).value(0);
    QCOMPARE(rowInt(venta, u"cotizacion_id"_s), id);
    QCOMPARE(rowText(venta, u"cotizacion_folio"_s), u"COT-0001"_s);
    QCOMPARE(estadoDe(id), u"Convertida"_s);
    // 5 − 2 = 3. Had the refused attempt taken its parts as well, this would be 1.
    QCOMPARE(stock(m_bujia), 3.0);
}

void TestCotizacionDetalle::noEncontrada()
{
    const qint64 id = cotizacion(m_ana, u"enviada"_s);
    // Deleting flags the row instead of removing it, so the screen has to treat a flagged quote as
    // one that is not there.
    helper().cotizaciones().deleteCotizacion(id);
    abrir(id);
    QCOMPARE(texto(m_d, u"noEncontrada"_s), u"Cotización no encontrada"_s);
    QVERIFY(!visible(u"btnEditar"_s));
    // With nothing loaded, editing must not push a form: the detail stays on top.
    m_d->_editar();
    QCOMPARE(m_e.stack->top(), m_d);
}

QTEST_MAIN(TestCotizacionDetalle)
#include "test_cotizacion_detalle.moc"
