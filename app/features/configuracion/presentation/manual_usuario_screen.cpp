/*
 * Shows the PDF user manual inside the app, preferring a fresh download and falling back to the
 * copy packaged with the assets. The constructor builds every view first and then starts
 * `_cargarManual`, whose reply ends in `_terminarDescarga`. From there the downloaded or packaged
 * bytes take the same path: `_guardarTemporalLocal` writes them to a temporary file and
 * `_mostrarManual` feeds them to the viewer. The flags `_cargando`, `_error` and `_esCopiaLocal`
 * hold the state, and `_redibujar` turns them, together with the document's status, into the
 * visible page. Saving comes before showing, because `_redibujar` decides from `_rutaLocal`
 * whether the external reader button appears.
 */
#include "features/configuracion/presentation/manual_usuario_screen.h"

#include "core/navigation/page_stack.h"
#include "core/platform/http_client_factory.h"
#include "core/platform/link_opener_client.h"
#include "core/platform/printing_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "core/widgets/snack_bar.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#ifndef RAVELTO_MANUAL_HOST
#error "RAVELTO_MANUAL_HOST must name the host the manual is downloaded from"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by every instance of the screen; it replaces the real address as long as it holds a valid
// URL.
QUrl g_manualDireccionPrueba;
// Zero or a negative value means that `kTiempoLimiteMs` applies.
int g_manualTiempoLimitePrueba = 0;

// Status colours of this screen, on top of the theme: the viewer sits on a dark ground.
QColor manualFondoOscuro() { return QColor(0x1F, 0x29, 0x37); }
QColor manualFondoBarra() { return QColor(0x11, 0x18, 0x27); }
QColor manualTextoClaro() { return QColor(0xE5, 0xE7, 0xEB); }
QColor manualTextoTenue() { return QColor(0x9C, 0xA3, 0xAF); }
QColor manualAmbar() { return QColor(0xF5, 0x9E, 0x0B); }
QColor manualVerde() { return QColor(0x34, 0xD3, 0x99); }

QString manualNombre()
{
    return QString::fromLatin1(ManualUsuarioScreen::kNombreDocumento);
}

// Read twice for each load: once for the transfer time-out and once for the timer that bounds the
// whole request.
int manualTiempoLimite()
{
    return g_manualTiempoLimitePrueba > 0 ? g_manualTiempoLimitePrueba : ManualUsuarioScreen::kTiempoLimiteMs;
}

// A turning ring: the screen's progress indicator while it waits.
class ManualSpinner : public QWidget {
public:
    explicit ManualSpinner(int size, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(size, size);
        // The ring can lie over the PDF viewport, so clicks and wheel events must pass through it
        // to the pages.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer = new QTimer(this);
        // 12 degrees every 40 ms takes 30 ticks for a full turn, about 1.2 seconds.
        m_timer->setInterval(40);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
    }

protected:
    // Turns only while on screen.
    void showEvent(QShowEvent *) override { m_timer->start(); }
    void hideEvent(QHideEvent *) override { m_timer->stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = width() / 10.0;
        // The stroke is centred on the ellipse, so the ring is inset by a full pen width to keep
        // it from being clipped. At size 44 the pen is 4.4 and the stroke reaches 2.2 beyond the
        // ring, still inside the widget.
        const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
        painter.setPen(QPen(QColor(255, 255, 255, 40), pen));
        painter.drawEllipse(ring);
        painter.setPen(QPen(AppTheme::menta(), pen, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise when positive. The negated
        // start makes the ring turn clockwise, and 100 * 16 draws an arc of 100 degrees.
        painter.drawArc(ring, -m_angle * 16, 100 * 16);
    }

private:
    QTimer *m_timer = nullptr;
    int m_angle = 0;
};

QLabel *manualTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    // `name()` gives the colour as #rrggbb without its alpha, so a translucent colour passed here
    // would come out opaque.
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));
    label->setWordWrap(true);
    return label;
}

QString manualBotonClaroCss()
{
    return u"QPushButton { background: rgba(255,255,255,0.12); color: white; border: 1px solid rgba(255,255,255,0.35);"
           " border-radius: 18px; min-height: 36px; min-width: 36px; padding: 0px 14px; font-size: 13px; font-weight: 600; }"
           "QPushButton:hover { background: rgba(255,255,255,0.22); }"_s;
}

} // namespace

