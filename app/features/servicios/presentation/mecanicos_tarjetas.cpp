// The mechanics screen's levels banner, level chips and mechanic cards.
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/mecanicos_list_screen.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/texto_cortado.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kMecChipsTodos(0x0B, 0x46, 0x33);
// These two colour the state pill and also the action button, which wears the colour of the state
// it leads to: reactivating is green, deactivating is red.
const QColor kMecActivo(0x16, 0xA3, 0x4A);
const QColor kMecInactivo(0xDC, 0x26, 0x26);

// The label's own style sheet keeps any background or border inherited from the card or banner
// from showing around the pixmap.
QLabel *mecIcono(const QString &nombre, int size, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(Iconos::pixmapPorNombre(nombre, size, color));
    l->setStyleSheet(u"background: transparent; border: none;"_s);
    return l;
}

// The background is written as #AARRGGBB so that a translucent `fondo` survives the style sheet:
// the active pill's alpha of 30 becomes "#1e16a34a". The text colour goes through plain name(),
// which drops alpha.
QLabel *mecPill(const QString &nombre, const QString &texto, const QColor &color, const QColor &fondo,
                QWidget *parent)
{
    QLabel *pill = etiquetaTexto(texto, 11, 800, color, parent);
    pill->setObjectName(nombre);
    pill->setStyleSheet(u"color: %1; background: %2; border: none; border-radius: 10px; padding: 3px 9px;"_s.arg(
        color.name(), fondo.name(QColor::HexArgb)));
    return pill;
}

// The button shows an icon and no text, so the tooltip is what names it to the user. The caller
// connects clicked.
QToolButton *mecBoton(const QString &nombre, const QString &tooltip, Icono icono, const QColor &color,
                      QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(Iconos::icon(icono, 22, color));
    b->setIconSize(QSize(22, 22));
    return b;
}
} // namespace

