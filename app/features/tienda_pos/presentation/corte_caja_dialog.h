#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"
#include "widgets/iconos.h"

#include <optional>

class CorteHistorialVista;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The shift cash cut: the open shift by payment method with the cash the drawer should
// hold, the counted cash and its difference, the close (stamp, backup, ticket), the
// pre-cut ticket, a backup by hand, and the history of closed cuts. A click outside closes it.
class CorteCajaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    explicit CorteCajaDialog(QWidget *parent);

    // Reads the open shift and shows it (after a movement, a close, a switch back).
    void _cargarCorteDelDia();
    // The counted cash as read from its field; std::nullopt when the text is not an amount.
    std::optional<double> efectivoContado() const { return m_efectivoContado; }

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    enum Pagina { kPaginaCarga, kPaginaTurno, kPaginaHistorial, kPaginaFallo };

    QWidget *_buildVistaTurno();
    QWidget *_buildFallo();
    QWidget *_buildMetodoRow(const QString &etiqueta, const QString &nombre, Icono icono, const QColor &color,
                             QWidget *parent);
    void _pintar();
    void _pintarDiferencia();
    void _cambiarVista(int vista);
    void _onEfectivoEditado(const QString &texto);
    void _confirmarYCerrarCorte();
    void _despuesDelCierre(const Row &corte);
    void _respaldarCorteNube();
    void _imprimirPreCorte();
    void _reimprimir(const Row &corte);
    void _abrirIngresoGasto();
    double cifra(const QString &clave) const;
    bool pendiente() const;

    int m_vista = 0;
    bool m_cargado = false;
    bool m_cerrando = false;
    bool m_respaldando = false;
    bool m_efectivoEditado = false;
    bool m_escribiendoCampo = false;
    Row m_resumen;
    std::optional<double> m_efectivoContado = 0.0;

    QStackedWidget *m_paginas = nullptr;
    CorteHistorialVista *m_historial = nullptr;
    QLabel *m_subtitulo = nullptr;
    QLabel *m_textoFallo = nullptr;
    QPushButton *m_btnTurno = nullptr;
    QPushButton *m_btnHistorial = nullptr;
    QLabel *m_banner = nullptr;
    QWidget *m_seccionTaller = nullptr;
    QWidget *m_seccionCredito = nullptr;
    QWidget *m_filaVentasCredito = nullptr;
    QWidget *m_filaTallerCredito = nullptr;
    QLineEdit *m_campoEfectivo = nullptr;
    QLineEdit *m_campoObservaciones = nullptr;
    QLabel *m_cuadreTitulo = nullptr;
    QLabel *m_cuadreValor = nullptr;
    QPushButton *m_btnCerrarCorte = nullptr;
    QPushButton *m_btnRespaldar = nullptr;
};
