#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Where screens get their timers from, so tests can move time by hand. A call-back runs
// only while its context object exists.
class Temporizador {
public:
    virtual ~Temporizador() = default;
    virtual void unaVez(int ms, QObject *context, std::function<void()> accion) = 0;
    virtual void cadaTanto(int ms, QObject *context, std::function<void()> accion) = 0;

    // The program's timers; tests install their own.
    static Temporizador &actual();
    static void instalar(std::shared_ptr<Temporizador> temporizador);  // null restores Qt's
};
