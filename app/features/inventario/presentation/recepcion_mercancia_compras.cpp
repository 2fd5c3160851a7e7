// The goods reception's purchase files: the pick, the read off the UI thread, the column
// dialog, the known codes into lines, the new products and the CSV template.
#include "features/inventario/presentation/recepcion_mercancia_screen.h"

#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/database/importacion/importacion_db.h"
#include "core/hojas/archivo_elegido.h"
#include "core/platform/explorador_archivos.h"
#include "core/platform/file_selector_client.h"
#include "core/platform/printing_client.h"
#include "core/utils/app_paths.h"
#include "features/inventario/presentation/recepcion_mercancia_compras_dialogos.h"
#include "features/inventario/presentation/recepcion_mercancia_lineas.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace ComprasRecepcion;

namespace {
// Counts the lines flagged as doubtful; cargarCompra adds the result for the known codes and again
// for the newly created ones.
int comprasDudosas(const QList<AgregadoRecepcion> &agregados)
{
    return int(std::count_if(agregados.cbegin(), agregados.cend(), [](const AgregadoRecepcion &a) { return a.dudosa; }));
}
} // namespace

// Switches the body between its progress page, index 0, and its normal page, index 1. m_procesando
// covers only the stretches of work; m_cargandoCompra covers the whole load, including the time
// its dialogs are open.
void RecepcionMercanciaScreen::ponerProcesando(bool procesando)
{
    m_procesando = procesando;
    m_cuerpo->setCurrentIndex(procesando ? 0 : 1);
    refrescar();
}

void RecepcionMercanciaScreen::refrescarBotonesCompra()
{
    // Two loads never interleave, and no line arrives while a reception is applied.
    const bool libre = !m_procesando && !m_cargandoCompra;
    for (QPushButton *b : std::as_const(m_botonesCargar))
        b->setEnabled(libre && !m_aplicada);
    // The template button ignores m_aplicada because writing the template adds no line to the
    // reception.
    if (m_plantilla)
        m_plantilla->setEnabled(libre);
}

// Starts a load: picker, background read, column dialog, matching, then the new products if there
// are some. The steps hand over through callbacks, and terminarCompra has to be reached to release
// m_cargandoCompra, or the load buttons stay disabled.
void RecepcionMercanciaScreen::_importarDesdeArchivo()
{
    if (m_procesando || m_cargandoCompra || m_aplicada)
        return;
    // Set before the picker opens, so a second press while it is showing returns at the guard
    // above. The summary is cleared here too, because a load that ended in an error leaves its
    // counts behind.
    m_cargandoCompra = true;
    m_resumenCompra = {};
    refrescarBotonesCompra();
    FileSelectorClient::openFile(this, u"Selecciona el archivo de compra"_s,
                                 {{u"Hojas de cálculo"_s, {u"xlsx"_s, u"xls"_s, u"csv"_s}}},
                                 [this](std::optional<QString> ruta) {
                                     if (!ruta || ruta->isEmpty()) {
                                         terminarCompra(std::nullopt, false);
                                         return;
                                     }
                                     leerCompra(*ruta);
                                 });
}

void RecepcionMercanciaScreen::leerCompra(const QString &ruta)
{
    ponerProcesando(true);
    const QString nombre = QFileInfo(ruta).fileName();
    // Asks a read still running to stop before its source is replaced. Each read holds the token
    // of its own source, so stopping the old one does not touch the new one.
    if (m_paroLectura)
        m_paroLectura->request_stop();
    m_paroLectura = std::make_shared<std::stop_source>();
    const std::stop_token parar = m_paroLectura->get_token();
    Hojas::leerElegidoEnSegundoPlano(ruta, parar, this, [this, nombre](const Hojas::LecturaElegida &lectura) {
        if (lectura.vacio)
            terminarCompra(u"Exception: El archivo seleccionado está vacío."_s);
        else if (lectura.error)
            terminarCompra(*lectura.error);
        else
            compraLeida(nombre, lectura.filas);
    });
}

