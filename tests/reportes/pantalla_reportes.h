#pragma once

// The report screens as the cashier meets them, with the finders their tests share.

#include "features/home/presentation/marco_reporte.h"
#include "lectura_pdf.h"
#include "reportes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

namespace ReportesPantalla {

struct Entorno {
    void iniciar()
    {
        env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        fakes = installFakePlugins();
        SnackBar::clearLog();
    }
    void terminar()
    {
        SnackBar::dismissCurrent();
        asentar();
        fakes = {};
        env.reset();
    }
    std::unique_ptr<TestEnv> env;
    FakePlugins fakes;
};

inline QString texto(QWidget *dentro, const QString &nombre)
{
    auto *label = dentro ? dentro->findChild<QLabel *>(nombre) : nullptr;
    return label ? label->text() : u"<sin %1>"_s.arg(nombre);
}

// The value label inside the named card or row.
inline QString valor(QWidget *dentro, const QString &nombre)
{
    return texto(dentro->findChild<QWidget *>(nombre), u"valor"_s);
}

inline QColor colorDe(QLabel *label)
{
    const QString hoja = label ? label->styleSheet() : QString();
    const qsizetype i = hoja.indexOf(u"color: #"_s);
    return i < 0 ? QColor() : QColor(hoja.mid(i + 7, 7));
}

inline bool esperarCarga(MarcoReporte *marco)
{
    // The balance reads on a thread of its own; the others after one turn of the loop.
    if (!QTest::qWaitFor([marco] { return !marco->cargando(); }, 5000))
        return false;
    asentar(4);
    return true;
}

inline void pulsar(QWidget *dentro, const QString &nombre)
{
    auto *boton = dentro->findChild<QAbstractButton *>(nombre);
    QVERIFY2(boton, qPrintable(nombre));
    QVERIFY2(boton->isEnabled(), qPrintable(nombre));
    boton->click();
}

// Whether the page shows a run of pixels of about this colour (a filled header row).
inline bool tieneColor(const QImage &pagina, const QColor &color, int minimo = 200)
{
    int vistos = 0;
    for (int y = 0; y < pagina.height(); y += 2)
        for (int x = 0; x < pagina.width(); x += 2) {
            const QColor c = pagina.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) < 8 && qAbs(c.green() - color.green()) < 8 &&
                qAbs(c.blue() - color.blue()) < 8 && ++vistos >= minimo)
                return true;
        }
    return false;
}

// The first column, from the left, that holds a dark pixel: where the content starts.
inline int primeraColumnaOscura(const QImage &pagina)
{
    for (int x = 0; x < pagina.width(); ++x)
        for (int y = 0; y < pagina.height(); ++y)
            if (pagina.pixelColor(x, y).lightness() < 160)
                return x;
    return -1;
}

// Taps the print button and reads back the one document the print dialog got, saving its
// pages under `prefijo`; an empty read when no job or another job name arrived.
inline PdfLeido imprimirYLeer(QWidget *dentro, const QString &boton, const FakePrinting &printing,
                              const QString &trabajo, const QString &prefijo)
{
    const qsizetype antes = printing.jobs().size();
    if (auto *b = dentro->findChild<QAbstractButton *>(boton); b && b->isEnabled())
        b->click();
    // The document is written off the UI thread.
    if (!QTest::qWaitFor([&] { return printing.jobs().size() > antes; }, 10000))
        return {};
    asentar();
    const QList<FakePrintJob> jobs = printing.jobs();
    if (jobs.size() != antes + 1 || jobs.last().jobName != trabajo)
        return {};
    const PdfLeido pdf = leerPdf(jobs.last().pdf);
    guardarPaginas(jobs.last().pdf, pdf, prefijo);
    return pdf;
}

} // namespace ReportesPantalla
