// The tools screen's cards and its two loan tabs.

#include "features/creditos/presentation/creditos_tarjetas.h"
#include "features/servicios/presentation/herramientas_inventario_screen.h"
#include "features/servicios/services/herramientas_inventario.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Cards are made a page at a time; the rest wait behind "Ver más".
constexpr int kHerrPagina = 50;
// In the cards below, blue marks lending and an open loan, while green marks a return or a tool
// put back to available. The badges, buttons and labels share these two colours, so changing one
// shifts that meaning across the cards.
const QColor kHerrTarjetaAzul(0x25, 0x63, 0xEB);
const QColor kHerrTarjetaVerde(0x05, 0x96, 0x69);
const QColor kHerrCodigo(0x0B, 0x46, 0x33);

// The style rule is tied to the object name because QLabel derives from QFrame: a bare QFrame
// selector would also draw the border and white background on the labels inside the card. The name
// therefore has to work as a style sheet id.
QFrame *herrTarjeta(const QString &nombre, const QColor &borde, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    card->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        nombre, borde.name()));
    return card;
}

QLabel *herrTexto(const QString &nombre, const QString &texto, double size, int peso, const QColor &color,
                  QWidget *parent)
{
    QLabel *l = etiquetaTexto(texto, size, peso, color, parent, true);
    l->setObjectName(nombre);
    return l;
}

// The background is the text colour at alpha 28 of 255, about 11 percent, so one colour argument
// gives both the tint and the lettering. For the blue, HexArgb yields #1c2563eb, the alpha-first
// form that Qt style sheets read.
QPushButton *herrBoton(const QString &nombre, const QString &texto, Icono icono, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 16, color), texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(32);
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; "
                     "padding: 0px 12px; min-height: 32px; max-height: 32px; font-size: 13px; font-weight: 800; }"_s.arg(
                         QColor(color.red(), color.green(), color.blue(), 28).name(QColor::HexArgb), color.name()));
    return b;
}

QFrame *herrDivisor(QWidget *parent)
{
    auto *linea = new QFrame(parent);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    return linea;
}

// A page of cards more, from rows already read.
ListaCreditos::Tanda herrTanda(int mostradas, qsizetype total)
{
    // The result is the total number of cards after this batch, not the size of the batch. With
    // 120 rows, 0 shown gives 50 and more to come, 50 gives 100, and 100 gives 120 with nothing
    // left. An empty list gives 0 and false. The explicit qsizetype settles the mix of int and
    // qsizetype for qMin.
    const int filas = int(qMin<qsizetype>(mostradas + kHerrPagina, total));
    return {filas, filas < total};
}
} // namespace

// Creates an empty list and keeps its pointer; the cards arrive later through _mostrarDatos, which
// dereferences that pointer without a check, so the tab must be built before the data is shown.
QWidget *HerramientasInventarioScreen::_buildTabPrestamosActivos()
{
    m_listaPrestamos = new ListaCreditos(u"listaPrestamosActivos"_s, this);
    return m_listaPrestamos;
}

// Same arrangement as the active loans tab: the list starts empty and has to exist before
// _mostrarDatos runs.
QWidget *HerramientasInventarioScreen::_buildTabHistorial()
{
    m_listaHistorial = new ListaCreditos(u"listaHistorialPrestamos"_s, this);
    return m_listaHistorial;
}

// Fills the three lists from the rows held in the members, starting each again at its first page.
// The callbacks read those members by index when a card is built, so after the rows are replaced
// this has to run again, or a list would go on paging through rows that no longer match its cards.
void HerramientasInventarioScreen::_mostrarDatos()
{
    _fijarPestanas();
    // Makes the callback that works out the next batch. It holds pointers to the list and to the
    // member rows, so the cards already shown and the row count are read when more are requested,
    // not when the callback is made. The batch always has a value here, since the rows are already
    // in memory.
    const auto siguientes = [](ListaCreditos *lista, const Rows *filas) {
        return [lista, filas]() -> std::optional<ListaCreditos::Tanda> {
            return herrTanda(lista->tarjetas(), filas->size());
        };
    };
    m_listaHerramientas->mostrar(
        herrTanda(0, m_herramientas.size()),
        [this](int i, QWidget *parent) { return _buildHerramientaCard(m_herramientas.at(i), parent); },
        siguientes(m_listaHerramientas, &m_herramientas), u"No hay herramientas registradas"_s,
        u"Presiona \"Nueva Herramienta\" para registrar tu primer equipo."_s);
    m_listaPrestamos->mostrar(
        herrTanda(0, m_prestamosActivos.size()),
        [this](int i, QWidget *parent) { return _buildPrestamoCard(m_prestamosActivos.at(i), parent); },
        siguientes(m_listaPrestamos, &m_prestamosActivos), u"Toda la herramienta está en almacén"_s,
        u"No hay herramientas prestadas en este momento."_s);
    m_listaHistorial->mostrar(
        herrTanda(0, m_historialPrestamos.size()),
        [this](int i, QWidget *parent) { return _buildHistorialCard(m_historialPrestamos.at(i), parent); },
        siguientes(m_listaHistorial, &m_historialPrestamos), u"Sin movimientos de préstamo registrados."_s);
}