ManualUsuarioScreen::ManualUsuarioScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"manualUsuarioScreen"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute. The
    // selector by object name keeps that background from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#manualUsuarioScreen { background: %1; }"_s.arg(manualFondoOscuro().name()));
    m_http = MyHttpOverrides::createHttpClient(this);
    // Must exist before `construirLista`, because `construirVisor` hands it to the PDF view. The
    // status signal drives `_redibujar`, which uses widgets built further down; nothing is loaded
    // into the document until they exist.
    m_documento = new QPdfDocument(this);
    connect(m_documento, &QPdfDocument::statusChanged, this, [this] { _redibujar(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(construirBarra());
    m_cuerpo = new QStackedWidget(this);
    m_vistaCargando = construirCargando();
    m_vistaLista = construirLista();
    m_vistaFallida = construirFallida();
    m_cuerpo->addWidget(m_vistaCargando);
    m_cuerpo->addWidget(m_vistaLista);
    m_cuerpo->addWidget(m_vistaFallida);
    column->addWidget(m_cuerpo, 1);

    // Stays last: it calls `_redibujar` at once, which needs the subtitle, the stack and its
    // pages.
    _cargarManual();
}

// Cuts the paths back into this object before its children go. Closing the document changes its
// status, and without the disconnect that signal would run `_redibujar` in the middle of the
// teardown.
ManualUsuarioScreen::~ManualUsuarioScreen()
{
    m_visor->viewport()->removeEventFilter(this);
    disconnect(m_documento, nullptr, this, nullptr);
    // The document reads from the buffer until it is closed.
    m_documento->close();
}

// The one source of the address, used for the download, for the browser and for the host named in
// the texts. It carries no query; `_cargarManual` adds the timestamp to its own copy.
QUrl ManualUsuarioScreen::direccionDescarga()
{
    if (g_manualDireccionPrueba.isValid())
        return g_manualDireccionPrueba;
    QUrl url;
    url.setScheme(u"https"_s);
    // `QStringLiteral` accepts only a string literal, so the macro has to be defined with its
    // quotes included.
    url.setHost(QStringLiteral(RAVELTO_MANUAL_HOST));
    url.setPath(QString::fromLatin1(kRutaDescarga));
    return url;
}

// The path is the same on every load, so each successful save replaces the previous copy.
QString ManualUsuarioScreen::rutaTemporal()
{
    return QDir(AppPaths::tempDir()).filePath(manualNombre());
}

// Returns an empty path when there is no assets folder. Opening a file with an empty name fails,
// so `_usarCopiaEmpaquetada` then ends in its error branch without a separate check.
QString ManualUsuarioScreen::rutaCopiaEmpaquetada()
{
    const QString assets = AppPaths::assetsDir();
    return assets.isEmpty() ? QString() : QString(assets + u"/docs/"_s + manualNombre());
}

// Set it before creating the screen: the "Conectando con" text is composed once during
// construction. An invalid URL, such as a default-constructed one, brings the real address back.
void ManualUsuarioScreen::setDireccionParaPruebas(const QUrl &url)
{
    g_manualDireccionPrueba = url;
}

void ManualUsuarioScreen::setTiempoLimiteParaPruebas(int ms)
{
    g_manualTiempoLimitePrueba = ms;
}

// Opens the web address, not the temporary file, so it works even when no copy could be stored.
// `done` is handed on to the opener, and callers here read its argument as whether the launch
// succeeded.
void ManualUsuarioScreen::abrirEnNavegadorOVisor(QObject *context, std::function<void(bool)> done)
{
    // The link opener hands the address to the desktop; no command shell is involved.
    LinkOpenerClient::launch(context, direccionDescarga(), std::move(done));
}

QWidget *ManualUsuarioScreen::construirBarra()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"barraManual"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#barraManual { background: %1; }"_s.arg(AppTheme::primario().name()));
    bar->setMinimumHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(8);

    auto *back = new QToolButton(bar);
    back->setObjectName(u"btnAtras"_s);
    back->setToolTip(u"Regresar"_s);
    back->setAutoRaise(true);
    back->setIcon(Iconos::icon(Icono::Atras, 22, AppTheme::sobrePrimario()));
    back->setIconSize(QSize(22, 22));
    back->setStyleSheet(u"QToolButton { border: none; padding: 6px; border-radius: 18px; }"
                        "QToolButton:hover { background: rgba(255,255,255,0.14); }"_s);
    connect(back, &QToolButton::clicked, this, [this] {
        // Outside a page stack there is nothing to pop, and the click does nothing.
        if (PageStack *stack = PageStack::of(this))
            stack->pop();
    });
    row->addWidget(back);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The title gives way before the button's label does: it is cut, and reads whole in its tooltip.
    auto *title = new EtiquetaElidida(u"Manual de Usuario Oficial"_s, bar);
    title->setObjectName(u"tituloManual"_s);
    title->setFont(AppTheme::fuente(18, 700));
    title->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::sobrePrimario().name()));
    titles->addWidget(title);
    // Starts empty; `_redibujar` writes it on every pass, which is why the bar has to be built
    // before the first load.
    m_subtitulo = new EtiquetaElidida(QString(), bar);
    m_subtitulo->setObjectName(u"subtituloManual"_s);
    m_subtitulo->setFont(AppTheme::fuente(12, 500));
    m_subtitulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::menta().name()));
    titles->addWidget(m_subtitulo);
    row->addLayout(titles, 1);

    // Always labelled, at any width.
    auto *browser = new QPushButton(u"Abrir en Navegador"_s, bar);
    browser->setObjectName(u"btnAbrirNavegador"_s);
    browser->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    browser->setIcon(Iconos::icon(Icono::AbrirExterno, 18, AppTheme::sobrePrimario()));
    browser->setStyleSheet(manualBotonClaroCss());
    browser->setCursor(Qt::PointingHandCursor);
    connect(browser, &QPushButton::clicked, this, &ManualUsuarioScreen::_abrirEnNavegador);
    row->addWidget(browser);

    auto *reload = new QToolButton(bar);
    reload->setObjectName(u"btnRecargar"_s);
    reload->setToolTip(u"Recargar última versión"_s);
    reload->setAutoRaise(true);
    reload->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::sobrePrimario()));
    reload->setIconSize(QSize(22, 22));
    // Copies the back button's style so both look alike; that style must already be set at this
    // point.
    reload->setStyleSheet(back->styleSheet());
    connect(reload, &QToolButton::clicked, this, &ManualUsuarioScreen::_cargarManual);
    row->addWidget(reload);
    return bar;
}