// Takes over when the rows have arrived. The first row is used as the header and the rest as data:
// a file of 11 rows gives 10 data rows, and the dialog previews the first two of them. A file with
// only a header passes with 0 data rows and an empty preview.
void RecepcionMercanciaScreen::compraLeida(const QString &nombre, const Hojas::Filas &filas)
{
    m_paroLectura.reset();
    if (filas.isEmpty()) {
        terminarCompra(u"Exception: El archivo no contiene filas o datos legibles."_s);
        return;
    }
    if (!isVisible()) {
        terminarCompra(std::nullopt, false); // the screen is no longer shown: no dialog
        return;
    }
    // Takes the progress page away while the user picks columns. m_cargandoCompra stays true, so
    // another load still cannot start.
    ponerProcesando(false);
    QStringList encabezados;
    for (const QString &celda : filas.constFirst())
        encabezados << Hojas::recortar(celda);
    const Mapeo propuesta = proponerColumnas(encabezados);
    // The callback keeps its own copy of the rows, since the reference received here may be gone
    // by the time the user answers.
    _mostrarDialogoMapeoColumnas(propuesta, nombre, encabezados, filas.mid(1, 2), int(filas.size() - 1),
                                 [this, filas](std::optional<Mapeo> mapeo) {
                                     if (!mapeo) {
                                         terminarCompra(std::nullopt, false);
                                         return;
                                     }
                                     cargarCompra(filas, *mapeo);
                                 });
}

void RecepcionMercanciaScreen::_mostrarDialogoMapeoColumnas(const Mapeo &propuesta, const QString &nombreArchivo,
                                                            const QStringList &encabezados,
                                                            const Hojas::Filas &vistaPrevia, int filasDatos,
                                                            std::function<void(std::optional<Mapeo>)> respuesta)
{
    auto *dialogo = new MapeoColumnasDialog(this, propuesta, nombreArchivo, encabezados, vistaPrevia, filasDatos);
    // finished comes after both accept and reject, so one connection covers both answers: the
    // mapping if accepted, nullopt otherwise. The mapping is read inside the handler, while the
    // dialog still exists.
    connect(dialogo, &QDialog::finished, this, [dialogo, respuesta](int resultado) {
        respuesta(resultado == QDialog::Accepted ? std::optional<Mapeo>(dialogo->mapeo()) : std::nullopt);
    });
    mostrarDialogo(dialogo);
}

void RecepcionMercanciaScreen::cargarCompra(const Hojas::Filas &filas, const Mapeo &mapeo)
{
    ponerProcesando(true);
    // One turn of the loop first, so the progress shows while the rows are matched.
    QTimer::singleShot(0, this, [this, filas, mapeo] {
        // Splits the rows into codes the catalogue has and codes it lacks. The known ones become
        // lines at once, so they stay in the reception even if the user then skips the new
        // products.
        const Emparejado emparejado = emparejar(leerFilas(filas, mapeo), m_datos.catalogo);
        m_modelo->agregarLote(emparejado.conocidas);
        m_resumenCompra.cargadas += int(emparejado.conocidas.size());
        m_resumenCompra.dudosas += comprasDudosas(emparejado.conocidas);
        if (emparejado.nuevas.isEmpty() || !isVisible()) {
            terminarCompra();
            return;
        }
        const QList<EntradaNueva> nuevas = emparejado.nuevas;
        // From here the load waits for the dialog's answer, and the summary keeps adding up across
        // it. With 8 known lines and 3 created products that all find their entry, cargadas goes
        // from 8 to 11.
        _mostrarDialogoAltaProductosNuevos(nuevas, [this, nuevas](bool creados) {
            if (creados) {
                // The products are in the catalogue now: their entries find them by code.
                _cargarDatosIniciales();
                const QList<AgregadoRecepcion> lineas = lineasDeNuevas(nuevas, m_datos.catalogo);
                m_modelo->agregarLote(lineas);
                m_resumenCompra.cargadas += int(lineas.size());
                m_resumenCompra.dudosas += comprasDudosas(lineas);
            }
            terminarCompra();
        });
    });
}

