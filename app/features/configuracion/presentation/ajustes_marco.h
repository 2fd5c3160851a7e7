#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QFrame;
class QLabel;
class QLayout;
class QWidget;

// The one frame of the settings page: each section's heading and the card of its body.
namespace AjustesMarco {

// A Material icon by name ("storefront") drawn in a label, for icons the enum lacks.
QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent);

// The icon in a small tinted square, the title in large bold type, the subtitle under it.
QWidget *encabezadoSeccion(const QString &icono, const QString &titulo, const QString &subtitulo, QWidget *parent);

// A full-width white card with rounded corners, a light grey border and a faint shadow.
QFrame *tarjeta(QWidget *parent, const QString &nombre = {});

// Takes every item out of the layout; its widgets go at the next turn of the event loop.
void vaciar(QLayout *capa);

// A small badge ("NUEVO", "Principal ⭐") on a tinted pill.
QLabel *insignia(const QString &texto, const QColor &color, const QColor &fondo, QWidget *parent);

} // namespace AjustesMarco

// A row that stands its children one under the other when it is narrower than `umbral`.
class FilaAdaptable : public QWidget {
    Q_OBJECT
public:
    FilaAdaptable(int umbral, QWidget *parent);
    QBoxLayout *caja() const { return m_caja; }
    bool enFila() const { return m_enFila; }
    // Called after each change of arrangement (and once at the first resize).
    void alCambiar(std::function<void(bool enFila)> f) { m_alCambiar = std::move(f); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_umbral;
    bool m_enFila = true;
    bool m_primera = true;
    QBoxLayout *m_caja = nullptr;
    std::function<void(bool)> m_alCambiar;
};
