/*
 * Turns rows into cards and stacks them in a scrolling list. The customer and account cards take
 * their debt, limit and due state from CreditosReglas, all cards are put together from the small
 * helpers at the top, and their buttons do nothing but run the callbacks passed in. ListaCreditos
 * knows nothing of rows: mostrar clears the old cards and stores a factory, _agregar calls it for
 * each index not yet on screen, and _verMas asks the owner for more rows and returns to _agregar.
 * m_mostradas ties these steps together by counting the cards already built.
 */
#include "features/creditos/presentation/creditos_tarjetas.h"

#include "features/creditos/presentation/creditos_estilo.h"
#include "features/creditos/services/creditos_reglas.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/formato_mx.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using CreditosReglas::BordeTarjeta;
using CreditosReglas::ColorBarra;
using CreditosReglas::EstadoCuenta;

namespace {

// Gives the same colour at 12% opacity as text for a style sheet. HexArgb writes the alpha first,
// as #AARRGGBB; the default name() would drop it and give a solid background.
QString tarjetaFondo(const QColor &color)
{
    QColor claro = color;
    claro.setAlphaF(0.12);
    return claro.name(QColor::HexArgb);
}

// One colour serves for both the text and, thinned by tarjetaFondo, the background, so a caller
// picks a single colour per state.
QLabel *tarjetaInsignia(const QString &texto, const QColor &color, const QString &nombre, QWidget *parent)
{
    auto *pill = new QLabel(texto, parent);
    pill->setObjectName(nombre);
    pill->setFont(AppTheme::fuente(11, 700));
    pill->setStyleSheet(u"color: %1; background: %2; border: none; border-radius: 8px; padding: 2px 8px;"_s.arg(
        color.name(), tarjetaFondo(color)));
    return pill;
}

// The selector carries the object name because QLabel derives from QFrame: without it, the labels
// inside the card would get the border and rounded corners too.
QFrame *tarjetaMarco(const QString &nombre, const QColor &borde, int grosor, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    // The width is turned into text because this form of arg, which fills several markers in one
    // pass, takes strings only.
    card->setStyleSheet(u"QFrame#%1 { background: white; border: %2px solid %3; border-radius: 14px; }"_s.arg(
        nombre, QString::number(grosor), borde.name()));
    return card;
}

QLabel *tarjetaTexto(const QString &texto, double size, int weight, const QColor &color, const QString &nombre,
                     QWidget *parent, bool ajustar = false)
{
    QLabel *label = etiquetaTexto(texto, size, weight, color, parent, ajustar);
    label->setObjectName(nombre);
    return label;
}

QToolButton *tarjetaBotonIcono(Icono icono, const QColor &color, const QString &ayuda, const QString &nombre,
                               QWidget *parent)
{
    auto *boton = new QToolButton(parent);
    boton->setObjectName(nombre);
    boton->setToolTip(ayuda);
    boton->setIcon(Iconos::icon(icono, 20, color));
    boton->setIconSize(QSize(20, 20));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setStyleSheet(
        u"QToolButton { background: %1; border: none; border-radius: 8px; padding: 6px; }"_s.arg(tarjetaFondo(color)));
    return boton;
}

QPushButton *tarjetaBoton(const QString &texto, Icono icono, const QColor &color, const QString &nombre,
                          QWidget *parent)
{
    auto *boton = new QPushButton(Iconos::icon(icono, 18, color), texto, parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    // The disabled rule is what greys out "Abonar" for a customer without debt; the colour passed
    // in applies to the enabled state, while the icon is drawn in it beforehand.
    boton->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
        "min-height: 32px; padding: 0px 12px; font-weight: 700; } "
        "QPushButton:disabled { background: #F3F4F6; color: #9CA3AF; }"_s.arg(tarjetaFondo(color), color.name()));
    return boton;
}

// An empty callback is left unconnected, since calling an empty std::function throws; the button
// then shows but does nothing. The lambda keeps its own copy, because the caller's callbacks may
// be gone by the time of the click, and the connection ends with the button.
void tarjetaConectar(QAbstractButton *boton, const std::function<void()> &accion)
{
    if (accion)
        QObject::connect(boton, &QAbstractButton::clicked, boton, [accion] { accion(); });
}

// Green is also the answer for a value outside the three, as it is returned after the switch.
// tarjetaNombreBarra follows the same cases, and the two must change together or a bar's "color"
// property would contradict what is drawn.
QColor tarjetaColorBarra(ColorBarra barra)
{
    switch (barra) {
    case ColorBarra::Rojo:
        return CreditosEstilo::rojo();
    case ColorBarra::Naranja:
        return CreditosEstilo::naranja();
    case ColorBarra::Verde:
        break;
    }
    return CreditosEstilo::verde();
}

QString tarjetaNombreBarra(ColorBarra barra)
{
    switch (barra) {
    case ColorBarra::Rojo:
        return u"rojo"_s;
    case ColorBarra::Naranja:
        return u"naranja"_s;
    case ColorBarra::Verde:
        break;
    }
    return u"verde"_s;
}

} // namespace

