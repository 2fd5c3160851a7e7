#pragma once

#include "core/widgets/app_bar.h"

// The reports menu behind the "reportes" tab, made with the business type; its cards
// arrive with the reports.
class ReportesMenuScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ReportesMenuScreen(const QString &tipoNegocio, QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Centro de Reportes"), parent)
        , m_tipoNegocio(tipoNegocio)
    {
        setObjectName(QStringLiteral("reportesMenuScreen"));
        _agregarAccesos();
    }
    QString tipoNegocio() const { return m_tipoNegocio; }

private:
    // Until the menu's cards arrive: a plain list of the reports built so far.
    void _agregarAccesos();

    QString m_tipoNegocio;
};
