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
    // Ledger rows a search reads at a time before it lets the window breathe.
    static constexpr int kVentana = 20'000;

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
    // Whether a search is still walking the ledger for its page.
    bool buscando() const { return m_buscando; }
    // Tests: a smaller stretch, to see a search go on over several.
    void setVentana(int ventana) { m_ventana = ventana; }

private:
    void mostrar();
    void ponerChips();
    HistorialInventario::Filtro filtro() const;
    // Reads the next stretch of the search numbered `generacion`; a newer search stops it.
    void avanzar(int generacion, bool primera);

    QString m_chip = HistorialInventario::kChips.constFirst();
    bool m_cargando = true;
    QString m_error; // why the rows could not be read; empty when they were
    int m_generacion = 0;
    int m_objetivo = 0; // rows the view asked for
    int m_ventana = kVentana;
    bool m_buscando = false;
    std::optional<HistorialInventario::Cursor> m_siguiente; // where the search goes on

    QLineEdit *m_busqueda = nullptr;
    QList<QPushButton *> m_chips;
    QStackedWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    HistorialModelo *m_modelo = nullptr;
    QWidget *m_vacio = nullptr;
    QWidget *m_panelError = nullptr;
    QLabel *m_errorTexto = nullptr;
};
