/*
 * Puts the import wizard on a shown PageStack above a blank page and drives it by object name.
 * Lookups go through hijo, which considers only what is visible inside the wizard, and tocar
 * clicks what it finds. escribir leaves a file under the test environment's root and returns its
 * path.
 */
#pragma once

// The import wizard on a page stack, as the inventory menu opens it, with the lookups
// its tests share.
#include "features/inventario/presentation/importar_excel_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

struct Pantalla {
    explicit Pantalla(int ancho = 1280, int alto = 860)
    {
        stack.resize(ancho, alto);
        stack.push(new QWidget); // the inventory menu's place
        wizard = new ImportarExcelScreen(0);
        stack.push(wizard);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    QWidget *hijo(const QString &nombre) const
    {
        // Several widgets may share a name, so the first one visible up to the wizard wins; null
        // when there is none.
        for (QWidget *w : wizard->findChildren<QWidget *>(nombre))
            if (w->isVisibleTo(wizard))
                return w;
        return nullptr;
    }
    void tocar(const QString &nombre) const
    {
        QWidget *w = hijo(nombre);
        // A failed check leaves this helper alone: the calling test is marked as failed but runs
        // on.
        QVERIFY2(w, qPrintable(nombre));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        asentar();
    }
    QStringList etiquetasPasos() const
    {
        QStringList textos;
        // paso0 to paso2 must be visible, since the lookup's result is used unchecked.
        for (int i = 0; i < 3; ++i)
            textos << hijo(QStringLiteral("paso%1").arg(i))->findChild<QLabel *>(QStringLiteral("etiquetaPaso"))->text();
        return textos;
    }
    QComboBox *combo(const QString &clave) const { return hijo(QStringLiteral("selector_") + clave)->findChild<QComboBox *>(); }
    QString insignia(const QString &clave) const
    {
        return hijo(QStringLiteral("selector_") + clave)->findChild<QLabel *>(QStringLiteral("insignia"))->text();
    }
    PageStack stack;
    ImportarExcelScreen *wizard = nullptr;
};

QString escribir(const TestEnv &env, const QString &nombre, const QByteArray &datos)
{
    const QString ruta = env.root() + u'/' + nombre;
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(datos);
    return ruta;
}

} // namespace
