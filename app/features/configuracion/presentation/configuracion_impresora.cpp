// The printer card of the general settings screen: automatic printing, connection type,
// paper width, the printer search and choice, the ticket's thank-you line and the test.

#include "features/configuracion/presentation/ajustes_marco.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "theme/app_theme.h"
#include "widgets/campo_formulario.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ConfiguracionAjustes;

namespace {
const QColor kImpAzul(0x25, 0x63, 0xEB);
const QColor kImpAzulFondo(0xEF, 0xF6, 0xFF);
const QColor kImpTeal(0x0D, 0x94, 0x88);
const QColor kImpGris(0xF3, 0xF4, 0xF6);

// The accent at 12 % over white: the fill of a marked chip or row.
QColor impTinte(const QColor &c)
{
    // Scales the distance to 255, so the result stays within 0 to 255 for each channel. For
    // kImpAzul, red 37 gives 255 - 218 * 12 / 100 = 229, green 99 gives 237 and blue 235 gives
    // 253; the integer division drops the fraction of the darkening.
    const auto mezcla = [](int v) { return 255 - (255 - v) * 12 / 100; };
    return QColor(mezcla(c.red()), mezcla(c.green()), mezcla(c.blue()));
}

// Decides on what tipoEfectivo returns, not on the raw setting, and any result other than the two
// named ones ends at the theme's primary colour. The chips, the search button, the chosen-printer
// line and the test button take their accent from here, so one change recolours them together.
QColor impAcento(const QString &tipo)
{
    const QString t = tipoEfectivo(tipo);
    if (t == u"bluetooth"_s)
        return kImpAzul;
    if (t == u"usb"_s)
        return kImpTeal;
    return AppTheme::primario();
}

// Returns an icon name for AjustesMarco::icono, not an Icono value. It falls through in the same
// way as impAcento and impAyuda; a new connection type needs a branch in all three, or it shows
// the look and the help text of the system dialog.
QString impIcono(const QString &tipo)
{
    const QString t = tipoEfectivo(tipo);
    if (t == u"bluetooth"_s)
        return u"bluetooth"_s;
    if (t == u"usb"_s)
        return u"usb"_s;
    return u"print"_s;
}

// The last text serves every type that is neither Bluetooth nor USB, so the help box is never
// empty.
QString impAyuda(const QString &tipo)
{
    const QString t = tipoEfectivo(tipo);
    if (t == u"bluetooth"_s)
        return u"Para impresora Bluetooth en celular: 1) Enciende la impresora térmica. 2) Vincula la impresora en "
               "Ajustes > Bluetooth de tu Android (PIN 0000 o 1234). 3) Presiona \"Buscar Impresoras\" abajo y "
               "selecciónala."_s;
    if (t == u"usb"_s)
        return u"Para impresora USB: Conéctala mediante cable USB directo a la computadora o con adaptador OTG al "
               "celular. Asegúrate de encenderla."_s;
    return u"Modo Diálogo del Sistema: Al imprimir se abrirá el selector nativo de Android/Windows para elegir "
           "cualquier impresora conectada."_s;
}

// An empty nombre leaves the label's object name alone; a given one lets the label be found by
// name inside content that is rebuilt on each redraw.
QLabel *impTexto(const QString &texto, double size, int peso, const QColor &color, QWidget *parent,
                 const QString &nombre = {})
{
    QLabel *l = etiquetaTexto(texto, size, peso, color, parent, true);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

// The selector carries the object name on purpose of scope: QLabel derives from QFrame, so a plain
// QFrame rule would draw the border and the fill around each text inside the box as well. HexArgb
// keeps the alpha of a translucent colour, which the default name() would drop.
QFrame *impCaja(const QString &nombre, const QColor &fondo, const QColor &borde, QWidget *parent)
{
    auto *caja = new QFrame(parent);
    caja->setObjectName(nombre);
    caja->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        nombre, fondo.name(QColor::HexArgb), borde.name(QColor::HexArgb)));
    return caja;
}
} // namespace

