#include "features/servicios/presentation/orden_servicio_form_screen.h"

#include "core/database/catalogo/catalogo_types.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/utils/dinero.h"
#include "core/utils/formato_mx.h"
#include "core/utils/imagen_foto.h"
#include "core/utils/numero_texto.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/pulsable.h"
#include "core/widgets/selector_fecha.h"
#include "core/widgets/snack_bar.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/widgets/agregar_fotos.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/tienda_pos/services/ticket_printer_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kFormaMorado(0x7C, 0x3A, 0xED);
const QColor kFormaAmbar(0xD9, 0x77, 0x06);
const QColor kFormaAzul(0x25, 0x63, 0xEB);
const QColor kFormaRojoFondo(0xFE, 0xE2, 0xE2);
const QColor kFormaRojoTexto(0x99, 0x1B, 0x1B);
const QColor kFormaVerdeFondo(0xDC, 0xFC, 0xE7);
const QColor kFormaVerdeTexto(0x16, 0x65, 0x34);

// A label coloured by its own sheet.
QLabel *formaTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent, bool wrap = true)
{
    auto *label = new EtiquetaMedida(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(wrap);
    return label;
}

// A label coloured by its palette, not a style sheet of its own: an order's line rows hold
// many labels and must open at once.
QLabel *formaTextoFila(const QString &text, double size, int weight, const QColor &color, QWidget *parent,
                       bool wrap = true)
{
    auto *label = new EtiquetaMedida(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(wrap);
    return label;
}

QPushButton *formaBotonPequeno(const QString &text, Icono icono, const QString &nombre, QWidget *parent)
{
    auto *boton = new QPushButton(text, parent);
    boton->setObjectName(nombre);
    boton->setProperty("variante", u"outlined"_s);
    boton->setIcon(Iconos::icon(icono, 16, AppTheme::primario()));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setStyleSheet(u"QPushButton { min-height: 32px; padding: 0px 12px; font-size: 13px; }"_s);
    return boton;
}

void formaVaciar(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *child = item->layout())
            formaVaciar(child);
        delete item;
    }
}

// The kind icon of a line on its tinted tile, drawn once for all the rows of that kind.
QPixmap formaBaldosaFila(Icono icono, const QColor &color)
{
    constexpr int kLado = 36;
    QPixmap pixmap(kLado * 2, kLado * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tinte = color;
    tinte.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tinte);
    painter.drawRoundedRect(QRectF(0, 0, kLado, kLado), 10, 10);
    const QPixmap glifo = Iconos::pixmap(icono, 18, color);
    const QSizeF tam = glifo.deviceIndependentSize();
    painter.drawPixmap(QPointF((kLado - tam.width()) / 2, (kLado - tam.height()) / 2), glifo);
    return pixmap;
}

// A line row that paints its kind tile itself: one widget less to build, polish and lay
// out for each of an order's lines. The tile keeps its fixed place in the row's layout.
class FormaFilaPartida : public QFrame {
public:
    FormaFilaPartida(const QPixmap &baldosa, QWidget *parent) : QFrame(parent), m_baldosa(baldosa) {}

    // The tile's place, owned by the row's layout once added.
    QSpacerItem *lugarBaldosa() { return m_lugar; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        // Scaled smoothly to the screen's density once, as a label draws it.
        const qreal densidad = devicePixelRatio();
        if (m_densidad != densidad) {
            m_densidad = densidad;
            const QSize tam = (m_baldosa.deviceIndependentSize() * densidad).toSize();
            m_pintada = m_baldosa.size() == tam ? m_baldosa
                                                : m_baldosa.scaled(tam, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_pintada.setDevicePixelRatio(densidad);
        }
        QPainter painter(this);
        painter.drawPixmap(m_lugar->geometry().topLeft(), m_pintada);
    }

private:
    QPixmap m_baldosa;
    QPixmap m_pintada;
    qreal m_densidad = 0;
    // The tile and the row's spacing after it: a layout adds no spacing beside a spacer.
    QSpacerItem *m_lugar = new QSpacerItem(36 + 10, 36, QSizePolicy::Fixed, QSizePolicy::Fixed);
};

QLabel *formaTextoCampo(const QString &text, QWidget *parent)
{
    return formaTexto(text, 13, 600, AppTheme::textoPrincipal(), parent);
}

// The motorcycle registration of the customer's block.
class FormaRegistrarMotoDialog : public DialogoSuperpuesto {
public:
    using Guardar =
        std::function<bool(const QString &modelo, const QString &placas, const QString &anio, const QString &color)>;

    FormaRegistrarMotoDialog(QWidget *parent, Guardar guardar)
        : DialogoSuperpuesto(parent), m_guardar(std::move(guardar))
    {
        setObjectName(u"registrarMotoDialog"_s);
        panel()->setObjectName(u"panelRegistrarMoto"_s);
        panel()->setStyleSheet(u"QFrame#panelRegistrarMoto { background: white; border-radius: 20px; }"_s);
        auto *column = new QVBoxLayout(panel());
        column->setContentsMargins(22, 20, 22, 18);
        column->setSpacing(12);
        column->addWidget(formaTexto(u"Registrar Motocicleta"_s, 18, 700, AppTheme::primario(), panel()));
        m_modelo = new CampoFormulario(u"Marca y Modelo *"_s, u"Ej. Italika FT150"_s, Icono::Moto, panel());
        m_modelo->setObjectName(u"campoMotoModelo"_s);
        m_placas = new CampoFormulario(u"Placas"_s, u"Ej. ABC-12"_s, Icono::Credencial, panel());
        m_placas->setObjectName(u"campoMotoPlacas"_s);
        m_anio = new CampoFormulario(u"Año"_s, QString(), Icono::Calendario, panel());
        m_anio->setObjectName(u"campoMotoAnio"_s);
        m_anio->setText(QString::number(Clock::today().year()));
        m_anio->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
        m_color = new CampoFormulario(u"Color"_s, u"Ej. Rojo / Negro"_s, Icono::Paleta, panel());
        m_color->setObjectName(u"campoMotoColor"_s);
        column->addWidget(m_modelo);
        auto *par = new QHBoxLayout;
        par->setSpacing(12);
        par->addWidget(m_placas, 1);
        par->addWidget(m_anio, 1);
        column->addLayout(par);
        column->addWidget(m_color);
        m_error = formaTexto(QString(), 12, 500, AppTheme::error(), panel());
        m_error->setObjectName(u"errorMoto"_s);
        m_error->hide();
        column->addWidget(m_error);
        auto *botones = new QHBoxLayout;
        botones->addStretch(1);
        auto *cancelar = new QPushButton(u"Cancelar"_s, panel());
        cancelar->setObjectName(u"btnCancelarMoto"_s);
        cancelar->setProperty("variante", u"texto"_s);
        auto *guardarBtn = new QPushButton(u"Guardar"_s, panel());
        guardarBtn->setObjectName(u"btnGuardarMoto"_s);
        botones->addWidget(cancelar);
        botones->addWidget(guardarBtn);
        column->addLayout(botones);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(guardarBtn, &QPushButton::clicked, this, [this] {
            // A blank model is refused in place, without a message.
            if (m_modelo->text().trimmed().isEmpty())
                return;
            if (m_guardar(m_modelo->text(), m_placas->text(), m_anio->text(), m_color->text()))
                accept();
        });
        m_modelo->editor()->setFocus();
    }

    void setGuardar(Guardar guardar) { m_guardar = std::move(guardar); }

