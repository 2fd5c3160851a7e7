/*
 * Builds compatibility badges with buildBadge() and checks what they show: text, tooltip, colour,
 * font and wrapping. The table tests hold badges without a parent in a unique_ptr; the last test
 * puts two in a card whose layout sizes them. textoCompleto() gives the whole text and text() the
 * lines on display, so the wrapping tests set a width and wait for the window before reading
 * text().
 */
#include "support/test_env.h"
#include "widgets/badge_compatibilidad.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoBadge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void look_data();
    void look();
    void wrapsIntoTwoLinesAtMost_data();
    void wrapsIntoTwoLinesAtMost();
    void sitsInACard();
};

void TestCatalogoBadge::look_data()
{
    QTest::addColumn<QString>("compatibilidad");
    QTest::addColumn<QColor>("activo");  // invalid: none given
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("peso");
    const QColor gris(u"#6B7280"_s);
    const QColor verde(u"#073023"_s);
    const QColor rojo(Qt::red);
    QTest::newRow("nula") << QString() << QColor() << u"Universal / Multimarca"_s << gris << 500;
    // A general badge ignores the colour it is given: red goes in and grey comes out.
    QTest::newRow("en blanco, con color") << u"   "_s << rojo << u"Universal / Multimarca"_s << gris << 500;
    QTest::newRow("universal recortada") << u"  Universal "_s << rojo << u"Universal"_s << gris << 500;
    QTest::newRow("multimarca") << u"MULTIMARCA"_s << QColor() << u"MULTIMARCA"_s << gris << 500;
    QTest::newRow("modelo sin color") << u" Italika FT150 "_s << QColor() << u"Italika FT150"_s << verde << 600;
    QTest::newRow("modelo con color") << u"Italika FT150"_s << rojo << u"Italika FT150"_s << rojo << 600;
    // The whole trimmed text decides, whatever its case: MULTIMARCA is general and grey, while
    // Universal Honda counts as a model and takes the given colour.
    QTest::newRow("universal con marca") << u"Universal Honda"_s << rojo << u"Universal Honda"_s << rojo << 600;
}

void TestCatalogoBadge::look()
{
    QFETCH(QString, compatibilidad);
    QFETCH(QColor, activo);
    QFETCH(QString, texto);
    QFETCH(QColor, color);
    QFETCH(int, peso);
    std::unique_ptr<EtiquetaBadge> badge(
        buildBadge(compatibilidad, 12, activo.isValid() ? std::optional<QColor>(activo) : std::nullopt));
    QVERIFY(badge);
    // This badge is not shown, so pending styling has to be forced before the palette and font are
    // read.
    badge->ensurePolished();
    QCOMPARE(badge->textoCompleto(), texto);
    QCOMPARE(badge->toolTip(), texto);
    QCOMPARE(badge->palette().color(QPalette::WindowText), color);
    QCOMPARE(badge->font().weight(), QFont::Weight(peso));
    QCOMPARE(badge->font().family(), u"Inter"_s);
    QCOMPARE(badge->font().pixelSize(), 12);
    QCOMPARE(badge->alturaLinea(), 15);  // 1.25 of the size
}

void TestCatalogoBadge::wrapsIntoTwoLinesAtMost_data()
{
    QTest::addColumn<QString>("compatibilidad");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<bool>("cortada");
    const QString larga = u"Italika FT150, FT125, DS150, DM200, Vort-X 300, Honda CGL 125 Tool, Cargo 150"_s;
    QTest::newRow("cabe en una") << u"FT150"_s << 200 << 1 << false;
    QTest::newRow("larga y ancha") << larga << 2000 << 1 << false;
    QTest::newRow("larga en dos") << larga << 300 << 2 << false;
    QTest::newRow("larga y angosta") << larga << 120 << 2 << true;
}

void TestCatalogoBadge::wrapsIntoTwoLinesAtMost()
{
    QFETCH(QString, compatibilidad);
    QFETCH(int, ancho);
    QFETCH(int, lineas);
    QFETCH(bool, cortada);
    std::unique_ptr<EtiquetaBadge> badge(buildBadge(compatibilidad, 12));
    // The height depends on the width, 15 pixels for one line and 30 for two, so it is asked for
    // at the same width.
    badge->resize(ancho, badge->heightForWidth(ancho));
    badge->show();
    QVERIFY(QTest::qWaitForWindowExposed(badge.get()));
    const QStringList mostradas = badge->text().split(u'\n');
    QCOMPARE(mostradas.size(), lineas);
    QCOMPARE(mostradas.last().endsWith(u'…'), cortada);
    // Lines break at blanks, so joining them with a blank restores the full text. A cut text has
    // lost its end and cannot be compared this way.
    if (!cortada)
        QCOMPARE(mostradas.join(u' '), compatibilidad);
    QCOMPARE(badge->heightForWidth(ancho), lineas * badge->alturaLinea());
    // The ellipsis of a cut line has to fit in the width as well.
    for (const QString &linea : mostradas)
        QVERIFY(badge->fontMetrics().horizontalAdvance(linea) <= ancho);
}

void TestCatalogoBadge::sitsInACard()
{
    QWidget card;
    // Without a selector the style also reaches the child badges.
    card.setStyleSheet(u"background: white;"_s);
    auto *column = new QVBoxLayout(&card);
    column->addWidget(buildBadge(QString(), 11, QColor(Qt::red), &card));
    auto *modelo = buildBadge(u"Italika FT150, FT125, DS150, DM200, Vort-X 300, Honda CGL 125 Tool, Cargo 150"_s,
                              12, std::nullopt, &card);
    column->addWidget(modelo);
    // Takes up the card's spare height, so the layout need not stretch the badges beyond their
    // lines.
    column->addStretch();
    card.resize(180, 90);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Wrapping follows the width the layout hands out, hence the retry; one newline means two
    // lines.
    QTRY_COMPARE(modelo->text().count(u'\n'), 1);
    QCOMPARE(modelo->height(), 2 * modelo->alturaLinea());
    saveScreenshot(&card, u"badge_compatibilidad"_s);
}

QTEST_MAIN(TestCatalogoBadge)
#include "test_catalogo_badge.moc"
