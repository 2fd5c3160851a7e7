#pragma once

#include <QStringList>
#include <QWidget>

// The strip of reception photo thumbnails, shared by the order form (editable) and the
// order detail (read-only). It keeps no photos of its own: the owner sets the list and
// acts on the two requests.
class MiniaturasEvidenciasWidget : public QWidget {
    Q_OBJECT
public:
    MiniaturasEvidenciasWidget(const QString &titulo, const QString &subtitulo, bool editable,
                               QWidget *parent = nullptr);

    void setFotos(const QStringList &fotosBase64);

signals:
    void agregarPedido();
    void eliminarPedido(int indice);
};
