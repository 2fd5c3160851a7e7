/*
 * Checks the exact bytes that the ESC/POS generator produces, without a printer. Text goes through
 * codificar() to become single Latin-1 bytes, and Generador wraps it in position, style and
 * line-end commands for a paper profile. The generator remembers the style last sent, so the
 * expected bytes of a line depend on the lines before it. Longer streams are written as commented
 * hex and compared through the fixture's helpers.
 */
#include "escpos/escpos.h"

#include "hex_fixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace EscPos;

class TestEscPos : public QObject {
    Q_OBJECT

private slots:
    void reemplazoLatin1_data();
    void reemplazoLatin1();
    void corteYAvance();
    void estiloSoloCuandoCambia();
    void capacidadDeColumnas_data();
    void capacidadDeColumnas();
    void columnaLargaContinua();
    void posicionByteBajoPrimero();
};

// Pairs of input text and the bytes that may reach the printer. A letter after a hex escape is
// itself written as an escape where it could be read as a further hex digit: "\xD1" followed by a
// plain "a" would be taken as one longer number, hence "\xD1\x61".
void TestEscPos::reemplazoLatin1_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("accents stay as Latin-1") << u"Pérez Ñandú"_s << QByteArray("P\xE9rez \xD1\x61nd\xFA");
    QTest::newRow("inverted marks stay") << u"¡Hola! ¿Qué?"_s << QByteArray("\xA1Hola! \xBFQu\xE9?");
    QTest::newRow("en dash") << u"10–20"_s << QByteArray("10-20");
    QTest::newRow("em dash and minus") << u"a—b−c"_s << QByteArray("a-b-c");
    QTest::newRow("curly double quotes") << u"“Pro”"_s << QByteArray("\"Pro\"");
    QTest::newRow("curly single quotes") << u"‘x’"_s << QByteArray("'x'");
    QTest::newRow("acute accent alone") << u"O´Neil"_s << QByteArray("O'Neil");
    QTest::newRow("right guillemet, left kept") << u"«a»"_s << QByteArray("\xAB\x61\"");
    QTest::newRow("bullet") << u"• uno"_s << QByteArray(". uno");
    // One character may become several bytes, here three, so the encoded text can be longer than
    // the original.
    QTest::newRow("euro") << u"€5"_s << QByteArray("EUR5");
    QTest::newRow("ellipsis") << u"Etc…"_s << QByteArray("Etc...");
    QTest::newRow("trade mark") << u"Motul™"_s << QByteArray("MotulTM");
    QTest::newRow("emoji") << u"Listo 👍"_s << QByteArray("Listo ?");
    QTest::newRow("emoji with skin tone is one mark") << u"👍🏽!"_s << QByteArray("?!");
    QTest::newRow("emoji with variation selector") << u"❤️ gracias"_s << QByteArray("? gracias");
    // Three people held together by two invisible joiners: each person gives one mark and the
    // joiners give nothing.
    QTest::newRow("joined emoji family") << u"👨‍👩‍👧"_s << QByteArray("???");
    // "ó" exists in Latin-1 and stays as 0xF3, while its neighbours fall back to plain letters.
    // "Ł" has no Unicode decomposition, so stripping accents alone would not turn it into "L".
    QTest::newRow("letters beyond Latin-1 lose their mark") << u"Łódź Škoda ő"_s << QByteArray("L\xF3\x64z Skoda o");
    QTest::newRow("combining accent composes") << u"Jose\u0301"_s << QByteArray("Jos\xE9");
    QTest::newRow("fullwidth letters") << u"ＡＢ１"_s << QByteArray("AB1");
    QTest::newRow("ligature") << u"ﬁltro"_s << QByteArray("filtro");
    QTest::newRow("no close form") << u"漢字"_s << QByteArray("??");
    // Each control character becomes a space, so words stay apart and no text can start a command.
    // The bidirectional marks in the last row vanish without a space instead.
    QTest::newRow("control characters never reach the printer")
        << u"a\u001Bb\u001Dc\td\ne\u0010f"_s << QByteArray("a b c d e f");
    // Latin-1 holds the C1 block too: 0x9B is a printer's CSI.
    QTest::newRow("C1 controls never reach the printer") << u"a\u009Bb\u0085c\u007Fd"_s << QByteArray("a b c d");
    QTest::newRow("bidirectional overrides go") << u"Ana \u202E(pagado)\u2066"_s << QByteArray("Ana (pagado)");
}

void TestEscPos::reemplazoLatin1()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codificar(texto), bytes);
}

// The feed is 1B 64 with the line count; the cut sends five line feeds of its own and then 1D 56
// 30.
void TestEscPos::corteYAvance()
{
    Generador generador(Perfil::mm58());
    generador.avance(3);
    generador.corte();
    QCOMPARE(generador.bytes(), QByteArray("\x1B\x64\x03\n\n\n\n\n\x1D\x56\x30"));
}

