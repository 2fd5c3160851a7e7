#pragma once

#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QWidget>

#include <functional>

// The wizard's colours of status and price mode.
namespace ImportarColores {
inline const QColor kVerde{0x16, 0xA3, 0x4A};
inline const QColor kAzul{0x25, 0x63, 0xEB};
inline const QColor kRojo{0xDC, 0x26, 0x26};
inline const QColor kTeal{0x0D, 0x94, 0x88};
inline const QColor kIndigo{0x4F, 0x46, 0xE5};
} // namespace ImportarColores

// The wizard's parts that change with their width: a row that stacks below a width, and
// the bottom bar whose two buttons stand side by side (back 2 to main 3) from 360 px.
class CajaAdaptable : public QWidget {
public:
    // `apilar(ancho)` lays the widgets out anew for that width; the box is given empty.
    CajaAdaptable(int umbral, QList<QWidget *> partes, QList<int> estiramientos, QWidget *parent)
        : QWidget(parent), m_umbral(umbral), m_partes(std::move(partes)), m_estiramientos(std::move(estiramientos)),
          m_caja(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        m_caja->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : std::as_const(m_partes))
            w->setParent(this);
        acomodar(width());
    }
    QBoxLayout *caja() const { return m_caja; }
    // Called with each new width, before the parts are placed (labels that shorten).
    void setAlAcomodar(std::function<void(int ancho)> alAcomodar)
    {
        m_alAcomodar = std::move(alAcomodar);
        acomodar(width());
    }
    // Narrow: the parts in this order, top first (the main button above the way back).
    void setOrdenApilado(QList<QWidget *> orden) { m_ordenApilado = std::move(orden); }
    bool apilada() const { return m_caja->direction() == QBoxLayout::TopToBottom; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        acomodar(event->size().width());
    }

private:
    void acomodar(int ancho)
    {
        if (m_alAcomodar)
            m_alAcomodar(ancho);
        const bool apilados = ancho < m_umbral;
        while (m_caja->count() > 0)
            delete m_caja->takeAt(0);
        m_caja->setDirection(apilados ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        const QList<QWidget *> orden = apilados && !m_ordenApilado.isEmpty() ? m_ordenApilado : m_partes;
        for (QWidget *w : orden) {
            const qsizetype i = m_partes.indexOf(w);
            m_caja->addWidget(w, apilados ? 0 : m_estiramientos.value(i, 0));
        }
        if (!apilados) {
            for (qsizetype i = 0; i < m_partes.size(); ++i) {
                if (m_partes.at(i)->isHidden())
                    m_caja->addStretch(m_estiramientos.value(i, 0)); // its share stays free
            }
        }
    }

    int m_umbral;
    QList<QWidget *> m_partes;
    QList<int> m_estiramientos;
    QList<QWidget *> m_ordenApilado;
    QBoxLayout *m_caja;
    std::function<void(int)> m_alAcomodar;
};

// The bottom bar: white with a line above, 16 px in from the sides.
inline CajaAdaptable *barraInferior(const QString &nombre, QPushButton *volver, QPushButton *principal, QWidget *parent,
                                    std::function<void(int ancho)> etiquetas)
{
    auto *barra = new CajaAdaptable(360, {volver, principal}, {2, 3}, parent);
    barra->setObjectName(nombre);
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setStyleSheet(QStringLiteral("#%1 { background: white; border-top: 1px solid %2; }")
                             .arg(nombre, AppTheme::lineaFina().name()));
    barra->caja()->setContentsMargins(16, 10, 16, 12);
    barra->caja()->setSpacing(10);
    barra->setOrdenApilado({principal, volver});
    barra->setAlAcomodar(std::move(etiquetas));
    return barra;
}
