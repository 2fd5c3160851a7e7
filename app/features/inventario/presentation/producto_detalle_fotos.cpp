// The product detail's photo sheet (the photo manager and its save) and its large photo
// viewer with the product sheet.
#include "features/inventario/presentation/producto_detalle_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/platform/link_opener_client.h"
#include "core/platform/share_sheet_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/utils/whatsapp_helper.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/texto_lineas.h"
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"
#include "features/inventario/services/ficha_detalle.h"
#include "features/tienda_pos/presentation/detalle_producto_dialog.h"
#include "features/tienda_pos/presentation/visor_foto.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Upper bounds of the viewer's panel; geometriaPanel() makes it smaller when the window or the
// content is.
constexpr int kVisorAncho = 520;
constexpr int kVisorAlto = 680;

// The large photo viewer: the product's photos one at a time with arrows and a counter,
// and its sheet sent by WhatsApp or copied.
class VisorProductoDialog : public DialogoSuperpuesto {
public:
    // The photo view is made before the arrows and the counter because they are its children and
    // float over it. The start index must lie inside the list: mostrar() ignores any other, and
    // the viewer would open with no photo. _mostrarModalFotoGrande() sees to that.
    VisorProductoDialog(QWidget *parent, const Row &producto, const QStringList &referencias, int inicio)
        : DialogoSuperpuesto(parent), m_producto(producto), m_referencias(referencias), m_actual(inicio)
    {
        setObjectName(u"visorProductoDialog"_s);
        QFrame *caja = panel();
        caja->setObjectName(u"panelVisorProducto"_s);
        caja->setStyleSheet(u"QFrame#panelVisorProducto { background: white; border-radius: 20px; }"_s);
        auto *v = new QVBoxLayout(caja);
        v->setContentsMargins(0, 0, 0, 16);
        v->setSpacing(10);
        m_visor = new VisorFoto(caja);
        m_visor->setRadioSuperior(20);
        v->addWidget(m_visor);
        // Builds one arrow. The step is fixed, but the current index is read at the click, so the
        // same connection serves for each photo.
        const auto flecha = [this](const QString &icono, const QString &nombre, int paso) {
            auto *b = new QToolButton(m_visor);
            b->setObjectName(nombre);
            b->setIcon(QIcon(Iconos::pixmapPorNombre(icono, 26, Qt::white)));
            b->setIconSize({26, 26});
            b->setFixedSize(40, 40);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(u"QToolButton { background: rgba(17,24,39,0.6); border-radius: 20px; border: none; }"_s);
            connect(b, &QToolButton::clicked, this, [this, paso] { mostrar(m_actual + paso); });
            return b;
        };
        m_anterior = flecha(u"chevron_left"_s, u"btnVisorAnterior"_s, -1);
        m_siguiente = flecha(u"chevron_right"_s, u"btnVisorSiguiente"_s, 1);
        m_contador = etiquetaTexto({}, 12, 700, Qt::white, m_visor);
        m_contador->setObjectName(u"lblVisorContador"_s);
        m_contador->setStyleSheet(u"color: white; background: rgba(17,24,39,0.6); border-radius: 10px; padding: 3px 10px;"_s);

        // The sheet is built once from the product and does not change with the photo. The text to
        // send is made at the click instead, with the photo then on screen.
        const PanelFicha ficha = panelFicha(caja, FichaDetalle::datos(producto, {}), kVisorAncho - 36,
                                            QColor(0x25, 0xD3, 0x66));
        connect(ficha.whatsapp, &QPushButton::clicked, this, [this] { enviarWhatsApp(); });
        connect(ficha.copiar, &QPushButton::clicked, this, [this] { copiarFicha(); });
        v->addLayout(ficha.layout);

        // Child of the panel but in no layout, so that it lies over the photo; geometriaPanel()
        // moves it to its corner.
        m_cerrar = new QToolButton(caja);
        m_cerrar->setObjectName(u"btnCerrarVisor"_s);
        m_cerrar->setToolTip(u"Cerrar"_s);
        m_cerrar->setIcon(Iconos::icon(Icono::Cerrar, 20, Qt::white));
        m_cerrar->setFixedSize(36, 36);
        m_cerrar->setCursor(Qt::PointingHandCursor);
        m_cerrar->setStyleSheet(u"QToolButton { background: rgba(17,24,39,0.75); border-radius: 18px; }"_s);
        connect(m_cerrar, &QToolButton::clicked, this, &QDialog::reject);
        // Last, because it touches the view, both arrows and the counter.
        mostrar(inicio);
    }

