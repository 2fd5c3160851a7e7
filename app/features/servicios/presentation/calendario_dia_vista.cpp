#include "features/servicios/presentation/calendario_dia_vista.h"

#include "features/servicios/models/mecanico.h"
#include "features/servicios/services/calendario_dia.h"
#include "theme/app_theme.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/flujo_layout.h"
#include "widgets/iconos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kVerdeWhatsApp(0x16, 0xA3, 0x4A);
const QColor kAzulAgenda(0x25, 0x63, 0xEB);

// A day of 40 cards draws the same few icons again and again: each is drawn once.
QPixmap vistaIcono(const QString &glifo, int size, const QColor &color)
{
    static QHash<QString, QPixmap> dibujados;
    const QString clave = glifo + u'|' + QString::number(size) + u'|' + color.name();
    auto it = dibujados.constFind(clave);
    if (it == dibujados.constEnd())
        it = dibujados.insert(clave, Iconos::pixmapPorNombre(glifo, size, color));
    return *it;
}

QPixmap vistaIcono(Icono icono, int size, const QColor &color)
{
    return vistaIcono(Iconos::glifo(icono), size, color);
}

QLabel *vistaImagen(const QPixmap &pixmap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(pixmap.deviceIndependentSize().toSize());
    return label;
}

// A card's label: its font here, its colour from the cards' style sheet by its name.
template <typename Etiqueta = QLabel>
Etiqueta *vistaTexto(const QString &texto, double size, int weight, const QString &nombre, QWidget *parent)
{
    auto *label = new Etiqueta(texto, parent);
    label->setObjectName(nombre);
    label->setFont(AppTheme::fuente(size, weight));
    return label;
}

// The colour mixed into white: an opaque tint that looks the same on any background.
QColor vistaTinte(const QColor &color, double parte)
{
    return QColor::fromRgbF(1.0 - (1.0 - color.redF()) * parte, 1.0 - (1.0 - color.greenF()) * parte,
                            1.0 - (1.0 - color.blueF()) * parte);
}

// The state names a badge's style sheet rule is chosen by; any other state is "otro".
const QStringList &vistaEstados()
{
    static const QStringList estados{u"programada"_s, u"confirmada"_s, u"en_taller"_s, u"cancelada"_s, u"otro"_s};
    return estados;
}

QString vistaClaseEstado(const QString &estado)
{
    const QString e = estado.toLower();
    return vistaEstados().contains(e) ? e : u"otro"_s;
}

QPushButton *vistaAccion(Icono icono, const QColor &tinta, const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(QIcon(vistaIcono(icono, 18, tinta)), texto, parent);
    b->setObjectName(nombre);
    b->setIconSize(QSize(18, 18));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton *vistaAccionIcono(Icono icono, const QColor &tinta, const QString &ayuda, const QString &nombre,
                              QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setIcon(QIcon(vistaIcono(icono, 22, tinta)));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton *vistaBotonDia(Icono icono, const QString &ayuda, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setIcon(Iconos::icon(icono, 26, AppTheme::primario()));
    b->setIconSize(QSize(26, 26));
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        u"QToolButton { border: 1px solid %1; border-radius: 20px; background: white; }"
        "QToolButton:hover { background: %2; }"_s.arg(AppTheme::lineaFina().name(), AppTheme::resaltado().name()));
    return b;
}

} // namespace

