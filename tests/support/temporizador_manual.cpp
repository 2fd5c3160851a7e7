/*
 * Runs scheduled actions against a clock that moves only in avanzar(), so tests need no real
 * waiting. An action whose context object has been destroyed is skipped and no longer counted as
 * pending.
 */
#include "temporizador_manual.h"

#include <algorithm>

void TemporizadorManual::unaVez(int ms, QObject *context, std::function<void()> accion)
{
    m_programados.append({m_ahora + ms, 0, context, std::move(accion), m_siguienteOrden++});
}

void TemporizadorManual::cadaTanto(int ms, QObject *context, std::function<void()> accion)
{
    m_programados.append({m_ahora + ms, ms, context, std::move(accion), m_siguienteOrden++});
}

int TemporizadorManual::pendientes() const
{
    return int(std::count_if(m_programados.begin(), m_programados.end(),
                             [](const Programado &p) { return !p.contexto.isNull(); }));
}

void TemporizadorManual::avanzar(int ms)
{
    const qint64 fin = m_ahora + ms;
    // Searches afresh on each pass, so an action scheduled by a call-back also runs if it falls
    // due by fin.
    for (;;) {
        auto next = std::min_element(m_programados.begin(), m_programados.end(), [](const auto &a, const auto &b) {
            return a.cuando != b.cuando ? a.cuando < b.cuando : a.orden < b.orden;
        });
        if (next == m_programados.end() || next->cuando > fin)
            break;
        m_ahora = next->cuando;
        // Copied because the action may add timers and so invalidate next. A period of 10 and
        // avanzar(25) fires at 10 and 20, leaving 30 scheduled.
        Programado due = *next;
        if (due.periodo > 0)
            next->cuando += due.periodo;
        else
            m_programados.erase(next);
        if (due.contexto)
            due.accion();
        m_programados.removeIf([](const Programado &p) { return p.contexto.isNull(); });
    }
    m_ahora = fin;
}
