/*
 * Gives tests of the sale screen a seeded store, a shown window and the means to act on it.
 * VentaEnPantalla rebuilds the environment and its products; Pantalla then puts a PosScreen on a
 * page stack, finds widgets by object name and sends them key and mouse events. The free functions
 * add customers and a service order, read stock and row counts back, and render a sale as a
 * ticket. The data helpers share one DatabaseHelper instance, so the environment must exist before
 * they run.
 */
#pragma once

// The sale screen on a page stack, driven as a cashier does: seeded products and customers,
// a linked service order, and the three forms of a ticket (bytes, roll PDF, message).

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

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

inline DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

// The ids are fixed because ordenConAnticipo refers to products 1 and 2 by number.
inline void sembrar()
{
    db().execute(
        u"INSERT INTO productos (id, clave, descripcion, categoria, precio_publico, precio1, stock) VALUES "
        "(1, 'BAL-180', 'Balata delantera FT150', 'Frenos', 180, 180, 6), "
        "(2, 'ACE-145', 'Aceite 20W50 1 litro', 'Lubricantes', 145, 145, 3), "
        "(3, 'CAD-428', 'Cadena 428H reforzada 118 eslabones para trabajo pesado', 'Transmisión', 420, 420, 2)"_s);
}

inline qint64 cliente(const QString &nombre, double descuento, double saldo = 0)
{
    return db().rawInsert(u"INSERT INTO clientes (nombre, telefono, porcentaje_descuento, saldo_actual, "
                          "limite_credito, dias_credito, fecha_registro) VALUES (?, '5511112222', ?, ?, 8000, 30, "
                          "'2025-01-01')"_s,
                          {nombre, descuento, saldo});
}

inline double stock(qint64 id)
{
    return db().scalar(u"SELECT stock FROM productos WHERE id = ?"_s, {id}).toDouble();
}

// SQL cannot bind a table name as a parameter, so it is pasted into the statement; pass a name
// written in the test.
inline int contar(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(tabla)).toInt();
}

