#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;

// The first screen of every start: the brand fades in on the dark green page, and after
// a fixed wait the user is sent on to the setup, the lock screen or the shell. The shop's
// file is opened first: one that cannot be used is told here, with a retry, and no other
// screen opens on it.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEsperaMs = 2400;
    static constexpr int kFadeMs = 1200;
    static constexpr int kTransicionMs = 600;

    // `esperaMs` is the wait before routing.
    explicit SplashScreen(int esperaMs = kEsperaMs, QWidget *parent = nullptr);

    double opacidadContenido() const;

private:
    void _navigateToNext();
    void _mostrarFallo(const QString &mensaje);
    QWidget *_buildDot(double opacity);

    QWidget *_puntos = nullptr;
    QLabel *_estado = nullptr;
    QPushButton *_reintentar = nullptr;
    QPropertyAnimation *_animController = nullptr;
    QGraphicsOpacityEffect *_fadeAnim = nullptr;
};
