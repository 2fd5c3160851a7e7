#pragma once

#include "widgets/menu_tarjetas.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The hub of the counter behind the "ventas" tab: one card per counter task, the same
// for every business type. It reads no data; what a card opens never reloads it.
class VentasCotizacionesMenuScreen : public QWidget {
    Q_OBJECT
public:
    using _MenuItem = TarjetaMenu;

    static constexpr int kAnchoMaximo = MenuTarjetas::kAnchoMaximo;
    static constexpr int kAltoTarjeta = MenuTarjetas::kAltoTarjeta;
    static constexpr int kSeparacion = MenuTarjetas::kSeparacion;

    explicit VentasCotizacionesMenuScreen(QWidget *parent = nullptr);

    QList<_MenuItem> items();

private:
    void abrir(QWidget *pagina);
    void abrirCorteCaja();
    void abrirMovimientoCaja();
};
