/*
 * Shows the general settings as one scrolling form, loads them from the database and saves them on
 * request. Choices made by click (logo, line of business, stock policy) go straight into
 * m_ajustes, while typed text stays in its fields until a save gathers both. The text fields are
 * created once and outlive the form, which can be torn down and built again around them. Loading
 * therefore fills m_ajustes and the fields first and builds the form after, because the builders
 * read their starting state from m_ajustes. Nothing chosen on the page is stored before one of the
 * two save buttons is pressed.
 */
#include "features/configuracion/presentation/configuracion_general_screen.h"

#include "backup/respaldo_servicio.h"
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/configuracion/presentation/ajustes_marco.h"
#include "features/configuracion/presentation/manual_usuario_screen.h"
#include "features/configuracion/presentation/respaldos_nube_screen.h"
#include "navigation/page_stack.h"
#include "platform/file_selector_client.h"
#include "theme/app_theme.h"
#include "utils/imagen_foto.h"
#include "widgets/app_bar.h"
#include "widgets/boton_progreso.h"
#include "widgets/campo_formulario.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ConfiguracionAjustes;

namespace {
const QColor kCfgAmbar(0xB4, 0x53, 0x09);
const QColor kCfgAmbarFondo(0xFF, 0xF7, 0xED);
const QColor kCfgOscuro(0x0F, 0x17, 0x2A);
// Side of the logo's frame in pixels; the picture inside is drawn 8 pixels smaller.
constexpr int kLogoLado = 84;

CampoFormulario *cfgCampo(const QString &nombre, const QString &label, const QString &hint, Icono icono,
                          QWidget *parent)
{
    auto *campo = new CampoFormulario(label, hint, icono, parent);
    campo->setObjectName(nombre);
    return campo;
}

QPushButton *cfgBoton(const QString &texto, const QString &nombre, const QColor &fondo, const QColor &color,
                      QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    // Colours are written without their alpha, so a translucent background passed here would come
    // out opaque.
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; "
                     "padding: 0 16px; font-weight: 700; font-size: 14px; }"_s.arg(fondo.name(), color.name()));
    return b;
}

// The logo fitted inside the square with rounded corners.
QPixmap cfgLogoRedondeado(const QImage &imagen, int lado)
{
    QPixmap lienzo(lado, lado);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath borde;
    borde.addRoundedRect(QRectF(0, 0, lado, lado), 12, 12);
    // The clip has to be set before the image is drawn, since it affects only later painting. It
    // rounds the corners of the square, so an image that does not reach them keeps its own
    // straight corners.
    p.setClipPath(borde);
    // The longer side fills the square and the other is centred. With lado 76, a 200 × 100 image
    // becomes 76 × 38 and is drawn at (0, 19), leaving transparent bands above and below.
    const QImage ajustada = imagen.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((lado - ajustada.width()) / 2, (lado - ajustada.height()) / 2, ajustada);
    return lienzo;
}
} // namespace

