/*
 * Drives a three-step import wizard whose state lives in the screen's fields, while its widgets
 * are discarded and rebuilt from them by _build(). A stack holds a busy page and a main page, and
 * _procesando decides which one shows. Choosing a file starts a read on a pool thread, whose
 * result comes back through a queued call and ends in lecturaTerminada() or lecturaFallida(). The
 * counter m_lectura ties each result to its request, so an answer that arrives after a cancel is
 * dropped. Code that changes a step or the busy flag must set the fields first and call _build()
 * afterwards.
 */
#include "features/inventario/presentation/importar_excel_screen.h"

#include "core/database/database_helper.h"
#include "core/platform/file_selector_client.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/pagina_desplazable.h"
#include "core/widgets/pulsable.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/importar_excel_filas.h"
#include "hojas/archivo_elegido.h"
#include "hojas/lectura_archivo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the check icon of a finished step and the connector after it, so both match.
const QColor kVerdeHecho(0x16, 0xA3, 0x4A);

} // namespace

// Creates what lasts for the life of the screen: the bar, the two pages and the row model. The
// steps themselves come from _build(), which must run last because it needs the stack, the main
// column and the business type. The argument inicial has no effect; the wizard starts at step 0.
ImportarExcelScreen::ImportarExcelScreen(int inicial, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(inicial)
    setObjectName(u"importarExcelScreen"_s);
    // A subclass of QWidget does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#importarExcelScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(u"Importar Catálogo Masivo"_s, this);
    bar->setBackVisible(true);
    column->addWidget(bar);

    // The order in which pages are added matters: _build() selects them by index, 0 for the busy
    // page and 1 for the main one.
    m_cuerpo = new QStackedWidget(this);
    auto *ocupado = new QWidget(m_cuerpo);
    ocupado->setObjectName(u"procesandoImportacion"_s);
    auto *v = new QVBoxLayout(ocupado);
    v->addStretch(1);
    v->addWidget(new CirculoProgreso(40, ocupado), 0, Qt::AlignHCenter);
    v->addSpacing(14);
    m_textoOcupado = etiquetaTexto(u"Procesando datos del archivo..."_s, 15, 600, AppTheme::textoSecundario(), ocupado);
    m_textoOcupado->setObjectName(u"lblProcesando"_s);
    v->addWidget(m_textoOcupado, 0, Qt::AlignHCenter);
    v->addSpacing(10);
    m_cancelarOcupado = new QPushButton(u"Cancelar"_s, ocupado);
    m_cancelarOcupado->setObjectName(u"btnCancelarLectura"_s);
    m_cancelarOcupado->setCursor(Qt::PointingHandCursor);
    // One button serves both kinds of work, and m_importando, set by mostrarOcupado(), decides at
    // click time which one is cancelled.
    connect(m_cancelarOcupado, &QPushButton::clicked, this, [this] {
        if (m_importando)
            cancelarImportacion();
        else
            cancelarLectura();
    });
    v->addWidget(m_cancelarOcupado, 0, Qt::AlignHCenter);
    v->addStretch(2);
    m_cuerpo->addWidget(ocupado);

    m_principal = new QWidget(m_cuerpo);
    m_columnaPrincipal = new QVBoxLayout(m_principal);
    m_columnaPrincipal->setContentsMargins(0, 0, 0, 0);
    m_columnaPrincipal->setSpacing(0);
    m_cuerpo->addWidget(m_principal);
    column->addWidget(m_cuerpo, 1);

    // Owned by the screen and not by the preview step, so it outlasts each rebuild of the list
    // that shows it.
    m_modeloFilas = new FilasImportacionModelo(this);
    _pasoActual = 0;
    _cargarTipoNegocio();
    _build();
}

// The stop is only requested, not waited for, so closing the screen does not block. A result that
// still arrives finds the QPointer of leerArchivo() empty and is dropped.
ImportarExcelScreen::~ImportarExcelScreen()
{
    // A reading is dropped; an import under way still commits or rolls back by itself.
    if (m_paro)
        m_paro->request_stop();
}

// Prepares the busy page but does not show it: the caller also has to set _procesando and call
// _build(). The button is enabled each time, whatever state the last run left it in, and its
// object name follows the kind of work.
void ImportarExcelScreen::mostrarOcupado(const QString &texto, bool importando)
{
    m_importando = importando;
    m_textoOcupado->setText(texto);
    m_cancelarOcupado->setObjectName(importando ? u"btnCancelarImportacion"_s : u"btnCancelarLectura"_s);
    m_cancelarOcupado->setEnabled(true);
}

