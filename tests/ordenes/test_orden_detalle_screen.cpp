// The order detail driven like a user: its page by state, live lines with their stock
// moves and totals, the phases, payments with their receipt, and what it says when the
// store did nothing.

#include "database/db_error.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/services/orden_detalle.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"
#include "utils/whatsapp_helper.h"
#include "widgets/campo_formulario.h"
#include "widgets/confirmacion.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

using namespace Taller;

namespace {

void teclear(QWidget *widget, const QString &texto)
{
    for (const QChar ch : texto) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void reescribir(QLineEdit *edit, const QString &texto)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    teclear(edit, texto);
}

SystemPrinter impresora(const QString &id, const QString &nombre)
{
    SystemPrinter p;
    p.id = id;
    p.name = nombre;
    return p;
}

QStringList textosSnack()
{
    QStringList textos;
    for (const auto &e : SnackBar::log())
        textos << e.text;
    return textos;
}

} // namespace

class TestOrdenDetalleScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    void paginaPorEstado_data();
    void paginaPorEstado();
    void ordenNoEncontrada_data();
    void ordenNoEncontrada();
    void cargaFallidaSeDice();
    void refaccionDeStockEnVivo();
    void refaccionDeProveedorEnVivo();
    void productoBorradoNoSeAgrega();
    void manoObraYExternaEnVivo();
    void lineasDeSoloLectura_data();
    void lineasDeSoloLectura();
    void dobleToqueEscribeUnaVez();
    void escrituraSinEfectoSeDice_data();
    void escrituraSinEfectoSeDice();
    void fases_data();
    void fases();
    void menuDeEstados_data();
    void menuDeEstados();
    void entregarConYSinSaldo();
    void creditoSinClienteSeAvisa_data();
    void creditoSinClienteSeAvisa();
    void lineaDeIngresoEnLaFase();
    void abonos_data();
    void abonos();
    void reciboImpresoYEnviado();
    void reciboDiceLaImpresoraSoloSiImprimio_data();
    void reciboDiceLaImpresoraSoloSiImprimio();
    void llamadaYMensajes();
    void historialSinFilasDeAbono();
    void reasignarMecanicos();
    void editarRecargaAlVolverConCambios_data();
    void editarRecargaAlVolverConCambios();
    void documentoDeLaOrden();
    void capturas();

private:
    qint64 ordenEnProceso(const QString &estado = u"en_proceso"_s);
    void abrir(qint64 ordenId, int ancho = 1100, int alto = 900);
    template <typename T = QWidget> T *hijo(const QString &nombre) const
    {
        return m_pantalla ? m_pantalla->findChild<T *>(nombre) : nullptr;
    }
    QString texto(const QString &nombre) const
    {
        auto *l = hijo<QLabel>(nombre);
        return l ? l->text() : u"<sin %1>"_s.arg(nombre);
    }
    void clic(const QString &nombre);
    QDialog *dialogo(const QString &nombre) const;
    QStringList botonesBarra() const;
    QString pagina() const;
    // The closed strip's sentence as shown (the icon rides in the same label).
    QString franjaCerrada() const
    {
        auto *l = hijo<QLabel>(u"franjaCerrada"_s);
        if (!l)
            return {};
        QTextDocument doc;
        doc.setHtml(l->text());
        return doc.toPlainText().mid(1).trimmed();
    }
    void pagar(const QString &monto);

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    PageStack *m_stack = nullptr;
    QPointer<OrdenServicioDetalleScreen> m_pantalla;
    qint64 m_ana = 0;
    qint64 m_moto = 0;
    qint64 m_bujia = 0;
};

void TestOrdenDetalleScreen::init()
{
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    m_fakes = installFakePlugins();
    SnackBar::clearLog();
    Confirmacion::setNextAnswer(std::nullopt);
    m_ana = cliente(u"Ana López"_s, u"55-1234-5678"_s);
    m_moto = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    m_bujia = producto(u"BUJ-1"_s, 10);
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 0}});
}

void TestOrdenDetalleScreen::cleanup()
{
    OrdenServicioDetalleScreen::setBuscadorProveedores({});
    delete m_stack;
    m_stack = nullptr;
    asentar(4);
    m_env.reset();
}

qint64 TestOrdenDetalleScreen::ordenEnProceso(const QString &estado)
{
    return helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"folio"_s, u"OT-0001"_s},
                      {u"motocicleta_id"_s, m_moto},
                      {u"estado"_s, estado},
                      {u"anticipo"_s, 500.0},
                      {u"total"_s, 1500.0},
                      {u"kilometraje"_s, 12500},
                      {u"nivel_combustible"_s, u"1/4"_s},
                      {u"motivo_ingreso"_s, u"No enciende en frío y hace ruido la cadena"_s},
                      {u"diagnostico"_s, u"Bujía gastada, cadena floja"_s}}),
        {linea(u"Kit de arrastre"_s, 1, 900), linea(u"Afinación"_s, 1, 600, u"mano_obra"_s)}, true);
}

void TestOrdenDetalleScreen::abrir(qint64 ordenId, int ancho, int alto)
{
    delete m_stack;
    m_stack = new PageStack;
    m_stack->resize(ancho, alto);
    m_stack->show();
    (void)QTest::qWaitForWindowExposed(m_stack);
    m_pantalla = new OrdenServicioDetalleScreen(int(ordenId));
    m_stack->push(m_pantalla);
    asentar(4);
}

void TestOrdenDetalleScreen::clic(const QString &nombre)
{
    auto *b = hijo<QAbstractButton>(nombre);
    QVERIFY2(b, qPrintable(nombre));
    QVERIFY2(b->isEnabled(), qPrintable(nombre));
    QTest::mouseClick(b, Qt::LeftButton);
    asentar(4);
}

