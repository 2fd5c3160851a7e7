#pragma once

#include "database/importacion/recepcion_types.h"
#include "features/inventario/services/recepcion_lineas.h"
#include "widgets/dialogo_superpuesto.h"

#include <QAbstractListModel>

#include <vector>

class CampoFormulario;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The reception's dialogs: a panel over the dimmed window, at most `ancho` wide (and
// `alto` tall, or as tall as its content), its body scrolling when the window is short.
// Some close at a tap outside them (that counts as their way back), others only by their
// own buttons.
class DialogoRecepcion : public DialogoSuperpuesto {
    Q_OBJECT
public:
    DialogoRecepcion(QWidget *parent, const QString &nombre, int ancho, int alto, bool cierraFuera);

protected:
    QVBoxLayout *cuerpo() const { return m_cuerpo; }
    QRect geometriaPanel(const QSize &area) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_cuerpo = nullptr;
    int m_ancho;
    int m_alto;
    bool m_cierraFuera;
};

// One summary row of the confirmation and success dialogs: the label at the left, the
// value at the right; bold for the investment.
QWidget *_buildResumenRow(const QString &label, const QString &value, bool isBold, QWidget *parent);

// Up to 40 products of the catalogue that match the dialog's own search.
class BusquedaRecepcionDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    static constexpr int kMaximo = 40;

    BusquedaRecepcionDialog(QWidget *parent, const CatalogoRecepcion &catalogo, const QString &filtroInicial);

    QLineEdit *campo() const { return m_campo; }
    const std::vector<size_t> &resultados() const { return m_resultados; }
    QListView *lista() const { return m_lista; }

Q_SIGNALS:
    void elegido(const ProductoRecepcion &producto);
    // "Crear …" or "Dar de alta …": the quick creation with the query.
    void crear(const QString &consulta);

private:
    void filtrar();

    const CatalogoRecepcion &m_catalogo;
    std::vector<size_t> m_resultados;
    QLineEdit *m_campo = nullptr;
    QLabel *m_cuenta = nullptr;
    QPushButton *m_crear = nullptr;
    QPushButton *m_darDeAlta = nullptr;
    QStackedWidget *m_paginas = nullptr;
    QListView *m_lista = nullptr;
    class Modelo;
    Modelo *m_modelo = nullptr;
};

// A product that is not in the catalogue yet: saved there and put on the reception.
class AltaRapidaDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    AltaRapidaDialog(QWidget *parent, const QString &claveSugerida);

    CampoFormulario *campoClave() const { return m_clave; }
    CampoFormulario *campoDescripcion() const { return m_descripcion; }
    QLineEdit *campoCosto() const { return m_costo; }
    QLineEdit *campoPrecio() const { return m_precio; }
    QLineEdit *campoCantidad() const { return m_cantidad; }
    QComboBox *campoCategoria() const { return m_categoria; }

Q_SIGNALS:
    // The form passed its checks; the screen saves and closes the dialog, or keeps it open.
    void guardar(const AltaRapidaRecepcion &alta);

private:
    void _guardar();

    CampoFormulario *m_clave = nullptr;
    CampoFormulario *m_descripcion = nullptr;
    QLineEdit *m_costo = nullptr;
    QLineEdit *m_precio = nullptr;
    QLineEdit *m_cantidad = nullptr;
    QComboBox *m_categoria = nullptr;
};

// A new supplier of goods for the header.
class NuevoProveedorDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    NuevoProveedorDialog(QWidget *parent, const QString &nombreInicial);

    CampoFormulario *campoNombre() const { return m_nombre; }
    CampoFormulario *campoContacto() const { return m_contacto; }
    CampoFormulario *campoTelefono() const { return m_telefono; }
    CampoFormulario *campoRfc() const { return m_rfc; }

Q_SIGNALS:
    void guardar(const ProveedorNuevo &proveedor);

private:
    void _guardar();

    CampoFormulario *m_nombre = nullptr;
    CampoFormulario *m_contacto = nullptr;
    CampoFormulario *m_telefono = nullptr;
    CampoFormulario *m_rfc = nullptr;
};

// What the confirmation and success dialogs show of a reception.
struct ResumenRecepcion {
    int lineas = 0;
    double piezas = 0.0;
    double inversion = 0.0;
    QString proveedor; // trimmed
    QString factura;   // trimmed
    bool actualizarCosto = true;
    QString folio; // success only
};

// "¿Confirmar Recepción?": accepted by "Sí, Aplicar al Inventario".
class ConfirmarRecepcionDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    ConfirmarRecepcionDialog(QWidget *parent, const ResumenRecepcion &resumen);
};

// "¡Entrada Aplicada con Éxito!": only its two buttons close it.
class ExitoRecepcionDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    ExitoRecepcionDialog(QWidget *parent, const ResumenRecepcion &resumen);

Q_SIGNALS:
    void verHistorial();
    void nuevaEntrada();
};
