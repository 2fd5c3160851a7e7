#pragma once

#include "database/row.h"

#include <QScrollArea>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The cards of the accounts screen and of a customer's statement, each built from its row.
namespace CreditosTarjetas {

struct AccionesCliente {
    std::function<void()> abonar;
    std::function<void()> recordatorio;
    std::function<void()> notas;
    std::function<void()> configurar;
};

QWidget *cliente(const Row &cliente, const AccionesCliente &acciones, QWidget *parent);
// `abonar` runs for the "Abonar a esta cuenta" button, shown only while the account owes.
QWidget *cuenta(const Row &cuenta, const QString &hoy, const std::function<void()> &abonar, QWidget *parent);
QWidget *abono(const Row &abono, const std::function<void()> &reimprimir, QWidget *parent);

} // namespace CreditosTarjetas

// A scrolling column of cards built a batch at a time ("Ver más" adds the next batch), so a
// shop with thousands of customers draws a screenful, not thousands of cards; with no rows,
// a title and a line in the middle.
class ListaCreditos : public QScrollArea {
    Q_OBJECT
public:
    using Fabrica = std::function<QWidget *(int indice, QWidget *parent)>;
    static constexpr int kTanda = 50;

    ListaCreditos(const QString &nombre, QWidget *parent);

    void mostrar(int total, Fabrica fabrica, const QString &vacio, const QString &detalleVacio = {});
    int tarjetas() const { return m_mostradas; }

private:
    void _verMas();

    QVBoxLayout *m_tarjetas = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_vacioTitulo = nullptr;
    QLabel *m_vacioDetalle = nullptr;
    QPushButton *m_verMas = nullptr;
    Fabrica m_fabrica;
    int m_total = 0;
    int m_mostradas = 0;
};
