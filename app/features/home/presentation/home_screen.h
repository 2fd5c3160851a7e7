#pragma once

#include "core/widgets/app_bar.h"

#include <QVariant>

#include <functional>

// The dashboard of the "inicio" tab. The shell hands it the business type and name, a
// call-back that selects a tab by its key and one that makes the shell reread the settings.
class HomeScreen : public PaginaPendiente {
    Q_OBJECT
public:
    using NavegarTab = std::function<void(const QVariant &tab)>;
    using RecargarConfig = std::function<void()>;

    HomeScreen(const QString &tipoNegocio, const QString &nombreNegocio, NavegarTab onNavegarTab,
               RecargarConfig onRecargarConfig, QWidget *parent = nullptr);

    QString tipoNegocio() const { return m_tipoNegocio; }
    QString nombreNegocio() const { return m_nombreNegocio; }
    // The shell remakes the dashboard with its current type and name at every rebuild.
    void setNegocio(const QString &tipoNegocio, const QString &nombreNegocio);

    // Reloads the dashboard's figures; the shell calls it when "inicio" is chosen.
    void _cargarDatosDashboard();
    int recargas() const { return m_recargas; }

private:
    QString m_tipoNegocio;
    QString m_nombreNegocio;
    NavegarTab m_onNavegarTab;
    RecargarConfig m_onRecargarConfig;
    int m_recargas = 0;
};
