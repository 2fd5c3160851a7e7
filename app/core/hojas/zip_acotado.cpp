/*
 * Reads and writes ZIP packages wholly in memory through QuaZip. Opening checks the directory's
 * entry count and claimed sizes first; lookup by name and the full walk then share one capped loop
 * that counts the bytes really inflated. The writer adds entries one after another and refuses
 * further ones after a failure, so its final call yields the whole package or nothing. Trouble
 * while reading surfaces as exceptions, trouble while writing as false or empty bytes.
 */
#include "hojas/zip_acotado.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>

namespace Hojas {

ErrorHoja errorDanado()
{
    return ErrorHoja(QStringLiteral("El archivo de Excel está dañado o incompleto."));
}

ZipAcotado::ZipAcotado(const QByteArray &bytes)
{
    if (bytes.size() > kMaxBytesArchivo)
        throw ErrorDemasiadoGrande();
    m_buffer.setData(bytes);
    m_zip = std::make_unique<QuaZip>(&m_buffer);
    if (!m_zip->open(QuaZip::mdUnzip)) {
        // A local header at the start but no readable directory: a cut or broken package.
        if (bytes.startsWith(QByteArrayLiteral("PK\x03\x04")))
            throw errorDanado();
        throw NoEsZip();
    }
    const QList<QuaZipFileInfo64> entradas = m_zip->getFileInfoList64();
    if (m_zip->getZipError() != UNZ_OK)
        throw errorDanado();
    if (entradas.size() > kMaxEntradas)
        throw ErrorDemasiadoGrande();
    qint64 total = 0;
    m_nombres.reserve(entradas.size());
    for (const QuaZipFileInfo64 &e : entradas) {
        if (qint64(e.uncompressedSize) > kMaxBytesEntrada)
            throw ErrorDemasiadoGrande();
        total += qint64(e.uncompressedSize);
        if (total > kMaxBytesTotal)
            throw ErrorDemasiadoGrande();
        m_nombres << e.name;
    }
}

ZipAcotado::~ZipAcotado()
{
    if (m_zip)
        m_zip->close();
}

std::optional<QByteArray> ZipAcotado::leer(const QString &nombre)
{
    if (!m_nombres.contains(nombre) || !m_zip->setCurrentFile(nombre, QuaZip::csSensitive))
        return std::nullopt;
    return leerActual();
}

void ZipAcotado::recorrer(const std::function<void(const QString &, const QByteArray &)> &hacer)
{
    int i = 0;
    for (bool hay = m_zip->goToFirstFile(); hay; hay = m_zip->goToNextFile(), ++i) {
        // Names are paired with entries by position, so a walk longer or shorter than the list
        // taken at opening counts as damage.
        if (i >= m_nombres.size())
            throw errorDanado();
        hacer(m_nombres.at(i), leerActual());
    }
    if (m_zip->getZipError() != UNZ_OK || i != m_nombres.size())
        throw errorDanado();
}

QByteArray ZipAcotado::leerActual()
{
    QuaZipFile entrada(m_zip.get());
    if (!entrada.open(QIODevice::ReadOnly))
        throw errorDanado();
    QByteArray datos;
    const qint64 declarado = entrada.usize();
    // The claimed size only serves to reserve memory; the loop below enforces the bounds on what
    // is really inflated.
    if (declarado > 0 && declarado <= kMaxBytesEntrada)
        datos.reserve(qsizetype(declarado));
    char buf[65536];
    for (;;) {
        const qint64 n = entrada.read(buf, sizeof buf);
        if (n < 0)
            throw errorDanado();
        if (n == 0)
            break;
        // Tested before the append, so the buffer never grows past the bound. m_total carries the
        // entries finished earlier by this object, and reading the same entry twice counts it
        // twice.
        if (datos.size() + n > kMaxBytesEntrada || m_total + datos.size() + n > kMaxBytesTotal)
            throw ErrorDemasiadoGrande();
        datos.append(buf, n);
    }
    // close() keeps a bad checksum to itself: the entry's own error tells it.
    const int errorLectura = entrada.getZipError();
    entrada.close();
    if (errorLectura != UNZ_OK || entrada.getZipError() != UNZ_OK)
        throw errorDanado();
    m_total += datos.size();
    return datos;
}

EscritorZip::EscritorZip(int nivel) : m_zip(std::make_unique<QuaZip>(&m_buffer)), m_nivel(nivel)
{
    m_buffer.open(QIODevice::ReadWrite);
    m_zip->setUtf8Enabled(true);
    m_bien = m_zip->open(QuaZip::mdCreate);
}

EscritorZip::~EscritorZip()
{
    if (m_zip->isOpen())
        m_zip->close();
}

bool EscritorZip::agregar(const QString &nombre, const QByteArray &datos)
{
    if (!m_bien)
        return false;
    QuaZipNewInfo info(nombre);
    // The first day ZIP's DOS dates can express; being fixed, it keeps the clock out of the
    // package's bytes.
    info.dateTime = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    QuaZipFile salida(m_zip.get());
    const int metodo = m_nivel > 0 ? Z_DEFLATED : 0;
    if (!salida.open(QIODevice::WriteOnly, info, nullptr, 0, metodo, m_nivel)) {
        m_bien = false;
        return false;
    }
    // A short write counts as a failure, but the entry is closed either way. Its error is read
    // after close(), because closing finishes the entry and can fail by itself.
    m_bien = salida.write(datos) == datos.size();
    salida.close();
    m_bien = m_bien && salida.getZipError() == ZIP_OK;
    return m_bien;
}

QByteArray EscritorZip::terminar()
{
    // Closing writes the central directory, without which the bytes are no readable package, so
    // both the error check and the copy of the buffer must come after it.
    if (m_zip->isOpen())
        m_zip->close();
    if (!m_bien || m_zip->getZipError() != ZIP_OK)
        return {};
    return m_buffer.data();
}

} // namespace Hojas
