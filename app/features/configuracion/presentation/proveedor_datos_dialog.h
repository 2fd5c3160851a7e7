#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

class CampoFormulario;
class QCheckBox;
class QLabel;
class QVBoxLayout;

// A data provider, new or edited. The row is written when its button is pressed; a
// refusal or a failed write is told in red and the dialog stays open with its values.
class ProveedorDatosDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    // `proveedor` empty: a new provider; `primero`: the list has none yet.
    ProveedorDatosDialog(QWidget *parent, const Row &proveedor, bool primero);

    bool editando() const { return m_editando; }

Q_SIGNALS:
    void guardado();

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _guardar();
    void actualizarAvisoToken();

    Row m_proveedor;
    bool m_editando = false;
    CampoFormulario *m_nombre = nullptr;
    CampoFormulario *m_urlApi = nullptr;
    CampoFormulario *m_urlImagenes = nullptr;
    CampoFormulario *m_token = nullptr;
    CampoFormulario *m_notas = nullptr;
    CampoFormulario *m_margen = nullptr;
    QLabel *m_avisoToken = nullptr;
    QCheckBox *m_default = nullptr;
    QLabel *m_error = nullptr;
};

// The category rules of one provider: add (a rule of the same category, whatever its
// case, takes the new margin), delete at once, each change read back from the store.
class MargenesCategoriaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    MargenesCategoriaDialog(QWidget *parent, const Row &proveedor, const Rows &reglas);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _agregar();
    void _eliminar(qint64 id);
    bool recargar();
    void redibujarReglas();
    void error(const QString &texto);

    qint64 m_proveedorId = 0;
    double m_margenGeneral = 30.0;
    Rows m_reglas;
    CampoFormulario *m_categoria = nullptr;
    CampoFormulario *m_porcentaje = nullptr;
    QLabel *m_titulo = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QLabel *m_error = nullptr;
};
