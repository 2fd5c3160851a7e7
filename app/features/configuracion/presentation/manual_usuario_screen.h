#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class EtiquetaElidida;
class QBuffer;
class QLabel;
class QNetworkAccessManager;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The user manual, pushed over the shell. Every opening downloads the newest copy and falls
// back to the one packaged with the assets; either is also kept in the temporary folder so
// the system's PDF viewer can open it.
class ManualUsuarioScreen : public QWidget {
    Q_OBJECT
public:
    // Also the name of the temporary copy, of print jobs and of saved copies.
    static constexpr auto kNombreDocumento = "Manual_de_Usuario_Ravelto_Tienda_Taller.pdf";
    static constexpr auto kRutaDescarga = "/descargas/Manual_de_Usuario_Ravelto_Tienda_Taller.pdf";
    static constexpr int kTiempoLimiteMs = 12000;
    static constexpr int kAnchoMaximoPagina = 820;
    static constexpr int kAnchoAngosto = 640;

    explicit ManualUsuarioScreen(QWidget *parent = nullptr);
    ~ManualUsuarioScreen() override;

    // The download address, without the time-stamp query.
    static QUrl direccionDescarga();
    static QString rutaTemporal();
    static QString rutaCopiaEmpaquetada();

    // Opens the download address in the browser (or whatever program is registered for
    // it); `done` gets false when that failed, and only while `context` lives.
    static void abrirEnNavegadorOVisor(QObject *context, std::function<void(bool)> done);

    // Tests serve the manual from a loopback server and wait less; a null URL and 0 restore.
    static void setDireccionParaPruebas(const QUrl &url);
    static void setTiempoLimiteParaPruebas(int ms);

    bool cargando() const { return _cargando; }
    bool error() const { return _error; }
    bool esCopiaLocal() const { return _esCopiaLocal; }
    std::optional<QByteArray> pdfBytes() const { return _pdfBytes; }
    std::optional<QString> rutaLocal() const { return _rutaLocal; }

    void _cargarManual();
    void _abrirEnNavegador();
    void _abrirArchivoLocalConVisorWindows();

Q_SIGNALS:
    // A load ended while the screen was shown (ready or failed).
    void cargaTerminada();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *construirBarra();
    QWidget *construirCargando();
    QWidget *construirLista();
    QWidget *construirVisor();
    QWidget *construirNoVisible();
    QWidget *construirFallida();

    void _guardarTemporalLocal(const QByteArray &bytes);
    void _terminarDescarga(const QByteArray &cuerpo, int status, bool ok);
    void _usarCopiaEmpaquetada();
    void _mostrarManual(const QByteArray &bytes, bool esCopiaLocal);
    void _cargarEnVisor(const QByteArray &bytes);
    void _redibujar();
    void _ajustarAnchoPaginas();
    void _imprimir();
    void _guardarCopia();
    // False once the page stack let go of the screen: late results are dropped then.
    bool _sigueMostrada();

    std::optional<QByteArray> _pdfBytes;
    bool _cargando = true;
    bool _error = false;
    bool _esCopiaLocal = false;
    std::optional<QString> _rutaLocal;

    QNetworkAccessManager *m_http = nullptr;
    QPdfDocument *m_documento = nullptr;
    QBuffer *m_bufer = nullptr;

    EtiquetaElidida *m_subtitulo = nullptr;
    QList<QPushButton *> m_botonesConTexto;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_vistaCargando = nullptr;
    QWidget *m_vistaLista = nullptr;
    QWidget *m_vistaFallida = nullptr;
    QLabel *m_marcaEstado = nullptr;
    QLabel *m_textoEstado = nullptr;
    QWidget *m_barraEstado = nullptr;
    QPushButton *m_btnLector = nullptr;
    QStackedWidget *m_zonaVisor = nullptr;
    QWidget *m_panelVisor = nullptr;
    QWidget *m_noVisible = nullptr;
    QPdfView *m_visor = nullptr;
    QWidget *m_preparando = nullptr;
};
