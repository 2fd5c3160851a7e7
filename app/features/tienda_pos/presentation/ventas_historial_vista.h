#pragma once

#include "database/ventas/venta_historial.h"

#include <QAbstractListModel>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

// The sales the history shows, one row a sale, with the texts of its card made once when
// the page arrives; the view paints only the cards in sight.
class VentasHistorialModelo : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rol {
        RolId = Qt::UserRole + 1,
        RolEstado,    // "COMPLETADA" or "CANCELADA"
        RolDetalle,   // the date and time (or the stored text) " • " the method in capitals
        RolCliente,   // the customer's name, empty for none
        RolTotal,     // the total in pesos
        RolCancelada, // bool
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // A new first page in place of the list, or the next page after it.
    void reemplazar(const QList<VentaHistorial> &ventas);
    void agregar(const QList<VentaHistorial> &ventas);

    struct Tarjeta {
        qint64 id = 0;
        QString folio;
        QString detalle;
        QString cliente;
        QString total;
        bool cancelada = false;
    };
    const Tarjeta &tarjeta(int fila) const { return m_tarjetas.at(fila); }

private:
    static Tarjeta deVenta(const VentaHistorial &venta);
    QList<Tarjeta> m_tarjetas;
};

// Draws a sale's card: the state's tile, the folio with its badge, the date and method,
// the customer, the total (struck through when cancelled) and the "Imprimir" button. A
// press on the button asks to print the sale, anywhere else on the card to open it.
class VentasHistorialDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kSeparacion = 8; // between cards
    static constexpr int kMargenDerecho = 4;

    explicit VentasHistorialDelegado(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The card drawn in the cell `celda`, and its "Imprimir" button.
    static QRect rectTarjeta(const QRect &celda);
    QRect rectImprimir(const QRect &celda) const;

    // Forgets the measured cards: the model's rows were replaced.
    void olvidarMedidas() { m_medidas.clear(); }

Q_SIGNALS:
    void abrir(qint64 ventaId);
    void imprimir(qint64 ventaId);

private:
    // Where a card's texts lie in a card of `ancho`; measured once per row and width, since
    // shaping the texts is most of a keystroke's cost.
    struct Medida {
        int ancho = -1;
        int anchoFolio = 0; // as drawn: cut to its room
        bool folioCortado = false;
        int anchoDerecha = 0;
        int anchoTexto = 0;
        int altoDetalle = 0;
        int altoCliente = 0;
        bool detalleEnUnaLinea = true;
        bool clienteEnUnaLinea = true;
        int alto = 0;
    };
    const Medida &medida(const VentasHistorialModelo::Tarjeta &tarjeta, int fila, int ancho) const;
    int altoTexto(const QString &texto, int ancho, bool &unaLinea) const;

    QFont m_fuenteFolio;
    QFont m_fuenteBadge;
    QFont m_fuenteLinea;
    QFont m_fuenteTotal;
    QFont m_fuenteTachada;
    QFont m_fuenteBoton;
    QFontMetrics m_metricaFolio;
    QFontMetrics m_metricaBadge;
    QFontMetrics m_metricaLinea;
    QFontMetrics m_metricaTotal;
    int m_anchoBoton = 0;
    int m_altoFolio = 0;
    int m_altoDerecha = 0;
    int m_anchoCompletada = 0;
    int m_anchoCancelada = 0;
    // The parts every card draws alike, drawn once.
    QPixmap m_tileCompletada;
    QPixmap m_tileCancelada;
    QPixmap m_boton;
    QPixmap m_badgeCompletada;
    QPixmap m_badgeCancelada;
    mutable QHash<int, Medida> m_medidas;
};
