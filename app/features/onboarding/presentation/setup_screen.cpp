#include "features/onboarding/presentation/setup_screen.h"

#include "core/database/database_helper.h"
#include "core/navigation/page_stack.h"
#include "core/navigation/transiciones.h"
#include "core/services/auth_zr_service.h"
#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "core/widgets/ravelto_logo.h"
#include "core/widgets/snack_bar.h"
#include "features/home/presentation/main_scaffold.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace setup_detail {

// One business-type card: the whole box selects its type.
class TipoCard : public QFrame {
public:
    TipoCard(const QString &tipo, const QString &titulo, const QString &descripcion, Icono icono, const QColor &color,
             QWidget *parent)
        : QFrame(parent)
        , m_tipo(tipo)
    {
        setObjectName(u"tipo_"_s + tipo);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(14);

        row->addWidget(Iconos::baldosa(icono, 22, color, 44, 12, this));

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(titulo, this);
        title->setFont(AppTheme::fuente(14, 700));
        title->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::textoPrincipal().name()));
        auto *description = new QLabel(descripcion, this);
        description->setWordWrap(true);
        description->setFont(AppTheme::fuente(11.5));
        description->setStyleSheet(
            u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
        texts->addWidget(title);
        texts->addWidget(description);
        row->addLayout(texts, 1);

        m_marca = new QLabel(this);
        m_marca->setFixedSize(20, 20);
        m_marca->setAlignment(Qt::AlignCenter);
        row->addWidget(m_marca);
        setSeleccionada(false);
    }

    QString tipo() const { return m_tipo; }
    bool seleccionada() const { return m_seleccionada; }

    void setSeleccionada(bool selected)
    {
        m_seleccionada = selected;
        setStyleSheet(selected ? u"#tipo_%1 { background: %2; border: 2px solid %3; border-radius: 16px; }"_s.arg(
                                     m_tipo, AppTheme::verdeClaro().name(), AppTheme::primario().name())
                               : u"#tipo_%1 { background: white; border: 1px solid %2; border-radius: 16px; }"_s.arg(
                                     m_tipo, AppTheme::lineaFina().name()));
        if (selected) {
            m_marca->setPixmap(Iconos::pixmap(Icono::Palomita, 14, Qt::white));
            m_marca->setStyleSheet(u"background: %1; border-radius: 10px; border: none;"_s.arg(AppTheme::primario().name()));
        } else {
            m_marca->setPixmap(QPixmap());
            m_marca->setStyleSheet(
                u"background: transparent; border: 2px solid %1; border-radius: 10px;"_s.arg(AppTheme::lineaFina().name()));
        }
    }

    std::function<void(const QString &)> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap(m_tipo);
    }

private:
    QString m_tipo;
    QLabel *m_marca = nullptr;
    bool m_seleccionada = false;
};

} // namespace setup_detail

using setup_detail::TipoCard;

namespace {
// A scrolling page on the page background with one centred column of at most `maxWidth`.
QScrollArea *setupPagina(QWidget *owner, const QMargins &margins, int maxWidth, QWidget **column)
{
    auto *scroll = new QScrollArea(owner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    page->setObjectName(u"fondoSetup"_s);
    page->setStyleSheet(u"#fondoSetup { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *center = new QHBoxLayout(page);
    center->setContentsMargins(margins);
    *column = new QWidget(page);
    (*column)->setMaximumWidth(maxWidth);
    center->addWidget(*column);
    scroll->setWidget(page);
    return scroll;
}

QLabel *setupTexto(const QString &text, double size, int weight, const QColor &color, double spacing = 0.0,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight, spacing));
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));
    label->setWordWrap(true);
    return label;
}

QWidget *setupMarca(double logoSize, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new RaveltoLogo(logoSize, false, box));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(setupTexto(u"Ravelto"_s, 22, 800, AppTheme::primario(), -0.5, box));
    names->addWidget(setupTexto(u"Configuración Inicial"_s, 11, 600, AppTheme::textoSugerencia(), 1.2, box));
    row->addLayout(names);
    return box;
}
} // namespace

