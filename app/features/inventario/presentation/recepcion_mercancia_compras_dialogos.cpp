// The purchase file's dialogs: the columns, the new products and the template.
#include "features/inventario/presentation/recepcion_mercancia_compras_dialogos.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kComprasVerdeOscuro(0x0B, 0x46, 0x33);
// Row height used by both the delegate's sizeHint and the list's fixed height, so the two cannot
// drift apart. Three products make a list 3 × 58 + 4 = 178 pixels high; ten are capped at seven
// rows, 410 pixels.
constexpr int kAltoNuevo = 58;

// Sized in pixels to match the fixed pixel boxes it is drawn in, which a point size would outgrow
// on screens with a higher DPI.
QFont comprasMono(int pixeles, bool negrita = false)
{
    QFont mono(u"DejaVu Sans Mono"_s);
    mono.setPixelSize(pixeles);
    mono.setBold(negrita);
    return mono;
}

QHBoxLayout *comprasTitulo(const QPixmap &icono, const QString &titulo, QWidget *parent)
{
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    auto *i = new QLabel(parent);
    i->setPixmap(icono);
    // Top alignment keeps the icon level with the first line when the title is taller than the
    // icon.
    fila->addWidget(i, 0, Qt::AlignTop);
    auto *t = etiquetaTexto(titulo, 18, 800, AppTheme::textoPrincipal(), parent, true);
    t->setObjectName(u"lblTituloDialogo"_s);
    // Plain text stops Qt from reading markup into a title.
    t->setTextFormat(Qt::PlainText);
    fila->addWidget(t, 1);
    return fila;
}

// One entry: the code in a small monospaced box, the description, the figures line.
class NuevoDelegado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The width of 1 is only a placeholder, since paint works from the rectangle the view gives
    // it. The height has to be the same for every row because the list is set to uniform item
    // sizes.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {1, kAltoNuevo}; }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect.adjusted(4, 0, -4, 0);
        // The view uses one painter for all its rows, so the pen, brush, font and antialiasing set
        // here must be undone by the restore at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QFont mono = comprasMono(11, true);
        const QFontMetrics fmMono(mono);
        // The code may take at most a third of the row before it is cut with an ellipsis, which
        // leaves room for the description. In a row 600 wide, r is 592 and the limit is 197
        // pixels.
        const QString clave = fmMono.elidedText(index.data(Qt::UserRole).toString(), Qt::ElideRight, r.width() / 3);
        // The box follows the width of the shortened code plus 12 pixels of padding, so the text
        // beside it starts at a different x in each row.
        const QRect caja(r.left(), r.center().y() - 11, fmMono.horizontalAdvance(clave) + 12, 22);
        p->setPen(QPen(AppTheme::lineaFina(), 1));
        p->setBrush(AppTheme::superficieSuave());
        p->drawRoundedRect(caja, 5, 5);
        p->setFont(mono);
        p->setPen(AppTheme::textoPrincipal());
        p->drawText(caja, Qt::AlignCenter, clave);
        // The text area starts after the box and keeps 8 pixels free above and below. In a row of
        // 58 that leaves 42, split into 21 for the description and 21 for the figures.
        const QRect texto(caja.right() + 10, r.top() + 8, r.right() - caja.right() - 10, r.height() - 16);
        const QFont fuente = AppTheme::fuente(13, 700);
        p->setFont(fuente);
        // simplified turns line breaks and runs of blanks into single spaces, so a description
        // copied from a spreadsheet cell stays on its one line.
        p->drawText(texto.adjusted(0, 0, 0, -texto.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fuente).elidedText(index.data(Qt::DisplayRole).toString().simplified(),
                                                    Qt::ElideRight, texto.width()));
        const QFont chica = AppTheme::fuente(11, 500);
        p->setFont(chica);
        p->setPen(AppTheme::textoSecundario());
        p->drawText(texto.adjusted(0, texto.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(chica).elidedText(index.data(Qt::UserRole + 1).toString(), Qt::ElideRight,
                                                   texto.width()));
        p->setPen(QPen(AppTheme::lineaFina(), 1));
        // The separator uses the full item rectangle, not the inset r, so it runs from edge to
        // edge.
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};
} // namespace

