#pragma once

#include "core/widgets/app_bar.h"

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
enum class Icono : char16_t;

// The workshop hub behind the "servicio" tab. Until its other cards arrive with the
// workshop screens, it offers the service orders (with the count of open ones) and the
// tools.
class ServiciosMenuScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ServiciosMenuScreen(QWidget *parent = nullptr);

    int ordenesActivas() const { return _ordenesActivas; }

private:
    void _cargarConteo();
    QWidget *_buildMenuCard(const QString &nombre, Icono icono, const QString &titulo, const QString &subtitulo,
                            std::function<void()> accion);

    QVBoxLayout *m_tarjetas = nullptr;
    QLabel *m_insignia = nullptr;
    int _ordenesActivas = 0;
};
