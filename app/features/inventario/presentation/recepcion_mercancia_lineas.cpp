/*
 * Shows the lines of a goods reception as a table whose quantities and costs are typed in place.
 * Changes go through the model, which holds the lines, tells the view what moved or changed and
 * emits cambiaron for the totals. The delegate paints the cells, buttons included, and one set of
 * static rectangles serves painting, click tests and the placing of the editor. The view turns a
 * press and release on the same part into a model call or an open editor. What is typed then
 * travels through commitData and setModelData to setData, which refuses it while the model is
 * locked.
 */
#include "features/inventario/presentation/recepcion_mercancia_lineas.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/iconos.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kLineasVerde(0x16, 0xA3, 0x4A);
const QColor kLineasVerdeClaro(0xDC, 0xFC, 0xE7);
const QColor kLineasSombra(0xF9, 0xFA, 0xFB);
// A doubtful quantity from a purchase file, until it is edited.
const QColor kLineasAmbar(0xF5, 0x9E, 0x0B);
const QColor kLineasAmbarClaro(0xFE, 0xF3, 0xC7);
// Lies above Qt::UserRole so it cannot clash with Qt's own roles; paint asks for it to get the
// small second text of the description cell.
constexpr int kRolSecundario = Qt::UserRole + 1;
constexpr int kLadoBoton = 26;
// Minus, field and plus take 26 + 6 + 54 + 6 + 26 = 118 pixels, which must fit in the 140 that
// kAnchos gives the column.
constexpr int kAnchoCantidad = 54;

// One entry per Columna value and in the same order: headerData reads it with at(section), which
// needs an entry for each section below kColumnas.
const QStringList kTitulos{u"#"_s,
                           u"CLAVE / SKU"_s,
                           u"DESCRIPCIÓN DE LA REFACCIÓN"_s,
                           u"STOCK ACT."_s,
                           u"+ CANT. RECIBIDA"_s,
                           u"NUEVO STOCK"_s,
                           u"COSTO UNIT. ($)"_s,
                           u"SUBTOTAL"_s,
                           QString()};

// Joins only the parts that have text, so no separator is left hanging: categoria "Frenos" and
// ubicacion "A3" give "Frenos · Ubicación: A3", and two empty parts give an empty text, which
// paint takes as a one-line cell.
QString lineasSecundaria(const ItemRecepcion &item)
{
    QStringList partes;
    if (!item.categoria.isEmpty())
        partes << item.categoria;
    if (!item.ubicacion.isEmpty())
        partes << u"Ubicación: "_s + item.ubicacion;
    return partes.join(u" · "_s);
}

// Paints the resting look of an editable cell; the real editor is laid over the same rectangle. A
// doubtful value takes precedence over activo for border and fill, so the mark still shows while
// the grid is locked.
void lineasCampo(QPainter *p, const QRect &r, const QString &texto, Qt::Alignment alineacion, bool activo,
                 const QString &prefijo = {}, bool dudoso = false)
{
    p->setPen(QPen(dudoso ? kLineasAmbar : AppTheme::lineaFina(), dudoso ? 2 : 1));
    p->setBrush(dudoso ? kLineasAmbarClaro : activo ? AppTheme::superficie() : AppTheme::superficieSuave());
    // The half-pixel inset puts a one-pixel pen on pixel centres, which keeps the antialiased
    // border sharp and inside r.
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p->setFont(AppTheme::fuente(13, 600));
    const QRect dentro = r.adjusted(8, 0, -8, 0);
    // The prefix keeps to the left edge whatever the alignment of the value, and both share one
    // rectangle, so a very long value could reach it.
    if (!prefijo.isEmpty()) {
        p->setPen(AppTheme::textoSecundario());
        p->drawText(dentro, Qt::AlignLeft | Qt::AlignVCenter, prefijo);
    }
    p->setPen(activo ? AppTheme::textoPrincipal() : AppTheme::textoSecundario());
    p->drawText(dentro, alineacion | Qt::AlignVCenter, texto);
}

