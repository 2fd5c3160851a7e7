// The import wizard's mapping step: each catalogue field's chooser of a file column, the
// warning of required fields left without one, and the bar below.
#include "features/inventario/presentation/importar_excel_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/pagina_desplazable.h"
#include "features/inventario/presentation/importar_excel_barra.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

using namespace Qt::Literals::StringLiterals;
using namespace ImportarColores;
using namespace ImportacionMapeo;

namespace {


// The rule names the card's own object because a plain QFrame rule would also put the border on
// the labels inside it, QLabel being a QFrame. A missing field gets 2px in red, otherwise 1px in
// the fine line's colour.
QString estiloTarjeta(const QString &nombre, bool falta)
{
    return u"QFrame#%1 { background: white; border: %2px solid %3; border-radius: 12px; }"_s.arg(
        nombre, falta ? u"2"_s : u"1"_s, falta ? kRojo.name() : AppTheme::lineaFina().name());
}

} // namespace

// Builds the whole step anew from the current mapping, price mode and import mode. The widgets are
// created without their state; the call to actualizarMapeo at the end fills in badges, choices,
// warning and button, so it has to come after all of them.
QWidget *ImportarExcelScreen::_buildPaso2MapeoColumnas()
{
    auto *paso = new QWidget(m_principal);
    paso->setObjectName(u"pasoMapeo"_s);
    auto *columna = new QVBoxLayout(paso);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    PaginaDesplazable pagina = paginaDesplazable(paso, u"PasoMapeo"_s, kAnchoMaximo);
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(10);

    auto *cabeza = new QFrame(pagina.columna);
    cabeza->setObjectName(u"cabezaMapeo"_s);
    cabeza->setStyleSheet(u"QFrame#cabezaMapeo { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *hc = new QHBoxLayout(cabeza);
    hc->setContentsMargins(14, 10, 14, 10);
    hc->setSpacing(10);
    hc->addWidget(icono(u"table_chart"_s, 22, AppTheme::primario(), cabeza));
    auto *archivo = new EtiquetaElidida(u"Archivo: %1 (%2 filas detectadas)"_s.arg(_nombreArchivo.value_or(u"Excel"_s))
                                            .arg(_filasDatos.size()),
                                        cabeza);
    archivo->setObjectName(u"lblArchivoMapeo"_s);
    // Plain text keeps a file name that contains markup from being rendered as such.
    archivo->setTextFormat(Qt::PlainText);
    archivo->setFont(AppTheme::fuente(14, 700));
    archivo->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
    hc->addWidget(archivo, 1);
    auto *modo = etiquetaTexto(u"Modo: "_s + _tipoNegocio.toUpper(), 11, 700, AppTheme::primario(), cabeza);
    modo->setObjectName(u"lblModoNegocio"_s);
    modo->setTextFormat(Qt::PlainText);
    modo->setStyleSheet(u"color: %1; background: %2; border: none; border-radius: 8px; padding: 3px 8px;"_s.arg(
        AppTheme::primario().name(), AppTheme::verdeClaro().name()));
    hc->addWidget(modo);
    v->addWidget(cabeza);

    // Always built, even if nothing is missing: actualizarMapeo shows or hides it as the mapping
    // changes, with no need to rebuild the step.
    m_avisoFaltan = new QFrame(pagina.columna);
    m_avisoFaltan->setObjectName(u"avisoFaltan"_s);
    m_avisoFaltan->setStyleSheet(u"QFrame#avisoFaltan { background: #FEF2F2; border: 1px solid #FECACA; border-radius: 12px; }"_s);
    auto *ha = new QHBoxLayout(m_avisoFaltan);
    ha->setContentsMargins(14, 10, 14, 10);
    ha->setSpacing(10);
    ha->addWidget(Iconos::etiqueta(Icono::Advertencia, 22, kRojo, m_avisoFaltan), 0, Qt::AlignTop);
    m_textoFaltan = etiquetaTexto({}, 13, 600, QColor(0x99, 0x1B, 0x1B), m_avisoFaltan, true);
    m_textoFaltan->setObjectName(u"lblFaltan"_s);
    ha->addWidget(m_textoFaltan, 1);
    v->addWidget(m_avisoFaltan);

    v->addWidget(_buildSelectorModoPrecio());
    v->addWidget(_buildSeccionHeader(u"CAMPOS OBLIGATORIOS"_s,
                                     u"Requeridos para registrar y valorizar refacciones correctamente"_s, true));
    // Which fields are required depends on the price mode, so a change of mode needs these
    // sections built again.
    for (const QString &clave : clavesObligatorias(_modoPrecio)) {
        const CampoMapeo c = campo(clave, _modoPrecio, _modoImportacion);
        v->addWidget(_buildMapeoDropdown(c.ayuda, true, clave, c.etiqueta));
        // The margin settings sit directly under the cost chooser, and only in the mode that works
        // the price out from cost and margin.
        if (clave == u"costo"_s && _modoPrecio == ModoFijacionPrecio::margenSobreCosto)
            v->addWidget(_buildConfiguracionMargenInline());
    }
    v->addSpacing(6);
    v->addWidget(_buildSeccionHeader(u"CAMPOS OPCIONALES Y CATÁLOGOS FORÁNEOS"_s,
                                     u"Si no los asignas se usarán valores estándar o quedarán vacíos"_s, false));
    for (const QString &clave : clavesOpcionales(_modoPrecio)) {
        const CampoMapeo c = campo(clave, _modoPrecio, _modoImportacion);
        v->addWidget(_buildMapeoDropdown(c.ayuda, false, clave, c.etiqueta));
    }
    v->addStretch(1);
    // The scroll area takes all the spare height and the bar is added outside it, so the buttons
    // stay in view however long the list of fields is.
    columna->addWidget(pagina.scroll, 1);
    columna->addWidget(barraMapeo(paso));
    actualizarMapeo();
    return paso;
}

// Creates m_vistaPrevia, which actualizarMapeo enables or disables; the bar therefore has to exist
// before that call. Going back to step 0 does not touch the mapping here.
QWidget *ImportarExcelScreen::barraMapeo(QWidget *parent)
{
    auto *volver = new QPushButton(Iconos::icon(Icono::Atras, 18, AppTheme::primario()), u"Cambiar Archivo"_s);
    volver->setObjectName(u"btnCambiarArchivo"_s);
    volver->setCursor(Qt::PointingHandCursor);
    volver->setMinimumHeight(44);
    volver->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1.5px solid %1; border-radius: 10px; "
                          "font-weight: 700; padding: 0px 14px; } QPushButton:hover { background: %2; }"_s.arg(
                              AppTheme::primario().name(), AppTheme::resaltado().name()));
    connect(volver, &QPushButton::clicked, this, [this] { irAPaso(0); });
    // Created without text because the callback given to barraInferior sets it from the width: 459
    // gives the short text, 460 the long one.
    m_vistaPrevia = new QPushButton(QIcon(Iconos::pixmapPorNombre(u"table_chart"_s, 18, Qt::white)), QString());
    m_vistaPrevia->setObjectName(u"btnVistaPrevia"_s);
    m_vistaPrevia->setMinimumHeight(44);
    m_vistaPrevia->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                                 "font-weight: 700; } QPushButton:disabled { background: %2; color: %3; }"_s.arg(
                                     AppTheme::primario().name(), AppTheme::lineaFina().name(),
                                     AppTheme::textoSugerencia().name()));
    connect(m_vistaPrevia, &QPushButton::clicked, this, &ImportarExcelScreen::_generarVistaPrevia);
    // The lambda captures the button's pointer by value, so it keeps writing to this bar's button
    // even if the member is later set to another.
    return barraInferior(u"barraMapeo"_s, volver, m_vistaPrevia, parent, [boton = m_vistaPrevia](int ancho) {
        boton->setText(ancho < 460 ? u"Vista Previa"_s : u"Continuar a Vista Previa"_s);
    });
}