// Builds one labelled column chooser. Each entry carries its column index as item data, with -1
// for the omit entry, and onChanged receives that value. Callers must not use the position in the
// list: with allowNone, column 0 sits at position 1.
QWidget *_buildColumnDropdown(const QStringList &encabezados, const QIcon &icono, const QString &label,
                              const std::function<void(int)> &onChanged, int seleccionado, bool allowNone,
                              const QString &nombre, QWidget *parent)
{
    auto *bloque = new QWidget(parent);
    auto *v = new QVBoxLayout(bloque);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    auto *i = new QLabel(bloque);
    i->setPixmap(icono.pixmap(18, 18));
    fila->addWidget(i);
    fila->addWidget(etiquetaTexto(label, 12, 700, AppTheme::textoSecundario(), bloque), 1);
    v->addLayout(fila);
    auto *lista = new QComboBox(bloque);
    lista->setObjectName(nombre);
    lista->setMinimumHeight(38);
    if (allowNone) {
        lista->addItem(u"(Omitir / No incluir)"_s, -1);
        QFont italica = lista->font();
        italica.setItalic(true);
        lista->setItemData(0, italica, Qt::FontRole);
    }
    // Columns are numbered from 1 for the user while the data keeps the 0-based index. Passing
    // both strings to one arg call fills them in a single pass, so a header that itself contains
    // %1 or %2 is left as written.
    for (int c = 0; c < encabezados.size(); ++c)
        lista->addItem(u"Columna %1:  \"%2\""_s.arg(QString::number(c + 1), encabezados[c]), c);
    // An index outside the header falls back to the omit entry, or to the first column where
    // omitting is not allowed. With allowNone and column 2 selected, findData returns position 3.
    // The qMax covers a value that is not found, as with an empty header.
    const bool dentro = seleccionado >= 0 && seleccionado < encabezados.size();
    const int valor = dentro ? seleccionado : allowNone ? -1 : 0;
    lista->setCurrentIndex(qMax(0, lista->findData(valor)));
    // Connected after the starting entry is set, so building the chooser does not call onChanged;
    // only later changes do.
    QObject::connect(lista, &QComboBox::currentIndexChanged, bloque,
                     [lista, onChanged](int) { onChanged(lista->currentData().toInt()); });
    v->addWidget(lista);
    return bloque;
}

