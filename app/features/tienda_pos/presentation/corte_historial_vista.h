#pragma once

#include "database/row.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The closed cuts, newest first, each with its totals, expected and counted cash, its
// difference and a reprint button. It only reads.
class CorteHistorialVista : public QWidget {
    Q_OBJECT
public:
    explicit CorteHistorialVista(QWidget *parent = nullptr);

    // Reads the newest cuts again; a failed read shows that it failed, never an empty list.
    void _cargarHistorial();

    std::function<void(const Row &corte)> onReimprimir;

private:
    QWidget *_buildTarjeta(const Row &corte, QWidget *parent);

    Rows m_cortes;
    QStackedWidget *m_paginas = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_columna = nullptr;
};
