#pragma once

#include "features/inventario/presentation/recepcion_mercancia_dialogos.h"
#include "features/inventario/services/recepcion_compras.h"

#include <QIcon>

#include <functional>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QWidget;

// A labelled column chooser of the column dialog: with `allowNone` its first entry
// "(Omitir / No incluir)" is -1, then "Columna <n>:  "<header>"" per column.
QWidget *_buildColumnDropdown(const QStringList &encabezados, const QIcon &icono, const QString &label,
                              const std::function<void(int)> &onChanged, int seleccionado, bool allowNone,
                              const QString &nombre, QWidget *parent);

// "Confirmar Columnas del Excel": the columns proposed for a purchase file, confirmed or
// changed, with a preview of its first two rows that follows every choice.
class MapeoColumnasDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    MapeoColumnasDialog(QWidget *parent, const ComprasRecepcion::Mapeo &propuesta, const QString &nombreArchivo,
                        const QStringList &encabezados, const Hojas::Filas &vistaPrevia, int filasDatos);

    const ComprasRecepcion::Mapeo &mapeo() const { return m_mapeo; }
    QStringList lineasVistaPrevia() const;

private:
    void refrescarVista();

    ComprasRecepcion::Mapeo m_mapeo;
    Hojas::Filas m_vista;
    QList<QLabel *> m_lineas;
};

// "¡<n> Productos Nuevos Detectados!": the purchase file's unknown codes with the price one
// margin suggests; "Dar de Alta …" asks once for their creation, "Omitir Nuevos" skips them.
class AltaNuevosDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    AltaNuevosDialog(QWidget *parent, const QList<ComprasRecepcion::EntradaNueva> &nuevas);

    double margen() const { return m_margen; }
    void setMargen(double margen);
    QListView *lista() const { return m_lista; }
    // The text of each entry's row as drawn.
    QStringList lineas() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

Q_SIGNALS:
    // Once, with the margin at the press; the buttons stay disabled from then on.
    void darDeAlta(double margen);
    void omitir();

private:
    class Modelo;
    Modelo *m_modelo = nullptr;
    QListView *m_lista = nullptr;
    QButtonGroup *m_margenes = nullptr;
    QPushButton *m_omitir = nullptr;
    QPushButton *m_alta = nullptr;
    QBoxLayout *m_pie = nullptr;
    double m_margen = ComprasRecepcion::kMargenInicial;
    bool m_respondido = false;
};

// "Plantilla Generada": where the template was written, with "Abrir Carpeta".
class PlantillaDialog : public DialogoRecepcion {
    Q_OBJECT
public:
    PlantillaDialog(QWidget *parent, const QString &ruta);

Q_SIGNALS:
    void abrirCarpeta();
};
