// The import preview: numbers read from cells, the row checks in order, whole-piece
// rounding, the stock of each mode, the price rules of both modes, re-pricing, repeated
// keys, and one read of the catalogue per build.
#include "database/database_helper.h"
#include "features/inventario/services/vista_previa_importacion.h"
#include "support/test_env.h"

#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace VistaPreviaImportacion;

namespace {

// Asks the helper again on every call and keeps no reference, so a test always works on the
// database that the helper holds at that moment.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// Columns: clave, descripcion, cantidad, precio, costo, unidad.
ImportacionMapeo::MapeoColumnas mapeo()
{
    // Starts from the empty mapping and assigns six fields, so every other field stays unmapped.
    // The indexes must match the order in which fila() lists its cells.
    ImportacionMapeo::MapeoColumnas m = ImportacionMapeo::mapeoVacio();
    m[u"clave"_s] = 0;
    m[u"descripcion"_s] = 1;
    m[u"cantidad"_s] = 2;
    m[u"precio_publico"_s] = 3;
    m[u"costo"_s] = 4;
    m[u"unidad_medida"_s] = 5;
    return m;
}

// Builds one row in the column order of mapeo(). The description is derived from the key but has
// its own prefix, so it is never empty even when the key is. With the default price of 100 a row
// has a price unless the test takes it away, which keeps price errors out of tests about other
// checks.
QStringList fila(const QString &clave, const QString &cantidad, const QString &precio = u"100"_s,
                 const QString &costo = {}, const QString &unidad = {})
{
    return {clave, u"Refacción "_s + clave, cantidad, precio, costo, unidad};
}

// The defaults replace the stock, take the price from the file and round, with a margin of 30. A
// test names only the setting it is about.
Parametros parametros(ModoImportacion modo = ModoImportacion::reemplazar,
                      ModoFijacionPrecio precio = ModoFijacionPrecio::desdeExcel, double margen = 30, bool redondear = true)
{
    return {modo, precio, margen, redondear};
}

// Runs generar() on a single row and returns that row. It is returned by value because the preview
// that holds it is a temporary, gone at the end of the statement. With the default empty index the
// row counts as a new product.
FilaImportacion una(const QStringList &celdas, const Parametros &p = parametros(), const IndiceCatalogo &indice = {})
{
    return generar({celdas}, mapeo(), p, indice).filas.constFirst();
}

// Callback for sqlite3_trace_v2. The second argument is the counter registered with the trace and
// the third is the prepared statement about to run.
int trazaStatements(unsigned, void *cuenta, void *stmt, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(stmt));
    // Only statements that name the products table count, so anything else the connection runs
    // does not disturb the total. The SQL text is checked for null before it is wrapped.
    if (sql && QByteArray(sql).contains("productos"))
        ++*static_cast<int *>(cuenta);
    return 0;
}

} // namespace

// Qt Test calls each slot that has a matching _data slot once per row of that table, with init()
// and cleanup() around every row.
class TestVistaPreviaImportacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment for each row keeps the products that one test inserts from reaching the
    // next.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void numero_data();
    void numero();
    void chequeos_data();
    void chequeos();
    void cantidad_data();
    void cantidad();
    void stockPorModo_data();
    void stockPorModo();
    void precio_data();
    void precio();
    void margenMasivo();
    void clavesRepetidas();
    void unaLecturaDelCatalogo();
    void paraImportarSoloValidas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestVistaPreviaImportacion::numero_data()
{
    // Rows with "hay" false carry 0.0 as a filler, and numero() does not compare it.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("hay");
    QTest::addColumn<double>("valor");
    QTest::newRow("moneda y miles") << u"$1,250.00"_s << true << 1250.0;
    QTest::newRow("con letras") << u"12 pzas"_s << true << 12.0;
    // Commas are dropped, not read as a decimal point, so "1,5" becomes 15. The row checks report
    // such a cell separately, as "coma en cantidad y precio" shows.
    QTest::newRow("coma decimal") << u"1,5"_s << true << 15.0;
    QTest::newRow("negativo") << u"-3"_s << true << -3.0;
    QTest::newRow("punto al inicio") << u".5"_s << true << 0.5;
    QTest::newRow("punto al final") << u"5."_s << true << 5.0;
    QTest::newRow("vacío") << QString() << false << 0.0;
    QTest::newRow("solo menos") << u"-"_s << false << 0.0;
    // A second point, or a minus anywhere but at the start, makes the whole text unreadable. No
    // leading part such as 1.2 is salvaged.
    QTest::newRow("dos puntos") << u"1.2.3"_s << false << 0.0;
    QTest::newRow("menos tras dígito") << u"5-2"_s << false << 0.0;
    QTest::newRow("dos menos") << u"--5"_s << false << 0.0;
    QTest::newRow("solo letras") << u"abc"_s << false << 0.0;
}

