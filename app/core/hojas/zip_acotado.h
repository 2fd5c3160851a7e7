#pragma once

#include "hojas/hojas.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QuaZip;

namespace Hojas {

// Bytes that are no ZIP package at all (a CSV text, a workbook of the older binary kind).
class NoEsZip : public ErrorHoja {
public:
    NoEsZip() : ErrorHoja(QStringLiteral("Unsupported operation: Excel format unsupported. Only .xlsx files are supported")) {}
};

// A ZIP package held in memory, opened within the bounds of a file from outside: too many
// entries or too large a claimed size refuse it before anything is inflated, and every
// entry is read through a cap whatever its header claims. Entry names are only compared,
// never turned into paths.
class ZipAcotado {
public:
    // Throws NoEsZip, ErrorDemasiadoGrande, or ErrorHoja for a damaged package.
    explicit ZipAcotado(const QByteArray &bytes);
    ~ZipAcotado();
    ZipAcotado(const ZipAcotado &) = delete;
    ZipAcotado &operator=(const ZipAcotado &) = delete;

    // Entry names in archive order.
    const QStringList &nombres() const { return m_nombres; }
    // The inflated content of the entry named exactly so; none when there is no such entry.
    std::optional<QByteArray> leer(const QString &nombre);
    // Every entry in archive order, with its inflated content.
    void recorrer(const std::function<void(const QString &nombre, const QByteArray &datos)> &hacer);

private:
    QByteArray leerActual();

    QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_zip;
    QStringList m_nombres;
    qint64 m_total = 0;
};

// Writes a ZIP package into memory, entry by entry: stored as they are by default (the
// sanitiser's packages are read again at once), deflated at `nivel` 1 to 9.
class EscritorZip {
public:
    explicit EscritorZip(int nivel = 0);
    ~EscritorZip();
    EscritorZip(const EscritorZip &) = delete;
    EscritorZip &operator=(const EscritorZip &) = delete;

    bool agregar(const QString &nombre, const QByteArray &datos);
    // The package's bytes; empty when any write failed.
    QByteArray terminar();

private:
    QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_zip;
    int m_nivel = 0;
    bool m_bien = true;
};

// A damaged workbook, in the user's words.
ErrorHoja errorDanado();

} // namespace Hojas
