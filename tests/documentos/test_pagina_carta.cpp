#include "lectura_pdf.h"
#include "pdf/pagina_carta.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace Pdf::Carta;

namespace {

Pdf::Estilo estilo(double puntos = 10.0)
{
    Pdf::Estilo e;
    e.puntos = puntos;
    e.color = QColor(0x0F, 0x17, 0x2A);
    e.alineacion = Qt::AlignLeft;
    return e;
}

BloquePtr celda(const QString &t)
{
    return texto(t, estilo(9.0));
}

Tabla tablaDe(int filas, bool repetir)
{
    Tabla t;
    t.columnas = {{40.0, 0.0}, {0.0, 1.0}, {80.0, 0.0}};
    t.encabezado = {celda(u"NUM"_s), celda(u"CONCEPTO"_s), celda(u"IMPORTE"_s)};
    t.fondoEncabezado = QColor(0xF1, 0xF5, 0xF9);
    t.reglaFilas = 0.5;
    t.colorReglaFilas = Qt::lightGray;
    t.reglaCierre = 1.0;
    t.colorReglaCierre = Qt::black;
    t.repetirEncabezado = repetir;
    for (int i = 1; i <= filas; ++i)
        t.filas.append({celda(QString::number(i)), celda(u"Fila %1"_s.arg(i, 3, 10, QChar(u'0'))), celda(u"$1.00"_s)});
    return t;
}

DocumentoCarta documentoConPie()
{
    DocumentoCarta d;
    d.encabezado(columna({texto(u"ENCABEZADO DE PRUEBA"_s, estilo(14.0)), espacio(10.0)}));
    d.pie([](int pagina, int total) { return texto(u"Página %1 de %2"_s.arg(pagina).arg(total), estilo(8.0)); });
    return d;
}

QString sinBlancos(QString texto)
{
    return texto.remove(QRegularExpression(u"\\s"_s));
}

// Body content of a given height (a gap alone would be dropped at a page's top).
BloquePtr relleno(double alto)
{
    return entero(espacio(alto));
}

QStringList filasEsperadas(int n)
{
    QStringList filas;
    for (int i = 1; i <= n; ++i)
        filas.append(u"Fila %1"_s.arg(i, 3, 10, QChar(u'0')));
    return filas;
}

} // namespace

class TestPaginaCarta : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    void cleanup() { m_env.reset(); }

    void tablaEntrePaginas_data();
    void tablaEntrePaginas();
    void parrafoMasLargoQueUnaPagina();
    void bloqueEnteroPasaCompleto();
    void tituloNoQuedaSolo();
    void bloqueMasAltoQueUnaPagina();
    void espacioNoAbrePagina();
    void saltoDePagina();
    void imagenCubreYRecorta();
    void fotoIlegible_data();
    void fotoIlegible();
    void fotoLegibleCubreSuMarco();
    void rejillaEnCadaParte_data();
    void rejillaEnCadaParte();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestPaginaCarta::rejillaEnCadaParte_data()
{
    QTest::addColumn<double>("rejilla");
    QTest::newRow("con rejilla") << 1.0;
    QTest::newRow("sin rejilla") << 0.0;
}

// A table with a grid draws the stroke between its two columns on every page it spans,
// header row included; without one, nothing is drawn there.
void TestPaginaCarta::rejillaEnCadaParte()
{
    QFETCH(double, rejilla);
    Tabla t;
    t.columnas = {{0.0, 1.0}, {0.0, 1.0}};
    t.encabezado = {celda(u"A"_s), celda(u"B"_s)};
    t.repetirEncabezado = true;
    t.rejilla = rejilla;
    for (int i = 0; i < 60; ++i)
        t.filas.append({celda(u"fila %1"_s.arg(i)), celda(u"x"_s)});
    DocumentoCarta d(QMarginsF(36, 36, 36, 36));
    d.agregar(tabla(t));
    const QByteArray pdf = d.pdf(u"rejilla"_s);
    const double escala = 2.0;
    const PdfLeido leido = leerPdf(pdf, escala);
    guardarPaginas(pdf, leido, u"carta"_s);
    QVERIFY(leido.paginas() >= 2);
    const int x = qRound((36 + 540 / 2.0) * escala);
    for (int p = 0; p < leido.paginas(); ++p) {
        const QImage &imagen = leido.imagenes[p];
        int oscuros = 0;
        // The header row and the first rows of each part.
        for (int y = qRound(37 * escala); y < qRound(90 * escala); ++y)
            for (int dx = -2; dx <= 2; ++dx)
                oscuros += qGray(imagen.pixel(x + dx, y)) < 100 ? 1 : 0;
        QVERIFY2(rejilla > 0 ? oscuros > 80 : oscuros == 0, qPrintable(QString::number(oscuros)));
    }
}

