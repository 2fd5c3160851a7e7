/*
 * Drives the backup page: loads the business data and the cloud list, and runs the cloud backup,
 * the restores and the local export through service calls that answer in callbacks. A job sets its
 * busy flag, message and percentage, then calls _render(), and must clear the flag on each way out
 * or the start buttons stay disabled. Both restores meet in _restaurarPaquete(), which prepares
 * the data, asks again if it does not fit, and hands it to _terminarRestauracion() to apply. Loads
 * are numbered by _cargaSerie so that a late answer cannot overwrite a newer one.
 */
#include "features/configuracion/presentation/respaldos_nube_screen.h"

#include "platform/file_selector_client.h"
#include "platform/printing_client.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/iconos.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kVerdeOscuro(0x0B, 0x46, 0x33);
const QString kRestaurandoNube = u"Descargando respaldo desde la Nube y restaurando tablas..."_s;
const QString kRestaurandoLocal = u"Restaurando base de datos desde archivo local..."_s;
} // namespace

// Builds the fixed frame once: the app bar, the waiting view and the empty scroll page. The
// sections inside the page come later, from _render().
RespaldosNubeScreen::RespaldosNubeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"respaldosNubeScreen"_s);
    fondoDePagina(this);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_appBar = new AppBar(u"Respaldos en la Nube"_s, this);
    m_appBar->setBackVisible(true);
    m_refrescar = new QToolButton(m_appBar);
    m_refrescar->setObjectName(u"botonActualizar"_s);
    m_refrescar->setToolTip(u"Actualizar lista de la Nube"_s);
    m_refrescar->setIcon(QIcon(Iconos::pixmapPorNombre(u"refresh"_s, 24, AppTheme::textoPrincipal())));
    m_refrescar->setAutoRaise(true);
    connect(m_refrescar, &QToolButton::clicked, this, [this] { _cargarDatos(); });
    m_appBar->addAction(m_refrescar);
    v->addWidget(m_appBar);

    m_vistas = new QStackedWidget(this);
    auto *carga = new QWidget(m_vistas);
    auto *cv = new QVBoxLayout(carga);
    cv->addStretch();
    cv->addWidget(new CirculoProgreso(36, carga), 0, Qt::AlignHCenter);
    auto *texto = new QLabel(u"Conectando con la Nube..."_s, carga);
    texto->setObjectName(u"textoCargando"_s);
    texto->setStyleSheet(AppTheme::css(14, 500, AppTheme::textoSecundario()));
    cv->addWidget(texto, 0, Qt::AlignHCenter);
    cv->addStretch();
    // The order of insertion matters: the waiting view becomes index 0 and the scroll page index
    // 1, and _render() switches between them by those numbers.
    m_vistas->addWidget(carga);

    const PaginaDesplazable pagina = paginaDesplazable(m_vistas, u"Respaldos"_s, 900);
    // The names cross here: m_contenido is the widget that the sections take as parent, while
    // m_columna is the layout they are added to. The 900 passed above is also the cap that
    // _ajustarAnchos() puts on the column width.
    m_contenido = pagina.columna;
    m_columna = pagina.contenido;
    m_columna->setSpacing(20);
    m_vistas->addWidget(pagina.scroll);
    v->addWidget(m_vistas, 1);

    // Has to come last, because it calls _render() at once, and that uses m_refrescar, m_vistas
    // and m_columna.
    _cargarDatos();
}

