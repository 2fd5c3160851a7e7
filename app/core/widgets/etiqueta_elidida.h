#pragma once

#include <QLabel>

// A one-line label that cuts its text with an ellipsis when it does not fit.
class EtiquetaElidida : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetaElidida(const QString &text, QWidget *parent = nullptr);

    QString textoCompleto() const { return m_texto; }
    void setTextoCompleto(const QString &text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ajustar();
    QString m_texto;
};
