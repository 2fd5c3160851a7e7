#pragma once

#include "core/widgets/dialogo_superpuesto.h"
#include "features/inventario/services/catalogo_web_fotos.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class TileCatalogoWeb;

// Finds product photos in the web photo catalogue, shows them (or the guessed names) as
// tiles to choose, and hands the chosen addresses to `onFotosSeleccionadas` once. Tiles load
// through the photo loader, at most kDescargasALaVez at once; closing the dialog or a newer
// search stops what is still loading.
class CatalogoWebFotosDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kDescargasALaVez = 4;
    static constexpr int kAnchoTile = 180;

    CatalogoWebFotosDialog(QWidget *parent, const QString &clave, const QString &descripcion,
                           std::function<void(const QStringList &)> onFotosSeleccionadas);
    ~CatalogoWebFotosDialog() override;

    const QList<CatalogoWebItem> &resultados() const { return m_resultados; }
    QStringList seleccion() const { return m_seleccion; }
    QString textoError() const { return m_error; }
    bool buscando() const { return m_buscando; }
    const CatalogoWebFotos::Configuracion &configuracion() const { return m_config; }
    int maximoDescargasVistas() const { return m_maximoEnCurso; }
    QList<TileCatalogoWeb *> tiles() const { return m_tiles; }

    void _ejecutarBusqueda();
    void _toggleSeleccion(const QString &url);
    void _confirmarSeleccion();
    void _mostrarDialogoConfiguracion();
    // The settings dialog's save: false (and `error`) when a value is refused.
    bool _guardarConfiguracion(const QString &base, const QString &api, const QString &token, QString *error);

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void _cargarConfiguracion();
    void buscarTexto(const QString &texto);
    void mostrarResultados();
    void repintar();
    void acomodarTiles();
    void siguienteDescarga();
    void detenerDescargas();

    QString m_clave;
    QString m_descripcion;
    std::function<void(const QStringList &)> m_onFotosSeleccionadas;
    CatalogoWebFotos::Configuracion m_config;
    CatalogoWebFotos::Busqueda *m_busqueda = nullptr;
    bool m_cargandoConfig = true;
    bool m_buscando = false;
    QString m_error;
    QList<CatalogoWebItem> m_resultados;
    QStringList m_seleccion;

    QList<TileCatalogoWeb *> m_tiles;
    QList<QPointer<TileCatalogoWeb>> m_porDescargar;
    int m_enCurso = 0;
    int m_maximoEnCurso = 0;

    QLabel *m_base = nullptr;
    QLineEdit *m_campo = nullptr;
    QPushButton *m_buscar = nullptr;
    QStackedLayout *m_cuerpo = nullptr;
    QLabel *m_textoError = nullptr;
    QScrollArea *m_rejilla = nullptr;
    QGridLayout *m_tilesLayout = nullptr;
    QLabel *m_conteo = nullptr;
    QPushButton *m_adjuntar = nullptr;
};

// One image of the catalogue: its picture (loading, shown, or "No disponible"), its caption
// and whether it is chosen.
class TileCatalogoWeb : public QWidget {
    Q_OBJECT
public:
    enum class Estado { Cargando, Imagen, Fallo };
    TileCatalogoWeb(const CatalogoWebItem &item, std::function<void()> alTocar, QWidget *parent);

    const CatalogoWebItem &item() const { return m_item; }
    Estado estado() const { return m_estado; }
    QString leyenda() const;
    void setImagen(const QImage &imagen);
    void setElegida(bool elegida);
    // The share of the image that has arrived, 0 to 1; negative while not known.
    void setAvance(double fraccion);
    double avance() const { return m_avance; }
    bool elegida() const { return m_elegida; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CatalogoWebItem m_item;
    std::function<void()> m_alTocar;
    Estado m_estado = Estado::Cargando;
    QImage m_imagen;
    bool m_elegida = false;
    double m_avance = -1.0;
};