void lineasBoton(QPainter *p, const QRect &r, Icono icono, const QColor &color, bool activo)
{
    p->setPen(Qt::NoPen);
    // A copy of the colour, because the transparency set below is for the disc alone; the icon is
    // drawn in the full colour.
    QColor fondo = activo ? color : AppTheme::textoSugerencia();
    fondo.setAlphaF(0.12);
    p->setBrush(fondo);
    p->drawEllipse(r);
    const QPixmap pix = Iconos::pixmap(icono, 18, activo ? color : AppTheme::textoSugerencia());
    // Half of the 18-pixel icon is taken from the centre to get its top left corner.
    p->drawPixmap(r.center() - QPoint(9, 9), pix);
}
} // namespace

RecepcionLineasModelo::RecepcionLineasModelo(QObject *parent) : QAbstractTableModel(parent)
{
}

// Changes the lock without touching the lines. Cells still need repainting, since flags and the
// painted colours depend on the lock.
void RecepcionLineasModelo::setBloqueado(bool bloqueado)
{
    if (m_bloqueado == bloqueado)
        return;
    m_bloqueado = bloqueado;
    // With no rows the last index would be built from row -1 and be invalid, so the range is
    // announced only when there is at least one line.
    if (!m_lineas.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnas - 1));
    // Sent even though no line changed, so that listeners whose state depends on the lock refresh
    // too.
    Q_EMIT cambiaron();
}

// Adds a product as a new first row, or raises the line that already has its id. The optional
// cambio is written only on success; a refused call leaves the caller's variable as it was.
bool RecepcionLineasModelo::agregarOIncrementar(const ProductoRecepcion &producto, double cantidad,
                                                std::optional<double> costo, LineasRecepcion::Cambio *cambio)
{
    if (m_bloqueado)
        return false;
    // Looked up before the change because the answer decides which notice the view gets: an
    // existing row has changed, a missing one is about to be inserted. After the change the
    // product would be found in both cases.
    const int fila = m_lineas.posicionDe(producto.id);
    if (fila >= 0) {
        m_lineas.agregarOIncrementar(producto, cantidad, costo);
        filaCambio(fila);
    } else {
        // The view must hear of the insertion before the lines grow. Row 0 is a promise that
        // m_lineas puts a new line first; if that order changed, this number would have to follow,
        // or the view's persistent indexes would point at the wrong lines.
        beginInsertRows({}, 0, 0);
        m_lineas.agregarOIncrementar(producto, cantidad, costo);
        endInsertRows();
        Q_EMIT cambiaron();
    }
    if (cambio)
        *cambio = fila >= 0 ? LineasRecepcion::Cambio::Incrementada : LineasRecepcion::Cambio::Agregada;
    return true;
}

bool RecepcionLineasModelo::agregarLote(const QList<AgregadoRecepcion> &agregados)
{
    if (m_bloqueado)
        return false;
    // An empty batch counts as done, and skipping the reset spares the view from losing its open
    // editor and scroll state for nothing.
    if (agregados.isEmpty())
        return true;
    // A batch may both raise existing lines and add new ones, so a single reset replaces
    // row-by-row notices, and cambiaron goes out once for the whole batch.
    beginResetModel();
    m_lineas.agregarLote(agregados);
    endResetModel();
    Q_EMIT cambiaron();
    return true;
}

bool RecepcionLineasModelo::mas(int fila)
{
    // The order of the tests matters: the row is checked before m_lineas is asked to change it.
    // When m_lineas refuses the step, false comes back and no signal is sent.
    if (m_bloqueado || fila < 0 || fila >= rowCount() || !m_lineas.mas(fila))
        return false;
    filaCambio(fila);
    return true;
}

bool RecepcionLineasModelo::menos(int fila)
{
    // Same order as in mas, and a step down that m_lineas refuses leaves both row and totals
    // unannounced.
    if (m_bloqueado || fila < 0 || fila >= rowCount() || !m_lineas.menos(fila))
        return false;
    filaCambio(fila);
    return true;
}

