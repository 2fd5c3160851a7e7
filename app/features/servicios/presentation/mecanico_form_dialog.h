#pragma once

#include "database/row.h"
#include "features/servicios/services/listas_taller.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The mechanic form: a new mechanic, or the given row to edit. `guardar` stores the row and
// says whether it worked; the form closes only then, and keeps what was typed otherwise.
class MecanicoFormDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    using Guardar = std::function<bool(const Row &mecanico)>;
    static constexpr int kAnchoMaximo = 520;

    MecanicoFormDialog(QWidget *parent, const std::optional<Row> &mecanico, Guardar guardar);

    const ListasTaller::FormularioMecanico &valores() const { return m_valores; }

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _guardar();
    void _elegirNivel(int indice);
    void _pintarNivel();
    void _pintarActivo();

    ListasTaller::FormularioMecanico m_valores;
    Guardar m_guardarFn;
    QLineEdit *m_nombre = nullptr;
    QLabel *m_errorNombre = nullptr;
    QLineEdit *m_telefono = nullptr;
    QComboBox *m_nivel = nullptr;
    QFrame *m_panelNivel = nullptr;
    QLabel *m_iconoNivel = nullptr;
    QLabel *m_descripcionNivel = nullptr;
    QPlainTextEdit *m_especialidad = nullptr;
    QCheckBox *m_activo = nullptr;
    QLabel *m_subtituloActivo = nullptr;
};
