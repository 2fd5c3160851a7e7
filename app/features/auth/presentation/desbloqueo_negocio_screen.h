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
    // Slow guessing: after this many wrong passwords in a row the next try waits, and each
    // further wrong try doubles the wait, up to the longest.
    static constexpr int kIntentosSinEspera = 5;
    static constexpr int kPrimeraEsperaS = 30;
    static constexpr int kEsperaMaximaS = 300;

    explicit DesbloqueoNegocioScreen(QWidget *parent = nullptr);

    QString nombreNegocio() const { return m_nombre; }
    QString tipoNegocio() const { return m_tipo; }
    // Seconds left before the next try is accepted; 0 when a try is accepted now.
    int segundosDeEspera() const { return m_esperaRestanteS; }
    void _verificarYDesbloquear();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cargarDatosNegocio();
    void empezarEspera(int segundos);
    void contarSegundo();

    QString m_nombre = QStringLiteral("Mi Negocio Ravelto");
    QString m_email;
    QString m_tipo = QStringLiteral("taller");
    bool m_verificando = false;
    int m_fallosSeguidos = 0;
    int m_esperaRestanteS = 0;

    QLabel *m_icono = nullptr;
    QLabel *m_etiquetaNombre = nullptr;
    QLabel *m_etiquetaEmail = nullptr;
    QLabel *m_avisoEspera = nullptr;
    CampoFormulario *m_password = nullptr;
    BotonProgreso *m_boton = nullptr;
};
