#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One copy of the program per data folder: a lock file beside the database, held from
// start-up, before the database or any screen opens, until the program ends. Two copies
// on one file would each take the other's connection for gone, and SQLite's log could be
// deleted under a running copy. A lock left by a copy that ended without releasing it (a
// crash, a power cut) is taken over: its process is no longer running.
class InstanciaUnica {
public:
    static constexpr auto kFileName = "ravelto_tienda_taller.lock";

    enum class Resultado { Tomada, OtraCopiaAbierta, SinAcceso };

    explicit InstanciaUnica(const QString &carpeta);
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica &) = delete;
    InstanciaUnica &operator=(const InstanciaUnica &) = delete;

    // Takes the folder for this process; it stays taken while the object lives.
    Resultado tomar();
    QString rutaCandado() const { return m_ruta; }

    // What the user reads when the program does not start, in Spanish.
    static QString mensaje(Resultado resultado, const QString &carpeta);

private:
    QString m_ruta;
    std::unique_ptr<QLockFile> m_candado;
};
