#pragma once

#include "widgets/dialogo_superpuesto.h"

#include <QTime>

#include <functional>

class QSpinBox;

// A time picker over the window: hour and minute, opening on `inicial`. `alElegir` runs on
// "Aceptar" only; closing it otherwise changes nothing.
class SelectorHora : public DialogoSuperpuesto {
    Q_OBJECT
public:
    SelectorHora(QWidget *parent, const QTime &inicial, std::function<void(const QTime &)> alElegir);

    // Opens the picker (deleted when it closes) and returns it.
    static SelectorHora *abrir(QWidget *parent, const QTime &inicial, std::function<void(const QTime &)> alElegir);

    QTime hora() const;
    void setHora(const QTime &hora);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QSpinBox *m_hora = nullptr;
    QSpinBox *m_minuto = nullptr;
    std::function<void(const QTime &)> m_alElegir;
};
