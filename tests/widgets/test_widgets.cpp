/*
 * Drives the program's shared widgets through real event loops and checks what a user would get:
 * snack bars, page navigation, bottom sheet, confirmation dialog, search field and the pictures
 * behind the theme. Qt Test runs the private slots one by one, and a slot with a _data partner
 * runs once per row. Where a widget closes or follows its window later, the QTRY_ macros keep
 * processing events until the condition holds or time runs out. Confirmation dialogs block their
 * caller, so those tests start a timer first and let it answer from inside the dialog's own loop.
 */
#include "navigation/page_stack.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/campo_busqueda.h"
#include "widgets/confirmacion.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

class TestWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The snack bar log outlives
    // a single test, so without the reset a count such as the 2 expected below would include
    // earlier messages.
    void init() { SnackBar::clearLog(); }

    void snackBarShowsOneAtATime();
    void snackBarGoesAwayAfterItsDuration();
    void pushedPageHandsBackItsResult();
    void resultForAGoneOpenerIsDropped();
    void replaceKeepsTheOpenerWaiting();
    void bottomSheetSitsAtTheBottom();
    void confirmationAnswers_data();
    void confirmationAnswers();
    void searchFieldKeepsWhatItSearches_data();
    void searchFieldKeepsWhatItSearches();
    void themePicturesAreLinked();
    void confirmationIconIsAPicture();
};

void TestWidgets::snackBarShowsOneAtATime()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    SnackBar::show(&window, QStringLiteral("Guardado"), QColor(Qt::darkGreen));
    // QPointer turns null when its object is destroyed, which is how the test sees that the second
    // message removed the first bar.
    QPointer<SnackBar> first = SnackBar::current();
    SnackBar::show(&window, QStringLiteral("Error al guardar"), QColor(Qt::red));
    QTRY_VERIFY(!first);
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Error al guardar"));
    QCOMPARE(SnackBar::current()->color(), QColor(Qt::red));
    // QRect::bottom() is top + height - 1, so a bar ending exactly at the window's lower edge in
    // this 600-high window gives 599 and still passes.
    QVERIFY(SnackBar::current()->geometry().bottom() < window.height());
    // The log keeps a message after its bar is gone, oldest first.
    QCOMPARE(SnackBar::log().size(), 2);
    QCOMPARE(SnackBar::log().at(0).text, QStringLiteral("Guardado"));
    QCOMPARE(SnackBar::lastText(), QStringLiteral("Error al guardar"));
    saveScreenshot(&window, QStringLiteral("snack_bar"));
}

void TestWidgets::snackBarGoesAwayAfterItsDuration()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QPointer<SnackBar> bar = SnackBar::show(&window, QStringLiteral("Breve"), QColor(Qt::black), 50);
    QVERIFY(bar);
    QTRY_VERIFY(!bar);
    QCOMPARE(SnackBar::current(), nullptr);
}

void TestWidgets::pushedPageHandsBackItsResult()
{
    PageStack stack;
    auto *home = new QWidget;
    stack.push(home);
    auto *detail = new QLabel(QStringLiteral("Detalle"));
    QVariant received;
    // The second argument is the opener the result is meant for, the third what to do with it. The
    // result is compared straight after pop() with no event loop in between, so the callback has
    // to run inside pop().
    stack.push(detail, home, [&received](const QVariant &result) { received = result; });
    QCOMPARE(stack.depth(), 2);
    QCOMPARE(PageStack::of(detail), &stack);
    QVERIFY(stack.pop(QStringLiteral("guardado")));
    QCOMPARE(received, QVariant(QStringLiteral("guardado")));
    QCOMPARE(stack.top(), home);
    QVERIFY(!stack.pop());  // the last page stays
}

void TestWidgets::resultForAGoneOpenerIsDropped()
{
    PageStack stack;
    stack.push(new QWidget);
    auto *opener = new QObject;
    bool called = false;
    stack.push(new QWidget, opener, [&called](const QVariant &) { called = true; });
    // The opener dies while its page is still open. The pop must still succeed, but the callback
    // must not run, since a real one would usually touch the deleted opener. A plain QObject
    // serves, so an opener need not be a page.
    delete opener;
    QVERIFY(stack.pop(1));
    QVERIFY(!called);
}