ConfiguracionGeneralScreen::ConfiguracionGeneralScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"configuracionGeneralScreen"_s);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so. Selecting by object name keeps the colour from reaching the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#configuracionGeneralScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new AppBar(u"Configuración"_s, this);
    m_appBar->setBackVisible(true);
    m_guardarBarra = new BotonProgreso(u"Guardar"_s, m_appBar);
    m_guardarBarra->setObjectName(u"btnGuardarBarra"_s);
    m_guardarBarra->setIcon(Iconos::pixmapPorNombre(u"save"_s, 18, Qt::white));
    m_guardarBarra->setStyleSheet(
        u"QPushButton { min-height: 38px; border-radius: 19px; padding: 0px 16px; font-size: 14px; }"_s);
    // This button exists from the start, before there is any form, so _guardarConfiguracion has to
    // cope with a click that comes during the load or after a failed one.
    connect(m_guardarBarra, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::_guardarConfiguracion);
    m_appBar->addAction(m_guardarBarra);
    outer->addWidget(m_appBar);

    m_cuerpo = new QStackedWidget(this);
    // The progress page must be added first: _cargarConfiguracion returns to it by index 0. The
    // error page and the form come later and are selected by widget instead.
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoConfiguracion"_s));
    outer->addWidget(m_cuerpo, 1);

    // The fields live here, unseen, until the form takes them (and again while it is rebuilt).
    m_reserva = new QWidget(this);
    m_reserva->hide();
    _nombreCtrl = cfgCampo(u"campoNombreNegocio"_s, u"Nombre del Negocio *"_s, u"Ej. Ravelto Taller & Refacciones"_s,
                           Icono::Tienda, m_reserva);
    // The validator answers with the message to show, or an empty string when the text is
    // accepted. A name made only of spaces is refused. _guardarConfiguracion runs it through
    // validar().
    _nombreCtrl->setValidador(
        [](const QString &t) { return t.trimmed().isEmpty() ? u"Ingresa el nombre del negocio"_s : QString(); });
    _responsableCtrl =
        cfgCampo(u"campoResponsable"_s, u"Responsable / Dueño"_s, u"Ej. Juan Velcamo"_s, Icono::Persona, m_reserva);
    _rfcCtrl = cfgCampo(u"campoRfc"_s, u"RFC / Identificación Fiscal"_s, u"Ej. XAXX010101000"_s, Icono::Credencial,
                        m_reserva);
    _rfcCtrl->editor()->setInputMethodHints(Qt::ImhUppercaseOnly);
    _telefonoCtrl =
        cfgCampo(u"campoTelefono"_s, u"Teléfono / WhatsApp"_s, u"Ej. 55 1234 5678"_s, Icono::Telefono, m_reserva);
    _telefonoCtrl->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _direccionCtrl = new QPlainTextEdit(m_reserva);
    _direccionCtrl->setObjectName(u"campoDireccion"_s);
    _direccionCtrl->setPlaceholderText(u"Calle, número, colonia, código postal y ciudad"_s);
    // Tab moves on to the next field, as it does in the single-line ones, instead of typing a tab
    // into the address.
    _direccionCtrl->setTabChangesFocus(true);
    _direccionCtrl->setFixedHeight(64);
    _mensajeTicketCtrl = cfgCampo(u"campoMensajeTicket"_s, u"Mensaje de agradecimiento al pie del ticket"_s,
                                  u"Ej. ¡Gracias por su compra! Conserve su ticket para garantía."_s, Icono::Recibo,
                                  m_reserva);

    // The load runs once the page is on screen, behind its progress ring.
    QTimer::singleShot(0, this, &ConfiguracionGeneralScreen::_cargarConfiguracion);
}

void ConfiguracionGeneralScreen::_cargarConfiguracion()
{
    // While this is set _guardarConfiguracion does nothing, so a half-loaded page cannot overwrite
    // the stored settings. Both ways out of this method clear it.
    m_cargando = true;
    m_cuerpo->setCurrentIndex(0);
    try {
        // Both reads are done before any field is touched. If either throws, the fields keep their
        // text and the error page takes the place of the progress ring.
        const Row fila = DatabaseHelper::instance().getConfiguracion();
        m_ajustes = leer(fila);
        m_proveedores = DatabaseHelper::instance().catalogo().getProveedoresDatos();
    } catch (const std::exception &error) {
        qWarning() << "Configuración: lectura:" << error.what();
        m_cargando = false;
        mostrarErrorCarga(u"No se pudo cargar la configuración: "_s + mensajeParaUsuario(error));
        return;
    }
    // The fields exist since the constructor, so they can be filled before a form holds them. A
    // successful reload replaces whatever had been typed.
    _nombreCtrl->setText(m_ajustes.nombreNegocio);
    _responsableCtrl->setText(m_ajustes.responsable);
    _telefonoCtrl->setText(m_ajustes.telefono);
    _direccionCtrl->setPlainText(m_ajustes.direccion);
    _rfcCtrl->setText(m_ajustes.rfc);
    _mensajeTicketCtrl->setText(m_ajustes.mensajeTicket);
    // Needs m_ajustes already filled: the logo, the chips and the policy checkbox take their first
    // state from it while they are being built.
    construirFormulario();
    m_cargando = false;
    _detectarImpresoras();
}

