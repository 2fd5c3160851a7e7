#pragma once

#include "features/inventario/services/importacion_mapeo.h"
#include "hojas/hojas.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <stop_token>

class EtiquetaElidida;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The catalogue import wizard: the stock mode and the file, then the file's columns tied to
// the catalogue's fields. The file is read off the UI thread; "Cancelar" drops the reading
// with nothing changed. Nothing here writes to the database.
class ImportarExcelScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 880;
    static constexpr int kAnchoCompacto = 620;

    // The number is the inventory menu's and is not read.
    explicit ImportarExcelScreen(int inicial = 0, QWidget *parent = nullptr);
    ~ImportarExcelScreen() override;

    int pasoActual() const { return _pasoActual; }
    bool procesando() const { return _procesando; }
    QString tipoNegocio() const { return _tipoNegocio; }
    std::optional<QString> nombreArchivo() const { return _nombreArchivo; }
    QStringList encabezados() const { return _encabezados; }
    Hojas::Filas filasDatos() const { return _filasDatos; }
    ModoImportacion modoImportacion() const { return _modoImportacion; }
    ModoFijacionPrecio modoPrecio() const { return _modoPrecio; }
    ImportacionMapeo::MapeoColumnas mapeoColumnas() const { return _mapeoColumnas; }

    // Opens the file dialog and reads the chosen file.
    void _seleccionarArchivo();
    // Drops the reading under way: header, rows, mapping and step stay as they were.
    void cancelarLectura();
    QStringList _validarMapeoObligatorio() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarTipoNegocio();
    void _autoMapearColumnas();
    void leerArchivo(const QString &ruta, int numero);
    void lecturaTerminada(const Hojas::Filas &filas);
    void lecturaFallida(const QString &mensaje);

    // The frame: the busy view, or the indicator above the current step.
    void _build();
    void irAPaso(int paso);
    QWidget *_buildPasoActualView();
    QWidget *_buildStepIndicator();
    QWidget *_buildStepItem(int indice, const QString &etiqueta, const QString &icono);
    QWidget *_buildStepConnector(int izquierdo, bool compacto);
    QWidget *_buildPaso1SeleccionArchivo();
    QWidget *_buildModoOption(ModoImportacion modo, const QString &titulo, const QString &descripcion);
    bool compacto() const;
    // A label showing one icon of the font, by its name.
    static QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent);

    // The mapping step (importar_excel_mapeo.cpp).
    QWidget *_buildPaso2MapeoColumnas();
    QWidget *_buildMapeoDropdown(const QString &ayuda, bool requerido, const QString &clave, const QString &etiqueta);
    QWidget *_buildSeccionHeader(const QString &titulo, const QString &subtitulo, bool resaltado);
    QWidget *barraMapeo(QWidget *parent);
    void elegirColumna(const QString &clave, int columna);
    void actualizarMapeo();

    int _pasoActual = 0;
    bool _procesando = false;
    QString _tipoNegocio = QStringLiteral("taller");
    std::optional<QString> _nombreArchivo;
    QStringList _encabezados;
    Hojas::Filas _filasDatos;
    ModoImportacion _modoImportacion = ModoImportacion::reemplazar;
    ModoFijacionPrecio _modoPrecio = ModoFijacionPrecio::desdeExcel;
    ImportacionMapeo::MapeoColumnas _mapeoColumnas = ImportacionMapeo::mapeoVacio();

    // The reading under way: its stop and its number (a result of another number is dropped).
    std::unique_ptr<std::stop_source> m_paro;
    int m_lectura = 0;
    std::optional<QString> m_nombreAnterior;

    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_principal = nullptr;
    QVBoxLayout *m_columnaPrincipal = nullptr;
    QWidget *m_indicador = nullptr;
    QWidget *m_paso = nullptr;
    bool m_compactoMostrado = false;

    // The mapping step's parts that follow each choice.
    struct Selector {
        QString clave;
        bool requerido = false;
        QFrame *tarjeta = nullptr;
        QLabel *insignia = nullptr;
        QComboBox *combo = nullptr;
    };
    QList<Selector> m_selectores;
    QFrame *m_avisoFaltan = nullptr;
    QLabel *m_textoFaltan = nullptr;
    QPushButton *m_vistaPrevia = nullptr;
};