SetupScreen::SetupScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"setupScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#setupScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));

    m_tipos = new QWidget(this);
    auto *tipos = new QVBoxLayout(m_tipos);
    tipos->setContentsMargins(0, 0, 0, 0);
    tipos->setSpacing(10);
    tipos->addWidget(_buildTipoCard(u"taller"_s, u"Taller Mecánico"_s,
                                    u"Control de motocicletas, servicios, mano de obra y cotizaciones."_s,
                                    int(Icono::Moto), AppTheme::primario()));
    tipos->addWidget(_buildTipoCard(u"tienda"_s, u"Tienda / Refaccionaria"_s,
                                    u"Punto de venta de mostrador, inventario de piezas y cobro rápido."_s,
                                    int(Icono::Tienda), QColor(0x1E, 0x40, 0xAF)));
    tipos->addWidget(_buildTipoCard(u"hibrido"_s, u"Taller y Refaccionaria"_s,
                                    u"Ambos módulos activos: repara motos y vende piezas en mostrador."_s,
                                    int(Icono::Tablero), QColor(0x04, 0x78, 0x57)));
    m_tarjetaDatos = _buildFormFields();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_layouts = new QStackedWidget(this);
    m_layouts->addWidget(_buildMobileLayout());
    m_layouts->addWidget(_buildDesktopLayout());
    outer->addWidget(m_layouts);
    _onTipoChanged(m_tipo);
    colocar(false);
}

TipoCard *SetupScreen::_buildTipoCard(const QString &tipo, const QString &titulo, const QString &descripcion,
                                      int icono, const QColor &color)
{
    auto *card = new TipoCard(tipo, titulo, descripcion, Icono(icono), color, m_tipos);
    card->onTap = [this](const QString &value) { _onTipoChanged(value); };
    m_tarjetasTipo.append(card);
    return card;
}

QFrame *SetupScreen::_buildFormFields()
{
    auto *card = new QFrame(this);
    card->setObjectName(u"tarjetaDatos"_s);
    card->setStyleSheet(u"#tarjetaDatos { background: white; border: 1px solid %1; border-radius: 20px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *tile = Iconos::etiqueta(Icono::Negocio, 20, AppTheme::primario(), card);
    tile->setFixedSize(36, 36);
    tile->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(AppTheme::verdeClaro().name()));
    header->addWidget(tile);
    header->addWidget(setupTexto(u"Datos del Negocio"_s, 16, 700, AppTheme::textoPrincipal(), 0, card), 1);
    column->addLayout(header);
    column->addSpacing(18);

    m_nombre = new CampoFormulario(u"Nombre de tu negocio"_s, u"Ej. Moto Servicio Brivasco"_s, Icono::Local, card);
    m_nombre->setObjectName(u"campoNombre"_s);
    m_nombre->setText(u"Mi Taller"_s);
    m_nombre->setValidador([](const QString &text) {
        return text.trimmed().isEmpty() ? u"Ingresa el nombre de tu negocio"_s : QString();
    });
    m_responsable = new CampoFormulario(u"Nombre del responsable (opcional)"_s, u"Tu nombre"_s, Icono::Persona, card);
    m_responsable->setObjectName(u"campoResponsable"_s);
    m_telefono = new CampoFormulario(u"Teléfono de contacto"_s, u"Para tus cotizaciones y tickets"_s, Icono::Telefono, card);
    m_telefono->setObjectName(u"campoTelefono"_s);
    m_telefono->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_telefono->setValidador([](const QString &text) {
        return text.trimmed().size() < 7 ? u"Ingresa tu teléfono de contacto"_s : QString();
    });
    m_correo = new CampoFormulario(u"Correo electrónico"_s, u"contacto@mitaller.mx"_s, Icono::Correo, card);
    m_correo->setObjectName(u"campoCorreo"_s);
    m_correo->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_correo->setValidador([](const QString &text) {
        if (text.trimmed().isEmpty())
            return u"Ingresa tu correo electrónico"_s;
        if (!text.contains(u'@') || !text.contains(u'.'))
            return u"Ingresa un correo válido"_s;
        return QString();
    });
    m_password = new CampoFormulario(u"Contraseña"_s, u"Mínimo 6 caracteres"_s, Icono::Candado, card);
    m_password->setObjectName(u"campoPassword"_s);
    m_password->setContrasena(true);
    m_password->setValidador([](const QString &text) {
        return text.trimmed().size() < 6 ? u"Mínimo 6 caracteres"_s : QString();
    });
    for (auto *field : {m_nombre, m_responsable, m_telefono, m_correo, m_password}) {
        column->addWidget(field);
        column->addSpacing(14);
    }
    column->addSpacing(8);

    m_boton = new BotonProgreso(u"Comenzar a trabajar"_s, card);
    m_boton->setObjectName(u"btnComenzar"_s);
    m_boton->setFixedHeight(48);
    connect(m_boton, &QPushButton::clicked, this, &SetupScreen::_guardarConfiguracion);
    connect(m_password->editor(), &QLineEdit::returnPressed, this, &SetupScreen::_guardarConfiguracion);
    column->addWidget(m_boton);
    column->addSpacing(12);

    // Centred as a group no wider than its text; the text gives way first when the card
    // is narrow.
    auto *noteGroup = new QWidget(card);
    noteGroup->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *note = new QHBoxLayout(noteGroup);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(6);
    note->addWidget(Iconos::etiqueta(Icono::Escudo, 14, AppTheme::textoSugerencia(), noteGroup));
    auto *noteText = new EtiquetaElidida(u"Ravelto opera seguro sin conexión y en la nube."_s, noteGroup);
    noteText->setObjectName(u"notaSeguridad"_s);
    noteText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // asks for its whole text
    noteText->setFont(AppTheme::fuente(11));
    noteText->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSugerencia().name()));
    note->addWidget(noteText, 1);
    column->addWidget(noteGroup, 0, Qt::AlignHCenter);
    return card;
}

