#pragma once

#include "core/database/row.h"
#include "core/widgets/iconos.h"

#include <QStringList>
#include <QWidget>

class AppBar;
class ProductoFotosManagerWidget;
class BotonProgreso;
class CampoFormulario;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

// Creates a product, or edits and deletes one: code, unit, description, category, cost,
// the one selling price (written into all six price columns), stock, minimum, location and
// compatibility, and its photos (ProductoFotosManagerWidget). A typed stock reaches the
// product as a ledger row of the store's save; the photo list is saved with the product.
// Pops with true after a save or a delete; back pops with nothing.
class ProductoFormScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 720;

    explicit ProductoFormScreen(const Row &producto = {}, QWidget *parent = nullptr);

    bool _isEditing() const { return m_isEditing; }
    QStringList categorias() const { return m_categorias; }
    QStringList unidades() const { return m_unidades; }
    QString categoriaSeleccionada() const;
    QString unidadSeleccionada() const;
    // The margin line as shown; empty while hidden.
    QString lineaMargen() const;

    // The new-category dialog's work, once its name is typed: false leaves the dialog open.
    bool agregarCategoria(const QString &nombre);

    ProductoFotosManagerWidget *fotosManager() const { return m_fotosManager; }
    // The photo list as the manager last reported it; none before its first report.
    std::optional<Rows> fotosReportadas() const { return m_fotosReportadas ? std::optional<Rows>(m_fotos) : std::nullopt; }
    QString fotoUrl() const { return m_fotoUrl; }

    void _guardar();
    void _confirmarEliminar();

private:
    void _cargarCategoriasExistentes();
    void _agregarNuevaCategoria();
    void actualizarMargen();
    void ponerCategorias();
    QWidget *tarjeta(const QString &titulo, QVBoxLayout **cuerpo, QWidget *etiqueta = nullptr);
    CampoFormulario *campo(const QString &nombre, const QString &etiqueta, const QString &hint, Icono icono);

    Row m_producto;
    bool m_isEditing = false;
    double m_stockCargado = 0.0;
    bool m_guardando = false;
    QStringList m_categorias;
    QStringList m_unidades;
    QString m_fotoUrl; // the product's main photo reference
    Rows m_fotos;
    bool m_fotosReportadas = false;
    ProductoFotosManagerWidget *m_fotosManager = nullptr;

    AppBar *m_appBar = nullptr;
    CampoFormulario *_claveCtrl = nullptr;
    CampoFormulario *_descripcionCtrl = nullptr;
    CampoFormulario *_costoCtrl = nullptr;
    CampoFormulario *_precioVentaCtrl = nullptr;
    CampoFormulario *_stockCtrl = nullptr;
    CampoFormulario *_stockMinimoCtrl = nullptr;
    CampoFormulario *_ubicacionCtrl = nullptr;
    QPlainTextEdit *_compatibilidadCtrl = nullptr;
    QComboBox *m_unidad = nullptr;
    QComboBox *m_categoria = nullptr;
    QLabel *m_margen = nullptr;
    BotonProgreso *m_guardar = nullptr;
};