QWidget *ManualUsuarioScreen::construirCargando()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"vistaCargando"_s);
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(new ManualSpinner(44, page), 0, Qt::AlignHCenter);
    auto *text = manualTexto(u"Cargando manual de usuario..."_s, 16, 600, manualTextoClaro(), page);
    text->setObjectName(u"textoCargando"_s);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    const QUrl url = direccionDescarga();
    auto *where = manualTexto(u"Conectando con %1://%2/descargas/..."_s.arg(url.scheme(), url.host()), 13, 400,
                              manualTextoTenue(), page);
    where->setObjectName(u"textoConectando"_s);
    where->setAlignment(Qt::AlignCenter);
    column->addWidget(where);
    column->addStretch(1);
    return page;
}

// Builds the page for a loaded manual: a status bar above a nested stack. `_redibujar` switches
// the nested stack between the viewer and the panel for a document that could not be rendered.
QWidget *ManualUsuarioScreen::construirLista()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"vistaLista"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_barraEstado = new QWidget(page);
    m_barraEstado->setObjectName(u"barraEstado"_s);
    m_barraEstado->setAttribute(Qt::WA_StyledBackground);
    m_barraEstado->setStyleSheet(u"#barraEstado { background: %1; }"_s.arg(manualFondoBarra().name()));
    auto *row = new QHBoxLayout(m_barraEstado);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(10);
    m_marcaEstado = new QLabel(m_barraEstado);
    m_marcaEstado->setObjectName(u"marcaEstado"_s);
    row->addWidget(m_marcaEstado);
    m_textoEstado = manualTexto(QString(), 13, 500, manualTextoClaro(), m_barraEstado);
    m_textoEstado->setObjectName(u"textoEstado"_s);
    row->addWidget(m_textoEstado, 1);
    // Visible only once `_rutaLocal` is set, since it opens the stored file rather than the bytes
    // in memory.
    m_btnLector = new QPushButton(u"Abrir en Lector de Windows"_s, m_barraEstado);
    m_btnLector->setObjectName(u"btnAbrirLector"_s);
    m_btnLector->setIcon(Iconos::icon(Icono::Pdf, 18, manualTextoClaro()));
    m_btnLector->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; min-height: 34px;"
                               " padding: 0px 10px; font-size: 13px; font-weight: 600; border-radius: 17px; }"
                               "QPushButton:hover { background: rgba(255,255,255,0.10); }"_s.arg(
                                   manualTextoClaro().name()));
    m_btnLector->setCursor(Qt::PointingHandCursor);
    connect(m_btnLector, &QPushButton::clicked, this, &ManualUsuarioScreen::_abrirArchivoLocalConVisorWindows);
    row->addWidget(m_btnLector);
    column->addWidget(m_barraEstado);

    m_zonaVisor = new QStackedWidget(page);
    m_panelVisor = construirVisor();
    m_noVisible = construirNoVisible();
    m_zonaVisor->addWidget(m_panelVisor);
    m_zonaVisor->addWidget(m_noVisible);
    column->addWidget(m_zonaVisor, 1);
    return page;
}

