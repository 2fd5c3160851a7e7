#include "database/caja/caja_db.h"
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"
#include "database/ventas/ventas_db.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/tienda_pos/presentation/pos_carrito_sheet.h"
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_exitosa_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "features/tienda_pos/services/ticket_venta_guardada.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "widgets/aplicar_tema.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The cart, the payment sheet and the sale driven on the sale screen as a cashier does.
namespace {
Database &db()
{
    return DatabaseHelper::instance().database();
}

DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

void sembrar()
{
    db().execute(
        u"INSERT INTO productos (id, clave, descripcion, categoria, precio_publico, precio1, stock) VALUES "
        "(1, 'BAL-180', 'Balata delantera FT150', 'Frenos', 180, 180, 6), "
        "(2, 'ACE-145', 'Aceite 20W50 1 litro', 'Lubricantes', 145, 145, 3), "
        "(3, 'CAD-428', 'Cadena 428H reforzada 118 eslabones para trabajo pesado', 'Transmisión', 420, 420, 2)"_s);
}

qint64 cliente(const QString &nombre, double descuento, double saldo = 0)
{
    return db().rawInsert(u"INSERT INTO clientes (nombre, telefono, porcentaje_descuento, saldo_actual, "
                          "limite_credito, dias_credito, fecha_registro) VALUES (?, '5511112222', ?, ?, 8000, 30, "
                          "'2025-01-01')"_s,
                          {nombre, descuento, saldo});
}

double stock(qint64 id)
{
    return db().scalar(u"SELECT stock FROM productos WHERE id = ?"_s, {id}).toDouble();
}

int contar(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(tabla)).toInt();
}

void pulsar(QWidget *w)
{
    QVERIFY(w);
    QVERIFY(w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// The lines of a service order: Balata × 2 taken from stock when the order was saved,
// labour 700 without a code, oil added without taking stock; 500 paid at intake.
Row lineaOrden(const QString &descripcion, double cantidad, double precio, const QString &tipo, qint64 productoId)
{
    Row row{{u"descripcion"_s, descripcion}, {u"cantidad"_s, cantidad}, {u"precio_unitario"_s, precio},
            {u"costo_unitario"_s, 0.0},      {u"tipo"_s, tipo},         {u"descontado_inventario"_s, 0}};
    if (productoId > 0)
        row.insert(u"producto_id"_s, productoId);
    return row;
}

qint64 ordenConAnticipo(qint64 clienteId)
{
    const qint64 orden =
        helper().ordenes().saveOrdenServicio(Row{{u"cliente_id"_s, clienteId},
                                                 {u"fecha_ingreso"_s, u"2025-03-09T08:00:00.000"_s},
                                                 {u"estado"_s, u"terminado"_s},
                                                 {u"total"_s, 0.0},
                                                 {u"anticipo"_s, 500.0},
                                                 {u"metodo_anticipo"_s, u"Efectivo"_s}},
                                             {lineaOrden(u"Balata delantera FT150"_s, 2, 180, u"refaccion"_s, 1),
                                              lineaOrden(u"Mano de obra"_s, 1, 700, u"mano_obra"_s, 0)},
                                             true);
    helper().ordenes().agregarPartidaAOrden(orden, lineaOrden(u"Aceite 20W50 1 litro"_s, 1, 145, u"refaccion"_s, 2),
                                            false);
    return orden;
}

// The hand-over as the order's screen makes it: its header and its lines.
Row encabezadoOrden(qint64 orden, qint64 clienteId, const QString &nombre)
{
    return Row{{u"id"_s, orden},
               {u"folio"_s, rowText(*helper().ordenes().getOrdenServicioById(orden), u"folio"_s)},
               {u"cliente_id"_s, clienteId},
               {u"cliente_nombre"_s, nombre},
               {VinculoPos::kClaveTipo, VinculoPos::kTipoOrden}};
}

// A ticket's three forms: the ESC/POS bytes (58 and 80 mm), the roll PDF's text, the message.
struct FormasTicket {
    QByteArray escpos58;
    QByteArray escpos80;
    QString pdf;
    QString mensaje;
};

// A one-page PDF opened for reading; false when it does not read as one.
bool abrirPdf(const QByteArray &bytes, QBuffer &buffer, QPdfDocument &documento)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    documento.load(&buffer);
    return documento.status() == QPdfDocument::Status::Ready && documento.pageCount() == 1;
}

QString textoPdf(const QByteArray &bytes)
{
    QBuffer buffer;
    QPdfDocument documento;
    return abrirPdf(bytes, buffer, documento) ? documento.getAllText(0).text() : u"<PDF ilegible>"_s;
}

// The roll PDF's page as a picture, for a person to look at.
void guardarPdf(const QByteArray &bytes, const QString &nombre)
{
    QBuffer buffer;
    QPdfDocument documento;
    if (!abrirPdf(bytes, buffer, documento))
        return;
    const QImage pagina = documento.render(0, (documento.pagePointSize(0) * 4).toSize());
    QImage blanco(pagina.size(), QImage::Format_RGB32);
    blanco.fill(Qt::white);
    QPainter(&blanco).drawImage(0, 0, pagina);
    QDir().mkpath(QStringLiteral(RAVELTO_BUILD_DIR "/screenshots"));
    blanco.save(QStringLiteral(RAVELTO_BUILD_DIR "/screenshots/") + nombre + u".png"_s);
}

FormasTicket formas(const VentaTicket &t)
{
    Row config = helper().getConfiguracion();
    FormasTicket f;
    config.insert(u"ancho_ticket_mm"_s, 58);
    f.escpos58 = TicketPrinterService::generateTicketEscPosBytes(config, t.mapasLineas(), t.mapaVenta());
    config.insert(u"ancho_ticket_mm"_s, 80);
    f.escpos80 = TicketPrinterService::generateTicketEscPosBytes(config, t.mapasLineas(), t.mapaVenta());
    f.pdf = textoPdf(TicketPrinterService::generateTicketPdf(t.mapasLineas(), t.mapaVenta(), config));
    f.mensaje = TicketPrinterService::mensajeTicketWhatsApp(t.mapasLineas(), t.mapaVenta(), config);
    return f;
}

struct Pantalla {
    explicit Pantalla(int ancho, const Row &encabezado = {}, const Rows &lineas = {}, int alto = 760)
    {
        stack.resize(ancho, alto);
        stack.show();
        stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        pos = new PosScreen(encabezado, lineas);
        stack.push(pos);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return pos->findChild<T *>(nombre); }
    QString texto(const QString &nombre) const
    {
        if (auto *e = qobject_cast<EtiquetaElidida *>(hijo(nombre)))
            return e->textoCompleto();
        auto *l = hijo<QLabel>(nombre);
        return l ? l->text() : u"<sin %1>"_s.arg(nombre);
    }
    QString boton(const QString &nombre) const { return hijo<QAbstractButton>(nombre)->text(); }
    void agregar(const QString &clave, int veces = 1) const
    {
        for (int i = 0; i < veces; ++i) {
            auto *buscador = hijo<QLineEdit>(u"buscador"_s);
            buscador->setFocus();
            buscador->selectAll();
            QTest::keyClicks(buscador, clave);
            QTest::keyClick(buscador, Qt::Key_Return);
        }
    }
    // Button `nombre` of the cart line at `fila`.
    QToolButton *botonLinea(int fila, const QString &nombre) const
    {
        const auto filas = pos->findChildren<QFrame *>(u"lineaCarrito"_s);
        return fila < filas.size() ? filas[fila]->findChild<QToolButton *>(nombre) : nullptr;
    }
    QStringList cantidades() const
    {
        QStringList lista;
        for (auto *fila : pos->findChildren<QFrame *>(u"lineaCarrito"_s))
            lista << fila->findChild<QLabel *>(u"cantidadLinea"_s)->text();
        return lista;
    }
    // Only an open sheet: a closed one waits for its deletion.
    PosCobroSheet *cobro() const { return visible(pos->findChildren<PosCobroSheet *>()); }
    PosCarritoSheet *hojaCarrito() const { return visible(pos->findChildren<PosCarritoSheet *>()); }
    template <typename T> static T *visible(const QList<T *> &lista)
    {
        for (T *w : lista) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    VentaExitosaDialog *resultado() const { return pos->findChild<VentaExitosaDialog *>(); }
    template <typename T = QWidget> T *enCobro(const QString &nombre) const { return cobro()->findChild<T *>(nombre); }
    QString textoCobro(const QString &nombre) const { return enCobro<QLabel>(nombre)->text(); }
    void abrirCobro() const
    {
        pulsar(hijo(u"btnCobrarCarrito"_s));
        QTRY_VERIFY(cobro() && cobro()->isVisible());
    }
    void escribirRecibido(const QString &t) const
    {
        auto *campo = enCobro<QLineEdit>(u"campoRecibido"_s);
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, t);
    }
    void confirmar() const
    {
        pulsar(enCobro(u"btnConfirmarVenta"_s));
        QTRY_VERIFY(!cobro());
    }
    PageStack stack;
    PosScreen *pos = nullptr;
};
} // namespace

