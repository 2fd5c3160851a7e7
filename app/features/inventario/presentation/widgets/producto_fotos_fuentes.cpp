// Where the photo manager's photos come from: camera, files, clipboard, an address, the
// web catalogue.
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"

#include "core/platform/clipboard_images_client.h"
#include "core/platform/file_selector_client.h"
#include "core/platform/image_picker_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/imagen_remota.h"
#include "core/utils/producto_image_helper.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "features/inventario/presentation/widgets/catalogo_web_fotos_dialog.h"
#include "features/inventario/presentation/widgets/dialogo_con_titulo.h"

#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using FotosEntrantes::Entrada;
using FotosEntrantes::Salida;

namespace {
// Turns the results refused as NoEsImagen or MuyGrande into one sentence for the user, or an empty
// string when there are none. Fallo is left out because _seleccionarArchivosOGaleria collects
// those errors itself, and Vacia is passed over in silence. One refusal gives "Se omitió
// «nota.txt»: ..." and two give "Se omitieron «nota.txt», «plano.pdf»: ...".
QString fuentesNombresOmitidos(const QList<Salida> &salidas)
{
    QStringList nombres;
    for (const Salida &s : salidas) {
        if (s.estado == Salida::Estado::NoEsImagen || s.estado == Salida::Estado::MuyGrande)
            nombres << u"«%1»"_s.arg(QFileInfo(s.nombre).fileName());
    }
    if (nombres.isEmpty())
        return {};
    return nombres.size() == 1 ? u"Se omitió %1: no es una imagen que se pueda guardar."_s.arg(nombres.first())
                               : u"Se omitieron %1: no son imágenes que se puedan guardar."_s.arg(nombres.join(u", "_s));
}
} // namespace

bool ProductoFotosManagerWidget::direccionAceptable(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // This test has to come before the plain-name rule, which would refuse any web address for its
    // colon and slashes.
    if (t.startsWith(u"http://"_s, Qt::CaseInsensitive) || t.startsWith(u"https://"_s, Qt::CaseInsensitive))
        return ImagenRemota::direccionPermitida(t);
    // A bare name of the default provider's image folder: no place of its own.
    return !t.contains(u'/') && !t.contains(u'\\') && !t.contains(u':') && !t.contains(u".."_s);
}

// Saves a batch on a pool thread and returns at once; listo later gets the results together, on
// the application's thread and in the order of the entries. If the manager is destroyed in the
// meantime listo is not called, so callers may capture a bare this in it.
void ProductoFotosManagerWidget::guardarEnHilo(const QList<Entrada> &entradas,
                                               std::function<void(const QList<Salida> &)> listo)
{
    QPointer<ProductoFotosManagerWidget> guardia(this);
    // Copied before the thread starts, so the worker never reads a member of a widget that may be
    // changing or already gone.
    const std::optional<qint64> id = m_productoId;
    QThreadPool::globalInstance()->start([guardia, entradas, id, listo = std::move(listo)] {
        QList<Salida> salidas;
        for (const Entrada &entrada : entradas)
            salidas << FotosEntrantes::guardar(entrada, id);
        // The receiver is qApp and not the manager: Qt drops a queued call whose receiver has
        // died, and then the cleanup below would not run. The guard is tested inside this call, on
        // the thread where widgets are destroyed, so the manager cannot vanish between the test
        // and listo.
        QMetaObject::invokeMethod(
            qApp,
            [guardia, salidas, listo] {
                if (guardia)
                    return listo(salidas);
                // The manager is gone: no list will ever name these files.
                for (const Salida &s : salidas) {
                    // Other states are passed over, since a Guardada result is the one whose
                    // referencia goes into the photo list and stands for a stored file.
                    if (s.estado == Salida::Estado::Guardada)
                        ProductoImageHelper::eliminarArchivoLocal(s.referencia);
                }
            },
            Qt::QueuedConnection);
    });
}

// Reads the first result alone, so salidas must not be empty; the camera and clipboard callers
// each send a single entry. mensajeUna is shown on success, and prefijoError goes in front of
// whatever reason there is for a failure.
void ProductoFotosManagerWidget::agregarGuardadas(const QList<Salida> &salidas, const QString &mensajeUna,
                                                  const QString &prefijoError)
{
    // One photo, from the camera or the clipboard.
    const Salida &s = salidas.first();
    switch (s.estado) {
    case Salida::Estado::Guardada:
        // true marks the reference as a file written during this edit; web addresses are added
        // with false.
        _agregarFotoALista(s.referencia, true);
        return _mostrarMensaje(mensajeUna);
    // Nothing arrived, so the list stays as it was and no message appears.
    case Salida::Estado::Vacia:
        return;
    case Salida::Estado::NoEsImagen:
    case Salida::Estado::MuyGrande:
        return _mostrarMensaje(prefijoError + u"la foto recibida no es una imagen que se pueda guardar."_s, true);
    case Salida::Estado::Fallo:
        return _mostrarMensaje(prefijoError + s.error, true);
    }
}