QWidget *ManualUsuarioScreen::construirVisor()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"panelVisor"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *actions = new QWidget(panel);
    actions->setObjectName(u"accionesVisor"_s);
    actions->setAttribute(Qt::WA_StyledBackground);
    actions->setStyleSheet(u"#accionesVisor { background: %1; border-top: 1px solid rgba(255,255,255,0.08); }"_s.arg(
        manualFondoBarra().name()));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(16, 4, 12, 4);
    row->setSpacing(6);
    row->addWidget(Iconos::etiqueta(Icono::Pdf, 18, manualTextoTenue(), actions));
    auto *name = new EtiquetaElidida(manualNombre(), actions);
    name->setObjectName(u"nombreDocumento"_s);
    name->setFont(AppTheme::fuente(12, 500));
    name->setStyleSheet(u"color: %1; background: transparent;"_s.arg(manualTextoTenue().name()));
    row->addWidget(name, 1);
    // The references captured here are valid only inside this function, so the lambda must not be
    // stored. It also registers each button in `m_botonesConTexto`, the list whose labels
    // `resizeEvent` hides and restores; a button added another way would keep its text in a narrow
    // window.
    const auto addAction = [&](const QString &objectName, const QString &text, Icono icono) {
        auto *button = new QPushButton(text, actions);
        button->setObjectName(objectName);
        button->setIcon(Iconos::icon(icono, 18, Qt::white));
        button->setStyleSheet(manualBotonClaroCss());
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        m_botonesConTexto << button;
        return button;
    };
    connect(addAction(u"btnImprimir"_s, u"Imprimir"_s, Icono::Imprimir), &QPushButton::clicked, this,
            &ManualUsuarioScreen::_imprimir);
    connect(addAction(u"btnGuardarCopia"_s, u"Guardar copia"_s, Icono::GuardarCopia), &QPushButton::clicked, this,
            &ManualUsuarioScreen::_guardarCopia);
    column->addWidget(actions);

    m_visor = new QPdfView(panel);
    m_visor->setObjectName(u"visorPdf"_s);
    m_visor->setFrameShape(QFrame::NoFrame);
    m_visor->setPageMode(QPdfView::PageMode::MultiPage);
    m_visor->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_visor->setPageSpacing(16);
    // The PDF view paints the area around the pages from its palette, so the dark ground is set
    // through palette roles and not through a style sheet.
    QPalette palette = m_visor->palette();
    palette.setColor(QPalette::Dark, manualFondoOscuro());
    palette.setColor(QPalette::Base, manualFondoOscuro());
    m_visor->setPalette(palette);
    m_visor->setDocument(m_documento);
    // The viewport is watched instead of the view because its width also changes when a scroll bar
    // appears or goes.
    m_visor->viewport()->installEventFilter(this);
    column->addWidget(m_visor, 1);

    // Belongs to the viewport and to no layout, so `_ajustarAnchoPaginas` has to place it by hand.
    // The explicit hide is needed because a child would otherwise appear along with its parent.
    m_preparando = new ManualSpinner(36, m_visor->viewport());
    m_preparando->setObjectName(u"preparandoPaginas"_s);
    m_preparando->hide();
    return panel;
}