void ConfiguracionGeneralScreen::mostrarErrorCarga(const QString &texto)
{
    // The error page is built at the first failure and kept. Later failures only change its text,
    // so repeated retries do not pile up pages in the stack.
    if (!m_errorCarga) {
        auto *pagina = new QWidget(m_cuerpo);
        auto *v = new QVBoxLayout(pagina);
        v->addStretch(1);
        m_errorCarga = etiquetaTexto({}, 15, 700, AppTheme::error(), pagina, true);
        m_errorCarga->setObjectName(u"errorCargaConfiguracion"_s);
        m_errorCarga->setAlignment(Qt::AlignCenter);
        v->addWidget(m_errorCarga);
        auto *reintentar =
            cfgBoton(u"Reintentar"_s, u"btnReintentarCarga"_s, AppTheme::primario(), Qt::white, pagina);
        // Retrying runs the whole load again: back to the progress page, then either the form or
        // this page with the new message.
        connect(reintentar, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::_cargarConfiguracion);
        v->addWidget(reintentar, 0, Qt::AlignHCenter);
        v->addStretch(1);
        m_cuerpo->addWidget(pagina);
    }
    m_errorCarga->setText(texto);
    // Only the label is remembered; the page to show is its parent widget. Putting the label
    // inside another container would make this pick the wrong widget.
    m_cuerpo->setCurrentWidget(m_errorCarga->parentWidget());
    SnackBar::show(this, texto, AppTheme::error());
}

void ConfiguracionGeneralScreen::construirFormulario()
{
    if (m_formulario) {
        // removeWidget takes the page out of the stack but does not delete it. The fields must
        // leave before the deletion further down, because a widget destroys its children with it.
        m_cuerpo->removeWidget(m_formulario);
        // The fields outlive the old form: they are moved into the new one.
        for (QWidget *campo : std::initializer_list<QWidget *>{_nombreCtrl, _responsableCtrl, _telefonoCtrl,
                                                               _direccionCtrl, _rfcCtrl, _mensajeTicketCtrl})
            campo->setParent(m_reserva);
        // Deletion waits for the event loop, so a handler of some widget in the old form could
        // still finish if it was the one that asked for the rebuild.
        m_formulario->deleteLater();
    }
    m_formulario = new QWidget(m_cuerpo);
    auto *v0 = new QVBoxLayout(m_formulario);
    v0->setContentsMargins(0, 0, 0, 0);
    const PaginaDesplazable pagina = paginaDesplazable(m_formulario, u"Configuracion"_s, kAnchoMaximo);
    v0->addWidget(pagina.scroll);
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(14);
    // The cards are created with the screen as parent; adding them to this layout moves them into
    // the page's column, and from then on they are destroyed along with the form.
    v->addWidget(_buildTarjetaRespaldos());
    v->addWidget(_buildTarjetaManual());
    v->addWidget(AjustesMarco::encabezadoSeccion(u"storefront"_s, u"Identidad del Negocio"_s,
                                                 u"Nombre comercial, logotipo y datos que aparecen en cotizaciones y tickets"_s,
                                                 pagina.columna));
    v->addWidget(_buildIdentidad());
    v->addWidget(AjustesMarco::encabezadoSeccion(u"inventory"_s, u"Políticas de Inventario y Ventas (POS)"_s,
                                                 u"Define si el Punto de Venta puede vender productos sin existencias en almacén"_s,
                                                 pagina.columna));
    v->addWidget(_buildPoliticaStock());
    v->addWidget(AjustesMarco::encabezadoSeccion(u"print"_s, u"Impresora de Tickets Térmicos (USB / Bluetooth)"_s,
                                                 u"Configuración de impresión directa o por diálogo para tickets de venta"_s,
                                                 pagina.columna));
    v->addWidget(_buildImpresora());
    v->addWidget(_buildSeccionProveedoresDatos());
    m_guardarPie = new BotonProgreso(u"Guardar Configuración"_s, pagina.columna);
    m_guardarPie->setObjectName(u"btnGuardarConfiguracion"_s);
    m_guardarPie->setMinimumHeight(50);
    m_guardarPie->setCursor(Qt::PointingHandCursor);
    connect(m_guardarPie, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::_guardarConfiguracion);
    v->addSpacing(6);
    v->addWidget(m_guardarPie);
    // The form enters the stack only when it is complete, so the previous page stays current while
    // the sections are being built.
    m_cuerpo->addWidget(m_formulario);
    m_cuerpo->setCurrentWidget(m_formulario);
}