// Reads the local settings first, then asks for the cloud list. It ends in one of three ways: a
// failed read, no cloud available, or the answer of the list request. Each of them clears
// _cargando and renders again.
void RespaldosNubeScreen::_cargarDatos()
{
    _cargando = true;
    _mensajeEstado = u"Conectando con la Nube..."_s;
    _render();
    // The number goes up before anything can return early, so even a load that ends without asking
    // the cloud makes older pending answers stale. The refresh button stays enabled during a load,
    // so two can overlap: with loads 1 and 2 running, the answer to 1 finds _cargaSerie at 2 and
    // is dropped.
    const int serie = ++_cargaSerie;
    try {
        _nombreCarpeta = BackupManagerService::getNombreCarpetaNegocio();
        _cloudBackupId = BackupManagerService::getCloudBackupId();
        _ultimoRespaldo = BackupManagerService::getUltimoRespaldoFecha();
        _autoRespaldoCorte = BackupManagerService::isAutoRespaldoCorteActivo();
        // Reached only when all four reads went through, so an earlier error stays on the page
        // until a load succeeds.
        _errorCarga.clear();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Respaldos: carga" << QString::fromUtf8(error.what());
        // The list in _respaldos is left as it was; only the error text is added above the
        // sections.
        _errorCarga = u"Error de conexión: no se pudieron leer los datos del negocio."_s;
        _cargando = false;
        _mensajeEstado.clear();
        _render();
        return;
    }
    // An empty text means the cloud can be used. Otherwise the text is the reason, kept in
    // _errorLista and shown in the business panel instead of as a failed listing.
    const QString sinNube = GoogleDriveService::motivoSinNube();
    _sinNube = !sinNube.isEmpty();
    if (_sinNube) {
        _respaldos.clear();
        _errorLista = sinNube;
        _cargando = false;
        _mensajeEstado.clear();
        _render();
        return;
    }
    BackupManagerService::obtenerRespaldosDisponibles(
        this, [this, serie](const std::optional<QList<GoogleDriveFileModel>> &lista, const QString &error) {
            if (serie != _cargaSerie)
                return; // a newer load took over
            if (lista) {
                // List and error are set as a pair: a good list clears the error and a failure
                // empties the list, so restore points from an earlier load are not shown beside a
                // new error.
                _respaldos = *lista;
                _errorLista.clear();
            } else {
                qDebug().noquote() << "Aviso: No se pudo conectar a la Nube o carpeta vacía:" << error;
                _respaldos.clear();
                _errorLista = error;
            }
            _cargando = false;
            _mensajeEstado.clear();
            _render();
        });
}

// Changes the text of the existing status label instead of rebuilding the page for each step. The
// value is also stored, so that a later _render() shows the same figure. A negative value hides
// the percentage; 42 gives the message followed by " (42 %)".
void RespaldosNubeScreen::_avance(int porcentaje)
{
    _porcentaje = porcentaje;
    if (auto *barra = findChild<QLabel *>(u"textoEstado"_s))
        barra->setText(_mensajeEstado + (porcentaje >= 0 ? u" (%1 %)"_s.arg(porcentaje) : QString()));
}

void RespaldosNubeScreen::_fallo(const QString &prefijo, const QString &error)
{
    SnackBar::show(this, prefijo + error, AppTheme::error(), 5000);
}

void RespaldosNubeScreen::_crearRespaldoNubeAhora()
{
    if (ocupado())
        return;
    // Flag, message and percentage are set before _render(), which reads them to disable the
    // buttons and add the status box. The -1 wipes the figure left by an earlier job.
    _subiendo = true;
    _mensajeEstado = u"Generando paquete seguro y respaldando en la Nube..."_s;
    _porcentaje = -1;
    _render();
    BackupManagerService::subirRespaldoANube(
        this, u"Respaldo Manual"_s,
        [this](const std::optional<GoogleDriveFileModel> &subido, const QString &error) {
            // Cleared before either branch, since both render and would otherwise draw the page as
            // still busy.
            _subiendo = false;
            _mensajeEstado.clear();
            if (!subido) {
                _render();
                return _fallo(u"Error al respaldar en la nube: "_s, error);
            }
            // The list is asked for again rather than adding the new file by hand, so the last
            // backup date is refreshed too.
            _cargarDatos();
            SnackBar::show(this,
                           u"🎉 ¡Respaldo \"%1\" guardado exitosamente en la Nube! (%2)"_s.arg(subido->name,
                                                                                           subido->sizeHuman()),
                           kVerdeOscuro, 4000, Iconos::glifo(Icono::NubeLista));
        },
        [this](int p) { _avance(p); });
}

