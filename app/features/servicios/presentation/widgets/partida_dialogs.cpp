/*
 * Builds and runs the two pop-up forms that capture an order line, an outside part or labour. The
 * entry functions in PartidaDialogs create a DialogoPartida, fill it with fields, connect its
 * confirm button and return at once, while the dialog stays open. On confirm, the readers check
 * the fields, put each refusal under its own field and gather the values into a struct. Only a
 * complete struct goes to the caller's function through entregar, and its answer decides whether
 * the dialog closes. The struct is filled afresh on each confirm, so a refused attempt leaves
 * nothing behind but the marks on the fields.
 */
#include "partida_dialogs.h"

#include "database/db_error.h"
#include "theme/app_theme.h"
#include "utils/numero_texto.h"
#include "widgets/campo_formulario.h"
#include "widgets/dialogo_superpuesto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <optional>

using namespace Qt::Literals::StringLiterals;

TextosRefaccionExterna TextosRefaccionExterna::formulario()
{
    // The strings fill the struct by position: notice, cost hint, supplier label. Swapping two of
    // them still compiles and shows each in the other's place.
    return {u"Pieza mandada a comprar fuera. No requiere catálogo ni afectará el inventario del almacén."_s,
            u"Lo que te costó comprarla fuera"_s, u"Proveedor o refaccionaria externa (Opcional)"_s};
}

TextosRefaccionExterna TextosRefaccionExterna::detalle()
{
    // Same positions as in formulario(). The notice here speaks of an order that already exists,
    // to which the part is added.
    return {u"Pieza mandada a comprar fuera. Se agregará a la orden sin descontar inventario del almacén."_s,
            u"Lo que costó comprarla fuera"_s, u"Proveedor o refaccionaria donde se compró (Opcional)"_s};
}

// Named, so the unity build keeps these apart from other files' helpers.
namespace DialogoPartidaDetalle {

const QColor kAmbar(0xD9, 0x77, 0x06);
const QColor kMorado(0x7C, 0x3A, 0xED);

// Both line dialogs: a heading, the fields the caller adds, Cancel and the confirm button.
class DialogoPartida : public DialogoSuperpuesto {
public:
    static constexpr int kAncho = 500;
    // Compared with the panel's width, not the window's: a 440 px window gives a 408 px panel and
    // stacks the pair, while 452 px gives exactly 420 and keeps it side by side.
    static constexpr int kAnchoFilaDoble = 420; // narrower: quantity above price

    DialogoPartida(QWidget *parent, const QString &nombre, Icono icono, const QColor &color, const QString &titulo,
                   const QString &textoBoton)
        : DialogoSuperpuesto(parent)
    {
        setObjectName(nombre);
        QFrame *caja = panel();
        // The style sheet below selects by this name. Without it the white rounded box would be
        // lost, and a bare QFrame rule would also reach the frames and labels inside.
        caja->setObjectName(u"panelPartida"_s);
        caja->setStyleSheet(u"QFrame#panelPartida { background: white; border-radius: 20px; }"_s);
        m_columna = new QVBoxLayout(caja);
        m_columna->setContentsMargins(24, 20, 24, 20);
        m_columna->setSpacing(14);

        auto *cabeza = new QHBoxLayout;
        cabeza->setSpacing(12);
        cabeza->addWidget(Iconos::baldosa(icono, 22, color, 42, 12, caja), 0, Qt::AlignTop);
        auto *tituloEtiqueta = new QLabel(titulo, caja);
        tituloEtiqueta->setObjectName(u"tituloDialogoPartida"_s);
        tituloEtiqueta->setFont(AppTheme::fuente(18, 800));
        tituloEtiqueta->setWordWrap(true);
        tituloEtiqueta->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoPrincipal().name()));
        cabeza->addWidget(tituloEtiqueta, 1, Qt::AlignVCenter);
        auto *cerrar = new QPushButton(Iconos::icon(Icono::Cerrar, 20, AppTheme::textoSecundario()), QString(), caja);
        cerrar->setObjectName(u"btnCerrarPartida"_s);
        cerrar->setToolTip(u"Cerrar"_s);
        cerrar->setCursor(Qt::PointingHandCursor);
        cerrar->setFixedSize(36, 36);
        // QDialog makes its push buttons auto-default, so without this Enter in a field could
        // press the cross and reject the dialog.
        cerrar->setAutoDefault(false);
        cerrar->setStyleSheet(u"QPushButton { background: transparent; border: none; border-radius: 18px; "
                              "min-width: 0px; min-height: 0px; padding: 0px; }"
                              "QPushButton:hover { background: #F3F4F6; }"_s);
        connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
        cabeza->addWidget(cerrar, 0, Qt::AlignTop);
        m_columna->addLayout(cabeza);