void TestWidgets::replaceKeepsTheOpenerWaiting()
{
    PageStack stack;
    auto *home = new QWidget;
    stack.push(home);
    QVariant received;
    QPointer<QWidget> first = new QWidget;
    stack.push(first, home, [&received](const QVariant &result) { received = result; });
    auto *second = new QWidget;
    // Only the top page is swapped: the depth stays 2, the old page is destroyed, and the callback
    // registered with first passes to second, so the 7 popped from second still reaches it.
    stack.replace(second);
    QTRY_VERIFY(!first);
    QCOMPARE(stack.depth(), 2);
    QVERIFY(stack.pop(7));
    QCOMPARE(received, QVariant(7));
}

void TestWidgets::bottomSheetSitsAtTheBottom()
{
    QWidget window;
    window.setGeometry(0, 0, 1000, 800);
    window.show();
    BottomSheet sheet(&window, QStringLiteral("Cobrar"));
    sheet.setContent(new QLabel(QStringLiteral("Total: $150.00")));
    sheet.setHeightFactor(0.5);
    // show() returns at once, unlike exec(), so the test can go on to click and resize.
    sheet.show();
    // Over the whole window, which it dims; the panel rises from the bottom edge.
    QCOMPARE(sheet.geometry(), window.geometry());
    // Half of 800 is 400, so the panel starts at y = 400. It is 720 wide and centred: (1000 - 720)
    // / 2 = 140.
    QCOMPARE(sheet.panel()->geometry(), QRect(140, 400, 720, 400));
    QVERIFY(sheet.isModal());
    // A click inside the panel must not count as one on the dimmed part.
    QTest::mouseClick(sheet.panel(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(sheet.isVisible());
    // It follows the window while open.
    window.setGeometry(0, 0, 600, 700);
    QTRY_COMPARE(sheet.geometry(), window.geometry());
    // At 600 the window is narrower than 720, so the panel takes the full width from x = 0; half
    // of 700 gives 350.
    QCOMPARE(sheet.panel()->geometry(), QRect(0, 350, 600, 350));
    // A click on the dimmed part closes it.
    QTest::mouseClick(&sheet, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
}

void TestWidgets::confirmationAnswers_data()
{
    QTest::addColumn<QString>("clic");
    QTest::addColumn<bool>("respuesta");
    QTest::newRow("aceptar") << QStringLiteral("btnAceptar") << true;
    QTest::newRow("cancelar") << QStringLiteral("btnCancelar") << false;
    QTest::newRow("fuera del cuadro") << QString() << false;
}

void TestWidgets::confirmationAnswers()
{
    QFETCH(QString, clic);
    QFETCH(bool, respuesta);
    QWidget window;
    window.setGeometry(0, 0, 1000, 800);
    window.show();
    // Checked after the dialog is gone, so a failure never leaves it open.
    QRect covered, card;
    // The dialog is modal: look for it from inside its own loop, then answer it.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before clicking, so that events handled during the click cannot fire a second
        // answer.
        poll.stop();
        covered = dialog->geometry();
        if (QWidget *panel = dialog->findChild<QWidget *>(QStringLiteral("dialogoConfirmacionPanel")))
            card = panel->geometry();
        // An empty name needs its own test below: findChild() with a null name matches any button
        // and would press one. A button that isn't found also falls back to the outside click, so
        // the dialog closes and the test fails instead of hanging.
        auto *button = dialog->findChild<QPushButton *>(clic);
        if (clic.isEmpty() || !button)
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    });
    poll.start();
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = QStringLiteral("¿Salir del Sistema?");
    pregunta.texto = QStringLiteral("La aplicación se cerrará.");
    pregunta.aceptar = QStringLiteral("Sí, Salir");
    QCOMPARE(Confirmacion::preguntar(&window, pregunta), respuesta);
    // A centred card over the window, which it covers and dims.
    QCOMPARE(covered, window.geometry());
    // The card's position is relative to the dialog, hence the rectangle at 0, 0; its centre is
    // (499, 399) in integer arithmetic. If the panel was not found, card is still null and the
    // comparison fails.
    QCOMPARE(card.center(), QRect(0, 0, 1000, 800).center());
}

void TestWidgets::searchFieldKeepsWhatItSearches_data()
{
    QTest::addColumn<QString>("como"); // how the text arrives
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("queda");
    const QString conNul = QStringLiteral("bala") + QChar(u'\0') + QStringLiteral("ta");
    const QString mil = QString(25000, u'a');
    // Three ways in times four texts gives twelve rows. The NUL is dropped, 25,000 characters are
    // cut to 200, Î survives, and \r and \n each become a space, hence the two spaces in the last
    // result.
    for (const QString &como : {QStringLiteral("pegado"), QStringLiteral("asignado"), QStringLiteral("inicial")}) {
        const QByteArray tag = como.toUtf8();
        QTest::addRow("%s, NUL", tag.constData()) << como << conNul << QStringLiteral("balata");
        QTest::addRow("%s, 25,000 caracteres", tag.constData()) << como << mil << QString(200, u'a');
        QTest::addRow("%s, Î", tag.constData()) << como << QStringLiteral("ÎNOX") << QStringLiteral("ÎNOX");
        QTest::addRow("%s, salto de línea", tag.constData()) << como << QStringLiteral("filtro\r\naceite")
                                                << QStringLiteral("filtro  aceite");
    }
}

// The shared search field: whatever is pasted or set, it holds what the search searches.
void TestWidgets::searchFieldKeepsWhatItSearches()
{
    QFETCH(QString, como);
    QFETCH(QString, texto);
    QFETCH(QString, queda);
    QWidget ventana;
    QLineEdit *campo = como == QLatin1String("inicial") ? CampoBusqueda::crear(texto, &ventana)
                                                         : CampoBusqueda::crear(&ventana);
    // The spy can only attach once the field exists, so it misses anything emitted for an initial
    // text; that case skips the signal check below.
    QSignalSpy cambios(campo, &QLineEdit::textChanged);
    if (como == QLatin1String("pegado")) {
        QGuiApplication::clipboard()->setText(texto);
        // Reading the text back tells whether the clipboard works and kept it intact; otherwise
        // only this row is skipped.
        if (QGuiApplication::clipboard()->text() != texto)
            QSKIP("No clipboard on this platform");
        campo->setFocus();
        campo->paste();
    } else if (como == QLatin1String("asignado")) {
        campo->setText(texto);
    }
    QCOMPARE(campo->text(), queda);
    QCOMPARE(campo->maxLength(), 200);
    if (como != QLatin1String("inicial")) {
        // Screens filter on this signal: they never see the raw text.
        QVERIFY(!cambios.isEmpty());
        // Each spy entry is one emission's argument list, and textChanged has the text as its
        // first argument.
        QCOMPARE(cambios.constLast().constFirst().toString(), queda);
    }
}

// Every picture the style sheet names is inside the program: a missing one draws nothing
// (a drop-down without its arrow) and Qt says nothing.
void TestWidgets::themePicturesAreLinked()
{
    const QString hoja = AppTheme::styleSheet();
    // Captures the resource path between the parentheses, so url(:/a/b.png) yields :/a/b.png.
    const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    int vistas = 0;
    for (auto it = url.globalMatch(hoja); it.hasNext(); ++vistas) {
        const QString ruta = it.next().captured(1);
        QVERIFY2(!QPixmap(ruta).isNull(), qPrintable(ruta));
    }
    // If the pattern matched nothing, the loop would check no picture and still pass.
    QVERIFY(vistas > 0);
}

// Under a screen whose style sheet sets a font size the icon font lost to the theme's, and
// the glyph's code showed as a letter: the icon is a picture.
void TestWidgets::confirmationIconIsAPicture()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QLabel { font-size: 15px; }"));
    window.setGeometry(0, 0, 800, 600);
    window.show();
    QImage icono;
    // Starts non-empty so that a dialog without the icon label fails the isEmpty() check below.
    QString texto = QStringLiteral("sin icono");
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("iconoDialogo"))) {
            // Picture and text are copied out before reject(), because the dialog may be gone once
            // preguntar() returns.
            icono = label->pixmap().toImage();
            texto = label->text();
        }
        dialog->reject();
    });
    poll.start();
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = QStringLiteral("¿Eliminar partida?");
    pregunta.texto = QStringLiteral("Se quitará de la orden.");
    pregunta.icono = Iconos::glifo(Icono::Eliminar);
    QVERIFY(!Confirmacion::preguntar(&window, pregunta));
    QVERIFY(texto.isEmpty());
    QVERIFY(!icono.isNull());
    // The bin of the icon font, as every other icon of the program draws it.
    QCOMPARE(icono, Iconos::pixmap(Icono::Eliminar, 22, AppTheme::textoSecundario()).toImage());
}

// Supplies main() with the QApplication that widgets and pixmaps need. The moc output is included
// after it because a Q_OBJECT class declared in a .cpp has no header for moc to process.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