// Sets no busy flag, so ocupado() stays false while the authorisation is pending. A successful
// answer reloads everything, which also works out _sinNube again and with it the button of the
// panel.
void RespaldosNubeScreen::_conectarCuenta()
{
    if (ocupado())
        return;
    GoogleDriveService::conectarCuenta(this, [this](const std::optional<bool> &ok, const QString &error) {
        if (!ok)
            return _fallo(u"No se pudo conectar la cuenta: "_s, error);
        SnackBar::show(this, u"Cuenta de Google Drive conectada."_s, kVerdeOscuro, 4000);
        _cargarDatos();
    });
    SnackBar::show(this, u"Autoriza la cuenta del negocio en el navegador y vuelve aquí."_s, kVerdeOscuro, 6000);
}

void RespaldosNubeScreen::_confirmarYRestaurar(const GoogleDriveFileModel &archivo)
{
    if (ocupado())
        return;
    // The three values go into a single arg() call, which replaces them in one pass, so a "%2"
    // inside a file name is not taken for a placeholder.
    QString texto = u"Estás a punto de restaurar el respaldo:\n\n%1\n📅 Fecha: %2 • Tamaño: %3"_s.arg(
        archivo.name, _fecha(archivo.createdTime.toLocalTime()), archivo.sizeHuman());
    if (archivo.description && !archivo.description->isEmpty())
        texto += u'\n' + *archivo.description;
    texto += u"\n\nLos datos actuales de esta máquina se reemplazarán por los contenidos en este respaldo."_s;
    if (!Confirmacion::preguntar(this, {u"¿Restaurar este punto?"_s, texto, u"Cancelar"_s, u"Sí, Restaurar Ahora"_s,
                                        QString(), true}))
        return;
    // Stays set across the download, the preparation and the final step; _restaurarPaquete() takes
    // it over on success and clears it.
    _restaurando = true;
    _mensajeEstado = kRestaurandoNube;
    _porcentaje = -1;
    _render();
    BackupManagerService::descargarRespaldoNube(this, archivo.id, [this](const std::optional<QString> &ruta,
                                                                         const QString &error) {
        if (!ruta) {
            _restaurando = false;
            _mensajeEstado.clear();
            _render();
            return _fallo(u"Error al restaurar: "_s, error);
        }
        // The first true selects the cloud wording, the second has the downloaded copy deleted
        // once it has been read.
        _restaurarPaquete(*ruta, true, true);
    });
}

void RespaldosNubeScreen::_restaurarDesdeArchivoLocal()
{
    if (ocupado())
        return;
    FileSelectorClient::openFile(this, u"Restaurar desde Archivo"_s, {}, [this](const std::optional<QString> &ruta) {
        // The busy check is repeated because the selector answers through a callback, and another
        // job may have started since the first check.
        if (!ruta || ruta->isEmpty() || ocupado())
            return;
        // QFileInfo reports size 0 for a file that does not exist, so this covers a missing file
        // as well as an empty one.
        if (QFileInfo(*ruta).size() <= 0)
            return _fallo(u"Error al restaurar archivo: "_s, u"No se pudieron leer los bytes del archivo seleccionado."_s);
        ContenidoPaquete contenido;
        try {
            contenido = BackupManagerService::leerContenido(*ruta);
        } catch (const RespaldoError &e) {
            return _fallo(u"Error al restaurar archivo: "_s, e.mensaje());
        }
        // The local restore asks as the cloud one does, from what the package says of itself.
        const QVariantMap &m = contenido.manifest;
        QString texto = contenido.tieneManifest
                            ? u"Estás a punto de restaurar el respaldo:\n\n🏪 Negocio: %1\n📅 Fecha: %2\n📝 Motivo: %3"_s.arg(
                                  m.value(u"negocio_nombre"_s).toString(), m.value(u"fecha_humana"_s).toString(),
                                  m.value(u"motivo"_s).toString())
                            : u"Este archivo no trae la descripción del respaldo (negocio, fecha y motivo)."_s;
        // Only a notice inside the question: a package from another installation can still be
        // restored if the user accepts.
        if (contenido.deOtraInstalacion)
            texto += u"\n\n⚠️ Este respaldo se hizo en otra instalación (%1), no en esta (%2)."_s.arg(
                m.value(u"cloud_backup_id"_s).toString(), _cloudBackupId);
        texto += u"\n\nLos datos actuales de esta máquina se reemplazarán por los contenidos en este respaldo."_s;
        if (!Confirmacion::preguntar(this, {u"¿Restaurar este respaldo?"_s, texto, u"Cancelar"_s,
                                            u"Sí, Restaurar Ahora"_s, QString(), true}))
            return;
        _restaurando = true;
        _mensajeEstado = kRestaurandoLocal;
        _porcentaje = -1;
        _render();
        // Here the last argument is false because the file belongs to the user and must survive
        // the restore.
        _restaurarPaquete(*ruta, false, false);
    });
}