void ImportarExcelScreen::_cargarTipoNegocio()
{
    // The store answers "taller" when it cannot tell.
    _tipoNegocio = DatabaseHelper::instance().getTipoNegocio();
}

QLabel *ImportarExcelScreen::icono(const QString &nombre, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Iconos::pixmapPorNombre(nombre, size, color));
    label->setStyleSheet(u"background: transparent; border: none;"_s);
    return label;
}

bool ImportarExcelScreen::compacto() const
{
    return width() < kAnchoCompacto;
}

// Rebuilds only when the width crosses kAnchoCompacto, not on each pixel of a drag. While busy
// nothing is rebuilt, and m_compactoMostrado keeps its old value; the _build() that ends the work
// reads the width of that moment, so the change is not lost.
void ImportarExcelScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (compacto() != m_compactoMostrado && !_procesando)
        _build();
}

// Safe to call from a handler of the widgets it replaces, provided the handler touches none of
// them in a way that needs them to stay visible afterwards. While busy it only switches the page
// and leaves the current step as it is, hidden behind the busy page.
void ImportarExcelScreen::_build()
{
    m_cuerpo->setCurrentIndex(_procesando ? 0 : 1);
    if (_procesando)
        return;
    // Many calls come from a click inside the old step, so its widgets must live until that
    // handler returns; deleteLater() sees to it. Hidden widgets take no room in the layout, so the
    // new step does not share the space with them meanwhile.
    for (QWidget *viejo : {m_indicador, m_paso}) {
        if (viejo) {
            viejo->hide();
            viejo->deleteLater();
        }
    }
    // Cleared before the builders run, so that nothing recorded for the old step is taken as part
    // of the new one.
    m_selectores.clear();
    m_avisoFaltan = nullptr;
    m_textoFaltan = nullptr;
    m_vistaPrevia = nullptr;
    // Recorded next to the build it describes; resizeEvent() compares against it to tell whether
    // the layout on show still fits.
    m_compactoMostrado = compacto();
    m_indicador = _buildStepIndicator();
    m_columnaPrincipal->addWidget(m_indicador);
    m_paso = _buildPasoActualView();
    m_columnaPrincipal->addWidget(m_paso, 1);
}

void ImportarExcelScreen::irAPaso(int paso)
{
    _pasoActual = paso;
    _build();
}

// Any value other than 0 or 1 gives the preview, so irAPaso() needs no range check but also
// reports no wrong step.
QWidget *ImportarExcelScreen::_buildPasoActualView()
{
    if (_pasoActual == 0)
        return _buildPaso1SeleccionArchivo();
    if (_pasoActual == 1)
        return _buildPaso2MapeoColumnas();
    return _buildPaso3VistaPrevia();
}

