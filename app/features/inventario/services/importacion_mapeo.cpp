/*
 * Matches the columns of an imported sheet to the product's target fields and supplies the wording
 * the mapping step shows for them. The automatic pass tries each header against an ordered rule
 * table, writes column indices into a map that starts fully unassigned, then derives the price
 * mode from what it found. That mode decides which price field is required and which labels apply,
 * so the later steps take it as a parameter. The rules, the texts and the key lists are separate
 * tables joined only by the key strings, so a change to a target must be carried through each of
 * them.
 */
#include "features/inventario/services/importacion_mapeo.h"

#include "hojas/hojas.h"

#include <QHash>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace ImportacionMapeo {

namespace {

// One target's matching rule. A word in es must be the whole header, while one in contiene may
// stand anywhere in it: "precio de compra" reaches costo through the fragment "compra", though it
// equals none of the listed names.
struct Regla {
    QString clave;
    QStringList es;        // h equals one of these
    QStringList contiene;  // or h holds one of these
};

// An empty list gives false, so a rule without fragments matches by equality alone.
bool contieneAlguna(const QString &h, const QStringList &palabras)
{
    for (const QString &p : palabras)
        if (h.contains(p))
            return true;
    return false;
}

// Rules 1 to 21 in the order they are tried; rule 3 (the quantity) is apart.
const std::array<Regla, 21> &reglas()
{
    // Order matters where rules overlap: "distribuidor" fits both proveedor and precio3, and the
    // earlier proveedor takes it while it is free. Words must be written in lower case, because
    // the header is lower-cased before the comparison, and accented and plain spellings are listed
    // separately because the comparison does not fold accents.
    static const std::array<Regla, 21> r{{
        {u"clave"_s, {u"clave"_s, u"sku"_s, u"código"_s, u"codigo"_s, u"cod"_s, u"referencia"_s}, {}},
        {u"descripcion"_s, {u"descripcion"_s, u"descripción"_s, u"producto"_s, u"nombre"_s, u"articulo"_s}, {}},
        {u"cantidad"_s, {u"existencia"_s, u"existencias"_s, u"existencia actual"_s, u"existencia_actual"_s, u"cantidad"_s,
                         u"stock"_s, u"stock actual"_s, u"stock_actual"_s, u"cant"_s, u"unidades"_s}, {}},
        {u"codigo_barras"_s, {u"codigodebarras"_s, u"codigo_barras"_s, u"codigobarras"_s, u"barcode"_s, u"barras"_s}, {}},
        {u"marca"_s, {u"marca"_s, u"brand"_s}, {}},
        {u"tipo"_s, {u"tipo"_s, u"type"_s}, {}},
        {u"almacen"_s, {u"almacen"_s, u"almacén"_s, u"bodega"_s}, {}},
        {u"imagen"_s, {u"imagen"_s, u"foto"_s, u"foto_url"_s, u"rutaimg"_s, u"ruta_img"_s, u"image"_s}, {}},
        {u"etiqueta"_s, {u"etiqueta"_s, u"tag"_s, u"etiquetas"_s}, {}},
        {u"costo"_s, {u"preciocosto"_s, u"costo"_s, u"costo unitario"_s}, {u"compra"_s}},
        {u"compatibilidad"_s, {u"compatibilidad"_s, u"modelo"_s}, {u"compatibilidad"_s, u"aplicacion"_s, u"motos"_s}},
        {u"categoria"_s, {u"sistema"_s, u"categoria"_s, u"categoría"_s, u"rubro"_s, u"familia"_s, u"linea"_s}, {}},
        {u"unidad_medida"_s, {u"unidaddemedida"_s, u"unidad_medida"_s, u"unidad"_s, u"u.m."_s, u"um"_s, u"medida"_s}, {}},
        {u"ubicacion"_s, {u"ubicacion"_s, u"ubicación"_s, u"estante"_s, u"anaquel"_s, u"pasillo"_s}, {}},
        {u"stock_minimo"_s, {u"minima"_s, u"minimo"_s}, {u"minimo"_s, u"mínimo"_s}},
        {u"stock_maximo"_s, {u"maxima"_s, u"maximo"_s}, {u"maximo"_s, u"máximo"_s}},
        {u"proveedor"_s, {}, {u"proveedor"_s, u"distribuidor"_s}},
        {u"sat_clave"_s, {}, {u"sat"_s, u"prod_serv"_s}},
        {u"precio_publico"_s, {u"precio"_s, u"precio_publico"_s, u"preciopublico"_s, u"precio publico"_s,
                               u"precio público"_s, u"precio_venta"_s, u"precioventa"_s, u"precio venta"_s, u"pvp"_s,
                               u"venta"_s, u"precio1"_s, u"precio 1"_s, u"p. venta"_s, u"p.venta"_s, u"p. publico"_s,
                               u"p.publico"_s}, {}},
        {u"precio_taller"_s, {u"precio_taller"_s, u"preciotaller"_s, u"precio taller"_s, u"precio2"_s, u"precio 2"_s,
                              u"mayoreo"_s, u"precio mayoreo"_s, u"taller"_s}, {}},
        {u"precio3"_s, {u"precio3"_s, u"precio 3"_s, u"precio_3"_s, u"distribuidor"_s, u"precio distribuidor"_s,
                        u"especial"_s}, {}},
    }};
    return r;
}

bool cumple(const Regla &regla, const QString &h)
{
    // The quantity needs fragments with exceptions, which contiene cannot express. "stock bodega"
    // qualifies; "sin existencia" does not, and neither does "stock minimo", which goes on down
    // the table to stock_minimo.
    if (regla.clave == u"cantidad")
        return regla.es.contains(h) || (h.contains(u"existencia"_s) && !h.contains(u"sin"_s)) ||
               (h.contains(u"stock"_s) && !h.contains(u"min"_s) && !h.contains(u"max"_s));
    return regla.es.contains(h) || contieneAlguna(h, regla.contiene);
}

// Headers that look like a quantity but count something else: they take no target at all.
bool cantidadExcluida(const QString &h)
{
    // Asked only after the quantity rule has matched. "costo existencia" holds "existencia" and so
    // meets that rule, but "costo" refuses it here. "vendid" is cut short to cover both vendido
    // and vendida.
    return contieneAlguna(h, {u"costo"_s, u"precio"_s, u"importe"_s, u"vendid"_s, u"salida"_s, u"min"_s, u"max"_s});
}

// The wording of one target. An empty margin text means that the desdeExcel text serves both
// modes; campo makes that choice.
struct Textos {
    QString etiqueta;        // price mode desdeExcel
    QString etiquetaMargen;  // price mode margenSobreCosto, when it differs
    QString ayuda;
    QString ayudaMargen;
};

// Read with value(), so a key missing here would show blank texts rather than raise an error. The
// quantity has no help text in the table because campo writes it according to the stock mode.
const QHash<QString, Textos> &textos()
{
    static const QHash<QString, Textos> t{
        {u"clave"_s, {u"Clave / Código único (SKU)"_s, {}, u"Identificador del producto en tu refaccionaria. Se usa para saber si ya existe o es nuevo."_s, {}}},
        {u"descripcion"_s, {u"Descripción de la refacción"_s, {}, u"Nombre visible del producto (ej. Balatas traseras 150Z, Aceite 20W50)."_s, {}}},
        {u"cantidad"_s, {u"Cantidad / Existencia"_s, {}, {}, {}}},
        {u"codigo_barras"_s, {u"Código de Barras"_s, {}, u"Código de barras de la refacción para lectura directa con escáner."_s, {}}},
        {u"marca"_s, {u"Marca del Producto"_s, {}, u"Marca de la refacción (ej. Italika, Bajaj, NGK, Motul)."_s, {}}},
        {u"tipo"_s, {u"Tipo de Producto"_s, {}, u"Clasificación o tipo de producto."_s, {}}},
        {u"almacen"_s, {u"Almacén"_s, {}, u"Nombre del almacén donde se resguardará la mercancía."_s, {}}},
        {u"imagen"_s, {u"Imagen / Foto (Nombre de Archivo)"_s, {}, u"Nombre del archivo de imagen asignado al producto."_s, {}}},
        {u"etiqueta"_s, {u"Etiqueta"_s, {}, u"Etiqueta identificadora adicional."_s, {}}},
        {u"costo"_s, {u"Precio de Costo / Compra ($) (Opcional)"_s, u"Precio de Costo / Compra ($)"_s,
                      u"Si tu archivo incluye costo, se guardará para reportes y cálculo de utilidades."_s,
                      u"Lo que te costó la pieza con el proveedor. Es la base para calcular el Precio de Venta sumándole el margen."_s}},
        {u"compatibilidad"_s, {u"Compatibilidad con Motos"_s, {}, u"Modelos en los que aplica (ej. Italika FT150, Honda Cargo 150)."_s, {}}},
        {u"categoria"_s, {u"Categoría (Catálogo)"_s, {}, u"Se vinculará a una categoría existente o se creará en el catálogo si es nueva."_s, {}}},
        {u"unidad_medida"_s, {u"Unidad de Medida (Catálogo)"_s, {}, u"PZA, LTS, JGO, MTO, etc. Por defecto se asignará Pieza (PZA)."_s, {}}},
        {u"ubicacion"_s, {u"Ubicación en almacén"_s, {}, u"Pasillo, estante, anaquel o vitrina donde se guarda la refacción."_s, {}}},
        {u"stock_minimo"_s, {u"Stock Mínimo de Alerta"_s, {}, u"Por defecto 5. Si la existencia cae por debajo, aparecerá en alertas."_s, {}}},
        {u"stock_maximo"_s, {u"Stock Máximo"_s, {}, u"Por defecto 5. Capacidad máxima o tope de inventario recomendado."_s, {}}},
        {u"proveedor"_s, {u"Proveedor (Catálogo)"_s, {}, u"Distribuidor que te surte este producto."_s, {}}},
        {u"sat_clave"_s, {u"Clave SAT Prod/Serv (Catálogo)"_s, {}, u"Código fiscal SAT para facturación CFDI 4.0 (Default 25174800 Refacciones)."_s, {}}},
        {u"precio_publico"_s, {u"Precio de Venta / Público ($)"_s, u"Precio de Venta del Archivo ($) (Opcional)"_s,
                               u"Precio de venta al cliente calculado en tu Excel. Se importará exactamente como viene en tu archivo."_s,
                               u"Si una fila ya trae precio de venta en el Excel, lo usará como respaldo si el costo viene en $0."_s}},
        {u"precio_taller"_s, {u"Precio 2 / Taller / Mayoreo ($) (Opcional)"_s, {},
                              u"Segundo nivel de precio si manejas lista para mecánicos o clientes mayoristas."_s,
                              u"Segundo nivel de precio para mecánicos o clientes mayoristas."_s}},
        {u"precio3"_s, {u"Precio 3 / Especial ($) (Opcional)"_s, {}, u"Tercer nivel de precio para distribuidores o flotillas."_s, {}}},
    };
    return t;
}

} // namespace

