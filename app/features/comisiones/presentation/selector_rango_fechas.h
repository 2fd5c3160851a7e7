/*
 * Declares a dialog for choosing a range of days, which holds the working dates and hands them to
 * a callback when applied.
 */
#pragma once

#include "widgets/dialogo_superpuesto.h"

#include <QDate>

#include <functional>

class QPushButton;
class SelectorFecha;

// A period of whole days: "Desde" and "Hasta" each open the day picker, the end never
// before the start. `alElegir` runs on "Aplicar" only.
class SelectorRangoFechas : public DialogoSuperpuesto {
    Q_OBJECT
public:
    SelectorRangoFechas(QWidget *parent, const QDate &desde, const QDate &hasta, const QDate &primero,
                        const QDate &ultimo, std::function<void(const QDate &, const QDate &)> alElegir);

    // Creates and opens the dialog without blocking; it deletes itself on closing, unlike one
    // built directly through the constructor.
    static SelectorRangoFechas *abrir(QWidget *parent, const QDate &desde, const QDate &hasta, const QDate &primero,
                                      const QDate &ultimo, std::function<void(const QDate &, const QDate &)> alElegir);

    // The working choice, which changes with each day picked, before anything is applied.
    QDate desde() const { return m_desde; }
    QDate hasta() const { return m_hasta; }

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QPushButton *_boton(const QString &nombre, QWidget *parent);
    void _elegirDesde();
    void _elegirHasta();
    void _mostrar();
    static void _violeta(SelectorFecha *selector);

    // Keep m_desde declared ahead of m_hasta: the constructor uses the first to bound the second.
    QDate m_desde;
    QDate m_hasta;
    QDate m_primero;
    QDate m_ultimo;
    // May be empty, in which case applying only closes the dialog.
    std::function<void(const QDate &, const QDate &)> m_alElegir;
    QPushButton *m_botonDesde = nullptr;
    QPushButton *m_botonHasta = nullptr;
};