// Reached when bytes did arrive but `QPdfDocument` reported an error on them. That differs from
// `construirFallida`, whose page stands for having no bytes from either source.
QWidget *ManualUsuarioScreen::construirNoVisible()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"vistaNoVisible"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(Iconos::etiqueta(Icono::Pdf, 64, manualTextoTenue(), page), 0, Qt::AlignHCenter);
    auto *title = manualTexto(u"El manual está listo para verse"_s, 18, 700, Qt::white, page);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = manualTexto(u"Presiona el botón para abrirlo en tu navegador o visor de PDF predeterminado:"_s, 14, 400,
                             manualTextoTenue(), page);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *button = new QPushButton(u"Abrir Manual Ahora"_s, page);
    button->setObjectName(u"btnAbrirManualAhora"_s);
    button->setIcon(Iconos::icon(Icono::AbrirExterno, 18, Qt::white));
    connect(button, &QPushButton::clicked, this, &ManualUsuarioScreen::_abrirEnNavegador);
    column->addSpacing(8);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget *ManualUsuarioScreen::construirFallida()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"vistaFallida"_s);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(20, 24, 20, 24);
    outer->addStretch(1);
    auto *card = new QFrame(page);
    card->setObjectName(u"tarjetaFallida"_s);
    card->setMaximumWidth(520);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setStyleSheet(u"#tarjetaFallida { background: white; border-radius: 24px; }"_s);
    auto *middle = new QHBoxLayout;
    // The card takes the width first, up to its maximum of 520, and the two stretches share the
    // rest and centre it. On a page 1000 wide, the margins leave 960, so each side gets 220.
    middle->addStretch(0);
    middle->addWidget(card, 1);
    middle->addStretch(0);
    outer->addLayout(middle);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 32, 28, 28);
    column->setSpacing(12);
    auto *icon = Iconos::etiqueta(Icono::Manual, 40, AppTheme::primario(), card);
    icon->setFixedSize(76, 76);
    icon->setStyleSheet(u"background: %1; border-radius: 20px;"_s.arg(AppTheme::verdeClaro().name()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    auto *title = manualTexto(u"Manual de Usuario Ravelto"_s, 20, 700, AppTheme::textoPrincipal(), card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = manualTexto(
        u"Puedes abrir y consultar el manual completo directamente en tu navegador o visor de PDF favorito."_s, 14,
        400, AppTheme::textoSecundario(), card);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addSpacing(8);
    auto *button = new QPushButton(u"Abrir Manual Oficial (Web)"_s, card);
    button->setObjectName(u"btnAbrirManualWeb"_s);
    button->setIcon(Iconos::icon(Icono::AbrirExterno, 18, Qt::white));
    connect(button, &QPushButton::clicked, this, &ManualUsuarioScreen::_abrirEnNavegador);
    column->addWidget(button);
    return page;
}

// Starts a load, both at construction and from the reload button. `_pdfBytes` and `_rutaLocal`
// keep their values from an earlier load; only the flags are reset, and these outrank the old
// bytes in `_redibujar`.
void ManualUsuarioScreen::_cargarManual()
{
    _cargando = true;
    _error = false;
    _esCopiaLocal = false;
    _redibujar();

    QUrl url = direccionDescarga();
    // A fresh query on every load gets past caches between here and the server.
    url.setQuery(QUrlQuery{{u"t"_s, QString::number(Clock::now().toMSecsSinceEpoch())}});
    QNetworkRequest request(url);
    // The transfer time-out stops a silent server; the timer below bounds the whole request.
    request.setTransferTimeout(manualTiempoLimite());
    // Keeps Qt's own network cache from answering; the timestamp deals with the caches outside the
    // application.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_http->get(request);
    // With the reply as context, the timer's call is dropped if the reply is deleted first.
    // `abort()` makes the reply emit `finished`, so a time-out reaches `_terminarDescarga` as an
    // ordinary error.
    QTimer::singleShot(manualTiempoLimite(), reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Without an HTTP response the attribute is empty and converts to 0, which never passes
        // the test for 200.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError;
        _terminarDescarga(ok ? reply->readAll() : QByteArray(), status, ok);
    });
}

void ManualUsuarioScreen::_terminarDescarga(const QByteArray &cuerpo, int status, bool ok)
{
    // For a popped page the load ends here: nothing is stored or drawn, and `cargaTerminada` is
    // not emitted.
    if (!_sigueMostrada())
        return;
    // Exactly 200 with a body is required. A 204, or a 200 with no content, counts as a failure
    // and leads to the packaged copy.
    if (ok && status == 200 && !cuerpo.isEmpty()) {
        _guardarTemporalLocal(cuerpo);
        _mostrarManual(cuerpo, false);
        return;
    }
    // Every download failure is silent: the packaged copy stands in.
    _usarCopiaEmpaquetada();
}

// The last source to be tried. A missing file, an unreadable one and an empty one all leave
// `bytes` empty and lead to the failure page. `cargaTerminada` is emitted on both outcomes, here
// directly or through `_mostrarManual`.
void ManualUsuarioScreen::_usarCopiaEmpaquetada()
{
    QFile file(rutaCopiaEmpaquetada());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty()) {
        _error = true;
        _cargando = false;
        _redibujar();
        Q_EMIT cargaTerminada();
        return;
    }
    // The packaged copy is written to the temporary path too, so the external reader button works
    // the same without a connection.
    _guardarTemporalLocal(bytes);
    _mostrarManual(bytes, true);
}

