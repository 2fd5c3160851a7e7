#pragma once

#include <QString>

#include <memory>
#include <optional>

// Secrets of this PC's user (a catalogue's token), kept apart from the settings file and
// never written in the clear where another user can read them: on Windows encrypted for
// the current user with DPAPI; elsewhere in a file only the user may read, in a folder
// only the user may enter. Names are fixed keys of the program (letters, digits, "_").
// Every failure throws std::runtime_error with a Spanish reason.
class AlmacenSecretos {
public:
    virtual ~AlmacenSecretos() = default;

    virtual std::optional<QString> leer(const QString &clave) = 0;
    virtual void guardar(const QString &clave, const QString &valor) = 0;
    virtual void borrar(const QString &clave) = 0;

    // The platform's store; tests put a fake in its place.
    static AlmacenSecretos &instance();
    static void setInstance(std::unique_ptr<AlmacenSecretos> almacen);

    static bool claveValida(const QString &clave);
};

// The portable store: one file per secret under the application-data folder.
class AlmacenSecretosArchivo : public AlmacenSecretos {
public:
    std::optional<QString> leer(const QString &clave) override;
    void guardar(const QString &clave, const QString &valor) override;
    void borrar(const QString &clave) override;

    static QString carpeta();

protected:
    // How the bytes lie on disk (DPAPI encrypts them on Windows).
    virtual QByteArray cifrar(const QByteArray &claro) { return claro; }
    virtual QByteArray descifrar(const QByteArray &guardado) { return guardado; }
    virtual QString extension() const { return QStringLiteral(".secreto"); }
};

// Factory of the platform's store (DPAPI on Windows, the file elsewhere).
std::unique_ptr<AlmacenSecretos> crearAlmacenSecretosDelSistema();
