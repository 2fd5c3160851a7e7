#pragma once

#include "core/widgets/app_bar.h"

// The catalogue import wizard from spreadsheet and CSV files; it arrives with the stock
// intake screens.
class ImportarExcelScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ImportarExcelScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Importar Catálogo Masivo"), parent, true)
    {
        setObjectName(QStringLiteral("importarExcelScreen"));
    }
};
