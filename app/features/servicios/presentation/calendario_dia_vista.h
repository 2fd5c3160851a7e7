#pragma once

#include "database/row.h"

#include <QDate>
#include <QFrame>

#include <functional>
#include <memory>

class EtiquetaElidida;
struct LineasTarjetaCita;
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

// What an appointment card shows, each part on one line.
struct TextosTarjetaCita {
    QString horario; // "09:00 - 10:00"
    QString folio;
    QString estado;  // in capitals
    QString moto;    // "<modelo> · Placas: <placas>"
    QString cliente; // "Cliente: <nombre> · Tel: <teléfono>"
    QString servicio;
    QString mecanico; // "<nombre> (<nivel>)"
};

// One appointment of the day: its time chip, folio and state badge; motorcycle and
// customer; service and mechanic badge; and its five actions, whatever its state. The
// card paints its lines itself and only its actions are widgets: a day of forty cards is
// built, styled and painted within a frame.
class TarjetaCita : public QFrame {
    Q_OBJECT
public:
    TarjetaCita(const Row &cita, const AccionesCita &acciones, QWidget *parent = nullptr);
    ~TarjetaCita() override;

    const Row &cita() const { return m_cita; }
    const TextosTarjetaCita &textos() const { return m_textos; }
    QColor colorEstado() const { return m_colorEstado; }
    QColor colorMecanico() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *acciones(const AccionesCita &acciones);

    Row m_cita;
    TextosTarjetaCita m_textos;
    QColor m_colorEstado;
    int m_nivel = 3; // index in NivelMecanico::todos()
    std::unique_ptr<LineasTarjetaCita> m_lineas;
};
