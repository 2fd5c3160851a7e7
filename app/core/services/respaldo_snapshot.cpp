// Three stages run at once: one thread inflates the entry and checks its UTF-8, one parses
// the JSON into batches of rows, and the caller's thread takes the batches. Bounded queues
// between them keep a few megabytes in flight at most.

#include "services/respaldo_snapshot.h"
#include "services/backup_manager_service.h"
#include "services/respaldo_sqlite.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using RespaldoSnapshot::Lote;
using RespaldoSnapshot::Valor;

namespace {

constexpr qint64 kTrozo = 1 << 20;      // inflated bytes handed on at a time
constexpr int kFilasPorLote = 1024;
constexpr size_t kBloqueTextos = 256 * 1024;
constexpr int kProfundidadMaxima = 256; // nesting a row may carry before it counts as no JSON

// A queue of a few items between two threads. The writer closes it, with its failure if it
// had one; the reader cancels it when it gives up, so a writer waiting for room stops.
template <typename T>
class Cola {
public:
    explicit Cola(size_t capacidad) : m_capacidad(capacidad) {}

    bool poner(T valor)
    {
        std::unique_lock bloqueo(m_mutex);
        m_lugar.wait(bloqueo, [this] { return m_items.size() < m_capacidad || m_cancelada; });
        if (m_cancelada)
            return false;
        m_items.push_back(std::move(valor));
        m_hay.notify_one();
        return true;
    }
    void cerrar(std::exception_ptr fallo = nullptr)
    {
        std::lock_guard bloqueo(m_mutex);
        m_cerrada = true;
        m_fallo = std::move(fallo);
        m_hay.notify_one();
    }
    // The next item, none once the writer closed; the writer's failure after its items.
    std::optional<T> tomar()
    {
        std::unique_lock bloqueo(m_mutex);
        m_hay.wait(bloqueo, [this] { return !m_items.empty() || m_cerrada; });
        if (m_items.empty()) {
            if (m_fallo)
                std::rethrow_exception(m_fallo);
            return std::nullopt;
        }
        T valor = std::move(m_items.front());
        m_items.pop_front();
        m_lugar.notify_one();
        return valor;
    }
    // Without waiting: none when the queue is empty, false when it is full.
    std::optional<T> intentarTomar()
    {
        std::lock_guard bloqueo(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        T valor = std::move(m_items.front());
        m_items.pop_front();
        return valor;
    }
    bool intentarPoner(T &valor)
    {
        std::lock_guard bloqueo(m_mutex);
        if (m_items.size() >= m_capacidad || m_cancelada)
            return false;
        m_items.push_back(std::move(valor));
        return true;
    }
    void cancelar()
    {
        std::lock_guard bloqueo(m_mutex);
        m_cancelada = true;
        m_items.clear();
        m_lugar.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_hay;
    std::condition_variable m_lugar;
    std::deque<T> m_items;
    size_t m_capacidad;
    bool m_cerrada = false;
    bool m_cancelada = false;
    std::exception_ptr m_fallo;
};

struct Cancelado {}; // the reader gave up: a stage ends quietly

RespaldoError noEsUtf8(const QString &nombre)
{
    return RespaldoError(u"El respaldo está dañado: \"%1\" no es texto UTF-8 válido."_s.arg(nombre));
}

// Where the last whole UTF-8 sequence of `datos` ends: a sequence cut by the piece's end
// waits for the next piece.
qsizetype finCompleto(const char *datos, qsizetype largo)
{
    for (qsizetype i = largo - 1; i >= 0 && i >= largo - 3; --i) {
        const auto c = static_cast<unsigned char>(datos[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        if (c < 0xC0)
            return largo;
        const qsizetype necesarios = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        return largo - i < necesarios ? i : largo;
    }
    return largo;
}

// Inflates the entry through its cap, whatever its header says, and checks it as UTF-8.
void inflar(const QString &archivo, const QString &nombre, qint64 limite, Cola<QByteArray> &salida,
            std::atomic<qint64> &tamanoDeclarado)
{
    try {
        QuaZip zip(archivo);
        if (!zip.open(QuaZip::mdUnzip))
            throw RespaldoError(u"El archivo seleccionado no es un respaldo válido de Ravelto."_s);
        if (!zip.setCurrentFile(nombre, QuaZip::csSensitive))
            throw RespaldoError(u"El archivo de respaldo es inválido o no contiene \"%1\"."_s.arg(nombre));
        QuaZipFile entrada(&zip);
        if (!entrada.open(QIODevice::ReadOnly))
            throw RespaldoError(u"El respaldo está dañado: no se pudo abrir \"%1\"."_s.arg(nombre));
        tamanoDeclarado = entrada.usize();
        QByteArray resto;
        qint64 total = 0;
        for (;;) {
            QByteArray trozo(resto.size() + kTrozo, Qt::Uninitialized);
            std::memcpy(trozo.data(), resto.constData(), size_t(resto.size()));
            const qint64 n = entrada.read(trozo.data() + resto.size(), kTrozo);
            if (n < 0)
                throw RespaldoError(u"El respaldo está dañado: no se pudo leer \"%1\"."_s.arg(nombre));
            if (n == 0)
                break;
            total += n;
            if (total > limite)
                throw RespaldoError(u"El respaldo es demasiado grande para restaurarse (\"%1\")."_s.arg(nombre));
            const qsizetype largo = resto.size() + qsizetype(n);
            const qsizetype corte = finCompleto(trozo.constData(), largo);
            resto = QByteArray(trozo.constData() + corte, largo - corte);
            if (!RespaldoSqlite::utf8Valido(trozo.constData(), corte))
                throw noEsUtf8(nombre);
            trozo.truncate(corte);
            if (!salida.poner(std::move(trozo)))
                return;
        }
        if (!resto.isEmpty())
            throw noEsUtf8(nombre);
        // close() keeps a bad checksum to itself: the entry's own error tells it.
        const int errorLectura = entrada.getZipError();
        entrada.close();
        if (errorLectura != UNZ_OK || entrada.getZipError() != UNZ_OK)
            throw RespaldoError(u"El respaldo está dañado: \"%1\" no pasó su verificación."_s.arg(nombre));
        salida.cerrar();
    } catch (...) {
        salida.cerrar(std::current_exception());
    }
}

// A strict JSON parser of the snapshot's shape: an object of tables, each a list of row
// objects (or null). Every other value is parsed to its end, so a fault anywhere is told.
class Analizador {
public:
    Analizador(const QString &nombre, Cola<QByteArray> &entrada, Cola<Lote> &salida, Cola<Lote> &devueltos,
               const std::atomic<qint64> &tamanoDeclarado)
        : m_nombre(nombre), m_entrada(entrada), m_salida(salida), m_devueltos(devueltos), m_tamano(tamanoDeclarado)
    {
    }

    void analizar()
    {
        if (mirar() == 0xEF) { // a byte-order mark, as Qt's own reader allows
            for (const char c : {'\xEF', '\xBB', '\xBF'})
                esperar(c);
        }
        blancos();
        esperar('{');
        blancos();
        if (mirar() == '}') {
            ++m_p;
        } else {
            for (;;) {
                blancos();
                esperar('"');
                const std::string_view clave = cadena();
                const QString tabla = QString::fromUtf8(clave.data(), qsizetype(clave.size()));
                blancos();
                esperar(':');
                blancos();
                const int c = mirar();
                if (c == '[') {
                    ++m_p;
                    filas(tabla);
                } else if (c == 'n') {
                    literal("null");
                    Lote vacia = loteVacio();
                    vacia.tabla = tabla;
                    vacia.inicioTabla = true;
                    emitir(vacia);
                } else {
                    saltarValor(0);
                    throw RespaldoError(
                        u"El respaldo está dañado: la tabla \"%1\" no es una lista de filas."_s.arg(tabla));
                }
                if (!otro('}'))
                    break;
            }
        }
        blancos();
        if (mirar() != -1)
            noEsJson();
    }

    double avance() const
    {
        const qint64 total = m_tamano.load();
        return total > 0 ? std::min(1.0, double(m_consumidos) / double(total)) : 0.0;
    }

private:
    [[noreturn]] void noEsJson() const
    {
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no es un objeto JSON válido."_s.arg(m_nombre));
    }

    bool rellenar()
    {
        if (m_finEntrada)
            return false;
        std::optional<QByteArray> trozo = m_entrada.tomar();
        if (!trozo) {
            m_finEntrada = true;
            return false;
        }
        m_trozo = std::move(*trozo);
        m_consumidos += m_trozo.size();
        m_p = m_trozo.constData();
        m_fin = m_p + m_trozo.size();
        return true;
    }
    // The next byte, -1 at the end of the entry.
    int mirar()
    {
        while (m_p == m_fin) {
            if (!rellenar())
                return -1;
        }
        return static_cast<unsigned char>(*m_p);
    }
    int tomar()
    {
        const int c = mirar();
        if (c >= 0)
            ++m_p;
        return c;
    }
    void esperar(char c)
    {
        if (tomar() != static_cast<unsigned char>(c))
            noEsJson();
    }
    void blancos()
    {
        for (;;) {
            while (m_p < m_fin) {
                const char c = *m_p;
                if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                    return;
                ++m_p;
            }
            if (!rellenar())
                return;
        }
    }
    // After a member or element: true when a comma brings another, false at `cierre`.
    bool otro(char cierre)
    {
        blancos();
        const int c = tomar();
        if (c == static_cast<unsigned char>(cierre))
            return false;
        if (c != ',')
            noEsJson();
        return true;
    }
    void literal(const char *palabra)
    {
        for (const char *c = palabra; *c; ++c)
            esperar(*c);
    }

    // Past the eight-byte words of plain text: no quote, no backslash, no control byte.
    static const char *saltarLlano(const char *p, const char *fin)
    {
        constexpr quint64 kUnos = 0x0101010101010101ULL;
        constexpr quint64 kAltos = 0x8080808080808080ULL;
        while (fin - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            const quint64 comilla = w ^ (kUnos * '"');
            const quint64 barra = w ^ (kUnos * '\\');
            const quint64 hallado = ((comilla - kUnos) & ~comilla) | ((barra - kUnos) & ~barra) | (w - kUnos * 0x20);
            if (hallado & ~w & kAltos)
                break;
            p += 8;
        }
        return p;
    }

    // The text after an opening quote, as UTF-8 with its escapes decoded. Valid until the
    // next byte is read.
    std::string_view cadena()
    {
        const char *q = saltarLlano(m_p, m_fin);
        while (q < m_fin) {
            const auto c = static_cast<unsigned char>(*q);
            if (c == '"') {
                const std::string_view texto(m_p, size_t(q - m_p));
                m_p = q + 1;
                return texto;
            }
            if (c == '\\' || c < 0x20)
                break;
            ++q;
        }
        m_texto.assign(m_p, size_t(q - m_p));
        m_p = q;
        for (;;) {
            if (m_p == m_fin && !rellenar())
                noEsJson();
            const char *r = saltarLlano(m_p, m_fin);
            while (r < m_fin) {
                const auto c = static_cast<unsigned char>(*r);
                if (c == '"' || c == '\\' || c < 0x20)
                    break;
                ++r;
            }
            m_texto.append(m_p, size_t(r - m_p));
            m_p = r;
            if (m_p == m_fin)
                continue;
            const auto c = static_cast<unsigned char>(*m_p++);
            if (c == '"')
                return m_texto;
            if (c < 0x20)
                noEsJson();
            escape();
        }
    }
    void escape()
    {
        switch (tomar()) {
        case '"': m_texto.push_back('"'); break;
        case '\\': m_texto.push_back('\\'); break;
        case '/': m_texto.push_back('/'); break;
        case 'b': m_texto.push_back('\b'); break;
        case 'f': m_texto.push_back('\f'); break;
        case 'n': m_texto.push_back('\n'); break;
        case 'r': m_texto.push_back('\r'); break;
        case 't': m_texto.push_back('\t'); break;
        case 'u': {
            char32_t cp = hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                noEsJson(); // a low surrogate alone
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                esperar('\\');
                esperar('u');
                const char32_t bajo = hex4();
                if (bajo < 0xDC00 || bajo > 0xDFFF)
                    noEsJson();
                cp = 0x10000 + ((cp - 0xD800) << 10) + (bajo - 0xDC00);
            }
            anexarUtf8(cp);
            break;
        }
        default:
            noEsJson();
        }
    }
    char32_t hex4()
    {
        char32_t valor = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = tomar();
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                noEsJson();
            valor = (valor << 4) | char32_t(d);
        }
        return valor;
    }
    void anexarUtf8(char32_t cp)
    {
        if (cp < 0x80) {
            m_texto.push_back(char(cp));
        } else if (cp < 0x800) {
            m_texto.push_back(char(0xC0 | (cp >> 6)));
            m_texto.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            m_texto.push_back(char(0xE0 | (cp >> 12)));
            m_texto.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            m_texto.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            m_texto.push_back(char(0xF0 | (cp >> 18)));
            m_texto.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            m_texto.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            m_texto.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    // A number as JSON writes it: an integer that fits 64 bits stays one, as Qt reads it.
    static bool deNumero(char c)
    {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }
    Valor numero()
    {
        const char *q = m_p;
        while (q < m_fin && deNumero(*q))
            ++q;
        if (q < m_fin) { // the whole number lies in this piece: read where it is
            const char *inicio = m_p;
            m_p = q;
            return numeroDe(inicio, size_t(q - inicio));
        }
        m_numero.clear();
        for (;;) {
            if (m_p == m_fin && !rellenar())
                break;
            if (!deNumero(*m_p))
                break;
            m_numero.push_back(*m_p);
            ++m_p;
        }
        return numeroDe(m_numero.data(), m_numero.size());
    }
    Valor numeroDe(const char *s, size_t n) const
    {
        size_t i = 0;
        const auto digitos = [&] {
            const size_t desde = i;
            while (i < n && s[i] >= '0' && s[i] <= '9')
                ++i;
            return i > desde;
        };
        if (i < n && s[i] == '-')
            ++i;
        if (i < n && s[i] == '0')
            ++i;
        else if (!digitos())
            noEsJson();
        bool entero = true;
        if (i < n && s[i] == '.') {
            ++i;
            entero = false;
            if (!digitos())
                noEsJson();
        }
        if (i < n && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            entero = false;
            if (i < n && (s[i] == '+' || s[i] == '-'))
                ++i;
            if (!digitos())
                noEsJson();
        }
        if (i != n)
            noEsJson();
        if (entero) {
            qlonglong valor = 0;
            const auto [fin, ec] = std::from_chars(s, s + n, valor);
            if (ec == std::errc() && fin == s + n) {
                Valor v;
                v.tipo = Valor::Tipo::Entero;
                v.entero = valor;
                return v;
            }
        }
        Valor v;
        v.tipo = Valor::Tipo::Real;
        const auto [fin, ec] = std::from_chars(s, s + n, v.real);
        if (ec != std::errc() || fin != s + n)
            noEsJson();
        return v;
    }

    // Any value, checked and dropped.
    void saltarValor(int profundidad)
    {
        if (profundidad > kProfundidadMaxima)
            noEsJson();
        const int c = mirar();
        switch (c) {
        case '"':
            ++m_p;
            cadena();
            return;
        case 't':
            literal("true");
            return;
        case 'f':
            literal("false");
            return;
        case 'n':
            literal("null");
            return;
        case '{':
            ++m_p;
            blancos();
            if (mirar() == '}') {
                ++m_p;
                return;
            }
            for (;;) {
                blancos();
                esperar('"');
                cadena();
                blancos();
                esperar(':');
                blancos();
                saltarValor(profundidad + 1);
                if (!otro('}'))
                    return;
            }
        case '[':
            ++m_p;
            blancos();
            if (mirar() == ']') {
                ++m_p;
                return;
            }
            for (;;) {
                blancos();
                saltarValor(profundidad + 1);
                if (!otro(']'))
                    return;
            }
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                numero();
                return;
            }
            noEsJson();
        }
    }

    // One member's value of a row; a list or an object makes the row one no column holds.
    Valor valor(bool &anidado, RespaldoSnapshot::Textos &textos)
    {
        Valor v;
        switch (mirar()) {
        case '"': {
            ++m_p;
            const std::string_view texto = cadena();
            v.tipo = Valor::Tipo::Texto;
            v.largo = texto.size();
            v.texto = textos.guardar(texto);
            return v;
        }
        case 'n':
            literal("null");
            return v;
        case 't':
            literal("true");
            v.tipo = Valor::Tipo::Logico;
            v.logico = true;
            return v;
        case 'f':
            literal("false");
            v.tipo = Valor::Tipo::Logico;
            v.logico = false;
            return v;
        case '[':
        case '{':
            saltarValor(1);
            anidado = true;
            return v;
        default:
            return numero();
        }
    }

    void filas(const QString &tabla)
    {
        Lote actual = loteVacio();
        actual.tabla = tabla;
        actual.inicioTabla = true;
        m_columnas.clear();
        m_llanas.clear();
        blancos();
        if (mirar() == ']') {
            ++m_p;
        } else {
            for (;;) {
                blancos();
                if (mirar() == '{') {
                    ++m_p;
                    fila(actual);
                } else {
                    saltarValor(1); // not an object: passed over, as no row
                }
                if (!otro(']'))
                    break;
            }
        }
        if (actual.inicioTabla || actual.filas > 0 || actual.omitidas > 0)
            emitir(actual);
        devolver(actual);
    }

    // The batch's name number `i` with its closing quote, read where it lies.
    bool nombreEnLugar(size_t i)
    {
        if (i >= m_columnas.size() || !m_llanas[i])
            return false;
        const std::string &esperada = m_columnas[i];
        const size_t n = esperada.size();
        if (size_t(m_fin - m_p) <= n || m_p[n] != '"' || std::memcmp(m_p, esperada.data(), n) != 0)
            return false;
        m_p += n + 1;
        return true;
    }

    void fila(Lote &actual)
    {
        size_t claves = 0;
        bool anidado = false;
        std::vector<Valor> &valores = m_valores;
        valores.clear();
        blancos();
        if (mirar() == '}') {
            ++m_p;
            ++actual.omitidas;
            return;
        }
        bool comoElLote = true; // every name so far is the batch's, matched in place
        for (;;) {
            blancos();
            esperar('"');
            if (comoElLote && nombreEnLugar(claves)) {
                ++claves;
            } else {
                if (comoElLote) {
                    comoElLote = false;
                    if (m_claves.size() < claves)
                        m_claves.resize(claves);
                    std::copy(m_columnas.begin(), m_columnas.begin() + qsizetype(claves), m_claves.begin());
                }
                const std::string_view clave = cadena();
                if (claves == m_claves.size())
                    m_claves.emplace_back();
                m_claves[claves++].assign(clave);
            }
            blancos();
            esperar(':');
            blancos();
            valores.push_back(valor(anidado, actual.textos));
            if (!otro('}'))
                break;
        }
        if (anidado) {
            ++actual.omitidas;
            return;
        }
        if (comoElLote && claves < m_columnas.size()) {
            m_claves.resize(std::max(m_claves.size(), claves));
            std::copy(m_columnas.begin(), m_columnas.begin() + qsizetype(claves), m_claves.begin());
        }
        if (claves != m_columnas.size() ||
            (!comoElLote && !std::equal(m_columnas.begin(), m_columnas.end(), m_claves.begin()))) {
            std::vector<std::string_view> orden(m_claves.begin(), m_claves.begin() + qsizetype(claves));
            std::sort(orden.begin(), orden.end());
            if (std::adjacent_find(orden.begin(), orden.end()) != orden.end()) {
                ++actual.omitidas; // a name twice: which value would be meant is not known
                return;
            }
            if (actual.filas > 0) {
                // This row's texts lie among the batch's, which goes now: they move first.
                m_propios.vaciar();
                for (Valor &v : valores) {
                    if (v.tipo == Valor::Tipo::Texto)
                        v.texto = m_propios.guardar({v.texto, v.largo});
                }
                emitir(actual);
                std::swap(actual.textos, m_propios);
            }
            m_columnas.assign(m_claves.begin(), m_claves.begin() + qsizetype(claves));
            m_llanas.clear();
            for (const std::string &c : m_columnas)
                m_llanas.push_back(std::none_of(c.begin(), c.end(), [](char b) {
                    return b == '"' || b == '\\' || static_cast<unsigned char>(b) < 0x20;
                }));
            actual.columnas.clear();
            for (const std::string &c : m_columnas)
                actual.columnas << QString::fromUtf8(c.data(), qsizetype(c.size()));
        }
        actual.valores.insert(actual.valores.end(), valores.begin(), valores.end());
        if (++actual.filas >= kFilasPorLote)
            emitir(actual);
    }

    // Hands the batch on and leaves `lote` empty for the same table and members.
    void emitir(Lote &lote)
    {
        Lote siguiente = loteVacio();
        siguiente.tabla = lote.tabla;
        siguiente.columnas = lote.columnas;
        lote.avance = avance();
        if (!m_salida.poner(std::move(lote)))
            throw Cancelado{};
        lote = std::move(siguiente);
    }

    // A batch the caller is done with, emptied, or a new one: its blocks and its list of
    // values are used again, so a batch costs no allocation once the first few went round.
    Lote loteVacio()
    {
        std::optional<Lote> usado = m_devueltos.intentarTomar();
        if (!usado)
            return Lote{};
        Lote lote = std::move(*usado);
        lote.tabla.clear();
        lote.inicioTabla = false;
        lote.columnas.clear();
        lote.filas = 0;
        lote.valores.clear();
        lote.textos.vaciar();
        lote.omitidas = 0;
        lote.avance = 0;
        return lote;
    }
    // The table's last batch, not handed on: kept for the next table.
    void devolver(Lote &lote) { m_devueltos.intentarPoner(lote); }

    const QString m_nombre;
    Cola<QByteArray> &m_entrada;
    Cola<Lote> &m_salida;
    Cola<Lote> &m_devueltos;
    const std::atomic<qint64> &m_tamano;
    QByteArray m_trozo;
    const char *m_p = nullptr;
    const char *m_fin = nullptr;
    bool m_finEntrada = false;
    qint64 m_consumidos = 0;
    std::string m_texto;
    std::string m_numero;
    std::vector<std::string> m_claves;   // the current row's member names
    std::vector<std::string> m_columnas; // the current batch's
    std::vector<char> m_llanas;          // which of them read the same raw as decoded
    std::vector<Valor> m_valores;        // the current row's
    RespaldoSnapshot::Textos m_propios;  // its texts when it starts a batch
};

} // namespace

namespace RespaldoSnapshot {

const char *Textos::guardar(std::string_view texto)
{
    if (texto.size() > m_libre || !m_cursor) {
        // The next block kept from an earlier batch when the text fits it, else a new one.
        const size_t siguiente = m_cursor ? m_actual + 1 : 0;
        if (siguiente < m_bloques.size() && m_bloques[siguiente].tamano >= texto.size()) {
            m_actual = siguiente;
        } else {
            const size_t tamano = std::max(kBloqueTextos, texto.size());
            // not zeroed: every byte is written first
            m_bloques.insert(m_bloques.begin() + qsizetype(siguiente), Bloque{std::unique_ptr<char[]>(new char[tamano]), tamano});
            m_actual = siguiente;
        }
        m_cursor = m_bloques[m_actual].datos.get();
        m_libre = m_bloques[m_actual].tamano;
    }
    if (!texto.empty())
        std::memcpy(m_cursor, texto.data(), texto.size());
    const char *guardado = m_cursor;
    m_cursor += texto.size();
    m_libre -= texto.size();
    return guardado;
}

void Textos::vaciar()
{
    // A block past the usual size held one long text: it is not kept.
    std::erase_if(m_bloques, [](const Bloque &b) { return b.tamano > kBloqueTextos; });
    m_actual = 0;
    m_libre = 0;
    m_cursor = nullptr;
}

void leer(const QString &archivo, const QString &nombre, qint64 limite, const std::function<void(Lote &)> &porLote)
{
    Cola<QByteArray> trozos(4);
    Cola<Lote> lotes(4);
    Cola<Lote> devueltos(8); // batches done with, back to the parser
    std::atomic<qint64> tamano{0};
    std::vector<std::thread> hilos;
    hilos.reserve(2);
    // Every stage is told to end (a fault before the end stops the others), then awaited.
    const auto terminar = [&] {
        lotes.cancelar();
        trozos.cancelar();
        for (std::thread &hilo : hilos)
            hilo.join();
    };
    try {
        hilos.emplace_back([&] { inflar(archivo, nombre, limite, trozos, tamano); });
        hilos.emplace_back([&] {
            Analizador analisis(nombre, trozos, lotes, devueltos, tamano);
            try {
                analisis.analizar();
                lotes.cerrar();
            } catch (const Cancelado &) {
                lotes.cerrar();
            } catch (...) {
                lotes.cerrar(std::current_exception());
            }
            trozos.cancelar();
        });
        while (std::optional<Lote> lote = lotes.tomar()) {
            porLote(*lote);
            devueltos.intentarPoner(*lote); // when full, it is freed here
        }
    } catch (...) {
        terminar();
        throw;
    }
    terminar();
}

} // namespace RespaldoSnapshot
