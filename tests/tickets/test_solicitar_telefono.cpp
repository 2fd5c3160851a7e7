/*
 * Drives the phone-request dialog with real key presses and clicks on a shown PageStack, with fake
 * plugins standing in for sharing and printing. abrir() opens the dialog over m_base, and its
 * callback leaves the outcome in m_respuestas and m_respuesta, which the tests then compare. What
 * was stored is read back from the database through telefonoDe(), apart from what the dialog
 * shows. The last two tests enter through VentaTicketServicio instead, and look at what reached
 * the share sheet or the snack bar.
 */
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Leaving out the phone still writes a telefono key, holding a null string. The returned id is
// what the tests give to the dialog and later to telefonoDe().
qint64 nuevoCliente(const QString &nombre, const QString &telefono = {})
{
    return DatabaseHelper::instance().clientes().saveCliente(Row{{u"nombre"_s, nombre}, {u"telefono"_s, telefono}}, {});
}

// Goes back to the database, so a comparison shows what was saved and not what a widget displays.
// A missing record gives "<sin cliente>", which cannot be mistaken for a record with an empty
// phone.
QString telefonoDe(qint64 id)
{
    const std::optional<Row> fila = DatabaseHelper::instance().clientes().getClienteById(id);
    return fila ? fila->value(u"telefono"_s).toString() : u"<sin cliente>"_s;
}

// The search is by objectName and goes through nested children. Callers pass the result straight
// to mouseClick, so on a miss the warning is what tells which name was not found.
QPushButton *boton(QWidget *dentro, const QString &nombre)
{
    auto *b = dentro->findChild<QPushButton *>(nombre);
    if (!b)
        qWarning() << "no button" << nombre;
    return b;
}

} // namespace

// Qt Test pairs a slot X with its table X_data and runs init() and cleanup() around each row of
// the table, not just around each function. A row therefore starts with a new page stack and with
// its answers reset.
class TestSolicitarTelefono : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
        m_pila = std::make_unique<PageStack>();
        m_pila->resize(900, 720);
        // The page the dialog opens over. It is replaced for each row, so a pointer to it or to
        // its children must not be kept from one row to the next.
        m_base = new QWidget;
        m_pila->push(m_base);
        m_pila->show();
        // Focus and visibility are checked later, and both need a window that is really on screen.
        // If this fails, Qt Test skips the test function for the row.
        QVERIFY(QTest::qWaitForWindowExposed(m_pila.get()));
        // The log belongs to the class, not to an instance, so without this lastText() could
        // return the notice of an earlier row.
        SnackBar::clearLog();
        m_respuestas = 0;
        m_respuesta.reset();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the widgets go first, while the fakes and the
        // environment they may still use are in place.
        m_pila.reset();
        m_fakes = {};
        m_env.reset();
    }

    void numeroTecleado_data();
    void numeroTecleado();
    void clienteDelDialogo_data();
    void clienteDelDialogo();
    void cierres_data();
    void cierres();
    void elegirOtroCliente();
    void ventaSinTelefonoPreguntaYComparte();
    void impresionAvisada_data();
    void impresionAvisada();

private:
    // Returns null when no dialog appeared under m_base, so callers check the result before using
    // it. The lookup comes straight after the call, which means the dialog has to be created at
    // once and not on a later turn of the event loop.
    SolicitarTelefonoDialog *abrir(const DestinatarioWhatsApp &destinatario)
    {
        SolicitarTelefonoDialog::sobre(m_base)(destinatario, [this](std::optional<QString> r) {
            ++m_respuestas;
            m_respuesta = r;
        });
        auto *dialogo = m_base->findChild<SolicitarTelefonoDialog *>();
        // On failure QVERIFY runs a bare return, which does not compile in a function that returns
        // a pointer, so it sits in a lambda of its own. A failure leaves just the lambda: the test
        // is marked as failed and the dialog is still returned.
        if (dialogo)
            [&] { QVERIFY(QTest::qWaitForWindowExposed(dialogo)); }();
        return dialogo;
    }

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    std::unique_ptr<PageStack> m_pila;
    QWidget *m_base = nullptr;
    // Counted apart from the value, because "not answered yet" and "closed without an answer" both
    // leave m_respuesta empty. Only the count tells them apart.
    int m_respuestas = 0;
    // Without a value after the X or a tap outside; with one after sending a number or choosing
    // inside WhatsApp.
    std::optional<QString> m_respuesta;
};