class TestPosVenta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void panelDelCarrito();
    void pasoDeCantidadRechazadoSeDice();
    void hojaDelCarritoAngosta();
    void hojaDelCarritoSinLineas();
    void hojaDeCobroEnEfectivo();
    void hojaDeCobroConCentavos();
    void hojaDeCobroConTarjetaYTransferencia_data();
    void hojaDeCobroConTarjetaYTransferencia();
    void creditoSinClienteBloqueaYPideCliente();
    void creditoConCliente();
    void ventaEnEfectivoDeInicioAFin();
    void sinServicioDeTicketsNoSeFingeImpresion();
    void impresionSeDiceComoTermino_data();
    void impresionSeDiceComoTermino();
    void ventaFallidaConservaElCarrito_data();
    void ventaFallidaConservaElCarrito();
    void rechazoDelAlmacenSeDice();
    void recargaFallidaTrasLaVentaIgualReinicia();
    void cotizacionVinculadaSeCobra();
    void ordenVinculadaCobraSuSaldo();
    void ticketDeOrdenCobradaMuestraSuAnticipo();
    void reimpresionIgualALaPrimera_data();
    void reimpresionIgualALaPrimera();
    void sinImpresionAutomatica();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestPosVenta::initTestCase()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

void TestPosVenta::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR)); // the tickets' fonts
    sembrar();
    SnackBar::clearLog();
    VentaTicketRegistro::predeterminado().limpiar();
}

void TestPosVenta::cleanup()
{
    SnackBar::dismissCurrent();
    m_env.reset();
}

void TestPosVenta::panelDelCarrito()
{
    Pantalla p(1280);
    QVERIFY(!p.hijo(u"btnVaciarCarrito"_s)->isVisible());
    QVERIFY(!p.hijo(u"btnCobrarCarrito"_s)->isEnabled());
    QVERIFY(!p.hijo(u"btnRevisarCarrito"_s)->isEnabled());
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    QCOMPARE(p.cantidades(), (QStringList{u"2"_s, u"1"_s}));
    QCOMPARE(p.boton(u"btnCobrarCarrito"_s), u"Cobrar (3)"_s);
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$505.00"_s);
    pulsar(p.botonLinea(1, u"btnMasLinea"_s));
    QCOMPARE(p.cantidades(), (QStringList{u"2"_s, u"2"_s}));
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    QCOMPARE(p.cantidades(), (QStringList{u"1"_s, u"2"_s}));
    pulsar(p.botonLinea(0, u"btnEliminarLinea"_s));
    QCOMPARE(SnackBar::lastText(), u"Se removió \"Balata delantera FT150\" del carrito"_s);
    QCOMPARE(p.cantidades(), QStringList{u"2"_s});
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$290.00"_s);
    // The minus step on one piece takes the line away.
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(p.hijo(u"carritoVacio"_s)->isVisible());

    p.agregar(u"BAL-180"_s);
    pulsar(p.hijo(u"btnVaciarCarrito"_s));
    QVERIFY(p.pos->estado().carrito().vacio());
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$0.00"_s);
    QVERIFY(!p.hijo(u"btnCobrarCarrito"_s)->isEnabled());
}