    void mostrarError(const QString &text)
    {
        m_error->setText(text);
        m_error->show();
        recolocar();
    }

protected:
    QRect geometriaPanel(const QSize &area) const override { return centradoSegunContenido(area, 460, 16); }

private:
    Guardar m_guardar;
    CampoFormulario *m_modelo = nullptr;
    CampoFormulario *m_placas = nullptr;
    CampoFormulario *m_anio = nullptr;
    CampoFormulario *m_color = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace

OrdenServicioFormScreen::OrdenServicioFormScreen(const std::optional<Row> &orden,
                                                 const std::optional<Row> &datosIniciales, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"ordenServicioFormScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#ordenServicioFormScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));

    m_estado.iniciar(DatabaseHelper::instance(), orden, datosIniciales);
    const bool editando = m_estado.editando();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new AppBar(editando ? u"Editar Orden"_s : u"Nueva Orden"_s, this);
    m_appBar->setBackVisible(true);
    m_folio = formaTexto(u"Folio: "_s + m_estado.folio, 13, 700, AppTheme::secundario(), m_appBar, false);
    m_folio->setObjectName(u"etiquetaFolio"_s);
    m_appBar->addAction(m_folio);
    BotonProgreso *barra = crearBotonGuardar(editando ? u"Actualizar"_s : u"Guardar"_s, u"btnGuardarBarra"_s, m_appBar);
    barra->setIcon(Iconos::icon(Icono::Palomita, 18, Qt::white));
    barra->setStyleSheet(
        u"QPushButton { min-height: 38px; border-radius: 19px; padding: 0px 16px; font-size: 14px; }"_s);
    m_appBar->addAction(barra);
    outer->addWidget(m_appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollOrdenForm"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(m_scroll);
    pagina->setObjectName(u"fondoOrdenForm"_s);
    pagina->setStyleSheet(u"#fondoOrdenForm { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *centro = new QHBoxLayout(pagina);
    centro->setContentsMargins(16, 16, 16, 24);
    m_columna = new QWidget(pagina);
    m_columna->setMaximumWidth(kMaximoAncho);
    centro->addWidget(m_columna);
    m_scroll->setWidget(pagina);
    outer->addWidget(m_scroll, 1);

    auto *column = new QVBoxLayout(m_columna);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_aviso = formaTexto(QString(), 13, 600, kFormaRojoTexto, m_columna);
    m_aviso->setObjectName(u"avisoCarga"_s);
    m_aviso->setStyleSheet(u"color: %1; background: %2; border-radius: 12px; padding: 12px 14px;"_s.arg(
        kFormaRojoTexto.name(), kFormaRojoFondo.name()));
    m_aviso->setVisible(!m_estado.errorInicio().isEmpty());
    m_aviso->setText(u"No se pudo cargar la orden: "_s + m_estado.errorInicio() +
                     u" Ciérrala y vuelve a abrirla antes de guardar."_s);
    column->addWidget(m_aviso);
    column->addWidget(_buildClienteMotoSection());
    column->addWidget(_buildChecklistSection());
    column->addWidget(_buildDiagnosticoSection());
    column->addWidget(_buildPartidasSection());
    column->addWidget(_buildFinancieroSection());

    m_fotos = new MiniaturasEvidenciasWidget(
        u"FOTOS Y EVIDENCIAS DE RECEPCIÓN"_s,
        u"Miniaturas del vehículo en recepción (golpes, raspones o piezas rotas). Toca cualquier miniatura para "
        "verla en pantalla completa con zoom."_s,
        true, m_columna);
    connect(m_fotos, &MiniaturasEvidenciasWidget::agregarPedido, this, &OrdenServicioFormScreen::_agregarFotos);
    connect(m_fotos, &MiniaturasEvidenciasWidget::eliminarPedido, this, [this](int indice) {
        m_estado.quitarFoto(indice);
        pintarFotos();
    });
    column->addWidget(m_fotos);

    BotonProgreso *pie = crearBotonGuardar(editando ? u"Actualizar Orden de Trabajo"_s : u"Guardar Orden de Trabajo"_s,
                                           u"btnGuardar"_s, m_columna);
    pie->setMinimumHeight(52);
    column->addWidget(pie);
    column->addStretch(1);

    pintarCliente();
    pintarMecanicos();
    pintarCombustible();
    pintarFecha();
    pintarPartidas();
    pintarFotos();
    for (BotonProgreso *boton : std::as_const(m_botonesGuardar))
        boton->setEnabled(m_estado.errorInicio().isEmpty());
}

void OrdenServicioFormScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    colocar();
    if (!m_estado.errorInicio().isEmpty() && !m_errorMostrado) {
        m_errorMostrado = true;
        QTimer::singleShot(0, this,
                           [this] { avisarError(u"No se pudo cargar la orden: "_s + m_estado.errorInicio()); });
    }
}

void OrdenServicioFormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
}

void OrdenServicioFormScreen::colocar()
{
    // The card's inner width: the column less the page and card margins.
    const int columna = qMin(kMaximoAncho, width() - 32);
    const int interior = columna - 40;
    const bool kmAlLado = interior > kAnchoKmMecanicos;
    m_filaKm->setDirection(kmAlLado ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (kmAlLado)
        m_campoKm->setFixedWidth(170);
    else {
        m_campoKm->setMinimumWidth(0);
        m_campoKm->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const bool pares = interior > kAnchoPares;
    m_filaEstado->setDirection(pares ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_filaAnticipo->setDirection(pares ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_encabezadoPartidas->setDirection(interior > kAnchoBotonesPartidas ? QBoxLayout::LeftToRight
                                                                        : QBoxLayout::TopToBottom);
}

BotonProgreso *OrdenServicioFormScreen::crearBotonGuardar(const QString &textoBoton, const QString &nombre,
                                                          QWidget *parent)
{
    auto *boton = new BotonProgreso(textoBoton, parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    connect(boton, &QPushButton::clicked, this, &OrdenServicioFormScreen::_guardarOrden);
    m_botonesGuardar.append(boton);
    return boton;
}

void OrdenServicioFormScreen::setGuardando(bool guardando)
{
    m_guardando = guardando;
    for (BotonProgreso *boton : std::as_const(m_botonesGuardar)) {
        if (boton->objectName() == u"btnGuardarBarra"_s)
            boton->setIcon(guardando ? QIcon() : Iconos::icon(Icono::Palomita, 18, Qt::white));
        boton->setBusy(guardando);
    }
}

void OrdenServicioFormScreen::avisarError(const QString &textoError)
{
    SnackBar::show(this, textoError, AppTheme::error());
}

QFrame *OrdenServicioFormScreen::tarjeta(const QString &titulo, Icono icono, QWidget *accion, QVBoxLayout **cuerpo)
{
    auto *card = new QFrame(m_columna);
    card->setProperty("tarjeta", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(Iconos::baldosa(icono, 18, AppTheme::primario(), 34, 10, card));
    auto *title = new EtiquetaElidida(titulo, card);
    title->setObjectName(u"tituloSeccion"_s);
    title->setFont(AppTheme::fuente(13, 800, 0.8));
    title->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::primario().name()));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    if (accion) {
        accion->setParent(card);
        header->addWidget(accion);
    }
    column->addLayout(header);
    *cuerpo = column;
    return card;
}

// ---- Customer and motorcycle ----

QFrame *OrdenServicioFormScreen::_buildClienteMotoSection()
{
    m_btnCliente = formaBotonPequeno(u"Buscar Cliente"_s, Icono::Buscar, u"btnSeleccionarCliente"_s, this);
    connect(m_btnCliente, &QPushButton::clicked, this, &OrdenServicioFormScreen::_seleccionarCliente);
    m_tarjetaCliente = tarjeta(u"CLIENTE Y MOTOCICLETA"_s, Icono::Persona, m_btnCliente, &m_clienteCuerpo);
    m_tarjetaCliente->setObjectName(u"tarjetaCliente"_s);
    auto *contenido = new QWidget(m_tarjetaCliente);
    contenido->setObjectName(u"contenidoCliente"_s);
    auto *layout = new QVBoxLayout(contenido);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_clienteCuerpo->addWidget(contenido);
    m_clienteCuerpo = layout;
    return m_tarjetaCliente;
}

void OrdenServicioFormScreen::pintarCliente()
{
    formaVaciar(m_clienteCuerpo);
    QWidget *padre = m_clienteCuerpo->parentWidget();
    const std::optional<Row> &cliente = m_estado.cliente();
    m_btnCliente->setText(cliente ? u"Cambiar"_s : u"Buscar Cliente"_s);

    if (!cliente) {
        auto *panel = new Pulsable([this] { _seleccionarCliente(); }, padre);
        panel->setObjectName(u"panelSeleccionarCliente"_s);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setStyleSheet(
            u"#panelSeleccionarCliente { background: %1; border: 1px dashed %2; border-radius: 14px; }"_s.arg(
                AppTheme::verdeClaro().name(), AppTheme::menta().name()));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        row->addWidget(Iconos::baldosa(Icono::AgregarPersona, 20, AppTheme::primario(), 40, 12, panel));
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(formaTexto(u"Seleccionar Cliente *"_s, 15, 700, AppTheme::textoPrincipal(), panel));
        textos->addWidget(formaTexto(u"Toca para buscar en el directorio o dar de alta"_s, 12, 400,
                                     AppTheme::textoSecundario(), panel));
        row->addLayout(textos, 1);
        row->addWidget(Iconos::etiqueta(Icono::Chevron, 22, AppTheme::textoSecundario(), panel));
        m_clienteCuerpo->addWidget(panel);
        return;
    }

    auto *panel = new QFrame(padre);
    panel->setObjectName(u"panelCliente"_s);
    panel->setStyleSheet(
        u"#panelCliente { background: %1; border-radius: 14px; }"_s.arg(AppTheme::superficieSuave().name()));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(Iconos::baldosa(Icono::Persona, 20, AppTheme::primario(), 40, 12, panel));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = formaTexto(rowText(*cliente, u"nombre"_s, u"Cliente"_s), 15, 700, AppTheme::textoPrincipal(), panel);
    nombre->setObjectName(u"etiquetaCliente"_s);
    textos->addWidget(nombre);
    const QString telefono = rowText(*cliente, u"telefono"_s).trimmed();
    if (!telefono.isEmpty())
        textos->addWidget(formaTexto(u"Tel: "_s + telefono, 12, 400, AppTheme::textoSecundario(), panel));
    row->addLayout(textos, 1);
    m_clienteCuerpo->addWidget(panel);

    auto *filaMoto = new QHBoxLayout;
    filaMoto->addWidget(formaTextoCampo(u"Motocicleta del Cliente:"_s, padre), 1);
    auto *nueva = formaBotonPequeno(u"Nueva Moto"_s, Icono::Agregar, u"btnNuevaMoto"_s, padre);
    connect(nueva, &QPushButton::clicked, this, &OrdenServicioFormScreen::_agregarNuevaMoto);
    filaMoto->addWidget(nueva);
    m_clienteCuerpo->addLayout(filaMoto);

    const QList<EntradaMoto> entradas = m_estado.entradasMoto();
    if (!m_estado.errorMotos().isEmpty()) {
        auto *error = formaTexto(m_estado.errorMotos(), 13, 500, AppTheme::error(), padre);
        error->setObjectName(u"errorMotos"_s);
        m_clienteCuerpo->addWidget(error);
    } else if (entradas.isEmpty()) {
        auto *vacio = formaTexto(u"Este cliente no tiene motocicletas registradas."_s, 13, 400,
                                 AppTheme::textoSecundario(), padre);
        vacio->setObjectName(u"textoSinMotos"_s);
        m_clienteCuerpo->addWidget(vacio);
    }
    if (!entradas.isEmpty()) {
        auto *combo = new QComboBox(padre);
        combo->setObjectName(u"comboMoto"_s);
        combo->setPlaceholderText(u"Seleccionar motocicleta"_s);
        const std::optional<qint64> actual =
            m_estado.moto() ? Catalogo::idPositivo(m_estado.moto()->value(u"id"_s)) : std::nullopt;
        int indice = -1;
        for (const EntradaMoto &entrada : entradas) {
            combo->addItem(entrada.texto, entrada.id);
            if (entrada.ausente)
                combo->setItemData(combo->count() - 1, AppTheme::error(), Qt::ForegroundRole);
            if (actual && *actual == entrada.id)
                indice = combo->count() - 1;
        }
        combo->setCurrentIndex(indice);
        connect(combo, &QComboBox::activated, this, [this, combo](int i) {
            m_estado.elegirMoto(combo->itemData(i).toLongLong());
            m_kilometraje->setText(m_estado.kilometraje);
            QTimer::singleShot(0, this, [this] { pintarCliente(); });
        });
        m_clienteCuerpo->addWidget(combo);
    }

    const std::optional<Row> &moto = m_estado.moto();
    if (!moto)
        return;
    auto *ficha = new QFrame(padre);
    ficha->setObjectName(u"fichaMoto"_s);
    ficha->setStyleSheet(u"#fichaMoto { background: white; border: 1px solid %1; border-radius: 14px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(ficha);
    fila->setContentsMargins(12, 12, 12, 12);
    fila->setSpacing(14);
    const QString modelo = rowText(*moto, u"marca_modelo"_s, u"Motocicleta"_s);
    const QVariant placasValor = moto->value(u"placas"_s);
    const bool conPlacas = placasValor.isValid() && !placasValor.isNull();
    const QString foto = rowText(*moto, u"foto_base64"_s).trimmed();
    // Read as the gallery reads it (a data-URI prefix or line breaks are no broken photo).
    QPixmap imagen;
    if (const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(foto))
        imagen.loadFromData(*bytes);
    if (!imagen.isNull()) {
        auto *marco = new Pulsable(
            [this, foto, modelo, conPlacas, placasValor] {
                GaleriaFotosDialog::show(
                    this, {foto}, modelo + u" ("_s + (conPlacas ? placasValor.toString() : u"Sin Placas"_s) + u")"_s);
            },
            ficha);
        marco->setObjectName(u"fotoMoto"_s);
        marco->setCursor(Qt::PointingHandCursor);
        marco->setFixedSize(72, 72);
        auto *l = new QLabel(marco);
        l->setGeometry(0, 0, 72, 72);
        const QPixmap cubierta = imagen.scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        l->setPixmap(cubierta.copy((cubierta.width() - 72) / 2, (cubierta.height() - 72) / 2, 72, 72));
        fila->addWidget(marco);
    } else {
        fila->addWidget(Iconos::baldosa(Icono::Moto, 30, AppTheme::primario(), 72, 14, ficha));
    }
    auto *datos = new QVBoxLayout;
    datos->setSpacing(6);
    auto *titulo = formaTexto(modelo, 15, 700, AppTheme::textoPrincipal(), ficha);
    titulo->setObjectName(u"etiquetaMotoModelo"_s);
    datos->addWidget(titulo);
    auto *placa = formaTexto(conPlacas ? placasValor.toString().toUpper() : u"SIN PLACAS"_s, 12, 800,
                             AppTheme::textoPrincipal(), ficha, false);
    placa->setObjectName(u"placaMoto"_s);
    placa->setStyleSheet(
        u"color: %1; background: #FEF3C7; border: 1px solid #F59E0B; border-radius: 6px; padding: 2px 8px;"_s.arg(
            AppTheme::textoPrincipal().name()));
    auto *filaPlaca = new QHBoxLayout;
    filaPlaca->addWidget(placa);
    QStringList extras;
    const QString color = rowText(*moto, u"color"_s).trimmed();
    if (!color.isEmpty())
        extras << u"Color: "_s + color;
    const QString anio = rowText(*moto, u"anio"_s).trimmed();
    if (!anio.isEmpty())
        extras << u"• Mod. "_s + anio;
    if (!extras.isEmpty())
        filaPlaca->addWidget(formaTexto(extras.join(u"  "_s), 12, 400, AppTheme::textoSecundario(), ficha), 1);
    else
        filaPlaca->addStretch(1);
    datos->addLayout(filaPlaca);
    const bool ausente = !entradas.isEmpty() && std::any_of(entradas.cbegin(), entradas.cend(),
                                                            [](const EntradaMoto &e) { return e.ausente; });
    if (ausente) {
        auto *aviso = formaTexto(u"Esta moto ya no está entre las del cliente; la orden la conserva."_s, 12, 500,
                                 AppTheme::error(), ficha);
        aviso->setObjectName(u"avisoMotoAusente"_s);
        datos->addWidget(aviso);
    }
    fila->addLayout(datos, 1);
    m_clienteCuerpo->addWidget(ficha);
}

void OrdenServicioFormScreen::_seleccionarCliente()
{
    PageStack *pila = PageStack::of(this);
    if (!pila)
        return;
    pila->push(new ClientesListScreen(true), this, [this](const QVariant &resultado) {
        if (!resultado.isValid() || resultado.isNull())
            return;
        try {
            m_estado.seleccionarCliente(DatabaseHelper::instance(), resultado.toMap());
        } catch (const std::exception &error) {
            avisarError(mensajeParaUsuario(error, u"No se pudieron leer las motos del cliente."_s));
        }
        m_kilometraje->setText(m_estado.kilometraje);
        pintarCliente();
    });
}

void OrdenServicioFormScreen::_agregarNuevaMoto()
{
    if (!m_estado.cliente()) {
        SnackBar::show(this, u"Selecciona primero un cliente."_s);
        return;
    }
    auto *dialogo = new FormaRegistrarMotoDialog(this, {});
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setGuardar(
        [this, dialogo](const QString &modelo, const QString &placas, const QString &anio, const QString &color) {
            try {
                m_estado.registrarMoto(DatabaseHelper::instance(), modelo, placas, anio, color);
            } catch (const std::exception &error) {
                // The dialog stays open with its texts and says why.
                dialogo->mostrarError(mensajeParaUsuario(error, u"No se pudo guardar la motocicleta."_s));
                return false;
            }
            pintarCliente();
            return true;
        });
    dialogo->open();
}

// ---- Reception ----

QFrame *OrdenServicioFormScreen::_buildChecklistSection()
{
    QVBoxLayout *cuerpo = nullptr;
    QFrame *card = tarjeta(u"DATOS DE RECEPCIÓN Y TALLER"_s, Icono::Llave, nullptr, &cuerpo);
    card->setObjectName(u"tarjetaRecepcion"_s);

    m_campoKm = new QWidget(card);
    auto *km = new QVBoxLayout(m_campoKm);
    km->setContentsMargins(0, 0, 0, 0);
    km->setSpacing(6);
    km->addWidget(formaTextoCampo(u"Kilometraje Actual"_s, m_campoKm));
    m_kilometraje = new QLineEdit(m_estado.kilometraje, m_campoKm);
    m_kilometraje->setObjectName(u"campoKilometraje"_s);
    m_kilometraje->setInputMethodHints(Qt::ImhDigitsOnly);
    m_kilometraje->addAction(Iconos::sufijo(u"km"_s, 28, 13), QLineEdit::TrailingPosition);
    connect(m_kilometraje, &QLineEdit::textChanged, this, [this](const QString &t) { m_estado.kilometraje = t; });
    km->addWidget(m_kilometraje);
    km->addStretch(1);

    m_bloqueMecanicos = new QFrame(card);
    m_bloqueMecanicos->setObjectName(u"bloqueMecanicos"_s);
    m_bloqueMecanicos->setStyleSheet(
        u"#bloqueMecanicos { background: %1; border-radius: 14px; }"_s.arg(AppTheme::superficieSuave().name()));
    m_mecanicosCuerpo = new QVBoxLayout(m_bloqueMecanicos);
    m_mecanicosCuerpo->setContentsMargins(12, 10, 12, 12);
    m_mecanicosCuerpo->setSpacing(8);

    m_filaKm = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filaKm->setSpacing(16);
    m_filaKm->addWidget(m_campoKm, 0, Qt::AlignTop);
    m_filaKm->addWidget(m_bloqueMecanicos, 1);
    cuerpo->addLayout(m_filaKm);

    cuerpo->addWidget(formaTextoCampo(u"Nivel de Gasolina:"_s, card));
    auto *chips = new QWidget(card);
    chips->setObjectName(u"chipsCombustible"_s);
    auto *chipsFila = new QHBoxLayout(chips);
    chipsFila->setContentsMargins(0, 0, 0, 0);
    chipsFila->setSpacing(8);
    for (const QString &nivel : OrdenFormEstado::kNivelesCombustible) {
        auto *chip = new QPushButton(nivel, chips);
        chip->setObjectName(u"chipCombustible"_s);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(34);
        connect(chip, &QPushButton::clicked, this, [this, nivel] {
            m_estado.nivelCombustible = nivel;
            pintarCombustible();
        });
        chipsFila->addWidget(chip);
        m_chipsCombustible << chip;
    }
    chipsFila->addStretch(1);
    cuerpo->addWidget(chips);

    auto *estadoCampo = new QWidget(card);
    auto *ec = new QVBoxLayout(estadoCampo);
    ec->setContentsMargins(0, 0, 0, 0);
    ec->setSpacing(6);
    ec->addWidget(formaTextoCampo(u"Fase / Estado"_s, estadoCampo));
    m_comboEstado = new QComboBox(estadoCampo);
    m_comboEstado->setObjectName(u"comboEstado"_s);
    int actual = -1;
    for (const auto &[valor, etiqueta] : OrdenFormEstado::kEstados) {
        m_comboEstado->addItem(etiqueta, valor);
        if (valor == m_estado.estado)
            actual = m_comboEstado->count() - 1;
    }
    m_comboEstado->setCurrentIndex(actual);
    connect(m_comboEstado, &QComboBox::activated, this,
            [this](int i) { m_estado.estado = m_comboEstado->itemData(i).toString(); });
    ec->addWidget(m_comboEstado);

    auto *fechaCampo = new QWidget(card);
    auto *fc = new QVBoxLayout(fechaCampo);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(6);
    fc->addWidget(formaTextoCampo(u"Fecha Entrega Estimada"_s, fechaCampo));
    m_btnFecha = new QPushButton(fechaCampo);
    m_btnFecha->setObjectName(u"btnFecha"_s);
    m_btnFecha->setIcon(Iconos::icon(Icono::Calendario, 18, AppTheme::primario()));
    m_btnFecha->setCursor(Qt::PointingHandCursor);
    m_btnFecha->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 12px; "
        "min-height: 46px; max-height: 46px; text-align: left; padding: 0px 12px; font-size: 14px; font-weight: 500; }"_s
            .arg(AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
    connect(m_btnFecha, &QPushButton::clicked, this, &OrdenServicioFormScreen::_abrirFecha);
    fc->addWidget(m_btnFecha);

    m_filaEstado = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filaEstado->setSpacing(16);
    m_filaEstado->addWidget(estadoCampo, 1, Qt::AlignTop);
    m_filaEstado->addWidget(fechaCampo, 1, Qt::AlignTop);
    cuerpo->addLayout(m_filaEstado);
    return card;
}

void OrdenServicioFormScreen::pintarCombustible()
{
    for (QPushButton *chip : std::as_const(m_chipsCombustible)) {
        const bool elegido = chip->text() == m_estado.nivelCombustible;
        chip->setProperty("elegido", elegido);
        chip->setStyleSheet(
            elegido
                ? u"QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 16px; "
                  "min-height: 34px; max-height: 34px; min-width: 0px; padding: 0px 14px; font-weight: 700; }"_s.arg(
                      AppTheme::verdeClaro().name(), AppTheme::primario().name())
                : u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
                  "min-height: 34px; max-height: 34px; min-width: 0px; padding: 0px 14px; font-weight: 500; }"_s.arg(
                      AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
    }
}

void OrdenServicioFormScreen::pintarFecha()
{
    m_btnFecha->setText(FormatoMx::fecha(m_estado.fechaEstimadaEntrega.date()));
}

void OrdenServicioFormScreen::_abrirFecha()
{
    SelectorFecha::abrir(this, m_estado.fechaEstimadaEntrega.date(), m_estado.primerDia(), m_estado.ultimoDia(),
                         [this](const QDate &dia) {
                             m_estado.fechaEstimadaEntrega = QDateTime(dia, QTime(0, 0));
                             pintarFecha();
                         });
}

void OrdenServicioFormScreen::pintarMecanicos()
{
    formaVaciar(m_mecanicosCuerpo);
    const Rows &mecanicos = m_estado.mecanicos();
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(Iconos::etiqueta(Icono::Ingeniero, 18, AppTheme::primario(), m_bloqueMecanicos));
    auto *titulo = formaTexto(u"Técnicos Asignados (%1)"_s.arg(mecanicos.size()), 13, 700, AppTheme::textoPrincipal(),
                              m_bloqueMecanicos, false);
    titulo->setObjectName(u"tituloMecanicos"_s);
    cabecera->addWidget(titulo, 1);
    auto *enlace = new QPushButton(mecanicos.isEmpty() ? u"Asignar"_s : u"Modificar"_s, m_bloqueMecanicos);
    enlace->setObjectName(u"btnMecanicos"_s);
    enlace->setProperty("variante", u"texto"_s);
    enlace->setIcon(Iconos::icon(mecanicos.isEmpty() ? Icono::Agregar : Icono::Editar, 16, AppTheme::primario()));
    enlace->setCursor(Qt::PointingHandCursor);
    connect(enlace, &QPushButton::clicked, this, &OrdenServicioFormScreen::_abrirSelectorMecanicos);
    cabecera->addWidget(enlace);
    m_mecanicosCuerpo->addLayout(cabecera);

    if (mecanicos.isEmpty()) {
        auto *caja = new Pulsable([this] { _abrirSelectorMecanicos(); }, m_bloqueMecanicos);
        caja->setObjectName(u"cajaSinMecanicos"_s);
        caja->setCursor(Qt::PointingHandCursor);
        caja->setStyleSheet(
            u"#cajaSinMecanicos { background: white; border: 1px dashed %1; border-radius: 12px; }"_s.arg(
                AppTheme::textoSugerencia().name()));
        auto *fila = new QHBoxLayout(caja);
        fila->setContentsMargins(12, 10, 12, 10);
        fila->addWidget(Iconos::etiqueta(Icono::AgregarPersona, 18, AppTheme::textoSecundario(), caja));
        fila->addWidget(formaTexto(u"Toca para seleccionar técnicos (Maestro, A, B, C)"_s, 13, 400,
                                   AppTheme::textoSecundario(), caja),
                        1);
        m_mecanicosCuerpo->addWidget(caja);
        return;
    }
    // Chips that wrap onto further lines: a grid refilled by the width at hand.
    auto *chips = new QWidget(m_bloqueMecanicos);
    auto *flujo = new QVBoxLayout(chips);
    flujo->setContentsMargins(0, 0, 0, 0);
    flujo->setSpacing(6);
    for (const Row &m : mecanicos) {
        const NivelMecanico &nivel = NivelMecanico::fromTipo(rowText(m, u"tipo_nivel"_s));
        auto *chip = new QFrame(chips);
        chip->setObjectName(u"chipMecanico"_s);
        chip->setStyleSheet(u"#chipMecanico { background: %1; border-radius: 16px; }"_s.arg(nivel.colorFondo().name()));
        auto *fila = new QHBoxLayout(chip);
        fila->setContentsMargins(4, 4, 6, 4);
        fila->setSpacing(8);
        auto *icono = new QLabel(chip);
        icono->setFixedSize(24, 24);
        icono->setAlignment(Qt::AlignCenter);
        icono->setPixmap(Iconos::pixmapPorNombre(nivel.icono(), 14, Qt::white));
        icono->setStyleSheet(u"background: %1; border-radius: 12px;"_s.arg(nivel.colorPrincipal().name()));
        fila->addWidget(icono);
        auto *nombre = new EtiquetaElidida(rowText(m, u"nombre"_s) + u" ("_s + nivel.nombre() + u")"_s, chip);
        nombre->setObjectName(u"nombreMecanico"_s);
        nombre->setFont(AppTheme::fuente(13, 600));
        nombre->setStyleSheet(u"color: %1; background: transparent;"_s.arg(nivel.colorPrincipal().name()));
        fila->addWidget(nombre, 1);
        auto *quitar = new QPushButton(chip);
        quitar->setObjectName(u"btnQuitarMecanico"_s);
        quitar->setIcon(Iconos::icon(Icono::Cerrar, 14, nivel.colorPrincipal()));
        quitar->setFlat(true);
        quitar->setFixedSize(24, 24);
        quitar->setCursor(Qt::PointingHandCursor);
        quitar->setStyleSheet(
            u"QPushButton { border: none; background: transparent; min-height: 24px; max-height: 24px; min-width: 24px; max-width: 24px; padding: 0px; }"_s);
        const qint64 id = rowInt(m, u"id"_s);
        connect(quitar, &QPushButton::clicked, this, [this, id] {
            m_estado.quitarMecanico(id);
            QTimer::singleShot(0, this, [this] { pintarMecanicos(); });
        });
        fila->addWidget(quitar);
        flujo->addWidget(chip);
    }
    m_mecanicosCuerpo->addWidget(chips);
}

void OrdenServicioFormScreen::_abrirSelectorMecanicos()
{
    SelectorMecanicosModal::show(this, m_estado.idsMecanicos(), [this](std::optional<Rows> resultado) {
        if (!resultado)
            return;
        m_estado.setMecanicos(*resultado);
        pintarMecanicos();
    });
}

// ---- Fault and diagnosis ----

QFrame *OrdenServicioFormScreen::_buildDiagnosticoSection()
{
    QVBoxLayout *cuerpo = nullptr;
    QFrame *card = tarjeta(u"FALLA REPORTADA Y DIAGNÓSTICO"_s, Icono::Notas, nullptr, &cuerpo);
    card->setObjectName(u"tarjetaDiagnostico"_s);
    const auto campo = [&](const QString &etiqueta, const QString &hint, const QString &nombre, const QString &valor,
                           QString OrdenFormEstado::*destino) {
        cuerpo->addWidget(formaTextoCampo(etiqueta, card));
        auto *edit = new QPlainTextEdit(card);
        edit->setObjectName(nombre);
        edit->setPlaceholderText(hint);
        edit->setPlainText(valor);
        edit->setFont(AppTheme::fuente(14));
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * 2 + 36);
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, edit, destino] { m_estado.*destino = edit->toPlainText(); });
        cuerpo->addWidget(edit);
        return edit;
    };
    m_motivo = campo(u"Falla o síntoma reportado por el cliente *"_s,
                     u"Ej. No arranca, tira aceite por la tapa lateral, ruido en freno delantero"_s, u"campoMotivo"_s,
                     m_estado.motivo, &OrdenFormEstado::motivo);
    m_diagnostico = campo(u"Diagnóstico técnico del mecánico (opcional)"_s,
                          u"Ej. Requiere cambio de bujía, calibración de punterías y retén de barra"_s,
                          u"campoDiagnostico"_s, m_estado.diagnostico, &OrdenFormEstado::diagnostico);
    return card;
}

// ---- Lines ----

QFrame *OrdenServicioFormScreen::_buildPartidasSection()
{
    auto *card = new QFrame(m_columna);
    card->setProperty("tarjeta", true);
    card->setObjectName(u"tarjetaPartidas"_s);
    auto *cuerpo = new QVBoxLayout(card);
    cuerpo->setContentsMargins(20, 16, 20, 20);
    cuerpo->setSpacing(14);
    // The title and the three buttons share a row, or the buttons wrap below it when narrow.
    auto *filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(10);
    filaTitulo->addWidget(Iconos::baldosa(Icono::Inventario, 18, AppTheme::primario(), 34, 10, card));
    auto *title = new EtiquetaElidida(u"REFACCIONES Y MANO DE OBRA"_s, card);
    title->setObjectName(u"tituloSeccion"_s);
    title->setFont(AppTheme::fuente(13, 800, 0.8));
    title->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::primario().name()));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    filaTitulo->addWidget(title, 1);
    m_encabezadoPartidas = new QBoxLayout(QBoxLayout::LeftToRight);
    m_encabezadoPartidas->setSpacing(10);
    m_encabezadoPartidas->addLayout(filaTitulo, 1);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    auto *refaccion = formaBotonPequeno(u"+ Refacción"_s, Icono::Inventario, u"btnAgregarRefaccion"_s, card);
    auto *externa = formaBotonPequeno(u"+ Refacción Externa"_s, Icono::Carrito, u"btnAgregarExterna"_s, card);
    auto *manoObra = formaBotonPequeno(u"+ Mano Obra"_s, Icono::Llave, u"btnAgregarManoObra"_s, card);
    for (QPushButton *b : {refaccion, externa, manoObra})
        b->setIcon(QIcon());
    connect(refaccion, &QPushButton::clicked, this, &OrdenServicioFormScreen::_abrirBuscadorRefacciones);
    connect(externa, &QPushButton::clicked, this, &OrdenServicioFormScreen::_agregarRefaccionExternaDialog);
    connect(manoObra, &QPushButton::clicked, this, &OrdenServicioFormScreen::_agregarManoObraDialog);
    botones->addWidget(refaccion);
    botones->addWidget(externa);
    botones->addWidget(manoObra);
    botones->addStretch(0);
    m_encabezadoPartidas->addLayout(botones);
    cuerpo->addLayout(m_encabezadoPartidas);

    auto *interruptor = new QFrame(card);
    interruptor->setObjectName(u"cajaDescontar"_s);
    interruptor->setStyleSheet(
        u"#cajaDescontar { background: %1; border-radius: 12px; }"_s.arg(AppTheme::verdeClaro().name()));
    auto *filaSw = new QVBoxLayout(interruptor);
    filaSw->setContentsMargins(12, 10, 12, 10);
    filaSw->setSpacing(2);
    m_descontar = new QCheckBox(u"Descontar refacciones del inventario"_s, interruptor);
    m_descontar->setObjectName(u"switchDescontar"_s);
    m_descontar->setChecked(m_estado.descontarInventario);
    m_descontar->setFont(AppTheme::fuente(14, 600));
    connect(m_descontar, &QCheckBox::toggled, this, [this](bool on) { m_estado.descontarInventario = on; });
    filaSw->addWidget(m_descontar);
    filaSw->addWidget(
        formaTexto(u"Se registrará la salida en el libro de movimientos y se actualizará el stock inmediatamente."_s,
                   12, 400, AppTheme::textoSecundario(), interruptor));
    cuerpo->addWidget(interruptor);

    auto *lista = new QWidget(card);
    lista->setObjectName(u"listaPartidas"_s);
    // One sheet for every row: an order may hold dozens and opens with all of them.
    lista->setStyleSheet(
        u"#filaPartida { background: white; border: 1px solid %1; border-radius: 12px; } "
        "QPushButton#btnMenos, QPushButton#btnMas, QPushButton#btnEliminarPartida { background: %2; border: none; "
        "border-radius: 16px; min-height: 32px; max-height: 32px; min-width: 32px; max-width: 32px; padding: 0px; } "
        "QLabel#insigniaPartida { color: %3; background: #FEF3C7; border-radius: 8px; padding: 2px 8px; }"_s.arg(
            AppTheme::lineaFina().name(), AppTheme::superficieSuave().name(), kFormaAmbar.name()));
    m_partidasCuerpo = new QVBoxLayout(lista);
    m_partidasCuerpo->setContentsMargins(0, 0, 0, 0);
    m_partidasCuerpo->setSpacing(8);
    cuerpo->addWidget(lista);
    return card;
}

void OrdenServicioFormScreen::pintarPartidas()
{
    formaVaciar(m_partidasCuerpo);
    QWidget *padre = m_partidasCuerpo->parentWidget();
    const QList<PartidaServicioItem> &partidas = m_estado.partidas();
    if (partidas.isEmpty()) {
        auto *vacio = new QWidget(padre);
        vacio->setObjectName(u"partidasVacias"_s);
        auto *v = new QVBoxLayout(vacio);
        v->setContentsMargins(0, 12, 0, 12);
        v->setSpacing(4);
        auto *a = formaTextoFila(u"No se han agregado partidas aún."_s, 14, 600, AppTheme::textoSecundario(), vacio);
        a->setAlignment(Qt::AlignCenter);
        auto *b = formaTextoFila(u"Usa los botones superiores para agregar refacciones o mano de obra."_s, 12, 400,
                                 AppTheme::textoSugerencia(), vacio);
        b->setAlignment(Qt::AlignCenter);
        v->addWidget(a);
        v->addWidget(b);
        m_partidasCuerpo->addWidget(vacio);
    }
    // Drawn once for every row.
    const QIcon iconoMenos = Iconos::icon(Icono::Quitar, 18, AppTheme::textoPrincipal());
    const QIcon iconoMas = Iconos::icon(Icono::Agregar, 18, AppTheme::textoPrincipal());
    const QIcon iconoEliminar = Iconos::icon(Icono::Eliminar, 18, AppTheme::error());
    const QPixmap baldosaManoObra = formaBaldosaFila(Icono::Llave, kFormaMorado);
    const QPixmap baldosaStock = formaBaldosaFila(Icono::Inventario, kFormaAzul);
    const QPixmap baldosaSinProducto = formaBaldosaFila(Icono::Carrito, kFormaAmbar);
    for (int i = 0; i < partidas.size(); ++i) {
        const PartidaServicioItem &p = partidas[i];
        auto *fila = new FormaFilaPartida(
            p.esManoObra() ? baldosaManoObra : (p.productoId ? baldosaStock : baldosaSinProducto), padre);
        fila->setObjectName(u"filaPartida"_s);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(10, 8, 8, 8);
        h->setSpacing(10);
        h->addItem(fila->lugarBaldosa());
        auto *textos = new QVBoxLayout;
        textos->setSpacing(3);
        auto *desc = formaTextoFila(p.descripcion, 14, 600, AppTheme::textoPrincipal(), fila);
        desc->setObjectName(u"descripcionPartida"_s);
        textos->addWidget(desc);
        QString insignia;
        if (p.esProveedor())
            insignia = u"🟠 Sobre Pedido ("_s + p.proveedorNombre.value_or(u"Proveedor"_s) + u")"_s;
        else if (!p.esManoObra() && !p.productoId)
            insignia = u"Al Momento"_s;
        if (!insignia.isEmpty()) {
            auto *badge = formaTextoFila(insignia, 11, 700, kFormaAmbar, fila, false);
            badge->setObjectName(u"insigniaPartida"_s);
            auto *hb = new QHBoxLayout;
            hb->addWidget(badge);
            hb->addStretch(1);
            textos->addLayout(hb);
        }
        if (p.notas && !p.notas->trimmed().isEmpty()) {
            auto *notas = formaTextoFila(*p.notas, 12, 400, AppTheme::textoSecundario(), fila);
            QFont f = notas->font();
            f.setItalic(true);
            notas->setFont(f);
            textos->addWidget(notas);
        }
        auto *importe = formaTextoFila(OrdenDetalle::cantidadTexto(p.cantidad) + u" x "_s + FormatoMx::moneda(p.precioUnitario) +
                                           u" = "_s + FormatoMx::moneda(Dinero::aPesos(p.importeCentavos())),
                                       13, 500, AppTheme::textoSecundario(), fila, false);
        importe->setObjectName(u"importePartida"_s);
        textos->addWidget(importe);
        h->addLayout(textos, 1);

        const auto boton = [&](const QIcon &icono, const QString &nombre) {
            auto *b = new QPushButton(fila);
            b->setObjectName(nombre);
            b->setIcon(icono);
            b->setFixedSize(32, 32);
            b->setCursor(Qt::PointingHandCursor);
            return b;
        };
        auto *menos = boton(iconoMenos, u"btnMenos"_s);
        auto *cantidad =
            formaTextoFila(OrdenDetalle::cantidadTexto(p.cantidad), 14, 700, AppTheme::textoPrincipal(), fila, false);
        cantidad->setObjectName(u"cantidadPartida"_s);
        cantidad->setMinimumWidth(24);
        cantidad->setAlignment(Qt::AlignCenter);
        auto *mas = boton(iconoMas, u"btnMas"_s);
        auto *eliminar = boton(iconoEliminar, u"btnEliminarPartida"_s);
        const auto cambiar = [this, i](void (OrdenFormEstado::*accion)(int)) {
            (m_estado.*accion)(i);
            // The row that was pressed is rebuilt after its click has ended.
            QTimer::singleShot(0, this, [this] { pintarPartidas(); });
        };
        connect(menos, &QPushButton::clicked, this, [cambiar] { cambiar(&OrdenFormEstado::decrementar); });
        connect(mas, &QPushButton::clicked, this, [cambiar] { cambiar(&OrdenFormEstado::incrementar); });
        connect(eliminar, &QPushButton::clicked, this, [cambiar] { cambiar(&OrdenFormEstado::eliminar); });
        h->addWidget(menos);
        h->addWidget(cantidad);
        h->addWidget(mas);
        h->addSpacing(4);
        h->addWidget(eliminar);
        m_partidasCuerpo->addWidget(fila);
    }
    pintarTotales();
}

void OrdenServicioFormScreen::_abrirBuscadorRefacciones()
{
    Rows productos;
    try {
        productos = DatabaseHelper::instance().ordenes().getProductosParaRefacciones();
    } catch (const std::exception &error) {
        avisarError(mensajeParaUsuario(error, u"No se pudo leer el catálogo de refacciones."_s));
        return;
    }
    BuscadorRefaccionesModal::show(this, std::move(productos), u"Agregar a Orden de Trabajo"_s,
                                   [this](const Row &item, double cantidad, double precio) {
                                       m_estado.agregarDesdeBuscador(item, cantidad, precio);
                                       pintarPartidas();
                                   });
}

void OrdenServicioFormScreen::_agregarRefaccionExternaDialog()
{
    PartidaDialogs::refaccionExterna(this, u"Agregar Refacción"_s, [this](const RefaccionExternaCapturada &c) {
        m_estado.agregarRefaccionExterna(c.descripcion, c.cantidad, c.precio, c.costo, c.proveedor);
        pintarPartidas();
        return true;
    });
}

void OrdenServicioFormScreen::_agregarManoObraDialog()
{
    PartidaDialogs::manoObra(this, u"Ej. Servicio preventivo, cambio de balatas, ajuste de cadena"_s,
                             u"Agregar Servicio"_s, [this](const ManoObraCapturada &c) {
                                 m_estado.agregarManoObra(c.descripcion, c.monto);
                                 pintarPartidas();
                                 return true;
                             });
}

// ---- Money ----

QFrame *OrdenServicioFormScreen::_buildFinancieroSection()
{
    QVBoxLayout *cuerpo = nullptr;
    QFrame *card = tarjeta(u"RESUMEN FINANCIERO Y ANTICIPO"_s, Icono::Pagos, nullptr, &cuerpo);
    card->setObjectName(u"tarjetaFinanciero"_s);
    const auto fila = [&](const QString &etiqueta, const QString &nombre, double size, int weight,
                          const QColor &color) {
        auto *h = new QHBoxLayout;
        h->addWidget(formaTexto(etiqueta, size, weight, color, card), 1);
        auto *valor = formaTexto(QString(), size, weight, color, card, false);
        valor->setObjectName(nombre);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(valor);
        cuerpo->addLayout(h);
        return valor;
    };
    m_subRefacciones =
        fila(u"Subtotal Refacciones:"_s, u"etiquetaSubRefacciones"_s, 14, 500, AppTheme::textoPrincipal());
    m_subManoObra = fila(u"Subtotal Mano de Obra:"_s, u"etiquetaSubManoObra"_s, 14, 500, AppTheme::textoPrincipal());
    auto *linea = new QFrame(card);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    cuerpo->addWidget(linea);
    m_total = fila(u"TOTAL ORDEN:"_s, u"etiquetaTotal"_s, 18, 800, AppTheme::primario());

    auto *anticipoCampo = new QWidget(card);
    auto *ac = new QVBoxLayout(anticipoCampo);
    ac->setContentsMargins(0, 0, 0, 0);
    ac->setSpacing(6);
    ac->addWidget(formaTextoCampo(u"Anticipo Recibido"_s, anticipoCampo));
    m_anticipo = new QLineEdit(m_estado.anticipo, anticipoCampo);
    m_anticipo->setObjectName(u"campoAnticipo"_s);
    m_anticipo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_anticipo->addAction(Iconos::icon(Icono::Dinero, 18, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    ac->addWidget(m_anticipo);
    m_anticipoMensaje = formaTexto(QString(), 12, 500, AppTheme::error(), anticipoCampo);
    m_anticipoMensaje->setObjectName(u"mensajeAnticipo"_s);
    ac->addWidget(m_anticipoMensaje);
    if (m_estado.editando()) {
        // Money comes in through payments on the order's page.
        m_anticipo->setReadOnly(true);
        m_anticipo->setStyleSheet(u"QLineEdit { background: %1; color: %2; }"_s.arg(
            AppTheme::superficieSuave().name(), AppTheme::textoSecundario().name()));
        m_anticipoMensaje->setStyleSheet(AppTheme::css(12, 400, AppTheme::textoSecundario()));
        m_anticipoMensaje->setText(u"Los pagos se registran como abonos desde el detalle de la orden."_s);
    } else {
        m_anticipoMensaje->hide();
    }
    connect(m_anticipo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_estado.editando())
            return;
        m_estado.anticipo = t;
        pintarTotales();
    });

    auto *metodoCampo = new QWidget(card);
    auto *mc = new QVBoxLayout(metodoCampo);
    mc->setContentsMargins(0, 0, 0, 0);
    mc->setSpacing(6);
    mc->addWidget(formaTextoCampo(u"Método Pago Anticipo"_s, metodoCampo));
    m_comboMetodo = new QComboBox(metodoCampo);
    m_comboMetodo->setObjectName(u"comboMetodo"_s);
    m_comboMetodo->addItems(OrdenFormEstado::kMetodos);
    m_comboMetodo->setCurrentIndex(int(OrdenFormEstado::kMetodos.indexOf(m_estado.metodoAnticipo)));
    m_comboMetodo->setEnabled(!m_estado.editando());
    connect(m_comboMetodo, &QComboBox::activated, this,
            [this](int i) { m_estado.metodoAnticipo = OrdenFormEstado::kMetodos.value(i); });
    mc->addWidget(m_comboMetodo);
    mc->addStretch(1);

    m_filaAnticipo = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filaAnticipo->setSpacing(16);
    m_filaAnticipo->addWidget(anticipoCampo, 1);
    m_filaAnticipo->addWidget(metodoCampo, 1);
    cuerpo->addLayout(m_filaAnticipo);

    m_cajaSaldo = new QFrame(card);
    m_cajaSaldo->setObjectName(u"cajaSaldo"_s);
    auto *h = new QHBoxLayout(m_cajaSaldo);
    h->setContentsMargins(16, 12, 16, 12);
    m_saldoTitulo = new EtiquetaElidida(u"SALDO RESTANTE A LIQUIDAR:"_s, m_cajaSaldo);
    m_saldoTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(m_saldoTitulo, 1);
    m_saldo = new QLabel(m_cajaSaldo);
    m_saldo->setObjectName(u"etiquetaSaldo"_s);
    h->addWidget(m_saldo);
    cuerpo->addWidget(m_cajaSaldo);
    return card;
}

void OrdenServicioFormScreen::pintarTotales()
{
    if (!m_total)
        return;
    const OrdenFormEstado::Totales t = m_estado.totales();
    m_subRefacciones->setText(FormatoMx::moneda(Dinero::aPesos(t.refacciones)));
    m_subManoObra->setText(FormatoMx::moneda(Dinero::aPesos(t.manoObra)));
    m_total->setText(FormatoMx::moneda(Dinero::aPesos(t.total)));
    if (!m_estado.editando()) {
        const std::optional<double> valor = m_estado.anticipoValor();
        const QString aviso = !valor ? u"Cantidad no válida: escribe por ejemplo 1500 o 1,500.00"_s
                                     : (*valor < 0 ? u"El anticipo no puede ser negativo"_s : QString());
        m_anticipoMensaje->setText(aviso);
        m_anticipoMensaje->setVisible(!aviso.isEmpty());
    }
    const bool debe = t.saldo > 0;
    const QColor fondo = debe ? kFormaRojoFondo : kFormaVerdeFondo;
    const QColor tinta = debe ? kFormaRojoTexto : kFormaVerdeTexto;
    m_cajaSaldo->setProperty("debe", debe);
    m_cajaSaldo->setStyleSheet(u"#cajaSaldo { background: %1; border-radius: 14px; }"_s.arg(fondo.name()));
    m_saldoTitulo->setFont(AppTheme::fuente(13, 800, 0.4));
    m_saldoTitulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(tinta.name()));
    m_saldo->setText(FormatoMx::moneda(Dinero::aPesos(t.saldo)));
    m_saldo->setFont(AppTheme::fuente(22, 900));
    m_saldo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(tinta.name()));
}

// ---- Photos ----

void OrdenServicioFormScreen::pintarFotos()
{
    m_fotos->setFotos(m_estado.fotos());
}

void OrdenServicioFormScreen::_agregarFotos()
{
    AgregarFotos::abrir(this, int(m_estado.fotos().size()), [this](const QStringList &nuevas) {
        m_estado.agregarFotos(nuevas);
        pintarFotos();
    });
}

// ---- Save ----

void OrdenServicioFormScreen::_guardarOrden()
{
    if (m_guardando)
        return;
    const QString motivo = m_estado.validar();
    if (!motivo.isEmpty()) {
        avisarError(motivo);
        return;
    }
    setGuardando(true);
    OrdenesDb::GuardadoFormulario guardado;
    try {
        guardado = m_estado.guardar(DatabaseHelper::instance());
    } catch (const std::exception &error) {
        qWarning().noquote() << u"Error al guardar orden: "_s + QString::fromUtf8(error.what());
        avisarError(u"Error al guardar: "_s + mensajeParaUsuario(error));
        setGuardando(false);
        return;
    }
    const bool conAnticipo = !m_estado.editando() && m_estado.totales().anticipo > 0;
    if (!conAnticipo) {
        terminarGuardado(guardado, false);
        return;
    }
    const Row config = DatabaseHelper::instance().getConfiguracion();
    if (!OrdenDetalle::autoImprimir(config)) {
        terminarGuardado(guardado, false);
        return;
    }
    TicketPrinterService::imprimirTicketAbono(
        this, m_estado.pagoAnticipo(guardado), config, m_estado.ordenParaRecibo(guardado),
        [this, guardado](const ResultadoImpresion &resultado) {
            if (!resultado.impreso())
                qWarning().noquote() << u"Aviso: comprobante de anticipo no impreso: "_s + resultado.mensaje;
            terminarGuardado(guardado, resultado.impreso());
        });
}

void OrdenServicioFormScreen::terminarGuardado(const OrdenesDb::GuardadoFormulario &guardado, bool reciboImpreso)
{
    QWidget *ventana = window();
    SnackBar::show(ventana ? ventana : this, m_estado.mensajeGuardado(guardado, reciboImpreso), AppTheme::secundario());
    setGuardando(false);
    if (PageStack *pila = PageStack::of(this); pila && pila->top() == this)
        pila->pop(true);
}
