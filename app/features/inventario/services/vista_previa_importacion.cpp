#include "features/inventario/services/vista_previa_importacion.h"

#include "database/database.h"
#include "utils/dinero.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace VistaPreviaImportacion {

namespace {

// A number written with a decimal comma ("12,5", "80,00"): read with the comma dropped as a thousands mark, it
// would come ten or a hundred times larger.
bool comaDecimal(const QString &texto)
{
    static const QRegularExpression patron(u",[0-9]{1,2}$"_s);
    return patron.match(texto).hasMatch();
}

QString problemaComa(const QString &texto)
{
    return u"Número con coma decimal ("_s + texto + u"): use punto decimal."_s;
}

bool esProblemaPrecio(const QString &p)
{
    return p == kSinCosto || p == kSinPrecio;
}

double redondearEntero(double q)
{
    return std::round(q); // halves away from zero
}

// The price of a row by its mode, and its problem when it has none.
double precioFila(double costo, double precioArchivo, const Parametros &p, QStringList &errores)
{
    const bool hayCosto = costo > 0.0;
    const bool hayPrecio = precioArchivo > 0.0;
    if (p.modoPrecio == ModoFijacionPrecio::margenSobreCosto) {
        if (hayCosto)
            return precioPorMargen(costo, p.margen, p.redondear);
        if (hayPrecio)
            return Dinero::redondear(precioArchivo);
        errores << kSinCosto;
        return 0.0;
    }
    if (hayPrecio)
        return Dinero::redondear(precioArchivo);
    if (hayCosto)
        return precioPorMargen(costo, p.margen, p.redondear);
    errores << kSinPrecio;
    return 0.0;
}

} // namespace

QString claveIndice(const QString &clave)
{
    return Hojas::recortar(clave).toUpper();
}

IndiceCatalogo leerIndice(Database &db)
{
    IndiceCatalogo indice;
    db.leer(u"SELECT id, clave, stock, costo FROM productos"_s, {}, [&indice](const Fila &f) {
        indice.insert(claveIndice(f.texto(1)), ProductoIndice{f.entero(0), f.real(2), f.real(3)});
    });
    return indice;
}

std::optional<double> leerNumero(const QString &texto)
{
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto) {
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
            limpio.append(c);
    }
    qsizetype i = 0;
    if (i < limpio.size() && limpio.at(i) == u'-')
        ++i;
    int digitos = 0;
    int puntos = 0;
    for (; i < limpio.size(); ++i) {
        const QChar c = limpio.at(i);
        if (c == u'.') {
            if (++puntos > 1)
                return std::nullopt;
        } else if (c == u'-') {
            return std::nullopt;
        } else {
            ++digitos;
        }
    }
    if (digitos == 0)
        return std::nullopt;
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

bool unidadFraccionaria(const QString &unidad)
{
    static const QSet<QString> fraccionarias{u"KG"_s,    u"KGM"_s,    u"KILO"_s, u"KILOS"_s, u"KILOGRAMO"_s,
                                             u"LTR"_s,   u"LTS"_s,    u"LITRO"_s, u"LITROS"_s, u"MTR"_s,
                                             u"MTO"_s,   u"METRO"_s,  u"METROS"_s};
    return fraccionarias.contains(Hojas::recortar(unidad).toUpper());
}

double precioPorMargen(double costo, double margen, bool redondear)
{
    const qint64 centavos = Dinero::aCentavos(costo * (margen / 100.0 + 1.0));
    if (!redondear)
        return Dinero::aPesos(centavos);
    // Whole pesos from the cents, halves away from zero.
    const qint64 pesos = centavos >= 0 ? (centavos + 50) / 100 : -((-centavos + 50) / 100);
    return double(pesos);
}

void contar(VistaPrevia &vista)
{
    vista.totalNuevos = vista.totalActualizar = vista.totalErrores = 0;
    for (const FilaImportacion &f : std::as_const(vista.filas)) {
        if (f.tieneError())
            ++vista.totalErrores;
        else if (f.existe)
            ++vista.totalActualizar;
        else
            ++vista.totalNuevos;
    }
}

