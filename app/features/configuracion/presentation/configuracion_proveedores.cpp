// The data-providers section of the general settings screen: the list, the provider
// dialog, the delete question and the category margins. Each change is written at once.

#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/configuracion/presentation/ajustes_marco.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/configuracion/presentation/proveedor_datos_dialog.h"
#include "theme/app_theme.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ConfiguracionAjustes;

namespace {
const QColor kProvVerde(0x15, 0x80, 0x3D);

QToolButton *provAccion(Icono icono, const QColor &color, const QString &tip, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(tip);
    b->setIcon(Iconos::icon(icono, 20, color));
    b->setIconSize({20, 20});
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPushButton *provBoton(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setIcon(Iconos::icon(Icono::Agregar, 18, Qt::white));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(38);
    b->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                     "padding: 0 14px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    return b;
}

// "API: " and the address (cut with an ellipsis), or "[No especificada]" in grey. Plain
// labels: a rich-text one per line made each card several times slower to show.
QWidget *provDireccion(const QString &prefijo, const QString &valor, const QString &nombre, QWidget *parent)
{
    const bool vacia = valor.trimmed().isEmpty();
    auto *fila = new QWidget(parent);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(etiquetaTexto(prefijo, 12, 600, AppTheme::textoSecundario(), fila));
    auto *l = new EtiquetaElidida(vacia ? u"[No especificada]"_s : valor, fila);
    l->setObjectName(nombre);
    l->setFont(AppTheme::fuente(12, 600));
    l->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(
        vacia ? AppTheme::textoSugerencia().name() : AppTheme::textoPrincipal().name()));
    l->setProperty("valor", vacia ? u"[No especificada]"_s : valor);
    h->addWidget(l, 1);
    return fila;
}
} // namespace

QWidget *ConfiguracionGeneralScreen::_buildSeccionProveedoresDatos()
{
    auto *seccion = new QWidget(this);
    seccion->setObjectName(u"seccionProveedores"_s);
    auto *v = new QVBoxLayout(seccion);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    v->addWidget(AjustesMarco::encabezadoSeccion(
        u"cloud_sync"_s, u"Proveedores de Datos y Catálogos API"_s,
        u"Empresas asociadas que comparten catálogos por API y repositorios de imágenes de refacciones"_s, seccion));
    QFrame *tarjeta = AjustesMarco::tarjeta(seccion, u"tarjetaProveedores"_s);
    auto *tv = new QVBoxLayout(tarjeta);
    tv->setContentsMargins(18, 16, 18, 18);
    m_proveedoresLista = new QWidget(tarjeta);
    m_proveedoresLista->setObjectName(u"listaProveedores"_s);
    auto *lv = new QVBoxLayout(m_proveedoresLista);
    lv->setContentsMargins(0, 0, 0, 0);
    tv->addWidget(m_proveedoresLista);
    v->addWidget(tarjeta);
    redibujarProveedores();
    return seccion;
}

