#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QPaintDevice;
class QPainter;
class QTextLayout;

// A small document builder on QPdfWriter: content stacked from the top of one page whose
// width is given and whose height follows the content. Units are PDF points.
namespace Pdf {

// A document that cannot be drawn (its font is missing, a barcode refuses its text). The
// message is a Spanish sentence for the user.
class ErrorDocumento : public std::runtime_error {
public:
    explicit ErrorDocumento(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

inline constexpr double kPuntosPorMm = 72.0 / 25.4;
inline double puntos(double mm)
{
    return mm * kPuntosPorMm;
}

// Layout measures in points (72 per inch). The writer works a hundred times finer: it
// rounds the page to whole device units, and nothing must be rounded to whole points.
inline constexpr int kResolucion = 72;
inline constexpr int kResolucionEscritura = 7200;
// The device every document lays its text out on, at kResolucion.
QPaintDevice *dispositivoMedida();
// Breaks the layout's text into lines `ancho` wide (at words, else anywhere) with
// device-independent advances, so the page measures as it prints.
void maquetarLineas(QTextLayout &layout, double ancho, Qt::Alignment alineacion);

// The Helvetica-metric sans packaged with the program (Liberation Sans), registered once
// from the asset folder. Throws ErrorDocumento when the packaged files cannot be loaded.
QString familiaSans();

// A text reduced to what a file or print-job name may hold: [A-Za-z0-9_.-] (anything else
// becomes "_"), never empty.
QString nombreSeguro(const QString &texto, const QString &siVacio = QStringLiteral("documento"));

struct Estilo {
    double puntos = 7.0;
    bool negrita = false;
    bool cursiva = false;
    QColor color = Qt::black;
    Qt::Alignment alineacion = Qt::AlignHCenter;
};

struct Celda {
    QString texto;
    int peso = 1; // share of the row's width
    Estilo estilo;
};

class Documento {
public:
    Documento(double anchoPagina, const QMarginsF &margenes);
    ~Documento();
    Documento(const Documento &) = delete;
    Documento &operator=(const Documento &) = delete;

    double anchoPagina() const { return m_anchoPagina; }
    // The width of the region being filled (the page less its margins, less open boxes).
    double anchoDisponible() const { return m_region.ancho; }
    double alturaContenido() const { return m_y; }

    void espacio(double puntos);
    // A paragraph over the region's width, wrapped at words; `sangria` indents it.
    void texto(const QString &texto, const Estilo &estilo, double sangria = 0.0);
    // Columns sharing the width by their weights, top-aligned, each wrapping inside itself.
    void fila(const QList<Celda> &celdas);
    // A label at the left edge and a value at the right edge, centred on each other; when
    // both do not fit on one line, the value goes under the label, at the right.
    void filaExtremos(const QString &etiqueta, const Estilo &estiloEtiqueta, const QString &valor,
                      const Estilo &estiloValor);
    // floor(width / 3) grey dots 1 pt across, the first and last at the edges.
    void reglaPunteada();
    // floor(width / 5) black dashes 3 × 1 pt, spread the same way.
    void reglaDiscontinua();
    // The rules with `antes` points of space above and `despues` below.
    void reglaPunteada(double antes, double despues);
    void reglaDiscontinua(double antes, double despues);
    // A centred black line.
    void linea(double ancho, double grosor);
    // An image fitted inside a centred box, keeping its proportions.
    void imagen(const QImage &imagen, double anchoCaja, double altoCaja);
    // A centred Code 128 symbol of `texto` (sets A, B and C, shortest), bars only.
    void codigo128(const QString &texto, double ancho, double alto);
    // A centred box as wide as its text plus the padding, with a border.
    void cajaTexto(const QString &texto, const Estilo &estilo, const QMarginsF &relleno, double borde);
    // A box over the region's width: what follows is drawn inside it until cerrarCaja().
    void abrirCaja(double relleno, double borde);
    // The same with its own padding on each side and a fill under what it holds
    // (`borde` 0: no border).
    void abrirCaja(const QMarginsF &relleno, double borde, const QColor &fondo = Qt::transparent);
    void cerrarCaja();

    // The one page, as tall as its content plus the margins.
    QByteArray pdf(const QString &titulo) const;

private:
    struct Region {
        double x = 0.0;
        double ancho = 0.0;
    };
    struct CajaAbierta {
        Region exterior;
        double yInicio = 0.0;
        QMarginsF relleno;
        double borde = 0.0;
        QColor fondo;
        qsizetype primeraPintura = 0; // the fill goes under what was drawn inside
    };
    using Pintura = std::function<void(QPainter &)>;

    std::shared_ptr<QTextLayout> maquetar(const QString &texto, const Estilo &estilo, double ancho) const;
    void rectangulo(const QRectF &rect, const QColor &color);

    double m_anchoPagina;
    QMarginsF m_margenes;
    Region m_region;
    double m_y = 0.0; // below the top margin
    QList<CajaAbierta> m_cajas;
    QList<Pintura> m_pinturas;
};

} // namespace Pdf