bool RecepcionLineasModelo::quitar(int fila)
{
    if (m_bloqueado || fila < 0 || fila >= rowCount())
        return false;
    // The rows are announced as leaving while the line still exists; cambiaron waits until
    // endRemoveRows, so a listener that reads the model finds it consistent.
    beginRemoveRows({}, fila, fila);
    m_lineas.quitar(fila);
    endRemoveRows();
    Q_EMIT cambiaron();
    return true;
}

// Deliberately has no lock test: after a reception has been applied, this is how the list becomes
// usable again.
void RecepcionLineasModelo::vaciar()
{
    beginResetModel();
    m_lineas.vaciar();
    // Cleared inside the reset, so whoever reads the model on its end finds it both empty and
    // unlocked.
    m_bloqueado = false;
    endResetModel();
    Q_EMIT cambiaron();
}

// Announces the full row because one edit reaches several cells: a new quantity also moves
// NuevoStock and Subtotal. An editor open in that row is reloaded through setEditorData by the
// same signal.
void RecepcionLineasModelo::filaCambio(int fila)
{
    Q_EMIT dataChanged(index(fila, 0), index(fila, kColumnas - 1));
    Q_EMIT cambiaron();
}

int RecepcionLineasModelo::rowCount(const QModelIndex &parent) const
{
    // Cells have no children in a table, so a valid parent gets zero here and in columnCount.
    return parent.isValid() ? 0 : m_lineas.size();
}

int RecepcionLineasModelo::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnas;
}

QVariant RecepcionLineasModelo::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ItemRecepcion &l = item(index.row());
    if (role == kRolSecundario)
        return index.column() == Descripcion ? lineasSecundaria(l) : QString();
    // The editor receives the text as it was typed, not a number formatted again, so a
    // half-written value is not rewritten under the cursor.
    if (role == Qt::EditRole) {
        if (index.column() == Cantidad)
            return l.cantidadTexto;
        if (index.column() == Costo)
            return l.costoTexto;
    }
    if (role == Qt::ToolTipRole) {
        if (index.column() == Descripcion)
            return l.descripcion;
        if (index.column() == Cantidad && l.cantidadDudosa)
            return u"Cantidad dudosa en el archivo: revísala antes de aplicar"_s;
        return index.column() == Quitar ? u"Quitar de la lista"_s : QVariant();
    }
    // Other roles get nothing, since fonts, colours and alignment of the cells are settled in
    // paint.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Numero:
        return {}; // painted from the row's position
    case Clave:
        return l.clave;
    case Descripcion:
        return l.descripcion;
    case Stock:
        return QString(TextosRecepcion::piezas(l.stockActual) + u" pz"_s);
    case Cantidad:
        return l.cantidadTexto;
    case NuevoStock:
        // Computed at each request and not stored, so it follows the quantity: stockActual 4 with
        // cantidad 3 shows 7.
        return QString(TextosRecepcion::piezas(l.stockActual + l.cantidad) + u" pz"_s);
    case Costo:
        return l.costoTexto;
    case Subtotal:
        return FormatoMx::moneda(l.subtotal());
    default:
        return {};
    }
}

// The entry point for typed values. It takes the raw text and leaves its reading to m_lineas;
// columns other than Cantidad and Costo are refused.
bool RecepcionLineasModelo::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_bloqueado || role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const QString texto = value.toString();
    if (index.column() == Cantidad) {
        // An editor commits on each keystroke and again when it closes, so the same text can
        // arrive twice. Equal text is accepted without writing, which means that opening and
        // closing a field does not count as an edit.
        if (texto == item(index.row()).cantidadTexto)
            return true;
        m_lineas.escribirCantidad(index.row(), texto);
    } else if (index.column() == Costo) {
        if (texto == item(index.row()).costoTexto)
            return true;
        m_lineas.escribirCosto(index.row(), texto);
    } else {
        return false;
    }
    filaCambio(index.row());
    return true;
}

