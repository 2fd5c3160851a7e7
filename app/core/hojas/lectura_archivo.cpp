/*
 * Turns the bytes of a chosen file into rows: the name decides between the CSV reader and the
 * workbook path, which takes the first sheet that yields rows. Opening a workbook tries the
 * rewritten bytes before the original ones, and only the workbook path receives the stop token.
 */
#include "hojas/lectura_archivo.h"

#include "hojas/lector_csv.h"
#include "hojas/sanitizador_xlsx.h"

#include <QDebug>

namespace Hojas {

LibroXlsx abrirLibro(const QByteArray &bytes, std::stop_token parar)
{
    if (bytes.size() > kMaxBytesArchivo)
        throw ErrorDemasiadoGrande();
    const QByteArray sanitizado = sanitizarExcelBytes(bytes);
    // Input the sanitiser gave back unchanged is opened once, outside the try, so its failure
    // reaches the caller without a second identical attempt.
    if (sanitizado.isSharedWith(bytes) || sanitizado == bytes)
        return LibroXlsx(bytes, parar);
    try {
        return LibroXlsx(sanitizado, parar);
    } catch (const ErrorDemasiadoGrande &) {
        // A size refusal is final: it is not answered with a retry on the original bytes.
        throw;
    } catch (const ErrorHoja &e) {
        qDebug().noquote() << "Fallo al sanitizar Excel:" << e.mensaje() << ". Intentando decodificación directa...";
        return LibroXlsx(bytes, parar);
    }
}

Filas filasDeLibro(const QByteArray &bytes, std::stop_token parar)
{
    LibroXlsx libro = abrirLibro(bytes, parar);
    const int hojas = int(libro.hojas().size());
    for (int i = 0; i < hojas; ++i) {
        Filas filas = libro.filas(i);
        if (filas.isEmpty())
            continue;
        Filas guardadas;
        guardadas.reserve(filas.size());
        for (QStringList &fila : filas) {
            const bool conTexto =
                std::any_of(fila.cbegin(), fila.cend(), [](const QString &c) { return !recortar(c).isEmpty(); });
            if (conTexto)
                guardadas.append(std::move(fila));
        }
        return guardadas;
    }
    return {};
}

bool esCsv(const QString &nombreArchivo)
{
    // "ventas.2024.CSV" gives "csv"; a name without a point gives -1 and goes to the workbook
    // reader.
    const qsizetype punto = nombreArchivo.lastIndexOf(u'.');
    return punto >= 0 && nombreArchivo.mid(punto + 1).toLower() == u"csv";
}

Filas leerArchivo(const QString &nombreArchivo, const QByteArray &bytes, std::stop_token parar)
{
    if (esCsv(nombreArchivo))
        return LectorCsv::leer(bytes);
    return filasDeLibro(bytes, std::move(parar));
}

} // namespace Hojas
