#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The business's one local password and the business data the setup left in the
// key-value store. The password is kept only as a slow salted hash: PBKDF2-HMAC-SHA256
// with a random salt of its own and the iteration count written beside it, as
// "pbkdf2_sha256$<iteraciones>$<sal Base64>$<hash Base64>". A hash of the older form (a
// SHA-256 of the text bound to the installation identifier) is still read, and replaced
// by the current form at the next right entry. Wrong entries in a row make the next try
// wait; the count and the wait are stored, so a restart does not clear them.
class AuthZrService {
public:
    // What a stored value is.
    enum class EstadoPassword {
        Ninguna,  // nothing stored: no local password
        Legible,  // a hash of one of the two forms
        Ilegible, // something that does not read as a hash: the program stays locked
    };
    enum class Verificacion { Correcta, Incorrecta, EnEspera, Ilegible };

    // About 100 ms of PBKDF2 on the machine this was measured on (a median of 104 ms for
    // 80,000 rounds of Qt's own PBKDF2); stored with each hash, so it can rise later.
    static constexpr int kIteracionesPorOmision = 80000;
    // Stored counts above this are taken as damage, not as a stronger hash.
    static constexpr int kIteracionesMaximas = 10'000'000;
    static constexpr int kBytesSal = 16;
    // Slow guessing: after this many wrong passwords in a row the next try waits, and each
    // further wrong try doubles the wait, up to the longest.
    static constexpr int kIntentosSinEspera = 5;
    static constexpr int kPrimeraEsperaS = 30;
    static constexpr int kEsperaMaximaS = 300;

    static EstadoPassword estadoPasswordLocal();
    // True when any value is stored, even one that does not read: the lock then holds.
    static bool tienePasswordLocal();
    static void guardarPasswordLocal(const QString &password);
    // One try at the lock: refused without a check while a wait runs; a wrong password
    // counts towards the next wait; a right one clears the count and upgrades an older
    // or weaker stored hash.
    static Verificacion verificarPasswordLocal(const QString &password);
    static bool validarPasswordLocal(const QString &password);
    // Seconds before the next try is taken; 0 when it is taken now.
    static int segundosDeEspera();
    // The wait after the given number of wrong passwords in a row.
    static int esperaTrasFallos(int fallos);

    // The stored text of the current form.
    static QString derivarPassword(const QString &password, const QByteArray &sal, int iteraciones);
    // The older form: SHA-256 over identifier, build salt, password, "_", identifier.
    static QString hashPassword(const QString &password, const QString &identificador);
    static QString getDeviceId();
    // "nombre", "email", "responsable", "tipo"
    static QMap<QString, QString> getDatosNegocioLocal();

    // The build's salt of the older form (a build setting).
    static QString salt();
    // The count new hashes are made with.
    static int iteraciones();
    // Tests: a lower count keeps them fast; 0 restores the program's own.
    static void setIteracionesParaPruebas(int iteraciones);
};
