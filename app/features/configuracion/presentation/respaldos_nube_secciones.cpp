// The sections of the backup page, built from the screen's state.

#include "features/configuracion/presentation/respaldos_nube_screen.h"

#include "services/google_drive_service.h"
#include "theme/app_theme.h"
#include "widgets/circulo_progreso.h"
#include "widgets/iconos.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Column widths in pixels from which a row is laid out side by side; below them it stacks. In a
// screen 560 wide the column has 516, so the panel row stacks (516 < 560) while the section rows
// (480) and the restore point cards (460) stay in a row.
constexpr int kAnchoPanelEnFila = 560;
constexpr int kAnchoSeccionEnFila = 480;
constexpr int kAnchoTarjetaEnFila = 460;

// Background and border are switched off so that the colour of the card shows through. The
// optional name becomes the object name, by which findChild() can reach the label, as _avance()
// does with "textoEstado".
QLabel *texto(const QString &contenido, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {})
{
    auto *label = new QLabel(contenido, parent);
    label->setWordWrap(true);
    label->setStyleSheet(AppTheme::css(size, weight, color) + u" background: transparent; border: none;"_s);
    if (!nombre.isEmpty())
        label->setObjectName(nombre);
    return label;
}

// A long name without blanks (a file name) must not widen the page: it wraps anywhere.
QLabel *sinAnchoMinimo(QLabel *label)
{
    // With the Ignored policy the layout disregards the width the text would like and gives the
    // label whatever space is left.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The style rule is tied to the object name because QLabel derives from QFrame: a plain QFrame
// rule would also draw the border and background around the labels inside the card. The name
// therefore has to work as a style sheet selector.
QFrame *tarjeta(QWidget *parent, const QString &nombre, const QString &fondo, const QString &borde)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"_s.arg(nombre, fondo,
                                                                                                        borde));
    return card;
}

// The primary look is filled green, the other white with an outline. Both carry a :disabled rule,
// since the fixed colours would otherwise look the same while a job keeps the button off.
QPushButton *boton(const QString &titulo, const QString &nombre, bool primario, QWidget *parent)
{
    auto *b = new QPushButton(titulo, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(42);
    b->setStyleSheet(primario ? u"QPushButton { background: #10B981; color: white; border: none; border-radius: 10px; "
                                "padding: 8px 16px; font-weight: 700; } QPushButton:disabled { background: #6B7280; }"_s
                              : u"QPushButton { background: white; color: #0B4633; border: 1px solid #0B4633; "
                                "border-radius: 10px; padding: 8px 16px; font-weight: 700; } "
                                "QPushButton:disabled { color: #9CA3AF; border-color: #D1D5DB; }"_s);
    return b;
}

QLabel *insignia(const QString &contenido, const QString &nombre, const QString &css, QWidget *parent)
{
    auto *label = new QLabel(contenido, parent);
    label->setObjectName(nombre);
    // The caller's css comes first and must end in a semicolon, or the shared properties appended
    // here would run into its last value.
    label->setStyleSheet(css + u" border-radius: 10px; padding: 3px 10px; font-weight: 700;"_s);
    return label;
}

} // namespace

// Throws away the sections and builds them again from the fields, so callers change the state
// first and then call this. It keeps no record of what changed.
void RespaldosNubeScreen::_render()
{
    // The button lives in the app bar, outside the rebuilt column, so it is updated by hand, and
    // before the early return so that it also holds during a load.
    m_refrescar->setEnabled(!ocupado());
    // While loading, only the waiting view is brought forward. The old sections stay untouched
    // behind it until the load ends and renders again.
    if (_cargando) {
        m_vistas->setCurrentIndex(0);
        return;
    }
    // These point to layouts and a label owned by the sections about to be deleted. They are
    // dropped first so that _ajustarAnchos() cannot reach a dead object; the builders fill them
    // again.
    m_filasAnchas.clear();
    m_tituloPuntos = nullptr;
    m_cabeceraPuntos = nullptr;
    // takeAt() hands over the layout item, so it is deleted here, but that does not delete its
    // widget. The closing stretch is an item without a widget.
    while (QLayoutItem *item = m_columna->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            // Deletion is deferred because this can run inside a signal of a widget being removed:
            // the automatic backup checkbox and the retry button both lead here from their own
            // handlers. Hiding it first keeps the old section from showing until then.
            w->deleteLater();
        }
        delete item;
    }
    // The error is added above the sections, which are still built from the values at hand.
    if (!_errorCarga.isEmpty()) {
        auto *aviso = texto(_errorCarga, 14, 600, AppTheme::error(), m_contenido, u"errorCarga"_s);
        m_columna->addWidget(aviso);
    }
    m_columna->addWidget(_buildPanelNegocio(m_contenido));
    // The status box exists only during a job, which is why _avance() has to cope with not finding
    // its label.
    if (ocupado())
        m_columna->addWidget(_buildEstado(m_contenido));
    m_columna->addWidget(_buildSeccionPuntosNube(m_contenido));
    m_columna->addWidget(_buildSeccionAutomatizacion(m_contenido));
    m_columna->addWidget(_buildSeccionLocal(m_contenido));
    m_columna->addStretch();
    m_vistas->setCurrentIndex(1);
    // Needed after each rebuild, not just on resize: the rows are created side by side and the
    // title of the restore points is created empty, and both get their final form here.
    _ajustarAnchos();
}

void RespaldosNubeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _ajustarAnchos();
}

// Adapts the existing rows to the width without rebuilding anything, so it is cheap enough to run
// on each resize. A window 1000 wide gives min(956, 900) = 900 and the rows sit side by side; one
// 500 wide gives 456, below all three thresholds, and they stack.
void RespaldosNubeScreen::_ajustarAnchos()
{
    const int ancho = qMin(width() - 32 - 12, 900); // the column, inside the page margins and the scroll bar
    for (QBoxLayout *fila : std::as_const(m_filasAnchas)) {
        // Each row carries its own threshold as a dynamic property, set where the row is built. A
        // row added to the list without it would read 0 and stay horizontal.
        const int umbral = fila->property("umbral").toInt();
        fila->setDirection(ancho >= umbral ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
    // Null until the sections have been built for the first time, and a resize can come before
    // that. The title and its header are set together, so testing one covers both.
    if (m_tituloPuntos) {
        const bool ancha = ancho >= kAnchoSeccionEnFila;
        m_tituloPuntos->setText(ancha ? u"Puntos de Restauración en la Nube"_s : u"Puntos de Restauración en Nube"_s);
        m_cabeceraPuntos->setDirection(ancha ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
}

QWidget *RespaldosNubeScreen::_buildPanelNegocio(QWidget *parent)
{
    auto *card = tarjeta(parent, u"panelNegocio"_s, u"#0B4633"_s, u"#0B4633"_s);
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(20, 20, 20, 20);
    v->setSpacing(10);
    auto *badges = new QHBoxLayout;
    // Taken out as an int because it is used twice: as the number and to choose the singular, so 1
    // gives "1 respaldo" and 0 or 2 give "respaldos".
    const int n = int(_respaldos.size());
    badges->addWidget(insignia(u"● Nube Activa (%1 %2)"_s.arg(n).arg(n == 1 ? u"respaldo"_s : u"respaldos"_s),
                               u"insigniaNube"_s, u"color: #A7F3D0; background: rgba(16,185,129,0.25);"_s, card));
    badges->addWidget(insignia(u"ID: "_s + _cloudBackupId, u"insigniaId"_s,
                               u"color: white; background: rgba(255,255,255,0.15);"_s, card));
    badges->addStretch();
    v->addLayout(badges);
    v->addWidget(sinAnchoMinimo(texto(_nombreCarpeta, 20, 800, Qt::white, card, u"nombreCarpeta"_s)));

    auto *fila = new QBoxLayout(QBoxLayout::LeftToRight);
    fila->setProperty("umbral", kAnchoPanelEnFila);
    // Registering the row is what lets _ajustarAnchos() turn it; the list was emptied at the start
    // of _render(), so this has to happen on each build.
    m_filasAnchas << fila;
    auto *bloque = new QVBoxLayout;
    bloque->addWidget(texto(u"Último respaldo en la nube:"_s, 12, 500, QColor(0xA7, 0xF3, 0xD0), card));
    auto *cuando = new QHBoxLayout;
    auto *reloj = new QLabel(card);
    reloj->setPixmap(Iconos::pixmapPorNombre(u"schedule"_s, 18, Qt::white));
    reloj->setStyleSheet(u"background: transparent; border: none;"_s);
    cuando->addWidget(reloj);
    cuando->addWidget(texto(_ultimoRespaldo ? _fecha(*_ultimoRespaldo) : u"Ninguno registrado aún"_s, 15, 700, Qt::white,
                            card, u"ultimoRespaldo"_s),
                      1);
    bloque->addLayout(cuando);
    fila->addLayout(bloque, 1);

    QPushButton *accion = nullptr;
    // The connect button replaces the backup one only when the cloud is unavailable although the
    // credentials are configured. Without credentials the backup button stays, with the reason
    // written below it.
    if (_sinNube && GoogleDriveService::credencialesConfiguradas()) {
        accion = boton(u"Conectar cuenta"_s, u"botonConectar"_s, true, card);
        accion->setIcon(QIcon(Iconos::pixmap(Icono::Nube, 20, Qt::white)));
        connect(accion, &QPushButton::clicked, this, [this] { _conectarCuenta(); });
    } else {
        accion = boton(_subiendo ? u"Subiendo..."_s : u"Respaldar Ahora"_s, u"botonRespaldarAhora"_s, true, card);
        accion->setIcon(QIcon(Iconos::pixmap(_subiendo ? Icono::RelojArena : Icono::SubirNube, 20, Qt::white)));
        connect(accion, &QPushButton::clicked, this, [this] { _crearRespaldoNubeAhora(); });
    }
    accion->setEnabled(!ocupado());
    fila->addWidget(accion, 0, Qt::AlignBottom);
    v->addLayout(fila);
    // In this state _errorLista holds the reason given by motivoSinNube(), not a listing failure,
    // so it is shown here and the list section leaves it out.
    if (_sinNube)
        v->addWidget(texto(_errorLista, 12, 500, QColor(0xFD, 0xE6, 0x8A), card, u"motivoSinNube"_s));
    return card;
}

QWidget *RespaldosNubeScreen::_buildEstado(QWidget *parent)
{
    auto *card = tarjeta(parent, u"cajaEstado"_s, u"#ECFDF5"_s, u"#A7F3D0"_s);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(16, 12, 16, 12);
    h->addWidget(new CirculoProgreso(20, card));
    // The text is put together as in _avance(), which later rewrites this label after finding it
    // by its name. Name and format have to be changed in both places, or the text would jump at
    // the first progress step.
    h->addWidget(texto(_mensajeEstado + (_porcentaje >= 0 ? u" (%1 %)"_s.arg(_porcentaje) : QString()), 13, 600,
                       QColor(0x06, 0x5F, 0x46), card, u"textoEstado"_s),
                 1);
    return card;
}

// Shows the header and then one of three bodies: the error card, the empty card or one card per
// restore point. The first two return early.
QWidget *RespaldosNubeScreen::_buildSeccionPuntosNube(QWidget *parent)
{
    auto *seccion = new QWidget(parent);
    seccion->setObjectName(u"seccionPuntos"_s);
    auto *v = new QVBoxLayout(seccion);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // The same formula as in _ajustarAnchos(), so the header starts in the direction that the
    // later call will confirm.
    const int ancho = qMin(width() - 32 - 12, 900); // the column, inside the page margins and the scroll bar
    const bool ancha = ancho >= kAnchoSeccionEnFila;
    auto *cabecera = new QBoxLayout(ancha ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_cabeceraPuntos = cabecera;
    // Created empty on purpose: _ajustarAnchos() writes the long or the short title according to
    // the width.
    m_tituloPuntos = texto(QString(), 17, 800, AppTheme::textoPrincipal(), seccion, u"tituloPuntos"_s);
    cabecera->addWidget(m_tituloPuntos, 1);
    cabecera->addWidget(insignia(u"Puntos disponibles: %1"_s.arg(_respaldos.size()), u"insigniaPuntos"_s,
                                 u"color: #065F46; background: #D1FAE5;"_s, seccion),
                        0, Qt::AlignLeft | Qt::AlignVCenter);
    v->addLayout(cabecera);

    // Without a cloud the reason is already in the business panel, so this card is skipped. The
    // list was emptied in that case, and the section goes on to the empty card.
    if (!_errorLista.isEmpty() && !_sinNube) {
        // A failed listing is told as such, not as an empty folder.
        auto *card = tarjeta(seccion, u"tarjetaErrorLista"_s, u"#FEF2F2"_s, u"#FECACA"_s);
        auto *cv = new QVBoxLayout(card);
        cv->setContentsMargins(20, 20, 20, 20);
        cv->addWidget(texto(u"No se pudo leer la carpeta de la nube"_s, 15, 800, QColor(0x99, 0x1B, 0x1B), card));
        cv->addWidget(texto(_errorLista, 13, 500, QColor(0x7F, 0x1D, 0x1D), card, u"textoErrorLista"_s));
        auto *reintentar = boton(u"Reintentar"_s, u"botonReintentar"_s, false, card);
        reintentar->setEnabled(!ocupado());
        connect(reintentar, &QPushButton::clicked, this, [this] { _cargarDatos(); });
        cv->addWidget(reintentar, 0, Qt::AlignLeft);
        v->addWidget(card);
        return seccion;
    }
    if (_respaldos.isEmpty()) {
        auto *card = tarjeta(seccion, u"tarjetaSinRespaldos"_s, u"white"_s, AppTheme::lineaFina().name());
        auto *cv = new QVBoxLayout(card);
        cv->setContentsMargins(24, 24, 24, 24);
        auto *icono = new QLabel(card);
        icono->setPixmap(Iconos::pixmap(Icono::SinNube, 40, AppTheme::textoSugerencia()));
        icono->setStyleSheet(u"background: transparent; border: none;"_s);
        cv->addWidget(icono, 0, Qt::AlignHCenter);
        auto *titulo = texto(u"Aún no hay respaldos en la carpeta de tu negocio"_s, 15, 700, AppTheme::textoPrincipal(),
                             card, u"textoSinRespaldos"_s);
        titulo->setAlignment(Qt::AlignHCenter);
        cv->addWidget(titulo);
        auto *ayuda = texto(u"Haz clic en \"Respaldar Ahora\" o realiza un corte de caja para generar el primer punto de "
                            "restauración."_s,
                            13, 500, AppTheme::textoSecundario(), card);
        ayuda->setAlignment(Qt::AlignHCenter);
        cv->addWidget(ayuda);
        v->addWidget(card);
        return seccion;
    }
    // Cards follow the order of the list, and the position alone decides which one is marked as
    // the most recent. The list therefore has to arrive newest first; nothing is sorted here.
    for (int i = 0; i < _respaldos.size(); ++i)
        v->addWidget(_buildTarjetaPunto(_respaldos[i], i, seccion));
    return seccion;
}

QWidget *RespaldosNubeScreen::_buildTarjetaPunto(const GoogleDriveFileModel &archivo, int indice, QWidget *parent)
{
    // Index 0 gets the green card, the verified icon and the filled button. Object names count
    // from 0 and the visible labels from 1, so "tarjetaPunto1" shows "PUNTO #2".
    const bool reciente = indice == 0;
    auto *card = tarjeta(parent, u"tarjetaPunto%1"_s.arg(indice), reciente ? u"#F0FDF4"_s : u"white"_s,
                         reciente ? u"#22C55E"_s : AppTheme::lineaFina().name());
    auto *fila = new QBoxLayout(QBoxLayout::LeftToRight, card);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(12);
    fila->setProperty("umbral", kAnchoTarjetaEnFila);
    m_filasAnchas << fila;
    auto *icono = new QLabel(card);
    icono->setPixmap(Iconos::pixmap(reciente ? Icono::Verificado : Icono::Historial, 28,
                                    reciente ? QColor(0x16, 0xA3, 0x4A) : AppTheme::textoSecundario()));
    icono->setStyleSheet(u"background: transparent; border: none;"_s);
    fila->addWidget(icono, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *cabeza = new QHBoxLayout;
    auto *etiqueta = texto(reciente ? u"🟢 PUNTO #1 (MÁS RECIENTE)"_s : u"⚪ PUNTO #%1"_s.arg(indice + 1), 11, 800,
                           reciente ? QColor(0x15, 0x80, 0x3D) : AppTheme::textoSecundario(), card, u"etiquetaPunto"_s);
    // texto() turns wrapping on; here it is turned off so that the short label stays on one line
    // next to the size.
    etiqueta->setWordWrap(false);
    cabeza->addWidget(etiqueta);
    cabeza->addStretch();
    cabeza->addWidget(texto(archivo.sizeHuman(), 11, 700, AppTheme::textoSecundario(), card, u"tamanoPunto"_s));
    textos->addLayout(cabeza);
    // Works on a copy, because the marks are only for display: "corte_05" gets an invisible
    // zero-width space after the underscore, while the restore and its question keep using the
    // real name.
    QString nombreCortable = archivo.name;
    nombreCortable.replace(u'_', u"_\u200B"_s); // a file name may wrap after each underscore
    textos->addWidget(sinAnchoMinimo(texto(nombreCortable, 14, 700, AppTheme::textoPrincipal(), card, u"nombrePunto"_s)));
    textos->addWidget(texto(u"📅 "_s + _fecha(archivo.createdTime.toLocalTime()), 12, 500, AppTheme::textoSecundario(),
                            card, u"fechaPunto"_s));
    // The description may be absent or present but empty; both leave the line out, so the card has
    // no blank gap.
    if (archivo.description && !archivo.description->isEmpty())
        textos->addWidget(
            sinAnchoMinimo(texto(*archivo.description, 12, 500, AppTheme::textoSecundario(), card, u"descripcionPunto"_s)));
    fila->addLayout(textos, 1);
    auto *restaurar = boton(u"Restaurar Respaldo"_s, u"botonRestaurarPunto"_s, reciente, card);
    restaurar->setIcon(QIcon(Iconos::pixmapPorNombre(u"restore"_s, 18, reciente ? Qt::white : AppTheme::primario())));
    restaurar->setEnabled(!ocupado());
    // The file is captured by value. The parameter refers to an element of _respaldos, and a
    // reload replaces that list while this button can still exist.
    connect(restaurar, &QPushButton::clicked, this, [this, archivo] { _confirmarYRestaurar(archivo); });
    fila->addWidget(restaurar, 0, Qt::AlignVCenter);
    return card;
}

QWidget *RespaldosNubeScreen::_buildSeccionAutomatizacion(QWidget *parent)
{
    auto *card = tarjeta(parent, u"seccionAutomatizacion"_s, u"white"_s, AppTheme::lineaFina().name());
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(20, 18, 20, 18);
    v->addWidget(texto(u"Automatización y Corte de Caja"_s, 17, 800, AppTheme::textoPrincipal(), card));
    auto *fila = new QHBoxLayout;
    auto *textos = new QVBoxLayout;
    textos->addWidget(texto(u"Respaldar en la nube automáticamente al hacer Corte de Caja"_s, 14, 700,
                            AppTheme::textoPrincipal(), card));
    textos->addWidget(texto(u"Cada vez que tú o tu cajero cierren el turno o hagan corte de caja diario, Ravelto subirá "
                            "la base de datos a la Nube sin fricción."_s,
                            12, 500, AppTheme::textoSecundario(), card));
    fila->addLayout(textos, 1);
    auto *interruptor = new QCheckBox(card);
    interruptor->setObjectName(u"interruptorAutoCorte"_s);
    // Set before the signal is connected. The other way round, building the page with the option
    // on would fire toggled, save the setting and render again from within the build.
    interruptor->setChecked(_autoRespaldoCorte);
    interruptor->setCursor(Qt::PointingHandCursor);
    // A radius of 12 is half the height of 24, which rounds the ends completely and gives the box
    // the look of a switch. The checked state differs only in colour.
    interruptor->setStyleSheet(u"QCheckBox::indicator { width: 44px; height: 24px; border-radius: 12px; "
                               "background: #D1D5DB; } QCheckBox::indicator:checked { background: #10B981; }"_s);
    // _setAutoRespaldo() ends in _render(), so the checkbox is replaced after each click and the
    // new one shows the value that was really saved.
    connect(interruptor, &QCheckBox::toggled, this, [this](bool activo) { _setAutoRespaldo(activo); });
    fila->addWidget(interruptor, 0, Qt::AlignVCenter);
    v->addLayout(fila);
    return card;
}

// Depends on the busy state but not on _sinNube, so export and restore from a file stay available
// without a cloud account.
QWidget *RespaldosNubeScreen::_buildSeccionLocal(QWidget *parent)
{
    auto *card = tarjeta(parent, u"seccionLocal"_s, u"white"_s, AppTheme::lineaFina().name());
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(10);
    v->addWidget(texto(u"Respaldo Local Fuera de Línea (Memoria USB o Disco)"_s, 17, 800, AppTheme::textoPrincipal(), card));
    v->addWidget(texto(u"Si necesitas llevarte una copia física en un pendrive o no tienes internet en la sucursal, "
                       "puedes exportar o restaurar archivos .ravelto directamente."_s,
                       13, 500, AppTheme::textoSecundario(), card));
    auto *fila = new QBoxLayout(QBoxLayout::LeftToRight);
    fila->setProperty("umbral", kAnchoSeccionEnFila);
    m_filasAnchas << fila;
    auto *exportar = boton(u"Exportar a USB (.ravelto)"_s, u"botonExportar"_s, false, card);
    exportar->setIcon(QIcon(Iconos::pixmap(Icono::Descargar, 18, AppTheme::primario())));
    exportar->setEnabled(!ocupado());
    connect(exportar, &QPushButton::clicked, this, [this] { _exportarRespaldoLocal(); });
    auto *restaurar = boton(u"Restaurar desde Archivo"_s, u"botonRestaurarArchivo"_s, false, card);
    restaurar->setIcon(QIcon(Iconos::pixmapPorNombre(u"upload_file"_s, 18, AppTheme::primario())));
    restaurar->setEnabled(!ocupado());
    connect(restaurar, &QPushButton::clicked, this, [this] { _restaurarDesdeArchivoLocal(); });
    // Equal stretch factors share the width evenly between both buttons while the row is
    // horizontal.
    fila->addWidget(exportar, 1);
    fila->addWidget(restaurar, 1);
    v->addLayout(fila);
    return card;
}
