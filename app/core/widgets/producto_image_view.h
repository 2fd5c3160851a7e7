#pragma once

#include "utils/producto_image_helper.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QNetworkAccessManager;

// Shows a product photo from any reference form, or the fallback while there is none.
class ProductoImageView : public QWidget {
    Q_OBJECT
public:
    ProductoImageView(const QString &reference, std::optional<double> width, std::optional<double> height,
                      ProductoImageHelper::Fit fit, QWidget *placeholder, QWidget *parent = nullptr);

    bool showsImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override;

    // The fallback icon: a product box of the given size.
    static QPixmap boxIcon(int size, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(const QImage &image);
    void showFallback();
    void load(const QString &reference);

    std::optional<double> m_width;
    std::optional<double> m_height;
    ProductoImageHelper::Fit m_fit;
    QPointer<QWidget> m_placeholder;
    QImage m_image;
    QNetworkAccessManager *m_network = nullptr;
};