QDialog *TestOrdenDetalleScreen::dialogo(const QString &nombre) const
{
    if (!m_pantalla)
        return nullptr;
    for (QDialog *d : m_pantalla->findChildren<QDialog *>(nombre)) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

QStringList TestOrdenDetalleScreen::botonesBarra() const
{
    QStringList textos;
    if (auto *barra = hijo<QFrame>(u"barraAcciones"_s)) {
        for (auto *b : barra->findChildren<QPushButton *>())
            textos << b->text();
    }
    return textos;
}

QString TestOrdenDetalleScreen::pagina() const
{
    for (const QString &nombre : {u"paginaOrden"_s, u"paginaNoEncontrada"_s, u"paginaFallo"_s}) {
        if (auto *w = hijo(nombre); w && w->isVisibleTo(m_pantalla))
            return nombre;
    }
    return {};
}

void TestOrdenDetalleScreen::pagar(const QString &monto)
{
    clic(u"btnBarraAbonar"_s);
    QDialog *d = dialogo(u"dialogoAbono"_s);
    QVERIFY(d);
    reescribir(d->findChild<QLineEdit *>(u"campoMonto"_s), monto);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnRegistrarPago"_s), Qt::LeftButton);
    asentar(4);
}

// ---------------------------------------------------------------- the page by state

void TestOrdenDetalleScreen::paginaPorEstado_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QVariant>("saldo"); // invalid: no saldo_pendiente (total 1500 − anticipo 500)
    QTest::addColumn<bool>("proveedor");
    QTest::addColumn<QStringList>("botones");
    QTest::addColumn<QString>("franja");
    QTest::addColumn<QStringList>("banners");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("lineas");
    QTest::addColumn<bool>("cobrarPos");
    QTest::addColumn<bool>("avisoLista");

    const QStringList conSaldo{u"+ Refacción"_s, u"Abonar"_s, u"A Crédito"_s};
    const QStringList sinSaldo{u"+ Refacción"_s, u"Entregar"_s};
    const QString cancelada = u"Esta orden está cancelada · Refacciones devueltas al inventario"_s;
    QTest::newRow("en proceso con saldo") << u"en_proceso"_s << QVariant(1000.0) << false << conSaldo << QString()
                                          << QStringList{} << true << true << true << false;
    QTest::newRow("sin saldo_pendiente") << u"recepcion"_s << QVariant() << false << conSaldo << QString()
                                         << QStringList{} << true << true << true << false;
    QTest::newRow("lista y pagada") << u"Terminado"_s << QVariant(0.0) << false << sinSaldo << QString()
                                    << QStringList{} << true << true << false << true;
    QTest::newRow("espera piezas de proveedor")
        << u"espera_refacciones"_s << QVariant(1000.0) << true << conSaldo << QString()
        << QStringList{u"bannerProveedor"_s} << true << true << true << false;
    QTest::newRow("entregada y liquidada")
        << u"entregado"_s << QVariant(0.0) << false << QStringList{}
        << u"Orden entregada y liquidada · Servicio finalizado"_s << QStringList{} << false << false << false << false;
    QTest::newRow("entregada a crédito") << u"entregado"_s << QVariant(1000.0) << false << QStringList{}
                                         << u"Orden entregada · Saldo pendiente de $1,000.00"_s << QStringList{}
                                         << false << false << false << false;
    QTest::newRow("Cancelado que esperaba piezas")
        << u"Cancelado"_s << QVariant(1000.0) << true << QStringList{} << cancelada
        << QStringList{u"bannerCancelada"_s, u"bannerProveedor"_s} << false << false << false << false;
}

