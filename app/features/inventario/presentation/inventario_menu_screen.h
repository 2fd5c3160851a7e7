#pragma once

#include "core/widgets/iconos.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

// The entry into inventory work behind the "inventario" tab: six cards in one column, each
// pushing its screen over the menu without waiting for it.
class InventarioMenuScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 720;
    static constexpr int kSeparacion = 12;

    explicit InventarioMenuScreen(QWidget *parent = nullptr);

    struct _InventarioMenuItem {
        QString titulo;
        QString subtitulo;
        Icono icono;
        QColor acento;
        std::function<void()> accion;
    };
    QList<_InventarioMenuItem> items();

private:
    QWidget *_buildCard(const _InventarioMenuItem &item, int indice, QWidget *parent);
    void abrir(QWidget *pagina);
};