void ManualUsuarioScreen::_guardarTemporalLocal(const QByteArray &bytes)
{
    // A fixed name: nothing from the network ever reaches the path.
    const QString path = rutaTemporal();
    // Written whole or not at all; a viewer holding the old copy open makes the rename fail,
    // and the old copy then stays.
    QSaveFile file(path);
    // `commit` puts the new file in place of the old one; returning before it discards what was
    // written. On any failure `_rutaLocal` keeps its value, so after a failed first save it is
    // still unset and the reader button stays hidden. The manual is shown from memory either way.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    _rutaLocal = path;
}

// The flags are set before the viewer is loaded because closing and loading the document can emit
// `statusChanged`, which runs `_redibujar` straight away. With `_cargando` still true, that pass
// would stay on the loading page.
void ManualUsuarioScreen::_mostrarManual(const QByteArray &bytes, bool esCopiaLocal)
{
    _pdfBytes = bytes;
    _cargando = false;
    _esCopiaLocal = esCopiaLocal;
    _cargarEnVisor(bytes);
    _redibujar();
    Q_EMIT cargaTerminada();
}

// Swaps the document in a fixed order: close it, load the new buffer, and only then delete the old
// one, which the document was reading until it was closed. On the first load `m_bufer` is null and
// the delete does nothing. The new buffer must stay open and alive for as long as the document is
// in use.
void ManualUsuarioScreen::_cargarEnVisor(const QByteArray &bytes)
{
    m_documento->close();
    auto *bufer = new QBuffer(this);
    bufer->setData(bytes);
    bufer->open(QIODevice::ReadOnly);
    m_documento->load(bufer);
    delete m_bufer;
    m_bufer = bufer;
}

// Derives the whole screen from the current state, so it can be called at any time and repeatedly.
// Loading wins over failure, and failure over the manual. It runs when a load starts, when it ends
// and whenever the document's status changes.
void ManualUsuarioScreen::_redibujar()
{
    const QUrl url = direccionDescarga();
    m_subtitulo->setTextoCompleto(_esCopiaLocal ? u"Copia local integrada (Modo sin conexión)"_s
                                       : u"Sincronizado en la nube (%1)"_s.arg(url.host()));
    if (_cargando) {
        m_cuerpo->setCurrentWidget(m_vistaCargando);
        return;
    }
    if (_error || !_pdfBytes) {
        m_cuerpo->setCurrentWidget(m_vistaFallida);
        return;
    }
    m_cuerpo->setCurrentWidget(m_vistaLista);
    if (_esCopiaLocal) {
        Iconos::pintarEn(m_marcaEstado, Icono::SinNube, 20, manualAmbar());
        m_textoEstado->setText(u"Mostrando manual local. Para la versión más reciente en línea usa el botón derecho."_s);
    } else {
        Iconos::pintarEn(m_marcaEstado, Icono::NubeLista, 20, manualVerde());
        m_textoEstado->setText(u"Manual sincronizado en vivo desde %1."_s.arg(url.host()));
    }
    m_btnLector->setVisible(_rutaLocal.has_value());

    // Only an error swaps the viewer out. A document that is still loading keeps the viewer panel
    // in place with the ring on top, and showing or hiding the ring also starts or stops its
    // timer.
    const QPdfDocument::Status status = m_documento->status();
    m_zonaVisor->setCurrentWidget(status == QPdfDocument::Status::Error ? m_noVisible : m_panelVisor);
    m_preparando->setVisible(status == QPdfDocument::Status::Loading);
    _ajustarAnchoPaginas();
}