// By default a failed QVERIFY records the failure and returns from this function alone, so the
// caller's next lines still run. The click lands at (5, 5) in the widget's own coordinates, not at
// its centre.
inline void pulsar(QWidget *w)
{
    QVERIFY(w);
    QVERIFY(w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// The lines of a service order: Balata × 2 taken from stock when the order was saved,
// labour 700 without a code, oil added without taking stock; 500 paid at intake.
inline Row lineaOrden(const QString &descripcion, double cantidad, double precio, const QString &tipo,
                      qint64 productoId)
{
    Row row{{u"descripcion"_s, descripcion}, {u"cantidad"_s, cantidad}, {u"precio_unitario"_s, precio},
            {u"costo_unitario"_s, 0.0},      {u"tipo"_s, tipo},         {u"descontado_inventario"_s, 0}};
    // Labour passes 0 and gets no producto_id key at all.
    if (productoId > 0)
        row.insert(u"producto_id"_s, productoId);
    return row;
}

// The lines come to 2 × 180 + 700 + 145 = 1205, which leaves 705 after the 500 paid at intake. The
// oil goes in by a second call because the last argument, true or false, applies to a whole call.
inline qint64 ordenConAnticipo(qint64 clienteId)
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
inline Row encabezadoOrden(qint64 orden, qint64 clienteId, const QString &nombre)
{
    // orden must be the id of a saved order: the row found is dereferenced for its folio.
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
inline bool abrirPdf(const QByteArray &bytes, QBuffer &buffer, QPdfDocument &documento)
{
    // The document reads from the buffer it is given, so the caller owns both and must keep the
    // buffer alive as long as the document.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    documento.load(&buffer);
    return documento.status() == QPdfDocument::Status::Ready && documento.pageCount() == 1;
}

inline QString textoPdf(const QByteArray &bytes)
{
    // Declared first, so destroyed last, after the document that reads from it.
    QBuffer buffer;
    QPdfDocument documento;
    // The marker text makes an unreadable PDF recognisable in a failed comparison, unlike an empty
    // text.
    return abrirPdf(bytes, buffer, documento) ? documento.getAllText(0).text() : u"<PDF ilegible>"_s;
}

// The roll PDF's page as a picture, for a person to look at.
inline void guardarPdf(const QByteArray &bytes, const QString &nombre)
{
    QBuffer buffer;
    QPdfDocument documento;
    if (!abrirPdf(bytes, buffer, documento))
        return;
    // A point is 1/72 inch, so four pixels per point give 288 dpi.
    const QImage pagina = documento.render(0, (documento.pagePointSize(0) * 4).toSize());
    // The page is rendered with a transparent background, so it is laid over white before it is
    // saved.
    QImage blanco(pagina.size(), QImage::Format_RGB32);
    blanco.fill(Qt::white);
    // The temporary painter ends with this statement, so nothing is still painting on blanco when
    // it is saved.
    QPainter(&blanco).drawImage(0, 0, pagina);
    QDir().mkpath(QStringLiteral(RAVELTO_BUILD_DIR "/screenshots"));
    blanco.save(QStringLiteral(RAVELTO_BUILD_DIR "/screenshots/") + nombre + u".png"_s);
}

inline FormasTicket formas(const VentaTicket &t)
{
    // A local copy: the widths set below do not reach the stored configuration.
    Row config = helper().getConfiguracion();
    FormasTicket f;
    config.insert(u"ancho_ticket_mm"_s, 58);
    f.escpos58 = TicketPrinterService::generateTicketEscPosBytes(config, t.mapasLineas(), t.mapaVenta());
    config.insert(u"ancho_ticket_mm"_s, 80);
    f.escpos80 = TicketPrinterService::generateTicketEscPosBytes(config, t.mapasLineas(), t.mapaVenta());
    // config still holds 80 mm here, so the PDF and the message are made with that width.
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
        // Key events need a focused field in an active window. If the window does not become
        // active, QVERIFY returns from the constructor and pos stays null.
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        pos = new PosScreen(encabezado, lineas);
        stack.push(pos);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return pos->findChild<T *>(nombre); }
    // An elided label is asked for its complete text, since the drawn one may be cut to the width.
    // A missing label gives a text with its name, so the comparison fails and says which one was
    // not found.
    QString texto(const QString &nombre) const
    {
        if (auto *e = qobject_cast<EtiquetaElidida *>(hijo(nombre)))
            return e->textoCompleto();
        auto *l = hijo<QLabel>(nombre);
        return l ? l->text() : u"<sin %1>"_s.arg(nombre);
    }
    QString boton(const QString &nombre) const { return hijo<QAbstractButton>(nombre)->text(); }
    // Types the code and presses Return, once for each unit. Selecting everything first makes the
    // new code replace what the last round left in the box.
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
        // Rows count from 0; a row past the end gives null, which pulsar reports as a failure.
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
    // Needs an open payment sheet, because cobro() is null without one.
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
        // Backspace removes the selected text by itself, so an empty t leaves the field empty.
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, t);
    }
    void confirmar() const
    {
        pulsar(enCobro(u"btnConfirmarVenta"_s));
        // Waits for the sheet to be gone, so the result dialog can be looked for next; a sheet
        // that stays visible fails here.
        QTRY_VERIFY(!cobro());
    }
    PageStack stack;
    PosScreen *pos = nullptr;
};

// A fresh store per test, with its products seeded and the snack log and ticket record emptied.
class VentaEnPantalla {
protected:
    void prepararCaso();
    void preparar();
    void limpiar();
    std::unique_ptr<TestEnv> m_env;
};

inline void VentaEnPantalla::prepararCaso()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

inline void VentaEnPantalla::preparar()
{
    // The old environment goes before the new one is built; assigning straight away would
    // construct the second while the first still exists.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR)); // the tickets' fonts
    sembrar();
    SnackBar::clearLog();
    VentaTicketRegistro::predeterminado().limpiar();
}

inline void VentaEnPantalla::limpiar()
{
    SnackBar::dismissCurrent();
    m_env.reset();
}
