#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

// A small ESC/POS byte generator: positioned text, rows of columns on a 12-unit grid,
// rules, feed and cut. No initialisation and no code-table command are sent: text goes
// out as Latin-1 bytes.
namespace EscPos {

// A ticket that cannot be built (a number that holds text, an unknown width). The
// message is a Spanish sentence; the ticket's routing tells it to the user.
class ErrorTicket : public std::runtime_error {
public:
    explicit ErrorTicket(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// What the paper roll allows: printable dots and font A's cell.
struct Perfil {
    int anchoPuntos = 384;
    int caracteresPorLinea = 32;
    int puntosPorCaracter = 12;

    static Perfil mm58() { return {384, 32, 12}; }
    static Perfil mm80() { return {576, 48, 12}; }
};

enum class Alineacion { Izquierda, Centro, Derecha };

struct Estilo {
    Alineacion alineacion = Alineacion::Izquierda;
    bool negrita = false;
    int ancho = 1; // width multiplier, 1 or 2
    int alto = 1;  // height multiplier, 1 or 2

    bool operator==(const Estilo &) const = default;
};

struct Columna {
    QString texto;
    int unidades = 12; // of the row's 12
    Estilo estilo;
};

// The text as the printer can hold it: every character Latin-1 holds stays, a few are
// mapped as the ticket always did ("’" "´" to "'", "»" to '"', "•" to "."), any other
// takes a close ASCII form or "?", invisible marks go, control characters become spaces
// (a stored ESC or GS must never reach the printer as a command).
QString textoImprimible(const QString &texto);
// textoImprimible as the bytes sent.
QByteArray codificar(const QString &texto);

class Generador {
public:
    explicit Generador(const Perfil &perfil);

    const Perfil &perfil() const { return m_perfil; }

    // One line at dot 0, placed by the alignment command.
    void texto(const QString &texto, const Estilo &estilo = {});
    // A line of "-" across the paper, normal left style.
    void regla();
    // A row of columns; a text longer than its column continues on rows below.
    void fila(const QList<Columna> &columnas);
    void avance(int lineas);
    // Five line feeds, then a full cut.
    void corte();

    // Characters a column of `unidades` starting at unit `inicio` holds.
    int capacidad(int inicio, int unidades, int ancho = 1) const;

    const QByteArray &bytes() const { return m_bytes; }

private:
    double borde(int unidad) const;
    void posicion(int punto);
    void bloqueEstilo(const Estilo &estilo);
    void filaCodificada(const QList<Columna> &columnas, QList<QByteArray> textos);

    Perfil m_perfil;
    Estilo m_actual;
    QByteArray m_bytes;
};

} // namespace EscPos
