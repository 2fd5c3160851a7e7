#pragma once

// A keystroke in a screen's search field as the user sees it: the text set in the field,
// the events it posts handled (the filter, the list's model and layout) and the screen
// painted; the widgets it deleted are freed outside the timing.

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace TeclaMostrada {

// Shows `pantalla` in a window of 1100×900 (it takes the window as parent) and types the
// texts of `tecleo` into its field `campo`, one per iteration, round and round.
inline void medir(benchmark::State &state, QWidget *pantalla, const QString &campo, const QStringList &tecleo)
{
    QWidget ventana;
    ventana.resize(1100, 900);
    pantalla->setParent(&ventana);
    pantalla->resize(ventana.size());
    ventana.show();
    // The first load and what the screen reads right after it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    auto *buscador = pantalla->findChild<QLineEdit *>(campo);
    if (!buscador) {
        state.SkipWithError("no search field");
        return;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        buscador->setText(tecleo.at(i++ % tecleo.size()));
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        pantalla->repaint();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

} // namespace TeclaMostrada