    // value() gives an empty string for an index outside the list, where at() would assert.
    QString textoActual() const { return FichaDetalle::texto(m_producto, m_referencias.value(m_actual)); }

protected:
    // Besides returning the rectangle it places the close button, the arrows and the counter,
    // which no layout manages. It therefore has to run again whenever the panel or the photo
    // changes size.
    QRect geometriaPanel(const QSize &area) const override
    {
        // As tall as its content at its width, within the viewer's bounds.
        const int ancho = qMin(kVisorAncho, area.width() - 32);
        // The window caps the height before the content does. In an area of 1000 by 600 with
        // content 620 high, the width is 520 and the height min(680, 568, 620) = 568, which puts
        // the panel at 240, 16.
        const int alto = qMin(qMin(kVisorAlto, area.height() - 32), panel()->layout()->totalHeightForWidth(ancho));
        const QRect r((area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto);
        // Its 36 px of width plus a margin of 10.
        m_cerrar->move(r.width() - 46, 10);
        m_cerrar->raise();
        // Before the view has a height, the one it would take at this width stands in for it.
        const int altoFoto = m_visor->height() > 0 ? m_visor->height() : m_visor->heightForWidth(r.width());
        // 20 is half the 40 px button, which centres it on the photo; the other arrow is 40 + 8
        // from the right edge.
        m_anterior->move(8, altoFoto / 2 - 20);
        m_siguiente->move(r.width() - 48, altoFoto / 2 - 20);
        // The text has just changed, perhaps from "9 / 10" to "10 / 10", and the centring below
        // needs its new width.
        m_contador->adjustSize();
        m_contador->move((r.width() - m_contador->width()) / 2, altoFoto - m_contador->height() - 10);
        return r;
    }

private:
    // Shows one photo and brings arrows and counter in line with it. An index outside the list
    // changes nothing, so a step past either end is harmless.
    void mostrar(int indice)
    {
        if (indice < 0 || indice >= m_referencias.size())
            return;
        m_actual = indice;
        m_visor->cargarReferencia(m_referencias.at(indice));
        // This method runs for each photo, and without UniqueConnection each run would add one
        // more call to recolocar(). That option works with a member function, not with a lambda.
        connect(m_visor, &VisorFoto::estadoCambiado, this, &VisorProductoDialog::recolocar, Qt::UniqueConnection);
        const bool varias = m_referencias.size() > 1;
        // No arrow leads past an end, and a single photo shows neither arrows nor counter.
        m_anterior->setVisible(varias && m_actual > 0);
        m_siguiente->setVisible(varias && m_actual < m_referencias.size() - 1);
        m_contador->setVisible(varias);
        // Counted from one for the reader: index 2 of five photos reads "3 / 5".
        m_contador->setText(u"%1 / %2"_s.arg(m_actual + 1).arg(m_referencias.size()));
        // The constructor's call comes before the dialog is visible, and there is nothing to move
        // yet.
        if (isVisible())
            recolocar();
    }

    void enviarWhatsApp()
    {
        const QString texto = textoActual();
        QGuiApplication::clipboard()->setText(texto);
        // A failure to open it is not told: the text is on the clipboard.
        LinkOpenerClient::launch(this, QUrl(WhatsAppHelper::enlaceChat(QString(), texto)), [](bool) {});
    }

    void copiarFicha()
    {
        const QString texto = textoActual();
        QGuiApplication::clipboard()->setText(texto);
        // The outcome of sharing is not looked at: the message speaks only of the copy, which was
        // made just before.
        ShareSheetClient::shareText(this, texto, FichaDetalle::asunto(m_producto), [this](ShareOutcome) {
            if (isVisible())
                SnackBar::show(this, u"✅ ¡Ficha copiada al portapapeles! Lista para pegar."_s, AppTheme::secundario(),
                               3000);
        });
    }

    // Own copies of the product and the references, so a reload of the page behind does not alter
    // an open viewer.
    Row m_producto;
    QStringList m_referencias;
    // Position in m_referencias, not in the page's list of photo rows.
    int m_actual = 0;
    // These widgets belong to the panel or to the photo view by Qt parentage, and are not deleted
    // by hand.
    VisorFoto *m_visor = nullptr;
    QToolButton *m_anterior = nullptr;
    QToolButton *m_siguiente = nullptr;
    QLabel *m_contador = nullptr;
    QToolButton *m_cerrar = nullptr;
};
} // namespace

void ProductoDetalleScreen::_mostrarModalFotoGrande(int indice)
{
    QStringList referencias;
    // The photo rows win over foto_url, which is used only when there are no rows at all. Rows
    // without an address are left out.
    if (!m_fotos.isEmpty()) {
        for (const Row &foto : std::as_const(m_fotos)) {
            const QString url = rowText(foto, u"url"_s);
            if (!url.isEmpty())
                referencias << url;
        }
    } else if (const QString foto = rowText(m_producto, u"foto_url"_s); !foto.isEmpty()) {
        referencias << foto;
    }
    // Reached with no photo at all, and also when there are rows but none has an address.
    if (referencias.isEmpty())
        return;
    // The index asked for comes first, then the page's selected photo, then the first one. With -1
    // and m_seleccionada at 1, three photos open on the second.
    int inicio = indice >= 0 && indice < referencias.size() ? indice : m_seleccionada;
    if (inicio < 0 || inicio >= referencias.size())
        inicio = 0;
    // The parent is the window, not this page, so the viewer covers all of it. open() returns at
    // once; the dialog lives on the heap and deletes itself when closed.
    auto *visor = new VisorProductoDialog(window(), m_producto, referencias, inicio);
    visor->setAttribute(Qt::WA_DeleteOnClose);
    visor->open();
}

