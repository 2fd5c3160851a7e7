#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

struct BadgeCompatibilidad;

// The compatibility label of product cards and lines: the text wrapped into at most a
// few lines of a fixed height, the last one cut with an ellipsis when it does not fit.
class EtiquetaBadge : public QLabel {
public:
    EtiquetaBadge(const BadgeCompatibilidad &badge, QWidget *parent = nullptr);

    QString textoCompleto() const { return m_texto; }
    int maxLineas() const { return m_maxLineas; }
    int alturaLinea() const { return m_alturaLinea; }  // pixels

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString lineasPara(int width) const;
    void ajustar();

    QString m_texto;
    int m_maxLineas = 2;
    int m_alturaLinea = 0;
};

// The label of a product's compatibility (null or blank: "Universal / Multimarca"), in
// Inter at `tamanoFuente`: grey and medium for universal parts, otherwise semi-bold in
// `activeColor` or the dark green.
EtiquetaBadge *buildBadge(const QString &compatibilidad, double tamanoFuente,
                          const std::optional<QColor> &activeColor = std::nullopt, QWidget *parent = nullptr);
