/*
 * Reads an .xlsx workbook, a zip of XML parts, into rows of cell texts. The constructor loads what
 * the sheets share: the relationships that map ids to part names, the sheet list, the shared
 * strings and a number class per cell style. A sheet's own part is read and parsed at each call of
 * filas, which resolves its cells against those tables. Broken XML, a DTD in a part's main loop or
 * a dangling reference ends the reading with the damaged-file error, and the stop token is polled
 * at intervals during the long loops.
 */
#include "hojas/lector_xlsx.h"

#include "hojas/zip_acotado.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>

namespace Hojas {

namespace {

const QString kLibro = QStringLiteral("xl/workbook.xml");
const QString kRelacionesLibro = QStringLiteral("xl/_rels/workbook.xml.rels");

void revisarParo(const std::stop_token &parar)
{
    if (parar.stop_requested())
        throw LecturaCancelada();
}

// A reader of one XML part that refuses a DTD and any malformed text.
class Xml {
public:
    explicit Xml(const QByteArray &datos) : m_r(datos) {}

    // The next start element at any depth; false at the end of the part.
    bool siguienteInicio()
    {
        while (!m_r.atEnd()) {
            const auto token = m_r.readNext();
            if (token == QXmlStreamReader::DTD)
                throw errorDanado();
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        // The stream reader also reports its end after a parse error, so the loop alone can't tell
        // a finished part from a broken one.
        if (m_r.hasError())
            throw errorDanado();
        return false;
    }
    QStringView nombre() const { return m_r.name(); }
    QStringView atributo(QLatin1String nombre) const { return m_r.attributes().value(nombre); }
    QXmlStreamReader &r() { return m_r; }
private:
    QXmlStreamReader m_r;
};

// The runs of a string item joined in order; phonetic runs are not text.
QString textoRico(QXmlStreamReader &r)
{
    QString texto;
    // The reader already stands on the item's start tag, hence depth 1. Reading a "t" or skipping
    // an element consumes its end tag too, so only the other elements move the depth. Two runs "a"
    // and "b" take it 1, 2, 1, 2, 1, 0 and give "ab".
    int profundidad = 1;
    while (profundidad > 0 && !r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (r.name() == u"rPh" || r.name() == u"phoneticPr") {
                r.skipCurrentElement();
            } else if (r.name() == u"t") {
                texto += r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++profundidad;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --profundidad;
        }
    }
    if (r.hasError())
        throw errorDanado();
    return texto;
}

// Works on the text alone: "xl/worksheets/../styles.xml" becomes "xl/styles.xml". A ".." with
// nothing left to remove is ignored, so a path can't climb above the package root.
QString normalizarRuta(const QString &ruta)
{
    QStringList partes;
    for (const QString &p : ruta.split(u'/')) {
        if (p.isEmpty() || p == u".")
            continue;
        if (p == u"..") {
            if (!partes.isEmpty())
                partes.removeLast();
            continue;
        }
        partes << p;
    }
    return partes.join(u'/');
}

// Part name of a workbook relationship's target: relative to "xl/", or from the package
// root when it starts with "/"; a root-relative target written without the slash is
// accepted too when that is the part that exists.
QString resolver(const QString &destino, const QStringList &partes)
{
    if (destino.startsWith(u'/'))
        return normalizarRuta(destino);
    const QString relativa = normalizarRuta(QStringLiteral("xl/") + destino);
    if (partes.contains(relativa))
        return relativa;
    const QString desdeRaiz = normalizarRuta(destino);
    // When neither name exists the relative one is returned, and the absence shows only when that
    // part is read.
    return partes.contains(desdeRaiz) ? desdeRaiz : relativa;
}

// Column index (from 0) of a reference such as "BC12"; -1 when it has no letters.
int columnaDe(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        int v = 0;
        if (c >= u'A' && c <= u'Z')
            v = c - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            v = c - u'a' + 1;
        else
            break;
        // Letters are digits from 1 to 26 in base 26: for "BC12", B gives 2 and C gives 2 * 26 + 3
        // = 55, returned as index 54.
        col = col * 26 + v;
        // Checked at each letter, so a long run of letters stops here before the int can overflow.
        if (col > kMaxColumnas)
            throw ErrorDemasiadoGrande();
    }
    return i == 0 ? -1 : col - 1;
}

} // namespace

LibroXlsx::LibroXlsx(const QByteArray &bytes, std::stop_token parar)
    : m_zip(std::make_unique<ZipAcotado>(bytes)), m_parar(std::move(parar))
{
    if (!m_zip->nombres().contains(kLibro))
        throw ErrorHoja(QStringLiteral("El archivo no es un libro de Excel (.xlsx) válido: le falta su hoja de libro."));
    // The order matters: the sheet list looks its ids up in the relationships, and the strings and
    // styles take their part names from them.
    leerRelaciones();
    leerLibro();
    leerCadenas();
    leerEstilos();
}

// Defined here, where zip_acotado.h makes ZipAcotado a complete type, which a unique_ptr needs in
// order to destroy it.
LibroXlsx::~LibroXlsx() = default;
LibroXlsx::LibroXlsx(LibroXlsx &&) noexcept = default;
LibroXlsx &LibroXlsx::operator=(LibroXlsx &&) noexcept = default;

QStringList LibroXlsx::hojas() const
{
    QStringList nombres;
    for (const Hoja &h : m_hojas)
        nombres << h.nombre;
    return nombres;
}

void LibroXlsx::leerRelaciones()
{
    // Without this part no id has a destination: strings and styles can still be found by their
    // usual names, but any sheet listed in the workbook is then an error.
    const auto datos = m_zip->leer(kRelacionesLibro);
    if (!datos)
        return;
    Xml xml(*datos);
    while (xml.siguienteInicio()) {
        // An external target names something outside the package, so it never becomes a part name.
        if (xml.nombre() != u"Relationship" || xml.atributo(QLatin1String("TargetMode")) == u"External")
            continue;
        const QString destino = resolver(xml.atributo(QLatin1String("Target")).toString(), m_zip->nombres());
        const QStringView tipo = xml.atributo(QLatin1String("Type"));
        m_destinos.insert(xml.atributo(QLatin1String("Id")).toString(), destino);
        // The type is a URI whose beginning differs between the transitional and strict forms of
        // the format, so only its ending is compared.
        if (tipo.endsWith(u"/sharedStrings"))
            m_parteCadenas = destino;
        else if (tipo.endsWith(u"/styles"))
            m_parteEstilos = destino;
    }
}

void LibroXlsx::leerLibro()
{
    Xml xml(*m_zip->leer(kLibro));
    while (xml.siguienteInicio()) {
        if (xml.nombre() == u"workbookPr") {
            const QStringView v = xml.atributo(QLatin1String("date1904"));
            // A missing attribute reads as an empty view and leaves the 1900 date system in force.
            m_1904 = v == u"1" || v == u"true";
        } else if (xml.nombre() == u"sheet") {
            QString id;
            // The relationship id is the "id" attribute that belongs to a namespace. The namespace
            // itself is not compared, since it too varies between the two forms of the format.
            for (const QXmlStreamAttribute &a : xml.r().attributes())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
            const QString parte = m_destinos.value(id);
            if (parte.isEmpty())
                throw errorDanado();
            m_hojas.push_back({xml.atributo(QLatin1String("name")).toString(), parte});
        }
    }
}

std::optional<QByteArray> LibroXlsx::parteDelLibro(const QString &porRelacion, const QString &porNombre)
{
    // The relationship wins; the usual name serves only when there is no relationship and the part
    // exists. With neither, the workbook simply lacks the part, but a name that can't be read
    // counts as damage.
    const QString parte =
        porRelacion.isEmpty() && m_zip->nombres().contains(porNombre) ? porNombre : porRelacion;
    if (parte.isEmpty())
        return std::nullopt;
    auto datos = m_zip->leer(parte);
    if (!datos)
        throw errorDanado();
    return datos;
}

void LibroXlsx::leerCadenas()
{
    const auto datos = parteDelLibro(m_parteCadenas, QStringLiteral("xl/sharedStrings.xml"));
    if (!datos)
        return;
    Xml xml(*datos);
    while (xml.siguienteInicio()) {
        if (xml.nombre() == u"si") {
            // Empty items are added too: cells refer to strings by position, and dropping one
            // would shift all that follow.
            m_cadenas << textoRico(xml.r());
            if (m_cadenas.size() % 4096 == 0)
                revisarParo(m_parar);
        }
    }
}

void LibroXlsx::leerEstilos()
{
    const auto datos = parteDelLibro(m_parteEstilos, QStringLiteral("xl/styles.xml"));
    if (!datos)
        return;
    Xml xml(*datos);
    QHash<int, ClaseNumero> propios;
    bool enCeldas = false;
    // This loop reads tokens itself because it has to see where cellXfs ends. Elements named "xf"
    // also occur in cellStyleXfs, and counting those would shift the indexes that cells use.
    while (!xml.r().atEnd()) {
        const auto token = xml.r().readNext();
        if (token == QXmlStreamReader::DTD)
            throw errorDanado();
        if (token == QXmlStreamReader::EndElement && xml.nombre() == u"cellXfs")
            enCeldas = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.nombre() == u"numFmt") {
            propios.insert(xml.atributo(QLatin1String("numFmtId")).toInt(), claseDeCodigo(xml.atributo(QLatin1String("formatCode")).toString()));
        } else if (xml.nombre() == u"cellXfs") {
            enCeldas = true;
        } else if (enCeldas && xml.nombre() == u"xf") {
            const int id = xml.atributo(QLatin1String("numFmtId")).toInt();
            // The workbook's own formats come before cellXfs in the part, so they are known by
            // now, and they take precedence over the built-in meaning of the same id.
            m_estilos.push_back(propios.contains(id) ? propios.value(id) : claseDeFormato(id));
        }
    }
    if (xml.r().hasError())
        throw errorDanado();
}

