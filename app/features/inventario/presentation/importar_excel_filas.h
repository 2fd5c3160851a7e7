#pragma once

#include "features/inventario/services/vista_previa_importacion.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

// The preview's rows as a list model: one card per row, painted by its delegate, so a
// file of fifty thousand rows opens at once. The rows stay the screen's; the model reads
// them through a pointer it is handed anew after each build.
class FilasImportacionModelo : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rol {
        RolEstado = Qt::UserRole + 1, // "ERROR", "NUEVO" or "ACTUALIZAR"
        RolFila,                      // "Fila n"
        RolSku,
        RolStock,      // "10 → 4 PZA"
        RolDiferencia, // "(+2)", "(-6)" or empty
        RolPrecio,     // the third line, its parts joined by "   "
        RolProblemas,  // the problems joined by " • "
        RolConError,
        RolNegativa, // the difference is below 0
    };

    explicit FilasImportacionModelo(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void reiniciar(const QList<VistaPreviaImportacion::FilaImportacion> *filas);
    // The rows changed in place (a re-pricing).
    void refrescar();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The parts of a card's texts, for the delegate and the tests.
    static QString estado(const VistaPreviaImportacion::FilaImportacion &f);
    static QString stock(const VistaPreviaImportacion::FilaImportacion &f);
    static QString diferencia(const VistaPreviaImportacion::FilaImportacion &f);
    static QStringList lineaPrecio(const VistaPreviaImportacion::FilaImportacion &f);

private:
    const QList<VistaPreviaImportacion::FilaImportacion> *m_filas = nullptr;
};

class FilaImportacionDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kSeparacion = 10;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
