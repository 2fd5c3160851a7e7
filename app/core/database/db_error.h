#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// A failed database statement or open. `message()` is SQLite's own text (or the store's
// for a refusal); `codigo()` is SQLite's extended result code, 0 when the failure did not
// come from SQLite. Conflicts are recognised by the code, never by the text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int codigo = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_codigo(codigo)
    {
    }
    QString message() const { return m_message; }
    int codigo() const { return m_codigo; }

    // SQLITE_CONSTRAINT_UNIQUE or SQLITE_CONSTRAINT_PRIMARYKEY.
    bool esConflictoUnico() const { return m_codigo == 2067 || m_codigo == 1555; }

private:
    QString m_message;
    int m_codigo = 0;
};

// A business refusal: nothing was written, and the message is the Spanish sentence meant
// for the user. Every area's refusal derives from it.
class Rechazo : public DbError {
public:
    using DbError::DbError;
};

// A write that found nothing to act on: the order, line, product or account is gone.
class NoEncontrado : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// A database file the open cannot bring to the current schema (a table or a column it
// cannot add): the program does not use it. The message is the user's sentence.
class ArchivoIncompleto : public DbError {
public:
    using DbError::DbError;
};

// A file write that failed because its disk is full (its error and the free space say so).
class DiscoLleno : public std::runtime_error {
public:
    explicit DiscoLleno(const QString &detalle) : std::runtime_error(detalle.toStdString()) {}
};

class QFileDevice;
// Whether a failed write of `archivo` (`bytes` it was to hold) met a full disk.
bool esDiscoLleno(const QFileDevice &archivo, qint64 bytes);
// The exception for a failed write of `archivo` (`bytes` it was to hold): DiscoLleno when
// its disk is out of space, else std::runtime_error with `mensaje` and the device's error.
[[noreturn]] void lanzarFalloEscritura(const QFileDevice &archivo, qint64 bytes, const QString &mensaje);

// The sentence for a full disk.
QString mensajeDiscoLleno();

// The sentence a screen shows for a failure: a refusal's own message; a full disk says so
// (SQLite's SQLITE_FULL, DiscoLleno); for anything else (SQLite's text, a file error) the
// given sentence, while the raw text goes to the log.
QString mensajeParaUsuario(const std::exception &error,
                           const QString &general = QStringLiteral("No se pudo completar la operación. Intenta de nuevo."));