void TestPaginaCarta::tablaEntrePaginas_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<bool>("repetir");
    QTest::addColumn<int>("paginas");

    QTest::newRow("fits one page") << 10 << false << 1;
    QTest::newRow("two pages, header once") << 60 << false << 2;
    QTest::newRow("two pages, header repeated") << 60 << true << 2;
    QTest::newRow("four pages, header repeated") << 130 << true << 4;
}

// Rows are never lost or doubled at a cut; every page has the header block and its own
// "Página x de y"; the table's header row shows once or on every page, as asked.
void TestPaginaCarta::tablaEntrePaginas()
{
    QFETCH(int, filas);
    QFETCH(bool, repetir);
    QFETCH(int, paginas);

    DocumentoCarta d = documentoConPie();
    d.agregar(texto(u"ANTES"_s, estilo()));
    d.agregar(tabla(tablaDe(filas, repetir)));
    d.agregar(texto(u"DESPUÉS"_s, estilo()));
    const QByteArray pdf = d.pdf(u"prueba"_s);
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"carta"_s);

    QCOMPARE(leido.paginas(), paginas);
    for (int p = 0; p < paginas; ++p) {
        QCOMPARE(leido.tamanos[p], QSizeF(612, 792));
        QVERIFY(sinBlancos(leido.textos[p]).startsWith(u"ENCABEZADODEPRUEBA"_s));
        QVERIFY(sinBlancos(leido.textos[p]).endsWith(sinBlancos(u"Página %1 de %2"_s.arg(p + 1).arg(paginas))));
        QCOMPARE(sinBlancos(leido.textos[p]).contains(u"CONCEPTO"_s), p == 0 || repetir);
    }
    // pdfium takes a page of sparse columns for vertical writing and reads it letter by
    // letter (pdftotext reads it whole): the order of the text is compared without blanks.
    const QString todo = sinBlancos(leido.todo());
    QStringList esperadas;
    for (const QString &fila : QStringList{u"ANTES"_s} + filasEsperadas(filas) + QStringList{u"DESPUÉS"_s})
        esperadas.append(sinBlancos(fila));
    QVERIFY(enOrden(todo, esperadas) >= 0);
    for (const QString &fila : filasEsperadas(filas))
        QCOMPARE(todo.count(sinBlancos(fila)), 1);
}

void TestPaginaCarta::parrafoMasLargoQueUnaPagina()
{
    QStringList lineas;
    for (int i = 1; i <= 120; ++i)
        lineas.append(u"Renglón %1 del texto largo."_s.arg(i, 3, 10, QChar(u'0')));
    DocumentoCarta d = documentoConPie();
    d.agregar(caja(texto(lineas.join(u'\n'), estilo(10.0)), EstiloCaja{Qt::white, Qt::black, 1.0, 6.0, {8, 8, 8, 8}}));
    const QByteArray pdf = d.pdf(u"prueba"_s);
    const PdfLeido leido = leerPdf(pdf);
    guardarPaginas(pdf, leido, u"carta"_s);
    QCOMPARE(leido.paginas(), 3);
    QVERIFY(enOrden(leido.todo(), lineas) >= 0);
    for (const QString &linea : lineas)
        QCOMPARE(leido.todo().count(linea), 1);
}

void TestPaginaCarta::bloqueEnteroPasaCompleto()
{
    DocumentoCarta d = documentoConPie();
    d.agregar(relleno(640.0));
    d.agregar(entero(columna({texto(u"FIRMA UNO"_s, estilo()), espacio(40.0), texto(u"FIRMA DOS"_s, estilo())})));
    const PdfLeido leido = leerPdf(d.pdf(u"prueba"_s));
    QCOMPARE(leido.paginas(), 2);
    QVERIFY(!leido.textos[0].contains(u"FIRMA"_s));
    QVERIFY(enOrden(leido.textos[1], {u"FIRMA UNO"_s, u"FIRMA DOS"_s}) >= 0);

    // The same stack without the guard is cut between its parts.
    DocumentoCarta cortado = documentoConPie();
    cortado.agregar(relleno(640.0));
    cortado.agregar(columna({texto(u"FIRMA UNO"_s, estilo()), espacio(40.0), texto(u"FIRMA DOS"_s, estilo())}));
    const PdfLeido partido = leerPdf(cortado.pdf(u"prueba"_s));
    QCOMPARE(partido.paginas(), 2);
    QVERIFY(partido.textos[0].contains(u"FIRMA UNO"_s));
    QVERIFY(partido.textos[1].contains(u"FIRMA DOS"_s));
}

void TestPaginaCarta::tituloNoQuedaSolo()
{
    DocumentoCarta d = documentoConPie();
    d.agregar(relleno(640.0));
    d.agregar(titulado(texto(u"TÍTULO DE LA TABLA"_s, estilo()), 6.0, tabla(tablaDe(5, false))));
    const PdfLeido leido = leerPdf(d.pdf(u"prueba"_s));
    QCOMPARE(leido.paginas(), 2);
    QVERIFY(!leido.textos[0].contains(u"TÍTULO"_s));
    QVERIFY(enOrden(leido.textos[1], QStringList{u"TÍTULO DE LA TABLA"_s} + filasEsperadas(5)) >= 0);
}