        // Left empty here but placed before the buttons, so whatever the caller adds later lands
        // between the heading and the buttons.
        m_campos = new QVBoxLayout;
        m_campos->setSpacing(12);
        m_columna->addLayout(m_campos);

        auto *botones = new QHBoxLayout;
        botones->setSpacing(10);
        auto *cancelar = new QPushButton(u"Cancelar"_s, caja);
        cancelar->setObjectName(u"btnCancelarPartida"_s);
        cancelar->setCursor(Qt::PointingHandCursor);
        cancelar->setAutoDefault(false);
        cancelar->setStyleSheet(
            u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 12px; "
            "min-height: 44px; min-width: 0px; padding: 0px 12px; font-weight: 600; }"
            "QPushButton:hover { background: #F3F4F6; }"_s.arg(AppTheme::textoSecundario().name(),
                                                               AppTheme::lineaFina().name()));
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        m_confirmar = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), textoBoton, caja);
        m_confirmar->setObjectName(u"btnConfirmarPartida"_s);
        m_confirmar->setCursor(Qt::PointingHandCursor);
        // Enter in a field confirms through the field alone: a default button would take the
        // same key again and run the confirm twice.
        m_confirmar->setAutoDefault(false);
        m_confirmar->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                                   "min-height: 44px; min-width: 0px; padding: 0px 12px; font-weight: 700; }"_s.arg(
                                       AppTheme::primario().name()));
        // The numbers are stretch factors: spare width is shared 40 to 60 in favour of the confirm
        // button.
        botones->addWidget(cancelar, 40);
        botones->addWidget(m_confirmar, 60);
        m_columna->addSpacing(4);
        m_columna->addLayout(botones);
    }

    QPushButton *confirmar() const { return m_confirmar; }
    QVBoxLayout *campos() const { return m_campos; }

    // The notice goes in at index 0, so it stands above the fields even when called after they
    // were added. A second call would put its notice above the first.
    void aviso(const QString &texto)
    {
        auto *marco = new QFrame(panel());
        marco->setObjectName(u"avisoPartida"_s);
        marco->setStyleSheet(u"QFrame#avisoPartida { background: #FFFBEB; border: 1px solid #FDE68A; "
                             "border-radius: 12px; }"_s);
        auto *fila = new QHBoxLayout(marco);
        fila->setContentsMargins(12, 10, 12, 10);
        fila->setSpacing(10);
        fila->addWidget(Iconos::etiqueta(Icono::Informacion, 20, kAmbar, marco), 0, Qt::AlignTop);
        auto *etiqueta = textoAviso(texto, marco);
        etiqueta->setObjectName(u"textoAvisoPartida"_s);
        fila->addWidget(etiqueta, 1);
        m_campos->insertWidget(0, marco);
    }

    // Creates the field as a child of the panel but puts it in no layout: the caller must add it
    // to campos() or to filaDoble(). It relies on m_confirmar, which the constructor has already
    // set.
    CampoFormulario *campo(const QString &nombre, const QString &etiqueta, const QString &sugerencia, Icono icono)
    {
        auto *c = new CampoFormulario(etiqueta, sugerencia, icono, panel());
        c->setObjectName(nombre);
        // Under a half-width field a refusal wraps instead of being cut.
        if (auto *mensaje = c->findChild<QLabel *>(u"mensajeCampo"_s))
            mensaje->setWordWrap(true);
        // click() emits the same clicked signal as the mouse, so Enter goes through the very same
        // checks.
        connect(c->editor(), &QLineEdit::returnPressed, m_confirmar, &QPushButton::click);
        return c;
    }

    // Side by side where the panel is wide enough, else one above the other.
    QBoxLayout *filaDoble(CampoFormulario *izquierda, CampoFormulario *derecha)
    {
        // Has no parent yet, and belongs to the dialog once the caller adds it to campos(). The
        // member lets geometriaPanel turn the row later. It holds one row per dialog: after a
        // second call the first row would no longer turn.
        m_filaDoble = new QBoxLayout(QBoxLayout::LeftToRight);
        m_filaDoble->setSpacing(12);
        m_filaDoble->addWidget(izquierda, 1, Qt::AlignTop);
        m_filaDoble->addWidget(derecha, 1, Qt::AlignTop);
        return m_filaDoble;
    }

    // A field's check: the message under it (empty: valid) and the field marked.
    static bool marcar(CampoFormulario *c, const QString &mensaje)
    {
        // The validator ignores the field's text and returns the message fixed here, so the
        // verdict is reached by the caller and the field only displays it. It stays until the next
        // marcar() replaces it, which is why the readers also call this with an empty message when
        // the value is good.
        c->setValidador([mensaje](const QString &) { return mensaje; });
        return c->validar();
    }

    // Messages appearing or going change the height the fields need, so the panel is placed again
    // after a round of checks. A hidden dialog is left alone.
    void reacomodar()
    {
        if (isVisible())
            recolocar();
    }

