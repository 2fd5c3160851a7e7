/*
 * Renders payment receipts to PDF and reads them back, checking both the layout and the text. One
 * test measures the dark pixels of the rendered page to compare margins, rules and length with the
 * paper. The other runs over a table of payment rows and looks for expected phrases in order and
 * for phrases that must be absent. The rows derive from one partial payment, changed key by key,
 * and the receipt is built from the row alone, without a stored payment.
 */
#include "features/creditos/services/comprobante_abono.h"
#include "lectura_pdf.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The base case: 1500 - 500 leaves 1000, so the receipt must carry a promissory note.
Row abonoParcial()
{
    return Row{{u"id"_s, 3},
               {u"folio_abono"_s, u"ABO-CR-12-3"_s},
               {u"cliente_id"_s, 12},
               {u"cliente_nombre"_s, u"Juan López"_s},
               {u"monto"_s, 500.0},
               {u"metodo_pago"_s, u"transferencia"_s},
               {u"saldo_anterior"_s, 1500.0},
               {u"saldo_restante"_s, 1000.0},
               {u"fecha"_s, u"2025-03-09T14:05:00.000"_s}};
}

// Keys in cambios replace those in base and new keys are added. base is taken by value, so the
// caller's row stays as it was.
Row con(Row base, const Row &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// The ink of a page rendered `escala` times: its bounds in points, and those of the first
// rule (a row dark over most of the width).
struct Tinta {
    QRectF todo;
    // Both stay at -1 when no row of pixels qualifies as a rule, which makes the margin checks
    // fail.
    double reglaIzquierda = -1;
    double reglaDerecha = -1;
};

// Scans row by row, noting the first and last dark pixel, and divides by escala at the end to
// return to points. The minimums start at the page size and the maximums at -1, so the first dark
// pixel sets them.
Tinta tinta(const QImage &pagina, double escala)
{
    Tinta t;
    int minX = pagina.width(), minY = pagina.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < pagina.height(); ++y) {
        int primera = -1, ultima = -1, oscuros = 0;
        for (int x = 0; x < pagina.width(); ++x) {
            // Darker than 160 of 255 counts as ink, which leaves out the pale edge pixels of
            // smoothed glyphs.
            if (qGray(pagina.pixel(x, y)) < 160) {
                if (primera < 0)
                    primera = x;
                ultima = x;
                ++oscuros;
            }
        }
        if (primera < 0)
            continue;
        minX = qMin(minX, primera);
        maxX = qMax(maxX, ultima);
        minY = qMin(minY, y);
        maxY = y;
        // A rule from margin to margin covers about 93 % of the page (153.07 of 164.41 points),
        // above the 85 % asked here; a line of text has gaps between its letters. The first such
        // row is kept.
        if (t.reglaIzquierda < 0 && oscuros > pagina.width() * 0.85) {
            t.reglaIzquierda = primera / escala;
            // The +1 turns the index of the last dark pixel into its right edge: pixel 634 at
            // scale 4 ends at 635 / 4 = 158.75 points.
            t.reglaDerecha = (ultima + 1) / escala;
        }
    }
    t.todo = QRectF(QPointF(minX / escala, minY / escala), QPointF((maxX + 1) / escala, (maxY + 1) / escala));
    return t;
}

} // namespace

class TestComprobanteAbono : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A new environment for each case, released in cleanup, so no case sees what another left.
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    void cleanup() { m_env.reset(); }

    void paginaDelAnchoDelPapel();
    void contenido_data();
    void contenido();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestComprobanteAbono::paginaDelAnchoDelPapel()
{
    const QByteArray pdf = ComprobanteAbono::pdf(abonoParcial());
    // Four pixels per point make a pixel 0.25 points wide, finer than the 0.6 of tolerance used
    // below.
    constexpr double escala = 4.0;
    const PdfLeido leido = leerPdf(pdf, escala);
    QVERIFY(leido.listo);
    QCOMPARE(leido.paginas(), 1);
    // 58 mm is 164.41 points: the paper's width, not the 48 mm a roll prints on.
    QVERIFY2(qAbs(leido.tamanos.first().width() - 164.41) < 0.05,
             qPrintable(QString::number(leido.tamanos.first().width())));
    const double alto = leido.tamanos.first().height();
    // A wide range on purpose: the height follows the content, and the closing check on the bottom
    // margin is the precise one.
    QVERIFY(alto > 200 && alto < 600);
    const Tinta t = tinta(leido.imagenes.first(), escala);
    // The rules run from margin to margin (2 mm = 5.67 points); nothing is drawn outside them.
    QVERIFY2(qAbs(t.reglaIzquierda - 5.67) < 0.6, qPrintable(QString::number(t.reglaIzquierda)));
    QVERIFY2(qAbs(t.reglaDerecha - (164.41 - 5.67)) < 0.6, qPrintable(QString::number(t.reglaDerecha)));
    QVERIFY(t.todo.left() >= 5.67 - 0.6);
    QVERIFY(t.todo.right() <= 164.41 - 5.67 + 0.6);
    QVERIFY(t.todo.top() >= 5.67 - 0.6);
    QVERIFY(t.todo.bottom() <= alto - 5.67 + 0.6);
    // Content-long: the last line (the thanks and its gap of 8) ends near the bottom margin.
    QVERIFY2(alto - 5.67 - t.todo.bottom() < 16, qPrintable(QString::number(alto - t.todo.bottom())));
    guardarPaginas(pdf, leido, u"comprobante_abono"_s);
}