void TestPosVenta::pasoDeCantidadRechazadoSeDice()
{
    Pantalla p(1280);
    p.agregar(u"CAD-428"_s, 2);
    SnackBar::clearLog();
    pulsar(p.botonLinea(0, u"btnMasLinea"_s));
    QCOMPARE(SnackBar::lastText(), u"⛔ Existencia máxima alcanzada (2 pzas disponibles en inventario)."_s);
    QCOMPARE(p.cantidades(), QStringList{u"2"_s});
    // Adding by the catalogue is refused with the store's sentence.
    p.agregar(u"CAD-428"_s);
    QCOMPARE(SnackBar::lastText(), u"⛔ Existencias insuficientes. Solo hay 2 pzas disponibles en almacén de "
                                   "\"Cadena 428H reforzada 118 eslabones para trabajo pesado\"."_s);
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    QCOMPARE(p.cantidades(), QStringList{u"1"_s});
}

void TestPosVenta::hojaDelCarritoAngosta()
{
    const qint64 id = cliente(u"Ana Ruiz"_s, 12.5);
    Pantalla p(420);
    p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
    p.agregar(u"BAL-180"_s);
    pulsar(p.hijo(u"btnVerCarrito"_s));
    QTRY_VERIFY(p.hojaCarrito() && p.hojaCarrito()->isVisible());
    PosCarritoSheet *hoja = p.hojaCarrito();
    const auto enHoja = [hoja](const QString &n) { return hoja->findChild<QLabel *>(n)->text(); };
    QCOMPARE(enHoja(u"conteoHojaCarrito"_s), u"1 artículo seleccionado"_s);
    QCOMPARE(enHoja(u"articulosHojaCarrito"_s), u"1 artículo en mostrador"_s);
    QCOMPARE(enHoja(u"precioTarjeta"_s), u"$180.00 c/u  (Disp: 6 pzas)"_s);
    QCOMPARE(enHoja(u"descuentoHojaCarrito"_s), u"Descuento cliente (12.5%): -$22.50"_s);
    QCOMPARE(enHoja(u"totalHojaCarrito"_s), u"$157.50"_s);
    pulsar(hoja->findChild<QToolButton *>(u"btnMasTarjeta"_s));
    pulsar(hoja->findChild<QToolButton *>(u"btnMasTarjeta"_s));
    // The sheet and the screen show the change at once.
    QCOMPARE(enHoja(u"conteoHojaCarrito"_s), u"3 artículos seleccionados"_s);
    QCOMPARE(enHoja(u"articulosHojaCarrito"_s), u"3 artículos en mostrador"_s);
    QCOMPARE(p.texto(u"articulosFlotante"_s), u"3 artículos"_s);
    QCOMPARE(hoja->findChild<QPushButton *>(u"btnCobrarHoja"_s)->text(), u"Cobrar ($472.50)"_s);
    // "Cobrar" closes the sheet and opens the payment sheet.
    pulsar(hoja->findChild<QPushButton *>(u"btnCobrarHoja"_s));
    QTRY_VERIFY(p.cobro() && p.cobro()->isVisible());
    QVERIFY(!p.hojaCarrito());
    QCOMPARE(p.textoCobro(u"totalCobro"_s), u"$472.50"_s);
    pulsar(p.enCobro(u"btnCerrarCobro"_s));
    QTRY_VERIFY(!p.cobro());
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 1);

    // Emptying from the sheet closes it; so does a minus that empties the cart.
    pulsar(p.hijo(u"btnVerCarrito"_s));
    QTRY_VERIFY(p.hojaCarrito());
    pulsar(p.hojaCarrito()->findChild<QPushButton *>(u"btnVaciarHoja"_s));
    QTRY_VERIFY(!p.hojaCarrito());
    QVERIFY(p.pos->estado().carrito().vacio());
    p.agregar(u"ACE-145"_s);
    pulsar(p.hijo(u"btnVerCarrito"_s));
    QTRY_VERIFY(p.hojaCarrito());
    pulsar(p.hojaCarrito()->findChild<QToolButton *>(u"btnMenosTarjeta"_s));
    QTRY_VERIFY(!p.hojaCarrito());
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(!SnackBar::lastText().startsWith(u"Se removió"_s));
}

void TestPosVenta::hojaDelCarritoSinLineas()
{
    Pantalla p(420);
    p.pos->_mostrarModalCarrito();
    QCoreApplication::processEvents();
    QVERIFY(!p.hojaCarrito());
    QCOMPARE(SnackBar::lastText(), u"El carrito está vacío. Agrega productos del catálogo para continuar."_s);
    p.pos->_mostrarModalCobro();
    QVERIFY(!p.cobro());
}

void TestPosVenta::hojaDeCobroEnEfectivo()
{
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    QCOMPARE(p.textoCobro(u"totalCobro"_s), u"$505.00"_s);
    QCOMPARE(p.textoCobro(u"articulosCobro"_s), u"3 artículos en mostrador"_s);
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"505"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Cambio a entregar:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    p.escribirRecibido(u"500"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Faltan:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$5.00"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    p.escribirRecibido(u"505,5"_s); // a comma is no number
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$505.00"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    pulsar(p.enCobro(u"btn1000"_s));
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"1000"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Cambio a entregar:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$495.00"_s);
    pulsar(p.enCobro(u"btnExacto"_s));
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    QVERIFY(p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    QCOMPARE(p.enCobro<QPushButton>(u"btnConfirmarVenta"_s)->text(), u"Confirmar Venta y Generar Ticket"_s);
    // Closing changes nothing.
    pulsar(p.enCobro(u"btnCerrarCobro"_s));
    QTRY_VERIFY(!p.cobro());
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 2);
}

void TestPosVenta::hojaDeCobroConCentavos()
{
    db().execute(u"INSERT INTO productos (id, clave, descripcion, categoria, precio_publico, precio1, stock) VALUES "
                 "(4, 'KIT-274', 'Kit de arrastre', 'Transmisión', 274.5, 274.5, 4)"_s);
    Pantalla p(1280);
    p.agregar(u"KIT-274"_s);
    p.abrirCobro();
    auto *campo = p.enCobro<QLineEdit>(u"campoRecibido"_s);
    // The field shows what is received, cents and all: never a rounded 275.
    QCOMPARE(campo->text(), u"274.50"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    p.escribirRecibido(u"275"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Cambio a entregar:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.50"_s);
    pulsar(p.enCobro(u"btn500"_s));
    QCOMPARE(campo->text(), u"500"_s);
    pulsar(p.enCobro(u"btnExacto"_s));
    QCOMPARE(campo->text(), u"274.50"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    p.escribirRecibido(u"275"_s);
    p.confirmar();
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowDouble(venta, u"total"_s), 274.5);
    QCOMPARE(rowDouble(venta, u"recibido"_s), 275.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 0.5);
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"cambioVenta"_s)->text(), u"$0.50"_s);
}

void TestPosVenta::hojaDeCobroConTarjetaYTransferencia_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("metodo");
    QTest::newRow("tarjeta") << u"chipTarjeta"_s << u"Tarjeta"_s;
    QTest::newRow("transferencia") << u"chipTransferencia"_s << u"Transferencia"_s;
}