// Expects _restaurando and the message to be set by the caller. A failed preparation, a refusal
// and a RespaldoError each reset them here; on success _terminarRestauracion() does it.
void RespaldosNubeScreen::_restaurarPaquete(const QString &archivo, bool desdeNube, bool borrarAlTerminar)
{
    const QString prefijo = desdeNube ? u"Error al restaurar: "_s : u"Error al restaurar archivo: "_s;
    BackupManagerService::prepararRestauracion(
        this, archivo,
        [this, archivo, desdeNube, borrarAlTerminar, prefijo](const std::optional<RestauracionPreparada> &preparada,
                                                              const QString &error) {
            // Done before looking at the result, so the downloaded copy goes away on failure too.
            // The later steps work from the prepared data, not from this file.
            if (borrarAlTerminar)
                QFile::remove(archivo);
            if (!preparada) {
                _restaurando = false;
                _mensajeEstado.clear();
                _render();
                return _fallo(prefijo, error);
            }
            if (preparada->requiereConfirmacion()) {
                QStringList lineas;
                // One line per table with rows that do not fit: an entry "ventas" with 3 reads "•
                // ventas: 3 filas no se pueden restaurar". Tables absent from the package share
                // one further line.
                for (auto it = preparada->omitidasPorTabla.cbegin(); it != preparada->omitidasPorTabla.cend(); ++it)
                    lineas << u"• %1: %2 filas no se pueden restaurar"_s.arg(it.key()).arg(it.value());
                if (!preparada->tablasFaltantes.isEmpty())
                    lineas << u"• El respaldo no trae: %1 (se quedan como están)"_s.arg(
                        preparada->tablasFaltantes.join(u", "_s));
                const bool seguir = Confirmacion::preguntar(
                    this, {u"El respaldo no coincide del todo"_s,
                           u"Este respaldo no se puede restaurar completo:\n\n"_s + lineas.join(u'\n') +
                               u"\n\n¿Restaurar de todos modos lo que sí coincide?"_s,
                           u"Cancelar"_s, u"Restaurar de todos modos"_s, QString(), true});
                if (!seguir) {
                    // A prepared restore that will not be applied has to be handed back to the
                    // service, here and in the catch below.
                    BackupManagerService::descartarRestauracion(*preparada);
                    _restaurando = false;
                    _mensajeEstado.clear();
                    _render();
                    return;
                }
            }
            try {
                _terminarRestauracion(*preparada, desdeNube);
            } catch (const RespaldoError &e) {
                BackupManagerService::descartarRestauracion(*preparada);
                _restaurando = false;
                _mensajeEstado.clear();
                _render();
                _fallo(prefijo, e.mensaje());
            }
        },
        [this](int p) { _avance(p); });
}

