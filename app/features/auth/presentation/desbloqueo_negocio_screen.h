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
    // Seconds left before the next try is accepted, as the screen shows them; 0 when a try
    // is accepted now.
    int segundosDeEspera() const { return m_esperaRestanteS; }
    // The stored password does not read: no try is taken.
    bool bloqueadoSinRemedio() const { return m_ilegible; }
    void _verificarYDesbloquear();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cargarDatosNegocio();
    void mostrarEspera();
    void contarSegundo();
    void mostrarIlegible();

    QString m_nombre = QStringLiteral("Mi Negocio Ravelto");
    QString m_email;
    QString m_tipo = QStringLiteral("taller");
    bool m_verificando = false;
    bool m_ilegible = false;
    int m_esperaRestanteS = 0;

    QLabel *m_icono = nullptr;
    QLabel *m_etiquetaNombre = nullptr;
    QLabel *m_etiquetaEmail = nullptr;
    QLabel *m_avisoEspera = nullptr;
    QLabel *m_avisoIlegible = nullptr;
    CampoFormulario *m_password = nullptr;
    BotonProgreso *m_boton = nullptr;
};