namespace CreditosTarjetas {

// Builds a customer's card from top to bottom: identity and balance, then the credit limit and the
// overdue notice where they apply, then the buttons. tarjetaCliente makes the decisions once, and
// the colours, properties and buttons below all follow its result, so they cannot disagree on
// whether there is debt.
QWidget *cliente(const Row &fila, const AccionesCliente &acciones, QWidget *parent)
{
    const CreditosReglas::TarjetaCliente t = CreditosReglas::tarjetaCliente(fila);
    const double saldo = rowDouble(fila, u"saldo_actual"_s);
    const double limite = rowDouble(fila, u"limite_credito"_s);
    const QString telefono = rowText(fila, u"telefono"_s);
    // Only a stored 1 counts as authorised; this chooses the badge and has no effect on the
    // buttons.
    const bool autorizado = rowInt(fila, u"credito_activo"_s) == 1;

    const QColor borde = t.borde == BordeTarjeta::Rojo    ? CreditosEstilo::rojo()
                         : t.borde == BordeTarjeta::Ambar ? CreditosEstilo::ambar()
                                                          : AppTheme::lineaFina();
    // Red is set apart by thickness as well as colour: 2 pixels against 1 for amber and grey.
    QFrame *card = tarjetaMarco(u"tarjetaCliente"_s, borde, t.borde == BordeTarjeta::Rojo ? 2 : 1, parent);
    card->setProperty("clienteId", rowInt(fila, u"id"_s));
    // The frame's state is repeated as a property, so it can be read without parsing the style
    // sheet.
    card->setProperty("borde", t.borde == BordeTarjeta::Rojo    ? u"rojo"_s
                               : t.borde == BordeTarjeta::Ambar ? u"ambar"_s
                                                                : u"gris"_s);
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 10);
    v->setSpacing(8);

