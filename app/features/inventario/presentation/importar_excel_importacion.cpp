// The import wizard's way from the mapping to the catalogue: the preview built from the
// file and the catalogue, the confirmation, the import on a worker thread with its own
// connection (progress, "Cancelar"), and the success dialog.
#include "features/inventario/presentation/importar_excel_dialogos.h"
#include "features/inventario/presentation/importar_excel_filas.h"
#include "features/inventario/presentation/importar_excel_screen.h"

#include "core/database/database_helper.h"
#include "core/database/importacion/importacion_db.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {
QString textoProgreso(int hechas, int total)
{
    return u"Importando %1 de %2 filas…"_s.arg(hechas).arg(total);
}
} // namespace

// Builds step 2 from the file's rows, the mapping and the catalogue index. It checks the required
// fields itself, whatever the state of the button that called it.
void ImportarExcelScreen::_generarVistaPrevia()
{
    if (_procesando)
        return;
    const QStringList faltan = _validarMapeoObligatorio();
    if (!faltan.isEmpty()) {
        SnackBar::show(this, u"Faltan columnas obligatorias: "_s + faltan.join(u", "_s), AppTheme::error());
        return;
    }
    _procesando = true;
    VistaPreviaImportacion::IndiceCatalogo indice;
    try {
        // The catalogue is read before the old preview is touched, so a database error leaves both
        // the preview and the current step as they were.
        indice = VistaPreviaImportacion::leerIndice(DatabaseHelper::instance().database());
    } catch (const DbError &e) {
        qWarning().noquote() << "Vista previa: catálogo" << e.message();
        _procesando = false;
        _build();
        SnackBar::show(this, u"Error al generar vista previa: "_s + e.message(), AppTheme::error());
        return;
    }
    // The model points into m_vista.filas, so it is detached before the assignment replaces that
    // list and gets the address again afterwards. Without this a view could read rows that are
    // gone.
    m_modeloFilas->reiniciar(nullptr);
    m_vista = VistaPreviaImportacion::generar(_filasDatos, _mapeoColumnas,
                                              {_modoImportacion, _modoPrecio, _margenGanancia, _redondearPrecios},
                                              indice);
    m_modeloFilas->reiniciar(&m_vista.filas);
    _pasoActual = 2;
    _procesando = false;
    _build();
}

// Writes nothing itself: open() returns at once and the import starts only from the dialog's
// accepted signal. With no valid rows the dialog never appears.
void ImportarExcelScreen::_ejecutarImportacion()
{
    if (_procesando)
        return;
    const int validas = m_vista.validas();
    if (validas <= 0) {
        SnackBar::show(this, u"No hay filas válidas para importar."_s, AppTheme::error(), 4000);
        return;
    }
    auto *dialogo = new ConfirmacionImportacionDialog(
        this, {validas, m_vista.totalNuevos, m_vista.totalActualizar, m_vista.totalErrores}, _modoImportacion);
    // No code here waits for the dialog or keeps it, so it has to delete itself on closing.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &QDialog::accepted, this, &ImportarExcelScreen::importar);
    dialogo->open();
}

