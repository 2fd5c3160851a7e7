#pragma once

// A cash dialog opened over a shown window, as the cashier meets it, with the finders its
// tests share.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <utility>

template <typename Dialogo> struct DialogoEnPantalla {
    template <typename... Args> explicit DialogoEnPantalla(const QSize &tamano, Args &&...args)
    {
        ventana.resize(tamano);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        dialogo = new Dialogo(&ventana, std::forward<Args>(args)...);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        dialogo->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo));
    }
    ~DialogoEnPantalla()
    {
        if (dialogo)
            dialogo->reject();
    }
    DialogoEnPantalla(const DialogoEnPantalla &) = delete;
    DialogoEnPantalla &operator=(const DialogoEnPantalla &) = delete;

    template <typename T = QWidget> T *hijo(const QString &nombre) const
    {
        return dialogo->template findChild<T *>(nombre);
    }
    QString texto(const QString &nombre) const
    {
        auto *l = hijo<QLabel>(nombre);
        return l ? l->text() : QStringLiteral("<sin %1>").arg(nombre);
    }
    bool visible(const QString &nombre) const
    {
        auto *w = hijo(nombre);
        return w && w->isVisibleTo(dialogo);
    }
    // A button is clicked; any other widget gets a mouse click near its corner.
    void pulsar(const QString &nombre) const
    {
        QWidget *w = hijo(nombre);
        QVERIFY2(w, qPrintable(nombre));
        if (auto *b = qobject_cast<QPushButton *>(w))
            b->click();
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8));
    }

    QWidget ventana;
    QPointer<Dialogo> dialogo;
};