EncabezadoDia::EncabezadoDia(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"encabezadoDia"_s);
    setProperty("tarjeta", true);
    m_rejilla = new QGridLayout(this);
    m_rejilla->setContentsMargins(14, 12, 14, 12);
    m_rejilla->setHorizontalSpacing(8);
    m_rejilla->setVerticalSpacing(4);

    m_anterior = vistaBotonDia(Icono::ChevronIzquierda, u"Día anterior"_s, u"btnDiaAnterior"_s, this);
    m_siguiente = vistaBotonDia(Icono::Chevron, u"Día siguiente"_s, u"btnDiaSiguiente"_s, this);
    m_hoy = new QPushButton(u"Hoy"_s, this);
    m_hoy->setObjectName(u"btnHoy"_s);
    m_hoy->setProperty("variante", u"outlined"_s);
    m_hoy->setCursor(Qt::PointingHandCursor);
    m_hoy->setStyleSheet(u"QPushButton { min-height: 38px; min-width: 0px; border-radius: 19px; padding: 0px 16px; "
                         "font-size: 14px; font-weight: 700; }"_s);
    m_fecha = new EtiquetaElidida({}, this);
    m_fecha->setObjectName(u"fechaDia"_s);
    m_fecha->setFont(AppTheme::fuente(17, 800));
    m_conteo = new QLabel(this);
    m_conteo->setObjectName(u"conteoCitas"_s);
    m_conteo->setFont(AppTheme::fuente(13, 600));
    m_conteo->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    m_chip = new QLabel(this);
    m_chip->setObjectName(u"chipConteoCitas"_s);
    m_chip->setFont(AppTheme::fuente(13, 700));
    m_chip->setStyleSheet(u"color: %1; background: %2; border-radius: 12px; padding: 4px 12px;"_s.arg(
        AppTheme::primario().name(), AppTheme::verdeClaro().name()));
    m_nueva = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), u"Nueva Cita"_s, this);
    m_nueva->setObjectName(u"btnNuevaCita"_s);
    m_nueva->setCursor(Qt::PointingHandCursor);
    m_nueva->setStyleSheet(u"QPushButton { min-height: 42px; border-radius: 21px; padding: 0px 18px; }"_s);

    connect(m_anterior, &QToolButton::clicked, this, &EncabezadoDia::anterior);
    connect(m_hoy, &QPushButton::clicked, this, &EncabezadoDia::hoy);
    connect(m_siguiente, &QToolButton::clicked, this, &EncabezadoDia::siguiente);
    connect(m_nueva, &QPushButton::clicked, this, &EncabezadoDia::nuevaCita);
    colocar(true);
}

void EncabezadoDia::mostrar(const QDate &dia, qsizetype citas)
{
    m_fecha->setTextoCompleto(CalendarioDia::formatearFechaHumana(dia).toUpper());
    m_conteo->setText(CalendarioDia::conteoAncho(citas));
    m_chip->setText(CalendarioDia::conteoAngosto(citas));
}

void EncabezadoDia::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const bool unaFila = event->size().width() >= kAnchoUnaFila;
    if (unaFila != m_unaFila)
        colocar(unaFila);
}

void EncabezadoDia::colocar(bool unaFila)
{
    m_unaFila = unaFila;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_anterior, m_hoy, m_siguiente, m_fecha, m_conteo, m_chip, m_nueva})
        m_rejilla->removeWidget(w);
    m_rejilla->addWidget(m_anterior, 0, 0, unaFila ? 2 : 1, 1, Qt::AlignVCenter);
    m_rejilla->addWidget(m_hoy, 0, 1, unaFila ? 2 : 1, 1, Qt::AlignVCenter);
    m_rejilla->addWidget(m_siguiente, 0, 2, unaFila ? 2 : 1, 1, Qt::AlignVCenter);
    if (unaFila) {
        m_rejilla->addWidget(m_fecha, 0, 3, Qt::AlignBottom);
        m_rejilla->addWidget(m_conteo, 1, 3, Qt::AlignTop);
        m_rejilla->addWidget(m_nueva, 0, 4, 2, 1, Qt::AlignVCenter);
    } else {
        m_rejilla->addWidget(m_chip, 0, 4, Qt::AlignVCenter | Qt::AlignRight);
        m_rejilla->addWidget(m_fecha, 1, 0, 1, 5);
    }
    m_rejilla->setColumnStretch(3, 1);
    m_rejilla->setColumnMinimumWidth(3, unaFila ? 0 : 8);
    m_conteo->setVisible(unaFila);
    m_nueva->setVisible(unaFila);
    m_chip->setVisible(!unaFila);
}

