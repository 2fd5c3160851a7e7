#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out left to right in their size hints, starting a new line when the
// next one does not fit: a row of actions that wraps when space is short.
class FlujoLayout : public QLayout {
public:
    explicit FlujoLayout(QWidget *parent = nullptr, int espacioH = 8, int espacioV = 8);
    ~FlujoLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int colocar(const QRect &rect, bool aplicar) const;

    QList<QLayoutItem *> m_items;
    int m_espacioH;
    int m_espacioV;
};
