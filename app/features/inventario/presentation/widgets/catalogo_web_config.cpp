// The web photo catalogue's settings dialog: the two addresses and the token.
#include "features/inventario/presentation/widgets/catalogo_web_fotos_dialog.h"
#include "features/inventario/presentation/widgets/dialogo_con_titulo.h"

#include "core/theme/app_theme.h"
#include "core/widgets/botones_dialogo.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Builds the window where the catalogue's addresses and token are edited, and opens it over the
// photo dialog. The three fields start from m_config, the values now in use; the reset button only
// refills them, and Guardar hands their text to _guardarConfiguracion. That method decides whether
// the values are accepted: a refusal comes back as text shown below the fields, while a success
// has already started a new search by the time the window closes.
void CatalogoWebFotosDialog::_mostrarDialogoConfiguracion()
{
    QVBoxLayout *v = nullptr;
    QDialog *dialogo = dialogoConTitulo(this, u"dialogoConfigCatalogo"_s, Icono::Ajustes,
                                        u"Configurar Acceso al Catálogo"_s, 520, &v);
    v->setSpacing(10);
    v->addWidget(etiquetaTexto(u"Ajusta la URL del servidor y el Token de autorización para la búsqueda remota de "
                               "refacciones:"_s,
                               13, 500, AppTheme::textoSecundario(), dialogo, true));
    const CatalogoWebFotos::Configuracion instalacion = CatalogoWebFotos::valoresInstalacion();
    // Each call also adds its field to the layout, so the order of the calls is the order on
    // screen.
    const auto campo = [dialogo, v](const QString &etiqueta, const QString &hint, Icono icono, const QString &nombre,
                                    const QString &valor) {
        auto *c = new CampoFormulario(etiqueta, hint, icono, dialogo);
        c->setObjectName(nombre);
        c->setText(valor);
        v->addWidget(c);
        return c;
    };
    auto *base = campo(u"URL de Imágenes:"_s, instalacion.baseUrl, Icono::Galeria, u"campoUrlImagenes"_s,
                       m_config.baseUrl);
    auto *api = campo(u"URL de la API (Búsqueda):"_s, instalacion.apiUrl, Icono::Hub, u"campoUrlApi"_s, m_config.apiUrl);
    // The hint shows no part of any token.
    auto *token = campo(u"Token / API Key:"_s, u"Pega aquí el token de acceso"_s, Icono::Candado, u"campoToken"_s,
                        m_config.token);
    token->setContrasena(true);
    auto *error = etiquetaTexto({}, 12, 600, AppTheme::error(), dialogo, true);
    error->setObjectName(u"lblErrorConfigCatalogo"_s);
    error->hide();
    v->addWidget(error);

    auto *restablecer = new QPushButton(u"Restablecer valores originales"_s, dialogo);
    restablecer->setObjectName(u"btnRestablecerCatalogo"_s);
    restablecer->setCursor(Qt::PointingHandCursor);
    restablecer->setFlat(true);
    restablecer->setStyleSheet(u"QPushButton { color: %1; font-weight: 700; border: none; background: transparent; "
                               "padding: 4px 0px; }"_s.arg(
        AppTheme::primario().name()));
    // The installation values are captured by copy, since the local is gone when the click comes.
    // Nothing is stored here: Cancelar after a reset leaves m_config as it was.
    connect(restablecer, &QPushButton::clicked, dialogo, [base, api, token, instalacion] {
        base->setText(instalacion.baseUrl);
        api->setText(instalacion.apiUrl);
        token->setText(instalacion.token);
    });
    v->addWidget(restablecer, 0, Qt::AlignLeft);

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarConfigCatalogo"_s, dialogo);
    auto *guardar = BotonesDialogo::accion(u"Guardar"_s, u"btnGuardarConfigCatalogo"_s, AppTheme::primario(), dialogo);
    v->addLayout(BotonesDialogo::pie(cancelar, guardar));
    connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    connect(guardar, &QPushButton::clicked, dialogo, [this, dialogo, base, api, token, error] {
        QString motivo;
        // On a refusal the window stays open with the typed text intact, so the user can correct
        // it and press Guardar again.
        if (!_guardarConfiguracion(base->text(), api->text(), token->text(), &motivo)) {
            error->setText(motivo);
            error->show();
            return;
        }
        dialogo->accept();
    });
    // open() returns at once, unlike exec(). The lambdas above therefore run after this method has
    // ended, which is why they hold the widget pointers by value.
    dialogo->open();
}
