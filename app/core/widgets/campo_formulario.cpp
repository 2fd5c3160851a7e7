/*
 * Stacks a label, a line edit and an error label that starts hidden. validar passes the current
 * text to the stored check and shows its message, while the line edit itself holds the text and
 * the hidden or shown state. The password eye is an action inside the edit, created on the first
 * call to setContrasena.
 */
#include "widgets/campo_formulario.h"

#include "theme/app_theme.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

CampoFormulario::CampoFormulario(const QString &label, const QString &hint, Icono icono, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(label, this);
    m_label->setFont(AppTheme::fuente(13, 600));
    m_label->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoPrincipal().name()));
    column->addWidget(m_label);

    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(hint);
    m_edit->setFont(AppTheme::fuente(14));
    m_edit->addAction(Iconos::icon(icono, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    column->addWidget(m_edit);

    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(u"mensajeCampo"_s);
    m_mensaje->setFont(AppTheme::fuente(12));
    m_mensaje->setStyleSheet(u"color: %1; padding-left: 12px;"_s.arg(AppTheme::error().name()));
    m_mensaje->hide();
    column->addWidget(m_mensaje);
}

QString CampoFormulario::text() const
{
    return m_edit->text();
}

void CampoFormulario::setText(const QString &text)
{
    m_edit->setText(text);
}

void CampoFormulario::setContrasena(bool hidden)
{
    // The eye is made once; later calls only set the echo mode, so there is never a second icon or
    // connection.
    if (!m_ojo) {
        m_ojo = m_edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        m_ojo->setObjectName(u"ojoContrasena"_s);
        connect(m_ojo, &QAction::triggered, this, [this] {
            m_edit->setEchoMode(m_edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
            actualizarOjo();
        });
    }
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    actualizarOjo();
}

bool CampoFormulario::textoOculto() const
{
    return m_edit->echoMode() == QLineEdit::Password;
}

// Needs m_ojo to exist; setContrasena creates it before calling here.
void CampoFormulario::actualizarOjo()
{
    // An open eye while the text is hidden, a struck-through one while it shows.
    const bool hidden = textoOculto();
    m_ojo->setIcon(Iconos::icon(hidden ? Icono::Ver : Icono::Ocultar, 20, AppTheme::textoSecundario()));
    m_ojo->setToolTip(hidden ? u"Mostrar contraseña"_s : u"Ocultar contraseña"_s);
}

bool CampoFormulario::validar()
{
    // A field with no check gets an empty message and counts as valid.
    const QString message = m_validador ? m_validador(m_edit->text()) : QString();
    m_mensaje->setText(message);
    m_mensaje->setVisible(!message.isEmpty());
    m_edit->setProperty("error", !message.isEmpty());
    // Polishing again lets style sheet rules that select on the error property take effect at
    // once.
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
    return message.isEmpty();
}

QString CampoFormulario::mensaje() const
{
    // isVisible also requires the ancestors to be shown, so the result is empty while the form is
    // hidden, even after a failed check.
    return m_mensaje->isVisible() ? m_mensaje->text() : QString();
}

void CampoFormulario::enMayusculas(QLineEdit *edit)
{
    // textEdited fires for user edits but not for setText, so the setText below does not call this
    // again, and text set by code keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        // setText moves the cursor to the end. Typing b between A and C leaves the cursor at 2;
        // without this line it would jump to 3.
        edit->setCursorPosition(cursor);
    });
}