QWidget *SetupScreen::_buildMobileLayout()
{
    QWidget *column = nullptr;
    QScrollArea *scroll = setupPagina(this, QMargins(20, 20, 20, 20), 500, &column);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new RaveltoLogo(60, false, column), 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    auto *name = setupTexto(u"Ravelto"_s, 22, 800, AppTheme::primario(), -0.5, column);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto *caption = setupTexto(u"Configuración Inicial"_s, 11, 600, AppTheme::textoSugerencia(), 1.2, column);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    layout->addSpacing(22);
    auto *welcome = setupTexto(u"Bienvenido a tu sistema"_s, 22, 700, AppTheme::textoPrincipal(), 0, column);
    welcome->setAlignment(Qt::AlignCenter);
    layout->addWidget(welcome);
    layout->addSpacing(6);
    auto *choose = setupTexto(u"Elige cómo vas a operar tu negocio:"_s, 13, 400, AppTheme::textoSecundario(), 0, column);
    choose->setAlignment(Qt::AlignCenter);
    layout->addWidget(choose);
    layout->addSpacing(18);
    m_movilTipos = new QVBoxLayout;
    layout->addLayout(m_movilTipos);
    layout->addSpacing(20);
    m_movilDatos = new QVBoxLayout;
    layout->addLayout(m_movilDatos);
    layout->addStretch(1);
    return scroll;
}

QWidget *SetupScreen::_buildDesktopLayout()
{
    QWidget *body = nullptr;
    QScrollArea *scroll = setupPagina(this, QMargins(32, 24, 32, 24), 960, &body);

    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(setupMarca(52, body));
    left->addSpacing(28);
    left->addWidget(setupTexto(u"Bienvenido a tu sistema"_s, 24, 800, AppTheme::textoPrincipal(), 0, body));
    left->addSpacing(6);
    left->addWidget(setupTexto(u"Elige cómo vas a operar tu negocio:"_s, 14, 400, AppTheme::textoSecundario(), 0, body));
    left->addSpacing(20);
    m_escritorioTipos = new QVBoxLayout;
    left->addLayout(m_escritorioTipos);
    left->addStretch(1);
    row->addLayout(left, 5);
    m_escritorioDatos = new QVBoxLayout;
    row->addLayout(m_escritorioDatos, 4);
    return scroll;
}

