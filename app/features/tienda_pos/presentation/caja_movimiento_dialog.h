#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

#include <optional>

class Pulsable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Money into the drawer or out of it outside a sale: a concept, an amount, a payment form
// and a note; withdrawals capped by the day's takings. A second tab lists the day's
// movements and deletes one that no cut has closed. A click outside closes it.
class CajaMovimientoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    // `tipoInicial`: "salida" or "entrada".
    CajaMovimientoDialog(QWidget *parent, const QString &tipoInicial);

    // The three reads (concepts of the type, the day's movements, the withdrawal ceiling).
    void _cargarDatos();
    QString tipoActual() const { return m_tipoActual; }
    QString formaPago() const { return m_formaPago; }
    // The ceiling of the chosen form for a withdrawal, as the store computes it.
    double maximoRetiroPermitido() const { return rowDouble(m_tope, QStringLiteral("maximoPermitido")); }

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Pagina { kPaginaCarga, kPaginaCaptura, kPaginaHoy, kPaginaFallo };

    QWidget *_buildTabCaptura();
    QWidget *_buildTabHistorialHoy();
    QWidget *_buildFallo();
    void _leerTope();
    void _pintar();
    void _pintarTope();
    void _pintarHoy();
    void _mostrarTab(int tab);
    void _cambiarTipo(const QString &tipo);
    void _cambiarForma(const QString &forma);
    void _guardarMovimiento();
    void _eliminarMovimiento(qint64 id, const QString &concepto, double monto);
    void _abrirCatalogoConceptos();
    void _fallo(const std::exception &e);

    QString m_tipoActual;
    QString m_formaPago = QStringLiteral("efectivo");
    int m_tab = 0;
    bool m_cargado = false;
    bool m_guardando = false;
    Rows m_conceptos;
    Rows m_movimientosHoy;
    Row m_tope; // the store's ceiling answer for the chosen form
    double m_totalEntradasHoy = 0;
    double m_totalSalidasHoy = 0;

    QStackedWidget *m_paginas = nullptr;
    QLabel *m_icono = nullptr;
    QLabel *m_textoFallo = nullptr;
    QPushButton *m_tabCaptura = nullptr;
    QPushButton *m_tabHoy = nullptr;
    Pulsable *m_btnSalida = nullptr;
    Pulsable *m_btnEntrada = nullptr;
    QLabel *m_etiquetaConcepto = nullptr;
    QComboBox *m_comboConcepto = nullptr;
    QWidget *m_panelTope = nullptr;
    QLabel *m_textoTope = nullptr;
    QLabel *m_detalleTope = nullptr;
    QLabel *m_notaTope = nullptr;
    QPushButton *m_btnUsarMaximo = nullptr;
    QLabel *m_etiquetaMonto = nullptr;
    QLineEdit *m_campoMonto = nullptr;
    QLabel *m_avisoMonto = nullptr;
    QList<QPushButton *> m_chips;
    QPlainTextEdit *m_campoMotivo = nullptr;
    QPushButton *m_btnGuardar = nullptr;
    QWidget *m_listaHoy = nullptr;
    QVBoxLayout *m_columnaHoy = nullptr;
};