void TestPosVenta::hojaDeCobroConTarjetaYTransferencia()
{
    QFETCH(QString, chip);
    QFETCH(QString, metodo);
    Pantalla p(1280);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    pulsar(p.enCobro(chip));
    QVERIFY(!p.enCobro(u"seccionEfectivo"_s)->isVisible());
    QVERIFY(!p.enCobro(u"panelCredito"_s)->isVisible());
    QVERIFY(p.enCobro<QToolButton>(chip)->isChecked());
    // Back on cash: the total with two decimals, no change.
    pulsar(p.enCobro(u"chipEfectivo"_s));
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"145.00"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    pulsar(p.enCobro(chip));
    p.confirmar();
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowText(venta, u"forma_pago"_s), metodo);
    QCOMPARE(rowDouble(venta, u"recibido"_s), 145.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 0.0);
    QTRY_VERIFY(p.resultado());
    QVERIFY(!p.resultado()->findChild<QLabel *>(u"cambioVenta"_s));
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"formaVenta"_s)->text(), metodo);
}

void TestPosVenta::creditoSinClienteBloqueaYPideCliente()
{
    const qint64 id = cliente(u"Taller El Güero"_s, 0, 350);
    Pantalla p(1280);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    pulsar(p.enCobro(u"chipCredito"_s));
    QCOMPARE(p.textoCobro(u"tituloCredito"_s), u"Cliente Requerido para Crédito"_s);
    QCOMPARE(p.enCobro<QPushButton>(u"btnConfirmarVenta"_s)->text(), u"Registrar Venta a Crédito"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    // Cash after credit starts from 0: blocked until an amount is typed.
    pulsar(p.enCobro(u"chipEfectivo"_s));
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"0.00"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    pulsar(p.enCobro(u"chipCredito"_s));

    // Picking a customer reopens the sheet on cash, with the customer's total.
    pulsar(p.enCobro(u"btnSeleccionarClienteCredito"_s));
    QTRY_VERIFY(qobject_cast<ClientesListScreen *>(p.stack.top()));
    QTRY_VERIFY(!p.cobro());
    p.stack.pop(QVariant(*helper().clientes().getClienteById(id)));
    QTRY_VERIFY(p.cobro() && p.cobro()->isVisible());
    QVERIFY(p.enCobro<QToolButton>(u"chipEfectivo"_s)->isChecked());
    pulsar(p.enCobro(u"chipCredito"_s));
    QCOMPARE(p.textoCobro(u"tituloCredito"_s), u"Venta a Crédito · Cargo a Cuenta"_s);
    QVERIFY(p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    pulsar(p.enCobro(u"btnCerrarCobro"_s));
    QTRY_VERIFY(!p.cobro());

    // Leaving the picker without a customer leaves the sheet closed.
    p.pos->_seleccionarCliente(std::nullopt);
    p.abrirCobro();
    pulsar(p.enCobro(u"chipCredito"_s));
    pulsar(p.enCobro(u"btnSeleccionarClienteCredito"_s));
    QTRY_VERIFY(qobject_cast<ClientesListScreen *>(p.stack.top()));
    p.stack.pop();
    QTRY_VERIFY(!p.cobro());
    QCoreApplication::processEvents();
    QVERIFY(!p.cobro());
    QCOMPARE(contar(u"ventas"_s), 0);
}

void TestPosVenta::creditoConCliente()
{
    const qint64 id = cliente(u"Taller El Güero"_s, 10, 350);
    Clock::setFixed(QDateTime(QDate(2025, 3, 9), QTime(10, 0)));
    Pantalla p(1280);
    p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    QCOMPARE(p.textoCobro(u"detalleCobro"_s), u"Subtotal: $505.00 · Descuento (10%): -$50.50"_s);
    pulsar(p.enCobro(u"chipCredito"_s));
    QCOMPARE(p.textoCobro(u"clienteCredito"_s), u"Cliente: Taller El Güero"_s);
    QCOMPARE(p.textoCobro(u"saldoCredito"_s), u"Saldo actual: $350.00 · Límite: $8,000.00"_s);
    QCOMPARE(p.textoCobro(u"notaCredito"_s), u"Se creará un pagaré por $454.50 en Cuentas por Cobrar."_s);
    p.confirmar();

    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowText(venta, u"forma_pago"_s), u"Crédito"_s);
    QCOMPARE(rowDouble(venta, u"total"_s), 454.5);
    QCOMPARE(rowDouble(venta, u"recibido"_s), 0.0);
    QCOMPARE(rowInt(venta, u"cliente_id"_s), id);
    const Row cuenta = db().rawQuery(u"SELECT * FROM creditos_cuentas"_s).constFirst();
    QCOMPARE(rowDouble(cuenta, u"saldo_pendiente"_s), 454.5);
    QCOMPARE(rowText(cuenta, u"fecha_vencimiento"_s), u"2025-04-08"_s);
    // The balance is the store's: its pending accounts (the seeded 350 had none behind it).
    QCOMPARE(rowDouble(*helper().clientes().getClienteById(id), u"saldo_actual"_s), 454.5);
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"cuentaVenta"_s)->text(), u"Taller El Güero"_s);
    // The customer goes with the sale.
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Público General (Mostrador)"_s);
}