QWidget *ImportarExcelScreen::_buildStepIndicator()
{
    const bool chico = compacto();
    auto *marco = new QWidget(m_principal);
    marco->setObjectName(u"indicadorPasos"_s);
    marco->setAttribute(Qt::WA_StyledBackground);
    marco->setStyleSheet(u"#indicadorPasos { background: white; border-bottom: 1px solid %1; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *centro = new QHBoxLayout(marco);
    centro->setContentsMargins(chico ? 10 : 16, 12, chico ? 10 : 16, 12);
    auto *fila = new QWidget(marco);
    fila->setMaximumWidth(kAnchoMaximo);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(_buildStepItem(0, u"1. Archivo"_s, u"description"_s));
    // The connectors have stretch 1 and the steps none, so the lines absorb the spare width.
    h->addWidget(_buildStepConnector(0, chico), 1);
    h->addWidget(_buildStepItem(1, chico ? u"2. Mapeo"_s : u"2. Mapeo Columnas"_s, u"alt_route"_s));
    h->addWidget(_buildStepConnector(1, chico), 1);
    h->addWidget(_buildStepItem(2, chico ? u"3. Previa"_s : u"3. Vista Previa"_s, u"checklist"_s));
    centro->addWidget(fila, 1);
    return marco;
}

QWidget *ImportarExcelScreen::_buildStepItem(int indice, const QString &etiqueta, const QString &icono)
{
    const bool hecho = indice < _pasoActual;
    const bool actual = indice == _pasoActual;
    auto *item = new Pulsable(m_principal);
    item->setObjectName(u"paso%1"_s.arg(indice));
    item->setStyleSheet(u"QFrame { background: transparent; border: none; }"_s);
    // Only finished steps get an action, so the indicator leads back but not forward: at step 2
    // items 0 and 1 respond, at step 0 none does. Going on has to pass through the steps
    // themselves.
    if (hecho) {
        item->setCursor(Qt::PointingHandCursor);
        item->setAccion([this, indice] { irAPaso(indice); });
    }
    auto *h = new QHBoxLayout(item);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(6);
    const QColor colorIcono = hecho ? kVerdeHecho : actual ? AppTheme::primario() : AppTheme::textoSugerencia();
    auto *marca = ImportarExcelScreen::icono(hecho ? u"check_circle"_s : icono, 20, colorIcono, item);
    marca->setObjectName(u"iconoPaso"_s);
    h->addWidget(marca);
    auto *texto = etiquetaTexto(etiqueta, 13, actual ? 700 : 500,
                                actual ? AppTheme::textoPrincipal() : AppTheme::textoSecundario(), item);
    texto->setObjectName(u"etiquetaPaso"_s);
    h->addWidget(texto);
    return item;
}

// The line counts as done once the step to its left is: at step 1 connector 0 is green and
// connector 1 is still grey. The parameter compacto hides the method of the same name, so the
// caller's value is the one used.
QWidget *ImportarExcelScreen::_buildStepConnector(int izquierdo, bool compacto)
{
    auto *caja = new QWidget(m_principal);
    caja->setObjectName(u"conector%1"_s.arg(izquierdo));
    auto *h = new QHBoxLayout(caja);
    const int margen = compacto ? 6 : 10;
    h->setContentsMargins(margen, 0, margen, 0);
    auto *linea = new QFrame(caja);
    linea->setFixedHeight(2);
    linea->setMinimumWidth(8);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(
        (izquierdo < _pasoActual ? kVerdeHecho : AppTheme::lineaFina()).name()));
    h->addWidget(linea);
    return caja;
}