protected:
    QRect geometriaPanel(const QSize &area) const override
    {
        // Keeps 16 px free on each side and stops at kAncho: an area 700 wide gives 500, one 400
        // wide gives 368.
        const int ancho = qMin(kAncho, area.width() - 32);
        // The direction is set before the content is measured below, because a stacked pair is
        // taller than one side by side. The method is const, yet it may do this since the layout
        // is only pointed to by the member.
        if (m_filaDoble)
            m_filaDoble->setDirection(ancho < kAnchoFilaDoble ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        return centradoSegunContenido(area, ancho, 16);
    }

private:
    static QLabel *textoAviso(const QString &t, QWidget *parent)
    {
        auto *label = new QLabel(t, parent);
        label->setWordWrap(true);
        label->setFont(AppTheme::fuente(13, 500));
        label->setStyleSheet(u"color: #92400E; background: transparent; border: none;"_s);
        return label;
    }

    QVBoxLayout *m_columna = nullptr;
    QVBoxLayout *m_campos = nullptr;
    QBoxLayout *m_filaDoble = nullptr;
    QPushButton *m_confirmar = nullptr;
};

// Runs the caller's confirm; a failure it lets through is told (its raw text goes to the log
// there), and the dialog stays open.
template <typename Valor>
bool entregar(QWidget *dialogo, const std::function<bool(const Valor &)> &alAceptar, const Valor &valor)
{
    // With no function to call there is nothing that could refuse, so the confirm counts as
    // accepted and the dialog closes.
    if (!alAceptar)
        return true;
    try {
        return alAceptar(valor);
    } catch (const std::exception &e) {
        SnackBar::show(dialogo, mensajeParaUsuario(e), AppTheme::error());
        return false;
    }
}

// A money field's check: the value, or the refusal shown under it.
std::optional<double> leerMonto(CampoFormulario *c, const QString &invalido, const QString &negativo, bool positivo,
                                const QString &cero, bool vacioEsCero)
{
    const QString texto = c->text().trimmed();
    // A blank optional amount is a real 0.0, not a missing value. Where blank is not allowed, the
    // text goes on to the parser like any other.
    if (texto.isEmpty() && vacioEsCero) {
        DialogoPartida::marcar(c, {});
        return 0.0;
    }
    const std::optional<double> leido = NumeroTexto::leerDinero(texto);
    if (!leido) {
        DialogoPartida::marcar(c, invalido);
        return std::nullopt;
    }
    // Tested before the zero case so that each gets its own message: with positivo set, -5 is told
    // it is negative and 0 that it must be greater than zero.
    if (*leido < 0) {
        DialogoPartida::marcar(c, negativo);
        return std::nullopt;
    }
    // Without positivo a typed 0 passes, as the purchase cost does; the customer price and the
    // labour amount are refused at 0.
    if (positivo && *leido <= 0) {
        DialogoPartida::marcar(c, cero);
        return std::nullopt;
    }
    // Clears the refusal a previous confirm may have left under the field.
    DialogoPartida::marcar(c, {});
    return leido;
}

