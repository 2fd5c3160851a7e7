#pragma once

#include "features/home/services/buscador_global.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <exception>
#include <functional>

class BuscadorResultadosModelo;
class PageStack;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QScrollArea;
class QVBoxLayout;

// The global search: one text in orders, quotes, customers and products at once, the
// hits grouped by kind under filter chips. A picked hit opens its screen over the page
// that opened the search; when that screen closes, `onActualizar` runs.
class _BuscadorGlobalDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 200;

    // The kinds of hit, in the order of their sections.
    enum TipoHit { HitOrden, HitCotizacion, HitCliente, HitProducto };
    // What the result list's items hold. A section heading has RolTipo -1 and a title,
    // its kind and count; a hit has its kind, its texts as shown and its row.
    enum Rol {
        RolTipo = Qt::UserRole + 1,
        RolSeccion,   // heading: the kind it heads
        RolTitulo,    // heading: the section title as written
        RolConteo,    // heading: hits in the section
        RolColor,     // the section's colour, or the hit's state colour
        RolPrimera,   // hit: folio, name or description
        RolInsignia,  // hit: state badge (orders, quotes) or product code
        RolSegunda,   // hit: the grey second line
        RolMonto,     // hit: the amount as money; empty for customers
        RolFila,      // hit: the row itself (invalid when it could not be read)
    };

    _BuscadorGlobalDialog(const QString &queryInicial, std::function<void()> onActualizar, QWidget *parent);

    void _onSearchChanged(const QString &texto);
    void _buscar(const QString &texto);

    QString filtro() const { return _filtroCategoria; }
    void seleccionarFiltro(const QString &nombre);
    const ResultadosBusqueda &resultados() const { return m_resultados; }
    // "progreso", "resultados", "sinResultados", "fallo" (the search could not read and
    // there were no earlier hits to keep) or "inicial": what the body shows.
    QString vista() const { return m_vista; }
    int busquedas() const { return m_busquedas; }
    // The last search failed (the hits shown, if any, are those of an earlier one), or the
    // rows of some of its hits could not be read.
    bool sinActualizar() const { return m_sinActualizar; }
    QLineEdit *campo() const { return _searchCtrl; }
    // The list of sections and hits; it draws only the rows in view.
    QListView *listaResultados() const { return m_lista; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void reconstruir();
    void llenarLista();
    void _filasNoLeidas(const std::exception &error);
    void abrir(const Row &row, int tipo);

    QLineEdit *_searchCtrl = nullptr;
    quint64 _debounce = 0;  // generation of the pending debounce
    bool _buscando = false;
    QString _filtroCategoria = QStringLiteral("Todos");
    ResultadosBusqueda m_resultados;
    QString m_vista;
    int m_busquedas = 0;
    bool m_sinActualizar = false;
    std::function<void()> m_onActualizar;
    QPointer<PageStack> m_navegador;

    QWidget *m_tarjeta = nullptr;
    // The window underneath, as it was when the dialog opened.
    QPixmap m_fondo;
    QLabel *m_aviso = nullptr;  // says the hits were not refreshed
    QWidget *m_chips = nullptr;
    QScrollArea *m_filaChips = nullptr;  // scrolls m_chips sideways
    QScrollArea *m_scrollCuerpo = nullptr;  // the start, no-results and progress views
    QVBoxLayout *m_cuerpoLayout = nullptr;
    QWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    BuscadorResultadosModelo *m_modelo = nullptr;
};
