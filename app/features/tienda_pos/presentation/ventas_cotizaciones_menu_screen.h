#pragma once

#include "widgets/iconos.h"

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
    struct _MenuItem {
        QString titulo;
        QString subtitulo;
        Icono icono;
        QColor acento;
        std::optional<QString> insignia;
        std::function<void()> accion;
    };

    static constexpr int kAnchoMaximo = 820;
    static constexpr int kAltoTarjeta = 168;
    static constexpr int kSeparacion = 12;

    explicit VentasCotizacionesMenuScreen(QWidget *parent = nullptr);

    QList<_MenuItem> items();

private:
    QWidget *_buildMenuCard(const _MenuItem &item, int indice, QWidget *parent);
    void abrir(QWidget *pagina);
    void abrirCorteCaja();
    void abrirMovimientoCaja();
};