VistaPrevia generar(const Hojas::Filas &filasDatos, const ImportacionMapeo::MapeoColumnas &mapeo,
                    const Parametros &parametros, const IndiceCatalogo &indice)
{
    const auto columna = [&mapeo](const QString &clave) { return mapeo.value(clave, ImportacionMapeo::kSinAsignar); };
    const int cClave = columna(u"clave"_s), cDescripcion = columna(u"descripcion"_s), cCantidad = columna(u"cantidad"_s),
              cPrecio = columna(u"precio_publico"_s), cCosto = columna(u"costo"_s),
              cCompat = columna(u"compatibilidad"_s), cCategoria = columna(u"categoria"_s),
              cUnidad = columna(u"unidad_medida"_s), cUbicacion = columna(u"ubicacion"_s),
              cMin = columna(u"stock_minimo"_s), cMax = columna(u"stock_maximo"_s), cProveedor = columna(u"proveedor"_s),
              cImagen = columna(u"imagen"_s), cBarras = columna(u"codigo_barras"_s), cMarca = columna(u"marca"_s),
              cTipo = columna(u"tipo"_s), cAlmacen = columna(u"almacen"_s), cEtiqueta = columna(u"etiqueta"_s);

    VistaPrevia vista;
    vista.filas.reserve(filasDatos.size());
    // The first row of each key: a later one would move the same stock twice.
    QHash<QString, int> primeraFila;
    primeraFila.reserve(filasDatos.size());
    for (qsizetype n = 0; n < filasDatos.size(); ++n) {
        const QStringList &celdas = filasDatos.at(n);
        const auto valor = [&celdas](int i) {
            if (i < 0 || i >= celdas.size())
                return QString();
            return Hojas::recortar(celdas.at(i));
        };
        FilaImportacion f;
        f.numeroFila = int(n) + 2;
        f.clave = valor(cClave);
        f.descripcion = valor(cDescripcion);
        const QString textoCantidad = valor(cCantidad);
        const QString textoCosto = valor(cCosto);
        const QString textoPrecio = valor(cPrecio);
        f.compatibilidad = valor(cCompat);
        const QString categoria = valor(cCategoria);
        f.categoriaDada = !categoria.isEmpty();
        f.categoria = f.categoriaDada ? categoria : kCategoriaInicial;
        const QString unidad = valor(cUnidad);
        f.unidadDada = !unidad.isEmpty();
        f.unidadMedida = f.unidadDada ? unidad : kUnidadInicial;
        f.ubicacion = valor(cUbicacion);
        f.proveedor = valor(cProveedor);
        f.imagen = valor(cImagen);
        f.codigoDeBarras = valor(cBarras);
        f.marca = valor(cMarca);
        f.tipo = valor(cTipo);
        const QString almacen = valor(cAlmacen);
        f.almacenDado = !almacen.isEmpty();
        f.almacen = f.almacenDado ? almacen : kAlmacenInicial;
        f.etiqueta = valor(cEtiqueta);
        const double leida = leerNumero(textoCantidad).value_or(0.0);
        const double costoArchivo = leerNumero(textoCosto).value_or(0.0);
        const double precioArchivo = leerNumero(textoPrecio).value_or(0.0);
        if (const std::optional<double> m = leerNumero(valor(cMin))) {
            f.stockMin = *m;
            f.stockMinDado = true;
        }
        if (const std::optional<double> m = leerNumero(valor(cMax))) {
            f.stockMax = *m;
            f.stockMaxDado = true;
        }

        if (f.clave.isEmpty())
            f.errores << u"Clave vacía"_s;
        if (f.descripcion.isEmpty())
            f.errores << u"Descripción vacía"_s;
        if (textoCantidad.contains(u'$') || textoCantidad.toUpper().contains(u"USD"_s) ||
            textoCantidad.toUpper().contains(u"MXN"_s)) {
            f.errores << u"Columna Cantidad contiene signos de moneda ("_s + textoCantidad +
                             u"). Verifique que no mapeó una columna de importe."_s;
        }
        for (const QString *texto : {&textoCantidad, &textoCosto, &textoPrecio}) {
            if (comaDecimal(*texto))
                f.errores << problemaComa(*texto);
        }
        const bool entera = !unidadFraccionaria(f.unidadMedida);
        if (entera && std::fmod(leida, 1.0) != 0.0 && leida > 500.0) {
            f.errores << u"Cantidad anormal ("_s + QString::number(leida, 'g', QLocale::FloatingPointShortest) +
                             u") con decimales para unidad "_s + f.unidadMedida +
                             u". Posible celda de importe/fecha."_s;
        }
        f.cantidad = entera ? redondearEntero(leida) : leida;

        const QString llave = f.clave.toUpper();
        const auto producto = f.clave.isEmpty() ? indice.constEnd() : indice.constFind(llave);
        double costoGuardado = 0.0;
        if (producto != indice.constEnd()) {
            f.existe = true;
            f.productoId = producto->id;
            f.stockActual = producto->stock;
            costoGuardado = producto->costo;
        }
        // A ledger row's new stock is its old one plus its difference, so only the
        // file's quantity is rounded: a stored fraction stays under `sumar`.
        if (parametros.modo == ModoImportacion::sumar) {
            f.diferencia = f.cantidad;
            f.stockResultante = f.stockActual + f.cantidad;
        } else {
            f.stockResultante = f.cantidad;
            f.diferencia = f.cantidad - f.stockActual;
        }
        f.costo = Dinero::redondear(costoArchivo > 0.0 ? costoArchivo : costoGuardado);
        f.precioVenta = precioFila(f.costo, precioArchivo, parametros, f.errores);

        if (!f.clave.isEmpty()) {
            const auto primera = primeraFila.constFind(llave);
            if (primera != primeraFila.constEnd())
                f.errores << u"Clave duplicada en el archivo (Fila %1)"_s.arg(*primera);
            else
                primeraFila.insert(llave, f.numeroFila);
        }
        vista.filas << std::move(f);
    }
    contar(vista);
    return vista;
}

int aplicarMargenMasivo(VistaPrevia &vista, bool redondear, double margen)
{
    int cambiadas = 0;
    for (FilaImportacion &f : vista.filas) {
        if (!(f.costo > 0.0))
            continue;
        f.precioVenta = precioPorMargen(f.costo, margen, redondear);
        f.errores.removeIf(esProblemaPrecio);
        ++cambiadas;
    }
    contar(vista);
    return cambiadas;
}

ImportacionCatalogo paraImportar(const VistaPrevia &vista, ModoImportacion modo, const QString &nombreArchivo)
{
    ImportacionCatalogo importacion;
    importacion.sumar = modo == ModoImportacion::sumar;
    importacion.nombreArchivo = nombreArchivo;
    importacion.filas.reserve(vista.validas());
    for (const FilaImportacion &f : vista.filas) {
        if (f.tieneError())
            continue;
        importacion.filas << static_cast<const FilaCatalogo &>(f);
    }
    return importacion;
}

QString mensajeMargen(double margen, int filas)
{
    return u"⚡ Margen del "_s + QString::number(qint64(margen)) + u"% aplicado a "_s + QString::number(filas) +
           u" refacción(es). Precios de venta calculados."_s;
}

} // namespace VistaPreviaImportacion
