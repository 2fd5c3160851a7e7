#pragma once

#include "widgets/iconos.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// A labelled text field with a leading icon and a message under it. The check runs only
// when the form asks (validar()), and its message stays until the next check.
class CampoFormulario : public QWidget {
    Q_OBJECT
public:
    using Validador = std::function<QString(const QString &text)>;  // empty result = valid

    CampoFormulario(const QString &label, const QString &hint, Icono icono, QWidget *parent = nullptr);

    QLineEdit *editor() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);
    void setValidador(Validador validador) { m_validador = std::move(validador); }
    // A password field: hides its text, with an eye button at the end that toggles it.
    void setContrasena(bool hidden);
    bool textoOculto() const;

    bool validar();
    // Capitals as the user types (codes, RFC, plates), keeping the cursor where it was.
    static void enMayusculas(QLineEdit *edit);
    QString mensaje() const;

private:
    void actualizarOjo();

    QLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_mensaje = nullptr;
    QAction *m_ojo = nullptr;
    Validador m_validador;
};