// Qt opens no editor on a cell without ItemIsEditable, so leaving the flag out while locked stops
// new edits before they begin; setData still guards against an editor that was already open.
Qt::ItemFlags RecepcionLineasModelo::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!m_bloqueado && (index.column() == Cantidad || index.column() == Costo))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecepcionLineasModelo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnas)
        return {};
    if (role == Qt::DisplayRole)
        return kTitulos.at(section);
    // Description and subtotal titles line up with the text painted below them; the remaining
    // titles are centred. The flags go out as a plain int, a form the header view can read from
    // the variant.
    if (role == Qt::TextAlignmentRole)
        return int((section == Descripcion ? Qt::AlignLeft
                    : section == Subtotal  ? Qt::AlignRight
                                           : Qt::AlignHCenter) |
                   Qt::AlignVCenter);
    return {};
}

// Gives the rectangle of the field inside a cell. For a quantity cell of 140 by 56 at the origin,
// the centre is (69, 27) and the field starts at (42, 10), 54 wide and 34 high. The cost field
// reaches the same height from its margins: 56 - 11 - 11 = 34.
QRect RecepcionLineasDelegado::campo(const QRect &celda, int columna)
{
    if (columna == RecepcionLineasModelo::Cantidad)
        return QRect(celda.center().x() - kAnchoCantidad / 2, celda.center().y() - 17, kAnchoCantidad, 34);
    return celda.adjusted(8, 11, -8, -11);
}

QRect RecepcionLineasDelegado::botonMenos(const QRect &celda)
{
    const QRect c = campo(celda, RecepcionLineasModelo::Cantidad);
    // In the 140-wide cell the field starts at 42, so this button starts at 42 - 6 - 26 = 10 and
    // covers 10 to 35, leaving six free pixels.
    return QRect(c.left() - 6 - kLadoBoton, celda.center().y() - kLadoBoton / 2, kLadoBoton, kLadoBoton);
}

QRect RecepcionLineasDelegado::botonMas(const QRect &celda)
{
    const QRect c = campo(celda, RecepcionLineasModelo::Cantidad);
    // QRect::right() is the last pixel inside the rectangle, so adding 7 leaves the same six-pixel
    // gap as on the other side: the field ends at 95 and the button starts at 102.
    return QRect(c.right() + 7, celda.center().y() - kLadoBoton / 2, kLadoBoton, kLadoBoton);
}

QRect RecepcionLineasDelegado::botonQuitar(const QRect &celda)
{
    // The clickable square is 30 pixels wide while the painted icon is 20, which gives the pointer
    // some margin.
    return QRect(celda.center().x() - 15, celda.center().y() - 15, 30, 30);
}

QSize RecepcionLineasDelegado::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The floor matters for the description, whose entry in kAnchos is 0 because it stretches.
    return {qMax(RecepcionLineasModelo::kAnchos[index.column()], 40), kAlto};
}

