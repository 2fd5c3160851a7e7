// What the cashier reads beyond the program's own words: Qt's dialogs in Spanish, emoji
// drawn in colour, and the icon of a floating message drawn as an icon.

#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/traducciones_qt.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Finds the translator by its object name among the direct children of the application. It gives
// null when none is installed, which cleanup() can pass to delete without harm.
QTranslator *traductorInstalado()
{
    return qApp->findChild<QTranslator *>(u"traducciones_qt"_s, Qt::FindDirectChildrenOnly);
}

// The texts come in the order in which findChildren() meets the buttons, and the comparisons below
// depend on that order, not on where each button is drawn.
QStringList textosDeBotones(QWidget *dialogo)
{
    QStringList textos;
    const auto botones = dialogo->findChildren<QPushButton *>();
    for (const QPushButton *boton : botones)
        textos << boton->text();
    return textos;
}

// The pixels that are clearly coloured, not grey: a colour emoji has many, a box or a
// one-colour glyph none.
int pixelesDeColor(const QImage &imagen)
{
    int cuenta = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // All three limits are on a scale up to 255. Alpha drops faint edge pixels, saturation
            // drops greys, and value drops near-black pixels, whose hue means little. White and
            // the label's #1A1A1A both have saturation 0, so neither background nor plain text is
            // counted.
            if (c.alpha() > 200 && c.hsvSaturation() > 120 && c.value() > 80)
                ++cuenta;
        }
    }
    return cuenta;
}

} // namespace

class TestTextosYGlifos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Deleting a QTranslator also removes it from the application, so the next row starts without
    // the translations of the last one.
    void cleanup() { delete traductorInstalado(); }

    void qtDialogsSpeakSpanish_data();
    void qtDialogsSpeakSpanish();
    void emojiAreDrawnInColour_data();
    void emojiAreDrawnInColour();
    void toastIconIsDrawnNotLettered_data();
    void toastIconIsDrawnNotLettered();
};

void TestTextosYGlifos::qtDialogsSpeakSpanish_data()
{
    QTest::addColumn<bool>("empaquetadas");
    QTest::newRow("las que viajan con el programa") << true;
    QTest::newRow("las de Qt, sin copia junto al programa") << false;
}

void TestTextosYGlifos::qtDialogsSpeakSpanish()
{
    QFETCH(bool, empaquetadas);
    QTemporaryDir sinTraducciones;
    // The second row passes an empty folder, so nothing can be loaded from there and the
    // translations have to come from another place.
    const QString assets = empaquetadas ? QStringLiteral(RAVELTO_DATA_DIR) : sinTraducciones.path();
    QVERIFY(cargarTraduccionesQt(qApp, assets));
    QVERIFY(traductorInstalado());
    // Checks both directions: with the packaged copy the loaded file must lie under `assets`, and
    // with the empty folder it must not.
    QCOMPARE(traductorInstalado()->filePath().startsWith(assets), empaquetadas);

    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    // The box creates its standard buttons by ascending flag value, so Save comes before Cancel
    // although it is written last above.
    QCOMPARE(textosDeBotones(&botones), (QStringList{u"Aceptar"_s, u"Guardar"_s, u"Cancelar"_s}));

    QTemporaryDir carpeta;
    QFileDialog dialogo(nullptr, u"Guardar archivo"_s, carpeta.path());
    // A native dialog belongs to the platform and has no QPushButton children to read, nor would
    // it use Qt's translations.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.resize(760, 480);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    // Here the accept button carries its mnemonic mark, so the expected text has the ampersand
    // that the button box did not show.
    QCOMPARE(textosDeBotones(&dialogo), (QStringList{u"&Guardar"_s, u"Cancelar"_s}));
    if (empaquetadas)
        saveScreenshot(&dialogo, u"dialogo_archivo_espanol"_s);
}

void TestTextosYGlifos::emojiAreDrawnInColour_data()
{
    QTest::addColumn<QString>("emoji");
    // Emoji the screens show: the sale result, the cash dialogs, refusals.
    QTest::newRow("palomita") << u"✅"_s;
    QTest::newRow("fiesta") << u"🎉"_s;
    QTest::newRow("dinero") << u"💰"_s;
    QTest::newRow("prohibido") << u"⛔"_s;
}

void TestTextosYGlifos::emojiAreDrawnInColour()
{
    QFETCH(QString, emoji);
    QLabel etiqueta(emoji);
    // Near-black on white, so only the glyph itself can add coloured pixels.
    etiqueta.setStyleSheet(u"font-size: 40px; color: #1A1A1A; background: white;"_s);
    etiqueta.setAlignment(Qt::AlignCenter);
    etiqueta.resize(80, 80);
    etiqueta.show();
    QVERIFY(QTest::qWaitForWindowExposed(&etiqueta));
    const QImage imagen = etiqueta.grab().toImage();
    // The label has 80 x 80 = 6400 pixels at normal scale, so more than 100 coloured ones is a low
    // bar for an emoji 40 px high, yet a glyph in the text colour stays far below it.
    QVERIFY2(pixelesDeColor(imagen) > 100, "drawn as a box or without colour: no colour emoji font");
}

void TestTextosYGlifos::toastIconIsDrawnNotLettered_data()
{
    // The icon travels through the table as a plain int and is cast back to Icono in the test.
    QTest::addColumn<int>("icono");
    QTest::addColumn<QColor>("fondo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("png");
    QTest::newRow("advertencia") << int(Icono::Advertencia) << QColor(0xD9, 0x77, 0x06)
                                 << u"⛔ Existencias insuficientes. Solo hay 2 pza(s) disponibles en almacén de \"Balata delantera\"."_s
                                 << u"snack_bar_advertencia"_s;
    QTest::newRow("error") << int(Icono::Error) << QColor(0xC6, 0x28, 0x28)
                           << u"No se pudo guardar la venta"_s << QString();
    QTest::newRow("impreso") << int(Icono::Imprimir) << QColor(0x2E, 0x7D, 0x32)
                             << u"✅ Mandado a imprimir"_s << u"snack_bar_impreso"_s;
}

void TestTextosYGlifos::toastIconIsDrawnNotLettered()
{
    QFETCH(int, icono);
    QFETCH(QColor, fondo);
    QFETCH(QString, texto);
    QFETCH(QString, png);
    QWidget ventana;
    ventana.resize(640, 160);
    ventana.show();
    SnackBar *barra = SnackBar::show(&ventana, texto, fondo, 4000, Iconos::glifo(Icono(icono)));
    auto *dibujo = barra->findChild<QLabel *>(u"snackBarIcon"_s);
    QVERIFY(dibujo);
    // An empty text shows that the glyph did not end up as a letter in the label; the picture is
    // compared next.
    QVERIFY(dibujo->text().isEmpty());
    // The icon font's glyph, as every icon of the screens is drawn.
    const QImage esperado = Iconos::pixmap(Icono(icono), 20, Qt::white).toImage();
    // Compares the whole image, so size and colour count as well: the expected icon is 20 px and
    // white.
    QCOMPARE(dibujo->pixmap().toImage(), esperado);
    QVERIFY(esperado != QImage(esperado.size(), esperado.format()));
    QCOMPARE(barra->text(), texto);
    if (!png.isEmpty())
        saveScreenshot(&ventana, png);
    // The message is dismissed while the window it was shown on still exists.
    SnackBar::dismissCurrent();
}

QTEST_MAIN(TestTextosYGlifos)
#include "test_textos_y_glifos.moc"
