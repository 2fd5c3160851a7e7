#pragma once

#include "features/home/presentation/buscador_global_dialog.h"
#include "widgets/iconos.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QStyledItemDelegate>

#include <exception>
#include <functional>
#include <optional>

// The global search's result list: its sections, the model of their hits and the delegate
// that draws them.

// The id of an order or quote row: a number's integer part, or a text read as an integer.
std::optional<int> buscadorId(const Row &row);

// The sections of the result list, in their fixed order.
struct BuscadorSeccion {
    int tipo;
    QString chip;
    QString titulo;
    Icono icono;
    QColor color;
};

const QList<BuscadorSeccion> &buscadorSecciones();

// Draws one item of the result list: a section heading or a hit card. Only the rows in
// view are ever drawn, so a list of thousands costs what a screenful costs.
class BuscadorDelegado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Heights of a heading and of a hit card, and the gap under each card.
    static constexpr int kAltoEncabezado = 34;
    static constexpr int kAltoTarjeta = 60;
    static constexpr int kHueco = 8;
    static constexpr int kLadoFoto = 36;
    static constexpr int kMargenTarjeta = 12;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap glifo(Icono icono, int size, const QColor &color) const;

    // A rounded badge of `color` text on the colour at 12 %; returns its width.
    static int pintarInsignia(QPainter *painter, const QString &text, int x, int centroY, const QColor &color);
    void pintarEncabezado(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
    void pintarTarjeta(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    mutable QHash<QString, QPixmap> m_glifos;
};

// The sections and hits of the last search under the selected chip, one item each. Every
// hit has its item; its row is read when the list first asks for it (the search reads
// only the first page), a page at a time. The list asks only for the rows it draws: the
// size of an item comes from its kind alone.
class BuscadorResultadosModelo : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // What the dialog does when a page cannot be read, or finds hits deleted since.
    std::function<void(const std::exception &)> alFallar;
    std::function<void()> alCambiar;
    void mostrar(ResultadosBusqueda &resultados, const QString &filtro);
    void vaciar();
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Item {
        int tipo;    // -1 for a heading
        int indice;  // heading: its section; hit: its place in its kind's rows
    };
    static QString estado(const Row &row, int tipo);
    static QString primera(const Row &row, int tipo);
    static QString insignia(const Row &row, int tipo);
    static QString segunda(const Row &row, int tipo);
    static QColor color(const Row &row, int tipo);

    // The row of a hit, reading its page when it is not read yet. A page whose read failed
    // or found deleted hits is not read again until the list is filled again (a new
    // search or chip), so a broken database is not asked at every paint.
    const Row *fila(const Item &item) const;

    ResultadosBusqueda *m_resultados = nullptr;
    QList<Item> m_items;
    mutable QSet<qint64> m_intentadas;  // pages asked for since the list was filled
};
