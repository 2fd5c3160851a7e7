#pragma once

#include "core/widgets/iconos.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class HomeScreen;
class QLabel;
class SolicitudCierre;
class QStackedWidget;
class QVBoxLayout;

// One tab of the shell.
struct _NavItemConfig {
    QString key;
    QString label;
    Icono icon;
    Icono selectedIcon;
    QWidget *page = nullptr;
};

// The main page of the running system: the tabs of the business type, as a sidebar on
// wide windows and a bottom bar on narrow ones.
class MainScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoSidebar = 900;

    explicit MainScaffold(QWidget *parent = nullptr);

    void _loadConfig();
    QList<_NavItemConfig> _getNavItems();
    // An index (int) or a tab key (text); anything the current type lacks is ignored.
    void _onTabTapped(const QVariant &value);
    void _confirmarSalirDelSistema();
    // A close request of the window (its close button, the taskbar, the system): whatever
    // dialogs are open over the shell close, then the exit confirmation asks.
    void _atenderSolicitudDeCierre();

    bool cargando() const { return m_cargando; }
    QString tipoNegocio() const { return m_tipo; }
    QString nombreNegocio() const { return m_nombre; }
    int indiceSeleccionado() const { return m_seleccionado; }
    QString tabSeleccionada() const;
    QStringList tabKeys();
    QStringList tabLabels();
    bool sidebarVisible() const;
    bool bottomBarVisible() const;
    bool bloqueoOfrecido() const;
    HomeScreen *dashboard() const;
    QWidget *paginaActual() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *pageFor(const QString &key);
    void reconstruir();
    QWidget *_buildDesktopSidebar(const QList<_NavItemConfig> &tabs);
    QWidget *buildBottomBar(const QList<_NavItemConfig> &tabs);
    void seleccionar(int index);
    void abrirManual();
    void bloquearPantalla();
    void aplicarAncho();

    int m_seleccionado = 0;
    QString m_tipo = QStringLiteral("taller");
    QString m_nombre = QStringLiteral("Mi Taller");
    bool m_cargando = true;

    QWidget *m_cargandoVista = nullptr;
    QWidget *m_contenido = nullptr;
    QStackedWidget *m_paginas = nullptr;
    QWidget *m_sidebar = nullptr;
    QWidget *m_bottomBar = nullptr;
    QVBoxLayout *m_sidebarSlot = nullptr;
    QVBoxLayout *m_bottomSlot = nullptr;
    QHash<QString, QPointer<QWidget>> m_pages;
    QString m_tipoDeReportes;
    QPointer<HomeScreen> m_home;
    SolicitudCierre *m_cierre = nullptr;
    bool m_preguntandoSalida = false;
};