bool leerDescripcion(CampoFormulario *c, const QString &falta, QString &destino)
{
    // The trimmed text is written to destino even when it is refused, so the caller must go by the
    // returned value. A text of spaces alone counts as missing.
    destino = c->text().trimmed();
    return DialogoPartida::marcar(c, destino.isEmpty() ? falta : QString());
}

void abrir(DialogoPartida *dialogo, CampoFormulario *primero)
{
    // Nobody keeps the dialog after open() returns: it deletes itself on closing, and its fields
    // and the connected lambda go with it.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // Not exec(): the caller's screen may be rebuilt by what the confirm writes.
    dialogo->open();
    primero->editor()->setFocus();
}

} // namespace DialogoPartidaDetalle

namespace PartidaDialogs {

void refaccionExterna(QWidget *pantalla, const QString &textoBoton,
                      std::function<bool(const RefaccionExternaCapturada &)> alAceptar)
{
    // Hands over with the order form's texts; the function is moved, not copied, since it is not
    // used again here.
    refaccionExterna(pantalla, textoBoton, TextosRefaccionExterna::formulario(), std::move(alAceptar));
}

void refaccionExterna(QWidget *pantalla, const QString &textoBoton, const TextosRefaccionExterna &textos,
                      std::function<bool(const RefaccionExternaCapturada &)> alAceptar)
{
    using namespace DialogoPartidaDetalle;
    // Without a screen to cover, no dialog is made and alAceptar is never called.
    if (!pantalla)
        return;
    auto *d = new DialogoPartida(pantalla, u"dialogoRefaccionExterna"_s, Icono::Tienda, kAmbar,
                                 u"Refacción Externa / Al Momento"_s, textoBoton);
    d->aviso(textos.aviso);
    CampoFormulario *descripcion = d->campo(u"campoDescripcionRefaccion"_s, u"Descripción de la refacción *"_s,
                                            u"Ej. Rin trasero 18 con maza, Bomba freno"_s, Icono::Documento);
    CampoFormulario *cantidad = d->campo(u"campoCantidadRefaccion"_s, u"Cantidad *"_s, u"1"_s, Icono::Inventario);
    // One piece is the usual case, so the field can be confirmed as it stands. Emptying it does
    // not fall back to 1: the text is read again on confirm.
    cantidad->setText(u"1"_s);
    // The hint only suggests a keyboard to the input method. It does not stop letters from a
    // physical one, so the value is still checked on confirm.
    cantidad->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CampoFormulario *precio = d->campo(u"campoPrecioRefaccion"_s, u"Precio al Cliente *"_s, u"0.00"_s, Icono::Dinero);
    precio->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CampoFormulario *costo = d->campo(u"campoCostoRefaccion"_s, u"Costo de compra al taller (Opcional)"_s,
                                      textos.sugerenciaCosto, Icono::Dinero);
    costo->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CampoFormulario *proveedor = d->campo(u"campoProveedorRefaccion"_s, textos.etiquetaProveedor,
                                          u"Ej. Refaccionaria La Central / MotoRepuestos"_s, Icono::Local);
    // campo() placed nothing, so the order of these calls is the order on screen.
    d->campos()->addWidget(descripcion);
    d->campos()->addLayout(d->filaDoble(cantidad, precio));
    d->campos()->addWidget(costo);
    d->campos()->addWidget(proveedor);

    // Becomes null if the dialog is destroyed while the caller's function runs, for instance
    // together with a screen that function rebuilds.
    QPointer<DialogoPartida> guardia(d);
    // Captures by value, as the locals are gone when the button is pressed. With the dialog as
    // context, the connection ends when it is destroyed.
    QObject::connect(d->confirmar(), &QPushButton::clicked, d, [=] {
        RefaccionExternaCapturada valor;
        // Every field is checked, so all refusals show at once.
        bool valido = leerDescripcion(descripcion, u"Escribe la descripción de la refacción"_s, valor.descripcion);
        const QString textoCantidad = cantidad->text().trimmed();
        // Quantities go through leer and not leerDinero, and fractions are accepted: 1.5 is stored
        // as 1.5, while 0 and -2 share the message below.
        const std::optional<double> leida = NumeroTexto::leer(textoCantidad);
        if (!leida) {
            DialogoPartida::marcar(cantidad, u"Escribe una cantidad válida, por ejemplo 2 o 1.5"_s);
            valido = false;
        } else if (*leida <= 0) {
            DialogoPartida::marcar(cantidad, u"La cantidad debe ser mayor que 0"_s);
            valido = false;
        } else {
            DialogoPartida::marcar(cantidad, {});
            valor.cantidad = *leida;
        }
        const std::optional<double> p =
            leerMonto(precio, u"Escribe un precio válido, por ejemplo 150.00"_s, u"El precio no puede ser negativo"_s,
                      true, u"El precio al cliente debe ser mayor que 0"_s, false);
        // The only amount that may be blank, which gives 0. The zero message is empty because
        // positivo is false and that branch cannot be reached.
        const std::optional<double> c = leerMonto(costo, u"Escribe un costo válido, por ejemplo 80.00"_s,
                                                  u"El costo no puede ser negativo"_s, false, {}, true);
        // Done before the early return, so the panel also makes room for the messages of a refused
        // confirm.
        d->reacomodar();
        if (!valido || !p || !c)
            return;
        valor.precio = *p;
        valor.costo = *c;
        valor.proveedor = proveedor->text().trimmed();
        const bool cerrar = entregar(d, alAceptar, valor);
        // The guard is tested before use, since the dialog may already be gone after entregar.
        // When the function refuses or throws, the dialog stays open with what was typed.
        if (cerrar && guardia)
            guardia->accept();
    });
    abrir(d, descripcion);
}

void manoObra(QWidget *pantalla, const QString &sugerencia, const QString &textoBoton,
              std::function<bool(const ManoObraCapturada &)> alAceptar)
{
    using namespace DialogoPartidaDetalle;
    // As for the outside part, no screen means no dialog and no call.
    if (!pantalla)
        return;
    auto *d = new DialogoPartida(pantalla, u"dialogoManoObra"_s, Icono::Llave, kMorado,
                                 u"Agregar Mano de Obra / Servicio"_s, textoBoton);
    CampoFormulario *descripcion =
        d->campo(u"campoDescripcionServicio"_s, u"Descripción del servicio *"_s, sugerencia, Icono::Documento);
    CampoFormulario *monto = d->campo(u"campoMontoServicio"_s, u"Costo / Importe *"_s, u"0.00"_s, Icono::Dinero);
    monto->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    d->campos()->addWidget(descripcion);
    d->campos()->addWidget(monto);

    // Same protection as in refaccionExterna: the dialog may not outlive the caller's function.
    QPointer<DialogoPartida> guardia(d);
    QObject::connect(d->confirmar(), &QPushButton::clicked, d, [=] {
        ManoObraCapturada valor;
        // The description's verdict is kept instead of returning on it, so the amount is checked
        // as well and both messages can show together.
        const bool valido = leerDescripcion(descripcion, u"Escribe la descripción del servicio"_s, valor.descripcion);
        const std::optional<double> m =
            leerMonto(monto, u"Escribe un importe válido, por ejemplo 350.00"_s, u"El importe no puede ser negativo"_s,
                      true, u"El importe debe ser mayor que 0"_s, false);
        // Comes after both checks, when the height of the messages is settled, and before the
        // return.
        d->reacomodar();
        if (!valido || !m)
            return;
        valor.monto = *m;
        const bool cerrar = entregar(d, alAceptar, valor);
        if (cerrar && guardia)
            guardia->accept();
    });
    abrir(d, descripcion);
}

} // namespace PartidaDialogs
