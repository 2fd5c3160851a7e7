#pragma once

#include "database/row.h"
#include "widgets/bottom_sheet.h"

class CampoFormulario;
class QComboBox;
class QLabel;

// The commission percentage of every active mechanic and user, and each mechanic's basis.
// "Guardar Configuración" refuses what it cannot read under its field; otherwise it writes
// every row in one transaction and closes only once that committed.
class PorcentajesComisionSheet : public BottomSheet {
    Q_OBJECT
public:
    // `usuarios` may be the one built-in leader entry (its "predeterminado" set).
    PorcentajesComisionSheet(QWidget *parent, const Rows &mecanicos, const Rows &usuarios);

Q_SIGNALS:
    // After the commit, with the sheet closed.
    void guardado();

private:
    struct Campo {
        qint64 id = 0;
        bool predeterminado = false;
        CampoFormulario *porcentaje = nullptr;
        QComboBox *base = nullptr; // mechanics only
    };

    QWidget *_tarjeta(const Row &fila, bool mecanico, QWidget *parent);
    void _guardar();
    void _error(const QString &texto);

    QList<Campo> m_mecanicos;
    QList<Campo> m_usuarios;
    QLabel *m_error = nullptr;
};
