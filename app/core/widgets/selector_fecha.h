#pragma once

#include "widgets/dialogo_superpuesto.h"

#include <QDate>

#include <functional>

class QCalendarWidget;

// A day picker over the window. It offers only the days from `primero` to `ultimo` and
// opens on `inicial` clamped into them, so a stored day outside the range never shows a
// page on which nothing can be picked. `alElegir` runs on "Aceptar" only.
class SelectorFecha : public DialogoSuperpuesto {
    Q_OBJECT
public:
    SelectorFecha(QWidget *parent, const QDate &inicial, const QDate &primero, const QDate &ultimo,
                  std::function<void(const QDate &)> alElegir);

    // Opens the picker (deleted when it closes) and returns it.
    static SelectorFecha *abrir(QWidget *parent, const QDate &inicial, const QDate &primero, const QDate &ultimo,
                                std::function<void(const QDate &)> alElegir);

    QCalendarWidget *calendario() const { return m_calendario; }
    static QDate acotada(const QDate &fecha, const QDate &primero, const QDate &ultimo);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QCalendarWidget *m_calendario = nullptr;
    std::function<void(const QDate &)> m_alElegir;
};