// Builds one catalogue card: an upper row with icon, texts and options menu, a divider, and a
// lower row with the state and the action it allows. Colour, label and action come from
// estadoTarjeta, which keeps those three in agreement.
QWidget *HerramientasInventarioScreen::_buildHerramientaCard(const Row &h, QWidget *parent)
{
    const HerramientasInventario::EstadoTarjeta estado = HerramientasInventario::estadoTarjeta(h);
    // Compared in lower case, so "Prestada" and "prestada" both count. This flag picks the border
    // colour and nothing else; the button further down depends on estado.accion.
    const bool prestada = rowText(h, u"estado"_s).toLower() == u"prestada"_s;
    QFrame *card = herrTarjeta(u"tarjetaHerramienta"_s, prestada ? QColor(0xBF, 0xDB, 0xFE) : AppTheme::lineaFina(),
                               parent);
    card->setProperty("herramientaId", rowInt(h, u"id"_s));
    card->setProperty("colorEstado", estado.color.name());
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 10, 10);
    v->setSpacing(8);

    auto *arriba = new QHBoxLayout;
    arriba->setSpacing(12);
    arriba->addWidget(Iconos::baldosa(Icono::Herramienta, 24, estado.color, 46, 12, card), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    // Trimmed before the test, so a code made of blanks adds no empty line above the name.
    const QString codigo = rowText(h, u"codigo_interno"_s).trimmed();
    if (!codigo.isEmpty())
        textos->addWidget(herrTexto(u"codigoHerramienta"_s, codigo, 11, 800, kHerrCodigo, card));
    textos->addWidget(
        herrTexto(u"nombreHerramienta"_s, rowText(h, u"nombre"_s, u"Sin nombre"_s), 15, 800, AppTheme::textoPrincipal(),
                  card));
    // Brand and location are gathered first and then joined, so the separator appears just when
    // both exist: "Marca: X · Ubicación: Y" with the two, "Marca: X" with the brand alone, and no
    // label at all with neither.
    QStringList partes;
    if (const QString marca = rowText(h, u"marca"_s).trimmed(); !marca.isEmpty())
        partes << u"Marca: "_s + marca;
    if (const QString ubicacion = rowText(h, u"ubicacion"_s).trimmed(); !ubicacion.isEmpty())
        partes << u"Ubicación: "_s + ubicacion;
    if (!partes.isEmpty())
        textos->addWidget(herrTexto(u"lineaHerramienta"_s, partes.join(u" · "_s), 12, 500,
                                    AppTheme::textoSecundario(), card));
    arriba->addLayout(textos, 1);

    auto *menuBtn = new QToolButton(card);
    menuBtn->setObjectName(u"menuHerramienta"_s);
    menuBtn->setAutoRaise(true);
    menuBtn->setCursor(Qt::PointingHandCursor);
    menuBtn->setIcon(Iconos::icon(Icono::MasOpciones, 20, AppTheme::textoSecundario()));
    // The button has no action of its own, so a click opens the menu at once. The style below
    // hides the arrow Qt would draw beside the icon.
    menuBtn->setPopupMode(QToolButton::InstantPopup);
    menuBtn->setStyleSheet(u"QToolButton { border: none; } QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    // QToolButton::setMenu does not take ownership, so the menu is given the button as parent and
    // is destroyed along with the card.
    auto *menu = new QMenu(menuBtn);
    // The row is captured by value, here and in the other actions, because h is a reference to a
    // list element and the click comes long after this method has returned.
    connect(menu->addAction(Iconos::icon(Icono::Editar, 18, AppTheme::textoPrincipal()), u"Editar herramienta"_s),
            &QAction::triggered, this, [this, h] { _abrirFormularioHerramienta(h); });
    if (estado.fueraDeServicio)
        connect(menu->addAction(Iconos::icon(Icono::PalomitaCirculo, 18, kHerrTarjetaVerde),
                                u"Marcar como disponible"_s),
                &QAction::triggered, this, [this, h] { _marcarDisponible(h); });
    connect(menu->addAction(Iconos::icon(Icono::Eliminar, 18, AppTheme::error()), u"Eliminar"_s), &QAction::triggered,
            this, [this, h] { _confirmarEliminarHerramienta(h); });
    menuBtn->setMenu(menu);
    arriba->addWidget(menuBtn, 0, Qt::AlignTop);
    v->addLayout(arriba);
    v->addWidget(herrDivisor(card));

    auto *abajo = new QHBoxLayout;
    abajo->setSpacing(8);
    auto *punto = new QLabel(card);
    punto->setFixedSize(10, 10);
    // A radius of 5 on a 10 by 10 label turns the square into a round dot.
    punto->setStyleSheet(u"background: %1; border-radius: 5px; border: none;"_s.arg(estado.color.name()));
    abajo->addWidget(punto);
    auto *etiqueta = new EtiquetaElidida(estado.etiqueta, card);
    etiqueta->setObjectName(u"estadoHerramienta"_s);
    etiqueta->setFont(AppTheme::fuente(13, 700));
    etiqueta->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(estado.color.name()));
    // The label takes the spare width, which pushes the action button to the right edge.
    abajo->addWidget(etiqueta, 1);
    using Accion = HerramientasInventario::EstadoTarjeta::Accion;
    // Lending and returning exclude each other. Any other action value leaves the card without a
    // button, and the options menu is still there.
    if (estado.accion == Accion::Prestar) {
        auto *b = herrBoton(u"btnPrestar"_s, u"Prestar"_s, Icono::Enviar, kHerrTarjetaAzul, card);
        connect(b, &QPushButton::clicked, this, [this, h] { _abrirModalPrestar(h); });
        abajo->addWidget(b);
    } else if (estado.accion == Accion::Devolver) {
        auto *b = herrBoton(u"btnDevolver"_s, u"Devolver"_s, Icono::Palomita, kHerrTarjetaVerde, card);
        const qint64 id = rowInt(h, u"id"_s);
        const QString nombre = rowText(h, u"nombre"_s);
        // A tool row carries its open loan in a separate column, since its own id is the tool's.
        // The loan card does the reverse, with the loan in id and the tool in herramienta_id; both
        // end in _abrirModalDevolver, which takes the tool first and the loan last.
        const qint64 prestamo = rowInt(h, u"prestamo_activo_id"_s);
        connect(b, &QPushButton::clicked, this, [this, id, nombre, prestamo] { _abrirModalDevolver(id, nombre, prestamo); });
        abajo->addWidget(b);
    }
    v->addLayout(abajo);
    return card;
}

