#pragma once

#include "utils/temporizador.h"

#include <QList>
#include <QPointer>

// Timers that fire only when the test moves time on with avanzar().
class TemporizadorManual : public Temporizador {
public:
    void unaVez(int ms, QObject *context, std::function<void()> accion) override;
    void cadaTanto(int ms, QObject *context, std::function<void()> accion) override;

    // Moves the clock on by `ms`, firing every due call-back in time order.
    void avanzar(int ms);
    qint64 ahora() const { return m_ahora; }
    int pendientes() const;

private:
    struct Programado {
        qint64 cuando;
        int periodo;  // 0 = once
        QPointer<QObject> contexto;
        std::function<void()> accion;
        quint64 orden;
    };
    QList<Programado> m_programados;
    qint64 m_ahora = 0;
    quint64 m_siguienteOrden = 0;
};