// The tooltip doubles as the store for the label. The first pass copies "Imprimir" into it; a
// narrow window then empties the text, and a wider one reads it back. The copy is made only while
// the tooltip is empty, so a blanked text cannot overwrite it. A width equal to `kAnchoAngosto`
// still shows the labels.
void ManualUsuarioScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrow window keeps the viewer's print and save icons and moves their texts into the tooltips.
    const bool angosta = event->size().width() < kAnchoAngosto;
    for (QPushButton *button : std::as_const(m_botonesConTexto)) {
        if (button->toolTip().isEmpty())
            button->setToolTip(button->text());
        button->setText(angosta ? QString() : button->toolTip());
    }
}

// Only observes: the event goes on to the base class, so the view still handles its own resize.
bool ManualUsuarioScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_visor->viewport() && event->type() == QEvent::Resize)
        _ajustarAnchoPaginas();
    return QWidget::eventFilter(watched, event);
}

void ManualUsuarioScreen::_ajustarAnchoPaginas()
{
    // The view fits pages to its width; wide margins keep them within the maximum.
    QWidget *viewport = m_visor->viewport();
    // Splits the width beyond the page maximum between both sides, with at least 16 on each. If
    // the maximum were 900, a viewport of 1300 would get 200 per side, while one of 700 would give
    // a negative half and fall back to 16.
    const int side = qMax(16, (viewport->width() - kAnchoMaximoPagina) / 2);
    const QMargins margins(side, 16, side, 16);
    // This runs on every resize and every redraw, so margins that have not changed are not set
    // again.
    if (m_visor->documentMargins() != margins)
        m_visor->setDocumentMargins(margins);
    m_preparando->move((viewport->width() - m_preparando->width()) / 2, 48);
}

// Prints from the bytes in memory, so it does not depend on the temporary file having been stored.
// The result of the dialog is ignored.
void ManualUsuarioScreen::_imprimir()
{
    if (_pdfBytes)
        PrintingClient::printDialog(this, *_pdfBytes, manualNombre(), [](bool) {});
}

void ManualUsuarioScreen::_guardarCopia()
{
    // Every result with `ok` false shows the message, so a cancel stays silent only if `saveFile`
    // does not report it as a failure.
    if (_pdfBytes)
        PrintingClient::saveFile(this, *_pdfBytes, manualNombre(), [this](const SaveFileResult &result) {
            // A cancel says nothing; a disk that refused the copy is told.
            if (!result.ok && _sigueMostrada())
                SnackBar::show(this, u"No se pudo guardar la copia: "_s + result.error, AppTheme::error(), 4000);
        });
}

// Shared by the top bar, the failure page and the panel for an unrenderable document, and the last
// resort of the local reader button. A failed launch is reported only while the page is still
// shown.
void ManualUsuarioScreen::_abrirEnNavegador()
{
    abrirEnNavegadorOVisor(this, [this](bool abierto) {
        if (!abierto && _sigueMostrada())
            SnackBar::show(this, u"No fue posible abrir el navegador automáticamente."_s, AppTheme::error(), 4000);
    });
}

void ManualUsuarioScreen::_abrirArchivoLocalConVisorWindows()
{
    // The file is checked at the moment of the click because a temporary folder can be emptied
    // after the copy was stored.
    if (!_rutaLocal || !QFileInfo::exists(*_rutaLocal)) {
        _abrirEnNavegador();
        return;
    }
    // If no application takes the file, the web address is tried next, and that attempt shows its
    // own message should it fail too.
    LinkOpenerClient::launch(this, QUrl::fromLocalFile(*_rutaLocal), [this](bool abierto) {
        if (!abierto && _sigueMostrada())
            _abrirEnNavegador();
    });
}

// Guards the callbacks that can arrive after the user has gone back. Without any stack the page
// counts as shown, so the screen also works when it is hosted on its own.
bool ManualUsuarioScreen::_sigueMostrada()
{
    // A popped page stays a child of the stack until it is deleted, but the stack no longer holds it.
    const PageStack *stack = PageStack::of(this);
    return !stack || stack->indexOf(this) >= 0;
}