void TestVistaPreviaImportacion::numero()
{
    QFETCH(QString, texto);
    QFETCH(bool, hay);
    QFETCH(double, valor);
    // The optional keeps "no number" apart from a real zero. The value is read only when one is
    // expected, because dereferencing an empty optional is undefined.
    const std::optional<double> leido = leerNumero(texto);
    QCOMPARE(leido.has_value(), hay);
    if (hay)
        QCOMPARE(*leido, valor);
}

void TestVistaPreviaImportacion::chequeos_data()
{
    QTest::addColumn<QStringList>("celdas");
    QTest::addColumn<QStringList>("errores");
    // An empty quantity raises no error of its own. Only the key, the description and the price
    // are reported, in that order.
    QTest::newRow("todo vacío") << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                << QStringList{u"Clave vacía"_s, u"Descripción vacía"_s, kSinPrecio};
    QTest::newRow("moneda en cantidad")
        << fila(u"A1"_s, u"$150.00"_s)
        << QStringList{u"Columna Cantidad contiene signos de moneda ($150.00). Verifique que no mapeó una columna de importe."_s};
    // The currency word is found in lower case too, and the message quotes the cell as it was
    // written.
    QTest::newRow("mxn en minúsculas")
        << fila(u"A1"_s, u"15 mxn"_s)
        << QStringList{u"Columna Cantidad contiene signos de moneda (15 mxn). Verifique que no mapeó una columna de importe."_s};
    // No unit is given here, yet the message says PZA: an empty unit is treated as pieces. The
    // next case shows that a given unit is quoted with its own spelling.
    QTest::newRow("cantidad anormal")
        << fila(u"A1"_s, u"600.5"_s)
        << QStringList{u"Cantidad anormal (600.5) con decimales para unidad PZA. Posible celda de importe/fecha."_s};
    QTest::newRow("anormal con su unidad")
        << fila(u"A1"_s, u"1500.75"_s, u"100"_s, {}, u"Jgo"_s)
        << QStringList{u"Cantidad anormal (1500.75) con decimales para unidad Jgo. Posible celda de importe/fecha."_s};
    // The same 600.5 that is reported for pieces passes for kilos, because a weight may have
    // decimals.
    QTest::newRow("kilos sin problema") << fila(u"A1"_s, u"600.5"_s, u"100"_s, {}, u"kg"_s) << QStringList{};
    // Both cells are reported, quantity before price, each with its own text. The quantity gets no
    // "anormal" error as well, since without its comma 12,5 reads as the whole number 125.
    QTest::newRow("coma en cantidad y precio")
        << fila(u"A1"_s, u"12,5"_s, u"80,00"_s)
        << QStringList{u"Número con coma decimal (12,5): use punto decimal."_s,
                       u"Número con coma decimal (80,00): use punto decimal."_s};
    // Three digits after the comma make it a thousands separator, so 1,250 is accepted, while 12,5
    // and 80,00 above are not.
    QTest::newRow("coma de miles no es decimal") << fila(u"A1"_s, u"1,250"_s) << QStringList{};
    // Checks do not stop at the first problem. Key, quantity and price errors pile up in that
    // order, and the description, which is present, adds nothing.
    QTest::newRow("sin clave, moneda y sin precio")
        << QStringList{u""_s, u"Balata"_s, u"$3"_s, u""_s, u""_s, u""_s}
        << QStringList{u"Clave vacía"_s,
                       u"Columna Cantidad contiene signos de moneda ($3). Verifique que no mapeó una columna de importe."_s,
                       kSinPrecio};
}

