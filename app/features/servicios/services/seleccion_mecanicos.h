#pragma once

#include "database/row.h"

#include <QList>
#include <QString>

class TallerDb;

// The state of the mechanic selector without its widgets: the loaded rows, the level
// chip, the chosen ids and the result. The chosen ids outlive the search and the chip;
// the result carries every chosen mechanic that has a row, hidden or inactive ones too.
class SeleccionMecanicos {
public:
    static inline const QString kTodos = QStringLiteral("Todos");

    explicit SeleccionMecanicos(const QList<qint64> &idsIniciales = {});

    // The active mechanics matching the trimmed text (blank: all). Throws when the read
    // fails, and then keeps the rows of the previous load.
    void cargar(TallerDb &taller, const QString &texto);
    const Rows &mecanicos() const { return m_mecanicos; }
    // The loaded rows whose `tipo_nivel` is exactly the chosen chip's level.
    Rows filtrados() const;

    const QString &filtroNivel() const { return m_filtroNivel; }
    void setFiltroNivel(const QString &nivel) { m_filtroNivel = nivel; }

    bool seleccionado(qint64 id) const { return m_ids.contains(id); }
    void marcar(qint64 id, bool marcado);
    // Counts every chosen id, also those no card shows.
    int cuenta() const { return int(m_ids.size()); }
    const QList<qint64> &ids() const { return m_ids; }

    // The chosen mechanics' rows: the loaded ones in loaded order, then those the search
    // hides or that are inactive, in the store's order. Throws when a read fails.
    Rows resultado(TallerDb &taller) const;

    // Registers a mechanic of one of the four levels and chooses it. Refuses a blank name.
    qint64 crear(TallerDb &taller, const QString &nombre, const QString &telefono, const QString &nivel,
                 const QString &especialidad);

    // What an order stores as its assigned mechanics: "name (level)" joined by ", ".
    static QString textoAsignado(const Rows &mecanicos);

private:
    Rows m_mecanicos;
    QList<qint64> m_ids;
    QString m_filtroNivel = kTodos;
};
