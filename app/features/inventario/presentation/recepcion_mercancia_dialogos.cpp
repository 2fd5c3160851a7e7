/*
 * Builds the frame the reception dialogs share, plus the catalogue search, the confirmation and
 * the success dialogs on top of it. The base constructor makes a scrolling column inside the
 * panel, and each dialog fills that column through cuerpo(). In the search, every text change runs
 * filtrar(), which replaces the result list, resets the list model that reads it by reference and
 * switches between the list and the empty page. The dialogs write nothing to the inventory: they
 * report the user's choice through signals or through accept and reject, and whoever opened them
 * acts on it.
 */
#include "features/inventario/presentation/recepcion_mercancia_dialogos.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kDialogoVerde(0x16, 0xA3, 0x4A);
constexpr int kMargenDialogo = 16;
constexpr int kAltoResultado = 66;

QString dialogoPiezas(double piezas)
{
    return TextosRecepcion::piezas(piezas) + u" pzas"_s;
}

QFrame *dialogoSeparador(QWidget *parent)
{
    auto *linea = new QFrame(parent);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    return linea;
}

// The stylesheet selects by object name, so the border and background stay on this frame and don't
// cascade to the labels inside it. `nombre` therefore has to be usable as a stylesheet id.
QFrame *dialogoMarco(const QString &nombre, QWidget *parent)
{
    auto *marco = new QFrame(parent);
    marco->setObjectName(nombre);
    marco->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        nombre, AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
    return marco;
}

// One result: the code chip, the description, the stock and cost line, the button.
class ResultadoDelegado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height matters here; the width of 1 is a token value, since paint() lays everything
    // out from the rectangle the view hands it.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {1, kAltoResultado}; }
    // Paints the row from three roles of the model: Qt::UserRole for the code, Qt::DisplayRole for
    // the description and Qt::UserRole + 1 for the stock and cost line. The "Agregar" button is
    // only a picture: it takes no click of its own, and a click anywhere on the row has the same
    // effect.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect.adjusted(6, 0, -6, 0);
        // The same painter serves the other rows too, so pen, brush, font and render hint must be
        // put back by the restore() at the end; an early return between the two would leak them
        // into the next row.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            p->fillRect(option.rect, AppTheme::resaltado());
        const QRect boton(r.right() - 104, r.center().y() - 17, 100, 34);
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::primario());
        p->drawRoundedRect(boton, 10, 10);
        p->drawPixmap(boton.left() + 12, boton.center().y() - 9, Iconos::pixmap(Icono::Agregar, 18, Qt::white));
        p->setFont(AppTheme::fuente(13, 700));
        p->setPen(Qt::white);
        // The text is centred in what is left of the button after 26 px, which keeps it clear of
        // the icon drawn at its left.
        p->drawText(boton.adjusted(26, 0, 0, 0), Qt::AlignCenter, u"Agregar"_s);

        QFont mono(u"DejaVu Sans Mono"_s);
        mono.setPixelSize(12);
        mono.setBold(true);
        const QFontMetrics fmMono(mono);
        // Width left of the button, with a 12 px gap. For a row 680 px wide, `r` runs from 6 to
        // 673 and the button starts at 569, so this is 569 - 6 - 12 = 551.
        const int ancho = boton.left() - r.left() - 12;
        // The code gets at most a third of that width (183 of 551 px) and is cut with an ellipsis
        // beyond it, so a long code can't squeeze out the description. The chip is then sized from
        // the cut text, not the full one.
        const QString clave = fmMono.elidedText(index.data(Qt::UserRole).toString(), Qt::ElideRight, ancho / 3);
        const QRect chip(r.left() + 6, r.top() + 10, fmMono.horizontalAdvance(clave) + 14, 22);
        p->setBrush(AppTheme::verdeClaro());
        p->drawRoundedRect(chip, 6, 6);
        p->setFont(mono);
        p->setPen(AppTheme::primario());
        p->drawText(chip, Qt::AlignCenter, clave);
        const QFont fuente = AppTheme::fuente(13, 700);
        p->setFont(fuente);
        p->setPen(AppTheme::textoPrincipal());
        // Starts 8 px after the chip and ends about 8 px before the button, so its width depends
        // on how long the code came out.
        const QRect desc(chip.right() + 8, chip.top(), boton.left() - chip.right() - 16, chip.height());
        // simplified() folds line breaks and runs of spaces into single spaces, because the
        // description has one line only; the cut is measured with the same font it is drawn with.
        p->drawText(desc, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fuente).elidedText(index.data(Qt::DisplayRole).toString().simplified(), Qt::ElideRight,
                                                    desc.width()));
        const QFont chica = AppTheme::fuente(12, 500);
        p->setFont(chica);
        p->setPen(AppTheme::textoSecundario());
        const QRect linea(r.left() + 6, chip.bottom() + 6, ancho, 18);
        p->drawText(
            linea, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(chica).elidedText(index.data(Qt::UserRole + 1).toString(), Qt::ElideRight, linea.width()));
        p->setPen(QPen(AppTheme::lineaFina(), 1));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};
} // namespace

