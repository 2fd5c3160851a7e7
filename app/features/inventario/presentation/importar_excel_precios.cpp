// The import wizard's price controls: the price-mode selector and the margin settings of
// the mapping step, and the margin chips both steps share.
#include "features/inventario/presentation/importar_excel_barra.h"
#include "features/inventario/presentation/importar_excel_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/pulsable.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ImportarColores;

// Formats with the fewest digits that give back the same value, then adds ".0" to whole numbers so
// the label shows a decimal: 30 becomes "+30.0%" and 12.5 becomes "+12.5%". Text in exponent form
// is left alone, since ".0" after an exponent would not read as a number. The plus is fixed text,
// not taken from the sign of margen.
QString ImportarExcelScreen::etiquetaMargen(double margen)
{
    QString texto = QString::number(margen, 'g', QLocale::FloatingPointShortest);
    if (!texto.contains(u'.') && !texto.contains(u'e'))
        texto += u".0"_s;
    return u"+"_s + texto + u"%"_s;
}

// Builds one chip without connecting it: the caller wires the click, because the mapping step just
// stores the margin while the preview step re-prices at once. pintar in the mapping step also
// calls this only to read the resulting style sheet, so everything that tells a chosen chip from
// the others has to stay in that one sheet or in the "actual" property.
QPushButton *ImportarExcelScreen::chipMargen(double margen, bool actual, QWidget *parent)
{
    auto *chip = new QPushButton(etiquetaMargen(margen), parent);
    chip->setObjectName(u"chipMargen_%1"_s.arg(margen));
    chip->setProperty("actual", actual);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    chip->setStyleSheet(actual ? u"QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 16px; "
                                 "font-weight: 700; padding: 0px 8px; }"_s.arg(AppTheme::primario().name())
                               : u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
                                 "font-weight: 600; padding: 0px 8px; } QPushButton:hover { background: %3; }"_s.arg(
                                     AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name(),
                                     AppTheme::resaltado().name()));
    return chip;
}

QWidget *ImportarExcelScreen::casillaRedondeo(const QString &texto, QWidget *parent)
{
    // The box and its text apart, so the text wraps on a narrow window; a tap on the text
    // toggles the box.
    auto *fila = new QWidget(parent);
    fila->setObjectName(u"filaCasillaRedondeo"_s);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto *casilla = new QCheckBox(fila);
    casilla->setObjectName(u"chkRedondear"_s);
    // Set before toggled is connected, so building the box does not write back to
    // _redondearPrecios.
    casilla->setChecked(_redondearPrecios);
    casilla->setCursor(Qt::PointingHandCursor);
    // Changing it re-prices nothing: it counts at the next re-pricing or build.
    connect(casilla, &QCheckBox::toggled, this, [this](bool activo) { _redondearPrecios = activo; });
    h->addWidget(casilla, 0, Qt::AlignVCenter);
    // The tap goes through toggle(), which emits toggled, so a tap on the text and one on the box
    // end in the same handler.
    auto *toque = new Pulsable([casilla] { casilla->toggle(); }, fila);
    toque->setObjectName(u"textoRedondear"_s);
    toque->setCursor(Qt::PointingHandCursor);
    toque->setStyleSheet(u"QFrame { background: transparent; border: none; }"_s);
    auto *v = new QVBoxLayout(toque);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(etiquetaTexto(texto, 13, 600, AppTheme::textoPrincipal(), toque, true));
    h->addWidget(toque, 1, Qt::AlignVCenter);
    return fila;
}

// Keeps no state of its own: the cards are drawn from _modoPrecio, and a tap on the other card
// changes that field and rebuilds the step, which brings control back here.
QWidget *ImportarExcelScreen::_buildSelectorModoPrecio()
{
    auto *selector = new QWidget(m_principal);
    selector->setObjectName(u"selectorModoPrecio"_s);
    auto *v = new QVBoxLayout(selector);
    v->setContentsMargins(0, 8, 0, 2);
    v->setSpacing(6);
    auto *titulo = new QLabel(u"¿CÓMO DESEAS DETERMINAR EL PRECIO DE VENTA?"_s, selector);
    titulo->setFont(AppTheme::fuente(13, 800, 0.8));
    titulo->setWordWrap(true);
    titulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::primario().name()));
    v->addWidget(titulo);
    v->addWidget(etiquetaTexto(u"Elige la opción que mejor se adapte a las columnas que preparaste en tu archivo"_s, 12,
                               500, AppTheme::textoSecundario(), selector, true));
    QWidget *excel = _buildModoPrecioCard(ModoFijacionPrecio::desdeExcel, u"Precios desde el Excel"_s,
                                          u"Toma la columna calculada previamente en tu archivo."_s, kTeal,
                                          u"table_chart"_s);
    QWidget *margen = _buildModoPrecioCard(ModoFijacionPrecio::margenSobreCosto, u"Margen sobre Costo"_s,
                                           u"Suma un % de ganancia al costo del proveedor."_s, kIndigo, u"percent"_s);
    auto *tarjetas = new CajaAdaptable(520, {excel, margen}, {1, 1}, selector);
    tarjetas->setObjectName(u"tarjetasModoPrecio"_s);
    tarjetas->caja()->setSpacing(10);
    v->addWidget(tarjetas);
    return selector;
}

