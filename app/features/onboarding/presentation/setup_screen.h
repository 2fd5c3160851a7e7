/*
 * Declares a widget that holds one set of business-type cards and form fields next to separate
 * pairs of box layouts for a mobile and a desktop arrangement. The chosen type, the saving flag
 * and the current arrangement are private state that outside code reads through inline getters.
 * The project's own widget types are only forward declared, since the header needs no more than
 * pointers to them.
 */
#pragma once

#include <QList>
#include <QWidget>

class BotonProgreso;
class CampoFormulario;
class QBoxLayout;
class QFrame;
class QScrollArea;
class QStackedWidget;

namespace setup_detail {
class TipoCard;
}

// The first-run setup: how the business operates, its data and the local password.
class SetupScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoEscritorio = 850;

    explicit SetupScreen(QWidget *parent = nullptr);

    QString tipoSeleccionado() const { return m_tipo; }
    bool esEscritorio() const { return m_escritorio; }
    bool guardando() const { return m_guardando; }

    void _onTipoChanged(const QString &tipo);
    void _guardarConfiguracion();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildMobileLayout();
    QWidget *_buildDesktopLayout();
    QFrame *_buildFormFields();
    setup_detail::TipoCard *_buildTipoCard(const QString &tipo, const QString &titulo, const QString &descripcion,
                                           int icono, const QColor &color);
    void colocar(bool escritorio);
    bool validar();

    // Has a value from construction on, so tipoSeleccionado() returns "taller" until another type
    // is assigned.
    QString m_tipo = QStringLiteral("taller");
    bool m_guardando = false;
    bool m_escritorio = false;
    bool m_colocado = false;

    QStackedWidget *m_layouts = nullptr;
    QBoxLayout *m_movilTipos = nullptr;
    QBoxLayout *m_movilDatos = nullptr;
    QBoxLayout *m_escritorioTipos = nullptr;
    QBoxLayout *m_escritorioDatos = nullptr;
    QWidget *m_tipos = nullptr;
    QFrame *m_tarjetaDatos = nullptr;
    QList<setup_detail::TipoCard *> m_tarjetasTipo;

    CampoFormulario *m_nombre = nullptr;
    CampoFormulario *m_responsable = nullptr;
    CampoFormulario *m_telefono = nullptr;
    CampoFormulario *m_correo = nullptr;
    CampoFormulario *m_password = nullptr;
    BotonProgreso *m_boton = nullptr;
};
