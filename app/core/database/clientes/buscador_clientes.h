#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One live customer's search texts, folded once: name, phone, e-mail and RFC, and the
// plate and model of each live motorcycle. Fields are kept apart by a separator no one
// types, so a search never matches across two of them.
struct ClaveCliente {
    qint64 id = 0;
    QString clave;
    QStringList motos;
};

// A customer the search found, with the motorcycles it counts: all of them when the
// customer's own data holds the text, else only those whose plate or model does.
struct CoincidenciaCliente {
    qint64 id = 0;
    qint64 totalMotos = 0;
};

// The directory's search, read once when a list opens and then filtered in memory at
// every keystroke (a query per keystroke scanned every customer and motorcycle).
class BuscadorClientes {
public:
    static constexpr QChar kSeparador = QChar(0x1F);

    BuscadorClientes() = default;
    // `claves` in the order the list shows (by name).
    explicit BuscadorClientes(QList<ClaveCliente> claves);

    // Live customers when the keys were read.
    qsizetype total() const { return m_claves.size(); }
    // The customers whose texts hold the folded, trimmed `texto`, in list order; every
    // customer for a blank text.
    QList<CoincidenciaCliente> filtrar(const QString &texto) const;

private:
    QList<ClaveCliente> m_claves;
};