// This order is for display and differs from the matching order of reglas(), so moving a key here
// does not change which column it gets.
const QStringList &claves()
{
    static const QStringList c{u"clave"_s, u"descripcion"_s, u"cantidad"_s, u"precio_publico"_s, u"precio_taller"_s,
                               u"precio3"_s, u"costo"_s, u"compatibilidad"_s, u"categoria"_s, u"unidad_medida"_s,
                               u"ubicacion"_s, u"stock_minimo"_s, u"stock_maximo"_s, u"proveedor"_s, u"sat_clave"_s,
                               u"imagen"_s, u"codigo_barras"_s, u"marca"_s, u"tipo"_s, u"almacen"_s, u"etiqueta"_s};
    return c;
}

// Every rule's key has to be in claves(). For a key left out, value() in autoMapearColumnas would
// return 0 instead of kSinAsignar, the target would look taken and its rule would be skipped for
// every column.
MapeoColumnas mapeoVacio()
{
    MapeoColumnas m;
    for (const QString &c : claves())
        m.insert(c, kSinAsignar);
    return m;
}

MapeoColumnas autoMapearColumnas(const QStringList &encabezados, ModoFijacionPrecio &modoPrecio)
{
    MapeoColumnas mapeo = mapeoVacio();
    // Columns on the outside and rules on the inside make the leftmost matching column win a
    // target, and give each column one target at most.
    for (int i = 0; i < encabezados.size(); ++i) {
        const QString h = Hojas::recortar(encabezados.at(i).toLower());
        for (const Regla &regla : reglas()) {
            // A taken target is passed over rather than ending the search, so a repeated header
            // may still meet a later rule. A second "marca" meets none and stays unassigned.
            if (mapeo.value(regla.clave) != kSinAsignar || !cumple(regla, h))
                continue;
            // The quantity rule keeps its header even when it refuses it.
            if (regla.clave != u"cantidad" || !cantidadExcluida(h))
                mapeo[regla.clave] = i;
            // Also reached when the quantity was refused: "existencia vendida" stops here without
            // a target, and cantidad stays free for a later column such as "stock".
            break;
        }
    }
    // The price column is tested first, so a file with both price and cost is imported with its
    // own prices. With neither, the caller's mode stands and validarMapeoObligatorio reports the
    // price field that mode needs.
    if (mapeo.value(u"precio_publico"_s) != kSinAsignar)
        modoPrecio = ModoFijacionPrecio::desdeExcel;
    else if (mapeo.value(u"costo"_s) != kSinAsignar)
        modoPrecio = ModoFijacionPrecio::margenSobreCosto;
    return mapeo;
}

