#pragma once

#include "backup/respaldo_servicio.h"

#include <QStringList>

#include <optional>

// The cloud backup as the tests script it: a size, or a failure with its sentence.
class RespaldoDoble final : public RespaldoServicio {
public:
    RespaldoDoble() { RespaldoServicio::setInstancia(this); }
    ~RespaldoDoble() override { RespaldoServicio::setInstancia(nullptr); }

    void subirRespaldoANube(QObject *, const QString &motivo, Listo listo) override
    {
        motivos << motivo;
        listo(bytes ? Resultado{true, *bytes, {}} : Resultado{false, 0, error});
    }

    std::optional<qint64> bytes = 2048;
    QString error;
    QStringList motivos;
};
