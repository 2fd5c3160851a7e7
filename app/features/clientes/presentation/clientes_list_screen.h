#pragma once

#include "core/database/clientes/buscador_clientes.h"
#include "core/database/row.h"

#include <QHash>

#include <QColor>
#include <QWidget>

class AppBar;
class ClientesListaModelo;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// What one customer card shows, as built from its row.
struct TarjetaCliente {
    QString inicial;
    QString nombre;
    QString telefono; // empty: no phone line
    QString correo;   // empty: no e-mail line
    QString rfc;      // "RFC: …", or empty: no RFC line
    QString motos;
    QColor colorMotos;
    QString descuento;
    QColor colorDescuento;
    bool descuentoGeneral = false; // "General", drawn with a person icon
    bool sinDatos = false;         // its row could not be read, or the customer is gone: no badges
};

// The customer directory and, with `modoSeleccion`, the customer picker of every screen that
// attaches a customer. The picker pops with the tapped row (as loaded, with total_motos) or
// with the row of a customer just registered from it; back, and the directory, pop with
// nothing. The cards are drawn by one list view, only those in view, so a shop with
// thousands of customers costs per keystroke what a screenful costs.
class ClientesListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 780;
    // Rows read at a time: about a screenful.
    static constexpr int kPagina = 40;

    explicit ClientesListScreen(bool modoSeleccion, QWidget *parent = nullptr);
    ~ClientesListScreen() override;

    bool modoSeleccion() const { return _modoSeleccion; }
    // The customers the list shows, and the row of one of them (read with its screenful).
    int cantidad() const { return int(_clientes.size()); }
    Row cliente(int fila) const;
    qint64 totalClientes() const { return _totalClientes; }
    bool cargando() const { return _isLoading; }
    // What card `fila` of the list shows.
    TarjetaCliente tarjeta(int fila) const;
    QListView *lista() const { return m_lista; }
    QLineEdit *campoBusqueda() const { return _searchCtrl; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ClientesListaModelo;

    // Filters the search keys with the field's text; `releer` reads them again first
    // (when the list opens and after each change it makes).
    void _cargarClientes(bool releer = false);
    static TarjetaCliente _buildClienteCard(const Row &cliente);
    void _eliminarCliente(const Row &cliente);
    void _abrirNuevoCliente();

    void ponerPagina(int inicio, const Rows &filas) const;
    void tocar(int fila);
    void abrirMenu(int fila, const QPoint &global);
    void editar(const Row &cliente);
    void mostrar();
    void colocarBotonFlotante();

    bool _modoSeleccion = false;
    QLineEdit *_searchCtrl = nullptr;
    BuscadorClientes m_buscador;
    bool m_clavesLeidas = false;
    QList<CoincidenciaCliente> _clientes;
    mutable QHash<int, Row> m_filas; // rows read so far, by position in the list
    qint64 _totalClientes = 0;
    bool _isLoading = true;

    AppBar *m_appBar = nullptr;
    QLabel *m_total = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    ClientesListaModelo *m_modelo = nullptr;
    QWidget *m_vacio = nullptr;
    QPushButton *m_registrarPrimero = nullptr;
    QPushButton *m_nuevo = nullptr;
};
