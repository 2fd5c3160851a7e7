#pragma once

#include "features/inventario/services/importacion_mapeo.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>

// Asks before the import: how many rows, the three counts as pills and the stock mode.
// Accepted only by "Confirmar y Guardar"; a tap outside is a no.
class ConfirmacionImportacionDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 460;
    struct Cuentas {
        int validas = 0;
        int nuevos = 0;
        int actualizar = 0;
        int errores = 0;
    };
    ConfirmacionImportacionDialog(QWidget *pantalla, const Cuentas &cuentas, ModoImportacion modo);

    static QString lineaModo(ModoImportacion modo);

protected:
    QRect geometriaPanel(const QSize &area) const override;
};

// After the import: the rows written and the two ways on. A tap outside does not close it.
class ExitoImportacionDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 460;
    ExitoImportacionDialog(QWidget *pantalla, int validas, std::function<void()> verKardex,
                           std::function<void()> verProductos);

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
