#pragma once

#include <QLabel>
#include <QString>

class QResizeEvent;

// A label of at most `lineas` lines at its current width, the last cut with an ellipsis;
// it cuts again whenever its width changes.
class TextoCortado : public QLabel {
    Q_OBJECT
public:
    TextoCortado(const QString &texto, int lineas, QWidget *parent = nullptr);
    QString textoCompleto() const { return m_texto; }
    void ajustar();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_texto;
    int m_lineas;
};