// `alto` of 0 means "as tall as the content", which geometriaPanel() resolves. `nombre` becomes
// the dialog's object name and, with the prefix "panel_", the panel's name and its style selector,
// so it must be usable as a stylesheet id.
DialogoRecepcion::DialogoRecepcion(QWidget *parent, const QString &nombre, int ancho, int alto, bool cierraFuera)
    : DialogoSuperpuesto(parent), m_ancho(ancho), m_alto(alto), m_cierraFuera(cierraFuera)
{
    setObjectName(nombre);
    // The dialog deletes itself once closed: create it on the heap and don't keep a plain pointer
    // to it past its closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setEnterEnLosCampos(true);
    QFrame *caja = panel();
    caja->setObjectName(u"panel_"_s + nombre);
    caja->setStyleSheet(u"QFrame#panel_%1 { background: white; border-radius: 20px; }"_s.arg(nombre));
    auto *exterior = new QVBoxLayout(caja);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(caja);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    m_contenido = new QWidget(scroll);
    // Both the scroll area and its content are transparent so that the panel's white background
    // and rounded corners show through.
    m_contenido->setStyleSheet(u"background: transparent;"_s);
    scroll->setWidget(m_contenido);
    exterior->addWidget(scroll);
    m_cuerpo = new QVBoxLayout(m_contenido);
    m_cuerpo->setContentsMargins(22, 20, 22, 18);
    m_cuerpo->setSpacing(10);
}

// With a fixed height the size goes straight to centrado(). Otherwise the width is settled first,
// because wrapped labels need more height in a narrower panel: for a dialog of 460 in an area 400
// wide, w = min(460, 400 - 32) = 368, and the height is asked of the layout for those 368 px.
QRect DialogoRecepcion::geometriaPanel(const QSize &area) const
{
    if (m_alto > 0)
        return centrado(area, m_ancho, m_alto, kMargenDialogo);
    const int w = qMin(m_ancho, area.width() - 2 * kMargenDialogo);
    const QLayout *layout = m_contenido->layout();
    const int deseado = layout->hasHeightForWidth() ? layout->heightForWidth(w) : layout->sizeHint().height();
    return centrado(area, w, deseado + 2, kMargenDialogo);
}

// When outside taps must not close the dialog, the press is accepted here and the base class never
// sees it, so its own handling of presses is skipped entirely.
void DialogoRecepcion::mousePressEvent(QMouseEvent *event)
{
    if (m_cierraFuera) {
        DialogoSuperpuesto::mousePressEvent(event);
        return;
    }
    event->accept();
}

// Escape would reject a QDialog, so it is swallowed under the same flag as the outside tap; a
// dialog that insists on its buttons can't be left by the keyboard either. Other keys go on to the
// base class.
void DialogoRecepcion::keyPressEvent(QKeyEvent *event)
{
    if (!m_cierraFuera && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    DialogoSuperpuesto::keyPressEvent(event);
}

QWidget *_buildResumenRow(const QString &label, const QString &value, bool isBold, QWidget *parent)
{
    auto *fila = new QWidget(parent);
    fila->setStyleSheet(u"background: transparent; border: none;"_s);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 2, 0, 2);
    auto *l = etiquetaTexto(label, 13, isBold ? 600 : 400, AppTheme::textoSecundario(), fila);
    l->setObjectName(u"etiquetaResumen"_s);
    auto *v = etiquetaTexto(value, isBold ? 16 : 13, isBold ? 800 : 600,
                            isBold ? kDialogoVerde : AppTheme::textoPrincipal(), fila);
    v->setObjectName(u"valorResumen"_s);
    // A supplier's or a folio's text is shown as typed, never read as markup.
    l->setTextFormat(Qt::PlainText);
    v->setTextFormat(Qt::PlainText);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long value wraps rather than widening the row, and the stretch below gives it all the
    // width the label leaves. The wrapping makes the row's height depend on its width, which
    // geometriaPanel() takes into account.
    v->setWordWrap(true);
    h->addWidget(l);
    h->addWidget(v, 1);
    return fila;
}

