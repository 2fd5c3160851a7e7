#pragma once

#include "services/backup_manager_service.h"
#include "services/google_drive_service.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

class AppBar;
class QBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Everything about backups: the business's cloud folder and its restore points, a backup
// now, the automatic backup at the cash cut, the local export and the restore from a file.
// The slow work runs off the UI thread; while it runs every start button is disabled.
class RespaldosNubeScreen : public QWidget {
    Q_OBJECT
public:
    explicit RespaldosNubeScreen(QWidget *parent = nullptr);

    // Tests read the state.
    bool cargando() const { return _cargando; }
    bool ocupado() const { return _subiendo || _restaurando || _exportando; }
    QString mensajeEstado() const { return _mensajeEstado; }
    QList<GoogleDriveFileModel> respaldos() const { return _respaldos; }
    QString errorLista() const { return _errorLista; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarDatos();
    void _crearRespaldoNubeAhora();
    void _conectarCuenta();
    void _confirmarYRestaurar(const GoogleDriveFileModel &archivo);
    void _restaurarDesdeArchivoLocal();
    void _exportarRespaldoLocal();
    void _setAutoRespaldo(bool activo);
    // Fills the copy from the package, asks again when rows cannot go in, and swaps it in.
    void _restaurarPaquete(const QString &archivo, bool desdeNube, bool borrarAlTerminar);
    void _terminarRestauracion(const RestauracionPreparada &preparada, bool desdeNube);
    void _fallo(const QString &prefijo, const QString &error);
    void _avance(int porcentaje);

    // The page, built again from the state after every change.
    void _render();
    QWidget *_buildPanelNegocio(QWidget *parent);
    QWidget *_buildEstado(QWidget *parent);
    QWidget *_buildSeccionPuntosNube(QWidget *parent);
    QWidget *_buildTarjetaPunto(const GoogleDriveFileModel &archivo, int indice, QWidget *parent);
    QWidget *_buildSeccionAutomatizacion(QWidget *parent);
    QWidget *_buildSeccionLocal(QWidget *parent);
    void _ajustarAnchos();
    QString _fecha(const QDateTime &momento) const;

    bool _cargando = true;
    bool _subiendo = false;
    bool _restaurando = false;
    bool _exportando = false;
    QString _mensajeEstado;
    int _porcentaje = -1;
    QString _nombreCarpeta;
    QString _cloudBackupId;
    std::optional<QDateTime> _ultimoRespaldo;
    bool _autoRespaldoCorte = true;
    QList<GoogleDriveFileModel> _respaldos;
    QString _errorCarga;  // a failed read of the screen's own data, shown even when idle
    QString _errorLista;  // why the cloud list could not be read
    bool _sinNube = false; // no client or no account: the list is not asked for
    int _cargaSerie = 0;

    AppBar *m_appBar = nullptr;
    QToolButton *m_refrescar = nullptr;
    QStackedWidget *m_vistas = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QList<QBoxLayout *> m_filasAnchas; // rows that stack below a width
    QLabel *m_tituloPuntos = nullptr;
    QBoxLayout *m_cabeceraPuntos = nullptr;
};
