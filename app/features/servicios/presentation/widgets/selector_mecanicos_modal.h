#pragma once

#include "database/row.h"
#include "features/servicios/services/seleccion_mecanicos.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Picks several mechanics at once from the active ones, narrowed by a search text and a
// level chip; a missing mechanic can be registered on the spot. It stores no assignment:
// "Aceptar" hands back the rows of every chosen mechanic, also those hidden by the search
// or the chip and those no longer active; "Cancelar" and the close button hand back none.
class SelectorMecanicosModal : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static inline const QString kTituloDefecto = QStringLiteral("Asignar Mecánicos a la Orden");
    using Listo = std::function<void(std::optional<Rows>)>;

    SelectorMecanicosModal(QWidget *parent, const QList<qint64> &idsSeleccionados,
                           const QString &titulo = kTituloDefecto);

    // Opens the selector over `parent`; `listo` is called once when it closes, with the
    // chosen rows or none, and never after `parent` is gone.
    static SelectorMecanicosModal *show(QWidget *parent, const QList<qint64> &idsSeleccionados, Listo listo,
                                        const QString &titulo = kTituloDefecto);

    const std::optional<Rows> &resultado() const { return m_resultado; }

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _cargarMecanicos();
    void _abrirCrearMecanico();
    void _guardarMecanico();
    void _aceptar();
    void redibujarLista();
    void redibujarChips();
    void redibujarContadores();
    QWidget *tarjeta(const Row &fila, QWidget *parent);
    QWidget *construirSelector();
    QWidget *construirCreacion();

    SeleccionMecanicos m_seleccion;
    std::optional<Rows> m_resultado;
    bool m_falloCarga = false;

    QStackedWidget *m_paginas = nullptr;
    QLineEdit *_searchCtrl = nullptr;
    QPushButton *m_limpiar = nullptr;
    QWidget *m_chips = nullptr;
    QStackedWidget *m_area = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaLayout = nullptr;
    QLabel *m_textoVacio = nullptr;
    QLabel *m_badge = nullptr;
    QPushButton *m_aceptar = nullptr;

    QLineEdit *m_nombre = nullptr;
    QLabel *m_nombreError = nullptr;
    QLineEdit *m_telefono = nullptr;
    QComboBox *m_nivel = nullptr;
    QLabel *m_nivelIcono = nullptr;
    QLabel *m_nivelDescripcion = nullptr;
    QWidget *m_nivelCaja = nullptr;
    QLineEdit *m_especialidad = nullptr;
};
