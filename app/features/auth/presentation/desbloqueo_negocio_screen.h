#pragma once

#include <QWidget>

class BotonProgreso;
class CampoFormulario;
class QLabel;

// Asks for the business's local password before the shell shows.
class DesbloqueoNegocioScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTransicionMs = 450;

    explicit DesbloqueoNegocioScreen(QWidget *parent = nullptr);

    QString nombreNegocio() const { return m_nombre; }
    QString tipoNegocio() const { return m_tipo; }
    void _verificarYDesbloquear();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cargarDatosNegocio();

    QString m_nombre = QStringLiteral("Mi Negocio Ravelto");
    QString m_email;
    QString m_tipo = QStringLiteral("taller");
    bool m_verificando = false;

    QLabel *m_icono = nullptr;
    QLabel *m_etiquetaNombre = nullptr;
    QLabel *m_etiquetaEmail = nullptr;
    CampoFormulario *m_password = nullptr;
    BotonProgreso *m_boton = nullptr;
};
