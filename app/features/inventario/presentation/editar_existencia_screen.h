#pragma once

#include "core/database/row.h"

#include <QStringList>
#include <QWidget>

class BotonProgreso;
class CampoFormulario;
class QComboBox;
class QDialog;
class QPlainTextEdit;

// Sets one product's stock to a counted figure: the store writes one ledger row against
// the stock stored at that moment, and the ledger's trigger moves the stock. Pops with
// true once the success notice is closed; back pops with nothing.
class EditarExistenciaScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 720;
    static inline const QStringList kMotivos{
        QStringLiteral("Ajuste manual / Conteo físico"), QStringLiteral("Venta / POS"),
        QStringLiteral("Entrada / Compra nueva"), QStringLiteral("Merma / Pieza dañada"),
        QStringLiteral("Uso en taller")};

    explicit EditarExistenciaScreen(const Row &producto, QWidget *parent = nullptr);

    // The field's check: the message, or empty when the text is a number.
    static QString validarCantidad(const QString &texto);

    void _guardarAjuste();
    bool guardando() const { return m_guardando; }
    // The success notice while it is shown (tests close it).
    QDialog *avisoExito() const { return m_aviso; }

private:
    void mostrarExito();

    Row m_producto;
    double m_anterior = 0.0;
    bool m_guardando = false;
    CampoFormulario *_nuevaExistenciaController = nullptr;
    QComboBox *m_motivo = nullptr;
    QPlainTextEdit *m_notas = nullptr;
    BotonProgreso *m_guardar = nullptr;
    QDialog *m_aviso = nullptr;
};
