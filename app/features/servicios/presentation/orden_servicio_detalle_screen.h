#pragma once

#include "database/row.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class QVBoxLayout;

// The page of one service order: its cards, banners and bottom bar; the lines added and
// removed live, the mechanics reassigned, the phases, the payments with their receipts.
// Every change goes through one store operation and is followed by a reload of everything
// shown; nothing is patched in memory. While a write runs the whole page is disabled, so
// a second tap cannot write twice.
class OrdenServicioDetalleScreen : public QWidget {
    Q_OBJECT
public:
    explicit OrdenServicioDetalleScreen(int ordenId, QWidget *parent = nullptr);

    int ordenId() const { return m_ordenId; }
    // Reads the order and all it shows again and rebuilds the page.
    void cargarDatos();

    const std::optional<Row> &orden() const { return _orden; }
    const Rows &partidas() const { return _partidas; }
    const Rows &abonos() const { return _abonos; }

    // Tests: the supplier query the parts sheet runs (empty: the supplier catalogues).
    static void setBuscadorProveedores(BuscadorRefaccionesModal::Buscador buscador);

    // Entry points of the buttons, also reached by the phase bar and the dialogs.
    void _cambiarEstado(const QString &estado);
    void _registrarAbonoDialog();
    void _agregarRefaccionAlVuelo();
    void _agregarRefaccionExternaAlVuelo();
    void _agregarManoObraDialog();
    void _eliminarPartida(const Row &partida);
    void _reasignarMecanicos();
    void _abrirWhatsAppCliente();
    void _enviarAvisoMotoListaWhatsApp();
    // With `imprimirYa` (automatic printing) the receipt's print starts before it opens.
    void _mostrarDialogoComprobanteAbono(const Row &abono, const Row &config, bool imprimirYa = false);

private:
    void construir();
    // A page of the app bar and one message, for the order that cannot be shown.
    QVBoxLayout *paginaAviso(const QString &nombre, const QString &titulo, QWidget **pagina);
    QWidget *paginaNoEncontrada();
    QWidget *paginaFallo();
    AppBar *buildAppBar(QWidget *parent);
    QWidget *_buildBanner(const QString &nombre, const QColor &fondo, const QColor &tinta, const QString &icono,
                          const QString &titulo, const QString &texto, QWidget *parent);
    QWidget *_buildFaseSelector(QWidget *parent);
    QWidget *_buildClienteMotoCard(QWidget *parent);
    QWidget *_buildMiniaturaMotoHeader(QWidget *parent);
    QWidget *_buildMecanicosHistorialSection(QWidget *parent);
    QWidget *_buildDiagnosticoCard(QWidget *parent);
    QWidget *_buildRefaccionesSection(const Rows &refacciones, bool editable, QWidget *parent);
    QWidget *_buildServiciosSection(const Rows &servicios, bool editable, QWidget *parent);
    QWidget *_buildFinancieroCard(QWidget *parent);
    QWidget *_buildHistorialAbonos(QWidget *parent);
    QWidget *_buildFotosSection(QWidget *parent);
    QWidget *_buildBottomBar(QWidget *parent);

    // Runs one write with the page disabled; a refusal or failure is shown in red and the
    // page stays as it was loaded; on success `exito` (when given) is shown and the page
    // reloads. Returns whether the write was done.
    bool escribir(const std::function<void()> &operacion, const QString &exito = {}, const QColor &color = QColor());
    std::function<void()> recargador();
    // `alTerminar` (when given) hears whether a printer took the receipt.
    void imprimirRecibo(const Row &abono, std::function<void(bool impreso)> alTerminar = {});
    void compartirRecibo(const Row &abono);
    void imprimirPdf();
    void compartirPdf();
    void llamar();
    void editar();
    void enviarMensaje(const QString &titulo, const QString &mensaje);

    int m_ordenId;
    bool m_escribiendo = false;
    bool m_cargaFallida = false;
    bool m_cargado = false;
    QString m_ultimoFallo; // the sentence of the last write that was not done

    std::optional<Row> _orden;
    Rows _partidas;
    Rows _mecanicosAsignados;
    Rows _historialMecanicos;
    Rows _abonos;
    Row _config;

    QVBoxLayout *m_raiz = nullptr;
    QWidget *m_pagina = nullptr;
};