void TestVistaPreviaImportacion::chequeos()
{
    QFETCH(QStringList, celdas);
    QFETCH(QStringList, errores);
    const FilaImportacion f = una(celdas);
    // Compares the whole list, so an extra error or a changed order fails as well as a missing
    // one.
    QCOMPARE(f.errores, errores);
    QCOMPARE(f.tieneError(), !errores.isEmpty());
}

void TestVistaPreviaImportacion::cantidad_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<double>("cantidad");
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The negative case has no unit
    // and is still rounded as pieces.
    QTest::newRow("media pieza sube") << u"2.5"_s << u"PZA"_s << 3.0;
    QTest::newRow("media negativa baja") << u"-2.5"_s << QString() << -3.0;
    QTest::newRow("juego redondea") << u"1.4"_s << u"JGO"_s << 1.0;
    // A quantity reported as abnormal is still rounded, so the row shows 601 next to its error.
    QTest::newRow("anormal redondea igual") << u"600.5"_s << u"PZA"_s << 601.0;
    QTest::newRow("kilos se quedan") << u"2.5"_s << u"kg"_s << 2.5;
    // The unit is recognised despite its capital letter and the blanks around it, so the fraction
    // stays.
    QTest::newRow("litros negativos se quedan") << u"-0.75"_s << u" Litros "_s << -0.75;
    QTest::newRow("vacía es cero") << QString() << u"PZA"_s << 0.0;
}

void TestVistaPreviaImportacion::cantidad()
{
    QFETCH(QString, texto);
    QFETCH(QString, unidad);
    QFETCH(double, cantidad);
    const FilaImportacion f = una(fila(u"A1"_s, texto, u"100"_s, {}, unidad));
    QCOMPARE(f.cantidad, cantidad);
    // The index is empty and the mode is replace, so the stock starts at 0, and the result and the
    // difference both equal the rounded quantity.
    QCOMPARE(f.stockResultante, cantidad);
    QCOMPARE(f.diferencia, cantidad);
}

