/*
 * Opens a sheet offering the camera or stored images and turns what the user picks into prepared
 * photo texts for the caller. abrir works out how many photos still fit, builds the sheet and
 * opens it; a tapped option closes the sheet and runs desdeCamara or desdeGaleria, and
 * desdeGaleria falls back to desdeArchivos when the image picker reports an error. Each source
 * ends in entregar, which prepares the pictures, delivers them and reports the rest. The pickers
 * answer through callbacks, so the screen travels as a QPointer that is tested on each return, and
 * the room left travels by value.
 */
#include "agregar_fotos.h"

#include "features/servicios/services/fotos_recepcion.h"
#include "platform/file_selector_client.h"
#include "platform/image_picker_client.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "widgets/bottom_sheet.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

using Entrega = std::function<void(const QStringList &)>;

// Named, so the unity build keeps these apart from other files' helpers.
namespace AgregarFotosDetalle {

const QColor kAmbar(0xD9, 0x77, 0x06);

// One source of pictures: bytes already in hand (the picker's) or a file still to read.
struct Origen {
    // When this holds a value, entregar uses it and ignores ruta, even if the byte array itself is
    // empty.
    std::optional<QByteArray> bytes;
    QString ruta;
};

// Prepares each picture in order until the order is full, hands the prepared ones over once
// and tells what was skipped or left out.
void entregar(QPointer<QWidget> pantalla, int cupo, const QList<Origen> &origenes, const Entrega &alAgregar)
{
    QStringList nuevas;
    int fallidas = 0;
    int sobrantes = 0;
    for (const Origen &origen : origenes) {
        // Only prepared photos use up room, so a failed one does not cost a place. With cupo 2 and
        // five pictures of which the first fails, the second and third are taken and the last two
        // are counted as left over without being opened.
        if (nuevas.size() >= cupo) {
            ++sobrantes;
            continue;
        }
        QByteArray bytes;
        if (origen.bytes) {
            bytes = *origen.bytes;
        } else {
            QFile archivo(origen.ruta);
            // An unreadable file is logged and counted, and the remaining pictures are still
            // tried.
            if (!archivo.open(QIODevice::ReadOnly)) {
                qDebug().noquote() << u"Error al seleccionar fotos de galería: "_s + origen.ruta + u": "_s +
                                          archivo.errorString();
                ++fallidas;
                continue;
            }
            bytes = archivo.readAll();
        }
        // Stays empty both when prepararFoto returns nothing and when it throws, so the two cases
        // share the single failure count below.
        std::optional<QString> foto;
        try {
            foto = FotosRecepcion::prepararFoto(bytes);
        } catch (const std::exception &e) {
            qDebug().noquote() << QString::fromUtf8(e.what());
        }
        if (!foto) {
            ++fallidas;
            continue;
        }
        nuevas << *foto;
    }
    if (!pantalla)
        return;
    // Calling an empty std::function would throw, hence the second test.
    if (!nuevas.isEmpty() && alAgregar)
        alAgregar(nuevas);
    // The callback just run is the caller's code and may have destroyed the screen, so the pointer
    // is tested again before a notice is shown on it.
    if (!pantalla)
        return;
    QStringList avisos;
    if (fallidas > 0)
        avisos << ConteoTexto::conteo(fallidas, u"imagen no se pudo leer y se omitió."_s,
                                      u"imágenes no se pudieron leer y se omitieron."_s);
    if (sobrantes > 0)
        avisos << u"La orden admite hasta %1 fotos: %2"_s.arg(FotosRecepcion::kMaximoFotos)
                      .arg(ConteoTexto::conteo(sobrantes, u"foto quedó fuera."_s, u"fotos quedaron fuera."_s));
    // Both notices share one bar, joined by a space. Its colour is the error one as soon as a
    // single picture failed, and amber when pictures were only left out for lack of room.
    if (!avisos.isEmpty())
        SnackBar::show(pantalla, avisos.join(u' '), fallidas > 0 ? AppTheme::error() : kAmbar);
}

void desdeCamara(QPointer<QWidget> pantalla, int cupo, Entrega alAgregar)
{
    ImagePickerClient::pickImage(
        pantalla, ImagePickerClient::Fuente::Camara, ImagePickerClient::kCalidad, ImagePickerClient::kTamanoMaximo,
        [pantalla, cupo, alAgregar](PlatformResult<std::optional<QByteArray>> resultado) {
            if (!pantalla)
                return;
            // Three outcomes are told apart: an error is shown to the user, an ok result without a
            // value is a cancelled capture, and an ok result with bytes goes on to entregar as a
            // list of one.
            if (!resultado.ok) {
                qDebug().noquote() << u"Error al capturar con cámara: "_s + resultado.error;
                SnackBar::show(pantalla, u"No se pudo acceder a la cámara: "_s + resultado.error, AppTheme::error());
                return;
            }
            // A cancelled capture changes nothing.
            if (resultado.value)
                entregar(pantalla, cupo, {Origen{resultado.value, {}}}, alAgregar);
        });
}

void desdeArchivos(QPointer<QWidget> pantalla, int cupo, Entrega alAgregar)
{
    const QList<FileFilter> filtros{{u"Imágenes"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"bmp"_s, u"gif"_s}}};
    // The dialog is given no limit on how many files may be chosen. A choice of eight readable
    // images with room for five is cut in entregar, which delivers five and reports three left
    // out.
    FileSelectorClient::openFiles(pantalla, u"Seleccionar fotos de la motocicleta"_s, filtros,
                                  [pantalla, cupo, alAgregar](const QStringList &rutas) {
                                      if (!pantalla || rutas.isEmpty())
                                          return;
                                      QList<Origen> origenes;
                                      for (const QString &ruta : rutas)
                                          origenes << Origen{std::nullopt, ruta};
                                      entregar(pantalla, cupo, origenes, alAgregar);
                                  });
}

