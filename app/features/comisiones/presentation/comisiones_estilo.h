#pragma once

#include <QColor>
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// What the commissions screen and its dialogs share: their violet and their white lists.
namespace ComisionesEstilo {

inline QColor violeta()
{
    return QColor(0x7C, 0x3A, 0xED);
}

struct ListaDesplazable {
    QScrollArea *scroll = nullptr;
    QVBoxLayout *filas = nullptr; // the rows go here
};
// A frameless white list that scrolls up and down only, named `nombre`.
ListaDesplazable listaDesplazable(const QString &nombre, QWidget *parent);

} // namespace ComisionesEstilo