// Builds one field's card and records it in m_selectores, through which actualizarMapeo reaches
// its widgets. The key names the card's object, ties the choice to the mapping and finds the
// record's entry there.
QWidget *ImportarExcelScreen::_buildMapeoDropdown(const QString &ayuda, bool requerido, const QString &clave,
                                                  const QString &etiqueta)
{
    auto *tarjeta = new QFrame(m_principal);
    tarjeta->setObjectName(u"selector_"_s + clave);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(6);
    auto *linea = new QHBoxLayout;
    linea->setSpacing(8);
    linea->addWidget(etiquetaTexto(etiqueta, 14, 700, AppTheme::textoPrincipal(), tarjeta, true), 1);
    // Stays null for an optional field, and actualizarMapeo tests for that before writing to the
    // badge.
    QLabel *insignia = nullptr;
    if (requerido) {
        insignia = etiquetaTexto({}, 11, 700, Qt::white, tarjeta);
        insignia->setObjectName(u"insignia"_s);
        linea->addWidget(insignia, 0, Qt::AlignTop);
    }
    v->addLayout(linea);
    v->addWidget(etiquetaTexto(ayuda, 12, 500, AppTheme::textoSecundario(), tarjeta, true));
    auto *combo = new QComboBox(tarjeta);
    combo->setObjectName(u"combo"_s);
    // Seen only while the combo has no current row, which is how actualizarMapeo shows an
    // unassigned field.
    combo->setPlaceholderText(u"-- Seleccionar columna del archivo --"_s);
    // This entry takes row 0, so file column i sits in row i + 1. The item's data holds the real
    // column number, or kSinAsignar here, and that is what gets stored.
    combo->addItem(u"-- No asignar --"_s, kSinAsignar);
    combo->setItemData(0, AppTheme::textoSugerencia(), Qt::ForegroundRole);
    for (int i = 0; i < _encabezados.size(); ++i)
        combo->addItem(nombreColumna(_encabezados, i), i);
    // The activated signal comes only from the user's choice. The setCurrentIndex in
    // actualizarMapeo does not raise it, so refreshing the combos cannot call back into
    // elegirColumna.
    connect(combo, &QComboBox::activated, this,
            [this, clave, combo](int indice) { elegirColumna(clave, combo->itemData(indice).toInt()); });
    v->addWidget(combo);
    m_selectores.append({clave, requerido, tarjeta, insignia, combo});
    return tarjeta;
}

