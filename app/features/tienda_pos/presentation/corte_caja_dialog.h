#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The shift cash cut; its figures and closing arrive with the point of sale.
class CorteCajaDialog : public QDialog {
    Q_OBJECT
public:
    explicit CorteCajaDialog(QWidget *parent = nullptr)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("corteCajaDialog"));
        setWindowTitle(QStringLiteral("Corte de Caja"));
        setMinimumWidth(360);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 22, 24, 18);
        auto *title = new QLabel(QStringLiteral("Corte de Caja"), this);
        title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
        column->addWidget(title);
        auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
        close->setObjectName(QStringLiteral("btnCerrar"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        column->addWidget(close);
    }
};
