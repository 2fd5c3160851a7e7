/*
 * Shows one editable card per mechanic and per counter user, and saves them all together. The
 * constructor turns each row into a card through _tarjeta, which also records the card's id and
 * input widgets in m_mecanicos or m_usuarios; those two lists are what _guardar later reads.
 * Saving runs in a fixed order: validate the fields, collect the values, write them in one call,
 * close, then emit guardado. A refused field or a failed write leaves the sheet open with its text
 * in place and the reason above the save button.
 */
#include "features/comisiones/presentation/comisiones_porcentajes_sheet.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/comisiones/presentation/comisiones_estilo.h"
#include "features/comisiones/services/porcentajes_comision.h"
#include "theme/app_theme.h"
#include "widgets/campo_formulario.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *hojaSeccion(const QString &texto, QWidget *parent)
{
    auto *l = etiquetaTexto(texto, 12, 800, AppTheme::textoSecundario(), parent);
    l->setContentsMargins(0, 8, 0, 2);
    return l;
}
} // namespace

PorcentajesComisionSheet::PorcentajesComisionSheet(QWidget *parent, const Rows &mecanicos, const Rows &usuarios)
    : BottomSheet(parent)
{
    setObjectName(u"hojaPorcentajes"_s);
    setHeightFactor(0.85);
    setEnterEnLosCampos(true);
    panel()->setStyleSheet(u"#bottomSheetPanel { background: white; border-top-left-radius: 20px; "
                           "border-top-right-radius: 20px; }"_s);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(10);
    cabecera->addWidget(Iconos::etiqueta(Icono::Ajustar, 24, ComisionesEstilo::violeta(), panel()));
    auto *titulo = etiquetaTexto(u"Porcentajes de Comisión"_s, 18, 800, AppTheme::textoPrincipal(), panel());
    titulo->setObjectName(u"tituloPorcentajes"_s);
    cabecera->addWidget(titulo, 1);
    auto *cerrar = new QToolButton(panel());
    cerrar->setObjectName(u"btnCerrarPorcentajes"_s);
    cerrar->setAutoRaise(true);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setIconSize(QSize(22, 22));
    cerrar->setCursor(Qt::PointingHandCursor);
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    cabecera->addWidget(cerrar);
    bodyLayout()->addLayout(cabecera);

    // Both sections share one scrolling list. The error line and the save button are added to the
    // body after it, so they stay in view while the cards scroll.
    const ComisionesEstilo::ListaDesplazable desplazable =
        ComisionesEstilo::listaDesplazable(u"listaPorcentajes"_s, panel());
    QVBoxLayout *v = desplazable.filas;
    QWidget *contenido = v->parentWidget();
    v->setSpacing(8);
    v->addWidget(hojaSeccion(u"MECÁNICOS DEL TALLER"_s, contenido));
    // The notice only takes the place of missing mechanic cards; the users' section below is built
    // either way.
    if (mecanicos.isEmpty()) {
        auto *vacio = etiquetaTexto(u"No hay mecánicos registrados en el catálogo."_s, 13, 500,
                                    AppTheme::textoSecundario(), contenido, true);
        vacio->setObjectName(u"sinMecanicos"_s);
        v->addWidget(vacio);
    }
    for (const Row &m : mecanicos)
        v->addWidget(_tarjeta(m, true, contenido));
    v->addWidget(hojaSeccion(u"VENDEDORES Y CAJEROS DE MOSTRADOR"_s, contenido));
    for (const Row &u : usuarios)
        v->addWidget(_tarjeta(u, false, contenido));
    v->addStretch();
    bodyLayout()->addWidget(desplazable.scroll, 1);

    // Starts hidden and takes no room until _error gives it a text.
    m_error = etiquetaTexto({}, 13, 600, AppTheme::error(), panel(), true);
    m_error->setObjectName(u"errorPorcentajes"_s);
    m_error->hide();
    bodyLayout()->addWidget(m_error);
    auto *guardar =
        new QPushButton(Iconos::icon(Icono::GuardarCopia, 20, Qt::white), u"Guardar Configuración"_s, panel());
    guardar->setObjectName(u"btnGuardarPorcentajes"_s);
    guardar->setCursor(Qt::PointingHandCursor);
    guardar->setMinimumHeight(48);
    guardar->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                           "font-size: 15px; font-weight: 800; }"_s.arg(ComisionesEstilo::violeta().name()));
    connect(guardar, &QPushButton::clicked, this, &PorcentajesComisionSheet::_guardar);
    bodyLayout()->addWidget(guardar);
}

