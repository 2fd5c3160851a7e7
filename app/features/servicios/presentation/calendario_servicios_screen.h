#pragma once

#include "core/widgets/app_bar.h"

// The appointment calendar; with `abrirNuevaCita` it opens its new-appointment form at once. It arrives with the workshop screens.
class CalendarioServiciosScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit CalendarioServiciosScreen(bool abrirNuevaCita, QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Agenda de Citas"), parent, true)
        , m_abrirNuevaCita(abrirNuevaCita)
    {
        setObjectName(QStringLiteral("calendarioServiciosScreen"));
    }
    bool abrirNuevaCita() const { return m_abrirNuevaCita; }

private:
    bool m_abrirNuevaCita;
};