// A view over the dialog's own data: it keeps references, not copies, to the catalogue and to the
// result vector. Each result is a number that producto() turns into a product whenever data() is
// asked, so the numbers must still fit the catalogue while the dialog is open.
class BusquedaRecepcionDialog::Modelo : public QAbstractListModel {
public:
    Modelo(const CatalogoRecepcion &catalogo, const std::vector<size_t> &resultados, QObject *parent)
        : QAbstractListModel(parent), m_catalogo(catalogo), m_resultados(resultados)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A list has no children, so a valid parent has zero rows.
        return parent.isValid() ? 0 : int(m_resultados.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ProductoRecepcion p = m_catalogo.producto(m_resultados[size_t(index.row())]);
        if (role == Qt::DisplayRole)
            return p.descripcion;
        if (role == Qt::UserRole)
            return p.clave;
        // The stock and cost line, ready to draw. The category and its "· " are added together, so
        // a product without one leaves no dangling dot.
        if (role == Qt::UserRole + 1) {
            const QString categoria = p.categoria.isEmpty() ? QString() : u"· "_s + p.categoria;
            return QString(u"Stock actual: "_s + TextosRecepcion::cantidad(p.stock) + u" pzas · Costo actual: "_s +
                           FormatoMx::moneda(p.costo) + u" "_s + categoria);
        }
        return {};
    }
    // To be called after the result vector has been replaced. The full reset makes the view read
    // the row count and the data again, and it drops the selection and any persistent index.
    void refrescar()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const CatalogoRecepcion &m_catalogo;
    const std::vector<size_t> &m_resultados;
};

// The widgets are created first and filled by a single filtrar() at the end. `catalogo` is held by
// reference and must outlive the dialog.
BusquedaRecepcionDialog::BusquedaRecepcionDialog(QWidget *parent, const CatalogoRecepcion &catalogo,
                                                 const QString &filtroInicial)
    : DialogoRecepcion(parent, u"dialogoBusquedaRecepcion"_s, 680, 600, true), m_catalogo(catalogo)
{
    QVBoxLayout *v = cuerpo();
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::etiqueta(Icono::Buscar, 22, AppTheme::primario(), this));
    titulo->addWidget(etiquetaTexto(u"Buscar refacción en catálogo"_s, 18, 800, AppTheme::textoPrincipal(), this), 1);
    auto *cerrar = new QToolButton(this);
    cerrar->setObjectName(u"btnCerrarBusqueda"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 20, AppTheme::textoSecundario()));
    cerrar->setAutoRaise(true);
    cerrar->setCursor(Qt::PointingHandCursor);
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    titulo->addWidget(cerrar);
    v->addLayout(titulo);

    m_campo = CampoBusqueda::crear(filtroInicial, this);
    m_campo->setObjectName(u"txtBuscarRecepcion"_s);
    m_campo->setProperty("variante", u"busqueda"_s);
    m_campo->setPlaceholderText(u"Clave, descripción, modelo de moto..."_s);
    m_campo->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_campo->setClearButtonEnabled(true);
    m_campo->setMinimumHeight(44);
    // Connected after the field already holds the initial filter, so that text triggers no search
    // here; the explicit call at the end of the constructor does it.
    connect(m_campo, &QLineEdit::textChanged, this, &BusquedaRecepcionDialog::filtrar);
    v->addWidget(m_campo);

    auto *fila = new QHBoxLayout;
    m_cuenta = etiquetaTexto({}, 12, 600, AppTheme::textoSecundario(), this);
    m_cuenta->setObjectName(u"lblResultadosRecepcion"_s);
    fila->addWidget(m_cuenta, 1);
    // Created without text: filtrar() writes the label and decides whether it shows.
    m_crear = new QPushButton(Iconos::icon(Icono::Agregar, 18, AppTheme::primario()), {}, this);
    m_crear->setObjectName(u"btnCrearDesdeBusqueda"_s);
    m_crear->setCursor(Qt::PointingHandCursor);
    m_crear->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-weight: 700; "
                           "padding: 4px 8px; }"_s.arg(AppTheme::primario().name()));
    connect(m_crear, &QPushButton::clicked, this, [this] { Q_EMIT crear(m_campo->text().trimmed()); });
    fila->addWidget(m_crear);
    v->addLayout(fila);

    m_paginas = new QStackedWidget(this);
    m_modelo = new Modelo(m_catalogo, m_resultados, this);
    m_lista = new QListView(m_paginas);
    m_lista->setObjectName(u"listaBusquedaRecepcion"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new ResultadoDelegado(m_lista));
    ListaTarjetas::preparar(m_lista);
    // Lets the view measure one row and reuse the size for the rest, which holds because the
    // delegate returns the same height for every row.
    m_lista->setUniformItemSizes(true);
    m_lista->viewport()->setCursor(Qt::PointingHandCursor);
    m_lista->setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
    // Choosing a product only emits the signal; the dialog stays open until the receiver closes
    // it. The row is checked against the current results before it is used as a position in the
    // vector.
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() < int(m_resultados.size()))
            Q_EMIT elegido(m_catalogo.producto(m_resultados[size_t(index.row())]));
    });
    // The order of the pages matters: the list is added first and becomes index 0, the "no
    // results" page becomes index 1, and filtrar() selects them by those numbers.
    m_paginas->addWidget(m_lista);
    auto *vacia = new QWidget(m_paginas);
    auto *vv = new QVBoxLayout(vacia);
    vv->addStretch(1);
    auto *sin = etiquetaTexto(u"No hay refacciones que coincidan con la búsqueda."_s, 14, 600,
                              AppTheme::textoSecundario(), vacia, true);
    sin->setAlignment(Qt::AlignCenter);
    vv->addWidget(sin);
    m_darDeAlta = BotonesDialogo::accion({}, u"btnDarDeAltaBusqueda"_s, AppTheme::primario(), vacia,
                                         Iconos::icon(Icono::Agregar, 18, Qt::white));
    connect(m_darDeAlta, &QPushButton::clicked, this, [this] { Q_EMIT crear(m_campo->text().trimmed()); });
    vv->addWidget(m_darDeAlta, 0, Qt::AlignHCenter);
    vv->addStretch(2);
    m_paginas->addWidget(vacia);
    v->addWidget(m_paginas, 1);

    // Must come after all the widgets exist, since filtrar() writes to the count label, both
    // creation buttons, the model and the pages.
    filtrar();
    m_campo->setFocus();
}