QWidget *HerramientasInventarioScreen::_buildPrestamoCard(const Row &p, QWidget *parent)
{
    QFrame *card = herrTarjeta(u"tarjetaPrestamo"_s, QColor(0xBF, 0xDB, 0xFE), parent);
    card->setProperty("prestamoId", rowInt(p, u"id"_s));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 12, 10);
    v->setSpacing(8);
    auto *arriba = new QHBoxLayout;
    arriba->setSpacing(12);
    arriba->addWidget(Iconos::baldosa(Icono::PersonaPin, 22, kHerrTarjetaAzul, 42, 12, card), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    // Kept in a variable because the card title and the return dialog receive the same text,
    // fallback included.
    const QString herramienta = rowText(p, u"herramienta_nombre"_s, u"Herramienta"_s);
    textos->addWidget(herrTexto(u"herramientaPrestamo"_s, herramienta, 15, 800, AppTheme::textoPrincipal(), card));
    textos->addWidget(herrTexto(u"responsablePrestamo"_s,
                                u"Responsable: "_s + rowText(p, u"mecanico_nombre"_s, u"Mecánico"_s), 13, 700,
                                kHerrTarjetaAzul, card));
    arriba->addLayout(textos, 1);
    auto *devolver = herrBoton(u"btnDevolverPrestamo"_s, u"Devolver"_s, Icono::Palomita, kHerrTarjetaVerde, card);
    const qint64 herramientaId = rowInt(p, u"herramienta_id"_s);
    const qint64 prestamoId = rowInt(p, u"id"_s);
    connect(devolver, &QPushButton::clicked, this,
            [this, herramientaId, herramienta, prestamoId] { _abrirModalDevolver(herramientaId, herramienta, prestamoId); });
    arriba->addWidget(devolver, 0, Qt::AlignTop);
    v->addLayout(arriba);
    v->addWidget(herrDivisor(card));
    auto *abajo = new QHBoxLayout;
    const QString fecha = rowText(p, u"fecha_prestamo"_s);
    // When the stored date cannot be turned into readable form, the raw text is shown under
    // "Fecha: " instead of "Prestado: ", so the value stays visible.
    const std::optional<QString> legible = HerramientasInventario::fechaPrestamo(fecha);
    abajo->addWidget(herrTexto(u"fechaPrestamo"_s, legible ? u"Prestado: "_s + *legible : u"Fecha: "_s + fecha, 12, 600,
                               AppTheme::textoSecundario(), card),
                     1);
    if (const QString folio = rowText(p, u"orden_folio"_s).trimmed(); !folio.isEmpty()) {
        auto *chip = herrTexto(u"folioPrestamo"_s, u"OT: "_s + folio, 11, 700, AppTheme::textoSecundario(), card);
        // Without wrapping, the chip keeps its text on one line and is as wide as the text needs.
        // The new style sheet replaces whatever the label had, which is why the text colour is
        // stated again.
        chip->setWordWrap(false);
        chip->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
            AppTheme::textoSecundario().name(), AppTheme::superficieSuave().name()));
        abajo->addWidget(chip);
    }
    v->addLayout(abajo);
    if (const QString notas = rowText(p, u"notas_prestamo"_s).trimmed(); !notas.isEmpty()) {
        auto *n = herrTexto(u"notasPrestamo"_s, u"Notas: "_s + notas, 12, 500, AppTheme::textoSecundario(), card);
        // font() gives read access, so a copy is changed and set back; size and weight carry over
        // and just the slant is new.
        QFont f = n->font();
        f.setItalic(true);
        n->setFont(f);
        v->addWidget(n);
    }
    return card;
}