QWidget *ImportarExcelScreen::_buildModoPrecioCard(ModoFijacionPrecio modo, const QString &titulo,
                                                   const QString &descripcion, const QColor &color,
                                                   const QString &nombreIcono)
{
    const bool elegido = _modoPrecio == modo;
    // A tap on the card already chosen stops early, sparing a rebuild that would change nothing.
    // Otherwise the mode is stored before _build(), which reads it. The card belongs to the step
    // that _build() discards, and it outlives this handler only because that step goes through
    // deleteLater().
    auto *tarjeta = new Pulsable(
        [this, modo] {
            if (_modoPrecio == modo)
                return;
            _modoPrecio = modo;
            _build();
        },
        m_principal);
    const QString nombre = modo == ModoFijacionPrecio::desdeExcel ? u"modoPrecioExcel"_s : u"modoPrecioMargen"_s;
    tarjeta->setObjectName(nombre);
    tarjeta->setProperty("elegido", elegido);
    tarjeta->setCursor(Qt::PointingHandCursor);
    // Alpha 22 of 255 is about 9 %, a light wash of the card's colour. It has to be written with
    // HexArgb, which gives "#16" followed by the colour, because a plain name() drops the alpha
    // and would paint it solid.
    QColor tinte = color;
    tinte.setAlpha(22);
    // The rule names this one object. QLabel is itself a QFrame, so a bare QFrame rule would also
    // draw the border around the icon and the texts inside.
    tarjeta->setStyleSheet(u"QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }"_s.arg(
        nombre, elegido ? tinte.name(QColor::HexArgb) : u"#FAFAFA"_s, elegido ? u"2"_s : u"1"_s,
        elegido ? color.name() : AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(tarjeta);
    h->setContentsMargins(12, 12, 12, 12);
    h->setSpacing(10);
    auto *circulo = new QLabel(tarjeta);
    circulo->setFixedSize(38, 38);
    circulo->setAlignment(Qt::AlignCenter);
    circulo->setPixmap(Iconos::pixmapPorNombre(nombreIcono, 20, elegido ? QColor(Qt::white) : color));
    // A radius of 19 is half the fixed side of 38, which turns the square label into a circle.
    circulo->setStyleSheet(u"background: %1; border: none; border-radius: 19px;"_s.arg(
        elegido ? color.name() : tinte.name(QColor::HexArgb)));
    h->addWidget(circulo, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    textos->addWidget(etiquetaTexto(titulo, 14, 700, elegido ? color : AppTheme::textoPrincipal(), tarjeta, true));
    textos->addWidget(etiquetaTexto(descripcion, 12, 500, AppTheme::textoSecundario(), tarjeta, true));
    h->addLayout(textos, 1);
    if (elegido) {
        auto *marca = icono(u"check_circle"_s, 22, color, tarjeta);
        marca->setObjectName(u"marcaModoPrecio"_s);
        h->addWidget(marca, 0, Qt::AlignTop);
    }
    return tarjeta;
}

QWidget *ImportarExcelScreen::_buildConfiguracionMargenInline()
{
    auto *caja = new QFrame(m_principal);
    caja->setObjectName(u"configuracionMargen"_s);
    caja->setStyleSheet(u"QFrame#configuracionMargen { background: #EEF2FF; border: 1px solid #C7D2FE; border-radius: 12px; }"_s);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);
    auto *titulo = etiquetaTexto({}, 14, 700, QColor(0x31, 0x2E, 0x81), caja, true);
    titulo->setObjectName(u"tituloMargenMapeo"_s);
    v->addWidget(titulo);
    // Three to a row on a narrow window, so the chips never widen it.
    auto *chips = new QGridLayout;
    chips->setSpacing(6);
    // The running index is split into row and column: at three to a row, index 4 lands in row 4 /
    // 3 = 1 and column 4 % 3 = 1. On a wide window one row holds them all.
    const int porFila = compacto() ? 3 : int(kMargenes.size());
    int indice = 0;
    QList<QPushButton *> botones;
    for (const double m : kMargenes) {
        QPushButton *chip = chipMargen(m, false, caja);
        botones << chip;
        chips->addWidget(chip, indice / porFila, indice % porFila);
        ++indice;
    }
    // The empty column after the last chip takes the spare width, so the chips stay together at
    // the left.
    chips->setColumnStretch(porFila, 1);
    v->addLayout(chips);
    // The chips and the title follow the choice in place: the mapping keeps its scroll.
    const auto pintar = [titulo, botones, this] {
        titulo->setText(u"Margen de Ganancia a Aplicar: +"_s + QString::number(qint64(_margenGanancia)) + u"%"_s);
        for (int i = 0; i < botones.size(); ++i) {
            // An exact comparison of doubles works for a clicked chip, since _margenGanancia then
            // holds the very value from kMargenes. A margin typed in the preview that is not in
            // the list leaves every chip unmarked.
            const bool actual = kMargenes.at(i) == _margenGanancia;
            // A throwaway chip without a parent supplies the style sheet, so the look is defined
            // in chipMargen alone. It has no owner and must be deleted here.
            QPushButton *modelo = chipMargen(kMargenes.at(i), actual, nullptr);
            botones.at(i)->setStyleSheet(modelo->styleSheet());
            botones.at(i)->setProperty("actual", actual);
            delete modelo;
        }
    };
    // Connected in a second pass because pintar carries its own copy of the button list, which had
    // to be complete first. Each connection ends with its chip, so the pointers held by pintar are
    // not used after the step is gone.
    for (int i = 0; i < botones.size(); ++i) {
        const double m = kMargenes.at(i);
        connect(botones.at(i), &QPushButton::clicked, this, [this, m, pintar] {
            if (m == _margenGanancia)
                return;
            _margenGanancia = m;
            // The preview's text field starts from m_margenCustom, so it has to follow the chosen
            // chip.
            m_margenCustom = QString::number(qint64(m));
            pintar();
        });
    }
    // The title was created empty and the chips unmarked; this first call gives them the current
    // margin.
    pintar();
    v->addWidget(casillaRedondeo(u"Redondear precios resultantes a pesos cerrados (sin centavos)"_s, caja));
    return caja;
}