// Reruns the search for the trimmed text and brings every dependent widget in line with it. An
// empty query is still passed to the catalogue, but both creation buttons are hidden because there
// would be nothing to name the new product with.
void BusquedaRecepcionDialog::filtrar()
{
    const QString consulta = m_campo->text().trimmed();
    // Assigned into the same vector the model refers to, so the model needs no new pointer, only
    // the refrescar() that follows. At most kMaximo rows are asked for, so the count shown below
    // is of the rows listed: 40 can mean that more products match.
    m_resultados = m_catalogo.buscar(consulta, kMaximo);
    m_modelo->refrescar();
    m_cuenta->setText(u"Mostrando %1 resultado(s)"_s.arg(m_resultados.size()));
    // The query goes into the buttons' texts as typed: buttons show no markup.
    m_crear->setText(u"Crear \"%1\" en catálogo"_s.arg(consulta));
    m_crear->setVisible(!consulta.isEmpty());
    m_darDeAlta->setText(u"Dar de alta \"%1\""_s.arg(consulta));
    m_darDeAlta->setVisible(!consulta.isEmpty());
    m_paginas->setCurrentIndex(m_resultados.empty() ? 1 : 0);
}

// The answer is the dialog's result: accept for the apply button, reject for "Cancelar" and for
// the other ways out. The height of 0 makes the panel follow its content, which varies with the
// optional rows.
ConfirmarRecepcionDialog::ConfirmarRecepcionDialog(QWidget *parent, const ResumenRecepcion &resumen)
    : DialogoRecepcion(parent, u"dialogoConfirmarRecepcion"_s, 460, 0, true)
{
    QVBoxLayout *v = cuerpo();
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::etiqueta(Icono::PalomitaCirculo, 26, kDialogoVerde, this));
    titulo->addWidget(etiquetaTexto(u"¿Confirmar Recepción?"_s, 18, 800, AppTheme::textoPrincipal(), this), 1);
    v->addLayout(titulo);
    v->addWidget(etiquetaTexto(u"Se registrará la entrada de inventario para:"_s, 14, 500, AppTheme::textoSecundario(),
                               this, true));
    QFrame *marco = dialogoMarco(u"resumenConfirmacion"_s, this);
    auto *m = new QVBoxLayout(marco);
    m->setContentsMargins(14, 10, 14, 10);
    m->setSpacing(4);
    m->addWidget(_buildResumenRow(u"Productos distintos:"_s, u"%1 partidas"_s.arg(resumen.lineas), false, marco));
    m->addWidget(_buildResumenRow(u"Total piezas a sumar:"_s, dialogoPiezas(resumen.piezas), false, marco));
    m->addWidget(_buildResumenRow(u"Inversión total:"_s, FormatoMx::moneda(resumen.inversion), true, marco));
    // The separator comes with the supplier row; a reception with only an invoice folio shows that
    // row directly under the totals. Empty texts add no row at all.
    if (!resumen.proveedor.isEmpty()) {
        m->addWidget(dialogoSeparador(marco));
        m->addWidget(_buildResumenRow(u"Proveedor:"_s, resumen.proveedor, false, marco));
    }
    if (!resumen.factura.isEmpty())
        m->addWidget(_buildResumenRow(u"Folio Factura / Remisión:"_s, resumen.factura, false, marco));
    if (resumen.actualizarCosto) {
        m->addWidget(dialogoSeparador(marco));
        auto *costo = new QHBoxLayout;
        costo->setSpacing(6);
        costo->addWidget(Iconos::etiqueta(Icono::Palomita, 16, kDialogoVerde, marco));
        auto *texto = etiquetaTexto(u"Se actualizará el costo unitario de compra en el catálogo"_s, 12, 600,
                                    AppTheme::secundario(), marco, true);
        texto->setObjectName(u"lblActualizaraCosto"_s);
        costo->addWidget(texto, 1);
        m->addLayout(costo);
    }
    v->addWidget(marco);
    v->addWidget(etiquetaTexto(u"El stock de tu tienda/taller se actualizará de inmediato."_s, 13, 500,
                               AppTheme::textoSecundario(), this, true));
    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarRecepcion"_s, this);
    auto *si =
        BotonesDialogo::accion(u"Sí, Aplicar al Inventario"_s, u"btnSiAplicarRecepcion"_s, AppTheme::primario(), this);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &QDialog::accept);
    v->addSpacing(4);
    v->addLayout(BotonesDialogo::pie(no, si));
}

