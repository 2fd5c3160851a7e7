#pragma once

#include "utils/producto_image_helper.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

// Shows a product photo from its reference through CargadorFotos: a neutral picture while
// it loads, a broken-image one when the reference gives no photo, the fallback (the given
// placeholder, or a product box) while there is no reference.
class ProductoImageView : public QWidget {
    Q_OBJECT
public:
    enum class Estado { SinFoto, Cargando, Imagen, Fallo };

    ProductoImageView(const QString &reference, std::optional<double> width, std::optional<double> height,
                      ProductoImageHelper::Fit fit, QWidget *placeholder, QWidget *parent = nullptr);

    bool showsImage() const { return m_estado == Estado::Imagen; }
    Estado estado() const { return m_estado; }
    QString referencia() const { return m_referencia; }
    // Shows another reference in the same place.
    void setReferencia(const QString &reference);
    QSize sizeHint() const override;

    // The fallback icon: a product box of the given size.
    static QPixmap boxIcon(int size, const QColor &color);

Q_SIGNALS:
    void estadoCambiado();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void poner(Estado estado, const QImage &image = {});
    QSize ladoCarga() const;

    std::optional<double> m_width;
    std::optional<double> m_height;
    ProductoImageHelper::Fit m_fit;
    QPointer<QWidget> m_placeholder;
    QString m_referencia;
    Estado m_estado = Estado::SinFoto;
    QImage m_image;
};
