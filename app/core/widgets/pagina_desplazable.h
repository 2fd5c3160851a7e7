#pragma once

#include <QMargins>
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// A page body that scrolls vertically on the page background, its content in a column at
// most `anchoMaximo` wide and centred (as wide as the window allows below that).
struct PaginaDesplazable {
    QScrollArea *scroll = nullptr;
    QWidget *columna = nullptr;
    QVBoxLayout *contenido = nullptr;
};

PaginaDesplazable paginaDesplazable(QWidget *parent, const QString &nombre, int anchoMaximo,
                                    const QMargins &margenes = {16, 16, 16, 24});

// Paints `pagina` itself on the page background (a screen whose body is not a scrolling page).
void fondoDePagina(QWidget *pagina);
