#pragma once

#include "database/row.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The workshop's service orders: three counters, a search, five state chips and one card
// per order (PDF, WhatsApp, detail); new orders and the import of a quote start here.
// Rows come a page at a time, newest first; every reload also reads the counters.
class OrdenesTrabajoListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPagina = 30;

    // One read of the list: the chip's state set (empty for every state), the trimmed
    // search text and the page.
    struct Consulta {
        QString filtroEstado;
        QString texto;
        int limite = kPagina;
        int desde = 0;
    };
    struct Resultado {
        Rows ordenes;
        QMap<QString, int> conteo;
    };
    using Responder = std::function<void(const Resultado &)>;
    using Fallar = std::function<void(const QString &mensaje)>;
    // Who reads a query; it answers through one of the two calls, now or later. The
    // default reads the store at once; tests hold replies back to deliver them out of order.
    using Cargador = std::function<void(const Consulta &, Responder, Fallar)>;

    explicit OrdenesTrabajoListScreen(QWidget *parent = nullptr);

    void setCargador(Cargador cargador) { m_cargador = std::move(cargador); }

    void _cargarDatos();
    void _abrirNuevaOrden();
    void _mostrarDialogoImportarCotizacion();
    void _convertirCotizacionDirecta(qint64 cotizacionId);
    void _abrirDetalle(qint64 ordenId);
    int _getActivasCount() const;
    bool _tieneAlMenosUnaOrden() const;

    QString filtro() const { return m_filtro; }
    const Rows &ordenes() const { return m_ordenes; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildContadores();
    QWidget *_buildBuscador();
    QWidget *_buildChips();
    QWidget *_buildVacio();
    class Tarjeta;
    // The card at `i` of the list, made the first time it is needed.
    Tarjeta *_tarjeta(int i);
    void _soltarTarjetas();
    // Fills up to `cuantas` more cards with their rows, in order; the rest wait a turn.
    void _rellenar(int cuantas);
    int _tarjetasEnVista() const;
    void _onSearchChanged();
    void _seleccionarChip(const QString &clave);
    void _cargarMas();
    void _mostrarResultado(const Resultado &resultado, bool agregar);
    void _mostrarFallo(const QString &mensaje, bool agregar);
    void _actualizarContadores();
    void _actualizarVacio();
    void _documento(const Row &orden, bool whatsapp);
    void _colocarFlotante();
    bool _angosta() const;

    Cargador m_cargador;
    Rows m_ordenes;
    QMap<QString, int> m_conteo;
    bool m_conteoLeido = false;
    QString m_filtro = QStringLiteral("activas");
    bool m_hayMas = false;
    bool m_tarjetasAngostas = false; // the layout the cards on screen were built for
    // Each load takes the next number; a reply of an older number is dropped, so the
    // screen always ends on the latest search text and chip.
    quint64 m_generacion = 0;

    AppBar *m_appBar = nullptr;
    QLabel *m_numEnTaller = nullptr;
    QLabel *m_numEspera = nullptr;
    QLabel *m_numListas = nullptr;
    QLineEdit *m_buscador = nullptr;
    QToolButton *m_limpiar = nullptr;
    QList<QPushButton *> m_chips;
    QStackedWidget *m_area = nullptr;
    QWidget *m_cargando = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_vacioTexto = nullptr;
    QPushButton *m_vacioNueva = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaLayout = nullptr;
    // Cards are kept and refilled at each load; those past the rows shown are hidden.
    QList<Tarjeta *> m_tarjetas;
    int m_llenas = 0; // cards that already show their row of m_ordenes
    QTimer *m_relleno = nullptr;
    QPushButton *m_verMas = nullptr;
    QPushButton *m_flotante = nullptr;
};