QStringList validarMapeoObligatorio(const MapeoColumnas &mapeo, ModoFijacionPrecio modoPrecio)
{
    // The default makes an absent key count as unassigned; without it value() would return 0,
    // which is the first column.
    const auto falta = [&](const QString &clave) { return mapeo.value(clave, kSinAsignar) == kSinAsignar; };
    QStringList faltan;
    if (falta(u"clave"_s))
        faltan << u"Clave / SKU único"_s;
    if (falta(u"descripcion"_s))
        faltan << u"Descripción"_s;
    if (falta(u"cantidad"_s))
        faltan << u"Cantidad / Existencia"_s;
    // Only one of the two price fields can be reported, as the mode asks for either the price or
    // the cost. An empty result means that the mapping is complete.
    if (modoPrecio == ModoFijacionPrecio::desdeExcel && falta(u"precio_publico"_s))
        faltan << u"Precio de Venta / Público"_s;
    if (modoPrecio == ModoFijacionPrecio::margenSobreCosto && falta(u"costo"_s))
        faltan << u"Precio de Costo / Compra"_s;
    return faltan;
}

QStringList clavesObligatorias(ModoFijacionPrecio modoPrecio)
{
    // validarMapeoObligatorio tests these same targets one by one without reading this list, so
    // the two must change together. campo does read it, for the requerido flag.
    return {u"clave"_s, u"descripcion"_s, u"cantidad"_s,
            modoPrecio == ModoFijacionPrecio::desdeExcel ? u"precio_publico"_s : u"costo"_s};
}