void RecepcionMercanciaScreen::_mostrarDialogoAltaProductosNuevos(const QList<EntradaNueva> &nuevas,
                                                                  std::function<void(bool)> respuesta)
{
    auto *dialogo = new AltaNuevosDialog(this, nuevas);
    // Skipping answers false, and the caller then ends the load with the known lines alone.
    connect(dialogo, &AltaNuevosDialog::omitir, this, [respuesta] { respuesta(false); });
    connect(dialogo, &AltaNuevosDialog::darDeAlta, this, [this, dialogo, nuevas, respuesta](double margen) {
        // After the disabled buttons have been drawn; the saves then run in one go.
        QTimer::singleShot(0, dialogo, [this, dialogo, nuevas, margen, respuesta] {
            // The order matters: save, close the dialog, then answer, because the answer reloads
            // the catalogue and looks the new codes up in it. True means the saves were attempted;
            // products that failed are counted in the summary by crearNuevas.
            crearNuevas(nuevas, margen);
            dialogo->accept();
            respuesta(true);
        });
    });
    mostrarDialogo(dialogo);
}

void RecepcionMercanciaScreen::crearNuevas(const QList<EntradaNueva> &nuevas, double margen)
{
    Rows productos;
    productos.reserve(nuevas.size());
    for (const EntradaNueva &n : nuevas)
        productos << filaProducto(n, margen);
    try {
        const AltasCompra altas = DatabaseHelper::instance().importacion().crearProductosCompra(productos);
        // Failures of single products do not throw; they come back as a count with a reason. The
        // first reason found is kept, while an exception below replaces it and counts the whole
        // batch: 5 new products give 5 failures.
        m_resumenCompra.fallidas += altas.fallidas;
        if (m_resumenCompra.motivo.isEmpty())
            m_resumenCompra.motivo = altas.motivo;
    } catch (const std::exception &error) {
        // The transaction itself failed: none of them was kept.
        m_resumenCompra.fallidas += int(nuevas.size());
        m_resumenCompra.motivo = mensajeParaUsuario(error);
    }
}

// Common exit of a load, whether it worked, failed or was cancelled. The flags are released before
// a message is shown, so the screen is usable again by then.
void RecepcionMercanciaScreen::terminarCompra(const std::optional<QString> &error, bool avisar)
{
    m_paroLectura.reset();
    m_cargandoCompra = false;
    ponerProcesando(false);
    if (error) {
        _mostrarMensaje(u"Error al leer el archivo: "_s + *error, true);
        return;
    }
    // Takes the totals and leaves an empty summary behind in one step, including when the load
    // ends silently.
    const Resumen r = std::exchange(m_resumenCompra, {});
    if (!avisar)
        return; // no file, or the columns cancelled: the load ends silently
    // Failed products set the second argument; the third needs neither failures nor doubtful
    // lines. With 12 lines loaded, 2 of them doubtful and none failed, both are false.
    _mostrarMensaje(mensajeFinal(r), r.fallidas > 0, r.fallidas == 0 && r.dudosas == 0);
}

// Tries the documents folder first and falls back to a save dialog when the folder or the write
// fails, so a read-only folder still leaves a way to get the template.
void RecepcionMercanciaScreen::_descargarPlantilla()
{
    if (m_procesando || m_cargandoCompra)
        return;
    const QByteArray bytes = plantilla();
    QString fallo;
    QString ruta;
    const QString carpeta = AppPaths::documentsDir();
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) {
        fallo = u"no hay carpeta de documentos"_s;
    } else {
        ruta = QDir(carpeta).filePath(kNombrePlantilla);
        // Written whole under a temporary name, then put in place of any older one.
        QSaveFile archivo(ruta);
        // The tests run in order and stop at the first failure. Without a successful commit the
        // target file is not replaced, so a short write leaves an older template intact.
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() || !archivo.commit())
            fallo = archivo.errorString();
    }
    if (fallo.isEmpty()) {
        if (!isVisible())
            return;
        auto *dialogo = new PlantillaDialog(this, QDir::toNativeSeparators(ruta));
        connect(dialogo, &PlantillaDialog::abrirCarpeta, this, [ruta] { ExploradorArchivos::mostrarArchivo(ruta); });
        mostrarDialogo(dialogo);
        return;
    }
    qWarning().noquote() << "No se pudo escribir la plantilla:" << fallo;
    // Here the user picks the destination. An ok result without a value gets no message, as
    // nothing was reported saved.
    PrintingClient::saveFile(this, bytes, kNombrePlantilla, [this](const SaveFileResult &resultado) {
        if (!resultado.ok)
            _mostrarMensaje(u"No se pudo generar la plantilla: "_s + resultado.error, true);
        else if (resultado.value)
            _mostrarMensaje(u"Plantilla descargada como archivo CSV."_s);
    });
}
