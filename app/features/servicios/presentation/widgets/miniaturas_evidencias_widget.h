#pragma once

#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QVBoxLayout;

// The strip of reception photo thumbnails, shared by the order form (editable) and the
// order detail (read-only). It keeps no photos of its own: the owner sets the list and
// acts on the two requests.
class MiniaturasEvidenciasWidget : public QWidget {
    Q_OBJECT
public:
    MiniaturasEvidenciasWidget(const QString &titulo, const QString &subtitulo, bool editable,
                               QWidget *parent = nullptr);

    void setFotos(const QStringList &fotosBase64);
    QStringList fotos() const; // the list last set

signals:
    void agregarPedido();
    void eliminarPedido(int indice);

private:
    QString m_titulo;
    bool m_editable = false;
    QStringList m_fotos;
    QFrame *m_tarjeta = nullptr;
    QLabel *m_encabezado = nullptr;
    QVBoxLayout *m_cuerpo = nullptr;
    QWidget *m_contenido = nullptr; // the strip or the placeholder
};