namespace {

// The text of an ISO-8601 date cell, as a moment in UTC.
QString textoDeFechaIso(const QString &crudo)
{
    QDateTime momento = QDateTime::fromString(crudo, Qt::ISODateWithMs);
    if (!momento.isValid())
        momento = QDateTime::fromString(crudo, Qt::ISODate);
    if (!momento.isValid())
        return crudo;
    // A text without an offset is taken as already being UTC, keeping its clock time:
    // "2024-03-05T10:00:00" gives 10:00 UTC, while the same text with "+02:00" gives 08:00.
    if (momento.timeSpec() == Qt::LocalTime)
        momento.setTimeZone(QTimeZone::utc());
    return momento.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

Filas LibroXlsx::filas(int indice)
{
    // An index outside the sheet list gives no rows and is not an error.
    if (indice < 0 || indice >= int(m_hojas.size()))
        return {};
    revisarParo(m_parar);
    const auto datos = m_zip->leer(m_hojas[size_t(indice)].parte);
    if (!datos)
        throw errorDanado();
    QXmlStreamReader r(*datos);
    Filas filas;
    int ancho = 0;
    int fila = 0;      // from 1, as the file counts
    int siguiente = 0; // the column a cell without reference takes
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::DTD)
            throw errorDanado();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"row") {
            bool ok = false;
            const int n = r.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable number follows the previous one, so after row 5 it is row 6.
            fila = ok && n > 0 ? n : fila + 1;
            siguiente = 0;
            if (fila % 1024 == 0)
                revisarParo(m_parar);
        } else if (r.name() == u"c") {
            const QXmlStreamAttributes atributos = r.attributes();
            int col = columnaDe(atributos.value(QLatin1String("r")));
            if (col < 0)
                col = siguiente;
            // Moved on before the cell is read, so that an empty cell still takes up its column:
            // after B1, a cell without a reference lands in column index 2 whether or not B1 held
            // a value.
            siguiente = col + 1;
            const Celda celda = leerCelda(r, atributos);
            if (!celda.conValor)
                continue;
            // Tested before any padding, so a far-off position can't make the lists grow first.
            // Cells without a value have already been passed over, so formatted but empty rows
            // beyond the limit do no harm to the import.
            if (fila > kMaxFilas || col >= kMaxColumnas)
                throw ErrorDemasiadoGrande();
            // A cell that comes before any numbered row goes to the first one.
            const int f = qMax(fila, 1) - 1;
            // Rows and columns the file leaves out are filled in, so positions match the sheet: a
            // value in C5 goes to row index 4, column index 2. If a position comes twice, the
            // later value replaces the earlier one.
            while (filas.size() <= f)
                filas.append(QStringList());
            QStringList &cells = filas[f];
            while (cells.size() < col)
                cells.append(QString());
            if (cells.size() == col)
                cells.append(celda.texto);
            else
                cells[col] = celda.texto;
            ancho = qMax(ancho, col + 1);
        }
    }
    if (r.hasError())
        throw errorDanado();
    // The full width is known only once the whole sheet is read. Each row is then padded to it, so
    // all have the same number of cells, and blank rows between filled ones stay.
    for (QStringList &f : filas) {
        f.reserve(ancho);
        while (f.size() < ancho)
            f.append(QString());
    }
    return filas;
}

