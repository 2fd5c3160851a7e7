/*
 * Hands out one process-wide timer source: the installed replacement when there is one, otherwise
 * a Qt-backed default kept in a function-local static.
 */
#include "utils/temporizador.h"

#include <QTimer>

namespace {
class TemporizadorQt : public Temporizador {
public:
    void unaVez(int ms, QObject *context, std::function<void()> accion) override
    {
        QTimer::singleShot(ms, context, std::move(accion));
    }
    void cadaTanto(int ms, QObject *context, std::function<void()> accion) override
    {
        // Parented to the context, the repeating timer goes on firing until that object is
        // destroyed; the caller gets no handle to stop it.
        auto *timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, std::move(accion));
        timer->start(ms);
    }
};

std::shared_ptr<Temporizador> &temporizadorInstalado()
{
    static std::shared_ptr<Temporizador> instalado;
    return instalado;
}
} // namespace

Temporizador &Temporizador::actual()
{
    static TemporizadorQt qt;
    auto &instalado = temporizadorInstalado();
    return instalado ? *instalado : qt;
}

void Temporizador::instalar(std::shared_ptr<Temporizador> temporizador)
{
    temporizadorInstalado() = std::move(temporizador);
}
