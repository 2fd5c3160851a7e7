/*
 * Declares the page and the state it keeps between loads: the filter being asked for and, apart
 * from it, the rows, totals, period and filter now on screen.
 */
#pragma once

#include "database/reportes/reportes_types.h"
#include "database/row.h"

#include <QWidget>

class MarcoReporte;
class TandasReporte;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
// A declaration without the enumerators must give the same underlying type as the definition, so
// the two have to change together.
enum class Icono : char16_t;

// The cash book: the counter's cash movements of a period and type, newest first, with
// the entries, the exits and the net flow; records a movement through the cash dialog and
// prints the list as a letter PDF.
class ReporteCajaGastosScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReporteCajaGastosScreen(QWidget *parent = nullptr);

    MarcoReporte *marco() const { return m_marco; }
    const Rows &movimientos() const { return m_movimientos; }
    const TotalesCaja &totales() const { return m_totales; }
    // The filter last picked; while a load is pending it may be ahead of movimientos().
    QString filtro() const { return m_filtro; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarDatos();
    void _mostrar();
    void _abrirDialogoMovimiento();
    void _imprimirReportePDF();
    QWidget *_buildMetricCard(const QString &titulo, const QString &nombre, Icono icono, const QColor &acento,
                              const QColor &fondo, bool isWide = false);
    void _fijarMetrica(QWidget *card, const QString &monto, const QColor &acento);
    void _acomodarTarjetas(int ancho);
    QWidget *_tarjetaMovimiento(const Row &m, QWidget *parent);

    MarcoReporte *m_marco = nullptr;
    QComboBox *m_tipo = nullptr;
    QWidget *m_tarjetas = nullptr;
    QGridLayout *m_rejilla = nullptr;
    QWidget *m_cardEntradas = nullptr;
    QWidget *m_cardSalidas = nullptr;
    QWidget *m_cardNeto = nullptr;
    QWidget *m_cardNetoAncha = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_textoVacio = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_columnaLista = nullptr;
    TandasReporte *m_tandas = nullptr;
    QLabel *m_conteo = nullptr;
    QLabel *m_balance = nullptr;
    // True while the three cards share one row; _acomodarTarjetas sets it again on each call.
    bool m_ancho = true;

    QString m_filtro = QStringLiteral("todos");
    // Matches the period preset in the constructor, so the empty text and footer already name a
    // period before the first load ends.
    QString m_periodoMostrado = QStringLiteral("Hoy");
    QString m_filtroMostrado = QStringLiteral("todos");
    Rows m_movimientos;
    TotalesCaja m_totales;
};
