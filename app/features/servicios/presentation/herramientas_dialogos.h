#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The tool form: a new tool, or the given one to edit. `guardar` stores the row and says
// whether it worked; the form closes only then, and keeps what was typed otherwise.
class HerramientaFormDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    using Guardar = std::function<bool(const Row &herramienta)>;
    HerramientaFormDialog(QWidget *parent, const std::optional<Row> &herramienta, Guardar guardar);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _guardar();

    std::optional<qint64> m_id;
    Guardar m_guardarFn;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_marca = nullptr;
    QLineEdit *m_modelo = nullptr;
    QLineEdit *m_serie = nullptr;
    QComboBox *m_categoria = nullptr;
    QLineEdit *m_ubicacion = nullptr;
    QLineEdit *m_costo = nullptr;
    QLabel *m_errorCosto = nullptr;
    QComboBox *m_propiedad = nullptr;
    QLineEdit *m_notas = nullptr;
};

// Lending one tool to one of the active mechanics (the first by name chosen), optionally
// against a work-order folio. `prestar` gets the mechanic, the notes and the folio, trimmed.
class PrestarHerramientaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    using Prestar = std::function<void(qint64 mecanicoId, const QString &mecanico, const QString &notas,
                                       const QString &folio)>;
    PrestarHerramientaDialog(QWidget *parent, const Row &herramienta, const Rows &mecanicos, Prestar prestar);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    Rows m_mecanicos;
    QComboBox *m_mecanico = nullptr;
    QLineEdit *m_folio = nullptr;
    QLineEdit *m_notas = nullptr;
};

// Receiving a lent tool back in one of the four conditions ("disponible" first).
class DevolverHerramientaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    using Devolver = std::function<void(const QString &condicion, const QString &notas)>;
    DevolverHerramientaDialog(QWidget *parent, const QString &herramienta, Devolver devolver);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QComboBox *m_condicion = nullptr;
    QLineEdit *m_notas = nullptr;
};
