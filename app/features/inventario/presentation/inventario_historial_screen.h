#pragma once

#include "core/database/inventario/historial_inventario.h"

#include <QList>
#include <QString>
#include <QWidget>

class HistorialModelo;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The stock ledger, newest first, narrowed by a search and a kind chip, a page at a time
// as the view scrolls; its one write is the reconciliation of the stock against it.
class InventarioHistorialScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPagina = 100;

    explicit InventarioHistorialScreen(QWidget *parent = nullptr);

    void _cargarHistorial();
    void _filtrar();
    void _ejecutarReconciliacion();
    // The next page after the last row shown.
    void cargarMas();

    void elegirChip(const QString &chip);
    QString chip() const { return m_chip; }
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error; }
    const QList<HistorialInventario::Movimiento> &mostrados() const;
    QLineEdit *campoBusqueda() const { return m_busqueda; }
    QListView *lista() const { return m_lista; }
    // The body in view: "cargando", "lista", "vacio" or "error".
    QString cuerpoVisible() const;

private:
    void mostrar();
    void ponerChips();
    HistorialInventario::Filtro filtro() const;

    QString m_chip = HistorialInventario::kChips.constFirst();
    bool m_cargando = true;
    QString m_error; // why the rows could not be read; empty when they were

    QLineEdit *m_busqueda = nullptr;
    QList<QPushButton *> m_chips;
    QStackedWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    HistorialModelo *m_modelo = nullptr;
    QWidget *m_vacio = nullptr;
    QWidget *m_panelError = nullptr;
    QLabel *m_errorTexto = nullptr;
};