TarjetaCita::TarjetaCita(const Row &cita, const AccionesCita &acciones, QWidget *parent) : QFrame(parent), m_cita(cita)
{
    setObjectName(u"tarjetaCita"_s);
    setProperty("citaId", rowInt(cita, u"id"_s));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(10);
    column->addWidget(filaHorario());
    column->addWidget(filaMoto());
    column->addWidget(bandaServicio());
    auto *divisor = new QFrame(this);
    divisor->setObjectName(u"divisorCita"_s);
    divisor->setFixedHeight(1);
    column->addWidget(divisor);
    column->addWidget(this->acciones(acciones));
}

QWidget *TarjetaCita::filaHorario()
{
    auto *fila = new QWidget(this);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto *chip = new QFrame(fila);
    chip->setObjectName(u"chipHorario"_s);
    auto *c = new QHBoxLayout(chip);
    c->setContentsMargins(8, 4, 10, 4);
    c->setSpacing(5);
    c->addWidget(vistaImagen(vistaIcono(Icono::Hora, 16, AppTheme::primario()), chip));
    c->addWidget(vistaTexto(rowText(m_cita, u"hora_inicio"_s) + u" - "_s + rowText(m_cita, u"hora_fin"_s), 14, 800,
                            u"horarioCita"_s, chip));
    h->addWidget(chip);
    h->addWidget(vistaTexto<EtiquetaElidida>(rowText(m_cita, u"folio"_s), 13, 700, u"folioCita"_s, fila), 1);
    const QString estado = rowText(m_cita, u"estado"_s);
    auto *badge = vistaTexto(estado.toUpper(), 11, 800, u"estadoCita"_s, fila);
    badge->setProperty("estado", vistaClaseEstado(estado));
    h->addWidget(badge);
    return fila;
}

QWidget *TarjetaCita::filaMoto()
{
    auto *fila = new QWidget(this);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(vistaImagen(vistaIcono(Icono::Moto, 26, AppTheme::textoSecundario()), fila), 0, Qt::AlignVCenter);
    auto *lineas = new QVBoxLayout;
    lineas->setSpacing(1);
    lineas->addWidget(vistaTexto<EtiquetaElidida>(CalendarioDia::lineaMoto(m_cita), 15, 700, u"motoCita"_s, fila));
    lineas->addWidget(
        vistaTexto<EtiquetaElidida>(CalendarioDia::lineaCliente(m_cita), 13, 500, u"clienteCita"_s, fila));
    h->addLayout(lineas, 1);
    return fila;
}

QWidget *TarjetaCita::bandaServicio()
{
    auto *banda = new QFrame(this);
    banda->setObjectName(u"bandaServicio"_s);
    auto *h = new QHBoxLayout(banda);
    h->setContentsMargins(10, 7, 8, 7);
    h->setSpacing(8);
    h->addWidget(vistaImagen(vistaIcono(Icono::Llave, 18, AppTheme::textoSecundario()), banda));
    h->addWidget(vistaTexto<EtiquetaElidida>(rowText(m_cita, u"tipo_servicio"_s, u"Servicio"_s), 13, 600,
                                             u"servicioCita"_s, banda),
                 1);
    const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(m_cita, u"tipo_nivel_mecanico"_s));
    auto *badge = new QFrame(banda);
    badge->setObjectName(u"mecanicoCita"_s);
    badge->setProperty("nivel", int(NivelMecanico::todos().indexOf(nivel)));
    auto *b = new QHBoxLayout(badge);
    b->setContentsMargins(7, 3, 9, 3);
    b->setSpacing(4);
    b->addWidget(vistaImagen(vistaIcono(nivel.icono(), 15, nivel.colorPrincipal()), badge));
    b->addWidget(vistaTexto(CalendarioDia::textoMecanico(m_cita), 12, 700, u"textoMecanico"_s, badge));
    h->addWidget(badge);
    return banda;
}

