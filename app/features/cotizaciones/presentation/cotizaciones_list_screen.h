#pragma once

#include "database/cotizaciones/cotizaciones_db.h"

#include <QWidget>

class AppBar;
class TarjetaCotizacion;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The working list of quotes: three counts over every live quote, the quoted sum of those
// shown, a search over folio, customer and model, one chip per state, and on each card the
// actions the counter needs without opening the quote.
class CotizacionesListScreen : public QWidget {
    Q_OBJECT
public:
    explicit CotizacionesListScreen(QWidget *parent = nullptr);

    // Cards are filled this many at a time (a tall window shows about six), the next ones as
    // the list scrolls to its end.
    static constexpr int kTanda = 10;
    static constexpr int kAnchoCotizado = 640;

    bool cargando() const { return m_cargando; }
    const QList<CotizacionesDb::Resumen> &todas() const { return m_todas; }
    // The shown quotes, as indices into todas().
    const QList<qsizetype> &mostradas() const { return m_mostradas; }
    void _cargarCotizaciones();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _aplicarFiltros();
    void _mostrarMetricas();
    void _construirTarjetas(int hasta);
    TarjetaCotizacion *_tarjeta(int i);
    QFrame *_metrica(const QString &nombre, const QString &label, const QColor &color, QWidget *parent);
    void _abrirDetalle(qint64 id);
    void _editar(qint64 id);
    void _pdf(qint64 id);
    void _whatsapp(qint64 id);
    void _vender(qint64 id);
    void _aTaller(qint64 id);
    void _nueva();
    void _colocarFlotante();

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QLineEdit *m_busqueda = nullptr;
    QButtonGroup *m_chips = nullptr;
    QFrame *m_cotizado = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaLayout = nullptr;
    QLabel *m_vacioTitulo = nullptr;
    QLabel *m_vacioTexto = nullptr;
    QPushButton *m_vacioNueva = nullptr;
    QPushButton *m_flotante = nullptr;
    QLabel *m_error = nullptr;

    bool m_cargando = true;
    QString m_filtro = QStringLiteral("Todos");
    QList<CotizacionesDb::Resumen> m_todas;
    QList<qsizetype> m_mostradas;
    QStringList m_estados; // each loaded quote's state in lower case, taken once per load
    int m_pendientes = 0;
    int m_aceptadas = 0;
    int m_construidas = 0; // cards showing a quote of m_mostradas, from the first
    // Cards are kept and refilled at each filter; those past the quotes shown wait hidden.
    QList<TarjetaCotizacion *> m_tarjetas;
};
