#pragma once

#include "core/database/row.h"
#include "features/inventario/services/fotos_entrantes.h"
#include "features/inventario/services/lista_fotos.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ProductoImageView;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;

// Edits one product's photo list (camera, files, clipboard, an address, the web catalogue;
// principal photo, removal, full screen) and hands the whole list to its host after every
// change. The host stores it; then it calls guardadoConfirmado() so the files of photos the
// save dropped are deleted, or descartar() (also on destruction) so the files written for
// the list go.
class ProductoFotosManagerWidget : public QWidget {
    Q_OBJECT
public:
    struct Datos {
        std::optional<qint64> productoId;
        QString clave;
        QString descripcion;
        QString fotoUrlInicial;
        std::optional<Rows> fotosIniciales;
    };

    ProductoFotosManagerWidget(const Datos &datos, std::function<void(const Rows &)> onFotosChanged,
                               QWidget *parent = nullptr);
    ~ProductoFotosManagerWidget() override;

    const Rows &fotos() const { return m_lista.items(); }
    int seleccionada() const { return m_lista.seleccionada(); }
    void seleccionar(int indice);
    // The form's code and description as typed.
    void setClaveDescripcion(const QString &clave, const QString &descripcion);

    void guardadoConfirmado(const Rows &guardada);
    void descartar();

    void _marcarComoPrincipal(int indice);
    void _eliminarFoto(int indice);
    void _verPantallaCompleta(const QString &referencia);
    void _capturarCamara();
    void _seleccionarArchivosOGaleria();
    void _pegarDesdePortapapeles();
    void _mostrarDialogoAgregarUrl(const QString &textoInicial = {});
    void _abrirExploradorCatalogoWeb();
    void _mostrarMensaje(const QString &texto, bool esError = false);
    // The addresses the web catalogue hands back.
    void agregarDelCatalogo(const QStringList &direcciones);

    // An address the dialog takes: http/https, or a bare file name of the catalogue.
    static bool direccionAceptable(const QString &texto);

    static QString textoConteo(int n);

private:
    void _inicializarFotos(const Datos &datos);
    void _notificarCambio();
    void _agregarFotoALista(const QString &referencia, bool escrito);
    void repintar();
    void rehacerMiniaturas();
    void acomodarBotones();
    // Stores the photos off the UI thread; `listo` runs with their outcomes in order.
    void guardarEnHilo(const QList<FotosEntrantes::Entrada> &entradas,
                       std::function<void(const QList<FotosEntrantes::Salida> &)> listo);
    void agregarGuardadas(const QList<FotosEntrantes::Salida> &salidas, const QString &mensajeUna,
                          const QString &prefijoError);
    void resizeEvent(QResizeEvent *event) override;

    std::optional<qint64> m_productoId;
    QString m_clave;
    QString m_descripcion;
    std::function<void(const Rows &)> m_onFotosChanged;
    ListaFotos m_lista;
    bool m_cerrado = false;  // saved or discarded: nothing more to clean

    QLabel *m_titulo = nullptr;
    QLabel *m_conteo = nullptr;
    QLabel *m_subtitulo = nullptr;
    QGridLayout *m_botones = nullptr;
    QList<QPushButton *> m_listaBotones;
    QWidget *m_previa = nullptr;
    QStackedLayout *m_pilaPrevia = nullptr;
    ProductoImageView *m_vista = nullptr;
    QLabel *m_insignia = nullptr;
    QPushButton *m_hacerPrincipal = nullptr;
    QToolButton *m_completa = nullptr;
    QToolButton *m_eliminar = nullptr;
    QToolButton *m_anterior = nullptr;
    QToolButton *m_siguiente = nullptr;
    QScrollArea *m_tira = nullptr;
    QHBoxLayout *m_miniaturas = nullptr;
};