void TestOrdenDetalleScreen::paginaPorEstado()
{
    QFETCH(QString, estado);
    QFETCH(QVariant, saldo);
    QFETCH(bool, proveedor);
    QFETCH(QStringList, botones);
    QFETCH(QString, franja);
    QFETCH(QStringList, banners);
    QFETCH(bool, editable);
    QFETCH(bool, lineas);
    QFETCH(bool, cobrarPos);
    QFETCH(bool, avisoLista);
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s,
                Row{{u"estado"_s, estado},
                    {u"saldo_pendiente"_s, saldo.isValid() ? saldo : QVariant(QMetaType(QMetaType::Double))},
                    {u"tiene_partidas_proveedor"_s, proveedor ? 1 : 0},
                    {u"estado_piezas"_s, proveedor ? u"esperando_proveedor"_s : u"completas"_s}},
                u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(pagina(), u"paginaOrden"_s);
    QCOMPARE(botonesBarra(), botones);
    QCOMPARE(franjaCerrada(), franja);
    QStringList vistos;
    for (const QString &b : {u"bannerCancelada"_s, u"bannerProveedor"_s}) {
        if (hijo(b))
            vistos << b;
    }
    QCOMPARE(vistos, banners);
    QCOMPARE(hijo(u"btnEditar"_s) != nullptr, editable);
    QCOMPARE(hijo(u"btnMenuOrden"_s) != nullptr, editable);
    QCOMPARE(hijo(u"btnSeccionRefaccion"_s) != nullptr, lineas);
    QCOMPARE(hijo(u"btnSeccionServicio"_s) != nullptr, lineas);
    QCOMPARE(m_pantalla->findChildren<QToolButton *>(QRegularExpression(u"^eliminarPartida_"_s)).size(),
             lineas ? 2 : 0);
    QCOMPARE(hijo(u"btnCobrarPos"_s) != nullptr, cobrarPos);
    QCOMPARE(hijo(u"avisoMotoLista"_s) != nullptr, avisoLista);
    // The print and share actions and the customer's buttons stay in every state.
    QVERIFY(hijo(u"btnPdf"_s) && hijo(u"btnCompartirPdf"_s) && hijo(u"btnLlamar"_s) && hijo(u"btnWhatsAppCliente"_s));
    QCOMPARE(texto(u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (1)"_s);
    QCOMPARE(texto(u"tituloServicios"_s), u"MANO DE OBRA (1)"_s);
    // A cancelled order shows nothing owed, whatever balance its row kept.
    const bool cancelado = EstadosOrden::clave(estado) == EstadosOrden::kCancelado;
    QCOMPARE(texto(u"valorSaldo"_s), cancelado         ? u"$0.00"_s
                                     : saldo.isValid() ? FormatoMx::moneda(saldo.toDouble())
                                                       : u"$1,000.00"_s);
}

void TestOrdenDetalleScreen::ordenNoEncontrada_data()
{
    QTest::addColumn<bool>("borrada");
    QTest::newRow("id sin orden") << false;
    QTest::newRow("orden borrada") << true;
}

void TestOrdenDetalleScreen::ordenNoEncontrada()
{
    QFETCH(bool, borrada);
    qint64 id = 999;
    if (borrada) {
        id = ordenEnProceso();
        db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {id});
    }
    abrir(id);
    QCOMPARE(pagina(), u"paginaNoEncontrada"_s);
    QCOMPARE(texto(u"appBarTitulo"_s), u"Orden no encontrada"_s);
    QCOMPARE(texto(u"textoNoEncontrada"_s), u"La orden de servicio no existe o fue eliminada."_s);
    QVERIFY(!hijo(u"barraAcciones"_s));
    QVERIFY(SnackBar::log().isEmpty());
}

void TestOrdenDetalleScreen::cargaFallidaSeDice()
{
    const qint64 id = ordenEnProceso();
    // A failed read is not "no such order".
    db().injectFailure(u"FROM orden_servicio_abonos"_s);
    abrir(id);
    QCOMPARE(pagina(), u"paginaFallo"_s);
    QVERIFY(!hijo(u"textoNoEncontrada"_s));
    QCOMPARE(SnackBar::lastText(),
             u"Error al cargar la orden de trabajo: No se pudo completar la operación. Intenta de nuevo."_s);
    clic(u"btnReintentar"_s);
    QCOMPARE(pagina(), u"paginaOrden"_s);

    // A later reload that fails keeps the last good page and says so.
    SnackBar::clearLog();
    db().injectFailure(u"FROM orden_servicio_detalles"_s);
    m_pantalla->cargarDatos();
    asentar(4);
    QCOMPARE(pagina(), u"paginaOrden"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar la orden de trabajo: "_s));
    QVERIFY(hijo(u"paginaOrden"_s)->isEnabled());
}

// ---------------------------------------------------------------- live lines

void TestOrdenDetalleScreen::refaccionDeStockEnVivo()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    clic(u"btnBarraRefaccion"_s);
    auto *hoja = m_pantalla->findChild<BuscadorRefaccionesModal *>();
    QVERIFY(hoja);
    (void)QTest::qWaitForWindowExposed(hoja);
    asentar(4);
    auto *tarjeta = hoja->findChild<Pulsable *>(u"tarjetaLocal"_s);
    QVERIFY(tarjeta);
    QTest::mouseClick(tarjeta, Qt::LeftButton);
    asentar(4);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"masCantidad"_s), Qt::LeftButton);
    reescribir(hoja->findChild<QLineEdit *>(u"precioEleccion"_s), u"100"_s);
    auto *confirmar = hoja->findChild<QPushButton *>(u"confirmarEleccion"_s);
    QCOMPARE(confirmar->text(), u"Agregar a OT OT-0001 (Descontar de stock)"_s);
    QTest::mouseClick(confirmar, Qt::LeftButton);
    asentar(4);

    QCOMPARE(kardex(antes), QStringList{u"BUJ-1 10→8 (-2) salida | Refacción agregada durante servicio OT-0001 | "
                                        "OT: OT-0001 · Ana López"_s});
    QCOMPARE(stock(m_bujia), 8.0);
    QCOMPARE(SnackBar::lastText(), u"¡Se agregó \"Pieza BUJ-1\" y se descontó del inventario con éxito!"_s);
    QCOMPARE(texto(u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (2)"_s);
    QCOMPARE(texto(u"valorRefacciones"_s), u"$1,100.00"_s);
    QCOMPARE(texto(u"valorTotal"_s), u"$1,700.00"_s);
    QCOMPARE(texto(u"valorSaldo"_s), u"$1,200.00"_s);
    const Row nueva = lineasGuardadas(id).constLast();
    QCOMPARE(rowInt(nueva, u"descontado_inventario"_s), 1);
    QCOMPARE(rowText(nueva, u"notas"_s), u"Agregada durante el servicio"_s);
    auto *fila = hijo<FilaPartida>(u"partida_%1"_s.arg(rowInt(nueva, u"id"_s)));
    QVERIFY(fila);
    QCOMPARE(fila->contenido().chips, (QStringList{u"SKU: BUJ-1"_s, u"Stock descontado"_s}));
    QCOMPARE(fila->contenido().importe, u"2 x $100.00 = $200.00"_s);
    QCOMPARE(fila->contenido().nota, u"Agregada durante el servicio"_s);

    const qint64 antesQuitar = ultimoMovimiento();
    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(rowInt(nueva, u"id"_s)));
    QCOMPARE(Confirmacion::ultimaPregunta().texto,
             u"¿Deseas quitar \"Pieza BUJ-1\" de la orden de trabajo?\n\nNota: La cantidad se devolverá al "
             "inventario automáticamente."_s);
    QCOMPARE(kardex(antesQuitar), QStringList{u"BUJ-1 8→10 (2) entrada | Devolución de refacción cancelada en OT "
                                              "OT-0001 | Cancelada en OT: OT-0001"_s});
    QCOMPARE(SnackBar::lastText(), u"Partida \"Pieza BUJ-1\" eliminada y devuelta a stock"_s);
    QCOMPARE(texto(u"valorTotal"_s), u"$1,500.00"_s);
    QCOMPARE(stock(m_bujia), 10.0);
}

void TestOrdenDetalleScreen::refaccionDeProveedorEnVivo()
{
    OrdenServicioDetalleScreen::setBuscadorProveedores(
        [](QObject *, const QString &, std::function<void(ResultadoConsultaExterna)> listo) {
            ProductoExterno faro;
            faro.clave = u"FAR-9"_s;
            faro.descripcion = u"Faro LED"_s;
            faro.precio = 200;
            faro.proveedorId = 4;
            faro.proveedorNombre = u"Central"_s;
            ResultadoConsultaExterna r;
            r.productos = {faro};
            listo(r);
        });
    const qint64 id = ordenEnProceso();
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    clic(u"btnSeccionRefaccion"_s);
    auto *hoja = m_pantalla->findChild<BuscadorRefaccionesModal *>();
    QVERIFY(hoja);
    (void)QTest::qWaitForWindowExposed(hoja);
    QTest::keyClicks(hoja->findChild<QLineEdit *>(u"buscarRefaccion"_s), u"faro"_s);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"tabProveedor"_s), Qt::LeftButton);
    asentar(4);
    QTRY_VERIFY(hoja->findChild<Pulsable *>(u"tarjetaExterna"_s));
    QTest::mouseClick(hoja->findChild<Pulsable *>(u"tarjetaExterna"_s), Qt::LeftButton);
    asentar(4);
    auto *confirmar = hoja->findChild<QPushButton *>(u"confirmarEleccion"_s);
    QCOMPARE(confirmar->text(), u"Agregar a OT OT-0001 (Descontar de stock) (Sobre Pedido)"_s);
    QTest::mouseClick(confirmar, Qt::LeftButton);
    asentar(4);

    QCOMPARE(kardex(antes), QStringList{});
    QCOMPARE(SnackBar::lastText(), u"¡Se agregó \"Faro LED [Central]\" sobre pedido de proveedor!"_s);
    const Row nueva = lineasGuardadas(id).constLast();
    QCOMPARE(rowText(nueva, u"tipo_origen"_s), u"sobre_pedido"_s);
    QCOMPARE(rowInt(nueva, u"descontado_inventario"_s), 0);
    QCOMPARE(rowText(nueva, u"clave_externa"_s), u"FAR-9"_s);
    QCOMPARE(rowDouble(nueva, u"costo_unitario"_s), 200.0);
    QCOMPARE(texto(u"valorTotal"_s), u"$1,760.00"_s); // 200 at the global 30 %
    QVERIFY(hijo(u"bannerProveedor"_s));
    QCOMPARE(rowText(ordenGuardada(id), u"estado_piezas"_s), u"esperando_proveedor"_s);

    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(rowInt(nueva, u"id"_s)));
    QCOMPARE(kardex(antes), QStringList{});
    QCOMPARE(SnackBar::lastText(), u"Partida \"Faro LED [Central]\" eliminada"_s);
    QVERIFY(!hijo(u"bannerProveedor"_s));
    QCOMPARE(rowText(ordenGuardada(id), u"estado_piezas"_s), u"completas"_s);
}