// enOrden lists phrases that must appear in that sequence, with other text allowed between them;
// ausentes lists phrases that must not appear. The settled notice and the promissory note exclude
// each other, so a row that expects one forbids the other.
void TestComprobanteAbono::contenido_data()
{
    QTest::addColumn<Row>("abono");
    QTest::addColumn<QStringList>("enOrden");
    QTest::addColumn<QStringList>("ausentes");
    const QStringList cabecera{u"RAVELTO"_s, u"COMPROBANTE DE ABONO"_s, u"Folio:"_s, u"ABO-CR-12-3"_s};
    QTest::newRow("balance left: promissory note")
        << abonoParcial()
        << (cabecera + QStringList{u"Fecha:"_s, u"09/03/2025 02:05 PM"_s, u"Cliente:"_s, u"Juan López"_s,
                                   u"Forma Pago:"_s, u"TRANSFERENCIA"_s, u"Saldo Anterior:"_s, u"$1,500.00"_s,
                                   u"ABONO RECIBIDO:"_s, u"$500.00"_s, u"NUEVO SALDO RESTANTE:"_s, u"$1,000.00"_s,
                                   u"PAGARÉ MERCANTIL: Debo y pagaré incondicionalmente a la orden del tenedor en esta "
                                   "plaza la cantidad de $1,000.00 pesos por concepto de mercancías/servicios "
                                   "recibidos a mi entera conformidad."_s,
                                   u"Firma del Deudor"_s, u"¡Gracias por su pago!"_s})
        << QStringList{u"LIQUIDADA"_s};
    // Paying 1500 of 1500 leaves 0: the note and its signature line give way to the settled
    // notice.
    QTest::newRow("settled") << con(abonoParcial(), {{u"monto"_s, 1500.0}, {u"saldo_restante"_s, 0}})
                             << (cabecera + QStringList{u"NUEVO SALDO RESTANTE:"_s, u"$0.00"_s,
                                                        u"¡CUENTA LIQUIDADA EN SU TOTALIDAD!"_s,
                                                        u"¡Gracias por su pago!"_s})
                             << QStringList{u"PAGARÉ"_s, u"Firma del Deudor"_s};
    // This row and the next fix the limit from both sides: 0.01 left is settled, 0.02 still gets a
    // note. The remainder is printed as it is, $0.01, even when it counts as settled.
    QTest::newRow("a cent left counts as settled")
        << con(abonoParcial(), {{u"saldo_restante"_s, 0.01}})
        << QStringList{u"$0.01"_s, u"¡CUENTA LIQUIDADA EN SU TOTALIDAD!"_s} << QStringList{u"PAGARÉ"_s};
    QTest::newRow("two cents left: a note for them")
        << con(abonoParcial(), {{u"saldo_restante"_s, 0.02}})
        << QStringList{u"la cantidad de $0.02 pesos"_s, u"Firma del Deudor"_s} << QStringList{u"LIQUIDADA"_s};
    // A date that cannot be parsed is printed as it stands. Missing amounts count as 0, which is
    // why this receipt ends up settled.
    QTest::newRow("missing keys take their defaults") << Row{{u"fecha"_s, u"sin fecha"_s}}
                                                      << QStringList{u"Folio:"_s,
                                                                     u"S/F"_s,
                                                                     u"Fecha:"_s,
                                                                     u"sin fecha"_s,
                                                                     u"Cliente:"_s,
                                                                     u"Cliente"_s,
                                                                     u"Forma Pago:"_s,
                                                                     u"EFECTIVO"_s,
                                                                     u"Saldo Anterior:"_s,
                                                                     u"$0.00"_s,
                                                                     u"¡CUENTA LIQUIDADA EN SU TOTALIDAD!"_s}
                                                      << QStringList{u"PAGARÉ"_s};
}

void TestComprobanteAbono::contenido()
{
    QFETCH(Row, abono);
    QFETCH(QStringList, enOrden);
    QFETCH(QStringList, ausentes);
    const QByteArray pdf = ComprobanteAbono::pdf(abono);
    const PdfLeido leido = leerPdf(pdf);
    QVERIFY(leido.listo);
    QCOMPARE(leido.paginas(), 1);
    // Collapses line breaks and runs of spaces, so a note wrapped over several printed lines
    // matches as one sentence.
    const QString texto = leido.todo().simplified();
    // The :: is needed because the fetched column enOrden hides the function of the same name. A
    // negative result means the phrases were not found in that order.
    QVERIFY2(::enOrden(texto, enOrden) >= 0, qPrintable(texto));
    for (const QString &no : ausentes)
        QVERIFY2(!texto.contains(no), qPrintable(no));
    guardarPaginas(pdf, leido, u"comprobante_abono"_s);
}

QTEST_MAIN(TestComprobanteAbono)
#include "test_comprobante_abono.moc"