// The last argument is false, so neither an outside tap nor Escape closes it: the user has to pick
// one of the two buttons, and each has its own signal.
ExitoRecepcionDialog::ExitoRecepcionDialog(QWidget *parent, const ResumenRecepcion &resumen)
    : DialogoRecepcion(parent, u"dialogoExitoRecepcion"_s, 440, 0, false)
{
    QVBoxLayout *v = cuerpo();
    auto *circulo = new QLabel(this);
    circulo->setFixedSize(84, 84);
    circulo->setAlignment(Qt::AlignCenter);
    circulo->setPixmap(Iconos::pixmap(Icono::Palomita, 52, Qt::white));
    // A radius of 42, half of the fixed 84 px side, turns the square label into a circle; change
    // both together.
    circulo->setStyleSheet(u"background: %1; border-radius: 42px;"_s.arg(kDialogoVerde.name()));
    v->addWidget(circulo, 0, Qt::AlignHCenter);
    auto *titulo = etiquetaTexto(u"¡Entrada Aplicada con Éxito!"_s, 19, 800, AppTheme::textoPrincipal(), this, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    auto *sub = etiquetaTexto(u"El inventario fue actualizado en tiempo real."_s, 13, 500, AppTheme::textoSecundario(),
                              this, true);
    sub->setAlignment(Qt::AlignCenter);
    v->addWidget(sub);
    QFrame *marco = dialogoMarco(u"resumenExito"_s, this);
    auto *m = new QVBoxLayout(marco);
    m->setContentsMargins(14, 10, 14, 10);
    m->setSpacing(4);
    m->addWidget(_buildResumenRow(u"Folio Referencia:"_s, resumen.folio, false, marco));
    m->addWidget(_buildResumenRow(u"Partidas procesadas:"_s, QString::number(resumen.lineas), false, marco));
    m->addWidget(_buildResumenRow(u"Piezas ingresadas:"_s, dialogoPiezas(resumen.piezas), false, marco));
    m->addWidget(_buildResumenRow(u"Inversión total:"_s, FormatoMx::moneda(resumen.inversion), true, marco));
    v->addWidget(marco);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(10);
    auto *historial = BotonesDialogo::volver(u"Ver Historial"_s, u"btnVerHistorialRecepcion"_s, this);
    auto *nueva = BotonesDialogo::accion(u"Nueva Entrada"_s, u"btnNuevaEntrada"_s, AppTheme::primario(), this);
    botones->addWidget(historial, 1);
    botones->addWidget(nueva, 1);
    // Closes first and signals afterwards, so the receiver runs with this dialog already
    // dismissed. Emitting after accept() works because Qt defers the deletion on close instead of
    // destroying the object inside the call.
    connect(historial, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT verHistorial();
    });
    connect(nueva, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT nuevaEntrada();
    });
    v->addSpacing(4);
    v->addLayout(botones);
}
