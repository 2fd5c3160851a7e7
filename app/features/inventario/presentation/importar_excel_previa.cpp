// The import wizard's preview step: the counts, the margin assistant with its chips, one
// card per row in a list view, and the bar that leads back or on to the import.
#include "features/inventario/presentation/importar_excel_barra.h"
#include "features/inventario/presentation/importar_excel_filas.h"
#include "features/inventario/presentation/importar_excel_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"
#include "core/widgets/snack_bar.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace ImportarColores;

namespace {

// Ties the style to the object name, so it does not spread to the labels inside, which are QFrames
// too. The name goes into the selector as it is, so it must be a valid identifier without spaces;
// estilo holds just the declarations, without braces.
QFrame *marco(const QString &nombre, const QString &estilo, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(nombre);
    f->setStyleSheet(u"QFrame#%1 { %2 }"_s.arg(nombre, estilo));
    return f;
}
} // namespace

// Puts the step together in a fixed order: the column and the list first, then the bar, then the
// head. actualizarCabezaPrevia() comes last because it inserts itself above what m_columnaPrevia
// already holds and refreshes the button that barraVistaPrevia() has just created.
QWidget *ImportarExcelScreen::_buildPaso3VistaPrevia()
{
    auto *paso = new QWidget(m_principal);
    paso->setObjectName(u"pasoVistaPrevia"_s);
    auto *columna = new QVBoxLayout(paso);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // The rows scroll in the list; what stands above them keeps the column's width.
    auto *centro = new QWidget(paso);
    auto *hc = new QHBoxLayout(centro);
    hc->setContentsMargins(compacto() ? 10 : 16, 12, compacto() ? 10 : 16, 0);
    auto *cuerpo = new QWidget(centro);
    cuerpo->setMaximumWidth(kAnchoMaximo);
    m_columnaPrevia = new QVBoxLayout(cuerpo);
    m_columnaPrevia->setContentsMargins(0, 0, 0, 0);
    m_columnaPrevia->setSpacing(10);
    hc->addWidget(cuerpo, 1);
    // Both pointers may still lead to widgets of the previous preview, which _build() has already
    // sent to deletion. Without the reset, actualizarCabezaPrevia() would hide and delete the old
    // head a second time.
    m_cabezaPrevia = nullptr;
    m_botonImportar = nullptr;

    if (m_vista.filas.isEmpty()) {
        // Stretches of 1 and 2 leave a third of the free height above the message and two thirds
        // below it.
        m_columnaPrevia->addStretch(1);
        auto *vacio = etiquetaTexto(u"No hay datos para previsualizar"_s, 15, 600, AppTheme::textoSecundario(), cuerpo);
        vacio->setObjectName(u"lblSinDatos"_s);
        m_columnaPrevia->addWidget(vacio, 0, Qt::AlignHCenter);
        m_columnaPrevia->addStretch(2);
    } else {
        auto *lista = new QListView(cuerpo);
        lista->setObjectName(u"listaFilasImportacion"_s);
        ListaTarjetas::preparar(lista);
        // Cards may differ in height, so the view has to ask for each row's size instead of
        // reusing the first one. Batched layout keeps that from blocking the window on a long
        // file: 900 rows are laid out as 400, 400 and 100, with events handled in between.
        lista->setUniformItemSizes(false);
        lista->setLayoutMode(QListView::Batched);
        lista->setBatchSize(400);
        // The view does not take ownership of its delegate, so the list is made its parent and
        // both go together. The model is not owned by the view either: it belongs to the screen
        // and serves each new list.
        lista->setItemDelegate(new FilaImportacionDelegado(lista));
        lista->setModel(m_modeloFilas);
        lista->setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
        m_columnaPrevia->addWidget(lista, 1);
    }
    columna->addWidget(centro, 1);
    columna->addWidget(barraVistaPrevia(paso));
    actualizarCabezaPrevia();
    return paso;
}

