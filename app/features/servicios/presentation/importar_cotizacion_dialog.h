#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

// "Importar desde Cotización": every stored quote, newest first; touching one closes the
// dialog and names it (`elegida`). No search and no filter: a refused quote is told by the
// conversion, in its own words.
class ImportarCotizacionDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    ImportarCotizacionDialog(QWidget *parent, const Rows &cotizaciones);

Q_SIGNALS:
    void elegida(qint64 cotizacionId);

protected:
    QRect geometriaPanel(const QSize &area) const override;
};
