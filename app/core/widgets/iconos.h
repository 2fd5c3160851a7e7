#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// The icons of the screens: glyphs of the Material Icons font packaged with the program.
enum class Icono : char16_t {
    Inicio = 0xe88a,              // home
    Moto = 0xe9f9,                // two_wheeler
    Cotizacion = 0xf1b6,          // request_quote
    Inventario = 0xe1a1,          // inventory_2
    PuntoDeVenta = 0xf17e,        // point_of_sale
    Grafica = 0xe26b,             // bar_chart
    Manual = 0xea19,              // menu_book
    Candado = 0xe897,             // lock
    CandadoAbierto = 0xe899,      // lock_outline
    Apagar = 0xe8ac,              // power_settings_new
    Tienda = 0xea12,              // storefront
    Tablero = 0xe99b,             // dashboard_customize
    LlaveCirculo = 0xef48,        // build_circle
    Llave = 0xe869,               // build
    Persona = 0xe7fd,             // person
    Telefono = 0xe0cd,            // phone
    Correo = 0xe0be,              // email
    Ver = 0xe8f4,                 // visibility
    Ocultar = 0xe8f5,             // visibility_off
    Palomita = 0xe5ca,            // check
    Escudo = 0xe9e0,              // shield
    Adelante = 0xe5c8,            // arrow_forward
    Negocio = 0xe0af,             // business
    Local = 0xe8d1,               // store
    Error = 0xe000,               // error
    ErrorContorno = 0xe001,       // error_outline
    Recibo = 0xef6e,              // receipt_long
    Documento = 0xe873,           // description
    Buscar = 0xe8b6,              // search
    Campana = 0xe7f4,             // notifications
    Ajustes = 0xe8b8,             // settings
    Calendario = 0xe878,          // event
    CalendarioMes = 0xebcc,       // calendar_month
    Verificado = 0xef76,          // verified
    PalomitaCirculo = 0xe86c,     // check_circle
    Ingeniero = 0xea3d,           // engineering
    AgregarCarrito = 0xe854,      // add_shopping_cart
    NuevaNota = 0xe89c,           // note_add
    AgregarTarea = 0xf23a,        // add_task
    Chevron = 0xe5cc,             // chevron_right
    Recibo2 = 0xe8b0,             // receipt
    Hora = 0xe8b5,                // schedule
    AbrirExterno = 0xe89e,        // open_in_new
    Recargar = 0xe5d5,            // refresh
    Pdf = 0xe415,                 // picture_as_pdf
    NubeLista = 0xe2bf,           // cloud_done
    SinNube = 0xe2c1,             // cloud_off
    Imprimir = 0xe8ad,            // print
    GuardarCopia = 0xe171,        // save_alt
    Atras = 0xe5c4,               // arrow_back
    BuscarTachado = 0xea76,       // search_off
    Porcentaje = 0xeb58,          // percent
    Camara = 0xe412,              // photo_camera
    AgregarFoto = 0xe439,         // add_a_photo
    Editar = 0xe3c9,              // edit
    Eliminar = 0xe872,            // delete
    Cerrar = 0xe5cd,              // close
    Galeria = 0xe413,             // photo_library
    Agregar = 0xe145,             // add
    Ubicacion = 0xe0c8,           // location_on
    Credencial = 0xea67,          // badge
    Paleta = 0xe40a,              // palette
    Velocidad = 0xe9e4,           // speed
    SinFoto = 0xf022,             // hide_image
    Notas = 0xe26c,               // notes
    Personas = 0xe7fb,            // people
    AgregarPersona = 0xe7fe,      // person_add
    Arroba = 0xe0e6,              // alternate_email
    MasOpciones = 0xe5d4,         // more_vert
    Carrito = 0xe8cc,             // shopping_cart
    CarritoVacio = 0xe928,        // remove_shopping_cart
    Bloqueo = 0xe14b,             // block
    Rayo = 0xea0b,                // bolt
    PersonaContorno = 0xe7ff,     // person_outline
    PersonaBuscar = 0xf106,       // person_search
    FlechaDesplegar = 0xe5c5,     // arrow_drop_down
    ChevronIzquierda = 0xe5cb,    // chevron_left
    Billetera = 0xe850,           // account_balance_wallet
    Advertencia = 0xe002,         // warning
    Quitar = 0xe15b,              // remove
    Pagos = 0xef63,               // payments
    Tarjeta = 0xe870,             // credit_card
    Banco = 0xe84f,               // account_balance
    Compartir = 0xe80d,           // share
    Dinero = 0xe227,              // attach_money
    Chat = 0xe0b7,                // chat
    Enviar = 0xe163,              // send
    Cancelar = 0xe5c9,            // cancel
    Devolver = 0xe860,            // assignment_return
    Informacion = 0xe88e,         // info
    Hub = 0xe9f4,                 // hub
    Nube = 0xe2bd,                // cloud
    PantallaCompleta = 0xe5d0,    // fullscreen
    Copiar = 0xe14d,              // content_copy
    ImagenRota = 0xe3ad,          // broken_image
    FlechaArriba = 0xe5d8,        // arrow_upward
    Ampliar = 0xe8ff,             // zoom_in
    NubeSincronizar = 0xeb5a,     // cloud_sync
    LibroAbierto = 0xe666,        // auto_stories
    FlechaAbajo = 0xe5db,         // arrow_downward
    Historial = 0xe889,           // history
    Categoria = 0xe574,           // category
    SubirNube = 0xe2c3,           // cloud_upload
    Alejar = 0xe900,              // zoom_out
    Entrar = 0xe890,              // input
    RelojArena = 0xe88b,          // hourglass_empty
    TareaHecha = 0xe2e6,          // task_alt
    Portapapeles = 0xe85d,        // assignment
    PortapapelesListo = 0xe862,   // assignment_turned_in
    Descargar = 0xe2c4,           // file_download
    Canasta = 0xe8cb,             // shopping_basket
    Fuego = 0xef55,               // local_fire_department
    Etiqueta = 0xe54e,            // local_offer
    Tendencias = 0xf092,          // insights
    Pendientes = 0xf1bb,          // pending_actions
    Existencias = 0xe179,         // inventory
    Herramienta = 0xf10b,         // handyman
    Filtro = 0xe152,              // filter_list
    PersonaPin = 0xe55a,          // person_pin
    RangoFechas = 0xe916,         // date_range
    Ajustar = 0xe429,             // tune
    Lista = 0xe896,               // list
    Alarma = 0xe855,              // alarm
    Reproducir = 0xe037,          // play_arrow
};

namespace Iconos {

QString glifo(Icono icono);
// A glyph by its Material Icons name ("workspace_premium"), drawn through the font's ligatures.
QPixmap pixmapPorNombre(const QString &nombre, int size, const QColor &color);
QPixmap pixmap(Icono icono, int size, const QColor &color);
QIcon icon(Icono icono, int size, const QColor &color);
// A short text ("%", "km") drawn as a field's trailing mark, `ancho` × 20, in the hint grey.
QIcon sufijo(const QString &texto, int ancho, double size);
// A label that shows one icon; its object name says which, for tests.
QLabel *etiqueta(Icono icono, int size, const QColor &color, QWidget *parent = nullptr);
void pintarEn(QLabel *label, Icono icono, int size, const QColor &color);
// An icon on a square of its own colour at 12 %, `box` wide, with rounded corners.
QLabel *baldosa(Icono icono, int size, const QColor &color, int box, int radius, QWidget *parent = nullptr);

} // namespace Iconos
