// The secret store on Windows: the file store's bytes encrypted for the current user with
// DPAPI (CryptProtectData), so another account, or the file copied to another PC, cannot
// read them.
#include "services/almacen_secretos.h"

#ifdef Q_OS_WIN

#include <windows.h>
#include <dpapi.h>

#include <stdexcept>

namespace {

QByteArray llamar(const QByteArray &entrada, bool proteger)
{
    DATA_BLOB dentro;
    dentro.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(entrada.constData()));
    dentro.cbData = DWORD(entrada.size());
    DATA_BLOB fuera{0, nullptr};
    const BOOL ok = proteger ? CryptProtectData(&dentro, L"Ravelto", nullptr, nullptr, nullptr,
                                                CRYPTPROTECT_UI_FORBIDDEN, &fuera)
                             : CryptUnprotectData(&dentro, nullptr, nullptr, nullptr, nullptr,
                                                  CRYPTPROTECT_UI_FORBIDDEN, &fuera);
    if (!ok)
        throw std::runtime_error(proteger ? "No se pudo cifrar el secreto para este usuario"
                                          : "No se pudo descifrar el secreto guardado para este usuario");
    QByteArray salida(reinterpret_cast<const char *>(fuera.pbData), int(fuera.cbData));
    SecureZeroMemory(fuera.pbData, fuera.cbData);
    LocalFree(fuera.pbData);
    return salida;
}

class AlmacenSecretosDpapi final : public AlmacenSecretosArchivo {
protected:
    QByteArray cifrar(const QByteArray &claro) override { return llamar(claro, true); }
    QByteArray descifrar(const QByteArray &guardado) override { return llamar(guardado, false); }
    QString extension() const override { return QStringLiteral(".dpapi"); }
};

} // namespace

std::unique_ptr<AlmacenSecretos> crearAlmacenSecretosDelSistema()
{
    return std::make_unique<AlmacenSecretosDpapi>();
}

#endif