// Position, 1C 2E and the line feed come with every line, but alignment, bold and size only when
// they differ from the last ones sent.
void TestEscPos::estiloSoloCuandoCambia()
{
    Generador generador(Perfil::mm58());
    const Estilo grande{Alineacion::Centro, true, 2, 2};
    generador.texto(u"A"_s, grande);
    generador.texto(u"B"_s, grande);
    // Bold is unchanged from the line before, so no 1B 45 is expected. The size byte holds width
    // less one in its high half and height less one in the low half: 2 by 1 gives 0x10, 2 by 2
    // gives 0x11.
    generador.texto(u"C"_s, Estilo{Alineacion::Derecha, true, 2, 1});
    generador.texto(u"D"_s);
    COMPARE_BYTES(generador.bytes(), bytesDeHex(uR"(
        1b 24 00 00  1b 61 31  1b 45 01  1d 21 11  1c 2e  "A" 0a   # every value changes
        1b 24 00 00  1c 2e  "B" 0a                               # nothing changes: the end mark only
        1b 24 00 00  1b 61 32  1d 21 10  1c 2e  "C" 0a            # right, double width only
        1b 24 00 00  1b 61 30  1b 45 00  1d 21 00  1c 2e  "D" 0a
    )"_s));
}

// The figures fit twelve units across 384 or 576 dots, less a gap of 5, at 12 dots a character,
// rounded down. Two units on 58 mm: 64 - 5 = 59, room for 4. Five units on 80 mm: 240 - 5 = 235,
// room for 19.
void TestEscPos::capacidadDeColumnas_data()
{
    QTest::addColumn<int>("anchoMm");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("unidades");
    QTest::addColumn<int>("caracteres");

    QTest::newRow("58 Cant") << 58 << 0 << 2 << 4;
    QTest::newRow("58 Descripcion") << 58 << 2 << 6 << 15;
    QTest::newRow("58 Total") << 58 << 8 << 4 << 10;
    QTest::newRow("58 label") << 58 << 0 << 6 << 15;
    QTest::newRow("58 value") << 58 << 6 << 6 << 15;
    QTest::newRow("80 Cant") << 80 << 0 << 2 << 7;
    QTest::newRow("80 Descripcion") << 80 << 2 << 5 << 19;
    QTest::newRow("80 P.Unit") << 80 << 7 << 2 << 7;
    QTest::newRow("80 Total") << 80 << 9 << 3 << 11;
    QTest::newRow("80 label") << 80 << 0 << 6 << 23;
    QTest::newRow("80 value") << 80 << 6 << 6 << 23;
}

void TestEscPos::capacidadDeColumnas()
{
    QFETCH(int, anchoMm);
    QFETCH(int, inicio);
    QFETCH(int, unidades);
    QFETCH(int, caracteres);
    const Generador generador(anchoMm == 80 ? Perfil::mm80() : Perfil::mm58());
    QCOMPARE(generador.capacidad(inicio, unidades), caracteres);
}

void TestEscPos::columnaLargaContinua()
{
    // 15 + 15 + 1 characters: two continuation rows, the other column empty in both.
    Generador generador(Perfil::mm58());
    generador.fila(
        {{u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"_s, 6, {}}, {u"$1.00"_s, 6, {Alineacion::Derecha, false, 1, 1}}});
    // A line feed ends the whole row, not each column. The empty right cell still sends its
    // position and alignment, so the left cell has to switch back to 1B 61 30 on the next row. The
    // first row needs no such command, as left is the starting state.
    COMPARE_BYTES(generador.bytes(), bytesDeHex(uR"(
        1b 24 00 00  1c 2e  "ABCDEFGHIJKLMNO"
        1b 24 3e 01  1b 61 32  1c 2e  "$1.00" 0a       # 383-5-5*12 = 318
        1b 24 00 00  1b 61 30  1c 2e  "PQRSTUVWXYZ0123"
        1b 24 7a 01  1b 61 32  1c 2e  0a               # empty, at 378
        1b 24 00 00  1b 61 30  1c 2e  "4"
        1b 24 7a 01  1b 61 32  1c 2e  0a
    )"_s));
}

void TestEscPos::posicionByteBajoPrimero()
{
    // 570 dots = 0x023A: low byte 0x3A, then 0x02.
    Generador generador(Perfil::mm80());
    // The empty first column takes nine of the twelve units, which pushes the "X" far enough right
    // that its position no longer fits in one byte.
    generador.fila({{QString(), 9, {}}, {u"X"_s, 3, {Alineacion::Derecha, false, 1, 1}}});
    QVERIFY(generador.bytes().contains(QByteArray("\x1B$\x2E\x02", 4))); // 570 - 12 = 558 = 0x022E
}

QTEST_GUILESS_MAIN(TestEscPos)
#include "test_escpos.moc"