// Keeps the user's answer in m_mapeo, which starts as the proposal and follows each chooser. The
// dialog itself only closes with accept or reject; the screen reads the mapping when it finishes.
MapeoColumnasDialog::MapeoColumnasDialog(QWidget *parent, const ComprasRecepcion::Mapeo &propuesta,
                                         const QString &nombreArchivo, const QStringList &encabezados,
                                         const Hojas::Filas &vistaPrevia, int filasDatos)
    : DialogoRecepcion(parent, u"dialogoMapeoColumnas"_s, 560, 0, false), m_mapeo(propuesta), m_vista(vistaPrevia)
{
    QVBoxLayout *v = cuerpo();
    v->addLayout(comprasTitulo(Iconos::pixmapPorNombre(u"table_chart"_s, 26, AppTheme::primario()),
                               u"Confirmar Columnas del Excel"_s, this));
    auto *archivo = etiquetaTexto(u"%1 · %2 filas detectadas"_s.arg(nombreArchivo, QString::number(filasDatos)), 12,
                                  600, AppTheme::textoSecundario(), this, true);
    archivo->setObjectName(u"lblArchivoMapeo"_s);
    // File names may contain characters that look like markup, so the label is told to show them
    // literally.
    archivo->setTextFormat(Qt::PlainText);
    v->addWidget(archivo);
    v->addWidget(etiquetaTexto(u"Verifica o selecciona las columnas correspondientes en tu archivo:"_s, 13, 500,
                               AppTheme::textoPrincipal(), this, true));
    // Each entry ties a chooser to the Mapeo field it edits through a pointer to member, so one
    // loop can build all of them. Another column means one more entry here plus its range check
    // below.
    const struct {
        int ComprasRecepcion::Mapeo::*destino;
        QString icono;
        QString label;
        QString nombre;
        bool omitible;
    } choosers[] = {
        {&ComprasRecepcion::Mapeo::clave, u"qr_code"_s, u"Columna con la Clave / SKU / Código *"_s,
         u"cmbColumnaClave"_s, false},
        {&ComprasRecepcion::Mapeo::cantidad, u"numbers"_s, u"Columna con la Cantidad Recibida *"_s,
         u"cmbColumnaCantidad"_s, false},
        {&ComprasRecepcion::Mapeo::descripcion, u"description"_s,
         u"Columna con la Descripción del Producto (opcional)"_s, u"cmbColumnaDescripcion"_s, true},
        {&ComprasRecepcion::Mapeo::costo, u"attach_money"_s, u"Columna con el Costo Unitario (opcional)"_s,
         u"cmbColumnaCosto"_s, true},
    };
    for (const auto &c : choosers) {
        // Copied so that the lambda holds the member pointer by value; the table it comes from is
        // gone once the constructor returns.
        const auto destino = c.destino;
        v->addWidget(_buildColumnDropdown(
            encabezados, QIcon(Iconos::pixmapPorNombre(c.icono, 18, AppTheme::primario())), c.label,
            [this, destino](int valor) {
                // Writes the chosen column into its field first and redraws after, since the
                // preview lines are composed from m_mapeo.
                m_mapeo.*destino = valor;
                refrescarVista();
            },
            propuesta.*destino, c.omitible, c.nombre, this));
    }
    // A chooser shows the first column for an index past the header: the answer follows it.
    if (m_mapeo.clave < 0 || m_mapeo.clave >= encabezados.size())
        m_mapeo.clave = 0;
    if (m_mapeo.cantidad < 0 || m_mapeo.cantidad >= encabezados.size())
        m_mapeo.cantidad = 0;
    // Optional columns fall back to -1, the value of the omit entry. With 3 headers, a cost column
    // of 5 becomes -1, while a quantity column of 5 becomes 0. Negative values already show as
    // omitted, so only the upper end is tested.
    if (m_mapeo.costo >= encabezados.size())
        m_mapeo.costo = -1;
    if (m_mapeo.descripcion >= encabezados.size())
        m_mapeo.descripcion = -1;
    v->addSpacing(4);
    v->addWidget(etiquetaTexto(u"Vista previa con tu selección:"_s, 13, 700, AppTheme::textoPrincipal(), this));
    // Makes one label per preview row, in the same order. refrescarVista uses one index for both
    // lists, so they must keep the same length.
    for (int i = 0; i < m_vista.size(); ++i) {
        auto *linea = new EtiquetaElidida({}, this);
        linea->setObjectName(u"lblVistaPrevia%1"_s.arg(i + 1));
        linea->setFont(comprasMono(12));
        linea->setTextFormat(Qt::PlainText);
        // The font is repeated in the style sheet because a font given there takes precedence over
        // setFont.
        linea->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 4px 8px; "
                             "font-family: 'DejaVu Sans Mono'; font-size: 12px;"_s.arg(
            AppTheme::textoPrincipal().name(), AppTheme::superficieSuave().name()));
        m_lineas << linea;
        v->addWidget(linea);
    }
    // The labels were created empty; this first call fills them, after the range checks have
    // settled the mapping.
    refrescarVista();
    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarMapeo"_s, this);
    auto *cargar = BotonesDialogo::accion(u"Cargar Refacciones"_s, u"btnCargarRefacciones"_s, AppTheme::primario(),
                                          this, Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cargar, &QPushButton::clicked, this, &QDialog::accept);
    v->addSpacing(4);
    v->addLayout(BotonesDialogo::pie(cancelar, cargar));
}