void TestOrdenDetalleScreen::productoBorradoNoSeAgrega()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    clic(u"btnBarraRefaccion"_s);
    auto *hoja = m_pantalla->findChild<BuscadorRefaccionesModal *>();
    QVERIFY(hoja);
    (void)QTest::qWaitForWindowExposed(hoja);
    asentar(4);
    // Deleted at another counter while the sheet was open.
    db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    const QString antes = foto();
    QTest::mouseClick(hoja->findChild<Pulsable *>(u"tarjetaLocal"_s), Qt::LeftButton);
    asentar(4);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"confirmarEleccion"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(SnackBar::lastText(), u"Producto no encontrado"_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(foto(), antes);
    QCOMPARE(texto(u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (1)"_s);
}

void TestOrdenDetalleScreen::manoObraYExternaEnVivo()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    clic(u"btnSeccionServicio"_s);
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    QVERIFY(d);
    reescribir(d->findChild<CampoFormulario *>(u"campoDescripcionServicio"_s)->editor(), u"Cambio de aceite"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoMontoServicio"_s)->editor(), u"1,250"_s);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar(4);
    QVERIFY(!dialogo(u"dialogoManoObra"_s));
    QCOMPARE(texto(u"tituloServicios"_s), u"MANO DE OBRA (2)"_s);
    QCOMPARE(texto(u"valorManoObra"_s), u"$1,850.00"_s);
    QCOMPARE(texto(u"valorTotal"_s), u"$2,750.00"_s);

    clic(u"btnSeccionExterna"_s);
    d = dialogo(u"dialogoRefaccionExterna"_s);
    QVERIFY(d);
    reescribir(d->findChild<CampoFormulario *>(u"campoDescripcionRefaccion"_s)->editor(), u"Rin trasero"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoCantidadRefaccion"_s)->editor(), u"2"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoPrecioRefaccion"_s)->editor(), u"450.50"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoProveedorRefaccion"_s)->editor(), u"La Central"_s);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(SnackBar::lastText(), u"¡Se agregó la refacción externa \"Rin trasero\" a la orden!"_s);
    const Row rin = lineasGuardadas(id).constLast();
    QCOMPARE(rowText(rin, u"notas"_s), u"Externa: La Central"_s);
    QCOMPARE(rowDouble(rin, u"importe"_s), 901.0);
    QCOMPARE(texto(u"valorTotal"_s), u"$3,651.00"_s);

    // Labour leaves stock alone both ways.
    const Rows lineas = lineasGuardadas(id);
    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(rowInt(lineas[1], u"id"_s)));
    QCOMPARE(Confirmacion::ultimaPregunta().texto, u"¿Deseas quitar \"Afinación\" de la orden de trabajo?"_s);
    QCOMPARE(SnackBar::lastText(), u"Partida \"Afinación\" eliminada"_s);
    QCOMPARE(texto(u"valorManoObra"_s), u"$1,250.00"_s);
    QCOMPARE(kardex(antes), QStringList{});
}

void TestOrdenDetalleScreen::lineasDeSoloLectura_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("rechazo");
    QTest::newRow("entregada") << u"entregado"_s << u"No se pueden cambiar las partidas de una orden entregada"_s;
    QTest::newRow("cancelada") << u"cancelado"_s << u"No se pueden cambiar las partidas de una orden cancelada"_s;
}

void TestOrdenDetalleScreen::lineasDeSoloLectura()
{
    QFETCH(QString, estado);
    QFETCH(QString, rechazo);
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, estado}}, u"id = ?"_s, {id});
    abrir(id);
    QVERIFY(m_pantalla->findChildren<QToolButton *>(QRegularExpression(u"^eliminarPartida_"_s)).isEmpty());
    QVERIFY(!hijo(u"btnSeccionRefaccion"_s) && !hijo(u"btnSeccionExterna"_s) && !hijo(u"btnSeccionServicio"_s));
    QVERIFY(!hijo(u"btnBarraRefaccion"_s));

    // Reached anyway, the store refuses and the screen says why; nothing moves.
    const QString antes = foto();
    Confirmacion::setNextAnswer(true);
    m_pantalla->_eliminarPartida(lineasGuardadas(id).constLast());
    asentar(4);
    QCOMPARE(SnackBar::lastText(), rechazo);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(foto(), antes);
}

void TestOrdenDetalleScreen::dobleToqueEscribeUnaVez()
{
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 3, 80, u"refaccion"_s, m_bujia), true);
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    const int preguntas = Confirmacion::preguntasHechas();
    QPointer<QToolButton> borrar =
        hijo<QToolButton>(u"eliminarPartida_%1"_s.arg(rowInt(lineasGuardadas(id).constLast(), u"id"_s)));
    QVERIFY(borrar);
    Confirmacion::setNextAnswer(true);
    borrar->click();
    Confirmacion::setNextAnswer(true);
    if (borrar)
        borrar->click(); // the page it belongs to is disabled and going
    asentar(4);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas + 1);
    QCOMPARE(kardex(antes).size(), 1);
    QCOMPARE(lineasGuardadas(id).size(), 2);
    QVERIFY(!SnackBar::lastText().contains(u"no encontrada"_s));

    // Two presses of "Registrar Pago": one payment.
    clic(u"btnBarraAbonar"_s);
    QDialog *d = dialogo(u"dialogoAbono"_s);
    QVERIFY(d);
    reescribir(d->findChild<QLineEdit *>(u"campoMonto"_s), u"100"_s);
    auto *pagarBtn = d->findChild<QPushButton *>(u"btnRegistrarPago"_s);
    pagarBtn->click();
    pagarBtn->click();
    asentar(4);
    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(id).size(), 2);
}

