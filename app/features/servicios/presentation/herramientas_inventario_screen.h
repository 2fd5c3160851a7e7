#pragma once

#include "database/row.h"
#include "database/taller/taller_db.h"

#include <QWidget>

class AppBar;
class ListaCreditos;
class BarraCategorias;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The workshop's tools and equipment with their state, lent to mechanics and received
// back: the counts, the catalogue with its search and filters, the open loans and the
// loan log. Every write goes through the store and is followed by a full reload.
class HerramientasInventarioScreen : public QWidget {
    Q_OBJECT
public:
    explicit HerramientasInventarioScreen(QWidget *parent = nullptr);

    enum Pestana { kCatalogo = 0, kEnUso = 1, kHistorial = 2 };

    bool cargando() const { return m_isLoading; }
    const Rows &herramientas() const { return m_herramientas; }
    const Rows &prestamosActivos() const { return m_prestamosActivos; }
    const Rows &historialPrestamos() const { return m_historialPrestamos; }
    const Rows &mecanicos() const { return m_mecanicos; }
    const TallerDb::ResumenHerramientas &resumen() const { return m_resumen; }
    QString filtroEstado() const { return m_filtroEstado; }
    QString filtroCategoria() const { return m_filtroCategoria; }
    int cargas() const { return m_cargas; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarDatos();
    QWidget *_buildBannerMetricas();
    QWidget *_buildMetricStat(const QString &nombre, const QString &label, const QColor &color);
    QWidget *_buildMetricDivider();
    QWidget *_buildTabCatalogo();
    QWidget *_buildTabPrestamosActivos();
    QWidget *_buildTabHistorial();
    QWidget *_buildHerramientaCard(const Row &herramienta, QWidget *parent);
    QWidget *_buildPrestamoCard(const Row &prestamo, QWidget *parent);
    QWidget *_buildHistorialCard(const Row &prestamo, QWidget *parent);
    void _abrirFormularioHerramienta(const std::optional<Row> &herramienta = std::nullopt);
    void _confirmarEliminarHerramienta(const Row &herramienta);
    void _marcarDisponible(const Row &herramienta);
    void _abrirModalPrestar(const Row &herramienta);
    void _abrirModalDevolver(qint64 herramientaId, const QString &nombre, qint64 prestamoId);
    void _elegirEstado(const QString &estado);
    void _elegirCategoria(const QString &categoria);
    void _mostrarDatos();
    void _fijarPestanas();
    // Runs one store write; a failure is told in red with its reason. The lists reload either way.
    bool _escribir(const QString &fallo, const std::function<void()> &escritura);

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_raiz = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_paginas = nullptr;
    QLineEdit *m_searchCtrl = nullptr;
    QToolButton *m_menuEstado = nullptr;
    BarraCategorias *m_chips = nullptr;
    ListaCreditos *m_listaHerramientas = nullptr;
    ListaCreditos *m_listaPrestamos = nullptr;
    ListaCreditos *m_listaHistorial = nullptr;
    QPushButton *m_nueva = nullptr;

    bool m_isLoading = true;
    int m_cargas = 0;
    Rows m_herramientas;
    Rows m_prestamosActivos;
    Rows m_historialPrestamos;
    Rows m_mecanicos;
    TallerDb::ResumenHerramientas m_resumen;
    QString m_filtroEstado = QStringLiteral("todos");
    QString m_filtroCategoria = QStringLiteral("todos");
};
