#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

// A row of category chips that scrolls sideways: by the wheel over it (at once, clamped),
// by its two arrow buttons ("Categorías anteriores", "Más categorías", 200 px in a 250 ms
// ease-out) and by touch dragging. The chosen chip is filled in the given colour.
class BarraCategorias : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPaso = 200;

    explicit BarraCategorias(const QColor &colorElegido, QWidget *parent = nullptr);

    // Makes the chips again only when the names changed; marks the chosen one.
    void ponerCategorias(const QStringList &categorias, const QString &seleccionada);
    // Moves the row by `delta` pixels, clamped to its extent; nothing while it is not shown.
    void desplazar(int delta, bool animado);
    QScrollArea *scroll() const { return m_scroll; }

Q_SIGNALS:
    // A chip was pressed (the chosen one too: the caller decides).
    void elegida(const QString &categoria);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipsLayout = nullptr;
    QStringList m_mostradas;
};
