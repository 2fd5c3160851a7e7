#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The reports menu behind the "reportes" tab, made with the business type: today's money
// in a banner and one card per report. Only its first showing and "Actualizar" read the
// day; coming back from a report does not.
class ReportesMenuScreen : public QWidget {
    Q_OBJECT
public:
    struct _ReporteMenuItem {
        QString titulo;
        QString subtitulo;
        Icono icono;
        QColor acento;
        std::optional<QString> insignia;
        std::function<void()> accion;
    };

    static constexpr int kAnchoDosColumnas = 720;
    static constexpr int kAltoTarjeta = 130;
    static constexpr int kSeparacion = 12;

    explicit ReportesMenuScreen(const QString &tipoNegocio, QWidget *parent = nullptr);

    QString tipoNegocio() const { return m_tipoNegocio; }
    QList<_ReporteMenuItem> items();
    bool cargando() const { return m_cargando; }
    bool enDosColumnas() const { return m_dosColumnas; }
    void _cargarResumenHoy();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _mostrarResumen();
    void _ponerTarjetas();
    QWidget *_buildReporteCard(const _ReporteMenuItem &item, int indice);
    QWidget *_buildBanner();
    void _abrir(QWidget *pagina);

    QString m_tipoNegocio;
    bool m_cargando = true;
    bool m_fallo = false;
    bool m_dosColumnas = false;
    int m_carga = 0;
    double m_totalVentasCobrado = 0.0;
    double m_totalTallerCobrado = 0.0;
    double m_totalSalidas = 0.0;
    int m_ticketsCompletados = 0;
    int m_abonosTallerCount = 0;
    double m_efectivoEsperadoEnCaja = 0.0;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_banner = nullptr;
    QWidget *m_bannerFrame = nullptr;
    QWidget *m_bannerInterior = nullptr;
    QGridLayout *m_rejilla = nullptr;
    QList<QWidget *> m_tarjetas;
};
