#pragma once

#include "database/cotizaciones/cotizaciones_db.h"

#include <QFrame>

#include <functional>

class QPushButton;
class CabezaCotizacion;

// One quote's card in the list. The list keeps its cards and refills them at each filter:
// the texts, the badge and the frame are painted (a label and a sheet per text cost a style
// pass on each card a keystroke rebuilt); the actions stay real buttons, reached by Tab,
// and the upper part opens the quote on a click, Enter or Space.
class TarjetaCotizacion : public QFrame {
    Q_OBJECT
public:
    // What the card's parts do with the id of the quote it shows at that moment.
    struct Acciones {
        std::function<void(qint64)> abrir, editar, pdf, whatsapp, vender, aTaller;
    };
    TarjetaCotizacion(const Acciones &acciones, QWidget *parent);

    // Shows `c`: its texts, its state's badge and the actions its state allows. The painted
    // texts are also the card's properties (folio, badgeEstado, colorEstado, fecha, total,
    // cliente, telefono, moto), for whoever reads the card.
    void mostrar(const CotizacionesDb::Resumen &c);
    qint64 id() const { return m_id; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_id = 0;
    CabezaCotizacion *m_cabeza = nullptr;
    QList<QPushButton *> m_acciones; // Editar, PDF, WhatsApp, Vender, A Taller
};