QWidget *TarjetaCita::acciones(const AccionesCita &acciones)
{
    auto *zona = new QWidget(this);
    zona->setObjectName(u"accionesCita"_s);
    auto *flujo = new FlujoLayout(zona, 8, 6);
    const Row cita = m_cita;
    auto enlazar = [cita](auto *boton, const std::function<void(const Row &)> &accion) {
        QObject::connect(boton, &QAbstractButton::clicked, boton, [accion, cita] {
            if (accion)
                accion(cita);
        });
    };
    auto *whatsApp = vistaAccion(Icono::Chat, kVerdeWhatsApp, u"WhatsApp + Alarma"_s, u"accionWhatsApp"_s, zona);
    auto *agenda = vistaAccion(Icono::Alarma, kAzulAgenda, u"Agenda y Alarmas"_s, u"accionAgenda"_s, zona);
    auto *orden = vistaAccion(Icono::Reproducir, Qt::white, u"Abrir Orden de Taller"_s, u"accionOrden"_s, zona);
    auto *editar =
        vistaAccionIcono(Icono::Editar, AppTheme::textoSecundario(), u"Editar Cita"_s, u"accionEditar"_s, zona);
    auto *cancelar =
        vistaAccionIcono(Icono::Cancelar, AppTheme::error(), u"Cancelar Cita"_s, u"accionCancelar"_s, zona);
    enlazar(whatsApp, acciones.whatsApp);
    enlazar(agenda, acciones.agenda);
    enlazar(orden, acciones.orden);
    enlazar(editar, acciones.editar);
    enlazar(cancelar, acciones.cancelar);
    for (QWidget *w : std::initializer_list<QWidget *>{whatsApp, agenda, orden, editar, cancelar})
        flujo->addWidget(w);
    return zona;
}

QString TarjetaCita::hojaDeEstilo()
{
    static const QString hoja = [] {
        const QString linea = AppTheme::lineaFina().name();
        QString s = uR"(
QFrame#tarjetaCita { background: white; border: 1px solid %1; border-radius: 16px; }
QFrame#chipHorario { background: %2; border-radius: 10px; }
QLabel#horarioCita { color: %3; }
QLabel#folioCita, QLabel#clienteCita { color: %4; }
QLabel#motoCita, QLabel#servicioCita { color: %5; }
QFrame#bandaServicio { background: %6; border-radius: 10px; }
QFrame#divisorCita { background: %1; border: none; }
QPushButton#accionWhatsApp, QPushButton#accionAgenda, QPushButton#accionOrden {
    min-height: 36px; min-width: 0px; border-radius: 10px; padding: 0px 12px; font-size: 13px; font-weight: 700;
}
QPushButton#accionWhatsApp { background: white; color: %7; border: 1px solid %7; }
QPushButton#accionAgenda { background: white; color: %8; border: 1px solid %8; }
QPushButton#accionWhatsApp:hover, QPushButton#accionAgenda:hover { background: %2; }
QPushButton#accionOrden { background: %3; color: white; border: none; }
QPushButton#accionOrden:hover { background: #0E5A41; }
QToolButton#accionEditar, QToolButton#accionCancelar { border: none; border-radius: 18px; padding: 6px; background: transparent; }
QToolButton#accionEditar:hover, QToolButton#accionCancelar:hover { background: %2; }
)"_s.arg(linea, AppTheme::resaltado().name(), AppTheme::primario().name(), AppTheme::textoSecundario().name(),
         AppTheme::textoPrincipal().name(), AppTheme::superficieSuave().name(), kVerdeWhatsApp.name(),
         kAzulAgenda.name());
        for (const QString &estado : vistaEstados()) {
            const QColor color = CalendarioDia::colorEstado(estado);
            s +=
                u"QLabel#estadoCita[estado=\"%1\"] { color: %2; background: %3; border: 1px solid %2; "
                "border-radius: 8px; padding: 2px 8px; }\n"_s.arg(estado, color.name(), vistaTinte(color, 0.12).name());
        }
        const QList<NivelMecanico> &niveles = NivelMecanico::todos();
        for (int i = 0; i < niveles.size(); ++i) {
            s += u"QFrame#mecanicoCita[nivel=\"%1\"] { background: %2; border-radius: 8px; }\n"
                 "QFrame#mecanicoCita[nivel=\"%1\"] QLabel#textoMecanico { color: %3; }\n"_s.arg(
                     QString::number(i), niveles.at(i).colorFondo().name(), niveles.at(i).colorPrincipal().name());
        }
        return s;
    }();
    return hoja;
}