void ConfiguracionGeneralScreen::redibujarProveedores()
{
    if (!m_proveedoresLista)
        return;
    QLayout *capa = m_proveedoresLista->layout();
    AjustesMarco::vaciar(capa);
    auto *contenido = new QWidget(m_proveedoresLista);
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto *cabecera = new QHBoxLayout;
    auto *cuenta = etiquetaTexto(u"Empresas / Proveedores (%1)"_s.arg(m_proveedores.size()), 15, 800,
                                 AppTheme::textoPrincipal(), contenido, true);
    cuenta->setObjectName(u"cuentaProveedores"_s);
    cabecera->addWidget(cuenta, 1);
    auto *agregar = provBoton(u"Agregar Proveedor"_s, u"btnAgregarProveedor"_s, contenido);
    connect(agregar, &QPushButton::clicked, this, [this] { _mostrarDialogoProveedorDatos(); });
    cabecera->addWidget(agregar);
    v->addLayout(cabecera);

    if (m_proveedores.isEmpty()) {
        auto *vacio = new QWidget(contenido);
        vacio->setObjectName(u"proveedoresVacio"_s);
        auto *ev = new QVBoxLayout(vacio);
        ev->setContentsMargins(12, 18, 12, 12);
        ev->setSpacing(8);
        ev->addWidget(Iconos::etiqueta(Icono::Hub, 44, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
        auto *t = etiquetaTexto(u"No hay proveedores de datos registrados"_s, 15, 800, AppTheme::textoPrincipal(),
                                vacio, true);
        t->setAlignment(Qt::AlignCenter);
        ev->addWidget(t);
        auto *d = etiquetaTexto(u"Registra las empresas que te proporcionan catálogos por API para que el sistema "
                                "descargue sus imágenes y datos automáticamente."_s,
                                12, 500, AppTheme::textoSecundario(), vacio, true);
        d->setAlignment(Qt::AlignCenter);
        ev->addWidget(d);
        auto *primero = provBoton(u"Registrar Primer Proveedor"_s, u"btnPrimerProveedor"_s, vacio);
        connect(primero, &QPushButton::clicked, this, [this] { _mostrarDialogoProveedorDatos(); });
        ev->addWidget(primero, 0, Qt::AlignHCenter);
        v->addWidget(vacio);
    }
    for (const Row &p : std::as_const(m_proveedores))
        v->addWidget(tarjetaProveedor(p, contenido));
    capa->addWidget(contenido);
}

QWidget *ConfiguracionGeneralScreen::tarjetaProveedor(const Row &p, QWidget *dentro)
{
    const bool principal = rowBool(p, u"es_default"_s);
    const qint64 id = rowInt(p, u"id"_s);
    const QString nombre = rowText(p, u"nombre"_s, u"Proveedor"_s);
    const QColor acento = principal ? kProvVerde : AppTheme::textoPrincipal();
    auto *tarjeta = new QFrame(dentro);
    tarjeta->setObjectName(u"tarjetaProveedor"_s);
    tarjeta->setProperty("proveedorId", id);
    tarjeta->setProperty("principal", principal);
    tarjeta->setStyleSheet(u"QFrame#tarjetaProveedor { background: %1; border: %2px solid %3; border-radius: 14px; }"_s
                               .arg(principal ? u"#F0FDF4"_s : u"white"_s, principal ? u"2"_s : u"1"_s,
                                    principal ? kProvVerde.name() : AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(14, 12, 10, 12);
    v->setSpacing(8);

    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(AjustesMarco::icono(u"dns"_s, 24, principal ? kProvVerde : AppTheme::textoSecundario(), tarjeta));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *linea = new QHBoxLayout;
    linea->setSpacing(8);
    auto *n = new EtiquetaElidida(nombre, tarjeta);
    n->setObjectName(u"nombreProveedor"_s);
    n->setFont(AppTheme::fuente(15, 800));
    n->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(acento.name()));
    linea->addWidget(n, 1);
    if (principal) {
        auto *badge = AjustesMarco::insignia(u"Principal ⭐"_s, Qt::white, kProvVerde, tarjeta);
        badge->setObjectName(u"badgePrincipal"_s);
        linea->addWidget(badge);
    }
    textos->addLayout(linea);
    const QString notas = rowText(p, u"notas"_s);
    if (!notas.isEmpty()) {
        auto *nt = new EtiquetaElidida(notas, tarjeta);
        nt->setObjectName(u"notasProveedor"_s);
        nt->setFont(AppTheme::fuente(12, 500));
        nt->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::textoSecundario().name()));
        textos->addWidget(nt);
    }
    fila->addLayout(textos, 1);
    if (!principal) {
        auto *estrella = provAccion(Icono::Verificado, QColor(0xF5, 0x9E, 0x0B), u"Marcar como principal para imágenes"_s,
                                    u"btnProveedorPrincipal"_s, tarjeta);
        estrella->setIcon(QIcon(Iconos::pixmapPorNombre(u"star_border"_s, 20, QColor(0xF5, 0x9E, 0x0B))));
        connect(estrella, &QToolButton::clicked, this, [this, id] { _establecerProveedorDefault(id); });
        fila->addWidget(estrella);
    }
    auto *editar = provAccion(Icono::Editar, AppTheme::secundario(), u"Editar proveedor"_s, u"btnEditarProveedor"_s,
                              tarjeta);
    connect(editar, &QToolButton::clicked, this, [this, p] { _mostrarDialogoProveedorDatos(p); });
    fila->addWidget(editar);
    auto *borrar =
        provAccion(Icono::Eliminar, AppTheme::error(), u"Eliminar proveedor"_s, u"btnEliminarProveedor"_s, tarjeta);
    connect(borrar, &QToolButton::clicked, this, [this, id, nombre] { _eliminarProveedorDatos(id, nombre); });
    fila->addWidget(borrar);
    v->addLayout(fila);

    auto *urls = new QFrame(tarjeta);
    urls->setObjectName(u"urlsProveedor"_s);
    urls->setStyleSheet(u"QFrame#urlsProveedor { background: %1; border-radius: 10px; }"_s.arg(
        AppTheme::superficieSuave().name()));
    auto *uv = new QVBoxLayout(urls);
    uv->setContentsMargins(10, 8, 10, 8);
    uv->setSpacing(2);
    uv->addWidget(provDireccion(u"API: "_s, rowText(p, u"url_api"_s), u"urlApiProveedor"_s, urls));
    uv->addWidget(provDireccion(u"Imágenes: "_s, rowText(p, u"url_imagenes"_s), u"urlImagenesProveedor"_s, urls));
    v->addWidget(urls);

    auto *pie = new QHBoxLayout;
    auto *margen = AjustesMarco::insignia(
        u"Margen General: "_s + textoMargen(p.value(u"margen_defecto"_s), u"30"_s) + u"%"_s, AppTheme::primario(),
        AppTheme::verdeClaro(), tarjeta);
    margen->setObjectName(u"margenProveedor"_s);
    pie->addWidget(margen);
    pie->addStretch(1);
    auto *reglas = new QPushButton(u"Márgenes por Categoría"_s, tarjeta);
    reglas->setObjectName(u"btnMargenesCategoria"_s);
    reglas->setFlat(true);
    reglas->setCursor(Qt::PointingHandCursor);
    reglas->setIcon(Iconos::icon(Icono::Porcentaje, 16, AppTheme::secundario()));
    reglas->setStyleSheet(u"QPushButton { color: %1; border: none; background: transparent; font-weight: 700; }"_s.arg(
        AppTheme::secundario().name()));
    connect(reglas, &QPushButton::clicked, this, [this, p] { _mostrarDialogoMargenesCategoria(p); });
    pie->addWidget(reglas);
    v->addLayout(pie);
    return tarjeta;
}

bool ConfiguracionGeneralScreen::recargarProveedores()
{
    try {
        m_proveedores = DatabaseHelper::instance().catalogo().getProveedoresDatos();
    } catch (const std::exception &e) {
        qWarning() << "Proveedores de datos: lectura:" << e.what();
        SnackBar::show(this, u"No se pudo leer la lista de proveedores: "_s + mensajeParaUsuario(e), AppTheme::error());
        return false;
    }
    redibujarProveedores();
    return true;
}

void ConfiguracionGeneralScreen::_mostrarDialogoProveedorDatos(const std::optional<Row> &proveedor)
{
    auto *dialogo = new ProveedorDatosDialog(this, proveedor.value_or(Row{}), m_proveedores.isEmpty());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    const bool editando = dialogo->editando();
    connect(dialogo, &ProveedorDatosDialog::guardado, this, [this, editando] {
        if (recargarProveedores())
            SnackBar::show(this, editando ? u"Proveedor actualizado"_s : u"Proveedor de datos registrado exitosamente"_s,
                           kProvVerde);
    });
    dialogo->open();
}

void ConfiguracionGeneralScreen::_eliminarProveedorDatos(qint64 id, const QString &nombre)
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Eliminar proveedor de datos?"_s;
    pregunta.texto = u"¿Estás seguro de eliminar \"%1\"?"_s.arg(nombre);
    pregunta.aceptar = u"Eliminar"_s;
    pregunta.destructiva = true;
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    try {
        DatabaseHelper::instance().catalogo().deleteProveedorDatos(id);
    } catch (const std::exception &e) {
        qWarning() << "Proveedores de datos: eliminar:" << e.what();
        SnackBar::show(this, u"No se pudo eliminar el proveedor: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }
    if (recargarProveedores())
        SnackBar::show(this, u"Proveedor eliminado"_s, QColor(0x32, 0x32, 0x32), 4000);
}

void ConfiguracionGeneralScreen::_establecerProveedorDefault(qint64 id)
{
    try {
        DatabaseHelper::instance().catalogo().setProveedorDatosDefault(id);
    } catch (const std::exception &e) {
        qWarning() << "Proveedores de datos: principal:" << e.what();
        SnackBar::show(this, u"No se pudo marcar el proveedor: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }
    if (recargarProveedores())
        SnackBar::show(this, u"Proveedor establecido como principal para imágenes ⭐"_s, kProvVerde);
}

void ConfiguracionGeneralScreen::_mostrarDialogoMargenesCategoria(const Row &proveedor)
{
    Rows reglas;
    try {
        reglas = DatabaseHelper::instance().catalogo().getMargenesCategoriasProveedor(rowInt(proveedor, u"id"_s));
    } catch (const std::exception &e) {
        qWarning() << "Márgenes por categoría: lectura:" << e.what();
        SnackBar::show(this, u"No se pudieron leer las reglas: "_s + mensajeParaUsuario(e), AppTheme::error());
        return;
    }
    auto *dialogo = new MargenesCategoriaDialog(this, proveedor, reglas);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