ConfiguracionAjustes::Ajustes ConfiguracionGeneralScreen::ajustesEnPantalla() const
{
    // Starts from a copy because the logo, the line of business and the stock policy are already
    // kept up to date there by their own handlers. Only the typed texts have to be read from the
    // widgets. m_ajustes itself is not changed, and the texts are passed on untrimmed.
    Ajustes a = m_ajustes;
    a.nombreNegocio = _nombreCtrl->text();
    a.responsable = _responsableCtrl->text();
    a.telefono = _telefonoCtrl->text();
    a.direccion = _direccionCtrl->toPlainText();
    a.rfc = _rfcCtrl->text();
    a.mensajeTicket = _mensajeTicketCtrl->text();
    return a;
}

void ConfiguracionGeneralScreen::setGuardando(bool guardando)
{
    m_guardando = guardando;
    // The bar's button lives as long as the screen, but the one at the foot belongs to the form,
    // hence the null check.
    for (BotonProgreso *b : {m_guardarBarra, m_guardarPie.data()})
        if (b)
            b->setBusy(guardando);
}

void ConfiguracionGeneralScreen::_guardarConfiguracion()
{
    // Three cases are ignored: a load in progress, a page with no form because no load has
    // succeeded yet, and a save already running, so a second click does not start another.
    if (m_cargando || !m_formulario || m_guardando)
        return;
    // Checked before the buttons turn busy, so a refused name leaves them ready for the next try.
    if (!_nombreCtrl->validar())
        return;
    setGuardando(true);
    const Guardado resultado = guardar(ajustesEnPantalla());
    setGuardando(false);
    // A failed save changes nothing on screen except the message: fields and choices stay as they
    // were, and the user can press save again.
    if (!resultado.guardado) {
        SnackBar::show(this, resultado.error, AppTheme::error());
        return;
    }
    SnackBar::show(this, u"¡Configuración guardada correctamente!"_s, AppTheme::primario(), 4000,
                   Iconos::glifo(Icono::PalomitaCirculo));
}

void ConfiguracionGeneralScreen::_seleccionarLogo()
{
    // The chosen file arrives in a callback, and the screen may have been closed by then. The
    // guarded pointer turns null in that case, and the callback returns before touching any
    // member.
    QPointer<ConfiguracionGeneralScreen> vivo(this);
    FileSelectorClient::openFile(
        this, u"Logotipo del Negocio"_s,
        {{u"Imágenes"_s, {u"bmp"_s, u"gif"_s, u"jpeg"_s, u"jpg"_s, u"png"_s, u"webp"_s}}},
        [vivo](std::optional<QString> ruta) {
            // No path, or an empty one, leaves the current logo as it is and shows no message.
            if (!vivo || !ruta || ruta->isEmpty())
                return;
            QFile archivo(*ruta);
            if (!archivo.open(QIODevice::ReadOnly)) {
                SnackBar::show(vivo, u"Error al cargar imagen: "_s + archivo.errorString(), AppTheme::error());
                return;
            }
            // Refused before reading: a huge file is never loaded whole.
            if (const auto rechazo = rechazoLogo(archivo.size())) {
                SnackBar::show(vivo, *rechazo, AppTheme::error());
                return;
            }
            const QByteArray bytes = archivo.readAll();
            // There are three outcomes: an error to show, a base64 text to keep, or neither, in
            // which case the current logo stays. The error is looked at first, so a result that
            // carries one never replaces the logo.
            const Logo logo = prepararLogo(bytes);
            if (!logo.error.isEmpty()) {
                SnackBar::show(vivo, logo.error, AppTheme::error());
                return;
            }
            if (!logo.base64)
                return;
            // This changes only the settings held in memory and the preview. The new logo is
            // stored with the next save, and a reload before that drops it.
            vivo->m_ajustes.logoBase64 = *logo.base64;
            vivo->actualizarLogo();
        });
}