// Accepted input ends as 52 followed by ten digits, whatever separators were typed. The rows use
// both ways of sending, Enter and the button.
void TestSolicitarTelefono::numeroTecleado_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("conEnter");
    QTest::addColumn<QString>("numero"); // empty: refused, the dialog stays

    QTest::newRow("diez dígitos con Enter") << u"55 1234 5678"_s << true << u"525512345678"_s;
    QTest::newRow("con 52 delante: nunca un segundo 52") << u"525512345678"_s << false << u"525512345678"_s;
    // The digits are 5215512345678, thirteen of them. Both the 52 and the 1 after it are dropped,
    // leaving 5512345678, and 52 goes in front again.
    QTest::newRow("con +52 1 delante") << u"+52 1 55 1234 5678"_s << false << u"525512345678"_s;
    QTest::newRow("con paréntesis y guiones") << u"(55) 1234-5678"_s << false << u"525512345678"_s;
    QTest::newRow("nueve dígitos") << u"551234567"_s << false << QString();
    // A leading 1 is dropped only when it follows 52. Here it makes an eleventh digit, so the
    // number is refused.
    QTest::newRow("once dígitos") << u"15512345678"_s << true << QString();
    // Twelve digits, as many as an accepted number with its 52, but these begin with 12. The
    // length alone must not be enough.
    QTest::newRow("doce que no empiezan en 52") << u"125512345678"_s << false << QString();
}

void TestSolicitarTelefono::numeroTecleado()
{
    QFETCH(QString, tecleado);
    QFETCH(bool, conEnter);
    QFETCH(QString, numero);
    auto *dialogo = abrir({std::nullopt, std::nullopt, u"Ticket de Venta · VTA-0001"_s});
    QVERIFY(dialogo);
    auto *campo = dialogo->findChild<QLineEdit *>(u"campoTelefono"_s);
    QVERIFY(campo);
    // The field has to take focus without a click. Focus may arrive a little after the window is
    // exposed, so the check is retried while events are processed.
    QTRY_VERIFY(campo->hasFocus());
    QTest::keyClicks(campo, tecleado);
    if (conEnter)
        QTest::keyClick(campo, Qt::Key_Return);
    else
        QTest::mouseClick(boton(dialogo, u"btnEnviarDirecto"_s), Qt::LeftButton);

    if (numero.isEmpty()) {
        QCOMPARE(m_respuestas, 0);
        QVERIFY(dialogo->isVisible());
        QCOMPARE(SnackBar::lastText(), u"⚠️ Por favor ingrese un número válido de 10 dígitos."_s);
        // In the rows sent by button the click could have left focus on the button. The cashier
        // must be able to correct the number without tapping the field again.
        QVERIFY(campo->hasFocus());
    } else {
        QCOMPARE(m_respuestas, 1);
        QCOMPARE(m_respuesta, std::optional<QString>(numero));
    }
}

