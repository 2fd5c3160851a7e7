#pragma once

#include "features/home/services/buscador_global.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <functional>

class PageStack;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The global search: one text in orders, quotes, customers and products at once, the
// hits grouped by kind under filter chips. A picked hit opens its screen over the page
// that opened the search; when that screen closes, `onActualizar` runs.
class _BuscadorGlobalDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 200;

    _BuscadorGlobalDialog(const QString &queryInicial, std::function<void()> onActualizar, QWidget *parent);

    void _onSearchChanged(const QString &texto);
    void _buscar(const QString &texto);

    QString filtro() const { return _filtroCategoria; }
    void seleccionarFiltro(const QString &nombre);
    const ResultadosBusqueda &resultados() const { return m_resultados; }
    // "progreso", "resultados", "sinResultados" or "inicial": what the body shows.
    QString vista() const { return m_vista; }
    int busquedas() const { return m_busquedas; }
    QLineEdit *campo() const { return _searchCtrl; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void reconstruir();
    QWidget *seccion(const QString &titulo, int icono, const QColor &color, const Rows &filas, int tipo, int total);
    QWidget *fila(const Row &row, int tipo);
    void abrir(const Row &row, int tipo);

    QLineEdit *_searchCtrl = nullptr;
    quint64 _debounce = 0;  // generation of the pending debounce
    bool _buscando = false;
    QString _filtroCategoria = QStringLiteral("Todos");
    ResultadosBusqueda m_resultados;
    QString m_vista;
    int m_busquedas = 0;
    std::function<void()> m_onActualizar;
    QPointer<PageStack> m_navegador;

    QWidget *m_tarjeta = nullptr;
    // The window underneath, as it was when the dialog opened.
    QPixmap m_fondo;
    QWidget *m_chips = nullptr;
    QScrollArea *m_filaChips = nullptr;  // scrolls m_chips sideways
    QVBoxLayout *m_cuerpoLayout = nullptr;
    QWidget *m_cuerpo = nullptr;
};