void TestPosVenta::ventaEnEfectivoDeInicioAFin()
{
    VentaTicketRegistro::predeterminado().setInicia(true); // as a working ticket service answers
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    p.escribirRecibido(u"600"_s);
    p.confirmar();

    // Stored whole: the sale, its lines and the stock they took.
    const Rows ventas = db().rawQuery(u"SELECT * FROM ventas"_s);
    QCOMPARE(ventas.size(), 1);
    const Row &venta = ventas.constFirst();
    const QString folio = rowText(venta, u"folio"_s);
    QVERIFY(folio.startsWith(u"VTA-"_s));
    QCOMPARE(rowDouble(venta, u"total"_s), 505.0);
    QCOMPARE(rowDouble(venta, u"recibido"_s), 600.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 95.0);
    QCOMPARE(rowText(venta, u"forma_pago"_s), u"Efectivo"_s);
    QCOMPARE(rowText(venta, u"tipo_precio"_s), u"precio1"_s);
    QCOMPARE(contar(u"venta_detalles"_s), 2);
    QCOMPARE(contar(u"inventario_movimientos"_s), 2);
    QCOMPARE(stock(1), 4.0);
    QCOMPARE(stock(2), 2.0);

    // The screen started over and reloaded: the catalogue shows the lowered stock.
    QVERIFY(p.pos->estado().carrito().vacio());
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$0.00"_s);
    QCOMPARE(p.pos->estado().catalogo().porId(1)->stock, 4.0);
    QVERIFY(SnackBar::log().isEmpty() || SnackBar::log().constLast().color != AppTheme::error());

    // The result dialog, with the ticket printed at once (no setting says otherwise).
    QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
    VentaExitosaDialog *d = p.resultado();
    const auto enDialogo = [d](const QString &n) { return d->findChild<QLabel *>(n)->text(); };
    QCOMPARE(enDialogo(u"tituloVentaExitosa"_s), u"¡Venta Exitosa!"_s);
    QCOMPARE(enDialogo(u"folioVenta"_s), folio);
    QCOMPARE(enDialogo(u"totalVenta"_s), u"$505.00"_s);
    QCOMPARE(enDialogo(u"formaVenta"_s), u"Efectivo"_s);
    QCOMPARE(enDialogo(u"cambioVenta"_s), u"$95.00"_s);
    QCOMPARE(enDialogo(u"pieVentaExitosa"_s),
             u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s);
    QVERIFY(!d->findChild<QWidget *>(u"notaVinculo"_s));
    const auto &registro = VentaTicketRegistro::predeterminado();
    QCOMPARE(registro.llamadas().size(), 1);
    QCOMPARE(registro.llamadas()[0].accion, u"imprimir"_s);
    QCOMPARE(registro.llamadas()[0].folio, folio);
    pulsar(d->findChild<QPushButton *>(u"btnImprimirTicket"_s));
    pulsar(d->findChild<QPushButton *>(u"btnWhatsApp"_s));
    QCOMPARE(registro.llamadas().size(), 3);
    QCOMPARE(registro.llamadas()[1].accion, u"imprimir"_s);
    QCOMPARE(registro.llamadas()[2].accion, u"whatsapp"_s);
    QVERIFY(d->isVisible());
    // A click outside keeps it; "Cerrar" closes it on the empty cart.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(d->isVisible());
    pulsar(d->findChild<QPushButton *>(u"btnCerrarVenta"_s));
    QTRY_VERIFY(!p.resultado());
    QVERIFY(p.pos->estado().carrito().vacio());

    // Money once in the shift.
    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowInt(turno, u"ticketsCompletados"_s), 1);
    QCOMPARE(rowDouble(turno, u"ventasEfectivo"_s), 505.0);
}

void TestPosVenta::ventaFallidaConservaElCarrito_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("la venta") << u"INSERT INTO ventas"_s;
    QTest::newRow("una partida") << u"INSERT INTO venta_detalles"_s;
    QTest::newRow("el kardex") << u"INSERT INTO inventario_movimientos"_s;
}

void TestPosVenta::ventaFallidaConservaElCarrito()
{
    QFETCH(QString, fragmento);
    const qint64 id = cliente(u"Ana Ruiz"_s, 10);
    Pantalla p(1280);
    p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    db().injectFailure(fragmento);
    SnackBar::clearLog();
    p.confirmar();

    // Rolled back whole and told in red; nothing for the ticket.
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(contar(u"venta_detalles"_s), 0);
    QCOMPARE(contar(u"inventario_movimientos"_s), 0);
    QCOMPARE(stock(1), 6.0);
    QCOMPARE(SnackBar::log().size(), 1);
    QCOMPARE(SnackBar::log().constFirst().color, AppTheme::error());
    QVERIFY(!SnackBar::lastText().isEmpty());
    QVERIFY(!p.resultado());
    QVERIFY(VentaTicketRegistro::predeterminado().llamadas().isEmpty());
    // The cart, the customer and the discount wait for another try, which goes through.
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 2);
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Ana Ruiz"_s);
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$454.50"_s);
    p.abrirCobro();
    p.confirmar();
    QCOMPARE(contar(u"ventas"_s), 1);
    QCOMPARE(stock(1), 4.0);
    QVERIFY(p.pos->estado().carrito().vacio());
}

void TestPosVenta::rechazoDelAlmacenSeDice()
{
    Pantalla p(1280);
    p.agregar(u"CAD-428"_s, 2);
    // Someone else sold one meanwhile: the store refuses with its sentence.
    db().execute(u"UPDATE productos SET stock = 1 WHERE id = 3"_s);
    p.abrirCobro();
    p.confirmar();
    QCOMPARE(SnackBar::lastText(), u"⛔ Existencias insuficientes. Solo hay 1 pza disponible en almacén de "
                                   "\"Cadena 428H reforzada 118 eslabones para trabajo pesado\"."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 1);
}

void TestPosVenta::sinServicioDeTicketsNoSeFingeImpresion()
{
    // Until the ticket service exists nothing prints: the dialog claims no print and the
    // cashier is told, at the automatic print and at each button.
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s);
    p.abrirCobro();
    p.escribirRecibido(u"200"_s);
    p.confirmar();
    QCOMPARE(db().rawQuery(u"SELECT * FROM ventas"_s).size(), 1);
    const QString sinImpresion = u"No se pudo imprimir el ticket: este equipo aún no tiene el servicio de impresión."_s;
    QCOMPARE(SnackBar::lastText(), sinImpresion);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
    VentaExitosaDialog *d = p.resultado();
    QCOMPARE(d->findChild<QLabel *>(u"pieVentaExitosa"_s)->text(), sinImpresion + u"\nLa venta quedó registrada."_s);
    SnackBar::clearLog();
    pulsar(d->findChild<QPushButton *>(u"btnWhatsApp"_s));
    QCOMPARE(SnackBar::lastText(),
             u"No se pudo enviar el ticket por WhatsApp: este equipo aún no tiene el servicio de envío."_s);
    pulsar(d->findChild<QPushButton *>(u"btnImprimirTicket"_s));
    QCOMPARE(SnackBar::lastText(), sinImpresion);
    QCOMPARE(VentaTicketRegistro::predeterminado().llamadas().size(), 3);
    pulsar(d->findChild<QPushButton *>(u"btnCerrarVenta"_s));
}