QStringList clavesOpcionales(ModoFijacionPrecio modoPrecio)
{
    // The price field the mode does not require comes first. With it, these 17 keys and the 4 of
    // clavesObligatorias cover the 21 targets once each, whichever the mode.
    QStringList c{modoPrecio == ModoFijacionPrecio::desdeExcel ? u"costo"_s : u"precio_publico"_s, u"precio_taller"_s,
                  u"precio3"_s};
    c << QStringList{u"compatibilidad"_s, u"categoria"_s, u"unidad_medida"_s, u"ubicacion"_s, u"proveedor"_s,
                     u"stock_minimo"_s, u"stock_maximo"_s, u"codigo_barras"_s, u"marca"_s, u"tipo"_s,
                     u"almacen"_s, u"imagen"_s, u"etiqueta"_s, u"sat_clave"_s};
    return c;
}

CampoMapeo campo(const QString &clave, ModoFijacionPrecio modoPrecio, ModoImportacion modoImportacion)
{
    const Textos t = textos().value(clave);
    const bool margen = modoPrecio == ModoFijacionPrecio::margenSobreCosto;
    // Label and help fall back separately: in margin mode precio_taller keeps its common label but
    // takes its own help text. costo loses "(Opcional)" in that mode, in step with requerido
    // turning true.
    CampoMapeo c{clave, margen && !t.etiquetaMargen.isEmpty() ? t.etiquetaMargen : t.etiqueta,
                 margen && !t.ayudaMargen.isEmpty() ? t.ayudaMargen : t.ayuda, clavesObligatorias(modoPrecio).contains(clave)};
    // This help depends on the stock mode, not on the price mode, so it replaces the empty text
    // from the table.
    if (clave == u"cantidad")
        c.ayuda = modoImportacion == ModoImportacion::reemplazar ? u"Nuevo stock total a fijar."_s
                                                                 : u"Cantidad de piezas a sumar al stock actual."_s;
    return c;
}

QString nombreColumna(const QStringList &encabezados, int indice)
{
    // An index past the end reads as a blank header instead of failing: index 4 in a file of three
    // columns gives "Columna 5".
    const QString texto = indice >= 0 && indice < encabezados.size() ? encabezados.at(indice) : QString();
    // Trimming serves the blank test only; a header with text is returned as it stands, outer
    // spaces included.
    return Hojas::recortar(texto).isEmpty() ? u"Columna %1"_s.arg(indice + 1) : texto;
}

} // namespace ImportacionMapeo
