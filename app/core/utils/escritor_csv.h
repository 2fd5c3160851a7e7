#pragma once

#include <QByteArray>
#include <QString>

// A CSV text for spreadsheets: UTF-8 with its byte order mark, commas, a line feed after
// every line. Texts are always quoted with their quotes doubled; numbers never are.
class EscritorCsv {
public:
    EscritorCsv();

    // A text field: "…", inner quotes doubled; commas and line breaks stay inside.
    EscritorCsv &texto(const QString &valor);
    // A text that comes from the shop's data: one that a spreadsheet would read as a
    // formula (it begins with =, +, -, @, a tab or a carriage return) gets a leading '.
    EscritorCsv &textoDeDatos(const QString &valor);
    // A number with a point and `decimales` decimals, no thousands separator, then `sufijo`.
    EscritorCsv &numero(double valor, int decimales, const QString &sufijo = {});
    // A field written as it is (a header line, an empty field).
    EscritorCsv &crudo(const QString &valor);
    // Ends the line (an empty line when nothing was written on it).
    EscritorCsv &finLinea();

    QByteArray bytes() const;
    static QString escapar(const QString &valor);

private:
    void separar();

    QString m_texto;
    bool m_inicioLinea = true;
};
