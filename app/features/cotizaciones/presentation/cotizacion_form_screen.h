/*
 * Declares the quote editor and its two dialogs. CotizacionFormScreen holds the quote in memory:
 * client, motorcycle, photos, validity and a list of PartidaCotizacion lines. ManoObraDialog hands
 * back one finished line of that same type, and CotizacionFinalizadaSheet takes the quote and its
 * lines as Row and Rows. The public getters read the editor's state without changing it.
 */
#pragma once

#include "database/cotizaciones/partida_cotizacion.h"
#include "database/row.h"

#include <QDialog>
#include <QWidget>

#include <optional>

// These classes appear here only as pointers, so forward declarations are enough and files that
// include this header do not pull in their headers.
class AppBar;
class BotonProgreso;
class MiniaturasEvidenciasWidget;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The labour dialog of the quote editor: a description and a price above 0.
class ManoObraDialog : public QDialog {
    Q_OBJECT
public:
    explicit ManoObraDialog(QWidget *parent);
    // Validates; on success the line is ready in `partida()` and the dialog accepts.
    void agregar();
    // Returns a reference into the dialog: copy the line before the dialog is destroyed. Until
    // `agregar()` succeeds it does not stand for a validated line.
    const PartidaCotizacion &partida() const { return m_partida; }

private:
    QLineEdit *m_descripcion = nullptr;
    QLineEdit *m_precio = nullptr;
    QLabel *m_errorDescripcion = nullptr;
    QLabel *m_errorPrecio = nullptr;
    PartidaCotizacion m_partida;
};

// The sheet after a save: send by WhatsApp, view the PDF, or go back to the list.
class CotizacionFinalizadaSheet : public QDialog {
    Q_OBJECT
public:
    CotizacionFinalizadaSheet(QWidget *editor, const Row &cotizacion, const Rows &lineas);
    // QDialog routes a window close request through reject() too, so that is ignored as well. Code
    // that has to end the sheet must use accept() or done(), because calling reject() does
    // nothing.
    void reject() override {} // neither a tap outside nor Escape closes it
};

// The quote editor: a new quote, or an existing one to edit. It pops with its saved flag from
// its back button and with true from the completion sheet's "Volver".
class CotizacionFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit CotizacionFormScreen(QWidget *parent = nullptr);
    // The list screen passes the row it has just read by id, and the row's presence is what puts
    // the screen in edit mode.
    explicit CotizacionFormScreen(const Row &cotizacion, QWidget *parent = nullptr);

    static constexpr int kMaximoFotos = 12;

    // Edit mode is derived from the stored row and has no flag of its own, so giving m_cotizacion
    // a value also changes what this returns.
    bool _isEditing() const { return m_cotizacion.has_value(); }
    bool cargando() const { return m_cargando; }
    bool guardado() const { return m_guardado; }
    QString folio() const { return m_folio; }
    // This getter and the ones for motos, lines and photos return references to live members,
    // which show later edits; copy the value to keep a snapshot. Test the optional before reading
    // the row.
    const std::optional<Row> &cliente() const { return m_cliente; }
    const std::optional<Row> &moto() const { return m_moto; }
    const Rows &motos() const { return m_motos; }
    const QList<PartidaCotizacion> &partidas() const { return m_partidas; }
    const QStringList &fotos() const { return m_fotos; }
    int vigenciaDias() const { return m_vigencia; }

    void _guardarCotizacion(const QString &estado);
    void _seleccionarCliente();
    void _abrirBuscadorRefacciones();
    void _abrirModalManoObra();
    void _agregarPartida(const PartidaCotizacion &partida);
    void _cambiarCantidad(int indice, int delta);
    void _quitarPartida(int indice);
    void _agregarFotos();
    void _agregarFotosDeArchivos(const QStringList &rutas);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _construir();
    void _construirEditor();
    void _inicializar();
    void _elegirCliente(const Row &cliente);
    void _mostrarTodo();
    void _mostrarCliente();
    void _mostrarPartidas();
    void _etiquetarSecciones();
    void _mostrarResumen();
    void _mostrarFotos();
    void _acomodar();
    void _mostrarModalFinalizado(const Row &cotizacion, const Rows &lineas);
    QWidget *_buildClienteCard(QWidget *parent);
    QWidget *_buildPartidasSection(QWidget *parent);
    QWidget *_buildSeccionHeader(const QString &boton, const QColor &color, int icono, const QString &titulo,
                                 const QString &nombre, QWidget *parent);
    QWidget *_buildEmptyState(const QString &titulo, const QString &hint, QWidget *parent);
    QWidget *_buildPartidaItem(int indice, const PartidaCotizacion &partida, QWidget *parent);
    QWidget *_buildCondicionesCard(QWidget *parent);
    QWidget *_buildResumenFinanciero(QWidget *parent);
    QWidget *_buildBotones(QWidget *parent);
    void _cerrar(const QVariant &resultado);

    // Empty for a new quote.
    std::optional<Row> m_cotizacion;
    // Starts true, so cargando() already reports loading before any data has been fetched.
    bool m_cargando = true;
    bool m_guardando = false;
    bool m_guardado = false;
    // Starting text, which folio() returns until another value is assigned.
    QString m_folio = QStringLiteral("COT-0001");
    std::optional<Row> m_cliente;
    Rows m_motos;
    // A row of its own, not an index into m_motos, so replacing that list does not change or clear
    // the chosen one.
    std::optional<Row> m_moto;
    // Counted in days; a screen starts at 7.
    int m_vigencia = 7;
    QStringList m_fotos;
    QList<PartidaCotizacion> m_partidas;

    // The widget pointers start null and own nothing themselves: destroying a raw pointer member
    // does not delete the widget behind it.
    AppBar *m_appBar = nullptr;
    QLabel *m_folioBadge = nullptr;
    QStackedWidget *m_raiz = nullptr;
    QWidget *m_columna = nullptr;
    QFrame *m_clienteCard = nullptr;
    QPushButton *m_vincular = nullptr;
    QWidget *m_clienteCuerpo = nullptr;
    QComboBox *m_motoCombo = nullptr;
    QVBoxLayout *m_lineasRefacciones = nullptr;
    QVBoxLayout *m_lineasManoObra = nullptr;
    QList<QPushButton *> m_botonesSeccion;
    QButtonGroup *m_chipsVigencia = nullptr;
    QPlainTextEdit *m_notas = nullptr;
    MiniaturasEvidenciasWidget *m_fotosCard = nullptr;
    QFrame *m_resumen = nullptr;
    QWidget *m_botones = nullptr;
    BotonProgreso *m_primario = nullptr;
    QPushButton *m_secundario = nullptr;
    bool m_angosto = false;
};