// The camera answers through a callback with one of three outcomes: a failure that is reported, a
// cancellation that is ignored, or bytes that go through guardarEnHilo and then agregarGuardadas.
void ProductoFotosManagerWidget::_capturarCamara()
{
    ImagePickerClient::pickImage(
        this, ImagePickerClient::Fuente::Camara, 82, QSize(1080, 1080),
        [this](const PlatformResult<std::optional<QByteArray>> &resultado) {
            if (!resultado.ok)
                return _mostrarMensaje(u"No se pudo abrir la cámara: "_s + resultado.error, true);
            if (!resultado.value || resultado.value->isEmpty())
                return;  // cancelled
            // The bytes come from memory, so the first two fields, which hold the path when a file
            // is picked, stay blank and the extension is given by hand.
            guardarEnHilo({Entrada{{}, {}, *resultado.value, u"jpg"_s}}, [this](const QList<Salida> &salidas) {
                agregarGuardadas(salidas, u"¡Foto capturada y guardada en el dispositivo!"_s,
                                 u"No se pudo abrir la cámara: "_s);
            });
        });
}

// Handles many files as one batch: the good ones join the list, the host is notified once, and a
// single message sums up what happened.
void ProductoFotosManagerWidget::_seleccionarArchivosOGaleria()
{
    const QList<FileFilter> filtros{{u"Imágenes"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"gif"_s, u"bmp"_s}}};
    FileSelectorClient::openFiles(this, u"Seleccionar fotos del producto"_s, filtros, [this](const QStringList &rutas) {
        if (rutas.isEmpty())
            return;
        QList<Entrada> entradas;
        for (const QString &ruta : rutas)
            entradas << Entrada{ruta, ruta, {}, FotosEntrantes::extensionDe(ruta)};
        guardarEnHilo(entradas, [this](const QList<Salida> &salidas) {
            int agregadas = 0;
            QStringList fallos;
            for (const Salida &s : salidas) {
                if (s.estado == Salida::Estado::Guardada) {
                    // Goes to m_lista directly instead of through _agregarFotoALista, which would
                    // notify the host and repaint after each photo of the batch.
                    m_lista.agregar(s.referencia, true);
                    ++agregadas;
                } else if (s.estado == Salida::Estado::Fallo) {
                    fallos << s.error;
                }
            }
            if (agregadas > 0) {
                // Leaves the last photo in the list selected, so the preview shows one of the new
                // arrivals. When nothing was saved, neither the selection nor the host is touched.
                m_lista.seleccionar(m_lista.cantidad() - 1);
                _notificarCambio();
            }
            const QString omitidos = fuentesNombresOmitidos(salidas);
            // A failed save takes over the message. Photos that were saved are already in the list
            // by now and stay there.
            if (!fallos.isEmpty())
                return _mostrarMensaje(u"Error al seleccionar archivos: "_s + fallos.join(u"; "_s), true);
            QStringList mensaje;
            if (agregadas > 0)
                mensaje << u"¡Se guardaron %1 foto(s) en el dispositivo!"_s.arg(agregadas);
            if (!omitidos.isEmpty())
                mensaje << omitidos;
            // With two photos and nota.txt picked, both parts are joined: "¡Se guardaron 2 foto(s)
            // en el dispositivo! Se omitió «nota.txt»: ...", in the error colour because something
            // was left out. If both parts are empty, nothing is shown.
            if (!mensaje.isEmpty())
                _mostrarMensaje(mensaje.join(u' '), !omitidos.isEmpty());
        });
    });
}