void TestPosVenta::impresionSeDiceComoTermino_data()
{
    QTest::addColumn<QList<SystemPrinter>>("impresoras");
    QTest::addColumn<bool>("dialogoAcepta");
    QTest::addColumn<QString>("falla"); // the printing platform's failure
    QTest::addColumn<QString>("pie");
    QTest::addColumn<QString>("aviso"); // the snack-bar on the sale screen
    QTest::addColumn<QString>("captura");
    const QString registrada = u"\nLa venta quedó registrada."_s;
    const QString cancelada = u"Impresión cancelada: el ticket no se imprimió."_s;
    const QList<SystemPrinter> ninguna;
    QTest::newRow("diálogo cancelado") << ninguna << false << QString() << cancelada + registrada << cancelada
                                       << u"cancelada"_s;
    QTest::newRow("diálogo que no abre")
        << ninguna << true << u"printing: no widget application"_s
        << u"No se pudo imprimir el ticket: no se pudo abrir el diálogo de impresión."_s + registrada
        << u"No se pudo imprimir el ticket: no se pudo abrir el diálogo de impresión."_s << u"fallida"_s;
    QTest::newRow("diálogo aceptado") << ninguna << true << QString()
                                      << u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s
                                      << QString() << u"dialogo"_s;
    QTest::newRow("impresora térmica del sistema")
        << QList<SystemPrinter>{{u"pos58"_s, u"POS-58"_s, {}, {}, {}, false, true}} << true << QString()
        << u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s
        << u"Ticket impreso en impresora térmica (Predeterminada)"_s << u"impresa"_s;
}

void TestPosVenta::impresionSeDiceComoTermino()
{
    QFETCH(QList<SystemPrinter>, impresoras);
    QFETCH(bool, dialogoAcepta);
    QFETCH(QString, falla);
    QFETCH(QString, pie);
    QFETCH(QString, aviso);
    QFETCH(QString, captura);
    FakePlugins fakes = installFakePlugins();
    fakes.printing->setPrinters(impresoras);
    fakes.printing->setDialogAccepts(dialogoAcepta);
    if (!falla.isEmpty())
        fakes.printing->setFailure(falla);
    helper().getConfiguracion();
    db().execute(u"UPDATE configuracion SET tipo_impresora = 'sistema', impresora_default = ''"_s);

    Pantalla p(1280);
    p.pos->setAccionesTicket(new VentaTicketServicio(p.pos));
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    p.confirmar();
    QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
    QTRY_COMPARE(p.resultado()->textoImpresion(), pie);
    if (aviso.isEmpty())
        QVERIFY(SnackBar::log().isEmpty());
    else
        QTRY_COMPARE(SnackBar::lastText(), aviso);
    // Whatever the printer did, the sale is stored and the screen started over.
    QCOMPARE(contar(u"ventas"_s), 1);
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(p.resultado()->isVisible());
    QCoreApplication::processEvents();
    saveScreenshot(p.resultado(), u"pos_venta_exitosa_"_s + captura);

    // The button's copy is told the same way: cancelled, then printed.
    if (falla.isEmpty() && impresoras.isEmpty()) {
        fakes.printing->setDialogAccepts(!dialogoAcepta);
        pulsar(p.resultado()->findChild<QPushButton *>(u"btnImprimirTicket"_s));
        QTRY_COMPARE(p.resultado()->textoImpresion(),
                     dialogoAcepta
                         ? u"Impresión cancelada: el ticket no se imprimió."_s + u"\nLa venta quedó registrada."_s
                         : u"🖨️ Ticket mandado a la impresora configurada."_s);
    }
    pulsar(p.resultado()->findChild<QPushButton *>(u"btnCerrarVenta"_s));
}

void TestPosVenta::recargaFallidaTrasLaVentaIgualReinicia()
{
    VentaTicketRegistro::predeterminado().setInicia(true);
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s);
    p.abrirCobro();
    // The sale reads no categories; the reload after it does, and fails.
    db().injectFailure(u"FROM categorias"_s);
    p.confirmar();
    QCOMPARE(contar(u"ventas"_s), 1);
    QCOMPARE(SnackBar::lastText(), u"No se pudo cargar el catálogo de productos."_s);
    // Stored is stored: the cart is gone, so it cannot be charged a second time.
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(!p.hijo(u"btnCobrarCarrito"_s)->isEnabled());
    QTRY_VERIFY(p.resultado());
}

void TestPosVenta::cotizacionVinculadaSeCobra()
{
    const qint64 id = cliente(u"Ana Ruiz"_s, 10);
    const qint64 cotizacion = db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0007"_s},
                                                                 {u"cliente_id"_s, id},
                                                                 {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                                 {u"total"_s, 505.0},
                                                                 {u"estado"_s, u"pendiente"_s}});
    Pantalla p(
        1280,
        {{u"id"_s, cotizacion},
         {u"folio"_s, u"COT-0007"_s},
         {u"cliente_id"_s, id},
         {u"cliente_nombre"_s, u"Ana Ruiz"_s}},
        {{{u"producto_id"_s, 1}, {u"cantidad"_s, 2}, {u"precio_unitario"_s, 180}, {u"descripcion"_s, u"Balata"_s}},
         {{u"producto_id"_s, 2}, {u"cantidad"_s, 1}, {u"precio_unitario"_s, 145}, {u"descripcion"_s, u"Aceite"_s}}});
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$454.50"_s);
    p.abrirCobro();
    pulsar(p.enCobro(u"chipTarjeta"_s));
    p.confirmar();

    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowInt(venta, u"cotizacion_id"_s), cotizacion);
    QCOMPARE(rowText(venta, u"cotizacion_folio"_s), u"COT-0007"_s);
    QCOMPARE(rowDouble(venta, u"total"_s), 454.5);
    QCOMPARE(rowText(db().rawQuery(u"SELECT estado FROM cotizaciones"_s).constFirst(), u"estado"_s), u"Convertida"_s);
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"textoNotaVinculo"_s)->text(),
             u"Cotización COT-0007 convertida a venta y cerrada con éxito."_s);
    QVERIFY(!p.hijo(u"bannerVinculo"_s)->isVisible());
    QVERIFY(p.pos->estado().carrito().vacio());
    p.pos->_cargarProductos();
    QVERIFY(p.pos->estado().carrito().vacio());

    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 454.5);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 0.0);
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 0.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 454.5);
    QCOMPARE(rowInt(corte, u"total_tickets"_s), 1);
}