    auto *arriba = new QHBoxLayout;
    arriba->setSpacing(12);
    QLabel *avatar = Iconos::baldosa(t.conDeuda ? Icono::Persona : Icono::Palomita, 22,
                                     t.conDeuda ? CreditosEstilo::rojo() : CreditosEstilo::verde(), 42, 21, card);
    avatar->setObjectName(t.conDeuda ? u"avatarConDeuda"_s : u"avatarAlCorriente"_s);
    arriba->addWidget(avatar, 0, Qt::AlignTop);
    auto *datos = new QVBoxLayout;
    datos->setSpacing(3);
    datos->addWidget(tarjetaTexto(rowText(fila, u"nombre"_s, u"Sin nombre"_s), 15, 700, AppTheme::textoPrincipal(),
                                  u"nombreCliente"_s, card, true));
    // Without a phone number the line is left out altogether, and so is the reminder button
    // further down.
    if (!telefono.isEmpty())
        datos->addWidget(
            tarjetaTexto(telefono, 12, 500, AppTheme::textoSecundario(), u"telefonoCliente"_s, card, true));
    auto *filaBadge = new QHBoxLayout;
    filaBadge->addWidget(tarjetaInsignia(autorizado ? u"Crédito Autorizado"_s : u"Sin Crédito"_s,
                                         autorizado ? CreditosEstilo::verde() : CreditosEstilo::gris(),
                                         u"badgeCredito"_s, card));
    filaBadge->addStretch();
    datos->addLayout(filaBadge);
    arriba->addLayout(datos, 1);
    auto *saldoCol = new QVBoxLayout;
    saldoCol->setSpacing(2);
    saldoCol->addWidget(etiquetaTexto(u"Saldo Pendiente"_s, 11, 600, AppTheme::textoSecundario(), card), 0,
                        Qt::AlignRight);
    QLabel *saldoLabel =
        tarjetaTexto(FormatoMx::moneda(saldo), 18, 800, t.conDeuda ? CreditosEstilo::rojo() : CreditosEstilo::verde(),
                     u"saldoCliente"_s, card);
    saldoLabel->setProperty("color", t.conDeuda ? u"rojo"_s : u"verde"_s);
    saldoCol->addWidget(saldoLabel, 0, Qt::AlignRight);
    saldoCol->addStretch();
    arriba->addLayout(saldoCol);
    v->addLayout(arriba);

    // Limit, term and usage bar come as one block: a customer for whom conLimite is false gets
    // none of them, so the term is not shown either.
    if (t.conLimite) {
        auto *lineaLimite = new QHBoxLayout;
        lineaLimite->addWidget(
            tarjetaTexto(u"Límite: %1 (%2% usado)"_s.arg(FormatoMx::moneda(limite)).arg(t.porcentaje), 12, 600,
                         AppTheme::textoSecundario(), u"lineaLimite"_s, card),
            1);
        // The 15 is the fallback term in days, the same one the settings dialog receives from the
        // screen.
        lineaLimite->addWidget(
            tarjetaTexto(u"Plazo: "_s + ConteoTexto::conteo(rowInt(fila, u"dias_credito"_s, 15), u"día"_s, u"días"_s),
                         12, 600, AppTheme::textoSecundario(), u"plazoCliente"_s, card));
        v->addLayout(lineaLimite);
        auto *barra = new QProgressBar(card);
        barra->setObjectName(u"barraLimite"_s);
        // A range of 1000 gives the bar steps of a tenth of a percent. usado is a fraction:
        // 0.45678 becomes 456, the rest being cut off. It has to stay between 0 and 1, because
        // QProgressBar ignores a value outside its range.
        barra->setRange(0, 1000);
        barra->setValue(int(t.usado * 1000));
        barra->setTextVisible(false);
        barra->setFixedHeight(8);
        barra->setProperty("color", tarjetaNombreBarra(t.barra));
        barra->setStyleSheet(
            u"QProgressBar { background: #F3F4F6; border: none; border-radius: 4px; } "
            "QProgressBar::chunk { background: %1; border-radius: 4px; }"_s.arg(tarjetaColorBarra(t.barra).name()));
        v->addWidget(barra);
    }

    // With no overdue notes the whole line is skipped. The count is given both noun forms,
    // singular and plural, and the date is printed as the row holds it.
    if (t.vencidas > 0) {
        auto *aviso = new QHBoxLayout;
        aviso->setSpacing(6);
        aviso->addWidget(Iconos::etiqueta(Icono::Advertencia, 16, CreditosEstilo::rojo(), card), 0, Qt::AlignTop);
        aviso->addWidget(tarjetaTexto(u"Presenta %1. Vencimiento más antiguo: %2"_s.arg(
                                          ConteoTexto::conteo(t.vencidas, u"nota vencida"_s, u"notas vencidas"_s),
                                          rowText(fila, u"fecha_proximo_vencimiento"_s)),
                                      12, 600, CreditosEstilo::rojo(), u"avisoVencidas"_s, card, true),
                         1);
        v->addLayout(aviso);
    }

