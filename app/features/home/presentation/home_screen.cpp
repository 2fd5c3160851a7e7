#include "features/home/presentation/home_screen.h"

HomeScreen::HomeScreen(const QString &tipoNegocio, const QString &nombreNegocio, NavegarTab onNavegarTab,
                       RecargarConfig onRecargarConfig, QWidget *parent)
    : PaginaPendiente(QStringLiteral("Inicio"), parent)
    , m_tipoNegocio(tipoNegocio)
    , m_nombreNegocio(nombreNegocio)
    , m_onNavegarTab(std::move(onNavegarTab))
    , m_onRecargarConfig(std::move(onRecargarConfig))
{
    setObjectName(QStringLiteral("homeScreen"));
}

void HomeScreen::setNegocio(const QString &tipoNegocio, const QString &nombreNegocio)
{
    m_tipoNegocio = tipoNegocio;
    m_nombreNegocio = nombreNegocio;
}

void HomeScreen::_cargarDatosDashboard()
{
    ++m_recargas;
}