void desdeGaleria(QPointer<QWidget> pantalla, int cupo, Entrega alAgregar)
{
    ImagePickerClient::pickImage(
        pantalla, ImagePickerClient::Fuente::Galeria, ImagePickerClient::kCalidad, ImagePickerClient::kTamanoMaximo,
        [pantalla, cupo, alAgregar](PlatformResult<std::optional<QByteArray>> resultado) {
            if (!pantalla)
                return;
            // An ok result ends here even without a value, so cancelling the picker does not bring
            // up the file dialog as a second question. Only an error goes on to the dialog, and
            // unlike the camera's it is logged rather than shown.
            if (resultado.ok) {
                if (resultado.value)
                    entregar(pantalla, cupo, {Origen{resultado.value, {}}}, alAgregar);
                return;
            }
            // Without a picker (a PC) the open dialog picks one or several stored images.
            qDebug().noquote() << u"Selector de imágenes no disponible, se abre el diálogo de archivos: "_s +
                                      resultado.error;
            desdeArchivos(pantalla, cupo, alAgregar);
        });
}

} // namespace AgregarFotosDetalle

namespace AgregarFotos {

// Returns as soon as the sheet is open; the photos arrive later through alAgregar, if at all.
void abrir(QWidget *pantalla, int yaTiene, std::function<void(const QStringList &nuevas)> alAgregar)
{
    using namespace AgregarFotosDetalle;
    if (!pantalla)
        return;
    // A negative yaTiene counts as zero, so the room never exceeds the maximum. An order already
    // above the maximum gives a negative room, which the test below treats like a full one.
    const int cupo = FotosRecepcion::kMaximoFotos - qMax(0, yaTiene);
    if (cupo <= 0) {
        SnackBar::show(
            pantalla,
            u"La orden ya tiene %1 fotos, el máximo. Quita una para agregar otra."_s.arg(FotosRecepcion::kMaximoFotos),
            kAmbar);
        return;
    }

    QWidget *ventana = pantalla->window();
    auto *sheet = new BottomSheet(ventana);
    sheet->setObjectName(u"hojaFotosRecepcion"_s);
    // The sheet deletes itself once closed, taking its options and their actions with it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 4, 0, 0);
    columna->setSpacing(12);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(
        etiquetaTexto(u"Adjuntar Evidencia Fotográfica"_s, 18, 700, AppTheme::textoPrincipal(), contenido, true), 1);
    auto *cerrar = new QPushButton(Iconos::icon(Icono::Cerrar, 20, AppTheme::textoSecundario()), QString(), contenido);
    cerrar->setObjectName(u"btnCerrarHoja"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setFixedSize(36, 36);
    // The zero minimums and padding keep an inherited button style from stretching the fixed 36 px
    // square, and the 18 px radius, half of it, makes the hover background a circle.
    cerrar->setStyleSheet(u"QPushButton { background: transparent; border: none; border-radius: 18px; "
                          "min-width: 0px; min-height: 0px; padding: 0px; }"
                          "QPushButton:hover { background: #F3F4F6; }"_s);
    QObject::connect(cerrar, &QPushButton::clicked, sheet, &QDialog::reject);
    cabeza->addWidget(cerrar, 0, Qt::AlignTop);
    columna->addLayout(cabeza);
    columna->addWidget(etiquetaTexto(u"Selecciona el método para capturar o subir las fotos de la motocicleta:"_s, 13,
                                     400, AppTheme::textoSecundario(), contenido, true));
    auto *cupoTexto = etiquetaTexto(
        cupo == 1
            ? u"Puedes agregar 1 foto más (máximo %1 por orden)."_s.arg(FotosRecepcion::kMaximoFotos)
            : u"Puedes agregar hasta %1 fotos más (máximo %2 por orden)."_s.arg(cupo).arg(FotosRecepcion::kMaximoFotos),
        12, 600, AppTheme::verdeMedio(), contenido, true);
    cupoTexto->setObjectName(u"textoCupoFotos"_s);
    columna->addWidget(cupoTexto);

    QPointer<QWidget> guardia(pantalla);
    // This helper captures by reference because it is only called before abrir returns. The action
    // it installs runs at a later tap, so that one captures its values by copy.
    const auto opcion = [&](const QString &nombre, Icono icono, const QColor &color, const QString &titulo,
                            const QString &detalle, void (*accion)(QPointer<QWidget>, int, Entrega)) {
        auto *item = new Pulsable(contenido);
        item->setObjectName(nombre);
        // The selector uses the item's object name so that the border and hover colour do not
        // spread to the labels inside it.
        item->setStyleSheet(
            u"#%1 { background: white; border: 1px solid %2; border-radius: 14px; }"
            "#%1:hover { background: %3; }"_s.arg(nombre, AppTheme::lineaFina().name(), AppTheme::resaltado().name()));
        auto *fila = new QHBoxLayout(item);
        fila->setContentsMargins(14, 12, 14, 12);
        fila->setSpacing(14);
        fila->addWidget(Iconos::baldosa(icono, 22, color, 44, 12, item));
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(etiquetaTexto(titulo, 14, 700, AppTheme::textoPrincipal(), item, true));
        textos->addWidget(etiquetaTexto(detalle, 12, 400, AppTheme::textoSecundario(), item, true));
        fila->addLayout(textos, 1);
        fila->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSugerencia(), item));
        item->setAccion([sheet, guardia, cupo, alAgregar, accion] {
            // The sheet closes before the picker opens; copies, since closing ends this action's owner.
            const QPointer<QWidget> destino = guardia;
            const Entrega entrega = alAgregar;
            sheet->accept();
            if (destino)
                accion(destino, cupo, entrega);
        });
        columna->addWidget(item);
    };
    opcion(u"opcionCamara"_s, Icono::Camara, AppTheme::primario(), u"Tomar foto con la Cámara"_s,
           u"Activa la cámara del dispositivo para tomar la foto al instante"_s, &desdeCamara);
    opcion(u"opcionGaleria"_s, Icono::Galeria, QColor(0x1E, 0x40, 0xAF), u"Subir fotos desde Galería / Archivos"_s,
           u"Selecciona una o varias imágenes guardadas en el equipo"_s, &desdeGaleria);
    columna->addStretch(1);
    // As tall as its content (handle and margins included), not a share of the window.
    const int anchoHoja = qMin(ventana->width(), 720) - 40; // the sheet's width less its margins
    // Wrapped labels make the height depend on the width, so the layout is asked for the real
    // width first; the plain size hint is used only when it gives no such height.
    const int porAncho = columna->hasHeightForWidth() ? columna->heightForWidth(anchoHoja) : -1;
    const int alto = (porAncho > 0 ? porAncho : contenido->sizeHint().height()) + 48;
    sheet->setContent(contenido);
    // The sheet takes its height as a share of the window: 352 px of content plus 48 makes 400,
    // which in an 800 px window is 0.5. The test avoids dividing by zero when the window has no
    // height yet.
    sheet->setHeightFactor(ventana->height() > 0 ? double(alto) / ventana->height() : 0.5);
    sheet->open();
}

} // namespace AgregarFotos
