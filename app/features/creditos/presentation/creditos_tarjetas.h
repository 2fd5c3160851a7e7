#pragma once

#include "database/row.h"

#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>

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

// A scrolling column of cards, a screenful at a time: "Ver más" asks for the next rows
// (read from the store by the screen) and adds their cards, so a shop with thousands of
// customers reads and draws a screenful, not thousands of cards; with no rows, a title and
// a line in the middle.
class ListaCreditos : public QScrollArea {
    Q_OBJECT
public:
    using Fabrica = std::function<QWidget *(int indice, QWidget *parent)>;
    // The rows held now and whether more follow them.
    struct Tanda {
        int filas = 0;
        bool hayMas = false;
    };
    // Reads the next rows; std::nullopt when the read failed (the screen tells it).
    using Siguientes = std::function<std::optional<Tanda>()>;

    ListaCreditos(const QString &nombre, QWidget *parent);

    void mostrar(Tanda tanda, Fabrica fabrica, Siguientes siguientes, const QString &vacio,
                 const QString &detalleVacio = {});
    int tarjetas() const { return m_mostradas; }

private:
    void _agregar(Tanda tanda);
    void _verMas();

    QVBoxLayout *m_tarjetas = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_vacioTitulo = nullptr;
    QLabel *m_vacioDetalle = nullptr;
    QPushButton *m_verMas = nullptr;
    Fabrica m_fabrica;
    Siguientes m_siguientes;
    int m_mostradas = 0;
};