QWidget *ImportarExcelScreen::_buildPaso1SeleccionArchivo()
{
    PaginaDesplazable pagina = paginaDesplazable(m_principal, u"PasoArchivo"_s, kAnchoMaximo);
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(12);

    auto *info = new QFrame(pagina.columna);
    info->setObjectName(u"infoImportacion"_s);
    info->setStyleSheet(u"QFrame#infoImportacion { background: #EFF6FF; border: 1px solid #BFDBFE; border-radius: 12px; }"_s);
    auto *hi = new QHBoxLayout(info);
    hi->setContentsMargins(14, 12, 14, 12);
    hi->setSpacing(12);
    hi->addWidget(Iconos::etiqueta(Icono::Informacion, 24, QColor(0x1D, 0x4E, 0xD8), info), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    textos->addWidget(etiquetaTexto(u"Importación Ágil y Segura"_s, 14, 700, QColor(0x1E, 0x3A, 0x8A), info));
    textos->addWidget(etiquetaTexto(u"Admite archivos .xlsx y .csv de Excel. En el siguiente paso podrás mapear cada "
                                    "encabezado y verificar que ningún precio se vaya en $0."_s,
                                    13, 500, QColor(0x1E, 0x40, 0xAF), info, true));
    hi->addLayout(textos, 1);
    v->addWidget(info);

    v->addSpacing(4);
    v->addWidget(etiquetaTexto(u"¿Qué acción deseas realizar con las existencias?"_s, 15, 700, AppTheme::textoPrincipal(),
                               pagina.columna, true));
    v->addWidget(_buildModoOption(ModoImportacion::reemplazar,
                                  u"Reemplazar existencias (Inventario inicial / Conteo físico)"_s,
                                  u"El número de piezas del archivo será la existencia exacta del producto. Recomendado "
                                  "para iniciar tu catálogo o hacer inventarios anuales."_s));
    v->addWidget(_buildModoOption(ModoImportacion::sumar, u"Sumar a la existencia actual (Recepción de compra)"_s,
                                  u"La cantidad del archivo se añadirá como entrada al stock existente. Recomendado para "
                                  "registrar pedidos y compras a distribuidores."_s));

    v->addSpacing(6);
    auto *area = new Pulsable([this] { _seleccionarArchivo(); }, pagina.columna);
    area->setObjectName(u"areaSeleccionArchivo"_s);
    area->setCursor(Qt::PointingHandCursor);
    area->setStyleSheet(u"QFrame#areaSeleccionArchivo { background: white; border: 2px dashed %1; border-radius: 16px; }"_s
                            .arg(AppTheme::secundario().name()));
    auto *va = new QVBoxLayout(area);
    va->setContentsMargins(20, 32, 20, 32);
    va->setSpacing(8);
    va->addWidget(icono(u"upload_file"_s, 56, AppTheme::secundario(), area), 0, Qt::AlignHCenter);
    auto *toca = etiquetaTexto(u"Toca aquí para seleccionar tu archivo Excel (.xlsx / .csv)"_s, 15, 700,
                               AppTheme::primario(), area, true);
    toca->setAlignment(Qt::AlignCenter);
    va->addWidget(toca);
    auto *compatible = etiquetaTexto(u"Compatible con Microsoft Excel, Google Sheets y LibreOffice"_s, 12, 500,
                                     AppTheme::textoSecundario(), area, true);
    compatible->setAlignment(Qt::AlignCenter);
    va->addWidget(compatible);
    v->addWidget(area);
    // Takes the height left over, so the content stays at the top of a tall window.
    v->addStretch(1);
    return pagina.scroll;
}

QWidget *ImportarExcelScreen::_buildModoOption(ModoImportacion modo, const QString &titulo, const QString &descripcion)
{
    const bool elegido = _modoImportacion == modo;
    // The choice is kept in the screen and the step is rebuilt to move the mark; the two options
    // are not linked to each other in any other way.
    auto *opcion = new Pulsable(
        [this, modo] {
            _modoImportacion = modo;
            _build();
        },
        m_principal);
    opcion->setObjectName(modo == ModoImportacion::reemplazar ? u"modoReemplazar"_s : u"modoSumar"_s);
    opcion->setProperty("elegido", elegido);
    opcion->setCursor(Qt::PointingHandCursor);
    // The selector reads objectName(), so the name must be set before this line.
    opcion->setStyleSheet(u"QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }"_s.arg(
        opcion->objectName(), elegido ? AppTheme::verdeClaro().name() : u"white"_s, elegido ? u"2"_s : u"1"_s,
        elegido ? AppTheme::primario().name() : AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(opcion);
    h->setContentsMargins(12, 12, 14, 12);
    h->setSpacing(10);
    auto *radio = icono(elegido ? u"radio_button_checked"_s : u"radio_button_unchecked"_s, 22,
                        elegido ? AppTheme::primario() : AppTheme::textoSugerencia(), opcion);
    radio->setObjectName(u"marcaRadio"_s);
    h->addWidget(radio, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    textos->addWidget(etiquetaTexto(titulo, 14, 700, AppTheme::textoPrincipal(), opcion, true));
    textos->addWidget(etiquetaTexto(descripcion, 12, 500, AppTheme::textoSecundario(), opcion, true));
    h->addLayout(textos, 1);
    return opcion;
}

// Turns the screen busy before the file dialog opens, so a second tap is ignored while the first
// request is pending. From here each way out has to clear _procesando and call _build(), or the
// busy page would stay.
void ImportarExcelScreen::_seleccionarArchivo()
{
    if (_procesando)
        return;
    _procesando = true;
    mostrarOcupado(u"Procesando datos del archivo..."_s, false);
    _build();
    // Identifies this request. If it is number 5 and the user cancels, cancelarLectura() raises
    // m_lectura to 6, and the dialog's late answer, still carrying 5, no longer matches.
    const int numero = ++m_lectura;
    FileSelectorClient::openFile(this, u"Selecciona tu archivo Excel o CSV"_s,
                                 {{u"Hojas de cálculo"_s, {u"xlsx"_s, u"xls"_s, u"csv"_s}}},
                                 [this, numero](std::optional<QString> ruta) {
                                     if (numero != m_lectura || !_procesando)
                                         return; // cancelled meanwhile
                                     // The dialog closed without a choice, so the screen returns
                                     // to its step with no message.
                                     if (!ruta || ruta->isEmpty()) {
                                         _procesando = false;
                                         _build();
                                         return;
                                     }
                                     leerArchivo(*ruta, numero);
                                 });
}

// Reads on a pool thread so the window keeps responding. The worker gets copies of all it needs
// and does not touch the screen; the fields change only in the queued call at the end.
void ImportarExcelScreen::leerArchivo(const QString &ruta, int numero)
{
    // Saved so that cancelarLectura() can put back the name that was there before this reading.
    m_nombreAnterior = _nombreArchivo;
    const QString nombre = QFileInfo(ruta).fileName();
    _nombreArchivo = nombre;
    // A stop_source cannot be reset once stopped, so each reading gets a fresh one.
    m_paro = std::make_unique<std::stop_source>();
    const std::stop_token parar = m_paro->get_token();
    QPointer<ImportarExcelScreen> yo(this);
    QThreadPool::globalInstance()->start([yo, ruta, nombre, parar, numero] {
        // Shared pointers carry the rows and the error from the worker to the queued call without
        // copying the table; an empty optional means success.
        auto filas = std::make_shared<Hojas::Filas>();
        auto error = std::make_shared<std::optional<QString>>();
        // No exception may leave the worker, because nothing on a pool thread would catch it. A
        // cancelled reading posts nothing, as whoever asked for the stop has already dealt with
        // the screen; the other failures become a text to show.
        try {
            *filas = Hojas::leerArchivo(nombre, Hojas::leerArchivoElegido(ruta), parar);
        } catch (const Hojas::LecturaCancelada &) {
            return;
        } catch (const Hojas::ErrorHoja &e) {
            *error = e.mensaje();
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
        }
        // Posted to the application object and not to the screen, which may be gone by now. It
        // runs on the application's thread, where yo can be checked and used without the screen
        // being destroyed in between.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, filas, error, numero] {
                if (!yo || yo->m_lectura != numero || !yo->_procesando)
                    return; // closed or cancelled meanwhile
                if (*error)
                    yo->lecturaFallida(**error);
                else
                    yo->lecturaTerminada(*filas);
            },
            Qt::QueuedConnection);
    });
}

void ImportarExcelScreen::cancelarLectura()
{
    if (!_procesando)
        return;
    // m_paro exists only once a file has been chosen. While the dialog is still open the name has
    // not been changed yet, so there is nothing to stop or restore.
    if (m_paro) {
        m_paro->request_stop();
        m_paro.reset();
        _nombreArchivo = m_nombreAnterior;
    }
    // Voids the answer still on its way from the dialog or the worker, which may have finished
    // before it saw the stop request.
    ++m_lectura;
    _procesando = false;
    _build();
}

void ImportarExcelScreen::lecturaTerminada(const Hojas::Filas &filas)
{
    m_paro.reset();
    // A file without rows is treated as a failed reading, which also protects constFirst() below.
    if (filas.isEmpty()) {
        lecturaFallida(u"Exception: El archivo no contiene filas o datos legibles."_s);
        return;
    }
    QStringList encabezados;
    for (const QString &celda : filas.constFirst())
        encabezados << Hojas::recortar(celda);
    _encabezados = encabezados;
    // The first row gives the headings and the rest the data: three rows read leave two here. A
    // file with headings alone leaves none and still goes on to the mapping.
    _filasDatos = filas.mid(1);
    // Needs _encabezados already replaced, since the columns are matched against the new headings.
    _autoMapearColumnas();
    _pasoActual = 1;
    // Cleared before _build(), which would otherwise stay on the busy page and not build the
    // mapping step.
    _procesando = false;
    _build();
}

// _pasoActual is not touched, so the user returns to the step the reading started from. The
// message comes after _build(), once the main page is back.
void ImportarExcelScreen::lecturaFallida(const QString &mensaje)
{
    m_paro.reset();
    _procesando = false;
    _build();
    SnackBar::show(this, u"Error al procesar archivo: "_s + mensaje, AppTheme::error());
}

// Overwrites the whole mapping, including what was chosen by hand. The price mode goes in as well,
// so the result belongs to the mode in force at the time of the call.
void ImportarExcelScreen::_autoMapearColumnas()
{
    _mapeoColumnas = ImportacionMapeo::autoMapearColumnas(_encabezados, _modoPrecio);
}

// Reads the mapping and the price mode without changing them, so the answer holds only until
// either one changes.
QStringList ImportarExcelScreen::_validarMapeoObligatorio() const
{
    return ImportacionMapeo::validarMapeoObligatorio(_mapeoColumnas, _modoPrecio);
}
