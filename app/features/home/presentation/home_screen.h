#pragma once

#include "features/home/services/dashboard_datos.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The dashboard of the "inicio" tab: the business at a glance for its type and width.
// The shell hands it the business type and name, a call-back that selects a tab by its
// key and one that makes the shell reread the settings.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    using NavegarTab = std::function<void(const QVariant &tab)>;
    using RecargarConfig = std::function<void()>;

    static constexpr int kPrimeraRecargaMs = 300;
    static constexpr int kSegundaRecargaMs = 1200;
    static constexpr int kPeriodoMs = 4000;
    static constexpr int kAncho = 960;
    static constexpr int kMediano = 600;

    HomeScreen(const QString &tipoNegocio, const QString &nombreNegocio, NavegarTab onNavegarTab,
               RecargarConfig onRecargarConfig, QWidget *parent = nullptr);

    QString tipoNegocio() const { return m_tipoNegocio; }
    QString nombreNegocio() const { return m_nombreNegocio; }
    // The shell remakes the dashboard with its current type and name at every rebuild;
    // a new type reloads the figures.
    void setNegocio(const QString &tipoNegocio, const QString &nombreNegocio);

    // Reloads every figure and list; a failed run keeps the previous figures.
    void _cargarDatosDashboard();
    void _mostrarModalNotificaciones();
    void _confirmarSalirAppHome();
    void _abrirBuscadorGlobal(const QString &queryInicial = QString());

    const DatosDashboard &datos() const { return m_datos; }
    int recargas() const { return m_recargas; }
    // The last run failed: the figures on screen are those of an earlier run (or none).
    bool sinActualizar() const { return m_sinActualizar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Ancho { Angosto, Mediano, Amplio };
    // The width class of the window the dashboard is in (the shell's sidebar included).
    Ancho anchoActual() const;
    void vigilarVentana();
    // The width the page's content can take: the screen's, less room for the scroll bar.
    int anchoPagina() const;
    // The header's search field in the wide class, and what it leaves for the name.
    int ajustarCampoBusqueda();
    void reajustarSiCambiaLaClase();

    QWidget *_buildHeader();
    void actualizarEstado();
    // A figure as shown: a dash until a run has read it.
    QString cifra(int valor) const;
    void reconstruirCuerpo();
    QWidget *_buildMetricsRow(bool taller, bool amplio, bool mediano);
    QWidget *_buildMetricCard(const QColor &color, int icono, const QString &label, std::function<void()> accion,
                              const QString &valor);
    QWidget *_buildAccesosRapidos(bool taller, bool angosto, int anchoSeccion);
    QWidget *_buildQuickAction(int icono, bool compacto, std::function<void()> accion, const QString &subtitulo,
                               const QString &titulo, const QColor &color);
    QWidget *_buildAvisoPedidoListo();
    QWidget *_buildWidgetCitasHoy();
    QWidget *_itemCitaMini(const QString &hora, const QString &linea1, const QString &linea2);
    QWidget *_buildWidgetTecnicosActivos();
    QWidget *_itemTecnicoMini(const QString &nombre, const QString &nivel);
    QWidget *_buildTrabajosRecientes(bool taller);

    // Opens a page over the dashboard and reloads when it is closed.
    void abrirPagina(QWidget *page, std::function<void()> alCerrar = {});
    void abrirCorteCaja();
    void navegar(const QString &tab);

    QString m_tipoNegocio;
    QString m_nombreNegocio;
    NavegarTab m_onNavegarTab;
    RecargarConfig m_onRecargarConfig;

    DatosDashboard m_datos;
    // What the page on screen was built from; a reload that changes none of it keeps the page.
    DatosDashboard m_datosConstruidos;
    QString m_firmaPagina;
    int m_recargas = 0;
    bool m_recargando = false;
    bool m_cargado = false;       // a run has succeeded at least once
    bool m_sinActualizar = false;  // the last run failed
    Ancho m_anchoConstruido = Ancho::Amplio;
    bool m_cuerpoConstruido = false;
    QTimer *m_reajuste = nullptr;  // a resize within one width class, settled
    QPointer<QWidget> m_ventana;   // the window whose resizes are watched

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QWidget *m_encabezado = nullptr;
    QLabel *m_puntoEstado = nullptr;
    QLabel *m_textoEstado = nullptr;
    QLabel *m_marcaSinActualizar = nullptr;
    QWidget *m_cuerpo = nullptr;
    QLineEdit *_searchTopController = nullptr;
};
