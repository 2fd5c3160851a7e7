#pragma once

#include <QWidget>

class QVariantAnimation;

// An indeterminate progress circle: an arc that turns while the widget is shown.
class CirculoProgreso : public QWidget {
    Q_OBJECT
public:
    explicit CirculoProgreso(int diametro = 36, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_diametro, m_diametro}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diametro;
    int m_angulo = 0;
    QVariantAnimation *m_giro = nullptr;
};

// The page a screen or dialog shows while it reads: the ring alone, in the middle. The
// ring is named `nombre` (tests wait on it).
QWidget *paginaCargando(QWidget *parent, const QString &nombre = QStringLiteral("cargando"));
