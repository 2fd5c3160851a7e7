#pragma once

#include "database/importacion/importacion_catalogo_types.h"
#include "features/inventario/services/importacion_mapeo.h"
#include "features/inventario/services/vista_previa_importacion.h"
#include "hojas/hojas.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <stop_token>

class EtiquetaElidida;
class FilasImportacionModelo;
class QLineEdit;
class QListView;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The catalogue import wizard: the stock mode and the file, the file's columns tied to the
// catalogue's fields with the price mode, then the preview and the import. The file is read
// and the import written off the UI thread; "Cancelar" drops the reading, or rolls the
// import back, with nothing changed.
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

    // The preview margins, in the order of their chips.
    static constexpr std::array<double, 6> kMargenes{20, 25, 30, 35, 40, 50};
    // "+20.0%": the margin in its shortest form, always with one decimal for a whole one.
    static QString etiquetaMargen(double margen);

    double margenGanancia() const { return _margenGanancia; }
    bool redondearPrecios() const { return _redondearPrecios; }
    bool mostrarAjusteMargen() const { return _mostrarAjusteMargen; }
    const VistaPreviaImportacion::VistaPrevia &vistaPrevia() const { return m_vista; }
    FilasImportacionModelo *modeloFilas() const { return m_modeloFilas; }

    // Builds the preview from the file, the mapping, the modes and the catalogue.
    void _generarVistaPrevia();
    void _aplicarMargenMasivo(bool redondear, double margen);
    // Asks, then imports the rows without problems on a worker thread.
    void _ejecutarImportacion();
    // Rolls the import under way back.
    void cancelarImportacion();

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

    // The busy view's text and its button (reading, or importing).
    void mostrarOcupado(const QString &texto, bool importando);

    // The preview step (importar_excel_previa.cpp).
    QWidget *_buildPaso3VistaPrevia();
    QWidget *_buildMetricCard(const QString &etiqueta, const QString &valor, const QString &icono, const QColor &color,
                              const QColor &fondo);
    QWidget *_buildAsistenteMargenCard();
    QWidget *_buildChipsMargenVistaPrevia();
    QWidget *barraVistaPrevia(QWidget *parent);
    void elegirMargenChip(double margen);
    void aplicarMargenPersonalizado();
    // The mapping step's price controls.
    QWidget *_buildSelectorModoPrecio();
    QWidget *_buildModoPrecioCard(ModoFijacionPrecio modo, const QString &titulo, const QString &descripcion,
                                  const QColor &color, const QString &icono);
    QWidget *_buildConfiguracionMargenInline();
    // A margin chip: filled dark green when it is the current margin.
    static QPushButton *chipMargen(double margen, bool actual, QWidget *parent);
    // The rounding checkbox with its text, bound to `_redondearPrecios`.
    QWidget *casillaRedondeo(const QString &texto, QWidget *parent);
    // The preview's parts that follow a re-pricing: the cards above the list and the bar.
    void actualizarCabezaPrevia();

    // The import (importar_excel_importacion.cpp).
    void importar();
    void importacionTerminada(const ResultadoImportacion &resultado, int validas);
    void importacionFallida(const QString &mensaje, bool cancelada);
    void mostrarExito(int validas);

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
    double _margenGanancia = VistaPreviaImportacion::kMargenInicial;
    bool _redondearPrecios = true;
    bool _mostrarAjusteMargen = false;
    QString m_margenCustom = QStringLiteral("30"); // the custom margin field's text
    // The preview rows and their counts.
    VistaPreviaImportacion::VistaPrevia m_vista;
    FilasImportacionModelo *m_modeloFilas = nullptr;

    // The import under way: its stop and its number.
    std::unique_ptr<std::stop_source> m_paroImportacion;
    int m_importacion = 0;
    bool m_importando = false;
    QLabel *m_textoOcupado = nullptr;
    QPushButton *m_cancelarOcupado = nullptr;
    QLineEdit *m_campoMargen = nullptr;
    QVBoxLayout *m_columnaPrevia = nullptr;
    QWidget *m_cabezaPrevia = nullptr;
    QPushButton *m_botonImportar = nullptr;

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
