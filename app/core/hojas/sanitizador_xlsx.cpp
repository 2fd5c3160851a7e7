#include "hojas/sanitizador_xlsx.h"

#include "hojas/zip_acotado.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace Hojas {

namespace {

bool utf8Estricto(const QByteArray &datos)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString texto = decoder.decode(datos);
    return !decoder.hasError();
}

// Number formats of the styles part: redefinitions of built-in ids (below 164) go, so the
// reader applies its own meaning; the accounting formats 41 to 44 become format 2.
QByteArray editarFormatos(const QByteArray &utf8)
{
    static const QRegularExpression patron(QStringLiteral("<numFmt\\s+[^>]*numFmtId=\"([0-9]+)\"[^>]*\\/?>"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QString texto = QString::fromUtf8(utf8);
    QString salida;
    salida.reserve(texto.size());
    qsizetype desde = 0;
    for (auto it = patron.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const qlonglong id = m.capturedView(1).toLongLong(&ok);
        salida += QStringView(texto).mid(desde, m.capturedStart() - desde);
        if (ok && id >= 164)
            salida += m.capturedView();
        desde = m.capturedEnd();
    }
    salida += QStringView(texto).mid(desde);
    QByteArray bytes = salida.toUtf8();
    for (const char *id : {"41", "42", "43", "44"})
        bytes.replace(QByteArray(QByteArrayLiteral("numFmtId=\"") + id + '"'), QByteArrayLiteral("numFmtId=\"2\""));
    return bytes;
}

// The plain-text edits of one XML or relationships part (all of them ASCII, so they act on
// the UTF-8 bytes as they would on the decoded text).
QByteArray editar(const QString &nombre, QByteArray texto)
{
    if (nombre.endsWith(QLatin1String(".rels"))) {
        texto.replace("Target=\"/xl/", "Target=\"");
        texto.replace("Target=\"xl/", "Target=\"");
        texto.replace("Target=\"/", "Target=\"");
    }
    texto.replace("<x:", "<");
    texto.replace("</x:", "</");
    texto.replace("xmlns:x=", "xmlns=");
    if (nombre == QLatin1String("xl/styles.xml") && (texto.contains("numFmts") || texto.contains("numFmtId")))
        texto = editarFormatos(texto);
    return texto;
}

QByteArray sanitizar(const QByteArray &bytes)
{
    ZipAcotado entrada(bytes);
    EscritorZip salida;
    bool bien = true;
    entrada.recorrer([&](const QString &nombre, const QByteArray &datos) {
        if (!bien)
            return;
        if (nombre.endsWith(QLatin1String(".xml")) || nombre.endsWith(QLatin1String(".rels")))
            bien = utf8Estricto(datos) && salida.agregar(nombre, editar(nombre, datos));
        else
            bien = salida.agregar(nombre, datos);
    });
    return bien ? salida.terminar() : QByteArray();
}

} // namespace

QByteArray sanitizarExcelBytes(const QByteArray &bytes)
{
    try {
        QByteArray salida = sanitizar(bytes);
        return salida.isEmpty() ? bytes : salida;
    } catch (const ErrorHoja &) {
        return bytes;
    }
}

} // namespace Hojas
