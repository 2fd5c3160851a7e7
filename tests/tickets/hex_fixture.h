#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

// Byte streams written for a person to check: two-digit hex bytes, "ASCII text" in
// double quotes, "#" to the end of a line is a comment. A malformed token fails the test.
inline QByteArray bytesDeHex(const QString &fuente)
{
    QByteArray bytes;
    const QStringList lineas = fuente.split(u'\n');
    for (const QString &lineaCompleta : lineas) {
        QString linea;
        bool enTexto = false;
        for (const QChar c : lineaCompleta) {
            if (c == u'"')
                enTexto = !enTexto;
            if (c == u'#' && !enTexto)
                break;
            linea.append(c);
        }
        qsizetype i = 0;
        while (i < linea.size()) {
            const QChar c = linea.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (c == u'"') {
                const qsizetype fin = linea.indexOf(u'"', i + 1);
                if (fin < 0)
                    qFatal("fixture: unterminated text");
                bytes.append(linea.mid(i + 1, fin - i - 1).toLatin1());
                i = fin + 1;
            } else {
                bool ok = false;
                const int valor = linea.mid(i, 2).toInt(&ok, 16);
                if (!ok || (i + 2 < linea.size() && !linea.at(i + 2).isSpace()))
                    qFatal("fixture: bad token");
                bytes.append(char(valor));
                i += 2;
            }
        }
    }
    return bytes;
}

// Where two streams part, with a little of each around it, so a failure says which
// command went wrong.
inline QString diferenciaBytes(const QByteArray &obtenido, const QByteArray &esperado)
{
    qsizetype i = 0;
    while (i < obtenido.size() && i < esperado.size() && obtenido.at(i) == esperado.at(i))
        ++i;
    if (i == obtenido.size() && i == esperado.size())
        return QString();
    const qsizetype desde = std::max<qsizetype>(0, i - 16);
    return QStringLiteral("first difference at byte %1 (sizes %2 / %3)\n got:      %4\n expected: %5")
        .arg(i)
        .arg(obtenido.size())
        .arg(esperado.size())
        .arg(QString::fromLatin1(obtenido.mid(desde, 40).toHex(' ')),
             QString::fromLatin1(esperado.mid(desde, 40).toHex(' ')));
}

#define COMPARE_BYTES(obtenido, esperado)                                                                              \
    do {                                                                                                               \
        const QString diferencia_ = diferenciaBytes((obtenido), (esperado));                                           \
        QVERIFY2(diferencia_.isEmpty(), qPrintable(diferencia_));                                                      \
    } while (false)
