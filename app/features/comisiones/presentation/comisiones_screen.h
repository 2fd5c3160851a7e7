#pragma once

#include "database/row.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class AppBar;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// What the mechanics and the sellers earned in a period: the period chips, the three
// totals, one card per collaborator with the group selector, the print choices and each
// collaborator's WhatsApp summary. The breakdown, the custom range and the percentages
// (behind the owner PIN) open dialogs of their own.
class ComisionesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ComisionesScreen(QWidget *parent = nullptr);

    bool cargando() const { return m_cargando; }
    int cargas() const { return m_cargas; }
    QString periodo() const { return m_periodo; }
    QDateTime inicio() const { return m_inicio; }
    QDateTime fin() const { return m_fin; }
    QString filtroGrupo() const { return m_filtroGrupo; }
    const Row &reporte() const { return m_reporte; }

private:
    void _cargarDatos();
    void _definirFechasPorPeriodo(const QString &periodo);
    QWidget *_buildPeriodChip(const QString &label, const QString &periodo, QWidget *parent);
    QWidget *_buildKpiCard(const QString &nombre, const QString &titulo, const QString &subtitulo, int icono,
                           const QColor &acento, const QColor &fondo, QWidget *parent);
    QWidget *_buildColaboradorCard(const Row &colaborador, QWidget *parent);
    void _mostrarOpcionesImpresion();
    void _imprimir(const QString &formato);
    void _compartir(const Row &colaborador);
    void _verDetallesEmpleado(const Row &colaborador);
    void _seleccionarRangoPersonalizado();
    void _pedirPinMaestroYConfigurar();
    void _mostrarModalConfiguracionPorcentajes();
    void _mostrarDatos();
    void _mostrarPeriodo();
    void _mostrarColaboradores();
    void _fijarKpi(const QString &nombre, const QString &valor, const QString &subtitulo);
    void _error(const QString &texto);

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_raiz = nullptr;
    QList<QPushButton *> m_chips;
    QPushButton *m_chipPersonalizado = nullptr;
    QLabel *m_periodoActivo = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_encabezado = nullptr;
    QButtonGroup *m_grupos = nullptr;
    QVBoxLayout *m_lista = nullptr;

    bool m_cargando = true;
    int m_cargas = 0;
    QString m_periodo = QStringLiteral("quincena");
    QDateTime m_inicio;
    QDateTime m_fin;
    QString m_filtroGrupo = QStringLiteral("todos");
    Row m_reporte;
    std::optional<Row> m_configuracion;
};
