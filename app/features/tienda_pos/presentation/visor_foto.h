#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

// A product photo shown whole, zoomable with the wheel between 0.8 and 4 times and movable
// by dragging, with its loading, missing and broken states. Every photo comes through
// CargadorFotos (web, photo folder or inline; bounded, decoded off the UI thread).
class VisorFoto : public QWidget {
    Q_OBJECT
public:
    enum class Estado { SinFoto, Cargando, Imagen, Fallo };
    static constexpr double kZoomMinimo = 0.8;
    static constexpr double kZoomMaximo = 4.0;

    explicit VisorFoto(QWidget *parent = nullptr);

    // A product's stored photo reference (local file, inline image or web name).
    void cargarReferencia(const QString &referencia);
    // A web address; `terminado` is told whether the photo could be shown.
    void cargarDireccion(const QString &direccion, std::function<void(bool)> terminado = {});

    Estado estado() const { return m_estado; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The smallest zoom (kZoomMinimo unless a viewer sets its own).
    void setZoomMinimo(double minimo) { m_zoomMinimo = minimo; }
    QSize sizeHint() const override { return {420, heightForWidth(420)}; }
    // As tall as the photo is at this width (4:3 while there is none), within bounds, so a
    // card around it has no empty bands.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    // Rounded top corners, for a viewer at the top of a rounded panel.
    void setRadioSuperior(int radio) { m_radio = radio; }

Q_SIGNALS:
    void estadoCambiado();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void cargar(const QString &referencia, std::function<void(bool)> terminado);
    void mostrar(const QImage &imagen);
    void fallar();

    Estado m_estado = Estado::SinFoto;
    QImage m_imagen;
    double m_zoom = 1.0;
    double m_zoomMinimo = kZoomMinimo;
    QPointF m_desplazamiento;
    QPointF m_arrastre;
    int m_radio = 0;
};
