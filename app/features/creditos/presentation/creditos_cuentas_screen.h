#pragma once

#include "database/row.h"
#include "features/creditos/presentation/creditos_tarjetas.h"

#include <QWidget>

#include <optional>

class AppBar;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
enum class Icono : char16_t;

// Accounts receivable: the four credit figures, the customers with their balances, the
// credit accounts and the payments. Payments, receipts, credit settings and reminders start
// here; accounts are opened elsewhere (a credit sale, an order delivered on credit).
class CreditosCuentasScreen : public QWidget {
    Q_OBJECT
public:
    explicit CreditosCuentasScreen(QWidget *parent = nullptr);

    enum Pestana { kClientes = 0, kCuentas = 1, kHistorial = 2 };
    // Customers and accounts are read this many at a time.
    static constexpr int kPagina = 50;

    const Row &resumen() const { return m_resumen; }
    bool cargando() const { return m_cargando; }
    // Whether the figures on screen are from the last load, or kept from before a failed one.
    bool actualizado() const { return m_actualizado; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarDatos();
    void _mostrarCuentasClienteModal(qint64 clienteId, const QString &nombre);
    void _abrirDialogoAbono(qint64 clienteId, const QString &nombre, double saldo,
                            std::optional<qint64> creditoId = std::nullopt, const QString &folioReferencia = {},
                            QWidget *sobre = nullptr);
    void _imprimirComprobanteAbono(const Row &abono);
    void _abrirDialogoConfigCredito(bool activo, qint64 clienteId, const QString &nombre, int dias, double limite);
    void _enviarRecordatorioWhatsApp(const QString &vencimiento, const QString &nombre, const QString &telefono,
                                     double saldo);
    QWidget *_buildBannerMetricas();
    QWidget *_buildMetricaChip(const QString &nombre, const QColor &color, Icono icono, const QString &label);
    QWidget *_buildTabClientes();
    QWidget *_buildTabCuentas();
    QWidget *_buildTabHistorialAbonos();
    void _mostrarDatos();
    void _mostrarBanner();
    void _acomodarBanner(int anchoPantalla);
    void _fijarMetrica(const QString &nombre, const QString &valor, const QColor &color);
    void _fijarBadge(int pestana, qint64 n, const QColor &color, const QString &nombre);
    QWidget *_tarjetaCliente(const Row &cliente, QWidget *parent);
    QWidget *_tarjetaCuenta(const Row &cuenta, QWidget *parent, QWidget *sobre);
    // The next page of customers or accounts for the search of the last load.
    std::optional<ListaCreditos::Tanda> _masClientes();
    std::optional<ListaCreditos::Tanda> _masCuentas();
    void _mostrarError(const QString &que, const std::exception &e);

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_raiz = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_paginas = nullptr;
    QWidget *m_banner = nullptr;
    QGridLayout *m_bannerRejilla = nullptr;
    QList<QWidget *> m_chips;
    QLabel *m_sinActualizar = nullptr;
    QLabel *m_error = nullptr;
    QLineEdit *m_busqueda = nullptr;
    QPushButton *m_soloConDeuda = nullptr;
    class QBoxLayout *m_filaBusqueda = nullptr; // the search and its chip: one row, or two when narrow
    QComboBox *m_filtroEstado = nullptr;
    ListaCreditos *m_listaClientes = nullptr;
    ListaCreditos *m_listaCuentas = nullptr;
    ListaCreditos *m_listaAbonos = nullptr;

    bool m_cargando = true;
    bool m_actualizado = false;
    bool m_soloDeuda = true;
    QString m_estadoFiltro = QStringLiteral("TODAS");
    Row m_resumen;
    Rows m_clientes;
    Rows m_cuentas;
    Rows m_abonos;
    bool m_hayMasClientes = false;
    bool m_hayMasCuentas = false;
    QString m_busquedaCargada;
    QString m_hoy;
};
