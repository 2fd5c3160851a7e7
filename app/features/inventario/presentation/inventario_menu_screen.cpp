/*
 * Builds the inventory menu: a fixed app bar and, under it, a scrolling column with a green header
 * and one card for each entry of items(). An entry carries its texts, icon, accent and an action,
 * and _buildCard() hands that action to a pressable frame. Pressing a card creates the target
 * screen at that moment and passes it to abrir(), which pushes it on the page stack around the
 * menu. Building the menu therefore creates none of the screens it leads to.
 */
#include "features/inventario/presentation/inventario_menu_screen.h"

#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/pagina_desplazable.h"
#include "core/widgets/pulsable.h"
#include "features/inventario/presentation/importar_excel_screen.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/inventario/presentation/recepcion_mercancia_screen.h"
#include "features/inventario/presentation/valuacion_inventario_screen.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kMenuVerde(0x16, 0xA3, 0x4A);
const QColor kMenuTeal(0x0D, 0x94, 0x88);
const QColor kMenuAzul(0x25, 0x63, 0xEB);
const QColor kMenuVioleta(0x7C, 0x3A, 0xED);
const QColor kMenuRojo(0xDC, 0x26, 0x26);
} // namespace

InventarioMenuScreen::InventarioMenuScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"inventarioMenuScreen"_s);
    // A subclass of QWidget paints a background from a style sheet only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppBar(u"Inventario"_s, this));

    const PaginaDesplazable pagina = paginaDesplazable(this, u"MenuInventario"_s, kAnchoMaximo);
    QWidget *contenido = pagina.columna;
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(kSeparacion);

    auto *cabecera = new QFrame(contenido);
    cabecera->setObjectName(u"cabeceraMenuInventario"_s);
    // The selector names this frame because QLabel is a QFrame too: a plain QFrame rule would also
    // give the header's labels the background and the rounded corners.
    cabecera->setStyleSheet(
        u"QFrame#cabeceraMenuInventario { background: %1; border-radius: 16px; }"_s.arg(AppTheme::primario().name()));
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(18, 16, 18, 16);
    fila->setSpacing(14);
    fila->addWidget(Iconos::baldosa(Icono::Inventario, 26, Qt::white, 48, 14, cabecera));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(etiquetaTexto(u"Inventario Ágil"_s, 18, 800, Qt::white, cabecera));
    textos->addWidget(etiquetaTexto(u"Opciones simples y directas para controlar stock y refacciones."_s, 13, 500,
                                    QColor(0xD1, 0xFA, 0xE5), cabecera, true));
    fila->addLayout(textos, 1);
    v->addWidget(cabecera);
    v->addSpacing(4);

    const QList<_InventarioMenuItem> lista = items();
    // The position in the list becomes part of the card's object name, so the first card is
    // tarjetaInventario0 and the sixth tarjetaInventario5.
    for (int i = 0; i < lista.size(); ++i)
        v->addWidget(_buildCard(lista.at(i), i, contenido));
    // Takes the spare height on a tall window, so the cards stay together at the top.
    v->addStretch();
    column->addWidget(pagina.scroll, 1);
}

// The order here is the order on screen. An entry put in the middle shifts the object names of
// those after it. The actions capture this, so the list must not be used after the screen is gone.
QList<InventarioMenuScreen::_InventarioMenuItem> InventarioMenuScreen::items()
{
    // The first and fifth entries differ in accent, but two entries share teal: colour does not
    // identify a card. The last entry opens the same product list as the third, started with
    // kBajoStock.
    return {
        {u"Recepción de Mercancía / Compras"_s, u"Capturar compras fácil tipo Excel o importar factura .xlsx / .csv"_s,
         Icono::Canasta, kMenuVerde, [this] { abrir(new RecepcionMercanciaScreen); }},
        {u"Valuación y Reporte de Inventario"_s, u"Inversión en almacén, valor en venta, margen y exportar a Excel"_s,
         Icono::Grafica, kMenuTeal, [this] { abrir(new ValuacionInventarioScreen); }},
        {u"Productos"_s, u"Catálogo, existencias en vivo y ajuste de refacciones"_s, Icono::Inventario, kMenuAzul,
         [this] { abrir(new ProductosListScreen); }},
        {u"Historial de movimientos"_s, u"Kardex visual de entradas, salidas, ventas y cancelaciones"_s,
         Icono::Historial, kMenuVioleta, [this] { abrir(new InventarioHistorialScreen); }},
        {u"Importar desde Excel"_s, u"Cargar o actualizar catálogo masivo .xlsx / .csv"_s, Icono::Entrar, kMenuTeal,
         [this] { abrir(new ImportarExcelScreen); }},
        {u"Stock Bajo y Reabastecimiento"_s, u"Refacciones agotadas o por debajo del mínimo para reorden"_s,
         Icono::Advertencia, kMenuRojo, [this] { abrir(new ProductosListScreen(ProductosListScreen::kBajoStock)); }},
    };
}

QWidget *InventarioMenuScreen::_buildCard(const _InventarioMenuItem &item, int indice, QWidget *parent)
{
    // The whole frame is the button, so a press anywhere on the card runs the action.
    auto *card = new Pulsable(item.accion, parent);
    card->setObjectName(u"tarjetaInventario%1"_s.arg(indice));
    // Lets code that holds only the widget tell the entry by its title, with property("titulo").
    card->setProperty("titulo", item.titulo);
    card->setCursor(Qt::PointingHandCursor);
    // Tied to the object name for the same reason as the header. The name goes in twice, for the
    // normal and the hover rule, so it must be set before this line.
    card->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }"
                        "QFrame#%1:hover { border-color: %3; }"_s.arg(card->objectName(), AppTheme::lineaFina().name(),
                                                                      item.acento.name()));
    auto *fila = new QHBoxLayout(card);
    fila->setContentsMargins(16, 14, 14, 14);
    fila->setSpacing(14);
    fila->addWidget(Iconos::baldosa(item.icono, 24, item.acento, 46, 12, card), 0, Qt::AlignVCenter);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = etiquetaTexto(item.titulo, 15, 800, AppTheme::textoPrincipal(), card, true);
    titulo->setObjectName(u"tituloMenu"_s);
    textos->addWidget(titulo);
    auto *subtitulo = etiquetaTexto(item.subtitulo, 13, 500, AppTheme::textoSecundario(), card, true);
    subtitulo->setObjectName(u"subtituloMenu"_s);
    textos->addWidget(subtitulo);
    // The texts take the free width, which keeps the chevron at the right edge of each card.
    fila->addLayout(textos, 1);
    fila->addWidget(Iconos::etiqueta(Icono::Chevron, 22, AppTheme::textoSugerencia(), card), 0, Qt::AlignVCenter);
    return card;
}

// Takes over a page that was made without a parent. The stack receives it when there is one.
void InventarioMenuScreen::abrir(QWidget *pagina)
{
    PageStack *stack = PageStack::of(this);
    if (!stack) {
        // With no stack around the menu nobody else would own the page, so it is deleted here to
        // avoid a leak.
        delete pagina;
        return;
    }
    stack->push(pagina, this);
}