    auto *divisor = new QFrame(card);
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(divisor);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    QPushButton *abonar = tarjetaBoton(u"Abonar"_s, Icono::Pagos, CreditosEstilo::verde(), u"btnAbonar"_s, card);
    // No debt, nothing to pay: a payment would settle no account and count as collected.
    abonar->setEnabled(t.conDeuda);
    // Connected whether or not there is debt; a disabled button emits no clicks, so the callback
    // cannot run from it.
    tarjetaConectar(abonar, acciones.abonar);
    botones->addWidget(abonar);
    // A reminder needs both a number to write to and something owed, so the button is not created
    // unless both hold.
    if (!telefono.isEmpty() && t.conDeuda) {
        QToolButton *chat = tarjetaBotonIcono(Icono::Chat, CreditosEstilo::verde(),
                                              u"Enviar recordatorio por WhatsApp"_s, u"btnRecordatorio"_s, card);
        tarjetaConectar(chat, acciones.recordatorio);
        botones->addWidget(chat);
    }
    QPushButton *notas = tarjetaBoton(u"Notas"_s, Icono::Recibo, CreditosEstilo::azul(), u"btnNotas"_s, card);
    tarjetaConectar(notas, acciones.notas);
    botones->addWidget(notas);
    // The stretch pushes the settings button to the right edge, away from the payment and note
    // buttons.
    botones->addStretch();
    QToolButton *ajustes = tarjetaBotonIcono(Icono::Ajustes, CreditosEstilo::gris(),
                                             u"Configurar límite y días de crédito"_s, u"btnConfigCredito"_s, card);
    tarjetaConectar(ajustes, acciones.configurar);
    botones->addWidget(ajustes);
    v->addLayout(botones);
    return card;
}