// A block that can be cut nowhere and is taller than a page is drawn from the top of a
// page; what follows still comes after it.
void TestPaginaCarta::bloqueMasAltoQueUnaPagina()
{
    QImage alta(100, 1000, QImage::Format_RGB32);
    alta.fill(Qt::gray);
    DocumentoCarta d = documentoConPie();
    d.agregar(texto(u"PRIMERO"_s, estilo()));
    d.agregar(imagen(alta, QSizeF(100, 1000)));
    d.agregar(texto(u"ÚLTIMO"_s, estilo()));
    const PdfLeido leido = leerPdf(d.pdf(u"prueba"_s));
    QCOMPARE(leido.paginas(), 3);
    QVERIFY(leido.textos[0].contains(u"PRIMERO"_s));
    QVERIFY(leido.textos[2].contains(u"ÚLTIMO"_s));
}

void TestPaginaCarta::espacioNoAbrePagina()
{
    DocumentoCarta d = documentoConPie();
    d.agregar(tabla(tablaDe(30, false)));
    d.agregar(espacio(500.0));
    const PdfLeido leido = leerPdf(d.pdf(u"prueba"_s));
    QCOMPARE(leido.paginas(), 1);
}

void TestPaginaCarta::saltoDePagina()
{
    DocumentoCarta d = documentoConPie();
    d.saltoDePagina(); // on an empty page: nothing
    d.agregar(texto(u"UNO"_s, estilo()));
    d.saltoDePagina();
    d.saltoDePagina();
    d.agregar(texto(u"DOS"_s, estilo()));
    const PdfLeido leido = leerPdf(d.pdf(u"prueba"_s));
    QCOMPARE(leido.paginas(), 2);
    QVERIFY(leido.textos[0].contains(u"UNO"_s));
    QVERIFY(leido.textos[1].contains(u"DOS"_s));
    QVERIFY(leido.textos[1].contains(u"Página 2 de 2"_s));
}

// A wide picture in a square frame shows its middle, scaled to the frame's height.
void TestPaginaCarta::imagenCubreYRecorta()
{
    QImage ancha(300, 100, QImage::Format_RGB32);
    ancha.fill(Qt::green);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            ancha.setPixelColor(x, y, Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 200; x < 300; ++x)
            ancha.setPixelColor(x, y, Qt::blue);
    DocumentoCarta d;
    d.agregar(imagen(ancha, QSizeF(100, 100), Marco{6.0, Qt::black, 1.0}));
    const QByteArray pdf = d.pdf(u"prueba"_s);
    const PdfLeido leido = leerPdf(pdf, 2.0);
    guardarPaginas(pdf, leido, u"carta"_s);
    const QImage &pagina = leido.imagenes.constFirst();
    // The frame stands at the top-left of the body (36, 36), 100 pt square.
    for (const QPointF &p : {QPointF(40, 50), QPointF(86, 86), QPointF(132, 120)}) {
        const QColor c = pagina.pixelColor((p * 2.0).toPoint());
        QVERIFY2(c.red() > 200 && c.green() < 60 && c.blue() < 60, qPrintable(c.name()));
    }
    // The rounded corner is cut: white outside the frame's curve.
    QCOMPARE(pagina.pixelColor(QPoint(73, 73)), QColor(Qt::white));
}

void TestPaginaCarta::fotoIlegible_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("no soy una foto");
    QTest::newRow("a PNG signature alone") << QByteArray("\x89PNG\r\n\x1a\n", 8);
    // A photo cut short decodes with a grey part; it is not drawn.
    const QByteArray jpeg = QByteArray::fromBase64(fotoBase64(Qt::red).toLatin1());
    QTest::newRow("a JPEG cut short") << jpeg.left(jpeg.size() * 2 / 3);
    QTest::newRow("a PNG cut short")
        << QByteArray::fromBase64(fotoBase64(Qt::red, QSize(64, 64), "PNG").toLatin1()).left(60);
}

void TestPaginaCarta::fotoIlegible()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!fotoCubierta(bytes, QSizeF(110, 85)));
}

void TestPaginaCarta::fotoLegibleCubreSuMarco()
{
    const auto foto =
        fotoCubierta(QByteArray::fromBase64(fotoBase64(Qt::red, QSize(1600, 1200)).toLatin1()), QSizeF(110, 85));
    QVERIFY(foto);
    // About 300 dpi of the frame, whatever the photo's own size.
    QCOMPARE(foto->size(), QSize(459, 355));
}

QTEST_MAIN(TestPaginaCarta)
#include "test_pagina_carta.moc"
