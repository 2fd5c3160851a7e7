#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

// A small dialog that deletes itself when closed, headed by an icon and its title; the
// caller fills `cuerpo` and opens it (open(), so the screen keeps running).
inline QDialog *dialogoConTitulo(QWidget *parent, const QString &nombre, Icono icono, const QString &titulo,
                                 int ancho, QVBoxLayout **cuerpo)
{
    auto *dialogo = new QDialog(parent);
    dialogo->setObjectName(nombre);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowTitle(titulo);
    dialogo->setMinimumWidth(qMin(ancho, qMax(300, parent->window()->width() - 40)));
    auto *v = new QVBoxLayout(dialogo);
    v->setContentsMargins(20, 18, 20, 16);
    v->setSpacing(12);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(Iconos::etiqueta(icono, 22, AppTheme::primario(), dialogo));
    cabeza->addWidget(etiquetaTexto(titulo, 17, 800, AppTheme::textoPrincipal(), dialogo), 1);
    v->addLayout(cabeza);
    *cuerpo = v;
    return dialogo;
}
