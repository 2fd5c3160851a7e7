/*
 * Decides which owner PIN applies and checks typed tries against it. The lock reads no settings
 * itself: intentar is handed the expected PIN and keeps only the count of misses and the moment
 * the wait ends.
 */
#include "features/comisiones/services/pin_dueno.h"

#include "utils/clock.h"

using namespace Qt::Literals::StringLiterals;

#ifndef RAVELTO_DEFAULT_OWNER_PIN
#error "RAVELTO_DEFAULT_OWNER_PIN is set by the build"
#endif

namespace {
std::optional<QString> &pinDePrueba()
{
    static std::optional<QString> pin;
    return pin;
}
} // namespace

namespace PinDueno {

QString instalacion()
{
    return pinDePrueba().value_or(QStringLiteral(RAVELTO_DEFAULT_OWNER_PIN));
}

void fijarParaPruebas(const std::optional<QString> &pin)
{
    pinDePrueba() = pin;
}

QString esperado(const std::optional<Row> &configuracion)
{
    // A missing row and a PIN of blanks both end up empty and fall back to instalacion().
    const QString guardado = configuracion ? rowText(*configuracion, u"pin_maestro"_s).trimmed() : QString();
    return guardado.isEmpty() ? instalacion() : guardado;
}

} // namespace PinDueno

CandadoPin::Resultado CandadoPin::intentar(const QString &tecleado, const QString &esperado)
{
    if (bloqueado())
        return Resultado::Bloqueado;
    if (m_hasta.isValid()) {
        // The wait is over: five more wrong tries before the next one.
        m_hasta = {};
        m_fallos = 0;
    }
    // An empty expected PIN matches nothing, so the try counts as wrong.
    if (!esperado.isEmpty() && tecleado.trimmed() == esperado) {
        m_fallos = 0;
        return Resultado::Aceptado;
    }
    // The fourth miss in a row still answers Incorrecto; the fifth sets the wait.
    if (++m_fallos < kMaxFallos)
        return Resultado::Incorrecto;
    m_hasta = Clock::now().addSecs(kEsperaSegundos);
    return Resultado::Bloqueado;
}

bool CandadoPin::bloqueado() const
{
    return m_hasta.isValid() && Clock::now() < m_hasta;
}

void CandadoPin::reiniciar()
{
    m_fallos = 0;
    m_hasta = {};
}

CandadoPin &CandadoPin::dueno()
{
    static CandadoPin candado;
    return candado;
}