// Builds an account's card. hoy is the day used to tell an overdue account from a pending one, and
// it comes from the caller, so all the cards of one load share it. The state is worked out once
// and drives the border, badge, date colour and payment button.
QWidget *cuenta(const Row &fila, const QString &hoy, const std::function<void()> &abonar, QWidget *parent)
{
    const EstadoCuenta estado = CreditosReglas::estadoMostrado(fila, hoy);
    const bool vencida = estado == EstadoCuenta::Vencida;
    // Upper case comes before the comparison, so "taller" and "TALLER" are treated alike. Any
    // other origin gets the basket and the amber of the shop, yet its own text still appears in
    // the badge; a row without one reads TIENDA.
    const QString origen = rowText(fila, u"origen"_s, u"TIENDA"_s).toUpper();
    const bool taller = origen == u"TALLER"_s;
    const QColor colorOrigen = taller ? CreditosEstilo::azul() : CreditosEstilo::ambar();
    const double saldo = rowDouble(fila, u"saldo_pendiente"_s);

    QFrame *card =
        tarjetaMarco(u"tarjetaCuenta"_s, vencida ? QColor(0xFC, 0xA5, 0xA5) : AppTheme::lineaFina(), 1, parent);
    card->setProperty("cuentaId", rowInt(fila, u"id"_s));
    card->setProperty("vencida", vencida);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 12, 12, 12);
    h->setSpacing(12);
    QLabel *marca = Iconos::baldosa(taller ? Icono::Llave : Icono::Canasta, 22, colorOrigen, 42, 12, card);
    marca->setObjectName(taller ? u"marcaTaller"_s : u"marcaTienda"_s);
    h->addWidget(marca, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    auto *primera = new QHBoxLayout;
    primera->setSpacing(8);
    primera->addWidget(tarjetaInsignia(origen, colorOrigen, u"badgeOrigen"_s, card));
    primera->addWidget(
        tarjetaTexto(rowText(fila, u"folio"_s, u"S/F"_s), 13, 700, AppTheme::textoPrincipal(), u"folioCuenta"_s, card),
        1);
    // Paid is tested first, then overdue, and what is left is pending. The colour below repeats
    // the same order, so text and colour have to be changed together.
    const QString textoEstado = estado == EstadoCuenta::Pagada ? u"PAGADO"_s : vencida ? u"VENCIDO"_s : u"PENDIENTE"_s;
    const QColor colorEstado = estado == EstadoCuenta::Pagada ? CreditosEstilo::verde()
                               : vencida                      ? CreditosEstilo::rojo()
                                                              : CreditosEstilo::ambar();
    primera->addWidget(tarjetaInsignia(textoEstado, colorEstado, u"estadoCuenta"_s, card));
    v->addLayout(primera);
    v->addWidget(tarjetaTexto(rowText(fila, u"cliente_nombre"_s, u"Cliente"_s), 14, 700, AppTheme::textoPrincipal(),
                              u"clienteCuenta"_s, card, true));
    v->addWidget(tarjetaTexto(rowText(fila, u"concepto"_s, u"Nota de crédito"_s), 12, 500, AppTheme::textoSecundario(),
                              u"conceptoCuenta"_s, card, true));
    // Ten characters are the length of yyyy-MM-dd, so a time stored after the day of issue is not
    // shown; the due date is printed whole.
    QLabel *fechas = tarjetaTexto(u"Emitida: %1  •  Vence: %2"_s.arg(rowText(fila, u"fecha_emision"_s).left(10),
                                                                     rowText(fila, u"fecha_vencimiento"_s)),
                                  12, 500, vencida ? CreditosEstilo::rojo() : AppTheme::textoSecundario(),
                                  u"fechasCuenta"_s, card, true);
    v->addWidget(fechas);
    auto *montos = new QHBoxLayout;
    montos->setSpacing(0);
    montos->addWidget(tarjetaTexto(u"Total: %1  •  "_s.arg(FormatoMx::moneda(rowDouble(fila, u"monto_total"_s))), 12,
                                   600, AppTheme::textoSecundario(), u"totalCuenta"_s, card));
    // This test chooses the colour only. The button further down has its own condition, so a red
    // balance does not by itself bring a payment button.
    const bool debe = saldo > 0;
    QLabel *saldoLabel = tarjetaTexto(u"Saldo: "_s + FormatoMx::moneda(saldo), 12, 800,
                                      debe ? CreditosEstilo::rojo() : CreditosEstilo::verde(), u"saldoCuenta"_s, card);
    saldoLabel->setProperty("color", debe ? u"rojo"_s : u"verde"_s);
    montos->addWidget(saldoLabel);
    montos->addStretch();
    v->addLayout(montos);
    h->addLayout(v, 1);
    // Both are needed: an account shown as paid offers no payment even if a balance remains, and
    // one with no debt left offers none even if it is not marked as paid.
    if (CreditosReglas::hayDeuda(saldo) && estado != EstadoCuenta::Pagada) {
        QToolButton *boton = tarjetaBotonIcono(Icono::Pagos, CreditosEstilo::verde(), u"Abonar a esta cuenta"_s,
                                               u"btnAbonarCuenta"_s, card);
        tarjetaConectar(boton, abonar);
        h->addWidget(boton, 0, Qt::AlignVCenter);
    }
    return card;
}