// Replaces the whole head, that is the counts and the margin assistant, from m_vista and the
// margin fields, and leaves the list alone so the rows are not rebuilt. It runs when the step is
// built, when the assistant's chips are shown or hidden, and after each re-pricing.
void ImportarExcelScreen::actualizarCabezaPrevia()
{
    if (!m_columnaPrevia)
        return;
    // The call often comes from a click on a button inside this very head, so deleting it at once
    // would destroy the sender in the middle of its signal. Hiding it first keeps the old and the
    // new head from showing together until the deletion happens.
    if (m_cabezaPrevia) {
        m_cabezaPrevia->hide();
        m_cabezaPrevia->deleteLater();
    }
    // The field goes with the old head. It is set again only if the assistant shows its chips, so
    // it stays null when they are folded away; the typed text survives in m_margenCustom.
    m_campoMargen = nullptr;
    m_cabezaPrevia = new QWidget(m_columnaPrevia->parentWidget());
    m_cabezaPrevia->setObjectName(u"cabezaVistaPrevia"_s);
    auto *v = new QVBoxLayout(m_cabezaPrevia);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    // Two by two on a narrow window, so the counts never widen it.
    auto *metricas = new QGridLayout;
    metricas->setSpacing(8);
    QList<QWidget *> tarjetas{
        _buildMetricCard(u"Total Filas"_s, QString::number(m_vista.filas.size()), u"table_chart"_s, AppTheme::primario(),
                         AppTheme::verdeClaro()),
        _buildMetricCard(u"Nuevos"_s, QString::number(m_vista.totalNuevos), u"add_circle"_s, kVerde,
                         QColor(0xF0, 0xFD, 0xF4)),
        _buildMetricCard(u"Actualizar"_s, QString::number(m_vista.totalActualizar), u"sync"_s, kAzul,
                         QColor(0xEF, 0xF6, 0xFF))};
    // The error card appears only when there is something to report, so there are three or four
    // cards. On a narrow window the fourth falls in row 3 / 2 = 1, column 3 % 2 = 1, and completes
    // the square.
    if (m_vista.totalErrores > 0) {
        tarjetas << _buildMetricCard(u"Con Error"_s, QString::number(m_vista.totalErrores), u"error"_s, kRojo,
                                     QColor(0xFE, 0xF2, 0xF2));
    }
    const int porFila = compacto() ? 2 : 4;
    for (int i = 0; i < tarjetas.size(); ++i)
        metricas->addWidget(tarjetas.at(i), i / porFila, i % porFila);
    v->addLayout(metricas);
    v->addWidget(_buildAsistenteMargenCard());
    // Position 0 puts the head above the list or the empty message, which are already in the
    // column.
    m_columnaPrevia->insertWidget(0, m_cabezaPrevia);

    // The label and the enabled state use the same rule as barraVistaPrevia(), so a change to one
    // has to be made in the other.
    if (m_botonImportar) {
        const int n = m_vista.validas();
        m_botonImportar->setText(u"Importar ("_s + QString::number(n) + u")"_s);
        m_botonImportar->setEnabled(n >= 1);
    }
}

QWidget *ImportarExcelScreen::_buildMetricCard(const QString &etiqueta, const QString &valor, const QString &icono,
                                               const QColor &color, const QColor &fondo)
{
    QColor linea = color;
    linea.setAlpha(70);
    // The label becomes part of a style selector, so its spaces are removed: "Total Filas" gives
    // "metrica_TotalFilas".
    const QString nombre = u"metrica_"_s + QString(etiqueta).remove(u' ');
    QFrame *tarjeta = marco(nombre,
                            u"background: %1; border: 1px solid %2; border-radius: 12px;"_s.arg(
                                fondo.name(), linea.name(QColor::HexArgb)),
                            m_principal);
    auto *h = new QHBoxLayout(tarjeta);
    h->setContentsMargins(10, 8, 10, 8);
    h->setSpacing(8);
    // The parameter icono hides the method of the same name, hence the qualified call.
    h->addWidget(ImportarExcelScreen::icono(icono, 22, color, tarjeta));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    auto *cifra = etiquetaTexto(valor, 18, 800, color, tarjeta);
    cifra->setObjectName(u"valorMetrica"_s);
    textos->addWidget(cifra);
    textos->addWidget(etiquetaTexto(etiqueta, 11, 600, AppTheme::textoSecundario(), tarjeta));
    h->addLayout(textos, 1);
    return tarjeta;
}

