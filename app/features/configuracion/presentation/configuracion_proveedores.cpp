// The data-providers section of the general settings screen: the list, the provider
// dialog, the delete question and the category margins. Each change is written at once.

#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/configuracion/presentation/ajustes_marco.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/configuracion/presentation/proveedor_datos_dialog.h"
#include "theme/app_theme.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace ConfiguracionAjustes;

namespace {
const QColor kProvVerde(0x15, 0x80, 0x3D);

// The button has no text, so the tooltip is what explains it. The caller connects the click.
QToolButton *provAccion(Icono icono, const QColor &color, const QString &tip, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(tip);
    b->setIcon(Iconos::icon(icono, 20, color));
    b->setIconSize({20, 20});
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Shared by the add button in the header and the one in the empty list, which keeps the two alike;
// only text and object name differ.
QPushButton *provBoton(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setIcon(Iconos::icon(Icono::Agregar, 18, Qt::white));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(38);
    b->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                     "padding: 0 14px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    return b;
}

// The card's texts paint themselves: a label per text (with its own sheet) cost a few
// milliseconds per card to polish, shape and lay out.

// A one-line text at x, cut with an ellipsis to the width left; returns where it ends.
int provPintarLinea(QPainter &p, const QFont &fuente, const QColor &color, const QString &texto, int x, int y, int alto,
                int ancho)
{
    const QFontMetrics fm(fuente);
    // A narrow card can make the remaining width negative, so it is raised to zero here and in the
    // rectangle below.
    const QString cabe = fm.elidedText(texto, Qt::ElideRight, qMax(0, ancho));
    p.setFont(fuente);
    p.setPen(color);
    p.drawText(QRect(x, y, qMax(0, ancho), alto), Qt::AlignLeft | Qt::AlignVCenter, cabe);
    // Measures the shortened text and not the room it was given, so the next piece can start right
    // behind it: from x = 10, a prefix 30 pixels wide returns 40.
    return x + fm.horizontalAdvance(cabe);
}

// A small chip: text on a rounded tint, as the badges of the settings screen.
struct ChipProv {
    QString texto;
    QColor color, fondo;
    // Adds 7 pixels on the left and right and 2 above and below: a text of 60 by 12 gives a chip
    // of 74 by 16. It measures with the same fuente() that pintar draws with, and the two must
    // stay together or the text no longer fits.
    QSize medida() const
    {
        const QFontMetrics fm(fuente());
        return {fm.horizontalAdvance(texto) + 14, fm.height() + 4};
    }
    // Leaves its own pen, brush and font set on the painter, so whatever is drawn afterwards has
    // to choose its own, as provPintarLinea does for pen and font.
    void pintar(QPainter &p, const QRect &r) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(r, 6, 6);
        p.setFont(fuente());
        p.setPen(color);
        p.drawText(r, Qt::AlignCenter, texto);
    }
    static QFont fuente() { return AppTheme::fuente(10, 800); }
};

// The icon, the name (with the "Principal" chip) and the notes.
class EncabezadoProveedor : public QWidget {
public:
    // The icon is fetched once here and kept, so repainting only copies it. The green or grey is
    // fixed at this point; a change of the main provider shows because the cards are built anew.
    EncabezadoProveedor(const QString &nombre, const QString &notas, bool principal, QWidget *parent)
        : QWidget(parent), m_nombre(nombre), m_notas(notas), m_principal(principal),
          m_icono(Iconos::pixmapPorNombre(u"dns"_s, 24, principal ? kProvVerde : AppTheme::textoSecundario())),
          m_chip{u"Principal ⭐"_s, Qt::white, kProvVerde}
    {
        // The width may grow, but the height is held at the one from sizeHint, so that the texts
        // painted at computed positions have exactly the room they need.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The height is the name plus, when there are notes, a gap of 2 and the notes line, but at
    // least the 24 pixels of the icon. A name of 20 and notes of 16 give 38; the name alone gives
    // 24. paintEvent computes the same block, so change both together.
    QSize sizeHint() const override
    {
        int alto = qMax(altoNombre(), 24);
        if (!m_notas.isEmpty())
            alto = qMax(24, altoNombre() + 2 + QFontMetrics(fuenteNotas()).height());
        return {200, alto};
    }
    // Lets the card become much narrower than its texts; they are then cut with an ellipsis and do
    // not force the window wider.
    QSize minimumSizeHint() const override { return {80, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(QRect(0, (height() - 24) / 2, 24, 24), m_icono);
        // The texts start after the 24 pixel icon and a gap of 8.
        const int x = 32, ancho = width() - x;
        const int bloque = altoNombre() + (m_notas.isEmpty() ? 0 : 2 + QFontMetrics(fuenteNotas()).height());
        const int y = (height() - bloque) / 2;
        const QSize chip = m_principal ? m_chip.medida() : QSize();
        // Keeps room for the chip before the name is cut, so a long name cannot run under it. At a
        // width of 300 with a chip of 70, ancho is 268 and libre 190; the chip then starts at 32 +
        // 190 + 8 = 230 and ends at the right edge.
        const int libre = m_principal ? ancho - chip.width() - 8 : ancho;
        provPintarLinea(p, fuenteNombre(), m_principal ? kProvVerde : AppTheme::textoPrincipal(), m_nombre, x, y,
                    altoNombre(), libre);
        if (m_principal)
            m_chip.pintar(p, QRect(QPoint(x + libre + 8, y + (altoNombre() - chip.height()) / 2), chip));
        // The notes have the full width, since the chip takes up room only on the name's line.
        if (!m_notas.isEmpty())
            provPintarLinea(p, fuenteNotas(), AppTheme::textoSecundario(), m_notas, x, y + altoNombre() + 2,
                        QFontMetrics(fuenteNotas()).height(), ancho);
    }

private:
    static QFont fuenteNombre() { return AppTheme::fuente(15, 800); }
    static QFont fuenteNotas() { return AppTheme::fuente(12, 500); }
    static int altoNombre() { return QFontMetrics(fuenteNombre()).height(); }

    QString m_nombre, m_notas;
    bool m_principal;
    QPixmap m_icono;
    ChipProv m_chip;
};

// "API: " and the address, or "[No especificada]" in grey, on a soft panel.
class DireccionesProveedor : public QWidget {
public:
    DireccionesProveedor(const QString &api, const QString &imagenes, QWidget *parent)
        : QWidget(parent), m_lineas{{{u"API: "_s, api}, {u"Imágenes: "_s, imagenes}}}
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Counts 8 above, two text lines with 2 between them, and 8 below. With a line height of 15
    // that is 48: the lines lie at 8 and 25, and the second ends at 40. An extra entry in m_lineas
    // needs a change here too, or it would be painted outside the widget.
    QSize sizeHint() const override { return {200, 16 + 2 * QFontMetrics(fuente()).height() + 2}; }
    QSize minimumSizeHint() const override { return {80, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::superficieSuave());
        p.drawRoundedRect(rect(), 10, 10);
        const int alto = QFontMetrics(fuente()).height();
        int y = 8;
        for (const auto &[prefijo, valor] : m_lineas) {
            // An address made only of spaces counts as missing, so the panel shows the placeholder
            // and not a seemingly empty line.
            const bool vacia = valor.trimmed().isEmpty();
            // The prefix returns where it ends, and the value takes what is left up to a right
            // margin of 10. At a width of 300 with the prefix ending at 50, the value gets 240
            // pixels.
            const int x = provPintarLinea(p, fuente(), AppTheme::textoSecundario(), prefijo, 10, y, alto, width() - 20);
            provPintarLinea(p, fuente(), vacia ? AppTheme::textoSugerencia() : AppTheme::textoPrincipal(),
                        vacia ? u"[No especificada]"_s : valor, x, y, alto, width() - 10 - x);
            y += alto + 2;
        }
    }

private:
    static QFont fuente() { return AppTheme::fuente(12, 600); }
    std::array<std::pair<QString, QString>, 2> m_lineas;
};

// The "Margen General" chip.
class ChipMargenProveedor : public QWidget {
public:
    ChipMargenProveedor(ChipProv chip, QWidget *parent) : QWidget(parent), m_chip(std::move(chip))
    {
        // The size is taken from the text once, so the whole widget is the chip and paintEvent can
        // fill its full rectangle.
        setFixedSize(m_chip.medida());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_chip.pintar(p, rect());
    }

private:
    ChipProv m_chip;
};

// The card's frame, painted: a sheet per card made each one polish on its own.
class TarjetaProveedorDatos : public QFrame {
public:
    TarjetaProveedorDatos(bool principal, QWidget *parent) : QFrame(parent), m_principal(principal) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is drawn half on each side of its path. Moving the rectangle in by half the width,
        // 1 pixel for the main provider and 0.5 for the others, keeps the whole border inside the
        // widget and not cut off at its edge.
        const qreal borde = m_principal ? 2 : 1;
        p.setPen(QPen(m_principal ? kProvVerde : AppTheme::lineaFina(), borde));
        p.setBrush(m_principal ? QColor(0xF0, 0xFD, 0xF4) : QColor(Qt::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2), 14, 14);
    }

private:
    bool m_principal;
};
} // namespace

// Builds the heading and the card once and leaves m_proveedoresLista as the container whose
// content is swapped later. It does not read the database: the first drawing shows whatever
// m_proveedores holds at that moment.
QWidget *ConfiguracionGeneralScreen::_buildSeccionProveedoresDatos()
{
    auto *seccion = new QWidget(this);
    seccion->setObjectName(u"seccionProveedores"_s);
    auto *v = new QVBoxLayout(seccion);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    v->addWidget(AjustesMarco::encabezadoSeccion(
        u"cloud_sync"_s, u"Proveedores de Datos y Catálogos API"_s,
        u"Empresas asociadas que comparten catálogos por API y repositorios de imágenes de refacciones"_s, seccion));
    QFrame *tarjeta = AjustesMarco::tarjeta(seccion, u"tarjetaProveedores"_s);
    auto *tv = new QVBoxLayout(tarjeta);
    tv->setContentsMargins(18, 16, 18, 18);
    m_proveedoresLista = new QWidget(tarjeta);
    m_proveedoresLista->setObjectName(u"listaProveedores"_s);
    auto *lv = new QVBoxLayout(m_proveedoresLista);
    lv->setContentsMargins(0, 0, 0, 0);
    tv->addWidget(m_proveedoresLista);
    v->addWidget(tarjeta);
    redibujarProveedores();
    return seccion;
}

// Replaces the header with its count, the empty notice and all cards from m_proveedores. It can
// run from a click on one of those cards, by way of recargarProveedores, so the code after it must
// not use the clicked card or values held by its lambda.
void ConfiguracionGeneralScreen::redibujarProveedores()
{
    if (!m_proveedoresLista)
        return;
    QLayout *capa = m_proveedoresLista->layout();
    AjustesMarco::vaciar(capa);
    auto *contenido = new QWidget(m_proveedoresLista);
    // One sheet for every card's button, instead of one per button.
    contenido->setStyleSheet(u"QPushButton#btnMargenesCategoria { color: %1; border: none; background: transparent; "
                             "font-weight: 700; }"_s.arg(AppTheme::secundario().name()));
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto *cabecera = new QHBoxLayout;
    auto *cuenta = etiquetaTexto(u"Empresas / Proveedores (%1)"_s.arg(m_proveedores.size()), 15, 800,
                                 AppTheme::textoPrincipal(), contenido, true);
    cuenta->setObjectName(u"cuentaProveedores"_s);
    cabecera->addWidget(cuenta, 1);
    auto *agregar = provBoton(u"Agregar Proveedor"_s, u"btnAgregarProveedor"_s, contenido);
    // A lambda is needed because a default argument does not apply when a method is connected
    // through its pointer; this way the call opens the dialog without a row.
    connect(agregar, &QPushButton::clicked, this, [this] { _mostrarDialogoProveedorDatos(); });
    cabecera->addWidget(agregar);
    v->addLayout(cabecera);

    // The header with its add button stays in this case too, and the second button does the same.
    // The loop below then adds nothing.
    if (m_proveedores.isEmpty()) {
        auto *vacio = new QWidget(contenido);
        vacio->setObjectName(u"proveedoresVacio"_s);
        auto *ev = new QVBoxLayout(vacio);
        ev->setContentsMargins(12, 18, 12, 12);
        ev->setSpacing(8);
        ev->addWidget(Iconos::etiqueta(Icono::Hub, 44, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
        auto *t = etiquetaTexto(u"No hay proveedores de datos registrados"_s, 15, 800, AppTheme::textoPrincipal(),
                                vacio, true);
        t->setAlignment(Qt::AlignCenter);
        ev->addWidget(t);
        auto *d = etiquetaTexto(u"Registra las empresas que te proporcionan catálogos por API para que el sistema "
                                "descargue sus imágenes y datos automáticamente."_s,
                                12, 500, AppTheme::textoSecundario(), vacio, true);
        d->setAlignment(Qt::AlignCenter);
        ev->addWidget(d);
        auto *primero = provBoton(u"Registrar Primer Proveedor"_s, u"btnPrimerProveedor"_s, vacio);
        connect(primero, &QPushButton::clicked, this, [this] { _mostrarDialogoProveedorDatos(); });
        ev->addWidget(primero, 0, Qt::AlignHCenter);
        v->addWidget(vacio);
    }
    for (const Row &p : std::as_const(m_proveedores))
        v->addWidget(tarjetaProveedor(p, contenido));
    capa->addWidget(contenido);
}

// Builds one card from a row and copies into the click handlers what they need, because the row in
// m_proveedores is replaced on the next reload. A row without a name is shown as "Proveedor", also
// in the delete question.
QWidget *ConfiguracionGeneralScreen::tarjetaProveedor(const Row &p, QWidget *dentro)
{
    const bool principal = rowBool(p, u"es_default"_s);
    const qint64 id = rowInt(p, u"id"_s);
    const QString nombre = rowText(p, u"nombre"_s, u"Proveedor"_s);
    const QString margen = u"Margen General: "_s + textoMargen(p.value(u"margen_defecto"_s), u"30"_s) + u"%"_s;
    const QString api = rowText(p, u"url_api"_s);
    auto *tarjeta = new TarjetaProveedorDatos(principal, dentro);
    tarjeta->setObjectName(u"tarjetaProveedor"_s);
    tarjeta->setProperty("proveedorId", id);
    tarjeta->setProperty("principal", principal);
    // The painted texts, for whoever reads the card.
    tarjeta->setProperty("nombre", nombre);
    tarjeta->setProperty("margen", margen);
    // Follows the same rule as DireccionesProveedor, spaces included, so the property reads the
    // same as the painted line.
    tarjeta->setProperty("urlApi", api.trimmed().isEmpty() ? u"[No especificada]"_s : api);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(14, 12, 10, 12);
    v->setSpacing(8);

    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(new EncabezadoProveedor(nombre, rowText(p, u"notas"_s), principal, tarjeta), 1);
    // The main provider gets no star button, since there is nothing left to mark; it is recognised
    // by its chip and its green frame.
    if (!principal) {
        auto *estrella = provAccion(Icono::Verificado, QColor(0xF5, 0x9E, 0x0B), u"Marcar como principal para imágenes"_s,
                                    u"btnProveedorPrincipal"_s, tarjeta);
        // Replaces the icon that provAccion has just set: the star is looked up by name, while
        // provAccion takes an Icono value.
        estrella->setIcon(QIcon(Iconos::pixmapPorNombre(u"star_border"_s, 20, QColor(0xF5, 0x9E, 0x0B))));
        connect(estrella, &QToolButton::clicked, this, [this, id] { _establecerProveedorDefault(id); });
        fila->addWidget(estrella);
    }
    auto *editar = provAccion(Icono::Editar, AppTheme::secundario(), u"Editar proveedor"_s, u"btnEditarProveedor"_s,
                              tarjeta);
    // The dialog starts from the row as it was when the card was drawn. Changes made in this
    // section reload the rows and redraw the cards, which keeps that copy up to date with them.
    connect(editar, &QToolButton::clicked, this, [this, p] { _mostrarDialogoProveedorDatos(p); });
    fila->addWidget(editar);
    auto *borrar =
        provAccion(Icono::Eliminar, AppTheme::error(), u"Eliminar proveedor"_s, u"btnEliminarProveedor"_s, tarjeta);
    connect(borrar, &QToolButton::clicked, this, [this, id, nombre] { _eliminarProveedorDatos(id, nombre); });
    fila->addWidget(borrar);
    v->addLayout(fila);

    v->addWidget(new DireccionesProveedor(api, rowText(p, u"url_imagenes"_s), tarjeta));

    auto *pie = new QHBoxLayout;
    pie->addWidget(new ChipMargenProveedor({margen, AppTheme::primario(), AppTheme::verdeClaro()}, tarjeta));
    pie->addStretch(1);
    // Its look comes from the list's one sheet.
    auto *reglas = new QPushButton(u"Márgenes por Categoría"_s, tarjeta);
    // This name is what the sheet in redibujarProveedores selects by; renaming it in one place
    // only would leave the button without its colour and weight.
    reglas->setObjectName(u"btnMargenesCategoria"_s);
    reglas->setFlat(true);
    reglas->setCursor(Qt::PointingHandCursor);
    reglas->setIcon(Iconos::icon(Icono::Porcentaje, 16, AppTheme::secundario()));
    connect(reglas, &QPushButton::clicked, this, [this, p] { _mostrarDialogoMargenesCategoria(p); });
    pie->addWidget(reglas);
    v->addLayout(pie);
    return tarjeta;
}

// Reads all rows again and redraws. When the read throws, the assignment does not take place, so
// the old rows and the old cards stay, and the error is shown here.
bool ConfiguracionGeneralScreen::recargarProveedores()
{
    try {
        m_proveedores = DatabaseHelper::instance().catalogo().getProveedoresDatos();
    } catch (const std::exception &e) {
        qWarning() << "Proveedores de datos: lectura:" << e.what();
        SnackBar::show(this, u"No se pudo leer la lista de proveedores: "_s + mensajeParaUsuario(e), AppTheme::error());
        return false;
    }
    redibujarProveedores();
    return true;
}

void ConfiguracionGeneralScreen::_mostrarDialogoProveedorDatos(const std::optional<Row> &proveedor)
{
    // The last argument tells the dialog whether the list is still empty, that is, whether this
    // would be the first provider.
    auto *dialogo = new ProveedorDatosDialog(this, proveedor.value_or(Row{}), m_proveedores.isEmpty());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // Asked now and copied into the handler, because the dialog deletes itself on closing and the
    // handler should not depend on it.
    const bool editando = dialogo->editando();
    // Nothing is written here: the handler only reads the rows again, so the dialog must have
    // stored its data before it emits guardado.
    connect(dialogo, &ProveedorDatosDialog::guardado, this, [this, editando] {
        if (recargarProveedores())
            SnackBar::show(this, editando ? u"Proveedor actualizado"_s : u"Proveedor de datos registrado exitosamente"_s,
                           kProvVerde);
    });
    // open() returns at once and does not wait for the dialog to close, so the result can only
    // arrive through the signal.
    dialogo->open();
}

// Deletes only after the question has been accepted, and a refusal changes nothing. nombre is a
// reference to the text held by the clicked card's lambda, so it is used before the reload
// replaces that card and not after.
void ConfiguracionGeneralScreen::_eliminarProveedorDatos(qint64 id, const QString &nombre)
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Eliminar proveedor de datos?"_s;
    pregunta.texto = u"¿Estás seguro de eliminar \"%1\"?"_s.arg(nombre);
    pregunta.aceptar = u"Eliminar"_s;
    pregunta.destructiva = true;
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    try {
        // If this throws, the method ends before the reload, and the list stays as it is shown.
        DatabaseHelper::instance().catalogo().deleteProveedorDatos(id);
    } catch (const std::exception &e) {
        qWarning() << "Proveedores de datos: eliminar:" << e.what();
        SnackBar::show(this, u"No se pudo eliminar el proveedor: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }
    // The row is already gone at this point. If only the reload fails, the user sees the reading
    // error in place of the success message, and the old card stays until a later reload succeeds.
    if (recargarProveedores())
        SnackBar::show(this, u"Proveedor eliminado"_s, QColor(0x32, 0x32, 0x32), 4000);
}

// Stores the choice and then draws all cards again from es_default, not just the clicked one, so
// frame, chip and star button follow the stored rows on each card.
void ConfiguracionGeneralScreen::_establecerProveedorDefault(qint64 id)
{
    try {
        DatabaseHelper::instance().catalogo().setProveedorDatosDefault(id);
    } catch (const std::exception &e) {
        qWarning() << "Proveedores de datos: principal:" << e.what();
        SnackBar::show(this, u"No se pudo marcar el proveedor: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }
    if (recargarProveedores())
        SnackBar::show(this, u"Proveedor establecido como principal para imágenes ⭐"_s, kProvVerde);
}

// Reads the rules before the dialog is created; if that fails, the user gets the message and no
// dialog opens with an empty list that looks like "no rules". No signal is connected, so closing
// the dialog does not reload the provider cards.
void ConfiguracionGeneralScreen::_mostrarDialogoMargenesCategoria(const Row &proveedor)
{
    Rows reglas;
    try {
        reglas = DatabaseHelper::instance().catalogo().getMargenesCategoriasProveedor(rowInt(proveedor, u"id"_s));
    } catch (const std::exception &e) {
        qWarning() << "Márgenes por categoría: lectura:" << e.what();
        SnackBar::show(this, u"No se pudieron leer las reglas: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }
    auto *dialogo = new MargenesCategoriaDialog(this, proveedor, reglas);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
