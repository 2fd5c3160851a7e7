#pragma once

#include "core/widgets/app_bar.h"
#include "core/database/row.h"
// The sale screen, opened empty or with a header and lines to charge; it arrives with the point of sale.
class PosScreen : public PaginaPendiente {
    Q_OBJECT
public:
    PosScreen(const Row &encabezado = {}, const Rows &lineas = {}, QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Punto de Venta · Mostrador"), parent, true)
        , m_encabezado(encabezado)
        , m_lineas(lineas)
    {
        setObjectName(QStringLiteral("posScreen"));
    }
    Row encabezado() const { return m_encabezado; }
    Rows lineas() const { return m_lineas; }

private:
    Row m_encabezado;
    Rows m_lineas;
};