// Shows one of three forms. With the margin mode the chips are always there. With prices from the
// Excel and at least one row with a cost above 0, a button unfolds and folds them. With no such
// cost there is neither button nor chips, since a margin would have nothing to work on.
QWidget *ImportarExcelScreen::_buildAsistenteMargenCard()
{
    const bool porMargen = _modoPrecio == ModoFijacionPrecio::margenSobreCosto;
    const int conCosto = int(std::count_if(m_vista.filas.cbegin(), m_vista.filas.cend(),
                                           [](const auto &f) { return f.costo > 0.0; }));
    const QColor color = porMargen ? kAzul : kTeal;
    QFrame *tarjeta = marco(u"asistenteMargen"_s,
                            u"background: white; border: 1.5px solid %1; border-radius: 12px;"_s.arg(color.name()),
                            m_principal);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);
    auto *h = new QHBoxLayout;
    h->setSpacing(10);
    h->addWidget(icono(porMargen ? u"auto_fix_high"_s : u"verified"_s, 24, color, tarjeta), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *titulo = etiquetaTexto(porMargen ? u"⚡ Margen aplicado sobre Costo: +"_s +
                                                 QString::number(qint64(_margenGanancia)) + u"%"_s
                                           : u"🏷️ Precios de Venta importados directamente del Excel"_s,
                                 14, 700, AppTheme::textoPrincipal(), tarjeta, true);
    titulo->setObjectName(u"tituloAsistente"_s);
    textos->addWidget(titulo);
    textos->addWidget(etiquetaTexto(porMargen ? u"El Precio de Venta se calculó a partir del costo. Toca un porcentaje "
                                                "para cambiarlo en un clic:"_s
                                              : u"Se respetaron los precios fijados en tu archivo. Si deseas recalcular "
                                                "masivamente sobre el costo, toca aquí:"_s,
                                    12, 500, AppTheme::textoSecundario(), tarjeta, true));
    h->addLayout(textos, 1);
    if (!porMargen && conCosto > 0) {
        auto *ajustar = new QPushButton(
            _mostrarAjusteMargen ? Iconos::icon(Icono::Cerrar, 16, kTeal) : QIcon(Iconos::pixmapPorNombre(u"auto_fix_high"_s, 16, kTeal)),
            _mostrarAjusteMargen ? u"Ocultar"_s : u"Ajustar con Margen"_s, tarjeta);
        ajustar->setObjectName(u"btnAjustarMargen"_s);
        ajustar->setCursor(Qt::PointingHandCursor);
        ajustar->setFixedHeight(36);
        ajustar->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 8px; "
                               "font-weight: 700; padding: 6px 10px; }"_s.arg(kTeal.name()));
        connect(ajustar, &QPushButton::clicked, this, [this] {
            // The flag lives in the screen, not in the card, because the card is thrown away and
            // built again by the next call.
            _mostrarAjusteMargen = !_mostrarAjusteMargen;
            actualizarCabezaPrevia();
        });
        h->addWidget(ajustar, 0, Qt::AlignTop);
    }
    v->addLayout(h);
    // The cost is tested again here because _mostrarAjusteMargen can still be true from an earlier
    // preview whose rows did have costs.
    if (porMargen || (_mostrarAjusteMargen && conCosto > 0)) {
        if (!porMargen) {
            auto *divisor = new QFrame(tarjeta);
            divisor->setFixedHeight(1);
            divisor->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
            v->addWidget(divisor);
        }
        v->addWidget(_buildChipsMargenVistaPrevia());
    }
    return tarjeta;
}

QWidget *ImportarExcelScreen::_buildChipsMargenVistaPrevia()
{
    auto *panel = new QWidget(m_principal);
    panel->setObjectName(u"chipsMargen"_s);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    // Three to a row on a narrow window, so the chips never widen it.
    auto *chips = new QGridLayout;
    chips->setSpacing(6);
    const int porFila = compacto() ? 3 : int(kMargenes.size());
    int indice = 0;
    for (const double m : kMargenes) {
        // The head is rebuilt after each re-pricing, so the mark is simply worked out anew here
        // instead of being repainted in place as in the mapping step. A typed margin that equals
        // none of the chips marks none.
        QPushButton *chip = chipMargen(m, m == _margenGanancia, panel);
        connect(chip, &QPushButton::clicked, this, [this, m] { elegirMargenChip(m); });
        chips->addWidget(chip, indice / porFila, indice % porFila);
        ++indice;
    }
    chips->setColumnStretch(porFila, 1);
    v->addLayout(chips);

    QWidget *redondeo = casillaRedondeo(u"Redondear a peso cerrado (sin centavos)"_s, panel);
    auto *propio = new QWidget(panel);
    auto *hp = new QHBoxLayout(propio);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->setSpacing(6);
    m_campoMargen = new QLineEdit(m_margenCustom, propio);
    m_campoMargen->setObjectName(u"campoMargen"_s);
    m_campoMargen->setAlignment(Qt::AlignCenter);
    m_campoMargen->setFixedWidth(72);
    m_campoMargen->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Each keystroke is stored at once, because the field itself is destroyed whenever the head is
    // rebuilt. Nothing is parsed or priced until Enter or the button.
    connect(m_campoMargen, &QLineEdit::textEdited, this, [this](const QString &t) { m_margenCustom = t; });
    connect(m_campoMargen, &QLineEdit::returnPressed, this, &ImportarExcelScreen::aplicarMargenPersonalizado);
    hp->addWidget(m_campoMargen);
    hp->addWidget(etiquetaTexto(u"%"_s, 13, 700, AppTheme::textoSecundario(), propio));
    auto *aplicar = new QPushButton(u"Aplicar"_s, propio);
    aplicar->setObjectName(u"btnAplicarMargen"_s);
    aplicar->setCursor(Qt::PointingHandCursor);
    aplicar->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 8px; "
                           "font-weight: 700; padding: 6px 14px; }"_s.arg(AppTheme::primario().name()));
    connect(aplicar, &QPushButton::clicked, this, &ImportarExcelScreen::aplicarMargenPersonalizado);
    hp->addWidget(aplicar);
    auto *fila = new CajaAdaptable(480, {redondeo, propio}, {1, 0}, panel);
    fila->setObjectName(u"filaRedondeo"_s);
    fila->caja()->setSpacing(8);
    v->addWidget(fila);
    return panel;
}