void RecepcionLineasDelegado::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The delegate needs the model itself for the lock and the doubtful mark. With a proxy model
    // in between, the cast would give null and the cells would stay blank.
    const auto *modelo = qobject_cast<const RecepcionLineasModelo *>(index.model());
    if (!modelo || index.row() >= modelo->rowCount())
        return;
    const bool activo = !modelo->bloqueado();
    const QRect r = option.rect;
    // The view uses one painter for many cells, so pen, brush, font and hints are put back at the
    // end; the breaks inside the switch all lead to that restore.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(r, index.row() % 2 ? kLineasSombra : AppTheme::superficie());
    const QString texto = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case RecepcionLineasModelo::Numero:
        p->setFont(AppTheme::fuente(12, 600));
        p->setPen(AppTheme::textoSecundario());
        p->drawText(r, Qt::AlignCenter, QString::number(index.row() + 1));
        break;
    case RecepcionLineasModelo::Clave: {
        QFont mono(u"DejaVu Sans Mono"_s);
        mono.setPixelSize(12);
        mono.setBold(true);
        const QFontMetrics fm(mono);
        // The 24 pixels cover the chip's left offset of 6, its padding of 14 and 4 spare at the
        // right: in a 110-wide cell the text gets at most 86 and the chip ends at 106.
        const QString corto = fm.elidedText(texto, Qt::ElideRight, r.width() - 24);
        const QRect chip(r.left() + 6, r.center().y() - 12, fm.horizontalAdvance(corto) + 14, 24);
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::verdeClaro());
        p->drawRoundedRect(chip, 6, 6);
        p->setFont(mono);
        p->setPen(AppTheme::primario());
        p->drawText(chip, Qt::AlignCenter, corto);
        break;
    }
    case RecepcionLineasModelo::Descripcion: {
        const QString segunda = index.data(kRolSecundario).toString();
        const QRect area = r.adjusted(8, 0, -8, 0);
        const QFont fuente = AppTheme::fuente(13, 700);
        const QFontMetrics fm(fuente);
        p->setFont(fuente);
        p->setPen(AppTheme::textoPrincipal());
        // simplified() turns line breaks and runs of blanks into single spaces, so the text stays
        // on one line; the tooltip keeps the original.
        const QString uno = fm.elidedText(texto.simplified(), Qt::ElideRight, area.width());
        if (segunda.isEmpty()) {
            p->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, uno);
            break;
        }
        // Two texts share the cell around its middle: at a height of 56 the first sits at the
        // bottom of the upper 29 pixels and the second starts 30 pixels down.
        p->drawText(area.adjusted(0, 0, 0, -area.height() / 2 + 1), Qt::AlignLeft | Qt::AlignBottom, uno);
        const QFont chica = AppTheme::fuente(11, 500);
        p->setFont(chica);
        p->setPen(AppTheme::textoSecundario());
        p->drawText(area.adjusted(0, area.height() / 2 + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    QFontMetrics(chica).elidedText(segunda.simplified(), Qt::ElideRight, area.width()));
        break;
    }
    case RecepcionLineasModelo::Stock:
        p->setFont(AppTheme::fuente(13, 600));
        p->setPen(AppTheme::textoSecundario());
        p->drawText(r, Qt::AlignCenter, texto);
        break;
    case RecepcionLineasModelo::Cantidad:
        lineasBoton(p, botonMenos(r), Icono::Quitar, AppTheme::error(), activo);
        // The doubtful mark has no role in data, so it is read straight from the item.
        lineasCampo(p, campo(r, index.column()), texto, Qt::AlignHCenter, activo, {},
                    modelo->item(index.row()).cantidadDudosa);
        lineasBoton(p, botonMas(r), Icono::Agregar, kLineasVerde, activo);
        break;
    case RecepcionLineasModelo::NuevoStock: {
        const QFont fuente = AppTheme::fuente(12, 800);
        // The chip is as wide as its text plus 18 pixels, hence half the text and 9 more to the
        // left of the centre.
        const QRect chip(r.center().x() - QFontMetrics(fuente).horizontalAdvance(texto) / 2 - 9, r.center().y() - 12,
                         QFontMetrics(fuente).horizontalAdvance(texto) + 18, 24);
        p->setPen(Qt::NoPen);
        p->setBrush(kLineasVerdeClaro);
        p->drawRoundedRect(chip, 12, 12);
        p->setFont(fuente);
        p->setPen(AppTheme::secundario());
        p->drawText(chip, Qt::AlignCenter, texto);
        break;
    }
    case RecepcionLineasModelo::Costo:
        lineasCampo(p, campo(r, index.column()), texto, Qt::AlignRight, activo, u"$ "_s);
        break;
    case RecepcionLineasModelo::Subtotal:
        p->setFont(AppTheme::fuente(13, 800));
        p->setPen(AppTheme::textoPrincipal());
        p->drawText(r.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, texto);
        break;
    case RecepcionLineasModelo::Quitar:
        p->drawPixmap(botonQuitar(r).center() - QPoint(10, 10),
                      Iconos::pixmap(Icono::Eliminar, 20, activo ? AppTheme::error() : AppTheme::textoSugerencia()));
        break;
    default:
        break;
    }
    // The view's own grid is switched off, so this line is what separates the rows.
    p->setPen(QPen(AppTheme::lineaFina(), 1));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->restore();
}