// Recomposes each preview line from the stored rows and the current mapping. The cast relies on
// the constructor putting EtiquetaElidida objects into m_lineas, whose element type is the base
// QLabel.
void MapeoColumnasDialog::refrescarVista()
{
    for (int i = 0; i < m_lineas.size(); ++i)
        static_cast<EtiquetaElidida *>(m_lineas[i])
            ->setTextoCompleto(ComprasRecepcion::lineaVistaPrevia(i + 1, m_vista[i], m_mapeo));
}

// Returns the complete text of each preview line, even where the label shows it shortened for lack
// of width.
QStringList MapeoColumnasDialog::lineasVistaPrevia() const
{
    QStringList out;
    for (QLabel *l : m_lineas)
        out << static_cast<EtiquetaElidida *>(l)->textoCompleto();
    return out;
}

// List model behind the new products. It stores the entries and the margin, and composes the
// figures line each time it is asked for, so a new margin needs no change to the entries.
class AltaNuevosDialog::Modelo : public QAbstractListModel {
public:
    Modelo(const QList<ComprasRecepcion::EntradaNueva> &nuevas, QObject *parent)
        : QAbstractListModel(parent), m_nuevas(nuevas)
    {
    }
    // A flat list has no children, so a valid parent gives 0 rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_nuevas.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ComprasRecepcion::EntradaNueva &n = m_nuevas[index.row()];
        // These roles are a contract with NuevoDelegado: the description as display text, the code
        // under UserRole and the figures line under UserRole + 1.
        if (role == Qt::DisplayRole)
            return n.descripcion;
        if (role == Qt::UserRole)
            return n.clave;
        if (role == Qt::UserRole + 1)
            return linea(n);
        return {};
    }
    QString linea(const ComprasRecepcion::EntradaNueva &n) const
    {
        // The margin is rounded for the label only; the suggested price is worked out from the
        // unrounded value.
        return u"Cant: "_s + ComprasRecepcion::cantidadConDecimal(n.cantidad) + u" pzas · Costo: "_s +
               FormatoMx::moneda(n.costo) + u" ➔ Venta sugerida (+"_s + QString::number(qRound(m_margen)) +
               u"%): "_s + FormatoMx::moneda(ComprasRecepcion::precioSugerido(n.costo, m_margen));
    }
    void setMargen(double margen)
    {
        m_margen = margen;
        // With no entries the last row would be -1 and its index invalid, so nothing is emitted.
        // No roles are listed, which tells the view that all of a row's data may have changed.
        if (!m_nuevas.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }

private:
    QList<ComprasRecepcion::EntradaNueva> m_nuevas;
    // Rows are composed with this margin until the dialog calls setMargen.
    double m_margen = ComprasRecepcion::kMargenInicial;
};