void TestPosVenta::ordenVinculadaCobraSuSaldo()
{
    const qint64 id = cliente(u"Juan López"_s, 10);
    const qint64 orden = ordenConAnticipo(id);
    QCOMPARE(stock(1), 4.0);
    const Row ordenRow = *helper().ordenes().getOrdenServicioById(orden);
    const QString folio = rowText(ordenRow, u"folio"_s);
    QCOMPARE(rowDouble(ordenRow, u"saldo_pendiente"_s), 705.0);

    Pantalla p(1280, encabezadoOrden(orden, id, u"Juan López"_s), helper().ordenes().getOrdenServicioDetalles(orden));
    QCOMPARE(p.texto(u"textoVinculo"_s), u"Orden Vinculada: "_s + folio);
    // The balance is charged, without the customer's discount.
    QVERIFY(!p.hijo(u"descuentoCarrito"_s)->isVisible());
    QCOMPARE(p.texto(u"anticipoCarrito"_s), u"Anticipo de la orden: -$500.00"_s);
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$705.00"_s);
    p.abrirCobro();
    QCOMPARE(p.textoCobro(u"totalCobro"_s), u"$705.00"_s);
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"705"_s);
    p.escribirRecibido(u"1000"_s);
    p.confirmar();

    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowDouble(venta, u"subtotal"_s), 1205.0);
    QCOMPARE(rowDouble(venta, u"anticipo"_s), 500.0);
    QCOMPARE(rowDouble(venta, u"total"_s), 705.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 295.0);
    QCOMPARE(rowInt(venta, u"orden_servicio_id"_s), orden);
    QVERIFY(!venta.contains(u"cotizacion_id"_s));
    // The parts the order took leave stock once; the oil leaves with the sale.
    QCOMPARE(stock(1), 4.0);
    QCOMPARE(stock(2), 2.0);
    const Row despues = *helper().ordenes().getOrdenServicioById(orden);
    QCOMPARE(rowDouble(despues, u"saldo_pendiente"_s), 0.0);
    const Rows abonos = helper().ordenes().getAbonosOrdenServicio(orden);
    QCOMPARE(rowText(abonos.constLast(), u"folio_abono"_s), rowText(venta, u"folio"_s));
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"textoNotaVinculo"_s)->text(),
             u"Orden %1 cobrada: su saldo quedó liquidado."_s.arg(folio));
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(!p.pos->estado().vinculo());

    // Counted once: the sale brings the balance, the intake payment stays workshop money.
    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowInt(turno, u"ticketsCompletados"_s), 1);
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 705.0);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 500.0);
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s), 1205.0);
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 1205.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 705.0);
    QCOMPARE(rowDouble(corte, u"total_taller"_s), 500.0);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 0.0);
}

void TestPosVenta::ticketDeOrdenCobradaMuestraSuAnticipo()
{
    VentaTicketRegistro::predeterminado().setInicia(true);
    const qint64 id = cliente(u"Juan López"_s, 0);
    const qint64 orden = ordenConAnticipo(id);
    const QString folio = rowText(*helper().ordenes().getOrdenServicioById(orden), u"folio"_s);
    Pantalla p(1280, encabezadoOrden(orden, id, u"Juan López"_s), helper().ordenes().getOrdenServicioDetalles(orden));
    p.abrirCobro();
    p.escribirRecibido(u"1000"_s);
    p.confirmar();
    QTRY_VERIFY(p.resultado());
    const auto &tickets = VentaTicketRegistro::predeterminado().tickets();
    QCOMPARE(tickets.size(), 1);
    const FormasTicket f = formas(tickets.constFirst());
    guardarPdf(TicketPrinterService::generateTicketPdf(tickets.constFirst().mapasLineas(),
                                                       tickets.constFirst().mapaVenta(), helper().getConfiguracion()),
               u"ticket_pdf_orden_cobrada"_s);

    // The lines' total, what the order had paid, then what this sale paid; the folio is
    // the order's.
    for (const QByteArray &bytes : {f.escpos58, f.escpos80}) {
        QVERIFY(bytes.contains(QByteArray(QByteArray("Orden de Servicio: ") + folio.toLatin1())));
        QVERIFY(!bytes.contains("Cotizacion"));
        QVERIFY(bytes.contains("$1,205.00"));
        QVERIFY(bytes.contains("-$500.00"));
        QVERIFY(bytes.contains("SALDO LIQUIDADO:"));
        QVERIFY(bytes.contains("$705.00"));
        QVERIFY(bytes.indexOf("$1,205.00") < bytes.indexOf("-$500.00"));
        QVERIFY(bytes.indexOf("-$500.00") < bytes.indexOf("$705.00"));
    }
    QVERIFY(f.escpos80.contains("Anticipo / Abonos Previos:"));
    const QString pdf = QString(f.pdf).replace(u'\n', u' ');
    QVERIFY2(pdf.contains(u"Orden de Servicio: "_s + folio), qPrintable(pdf));
    QVERIFY(!pdf.contains(u"Cotización"_s));
    const qsizetype total = pdf.indexOf(u"TOTAL A PAGAR:"_s);
    const qsizetype anticipo = pdf.indexOf(u"Anticipo / Abonos Previos:"_s);
    const qsizetype saldo = pdf.indexOf(u"SALDO LIQUIDADO:"_s);
    QVERIFY2(total >= 0 && total < anticipo && anticipo < saldo, qPrintable(pdf));
    QVERIFY(pdf.indexOf(u"$1,205.00"_s, total) < anticipo);
    QVERIFY(pdf.indexOf(u"-$500.00"_s, anticipo) > anticipo);
    QVERIFY(pdf.indexOf(u"$705.00"_s, saldo) > saldo);
    QVERIFY(f.mensaje.contains(u"\U0001F527 *Orden de Servicio:* "_s + folio + u'\n'));
    QVERIFY(!f.mensaje.contains(u"Cotización"_s));
    QVERIFY(f.mensaje.contains(u"\U0001F4B0 *TOTAL:* $1,205.00\n"
                               "\U0001F9FE *Anticipo / Abonos Previos:* -$500.00\n"
                               "\u2705 *Saldo liquidado:* $705.00\n"_s));
}