// Tries the clipboard in order of certainty: image bytes, then text holding an embedded image,
// then a web address, and last the address dialog with the text filled in for the user to correct.
void ProductoFotosManagerWidget::_pegarDesdePortapapeles()
{
    ClipboardImagesClient::getImage(this, [this](const std::optional<QByteArray> &imagen) {
        if (imagen && !imagen->isEmpty()) {
            return guardarEnHilo({Entrada{{}, {}, *imagen, u"png"_s}}, [this](const QList<Salida> &salidas) {
                agregarGuardadas(salidas, u"¡Imagen pegada y guardada en el dispositivo!"_s,
                                 u"Error al leer portapapeles: "_s);
            });
        }
        const QString texto = QGuiApplication::clipboard()->text().trimmed();
        if (texto.isEmpty())
            return _mostrarMensaje(u"El portapapeles no contiene ninguna imagen copiada ni enlace."_s, true);
        if (texto.startsWith(u"data:image/"_s, Qt::CaseInsensitive)) {
            // Text that cannot be decoded falls through to the dialog below and is not lost.
            if (const auto bytes = ProductoImageHelper::decodeBase64(texto)) {
                return guardarEnHilo({Entrada{{}, {}, *bytes, u"jpg"_s}}, [this](const QList<Salida> &salidas) {
                    agregarGuardadas(salidas, u"¡Imagen guardada en el dispositivo!"_s,
                                     u"Error al leer portapapeles: "_s);
                });
            }
            return _mostrarDialogoAgregarUrl(texto);
        }
        // The prefix is tested again because direccionAceptable also takes a plain name: a copied
        // word such as "balata" would pass it and become a photo. Text like that goes to the
        // dialog, where the user decides.
        if ((texto.startsWith(u"http://"_s, Qt::CaseInsensitive) || texto.startsWith(u"https://"_s, Qt::CaseInsensitive))
            && direccionAceptable(texto)) {
            _agregarFotoALista(texto, false);
            return _mostrarMensaje(u"¡Enlace de imagen pegado desde el portapapeles!"_s);
        }
        _mostrarDialogoAgregarUrl(texto);
    });
}

// Opens without blocking and returns at once; the photo is added later from the Agregar button.
// The dialog is a child of the manager, so it cannot outlive the this held by that button's
// handler.
void ProductoFotosManagerWidget::_mostrarDialogoAgregarUrl(const QString &textoInicial)
{
    QVBoxLayout *v = nullptr;
    QDialog *dialogo =
        dialogoConTitulo(this, u"dialogoAgregarUrl"_s, Icono::AbrirExterno, u"Agregar URL de Imagen"_s, 460, &v);
    v->addWidget(etiquetaTexto(u"Pega el enlace web de la imagen (de Google, catálogo del fabricante o proveedor):"_s,
                               13, 500, AppTheme::textoSecundario(), dialogo, true));
    auto *campo = new CampoFormulario(QString(), u"https://www.ejemplo.com/fotos/balata-ft150.jpg"_s, Icono::Galeria,
                                      dialogo);
    campo->setObjectName(u"campoUrlImagen"_s);
    campo->setText(textoInicial);
    // The field takes an empty string as valid and any other text as the error to show.
    campo->setValidador([](const QString &texto) {
        return direccionAceptable(texto) ? QString()
                                         : u"Escribe una dirección que empiece con http:// o https://, o solo el "
                                           "nombre del archivo del catálogo (ej. BAL-001.jpg)."_s;
    });
    v->addWidget(campo);
    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarUrl"_s, dialogo);
    auto *agregar = BotonesDialogo::accion(u"Agregar"_s, u"btnAgregarUrl"_s, AppTheme::primario(), dialogo);
    v->addLayout(BotonesDialogo::pie(cancelar, agregar));
    connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    connect(agregar, &QPushButton::clicked, dialogo, [this, campo, dialogo] {
        const QString texto = campo->text().trimmed();
        // Empty text stops here before validar is called, and the dialog stays open in both cases.
        if (texto.isEmpty() || !campo->validar())
            return;
        // The text was copied out above, so closing the dialog, which also schedules its deletion,
        // cannot affect what is added.
        dialogo->accept();
        _agregarFotoALista(texto, false);
    });
    dialogo->open();
    campo->editor()->setFocus();
}

void ProductoFotosManagerWidget::_abrirExploradorCatalogoWeb()
{
    // The parent is the window and not the manager, so this dialog can still be open after the
    // manager is gone. That is why its callback holds a QPointer and does nothing once it is null.
    auto *dialogo = new CatalogoWebFotosDialog(window(), m_clave, m_descripcion,
                                               [guardia = QPointer(this)](const QStringList &direcciones) {
                                                   if (guardia)
                                                       guardia->agregarDelCatalogo(direcciones);
                                               });
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

// Adds the chosen addresses as a batch with one notification at the end. They are passed with
// false because no file was written for them; an empty choice leaves the list, the host and the
// screen alone.
void ProductoFotosManagerWidget::agregarDelCatalogo(const QStringList &direcciones)
{
    int agregadas = 0;
    for (const QString &direccion : direcciones) {
        m_lista.agregar(direccion, false);
        ++agregadas;
    }
    if (agregadas == 0)
        return;
    m_lista.seleccionar(m_lista.cantidad() - 1);
    _notificarCambio();
    _mostrarMensaje(u"¡Se agregaron %1 foto(s) del catálogo!"_s.arg(agregadas));
}
