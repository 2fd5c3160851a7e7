#pragma once

#include <QFrame>

#include <functional>

// A frame that acts on a left click released inside it: rows and tiles that open something.
class Pulsable : public QFrame {
    Q_OBJECT
public:
    explicit Pulsable(std::function<void()> accion = {}, QWidget *parent = nullptr);
    explicit Pulsable(QWidget *parent) : Pulsable({}, parent) {}

    void setAccion(std::function<void()> accion) { m_accion = std::move(accion); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_accion;
};
