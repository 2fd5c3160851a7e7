#pragma once

#include <QList>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AppBar;
class QAbstractButton;
class QColor;
class QButtonGroup;
class QLabel;
class QLayout;
class QMargins;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
enum class Icono : char16_t;

#include <functional>

// The white card and the section heading the reports draw their figures in.
QFrame *tarjetaReporte(QWidget *parent, const QString &nombre = QString());
QLabel *tituloSeccionReporte(const QString &texto, QWidget *parent);
// A vertical list that scrolls, its column returned through `columna`.
QWidget *listaReporte(QWidget *parent, const QString &nombre, QVBoxLayout *&columna, const QMargins &margenes);
// Fills a list made by listaReporte with cards in batches: the first batch at once, the
// next whenever the list is scrolled near its end, so thousands of rows cost a screenful.
class TandasReporte : public QObject {
public:
    static constexpr int kTanda = 100;
    TandasReporte(QWidget *lista, QVBoxLayout *columna);
    // Empties the list and shows the first cards of `total`, made by `crear(i)`.
    void llenar(int total, std::function<QWidget *(int i)> crear);
    int mostradas() const { return m_mostradas; }

private:
    void _siguiente();

    QWidget *m_lista;
    QVBoxLayout *m_columna;
    std::function<QWidget *(int)> m_crear;
    int m_total = 0;
    int m_mostradas = 0;
};

// Removes every widget and spacer of a list, to fill it again.
void vaciarListaReporte(QLayout *columna);
// The bottom bar: a count line and an amount line at the left, a filled button at the right.
QFrame *pieReporte(QWidget *parent, const QString &nombre, QLabel *&conteo, QLabel *&monto, QPushButton *boton);
// A filled button of the bottom bars.
QPushButton *botonPieReporte(Icono icono, const QString &texto, const QString &nombre, QWidget *parent);

// The frame every report shares: its title bar, the period chips, a part that stays in
// view, the body with its loading, failed and shown states, a bottom bar, and the print
// buttons (on only while there is something loaded to print). Each load carries a number;
// only the newest one may change the screen.
class MarcoReporte : public QWidget {
    Q_OBJECT
public:
    MarcoReporte(const QString &titulo, const QString &nombre, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }

    // A title-bar button; `imprime` makes it one of the print buttons.
    QAbstractButton *agregarAccion(Icono icono, const QString &nombre, const QString &tooltip, bool imprime = false);
    void agregarBotonImpresion(QAbstractButton *boton);

    // The period chips; `reelegir` lets the chosen one reload too.
    void ponerPeriodos(const QString &inicial, bool reelegir);
    // The chosen chip's fill; the theme's green unless a report has its own colour.
    void colorPeriodos(const QColor &color);
    QString periodo() const { return m_periodo; }

    // Widgets above the body that stay in view in every state (a filter, totals).
    void agregarFijo(QWidget *widget);
    void ponerContenido(QWidget *contenido);
    void ponerPie(QWidget *pie);

    // A new load: the indicator in the body; returns its number.
    int iniciarCarga();
    bool vigente(int carga) const { return carga == m_carga; }
    bool cargando() const { return m_cargando; }
    bool cargadoAlgunaVez() const { return m_cargado; }
    // The newest load ended well: the body shows its figures, the red line goes.
    void terminarCarga(int carga, bool hayQueImprimir);
    // The newest load failed: before any good load the reason and "Reintentar" (printing
    // off); after one the figures stay under a red line.
    void fallarCarga(int carga, const QString &razon);
    void habilitarImpresion(bool habilitar);
    bool impresionHabilitada() const { return m_imprimible; }

    // Builds the document and hands it to the print dialog under `trabajo`: a document
    // that cannot be built or a dialog that cannot open is told in red; a cancel is not.
    // A long document is built off the UI thread behind a progress bar, so `construir`
    // must own what it reads.
    void imprimir(std::function<QByteArray()> construir, const QString &trabajo);
    bool preparandoDocumento() const { return m_preparando; }

Q_SIGNALS:
    void periodoElegido(const QString &periodo);
    void reintentar();

private:
    void _pintarChips();

    AppBar *m_appBar = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QWidget *m_chips = nullptr;
    QList<QPushButton *> m_botonesPeriodo;
    QVBoxLayout *m_fijos = nullptr;
    QLabel *m_sinActualizar = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QLabel *m_razon = nullptr;
    QList<QPointer<QAbstractButton>> m_impresion;
    QString m_periodo;
    QString m_colorChips;
    bool m_reelegir = false;
    int m_carga = 0;
    bool m_cargando = false;
    bool m_cargado = false;
    bool m_imprimible = false;
    bool m_preparando = false;
    QWidget *m_progreso = nullptr;
};
