#pragma once

#include "hojas/hojas.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class QXmlStreamAttributes;
class QXmlStreamReader;

namespace Hojas {

class ZipAcotado;

// How a cell's number reads, by its number format.
enum class ClaseNumero : quint8 { Numero, Fecha, FechaHora, Hora };

// The number format's class for a built-in id, or for a format code of the file.
ClaseNumero claseDeFormato(int numFmtId);
ClaseNumero claseDeCodigo(const QString &codigo);

// A cell's number as text: whole numbers with every digit, fractions in their shortest
// form, dates as ISO-8601 in UTC and times of day as "HH:mm:ss" (serials of the 1900 or
// the 1904 system). `crudo` is the number as the file writes it.
QString textoDeNumero(QStringView crudo, ClaseNumero clase, bool sistema1904);

// An XLSX package read from memory. The workbook is found at "xl/workbook.xml" and its
// relationships at "xl/_rels/workbook.xml.rels" by those names (the package's root
// relationships are not followed). Every XML part is refused as damaged when it holds a
// DTD. Failures are ErrorHoja with the user's sentence.
class LibroXlsx {
public:
    explicit LibroXlsx(const QByteArray &bytes, std::stop_token parar = {});
    ~LibroXlsx();
    LibroXlsx(LibroXlsx &&) noexcept;
    LibroXlsx &operator=(LibroXlsx &&) noexcept;

    // Sheet names in workbook order.
    QStringList hojas() const;
    bool sistema1904() const { return m_1904; }
    // The rows of sheet `indice` from the first to the last that holds a value, each from the
    // first column to the sheet's last used one; a cell without value is the empty text.
    // Empty when the sheet holds no value.
    Filas filas(int indice);

private:
    struct Celda {
        QString texto;
        bool conValor = false;
    };
    struct Hoja {
        QString nombre;
        QString parte;
    };
    void leerRelaciones();
    void leerLibro();
    // A part named by a relationship, or else by its usual name; none when neither exists.
    std::optional<QByteArray> parteDelLibro(const QString &porRelacion, const QString &porNombre);
    void leerCadenas();
    void leerEstilos();
    Celda leerCelda(QXmlStreamReader &r, const QXmlStreamAttributes &atributos) const;

    std::unique_ptr<ZipAcotado> m_zip;
    std::stop_token m_parar;
    QHash<QString, QString> m_destinos;  // relationship id -> part name
    QString m_parteCadenas;
    QString m_parteEstilos;
    std::vector<Hoja> m_hojas;
    QStringList m_cadenas;
    std::vector<ClaseNumero> m_estilos;  // by cell format index
    bool m_1904 = false;
};

} // namespace Hojas