void TestOrdenDetalleScreen::escrituraSinEfectoSeDice_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("pagina");
    QTest::newRow("la línea ya no está") << u"linea"_s << u"Partida no encontrada"_s << u"paginaOrden"_s;
    QTest::newRow("la orden ya no está") << u"orden"_s << u"Orden no encontrada"_s << u"paginaNoEncontrada"_s;
    QTest::newRow("el producto ya no está")
        << u"producto"_s
        << u"Partida \"Bujía\" eliminada. El producto ya no existe: no se devolvió nada al inventario."_s
        << u"paginaOrden"_s;
}

void TestOrdenDetalleScreen::escrituraSinEfectoSeDice()
{
    QFETCH(QString, caso);
    QFETCH(QString, aviso);
    QFETCH(QString, pagina);
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
    const qint64 lineaId = rowInt(lineasGuardadas(id).constLast(), u"id"_s);
    abrir(id);
    if (caso == u"linea"_s)
        db().execute(u"DELETE FROM orden_servicio_detalles WHERE id = ?"_s, {lineaId});
    else if (caso == u"orden"_s)
        db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {id});
    else
        db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    const qint64 antes = ultimoMovimiento();
    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(lineaId));
    QCOMPARE(SnackBar::lastText(), aviso);
    QVERIFY(!SnackBar::lastText().contains(u"devuelta a stock"_s));
    QCOMPARE(this->pagina(), pagina);
    QCOMPARE(kardex(antes), QStringList{});
    QVERIFY(!hijo(u"partida_%1"_s.arg(lineaId)));
}

// ---------------------------------------------------------------- phases

void TestOrdenDetalleScreen::fases_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("como"); // "chip", "menu" or "directo"
    QTest::addColumn<QString>("hacia");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("chip Listo") << u"en_proceso"_s << u"chip"_s << u"terminado"_s << u"terminado"_s
                                << u"Estado actualizado a: Listo para Entrega"_s;
    QTest::newRow("chip de la fase actual") << u"diagnostico"_s << u"chip"_s << u"diagnostico"_s << u"diagnostico"_s
                                            << u"Estado actualizado a: Diagnóstico"_s;
    QTest::newRow("menú hacia atrás") << u"terminado"_s << u"menu"_s << u"recepcion"_s << u"recepcion"_s
                                      << u"Estado actualizado a: Recepción"_s;
    QTest::newRow("estado viejo en_reparacion")
        << u"en_reparacion"_s << u"menu"_s << u"espera_refacciones"_s << u"espera_refacciones"_s
        << u"Estado actualizado a: Espera Refacciones"_s;
    QTest::newRow("cancelada no se mueve") << u"cancelado"_s << u"directo"_s << u"recepcion"_s << u"cancelado"_s
                                           << u"Una orden cancelada no puede cambiar de estado"_s;
    QTest::newRow("entregada no se cancela") << u"entregado"_s << u"directo"_s << u"cancelado"_s << u"entregado"_s
                                             << u"No se puede cancelar una orden que ya fue entregada"_s;
}

void TestOrdenDetalleScreen::fases()
{
    QFETCH(QString, desde);
    QFETCH(QString, como);
    QFETCH(QString, hacia);
    QFETCH(QString, queda);
    QFETCH(QString, aviso);
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, desde}}, u"id = ?"_s, {id});
    abrir(id);
    if (como == u"chip"_s) {
        clic(u"fase_"_s + hacia);
    } else if (como == u"menu"_s) {
        QAction *elegida = nullptr;
        for (QAction *a : hijo<QToolButton>(u"botonEstado"_s)->menu()->actions()) {
            if (a->data().toString() == hacia)
                elegida = a;
        }
        QVERIFY(elegida);
        elegida->trigger();
        asentar(4);
    } else {
        m_pantalla->_cambiarEstado(hacia);
        asentar(4);
    }
    QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), queda);
    QCOMPARE(SnackBar::lastText(), aviso);
    QCOMPARE(hijo<QToolButton>(u"botonEstado"_s)->text(), OrdenDetalle::nombreEstado(queda) + u"  ▾"_s);
}

void TestOrdenDetalleScreen::menuDeEstados_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<bool>("chips");
    const QStringList fases{u"Recepción"_s,     u"Diagnóstico"_s, u"En Reparación"_s,
                            u"Espera Piezas"_s, u"Listo"_s,       u"Entregado"_s};
    QTest::newRow("en proceso") << u"en_proceso"_s << (fases + QStringList{u""_s, u"Cancelar Orden"_s}) << true;
    QTest::newRow("entregada: sin cancelar") << u"entregado"_s << fases << true;
    QTest::newRow("cancelada: nada") << u"cancelado"_s << QStringList{} << false;
}

void TestOrdenDetalleScreen::menuDeEstados()
{
    QFETCH(QString, estado);
    QFETCH(QStringList, entradas);
    QFETCH(bool, chips);
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, estado}}, u"id = ?"_s, {id});
    abrir(id);
    auto *boton = hijo<QToolButton>(u"botonEstado"_s);
    QStringList textos;
    for (QAction *a : boton->menu()->actions())
        textos << a->text();
    QCOMPARE(textos, entradas);
    QCOMPARE(boton->isEnabled(), !entradas.isEmpty());
    for (const QString &fase : EstadosOrden::fases())
        QCOMPARE(hijo<QPushButton>(u"fase_"_s + fase)->isEnabled(), chips);
}

void TestOrdenDetalleScreen::entregarConYSinSaldo()
{
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"saldo_pendiente"_s, 0.0}}, u"id = ?"_s, {id});
    abrir(id);
    clic(u"btnBarraEntregar"_s);
    const Row entregada = ordenGuardada(id);
    QCOMPARE(rowText(entregada, u"estado"_s), u"entregado"_s);
    QCOMPARE(rowText(entregada, u"fecha_entrega_real"_s), Clock::nowIso());
    QCOMPARE(SnackBar::lastText(), u"Estado actualizado a: Entregado y Cobrado"_s);
    QCOMPARE(franjaCerrada(), u"Orden entregada y liquidada · Servicio finalizado"_s);

    // A cent owed asks first and writes nothing.
    const qint64 otra = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"saldo_pendiente"_s, 0.01}}, u"id = ?"_s, {otra});
    abrir(otra);
    clic(u"fase_entregado"_s);
    QDialog *d = dialogo(u"dialogoSaldoPendiente"_s);
    QVERIFY(d);
    QVERIFY(d->findChild<QLabel *>(u"textoSaldoPendiente"_s)
                ->text()
                .startsWith(u"Esta orden tiene un saldo pendiente de $0.01."_s));
    QCOMPARE(rowText(ordenGuardada(otra), u"estado"_s), u"en_proceso"_s);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnSaldoLiquidar"_s), Qt::LeftButton);
    asentar(4);
    QDialog *abono = dialogo(u"dialogoAbono"_s);
    QVERIFY(abono);
    QCOMPARE(abono->findChild<QLineEdit *>(u"campoMonto"_s)->text(), u"0.01"_s);
    QCOMPARE(rowText(ordenGuardada(otra), u"estado"_s), u"en_proceso"_s);
}

