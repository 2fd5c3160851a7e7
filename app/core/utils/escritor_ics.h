#pragma once

#include <QByteArray>
#include <QString>

// Writes iCalendar text: content lines ended by CR LF, TEXT values escaped, and lines
// longer than 75 octets folded without splitting a UTF-8 character.
class EscritorIcs {
public:
    // A TEXT value: backslash, ";" and "," escaped, every line break as "\n".
    static QString escaparTexto(const QString &texto);

    // `nombre` ":" `valor`, the value written as given (escape TEXT values first).
    void linea(const QString &nombre, const QString &valor);
    // A property whose value is TEXT, escaped here.
    void texto(const QString &nombre, const QString &valor);

    // The lines so far as UTF-8, each folded and ended by CR LF.
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