QWidget *ConfiguracionGeneralScreen::_buildTarjetaRespaldos()
{
    auto *tarjeta = new QFrame(this);
    tarjeta->setObjectName(u"tarjetaRespaldos"_s);
    tarjeta->setStyleSheet(u"QFrame#tarjetaRespaldos { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                           "stop:0 %1, stop:1 %2); border-radius: 18px; }"_s.arg(kCfgOscuro.name(),
                                                                                  AppTheme::primario().name()));
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(20, 18, 20, 18);
    // From 620 pixels of its own width the text and the button stand side by side; at 619 the
    // button goes under the text.
    auto *fila = new FilaAdaptable(620, tarjeta);
    fila->setObjectName(u"filaRespaldos"_s);
    v->addWidget(fila);
    auto *contenido = new QWidget(fila);
    auto *h = new QHBoxLayout(contenido);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    auto *icono = new QLabel(contenido);
    icono->setFixedSize(48, 48);
    icono->setAlignment(Qt::AlignCenter);
    icono->setPixmap(Iconos::pixmap(Icono::NubeSincronizar, 28, AppTheme::menta()));
    icono->setStyleSheet(u"background: rgba(255,255,255,0.10); border-radius: 12px;"_s);
    h->addWidget(icono, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    titulo->addWidget(etiquetaTexto(u"Respaldos en la Nube"_s, 17, 800, Qt::white, contenido, true));
    titulo->addWidget(AjustesMarco::insignia(u"NUEVO"_s, kCfgOscuro, AppTheme::menta(), contenido));
    titulo->addStretch(1);
    textos->addLayout(titulo);
    auto *descripcion = etiquetaTexto(
        u"Se respalda solo en cada corte de caja, se conservan tus %1 puntos de restauración más recientes "
        "y restauras todo con un clic."_s.arg(RespaldoServicio::kRespaldosConservados),
        13, 500, QColor(0xD1, 0xFA, 0xE5), contenido, true);
    descripcion->setObjectName(u"descripcionRespaldos"_s);
    textos->addWidget(descripcion);
    h->addLayout(textos, 1);
    fila->caja()->addWidget(contenido, 1);
    auto *abrir = cfgBoton(u"Abrir Gestor"_s, u"btnAbrirRespaldos"_s, AppTheme::menta(), kCfgOscuro, fila);
    connect(abrir, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::abrirRespaldos);
    fila->caja()->addWidget(abrir, 0, Qt::AlignVCenter);
    // FilaAdaptable also calls this at its first resize, so the button gets the right text and
    // width even if the arrangement never changes. In a column it stretches across the card and
    // there is room for the longer text. The button is a child of the row that holds the callback,
    // so the captured pointer needs no guard of its own.
    fila->alCambiar([abrir](bool enFila) {
        abrir->setText(enFila ? u"Abrir Gestor"_s : u"Abrir Gestor de Respaldos"_s);
        abrir->setSizePolicy(enFila ? QSizePolicy::Maximum : QSizePolicy::Expanding, QSizePolicy::Fixed);
    });
    return tarjeta;
}

QWidget *ConfiguracionGeneralScreen::_buildTarjetaManual()
{
    QFrame *tarjeta = AjustesMarco::tarjeta(this, u"tarjetaManual"_s);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(18, 16, 18, 16);
    // No callback is set here: when this row turns into a column below 560 pixels, the button
    // keeps its text and size policy and only its place changes.
    auto *fila = new FilaAdaptable(560, tarjeta);
    v->addWidget(fila);
    auto *contenido = new QWidget(fila);
    auto *h = new QHBoxLayout(contenido);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    h->addWidget(Iconos::baldosa(Icono::Manual, 26, AppTheme::secundario(), 48, 12, contenido), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    titulo->addWidget(etiquetaTexto(u"Manual de Usuario Oficial"_s, 16, 800, AppTheme::textoPrincipal(), contenido));
    titulo->addWidget(AjustesMarco::insignia(u"PDF EN VIVO"_s, AppTheme::secundario(), AppTheme::verdeClaro(),
                                             contenido));
    titulo->addStretch(1);
    textos->addLayout(titulo);
    textos->addWidget(etiquetaTexto(u"Consulta la guía interactiva paso a paso. Siempre sincronizada con la última "
                                    "versión de la nube."_s,
                                    13, 500, AppTheme::textoSecundario(), contenido, true));
    h->addLayout(textos, 1);
    fila->caja()->addWidget(contenido, 1);
    auto *ver = cfgBoton(u"Ver Manual"_s, u"btnVerManual"_s, AppTheme::primario(), Qt::white, fila);
    connect(ver, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::abrirManual);
    fila->caja()->addWidget(ver, 0, Qt::AlignVCenter);
    return tarjeta;
}

void ConfiguracionGeneralScreen::abrirRespaldos()
{
    // The new screen is created only once a stack has been found. Outside a PageStack the click
    // does nothing, and no widget is left without an owner.
    if (PageStack *stack = PageStack::of(this))
        stack->push(new RespaldosNubeScreen, this);
}

void ConfiguracionGeneralScreen::abrirManual()
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new ManualUsuarioScreen, this);
}