void SetupScreen::colocar(bool escritorio)
{
    if (m_colocado && escritorio == m_escritorio)
        return;
    m_colocado = true;
    m_escritorio = escritorio;
    // The type cards and the data card hold the form's state: they move between layouts.
    (escritorio ? m_escritorioTipos : m_movilTipos)->addWidget(m_tipos);
    (escritorio ? m_escritorioDatos : m_movilDatos)->addWidget(m_tarjetaDatos);
    if (escritorio) {
        m_escritorioDatos->addStretch(1);
        auto *shadow = new QGraphicsDropShadowEffect(m_tarjetaDatos);
        shadow->setColor(QColor(0, 0, 0, 8));
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(16);
        m_tarjetaDatos->setGraphicsEffect(shadow);
        m_tarjetaDatos->layout()->setContentsMargins(24, 24, 24, 24);
    } else {
        m_tarjetaDatos->setGraphicsEffect(nullptr);
        m_tarjetaDatos->layout()->setContentsMargins(20, 20, 20, 20);
    }
    m_layouts->setCurrentIndex(escritorio ? 1 : 0);
}

void SetupScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar(width() >= kAnchoEscritorio);
}

void SetupScreen::_onTipoChanged(const QString &tipo)
{
    m_tipo = tipo;
    const QString nombre = m_nombre->text();
    if (tipo == u"taller"_s && nombre == u"Mi Refaccionaria"_s)
        m_nombre->setText(u"Mi Taller"_s);
    else if (tipo == u"tienda"_s && nombre == u"Mi Taller"_s)
        m_nombre->setText(u"Mi Refaccionaria"_s);
    else if (tipo == u"hibrido"_s && (nombre == u"Mi Taller"_s || nombre == u"Mi Refaccionaria"_s))
        m_nombre->setText(u"Moto Servicio & Refacciones"_s);
    for (auto *card : std::as_const(m_tarjetasTipo))
        card->setSeleccionada(card->tipo() == tipo);
}

bool SetupScreen::validar()
{
    bool ok = true;
    for (auto *field : {m_nombre, m_responsable, m_telefono, m_correo, m_password})
        ok = field->validar() && ok;
    return ok;
}

void SetupScreen::_guardarConfiguracion()
{
    if (m_guardando || !validar())
        return;
    m_guardando = true;
    m_boton->setBusy(true);

    const QString correo = m_correo->text().trimmed().toLower();
    const QString password = m_password->text();
    const QString nombre = m_nombre->text().trimmed();
    const QString responsable = m_responsable->text().trimmed().isEmpty() ? nombre : m_responsable->text().trimmed();
    const QString telefono = m_telefono->text().trimmed();
    QPointer<SetupScreen> self(this);
    try {
        AuthZrService::guardarPasswordLocal(password);
        const Row fila{
            {u"uuid"_s, u"cfg_root_local"_s},
            {u"tipo_negocio"_s, m_tipo},
            {u"nombre_negocio"_s, nombre},
            {u"responsable"_s, responsable},
            {u"telefono"_s, telefono},
            {u"folio_prefijo"_s, m_tipo == u"tienda"_s ? u"VTA-"_s : u"COT-"_s},
            {u"folio_siguiente"_s, 1},
            {u"modo_operacion"_s, u"standalone"_s},
            {u"created_at"_s, Clock::nowIso()},
            {u"updated_at"_s, Clock::nowIso()},
        };
        DatabaseHelper::instance().guardarConfiguracionInicial(fila);
        auto &store = KeyValueStore::instance();
        store.setString(u"tipo_negocio"_s, m_tipo);
        store.setString(u"nombre_negocio"_s, nombre);
        store.setString(u"email_negocio"_s, correo);
        store.setString(u"responsable_negocio"_s, responsable);
        store.setBool(u"is_configured"_s, true);
    } catch (const std::exception &error) {
        if (self) {
            // The store's raw text goes to the log; the preferences' own sentence is shown as it is.
            const QString mensaje = dynamic_cast<const DbError *>(&error)
                                        ? mensajeParaUsuario(error, u"No se pudieron guardar los datos del negocio. "
                                                                    "Intenta de nuevo."_s)
                                        : QString::fromUtf8(error.what()).remove(u"Exception: "_s);
            SnackBar::show(this, mensaje, AppTheme::error());
            m_guardando = false;
            m_boton->setBusy(false);
        }
        return;
    }
    if (!self)
        return;
    if (PageStack *stack = PageStack::of(this)) {
        m_guardando = false;
        auto *shell = new MainScaffold;
        stack->replace(shell);
        return;
    }
    m_guardando = false;
    m_boton->setBusy(false);
}