// Builds the field for the one cell being edited. The method is const but has to emit commitData
// later, which is why it goes through a non-const pointer to itself.
QWidget *RecepcionLineasDelegado::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(index.column() == RecepcionLineasModelo::Cantidad ? u"celdaCantidad"_s : u"celdaCosto"_s);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setFont(AppTheme::fuente(13, 600));
    edit->setFrame(false);
    const bool costo = index.column() == RecepcionLineasModelo::Costo;
    edit->setAlignment(costo ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    edit->setStyleSheet(
        u"QLineEdit { background: white; border: 2px solid %1; border-radius: 8px; padding: 0px %2px; }"_s
            .arg(AppTheme::primario().name())
            .arg(costo ? 6 : 2));
    if (costo)
        edit->addAction(Iconos::sufijo(u"$"_s, 12, 13), QLineEdit::LeadingPosition);
    // Every edit passes the number filter and reaches the line at once (its totals follow).
    auto *self = const_cast<RecepcionLineasDelegado *>(this);
    // textEdited comes from the user's typing and not from setText, so putting the filtered text
    // back does not call this handler again.
    connect(edit, &QLineEdit::textEdited, self, [self, edit](const QString &texto) {
        const QString filtrado = TextosRecepcion::filtrarNumero(texto);
        if (filtrado != texto) {
            // Read before setText, which sends the cursor to the end. It is cut to the new length:
            // at position 5 in a text filtered down to 4 characters it becomes 4.
            const int cursor = qMin(edit->cursorPosition(), int(filtrado.size()));
            edit->setText(filtrado);
            edit->setCursorPosition(cursor);
        }
        // The view answers this signal by calling setModelData while the editor stays open.
        Q_EMIT self->commitData(edit);
    });
    return edit;
}

// Runs when the editor opens and again whenever its row is announced as changed, so also after
// each keystroke it has just committed; in that case the texts already match.
void RecepcionLineasDelegado::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    const QString texto = index.data(Qt::EditRole).toString();
    // The line's own text after a plus or minus; the field keeps its cursor otherwise.
    if (edit && edit->text() != texto)
        edit->setText(texto);
}

void RecepcionLineasDelegado::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The result of setData is not looked at: a refusal by the locked model just leaves the line
    // as it was.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

// Keeps the editor on the painted field instead of the whole cell, so the minus and plus beside it
// stay visible and can be clicked during an edit.
void RecepcionLineasDelegado::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    editor->setGeometry(campo(option.rect, index.column()));
}