QWidget *ConfiguracionGeneralScreen::_buildIdentidad()
{
    QFrame *tarjeta = AjustesMarco::tarjeta(this, u"tarjetaIdentidad"_s);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(18, 18, 18, 18);
    v->setSpacing(12);

    // Logo row.
    auto *logo = new QHBoxLayout;
    logo->setSpacing(14);
    // The preview and its two buttons are made anew with each form, so these members point to the
    // latest one. All three must exist before actualizarLogo runs, since it updates them together.
    m_logoVista = new QLabel(tarjeta);
    m_logoVista->setObjectName(u"vistaLogo"_s);
    m_logoVista->setFixedSize(kLogoLado, kLogoLado);
    m_logoVista->setAlignment(Qt::AlignCenter);
    m_logoVista->setStyleSheet(u"QLabel { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
    logo->addWidget(m_logoVista, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    textos->addWidget(etiquetaTexto(u"Logotipo del Negocio"_s, 15, 800, AppTheme::textoPrincipal(), tarjeta));
    textos->addWidget(etiquetaTexto(u"Aparece en el encabezado de cotizaciones PDF y tickets térmicos."_s, 12, 500,
                                    AppTheme::textoSecundario(), tarjeta, true));
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    m_logoBoton = cfgBoton(u"Subir Logo"_s, u"btnLogo"_s, AppTheme::verdeClaro(), AppTheme::primario(), tarjeta);
    connect(m_logoBoton, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::_seleccionarLogo);
    botones->addWidget(m_logoBoton);
    m_logoEliminar = new QPushButton(u"Eliminar"_s, tarjeta);
    m_logoEliminar->setObjectName(u"btnEliminarLogo"_s);
    m_logoEliminar->setIcon(Iconos::icon(Icono::Eliminar, 18, AppTheme::error()));
    m_logoEliminar->setCursor(Qt::PointingHandCursor);
    m_logoEliminar->setFlat(true);
    m_logoEliminar->setStyleSheet(u"QPushButton { color: %1; border: none; font-weight: 700; background: "
                                  "transparent; }"_s.arg(AppTheme::error().name()));
    // Removing the logo empties it in memory and refreshes the preview; the stored one remains
    // until the next save.
    connect(m_logoEliminar, &QPushButton::clicked, this, [this] {
        m_ajustes.logoBase64.clear();
        actualizarLogo();
    });
    botones->addWidget(m_logoEliminar);
    botones->addStretch(1);
    textos->addLayout(botones);
    logo->addLayout(textos, 1);
    v->addLayout(logo);
    actualizarLogo();

    // Adding a field to this layout takes it out of the hidden m_reserva and makes it a child of
    // the card. It keeps its text, which is how typed values survive a rebuild.
    v->addWidget(_nombreCtrl);
    auto *par = new FilaAdaptable(500, tarjeta);
    par->setObjectName(u"filaResponsableRfc"_s);
    par->caja()->addWidget(_responsableCtrl, 1);
    par->caja()->addWidget(_rfcCtrl, 1);
    v->addWidget(par);
    v->addWidget(_telefonoCtrl);
    v->addWidget(etiquetaTexto(u"Dirección Comercial Completa"_s, 13, 600, AppTheme::textoPrincipal(), tarjeta));
    v->addWidget(_direccionCtrl);

    v->addSpacing(4);
    v->addWidget(etiquetaTexto(u"Giro Operativo del Sistema"_s, 14, 700, AppTheme::textoPrincipal(), tarjeta));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(10);
    // After a rebuild the list still holds the chips of the old form, which is about to be
    // deleted. They have to go before the new ones are appended, or actualizarGiro would go on to
    // use destroyed widgets.
    m_chipsGiro.clear();
    chips->addWidget(_buildGiroChip(u"taller"_s, u"Taller Mecánico"_s, u"two_wheeler"_s), 1);
    chips->addWidget(_buildGiroChip(u"tienda"_s, u"Tienda / Mostrador"_s, u"shopping_bag"_s), 1);
    chips->addWidget(_buildGiroChip(u"hibrido"_s, u"Taller + Tienda (Híbrido)"_s, u"sync_alt"_s), 1);
    v->addLayout(chips);
    // Runs after the three chips are in the list, because it marks the selected one and draws the
    // others as unselected in the same pass.
    actualizarGiro();
    return tarjeta;
}

void ConfiguracionGeneralScreen::actualizarLogo()
{
    // The preview has three states, also recorded in the "estadoLogo" property: no logo, a logo
    // that cannot be read, and a drawn image. The button texts depend only on whether there is
    // data, so an unreadable logo can still be changed or removed.
    const bool hay = !m_ajustes.logoBase64.isEmpty();
    m_logoBoton->setText(hay ? u"Cambiar Logo"_s : u"Subir Logo"_s);
    m_logoEliminar->setVisible(hay);
    if (!hay) {
        m_logoVista->setPixmap(Iconos::pixmapPorNombre(u"image"_s, 36, AppTheme::textoSugerencia()));
        m_logoVista->setProperty("estadoLogo", u"vacio"_s);
        return;
    }
    QImage imagen;
    if (const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(m_ajustes.logoBase64))
        imagen.loadFromData(*bytes);
    // Covers two failures at once: text that does not decode as base64, which leaves the image
    // untouched and null, and decoded bytes that are not an image Qt can load.
    if (imagen.isNull()) {
        m_logoVista->setPixmap(Iconos::pixmap(Icono::ImagenRota, 36, AppTheme::textoSugerencia()));
        m_logoVista->setProperty("estadoLogo", u"roto"_s);
        return;
    }
    // 84 − 8 = 76, so the picture keeps 4 pixels of air on each side within the frame.
    m_logoVista->setPixmap(cfgLogoRedondeado(imagen, kLogoLado - 8));
    m_logoVista->setProperty("estadoLogo", u"imagen"_s);
}

QWidget *ConfiguracionGeneralScreen::_buildGiroChip(const QString &value, const QString &label, const QString &icon)
{
    auto *chip = new Pulsable(this);
    chip->setObjectName(u"chipGiro_"_s + value);
    // actualizarGiro compares this property with m_ajustes.tipoNegocio, so it must hold the same
    // text that the click handler below stores.
    chip->setProperty("valor", value);
    chip->setMinimumHeight(74);
    auto *v = new QVBoxLayout(chip);
    v->setContentsMargins(8, 10, 8, 10);
    v->setSpacing(4);
    auto *ico = AjustesMarco::icono(icon, 24, AppTheme::primario(), chip);
    v->addWidget(ico, 0, Qt::AlignHCenter);
    auto *texto = etiquetaTexto(label, 12, 600, AppTheme::textoPrincipal(), chip, true);
    texto->setObjectName(u"textoChip"_s);
    texto->setAlignment(Qt::AlignCenter);
    v->addWidget(texto);
    // The value is captured by copy because the handler outlives this call and its reference
    // arguments.
    chip->setAccion([this, value] {
        m_ajustes.tipoNegocio = value;
        actualizarGiro();
    });
    m_chipsGiro.append(chip);
    return chip;
}

void ConfiguracionGeneralScreen::actualizarGiro()
{
    for (QWidget *chip : std::as_const(m_chipsGiro)) {
        // At most one of the chips matches, since their values differ. If the stored value is none
        // of the three, no chip is marked, and it stays as it is until one is clicked.
        const bool marcado = chip->property("valor").toString() == m_ajustes.tipoNegocio;
        chip->setProperty("marcado", marcado);
        // Each chip has its own object name, such as chipGiro_taller, so the rule reaches that
        // chip alone and not the labels inside it.
        chip->setStyleSheet(u"#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }"_s.arg(
            chip->objectName(), marcado ? AppTheme::verdeClaro().name() : u"white"_s,
            marcado ? u"2"_s : u"1"_s, marcado ? AppTheme::primario().name() : AppTheme::lineaFina().name()));
        // Looked up by name because the chip also holds the icon's label, which is a QLabel too.
        if (auto *texto = chip->findChild<QLabel *>(u"textoChip"_s))
            texto->setFont(AppTheme::fuente(12, marcado ? 800 : 600));
    }
}

QWidget *ConfiguracionGeneralScreen::_buildPoliticaStock()
{
    QFrame *tarjeta = AjustesMarco::tarjeta(this, u"tarjetaPolitica"_s);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(18, 16, 18, 16);
    v->setSpacing(10);
    m_politica = new QCheckBox(u"Permitir ventas sin inventario (existencias negativas)"_s, tarjeta);
    m_politica->setObjectName(u"switchVentasSinStock"_s);
    m_politica->setFont(AppTheme::fuente(14, 700));
    // Set before the signal is connected, so showing the loaded value does not run the handler.
    // That is why actualizarPolitica is called by hand at the end.
    m_politica->setChecked(m_ajustes.permitirVentasSinStock);
    v->addWidget(m_politica);
    m_politicaSubtitulo = etiquetaTexto({}, 12, 500, AppTheme::textoSecundario(), tarjeta, true);
    m_politicaSubtitulo->setObjectName(u"subtituloPolitica"_s);
    v->addWidget(m_politicaSubtitulo);
    m_politicaNota = new QFrame(tarjeta);
    m_politicaNota->setObjectName(u"notaPolitica"_s);
    auto *h = new QHBoxLayout(m_politicaNota);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    // The icon's label has no name, and actualizarPolitica finds it as the first QLabel directly
    // under the note. It must therefore be created before the text label.
    h->addWidget(new QLabel(m_politicaNota), 0, Qt::AlignTop);
    auto *texto = etiquetaTexto({}, 12, 600, AppTheme::textoPrincipal(), m_politicaNota, true);
    texto->setObjectName(u"textoNotaPolitica"_s);
    h->addWidget(texto, 1);
    v->addWidget(m_politicaNota);
    // The setting is written first, as actualizarPolitica reads it from m_ajustes and not from the
    // checkbox.
    connect(m_politica, &QCheckBox::toggled, this, [this](bool on) {
        m_ajustes.permitirVentasSinStock = on;
        actualizarPolitica();
    });
    actualizarPolitica();
    return tarjeta;
}

void ConfiguracionGeneralScreen::actualizarPolitica()
{
    const bool on = m_ajustes.permitirVentasSinStock;
    // Subtitle, colours, icon and note all follow the same flag and are set together here, so the
    // warning look cannot appear beside the text of the strict mode.
    m_politicaSubtitulo->setText(
        on ? u"Activado: Se permite vender cualquier cantidad aunque el stock quede en negativo."_s
           : u"Desactivado (Recomendado): El POS bloquea la venta si el producto no tiene existencias o supera el "
             "inventario disponible."_s);
    const QColor color = on ? kCfgAmbar : AppTheme::secundario();
    m_politicaNota->setStyleSheet(u"QFrame#notaPolitica { background: %1; border: 1px solid %2; border-radius: "
                                  "10px; }"_s.arg(on ? kCfgAmbarFondo.name() : AppTheme::verdeClaro().name(),
                                                  color.name()));
    // A null name matches a label of any name, and the search follows the order of creation. If
    // the text label came first, the pixmap would replace its text.
    auto *ico = m_politicaNota->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    if (ico)
        ico->setPixmap(Iconos::pixmap(on ? Icono::Advertencia : Icono::Escudo, 22, color));
    // The name has to match the one given in _buildPoliticaStock, because the result is used
    // directly.
    m_politicaNota->findChild<QLabel *>(u"textoNotaPolitica"_s)
        ->setText(on ? u"Atención: Con esta regla activa, el cajero podrá vender refacciones sin límite aunque "
                       "físicamente no estén en almacén. El stock se registrará en valores negativos."_s
                     : u"Modo Estricto Activo: El Punto de Venta verificará en tiempo real el stock del catálogo. Si "
                       "un producto tiene existencia 0 o el carrito intenta superar el inventario físico, el "
                       "sistema denegará la operación con un aviso."_s);
    m_politicaNota->setProperty("aviso", on);
}
