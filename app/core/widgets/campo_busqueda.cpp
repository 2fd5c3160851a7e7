#include "widgets/campo_busqueda.h"

#include "theme/app_theme.h"
#include "utils/texto_busqueda.h"
#include "widgets/iconos.h"

#include <QLineEdit>
#include <QValidator>

namespace {
// Cleans the text in place as the field changes; the field keeps the cleaned text.
class ValidadorBusqueda : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &texto, int &cursor) const override
    {
        const QString limpio = TextoBusqueda::limpiar(texto);
        if (limpio != texto) {
            // The cursor keeps its place among the characters that stay.
            cursor = int(TextoBusqueda::limpiar(texto.left(cursor)).size());
            texto = limpio;
        }
        return Acceptable;
    }
};
} // namespace

namespace CampoBusqueda {

QLineEdit *preparar(QLineEdit *campo)
{
    campo->setMaxLength(int(TextoBusqueda::kLargoMaximo));
    campo->setValidator(new ValidadorBusqueda(campo));
    // A text it already held is cleaned too (setting the same text again would not be).
    if (const QString inicial = campo->text(); !inicial.isEmpty()) {
        campo->clear();
        campo->setText(inicial);
    }
    return campo;
}

QLineEdit *crear(QWidget *parent)
{
    return preparar(new QLineEdit(parent));
}

QLineEdit *crear(const QString &texto, QWidget *parent)
{
    return preparar(new QLineEdit(texto, parent));
}

QLineEdit *conLupa(const QString &nombre, const QString &hint, QWidget *parent)
{
    QLineEdit *campo = crear(parent);
    campo->setObjectName(nombre);
    campo->setPlaceholderText(hint);
    campo->setClearButtonEnabled(true);
    campo->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    campo->setMinimumHeight(42);
    campo->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 12px; "
                                        "padding: 0px 10px; font-size: 14px; }")
                             .arg(AppTheme::lineaFina().name()));
    return campo;
}

} // namespace CampoBusqueda