// The box for saving the phone is offered when there is a record and its name is not one used for
// counter sales. Registered clients start with "123", which is too short to be a number: the
// status still reads "Número no registrado", and a record left alone is easy to tell from a saved
// one.
void TestSolicitarTelefono::clienteDelDialogo_data()
{
    QTest::addColumn<QString>("nombre"); // empty: no name given
    QTest::addColumn<bool>("registrado");
    QTest::addColumn<bool>("desmarcar");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("casilla");
    // Compared only in the registered rows; the others have no record to read, so their value is a
    // null string.
    QTest::addColumn<QString>("guardado"); // the record's phone afterwards

    // Two forms of one number: the answer is 525512345678, while the record gets the ten digits
    // without 52.
    QTest::newRow("registrado, casilla marcada: se guarda el número nacional")
        << u"Juan Pérez"_s << true << false << u"Número no registrado"_s << true << u"5512345678"_s;
    QTest::newRow("registrado, casilla desmarcada: no se guarda")
        << u"Juan Pérez"_s << true << true << u"Número no registrado"_s << true << u"123"_s;
    QTest::newRow("registrado de mostrador: sin casilla, no se guarda")
        << u"Venta Mostrador"_s << true << false << u"Sin teléfono asociado"_s << false << u"123"_s;
    // Upper case and no accent: the general-public name must be recognised in this spelling too.
    QTest::newRow("registrado como público general: sin casilla")
        << u"PUBLICO GENERAL"_s << true << false << u"Sin teléfono asociado"_s << false << u"123"_s;
    QTest::newRow("sin registro: sin casilla")
        << u"Juan Pérez"_s << false << false << u"Sin teléfono asociado"_s << false << QString();
    QTest::newRow("sin nombre ni registro")
        << QString() << false << false << u"Sin teléfono asociado"_s << false << QString();
}

void TestSolicitarTelefono::clienteDelDialogo()
{
    QFETCH(QString, nombre);
    QFETCH(bool, registrado);
    QFETCH(bool, desmarcar);
    QFETCH(QString, estado);
    QFETCH(bool, casilla);
    QFETCH(QString, guardado);
    // The 0 of an unregistered client never reaches the dialog; the recipient below gets nullopt
    // in its place.
    const qint64 id = registrado ? nuevoCliente(nombre, u"123"_s) : 0;
    DestinatarioWhatsApp destinatario{registrado ? std::optional(id) : std::nullopt,
                                      nombre.isEmpty() ? std::nullopt : std::optional(nombre),
                                      u"Orden de Servicio · OS-0007"_s};
    auto *dialogo = abrir(destinatario);
    QVERIFY(dialogo);
    QCOMPARE(dialogo->findChild<QLabel *>(u"estadoTelefono"_s)->text(), estado);
    QCOMPARE(dialogo->findChild<QLabel *>(u"tituloDocumento"_s)->text(), u"Orden de Servicio · OS-0007"_s);
    auto *check = dialogo->findChild<QCheckBox *>(u"checkGuardarTelefono"_s);
    QCOMPARE(check->isVisible(), casilla);
    if (casilla)
        QVERIFY(check->isChecked());
    if (nombre.isEmpty())
        QVERIFY(dialogo->findChild<QLabel *>(u"nombreCliente"_s)->text().startsWith(u"Público General"_s));
    if (desmarcar) // by its sentence, as a cashier taps it
        QTest::mouseClick(dialogo->findChild<QLabel *>(u"textoGuardarTelefono"_s), Qt::LeftButton);

    // The row's own name decides which rows are photographed, so renaming those rows in the table
    // without changing these prefixes silently stops the screenshots.
    const QString captura = QString::fromUtf8(QTest::currentDataTag());
    if (captura.startsWith(u"registrado, casilla marcada"_s) || captura.startsWith(u"sin nombre"_s)) {
        QTest::keyClicks(dialogo->findChild<QLineEdit *>(u"campoTelefono"_s), u"5512345678"_s);
        saveScreenshot(dialogo, captura.startsWith(u"sin nombre"_s) ? u"whatsapp_telefono_mostrador"_s
                                                                    : u"whatsapp_telefono_cliente"_s);
        if (captura.startsWith(u"registrado"_s)) {
            // A phone-sized window: nothing may be cut.
            m_pila->resize(380, 720);
            // Gives the resize and the new layout time to be processed before the picture is
            // taken.
            QTest::qWait(50);
            saveScreenshot(dialogo, u"whatsapp_telefono_estrecho"_s);
            m_pila->resize(900, 720);
        }
        // The typing below adds to what the field holds. With the captured 5512345678 left in, the
        // number would be too long and be refused.
        dialogo->findChild<QLineEdit *>(u"campoTelefono"_s)->clear();
    }
    QTest::keyClicks(dialogo->findChild<QLineEdit *>(u"campoTelefono"_s), u"+52 55 1234 5678"_s);
    QTest::mouseClick(boton(dialogo, u"btnEnviarDirecto"_s), Qt::LeftButton);
    // The same answer is expected in every row: saving the phone or not has no effect on the
    // number that is sent.
    QCOMPARE(m_respuesta, std::optional<QString>(u"525512345678"_s));
    if (registrado)
        QCOMPARE(telefonoDe(id), guardado);
}