void TestOrdenDetalleScreen::creditoSinClienteSeAvisa_data()
{
    QTest::addColumn<QString>("camino");
    QTest::newRow("botón A Crédito") << u"barra"_s;
    QTest::newRow("Entregado con saldo, Entregar a Crédito") << u"fase"_s;
}

// An order without a registered customer cannot go on credit: the warning as written, in
// red for 4 s, no dialog and nothing written.
void TestOrdenDetalleScreen::creditoSinClienteSeAvisa()
{
    QFETCH(QString, camino);
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"cliente_id"_s, 0}}, u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(texto(u"clienteNombre"_s), u"Cliente Mostrador"_s);
    const QString antes = foto();
    if (camino == u"barra"_s) {
        clic(u"btnBarraCredito"_s);
    } else {
        clic(u"fase_entregado"_s);
        QDialog *d = dialogo(u"dialogoSaldoPendiente"_s);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"btnSaldoCredito"_s), Qt::LeftButton);
        asentar(4);
    }
    QVERIFY(!dialogo(u"dialogoEntregaCredito"_s));
    QCOMPARE(SnackBar::lastText(), u"Esta orden no tiene un cliente registrado para vincular el crédito. Edita la "
                                   "orden y asigna un cliente."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(SnackBar::log().constLast().durationMs, 4000);
    QCOMPARE(foto(), antes);
    if (camino == u"barra"_s)
        QVERIFY(!saveScreenshot(m_stack, u"orden_detalle_credito_sin_cliente"_s).isEmpty());
}

// The phase card's header: "ESTATUS DEL SERVICIO" and "• " with the intake date and time.
void TestOrdenDetalleScreen::lineaDeIngresoEnLaFase()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    QCOMPARE(texto(u"fechaIngreso"_s), u"• 09/03/2025 10:30"_s);
    // An intake date that does not read is left out, never shown as the present moment.
    db().update(u"ordenes_servicio"_s, Row{{u"fecha_ingreso"_s, u"ayer"_s}}, u"id = ?"_s, {id});
    abrir(id);
    QVERIFY(!hijo<QLabel>(u"fechaIngreso"_s));
}

// ---------------------------------------------------------------- payments

void TestOrdenDetalleScreen::abonos_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<int>("abonos");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("error");  // under the amount; empty when the payment was taken
    QTest::addColumn<QString>("titulo"); // of the receipt dialog
    QTest::addColumn<QString>("valorEstado");
    QTest::newRow("abono") << u"en_proceso"_s << u"200"_s << 2 << u"en_proceso"_s << u"$800.00"_s << QString()
                           << u"¡Abono Registrado!"_s << u"$800.00"_s;
    QTest::newRow("liquida una orden lista: se entrega")
        << u"terminado"_s << u"1,000"_s << 2 << u"entregado"_s << u"$0.00"_s << QString()
        << u"¡Servicio Totalmente Liquidado!"_s << u"TOTALMENTE SALDADO"_s;
    QTest::newRow("liquida una orden en proceso: sigue en proceso")
        << u"en_proceso"_s << u"1000.00"_s << 2 << u"en_proceso"_s << u"$0.00"_s << QString()
        << u"¡Servicio Totalmente Liquidado!"_s << u"TOTALMENTE SALDADO"_s;
    QTest::newRow("de más: rechazado") << u"en_proceso"_s << u"1500"_s << 1 << u"en_proceso"_s << u"$1,000.00"_s
                                       << u"El abono de $1,500.00 es mayor que el saldo pendiente de $1,000.00"_s
                                       << QString() << QString();
    QTest::newRow("ilegible") << u"en_proceso"_s << u"mil"_s << 1 << u"en_proceso"_s << u"$1,000.00"_s
                              << u"Escribe un monto válido, por ejemplo 1,500.00."_s << QString() << QString();
    QTest::newRow("cero") << u"en_proceso"_s << u"0"_s << 1 << u"en_proceso"_s << u"$1,000.00"_s
                          << u"El monto debe ser mayor a $0.00."_s << QString() << QString();
}

void TestOrdenDetalleScreen::abonos()
{
    QFETCH(QString, estado);
    QFETCH(QString, monto);
    QFETCH(int, abonos);
    QFETCH(QString, queda);
    QFETCH(QString, saldo);
    QFETCH(QString, error);
    QFETCH(QString, titulo);
    QFETCH(QString, valorEstado);
    const qint64 id = ordenEnProceso(estado);
    abrir(id);
    clic(u"btnBarraAbonar"_s);
    QDialog *d = dialogo(u"dialogoAbono"_s);
    QVERIFY(d);
    QCOMPARE(d->findChild<QLineEdit *>(u"campoMonto"_s)->text(), u"1000.00"_s);
    QCOMPARE(d->findChild<QLabel *>(u"saldoActual"_s)->text(), u"Saldo actual: $1,000.00"_s);
    reescribir(d->findChild<QLineEdit *>(u"campoMonto"_s), monto);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnRegistrarPago"_s), Qt::LeftButton);
    asentar(4);

    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(id).size(), abonos);
    QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), queda);
    QCOMPARE(texto(u"valorSaldo"_s), saldo);
    if (!error.isEmpty()) {
        QDialog *abierto = dialogo(u"dialogoAbono"_s);
        QVERIFY(abierto);
        QCOMPARE(abierto->findChild<QLabel *>(u"errorMonto"_s)->text(), error);
        QVERIFY(!dialogo(u"dialogoComprobante"_s));
        return;
    }
    QVERIFY(!dialogo(u"dialogoAbono"_s));
    QDialog *recibo = dialogo(u"dialogoComprobante"_s);
    QVERIFY(recibo);
    QCOMPARE(recibo->findChild<QLabel *>(u"tituloDialogo"_s)->text(), titulo);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteFolio"_s)->text(), u"Comprobante: ABO-OT-0001-2"_s);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteValor"_s)->text(), valorEstado);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteMetodo"_s)->text(), u"EFECTIVO"_s);
    // The history shows the advance and the new payment; only a settling one says so.
    QVERIFY(hijo(u"abono_1"_s) && hijo(u"abono_2"_s));
    QCOMPARE(hijo(u"abono_2"_s)->findChild<QLabel *>(u"chipLiquido"_s) != nullptr, saldo == u"$0.00"_s);
    QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteCerrar"_s), Qt::LeftButton);
    asentar(4);
    QVERIFY(!dialogo(u"dialogoComprobante"_s));
}

