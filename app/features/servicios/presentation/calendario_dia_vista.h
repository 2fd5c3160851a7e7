#pragma once

#include "database/row.h"

#include <QDate>
#include <QFrame>

#include <functional>

class EtiquetaElidida;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

// The day header card: the day buttons, the day in words and the day's count. From
// kAnchoUnaFila wide it is one row with the count line and "Nueva Cita"; narrower, the
// buttons and a count chip over the day.
class EncabezadoDia : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAnchoUnaFila = 620;

    explicit EncabezadoDia(QWidget *parent = nullptr);

    // `citas`: how many rows the day's list holds, cancelled ones included.
    void mostrar(const QDate &dia, qsizetype citas);
    bool unaFila() const { return m_unaFila; }

Q_SIGNALS:
    void anterior();
    void hoy();
    void siguiente();
    void nuevaCita();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void colocar(bool unaFila);

    QGridLayout *m_rejilla = nullptr;
    QToolButton *m_anterior = nullptr;
    QPushButton *m_hoy = nullptr;
    QToolButton *m_siguiente = nullptr;
    EtiquetaElidida *m_fecha = nullptr;
    QLabel *m_conteo = nullptr;
    QLabel *m_chip = nullptr;
    QPushButton *m_nueva = nullptr;
    bool m_unaFila = true;
};

// What the five actions of an appointment card do with the card's row.
struct AccionesCita {
    std::function<void(const Row &)> whatsApp;
    std::function<void(const Row &)> agenda;
    std::function<void(const Row &)> orden;
    std::function<void(const Row &)> editar;
    std::function<void(const Row &)> cancelar;
};

// One appointment of the day: its time chip, folio and state badge; motorcycle and
// customer; service and mechanic badge; and its five actions, whatever its state.
// Its looks come from hojaDeEstilo(), set once on the widget that holds the cards.
class TarjetaCita : public QFrame {
    Q_OBJECT
public:
    TarjetaCita(const Row &cita, const AccionesCita &acciones, QWidget *parent = nullptr);

    const Row &cita() const { return m_cita; }
    static QString hojaDeEstilo();

private:
    QWidget *filaHorario();
    QWidget *filaMoto();
    QWidget *bandaServicio();
    QWidget *acciones(const AccionesCita &acciones);

    Row m_cita;
};