// Builds the head and the details together, and _pintarBanner later only shows or hides the
// details. The boxes are made and collected here but not placed: _colocarBanner puts them in the
// grid, and it needs m_bannerRejilla and a filled m_nivelesBanner, so it must run after this.
QWidget *MecanicosListScreen::_buildInfoBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(u"bannerNiveles"_s);
    banner->setStyleSheet(u"QFrame#bannerNiveles { background: white; border: 1px solid %1; border-radius: 14px; }"_s
                              .arg(AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(banner);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(10);
    auto *cabeza = new Pulsable(
        [this] {
            // The flag flips first because _pintarBanner reads it as the state to reach.
            _bannerExpandido = !_bannerExpandido;
            _pintarBanner();
        },
        banner);
    cabeza->setObjectName(u"cabezaBannerNiveles"_s);
    cabeza->setCursor(Qt::PointingHandCursor);
    cabeza->setStyleSheet(u"QFrame#cabezaBannerNiveles { background: transparent; border: none; }"_s);
    auto *h = new QHBoxLayout(cabeza);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(mecIcono(NivelMecanico::maestro().icono(), 22, NivelMecanico::maestro().colorPrincipal(), cabeza));
    h->addWidget(etiquetaTexto(u"Niveles de Especialización y Competencias"_s, 14, 800, AppTheme::textoPrincipal(),
                               cabeza, true),
                 1);
    m_bannerPill = mecPill(u"pillBannerNiveles"_s, {}, AppTheme::primario(), AppTheme::verdeClaro(), cabeza);
    h->addWidget(m_bannerPill);
    v->addWidget(cabeza);

    m_bannerDetalle = new QWidget(banner);
    m_bannerDetalle->setObjectName(u"detalleBannerNiveles"_s);
    m_bannerRejilla = new QGridLayout(m_bannerDetalle);
    m_bannerRejilla->setContentsMargins(0, 0, 0, 0);
    m_bannerRejilla->setSpacing(8);
    int i = 0;
    for (const NivelMecanico &n : NivelMecanico::todos()) {
        auto *caja = new QFrame(m_bannerDetalle);
        caja->setObjectName(u"nivelBanner"_s);
        caja->setStyleSheet(u"QFrame#nivelBanner { background: %1; border: none; border-radius: 10px; }"_s.arg(
            n.colorFondo().name()));
        auto *fila = new QHBoxLayout(caja);
        fila->setContentsMargins(10, 8, 10, 8);
        fila->setSpacing(8);
        fila->addWidget(mecIcono(n.icono(), 20, n.colorPrincipal(), caja), 0, Qt::AlignTop);
        QLabel *texto = etiquetaTexto({}, 12, 500, AppTheme::textoPrincipal(), caja, true);
        // The text mixes markup with the level's name and description, so both are escaped: a "<"
        // or "&" in them shows as written instead of being read as HTML.
        texto->setTextFormat(Qt::RichText);
        texto->setText(u"<b style=\"color:%1\">%2: </b>%3"_s.arg(n.colorPrincipal().name(), n.nombre().toHtmlEscaped(),
                                                                 n.descripcion().toHtmlEscaped()));
        fila->addWidget(texto, 1);
        // The list only refers to the boxes; m_bannerDetalle owns them as their parent.
        m_nivelesBanner << caja;
        ++i;
    }
    v->addWidget(m_bannerDetalle);
    // The pill was made with an empty text. This call gives it its wording and the details their
    // starting state, so it must follow the creation of both.
    _pintarBanner();
    return banner;
}

// Recomputes the columns from the screen's width and rebuilds the grid only when something
// changed. At 1100 px, 1100 - 32 - 24 leaves 1044, boxes are 340 wide and (1044 + 8) / 348 gives 3
// columns, if there are that many levels. At 300 px, 244 are left, so a single column of 244 px
// boxes remains. The list of boxes must not be empty, since its size is the upper bound and its
// first box is read.
void MecanicosListScreen::_colocarBanner()
{
    // Boxes of at most 340 px, as many to a row as fit, wrapping to further rows.
    constexpr int kAnchoNivel = 340;
    constexpr int kHueco = 8;
    // The 12 on each side is the banner's own layout margin from _buildInfoBanner, so the two must
    // change together. The floor of 1 keeps the division below valid for a very narrow widget.
    const int disponible = qMax(1, width() - 2 * 16 - 2 * 12);
    const int ancho = qMin(kAnchoNivel, disponible);
    // A row of n boxes has n - 1 gaps, so one gap is added to the available width before dividing
    // by box plus gap.
    const int columnas = qBound(1, (disponible + kHueco) / (ancho + kHueco), int(m_nivelesBanner.size()));
    // The width is compared too, because with one column the boxes can grow or shrink while the
    // count stays at 1. m_columnasBanner starts at 0, which no computed count equals, so the first
    // call always lays the boxes out.
    if (columnas == m_columnasBanner && ancho == m_nivelesBanner.constFirst()->width())
        return;
    m_columnasBanner = columnas;
    // Deleting a layout item leaves its widget alive, so the same boxes are added again below.
    // Going backwards keeps the remaining indexes valid while items are taken out.
    for (int i = m_bannerRejilla->count() - 1; i >= 0; --i)
        delete m_bannerRejilla->takeAt(i);
    for (int i = 0; i < m_nivelesBanner.size(); ++i) {
        m_nivelesBanner.at(i)->setFixedWidth(ancho);
        m_bannerRejilla->addWidget(m_nivelesBanner.at(i), i / columnas, i % columnas, Qt::AlignLeft | Qt::AlignTop);
    }
    m_bannerRejilla->setColumnStretch(columnas, 1);
}

// Brings the pill and the details to the state in _bannerExpandido. Any fade still running is
// dropped first: its animation is a child of the effect, so deleting the effect ends both, and a
// quick second press cannot be undone by the first fade's handler hiding the details.
void MecanicosListScreen::_pintarBanner()
{
    m_bannerPill->setText(_bannerExpandido ? u"Ocultar ▲"_s : u"Ver detalle ▼"_s);
    // The details fade in over 250 ms when shown and fade out before they are hidden.
    delete m_bannerDetalle->graphicsEffect();
    // With the screen not on view there is nothing to animate, so the details take their final
    // state at once.
    if (!isVisible()) {
        m_bannerDetalle->setVisible(_bannerExpandido);
        return;
    }
    auto *efecto = new QGraphicsOpacityEffect(m_bannerDetalle);
    m_bannerDetalle->setGraphicsEffect(efecto);
    // Parenting the animation to the effect ties their lifetimes, which both the early delete
    // above and the delayed clean-up below count on.
    auto *fundido = new QPropertyAnimation(efecto, "opacity", efecto);
    fundido->setDuration(250);
    fundido->setStartValue(_bannerExpandido ? 0.0 : 1.0);
    fundido->setEndValue(_bannerExpandido ? 1.0 : 0.0);
    // The handler needs the direction of this fade, not whatever the member holds when it ends.
    const bool expandido = _bannerExpandido;
    connect(fundido, &QPropertyAnimation::finished, m_bannerDetalle, [this, expandido, efecto] {
        if (!expandido)
            m_bannerDetalle->hide();
        // The effect (and this animation with it) goes after the signal, unless a newer one replaced it.
        QTimer::singleShot(0, m_bannerDetalle, [this, efecto = QPointer<QGraphicsEffect>(efecto)] {
            if (efecto && m_bannerDetalle->graphicsEffect() == efecto)
                m_bannerDetalle->setGraphicsEffect(nullptr);
        });
    });
    // Expanding shows the widget before the fade starts, at opacity 0; collapsing leaves it
    // visible until the finished handler hides it.
    if (expandido)
        m_bannerDetalle->show();
    fundido->start();
}

// The label doubles as the filter value: it is kept in the "nivel" property, which _pintarChips
// compares with _filtroNivel, and handed to _elegirNivel on a click. `nivel` may be null, and the
// chip then carries no "colorNivel". Colours and icon come later from _pintarChips.
QPushButton *MecanicosListScreen::_buildFilterChip(const QString &label, const NivelMecanico *nivel)
{
    auto *chip = new QPushButton(label, this);
    chip->setObjectName(u"chipNivel"_s);
    chip->setProperty("nivel", label);
    chip->setCursor(Qt::PointingHandCursor);
    // Twice the 17 px corner radius that _pintarChips sets, which gives the chip round ends.
    chip->setMinimumHeight(34);
    // The row scrolls sideways; a chip never shrinks below its text.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setIconSize(QSize(18, 18));
    if (nivel)
        chip->setProperty("colorNivel", nivel->colorPrincipal());
    connect(chip, &QPushButton::clicked, this, [this, label] { _elegirNivel(label); });
    return chip;
}

// Restyles the chips from _filtroNivel, so it has to run after the filter changes or chips are
// added to m_chips.
void MecanicosListScreen::_pintarChips()
{
    for (QPushButton *chip : std::as_const(m_chips)) {
        const QString label = chip->property("nivel").toString();
        const bool elegido = label == _filtroNivel;
        const bool todos = label == u"Todos"_s;
        const NivelMecanico &n = NivelMecanico::fromTipo(label);
        const QColor color = todos ? kMecChipsTodos : n.colorPrincipal();
        chip->setProperty("elegido", elegido);
        // The icon's colour is baked into its pixmap, so it is drawn again on each change: white
        // on the chosen chip's fill, the level's colour on white.
        if (!todos)
            chip->setIcon(QIcon(Iconos::pixmapPorNombre(n.icono(), 18, elegido ? QColor(Qt::white) : color)));
        // The two sheets differ in font weight, 800 against 500, so the text's width changes with
        // the choice. That is why the minimum width is measured again after the sheet is set.
        chip->setStyleSheet(elegido ? u"QPushButton { background: %1; color: white; border: 1px solid %1; "
                                      "border-radius: 17px; padding: 0px 14px; min-width: 0px; font-size: 13px; font-weight: 800; }"_s
                                          .arg(color.name())
                                    : u"QPushButton { background: white; color: %1; border: 1px solid %2; "
                                      "border-radius: 17px; padding: 0px 14px; min-width: 0px; font-size: 13px; font-weight: 500; }"_s
                                          .arg(AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
        // A style sheet sets a minimum of its own; the chip keeps its whole text.
        chip->setMinimumWidth(chip->sizeHint().width());
    }
}

// The card is a snapshot of the row: nothing here updates it later, so changed data needs a new
// card. `parent` owns it, and placing it in the list is left to the caller.
QWidget *MecanicosListScreen::_buildMecanicoCard(const Row &mecanico, QWidget *parent)
{
    const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(mecanico, u"tipo_nivel"_s));
    const bool activo = ListasTaller::mecanicoActivo(mecanico);
    auto *card = new QFrame(parent);
    card->setObjectName(u"tarjetaMecanico"_s);
    card->setProperty("mecanicoId", rowInt(mecanico, u"id"_s));
    card->setProperty("activo", activo);
    // The level's colour at 40% opacity, written with its alpha as "#66" plus the colour. An
    // inactive mechanic gets plain grey instead.
    QColor borde = nivel.colorPrincipal();
    borde.setAlphaF(0.4);
    card->setStyleSheet(u"QFrame#tarjetaMecanico { background: white; border: 1px solid %1; border-radius: 16px; }"_s
                            .arg(activo ? borde.name(QColor::HexArgb) : QColor(0xD1, 0xD5, 0xDB).name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 8);
    v->setSpacing(8);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(10);
    auto *insignia = new QLabel(card);
    // A 44 px square with a 22 px radius comes out as a circle.
    insignia->setFixedSize(44, 44);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setPixmap(Iconos::pixmapPorNombre(nivel.icono(), 24, nivel.colorPrincipal()));
    insignia->setStyleSheet(
        u"background: %1; border: none; border-radius: 22px;"_s.arg(nivel.colorFondo().name()));
    cabeza->addWidget(insignia, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = new EtiquetaElidida(rowText(mecanico, u"nombre"_s, u"Sin nombre"_s), card);
    nombre->setObjectName(u"nombreMecanico"_s);
    // An inactive mechanic's name is struck out and greyed. The style sheet below sets no font, so
    // this one stays in force.
    QFont fuerte = AppTheme::fuente(15, 800);
    fuerte.setStrikeOut(!activo);
    nombre->setFont(fuerte);
    nombre->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(
        (activo ? AppTheme::textoPrincipal() : AppTheme::textoSecundario()).name()));
    textos->addWidget(nombre);
    const QString telefono = rowText(mecanico, u"telefono"_s);
    // Without a phone the whole row is left out, icon included, instead of leaving a gap.
    if (!telefono.isEmpty()) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(4);
        fila->addWidget(Iconos::etiqueta(Icono::Telefono, 14, AppTheme::textoSecundario(), card));
        QLabel *tel = etiquetaTexto(telefono, 12, 500, AppTheme::textoSecundario(), card);
        tel->setObjectName(u"telefonoMecanico"_s);
        fila->addWidget(tel, 1);
        textos->addLayout(fila);
    }
    cabeza->addLayout(textos, 1);
    auto *pill = new QFrame(card);
    pill->setObjectName(u"pillNivel"_s);
    pill->setStyleSheet(
        u"QFrame#pillNivel { background: %1; border: none; border-radius: 11px; }"_s.arg(nivel.colorFondo().name()));
    auto *ph = new QHBoxLayout(pill);
    ph->setContentsMargins(8, 3, 10, 3);
    ph->setSpacing(4);
    ph->addWidget(mecIcono(nivel.icono(), 14, nivel.colorPrincipal(), pill));
    QLabel *nivelTexto = etiquetaTexto(nivel.nombre(), 11, 800, nivel.colorPrincipal(), pill);
    nivelTexto->setObjectName(u"nivelMecanico"_s);
    ph->addWidget(nivelTexto);
    cabeza->addWidget(pill, 0, Qt::AlignTop);
    v->addLayout(cabeza);

    const QString descripcion = rowText(mecanico, u"descripcion_nivel"_s);
    auto *caja = new QFrame(card);
    caja->setObjectName(u"cajaDescripcion"_s);
    caja->setStyleSheet(u"QFrame#cajaDescripcion { background: %1; border: none; border-radius: 10px; }"_s.arg(
        AppTheme::superficieSuave().name()));
    auto *cv = new QVBoxLayout(caja);
    cv->setContentsMargins(10, 8, 10, 8);
    // The mechanic's own description wins; an empty one falls back to the level's general text.
    auto *desc = new TextoCortado(descripcion.isEmpty() ? nivel.descripcion() : descripcion, 2, caja);
    desc->setObjectName(u"descripcionMecanico"_s);
    desc->setFont(AppTheme::fuente(12, 500));
    desc->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
    cv->addWidget(desc);
    v->addWidget(caja);

    const QString especialidad = rowText(mecanico, u"especialidad"_s);
    if (!especialidad.isEmpty()) {
        auto *esp = new EtiquetaElidida(u"Especialidad: "_s + especialidad, card);
        esp->setObjectName(u"especialidadMecanico"_s);
        QFont italica = AppTheme::fuente(12, 500);
        italica.setItalic(true);
        esp->setFont(italica);
        esp->setStyleSheet(
            u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoSecundario().name()));
        v->addWidget(esp);
    }
    // Takes up the spare height, so the divider and buttons stay at the bottom whether or not the
    // phone and specialty lines exist.
    v->addStretch();

    auto *linea = new QFrame(card);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(linea);
    auto *acciones = new QHBoxLayout;
    acciones->setSpacing(4);
    const QColor estado = activo ? kMecActivo : kMecInactivo;
    acciones->addWidget(mecPill(u"estadoMecanico"_s, activo ? u"Activo"_s : u"Inactivo"_s, estado,
                                QColor(estado.red(), estado.green(), estado.blue(), 30), card));
    acciones->addStretch();
    QToolButton *editar = mecBoton(u"btnEditarMecanico"_s, u"Editar Técnico"_s, Icono::Editar,
                                   AppTheme::textoPrincipal(), card);
    // The row is captured by value, so the button keeps working on its own copy after a reload
    // replaces _mecanicos. The same holds for the two buttons below.
    connect(editar, &QToolButton::clicked, this, [this, mecanico] { _abrirFormulario(mecanico); });
    acciones->addWidget(editar);
    // Exactly one of the two actions is offered, according to the state the card was built with.
    if (activo) {
        QToolButton *b = mecBoton(u"btnDesactivarMecanico"_s, u"Desactivar"_s, Icono::Bloqueo, kMecInactivo, card);
        // mecBoton only takes an Icono, while this symbol is drawn by name, so it replaces the
        // icon passed above.
        b->setIcon(QIcon(Iconos::pixmapPorNombre(u"person_remove"_s, 22, kMecInactivo)));
        connect(b, &QToolButton::clicked, this, [this, mecanico] { _eliminarMecanico(mecanico); });
        acciones->addWidget(b);
    } else {
        QToolButton *b =
            mecBoton(u"btnReactivarMecanico"_s, u"Reactivar"_s, Icono::AgregarPersona, kMecActivo, card);
        connect(b, &QToolButton::clicked, this, [this, mecanico] { _reactivarMecanico(mecanico); });
        acciones->addWidget(b);
    }
    v->addLayout(acciones);
    return card;
}