void TestOrdenDetalleScreen::reciboDiceLaImpresoraSoloSiImprimio_data()
{
    QTest::addColumn<bool>("conImpresora"); // a system printer by the settings' name: no dialog
    QTest::addColumn<bool>("aceptaDialogo");
    QTest::addColumn<bool>("impreso");
    QTest::newRow("impresora del sistema") << true << true << true;
    QTest::newRow("diálogo aceptado") << false << true << true;
    QTest::newRow("diálogo cancelado") << false << false << false;
}

// The receipt's printer line tells that a printer took it; a cancelled print says so instead.
void TestOrdenDetalleScreen::reciboDiceLaImpresoraSoloSiImprimio()
{
    QFETCH(bool, conImpresora);
    QFETCH(bool, aceptaDialogo);
    QFETCH(bool, impreso);
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 1},
                                   {u"impresora_default"_s, u"Mostrador"_s},
                                   {u"tipo_impresora"_s, u"sistema"_s},
                                   {u"ancho_ticket_mm"_s, 58}});
    m_fakes.printing->setPrinters(conImpresora ? QList<SystemPrinter>{impresora(u"mos"_s, u"Mostrador"_s)}
                                               : QList<SystemPrinter>{});
    m_fakes.printing->setDialogAccepts(aceptaDialogo);
    const qint64 id = ordenEnProceso();
    abrir(id);
    pagar(u"200"_s);
    QDialog *recibo = dialogo(u"dialogoComprobante"_s);
    QVERIFY(recibo);
    auto *linea = recibo->findChild<QLabel *>(u"comprobanteImpresora"_s);
    QVERIFY(linea);
    const QString cancelada = u"Impresión cancelada: el ticket no se imprimió."_s;
    if (impreso) {
        QTRY_VERIFY(linea->isVisible());
        QCOMPARE(linea->text(), u"Impresora térmica configurada: 58 mm"_s);
        QVERIFY(!textosSnack().contains(cancelada));
    } else {
        QTRY_VERIFY(textosSnack().contains(cancelada));
        asentar(4);
        QVERIFY(!linea->isVisible());
        // Printed by hand from the dialog once the printer answers: then it says so.
        m_fakes.printing->setDialogAccepts(true);
        QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteImprimir"_s), Qt::LeftButton);
        QTRY_VERIFY(linea->isVisible());
    }
    saveScreenshot(recibo, conImpresora    ? u"orden_detalle_recibo_impreso"_s
                           : aceptaDialogo ? u"orden_detalle_recibo_dialogo"_s
                                           : u"orden_detalle_recibo_cancelado"_s);
}

void TestOrdenDetalleScreen::reciboImpresoYEnviado()
{
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 1},
                                   {u"impresora_default"_s, u"Mostrador"_s},
                                   {u"tipo_impresora"_s, u"sistema"_s},
                                   {u"ancho_ticket_mm"_s, 80}});
    m_fakes.printing->setPrinters({impresora(u"mos"_s, u"Mostrador"_s)});
    const qint64 id = ordenEnProceso();
    abrir(id);
    pagar(u"200"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QVERIFY(m_fakes.printing->jobs().first().jobName.contains(u"ABO-OT-0001-2"_s));
    QTRY_VERIFY(textosSnack().contains(u"Ticket de abono impreso en impresora térmica (Mostrador)"_s));
    QDialog *recibo = dialogo(u"dialogoComprobante"_s);
    QVERIFY(recibo);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteImpresora"_s)->text(), u"Impresora térmica configurada: 80 mm"_s);
    auto *imprimir = recibo->findChild<QPushButton *>(u"btnComprobanteImprimir"_s);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 3);
    QVERIFY(dialogo(u"dialogoComprobante"_s)); // stays until "Cerrar"
    QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteWhatsApp"_s), Qt::LeftButton);
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
    // A tap outside does not close the receipt.
    QTest::mouseClick(recibo, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    asentar(4);
    QVERIFY(dialogo(u"dialogoComprobante"_s));
    saveScreenshot(recibo, u"orden_detalle_recibo_abono"_s);

    // The history's own buttons print that row again.
    QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteCerrar"_s), Qt::LeftButton);
    asentar(4);
    clic(u"imprimirAbono_1"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 4);
    QVERIFY(m_fakes.printing->jobs().last().jobName.contains(u"ANT-OT-0001"_s));

    // Printing off: the receipt dialog still opens, nothing prints by itself.
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 0}});
    pagar(u"100"_s);
    QVERIFY(dialogo(u"dialogoComprobante"_s));
    asentar(4);
    QCOMPARE(m_fakes.printing->jobs().size(), 4);
}

void TestOrdenDetalleScreen::llamadaYMensajes()
{
    const qint64 id = ordenEnProceso(u"terminado"_s);
    abrir(id);
    clic(u"btnLlamar"_s);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 1);
    QCOMPARE(m_fakes.linkOpener->launched().first(), u"tel:5512345678"_s);
    clic(u"btnWhatsAppCliente"_s);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 2);
    const QString estado = m_fakes.linkOpener->launched().at(1);
    QVERIFY2(estado.contains(u"phone=525512345678"_s), qPrintable(estado));
    QVERIFY(estado.contains(WhatsAppHelper::codificarComponente(u"Estatus: Listo para Entrega."_s)));
    clic(u"btnAvisarWhatsApp"_s);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 3);
    QVERIFY(m_fakes.linkOpener->launched().at(2).contains(
        WhatsAppHelper::codificarComponente(u"💰 *Saldo pendiente a liquidar:* $1,000.00"_s)));
}

