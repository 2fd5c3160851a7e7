#pragma once

#include "database/row.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The owner PIN that opens the commission percentages, and the lock in front of them.
namespace PinDueno {

// The installation's owner PIN (a build option, four digits). Tests point it elsewhere.
QString instalacion();
// Tests: the PIN instalacion() answers from now on; std::nullopt gives the build's back.
void fijarParaPruebas(const std::optional<QString> &pin);

// The PIN the settings row holds, where it holds one; else the installation's.
QString esperado(const std::optional<Row> &configuracion);

} // namespace PinDueno

// Counts wrong PINs in a row: the fifth refuses every try for a while, without comparing.
// One lock serves the whole program, so closing and opening the screen does not reset it.
class CandadoPin {
public:
    enum class Resultado { Aceptado, Incorrecto, Bloqueado };
    static constexpr int kMaxFallos = 5;
    static constexpr int kEsperaSegundos = 30;

    // `tecleado` is compared trimmed. Bloqueado also answers the try that reaches the limit.
    Resultado intentar(const QString &tecleado, const QString &esperado);
    bool bloqueado() const;
    void reiniciar();

    static CandadoPin &dueno();

private:
    int m_fallos = 0;
    QDateTime m_hasta;
};
