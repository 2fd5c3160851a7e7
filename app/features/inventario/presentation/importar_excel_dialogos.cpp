/*
 * Builds the two dialogs around an import: one asks for confirmation with the counts, the other
 * reports success and offers two ways on. Both fill the panel of DialogoSuperpuesto through
 * columnaConTitulo, which returns the column that the rest is appended to. They write nothing
 * themselves: the first answers through accept or reject, the second runs one of the two callbacks
 * it was given. The figures are shown as the caller passes them, without being checked against
 * each other.
 */
#include "features/inventario/presentation/importar_excel_barra.h"
#include "features/inventario/presentation/importar_excel_dialogos.h"

#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ImportarColores;

namespace {


// One count of the confirmation: its text at the left, the number at the right.
QWidget *pildora(const QString &nombre, const QString &texto, const QString &valor, const QColor &color,
                 QWidget *parent)
{
    auto *p = new QFrame(parent);
    p->setObjectName(nombre);
    QColor fondo = color;
    // A faint tint of the same colour, 24 of 255 or about 9 % opaque. HexArgb is needed below to
    // keep the alpha: kVerde becomes #1816a34a, while plain name() would drop the 18 and give a
    // solid fill.
    fondo.setAlpha(24);
    p->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"_s.arg(
        nombre, fondo.name(QColor::HexArgb), color.name()));
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(12, 8, 12, 8);
    auto *t = etiquetaTexto(texto, 13, 600, color, p, true);
    // These inner names repeat in every pill, so a lookup has to start from the pill, whose own
    // name is distinct.
    t->setObjectName(u"textoPildora"_s);
    // The text takes the spare width and pushes the number to the right edge.
    h->addWidget(t, 1);
    auto *v = etiquetaTexto(valor, 15, 800, color, p);
    v->setObjectName(u"valorPildora"_s);
    h->addWidget(v);
    return p;
}

// The white panel's column, its title first: an icon and the bold title.
QVBoxLayout *columnaConTitulo(QFrame *caja, const QString &icono, const QColor &color, const QString &texto)
{
    // The style selector below matches this name, so the two must change together. It also keeps
    // the white fill and the round corners off frames inside the panel.
    caja->setObjectName(u"panelImportacion"_s);
    caja->setStyleSheet(u"QFrame#panelImportacion { background: white; border-radius: 20px; }"_s);
    // Installs itself as the panel's layout, so the panel must not have one yet; a widget holds a
    // single layout.
    auto *columna = new QVBoxLayout(caja);
    columna->setContentsMargins(22, 20, 22, 16);
    columna->setSpacing(10);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    auto *marca = new QLabel(caja);
    marca->setPixmap(Iconos::pixmapPorNombre(icono, 28, color));
    fila->addWidget(marca);
    auto *t = etiquetaTexto(texto, 18, 800, AppTheme::textoPrincipal(), caja, true);
    t->setObjectName(u"tituloDialogo"_s);
    fila->addWidget(t, 1);
    columna->addLayout(fila);
    return columna;
}

} // namespace