void TestOrdenDetalleScreen::historialSinFilasDeAbono()
{
    helper().saveConfiguracion(
        Row{{u"auto_imprimir"_s, 0}, {u"impresora_default"_s, u"Mostrador"_s}, {u"tipo_impresora"_s, u"sistema"_s}});
    m_fakes.printing->setPrinters({impresora(u"mos"_s, u"Mostrador"_s)});
    const qint64 id = ordenEnProceso();
    // An order of older days: its advance and payments only in the order's figures.
    db().execute(u"DELETE FROM orden_servicio_abonos WHERE orden_id = ?"_s, {id});
    db().update(u"ordenes_servicio"_s, Row{{u"anticipo"_s, 1500.0}, {u"saldo_pendiente"_s, 0.0}}, u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(texto(u"anticipoInicial"_s), u"Anticipo inicial: $1,500.00 (Efectivo)"_s);
    QCOMPARE(hijo<QToolButton>(u"imprimirAnticipo"_s)->toolTip(), u"Imprimir Ticket (58mm)"_s);
    clic(u"imprimirAnticipo"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QVERIFY(m_fakes.printing->jobs().last().jobName.contains(u"ANT-OT-0001"_s));
    clic(u"btnImprimirLiquidacion"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 2);
    QVERIFY(m_fakes.printing->jobs().last().jobName.contains(u"LIQ-OT-0001"_s));
}

void TestOrdenDetalleScreen::reasignarMecanicos()
{
    const qint64 luis = mecanico(u"Luis"_s, u"Técnico A"_s);
    const qint64 id = ordenEnProceso();
    abrir(id);
    QCOMPARE(texto(u"tecnicoSinAsignar"_s), u"Técnico: Taller General"_s);
    QVERIFY(!hijo(u"btnHistorialMecanicos"_s)); // never had one
    clic(u"btnAsignarMecanicos"_s);
    QDialog *selector = dialogo(u"selectorMecanicos"_s);
    QVERIFY(selector);
    asentar(4);
    QTRY_VERIFY(selector->findChild<Pulsable *>(u"tarjetaMecanico"_s));
    QTest::mouseClick(selector->findChild<Pulsable *>(u"tarjetaMecanico"_s), Qt::LeftButton);
    asentar(4);
    QTest::mouseClick(selector->findChild<QPushButton *>(u"aceptarSelector"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(SnackBar::lastText(), u"¡Técnicos reasignados e historial actualizado con éxito!"_s);
    const Rows activos = helper().ordenes().getAsignacionesMecanicos(id);
    QCOMPARE(activos.size(), 1);
    QCOMPARE(rowInt(activos[0], u"mecanico_id"_s), luis);
    QCOMPARE(rowText(activos[0], u"notas"_s), u"Reasignación desde detalle de orden"_s);
    QCOMPARE(texto(u"mecanicoAsignado"_s), u"Luis (Técnico A)"_s);
    QCOMPARE(hijo<QPushButton>(u"btnHistorialMecanicos"_s)->text(), u"Historial de Auditoría (1 evento)"_s);

    // "Cancelar" in the selector writes nothing and says nothing.
    SnackBar::clearLog();
    const QString antes = foto();
    clic(u"btnReasignar"_s);
    selector = dialogo(u"selectorMecanicos"_s);
    QVERIFY(selector);
    QTest::mouseClick(selector->findChild<QPushButton *>(u"cancelarSelector"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(foto(), antes);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestOrdenDetalleScreen::editarRecargaAlVolverConCambios_data()
{
    QTest::addColumn<QVariant>("resultado");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("guardó") << QVariant(true) << u"Cambio de llanta"_s;
    QTest::newRow("volvió sin guardar") << QVariant() << u"No enciende en frío y hace ruido la cadena"_s;
}

void TestOrdenDetalleScreen::editarRecargaAlVolverConCambios()
{
    QFETCH(QVariant, resultado);
    QFETCH(QString, motivo);
    const qint64 id = ordenEnProceso();
    abrir(id);
    clic(u"btnEditar"_s);
    QCOMPARE(m_stack->top()->objectName(), u"ordenServicioFormScreen"_s);
    // What the form would have stored.
    db().update(u"ordenes_servicio"_s, Row{{u"motivo_ingreso"_s, u"Cambio de llanta"_s}}, u"id = ?"_s, {id});
    m_stack->pop(resultado);
    asentar(4);
    QCOMPARE(m_stack->top(), m_pantalla.data());
    QCOMPARE(texto(u"motivoIngreso"_s), motivo);
}

void TestOrdenDetalleScreen::documentoDeLaOrden()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    clic(u"btnPdf"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QVERIFY(m_fakes.printing->jobs().first().viaDialog);
    QVERIFY(m_fakes.printing->jobs().first().pdf.startsWith("%PDF"));
    clic(u"btnCompartirPdf"_s);
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
}

void TestOrdenDetalleScreen::capturas()
{
    mecanico(u"Luis Ramírez"_s, u"Técnico Maestro"_s);
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía NGK CR7HSA"_s, 2, 85, u"refaccion"_s, m_bujia), true);
    Row faro = linea(u"Faro LED delantero [Refaccionaria Central]"_s, 1, 650);
    faro.insert(u"tipo_origen"_s, u"sobre_pedido"_s);
    faro.insert(u"proveedor_nombre"_s, u"Refaccionaria Central"_s);
    helper().ordenes().agregarPartidaAOrden(id, faro, false);
    helper().ordenes().asignarMecanicosAOrden(
        id, {rowInt(db().rawQuery(u"SELECT id FROM mecanicos"_s).constFirst(), u"id"_s)});
    helper().ordenes().registrarAbonoOrdenServicio(id, 300, u"Tarjeta"_s, u"Terminal 4411"_s);
    abrir(id, 1100, 1720);
    saveScreenshot(m_stack, u"orden_detalle_en_proceso"_s);
    abrir(id, 500, 2350);
    saveScreenshot(m_stack, u"orden_detalle_en_proceso_500"_s);
    abrir(id, 1100, 900);
    clic(u"btnBarraAbonar"_s);
    QVERIFY(dialogo(u"dialogoAbono"_s));
    saveScreenshot(dialogo(u"dialogoAbono"_s), u"orden_detalle_dialogo_abono"_s);

    const qint64 lista = ordenEnProceso(u"terminado"_s);
    helper().ordenes().registrarAbonoOrdenServicio(lista, 1000, u"Efectivo"_s, {});
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, u"terminado"_s}}, u"id = ?"_s, {lista});
    abrir(lista, 1100, 1500);
    saveScreenshot(m_stack, u"orden_detalle_terminado"_s);
    m_pantalla->_cambiarEstado(u"entregado"_s);
    asentar(4);
    SnackBar::dismissCurrent();
    saveScreenshot(m_stack, u"orden_detalle_entregado"_s);

    const qint64 cancelada = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(cancelada, linea(u"Bujía"_s, 1, 85, u"refaccion"_s, m_bujia), true);
    helper().ordenes().cancelarOrdenServicio(cancelada, u"Cliente desistió"_s);
    abrir(cancelada, 1100, 1450);
    saveScreenshot(m_stack, u"orden_detalle_cancelado"_s);
    abrir(cancelada, 500, 1900);
    saveScreenshot(m_stack, u"orden_detalle_cancelado_500"_s);
}

QTEST_MAIN(TestOrdenDetalleScreen)
#include "test_orden_detalle_screen.moc"