// `resaltado` marks the required section: it turns the bar and title red and gives the section a
// different object name.
QWidget *ImportarExcelScreen::_buildSeccionHeader(const QString &titulo, const QString &subtitulo, bool resaltado)
{
    auto *seccion = new QWidget(m_principal);
    seccion->setObjectName(resaltado ? u"seccionObligatoria"_s : u"seccionOpcional"_s);
    auto *v = new QVBoxLayout(seccion);
    v->setContentsMargins(0, 8, 0, 2);
    v->setSpacing(2);
    auto *h = new QHBoxLayout;
    h->setSpacing(8);
    auto *barra = new QFrame(seccion);
    barra->setFixedSize(4, 18);
    barra->setStyleSheet(u"background: %1; border: none; border-radius: 2px;"_s.arg(
        (resaltado ? kRojo : AppTheme::primario()).name()));
    h->addWidget(barra);
    auto *t = new QLabel(titulo, seccion);
    t->setFont(AppTheme::fuente(13, 800, 0.8));
    t->setStyleSheet(u"color: %1; background: transparent;"_s.arg((resaltado ? kRojo : QColor(0x37, 0x41, 0x51)).name()));
    h->addWidget(t, 1);
    v->addLayout(h);
    v->addWidget(etiquetaTexto(subtitulo, 11, 500, AppTheme::textoSecundario(), seccion, true));
    return seccion;
}

// Choosing "No asignar" stores kSinAsignar instead of removing the key; both read the same in
// actualizarMapeo. The whole step is refreshed because one choice can also change the warning and
// the button.
void ImportarExcelScreen::elegirColumna(const QString &clave, int columna)
{
    _mapeoColumnas[clave] = columna;
    actualizarMapeo();
}

// Brings the step in line with _mapeoColumnas, which is the only source: nothing is read back from
// the widgets. It can be repeated at will, and it runs after building the step and after each
// choice.
void ImportarExcelScreen::actualizarMapeo()
{
    for (const Selector &s : std::as_const(m_selectores)) {
        const int indice = _mapeoColumnas.value(s.clave, kSinAsignar);
        // A stored column outside the present headers counts as unassigned. With five headers, 0
        // to 4 are accepted, while 5 or a field never mapped are not.
        const bool asignado = indice >= 0 && indice < _encabezados.size();
        const bool falta = s.requerido && !asignado;
        s.tarjeta->setStyleSheet(estiloTarjeta(s.tarjeta->objectName(), falta));
        if (s.insignia) {
            s.insignia->setText(falta ? u"Requerido"_s : u"Asignado"_s);
            s.insignia->setStyleSheet(u"color: white; background: %1; border: none; border-radius: 8px; padding: 2px 8px;"_s.arg(
                (falta ? kRojo : kVerde).name()));
        }
        // Column 3 selects row 4, because row 0 is "No asignar". An unassigned field gets -1 and
        // shows the placeholder, even just after the user picked "No asignar".
        s.combo->setCurrentIndex(asignado ? indice + 1 : -1);
        s.combo->setStyleSheet(u"QComboBox { background: %1; }"_s.arg(asignado ? u"#ECFDF5"_s : u"#F3F4F6"_s));
    }
    // The same check that _generarVistaPrevia makes, so the button is enabled exactly when that
    // method would find no column missing.
    const QStringList faltan = _validarMapeoObligatorio();
    // The warning and the button are tested for null, so the method can also run while either of
    // them is not set.
    if (m_avisoFaltan) {
        m_avisoFaltan->setVisible(!faltan.isEmpty());
        m_textoFaltan->setText(u"Faltan asignar columnas obligatorias: "_s + faltan.join(u", "_s));
    }
    if (m_vistaPrevia)
        m_vistaPrevia->setEnabled(faltan.isEmpty());
}
