#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The cash concepts of one type: add one, switch one on or off. Concepts are never
// deleted or renamed here; a movement keeps the name it stored. A click outside closes it.
class CatalogoConceptosDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    // `onConceptosActualizados` runs after every add or switch that was stored.
    CatalogoConceptosDialog(QWidget *parent, const QString &tipoInicial, std::function<void()> onConceptosActualizados);

    void _cargarConceptos();
    QString tipo() const { return m_tipo; }

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _cambiarTipo(const QString &tipo);
    void _agregarConcepto();
    void _toggleActivo(qint64 id, const QString &nombre, bool activo);
    void _pintarLista();
    void _pintarTipo();

    QString m_tipo;
    std::function<void()> m_onConceptosActualizados;
    Rows m_conceptos;

    QPushButton *m_segSalida = nullptr;
    QPushButton *m_segEntrada = nullptr;
    QLineEdit *m_campoNuevo = nullptr;
    QPushButton *m_btnAgregar = nullptr;
    QStackedWidget *m_paginas = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_columnaLista = nullptr;
};