// Builds the lasting part of the card once and leaves an empty container in the middle for
// redibujarImpresora. The checkbox, the thank-you field and the test button sit outside that
// container, so a redraw does not rebuild them or disturb text being typed. _mensajeTicketCtrl
// must exist before this runs, because it is only placed here, not created.
QWidget *ConfiguracionGeneralScreen::_buildImpresora()
{
    QFrame *tarjeta = AjustesMarco::tarjeta(this, u"tarjetaImpresora"_s);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(18, 16, 18, 18);
    v->setSpacing(12);
    auto *automatica = new QCheckBox(u"Mandar a imprimir automáticamente al finalizar venta"_s, tarjeta);
    automatica->setObjectName(u"switchAutoImprimir"_s);
    automatica->setFont(AppTheme::fuente(14, 700));
    // The state is set before the connection is made, so filling in the box does not run the
    // lambda; only later changes do.
    automatica->setChecked(m_ajustes.autoImprimir);
    connect(automatica, &QCheckBox::toggled, this, [this](bool on) { m_ajustes.autoImprimir = on; });
    v->addWidget(automatica);
    v->addWidget(impTexto(u"Al presionar Cobrar y confirmar la venta en el POS, enviará el ticket directamente a la "
                          "impresora configurada."_s,
                          12, 500, AppTheme::textoSecundario(), tarjeta));
    auto *linea = new QFrame(tarjeta);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(u"color: %1;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(linea);

    // Holds a single child at a time, the content widget that redibujarImpresora swaps. Its own
    // layout stays, and that method relies on finding it through layout().
    m_impresoraDinamica = new QWidget(tarjeta);
    m_impresoraDinamica->setObjectName(u"impresoraDinamica"_s);
    auto *dv = new QVBoxLayout(m_impresoraDinamica);
    dv->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_impresoraDinamica);
    v->addWidget(_mensajeTicketCtrl);

    m_botonPrueba = new QPushButton(tarjeta);
    m_botonPrueba->setObjectName(u"btnImprimirPrueba"_s);
    m_botonPrueba->setMinimumHeight(48);
    m_botonPrueba->setCursor(Qt::PointingHandCursor);
    connect(m_botonPrueba, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::_imprimirPrueba);
    v->addWidget(m_botonPrueba);
    // Has to come last: it fills the container and, through actualizarBotonPrueba, gives the test
    // button its text, icon and colours. Until then the button is blank.
    redibujarImpresora();
    return tarjeta;
}

// Rebuilds the whole middle part from m_ajustes, the search results and the flags, so a handler
// only has to change a member and call this. Many callers are click handlers of the very chips,
// rows and buttons being replaced. Keep this call as the last statement of such a handler, as it
// is now, since the clicked widget and the values its lambda captured may not outlive it.
void ConfiguracionGeneralScreen::redibujarImpresora()
{
    if (!m_impresoraDinamica)
        return;
    QLayout *capa = m_impresoraDinamica->layout();
    AjustesMarco::vaciar(capa);
    auto *contenido = new QWidget(m_impresoraDinamica);
    contenido->setObjectName(u"contenidoImpresora"_s);
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    llenarImpresora(v, contenido);
    capa->addWidget(contenido);
    // The test button lies outside the redrawn container, yet its label and accent depend on the
    // connection type, so it is refreshed along with it.
    actualizarBotonPrueba();
}