// Asks what to do with the codes the catalogue lacks. It creates nothing itself: it answers with
// omitir, or with darDeAlta and the margin, and m_respondido lets only the first press through.
AltaNuevosDialog::AltaNuevosDialog(QWidget *parent, const QList<ComprasRecepcion::EntradaNueva> &nuevas)
    : DialogoRecepcion(parent, u"dialogoAltaNuevos"_s, 640, 0, false)
{
    QVBoxLayout *v = cuerpo();
    v->addLayout(comprasTitulo(Iconos::pixmapPorNombre(u"fiber_new"_s, 28, AppTheme::secundario()),
                               u"¡%1 Productos Nuevos Detectados!"_s.arg(nuevas.size()), this));
    v->addWidget(etiquetaTexto(u"No existen aún en tu catálogo. Puedes darlos de alta ahora mismo."_s, 13, 500,
                               AppTheme::textoSecundario(), this, true));
    auto *caja = new QFrame(this);
    caja->setObjectName(u"cajaMargen"_s);
    caja->setStyleSheet(u"QFrame#cajaMargen { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppTheme::verdeClaro().name(), AppTheme::lineaFina().name()));
    auto *m = new QVBoxLayout(caja);
    m->setContentsMargins(12, 10, 12, 10);
    m->addWidget(etiquetaTexto(u"Margen para precio de venta al público:"_s, 13, 700, AppTheme::textoPrincipal(),
                               caja, true));
    auto *opciones = new QHBoxLayout;
    opciones->setSpacing(8);
    m_margenes = new QButtonGroup(this);
    for (const double margen : ComprasRecepcion::kMargenes) {
        auto *b = new QPushButton(u"+%1%"_s.arg(qRound(margen)), caja);
        b->setObjectName(u"btnMargen%1"_s.arg(qRound(margen)));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(34);
        b->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 10px; "
                         "font-weight: 700; padding: 0px 14px; } "
                         "QPushButton:checked { background: %1; color: white; }"_s.arg(kComprasVerdeOscuro.name()));
        // An exact comparison of doubles works when m_margen holds one of the kMargenes values;
        // for a margin not in that list, no button starts checked.
        b->setChecked(margen == m_margen);
        // The rounded margin doubles as the button's id, and a click passes that id on as the new
        // margin. The offered margins therefore have to be whole numbers and differ from each
        // other: 32.5 would come back as a rounded integer.
        m_margenes->addButton(b, qRound(margen));
        opciones->addWidget(b);
    }
    opciones->addStretch(1);
    connect(m_margenes, &QButtonGroup::idClicked, this, [this](int id) { setMargen(id); });
    m->addLayout(opciones);
    v->addWidget(caja);
    v->addWidget(etiquetaTexto(u"Se darán de alta automáticamente en tu catálogo y se sumarán a la compra:"_s, 13,
                               500, AppTheme::textoPrincipal(), this, true));
    m_modelo = new Modelo(nuevas, this);
    m_lista = new QListView(this);
    m_lista->setObjectName(u"listaNuevos"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new NuevoDelegado(m_lista));
    ListaTarjetas::preparar(m_lista);
    // Lets the view measure one row and reuse its size, which holds because the delegate gives
    // each row the same height.
    m_lista->setUniformItemSizes(true);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    m_lista->setStyleSheet(u"QListView { background: white; border: 1px solid %1; border-radius: 10px; }"_s.arg(
        AppTheme::lineaFina().name()));
    // Up to seven rows in sight; more scroll inside the list.
    m_lista->setFixedHeight(kAltoNuevo * int(qBound(qsizetype(1), nuevas.size(), qsizetype(7))) + 4);
    v->addWidget(m_lista);
    m_omitir = BotonesDialogo::volver(u"Omitir Nuevos (Solo existentes)"_s, u"btnOmitirNuevos"_s, this);
    m_alta = BotonesDialogo::accion(u"Dar de Alta %1 Refacciones y Cargar"_s.arg(nuevas.size()), u"btnDarDeAltaNuevos"_s,
                                    AppTheme::primario(), this, Iconos::icon(Icono::Palomita, 18, Qt::white));
    // exchange marks the dialog as answered and returns the earlier state, so a second press stops
    // here. Skipping closes the dialog before omitir is sent, so the handler runs with it already
    // closed.
    connect(m_omitir, &QPushButton::clicked, this, [this] {
        if (std::exchange(m_respondido, true))
            return;
        reject();
        Q_EMIT omitir();
    });
    connect(m_alta, &QPushButton::clicked, this, [this] {
        // One answer: later presses, of either button, meet disabled buttons or are ignored.
        if (std::exchange(m_respondido, true))
            return;
        m_alta->setEnabled(false);
        m_omitir->setEnabled(false);
        m_alta->setText(u"Dando de alta…"_s);
        // Unlike skipping, this leaves the dialog open with its buttons disabled. The receiver
        // closes it with accept once the saves are done, so the changed caption stays visible
        // meanwhile.
        Q_EMIT darDeAlta(m_margen);
    });
    v->addSpacing(4);
    // The button row is kept in a member because resizeEvent changes its direction later.
    m_pie = BotonesDialogo::pie(m_omitir, m_alta);
    v->addLayout(m_pie);
}

