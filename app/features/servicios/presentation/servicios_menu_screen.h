#pragma once

#include "widgets/menu_tarjetas.h"

#include <QList>
#include <QWidget>

class QLabel;

// The workshop hub behind the "servicio" tab: a header with the logo and twelve cards,
// each opening one workshop or counter screen. The first card carries the number of open
// orders, read when the hub opens and again each time the order list closes.
class ServiciosMenuScreen : public QWidget {
    Q_OBJECT
public:
    explicit ServiciosMenuScreen(QWidget *parent = nullptr);

    int ordenesActivas() const { return _ordenesActivas; }
    // The cards in order, as built now (the first one's badge from the current count).
    QList<TarjetaMenu> items();

private:
    void _cargarConteo();
    void _pintarInsignia();
    void abrir(QWidget *pagina);
    void abrirOrdenes();
    void abrirCorteCaja();

    QLabel *m_insignia = nullptr;
    int _ordenesActivas = 0;
};