// Adds the blocks from top to bottom into v, the layout of dentro. It reads the state and changes
// none of it except inside click handlers, so it can run as often as a redraw is wanted.
void ConfiguracionGeneralScreen::llenarImpresora(QVBoxLayout *v, QWidget *dentro)
{
    const QString tipo = m_ajustes.tipoImpresora;
    v->addWidget(impTexto(u"Tipo de Conexión de la Impresora"_s, 14, 700, AppTheme::textoPrincipal(), dentro));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(10);
    // The chips are created without a parent. They get one when addLayout below attaches their row
    // to v, which already belongs to a widget.
    chips->addWidget(_buildTipoConexionChip(u"bluetooth"_s, u"Bluetooth"_s, u"Móvil / Portátil"_s, u"bluetooth"_s), 1);
    chips->addWidget(_buildTipoConexionChip(u"usb"_s, u"USB / Cable"_s, u"Mostrador / OTG"_s, u"usb"_s), 1);
    chips->addWidget(_buildTipoConexionChip(u"sistema"_s, u"Sistema"_s, u"Diálogo SO"_s, u"print"_s), 1);
    v->addLayout(chips);

    // Only Bluetooth gets the blue box and its own icon; the other types share the grey one with
    // the information icon, and impAyuda alone tells them apart.
    const bool bt = tipoEfectivo(tipo) == u"bluetooth"_s;
    QFrame *ayuda = impCaja(u"ayudaConexion"_s, bt ? kImpAzulFondo : kImpGris,
                            bt ? kImpAzul.lighter(170) : AppTheme::lineaFina(), dentro);
    auto *ah = new QHBoxLayout(ayuda);
    ah->setContentsMargins(12, 10, 12, 10);
    ah->setSpacing(10);
    ah->addWidget(AjustesMarco::icono(bt ? u"bluetooth"_s : u"info"_s, 20, bt ? kImpAzul : AppTheme::textoSecundario(),
                                      ayuda),
                  0, Qt::AlignTop);
    ah->addWidget(impTexto(impAyuda(tipo), 12, 500, AppTheme::textoPrincipal(), ayuda, u"textoAyudaConexion"_s), 1);
    v->addWidget(ayuda);

    v->addWidget(impTexto(u"Ancho del rollo de papel térmico"_s, 14, 700, AppTheme::textoPrincipal(), dentro));
    auto *papel = new QHBoxLayout;
    papel->setSpacing(10);
    papel->addWidget(_buildPapelChip(58, u"58 mm (2 pulg)"_s, u"Impresoras portátiles / BT"_s), 1);
    papel->addWidget(_buildPapelChip(80, u"80 mm (3 pulg)"_s, u"Mostrador USB / Red"_s), 1);
    v->addLayout(papel);

    auto *cabecera = new FilaAdaptable(430, dentro);
    cabecera->setObjectName(u"cabeceraImpresoras"_s);
    cabecera->caja()->addWidget(impTexto(u"Impresoras "_s + tipoEnMensajes(tipo) + u" Detectadas"_s, 15, 800,
                                         AppTheme::textoPrincipal(), cabecera, u"tituloListaImpresoras"_s),
                                1);
    // Text and enabled state are fixed when the button is built, so they follow m_buscando only
    // because _detectarImpresoras redraws after each change of the flag.
    auto *buscar = new QPushButton(m_buscando ? u"Buscando..."_s : u"Buscar Impresoras"_s, cabecera);
    buscar->setObjectName(u"btnBuscarImpresoras"_s);
    buscar->setEnabled(!m_buscando);
    buscar->setCursor(Qt::PointingHandCursor);
    buscar->setMinimumHeight(38);
    buscar->setIcon(Iconos::icon(Icono::Recargar, 18, impAcento(tipo)));
    buscar->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 10px; "
                          "padding: 0 14px; font-weight: 700; } QPushButton:disabled { color: %2; border-color: %2; }"_s
                              .arg(impAcento(tipo).name(), AppTheme::textoSugerencia().name()));
    connect(buscar, &QPushButton::clicked, this, &ConfiguracionGeneralScreen::_detectarImpresoras);
    cabecera->caja()->addWidget(buscar, 0, Qt::AlignVCenter);
    v->addWidget(cabecera);
    v->addWidget(listaImpresoras(dentro));

    // The chosen printer.
    auto *elegida = new QHBoxLayout;
    elegida->setSpacing(8);
    elegida->addWidget(AjustesMarco::icono(impIcono(tipo), 20, impAcento(tipo), dentro));
    // The address is shown only together with a name. A printer "POS" with address "AA:BB" reads
    // "Impresora seleccionada: POS (AA:BB)", one without an address ends after the name, and with
    // no name the default text stays and the remove button is left out.
    const QString nombre = m_ajustes.impresoraDefault;
    QString linea = u"Sin impresora fija seleccionada (usará selector del sistema)"_s;
    if (!nombre.isEmpty()) {
        linea = u"Impresora seleccionada: "_s + nombre;
        if (!m_ajustes.impresoraMac.isEmpty())
            linea += u" ("_s + m_ajustes.impresoraMac + u")"_s;
    }
    elegida->addWidget(impTexto(linea, 13, 700, AppTheme::textoPrincipal(), dentro, u"impresoraSeleccionada"_s), 1);
    if (!nombre.isEmpty()) {
        auto *quitar = new QToolButton(dentro);
        quitar->setObjectName(u"btnQuitarImpresora"_s);
        quitar->setToolTip(u"Quitar selección predeterminada"_s);
        quitar->setIcon(Iconos::icon(Icono::Cerrar, 18, AppTheme::textoSecundario()));
        quitar->setAutoRaise(true);
        connect(quitar, &QToolButton::clicked, this, [this] {
            // Both values must go: listaImpresoras compares by address whenever one is set, so a
            // leftover address would keep its Bluetooth row marked after the name is gone.
            m_ajustes.impresoraDefault.clear();
            m_ajustes.impresoraMac.clear();
            redibujarImpresora();
        });
        elegida->addWidget(quitar);
    }
    v->addLayout(elegida);
}