QWidget *HerramientasInventarioScreen::_buildHistorialCard(const Row &p, QWidget *parent)
{
    QFrame *card = herrTarjeta(u"tarjetaHistorial"_s, AppTheme::lineaFina(), parent);
    card->setProperty("prestamoId", rowInt(p, u"id"_s));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 10, 14, 10);
    v->setSpacing(4);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(herrTexto(u"herramientaHistorial"_s, rowText(p, u"herramienta_nombre"_s, u"Herramienta"_s), 14,
                                800, AppTheme::textoPrincipal(), card),
                      1);
    // A loan counts as open while its return date is empty or blank. This one flag selects the
    // badge's text, its colour and its background, so the three cannot disagree.
    const bool enUso = rowText(p, u"fecha_devolucion"_s).trimmed().isEmpty();
    auto *badge = herrTexto(u"badgeHistorial"_s, enUso ? u"EN USO"_s : u"DEVUELTO"_s, 10, 800,
                            enUso ? kHerrTarjetaAzul : kHerrTarjetaVerde, card);
    badge->setWordWrap(false);
    badge->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        (enUso ? kHerrTarjetaAzul : kHerrTarjetaVerde).name(), enUso ? u"#DBEAFE"_s : u"#D1FAE5"_s));
    arriba->addWidget(badge, 0, Qt::AlignTop);
    v->addLayout(arriba);
    v->addWidget(herrTexto(u"mecanicoHistorial"_s, u"Mecánico: "_s + rowText(p, u"mecanico_nombre"_s, u"Mecánico"_s),
                           12, 600, AppTheme::textoSecundario(), card));
    auto *fechas = new QHBoxLayout;
    const QString salida = rowText(p, u"fecha_prestamo"_s);
    // Falls back to the stored text when the date cannot be formatted, so the departure label does
    // not lose the value.
    fechas->addWidget(herrTexto(u"salidaHistorial"_s,
                                u"Salida: "_s + HerramientasInventario::fechaPrestamo(salida).value_or(salida), 12, 500,
                                AppTheme::textoSecundario(), card),
                      1);
    // The return line appears when fechaPrestamo yields a date, which is a narrower test than the
    // badge's: a non-blank value that cannot be formatted still shows "DEVUELTO", but without this
    // line.
    if (const std::optional<QString> retorno =
            HerramientasInventario::fechaPrestamo(rowText(p, u"fecha_devolucion"_s))) {
        auto *r = herrTexto(u"retornoHistorial"_s, u"Retorno: "_s + *retorno, 12, 700, kHerrTarjetaVerde, card);
        r->setWordWrap(false);
        fechas->addWidget(r);
    }
    v->addLayout(fechas);
    return card;
}