RejillaRecepcion::RejillaRecepcion(RecepcionLineasModelo *modelo, QWidget *parent)
    : QTableView(parent), m_modelo(modelo)
{
    QTableView *vista = this;
    vista->setObjectName(u"rejillaRecepcion"_s);
    vista->setModel(modelo);
    auto *delegado = new RecepcionLineasDelegado(vista);
    vista->setItemDelegate(delegado);
    // No gesture of the base view opens an editor; mouseReleaseEvent does it by calling edit()
    // itself.
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setSelectionMode(QAbstractItemView::NoSelection);
    vista->setShowGrid(false);
    vista->setWordWrap(false);
    vista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    vista->verticalHeader()->hide();
    // Fixed rows keep the height that campo and the two-line description are measured for.
    vista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista->verticalHeader()->setDefaultSectionSize(RecepcionLineasDelegado::kAlto);
    QHeaderView *titulos = vista->horizontalHeader();
    titulos->setHighlightSections(false);
    titulos->setSectionsClickable(false);
    // Must stay below the narrowest fixed column, 36, or the header would widen it.
    titulos->setMinimumSectionSize(30);
    titulos->setFixedHeight(38);
    titulos->setFont(AppTheme::fuente(11, 800));
    for (int c = 0; c < RecepcionLineasModelo::kColumnas; ++c) {
        if (c == RecepcionLineasModelo::Descripcion) {
            // Takes the width the fixed columns leave, so its 0 in kAnchos is never applied as a
            // section size.
            titulos->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        titulos->setSectionResizeMode(c, QHeaderView::Fixed);
        titulos->resizeSection(c, RecepcionLineasModelo::kAnchos[c]);
    }
    vista->setStyleSheet(u"QTableView { background: white; border: 1px solid %1; border-radius: 14px; } "
                         "QHeaderView::section { background: %2; color: %3; border: none; border-bottom: 1px solid %1; "
                         "padding: 0px 6px; }"_s.arg(AppTheme::lineaFina().name(), AppTheme::superficieSuave().name(),
                                                     AppTheme::textoSecundario().name()));
}

// Finds which painted part lies under a point in viewport coordinates. The index is filled in even
// when the answer is Nada, and is invalid outside the rows. The gaps between the buttons and the
// field also answer Nada.
RejillaRecepcion::Parte RejillaRecepcion::parteEn(const QPoint &punto, QModelIndex *index) const
{
    *index = indexAt(punto);
    if (!index->isValid())
        return Parte::Nada;
    const QRect r = visualRect(*index);
    switch (index->column()) {
    case RecepcionLineasModelo::Cantidad:
        if (RecepcionLineasDelegado::botonMenos(r).contains(punto))
            return Parte::Menos;
        if (RecepcionLineasDelegado::botonMas(r).contains(punto))
            return Parte::Mas;
        return RecepcionLineasDelegado::campo(r, index->column()).contains(punto) ? Parte::Campo : Parte::Nada;
    case RecepcionLineasModelo::Costo:
        return RecepcionLineasDelegado::campo(r, index->column()).contains(punto) ? Parte::Campo : Parte::Nada;
    case RecepcionLineasModelo::Quitar:
        return RecepcionLineasDelegado::botonQuitar(r).contains(punto) ? Parte::Quitar : Parte::Nada;
    default:
        return Parte::Nada;
    }
}

// Only remembers what was pressed; the action waits for the release. Buttons other than the left
// one, and points on no part, go to the base class.
void RejillaRecepcion::mousePressEvent(QMouseEvent *event)
{
    QModelIndex index;
    m_pulsada = event->button() == Qt::LeftButton ? parteEn(event->position().toPoint(), &index) : Parte::Nada;
    // Kept as a persistent index, so it follows its line if rows are inserted or removed before
    // the button is let go.
    m_indexPulsado = index;
    if (m_pulsada == Parte::Nada) {
        QTableView::mousePressEvent(event);
        return;
    }
    // An open editor loses its focus here and hands its text to the line first.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void RejillaRecepcion::mouseReleaseEvent(QMouseEvent *event)
{
    QModelIndex index;
    const Parte parte = parteEn(event->position().toPoint(), &index);
    // Taken and cleared in one step, so one press can cause at most one action, including when the
    // release turns out to be elsewhere.
    const Parte pulsada = std::exchange(m_pulsada, Parte::Nada);
    if (pulsada == Parte::Nada) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Sliding off the pressed part, or onto the same part of another row, cancels the click.
    if (parte != pulsada || index != m_indexPulsado)
        return;
    switch (parte) {
    case Parte::Menos:
        m_modelo->menos(index.row());
        break;
    case Parte::Mas:
        m_modelo->mas(index.row());
        break;
    case Parte::Quitar:
        m_modelo->quitar(index.row());
        break;
    case Parte::Campo:
        // By now the press has taken the focus and closed any earlier editor, so this one opens
        // afresh, also on the same cell.
        edit(index);
        break;
    case Parte::Nada:
        break;
    }
}

void RejillaRecepcion::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click on plus or minus counts as another click.
    QModelIndex index;
    const Parte parte = parteEn(event->position().toPoint(), &index);
    if (parte == Parte::Nada) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // Qt sends the double click in place of the second press, so it is recorded as one and the
    // release that follows acts on it.
    mousePressEvent(event);
}
