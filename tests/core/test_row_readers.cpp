/*
 * Runs one table of cells through the four row readers, for text, double, integer and bool, and
 * checks what each gives for a missing, null, numeric or plain-text cell when it is handed a
 * fallback.
 */
#include "database/row.h"

#include <QTest>

class TestRowReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data();
    void readers();
};

void TestRowReaders::readers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("real");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<bool>("flag");
    // Defaults: "-" / -1 / -1 / true
    QTest::newRow("ausente") << QVariant() << QStringLiteral("-") << -1.0 << qint64(-1) << true;
    QTest::newRow("nulo") << QVariant(QMetaType(QMetaType::QString)) << QStringLiteral("-") << -1.0 << qint64(-1) << true;
    QTest::newRow("entero") << QVariant(qint64(3)) << QStringLiteral("3") << 3.0 << qint64(3) << true;
    // The integer reader drops the fraction: 2.75 gives 2, not 3.
    QTest::newRow("real") << QVariant(2.75) << QStringLiteral("2.75") << 2.75 << qint64(2) << true;
    QTest::newRow("texto numerico") << QVariant(QStringLiteral(" 12.5 ")) << QStringLiteral(" 12.5 ") << 12.5 << qint64(12) << true;
    QTest::newRow("texto") << QVariant(QStringLiteral("abc")) << QStringLiteral("abc") << -1.0 << qint64(-1) << true;
    // A stored zero is a value, so it beats the fallbacks -1 and true.
    QTest::newRow("cero") << QVariant(0) << QStringLiteral("0") << 0.0 << qint64(0) << false;
}

void TestRowReaders::readers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(double, real);
    QFETCH(qint64, integer);
    QFETCH(bool, flag);
    Row row;
    // An invalid QVariant stands for a missing column, so the key stays out of the row; the null
    // case is valid and goes in.
    if (value.isValid())
        row.insert(QStringLiteral("c"), value);
    const QString c = QStringLiteral("c");
    QCOMPARE(rowText(row, c, QStringLiteral("-")), text);
    QCOMPARE(rowDouble(row, c, -1.0), real);
    QCOMPARE(rowInt(row, c, -1), integer);
    QCOMPARE(rowBool(row, c, true), flag);
}

QTEST_GUILESS_MAIN(TestRowReaders)
#include "test_row_readers.moc"