// Collects the raw value up to the cell's end tag, which leaves the caller's loop ready for the
// next element, and only then interprets it by the "t" attribute. A result without conValor tells
// filas to leave the position alone.
LibroXlsx::Celda LibroXlsx::leerCelda(QXmlStreamReader &r, const QXmlStreamAttributes &atributos) const
{
    QString valor;
    bool conValor = false;
    QString enLinea;
    bool conEnLinea = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndElement && r.name() == u"c")
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"v") {
            valor = r.readElementText(QXmlStreamReader::IncludeChildElements);
            conValor = true;
        } else if (r.name() == u"is") {
            enLinea = textoRico(r);
            conEnLinea = true;
        } else {
            r.skipCurrentElement(); // the formula: its cached value is what counts
        }
    }
    if (r.hasError())
        throw errorDanado();
    const QStringView tipo = atributos.value(QLatin1String("t"));
    if (tipo == u"inlineStr")
        return {conEnLinea ? enLinea : valor, conEnLinea || conValor};
    if (!conValor)
        return {};
    if (tipo == u"s") {
        bool ok = false;
        const int i = valor.trimmed().toInt(&ok);
        // The value is a position in the shared strings, so anything that is not a valid index
        // means a damaged file.
        if (!ok || i < 0 || i >= m_cadenas.size())
            throw errorDanado();
        return {m_cadenas.at(i), true};
    }
    // Formula text results and error values such as #DIV/0! are kept as written.
    if (tipo == u"str" || tipo == u"e")
        return {valor, true};
    if (tipo == u"b")
        return {valor.trimmed() == u"1" || valor.trimmed() == u"true" ? QStringLiteral("true") : QStringLiteral("false"),
                true};
    if (tipo == u"d")
        return {textoDeFechaIso(valor.trimmed()), true};
    if (valor.trimmed().isEmpty())
        return {};
    bool ok = false;
    const int estilo = atributos.value(QLatin1String("s")).toInt(&ok);
    // A missing or unknown style falls back to a plain number. With a date style, the value 45000
    // in the 1900 system becomes 2023-03-15T00:00:00.000Z; without one it stays "45000".
    const ClaseNumero clase =
        ok && estilo >= 0 && size_t(estilo) < m_estilos.size() ? m_estilos[size_t(estilo)] : ClaseNumero::Numero;
    return {textoDeNumero(QStringView(valor).trimmed(), clase, m_1904), true};
}

} // namespace Hojas