QWidget *ConfiguracionGeneralScreen::_buildTipoConexionChip(const QString &value, const QString &label,
                                                            const QString &line, const QString &icon)
{
    // The raw setting is compared with this chip's own value, so at most one of the three chips is
    // marked.
    const bool marcado = m_ajustes.tipoImpresora == value;
    const QColor acento = impAcento(value);
    // The value is copied into the lambda because the parameter is a reference that is no longer
    // valid at click time. A click changes only the type: the chosen printer and the earlier
    // results stay, and no search is started.
    auto *chip = new Pulsable([this, value] {
        m_ajustes.tipoImpresora = value;
        redibujarImpresora();
    });
    chip->setObjectName(u"chipConexion_"_s + value);
    chip->setProperty("marcado", marcado);
    // The object name must already be set, because the selector is made from it: the value "usb"
    // gives #chipConexion_usb. Restricting the rule to that name keeps the border off the icon and
    // the labels inside the chip.
    chip->setStyleSheet(u"#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }"_s.arg(
        chip->objectName(), marcado ? impTinte(acento).name() : u"white"_s, marcado ? u"2"_s : u"1"_s,
        marcado ? acento.name() : AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(chip);
    v->setContentsMargins(8, 10, 8, 10);
    v->setSpacing(2);
    v->addWidget(AjustesMarco::icono(icon, 24, marcado ? acento : AppTheme::textoSecundario(), chip), 0,
                 Qt::AlignHCenter);
    auto *t = impTexto(label, 13, marcado ? 800 : 600, marcado ? acento : AppTheme::textoPrincipal(), chip);
    t->setAlignment(Qt::AlignCenter);
    v->addWidget(t);
    auto *l = impTexto(line, 11, 500, AppTheme::textoSecundario(), chip);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    return chip;
}

// The width in millimetres is the setting, the mark and the name in one: 58 gives chipPapel_58 and
// is marked when anchoTicketMm is 58. Any other stored width marks neither chip. The marked look
// uses the theme's green and not the accent of the connection type, so it does not change with it.
QWidget *ConfiguracionGeneralScreen::_buildPapelChip(int width, const QString &label, const QString &line)
{
    const bool marcado = m_ajustes.anchoTicketMm == width;
    auto *chip = new Pulsable([this, width] {
        m_ajustes.anchoTicketMm = width;
        redibujarImpresora();
    });
    chip->setObjectName(u"chipPapel_"_s + QString::number(width));
    chip->setProperty("marcado", marcado);
    chip->setStyleSheet(u"#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }"_s.arg(
        chip->objectName(), marcado ? AppTheme::verdeClaro().name() : u"white"_s, marcado ? u"2"_s : u"1"_s,
        marcado ? AppTheme::primario().name() : AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(chip);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(2);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    fila->addWidget(impTexto(label, 14, marcado ? 800 : 600, AppTheme::textoPrincipal(), chip), 1);
    if (marcado)
        fila->addWidget(Iconos::etiqueta(Icono::PalomitaCirculo, 18, AppTheme::primario(), chip));
    v->addLayout(fila);
    v->addWidget(impTexto(line, 11, 500, AppTheme::textoSecundario(), chip));
    return chip;
}

// Makes one row for either kind of printer; the caller decides what choosing means through elegir.
// The row as a whole and the button inside it are both given that action. A chosen row shows a
// badge in place of the button.
QWidget *ConfiguracionGeneralScreen::filaDispositivo(const QString &icono, const QString &nombre,
                                                     const QString &detalle, bool elegido, const QColor &acento,
                                                     const std::function<void()> &elegir, QWidget *dentro)
{
    auto *fila = new Pulsable(elegir, dentro);
    fila->setObjectName(u"filaImpresora"_s);
    fila->setProperty("elegida", elegido);
    fila->setProperty("nombre", nombre);
    // All rows share one object name, but each carries its own sheet, which reaches only itself
    // and its children, so the marked colours do not spill over to its neighbours.
    fila->setStyleSheet(u"QFrame#filaImpresora { background: %1; border: %2px solid %3; border-radius: 12px; }"_s.arg(
        elegido ? impTinte(acento).name() : u"white"_s, elegido ? u"2"_s : u"1"_s,
        elegido ? acento.name() : AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(AjustesMarco::icono(icono, 22, acento, fila));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(impTexto(nombre, 14, 800, AppTheme::textoPrincipal(), fila, u"nombreImpresora"_s));
    textos->addWidget(impTexto(detalle, 12, 500, AppTheme::textoSecundario(), fila, u"detalleImpresora"_s));
    h->addLayout(textos, 1);
    if (elegido) {
        h->addWidget(AjustesMarco::insignia(u"Predeterminada"_s, Qt::white, acento, fila));
    } else {
        auto *sel = new QPushButton(u"Seleccionar"_s, fila);
        sel->setObjectName(u"btnSeleccionarImpresora"_s);
        sel->setCursor(Qt::PointingHandCursor);
        sel->setFixedHeight(34);
        sel->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 8px; "
                             "padding: 4px 12px; font-weight: 700; }"_s.arg(acento.name()));
        // Copies elegir, since the reference parameter ends with this call while the button lives
        // on. It must hold a callable, because an empty std::function throws when it is called.
        // With fila as context the connection ends with the row.
        connect(sel, &QPushButton::clicked, fila, [elegir] { elegir(); });
        h->addWidget(sel);
    }
    return fila;
}

// Has three outcomes: the paired devices for Bluetooth, the system printers for the other types,
// or a box with advice when the matching list is empty. Results of the other kind are kept but not
// shown, so switching the type back brings them up again without a search.
QWidget *ConfiguracionGeneralScreen::listaImpresoras(QWidget *dentro)
{
    auto *lista = new QWidget(dentro);
    lista->setObjectName(u"listaImpresoras"_s);
    auto *v = new QVBoxLayout(lista);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    const bool bt = tipoEfectivo(m_ajustes.tipoImpresora) == u"bluetooth"_s;
    if (bt && !m_dispositivos.isEmpty()) {
        for (const BluetoothDevice &d : std::as_const(m_dispositivos)) {
            // A stored address decides alone; the name is used only when there is none. With
            // "AA:BB" stored, a device reporting "aa:bb" is marked, and a second device of the
            // same name is not. Without an address, two devices of the same name would both be
            // marked.
            const bool elegido = m_ajustes.impresoraMac.isEmpty()
                                     ? d.name.compare(m_ajustes.impresoraDefault, Qt::CaseInsensitive) == 0
                                     : d.address.compare(m_ajustes.impresoraMac, Qt::CaseInsensitive) == 0;
            v->addWidget(filaDispositivo(u"bluetooth"_s, d.name, u"MAC: "_s + d.address + u" • Impresora Térmica Móvil"_s,
                                         elegido, kImpAzul,
                                         [this, d] {
                                             // The lambda works on its own copy of d, because a
                                             // later search may replace m_dispositivos before the
                                             // click. Name and address are stored as a pair, since
                                             // the line below the list shows both.
                                             m_ajustes.impresoraDefault = d.name;
                                             m_ajustes.impresoraMac = d.address;
                                             redibujarImpresora();
                                         },
                                         lista));
        }
        return lista;
    }
    if (!bt && !m_impresoras.isEmpty()) {
        for (const SystemPrinter &p : std::as_const(m_impresoras)) {
            // System printers are matched by name alone, ignoring case; the id serves only as the
            // detail text, with a fixed text in its place when it is empty.
            const bool elegido = p.name.compare(m_ajustes.impresoraDefault, Qt::CaseInsensitive) == 0;
            v->addWidget(filaDispositivo(u"usb"_s, p.name, p.id.isEmpty() ? u"Impresora Windows / USB Local"_s : p.id,
                                         elegido, AppTheme::secundario(),
                                         [this, p] {
                                             m_ajustes.impresoraDefault = p.name;
                                             // This list knows no hardware address. One kept from
                                             // an earlier Bluetooth choice would be shown beside
                                             // the new name and would still mark the old device
                                             // once the type is switched back.
                                             m_ajustes.impresoraMac.clear();
                                             redibujarImpresora();
                                         },
                                         lista));
        }
        return lista;
    }
    QFrame *caja = impCaja(u"cajaSinImpresoras"_s, kImpGris, AppTheme::lineaFina(), lista);
    auto *cv = new QVBoxLayout(caja);
    cv->setContentsMargins(14, 12, 14, 12);
    cv->setSpacing(6);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    fila->addWidget(AjustesMarco::icono(bt ? u"bluetooth_disabled"_s : u"print_disabled"_s, 22,
                                        AppTheme::textoSecundario(), caja));
    QString primera;
    QColor color = AppTheme::textoPrincipal();
    if (bt) {
        // The running search comes before an error, because m_errorBluetooth still belongs to the
        // previous search until the new one ends. Without an error, the text says that nothing was
        // found.
        if (m_buscando)
            primera = u"Buscando dispositivos Bluetooth vinculados..."_s;
        else if (!m_errorBluetooth.isEmpty())
            primera = m_errorBluetooth;
        else
            primera = u"No se detectaron impresoras Bluetooth vinculadas en el celular"_s;
        if (!m_errorBluetooth.isEmpty())
            color = AppTheme::error();
    } else {
        primera = m_buscando ? u"Buscando impresoras USB..."_s : u"No se detectaron impresoras USB en el sistema"_s;
    }
    fila->addWidget(impTexto(primera, 13, 700, color, caja, u"textoSinImpresoras"_s), 1);
    cv->addLayout(fila);
    const QString pasos = bt ? u"1. Ve a los Ajustes de Bluetooth de tu teléfono Android.\n2. Vincula tu impresora "
                               "térmica (PIN 0000 o 1234).\n3. Vuelve a esta pantalla y presiona \"Buscar "
                               "Impresoras\"."_s
                             : u"Asegúrate de que la impresora USB esté conectada al puerto de la computadora y "
                               "encendida."_s;
    cv->addWidget(impTexto(pasos, 12, 500, AppTheme::textoSecundario(), caja, u"pasosSinImpresoras"_s));
    // Offered only when the last Bluetooth search ended without permission. It is hidden during a
    // search because the flag then still describes the one before.
    if (bt && m_permisoDenegado && !m_buscando) {
        auto *ajustes = new QPushButton(u"Abrir Ajustes de la app"_s, caja);
        ajustes->setObjectName(u"btnAbrirAjustesApp"_s);
        ajustes->setCursor(Qt::PointingHandCursor);
        connect(ajustes, &QPushButton::clicked, this, [this] { TicketPrinterService::abrirAjustesApp(this); });
        cv->addWidget(ajustes, 0, Qt::AlignLeft);
    }
    v->addWidget(caja);
    return lista;
}

// Works on the existing button instead of rebuilding it, so starting and ending a test print need
// no redraw of the printer list. Every look it sets comes from m_imprimiendo and the connection
// type; call it after changing either.
void ConfiguracionGeneralScreen::actualizarBotonPrueba()
{
    if (!m_botonPrueba)
        return;
    const QString tipo = m_ajustes.tipoImpresora;
    const QColor acento = impAcento(tipo);
    m_botonPrueba->setEnabled(!m_imprimiendo);
    m_botonPrueba->setText(m_imprimiendo ? u"Enviando prueba a impresora..."_s
                                         : u"Imprimir Ticket de Prueba ("_s + tipoEnBoton(tipo) + u")"_s);
    const QString t = tipoEfectivo(tipo);
    const QString icono = t == u"bluetooth"_s ? u"bluetooth_searching"_s : t == u"usb"_s ? u"usb"_s : u"receipt"_s;
    m_botonPrueba->setIcon(m_imprimiendo ? QIcon(Iconos::pixmap(Icono::RelojArena, 20, Qt::white))
                                         : QIcon(Iconos::pixmapPorNombre(icono, 20, Qt::white)));
    m_botonPrueba->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                                 "font-weight: 800; font-size: 14px; } QPushButton:disabled { background: %2; }"_s.arg(
                                     acento.name(), acento.lighter(140).name()));
}

// Marks the search as running, redraws so that the button is disabled, and then asks for one list
// or two, depending on the type. Each path must end in terminar, or m_buscando would stay true and
// both the button and the check at the top would block any further search.
void ConfiguracionGeneralScreen::_detectarImpresoras()
{
    if (m_buscando)
        return;
    m_buscando = true;
    redibujarImpresora();
    const auto terminar = [this] {
        m_buscando = false;
        redibujarImpresora();
    };
    // Catches what is thrown while a request is being started, including from a callback run
    // within that call. An exception in a callback that comes later through the event loop does
    // not pass through here.
    try {
        if (m_ajustes.tipoImpresora != u"bluetooth"_s) {
            // Replaces the system printers only; the paired devices and the Bluetooth error stay
            // from their own last search.
            TicketPrinterService::obtenerImpresorasDisponibles(this, [this, terminar](QList<SystemPrinter> lista) {
                m_impresoras = lista;
                terminar();
            });
            return;
        }
        TicketPrinterService::obtenerDispositivosBluetoothVinculados(
            this, [this, terminar](QList<BluetoothDevice> dispositivos) {
                // The second request starts when the first has answered, and the devices wait in
                // the lambda's copy until then. Lists, error text and permission flag are then
                // stored in one go before the redraw, so the screen never shows new devices next
                // to the old error.
                TicketPrinterService::obtenerImpresorasDisponibles(
                    this, [this, terminar, dispositivos](QList<SystemPrinter> impresoras) {
                        m_dispositivos = dispositivos;
                        m_impresoras = impresoras;
                        m_errorBluetooth = TicketPrinterService::ultimoErrorBluetooth();
                        m_permisoDenegado = TicketPrinterService::permisoBluetoothDenegado();
                        terminar();
                    });
            });
    } catch (const std::exception &error) {
        qWarning() << "Configuración: búsqueda de impresoras:" << error.what();
        terminar();
    }
}

// Sends a test ticket with the values now on the screen and saves nothing. The flag is set before
// the request, so a second click is ignored until alTerminarPrueba clears it.
void ConfiguracionGeneralScreen::_imprimirPrueba()
{
    if (m_imprimiendo)
        return;
    m_imprimiendo = true;
    actualizarBotonPrueba();
    const Ajustes ajustes = ajustesEnPantalla();
    // Type and label are worked out once and copied into the callback. If another printer is
    // picked while the test is under way, the closing message still names the one the test was
    // started for.
    const QString tipo = tipoEnMensajes(ajustes.tipoImpresora);
    const QString etiqueta =
        ajustes.impresoraDefault.isEmpty() ? u"Automática / Sistema"_s : ajustes.impresoraDefault;
    SnackBar::show(this, u"Enviando ticket de prueba a impresora "_s + tipo + u": \""_s + etiqueta + u"\"..."_s,
                   QColor(0x32, 0x32, 0x32), 2000, Iconos::glifo(Icono::RelojArena));
    TicketPrinterService::imprimirTicketPrueba(this, mapaTicketPrueba(ajustes),
                                               [this, tipo, etiqueta](const ResultadoImpresion &r) {
                                                   alTerminarPrueba(r, tipo, etiqueta);
                                               });
}

void ConfiguracionGeneralScreen::alTerminarPrueba(const ResultadoImpresion &r, const QString &tipo,
                                                  const QString &etiqueta)
{
    // Cleared before the outcome is looked at, because two of the cases return early and the
    // button must be usable again after each of them.
    m_imprimiendo = false;
    actualizarBotonPrueba();
    switch (r.estado) {
    case ResultadoImpresion::Estado::Impreso:
        SnackBar::show(this, u"¡Ticket de prueba enviado a impresora "_s + tipo + u" ("_s + etiqueta + u")!"_s,
                       AppTheme::primario(), SnackBar::kDefaultDurationMs, Iconos::glifo(Icono::PalomitaCirculo));
        return;
    case ResultadoImpresion::Estado::Cancelado:
        SnackBar::show(this, u"Impresión de prueba cancelada."_s);
        return;
    // A failure leaves the switch and reaches the error message below. A state without a case
    // would end there too.
    case ResultadoImpresion::Estado::Fallido:
        break;
    }
    // An empty reason is replaced so that the message does not stop after the colon.
    const QString razon = r.mensaje.isEmpty() ? u"la impresora no recibió el ticket."_s : r.mensaje;
    SnackBar::show(this, u"Error al imprimir prueba en "_s + tipo + u": "_s + razon, AppTheme::error());
}