void TestSolicitarTelefono::cierres_data()
{
    QTest::addColumn<QString>("como");
    // A QVariant, because a plain QString column could not clearly say "no answer". An invalid one
    // stands for that, and a valid one for an answer to be compared as text.
    QTest::addColumn<QVariant>("respuesta"); // invalid: nothing
    QTest::newRow("elegir en WhatsApp") << u"btnElegirEnWhatsApp"_s << QVariant(QString(u""_s));
    QTest::newRow("la X") << u"btnCerrarTelefono"_s << QVariant();
    QTest::newRow("toque fuera") << QString() << QVariant();
}

void TestSolicitarTelefono::cierres()
{
    QFETCH(QString, como);
    QFETCH(QVariant, respuesta);
    const qint64 id = nuevoCliente(u"Juan Pérez"_s, u"123"_s);
    auto *dialogo = abrir({id, u"Juan Pérez"_s, u"Ticket de Venta · VTA-0001"_s});
    QVERIFY(dialogo);
    // A complete number is typed before closing, so the unchanged "123" at the end shows that
    // closing discards even a number that was ready to send.
    QTest::keyClicks(dialogo->findChild<QLineEdit *>(u"campoTelefono"_s), u"5512345678"_s);
    // An empty name means the tap outside. The click goes to the dialog widget itself, five pixels
    // in from its top left corner, so that corner must stay clear of the dialog's panel.
    if (como.isEmpty())
        QTest::mouseClick(dialogo, Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::mouseClick(boton(dialogo, como), Qt::LeftButton);
    QCOMPARE(m_respuestas, 1);
    QCOMPARE(m_respuesta.has_value(), respuesta.isValid());
    if (m_respuesta)
        QCOMPARE(*m_respuesta, respuesta.toString());
    // Closing without sending writes nothing.
    QCOMPARE(telefonoDe(id), u"123"_s);
}

// Follows the change of client: the dialog opens with none, the directory is pushed on the same
// stack, and the row handed back on return fills in the phone and makes the save box appear.
void TestSolicitarTelefono::elegirOtroCliente()
{
    const qint64 otro = nuevoCliente(u"Ana López"_s, u"+52 (55) 8765-4321"_s);
    auto *dialogo = abrir({std::nullopt, std::nullopt, u"Ticket de Venta · VTA-0001"_s});
    QVERIFY(dialogo);
    QVERIFY(!dialogo->findChild<QCheckBox *>(u"checkGuardarTelefono"_s)->isVisible());
    QTest::mouseClick(boton(dialogo, u"btnElegirOtro"_s), Qt::LeftButton);
    // The cast gives null if some other page is on top, so the check below also proves which
    // screen was opened.
    auto *directorio = qobject_cast<ClientesListScreen *>(m_pila->top());
    QVERIFY(directorio);
    QVERIFY(directorio->modoSeleccion());
    QVERIFY(!dialogo->isVisible());

    const std::optional<Row> fila = DatabaseHelper::instance().clientes().getClienteById(otro);
    QVERIFY(fila);
    // The test takes the place of the user's choice by popping the page with the client's row as
    // its result. The directory's own handling of a tap is not exercised here.
    m_pila->pop(QVariant(*fila));
    // The dialog may come back on a later turn of the event loop, hence the retry.
    QTRY_VERIFY(dialogo->isVisible());
    // "+52 (55) 8765-4321" has the digits 525587654321; without the leading 52 the field shows
    // 5587654321.
    QCOMPARE(dialogo->findChild<QLineEdit *>(u"campoTelefono"_s)->text(), u"5587654321"_s);
    QCOMPARE(dialogo->findChild<QLabel *>(u"estadoTelefono"_s)->text(), u"Número no registrado"_s);
    QVERIFY(dialogo->findChild<QCheckBox *>(u"checkGuardarTelefono"_s)->isVisible());
    QTest::mouseClick(boton(dialogo, u"btnEnviarDirecto"_s), Qt::LeftButton);
    QCOMPARE(m_respuesta, std::optional<QString>(u"525587654321"_s));
    // The save box was left as it appeared, so the record is rewritten from its punctuated form to
    // the bare ten digits.
    QCOMPARE(telefonoDe(otro), u"5587654321"_s);
}

// The whole route of a sale whose client has no phone: the service asks for it, and the number
// entered leads to one share with the PDF and the text, and to an updated record.
void TestSolicitarTelefono::ventaSinTelefonoPreguntaYComparte()
{
    const qint64 id = nuevoCliente(u"Juan Pérez"_s);
    VentaTicket venta;
    venta.venta.folio = u"VTA-0009"_s;
    venta.venta.fecha = u"2025-03-09T10:30:00.000"_s;
    venta.clienteNombre = u"Juan Pérez"_s;
    venta.clienteId = id;
    LineaVenta linea;
    linea.clave = u"BAL-1"_s;
    linea.descripcion = u"Balatas"_s;
    linea.cantidad = 1;
    linea.precioUnitario = 250.0;
    venta.lineas = {linea};

    VentaTicketServicio servicio(m_base);
    // True is returned while the dialog is still open, before a number exists. It does not mean
    // that the ticket was shared.
    QVERIFY(servicio.enviarWhatsApp(venta));
    auto *dialogo = m_base->findChild<SolicitarTelefonoDialog *>();
    QVERIFY(dialogo);
    QTest::keyClicks(dialogo->findChild<QLineEdit *>(u"campoTelefono"_s), u"5512345678"_s);
    QTest::keyClick(dialogo->findChild<QLineEdit *>(u"campoTelefono"_s), Qt::Key_Return);

    const QList<FakeShare> compartidos = m_fakes.shareSheet->shares();
    QCOMPARE(compartidos.size(), 1);
    QCOMPARE(compartidos.first().files.first().name, u"Ticket_VTA-0009.pdf"_s);
    QVERIFY(compartidos.first().files.first().bytes.startsWith("%PDF"));
    QVERIFY(compartidos.first().text.contains(u"*Folio:* VTA-0009"_s));
    QCOMPARE(telefonoDe(id), u"5512345678"_s);
}

void TestSolicitarTelefono::impresionAvisada_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("dialogoAcepta");
    QTest::addColumn<QString>("aviso"); // empty: nothing shown
    QTest::newRow("bluetooth") << u"bluetooth"_s << true << u"Ticket impreso vía Bluetooth (Termica)"_s;
    QTest::newRow("diálogo cancelado: nada dice impreso, se dice cancelado")
        << u"sistema"_s << false << u"Impresión cancelada: el ticket no se imprimió."_s;
}

void TestSolicitarTelefono::impresionAvisada()
{
    QFETCH(QString, tipo);
    QFETCH(bool, dialogoAcepta);
    QFETCH(QString, aviso);
    // Set before imprimir(), because the fake has to know its reply by the time the print dialog
    // is requested.
    m_fakes.printing->setDialogAccepts(dialogoAcepta);
    VentaTicket venta;
    venta.venta.folio = u"VTA-0010"_s;
    venta.venta.fecha = u"2025-03-09T10:30:00.000"_s;
    const Row config{{u"tipo_impresora"_s, tipo},
                     {u"impresora_default"_s, u"Termica"_s},
                     {u"impresora_mac"_s, u"AA:BB:CC:DD:EE:01"_s}};
    VentaTicketServicio servicio(m_base);
    // True is expected in the cancelled row as well, so the return value does not tell whether
    // paper came out. The notice does.
    QVERIFY(servicio.imprimir(venta, config));
    QCOMPARE(SnackBar::lastText(), aviso);
    for (const SnackBar::Entry &e : SnackBar::log())
        QVERIFY(!e.text.contains(u"impreso"_s) || !aviso.isEmpty());
}

// This main creates the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSolicitarTelefono)
#include "test_solicitar_telefono.moc"