void AltaNuevosDialog::resizeEvent(QResizeEvent *event)
{
    DialogoRecepcion::resizeEvent(event);
    // A narrow window puts the two long buttons one under the other.
    const QBoxLayout::Direction direccion =
        panel()->width() < 600 ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight;
    // The direction is set only when it differs, so ordinary resizes do not trigger a new layout.
    // BottomToTop puts the first button, the skip one, at the bottom and the create button above
    // it.
    if (m_pie->direction() != direccion)
        m_pie->setDirection(direccion);
}

// Single entry point for a margin change: it keeps the dialog's value, the checked button and the
// model's figures in step. setChecked does not emit idClicked, so a call from a click does not
// come back here. A margin without a button still reaches the rows.
void AltaNuevosDialog::setMargen(double margen)
{
    m_margen = margen;
    if (QAbstractButton *b = m_margenes->button(qRound(margen)))
        b->setChecked(true);
    m_modelo->setMargen(margen);
}

// Reads the figures through the model's own role, so the result is the text the delegate receives
// before it shortens it to the row.
QStringList AltaNuevosDialog::lineas() const
{
    QStringList out;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        out << m_modelo->index(i).data(Qt::UserRole + 1).toString();
    return out;
}

// Reports where the template was written. Showing the folder is left to the receiver of
// abrirCarpeta, which already knows the path.
PlantillaDialog::PlantillaDialog(QWidget *parent, const QString &ruta)
    : DialogoRecepcion(parent, u"dialogoPlantilla"_s, 480, 0, true)
{
    QVBoxLayout *v = cuerpo();
    v->addLayout(comprasTitulo(Iconos::pixmapPorNombre(u"download_done"_s, 26, AppTheme::secundario()),
                               u"Plantilla Generada"_s, this));
    v->addWidget(etiquetaTexto(u"Se generó el archivo de plantilla con las 4 columnas recomendadas (CLAVE, "
                               "DESCRIPCION, CANTIDAD, COSTO_UNITARIO) en:"_s,
                               13, 500, AppTheme::textoPrincipal(), this, true));
    auto *camino = new QLabel(ruta, this);
    camino->setObjectName(u"lblRutaPlantilla"_s);
    camino->setTextFormat(Qt::PlainText);
    camino->setWordWrap(true);
    camino->setFont(comprasMono(12));
    // Lets the user select the path with the mouse and copy it.
    camino->setTextInteractionFlags(Qt::TextSelectableByMouse);
    camino->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 8px; "
                          "font-family: 'DejaVu Sans Mono'; font-size: 12px;"_s.arg(
        AppTheme::textoPrincipal().name(), AppTheme::superficieSuave().name()));
    v->addWidget(camino);
    v->addWidget(etiquetaTexto(u"Puedes abrir este archivo en Excel, llenarlo con las compras de tus proveedores y "
                               "luego cargarlo directamente con el botón \"Cargar desde Excel\"."_s,
                               13, 500, AppTheme::textoSecundario(), this, true));
    auto *abrir = BotonesDialogo::volver(u"Abrir Carpeta"_s, u"btnAbrirCarpeta"_s, this);
    abrir->setIcon(Iconos::pixmapPorNombre(u"folder_open"_s, 18, AppTheme::primario()));
    auto *aceptar = BotonesDialogo::accion(u"Aceptar"_s, u"btnAceptarPlantilla"_s, AppTheme::primario(), this);
    // Opening the folder also closes the dialog, and does so first, so the signal goes out after
    // the dialog has been accepted.
    connect(abrir, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT abrirCarpeta();
    });
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    v->addSpacing(4);
    v->addLayout(BotonesDialogo::pie(abrir, aceptar));
}