// Builds one card and, before returning it, appends its Campo to the list of its kind. The
// pointers in the Campo belong to the card through Qt's parent chain, so they are valid for as
// long as the card is. `mecanico` also decides whether there is a basis selector.
QWidget *PorcentajesComisionSheet::_tarjeta(const Row &fila, bool mecanico, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(mecanico ? u"tarjetaPorcentajeMecanico"_s : u"tarjetaPorcentajeUsuario"_s);
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        card->objectName(), AppTheme::fondoPagina().name(), AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(12);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = etiquetaTexto(rowText(fila, u"nombre"_s, mecanico ? u"Mecánico"_s : u"Vendedor"_s), 14, 800,
                                 AppTheme::textoPrincipal(), card, true);
    nombre->setObjectName(u"nombrePorcentaje"_s);
    textos->addWidget(nombre);
    Campo campo;
    // The id travels with the widgets, so saving does not depend on the name or on the position of
    // the card.
    campo.id = rowInt(fila, u"id"_s);
    if (mecanico) {
        textos->addWidget(etiquetaTexto(u"Base cálculo"_s, 11, 600, AppTheme::textoSecundario(), card));
        campo.base = new QComboBox(card);
        campo.base->setObjectName(u"basePorcentaje"_s);
        // The second argument is the value that gets stored; the first is only what the user
        // reads. Rewording a label is harmless, but changing a value changes what is saved and
        // what findData can match.
        campo.base->addItem(u"Mano de obra"_s, u"mano_obra"_s);
        campo.base->addItem(u"Total de OT"_s, u"total_orden"_s);
        const int elegido = campo.base->findData(rowText(fila, u"tipo_comision"_s, u"mano_obra"_s));
        // findData gives -1 for a type that is not in the list, and the first entry is then
        // chosen. "total_orden" selects index 1; an unknown type selects 0, and saving then writes
        // "mano_obra" for that mechanic.
        campo.base->setCurrentIndex(elegido < 0 ? 0 : elegido);
        textos->addWidget(campo.base);
    } else {
        textos->addWidget(etiquetaTexto(u"Aplica sobre total de venta"_s, 12, 500, AppTheme::textoSecundario(), card));
        // Not shown on the card; it is carried through so that the save can pass it back with the
        // user's id.
        campo.predeterminado = rowBool(fila, u"predeterminado"_s);
    }
    textos->addStretch();
    h->addLayout(textos, 1);
    campo.porcentaje = new CampoFormulario(u"% Comisión"_s, {}, Icono::Grafica, card);
    campo.porcentaje->setObjectName(u"campoPorcentaje"_s);
    campo.porcentaje->editor()->setObjectName(u"txtPorcentaje"_s);
    campo.porcentaje->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    campo.porcentaje->editor()->setMinimumHeight(40);
    campo.porcentaje->editor()->addAction(Iconos::sufijo(u"%"_s, 16, 14), QLineEdit::TrailingPosition);
    campo.porcentaje->setText(PorcentajesComision::textoInicial(rowDouble(fila, u"porcentaje_comision"_s)));
    // An empty string means the text is accepted. The test is the same leer that _guardar uses to
    // get the number, so the two cannot disagree about a text.
    campo.porcentaje->setValidador([](const QString &texto) {
        return PorcentajesComision::leer(texto) ? QString() : PorcentajesComision::mensajeNoValido();
    });
    campo.porcentaje->setFixedWidth(220);
    h->addWidget(campo.porcentaje, 0, Qt::AlignTop);
    (mecanico ? m_mecanicos : m_usuarios) << campo;
    return card;
}

// An empty text hides the line again.
void PorcentajesComisionSheet::_error(const QString &texto)
{
    m_error->setText(texto);
    m_error->setVisible(!texto.isEmpty());
}

void PorcentajesComisionSheet::_guardar()
{
    // Every field is checked, so each refused one shows its reason at once.
    bool todos = true;
    // validar() stands to the left of && so that it runs for each field. The other way round, the
    // first refusal would short-circuit the rest and their messages would not appear.
    for (const QList<Campo> *lista : {&m_mecanicos, &m_usuarios})
        for (const Campo &c : *lista)
            todos = c.porcentaje->validar() && todos;
    if (!todos) {
        _error(u"Corrige los porcentajes marcados; no se guardó nada."_s);
        return;
    }
    TallerDb::PorcentajesComision porcentajes;
    // Reading through the result of leer relies on the check above: each text has just passed the
    // validator, which uses the same function. Do not move these loops before it.
    for (const Campo &c : std::as_const(m_mecanicos))
        porcentajes.mecanicos.append(
            {c.id, c.base->currentData().toString(), *PorcentajesComision::leer(c.porcentaje->text())});
    for (const Campo &c : std::as_const(m_usuarios))
        porcentajes.usuarios.append({c.id, *PorcentajesComision::leer(c.porcentaje->text()), c.predeterminado});
    // On failure the sheet stays open with the fields untouched, so the user can try again without
    // typing it all anew.
    try {
        DatabaseHelper::instance().taller().guardarPorcentajesComision(porcentajes);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error al guardar los porcentajes de comisión:" << e.what();
        _error(u"No se guardó ningún porcentaje: "_s + mensajeParaUsuario(e));
        return;
    }
    // Reached only when the write did not throw. Closing comes before the signal, so the
    // receiver's reload and notice happen with the sheet out of the way.
    accept();
    Q_EMIT guardado();
}
