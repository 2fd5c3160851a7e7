#pragma once

#include <QStringList>

class QWidget;

// The full-screen photo viewer with zoom, over a darkened backdrop.
class GaleriaFotosDialog {
public:
    // Does nothing for an empty list.
    static void show(QWidget *pantalla, const QStringList &fotosBase64, const QString &titulo,
                     int initialIndex = 0);
};