void TestVistaPreviaImportacion::stockPorModo_data()
{
    QTest::addColumn<bool>("sumar");
    QTest::addColumn<double>("guardado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("resultante");
    QTest::addColumn<double>("diferencia");
    QTest::newRow("reemplazar baja") << false << 10.0 << u"4"_s << 4.0 << -6.0;
    // In replace mode an empty cell means 0, so a stored 7 becomes 0 with a difference of -7. In
    // sum mode the same empty cell adds 0 and leaves the 7 alone.
    QTest::newRow("reemplazar vacía vacía el stock") << false << 7.0 << QString() << 0.0 << -7.0;
    QTest::newRow("sumar vacía no mueve") << true << 7.0 << QString() << 7.0 << 0.0;
    // The stored fraction stays: the new stock is the old one plus the difference.
    QTest::newRow("sumar a fracción guardada") << true << 3.5 << u"2"_s << 5.5 << 2.0;
    // The cell is rounded first, 2.5 to 3, and the difference is then taken from the stored 3.5,
    // which gives -0.5.
    QTest::newRow("reemplazar fracción guardada") << false << 3.5 << u"2.5"_s << 3.0 << -0.5;
    QTest::newRow("sumar negativo") << true << 10.0 << u"-4"_s << 6.0 << -4.0;
}

void TestVistaPreviaImportacion::stockPorModo()
{
    QFETCH(bool, sumar);
    QFETCH(double, guardado);
    QFETCH(QString, texto);
    QFETCH(double, resultante);
    QFETCH(double, diferencia);
    // The values of ProductoIndice are the product id, the stored stock and the stored cost. Index
    // keys are in upper case.
    const IndiceCatalogo indice{{u"ABC"_s, ProductoIndice{42, guardado, 0.0}}};
    // The key " abc " finds "ABC" because the lookup ignores outer blanks and case. The row itself
    // keeps the trimmed text in the file's own case, as the check on f.clave shows.
    const FilaImportacion f =
        una(fila(u" abc "_s, texto), parametros(sumar ? ModoImportacion::sumar : ModoImportacion::reemplazar), indice);
    QVERIFY(f.existe);
    QCOMPARE(f.productoId, std::optional<qint64>(42));
    QCOMPARE(f.clave, u"abc"_s);
    QCOMPARE(f.stockActual, guardado);
    QCOMPARE(f.stockResultante, resultante);
    QCOMPARE(f.diferencia, diferencia);
    // Must hold in both modes. In the sum case with a fraction it is 3.5 + 2 = 5.5.
    QCOMPARE(f.stockActual + f.diferencia, f.stockResultante);
}

void TestVistaPreviaImportacion::precio_data()
{
    QTest::addColumn<bool>("porMargen");
    QTest::addColumn<double>("margen");
    QTest::addColumn<bool>("redondear");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<double>("guardado");
    QTest::addColumn<double>("esperado");
    QTest::addColumn<QString>("problema");
    // In margin mode a cost beats the file's price: 100 × 1.30 = 130, and the 999 is ignored.
    QTest::newRow("margen: costo 100") << true << 30.0 << true << u"999"_s << u"100"_s << 0.0 << 130.0 << QString();
    // 10.5 × 1.25 = 13.125, which rounds to 13 in whole pesos. The next row turns that rounding
    // off and gets 13.13, to the cent.
    QTest::newRow("margen: 10.5 a 25 redondeado") << true << 25.0 << true << QString() << u"10.5"_s << 0.0 << 13.0
                                                  << QString();
    QTest::newRow("margen: 10.5 a 25 en centavos") << true << 25.0 << false << QString() << u"10.5"_s << 0.0 << 13.13
                                                   << QString();
    QTest::newRow("margen: 149.5 sube") << true << 30.0 << true << QString() << u"115"_s << 0.0 << 150.0 << QString();
    // 2 × 1.25 = 2.5 must give 3. Rounding halves to the even number would give 2.
    QTest::newRow("margen: 2.5 sube") << true << 25.0 << true << QString() << u"2"_s << 0.0 << 3.0 << QString();
    // With no cost in the file the stored cost is used: 80 × 1.30 = 104.
    QTest::newRow("margen: costo guardado") << true << 30.0 << true << QString() << QString() << 80.0 << 104.0
                                            << QString();
    // With no cost in the file or in the catalogue, the file's price is the fallback and the row
    // has no error.
    QTest::newRow("margen: sin costo, precio del archivo") << true << 30.0 << true << u"120"_s << QString() << 0.0
                                                           << 120.0 << QString();
    // A cost of -5 is not used. With no stored cost and no file price to fall back on, the price
    // ends at 0 and the row gets the error.
    QTest::newRow("margen: costo negativo cuenta como falta") << true << 30.0 << true << QString() << u"-5"_s << 0.0
                                                              << 0.0 << kSinCosto;
    // The rounding option does not touch a price that comes from the file: 99.99 stays although
    // rounding is on, and the cost of 50 is not used.
    QTest::newRow("excel: precio tal cual") << false << 30.0 << true << u"99.99"_s << u"50"_s << 0.0 << 99.99
                                            << QString();
    // A price of 0 counts as missing, so the margin fills in: 50 × 1.30 = 65.
    QTest::newRow("excel: sin precio, por margen") << false << 30.0 << true << u"0"_s << u"50"_s << 0.0 << 65.0
                                                   << QString();
    QTest::newRow("excel: nada") << false << 30.0 << true << QString() << QString() << 0.0 << 0.0 << kSinPrecio;
}

void TestVistaPreviaImportacion::precio()
{
    QFETCH(bool, porMargen);
    QFETCH(double, margen);
    QFETCH(bool, redondear);
    QFETCH(QString, precio);
    QFETCH(QString, costo);
    QFETCH(double, guardado);
    QFETCH(double, esperado);
    QFETCH(QString, problema);
    // Here the stored cost varies and the stored stock is 0. The key, quantity and description
    // raise no error, so the list holds the price problem or nothing.
    const IndiceCatalogo indice{{u"A1"_s, ProductoIndice{1, 0.0, guardado}}};
    const FilaImportacion f =
        una(fila(u"A1"_s, u"1"_s, precio, costo),
            parametros(ModoImportacion::reemplazar,
                       porMargen ? ModoFijacionPrecio::margenSobreCosto : ModoFijacionPrecio::desdeExcel, margen,
                       redondear),
            indice);
    QCOMPARE(f.precioVenta, esperado);
    QCOMPARE(f.errores, problema.isEmpty() ? QStringList{} : QStringList{problema});
}

void TestVistaPreviaImportacion::margenMasivo()
{
    // One row for each situation: clean with a cost, no key but with a cost, a currency sign in
    // the quantity, neither price nor cost, and a price without a cost. Rows 1, 2 and 3 are the
    // three errors counted below.
    const Hojas::Filas filas{
        fila(u"A1"_s, u"1"_s, u"50"_s, u"10"_s),
        {u""_s, u"Sin clave"_s, u"1"_s, u""_s, u"10"_s, u""_s},
        fila(u"A3"_s, u"$2"_s, u"50"_s, u"10"_s),
        fila(u"A4"_s, u"1"_s, u""_s, u""_s),
        fila(u"A5"_s, u"1"_s, u"77"_s, u""_s),
    };
    VistaPrevia vista = generar(filas, mapeo(), parametros(), {});
    QCOMPARE(vista.totalErrores, 3);
    QCOMPARE(vista.filas.at(1).errores, (QStringList{u"Clave vacía"_s})); // cost 10 priced it
    // Re-pricing covers every row that has a cost, even one with other errors: rows 0, 1 and 2 go
    // to 10 × 1.40 = 14. It changes the preview in place and returns how many rows it priced.
    const int cambiadas = aplicarMargenMasivo(vista, true, 40);
    QCOMPARE(cambiadas, 3);
    QCOMPARE(mensajeMargen(40, cambiadas), u"⚡ Margen del 40% aplicado a 3 refacción(es). Precios de venta calculados."_s);
    // The message shows the margin without its decimals, cut and not rounded, so 27.5 appears as
    // 27.
    QCOMPARE(mensajeMargen(27.5, 0), u"⚡ Margen del 27% aplicado a 0 refacción(es). Precios de venta calculados."_s);
    for (int i : {0, 1, 2})
        QCOMPARE(vista.filas.at(i).precioVenta, 14.0);
    // Re-pricing must not wipe errors that have nothing to do with the price. The key and currency
    // errors of rows 1 and 2 remain, so the error total is still 3.
    QCOMPARE(vista.filas.at(1).errores, (QStringList{u"Clave vacía"_s}));
    QCOMPARE(vista.filas.at(2).errores.size(), 1);
    QVERIFY(vista.filas.at(2).errores.first().startsWith(u"Columna Cantidad contiene signos de moneda"_s));
    QCOMPARE(vista.filas.at(3).errores, (QStringList{kSinPrecio}));
    QCOMPARE(vista.filas.at(3).precioVenta, 0.0);
    QCOMPARE(vista.filas.at(4).precioVenta, 77.0); // no cost: the file's price stays
    QCOMPARE(vista.totalErrores, 3);
    // Rows with errors are left out of the count of new products, which leaves rows 0 and 4.
    QCOMPARE(vista.totalNuevos, 2);

    // A re-pricing removes the price problem of a row that now has a price.
    VistaPrevia margen = generar({fila(u"B1"_s, u"1"_s, {}, u"-1"_s)}, mapeo(),
                                 parametros(ModoImportacion::reemplazar, ModoFijacionPrecio::margenSobreCosto), {});
    QCOMPARE(margen.filas.first().errores, (QStringList{kSinCosto}));
    // A cost of -1 cannot carry a margin, so no row is priced and the missing-cost error stays.
    QCOMPARE(aplicarMargenMasivo(margen, false, 10), 0);
    QCOMPARE(margen.filas.first().errores, (QStringList{kSinCosto}));
}

void TestVistaPreviaImportacion::clavesRepetidas()
{
    const IndiceCatalogo indice{{u"ABC"_s, ProductoIndice{7, 10.0, 0.0}}};
    // Six rows: a catalogue key, a new key, a repeat of each with other case or blanks, and two
    // without a key.
    const VistaPrevia vista = generar({fila(u"abc"_s, u"1"_s), fila(u"NUEVA"_s, u"1"_s), fila(u" ABC "_s, u"2"_s),
                                       fila(u"nueva"_s, u"3"_s), fila(u""_s, u"1"_s), fila(u""_s, u"1"_s)},
                                      mapeo(), parametros(ModoImportacion::sumar), indice);
    QCOMPARE(vista.filas.at(0).errores, QStringList{});
    QCOMPARE(vista.filas.at(1).errores, QStringList{});
    // The number is the row in the spreadsheet, where row 1 is the header, so index 0 is reported
    // as row 2. The first occurrence stays valid and only the later one gets the error.
    QCOMPARE(vista.filas.at(2).errores, (QStringList{u"Clave duplicada en el archivo (Fila 2)"_s}));
    QCOMPARE(vista.filas.at(3).errores, (QStringList{u"Clave duplicada en el archivo (Fila 3)"_s}));
    // Empty keys are their own problem, not a repeat.
    QCOMPARE(vista.filas.at(5).errores, (QStringList{u"Clave vacía"_s}));
    QCOMPARE(vista.totalActualizar, 1);
    QCOMPARE(vista.totalNuevos, 1);
    // Two repeats plus two empty keys. Rows with errors count as neither updates nor new products.
    QCOMPARE(vista.totalErrores, 4);
}

void TestVistaPreviaImportacion::unaLecturaDelCatalogo()
{
    for (int i = 0; i < 40; ++i) {
        // The stock equals the loop index, so a row matched to the wrong product shows a wrong
        // stock below.
        db().insert(u"productos"_s, {{u"clave"_s, u"K%1"_s.arg(i)},
                                     {u"descripcion"_s, u"P"_s},
                                     {u"precio_publico"_s, 1.0},
                                     {u"stock"_s, double(i)},
                                     {u"costo"_s, 2.5}});
    }
    // The variant holds a sqlite3 pointer and data() gives the address of that pointer, hence the
    // extra level in the cast. Tracing starts after the inserts, so they are not counted.
    auto *handle = *static_cast<sqlite3 *const *>(db().connection().driver()->handle().data());
    int cuenta = 0;
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, trazaStatements, &cuenta);
    const IndiceCatalogo indice = leerIndice(db());
    // Clears the trace before the local counter goes out of scope, since the connection would
    // otherwise keep its address.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // One statement for 40 products: the read must not grow with the size of the catalogue.
    QCOMPARE(cuenta, 1);
    QCOMPARE(indice.size(), 40);
    // Lower-case keys must find K7 and K39. The cost cells are empty, so the 2.5 checked below can
    // only come from the index.
    const VistaPrevia vista = generar({fila(u"k7"_s, u"1"_s), fila(u"k39"_s, u"2"_s)}, mapeo(), parametros(), indice);
    QCOMPARE(vista.filas.at(0).stockActual, 7.0);
    QCOMPARE(vista.filas.at(1).costo, 2.5);
}

