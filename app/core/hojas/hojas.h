#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Reading spreadsheet and CSV files from outside: rows of cell texts, and failures told
// as the sentence the user reads after the screen's own prefix.
namespace Hojas {

using Filas = QList<QStringList>;

// A file that could not be read. `mensaje()` is the user's text.
class ErrorHoja : public std::runtime_error {
public:
    explicit ErrorHoja(const QString &mensaje) : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) {}
    QString mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// Over one of the bounds below.
class ErrorDemasiadoGrande : public ErrorHoja {
public:
    ErrorDemasiadoGrande() : ErrorHoja(QStringLiteral("El archivo es demasiado grande para importarse.")) {}
};

// The reading was cancelled by its caller.
class LecturaCancelada : public std::runtime_error {
public:
    LecturaCancelada() : std::runtime_error("lectura cancelada") {}
};

// Bounds on a file from outside: past any of them nothing is read.
inline constexpr qint64 kMaxBytesArchivo = qint64(64) << 20;
inline constexpr int kMaxEntradas = 4096;
inline constexpr qint64 kMaxBytesEntrada = qint64(256) << 20;
inline constexpr qint64 kMaxBytesTotal = qint64(512) << 20;
inline constexpr int kMaxFilas = 200000;
inline constexpr int kMaxColumnas = 1024;

// Trimmed of Unicode white space at both ends, the no-break space and the byte-order mark
// included.
QString recortar(const QString &texto);

} // namespace Hojas