void ImportarExcelScreen::importar()
{
    // Checked again because other work may have begun while the confirmation was open.
    if (_procesando)
        return;
    // A self-contained value that the task captures by copy, so the worker never reads the
    // screen's preview.
    const ImportacionCatalogo importacion =
        VistaPreviaImportacion::paraImportar(m_vista, _modoImportacion, _nombreArchivo.value_or(QString()));
    // Counted on the rows really handed over; the progress text and the success dialog both use
    // this number.
    const int validas = int(importacion.filas.size());
    QString ruta;
    try {
        // The file exists and is upgraded before a second connection writes it.
        DatabaseHelper::instance().database();
        ruta = DatabaseHelper::instance().databasePath();
    } catch (const DbError &e) {
        importacionFallida(e.message(), false);
        return;
    }
    _procesando = true;
    mostrarOcupado(textoProgreso(0, validas), true);
    _build();
    // Each run gets its own stop source, because a stop once requested cannot be withdrawn.
    m_paroImportacion = std::make_unique<std::stop_source>();
    const std::stop_token parar = m_paroImportacion->get_token();
    // Marks this run, so that a report still queued from another run is dropped when it arrives.
    const int numero = ++m_importacion;
    // The worker only carries this pointer. It is tested and used in the queued call, on the
    // application object's thread, where it is null if the screen has been destroyed.
    QPointer<ImportarExcelScreen> yo(this);
    QThreadPool::globalInstance()->start([yo, ruta, importacion, parar, numero, validas] {
        // The one way back from the worker: it queues an action that runs on the application's
        // thread if the screen still exists and still shows this run.
        const auto enPantalla = [yo, numero](std::function<void(ImportarExcelScreen *)> accion) {
            // Through the application object, which outlives every screen.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [yo, numero, accion = std::move(accion)] {
                    if (yo && yo->m_importacion == numero)
                        accion(yo.data());
                },
                Qt::QueuedConnection);
        };
        const auto progreso = [enPantalla](int hechas, int total) {
            enPantalla([hechas, total](ImportarExcelScreen *s) {
                // A progress report may already be queued when "Cancelar" is pressed. The disabled
                // button reveals that, and keeps the report from overwriting the cancelling text.
                if (s->m_importando && s->m_cancelarOcupado->isEnabled())
                    s->m_textoOcupado->setText(textoProgreso(hechas, total));
            });
        };
        // An exception that leaves a pool task would end the program, so these are caught here and
        // turned into reports to the screen.
        try {
            const ResultadoImportacion r = ImportacionDb::importarCatalogoAparte(ruta, importacion, progreso, parar);
            enPantalla([r, validas](ImportarExcelScreen *s) { s->importacionTerminada(r, validas); });
        } catch (const ImportacionCancelada &) {
            enPantalla([](ImportarExcelScreen *s) { s->importacionFallida({}, true); });
        } catch (const DbError &e) {
            qWarning().noquote() << "Importación:" << e.message();
            // The text is copied because the queued action runs after the exception object is
            // gone.
            const QString mensaje = e.message();
            enPantalla([mensaje](ImportarExcelScreen *s) { s->importacionFallida(mensaje, false); });
        } catch (const std::exception &e) {
            const QString mensaje = QString::fromUtf8(e.what());
            enPantalla([mensaje](ImportarExcelScreen *s) { s->importacionFallida(mensaje, false); });
        }
    });
}

// Only asks for the stop; the busy state stays until the worker reports. If the import finishes
// before it notices the request, importacionTerminada runs as usual.
void ImportarExcelScreen::cancelarImportacion()
{
    if (!m_importando || !m_paroImportacion)
        return;
    // The rollback takes its moment; the view waits for it with the button off.
    m_paroImportacion->request_stop();
    m_textoOcupado->setText(u"Cancelando importación…"_s);
    m_cancelarOcupado->setEnabled(false);
}

void ImportarExcelScreen::importacionTerminada(const ResultadoImportacion &resultado, int validas)
{
    Q_UNUSED(resultado)
    m_paroImportacion.reset();
    // The flags are cleared before _build so the screen is rebuilt as idle, and the dialog then
    // opens over the finished view.
    m_importando = false;
    _procesando = false;
    _build();
    mostrarExito(validas);
}

// Also called by importar before any worker starts, when the database cannot be opened; clearing
// the stop source and flags does no harm then. With `cancelada` set, `mensaje` is ignored.
void ImportarExcelScreen::importacionFallida(const QString &mensaje, bool cancelada)
{
    m_paroImportacion.reset();
    m_importando = false;
    _procesando = false;
    _build();
    SnackBar::show(this,
                   cancelada ? u"Importación cancelada: no se guardó ningún cambio."_s
                             : u"Error al guardar datos: "_s + mensaje,
                   AppTheme::error());
}

void ImportarExcelScreen::mostrarExito(int validas)
{
    QPointer<ImportarExcelScreen> yo(this);
    // Takes a factory instead of a finished screen, so the next screen is created only once a page
    // stack is found to receive it. The guarded pointer covers a button pressed after this screen
    // has gone.
    const auto reemplazar = [yo](auto crear) {
        if (!yo)
            return;
        if (PageStack *pila = PageStack::of(yo))
            pila->replace(crear());
    };
    auto *dialogo = new ExitoImportacionDialog(
        this, validas, [reemplazar] { reemplazar([] { return new InventarioHistorialScreen; }); },
        [reemplazar] { reemplazar([] { return new ProductosListScreen; }); });
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