// Opens the sheet that edits a draft of the photo list. The manager widget replaces m_pendientes
// at each change it reports, and only guardarHojaFotos() writes the draft to the database; closing
// the sheet leaves m_fotos as it was.
void ProductoDetalleScreen::_abrirGestorFotos()
{
    const auto id = productoId();
    // A product without an id has no row to attach photos to, and while one sheet is up a second
    // would share the same draft.
    if (!id || m_hoja)
        return;
    // Starts again from the photos last read, which drops what an earlier sheet left unsaved.
    m_pendientes = m_fotos;
    auto *hoja = new BottomSheet(window());
    hoja->setObjectName(u"hojaFotosProducto"_s);
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    hoja->setHeightFactor(0.88);
    auto *contenido = new QWidget;
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(Iconos::etiqueta(Icono::Galeria, 24, AppTheme::primario(), contenido), 0, Qt::AlignTop);
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    titulos->addWidget(etiquetaTexto(u"Gestionar Fotos de la Refacción"_s, 17, 800, AppTheme::textoPrincipal(), contenido));
    const QString descripcion = rowText(m_producto, u"descripcion"_s).trimmed();
    if (!descripcion.isEmpty()) {
        auto *sub = etiquetaTexto(descripcion, 13, 500, AppTheme::textoSecundario(), contenido);
        // Lets the label shrink below the width of its text; otherwise a long description would
        // set the minimum width of the whole sheet.
        sub->setMinimumWidth(1);
        titulos->addWidget(sub);
    }
    cabeza->addLayout(titulos, 1);
    auto *cerrar = new QToolButton(contenido);
    cerrar->setObjectName(u"btnCerrarHojaFotos"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setAutoRaise(true);
    connect(cerrar, &QToolButton::clicked, hoja, &QDialog::reject);
    cabeza->addWidget(cerrar, 0, Qt::AlignTop);
    v->addLayout(cabeza);
    auto *linea = new QFrame(contenido);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    v->addWidget(linea);

    auto *scroll = new QScrollArea(contenido);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ProductoFotosManagerWidget::Datos datos;
    datos.productoId = id;
    datos.clave = rowText(m_producto, u"clave"_s);
    datos.descripcion = rowText(m_producto, u"descripcion"_s);
    datos.fotosIniciales = m_pendientes;
    // Kept in a member because guardarHojaFotos() has to tell it that the save went through.
    m_gestorHoja = new ProductoFotosManagerWidget(datos, [this](const Rows &lista) { m_pendientes = lista; }, scroll);
    scroll->setWidget(m_gestorHoja);
    v->addWidget(scroll, 1);

    auto *guardar = new QPushButton(Iconos::icon(Icono::Palomita, 18, Qt::white), u"Guardar Fotos"_s, contenido);
    guardar->setObjectName(u"btnGuardarFotos"_s);
    guardar->setCursor(Qt::PointingHandCursor);
    guardar->setMinimumHeight(50);
    guardar->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 12px; font-weight: 800; }"_s.arg(
        AppTheme::primario().name()));
    connect(guardar, &QPushButton::clicked, this, &ProductoDetalleScreen::guardarHojaFotos);
    v->addWidget(guardar);
    hoja->setContent(contenido);
    m_hoja = hoja;
    hoja->open();
}

// The order matters: store, tell the manager, close the sheet, read the product again. A failed
// store stops before the other three.
void ProductoDetalleScreen::guardarHojaFotos()
{
    const auto id = productoId();
    if (!id || !m_hoja)
        return;
    try {
        // The whole draft goes in, not the differences from m_fotos.
        DatabaseHelper::instance().catalogo().sincronizarFotosProducto(*id, m_pendientes);
    } catch (const std::exception &error) {
        // Nothing stored: the sheet stays open with its list, and says why.
        SnackBar::show(m_hoja, u"No se pudieron guardar las fotos: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    // Told before accept(), because the sheet deletes itself once closed, and the manager inside
    // it goes too.
    if (m_gestorHoja)
        m_gestorHoja->guardadoConfirmado(m_pendientes);
    m_hoja->accept();
    // Reads the rows back rather than copying the draft into m_fotos, so the page shows what was
    // really stored.
    _recargarProducto();
}
