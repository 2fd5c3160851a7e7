/*
 * Shows a text in a modal dialog and reports whether the user copied it or passed it to the mail
 * program. showTextSheet() runs the dialog, whose two action buttons end in accept(); closing or
 * cancelling ends in reject(). The mail button builds its address with mailLink(), and if no mail
 * program opens, the dialog stays up with a message so the text can still be copied.
 */
#include "share_text_sheet.h"

#include "share_sheet_plugin.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

namespace share_sheet {

namespace {

QPushButton *textSheetButton(const QString &label, const char *objectName, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(QLatin1String(objectName));
    // Inside a QDialog push buttons are auto-default, so a focused one would take over the Enter
    // key. Turning that off leaves Enter to the copy button, the one set as default.
    button->setAutoDefault(false);
    return button;
}

class TextSheetDialog final : public QDialog {
public:
    TextSheetDialog(QWidget *parent, const QString &text, const QString &subject)
        : QDialog(parent)
        , m_text(text)
        , m_subject(subject)
    {
        setObjectName(QStringLiteral("dlgCompartirTexto"));
        setWindowTitle(subject.trimmed().isEmpty() ? QStringLiteral("Compartir") : subject.trimmed());
        setMinimumWidth(420);
        auto *layout = new QVBoxLayout(this);
        auto *hint = new QLabel(QStringLiteral("Copia el mensaje para pegarlo en cualquier chat, o envíalo por correo."),
                                this);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto *body = new QPlainTextEdit(text, this);
        body->setObjectName(QStringLiteral("txtCompartir"));
        body->setReadOnly(true);
        layout->addWidget(body, 1);
        // Hidden until opening the mail program fails.
        m_problem = new QLabel(this);
        m_problem->setObjectName(QStringLiteral("lblProblemaCompartir"));
        m_problem->setWordWrap(true);
        m_problem->hide();
        layout->addWidget(m_problem);

        auto *buttons = new QHBoxLayout;
        auto *cancel = textSheetButton(QStringLiteral("Cancelar"), "btnCancelarCompartir", this);
        auto *mail = textSheetButton(QStringLiteral("Enviar por correo"), "btnEnviarCorreo", this);
        auto *copy = textSheetButton(QStringLiteral("Copiar texto"), "btnCopiarTexto", this);
        copy->setDefault(true);
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        buttons->addWidget(mail);
        buttons->addWidget(copy);
        layout->addLayout(buttons);

        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(copy, &QPushButton::clicked, this, [this] {
            QGuiApplication::clipboard()->setText(m_text);
            accept();
        });
        connect(mail, &QPushButton::clicked, this, [this] {
            // Accepts only when the system took the link. Otherwise the dialog stays open, and
            // closing it later still counts as not shared.
            if (QDesktopServices::openUrl(mailLink(m_subject, m_text))) {
                accept();
                return;
            }
            m_problem->setText(QStringLiteral("No se pudo abrir el programa de correo. Copia el texto y pégalo donde lo necesites."));
            m_problem->show();
        });
    }

private:
    QString m_text;
    QString m_subject;
    QLabel *m_problem = nullptr;
};

} // namespace

QUrl mailLink(const QString &subject, const QString &text)
{
    // Every reserved character escaped, so an "&" or "=" in the message cannot end its value.
    const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QStringList items;
    // A subject of spaces alone is left out. Subject "Oferta" with text "a&b" gives
    // "mailto:?subject=Oferta&body=a%26b".
    if (!subject.trimmed().isEmpty())
        items << QStringLiteral("subject=") + encoded(subject.trimmed());
    items << QStringLiteral("body=") + encoded(text);
    QUrl url(QStringLiteral("mailto:"));
    url.setQuery(items.join(u'&'));
    return url;
}

bool showTextSheet(QWidget *parent, const QString &text, const QString &subject)
{
    TextSheetDialog dialog(parent, text, subject);
    // exec() blocks in its own event loop. Escape, the close button and "Cancelar" all end in a
    // rejected result, hence false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace share_sheet