// Builds a payment's card from the row alone: the balances before and after are read as stored,
// not worked out from the amount, so the card shows what was recorded at the time of the payment.
QWidget *abono(const Row &fila, const std::function<void()> &reimprimir, QWidget *parent)
{
    QFrame *card = tarjetaMarco(u"tarjetaAbono"_s, AppTheme::lineaFina(), 1, parent);
    card->setProperty("folio", rowText(fila, u"folio_abono"_s));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(14, 12, 12, 12);
    h->setSpacing(10);
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    auto *primera = new QHBoxLayout;
    primera->setSpacing(8);
    primera->addWidget(tarjetaTexto(rowText(fila, u"folio_abono"_s, u"S/F"_s), 13, 700, AppTheme::textoPrincipal(),
                                    u"folioAbono"_s, card));
    // Upper-cased after the fallback, so a row without a method reads EFECTIVO.
    primera->addWidget(tarjetaInsignia(rowText(fila, u"metodo_pago"_s, u"efectivo"_s).toUpper(), CreditosEstilo::azul(),
                                       u"metodoAbono"_s, card));
    primera->addStretch();
    const QString fechaIso = rowText(fila, u"fecha"_s);
    // An empty result means the text could not be formatted as a date; the stored text is then
    // shown as it is, so the card does not lose its date.
    const QString fecha = FormatoMx::fechaHora12DeIso(fechaIso);
    primera->addWidget(
        tarjetaTexto(fecha.isEmpty() ? fechaIso : fecha, 11, 500, AppTheme::textoSecundario(), u"fechaAbono"_s, card));
    v->addLayout(primera);
    v->addWidget(tarjetaTexto(rowText(fila, u"cliente_nombre"_s, u"Cliente"_s), 14, 600, AppTheme::textoPrincipal(),
                              u"clienteAbono"_s, card, true));
    const QString notas = rowText(fila, u"notas"_s);
    if (!notas.isEmpty()) {
        QLabel *label =
            tarjetaTexto(u"Notas: "_s + notas, 12, 500, AppTheme::textoSecundario(), u"notasAbono"_s, card, true);
        // font() gives read-only access, so the italic is set on a copy that is then put back;
        // size and weight stay as tarjetaTexto set them.
        QFont f = label->font();
        f.setItalic(true);
        label->setFont(f);
        v->addWidget(label);
    }
    auto *ultima = new QHBoxLayout;
    ultima->setSpacing(0);
    ultima->addWidget(tarjetaTexto(u"Saldo Ant: %1 → "_s.arg(FormatoMx::moneda(rowDouble(fila, u"saldo_anterior"_s))),
                                   12, 600, AppTheme::textoSecundario(), u"saldoAnteriorAbono"_s, card));
    const double resta = rowDouble(fila, u"saldo_restante"_s);
    // Red while something was still owed after this payment, green once it brought the balance to
    // zero or below.
    ultima->addWidget(tarjetaTexto(u"Resta: "_s + FormatoMx::moneda(resta), 12, 700,
                                   resta > 0 ? CreditosEstilo::rojo() : CreditosEstilo::verde(), u"restaAbono"_s,
                                   card));
    ultima->addStretch();
    ultima->addWidget(tarjetaTexto(u"+"_s + FormatoMx::moneda(rowDouble(fila, u"monto"_s)), 15, 800,
                                   CreditosEstilo::verde(), u"montoAbono"_s, card));
    v->addLayout(ultima);
    h->addLayout(v, 1);
    QToolButton *imprimir = tarjetaBotonIcono(Icono::Imprimir, CreditosEstilo::azul(), u"Reimprimir Comprobante"_s,
                                              u"btnReimprimir"_s, card);
    tarjetaConectar(imprimir, reimprimir);
    h->addWidget(imprimir, 0, Qt::AlignVCenter);
    return card;
}

} // namespace CreditosTarjetas

