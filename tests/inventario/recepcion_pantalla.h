/*
 * Seeds products straight into the database, then drives the goods reception screen with real
 * mouse and key events on a shown page stack. Tests read the outcome back from the table model,
 * the labels and row counts. Widgets are found by object name, and a dialog is looked up afresh on
 * each call through the screen's current one. A model tester watches the lines model from the end
 * of the constructor on.
 */
#pragma once

// What the goods reception's screen tests share: a small shop and the screen in a page
// stack, driven as a cashier does.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "database/inventario/libro_inventario.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/recepcion_mercancia_dialogos.h"
#include "features/inventario/presentation/recepcion_mercancia_lineas.h"
#include "features/inventario/presentation/recepcion_mercancia_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/clock.h"
#include "widgets/campo_formulario.h"
#include "widgets/snack_bar.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace RecepcionPrueba {

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

inline qint64 producto(const QString &clave, const QString &descripcion, double stock = 0, double costo = 0,
                       const QVariantMap &mas = {})
{
    Row fila{{u"clave"_s, clave},
             {u"descripcion"_s, descripcion},
             {u"precio_publico"_s, 10.0},
             {u"stock"_s, stock},
             {u"costo"_s, costo}};
    // Columns in mas are inserted last, so they replace the defaults above or add to them.
    for (auto it = mas.cbegin(); it != mas.cend(); ++it)
        fila.insert(it.key(), it.value());
    return db().insert(u"productos"_s, fila);
}

inline int cuenta(const QString &tabla)
{
    // SQL cannot bind a table name as a parameter, so it is joined into the text: pass a bare
    // table name.
    return db().scalar(u"SELECT COUNT(*) FROM "_s + tabla).toInt();
}

// Stocks 10, 2.5 and -3 at costs 100, 20 and 10: 9.5 pieces worth $1,020.00.
inline void sembrar()
{
    producto(u"BAL-DEL"_s, u"Balata delantera Pulsar"_s, 10, 100,
             {{u"categoria"_s, u"Frenos"_s}, {u"ubicacion"_s, u"A-3"_s}, {u"codigo_barras"_s, u"7501234567890"_s}});
    producto(u"FIL-ACE"_s, u"Filtro de aceite FT150"_s, 2.5, 20, {{u"categoria"_s, u"Filtros"_s}});
    // Negative stock subtracts from both totals: 10 + 2.5 - 3 = 9.5 pieces, and 1000 + 50 - 30 =
    // 1020.
    producto(u"CAD-428"_s, u"Cadena 428 reforzada"_s, -3, 10);
}

struct Pantalla {
    explicit Pantalla(int ancho = 1280, int alto = 860)
    {
        stack.resize(ancho, alto);
        stack.push(raiz);
        screen = new RecepcionMercanciaScreen;
        stack.push(screen, raiz);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
        // From here on the tester checks the model's signals and indexes on each change and
        // reports a breach as a failure of the running test.
        tester = std::make_unique<QAbstractItemModelTester>(screen->modelo(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Searches the whole tree under the screen, hidden widgets included, and gives null when the
    // name or the type does not match. texto and escanear use the result unchecked, so their names
    // must exist.
    template <typename T = QWidget> T *w(const QString &nombre) const { return screen->findChild<T *>(nombre); }
    QString texto(const QString &nombre) const { return w<QLabel>(nombre)->text(); }
    QLineEdit *escaneo() const { return w<QLineEdit>(u"txtEscaneoRecepcion"_s); }
    void escanear(const QString &codigo)
    {
        escaneo()->setFocus();
        // setText replaces the whole content at once and emits no textEdited; the Return that
        // follows is a real key event.
        escaneo()->setText(codigo);
        QTest::keyClick(escaneo(), Qt::Key_Return);
        asentar();
    }
    void clic(const QString &nombre)
    {
        QWidget *boton = screen->findChild<QWidget *>(nombre);
        // On failure only this helper returns; the test goes on, already marked as failed.
        QVERIFY2(boton, qPrintable(nombre));
        QTest::mouseClick(boton, Qt::LeftButton);
        asentar();
    }
    template <typename T = QWidget> T *enDialogo(const QString &nombre) const
    {
        // With no dialog open the result is null, which clicDialogo then reports with the name of
        // the missing button.
        return screen->dialogo() ? screen->dialogo()->findChild<T *>(nombre) : nullptr;
    }
    void clicDialogo(const QString &nombre)
    {
        QWidget *boton = enDialogo(nombre);
        QVERIFY2(boton, qPrintable(nombre));
        QTest::mouseClick(boton, Qt::LeftButton);
        asentar();
    }
    QRect celda(int fila, int columna) const
    {
        // The rectangle is in viewport coordinates, which is why clicEn sends its click to the
        // viewport and not to the view itself.
        return screen->rejilla()->visualRect(screen->modelo()->index(fila, columna));
    }
    void clicEn(const QPoint &punto)
    {
        QTest::mouseClick(screen->rejilla()->viewport(), Qt::LeftButton, {}, punto);
        asentar();
    }
    // Opens the line's cell as a click on it does, and gives its field.
    QLineEdit *abrirCelda(int fila, int columna)
    {
        // The click lands in the middle of the field's own rectangle, which the delegate works out
        // from the cell, rather than in the middle of the cell.
        clicEn(RecepcionLineasDelegado::campo(celda(fila, columna), columna).center());
        // Any column other than Cantidad is looked up as the cost field. The result is null if the
        // click opened no such editor.
        return screen->rejilla()->viewport()->findChild<QLineEdit *>(
            columna == RecepcionLineasModelo::Cantidad ? u"celdaCantidad"_s : u"celdaCosto"_s);
    }
    QString dato(int fila, int columna) const { return screen->modelo()->index(fila, columna).data().toString(); }
    QStringList claves() const
    {
        QStringList out;
        for (int i = 0; i < screen->modelo()->rowCount(); ++i)
            out << dato(i, RecepcionLineasModelo::Clave);
        return out;
    }
    void aplicarYConfirmar()
    {
        clic(u"btnAplicarEntrada"_s);
        // If another dialog, or none, is open, the helper returns here and the confirming click is
        // not sent.
        QVERIFY(qobject_cast<ConfirmarRecepcionDialog *>(screen->dialogo()));
        clicDialogo(u"btnSiAplicarRecepcion"_s);
        asentar();
    }

    PageStack stack;
    QWidget *raiz = new QWidget;
    RecepcionMercanciaScreen *screen = nullptr;
    // Declared last, so it is destroyed first, while the stack is still there.
    std::unique_ptr<QAbstractItemModelTester> tester;
};
} // namespace RecepcionPrueba
