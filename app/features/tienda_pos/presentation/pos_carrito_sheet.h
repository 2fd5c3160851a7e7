#pragma once

#include "widgets/bottom_sheet.h"

class PosScreen;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The cart sheet of the narrow layout: the lines as cards with their steppers, the
// totals and the way on to the payment. It changes the cart through the screen and is
// redrawn by it after every change.
class PosCarritoSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit PosCarritoSheet(PosScreen *pantalla);

    void refrescar();

private:
    QWidget *tarjeta(qsizetype indice);

    PosScreen *m_pantalla;
    QLabel *m_conteo = nullptr;
    QPushButton *m_vaciar = nullptr;
    QStackedWidget *m_pila = nullptr;
    QVBoxLayout *m_tarjetas = nullptr;
    QLabel *m_articulos = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_subtotal = nullptr;
    QLabel *m_descuento = nullptr;
    QLabel *m_anticipo = nullptr;
    QPushButton *m_cobrar = nullptr;
};
