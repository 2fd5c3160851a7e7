/*
 * Builds a PDF by appending blocks to one DocumentoCarta from top to bottom: heading row, gap,
 * totals box, sections, table. The texts of the heading, totals and table all pass through celda,
 * so they differ only in the size, weight, colour and alignment handed to it. The sections arrive
 * as finished blocks and are added unchanged. The order of the agregar calls is the order of the
 * content, and the bytes are asked for once, at the end.
 */
#include "pdf/reporte_carta.h"

using namespace Qt::Literals::StringLiterals;
using namespace Pdf::Carta;

namespace Pdf::Reporte {

namespace {
BloquePtr lineas(const QList<Linea> &lista, Qt::Alignment alineacion)
{
    QList<BloquePtr> bloques;
    for (const Linea &l : lista)
        bloques << linea(l, alineacion);
    return columna(bloques, 2.0);
}

BloquePtr celda(const QString &texto, double puntos, bool negrita, const QColor &color, Qt::Alignment alineacion)
{
    Estilo e;
    e.puntos = puntos;
    e.negrita = negrita;
    e.color = color;
    e.alineacion = alineacion;
    // Qualified because the parameter texto hides the function of the same name.
    return Pdf::Carta::texto(texto, e);
}
} // namespace

BloquePtr linea(const Linea &l, Qt::Alignment alineacion)
{
    return celda(l.texto, l.puntos, l.negrita, l.color, alineacion);
}

QByteArray pdf(const Reporte &r, const QString &titulo)
{
    DocumentoCarta documento(QMarginsF(kMargen, kMargen, kMargen, kMargen));
    // The left column is always present, even with no lines; the right one joins the row only when
    // it has some.
    QList<Hueco> cabeza{flexible(lineas(r.izquierda, Qt::AlignLeft))};
    if (!r.derecha.isEmpty())
        cabeza << natural(lineas(r.derecha, Qt::AlignRight));
    documento.agregar(fila(cabeza, 12.0));
    documento.agregar(espacio(r.separacionEncabezado));
    if (!r.totales.isEmpty()) {
        QList<Hueco> huecos;
        for (const Linea &t : r.totales)
            huecos << flexible(linea(t, Qt::AlignHCenter));
        EstiloCaja estilo;
        estilo.fondo = QColor(0xF5, 0xF5, 0xF5);
        estilo.radio = 8.0;
        estilo.relleno = QMarginsF(r.rellenoTotales, r.rellenoTotales, r.rellenoTotales, r.rellenoTotales);
        documento.agregar(entero(caja(fila(huecos, 8.0, Qt::AlignVCenter), estilo)));
        documento.agregar(espacio(16.0));
    }
    for (const BloquePtr &s : r.secciones)
        documento.agregar(s);
    const TablaReporte &t = r.tabla;
    if (!t.encabezados.isEmpty()) {
        Tabla tabla;
        // A column without its own weight gets 1.0: three headers with weights {2, 1} become 2, 1,
        // 1. Weights past the last header are ignored.
        for (qsizetype i = 0; i < t.encabezados.size(); ++i)
            tabla.columnas << ColumnaTabla{0.0, i < t.pesos.size() ? t.pesos.at(i) : 1.0};
        for (const QString &e : t.encabezados)
            tabla.encabezado << celda(e, 9.0, true, Qt::white, Qt::AlignHCenter);
        tabla.filas.reserve(t.filas.size());
        for (const QStringList &f : t.filas) {
            QList<BloquePtr> celdas;
            celdas.reserve(f.size());
            for (const QString &c : f)
                celdas << celda(c, 8.5, false, Qt::black, t.alineacionCeldas);
            tabla.filas << celdas;
        }
        tabla.fondoEncabezado = t.fondoEncabezado;
        tabla.relleno = QMarginsF(5.0, 5.0, 5.0, 5.0);
        tabla.repetirEncabezado = true;
        tabla.rejilla = 1.0;
        tabla.colorRejilla = Qt::black;
        // The local variable tabla hides the function, hence the full name.
        documento.agregar(Pdf::Carta::tabla(tabla));
    }
    return documento.pdf(titulo);
}

} // namespace Pdf::Reporte
