#pragma once

#include "core/services/almacen_secretos.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

// The secret store in memory: keeps what it is given and records every call ("leer:x",
// "guardar:x", "borrar:x"); setFalla() makes the next calls fail as a locked store would.
class FakeAlmacenSecretos final : public AlmacenSecretos {
public:
    std::optional<QString> leer(const QString &clave) override
    {
        llamadas << QStringLiteral("leer:") + clave;
        fallarSiToca();
        if (!valores.contains(clave))
            return std::nullopt;
        return valores.value(clave);
    }
    void guardar(const QString &clave, const QString &valor) override
    {
        llamadas << QStringLiteral("guardar:") + clave;
        fallarSiToca();
        valores.insert(clave, valor);
    }
    void borrar(const QString &clave) override
    {
        llamadas << QStringLiteral("borrar:") + clave;
        fallarSiToca();
        valores.remove(clave);
    }
    void setFalla(bool falla) { m_falla = falla; }

    // Installs a fresh fake as the program's store and returns it (owned by the store).
    static FakeAlmacenSecretos *instalar()
    {
        auto fake = std::make_unique<FakeAlmacenSecretos>();
        FakeAlmacenSecretos *puntero = fake.get();
        AlmacenSecretos::setInstance(std::move(fake));
        return puntero;
    }

    QHash<QString, QString> valores;
    QStringList llamadas;

private:
    void fallarSiToca()
    {
        if (m_falla)
            throw std::runtime_error("almacén de secretos bloqueado");
    }
    bool m_falla = false;
};