// The result is the dialog's own: the confirm button accepts and the cancel button rejects. Saving
// is left to whoever opened it.
ConfirmacionImportacionDialog::ConfirmacionImportacionDialog(QWidget *pantalla, const Cuentas &cuentas,
                                                             ModoImportacion modo)
    : DialogoSuperpuesto(pantalla)
{
    setObjectName(u"confirmacionImportacion"_s);
    QFrame *caja = panel();
    QVBoxLayout *columna = columnaConTitulo(caja, u"verified"_s, AppTheme::primario(), u"Confirmar Importación"_s);
    auto *texto = etiquetaTexto(u"Estás a punto de procesar "_s + QString::number(cuentas.validas) +
                                    u" productos en la base de datos:"_s,
                                14, 500, AppTheme::textoPrincipal(), caja, true);
    texto->setObjectName(u"textoConfirmacion"_s);
    columna->addWidget(texto);
    // The plus sign marks rows that will be added: 12 new products read "+12", while 12 updates
    // read "12". Both pills stay at zero, as "+0" and "0".
    columna->addWidget(pildora(u"pildoraNuevos"_s, u"Nuevos productos a crear"_s,
                               u"+"_s + QString::number(cuentas.nuevos), kVerde, caja));
    columna->addWidget(pildora(u"pildoraActualizar"_s, u"Productos a actualizar"_s, QString::number(cuentas.actualizar),
                               kAzul, caja));
    // Unlike the other two, this pill appears only when there is something to report.
    if (cuentas.errores > 0) {
        columna->addWidget(pildora(u"pildoraErrores"_s, u"Filas con error omitidas"_s,
                                   QString::number(cuentas.errores), kRojo, caja));
    }
    // The class name is needed in the call: the local variable being declared hides the method of
    // the same name.
    auto *lineaModo = etiquetaTexto(ConfirmacionImportacionDialog::lineaModo(modo), 13, 700, AppTheme::primario(), caja,
                                    true);
    lineaModo->setObjectName(u"lineaModo"_s);
    columna->addWidget(lineaModo);
    columna->addSpacing(4);
    QPushButton *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarConfirmacion"_s, caja);
    QPushButton *confirmar =
        BotonesDialogo::accion(u"Confirmar y Guardar"_s, u"btnConfirmarGuardar"_s, AppTheme::primario(), caja);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    columna->addLayout(BotonesDialogo::pie(cancelar, confirmar));
}

// Only reemplazar is tested, so any other mode reads as adding to the stock. A new mode needs its
// own branch here, or the user would confirm under the wrong description.
QString ConfirmacionImportacionDialog::lineaModo(ModoImportacion modo)
{
    return modo == ModoImportacion::reemplazar ? u"Modo: Reemplazar stock (Conteo físico / Inventario inicial)"_s
                                               : u"Modo: Sumar al stock actual (Entrada por compra)"_s;
}

QRect ConfirmacionImportacionDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoMaximo, 16);
}

// Both callbacks must be callable, since the buttons run them without testing for an empty
// function. Both buttons also end in accept(), so the dialog's result does not tell which was
// pressed; only the callback does.
ExitoImportacionDialog::ExitoImportacionDialog(QWidget *pantalla, int validas, std::function<void()> verKardex,
                                               std::function<void()> verProductos)
    : DialogoSuperpuesto(pantalla)
{
    setObjectName(u"exitoImportacion"_s);
    QFrame *caja = panel();
    QVBoxLayout *columna = columnaConTitulo(caja, u"check_circle"_s, kVerde, u"¡Importación Exitosa!"_s);
    auto *texto = etiquetaTexto(u"Se procesaron exitosamente "_s + QString::number(validas) +
                                    u" productos en el catálogo."_s,
                                14, 600, AppTheme::textoPrincipal(), caja, true);
    texto->setObjectName(u"textoExito"_s);
    columna->addWidget(texto);
    auto *kardex = etiquetaTexto(u"Todos los movimientos de stock quedaron asentados en el Kardex y reconciliados "
                                 "mediante SQLite."_s,
                                 13, 500, AppTheme::textoSecundario(), caja, true);
    kardex->setObjectName(u"textoKardex"_s);
    columna->addWidget(kardex);
    columna->addSpacing(4);
    QPushButton *botonKardex = BotonesDialogo::volver(u"Ver Kardex"_s, u"btnVerKardex"_s, caja);
    QPushButton *botonProductos =
        BotonesDialogo::accion(u"Ver Productos"_s, u"btnVerProductos"_s, AppTheme::primario(), caja);
    // The dialog goes first; then the wizard is replaced.
    connect(botonKardex, &QPushButton::clicked, this, [this, verKardex] {
        accept();
        verKardex();
    });
    connect(botonProductos, &QPushButton::clicked, this, [this, verProductos] {
        accept();
        verProductos();
    });
    columna->addLayout(BotonesDialogo::pie(botonKardex, botonProductos));
}

QRect ExitoImportacionDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoMaximo, 16);
}

// Sees the presses that no child has taken, such as those beside the panel. The base handler is
// not called and the accepted event travels no further, while the buttons still get their own
// clicks.
void ExitoImportacionDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // only its buttons close it
}

// QDialog would answer Escape by rejecting, which would close the notice with neither callback
// run. That key is swallowed here and the others keep their usual handling in the base class.
void ExitoImportacionDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    DialogoSuperpuesto::keyPressEvent(event);
}