// Lays out, from top to bottom, the cards, the empty notice, the "Ver más" button and a stretch.
// The first three stay in place for the life of the list; mostrar and _agregar only swap cards and
// change what is visible.
ListaCreditos::ListaCreditos(const QString &nombre, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(nombre);
    // The canvas follows the viewport's width, so cards reflow when the window narrows; the
    // horizontal bar can therefore stay off.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lienzo = new QWidget(this);
    lienzo->setObjectName(u"lienzo"_s);
    lienzo->setStyleSheet(u"QWidget#lienzo { background: transparent; }"_s);
    auto *v = new QVBoxLayout(lienzo);
    v->setContentsMargins(0, 4, 4, 16);
    v->setSpacing(10);
    // The cards have a layout of their own, so mostrar can empty it completely without touching
    // the notice, the button or the stretch.
    m_tarjetas = new QVBoxLayout;
    m_tarjetas->setSpacing(10);
    v->addLayout(m_tarjetas);

    m_vacio = new QWidget(lienzo);
    auto *vacio = new QVBoxLayout(m_vacio);
    vacio->setContentsMargins(16, 40, 16, 16);
    vacio->addWidget(Iconos::etiqueta(Icono::Recibo, 48, AppTheme::textoSugerencia(), m_vacio), 0, Qt::AlignCenter);
    m_vacioTitulo = tarjetaTexto({}, 15, 700, AppTheme::textoSecundario(), u"vacioTitulo"_s, m_vacio, true);
    m_vacioTitulo->setAlignment(Qt::AlignCenter);
    vacio->addWidget(m_vacioTitulo);
    m_vacioDetalle = tarjetaTexto({}, 12, 500, AppTheme::textoSugerencia(), u"vacioDetalle"_s, m_vacio, true);
    m_vacioDetalle->setAlignment(Qt::AlignCenter);
    vacio->addWidget(m_vacioDetalle);
    v->addWidget(m_vacio);

    m_verMas = new QPushButton(u"Ver más"_s, lienzo);
    m_verMas->setObjectName(u"btnVerMas"_s);
    m_verMas->setCursor(Qt::PointingHandCursor);
    m_verMas->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px; "
                            "min-height: 36px; padding: 0px 16px; font-weight: 700; }"_s.arg(
                                AppTheme::primario().name(), AppTheme::lineaFina().name()));
    connect(m_verMas, &QPushButton::clicked, this, &ListaCreditos::_verMas);
    v->addWidget(m_verMas, 0, Qt::AlignCenter);
    // Takes up the spare height, so a few cards stay together at the top instead of spreading over
    // the page.
    v->addStretch(1);
    setWidget(lienzo);
    viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which switches this property on for the widget it receives; set
    // earlier, it would be undone and the canvas would cover the page's background.
    lienzo->setAutoFillBackground(false);
}

// Starts the list afresh with new rows. tanda.filas is how many rows the factory can serve, from
// index 0. An empty siguientes means there are no further pages, and an empty detalleVacio hides
// the second line of the notice.
void ListaCreditos::mostrar(Tanda tanda, Fabrica fabrica, Siguientes siguientes, const QString &vacio,
                            const QString &detalleVacio)
{
    // takeAt returns null once the layout is empty, which ends the loop. It also hands over the
    // item, and deleting that does not delete the card, so each is dealt with separately.
    while (QLayoutItem *item = m_tarjetas->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater waits for the event loop, so the card is hidden now, or it would linger
            // among the new ones. Deleting it at once could destroy a button whose click is still
            // being handled.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_fabrica = std::move(fabrica);
    m_siguientes = std::move(siguientes);
    // Back to zero before _agregar, which starts at this index; keeping the old count would skip
    // that many of the new rows.
    m_mostradas = 0;
    m_vacioTitulo->setText(vacio);
    m_vacioDetalle->setText(detalleVacio);
    m_vacioDetalle->setVisible(!detalleVacio.isEmpty());
    m_vacio->setVisible(tanda.filas == 0);
    _agregar(tanda);
}

// tanda.filas is the total, not the number to add. With 50 cards on screen and a tanda of 70, it
// builds indexes 50 to 69, and the cards already there keep their widgets and the scroll position.
void ListaCreditos::_agregar(Tanda tanda)
{
    for (int i = m_mostradas; i < tanda.filas; ++i)
        m_tarjetas->addWidget(m_fabrica(i, widget()));
    // The count never goes down here, so a smaller total adds nothing and does not cause cards to
    // be built twice later.
    m_mostradas = qMax(m_mostradas, tanda.filas);
    // Both are required: rows still to come and a way to fetch them. The payments list passes no
    // function, so its button stays hidden.
    m_verMas->setVisible(tanda.hayMas && m_siguientes);
}

// The owner stores the new rows before m_siguientes returns, so the factory can already reach them
// when _agregar asks for their cards. An empty function counts as a failed read, and nothing is
// added.
void ListaCreditos::_verMas()
{
    // A failed read leaves the list and its button as they were.
    if (const std::optional<Tanda> tanda = m_siguientes ? m_siguientes() : std::nullopt)
        _agregar(*tanda);
}