void RespaldosNubeScreen::_terminarRestauracion(const RestauracionPreparada &preparada, bool desdeNube)
{
    // Comes before the flags are touched: if it throws, nothing has been reported as done and the
    // caller's catch resets the state.
    const Row resultado = BackupManagerService::aplicarRestauracion(preparada);
    _restaurando = false;
    _mensajeEstado.clear();
    if (desdeNube) {
        // What was restored, counted in the database, not what the manifest claims.
        const QVariantMap conteo = resultado.value(u"conteo_por_tabla"_s).toMap();
        QString texto = u"Todos tus datos se han recuperado con éxito desde la nube:"_s;
        // This key only decides whether the breakdown is shown; the figures come from conteo. A
        // table missing there counts as 0, because toInt() on an invalid QVariant gives 0.
        if (resultado.contains(u"estadisticas"_s))
            texto += u"\n\n📦 Catálogo de Productos: %1 artículos\n👥 Clientes Registrados: %2 clientes\n"
                     "💳 Ventas e Historial: %3 tickets\n🛠️ Órdenes de Servicio: %4 órdenes"_s
                         .arg(conteo.value(u"productos"_s).toInt())
                         .arg(conteo.value(u"clientes"_s).toInt())
                         .arg(conteo.value(u"ventas"_s).toInt())
                         .arg(conteo.value(u"ordenes_servicio"_s).toInt());
        Confirmacion::avisar(this, u"¡Restauración Exitosa!"_s, texto, u"Entendido"_s);
        _cargarDatos();
    } else {
        _cargarDatos();
        SnackBar::show(this, u"🎉 ¡Restauración local completada con éxito!"_s, kVerdeOscuro, 4000);
    }
}

void RespaldosNubeScreen::_exportarRespaldoLocal()
{
    if (ocupado())
        return;
    _exportando = true;
    _mensajeEstado = u"Generando paquete de respaldo..."_s;
    _porcentaje = -1;
    _render();
    BackupManagerService::generarPaqueteRespaldo(
        this, u"Copia Local USB"_s,
        [this](const std::optional<BackupPackageResult> &paquete, const QString &error) {
            // Shared by the failure exits and the save callback, which keeps its own copy because
            // it may run after this one has returned.
            const auto terminar = [this] {
                _exportando = false;
                _mensajeEstado.clear();
                _render();
            };
            if (!paquete) {
                terminar();
                return _fallo(u"Error al exportar: "_s, error);
            }
            QByteArray bytes;
            try {
                bytes = paquete->bytes();
            } catch (const RespaldoError &e) {
                QFile::remove(paquete->archivo);
                terminar();
                return _fallo(u"Error al exportar: "_s, e.mensaje());
            }
            // The package is in memory by now, so its file is removed before the save dialog opens
            // and nothing stays behind if the user cancels. _exportando remains set until the
            // dialog answers.
            QFile::remove(paquete->archivo);
            const QString nombre = paquete->fileName;
            PrintingClient::saveFile(this, bytes, nombre, [this, nombre, terminar](const SaveFileResult &r) {
                terminar();
                if (!r.ok)
                    return _fallo(u"Error al exportar: "_s, r.error);
                if (!r.value)
                    return; // the user cancelled the save dialog
                SnackBar::show(this, u"💾 Archivo \"%1\" generado listo para guardar en USB o disco duro."_s.arg(nombre),
                               kVerdeOscuro, 4000);
            });
        },
        [this](int p) { _avance(p); });
}

void RespaldosNubeScreen::_setAutoRespaldo(bool activo)
{
    try {
        BackupManagerService::setAutoRespaldoCorteActivo(activo);
        // Follows the service call on purpose: if saving throws, the field keeps its old value and
        // the _render() below draws the checkbox back in its former position.
        _autoRespaldoCorte = activo;
    } catch (const std::exception &) {
        _fallo(u"No se pudo guardar el ajuste: "_s, u"el disco no aceptó el cambio."_s);
    }
    _render();
}

QString RespaldosNubeScreen::_fecha(const QDateTime &momento) const
{
    // With AP in the format, hh runs on the 12-hour clock: 5 March 2025 at 14:07 gives "05/03/2025
    // 02:07 PM". No time zone is converted here, so the callers pass cloud times through
    // toLocalTime() first.
    return momento.toString(u"dd/MM/yyyy hh:mm AP"_s);
}