void TestPosVenta::reimpresionIgualALaPrimera_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("mostrador con descuento y cambio") << u"mostrador"_s;
    QTest::newRow("orden cobrada con anticipo") << u"orden"_s;
    QTest::newRow("cotización a crédito") << u"cotizacion"_s;
}

void TestPosVenta::reimpresionIgualALaPrimera()
{
    QFETCH(QString, caso);
    VentaTicketRegistro::predeterminado().setInicia(true);
    const qint64 id = cliente(u"Ana Ruiz"_s, caso == u"mostrador"_s ? 10 : 0);
    std::unique_ptr<Pantalla> p;
    if (caso == u"orden"_s) {
        const qint64 orden = ordenConAnticipo(id);
        p = std::make_unique<Pantalla>(1280, encabezadoOrden(orden, id, u"Ana Ruiz"_s),
                                       helper().ordenes().getOrdenServicioDetalles(orden));
    } else if (caso == u"cotizacion"_s) {
        const qint64 cotizacion = db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0007"_s},
                                                                     {u"cliente_id"_s, id},
                                                                     {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                                     {u"total"_s, 505.0},
                                                                     {u"estado"_s, u"pendiente"_s}});
        p = std::make_unique<Pantalla>(
            1280,
            Row{{u"id"_s, cotizacion},
                {u"folio"_s, u"COT-0007"_s},
                {u"cliente_id"_s, id},
                {u"cliente_nombre"_s, u"Ana Ruiz"_s}},
            Rows{{{u"producto_id"_s, 1},
                  {u"cantidad"_s, 2},
                  {u"precio_unitario"_s, 180},
                  {u"descripcion"_s, u"Balata"_s}},
                 {{u"cantidad"_s, 1.5}, {u"precio_unitario"_s, 100}, {u"descripcion"_s, u"Mano de obra"_s}}});
    } else {
        p = std::make_unique<Pantalla>(1280);
        p->pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
        p->agregar(u"BAL-180"_s, 2);
        p->agregar(u"ACE-145"_s);
    }
    p->abrirCobro();
    if (caso == u"cotizacion"_s)
        pulsar(p->enCobro(u"chipCredito"_s));
    else
        p->escribirRecibido(u"1000"_s);
    p->confirmar();
    QTRY_VERIFY(p->resultado());
    const auto &tickets = VentaTicketRegistro::predeterminado().tickets();
    QCOMPARE(tickets.size(), 1);
    const VentaTicket &primera = tickets.constFirst();

    // Reprinted from the history: the stored sale read back.
    const VentaTicket reimpresa = ticketDeVentaGuardada(helper().ventas().detalleVenta(primera.venta.id));
    QCOMPARE(reimpresa.mapaVenta(), primera.mapaVenta());
    QCOMPARE(reimpresa.mapasLineas(), primera.mapasLineas());
    const FormasTicket a = formas(primera);
    const FormasTicket b = formas(reimpresa);
    QCOMPARE(b.escpos58.toHex(), a.escpos58.toHex());
    QCOMPARE(b.escpos80.toHex(), a.escpos80.toHex());
    QVERIFY(!a.pdf.startsWith(u"<"_s));
    QCOMPARE(b.pdf, a.pdf);
    QCOMPARE(b.mensaje, a.mensaje);
    // The same again after a partial return: a reprint is the sale as sold. (A charged
    // order's sale is returned through its order, not here.)
    if (caso == u"orden"_s)
        return;
    const DetalleVenta guardada = helper().ventas().detalleVenta(primera.venta.id);
    helper().ventas().devolverPiezas({guardada.lineas.constFirst().id, 1.0, u"Pieza no compatible"_s, true});
    const FormasTicket c = formas(ticketDeVentaGuardada(helper().ventas().detalleVenta(primera.venta.id)));
    QCOMPARE(c.escpos58.toHex(), a.escpos58.toHex());
    QCOMPARE(c.pdf, a.pdf);
    QCOMPARE(c.mensaje, a.mensaje);
}

void TestPosVenta::sinImpresionAutomatica()
{
    helper().getConfiguracion();
    db().execute(u"UPDATE configuracion SET auto_imprimir = 0"_s);
    Pantalla p(1280);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    p.confirmar();
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"pieVentaExitosa"_s)->text(),
             u"Inventario local actualizado automáticamente."_s);
    QVERIFY(VentaTicketRegistro::predeterminado().llamadas().isEmpty());
}

void TestPosVenta::capturas()
{
    const qint64 id = cliente(u"Refaccionaria y Taller Hermanos Rodríguez"_s, 10, 1250);
    {
        Pantalla p(1280);
        p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
        p.agregar(u"BAL-180"_s, 2);
        p.agregar(u"ACE-145"_s);
        p.agregar(u"CAD-428"_s);
        QCoreApplication::processEvents();
        saveScreenshot(&p.stack, u"pos_carrito_panel"_s);
        p.abrirCobro();
        p.escribirRecibido(u"1000"_s);
        QCoreApplication::processEvents();
        saveScreenshot(p.cobro(), u"pos_cobro_efectivo"_s);
        pulsar(p.enCobro(u"chipCredito"_s));
        QCoreApplication::processEvents();
        saveScreenshot(p.cobro(), u"pos_cobro_credito"_s);
        pulsar(p.enCobro(u"chipEfectivo"_s));
        p.escribirRecibido(u"1000"_s);
        p.confirmar();
        QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
        QCoreApplication::processEvents();
        saveScreenshot(p.resultado(), u"pos_venta_exitosa"_s);
    }
    {
        db().execute(u"UPDATE productos SET stock = 10"_s);
        Pantalla p(420, {}, {}, 800);
        p.agregar(u"BAL-180"_s, 2);
        p.agregar(u"CAD-428"_s);
        pulsar(p.hijo(u"btnVerCarrito"_s));
        QTRY_VERIFY(p.hojaCarrito() && p.hojaCarrito()->isVisible());
        QCoreApplication::processEvents();
        saveScreenshot(p.hojaCarrito(), u"pos_carrito_hoja"_s);
    }
}

QTEST_MAIN(TestPosVenta)
#include "test_pos_venta.moc"