// Both fields are written before the re-pricing, which rebuilds the head from them. Unlike the
// chips of the mapping step, a tap on the chosen one is not ignored: it prices the rows again,
// which is how a change in the rounding box can be applied to the same margin.
void ImportarExcelScreen::elegirMargenChip(double margen)
{
    _margenGanancia = margen;
    m_margenCustom = QString::number(qint64(margen));
    _aplicarMargenMasivo(_redondearPrecios, margen);
}

void ImportarExcelScreen::aplicarMargenPersonalizado()
{
    bool ok = false;
    const double leido = Hojas::recortar(m_margenCustom).toDouble(&ok);
    const double margen = ok && std::isfinite(leido) ? leido : _margenGanancia;
    // Tested before anything is stored, so -5 shows the message and leaves the margin and the
    // prices as they were. 0 is accepted.
    if (margen < 0.0) {
        SnackBar::show(this, u"El margen debe ser 0 % o mayor."_s, AppTheme::error());
        return;
    }
    _margenGanancia = margen;
    _aplicarMargenMasivo(_redondearPrecios, margen);
}

// The common end of the chips and the typed margin. m_vista is changed first, then the row model
// and the head are refreshed from it; the other way round they would show the old prices and
// counts. The number returned by the pricing goes into the closing message.
void ImportarExcelScreen::_aplicarMargenMasivo(bool redondear, double margen)
{
    const int filas = VistaPreviaImportacion::aplicarMargenMasivo(m_vista, redondear, margen);
    m_modeloFilas->refrescar();
    actualizarCabezaPrevia();
    SnackBar::show(this, VistaPreviaImportacion::mensajeMargen(margen, filas), kVerde, 3000);
}

QWidget *ImportarExcelScreen::barraVistaPrevia(QWidget *parent)
{
    auto *volver = new QPushButton(Iconos::icon(Icono::Atras, 18, AppTheme::primario()), u"Modificar Mapeo"_s);
    volver->setObjectName(u"btnModificarMapeo"_s);
    volver->setCursor(Qt::PointingHandCursor);
    volver->setMinimumHeight(44);
    volver->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1.5px solid %1; border-radius: 10px; "
                          "font-weight: 700; padding: 0px 14px; } QPushButton:hover { background: %2; }"_s.arg(
                              AppTheme::primario().name(), AppTheme::resaltado().name()));
    // Goes back by rebuilding the mapping step from the fields of the screen, so the choices
    // stored there are still in place.
    connect(volver, &QPushButton::clicked, this, [this] { irAPaso(1); });
    // Kept in a member because actualizarCabezaPrevia() updates its count after each re-pricing.
    m_botonImportar = new QPushButton(QIcon(Iconos::pixmapPorNombre(u"check"_s, 18, Qt::white)), QString());
    m_botonImportar->setObjectName(u"btnImportar"_s);
    m_botonImportar->setMinimumHeight(44);
    m_botonImportar->setCursor(Qt::PointingHandCursor);
    m_botonImportar->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                                   "font-weight: 700; } QPushButton:disabled { background: %2; color: %3; }"_s.arg(
                                       AppTheme::primario().name(), AppTheme::lineaFina().name(),
                                       AppTheme::textoSugerencia().name()));
    const int n = m_vista.validas();
    m_botonImportar->setText(u"Importar ("_s + QString::number(n) + u")"_s);
    // With no valid row the button reads "Importar (0)" and cannot be pressed; one is enough to
    // enable it.
    m_botonImportar->setEnabled(n >= 1);
    connect(m_botonImportar, &QPushButton::clicked, this, &ImportarExcelScreen::_ejecutarImportacion);
    // The callback shortens the label when the width it receives is under 460: 459 gives "Mapeo",
    // 460 gives "Modificar Mapeo".
    return barraInferior(u"barraVistaPrevia"_s, volver, m_botonImportar, parent, [volver](int ancho) {
        volver->setText(ancho < 460 ? u"Mapeo"_s : u"Modificar Mapeo"_s);
    });
}