void TestVistaPreviaImportacion::paraImportarSoloValidas()
{
    const IndiceCatalogo indice{{u"A1"_s, ProductoIndice{9, 1.0, 0.0}}};
    VistaPrevia vista = generar({fila(u"A1"_s, u"3"_s), fila(u""_s, u"1"_s), fila(u"B2"_s, u"2"_s)}, mapeo(),
                                parametros(ModoImportacion::sumar), indice);
    // Rows with errors are dropped here, so of the three rows the one without a key does not reach
    // the import.
    const ImportacionCatalogo imp = paraImportar(vista, ModoImportacion::sumar, u"inv.xlsx"_s);
    QVERIFY(imp.sumar);
    QCOMPARE(imp.filas.size(), 2);
    QCOMPARE(imp.filas.at(0).productoId, std::optional<qint64>(9));
    // The row number is the place in the spreadsheet and not in the filtered list: the third data
    // row is row 4 although it is second here.
    QCOMPARE(imp.filas.at(1).numeroFila, 4);
    // No product id marks the row as a new product. The category flag is false because mapeo()
    // assigns no category column.
    QVERIFY(!imp.filas.at(1).productoId);
    QVERIFY(!imp.filas.at(0).categoriaDada);
}

// The preview needs no windows, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestVistaPreviaImportacion)
#include "test_vista_previa_importacion.moc"
